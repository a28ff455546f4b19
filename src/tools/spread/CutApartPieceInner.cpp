// The cut-apart tool on a piece, the items inside the border: point marks
// move with the section that holds them; every other assistant curve is cut
// at the cut lines and each piece becomes a new assistant curve that follows
// its section in every size with its ends kept on the section's cuts; every
// picked cut line is copied once with each section beside it, so both sides
// of an opened cut carry a line. New lines then take over border points,
// point-mark points and each other's points that lie within 0.1 mm.
#include "tools/spread/SpreadBuilder.h"

#include "geometry/PolylineIntersect.h"
#include "geometry/RectMapping.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GPointMark.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace {

// Every distinct design point the line's nodes use.
std::vector<CGDPPoint*> NodePoints(const CGDPLine* line) {
    std::vector<CGDPPoint*> out;
    // A point shared by two nodes, or used both as node and handle, is returned once, at its first
    // use. MoveNodesWithSection moves every entry of the result, so a repeated point would be
    // moved twice.
    std::set<const CGDPPoint*> seen;
    for (POSITION pos = line->GetFirstNodePosition(); pos;) {
        const CGDCtrlPoint* node = line->GetNextNode(pos);
        for (CGDPPoint* p : {node->m_pPoint, node->m_pStartTangent, node->m_pEndTangent})
            if (p && seen.insert(p).second) out.push_back(p);
    }
    return out;
}

}  // namespace

// Works in the base size only, and each part it stores keeps a pointer to its source so that
// SpreadInnerParts can carry the result to the other sizes. With fewer than two sections nothing
// is assigned.
void CTCutApart_P::AssignInnerParts(CCutApartSectionList& list) const {
    CGPattern* piece = Piece();
    if (!piece || list.size() < 2) return;
    const int base = StyleBaseSize();
    const int u = Units();
    CPointListArray cutters;
    // Only end cuts are collected, and a section whose end cut lacks two points adds no cutter.
    for (const CCutApartSection& section : list)
        if (HasTwoPoints(section.endCut)) cutters.Add(section.endCut.m_Polyline);
    for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;) {
        CGPPrimitive* primitive = piece->GetNextPrimitive(pos);
        if (auto* mark = dynamic_cast<CGPointMark*>(primitive)) {
            if (!mark->GetPoint()) continue;
            CLineRef part;
            part.m_pCurve = mark;
            part.m_Polyline.AddTail(mark->GetPoint()->GetPos(base));
            // A mark cannot be split, so it goes whole to one section, as a polyline of a single
            // point.
            list[static_cast<std::size_t>(FindSectionAtPoint(part.m_Polyline.GetHead(), list))].innerParts.push_back(
                part);
            continue;
        }
        auto* curve = dynamic_cast<CGAssistantCurve*>(primitive);
        // The picked cut lines are left out here because CopyCutLines duplicates them for each
        // section; handled as ordinary curves they would come out a second time.
        if (!curve || !curve->GetLine() || std::find(cutLines.begin(), cutLines.end(), curve) != cutLines.end())
            continue;
        CPointList polyline;
        curve->GetLine()->BuildSizePolyline(base, &polyline);
        // The first point is repeated at the end so that the closing edge can be cut too: four
        // corners A, B, C, D become A, B, C, D, A, which gives four edges instead of three.
        if (curve->GetLine()->IsClosed() && polyline.GetCount() > 2 && polyline.GetTail() != polyline.GetHead())
            polyline.AddTail(polyline.GetHead());
        CPointListArray pieces;
        SplitAtCutLines(polyline, cutters, pieces);
        for (int i = 0; i < pieces.GetSize(); ++i) {
            // Drops slivers, such as the tip of a curve that runs just past a cut. If Units() were
            // 10, a piece 9 long would be dropped and one 10 long kept.
            if (PolylineLength(pieces[i]) < u) continue;
            CLineRef part;
            part.m_pLine = curve->GetLine();
            part.m_pCurve = curve;
            part.m_Polyline = pieces[i];
            list[static_cast<std::size_t>(FindSectionOfPart(part.m_Polyline, list))].innerParts.push_back(part);
        }
    }
}

