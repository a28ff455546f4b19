// Distances, lengths, areas, boxes and the segment helpers. Lengths are summed
// in doubles from the integer coordinates and rounded once at the end.
#include "geometry/Distances.h"

#include "geometry/Placement.h"
#include "geometry/PointListOps.h"
#include "geometry/PointsLines.h"

#include <climits>
#include <cmath>
#include <vector>

// The coordinates are widened before subtracting, since the difference of two ints can overflow an
// int.
double SegLength(const CPoint& a, const CPoint& b) {
    const double dx = static_cast<double>(b.x) - a.x;
    const double dy = static_cast<double>(b.y) - a.y;
    return std::sqrt(dx * dx + dy * dy);
}

namespace {

// Takes the bounds in either order and counts both as inside.
bool Between(int v, int a, int b) { return a <= b ? (a <= v && v <= b) : (b <= v && v <= a); }

// max + 1 for the half-open right and bottom; the largest int has no successor.
LONG OnePast(LONG v) { return v == INT_MAX ? INT_MAX : v + 1; }

// The smallest and largest coordinates of the list's points as `map` gives
// them, found without a list of them; all zero for an empty list.
struct CClosedBox {
    LONG minX = 0, minY = 0, maxX = 0, maxY = 0;
};

// Each point is mapped before it is compared, so a turned list gets the box of its turned points
// and not the looser box of a turned box.
template <class Map>
CClosedBox ClosedBoxOf(const CPointList& list, Map map) {
    if (list.IsEmpty()) return {};
    const CPoint first = map(list.GetHead());
    // Starting from the first point instead of zero keeps the origin out of the box when all
    // points lie to one side of it.
    CClosedBox box{first.x, first.y, first.x, first.y};
    for (const CPoint& point : list) {
        const CPoint p = map(point);
        if (p.x < box.minX) box.minX = p.x;
        if (p.x > box.maxX) box.maxX = p.x;
        if (p.y < box.minY) box.minY = p.y;
        if (p.y > box.maxY) box.maxY = p.y;
    }
    return box;
}

template <class Map>
CRect ExtentOf(const CPointList& list, Map map) {
    // Handled here because the zero box of an empty list would otherwise become (0, 0, 1, 1) once
    // OnePast is applied.
    if (list.IsEmpty()) return CRect();
    const CClosedBox box = ClosedBoxOf(list, map);
    return CRect(box.minX, box.minY, OnePast(box.maxX), OnePast(box.maxY));
}

CRect ExtentOf(const CPointList& list) {
    return ExtentOf(list, [](const CPoint& p) { return p; });
}

}  // namespace

double ExactPolylineLength(const std::vector<CPoint>& points) {
    double sum = 0.0;
    for (std::size_t k = 1; k < points.size(); ++k) sum += SegLength(points[k - 1], points[k]);
    return sum;
}

double ExactPolylineLength(const CPointList& list) {
    double exact = 0.0;
    PolylineLengthEx(list, exact);
    return exact;
}

// Gives the unrounded sum through exact and the rounded one as the result, so the segments are not
// rounded one by one. A list of no or one point has length 0.
int PolylineLengthEx(const CPointList& list, double& exact) {
    double sum = 0.0;
    POSITION pos = list.GetHeadPosition();
    if (pos) {
        // GetNext returns the element and moves pos on, so after this call pos stands at the
        // second point, or is null when there is none.
        CPoint prev = list.GetNext(pos);
        while (pos) {
            const CPoint& cur = list.GetNext(pos);
            sum += SegLength(prev, cur);
            prev = cur;
        }
    }
    exact = sum;
    return RoundClamp(sum);
}

int PolylineLength(const CPointList& list) {
    double exact;
    return PolylineLengthEx(list, exact);
}

int PolygonPerimeterEx(const CPointList& list, double& exact) {
    double sum;
    PolylineLengthEx(list, sum);
    // Adds the closing edge. Two points are measured there and back, so (0,0) and (3,4) give 10; a
    // list that already repeats its first point gains nothing.
    if (list.GetCount() >= 2) sum += SegLength(list.GetTail(), list.GetHead());
    exact = sum;
    return RoundClamp(sum);
}

