// The groups of the move-rotate adjustment: the working copies, the placement
// of each group onto the one before it and back, the sliding of a match along
// a seam and the write-back. The placement is a rigid move, applied to a
// point's position in every size alike, so the grades of the copies turn
// with them and come back unchanged.
#include "tools/adjust/MoveRotateModify.h"

#include "geometry/Offsets.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineLocate.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace {

// Returns -1 when the item is absent. Callers use the index to reach the matching entry of a
// parallel list.
template <class T>
int IndexIn(const std::vector<T*>& list, const T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

// Nulls and repeats are dropped. The placement relies on this: a point shared by two lines and
// listed twice would be moved twice.
template <class T>
void PushOnce(std::vector<T*>& list, T* item) {
    if (item && IndexIn(list, item) < 0) list.push_back(item);
}

// The points a line's nodes stand on and their handles.
void LinePoints(const CGDPLine* line, std::vector<CGDPPoint*>& out) {
    // Handles are gathered along with the node points, because a curve keeps its shape under a
    // move only if its handles travel too. PushOnce drops the handles a node does not have.
    for (POSITION pos = line->GetFirstNodePosition(); pos;) {
        const CGDCtrlPoint* node = line->GetNextNode(pos);
        PushOnce(out, node->m_pPoint);
        PushOnce(out, node->m_pStartTangent);
        PushOnce(out, node->m_pEndTangent);
    }
}

// A shift followed by a turn about the pivot. The pivot is given in shifted coordinates, and the
// defaults leave a point where it is.
struct CRigidMove {
    int dx = 0, dy = 0;
    CPoint pivot{0, 0};
    double cosA = 1.0, sinA = 0.0;
};

// From (from1 -> from2) onto (to1 -> to2): from1 lands on to1, the direction
// turns onto the other's.
CRigidMove MoveOnto(CPoint from1, CPoint from2, CPoint to1, CPoint to2) {
    // Taking (0,0)-(10,0) onto (100,50)-(100,60) shifts by (100,50), which brings the second end
    // to (110,50), and the quarter turn about (100,50) then puts it on (100,60). Nothing is
    // scaled: onto a target 20 long, the second end still lands 10 from the first.
    CRigidMove m;
    m.dx = to1.x - from1.x;
    m.dy = to1.y - from1.y;
    m.pivot = to1;
    // When no angle can be had from the two directions, the move is a plain shift.
    if (!AngleCosSin(from1, from2, to1, to2, m.cosA, m.sinA)) {
        m.cosA = 1.0;
        m.sinA = 0.0;
    }
    return m;
}

// The shift has to come first. It brings the first end onto the pivot, where the turn no longer
// moves it.
CPoint Apply(const CRigidMove& m, CPoint p) {
    CPoint q(p.x + m.dx, p.y + m.dy);
    RotatePointInPlace(q, m.pivot, m.sinA, m.cosA);
    return q;
}

// Uses the same order as Apply, so a moved path stays in line with the moved points.
void ApplyToList(const CRigidMove& m, const CPointList& in, CPointList& out) {
    CPointList moved;
    OffsetPointList(in, m.dx, m.dy, moved);
    RotatePointList(moved, m.pivot, m.sinA, m.cosA, out);
}

bool IsInStyle(const CGStyle* style, const CGDPPrimitive* e) { return e && style && style->FindCtrlPoint(e); }

}  // namespace

// Only the references are dropped. The copies themselves remain in the style.
void CMoveRotateSide::Reset() {
    line = lineCopy = nullptr;
    point1 = point2 = point1Copy = point2Copy = nullptr;
    path.RemoveAll();
    movedPath.RemoveAll();
    pos1 = pos2 = movedPos1 = movedPos2 = CPoint(0, 0);
}

// The two ends must differ because they give the direction a group is turned to. A side without a
// line may consist of the two positions alone, while one with a line also needs a path of at least
// two points.
bool CMoveRotateSide::IsComplete() const {
    if (pos1 == pos2) return false;
    return !line || path.GetCount() >= 2;
}

// WriteBack and DeleteAllCopies find the copies through these lists, so either has to run before a
// reset if the copies are to be dealt with.
void CMoveRotatePair::Reset() {
    hasSide1 = hasSide2 = 0;
    side1.Reset();
    side2.Reset();
    lines.clear();
    lineCopies.clear();
    points.clear();
    pointCopies.clear();
    copiedPoints.clear();
    pointCopyList.clear();
    copiedLines.clear();
    lineCopyList.clear();
}

