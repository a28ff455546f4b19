// The symmetric adjustment tool: the choice of the axis, the hand-over to the
// variant of the axis's area, and the members both variants share.
#include "tools/SymmetryAdjust.h"

#include "geometry/Distances.h"
#include "geometry/PointListOps.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "geometry/PolylineParts.h"
#include "model/edit/NodeEditing.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPPrimitive.h"
#include "model/piece/GPattern.h"
#include "settings/ViewSettings.h"

#include <algorithm>

namespace {

// The pick passes of the axis choice (the pick engine's detail words).
constexpr int kPassPoints = PD_POINT | PD_ON_LINE | PD_CROSSING;
// These masks limit the piece pass to borders and assistant curves, picked whole or by segment;
// OnMouseMove uses the pair both for a single click and while a box is dragged.
constexpr int kPassPieceLines = PD_PIECE_ELEMENT | PD_SEGMENTS;
constexpr int kPieceLineKinds = int(PK_MASK_BORDERS) | int(PK_ASSISTANT_CURVE);

// Must pass before a GetPos call: it refuses a null point and an index outside the point's sizes,
// including the -1 that m_nSize holds after Reset.
bool ValidSize(const CGDPPoint* p, int size) { return p && size >= 0 && size < p->GetPosCount(); }

// An element on a piece is updated by the piece; only one without a piece goes to its style. With
// neither owner nothing happens.
void UpdateThroughOwner(CGDPPrimitive* element) {
    if (CGPattern* piece = element->GetOwnerPattern()) piece->UpdateCtrlPoint(element);
    else if (CGStyle* style = element->GetOwnerStyle()) style->UpdateCtrlPoint(element);
}

// The chord of a polyline: its first and last points when they differ.
bool Chord(const CPointList& polyline, CPoint* start, CPoint* end) {
    // A closed polyline starts and ends at one point and so has no direction to offer as an axis.
    // On false neither output has been written.
    if (polyline.GetCount() < 2 || polyline.GetHead() == polyline.GetTail()) return false;
    *start = polyline.GetHead();
    *end = polyline.GetTail();
    return true;
}

// A null line or a negative size gives an empty list, which Chord and the point counts of the
// callers then refuse.
CPointList SizePolyline(CGDPLine* line, int size) {
    CPointList out;
    if (line && size >= 0) line->BuildSizePolyline(size, &out);
    return out;
}

}  // namespace

// The call names this class's own Reset, since an override in a derived tool cannot run while its
// base is still being constructed.
CTSymmetryAdjust::CTSymmetryAdjust() { CTSymmetryAdjust::Reset(); }

void CTSymmetryAdjust::Reset() {
    // While this flag is set the whole reset is skipped, the release of the helper included.
    if (m_bResetting) return;
    ReleaseHelper();
    CTKSTool::Reset();
    m_nUndoCount = 0;
    // No size is chosen yet. OnMouseMove hands this -1 on as the size filter of the pick until an
    // axis click stores the size it was made in.
    m_nSize = -1;
    m_pPattern = nullptr;
    m_bMirrorCopy = 0;
    m_bFreeEnd = 0;
    m_ptAxisStart = m_ptAxisEnd = CPoint(0, 0);
    m_BoxStartPick.Clear();
    m_AxisPick.Clear();
    m_FootLine.RemoveAll();
    m_PartBefore.RemoveAll();
    m_PartAfter.RemoveAll();
    m_NormalLine.RemoveAll();
}

void CTSymmetryAdjust::Deactivate() {
    // Unfinished edits belong to the variant once the axis is handed over, otherwise to this tool.
    // They are taken back before the base class deactivates.
    if (CTSymmetryAdjust* sub = SubTool()) sub->TakeBackUnfinished();
    else TakeBackUnfinished();
    CTKSTool::Deactivate();
}

// Copies the axis choice into a variant in one call. HandOver passes a null helper, so the variant
// does not forward its events any further, and a step of 1 (only the start is known) or 2 (both
// ends are known).
void CTSymmetryAdjust::SetSharedState(CTKSTool* subTool, int undoCount, int size, CGPattern* piece, int mirrorCopy,
                                      int freeEnd, CPoint axisStart, CPoint axisEnd, int step) {
    SetHelper(subTool);
    m_nUndoCount = undoCount;
    m_nSize = size;
    m_pPattern = piece;
    m_bMirrorCopy = mirrorCopy;
    m_bFreeEnd = freeEnd;
    m_ptAxisStart = axisStart;
    m_ptAxisEnd = axisEnd;
    m_nStep = step;
}

// Gives five points, the first repeated to close the outline: (0,0) and (4,3) become (0,0), (0,3),
// (4,3), (4,0), (0,0).
void CTSymmetryAdjust::MakeBoxOutline(CPoint a, CPoint b, CPointList* out) {
    out->RemoveAll();
    for (CPoint p : {CPoint(a.x, a.y), CPoint(a.x, b.y), CPoint(b.x, b.y), CPoint(b.x, a.y), CPoint(a.x, a.y)})
        out->AddTail(p);
}

// Drops p2 onto four lines through p1, the horizontal, the vertical and both diagonals, and keeps
// the nearest foot. With p1 (0,0) and p2 (100,10) the feet lie 10, 100, about 64 and about 78
// away, so (100,0) is returned.
CPoint CTSymmetryAdjust::SnapToAxisDirections(CPoint p1, CPoint p2) {
    if (p1 == p2) return p2;
    const int d = 10 * CTKSTool::StyleUnitsPerMM();
    const CPoint directions[4] = {CPoint(p1.x + d, p1.y), CPoint(p1.x, p1.y + d), CPoint(p1.x + d, p1.y + d),
                                  CPoint(p1.x + d, p1.y - d)};
    CPoint best = p2;
    double bestDistance = -1.0;
    for (CPoint q : directions) {
        CPoint foot;
        FootOnLinePts(p1, q, p2, foot);
        double exact = 0.0;
        PointDistanceEx(foot, p2, exact);
        // The negative start value lets the first direction in. The strict comparison then keeps
        // the earlier direction on a tie, so horizontal wins over vertical and both win over the
        // diagonals.
        if (bestDistance < 0.0 || exact < bestDistance) {
            bestDistance = exact;
            best = foot;
        }
    }
    return best;
}

