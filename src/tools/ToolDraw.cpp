// The tools' temporary graphics: the drawing helpers every tool draws with
// (in a piece's placed frame or the drafting area's, through a device context
// or OpenGL), and the base Draw, which shows the box pick, the pick, its
// marks and previews, and the cursor texts.
#include "tools/TKSTool.h"

#include "geometry/Distances.h"
#include "geometry/MarkerText.h"
#include "geometry/PolylineLocate.h"
#include "geometry/TextMeasure.h"
#include "geometry/ViewDraw.h"
#include "model/CurrentUnits.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "platform/Rounding.h"
#include "settings/ToolSettings.h"
#include "settings/ViewSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The view a piece's points are drawn through, or the drafting area's.
CViewTransform FrameView(const CGStyle* style, const CGPattern* piece) {
    return piece ? piece->GetPlacedView(style->GetViewScale()) : style->GetViewport();
}

bool GradingClassShown(int grading) {
    return grading ? g_ShowGradePoints != 0 : g_ShowNonGradePoints != 0;
}

}  // namespace

// ---- helpers.

void CTKSTool::DrawPointList(CGPattern* piece, CDC* dc, const CPointList& points, int style, float width,
                             COLORREF colour) const {
    CGStyle* s = GetStyle();
    if (!s || points.GetCount() == 0) return;
    const CViewTransform view = FrameView(s, piece);
    auto draw = [&](COLORREF c) {
        if (piece) ::DrawPointListRotated(dc, points, style, width, c, piece->GetPlacement(), view);
        else ::DrawPointList(dc, points, style, width, c, view);
    };
    // On screen the line is laid on the background colour first, so that it
    // stands out over whatever the style drew there.
    if (!dc) {
        draw(g_ViewBackColor);
        draw(colour);
    }
    draw(colour);
}

void CTKSTool::DrawClosedPointList(CGPattern* piece, CDC* dc, const CPointList& points, int style, float width,
                                   COLORREF colour) const {
    if (points.GetCount() == 0) return;
    CPointList closed = points;
    closed.AddTail(points.GetHead());
    DrawPointList(piece, dc, closed, style, width, colour);
}

void CTKSTool::DrawFilledPointList(CGPattern* piece, CDC* dc, const CPointList& points, int style, float width,
                                   COLORREF pen, COLORREF fill) const {
    CGStyle* s = GetStyle();
    if (!s || points.GetCount() == 0) return;
    const CViewTransform view = FrameView(s, piece);
    if (piece) ::DrawFilledPointListRotated(dc, points, style, width, pen, fill, piece->GetPlacement(), view);
    else ::DrawFilledPointList(dc, points, style, width, pen, fill, view);
}

void CTKSTool::DrawFilledRect(CGPattern* piece, CDC* dc, int x1, int y1, int x2, int y2, int style, float width,
                              COLORREF pen, COLORREF fill) const {
    CPointList corners;
    for (CPoint p : {CPoint(x1, y1), CPoint(x2, y1), CPoint(x2, y2), CPoint(x1, y2)}) corners.AddTail(p);
    DrawFilledPointList(piece, dc, corners, style, width, pen, fill);
}

void CTKSTool::DrawXMark(CGPattern* piece, CDC* dc, int x, int y, COLORREF colour, int halfSize) const {
    CGStyle* s = GetStyle();
    if (!s) return;
    const CViewTransform view = FrameView(s, piece);
    if (piece) DrawDiagonalCrossMarkerRotated(dc, x, y, colour, piece->GetPlacement(), view, halfSize);
    else DrawDiagonalCrossMarker(dc, x, y, colour, view, halfSize);
}

void CTKSTool::DrawDotMark(CGPattern* piece, CDC* dc, int x, int y, COLORREF colour, int radius) const {
    CGStyle* s = GetStyle();
    if (!s) return;
    const CViewTransform view = FrameView(s, piece);
    if (piece) DrawDotRotated(dc, x, y, colour, piece->GetPlacement(), view, radius);
    else DrawDot(dc, x, y, colour, view, radius);
}

