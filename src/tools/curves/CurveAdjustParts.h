// Small pieces the line-adjust tool's two files share.
#pragma once

#include "geometry/Distances.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/piece/GPCurve.h"

#include <vector>

namespace curve_adjust {

inline CPoint PosOf(const CGDPPoint* point, int size) {
    return point && size >= 0 && size < point->GetPosCount() ? point->GetPos(size) : CPoint(0, 0);
}

inline double Exact(CPoint a, CPoint b) {
    double d = 0.0;
    PointDistanceEx(a, b, d);
    return d;
}

inline CGDPLine* AssistLine(CGPPrimitive* p) {
    auto* assist = dynamic_cast<CGAssistantCurve*>(p);
    return assist ? assist->GetLine() : nullptr;
}

inline std::vector<CGDCtrlPoint*> LineNodes(const CGDPLine* line) {
    std::vector<CGDCtrlPoint*> nodes;
    for (POSITION pos = line->GetFirstNodePosition(); pos;) nodes.push_back(line->GetNextNode(pos));
    return nodes;
}

// A border's own polyline in the size, through its control points as they
// stand, without the seam outline or anything else the curve derives.
inline CPointList OwnPolyline(const CGPCurve& curve, int size) {
    CPointList out;
    POSITION stop = nullptr;
    POSITION pos = curve.FindFirstCorner(&stop);
    CCtrlPointList segment;
    for (int type; (type = curve.GetNextSegment(stop, &pos, &segment)) != 0;) {
        CPointList part;
        curve.BuildSegmentPolyline(type, size, segment, &part);
        for (const CPoint& p : part)
            if (out.IsEmpty() || !(out.GetTail() == p)) out.AddTail(p);
    }
    if (out.GetCount() > 2 && out.GetTail() == out.GetHead()) out.RemoveTail();
    return out;
}

}  // namespace curve_adjust
