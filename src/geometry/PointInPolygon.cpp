// Point in polygon, crossings nearest to a point, side tests and arc boxes.
#include "geometry/PointInPolygon.h"

#include "geometry/Distances.h"
#include "geometry/GeomConst.h"
#include "geometry/PointListOps.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// Drops each middle point that lies on the line from the last kept point to
// the point after it; the first and last points always stay.
void DropCollinear(std::vector<CPoint>& points) {
    if (points.size() < 3) return;
    std::size_t kept = 1;
    CPoint anchor = points[0];
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
        const CPoint c = points[i];
        if (AreParallel(anchor, c, anchor, points[i + 1])) continue;
        points[kept++] = c;
        anchor = c;
    }
    points[kept++] = points.back();
    points.resize(kept);
}

}  // namespace

// ---------------------------------------------------------------- point in polygon

void RemoveCollinearPoints(CPointList& polygon) {
    if (polygon.GetCount() < 3) return;
    std::vector<CPoint> points = PointListToVector(polygon);
    DropCollinear(points);
    polygon.RemoveAll();
    for (const CPoint& q : points) polygon.AddTail(q);
}

std::vector<CPoint> PolygonTestRing(const CPointList& polygon) {
    // Repeats and collinear points dropped as RemoveDuplicatePointsOpen and
    // RemoveCollinearPoints drop them, on one vector instead of a copied list.
    std::vector<CPoint> pts;
    pts.reserve(static_cast<std::size_t>(polygon.GetCount()) + 1);
    for (const CPoint& q : polygon)
        if (pts.empty() || !(q == pts.back())) pts.push_back(q);
    if (pts.size() == 2 && pts.back() == pts.front()) pts.pop_back();
    DropCollinear(pts);
    if (pts.size() < 3) return {};
    if (!(pts.back() == pts.front())) pts.push_back(pts.front());
    return pts;
}

int PointInPolygon(CPoint p, const CPointList& polygon) {
    const std::vector<CPoint> ring = PolygonTestRing(polygon);
    return PointInPolygonArray(p, ring.data(), static_cast<int>(ring.size()));
}

void XAtYOnSegment(CPoint a, CPoint b, double y, double& x) {
    if (a.x != b.x && a.y != b.y)
        x = a.x + (y - a.y) * (static_cast<double>(b.x) - a.x) / (static_cast<double>(b.y) - a.y);
    else
        x = a.x;
}

int PointInPolygonArray(CPoint p, const CPoint* points, int count) {
    if (points == nullptr || count <= 2) return -1;
    // Outline band: within 3 units of an edge whose foot falls strictly inside it.
    for (int i = 0; i + 1 < count; ++i) {
        CPoint a = points[i], b = points[i + 1];
        if (p == a || p == b) return 0;
        // A foot within 3 units that falls inside the edge (after its
        // rounding) lies within 4 units of the edge's box: edges whose box
        // is further away are passed without the foot's arithmetic.
        if (static_cast<double>(p.x) < std::min(a.x, b.x) - 4.0 || static_cast<double>(p.x) > std::max(a.x, b.x) + 4.0 ||
            static_cast<double>(p.y) < std::min(a.y, b.y) - 4.0 || static_cast<double>(p.y) > std::max(a.y, b.y) + 4.0)
            continue;
        CPoint foot;
        FootOnLinePts(a, b, p, foot);
        if (ExactDistance(p, foot) < 3.0) {
            double t = SegmentParameter(p, a, b);
            if (t > 0.0 && t < 1.0) return 0;
        }
    }
    // The ray runs half a unit above the point, so no vertex lies on it.
    const double yRay = p.y + 0.5;
    int crossings = 0;
    for (int i = 0; i + 1 < count; ++i) {
        CPoint a = points[i], b = points[i + 1];
        if (a.y == b.y) continue;
        if ((a.y < yRay) == (b.y < yRay)) continue;
        double x;
        XAtYOnSegment(a, b, yRay, x);
        if (p.x < x) ++crossings;
    }
    return crossings % 2 == 1 ? 1 : -1;
}

