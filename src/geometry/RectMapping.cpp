// Rectangle tests, mapping, nearest points, normals, straightness and distances.
#include "geometry/RectMapping.h"

#include "geometry/Distances.h"
#include "geometry/GeomConst.h"
#include "geometry/PointListOps.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineLocate.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <vector>

namespace {

// A quarter turn as the tangent forms add it to the normal's direction.
constexpr double kHalfPi = 1.570796326795;


}  // namespace

// ---------------------------------------------------------------- rectangles

int ClipSegmentToRectXY(CRect rect, int& x1, int& y1, int& x2, int& y2) {
    // A segment of zero length is a plain point test. PtInRect leaves out the right and bottom
    // sides, while the axis-parallel branches below count all four sides as inside.
    if (x1 == x2 && y1 == y2) return rect.PtInRect(CPoint(x1, y1)) ? 1 : 0;
    // Vertical and horizontal segments get their own branches because their bounding box has no
    // width or no height, which IntersectRect takes as empty. This also leaves dx and dy nonzero
    // for the divisions further down.
    if (x1 == x2) {
        if (x1 < rect.left || x1 > rect.right) return 0;
        const int lo = std::max(std::min(y1, y2), static_cast<int>(rect.top));
        const int hi = std::min(std::max(y1, y2), static_cast<int>(rect.bottom));
        if (lo > hi) return 0;
        // The clipped range goes back in the direction the segment came in, so P1 stays the end
        // nearer the original P1.
        if (y1 < y2) { y1 = lo; y2 = hi; } else { y1 = hi; y2 = lo; }
        return 1;
    }
    if (y1 == y2) {
        if (y1 < rect.top || y1 > rect.bottom) return 0;
        const int lo = std::max(std::min(x1, x2), static_cast<int>(rect.left));
        const int hi = std::min(std::max(x1, x2), static_cast<int>(rect.right));
        if (lo > hi) return 0;
        if (x1 < x2) { x1 = lo; x2 = hi; } else { x1 = hi; x2 = lo; }
        return 1;
    }
    CRect meet;
    if (!meet.IntersectRect(RectFromPoints(x1, y1, x2, y2), rect)) return 0;
    const double dx = static_cast<double>(x2) - x1, dy = static_cast<double>(y2) - y1;
    CPoint a, b;
    bool aFirst;
    // A steep line is cut with the top and bottom lines, a flat one with the left and right lines,
    // so the quotient stays within ±1. For the rectangle (0, 0, 100, 100) and the segment (10,
    // -50) to (60, 200), dx / dy is 0.2, which gives a = (20, 0) and b = (40, 100). The cuts
    // belong to the endless line, so a segment that ends inside the rectangle comes back extended
    // to those lines.
    if (std::fabs(dy) >= std::fabs(dx)) {
        a = CPoint(RoundClamp(x1 + dx / dy * (static_cast<double>(rect.top) - y1)), rect.top);
        b = CPoint(RoundClamp(x1 + dx / dy * (static_cast<double>(rect.bottom) - y1)), rect.bottom);
        aFirst = y1 <= y2;
    } else {
        a = CPoint(rect.left, RoundClamp(y1 + dy / dx * (static_cast<double>(rect.left) - x1)));
        b = CPoint(rect.right, RoundClamp(y1 + dy / dx * (static_cast<double>(rect.right) - x1)));
        aFirst = x1 <= x2;
    }
    // The first box test also passes segments that only go by a corner. From (-60, 50) to (40,
    // 200) the cuts with the same rectangle have x = -93 and x = -27, so their box misses it and
    // the result is 0 with the ends untouched.
    if (!meet.IntersectRect(RectFromPoints(a.x, a.y, b.x, b.y), rect)) return 0;
    const CPoint first = aFirst ? a : b, second = aFirst ? b : a;
    x1 = first.x;
    y1 = first.y;
    x2 = second.x;
    y2 = second.y;
    return 1;
}

int ClipSegmentToRect(CRect rect, CPoint& p1, CPoint& p2) {
    int x1 = p1.x, y1 = p1.y, x2 = p2.x, y2 = p2.y;
    if (!ClipSegmentToRectXY(rect, x1, y1, x2, y2)) return 0;
    p1 = CPoint(x1, y1);
    p2 = CPoint(x2, y2);
    return 1;
}

