/*
 * Looks up drafting elements for piece items, finds their positions and sets the plot pen, holding
 * no state of its own. Re-binding goes from pointer to index in one style and from index to
 * pointer in the other, so both styles must list their elements in the same order. A missing style
 * or element passes through as null, -1 or 0, so the calls can be nested without checks between
 * them.
 */
#include "template/pieces/TplPieceRefs.h"

#include "template/TplSettings.h"
#include "template/TplStyle.h"
#include "template/curves/TplCurve.h"
#include "template/points/TplPoint.h"

#include "geometry/CurvePart.h"
#include "geometry/Distances.h"
#include "geometry/Palette.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineParts.h"
#include "model/draw/PlotHelpers.h"
#include "model/draw/PlotJob.h"
#include "platform/Archive.h"

CTplPoint* TplPointAt(const CTplStyle* style, int index) { return style ? style->GetPointAt(index) : nullptr; }

CTplCurve* TplCurveAt(const CTplStyle* style, int index) {
    return style ? static_cast<CTplCurve*>(style->GetCurveAt(index)) : nullptr;
}

CTplPoint* TplAsPoint(CTplElement* e) {
    return e && e->GetKind() == CTplElement::kPoint ? static_cast<CTplPoint*>(e) : nullptr;
}

CTplCurve* TplAsCurve(CTplElement* e) {
    return e && e->GetKind() == CTplElement::kCurve ? static_cast<CTplCurve*>(e) : nullptr;
}

int TplIndexOf(const CTplStyle* style, const CTplElement* e) { return style && e ? style->GetElementIndex(e) : -1; }

CTplPoint* TplSamePointIn(const CTplStyle* to, const CTplStyle* from, const CTplPoint* e) {
    return e ? TplPointAt(to, TplIndexOf(from, e)) : nullptr;
}

CTplCurve* TplSameCurveIn(const CTplStyle* to, const CTplStyle* from, const CTplCurve* e) {
    return e ? TplCurveAt(to, TplIndexOf(from, e)) : nullptr;
}

int TplPositionOf(CTplPoint* point, int size, CPoint& out) { return point && point->GetPosition(size, out) ? 1 : 0; }

int TplHitsPointAtBase(const CTplStyle* style, CTplPoint* point, int x, int y, double tolerance, double* distance) {
    CPoint at;
    if (!style || !TplPositionOf(point, style->GetBaseSizeIndex(), at)) return 0;
    // The rounded distance is what gets compared: a true 2.4 counts as 2 and passes a tolerance of
    // 2.2.
    const int d = PointDistance(CPoint(x, y), at);
    if (d > tolerance) return 0;
    if (distance) *distance = d;
    return 1;
}

int TplSkipsPlacedPlot(const CPlotJob* job) {
    // A null job counts as skipped, so after a 0 the caller has a job to plot on.
    return !job || (!job->HasCutter() && g_TplSettings.plotItemsOnCutterOnly) ? 1 : 0;
}

void TplSetItemPen(CPlotJob* job, int lineType, int colour, double pattern) {
    job->SetPen(job->GetCurrentPen(), lineType, g_TplSettings.plotPenWidth / 100.0,
                pattern < 0.0 ? GetPlotDashLength(lineType) : pattern);
    job->SetPenColor(job->GetCurrentPen(), GetPaletteColor(colour));
}

void TplResetPenOne(CPlotJob* job) {
    job->SetPen(1, 0, g_TplSettings.plotPenWidth / 100.0, 3.0);
    job->SetPenColor(1, GetPaletteColor(g_TplSettings.penColorIndex));
}

// The casts fix the record at two ints, x first, whatever type the coordinates have.
void TplWritePoint(CArchive& ar, const CPoint& p) { ar << static_cast<int>(p.x) << static_cast<int>(p.y); }

int TplCurvePart(CTplCurve* curve, CTplPoint* start, CTplPoint* end, int size, CPointList& out) {
    out.RemoveAll();
    CPoint a;
    CPoint b;
    if (!curve || !TplPositionOf(start, size, a) || !TplPositionOf(end, size, b)) return 0;
    const CTplStyle* style = curve->GetStyle();
    CPointList poly;
    curve->BuildPolyline(size, poly);
    CTplPoint* first = nullptr;
    CTplPoint* last = nullptr;
    curve->GetFirstLastPoints(first, last);
    const bool ring = first && first == last;
    // The first point of a closed curve is also its last, so its position alone cannot tell which
    // end is meant; the flags say when start or end is that point.
    CurvePartOf(curve->GetSubKind(), poly, a, b, style ? style->GetScale() : 100,
                {ring, ring && start == first, ring && end == first}, out);
    // 1 means that both positions were found; out may still be empty.
    return 1;
}
