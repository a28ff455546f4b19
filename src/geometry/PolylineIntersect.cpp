// Operations on whole polylines: intersections, extension to a line, order,
// distances, clean-up and extraction of parts between picked points.
#include "geometry/PolylineIntersect.h"

#include "geometry/Distances.h"
#include "geometry/GeomConst.h"
#include "geometry/LineCrossingScan.h"
#include "geometry/OutlineIndex.h"
#include "geometry/PointListOps.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineLocate.h"
#include "geometry/PolylineParts.h"
#include "geometry/SegmentBoxTree.h"

#include <cfloat>
#include <cmath>
#include <vector>

namespace {

// Drops each point that drop(prev, p) says goes, prev being the point compared
// before it: the last point kept, or with removedLeadOn the original predecessor,
// removed or not.
template <class Drop>
void DropFollowers(CPointList& list, bool removedLeadOn, Drop drop) {
    POSITION pos = list.GetHeadPosition();
    if (!pos) return;
    CPoint prev = list.GetNext(pos);
    while (pos) {
        POSITION cur = pos;
        CPoint p = list.GetNext(pos);
        const bool dropped = drop(prev, p);
        if (dropped) list.RemoveAt(cur);
        if (!dropped || removedLeadOn) prev = p;
    }
}

// Drops every point equal to its predecessor.
void DropRepeats(CPointList& list) {
    DropFollowers(list, false, [](CPoint prev, CPoint p) { return p == prev; });
}

// Calls visit(start, end) for each segment of a polyline of two or more points.
template <class Visit>
void ForEachSegment(const CPointList& poly, Visit visit) {
    POSITION pos = poly.GetHeadPosition();
    if (!pos || poly.GetCount() < 2) return;
    CPoint s = poly.GetNext(pos);
    while (pos) {
        CPoint e = poly.GetNext(pos);
        visit(s, e);
        s = e;
    }
}

// Hands the collected points to out (which may be an input); repeats of the
// predecessor go when two or more were found.
int TakeFound(CPointList& found, CPointList& out) {
    if (found.GetCount() >= 2) DropRepeats(found);
    out.RemoveAll();
    out.AddTail(found);
    return out.GetCount();
}

// The segment-against-polyline scan shared by the two segment forms; keep(code)
// chooses the result codes that add a point.
template <class Keep>
int SegmentAgainstPolyline(int x1, int y1, int x2, int y2, const CPointList& poly, CPointList& out, Keep keep) {
    CPointList found;
    const CPoint p1(x1, y1), p2(x2, y2);
    const CSegBox box = CSegBox::Of(p1, p2);
    ForEachSegment(poly, [&](CPoint q0, CPoint q1) {
        if (!box.Meets(CSegBox::Of(q0, q1))) return;
        CPoint x;
        if (keep(IntersectSegmentsPt(p1, p2, q0, q1, x))) found.AddTail(x);
    });
    return TakeFound(found, out);
}

}  // namespace

// ---------------------------------------------------------------- intersections

int IntersectSegmentPolyline(int x1, int y1, int x2, int y2, const CPointList& poly, CPointList& out) {
    return SegmentAgainstPolyline(x1, y1, x2, y2, poly, out,
                                  [](int code) { return code == 1 || code == 4 || code == 5; });
}

int IntersectSegmentPolylineNear(int x1, int y1, int x2, int y2, const CPointList& poly, CPointList& out) {
    return SegmentAgainstPolyline(x1, y1, x2, y2, poly, out,
                                  [](int code) { return code == 1 || code == 2 || code == 4 || code == 5; });
}

int IntersectPolylinesPlain(const CPointList& a, const CPointList& b, CPointList& out) {
    const std::vector<CPoint> va = PointListToVector(a), vb = PointListToVector(b);
    CPointList found;
    for (std::size_t i = 0; i + 1 < va.size(); ++i) {
        const CSegBox boxA = CSegBox::Of(va[i], va[i + 1]);
        for (std::size_t j = 0; j + 1 < vb.size(); ++j) {
            if (!boxA.Meets(CSegBox::Of(vb[j], vb[j + 1]))) continue;
            CPoint x;
            if (IntersectSegmentsPt(va[i], va[i + 1], vb[j], vb[j + 1], x) == 1)
                found.AddTail(x);
        }
    }
    return TakeFound(found, out);
}

