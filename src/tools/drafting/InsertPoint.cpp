// The point tool.
#include "tools/drafting/InsertPoint.h"

#include "geometry/PointListOps.h"
#include "tools/drafting/Measure.h"

#include "geometry/Distances.h"
#include "geometry/PolylineLocate.h"
#include "geometry/PolylineParts.h"
#include "model/CurrentUnits.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GPointMark.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "settings/ToolSettings.h"
#include "settings/ViewSettings.h"
#include "tooldialogs/drafting/AddPointOnLineDlg.h"
#include "tooldialogs/MoveAmountDlg.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {
// Goes into the pick state's detail mask on each mouse move of this tool. AddAtExistingPoint swaps
// in a narrower mask for its second pick, and the next mouse move puts this one back.
constexpr int kDetailPointTool = 0xC7;

// The distance within which two positions count as the same node, in model units. It is worked out
// on each call so that it follows the current units: at 100 units per mm it is 10.
double Tenth() {
    return 0.1 * GetCurrentUnitsPerMM();
}

// A line of a pick: the design line when the pick names one, else the piece curve.
struct CPickLine {
    // At most one of the two pointers is set, and the design line wins when the pick names both.
    // When neither is set, FindNode finds nothing and inserts nothing.
    CGDPLine* m_pLine = nullptr;
    CGPCurve* m_pCurve = nullptr;
    explicit CPickLine(const CLineRef& ref)
        : m_pLine(ref.m_pLine), m_pCurve(ref.m_pLine ? nullptr : dynamic_cast<CGPCurve*>(ref.m_pCurve)) {}
};

// The node (or control point) of the line within 0.1 mm of the position in
// the size, in node order; with insert, a new one there when none is.
struct CFoundNode {
    CGDCtrlPoint* m_pNode = nullptr;
    CGPCtrlPoint* m_pCtrlPoint = nullptr;
    // Set only when the node was made by this search. A node that was already there leaves it 0,
    // so callers can use it directly as their "something changed" flag.
    int m_bInserted = 0;
    explicit operator bool() const { return m_pNode || m_pCtrlPoint; }
    CGDPPoint* Point() const { return m_pNode ? m_pNode->m_pPoint : m_pCtrlPoint ? m_pCtrlPoint->m_pPoint : nullptr; }
};
// Takes the first node that is near enough, not the nearest one, and skips points that have no
// position for the size. Looking before inserting keeps a second node from being put on top of one
// that already stands there.
CFoundNode FindNode(const CPickLine& line, int size, CPoint at, bool insert) {
    CFoundNode found;
    if (line.m_pLine) {
        for (POSITION pos = line.m_pLine->GetFirstNodePosition(); pos;) {
            CGDCtrlPoint* node = line.m_pLine->GetNextNode(pos);
            if (node->m_pPoint && size < node->m_pPoint->GetPosCount() && ExactDistance(node->m_pPoint->GetPos(size), at) < Tenth()) {
                found.m_pNode = node;
                return found;
            }
        }
        if (insert) found.m_bInserted = CTKSTool::InsertPointOnLine(size, line.m_pLine, at.x, at.y, &found.m_pNode);
    } else if (line.m_pCurve) {
        for (POSITION pos = line.m_pCurve->GetFirstCtrlPointPosition(); pos;) {
            CGPCtrlPoint* cp = line.m_pCurve->GetNextCtrlPoint(pos);
            if (cp->m_pPoint && size < cp->m_pPoint->GetPosCount() && ExactDistance(cp->m_pPoint->GetPos(size), at) < Tenth()) {
                found.m_pCtrlPoint = cp;
                return found;
            }
        }
        if (insert)
            found.m_bInserted = CTKSTool::InsertPointOnPieceLine(size, line.m_pCurve, at.x, at.y, &found.m_pCtrlPoint);
    }
    // After a failed insertion the result is emptied, so that a set pointer means a usable node to
    // the caller.
    if (!found.m_bInserted) found = CFoundNode();
    return found;
}

