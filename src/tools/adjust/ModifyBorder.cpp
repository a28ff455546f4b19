// The border sub-tool: selecting a segment, hovering, dragging, typed offsets
// and the structural edits of the segment's control points.
#include "tools/adjust/ModifyBorder.h"

#include "geometry/Distances.h"
#include "geometry/PolylineLocate.h"
#include "model/edit/ElementUpdate.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GSize.h"
#include "model/elements/GStyle.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "settings/ToolSettings.h"
#include "settings/ViewSettings.h"
#include "tools/BorderPointRemoval.h"
#include "tools/LengthComparisonRefresh.h"
#include "tools/adjust/AdjustGuides.h"

#include <cmath>

namespace {

// Edits one segment of a piece's border through a state machine held in m_nState. The first press
// picks the segment; from then on each mouse move settles whether the cursor is on a point, on the
// line or on neither, and the next press starts a drag or inserts a point, with a further press
// dropping it. Control points are changed in place, so an undo entry is pushed and the seam-line
// follower captured before a drag or typed offset begins. After a change the curve is brought up
// to date first and m_SegPolyline rebuilt second, because hovering, drawing and the guides read
// that polyline.
constexpr UINT kPromptBorder = 39031;
// What a dragged tangent point may land on: a point, a line, a crossing or anywhere.
constexpr int kTangentDetail = PD_FREE | PD_POINT | PD_ON_LINE | PD_CROSSING;

// Null gives false, so a missing neighbour can be passed straight in. The type is compared for
// equality, not as a bit mask.
bool IsCurvePoint(const CGPCtrlPoint* p) { return p && (p->m_nType == CPT_CURVE || p->m_nType == CPT_FREE_CURVE); }

// The piece decides whether the point is still in use, so callers first take it out of the tangent
// slot or control point list that held it. Either argument may be null.
void DeleteIfUnused(CGPattern* piece, CGDPPoint* point) {
    if (piece && point) piece->DeleteCtrlPointIfUnused(nullptr, point);
}

// Goes through a free pick so that the point is made the same way as one placed by a click. The
// position is in piece coordinates, and callers check the result for null.
CGDPPoint* NewPiecePoint(CGPattern* piece, CPoint at) {
    CPickInfo pick;
    pick.m_nKind = PICK_FREE;
    pick.m_pPiece = piece;
    pick.m_pt = at;
    return pick.MakePoint();
}

}  // namespace

// ---- basics.

void CTModifyBorder::Reset() {
    if (m_bResetting) return;
    CTAdjustEditTool::Reset();
    m_bOffsetDialog = 0;
    m_SeamLine.Clear();
    m_DragPos = m_LinePos = m_StartPos = m_ptReference = CPoint(0, 0);
    m_pCurve = nullptr;
    m_nSize = 0;
    m_nState = kIdle;
    m_pPoint = nullptr;
    m_pSnapPoint = nullptr;
    m_pCtrlPoint = nullptr;
    m_SegCtrlPoints.RemoveAll();
    m_SegPolyline.RemoveAll();
    m_SelPolyline.RemoveAll();
    m_SizePolylines.clear();
    m_nSegType = 0;
}

CGPattern* CTModifyBorder::Piece() const { return m_pCurve ? m_pCurve->GetPattern() : nullptr; }

// Stored points and the segment polyline are in piece coordinates, so a cursor position has to
// pass through here before it is compared with them. Without a piece it comes back unchanged.
CPoint CTModifyBorder::ToPiece(CPoint pt) const {
    CGPattern* piece = Piece();
    return piece ? piece->ScreenToPattern(pt.x, pt.y) : pt;
}

// The pick radius scaled by the view: a radius of 5 at a view scale of 4 reaches 20 units. Without
// a style it is 0, and since Hover asks for a strictly smaller distance, no point is then hit.
double CTModifyBorder::Tolerance() const {
    const CGStyle* style = GetStyle();
    return style ? g_PickRadius * style->GetViewScale() : 0.0;
}

// Looks at the direct neighbours in the list without wrapping, so the first and last points have
// one neighbour at most. The test is for CPT_ARC exactly, and a point that is not in the list
// gives 0.
int CTModifyBorder::HasStraightNeighbour(const CGPCtrlPoint* point, const CCtrlPointList& points) {
    POSITION pos = points.Find(const_cast<CGPCtrlPoint*>(point));
    if (!pos) return 0;
    const POSITION prev = CCtrlPointList::PrevPosition(pos), next = CCtrlPointList::NextPosition(pos);
    return (prev && points.GetAt(prev)->m_nType == CPT_ARC) || (next && points.GetAt(next)->m_nType == CPT_ARC);
}

// Gives the target the source's offsets between sizes while its place in the working size stays.
// If the source goes from (10,10) in the working size to (14,10) in another, a target at (50,20)
// gets (54,20) there. Sizes that one of the two points lacks are left alone.
void CTModifyBorder::CopyGradeFrom(const CGDPPoint* source, CGDPPoint* target) const {
    const CPoint s0 = source->GetPos(m_nSize), t0 = target->GetPos(m_nSize);
    for (int s = 0; s < target->GetPosCount() && s < source->GetPosCount(); ++s) {
        if (s == m_nSize) continue;
        const CPoint p = source->GetPos(s);
        target->SetPos(s, t0.x + p.x - s0.x, t0.y + p.y - s0.y);
    }
}