// ---------------------------------------------------------------- copies

CGDPPoint* CTMoveRotateModify::GetPointCopy(CMoveRotatePair& group, CGDPPoint* source) {
    // A group holds one copy for each source point, and asking again returns it. Lines that meet
    // in a point therefore meet in its copy as well. The two lists are parallel: a source and its
    // copy share an index.
    CGStyle* style = GetStyle();
    if (!source || !style) return nullptr;
    if (int i = IndexIn(group.copiedPoints, source); i >= 0) return group.pointCopyList[static_cast<std::size_t>(i)];
    // The undo state is saved before the first new element enters the style.
    SaveUndoOnce();
    auto* copy = new CGDPPoint(style, 0xFFFFFF, 1);
    style->AddCtrlPoint(copy);
    copy->CopyFrom(source);
    // Hidden after CopyFrom, so the copy is out of sight whatever the source's visibility was.
    copy->SetVisible(0);
    group.copiedPoints.push_back(source);
    group.pointCopyList.push_back(copy);
    return copy;
}

CGDPLine* CTMoveRotateModify::GetLineCopy(CMoveRotatePair& group, CGDPLine* source) {
    CGStyle* style = GetStyle();
    if (!source || !style) return nullptr;
    if (int i = IndexIn(group.copiedLines, source); i >= 0) return group.lineCopyList[static_cast<std::size_t>(i)];
    SaveUndoOnce();
    CGDCtrlPointList nodes;
    // The nodes are rebuilt on the group's own point copies. A node without a handle stays without
    // one, because GetPointCopy answers null with null.
    for (POSITION pos = source->GetFirstNodePosition(); pos;) {
        const CGDCtrlPoint* s = source->GetNextNode(pos);
        auto* n = new CGDCtrlPoint();
        n->m_nType = s->m_nType;
        n->m_nGrading = s->m_nGrading;
        n->m_nSectionMode = s->m_nSectionMode;
        n->m_pPoint = GetPointCopy(group, s->m_pPoint);
        n->m_pStartTangent = GetPointCopy(group, s->m_pStartTangent);
        n->m_pEndTangent = GetPointCopy(group, s->m_pEndTangent);
        nodes.AddTail(n);
    }
    auto* copy = new CGDPLine(style, source->GetColor(), 0);
    style->AddCtrlPoint(copy);
    copy->SetNodes(nodes);
    CopyLineAttributes(source, copy);
    // This has to follow CopyLineAttributes, which shows its target.
    copy->SetVisible(0);
    copy->MarkChanged(-1);
    group.copiedLines.push_back(source);
    group.lineCopyList.push_back(copy);
    return copy;
}

// Besides the look of the line this also makes the target visible, whatever the source is.
// WriteBack relies on that to bring the copies into view.
void CTMoveRotateModify::CopyLineAttributes(const CGDPLine* source, CGDPLine* target) {
    if (!source || !target || source == target) return;
    target->SetColor(source->GetColor());
    target->SetVisible(1);
    target->SetLineType(source->GetLineType());
    int style = 0, variant = 0, height = 0, step = 0;
    source->GetDecoration(&style, &variant, &height, &step);
    target->SetDecoration(style, variant, height, step);
    target->SetLineWidth(source->GetLineWidth());
    target->SetClosed(source->IsClosed());
    target->MarkChanged(-1);
}

// ---------------------------------------------------------------- placement

void CTMoveRotateModify::TransformGroupCopies(CMoveRotatePair& group, int dx, int dy, int px, int py, double cosA,
                                              double sinA) {
    CGStyle* style = GetStyle();
    if (!style) return;
    // The points come from the copy lines as they are now as well as from the point list. A point
    // made by DetachNodePoint is found only through its line. Each point is collected once, so it
    // is moved once.
    std::vector<CGDPPoint*> moving;
    for (CGDPLine* line : group.lineCopyList) LinePoints(line, moving);
    for (CGDPPoint* p : group.pointCopyList) PushOnce(moving, p);
    const CRigidMove m{dx, dy, CPoint(px, py), cosA, sinA};
    for (CGDPPoint* p : moving)
        for (int s = 0; s < p->GetPosCount(); ++s) {
            const CPoint q = Apply(m, p->GetPos(s));
            p->SetPos(s, q.x, q.y);
        }
    for (CGDPLine* line : group.lineCopyList) line->MarkChanged(-1);
}

