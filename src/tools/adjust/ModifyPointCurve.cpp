// The point and line sub-tool: hover, drag, insert and snap.
#include "tools/adjust/ModifyPointCurve.h"

#include "geometry/Distances.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GDrillHole.h"
#include "model/kinds/GPointMark.h"
#include "model/kinds/GVDart.h"
#include "model/piece/GPattern.h"
#include "settings/ViewSettings.h"

#include <cfloat>

namespace {

constexpr UINT kPromptPointCurve = 39030;
// What a press picks: design points and lines, and the piece elements whose
// points and lines this tool moves (drill holes, darts, pleats, point marks,
// assistant curves, buttonholes, craft pictures).
constexpr int kPressDetail = PD_POINT | PD_ELEMENT | PD_PIECE_ELEMENT;
constexpr int kPressPieceKinds = 4040;

double Tolerance() {
    const CGStyle* style = CTKSTool::GetStyle();
    return style ? g_PickRadius * style->GetViewScale() : 0.0;
}

}  // namespace

void CTModifyPointCurve::Reset() {
    if (m_bResetting) return;
    CTKSTool::Reset();
    m_bChanged = 0;
    m_pElement = nullptr;
    m_pPrimitive = nullptr;
    m_nSize = 0;
    m_nState = kIdle;
    m_pHeld = nullptr;
    m_pNode = nullptr;
    m_ptInsert = m_ptGrab = CPoint(0, 0);
    m_pSnap = nullptr;
}

void CTModifyPointCurve::SaveUndoOnce() {
    if (m_bChanged) return;
    SaveUndo();
    m_bChanged = 1;
}

CPoint CTModifyPointCurve::ToFrame(CPoint pt) const {
    if (CGPattern* piece = Piece()) return piece->ScreenToPattern(pt.x, pt.y);
    const CGStyle* style = GetStyle();
    return style ? style->ScreenToModel(pt) : pt;
}

int CTModifyPointCurve::OnLButtonDown(UINT flags, CPoint pt) {
    switch (m_nState) {
    case kIdle: {
        m_PickState.Reset();
        m_PickState.m_nKindMask = PICK_AREA_DRAFTING | PICK_AREA_PIECES;
        m_PickState.m_nDetailMask = kPressDetail;
        m_PickState.m_nElementKinds = DP_POINT | DP_LINE;
        m_PickState.m_nPieceKinds = kPressPieceKinds;
        if (!CTKSTool::OnMouseMove(flags & ~MK_CONTROL, pt)) return 0;
        const CPickInfo pick = m_PickState.m_Pick;
        CGDPPrimitive* element = pick.m_nKind == PICK_POINT ? pick.m_pPoint : pick.m_pElement;
        if (auto* curve = dynamic_cast<CGAssistantCurve*>(pick.m_pHost); curve && pick.m_nKind != PICK_POINT)
            element = curve->GetLine();
        else if (auto* mark = dynamic_cast<CGPointMark*>(pick.m_pHost); mark && pick.m_nKind != PICK_POINT)
            element = mark->GetPoint();
        else if (auto* dart = dynamic_cast<CGVDartBase*>(pick.m_pHost); dart && pick.m_nKind != PICK_POINT)
            element = dart->GetDartLine();
        else if (auto* hole = dynamic_cast<CGHoleRow*>(pick.m_pHost); hole && pick.m_nKind != PICK_POINT)
            element = hole->GetAnchor();
        if (!element) return 0;
        m_pElement = element;
        m_pPrimitive = pick.m_pHost;
        m_nSize = pick.m_nSize;
        m_nState = kHeld;
        if (auto* point = dynamic_cast<CGDPPoint*>(element)) {
            m_pHeld = point;
            m_ptGrab = point->GetPos(m_nSize);
            SaveUndoOnce();
        }
        OnMouseMove(flags, pt);
        return 1;
    }
    case kHeld:
        if (dynamic_cast<CGDPPoint*>(m_pElement)) {
            // The lone point stays where it was carried.
            Finish();
            return 1;
        }
        return 0;
    case kOnNode:
        SaveUndoOnce();
        m_ptGrab = m_pHeld->GetPos(m_nSize);
        if (auto* line = dynamic_cast<CGDPLine*>(m_pElement)) line->DemoteNodeType4();
        m_nState = kDragging;
        OnMouseMove(flags, pt);
        return 1;
    case kOnLine: {
        auto* line = dynamic_cast<CGDPLine*>(m_pElement);
        if (!line) return 0;
        SaveUndoOnce();
        CGDCtrlPoint* node = nullptr;
        if (!InsertPointOnLine(m_nSize, line, m_ptInsert.x, m_ptInsert.y, &node) || !node) return 1;
        m_pNode = node;
        m_pHeld = node->m_pPoint;
        m_ptGrab = m_pHeld->GetPos(m_nSize);
        m_nState = kDragging;
        OnMouseMove(flags, pt);
        return 1;
    }
    case kDragging:
        Drop();
        Redraw();
        return 1;
    default: return 0;
    }
}

