// What the cutting family's tools share: their cursors and the small
// measures of their geometry.
#pragma once

#include "geometry/Distances.h"
#include "model/elements/GDPLine.h"
#include "geometry/ViewTransform.h"
#include "platform/Lists.h"

namespace cutting {

constexpr int kCursorScissors = 603;
constexpr int kCursorCompletion = 606;

// Closer than t (exact distance).
inline bool IsWithin(CPoint a, CPoint b, double t) {
    double exact = 0.0;
    PointDistanceEx(a, b, exact);
    return exact < t;
}

// A line's polyline in a size, closed by its first point when the line is closed.
inline CPointList ClosedSizePolyline(CGDPLine* line, int size) {
    CPointList polyline;
    line->BuildSizePolyline(size, &polyline);
    if (line->IsClosed() && !polyline.IsEmpty() && polyline.GetTail() != polyline.GetHead())
        polyline.AddTail(polyline.GetHead());
    return polyline;
}

// The parts of a line's polyline inside the outline. A closed line's polyline
// is a ring that starts and ends at its first point: the part that runs
// across that point comes out of the clipping as two pieces, one ending there
// and one starting there, and is one part of the line; they are joined again,
// in the place of the piece that starts there, so the part holding the line's
// first point stays the first.
void ClipLineByOutline(int unitsPerMM, CPointList polyline, bool closed, const CPointList& outline,
                       CPointListArray& parts);

// The closed outline of a box between two view points, in model units.
inline CPointList BoxOutline(const CViewTransform& view, CPoint a, CPoint c) {
    const CPoint p = view.ScreenToModel(a), q = view.ScreenToModel(c);
    CPointList box;
    for (CPoint corner : {p, CPoint(p.x, q.y), q, CPoint(q.x, p.y), p}) box.AddTail(corner);
    return box;
}

}  // namespace cutting
