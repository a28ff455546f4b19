// The walks along a finished curve polyline: a point at a ratio of the curve,
// at a distance along it, and the lengths of its stretches. Every walk ends:
// a ratio or distance that is not a finite number counts as 0, whole laps are
// taken off before a walk around a closed outline, and an outline of no
// perimeter answers the place the walk starts from.
#include "template/curves/TplCurve.h"

#include "template/TplStyle.h"
#include "template/points/TplPoint.h"

#include "geometry/Distances.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "geometry/PointListOps.h"
#include "geometry/PolylineParts.h"
#include "platform/Rounding.h"

#include <cfloat>
#include <cmath>
#include <vector>

namespace {

using CPts = std::vector<CPoint>;

// Where the calling points are looked for on the curve.
constexpr double kLocateTolerance = 5.0;

double SegmentLength(const CPoint& a, const CPoint& b) {
    const double dx = static_cast<double>(b.x) - a.x;
    const double dy = static_cast<double>(b.y) - a.y;
    return std::sqrt(dx * dx + dy * dy);
}

double FiniteOrZero(double value) { return std::isfinite(value) ? value : 0.0; }

int Step(int index, int forward, int count, int closed) {
    int next = forward ? index + 1 : index - 1;
    if (closed) next = (next + count) % count;
    return next;
}

// The vertex index of p on the polyline within the locate tolerance; a place
// inside a segment is inserted as a vertex after the segment's first point.
// -1 when p is not on it (closed outlines need three points).
int LocateInserted(CPts& v, int closed, const CPoint& p) {
    const int n = static_cast<int>(v.size());
    if (n == 0 || (closed && n < 3)) return -1;
    for (int i = 0; i < n; ++i)
        if (v[static_cast<std::size_t>(i)] == p) return i;
    int best = -1;
    double bestDistance = DBL_MAX;
    CPoint bestAt;
    const int segments = closed ? n : n - 1;
    for (int i = 0; i < segments; ++i) {
        const CPoint& a = v[static_cast<std::size_t>(i)];
        const CPoint& b = v[static_cast<std::size_t>((i + 1) % n)];
        CPoint at;
        double d = 0.0;
        // Of equally near segments the later wins.
        if (NearestPointOnSegment(a.x, a.y, b.x, b.y, kLocateTolerance, p.x, p.y, at, d) && d <= bestDistance) {
            best = i;
            bestDistance = d;
            bestAt = at;
        }
    }
    if (best < 0) return -1;
    if (bestAt == v[static_cast<std::size_t>(best)]) return best;
    if (bestAt == v[static_cast<std::size_t>((best + 1) % n)]) return (best + 1) % n;
    v.insert(v.begin() + best + 1, bestAt);
    return best + 1;
}

struct CWalkEnd {
    CPoint point;
    int ranOut = 0;
    double accumulated = 0.0;
    CPoint reached;
    CPoint before;
};

// From the start vertex towards the target length; an open polyline stops at
// its end. The caller bounds the target of a closed walk to below one lap.
CWalkEnd Walk(const CPts& v, int closed, int start, int forward, double target) {
    const int n = static_cast<int>(v.size());
    CWalkEnd end;
    int current = start;
    int previous = start;
    while (end.accumulated < target) {
        const int next = Step(current, forward, n, closed);
        if (next < 0 || next >= n) {
            end.ranOut = 1;
            break;
        }
        end.accumulated += SegmentLength(v[static_cast<std::size_t>(current)], v[static_cast<std::size_t>(next)]);
        previous = current;
        current = next;
    }
    end.reached = v[static_cast<std::size_t>(current)];
    end.before = v[static_cast<std::size_t>(previous)];
    end.point = end.reached;
    const double along = SegmentLength(end.before, end.reached);
    if (!end.ranOut && along > DBL_MIN) {
        const double back = (end.accumulated - target) / along;
        end.point = {RoundClamp(end.reached.x + (static_cast<double>(end.before.x) - end.reached.x) * back),
                     RoundClamp(end.reached.y + (static_cast<double>(end.before.y) - end.reached.y) * back)};
    }
    return end;
}

double OutlineLength(const CPts& v, int closed) {
    double length = 0.0;
    const std::size_t n = v.size();
    for (std::size_t i = 1; i < n; ++i) length += SegmentLength(v[i - 1], v[i]);
    if (closed && n > 1) length += SegmentLength(v[n - 1], v[0]);
    return length;
}

// The length of the way around a closed outline from one vertex to another.
double WayAround(const CPts& v, int from, int to, int forward) {
    const int n = static_cast<int>(v.size());
    double length = 0.0;
    for (int i = from; i != to;) {
        const int next = Step(i, forward, n, 1);
        length += SegmentLength(v[static_cast<std::size_t>(i)], v[static_cast<std::size_t>(next)]);
        i = next;
    }
    return length;
}

// A walk around a closed outline with whole laps taken off first.
CPoint WalkAround(const CPts& v, int start, int forward, double target) {
    const double perimeter = OutlineLength(v, 1);
    if (!(perimeter > 0.0)) return v[static_cast<std::size_t>(start)];
    return Walk(v, 1, start, forward, std::fmod(target, perimeter)).point;
}

// The open walk at a ratio: from the end where `from` lies (the first point
// of a polyline whose ends differ, else by the direction flag when the ends
// coincide there), else back from the last point.
CPoint OpenRatioWalk(const CPts& v, const CPoint& from, int dir, double ratio) {
    const double length = OutlineLength(v, 0);
    double target = length * ratio;
    if (target > length) target = length;
    if (!(target >= 0.0)) target = 0.0;
    const int last = static_cast<int>(v.size()) - 1;
    const int endsMeet = v.front() == v.back();
    int start = last;
    int forward = 0;
    if (from == v.front() && (!endsMeet || dir)) {
        start = 0;
        forward = 1;
    }
    return Walk(v, 0, start, forward, target).point;
}

int PositionOf(CTplPoint* point, int size, CPoint& out) { return point && point->GetPosition(size, out) ? 1 : 0; }

// Each position located on the polyline in turn (inserted); the indices of
// those before an insertion move with it. -1 for a position not on it.
std::vector<int> LocateAll(CPts& v, int closed, std::initializer_list<CPoint> positions) {
    std::vector<int> found;
    for (const CPoint& p : positions) {
        const std::size_t before = v.size();
        const int at = LocateInserted(v, closed, p);
        if (v.size() != before)
            for (int& f : found)
                if (f >= at) ++f;
        found.push_back(at);
    }
    return found;
}

// The length along an open polyline between two vertex indices.
double LengthAlong(const CPts& v, int from, int to) {
    double length = 0.0;
    for (int i = from; i < to; ++i) length += SegmentLength(v[static_cast<std::size_t>(i)], v[static_cast<std::size_t>(i) + 1]);
    return length;
}

// Walking from the first vertex: 1 when the first position is met first or
// neither is, 0 when the second is.
int FirstMetFirst(int first, int second) {
    if (first >= 0 && (second < 0 || first <= second)) return 1;
    return second >= 0 ? 0 : 1;
}

// Of a vertex of an open run: the way back to its start less the way on to its end.
double StartWayLessEndWay(const CPts& run, int at) {
    return LengthAlong(run, 0, at) - LengthAlong(run, at, static_cast<int>(run.size()) - 1);
}

// The trimmed part of a closed curve: the first-met rule, and for one place
// whether it lies nearer the part's start.
int OrderedOnPart(CPts& part, const CPoint& a, const CPoint& b) {
    const std::vector<int> at = LocateAll(part, 0, {a, b});
    if (at[0] >= 0 && at[0] == at[1]) return StartWayLessEndWay(part, at[0]) <= 0.0 ? 1 : 0;
    return FirstMetFirst(at[0], at[1]);
}

// The stretch of an open polyline from a to b; where its ends meet, a or b at
// them takes the way the direction gives (empty when it cannot be cut).
void CutOpenStretch(int scale, const CPointList& full, CPoint a, CPoint b, int dir, CPointList& part) {
    part.RemoveAll();
    const int endsMeet = !full.IsEmpty() && full.GetHead() == full.GetTail();
    if (endsMeet && a == full.GetHead() && b == full.GetHead()) {
        part = full;
    } else if (endsMeet && a == full.GetHead()) {
        if (dir) {
            PolylineStartToPoint(scale, full, b.x, b.y, part);
        } else {
            PolylinePointToEnd(scale, full, b.x, b.y, part);
        }
    } else if (endsMeet && b == full.GetTail()) {
        if (dir) {
            PolylinePointToEnd(scale, full, a.x, a.y, part);
        } else {
            PolylineStartToPoint(scale, full, a.x, a.y, part);
        }
    } else {
        ExtractOpenPart(scale, full, a.x, a.y, b.x, b.y, part);
    }
}

// The length of a cut stretch from a to b; the straight distance when it is empty.
int StretchLength(CPointList stretch, CPoint a, CPoint b) {
    if (stretch.IsEmpty()) stretch = {a, b};
    return PolylineLength(stretch);
}

}  // namespace

