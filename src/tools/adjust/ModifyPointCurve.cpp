// The point and line sub-tool: hover, drag, insert, snap, handles, chord
// guides and the typed offsets of the move-amount dialog.
#include "tools/adjust/ModifyPointCurve.h"

#include "tools/adjust/AdjustGuides.h"

#include "geometry/Distances.h"
#include "geometry/RectMapping.h"
#include "model/edit/ElementUpdate.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GDrillHole.h"
#include "model/kinds/GPointMark.h"
#include "model/kinds/GVDart.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "settings/ToolSettings.h"
#include "settings/ViewSettings.h"
#include "tools/LengthComparisonRefresh.h"

#include <cfloat>


namespace {

constexpr UINT kPromptPointCurve = 39030;
// What a press picks: design points and lines, and the piece elements whose
// points and lines this tool moves (drill holes, darts, pleats, point marks,
// assistant curves, buttonholes, craft pictures).
constexpr int kPressDetail = PD_POINT | PD_ELEMENT | PD_PIECE_ELEMENT;
constexpr int kPressPieceKinds = 4040;
// Where a dragged handle may land: a point, a line, a crossing or anywhere.
constexpr int kHandleDetail = PD_FREE | PD_POINT | PD_ON_LINE | PD_CROSSING;

// The pick radius times the view scale, so that the reach on screen stays the same at any zoom: a
// radius of 5 at scale 4 gives 20. Without a style it is 0.
double Tolerance() {
    const CGStyle* style = CTKSTool::GetStyle();
    return style ? g_PickRadius * style->GetViewScale() : 0.0;
}

}  // namespace

void CTModifyPointCurve::Reset() {
    // Leaves at once while m_bResetting is set, so a nested call does not run the clearing a
    // second time.
    if (m_bResetting) return;
    CTAdjustEditTool::Reset();
    m_bDialogOpen = 0;
    m_ptDialog = CPoint(0, 0);
    m_pElement = nullptr;
    m_pPrimitive = nullptr;
    m_Related.clear();
    m_nSize = 0;
    // The state and the pointers are cleared together, because the states other than idle rely on
    // m_pElement and some of them on m_pHeld and m_pNode.
    m_nState = kIdle;
    m_pHeld = nullptr;
    m_pNode = nullptr;
    m_ptInsert = m_ptGrab = m_ptReference = CPoint(0, 0);
    m_Polyline.RemoveAll();
    m_SizePolylines.clear();
    m_pSnap = nullptr;
}

// Null when nothing is held or when the held element is a lone point. Callers test the result to
// tell a line edit from a point edit.
CGDPLine* CTModifyPointCurve::Line() const { return dynamic_cast<CGDPLine*>(m_pElement); }

// Turns a screen point into the coordinates the held element is stored in: those of its piece, or
// the model's in the drafting area. Hit tests and moves work in this frame. Without a piece or a
// style the point comes back unchanged.
CPoint CTModifyPointCurve::ToFrame(CPoint pt) const {
    if (CGPattern* piece = Piece()) return piece->ScreenToPattern(pt.x, pt.y);
    const CGStyle* style = GetStyle();
    return style ? style->ScreenToModel(pt) : pt;
}

// The way back from ToFrame; MoveToPoint uses it to report a typed target as a cursor position.
CPoint CTModifyPointCurve::ToScreen(CPoint frame) const {
    if (CGPattern* piece = Piece()) return piece->PatternToScreen(frame.x, frame.y);
    const CGStyle* style = GetStyle();
    return style ? style->ModelToScreen(frame) : frame;
}

// Has to follow each change of a point's place, so that the piece or the drafting style that owns
// the element takes it in. The piece goes first; the style is used only when there is no piece.
void CTModifyPointCurve::UpdateOwner() {
    if (!m_pElement) return;
    if (CGPattern* piece = Piece()) piece->UpdateCtrlPoint(m_pElement);
    else if (CGStyle* style = m_pElement->GetOwnerStyle()) style->UpdateCtrlPoint(m_pElement);
    // An open length-comparison window shows the lines as they are now.
    RefreshLengthComparison(GetStyle());
}

