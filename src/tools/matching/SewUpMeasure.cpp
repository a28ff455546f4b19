// The walk-and-compare tool's measures along seam records: lengths, distances and points, on a record and a chain.
#include "tools/matching/SewUpPttn.h"

#include "geometry/Distances.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "geometry/PolylineParts.h"
#include "tools/matching/SewUpParts.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

using namespace sewup;

namespace {

// Both lists joined where the first ends and the second begins.
CPointList Joined(const CPointList& a, const CPointList& b) {
    // The junction point comes in twice, as the last of a and the first of b, so the copy is
    // cleared of duplicates before it is split or measured.
    CPointList out(a);
    out.AddTail(b);
    RemoveDuplicatePointsOpen(out);
    return out;
}

// The straight continuation, dist past the end of the part (a part of at least 2 points).
int StraightPast(int u, const CPointList& part, double dist, CPoint& out) {
    // Asks for the exact length plus dist, counted from the head. A rounded length would shift the
    // result by its rounding error, which matters at a distance as short as one millimetre.
    return PointAtDistanceFromPosExtend(u, part, part.GetHeadPosition(), ExactPolylineLength(part) + dist, out);
}

// Lets a backward measure use the forward helpers: each point goes in at the head of the new list,
// so the last point becomes the first.
CPointList Reversed(const CPointList& list) {
    CPointList out;
    for (POSITION pos = list.GetHeadPosition(); pos;) out.AddHead(list.GetNext(pos));
    return out;
}

}  // namespace

// ---------------------------------------------------------------- along one record

int CTSewUpPttn::SeamLength(const std::vector<CPointList>& segments) {
    // Adds up in an int, segment by segment. PointAtSeamDistance wraps by this total and then
    // subtracts the same segment lengths, so both must go on measuring alike.
    int total = 0;
    for (const CPointList& s : segments) total += PolylineLength(s);
    return total;
}

// Measures from a to b round the closed seam in the given sense. Equal points give 0 forward and
// the full length backward. A point found on no segment also gives 0, so a 0 alone does not tell
// the two cases apart.
int CTSewUpPttn::SeamDistance(int scale, const std::vector<CPointList>& segments, CPoint a, CPoint b, int forward) {
    if (segments.empty()) return 0;
    const int total = SeamLength(segments);
    if (SamePoint(a, b)) return forward ? 0 : total;
    const int ia = FindSegment(scale, a, segments), ib = FindSegment(scale, b, segments);
    if (ia < 0 || ib < 0) return 0;
    const int n = static_cast<int>(segments.size());
    auto exactTo = [scale](const CPointList& seg, CPoint p) {
        CPointList part;
        return PolylineStartToPoint(scale, seg, p.x, p.y, part) ? ExactPolylineLength(part) : 0.0;
    };
    auto between = [scale](const CPointList& seg, CPoint p, CPoint q) {
        return PolylineLengthBetween(scale, p.x, p.y, q.x, q.y, seg);
    };
    auto toPoint = [scale](const CPointList& seg, CPoint p) {
        CPointList part;
        return PolylineStartToPoint(scale, seg, p.x, p.y, part) ? PolylineLength(part) : 0;
    };
    auto fromPoint = [scale](const CPointList& seg, CPoint p) {
        CPointList part;
        return PolylinePointToEnd(scale, seg, p.x, p.y, part) ? PolylineLength(part) : 0;
    };
    const CPointList& sa = segments[static_cast<std::size_t>(ia)];
    const CPointList& sb = segments[static_cast<std::size_t>(ib)];
    // On one segment the order of the points decides between the direct stretch and the way round.
    // With a total of 1000, a at 100 and b at 300, forward gives 200 and backward 1000 - 200 =
    // 800; with a and b exchanged the results change places.
    if (ia == ib) {
        const double toA = exactTo(sa, a), toB = exactTo(sa, b);
        if (forward) return toB > toA ? between(sa, a, b) : total - between(sa, b, a);
        return toA <= toB ? total - between(sa, a, b) : between(sa, b, a);
    }
    int d = 0;
    if (forward) {
        // Two part segments plus every whole segment between them, wrapping at the ends of the
        // vector. With 4 segments, a on 3 and b on 1, the forward loop adds segment 0 and the
        // backward one adds segment 2.
        d = fromPoint(sa, a) + toPoint(sb, b);
        for (int k = (ia + 1) % n; k != ib; k = (k + 1) % n) d += PolylineLength(segments[static_cast<std::size_t>(k)]);
    } else {
        d = toPoint(sa, a) + fromPoint(sb, b);
        for (int k = (ia - 1 + n) % n; k != ib; k = (k - 1 + n) % n)
            d += PolylineLength(segments[static_cast<std::size_t>(k)]);
    }
    return d;
}

