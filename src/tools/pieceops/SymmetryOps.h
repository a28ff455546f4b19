// Stateless operations behind making a piece symmetric, dividing, folding out
// and joining pieces: making two border points segment ends, turning darts and
// pleats into assistant lines, and preparing a fold axis. They use only the
// style of the points and pieces they are given.
#pragma once

#include "platform/Lists.h"
#include "platform/Types.h"

class CGPattern;
class CGPCurve;
class CGPCtrlPoint;
class CGPPrimitive;
class CGDPPoint;
class CGDPLine;
class CGAssistantCurve;
class CGDart;
class CGPleat;

using CCtrlPointList = CList<CGPCtrlPoint*>;

// ---- Border points as segment ends.

// The position in the list of the first control point whose design point lies
// at q in the size; failing that, of the first one closer than 0.1 mm; null
// when none.
POSITION FindCtrlPointAt(int size, CPoint q, const CCtrlPointList& list);
// Replaces the inner control points of a stretch (first and last stay) so that
// they follow the polyline of the segment type. Points found on the refit are
// reused, new ones are made on the stretch's curve, graded along it.
// `innerType` is the type given to the new points (0 leaves them untyped).
void RefitBorderStretch(int size, CPointList& polyline, int segmentType, CCtrlPointList& stretch,
                        int innerType = 0);
// Makes A and B segment ends of their border, keeping the outline's shape.
// Nothing when either is null or they are the same point.
void SplitBorderAtPoints(CGPCtrlPoint* a, CGPCtrlPoint* b);

// ---- Darts and pleats to assistant lines.

// The dart or pleat that opens or closes at a border point of type 32 or 64.
CGPPrimitive* FindDartOrPleatAtPoint(const CGPCtrlPoint* point);
// Darts and pleats that open across A or B, seen walking the border from A
// forward and from B backward to the nearest corner or leg point, become lines.
void DissolveItemsOpenedAt(CGPCtrlPoint* a, CGPCtrlPoint* b);
void DartToAssistantLines(CGDart* dart);
void PleatToAssistantLines(CGPleat* pleat);
// A new line of the piece: the line mirrored about q1-q2 in every size (a
// plain copy when they coincide); when e1 and e2 are both given the end nodes
// take them, the one nearer the first node first.
CGDPLine* MirrorDesignLine(CGDPLine* line, CGDPPoint* q1, CGDPPoint* q2, CGDPPoint* e1 = nullptr,
                           CGDPPoint* e2 = nullptr);
CGDPPoint* DuplicateDesignPoint(CGDPPoint* point);
CGDPLine* CloneDesignLine(CGDPLine* line);
// Moves, turns and scales the line in every size so that it runs from p to q.
void FitDesignLineBetween(CGDPLine* line, CGDPPoint* p, CGDPPoint* q);
// A new assistant curve of the piece along the line, listed in the sizes that
// list `like` (every size when null).
CGAssistantCurve* AddAssistantCurveFor(CGPattern* piece, CGDPLine* line, const CGPPrimitive* like);
// A new straight line of the piece from a to b, its two nodes graded.
CGDPLine* AddTwoPointLine(CGPattern* piece, CGDPPoint* a, CGDPPoint* b);

// ---- Line ends and an outline.

// How an end of an open polyline reaches a closed outline (u: units per mm).
struct CLineEndReach {
    enum EKind { None, OnOutline, ByRay, ByCrossing } kind = None;
    // ByRay: where the ray 1 mm beyond the end meets the outline nearest the
    // end; ByCrossing: the crossing nearest the end.
    CPoint at{0, 0};
    // ByCrossing: the lengths past the crossing (at the end's side) and of the rest.
    double overshoot = 0.0;
    double rest = 0.0;
};
CLineEndReach ReachOutline(int u, const CPointList& line, const CPointList& outline, bool atStart);
// A curve's outline in the size built segment by segment, repeats removed, closed.
void SegmentOutline(const CGPCurve* curve, int size, CPointList* out);

// ---- The fold axis.

// Orders A and B so that the counter-clockwise part from A to B is not the
// longer one.
void OrderAxisPoints(CGPCtrlPoint*& a, CGPCtrlPoint*& b);
// Every size but the base size moved and turned so that its axis lies on the
// base size's axis line; an ungraded grain line stays.
void AlignSizesOnAxis(CGPCtrlPoint* a, CGPCtrlPoint* b);
// Notches standing at the point turned to 0 or 180 degrees.
void SetAxisPointNotchAngle(CGPCtrlPoint* point);
void DeleteNotchesAtPoint(CGPCtrlPoint* point);
// Notches strictly inside the counter-clockwise part from A to B (more than
// 1 mm from both ends) are deleted.
void DeleteAxisEdgeNotches(CGPCtrlPoint* a, CGPCtrlPoint* b);
// No seam allowance along the shorter part between A and B.
void ClearAxisSeamAllowance(int size, CGPCtrlPoint* a, CGPCtrlPoint* b);
// A quilting bounded by the whole border then runs along its longer part.
void ReanchorQuiltingBoundary(int size, CGPCtrlPoint* a, CGPCtrlPoint* b);
// Notches at A or B lying along the edge turned to halve the outside corner.
void TurnAxisEndNotches(CGPCtrlPoint* a, CGPCtrlPoint* b);