int PolygonPerimeter(const CPointList& list) {
    double exact;
    return PolygonPerimeterEx(list, exact);
}

int PointDistanceEx(int x1, int y1, int x2, int y2, double& exact) {
    exact = SegLength(CPoint(x1, y1), CPoint(x2, y2));
    return RoundClamp(exact);
}

int PointDistanceEx(const CPoint& p, const CPoint& q, double& exact) {
    return PointDistanceEx(p.x, p.y, q.x, q.y, exact);
}

int PointDistance(int x1, int y1, int x2, int y2) {
    double exact;
    return PointDistanceEx(x1, y1, x2, y2, exact);
}

int PointDistance(const CPoint& p, const CPoint& q) { return PointDistance(p.x, p.y, q.x, q.y); }

double PolygonArea(const CPointList& list) {
    if (list.GetCount() <= 2) return 0.0;
    // The vector version does the summing, so both forms give the same result; the copy is made
    // because it needs indexed access.
    return PolygonArea(PointListToVector(list));
}

// The absolute value makes the result independent of direction. For the square (0,0), (2,0),
// (2,2), (0,2) only the top edge contributes: 2 * (0 - 2) = -4, so the area is 4.
double PolygonArea(const std::vector<CPoint>& v) {
    if (v.size() <= 2) return 0.0;
    double sum = 0.0;
    // Trapezoids under each edge, the closing edge (last to first) included.
    for (std::size_t i = 0; i < v.size(); ++i) {
        const CPoint& cur = v[i];
        const CPoint& prev = v[i == 0 ? v.size() - 1 : i - 1];
        sum += (static_cast<double>(cur.y) + prev.y) / 2 * (static_cast<double>(cur.x) - prev.x);
    }
    return std::fabs(sum);
}

namespace {

// Twice the signed area: each vertex's x times the rise from its predecessor
// to its successor, the ends wrapping round, summed from the first vertex on
// (one order, so the list and the vector give the same bits). next() hands
// out the vertices after the first in turn.
template <class Next>
double TwiceSignedArea(std::size_t n, CPoint first, CPoint last, Next next) {
    CPoint prev = last;
    CPoint cur = first;
    double sum = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        // next() is called n - 1 times and the last successor is first, so a caller's position
        // never runs past its end. The square (0,0), (2,0), (2,2), (0,2) sums to 4 + 4 = 8,
        // positive because it runs anticlockwise with y upwards.
        const CPoint following = i + 1 < n ? next() : first;
        sum += static_cast<double>(cur.x) * (static_cast<double>(following.y) - prev.y);
        prev = cur;
        cur = following;
    }
    return sum;
}

}  // namespace

double PolygonSignedArea(const CPointList& list) {
    if (list.GetCount() < 3) return 0.0;
    POSITION pos = list.GetHeadPosition();
    const CPoint first = list.GetNext(pos);
    // pos already stands at the second vertex here, as TwiceSignedArea expects, and the lambda
    // moves it on by reference.
    return TwiceSignedArea(static_cast<std::size_t>(list.GetCount()), first, list.GetTail(),
                           [&list, &pos] { return list.GetNext(pos); }) /
           2;
}

double PolygonSignedArea(const std::vector<CPoint>& v) {
    const std::size_t n = v.size();
    if (n < 3) return 0.0;
    std::size_t at = 0;
    // The index is raised before it is used, so the first call hands out v[1].
    return TwiceSignedArea(n, v[0], v[n - 1], [&v, &at] { return v[++at]; }) / 2;
}

int IsPointInBox(int x, int y, int x1, int y1, int x2, int y2) {
    return Between(x, x1, x2) && Between(y, y1, y2) ? 1 : 0;
}