// The polyline is emptied first, so without a curve or control points it ends up empty instead of
// keeping an outdated shape.
void CTModifyBorder::RebuildSegment() {
    m_SegPolyline.RemoveAll();
    if (m_pCurve && !m_SegCtrlPoints.IsEmpty())
        m_pCurve->BuildSegmentPolyline(m_nSegType, m_nSize, m_SegCtrlPoints, &m_SegPolyline);
}

// The curve is updated before the segment is rebuilt, as the segment polyline is taken from the
// curve.
void CTModifyBorder::Refresh() {
    if (CGPattern* piece = Piece()) piece->UpdatePrimitive(m_pCurve, 1);
    RebuildSegment();
    RefreshLengthComparison(GetStyle());
    Redraw();
}

// Hands the curve a copy of its own control point list, so that a change made directly on the
// points goes through SetCtrlPoints with the seam-line flag. The follower runs after the curve is
// up to date. Unlike Refresh this does not redraw, so callers do.
void CTModifyBorder::SetCtrlPointsAgain() {
    if (!m_pCurve) return;
    CCtrlPointList points;
    m_pCurve->CopyCtrlPoints(&points);
    m_pCurve->SetCtrlPoints(points, m_SeamLine.NotifyFlag(m_pCurve));
    if (CGPattern* piece = Piece()) piece->UpdatePrimitive(m_pCurve, 1);
    m_SeamLine.Follow();
    RebuildSegment();
}

// Picks into locals, so a miss leaves the current segment as it was. The type and the control
// points are both stored before the rebuild, which reads them.
bool CTModifyBorder::PickSegmentAt(CPoint at) {
    CGPCtrlPoint *start = nullptr, *end = nullptr;
    CPoint hit;
    double distance = 0.0;
    int type = 0;
    CCtrlPointList segment;
    if (!m_pCurve || !m_pCurve->PickSegment(m_nSize, at.x, at.y, Tolerance(), &start, &end, &hit, &distance, &type,
                                            &segment))
        return false;
    m_nSegType = type;
    m_SegCtrlPoints.RemoveAll();
    m_SegCtrlPoints.AddTail(segment);
    RebuildSegment();
    return true;
}

// ---- selecting and hovering.

int CTModifyBorder::SelectSegment(UINT flags, CPoint pt) {
    m_pCurve = nullptr;
    m_pPoint = nullptr;
    m_pCtrlPoint = nullptr;
    m_SegCtrlPoints.RemoveAll();
    m_SegPolyline.RemoveAll();
    m_PickState.Reset();
    m_PickState.m_nKindMask = PICK_AREA_PIECES;
    m_PickState.m_nDetailMask = PD_PIECE_ELEMENT;
    m_PickState.m_nElementKinds = 3;
    m_PickState.m_nPieceKinds = PK_BORDER | PK_INNER_BORDER;
    // The base class's move is called by name: it fills m_PickState with the masks set above,
    // while this class's own override would act on m_nState instead.
    if (!CTKSTool::OnMouseMove(flags, pt)) return 0;
    const CPickInfo pick = m_PickState.m_Pick;
    auto* curve = dynamic_cast<CGPCurve*>(pick.m_pHost);
    if (!curve || (curve->GetKind() != PK_BORDER && curve->GetKind() != PK_INNER_BORDER)) return 0;
    m_pCurve = curve;
    // Must be set before PickSegmentAt, which searches the curve in this size.
    m_nSize = pick.m_nSize;
    if (!PickSegmentAt(ToPiece(pt)) || m_SegCtrlPoints.IsEmpty()) {
        m_pCurve = nullptr;
        return 0;
    }
    m_nState = kSegment;
    // The shape at the time of selection. Draw puts it under the live segment in the size's
    // colour, so the user sees what an edit has changed.
    m_SelPolyline.RemoveAll();
    m_SelPolyline.AddTail(m_SegPolyline);
    const CGStyle* style = GetStyle();
    m_SizePolylines.assign(style ? style->GetSizeCount() : 0, CPointList());
    for (int s = 0; s < static_cast<int>(m_SizePolylines.size()); ++s)
        m_pCurve->BuildSegmentPolyline(m_nSegType, s, m_SegCtrlPoints, &m_SizePolylines[s]);
    // Hovers at once, so a press that selected the segment on top of a point already leaves the
    // state at kOnPoint and the next press can drag it.
    OnMouseMove(flags, pt);
    return 1;
}

