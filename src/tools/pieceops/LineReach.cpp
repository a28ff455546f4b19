// Where the end of a line meets a piece's outline: on it, along the line's
// straight extension, or at a crossing the line overshoots.
#include "tools/pieceops/SymmetryOps.h"
#include "tools/pieceops/SymmetryHelpers.h"

#include "geometry/Distances.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "geometry/PolylineParts.h"
#include "geometry/RectMapping.h"

// Classifies how one end of a line meets an outline, trying three cases in order: the end already
// on the outline, the end extended straight until it hits, then a crossing of the line itself. The
// first that succeeds fills the result, and a default result comes back when none does.
// SegmentOutline supplies a closed point list joined from one size's border segments.
CLineEndReach ReachOutline(int u, const CPointList& line, const CPointList& outline, bool atStart) {
    CLineEndReach reach;
    if (line.GetCount() < 2 || outline.GetCount() < 2) return reach;
    const CPoint e = atStart ? line.GetHead() : line.GetTail();
    CPointList before, after;
    if (PolylineStartToPoint(u, outline, e.x, e.y, before) && PolylinePointToEnd(u, outline, e.x, e.y, after)) {
        reach.kind = CLineEndReach::OnOutline;
        reach.at = e;
        return reach;
    }
    CPoint beyond = e;
    PointAtDistanceFromPosExtend(u, line, atStart ? line.GetHeadPosition() : line.GetTailPosition(), atStart ? -u : u,
                                 beyond);
    CPointList hits;
    int distance = 0;
    if (beyond != e && IntersectRayPolyline(e.x, e.y, beyond.x, beyond.y, outline, hits) && !hits.IsEmpty()) {
        reach.kind = CLineEndReach::ByRay;
        reach.at = NearestPointInList(e.x, e.y, hits, distance);
        return reach;
    }
    hits.RemoveAll();
    if (!IntersectPolylines(line, outline, hits) || hits.IsEmpty()) return reach;
    reach.kind = CLineEndReach::ByCrossing;
    reach.at = NearestPointInList(e.x, e.y, hits, distance);
    CPointList head, tail;
    PolylineSplitAtPoint(u, line, reach.at.x, reach.at.y, head, tail);
    double headLength = 0.0, tailLength = 0.0;
    PolylineLengthEx(head, headLength);
    PolylineLengthEx(tail, tailLength);
    reach.overshoot = atStart ? headLength : tailLength;
    reach.rest = atStart ? tailLength : headLength;
    return reach;
}

void SegmentOutline(const CGPCurve* curve, int size, CPointList* out) {
    out->RemoveAll();
    for (const symops::CBorderSegment& s : symops::BorderSegments(curve, size)) out->AddTail(s.polyline);
    RemoveDuplicatePointsOpen(*out);
    if (!out->IsEmpty() && out->GetTail() != out->GetHead()) out->AddTail(out->GetHead());
}