int CTplCurveShaped::ShownAtBase(std::vector<CPoint>& polyline) {
    CPointList shown;
    GetPolyline(GetStyle()->GetBaseSizeIndex(), shown);
    polyline = PointListToVector(shown);
    return polyline.empty() ? 0 : 1;
}

// ---- Order tests, at the base size.

int CTplCurveOpen::IsOrdered(int x1, int y1, int x2, int y2) {
    CPts v;
    if (!ShownAtBase(v)) return 1;
    const std::vector<int> at = LocateAll(v, 0, {{x1, y1}, {x2, y2}});
    const int last = static_cast<int>(v.size()) - 1;
    if (v.front() == v.back()) {
        if (at[0] == 0 && at[1] == 0) return 1;
        if (at[0] == 0 && at[1] >= 0) return LengthAlong(v, at[1], last) >= LengthAlong(v, 0, at[1]) ? 1 : 0;
        if (at[1] == 0 && at[0] >= 0) return LengthAlong(v, 0, at[0]) >= LengthAlong(v, at[0], last) ? 1 : 0;
    }
    return FirstMetFirst(at[0], at[1]);
}

int CTplCurveOpen::IsOrderedVia(int x1, int y1, int x2, int y2, int x3, int y3) {
    CPts v;
    if (!ShownAtBase(v)) return 1;
    const std::vector<int> at = LocateAll(v, 0, {{x1, y1}, {x2, y2}, {x3, y3}});
    const int last = static_cast<int>(v.size()) - 1;
    if (v.front() == v.back()) {
        if (at[0] == 0 && at[2] == 0) return 1;
        if (at[0] == 0 || at[2] == 0) {
            // Forwards from P1: P2 before P3 (or the end, where the first point is again).
            const int stop = at[2] > at[0] ? at[2] : last;
            return at[0] >= 0 && at[1] >= at[0] && at[1] < stop ? 1 : 0;
        }
    }
    return FirstMetFirst(at[0], at[2]);
}

