// The arc spread's piece result: new lines along the fan for the picked and
// the other border parts, the two edges held at their lengths by fitting the
// neighbouring parts, point marks and assistant curves carried, and the
// border rebuilt on its old control points (moved along the new curve) with
// curve points added where the new curve needs them. The piece then has one
// shape, the tool size's, in every size.
#include "tools/spread/ArcSpread.h"

#include "geometry/Distances.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "geometry/PolylineParts.h"
#include "geometry/RectMapping.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GPointMark.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "settings/ToolSettings.h"
#include "settings/ViewSettings.h"

#include <algorithm>
#include <cmath>

namespace {

// Turns the computed spread entries into lines on the piece and rebuilds the border from them.
// ApplyToPiece drives the work: it makes one line per part entry, welds the lines so that touching
// ends share a point, and then fits the neighbours, which pulls those shared ends to the wanted
// lengths. BuildSegmentCtrlPoints then reads each finished line and turns it into border control
// points. The part lines are only carriers and are deleted once the border has taken its shape
// from them. Entries, their parts, the new lines and the control point lists share one index, so
// none of them may be reordered alone.
CPointList LinePolyline(CGDPLine* line, int size) {
    CPointList out;
    if (line) line->BuildSizePolyline(size, &out);
    return out;
}

// Length of the polyline from its start to the point on it.
double LengthAlongTo(int u, const CPointList& polyline, CPoint at) {
    CPointList part;
    if (!PolylineStartToPoint(u, polyline, at.x, at.y, part)) return 0.0;
    return ExactPolylineLength(part);
}

// One entry per node in node order, so the front and back entries are the line's two ends.
std::vector<CGDPPoint*> NodePointsOf(const CGDPLine* line) {
    std::vector<CGDPPoint*> out;
    for (POSITION pos = line->GetFirstNodePosition(); pos;) out.push_back(line->GetNextNode(pos)->m_pPoint);
    return out;
}

// The line among the lines whose first (or last) node lies nearest P is
// turned and scaled about its other end so that that end comes onto T.
void FitNeighbour(int size, const std::vector<CGDPLine*>& lines, CPoint p, CPoint t, bool atStart) {
    // With P already on T the fit would change nothing, so the lines stay unmarked.
    if (lines.empty() || p == t) return;
    CGDPLine* best = nullptr;
    double bestDistance = 0.0;
    for (CGDPLine* line : lines) {
        const std::vector<CGDPPoint*> points = NodePointsOf(line);
        if (points.empty() || !points.front() || !points.back()) continue;
        const CPoint end = (atStart ? points.front() : points.back())->GetPos(size);
        // Squared distances are enough for comparing and need no root. The cast makes the product
        // a double, so large offsets do not overflow an int.
        const double d = static_cast<double>(end.x - p.x) * (end.x - p.x) + static_cast<double>(end.y - p.y) * (end.y - p.y);
        // The strict comparison lets the first of several equally near lines win.
        if (!best || d < bestDistance) {
            best = line;
            bestDistance = d;
        }
    }
    if (!best) return;
    const std::vector<CGDPPoint*> points = NodePointsOf(best);
    CPointList at;
    for (CGDPPoint* q : points) at.AddTail(q->GetPos(size));
    CPointList mapped;
    // The arguments are the end that stays, the end that moves and its target. With the staying
    // end at (0,0), the moving end at (100,0) and T at (0,200), the line turns a quarter and
    // doubles, so a node at (50,0) goes to (0,100).
    if (atStart) MapPolylineSimilar(at.GetTail(), at.GetHead(), t, at, mapped);
    else MapPolylineSimilar(at.GetHead(), at.GetTail(), t, at, mapped);
    // The mapped list is walked in step with the nodes, so it must hold one position per node in
    // the same order.
    POSITION pos = mapped.GetHeadPosition();
    for (CGDPPoint* q : points) {
        const CPoint m = mapped.GetNext(pos);
        q->SetPos(-1, m.x, m.y);
    }
    best->MarkChanged(-1);
}

}  // namespace