void CTModifyPointCurve::Drop() {
    CGStyle* style = GetStyle();
    if (m_pNode && Piece() && style && m_nSize != style->GetBaseSizeIndex()) m_pNode->m_nGrading = 1;
    m_pHeld = nullptr;
    m_pNode = nullptr;
    m_pSnap = nullptr;
    m_nState = kHeld;
    // The next gesture pushes its own entry.
    m_bChanged = 0;
}

bool CTModifyPointCurve::Snap(CPoint pt, CPoint* target) {
    CGStyle* style = GetStyle();
    if (!style || !m_pHeld) return false;
    const double tolerance = Tolerance();
    CGPattern* own = Piece();
    double best = DBL_MAX;
    m_pSnap = nullptr;
    if (!own) {
        const CPoint at = style->ScreenToModel(pt);
        CGDPPoint* point = nullptr;
        double distance = 0.0;
        if (PickDraftNodeExcept(at.x, at.y, tolerance, m_nSize, m_pElement, m_pHeld, &point, &distance)) {
            m_pSnap = point;
            *target = point->GetPos(m_nSize);
        }
        return m_pSnap != nullptr;
    }
    // Every shown piece; a point of another piece is carried through the
    // work area into this piece's frame.
    for (POSITION pos = style->GetFirstPatternPosition(); pos;) {
        CGPattern* piece = style->GetNextPattern(pos);
        if (!piece->IsShown() || piece->IsShadow()) continue;
        const CPoint at = piece->ScreenToPattern(pt.x, pt.y);
        CGPPrimitive* primitive = nullptr;
        CGDPPoint* point = nullptr;
        double distance = 0.0;
        if (!PickPieceCtrlPointInPiece(piece, m_nSize, at.x, at.y, tolerance, nullptr, m_pHeld, &primitive, &point,
                                       &distance) ||
            distance >= best)
            continue;
        best = distance;
        m_pSnap = point;
        const CPoint p = point->GetPos(m_nSize);
        *target = piece == own ? p : own->ScreenToPattern(piece->PatternToScreen(p.x, p.y).x,
                                                          piece->PatternToScreen(p.x, p.y).y);
    }
    return m_pSnap != nullptr;
}

void CTModifyPointCurve::MoveHeld(CPoint target) {
    CGStyle* style = GetStyle();
    CGPattern* own = Piece();
    if (m_pSnap && own && style && m_nSize == style->GetBaseSizeIndex() && m_pSnap->GetOwnerPattern() == own) {
        // Snapped in the base size on a piece: the point takes the snap
        // point's place in every size.
        for (int s = 0; s < m_pHeld->GetPosCount() && s < m_pSnap->GetPosCount(); ++s) {
            const CPoint p = m_pSnap->GetPos(s);
            m_pHeld->SetPos(s, p.x, p.y);
        }
    }
    MovePoint(m_pHeld, m_nSize, target.x, target.y);
}

