// The merge-adjust tool's shared steps: the hand-over at the first pick, the
// pick of a point on the laid-out curve (step 2), its drag (step 3), the keys
// and the drawing of the groups.
#include "tools/matching/AssemblingModify.h"
#include "tools/matching/SewUpPttn.h"

#include "geometry/Distances.h"
#include "geometry/Offsets.h"
#include "geometry/PointsLines.h"
#include "geometry/RectMapping.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "geometry/PolylineParts.h"
#include "model/edit/NodeEditing.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GSize.h"
#include "model/elements/GStyle.h"
#include "model/piece/GPPrimitive.h"
#include "model/piece/GPattern.h"
#include "platform/ResourceStrings.h"
#include "settings/ViewSettings.h"
#include "tools/KeepLength.h"

#include <climits>
#include <cmath>
#include <tuple>

namespace {

// A size in which a working point was not moved (no model position: outside
// the range any position takes).
constexpr CPoint kUnmoved{INT_MIN, INT_MIN};

}  // namespace

namespace {

// Gives null for a line without nodes. Several callers use the result at once, so the lines and
// seams they pass must have nodes.
CGDCtrlPoint* NodeAt(const CGDPLine* line, bool first) {
    CGDCtrlPointList nodes;
    line->GetNodes(&nodes);
    if (nodes.IsEmpty()) return nullptr;
    return first ? nodes.GetHead() : nodes.GetTail();
}

double ExactLength(const CPointList& polyline) {
    double length = 0;
    PolylineLengthEx(polyline, length);
    return length;
}

// The point `distance` from the head of the polyline (negative: before it),
// straight on past either end.
CPoint AlongFromHead(int mm, const CPointList& polyline, double distance) {
    CPoint out = polyline.GetHead();
    PointAtDistanceFromPosExtend(mm, polyline, polyline.GetHeadPosition(), distance, out);
    return out;
}

// What is left of the seam beyond the cursor's foot on it: from the foot to
// the tail, or, with the foot at the head, from the foot on the seam's first
// direction on through the whole seam.
CPointList SeamBeyondFoot(int mm, const CPointList& seam, CPoint m) {
    CPoint foot = seam.GetHead();
    double distance = 0;
    NearestPointOnPolyline(seam, m, foot, distance);
    CPointList rest;
    // With the head as nearest point the cursor may lie beyond the seam, which then has to grow.
    // The foot is sought again on the straight line through the first millimetre. For a seam of
    // 5000 units from (0,0) along x and a cursor at (-300,40), the foot is (-300,0) and the result
    // is 5300 long.
    if (foot == seam.GetHead()) {
        FootOnLinePts(seam.GetHead(), AlongFromHead(mm, seam, mm), m, foot);
        rest = seam;
        rest.AddHead(foot);
    } else if (!PolylinePointToEnd(mm, seam, foot.x, foot.y, rest)) {
        rest = seam;
    }
    return rest;
}

// The seam (at home) cut or lengthened at its head to the length: X is its new head.
CPointList SeamOfLength(int mm, const CPointList& seam, double length, CPoint* head) {
    // The tail stays fixed and the change is made at the head. A seam of 12000 units wanted at
    // 10000 loses its first 2000. One of 8000 wanted at 10000 asks for the point at distance
    // -2000, which lies 2000 units before the old head on the straight extension and is added in
    // front.
    const double whole = ExactLength(seam);
    CPointList out;
    if (whole > length) {
        *head = seam.GetTail();
        PointAtDistanceFromPos(seam, seam.GetTailPosition(), -length, *head);
        if (!PolylinePointToEnd(mm, seam, head->x, head->y, out)) out = seam;
    } else {
        *head = AlongFromHead(mm, seam, whole - length);
        out = seam;
        out.AddHead(*head);
    }
    // When the seam already has the wanted length, the added head repeats the old one, so repeated
    // points are taken out.
    RemoveDuplicatePointsOpen(out);
    return out;
}

// The point carried from home into the group's current position in the size.
CPoint IntoCurrentPosition(const CAssemblingGroup& g, int size, CPoint p) {
    // Applies the same shift and turn as AlignGroups to one point. With p0 (0,0), p1 (100,0), p2
    // (500,200) and p3 (500,300), the home point (100,0) shifts to (600,200) and turns about p2 to
    // (500,300). A group that has no four alignment points in the size is at home, and the point
    // comes back unchanged.
    if (static_cast<int>(g.m_AlignPoints.size()) <= size) return p;
    const CPointList& align = g.m_AlignPoints[static_cast<std::size_t>(size)];
    if (align.GetCount() != 4) return p;
    POSITION pos = align.GetHeadPosition();
    const CPoint p0 = align.GetNext(pos), p1 = align.GetNext(pos), p2 = align.GetNext(pos), p3 = align.GetNext(pos);
    CPointList one;
    one.AddTail(p);
    CAssemblingGroup::TranslateRefPoints(one, p2.x - p0.x, p2.y - p0.y);
    double cosA = 1.0, sinA = 0.0;
    if (AngleCosSin(p0, p1, p2, p3, cosA, sinA)) CAssemblingGroup::RotateRefPoints(one, p2.x, p2.y, cosA, sinA);
    return one.GetHead();
}

}  // namespace

// The qualified name states which Reset runs: during construction a virtual call would not reach
// an override in a derived class.
CTAssemblingModify::CTAssemblingModify() { CTAssemblingModify::Reset(); }

// A variant resets through its owner, whose Reset unlinks the helper and then resets it. Resetting
// the variant alone would leave the owner forwarding events to it.
void CTAssemblingModify::ResetAll() {
    if (CTKSTool* owner = GetOwner()) owner->Reset();
    else Reset();
}

void CTAssemblingModify::ForgetWork() {
    m_CopiedFrom.clear();
    m_LaidAt.clear();
    m_HomeAt.clear();
    m_WorkLines.clear();
}

// Looks for the first working line among the style's own elements and then in its pieces. An empty
// list counts as held, which matters to AbandonAdjusting.
bool CTAssemblingModify::HoldsWorkLines() const {
    const CGStyle* style = GetStyle();
    if (!style) return false;
    if (m_WorkLines.empty()) return true;
    // Pointers are only compared: after a replaced style they may dangle.
    const CGDPLine* line = m_WorkLines.front();
    if (style->FindCtrlPoint(line)) return true;
    for (POSITION pos = style->GetFirstPatternPosition(); pos;)
        if (style->GetNextPattern(pos)->FindCtrlPoint(line)) return true;
    return false;
}

void CTAssemblingModify::AbandonAdjusting() {
    m_bUndoPushed = 0;
    // Asked before ForgetWork empties m_WorkLines, since an empty list would answer true and cause
    // a rollback even after the style had been replaced.
    const bool ours = HoldsWorkLines();
    // The undo entry holds the bytes from before step 2; the rollback replaces
    // the style, so nothing of the old one may be touched afterwards.
    m_Groups.clear();
    m_pHotGroup = nullptr;
    ForgetWork();
    ForgetPicks();
    if (ours) RollBack();
    Redraw();
}

namespace {

void RememberPositions(const std::map<CGDPPoint*, CGDPPoint*>& copies, std::map<CGDPPoint*, std::vector<CPoint>>* at) {
    at->clear();
    // Positions are stored by size index for the working copy; the point it was copied from plays
    // no part here.
    for (const auto& [copy, from] : copies) {
        std::vector<CPoint>& positions = (*at)[copy];
        for (int s = 0; s < copy->GetPosCount(); ++s) positions.push_back(copy->GetPos(s));
    }
}

}  // namespace

// This snapshot and the one of RememberLaidOut cover the same working points, so MarkBackHome can
// compare them point by point and size by size.
void CTAssemblingModify::RememberHome() { RememberPositions(m_CopiedFrom, &m_HomeAt); }

void CTAssemblingModify::RememberLaidOut() { RememberPositions(m_CopiedFrom, &m_LaidAt); }

// Marks the sizes in which a working point lies at its home position again. Carrying a group out
// and back rounds to integer units, so a twentieth of a millimetre is allowed: with 100 units to
// the millimetre, a point up to 5 units away counts as home.
void CTAssemblingModify::MarkBackHome() {
    const double near = StyleUnitsPerMM() * 0.05;
    for (auto& [copy, laid] : m_LaidAt) {
        auto home = m_HomeAt.find(copy);
        if (home == m_HomeAt.end()) continue;
        // The two snapshots and the point may differ in their number of sizes, so the loop stops
        // at the smallest of the three.
        for (int s = 0; s < static_cast<int>(laid.size()) && s < static_cast<int>(home->second.size()) &&
                        s < copy->GetPosCount();
             ++s)
            if (PointDistance(home->second[static_cast<std::size_t>(s)], copy->GetPos(s)) <= near)
                laid[static_cast<std::size_t>(s)] = kUnmoved;
    }
}

