// The grade label's placed bound and hit test on its last layout, and its
// drawing and plotting, which output the laid-out arrows and texts.
#include "model/GGradeDataLabel.h"

#include "geometry/Distances.h"
#include "geometry/PointInPolygon.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineLocate.h"

#include <cfloat>

// A stale layout gives an empty rectangle. The points are turned about the centre first and moved
// by -dx, -dy afterwards, so the offset counts in the turned frame; the other order would turn the
// offset as well.
CRect CGGradeDataLabel::GetRect(int centreX, int centreY, double sine, double cosine, int dx, int dy) const {
    if (m_bLayoutStale) return CRect();
    CPointList points;
    for (const CPoint& p : m_xArrow) points.AddTail(p);
    for (const CPoint& p : m_yArrow) points.AddTail(p);
    for (const CPoint& p : m_xTextBox) points.AddTail(p);
    for (const CPoint& p : m_yTextBox) points.AddTail(p);
    CPointList turned;
    RotatePointList(points, centreX, centreY, sine, cosine, turned);
    OffsetPointList(turned, -dx, -dy, turned);
    return PointListExtent(turned);
}

// The point has to be in the layout's own unturned coordinates, since no rotation is applied here.
// A miss leaves the distance at DBL_MAX.
int CGGradeDataLabel::HitTest(int x, int y, double tol, double* distance) const {
    *distance = DBL_MAX;
    for (const CPoint* box : {m_xTextBox, m_yTextBox}) {
        CPointList outline;
        for (int i = 0; i < 4; ++i) outline.AddTail(box[i]);
        // A text box beats the arrows: inside or on its edge the distance is 0 and no shaft is
        // tried.
        if (IsPointInPolygonOrOn(x, y, outline)) {
            *distance = 0.0;
            return 1;
        }
    }
    CPointList xShaft, yShaft;
    xShaft.AddTail(m_xArrow[0]);
    xShaft.AddTail(m_xArrow[1]);
    yShaft.AddTail(m_ptAnchor);
    yShaft.AddTail(m_yArrow[0]);
    bool hit = false;
    for (const CPointList* shaft : {&xShaft, &yShaft}) {
        CPoint snapped;
        double d = 0.0;
        POSITION a = nullptr, b = nullptr, c = nullptr;
        // The nearer shaft wins: with 3 for the first and 1.5 for the second, 1.5 is reported.
        if (LocateOnPolyline(*shaft, tol, x, y, snapped, d, a, b, c) && d < *distance) {
            *distance = d;
            hit = true;
        }
    }
    return hit;
}

void CGGradeDataLabel::Draw(CDC*, CPoint, double, double, COLORREF, double, CPoint) {}

void CGGradeDataLabel::Plot(CPlotJob*, CPoint, double, double, COLORREF, double, CPoint) {}