// An axis without length leaves the point where it is, as it has no direction to mirror across.
// Across the axis (0,0) to (0,10) the point (3,4) goes to (-3,4).
CPoint CTSymmetryAdjust::Reflect(CPoint p, CPoint axisStart, CPoint axisEnd) {
    if (axisStart == axisEnd) return p;
    CPoint out;
    MirrorPoint2P(p, axisStart, axisEnd, out);
    return out;
}

namespace {

// The list positions of the nodes around the segment under (x, y) in the size.
bool SegmentNodesAt(int size, CGDPLine* line, int x, int y, POSITION* before, POSITION* after) {
    CGStyle* style = line ? line->GetStyle() : nullptr;
    if (!style) return false;
    // The pick radius is multiplied by the view scale, so the tolerance in model units follows the
    // zoom.
    const double tol = g_PickRadius * style->GetViewScale();
    CPoint hit;
    double d = 0.0;
    POSITION on = nullptr;
    *before = *after = nullptr;
    // Both neighbours have to exist, because InsertNodeAt reads the node at each position without
    // a further check.
    return line->HitSegmentNodes(size, tol, x, y, &hit, &d, before, &on, after) && *before && *after;
}

bool CurvedType(int type) { return (type & (NODE_CURVE | NODE_CURVE_NATURAL)) != 0; }

}  // namespace

// Makes the same hit test as InsertNodeAt but changes nothing, so it can be asked while the cursor
// only hovers.
bool CTSymmetryAdjust::CanInsertNodeAt(int size, CGDPLine* line, int x, int y) {
    POSITION before = nullptr, after = nullptr;
    return SegmentNodesAt(size, line, x, y, &before, &after);
}

// Finds the two nodes around the hit, makes a point there, derives the node type from the
// neighbours and puts the node into the line. It returns null, with the line unchanged, when no
// segment is hit or no point can be made.
CGDCtrlPoint* CTSymmetryAdjust::InsertNodeAt(int size, CGPattern* piece, CGDPLine* line, int x, int y) {
    POSITION before = nullptr, after = nullptr;
    if (!SegmentNodesAt(size, line, x, y, &before, &after)) return nullptr;
    CPickInfo pick;
    pick.m_nKind = PICK_FREE;
    pick.m_pPiece = piece;
    pick.m_pt = CPoint(x, y);
    CGDPPoint* point = pick.MakePoint();
    if (!point) return nullptr;
    // The grading runs before the node is inserted, while the line's course does not yet depend on
    // the new point.
    line->GradePointAlong(size, point);
    CGDCtrlPoint* a = line->GetNodeAt(before);
    CGDCtrlPoint* b = line->GetNodeAt(after);
    int type = NODE_CORNER;
    // One curved neighbour is enough to make the new node a curve node, so a node set between a
    // corner and a curve node continues the curve.
    if (CurvedType(a->m_nType) || CurvedType(b->m_nType)) {
        type = NODE_CURVE;
    } else if (a->m_nType == NODE_CORNER && b->m_nType == NODE_CORNER) {
        // Two corners between curved neighbours keep the run curved; a missing
        // neighbour counts as curved.
        POSITION outerBefore = before, outerAfter = after;
        // Copies of the positions are stepped outwards, because before is still needed as the
        // place of insertion.
        line->GetPrevNode(outerBefore);
        line->GetNextNode(outerAfter);
        const CGDCtrlPoint* ob = outerBefore ? line->GetNodeAt(outerBefore) : nullptr;
        const CGDCtrlPoint* oa = outerAfter ? line->GetNodeAt(outerAfter) : nullptr;
        // If both outer nodes are missing, as around a line of just two corners, the new node
        // becomes a curve node. A single outer corner on either side is enough to keep it a
        // corner.
        if ((!ob || CurvedType(ob->m_nType)) && (!oa || CurvedType(oa->m_nType))) type = NODE_CURVE;
    }
    auto* node = new CGDCtrlPoint();
    node->m_pPoint = point;
    node->m_nType = type;
    line->InsertNode(before, node);
    line->DemoteNodeType4();
    // The owner is told only after the node is in the line, so the update meets the line in its
    // new form.
    if (piece) piece->UpdateCtrlPoint(point);
    else if (CGStyle* style = line->GetStyle()) style->UpdateCtrlPoint(point);
    return node;
}

// Leaves either nothing or exactly two points in out: the picked place and its foot on the axis. A
// picked point counts with its own place in the size, not with the cursor's.
void CTSymmetryAdjust::BuildAxisFootLine(int size, const CPickInfo* pick, CPoint axisStart, CPoint axisEnd,
                                         CPointList* out) {
    out->RemoveAll();
    if (!pick || axisStart == axisEnd) return;
    CPoint q = pick->m_pt;
    if (pick->m_nKind == PICK_POINT && ValidSize(pick->m_pPoint, size)) q = pick->m_pPoint->GetPos(size);
    CPoint foot;
    FootOnLinePts(axisStart, axisEnd, q, foot);
    out->AddTail(q);
    out->AddTail(foot);
}

void CTSymmetryAdjust::ShowChordHeight(const CPickInfo& pick, CGPattern* piece) {
    m_FootLine.RemoveAll();
    if (!g_ShowChordHeight) return;
    BuildAxisFootLine(m_nSize, &pick, m_ptAxisStart, m_ptAxisEnd, &m_FootLine);
    // The old text goes before the count is tested, so a pick without a foot line does not keep
    // showing the last length.
    ClearCursorTexts();
    if (m_FootLine.GetCount() != 2) return;
    CCursorText text;
    text.SetLengthText("L = ", PolylineLength(m_FootLine), CTKSTool::StyleUnitsPerMM());
    CPoint at = m_FootLine.GetTail();
    // The foot is in the piece's coordinates while cursor texts are placed in the style's, so it
    // is converted by way of the screen. Without a piece it is used as it is.
    if (CGStyle* style = GetStyle(); piece && style) at = style->ScreenToModel(piece->PatternToScreen(at.x, at.y));
    AddCursorText(at.x, at.y, text);
}

