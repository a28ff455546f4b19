#include "template/pieces/TplPieceRefs.h"

#include "template/TplSettings.h"
#include "template/TplStyle.h"
#include "template/curves/TplCurve.h"
#include "template/points/TplPoint.h"

#include "geometry/Palette.h"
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

int TplSkipsPlacedPlot(const CPlotJob* job) {
    return !job || (!job->HasCutter() && g_TplSettings.plotItemsOnCutterOnly) ? 1 : 0;
}

void TplSetItemPen(CPlotJob* job, int lineType, int colour) {
    job->SetPen(job->GetCurrentPen(), lineType, g_TplSettings.plotPenWidth / 100.0, GetPlotDashLength(lineType));
    job->SetPenColor(job->GetCurrentPen(), GetPaletteColor(colour));
}

void TplResetPenOne(CPlotJob* job) {
    job->SetPen(1, 0, g_TplSettings.plotPenWidth / 100.0, 3.0);
    job->SetPenColor(1, GetPaletteColor(g_TplSettings.penColorIndex));
}

void TplWritePoint(CArchive& ar, const CPoint& p) { ar << static_cast<int>(p.x) << static_cast<int>(p.y); }
