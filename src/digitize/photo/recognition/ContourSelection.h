// The selection rules of the camera pictures' contours: which lie inside
// the locating frame, which are nested in others, which lie wholly inside a
// region, which mark candidate belongs to a grid cell and where the frame's
// marks are pushed out to make a safe region; and the camera chains' last
// stage, the remaining contours simplified and vectorised as outlines or
// lines.
//
// Point tests are those of a polygon (1 inside, 0 on the outline within 3
// pixels, -1 outside); a polygon is taken as closed.
#pragma once

#include "digitize/photo/OPRData.h"
#include "digitize/photo/recognition/OutlineVectorise.h"
#include "digitize/photo/recognition/PhotoMasks.h"

#include <vector>

// A candidate locating mark: the mean point of its contour and the contour.
struct COPRMark {
    CPoint centre;
    CPointList outline;
};
using COPRMarkList = std::vector<COPRMark>;

// More than the limit (100, or half of a shorter contour) of P's points
// inside Q's bounding box: 1; more outside: 0; Q of 3 points or fewer: 1; a
// box under 10 pixels both ways: 0.
int IsMostlyInsideBox(const CPointList& p, const CPointList& q);
// More than 10 of P's points strictly inside Q before more than 10 others.
int IsMostlyInsidePolygon(const CPointList& p, const CPointList& q);
// Every point of P strictly inside Q (Q of 3 points or fewer: 1).
int IsWhollyInsidePolygon(const CPointList& p, const CPointList& q);

// Drops the contours not mostly inside the frame's box, then those mostly
// inside another contour (holes and details of a piece).
void KeepContoursInFrame(const CPoint& a, const CPoint& b, const CPoint& c, const CPoint& d,
                         CPointListArray& contours);
// Every later contour mostly inside an earlier one's box goes.
void RemoveNestedContours(CPointListArray& contours);
void RemoveContoursInside(CPointListArray& contours, const CPointList& polygon);

// The mark of a cell: one candidate gives its extent centre and goes; of
// several, those wholly inside go and the longest gives the centre.
int TakeMarkInPolygon(COPRMarkList& marks, const CPointList& polygon, CPoint& out);
void RemoveMarkAt(COPRMarkList& marks, const CPoint& centre);
int IsMarkInsidePolygon(const COPRMark& mark, const CPointList& polygon);
// A frame's mark centres moved outwards by the margin (a list of another
// length than 2 x (nAB + nBC) stays as it is).
void OffsetMarksOutwards(CPointList& centres, int nAB, int nBC, int margin);

// The camera chains' last stage: each contour thinned when long, its loops
// cut, replaced in place, and one of more than 20 points vectorised into an
// outline (more than 3 vertices) or a line (more than 2; a line whose ends
// lie within 5 pixels both ways is closed by repeating its first vertex).
// Contours are vectorised on up to `threads` threads and their results
// appended in contour order. Outlines are emptied first, lines appended to.
void VectoriseContoursCamera(CPointListArray& contours, const COPRVectoriseSettings& settings,
                             COPRVertexListArray& outlineVertices, CPointListArray& outlines,
                             COPRVertexListArray& lineVertices, CPointListArray& lines, int threads,
                             const COPRProgress& progress = {}, int from = 75, int to = 100);
