// The point and line sub-tool's edits of a line's structure: node types,
// tangent handles, deleting and inserting nodes, deleting the element, and
// dividing a one-segment line into equal parts.
#include "tools/adjust/ModifyPointCurve.h"

#include "geometry/Distances.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/piece/GPattern.h"
#include "settings/ToolSettings.h"
#include "settings/ViewSettings.h"
#include "tools/LengthComparisonRefresh.h"
#include "tools/adjust/AdjustGuides.h"


namespace {

// A missing neighbour reads as type 0, so ToggleNodeType can compare both sides without testing
// for null first.
int TypeOf(const CGDCtrlPoint* node) { return node ? node->m_nType : 0; }

// Compares coordinates in the base size, not point identity: two different points lying on the
// same spot count as equal. The list must hold at least one node, since head and tail are read
// unchecked; a missing point at either end gives false, and without a style size 0 is compared.
bool SameBasePosition(const CGDCtrlPointList& nodes) {
    const CGDCtrlPoint* first = nodes.GetHead();
    const CGDCtrlPoint* last = nodes.GetTail();
    if (!first->m_pPoint || !last->m_pPoint) return false;
    const CGStyle* style = first->m_pPoint->GetStyle();
    const int base = style ? style->GetBaseSizeIndex() : 0;
    return first->m_pPoint->GetPos(base) == last->m_pPoint->GetPos(base);
}

// A line that is one segment of these types can be divided into equal parts.
bool IsDivisible(const CGDPLine* line) {
    int type = 0;
    return line && line->GetSingleSegmentType(&type) &&
           (type == SEG_SPLINE || type == SEG_SPLINE_NATURAL || type == SEG_CLOSED_SPLINE);
}

}  // namespace

// The piece is asked first and the style second; a point that belongs to neither is left alone.
// Callers clear their own reference before the call, so that the node they edited no longer counts
// as a user of the point.
void CTModifyPointCurve::DeletePointIfUnused(CGDPPoint* point) {
    if (!point) return;
    if (CGPattern* piece = point->GetOwnerPattern()) piece->DeleteCtrlPointIfUnused(nullptr, point);
    else if (CGStyle* style = point->GetOwnerStyle()) style->DeleteCtrlPointIfUnused(nullptr, point);
}

// ---- Shift: corner <-> curve node.

int CTModifyPointCurve::OnShiftDown() {
    // A press on a node is consumed with 1 even when ToggleNodeType refuses the change.
    if (m_nState != kOnNode) return 0;
    if (ToggleNodeType()) Redraw();
    return 1;
}

// Works out first whether the node may change and saves undo after that, so a refused press leaves
// no entry. A circle is refused outright, and so is a node beside an arc, except in a closed line
// of one segment, where the segment type alone decides.
bool CTModifyPointCurve::ToggleNodeType() {
    CGDPLine* line = Line();
    if (!line || !m_pHeld || !m_pNode) return false;
    int segment = 0;
    const bool single = line->GetSingleSegmentType(&segment);
    if (single && segment == SEG_CIRCLE) return false;
    // Both neighbours start as null and stay so when the line has none on that side; the open-line
    // test below relies on this to recognise the ends.
    CGDCtrlPoint *prev = nullptr, *next = nullptr;
    line->GetNodeBefore(m_pNode, &prev);
    line->GetNodeAfter(m_pNode, &next);
    const bool arcBeside = TypeOf(prev) == NODE_ARC || TypeOf(next) == NODE_ARC;
    bool allowed = false;
    if (!line->IsClosed()) {
        // The ends of an open line stay corners.
        allowed = line->GetNodeCount() > 2 && m_pHeld == m_pNode->m_pPoint && prev && next && !arcBeside;
    } else if (single) {
        allowed = segment == SEG_SPLINE || segment == SEG_SPLINE_NATURAL || segment == SEG_CLOSED_SPLINE ||
                  segment == SEG_STRAIGHT || segment == SEG_POLYGON;
    } else {
        allowed = !arcBeside;
    }
    if (!allowed) return false;
    SaveUndoOnce();
    // Anything that is not a corner becomes one, so a natural curve node turns into a corner and,
    // on the next press, into a plain curve node. The tangents belong to the old shape and are
    // dropped in both directions.
    m_pNode->m_nType = m_pNode->m_nType == NODE_CORNER ? NODE_CURVE : NODE_CORNER;
    m_pNode->m_pStartTangent = nullptr;
    m_pNode->m_pEndTangent = nullptr;
    CGDCtrlPointList nodes;
    // The node was changed in place; handing the line its own unchanged list makes it take in the
    // new type.
    line->GetNodes(&nodes);
    line->SetNodes(nodes);
    line->DemoteNodeType4();
    UpdateOwner();
    return true;
}