// The first group stays where it is, and each later group is laid with its side 1 on the moved
// side 2 of the group before it, so the placements add up along the chain. The moves start from
// the original positions, so copies placed earlier have to go through RestoreGroup first.
void CTMoveRotateModify::ChainGroups(CMoveGroupList& groups) {
    if (groups.size() < 2) return;
    CMoveRotatePair* previous = nullptr;
    for (CMoveRotatePair& g : groups) {
        for (int side = 0; side < 2; ++side) {
            const int has = side == 0 ? g.hasSide1 : g.hasSide2;
            const CGDPLine* line = side == 0 ? g.side1.line : g.side2.line;
            if (!has || !line) continue;
            // A line that serves as a seam is taken off the group's member list. The search is
            // repeated after each removal until no entry is left, and both lists lose the same
            // index so they stay parallel.
            for (int i = IndexIn(g.lines, line); i >= 0; i = IndexIn(g.lines, line)) {
                g.lines.erase(g.lines.begin() + i);
                g.lineCopies.erase(g.lineCopies.begin() + i);
            }
        }
        if (previous) {
            const CRigidMove m =
                MoveOnto(g.side1.pos1, g.side1.pos2, previous->side2.movedPos1, previous->side2.movedPos2);
            TransformGroupCopies(g, m.dx, m.dy, m.pivot.x, m.pivot.y, m.cosA, m.sinA);
            ApplyToList(m, g.side1.path, g.side1.movedPath);
            // The ends are taken over from the target instead of being computed, so the two sides
            // agree to the unit even where rounding or a different length would part them.
            g.side1.movedPos1 = previous->side2.movedPos1;
            g.side1.movedPos2 = previous->side2.movedPos2;
            // Side 2 goes through the same move, and its new ends are what the next group is laid
            // on.
            if (g.hasSide2) {
                g.side2.movedPos1 = Apply(m, g.side2.pos1);
                g.side2.movedPos2 = Apply(m, g.side2.pos2);
                ApplyToList(m, g.side2.path, g.side2.movedPath);
            }
        } else {
            // With no group before it, the first group's moved side is its original side, which
            // anchors the chain.
            g.side2.movedPos1 = g.side2.pos1;
            g.side2.movedPos2 = g.side2.pos2;
            g.side2.movedPath = g.side2.path;
        }
        previous = &g;
    }
}

// Undoes ChainGroups for one group by swapping the roles of the original and the moved ends. A
// group without a side 1 was never placed on another, so there is nothing to undo.
void CTMoveRotateModify::RestoreGroup(CMoveRotatePair& group) {
    if (!group.hasSide1) return;
    CMoveRotateSide& s1 = group.side1;
    const CRigidMove m = MoveOnto(s1.movedPos1, s1.movedPos2, s1.pos1, s1.pos2);
    TransformGroupCopies(group, m.dx, m.dy, m.pivot.x, m.pivot.y, m.cosA, m.sinA);
    // The forward and inverse moves leave a unit or two of drift: copies
    // that were not edited sit on their sources again exactly.
    for (std::size_t i = 0; i < group.copiedPoints.size(); ++i) {
        const CGDPPoint* source = group.copiedPoints[i];
        CGDPPoint* copy = group.pointCopyList[i];
        const int sizes = std::min(source->GetPosCount(), copy->GetPosCount());
        for (int s = 0; s < sizes; ++s) {
            const CPoint a = source->GetPos(s), b = copy->GetPos(s);
            const double dx = a.x - b.x, dy = a.y - b.y;
            // The limit is a squared distance, so a copy less than 5 units away goes back. An
            // offset of (3,3) gives 18 and is snapped, while (3,4) gives 25 and is kept as an
            // edit. Each size is judged by itself.
            if (dx * dx + dy * dy < 25.0) copy->SetPos(s, a.x, a.y);
        }
    }
    if (s1.lineCopy) {
        s1.lineCopy->MarkChanged(-1);
        s1.movedPos1 = s1.pos1;
        s1.movedPos2 = s1.pos2;
    }
    if (group.hasSide2 && group.side2.lineCopy) {
        group.side2.lineCopy->MarkChanged(-1);
        group.side2.movedPos1 = group.side2.pos1;
        group.side2.movedPos2 = group.side2.pos2;
    }
    for (CGDPLine* line : group.lineCopyList) line->MarkChanged(-1);
}

