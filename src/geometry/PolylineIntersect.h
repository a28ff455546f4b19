// Operations on whole polylines built on the segment and line intersections:
// intersections of a segment, line, ray or polyline with a polyline, extension
// of a polyline's end to a line, orientation, reversal and flipping, distances
// to segments and polylines, clean-up of repeated and close points, and the
// extraction of the part of an outline between two points picked near it.
#pragma once

#include "platform/Lists.h"

#include <vector>

class COutlineIndex;

class CSegmentBoxTree;

// ---- Intersections. Each returns the number of points in the output list,
// which it empties first (input and output may be the same list). Points are
// collected in the order of the polyline's segments; when two or more were
// found, every point equal to its predecessor is dropped.

// Segment P1P2 against every polyline segment whose box meets the segment's box:
// crossings (code 1), shared ends (4) and ends of a common stretch (5).
int IntersectSegmentPolyline(int x1, int y1, int x2, int y2, const CPointList& poly, CPointList& out);
// As IntersectSegmentPolyline, also keeping code 2: the crossing of the two lines
// outside the segments (still only for segments whose boxes meet).
int IntersectSegmentPolylineNear(int x1, int y1, int x2, int y2, const CPointList& poly, CPointList& out);
// Proper crossings (code 1) of every segment of A with every segment of B whose
// boxes meet; A's segments outer, B's inner. Uses a box index over B; the result
// equals IntersectPolylinesPlain exactly.
int IntersectPolylines(const CPointList& a, const CPointList& b, CPointList& out);
// The same over the points in arrays, with B's tree (not widened) built by the
// caller, for callers that meet one polyline many times.
int IntersectPolylines(const std::vector<CPoint>& a, const std::vector<CPoint>& b, const CSegmentBoxTree& treeB,
                       CPointList& out);
// The plain pairwise form, kept as the reference of IntersectPolylines.
int IntersectPolylinesPlain(const CPointList& a, const CPointList& b, CPointList& out);
// Line A·x + B·y + C = 0 against every segment (code 1), then RemoveDuplicatePoints.
int IntersectLinePolyline(double a, double b, double c, const CPointList& poly, CPointList& out);
int IntersectLine2PPolyline(int x1, int y1, int x2, int y2, const CPointList& poly, CPointList& out);
// IntersectLine2PPolyline over an index's outline closed (its first point
// again at the end), looking only at the segments near the line.
int IntersectLine2POutline(int x1, int y1, int x2, int y2, const COutlineIndex& outline, CPointList& out);
// The line's points at or ahead of P1 towards P2 (SegmentParameter >= 0).
int IntersectRayPolyline(int x1, int y1, int x2, int y2, const CPointList& poly, CPointList& out);
// Runs of segments whose boxes meet the square of half size h about (x, y):
// each run adds its first segment's start and every end point.
int SegmentsNearPoint(int x, int y, int h, const CPointList& poly, CPointList& out);

// ---- Extension of a polyline's end to a line. The start is extended through the
// segment reached after walking len from the start (the end likewise from the
// end); out gets the crossing whenever the lines meet. Result 1 when the crossing
// lies on the extension beyond the end within 1 degree, else 0.
int ExtendStartToLine(double a, double b, double c, const CPointList& poly, double len, CPoint& out);
int ExtendStartToLine2P(int x1, int y1, int x2, int y2, const CPointList& poly, double len, CPoint& out);
int ExtendEndToLine(double a, double b, double c, const CPointList& poly, double len, CPoint& out);
int ExtendEndToLine2P(int x1, int y1, int x2, int y2, const CPointList& poly, double len, CPoint& out);

// ---- Orientation, order, mirroring (input and output may be the same list).
int IsClockwise(const CPointList& poly);
// An empty input leaves the output untouched.
void ReversePointList(const CPointList& in, CPointList& out);
// P0, Pn-1, ..., P1: the ring reversed with its first point kept first.
void ReverseClosedPointList(const CPointList& in, CPointList& out);
void FlipPoint(CPoint& p, int cx, int flipX, int cy, int flipY);
void FlipPointList(const CPointList& in, int cx, int flipX, int cy, int flipY, CPointList& out);

// ---- Distances.
// Perpendicular distance when the foot lies in the segment's box, else the
// distance to the nearer end.
double DistanceToSegment(CPoint p, CPoint s, CPoint e);
// Smallest of the distance to the first point and to every segment; the largest
// double for an empty list. (PointToPolylineDistance measures differently.)
double DistanceToPolyline(int x, int y, const CPointList& poly);

// ---- Clean-up in place.
// Drops repeats of the predecessor, then a last point equal to the first.
void RemoveDuplicatePoints(CPointList& poly);
// Drops repeats of the predecessor; the last point only when two equal remain.
void RemoveDuplicatePointsOpen(CPointList& poly);
// Drops each point within d of the last point kept.
void RemoveClosePoints(CPointList& poly, double d);
// Drops each point within d of its original predecessor, then a last point equal
// to the first.
void RemoveClosePointsEx(CPointList& poly, double d);

// ---- Extraction of the part between two points picked within 0.05 mm
// (0.05 × scale units) of an outline. Result 1, or 0 when a point is not on it.
// The closed forms leave the output as it was on failure; the open form empties it.
int ExtractClosedPartForward(int scale, const CPointList& outline, int ax, int ay, int bx, int by, CPointList& out);
int ExtractClosedPartBackward(int scale, const CPointList& outline, int ax, int ay, int bx, int by, CPointList& out);
// Forward after making the working copy counter-clockwise.
int ExtractClosedPartCCW(int scale, const CPointList& outline, int ax, int ay, int bx, int by, CPointList& out);
// The rounded lengths of both counter-clockwise runs between A and B, A to B
// and B to A, as ExtractClosedPartCCW and PolylineLength give them (0 for a
// run that cannot be taken), from one look at the outline when both are
// points of it.
void CcwRunLengths(int scale, const CPointList& outline, CPoint a, CPoint b, int& ab, int& ba);
// From A to C through B: forwards when the forward walk meets B, else backwards.
int ExtractClosedPartThrough(int scale, const CPointList& outline, int ax, int ay, int bx, int by, int cx, int cy,
                             CPointList& out);
int ExtractOpenPart(int scale, const CPointList& poly, int ax, int ay, int bx, int by, CPointList& out);
