// Parts of polylines at located points (from a point to an end, between two
// points), circles and arcs as polylines, and the replacement of an outline
// section by a joining line.
#include "geometry/PolylineParts.h"

#include "geometry/Distances.h"
#include "geometry/GeomConst.h"
#include "geometry/PointListOps.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"

#include <cmath>

namespace {

bool IsClosedList(const CPointList& l) { return l.GetCount() >= 2 && l.GetHead() == l.GetTail(); }

struct CLocated {
    CPoint snapped;
    POSITION segStart = nullptr, vertex = nullptr, segEnd = nullptr;
};

bool Locate(const CPointList& list, double tol, int x, int y, CLocated& at) {
    double dist;
    return LocateOnPolyline(list, tol, x, y, at.snapped, dist, at.segStart, at.vertex, at.segEnd) != 0;
}

// Locates (x, y) on the open list and makes the located point a vertex of it.
POSITION LocateAndInsert(CPointList& list, double tol, int x, int y) {
    CLocated at;
    if (!Locate(list, tol, x, y, at)) return nullptr;
    return at.vertex ? at.vertex : list.InsertAfter(at.segStart, at.snapped);
}

// Locates (x, y) on poly and lets build(at, part) take the part from the located
// place; the part, cleaned of repeats, goes to out. 0 and an empty out when the
// point is not on poly.
template <class Build>
int PartAtPoint(int scale, const CPointList& poly, int x, int y, CPointList& out, Build build) {
    out.RemoveAll();
    CLocated at;
    if (!Locate(poly, LocateTolerance(scale), x, y, at)) return 0;
    CPointList part;
    build(at, part);
    RemoveDuplicatePointsOpen(part);
    out.Swap(part);
    return 1;
}

}  // namespace

// ---------------------------------------------------------------- parts at a point

namespace {

void BuildStartToPoint(const CPointList& poly, const CLocated& at, CPointList& part) {
    if (IsClosedList(poly) && at.snapped == poly.GetTail()) {
        part = poly;
        return;
    }
    for (POSITION p = poly.GetHeadPosition(); p && p != at.segEnd; p = CPointList::NextPosition(p))
        part.AddTail(poly.GetAt(p));
    part.AddTail(at.snapped);
}

void BuildPointToEnd(const CPointList& poly, const CLocated& at, CPointList& part) {
    if (IsClosedList(poly) && at.snapped == poly.GetHead()) {
        AppendPointsReversed(part, poly);
        return;
    }
    part.AddTail(at.snapped);
    for (POSITION p = CPointList::NextPosition(at.segStart); p; p = CPointList::NextPosition(p))
        part.AddTail(poly.GetAt(p));
}

}  // namespace

int PolylineStartToPoint(int scale, const CPointList& poly, int x, int y, CPointList& out) {
    return PartAtPoint(scale, poly, x, y, out,
                       [&](const CLocated& at, CPointList& part) { BuildStartToPoint(poly, at, part); });
}

int PolylinePointToEnd(int scale, const CPointList& poly, int x, int y, CPointList& out) {
    return PartAtPoint(scale, poly, x, y, out,
                       [&](const CLocated& at, CPointList& part) { BuildPointToEnd(poly, at, part); });
}

int PolylineSplitAtPoint(int scale, const CPointList& poly, int x, int y, CPointList& before, CPointList& after) {
    CPointList second;
    const int located = PartAtPoint(scale, poly, x, y, before, [&](const CLocated& at, CPointList& part) {
        BuildStartToPoint(poly, at, part);
        BuildPointToEnd(poly, at, second);
        RemoveDuplicatePointsOpen(second);
    });
    after.Swap(second);
    return located;
}

namespace {

// From A in the direction of B, both located on a working copy (and made vertices
// of it): up to B when stopAtB, else on to the end that lies on B's side.
int OpenPartFromA(int scale, const CPointList& poly, int ax, int ay, int bx, int by, bool stopAtB, CPointList& out) {
    out.RemoveAll();
    CPointList work(poly);
    const double tol = LocateTolerance(scale);
    POSITION posA = LocateAndInsert(work, tol, ax, ay);
    if (!posA) return 0;
    POSITION posB = LocateAndInsert(work, tol, bx, by);
    if (!posB) return 0;
    bool aFirst = true;
    for (POSITION p = work.GetHeadPosition(); p; p = CPointList::NextPosition(p)) {
        if (p == posA) break;
        if (p == posB) { aFirst = false; break; }
    }
    const POSITION stop = stopAtB ? posB : nullptr;
    CPointList part;
    for (POSITION p = posA; p && p != stop; p = aFirst ? CPointList::NextPosition(p) : CPointList::PrevPosition(p))
        part.AddTail(work.GetAt(p));
    if (stopAtB) part.AddTail(work.GetAt(posB));
    RemoveDuplicatePointsOpen(part);
    out.Swap(part);
    return 1;
}

}  // namespace