// Keeps the shape of the line as it is now in each size, with the working size also in m_Polyline.
// The chord guides and the drawing of the picked shape use this kept copy, so they stay put while
// the line itself is dragged. For a lone point both are left empty.
void CTModifyPointCurve::KeepPolylines() {
    m_Polyline.RemoveAll();
    m_SizePolylines.clear();
    CGDPLine* line = Line();
    CGStyle* style = GetStyle();
    if (!line || !style) return;
    m_SizePolylines.resize(style->GetSizeCount());
    for (int s = 0; s < style->GetSizeCount(); ++s) line->BuildSizePolyline(s, &m_SizePolylines[s]);
    if (m_nSize >= 0 && m_nSize < static_cast<int>(m_SizePolylines.size())) m_Polyline.AddTail(m_SizePolylines[m_nSize]);
}

CGDPLine* CTModifyPointCurve::NearestDartLine(CGPPrimitive* dart, int size, CPoint at) {
    // A V dart has one line; the tapered, diamond and inner tapered darts two,
    // and the one nearer the pick is edited (the first on a tie).
    CGDPPrimitiveList elements;
    dart->GetElements(&elements);
    CGDPLine* nearest = nullptr;
    double best = 0.0;
    for (CGDPPrimitive* e : elements) {
        auto* line = dynamic_cast<CGDPLine*>(e);
        if (!line) continue;
        CPointList polyline;
        line->BuildSizePolyline(size, &polyline);
        // A line without points counts as farthest away, so it is chosen only if no line with
        // points is nearer. Distances of 12 and 5 choose the second line; 5 and 5 keep the first,
        // as the test below is strict. A dart without lines gives null, and TakePick then picks
        // nothing.
        const double d = polyline.IsEmpty() ? DBL_MAX : PointToPolylineDistance(at, polyline);
        if (!nearest || d < best) {
            nearest = line;
            best = d;
        }
    }
    return nearest;
}

// Makes a fresh pick with the press filter, settles which design element it stands for and holds
// that element. A line is then ready for hovering; a lone point is carried by the cursor from here
// on.
int CTModifyPointCurve::TakePick(UINT flags, CPoint pt) {
    m_PickState.Reset();
    m_PickState.m_nKindMask = PICK_AREA_DRAFTING | PICK_AREA_PIECES;
    m_PickState.m_nDetailMask = kPressDetail;
    m_PickState.m_nElementKinds = DP_POINT | DP_LINE;
    m_PickState.m_nPieceKinds = kPressPieceKinds;
    // Ctrl is masked out of the flags for this pick, so holding it does not change what can be
    // picked.
    if (!CTKSTool::OnMouseMove(flags & ~MK_CONTROL, pt)) return 0;
    // A copy, because the pick state is filled again by later mouse moves while these values are
    // still needed.
    const CPickInfo pick = m_PickState.m_Pick;
    // A design point that was hit directly wins. Otherwise the piece element under the cursor
    // decides: an assistant curve gives its line, a point mark its point, a dart its nearer line
    // and a hole row its anchor.
    CGDPPrimitive* element = pick.m_nKind == PICK_POINT ? pick.m_pPoint : pick.m_pElement;
    if (auto* curve = dynamic_cast<CGAssistantCurve*>(pick.m_pHost); curve && pick.m_nKind != PICK_POINT)
        element = curve->GetLine();
    else if (auto* mark = dynamic_cast<CGPointMark*>(pick.m_pHost); mark && pick.m_nKind != PICK_POINT)
        element = mark->GetPoint();
    else if (pick.m_pHost && pick.m_pHost->GetKind() == PK_DART && pick.m_nKind != PICK_POINT)
        element = NearestDartLine(pick.m_pHost, pick.m_nSize, pick.m_pt);
    else if (auto* hole = dynamic_cast<CGHoleRow*>(pick.m_pHost); hole && pick.m_nKind != PICK_POINT)
        element = hole->GetAnchor();
    // Nothing has been held yet at this point, so a failed pick leaves the tool idle.
    if (!element) return 0;
    m_pElement = element;
    m_pPrimitive = pick.m_pHost;
    m_nSize = pick.m_nSize;
    m_nState = kHeld;
    m_pHeld = nullptr;
    m_pNode = nullptr;
    // Reads m_pElement and m_nSize, so it must come after both are set.
    KeepPolylines();
    m_Related.clear();
    if (m_pPrimitive && m_pPrimitive->GetKind() == PK_DART) {
        // The dart's own points stay with the dart.
        CGDPPrimitiveList elements;
        m_pPrimitive->GetElements(&elements);
        for (CGDPPrimitive* e : elements)
            if (auto* p = dynamic_cast<CGDPPoint*>(e)) m_Related.push_back(p);
    }
    if (auto* point = dynamic_cast<CGDPPoint*>(element)) {
        m_pHeld = point;
        // The place before the move, saved together with the undo entry before the point can be
        // carried anywhere.
        m_ptGrab = point->GetPos(m_nSize);
        SaveUndoOnce();
        if (dynamic_cast<CGHoleRow*>(m_pPrimitive) && pick.m_nKind != PICK_POINT) {
            // A hole row's anchor point moves by typed offsets only.
            m_nState = kOnNode;
            // OnEnterDown works only in the kOnNode state, which is why that is set just before.
            // The edit ends with the dialog, so the reset follows whatever the answer was.
            OnEnterDown();
            Reset();
            return 1;
        }
    }
    OnMouseMove(flags, pt);
    return 1;
}

