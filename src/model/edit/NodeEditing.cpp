// Corner toggles, reversal and merging of design lines and piece curves, and
// deleting a design line with what rests on it.
#include "model/edit/NodeEditing.h"
#include "model/edit/PieceMirror.h"

#include "model/edit/ElementUpdate.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/elements/GDPPoint.h"
#include "model/kinds/GVDart.h"
#include "model/kinds/GDrillHole.h"
#include "model/elements/GLengthRecord.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPPrimitive.h"
#include "model/piece/GPattern.h"
#include "model/elements/GStyle.h"
#include "model/ModelDocument.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The undo step is pushed before the node changes, so that it holds the old state. Any type other
// than corner turns into a corner, and both tangents are cleared in either direction.
void Toggle(CGDCtrlPoint* node, int pushUndo) {
    if (CModelDocument* doc = GetModelDocument(); pushUndo && doc) doc->PushUndo();
    node->m_nType = node->m_nType == NODE_CORNER ? NODE_CURVE : NODE_CORNER;
    node->m_pStartTangent = nullptr;
    node->m_pEndTangent = nullptr;
}

// A line or curve made of one segment of these types has no arc node that a
// toggle could break.
bool IsToggleSegment(int type) {
    return type == SEG_SPLINE || type == SEG_SPLINE_NATURAL || type == SEG_CLOSED_SPLINE || type == SEG_STRAIGHT ||
           type == SEG_POLYGON;
}

// The primitives that go with a deleted line, each asked through its own kind:
// assistant curves wrapping it, holes and buttonholes anchored on it, knife and
// box pleats and V darts built on it, and tapered, diamond and inner tapered
// darts holding it as one of their two further elements.
bool RestsOnLine(const CGPPrimitive* p, const CGDPLine* line) {
    // The first cast that succeeds gives the final answer: a pleat of another sub-kind returns
    // false at once and is not tried as a dart.
    if (const auto* curve = dynamic_cast<const CGAssistantCurve*>(p)) return curve->GetLine() == line;
    if (const auto* row = dynamic_cast<const CGHoleRow*>(p)) return row->GetAnchor() == line;
    if (const auto* pleat = dynamic_cast<const CGPleat*>(p))
        return (pleat->GetSubKind() == 1 || pleat->GetSubKind() == 2) && pleat->GetPleatLine() == line;
    if (const auto* dart = dynamic_cast<const CGVDartBase*>(p))
        return dart->GetSubKind() == 1 && dart->GetDartLine() == line;
    if (const auto* dart = dynamic_cast<const CGDart*>(p)) {
        const int sub = dart->GetSubKind();
        if (sub != 4 && sub != 8 && sub != 16) return false;
        // Both references start as NULL, so one that is not set cannot match, provided the line
        // itself is not NULL; DeleteLineWithDependants ensures that.
        CGDPPrimitive *first = nullptr, *second = nullptr;
        dart->GetExtraRefs(&first, &second);
        return first == line || second == line;
    }
    return false;
}

// The piece is asked first, and the style only when no piece owns the line. A line with neither
// owner is left without an update.
void UpdateLine(CGDPLine* line) {
    if (CGPattern* piece = line->GetOwnerPattern()) piece->UpdateCtrlPoint(line);
    else if (CGStyle* style = line->GetOwnerStyle()) style->UpdateCtrlPoint(line);
}

}  // namespace

// The first and last node have one neighbour only, as the list is not wrapped around;
// HasArcNeighbourCtrlPoint does wrap. The node's own type plays no part, and a node not in the
// list gives 0.
int HasArcNeighbourNode(const CGDCtrlPoint* node, const CGDCtrlPointList& nodes) {
    POSITION pos = nodes.Find(const_cast<CGDCtrlPoint*>(node));
    if (!pos) return 0;
    POSITION prev = pos, next = pos;
    nodes.GetPrev(prev);
    nodes.GetNext(next);
    if (prev && nodes.GetAt(prev)->m_nType == NODE_ARC) return 1;
    if (next && nodes.GetAt(next)->m_nType == NODE_ARC) return 1;
    return 0;
}

