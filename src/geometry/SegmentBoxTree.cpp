// A box tree over the segments of a polyline that reports hits in segment order.
#include "geometry/SegmentBoxTree.h"

#include <algorithm>

namespace {
// Segments per leaf block: the last levels of a tree over single segments cost
// more to descend than to scan.
constexpr int kBlock = 8;
}  // namespace

CSegmentBoxTree::CSegmentBoxTree(const CPoint* pts, int count, std::int64_t widen) {
    m_count = count > 1 ? count - 1 : 0;
    m_leaves.resize(static_cast<std::size_t>(m_count));
    for (int i = 0; i < m_count; ++i) m_leaves[static_cast<std::size_t>(i)] = CSegBox::Of(pts[i], pts[i + 1], widen);
    m_blocks = (m_count + kBlock - 1) / kBlock;
    if (m_blocks > 0) {
        m_nodes.resize(static_cast<std::size_t>(4 * m_blocks));
        Build(1, 0, m_blocks - 1);
    }
}

void CSegmentBoxTree::Build(int node, int lo, int hi) {
    if (lo == hi) {
        const int first = lo * kBlock, last = std::min(m_count, first + kBlock);
        CSegBox b = m_leaves[static_cast<std::size_t>(first)];
        for (int i = first + 1; i < last; ++i) b.Add(m_leaves[static_cast<std::size_t>(i)]);
        m_nodes[static_cast<std::size_t>(node)] = b;
        return;
    }
    int mid = lo + (hi - lo) / 2;
    Build(2 * node, lo, mid);
    Build(2 * node + 1, mid + 1, hi);
    CSegBox b = m_nodes[static_cast<std::size_t>(2 * node)];
    b.Add(m_nodes[static_cast<std::size_t>(2 * node + 1)]);
    m_nodes[static_cast<std::size_t>(node)] = b;
}

// lo and hi number blocks; qlo and qhi segments.
void CSegmentBoxTree::Query(int node, int lo, int hi, const CSegBox& q, int qlo, int qhi, bool ascending,
                            std::vector<int>& hits) const {
    if ((hi + 1) * kBlock <= qlo || lo * kBlock > qhi || !m_nodes[static_cast<std::size_t>(node)].Meets(q)) return;
    if (lo == hi) {
        const int first = std::max(qlo, lo * kBlock), last = std::min({qhi, m_count - 1, lo * kBlock + kBlock - 1});
        if (ascending) {
            for (int i = first; i <= last; ++i)
                if (m_leaves[static_cast<std::size_t>(i)].Meets(q)) hits.push_back(i);
        } else {
            for (int i = last; i >= first; --i)
                if (m_leaves[static_cast<std::size_t>(i)].Meets(q)) hits.push_back(i);
        }
        return;
    }
    int mid = lo + (hi - lo) / 2;
    if (ascending) {
        Query(2 * node, lo, mid, q, qlo, qhi, true, hits);
        Query(2 * node + 1, mid + 1, hi, q, qlo, qhi, true, hits);
    } else {
        Query(2 * node + 1, mid + 1, hi, q, qlo, qhi, false, hits);
        Query(2 * node, lo, mid, q, qlo, qhi, false, hits);
    }
}

void CSegmentBoxTree::QueryAscending(const CSegBox& q, int lo, int hi, std::vector<int>& hits) const {
    if (m_blocks > 0 && lo <= hi) Query(1, 0, m_blocks - 1, q, lo, hi, true, hits);
}

void CSegmentBoxTree::QueryDescending(const CSegBox& q, int lo, int hi, std::vector<int>& hits) const {
    if (m_blocks > 0 && lo <= hi) Query(1, 0, m_blocks - 1, q, lo, hi, false, hits);
}