int CTplCurveClosed::IsOrdered(int x1, int y1, int x2, int y2) {
    CPts v;
    if (!ShownAtBase(v)) return 1;
    if (!IsUntrimmed()) return OrderedOnPart(v, {x1, y1}, {x2, y2});
    const std::vector<int> at = LocateAll(v, 1, {{x1, y1}, {x2, y2}});
    if (at[0] < 0 || at[1] < 0) return 1;
    return WayAround(v, at[0], at[1], 1) <= WayAround(v, at[0], at[1], 0) ? 1 : 0;
}

int CTplCurveClosed::IsOrderedVia(int x1, int y1, int x2, int y2, int x3, int y3) {
    CPts v;
    if (!ShownAtBase(v)) return 1;
    if (!IsUntrimmed()) return OrderedOnPart(v, {x1, y1}, {x3, y3});
    const std::vector<int> at = LocateAll(v, 1, {{x1, y1}, {x2, y2}, {x3, y3}});
    if (at[0] < 0 || at[2] < 0) return 1;
    const int shorterForwards = WayAround(v, at[0], at[2], 1) <= WayAround(v, at[0], at[2], 0) ? 1 : 0;
    if (at[1] == at[0]) return shorterForwards;
    if (at[1] == at[2]) return shorterForwards ? 0 : 1;
    // Forwards from P1 around the outline: P2 before P3.
    const int n = static_cast<int>(v.size());
    for (int i = at[0], steps = 0; steps < n; i = Step(i, 1, n, 1), ++steps) {
        if (i == at[1]) return 1;
        if (i == at[2]) return 0;
    }
    return 0;
}