void CTKSTool::DrawPointMark(CGPattern* piece, CDC* dc, int x, int y, COLORREF colour, int radius,
                             int halfSize) const {
    CGStyle* s = GetStyle();
    if (!s) return;
    const CViewTransform view = FrameView(s, piece);
    if (piece) DrawTargetMarkerRotated(dc, x, y, colour, piece->GetPlacement(), view, radius, halfSize);
    else DrawTargetMarker(dc, x, y, colour, view, radius, halfSize);
}

void CTKSTool::DrawSquareMark(CGPattern* piece, CDC* dc, int x, int y, COLORREF colour, int size) const {
    CGStyle* s = GetStyle();
    if (!s) return;
    const CViewTransform view = FrameView(s, piece);
    if (piece) DrawSquareMarker(dc, x, y, colour, piece->GetPlacement(), view, size);
    else DrawSquareMarkerUnrotated(dc, x, y, colour, view, size);
}

void CTKSTool::DrawPickMarker(CDC* dc, int x, int y, int square) const {
    if (square) {
        const int half = RoundClamp((g_PointMarkSize3 + 4) / 2.0);
        DrawRectOutline(dc, x - half, y - half, x + half, y + half, 0, 1.0f, g_MarkColor1,
                        CViewTransform(1.0, CPoint(0, 0)));
        return;
    }
    DrawCircle(dc, CDPoint(x, y), g_PointDotSize + 2, 0, ToolLineWidth(), g_MarkColor1, 0);
}

// ---- the base Draw.

void CTKSTool::HighlightDraftElement(CDC* dc, CGDPPrimitive* element) const {
    HighlightDraftElement(dc, element, g_MarkColor1);
}

void CTKSTool::HighlightDraftElement(CDC* dc, CGDPPrimitive* element, COLORREF colour) const {
    CGStyle* style = GetStyle();
    if (!style || !element) return;
    CGPattern* piece = element->GetOwnerPattern();
    const CPlacement placement = piece ? piece->GetPlacement() : CPlacement();
    const CViewTransform view = FrameView(style, piece);
    const int size = style->GetBaseSizeIndex();
    if (!dc) element->DrawPlaced(size, dc, placement, g_ViewBackColor, view);
    element->DrawPlaced(size, dc, placement, colour, view);
}

void CTKSTool::HighlightPrimitive(CDC* dc, CGPPrimitive* primitive, int size, bool closeBorder) const {
    HighlightPrimitive(dc, primitive, size, closeBorder, g_MarkColor1);
}

void CTKSTool::HighlightPrimitive(CDC* dc, CGPPrimitive* primitive, int size, bool closeBorder,
                                  COLORREF colour) const {
    CGStyle* style = GetStyle();
    CGPattern* piece = primitive ? primitive->GetPattern() : nullptr;
    if (!style || !piece) return;
    if (auto* curve = dynamic_cast<CGPCurve*>(primitive); curve && (curve->GetKind() & PK_MASK_BORDERS)) {
        CPointList polyline;
        curve->GetPolyline(size, &polyline);
        if (closeBorder && polyline.GetCount() > 1) polyline.AddTail(polyline.GetHead());
        DrawPointList(piece, dc, polyline, 0, ToolLineWidth(), colour);
        return;
    }
    const CViewTransform view = FrameView(style, piece);
    if (!dc) primitive->DrawWithColor(dc, piece->GetPlacement(), size, g_ViewBackColor, view);
    primitive->DrawWithColor(dc, piece->GetPlacement(), size, colour, view);
}

void CTKSTool::DrawBoxOutline(CDC* dc, float width, COLORREF colour) const {
    const int l = std::min(m_ptBoxStart.x, m_ptBoxEnd.x), r = std::max(m_ptBoxStart.x, m_ptBoxEnd.x);
    const int t = std::min(m_ptBoxStart.y, m_ptBoxEnd.y), b = std::max(m_ptBoxStart.y, m_ptBoxEnd.y);
    CPointList box;
    for (CPoint p : {CPoint(l, t), CPoint(r, t), CPoint(r, b), CPoint(l, b), CPoint(l, t)}) box.AddTail(p);
    ::DrawPointList(dc, box, 0, width, colour, CViewTransform(1.0, CPoint(0, 0)));
}