int PolylineIntersectsRect(CRect rect, const CPointList& poly) {
    if (poly.IsEmpty()) return 0;
    CRect meet;
    if (!meet.IntersectRect(BoundingRectOfPoints(poly), rect)) return 0;
    // Testing vertices is cheaper than clipping, and it is the only test that can find a list of
    // one point, which has no segment for the loop below.
    for (const CPoint& p : poly)
        if (rect.PtInRect(p)) return 1;
    POSITION pos = poly.GetHeadPosition();
    CPoint s = poly.GetNext(pos);
    while (pos) {
        CPoint e = poly.GetNext(pos);
        // Clipping overwrites its ends, so it gets copies; e must stay the true vertex to start
        // the next segment.
        CPoint a = s, b = e;
        if (ClipSegmentToRect(rect, a, b)) return 1;
        s = e;
    }
    return 0;
}

int PolylineIntersectsRectPts(const CPointList& poly, int x1, int y1, int x2, int y2) {
    return PolylineIntersectsRect(RectFromPoints(x1, y1, x2, y2), poly);
}

void SortRectsByRightBottom(const CRectList& in, int tol, CRectList& out) {
    std::vector<CRect> work;
    for (const CRect& r : in) work.push_back(r);
    CRectList sorted;
    // Selection by repeated passes, quadratic in the number of rectangles. Equality within tol is
    // not transitive (with tol 10, 0 equals 8 and 8 equals 16, but 0 does not equal 16), so this
    // comparison must not be handed to std::sort.
    while (!work.empty()) {
        std::size_t best = 0;
        for (std::size_t i = 1; i < work.size(); ++i) {
            const std::int64_t dr = static_cast<std::int64_t>(work[best].right) - work[i].right;
            const std::int64_t db = static_cast<std::int64_t>(work[best].bottom) - work[i].bottom;
            // Replaces the candidate only when the other rectangle is clearly smaller. With tol
            // 10, right edges 100 and 95 count as equal, and bottoms 80 and 20 then make the
            // second one best.
            if (dr > tol || (std::llabs(dr) < tol && db > tol)) best = i;
        }
        sorted.AddTail(work[best]);
        work.erase(work.begin() + static_cast<std::ptrdiff_t>(best));
    }
    out.Swap(sorted);
}

void ExtendBounds(int x, int y, int& minX, int& minY, int& maxX, int& maxY) {
    // The four tests are independent, with no else, so that a first point fed into inverted start
    // bounds can set both the minimum and the maximum.
    if (x < minX) minX = x;
    if (y < minY) minY = y;
    if (x > maxX) maxX = x;
    if (y > maxY) maxY = y;
}

// ---------------------------------------------------------------- mapping

namespace {

void MapPolyline(CPoint o, CPoint r, CPoint t, const CPointList& in, CPointList& out, bool uniform) {
    CPointList result(in);
    // With R equal to T there is nothing to move, O equal to R would divide by zero, and O equal
    // to T would shrink the scaled direction to nothing; in these cases the points are copied
    // unchanged.
    if (!(r == t || o == r || o == t)) {
        const double a1 = LineAngle(o, r), a2 = LineAngle(o, t);
        const double k = ExactDistance(o, t) / ExactDistance(o, r);
        const double c1 = std::cos(-a1), s1 = std::sin(-a1), c2 = std::cos(a2), s2 = std::sin(a2);
        for (CPoint& p : result) {
            const double dx = static_cast<double>(p.x) - o.x, dy = static_cast<double>(p.y) - o.y;
            // Turns the offset so that u runs along O→R and v across it, scales there, then turns
            // it to O→T. With O (0, 0), R (10, 0) and T (0, 20), k is 2; the point (10, 5) has u =
            // 10 and v = 5 and lands on (-10, 20) when uniform, on (-5, 20) when only u is scaled.
            double u = dx * c1 - dy * s1, v = dx * s1 + dy * c1;
            u *= k;
            if (uniform) v *= k;
            p = CPoint(RoundClamp(u * c2 - v * s2 + o.x), RoundClamp(u * s2 + v * c2 + o.y));
        }
    }
    out.Swap(result);
}

}  // namespace

