// The move-rotate adjustment's steps: the sides picked in the drafting area,
// the members of the joined groups, the picks, drags and re-matching in the
// joined view, and the right click that writes the copies back.
#include "tools/adjust/MoveRotateModify.h"

#include "geometry/Distances.h"
#include "geometry/Placement.h"
#include "geometry/Offsets.h"
#include "geometry/PointListOps.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "geometry/PolylineParts.h"
#include "model/edit/NodeEditing.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "settings/ViewSettings.h"
#include "tools/ToolCatalog.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr UINT kPromptMoveRotateStart = 40126;
constexpr UINT kPromptMoveRotateMembers = 40127;
constexpr UINT kPromptMoveRotateJoined = 40128;
// The first two cursors tell the two move modes apart: with m_MoveCoincident set a dragged node
// takes along the copies' points lying on it, otherwise it gets a point of its own and leaves the
// rest behind. The third stands for picking sides and for re-matching at a seam.
constexpr int kCursorMoveCoincident = 592;
constexpr int kCursorMoveOwn = 589;
constexpr int kCursorMoveRotate = 722;

template <class T>
bool Holds(const std::vector<T*>& list, const T* item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// A null line gives an empty list, so callers test GetCount() before reading the head or tail. A
// closed line gets its head repeated at the end unless it is there already: A, B, C becomes A, B,
// C, A, so that crossings on the closing edge are found.
CPointList Polyline(CGDPLine* line, int base) {
    CPointList out;
    if (!line) return out;
    line->BuildSizePolyline(base, &out);
    if (line->IsClosed() && out.GetCount() > 1 && out.GetTail() != out.GetHead()) out.AddTail(out.GetHead());
    return out;
}

CGDCtrlPoint* FirstNode(const CGDPLine* line) { return line ? line->GetNodeAt(line->GetFirstNodePosition()) : nullptr; }

// Walks the whole chain of nodes; a null line or one without nodes gives nullptr. SideCandidates
// lets through lines with at least two nodes, which is why the picking code can dereference the
// result.
CGDCtrlPoint* LastNode(const CGDPLine* line) {
    CGDCtrlPoint* last = nullptr;
    for (POSITION pos = line ? line->GetFirstNodePosition() : nullptr; pos;) last = line->GetNextNode(pos);
    return last;
}

// The point along the polyline at the distance from a point on it, going on
// straight past its ends.
CPoint AlongFrom(const CPointList& poly, CPoint from, double distance) {
    // Starts as the given point, so a lookup that writes nothing hands that point back.
    // ClickSideEnd sees this as pos2 equal to pos1 and refuses the side.
    CPoint out = from;
    PointAtDistanceOnOpenExtend(CTKSTool::StyleUnitsPerMM(), poly, from.x, from.y, distance, out);
    return out;
}

// The crossing nearest to m within r of a line of the first list with
// another line of the second (lines whose bounds, widened by r, hold m).
// The crossing of two polylines nearest to m and its distance; false when
// they do not cross.
bool NearestCrossingOfPair(const CPointList& a, const CPointList& b, CPoint m, CPoint* at, double* distance) {
    CPointList crossings;
    if (!IntersectPolylines(a, b, crossings)) return false;
    bool found = false;
    // The test of found comes first, so the caller's distance is not read before a crossing has
    // set it. Of two equally near crossings the earlier one stays, and without a crossing both
    // outputs are left untouched.
    for (CPoint c : crossings)
        if (const double d = ExactDistance(c, m); !found || d < *distance) {
            *distance = d;
            *at = c;
            found = true;
        }
    return found;
}

// The search radius shrinks to the best distance so far, so a crossing exactly r away does not
// count and an equally near later one does not replace the first. The outputs are written on
// success alone. Both lists may be the same, as in PickDraftCrossing; each pair then comes up
// twice, which the strict comparison tolerates.
bool NearestCrossing(const std::vector<CGDPLine*>& first, const std::vector<CGDPLine*>& second, CPoint m, double r,
                     int base, CPoint* at, CGDPLine** a, CGDPLine** b) {
    auto nearM = [&](CGDPLine* line) {
        CRect box = line->GetBounds(base);
        // The cast drops the fraction and PtInRect leaves out the right and bottom edges, so one
        // unit is added. With r = 7.0 the box grows by 8, and a cursor 7 to the right of the
        // bounds still passes; growing by 7 would lose it.
        box.InflateRect(static_cast<int>(r) + 1, static_cast<int>(r) + 1);
        return box.PtInRect(m) != 0;
    };
    std::vector<CGDPLine*> second2;
    for (CGDPLine* line : second)
        if (nearM(line)) second2.push_back(line);
    double best = r;
    bool found = false;
    for (CGDPLine* p : first) {
        if (!nearM(p)) continue;
        const CPointList pp = Polyline(p, base);
        for (CGDPLine* q : second2) {
            // A line is not paired with itself, or its whole course would count as a crossing.
            if (q == p) continue;
            CPoint c;
            double d = 0.0;
            if (NearestCrossingOfPair(pp, Polyline(q, base), m, &c, &d) && d < best) {
                best = d;
                *at = c;
                *a = p;
                *b = q;
                found = true;
            }
        }
    }
    return found;
}

std::vector<CGDPLine*> ShownLines(const CGStyle* style) {
    std::vector<CGDPLine*> out;
    for (POSITION pos = style->GetFirstCtrlPointPosition(); pos;)
        if (auto* line = dynamic_cast<CGDPLine*>(style->GetNextCtrlPoint(pos)); line && line->IsVisible())
            out.push_back(line);
    return out;
}

}  // namespace

// ---------------------------------------------------------------- basics

double CTMoveRotateModify::Radius() const {
    const CGStyle* style = GetStyle();
    return g_PickRadius * (style ? style->GetViewScale() : 1.0);
}

int CTMoveRotateModify::Base() const { return StyleBaseSize(); }

// Keeps one undo entry for the whole run: later calls return at once. If SaveUndo() fails the flag
// stays 0 and the next call tries again. It must run before a design line is reversed, since the
// entry has to hold the line as it was.
void CTMoveRotateModify::SaveUndoOnce() {
    if (m_bUndoPushed) return;
    m_bUndoPushed = SaveUndo() ? 1 : 0;
    m_pUndoStyle = GetStyle();
}

void CTMoveRotateModify::TakeBack() {
    // An entry pushed on a style that has since been replaced went with it.
    const bool ours = m_bUndoPushed && GetStyle() == m_pUndoStyle;
    // RollBack() is tried first; DeleteAllCopies() runs just when an entry of this run exists on
    // the present style and the rollback fails.
    if (ours && !RollBack()) DeleteAllCopies();
    m_bUndoPushed = 0;
    m_pUndoStyle = nullptr;
    // The groups hold plain pointers to copies, so they are dropped whichever way the taking back
    // went, and after DeleteAllCopies() has had its turn.
    m_Groups.clear();
}

// Takes back an unfinished run before clearing the state that describes it. Finish() clears
// m_bUndoPushed beforehand, because TakeBack() would otherwise roll back what was just written.
// While m_bResetting is set the call does nothing.
void CTMoveRotateModify::Reset() {
    if (m_bResetting) return;
    TakeBack();
    m_Selection.clear();
    m_ShiftDown = 0;
    m_ShiftUp = 1;
    m_SideA.Reset();
    m_SideB.Reset();
    m_Groups.clear();
    m_HotGroup = -1;
    ClearDrag();
    CTKSTool::Reset();
}

// m_DragStart[i] holds the old positions of m_DragPoints[i], so the two are emptied together.
// m_SlidePath must go too: DragTo() slides along it whenever it has two points or more. The
// dragged points themselves stay where they are.
void CTMoveRotateModify::ClearDrag() {
    m_DragPoints.clear();
    m_SlidePath.RemoveAll();
    m_DependentLines.clear();
    m_DragStart.clear();
}

// Compares with the picked design lines, not with their copies; IsHotSeam() is the test for
// copies. The hasSide flags guard groups that have a side on one end only.
bool CTMoveRotateModify::IsSideLine(const CGDPLine* line) const {
    for (const CMoveRotatePair& g : m_Groups)
        if ((g.hasSide1 && g.side1.line == line) || (g.hasSide2 && g.side2.line == line)) return true;
    return false;
}

// A side without a line has a null lineCopy, so a null argument is refused first; it would
// otherwise match such a side. m_HotGroup is -1 when the cursor is on no group.
bool CTMoveRotateModify::IsHotSeam(const CGDPLine* line) const {
    if (!line || m_HotGroup < 0 || m_HotGroup >= static_cast<int>(m_Groups.size())) return false;
    const CMoveRotatePair& g = m_Groups[static_cast<std::size_t>(m_HotGroup)];
    return line == g.side1.lineCopy || line == g.side2.lineCopy;
}