int CTplCurveShaped::LocateFrom(int size, CTplPoint* from, std::vector<CPoint>& polyline) {
    CPointList full;
    CPoint at;
    if (!BuildPolyline(size, full) || !PositionOf(from, size, at)) return -1;
    polyline = PointListToVector(full);
    return LocateInserted(polyline, IsClosed(), at);
}

// ---- Open curves.

int CTplCurveOpen::PointAtRatio(int size, CTplPoint* from, int dir, double ratio, int& x, int& y) {
    CPointList full;
    const int result = BuildPolyline(size, full);
    if (full.IsEmpty()) return result;
    CPoint at;
    PositionOf(from, size, at);
    const CPoint p = OpenRatioWalk(PointListToVector(full), at, dir, ratio);
    x = p.x;
    y = p.y;
    return result;
}

int CTplCurveOpen::PointAtRatioBetween(int size, CTplPoint* a, CTplPoint* b, int dir, double ratio, int& x, int& y) {
    CPointList full;
    if (!BuildPolyline(size, full)) return 0;
    CPoint pa, pb;
    PositionOf(a, size, pa);
    PositionOf(b, size, pb);
    const int scale = GetStyle()->GetScale();
    CPointList part;
    const int endsMeet = !full.IsEmpty() && full.GetHead() == full.GetTail();
    if (endsMeet && pa == full.GetHead()) {
        if (pa == pb) {
            part = full;
        } else if (dir) {
            PolylineStartToPoint(scale, full, pb.x, pb.y, part);
        } else {
            CPointList rest;
            PolylinePointToEnd(scale, full, pb.x, pb.y, rest);
            ReversePointList(rest, part);
        }
    } else if (endsMeet && pb == full.GetHead()) {
        if (dir) {
            PolylinePointToEnd(scale, full, pa.x, pa.y, part);
        } else {
            CPointList rest;
            PolylineStartToPoint(scale, full, pa.x, pa.y, rest);
            ReversePointList(rest, part);
        }
    } else {
        ExtractOpenPart(scale, full, pa.x, pa.y, pb.x, pb.y, part);
    }
    if (part.IsEmpty()) return 1;
    const CPoint p = OpenRatioWalk(PointListToVector(part), pa, dir, ratio);
    x = p.x;
    y = p.y;
    return 1;
}

int CTplCurveOpen::WalkDistance(int size, CTplPoint* from, int dir, int distance, int extend, int& x, int& y) {
    CPts v;
    int start = LocateFrom(size, from, v);
    if (start < 0) return 0;
    const double target = std::fabs(static_cast<double>(distance));
    int forward = (dir && distance >= 0) || (!dir && distance < 0) ? 1 : 0;
    if (start == 0) {
        // From the first point: forwards, or by the flag when the ends meet there.
        if (v.front() != v.back()) {
            forward = 1;
        } else {
            forward = dir ? 1 : 0;
            if (!forward) start = static_cast<int>(v.size()) - 1;
        }
    }
    const CWalkEnd end = Walk(v, 0, start, forward, target);
    CPoint p = end.point;
    const double along = SegmentLength(end.before, end.reached);
    if (extend && end.ranOut && along > DBL_MIN) {
        const double on = (target - end.accumulated) / along;
        p = {RoundClamp(end.reached.x + (static_cast<double>(end.reached.x) - end.before.x) * on),
             RoundClamp(end.reached.y + (static_cast<double>(end.reached.y) - end.before.y) * on)};
    }
    x = p.x;
    y = p.y;
    return 1;
}

int CTplCurveOpen::PointAtDistance(int size, CTplPoint* from, int dir, int distance, int& x, int& y) {
    return WalkDistance(size, from, dir, distance, 0, x, y);
}

int CTplCurveOpen::PointAtDistanceExt(int size, CTplPoint* from, int dir, int distance, int& x, int& y) {
    return WalkDistance(size, from, dir, distance, 1, x, y);
}

void CTplCurveOpen::CutPart(const CPointList& full, CPoint a, CPoint b, int dir, CPointList& part) const {
    CutOpenStretch(GetStyle()->GetScale(), full, a, b, dir, part);
}

// ---- Closed curves.

int CTplCurveClosed::PointAtRatio(int size, CTplPoint* from, int dir, double ratio, int& x, int& y) {
    CPts v;
    const int start = LocateFrom(size, from, v);
    if (start < 0) return 0;
    const double perimeter = OutlineLength(v, 1);
    const CPoint p = WalkAround(v, start, dir ? 1 : 0, FiniteOrZero(std::fabs(ratio) * perimeter));
    x = p.x;
    y = p.y;
    return 1;
}