// Gives the first and last sections the border stretches that join the fixed chain to the stretch
// chain. Both chains need control points at their outer ends, otherwise nothing is added.
void CTCutApart_P::AddSideParts(CCutApartSectionList& list) const {
    if (!border || list.empty() || fixedSegments.empty() || stretchSegments.empty()) return;
    const std::vector<CGPCtrlPoint*>& fixedFirst = fixedSegments.front().m_CtrlPoints;
    const std::vector<CGPCtrlPoint*>& fixedLast = fixedSegments.back().m_CtrlPoints;
    const std::vector<CGPCtrlPoint*>& stretchFirst = stretchSegments.front().m_CtrlPoints;
    const std::vector<CGPCtrlPoint*>& stretchLast = stretchSegments.back().m_CtrlPoints;
    if (fixedFirst.empty() || fixedLast.empty() || stretchFirst.empty() || stretchLast.empty()) return;
    const int base = StyleBaseSize();
    CPointList outline;
    border->GetPolyline(base, &outline);
    // Takes the outline counterclockwise from one control point to the other, so the order of the
    // arguments decides which way round the border is followed. A missing point or a failed
    // extraction leaves the polyline empty, and the HasTwoPoints tests below then reject the part.
    auto part = [&](const CGPCtrlPoint* from, const CGPCtrlPoint* to) {
        CLineRef ref;
        ref.m_pCurve = border;
        if (!from->m_pPoint || !to->m_pPoint) return ref;
        const CPoint a = from->m_pPoint->GetPos(base), b = to->m_pPoint->GetPos(base);
        if (!ExtractClosedPartCCW(Units(), outline, a.x, a.y, b.x, b.y, ref.m_Polyline)) ref.m_Polyline.RemoveAll();
        return ref;
    };
    CLineRef side1 = part(stretchLast.back(), fixedFirst.front());
    CLineRef side2 = part(fixedLast.back(), stretchFirst.front());
    // side1 goes to the first section and side2 to the last, so a reversed fixed chain needs the
    // two exchanged.
    if (fixedChainReversed == 1) std::swap(side1, side2);
    if (HasTwoPoints(side1)) list.front().innerParts.push_back(side1);
    if (HasTwoPoints(side2)) list.back().innerParts.push_back(side2);
}

// Wraps a finished line in a new curve on the piece, present in the same sizes as its source and
// with the same style and temporary state. The source itself is not changed.
CGAssistantCurve* CTCutApart_P::AddCurve(CGDPLine* line, const CGAssistantCurve* source, int sizes) {
    CGPattern* piece = Piece();
    auto* curve = new CGAssistantCurve(piece, line);
    piece->AddPrimitive(curve);
    for (int s = 0; s < sizes; ++s)
        if (piece->IsInSize(s, source)) piece->AddToSize(s, curve);
    // Cut out as it was: a knife line stays a knife line.
    curve->SetLineStyle(source->GetLineStyle());
    curve->SetTemporary(source->IsTemporary());
    line->MarkChanged(-1);
    curve->SetModified(-1);
    return curve;
}

// Handles section k alone, taking its parts from the base size and its moves from each size's own
// pair of built and spread sections. Marks are moved in place, while curves get a new line that is
// built, graded, fitted and moved in that order. Both end up in out.
void CTCutApart_P::SpreadInnerParts(std::size_t k, const SizeSections& built, const SizeSections& spread,
                                    CSpreadBuilder& builder, std::vector<CGPPrimitive*>& out) {
    const int sizes = static_cast<int>(built.size());
    const int base = StyleBaseSize();
    const int u = Units();
    for (const CLineRef& part : built[static_cast<std::size_t>(base)][k].innerParts) {
        if (auto* mark = dynamic_cast<CGPointMark*>(part.m_pCurve)) {
            CGDPPoint* p = mark->GetPoint();
            if (!p) continue;
            for (int s = 0; s < sizes; ++s) {
                const CPoint q = CSectionMove(built[s][k], spread[s][k]).Apply(p->GetPos(s));
                p->SetPos(s, q.x, q.y);
            }
            mark->SetModified(-1);
            out.push_back(mark);
            continue;
        }
        auto* source = dynamic_cast<CGAssistantCurve*>(part.m_pCurve);
        CGDPLine* from = part.m_pLine;
        if (!source || !from || part.m_Polyline.GetCount() < 2) continue;
        CPointList whole;
        from->BuildSizePolyline(base, &whole);
        if (from->IsClosed() && whole.GetCount() > 2 && whole.GetTail() != whole.GetHead())
            whole.AddTail(whole.GetHead());
        // A curve no cut crosses is copied whole (closed when it was);
        // a piece is rebuilt along the source's segments.
        const bool uncut = std::abs(ExactPolylineLength(part.m_Polyline) - ExactPolylineLength(whole)) < u;
        CGDPLine* line = uncut ? builder.CopyLine(from) : builder.FollowLine(part.m_Polyline, {from});
        if (!line) continue;
        for (POSITION pos = line->GetFirstNodePosition(); pos;)
            if (CGDPPoint* p = line->GetNextNode(pos)->m_pPoint) from->GradePointAlong(base, p);
        // Every size fitted from the unspread base-size ends before any moves.
        for (int s = 0; s < sizes; ++s)
            if (s != base) FitLineInSize(s, line, k, built);
        for (int s = 0; s < sizes; ++s) MoveNodesWithSection(s, built[s][k], spread[s][k], line);
        out.push_back(AddCurve(line, source, sizes));
    }
}

