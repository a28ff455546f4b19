// The locating frame of a camera picture: the dark marks at its corners and
// division points found, ordered around the frame (A top left, along the
// top to B, down the right side to C, back along the bottom to D, up the
// left side) and, for a colour picture, painted over in the run's copy of
// the picture so that they are not taken for pieces. With the user's own
// locating points the marks found confirm the four corners (within 11
// pixels), and each point on the frame's sides that close to a mark takes
// the mark's centre: a point clicked 3 pixels off would otherwise move
// every piece by that much.
//
// A frame of nAB - 1 divisions along AB and nBC - 1 along BC below holds
// nAB marks on the top and bottom sides and nBC on the left and right, 2 x
// (divisions AB + divisions BC) in all.
#pragma once

#include "digitize/photo/recognition/ContourSelection.h"
#include "digitize/photo/recognition/Recognition.h"

// After the dark mask: its region borders traced, the marks assigned and
// painted out. 1 when the frame was found.
int FindLocatingMarks(COPRRecognition& run);
// A mark is far smaller than the spacing of the frame's marks: a contour
// wider or taller than half a cell of the picture's (divisions + 1) cells
// is a dark piece, not a mark, and would take a mark's place in the walk.
void DropContoursLargerThanMarks(COPRRecognition& run);
// How large, in pixels across, a dark mark may be in a picture of this size
// to be found as a mark: a smaller disc traces too short a border (its
// least, found by tracing discs as the recognition traces the picture); a
// larger one is taken for a piece. least above most: no mark can be found.
struct COPRMarkSizes {
    int least = 0, most = 0;
};
COPRMarkSizes LocatingMarkSizes(int width, int height, const COPRFrameSettings& settings);
int AssignLocatingMarks(COPRRecognition& run);
// Walks the frame from the top-left band; consumes centres.
int AssignMarksAlongFrame(COPRRecognition& run, CPointList& centres);
// The next mark of the walk, taken out of centres; 0 when none is left (a
// mark missing from the frame).
int PickMarkInBand(CPointList& centres, const CRect& band, int side, CPoint& mark, const CPointList& marksSoFar);
// Each of the user's points on the frame's sides with a mark centre closer
// than 11 pixels takes that centre: a click lands a few pixels off, a traced
// mark does not. The inner points (no mark there) stay as placed.
void SnapPointsToMarks(COPRFrameSettings& settings, const CPointList& centres);
// 0 when the user's corners are confirmed, 1 when not, 2 when the user's
// list does not hold the frame's points; the points snapped to the marks
// first.
int CheckMarksAgainstPoints(COPRRecognition& run, CPointList& centres);
void PaintOutMarks(COPRRecognition& run);

// Palette pictures: the marks taken out of the traced contours, by the
// picture's perimeter cells or the user's corner cells (and then every mark
// within 11 pixels of one of the user's perimeter points); the rest kept
// when inside the frame.
int SeparateMarkContours(COPRRecognition& run);
int CheckCornerMarks(COPRRecognition& run, COPRMarkList& marks);
int FindCornerMarks(const COPRRecognition& run, COPRMarkList& marks, CPoint& a, CPoint& b, CPoint& c, CPoint& d);
int AssignMarksByCells(COPRRecognition& run, COPRMarkList& marks, int width, int height);