// Compares with the laid-out position exactly, without a tolerance: a point that was not dragged
// still has the very integers stored by RememberLaidOut. The mark overwrites the stored position,
// so a later comparison in that size needs a new snapshot.
void CTAssemblingModify::MarkUnmovedSizes() {
    for (auto& [copy, laid] : m_LaidAt)
        for (int s = 0; s < static_cast<int>(laid.size()) && s < copy->GetPosCount(); ++s)
            if (laid[static_cast<std::size_t>(s)] == copy->GetPos(s)) laid[static_cast<std::size_t>(s)] = kUnmoved;
}

// A point without a snapshot, or a size outside it, counts as moved, so that MovedIn denies a move
// just where kUnmoved was written. The const_cast serves the map lookup alone; the point is not
// changed.
bool CTAssemblingModify::MovedIn(const CGDPPoint* work, int size) const {
    auto found = m_LaidAt.find(const_cast<CGDPPoint*>(work));
    if (found == m_LaidAt.end() || size < 0 || size >= static_cast<int>(found->second.size())) return true;
    return found->second[static_cast<std::size_t>(size)] != kUnmoved;
}

// Takes back one thing per call, the latest first: an open drag, then the flip mode, then the
// fixed length. False tells the caller that nothing was left to step back from. Ending a drag here
// does not return the point to where it started.
bool CTAssemblingModify::StepBackAdjusting() {
    if (m_nStep == 3) {
        BackToPicking();
    } else if (m_nStep == 2 && m_nFlipMode) {
        m_nFlipMode = 0;
        m_Dialog.m_bFlipGroup = 0;
        m_Dialog.UpdateData(FALSE);
    } else if (m_nStep == 2 && m_nFixedLength) {
        m_nFixedLength = 0;
        m_Dialog.m_bFixedLength = 0;
        m_Dialog.UpdateData(FALSE);
    } else {
        return false;
    }
    // The pick was made under the mode just left, so it is made again at the last cursor position.
    AdjustMouseMove(0, m_ptLastMouse);
    return true;
}

void CTAssemblingModify::Reset() {
    // Both links are cut before the variant is reset, so that it no longer has this tool as its
    // owner while it clears itself.
    if (CTKSTool* variant = GetHelper()) {
        variant->SetOwner(nullptr);
        SetHelper(nullptr);
        variant->Reset();
    }
    m_nWorkSize = -1;
    m_ptRef = CPoint(0, 0);
    m_pHotGroup = nullptr;
    m_nMatchEnd = 1;
    m_bDeleteHeld = 0;
    // The released flags start at 1, so a key-up that arrives without an earlier key-down is
    // reported as not handled.
    m_bDeleteReleased = 1;
    m_bShiftHeld = 0;
    m_bShiftReleased = 1;
    m_nFlipMode = m_nFixedLength = m_nShapeMode = 0;
    m_ptDragStart = CPoint(0, 0);
    m_nDragMode = 0;
    m_dKeptLength = 0;
    DeleteSmoothLine();
    m_Dialog.ClearOptions();
    m_Dialog.Hide();
    DeleteGroupLines();
    CTKSTool::Reset();
}

void CTAssemblingModify::ShowOptions() {
    // The dialog gets its tool and the current modes before it is shown, so it opens in agreement
    // with the tool's state.
    m_Dialog.m_pTool = this;
    m_Dialog.m_bFlipGroup = m_nFlipMode;
    m_Dialog.m_bFixedLength = m_nFixedLength;
    m_Dialog.m_nShapeMode = m_nShapeMode;
    m_Dialog.Show();
}

void CTAssemblingModify::SetFlipMode(int on) {
    m_nFlipMode = on ? 1 : 0;
    // What can be picked depends on the mode, so the pick is renewed without waiting for the mouse
    // to move.
    AdjustMouseMove(0, m_ptLastMouse);
}

void CTAssemblingModify::SetFixedLength(int on) {
    m_nFixedLength = on ? 1 : 0;
    AdjustMouseMove(0, m_ptLastMouse);
}

void CTAssemblingModify::DeleteSmoothLine() {
    if (!m_pSmoothLine) return;
    CGStyle* style = GetStyle();
    std::vector<CGDPPoint*> points;
    // Only a line the current style still holds is touched (a replaced style took it along).
    if (style && style->FindCtrlPoint(m_pSmoothLine)) {
        // The points are collected from the line's nodes while the line still exists. They go
        // after the line, because DeleteCtrlPointIfUnused is asked about points which the line
        // would otherwise still be using.
        CAssemblingGroup::CollectLinePoints(m_pSmoothLine, &points);
        style->DeleteCtrlPoint(m_pSmoothLine);
        for (CGDPPoint* p : points) style->DeleteCtrlPointIfUnused(nullptr, p);
    }
    m_pSmoothLine = nullptr;
}

// Cuts the smoothing line in one size at the junctions and gives one piece per group, in chain
// order. When a cut fails the list ends early, so callers have to compare its length with the
// number of groups. With three groups and no second crossing, a single piece comes back.
std::vector<CPointList> CTAssemblingModify::CutSmoothLine(int size) const {
    std::vector<CPointList> pieces;
    const CGStyle* style = GetStyle();
    if (!style || !m_pSmoothLine) return pieces;
    const int mm = style->GetUnitsPerMM();
    CPointList rest;
    m_pSmoothLine->BuildSizePolyline(size, &rest);
    for (std::size_t k = 0; k + 1 < m_Groups.size(); ++k) {
        const CAssemblingGroup& g = m_Groups[k];
        if (static_cast<int>(g.m_OutSeamPolylines.size()) <= size) return pieces;
        const CPointList& seam = g.m_OutSeamPolylines[static_cast<std::size_t>(size)];
        if (seam.GetCount() < 2 || rest.GetCount() < 2) return pieces;
        CPointList crossings;
        IntersectPolylines(rest, seam, crossings);
        // The smoothing line may pass in front of the seam's head without touching the seam. The
        // seam is then prolonged backwards, from its head through the point a millimetre before
        // it.
        if (crossings.IsEmpty()) {
            const CPoint head = seam.GetHead(), beyond = AlongFromHead(mm, seam, -mm);
            IntersectRayPolyline(head.x, head.y, beyond.x, beyond.y, rest, crossings);
        }
        if (crossings.IsEmpty()) return pieces;
        int distance = 0;
        // A curved line can cross the seam more than once; the crossing nearest to the seam's head
        // is taken, since that is where the groups' lines meet.
        const CPoint cut = NearestPointInList(seam.GetHead().x, seam.GetHead().y, crossings, distance);
        CPointList before, after;
        if (!PolylineSplitAtPoint(mm, rest, cut.x, cut.y, before, after)) return pieces;
        pieces.push_back(before);
        // The next seam is sought in what lies behind this cut, which keeps the pieces in order
        // and free of overlap.
        rest = after;
    }
    pieces.push_back(rest);
    return pieces;
}