// Moves the start of the neighbour that begins nearest P; its last node stays in place.
void CTArcSpread::FitNeighbourAtStart(int size, const std::vector<CGDPLine*>& lines, CPoint p, CPoint t) {
    FitNeighbour(size, lines, p, t, true);
}

// The mirror case: the end of the neighbour that finishes nearest P moves and its first node
// stays.
void CTArcSpread::FitNeighbourAtEnd(int size, const std::vector<CGDPLine*>& lines, CPoint p, CPoint t) {
    FitNeighbour(size, lines, p, t, false);
}

// Matches the old control points to the new line by their share of the length: one lying 30
// percent along the old segment lands 30 percent along the new line. The line's inner nodes
// compete with them as possible new curve points. Old control points are moved in place, and an
// early return leaves the output empty, which the caller takes as no match.
void CTArcSpread::BuildSegmentCtrlPoints(int size, const CLineRef& part, CGDPLine* line,
                                         std::vector<CGPCtrlPoint*>& out) const {
    out.clear();
    auto* border = dynamic_cast<CGPCurve*>(part.m_pCurve);
    if (!border || part.m_CtrlPoints.size() < 2 || !line || line->GetNodeCount() < 2 || !piece) return;
    const int u = std::max(1, StyleUnitsPerMM());
    CPointList d = part.m_Polyline;
    // A part may come without a usable polyline; it is then built from its control points at the
    // tool's size.
    if (d.GetCount() < 2) {
        CCtrlPointList segment;
        for (CGPCtrlPoint* cp : part.m_CtrlPoints) segment.AddTail(cp);
        d.RemoveAll();
        border->BuildSegmentPolyline(part.m_nSegmentKind, size, segment, &d);
    }
    const int kind = part.m_nSegmentKind;
    // A closed shape needs its start repeated at the end, or the closing stretch is missing from
    // the length. A square of side 100 held as four points would measure 300 instead of 400.
    if ((kind == SEG_CLOSED_SPLINE || kind == SEG_POLYGON || kind == SEG_CIRCLE) && d.GetCount() > 2 &&
        d.GetTail() != d.GetHead())
        d.AddTail(d.GetHead());
    CPointList n = LinePolyline(line, size);
    if (line->IsClosed() && n.GetCount() > 2 && n.GetTail() != n.GetHead()) n.AddTail(n.GetHead());
    const double ln = ExactPolylineLength(n), ld = ExactPolylineLength(d);
    // The fractions below divide by the new length, so a line without length ends here.
    if (n.GetCount() < 2 || ln <= 0.0) return;
    // A candidate point for the segment. A null cp marks an inner node of the new line, whose
    // position is known at once; an old control point gets its position only after the sort, from
    // its fraction.
    struct CRecord {
        CPoint point;
        double fraction;
        CGPCtrlPoint* cp;
    };
    std::vector<CRecord> records;
    const std::vector<CGDPPoint*> nodes = NodePointsOf(line);
    // The end nodes are left out because the part's own first and last control points stand for
    // them.
    for (std::size_t i = 1; i + 1 < nodes.size(); ++i) {
        const CPoint at = nodes[i]->GetPos(size);
        records.push_back({at, LengthAlongTo(u, n, at) / ln, nullptr});
    }
    for (std::size_t i = 1; i + 1 < part.m_CtrlPoints.size(); ++i) {
        CGPCtrlPoint* cp = part.m_CtrlPoints[i];
        if (!cp->m_pPoint) continue;
        const double f = ld > 0.0 ? LengthAlongTo(u, d, cp->m_pPoint->GetPos(size)) / ld : 0.0;
        records.push_back({CPoint(0, 0), f, cp});
    }
    // The part's ends go in at 0 and 1, before and after all others. The stable sort keeps them
    // outermost even when another record has the same fraction, and the caller relies on that when
    // it matches lists by their first and last control point.
    records.insert(records.begin(), {CPoint(0, 0), 0.0, part.m_CtrlPoints.front()});
    records.push_back({CPoint(0, 0), 1.0, part.m_CtrlPoints.back()});
    std::stable_sort(records.begin(), records.end(),
                     [](const CRecord& a, const CRecord& b) { return a.fraction < b.fraction; });
    for (CRecord& r : records)
        if (r.cp) {
            // The ends take the line's exact end points instead of a measured position, so
            // adjoining parts still meet after welding.
            r.point = r.fraction >= 1.0 ? n.GetTail() : n.GetHead();
            if (r.fraction > 0.0 && r.fraction < 1.0)
                PointAtDistanceFromPos(n, n.GetHeadPosition(), r.fraction * ln, r.point);
        }
    // Kept at least 5 mm apart, old control points before new curve points.
    const double spacing = 5.0 * u;
    // With 10 units per mm the spacing is 50. After an old point at 0, a node at 30 is dropped and
    // one at 60 is kept, but an old point at 80 then takes that node's place. Two old points both
    // stay however close they are.
    std::vector<CRecord> kept;
    for (const CRecord& r : records) {
        if (kept.empty()) {
            kept.push_back(r);
            continue;
        }
        double gap = 0.0;
        PointDistanceEx(kept.back().point, r.point, gap);
        if (gap >= spacing) kept.push_back(r);
        else if (!r.cp) continue;
        else if (!kept.back().cp) kept.back() = r;
        else kept.push_back(r);
    }
    for (const CRecord& r : kept) {
        if (r.cp) {
            if (r.cp->m_pPoint) r.cp->m_pPoint->SetPos(-1, r.point.x, r.point.y);
            out.push_back(r.cp);
            continue;
        }
        // The piece takes the new point here. The control point is held only by the output list
        // until the caller puts it in the border or deletes it.
        auto* point = new CGDPPoint(piece, g_LineColor, 0);
        point->SetPos(-1, r.point.x, r.point.y);
        piece->AddCtrlPoint(point);
        auto* cp = new CGPCtrlPoint(border);
        cp->m_pPoint = point;
        cp->m_nType = CPT_CURVE;
        cp->m_bGrading = 0;
        out.push_back(cp);
    }
    // Only the inner points become curve points; the two ends keep their type, so a corner between
    // two parts remains a corner.
    for (std::size_t i = 1; i + 1 < out.size(); ++i) out[i]->m_nType = CPT_CURVE;
}

