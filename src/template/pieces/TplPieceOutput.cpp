// The piece's own output: its items in list order with the outline drawn
// last over them, shifted by the anchor offset, where it lies in the template
// or in the work area, the knife pass, the dart fills and the label texts.
#include "template/pieces/TplPiece.h"

#include "template/TplSizes.h"
#include "template/TplStyle.h"
#include "template/items/TplPieceDart.h"
#include "template/items/TplPieceNotch.h"
#include "template/items/TplPiecePleat.h"
#include "template/pieces/TplPieceBorder.h"
#include "template/pieces/TplPieceItem.h"
#include "template/points/TplPoint.h"

#include "geometry/Placement.h"
#include "geometry/ViewDraw.h"
#include "geometry/ViewTransform.h"
#include "model/draw/PlotJob.h"
#include "platform/Dc.h"
#include "platform/Rounding.h"

#include <cmath>

namespace {

CPoint Plus(CPoint a, CPoint b) {
    return CPoint(RoundClamp(static_cast<double>(a.x) + b.x), RoundClamp(static_cast<double>(a.y) + b.y));
}

CViewTransform Shifted(const CViewTransform& view, CPoint by) { return CViewTransform(view.Scale(), Plus(view.Origin(), by)); }

// Grain lines and texts keep their places whatever the anchor does.
bool Anchored(const CTplPieceItem* item) {
    return item->GetKind() != CTplPieceItem::kGrainLine && item->GetKind() != CTplPieceItem::kText;
}

// Only a printing context is culled: the rectangle in device units must meet
// the view's client rectangle.
bool Culled(const CDC* dc, const CRect& bounds, const CViewTransform& view) {
    if (!dc->IsPrinting()) return false;
    const CPoint a = view.ModelToScreen(CPoint(bounds.left, bounds.top));
    const CPoint b = view.ModelToScreen(CPoint(bounds.right, bounds.bottom));
    CRect device(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1);
    CRect client = g_ViewClientRect;
    client.right += 1;
    client.bottom += 1;
    CRect meet;
    return !meet.IntersectRect(device, client);
}

}  // namespace

CPlacement CTplPiece::GetPlacedTurn() {
    const int base = m_pStyle ? m_pStyle->GetBaseSizeIndex() : 0;
    return CPlacement::FromAngle(CPoint(), GetBounds(base).CenterPoint(), -m_dRotation);
}

void CTplPiece::Draw(int size, CDC* dc, const CViewTransform& view) {
    if (!dc || Culled(dc, GetBounds(size), view)) return;
    const CViewTransform shifted = Shifted(view, GetAnchorOffset(size));
    for (CTplPieceItem* item : m_lstItems)
        if (item->GetKind() != CTplPieceItem::kBorder) item->Draw(size, dc, Anchored(item) ? shifted : view);
    if (CTplPieceBorder* border = Border()) border->Draw(size, dc, shifted);
}

void CTplPiece::Plot(int size, CPlotJob* job, const CViewTransform& view) {
    if (!job) return;
    const CViewTransform shifted = Shifted(view, GetAnchorOffset(size));
    for (CTplPieceItem* item : m_lstItems)
        if (item->GetKind() != CTplPieceItem::kBorder) item->Plot(size, job, Anchored(item) ? shifted : view);
    if (CTplPieceBorder* border = Border()) border->Plot(size, job, shifted);
}

namespace {

// The placed origin and the anchor offset as the turned piece shows it.
struct CPlacedFrame {
    CViewTransform view;
    CViewTransform shifted;
    CPlacement turn;
};

}  // namespace

static CPlacedFrame PlacedFrame(CTplPiece& piece, int size, const CViewTransform& view) {
    int px = 0;
    int py = 0;
    piece.GetPlacementOffset(px, py);
    const CViewTransform origin(view.Scale(), CPoint(RoundClamp(static_cast<double>(view.Origin().x) - px),
                                                     RoundClamp(static_cast<double>(view.Origin().y) - py)));
    const CPlacement turn = piece.GetPlacedTurn();
    CPoint off;
    CTplStyle* style = piece.GetStyle();
    if (CTplPoint* anchor = piece.GetAnchorElement(); anchor && style) {
        CPoint atBase;
        CPoint atSize;
        if (anchor->GetPosition(style->GetBaseSizeIndex(), atBase) && anchor->GetPosition(size, atSize)) {
            const CPoint a = turn.Turn(atBase);
            const CPoint b = turn.Turn(atSize);
            off = CPoint(RoundClamp(static_cast<double>(b.x) - a.x), RoundClamp(static_cast<double>(b.y) - a.y));
        }
    }
    return {origin, Shifted(origin, off), turn};
}

