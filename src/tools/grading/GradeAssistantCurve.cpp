/*
 * Turns mouse hits on borders and assistant curves into the input of the grading window and paints
 * what that window works on. Each mouse move rebuilds m_Picked, the point a double click would
 * grade, and m_pAnchorCandidate, the border point a click would take as an anchor. A single click
 * re-runs the move first, while a double click uses what the last move left. The window gets the
 * tool as its owner, through which it can ask for the picked item, an undo entry or a repaint.
 * Activating or deactivating the tool closes it, as it holds raw pointers into the style.
 */
#include "tools/grading/GradeAssistantCurve.h"

#include "geometry/Distances.h"
#include "geometry/PolylineParts.h"
#include "geometry/PolylineIntersect.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "settings/ViewSettings.h"

#include <vector>

CTGradeAssistantCurve::CTGradeAssistantCurve() { CTGradeAssistantCurve::Reset(); }

CTGradeAssistantCurve::~CTGradeAssistantCurve() { m_dialog.Close(); }

// What is cleared here is the hover state; the window with its anchors and graded point is left to
// CloseDialog.
void CTGradeAssistantCurve::Reset() {
    m_Picked.Clear();
    m_pAnchorCandidate = nullptr;
    CTKSTool::Reset();
}

void CTGradeAssistantCurve::CloseDialog() {
    if (m_dialog.IsShown() || m_dialog.IsModelessOpen()) m_dialog.Close();
}

// A document undo or redo replaces the style and restarts the tool: the
// window must not keep the old style's points.
void CTGradeAssistantCurve::Activate() {
    CloseDialog();
    CTKSTool::Activate();
}

void CTGradeAssistantCurve::Deactivate() {
    CloseDialog();
    CTKSTool::Deactivate();
}

int CTGradeAssistantCurve::GetPickedItem(CSelItem* item) const {
    // The caller's item is emptied first, so a result of 0 comes with a blank item and not with an
    // earlier pick. A pick counts when it has an element and either a control point (border) or a
    // node (assistant line).
    item->Clear();
    if (!m_Picked.m_pElement || (!m_Picked.m_pCtrlPoint && !m_Picked.m_pNode)) return 0;
    *item = m_Picked;
    return 1;
}

void CTGradeAssistantCurve::PushUndo() {
    if (CToolDocument* doc = GetToolDocument()) doc->SaveUndo();
}

void CTGradeAssistantCurve::RepaintView(bool erase) {
    // Without a tool host a full repaint is not possible, so that case falls back to redrawing the
    // tool graphics.
    if (erase && g_ToolHost) g_ToolHost->InvalidateView();
    else Redraw();
}

int CTGradeAssistantCurve::OnMouseMove(UINT flags, CPoint pt) {
    m_pAnchorCandidate = nullptr;
    SetCursorId(m_dialog.IsShown() && m_dialog.m_bChangeAnchor ? IDC_CURSOR_GRADE_ASSISTANT_ANCHOR
                                                                : IDC_CURSOR_GRADE_ASSISTANT);
    // Both results are dropped before the pick runs, so a move over nothing leaves no pointer from
    // the previous position behind.
    m_Picked.Clear();
    m_PickState.Reset();
    m_PickState.m_nKindMask = PICK_AREA_PIECES;
    m_PickState.m_nDetailMask = PD_BORDER_GRADING | PD_BORDER_OTHER | PD_ASSIST_GRADING | PD_ASSIST_OTHER;
    m_PickState.m_nElementKinds = -1;
    const int found = CTKSTool::OnMouseMove(flags, pt);
    const CPickInfo& pick = m_PickState.m_Pick;
    const CPickElemRef& elem = pick.m_Elem;
    if (found && pick.m_nKind == PICK_CTRL_POINT && elem.m_pCurve) {
        const int kind = elem.m_pCurve->GetKind();
        if ((kind == PK_BORDER || kind == PK_INNER_BORDER) && elem.m_pCtrlPoint && elem.m_pCtrlPoint->m_pPoint) {
            m_Picked = CSelItem{elem.m_pCtrlPoint->m_pPoint, elem.m_pCurve, elem.m_pCtrlPoint, nullptr, nullptr,
                                pick.m_nSize};
            std::vector<CGPPrimitive*> list;
            // A border point stays picked when the window finds an assistant line ending on it.
            // The list itself is not kept; the double click asks for it again.
            if (!m_dialog.IsBorderPointOfAssistLine(m_Picked, &list)) m_Picked.Clear();
            // The anchor candidate does not depend on that test: with the window shown, a border
            // control point can become an anchor even when no assistant line ends there and
            // m_Picked has just been cleared.
            if (m_dialog.IsShown()) m_pAnchorCandidate = elem.m_pCtrlPoint->m_pPoint;
        } else if (kind == PK_ASSISTANT_CURVE && elem.m_pNode && elem.m_pNode->m_pPoint) {
            auto* curve = dynamic_cast<CGAssistantCurve*>(elem.m_pCurve);
            CGDPLine* line = curve ? curve->GetLine() : nullptr;
            if (line && line->GetNodeCount() >= 2) {
                // The links are rebuilt before the dependants are counted, so that the count
                // reflects the piece as it stands now.
                curve->GetPattern()->RebuildLinks();
                CGDPPrimitiveList dependants;
                elem.m_pNode->m_pPoint->GetDependants(&dependants);
                CGDCtrlPointList nodes;
                line->GetNodes(&nodes);
                // Inner nodes are turned down: the node must be the head or the tail of the line's
                // node list.
                const bool end = nodes.GetHead() == elem.m_pNode || nodes.GetTail() == elem.m_pNode;
                if (dependants.GetCount() < 2 && end)
                    m_Picked = CSelItem{elem.m_pNode->m_pPoint, curve, nullptr, elem.m_pNode, line, pick.m_nSize};
            }
        }
    }
    Redraw();
    return found;
}

