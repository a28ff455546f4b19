// Constructions that the drafting templates' points and the oldest format's
// points share: the n-th of a list of crossings, the tangent of a curve at a
// point of it (taken from its polyline), the point where a common tangent
// of two circles touches the first, and a point mirrored in a line.
#pragma once

#include "platform/Lists.h"
#include "platform/Types.h"

// The n-th crossing counted from 1 (n of 1 or less the first, past the count
// the last); 0 and nothing written for an empty list.
int NthCrossing(const CPointList& crossings, int n, int& x, int& y);

// The tangent at a point R of a curve: the line a x + b y + c = 0 through R,
// from the two points a tenth of the scale before and after R along the
// curve's polyline (R located on it within 0.05 scale).
struct CCurveTangent {
    CPoint touch;
    CPoint before;
    CPoint after;
    int beforeReached = 0;
    int afterReached = 0;
    double a = 0;
    double b = 0;
    double c = 0;
};

// 1 with the tangent; 0 when there is none (R off the polyline, or both
// samples at R). out.touch is R in either case.
int TangentOnPolyline(const CPointList& polyline, const CPoint& touch, double scale, CCurveTangent& out);

// Where a common tangent of circle 1 (c1, r1) and circle 2 (c2, r2) touches
// circle 1. side1 nonzero: the touching point on the side of negative y in a
// frame turned so that c2 lies on the positive x axis from c1; equal flags
// take the outer tangent, different ones the crossing tangent (the outer one
// while the circles are nearer than the sum of their radii). 0 and nothing
// written when the tangent does not exist (coincident centres, an arccosine
// argument outside -1..1).
int CircleTangentPoint(const CPoint& c1, int r1, const CPoint& c2, int r2, int side1, int side2, CPoint& out);

// p mirrored in the line through l1 and l2. Two line points in one place leave
// no line: the quotient is no number and the position is out of range.
CPoint ReflectAboutLine(const CPoint& p, const CPoint& l1, const CPoint& l2);