int PolylineFromPointToward(int scale, int ax, int ay, int bx, int by, const CPointList& poly, CPointList& out) {
    return OpenPartFromA(scale, poly, ax, ay, bx, by, false, out);
}

int ExtractOpenPart(int scale, const CPointList& poly, int ax, int ay, int bx, int by, CPointList& out) {
    return OpenPartFromA(scale, poly, ax, ay, bx, by, true, out);
}

int IsPointOnOpenPart(int scale, int x, int y, int ax, int ay, int bx, int by, const CPointList& poly,
                      CPointList& work) {
    if (!ExtractOpenPart(scale, poly, ax, ay, bx, by, work)) return 0;
    CLocated at;
    return Locate(work, LocateTolerance(scale), x, y, at) ? 1 : 0;
}

int PolylineLengthBetween(int scale, int ax, int ay, int bx, int by, const CPointList& poly) {
    CPointList part;
    if (!ExtractOpenPart(scale, poly, ax, ay, bx, by, part)) return 0;
    return PolylineLength(part);
}

// ---------------------------------------------------------------- circles and arcs

namespace {

// The finest step: 3 degrees.
constexpr double kMinStep = 0.05235987755983333;
// Chords of an angle below 1.5 degrees would be finer than the finest step.
constexpr double kHalfMinStep = 0.026179938779916666;

// The angle whose chord stays within tol of a circle of radius r, never finer
// than 3 degrees. A zero or non-finite radius or tolerance takes the finest step.
double ArcStep(double r, double tol) {
    if (!(r > 0.0) || !std::isfinite(r) || !std::isfinite(tol)) return kMinStep;
    if (std::fabs((r - tol) / r) > std::cos(kHalfMinStep)) return kMinStep;
    const double step = 2.0 * std::acos(std::fabs(r - tol) / r);
    return step < kMinStep ? kMinStep : step;
}

int PieceCount(double sweep, double step) { return RoundClamp(std::fabs(sweep) / step) + 1; }

void ThreePoints(CPoint p1, CPoint p2, CPoint p3, CPointList& out) {
    CPointList pts;
    pts.AddTail(p1);
    pts.AddTail(p2);
    pts.AddTail(p3);
    out.Swap(pts);
}

// The centre and signed radius of the circle through the three points; without
// such a circle the three points themselves are the output.
bool CircleOrThreePoints(CPoint p1, CPoint p2, CPoint p3, CPoint& centre, int& radius, CPointList& out) {
    if (CircleFrom3Points(p1, p2, p3, centre, radius)) return true;
    ThreePoints(p1, p2, p3, out);
    return false;
}

// A point of the circle, rounded as a whole.
CPoint OnCircle(int cx, int cy, double r, double theta) {
    return CPoint(RoundClamp(cx + r * std::cos(theta)), RoundClamp(cy + r * std::sin(theta)));
}

// The centre plus the rounded offset.
CPoint OffCentre(int cx, int cy, double r, double theta) {
    return CPoint(RoundClamp(static_cast<double>(cx) + RoundClamp(r * std::cos(theta))),
                  RoundClamp(static_cast<double>(cy) + RoundClamp(r * std::sin(theta))));
}

}  // namespace

