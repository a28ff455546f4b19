// Linked nodes over arrays with a box tree for the loop removals' sweeps.
#include "geometry/SegmentChain.h"

#include <algorithm>

namespace {
// A smooth outline leaves a few dozen segments in the near box (the reach of
// Reset). More than this,
// and reading the answer again for each query costs more than the tree.
constexpr std::size_t kNearMaxAnswer = 64;
// The most queries that go to the tree directly after a crowded answer.
constexpr int kNearMaxPause = 1024;
}  // namespace

__int128 TwiceSignedArea(const std::vector<CPoint>& ring) {
    __int128 sum = 0;
    if (ring.empty()) return 0;
    for (std::size_t i = 0; i + 1 < ring.size(); ++i) sum += EdgeCross(ring[i], ring[i + 1]);
    return sum + EdgeCross(ring.back(), ring.front());
}

CSegmentChain::CSegmentChain(const std::vector<CPoint>& pts, bool ring, std::int64_t widen)
    : m_ring(ring), m_widen(widen), m_tree(nullptr, 0, widen) {
    Build(pts);
}

CSegmentChain::CSegmentChain() : m_ring(false), m_widen(0), m_tree(nullptr, 0, 0) {}

void CSegmentChain::Reset(const std::vector<CPoint>& pts, bool ring, std::int64_t widen, std::int64_t nearReach) {
    m_ring = ring;
    m_widen = widen;
    m_nearReach = nearReach;
    Build(pts);
}

void CSegmentChain::Build(const std::vector<CPoint>& pts) {
    const int n = static_cast<int>(pts.size());
    m_base = n;
    m_count = n;
    m_head = n > 0 ? 0 : -1;
    m_tail = n - 1;
    m_pts = pts;
    m_next.resize(Idx(n));
    m_prev.resize(Idx(n));
    m_key.resize(Idx(n));
    for (int i = 0; i < n; ++i) {
        m_next[Idx(i)] = i + 1 < n ? i + 1 : -1;
        m_prev[Idx(i)] = i - 1;
        m_key[Idx(i)] = i;
    }
    m_alive.assign(Idx(n), 1);
    m_listed.assign(Idx(n), 0);
    m_newSegments.clear();
    m_newKeyMax = -1;
    m_area = TwiceSignedArea(pts);
    // A ring's closing segment is the tree's last one.
    m_tree.Rebuild(pts.data(), n, m_widen, m_ring && n > 0);
    m_nearLo = 0;
    m_nearHi = -1;
    m_near.clear();
    m_nearPause = m_nearPauseAfter = 0;
}

bool CSegmentChain::IsTreeSegment(int n) const {
    if (n >= m_base || !m_alive[Idx(n)]) return false;
    const int end = SegmentEnd(n);
    if (n + 1 < m_base) return end == n + 1;
    return m_ring && end == 0 && n == m_tail;
}

void CSegmentChain::NoteNewSegment(int n) {
    if (n < 0 || m_listed[Idx(n)]) return;
    m_listed[Idx(n)] = 1;
    m_newSegments.push_back(n);
    m_newKeyMax = std::max(m_newKeyMax, m_key[Idx(n)]);
}

void CSegmentChain::Query(const CPoint& a, const CPoint& b, int keyLo, int keyHi, bool ascending,
                          std::vector<int>& out) {
    out.clear();
    if (keyLo > keyHi) return;
    const CSegBox box = CSegBox::Of(a, b, m_widen);
    // Keys of the tree's own nodes are their numbers, so the key range is the
    // tree's segment range.
    QueryTree(box, keyLo, keyHi, ascending);
    for (int s : m_hits)
        if (IsTreeSegment(s)) out.push_back(s);
    // The segments the cuts made, kept in key order with the tree's hits.
    const std::size_t fromTree = out.size();
    // None at all when the range starts past every one of them, as it does
    // once a sweep has moved on from its last cut.
    if (keyLo > m_newKeyMax) return;
    for (int s : m_newSegments) {
        // The key first: a sweep's new segments lie behind the place it asks about.
        const int k = m_key[Idx(s)];
        if (k < keyLo || k > keyHi || !m_alive[Idx(s)] || IsTreeSegment(s)) continue;
        const int end = SegmentEnd(s);
        if (end < 0) continue;
        if (CSegBox::Of(At(s), At(end), m_widen).Meets(box)) out.push_back(s);
    }
    if (out.size() == fromTree) return;
    auto byKey = [&](int p, int q) { return ascending ? m_key[Idx(p)] < m_key[Idx(q)] : m_key[Idx(p)] > m_key[Idx(q)]; };
    std::sort(out.begin() + static_cast<std::ptrdiff_t>(fromTree), out.end(), byKey);
    std::inplace_merge(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(fromTree), out.end(), byKey);
}