// Shows a point of the drafting area; 1 when it was hidden.
int Show(CGDPPoint* point, const CGPattern* piece) {
    // Points on pieces are left alone and count as unchanged. The return value feeds the callers'
    // change flags, which decide whether the undo entry is kept.
    if (piece || !point || point->IsVisible()) return 0;
    point->SetVisible(1);
    return 1;
}

// The point at the distance along the stretch from its reference end.
int PointAlongStretch(const CPointList& stretch, CPoint refEnd, double d, CPoint* out) {
    if (stretch.GetCount() < 2) return 0;
    const CPoint head = stretch.GetHead(), tail = stretch.GetTail();
    // On a closed stretch head and tail are equal, so the reference end equals the other end and
    // the next test refuses it: the direction to measure in would be ambiguous. A distance longer
    // than the stretch is refused too, one exactly as long is accepted.
    const CPoint other = refEnd == head ? tail : head;
    if (refEnd == other || d > ExactPolylineLength(stretch)) return 0;
    POSITION a = nullptr, v = nullptr, e = nullptr;
    // The sign carries the end to measure from. On a stretch 500 long with d = 120, a reference at
    // the head passes 120, and one at the tail passes -120, which is the point 380 from the head.
    return PointAtDistanceFromEnds(stretch, refEnd == head ? d : -d, *out, a, v, e);
}
}  // namespace

CTInsertPointAtCurve::CTInsertPointAtCurve() {
    // The qualified name states that this class's own Reset runs; a virtual call from a
    // constructor would not reach a derived class anyway.
    CTInsertPointAtCurve::Reset();
}

void CTInsertPointAtCurve::Reset() {
    CTKSTool::Reset();
    m_Stretch.RemoveAll();
    m_bKeepPick = 0;
    m_pOffsetPiece = nullptr;
}