int CTplCurveClosed::PointAtRatioBetween(int size, CTplPoint* a, CTplPoint* b, int dir, double ratio, int& x,
                                         int& y) {
    CPointList full;
    CPoint pa, pb;
    if (!BuildPolyline(size, full) || !PositionOf(a, size, pa) || !PositionOf(b, size, pb)) return 0;
    CPts v = PointListToVector(full);
    int ia = LocateInserted(v, 1, pa);
    if (ia < 0) return 0;
    const std::size_t before = v.size();
    const int ib = LocateInserted(v, 1, pb);
    if (ib < 0) return 0;
    if (v.size() != before && ib <= ia) ++ia;
    const int forward = dir ? 1 : 0;
    const double length = WayAround(v, ia, ib, forward);
    // Unlike the open curve's part, the outline goes on past B: a ratio above
    // 1 walks on round it.
    const double target = FiniteOrZero(std::fabs(ratio) * length);
    const CPoint p = WalkAround(v, ia, forward, target);
    x = p.x;
    y = p.y;
    return 1;
}

int CTplCurveClosed::PointAtDistance(int size, CTplPoint* from, int dir, int distance, int& x, int& y) {
    CPts v;
    const int start = LocateFrom(size, from, v);
    if (start < 0) return 0;
    const int forward = (dir && distance >= 0) || (!dir && distance < 0) ? 1 : 0;
    const CPoint p = WalkAround(v, start, forward, std::fabs(static_cast<double>(distance)));
    x = p.x;
    y = p.y;
    return 1;
}

void CTplCurveClosed::CutPart(const CPointList& full, CPoint a, CPoint b, int dir, CPointList& part) const {
    const int scale = GetStyle()->GetScale();
    part.RemoveAll();
    if (dir) {
        ExtractClosedPartForward(scale, full, a.x, a.y, b.x, b.y, part);
    } else {
        ExtractClosedPartBackward(scale, full, a.x, a.y, b.x, b.y, part);
    }
}

// ---- Lengths, shared.

int CTplCurveShaped::LengthBetween(int size, CTplPoint* a, CTplPoint* b, int dir) {
    CPoint pa, pb;
    PositionOf(a, size, pa);
    PositionOf(b, size, pb);
    CPointList full;
    BuildPolyline(size, full);
    CPointList part;
    CutPart(full, pa, pb, dir, part);
    return StretchLength(part, pa, pb);
}

void CTplCurveShaped::LengthsToPoint(int size, CTplPoint* a, int x, int y, int dir, int& total, int& part) {
    CPoint pa;
    PositionOf(a, size, pa);
    CPointList full;
    BuildPolyline(size, full);
    total = IsClosed() ? PolygonPerimeter(full) : PolylineLength(full);
    CPointList stretch;
    CutPart(full, pa, {x, y}, dir, stretch);
    part = StretchLength(stretch, pa, {x, y});
}

// ---- Along the shown polyline. Cut between its trim points, the shown part
// of a closed curve is an open run like any other.

CTplPoint* CTplCurve::NearerTrimPoint(int size, int x, int y) {
    if (IsClosed() && IsUntrimmed()) return m_pTrimStart;
    CPointList shown;
    GetPolyline(size, shown);
    CPts run = PointListToVector(shown);
    const int at = LocateInserted(run, 0, {x, y});
    if (at < 0) return m_pTrimStart;
    return StartWayLessEndWay(run, at) < 0.0 ? m_pTrimStart : m_pTrimEnd;
}

void CTplCurve::LengthsAlongShown(int size, CTplPoint* a, int x, int y, int dir, int& total, int& part) {
    // Uncut, the shown polyline is the full one.
    if (IsUntrimmed()) {
        LengthsToPoint(size, a, x, y, dir, total, part);
        return;
    }
    CPoint pa;
    PositionOf(a, size, pa);
    CPointList shown;
    GetPolyline(size, shown);
    total = PolylineLength(shown);
    CPointList stretch;
    if (GetStyle()) CutOpenStretch(GetStyle()->GetScale(), shown, pa, {x, y}, dir, stretch);
    part = StretchLength(stretch, pa, {x, y});
}