// Turns a walked distance into a point and its segment index. The sign of distance is dropped: the
// record's own sense decides the direction from m_ptStart. On failure segment is -1 and out is
// left alone.
int CTSewUpPttn::PointAtSeamDistance(int scale, const CWalkSeam& record, int distance, CPoint& out, int& segment) {
    segment = -1;
    if (record.m_Segments.empty()) return 0;
    const int d = std::abs(distance);
    const int total = SeamLength(record.m_Segments);
    // A total of 0 would keep the wrapping loop below from ending and would make the remainder a
    // division by zero.
    if (total <= 0) return 0;
    int s = -1, before = 0;
    for (const CPointList& seg : record.m_Segments) {
        CPointList head, tail;
        if (PolylineStartToPoint(scale, seg, record.m_ptStart.x, record.m_ptStart.y, head) &&
            PolylinePointToEnd(scale, seg, record.m_ptStart.x, record.m_ptStart.y, tail)) {
            // The start point's own distance from the beginning of the first segment; the first
            // segment that can be divided at the start point settles it.
            s = before + PolylineLength(head);
            break;
        }
        before += PolylineLength(seg);
    }
    if (s < 0) return 0;
    // Widened before adding, so a large distance cannot overflow. With a total of 1000, a start at
    // 900 and 250 forward give 1150, wrapped to 150; a start at 100 and 250 backward give -150,
    // wrapped to 850.
    long long t = record.m_bForward ? static_cast<long long>(s) + d : static_cast<long long>(s) - d;
    while (t < 0) t += total;
    t %= total;
    for (std::size_t i = 0; i < record.m_Segments.size(); ++i) {
        const CPointList& seg = record.m_Segments[i];
        CPoint p;
        if (PointAtDistanceFromPos(seg, seg.GetHeadPosition(), static_cast<double>(t), p)) {
            out = p;
            segment = static_cast<int>(i);
            return 1;
        }
        t -= PolylineLength(seg);
        if (t < 0) {
            out = Tail(record.m_Segments.back());
            segment = static_cast<int>(record.m_Segments.size()) - 1;
            return 1;
        }
    }
    // A remainder that outlasts every segment ends on the seam's last point.
    out = Tail(record.m_Segments.back());
    segment = static_cast<int>(record.m_Segments.size()) - 1;
    return 1;
}

// Finds the point one millimetre on from p, which with p gives the direction AlignWalkingPiece
// turns by. With followArrival it lies straight on from the stretch the walk came by, otherwise on
// the stretch that follows. On failure out equals p, and callers take such a pair as having no
// direction.
int CTSewUpPttn::AheadPoint(const CWalkSeam& record, CPoint p, int i, int followArrival, CPoint& out) const {
    out = p;
    const int n = static_cast<int>(record.m_Segments.size());
    if (n == 0 || i < 0 || i >= n) return 0;
    const int u = m_nUnitsPerMM > 0 ? m_nUnitsPerMM : 1;
    const CPointList& seg = record.m_Segments[static_cast<std::size_t>(i)];
    const CPointList& prev = record.m_Segments[static_cast<std::size_t>((i - 1 + n) % n)];
    const CPointList& next = record.m_Segments[static_cast<std::size_t>((i + 1) % n)];
    CPointList work;
    const bool atFirst = SamePoint(p, Head(seg)), atLast = SamePoint(p, Tail(seg));
    // At a segment end the neighbour is joined on, so that p has a stretch on both sides. If the
    // neighbour does not meet p, work stays empty and the single-segment case below takes over.
    if (atFirst) {
        if (SamePoint(Tail(prev), p)) work = Joined(prev, seg);
    } else if (atLast) {
        if (SamePoint(Head(next), p)) work = Joined(seg, next);
    } else {
        work = seg;
    }
    // At the start point with corner side 0 the stretch ahead is used whatever the caller asked
    // for. ToggleCornerSide relies on this for a waiting piece.
    if (SamePoint(p, record.m_ptStart) && m_nCornerSide == 0) followArrival = 0;
    const double mm = u;
    CPoint r = p;
    int ok = 0;
    if (work.GetCount() < 2) {
        // With only one stretch at p, the walk either follows it or runs straight off its end,
        // depending on the sense; followArrival has no say here.
        if (atLast) {
            const CPointList back = Reversed(seg);
            ok = record.m_bForward ? StraightPast(u, seg, mm, r) : PointAtDistanceFromPos(back, back.GetHeadPosition(), mm, r);
        } else {
            ok = record.m_bForward ? PointAtDistanceFromPos(seg, seg.GetHeadPosition(), mm, r)
                                   : StraightPast(u, Reversed(seg), mm, r);
        }
    } else {
        CPointList before, after;
        if (PolylineSplitAtPoint(u, work, p.x, p.y, before, after) && before.GetCount() >= 2 &&
            after.GetCount() >= 2) {
            // Walking backward, the arrival stretch is the one after p, so the two halves exchange
            // roles and are reversed to be measured away from p.
            if (record.m_bForward) {
                ok = followArrival ? StraightPast(u, before, mm, r)
                                   : PointAtDistanceFromPos(after, after.GetHeadPosition(), mm, r);
            } else {
                const CPointList back = Reversed(before);
                ok = followArrival ? StraightPast(u, Reversed(after), mm, r)
                                   : PointAtDistanceFromPos(back, back.GetHeadPosition(), mm, r);
            }
        }
    }
    if (!ok) return 0;
    out = r;
    return 1;
}