int IsPointInPolygonOrOn(int x, int y, const CPointList& polygon) {
    return PointInPolygon(CPoint(x, y), polygon) >= 0 ? 1 : 0;
}

CPolygonTester::CPolygonTester(const CPointList& polygon)
    : m_ring(PolygonTestRing(polygon)), m_tree(m_ring.data(), static_cast<int>(m_ring.size()), 0) {}

int CPolygonTester::Test(CPoint p, int* visited) const {
    if (visited) *visited = 0;
    const int count = static_cast<int>(m_ring.size());
    if (count <= 2) return -1;
    std::vector<int> hits;
    int looked = 0;
    // The band: edges whose box lies within 4 units of the point, as
    // PointInPolygonArray passes the others by.
    CSegBox near;
    near.minX = static_cast<std::int64_t>(p.x) - 4;
    near.maxX = static_cast<std::int64_t>(p.x) + 4;
    near.minY = static_cast<std::int64_t>(p.y) - 4;
    near.maxY = static_cast<std::int64_t>(p.y) + 4;
    m_tree.QueryAscending(near, 0, m_tree.SegmentCount() - 1, hits);
    looked += static_cast<int>(hits.size());
    for (int i : hits) {
        const CPoint a = m_ring[static_cast<std::size_t>(i)], b = m_ring[static_cast<std::size_t>(i) + 1];
        if (p == a || p == b) {
            if (visited) *visited = looked;
            return 0;
        }
        CPoint foot;
        FootOnLinePts(a, b, p, foot);
        if (ExactDistance(p, foot) < 3.0) {
            const double t = SegmentParameter(p, a, b);
            if (t > 0.0 && t < 1.0) {
                if (visited) *visited = looked;
                return 0;
            }
        }
    }
    // The ray half a unit above the point crosses only edges that span that
    // height and reach to the right of the point (one unit of slack for the
    // crossing's rounding).
    hits.clear();
    CSegBox ray;
    ray.minX = static_cast<std::int64_t>(p.x) - 1;
    ray.maxX = INT64_MAX / 2;
    ray.minY = p.y;
    ray.maxY = static_cast<std::int64_t>(p.y) + 1;
    m_tree.QueryAscending(ray, 0, m_tree.SegmentCount() - 1, hits);
    looked += static_cast<int>(hits.size());
    const double yRay = p.y + 0.5;
    int crossings = 0;
    for (int i : hits) {
        const CPoint a = m_ring[static_cast<std::size_t>(i)], b = m_ring[static_cast<std::size_t>(i) + 1];
        if (a.y == b.y) continue;
        if ((a.y < yRay) == (b.y < yRay)) continue;
        double x;
        XAtYOnSegment(a, b, yRay, x);
        if (p.x < x) ++crossings;
    }
    if (visited) *visited = looked;
    return crossings % 2 == 1 ? 1 : -1;
}