// ---- Ctrl: a tangent handle at a corner beside a curve.

int CTModifyPointCurve::OnCtrlDown() {
    if (m_nState != kOnNode || !Line()) return 0;
    const CPoint cursor = g_ToolHost ? g_ToolHost->GetCursorPos() : CPoint(0, 0);
    ToggleHandle(cursor);
    Redraw();
    return 1;
}

// Works as a switch on one side of a corner: an existing handle is removed, a missing one is
// created under the cursor and becomes the held point, ready to be dragged. Nodes of other types
// are ignored.
void CTModifyPointCurve::ToggleHandle(CPoint cursor) {
    CGDPLine* line = Line();
    if (!line || !m_pNode || m_pNode->m_nType != NODE_CORNER) return;
    CGDCtrlPoint *prev = nullptr, *next = nullptr;
    const bool prevCurve = line->GetNodeBefore(m_pNode, &prev);
    const bool nextCurve = line->GetNodeAfter(m_pNode, &next);
    // True picks the start tangent, which serves the segment leaving the node; false picks the end
    // tangent, for the segment arriving at it.
    bool first = false;
    if (prevCurve && nextCurve) {
        // Between two curves the segment under the cursor says which side.
        const CPoint at = ToFrame(cursor);
        CGDCtrlPoint *start = nullptr, *end = nullptr;
        CPoint hit;
        double distance = 0.0;
        int type = 0;
        CGDCtrlPointList segment;
        const CGStyle* style = GetStyle();
        const double tolerance = style ? g_PickRadius * style->GetViewScale() : 0.0;
        if (!line->HitTestSegment(m_nSize, at.x, at.y, tolerance, &start, &end, &hit, &distance, &type, &segment))
            return;
        // The segment that was hit leaves this node when it starts here; otherwise it is the one
        // arriving.
        first = start == m_pNode;
    } else if (prevCurve || nextCurve) {
        // With a curve on one side the cursor does not matter: a curve after the node takes the
        // start tangent, a curve before it the end tangent.
        first = nextCurve;
    } else {
        return;
    }
    // A reference to the node's own field, so the assignments below change the node itself.
    CGDPPoint*& handle = first ? m_pNode->m_pStartTangent : m_pNode->m_pEndTangent;
    SaveUndoOnce();
    if (handle) {
        CGDPPoint* old = handle;
        // The field is cleared before the point is offered for deletion; in the other order the
        // node would still be using it.
        handle = nullptr;
        UpdateOwner();
        DeletePointIfUnused(old);
        return;
    }
    CPickInfo pick;
    pick.m_nKind = PICK_FREE;
    pick.m_pPiece = Piece();
    pick.m_pt = ToFrame(cursor);
    CGDPPoint* point = pick.MakePoint();
    if (!point) return;
    handle = point;
    // Holding the new point, with its position as the grab origin, puts the tool in the same state
    // as if the user had picked up an existing handle.
    m_pHeld = point;
    m_ptGrab = point->GetPos(m_nSize);
    m_nState = kHandle;
    UpdateOwner();
}

// ---- the right button.