void CTInsertPointAtCurve::UpdateMeasureStretch() {
    CPickInfo& pick = m_PickState.m_Pick;
    const CPoint s = pick.m_pt;
    m_Stretch = pick.m_Line1.m_Polyline;
    if (m_Stretch.GetCount() < 2) return;
    auto nearerEnd = [&] {
        // A negative length is taken as 0, which makes the head the reference. At the exact middle
        // the head wins as well.
        const double along = std::max(0.0, LengthToPoint(m_Stretch, s));
        m_ptRefEnd = along <= ExactPolylineLength(m_Stretch) - along ? m_Stretch.GetHead() : m_Stretch.GetTail();
    };
    // Run once for the whole line, because several of the exits below keep the stretch unnarrowed
    // and still need a reference end.
    nearerEnd();
    // The node nearest the cursor among those that show.
    std::vector<CPoint> nodes;
    const CLineRef& ref = pick.m_Line1;
    const int size = pick.m_nSize;
    // Stays 0 for a line of the drafting area. Only for a design line inside a piece's assistant
    // curve do the grading switches, not the point's own visible flag, decide whether a node
    // shows.
    const int hostKind = pick.m_pPiece && ref.m_pCurve ? ref.m_pCurve->GetKind() : 0;
    auto classShown = [](int grading) { return grading ? g_ShowGradePoints != 0 : g_ShowNonGradePoints != 0; };
    if (ref.m_pLine) {
        std::vector<CGDCtrlPoint*> all;
        for (POSITION pos = ref.m_pLine->GetFirstNodePosition(); pos;) all.push_back(ref.m_pLine->GetNextNode(pos));
        for (std::size_t i = 0; i < all.size(); ++i) {
            CGDPPoint* p = all[i]->m_pPoint;
            if (!p || size >= p->GetPosCount()) continue;
            // The first node counts even when hidden. The last one counts unconditionally only on
            // an assistant curve; on other design lines it must be visible. Piece curves, below,
            // count both ends.
            const bool ends = i == 0 || (hostKind == PK_ASSISTANT_CURVE && i + 1 == all.size());
            const bool shown = hostKind == PK_ASSISTANT_CURVE ? classShown(all[i]->m_nGrading) : p->IsVisible() != 0;
            if (ends || shown) nodes.push_back(p->GetPos(size));
        }
    } else if (auto* curve = dynamic_cast<CGPCurve*>(ref.m_pCurve)) {
        std::vector<CGPCtrlPoint*> all;
        for (POSITION pos = curve->GetFirstCtrlPointPosition(); pos;) all.push_back(curve->GetNextCtrlPoint(pos));
        for (std::size_t i = 0; i < all.size(); ++i) {
            CGDPPoint* p = all[i]->m_pPoint;
            if (!p || size >= p->GetPosCount()) continue;
            if (i == 0 || i + 1 == all.size() || classShown(all[i]->m_bGrading)) nodes.push_back(p->GetPos(size));
        }
    }
    if (nodes.empty()) return;
    CPoint n = nodes.front();
    for (CPoint p : nodes)
        if (ExactDistance(p, s) < ExactDistance(n, s)) n = p;
    // On a piece, a line end as the nearest node leaves the whole line as the stretch.
    if (pick.m_pPiece && (n == m_Stretch.GetHead() || n == m_Stretch.GetTail())) return;
    const int u = GetCurrentUnitsPerMM();
    CPointList part, whole = m_Stretch;
    CPoint snapped;
    double d = 0.0;
    POSITION a = nullptr, v = nullptr, e = nullptr;
    // A part is accepted only if the cursor position lies on it within 0.05 mm. This is what picks
    // the side of the node; with the cursor on the node itself both sides can pass, and the part
    // towards the line's end is taken because it is tried first.
    auto holds = [&](const CPointList& p) {
        return p.GetCount() >= 2 && LocateOnPolyline(p, 0.05 * u, s.x, s.y, snapped, d, a, v, e);
    };
    if (PolylinePointToEnd(u, whole, n.x, n.y, part) && holds(part)) m_Stretch = part;
    else if (PolylineStartToPoint(u, whole, n.x, n.y, part) && holds(part)) m_Stretch = part;
    else return;
    // The ends have changed with the stretch, so the reference is chosen again before the
    // from-start flag is derived from it.
    nearerEnd();
    pick.m_bFromStart = m_ptRefEnd == m_Stretch.GetHead() ? 1 : 0;
}

int CTInsertPointAtCurve::OnMouseMove(UINT flags, CPoint pt) {
    SetCursorId(kCursorInsertPoint);
    // The masks are set before the base class's mouse move, since the pick it leaves behind
    // depends on them.
    m_PickState.m_nKindMask = PICK_AREA_DRAFTING | PICK_AREA_PIECES;
    m_PickState.m_nDetailMask = kDetailPointTool;
    const int result = CTKSTool::OnMouseMove(flags, pt);
    CPickInfo& pick = m_PickState.m_Pick;
    if (IsOnLinePick(pick.m_nKind) && !m_bMoveDlgOpen) {
        // While the position dialog is open the stretch and its reference end stay as they were at
        // the click, so the distances shown there keep their meaning even if the mouse moves.
        if (!m_bPosDlgOpen) UpdateMeasureStretch();
        pick.m_ptRef = m_ptRefEnd;
        CGStyle* style = GetStyle();
        CPoint division;
        double d = 0.0;
        // The pick radius is scaled from screen to model size. A hit moves the pick onto the
        // division point and changes its kind, so a click there inserts at once through AddOnLines
        // instead of opening the position dialog.
        if (style && m_Stretch.GetCount() >= 2 &&
            PickDivisionPoint(pick.m_pt.x, pick.m_pt.y, m_Stretch, g_EqualParts, g_PickRadius * style->GetViewScale(),
                              &division, &d)) {
            pick.m_pt = division;
            pick.m_nKind = PICK_DIVISION;
        }
        ClearCursorTexts();
        if (style && !m_strTyped.empty()) {
            const CPoint at = style->ScreenToModel(pt);
            CCursorText text(CPoint(), " L=" + m_strTyped);
            text.m_bHighlight = 1;
            AddCursorText(at.x, at.y, text);
        }
    } else if (!m_bMoveDlgOpen) {
        ClearCursorTexts();
    }
    RedrawToolGraphics();
    return result;
}