bool CTMoveRotateModify::IsGroupLine(const CGDPLine* line) const {
    if (IsSideLine(line)) return true;
    for (const CMoveRotatePair& g : m_Groups)
        if (Holds(g.lines, line)) return true;
    return false;
}

// The lines a side may be picked on, depending on the step. The order is that of the style's list,
// and PickDrafting() takes the first fitting line, so the order decides between lines that lie
// together.
std::vector<CGDPLine*> CTMoveRotateModify::SideCandidates() const {
    std::vector<CGDPLine*> out;
    CGStyle* style = GetStyle();
    if (!style) return out;
    for (POSITION pos = style->GetFirstCtrlPointPosition(); pos;) {
        auto* line = dynamic_cast<CGDPLine*>(style->GetNextCtrlPoint(pos));
        if (!line || !line->IsVisible() || line->GetNodeCount() < 2) continue;
        // A new first side needs an open line that is not yet a side or a member of a group.
        if (m_nStep == 0 && (line->IsClosed() || IsGroupLine(line))) continue;
        // Once groups exist, the second side must be on a line of the last group, so that a
        // further group joins on to the chain.
        if (m_nStep == 2 && !m_Groups.empty() && !Holds(m_Groups.back().lines, line)) continue;
        out.push_back(line);
    }
    return out;
}

// ---------------------------------------------------------------- picks

void CTMoveRotateModify::PickDrafting(UINT, CPoint m) {
    CPickInfo& pick = m_PickState.m_Pick;
    pick.Clear();
    CGStyle* style = GetStyle();
    if (!style || !g_ShowDrafting) return;
    const int base = Base();
    const double r = Radius();
    if (m_nStep == 0) {
        CGDPPoint* best = nullptr;
        // Starting at r makes this both the limit and the best so far: the nearest point strictly
        // inside the radius wins, and the first of equals.
        double bestD = r;
        for (POSITION pos = style->GetFirstCtrlPointPosition(); pos;) {
            auto* point = dynamic_cast<CGDPPoint*>(style->GetNextCtrlPoint(pos));
            if (!point || !point->IsVisible()) continue;
            const double d = ExactDistance(point->GetPos(base), m);
            if (d < bestD) {
                bestD = d;
                best = point;
            }
        }
        if (best) {
            pick.m_nKind = PICK_POINT;
            pick.m_pPoint = best;
            pick.m_pElement = best;
            pick.m_pt = best->GetPos(base);
            return;
        }
    }
    const std::vector<CGDPLine*> candidates = SideCandidates();
    for (CGDPLine* line : candidates) {
        CGDCtrlPoint* node = nullptr;
        double d = 0.0;
        // The first candidate with a node in reach is taken, even if a later line has a nearer
        // one. A node without a point cannot serve as a side's position and is passed over.
        if (!line->FindNearestNode(m.x, m.y, r, base, &node, &d) || !node->m_pPoint) continue;
        pick.m_nKind = PICK_POINT;
        pick.m_pPoint = node->m_pPoint;
        pick.m_pElement = node->m_pPoint;
        pick.m_pt = node->m_pPoint->GetPos(base);
        // For an inner node the element is the line itself. ClickSide() reads it into side.line,
        // and PickAlongSide() then accepts the second position on that line alone. An end node
        // names no line and leaves the second position open.
        if (node != FirstNode(line) && node != LastNode(line)) pick.m_pElement = line;
        return;
    }
    if (PickDraftCrossing(m)) return;
    for (CGDPLine* line : candidates) {
        // A closed line has no ends to measure from, and the first side's line cannot be its own
        // partner.
        if (line->IsClosed() || (m_nStep == 2 && line == m_SideA.line)) continue;
        CPoint hit;
        double d = 0.0;
        if (!line->HitTest(m.x, m.y, r, base, &hit, &d)) continue;
        const CPointList poly = Polyline(line, base);
        CPointList before, after;
        if (!PolylineSplitAtPoint(StyleUnitsPerMM(), poly, hit.x, hit.y, before, after)) continue;
        const int toStart = PolylineLength(before), toEnd = PolylineLength(after);
        pick.m_nKind = PICK_ELEMENT;
        pick.m_pElement = line;
        pick.m_Line1.m_pLine = line;
        pick.m_pt = hit;
        pick.m_ptRef = toStart <= toEnd ? poly.GetHead() : poly.GetTail();
        pick.m_bFromStart = toStart <= toEnd ? 1 : 0;
        pick.m_nDistance = std::min(toStart, toEnd);
        return;
    }
}

// Looks at the shown lines of the whole style, not just the side candidates, so closed lines and
// lines already in a group count as well. The pick is cleared on success only; after a miss the
// caller can go on with its next kind of target.
bool CTMoveRotateModify::PickDraftCrossing(CPoint m) {
    CGStyle* style = GetStyle();
    if (!style) return false;
    const std::vector<CGDPLine*> lines = ShownLines(style);
    CPoint at;
    CGDPLine *a = nullptr, *b = nullptr;
    if (!NearestCrossing(lines, lines, m, Radius(), Base(), &at, &a, &b)) return false;
    CPickInfo& pick = m_PickState.m_Pick;
    pick.Clear();
    pick.m_nKind = PICK_CROSSING;
    pick.m_pt = at;
    pick.m_Line1.m_pLine = a;
    pick.m_Line2.m_pLine = b;
    return true;
}

// Finds the second position of a side whose first is side.pos1. If the first pick settled the
// line, the search keeps to that line; otherwise a point, a crossing or a run of a shown line will
// do, in this order.
void CTMoveRotateModify::PickAlongSide(UINT flags, CPoint m, const CMoveRotateSide& side) {
    CPickInfo& pick = m_PickState.m_Pick;
    pick.Clear();
    CGStyle* style = GetStyle();
    if (!style) return;
    const int base = Base();
    const double r = Radius();
    const int u = StyleUnitsPerMM();
    // Accepts a line when the cursor is on it and a run of at least two points can be cut from
    // side.pos1 to the hit. That run goes into m_Line1.m_Polyline, which DrawPick() shows and
    // ClickSideEnd() requires.
    auto onLine = [&](CGDPLine* line) {
        if (!line || line->IsClosed()) return false;
        CPoint hit;
        double d = 0.0;
        if (!line->HitTest(m.x, m.y, r, base, &hit, &d)) return false;
        CPointList part;
        if (!ExtractOpenPart(u, Polyline(line, base), side.pos1.x, side.pos1.y, hit.x, hit.y, part) ||
            part.GetCount() < 2)
            return false;
        pick.m_nKind = PICK_ON_LINE;
        pick.m_pt = hit;
        pick.m_Line1.m_pLine = line;
        pick.m_Line1.m_Polyline = part;
        pick.m_pElement = line;
        return true;
    };
    if (side.line) {
        // Off its line the pick becomes a free position. It is drawn as an X mark, but
        // ClickSideEnd() does not complete a side with it, so a click there changes nothing.
        if (!onLine(side.line)) {
            pick.m_nKind = PICK_FREE;
            pick.m_pt = m;
        }
        return;
    }
    // A second position: a shown point, a node of a line, else a run of a line.
    CGDPPoint* best = nullptr;
    double bestD = 0.0;
    if (PickDraftNodeExcept(m.x, m.y, r, base, nullptr, nullptr, &best, &bestD) && best) {
        pick.m_nKind = PICK_POINT;
        pick.m_pPoint = best;
        pick.m_pElement = best;
        pick.m_pt = best->GetPos(base);
        return;
    }
    if (PickDraftCrossing(m)) return;
    for (POSITION pos = style->GetFirstCtrlPointPosition(); pos;) {
        auto* line = dynamic_cast<CGDPLine*>(style->GetNextCtrlPoint(pos));
        if (line && line->IsVisible() && onLine(line)) return;
    }
    (void)flags;
    pick.m_nKind = PICK_FREE;
    pick.m_pt = m;
}

