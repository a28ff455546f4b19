// Building the slashes of a spread and writing a spread back onto design
// lines and picked curves (see SpreadElement.h).
#include "tools/darts/SpreadElement.h"

#include "geometry/Distances.h"
#include "geometry/Offsets.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "geometry/PolylineParts.h"
#include "geometry/RectMapping.h"
#include "model/edit/NodeEditing.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>

namespace {

// Every point a line's shape stands on (node points and their tangent
// points), each once, in node order.
std::vector<CGDPPoint*> SbLinePoints(const CGDPLine* line) {
    std::vector<CGDPPoint*> points;
    CGDCtrlPointList nodes;
    line->GetNodes(&nodes);
    for (const CGDCtrlPoint* node : nodes)
        for (CGDPPoint* p : {node->m_pPoint, node->m_pStartTangent, node->m_pEndTangent})
            if (p && std::find(points.begin(), points.end(), p) == points.end()) points.push_back(p);
    return points;
}

// The positions of the line's end nodes at the size; false without them.
bool SbEndNodes(const CGDPLine* line, int size, CPoint* first, CPoint* last) {
    CGDCtrlPointList nodes;
    line->GetNodes(&nodes);
    if (nodes.GetCount() < 2) return false;
    const CGDPPoint* a = nodes.GetHead()->m_pPoint;
    const CGDPPoint* b = nodes.GetTail()->m_pPoint;
    if (!a || !b || size < 0 || size >= a->GetPosCount() || size >= b->GetPosCount()) return false;
    *first = a->GetPos(size);
    *last = b->GetPos(size);
    return true;
}

CPointList SbPositions(const std::vector<CGDPPoint*>& points, int size) {
    CPointList out;
    for (const CGDPPoint* p : points) out.AddTail(size < p->GetPosCount() ? p->GetPos(size) : CPoint(0, 0));
    return out;
}

// What a line needs to start on the outline at one size: new positions of
// its points there (none: it stays), and whether it is turned round.
struct CSbLinePlan {
    CGDPLine* line = nullptr;
    int size = 0;
    std::vector<CGDPPoint*> points;
    bool move = false;
    CPointList positions;
    bool reverse = false;
};

// The line's points mapped so that `fixed` stays and `moving` lands on `target`.
void SbMapInto(CSbLinePlan& plan, CPoint fixed, CPoint moving, CPoint target) {
    plan.points = SbLinePoints(plan.line);
    plan.positions = SbPositions(plan.points, plan.size);
    MapPolylineSimilar(fixed, moving, target, plan.positions, plan.positions);
    plan.move = true;
}

// The first point of a ray from p away from q that meets the outline.
bool SbRayHit(const CPoint& p, const CPoint& q, const CPointList& outline, int u, CPoint* hit) {
    if (p == q) return false;
    const CPoint beyond = PointTowards(p, q, -u);
    CPointList hits;
    if (IntersectRayPolyline(p.x, p.y, beyond.x, beyond.y, outline, hits) <= 0) return false;
    *hit = hits.GetHead();
    for (const CPoint& h : hits)
        if (PointDistance(h, p) < PointDistance(*hit, p)) *hit = h;
    return true;
}

// The polyline the line will have once turned round: a ring starts again at
// what was its last node.
CPointList SbTurnedRound(const CGDPLine* line, const CPointList& poly, CPoint lastNode) {
    CPointList out;
    ReversePointList(poly, out);
    if (!line->IsClosed() || out.GetCount() < 3) return out;
    out.RemoveTail();
    POSITION at = out.GetHeadPosition();
    while (at && out.GetAt(at) != lastNode) out.GetNext(at);
    if (!at) at = out.GetHeadPosition();
    CPointList ring;
    for (POSITION pos = at; pos;) ring.AddTail(out.GetNext(pos));
    for (POSITION pos = out.GetHeadPosition(); pos != at;) ring.AddTail(out.GetNext(pos));
    ring.AddTail(ring.GetHead());
    return ring;
}

CPoint SbSecond(const CPointList& poly) {
    POSITION pos = poly.GetHeadPosition();
    poly.GetNext(pos);
    return poly.GetAt(pos);
}

CPoint SbBeforeLast(const CPointList& poly) {
    POSITION pos = poly.GetTailPosition();
    poly.GetPrev(pos);
    return poly.GetAt(pos);
}

// How the line is made to start on the outline at plan.size; false when it
// cannot be. In the base size it may be turned round (its last point is on
// the outline, or only that end points at it, or the part before a crossing
// is the longer); in another size it is only moved, on the line as the base
// size leaves it (`turned`: the base size turns it round). The tries go in
// that order: on the outline, then pointing at it before crossing it, or
// (`crossingFirst`) crossing it before pointing at it: a line that crosses a
// curved edge is then cut there even where its extension meets the edge
// again further on.
bool SbPlanLine(CSbLinePlan& plan, const CPointList& outline, int u, bool base, bool turned,
                bool crossingFirst = false) {
    CPointList poly = spread::LinePolylineAtSize(plan.line, plan.size);
    CPoint firstNode, lastNode;
    if (poly.GetCount() < 2 || !SbEndNodes(plan.line, plan.size, &firstNode, &lastNode)) return false;
    if (turned) {
        poly = SbTurnedRound(plan.line, poly, lastNode);
        std::swap(firstNode, lastNode);
    }
    const double tol = u * 0.05;
    const CPoint head = poly.GetHead(), tail = poly.GetTail();
    if (DistanceToPolyline(head.x, head.y, outline) < tol) return true;
    if (base && DistanceToPolyline(tail.x, tail.y, outline) < tol) {
        plan.reverse = true;
        return true;
    }
    auto pointing = [&] {
        CPoint hit;
        if (SbRayHit(head, SbSecond(poly), outline, u, &hit)) {
            SbMapInto(plan, lastNode, firstNode, hit);
            return true;
        }
        // Reached forward from its last point: lengthened there and turned round.
        if (base && SbRayHit(tail, SbBeforeLast(poly), outline, u, &hit)) {
            SbMapInto(plan, firstNode, lastNode, hit);
            plan.reverse = true;
            return true;
        }
        return false;
    };
    auto crossing = [&] {
        CPointList hits;
        if (IntersectPolylines(poly, outline, hits) <= 0) return false;
        // Cut at the first crossing: the base size keeps the longer part.
        const CPoint x = hits.GetHead();
        CPointList before, after;
        PolylineStartToPoint(u, poly, x.x, x.y, before);
        PolylinePointToEnd(u, poly, x.x, x.y, after);
        if (!base || PolylineLength(before) < PolylineLength(after)) {
            SbMapInto(plan, lastNode, firstNode, x);
        } else {
            SbMapInto(plan, firstNode, lastNode, x);
            plan.reverse = true;
        }
        return true;
    };
    return crossingFirst ? crossing() || pointing() : pointing() || crossing();
}

// The planned moves made, the undo entry pushed before the first; a line is
// turned round once at most.
void SbApplyPlans(std::vector<CSbLinePlan>& plans, const std::function<void()>& pushUndo, int* pushed) {
    for (CSbLinePlan& plan : plans) {
        if (!plan.move && !plan.reverse) continue;
        if (pushed && !*pushed) {
            if (pushUndo) pushUndo();
            *pushed = 1;
        }
        if (plan.move) {
            POSITION pos = plan.positions.GetHeadPosition();
            for (CGDPPoint* p : plan.points) {
                const CPoint q = plan.positions.GetNext(pos);
                p->SetPos(plan.size, q.x, q.y);
                p->MarkChanged(-1);
            }
            plan.line->MarkChanged(-1);
        }
        if (plan.reverse) ReverseDesignLine(plan.line);
    }
}

CPointList SbPartTo(int u, const CPointList& poly, const CPoint& p) {
    CPointList part;
    PolylineStartToPoint(u, poly, p.x, p.y, part);
    return part;
}

CPointList SbPartFrom(int u, const CPointList& poly, const CPoint& p) {
    CPointList part;
    PolylinePointToEnd(u, poly, p.x, p.y, part);
    return part;
}

// The lines in the order of their first nodes along the outline from its
// first point, the earlier line first on a tie.
void SbOrderAlong(std::vector<CGDPLine*>& lines, int size, const CPointList& line, int u) {
    std::vector<double> along(lines.size(), 0.0);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        CPoint first, last;
        if (SbEndNodes(lines[i], size, &first, &last)) along[i] = PolylineLength(SbPartTo(u, line, first));
    }
    std::vector<std::size_t> order(lines.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return along[a] < along[b]; });
    std::vector<CGDPLine*> sorted;
    for (std::size_t i : order) sorted.push_back(lines[i]);
    lines = sorted;
}

}  // namespace

