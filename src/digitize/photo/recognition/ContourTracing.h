// The contour tracers: set cells of a mask into ordered point lists that
// follow the picture's lines. Each step looks for the next set cell on
// square rings around the current one (read clockwise from the right,
// y down) and takes the candidate that goes on most nearly straight; every
// cell taken is cleared, so a cell joins one contour at most and a second
// tracing of the same mask finds nothing new.
//
// | tracer              | for                         | accepted contours                    |
// |---------------------|-----------------------------|--------------------------------------|
// | TraceClosedContours | scanned pattern drawings     | closed outlines (back-trace, peeling) |
// | TraceOpenLines      | scanned structure drawings   | open lines of more than 10 points    |
// | TraceContoursCamera | camera pictures (marks too)  | closed region borders, loops cut     |
#pragma once

#include "digitize/photo/recognition/PhotoMasks.h"
#include "digitize/photo/recognition/PolylineMeasures.h"

// The smallest of x, y, width - x and height - y.
int BorderDistance(int x, int y, int width, int height);
// The first set cell of the ring of radius r in ring order.
int FindInRing(const COPRMask& mask, int x, int y, int r, CPoint& next);
// Every set cell of the ring in ring order; their number.
int CollectRing(const COPRMask& mask, int x, int y, int r, std::vector<CPoint>& points);
int FirstRingNeighbour(const COPRMask& mask, int x, int y, CPoint& next);
int PickRingCandidate(const COPRMask& mask, const COPRTrace& trace, int x, int y, int n, CPoint& next);
int PickRingCandidateCamera(const COPRMask& mask, const COPRTrace& trace, int n, CPoint& next);
// An empty trace starts at (x, y); one holding points goes on from its last.
void TraceContour(COPRMask& mask, int x, int y, bool patternDrawing, COPRTrace& trace);
void TraceContourCamera(COPRMask& mask, int x, int y, COPRTrace& trace);

void TraceClosedContours(COPRMask& mask, CPointListArray& contours);
void TraceOpenLines(COPRMask& mask, CPointListArray& contours);
void TraceContoursCamera(COPRMask& mask, CPointListArray& contours);
// A camera picture's traced border is kept when it holds more points than
// this: 10 in a picture up to 2000 pixels wide or tall, else 20.
std::size_t CameraContourLeastPoints(int width, int height);
// As above with that number given: a mask cut from a larger picture.
void TraceContoursCamera(COPRMask& mask, CPointListArray& contours, std::size_t leastPoints);

CPointList TraceToList(const COPRTrace& trace);