int IntersectPolylines(const CPointList& a, const CPointList& b, CPointList& out) {
    const std::vector<CPoint> va = PointListToVector(a), vb = PointListToVector(b);
    if (va.size() < 2 || vb.size() < 2) {
        out.RemoveAll();
        return 0;
    }
    const CSegmentBoxTree tree(vb.data(), static_cast<int>(vb.size()), 0);
    return IntersectPolylines(va, vb, tree, out);
}

int IntersectPolylines(const std::vector<CPoint>& va, const std::vector<CPoint>& vb, const CSegmentBoxTree& treeB,
                       CPointList& out) {
    // The plain scan tests exactly the pairs whose boxes meet; the tree hands out
    // the same pairs in the same (ascending) order, so the output is identical.
    CPointList found;
    if (va.size() >= 2 && vb.size() >= 2) {
        std::vector<int> hits;
        for (std::size_t i = 0; i + 1 < va.size(); ++i) {
            hits.clear();
            treeB.QueryAscending(CSegBox::Of(va[i], va[i + 1]), 0, treeB.SegmentCount() - 1, hits);
            for (int j : hits) {
                const CPoint& q0 = vb[static_cast<std::size_t>(j)];
                const CPoint& q1 = vb[static_cast<std::size_t>(j) + 1];
                CPoint x;
                if (IntersectSegmentsPt(va[i], va[i + 1], q0, q1, x) == 1)
                    found.AddTail(x);
            }
        }
    }
    return TakeFound(found, out);
}

int IntersectLinePolyline(double a, double b, double c, const CPointList& poly, CPointList& out) {
    CPointList found;
    // Most of a long outline is passed by with two products per segment.
    CLineCrossingScan scan(a, b, c);
    POSITION pos = poly.GetHeadPosition();
    if (pos && poly.GetCount() >= 2) {
        scan.From(poly.GetNext(pos));
        while (pos) scan.To(poly.GetNext(pos), found);
    }
    RemoveDuplicatePoints(found);
    out.RemoveAll();
    out.AddTail(found);
    return out.GetCount();
}

int IntersectLine2PPolyline(int x1, int y1, int x2, int y2, const CPointList& poly, CPointList& out) {
    double a, b, c;
    GetLineCoefficients(x1, y1, x2, y2, a, b, c);
    return IntersectLinePolyline(a, b, c, poly, out);
}

int IntersectLine2POutline(int x1, int y1, int x2, int y2, const COutlineIndex& outline, CPointList& out) {
    double a, b, c;
    GetLineCoefficients(x1, y1, x2, y2, a, b, c);
    CLineCrossingScan scan(a, b, c);
    std::vector<int> near;
    outline.SegmentsNearLine(a, b, c, scan.Margin(), near);
    const std::vector<CPoint>& ring = outline.Ring();
    const int n = outline.Count();
    CPointList found;
    // The segments left out lie wholly beyond the margin on one side: the
    // scan would pass them by.
    for (int i : near) {
        scan.From(ring[static_cast<std::size_t>(i)]);
        scan.To(ring[static_cast<std::size_t>(i + 1 < n ? i + 1 : 0)], found);
    }
    RemoveDuplicatePoints(found);
    out.RemoveAll();
    out.AddTail(found);
    return out.GetCount();
}

int IntersectRayPolyline(int x1, int y1, int x2, int y2, const CPointList& poly, CPointList& out) {
    IntersectLine2PPolyline(x1, y1, x2, y2, poly, out);
    CPoint p1(x1, y1), p2(x2, y2);
    POSITION pos = out.GetHeadPosition();
    while (pos) {
        POSITION cur = pos;
        CPoint x = out.GetNext(pos);
        if (SegmentParameter(x, p1, p2) < 0.0) out.RemoveAt(cur);
    }
    return out.GetCount();
}

int SegmentsNearPoint(int x, int y, int h, const CPointList& poly, CPointList& out) {
    CPointList runs;
    CSegBox square;
    square.minX = static_cast<std::int64_t>(x) - h;
    square.maxX = static_cast<std::int64_t>(x) + h;
    square.minY = static_cast<std::int64_t>(y) - h;
    square.maxY = static_cast<std::int64_t>(y) + h;
    bool inRun = false;
    ForEachSegment(poly, [&](CPoint s, CPoint e) {
        const bool meets = square.Meets(CSegBox::Of(s, e));
        if (meets && !inRun) runs.AddTail(s);
        if (meets) runs.AddTail(e);
        inRun = meets;
    });
    out.RemoveAll();
    out.AddTail(runs);
    return out.GetCount();
}