// Picks a point or line to add to a group. Points win over lines: the lines are looked at only
// when no point lies within the radius. Otherwise a point on a line could hardly be hit, the line
// being at least as near.
void CTMoveRotateModify::PickMember(CPoint m) {
    CPickInfo& pick = m_PickState.m_Pick;
    pick.Clear();
    CGStyle* style = GetStyle();
    if (!style) return;
    const int base = Base();
    const double r = Radius();
    CGDPPrimitive* best = nullptr;
    double bestD = r;
    for (POSITION pos = style->GetFirstCtrlPointPosition(); pos;) {
        auto* point = dynamic_cast<CGDPPoint*>(style->GetNextCtrlPoint(pos));
        if (point && point->IsVisible())
            if (const double d = ExactDistance(point->GetPos(base), m); d < bestD) {
                bestD = d;
                best = point;
            }
    }
    if (!best)
        for (POSITION pos = style->GetFirstCtrlPointPosition(); pos;) {
            auto* line = dynamic_cast<CGDPLine*>(style->GetNextCtrlPoint(pos));
            CPoint hit;
            double d = 0.0;
            // Here an equal distance counts, so of two lines lying on each other the later in the
            // list is picked.
            if (line && line->IsVisible() && line->HitTest(m.x, m.y, r, base, &hit, &d) && d <= bestD) {
                bestD = d;
                best = line;
            }
        }
    if (!best) return;
    pick.m_nKind = PICK_ELEMENT;
    pick.m_pElement = best;
    pick.m_pt = m;
}

// Measures along a seam from the copy of its first point, or from the seam's head if there is
// none, to the hit. The direction and length stored here are what StartDrag() hands to
// ReMatchAtSeam() and what the cursor text shows.
void CTMoveRotateModify::FillSeamPart(const CMoveRotateSide& side, CPoint hit) {
    CPickInfo& pick = m_PickState.m_Pick;
    const int base = Base();
    const int u = StyleUnitsPerMM();
    const CPointList seam = Polyline(side.lineCopy, base);
    if (seam.GetCount() < 2) return;
    CPointList part;
    CPoint end = seam.GetHead();
    int fromStart = 1;
    if (!side.point1Copy) {
        ExtractOpenPart(u, seam, end.x, end.y, hit.x, hit.y, part);
    } else {
        end = side.point1Copy->GetPos(base);
        // With the reference at the tail the part runs from the hit to the tail. The ends are
        // passed in the seam's own direction in each branch, and m_bFromStart records on which
        // side of the reference the hit lies.
        if (end == seam.GetTail()) {
            ExtractOpenPart(u, seam, hit.x, hit.y, end.x, end.y, part);
            fromStart = 0;
        } else if (end == seam.GetHead()) {
            ExtractOpenPart(u, seam, end.x, end.y, hit.x, hit.y, part);
        } else {
            CPointList before, after;
            PolylineSplitAtPoint(u, seam, end.x, end.y, before, after);
            // The reference is inside the seam, so the nearer half decides. With it at 200 on a
            // seam 500 long, a hit at 140 gives the part 140 to 200, distance 60 and m_bFromStart
            // 0; a hit at 260 gives distance 60 and m_bFromStart 1.
            if (DistanceToPolyline(hit.x, hit.y, before) < DistanceToPolyline(hit.x, hit.y, after)) {
                ExtractOpenPart(u, seam, hit.x, hit.y, end.x, end.y, part);
                fromStart = 0;
            } else {
                ExtractOpenPart(u, seam, end.x, end.y, hit.x, hit.y, part);
            }
        }
    }
    pick.m_Line1.m_Polyline = part;
    pick.m_ptRef = end;
    pick.m_bFromStart = fromStart;
    pick.m_nDistance = PolylineLength(part);
}

// With Shift held, looks for exact places on the seams to re-match at. Whatever was hit, the
// result is reported as a pick on the seam line, since that is the kind StartDrag() takes as a
// re-match. If nothing fits, the pick is left as it was.
bool CTMoveRotateModify::PickSeamPoints(CPoint m) {
    CPickInfo& pick = m_PickState.m_Pick;
    const int base = Base();
    const double r = Radius();
    // Returns true so that the searches below can leave with its result. The hot group is set
    // along with the pick because IsHotSeam() accepts the seam only of that group.
    auto seamPick = [&](std::size_t group, const CMoveRotateSide& side, CPoint at) {
        pick.Clear();
        pick.m_nKind = PICK_ON_LINE;
        pick.m_pt = at;
        pick.m_Line1.m_pLine = side.lineCopy;
        pick.m_pElement = side.lineCopy;
        FillSeamPart(side, at);
        m_HotGroup = static_cast<int>(group);
        return true;
    };
    // A node of a seam.
    for (std::size_t i = 0; i < m_Groups.size(); ++i)
        for (const CMoveRotateSide* side : {&m_Groups[i].side1, &m_Groups[i].side2}) {
            CGDCtrlPoint* node = nullptr;
            double d = 0.0;
            if (side->lineCopy && side->lineCopy->FindNearestNode(m.x, m.y, r, base, &node, &d) && node->m_pPoint)
                return seamPick(i, *side, node->m_pPoint->GetPos(base));
        }
    // Where a seam crosses a member line: the first seam and member, in
    // order, whose crossing nearest to the cursor lies within r, as the drag
    // target takes its crossing.
    std::vector<CGDPLine*> members;
    for (const CMoveRotatePair& g : m_Groups) members.insert(members.end(), g.lineCopies.begin(), g.lineCopies.end());
    // Each member's course is built once for all the seams.
    std::vector<CPointList> memberPolylines;
    // Kept in step with members: index k names the same line in both lists.
    memberPolylines.reserve(members.size());
    for (CGDPLine* member : members) memberPolylines.push_back(Polyline(member, base));
    for (std::size_t i = 0; i < m_Groups.size(); ++i)
        for (const CMoveRotateSide* side : {&m_Groups[i].side1, &m_Groups[i].side2}) {
            if (!side->lineCopy) continue;
            const CPointList seam = Polyline(side->lineCopy, base);
            for (std::size_t k = 0; k < members.size(); ++k) {
                CPoint at;
                double d = 0.0;
                if (members[k] != side->lineCopy && NearestCrossingOfPair(seam, memberPolylines[k], m, &at, &d) && d < r)
                    return seamPick(i, *side, at);
            }
        }
    // A member's node lying on a seam.
    for (CGDPLine* member : members) {
        CGDCtrlPoint* node = nullptr;
        double d = 0.0;
        if (!member->FindNearestNode(m.x, m.y, r, base, &node, &d) || !node->m_pPoint) continue;
        const CPoint at = node->m_pPoint->GetPos(base);
        for (std::size_t i = 0; i < m_Groups.size(); ++i)
            for (const CMoveRotateSide* side : {&m_Groups[i].side1, &m_Groups[i].side2}) {
                CPoint hit;
                double on = 0.0;
                // The cursor is already near the member's node; this asks whether the node itself
                // lies on the seam, within 0.1 mm. The seam is then measured to the node's
                // position, not to the cursor.
                if (side->lineCopy && side->lineCopy->HitTest(at.x, at.y, 0.1 * StyleUnitsPerMM(), base, &hit, &on))
                    return seamPick(i, *side, at);
            }
    }
    return false;
}

// Loose point copies come first, the first one within the radius being taken. Then the nearest
// node among the copied members and seams is sought over the groups. The two kinds of pick differ
// for StartDrag(): a loose copy moves alone, a node by the current move mode.
bool CTMoveRotateModify::PickNodesAndPoints(CPoint m) {
    CPickInfo& pick = m_PickState.m_Pick;
    const int base = Base();
    const double r = Radius();
    for (std::size_t i = 0; i < m_Groups.size(); ++i)
        for (CGDPPoint* copy : m_Groups[i].pointCopies)
            if (ExactDistance(copy->GetPos(base), m) < r) {
                pick.Clear();
                pick.m_nKind = PICK_ELEMENT;
                pick.m_pElement = copy;
                pick.m_pPoint = copy;
                pick.m_pt = copy->GetPos(base);
                m_HotGroup = static_cast<int>(i);
                return true;
            }
    double best = r;
    CGDPLine* bestLine = nullptr;
    CGDCtrlPoint* bestNode = nullptr;
    int bestGroup = -1;
    for (std::size_t i = 0; i < m_Groups.size(); ++i) {
        const CMoveRotatePair& g = m_Groups[i];
        // A list of its own, so that the seam copies can be appended without changing the group.
        // Members stand before seams, and with the strict comparison below a member's node wins
        // over a seam's node at the same distance.
        std::vector<CGDPLine*> lines = g.lineCopies;
        if (g.side1.lineCopy) lines.push_back(g.side1.lineCopy);
        if (g.side2.lineCopy) lines.push_back(g.side2.lineCopy);
        for (CGDPLine* line : lines) {
            CGDCtrlPoint* node = nullptr;
            double d = 0.0;
            if (line->FindNearestNode(m.x, m.y, r, base, &node, &d) && node->m_pPoint && d < best) {
                best = d;
                bestLine = line;
                bestNode = node;
                bestGroup = static_cast<int>(i);
            }
        }
    }
    if (!bestLine) return false;
    pick.Clear();
    pick.m_nKind = PICK_CTRL_POINT;
    pick.m_pElement = bestNode->m_pPoint;
    pick.m_pPoint = bestNode->m_pPoint;
    pick.m_pt = bestNode->m_pPoint->GetPos(base);
    pick.m_Line1.m_pLine = bestLine;
    // The node is stored besides its point: StartDrag() needs it to detach the point, and
    // OnDeleteDown() to know what to delete.
    pick.m_Elem.m_pNode = bestNode;
    m_HotGroup = bestGroup;
    return true;
}