// ---------------------------------------------------------------- pairs and members

void CTMoveRotateModify::AddGroupPair(CMoveGroupList& groups, const CMoveRotateSide& a, const CMoveRotateSide& b) {
    // Side b becomes side 2 of the last group, and side a becomes side 1 of a new group behind it.
    // The first pair thus makes two groups, and each further pair adds one.
    if (!a.IsComplete() || !b.IsComplete()) return;
    // A line that becomes a seam stops being a member of any group. The null stands in when both
    // sides lie on the same line, so it is not handled twice.
    for (CGDPLine* line : {a.line, b.line != a.line ? b.line : nullptr}) {
        if (!line) continue;
        for (CMoveRotatePair& g : groups)
            if (int i = IndexIn(g.lines, line); i >= 0) {
                g.lines.erase(g.lines.begin() + i);
                g.lineCopies.erase(g.lineCopies.begin() + i);
            }
    }
    // New copies start at their sources' positions. The existing groups are brought back there
    // too, so that ChainGroups can place them all from the same starting state.
    for (CMoveRotatePair& g : groups) RestoreGroup(g);
    const bool first = groups.empty();
    if (first) groups.emplace_back();
    auto fill = [this](CMoveRotatePair& g, CMoveRotateSide& side, const CMoveRotateSide& from) {
        side = from;
        side.lineCopy = GetLineCopy(g, side.line);
        side.point1Copy = GetPointCopy(g, side.point1);
        side.point2Copy = GetPointCopy(g, side.point2);
        // Until ChainGroups runs, the side counts as not moved.
        side.movedPos1 = side.pos1;
        side.movedPos2 = side.pos2;
    };
    // The same expression means two groups here: before emplace_back it is the last existing one,
    // afterwards the one just added.
    groups.back().hasSide2 = 1;
    fill(groups.back(), groups.back().side2, b);
    groups.emplace_back();
    groups.back().hasSide1 = 1;
    fill(groups.back(), groups.back().side1, a);
    if (first) {
        // Elements selected before the first pair are handed out once, when that pair exists. With
        // two groups, the previous one is the first, so they all join the group that stays in
        // place. The lines of the pair itself are left out.
        const std::vector<CGDPPrimitive*> selection = m_Selection;
        m_Selection.clear();
        for (CGDPPrimitive* e : selection) {
            if (auto* point = dynamic_cast<CGDPPoint*>(e)) AddPointToGroup(groups, point, 0, 1);
            else if (auto* line = dynamic_cast<CGDPLine*>(e); line && line != a.line && line != b.line)
                AddLineToGroup(groups, line, 0, 1);
        }
    }
    ChainGroups(groups);
}

void CTMoveRotateModify::AddLineToGroup(CMoveGroupList& groups, CGDPLine* line, int toggle, int toPrevious) {
    // A line already used as a seam is ignored. One that is already a member is taken out when
    // toggle is set and otherwise left alone, so a line belongs to at most one group's members.
    if (groups.size() < 2 || !line) return;
    for (const CMoveRotatePair& g : groups)
        if ((g.hasSide1 && g.side1.line == line) || (g.hasSide2 && g.side2.line == line)) return;
    for (CMoveRotatePair& g : groups)
        if (int i = IndexIn(g.lines, line); i >= 0) {
            // The copy stays hidden in the style; the write-back's leftover pass takes it.
            if (toggle) {
                g.lines.erase(g.lines.begin() + i);
                g.lineCopies.erase(g.lineCopies.begin() + i);
            }
            return;
        }
    CMoveRotatePair& target = toPrevious ? groups[groups.size() - 2] : groups.back();
    // RestoreGroup overwrites the moved ends, so they are saved first to put the group back where
    // it was.
    const CPoint moved1 = target.side1.movedPos1, moved2 = target.side1.movedPos2;
    // The new line may share points with copies that have already been moved, while its other
    // points start at their sources. Restoring first brings them all into one position, and a
    // single move can then carry the whole group.
    if (target.hasSide1) RestoreGroup(target);
    CGDPLine* copy = GetLineCopy(target, line);
    target.lines.push_back(line);
    target.lineCopies.push_back(copy);
    if (target.hasSide1) {
        target.side1.movedPos1 = moved1;
        target.side1.movedPos2 = moved2;
        const CRigidMove m = MoveOnto(target.side1.pos1, target.side1.pos2, moved1, moved2);
        TransformGroupCopies(target, m.dx, m.dy, m.pivot.x, m.pivot.y, m.cosA, m.sinA);
    }
}

