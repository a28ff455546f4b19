// Small operations on pixel polylines shared by the recognition's stages:
// thinning a dense trace, mean and extent centres, the greedy simplification
// that keeps the ends of nearly straight runs with its straightness and bend
// tests, the tracer's acceptance of a next step, and the search for a trace
// end near a point.
#pragma once

#include "platform/Lists.h"
#include "platform/Types.h"

#include <deque>

// A trace under way: cheap at both ends and by index.
using COPRTrace = std::deque<CPoint>;

// The angle at C between the directions to P and to Q, 0 (Q back on P's
// side) to pi (straight on).
double TurnAngle(const CPoint& p, const CPoint& c, const CPoint& q);

// Fewer than 20 points: unchanged; else the first point, every (n + 1)-th
// after it and the last point (twice when the step took it).
void DecimatePolyline(CPointList& polyline, int n);
// Truncated means of x and y; (0, 0) for none.
CPoint MeanPoint(const CPointList& polyline);
void ContourCentres(const CPointListArray& contours, CPointList& out);
// The extent's centre, each extreme held by a single point moved one pixel in.
CPoint ExtentCentre(const CPointList& polyline);
int CountCoordinateEqual(const CPointList& polyline, int v, bool yCoordinate);
void SimplifyPolyline(CPointList& polyline, double tolerance);
// The angle at p2 is 130 degrees or more.
int IsGentleBend(const CPoint& p1, const CPoint& p2, const CPoint& p3);
int IsNearlyStraight(const CPointList& run, const CPoint& q, double tolerance);
double MeanChordDeviation(const CPointList& run);
double PointSegmentDistance(const CPoint& p, const CPoint& a, const CPoint& b);
// Whether candidate c may follow the trace: no spike sharper than 45
// degrees, no step back across the trace's direction.
int AcceptTraceStep(const COPRTrace& trace, const CPoint& c);
// The first of the head's (or tail's) n / 2 + 1 points within tolerance of
// (x, y) in both coordinates; out is the last point looked at.
int FindPointNearInHalf(int x, int y, const COPRTrace& polyline, bool fromHead, int tolerance, CPoint& out);
