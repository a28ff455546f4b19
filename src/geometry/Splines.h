// Interpolating cubic splines through points (chord-length parameter, sampled
// within a flatness tolerance of at least half a unit), the two tridiagonal
// solvers behind them, the parabola through three points, and the choice of key
// points through which the spline reproduces a densely sampled outline.
#pragma once

#include "geometry/OutlineVertex.h"
#include "platform/Lists.h"

#include <cstddef>
#include <vector>

// ---- Splines. A closed spline is given with its first point repeated at the end
// and comes out as a ring without the repeat. The tolerance is raised to 0.5.
// Natural ends have no curvature; otherwise an end segment is a parabola. A start
// (end) tangent point differing from the first (last) point fixes the end's
// direction: from T0 to the first point, from the last point to T1.
// 1 and the samples, or 0 and a copy of the input when no spline can be built
// (fewer than 3 distinct points, 4 for a closed one, or a singular system).
int SplineThroughPointsEx(const CPointList& in, int closed, double tol, CPointList& out, int startTangent,
                          CPoint startPoint, int endTangent, CPoint endPoint, int natural);
int SplineThroughPoints(const CPointList& in, int closed, double tol, CPointList& out, int natural);
int MakeSplineThroughPoints(const CPointList& in, int closed, double tol, CPointList& out, int natural);
int MakeSplineThroughPointsEx(const CPointList& in, int closed, double tol, CPointList& out, int startTangent,
                              CPoint startPoint, int endTangent, CPoint endPoint, int natural);
// The unrounded samples of the natural spline through p (no two neighbours
// equal; closed: the first point repeated at the end), refined as above; knot
// marks the samples that are points of p; at most maxPerSpan samples go into
// one span. 0 and nothing when no spline can be built (fewer than 3 points, 4
// closed, or a singular system).
int SplineSamplesThrough(const std::vector<CPoint>& p, int closed, double tol, std::vector<CDPoint>& out,
                         std::vector<char>& knot, std::size_t maxPerSpan);
// The same from the sampler as first built, which refined a linked list in
// place; the reference SplineSamplesThrough is held to, sample for sample.
int SplineSamplesThroughPlain(const std::vector<CPoint>& p, int closed, double tol, std::vector<CDPoint>& out,
                              std::vector<char>& knot, std::size_t maxPerSpan);

// ---- Solvers. A row of the tridiagonal system: the diagonal d, the coefficient u
// of x(i+1) in equation i and the coefficient l of x(i) in equation i+1.
struct CTriRow {
    double d = 0, u = 0, l = 0;
};
// A row of the cyclic system adds e, the coefficient of the last variable in
// equation i (row n-2 holds the coefficient of x(0) in the last equation).
struct CCyclicRow {
    double d = 0, u = 0, e = 0, l = 0;
};
// 1 and the solution in place of r, 0 when a pivot is negligible. The rows change.
int SolveTridiagonal(CTriRow* rows, int n, double* r);
// The same for the cyclic system; needs n >= 3.
int SolveCyclicTridiagonal(CCyclicRow* rows, int n, double* r);

// ---- The parabola through the first three input points, sampled into a copy of
// the input until every segment lies within tol of it. Always 1.
int SampleParabolaThrough3Points(const CPointList& in, double tol, CPointList& out);
// (1-t)²·P0 + 2t(1-t)·Q + t²·P2, rounded.
CPoint QuadBezierPoint(CDPoint p0, CDPoint q, CDPoint p2, double t);
// The t at which the quadratic curve runs parallel to S→E; -1 when it never does.
double QuadBezierParallelParam(CDPoint p0, CDPoint q, CDPoint p2, CPoint s, CPoint e);

// ---- Key points. s is the style's units per millimetre (used as a squared
// neighbourhood radius); callers pass tol = s / 10.
// Tagged (1 or 3) vertices and both ends (tag 0) stay; vertices tagged 1 are added
// where the spline through the kept points leaves the outline by more than tol.
int FitCurveKeyPoints(int s, const CVertexList& in, double tol, CVertexList& out);
int FitClosedCurveKeyPoints(int s, const CVertexList& in, double tol, CVertexList& out);
// Adds sample points to keys until the spline through them stays within tol; 0
// for fewer than 3 samples.
int FitKeyPointsToSamples(int s, const CPointList& samples, double tol, CPointList& keys);
int FitClosedKeyPointsToSamples(int s, const CPointList& samples, double tol, CPointList& keys);
// The point of A farthest from B measured along A's normal; dev gets the distance.
CPoint MaxNormalDeviation(int s, const CPointList& a, const CPointList& b, double& dev);