int CTModifyPointCurve::OnRButtonDown(UINT flags, CPoint pt) {
    // The move runs first so that held point, node and state describe the place of this press and
    // not the last mouse position.
    if (!OnMouseMove(flags, pt) || m_nState != kOnNode) return 0;
    CGDPLine* line = Line();
    if (!line || !m_pNode) return 0;
    if (m_pNode->m_nType == NODE_CURVE || m_pNode->m_nType == NODE_CURVE_NATURAL) {
        DeleteNode();
    } else if (m_pNode->m_nType == NODE_CORNER) {
        // A corner reacts when exactly one side is a curve and the other side has a neighbour;
        // between two curves or two straight sides nothing changes.
        CGDCtrlPoint *prev = nullptr, *next = nullptr;
        const bool prevCurve = line->GetNodeBefore(m_pNode, &prev);
        const bool nextCurve = line->GetNodeAfter(m_pNode, &next);
        // On the straight side the handle points along it, so the curve meets it smoothly.
        if (prevCurve != nextCurve && (prevCurve ? next : prev)) {
            SaveUndoOnce();
            if (prevCurve) {
                // The handle here is the neighbour's own point, not a new one, so it follows when
                // that neighbour moves. A second press sets it back to null.
                m_pNode->m_pEndTangent = m_pNode->m_pEndTangent ? nullptr : next->m_pPoint;
                m_pNode->m_pStartTangent = nullptr;
            } else {
                m_pNode->m_pStartTangent = m_pNode->m_pStartTangent ? nullptr : prev->m_pPoint;
                m_pNode->m_pEndTangent = nullptr;
            }
            UpdateOwner();
            line->DemoteNodeType4();
            m_bUndoSaved = 0;
            m_nState = kHeld;
        }
    }
    Redraw();
    return 1;
}

// ---- Delete: a node, or the whole element.

int CTModifyPointCurve::OnDeleteDown() {
    // With no node under the cursor the press means the whole element; the second test, on a node,
    // removes just that node. In any other state 0 is returned and the key is left unhandled.
    if ((m_nState == kHeld || m_nState == kOnLine) && !m_pNode && m_pElement) {
        DeleteElement();
        return 1;
    }
    if (m_nState == kOnNode && m_pNode) {
        DeleteNode();
        return 1;
    }
    return 0;
}

void CTModifyPointCurve::DeleteElement() {
    CGPattern* piece = Piece();
    // A piece deletes by primitive, so without one there is nothing to hand over; leaving here
    // also avoids an undo entry for no change.
    if (piece && !m_pPrimitive) return;
    SaveUndoOnce();
    if (piece) piece->DeletePrimitive(-1, m_pPrimitive);
    else if (CGStyle* style = m_pElement->GetOwnerStyle()) style->DeleteCtrlPoint(m_pElement);
    // An open length comparison lets go of the deleted line at once.
    RefreshLengthComparison(GetStyle());
    // The held pointers refer to the element just deleted and must be dropped before the redraw.
    Reset();
    Redraw();
}