// ---------------------------------------------------------------- extension

namespace {

// Walks from one end of the cleaned polyline until the walked length reaches len;
// q is the end of the last segment walked nearer that end, r its other end.
int ExtendToLine(double a, double b, double c, const CPointList& poly, double len, CPoint& out, bool fromStart) {
    CPointList work(poly);
    RemoveDuplicatePointsOpen(work);
    if (work.GetCount() < 2) return 0;
    if (!fromStart) ReversePointList(work, work);
    POSITION pos = work.GetHeadPosition();
    CPoint r = work.GetNext(pos);
    CPoint q = r;
    double walked = 0.0;
    while (pos) {
        q = r;
        r = work.GetNext(pos);
        double d;
        PointDistanceEx(q.x, q.y, r.x, r.y, d);
        walked += d;
        if (walked >= len) break;
    }
    double a2, b2, c2;
    GetLineCoefficients(q.x, q.y, r.x, r.y, a2, b2, c2);
    int x, y;
    if (IntersectLines(a, b, c, a2, b2, c2, x, y) != 1) return 0;
    out = CPoint(x, y);
    return IsSameDirection(r, q, q, out, kCosOneDegree);
}

// The same with the line through P1 and P2.
int ExtendToLine2P(int x1, int y1, int x2, int y2, const CPointList& poly, double len, CPoint& out, bool fromStart) {
    double a, b, c;
    GetLineCoefficients(x1, y1, x2, y2, a, b, c);
    return ExtendToLine(a, b, c, poly, len, out, fromStart);
}

}  // namespace

int ExtendStartToLine(double a, double b, double c, const CPointList& poly, double len, CPoint& out) {
    return ExtendToLine(a, b, c, poly, len, out, true);
}

int ExtendStartToLine2P(int x1, int y1, int x2, int y2, const CPointList& poly, double len, CPoint& out) {
    return ExtendToLine2P(x1, y1, x2, y2, poly, len, out, true);
}

int ExtendEndToLine(double a, double b, double c, const CPointList& poly, double len, CPoint& out) {
    return ExtendToLine(a, b, c, poly, len, out, false);
}

int ExtendEndToLine2P(int x1, int y1, int x2, int y2, const CPointList& poly, double len, CPoint& out) {
    return ExtendToLine2P(x1, y1, x2, y2, poly, len, out, false);
}

// ---------------------------------------------------------------- order and mirroring

int IsClockwise(const CPointList& poly) { return PolygonSignedArea(poly) < 0.0 ? 1 : 0; }

void ReversePointList(const CPointList& in, CPointList& out) {
    if (in.IsEmpty()) return;
    CPointList rev;
    for (const CPoint& p : in) rev.AddHead(p);
    out.Swap(rev);
}

void ReverseClosedPointList(const CPointList& in, CPointList& out) {
    if (in.IsEmpty()) return;
    CPointList rev;
    POSITION pos = in.GetHeadPosition();
    CPoint first = in.GetNext(pos);
    while (pos) rev.AddHead(in.GetNext(pos));
    rev.AddHead(first);
    out.Swap(rev);
}

void FlipPoint(CPoint& p, int cx, int flipX, int cy, int flipY) {
    // Computed in 64 bits and clamped so a far centre cannot overflow.
    if (flipX) p.x = RoundClamp(2.0 * cx - p.x);
    if (flipY) p.y = RoundClamp(2.0 * cy - p.y);
}

void FlipPointList(const CPointList& in, int cx, int flipX, int cy, int flipY, CPointList& out) {
    CPointList result;
    for (CPoint p : in) {
        FlipPoint(p, cx, flipX, cy, flipY);
        result.AddTail(p);
    }
    out.Swap(result);
}

// ---------------------------------------------------------------- distances

double DistanceToSegment(CPoint p, CPoint s, CPoint e) {
    CPoint foot;
    FootOnLine2P(p, s, e, foot);
    if (IsPointInBox(foot.x, foot.y, s.x, s.y, e.x, e.y)) return DistanceToLine2P(p, s, e);
    double ds, de;
    PointDistanceEx(p.x, p.y, s.x, s.y, ds);
    PointDistanceEx(p.x, p.y, e.x, e.y, de);
    return ds < de ? ds : de;
}

