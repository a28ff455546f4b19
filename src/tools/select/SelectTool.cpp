// The selection tool's gestures: the candidate search of every mouse move, the
// press, release and double click, the right button, the keys and the marks.
#include "tools/select/SelectTool.h"

#include "geometry/Distances.h"
#include "model/edit/ElementUpdate.h"
#include "model/edit/NodeEditing.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/pick/PatternSelection.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "settings/CommandIds.h"
#include "settings/ViewSettings.h"
#include "tools/select/GradeBarLink.h"

#include <algorithm>

namespace {

// Called after clicks and applied edits, which may have changed the selection or the model; a
// mouse move calls RedrawToolGraphics instead.
void InvalidateToolView() {
    CTKSTool::Redraw();
}

bool IsBorderKind(const CGPPrimitive* p) { return p && (p->GetKind() & PK_MASK_BORDERS) != 0; }
bool IsAssistantKind(const CGPPrimitive* p) { return p && p->GetKind() == PK_ASSISTANT_CURVE; }

// Whether the node is the first or the last node of its line.
bool IsLineEnd(const CGDPLine* line, const CGDCtrlPoint* node) {
    // A missing or empty line answers false. The first node can be read in place, but the last one
    // is taken from a copy of the node list. OnRButtonDown uses the answer to leave the grading
    // flag of end nodes alone.
    if (!line || line->GetNodeCount() == 0) return false;
    POSITION head = line->GetFirstNodePosition();
    if (line->GetNodeAt(head) == node) return true;
    CGDCtrlPointList nodes;
    line->GetNodes(&nodes);
    return nodes.GetTail() == node;
}

}  // namespace

CTSelect::CTSelect() { m_PointDlg.SetOwner(this); }

// The dialog is a member that points back to this tool, so it is closed and its owner cleared
// while the tool still exists.
CTSelect::~CTSelect() {
    m_PointDlg.Close();
    m_PointDlg.SetOwner(nullptr);
}

// The pick radius times the view scale gives the reach in piece coordinates: a radius of 6 at
// scale 2 reaches 12. The searches compare it with distances measured in the piece, not on the
// screen. Without a style it is 0.
double CTSelect::Tolerance() const {
    const CGStyle* style = GetStyle();
    return style ? g_PickRadius * style->GetViewScale() : 0.0;
}

// The result can be null when neither the element nor the point leads to a piece, so callers test
// it.
CGPattern* CTSelect::PieceOfItem(const CSelItem& item) {
    if (item.m_pElement && item.m_pElement->GetPattern()) return item.m_pElement->GetPattern();
    // A lone point (added by AddItem) has no element: its owner piece stands in.
    return item.m_pPoint ? item.m_pPoint->GetOwnerPattern() : nullptr;
}

// Drops the pointers into the model that the two lists and the range gesture hold. The piece
// selection is kept elsewhere and is not touched, so Cancel clears it separately. The dialog comes
// last because it reads the emptied lists.
void CTSelect::Reset() {
    m_bCtrlHeld = 0;
    m_bCtrlReleased = 1;
    m_Selection.clear();
    m_Candidates.clear();
    EndRangeGesture();
    CTKSTool::Reset();
    // The open point dialog shows the now empty selection: it holds nothing
    // of a style that Undo or Redo is about to replace.
    if (m_PointDlg.IsOpen()) m_PointDlg.Refresh();
}

void CTSelect::Activate() {
    RefreshGradeBar(0);
    CTKSTool::Activate();
}

void CTSelect::Deactivate() {
    m_PointDlg.Close();
    CTKSTool::Deactivate();
    RefreshGradeBar(0);
}

// These four belong together: OnLButtonDown sets the element, the item and either the node or the
// control point. Which of the two is set later tells an assistant curve from a border, so one left
// behind would send the next range to the wrong cast.
void CTSelect::EndRangeGesture() {
    m_pDragElement = nullptr;
    m_pDragNode = nullptr;
    m_pDragCtrlPoint = nullptr;
    m_DragItem.Clear();
}

