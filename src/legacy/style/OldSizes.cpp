/*
 * Keeps a measurement's row of values in step with the sizes of its style.
 */
#include "legacy/style/OldSizes.h"

#include "legacy/style/OldStyle.h"

COldMeasure::COldMeasure(COldStyle* style, std::string name) : m_strName(std::move(name)), m_pStyle(style) {
    m_aValues.assign(static_cast<std::size_t>(style ? style->GetSizeCount() : 0), 0);
}

// With three values, size 5 is clamped to 3 and appends, and size -1 inserts in front.
void COldMeasure::InsertValue(int size, int value) {
    const auto at = static_cast<std::size_t>(std::clamp(size, 0, GetValueCount()));
    m_aValues.insert(m_aValues.begin() + static_cast<std::ptrdiff_t>(at), value);
}

void COldMeasure::RemoveValue(int size) {
    if (size >= 0 && size < GetValueCount()) m_aValues.erase(m_aValues.begin() + size);
}
