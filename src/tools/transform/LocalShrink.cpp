// The local shrinkage engine: chaining the selection, stretching its points
// about the grain line through the fixed end, and bending the neighbours.
#include "tools/transform/LocalShrink.h"

#include "geometry/Distances.h"
#include "geometry/Offsets.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/RectMapping.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/piece/GGrainLine.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "platform/Rounding.h"
#include "tooldialogs/transform/ShrinkageDlg.h"
#include "tools/TKSTool.h"

#include <algorithm>
#include <cmath>

namespace {

// Main points only, without tangents, in node order. Entries can be null, so callers that
// dereference or compare them have to allow for that; a null line gives an empty list.
std::vector<CGDPPoint*> LinePoints(const CGDPLine* line) {
    std::vector<CGDPPoint*> out;
    if (!line) return out;
    CGDCtrlPointList nodes;
    line->GetNodes(&nodes);
    for (CGDCtrlPoint* n : nodes) out.push_back(n->m_pPoint);
    return out;
}

// A curve reference stands for its whole line, a segment reference only for the control points it
// lists. RunEnds and ApplyLocalShrinkage both go through here, so they agree on which points make
// up a run.
std::vector<CGDPPoint*> RefPoints(const CLineRef& ref, bool curves) {
    if (curves) return LinePoints(ref.m_pLine);
    std::vector<CGDPPoint*> out;
    for (CGPCtrlPoint* cp : ref.m_CtrlPoints) out.push_back(cp->m_pPoint);
    return out;
}

// A reference to anything but an assistant curve gives an empty list, which ChainCurves takes as
// impossible to join.
CPointList CurvePolyline(const CLineRef& ref, int size) {
    CPointList out;
    if (auto* curve = dynamic_cast<CGAssistantCurve*>(ref.m_pCurve)) curve->GetPolyline(size, &out);
    return out;
}

// The node list of a curve's line backwards, each node's two side points swapped.
void ReverseCurveLine(const CLineRef& ref) {
    if (ref.m_pLine) ReverseLine(ref.m_pLine);
}

// The distance may exceed the gap, which is how the stretch pushes points outwards. From (0,0)
// toward (30,40) the length is 50, so distance 100 gives (60,80). Coinciding points have no
// direction and return the start.
CPoint TowardAtDistance(CPoint from, CPoint toward, double distance) {
    const double dx = toward.x - double(from.x), dy = toward.y - double(from.y), len = std::hypot(dx, dy);
    if (len == 0.0) return from;
    return CPoint(RoundClamp(from.x + dx * distance / len), RoundClamp(from.y + dy * distance / len));
}

}  // namespace

// Grows the chain from the first segment at either end, matching control points by identity and
// never turning a segment. With A-B, C-D, B-C the first round skips C-D and appends B-C, the
// second appends C-D. The first segment must hold control points, as its ends are read without a
// check.
void ChainSegments(std::vector<CLineRef>* segments) {
    if (segments->size() < 2) return;
    std::vector<CLineRef> rest(segments->begin() + 1, segments->end()), chain{segments->front()};
    for (bool grown = true; grown && !rest.empty();) {
        grown = false;
        for (auto it = rest.begin(); it != rest.end(); ++it) {
            if (it->m_CtrlPoints.empty()) continue;
            if (it->m_CtrlPoints.front() == chain.back().m_CtrlPoints.back()) {
                chain.push_back(*it);
            } else if (it->m_CtrlPoints.back() == chain.front().m_CtrlPoints.front()) {
                chain.insert(chain.begin(), *it);
            } else {
                continue;
            }
            rest.erase(it);
            grown = true;
            // The erase invalidates the iterator and the chain has a new end, so the scan starts
            // again from the first leftover.
            break;
        }
    }
    *segments = chain;
}

