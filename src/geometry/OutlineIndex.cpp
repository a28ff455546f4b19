/*
 * Copies an outline into a ring with matching list positions, then narrows each question to
 * candidate segments through the box tree.
 */
#include "geometry/OutlineIndex.h"

namespace {

std::vector<CPoint> RingOf(const CPointList& outline) {
    std::vector<CPoint> out;
    out.reserve(static_cast<std::size_t>(outline.GetCount()));
    for (const CPoint& p : outline) out.push_back(p);
    return out;
}

}  // namespace

// The tree is built over the ring's storage, so the ring must be filled first.
COutlineIndex::COutlineIndex(const CPointList& outline)
    : m_list(&outline),
      m_ring(RingOf(outline)),
      m_tree(m_ring.data(), static_cast<int>(m_ring.size()), 0, true),
      m_tester(outline),
      m_scratch(outline) {
    m_positions.reserve(m_ring.size());
    for (POSITION p = outline.GetHeadPosition(); p; p = CPointList::NextPosition(p)) m_positions.push_back(p);
}

void COutlineIndex::SegmentsMeeting(const CSegBox& box, std::vector<int>& out) const {
    out.clear();
    // With fewer than two points the tree is not asked, and out stays empty.
    if (m_ring.size() >= 2) m_tree.QueryAscending(box, 0, m_tree.SegmentCount() - 1, out);
}

void COutlineIndex::SegmentsNearLine(double a, double b, double c, double margin, std::vector<int>& out) const {
    out.clear();
    if (m_ring.size() >= 2) m_tree.QueryLine(a, b, c, margin, out);
}
