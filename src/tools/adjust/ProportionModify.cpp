/*
 * Carries the other points of a run along in proportion when one point of a line is dragged,
 * separately in each size of the style. The ApplyMove methods restore the working copies, move the
 * dragged point and then let CarryRunInProportion map the run from the source point's position to
 * the new one. That order has to stay, because the map overwrites the positions it reads and would
 * otherwise build on the result of the previous mouse step. Which map applies comes from
 * ProportionMode, one static value that Shift toggles before a drag.
 */
#include "tools/adjust/ProportionModify.h"

#include "geometry/Distances.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPattern.h"
#include "settings/ViewSettings.h"
#include "tools/adjust/ParallelRuns.h"
#include "tools/adjust/ProportionMap.h"

#include <algorithm>
#include <cmath>

namespace {

int IndexOfPoint(const std::vector<CGDCtrlPoint*>& nodes, const CGDPPoint* point) {
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i]->m_pPoint == point) return static_cast<int>(i);
    return -1;
}

double Gap(CPoint a, CPoint b) { return std::hypot(double(a.x) - b.x, double(a.y) - b.y); }

}  // namespace

int& ProportionMode() {
    static int mode = 0;
    return mode;
}

// Expects c to hold its new positions and the run's points their starting ones; the old place of c
// is read from source. Nothing moves when a, b or c is not a node of the line.
void CarryRunInProportion(CGDPLine* working, CGDPPoint* a, CGDPPoint* b, CGDPPoint* c, const CGDPPoint* source,
                          int pickSize, int mode) {
    CGStyle* style = CTKSTool::GetStyle();
    const std::vector<CGDCtrlPoint*> nodes = LineNodesOf(working);
    if (!style || !c || !source || nodes.size() < 2) return;
    if (!a || !b) {
        a = nodes.front()->m_pPoint;
        b = nodes.back()->m_pPoint;
    }
    const int n = static_cast<int>(nodes.size());
    const int ia = IndexOfPoint(nodes, a), ib = IndexOfPoint(nodes, b), ic = IndexOfPoint(nodes, c);
    if (ia < 0 || ib < 0 || ic < 0) return;
    const bool closed = working->IsClosed() != 0;
    // The fixed point is the neighbour just outside the run, wrapping round a closed line. An open
    // line that ends with the run has no such neighbour, so the run's own end is the pivot and
    // stays put.
    CGDPPoint* before = ia > 0 ? nodes[ia - 1]->m_pPoint : closed ? nodes.back()->m_pPoint : a;
    CGDPPoint* after = ib < n - 1 ? nodes[ib + 1]->m_pPoint : closed ? nodes.front()->m_pPoint : b;
    auto add = [&](std::vector<CGDPPoint*>* list, CGDPPoint* p) {
        // A point shared by two nodes enters a list once, since mapping it twice would apply the
        // scale twice.
        if (p && p != before && p != after && p != c && !HasPoint(*list, p)) list->push_back(p);
    };
    // The walk from one node to another, forwards or backwards, wrapping.
    auto walk = [&](int from, int to, int step, bool inclusive, std::vector<CGDPPoint*>* list) {
        // The guard stops the walk after n + 1 nodes even if the target index is never met.
        for (int k = from, guard = 0; guard <= n; k = (k + step + n) % n, ++guard) {
            if (k == to && !inclusive) break;
            add(list, nodes[k]->m_pPoint);
            if (k == to) break;
        }
    };
    const bool atEnd = c == a || c == b;
    std::vector<CGDPPoint*> run, first, second;
    if (atEnd) {
        walk(ia, ib, 1, true, &run);
    } else {
        // With c inside the run each side is walked from its outer end towards c, so each can turn
        // about its own fixed point.
        walk(ia, ic, 1, false, &first);
        walk(ib, ic, -1, false, &second);
    }
    const double threshold = CTKSTool::StyleUnitsPerMM() * 0.1;
    // Decided once, in the pick size, so that all sizes use the same kind of map.
    bool similar = mode == 0;
    if (!similar && !atEnd && pickSize >= 0 && pickSize < c->GetPosCount()) {
        // A short chord, or C on it: the chord between the pivots (the one the
        // depths are measured from) gives no direction to scale along.
        const CPoint o = source->GetPos(pickSize);
        const CPoint p1 = before->GetPos(pickSize), p2 = after->GetPos(pickSize);
        CPoint foot;
        FootOnLinePts(p1, p2, o, foot);
        similar = Gap(p1, p2) < threshold || Gap(o, foot) < threshold;
    }
    auto mapAll = [](const std::vector<CGDPPoint*>& list, int s, auto&& map) {
        for (CGDPPoint* p : list) {
            const CPoint q = map(p->GetPos(s));
            p->SetPos(s, q.x, q.y);
        }
    };
    for (int s = 0; s < style->GetSizeCount() && s < c->GetPosCount(); ++s) {
        const CPoint o = source->GetPos(s), nw = c->GetPos(s);
        if (atEnd) {
            // Dragging one end of the run pivots on the fixed point beyond the other end.
            const CPoint f = (c == a ? after : before)->GetPos(s);
            if (similar) {
                // With f (0,0), o (100,0) and nw (0,200) the run turns a quarter and doubles, so
                // (50,0) lands on (0,100).
                mapAll(run, s, [&](CPoint p) { return MapPointSimilar(p, f, o, nw); });
            } else if (Gap(f, o) >= threshold && Gap(f, nw) >= threshold) {
                // With f (0,0), o (100,0) and nw (200,0) the point (50,10) goes to (100,10): its
                // place doubles, its offset of 10 stays.
                mapAll(run, s, [&](CPoint p) { return MapPointAlongChord(p, f, o, nw); });
            }
        } else if (similar) {
            const CPoint f1 = before->GetPos(s), f2 = after->GetPos(s);
            mapAll(first, s, [&](CPoint p) { return MapPointSimilar(p, f1, o, nw); });
            mapAll(second, s, [&](CPoint p) { return MapPointSimilar(p, f2, o, nw); });
        } else {
            const CPoint p1 = before->GetPos(s), p2 = after->GetPos(s);
            double scale = 1.0;
            // For the chord (0,0)-(100,0), o (50,20) and nw (50,40) the scale is 2, and a point at
            // (25,10) goes to (25,20).
            if (!ChordDepthScale(p1, p2, o, nw, threshold, &scale)) continue;
            auto depth = [&](CPoint p) { return MapPointDepth(p, p1, p2, scale, threshold); };
            mapAll(first, s, depth);
            mapAll(second, s, depth);
        }
    }
}

