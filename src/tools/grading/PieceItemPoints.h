// Where the measuring and aligning tools take a point from a piece item: the
// holes of a drill-hole or buttonhole row and the records of a notch, size by
// size, so that a point made there follows the item in every size.
#pragma once

#include "platform/Lists.h"
#include "platform/Types.h"

#include <functional>
#include <vector>

class CDC;
class CGDCtrlPoint;
class CGNotchBase;
class CGPattern;
class CGPCtrlPoint;
class CGPPrimitive;
class CGStyle;

// The hole positions of a drill-hole or buttonhole row in a size, in order.
CPointList HoleRowPositions(CGPPrimitive* row, int size);
// The first points of a notch's drawn records in a size, in order.
CPointList NotchRecordPoints(CGNotchBase* notch, int size);
// The index of the point of the list nearest to p; -1 for an empty list.
int NearestIndex(const CPointList& points, CPoint p);
// Per size (0 .. sizes-1): the index-th point of points(size), or fallback(size)
// where that size has fewer.
std::vector<CPoint> IndexedPositions(int sizes, int index, const std::function<CPointList(int)>& points,
                                     const std::function<CPoint(int)>& fallback);
// The index-th notch record, drill hole or buttonhole of the item alone, in
// its piece as the view shows it (without a device context, under OpenGL,
// over the background colour first); false when the item has no such one.
bool HighlightItemAt(CDC* dc, const CGStyle* style, CGPPrimitive* item, int size, int index, COLORREF colour,
                     COLORREF background);
// A picked point's own mark in its piece as the view shows it: the control
// point's, else the node's; false when neither is given (nothing drawn).
bool DrawOwnPointMark(CDC* dc, const CGStyle* style, const CGPattern* piece, const CGPCtrlPoint* cp,
                      const CGDCtrlPoint* node, int size, COLORREF colour);