// Measures along the narrowed stretch from its reference end, so the result agrees with what is
// drawn. The sign of the length is dropped; without a stretch the base class's rule applies.
int CTInsertPointAtCurve::PointAtPickLength(int length, CPoint* point) const {
    if (m_Stretch.GetCount() < 2) return CTKSTool::PointAtPickLength(length, point);
    return PointAlongStretch(m_Stretch, m_ptRefEnd, std::abs(double(length)), point);
}

// The reference end, the pick's copy of it and the from-start flag must change together, as both
// the drawing and the measuring rely on them.
void CTInsertPointAtCurve::SwapReferenceEnd() {
    CPickInfo& pick = m_PickState.m_Pick;
    if (m_Stretch.GetCount() < 2) return;
    m_ptRefEnd = pick.m_ptRef == m_Stretch.GetHead() ? m_Stretch.GetTail() : m_Stretch.GetHead();
    pick.m_ptRef = m_ptRefEnd;
    pick.m_bFromStart = pick.m_bFromStart ? 0 : 1;
    RedrawToolGraphics();
}

int CTInsertPointAtCurve::AddFreePoint() {
    const CPickInfo& pick = m_PickState.m_Pick;
    AddPointMark(pick.m_pPiece, NewDesignPoint(pick.m_pPiece, pick.m_pt, 1), nullptr);
    return 1;
}

// With both set, a crossing gets a node on each of its lines. Existing nodes are reused, so if
// both lines already have a visible node there the result is 0 and the click leaves no undo entry.
int CTInsertPointAtCurve::AddOnLines(int both) {
    const CPickInfo& pick = m_PickState.m_Pick;
    int changed = 0;
    for (const CLineRef* ref : {&pick.m_Line1, &pick.m_Line2}) {
        if (ref == &pick.m_Line2 && !both) break;
        const CFoundNode node = FindNode(CPickLine(*ref), pick.m_nSize, pick.m_pt, true);
        changed |= node.m_bInserted;
        if (node && ref->m_pLine && !pick.m_pPiece) changed |= Show(node.Point(), nullptr);
    }
    return changed;
}