// Replaces the inner nodes of the group's line with evenly spaced ones along the given pieces. The
// pieces are indexed by size here, whereas CutSmoothLine gives them by group for one size. They
// are taken by value because repeated points are removed from them. The two end nodes are kept and
// reused, so whatever else refers to their points stays connected.
void CTAssemblingModify::ResampleLine(CAssemblingGroup& g, std::vector<CPointList> pieces, int inner,
                                      bool seamsFollow, bool everySize) {
    CGStyle* style = GetStyle();
    if (!style || !g.m_pLine || inner < 1) return;
    const int sizes = style->GetSizeCount();
    CGDCtrlPointList old;
    g.m_pLine->GetNodes(&old);
    if (old.GetCount() < 2) return;
    // A piece cut where the smoothing line starts (or ends) on a seam is one
    // point, maybe repeated: dividing it would pile every node onto it.
    for (CPointList& piece : pieces) RemoveDuplicatePointsOpen(piece);
    auto usable = [&](int s) {
        return s >= 0 && s < static_cast<int>(pieces.size()) && pieces[static_cast<std::size_t>(s)].GetCount() >= 2;
    };
    // Checked before anything is created or moved, so a refusal leaves the line as it was. Unless
    // every size is asked for, the base size alone is required, as it stands in for the missing
    // ones.
    if (everySize) {
        for (int s = 0; s < sizes; ++s)
            if (!usable(s)) return;
    } else if (!usable(style->GetBaseSizeIndex())) {
        return;
    }
    CGDCtrlPoint* first = old.GetHead();
    CGDCtrlPoint* last = old.GetTail();
    // A new point lives where the working line's own points live.
    CGPattern* piece = g.m_pLine->GetOwnerPattern();
    CGDCtrlPointList nodes;
    // Both ends become corners, so the curve through the new nodes does not run on smoothly past
    // them.
    first->m_nType = NODE_CORNER;
    first->m_nGrading = 1;
    nodes.AddTail(first);
    for (int k = 1; k <= inner; ++k) {
        auto* point = piece ? new CGDPPoint(piece, g_LineColor, 0) : new CGDPPoint(style, g_LineColor, 0);
        if (piece) piece->AddCtrlPoint(point);
        else style->AddCtrlPoint(point);
        for (int s = 0; s < sizes; ++s) {
            // A new point needs a position in each size. Where the size has no usable piece it
            // takes the base size's position, while the end nodes are left alone in such a size
            // further down.
            const int from = usable(s) ? s : style->GetBaseSizeIndex();
            if (!usable(from)) continue;
            const CPointList& part = pieces[static_cast<std::size_t>(from)];
            CPoint at = part.GetHead();
            // Divides the piece into inner + 1 equal parts: with 3 inner nodes and a length of 400
            // they come to lie at 100, 200 and 300.
            PointAtDistanceFromPos(part, part.GetHeadPosition(), k * ExactPolylineLength(part) / (inner + 1), at);
            point->SetPos(s, at.x, at.y);
        }
        auto* node = new CGDCtrlPoint();
        node->m_nType = NODE_CURVE;
        node->m_pPoint = point;
        nodes.AddTail(node);
    }
    last->m_nType = NODE_CORNER;
    last->m_nGrading = 1;
    nodes.AddTail(last);
    for (int s = 0; s < sizes; ++s) {
        if (!usable(s)) continue;
        const CPointList& part = pieces[static_cast<std::size_t>(s)];
        first->m_pPoint->SetPos(s, part.GetHead().x, part.GetHead().y);
        last->m_pPoint->SetPos(s, part.GetTail().x, part.GetTail().y);
    }
    // The handles of the old end nodes belong to the shape that goes.
    first->m_pStartTangent = first->m_pEndTangent = nullptr;
    last->m_pStartTangent = last->m_pEndTangent = nullptr;
    g.m_pLine->SetNodes(nodes);
    g.m_pLine->MarkChanged(-1);
    // The incoming seam meets the line's first node and the outgoing seam its last, so each seam
    // is paired with that end. With seamsFollow the seam's head moves to the line's end; without
    // it the line's end moves to the stored seam's head.
    for (auto [seam, polylines, end] : {std::tuple{g.m_pInSeam, &g.m_InSeamPolylines, first},
                                        std::tuple{g.m_pOutSeam, &g.m_OutSeamPolylines, last}}) {
        if (!seam) continue;
        if (!seamsFollow) {
            // The junction end stays where the seam's head is.
            for (int s = 0; s < sizes; ++s)
                if (usable(s) && s < static_cast<int>(polylines->size()) &&
                    !(*polylines)[static_cast<std::size_t>(s)].IsEmpty()) {
                    const CPoint head = (*polylines)[static_cast<std::size_t>(s)].GetHead();
                    end->m_pPoint->SetPos(s, head.x, head.y);
                }
            continue;
        }
        CGDPPoint* head = NodeAt(seam, true)->m_pPoint;
        for (int s = 0; s < sizes; ++s) {
            if (!usable(s)) continue;
            head->SetPos(s, end->m_pPoint->GetPos(s).x, end->m_pPoint->GetPos(s).y);
        }
        // The seam is marked as changed before its polylines are rebuilt from the moved head. The
        // rebuild keeps the stored copies, which AlignGroups works with, in agreement with the
        // line.
        seam->MarkChanged(-1);
        if (static_cast<int>(polylines->size()) == sizes)
            for (int s = 0; s < sizes; ++s)
                if (usable(s)) seam->BuildSizePolyline(s, &(*polylines)[static_cast<std::size_t>(s)]);
    }
}

// Any value other than 1 means mode 0, which deletes the smoothing line. Mode 1 builds one curve
// through all groups as they are laid out now, unless there is one already. Each group must have a
// line with nodes at this point.
void CTAssemblingModify::SetShapeMode(int mode) {
    m_nShapeMode = mode == 1 ? 1 : 0;
    CGStyle* style = GetStyle();
    if (m_nShapeMode == 0) {
        DeleteSmoothLine();
    } else if (!m_pSmoothLine && style && !m_Groups.empty()) {
        const int sizes = style->GetSizeCount();
        auto* line = new CGDPLine(style, g_LineColor, 0);
        // The line and its points are added to the style, which is where DeleteSmoothLine looks
        // for them before it deletes them.
        style->AddCtrlPoint(line);
        auto node = [&](int type, auto&& at) {
            auto* point = new CGDPPoint(style, g_LineColor, 0);
            style->AddCtrlPoint(point);
            for (int s = 0; s < sizes; ++s) {
                const CPoint p = at(s);
                point->SetPos(s, p.x, p.y);
            }
            auto* n = new CGDCtrlPoint();
            n->m_nType = type;
            n->m_nGrading = type == NODE_CORNER ? 1 : 0;
            n->m_pPoint = point;
            return n;
        };
        auto endOf = [](const CGDPLine* l, bool first) {
            CGDCtrlPointList nodes;
            l->GetNodes(&nodes);
            return (first ? nodes.GetHead() : nodes.GetTail())->m_pPoint;
        };
        CGDCtrlPointList nodes;
        const CGDPPoint* start = endOf(m_Groups.front().m_pLine, true);
        nodes.AddTail(node(NODE_CORNER, [&](int s) { return start->GetPos(s); }));
        for (const CAssemblingGroup& g : m_Groups) {
            std::vector<CPointList> polylines(static_cast<std::size_t>(sizes));
            for (int s = 0; s < sizes; ++s) g.m_pLine->BuildSizePolyline(s, &polylines[static_cast<std::size_t>(s)]);
            // Five nodes at the sixths of each group's line, for example at 100 to 500 on a length
            // of 600. The junctions get no node of their own, so the curve runs smoothly over
            // them. Three groups give 15 inner nodes and 17 with both ends.
            for (int j = 1; j <= 5; ++j)
                nodes.AddTail(node(NODE_CURVE, [&](int s) {
                    const CPointList& poly = polylines[static_cast<std::size_t>(s)];
                    CPoint at = poly.IsEmpty() ? CPoint(0, 0) : poly.GetHead();
                    if (poly.GetCount() > 1)
                        PointAtDistanceFromPos(poly, poly.GetHeadPosition(), j * ExactPolylineLength(poly) / 6.0, at);
                    return at;
                }));
        }
        const CGDPPoint* end = endOf(m_Groups.back().m_pLine, false);
        nodes.AddTail(node(NODE_CORNER, [&](int s) { return end->GetPos(s); }));
        line->SetNodes(nodes);
        line->SetClosed(0);
        line->MarkChanged(-1);
        m_pSmoothLine = line;
    }
    // The pick may still refer to the smoothing line just deleted, or to a group line that can no
    // longer be picked in this mode.
    m_pHotGroup = nullptr;
    m_PickState.m_Pick.Clear();
    AdjustMouseMove(0, m_ptLastMouse);
}

void CTAssemblingModify::DeleteGroupLines() {
    CGStyle* style = GetStyle();
    // Lines that belong to a piece are left in place; just those lying directly in the style are
    // deleted, and then the groups forget them all.
    for (CAssemblingGroup& g : m_Groups)
        for (CGDPLine* line : {g.m_pLine, g.m_pInSeam, g.m_pOutSeam})
            if (line && style && !line->GetOwnerPattern() && style->FindCtrlPoint(line)) style->DeleteCtrlPoint(line);
    m_Groups.clear();
    m_pHotGroup = nullptr;
}