// Starts again from kSegment on every call. The nearest point within the tolerance wins, and the
// line is tried only when there is none, so a point is preferred even where the line runs closer
// to the cursor.
void CTModifyBorder::Hover(CPoint pt) {
    m_nState = kSegment;
    m_pPoint = nullptr;
    m_pCtrlPoint = nullptr;
    const CPoint q = ToPiece(pt);
    double best = Tolerance();
    auto consider = [&](CGDPPoint* point, CGPCtrlPoint* owner) {
        if (!point) return;
        const CPoint p = point->GetPos(m_nSize);
        const double d = PointDistance(p.x, p.y, q.x, q.y);
        // The limit shrinks with each hit. At equal distance the earlier candidate stays, which
        // puts the control points' own points ahead of the tangent points.
        if (d < best) {
            best = d;
            m_pPoint = point;
            // The owner is kept beside the point. Later steps recognise a tangent point by
            // m_pPoint differing from m_pCtrlPoint->m_pPoint.
            m_pCtrlPoint = owner;
            m_nState = kOnPoint;
        }
    };
    for (CGPCtrlPoint* cp : m_SegCtrlPoints) consider(cp->m_pPoint, cp);
    if (!m_SegCtrlPoints.IsEmpty()) {
        // Only the tangents that shape this segment can be taken: the start tangent of its first
        // control point and the end tangent of its last. The opposite slots belong to the
        // neighbouring segments.
        consider(m_SegCtrlPoints.GetHead()->m_pStartTangent, m_SegCtrlPoints.GetHead());
        consider(m_SegCtrlPoints.GetTail()->m_pEndTangent, m_SegCtrlPoints.GetTail());
    }
    if (m_nState == kOnPoint) return;
    CPoint located;
    double distance = 0.0;
    POSITION start = nullptr, vertex = nullptr, end = nullptr;
    if (LocateOnPolyline(m_SegPolyline, Tolerance(), q.x, q.y, located, distance, start, vertex, end)) {
        m_LinePos = located;
        m_nState = kOnLine;
    }
}

int CTModifyBorder::OnMouseMove(UINT flags, CPoint pt) {
    // While the offset dialog is open the mouse must not change the state or the point, since
    // MoveToPoint works on both.
    if (m_bOffsetDialog) return 1;
    SetPrompt(kPromptBorder);
    ClearCursorTexts();
    // Cleared on each move and set again by DragPoint, so at the drop it tells whether the last
    // position was a snapped one.
    m_pSnapPoint = nullptr;
    int result = 0;
    switch (m_nState) {
    case kSegment:
    case kOnPoint:
    case kOnLine:
        Hover(pt);
        result = m_nState == kOnPoint || m_nState == kOnLine;
        break;
    case kDragging:
        DragPoint(flags, pt);
        result = 1;
        break;
    case kTangent:
        DragTangent(pt);
        result = 1;
        break;
    default: break;
    }
    RedrawToolGraphics();
    return result;
}

// ---- dragging.

void CTModifyBorder::DragPoint(UINT flags, CPoint pt) {
    CGStyle* style = GetStyle();
    CGPattern* piece = Piece();
    if (!style || !piece || !m_pPoint) return;
    const CPoint at = style->ScreenToModel(pt);
    CCursorText length;
    length.SetLengthText("CL=", PolylineLength(m_SegPolyline), style->GetUnitsPerMM());
    SetCursorText(at.x, at.y, length);
    CPoint q = ToPiece(pt);
    // Ctrl switches the snapping to other points off. The dragged point is passed along so that it
    // can be told from the targets.
    if (!(flags & MK_CONTROL)) m_pSnapPoint = SnapToPiecePoints(*this, style, piece, pt, m_nSize, Tolerance(), m_pPoint, &q);
    double height = 0.0;
    // The chord divisions apply to a control point's own point on a SEG_SPLINE segment. They come
    // after the point snap and work on the position it left in q.
    if (m_nSegType == SEG_SPLINE && g_ShowChordHeight && m_pCtrlPoint && m_pPoint == m_pCtrlPoint->m_pPoint &&
        SnapToChordDivisions(m_SegPolyline, g_EqualParts, Tolerance(), style->GetUnitsPerMM(), &q, &height)) {
        CCursorText text;
        text.SetLengthText("H=", height, style->GetUnitsPerMM());
        AddCursorText(at.x, at.y, text);
    }
    // No undo entry is pushed here, as the press that began the drag did that. The seam line
    // follows after the move, and the segment is rebuilt from the new position.
    MovePoint(m_pPoint, m_nSize, q.x, q.y);
    m_SeamLine.Follow();
    RebuildSegment();
    RefreshLengthComparison(style);
}

void CTModifyBorder::DragTangent(CPoint pt) {
    CGPattern* piece = Piece();
    if (!piece || !m_pPoint) return;
    m_PickState.Reset();
    // Limits the targets to the piece being edited, whose coordinates the tangent point is stored
    // in.
    m_PickState.SetPieceFilter(piece);
    m_PickState.m_nKindMask = PICK_AREA_PIECES;
    m_PickState.m_nDetailMask = kTangentDetail;
    CTKSTool::OnMouseMove(0, pt);
    CPickInfo& pick = m_PickState.m_Pick;
    // The tangent point itself, under the cursor as it follows it, is no target.
    if (pick.m_nKind == PICK_POINT && pick.m_pPoint == m_pPoint) pick.Clear();
    const CPoint q = pick.m_nKind != PICK_NONE ? pick.m_pt : ToPiece(pt);
    MovePoint(m_pPoint, m_nSize, q.x, q.y);
    if (pick.m_nKind == PICK_POINT && pick.m_pPoint) {
        // Landing on a point takes over its grading, so the tangent point keeps the same offset to
        // it in every size they share. Landing on a curve or line grades the point along that
        // instead.
        CopyGradeFrom(pick.m_pPoint, m_pPoint);
    } else if (pick.m_nKind == PICK_ON_LINE || pick.m_nKind == PICK_ON_LINE_RATIO) {
        if (auto* curve = dynamic_cast<CGPCurve*>(pick.m_Line1.m_pCurve)) curve->GradePointAlongCurve(m_nSize, m_pPoint);
        else if (pick.m_Line1.m_pLine) pick.m_Line1.m_pLine->GradePointAlong(m_nSize, m_pPoint);
    }
    piece->UpdateCtrlPoint(m_pPoint);
    RebuildSegment();
    RefreshLengthComparison(GetStyle());
}