// Needs a view style, which OnLButtonDown has checked before calling. A typed length inserts
// straight away; otherwise a dialog settles the position first.
int CTInsertPointAtCurve::AddAtPosition() {
    CPickInfo& pick = m_PickState.m_Pick;
    // Taken before any dialog opens, so the line that receives the point is the clicked one, while
    // the position is read from the live pick afterwards.
    const CPickLine line(pick.m_Line1);
    CGStyle* style = GetStyle();
    const double tol = g_PickRadius * style->GetViewScale();
    // Next to a curve point the new point starts as a curve point.
    int curved = 0;
    CPoint hit;
    double d = 0.0;
    // The neighbours are looked up before inserting, because afterwards the new node itself would
    // be one of them. One curve point at either end of the segment is enough.
    if (line.m_pLine) {
        CGDCtrlPoint *start = nullptr, *on = nullptr, *end = nullptr;
        if (line.m_pLine->HitTestNodes(pick.m_nSize, tol, pick.m_pt.x, pick.m_pt.y, &hit, &d, &start, &on, &end))
            curved = (start && start->m_nType == NODE_CURVE) || (end && end->m_nType == NODE_CURVE);
    } else if (line.m_pCurve) {
        CGPCtrlPoint *start = nullptr, *at = nullptr, *end = nullptr;
        if (line.m_pCurve->PickSegmentEx(pick.m_nSize, tol, pick.m_pt.x, pick.m_pt.y, &hit, &d, &start, &at, &end))
            curved = (start && start->m_nType == CPT_CURVE) || (end && end->m_nType == CPT_CURVE);
    }
    // Inserts without looking for an existing node first, unlike FindNode. In the drafting area
    // the new point is also made visible.
    auto insertAt = [&](CPoint at) {
        CFoundNode node;
        if (line.m_pLine) node.m_bInserted = InsertPointOnLine(pick.m_nSize, line.m_pLine, at.x, at.y, &node.m_pNode);
        else if (line.m_pCurve)
            node.m_bInserted = InsertPointOnPieceLine(pick.m_nSize, line.m_pCurve, at.x, at.y, &node.m_pCtrlPoint);
        if (node.m_bInserted && line.m_pLine && !pick.m_pPiece) Show(node.Point(), nullptr);
        return node;
    };
    if (!m_strTyped.empty()) {
        // A typed length beyond the stretch makes nothing.
        CPoint at;
        const int typed = TextToLengthCurrent(m_strTyped);
        // INT_MIN from the conversion counts as length 0. The sign is dropped, so -50 and 50 give
        // the same point; the reference end alone sets the direction.
        const double length = typed == INT_MIN ? 0.0 : std::abs(double(typed));
        if (!PointAlongStretch(m_Stretch, m_ptRefEnd, length, &at)) return 0;
        return insertAt(at).m_bInserted;
    }
    // The dialogs get this tool as well as the values below, so the pick has to carry the narrowed
    // stretch and its reference end before they open.
    pick.m_ptRef = m_ptRefEnd;
    pick.m_Line1.m_Polyline = m_Stretch;
    m_bPosDlgOpen = 1;
    int result = 0;
    if (!pick.m_pPiece) {
        CPointPositionDlg dlg(this);
        dlg.m_Line = m_Stretch;
        dlg.m_ptPoint = pick.m_pt;
        dlg.m_ptRefEnd = m_ptRefEnd;
        // The position comes from the pick, not from the dialog's own field, so it is whatever the
        // pick holds when the dialog closes. Cancel inserts nothing and returns 0.
        if (dlg.DoModal() == IDOK) result = insertAt(pick.m_pt).m_bInserted;
    } else {
        CAddPointOnLineDlg dlg(this);
        dlg.m_Line = m_Stretch;
        dlg.m_ptPoint = pick.m_pt;
        dlg.m_ptRefEnd = m_ptRefEnd;
        dlg.m_bGrading = 0;
        // Only a preset: the kind and grading that the new node gets are applied from the dialog
        // after OK.
        dlg.m_nKind = curved ? 1 : 0;
        if (dlg.DoModal() == IDOK) {
            const CFoundNode node = insertAt(pick.m_pt);
            dlg.ApplyTo(node.m_pNode);
            dlg.ApplyTo(node.m_pCtrlPoint);
            result = node.m_bInserted;
        }
    }
    m_bPosDlgOpen = 0;
    return result;
}

