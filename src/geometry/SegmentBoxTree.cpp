// A box tree over the segments of a polyline that reports hits in segment order.
#include "geometry/SegmentBoxTree.h"

#include <algorithm>

namespace {
// Segments per leaf block: the last levels of a tree over single segments cost
// more to descend than to scan.
constexpr int kBlock = 8;
// Pending nodes of a query: the tree over at most 2^31 segments is at most 29
// levels deep, and each level leaves at most one sibling waiting.
constexpr int kQueryStack = 64;
}  // namespace

CSegmentBoxTree::CSegmentBoxTree(const CPoint* pts, int count, std::int64_t widen, bool ring) {
    Rebuild(pts, count, widen, ring);
}

void CSegmentBoxTree::Rebuild(const CPoint* pts, int count, std::int64_t widen, bool ring) {
    const int last = count - 1;  // segments of the open polyline
    m_count = ring ? std::max(count, 0) : std::max(last, 0);
    m_leaves.resize(static_cast<std::size_t>(m_count));
    for (int i = 0; i < m_count; ++i)
        m_leaves[static_cast<std::size_t>(i)] = CSegBox32::Of(CSegBox::Of(pts[i], pts[i < last ? i + 1 : 0], widen));
    m_blocks = (m_count + kBlock - 1) / kBlock;
    // Build writes every node a query reads.
    m_nodes.resize(static_cast<std::size_t>(4 * m_blocks));
    if (m_blocks > 0) Build(1, 0, m_blocks - 1);
}

void CSegmentBoxTree::Build(int node, int lo, int hi) {
    if (lo == hi) {
        const int first = lo * kBlock, last = std::min(m_count, first + kBlock);
        CSegBox32 b = m_leaves[static_cast<std::size_t>(first)];
        for (int i = first + 1; i < last; ++i) b.Add(m_leaves[static_cast<std::size_t>(i)]);
        m_nodes[static_cast<std::size_t>(node)] = b;
        return;
    }
    int mid = lo + (hi - lo) / 2;
    Build(2 * node, lo, mid);
    Build(2 * node + 1, mid + 1, hi);
    CSegBox32 b = m_nodes[static_cast<std::size_t>(2 * node)];
    b.Add(m_nodes[static_cast<std::size_t>(2 * node + 1)]);
    m_nodes[static_cast<std::size_t>(node)] = b;
}

// Depth first without recursion: a node goes on the stack only when its box
// meets q and its block range meets [qlo, qhi]; the child to visit first is
// pushed last. The stack is three int arrays, each read as it was written.
template <class Meets>
void CSegmentBoxTree::QueryWhere(const Meets& meets, int qlo, int qhi, bool ascending, std::vector<int>& hits) const {
    int stackNode[kQueryStack], stackLo[kQueryStack], stackHi[kQueryStack];
    int top = 0;
    const int blo = qlo / kBlock, bhi = std::min(qhi, m_count - 1) / kBlock;
    if (blo > bhi || !meets(m_nodes[1])) return;
    auto push = [&](int node, int lo, int hi) {
        stackNode[top] = node;
        stackLo[top] = lo;
        stackHi[top] = hi;
        ++top;
    };
    push(1, 0, m_blocks - 1);
    while (top > 0) {
        --top;
        const int node = stackNode[top], lo = stackLo[top], hi = stackHi[top];
        if (lo == hi) {
            const int first = std::max(qlo, lo * kBlock), last = std::min({qhi, m_count - 1, lo * kBlock + kBlock - 1});
            if (ascending) {
                for (int i = first; i <= last; ++i)
                    if (meets(m_leaves[static_cast<std::size_t>(i)])) hits.push_back(i);
            } else {
                for (int i = last; i >= first; --i)
                    if (meets(m_leaves[static_cast<std::size_t>(i)])) hits.push_back(i);
            }
            continue;
        }
        const int mid = lo + (hi - lo) / 2;
        const bool takeLeft = blo <= mid && meets(m_nodes[static_cast<std::size_t>(2 * node)]);
        const bool takeRight = bhi > mid && meets(m_nodes[static_cast<std::size_t>(2 * node + 1)]);
        if (ascending) {
            if (takeRight) push(2 * node + 1, mid + 1, hi);
            if (takeLeft) push(2 * node, lo, mid);
        } else {
            if (takeLeft) push(2 * node, lo, mid);
            if (takeRight) push(2 * node + 1, mid + 1, hi);
        }
    }
}

void CSegmentBoxTree::Query(const CSegBox32& q, int qlo, int qhi, bool ascending, std::vector<int>& hits) const {
    QueryWhere([&q](const CSegBox32& box) { return box.Meets(q); }, qlo, qhi, ascending, hits);
}

void CSegmentBoxTree::QueryLine(double a, double b, double c, double margin, std::vector<int>& hits) const {
    if (m_blocks <= 0) return;
    // The box's least and greatest value of a x + b y + c lie at corners.
    const auto meets = [=](const CSegBox32& box) {
        const double lo = a * (a > 0 ? box.minX : box.maxX) + b * (b > 0 ? box.minY : box.maxY) + c;
        const double hi = a * (a > 0 ? box.maxX : box.minX) + b * (b > 0 ? box.maxY : box.minY) + c;
        return !(lo > margin || hi < -margin);
    };
    QueryWhere(meets, 0, m_count - 1, true, hits);
}

void CSegmentBoxTree::QueryAscending(const CSegBox& q, int lo, int hi, std::vector<int>& hits) const {
    if (m_blocks > 0 && lo <= hi) Query(CSegBox32::Of(q), std::max(lo, 0), hi, true, hits);
}

void CSegmentBoxTree::QueryDescending(const CSegBox& q, int lo, int hi, std::vector<int>& hits) const {
    if (m_blocks > 0 && lo <= hi) Query(CSegBox32::Of(q), std::max(lo, 0), hi, false, hits);
}