double DistanceToPolyline(int x, int y, const CPointList& poly) {
    POSITION pos = poly.GetHeadPosition();
    if (!pos) return kNoDistance;
    const CPoint p(x, y);
    CPoint s = poly.GetNext(pos);
    double best;
    PointDistanceEx(x, y, s.x, s.y, best);
    while (pos) {
        CPoint e = poly.GetNext(pos);
        double d = DistanceToSegment(p, s, e);
        if (d < best) best = d;
        s = e;
    }
    return best;
}

// ---------------------------------------------------------------- clean-up

namespace {

// Drops a last point equal to the first, leaving one point of a ring of one.
void DropClosingRepeat(CPointList& poly) {
    if (poly.GetCount() >= 2 && poly.GetTail() == poly.GetHead()) poly.RemoveTail();
}

}  // namespace

void RemoveDuplicatePoints(CPointList& poly) {
    DropRepeats(poly);
    DropClosingRepeat(poly);
}

void RemoveDuplicatePointsOpen(CPointList& poly) {
    DropRepeats(poly);
    if (poly.GetCount() == 2 && poly.GetTail() == poly.GetHead()) poly.RemoveTail();
}

namespace {

// Within d of prev.
auto WithinOf(double d) {
    return [d](CPoint prev, CPoint p) {
        double dist;
        PointDistanceEx(prev.x, prev.y, p.x, p.y, dist);
        return dist <= d;
    };
}

}  // namespace

void RemoveClosePoints(CPointList& poly, double d) { DropFollowers(poly, false, WithinOf(d)); }

void RemoveClosePointsEx(CPointList& poly, double d) {
    DropFollowers(poly, true, WithinOf(d));
    DropClosingRepeat(poly);
}

// ---------------------------------------------------------------- extraction

namespace {

// Locates (x, y) on the closed working copy and makes the located point a vertex
// of it; returns that vertex's position, or null when the point is not on it.
POSITION LocateOnClosedAndInsert(CPointList& work, double tol, int x, int y) {
    CPoint snapped;
    double dist;
    POSITION segStart = nullptr, vertex = nullptr, segEnd = nullptr;
    if (!LocateOnClosedPolyline(work, tol, x, y, snapped, dist, segStart, vertex, segEnd)) return nullptr;
    if (vertex) return vertex;
    if (work.GetAt(segStart) == snapped) return segStart;
    if (work.GetAt(segEnd) == snapped) return segEnd;
    return work.InsertAfter(segStart, snapped);
}

POSITION NextWrapped(const CPointList& list, POSITION p) {
    POSITION n = CPointList::NextPosition(p);
    return n ? n : list.GetHeadPosition();
}

POSITION PrevWrapped(const CPointList& list, POSITION p) {
    POSITION n = CPointList::PrevPosition(p);
    return n ? n : list.GetTailPosition();
}

// Appends the ring's points from `from` up to (not including) `to`, walking
// forwards or backwards with wrapping; from == to walks once about the ring.
// Returns whether `mark` was among the positions visited, `to` included.
bool WalkRing(const CPointList& ring, POSITION from, POSITION to, bool forward, POSITION mark, CPointList& out) {
    bool metMark = false;
    POSITION p = from;
    do {
        if (p == mark) metMark = true;
        out.AddTail(ring.GetAt(p));
        p = forward ? NextWrapped(ring, p) : PrevWrapped(ring, p);
    } while (p != to);
    if (to == mark) metMark = true;
    out.AddTail(ring.GetAt(to));
    return metMark;
}

// A and then B located on the working copy and made vertices of it.
bool LocateBothOnClosed(CPointList& work, double tol, CPoint a, CPoint b, POSITION& posA, POSITION& posB) {
    posA = LocateOnClosedAndInsert(work, tol, a.x, a.y);
    if (!posA) return false;
    posB = LocateOnClosedAndInsert(work, tol, b.x, b.y);
    return posB != nullptr;
}

// The part of the working copy from A to B the given way round, without
// repeats: a point equal to the one kept before it is passed over as the
// walk goes, as dropping repeats afterwards would drop it.
void TakeClosedPart(const CPointList& work, POSITION posA, POSITION posB, bool forward, CPointList& out) {
    CPointList part;
    CPoint last = work.GetAt(posA);
    part.AddTail(last);
    const auto keep = [&](const CPoint& p) {
        if (p == last) return;
        part.AddTail(p);
        last = p;
    };
    POSITION p = posA;
    do {
        p = forward ? NextWrapped(work, p) : PrevWrapped(work, p);
        keep(work.GetAt(p));
    } while (p != posB);
    if (part.GetCount() == 2 && part.GetTail() == part.GetHead()) part.RemoveTail();
    out.Swap(part);
}

int ExtractClosedPart(int scale, const CPointList& outline, int ax, int ay, int bx, int by, CPointList& out,
                      bool forward, bool makeCCW) {
    // Two ends that are vertices already are located there and nothing is
    // inserted, so the part is taken from the outline itself, without the
    // working copy (a plot's seam amounts extract thousands of these).
    const bool reverse = makeCCW && IsClockwise(outline);
    if (outline.GetCount() >= 3 && !reverse) {
        const POSITION a = FindPointInList(outline, ax, ay);
        const POSITION b = a ? FindPointInList(outline, bx, by) : nullptr;
        if (a && b) {
            TakeClosedPart(outline, a, b, forward, out);
            return 1;
        }
    }
    CPointList work(outline);
    if (reverse) ReverseClosedPointList(work, work);
    POSITION posA = nullptr;
    POSITION posB = nullptr;
    if (!LocateBothOnClosed(work, LocateTolerance(scale), CPoint(ax, ay), CPoint(bx, by), posA, posB)) return 0;
    TakeClosedPart(work, posA, posB, forward, out);
    return 1;
}

}  // namespace

