// The floor of the integer geometry: rounding computed values into model units,
// small point arithmetic, line equations, intersections of lines, segments,
// rays and circles, perpendicular feet, mirror images, rotations and angles.
// Free functions without state; results are int codes and out-parameters.
#pragma once

#include "platform/Lists.h"
#include "platform/Rounding.h"
#include "platform/Types.h"

// ---- Rounding and small point arithmetic ----------------------------------

// RoundClamp (platform/Rounding.h): nearest integer, halves away from zero,
// clamped to the int range.

// p moved by (dx, dy), each coordinate through RoundClamp: sums near the int
// range clamp instead of wrapping.
CPoint AddClamped(const CPoint& p, double dx, double dy);
CPoint ScalePoint(const CPoint& p, double f);
// The offset is added in integers (64 bits) before scaling.
CPoint OffsetScalePoint(const CPoint& p, const CSize& offset, double f);
// t = 0 gives p2, t = 1 gives p1.
CPoint InterpolatePoint(const CPoint& p1, const CPoint& p2, double t);
// The vector of the given length pointing from p1 towards p2 (p1 != p2).
CPoint DirectionOfLength(const CPoint& p1, int length, const CPoint& p2);
// p with its distance from base along base->q multiplied by f and its offset
// across that direction kept (base != q).
CPoint StretchPointAlongLine(const CPoint& p, const CPoint& base, const CPoint& q, double f);

// ---- Line equations: A x + B y + C = 0, not normalised ---------------------

void LineCoefficients(int x1, int y1, int x2, int y2, double& a, double& b, double& c);
void LineCoefficients(const CPoint& p1, const CPoint& p2, double& a, double& b, double& c);
void GetLineCoefficients(int x1, int y1, int x2, int y2, double& a, double& b, double& c);
void GetLineCoefficients(const CPoint& p1, const CPoint& p2, double& a, double& b, double& c);
void LineCoefficientsD(double x1, double y1, double x2, double y2, double& a, double& b, double& c);
// 0.0 for a degenerate line (A and B both zero).
double DistanceToLine(double x, double y, double a, double b, double c);
double DistanceToLine2P(const CPoint& p, const CPoint& l1, const CPoint& l2);

// ---- Intersections of lines: 1 one point, 0 parallel, 2 the same line ------
// The point is written for code 1 only.

int IntersectLinesD(double a1, double b1, double c1, double a2, double b2, double c2, double& x,
                    double& y);
int IntersectLines(double a1, double b1, double c1, double a2, double b2, double c2, int& x, int& y);
int IntersectLines2P(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, int& x, int& y);
int IntersectLinesPt(const CPoint& p1, const CPoint& p2, const CPoint& p3, const CPoint& p4,
                     CPoint& out);
// As IntersectLinesPt, then 0 unless the point lies ahead of p1 towards p2 and
// ahead of p3 towards p4 (within one degree; the start points count as ahead).
int IntersectRays(const CPoint& p1, const CPoint& p2, const CPoint& p3, const CPoint& p4, CPoint& out);

// ---- Intersections of segments --------------------------------------------
// IntersectSegments codes: 0 none; 1 a crossing within both segments (one-unit
// slack); 2 the lines cross outside a segment; 3 collinear overlap (no point);
// 4 collinear, meeting end to end; 5 the same segment, or overlapping from a
// shared end (the point ends the common stretch). Point written for 1, 2, 4, 5.
int IntersectSegments(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, int& x, int& y);
int IntersectSegmentsPt(const CPoint& p1, const CPoint& p2, const CPoint& p3, const CPoint& p4,
                        CPoint& out);
// True when the two segments meet: they cross or touch (code 1) or, on one
// line, overlap or join (codes 3, 4 and 5).
bool SegmentsMeet(const CPoint& p1, const CPoint& p2, const CPoint& p3, const CPoint& p4);
// True when the two segments' boxes, each widened by the one-unit slack, do
// not meet: IntersectSegments then gives 0 or 2, never 1, 3, 4 or 5. A cheap
// test that lets a search for meeting segments pass most pairs by.
bool SegmentSlackBoxesApart(const CPoint& p1, const CPoint& p2, const CPoint& p3, const CPoint& p4);
// Line against segment: 1 on the segment, 2 on its line outside it (point
// written for both), 3 the segment lies on the line, 0 parallel.
int IntersectLineSegment(double a, double b, double c, int sx1, int sy1, int sx2, int sy2, int& x,
                         int& y);
int IntersectLineSegmentPt(double a, double b, double c, const CPoint& s1, const CPoint& s2,
                           CPoint& out);
int IntersectLine2PSegment(int lx1, int ly1, int lx2, int ly2, int sx1, int sy1, int sx2, int sy2,
                           int& x, int& y);
int IntersectLine2PSegmentPt(const CPoint& l1, const CPoint& l2, const CPoint& s1, const CPoint& s2,
                             CPoint& out);

// ---- Circles ----------------------------------------------------------------

// 2 two roots, 1 one root (r1 = r2), 0 no root, 3 no real root or every value a root.
int SolveQuadratic(double a, double b, double c, double& r1, double& r2);
// 2 two points, 1 one point (both outputs equal), 0 none (outputs unchanged).
int IntersectLineCircle(double a, double b, double c, int cx, int cy, int r, int& x1, int& y1,
                        int& x2, int& y2);