// Holds a dragged point to the nearest of up to three guides through its starting place r: the
// line before r prolonged past it, the line after r prolonged backwards past it, and the normal
// from r to the axis. With mirror set the cursor is first reflected, so the result always belongs
// to the side of r.
CPoint CTSymmetryAdjust::SlideOnGuides(CPoint cursor, int mirror, const CPointList& polyline, CPoint r,
                                       CPoint axisStart, CPoint axisEnd) {
    const CPoint c = mirror ? Reflect(cursor, axisStart, axisEnd) : cursor;
    const int u = CTKSTool::StyleUnitsPerMM();
    // The guides are built on the first call and kept, so later moves slide along the shape the
    // line had when the drag began. Passing another r has no effect on them until ClearGuides or
    // Reset has emptied them.
    if (m_PartBefore.GetCount() < 2 && m_PartAfter.GetCount() < 2) {
        PolylineStartToPoint(u, polyline, r.x, r.y, m_PartBefore);
        PolylinePointToEnd(u, polyline, r.x, r.y, m_PartAfter);
        // Repeated points would leave a guide without a direction.
        RemoveDuplicatePointsOpen(m_PartBefore);
        RemoveDuplicatePointsOpen(m_PartAfter);
        CPoint foot;
        FootOnLinePts(axisStart, axisEnd, r, foot);
        m_NormalLine.RemoveAll();
        m_NormalLine.AddTail(r);
        m_NormalLine.AddTail(foot);
    }
    // If r splits off no usable part on either side, the point follows the cursor freely; the
    // normal alone does not hold it.
    if (m_PartBefore.GetCount() < 2 && m_PartAfter.GetCount() < 2) return c;
    const double d = 10.0 * u;
    CPoint best = c;
    double bestDistance = -1.0;
    auto candidate = [&](CPoint a, CPoint b) {
        CPoint foot = c;
        if (a != b) FootOnLinePts(a, b, c, foot);
        double exact = 0.0;
        PointDistanceEx(foot, c, exact);
        if (bestDistance < 0.0 || exact < bestDistance) {
            bestDistance = exact;
            best = foot;
        }
    };
    if (m_PartBefore.GetCount() >= 2) {
        CPoint beyond;
        // Starting at the tail, a positive distance leads past the end in the line's last
        // direction. For a part from (0,0) to (100,0) and 10 units per mm, beyond is (200,0).
        PointAtDistanceFromPosExtend(u, m_PartBefore, m_PartBefore.GetTailPosition(), d, beyond);
        candidate(m_PartBefore.GetTail(), beyond);
    }
    if (m_PartAfter.GetCount() >= 2) {
        CPoint before;
        // The negative distance leads backwards out of the head, the mirror case of the part
        // before r.
        PointAtDistanceFromPosExtend(u, m_PartAfter, m_PartAfter.GetHeadPosition(), -d, before);
        candidate(m_PartAfter.GetHead(), before);
    }
    if (m_NormalLine.GetCount() >= 2) candidate(m_NormalLine.GetHead(), m_NormalLine.GetTail());
    return best;
}

int CTSymmetryAdjust::IsNextToType8Node(const CGDCtrlPoint* node, const CGDCtrlPointList& nodes) {
    return HasArcNeighbourNode(node, nodes);
}

// On an open line only inner nodes can change type, and none beside an arc. A closed line of
// several segments allows each node not beside an arc. A closed line of one segment goes by its
// type alone, which leaves out arcs and circles.
bool CTSymmetryAdjust::CanToggleNodeType(const CGDPLine* line, const CGDCtrlPoint* node) {
    if (!line || !node) return false;
    CGDCtrlPointList nodes;
    line->GetNodes(&nodes);
    // The cast only satisfies the signature of Find; the node is not changed. A node that is not
    // in this line is refused here.
    if (!nodes.Find(const_cast<CGDCtrlPoint*>(node))) return false;
    if (!line->IsClosed())
        return nodes.GetCount() > 2 && node != nodes.GetHead() && node != nodes.GetTail() &&
               !IsNextToType8Node(node, nodes);
    int type = 0;
    if (!line->GetSingleSegmentType(&type)) return !IsNextToType8Node(node, nodes);
    return type == SEG_SPLINE || type == SEG_SPLINE_NATURAL || type == SEG_CLOSED_SPLINE || type == SEG_STRAIGHT ||
           type == SEG_POLYGON;
}

// Returns 1 and redraws only when the type really changed; a refused node and a failed change both
// give 0.
int CTSymmetryAdjust::ToggleNodeType(CGDPLine* line, CGDCtrlPoint* node) {
    if (!CanToggleNodeType(line, node) || !ToggleNodeCorner(node, line, 0)) return 0;
    Redraw();
    return 1;
}

namespace {

// The node list without the node, for a deletion CanDeleteNode allows.
void DeleteFromNodes(const CGDPLine* line, CGDCtrlPoint* node, CGDCtrlPointList* nodes) {
    line->GetNodes(nodes);
    // The position is used unchecked further down, so the node must be in the list. DeleteNode
    // makes sure of it by asking CanDeleteNode first.
    POSITION pos = nodes->Find(node);
    // A closed line loses its first node and closes at the next one.
    auto dropFirst = [&](bool retype) {
        // The last node of such a line stands on the point of the first. When A goes from A, B, C,
        // D, A, the list becomes B, C, D and a last node that is moved to B's point, so the line
        // stays closed.
        nodes->RemoveHead();
        if (nodes->IsEmpty()) return;
        CGDCtrlPoint* first = nodes->GetHead();
        CGDCtrlPoint* last = nodes->GetTail();
        last->m_pPoint = first->m_pPoint;
        // The new joint becomes a plain corner on both sides, and the tangents go because they
        // described the course through the old joint.
        if (retype) {
            for (CGDCtrlPoint* n : {first, last}) {
                n->m_nType = NODE_CORNER;
                n->m_pStartTangent = n->m_pEndTangent = nullptr;
            }
        }
    };
    // Head and tail stand for the same joint on a closed line, so deleting either one is treated
    // as deleting the first.
    const bool atEnd = node == nodes->GetHead() || node == nodes->GetTail();
    int type = 0;
    if (!line->IsClosed()) {
        // CanDeleteNode leaves an open line at least two nodes, so head and tail exist here. They
        // are made corners, because a former inner curve node may now be an end.
        nodes->RemoveAt(pos);
        nodes->GetHead()->m_nType = NODE_CORNER;
        nodes->GetTail()->m_nType = NODE_CORNER;
    } else if (!line->GetSingleSegmentType(&type)) {
        if (atEnd) dropFirst(true);
        else nodes->RemoveAt(pos);
    } else if (type == SEG_POLYGON && atEnd) {
        // A polygon only moves its closing point; its node types are left alone.
        dropFirst(false);
    } else {
        nodes->RemoveAt(pos);
    }
}

}  // namespace

