// The fixed-length adjust tool.
#include "tools/curves/CurveFixLength.h"

#include "geometry/Distances.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/pick/PatternSelection.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPPrimitive.h"
#include "model/piece/GPattern.h"
#include "settings/ViewSettings.h"
#include "tools/ToolCatalog.h"

namespace {

constexpr int kWholeLines = PD_ELEMENT | PD_PIECE_ELEMENT | PD_SEGMENTS;
constexpr int kLineKinds = int(PK_MASK_BORDERS) | int(PK_ASSISTANT_CURVE);
// The line is taken: its point to move; the point follows the mouse.

}  // namespace

// The qualified call names the version that runs during construction, when no derived override can
// be reached.
CTCurveFixLength::CTCurveFixLength() { CTCurveFixLength::Reset(); }

CTCurveFixLength::~CTCurveFixLength() { DeleteWorkLine(); }

void CTCurveFixLength::DeleteWorkLine() {
    // The copy deletes its nodes, never the points it shares with the line.
    delete m_pWorkLine;
    // Clearing the pointer lets this be called again without harm, as happens when GiveUp calls it
    // and then Reset does too.
    m_pWorkLine = nullptr;
}

// This drops the tool's state without putting moved points back, so a move to be abandoned has to
// go through GiveUp.
void CTCurveFixLength::Reset() {
    CTKSTool::Reset();
    DeleteWorkLine();
    m_pPiece = nullptr;
    m_nSize = -1;
    m_pMovePoint = nullptr;
    m_dLength = 0.0;
    m_InnerPoints.clear();
    m_Origins = CKeepLengthOrigins();
}

void CTCurveFixLength::GiveUp() {
    // This is worked out first because Reset clears the move point. The rollback belongs to the
    // undo state saved when the point was taken, so it is made only while the same style is
    // current.
    const bool moving = m_nStep == 1 && m_pMovePoint && GetStyle() == m_pMoveStyle;
    // The copy goes first: a rollback replaces the style its points live in.
    DeleteWorkLine();
    if (moving) RollBack();
    Reset();
}

void CTCurveFixLength::Deactivate() {
    GiveUp();
    CTKSTool::Deactivate();
}

void CTCurveFixLength::Cancel() {
    GiveUp();
    CTKSTool::Cancel();
    Redraw();
}

// Unlike Cancel, this makes no rollback of its own, so points already moved keep their places.
void CTCurveFixLength::Finish() {
    CTKSTool::Finish();
    Reset();
    Redraw();
}

// The copy has nodes of its own but shares the points, so moving a point through it moves the real
// line. A border gives the control points of the picked stretch, other picks the nodes of their
// line. With no line and fewer than two control points the result is null and m_pPiece is left as
// it was.
CGDPLine* CTCurveFixLength::MakeWorkLine(const CPickInfo& pick) {
    CGStyle* style = GetStyle();
    if (!style) return nullptr;
    CGDPLine* source = nullptr;
    std::vector<CGPCtrlPoint*> ctrlPoints;
    CGPattern* piece = nullptr;
    if (pick.m_nKind == PICK_ELEMENT) {
        source = dynamic_cast<CGDPLine*>(pick.m_pElement);
    } else if (pick.m_nKind == PICK_PIECE_ELEMENT && pick.m_pHost) {
        const int kind = pick.m_pHost->GetKind();
        if (kind == PK_BORDER || kind == PK_INNER_BORDER) {
            piece = pick.m_pHost->GetPattern();
            ctrlPoints = pick.m_Line1.m_CtrlPoints;
        } else if (auto* curve = dynamic_cast<CGAssistantCurve*>(pick.m_pHost)) {
            source = curve->GetLine();
        }
    }
    CGDCtrlPointList nodes;
    COLORREF colour = g_MarkColor1;
    if (source) {
        piece = source->GetOwnerPattern();
        colour = source->GetColor();
        CGDCtrlPointList sourceNodes;
        source->GetNodes(&sourceNodes);
        CopyNodes(sourceNodes, &nodes, 1);
    } else if (ctrlPoints.size() > 1) {
        NodesOnCtrlPoints(ctrlPoints, &nodes);
    } else {
        return nullptr;
    }
    auto* line = piece ? new CGDPLine(piece, colour, 0) : new CGDPLine(style, colour, 0);
    line->SetNodes(nodes);
    if (source && source->IsClosed()) line->SetClosed(1);
    line->MarkChanged(-1);
    // From here on m_pPiece also tells which coordinates the points are in: the piece's own, or
    // the drafting area's when it is null.
    m_pPiece = piece;
    return line;
}