// ---- presses.

int CTModifyBorder::OnLButtonDown(UINT flags, CPoint pt) {
    if (m_bOffsetDialog) return 1;
    int result = 0;
    switch (m_nState) {
    case kIdle: return SelectSegment(flags, pt);
    case kSegment: return 0;
    case kOnPoint:
        if (!m_pPoint || !m_pCtrlPoint) return 0;
        // The drag's own start, also when an earlier edit of this run pushed the entry.
        m_StartPos = m_pPoint->GetPos(m_nSize);
        // Undo entry and seam-line capture both have to come before the first move, since they
        // must hold the state that the drag starts from.
        SaveUndoOnce();
        m_SeamLine.Capture(m_pCurve);
        if (m_pPoint != m_pCtrlPoint->m_pPoint) {
            m_nState = kTangent;
        } else {
            m_pCurve->ClearType4Points();
            // No new pick is made here, so the stored type is changed by hand. It has to happen
            // before SetCtrlPointsAgain, which rebuilds the segment with that type.
            if (m_nSegType == SEG_SPLINE_NATURAL) m_nSegType = SEG_SPLINE;
            m_nState = kDragging;
            SetCtrlPointsAgain();
        }
        OnMouseMove(flags, pt);
        result = 1;
        break;
    case kOnLine:
        // A successful insertion leaves the new point in kDragging, so the move that follows
        // already drags it.
        if (!InsertAtLine(true)) return 0;
        OnMouseMove(flags, pt);
        result = 1;
        break;
    // Dragging goes from click to click: the press after the one that picked the point up puts it
    // down.
    case kDragging:
    case kTangent: result = Drop(); break;
    default: break;
    }
    Redraw();
    return result;
}

void CTModifyBorder::AfterGradedMove() {
    // Ungraded control points are skipped. Callers that make a point a grading point therefore set
    // m_bGrading before they call this.
    if (!m_pCtrlPoint || !m_pCtrlPoint->m_bGrading) return;
    CSelItem item;
    item.m_pPoint = m_pCtrlPoint->m_pPoint;
    item.m_pElement = m_pCurve;
    item.m_pCtrlPoint = m_pCtrlPoint;
    item.m_nSize = m_nSize;
    UpdatePickedElement(item);
}

int CTModifyBorder::Drop() {
    const CPickInfo& pick = m_PickState.m_Pick;
    // The state is tested first because the pick is refreshed by DragTangent; after a point drag
    // it may still be an older one.
    if (m_nState == kTangent && m_pCtrlPoint && pick.m_nKind == PICK_POINT && pick.m_pPoint &&
        pick.m_pPoint != m_pPoint) {
        // Dropped on a design point: the tangent slot takes that point.
        CGDPPoint* old = m_pPoint;
        // Both slots are compared, as one point may sit in both. They are switched over before the
        // old point is offered for deletion.
        if (m_pCtrlPoint->m_pStartTangent == old) m_pCtrlPoint->m_pStartTangent = pick.m_pPoint;
        if (m_pCtrlPoint->m_pEndTangent == old) m_pCtrlPoint->m_pEndTangent = pick.m_pPoint;
        DeleteIfUnused(Piece(), old);
        m_pPoint = pick.m_pPoint;
        Refresh();
    }
    CGPattern* piece = Piece();
    if (g_UsePointOffsetDialog && m_pCtrlPoint && !m_pSnapPoint && m_pPoint == m_pCtrlPoint->m_pPoint &&
        m_pCtrlPoint->m_bGrading && piece) {
        // A grading point's place is confirmed by its offsets, as the view shows them.
        m_nState = kOnPoint;
        // MoveToPoint moves the point in kOnPoint only, which is why the state was changed first.
        // The dialog opens with the distance already dragged, turned to the view's axes: from
        // (100,50) to (130,50) on an unrotated piece it starts at 30 and 0.
        const CPoint now = m_pPoint->GetPos(m_nSize);
        const CPoint start = piece->RotatePoint(now.x - m_StartPos.x, now.y - m_StartPos.y);
        if (RunOffsetDialog(m_StartPos, CSize(start.x, start.y)) == IDOK) {
            SetCtrlPointsAgain();
            AfterGradedMove();
        } else {
            RollBackEdit();
        }
        Reset();
        Redraw();
        return 1;
    }
    const CGStyle* style = GetStyle();
    // A point dragged in a size other than the base size becomes a grading point. This comes
    // before AfterGradedMove, which would otherwise pass it over, and after the dialog test, so
    // the drag that first grades a point does not open the dialog.
    if (m_nState == kDragging && m_pCtrlPoint && style && m_nSize != style->GetBaseSizeIndex())
        m_pCtrlPoint->m_bGrading = 1;
    AfterGradedMove();
    m_pPoint = nullptr;
    m_pCtrlPoint = nullptr;
    m_pSnapPoint = nullptr;
    m_nState = kSegment;
    // The next drag is its own undo step.
    m_bUndoSaved = 0;
    RebuildSegment();
    return 1;
}

