// Rectangle hit tests of segments and polylines, ordering of rectangles, mapping
// a polyline so that a reference point lands on a target, nearest points, normals
// and tangents at a point on a polyline, straightness, snapping to an axis and
// point-to-polyline distances and deviations.
#pragma once

#include "platform/Lists.h"

using CRectList = CList<CRect>;

// ---- Rectangles.
// 1 when the segment touches the rectangle; the ends are then replaced by the
// points where the segment's line meets the rectangle's sides (or their lines).
int ClipSegmentToRect(CRect rect, CPoint& p1, CPoint& p2);
int ClipSegmentToRectXY(CRect rect, int& x1, int& y1, int& x2, int& y2);
int PolylineIntersectsRect(CRect rect, const CPointList& poly);
int PolylineIntersectsRectPts(const CPointList& poly, int x1, int y1, int x2, int y2);
// Orders by right edge (edges within tol count as equal, then by bottom edge);
// equal rectangles keep their order. Input and output may be the same list.
void SortRectsByRightBottom(const CRectList& in, int tol, CRectList& out);
void ExtendBounds(int x, int y, int& minX, int& minY, int& maxX, int& maxY);

// ---- Mapping about O so that R lands on T (input and output may be the same).
// Rotation and uniform scale |OT| / |OR|.
void MapPolylineSimilar(CPoint o, CPoint r, CPoint t, const CPointList& in, CPointList& out);
// Rotation, and the scale only along O→R.
void MapPolylineStretch(CPoint o, CPoint r, CPoint t, const CPointList& in, CPointList& out);

// ---- Nearest points.
// The first of the nearest points ((0, 0) and 2147483647 for an empty list).
CPoint NearestPointInList(int x, int y, const CPointList& list, int& dist);
int NearestPointPair(const CPointList& a, const CPointList& b, CPoint& aOut, CPoint& bOut);
// Locates A and B within 0.05 mm, inserting each into the caller's polyline when
// it falls inside a segment (the change stays); 1 when A comes first.
int IsPointBeforeOnPolyline(int scale, CPointList& poly, int ax, int ay, int bx, int by);

// ---- Normal and tangent lines (A·x + B·y + C = 0) through (x, y) on the polyline;
// the direction is the mean of the directions to the points dist ahead and behind.
int NormalLineOnPolyline(int scale, const CPointList& poly, int x, int y, double dist, double& a, double& b,
                         double& c);
int TangentLineOnPolyline(int scale, const CPointList& poly, int x, int y, double dist, double& a, double& b,
                          double& c);
int NormalLineOnOutline(int scale, const CPointList& outline, int x, int y, double dist, double& a, double& b,
                        double& c);
int TangentLineOnOutline(int scale, const CPointList& outline, int x, int y, double dist, double& a, double& b,
                         double& c);

// ---- Straightness and snapping.
int IsNearlyStraight(const CPointList& poly, double tol);
// The foot of P2 on the horizontal or vertical through P1 when P1→P2 lies within
// angle degrees of it; 0 otherwise.
int SnapToAxisLine(int x1, int y1, int x2, int y2, double angle, CPoint& out);

// ---- Distances (the largest double stands for none).
// Measures to the foot when it falls strictly inside a segment or on an end.
// (DistanceToPolyline measures differently.)
double PointToPolylineDistance(const CPoint& p, const CPointList& poly);
// One segment's share of PointToPolylineDistance (the foot rounded to a pixel).
double PointToSegmentDistanceRounded(const CPoint& p, const CPoint& s, const CPoint& e);
double PointToPolylineArrayDistance(const CPoint& p, const CPoint* points, int count);
double MaxDeviationFrom(const CPointList& a, const CPointList& b);
double MaxDeviationBetween(const CPointList& a, const CPointList& b);