// One press moves the gesture on by one stage: idle picks, a node or handle is gripped, a spot on
// the line gets a new node that is gripped at once, and a press during a drag drops what is held.
// Presses during the dialog are swallowed.
int CTModifyPointCurve::OnLButtonDown(UINT flags, CPoint pt) {
    if (m_bDialogOpen) return 1;
    int result = 1;
    switch (m_nState) {
    case kIdle: return TakePick(flags, pt);
    case kHeld:
        if (dynamic_cast<CGDPPoint*>(m_pElement)) {
            // The lone point stays where it was carried.
            Finish();
            return 1;
        }
        return 0;
    case kOnNode: result = PressOnNode(flags, pt); break;
    case kOnLine: {
        CGDPLine* line = Line();
        if (!line) return 0;
        // Saved before the insertion, so undo removes the new node together with the drag that
        // follows it.
        SaveUndoOnce();
        CGDCtrlPoint* node = nullptr;
        if (!InsertPointOnLine(m_nSize, line, m_ptInsert.x, m_ptInsert.y, &node) || !node) return 1;
        m_pNode = node;
        m_pHeld = node->m_pPoint;
        m_ptGrab = m_pHeld->GetPos(m_nSize);
        m_nState = kDragging;
        OnMouseMove(flags, pt);
        break;
    }
    case kDragging:
    case kHandle: Drop(); break;
    default: return 0;
    }
    Redraw();
    return result;
}

int CTModifyPointCurve::PressOnNode(UINT flags, CPoint pt) {
    if (!m_pHeld) return 0;
    SaveUndoOnce();
    // The starting place of the drag; Drop measures the typed offsets from it.
    m_ptGrab = m_pHeld->GetPos(m_nSize);
    if (IsHoleAnchorEnd()) {
        // The ends of a line a drill or buttonhole row stands on move by typed offsets only.
        OnEnterDown();
        Reset();
        return 1;
    }
    // A held point that is not the node's own point is one of its tangent handles, and these are
    // dragged under different rules from nodes.
    if (m_pNode && m_pHeld != m_pNode->m_pPoint) {
        m_nState = kHandle;
    } else {
        if (CGDPLine* line = Line()) line->DemoteNodeType4();
        m_nState = kDragging;
    }
    OnMouseMove(flags, pt);
    return 1;
}

// True when the held point is the first or last node of a line that some hole row of the piece
// uses as its anchor. Inner nodes, handles and lines in the drafting area give false.
bool CTModifyPointCurve::IsHoleAnchorEnd() const {
    CGDPLine* line = Line();
    CGPattern* piece = Piece();
    if (!line || !piece || !m_pNode || m_pHeld != m_pNode->m_pPoint || line->GetNodeCount() < 1) return false;
    POSITION first = line->GetFirstNodePosition();
    const CGDCtrlPoint* head = line->GetNodeAt(first);
    CGDCtrlPointList nodes;
    line->GetNodes(&nodes);
    if (m_pNode != head && m_pNode != nodes.GetTail()) return false;
    piece->RebuildLinks();
    for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;)
        if (auto* hole = dynamic_cast<CGHoleRow*>(piece->GetNextPrimitive(pos)); hole && hole->GetAnchor() == line)
            return true;
    return false;
}