// Returns 1 after a toggle and 0 when it is refused. Every refusal comes before Toggle, so a
// refused call leaves neither a changed node nor an undo step.
int ToggleNodeCorner(CGDCtrlPoint* node, CGDPLine* line, int pushUndo) {
    if (!node || !line || !line->FindNode(node)) return 0;
    CGDCtrlPointList list;
    line->GetNodes(&list);
    int single = 0;
    if (line->IsClosed() && line->GetSingleSegmentType(&single)) {
        if (!IsToggleSegment(single)) return 0;
        Toggle(node, pushUndo);
        // A closed line starts at a corner: move curve points off the ends.
        if (list.GetHead()->m_nType == NODE_CURVE) list.AddHead(list.RemoveTail());
        if (list.GetTail()->m_nType == NODE_CURVE) list.AddTail(list.RemoveHead());
        // The list is local, so a changed order reaches the line only through this call. The nodes
        // in it are the line's own objects.
        line->SetNodes(list);
    } else if (line->IsClosed()) {
        if (HasArcNeighbourNode(node, list)) return 0;
        Toggle(node, pushUndo);
    } else {
        // On an open line only inner nodes can be toggled: with three nodes just the middle one,
        // with two none.
        if (list.GetCount() < 2 || node == list.GetHead() || node == list.GetTail() || HasArcNeighbourNode(node, list))
            return 0;
        Toggle(node, pushUndo);
    }
    // The types have to be final before the line is marked and its owner updated, hence this
    // order.
    line->DemoteNodeType4();
    line->MarkChanged(-1);
    UpdateLine(line);
    return 1;
}

// Works on the existing node objects, so the points stay where they are and only the order turns.
// It pushes no undo step and does not call the owner's update; a caller that needs either must do
// it.
void ReverseDesignLine(CGDPLine* line) {
    if (!line) return;
    CGDCtrlPointList reversed;
    for (CGDCtrlPoint* n : NodesOf(line)) {
        // Seen from the other direction a node's start side is its end side. Without the swap each
        // tangent would act on the wrong neighbour segment.
        std::swap(n->m_pStartTangent, n->m_pEndTangent);
        reversed.AddHead(n);
    }
    line->SetNodes(reversed);
    int style = 1, variant = 0, height = 0, step = 0;
    line->GetDecoration(&style, &variant, &height, &step);
    // Variants 2 and 4 trade places with the direction and the others stay, so reversing a line
    // twice gives back its decoration.
    if (variant == 2) variant = 4;
    else if (variant == 4) variant = 2;
    line->SetDecoration(style, variant, height, step);
    line->MarkChanged(-1);
    line->Invalidate();
}

// Returns the node to give up, not the one to keep. An arc node wins over the rest, then a corner,
// then a graded node; a full tie drops a. The type comes before grading: a graded curve node a
// against an ungraded corner b drops a.
CGDCtrlPoint* NodeToDrop(CGDCtrlPoint* a, CGDCtrlPoint* b) {
    if (a->m_nType == NODE_ARC) return b;
    if (b->m_nType == NODE_ARC) return a;
    if (a->m_nType == NODE_CORNER && b->m_nType != NODE_CORNER) return b;
    if (b->m_nType == NODE_CORNER && a->m_nType != NODE_CORNER) return a;
    if (a->m_nGrading && !b->m_nGrading) return b;
    if (b->m_nGrading && !a->m_nGrading) return a;
    return a;
}

// Returns 1 only if the line lost nodes, which the pattern and style passes use to decide on
// another round. Lines with fewer than two nodes are left alone, so a line that has shrunk to one
// node cannot keep those rounds going.
int MergeCloseLineNodes(int size, CGDPLine* line, double tol) {
    if (!line || line->GetNodeCount() < 2) return 0;
    std::vector<CGDCtrlPoint*> nodes = NodesOf(line);
    // For a dropped node its point is also replaced by the kept one through the owner, as other
    // elements may stand on the same point.
    const bool merged = MergeCloseRun(nodes, size, tol, NodeToDrop, [line](CGDPPoint* dropped, CGDPPoint* kept) {
        if (CGPattern* piece = line->GetOwnerPattern()) piece->ReplaceCtrlPoint(dropped, kept);
        else if (CGStyle* style = line->GetOwnerStyle()) style->ReplaceCtrlPoint(dropped, kept);
    });
    if (!merged) return 0;
    CGDCtrlPointList list;
    for (CGDCtrlPoint* n : nodes) list.AddTail(n);
    line->SetNodes(list);
    line->MarkChanged(-1);
    return 1;
}

// The points are treated as a ring: with four points the neighbours of the first are the fourth
// and the second. A single point would be its own neighbour, so fewer than two give 0.
int HasArcNeighbourCtrlPoint(const CGPCtrlPoint* point, const CCtrlPointList& points) {
    POSITION pos = points.Find(const_cast<CGPCtrlPoint*>(point));
    if (!pos || points.GetCount() < 2) return 0;
    POSITION prev = pos, next = pos;
    points.GetPrev(prev);
    points.GetNext(next);
    if (!prev) prev = points.GetTailPosition();
    if (!next) next = points.GetHeadPosition();
    return points.GetAt(prev)->m_nType == CPT_ARC || points.GetAt(next)->m_nType == CPT_ARC;
}

