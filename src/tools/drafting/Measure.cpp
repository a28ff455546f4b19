// Measures shared by the drafting tools.
#include "tools/drafting/Measure.h"

#include "geometry/Distances.h"
#include "geometry/PolylineLocate.h"
#include "geometry/PolylineParts.h"
#include "model/CurrentUnits.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GPointMark.h"
#include "model/piece/GPattern.h"
#include "settings/ViewSettings.h"
#include "tools/TKSTool.h"

// Measures along polylines and creates design points with their marks. LengthToPoint and
// PointAlongPolyline are inverse to each other, turning a point into a length from the first point
// and back. A point made by NewDesignPoint on a piece needs AddPointMark as a separate call to
// show there.
double LengthToPoint(const CPointList& polyline, CPoint p) {
    if (polyline.GetCount() < 2) return -1.0;
    if (p == polyline.GetHead()) return 0.0;
    CPointList head;
    if (!PolylineStartToPoint(GetCurrentUnitsPerMM(), polyline, p.x, p.y, head)) return -1.0;
    return ExactPolylineLength(head);
}

CPoint PointAlongPolyline(const CPointList& polyline, double distance) {
    // Preset to the first point, or to the origin for an empty polyline, before the search fills
    // it in.
    CPoint p = polyline.GetCount() ? polyline.GetHead() : CPoint(0, 0);
    POSITION a = nullptr, v = nullptr, e = nullptr;
    PointAtDistanceFromEnds(polyline, distance, p, a, v, e);
    return p;
}

CGDPPoint* NewDesignPoint(CGPattern* piece, CPoint at, int visible) {
    CGStyle* style = CTKSTool::GetStyle();
    auto* point = piece ? new CGDPPoint(piece, g_LineColor, visible) : new CGDPPoint(style, g_LineColor, visible);
    // Index -1 addresses all sizes at once, so the new point starts ungraded.
    point->SetPos(-1, at.x, at.y);
    point->MarkChanged(-1);
    if (piece) piece->AddCtrlPoint(point);
    else style->AddCtrlPoint(point);
    return point;
}

void AddPointMark(CGPattern* piece, CGDPPoint* point, const CGPPrimitive* reference) {
    if (!piece || !point) return;
    CGPointMark* mark = CGPointMark::CGPointMarkWithPoint(piece, point);
    piece->AddPrimitive(mark);
    for (int s = 0; s < piece->GetSizeListCount(); ++s)
        if (!reference || piece->IsInSize(s, reference)) piece->AddToSize(s, mark);
}