// ---- typed offsets.

int CTModifyBorder::RunOffsetDialog(CPoint reference, CSize start) {
    // Set for as long as the dialog is open: mouse moves and left presses are then swallowed, and
    // Draw marks m_DragPos.
    m_bOffsetDialog = 1;
    m_ptReference = reference;
    m_DragPos = m_pPoint ? m_pPoint->GetPos(m_nSize) : reference;
    const int result = AskMoveAmount(this, start);
    m_bOffsetDialog = 0;
    return result;
}

void CTModifyBorder::MoveToPoint(int dx, int dy) {
    CGPattern* piece = Piece();
    if (!piece || !m_pPoint) return;
    // The typed offset runs along the view's axes and is turned back into the piece's. It is added
    // to the fixed reference, not to the point's present place, so repeated previews do not add
    // up: from x = 100, offsets of 10 and then 15 give 110 and then 115.
    const CPoint d = piece->UnrotatePoint(dx, dy);
    const CPoint target(m_ptReference.x + d.x, m_ptReference.y + d.y);
    if (m_nState == kOnPoint) {
        MovePoint(m_pPoint, m_nSize, target.x, target.y);
        m_SeamLine.Follow();
        RebuildSegment();
        RefreshLengthComparison(GetStyle());
    }
    m_DragPos = target;
    RedrawToolGraphics();
}

int CTModifyBorder::OnEnterDown() {
    if (m_nState != kOnPoint || !m_pPoint || !m_pCtrlPoint) return 1;
    SaveUndoOnce();
    m_SeamLine.Capture(m_pCurve);
    // The reference is the point's present place and the offset starts at zero. The preview has
    // already moved the point when the dialog closes, so anything but OK rolls the edit back.
    if (RunOffsetDialog(m_pPoint->GetPos(m_nSize), CSize(0, 0)) != IDOK) {
        RollBackEdit();
        Reset();
        Redraw();
        return 1;
    }
    const CGStyle* style = GetStyle();
    if (style && m_nSize != style->GetBaseSizeIndex()) m_pCtrlPoint->m_bGrading = 1;
    AfterGradedMove();
    SetCtrlPointsAgain();
    Redraw();
    return 1;
}

void CTModifyBorder::Draw(CDC* dc) {
    CGPattern* piece = Piece();
    const float width = ToolLineWidth();
    if (m_bOffsetDialog) DrawXMark(piece, dc, m_DragPos.x, m_DragPos.y, g_MarkColor1, g_PointMarkSize2);
    if (m_nState == kIdle || !piece) {
        DrawCursorTexts(dc);
        return;
    }
    const CGStyle* style = GetStyle();
    // Drawn before the live segment, so where the two coincide the live one covers it.
    if (m_SelPolyline.GetCount() > 1 && style && style->GetSize(m_nSize))
        DrawPointList(piece, dc, m_SelPolyline, 0, width, style->GetSize(m_nSize)->GetColor());
    DrawPointList(piece, dc, m_SegPolyline, 0, width, g_MarkColor1);
    for (CGPCtrlPoint* cp : m_SegCtrlPoints) {
        if (!cp->m_pPoint) continue;
        const CPoint p = cp->m_pPoint->GetPos(m_nSize);
        DrawDotMark(piece, dc, p.x, p.y, g_MarkColor1, g_PointDotSize);
    }
    if (!m_SegCtrlPoints.IsEmpty()) {
        // The same two outer tangents that Hover offers, each drawn with an arm to its control
        // point.
        const std::pair<CGPCtrlPoint*, CGDPPoint*> tangents[] = {
            {m_SegCtrlPoints.GetHead(), m_SegCtrlPoints.GetHead()->m_pStartTangent},
            {m_SegCtrlPoints.GetTail(), m_SegCtrlPoints.GetTail()->m_pEndTangent}};
        for (const auto& [cp, tangent] : tangents) {
            if (!tangent || !cp->m_pPoint) continue;
            const CPoint t = tangent->GetPos(m_nSize);
            CPointList arm;
            arm.AddTail(cp->m_pPoint->GetPos(m_nSize));
            arm.AddTail(t);
            DrawPointList(piece, dc, arm, 2, width, g_MarkColor1);
            DrawDotMark(piece, dc, t.x, t.y, g_MarkColor1, g_PointDotSize);
        }
    }
    if (m_pPoint && (m_nState == kOnPoint || m_nState == kDragging || m_nState == kTangent)) {
        const CPoint p = m_pPoint->GetPos(m_nSize);
        DrawPointMark(piece, dc, p.x, p.y, g_MarkColor1, g_PointDotSize, g_PointMarkSize2);
    }
    if (m_nState == kOnLine) DrawXMark(piece, dc, m_LinePos.x, m_LinePos.y, g_MarkColor1, g_PointMarkSize2);
    if (m_nState == kDragging && g_ShowChordHeight && m_pPoint &&
        (m_nSegType == SEG_SPLINE || m_nSegType == SEG_SPLINE_NATURAL))
        DrawChordGuides(*this, piece, dc, m_SegPolyline, m_pPoint->GetPos(m_nSize), g_EqualParts, width,
                        g_MarkColor2);
    DrawCursorTexts(dc);
}