// Runs in three stages: choose an action from the line's kind and node count, edit a copy of the
// node list, then give the list back and release points that nothing uses. Returns false, with the
// line and undo untouched, when the deletion would leave too little of a line.
bool CTModifyPointCurve::DeleteNode() {
    CGDPLine* line = Line();
    if (!line || !m_pNode) return false;
    CGDCtrlPoint* node = m_pNode;
    // Node, point and handles are noted now because SetNodes deletes the node and its fields can't
    // be read afterwards.
    CGDPPoint* point = node->m_pPoint;
    CGDPPoint* h1 = node->m_pStartTangent;
    CGDPPoint* h2 = node->m_pEndTangent;
    CGDCtrlPointList nodes;
    line->GetNodes(&nodes);
    const int count = nodes.GetCount();
    const bool isFirst = nodes.GetHead() == node, isLast = nodes.GetTail() == node;
    // Decides first; only a change pushes an entry.
    enum { kNothing, kHandle, kRemove, kRemoveFirstKeepClosed, kRemoveShared } action = kNothing;
    bool handleFirst = false;
    if (!line->IsClosed()) {
        // An open line keeps at least two nodes. With three nodes whose ends coincide, removing
        // one is refused too: A, B, A without B would be a line of no length.
        if (count > 2) {
            // When the held point is a handle and not the node's point, the handle alone goes and
            // the node stays.
            if (m_pHeld != point && (m_pHeld == h1 || m_pHeld == h2)) {
                action = kHandle;
                handleFirst = m_pHeld == h1;
            } else if (!(count == 3 && SameBasePosition(nodes))) {
                action = kRemove;
            }
        }
    } else if (int segment = 0; line->GetSingleSegmentType(&segment)) {
        // A closed spline needs more than three nodes to lose one. Kinds without a branch here,
        // such as the circle, stay at kNothing.
        if ((segment == SEG_SPLINE || segment == SEG_CLOSED_SPLINE) && count > 3) action = kRemove;
        else if (segment == SEG_POLYGON && count > 3 && (!SameBasePosition(nodes) || count <= 4))
            action = isFirst || isLast ? kRemoveFirstKeepClosed : kRemove;
    } else if (!isFirst && !isLast) {
        // An inner node of a closed line made of several segments; the three-node case is refused
        // for the same reason as in an open line.
        if (!(count == 3 && SameBasePosition(nodes))) action = kRemove;
    } else if (nodes.GetHead()->m_pPoint == nodes.GetTail()->m_pPoint) {
        action = kRemoveShared;
    } else {
        action = kRemove;
    }
    if (action == kNothing) return false;
    SaveUndoOnce();
    CGDCtrlPoint* removedFirst = nullptr;
    if (action == kHandle) {
        (handleFirst ? node->m_pStartTangent : node->m_pEndTangent) = nullptr;
        // Clearing the node's point and the other handle takes them off the release list below,
        // leaving just the removed handle on it.
        point = nullptr;
        (handleFirst ? h2 : h1) = nullptr;
    } else if (action == kRemove) {
        nodes.RemoveAt(nodes.Find(node));
        if (!line->IsClosed()) {
            // The removed node may have been an end, so whatever is now first and last is made a
            // corner, which open ends have to be.
            nodes.GetHead()->m_nType = nodes.GetTail()->m_nType = NODE_CORNER;
            nodes.GetHead()->m_nGrading = nodes.GetTail()->m_nGrading = 1;
        } else if (isFirst) {
            nodes.GetHead()->m_pStartTangent = nodes.GetHead()->m_pEndTangent = nullptr;
        }
    } else {
        // The line closes on a node that repeats the first: the first goes and
        // the last takes over the new first node's point.
        removedFirst = nodes.RemoveHead();
        // Example: A, B, C, A loses its head and becomes B, C, A; the tail then takes B's point,
        // giving B, C, B, which is closed again.
        CGDCtrlPoint* head = nodes.GetHead();
        CGDCtrlPoint* tail = nodes.GetTail();
        if (tail != head) {
            tail->m_pPoint = head->m_pPoint;
            if (action == kRemoveShared) {
                tail->m_nGrading = head->m_nGrading;
                tail->m_nType = head->m_nType;
                head->m_pStartTangent = head->m_pEndTangent = nullptr;
                tail->m_pStartTangent = tail->m_pEndTangent = nullptr;
            }
        }
    }
    // Read before SetNodes, which deletes the removed node.
    CGDPPoint* firstPointKept = removedFirst ? removedFirst->m_pPoint : nullptr;
    line->SetNodes(nodes);
    m_nState = kHeld;
    // The held pointers may refer to the node just deleted, so they are cleared before anything
    // else runs.
    m_pHeld = nullptr;
    m_pNode = nullptr;
    UpdateOwner();
    CGDPPoint* firstPoint = firstPointKept;
    // SetNodes has deleted the nodes left out; their points go when nothing uses them.
    for (CGDPPoint* gone : {point, h2, h1, firstPoint})
        if (gone) DeletePointIfUnused(gone);
    KeepPolylines();
    Redraw();
    return true;
}

// ---- Insert: a node where the cursor is on the line.