void CTModifyPointCurve::Drop() {
    CGStyle* style = GetStyle();
    CGDPLine* line = Line();
    const CPickInfo& pick = m_PickState.m_Pick;
    if (m_nState == kHandle && m_pNode && pick.m_nKind == PICK_POINT && pick.m_pPoint && pick.m_pPoint != m_pHeld) {
        // Dropped on a design point: the handle becomes that point.
        CGDPPoint* old = m_pHeld;
        // Both sides are compared, since the same point may serve as the start and the end tangent
        // of the node.
        if (m_pNode->m_pStartTangent == old) m_pNode->m_pStartTangent = pick.m_pPoint;
        if (m_pNode->m_pEndTangent == old) m_pNode->m_pEndTangent = pick.m_pPoint;
        UpdateOwner();
        // Called after the node has let go of the old handle. The old point may be gone after
        // this, so m_pHeld is only compared below, not read, until it is cleared.
        DeletePointIfUnused(old);
    }
    CGPattern* piece = Piece();
    // The dialog appears only for a graded node's own point on a piece that was not snapped to
    // another point. A snapped place is taken as it is.
    if (g_UsePointOffsetDialog && m_pNode && !m_pSnap && m_pHeld == m_pNode->m_pPoint && piece &&
        m_pNode->m_nGrading) {
        // A grading node's place is confirmed by its offsets, turned with the piece.
        m_nState = kOnNode;
        const CPoint now = m_pHeld->GetPos(m_nSize);
        // The dialog starts from the distance already dragged. From (100,50) to (130,50) that is
        // (30,0), then turned by the piece's rotation, so that the numbers fit the piece as it is
        // shown.
        const CPoint start = piece->RotatePoint(now.x - m_ptGrab.x, now.y - m_ptGrab.y);
        if (RunOffsetDialog(m_ptGrab, CSize(start.x, start.y)) == IDOK) AfterGradedMove(false);
        else RollBackEdit();
        Reset();
        return;
    }
    // A node on a piece that was dragged in a size other than the base becomes a graded node.
    // Handles, drafting lines and base-size drags do not set the mark.
    AfterGradedMove(piece && m_nState == kDragging && style && m_nSize != style->GetBaseSizeIndex());
    m_pHeld = nullptr;
    m_pNode = nullptr;
    m_pSnap = nullptr;
    m_nState = kHeld;
    // The next gesture pushes its own entry.
    m_bUndoSaved = 0;
    // Taken again so that the guides of the next drag start from the line as it was just dropped.
    if (line) KeepPolylines();
}

// Lone points have no node and leave at once. Nodes that are neither graded already nor marked
// here need no further update. For the others, the node, its line and the size are put together as
// a picked item for UpdatePickedElement.
void CTModifyPointCurve::AfterGradedMove(bool markGraded) {
    if (!m_pNode) return;
    if (markGraded) m_pNode->m_nGrading = 1;
    CGDPLine* line = Line();
    if (!m_pNode->m_nGrading || !line) return;
    CSelItem item;
    item.m_pPoint = m_pNode->m_pPoint;
    item.m_pElement = m_pPrimitive;
    item.m_pNode = m_pNode;
    item.m_pLine = line;
    item.m_nSize = m_nSize;
    UpdatePickedElement(item);
}

// Looks for a point near the cursor and, if there is one, sets the target to its place. Takes
// screen coordinates. With no hit the target keeps its value, so the caller can pass the free
// position in and use it either way.
bool CTModifyPointCurve::Snap(CPoint pt, CPoint* target) {
    CGStyle* style = GetStyle();
    if (!style || !m_pHeld) return false;
    const double tolerance = Tolerance();
    CGPattern* own = Piece();
    m_pSnap = nullptr;
    if (!own) {
        const CPoint at = style->ScreenToModel(pt);
        CGDPPoint* point = nullptr;
        double distance = 0.0;
        // The held point and its element are left out of the search, since the point would
        // otherwise snap to itself.
        if (PickDraftNodeExcept(at.x, at.y, tolerance, m_nSize, m_pElement, m_pHeld, &point, &distance)) {
            m_pSnap = point;
            *target = point->GetPos(m_nSize);
        }
        return m_pSnap != nullptr;
    }
    m_pSnap = SnapToPiecePoints(*this, style, own, pt, m_nSize, tolerance, m_pHeld, target);
    return m_pSnap != nullptr;
}