int CTGradeAssistantCurve::OnLButtonDown(UINT flags, CPoint pt) {
    // Picks again at the click position, so the candidate tested below belongs to this click and
    // not to an earlier move.
    OnMouseMove(flags, pt);
    CGStyle* style = GetStyle();
    if (!m_dialog.IsShown() || !m_dialog.m_bChangeAnchor || !m_pAnchorCandidate || !m_dialog.m_pA ||
        !m_dialog.m_pB || !m_dialog.m_pBorder || !style)
        return 1;
    const int b = style->GetBaseSizeIndex();
    CPointList outline;
    m_dialog.m_pBorder->GetPolyline(b, &outline);
    if (outline.IsEmpty()) return 1;
    // The first point is repeated at the end to close the outline; otherwise the stretch between
    // the last and the first point would be missing from the lengths measured below.
    outline.AddTail(outline.GetHead());
    // Mode 1 works with two anchors, so the click has to choose which one moves. Any other mode
    // has the single anchor A.
    if (m_dialog.m_nMode == 1) {
        const CPoint p = m_pAnchorCandidate->GetPos(b), a = m_dialog.m_pA->GetPos(b), q = m_dialog.m_pB->GetPos(b);
        const int scale = style->GetUnitsPerMM();
        const int d1 = PolylineLengthBetween(scale, a.x, a.y, p.x, p.y, outline);
        const int d2 = PolylineLengthBetween(scale, q.x, q.y, p.x, p.y, outline);
        // With the new point 120 along the border from A and 80 from B, B moves. Equal lengths
        // move B too.
        if (d1 >= d2) m_dialog.m_pB = m_pAnchorCandidate;
        else m_dialog.m_pA = m_pAnchorCandidate;
    } else {
        m_dialog.m_pA = m_pAnchorCandidate;
    }
    // The window is told after its anchor pointers have changed, so it works from the new pair.
    m_dialog.ReplaceAnchors();
    Redraw();
    return 1;
}

int CTGradeAssistantCurve::OnLButtonDblClk(UINT, CPoint) {
    if (!m_Picked.m_pCtrlPoint && !m_Picked.m_pNode) return 0;
    std::vector<CGPPrimitive*> list;
    // Border points go first. A picked line end on an assistant curve that fails this test goes on
    // to the snapping below.
    if (m_dialog.IsBorderPointOfAssistLine(m_Picked, &list)) {
        m_dialog.m_pOwner = this;
        if (!m_dialog.Open()) return 0;
        m_dialog.m_pOwner = this;
        m_dialog.SetFromBorderPoint(m_Picked, list);
        Redraw();
        return 1;
    }
    // A free end of an assistant line (no other element resting on its point)
    // is put on the border and graded along it.
    auto* curve = dynamic_cast<CGAssistantCurve*>(m_Picked.m_pElement);
    // From here a node of an assistant curve is needed; a border control point that failed the
    // test above ends here.
    if (!curve || !m_Picked.m_pNode || !m_Picked.m_pPoint) return 0;
    curve->GetPattern()->RebuildLinks();
    CGDPPrimitiveList dependants;
    m_Picked.m_pPoint->GetDependants(&dependants);
    if (dependants.GetCount() >= 2) return 0;
    m_dialog.m_pOwner = this;
    // The end is snapped before the window opens, and the window opens when the snap succeeds. The
    // double click counts as handled either way.
    if (m_dialog.SnapLineEndToBorder(m_Picked)) {
        if (!m_dialog.Open()) return 0;
        m_dialog.m_pOwner = this;
        m_dialog.SetFromLineEnd();
    }
    Redraw();
    return 1;
}