// Copies the start and end cuts of section k, so a line that ends one section and starts the next
// is copied by each of them. Cuts that are not assistant curves are skipped.
void CTCutApart_P::CopyCutLines(std::size_t k, const SizeSections& built, const SizeSections& spread,
                                CSpreadBuilder& builder, std::vector<CGPPrimitive*>& out) {
    const int sizes = static_cast<int>(built.size());
    const CCutApartSection& section = built[static_cast<std::size_t>(StyleBaseSize())][k];
    for (const CLineRef* cut : {&section.startCut, &section.endCut}) {
        auto* source = dynamic_cast<CGAssistantCurve*>(cut->m_pCurve);
        if (!source || !source->GetLine()) continue;
        CGDPLine* line = builder.CopyLine(source->GetLine());
        CGAssistantCurve* curve = AddCurve(line, source, sizes);
        curve->SetNotchParams(source->GetNotchParams());
        // Both ends follow what the source's ends were tied to (free when
        // they were tied to nothing).
        CAssistantEnd start, end;
        source->GetParams(&start, &end);
        auto follow = [](const CAssistantEnd& e) {
            return e.m_pPrimitive ? CAssistantEnd{TIE_FOLLOWS, e.m_pPrimitive, nullptr, nullptr} : CAssistantEnd{};
        };
        curve->SetParams(follow(start), follow(end));
        for (int s = 0; s < sizes; ++s) MoveNodesWithSection(s, built[s][k], spread[s][k], line);
        // AddCurve marked the line and curve before the nodes moved, so both are marked again.
        // SpreadInnerParts needs no second marking because it moves the nodes first.
        line->MarkChanged(-1);
        curve->SetModified(-1);
        out.push_back(curve);
    }
}

// Bends the line in one size other than the base so that ends lying on a cut in the base size lie
// on the same cut in this size. Needs at least two nodes with points, and writes node points only,
// not handles.
void CTCutApart_P::FitLineInSize(int size, CGDPLine* line, std::size_t k, const SizeSections& built) {
    const int base = StyleBaseSize();
    const double near = 0.05 * Units();
    std::vector<CGDCtrlPoint*> nodes;
    CPointList at;
    for (POSITION pos = line->GetFirstNodePosition(); pos;) {
        CGDCtrlPoint* node = line->GetNextNode(pos);
        if (!node->m_pPoint) continue;
        nodes.push_back(node);
        at.AddTail(node->m_pPoint->GetPos(size));
    }
    if (nodes.size() < 2) return;
    const CCutApartSection& there = built[static_cast<std::size_t>(base)][k];
    const CCutApartSection& here = built[static_cast<std::size_t>(size)][k];
    // The place of a base-size end on one of the section's cuts, in the size:
    // on a picked cut line graded along it, else (or where it cannot be
    // graded) the same share of the way along the cut's chord.
    auto target = [&](CPoint p, CPoint* out) {
        const std::pair<const CLineRef*, const CLineRef*> cuts[] = {{&there.startCut, &here.startCut},
                                                                    {&there.endCut, &here.endCut}};
        for (const auto& [baseCut, sizeCut] : cuts) {
            if (!HasTwoPoints(*baseCut) || !HasTwoPoints(*sizeCut)) continue;
            // The start cut is tried first and wins if an end lies near both. An end near neither
            // cut has no target and is not pulled anywhere.
            if (DistanceToPolyline(p.x, p.y, baseCut->m_Polyline) > near) continue;
            const CPoint a = baseCut->m_Polyline.GetHead(), b = baseCut->m_Polyline.GetTail();
            CPoint foot;
            FootOnLinePts(a, b, p, foot);
            // For a base chord from (0,0) to (0,200), an end at (0,50) gives t = 0.25; on a chord
            // from (10,0) to (10,240) in this size it lands at (10,60).
            const double t = SegmentParameter(foot, a, b);
            const CPoint c = sizeCut->m_Polyline.GetHead(), d = sizeCut->m_Polyline.GetTail();
            *out = PointAtFraction(c.x, c.y, d.x, d.y, t);
            auto* cutCurve = dynamic_cast<CGAssistantCurve*>(baseCut->m_pCurve);
            if (baseCut->m_pLine && cutCurve && cutCurve->GetPattern()) {
                CGDPPoint graded(cutCurve->GetPattern(), 0, 0);
                graded.SetPos(-1, p.x, p.y);
                // The scratch point holds the chord result for this size before grading, so that
                // result is what gets read back if GradePointAlong leaves the size alone.
                graded.SetPos(size, out->x, out->y);
                baseCut->m_pLine->GradePointAlong(base, &graded);
                *out = graded.GetPos(size);
            }
            return true;
        }
        return false;
    };
    CPoint to;
    // Each end is moved while the other is held, the tail second so that it keeps the head's new
    // place. Nodes at x = 0, 50, 100 with targets 20 and 120 go first to 20, 60, 100 and then to
    // 20, 70, 120. Coinciding ends give no length to scale from, so the mapping is skipped.
    if (target(nodes.front()->m_pPoint->GetPos(base), &to) && at.GetHead() != at.GetTail())
        MapPolylineSimilar(at.GetTail(), at.GetHead(), to, at, at);
    if (target(nodes.back()->m_pPoint->GetPos(base), &to) && at.GetHead() != at.GetTail())
        MapPolylineSimilar(at.GetHead(), at.GetTail(), to, at, at);
    // The list and the nodes vector were filled side by side, so walking them together returns
    // each position to its own node.
    POSITION pos = at.GetHeadPosition();
    for (CGDCtrlPoint* node : nodes) {
        const CPoint q = at.GetNext(pos);
        node->m_pPoint->SetPos(size, q.x, q.y);
    }
    line->MarkChanged(size);
}

