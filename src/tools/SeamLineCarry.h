// A border's seam-line copy kept through an edit that gives a stretch of the
// border a new shape (a spread cap, a folded-out half), where following the
// border's control points (CSeamLineFollower) is not enough: the control
// points of the stretch are new ones.
#pragma once

#include "platform/Lists.h"
#include "platform/Types.h"

#include <vector>

class CGDPPrimitive;
class CGPattern;
class CGPCtrlPoint;
class CGPCurve;
class CGPPrimitive;
using CGDPPrimitiveList = CList<CGDPPrimitive*>;

// The control points of a's curve from a forward to b (on past the last to
// the first), both included; empty unless they are two points of one curve.
std::vector<CGPCtrlPoint*> CtrlPointsForward(CGPCtrlPoint* a, CGPCtrlPoint* b);

// The border's polyline and its copy's in every size, taken before the edit.
struct CSeamLineBefore {
    CGPCurve* copy = nullptr;
    std::vector<CPointList> border;  // [size]
    std::vector<CPointList> line;    // [size], the copy's
};
// Nothing held (copy null) when the border has no seam-line copy.
CSeamLineBefore TakeSeamLineBefore(CGPCurve* border);

// One piece of the border as it ran before the edit, and where it runs now.
struct CMovedPiece {
    CPointList from, to;
};

// The copy's points that stood beside one of the moved pieces go with it, in
// every size (moved[size], none: that size stays): to the same share of the
// piece's length along its new place, their offset from the piece turned as
// the piece turned there (beside a piece's end it only moves as that end
// did). Points nearer the rest of the border stay. False, and nothing done,
// when no copy was held or the copy is no longer the border's.
bool CarrySeamLineCopy(CGPCurve* border, const CSeamLineBefore& before,
                       const std::vector<std::vector<CMovedPiece>>& moved);

// The piece's seam-line notches that stand on any of the points.
std::vector<CGPPrimitive*> SeamLineNotchesOn(CGPattern* piece, const CGDPPrimitiveList& points);

// The stretch of a border from control point `a` forward to `b` has new
// control points: the copy's points that stood beside the old stretch (its
// ends included) go, and the copy gets one point beside each control point of
// the new stretch, a to b, at the copy's distance from the old border at that
// point's source (sources[i][size]; none, has[i][size] false: the distance
// runs evenly between its neighbours'), on the copy's side of the border.
// Seam-line notches on the points that go go with them, and the piece's
// unused elements are cleaned up: call it once the border has its new control
// points and the edit's own working elements are gone. False, nothing done,
// as above.
bool RebuildSeamLineStretch(CGPCurve* border, const CSeamLineBefore& before, CGPCtrlPoint* a, CGPCtrlPoint* b,
                            const std::vector<std::vector<CPoint>>& sources,
                            const std::vector<std::vector<bool>>& has);
