// Joining two pieces along the edge they have in common: piece A is moved and
// turned onto piece B in every size (each size by its own transform), the two
// outlines become one border of B, A's other elements and primitives are
// carried into B and A is deleted. Stateless: the join tool, the extended join
// and the symmetric-piece cut all call these.
#pragma once

#include "platform/Lists.h"
#include "platform/Types.h"

#include <functional>
#include <vector>

class CGPattern;
class CGPCurve;
class CGPCtrlPoint;
class CGNotchBase;

// The control points of a border that stay, from the kept arc's head forward
// (counter-clockwise) to its tail, both ends included.
using CKeptArc = std::vector<CGPCtrlPoint*>;

struct CJoinOptions {
    // The former common edge stays as an assistant line (two when its sides
    // differ by 5 mm or more).
    int keepJoinLine = 0;
    // Called once, right before the first change to the style (the caller's
    // undo entry); not called when a check fails first.
    std::function<void()> beforeChange;
};

// Merges A into B along the edge named by A1-A2 on A's border and B1-B2 on
// B's (A1 pairs with B1, A2 with B2). False, with the style as before and
// beforeChange not called, when the arguments are not two different pieces
// with two different points each or an edge's chord is below 5 mm. False
// after beforeChange when no common edge is found: the borders may have taken
// points where the other's touch them or at the other's chord (the caller
// takes its entry back).
bool JoinPatterns(CGPattern* a, CGPCtrlPoint* a1, CGPCtrlPoint* a2, CGPattern* b, CGPCtrlPoint* b1,
                  CGPCtrlPoint* b2, const CJoinOptions& options);

// For one point picked on each border: the other ends of the common edge,
// the neighbouring key points in opposite directions whose edge lengths differ
// least (on a tie A's previous and B's next). Both null when nothing fits.
void FindCommonEdgeFromPoints(int size, CGPCtrlPoint* pointA, CGPCtrlPoint* pointB, CGPCtrlPoint** endA,
                              CGPCtrlPoint** endB);

// ---- Border items on a border shortened to its kept arc.
// Notches, darts and pleats on the border that cannot stay are deleted,
// notches whose references go are re-anchored on the arc's ends.
void UpdateBorderItems(int size, CGPCurve* border, const CKeptArc& kept);
void ReplaceNotchOnKeptArc(int size, CGNotchBase* notch, const CKeptArc& kept);
// Whole-border quilting ranges become the kept arc.
void UpdateQuiltRanges(CGPCurve* border, const CKeptArc& kept);
// The stitch records of the border's points carried to the arc's ends: a
// lone record running round the whole border becomes a run from the head to
// the tail; otherwise a run that went on over the part that goes starts again
// at the head, and one that came over it ends at the tail.
void CarrySeamParamsToEnds(CGPCurve* border, const CKeptArc& kept);
// The polyline's length without the dart and pleat openings of the border.
int LengthAlongBorder(int size, CGPCurve* border, const CPointList& polyline);
// The border's polyline in the size from the arc's head forward to its tail.
bool KeptPolyline(int size, CGPCurve* border, const CKeptArc& kept, CPointList* out);