void CTModifyPointCurve::Hover(CPoint pt) {
    auto* line = dynamic_cast<CGDPLine*>(m_pElement);
    if (!line) return;
    const CPoint at = ToFrame(pt);
    const double tolerance = Tolerance();
    m_nState = kHeld;
    m_pHeld = nullptr;
    m_pNode = nullptr;
    CGDCtrlPoint* node = nullptr;
    double distance = 0.0;
    if (line->FindNearestNode(at.x, at.y, tolerance, m_nSize, &node, &distance) && node && node->m_pPoint) {
        m_pHeld = node->m_pPoint;
        m_pNode = node;
        m_nState = kOnNode;
        return;
    }
    CPoint hit;
    if (line->HitTest(at.x, at.y, tolerance, m_nSize, &hit, &distance)) {
        m_ptInsert = hit;
        m_nState = kOnLine;
    }
}

int CTModifyPointCurve::OnMouseMove(UINT flags, CPoint pt) {
    SetPrompt(kPromptPointCurve);
    ClearCursorTexts();
    m_pSnap = nullptr;
    int handled = 0;
    if (m_nState == kIdle) {
        handled = 0;
    } else if (auto* point = dynamic_cast<CGDPPoint*>(m_pElement); point || m_nState == kDragging) {
        CPoint target = ToFrame(pt);
        if (!(flags & MK_CONTROL)) Snap(pt, &target);
        MoveHeld(target);
        // The line's length in the working size beside the cursor, as it is now.
        auto* line = dynamic_cast<CGDPLine*>(m_pElement);
        if (CGStyle* style = GetStyle(); line && style) {
            CPointList polyline;
            line->BuildSizePolyline(m_nSize, &polyline);
            CCursorText text;
            text.SetLengthText("CL=", PolylineLength(polyline), style->GetUnitsPerMM());
            const CPoint at = style->ScreenToModel(pt);
            SetCursorText(at.x, at.y, text);
        }
        handled = 1;
    } else {
        Hover(pt);
        handled = 1;
    }
    RedrawToolGraphics();
    return handled;
}

void CTModifyPointCurve::Cancel() {
    // The gesture's own entry goes back, and no pointer into the replaced
    // style is used again: the reset clears them all.
    if (m_nState != kIdle && m_bChanged) {
        m_bChanged = 0;
        RollBack();
    }
    CTKSTool::Cancel();
    Redraw();
}

int CTModifyPointCurve::UndoStep() {
    Cancel();
    return 1;
}

void CTModifyPointCurve::Finish() {
    CTKSTool::Finish();
    Reset();
    Redraw();
}

void CTModifyPointCurve::Draw(CDC* dc) {
    if (m_nState == kIdle) {
        CTKSTool::Draw(dc);
        return;
    }
    CGPattern* piece = Piece();
    const float width = 1.0f + g_LineThickness;
    if (auto* line = dynamic_cast<CGDPLine*>(m_pElement)) {
        CPointList polyline;
        line->BuildSizePolyline(m_nSize, &polyline);
        if (polyline.GetCount() >= 2) DrawPointList(piece, dc, polyline, 0, width + 1.0f, g_MarkColor1);
        for (POSITION pos = line->GetFirstNodePosition(); pos;)
            if (CGDCtrlPoint* node = line->GetNextNode(pos); node->m_pPoint) {
                const CPoint p = node->m_pPoint->GetPos(m_nSize);
                DrawSquareMark(piece, dc, p.x, p.y, g_MarkColor1, 3);
            }
    }
    if (m_nState == kOnLine) DrawXMark(piece, dc, m_ptInsert.x, m_ptInsert.y, g_MarkColor1, 4);
    if (m_pHeld && m_nState != kHeld) {
        const CPoint p = m_pHeld->GetPos(m_nSize);
        DrawPointMark(piece, dc, p.x, p.y, g_MarkColor1, 2, 5);
    }
    if (m_pSnap) {
        const CPoint p = m_pSnap->GetPos(m_nSize);
        DrawPointMark(m_pSnap->GetOwnerPattern(), dc, p.x, p.y, g_MarkColor2, 2, 5);
    }
    DrawCursorTexts(dc);
}
