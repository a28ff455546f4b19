// Traced contours into the vertex lists the photo window shows and edits.
//
// VectoriseOutline: corners (angles below 150 degrees over ten steps either
// way) break a closed contour into runs; a curved run keeps the knots of an
// interpolating spline that follows its pixels within 1.5 pixels on
// average, a straight run only its corners; corners cut off by the tracing
// are restored and every vertex snapped onto the traced pixels. A pattern
// drawing's outline is then cleaned as a piece: clusters of close corners
// reduced to the sharpest, repeats dropped, corners fixed, one orientation,
// starting at a corner.
//
// VectoriseScanContours: the scanner chains' last stage, pieces (pattern
// drawing) or open lines (structure drawing) from the traced contours.
#pragma once

#include "digitize/photo/OPRData.h"
#include "digitize/photo/recognition/PhotoMasks.h"

#include <vector>

// The settings a vectorisation reads, copied at the recognition's request.
struct COPRVectoriseSettings {
    bool patternDrawing = true;
    double pixelsPerMMX = 300 / 25.4;
    // The current style's units per millimetre: the contour cuts of the
    // corner clean-up locate their points within 0.05 mm of it.
    int unitsPerMM = 100;
};

// A contour point and whether it is a corner.
struct COPRMarkedPoint {
    CPoint p;
    int corner = 0;
};
using COPRMarkedList = std::vector<COPRMarkedPoint>;

void VectoriseOutline(CPointList contour, COPRVertexList& vertices, const COPRVectoriseSettings& settings);
int DetectCorners(const CPointList& contour, COPRMarkedList& marked);
CPoint PointStepsAway(const CPointList& list, const CPoint& p, bool forwards, int k);
void FitSegmentKnots(const CPointList& run, CPointList& knots);
double MeanDeviationFromCurve(const CPointList& run, const CPointList& curve, CPoint& worst, int& worstIndex);
int InsertSortedIndex(CList<int>& list, int v);
void MergeCloseCorners(COPRVertexList& vertices);
void SnapVerticesToContour(const CPointList& contour, COPRVertexList& vertices);

void GroupCloseCorners(const CPointList& contour, COPRVertexList& vertices, int unitsPerMM);
void CollapseCornerGroup(COPRVertexList& vertices, const COPRVertexList& group);
int FindVertexIndex(const COPRVertexList& list, const COPRVertex& v);
void RemoveRepeatedVertices(COPRVertexList& vertices);
void NormaliseVertexOrder(COPRVertexList& vertices);

// One contour's vectorised result, kept or not.
struct COPRVectorised {
    COPRVertexList vertices;
    CPointList polyline;
    bool kept = false;
};
// The kept results appended in order, as outlines or as lines.
void AppendVectorised(std::vector<COPRVectorised>& results, bool patternDrawing, COPRVertexListArray& outlineVertices,
                      CPointListArray& outlines, COPRVertexListArray& lineVertices, CPointListArray& lines);

// work(i) for each of n contours on up to `threads` threads (0 every core);
// the calling thread posts contour i's position, from + i (to - from) / n,
// as soon as contours 0..i are done, so the bar moves in contour order while
// the work runs in parallel. Nothing is posted for no contours.
void VectoriseEachContour(int n, int threads, const COPRProgress& progress, int from, int to,
                          const std::function<void(std::size_t)>& work);

// Thins the contours in place and fills outlines (emptied first) or appends
// lines; 1 when the window would hold at least one piece or line. Contours
// are vectorised on up to `threads` threads (0 every core), their results
// appended in contour order whatever the count.
int VectoriseScanContours(CPointListArray& contours, const COPRVectoriseSettings& settings,
                          COPRVertexListArray& outlineVertices, CPointListArray& outlines,
                          COPRVertexListArray& lineVertices, CPointListArray& lines, const COPRProgress& progress = {},
                          int from = 70, int to = 100, int threads = 1);