int ExtractClosedPartForward(int scale, const CPointList& outline, int ax, int ay, int bx, int by, CPointList& out) {
    return ExtractClosedPart(scale, outline, ax, ay, bx, by, out, true, false);
}

int ExtractClosedPartBackward(int scale, const CPointList& outline, int ax, int ay, int bx, int by, CPointList& out) {
    return ExtractClosedPart(scale, outline, ax, ay, bx, by, out, false, false);
}

int ExtractClosedPartCCW(int scale, const CPointList& outline, int ax, int ay, int bx, int by, CPointList& out) {
    return ExtractClosedPart(scale, outline, ax, ay, bx, by, out, true, true);
}

namespace {

// The rounded length of the part of the ring from one position forwards to
// the other (once about the ring when they are the same), summed in the order
// TakeClosedPart's part is: its dropped repeats add nothing.
int RunLength(const CPointList& ring, POSITION from, POSITION to) {
    double sum = 0.0;
    POSITION p = from;
    CPoint prev = ring.GetAt(p);
    do {
        p = NextWrapped(ring, p);
        const CPoint cur = ring.GetAt(p);
        sum += SegLength(prev, cur);
        prev = cur;
    } while (p != to);
    return RoundClamp(sum);
}

}  // namespace

void CcwRunLengths(int scale, const CPointList& outline, CPoint a, CPoint b, int& ab, int& ba) {
    // Two points of the outline locate onto their first occurrences and
    // insert nothing, so both runs are walked on the one outline the right
    // way round, without a working copy for each.
    if (outline.GetCount() >= 3) {
        CPointList reversed;
        const bool clockwise = IsClockwise(outline) != 0;
        if (clockwise) ReverseClosedPointList(outline, reversed);
        const CPointList& ring = clockwise ? reversed : outline;
        POSITION posA = nullptr;
        POSITION posB = nullptr;
        for (POSITION p = ring.GetHeadPosition(); p && !(posA && posB); p = CPointList::NextPosition(p)) {
            const CPoint& q = ring.GetAt(p);
            if (!posA && q == a) posA = p;
            if (!posB && q == b) posB = p;
        }
        if (posA && posB) {
            ab = RunLength(ring, posA, posB);
            ba = RunLength(ring, posB, posA);
            return;
        }
    }
    CPointList part;
    ab = ExtractClosedPartCCW(scale, outline, a.x, a.y, b.x, b.y, part) ? PolylineLength(part) : 0;
    ba = ExtractClosedPartCCW(scale, outline, b.x, b.y, a.x, a.y, part) ? PolylineLength(part) : 0;
}