int CTModifyPointCurve::OnInsertDown() {
    if (m_nState == kOnNode) {
        // A drafting node's hidden point shows as a design point.
        if (m_pHeld && !m_pHeld->GetOwnerPattern()) {
            m_pHeld->SetVisible(1);
            Redraw();
        }
        return 0;
    }
    CGDPLine* line = Line();
    // Insertion needs the cursor on the line itself, because m_ptInsert is the place used for the
    // new node.
    if (m_nState != kOnLine || !line) return 0;
    SaveUndoOnce();
    CGDCtrlPoint* node = nullptr;
    InsertPointOnLine(m_nSize, line, m_ptInsert.x, m_ptInsert.y, &node);
    // The new node is not picked up: the line stays held with no node chosen, so a following
    // Delete would take the whole element.
    m_pHeld = nullptr;
    m_pNode = nullptr;
    m_nState = kHeld;
    m_bUndoSaved = 0;
    KeepPolylines();
    Redraw();
    return 1;
}

// ---- digits: the chord divisions while dragging, else equal parts.

int CTModifyPointCurve::OnDigitDown(char digit) {
    CGDPLine* line = Line();
    // Digits divide when a line of a suitable type is held and no drag is running; during a drag
    // they set g_EqualParts instead, and otherwise the base class gets them.
    const bool dividing = m_nState != kIdle && m_nState != kDragging && IsDivisible(line);
    if (m_nState != kDragging && !dividing) return CTKSTool::OnDigitDown(digit);
    int number = 0;
    // The key is consumed even when it does not yet yield a number.
    if (!ReadDigit(digit, &number)) return 1;
    if (m_nState == kDragging) {
        g_EqualParts = number;
        RedrawToolGraphics();
        return 1;
    }
    DivideLine(number);
    return 1;
}

// Replaces the inner nodes by curve nodes at equal distances along the present shape and reuses
// the two end nodes. With 4 parts and a length of 1000 the loop places nodes at 250, 500 and 750;
// with 1 part it does not run and just the ends remain.
void CTModifyPointCurve::DivideLine(int parts) {
    CGDPLine* line = Line();
    CGStyle* style = GetStyle();
    if (!line || !style) return;
    // Every division is a step of its own, which Esc takes back.
    SaveUndoStep();
    // The lengths below are measured on these polylines, so they are refreshed before the line
    // changes.
    KeepPolylines();
    CGDCtrlPointList nodes;
    line->GetNodes(&nodes);
    CGDCtrlPointList divided;
    divided.AddTail(nodes.GetHead());
    const double length = PolylineLength(m_Polyline);
    for (int i = 1; i < parts; ++i) {
        // The same fraction of the line's length in every size.
        CPickInfo pick;
        pick.m_nKind = PICK_FREE;
        pick.m_pPiece = Piece();
        CPoint at;
        PointAlongPolyline(m_Polyline, length * i / parts, &at);
        pick.m_pt = at;
        CGDPPoint* point = pick.MakePoint();
        if (!point) continue;
        // The point was made at the position for m_nSize; the other sizes are measured on their
        // own polylines. The double bound covers a point with fewer positions than there are
        // polylines.
        for (int s = 0; s < static_cast<int>(m_SizePolylines.size()) && s < point->GetPosCount(); ++s) {
            if (s == m_nSize) continue;
            const CPointList& polyline = m_SizePolylines[s];
            CPoint p;
            if (PointAlongPolyline(polyline, PolylineLength(polyline) * i / parts, &p))
                point->SetPos(s, p.x, p.y);
        }
        auto* node = new CGDCtrlPoint();
        node->m_pPoint = point;
        node->m_nType = NODE_CURVE;
        divided.AddTail(node);
    }
    // A list of one node has the same head and tail, which must not be added twice.
    if (nodes.GetCount() > 1) divided.AddTail(nodes.GetTail());
    line->SetNodes(divided);
    UpdateOwner();
    m_pHeld = nullptr;
    m_pNode = nullptr;
    // An idle tool stays idle; any other state ends with the line held and no node chosen.
    if (m_nState != kIdle) m_nState = kHeld;
    KeepPolylines();
    Redraw();
}
