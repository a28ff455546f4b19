// Basic measures on points and point lists: distances and lengths (rounded
// and exact), polygon areas, box tests, half-open bounding rectangles, the
// position of a point along a segment, perpendicular feet and the parallel test.
#pragma once

#include "platform/Lists.h"
#include "platform/Types.h"

#include <vector>

class CPlacement;

// The exact length of one segment, as every polyline length sums it.
double SegLength(const CPoint& a, const CPoint& b);
// Lengths: the plain forms return the rounded value, the Ex forms also the exact one.
int PolylineLength(const CPointList& list);
int PolylineLengthEx(const CPointList& list, double& exact);
double ExactPolylineLength(const CPointList& list);
double ExactPolylineLength(const std::vector<CPoint>& points);
// Including the closing segment from the last point back to the first.
int PolygonPerimeter(const CPointList& list);
int PolygonPerimeterEx(const CPointList& list, double& exact);
int PointDistance(int x1, int y1, int x2, int y2);
int PointDistance(const CPoint& p, const CPoint& q);
int PointDistanceEx(int x1, int y1, int x2, int y2, double& exact);
int PointDistanceEx(const CPoint& p, const CPoint& q, double& exact);

// Absolute area; 0 for two points or fewer.
double PolygonArea(const CPointList& list);
// The same over a ring kept in a vector.
double PolygonArea(const std::vector<CPoint>& ring);
// Positive when the points run in the sense of growing angles (counter-clockwise
// with y up); 0 for fewer than three points.
double PolygonSignedArea(const CPointList& list);
double PolygonSignedArea(const std::vector<CPoint>& ring);

// 1 when (x, y) lies in the closed box of the two corners, given in any order.
int IsPointInBox(int x, int y, int x1, int y1, int x2, int y2);
int IsBetweenPoints(int x, int y, int x1, int y1, int x2, int y2);

// Half-open rectangles: (min x, min y, max x + 1, max y + 1).
CRect RectFromPoints(int x1, int y1, int x2, int y2);
// The all-zero rectangle for an empty list.
CRect BoundingRectOfPoints(const CPointList& list);
// Callers pass at least one point; an empty list gives the all-zero rectangle.
CRect PointListExtent(const CPointList& list);
// The centre of the points' box: each coordinate rounded from the mean of its
// smallest and largest value (not of the half-open extent's edges); (0, 0)
// for an empty list.
CPoint PointListBoxCentre(const CPointList& list);
// The extent of the points placed (PointListExtent of placement.Apply(list)),
// without making the placed list: the view asks it of every curve after a pan.
CRect PointListExtent(const CPointList& list, const CPlacement& placement);

// Position of p along a->b (0 at a, 1 at b) measured on the axis of larger
// extent (x at equal extents); 0 when a equals b.
double SegmentParameter(const CPoint& p, const CPoint& a, const CPoint& b);
// Foot of the perpendicular from q on the line ab, rounded; q itself when a
// equals b or q lies on the line.
void FootOnLinePts(const CPoint& a, const CPoint& b, const CPoint& q, CPoint& out);
// 1 when a->b and c->d are parallel (exact cross product below 1) or either
// has zero length.
int AreParallel(const CPoint& a, const CPoint& b, const CPoint& c, const CPoint& d);