void CTMoveRotateModify::KeepShorterPart(CPickInfo* pick, CGDPLine* line, CPoint hit) const {
    const CPointList poly = Polyline(line, Base());
    CPointList before, after;
    PolylineSplitAtPoint(StyleUnitsPerMM(), poly, hit.x, hit.y, before, after);
    const bool first = PolylineLength(before) <= PolylineLength(after);
    pick->m_Line1.m_Polyline = first ? before : after;
    pick->m_ptRef = first ? poly.GetHead() : poly.GetTail();
    pick->m_bFromStart = first ? 1 : 0;
    pick->m_nDistance = PolylineLength(pick->m_Line1.m_Polyline);
}

// The seams of the groups are tried before their members, so a member running along a seam does
// not hide it. A seam is measured from its reference point, a member from its nearer end.
bool CTMoveRotateModify::PickOnLines(CPoint m) {
    CPickInfo& pick = m_PickState.m_Pick;
    const int base = Base();
    const double r = Radius();
    for (std::size_t i = 0; i < m_Groups.size(); ++i)
        for (const CMoveRotateSide* side : {&m_Groups[i].side1, &m_Groups[i].side2}) {
            CPoint hit;
            double d = 0.0;
            if (!side->lineCopy || !side->lineCopy->HitTest(m.x, m.y, r, base, &hit, &d)) continue;
            pick.Clear();
            pick.m_nKind = PICK_ON_LINE;
            pick.m_pt = hit;
            pick.m_Line1.m_pLine = side->lineCopy;
            pick.m_pElement = side->lineCopy;
            FillSeamPart(*side, hit);
            m_HotGroup = static_cast<int>(i);
            return true;
        }
    for (std::size_t i = 0; i < m_Groups.size(); ++i)
        for (CGDPLine* line : m_Groups[i].lineCopies) {
            CPoint hit;
            double d = 0.0;
            if (!line->HitTest(m.x, m.y, r, base, &hit, &d)) continue;
            pick.Clear();
            pick.m_nKind = PICK_ON_LINE;
            pick.m_pt = hit;
            pick.m_Line1.m_pLine = line;
            pick.m_pElement = line;
            KeepShorterPart(&pick, line, hit);
            m_HotGroup = static_cast<int>(i);
            return true;
        }
    return false;
}

// The hot group is reset first, so it is -1 after a miss and the old group cannot be dragged or
// deleted from. At least two groups are needed, because nothing is joined before that. Control
// switches these picks off.
bool CTMoveRotateModify::PickInGroups(UINT flags, CPoint m) {
    m_HotGroup = -1;
    if (m_Groups.size() < 2 || (flags & MK_CONTROL)) return false;
    if ((flags & MK_SHIFT) && PickSeamPoints(m)) return true;
    return PickNodesAndPoints(m) || PickOnLines(m);
}

// ---------------------------------------------------------------- mouse

int CTMoveRotateModify::OnMouseMove(UINT flags, CPoint pt) {
    // Kept before anything can return, because the key handlers get no position and repeat the
    // pick at this one. It is in screen coordinates.
    m_ptLastMouse = pt;
    if (flags & MK_SHIFT) {
        m_ShiftDown = 1;
        m_ShiftUp = 0;
    } else {
        m_ShiftDown = 0;
        m_ShiftUp = 1;
    }
    CGStyle* style = GetStyle();
    if (!style) return 0;
    const CPoint m = style->ScreenToModel(pt);
    // Must come before ShowPromptAndCursor(), which sets the length text anew; texts of the last
    // position would otherwise stay.
    ClearCursorTexts();
    // The steps: 0 picks the first side or works in the joined view, 1 ends the first side, 2
    // picks the second, 3 ends it, 4 gathers members, 5 drags. A side picked as a run of a line is
    // complete with one click, so 1 or 3 is skipped.
    switch (m_nStep) {
    case 0:
        if (m_bBoxPick) {
            m_PickState.m_Pick.Clear();
            m_ptBoxEnd = pt;
            // Collected afresh on each move, so elements drop out again when the box shrinks.
            m_BoxElements.clear();
            m_PickState.m_nKindMask = PICK_AREA_DRAFTING;
            m_PickState.m_nElementKinds = DP_POINT | DP_LINE;
            BoxPickDraftElements();
        } else if (!PickInGroups(flags, m) && !(flags & MK_CONTROL)) {
            PickDrafting(flags, m);
        }
        break;
    case 1: PickAlongSide(flags, m, m_SideA); break;
    case 2: PickDrafting(flags, m); break;
    case 3: PickAlongSide(flags, m, m_SideB); break;
    case 4:
        if (m_bBoxPick) {
            m_ptBoxEnd = pt;
            m_BoxElements.clear();
            m_PickState.m_nKindMask = PICK_AREA_DRAFTING;
            m_PickState.m_nElementKinds = DP_POINT | DP_LINE;
            BoxPickDraftElements();
        }
        PickMember(m);
        break;
    case 5: DragTo(flags, m); break;
    default: break;
    }
    ShowPromptAndCursor(flags);
    RedrawToolGraphics();
    return m_PickState.m_Pick.m_nKind != PICK_NONE;
}

void CTMoveRotateModify::ShowPromptAndCursor(UINT flags) {
    const CPickInfo& pick = m_PickState.m_Pick;
    const int mode = m_MoveCoincident ? kCursorMoveCoincident : kCursorMoveOwn;
    int cursor = kCursorMoveRotate;
    if (m_nStep == 5) {
        cursor = mode;
    } else if (m_nStep == 0 && m_HotGroup >= 0) {
        // In the joined view the move cursor stands over whatever a click would drag, except a
        // seam line, which keeps the rotate cursor.
        const bool onSeam = IsHotSeam(pick.m_Line1.m_pLine);
        if (pick.m_nKind == PICK_CTRL_POINT || pick.m_nKind == PICK_POINT || pick.m_nKind == PICK_ELEMENT ||
            (IsOnLinePick(pick.m_nKind) && !onSeam)) {
            cursor = mode;
        }
        // The length is the one a click would pass to ReMatchAtSeam(), so the text shows the
        // re-match before it is made.
        if ((flags & MK_SHIFT) && onSeam && IsOnLinePick(pick.m_nKind)) {
            cursor = kCursorMoveRotate;
            CCursorText text;
            text.SetLengthText("L=", pick.m_nDistance, StyleUnitsPerMM());
            SetCursorText(pick.m_pt.x, pick.m_pt.y, text);
        }
    }
    SetCursorId(cursor);
    // None of these cases fits step 5, so the prompt of the joined view stays during a drag.
    if (m_nStep == 4) SetPrompt(kPromptMoveRotateMembers);
    else if (m_nStep == 0 && !m_Groups.empty()) SetPrompt(kPromptMoveRotateJoined);
    else if (m_nStep <= 3) SetPrompt(kPromptMoveRotateStart);
}