// Keeps a line from losing so many nodes that its form collapses. An open line keeps at least two,
// and a closed line of several segments may lose any node. A closed line of one segment must be a
// closed spline or a polygon.
bool CTSymmetryAdjust::CanDeleteNode(const CGDPLine* line, const CGDCtrlPoint* node) {
    if (!line || !node) return false;
    CGDCtrlPointList nodes;
    line->GetNodes(&nodes);
    if (!nodes.Find(const_cast<CGDCtrlPoint*>(node))) return false;
    if (!line->IsClosed()) return nodes.GetCount() > 2;
    int type = 0;
    if (!line->GetSingleSegmentType(&type)) return true;
    if (type == SEG_CLOSED_SPLINE) return nodes.GetCount() > 3;
    // The polygon's list counts its closing node too: five entries are four corners, and deleting
    // one leaves a triangle. A list of four entries is refused.
    return type == SEG_POLYGON && nodes.GetCount() > 4;
}

// The check comes first because the deletion relies on it. The shortened list is then set on the
// line, and the owner is updated last so that it sees the new nodes.
int CTSymmetryAdjust::DeleteNode(CGDPLine* line, CGDCtrlPoint* node) {
    if (!line || !node) return 0;
    if (!CanDeleteNode(line, node)) return 0;
    CGDCtrlPointList nodes;
    DeleteFromNodes(line, node, &nodes);
    line->SetNodes(nodes);
    UpdateThroughOwner(line);
    return 1;
}

// Uses one axis for all sizes by repeating it for each size of the point. The lower bound of 0
// keeps a negative count from turning into a huge unsigned one.
CGDPPoint* CTSymmetryAdjust::MirrorPoint(int size, CGPattern* piece, CGDPPoint* point, CPoint axisStart,
                                         CPoint axisEnd) {
    if (!point) return nullptr;
    const std::size_t n = static_cast<std::size_t>(std::max(point->GetPosCount(), 0));
    return MirrorPointInSizes(size, piece, point, std::vector<CPoint>(n, axisStart), std::vector<CPoint>(n, axisEnd));
}

// Returns a new point, or the given point itself when it lies on the axis or the size has no
// usable axis. Callers must therefore expect original and mirror image to share a point, which
// then moves both.
CGDPPoint* CTSymmetryAdjust::MirrorPointInSizes(int size, CGPattern* piece, CGDPPoint* point,
                                                const std::vector<CPoint>& starts, const std::vector<CPoint>& ends) {
    if (!point) return nullptr;
    const auto at = [](const std::vector<CPoint>& list, int s) { return list[static_cast<std::size_t>(s)]; };
    // Only sizes covered by the point and by both axis lists can be mirrored, so the shortest of
    // the three sets the limit.
    const int sizes = std::min<int>(point->GetPosCount(), static_cast<int>(std::min(starts.size(), ends.size())));
    if (!ValidSize(point, size) || size >= sizes || at(starts, size) == at(ends, size)) return point;
    const CPoint p = point->GetPos(size);
    const CPoint m = Reflect(p, at(starts, size), at(ends, size));
    // A point closer to the axis than 0.1 mm is its own mirror image.
    double exact = 0.0;
    PointDistanceEx(p, m, exact);
    // Point and image lie equally far from the axis on opposite sides, so half their distance is
    // the distance to the axis. A pair 0.15 mm apart lies 0.075 mm from it and is not doubled. The
    // decision is made in this one size and holds for the rest.
    if (exact / 2.0 < 0.1 * CTKSTool::StyleUnitsPerMM()) return point;
    CGDPPoint* made = piece ? new CGDPPoint(piece, g_LineColor, 0) : new CGDPPoint(GetStyle(), g_LineColor, 0);
    if (piece) piece->AddCtrlPoint(made);
    else GetStyle()->AddCtrlPoint(made);
    for (int s = 0; s < point->GetPosCount(); ++s) {
        // Sizes beyond the axis lists take over the original place unmirrored, so the new point
        // has a place in each size.
        const CPoint r = s < sizes ? Reflect(point->GetPos(s), at(starts, s), at(ends, s)) : point->GetPos(s);
        made->SetPos(s, r.x, r.y);
    }
    return made;
}

// The axis is repeated for every size of the style. An axis without length gives null here, before
// anything is made.
CGDPLine* CTSymmetryAdjust::MirrorLine(int size, CGPattern* piece, CGDPLine* line, CPoint axisStart, CPoint axisEnd) {
    CGStyle* style = GetStyle();
    if (!line || axisStart == axisEnd || !style) return nullptr;
    const std::size_t n = static_cast<std::size_t>(std::max(style->GetSizeCount(), 0));
    return MirrorLineInSizes(size, piece, line, std::vector<CPoint>(n, axisStart), std::vector<CPoint>(n, axisEnd));
}