void MapPolylineSimilar(CPoint o, CPoint r, CPoint t, const CPointList& in, CPointList& out) {
    MapPolyline(o, r, t, in, out, true);
}

void MapPolylineStretch(CPoint o, CPoint r, CPoint t, const CPointList& in, CPointList& out) {
    MapPolyline(o, r, t, in, out, false);
}

// ---------------------------------------------------------------- nearest points

CPoint NearestPointInList(int x, int y, const CPointList& list, int& dist) {
    CPoint best(0, 0);
    dist = kNoIntDistance;
    for (const CPoint& p : list) {
        const int d = PointDistance(x, y, p.x, p.y);
        if (d < dist) {
            dist = d;
            best = p;
        }
    }
    return best;
}

// Compares each point of a with each of b. When either list is empty the result is kNoIntDistance
// and aOut and bOut are not written.
int NearestPointPair(const CPointList& a, const CPointList& b, CPoint& aOut, CPoint& bOut) {
    int best = kNoIntDistance;
    for (const CPoint& p : a) {
        int d;
        CPoint q = NearestPointInList(p.x, p.y, b, d);
        if (d < best) {
            best = d;
            aOut = p;
            bOut = q;
        }
    }
    return best;
}

namespace {

// Locates (x, y) on the polyline within tol; a point inside a segment is inserted
// after the segment's start. Returns its position, null when not located.
POSITION LocateAndInsertOpen(CPointList& poly, double tol, int x, int y, const CPoint& insert, bool useSnapped) {
    CPoint snapped;
    double dist;
    POSITION segStart = nullptr, vertex = nullptr, segEnd = nullptr;
    if (!LocateOnPolyline(poly, tol, x, y, snapped, dist, segStart, vertex, segEnd)) return nullptr;
    // A point that falls on a vertex reuses it, so no duplicate vertex is inserted.
    if (vertex) return vertex;
    return poly.InsertAfter(segStart, useSnapped ? snapped : insert);
}

}  // namespace

int IsPointBeforeOnPolyline(int scale, CPointList& poly, int ax, int ay, int bx, int by) {
    const double tol = LocateTolerance(scale);
    POSITION posA = LocateAndInsertOpen(poly, tol, ax, ay, CPoint(), true);
    // B is located on the list that already holds A, which orders two points within one segment.
    // On a segment from 0 to 100 with A at 30 and B at 60, B falls between 30 and 100 and is
    // inserted after A.
    POSITION posB = LocateAndInsertOpen(poly, tol, bx, by, CPoint(), true);
    if (!posA || !posB) return 0;
    for (POSITION p = poly.GetHeadPosition(); p; p = CPointList::NextPosition(p)) {
        // A is tested first, so A and B on the same vertex give 1. A result of 0 can mean that B
        // comes first or that one of them was not located.
        if (p == posA) return 1;
        if (p == posB) return 0;
    }
    return 0;
}

// ---------------------------------------------------------------- normals and tangents