int IntersectLine2PCircle(int px1, int py1, int px2, int py2, int cx, int cy, int r, int& x1,
                          int& y1, int& x2, int& y2);
int IntersectLine2PCirclePt(const CPoint& p1, const CPoint& p2, int cx, int cy, int r, CPoint& out1,
                            CPoint& out2);
// Count of the line's points within the segment's closed box (0, 1 or 2).
int IntersectSegmentCircle(int px1, int py1, int px2, int py2, int cx, int cy, int r, int& x1,
                           int& y1, int& x2, int& y2);
int IntersectSegmentCirclePt(const CPoint& p1, const CPoint& p2, int cx, int cy, int r, CPoint& out1,
                             CPoint& out2);
// Distinct points where the polyline meets the circle; out emptied first.
int IntersectPolylineCircle(const CPointList& list, int cx, int cy, int r, CPointList& out);
int IntersectCircles(int x1, int y1, int r1, int x2, int y2, int r2, int& ox1, int& oy1, int& ox2,
                     int& oy2);
int IntersectCirclesPt(int x1, int y1, int r1, int x2, int y2, int r2, CPoint& out1, CPoint& out2);
// 1 found, 0 not. The radius is negative when p1, p2, p3 follow each other in
// the sense of growing angles, positive for the opposite sense.
int CircleFrom3Points(const CPoint& p1, const CPoint& p2, const CPoint& p3, int& cx, int& cy, int& r);
int CircleFrom3Points(const CPoint& p1, const CPoint& p2, const CPoint& p3, CPoint& centre, int& r);

// ---- Perpendiculars and mirror images --------------------------------------
// A degenerate line (A = B = 0) gives the point itself as its foot.

void FootOnLine(int x, int y, double a, double b, double c, int& fx, int& fy);
void FootOnLineD(double x, double y, double a, double b, double c, double& fx, double& fy);
void FootOnLinePt(const CPoint& p, double a, double b, double c, CPoint& out);
void FootOnLine2P(const CPoint& p, const CPoint& l1, const CPoint& l2, CPoint& out);
// 2 * rounded foot - point: integer points mirror onto integer points.
void MirrorPointOnLine(int x, int y, double a, double b, double c, int& mx, int& my);
void MirrorPointOnLineD(double x, double y, double a, double b, double c, double& mx, double& my);
void MirrorPointPt(const CPoint& p, double a, double b, double c, CPoint& out);
void MirrorDPoint(const CDPoint& p, double a, double b, double c, CDPoint& out);
// Nothing is written when l1 equals l2.
void MirrorPoint2PXY(const CPoint& p, const CPoint& l1, const CPoint& l2, int& mx, int& my);
void MirrorPoint2P(const CPoint& p, const CPoint& l1, const CPoint& l2, CPoint& out);
// The list forms: out may be the input list itself.
void MirrorPointList(const CPointList& in, double a, double b, double c, CPointList& out);
void MirrorPointList2P(const CPointList& in, const CPoint& l1, const CPoint& l2, CPointList& out);
void MirrorDPointList(const CDPointList& in, double a, double b, double c, CDPointList& out);

// ---- Rotation and translation ----------------------------------------------
// x' = cx + dx cos - dy sin, y' = cy + dx sin + dy cos: a positive angle turns
// from +x towards +y. The caller passes the sine and cosine of the angle.

void RotatePoint(int x, int y, int cx, int cy, double sinA, double cosA, int& rx, int& ry);
void RotatePointD(double x, double y, double cx, double cy, double sinA, double cosA, double& rx,
                  double& ry);
void RotatePointInPlace(CPoint& p, int cx, int cy, double sinA, double cosA);
void RotatePointInPlace(CPoint& p, const CPoint& centre, double sinA, double cosA);
void RotatePointList(const CPointList& in, const CPoint& centre, double sinA, double cosA,
                     CPointList& out);
void RotatePointList(const CPointList& in, int cx, int cy, double sinA, double cosA, CPointList& out);
void OffsetPointList(const CPointList& in, int dx, int dy, CPointList& out);

// ---- Angles (radians, [0, 2 pi), growing from +x towards +y) ----------------

double LineAngle(const CPoint& p1, const CPoint& p2);
double GetLineAngle(const CPoint& p1, const CPoint& p2);
// Angle from direction p1->p2 to direction p3->p4 in the sense of growing angles.
double LineAngleDiff(const CPoint& p1, const CPoint& p2, const CPoint& p3, const CPoint& p4);
// 1 when, turning from c->p1 in the sense of growing angles, c->p3 is reached
// no later than c->p2.
int IsAngleBetween(const CPoint& p1, const CPoint& p2, const CPoint& p3, const CPoint& c);
// 1 when the angle between p0->p1 and q0->q1 has a cosine of at least cosMin,
// or when either vector has zero length.
int IsSameDirection(CPoint p0, CPoint p1, CPoint q0, CPoint q1, double cosMin);

// ---- Numbers ------------------------------------------------------------------

// Greatest common divisor by repeated truncating remainders; 1 when either
// number is 0. Inch fractions are reduced with it.
int Gcd(int a, int b);
