// Key points against sample polylines: splitting samples at key points, the
// sample farthest from a piece's chord, and the fitting that chooses the few key
// points through which the spline reproduces the samples within a tolerance.
#pragma once

#include "platform/Lists.h"

// Spline options passed through to MakeSplineThroughPointsEx; the spline is closed
// when the samples are (first sample equals the last).
struct CSplineOptions {
    double tolerance = 0.5;
    int startTangent = 0;
    CPoint startPoint;
    int endTangent = 0;
    CPoint endPoint;
    int natural = 1;
};

// Chooses keys (among the samples, from the first to the last) so that every
// sample lies within tol of the spline through them: the given keys, then an even
// subdivision of the worst piece (one key per 10 mm at most), then the farthest
// samples one by one. 1 on success; 0 when the samples themselves became the keys
// (also for fewer than 4 samples). keepNoHistory drops the fallback of the
// subdivision to its best earlier key list.
int FitSplineKeyPointsEx(int scale, const CPointList& samples, CPointList& keys, double splineTol, double tol,
                         int startTangent, CPoint startPoint, int endTangent, CPoint endPoint, int natural,
                         int keepNoHistory);
// Re-spreads the keys of the worst piece evenly along its samples, one key more
// each pass, until the spline keeps within tol or a piece would get keys closer
// than spacing; then falls back to the best earlier key list within 10 × tol
// (unless keepNoHistory). 1 when keys were written.
int FitKeyPointsBySubdivision(const CPointList& samples, CPointList& keys, double splineTol, double tol,
                              double spacing, int startTangent, CPoint startPoint, int endTangent, CPoint endPoint,
                              int natural, int keepNoHistory);
// Inserts the sample farthest from its piece's chord after the key that starts the
// piece; 0 when no piece has an inner sample.
int InsertFarthestKeyPoint(const CPointList& samples, CPointList& keys);
// One piece per stretch of samples between consecutive keys; consecutive pieces
// share their joint point. The first and last samples bound the pieces.
void SplitPolylineAtPoints(const CPointList& samples, const CPointList& keys, CPointListArray& pieces);
// The largest distance of an inner point from the chord first→last (the first of
// equally far points goes to out); -1 and out = (0, 0) for fewer than 3 points.
double FarthestFromChord(const CPointList& list, CPoint& out);