namespace {

// The line through (x, y) in the direction θ.
void LineInDirection(double theta, int x, int y, double& a, double& b, double& c) {
    // (a, b) has length 1, so a·x + b·y + c is the signed distance from the line. For θ = 0
    // through (5, 7) this gives 0, -1 and 7, the line y = 7.
    a = std::sin(theta);
    b = -std::cos(theta);
    c = -a * x - b * y;
}

int LineOnPolyline(int scale, const CPointList& poly, int x, int y, double dist, double& a, double& b, double& c,
                   bool tangent) {
    if (poly.GetCount() < 2) return 0;
    CPointList work(poly);
    const CPoint p(x, y);
    // The raw point is inserted, not the snapped one, so that the walks below start from a vertex
    // equal to p.
    if (!LocateAndInsertOpen(work, LocateTolerance(scale), x, y, p, false)) return 0;
    CPoint f = p, k = p;
    PointAtDistanceOnOpen(scale, work, x, y, dist, f);
    PointAtDistanceOnOpen(scale, work, x, y, -dist, k);
    // Where one side yields no point other than p, as can happen at an end of the polyline, its
    // direction is taken as the straight continuation of the other side.
    const double a1 = f == p ? LineAngle(k, p) : LineAngle(p, f);
    const double a2 = k == p ? LineAngle(f, p) : LineAngle(p, k);
    // The two directions point away from p, so their mean is the normal. On a straight run along x
    // they are 0 and π, the mean is π/2, and the quarter turn for the tangent leads back to the
    // run. A full turn more in either angle shifts the mean by π, which is still the same line.
    double theta = (a1 + a2) / 2.0;
    if (tangent) theta += kHalfPi;
    LineInDirection(theta, x, y, a, b, c);
    return 1;
}

int LineOnOutline(int scale, const CPointList& outline, int x, int y, double dist, double& a, double& b,
                  double& c, bool tangent) {
    CPoint snapped;
    double d;
    POSITION segStart = nullptr, vertex = nullptr, segEnd = nullptr;
    // Only checks that the point lies on the outline; the located position is not used, and the
    // outline is neither copied nor changed.
    if (!LocateOnClosedPolyline(outline, LocateTolerance(scale), x, y, snapped, d, segStart, vertex, segEnd)) return 0;
    const CPoint p(x, y);
    CPoint f = p, k = p;
    PointAtDistanceOnClosed(outline, x, y, dist, f);
    PointAtDistanceOnClosed(outline, x, y, -dist, k);
    double theta = (LineAngle(p, f) + LineAngle(p, k)) / 2.0;
    if (tangent) theta += kHalfPi;
    LineInDirection(theta, x, y, a, b, c);
    return 1;
}

}  // namespace

int NormalLineOnPolyline(int scale, const CPointList& poly, int x, int y, double dist, double& a, double& b,
                         double& c) {
    return LineOnPolyline(scale, poly, x, y, dist, a, b, c, false);
}

int TangentLineOnPolyline(int scale, const CPointList& poly, int x, int y, double dist, double& a, double& b,
                          double& c) {
    return LineOnPolyline(scale, poly, x, y, dist, a, b, c, true);
}

int NormalLineOnOutline(int scale, const CPointList& outline, int x, int y, double dist, double& a, double& b,
                        double& c) {
    return LineOnOutline(scale, outline, x, y, dist, a, b, c, false);
}

int TangentLineOnOutline(int scale, const CPointList& outline, int x, int y, double dist, double& a, double& b,
                         double& c) {
    return LineOnOutline(scale, outline, x, y, dist, a, b, c, true);
}

// ---------------------------------------------------------------- straightness and snapping

int IsNearlyStraight(const CPointList& poly, double tol) {
    if (poly.GetCount() < 2) return 0;
    const CPoint first = poly.GetHead();
    const double angle = LineAngle(first, poly.GetTail());
    const double s = std::sin(-angle), c = std::cos(-angle);
    double lo = first.y, hi = first.y;
    for (CPoint p : poly) {
        // Turning about the first point lays the chord from first to last point horizontal, so the
        // change in y is the distance from the chord. p is a copy, so the list stays as it is.
        RotatePointInPlace(p, first, s, c);
        if (p.y < lo) lo = p.y;
        if (p.y > hi) hi = p.y;
        // Each side has its own limit: with tol 2, points 2 above and 2 below the chord still
        // pass, one 3 above fails.
        if (hi - first.y > tol || first.y - lo > tol) return 0;
    }
    return 1;
}

int SnapToAxisLine(int x1, int y1, int x2, int y2, double angle, CPoint& out) {
    const double a = LineAngle(CPoint(x1, y1), CPoint(x2, y2));
    const double b = angle / 180.0 * kPi;
    // The axis point only fixes the axis' direction; near the end of the int range
    // it is taken on the other side.
    const int hx = x1 <= INT_MAX - 1000 ? x1 + 1000 : x1 - 1000;
    const int hy = y1 <= INT_MAX - 1000 ? y1 + 1000 : y1 - 1000;
    CPoint h;
    // The horizontal window wraps around angle 0 and so needs three tests. With angle 5, b is
    // about 0.087; P1 (0, 0) and P2 (100, 5) give a of about 0.05, so P2 snaps to (100, 0). From
    // 45 degrees on the windows overlap and the horizontal wins.
    if (a <= b || a >= kTwoPi - b || (a >= kPi - b && a <= kPi + b))
        h = CPoint(hx, y1);
    else if ((a >= kPi / 2 - b && a <= kPi / 2 + b) || (a >= 3 * kPi / 2 - b && a <= 3 * kPi / 2 + b))
        h = CPoint(x1, hy);
    else
        return 0;
    FootOnLine2P(CPoint(x2, y2), CPoint(x1, y1), h, out);
    return 1;
}