// Builds the mirrored line node by node with new nodes, whose points may be the originals where
// these lie on the axis. That is how a line ending on the axis joins its own mirror image.
CGDPLine* CTSymmetryAdjust::MirrorLineInSizes(int size, CGPattern* piece, CGDPLine* line,
                                              const std::vector<CPoint>& starts, const std::vector<CPoint>& ends) {
    CGStyle* style = GetStyle();
    if (!line || !style) return nullptr;
    CGDCtrlPointList nodes;
    for (POSITION pos = line->GetFirstNodePosition(); pos;) {
        const CGDCtrlPoint* from = line->GetNextNode(pos);
        auto* node = new CGDCtrlPoint();
        node->m_nType = from->m_nType;
        node->m_pPoint = MirrorPointInSizes(size, piece, from->m_pPoint, starts, ends);
        // A node without tangents needs no special case, as mirroring a null point gives null.
        node->m_pStartTangent = MirrorPointInSizes(size, piece, from->m_pStartTangent, starts, ends);
        node->m_pEndTangent = MirrorPointInSizes(size, piece, from->m_pEndTangent, starts, ends);
        node->m_nGrading = from->m_nGrading;
        node->m_nSectionMode = from->m_nSectionMode;
        nodes.AddTail(node);
    }
    auto* made = piece ? new CGDPLine(piece, line->GetColor(), 1) : new CGDPLine(style, line->GetColor(), 1);
    if (piece) piece->AddCtrlPoint(made);
    else style->AddCtrlPoint(made);
    made->SetNodes(nodes);
    made->MarkChanged(-1);
    // Line type, decoration, width and the closed flag come over last, when the new line already
    // has its nodes.
    CopyLineAttributes(line, made);
    return made;
}

// Null entries are passed over by MirrorLine. The new lines are not returned; they are reached
// through the piece or style they were added to.
void CTSymmetryAdjust::MirrorLines(int size, CGPattern* piece, const std::vector<CGDPLine*>& lines, CPoint axisStart,
                                   CPoint axisEnd) {
    if (lines.empty() || axisStart == axisEnd) return;
    for (CGDPLine* line : lines) MirrorLine(size, piece, line, axisStart, axisEnd);
}

void CTSymmetryAdjust::CopyLineAttributes(const CGDPLine* from, CGDPLine* to) {
    if (!from || !to) return;
    to->SetColor(from->GetColor());
    to->SetVisible(from->IsVisible());
    to->SetLineType(from->GetLineType());
    int style = 0, variant = 0, height = 0, step = 0;
    from->GetDecoration(&style, &variant, &height, &step);
    to->SetDecoration(style, variant, height, step);
    to->SetLineWidth(from->GetLineWidth());
    to->SetClosed(from->IsClosed());
}

// Gives the polyline under the pick, true only with at least two points. Outside a piece a
// drafting line counts, either the picked element or the line the pick lies on. On a piece the
// host curve decides.
bool CTSymmetryAdjust::PickPolyline(const CPickInfo& pick, CPointList* out) {
    out->RemoveAll();
    auto* line = dynamic_cast<CGDPLine*>(pick.m_pElement);
    if (!line && !pick.m_pPiece) line = pick.m_Line1.m_pLine;
    if (line && !pick.m_pPiece) {
        *out = SizePolyline(line, pick.m_nSize);
    } else if (CGPPrimitive* host = pick.m_pHost ? pick.m_pHost : pick.m_Line1.m_pCurve) {
        // A border gives only the picked segment, as already stored in the pick, while an
        // assistant curve gives its whole line in the picked size.
        if (host->GetKind() == PK_BORDER || host->GetKind() == PK_INNER_BORDER) {
            if (pick.m_Line1.m_Polyline.GetCount() >= 2) *out = pick.m_Line1.m_Polyline;
        } else if (auto* curve = dynamic_cast<CGAssistantCurve*>(host)) {
            *out = SizePolyline(curve->GetLine(), pick.m_nSize);
        }
    }
    return out->GetCount() >= 2;
}

// With a free end only the bare cursor place is picked and then turned into one of the axis
// directions. The snapped place is written back into the pick, so DrawAxisEnd and TakeAxisEnd work
// with the same point.
int CTSymmetryAdjust::PickAxisEnd(UINT flags, CPoint pt) {
    m_PickState.m_nDetailMask = m_bFreeEnd ? PD_FREE : PD_FREE | PD_POINT | PD_CROSSING;
    const int found = CTKSTool::OnMouseMove(flags, pt);
    if (m_bFreeEnd) m_PickState.m_Pick.m_pt = SnapToAxisDirections(m_ptAxisStart, m_PickState.m_Pick.m_pt);
    return found;
}

// Without a free end only a point or a crossing can end the axis. On false neither the axis nor
// the step has changed, so the user can click again.
bool CTSymmetryAdjust::TakeAxisEnd(const CPickInfo& pick) {
    CPoint p = pick.m_pt;
    if (!m_bFreeEnd) {
        if (pick.m_nKind == PICK_POINT && ValidSize(pick.m_pPoint, m_nSize)) p = pick.m_pPoint->GetPos(m_nSize);
        else if (pick.m_nKind != PICK_CROSSING) return false;
    }
    // An end within 0.1 mm of the start is refused, as so short an axis would give no reliable
    // direction for mirroring.
    if (PointDistance(m_ptAxisStart, p) <= 0.1 * CTKSTool::StyleUnitsPerMM()) return false;
    m_ptAxisEnd = p;
    m_nStep = 2;
    return true;
}

void CTSymmetryAdjust::DrawAxisEnd(CDC* dc, CGPattern* piece) const {
    const float width = ToolLineWidth();
    const CPickInfo& pick = m_PickState.m_Pick;
    DrawPointMark(piece, dc, m_ptAxisStart.x, m_ptAxisStart.y, g_MarkColor1, g_PointDotSize, g_PointMarkSize2);
    // The same choice of place as in TakeAxisEnd, so the rubber line ends where a click on a point
    // would put the axis end.
    CPoint p = pick.m_pt;
    if (pick.m_nKind == PICK_POINT && ValidSize(pick.m_pPoint, m_nSize)) p = pick.m_pPoint->GetPos(m_nSize);
    if (pick.m_nKind == PICK_FREE) DrawXMark(piece, dc, p.x, p.y, g_MarkColor1, g_PointMarkSize2);
    else DrawPointMark(piece, dc, p.x, p.y, g_MarkColor1, g_PointDotSize, g_PointMarkSize2);
    CPointList rubber;
    rubber.AddTail(m_ptAxisStart);
    rubber.AddTail(p);
    DrawPointList(piece, dc, rubber, 0, width, g_MarkColor1);
}

