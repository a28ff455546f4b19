/*
 * Supplies what darts of all sub-kinds can use: bounds over the five points of a shape, the splice
 * of a dart mouth into an outline, and the drill mark and leg notch. The static figure methods
 * hold no state; they pass their arguments on to shared drawing helpers, one set for the screen
 * and one for the plotter.
 */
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

CRect CTplDartShape::GetBounds() const {
    const CPoint points[] = {Base, Apex, LegEnd1, FoldPoint, LegEnd2};
    return BoundsOfPoints(points, 5);
}

CRect CTplDartShape::GetRotatedBounds(int cx, int cy, double sine, double cosine) const {
    const CPoint points[] = {Base, Apex, LegEnd1, FoldPoint, LegEnd2};
    return TurnedBoundsOfPoints(points, 5, cx, cy, sine, cosine);
}

void SpliceMouth(int scale, CPointList& outline, CPoint l1, CPoint cap, CPoint l2) {
    // The order l1, cap, l2 is the path the changed outline will follow across the mouth.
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
    // The leading :: picks the free function. Without it the name would find this member, and the
    // call would repeat itself without end.
    return ::GetNotchCorners(p, q, width, corners);
}

void CTplPieceDart::DrawLegNotch(CDC* dc, const CViewTransform& view, CPoint p, CPoint q, int type, int width) {
    DrawNotch(dc, view, p, q, type, width);
}

void CTplPieceDart::PlotLegNotch(CPlotJob* job, const CViewTransform& view, CPoint p, CPoint q, int type, int width) {
    PlotNotch(job, view, p, q, type, width);
}
