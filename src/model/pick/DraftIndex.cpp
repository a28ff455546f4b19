/*
 * Answers which draft elements of a style may lie in an area, by means of a grid of square cells
 * over their base-size rectangles. RefreshedDraftIndex() brings one shared index up to date and
 * hands it out for Query(). Refresh() first compares change counts, then the stored keys with the
 * elements, and calls Rebuild() only when something differs. Entries keep the style's order, and
 * cells, marks and the always-list refer to them by index. Query() does not refresh, so its
 * pointers are only as current as the last refresh.
 */
#include "model/pick/DraftIndex.h"

#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"

#include <algorithm>
#include <cmath>

namespace {

// A line spread over more cells than this is answered always instead.
constexpr std::int64_t kMaxCellsPerEntry = 64;
// Bounds the cells along each axis: an extent of 10240 forces a cell of at least 10240 / 512 + 1 =
// 21, which gives 10240 / 21 + 1 = 488 columns.
constexpr int kMaxGridSide = 512;

// Division in C++ rounds towards zero, which would put -5 / 10 into cell 0; here it gives -1, so
// an area just before the grid does not count as its first cell. b must be positive.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

}  // namespace

// A point's key is a rectangle of no extent at its base position, a line's its base rectangle with
// the sides put in order, as CellRange() needs lo <= hi. On FALSE the key is left untouched.
int CDraftIndex::KeyOf(CGDPPrimitive* element, int kind, int base, CRect* key) {
    if (kind == DP_POINT) {
        auto* point = static_cast<CGDPPoint*>(element);
        if (base < 0 || base >= point->GetPosCount()) return FALSE;
        const CPoint p = point->GetPos(base);
        *key = CRect(p.x, p.y, p.x, p.y);
        return TRUE;
    }
    if (kind == DP_LINE) {
        const CRect r = static_cast<CGDPLine*>(element)->GetBaseRect();
        *key = CRect(std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
                     std::max(r.top, r.bottom));
        return TRUE;
    }
    return FALSE;
}

int CDraftIndex::Refresh(CGStyle* style) {
    if (!style) return FALSE;
    // Nothing changed since the last refresh of this style: the index holds.
    if (style == m_pStyle && style->GetChangeCount() == m_nChangeCount) return TRUE;
    ++m_nChecks;
    const int base = style->GetBaseSizeIndex();
    // The counts must agree before the loop starts, since it reads m_entries by position.
    bool same = style == m_pStyle && base == m_nBase &&
                static_cast<std::size_t>(style->GetCtrlPointCount()) == m_entries.size();
    std::size_t i = 0;
    for (POSITION pos = style->GetFirstCtrlPointPosition(); pos && same; ++i) {
        CGDPPrimitive* e = style->GetNextCtrlPoint(pos);
        const CEntry& entry = m_entries[i];
        if (e != entry.m_pElement || e->GetKind() != entry.m_nKind) {
            same = false;
            break;
        }
        CRect key;
        const int keyed = KeyOf(e, entry.m_nKind, base, &key);
        // The rectangles are compared only for keyed entries; an element without a key has none to
        // compare.
        if (keyed != entry.m_bKeyed || (keyed && key != entry.m_rcKey)) same = false;
    }
    if (!same) Rebuild(style);
    // Taken after the pass: the lines it rebuilt count as no change.
    m_nChangeCount = style->GetChangeCount();
    return TRUE;
}