int ExtractClosedPartThrough(int scale, const CPointList& outline, int ax, int ay, int bx, int by, int cx, int cy,
                             CPointList& out) {
    CPointList work(outline);
    const double tol = LocateTolerance(scale);
    POSITION posA = LocateOnClosedAndInsert(work, tol, ax, ay);
    if (!posA) return 0;
    POSITION posB = LocateOnClosedAndInsert(work, tol, bx, by);
    if (!posB) return 0;
    POSITION posC = LocateOnClosedAndInsert(work, tol, cx, cy);
    if (!posC) return 0;
    CPointList part;
    if (!WalkRing(work, posA, posC, true, posB, part)) {
        part.RemoveAll();
        WalkRing(work, posA, posC, false, nullptr, part);
    }
    out.Swap(part);
    return 1;
}

// ---------------------------------------------------------------- outline sections

namespace {

// Places one end of the line on the outline O (inserting it when it falls inside a
// segment). An end off the outline is replaced by the first crossing found walking
// the line from that end, and the line is trimmed there. The crossings are sought
// on the closed ring, closing segment included, and located on it as a ring: an
// outline held without its closing point would otherwise miss a crossing there.
bool PlaceLineEnd(CPointList& o, CPointList& line, double tol, bool atStart, POSITION& placed) {
    const CPoint end = atStart ? line.GetHead() : line.GetTail();
    CPoint snapped;
    double dist;
    POSITION segStart = nullptr, vertex = nullptr, segEnd = nullptr;
    bool located = LocateOnClosedPolyline(o, tol, end.x, end.y, snapped, dist, segStart, vertex, segEnd) != 0;
    if (!located) {
        // The ring's segments are the outline's and then the closing one
        // (none when the outline ends where it starts): the first crossing
        // in that order, without a copy of the outline closed.
        const auto crossRing = [&o](const CPoint& a, const CPoint& b, CPointList& hits) {
            if (IntersectSegmentPolyline(a.x, a.y, b.x, b.y, o, hits) > 0) return true;
            if (o.IsEmpty() || o.GetTail() == o.GetHead()) return false;
            return IntersectSegmentPolyline(a.x, a.y, b.x, b.y, CPointList{o.GetTail(), o.GetHead()}, hits) > 0;
        };
        POSITION from = atStart ? line.GetHeadPosition() : line.GetTailPosition();
        for (POSITION p = from;;) {
            POSITION q = atStart ? CPointList::NextPosition(p) : CPointList::PrevPosition(p);
            if (!q) return false;
            const CPoint a = line.GetAt(p), b = line.GetAt(q);
            CPointList hits;
            if (crossRing(a, b, hits)) {
                // Drop the points before the segment's far end (in walking order).
                while ((atStart ? line.GetHeadPosition() : line.GetTailPosition()) != q) {
                    if (atStart) line.RemoveHead();
                    else line.RemoveTail();
                }
                const CPoint x = hits.GetHead();
                if (atStart && !(line.GetHead() == x)) line.AddHead(x);
                if (!atStart && !(line.GetTail() == x)) line.AddTail(x);
                located = LocateOnClosedPolyline(o, tol, x.x, x.y, snapped, dist, segStart, vertex, segEnd) != 0;
                break;
            }
            p = q;
        }
        if (!located) return false;
    }
    if (!vertex) {
        placed = atStart ? o.InsertAfter(segStart, snapped) : o.InsertBefore(segEnd, snapped);
    } else {
        placed = vertex;
    }
    return true;
}

}  // namespace