// Makes the named variant the helper of this tool, and the event handlers then pass their calls on
// to it. Null means that no such variant was found or that it is this very tool, which would
// otherwise forward to itself without end.
CTAssemblingModify* CTAssemblingModify::TakeOver(const char* className, bool boxed) {
    auto* variant = dynamic_cast<CTAssemblingModify*>(FindSubTool(className));
    if (!variant || variant == this) return nullptr;
    variant->Deactivate();
    variant->Activate();
    variant->SetOwner(this);
    SetHelper(variant);
    // The box and what it caught are copied over, so the variant can finish the pick on the same
    // button-up. The caller may clear its own box only after this.
    if (boxed) {
        variant->m_bBoxPick = 1;
        variant->m_ptBoxStart = m_ptBoxStart;
        variant->m_ptBoxEnd = m_ptBoxEnd;
        variant->m_BoxElements = m_BoxElements;
        variant->m_BoxSegments = m_BoxSegments;
        variant->m_BoxSegmentSizes = m_BoxSegmentSizes;
    }
    return variant;
}

double CTAssemblingModify::PickTolerance() const {
    const CGStyle* style = GetStyle();
    // The pick radius is multiplied by the view scale for comparison with distances in model
    // units; without a style it is used as it is.
    return g_PickRadius * (style ? style->GetViewScale() : 1.0);
}

// ---- the hand-over.

int CTAssemblingModify::OnMouseMove(UINT flags, CPoint pt) {
    if (CTAssemblingModify* variant = Variant()) return variant->OnMouseMove(flags, pt);
    SetCursorId(kCursorAssemblingModify);
    m_ptLastMouse = pt;
    CPickState& state = m_PickState;
    state.m_nKindMask = PICK_AREA_DRAFTING | PICK_AREA_PIECES;
    state.m_nDetailMask = PD_ELEMENT | PD_PIECE_ELEMENT | PD_SEGMENTS;
    state.m_nElementKinds = 2;
    state.m_nPieceKinds = PK_BORDER | PK_INNER_BORDER;
    // Before a variant takes over, lines are picked in the base size alone.
    state.m_nSizeFilter = StyleBaseSize();
    state.m_pPieceFilter = nullptr;
    const int found = CTKSTool::OnMouseMove(flags, pt);
    // The first pick decides between draft lines and piece parts, and a single catch is enough for
    // that. Segments and their sizes are parallel lists and must be cut together.
    if (m_BoxElements.size() > 1) m_BoxElements.resize(1);
    if (m_BoxSegments.size() > 1) {
        m_BoxSegments.resize(1);
        m_BoxSegmentSizes.resize(1);
    }
    SetPrompt(kPromptAssemblingLines);
    RedrawToolGraphics();
    return found;
}

int CTAssemblingModify::OnLButtonDown(UINT flags, CPoint pt) {
    if (CTAssemblingModify* variant = Variant()) return variant->OnLButtonDown(flags, pt);
    // The pick is renewed at the place of the click, so the decision below does not rest on an
    // earlier cursor position.
    OnMouseMove(flags, pt);
    int result = 0;
    const CPickInfo& pick = m_PickState.m_Pick;
    if (pick.m_nKind == PICK_ELEMENT && dynamic_cast<CGDPLine*>(pick.m_pElement)) {
        // The variant gets the same click that called it up, so the user does not have to pick the
        // line again.
        if (CTAssemblingModify* variant = TakeOver(kAssemblingDraftClass, false))
            result = variant->OnLButtonDown(flags, pt);
    } else if (pick.m_nKind == PICK_PIECE_ELEMENT && pick.m_Line1.m_CtrlPoints.size() >= 2) {
        if (CTAssemblingModify* variant = TakeOver(kAssemblingPieceClass, false))
            result = variant->OnLButtonDown(flags, pt);
    } else if (!m_bBoxPick) {
        m_bBoxPick = 1;
        m_ptBoxStart = m_ptBoxEnd = pt;
        result = 1;
    }
    RedrawToolGraphics();
    return result;
}

int CTAssemblingModify::OnLButtonUp(UINT flags, CPoint pt) {
    if (CTAssemblingModify* variant = Variant()) return variant->OnLButtonUp(flags, pt);
    OnMouseMove(flags, pt);
    if (m_bBoxPick) {
        const char* className = nullptr;
        // When the box caught both, draft lines win over piece parts.
        if (!m_BoxElements.empty()) className = kAssemblingDraftClass;
        else if (!m_BoxSegments.empty()) className = kAssemblingPieceClass;
        if (className)
            if (CTAssemblingModify* variant = TakeOver(className, true)) {
                // TakeOver has copied the box by now. This tool's own is cleared before the
                // variant handles the button-up.
                ClearBoxPick();
                variant->OnLButtonUp(flags, pt);
            }
    }
    ClearBoxPick();
    RedrawToolGraphics();
    return 1;
}

int CTAssemblingModify::OnRButtonDown(UINT flags, CPoint pt) {
    if (CTAssemblingModify* variant = Variant()) return variant->OnRButtonDown(flags, pt);
    // While the groups are being adjusted the right button ends the tool; before that the base
    // class handles it.
    if (m_nStep >= 2) {
        Finish();
        return 1;
    }
    return CTKSTool::OnRButtonDown(flags, pt);
}

int CTAssemblingModify::OnRButtonUp(UINT flags, CPoint pt) {
    if (CTAssemblingModify* variant = Variant()) return variant->OnRButtonUp(flags, pt);
    return 1;
}

// ---- keys.

int CTAssemblingModify::OnShiftDown() {
    if (CTAssemblingModify* variant = Variant()) return variant->OnShiftDown();
    m_bShiftReleased = 0;
    // A key held down repeats its message. The corner is toggled on the first one alone, otherwise
    // it would flip back and forth while Shift stays down.
    if (m_bShiftHeld) return 0;
    m_bShiftHeld = 1;
    const CPickInfo& pick = m_PickState.m_Pick;
    auto* line = dynamic_cast<CGDPLine*>(pick.m_pElement);
    if (m_nStep != 2 || pick.m_nKind != PICK_POINT || !pick.m_pPoint || !line) return 0;
    CGDCtrlPoint* node = line->FindNodeOfPoint(pick.m_pPoint);
    // Handles are picked as points too. The node's own point has to be the picked one, so Shift
    // over a handle does not change the node.
    if (!node || node->m_pPoint != pick.m_pPoint) return 0;
    const int changed = ToggleNodeCorner(node, line, 0);
    if (changed) {
        line->MarkChanged(-1);
        Redraw();
    }
    return changed;
}

int CTAssemblingModify::OnShiftUp() {
    if (CTAssemblingModify* variant = Variant()) return variant->OnShiftUp();
    m_bShiftHeld = 0;
    // Reports the release once per press: OnShiftDown clears the released flag and the first
    // key-up sets it again.
    if (m_bShiftReleased) return 0;
    m_bShiftReleased = 1;
    return 1;
}

int CTAssemblingModify::OnDeleteDown() {
    if (CTAssemblingModify* variant = Variant()) return variant->OnDeleteDown();
    m_bDeleteReleased = 0;
    if (m_bDeleteHeld) return 0;
    m_bDeleteHeld = 1;
    const CPickInfo& pick = m_PickState.m_Pick;
    auto* line = dynamic_cast<CGDPLine*>(pick.m_pElement);
    if (m_nStep != 2 || pick.m_nKind != PICK_POINT || !pick.m_pPoint || !line) return 0;
    CGDCtrlPointList nodes;
    line->GetNodes(&nodes);
    // The end nodes cannot be deleted, since the junctions with the neighbouring groups and the
    // ends of the whole curve hang on them.
    if (nodes.IsEmpty() || nodes.GetHead()->m_pPoint == pick.m_pPoint || nodes.GetTail()->m_pPoint == pick.m_pPoint)
        return 0;
    const int changed = DeleteLinePoint(pick.m_pPoint, line);
    if (changed) {
        // The pick still points at the deleted point and has to be dropped before anything draws
        // or drags it.
        m_PickState.m_Pick.Clear();
        m_pHotGroup = nullptr;
    }
    Redraw();
    return changed;
}

int CTAssemblingModify::OnDeleteUp() {
    if (CTAssemblingModify* variant = Variant()) return variant->OnDeleteUp();
    m_bDeleteHeld = 0;
    if (m_bDeleteReleased) return 0;
    m_bDeleteReleased = 1;
    return 1;
}

// ---- steps 2 and 3.