// Ends are compared by distance in the given size, not by shared points. Turning a curve reverses
// the node list of its line in the model, so that change outlasts the chaining even when the
// caller does nothing further.
void ChainCurves(std::vector<CLineRef>* curves, int size, int unitsPerMM) {
    if (curves->size() < 2) return;
    const double reach = unitsPerMM * 10.0;
    auto near = [&](CPoint a, CPoint b) {
        double d = 0.0;
        PointDistanceEx(a, b, d);
        return d <= reach;
    };
    std::vector<CLineRef> rest(curves->begin() + 1, curves->end()), chain{curves->front()};
    for (bool grown = true; grown && !rest.empty();) {
        grown = false;
        // Read anew each round, because the last join may have put another curve, possibly a
        // reversed one, at either end.
        const CPointList head = CurvePolyline(chain.front(), size), tail = CurvePolyline(chain.back(), size);
        if (head.IsEmpty() || tail.IsEmpty()) break;
        for (auto it = rest.begin(); it != rest.end(); ++it) {
            const CPointList own = CurvePolyline(*it, size);
            if (own.IsEmpty()) continue;
            // The head of the chain is tried before its tail, so a curve that would close a ring
            // is put in front.
            if (near(own.GetTail(), head.GetHead())) {
                chain.insert(chain.begin(), *it);
            } else if (near(own.GetHead(), head.GetHead())) {
                ReverseCurveLine(*it);
                chain.insert(chain.begin(), *it);
            } else if (near(own.GetHead(), tail.GetTail())) {
                chain.push_back(*it);
            } else if (near(own.GetTail(), tail.GetTail())) {
                ReverseCurveLine(*it);
                chain.push_back(*it);
            } else {
                continue;
            }
            rest.erase(it);
            grown = true;
            break;
        }
    }
    *curves = chain;
}

// Takes the first point of the first reference and the last of the last, so the run must already
// be chained. The outputs can be partly set when false is returned.
bool RunEnds(const std::vector<CLineRef>& run, bool curves, CGDPPoint** first, CGDPPoint** last) {
    *first = *last = nullptr;
    if (run.empty()) return false;
    const std::vector<CGDPPoint*> a = RefPoints(run.front(), curves), b = RefPoints(run.back(), curves);
    if (a.empty() || b.empty()) return false;
    *first = a.front();
    *last = b.back();
    return *first && *last;
}

// Expects the end to stand at its new place already, with oldPositions telling where it stood in
// each size. With five points and the end at index 2, the halves 0-2 and 2-4 are reshaped
// separately and points 0 and 4 stay put.
void ReshapeNeighbour(const std::vector<CGDPPoint*>& points, CGDPPoint* end, const std::vector<CPoint>& oldPositions) {
    if (points.size() < 2) return;
    const auto at = std::find(points.begin(), points.end(), end);
    if (at == points.end()) return;
    if (at != points.begin() && at + 1 != points.end()) {
        ReshapeNeighbour(std::vector<CGDPPoint*>(points.begin(), at + 1), end, oldPositions);
        ReshapeNeighbour(std::vector<CGDPPoint*>(at, points.end()), end, oldPositions);
        return;
    }
    const bool atStart = at == points.begin();
    CGDPPoint* other = atStart ? points.back() : points.front();
    for (int s = 0; s < end->GetPosCount() && s < static_cast<int>(oldPositions.size()); ++s) {
        CPointList run, mapped;
        // A point without a position in this size is filled in with the origin, to keep the mapped
        // list in step with the points; the loop below does not write it back.
        for (CGDPPoint* p : points) run.AddTail(s < p->GetPosCount() ? p->GetPos(s) : CPoint());
        MapPolylineSimilar(other->GetPos(s), oldPositions[static_cast<std::size_t>(s)], end->GetPos(s), run, mapped);
        POSITION pos = mapped.GetHeadPosition();
        for (std::size_t i = 0; i < points.size() && pos; ++i) {
            const CPoint q = mapped.GetNext(pos);
            // The outer points are left alone: one is the anchor of the mapping and the other is
            // the end, which already has its new position.
            if (i == 0 || i + 1 == points.size() || s >= points[i]->GetPosCount()) continue;
            points[i]->SetPos(s, q.x, q.y);
        }
    }
}