float CTKSTool::BoxOutlineWidth() const { return ToolLineWidth(); }

void CTKSTool::Draw(CDC* dc) { DrawBase(dc, true); }

COLORREF CTKSTool::DivisionDotColour() const { return g_MarkColor2; }

bool CTKSTool::DrawPickedBorderSegment(CDC* dc, int borderKinds, float width) {
    const CPickInfo& pick = m_PickState.m_Pick;
    if (pick.m_nKind != PICK_PIECE_ELEMENT || !pick.m_pHost || !(pick.m_pHost->GetKind() & borderKinds)) return false;
    DrawWithoutPick(dc);
    CGPattern* piece = pick.m_Line1.m_pCurve ? pick.m_Line1.m_pCurve->GetPattern() : pick.m_pPiece;
    DrawPointList(piece, dc, pick.m_Line1.m_Polyline, 0, width, g_MarkColor1);
    return true;
}

void CTKSTool::DrawBase(CDC* dc, bool withPick, bool withTexts) {
    CGStyle* style = GetStyle();
    if (!style) return;
    const float width = ToolLineWidth();
    if (m_bBoxPick) {
        for (CGDPPrimitive* e : m_BoxElements) HighlightDraftElement(dc, e);
        for (std::size_t i = 0; i < m_BoxPrimitives.size(); ++i)
            HighlightPrimitive(dc, m_BoxPrimitives[i], m_BoxPrimitiveSizes[i], false);
        if (ShowsBoxSegments())
            for (const CLineRef& segment : m_BoxSegments)
                DrawPointList(segment.m_pCurve ? segment.m_pCurve->GetPattern() : nullptr, dc, segment.m_Polyline, 0,
                              width, g_MarkColor1);
        DrawBoxOutline(dc, BoxOutlineWidth(), g_MarkColor1);
    }
    const CPickInfo& pick = m_PickState.m_Pick;
    CGPattern* piece = pick.m_pPiece;
    const int kind = withPick ? pick.m_nKind : PICK_NONE;
    if (kind == PICK_ELEMENT) HighlightDraftElement(dc, pick.m_pElement);
    else if (kind == PICK_PIECE_ELEMENT) HighlightPrimitive(dc, pick.m_pHost, pick.m_nSize, true);
    const bool hoveredLine =
        (kind == PICK_ON_LINE || kind == PICK_ON_LINE_RATIO || kind == PICK_DIVISION) && ShowsHoveredLine();
    if (hoveredLine) DrawPointList(piece, dc, pick.m_Line1.m_Polyline, 0, width, g_MarkColor1);

    if (hoveredLine && (m_PickState.m_nDetailMask & (PD_DIVISION | PD_CANDIDATE_DIVISION)) && g_EqualParts >= 2) {
        double length = 0.0;
        PolylineLengthEx(pick.m_Line1.m_Polyline, length);
        for (int i = 1; length > 0.0 && i < g_EqualParts; ++i) {
            CPoint p;
            POSITION a = nullptr, v = nullptr, e = nullptr;
            if (PointAtDistanceFromEnds(pick.m_Line1.m_Polyline, i * length / g_EqualParts, p, a, v, e))
                DrawDotMark(piece, dc, p.x, p.y, DivisionDotColour(), g_PointDotSize);
        }
    }

    auto pointMark = [&](CPoint p) { DrawPointMark(piece, dc, p.x, p.y, g_MarkColor1, g_PointDotSize, g_PointMarkSize2); };
    auto freeMark = [&](CPoint p) {
        if (pick.m_pSnapLine1) DrawDotMark(piece, dc, p.x, p.y, g_MarkColor1, g_PointDotSize);
        else DrawXMark(piece, dc, p.x, p.y, g_MarkColor1, g_PointMarkSize2);
    };
    // A control point or node by its own mark, in the frame of its curve's piece.
    auto elemMark = [&](bool classCheck) {
        const CPickElemRef& elem = pick.m_Elem;
        CGPattern* owner = elem.m_pCurve ? elem.m_pCurve->GetPattern() : piece;
        if (!owner) return false;
        const CPlacement placement = owner->GetPlacement();
        const CViewTransform view = FrameView(style, owner);
        if (elem.m_pNode && (!classCheck || GradingClassShown(elem.m_pNode->m_nGrading))) {
            elem.m_pNode->Draw(dc, pick.m_nSize, placement, g_MarkColor1, view);
            return true;
        }
        if (elem.m_pCtrlPoint && (!classCheck || GradingClassShown(elem.m_pCtrlPoint->m_bGrading))) {
            elem.m_pCtrlPoint->Draw(dc, pick.m_nSize, placement, g_MarkColor1, view);
            return true;
        }
        return false;
    };
    switch (kind) {
    case PICK_CTRL_POINT: elemMark(false); break;
    case PICK_CROSSING:
    case PICK_POINT_OFFSET:
    case PICK_CROSSING_OFFSET:
    case PICK_DIVISION_OFFSET:
    case PICK_DIVISION: pointMark(pick.m_pt); break;
    case PICK_FREE: freeMark(pick.m_pt); break;
    case PICK_POINT:
        if (!elemMark(true)) pointMark(pick.m_pt);
        break;
    case PICK_ON_LINE:
    case PICK_ON_LINE_RATIO: {
        if (MarksPointOnLineItself()) break;
        pointMark(pick.m_ptRef);
        freeMark(pick.m_pt);
        if (kind == PICK_ON_LINE && !m_strTyped.empty()) {
            CPoint target;
            if (TypedDistancePoint(m_strTyped, &target))
                DrawXMark(piece, dc, target.x, target.y, g_MarkColor2, g_PointMarkSize2);
        }
        break;
    }
    default: break;
    }
    // The preview stands where the click will put the point: on a turned
    // piece the typed offset is turned back into the piece's frame as there.
    if ((kind == PICK_POINT || kind == PICK_CROSSING || kind == PICK_DIVISION) && !m_strTypedX.empty() &&
        !m_strTypedY.empty()) {
        const CSize offset =
            OffsetInPickFrame(pick, TextToLengthCurrent(m_strTypedX), TextToLengthCurrent(m_strTypedY));
        DrawXMark(piece, dc, RoundClamp(double(pick.m_pt.x) + offset.cx), RoundClamp(double(pick.m_pt.y) + offset.cy),
                  g_MarkColor1, g_PointMarkSize2);
    }
    if (withTexts) DrawCursorTexts(dc);
}