// A key that is held down repeats; only the first press returns 1, the repeats return 0.
int CTSelect::OnCtrlDown() {
    m_bCtrlReleased = 0;
    if (m_bCtrlHeld) return 0;
    m_bCtrlHeld = 1;
    return 1;
}

// A release without a press on record returns 0, for instance when Reset has put the flags back
// while the key was still down.
int CTSelect::OnCtrlUp() {
    m_bCtrlHeld = 0;
    if (m_bCtrlReleased) return 0;
    m_bCtrlReleased = 1;
    return 1;
}

int CTSelect::OnEnterDown() {
    if (!m_Selection.empty()) ShowPointDialog();
    return 1;
}

// Opens the dialog or, if it is open, brings it up to date. Callers that want just the update
// check IsOpen first.
void CTSelect::ShowPointDialog() {
    if (m_PointDlg.IsOpen()) m_PointDlg.Refresh();
    else m_PointDlg.Open();
}

// Borrows the shared pick state: both masks and the last pick are overwritten, while the size and
// piece filters stay as the caller left them. The base class is called by name, since the tool's
// own OnMouseMove would clear the candidates and search for points.
CGPattern* CTSelect::PieceUnderCursor(UINT flags, CPoint pt) {
    m_PickState.m_nKindMask = PICK_AREA_PIECES;
    m_PickState.m_nDetailMask = PD_FREE;
    CTKSTool::OnMouseMove(flags & ~MK_CONTROL, pt);
    return m_PickState.m_Pick.m_pPiece;
}

// Looks for the second end of a range on the curve where it began, so both ends share one element.
// It may be called only while a range is pending, because the drag element is used without a test.
int CTSelect::SearchRangeEnd(CPoint pt) {
    CGStyle* style = GetStyle();
    CGPattern* piece = m_pDragElement->GetPattern();
    if (!style || !piece) return 0;
    const int b = style->GetBaseSizeIndex();
    const double tol = Tolerance();
    const CPoint p = piece->ScreenToPattern(pt.x, pt.y);
    m_PickState.m_Pick.Clear();
    CSelItem item;
    // Visible points are tried first. The drag control point marks the element as a border, which
    // is what the static cast relies on.
    if (g_ShowGradePoints || g_ShowNonGradePoints) {
        double d = 0.0;
        if (m_pDragCtrlPoint) {
            CGPCtrlPoint* cp = nullptr;
            auto* curve = static_cast<CGPCurve*>(m_pDragElement);
            if (curve->PickCtrlPointByGrading(b, p.x, p.y, tol, &cp, &d, 1, 1) && cp)
                item = CSelItem{cp->m_pPoint, curve, cp, nullptr, nullptr, b};
        } else if (auto* assist = dynamic_cast<CGAssistantCurve*>(m_pDragElement); assist && assist->GetLine()) {
            CGDCtrlPoint* node = nullptr;
            if (assist->GetLine()->FindNearestNode(p.x, p.y, tol, b, &node, &d) && node)
                item = CSelItem{node->m_pPoint, assist, nullptr, node, assist->GetLine(), b};
        }
    }
    // The search for hidden points is a second try, made when grading points are switched off and
    // no visible point was in reach.
    if (!item.m_pPoint && !g_ShowGradePoints) {
        CPickElemRef ref;
        if (PickElementHiddenGradePoint(b, pt.x, pt.y, m_pDragElement, &ref)) ItemFromElemRef(b, ref, &item);
    }
    if (!item.m_pPoint) return 0;
    m_Candidates.push_back(item);
    return 1;
}