int CTCurveFixLength::PickNode(UINT, int x, int y) {
    CGStyle* style = GetStyle();
    if (!m_pWorkLine || !style) return 0;
    // The mouse position has to be in the same coordinates as the nodes before distances are
    // compared. Scaling the pick radius by the view scale turns it into model units as well.
    const CPoint m = m_pPiece ? m_pPiece->ScreenToPattern(x, y) : style->ScreenToModel(CPoint(x, y));
    CGDCtrlPoint* node = nullptr;
    double d = 0.0;
    if (!m_pWorkLine->FindNearestNode(m.x, m.y, g_PickRadius * style->GetViewScale(), m_nSize, &node, &d) || !node ||
        !node->m_pPoint)
        return 0;
    CPickInfo& pick = m_PickState.m_Pick;
    // The hit is entered as an ordinary point pick, with the working line as its line.
    // OnLButtonDown tests for that line to tell a node of the taken line from other points.
    pick.Clear();
    pick.m_nKind = PICK_POINT;
    pick.m_pPiece = m_pPiece;
    pick.m_pt = pick.m_ptRef = node->m_pPoint->GetPos(m_nSize);
    pick.m_pPoint = node->m_pPoint;
    pick.m_nSize = m_nSize;
    pick.m_Line1.m_pLine = m_pWorkLine;
    return 1;
}

void CTCurveFixLength::UpdateMoved() {
    CGDPPrimitiveList moved;
    if (m_pMovePoint) moved.AddTail(m_pMovePoint);
    for (CGDPPoint* p : m_InnerPoints) moved.AddTail(p);
    if (m_pPiece) m_pPiece->UpdateCtrlPoints(-1, moved);
    else if (CGStyle* style = GetStyle()) style->UpdateCtrlPoints(moved);
}

int CTCurveFixLength::OnMouseMove(UINT flags, CPoint pt) {
    SetCursorId(kCursorCurveFixLength);
    // No step prompts: the held length beside the cursor is the guide.
    SetPrompt(kIdlePromptId);
    CGStyle* style = GetStyle();
    CPickState& state = m_PickState;
    int found = 0;
    if (m_nStep == 0) {
        if (m_bBoxPick) m_ptBoxEnd = pt;
        // Nodes of the line already taken go first; whole lines are searched for when none is
        // near, so a click there can choose a new line.
        found = PickNode(flags, pt.x, pt.y);
        if (!found) {
            state.m_nKindMask = PICK_AREA_DRAFTING | PICK_AREA_PIECES;
            state.m_nDetailMask = kWholeLines;
            state.m_nElementKinds = DP_LINE;
            state.m_nPieceKinds = kLineKinds;
            state.m_nSizeFilter = -1;
            state.m_pPieceFilter = nullptr;
            found = CTKSTool::OnMouseMove(flags, pt);
        }
    } else if (style && m_pWorkLine) {
        state.m_nSizeFilter = m_nSize;
        state.SetPieceFilter(m_pPiece);
        state.m_nKindMask = m_pPiece ? PICK_AREA_PIECES : PICK_AREA_DRAFTING;
        state.m_nDetailMask = PD_FREE;
        found = CTKSTool::OnMouseMove(flags, pt);
        CPoint target = state.m_Pick.m_pt;
        // A pick on something other than the line's own piece has its point in other coordinates,
        // so the bare mouse position is converted and used instead.
        if (state.m_Pick.m_pPiece != m_pPiece)
            target = m_pPiece ? m_pPiece->ScreenToPattern(pt.x, pt.y) : style->ScreenToModel(pt);
        // The length and positions passed in are those stored when the point was taken, not those
        // left by the previous mouse move, so errors do not add up over a long drag.
        MovePointKeepLength(m_nSize, m_pWorkLine, m_pMovePoint, target.x, target.y, m_dLength, &m_Origins);
        UpdateMoved();
        ClearCursorTexts();
        CPointList polyline;
        m_pWorkLine->BuildSizePolyline(m_nSize, &polyline);
        CCursorText text;
        text.SetLengthText("L=", PolylineLength(polyline), style->GetUnitsPerMM());
        // Cursor texts are drawn in model coordinates; the target is in the
        // piece's own on a piece.
        const CPoint at = style->ScreenToModel(pt);
        AddCursorText(at.x, at.y, text);
    }
    Redraw();
    return found;
}