// ---- structural edits.

bool CTModifyBorder::InsertAtLine(bool drag) {
    if (!m_pCurve) return false;
    SaveUndoOnce();
    CGPCtrlPoint* inserted = nullptr;
    // Captured before the insertion because NotifyFlag is asked for during it.
    m_SeamLine.Capture(m_pCurve);
    if (!InsertPointOnPieceLine(m_nSize, m_pCurve, m_LinePos.x, m_LinePos.y, &inserted,
                                m_SeamLine.NotifyFlag(m_pCurve)) ||
        !inserted)
        return false;
    // The new point pulls the copy along when it is dragged.
    m_SeamLine.Capture(m_pCurve);
    // The stored control points do not include the new one yet, so the segment is picked afresh at
    // the place of insertion.
    PickSegmentAt(m_LinePos);
    if (drag) {
        m_pCtrlPoint = inserted;
        m_pPoint = inserted->m_pPoint;
        m_StartPos = m_pPoint->GetPos(m_nSize);
        // m_bUndoSaved stays set here, so the insertion and the drag after it are one undo step.
        // Without a drag it is cleared below, and the next edit gets its own.
        m_nState = kDragging;
    } else {
        m_pPoint = nullptr;
        m_pCtrlPoint = nullptr;
        m_nState = kSegment;
        m_bUndoSaved = 0;
    }
    Redraw();
    return true;
}

int CTModifyBorder::OnInsertDown() {
    if (m_nState != kOnLine) return 0;
    return InsertAtLine(false) ? 1 : 0;
}

int CTModifyBorder::OnDeleteDown() {
    if (m_nState == kOnPoint && m_pCurve && m_pCtrlPoint) DeleteCtrlPoint();
    return 1;
}

bool CTModifyBorder::DeleteCtrlPoint() {
    CGPattern* piece = Piece();
    CGPCtrlPoint* cp = m_pCtrlPoint;
    // A pinned control point keeps its tangents too, as this test comes before the tangent case.
    if (!piece || !cp || IsPinnedBorderCtrlPoint(piece, cp)) return false;
    if (m_pPoint && m_pPoint != cp->m_pPoint) {
        // A tangent point: only its slot is cleared.
        SaveUndoOnce();
        CGDPPoint* tangent = m_pPoint;
        if (cp->m_pStartTangent == tangent) cp->m_pStartTangent = nullptr;
        if (cp->m_pEndTangent == tangent) cp->m_pEndTangent = nullptr;
        DeleteIfUnused(piece, tangent);
        m_pPoint = nullptr;
        m_nState = kSegment;
        Refresh();
        return true;
    }
    // Decided before anything is released: a refused deletion changes nothing.
    if (!CanRemoveBorderCtrlPoint(m_pCurve, cp)) return false;
    SaveUndoOnce();
    m_pCtrlPoint = nullptr;
    m_pPoint = nullptr;
    RemoveBorderCtrlPoint(m_pCurve, cp);
    // An arc is not carried on with: the tool goes back to idle and a segment has to be selected
    // again.
    if (m_nSegType == SEG_ARC) {
        piece->UpdatePrimitive(m_pCurve, 1);
        Reset();
        Redraw();
        return true;
    }
    if (POSITION pos = m_SegCtrlPoints.Find(cp)) m_SegCtrlPoints.RemoveAt(pos);
    if (m_SegCtrlPoints.GetCount() == 2) {
        // The two segments became one: it is picked again between its ends.
        const CPoint a = m_SegCtrlPoints.GetHead()->m_pPoint->GetPos(m_nSize);
        const CPoint b = m_SegCtrlPoints.GetTail()->m_pPoint->GetPos(m_nSize);
        // The curve must be current before it is searched again.
        piece->UpdatePrimitive(m_pCurve, 1);
        // The middle between the two ends, with halves rounded away from zero: (0,0) and (5,2)
        // give (3,1). If the pick misses there, the two remaining points stay as the segment.
        PickSegmentAt(CPoint(static_cast<int>(std::lround((a.x + b.x) / 2.0)),
                             static_cast<int>(std::lround((a.y + b.y) / 2.0))));
    }
    m_nState = kSegment;
    Refresh();
    return true;
}