void CTGradeAssistantCurve::Cancel() {
    CTKSTool::Cancel();
    Redraw();
}

void CTGradeAssistantCurve::Finish() {
    Reset();
    CTKSTool::Finish();
    RepaintView(true);
}

void CTGradeAssistantCurve::Draw(CDC* dc) {
    CGStyle* style = GetStyle();
    if (!style) return;
    const int b = style->GetBaseSizeIndex();
    const float width = ToolLineWidth();
    if (m_Picked.m_pPoint && m_Picked.m_pElement) {
        // The picked point by its own mark, the node's or the control point's.
        const int size = m_Picked.m_nSize >= 0 ? m_Picked.m_nSize : b;
        CGPattern* piece = m_Picked.m_pElement->GetPattern();
        const CViewTransform view = piece->GetPlacedView(style->GetViewScale());
        // A pick without its own size is drawn in the base size. The node or control point draws
        // itself with the piece's placement, and the plain mark is the fallback when neither is
        // set.
        if (m_Picked.m_pNode) {
            m_Picked.m_pNode->Draw(dc, size, piece->GetPlacement(), g_MarkColor1, view);
        } else if (m_Picked.m_pCtrlPoint) {
            m_Picked.m_pCtrlPoint->Draw(dc, size, piece->GetPlacement(), g_MarkColor1, view);
        } else {
            const CPoint p = m_Picked.m_pPoint->GetPos(size);
            DrawPointMark(piece, dc, p.x, p.y, g_MarkColor1, g_PointDotSize, g_PointMarkSize2);
        }
    }
    const CAssistPointGradeDlg& dlg = m_dialog;
    if (dlg.IsShown() && dlg.m_pA && dlg.m_pB && dlg.m_pBorder && dlg.m_pPoint) {
        CGPattern* piece = dlg.m_pA->GetOwnerPattern();
        const CPoint a = dlg.m_pA->GetPos(b), q = dlg.m_pB->GetPos(b), c = dlg.m_pPoint->GetPos(b);
        DrawPointMark(piece, dc, a.x, a.y, g_MarkColor1, g_PointDotSize, g_PointMarkSize2);
        DrawDotMark(piece, dc, c.x, c.y, g_MarkColor1, g_PointMarkSize2 + 1);
        CPointList outline, part;
        dlg.m_pBorder->GetPolyline(b, &outline);
        const int scale = style->GetUnitsPerMM();
        // In mode 1 the highlighted part runs from anchor A through the graded point to anchor B,
        // and B gets its own mark.
        if (dlg.m_nMode == 1) {
            if (ExtractClosedPartThrough(scale, outline, a.x, a.y, c.x, c.y, q.x, q.y, part))
                DrawPointList(piece, dc, part, 0, width, g_MarkColor1);
            DrawPointMark(piece, dc, q.x, q.y, g_MarkColor1, g_PointDotSize, g_PointMarkSize2);
        } else if (a != c) {
            // With one anchor the border can be followed both ways round from A to the graded
            // point, and the shorter way is drawn. With 300 backward and 500 forward the backward
            // part is taken; equal lengths give the forward one. When A and the point coincide
            // there is no part to draw.
            CPointList back, forward;
            const int hasBack = ExtractClosedPartBackward(scale, outline, a.x, a.y, c.x, c.y, back);
            const int hasForward = ExtractClosedPartForward(scale, outline, a.x, a.y, c.x, c.y, forward);
            if (hasBack && (!hasForward || PolylineLength(back) < PolylineLength(forward))) DrawPointList(piece, dc, back, 0, width, g_MarkColor1);
            else if (hasForward) DrawPointList(piece, dc, forward, 0, width, g_MarkColor1);
        }
    }
    // The candidate is marked whenever the window is shown, on top of the window's own anchors, to
    // show which point a click would use.
    if (dlg.IsShown() && m_pAnchorCandidate) {
        const CPoint p = m_pAnchorCandidate->GetPos(b);
        DrawPointMark(m_pAnchorCandidate->GetOwnerPattern(), dc, p.x, p.y, g_MarkColor1, g_PointDotSize, g_PointMarkSize2);
    }
}
