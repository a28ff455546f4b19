// Measurement rows: values per size, their stored form and scaling.
#include "model/elements/GMeasure.h"

#include "geometry/PointsLines.h"
#include "model/elements/GStyle.h"
#include "model/file/StoredForm.h"

#include <algorithm>

CGMeasure::CGMeasure(CGStyle* style, std::string name)
    : m_pStyle(style), m_strName(std::move(name)),
      m_values(static_cast<std::size_t>(style ? style->GetSizeCount() : 0), 0) {}

void CGMeasure::InsertSize(int index, int value) {
    if (index < 0 || index > GetValueCount()) return;
    m_values.insert(m_values.begin() + index, value);
}

void CGMeasure::RemoveSize(int index) {
    if (index < 0 || index >= GetValueCount()) return;
    m_values.erase(m_values.begin() + index);
}

void CGMeasure::Scale(double factor) {
    for (int& v : m_values) v = RoundClamp(v * factor);
}

// A row with fewer sizes than this one leaves the values it does not have.
void CGMeasure::CopyFrom(const CGMeasure& other) {
    m_strName = other.m_strName;
    const std::size_t n = std::min(m_values.size(), other.m_values.size());
    std::copy_n(other.m_values.begin(), n, m_values.begin());
}

int CGMeasure::Load(CArchive& ar) {
    m_strName = ar.ReadCString();
    for (int& v : m_values) v = ReadInt32(ar);
    return 1;
}

int CGMeasure::Store(CArchive& ar) const {
    ar.WriteCString(m_strName);
    for (int v : m_values) ar << static_cast<int>(v);
    return 1;
}