// Switches the control point between straight and curved. In a curve of several segments, points
// beside an arc and opening points keep their type; a straight or corner point becomes a curve
// point and other types become straight. In a curve of one segment the rule depends on whether the
// point is at an end of the list.
int CTModifyBorder::OnShiftDown() {
    if (!m_pCurve || !m_pCtrlPoint || !m_pPoint) return 0;
    CGPCtrlPoint* cp = m_pCtrlPoint;
    CCtrlPointList points;
    m_pCurve->CopyCtrlPoints(&points);
    int single = 0;
    const bool oneSegment = m_pCurve->GetSingleSegmentType(&single);
    int type = cp->m_nType;
    if (!oneSegment) {
        if (!HasStraightNeighbour(cp, points) && !(type & (CPT_OPENING_FIRST | CPT_OPENING_SECOND)))
            type = type & (CPT_STRAIGHT | CPT_CORNER) ? CPT_CURVE : CPT_STRAIGHT;
    } else if (single == SEG_SPLINE || single == SEG_SPLINE_NATURAL || single == SEG_CLOSED_SPLINE ||
               single == SEG_STRAIGHT || single == SEG_POLYGON) {
        if (points.GetHead() == cp || points.GetTail() == cp) {
            if (type & (CPT_STRAIGHT | CPT_CORNER)) type = CPT_CURVE;
            else if (type & (CPT_CURVE | CPT_FREE_CURVE)) type = CPT_STRAIGHT;
        } else {
            type = type == CPT_STRAIGHT ? CPT_CURVE : CPT_STRAIGHT;
        }
    }
    // Nothing to change, so no undo entry is pushed.
    if (type == cp->m_nType) return 1;
    SaveUndoOnce();
    cp->m_nType = type;
    cp->m_pStartTangent = cp->m_pEndTangent = nullptr;
    m_pCurve->ClearType4Points();
    if (CGPattern* piece = Piece()) piece->UpdatePrimitive(m_pCurve, 1);
    // The new type can split or join segments, so the one through the point is picked again.
    PickSegmentAt(m_pPoint->GetPos(m_nSize));
    Redraw();
    return 1;
}

int CTModifyBorder::OnCtrlDown() {
    if (m_nState != kOnPoint || !m_pCurve || !m_pCtrlPoint) return 0;
    CGPCtrlPoint* cp = m_pCtrlPoint;
    if (!(cp->m_nType & (CPT_STRAIGHT | CPT_CORNER | CPT_OPENING_FIRST | CPT_OPENING_SECOND))) return 1;
    const bool atEnd = m_SegCtrlPoints.GetCount() > 1 &&
                       (m_SegCtrlPoints.GetHead() == cp || m_SegCtrlPoints.GetTail() == cp);
    CGPCtrlPoint *prev = nullptr, *next = nullptr;
    const bool prevCurve = m_pCurve->GetPrevCtrlPointWrapped(cp, &prev);
    const bool nextCurve = m_pCurve->GetNextCtrlPointWrapped(cp, &next);
    CGPattern* piece = Piece();
    if (!prevCurve && !nextCurve) {
        // Between straight runs the point only changes between kinds of corner.
        SaveUndoOnce();
        cp->m_pStartTangent = cp->m_pEndTangent = nullptr;
        // Straight and corner change places. An opening point matches neither test and keeps its
        // type.
        if (cp->m_nType == CPT_STRAIGHT) cp->m_nType = CPT_CORNER;
        else if (cp->m_nType & (CPT_STRAIGHT | CPT_CORNER)) cp->m_nType = CPT_STRAIGHT;
        if (piece) piece->UpdatePrimitive(m_pCurve, 1);
        // Back to idle, so the segment has to be selected again before the next edit.
        Reset();
        Redraw();
        return 1;
    }
    if (!atEnd) return 1;
    const CPoint c = ToPiece(g_ToolHost ? g_ToolHost->GetCursorPos() : CPoint(0, 0));
    // The start tangent shapes the run after the point, the end tangent the run before it. With
    // one curved side that side decides; with two, the segment under the cursor does: if it starts
    // at this point, the start tangent is meant.
    bool firstSlot = nextCurve;
    if (prevCurve && nextCurve) {
        CGPCtrlPoint *start = nullptr, *end = nullptr;
        CPoint hit;
        double distance = 0.0;
        int type = 0;
        CCtrlPointList segment;
        if (!m_pCurve->PickSegment(m_nSize, c.x, c.y, Tolerance(), &start, &end, &hit, &distance, &type, &segment))
            return 1;
        firstSlot = start == cp;
    }
    // A reference to the slot itself, so the assignments below change the control point.
    CGDPPoint*& slot = firstSlot ? cp->m_pStartTangent : cp->m_pEndTangent;
    SaveUndoOnce();
    // Works as a toggle: a tangent that is there is removed, a missing one is made at the cursor
    // and dragged until the next press drops it.
    if (slot) {
        CGDPPoint* old = slot;
        slot = nullptr;
        DeleteIfUnused(piece, old);
    } else if (CGDPPoint* point = NewPiecePoint(piece, c)) {
        slot = point;
        m_pPoint = point;
        m_StartPos = c;
        m_nState = kTangent;
    }
    Refresh();
    return 1;
}

int CTModifyBorder::OnRButtonDown(UINT flags, CPoint pt) {
    // Hovers first, so the click acts on what lies under it now. During a drag the state is not
    // kOnPoint and the click is refused.
    if (!OnMouseMove(flags, pt) || m_nState != kOnPoint || !m_pCtrlPoint) return 0;
    CGPCtrlPoint* cp = m_pCtrlPoint;
    if (cp->m_nType & (CPT_CURVE | CPT_FREE_CURVE)) {
        OnDeleteDown();
    } else if (cp->m_nType == CPT_STRAIGHT) {
        CCtrlPointList points;
        m_pCurve->CopyCtrlPoints(&points);
        POSITION pos = points.Find(cp);
        const POSITION p = CCtrlPointList::PrevPosition(pos), n = CCtrlPointList::NextPosition(pos);
        CGPCtrlPoint* prev = p ? points.GetAt(p) : nullptr;
        CGPCtrlPoint* next = n ? points.GetAt(n) : nullptr;
        // The curve leaves the corner along its straight side.
        if (IsCurvePoint(prev) != IsCurvePoint(next) && (IsCurvePoint(prev) ? next : prev)) {
            SaveUndoOnce();
            if (IsCurvePoint(prev)) {
                // Toggles the tangent. The slot takes the straight neighbour's own point, not a
                // copy, so moving that neighbour also turns the tangent.
                cp->m_pEndTangent = cp->m_pEndTangent ? nullptr : next->m_pPoint;
                cp->m_pStartTangent = nullptr;
            } else {
                cp->m_pStartTangent = cp->m_pStartTangent ? nullptr : prev->m_pPoint;
                cp->m_pEndTangent = nullptr;
            }
            m_pCurve->ClearType4Points();
            m_nState = kSegment;
            Refresh();
        }
    }
    Redraw();
    return 1;
}