// Handles a click on a point that stands on one of two crossing lines: the other line gets a node
// there too. It picks again for a crossing, and returns 0 if there is none.
int CTInsertPointAtCurve::AddAtExistingPoint(UINT flags, CPoint pt) {
    // A copy, because the second pick overwrites the tool's pick and the clicked point is still
    // needed for comparison.
    const CPickInfo clicked = m_PickState.m_Pick;
    CGPattern* piece = clicked.m_pPiece;
    m_PickState.m_nKindMask = PICK_AREA_DRAFTING | PICK_AREA_PIECES;
    m_PickState.m_nDetailMask = PD_FREE | PD_CROSSING;
    // The base class's version is called on purpose: this class's own mouse move would set the
    // masks back and the crossing would not be looked for.
    CTKSTool::OnMouseMove(flags, pt);
    const CPickInfo& crossing = m_PickState.m_Pick;
    if (crossing.m_nKind != PICK_CROSSING) return 0;
    // The other line is the one the clicked point does not stand on.
    auto standsOn = [&](const CLineRef& ref) {
        // Only searches, so that finding out which line owns the point does not alter either line.
        // The points are compared by identity, not by position.
        const CFoundNode node = FindNode(CPickLine(ref), crossing.m_nSize, crossing.m_pt, false);
        return node && node.Point() == clicked.m_pPoint;
    };
    const CPickLine other(standsOn(crossing.m_Line1) ? crossing.m_Line2 : crossing.m_Line1);
    int changed = 0;
    CFoundNode node = FindNode(other, crossing.m_nSize, crossing.m_pt, false);
    if (node) {
        if (other.m_pLine) changed |= Show(node.Point(), crossing.m_pPiece);
    } else {
        CPointKindDlg dlg;
        dlg.m_bGrading = 0;
        dlg.m_nKind = 1;
        // The dialog comes before the insertion, so Cancel leaves both lines untouched.
        if (dlg.DoModal() != IDOK) return 0;
        node = FindNode(other, crossing.m_nSize, crossing.m_pt, true);
        if (!node) return 0;
        if (other.m_pLine) Show(node.Point(), crossing.m_pPiece);
        dlg.ApplyTo(node.m_pNode);
        dlg.ApplyTo(node.m_pCtrlPoint);
        changed = 1;
    }
    changed |= Show(clicked.m_pPoint, piece);
    return changed;
}

int CTInsertPointAtCurve::OnLButtonDown(UINT flags, CPoint pt) {
    // Picks afresh at the click, so the switch below acts on what lies under the cursor now and
    // not on the last mouse move.
    OnMouseMove(flags, pt);
    if (!GetStyle()) return 1;
    // The entry goes first; a click that changes nothing takes it back.
    SaveUndo();
    int changed = 0;
    switch (m_PickState.m_Pick.m_nKind) {
    case PICK_FREE: changed = AddFreePoint(); break;
    case PICK_DIVISION: changed = AddOnLines(0); break;
    case PICK_CROSSING: changed = AddOnLines(1); break;
    case PICK_ON_LINE:
    case PICK_ON_LINE_RATIO: changed = AddAtPosition(); break;
    case PICK_POINT: changed = AddAtExistingPoint(flags, pt); break;
    default: break;
    }
    // Each case must return nonzero exactly when it changed the model: a wrong 0 would drop the
    // undo entry of a real change, a wrong 1 would leave an empty step.
    if (!changed) DropUndo();
    Reset();
    if (changed) Redraw();
    else RedrawToolGraphics();
    return 1;
}

int CTInsertPointAtCurve::OnEnterDown() {
    m_bEnterHeld = 1;
    // Read before the base call, so both tests use the kind that was picked when the key went
    // down. A free pick starts no offset point.
    const int kind = m_PickState.m_Pick.m_nKind;
    int result = 0;
    if (IsOnLinePick(kind)) result = CTKSTool::OnEnterDown();
    if (kind == PICK_POINT || kind == PICK_CROSSING || kind == PICK_DIVISION || kind == PICK_CTRL_POINT ||
        IsOnLinePick(kind)) {
        AddOffsetPoint();
        Reset();
    }
    RedrawToolGraphics();
    return result;
}

int CTInsertPointAtCurve::OnEnterUp() {
    m_bEnterHeld = 0;
    return CTKSTool::OnEnterUp();
}