void CTArcSpread::ApplyToPiece(const CPointList& fixedRun, const CPointList& stretchRun, int change) {
    if (!piece || fixedParts.empty()) return;
    // The undo state must be saved before the first new line is added.
    SaveUndo();
    const int size = sizeIndex >= 0 ? sizeIndex : StyleBaseSize();
    const int u = std::max(1, StyleUnitsPerMM());
    const double l1 = ExactPolylineLength(fixedRun), l2 = ExactPolylineLength(stretchRun);
    const double c = std::abs(static_cast<double>(change));
    // The present assistant curves are collected before new ones are added, so the removal at the
    // end cannot hit the new ones.
    std::vector<CGAssistantCurve*> oldCurves;
    for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;)
        if (auto* curve = dynamic_cast<CGAssistantCurve*>(piece->GetNextPrimitive(pos))) oldCurves.push_back(curve);
    // One new line per part entry: the fixed chain, the stretching chain, the neighbours.
    const std::size_t parts = std::min(partEntryCount, entries.size());
    // A slot stays null until its line is made. The later passes test for that, so a part found in
    // both picked lists is built once, as fixed.
    std::vector<CGDPLine*> newLines(parts, nullptr);
    std::vector<CGDPLine*> fixedChain, stretchChain, neighbours;
    // The line is stored under its entry's index, which later pairs it with its part. No line may
    // result, and the callers then leave it out of their chains.
    auto make = [&](std::size_t i) {
        CPointList points;
        for (const CSpreadPoint& r : entries[i]) points.AddTail(r.point);
        RemoveDuplicatePointsOpen(points);
        newLines[i] = NewLineFromPoints(points, piece);
        return newLines[i];
    };
    for (std::size_t i = 0; i < parts; ++i)
        if (IndexOfPart(entryParts[i], fixedParts) >= 0)
            if (CGDPLine* line = make(i)) fixedChain.push_back(line);
    for (std::size_t i = 0; i < parts; ++i)
        if (!newLines[i] && IndexOfPart(entryParts[i], stretchParts) >= 0)
            if (CGDPLine* line = make(i)) stretchChain.push_back(line);
    for (std::size_t i = 0; i < parts; ++i)
        if (!newLines[i] && IndexOfPart(entryParts[i], fixedParts) < 0 && IndexOfPart(entryParts[i], stretchParts) < 0)
            if (CGDPLine* line = make(i)) neighbours.push_back(line);
    std::vector<CGDPLine*> all;
    for (CGDPLine* line : newLines)
        if (line) all.push_back(line);
    // Welding has to come before the fitting: only when an edge and its neighbour share a point
    // does moving the neighbour's end also move the edge's end.
    WeldLineEnds(size, all, u);
    // Each edge keeps (or gains) its length from its fixed end: the
    // neighbour at its far end is fitted so that the shared end moves.
    auto holdLength = [&](double o, const std::vector<CGDPLine*>& chain, CPoint s, const std::vector<CLineRef>& picked) {
        if (chain.empty() || picked.empty() || picked.front().m_Polyline.GetCount() == 0 ||
            picked.back().m_Polyline.GetCount() == 0)
            return;
        const CPoint f = picked.front().m_Polyline.GetHead(), g = picked.back().m_Polyline.GetTail();
        // The run starts nearer the end of the picked parts, so it runs against their order and
        // the free end is the start of the first line.
        if (PointDistance(s, g) < PointDistance(s, f)) {
            for (std::size_t i = 1; i < chain.size(); ++i) o -= ExactPolylineLength(LinePolyline(chain[i], size));
            o = std::abs(o);
            const CPointList first = LinePolyline(chain.front(), size);
            if (first.GetCount() < 2) return;
            CPoint t;
            // The negative distance measures backwards from the line's tail, towards the free end.
            PointAtDistanceFromPosExtend(u, first, first.GetTailPosition(), -o, t);
            // The neighbour before this edge finishes where the edge begins, so it is the
            // neighbour's end that is fitted.
            FitNeighbourAtEnd(size, neighbours, first.GetHead(), t);
        } else {
            for (std::size_t i = 0; i + 1 < chain.size(); ++i) o -= ExactPolylineLength(LinePolyline(chain[i], size));
            o = std::abs(o);
            const CPointList last = LinePolyline(chain.back(), size);
            if (last.GetCount() < 2) return;
            CPoint t;
            PointAtDistanceFromPosExtend(u, last, last.GetHeadPosition(), o, t);
            FitNeighbourAtStart(size, neighbours, last.GetTail(), t);
        }
    };
    holdLength(l1, fixedChain, fixedRun.GetCount() ? fixedRun.GetHead() : CPoint(0, 0), fixedParts);
    holdLength(c + l2, stretchChain, stretchRun.GetCount() ? stretchRun.GetHead() : CPoint(0, 0), stretchParts);
    // Shared points may have moved under any of these lines, not only the fitted ones, so all are
    // marked.
    for (CGDPLine* line : all) line->MarkChanged(-1);
    // Point marks and assistant curves.
    for (std::size_t i = parts; i < entries.size(); ++i) {
        const CSpreadPoints& entry = entries[i];
        if (entry.empty()) continue;
        if (entry.size() == 1) {
            if (auto* mark = dynamic_cast<CGPointMark*>(entry.front().element); mark && mark->GetPoint()) {
                mark->GetPoint()->SetPos(-1, entry.front().point.x, entry.front().point.y);
                mark->SetModified(-1);
            }
            continue;
        }
        CPointList points;
        for (const CSpreadPoint& r : entry) points.AddTail(r.point);
        CGDPLine* line = NewLineFromPoints(points, piece);
        if (!line) continue;
        // The look is read from the old curve's line, so the old curves must still exist here.
        if (auto* from = dynamic_cast<CGAssistantCurve*>(entry.front().element); from && from->GetLine())
            TakeLineLook(line, from->GetLine());
        auto* curve = new CGAssistantCurve(piece, line);
        piece->AddPrimitive(curve);
        piece->AddToSize(-1, curve);
        curve->SetModified(-1);
    }
    // The border on the parts' new control points.
    std::vector<std::vector<CGPCtrlPoint*>> partPoints(parts);
    for (std::size_t i = 0; i < parts; ++i) BuildSegmentCtrlPoints(size, entryParts[i], newLines[i], partPoints[i]);
    auto* border = dynamic_cast<CGPCurve*>(fixedParts.front().m_pCurve);
    CCtrlPointList sequence;
    // Adjoining parts share their end control point, and the search keeps it from entering twice:
    // A, B, C and C, D, E give A, B, C, D, E.
    auto take = [&](const std::vector<CGPCtrlPoint*>& list) {
        for (CGPCtrlPoint* cp : list)
            if (!sequence.Find(cp)) sequence.AddTail(cp);
    };
    int single = 0;
    // A border that is one single segment has no corner walk to follow, so the lists are taken as
    // they come.
    if (border && border->GetSingleSegmentType(&single)) {
        for (const auto& list : partPoints) take(list);
    } else if (border) {
        POSITION stop = nullptr;
        POSITION walk = border->FindFirstCorner(&stop);
        CCtrlPointList segment;
        // Walking the old border puts the parts in border order, whatever order the entries have.
        // The end control points identify a part, since the rebuilding keeps them.
        for (int type; (type = border->GetNextSegment(stop, &walk, &segment)) != 0;) {
            if (segment.GetCount() < 2) continue;
            for (const auto& list : partPoints)
                if (list.size() >= 2 && list.front() == segment.GetHead() && list.back() == segment.GetTail()) {
                    take(list);
                    break;
                }
        }
    }
    // Points made for parts whose segment was not found stay out of the border.
    for (const auto& list : partPoints)
        for (CGPCtrlPoint* cp : list)
            if (!sequence.Find(cp) && cp->GetCurve() == border) {
                // Only control points made above may be deleted; one found in a part's original
                // list was there before.
                bool old = false;
                for (const CLineRef& part : entryParts)
                    old = old || std::find(part.m_CtrlPoints.begin(), part.m_CtrlPoints.end(), cp) != part.m_CtrlPoints.end();
                if (!old) delete cp;
            }
    if (border && sequence.GetCount() >= 2) border->SetCtrlPoints(sequence, GetSeamLineFlag(border) ? 1 : 0);
    // The carrier lines go only now, after their shape has been read into the control points.
    for (CGDPLine* line : all) piece->DeleteCtrlPoint(line);
    // Deleted last, after the new curves have copied their look.
    for (CGAssistantCurve* curve : oldCurves) piece->DeletePrimitive(-1, curve);
    // One shape, the tool size's, in every size.
    for (POSITION pos = piece->GetFirstCtrlPointPosition(); pos;)
        if (auto* point = dynamic_cast<CGDPPoint*>(piece->GetNextCtrlPoint(pos))) {
            const CPoint at = point->GetPos(size);
            point->SetPos(-1, at.x, at.y);
        }
    piece->MarkChanged(-1);
}