// ---------------------------------------------------------------- distances

double PointToSegmentDistanceRounded(const CPoint& p, const CPoint& s, const CPoint& e) {
    if (s == e) return ExactDistance(p, s);
    CPoint f;
    FootOnLinePts(s, e, p, f);
    const double t = SegmentParameter(f, s, e);
    // A foot beyond an end is replaced by the nearer end. For the segment (0, 0) to (100, 0) and p
    // (130, 40), t is 1.3 and the result is 50, the distance to (100, 0).
    if ((t > 0.0 && t < 1.0) || f == s || f == e) return ExactDistance(p, f);
    return std::min(ExactDistance(p, s), ExactDistance(p, e));
}

double PointToPolylineDistance(const CPoint& p, const CPointList& poly) {
    // A single point has no segment and gives kNoDistance here, whereas
    // PointToPolylineArrayDistance measures to it.
    if (poly.GetCount() < 2) return kNoDistance;
    double best = kNoDistance;
    POSITION pos = poly.GetHeadPosition();
    CPoint s = poly.GetNext(pos);
    while (pos) {
        const CPoint e = poly.GetNext(pos);
        const double d = PointToSegmentDistanceRounded(p, s, e);
        if (d < best) best = d;
        s = e;
    }
    return best;
}

double PointToPolylineArrayDistance(const CPoint& p, const CPoint* points, int count) {
    if (points == nullptr || count <= 0) return kNoDistance;
    if (count == 1) return ExactDistance(p, points[0]);
    double best = kNoDistance;
    for (int i = 0; i + 1 < count; ++i) {
        const CPoint s = points[i], e = points[i + 1];
        double d;
        if (s == e) {
            d = ExactDistance(p, s);
        } else {
            CPoint f;
            FootOnLinePts(s, e, p, f);
            const double t = SegmentParameter(f, s, e);
            // Here t of exactly 0 or 1 still measures to the rounded foot, unlike in
            // PointToSegmentDistanceRounded, which then also asks that the foot equal an end.
            d = (t < 0.0 || t > 1.0) ? std::min(ExactDistance(p, s), ExactDistance(p, e)) : ExactDistance(p, f);
        }
        if (d < best) best = d;
    }
    return best;
}

double MaxDeviationFrom(const CPointList& a, const CPointList& b) {
    if (a.IsEmpty() || b.IsEmpty()) return kNoDistance;
    std::vector<CPoint> vb;
    vb.reserve(static_cast<std::size_t>(b.GetCount()));
    for (const CPoint& p : b) vb.push_back(p);
    // Distances are never negative, so the first point always replaces this start value.
    double worst = -1.0;
    // Only the vertices of a are measured, against the segments of b, so the result depends on the
    // order of the arguments. With a = (0, 0), (100, 0) and b = (0, 0), (50, 30), (100, 0) it is 0
    // from a to b but 30 from b to a.
    for (const CPoint& p : a) {
        const double d = PointToPolylineArrayDistance(p, vb.data(), static_cast<int>(vb.size()));
        if (d > worst) worst = d;
    }
    return worst;
}

double MaxDeviationBetween(const CPointList& a, const CPointList& b) {
    if (a.IsEmpty() || b.IsEmpty()) return kNoDistance;
    double ab = MaxDeviationFrom(a, b);
    if (ab < -1.0) ab = -1.0;
    const double ba = MaxDeviationFrom(b, a);
    // The larger of the two directions makes the result symmetric, 30 in the example above.
    return ab > ba ? ab : ba;
}
