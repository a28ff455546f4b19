/*
 * Finds the arc under the mouse, keeps it as the candidate and hands it to the arc window on a
 * click. FindArc fills the candidate element, its base-size polyline and the three design points
 * from either an assistant curve or a border segment. OnLButtonDown copies these into the window's
 * fields before opening it, and keeps a separate polyline for the window's arc. Draw can therefore
 * show both arcs at once. Starting or stopping the tool closes the window and clears its pointers.
 */
#include "tools/grading/GradeCircle.h"

#include "geometry/PolylineParts.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "settings/ViewSettings.h"

#include <vector>

namespace {

// Passed to ArcPolylineThrough3Points for a corner-arc-corner run; the other arcs get their
// polyline from the line or the curve itself.
constexpr double kArcTolerance = 0.5;

bool IsArcType(int type) { return type == SEG_ARC || type == SEG_CIRCLE; }

bool IsArcHost(const CGPPrimitive* primitive) {
    if (!primitive) return false;
    const int kind = primitive->GetKind();
    return kind == PK_BORDER || kind == PK_INNER_BORDER || kind == PK_ASSISTANT_CURVE;
}

}  // namespace

CTGradeCircle::CTGradeCircle() {
    // The callbacks capture nothing and look up the document and host when they run, so they hold
    // no pointer to a document that has since been replaced.
    m_dialog.m_fnPushUndo = [] {
        if (CToolDocument* doc = GetToolDocument()) doc->SaveUndo();
    };
    m_dialog.m_fnRepaint = [](bool erase) {
        if (erase && g_ToolHost) g_ToolHost->InvalidateView();
        else Redraw();
    };
    CTGradeCircle::Reset();
}

CTGradeCircle::~CTGradeCircle() { m_dialog.Close(); }

// The three design points are not touched here. It is m_pCandidate that tells whether an arc is
// under the mouse, so test it before using them.
void CTGradeCircle::ClearCandidate() {
    m_pCandidate = nullptr;
    m_CandidatePolyline.RemoveAll();
}

void CTGradeCircle::Reset() {
    ClearCandidate();
    m_pFirst = m_pMiddle = m_pLast = nullptr;
    CTKSTool::Reset();
}

void CTGradeCircle::CloseDialog() {
    if (m_dialog.IsShown() || m_dialog.IsModelessOpen()) m_dialog.Close();
    // The pointers are cleared even when the window was not open, because OnLButtonDown compares
    // them with the next arc and Draw reads m_pArc.
    m_dialog.m_pArc = nullptr;
    m_dialog.m_pStart = m_dialog.m_pMiddle = m_dialog.m_pEnd = nullptr;
    m_DialogPolyline.RemoveAll();
}

// A document undo or redo replaces the style and restarts the tool: the
// window must not keep the old style's arc.
void CTGradeCircle::Activate() {
    CloseDialog();
    CTKSTool::Activate();
}

void CTGradeCircle::Deactivate() {
    CloseDialog();
    CTKSTool::Deactivate();
}

int CTGradeCircle::FindArc(CPoint pt) {
    CGStyle* style = GetStyle();
    const CPickInfo& pick = m_PickState.m_Pick;
    // The pick made by OnMouseMove must already be in m_PickState; a hit that is not a piece
    // element, or lacks its host or piece, is no arc.
    if (!style || pick.m_nKind != PICK_PIECE_ELEMENT || !pick.m_pHost || !pick.m_pPiece) return 0;
    const int base = style->GetBaseSizeIndex();
    CGPPrimitive* host = pick.m_pHost;
    if (auto* assistant = dynamic_cast<CGAssistantCurve*>(host)) {
        CGDPLine* line = assistant->GetLine();
        if (!line) return 0;
        std::vector<CGDCtrlPoint*> nodes;
        for (POSITION pos = line->GetFirstNodePosition(); pos;) nodes.push_back(line->GetNextNode(pos));
        int type = 0;
        // The whole line is one arc or circle: its first three nodes are taken as start, middle
        // and end. Their points are not tested for null here; OnLButtonDown does that before using
        // them.
        if (line->GetSingleSegmentType(&type) && IsArcType(type) && nodes.size() >= 3) {
            m_pFirst = nodes[0]->m_pPoint;
            m_pMiddle = nodes[1]->m_pPoint;
            m_pLast = nodes[2]->m_pPoint;
            m_pCandidate = host;
            line->BuildSizePolyline(base, &m_CandidatePolyline);
            return 1;
        }
        // A mixed line needs at least four nodes, since three or fewer would have to be a single
        // arc, which was handled above.
        if (nodes.size() <= 3) return 0;
        // Only the first corner node is looked at: the arc is the run it starts.
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            // Leading nodes that are not corners are skipped. Node types corner, arc, corner,
            // corner give nodes 0, 1 and 2, while corner, corner, arc, corner gives no arc,
            // because the first corner is not followed by an arc node.
            if (nodes[i]->m_nType != NODE_CORNER) continue;
            if (i + 2 >= nodes.size() || nodes[i + 1]->m_nType != NODE_ARC || nodes[i + 2]->m_nType != NODE_CORNER)
                return 0;
            m_pFirst = nodes[i]->m_pPoint;
            m_pMiddle = nodes[i + 1]->m_pPoint;
            m_pLast = nodes[i + 2]->m_pPoint;
            if (!m_pFirst || !m_pMiddle || !m_pLast) return 0;
            const CPoint a = m_pFirst->GetPos(base), m = m_pMiddle->GetPos(base), e = m_pLast->GetPos(base);
            m_pCandidate = host;
            ArcPolylineThrough3Points(a.x, a.y, m.x, m.y, e.x, e.y, m_CandidatePolyline, kArcTolerance);
            return 1;
        }
        return 0;
    }
    auto* curve = dynamic_cast<CGPCurve*>(host);
    if (!curve || (curve->GetKind() != PK_BORDER && curve->GetKind() != PK_INNER_BORDER)) return 0;
    const CPoint at = pick.m_pPiece->ScreenToPattern(pt.x, pt.y);
    CGPCtrlPoint *start = nullptr, *end = nullptr;
    CPoint hit;
    double distance = 0.0;
    int type = 0;
    CCtrlPointList segment;
    // The mouse point has been converted to the piece's frame, and the pick radius is scaled by
    // the view scale to go with it. A segment that is hit but is not an arc or circle is refused
    // as well.
    if (!curve->PickSegment(base, at.x, at.y, g_PickRadius * style->GetViewScale(), &start, &end, &hit, &distance,
                            &type, &segment) ||
        !IsArcType(type))
        return 0;
    m_pCandidate = curve;
    curve->BuildSegmentPolyline(type, base, segment, &m_CandidatePolyline);
    // An arc with other than three control points keeps the points it had.
    if (segment.GetCount() == 3) {
        POSITION pos = segment.GetHeadPosition();
        m_pFirst = segment.GetNext(pos)->m_pPoint;
        m_pMiddle = segment.GetNext(pos)->m_pPoint;
        m_pLast = segment.GetNext(pos)->m_pPoint;
    }
    return 1;
}

