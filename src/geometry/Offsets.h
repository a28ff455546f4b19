// Sideways offsets of polylines (plain and tapered, with joined corners), removal
// of the loops an offset makes where it crosses itself, clipping a polyline by a
// closed outline, overlap of two outlines, and the small point helpers they need.
#pragma once

#include "platform/Lists.h"

#include <memory>

// ---- Point helpers.
// P1 + t·(P2 - P1), rounded.
CPoint PointAtFraction(int x1, int y1, int x2, int y2, double t);
// The point at distance d from p1 towards p2, rounded; a negative d gives the
// point on the far side of p1. p1 itself when the two points coincide.
void PointTowardAtDistance(const CPoint& p1, const CPoint& p2, double d, CPoint& out);
// The same point returned, for expressions.
CPoint PointTowards(const CPoint& p1, const CPoint& p2, double d);
void Midpoint(int x1, int y1, int x2, int y2, CPoint& out);
// The crossing of the lines p1p2 and q1q2, rounded. Callers test AreParallel first;
// parallel lines leave out unchanged. The products are formed exactly in 128 bits,
// so far-out coordinates lose no precision before the one division.
void IntersectLinesRef(const CPoint& p1, const CPoint& p2, const CPoint& q1, const CPoint& q2, CPoint& out);
// Cosine and sine of the angle from p1→p2 to q1→q2; 0 when either has zero length.
int AngleCosSin(const CPoint& p1, const CPoint& p2, const CPoint& q1, const CPoint& q2, double& cosA, double& sinA);
// Position of b's projection along p→a: ((b - p)·(a - p)) / |a - p|²; the largest
// double when p = a, 0 when p = b, 1 when a = b.
double ProjectionParameter(CPoint p, CPoint a, CPoint b);
// Nearest point of the polyline to p; 0 for an empty polyline (dist is not written
// for a one-point polyline).
int NearestPointOnPolyline(const CPointList& poly, const CPoint& p, CPoint& out, double& dist);
// Index of the piece nearest to the point at half the polyline's length; -1 for none.
int NearestPieceToMidpoint(const CPointList& poly, const CPointListArray& pieces);
// Carries the inner key points K of polyline A onto polyline B at the same length
// ratio; B's ends bound the output.
void TransferPointsByLengthRatio(int scale, const CPointList& a, const CPointList& keys, const CPointList& b,
                                 CPointList& out);
void AppendPointLists(const CPointListArray& source, CPointListArray& target);
// The points as a new array; 0 (and no array) for an empty polyline.
int PointListToArray(const CPointList& poly, std::unique_ptr<CPoint[]>& array, int& count);
double ThousandthOfSpan(int a, int b);

// ---- 1 when the two closed outlines overlap or touch.
int PolygonsOverlap(const CPointList& a, const CPointList& b);

// ---- Offsets. Widths are taken as absolute values; side 0 offsets to the left of
// the direction of travel (towards growing angles), any other value to the right.
void OffsetSegment(CPoint a, CPoint b, double w1, double w2, int side, CPoint* aOut, CPoint* bOut);
// The same by the general route for any coordinates (turning each end about
// the other, then moving along): OffsetSegment takes an integer shortcut within
// +-2^29 that must give exactly these points; kept for the tests that show it.
void OffsetSegmentPlain(CPoint a, CPoint b, double w1, double w2, int side, CPoint* aOut, CPoint* bOut);
// Offsets with the width varying linearly along the length from w0 to w1, joins
// the offset segments (crossing, or the midpoint of gaps below 5 units and of
// turns sharper than 175 degrees) and removes self-crossing loops. The polyline
// is cleaned in place (repeated points dropped; the change stays). It counts as
// closed when its ends lie within closeTol. out may be the polyline itself.
void OffsetPolylineTapered(CPointList& poly, double w0, double w1, int side, CPointList& out, double closeTol);

// ---- Cuts out every loop between two crossing non-neighbouring segments, the
// largest at the front first, until none is left. Open: the main part stays;
// closed: the part of larger area. Uses a box index; the result equals
// RemoveSelfLoopsPlain exactly.
void RemoveSelfLoops(CPointList& poly, int closed);
// The plain quadratic search, kept as the reference of RemoveSelfLoops.
void RemoveSelfLoopsPlain(CPointList& poly, int closed);

// ---- The parts of the polyline inside the closed outline, in the order of the
// polyline. The polyline is cleaned in place (the change stays); a polyline of
// one point comes back as one piece wherever it lies.
void ClipPolylineByOutline(int scale, CPointList& poly, const CPointList& outline, CPointListArray& pieces);