// ---- digits: the chord divisions while dragging, else equal parts.

int CTModifyBorder::OnDigitDown(char digit) {
    if (m_nState != kDragging && !(m_nState != kIdle && m_nSegType == SEG_SPLINE)) return CTKSTool::OnDigitDown(digit);
    int number = 0;
    // A key that yields no number is still used up here.
    if (!ReadDigit(digit, &number)) return 1;
    if (m_nState == kDragging) {
        // The divisions are a global setting that snapping and guides share, so the number stays
        // in force for later drags.
        g_EqualParts = number;
        RedrawToolGraphics();
    } else {
        Divide(number);
    }
    return 1;
}

void CTModifyBorder::Divide(int parts) {
    CGPattern* piece = Piece();
    const CGStyle* style = GetStyle();
    if (!piece || !style || m_SegCtrlPoints.GetCount() < 2) return;
    // Every division is a step of its own, which Esc takes back.
    SaveUndoStep();
    m_SeamLine.Capture(m_pCurve);
    // Measured on each size's own segment as it is now.
    std::vector<CPointList> sizes(style->GetSizeCount());
    // Measured before the inner points are removed, while m_SegCtrlPoints still describes the old
    // shape.
    for (int s = 0; s < static_cast<int>(sizes.size()); ++s)
        m_pCurve->BuildSegmentPolyline(m_nSegType, s, m_SegCtrlPoints, &sizes[s]);
    CCtrlPointList points;
    m_pCurve->CopyCtrlPoints(&points);
    CGPCtrlPoint* a = m_SegCtrlPoints.GetHead();
    CGPCtrlPoint* b = m_SegCtrlPoints.GetTail();
    std::vector<CGDPPoint*> dropped;
    for (POSITION pos = points.Find(a);;) {
        pos = CCtrlPointList::NextPosition(pos);
        if (!pos) pos = points.GetHeadPosition();
        // Normally the walk ends at b. The test for a stops it after one full round when both ends
        // are the same control point.
        if (points.GetAt(pos) == b || points.GetAt(pos) == a) break;
        const POSITION gone = pos;
        pos = CCtrlPointList::PrevPosition(pos);
        // Only remembered for now. The curve still uses these points until SetCtrlPoints has
        // replaced its list.
        dropped.push_back(points.GetAt(gone)->m_pPoint);
        points.RemoveAt(gone);
        // After the head is removed, the tail makes the next step wrap to the new head. With
        // points 0 to 3, a = 3 and b = 1, point 0 goes, the walk resumes from 3 and stops at 1.
        if (!pos) pos = points.GetTailPosition();
    }
    CCtrlPointList run;
    run.AddTail(a);
    POSITION after = points.Find(a);
    const CPointList& working = sizes[m_nSize];
    const double length = PolylineLength(working);
    // Four parts of a length of 200 put points at 50, 100 and 150. With 0 or 1 the loop does not
    // run, and the segment merely loses its inner points.
    for (int i = 1; i < parts; ++i) {
        CPoint q;
        PointAlongPolyline(working, length * i / parts, &q);
        CGDPPoint* point = NewPiecePoint(piece, q);
        if (!point) continue;
        for (int s = 0; s < static_cast<int>(sizes.size()) && s < point->GetPosCount(); ++s) {
            CPoint p;
            // Other sizes use the same fraction of their own length: where the segment is 240
            // long, four parts fall at 60, 120 and 180.
            if (s != m_nSize && PointAlongPolyline(sizes[s], PolylineLength(sizes[s]) * i / parts, &p)) point->SetPos(s, p.x, p.y);
        }
        auto* cp = new CGPCtrlPoint(m_pCurve);
        cp->m_nType = CPT_CURVE;
        cp->m_pPoint = point;
        // Moving on to the point just inserted keeps the new points in order from a to b.
        after = points.InsertAfter(after, cp);
        run.AddTail(cp);
    }
    run.AddTail(b);
    m_pCurve->SetCtrlPoints(points, m_SeamLine.NotifyFlag(m_pCurve));
    m_SeamLine.Follow();
    for (CGDPPoint* p : dropped) DeleteIfUnused(piece, p);
    m_SegCtrlPoints.RemoveAll();
    m_SegCtrlPoints.AddTail(run);
    m_pPoint = nullptr;
    m_pCtrlPoint = nullptr;
    m_nState = kSegment;
    Refresh();
}