void CTModifyPointCurve::MoveHeld(CPoint target) {
    CGStyle* style = GetStyle();
    CGPattern* own = Piece();
    // The loop stops at the shorter of the two position lists. If the snap point lies at (0,0),
    // (5,0) and (10,0) in three sizes, the held point gets these same three places. In other cases
    // only the working size is set, by MovePoint below.
    if (m_pSnap && own && style && m_nSize == style->GetBaseSizeIndex() && m_pSnap->GetOwnerPattern() == own) {
        // Snapped in the base size on a piece: the point takes the snap
        // point's place in every size.
        for (int s = 0; s < m_pHeld->GetPosCount() && s < m_pSnap->GetPosCount(); ++s) {
            const CPoint p = m_pSnap->GetPos(s);
            m_pHeld->SetPos(s, p.x, p.y);
        }
    }
    MovePoint(m_pHeld, m_nSize, target.x, target.y);
    UpdateOwner();
}

// Works out afresh on each move what lies under the cursor, starting from plain kHeld. Nodes come
// before handles and handles before the line itself, so close to a node a press grips it and does
// not insert another.
void CTModifyPointCurve::Hover(CPoint pt) {
    CGDPLine* line = Line();
    if (!line) return;
    const CPoint at = ToFrame(pt);
    const double tolerance = Tolerance();
    m_nState = kHeld;
    m_pHeld = nullptr;
    m_pNode = nullptr;
    CGDCtrlPoint* node = nullptr;
    CGDPPoint* handle = nullptr;
    double distance = 0.0;
    if (line->FindNearestNode(at.x, at.y, tolerance, m_nSize, &node, &distance) && node && node->m_pPoint) {
        m_pHeld = node->m_pPoint;
    } else if (line->FindNearestHandle(at.x, at.y, tolerance, m_nSize, &handle, &node, &distance) && handle) {
        m_pHeld = handle;
    }
    if (m_pHeld) {
        // The state stays kHeld here, so a press on such a point neither drags it nor inserts a
        // node on top of it.
        if (std::find(m_Related.begin(), m_Related.end(), m_pHeld) != m_Related.end()) {
            // A dart's own point is the dart's to move.
            m_pHeld = nullptr;
            return;
        }
        m_pNode = node;
        m_nState = kOnNode;
        return;
    }
    CPoint hit;
    if (line->HitTest(at.x, at.y, tolerance, m_nSize, &hit, &distance)) {
        // Kept for the next press, which inserts the new node exactly where the mark is drawn.
        m_ptInsert = hit;
        m_nState = kOnLine;
    }
}

void CTModifyPointCurve::ChordGuide(CPoint* target) {
    CGStyle* style = GetStyle();
    double height = 0.0;
    // The snapping call stands last because it changes the target; the tests before it keep
    // handles and lone points out. It measures against m_Polyline, the line as it was before this
    // drag.
    if (!g_ShowChordHeight || !style || !m_pNode || m_pHeld != m_pNode->m_pPoint ||
        !SnapToChordDivisions(m_Polyline, g_EqualParts, Tolerance(), style->GetUnitsPerMM(), target, &height))
        return;
    m_ChordText.SetLengthText("H=", height, style->GetUnitsPerMM());
    m_bChordText = 1;
}

void CTModifyPointCurve::DragNode(UINT flags, CPoint pt) {
    CGStyle* style = GetStyle();
    CPoint target = ToFrame(pt);
    // Cleared on each move, so a chord height from an earlier position is not shown again.
    m_bChordText = 0;
    if (m_nState == kDragging) ChordGuide(&target);
    // Comes after the chord guide, so a nearby point overrides a chord division. Ctrl turns off
    // only the point snapping, not the guide.
    if (!(flags & MK_CONTROL)) Snap(pt, &target);
    MoveHeld(target);
    CGDPLine* line = Line();
    // A lone point has no length to show and ends here, after it was moved.
    if (!line || !style) return;
    // The line's length in the working size beside the cursor, as it is now.
    CPointList polyline;
    line->BuildSizePolyline(m_nSize, &polyline);
    CCursorText text;
    text.SetLengthText("CL=", PolylineLength(polyline), style->GetUnitsPerMM());
    const CPoint at = style->ScreenToModel(pt);
    SetCursorText(at.x, at.y, text);
    if (m_bChordText) AddCursorText(at.x, at.y, m_ChordText);
}

