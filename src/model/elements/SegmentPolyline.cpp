// The segment polyline shared by design lines and piece curves.
#include "model/elements/SegmentPolyline.h"

#include "geometry/PolylineParts.h"
#include "geometry/Splines.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"

namespace {
// A tangent point's position in the size; the origin when there is none there.
CPoint TangentAt(const CGDPPoint* tangent, int size) {
    // A tangent node that has no position in this size is treated like a missing one, so GetPos is
    // not reached with an index past its count.
    return tangent && size < tangent->GetPosCount() ? tangent->GetPos(size) : CPoint();
}

void CloseRing(CPointList& out) {
    // GetHead needs an element, so an empty list stays empty; otherwise n points become n + 1.
    if (!out.IsEmpty()) out.AddTail(out.GetHead());
}
}  // namespace

int SegmentPolylineFromPositions(int type, const CPointList& positions, const CGDPPoint* startTangent,
                                 const CGDPPoint* endTangent, int size, double tol, CPointList& out) {
    // Clearing comes first, so out must not be the same list as positions.
    out.RemoveAll();
    if (positions.IsEmpty()) return 1;
    switch (type) {
    case SEG_SPLINE:
    case SEG_SPLINE_NATURAL:
        SplineThroughPointsEx(positions, 0, tol, out, startTangent ? 1 : 0, TangentAt(startTangent, size),
                              endTangent ? 1 : 0, TangentAt(endTangent, size), type == SEG_SPLINE_NATURAL ? 1 : 0);
        break;
    case SEG_CLOSED_SPLINE: {
        CPointList ring(positions);
        // The input ring is closed on a copy, which makes the spline run back to the first node
        // while positions stays untouched.
        ring.AddTail(ring.GetHead());
        SplineThroughPoints(ring, 1, tol, out, 1);
        CloseRing(out);
        break;
    }
    case SEG_STRAIGHT: out = positions; break;
    case SEG_POLYGON:
        out = positions;
        CloseRing(out);
        break;
    case SEG_ARC:
    case SEG_CIRCLE: {
        // With fewer than three nodes this leaves the cleared list and still returns 1.
        if (positions.GetCount() < 3) break;
        POSITION p = positions.GetHeadPosition();
        const CPoint a = positions.GetNext(p), b = positions.GetNext(p), c = positions.GetNext(p);
        if (type == SEG_ARC) return ArcPolylineThrough3Points(a.x, a.y, b.x, b.y, c.x, c.y, out, tol);
        // The result is kept until the ring is closed, because the three points left by a failure
        // are closed too.
        const int ok = CirclePolylineThrough3Points(a.x, a.y, b.x, b.y, c.x, c.y, out, tol);
        CloseRing(out);
        return ok;
    }
    default: break;
    }
    return 1;
}
