// Locating points on polylines within a tolerance, walking a signed distance
// along them (forwards towards the last point, backwards towards the first),
// and inserting a point by its position along the dominant axis.
// A located point is reported by the snapped point, its distance and three
// positions: the segment start, the vertex (null unless it is a vertex of the
// list) and the segment end. On a vertex the segment is the one starting there,
// or the last segment when the vertex is the last point.
#pragma once

#include "platform/Lists.h"
#include "platform/Types.h"

#include <vector>

class COutlineIndex;

// The first point equal to (x, y), else null.
POSITION FindPointInList(const CPointList& list, int x, int y);
// The nearest point whose squared distance is strictly below tol^2 (the
// first of equally near points), else null: tol 0 finds nothing.
POSITION FindPointNearest(const CPointList& list, int x, int y, double tol);
// 1 when (x, y) is a point of the list: its position and its neighbours' (null
// at the ends, no wrapping); 0 when absent.
int FindPointWithPrev(const CPointList& list, int x, int y, POSITION& prev, POSITION& pos, POSITION& next);
// 1 when found: the vertex and the segment at the vertex; 0 when absent.
int FindPointWithNext(const CPointList& list, int x, int y, POSITION& segStart, POSITION& vertex,
                      POSITION& segEnd);

// 1 with the nearest point of the segment and its distance when that lies
// within tol (an end equal to (x, y) always does); 0 and nothing written otherwise.
int NearestPointOnSegment(int x1, int y1, int x2, int y2, double tol, int x, int y, CPoint& out,
                          double& distance);
// Distance from (x, y) to the infinite line through the two points; the rounded foot out.
double FootAndDistanceOnLine(int x1, int y1, int x2, int y2, int x, int y, CPoint& foot);

// 1 when (x, y) lies within tol of the open polyline: an exact vertex first,
// else the nearest segment point (of equally near segments the later wins).
int LocateOnPolyline(const CPointList& list, double tol, int x, int y, CPoint& snapped, double& distance,
                     POSITION& segStart, POSITION& vertex, POSITION& segEnd);
// The same with the list taken as closed; a point on the closing segment
// reports the last point as segment start and the first as segment end.
// 0 for fewer than 3 points. The positions refer to the input list.
int LocateOnClosedPolyline(const CPointList& list, double tol, int x, int y, CPoint& snapped,
                           double& distance, POSITION& segStart, POSITION& vertex, POSITION& segEnd);
// The same on an index's list, looking only at the segments near the point.
int LocateOnClosedOutline(const COutlineIndex& index, double tol, int x, int y, CPoint& snapped, double& distance,
                          POSITION& segStart, POSITION& vertex, POSITION& segEnd);

// Walks a signed distance from the point at start. 1 when reached; 0 when the
// list ran out (out = the end reached) or has fewer than 2 points.
int PointAtDistanceFromPos(const CPointList& list, POSITION start, double distance, CPoint& out);
// The point half way along the polyline by its exact length; its one point,
// or (0, 0) when empty.
CPoint PointHalfwayAlong(const CPointList& list);
// As above, but past an end the point continues straight on in the direction
// of the last millimetre (u model units) of the polyline. 0 for fewer than 2 points.
int PointAtDistanceFromPosExtend(int u, const CPointList& list, POSITION start, double distance,
                                 CPoint& out);
// From (x, y) located within 0.05 mm (inserted as a vertex of a copy when it
// falls inside a segment; the walk starts at (x, y) itself, not the snapped point).
int PointAtDistanceOnOpen(int u, const CPointList& list, int x, int y, double distance, CPoint& out);
// Located within 5 units; continues straight past the ends.
int PointAtDistanceOnOpenExtend(int u, const CPointList& list, int x, int y, double distance, CPoint& out);
// Located within 5 units on the closed list; the walk wraps round, whole laps
// of a long distance are dropped. An outline of zero length gives (x, y).
int PointAtDistanceOnClosed(const CPointList& list, int x, int y, double distance, CPoint& out);
// The same on an index's list (located through the index).
int PointAtDistanceOnClosed(const COutlineIndex& index, int x, int y, double distance, CPoint& out);
// From the first point (distance >= 0) or back from the last point (< 0).
int PointAtDistanceFromEnds(const CPointList& list, double distance, CPoint& out, POSITION& segStart,
                            POSITION& vertex, POSITION& segEnd);
// The vertex reached after walking whole segments at least the distance from
// (x, y) (located within 5 units): 1 when reached, 0 when the list ran out (out
// = the end) or (x, y) is not on the list.
int VertexAtDistanceOnOpen(const CPointList& list, int x, int y, double distance, CPoint& out);
int VertexAtDistanceOnClosed(const CPointList& list, int x, int y, double distance, CPoint& out);

// A closed outline made ready once for many VertexAtDistanceOnClosed walks:
// its points in an array with each segment's length and the perimeter. A walk
// from one of its vertices steps the array and adds the kept lengths, as the
// list walk adds them, so it reaches the same vertex; any other start is
// handed to the list walk. The list must outlive the ring unchanged.
class CClosedWalkRing {
public:
    explicit CClosedWalkRing(const CPointList& list);
    int VertexAtDistance(int x, int y, double distance, CPoint& out) const;

private:
    const CPointList& m_list;
    std::vector<CPoint> m_points;
    std::vector<double> m_lengths;  // [i]: from point i to the next (the last to the first)
    double m_perimeter = 0.0;
};

// Inserts (x, y) into a list running monotonically along its dominant axis.
// Returns the index of the new point, or after an append at the tail the new
// count (one past it), so parallel lists insert in front of that index or at
// their tail.
int InsertPointByAxis(CPointList& list, int x, int y);