void CTMoveRotateModify::AddPointToGroup(CMoveGroupList& groups, CGDPPoint* point, int toggle, int toPrevious) {
    if (groups.size() < 2 || !point) return;
    for (CMoveRotatePair& g : groups)
        if (int i = IndexIn(g.points, point); i >= 0) {
            if (toggle) {
                g.points.erase(g.points.begin() + i);
                g.pointCopies.erase(g.pointCopies.begin() + i);
            }
            return;
        }
    CMoveRotatePair& target = toPrevious ? groups[groups.size() - 2] : groups.back();
    // This has to be asked before GetPointCopy, which lists the point as copied.
    const bool isNew = IndexIn(target.copiedPoints, point) < 0;
    CGDPPoint* copy = GetPointCopy(target, point);
    target.points.push_back(point);
    target.pointCopies.push_back(copy);
    const int base = Base();
    // Only a fresh copy still sitting on its source is moved. One that already belonged to a line
    // of the group has travelled with it, and a second move would carry it too far. The group need
    // not be restored, since no other point is touched.
    if (target.hasSide1 && isNew && copy->GetPos(base) == point->GetPos(base)) {
        const CRigidMove m =
            MoveOnto(target.side1.pos1, target.side1.pos2, target.side1.movedPos1, target.side1.movedPos2);
        for (int s = 0; s < copy->GetPosCount(); ++s) {
            const CPoint q = Apply(m, copy->GetPos(s));
            copy->SetPos(s, q.x, q.y);
        }
    }
}

// ---------------------------------------------------------------- seams

void CTMoveRotateModify::ReMatchSide(CMoveRotateSide& side, int fromStart, int length) {
    const int base = Base();
    // The sign of the length is dropped, and fromStart alone decides the direction.
    const double len = std::abs(static_cast<double>(length));
    CPointList seam;
    if (side.lineCopy) {
        side.lineCopy->BuildSizePolyline(base, &seam);
        // A closed seam gets its first point again at the end, so the closing section can be
        // measured along too.
        if (side.lineCopy->IsClosed() && !seam.IsEmpty() && seam.GetTail() != seam.GetHead()) seam.AddTail(seam.GetHead());
    } else {
        // A side without a line is treated as the straight piece between its two ends.
        seam.AddTail(side.pos1);
        seam.AddTail(side.pos2);
    }
    if (seam.GetCount() < 2) return;
    const CPoint start = side.point1Copy ? side.point1Copy->GetPos(base) : seam.GetHead();
    const int u = StyleUnitsPerMM();
    // The second point lies one millimetre further on in both cases, so the pair always points the
    // same way. With 100 units and a length of 500, the distances are 500 and 600 from the start,
    // or -500 and -400 otherwise.
    const double atQ = fromStart ? len : -len;
    const double atR = fromStart ? len + u : u - len;
    CPoint q = start, r = start;
    PointAtDistanceOnOpenExtend(u, seam, start.x, start.y, atQ, q);
    PointAtDistanceOnOpenExtend(u, seam, start.x, start.y, atR, r);
    // Two equal points give no direction to turn to, so the side keeps its former ends.
    if (q == r) return;
    side.pos1 = side.movedPos1 = q;
    side.pos2 = side.movedPos2 = r;
}