int CTCurveFixLength::OnLButtonDown(UINT flags, CPoint pt) {
    // Running the move first brings the pick, and a point being dragged, to the place of the
    // click.
    OnMouseMove(flags, pt);
    const CPickInfo pick = m_PickState.m_Pick;
    int result = 0;
    if (m_nStep == 0 && !m_pWorkLine) {
        if ((m_pWorkLine = MakeWorkLine(pick))) {
            m_nSize = pick.m_nSize;
            result = 1;
        } else {
            m_pPiece = nullptr;
        }
    } else if (m_nStep == 0 && pick.m_nKind == PICK_POINT && pick.m_Line1.m_pLine == m_pWorkLine && pick.m_pPoint) {
        // The second click takes a node. Length and positions are stored and the undo state saved
        // before step 1 begins, because the next mouse move already changes the points.
        m_pMovePoint = pick.m_pPoint;
        CPointList polyline;
        m_pWorkLine->BuildSizePolyline(pick.m_nSize, &polyline);
        m_dLength = ExactPolylineLength(polyline);
        m_Origins.m_ptMove = m_pMovePoint->GetPos(pick.m_nSize);
        m_InnerPoints = KeepLengthInnerPoints(m_pWorkLine, m_pMovePoint);
        m_Origins.m_Inner.clear();
        for (CGDPPoint* p : m_InnerPoints) m_Origins.m_Inner.push_back(p->GetPos(pick.m_nSize));
        SaveUndo();
        m_pMoveStyle = GetStyle();
        m_nStep = 1;
        result = 1;
    } else if (m_nStep == 0) {
        // Anything else gives the line up; the click chooses anew.
        Cancel();
        // The working line is gone after Cancel, so the repeated call takes the branch that
        // chooses a line and does not come back here.
        return OnLButtonDown(flags, pt);
    } else if (m_pMovePoint) {
        // The third click puts the point down. The working line stays taken, so another of its
        // nodes can be moved next.
        m_nStep = 0;
        if (!m_pPiece) {
            // In the drafting area the move leaves one geometry in every size.
            const CPoint p = m_pMovePoint->GetPos(m_nSize);
            m_pMovePoint->SetPos(-1, p.x, p.y);
            for (CGDPPoint* inner : m_InnerPoints) {
                const CPoint q = inner->GetPos(m_nSize);
                inner->SetPos(-1, q.x, q.y);
            }
        }
        m_pWorkLine->MarkChanged(-1);
        UpdateMoved();
        if (m_pPiece) g_PatternSelection.SyncListBox();
        // The point is cleared after UpdateMoved, which still needs it for its list of moved
        // points.
        m_pMovePoint = nullptr;
        result = 1;
    }
    Redraw();
    return result;
}

int CTCurveFixLength::OnRButtonDown(UINT flags, CPoint pt) {
    OnMouseMove(flags, pt);
    // While a point is being moved or a box drawn, the right click is used up here and does not
    // reach the base tool.
    const int result = m_nStep == 0 && !m_bBoxPick ? CTKSTool::OnRButtonDown(flags, pt) : 1;
    Redraw();
    return result;
}

void CTCurveFixLength::Draw(CDC* dc) {
    const float width = ToolLineWidth();
    CPointList polyline;
    if (m_pWorkLine) {
        // The line is built afresh in the size it was picked in, so the drawing follows the shared
        // points as they move.
        m_pWorkLine->BuildSizePolyline(m_nSize, &polyline);
        DrawPointList(m_pPiece, dc, polyline, 0, width, g_MarkColor1);
    }
    if (m_nStep == 0) {
        // Over a border the stretch a click takes is lit, not the whole outline.
        const CPickInfo& pick = m_PickState.m_Pick;
        if (!m_pWorkLine && pick.m_nKind == PICK_PIECE_ELEMENT && pick.m_pHost &&
            (pick.m_pHost->GetKind() & PK_MASK_BORDERS) && pick.m_Line1.m_Polyline.GetCount() > 1)
            DrawPointList(pick.m_pPiece, dc, pick.m_Line1.m_Polyline, 0, width, g_MarkColor1);
        else
            CTKSTool::Draw(dc);
        return;
    }
    if (m_pMovePoint) {
        const CPoint p = m_pMovePoint->GetPos(m_nSize);
        DrawPointMark(m_pPiece, dc, p.x, p.y, g_MarkColor1, g_PointDotSize, g_PointMarkSize2);
    }
    DrawCursorTexts(dc);
}