// Tries the targets in a fixed order and stops at the first hit: with Shift the assistant curves,
// then borders and assistant curves together, then the anchors of piece elements, then darts, then
// pleats. The style is used without a test, so OnMouseMove checks it first.
int CTSelect::SearchAtCursor(UINT flags, CPoint pt) {
    CGStyle* style = GetStyle();
    const int b = style->GetBaseSizeIndex();
    // A hidden node found without the pick engine leaves no pick of its
    // own: the last move's must not stand in for it (the right button turns
    // what the pick holds).
    m_PickState.m_Pick = CPickInfo();
    // A reference, not a copy: each call of the base class OnMouseMove refills the pick, and
    // takePick has to read the newest one.
    const CPickInfo& pick = m_PickState.m_Pick;
    CSelItem item;
    auto takePick = [&] {
        if (pick.m_nKind == PICK_CTRL_POINT) ItemFromElemRef(pick.m_nSize, pick.m_Elem, &item);
        return item.m_pPoint != nullptr;
    };
    auto takeHidden = [&](int kinds) {
        CPickElemRef ref;
        if (PickHiddenGradePoint(b, pt.x, pt.y, kinds, &ref)) ItemFromElemRef(b, ref, &item);
        return item.m_pPoint != nullptr;
    };
    bool found = false;
    if (flags & MK_SHIFT) {
        if (g_ShowGradePoints) {
            // The masks are set before the call because they tell the base search what to look
            // for, and an earlier search may have left other values in them.
            m_PickState.m_nDetailMask = PD_ASSIST_GRADING | PD_ASSIST_OTHER;
            m_PickState.m_nPieceKinds = PK_ASSISTANT_CURVE;
            CTKSTool::OnMouseMove(flags, pt);
            found = takePick();
        } else {
            found = takeHidden(PK_ASSISTANT_CURVE);
        }
    }
    if (!found) {
        if (g_ShowGradePoints || g_ShowNonGradePoints) {
            m_PickState.m_nDetailMask = PD_BORDER_GRADING | PD_BORDER_OTHER | PD_ASSIST_GRADING | PD_ASSIST_OTHER;
            m_PickState.m_nPieceKinds = PK_MASK_NODE_CURVES;
            CTKSTool::OnMouseMove(flags & ~MK_CONTROL, pt);
            found = takePick();
        }
        // With ordinary points shown and grading points hidden both searches run, so a visible
        // point wins over a hidden one at the same place.
        if (!found && !g_ShowGradePoints) found = takeHidden(PK_MASK_NODE_CURVES);
    }
    if (found) {
        AddUnique(item, &m_Candidates);
        return 1;
    }
    if (PickElementAnchorsAt(flags, pt)) return 1;
    if (PickDartNode(flags & ~MK_CONTROL, pt.x, pt.y, &m_Candidates)) return 1;
    return PickPleatNode(flags & ~MK_CONTROL, pt.x, pt.y, &m_Candidates);
}

// A pick of an element is not enough: AddElementItems must also add a point. A hit on a middle
// hole of a row along a line adds none, so this returns 0 and SearchAtCursor goes on to darts and
// pleats.
int CTSelect::PickElementAnchorsAt(UINT flags, CPoint pt) {
    const CPickInfo& pick = m_PickState.m_Pick;
    m_PickState.m_nDetailMask = PD_PIECE_ELEMENT;
    m_PickState.m_nPieceKinds = PK_GRAIN_LINE | PK_DRILL_HOLE | PK_TEXT | PK_POINT_MARK | PK_BUTTONHOLE;
    return CTKSTool::OnMouseMove(flags & ~MK_CONTROL, pt) && pick.m_nKind == PICK_PIECE_ELEMENT && pick.m_pHost &&
                   AddElementItems(pick.m_nSize, pick.m_pHost, &m_Candidates)
               ? 1
               : 0;
}

