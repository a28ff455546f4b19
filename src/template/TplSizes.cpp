/*
 * Stores measures as one value per size and computes dimensions on demand from points and a curve.
 * A dimension loads as indices, which LinkReferences turns into pointers once the style can look
 * up its points and curves. It then registers with what it measures, so that changes can reach it.
 * The pointers are not owned: ForgetElement must run before an element is deleted.
 */
#include "template/TplSizes.h"

#include "template/TplStyle.h"
#include "template/curves/TplCurve.h"
#include "template/points/TplPoint.h"

#include "platform/Archive.h"
#include "platform/Rounding.h"

#include <algorithm>
#include <cmath>

CTplMeasure::CTplMeasure(CTplStyle* style, std::string name)
    : m_strName(std::move(name)), m_aValues(static_cast<std::size_t>(style ? style->GetSizeCount() : 0), 0), m_pStyle(style) {}

void CTplMeasure::InsertSize(int index, int value) {
    // An index out of range is pulled to the nearest end: with 3 values, 7 appends and -1 inserts
    // in front. RemoveSize ignores such an index instead.
    index = std::clamp(index, 0, GetValueCount());
    m_aValues.insert(m_aValues.begin() + index, value);
}

void CTplMeasure::RemoveSize(int index) {
    if (index >= 0 && index < GetValueCount()) m_aValues.erase(m_aValues.begin() + index);
}

CTplDimension::CTplDimension(CTplStyle* style) : m_pStyle(style), m_nOffset(style ? style->GetDefaultOffset() : 0) {}

int CTplDimension::Load(CArchive& ar) {
    ar >> m_strName >> m_nType >> m_nIdx1 >> m_nIdx2 >> m_nIdxCurve;
    // Style versions up to 101 store no layout fields, so the members keep the values they had
    // before loading.
    if (m_pStyle->GetVersion() > 101) {
        ar >> m_bShown >> m_nLayoutKind >> m_nOffset;
        ar >> m_ptTextOffset;
    }
    return 1;
}

void CTplDimension::LinkReferences() {
    m_pPoint1 = m_pStyle->GetPointAt(m_nIdx1);
    m_pPoint2 = m_pStyle->GetPointAt(m_nIdx2);
    m_pCurve = m_pStyle->GetCurveAt(m_nIdxCurve);
}

// Points 300 apart in x and 400 in y give 500. An unknown type or a missing reference gives 0.
int CTplDimension::GetValue(int size) const {
    if (m_nType == 1 && m_pPoint1 && m_pPoint2) {
        CPoint p;
        CPoint q;
        m_pPoint1->GetPosition(size, p);
        m_pPoint2->GetPosition(size, q);
        const double dx = static_cast<double>(p.x) - q.x;
        const double dy = static_cast<double>(p.y) - q.y;
        return RoundClamp(std::sqrt(dx * dx + dy * dy));
    }
    if (m_nType == 2 && m_pPoint1 && m_pPoint2 && m_pCurve)
        return static_cast<CTplCurve*>(m_pCurve)->LengthBetween(size, m_pPoint1, m_pPoint2, 1);
    return 0;
}

int CTplDimension::UsesElement(const CTplElement* e) const {
    if (!e) return 0;
    return (m_pPoint1 == e || m_pPoint2 == e || m_pCurve == e) ? 1 : 0;
}

// A nonzero flag does not force the dimension to show; it works the state out from the references.
// Types other than 1 and 2 then keep their old state.
void CTplDimension::UpdateShown(int flag) {
    if (!flag) {
        m_bShown = 0;
        return;
    }
    const auto pointsShown = [this] {
        return m_pPoint1 && m_pPoint2 && m_pStyle->IsPointDisplayed(m_pPoint1) && m_pStyle->IsPointDisplayed(m_pPoint2) ? 1 : 0;
    };
    if (m_nType == 1) {
        m_bShown = pointsShown();
    } else if (m_nType == 2) {
        // A polyline or polygon shows the length along it by itself; along
        // another curve the two points must be shown as well.
        const int subKind = m_pCurve ? static_cast<const CTplCurve*>(m_pCurve)->GetSubKind() : 0;
        m_bShown = m_pCurve && m_pCurve->IsVisible() && (subKind == 5 || subKind == 6 || pointsShown()) ? 1 : 0;
    }
}

void CTplDimension::MarkReferencesUsed() {
    if (m_nType != 1 && m_nType != 2) return;
    if (m_pPoint1) m_pPoint1->SetUsed(1);
    if (m_pPoint2) m_pPoint2->SetUsed(1);
    if (m_nType == 2 && m_pCurve) m_pCurve->SetUsed(1);
}

void CTplDimension::RegisterWithReferences() {
    if (m_nType != 1 && m_nType != 2) return;
    if (m_pPoint1) m_pPoint1->AddToThirdList(this);
    if (m_pPoint2) m_pPoint2->AddToThirdList(this);
    // A curve set on a type 1 dimension is left out, since it has no part in the value.
    if (m_nType == 2 && m_pCurve) m_pCurve->AddToThirdList(this);
}

void CTplDimension::ForgetElement(const CTplElement* e) {
    if (m_pPoint1 == e) m_pPoint1 = nullptr;
    if (m_pPoint2 == e) m_pPoint2 = nullptr;
    if (m_pCurve == e) m_pCurve = nullptr;
    // An element can also use this dimension in a formula, so it must leave the user list too.
    std::erase(m_lstUsers, e);
}