int CTAssemblingModify::PickOnLine(CGDPLine* line, int s, CPoint m, bool nodesOnly) {
    const double tol = PickTolerance();
    CPickInfo& pick = m_PickState.m_Pick;
    CGDCtrlPoint* node = nullptr;
    double distance = 0;
    if (line->FindNearestNode(m.x, m.y, tol, s, &node, &distance) && node) {
        pick.m_nKind = PICK_POINT;
        pick.m_pPoint = node->m_pPoint;
        pick.m_pt = node->m_pPoint->GetPos(s);
    } else if (nodesOnly) {
        return 0;
    } else {
        CGDPPoint* handle = nullptr;
        if (line->FindNearestHandle(m.x, m.y, tol, s, &handle, &node, &distance) && handle) {
            pick.m_nKind = PICK_POINT;
            pick.m_pPoint = handle;
            pick.m_pt = handle->GetPos(s);
        } else {
            CPoint hit;
            CGDCtrlPoint *start = nullptr, *on = nullptr, *end = nullptr;
            if (!line->HitTestNodes(s, tol, m.x, m.y, &hit, &distance, &start, &on, &end)) return 0;
            pick.m_nKind = PICK_ON_LINE;
            pick.m_pPoint = nullptr;
            pick.m_pt = hit;
        }
    }
    pick.m_pPiece = nullptr;
    pick.m_nSize = s;
    pick.m_pElement = line;
    return 1;
}

int CTAssemblingModify::PickGroupPoint(UINT, CPoint pt) {
    if (m_Groups.size() < 2) return 0;
    CGStyle* style = GetStyle();
    if (!style) return 0;
    const CPoint m = style->ScreenToModel(pt);
    CPickInfo& pick = m_PickState.m_Pick;
    for (int s = 0; s < style->GetSizeCount(); ++s) {
        if (m_nWorkSize != -1 && s != m_nWorkSize) continue;
        if (!style->GetSize(s) || !style->GetSize(s)->IsShown()) continue;
        // The first hit wins, in the order of sizes and then of the chain. Where two lines meet at
        // a junction, the end of the earlier group is therefore taken before the start of the
        // later one.
        for (std::size_t k = 0; k < m_Groups.size(); ++k) {
            CAssemblingGroup& g = m_Groups[k];
            CGDPLine* line = g.m_pLine;
            if (!line || !PickOnLine(line, s, m, m_nFixedLength != 0)) continue;
            // With fixed length the junction ends stay where the seams hold them.
            if (m_nFixedLength) {
                CGDCtrlPointList nodes;
                line->GetNodes(&nodes);
                const bool first = pick.m_pPoint == nodes.GetHead()->m_pPoint;
                const bool last = pick.m_pPoint == nodes.GetTail()->m_pPoint;
                // With three groups, the first node may be picked on group 0 alone and the last
                // node on group 2 alone. A hit on any other end stops the search instead of
                // passing on to the next group, whose end may lie at the same place.
                if ((first && k != 0) || (last && k + 1 != m_Groups.size())) {
                    pick.Clear();
                    m_pHotGroup = nullptr;
                    return 0;
                }
            }
            m_pHotGroup = &g;
            return 1;
        }
    }
    return 0;
}

int CTAssemblingModify::PickSmoothLine(CPoint pt) {
    CGStyle* style = GetStyle();
    if (!style || !m_pSmoothLine) return 0;
    const CPoint m = style->ScreenToModel(pt);
    for (int s = 0; s < style->GetSizeCount(); ++s) {
        if (m_nWorkSize != -1 && s != m_nWorkSize) continue;
        if (!style->GetSize(s) || !style->GetSize(s)->IsShown()) continue;
        if (PickOnLine(m_pSmoothLine, s, m, false)) return 1;
    }
    return 0;
}

int CTAssemblingModify::PickFlipLine(CPoint pt) {
    CGStyle* style = GetStyle();
    if (!style || m_Groups.size() < 2) return 0;
    const CPoint m = style->ScreenToModel(pt);
    AddCursorText(m.x, m.y, CCursorText(m, LoadResString(kPromptAssemblingFlipLine)));
    const double tol = PickTolerance();
    for (int s = 0; s < style->GetSizeCount(); ++s) {
        if (m_nWorkSize != -1 && s != m_nWorkSize) continue;
        if (!style->GetSize(s) || !style->GetSize(s)->IsShown()) continue;
        // Starts at 1 because the first group stays at home and FlipGroupsFrom refuses it.
        for (std::size_t k = 1; k < m_Groups.size(); ++k) {
            CGDPLine* line = m_Groups[k].m_pLine;
            CPoint hit;
            double distance = 0;
            CGDCtrlPoint *start = nullptr, *on = nullptr, *end = nullptr;
            if (!line || !line->HitTestNodes(s, tol, m.x, m.y, &hit, &distance, &start, &on, &end)) continue;
            CPickInfo& pick = m_PickState.m_Pick;
            pick.m_nKind = PICK_ELEMENT;
            pick.m_pt = hit;
            pick.m_nSize = s;
            pick.m_pElement = line;
            m_pHotGroup = &m_Groups[k];
            return 1;
        }
    }
    return 0;
}

int CTAssemblingModify::PickExtra(UINT, CPoint) {
    // Finds nothing and leaves the pick empty, so AdjustMouseMove reports no hit when the groups
    // were missed as well.
    m_PickState.m_Pick.Clear();
    return 0;
}

// Turns the direction to the nearest multiple of 45 degrees and projects the drag onto it. From
// (0,0) a drag to (100,80) lies at about 39 degrees and snaps to 45; its length along that
// direction is about 127, which gives (90,90). A drag of no length has no direction and is
// returned unchanged.
CPoint CTAssemblingModify::ConstrainDirection(CPoint start, CPoint point) {
    const double dx = point.x - start.x, dy = point.y - start.y;
    const double r = std::hypot(dx, dy);
    if (r == 0) return point;
    // The nearest of the eight directions 45 degrees apart.
    const double step = std::atan(1.0);
    const double a = std::round(std::atan2(dy, dx) / step) * step;
    const double along = dx * std::cos(a) + dy * std::sin(a);
    return CPoint(start.x + static_cast<int>(std::lround(along * std::cos(a))),
                  start.y + static_cast<int>(std::lround(along * std::sin(a))));
}

// Decides what dragging the point does: 0 moves it freely, 1 slides the end of one seam, 2 slides
// the joint on both seams. Inner nodes, handles and the two outer ends of the chain are free.
// Matched at the heads, the two lines meet at each junction, so a junction end gives 2.
int CTAssemblingModify::GetDragMode(int size, const CGDPPrimitive* point, const CAssemblingGroup* group,
                                    int matchEnd, CAssemblingGroups& groups) const {
    if (!group || !group->m_pLine) return 0;
    CGDCtrlPointList nodes;
    group->m_pLine->GetNodes(&nodes);
    if (nodes.IsEmpty()) return 0;
    const bool first = nodes.GetHead()->m_pPoint == point, last = nodes.GetTail()->m_pPoint == point;
    if (!first && !last) return 0;
    if ((first && group == &groups.front()) || (last && group == &groups.back())) return 0;
    if (matchEnd == 1) return 2;
    const CAssemblingGroup* other = first ? PrevGroup(group, groups) : NextGroup(group, groups);
    if (!other || !other->m_pLine) return 1;
    CGDCtrlPointList otherNodes;
    other->m_pLine->GetNodes(&otherNodes);
    const CGDPPoint* facing = first ? otherNodes.GetTail()->m_pPoint : otherNodes.GetHead()->m_pPoint;
    const auto* here = dynamic_cast<const CGDPPoint*>(point);
    if (!here || !facing) return 1;
    const CPoint a = here->GetPos(size), b = facing->GetPos(size);
    // Matched at the far ends, seams of unequal length leave a gap between the two line ends. If
    // they lie within the pick tolerance they move as one joint, otherwise the picked end moves
    // alone.
    return std::hypot(double(a.x - b.x), double(a.y - b.y)) <= PickTolerance() ? 2 : 1;
}


// The shortest length a seam may be cut to: five millimetres more than what lies between its
// second node and its tail, so the head cannot be dragged past that node. With 100 units to the
// millimetre and 1200 units behind the second node, the minimum is 1700.
double CTAssemblingModify::MinSeamLength(int size, CGDPLine* seam) {
    const CGStyle* style = seam ? seam->GetStyle() : nullptr;
    if (!style) return 0;
    const int mm = style->GetUnitsPerMM();
    CPointList polyline, rest;
    seam->BuildSizePolyline(size, &polyline);
    POSITION pos = seam->GetFirstNodePosition();
    if (pos) seam->GetNextNode(pos);
    const CGDCtrlPoint* second = pos ? seam->GetNodeAt(pos) : nullptr;
    double beyond = 0;
    if (second && second->m_pPoint && !polyline.IsEmpty()) {
        const CPoint at = second->m_pPoint->GetPos(size);
        if (PolylinePointToEnd(mm, polyline, at.x, at.y, rest)) beyond = ExactLength(rest);
    }
    return 5.0 * mm + beyond;
}

