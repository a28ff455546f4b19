// Parts of an open polyline cut at a point on it, circles and arcs turned into
// polylines with a step chosen from a chord tolerance, and the replacement of the
// shorter section of a closed outline by a line that joins it.
#pragma once

#include "platform/Lists.h"

// ---- Parts at a point located within 0.05 mm (0.05 × scale units). A list counts
// as closed when its last point equals its first. Result 1 when located; else 0
// with an empty output.
// First point up to the located point (the whole list for a closed list located at its end).
int PolylineStartToPoint(int scale, const CPointList& poly, int x, int y, CPointList& out);
// Located point to the last point (the whole list for a closed list located at its start).
int PolylinePointToEnd(int scale, const CPointList& poly, int x, int y, CPointList& out);
// Both parts from one location (the lists must not be poly).
int PolylineSplitAtPoint(int scale, const CPointList& poly, int x, int y, CPointList& before, CPointList& after);
// From A to the end of the polyline that lies on B's side (not stopping at B).
int PolylineFromPointToward(int scale, int ax, int ay, int bx, int by, const CPointList& poly, CPointList& out);
// 1 when (x, y) lies on the part between A and B, which is left in work.
int IsPointOnOpenPart(int scale, int x, int y, int ax, int ay, int bx, int by, const CPointList& poly,
                      CPointList& work);
// Rounded length of the part between A and B; 0 when it cannot be taken.
int PolylineLengthBetween(int scale, int ax, int ay, int bx, int by, const CPointList& poly);

// ---- Circles and arcs as polylines. The angular step keeps every chord within
// tol of the circle and is never finer than 3 degrees.
// The circle through the three points (each of its three arcs in an even number
// of pieces); 0 with P1, P2, P3 as the output when there is no such circle.
int CirclePolylineThrough3Points(int x1, int y1, int x2, int y2, int x3, int y3, CPointList& out, double tol);
// The circle about C starting at P, towards growing angles; the first point is
// not repeated at the end. Always 1.
int CirclePolyline(int cx, int cy, int px, int py, CPointList& out, double tol);
// The arc from P1 through P2 to P3; 0 with P1, P2, P3 as the output when there is
// no circle through them.
int ArcPolylineThrough3Points(int x1, int y1, int x2, int y2, int x3, int y3, CPointList& out, double tol);
// The arc about C from S sweeping angle (positive towards smaller angles). Always 1.
int ArcPolylineByAngle(int cx, int cy, int sx, int sy, double angle, CPointList& out, double tol);

// ---- Splices the open line into the closed outline between the places where
// its ends meet it (ends off the outline are trimmed at the first crossing from
// that end) and drops the shorter outline section between them. 1 when both ends
// were placed; else 0 and the outline unchanged.
int ReplacePolygonSection(int scale, CPointList& outline, const CPointList& line);