// Works in three phases: capture old positions, stretch each size, then reshape the neighbours
// from the captured positions. All refusals come before the first change. Both warp and weft must
// differ from 1, since 1 minus each is a divisor.
bool ApplyLocalShrinkage(CGPattern* piece, int size, const std::vector<CLineRef>& run, bool curves, CGDPPoint* fixed,
                         double warp, double weft, const std::function<void()>& beforeChange) {
    if (!piece || !piece->GetStyle() || run.empty()) return false;
    CGStyle* style = piece->GetStyle();
    piece->NumberCtrlPoints();
    piece->RelinkPrimitives();
    piece->ClearCtrlPointNumbers();
    CPoint g1, g2;
    CGDPPoint *grainA = nullptr, *grainB = nullptr;
    {
        CGPPrimitive* found = nullptr;
        auto* grain = piece->FindInSize(size, PK_GRAIN_LINE, &found) ? dynamic_cast<CGGrainLine*>(found) : nullptr;
        if (grain) grain->GetEnds(&grainA, &grainB);
    }
    if (!grainA || !grainB || !PieceGrainEnds(piece, size, &g1, &g2)) return false;
    std::vector<CGDPPoint*> moving;
    // Each point is listed once, because a point shared by two segments would otherwise be
    // stretched twice. The grain line's ends are left out, as they define the axis that every size
    // reads below.
    for (const CLineRef& ref : run)
        for (CGDPPoint* p : RefPoints(ref, curves))
            if (p && p != grainA && p != grainB && std::find(moving.begin(), moving.end(), p) == moving.end())
                moving.push_back(p);
    CGDPPoint *e1 = nullptr, *e2 = nullptr;
    if (moving.empty() || !RunEnds(run, curves, &e1, &e2)) return false;
    const int sizes = style->GetSizeCount();
    std::vector<CPoint> old1, old2;
    std::vector<CPointList> joined(static_cast<std::size_t>(sizes));
    // Everything that depends on the unstretched shape is read here: the old ends for the
    // neighbours and, without a fixed end, the joined run whose two ends give the centre.
    for (int s = 0; s < sizes; ++s) {
        old1.push_back(s < e1->GetPosCount() ? e1->GetPos(s) : CPoint());
        old2.push_back(s < e2->GetPosCount() ? e2->GetPos(s) : CPoint());
        if (fixed) continue;
        CPointList& all = joined[static_cast<std::size_t>(s)];
        for (const CLineRef& ref : run) {
            CPointList part;
            if (curves) part = CurvePolyline(ref, s);
            else if (auto* border = dynamic_cast<CGPCurve*>(ref.m_pCurve)) {
                CCtrlPointList segment;
                for (CGPCtrlPoint* cp : ref.m_CtrlPoints) segment.AddTail(cp);
                border->BuildSegmentPolyline(ref.m_nSegmentKind, s, segment, &part);
            }
            for (CPoint p : part) all.AddTail(p);
        }
        RemoveDuplicatePointsOpen(all);
    }
    if (beforeChange) beforeChange();
    // A grain line shorter than 0.1 mm gives no dependable direction, so such a size is not
    // stretched.
    const double minApart = style->GetUnitsPerMM() * 0.1;
    for (int s = 0; s < sizes; ++s) {
        if (s >= grainA->GetPosCount() || s >= grainB->GetPosCount()) continue;
        const CPoint a = grainA->GetPos(s), b = grainB->GetPos(s);
        double apart = 0.0;
        PointDistanceEx(a, b, apart);
        if (apart < minApart) continue;
        const CPointList& all = joined[static_cast<std::size_t>(s)];
        // The centre is the fixed end, else the middle between the ends of the joined run, else
        // the first moving point when no polyline could be built.
        CPoint o;
        if (fixed) o = fixed->GetPos(s);
        else if (!all.IsEmpty()) Midpoint(all.GetHead().x, all.GetHead().y, all.GetTail().x, all.GetTail().y, o);
        else o = moving.front()->GetPos(s);
        const CPoint o2(o.x + (b.x - a.x), o.y + (b.y - a.y));
        // First pass, along the grain. The point's foot on the grain direction through the centre
        // is pushed outwards and the point shifts by the same amount, keeping its distance across.
        // With warp 0.2 a foot 80 from the centre goes to 100, so the point moves 20.
        for (CGDPPoint* m : moving) {
            if (m == fixed || s >= m->GetPosCount()) continue;
            const CPoint p = m->GetPos(s);
            CPoint foot;
            FootOnLinePts(o, o2, p, foot);
            if (foot == o) continue;
            double d = 0.0;
            PointDistanceEx(o, foot, d);
            const CPoint to = TowardAtDistance(o, foot, d / (1.0 - warp));
            m->SetPos(s, p.x + (to.x - foot.x), p.y + (to.y - foot.y));
        }
        // Second pass, across the grain, starting from the positions the first pass left. With
        // weft 0.5 a point 10 from the axis ends 20 from it; a point on the axis stays.
        for (CGDPPoint* m : moving) {
            if (m == fixed || s >= m->GetPosCount()) continue;
            const CPoint p = m->GetPos(s);
            CPoint foot;
            FootOnLinePts(o, o2, p, foot);
            if (foot == p) continue;
            double d = 0.0;
            PointDistanceEx(foot, p, d);
            const CPoint to = TowardAtDistance(foot, p, d / (1.0 - weft));
            m->SetPos(s, to.x, to.y);
        }
    }
    // The neighbours follow each moved end.
    CGPCurve* border = nullptr;
    if (!curves) {
        border = dynamic_cast<CGPCurve*>(run.front().m_pCurve);
    } else {
        CGPPrimitive* found = nullptr;
        if (piece->FindInSize(size, PK_BORDER, &found)) border = dynamic_cast<CGPCurve*>(found);
    }
    auto selectedCurve = [&](const CGPPrimitive* p) {
        return std::any_of(run.begin(), run.end(), [&](const CLineRef& r) { return r.m_pCurve == p; });
    };
    // A border segment belongs to the run only if it has the same control points in the same
    // order. Those segments were stretched themselves and must not be bent again as neighbours.
    auto selectedSegment = [&](const CCtrlPointList& segment) {
        if (curves) return false;
        return std::any_of(run.begin(), run.end(), [&](const CLineRef& r) {
            if (r.m_CtrlPoints.size() != static_cast<std::size_t>(segment.GetCount())) return false;
            std::size_t i = 0;
            for (CGPCtrlPoint* cp : segment)
                if (r.m_CtrlPoints[i++] != cp) return false;
            return true;
        });
    };
    // A held end has not moved, so its neighbours need no reshaping. With no fixed end both ends
    // are handled, each with its own old positions.
    for (auto [end, old] : {std::pair{e1, &old1}, std::pair{e2, &old2}}) {
        if (end == fixed) continue;
        // Every assistant line whose line stands on the end.
        for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;) {
            auto* curve = dynamic_cast<CGAssistantCurve*>(piece->GetNextPrimitive(pos));
            if (!curve || (curves && selectedCurve(curve))) continue;
            const std::vector<CGDPPoint*> points = LinePoints(curve->GetLine());
            if (std::find(points.begin(), points.end(), end) != points.end()) ReshapeNeighbour(points, end, *old);
        }
        if (!border) continue;
        POSITION stop = nullptr;
        POSITION pos = border->FindFirstCorner(&stop);
        CCtrlPointList segment;
        while (pos && border->GetNextSegment(stop, &pos, &segment)) {
            if (selectedSegment(segment)) continue;
            std::vector<CGDPPoint*> points;
            for (CGPCtrlPoint* cp : segment) points.push_back(cp->m_pPoint);
            ReshapeNeighbour(points, end, *old);
        }
    }
    piece->UpdateCtrlPoint(e1);
    piece->UpdateCtrlPoint(e2);
    piece->MarkChanged(-1);
    for (int s = 0; s < sizes; ++s) piece->MarkSizeChanged(s);
    return true;
}