// Opening points are refused because their type marks the opening and a toggle would overwrite it.
// As in ToggleNodeCorner, all refusals come before the undo step and the first change.
int ToggleCtrlPointCorner(CGPCtrlPoint* point, int pushUndo) {
    if (!point || !point->m_pCurve) return 0;
    if (point->m_nType == CPT_OPENING_FIRST || point->m_nType == CPT_OPENING_SECOND) return 0;
    CGPCurve* curve = point->m_pCurve;
    CCtrlPointList list;
    curve->CopyCtrlPoints(&list);
    if (!list.Find(point)) return 0;
    int single = 0;
    if (curve->GetSingleSegmentType(&single)) {
        if (!IsToggleSegment(single)) return 0;
    } else if (HasArcNeighbourCtrlPoint(point, list)) {
        return 0;
    }
    if (CModelDocument* doc = GetModelDocument(); pushUndo && doc) doc->PushUndo();
    // Only a curve point becomes straight; any other type becomes a curve point. A CPT_CORNER
    // point toggled twice therefore ends as CPT_STRAIGHT, not as a corner again.
    point->m_nType = point->m_nType == CPT_CURVE ? CPT_STRAIGHT : CPT_CURVE;
    point->m_pStartTangent = nullptr;
    point->m_pEndTangent = nullptr;
    curve->ClearType4Points();
    curve->SetModified(-1);
    if (CGPattern* piece = curve->GetPattern()) piece->UpdatePrimitive(curve, 1);
    return 1;
}

void ReverseCurve(CGPCurve* curve) {
    if (!curve) return;
    CCtrlPointList points, reversed;
    curve->CopyCtrlPoints(&points);
    std::vector<CGPCtrlPoint*> inOrder;
    for (CGPCtrlPoint* p : points) inOrder.push_back(p);
    // The stitch records are handled while the points are still in their old order with their old
    // tangents; the loop below then swaps the tangents and builds the reversed list.
    ReverseStitchRecords(inOrder);
    for (CGPCtrlPoint* p : points) {
        std::swap(p->m_pStartTangent, p->m_pEndTangent);
        reversed.AddHead(p);
    }
    curve->SetCtrlPoints(reversed, 0);
}

// Returns the point to give up, by the first test that tells the two apart. Unlike in NodeToDrop,
// grading is tested before the corner type: with equal flags and no records, a graded curve point
// a against an ungraded corner b drops b.
CGPCtrlPoint* CtrlPointToDrop(CGPCtrlPoint* a, CGPCtrlPoint* b) {
    const auto records = [](const CGPCtrlPoint* p) { return p->m_pSeam || p->m_pStitch; };
    const auto fixed = [](const CGPCtrlPoint* p) {
        return p->m_nType == CPT_OPENING_FIRST || p->m_nType == CPT_OPENING_SECOND || p->m_nType == CPT_ARC;
    };
    // If both points carry seam or stitch records, b is the one dropped; the same holds below when
    // both are fixed.
    if (records(a)) return b;
    if (records(b)) return a;
    if (fixed(a)) return b;
    if (fixed(b)) return a;
    // This test runs the other way from its neighbours: the point with the flag is the one given
    // up.
    if (a->m_nFlagA && !b->m_nFlagA) return a;
    if (b->m_nFlagA && !a->m_nFlagA) return b;
    if (a->m_bGrading && !b->m_bGrading) return b;
    if (b->m_bGrading && !a->m_bGrading) return a;
    if (a->m_nType == CPT_CORNER && b->m_nType != CPT_CORNER) return b;
    if (b->m_nType == CPT_CORNER && a->m_nType != CPT_CORNER) return a;
    // A straight point is kept over a curve point. Two curve points or two corners pass all tests
    // and drop a.
    if (a->m_nType == CPT_STRAIGHT) return b;
    if (b->m_nType == CPT_STRAIGHT) return a;
    return a;
}

int MergeCloseCurvePoints(int size, CGPCurve* curve, double tol) {
    if (!curve || curve->GetCtrlPointCount() < 2) return 0;
    CCtrlPointList list;
    curve->CopyCtrlPoints(&list);
    std::vector<CGPCtrlPoint*> points;
    for (CGPCtrlPoint* p : list) points.push_back(p);
    const bool merged = MergeCloseRun(points, size, tol, CtrlPointToDrop, [curve](CGDPPoint* dropped, CGDPPoint* kept) {
        if (CGPattern* piece = curve->GetPattern()) piece->ReplaceCtrlPoint(dropped, kept);
    });
    if (!merged) return 0;
    // MergeCloseRun has shortened the vector, while list still holds the points from before; the
    // difference between the two is the set of dropped points.
    CCtrlPointList shortened;
    for (CGPCtrlPoint* p : points) shortened.AddTail(p);
    // A dropped control point stands on the kept point by now; it leaves
    // standing on nothing, so that its removal does not take the notches and
    // assistant-curve end notches of the kept point with it.
    for (CGPCtrlPoint* p : list)
        if (!shortened.Find(p)) p->m_pPoint = nullptr;
    // The dropped points must have been detached before this call, since it is what takes them out
    // of the curve.
    curve->SetCtrlPoints(shortened, 0);
    return 1;
}