namespace {

// Whether the run from A forwards to B is not shorter than the one backwards
// (their lengths rounded, each summed in its part's order, as RunLength sums),
// without walking the longer run to its end: both runs are summed a segment
// at a time together; once one is complete, the other is followed only
// until its rounded sum settles the comparison (a sum of lengths never
// falls, and neither does its rounded value). A splice replaces a short run
// of a long outline, so most of the long one is never walked.
bool ForwardRunNotShorter(const CPointList& ring, POSITION posA, POSITION posB) {
    struct CRun {
        bool forward;
        POSITION at;
        CPoint prev;
        double sum = 0.0;
        bool done = false;
    };
    CRun f{true, posA, ring.GetAt(posA)};
    CRun b{false, posA, ring.GetAt(posA)};
    const auto step = [&](CRun& r) {
        r.at = r.forward ? NextWrapped(ring, r.at) : PrevWrapped(ring, r.at);
        const CPoint& cur = ring.GetAt(r.at);
        r.sum += SegLength(r.prev, cur);
        r.prev = cur;
        r.done = r.at == posB;
    };
    while (!f.done && !b.done) {
        step(f);
        step(b);
    }
    if (b.done) {
        // Forwards is not shorter once its rounded sum reaches the backward one's.
        const int back = RoundClamp(b.sum);
        while (!f.done && RoundClamp(f.sum) < back) step(f);
        return !(RoundClamp(f.sum) < back);
    }
    // Forwards is complete: backwards is longer once its rounded sum passes it.
    const int ahead = RoundClamp(f.sum);
    while (!b.done && !(RoundClamp(b.sum) > ahead)) step(b);
    return !(ahead < RoundClamp(b.sum));
}

// Points the splice inserted into the outline, taken out again when it
// fails, so that a failed splice leaves the outline as it was.
class CInsertedPoints {
public:
    explicit CInsertedPoints(CPointList& outline) : m_outline(outline), m_count(outline.GetCount()) {}
    // Notes pos when the step just taken added a point.
    void Note(POSITION pos) {
        if (pos && m_outline.GetCount() > m_count) m_added[m_taken++] = pos;
        m_count = m_outline.GetCount();
    }
    int Undo() {
        while (m_taken > 0) m_outline.RemoveAt(m_added[--m_taken]);
        return 0;
    }

private:
    CPointList& m_outline;
    int m_count;
    POSITION m_added[4] = {};
    int m_taken = 0;
};

}  // namespace

int ReplacePolygonSection(int scale, CPointList& outline, const CPointList& line) {
    if (line.GetCount() < 2) return 0;
    CPointList l(line);
    const double tol = LocateTolerance(scale);
    // The ends are placed on the outline itself; a splice that fails takes
    // them out again.
    CInsertedPoints inserted(outline);
    POSITION placedA = nullptr;
    POSITION placedB = nullptr;
    if (!PlaceLineEnd(outline, l, tol, true, placedA)) return 0;
    inserted.Note(placedA);
    if (!PlaceLineEnd(outline, l, tol, false, placedB)) return inserted.Undo();
    inserted.Note(placedB);
    const CPoint first = l.GetHead(), last = l.GetTail();
    if (first == last) {
        inserted.Undo();
        return 1;
    }
    POSITION posA = nullptr;
    POSITION posB = nullptr;
    // An end placed where it lies is a vertex now, and the first one equal
    // to it: placed onto the first, or inserted where none was (and the
    // other end's placing inserts no second one, the first being there),
    // so locating it again would find that very vertex.
    if (outline.GetAt(placedA) == first && outline.GetAt(placedB) == last) {
        posA = placedA;
        posB = placedB;
    } else {
        posA = LocateOnClosedAndInsert(outline, tol, first.x, first.y);
        if (!posA) return inserted.Undo();
        inserted.Note(posA);
        posB = LocateOnClosedAndInsert(outline, tol, last.x, last.y);
        if (!posB) return inserted.Undo();
        inserted.Note(posB);
    }
    // The longer way round stays (lengths compared rounded, as
    // PolylineLength gives them); the shorter is replaced by the line.
    const bool forward = ForwardRunNotShorter(outline, posA, posB);
    if (forward && posA != posB) {
        // Forwards from A to B is the outline itself without the run from B
        // on round to A, started at A.
        for (POSITION p = NextWrapped(outline, posB); p != posA;) {
            const POSITION next = NextWrapped(outline, p);
            outline.RemoveAt(p);
            p = next;
        }
        while (outline.GetHeadPosition() != posA) outline.AddTail(outline.RemoveHead());
        RemoveDuplicatePointsOpen(outline);
    } else {
        CPointList part;
        TakeClosedPart(outline, posA, posB, forward, part);
        outline.Swap(part);
    }
    // The line reversed after the part; the part has no repeats, so only the
    // line's points can repeat the one before them.
    for (POSITION p = l.GetTailPosition(); p;) {
        const CPoint& q = l.GetPrev(p);
        if (outline.IsEmpty() || !(outline.GetTail() == q)) outline.AddTail(q);
    }
    DropClosingRepeat(outline);
    return 1;
}

// ExtractOpenPart stands with the other parts of open polylines in PolylineParts.cpp.