int CirclePolylineThrough3Points(int x1, int y1, int x2, int y2, int x3, int y3, CPointList& out, double tol) {
    const CPoint p1(x1, y1), p2(x2, y2), p3(x3, y3);
    CPoint c;
    int radius;
    if (!CircleOrThreePoints(p1, p2, p3, c, radius, out)) return 0;
    const int cx = c.x, cy = c.y;
    double a1 = LineAngle(c, p1), a2 = LineAngle(c, p2), a3 = LineAngle(c, p3);
    if (radius < 0) {
        while (a1 > a2) a1 -= kTwoPi;
        while (a3 < a2) a3 += kTwoPi;
    } else {
        while (a1 < a2) a1 += kTwoPi;
        while (a3 > a2) a3 -= kTwoPi;
    }
    const double r = std::abs(static_cast<double>(radius));
    const double step = ArcStep(r, tol);
    CPointList pts;
    // Each arc emits its start point and its inner points, in an even number of pieces.
    auto arc = [&](CPoint start, double from, double delta, double sign) {
        int n = PieceCount(delta, step);
        if (n % 2 == 1) ++n;
        pts.AddTail(start);
        for (int k = 1; k < n; ++k) pts.AddTail(OnCircle(cx, cy, r, from + sign * k * delta / n));
    };
    arc(p1, a1, a1 - a2, -1.0);
    arc(p2, a2, a2 - a3, -1.0);
    if (radius < 0) arc(p3, a3, kTwoPi - (a3 - a1), +1.0);
    else arc(p3, a3, (a3 - a1) + kTwoPi, -1.0);
    RemoveDuplicatePoints(pts);
    if (pts.IsEmpty()) {
        ThreePoints(p1, p2, p3, out);
        return 1;
    }
    out.Swap(pts);
    return 1;
}

int CirclePolyline(int cx, int cy, int px, int py, CPointList& out, double tol) {
    const CPoint c(cx, cy), p(px, py);
    double r;
    PointDistanceEx(c, p, r);
    const int n = PieceCount(kTwoPi, ArcStep(r, tol));
    const double d = kTwoPi / n, a0 = LineAngle(c, p);
    CPointList pts;
    pts.AddTail(p);
    for (int k = 1; k < n; ++k) {
        double theta = a0 + k * d;
        if (theta > kTwoPi) theta -= kTwoPi;
        pts.AddTail(OnCircle(cx, cy, r, theta));
    }
    RemoveDuplicatePoints(pts);
    if (pts.IsEmpty()) pts.AddTail(p);
    out.Swap(pts);
    return 1;
}

int ArcPolylineThrough3Points(int x1, int y1, int x2, int y2, int x3, int y3, CPointList& out, double tol) {
    const CPoint p1(x1, y1), p2(x2, y2), p3(x3, y3);
    CPoint c;
    int radius;
    if (!CircleOrThreePoints(p1, p2, p3, c, radius, out)) return 0;
    const int cx = c.x, cy = c.y;
    const CPoint s = radius >= 0 ? p1 : p3, m = p2, e = radius >= 0 ? p3 : p1;
    double aS = LineAngle(c, s), aM = LineAngle(c, m), aE = LineAngle(c, e);
    while (aS < aM) aS += kTwoPi;
    while (aE > aM) aE -= kTwoPi;
    if (std::fabs(aE - aS) <= kSmallestNormal) {
        ThreePoints(p1, p2, p3, out);
        return 1;
    }
    const double r = std::abs(static_cast<double>(radius));
    const double step = ArcStep(r, tol);
    CPointList pts;
    auto arc = [&](CPoint start, double from, double delta) {
        const int n = PieceCount(delta, step);
        pts.AddTail(start);
        for (int k = 1; k < n; ++k) pts.AddTail(OffCentre(cx, cy, r, from - k * delta / n));
    };
    arc(s, aS, aS - aM);
    arc(m, aM, aM - aE);
    pts.AddTail(e);
    RemoveDuplicatePointsOpen(pts);
    if (radius < 0) ReversePointList(pts, pts);
    out.Swap(pts);
    return 1;
}

int ArcPolylineByAngle(int cx, int cy, int sx, int sy, double angle, CPointList& out, double tol) {
    const CPoint c(cx, cy), s(sx, sy);
    double r;
    PointDistanceEx(c, s, r);
    const double a0 = LineAngle(c, s);
    // Sweeps of more than a turn come back to within one turn (a full turn stays);
    // a sweep that is not a number sweeps nothing.
    double a = std::isfinite(angle) ? angle : 0.0;
    if (std::fabs(a) > 1000.0 * kTwoPi) a = std::fmod(a, kTwoPi);
    if (a >= 0) {
        while (a > kTwoPi) a -= kTwoPi;
    } else {
        while (a < -kTwoPi) a += kTwoPi;
    }
    const int n = PieceCount(a, ArcStep(r, tol));
    const double d = a / n;
    CPointList pts;
    pts.AddTail(s);
    for (int k = 1; k <= n; ++k) pts.AddTail(OffCentre(cx, cy, r, a0 - k * d));
    RemoveDuplicatePointsOpen(pts);
    out.Swap(pts);
    return 1;
}

// ReplacePolygonSection stands with the extraction of closed parts in PolylineIntersect.cpp,
// whose working copy it shares.