void CSegmentChain::QueryTree(const CSegBox& box, int keyLo, int keyHi, bool ascending) {
    m_hits.clear();
    const bool inside = keyLo >= m_nearLo && keyHi <= m_nearHi && box.minX >= m_nearBox.minX &&
                        box.minY >= m_nearBox.minY && box.maxX <= m_nearBox.maxX && box.maxY <= m_nearBox.maxY;
    if (!inside && m_nearPause > 0) {
        --m_nearPause;
        if (ascending) m_tree.QueryAscending(box, keyLo, keyHi, m_hits);
        else m_tree.QueryDescending(box, keyLo, keyHi, m_hits);
        return;
    }
    bool crowded = false;
    if (!inside) {
        // Sides stay within the int range plus the widening, so the reach
        // cannot overflow.
        const std::int64_t reach = m_nearReach * std::max(box.maxX - box.minX, box.maxY - box.minY);
        m_nearBox = box;
        m_nearBox.minX -= reach;
        m_nearBox.minY -= reach;
        m_nearBox.maxX += reach;
        m_nearBox.maxY += reach;
        m_nearLo = keyLo;
        m_nearHi = keyHi;
        m_near.clear();
        m_tree.QueryAscending(m_nearBox, keyLo, keyHi, m_near);
        // A long answer costs every later query that reads it: it serves this
        // query alone, and the next few go to the tree directly, for longer
        // each time the segments prove crowded.
        crowded = m_near.size() > kNearMaxAnswer;
        m_nearPauseAfter = crowded ? std::min(2 * m_nearPauseAfter + 16, kNearMaxPause) : 0;
        m_nearPause = m_nearPauseAfter;
    }
    // Every segment meeting box meets the larger box, so it is in the near
    // list when its key is in range; the tree's own saturated boxes decide.
    const CSegBox32 q = CSegBox32::Of(box);
    auto take = [&](int s) {
        if (s >= keyLo && s <= keyHi && m_tree.SegmentBox(s).Meets(q)) m_hits.push_back(s);
    };
    if (ascending) std::for_each(m_near.begin(), m_near.end(), take);
    else std::for_each(m_near.rbegin(), m_near.rend(), take);
    if (crowded) {
        m_nearHi = -1;
        m_near.clear();
    }
}

__int128 CSegmentChain::PathArea(int a, int b) const {
    __int128 sum = 0;
    for (int n = a; n != b; n = SegmentEnd(n)) sum += EdgeCross(At(n), At(SegmentEnd(n)));
    return sum;
}

int CSegmentChain::ReplaceBetween(int a, int b, const CPoint& x, bool insert) {
    // On a ring, b may be the head: everything after a goes, and a ends the chain.
    const int stop = m_ring && b == m_head ? -1 : b;
    const int first = Next(a);
    const int key = m_key[Idx(first)];
    for (int n = first; n != stop; n = Next(n)) {
        m_alive[Idx(n)] = 0;
        --m_count;
    }
    int link = stop;  // what follows a
    int added = -1;
    if (insert) {
        added = static_cast<int>(m_pts.size());
        m_pts.push_back(x);
        m_next.push_back(stop);
        m_prev.push_back(a);
        m_key.push_back(key);
        m_alive.push_back(1);
        m_listed.push_back(0);
        ++m_count;
        link = added;
        NoteNewSegment(added);
    }
    m_next[Idx(a)] = link;
    const int before = insert ? added : a;  // what precedes stop
    if (stop >= 0) m_prev[Idx(stop)] = before;
    else m_tail = before;
    NoteNewSegment(a);
    return added;
}

void CSegmentChain::Remove(int n) {
    const int p = Prev(n), q = Next(n);
    m_alive[Idx(n)] = 0;
    --m_count;
    if (p >= 0) m_next[Idx(p)] = q;
    else m_head = q;
    if (q >= 0) m_prev[Idx(q)] = p;
    else m_tail = p;
    if (p >= 0) NoteNewSegment(p);
    // Removing the head or the tail changes a ring's closing segment.
    if (m_ring && (p < 0 || q < 0) && m_tail >= 0) NoteNewSegment(m_tail);
}

int CSegmentChain::CompactIfNeeded(int node) {
    if (m_newSegments.size() <= 32 + static_cast<std::size_t>(m_count) / 32) return node;
    int place = 0, renumbered = -1;
    for (int n = m_head; n >= 0; n = Next(n), ++place)
        if (n == node) renumbered = place;
    const __int128 area = m_area;
    Build(Points());
    m_area = area;
    return renumbered;
}

std::vector<CPoint> CSegmentChain::Points() const {
    std::vector<CPoint> out;
    PointsInto(out);
    return out;
}

void CSegmentChain::PointsInto(std::vector<CPoint>& out) const {
    out.clear();
    out.reserve(Idx(m_count));
    for (int n = m_head; n >= 0; n = Next(n)) out.push_back(At(n));
}
