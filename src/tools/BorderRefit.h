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
// the size built from the control points alone (no seam outline, no folds).
// A border without a corner is one closed segment: all its control points,
// its polyline closed on its first point. None for a null border.
std::vector<CBorderSegmentAt> BorderSegmentsAt(CGPCurve* border, int size);

// The key points of a cut part of a segment, from the positions of the
// segment's own control points: the part itself when it has two points or
// fewer; the positions when they span the part (the segment's type kept);
// else the part's ends and the inner points that are positions, refined by
// the segment type (a spline fit, three points of an arc, every point of a
// straight run). The type the key points stand for (a spline 1, an arc 32,
// a straight run 8). keepNoHistory goes to the spline fit.
int FitPartKeyPoints(int unitsPerMM, const CPointList& part, const CPointList& positions, int segmentType,
                     CPointList* keys, int keepNoHistory);

// New control points of the border for a cut part of a segment (its own
// control points `segment`): one a key point, each on a new design point of
// the piece placed there in the size and graded along the border into the
// other sizes, straight points typed by what the key points stand for (a
// spline's points after the first curve points, its ends graded; a straight
// run's all graded; an arc's middle an arc point; a circle's three arc
// points). Their count; none for
// a part shorter than 0.1 mm or a segment of fewer than two control points.
int MakePartCtrlPoints(int size, CGPCurve* border, const CCtrlPointList& segment, int segmentType, CPointList part,
                       CCtrlPointList* out, int keepNoHistory);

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

// An opening to cut into a border, in a size: the segment the border runs
// into it on, the point there and the design point the border then ends on;
// the segment it leaves it on, the point there and the design point it starts
// again on. Segments are indices into the border's segments.
struct CBorderOpeningCut {
    int first = -1;
    CPoint firstAt{0, 0};
    CGDPPoint* into = nullptr;
    int second = -1;
    CPoint secondAt{0, 0};
    CGDPPoint* out = nullptr;
};

// The border's control points made again about the opening: the first
// segment's part up to firstAt refitted (its own control points kept where
// the new ones fall on them), its last control point on `into` with type 32;
// the second segment's part from secondAt on likewise, its first control
// point on `out` with type 64; the segments between the two dropped. A border
// of one segment whose opening holds the segment's start keeps the part from
// secondAt on to firstAt. The design points of the new control points that
// went again, of the border's own control points the opening took away and of
// an own control point that now carries an end are taken out of the piece
// where nothing else uses them. 1 when
// rebuilt; 0 and nothing changed when a segment index is out of range, the
// two ends fall on one control point or, on a border of several segments, the
// opening runs backwards within one.
int CutBorderAtOpening(int size, CGPCurve* border, const std::vector<CBorderSegmentAt>& segments,
                       const CBorderOpeningCut& cut, int keepNoHistory, int notify);