void CTSymmetryAdjust::DrawAxis(CDC* dc, CGPattern* piece) const {
    CPointList axis;
    axis.AddTail(m_ptAxisStart);
    axis.AddTail(m_ptAxisEnd);
    DrawPointList(piece, dc, axis, 1, ToolLineWidth(), g_MarkColor3);
}

int CTSymmetryAdjust::PickLineToChoose(UINT flags, CPoint pt, int detailMask, int lineKind) {
    if (m_bBoxPick) m_ptBoxEnd = pt;
    m_PickState.m_nDetailMask = detailMask;
    int found = CTKSTool::OnMouseMove(flags, pt);
    // If the wanted kind is not under the cursor, a second pass picks just the free place, so no
    // pick of another kind stays behind. While a box is dragged the first result stands.
    if (!m_bBoxPick && (!found || m_PickState.m_Pick.m_nKind != lineKind)) {
        m_PickState.m_nDetailMask = PD_FREE;
        found = CTKSTool::OnMouseMove(flags, pt);
    }
    return found;
}

// Has to run before a drag of another point: SlideOnGuides builds new guides only when both parts
// are empty.
void CTSymmetryAdjust::ClearGuides() {
    m_PartBefore.RemoveAll();
    m_PartAfter.RemoveAll();
    m_NormalLine.RemoveAll();
}

// ---------------------------------------------------------------- events

int CTSymmetryAdjust::OnShiftDown() {
    // Once an axis is handed over the variant gets the events, here and in the handlers below. The
    // rest of each handler serves only the choice of the axis.
    if (CTSymmetryAdjust* sub = SubTool()) return sub->OnShiftDown();
    // Each press of Shift switches the mode, and it stays after the key is released. HandOver
    // passes the current value to the variant.
    m_bMirrorCopy = m_bMirrorCopy ? 0 : 1;
    SetModeCursor();
    RedrawToolGraphics();
    return 1;
}

int CTSymmetryAdjust::OnShiftUp() {
    if (CTSymmetryAdjust* sub = SubTool()) return sub->OnShiftUp();
    return 0;
}

int CTSymmetryAdjust::OnDeleteDown() {
    if (CTSymmetryAdjust* sub = SubTool()) return sub->OnDeleteDown();
    return 1;
}

int CTSymmetryAdjust::OnDeleteUp() {
    if (CTSymmetryAdjust* sub = SubTool()) return sub->OnDeleteUp();
    return 1;
}

int CTSymmetryAdjust::OnMouseMove(UINT flags, CPoint pt) {
    if (CTSymmetryAdjust* sub = SubTool()) return sub->OnMouseMove(flags, pt);
    SetModeCursor();
    CPickState& state = m_PickState;
    state.m_nKindMask = PICK_AREA_DRAFTING | PICK_AREA_PIECES;
    int found = 0;
    if (m_bBoxPick) {
        m_ptBoxEnd = pt;
        // A box keeps to the size it was started in, even when the cursor passes over other sizes.
        state.m_nSizeFilter = m_BoxStartPick.m_nSize;
        state.m_nPieceKinds = kPieceLineKinds;
        // A box started off any piece collects drafting lines as well as piece lines. One started
        // on a piece collects only the lines of that piece.
        if (!m_BoxStartPick.m_pPiece) {
            state.m_nDetailMask = PD_ELEMENT | PD_PIECE_ELEMENT | PD_SEGMENTS;
            state.m_nElementKinds = DP_LINE;
            state.m_pPieceFilter = nullptr;
        } else {
            state.m_nKindMask = PICK_AREA_PIECES;
            state.m_nDetailMask = kPassPieceLines;
            state.m_pPieceFilter = m_BoxStartPick.m_pPiece;
        }
        found = CTKSTool::OnMouseMove(flags, pt);
    } else {
        state.m_nSizeFilter = m_nSize;
        state.m_pPieceFilter = nullptr;
        // The passes run from the most exact target to the least: points, crossings and places on
        // lines, then whole piece lines, then the free place. A later pass runs only if the one
        // before found nothing better than a free place, so a point on a border wins over the
        // border.
        state.m_nDetailMask = kPassPoints;
        found = CTKSTool::OnMouseMove(flags, pt);
        if (!found || state.m_Pick.m_nKind == PICK_FREE) {
            state.m_nDetailMask = kPassPieceLines;
            state.m_nPieceKinds = kPieceLineKinds;
            found = CTKSTool::OnMouseMove(flags, pt);
        }
        if (!found || state.m_Pick.m_nKind == PICK_FREE) {
            state.m_nDetailMask = PD_FREE;
            found = CTKSTool::OnMouseMove(flags, pt);
        }
    }
    SetPrompt(kPromptSymmetryAxis);
    RedrawToolGraphics();
    return 1;
}

// Finds the variant by its class name and gives it the axis. On false this tool has been reset, so
// axis, piece and size set by the caller beforehand are gone.
bool CTSymmetryAdjust::HandOver(const char* className, int size, CGPattern* piece, CPoint start, CPoint end,
                                int step) {
    auto* sub = dynamic_cast<CTSymmetryAdjust*>(FindSubTool(className));
    // The tool must not become its own helper, or the forwarding handlers would call themselves
    // without end.
    if (!sub || sub == this) {
        // "Not available yet" stays on the prompt line.
        Reset();
        SetPrompt(kPromptNotAvailable);
        return false;
    }
    SetHelper(sub);
    // Deactivating first takes back whatever the variant still had open. The shared state is set
    // last, so that neither this call nor Activate can overwrite it.
    sub->Deactivate();
    sub->Activate();
    sub->SetOwner(this);
    sub->SetSharedState(nullptr, m_nUndoCount, size, piece, m_bMirrorCopy, m_bFreeEnd, start, end, step);
    return true;
}

bool CTSymmetryAdjust::TailIsNearer(const CPointList& polyline, CPoint at) {
    const int u = CTKSTool::StyleUnitsPerMM();
    CPointList before, after;
    PolylineStartToPoint(u, polyline, at.x, at.y, before);
    PolylinePointToEnd(u, polyline, at.x, at.y, after);
    return PolylineLength(before) > PolylineLength(after);
}