// Changes the length of one seam at its head and takes the line's end along, while the facing seam
// keeps its length. The wanted length is measured on the laid-out chain, under the cursor; the
// change is made at home, after which the chain is laid together again.
int CTAssemblingModify::DragSeamEnd(UINT flags, CPoint pt) {
    CGStyle* style = GetStyle();
    CPickInfo& pick = m_PickState.m_Pick;
    CAssemblingGroup* g = m_pHotGroup;
    if (!style || !g || !g->m_pLine || !pick.m_pPoint) return 0;
    const int s = pick.m_nSize, mm = style->GetUnitsPerMM(), sizes = style->GetSizeCount();
    const CPoint m = style->ScreenToModel(pt);
    const bool atStart = NodeAt(g->m_pLine, true)->m_pPoint == pick.m_pPoint;
    CAssemblingGroup* n = atStart ? PrevGroup(g, m_Groups) : NextGroup(g, m_Groups);
    CGDPLine* seam = atStart ? g->m_pInSeam : g->m_pOutSeam;
    std::vector<CPointList>& stored = atStart ? g->m_InSeamPolylines : g->m_OutSeamPolylines;
    if (!n || !n->m_pLine || !seam || static_cast<int>(stored.size()) != sizes) return 0;
    const std::vector<CPointList>& facing = atStart ? n->m_OutSeamPolylines : n->m_InSeamPolylines;
    if (static_cast<int>(facing.size()) != sizes) return 0;
    const CPoint q = NodeAt(n->m_pLine, !atStart)->m_pPoint->GetPos(s);
    double wanted = 0;
    // Near the end of the neighbour's line the seam takes exactly the length of the facing one, so
    // the two ends can meet. Holding Ctrl turns this snapping off.
    if (PointDistance(m, q) < PickTolerance() && !(flags & MK_CONTROL)) {
        wanted = ExactLength(facing[static_cast<std::size_t>(s)]);
    } else {
        CPointList current;
        seam->BuildSizePolyline(s, &current);
        if (current.GetCount() < 2) return 0;
        wanted = ExactLength(SeamBeyondFoot(mm, current, m));
    }
    // Refused while the chain is still laid out, so a drag that goes too far leaves the last good
    // state standing.
    if (wanted < MinSeamLength(s, seam)) return 0;
    // The other sizes follow when all sizes are being worked on, the dragged one is the base size
    // and matching is not limited to one size.
    const bool everySize = m_nWorkSize == -1 && s == style->GetBaseSizeIndex() && !g_MatchOneSize;
    for (CAssemblingGroup& each : m_Groups) each.Restore(everySize ? -1 : s);
    // Taken after Restore, so these are distances between home positions. If a size lay at (110,5)
    // and the dragged one at (100,0), the offset is (10,5); a new end at (90,0) puts that size at
    // (100,5).
    std::vector<CSize> offsets;
    for (int i = 0; i < sizes; ++i) {
        const CPoint at = pick.m_pPoint->GetPos(i), base = pick.m_pPoint->GetPos(s);
        offsets.emplace_back(at.x - base.x, at.y - base.y);
    }
    CPointList home;
    seam->BuildSizePolyline(s, &home);
    if (home.GetCount() < 2) return 0;
    CPoint x;
    // The home seam is read from the line, while the cut goes into the stored polyline. In this
    // size the code does not write to the seam's own head node.
    stored[static_cast<std::size_t>(s)] = SeamOfLength(mm, home, wanted, &x);
    pick.m_pPoint->SetPos(s, x.x, x.y);
    if (everySize) {
        CGDPPoint* seamHead = NodeAt(seam, true)->m_pPoint;
        for (int i = 0; i < sizes; ++i) {
            if (i == s) continue;
            const CSize d = offsets[static_cast<std::size_t>(i)];
            pick.m_pPoint->SetPos(i, x.x + d.cx, x.y + d.cy);
            seamHead->SetPos(i, x.x + d.cx, x.y + d.cy);
        }
        seam->MarkChanged(-1);
        // The dragged size is left out: its stored polyline was set above, and rebuilding it from
        // the line would overwrite the new length.
        for (int i = 0; i < sizes; ++i)
            if (i != s) seam->BuildSizePolyline(i, &stored[static_cast<std::size_t>(i)]);
    }
    g->m_pLine->MarkChanged(-1);
    // Restore has sent the groups home, so the chain has to be laid together again before anything
    // is drawn.
    AlignGroups(everySize ? -1 : s, m_nMatchEnd, m_Groups);
    // x is a home position, while the mark is drawn in the laid-out chain.
    pick.m_pt = IntoCurrentPosition(*g, s, x);
    return 1;
}

// Slides the junction between two groups along both seams at once. c is always the earlier group
// and d the later one, whichever of the two line ends was picked.
int CTAssemblingModify::DragJoint(UINT, CPoint pt) {
    CGStyle* style = GetStyle();
    CPickInfo& pick = m_PickState.m_Pick;
    CAssemblingGroup* g = m_pHotGroup;
    if (!style || !g || !g->m_pLine || !pick.m_pPoint) return 0;
    const int s = pick.m_nSize, mm = style->GetUnitsPerMM(), sizes = style->GetSizeCount();
    const auto si = static_cast<std::size_t>(s);
    const CPoint m = style->ScreenToModel(pt);
    const bool atStart = NodeAt(g->m_pLine, true)->m_pPoint == pick.m_pPoint;
    CAssemblingGroup* c = atStart ? PrevGroup(g, m_Groups) : g;
    CAssemblingGroup* d = atStart ? g : NextGroup(g, m_Groups);
    if (!c || !d || !c->m_pLine || !d->m_pLine || !c->m_pOutSeam || !d->m_pInSeam) return 0;
    if (static_cast<int>(c->m_OutSeamPolylines.size()) != sizes || static_cast<int>(d->m_InSeamPolylines.size()) != sizes)
        return 0;
    CPointList current;
    c->m_pOutSeam->BuildSizePolyline(s, &current);
    if (current.GetCount() < 2) return 0;
    // h is the change in length, negative when the seams get shorter, and both seams take the same
    // change, so their difference in length stays as it was. With 5000 stored on c, 4800 on d and
    // 5300 left beyond the cursor's foot, h is 300 and the new lengths are 5300 and 5100.
    const double h = ExactLength(SeamBeyondFoot(mm, current, m)) - ExactLength(c->m_OutSeamPolylines[si]);
    const double lc = ExactLength(c->m_OutSeamPolylines[si]) + h;
    const double ld = ExactLength(d->m_InSeamPolylines[si]) + h;
    // The minimum counts for shortening alone. A seam that is already below it can still be
    // lengthened.
    if (h < 0 && (MinSeamLength(s, c->m_pOutSeam) > lc || MinSeamLength(s, d->m_pInSeam) > ld)) return 0;
    const bool everySize = m_nWorkSize == -1 && s == style->GetBaseSizeIndex() && !g_MatchOneSize;
    for (CAssemblingGroup& each : m_Groups) each.Restore(everySize ? -1 : s);
    CGDPPoint* endC = NodeAt(c->m_pLine, false)->m_pPoint;
    CGDPPoint* startD = NodeAt(d->m_pLine, true)->m_pPoint;
    auto offsetsOf = [&](const CGDPPoint* p) {
        std::vector<CSize> out;
        for (int i = 0; i < sizes; ++i) out.emplace_back(p->GetPos(i).x - p->GetPos(s).x, p->GetPos(i).y - p->GetPos(s).y);
        return out;
    };
    // Both sets of offsets are taken before the first slide, so that no point moved by it can
    // enter the offsets of the second.
    const std::vector<CSize> offsetsC = offsetsOf(endC), offsetsD = offsetsOf(startD);
    // Each seam at home cut or lengthened at its head; its line end follows.
    auto slide = [&](CGDPLine* seam, std::vector<CPointList>& stored, double length, CGDPPoint* end,
                     const std::vector<CSize>& offsets) {
        CPointList home;
        seam->BuildSizePolyline(s, &home);
        if (home.GetCount() < 2) return;
        CPoint x;
        stored[si] = SeamOfLength(mm, home, length, &x);
        end->SetPos(s, x.x, x.y);
        // When one size alone is worked on, its stored polyline and line end are all that change;
        // the other sizes keep their seams.
        if (!everySize) return;
        CGDPPoint* seamHead = NodeAt(seam, true)->m_pPoint;
        for (int i = 0; i < sizes; ++i) {
            if (i == s) continue;
            const CSize o = offsets[static_cast<std::size_t>(i)];
            end->SetPos(i, x.x + o.cx, x.y + o.cy);
            seamHead->SetPos(i, x.x + o.cx, x.y + o.cy);
        }
        seam->MarkChanged(-1);
        for (int i = 0; i < sizes; ++i)
            if (i != s) seam->BuildSizePolyline(i, &stored[static_cast<std::size_t>(i)]);
    };
    slide(c->m_pOutSeam, c->m_OutSeamPolylines, lc, endC, offsetsC);
    slide(d->m_pInSeam, d->m_InSeamPolylines, ld, startD, offsetsD);
    c->m_pLine->MarkChanged(-1);
    d->m_pLine->MarkChanged(-1);
    AlignGroups(everySize ? -1 : s, m_nMatchEnd, m_Groups);
    pick.m_pt = IntoCurrentPosition(*d, s, startD->GetPos(s));
    return 1;
}