void CTModifyPointCurve::DragHandle(CPoint pt) {
    CGPattern* piece = Piece();
    m_PickState.Reset();
    // Set after the reset above, which would otherwise clear it. A handle on a piece looks for
    // targets on that piece, one in the drafting area looks there.
    m_PickState.SetPieceFilter(piece);
    m_PickState.m_nKindMask = piece ? PICK_AREA_PIECES : PICK_AREA_DRAFTING;
    m_PickState.m_nDetailMask = kHandleDetail;
    CTKSTool::OnMouseMove(0, pt);
    const CPickInfo& pick = m_PickState.m_Pick;
    // The handle itself, under the cursor as it follows it, is no target.
    const bool picked = pick.m_nKind != PICK_NONE && pick.m_nKind != PICK_FREE &&
                        !(pick.m_nKind == PICK_POINT && pick.m_pPoint == m_pHeld);
    if (!picked) {
        // Drops the handle's own hit from the pick state, so that Draw and Drop do not take it for
        // a target.
        if (pick.m_nKind == PICK_POINT) m_PickState.m_Pick.Clear();
        MovePoint(m_pHeld, m_nSize, ToFrame(pt).x, ToFrame(pt).y);
        UpdateOwner();
        return;
    }
    MovePoint(m_pHeld, m_nSize, pick.m_pt.x, pick.m_pt.y);
    if (m_pPrimitive && pick.m_nKind == PICK_POINT && pick.m_pPoint) {
        // The handle keeps the picked point's offsets in every other size.
        const CPoint held = m_pHeld->GetPos(m_nSize), at = pick.m_pPoint->GetPos(m_nSize);
        for (int s = 0; s < m_pHeld->GetPosCount() && s < pick.m_pPoint->GetPosCount(); ++s) {
            if (s == m_nSize) continue;
            const CPoint p = pick.m_pPoint->GetPos(s);
            m_pHeld->SetPos(s, p.x - at.x + held.x, p.y - at.y + held.y);
        }
    } else if (m_pPrimitive && (pick.m_nKind == PICK_ON_LINE || pick.m_nKind == PICK_ON_LINE_RATIO)) {
        // On a border or an assistant line the handle is graded along it.
        if (auto* curve = dynamic_cast<CGPCurve*>(pick.m_Line1.m_pCurve)) curve->GradePointAlongCurve(m_nSize, m_pHeld);
        else if (pick.m_Line1.m_pLine) pick.m_Line1.m_pLine->GradePointAlong(m_nSize, m_pHeld);
    }
    UpdateOwner();
}

int CTModifyPointCurve::OnMouseMove(UINT flags, CPoint pt) {
    // While the dialog is open the cursor is only remembered, so moving the mouse cannot disturb
    // the point being typed.
    if (m_bDialogOpen) {
        m_ptDialog = pt;
        return 1;
    }
    SetPrompt(kPromptPointCurve);
    ClearCursorTexts();
    m_pSnap = nullptr;
    int handled = 1;
    if (m_nState == kIdle) {
        handled = 0;
    } else if (m_nState == kHandle && m_pHeld) {
        // A handle, a carried point or dragged node, and a line merely held each take their own
        // path. The first two change the model; hovering changes only the tool's state.
        DragHandle(pt);
    } else if (m_pHeld && (dynamic_cast<CGDPPoint*>(m_pElement) || m_nState == kDragging)) {
        DragNode(flags, pt);
    } else {
        Hover(pt);
    }
    RedrawToolGraphics();
    return handled;
}

// ---- the move-amount dialog.

int CTModifyPointCurve::RunOffsetDialog(CPoint reference, CSize start) {
    // Raised for the whole modal run: presses are swallowed, mouse moves only recorded, and
    // IsMidGesture answers true.
    m_bDialogOpen = 1;
    m_ptReference = reference;
    const int result = AskMoveAmount(this, start);
    m_bDialogOpen = 0;
    return result;
}