int CTGradeCircle::OnMouseMove(UINT flags, CPoint pt) {
    SetCursorId(IDC_CURSOR_GRADE_CIRCLE);
    CGStyle* style = GetStyle();
    m_PickState.m_nKindMask = PICK_AREA_PIECES;
    m_PickState.m_nDetailMask = PD_PIECE_ELEMENT;
    m_PickState.m_nPieceKinds = int(PK_BORDER) | int(PK_INNER_BORDER) | int(PK_ASSISTANT_CURVE);
    // Picking is limited to the base size because the candidate polylines are built in that size.
    m_PickState.m_nSizeFilter = style ? style->GetBaseSizeIndex() : 0;
    m_PickState.m_pPieceFilter = nullptr;
    const int found = CTKSTool::OnMouseMove(flags, pt);
    ClearCandidate();
    const int arc = found ? FindArc(pt) : 0;
    if (!arc) ClearCandidate();
    RedrawToolGraphics();
    // An element that is not an arc is reported as no hit, even though the base class found
    // something.
    return arc ? found : 0;
}

int CTGradeCircle::OnLButtonDown(UINT flags, CPoint pt) {
    // Picks again so that the candidate belongs to the click position.
    OnMouseMove(flags, pt);
    if (!m_pCandidate || m_CandidatePolyline.IsEmpty() || !IsArcHost(m_pCandidate)) return 0;
    if (!m_pFirst || !m_pMiddle || !m_pLast) return 0;
    const bool shown = m_dialog.IsShown();
    const bool other = m_dialog.m_pArc != m_pCandidate ||
                       (m_dialog.m_pStart != m_pFirst && m_dialog.m_pMiddle != m_pMiddle && m_dialog.m_pEnd != m_pLast);
    if (!shown || other) {
        m_dialog.m_pArc = m_pCandidate;
        m_dialog.m_pStart = m_pFirst;
        m_dialog.m_pMiddle = m_pMiddle;
        m_dialog.m_pEnd = m_pLast;
        m_dialog.Open();
        // The window's arc needs its own copy, because the candidate polyline is emptied by the
        // next mouse move.
        m_DialogPolyline = m_CandidatePolyline;
    }
    Redraw();
    return 1;
}

void CTGradeCircle::Cancel() {
    CTKSTool::Cancel();
    Redraw();
}

void CTGradeCircle::Finish() {
    Reset();
    CTKSTool::Finish();
    Redraw();
}

int CTGradeCircle::UndoStep() {
    Cancel();
    Redraw();
    return 1;
}

int CTGradeCircle::CanUndoStep() { return m_nStep > 0 || m_pCandidate || m_bBoxPick ? 1 : 0; }

void CTGradeCircle::Draw(CDC* dc) {
    const float width = ToolLineWidth();
    if (m_pCandidate && !m_CandidatePolyline.IsEmpty())
        DrawPointList(m_pCandidate->GetPattern(), dc, m_CandidatePolyline, 0, width, g_MarkColor1);
    // m_DialogPolyline is in the frame of the arc's piece, so it is drawn through that piece. A
    // non-zero m_nMovingEnd means the tail moves and the head is marked as fixed; zero marks the
    // tail.
    if (m_dialog.IsShown() && m_dialog.m_pArc && !m_DialogPolyline.IsEmpty()) {
        CGPattern* piece = m_dialog.m_pArc->GetPattern();
        DrawPointList(piece, dc, m_DialogPolyline, 0, width, g_MarkColor1);
        // The end that stays in place as the angle changes.
        const CPoint fixed = m_dialog.m_nMovingEnd ? m_DialogPolyline.GetHead() : m_DialogPolyline.GetTail();
        DrawPointMark(piece, dc, fixed.x, fixed.y, g_MarkColor1, g_PointDotSize, g_PointMarkSize2);
        const CPoint centre = m_dialog.m_ptCentre;
        DrawDotMark(piece, dc, centre.x, centre.y, g_MarkColor1, g_PointDotSize);
    }
}