// Rebuilds the candidates from nothing on every move, in one of three ways: the end of a pending
// range, the contents of the open box, or the point under the cursor. Press, release and right
// button call it first, so they act on candidates for their own position.
int CTSelect::OnMouseMove(UINT flags, CPoint pt) {
    m_ptBoxEnd = pt;
    m_Candidates.clear();
    if (m_bBoxPick) flags &= ~MK_CONTROL;
    CGStyle* style = GetStyle();
    if (!style) return 0;
    m_PickState.m_nKindMask = PICK_AREA_PIECES;
    // Set again on each move, because a double click leaves other filters behind.
    m_PickState.m_nSizeFilter = style->GetBaseSizeIndex();
    m_PickState.m_pPieceFilter = nullptr;
    if (IsRangePending()) {
        SearchRangeEnd(pt);
    } else if (m_bBoxPick) {
        // The box gathers points by itself: no pick stands for the cursor.
        m_PickState.m_Pick.Clear();
        if (!CollectBoxItems(m_ptBoxStart, m_ptBoxEnd, &m_Candidates, 0))
            CollectBoxItems(m_ptBoxStart, m_ptBoxEnd, &m_Candidates, 1);
        // This runs after the fallback to grain lines, so a box that Shift empties does not bring
        // them in.
        if (flags & MK_SHIFT) {
            // Shift keeps only points that are nodes of an assistant curve of their piece.
            std::erase_if(m_Candidates, [](const CSelItem& item) {
                CGPattern* piece = PieceOfItem(item);
                if (!piece) return true;
                for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;)
                    if (auto* a = dynamic_cast<CGAssistantCurve*>(piece->GetNextPrimitive(pos));
                        a && a->GetLine() && a->GetLine()->FindNodeOfPoint(item.m_pPoint))
                        return false;
                return true;
            });
        }
    } else {
        SearchAtCursor(flags, pt);
    }
    SetPrompt(ID_TOOL_SELECT);
    // The candidates and the box are the tool's own marks.
    RedrawToolGraphics();
    return m_Candidates.empty() ? 0 : 1;
}

// Starts again from the points, so a piece drops out when its last selected point is toggled off.
// OnLButtonUp, in contrast, only adds the pieces of the selected points.
void CTSelect::RebuildPieceSelectionFromItems() {
    g_PatternSelection.ClearPatterns();
    for (const CSelItem& item : m_Selection) {
        CGPattern* piece = item.m_pPoint ? item.m_pPoint->GetOwnerPattern() : nullptr;
        if (!piece) piece = PieceOfItem(item);
        if (piece && !g_PatternSelection.IsSelected(piece)) g_PatternSelection.Add(piece);
    }
}

// The tests go by priority. Control toggles and starts no gesture. Next a pending range or open
// box is finished, then one candidate may begin a range, several are taken at once, and a press on
// nothing opens a box. Each way ends in the same refresh.
int CTSelect::OnLButtonDown(UINT flags, CPoint pt) {
    OnMouseMove(flags, pt);
    const bool shift = (flags & MK_SHIFT) != 0;
    if (flags & MK_CONTROL) {
        if (!m_Candidates.empty()) {
            // Each candidate is toggled by itself: of three candidates with one already selected,
            // that one is removed and the other two are added.
            for (const CSelItem& c : m_Candidates) {
                const int at = FindItem(c.m_pPoint, m_Selection);
                if (at >= 0) m_Selection.erase(m_Selection.begin() + at);
                else m_Selection.push_back(c);
            }
            RebuildPieceSelectionFromItems();
        } else if (m_Selection.empty()) {
            // Control on empty space toggles a whole piece, but just while no points are selected,
            // so a near miss does not disturb a selection of points.
            if (CGPattern* piece = PieceUnderCursor(flags, pt)) {
                if (g_PatternSelection.IsSelected(piece)) g_PatternSelection.Remove(piece);
                else g_PatternSelection.Add(piece);
                g_PatternSelection.SyncListBox();
            }
        }
    } else if (IsRangePending() || m_bBoxPick) {
        // A pending gesture or an open box ends here, as the release would end it.
        OnLButtonUp(flags, pt);
    } else if (m_Candidates.size() == 1) {
        if (!shift) m_Selection.clear();
        const CSelItem& c = m_Candidates.front();
        // A point on a border or assistant curve is not selected yet. The press records it as the
        // start of a range, and the release decides between the single point and the stretch. The
        // item is copied, because the next move clears the candidates.
        if (c.m_pCtrlPoint && IsBorderKind(c.m_pElement)) {
            m_pDragElement = c.m_pElement;
            m_pDragCtrlPoint = c.m_pCtrlPoint;
            m_DragItem = c;
        } else if (c.m_pNode && IsAssistantKind(c.m_pElement)) {
            m_pDragElement = c.m_pElement;
            m_pDragNode = c.m_pNode;
            m_DragItem = c;
        } else {
            AddUnique(c, &m_Selection);
        }
    } else if (!m_Candidates.empty()) {
        if (!shift) m_Selection.clear();
        for (const CSelItem& c : m_Candidates) AddUnique(c, &m_Selection);
    } else {
        m_bBoxPick = 1;
        // Both corners start at the press, so the box has no extent until the mouse moves.
        m_ptBoxStart = m_ptBoxEnd = pt;
    }
    if (m_PointDlg.IsOpen()) ShowPointDialog();
    RefreshGradeBar(0);
    InvalidateToolView();
    return 1;
}