void CTModifyPointCurve::MoveToPoint(int dx, int dy) {
    if (!m_pHeld) return;
    CPoint offset(dx, dy);
    // The typed offset is along the axes as shown, so it is turned back into the piece's own
    // frame, the reverse of the turn in Drop.
    if (CGPattern* piece = m_pHeld->GetOwnerPattern()) offset = piece->UnrotatePoint(dx, dy);
    // Counted from the fixed reference and not from the point's present place, so typing a new
    // value replaces the earlier one and does not add to it. On an unturned piece, (100,50) with
    // offset (30,0) gives (130,50).
    const CPoint target(m_ptReference.x + offset.x, m_ptReference.y + offset.y);
    // The point is moved here because OnMouseMove does not move it while the dialog is open.
    if (m_nState == kOnNode) {
        MovePoint(m_pHeld, m_nSize, target.x, target.y);
        UpdateOwner();
    }
    OnMouseMove(0, ToScreen(target));
}

// Opens the offsets for the node or handle under the cursor, starting at zero; in other states the
// key is not used. Any answer but OK rolls back to the entry saved here and lets go of the
// element.
int CTModifyPointCurve::OnEnterDown() {
    if (m_nState != kOnNode || !m_pHeld) return 0;
    SaveUndoOnce();
    if (RunOffsetDialog(m_pHeld->GetPos(m_nSize), CSize(0, 0)) != IDOK) {
        RollBackEdit();
        Reset();
        Redraw();
        return 1;
    }
    CGStyle* style = GetStyle();
    AfterGradedMove(m_pHeld->GetOwnerPattern() && style && m_nSize != style->GetBaseSizeIndex());
    Redraw();
    return 1;
}

void CTModifyPointCurve::Draw(CDC* dc) {
    if (m_nState == kIdle || m_nState == kHeld) CTKSTool::Draw(dc);
    CGStyle* style = GetStyle();
    if (m_nState == kIdle || !style) return;
    CGPattern* piece = Piece();
    const float width = ToolLineWidth();
    if (m_pElement) {
        // The element as it was picked, in the colour new lines take on a
        // piece or its own colour in the drafting area; then as it is now,
        // with its node marks and handles.
        if (m_Polyline.GetCount() >= 2)
            DrawPointList(piece, dc, m_Polyline, 0, width, piece ? g_LineColor : m_pElement->GetColor());
        // Drafting elements have no placement of their own, so they are drawn with a default one
        // and the style's view.
        const CPlacement placement = piece ? piece->GetPlacement() : CPlacement();
        const CViewTransform view = piece ? piece->GetPlacedView(style->GetViewScale()) : style->GetViewport();
        m_pElement->DrawPlacedWithNodes(m_nSize, dc, placement, g_MarkColor1, view);
    }
    auto snapMark = [&] {
        // The snap point may have fewer sizes than the working index, and then there is no place
        // to mark.
        if (!m_pSnap || m_nSize >= m_pSnap->GetPosCount()) return;
        const CPoint p = m_pSnap->GetPos(m_nSize);
        DrawPointMark(m_pSnap->GetOwnerPattern(), dc, p.x, p.y, g_MarkColor1, g_PointDotSize, g_PointMarkSize2);
    };
    switch (m_nState) {
    case kHeld: {
        const CPickInfo& pick = m_PickState.m_Pick;
        if (pick.m_pElement && pick.m_pElement != m_pElement) HighlightDraftElement(dc, pick.m_pElement);
        snapMark();
        break;
    }
    case kOnNode:
        if (m_pHeld && m_nSize < m_pHeld->GetPosCount()) {
            const CPoint p = m_pHeld->GetPos(m_nSize);
            DrawPointMark(piece, dc, p.x, p.y, g_MarkColor1, g_PointDotSize, g_PointMarkSize2);
        }
        break;
    case kOnLine: DrawXMark(piece, dc, m_ptInsert.x, m_ptInsert.y, g_MarkColor1, g_PointMarkSize2); break;
    case kDragging:
        // The guides are drawn on the kept shape towards the point's present place, which shows
        // how far the drag has left the old line.
        if (Line() && g_ShowChordHeight && m_pHeld)
            DrawChordGuides(*this, piece, dc, m_Polyline, m_pHeld->GetPos(m_nSize), g_EqualParts, width, g_MarkColor2);
        snapMark();
        break;
    default: break;
    }
    DrawCursorTexts(dc);
}

// A lone point is in mid-gesture from the pick until the press that places it, as it follows the
// cursor all that time. A line that is only held or hovered is not.
bool CTModifyPointCurve::IsMidGesture() {
    return m_bDialogOpen || m_nState == kDragging || m_nState == kHandle ||
           (m_nState != kIdle && dynamic_cast<CGDPPoint*>(m_pElement));
}