void CTplPiece::DrawPlaced(int size, CDC* dc, const CViewTransform& view) {
    if (!dc) return;
    const CPlacedFrame f = PlacedFrame(*this, size, view);
    if (Culled(dc, GetPlacedBounds(size), f.view)) return;
    for (CTplPieceItem* item : m_lstItems)
        if (item->GetKind() != CTplPieceItem::kBorder)
            item->DrawPlaced(size, dc, Anchored(item) ? f.shifted : f.view, f.turn);
    if (CTplPieceBorder* border = Border()) border->DrawPlaced(size, dc, f.shifted, f.turn);
}

void CTplPiece::PlotPlaced(int size, CPlotJob* job, const CViewTransform& view) {
    if (!job) return;
    const CPlacedFrame f = PlacedFrame(*this, size, view);
    for (CTplPieceItem* item : m_lstItems)
        if (item->GetKind() != CTplPieceItem::kBorder)
            item->PlotPlaced(size, job, Anchored(item) ? f.shifted : f.view, f.turn);
    if (CTplPieceBorder* border = Border()) border->PlotPlaced(size, job, f.shifted, f.turn);
}

void CTplPiece::CutPlot(int size, CPlotJob* job, const CViewTransform& view) {
    if (!job) return;
    const CPlacedFrame f = PlacedFrame(*this, size, view);
    for (CTplPieceItem* item : m_lstItems) {
        if (auto* notch = dynamic_cast<CTplPieceNotch*>(item)) notch->CutPlot(size, job, f.shifted, f.turn);
        if (auto* dart = dynamic_cast<CTplPieceDart*>(item)) dart->CutPlot(size, job, f.shifted, f.turn);
        if (auto* pleat = dynamic_cast<CTplPiecePleat*>(item)) pleat->CutPlot(size, job, f.shifted, f.turn);
    }
    if (CTplPieceBorder* border = Border()) border->PlotCut(size, job, f.shifted, f.turn);
}

void CTplPiece::DrawDartFills(int size, CDC* dc, COLORREF fill, int style, float width, const CViewTransform& view) {
    if (!dc || Culled(dc, GetBounds(size), view)) return;
    for (CTplPieceItem* item : m_lstItems) {
        auto* dart = dynamic_cast<CTplPieceDart*>(item);
        if (!dart) continue;
        CPointList polygon;
        dart->GetPolygon(size, polygon);
        if (!polygon.IsEmpty()) DrawFilledPointList(dc, polygon, style, width, fill, fill, view);
    }
}

std::string CTplPiece::ExpandLabelText(int size, const std::string& pattern) const {
    std::string out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c != '&' || i + 1 >= pattern.size()) {
            out += c;
            continue;
        }
        const char code = pattern[++i];
        switch (code) {
        case 'C': case 'c': out += m_strText2; break;
        case 'M': case 'm': out += m_strMaterial; break;
        case 'N': case 'n': out += std::to_string(m_nCount); break;
        case 'O': case 'o': out += m_pStyle ? m_pStyle->GetText1() : std::string(); break;
        case 'P': case 'p': out += m_strText1; break;
        case 'S': case 's':
            if (m_pStyle && size >= 0 && size < m_pStyle->GetSizeCount()) out += m_pStyle->GetSizeAt(size)->GetName();
            break;
        case 'T': case 't': out += m_pStyle ? m_pStyle->GetText2() : std::string(); break;
        case 'U': case 'u': out += m_pStyle ? m_pStyle->GetText3() : std::string(); break;
        default:
            out += '&';
            out += code;
            break;
        }
    }
    return out;
}
