// Border control points made again for a cut part of a segment keep the old
// ones wherever they land on them, so that what hangs on an old control point
// (notches, seam records, stitches) stays with it.
#pragma once

#include "model/piece/GPCurve.h"

#include <vector>

class CGDPPoint;

// A segment of a border: its control points (both ends included), its type
// and its polyline in a size.
struct CBorderSegmentAt {
    CCtrlPointList points;
    int type = 0;
    CPointList polyline;
};

// The border's segments from its first corner on, with their polylines in
// the size built from the control points alone (no seam outline, no folds);
// none for a border without a corner (one closed ring).
std::vector<CBorderSegmentAt> BorderSegmentsAt(CGPCurve* border, int size);

// The position in the list of the first control point whose design point
// lies closer than the tolerance to the old control point's in the size;
// null when there is none.
POSITION FindNearCtrlPoint(int size, const CGPCtrlPoint* old, const CCtrlPointList& list, double tolerance);

// For each old control point in order: the first new one within the
// tolerance of it (and the old one not yet in the list) gives way to it and
// is deleted. The design points of the deleted ones that no old control
// point stands on are added to `freed` (the caller takes them out of the
// piece).
void ReuseCtrlPoints(int size, const CCtrlPointList& old, CCtrlPointList& fresh, double tolerance,
                     std::vector<CGDPPoint*>* freed);
