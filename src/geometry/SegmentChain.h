// A polyline or ring held as linked nodes over arrays, for the loop removals
// that cut many loops out of one outline in a single sweep. Cutting a loop
// unlinks the nodes between two points and links at most one new point in their
// place: no array is moved and no list is rebuilt. The box tree built once over
// the starting segments keeps answering for every segment that is still whole;
// the few segments a cut makes are kept in a short list beside it, and the tree
// is built anew over the current chain when that list grows long.
//
// The sweeps ask about one segment after the other along the chain. The tree
// is asked once for a box some segments wide around the segment, and the next
// queries that fall inside that box and its key range are answered from that
// short answer, as the tree would have answered them.
//
// Each node carries a key that grows along the chain, so that "before" and
// "after" need no walking: a new point takes the key of the first node it
// replaces, which lies between its neighbours' keys.
#pragma once

#include "geometry/SegmentBoxTree.h"
#include "platform/Types.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Twice the signed area of the ring through the points (closing edge included),
// formed exactly: the loop removals compare areas without rounding.
__int128 TwiceSignedArea(const std::vector<CPoint>& ring);
// The cross product a × b, exactly; the term of one edge in TwiceSignedArea.
inline __int128 EdgeCross(const CPoint& a, const CPoint& b) {
    return static_cast<__int128>(a.x) * b.y - static_cast<__int128>(a.y) * b.x;
}
// The absolute value of an exact area.
inline __int128 AbsArea(__int128 a) { return a < 0 ? -a : a; }

// Sweeps keep a chain on their thread from one call to the next for rings up
// to this many points; longer ones use a chain of their own, so that a thread
// holds about 4 MB at most (some 70 bytes a point).
constexpr std::size_t kKeptChainPoints = std::size_t{1} << 16;

class CSegmentChain {
public:
    static constexpr std::int64_t kDefaultNearReach = 8;
    // ring: the last point joins the first (a segment of its own). The boxes of
    // two segments that a query reports meet once each is widened by widen.
    CSegmentChain(const std::vector<CPoint>& pts, bool ring, std::int64_t widen);
    // An empty chain, to be given its points by Reset.
    CSegmentChain();
    // Starts over on other points, keeping the arrays (and their room) it has.
    // nearReach: the box asked of the tree reaches this many times a query's
    // own extent beyond it on every side, and about as many of the following
    // segments along the chain fall inside it and are answered without the
    // tree. The answers are the same for any reach; the best one depends on
    // how the segments lie (a seam outline's short smooth offsets: 3, a
    // general offset: 8).
    void Reset(const std::vector<CPoint>& pts, bool ring, std::int64_t widen, std::int64_t nearReach = kDefaultNearReach);

    int Head() const { return m_head; }
    int Tail() const { return m_tail; }
    int Count() const { return m_count; }
    // -1 past the tail, and before the head.
    int Next(int n) const { return m_next[Idx(n)]; }
    int Prev(int n) const { return m_prev[Idx(n)]; }
    const CPoint& At(int n) const { return m_pts[Idx(n)]; }
    int Key(int n) const { return m_key[Idx(n)]; }
    // The end of the segment that starts at n: the next node, the head after the
    // tail of a ring, -1 after the tail of an open chain.
    int SegmentEnd(int n) const { return Next(n) >= 0 ? Next(n) : (m_ring ? m_head : -1); }
    // Twice the signed area of the chain taken as a ring, kept exactly.
    __int128 Area() const { return m_area; }

    // The segments whose start keys lie in [keyLo, keyHi] and whose widened
    // boxes meet the widened box of a→b, ordered by key.
    void Query(const CPoint& a, const CPoint& b, int keyLo, int keyHi, bool ascending, std::vector<int>& out);

    // Twice the signed area of the path from node a along the chain to node b
    // (the edges between them, not closed).
    __int128 PathArea(int a, int b) const;
    // Unlinks the nodes strictly between a and b (b follows a, at least one
    // node between) and links the point x in their place when insert is set;
    // the new node, or -1. The caller keeps the area with SetArea.
    int ReplaceBetween(int a, int b, const CPoint& x, bool insert);
    // Unlinks one node.
    void Remove(int n);
    void SetArea(__int128 area) { m_area = area; }

    // Builds the tree anew over the current chain when the list of new segments
    // has grown long; node keeps its place and comes back under its new number.
    int CompactIfNeeded(int node);

    std::vector<CPoint> Points() const;
    // The points into out, which keeps its room.
    void PointsInto(std::vector<CPoint>& out) const;

private:
    static std::size_t Idx(int n) { return static_cast<std::size_t>(n); }
    void Build(const std::vector<CPoint>& pts);
    // Whether the segment starting at n is one the tree was built over.
    bool IsTreeSegment(int n) const;
    void NoteNewSegment(int n);
    // The tree's segments in [keyLo, keyHi] whose boxes meet box, ordered by key.
    void QueryTree(const CSegBox& box, int keyLo, int keyHi, bool ascending);

    bool m_ring;
    std::int64_t m_widen;
    std::int64_t m_nearReach = kDefaultNearReach;
    int m_base = 0;  // nodes below this number are the tree's points
    int m_head = -1, m_tail = -1, m_count = 0;
    __int128 m_area = 0;
    std::vector<CPoint> m_pts;
    std::vector<int> m_next, m_prev, m_key;
    std::vector<char> m_alive, m_listed;
    std::vector<int> m_newSegments;
    int m_newKeyMax = -1;  // the largest key in m_newSegments
    std::vector<int> m_hits;
    CSegmentBoxTree m_tree;
    // The tree's answer, ascending, for the box and key range around an
    // earlier query; empty range when there is none.
    CSegBox m_nearBox;
    int m_nearLo = 0, m_nearHi = -1;
    std::vector<int> m_near;
    // Queries still to send to the tree directly after a crowded answer, and
    // how many the last crowded answer paused.
    int m_nearPause = 0, m_nearPauseAfter = 0;
};