// ---- Shift.

int CProportionKeys::SwitchMode(CTKSTool& tool, bool beforeDrag) {
    // The flag swallows repeated key-down calls while Shift is held, which would otherwise flip
    // the mode back and forth.
    if (m_bShiftDown) return 0;
    m_bShiftDown = 1;
    if (beforeDrag) {
        ProportionMode() = ProportionMode() ? 0 : 1;
        // Replays the last mouse position so that the cursor shows the new mode without waiting
        // for a move.
        tool.OnMouseMove(0, m_ptLast);
    }
    return 1;
}

int CProportionKeys::ReleaseShift() {
    m_bShiftDown = 0;
    return 1;
}

// ---- the command's tool.

int CTProportionModify::IdleCursor() const {
    return ProportionMode() ? kCursorProportionChord : kCursorProportionSimilar;
}

int CTProportionModify::OnShiftDown() {
    if (m_pHelper) return m_pHelper->OnShiftDown();
    return SwitchMode(*this, true);
}

int CTProportionModify::OnShiftUp() {
    if (m_pHelper) return m_pHelper->OnShiftUp();
    return ReleaseShift();
}

int CTProportionModify::OnMouseMove(UINT flags, CPoint pt) {
    // Stored before the base handles the move, because SwitchMode replays this point.
    m_ptLast = pt;
    return CTParallelModify::OnMouseMove(flags, pt);
}

// ---- the variants: the parallel adjustment's steps, with the run carried in proportion.

void CTProportionModify_D::ApplyMove(int x, int y) {
    if (!m_pWorkingCopy || !m_pMovingPoint) return;
    RestoreCopies();
    MovePoint(m_pMovingPoint, m_nPickSize, x, y);
    // A run without two distinct ends is passed on as null ends, which means the whole line.
    const bool single = !m_pSecondEnd || m_pFirstEnd == m_pSecondEnd;
    CarryRunInProportion(m_pWorkingCopy, single ? nullptr : m_pFirstEnd, single ? nullptr : m_pSecondEnd,
                         m_pMovingPoint, FindCounterpart(m_pMovingPoint, m_Copies, m_SourcePoints), m_nPickSize,
                         ProportionMode());
    m_pWorkingCopy->MarkChanged(-1);
}

void CTProportionModify_P::ApplyMove(int x, int y) {
    if (!m_pWorkingLine || !m_pMovingPoint) return;
    // The run carries no inner points of the piece: it changes shape.
    m_InnerPoints.clear();
    RestoreCopies();
    MovePoint(m_pMovingPoint, m_nPickSize, x, y);
    const bool single = m_pRunStart == m_pRunEnd;
    CarryRunInProportion(m_pWorkingLine, single ? nullptr : m_pRunStart, single ? nullptr : m_pRunEnd, m_pMovingPoint,
                         FindCounterpart(m_pMovingPoint, m_Copies, m_SourcePoints), m_nPickSize, ProportionMode());
    m_pWorkingLine->MarkChanged(-1);
}

void CTProportionModify_P::Draw(CDC* dc) {
    CGStyle* style = GetStyle();
    if (m_nStep == 0 || !m_pPiece || !style) {
        CTParallelModify_P::Draw(dc);
        return;
    }
    auto mark = [&](CPoint at) {
        DrawPointMark(m_pPiece, dc, at.x, at.y, g_MarkColor1, g_PointDotSize, g_PointMarkSize2);
    };
    if (m_nStep == 1) {
        const CPlacement placement = m_pPiece->GetPlacement();
        const CViewTransform view = m_pPiece->GetPlacedView(style->GetViewScale());
        // Before the drag there is no run to show, so the picked points are drawn, with the larger
        // mark just for a control point under the cursor.
        for (CGDCtrlPoint* node : m_PickedNodes) node->Draw(dc, m_nPickSize, placement, g_MarkColor1, view);
        for (CGPCtrlPoint* point : m_PickedCtrlPoints) point->Draw(dc, m_nPickSize, placement, g_MarkColor1, view);
        const CPickInfo& pick = m_PickState.m_Pick;
        if (pick.m_nKind == PICK_CTRL_POINT) mark(pick.m_pt);
        return;
    }
    DrawPolylineOf(dc, m_pWorkingLine, m_nPickSize);
    for (const std::vector<CGDPPoint*>* run : {&m_FollowersBefore, &m_FollowersAfter})
        for (const CGDPPoint* p : *run) {
            const CPoint at = p->GetPos(m_nPickSize);
            DrawDotMark(m_pPiece, dc, at.x, at.y, g_MarkColor1, g_PointDotSize);
        }
    if (m_pMovingPoint) mark(m_pMovingPoint->GetPos(m_nPickSize));
    DrawAxisLockLine(dc);
}