void CTMoveRotateModify::ReMatchAtSeam(CGDPLine* seamCopy, int fromStart, int length) {
    if (!seamCopy || m_Groups.size() < 2) return;
    // The seam is measured on the copies, so they have to be back in their original positions. The
    // first group is left out because ChainGroups never moves it.
    for (std::size_t i = 1; i < m_Groups.size(); ++i) RestoreGroup(m_Groups[i]);
    // This becomes the index of the earlier group of the match. A seam found as side 1 of group 2
    // gives 1, and so does one found as side 2 of group 1; either way side 2 of group 1 and side 1
    // of group 2 are matched anew.
    int c = -1;
    for (std::size_t i = 0; i < m_Groups.size(); ++i) {
        const CMoveRotatePair& g = m_Groups[i];
        if (g.hasSide1 && g.side1.lineCopy == seamCopy) c = static_cast<int>(i) - 1;
        else if (g.hasSide2 && g.side2.lineCopy == seamCopy) c = static_cast<int>(i);
        // The second condition ends the search when the seam is side 1 of the first group, where
        // the index comes out as -1 and there is no match to change.
        if (c >= 0 || (g.hasSide1 && g.side1.lineCopy == seamCopy)) break;
    }
    if (c >= 0 && c + 1 < static_cast<int>(m_Groups.size())) {
        ReMatchSide(m_Groups[static_cast<std::size_t>(c)].side2, fromStart, length);
        ReMatchSide(m_Groups[static_cast<std::size_t>(c) + 1].side1, fromStart, length);
    }
    // The groups were restored above, so they are placed again even when no match was found.
    ChainGroups(m_Groups);
}

CGDPPoint* CTMoveRotateModify::DetachNodePoint(CMoveRotatePair& group, CGDPLine* lineCopy, CGDCtrlPoint* node) {
    CGStyle* style = GetStyle();
    if (!style || !lineCopy || !node || !node->m_pPoint) return nullptr;
    CGDPPoint* old = node->m_pPoint;
    // Counting stops at two, as it only matters whether anything else in the group stands on the
    // point. The list of seen lines keeps one that appears both as a seam and as a member from
    // counting twice.
    int users = 0;
    std::vector<const CGDPLine*> seen;
    auto count = [&](const CGDPLine* line) {
        if (users >= 2 || !line || std::find(seen.begin(), seen.end(), line) != seen.end()) return;
        seen.push_back(line);
        if (line->FindNodeOfPoint(old)) ++users;
    };
    count(group.side1.lineCopy);
    count(group.side2.lineCopy);
    for (const CGDPLine* line : group.lineCopies) count(line);
    for (const CGDPPoint* p : group.pointCopies)
        if (users < 2 && p == old) ++users;
    // A point nobody else uses can be edited as it is, so it is returned itself.
    if (users < 2) return old;
    auto* point = new CGDPPoint(style, 0xFFFFFF, 1);
    style->AddCtrlPoint(point);
    point->CopyFrom(old);
    // Only this line changes over to the new point. The other users keep the old one and do not
    // follow later edits.
    lineCopy->ReplaceElement(old, point);
    // A node point of the group's copy line: the transforms carry it along.
    lineCopy->MarkChanged(-1);
    return point;
}

// ---------------------------------------------------------------- write-back