// Measures along one stretch only: the rest of p's segment, or the whole neighbour when p is an
// end point. It does not carry on into a further segment, and out stays p on failure.
int CTSewUpPttn::PointBeside(int scale, CPoint p, const std::vector<CPointList>& segments, int forward,
                             int distance, CPoint& out) {
    out = p;
    const int i = FindSegment(scale, p, segments);
    if (i < 0) return 0;
    const int n = static_cast<int>(segments.size());
    const double d = std::abs(distance);
    const CPointList& seg = segments[static_cast<std::size_t>(i)];
    CPointList path;
    if (forward) {
        if (SamePoint(p, Head(seg))) path = seg;
        else if (SamePoint(p, Tail(seg))) path = segments[static_cast<std::size_t>((i + 1) % n)];
        else if (!PolylinePointToEnd(scale, seg, p.x, p.y, path)) return 0;
    } else {
        CPointList part;
        if (SamePoint(p, Head(seg))) part = segments[static_cast<std::size_t>((i - 1 + n) % n)];
        else if (SamePoint(p, Tail(seg))) part = seg;
        else if (!PolylineStartToPoint(scale, seg, p.x, p.y, part)) return 0;
        // Reversed so that the distance counts from p and not from the segment's start.
        path = Reversed(part);
    }
    CPoint r;
    if (path.GetCount() < 2 || !PointAtDistanceFromPos(path, path.GetHeadPosition(), d, r)) return 0;
    out = r;
    return 1;
}

// ---------------------------------------------------------------- along the walk

int CTSewUpPttn::GetSeamPointAt(const CWalkSeam* record, int distance, CPoint& out) const {
    int segment = -1;
    return record ? PointAtSeamDistance(m_nUnitsPerMM, *record, distance, out, segment) : 0;
}

int CTSewUpPttn::GetChainPointAt(int distance, CPoint* point) const {
    *point = CPoint(0, 0);
    if (!HasWalk()) return 0;
    // The longer list wins, so a record that so far stands only in m_ChainList is reached too.
    // Record 0 is the walking piece; the fixed chain begins at 1.
    const std::vector<CWalkSeam>& chain = m_ChainList.size() > m_Chain.size() ? m_ChainList : m_Chain;
    std::size_t k = 1;
    int d = distance;
    // Uses up whole stretches. With stretches of 300 and 200 before the last record, 450 leaves
    // 150 on record 2, while exactly 300 stays on record 1.
    while (k + 1 < chain.size() && chain[k].m_nStretchLength < std::abs(d)) {
        d = std::abs(d) - chain[k].m_nStretchLength;
        ++k;
    }
    CPoint p;
    if (!GetSeamPointAt(&chain[k], d, p)) return 0;
    *point = p;
    return 1;
}

CGPattern* CTSewUpPttn::FindChainPiece(CPoint p) const {
    const std::vector<CWalkSeam>& chain = m_ChainList.size() > m_Chain.size() ? m_ChainList : m_Chain;
    // Runs from the last record down to 1, leaving out the walking piece; if the point lies on
    // several seams, the latest piece is returned.
    for (std::size_t k = chain.size(); k-- > 1;) {
        CPointList part;
        for (const CPointList& seg : chain[k].m_Segments)
            if (PolylineStartToPoint(m_nUnitsPerMM, seg, p.x, p.y, part)) return chain[k].m_pPiece;
    }
    return nullptr;
}

int CTSewUpPttn::WalkingSeamLength() const { return HasWalk() ? SeamLength(m_Chain.front().m_Segments) : 0; }

// Unlike GetChainPointAt, this leaves *point untouched when it returns 0.
int CTSewUpPttn::GetWalkingPointAt(int distance, CPoint* point) const {
    CPoint p;
    if (!HasWalk() || !GetSeamPointAt(&m_Chain.front(), distance, p)) return 0;
    *point = p;
    return 1;
}

CPoint CTSewUpPttn::WalkingContactPoint() const { return HasWalk() ? m_Chain.front().m_ptCurrent : CPoint(0, 0); }

// In the coordinates of the last fixed piece, not of the work area.
CPoint CTSewUpPttn::FixedContactPoint() const { return HasWalk() ? m_Chain.back().m_ptCurrent : CPoint(0, 0); }

int CTSewUpPttn::FixedChainDistance(int d) const {
    if (!HasWalk()) return d;
    if (m_Chain.size() == 2) return std::abs(d);
    // Takes off the stretches of the fixed records before the last, as the walk is measured on the
    // last one. With stretches of 300 and 200, 650 becomes 150.
    long long rest = std::abs(static_cast<long long>(d));
    for (std::size_t k = 1; k + 1 < m_Chain.size(); ++k) rest -= m_Chain[k].m_nStretchLength;
    return static_cast<int>(std::min<long long>(std::llabs(rest), INT_MAX));
}