// The axis starts at the chosen end and runs 100 mm outwards in the line's direction there. For
// (0,0) to (50,0) with 10 units per mm, the tail gives (50,0) to (1050,0) and the head (0,0) to
// (-1000,0).
bool CTSymmetryAdjust::AxisOffLine(const CPointList& polyline, bool atTail, CPoint* start, CPoint* end) {
    if (polyline.GetCount() < 2) return false;
    const int u = CTKSTool::StyleUnitsPerMM();
    CPoint far;
    if (atTail) {
        *start = polyline.GetTail();
        PointAtDistanceFromPosExtend(u, polyline, polyline.GetTailPosition(), 100.0 * u, far);
    } else {
        *start = polyline.GetHead();
        PointAtDistanceFromPosExtend(u, polyline, polyline.GetHeadPosition(), -100.0 * u, far);
    }
    *end = far;
    return *start != *end;
}

// A click on a line makes the prolongation of that line the axis, taken from the end nearer to the
// click. The outputs count only when ok is true.
void CTSymmetryAdjust::AxisFromLinePick(const CPickInfo& pick, CPoint* start, CPoint* end, bool* ok) const {
    *ok = false;
    CPointList polyline;
    if (!PickPolyline(pick, &polyline)) return;
    *ok = AxisOffLine(polyline, TailIsNearer(polyline, pick.m_pt), start, end);
}

int CTSymmetryAdjust::OnLButtonDown(UINT flags, CPoint pt) {
    if (CTSymmetryAdjust* sub = SubTool()) return sub->OnLButtonDown(flags, pt);
    // The pick is made anew at the click, so it does not depend on where the last mouse move was.
    OnMouseMove(flags, pt);
    // A copy is needed because the hand-over can reset this tool, and its pick state is still read
    // afterwards.
    const CPickInfo pick = m_PickState.m_Pick;
    const char* className = nullptr;
    CPoint start, end;
    int step = 0;
    if (pick.m_nKind == PICK_POINT || pick.m_nKind == PICK_CROSSING) {
        start = pick.m_pt;
        if (pick.m_nKind == PICK_POINT && ValidSize(pick.m_pPoint, pick.m_nSize))
            start = pick.m_pPoint->GetPos(pick.m_nSize);
        // A point fixes only the start of the axis; the variant asks for the end.
        step = 1;
    } else if (IsOnLinePick(pick.m_nKind)) {
        bool ok = false;
        AxisFromLinePick(pick, &start, &end, &ok);
        if (ok) step = 2;
    } else if (pick.m_nKind == PICK_ELEMENT) {
        if (auto* line = dynamic_cast<CGDPLine*>(pick.m_pElement); line && Chord(SizePolyline(line, CTKSTool::StyleBaseSize()), &start, &end)) {
            className = kSymmetryDesignClass;
            step = 2;
        }
    } else if (pick.m_nKind == PICK_PIECE_ELEMENT && pick.m_pPiece) {
        const CLineRef& ref = pick.m_Line1;
        if (ref.m_CtrlPoints.size() > 1 && Chord(ref.m_Polyline, &start, &end) && ref.m_CtrlPoints.front()->m_pPoint &&
            ref.m_CtrlPoints.back()->m_pPoint && ValidSize(ref.m_CtrlPoints.front()->m_pPoint, pick.m_nSize) &&
            ValidSize(ref.m_CtrlPoints.back()->m_pPoint, pick.m_nSize)) {
            // The ends are read from the control points themselves instead of the polyline. They
            // may still coincide in this size, and then the step stays 0 and no axis is taken.
            start = ref.m_CtrlPoints.front()->m_pPoint->GetPos(pick.m_nSize);
            end = ref.m_CtrlPoints.back()->m_pPoint->GetPos(pick.m_nSize);
            step = start != end ? 2 : 0;
        } else if (auto* curve = dynamic_cast<CGAssistantCurve*>(pick.m_pHost);
                   curve && Chord(SizePolyline(curve->GetLine(), pick.m_nSize), &start, &end)) {
            step = 2;
        }
        if (step) className = kSymmetryPieceClass;
    } else if (!m_bBoxPick && pick.m_nKind == PICK_FREE) {
        // A click on nothing starts a box. With a box already open the same click falls through,
        // leaves the step at 0 and returns 0.
        m_BoxStartPick = pick;
        m_ptBoxStart = m_ptBoxEnd = pt;
        m_bBoxPick = 1;
        RedrawToolGraphics();
        return 1;
    }
    if (!step) {
        RedrawToolGraphics();
        return 0;
    }
    // Points, crossings and places on lines have named no class yet, so the area they were picked
    // in decides between the piece and the drafting variant.
    if (!className) className = pick.m_pPiece ? kSymmetryPieceClass : kSymmetryDesignClass;
    m_pPattern = pick.m_pPiece;
    m_nSize = pick.m_nSize;
    m_ptAxisStart = start;
    m_ptAxisEnd = step == 2 ? end : CPoint(0, 0);
    m_nStep = step;
    if (!HandOver(className, pick.m_nSize, pick.m_pPiece, start, m_ptAxisEnd, step)) {
        Redraw();
        return 0;
    }
    CTSymmetryAdjust* sub = SubTool();
    // Set after the hand-over, since the variant was deactivated and activated during it.
    sub->m_AxisPick = pick;
    if (pick.m_pPiece && step && pick.m_nKind != PICK_PIECE_ELEMENT) sub->m_PickState.m_Pick = pick;
    sub->OnMouseMove(flags, pt);
    Redraw();
    return 1;
}

namespace {

// A box that held one piece line gives its axis as a click on that line would.
CPickInfo BoxAxisPick(CGPattern* piece, int size, CGPPrimitive* host, const CLineRef* segment) {
    CPickInfo pick;
    pick.m_nKind = PICK_PIECE_ELEMENT;
    pick.m_pPiece = piece;
    pick.m_nSize = size;
    pick.m_pHost = host;
    // An assistant curve is passed without a segment, so the first line of the pick then stays
    // empty and the host alone names the curve.
    if (segment) pick.m_Line1 = *segment;
    return pick;
}

}  // namespace

