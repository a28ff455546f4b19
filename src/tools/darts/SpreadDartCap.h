// The cap curve's segments and parts in a size, for the piece variant of the
// spread-dart tool.
#pragma once

#include "platform/Lists.h"
#include "tools/PickRecords.h"

#include <vector>

class CGPCurve;
class CGPCtrlPoint;

namespace spread_cap {

// The curve's segments in the size: control points, segment type and
// polyline (a one-segment curve's closed by repeating its first point).
std::vector<CLineRef> CurveSegments(CGPCurve* curve, int size);
// The curve's own polyline through its segments (closed curves without the
// repeated first point).
CPointList CurvePolyline(CGPCurve* curve, int size);
CPoint CtrlPos(const CGPCtrlPoint* point, int size);
// The cap of every size: the curve from a to b in its own direction.
std::vector<CPointList> CapsInSizes(CGPCurve* curve, CGPCtrlPoint* a, CGPCtrlPoint* b, int u);

// One new control point of the cap: its place in every size and its kind;
// an old control point of the cap that stays in its stead.
struct CNewCtrl {
    std::vector<CPoint> pos;
    int type = 1;
    int grading = 0;
    CGPCtrlPoint* reused = nullptr;
};

// Every old point that lies within 0.1 mm of a new one in the base size
// takes that new one's place and positions (the first new point only with
// the start flag, the last only with the end flag); its kind follows the
// new one's where the new one is a corner or straight point and it was a
// curved one, or where the new one is an opening's end.
void ReuseOldCtrlPoints(const std::vector<CGPCtrlPoint*>& old, std::vector<CNewCtrl>& made, bool startFlag,
                        bool endFlag, int u, int base);

}  // namespace spread_cap