int CTAssemblingModify::AdjustMouseMove(UINT flags, CPoint pt) {
    SetCursorId(m_nFixedLength ? kCursorAssemblingFixedLength : kCursorAssemblingModify);
    m_ptLastMouse = pt;
    ClearCursorTexts();
    const int ctrl = (flags & MK_CONTROL) ? 1 : 0;
    m_bDeleteHeld = ctrl;
    m_bDeleteReleased = !ctrl;
    // The Shift state comes with the mouse message, so it is right again after a press or release
    // that the key handlers did not get.
    const int shift = (flags & MK_SHIFT) ? 1 : 0;
    m_bShiftHeld = shift;
    m_bShiftReleased = !shift;
    CGStyle* style = GetStyle();
    int found = 0;
    if (m_nStep == 2) {
        m_pHotGroup = nullptr;
        m_PickState.m_Pick.Clear();
        // While Ctrl is held, step 2 picks nothing and the pick stays cleared.
        if (ctrl) {
        } else if (m_nFlipMode && m_nShapeMode == 0) {
            found = PickFlipLine(pt);
        } else if (m_nShapeMode == 1) {
            found = PickSmoothLine(pt);
        } else {
            found = PickGroupPoint(flags, pt);
            if (!found) found = PickExtra(flags, pt);
        }
    } else if (m_nStep == 3 && style) {
        CPickInfo& pick = m_PickState.m_Pick;
        CPoint m = style->ScreenToModel(pt);
        auto* line = dynamic_cast<CGDPLine*>(pick.m_pElement);
        if (m_nDragMode == 0 && pick.m_pPoint && line && m_nFixedLength) {
            // The line keeps the length it had at the button-down; Shift plays no part.
            MovePointKeepLength(pick.m_nSize, line, pick.m_pPoint, m.x, m.y, m_dKeptLength);
            line->MarkChanged(-1);
            pick.m_pt = pick.m_pPoint->GetPos(pick.m_nSize);
            CPointList polyline;
            line->BuildSizePolyline(pick.m_nSize, &polyline);
            CCursorText text;
            text.SetLengthText("L = ", PolylineLength(polyline), style->GetUnitsPerMM());
            AddCursorText(m.x, m.y, text);
            found = 1;
        } else if (m_nDragMode == 0 && pick.m_pPoint && line) {
            if (shift) {
                m = ConstrainDirection(m_ptDragStart, m);
                CCursorText text;
                text.SetLengthText(LoadResString(kTextAssemblingOffset), PointDistance(m_ptDragStart, m),
                                   style->GetUnitsPerMM());
                AddCursorText(m.x, m.y, text);
            }
            // Moving a point in the base size while all sizes are worked on goes through
            // MovePoint; otherwise the position is set in the picked size alone.
            if (m_nWorkSize == -1 && pick.m_nSize == style->GetBaseSizeIndex() && !g_MatchOneSize)
                MovePoint(pick.m_pPoint, pick.m_nSize, m.x, m.y);
            else
                pick.m_pPoint->SetPos(pick.m_nSize, m.x, m.y);
            line->MarkChanged(-1);
            pick.m_pt = m;
            found = 1;
        } else if (m_nDragMode == 1) {
            found = DragSeamEnd(flags, pt);
        } else if (m_nDragMode == 2) {
            found = DragJoint(flags, pt);
        }
    }
    SetPrompt(m_nStep >= 2 ? kPromptAssemblingAdjust : kIdlePromptId);
    RedrawToolGraphics();
    return found;
}

// A drag runs from one click to the next and not with the button held: the click that comes during
// step 3 drops the point where it is and returns to picking.
int CTAssemblingModify::AdjustButtonDown(UINT flags, CPoint pt) {
    if (m_nStep == 3) {
        BackToPicking();
        AdjustMouseMove(flags, pt);
        return 1;
    }
    CPickInfo& pick = m_PickState.m_Pick;
    auto* line = dynamic_cast<CGDPLine*>(pick.m_pElement);
    if (pick.m_nKind == PICK_POINT && pick.m_pPoint && line) {
        // The smoothing line belongs to no group, so its points are moved freely.
        m_nDragMode = m_nShapeMode == 1 ? 0 : GetDragMode(pick.m_nSize, pick.m_pPoint, m_pHotGroup, m_nMatchEnd, m_Groups);
        if (m_nFixedLength) {
            CPointList polyline;
            line->BuildSizePolyline(pick.m_nSize, &polyline);
            // The length is taken once, at the start. Measured again on every mouse move, it would
            // drift with the rounding of each step.
            PolylineLengthEx(polyline, m_dKeptLength);
        }
        m_ptDragStart = pick.m_pt;
        m_nStep = 3;
        return 1;
    }
    // Has to come before the attaching below, because the line to flip is an element pick as well
    // and would otherwise be handed to ToggleAttachedLine.
    if (pick.m_nKind == PICK_ELEMENT && line && m_nFlipMode) {
        if (m_pHotGroup) FlipGroupsFrom(m_nWorkSize, m_pHotGroup, m_nMatchEnd, m_Groups);
        m_nFlipMode = 0;
        m_Dialog.m_bFlipGroup = 0;
        m_Dialog.UpdateData(FALSE);
        m_pHotGroup = nullptr;
        pick.Clear();
        return 1;
    }
    if (pick.m_nKind == PICK_ELEMENT && line) return ToggleAttachedLine(m_nWorkSize, line, m_Groups);
    if (pick.m_nKind == PICK_PIECE_ELEMENT && pick.m_pHost) {
        CLineRef ref = pick.m_Line1;
        ref.m_pCurve = pick.m_pHost;
        return ToggleAttachedElement(ref, m_Groups);
    }
    // A click on the line between its nodes inserts a point and starts dragging it at once. The
    // new point is not an end of the line, so it moves freely.
    if (IsOnLinePick(pick.m_nKind) && line) {
        CGDCtrlPoint* node = nullptr;
        if (!InsertPointOnLine(pick.m_nSize, line, pick.m_pt.x, pick.m_pt.y, &node) || !node) return 0;
        // The size is saved because Clear empties the pick that holds it.
        const int size = pick.m_nSize;
        pick.Clear();
        pick.m_nKind = PICK_POINT;
        pick.m_pPoint = node->m_pPoint;
        pick.m_pt = node->m_pPoint->GetPos(size);
        pick.m_nSize = size;
        pick.m_pElement = line;
        m_ptDragStart = pick.m_pt;
        m_nDragMode = 0;
        m_nStep = 3;
        return 1;
    }
    return 0;
}

void CTAssemblingModify::BackToPicking() {
    m_nStep = 2;
    m_pHotGroup = nullptr;
    m_PickState.m_Pick.Clear();
}

void CTAssemblingModify::Cancel() {
    if (CTAssemblingModify* variant = Variant()) {
        variant->Cancel();
        return;
    }
    CTKSTool::Cancel();
    RedrawToolGraphics();
}

void CTAssemblingModify::Finish() {
    if (CTAssemblingModify* variant = Variant()) {
        variant->Finish();
        return;
    }
    // Reset runs before the base class finishes, so the dialog is hidden and the groups and the
    // smoothing line are gone by then.
    Reset();
    CTKSTool::Finish();
    RedrawToolGraphics();
}