int PointInPolygonByRay(int x, int y, const CPoint* points, int count) {
    if (points == nullptr || count < 1) return 0;
    std::int64_t minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
    for (int i = 1; i < count; ++i) {
        minX = std::min<std::int64_t>(minX, points[i].x);
        maxX = std::max<std::int64_t>(maxX, points[i].x);
        minY = std::min<std::int64_t>(minY, points[i].y);
        maxY = std::max<std::int64_t>(maxY, points[i].y);
    }
    if (x < minX - 1 || x > maxX + 1 || y < minY - 1 || y > maxY + 1) return 0;
    const CPoint p(x, y);
    // The ray's far end; the clamp only matters for boxes at the edge of the int range.
    const CPoint rayEnd(static_cast<int>(std::min<std::int64_t>(maxX + 1 + 100, 2147483647)), y);
    const CPoint none(2147483647, 2147483647);
    CPoint firstCounted = none, lastCounted = none;
    int crossings = 0, counted = 0;
    for (int e = 0; e < count; ++e) {
        const int t = (e + 1) % count;
        const CPoint ve = points[e], vt = points[t];
        const CPoint before = points[(e + count - 1) % count], after = points[(t + 1) % count];
        // The edge's box widened by 1 against the ray's box.
        if (std::max<std::int64_t>(ve.x, vt.x) + 1 < x || std::min<std::int64_t>(ve.x, vt.x) - 1 > rayEnd.x ||
            std::max<std::int64_t>(ve.y, vt.y) + 1 < y || std::min<std::int64_t>(ve.y, vt.y) - 1 > y)
            continue;
        if (DistanceToSegment(p, ve, vt) < 1.5) return 1;
        CPoint cross;
        const int code = IntersectSegmentsPt(p, rayEnd, ve, vt, cross);
        if (code == 1) {
            if (cross == lastCounted) continue;
            if (std::abs(static_cast<std::int64_t>(cross.x) - x) <= 1 &&
                std::abs(static_cast<std::int64_t>(cross.y) - y) <= 1)
                return 1;
            bool count1;
            if (cross == ve)
                count1 = SameSideOfLine(before.x, before.y, vt.x, vt.y, p.x, p.y, rayEnd.x, rayEnd.y) == 0;
            else if (cross == vt)
                count1 = SameSideOfLine(ve.x, ve.y, after.x, after.y, p.x, p.y, rayEnd.x, rayEnd.y) == 0;
            else
                count1 = true;
            if (count1) {
                ++crossings;
                if (counted++ == 0) firstCounted = cross;
                lastCounted = cross;
            }
        } else if (code == 3 || code == 4 || code == 5) {
            // The edge lies on the ray's line.
            if (x >= std::min(ve.x, vt.x) && x <= std::max(ve.x, vt.x)) return 1;
            if (SameSideOfLine(before.x, before.y, after.x, after.y, p.x, p.y, rayEnd.x, rayEnd.y) == 0) ++crossings;
            ++e;  // the next edge starts where this one ends, on the ray: it is accounted for
        }
    }
    if (counted > 1 && firstCounted == lastCounted) --crossings;
    return crossings % 2 == 1 ? 1 : 0;
}

// ---------------------------------------------------------------- crossings near a point

int SegmentsCrossNear(int px, int py, double max, int ax1, int ay1, int ax2, int ay2, int bx1, int by1, int bx2,
                      int by2, CPoint& out, double& dist) {
    CPoint x;
    const int code = IntersectSegmentsPt(CPoint(ax1, ay1), CPoint(ax2, ay2), CPoint(bx1, by1), CPoint(bx2, by2), x);
    if (code != 1 && code != 4 && code != 5) return 0;
    const double dx = static_cast<double>(x.x) - px, dy = static_cast<double>(x.y) - py;
    if (dx * dx + dy * dy > max * max) return 0;
    out = x;
    dist = std::sqrt(dx * dx + dy * dy);
    return 1;
}

namespace {

// Keeps the crossing nearest to P within max; later crossings win ties.
int NearestOfList(int px, int py, double max, const CPointList& crossings, CPoint& out, double& dist, int& index) {
    double best = max;
    int found = 0, number = 0;
    for (const CPoint& x : crossings) {
        ++number;
        double d;
        PointDistanceEx(px, py, x.x, x.y, d);
        if (d <= best) {
            best = d;
            out = x;
            dist = d;
            index = number;
            found = 1;
        }
    }
    return found;
}

// The first of two points within max, the second when it is nearer.
int NearestOfTwo(int px, int py, double max, int n, CPoint p1, CPoint p2, CPoint& out, double& dist) {
    if (n <= 0) return 0;
    double d1, d2;
    PointDistanceEx(px, py, p1.x, p1.y, d1);
    int found = 0;
    if (d1 <= max) {
        out = p1;
        dist = d1;
        found = 1;
    }
    if (n >= 2) {
        PointDistanceEx(px, py, p2.x, p2.y, d2);
        if (d2 <= max && d2 < d1) {
            out = p2;
            dist = d2;
            found = 1;
        }
    }
    return found;
}

}  // namespace

int NearestSegmentCrossing(int px, int py, double max, int x1, int y1, int x2, int y2, const CPointList& poly,
                           CPoint& out, double& dist, int& index) {
    if (poly.GetCount() < 2) return 0;
    CPointList crossings;
    IntersectSegmentPolyline(x1, y1, x2, y2, poly, crossings);
    return NearestOfList(px, py, max, crossings, out, dist, index);
}