void CTMoveRotateModify::WriteBack() {
    CGStyle* style = GetStyle();
    if (!style || m_Groups.empty()) return;
    SaveUndoOnce();
    // The copies go back to the original layout before they replace their sources. What remains
    // different is the editing done on them.
    for (CMoveRotatePair& g : m_Groups) RestoreGroup(g);
    auto takeOver = [](CMoveRotatePair& g, CGDPLine* copy) {
        // A copy found in the group's list takes its source's look and is shown by the same call.
        // One that is not listed is only shown.
        if (!copy) return;
        const int i = IndexIn(g.lineCopyList, copy);
        if (i >= 0) CopyLineAttributes(g.copiedLines[static_cast<std::size_t>(i)], copy);
        else copy->SetVisible(1);
    };
    for (CMoveRotatePair& g : m_Groups) {
        for (CGDPLine* copy : g.lineCopies) takeOver(g, copy);
        if (g.hasSide1) takeOver(g, g.side1.lineCopy);
        if (g.hasSide2) takeOver(g, g.side2.lineCopy);
        for (CGDPPoint* copy : g.pointCopies) {
            const int i = IndexIn(g.pointCopyList, copy);
            const CGDPPoint* source = i >= 0 ? g.copiedPoints[static_cast<std::size_t>(i)] : nullptr;
            if (source) {
                copy->SetColor(source->GetColor());
                // A loose point follows its source's visibility, so a hidden point does not appear
                // through the adjustment.
                copy->SetVisible(source->IsVisible());
            } else {
                copy->SetVisible(1);
            }
        }
    }
    // The sources go, and the hidden points their lines stood on (the
    // style keeps what another element still uses or a record measures).
    CGDPPrimitiveList doomed;
    std::set<const CGDPPrimitive*> listed;
    // Elements are collected once each and only while the style still holds them. Nothing is
    // deleted until the end, so the pointers in the groups stay usable throughout the steps below.
    auto doom = [&](CGDPPrimitive* e) {
        if (!e || listed.count(e) || !IsInStyle(style, e)) return;
        listed.insert(e);
        doomed.AddTail(e);
    };
    std::vector<CGDPPoint*> sourcePoints;
    auto doomLine = [&](CGDPLine* line) {
        if (!line || !IsInStyle(style, line)) return;
        LinePoints(line, sourcePoints);
        line->SetVisible(0);
        doom(line);
    };
    // All source lines are listed before any of their points is judged. Otherwise a point shared
    // by two of them would look as if a remaining line still used it.
    for (CMoveRotatePair& g : m_Groups) {
        if (g.hasSide1) doomLine(g.side1.line);
        if (g.hasSide2) doomLine(g.side2.line);
        for (CGDPLine* line : g.lines) doomLine(line);
        for (CGDPPoint* p : g.points)
            if (IsInStyle(style, p)) {
                p->SetVisible(0);
                doom(p);
            }
    }
    // A shown point the sources stood on shows on its copy instead, unless
    // another line still stands on it; a hidden one just goes.
    auto usedOutside = [&](const CGDPPoint* p) {
        for (POSITION pos = style->GetFirstCtrlPointPosition(); pos;) {
            auto* line = dynamic_cast<CGDPLine*>(style->GetNextCtrlPoint(pos));
            // Lines already listed for deletion do not count as users.
            if (line && !listed.count(line) && line->UsesElement(p)) return true;
        }
        return false;
    };
    for (CGDPPoint* p : sourcePoints) {
        if (listed.count(p)) continue;
        if (p->IsVisible()) {
            if (usedOutside(p)) continue;
            // Only the first group with a copy of the point shows it, so a point copied into
            // several groups does not appear several times.
            for (CMoveRotatePair& g : m_Groups)
                if (const int i = IndexIn(g.copiedPoints, p); i >= 0) {
                    CGDPPoint* copy = g.pointCopyList[static_cast<std::size_t>(i)];
                    copy->SetColor(p->GetColor());
                    copy->SetVisible(1);
                    break;
                }
            p->SetVisible(0);
        }
        doom(p);
    }
    // This run's copies that were not taken over: members clicked off again,
    // and points no line stands on any more.
    for (CMoveRotatePair& g : m_Groups) {
        // The lines taken over were made visible above, so a line copy that is still hidden
        // belongs to no seam and no member.
        for (CGDPLine* copy : g.lineCopyList)
            if (!copy->IsVisible()) doom(copy);
        // Visibility alone does not decide for points: a member whose source was hidden is rightly
        // hidden too, and its place in the member list saves it.
        for (CGDPPoint* copy : g.pointCopyList)
            if (!copy->IsVisible() && IndexIn(g.pointCopies, copy) < 0) doom(copy);
    }
    if (!doomed.IsEmpty()) style->DeleteCtrlPoints(&doomed);
}

// Takes every copy of every group out of the style and leaves the sources alone. The set keeps a
// copy from being listed twice, and the deletion is one call at the end.
void CTMoveRotateModify::DeleteAllCopies() {
    CGStyle* style = GetStyle();
    if (!style) return;
    CGDPPrimitiveList doomed;
    std::set<const CGDPPrimitive*> listed;
    for (CMoveRotatePair& g : m_Groups) {
        for (CGDPLine* copy : g.lineCopyList)
            if (IsInStyle(style, copy) && listed.insert(copy).second) {
                copy->SetVisible(0);
                doomed.AddTail(copy);
            }
        for (CGDPPoint* copy : g.pointCopyList)
            if (IsInStyle(style, copy) && listed.insert(copy).second) {
                copy->SetVisible(0);
                doomed.AddTail(copy);
            }
    }
    if (!doomed.IsEmpty()) style->DeleteCtrlPoints(&doomed);
}