int IsBetweenPoints(int x, int y, int x1, int y1, int x2, int y2) { return IsPointInBox(x, y, x1, y1, x2, y2); }

CRect RectFromPoints(int x1, int y1, int x2, int y2) {
    // The corners may come in any order: (5,1) and (2,7) give left 2, top 1, right 6, bottom 8.
    return CRect(x1 < x2 ? x1 : x2, y1 < y2 ? y1 : y2, OnePast(x1 > x2 ? x1 : x2), OnePast(y1 > y2 ? y1 : y2));
}

CRect BoundingRectOfPoints(const CPointList& list) { return ExtentOf(list); }

CRect PointListExtent(const CPointList& list) { return ExtentOf(list); }

CPoint PointListBoxCentre(const CPointList& list) {
    // Works on the closed box, because the one added to right and bottom in an extent would shift
    // the centre by half a unit: x from 0 to 10 gives 5, not 5.5. An empty list gives (0,0).
    const CClosedBox box = ClosedBoxOf(list, [](const CPoint& p) { return p; });
    return CPoint(RoundClamp((static_cast<double>(box.minX) + box.maxX) / 2),
                  RoundClamp((static_cast<double>(box.minY) + box.maxY) / 2));
}

CRect PointListExtent(const CPointList& list, const CPlacement& placement) {
    return ExtentOf(list, [&placement](const CPoint& p) { return placement.Apply(p); });
}

// Uses only the axis along which the segment is longer, which keeps the divisor away from zero.
// This is not a perpendicular projection: on (0,0)-(10,2) the point (5,9) gives 0.5. The result is
// not limited to 0 to 1, so a point beyond b gives more than 1.
double SegmentParameter(const CPoint& p, const CPoint& a, const CPoint& b) {
    if (a == b) return 0.0;
    const double dx = static_cast<double>(b.x) - a.x;
    const double dy = static_cast<double>(b.y) - a.y;
    if (std::fabs(dx) < std::fabs(dy)) return (static_cast<double>(p.y) - a.y) / dy;
    return (static_cast<double>(p.x) - a.x) / dx;
}

void FootOnLinePts(const CPoint& a, const CPoint& b, const CPoint& q, CPoint& out) {
    // A point already on the line is its own foot and is returned without rounding. Without a
    // line, when a equals b, q comes back too, which also keeps len2 from being zero below.
    if (a == b || AreParallel(a, b, a, q)) {
        out = q;
        return;
    }
    const double dx = static_cast<double>(b.x) - a.x;
    const double dy = static_cast<double>(b.y) - a.y;
    const double len2 = dx * dx + dy * dy;
    // q is copied before out is written, so out may be the same object as q; otherwise the new x
    // would spoil the y computed next. For a (0,0), b (10,0) and q (3,4), len2 is 100 and the foot
    // is (300 / 100, 0) = (3,0).
    const double qx = q.x, qy = q.y, ax = a.x, ay = a.y;
    out.x = RoundClamp((dy * dx * (qy - ay) + dx * dx * qx + dy * dy * ax) / len2);
    out.y = RoundClamp((dy * dx * (qx - ax) + dy * dy * qy + dx * dx * ay) / len2);
}

int AreParallel(const CPoint& a, const CPoint& b, const CPoint& c, const CPoint& d) {
    // A segment without length has no direction and counts as parallel to everything, so callers
    // need not test for it before relying on a 0 result to mean two crossing directions.
    if (a == b || c == d) return 1;
    // Differences need 33 bits, their products 65: exact in 128-bit integers.
    const __int128 abx = static_cast<__int128>(b.x) - a.x, aby = static_cast<__int128>(b.y) - a.y;
    const __int128 cdx = static_cast<__int128>(d.x) - c.x, cdy = static_cast<__int128>(d.y) - c.y;
    // The cross product is compared with zero exactly, without a tolerance: directions (10,0) and
    // (10,1) give a nonzero product and are not parallel.
    const __int128 cross = aby * cdx - abx * cdy;
    return cross == 0 ? 1 : 0;
}
