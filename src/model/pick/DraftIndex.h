// A grid over the drafting area's elements in the base size, so that a pick
// asks only the elements that could lie near the cursor instead of walking the
// whole style. Points go in by their base position, lines by their base
// bounds; texts and reference lines (whose extent depends on the view) are
// only listed by kind. Every answer is in list order, so a search that keeps
// the first of equally near candidates finds the same winner as a walk of the
// whole list.
#pragma once

#include "platform/Types.h"

#include <cstdint>
#include <vector>

class CGStyle;
class CGDPPrimitive;

class CDraftIndex {
public:
    // Brings the index up to date. While the style's change counter stands
    // where it stood at the last refresh, nothing is looked at. Otherwise one
    // pass compares the style's elements, in order, and their base-size
    // geometry (a point's position, a line's bounds) with what the index
    // holds, and rebuilds it on any difference. FALSE when the style is null.
    int Refresh(CGStyle* style);

    // The points and lines whose base geometry may meet the rectangle (a
    // superset of those that do), in list order. kinds: DP_POINT, DP_LINE.
    void Query(const CRect& area, int kinds, std::vector<CGDPPrimitive*>* out) const;
    // The style's texts and reference lines, in list order.
    const std::vector<CGDPPrimitive*>& Texts() const { return m_texts; }
    const std::vector<CGDPPrimitive*>& RefLines() const { return m_refLines; }

    int GetRebuildCount() const { return m_nRebuilds; }
    // How many refreshes compared the elements (the others found the change
    // counter where it stood).
    int GetCheckCount() const { return m_nChecks; }

private:
    struct CEntry {
        CGDPPrimitive* m_pElement;
        int m_nKind;
        int m_bKeyed;   // FALSE for a text, a reference line or a point without a base position
        CRect m_rcKey;  // a point's position as an empty rectangle, a line's bounds
    };
    static int KeyOf(CGDPPrimitive* element, int kind, int base, CRect* key);
    void Rebuild(CGStyle* style);
    void CellRange(std::int64_t lo, std::int64_t hi, int axis, int* first, int* last) const;

    const CGStyle* m_pStyle = nullptr;
    std::uint64_t m_nChangeCount = 0;
    int m_nBase = -1;
    std::vector<CEntry> m_entries;
    std::vector<CGDPPrimitive*> m_texts, m_refLines;
    // The grid: m_nCols x m_nRows cells of m_nCell units from the origin; each
    // cell lists entry indices in ascending order. Entries too large for the
    // grid (or without a base position) are always answered.
    std::int64_t m_nOriginX = 0, m_nOriginY = 0, m_nCell = 1;
    int m_nCols = 0, m_nRows = 0;
    std::vector<std::vector<int>> m_cells;
    std::vector<int> m_always;
    mutable std::vector<unsigned> m_marks;
    mutable unsigned m_nMark = 0;
    int m_nRebuilds = 0;
    int m_nChecks = 0;
};

// The one index of the drafting area, refreshed for the style before it is
// handed out.
CDraftIndex& RefreshedDraftIndex(CGStyle* style);