// With Control down the press has already done the toggling, so the release changes nothing.
// Otherwise the search is repeated at the release position before a range or a box is finished.
int CTSelect::OnLButtonUp(UINT flags, CPoint pt) {
    if (m_bCtrlHeld && (flags & MK_CONTROL)) return 0;
    OnMouseMove(flags, pt);
    CGStyle* style = GetStyle();
    const int b = style ? style->GetBaseSizeIndex() : 0;
    int result = 0;
    if (IsRangePending()) {
        if (!(flags & MK_SHIFT)) m_Selection.clear();
        // A release away from any point leaves the range pending. The user can then move on and
        // click the second end, and that press comes back here through OnLButtonDown.
        if (!m_Candidates.empty()) {
            const CSelItem c = m_Candidates.front();
            // Press and release on the same point select that point alone; the range functions
            // refuse equal ends.
            if (c.m_pPoint == m_DragItem.m_pPoint) AddUnique(c, &m_Selection);
            else if (m_pDragNode)
                SelectLineRange(b, static_cast<CGAssistantCurve*>(m_pDragElement), m_pDragNode, c.m_pNode,
                                &m_Selection);
            else
                SelectBorderRange(b, static_cast<CGPCurve*>(m_pDragElement), m_pDragCtrlPoint, c.m_pCtrlPoint,
                                  &m_Selection);
            EndRangeGesture();
            result = 1;
        }
    } else if (m_bBoxPick) {
        if (!m_Candidates.empty()) {
            // Box contents are added to what is selected, with or without Shift.
            for (const CSelItem& c : m_Candidates) AddUnique(c, &m_Selection);
            result = 1;
        } else if (PointDistance(m_ptBoxStart, m_ptBoxEnd) < 10) {
            // A click on empty space: the piece under it, or nothing at all.
            m_bBoxPick = 0;
            // A larger box that caught nothing does not get here and leaves the selection as it
            // was.
            if (CGPattern* piece = PieceUnderCursor(flags, pt)) {
                g_PatternSelection.SelectOnly(piece);
                g_PatternSelection.SyncListBox();
            } else {
                Reset();
                g_PatternSelection.ClearPatterns();
            }
            m_Selection.clear();
            result = 1;
        }
    }
    // After a click on empty space the list is empty, so this adds nothing and the piece chosen
    // above stays the only one.
    for (const CSelItem& item : m_Selection)
        if (CGPattern* piece = PieceOfItem(item); piece && !g_PatternSelection.IsSelected(piece))
            g_PatternSelection.Add(piece);
    g_PatternSelection.SyncListBox();
    // Cleared after the search at the top, because OnMouseMove needs the flag to know that it is
    // collecting a box.
    m_bBoxPick = 0;
    if (m_PointDlg.IsOpen()) ShowPointDialog();
    if (g_ToolHost) g_ToolHost->RefreshPieceData();
    RefreshGradeBar(0);
    InvalidateToolView();
    return result;
}