int CTAssemblingModify::UndoStep() {
    if (CTAssemblingModify* variant = Variant()) return variant->UndoStep();
    // While no variant has taken over, going back a step means starting again from nothing.
    Reset();
    return 1;
}

int CTAssemblingModify::CanUndoStep() {
    if (CTAssemblingModify* variant = Variant()) return variant->CanUndoStep();
    return m_nStep > 0 || m_bBoxPick;
}

namespace {

// The polyline carried from the group's current position back home in the
// size; empty when the group is not laid out there.
CPointList HomePolyline(const CAssemblingGroup& g, int size, const CPointList& now) {
    // The entry is read without a range check, so the caller makes sure that there is one per
    // size; DrawGroups does so.
    const CPointList& align = g.m_AlignPoints[static_cast<std::size_t>(size)];
    if (align.GetCount() != 4) return {};
    POSITION pos = align.GetHeadPosition();
    const CPoint p0 = align.GetNext(pos), p1 = align.GetNext(pos), p2 = align.GetNext(pos), p3 = align.GetNext(pos);
    CPointList home = now;
    double cosA = 1.0, sinA = 0.0;
    // The reverse of IntoCurrentPosition: turn about p2 first, then shift. With p0 (0,0), p1
    // (100,0), p2 (500,200) and p3 (500,300), (500,300) turns to (600,200) and shifts to (100,0).
    if (AngleCosSin(p2, p3, p0, p1, cosA, sinA)) CAssemblingGroup::RotateRefPoints(home, p2.x, p2.y, cosA, sinA);
    CAssemblingGroup::TranslateRefPoints(home, p0.x - p2.x, p0.y - p2.y);
    // A flipped group was mirrored at home before it was laid out, so its mirroring is undone
    // last, once the polyline is home again. Without this the dotted outline would show the
    // mirrored shape and not the one in the model.
    if (g.m_bFlipped && static_cast<int>(g.m_FlipAxes.size()) > size) {
        const CPointList& axis = g.m_FlipAxes[static_cast<std::size_t>(size)];
        if (axis.GetCount() == 2 && axis.GetHead() != axis.GetTail()) {
            CPointList mirrored;
            MirrorPointList2P(home, axis.GetHead(), axis.GetTail(), mirrored);
            home = mirrored;
        }
    }
    return home;
}

}  // namespace

void CTAssemblingModify::DrawGroups(CDC* dc, int size) {
    CGStyle* style = GetStyle();
    if (!style) return;
    const float width = ToolLineWidth();
    for (int s = 0; s < style->GetSizeCount(); ++s) {
        if ((size != -1 && s != size) || !style->GetSize(s) || !style->GetSize(s)->IsShown()) continue;
        for (std::size_t k = 0; k < m_Groups.size(); ++k) {
            CAssemblingGroup& g = m_Groups[k];
            // Neighbouring groups alternate between two colours, which keeps the junctions visible
            // where the lines run on as one curve.
            const COLORREF colour = k % 2 ? g_MarkColor3 : g_MarkColor2;
            CPointList polyline;
            if (m_nShapeMode == 0 && g.m_pLine && g.m_pLine->BuildSizePolyline(s, &polyline)) {
                DrawPointList(nullptr, dc, polyline, 0, width, colour);
                // Where the group lies in the model, dotted.
                if (k > 0 && m_nShapeMode == 0 && static_cast<int>(g.m_AlignPoints.size()) == style->GetSizeCount())
                    if (const CPointList home = HomePolyline(g, s, polyline); !home.IsEmpty())
                        DrawPointList(nullptr, dc, home, 2, width, colour);
            }
            if (static_cast<int>(g.m_AttachedPolylines.size()) == style->GetSizeCount())
                for (const CLineRef& ref : g.m_AttachedPolylines[static_cast<std::size_t>(s)])
                    DrawPointList(nullptr, dc, ref.m_Polyline, 0, width, g_MarkColor4);
            // The stored polylines are drawn here and not the seam lines, so a seam appears with
            // the length it has been cut or lengthened to.
            for (const std::vector<CPointList>* seams : {&g.m_InSeamPolylines, &g.m_OutSeamPolylines})
                if (static_cast<int>(seams->size()) == style->GetSizeCount())
                    DrawPointList(nullptr, dc, (*seams)[static_cast<std::size_t>(s)], 2, width, colour);
        }
        CPointList smooth;
        if (m_pSmoothLine && m_pSmoothLine->BuildSizePolyline(s, &smooth))
            DrawPointList(nullptr, dc, smooth, 0, width, g_MarkColor1);
    }
}

void CTAssemblingModify::DrawAdjusting(CDC* dc) {
    DrawGroups(dc, m_nWorkSize);
    // Over the groups: what a click would attach.
    DrawAttachable(dc);
    const float width = ToolLineWidth();
    const CPickInfo& pick = m_PickState.m_Pick;
    if (m_nStep == 3) {
        // The guide goes with the direction lock on Shift, which works for free drags without
        // fixed length.
        if (m_bShiftHeld && m_nDragMode == 0 && !m_nFixedLength) {
            CPointList guide;
            guide.AddTail(m_ptDragStart);
            guide.AddTail(pick.m_pt);
            DrawPointList(nullptr, dc, guide, 0, width, g_MarkColor1);
        }
        DrawXMark(nullptr, dc, pick.m_pt.x, pick.m_pt.y, g_MarkColor1, g_PointMarkSize2);
    } else if (m_nFlipMode && pick.m_nKind == PICK_ELEMENT && pick.m_pElement) {
        CPointList polyline;
        if (auto* line = dynamic_cast<CGDPLine*>(pick.m_pElement); line && line->BuildSizePolyline(pick.m_nSize, &polyline))
            DrawPointList(nullptr, dc, polyline, 0, width, g_MarkColor1);
    } else {
        DrawHotGroup(dc);
    }
}

void CTAssemblingModify::DrawAttachable(CDC* dc) {
    // A border part shows alone, not its whole border.
    if (DrawPickedBorderSegment(dc, PK_BORDER | PK_INNER_BORDER, ToolLineWidth())) return;
    // A pick on the groups' own lines is marked by the adjusting drawing, in
    // the frame the groups are laid out in; the base marks would add a second
    // copy in the piece's frame and a reference mark the group picks never set.
    const CPickInfo& pick = m_PickState.m_Pick;
    // A pick outside the groups is highlighted here. Once a group line is under the cursor
    // m_pHotGroup is set and DrawHotGroup does the marking instead.
    if (m_nStep == 2 && !m_pHotGroup) {
        if (pick.m_nKind == PICK_PIECE_ELEMENT) HighlightPrimitive(dc, pick.m_pHost, pick.m_nSize, true);
        else if (pick.m_nKind == PICK_ELEMENT) HighlightDraftElement(dc, pick.m_pElement);
    }
    DrawWithoutPick(dc);
}

void CTAssemblingModify::DrawHotGroup(CDC* dc) {
    const CPickInfo& pick = m_PickState.m_Pick;
    CPointList polyline;
    // The line under the cursor stands out; not the smoothing line's groups.
    if (m_pHotGroup && m_pHotGroup->m_pLine && m_nShapeMode == 0 &&
        m_pHotGroup->m_pLine->BuildSizePolyline(pick.m_nSize, &polyline))
        DrawPointList(nullptr, dc, polyline, 0, ToolLineWidth(), g_MarkColor1);
    // Nodes and handles get a point mark and a place on the line a cross, which shows whether a
    // click would drag an existing point or insert a new one.
    if (pick.m_nKind == PICK_POINT)
        DrawPointMark(nullptr, dc, pick.m_pt.x, pick.m_pt.y, g_MarkColor1, g_PointDotSize, g_PointMarkSize2);
    else if (IsOnLinePick(pick.m_nKind))
        DrawXMark(nullptr, dc, pick.m_pt.x, pick.m_pt.y, g_MarkColor1, g_PointMarkSize2);
}

void CTAssemblingModify::Draw(CDC* dc) {
    if (CTAssemblingModify* variant = Variant()) {
        variant->Draw(dc);
        return;
    }
    DrawPicking(dc);
}

void CTAssemblingModify::DrawPicking(CDC* dc) {
    // While a box is open the pick engine leaves the pick as the button-down
    // found it, and a box opens only where that found no line to take: the
    // base then draws the box and what it catches, and no pick.
    if (!DrawPickedBorderSegment(dc, PK_BORDER | PK_INNER_BORDER, ToolLineWidth())) CTKSTool::Draw(dc);
}
