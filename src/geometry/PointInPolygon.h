// Tests of a point against figures: point in polygon (the half-unit ray test with
// a 3-unit outline band, and the ray rule of the oldest piece format), the
// crossing of two figures nearest to a reference point, the nearest point towards
// a direction, side and direction tests, and the bounding rectangle of an arc.
#pragma once

#include "geometry/SegmentBoxTree.h"
#include "platform/Lists.h"

#include <vector>

// ---- Point in polygon: 1 inside, 0 on the outline, -1 outside.
// Cleans a copy (repeats, collinear points), closes it and tests it; -1 for fewer
// than 3 distinct points.
int PointInPolygon(CPoint p, const CPointList& polygon);
// The cleaned, closed array PointInPolygon tests against (empty for fewer than
// 3 distinct points): made once, it serves many PointInPolygonArray calls.
std::vector<CPoint> PolygonTestRing(const CPointList& polygon);
// The array must already repeat its first point at the end. A point within 3
// units of an edge (foot strictly inside it) or on a vertex is on the outline;
// otherwise a ray half a unit above the point counts the crossings.
int PointInPolygonArray(CPoint p, const CPoint* points, int count);
// 1 when PointInPolygon gives 1 or 0.
int IsPointInPolygonOrOn(int x, int y, const CPointList& polygon);

// PointInPolygon of one polygon asked for many points: the test ring is made
// once and its edges kept in a box tree, so a point looks only at the edges
// within the outline band of it and those its ray can cross. The answers are
// PointInPolygon's: the band and the ray's parity do not depend on the order
// the edges are met in.
class CPolygonTester {
public:
    explicit CPolygonTester(const CPointList& polygon);
    // 1 inside, 0 on the outline, -1 outside; *visited (when given) gets the
    // number of edges looked at.
    int Test(CPoint p, int* visited = nullptr) const;
    bool IsEmpty() const { return m_ring.size() < 3; }

private:
    std::vector<CPoint> m_ring;
    CSegmentBoxTree m_tree;
};
// The oldest format's rule: 1 inside or within 1.5 units of the outline, 0 outside
// (also for a count below 1). The array is taken as closed.
int PointInPolygonByRay(int x, int y, const CPoint* points, int count);
// Drops each inner point that lies on the line from the last kept point to its
// successor; the first and the last point always stay.
void RemoveCollinearPoints(CPointList& polygon);
// x of the segment ab at height y (a.x when ab is horizontal or vertical).
void XAtYOnSegment(CPoint a, CPoint b, double y, double& x);

// ---- Crossings nearest to P = (px, py) within max. On success out, dist (and
// index, numbered from 1 in the order reported) are written.
int SegmentsCrossNear(int px, int py, double max, int ax1, int ay1, int ax2, int ay2, int bx1, int by1, int bx2,
                      int by2, CPoint& out, double& dist);
// At equal distance the later crossing wins.
int NearestSegmentCrossing(int px, int py, double max, int x1, int y1, int x2, int y2, const CPointList& poly,
                           CPoint& out, double& dist, int& index);
int NearestPolylineCrossing(int px, int py, double max, const CPointList& poly1, const CPointList& poly2,
                            CPoint& out, double& dist, int& index);
int NearestSegmentCircleCrossing(int px, int py, double max, int x1, int y1, int x2, int y2, int cx, int cy, int r,
                                 CPoint& out, double& dist);
int NearestCircleCrossing(int px, int py, double max, int cx1, int cy1, int r1, int cx2, int cy2, int r2,
                          CPoint& out, double& dist);

// The point of the list nearest to P2 among those in the closed quadrant from P1
// that holds P2; out is written only when one qualifies.
int NearestPointTowards(int x1, int y1, int x2, int y2, const CPointList& list, CPoint& out);

// ---- Sides and directions.
// 0 when P and Q lie strictly on opposite sides of the line AB, else 1.
int SameSideOfLine(int px, int py, int qx, int qy, int ax, int ay, int bx, int by);
// 1 when P lies on the line AB or on the side where (B - A) x (P - A) < 0.
int IsOnClockwiseSide(int px, int py, int ax, int ay, int bx, int by);
// The side of P against the segment nearest to it; 0 for fewer than 2 points.
int IsOnClockwiseSideOfPolyline(int px, int py, const CPointList& poly);
// 1: dx >= 0, dy >= 0; 2: dx < 0, dy >= 0; 3: dx <= 0, dy < 0; 4: dx > 0, dy < 0.
int QuadrantOf(int dx, int dy);
// Sign of (a - o) x (b - o).
int CrossSign(CPoint o, CPoint a, CPoint b);
// The line through P1 and P2 moved sideways by dist; 0 when the points coincide.
int ParallelLineCoefficients(int x1, int y1, int x2, int y2, int dist, double& a, double& b, double& c);
int GetParallelLineCoefficients(int x1, int y1, int x2, int y2, int dist, double& a, double& b, double& c);

// ---- Bounding rectangle of the arc from S to E (decreasing angle) of the circle
// in the box (l, t, r, b), as the GDI arc call takes it; no "+ 1".
CRect ArcBoundingRect(int l, int t, int r, int b, int sx, int sy, int ex, int ey);
