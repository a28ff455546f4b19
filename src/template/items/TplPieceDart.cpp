#include "template/items/TplPieceDart.h"

#include "model/draw/NotchBand.h"

#include "geometry/PointsLines.h"
#include "geometry/PolylineParts.h"
#include "geometry/ViewTransform.h"
#include "model/draw/PlotJob.h"
#include "platform/Dc.h"
#include "platform/Rounding.h"

#include <algorithm>
#include <climits>
#include <cmath>

CRect BoundsOfPoints(const CPoint* points, int count) {
    long long x0 = LLONG_MAX, y0 = LLONG_MAX, x1 = LLONG_MIN, y1 = LLONG_MIN;
    for (int i = 0; i < count; ++i) {
        x0 = std::min<long long>(x0, points[i].x);
        y0 = std::min<long long>(y0, points[i].y);
        x1 = std::max<long long>(x1, points[i].x);
        y1 = std::max<long long>(y1, points[i].y);
    }
    if (count <= 0) return CRect(0, 0, 0, 0);
    const auto grown = [](long long v) { return static_cast<int>(std::min<long long>(v + 1, INT_MAX)); };
    return CRect(static_cast<int>(x0), static_cast<int>(y0), grown(x1), grown(y1));
}

CRect CTplDartShape::GetBounds() const {
    const CPoint points[] = {Base, Apex, LegEnd1, FoldPoint, LegEnd2};
    return BoundsOfPoints(points, 5);
}

CRect TurnedBoundsOfPoints(const CPoint* points, int count, int cx, int cy, double sine, double cosine) {
    int x0 = INT_MAX, y0 = INT_MAX, x1 = INT_MIN, y1 = INT_MIN;
    for (int i = 0; i < count; ++i) {
        CPoint t = points[i];
        RotatePointInPlace(t, cx, cy, sine, cosine);
        x0 = std::min(x0, t.x);
        y0 = std::min(y0, t.y);
        x1 = std::max(x1, t.x);
        y1 = std::max(y1, t.y);
    }
    CRect r(x0, y0, x1, y1);
    if (x1 < x0 || y1 < y0) r.SetRectEmpty();
    return r;
}

CRect CTplDartShape::GetRotatedBounds(int cx, int cy, double sine, double cosine) const {
    const CPoint points[] = {Base, Apex, LegEnd1, FoldPoint, LegEnd2};
    return TurnedBoundsOfPoints(points, 5, cx, cy, sine, cosine);
}

void SpliceMouth(int scale, CPointList& outline, CPoint l1, CPoint cap, CPoint l2) {
    CPointList mouth;
    for (const CPoint& p : {l1, cap, l2}) mouth.AddTail(p);
    ReplacePolygonSection(scale, outline, mouth);
}

CTplPieceDart::CTplPieceDart(CTplPiece* piece, int subKind) : CTplPieceItem(piece, kDart), m_nSubKind(subKind) {}


void CTplPieceDart::DrawDrillMark(CDC* dc, const CViewTransform& view, CPoint at, int symbol, int radius) {
    DrawDartMark(dc, view, at, symbol, radius);
}

void CTplPieceDart::PlotDrillMark(CPlotJob* job, const CViewTransform& view, CPoint at, int symbol, int radius) {
    PlotDartMark(job, view, at, symbol, radius);
}

int CTplPieceDart::GetNotchCorners(CPoint p, CPoint q, int width, CPoint corners[4]) {
    return ::GetNotchCorners(p, q, width, corners);
}

void CTplPieceDart::DrawLegNotch(CDC* dc, const CViewTransform& view, CPoint p, CPoint q, int type, int width) {
    DrawNotch(dc, view, p, q, type, width);
}

void CTplPieceDart::PlotLegNotch(CPlotJob* job, const CViewTransform& view, CPoint p, CPoint q, int type, int width) {
    PlotNotch(job, view, p, q, type, width);
}