// Moves nodes and handles together in one size, which keeps the curve's shape relative to its
// section. Without a reference cut the line stays where it is.
void CTCutApart_P::MoveNodesWithSection(int size, const CCutApartSection& before, const CCutApartSection& after,
                                        CGDPLine* line) {
    const CPointList* spread = nullptr;
    if (!ReferenceCut(before, after, &spread)) return;
    const CSectionMove move(before, after);
    for (CGDPPoint* p : NodePoints(line)) {
        const CPoint q = move.Apply(p->GetPos(size));
        p->SetPos(size, q.x, q.y);
    }
    line->MarkChanged(size);
}

// Distances are measured in the base size only, but a node that takes over a point takes it for
// every size. The replaced points are returned and not deleted here; one that two nodes shared can
// be listed twice.
std::vector<CGDPPoint*> CTCutApart_P::SharePoints(const std::vector<CGPPrimitive*>& list, double tol) {
    std::vector<CGDPPoint*> givenUp;
    if (list.size() < 2) return givenUp;
    const int base = StyleBaseSize();
    // Border and mark points enter the pool before any line is examined, so they are candidates
    // for every node wherever they stand in the list.
    std::vector<CGDPPoint*> pool;
    for (CGPPrimitive* primitive : list) {
        if (auto* curve = dynamic_cast<CGPCurve*>(primitive)) {
            for (POSITION pos = curve->GetFirstCtrlPointPosition(); pos;)
                if (CGDPPoint* p = curve->GetNextCtrlPoint(pos)->m_pPoint) pool.push_back(p);
        } else if (auto* mark = dynamic_cast<CGPointMark*>(primitive)) {
            if (mark->GetPoint()) pool.push_back(mark->GetPoint());
        }
    }
    for (CGPPrimitive* primitive : list) {
        auto* curve = dynamic_cast<CGAssistantCurve*>(primitive);
        if (!curve || !curve->GetLine()) continue;
        CGDPLine* line = curve->GetLine();
        bool changed = false;
        for (POSITION pos = line->GetFirstNodePosition(); pos;) {
            CGDCtrlPoint* node = line->GetNextNode(pos);
            if (!node->m_pPoint) continue;
            const CPoint at = node->m_pPoint->GetPos(base);
            CGDPPoint* nearest = nullptr;
            double best = 0.0;
            for (CGDPPoint* p : pool) {
                double d = 0.0;
                PointDistanceEx(at, p->GetPos(base), d);
                // The strict comparison lets the earlier pool entry win a tie.
                if (!nearest || d < best) {
                    nearest = p;
                    best = d;
                }
            }
            if (nearest && best <= tol) {
                // A node whose own point is already in the pool finds itself at distance zero and
                // is left alone, unless an earlier entry lies at the same spot.
                if (nearest != node->m_pPoint) {
                    givenUp.push_back(node->m_pPoint);
                    node->m_pPoint = nearest;
                    changed = true;
                }
            } else {
                // Only points that were kept join the pool, so merging does not creep along a row.
                // With tol 10 and new nodes at 0, 8 and 16, the second takes the first's point,
                // while the third is 16 away from it and stays separate.
                pool.push_back(node->m_pPoint);
            }
        }
        if (changed) {
            line->MarkChanged(-1);
            curve->SetModified(-1);
        }
    }
    return givenUp;
}