// Takes the first click of a side. A point or crossing gives one position and leads on to step 1
// or 3 for the other. A run of a line gives both at once and leads to step 2, or for the second
// side joins the pair and goes to step 4.
void CTMoveRotateModify::ClickSide(CMoveRotateSide& side, bool second) {
    CPickInfo& pick = m_PickState.m_Pick;
    const int base = Base();
    if (pick.m_nKind == PICK_POINT && pick.m_pPoint) {
        side.Reset();
        side.point1 = pick.m_pPoint;
        side.pos1 = pick.m_pPoint->GetPos(base);
        if (auto* line = dynamic_cast<CGDPLine*>(pick.m_pElement)) side.line = line;
        m_nStep = second ? 3 : 1;
    } else if (pick.m_nKind == PICK_CROSSING) {
        side.Reset();
        side.pos1 = pick.m_pt;
        m_nStep = second ? 3 : 1;
    } else if (pick.m_nKind == PICK_ELEMENT) {
        auto* line = dynamic_cast<CGDPLine*>(pick.m_pElement);
        if (!line || (second && line == m_SideA.line)) return;
        CPointList poly = Polyline(line, base);
        if (poly.GetCount() < 2) return;
        if (pick.m_ptRef == poly.GetTail() && pick.m_ptRef != poly.GetHead()) {
            SaveUndoOnce();
            ReverseDesignLine(line);
            line->MarkChanged(-1);
            if (second && !m_Groups.empty()) {
                const CMoveRotatePair& last = m_Groups.back();
                // copiedLines[i] and lineCopyList[i] belong together. The second side lies on a
                // line of the last group, which has a copy already; the copy has to be turned too,
                // or the two would run in opposite directions.
                for (std::size_t i = 0; i < last.copiedLines.size(); ++i)
                    if (last.copiedLines[i] == line) {
                        ReverseDesignLine(last.lineCopyList[i]);
                        last.lineCopyList[i]->MarkChanged(-1);
                    }
            }
            // Built anew, since the old list still runs in the former direction and its head would
            // be the wrong end.
            poly = Polyline(line, base);
        }
        side.Reset();
        side.line = line;
        side.point1 = FirstNode(line)->m_pPoint;
        side.point2 = LastNode(line)->m_pPoint;
        side.path = poly;
        side.pos1 = poly.GetHead();
        side.pos2 = side.pos1;
        // The second position lies 1 mm further along the run. It starts equal to pos1 so that it
        // has a value even if no point is found.
        PointAtDistanceFromPosExtend(StyleUnitsPerMM(), poly, poly.GetHeadPosition(), StyleUnitsPerMM(), side.pos2);
        // An incomplete side is dropped and the step stays as it is, so the next click can try
        // again.
        if (!side.IsComplete()) {
            side.Reset();
            return;
        }
        if (!second) {
            m_nStep = 2;
        } else {
            AddGroupPair(m_Groups, m_SideA, m_SideB);
            m_nStep = 4;
        }
    }
}

// Takes the second click of a side. A point or crossing makes the side a pair of positions without
// a line; a run on a line makes it the course from pos1 to that line's end. If neither completes
// the side, the step does not change.
void CTMoveRotateModify::ClickSideEnd(CMoveRotateSide& side, bool second) {
    CPickInfo& pick = m_PickState.m_Pick;
    const int base = Base();
    const int u = StyleUnitsPerMM();
    bool complete = false;
    if (pick.m_nKind == PICK_POINT || pick.m_nKind == PICK_CROSSING) {
        side.point2 = pick.m_nKind == PICK_POINT ? pick.m_pPoint : nullptr;
        side.pos2 = side.point2 ? side.point2->GetPos(base) : pick.m_pt;
        side.path.RemoveAll();
        side.line = nullptr;
        // Clicking the first position again gives no direction, so the side stays open.
        complete = side.pos2 != side.pos1;
    } else if (IsOnLinePick(pick.m_nKind) && pick.m_Line1.m_Polyline.GetCount() >= 2 && pick.m_Line1.m_pLine) {
        CGDPLine* line = pick.m_Line1.m_pLine;
        CPointList poly = Polyline(line, base);
        CPointList before, after;
        PolylineSplitAtPoint(u, poly, side.pos1.x, side.pos1.y, before, after);
        if (DistanceToPolyline(pick.m_pt.x, pick.m_pt.y, before) < DistanceToPolyline(pick.m_pt.x, pick.m_pt.y, after)) {
            SaveUndoOnce();
            ReverseDesignLine(line);
            line->MarkChanged(-1);
            poly = Polyline(line, base);
        }
        // The first point may belong to something else lying at the same place. It is replaced by
        // the nearest point of the chosen line within 0.1 mm, if there is one, so that the side's
        // points and run come from one line. A side begun at a crossing has no point and skips
        // this.
        if (side.point1) {
            side.point2 = LastNode(line)->m_pPoint;
            double best = 0.1 * u;
            for (POSITION pos = line->GetFirstNodePosition(); pos;) {
                CGDCtrlPoint* node = line->GetNextNode(pos);
                if (!node->m_pPoint) continue;
                if (const double d = ExactDistance(node->m_pPoint->GetPos(base), side.pos1); d < best) {
                    best = d;
                    side.point1 = node->m_pPoint;
                    side.pos1 = node->m_pPoint->GetPos(base);
                }
            }
        }
        side.pos2 = AlongFrom(poly, side.pos1, u);
        side.path.RemoveAll();
        const CPoint end = poly.GetTail();
        ExtractOpenPart(u, poly, side.pos1.x, side.pos1.y, end.x, end.y, side.path);
        // The run is taken only if it has a direction and a length; a click at the very end of the
        // line may leave neither. The half-filled fields are cleared again so that the next click
        // starts from pos1 alone.
        if (side.pos2 != side.pos1 && side.path.GetCount() >= 2) {
            side.line = line;
            complete = true;
        } else {
            side.point2 = nullptr;
            side.path.RemoveAll();
        }
    }
    if (!complete) return;
    if (!second) {
        m_nStep = 2;
    } else {
        AddGroupPair(m_Groups, m_SideA, m_SideB);
        m_nStep = 4;
    }
}

int CTMoveRotateModify::OnLButtonDown(UINT flags, CPoint pt) {
    // Repeats the pick at the click itself, with its Shift and Control state, instead of relying
    // on the last move.
    OnMouseMove(flags, pt);
    CPickInfo& pick = m_PickState.m_Pick;
    int used = 1;
    switch (m_nStep) {
    case 0:
        if (m_bBoxPick) {
            EndBox(flags);
            break;
        }
        // The joined view comes first. If StartDrag() finds nothing to move it returns false, and
        // the click goes on to pick a side or open a box.
        if (m_Groups.size() >= 2 && m_HotGroup >= 0 && StartDrag(flags)) break;
        if (pick.m_nKind == PICK_POINT || pick.m_nKind == PICK_CROSSING || pick.m_nKind == PICK_ELEMENT) {
            ClickSide(m_SideA, false);
        } else {
            // A click on nothing opens a box in screen coordinates. It ends when the button is
            // released, or at the next click if it is still open.
            m_bBoxPick = 1;
            m_ptBoxStart = m_ptBoxEnd = pt;
            m_BoxElements.clear();
        }
        break;
    case 1: ClickSideEnd(m_SideA, false); break;
    case 2: ClickSide(m_SideB, true); break;
    case 3: ClickSideEnd(m_SideB, true); break;
    case 4:
        if (m_bBoxPick) {
            EndBox(flags);
        } else if (pick.m_nKind == PICK_ELEMENT) {
            // Shift puts the member into the group before the last instead of the last one.
            const int toPrevious = (flags & MK_SHIFT) ? 1 : 0;
            if (auto* point = dynamic_cast<CGDPPoint*>(pick.m_pElement)) AddPointToGroup(m_Groups, point, 1, toPrevious);
            else if (auto* line = dynamic_cast<CGDPLine*>(pick.m_pElement))
                AddLineToGroup(m_Groups, line, 1, toPrevious);
        } else {
            m_bBoxPick = 1;
            m_ptBoxStart = m_ptBoxEnd = pt;
            m_BoxElements.clear();
        }
        break;
    case 5:
        // Ends the drag where it is: OnMouseMove() above has just moved the points to the click. A
        // drag therefore goes from click to click, and releasing the button does not end it.
        m_nStep = 0;
        m_HotGroup = -1;
        ClearDrag();
        break;
    default: used = 0; break;
    }
    Redraw();
    return used;
}

// What the box gathers depends on the step: before there are groups it adds to the selection,
// without duplicates, and in step 4 it adds members. In the joined view at step 0 the box is
// dropped without effect.
void CTMoveRotateModify::EndBox(UINT flags) {
    if (!m_bBoxPick) return;
    m_PickState.m_nKindMask = PICK_AREA_DRAFTING;
    m_PickState.m_nElementKinds = DP_POINT | DP_LINE;
    // Collected again, because the end corner may have moved since the last mouse move.
    m_BoxElements.clear();
    BoxPickDraftElements();
    if (m_nStep == 0 && m_Groups.empty()) {
        for (CGDPPrimitive* e : m_BoxElements)
            if (!Holds(m_Selection, e)) m_Selection.push_back(e);
    } else if (m_nStep == 4 && m_Groups.size() >= 2) {
        const int toPrevious = (m_ShiftDown || (flags & MK_SHIFT)) ? 1 : 0;
        for (CGDPPrimitive* e : m_BoxElements) {
            if (auto* point = dynamic_cast<CGDPPoint*>(e)) AddPointToGroup(m_Groups, point, 0, toPrevious);
            else if (auto* line = dynamic_cast<CGDPLine*>(e)) AddLineToGroup(m_Groups, line, 0, toPrevious);
        }
    }
    ClearBoxPick();
}

