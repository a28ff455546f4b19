// How the curves through defining points (splines, polylines, polygons) grade:
// at the base size each point is where it is; in another size the anchors
// stand where they are in that size and carry the other points along.
#pragma once

#include "platform/Lists.h"
#include "platform/Types.h"

#include <vector>

class CTplCurve;
class CTplPoint;

// How the defining points split into anchors and the points they carry:
// open curves, closed ones, and the ends asked for by curve vertices.
enum class EGrading { kOpen, kClosed, kVertex };

int IsGradingAnchor(const CTplPoint* p, const CTplCurve* curve, EGrading rule);

// The positions of the defining points at a size, and which were carried.
// ok is 0 when a position could not be fetched: from the first failure on,
// every later entry repeats what the failing call delivered.
struct CGraded {
    int ok = 1;
    // The entries whose places were worked out: all, or up to the first failure.
    std::size_t worked = 0;
    std::vector<CPoint> positions;
    std::vector<int> free;
};

CGraded GradedPositions(const std::vector<CTplPoint*>& points, const CTplCurve* curve, int size, EGrading rule);

// After an edit has been redistributed: relative points, and where asked the
// curve's own vertex points, take their new places as their drafted ones and
// tell what depends on them; 1 when one did. Missing points are passed over.
int SetRedistributedPlaces(CTplCurve* curve, const std::vector<CTplPoint*>& points, const std::vector<CPoint>& places,
                           int ownVertices);

CPointList ToPointList(const std::vector<CPoint>& points);

// The index of a position in the list, -1 for none.
int NodeIndexOf(const CPointList& list, POSITION at);
// (at) located on the polyline (closed: round its closing side) within the
// tolerance: the foot, its distance, the segment's start and end node and the
// node hit (-1 for none); 0 when it is not on it.
int LocateOnCurvePolyline(const CPointList& polyline, int closed, double tolerance, CPoint at, CPoint& foot,
                          double& distance, int& segment, int& vertex, int& segmentEnd);
// A trim point's place in the walk along the polyline (node k: 2k; just after
// a node when it starts the stretch, just before when it ends it); 0 when it
// is not within 5 units of the polyline.
int TrimKeyOnPolyline(const CPointList& polyline, int closed, CPoint at, int isStart, double& key);

// Whether (start, end) are (first, last) in either order.
int IsEndPair(int start, int end, int first, int last);