// Makes a free-standing point mark at an offset from the picked reference. The dialog moves the
// tool's pick, and the difference from the origin becomes the offset: from (1000, 500) to (1300,
// 450) it is (300, -50).
int CTInsertPointAtCurve::AddOffsetPoint() {
    // Copied before the dialog opens, since the live pick will then hold the moved position and
    // the reference's kind, piece and point would be lost.
    const CPickInfo reference = m_PickState.m_Pick;
    m_bKeepPick = 1;
    m_pOffsetPiece = reference.m_pPiece;
    m_ptOffsetOrigin = m_ptMoveRef = reference.m_pt;
    // While this is set, mouse moves neither recompute the stretch nor clear the cursor texts. It
    // is cleared right after the dialog, on Cancel too.
    m_bMoveDlgOpen = 1;
    CMoveAmountDlg dlg(this, IDD_OFFSET);
    const int answer = dlg.DoModal();
    m_bMoveDlgOpen = 0;
    m_bKeepPick = 0;
    if (answer != IDOK) return 0;
    CGStyle* style = GetStyle();
    if (!style) return 0;
    SaveUndo();
    CPickInfo made = m_PickState.m_Pick;
    const CSize offset(made.m_pt.x - m_ptOffsetOrigin.x, made.m_pt.y - m_ptOffsetOrigin.y);
    CGPattern* piece = reference.m_pPiece;
    made.m_szOffset = offset;
    made.m_ptRef = m_ptOffsetOrigin;
    // The piece is that of the reference, wherever the pick ended up.
    made.m_pPiece = piece;
    // On a piece the point keeps its offset from its reference in every size.
    switch (piece ? reference.m_nKind : PICK_FREE) {
    case PICK_POINT:
    case PICK_CTRL_POINT:
        // A control point is followed through its design point. If there is none, the mark becomes
        // a free one, as it does for a reference on a line and for any reference in the drafting
        // area.
        made.m_pPoint = reference.m_nKind == PICK_POINT ? reference.m_pPoint : reference.m_Elem.GetDesignPoint();
        made.m_nKind = made.m_pPoint ? PICK_POINT_OFFSET : PICK_FREE;
        break;
    case PICK_CROSSING: made.m_nKind = PICK_CROSSING_OFFSET; break;
    case PICK_DIVISION: made.m_nKind = PICK_DIVISION_OFFSET; break;
    default: made.m_nKind = PICK_FREE; break;
    }
    CGDPPoint* point = made.MakePoint();
    if (!point) return 0;
    point->SetColor(g_LineColor);
    point->SetVisible(1);
    AddPointMark(piece, point, nullptr);
    Redraw();
    return 1;
}

void CTInsertPointAtCurve::Draw(CDC* dc) {
    const CPickInfo& pick = m_PickState.m_Pick;
    CGPattern* piece = pick.m_pPiece;
    auto combined = [&](CPoint p) {
        DrawPointMark(piece, dc, p.x, p.y, g_MarkColor1, g_PointDotSize, g_PointMarkSize2);
    };
    if (IsOnLinePick(pick.m_nKind)) {
        DrawXMark(piece, dc, pick.m_pt.x, pick.m_pt.y, g_MarkColor1, g_PointMarkSize2);
        combined(m_ptRefEnd);
        if (m_Stretch.GetCount() >= 2) {
            DrawPointList(piece, dc, m_Stretch, 0, ToolLineWidth(), g_MarkColor1);
            const double length = ExactPolylineLength(m_Stretch);
            // Marks only the inner division points. With 4 parts on a stretch of 800 these are
            // 200, 400 and 600 from the head; one part or an empty length draws none.
            for (int i = 1; g_EqualParts > 1 && length > 0.0 && i < g_EqualParts; ++i) {
                CPoint p;
                POSITION a = nullptr, v = nullptr, e = nullptr;
                if (PointAtDistanceFromEnds(m_Stretch, i * length / g_EqualParts, p, a, v, e))
                    DrawDotMark(piece, dc, p.x, p.y, g_MarkColor2, g_PointDotSize);
            }
        }
        DrawCursorTexts(dc);
    } else if (pick.m_nKind == PICK_CROSSING || pick.m_nKind == PICK_DIVISION ||
               ((pick.m_nKind == PICK_POINT || pick.m_nKind == PICK_CTRL_POINT) && m_bKeepPick)) {
        combined(pick.m_pt);
    } else {
        CTKSTool::Draw(dc);
    }
}