// Windows delivers the first click as an ordinary press and release, so by now the selection shows
// whether that click hit a point.
int CTSelect::OnLButtonDblClk(UINT flags, CPoint pt) {
    if (m_Selection.empty()) {
        // PieceUnderCursor does not set the filters, so they are set here; the next mouse move
        // puts the base size back.
        m_PickState.m_nSizeFilter = -1;
        m_PickState.m_pPieceFilter = nullptr;
        // A piece alone becomes the selection and opens the piece data window.
        if (CGPattern* piece = PieceUnderCursor(flags, pt)) {
            g_PatternSelection.SelectOnly(piece);
            g_PatternSelection.SyncListBox();
            if (g_ToolHost) {
                g_ToolHost->OpenPieceData();
                // The piece list shows the piece the window opened on.
                g_ToolHost->RedrawBars();
            }
        }
    } else {
        ShowPointDialog();
    }
    return 1;
}

// Shift swaps corner and curve point, a plain click flips the grading flag, and a click on
// anything else goes to the base class. The first or last node of a line keeps its flag on a plain
// click, though its piece is still selected.
int CTSelect::OnRButtonDown(UINT flags, CPoint pt) {
    OnMouseMove(flags, pt);
    // Only a control point or node that the pick engine found under the
    // cursor is turned: not a hidden grading point, nor what a box or a
    // pending range has gathered.
    const CPickInfo& pick = m_PickState.m_Pick;
    CSelItem item;
    if (pick.m_nKind == PICK_CTRL_POINT) ItemFromElemRef(pick.m_nSize, pick.m_Elem, &item);
    const bool onPoint = item.m_pPoint && ((item.m_pCtrlPoint && IsBorderKind(item.m_pElement)) ||
                                           (item.m_pNode && IsAssistantKind(item.m_pElement)));
    if (!onPoint) {
        const int result = CTKSTool::OnRButtonDown(flags, pt);
        InvalidateToolView();
        return result;
    }
    CGPattern* piece = PieceOfItem(item);
    if (flags & MK_SHIFT) {
        // Corner and curve point change places; nothing is deleted.
        if (item.m_pNode) ToggleNodeCorner(item.m_pNode, item.m_pLine, 1);
        else ToggleCtrlPointCorner(item.m_pCtrlPoint, 1);
        g_PatternSelection.SyncListBox();
    } else if (item.m_pCtrlPoint || !IsLineEnd(item.m_pLine, item.m_pNode)) {
        // The undo state has to be taken before the flag changes, or undo would bring back the new
        // value.
        SaveUndo();
        // Both members are ints, so the reference binds to the real flag in the model, and the
        // assignment below changes it in place.
        int& flag = item.m_pCtrlPoint ? item.m_pCtrlPoint->m_bGrading : item.m_pNode->m_nGrading;
        flag = flag ? 0 : 1;
        if (!flag) {
            if (item.m_pCtrlPoint) DemoteCtrlPoint(item.m_pCtrlPoint);
            else DemoteNode(item.m_pElement, item.m_pNode);
        } else {
            CSelItem picked = item;
            UpdatePickedElement(picked);
        }
    }
    if (piece) g_PatternSelection.SelectOnly(piece);
    RefreshGradeBar(0);
    InvalidateToolView();
    return 1;
}

// Reset empties the points and the gesture, then the pieces are cleared and their list box is
// brought into step.
void CTSelect::Cancel() {
    Reset();
    g_PatternSelection.ClearPatterns();
    g_PatternSelection.SyncListBox();
    RefreshGradeBar(0);
    // The marks are the tool's; the piece selection's fills are in the kept
    // frame's key.
    RedrawToolGraphics();
}

int CTSelect::UndoStep() {
    if (m_nStep != 1) return 0;
    Cancel();
    return 1;
}

int CTSelect::CanUndoStep() { return m_bBoxPick || IsRangePending() ? 1 : 0; }