// Length records go first, then the primitives resting on the line, and the line last, so that
// nothing is asked about a line that is already gone.
void DeleteLineWithDependants(CGDPLine* line) {
    if (!line) return;
    if (CGStyle* style = line->GetStyle()) {
        // The records are collected first and deleted afterwards, because deleting during the walk
        // could invalidate the position. The primitives below are handled the same way.
        std::vector<CGLengthRecord*> records;
        for (POSITION pos = style->GetFirstLengthRecordPosition(); pos;) {
            CGLengthRecord* r = style->GetNextLengthRecord(pos);
            if (r->RefersToElement(line)) records.push_back(r);
        }
        for (CGLengthRecord* r : records) style->DeleteLengthRecord(r);
    }
    CGPattern* piece = line->GetOwnerPattern();
    if (piece) {
        std::vector<CGPPrimitive*> resting;
        for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;) {
            CGPPrimitive* p = piece->GetNextPrimitive(pos);
            if (RestsOnLine(p, line)) resting.push_back(p);
        }
        for (CGPPrimitive* p : resting) piece->DeletePrimitive(-1, p);
        piece->DeleteCtrlPoint(line);
    } else if (CGStyle* style = line->GetOwnerStyle()) {
        style->DeleteCtrlPoint(line);
    }
}

void MergeCloseNodesInPattern(CGPattern* pattern, double tol) {
    if (!pattern || !pattern->GetStyle()) return;
    // A negative tolerance stands for 0.1 mm: with 100 units per mm that is 10 units. Zero is kept
    // as given.
    if (tol < 0) tol = pattern->GetStyle()->GetUnitsPerMM() * 0.1;
    // Closeness is judged in the base size only, yet a merge shortens the line's one node list,
    // which serves all sizes.
    const int b = pattern->GetStyle()->GetBaseSizeIndex();
    auto lines = [pattern] {
        std::vector<CGDPLine*> v;
        for (POSITION pos = pattern->GetFirstCtrlPointPosition(); pos;)
            if (auto* l = dynamic_cast<CGDPLine*>(pattern->GetNextCtrlPoint(pos))) v.push_back(l);
        return v;
    };
    // Lines can share points, so a merge in one line may bring nodes of another together. The
    // passes repeat until one of them changes nothing.
    for (bool any = true; any;) {
        any = false;
        // The merge call stands before any in the condition. The other way round, the first
        // success would short-circuit the rest and skip the remaining lines of this pass.
        for (CGDPLine* l : lines()) any = MergeCloseLineNodes(b, l, tol) || any;
    }
    for (CGDPLine* l : lines())
        if (l->GetNodeCount() < 2) DeleteLineWithDependants(l);
    // The borders are gathered only now, because deleting a line above may also have deleted
    // primitives.
    std::vector<CGPCurve*> borders;
    for (POSITION pos = pattern->GetFirstPrimitivePosition(); pos;) {
        CGPPrimitive* p = pattern->GetNextPrimitive(pos);
        if (p->GetKind() & PK_MASK_BORDERS)
            if (auto* curve = dynamic_cast<CGPCurve*>(p)) borders.push_back(curve);
    }
    for (CGPCurve* curve : borders) MergeCloseCurvePoints(b, curve, tol);
}

void MergeCloseNodesInStyle(CGStyle* style, double tol) {
    if (!style) style = GetCurrentStyle();
    if (!style) return;
    // The resolved value t serves the style's own lines. The patterns below get the original tol
    // and resolve a negative one themselves.
    const double t = tol < 0 ? style->GetUnitsPerMM() * 0.1 : tol;
    const int b = style->GetBaseSizeIndex();
    auto lines = [style] {
        std::vector<CGDPLine*> v;
        for (POSITION pos = style->GetFirstCtrlPointPosition(); pos;)
            if (auto* l = dynamic_cast<CGDPLine*>(style->GetNextCtrlPoint(pos))) v.push_back(l);
        return v;
    };
    for (bool any = true; any;) {
        any = false;
        for (CGDPLine* l : lines()) any = MergeCloseLineNodes(b, l, t) || any;
    }
    // The helper returns a separate vector, so deleting from the style does not disturb this loop.
    for (CGDPLine* l : lines())
        if (l->GetNodeCount() < 2) style->DeleteCtrlPoint(l);
    for (POSITION pos = style->GetFirstPatternPosition(); pos;)
        MergeCloseNodesInPattern(style->GetNextPattern(pos), tol);
}