int NearestPolylineCrossing(int px, int py, double max, const CPointList& poly1, const CPointList& poly2,
                            CPoint& out, double& dist, int& index) {
    if (poly1.GetCount() < 2 || poly2.GetCount() < 2) return 0;
    CPointList crossings;
    IntersectPolylines(poly1, poly2, crossings);
    return NearestOfList(px, py, max, crossings, out, dist, index);
}

int NearestSegmentCircleCrossing(int px, int py, double max, int x1, int y1, int x2, int y2, int cx, int cy, int r,
                                 CPoint& out, double& dist) {
    CPoint p1, p2;
    const int n = IntersectSegmentCirclePt(CPoint(x1, y1), CPoint(x2, y2), cx, cy, r, p1, p2);
    return NearestOfTwo(px, py, max, n, p1, p2, out, dist);
}

int NearestCircleCrossing(int px, int py, double max, int cx1, int cy1, int r1, int cx2, int cy2, int r2,
                          CPoint& out, double& dist) {
    CPoint p1, p2;
    const int n = IntersectCirclesPt(cx1, cy1, r1, cx2, cy2, r2, p1, p2);
    return NearestOfTwo(px, py, max, n, p1, p2, out, dist);
}

int NearestPointTowards(int x1, int y1, int x2, int y2, const CPointList& list, CPoint& out) {
    int found = 0;
    double best = 0.0;
    for (const CPoint& q : list) {
        const bool okX = x2 >= x1 ? q.x >= x1 : q.x < x1;
        const bool okY = y2 >= y1 ? q.y >= y1 : q.y < y1;
        if (!okX || !okY) continue;
        double d;
        PointDistanceEx(x2, y2, q.x, q.y, d);
        if (!found || d < best) {
            best = d;
            out = q;
            found = 1;
        }
    }
    return found;
}

// ---------------------------------------------------------------- sides and directions

int SameSideOfLine(int px, int py, int qx, int qy, int ax, int ay, int bx, int by) {
    const double ux = static_cast<double>(bx) - ax, uy = static_cast<double>(by) - ay;
    const double d = ux * (static_cast<double>(py) - ay) - uy * (static_cast<double>(px) - ax);
    const double e = ux * (static_cast<double>(qy) - ay) - uy * (static_cast<double>(qx) - ax);
    if (IsNegligible(d) || IsNegligible(e)) return 1;
    return (d < 0) != (e < 0) ? 0 : 1;
}

int IsOnClockwiseSide(int px, int py, int ax, int ay, int bx, int by) {
    const double a = LineAngle(CPoint(ax, ay), CPoint(bx, by));
    CPoint p(px, py);
    RotatePointInPlace(p, CPoint(ax, ay), std::sin(-a), std::cos(-a));
    return p.y <= ay ? 1 : 0;
}

int IsOnClockwiseSideOfPolyline(int px, int py, const CPointList& poly) {
    if (poly.GetCount() < 2) return 0;
    const CPoint p(px, py);
    const std::vector<CPoint> v = PointListToVector(poly);
    const int n = static_cast<int>(v.size());
    int bestD = 2147483647, bestSeg = -1;
    for (int i = 0; i + 1 < n; ++i) {
        CPoint foot;
        FootOnLine2P(p, v[i], v[i + 1], foot);
        if (!IsPointInBox(foot.x, foot.y, v[i].x, v[i].y, v[i + 1].x, v[i + 1].y)) continue;
        const int d = PointDistance(px, py, foot.x, foot.y);
        if (d < bestD) {
            bestD = d;
            bestSeg = i;
        }
    }
    if (bestSeg >= 0)
        return IsOnClockwiseSide(px, py, v[bestSeg].x, v[bestSeg].y, v[bestSeg + 1].x, v[bestSeg + 1].y);
    // No foot inside a segment: decide by the segment into (or out of) the nearest vertex.
    int iv = 0;
    int bestV = PointDistance(px, py, v[0].x, v[0].y);
    for (int i = 1; i < n; ++i) {
        const int d = PointDistance(px, py, v[i].x, v[i].y);
        if (d < bestV) {
            bestV = d;
            iv = i;
        }
    }
    const bool closed = v.front() == v.back();
    const CPoint vv = v[iv];
    // Walks at most once about the list, so a list of equal points ends the walk.
    auto neighbour = [&](int step) -> int {
        int i = iv;
        for (int k = 0; k < n; ++k) {
            i += step;
            if (i < 0 || i >= n) {
                if (!closed) return -1;
                i = i < 0 ? n - 1 : 0;
            }
            if (!(v[i] == vv)) return i;
        }
        return -1;
    };
    const int prev = neighbour(-1);
    if (prev >= 0) return IsOnClockwiseSide(px, py, v[prev].x, v[prev].y, vv.x, vv.y);
    const int next = neighbour(+1);
    const CPoint nv = next >= 0 ? v[next] : vv;
    return IsOnClockwiseSide(px, py, vv.x, vv.y, nv.x, nv.y);
}