namespace spread {

int BuildEvenElements(const CPointList& outline, int count, int headDistance, int tailDistance, int length,
                      CSpreadElementList& out, int u, int baseSize) {
    out.RemoveAll();
    CPointList line = outline;
    RemoveDuplicatePointsOpen(line);
    count = std::abs(count);
    headDistance = std::abs(headDistance);
    tailDistance = std::abs(tailDistance);
    length = std::abs(length);
    if (line.GetCount() < 2 || count == 0 || length == 0) return 0;
    CPointList work = line;
    if (headDistance > 0) {
        CPoint p;
        if (!PointAtDistanceFromPos(work, work.GetHeadPosition(), headDistance, p)) return 0;
        CPointList part;
        if (!PolylinePointToEnd(u, work, p.x, p.y, part)) return 0;
        work = part;
    }
    if (tailDistance > 0) {
        CPoint p;
        if (!PointAtDistanceFromPos(work, work.GetTailPosition(), -tailDistance, p)) return 0;
        CPointList part;
        if (!PolylineStartToPoint(u, work, p.x, p.y, part)) return 0;
        work = part;
    }
    RemoveDuplicatePointsOpen(work);
    if (work.GetCount() < 2) return 0;
    const double side = PolygonSignedArea(line) >= 0.0 ? 1.0 : -1.0;
    double workLength = 0.0;
    PolylineLengthEx(work, workLength);
    const double step = workLength / (count + 1);
    for (int i = 0; i < count && work.GetCount() >= 2; ++i) {
        CSpreadElement e;
        e.m_nSize = baseSize;
        PointAtDistanceFromPos(work, work.GetHeadPosition(), step, e.m_ptSlashStart);
        CPoint d;
        PointAtDistanceFromPosExtend(u, work, work.GetHeadPosition(), step + u, d);
        RotatePointInPlace(d, e.m_ptSlashStart, side, 0.0);
        e.m_ptSlashEnd = PointTowards(e.m_ptSlashStart, d, length);
        e.m_BeforePiece = SbPartTo(u, work, e.m_ptSlashStart);
        work = SbPartFrom(u, work, e.m_ptSlashStart);
        out.AddTail(e);
    }
    RemoveDuplicatePointsOpen(work);
    if (work.GetCount() >= 2 && !out.IsEmpty()) out.GetTail().m_AfterPiece.AddTail(work);
    CSpreadElement* previous = nullptr;
    for (CSpreadElement& e : out) {
        if (previous) previous->m_AfterPiece = e.m_BeforePiece;
        previous = &e;
    }
    return 1;
}

int BuildLineElements(int size, const CPointList& outline, std::vector<CGDPLine*>& lines,
                      const std::function<void()>& pushUndo, int* pushed, CSpreadElementList& out, int u,
                      int baseSize) {
    out.RemoveAll();
    CPointList line = outline;
    RemoveDuplicatePointsOpen(line);
    if (line.GetCount() < 2) return 0;
    if (lines.empty()) return BuildEvenElements(line, 5, 0, 0, u * 50, out, u, baseSize);
    // Every line is judged first: a refused build changes nothing.
    std::vector<CSbLinePlan> plans;
    for (CGDPLine* l : lines) {
        CSbLinePlan plan;
        plan.line = l;
        plan.size = size;
        if (!l || !SbPlanLine(plan, line, u, size == baseSize, false, true)) return 0;
        plans.push_back(std::move(plan));
    }
    SbApplyPlans(plans, pushUndo, pushed);
    SbOrderAlong(lines, size, line, u);
    CPointList rest = line;
    for (CGDPLine* l : lines) {
        CSpreadElement e;
        e.m_nSize = size;
        SbEndNodes(l, size, &e.m_ptSlashStart, &e.m_ptSlashEnd);
        e.m_pSlashLine = l;
        e.m_LeftLeg = SlashPolyline(e);
        e.m_RightLeg = e.m_LeftLeg;
        e.m_BeforePiece = SbPartTo(u, rest, e.m_ptSlashStart);
        e.m_AfterPiece = SbPartFrom(u, rest, e.m_ptSlashStart);
        rest = e.m_AfterPiece;
        out.AddTail(e);
    }
    CSpreadElement* previous = nullptr;
    for (CSpreadElement& e : out) {
        if (previous) previous->m_AfterPiece = SbPartTo(u, previous->m_AfterPiece, e.m_ptSlashStart);
        previous = &e;
    }
    return 1;
}

int FitLinesToOutlines(const std::vector<CPointList>& outlines, int baseSize, std::vector<CGDPLine*>& lines,
                       const std::function<void()>& pushUndo, int* pushed, int u) {
    if (baseSize < 0 || static_cast<std::size_t>(baseSize) >= outlines.size()) return 0;
    std::vector<CPointList> clean = outlines;
    for (CPointList& outline : clean) RemoveDuplicatePointsOpen(outline);
    // The base size first: whether a line is turned round is decided there,
    // and the other sizes take it as turned.
    std::vector<CSbLinePlan> plans;
    for (CGDPLine* l : lines) {
        CSbLinePlan base;
        base.line = l;
        base.size = baseSize;
        if (!l || clean[static_cast<std::size_t>(baseSize)].GetCount() < 2 ||
            !SbPlanLine(base, clean[static_cast<std::size_t>(baseSize)], u, true, false))
            return 0;
        const bool turned = base.reverse;
        plans.push_back(std::move(base));
        for (int s = 0; s < static_cast<int>(clean.size()); ++s) {
            if (s == baseSize) continue;
            CSbLinePlan other;
            other.line = l;
            other.size = s;
            if (clean[static_cast<std::size_t>(s)].GetCount() < 2 ||
                !SbPlanLine(other, clean[static_cast<std::size_t>(s)], u, false, turned))
                return 0;
            plans.push_back(std::move(other));
        }
    }
    SbApplyPlans(plans, pushUndo, pushed);
    SbOrderAlong(lines, baseSize, clean[static_cast<std::size_t>(baseSize)], u);
    return 1;
}

void FitDesignLine(int size, CGDPLine* line, CPoint head, CPoint tail) {
    if (!line) return;
    CGDCtrlPointList nodes;
    line->GetNodes(&nodes);
    std::vector<CGDPPoint*> points;
    for (const CGDCtrlPoint* node : nodes)
        if (node->m_pPoint) points.push_back(node->m_pPoint);
    if (points.size() < 2) return;
    CPointList positions = SbPositions(points, size);
    MapPolylineSimilar(positions.GetHead(), positions.GetTail(), tail, positions, positions);
    MapPolylineSimilar(positions.GetTail(), positions.GetHead(), head, positions, positions);
    POSITION pos = positions.GetHeadPosition();
    for (CGDPPoint* p : points) {
        const CPoint q = positions.GetNext(pos);
        // A piece's line is fitted in that size; a drafting line in all of them.
        p->SetPos(p->GetOwnerPattern() ? size : -1, q.x, q.y);
        p->MarkChanged(-1);
    }
    line->MarkChanged(-1);
}

void FitCurveRefs(CList<CLineRef>& refs, const CPointList& target) {
    if (refs.IsEmpty() || target.GetCount() < 2) return;
    CPointList joined;
    for (const CLineRef& ref : refs) joined.AddTail(ref.m_Polyline);
    RemoveDuplicatePointsOpen(joined);
    if (joined.GetCount() < 2) return;
    const CPoint h = joined.GetHead(), t = joined.GetTail(), h2 = target.GetHead(), t2 = target.GetTail();
    if (h == t || h2 == t2) return;
    for (CLineRef& ref : refs) {
        if (ref.m_Polyline.GetCount() < 2) continue;
        MapPolylineSimilar(h, t, t2, ref.m_Polyline, ref.m_Polyline);
        MapPolylineSimilar(t2, h, h2, ref.m_Polyline, ref.m_Polyline);
    }
}

void FitPickedCurves(CSpreadElementList& elements) {
    for (CSpreadElement& e : elements) {
        if (!e.m_BeforeCurves.IsEmpty() && !e.m_BeforePiece.IsEmpty()) FitCurveRefs(e.m_BeforeCurves, e.m_BeforePiece);
        if (!e.m_AfterCurves.IsEmpty() && !e.m_AfterPiece.IsEmpty()) FitCurveRefs(e.m_AfterCurves, e.m_AfterPiece);
    }
}

}  // namespace spread