int CTSymmetryAdjust::OnLButtonUp(UINT flags, CPoint pt) {
    if (CTSymmetryAdjust* sub = SubTool()) return sub->OnLButtonUp(flags, pt);
    // Brings the contents of the box up to date at the place of release before they are counted.
    OnMouseMove(flags, pt);
    int result = 0;
    if (m_bBoxPick) {
        CPoint start, end;
        std::vector<CGDPLine*> lines;
        for (CGDPPrimitive* e : m_BoxElements)
            if (auto* line = dynamic_cast<CGDPLine*>(e)) lines.push_back(line);
        const int size = m_BoxStartPick.m_nSize;
        bool handed = false;
        // The box has to hold exactly one line. A single drafting line comes first, even when
        // piece lines are in the box too; then a single border segment counts, then a single
        // assistant curve.
        if (lines.size() == 1) {
            if (Chord(SizePolyline(lines.front(), CTKSTool::StyleBaseSize()), &start, &end)) {
                m_bBoxPick = 0;
                handed = HandOver(kSymmetryDesignClass, CTKSTool::StyleBaseSize(), nullptr, start, end, 2);
            }
        } else if (m_BoxSegments.size() == 1) {
            const CLineRef& ref = m_BoxSegments.front();
            if (ref.m_CtrlPoints.size() >= 2 && Chord(ref.m_Polyline, &start, &end) && ref.m_pCurve &&
                ValidSize(ref.m_CtrlPoints.front()->m_pPoint, size) && ValidSize(ref.m_CtrlPoints.back()->m_pPoint, size)) {
                m_pPattern = ref.m_pCurve->GetPattern();
                m_nSize = size;
                m_ptAxisStart = ref.m_CtrlPoints.front()->m_pPoint->GetPos(size);
                m_ptAxisEnd = ref.m_CtrlPoints.back()->m_pPoint->GetPos(size);
                m_bBoxPick = 0;
                handed = HandOver(kSymmetryPieceClass, size, m_pPattern, m_ptAxisStart, m_ptAxisEnd, 2);
                if (handed) SubTool()->m_AxisPick = BoxAxisPick(m_pPattern, size, ref.m_pCurve, &ref);
            }
        } else if (m_BoxPrimitives.size() == 1) {
            if (auto* curve = dynamic_cast<CGAssistantCurve*>(m_BoxPrimitives.front());
                curve && Chord(SizePolyline(curve->GetLine(), size), &start, &end)) {
                m_pPattern = curve->GetPattern();
                m_nSize = size;
                m_ptAxisStart = start;
                m_ptAxisEnd = end;
                m_bBoxPick = 0;
                handed = HandOver(kSymmetryPieceClass, size, m_pPattern, start, end, 2);
                if (handed) SubTool()->m_AxisPick = BoxAxisPick(m_pPattern, size, curve, nullptr);
            }
        }
        if (handed) {
            SubTool()->OnMouseMove(flags, pt);
            result = 1;
        }
    }
    // The release ends the box whether or not it gave an axis; without one the tool is back at the
    // axis choice and returns 0.
    ClearBoxPick();
    Redraw();
    return result;
}

int CTSymmetryAdjust::OnRButtonDown(UINT flags, CPoint pt) {
    if (CTSymmetryAdjust* sub = SubTool()) return sub->OnRButtonDown(flags, pt);
    OnMouseMove(flags, pt);
    // The base class handles the right button only when no axis is begun and no box is open;
    // otherwise the click is used up here.
    const int result = m_nStep == 0 && !m_bBoxPick ? CTKSTool::OnRButtonDown(flags, pt) : 1;
    RedrawToolGraphics();
    return result;
}

int CTSymmetryAdjust::OnRButtonUp(UINT flags, CPoint pt) {
    if (CTSymmetryAdjust* sub = SubTool()) return sub->OnRButtonUp(flags, pt);
    return 1;
}

void CTSymmetryAdjust::Cancel() {
    // Unfinished edits are taken back before Reset, because Reset releases the helper and the
    // variant could no longer be reached.
    if (CTSymmetryAdjust* sub = SubTool()) sub->TakeBackUnfinished();
    else TakeBackUnfinished();
    Reset();
    Redraw();
}

int CTSymmetryAdjust::UndoStep() {
    if (CTSymmetryAdjust* sub = SubTool()) return sub->UndoStep();
    RedrawToolGraphics();
    return 1;
}

int CTSymmetryAdjust::CanUndoStep() {
    if (CTSymmetryAdjust* sub = SubTool()) return sub->CanUndoStep();
    // Choosing the axis changes nothing in the model, so there is no step to undo before the
    // hand-over.
    return 0;
}

void CTSymmetryAdjust::Draw(CDC* dc) {
    if (CTSymmetryAdjust* sub = SubTool()) {
        sub->Draw(dc);
        return;
    }
    const float width = ToolLineWidth();
    const CPickInfo& pick = m_PickState.m_Pick;
    CPointList polyline;
    if (m_bBoxPick) {
        // The base class draws the open box; the mark for a single pick is left out meanwhile.
        CTKSTool::Draw(dc);
        return;
    }
    if (pick.m_nKind == PICK_POINT && ValidSize(pick.m_pPoint, pick.m_nSize)) {
        const CPoint p = pick.m_pPoint->GetPos(pick.m_nSize);
        DrawPointMark(pick.m_pPiece, dc, p.x, p.y, g_MarkColor1, g_PointDotSize, g_PointMarkSize2);
    } else if (pick.m_nKind == PICK_CROSSING) {
        DrawPointMark(pick.m_pPiece, dc, pick.m_pt.x, pick.m_pt.y, g_MarkColor1, g_PointDotSize, g_PointMarkSize2);
    } else if ((IsOnLinePick(pick.m_nKind) || pick.m_nKind == PICK_ELEMENT || pick.m_nKind == PICK_PIECE_ELEMENT) &&
               PickPolyline(pick, &polyline)) {
        DrawPointList(pick.m_pPiece, dc, polyline, 0, width, g_MarkColor1);
    } else {
        // The cross also serves a line pick that yields no polyline, so the cursor place is marked
        // in that case too.
        DrawXMark(pick.m_pPiece, dc, pick.m_pt.x, pick.m_pt.y, g_MarkColor1, g_PointMarkSize2);
    }
}