int CTMoveRotateModify::OnLButtonUp(UINT flags, CPoint pt) {
    if (m_bBoxPick) {
        m_ptBoxEnd = pt;
        // The box is closed before the move below, which would otherwise go on stretching it
        // instead of making an ordinary pick.
        EndBox(flags);
    }
    OnMouseMove(flags, pt);
    Redraw();
    return 1;
}

// ---------------------------------------------------------------- drags

void CTMoveRotateModify::CollectPointsNear(CPoint at, double mm) {
    const int base = Base();
    const double tol = mm * StyleUnitsPerMM();
    auto take = [&](CGDPPoint* p) {
        if (p && ExactDistance(p->GetPos(base), at) <= tol && !Holds(m_DragPoints, p)) m_DragPoints.push_back(p);
    };
    for (const CMoveRotatePair& g : m_Groups) {
        std::vector<CGDPLine*> lines = g.lineCopies;
        if (g.side1.lineCopy) lines.push_back(g.side1.lineCopy);
        if (g.side2.lineCopy) lines.push_back(g.side2.lineCopy);
        for (CGDPLine* line : lines)
            for (POSITION pos = line->GetFirstNodePosition(); pos;) take(line->GetNextNode(pos)->m_pPoint);
        for (CGDPPoint* p : g.pointCopies) take(p);
    }
}

// Gathers the points for the mode that moves one node alone. The node first gets a point of its
// own, so lines that shared the old one stay put. On a seam, the start of the matching seam in the
// neighbouring group is taken along if it lies there.
void CTMoveRotateModify::CollectNodeDragPoints(CGDPLine* line, CGDCtrlPoint* node) {
    if (m_HotGroup < 0 || !line || !node) return;
    CMoveRotatePair& g = m_Groups[static_cast<std::size_t>(m_HotGroup)];
    CGDPPoint* own = DetachNodePoint(g, line, node);
    if (!own) return;
    m_DragPoints.push_back(own);
    const int base = Base();
    const CMoveRotateSide* matching = nullptr;
    // The joint between groups i and i + 1 is side2 of group i and side1 of group i + 1. For side1
    // of group 2 the partner is thus side2 of group 1. The first and last groups have no neighbour
    // beyond them.
    if (g.hasSide1 && line == g.side1.lineCopy && m_HotGroup > 0)
        matching = &m_Groups[static_cast<std::size_t>(m_HotGroup) - 1].side2;
    else if (g.hasSide2 && line == g.side2.lineCopy && m_HotGroup + 1 < static_cast<int>(m_Groups.size()))
        matching = &m_Groups[static_cast<std::size_t>(m_HotGroup) + 1].side1;
    // Only the partner's first node is compared, and its point is skipped if it is the dragged
    // point itself, which would then be listed twice.
    if (CGDCtrlPoint* first = matching ? FirstNode(matching->lineCopy) : nullptr)
        if (first->m_pPoint && first->m_pPoint != own &&
            ExactDistance(first->m_pPoint->GetPos(base), own->GetPos(base)) <= 0.1 * StyleUnitsPerMM())
            m_DragPoints.push_back(first->m_pPoint);
}

// Returns true when the click was used. A Shift click on a seam re-matches at once and stays in
// step 0; otherwise the points to move, the lines that hang on them and the old positions are
// gathered before step 5 begins.
bool CTMoveRotateModify::StartDrag(UINT flags) {
    CPickInfo& pick = m_PickState.m_Pick;
    ClearDrag();
    CGDPLine* line = pick.m_Line1.m_pLine;
    const bool onSeam = IsHotSeam(line);
    if ((flags & MK_SHIFT) && IsOnLinePick(pick.m_nKind) && onSeam) {
        ReMatchAtSeam(line, pick.m_bFromStart, pick.m_nDistance);
        return true;
    }
    const int base = Base();
    if (IsOnLinePick(pick.m_nKind) && line) {
        CGDCtrlPoint* node = nullptr;
        // A click on a line between its nodes inserts a node there, and the drag moves that new
        // node.
        if (InsertPointOnLine(base, line, pick.m_pt.x, pick.m_pt.y, &node) && node && node->m_pPoint)
            m_DragPoints.push_back(node->m_pPoint);
    } else if (pick.m_nKind == PICK_ELEMENT && pick.m_pPoint) {
        m_DragPoints.push_back(pick.m_pPoint);
    } else if (pick.m_nKind == PICK_CTRL_POINT && line && pick.m_Elem.m_pNode) {
        CGDCtrlPoint* node = pick.m_Elem.m_pNode;
        // The first node of a seam may move along the seam only. Its course is copied now, before
        // the drag changes the line; read later, the path would bend with the point it guides.
        if (onSeam && FirstNode(line) == node) m_SlidePath = Polyline(line, base);
        if (m_MoveCoincident) CollectPointsNear(node->m_pPoint->GetPos(base), 0.1);
        else CollectNodeDragPoints(line, node);
        if (m_SlidePath.GetCount() >= 2)
            for (std::size_t i = 0; i < m_Groups.size(); ++i) {
                if (static_cast<int>(i) == m_HotGroup) continue;
                for (const CMoveRotateSide* side : {&m_Groups[i].side1, &m_Groups[i].side2}) {
                    CGDCtrlPoint* first = FirstNode(side->lineCopy);
                    // If a dragged point also starts a seam of another group, the slide follows
                    // that seam instead. With several such seams the last one found counts.
                    if (first && Holds(m_DragPoints, first->m_pPoint)) m_SlidePath = Polyline(side->lineCopy, base);
                }
            }
    }
    if (m_DragPoints.empty()) {
        ClearDrag();
        return false;
    }
    // Collects the line copies that use a dragged point. They must be marked as changed after each
    // move, and SnapDragTarget() leaves them out so that the drag does not snap to what it moves.
    for (const CMoveRotatePair& g : m_Groups) {
        std::vector<CGDPLine*> lines = g.lineCopyList;
        for (CGDPLine* copy : lines)
            for (CGDPPoint* p : m_DragPoints)
                if (copy->UsesElement(p) && !Holds(m_DependentLines, copy)) m_DependentLines.push_back(copy);
    }
    for (CGDPPoint* p : m_DragPoints) {
        std::vector<CPoint> at;
        // Every size is stored, because DragTo() moves them all and UndoStep() has to put each one
        // back.
        for (int s = 0; s < p->GetPosCount(); ++s) at.push_back(p->GetPos(s));
        m_DragStart.push_back(at);
    }
    m_nStep = 5;
    return true;
}

// Gives the place on the seam for the cursor. Needs a path of at least two points, which DragTo()
// checks. The first segment whose perpendicular foot lies within it is used: from (0,0) to (100,0)
// with the cursor at (30,40), t is 0.3 and the result (30,0).
CPoint CTMoveRotateModify::SlideAlongSeam(CPoint m) const {
    std::vector<CPoint> seam;
    for (CPoint p : m_SlidePath) seam.push_back(p);
    for (std::size_t i = 0; i + 1 < seam.size(); ++i) {
        const double t = ProjectionParameter(seam[i], seam[i + 1], m);
        if (t >= 0.0 && t <= 1.0)
            return CPoint(static_cast<int>(std::lround(seam[i].x + t * (seam[i + 1].x - seam[i].x))),
                          static_cast<int>(std::lround(seam[i].y + t * (seam[i + 1].y - seam[i].y))));
    }
    const int u = StyleUnitsPerMM();
    const CPoint end = seam.back();
    CPoint past = end;
    // A point 1 mm past the tail gives the direction in which the seam goes on straight, so the
    // node can slide beyond its end.
    PointAtDistanceFromPosExtend(u, m_SlidePath, m_SlidePath.GetTailPosition(), u, past);
    CPoint foot;
    if (past != end && ProjectionParameter(end, past, m) > 0.0) {
        FootAndDistanceOnLine(end.x, end.y, past.x, past.y, m.x, m.y, foot);
        return foot;
    }
    CPoint before = seam.front();
    // The negative distance does the same before the head. If no other point comes out there is no
    // direction, and the head itself is returned.
    PointAtDistanceFromPosExtend(u, m_SlidePath, m_SlidePath.GetHeadPosition(), -u, before);
    if (before == seam.front()) return seam.front();
    FootAndDistanceOnLine(seam.front().x, seam.front().y, before.x, before.y, m.x, m.y, foot);
    return foot;
}