// The candidates are painted over the selection, and the start of a range over both. The box is
// drawn when no pending range was, since DrawPendingRange returns 1 once it has drawn its line.
void CTSelect::Draw(CDC* dc) {
    CGStyle* style = GetStyle();
    if (!style) return;
    const int b = style->GetBaseSizeIndex();
    const float width = g_LineThickness + 1.0f;
    for (const CSelItem& item : m_Selection) DrawItemMark(b, dc, g_MarkColor1, item);
    for (const CSelItem& item : m_Candidates) DrawItemMark(b, dc, g_MarkColor1, item);
    if (m_DragItem.m_pPoint) DrawItemMark(b, dc, g_MarkColor1, m_DragItem);
    if (!DrawPendingRange(dc, b) && m_bBoxPick) {
        const CPoint a = style->ScreenToModel(m_ptBoxStart), c = style->ScreenToModel(m_ptBoxEnd);
        CPointList box;
        // The first corner is repeated as the fifth point to close the outline.
        for (CPoint p : {a, CPoint(c.x, a.y), c, CPoint(a.x, c.y), a}) box.AddTail(p);
        DrawPointList(nullptr, dc, box, 0, width, g_MarkColor1);
    }
    if (const CGradeBarLink* bar = GetGradeBarLink(); bar && bar->UsesRotatedAxes()) DrawGradeAxes(dc);
}

// Stretches a line from the start of the range to the candidate, or to the cursor when there is
// none. Both ends are in the coordinates of the piece, so the cursor has to be converted, while
// stored positions are used as they are.
int CTSelect::DrawPendingRange(CDC* dc, int size) const {
    if (!IsRangePending() || !m_DragItem.m_pPoint || !m_pDragElement->GetPattern()) return 0;
    CGPattern* piece = m_pDragElement->GetPattern();
    CPointList line;
    line.AddTail(m_DragItem.m_pPoint->GetPos(size));
    if (!m_Candidates.empty() && m_Candidates.front().m_pPoint)
        line.AddTail(m_Candidates.front().m_pPoint->GetPos(size));
    else
        line.AddTail(piece->ScreenToPattern(m_ptBoxEnd.x, m_ptBoxEnd.y));
    DrawPointList(piece, dc, line, 2, g_LineThickness + 1.0f, g_MarkColor1);
    return 1;
}

// Keeps what grading can work on: grade points, and items whose element is one of the kinds below,
// whatever their point is. The output is emptied first, so nothing from an earlier call stays in
// it.
void CTSelect::GetGradeItems(CSelItemList* out) const {
    out->clear();
    constexpr int kWholeKinds = PK_GRAIN_LINE | PK_DRILL_HOLE | PK_TEXT | PK_DART | PK_PLEAT | PK_POINT_MARK |
                                PK_BUTTONHOLE;
    for (const CSelItem& item : m_Selection)
        if (item.IsGradePoint() || (item.m_pElement && (item.m_pElement->GetKind() & kWholeKinds)))
            out->push_back(item);
}

// An item with neither control point nor node, such as a text anchor, counts as a grade point. A
// grading node, an ordinary control point and a text anchor therefore give 2.
int CTSelect::CountGradePoints() const {
    return static_cast<int>(std::count_if(m_Selection.begin(), m_Selection.end(), [](const CSelItem& item) {
        if (item.m_pCtrlPoint) return item.m_pCtrlPoint->m_bGrading != 0;
        return !item.m_pNode || item.m_pNode->m_nGrading != 0;
    }));
}

// Takes the first grade point in the order of selection. Failing that, a grain line end serves if
// it is the sole item and the bar is shown. With both ends selected this exception does not apply,
// and DrawGradeAxes falls back on its own search. The output is not written when the result is 0.
int CTSelect::GetFirstGradeItem(CSelItem* item) const {
    for (const CSelItem& s : m_Selection)
        if (s.IsGradePoint()) {
            *item = s;
            return 1;
        }
    const CGradeBarLink* bar = GetGradeBarLink();
    if (m_Selection.size() == 1 && m_Selection.front().m_pElement &&
        m_Selection.front().m_pElement->GetKind() == PK_GRAIN_LINE && bar && bar->IsBarShown()) {
        *item = m_Selection.front();
        return 1;
    }
    return 0;
}

// The selection stays as it is; the bar and the view are refreshed to show the applied values.
void CTSelect::OnPointsApplied() {
    RefreshGradeBar(0);
    InvalidateToolView();
}
