// Drawing and plotting of length records: each item's dimension and its label
// with the record's total, where the item lies in the work area.
#include "model/elements/GLengthRecord.h"

#include "geometry/MarkerText.h"
#include "geometry/PointsLines.h"
#include "geometry/TextMeasure.h"
#include "geometry/ViewDraw.h"
#include "geometry/ViewTransform.h"
#include "model/draw/PlotJob.h"
#include "model/elements/GDPPrimitive.h"
#include "model/elements/GStyle.h"
#include "model/piece/GPattern.h"
#include "settings/PlotSettings.h"
#include "settings/ViewSettings.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// The dimension line on screen: a solid pen 1.4 pixels wide.
constexpr float kDimensionWidth = 1.4f;
// The plotter's pen for the labels: 0.35 mm.
constexpr double kLabelPenMM = 0.35;

// Model to screen (or page) of an item: a piece's item turned by its
// placement and seen from where the piece lies, the view's origin moved by the
// piece's offset less the style's view origin.
struct CItemTransform {
    CViewTransform view;
    CPlacement placement;
    double rotation = 0.0;
    CDPoint ToScreen(const CPoint& p) const { return view.ModelToScreenD(p, placement); }
    CPoint ToScreenRounded(const CPoint& p) const { return view.ModelToScreen(p, placement); }
};

CItemTransform TransformFor(const CGPattern* piece, const CGStyle* style, const CViewTransform& view) {
    CItemTransform t{view, CPlacement()};
    if (!piece || !style) return t;
    t.placement = piece->GetPlacement();
    t.rotation = piece->GetRotation();
    const CPoint offset = t.placement.Offset(), at = style->GetViewOrigin();
    t.view = CViewTransform(view.Scale(),
                            CPoint(RoundClamp(static_cast<double>(view.Origin().x) + offset.x - at.x),
                                   RoundClamp(static_cast<double>(view.Origin().y) + offset.y - at.y)));
    return t;
}

// The label font at the scale: the style font's height and width from model
// units to pixels (or page units), turned by the text angle and the piece's
// rotation.
LOGFONT LabelFont(const CGStyle* style, double scale, double textAngle, double rotation) {
    LOGFONT font;
    if (style) style->GetFont(&font);
    font.lfHeight = std::abs(RoundClamp(font.lfHeight / scale));
    font.lfWidth = std::abs(RoundClamp(font.lfWidth / scale));
    font.lfEscapement = EscapementOnPlacedPiece(textAngle, rotation);
    return font;
}

}  // namespace

void CGLengthItem::Draw(CDC* dc, const CViewTransform& view) { DrawWithColor(dc, g_AnnotationColor, view); }

void CGLengthItem::DrawWithColor(CDC* dc, COLORREF colour, const CViewTransform& view) {
    RecomputeIfChanged();
    const CGPattern* piece = PlacingPiece();
    if (m_dimension.GetCount() < 2 || (piece && !piece->IsShown()) || !(view.Scale() > 0.0)) return;
    const CItemTransform t = TransformFor(piece, GetStyle(), view);
    CDPointList screen;
    for (const CPoint& p : m_dimension) screen.AddTail(t.ToScreen(p));
    DrawPolyline(dc, screen, 0, kDimensionWidth, colour);
    // The anchor is on the screen already: the text goes through the identity view.
    const CPoint at = t.ToScreenRounded(m_textCorners[0]);
    DrawMultilineText(dc, at.x, at.y, LabelFont(GetStyle(), view.Scale(), m_dTextAngle, t.rotation), GetDisplayText(),
                      colour, CViewTransform());
}

void CGLengthItem::Plot(CPlotJob* job, const CViewTransform& view) {
    RecomputeIfChanged();
    if (!job || m_dimension.GetCount() < 2 || !(view.Scale() > 0.0)) return;
    const CItemTransform t = TransformFor(PlacingPiece(), GetStyle(), view);
    job->SetPen(1, 0, g_PlotLineWidth / 10000.0, 3.0);
    job->SetPenColor(1, g_AnnotationColor);
    std::vector<CPoint> page;
    for (const CPoint& p : m_dimension) page.push_back(t.ToScreenRounded(p));
    job->Polyline(page.data(), static_cast<int>(page.size()));
    job->SetFont(LabelFont(GetStyle(), view.Scale(), m_dTextAngle, t.rotation));
    job->SetPen(1, 0, kLabelPenMM, 3.0);
    const CPoint at = t.ToScreenRounded(m_textCorners[0]);
    job->TextOut(at.x, at.y, GetDisplayText());
}

void CGLengthRecord::Draw(CDC* dc, const CViewTransform& view) {
    if (!m_bShown) return;
    for (CGLengthItem* item : m_items) item->Draw(dc, view);
}

void CGLengthRecord::DrawWithColor(CDC* dc, COLORREF colour, const CViewTransform& view) {
    if (!m_bShown) return;
    for (CGLengthItem* item : m_items) item->DrawWithColor(dc, colour, view);
}

void CGLengthRecord::Plot(CPlotJob* job, const CViewTransform& view) {
    if (!m_bShown) return;
    for (CGLengthItem* item : m_items) item->Plot(job, view);
}