// Finds what the dragged points snap to: a loose point copy, a node, a crossing, then a line, the
// first hit in that order. Control turns snapping off and returns the cursor position.
CPickInfo CTMoveRotateModify::SnapDragTarget(UINT flags, CPoint m) {
    CPickInfo pick;
    pick.m_nKind = PICK_FREE;
    pick.m_pt = m;
    if (flags & MK_CONTROL) return pick;
    const int base = Base();
    const double r = Radius();
    std::vector<CGDPLine*> lines;
    std::vector<CGDPPoint*> points;
    for (const CMoveRotatePair& g : m_Groups) {
        std::vector<CGDPLine*> all = g.lineCopies;
        if (g.side1.lineCopy) all.push_back(g.side1.lineCopy);
        if (g.side2.lineCopy) all.push_back(g.side2.lineCopy);
        // The check against lines drops duplicates, which would otherwise be paired with
        // themselves in the search for crossings.
        for (CGDPLine* line : all)
            if (!Holds(m_DependentLines, line) && !Holds(lines, line)) lines.push_back(line);
        for (CGDPPoint* p : g.pointCopies) {
            bool used = Holds(m_DragPoints, p);
            // Points used by a line that moves along are left out too, not just the dragged points
            // themselves.
            for (const CGDPLine* d : m_DependentLines) used = used || d->UsesElement(p);
            if (!used) points.push_back(p);
        }
    }
    for (CGDPPoint* p : points)
        if (ExactDistance(p->GetPos(base), m) < r) {
            pick.m_nKind = PICK_POINT;
            pick.m_pt = p->GetPos(base);
            pick.m_pPoint = p;
            return pick;
        }
    for (CGDPLine* line : lines) {
        CGDCtrlPoint* node = nullptr;
        double d = 0.0;
        if (line->FindNearestNode(m.x, m.y, r, base, &node, &d) && node->m_pPoint) {
            pick.m_nKind = PICK_CTRL_POINT;
            pick.m_pt = node->m_pPoint->GetPos(base);
            pick.m_Line1.m_pLine = line;
            pick.m_Elem.m_pNode = node;
            pick.m_pElement = node->m_pPoint;
            return pick;
        }
    }
    // A crossing of two lines near the cursor.
    std::vector<std::pair<CGDPLine*, CPointList>> near;
    for (CGDPLine* line : lines) {
        CRect box = line->GetBounds(base);
        box.InflateRect(static_cast<int>(r), static_cast<int>(r));
        if (box.PtInRect(m)) near.emplace_back(line, Polyline(line, base));
    }
    // The first pair whose crossing nearest to the cursor lies within r: a
    // pair that crosses twice near the cursor snaps to the nearer crossing.
    for (std::size_t i = 0; i < near.size(); ++i)
        for (std::size_t j = i + 1; j < near.size(); ++j) {
            CPoint c;
            double d = 0.0;
            if (!NearestCrossingOfPair(near[i].second, near[j].second, m, &c, &d) || d >= r) continue;
            pick.m_nKind = PICK_CROSSING;
            pick.m_pt = c;
            pick.m_Line1.m_pLine = near[i].first;
            pick.m_Line1.m_Polyline = near[i].second;
            pick.m_Line2.m_pLine = near[j].first;
            pick.m_Line2.m_Polyline = near[j].second;
            return pick;
        }
    for (CGDPLine* line : lines) {
        CPoint hit;
        double d = 0.0;
        if (line->HitTest(m.x, m.y, r, base, &hit, &d)) {
            pick.m_nKind = PICK_ON_LINE;
            pick.m_pt = hit;
            pick.m_Line1.m_pLine = line;
            pick.m_pElement = line;
            // The part to the nearer end is stored so that DrawPick() can show it during the drag.
            KeepShorterPart(&pick, line, hit);
            return pick;
        }
    }
    return pick;
}

void CTMoveRotateModify::DragTo(UINT flags, CPoint m) {
    if (m_DragPoints.empty()) return;
    // The target as picked, so that its own highlight shows (a node with its
    // line, a line with an X mark); a slide along a seam is a free position.
    CPickInfo target;
    if (m_SlidePath.GetCount() < 2) {
        target = SnapDragTarget(flags, m);
    } else {
        target.m_nKind = PICK_FREE;
        target.m_pt = SlideAlongSeam(m);
    }
    const int base = Base();
    // Every size moves with the base size: the grades stay.
    for (CGDPPoint* p : m_DragPoints) {
        // The offset is worked out per point, so points that were up to 0.1 mm apart meet exactly
        // at the base size. From (100,50) to the target (130,40) it is (30,-10), and another size
        // at (110,55) goes to (140,45). It is taken before the loop, which changes this very
        // position.
        const CPoint at = p->GetPos(base);
        const int dx = target.m_pt.x - at.x, dy = target.m_pt.y - at.y;
        for (int s = 0; s < p->GetPosCount(); ++s) {
            const CPoint q = p->GetPos(s);
            p->SetPos(s, q.x + dx, q.y + dy);
        }
    }
    for (CGDPLine* line : m_DependentLines) line->MarkChanged(-1);
    // The target becomes the current pick, since the cursor, the highlight and the result of
    // OnMouseMove() are read from there.
    m_PickState.m_Pick = target;
}

// Refuses the end nodes, without which the line would lose its extent, and the reference point of
// a seam, from which FillSeamPart() measures. Returns 0 in these cases and changes nothing.
int CTMoveRotateModify::DeleteCopyNode(CGDPLine* line, CGDCtrlPoint* node) {
    if (!line || !node || node == FirstNode(line) || node == LastNode(line)) return 0;
    for (const CMoveRotatePair& g : m_Groups)
        for (const CMoveRotateSide* side : {&g.side1, &g.side2})
            if (side->lineCopy == line && side->point1Copy && side->point1Copy == node->m_pPoint) return 0;
    return DeleteLinePoint(node->m_pPoint, line);
}

int CTMoveRotateModify::OnDeleteDown() {
    CPickInfo& pick = m_PickState.m_Pick;
    if (m_nStep != 0 || m_HotGroup < 0 || pick.m_nKind != PICK_CTRL_POINT) return 1;
    DeleteCopyNode(pick.m_Line1.m_pLine, pick.m_Elem.m_pNode);
    // The pick still points at the node just deleted, so it is cleared before a new one is made at
    // the same cursor position.
    m_HotGroup = -1;
    pick.Clear();
    OnMouseMove(0, m_ptLastMouse);
    Redraw();
    return 1;
}

// In the joined view a right click on a node deletes it, and elsewhere it writes the copies back
// and ends the run. While a pair or its members are being picked, it leads to the joined view.
// During a drag it just redraws.
int CTMoveRotateModify::OnRButtonDown(UINT flags, CPoint pt) {
    int result = 1;
    if (m_nStep == 0) {
        if (m_Groups.size() >= 2) {
            if (m_HotGroup >= 0 && m_PickState.m_Pick.m_nKind == PICK_CTRL_POINT) {
                OnDeleteDown();
            } else {
                Finish();
                return 1;
            }
        } else if (m_Selection.empty()) {
            result = CTKSTool::OnRButtonDown(flags, pt);
        } else {
            result = 0;
        }
    } else if (m_nStep >= 1 && m_nStep <= 4) {
        // The last group must have at least one member beyond its seam; until then the right click
        // leaves the step as it is. Sides picked halfway for a further pair are dropped.
        const bool members =
            m_Groups.size() >= 2 && (!m_Groups.back().lineCopies.empty() || !m_Groups.back().pointCopies.empty());
        if (members) {
            m_nStep = 0;
            m_SideA.Reset();
            m_SideB.Reset();
            ClearBoxPick();
        }
    }
    Redraw();
    return result;
}

// Acts once per press: repeats from a key held down return early. The pick is renewed with Shift
// first, as the exact places on a seam can be hit only then. Off a seam the press switches the
// move mode instead.
int CTMoveRotateModify::OnShiftDown() {
    m_ShiftUp = 0;
    if (m_ShiftDown) return 1;
    m_ShiftDown = 1;
    OnMouseMove(MK_SHIFT, m_ptLastMouse);
    if (m_Groups.size() >= 2 && m_HotGroup >= 0 && m_nStep == 0) {
        const CPickInfo& pick = m_PickState.m_Pick;
        const CMoveRotatePair& g = m_Groups[static_cast<std::size_t>(m_HotGroup)];
        const auto* line = dynamic_cast<const CGDPLine*>(pick.m_pElement);
        // On a seam Shift means re-matching, so the mode must not change there. A pick on a line
        // that names no line element is treated as a seam as well.
        const bool seamHit = IsOnLinePick(pick.m_nKind) &&
                             (!line || line == g.side1.lineCopy || line == g.side2.lineCopy);
        if (pick.m_nKind != PICK_NONE && !seamHit) {
            m_MoveCoincident = m_MoveCoincident ? 0 : 1;
            // Run again so that the cursor shows the mode just chosen.
            OnMouseMove(MK_SHIFT, m_ptLastMouse);
        }
    }
    return 1;
}

