// Column packing of bounding boxes: pieces go down a column across the width until
// the next one would cross the far edge, then a new column starts right of the
// widest piece of the last one. Kept pieces are laid first; new columns start
// after the rightmost of them, so nothing placed can overlap them.
#include "automarker/engine/MarkerMaker.h"

#include <algorithm>
#include <limits>

namespace {

bool FitsInt32(std::int64_t value) {
    return value >= std::numeric_limits<std::int32_t>::min() &&
           value <= std::numeric_limits<std::int32_t>::max();
}

}  // namespace

bool CMarkerMaker::Keep(const CMarkerItem& item, CMarkerPlacement& placement) const {
    if (!item.m_hasOutline) return false;
    const std::int64_t left = item.m_minX + item.m_keepX;
    const std::int64_t top = item.m_minY + item.m_keepY;
    const std::int64_t bottom = item.m_maxY + item.m_keepY;
    const std::int64_t right = item.m_maxX + item.m_keepX;
    if (left < 0 || top < 0 || bottom > m_width || !FitsInt32(right) ||
        !FitsInt32(item.m_maxX - item.m_minX) || !FitsInt32(item.m_maxY - item.m_minY))
        return false;
    placement.m_placed = true;
    placement.m_offsetX = item.m_keepX;
    placement.m_offsetY = item.m_keepY;
    placement.m_column = -1;
    placement.m_width = static_cast<std::int32_t>(item.m_maxX - item.m_minX);
    placement.m_height = static_cast<std::int32_t>(item.m_maxY - item.m_minY);
    return true;
}

void CMarkerMaker::Record(CMarkerPlacement& placement, std::int64_t right) {
    placement.m_order = m_placedCount++;
    m_length = std::max(m_length, right);
}

bool CMarkerMaker::Place(const std::vector<CMarkerItem>& items, EOrder order,
                         const std::function<bool(std::int32_t)>& progress) {
    m_placements.assign(items.size(), CMarkerPlacement{});
    m_placedCount = 0;
    m_length = 0;
    std::int32_t handled = 0;

    // Kept pieces first; fresh columns begin after the rightmost of them.
    std::int64_t start = 0;
    std::vector<std::size_t> fresh;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].m_keep && Keep(items[i], m_placements[i])) {
            const std::int64_t right = items[i].m_maxX + items[i].m_keepX;
            Record(m_placements[i], right);
            start = std::max(start, right + m_gap);
            if (!progress(++handled)) return false;
        } else {
            fresh.push_back(i);
        }
    }
    if (order == EOrder::LongestFirst)
        std::stable_sort(fresh.begin(), fresh.end(), [&](std::size_t a, std::size_t b) {
            return items[a].m_maxX - items[a].m_minX > items[b].m_maxX - items[b].m_minX;
        });

    std::int64_t columnLeft = start, columnWidth = 0, y = 0;
    std::int32_t column = 0;
    for (std::size_t i : fresh) {
        const CMarkerItem& item = items[i];
        const std::int64_t w = item.m_maxX - item.m_minX;
        const std::int64_t h = item.m_maxY - item.m_minY;
        if (item.m_hasOutline && h <= m_width) {
            if (y > 0 && y + h > m_width) {
                columnLeft += columnWidth + m_gap;
                columnWidth = 0;
                y = 0;
                ++column;
            }
            const std::int64_t offsetX = columnLeft - item.m_minX;
            const std::int64_t offsetY = y - item.m_minY;
            if (FitsInt32(offsetX) && FitsInt32(offsetY) && FitsInt32(columnLeft + w) &&
                FitsInt32(w) && FitsInt32(h)) {
                CMarkerPlacement& placement = m_placements[i];
                placement.m_placed = true;
                placement.m_offsetX = static_cast<std::int32_t>(offsetX);
                placement.m_offsetY = static_cast<std::int32_t>(offsetY);
                placement.m_column = column;
                placement.m_width = static_cast<std::int32_t>(w);
                placement.m_height = static_cast<std::int32_t>(h);
                Record(placement, columnLeft + w);
                y += h + m_gap;
                columnWidth = std::max(columnWidth, w);
            }
        }
        if (!progress(++handled)) return false;
    }
    return true;
}