int QuadrantOf(int dx, int dy) {
    if (dx >= 0 && dy >= 0) return 1;
    if (dx < 0 && dy >= 0) return 2;
    if (dx > 0 && dy < 0) return 4;
    return 3;
}

int CrossSign(CPoint o, CPoint a, CPoint b) {
    const double c = (static_cast<double>(a.x) - o.x) * (static_cast<double>(b.y) - o.y) -
                     (static_cast<double>(b.x) - o.x) * (static_cast<double>(a.y) - o.y);
    return c > 0 ? 1 : (c < 0 ? -1 : 0);
}

int ParallelLineCoefficients(int x1, int y1, int x2, int y2, int dist, double& a, double& b, double& c) {
    if (x1 == x2 && y1 == y2) return 0;
    const double dx = static_cast<double>(x2) - x1, dy = static_cast<double>(y2) - y1;
    const double len = std::sqrt(dx * dx + dy * dy);
    const double x0 = x1 + dy * dist / len, y0 = y1 - dx * dist / len;
    a = dy;
    b = -dx;
    c = -(a * x0 + b * y0);
    return 1;
}

int GetParallelLineCoefficients(int x1, int y1, int x2, int y2, int dist, double& a, double& b, double& c) {
    return ParallelLineCoefficients(x1, y1, x2, y2, dist, a, b, c);
}

// ---------------------------------------------------------------- arc boxes

CRect ArcBoundingRect(int l, int t, int r, int b, int sx, int sy, int ex, int ey) {
    const int cx = RoundClamp((static_cast<double>(l) + r) / 2.0);
    const int cy = RoundClamp((static_cast<double>(t) + b) / 2.0);
    CRect box(std::min(sx, ex), std::min(sy, ey), std::max(sx, ex), std::max(sy, ey));
    const std::int64_t sdx = static_cast<std::int64_t>(sx) - cx, sdy = static_cast<std::int64_t>(sy) - cy;
    const std::int64_t edx = static_cast<std::int64_t>(ex) - cx, edy = static_cast<std::int64_t>(ey) - cy;
    // The quadrant depends only on the signs, which keeps far points in range.
    auto sign = [](std::int64_t v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); };
    const int qs = QuadrantOf(sign(sdx), sign(sdy)), qe = QuadrantOf(sign(edx), sign(edy));
    if (qs == qe) {
        // Travel runs towards smaller angles: E lies ahead of S (or on it) when the
        // turn from S to E goes that way.
        const double cross = static_cast<double>(sdx) * static_cast<double>(edy) -
                             static_cast<double>(sdy) * static_cast<double>(edx);
        if (cross <= 0.0) return box;
    }
    // Leaving a quadrant towards smaller angles passes one extreme point:
    // from 1 the point at angle 0, from 4 at 3π/2, from 3 at π, from 2 at π/2.
    int q = qs;
    do {
        switch (q) {
            case 1: box.right = r; q = 4; break;
            case 4: box.top = t; q = 3; break;
            case 3: box.left = l; q = 2; break;
            default: box.bottom = b; q = 1; break;
        }
    } while (q != qe);
    return box;
}