int CTMoveRotateModify::OnShiftUp() {
    m_ShiftDown = 0;
    // Skipped if a mouse move has already seen Shift released; otherwise the pick is renewed once,
    // so that a re-match target and its length text disappear.
    if (!m_ShiftUp) {
        m_ShiftUp = 1;
        OnMouseMove(0, m_ptLastMouse);
    }
    return 1;
}

// ---------------------------------------------------------------- ends

void CTMoveRotateModify::Finish() {
    WriteBack();
    // The entry stays: it is the write-back's.
    m_bUndoPushed = 0;
    m_pUndoStyle = nullptr;
    m_Groups.clear();
    Reset();
    CTKSTool::Finish();
    Redraw();
}

// Goes back by one pick while a side is half done, by one drag in step 5, and by the whole run
// otherwise.
int CTMoveRotateModify::UndoStep() {
    CPickInfo& pick = m_PickState.m_Pick;
    switch (m_nStep) {
    case 1:
        m_SideA.Reset();
        pick.Clear();
        m_nStep = 0;
        break;
    case 3:
        m_SideB.Reset();
        pick.Clear();
        m_nStep = 2;
        break;
    case 5: {
        // Puts each size of each point back. The bounds of both lists are checked, since a point's
        // number of sizes is read again here.
        for (std::size_t i = 0; i < m_DragPoints.size() && i < m_DragStart.size(); ++i)
            for (int s = 0; s < m_DragPoints[i]->GetPosCount() && s < static_cast<int>(m_DragStart[i].size()); ++s)
                m_DragPoints[i]->SetPos(s, m_DragStart[i][static_cast<std::size_t>(s)].x,
                                        m_DragStart[i][static_cast<std::size_t>(s)].y);
        for (CGDPLine* line : m_DependentLines) line->MarkChanged(-1);
        // Step 0 is set before OnMouseMove(), so that it makes an ordinary pick in the joined view
        // instead of going on with the drag.
        m_nStep = 0;
        m_HotGroup = -1;
        ClearDrag();
        OnMouseMove(0, m_ptLastMouse);
        break;
    }
    default:
        // Steps 0, 2 and 4: the whole run goes back.
        Reset();
        break;
    }
    Redraw();
    return 1;
}

// ---------------------------------------------------------------- drawing

void CTMoveRotateModify::DrawGroups(CDC* dc) const {
    CGStyle* style = GetStyle();
    if (!style) return;
    const int base = Base();
    for (std::size_t i = 0; i < m_Groups.size(); ++i) {
        const CMoveRotatePair& g = m_Groups[i];
        // Neighbouring groups get different colours: groups 0 and 2 the one, 1 and 3 the other, so
        // each joint shows where they meet.
        const COLORREF colour = i % 2 == 0 ? g_MarkColor2 : g_MarkColor3;
        std::vector<CGDPLine*> lines = g.lineCopies;
        if (g.side1.lineCopy) lines.push_back(g.side1.lineCopy);
        if (g.side2.lineCopy) lines.push_back(g.side2.lineCopy);
        for (CGDPLine* line : lines) {
            // Nodes are left out while members are gathered, because they cannot be picked in that
            // step.
            if (m_nStep == 4) line->DrawPlaced(base, dc, CPlacement(), colour, style->GetViewport());
            else line->DrawPlacedWithNodes(base, dc, CPlacement(), colour, style->GetViewport());
        }
        for (CGDPPoint* p : g.pointCopies) {
            const CPoint at = p->GetPos(base);
            DrawPointMark(nullptr, dc, at.x, at.y, colour, 2, g_PointMarkSize2);
        }
    }
}

// A side with a line shows its run and first position. A side of two positions shows both marks,
// the second one only once it differs from the first.
void CTMoveRotateModify::DrawSide(CDC* dc, const CMoveRotateSide& side) const {
    const float width = ToolLineWidth();
    if (side.line && side.path.GetCount() >= 2) {
        DrawPointList(nullptr, dc, side.path, 0, width, g_MarkColor1);
        DrawPointMark(nullptr, dc, side.pos1.x, side.pos1.y, g_MarkColor1, 2, g_PointMarkSize2);
    } else {
        DrawPointMark(nullptr, dc, side.pos1.x, side.pos1.y, g_MarkColor1, 2, g_PointMarkSize2);
        if (side.pos2 != side.pos1) DrawPointMark(nullptr, dc, side.pos2.x, side.pos2.y, g_MarkColor1, 2, g_PointMarkSize2);
    }
}

void CTMoveRotateModify::DrawPick(CDC* dc) const {
    const CPickInfo& pick = m_PickState.m_Pick;
    const float width = ToolLineWidth();
    CGStyle* style = GetStyle();
    if (!style) return;
    // A node is left out here because its line is drawn with its nodes just below.
    if (auto* line = dynamic_cast<CGDPLine*>(pick.m_pElement); line && pick.m_nKind != PICK_CTRL_POINT)
        HighlightDraftElement(dc, line, g_MarkColor1);
    if (pick.m_nKind == PICK_CTRL_POINT && pick.m_Line1.m_pLine)
        pick.m_Line1.m_pLine->DrawPlacedWithNodes(Base(), dc, CPlacement(), g_MarkColor1, style->GetViewport());
    // A free position while a side is picked or a node dragged is an X mark.
    const bool freeX = pick.m_nKind == PICK_FREE && (m_nStep == 1 || m_nStep == 3 || m_nStep == 5);
    if (IsOnLinePick(pick.m_nKind) || freeX) {
        // In the joined view only a seam shows the part a re-match would
        // measure; a member line's part means something only as a drag target.
        const bool part = m_nStep != 0 || IsHotSeam(pick.m_Line1.m_pLine);
        if (part && pick.m_Line1.m_Polyline.GetCount() >= 2)
            DrawPointList(nullptr, dc, pick.m_Line1.m_Polyline, 0, width, g_MarkColor1);
        DrawXMark(nullptr, dc, pick.m_pt.x, pick.m_pt.y, g_MarkColor1, 5);
    } else if (pick.m_nKind != PICK_NONE) {
        DrawPointMark(nullptr, dc, pick.m_pt.x, pick.m_pt.y, g_MarkColor1, 2, g_PointMarkSize2);
    }
}

// Draws from back to front: the groups, the sides of the present step, then the pick or the box,
// and the cursor texts on top.
void CTMoveRotateModify::Draw(CDC* dc) {
    CGStyle* style = GetStyle();
    if (!style) return;
    const float width = ToolLineWidth();
    DrawGroups(dc);
    if (m_Groups.empty())
        for (CGDPPrimitive* e : m_Selection) HighlightDraftElement(dc, e, g_MarkColor1);
    if (m_nStep == 1 || m_nStep == 3) {
        const CMoveRotateSide& side = m_nStep == 1 ? m_SideA : m_SideB;
        if (m_nStep == 3) DrawSide(dc, m_SideA);
        const CPickInfo& pick = m_PickState.m_Pick;
        // Off a line, a straight segment joins the first position to the cursor. On a line
        // DrawPick() shows the run itself, and a segment would cut across it.
        if (!IsOnLinePick(pick.m_nKind)) {
            CPointList segment;
            segment.AddTail(side.pos1);
            segment.AddTail(pick.m_pt);
            DrawPointList(nullptr, dc, segment, 0, width, g_MarkColor1);
        }
        DrawPointMark(nullptr, dc, side.pos1.x, side.pos1.y, g_MarkColor1, 2, g_PointMarkSize2);
    } else if (m_nStep == 2) {
        DrawSide(dc, m_SideA);
    } else if (m_nStep == 4) {
        // Both sides of the pair just joined, where they were picked.
        if (m_Groups.size() >= 2) {
            DrawSide(dc, m_Groups.back().side1);
            DrawSide(dc, m_Groups[m_Groups.size() - 2].side2);
        } else {
            DrawSide(dc, m_SideA);
            DrawSide(dc, m_SideB);
        }
    }
    if (m_bBoxPick) {
        for (CGDPPrimitive* e : m_BoxElements) HighlightDraftElement(dc, e, g_MarkColor1);
        // The outline appears once the corners are more than 4 apart or something is inside, so a
        // plain click on nothing does not flash a tiny box.
        if (PointDistance(m_ptBoxStart, m_ptBoxEnd) > 4 || !m_BoxElements.empty()) DrawBoxOutline(dc, width, g_MarkColor1);
    } else {
        DrawPick(dc);
    }
    DrawCursorTexts(dc);
}

