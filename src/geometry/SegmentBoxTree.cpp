// A box tree over the segments of a polyline that reports hits in segment order.
#include "geometry/SegmentBoxTree.h"

CSegmentBoxTree::CSegmentBoxTree(const CPoint* pts, int count, std::int64_t widen) {
    m_count = count > 1 ? count - 1 : 0;
    m_leaves.resize(static_cast<std::size_t>(m_count));
    for (int i = 0; i < m_count; ++i) m_leaves[static_cast<std::size_t>(i)] = CSegBox::Of(pts[i], pts[i + 1], widen);
    if (m_count > 0) {
        m_nodes.resize(static_cast<std::size_t>(4 * m_count));
        Build(1, 0, m_count - 1);
    }
}

void CSegmentBoxTree::Build(int node, int lo, int hi) {
    if (lo == hi) {
        m_nodes[static_cast<std::size_t>(node)] = m_leaves[static_cast<std::size_t>(lo)];
        return;
    }
    int mid = lo + (hi - lo) / 2;
    Build(2 * node, lo, mid);
    Build(2 * node + 1, mid + 1, hi);
    CSegBox b = m_nodes[static_cast<std::size_t>(2 * node)];
    b.Add(m_nodes[static_cast<std::size_t>(2 * node + 1)]);
    m_nodes[static_cast<std::size_t>(node)] = b;
}

void CSegmentBoxTree::Query(int node, int lo, int hi, const CSegBox& q, int qlo, int qhi, bool ascending,
                            std::vector<int>& hits) const {
    if (hi < qlo || lo > qhi || !m_nodes[static_cast<std::size_t>(node)].Meets(q)) return;
    if (lo == hi) {
        hits.push_back(lo);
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
    if (m_count > 0 && lo <= hi) Query(1, 0, m_count - 1, q, lo, hi, true, hits);
}

void CSegmentBoxTree::QueryDescending(const CSegBox& q, int lo, int hi, std::vector<int>& hits) const {
    if (m_count > 0 && lo <= hi) Query(1, 0, m_count - 1, q, lo, hi, false, hits);
}