// Collects the entries and their common extent first, because the cell size depends on both, and
// only then spreads them over the cells.
void CDraftIndex::Rebuild(CGStyle* style) {
    ++m_nRebuilds;
    m_pStyle = style;
    m_nBase = style->GetBaseSizeIndex();
    m_entries.clear();
    m_texts.clear();
    m_refLines.clear();
    m_cells.clear();
    m_always.clear();
    std::vector<int> placed;
    std::int64_t minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (POSITION pos = style->GetFirstCtrlPointPosition(); pos;) {
        CGDPPrimitive* e = style->GetNextCtrlPoint(pos);
        CEntry entry{e, e->GetKind(), FALSE, CRect()};
        const int index = static_cast<int>(m_entries.size());
        if (entry.m_nKind == DP_TEXT) m_texts.push_back(e);
        if (entry.m_nKind == DP_REFLINE) m_refLines.push_back(e);
        entry.m_bKeyed = KeyOf(e, entry.m_nKind, m_nBase, &entry.m_rcKey);
        if (entry.m_bKeyed) {
            const CRect& r = entry.m_rcKey;
            // The first keyed entry sets the extent, so the zero start values do not pull it
            // towards the origin.
            if (placed.empty()) {
                minX = r.left, minY = r.top, maxX = r.right, maxY = r.bottom;
            } else {
                minX = std::min<std::int64_t>(minX, r.left), minY = std::min<std::int64_t>(minY, r.top);
                maxX = std::max<std::int64_t>(maxX, r.right), maxY = std::max<std::int64_t>(maxY, r.bottom);
            }
            placed.push_back(index);
        } else if (entry.m_nKind == DP_POINT) {
            // A point without a base position: its searches decide, never the grid.
            m_always.push_back(index);
        }
        m_entries.push_back(entry);
    }
    // Query() raises the mark before it uses it, so a zero here means not yet taken.
    m_marks.assign(m_entries.size(), 0);
    m_nMark = 0;
    // About one entry a cell, square cells over the occupied extent.
    const std::int64_t w = maxX - minX + 1, h = maxY - minY + 1;
    const double n = std::max<double>(1.0, static_cast<double>(placed.size()));
    // An extent of 1000 by 400 with 100 entries gives sqrt(4000), rounded up to 64, hence 16
    // columns and 7 rows. The product is formed in double because two full-range extents would
    // overflow 64 bits.
    m_nCell = std::max<std::int64_t>(1, static_cast<std::int64_t>(std::ceil(std::sqrt(double(w) * double(h) / n))));
    m_nCell = std::max(m_nCell, std::max(w, h) / kMaxGridSide + 1);
    m_nOriginX = minX;
    m_nOriginY = minY;
    m_nCols = static_cast<int>(w / m_nCell + 1);
    m_nRows = static_cast<int>(h / m_nCell + 1);
    m_cells.assign(static_cast<std::size_t>(m_nCols) * static_cast<std::size_t>(m_nRows), {});
    for (int index : placed) {
        const CRect& r = m_entries[static_cast<std::size_t>(index)].m_rcKey;
        int c0 = 0, c1 = 0, r0 = 0, r1 = 0;
        CellRange(r.left, r.right, 0, &c0, &c1);
        CellRange(r.top, r.bottom, 1, &r0, &r1);
        // A rectangle meeting 8 by 8 cells is still stored in all 64; one meeting 9 by 8 goes to
        // the always-list instead.
        if (std::int64_t(c1 - c0 + 1) * std::int64_t(r1 - r0 + 1) > kMaxCellsPerEntry) {
            m_always.push_back(index);
            continue;
        }
        for (int row = r0; row <= r1; ++row)
            for (int col = c0; col <= c1; ++col)
                m_cells[static_cast<std::size_t>(row) * m_nCols + col].push_back(index);
    }
    std::sort(m_always.begin(), m_always.end());
}

// The cells of one axis that [lo, hi] meets, clamped to the grid (an empty
// range, first > last, when it misses the grid).
void CDraftIndex::CellRange(std::int64_t lo, std::int64_t hi, int axis, int* first, int* last) const {
    const std::int64_t origin = axis == 0 ? m_nOriginX : m_nOriginY;
    const std::int64_t count = axis == 0 ? m_nCols : m_nRows;
    // The clamp limits lie one step outside on purpose. With 16 columns, cells 20 to 25 become 16
    // to 15 and cells -3 to -1 become 0 to -1, both empty ranges.
    const std::int64_t a = FloorDiv(lo - origin, m_nCell), b = FloorDiv(hi - origin, m_nCell);
    *first = static_cast<int>(std::clamp<std::int64_t>(a, 0, count));
    *last = static_cast<int>(std::clamp<std::int64_t>(b, -1, count - 1));
}

// The result is a first selection by cell, so an element in it may still lie outside the area and
// the caller has to test it exactly. The kinds are a bit mask. Although const, the call changes
// the marks, so one index must not be queried from two threads at once.
void CDraftIndex::Query(const CRect& area, int kinds, std::vector<CGDPPrimitive*>* out) const {
    out->clear();
    // When the counter wraps to 0, old marks could equal new ones, so they are all cleared and
    // counting restarts at 1.
    if (++m_nMark == 0) {
        std::fill(m_marks.begin(), m_marks.end(), 0u);
        m_nMark = 1;
    }
    std::vector<int> found;
    auto take = [&](int index) {
        unsigned& mark = m_marks[static_cast<std::size_t>(index)];
        // An entry is listed in each cell its rectangle meets, but is taken once per query.
        if (mark == m_nMark) return;
        mark = m_nMark;
        if (m_entries[static_cast<std::size_t>(index)].m_nKind & kinds) found.push_back(index);
    };
    for (int index : m_always) take(index);
    if (!m_cells.empty()) {
        const std::int64_t l = std::min(area.left, area.right), r = std::max(area.left, area.right);
        const std::int64_t t = std::min(area.top, area.bottom), b = std::max(area.top, area.bottom);
        int c0 = 0, c1 = 0, r0 = 0, r1 = 0;
        CellRange(l, r, 0, &c0, &c1);
        CellRange(t, b, 1, &r0, &r1);
        for (int row = r0; row <= r1; ++row)
            for (int col = c0; col <= c1; ++col)
                for (int index : m_cells[static_cast<std::size_t>(row) * m_nCols + col]) take(index);
    }
    // Ascending indexes restore the style's own order, whatever cells the entries came from.
    std::sort(found.begin(), found.end());
    out->reserve(found.size());
    for (int index : found) out->push_back(m_entries[static_cast<std::size_t>(index)].m_pElement);
}

// All callers share this one index, so a call with another style rebuilds it and changes what an
// earlier reference answers. A null style leaves it as it was.
CDraftIndex& RefreshedDraftIndex(CGStyle* style) {
    static CDraftIndex index;
    index.Refresh(style);
    return index;
}