void CTKSTool::DrawCursorTexts(CDC* dc) const {
    CGStyle* style = GetStyle();
    if (!style || m_PickState.m_CursorTexts.empty()) return;
    const CViewTransform view = style->GetViewport();
    const double s = view.Scale();
    LOGFONT font = g_ToolHintFont;
    font.lfHeight = RoundClamp(font.lfHeight * s);
    const double h = std::abs(font.lfHeight);
    double y0 = 20.0 * s;
    for (const CCursorText& text : m_PickState.m_CursorTexts) {
        const CPoint p(text.m_ptPos.x, RoundClamp(text.m_ptPos.y + std::round(y0)));
        if (!text.m_bHighlight) {
            DrawMultilineText(dc, p.x, p.y, font, text.m_strText, g_SizeHintColor, view);
            y0 += h;
            continue;
        }
        DrawMultilineText(dc, p.x, p.y, font, text.m_strText, g_MarkColor1, view);
        CPoint up, right, far;
        const CSize size = MeasureTextWithFont(font, text.m_strText, p, up, right, far, s);
        const int w = size.cx + RoundClamp(6 * s), hh = size.cy + RoundClamp(2 * s);
        CPointList frame;
        for (CPoint q : {p, CPoint(p.x + w, p.y), CPoint(p.x + w, p.y + hh), CPoint(p.x, p.y + hh), p})
            frame.AddTail(q);
        DrawPointList(nullptr, dc, frame, 0, ToolLineWidth(), g_MarkColor1);
        y0 += h + 4 * s;
    }
}
