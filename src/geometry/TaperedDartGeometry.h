// The geometry of a tapered dart in one size, in model units: its axis runs
// from the first point P to the apex A; the waist centre M lies D1 along it,
// the waist points K1, K2 W2/2 either side of M, the opening points O1, O2
// W1/2 either side of P, across the axis. Also the normal of a border at a
// point (a free apex follows it), the default dimensions measured from picked
// points, and the outline previewed while the dimensions are typed.
#pragma once

#include "platform/Lists.h"
#include "platform/Types.h"

// q turned a quarter turn about c: (x, y) relative to c becomes (-y, x); with
// sign -1 it becomes (y, -x).
CPoint QuarterTurn(const CPoint& q, const CPoint& c, int sign = 1);

struct CTaperedDartPoints {
    CPoint o1, o2, k1, k2;
};

// A zero D1 puts the waist 10 model units from P, a zero W1 or W2 gives a
// half-width of 10 model units (a dart never has no extent where it is made).
CTaperedDartPoints TaperedDartPointsInSize(const CPoint& p, const CPoint& a, int d1, int w1, int w2);

// The previewed outline from P towards the second pick B: the opening's ends,
// the waist points and the apex (5 points); empty when W2 or D2 is 0. Values
// count by their size (a negative value as its absolute value).
CPointList TaperedDartPreview(const CPoint& p, const CPoint& b, int w1, int w2, int d1, int d2);

// The normal of a closed border polyline at a point on it: its direction is
// to - from, taken from the points `distance` before and after the point along
// the border (at the polyline's first point: before its end, after its start).
// 0 when the point is not on the polyline or the two points coincide.
int BorderNormalAt(int unitsPerMM, const CPointList& closed, const CPoint& p, double distance, CPoint* from,
                   CPoint* to);

// The dimensions measured from the first point, the apex and a waist point in
// one size. On the axis (within the polyline location's tolerance): D1 the
// distance to the waist point, D2 the axis' length, no W2. Off it: D2 the
// axis' length, D1 the distance to the waist point's foot on the axis, W2
// twice the waist point's distance from it.
struct CTaperedDartMeasure {
    int d1 = 0, d2 = 0, w2 = 0;
    bool onAxis = false;
};
CTaperedDartMeasure MeasureTaperedDartInSize(int unitsPerMM, const CPoint& p, const CPoint& a, const CPoint& w);

// A dart drafted from its opening P1-P2, an apex A and a waist point W in one
// size: the apex moved onto the perpendicular through the opening's middle M
// (where M differs from P2), the waist centre Q3 (W's foot on M-A) and the
// waist points Q1, Q2 either side of it at W's distance, and the dimensions
// W1 = |P1P2|, W2 = |Q1Q2|, D1 = |MQ3|, D2 = |MA|.
struct CFourPointDart {
    CPoint m, apex, q1, q2, q3;
    int w1 = 0, w2 = 0, d1 = 0, d2 = 0;
};
CFourPointDart FourPointDartInSize(const CPoint& p1, const CPoint& p2, const CPoint& apex, const CPoint& waist);
