// The builder of the cut-apart tool's new elements: points, nodes and lines
// that follow pieces of source lines, keeping their node structure and
// attributes. In the drafting area every new point has one position in every
// size; on a piece the new elements belong to the piece, copies keep the
// positions of every size and lines keep their decoration as it is.
#pragma once

#include "geometry/Distances.h"
#include "geometry/KeyPoints.h"
#include "geometry/Offsets.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "model/CurrentUnits.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/piece/GPattern.h"
#include "settings/ToolSettings.h"
#include "settings/ViewSettings.h"
#include "tools/SegmentKeyPoints.h"
#include "tools/spread/CutApart.h"

#include <set>
#include <unordered_map>
#include <vector>


// The rigid motion of one section in one size: translation by the reference
// cuts' first points, then the turn about the spread cut's first point.
struct CSectionMove {
    CPoint from{0, 0}, to{0, 0};
    double sine = 0.0, cosine = 1.0;

    CSectionMove(const CCutApartSection& before, const CCutApartSection& after) {
        const CPointList* spread = nullptr;
        const CPointList* cut = CTCutApart::ReferenceCut(before, after, &spread);
        if (!cut) return;
        if (!AngleCosSin(cut->GetHead(), cut->GetTail(), spread->GetHead(), spread->GetTail(), cosine, sine)) {
            cosine = 1.0;
            sine = 0.0;
        }
        from = cut->GetHead();
        to = spread->GetHead();
    }
    CPoint Apply(CPoint p) const {
        CPoint q = p + CSize(to.x - from.x, to.y - from.y);
        RotatePointInPlace(q, to, sine, cosine);
        return q;
    }
};

// Makes the new elements of one run: every point new, at one position in
// every size (a copy on a piece keeps the source's positions).
class CSpreadBuilder {
public:
    CSpreadBuilder(CGStyle* style, int u) : m_pStyle(style), m_nUnits(u) {}
    // On a piece a spline piece that cannot be refitted keeps all its points
    // as corners, so the new line runs exactly where the piece ran.
    CSpreadBuilder(CGPattern* piece, int u)
        : m_pStyle(nullptr), m_pPiece(piece), m_nUnits(u), m_nUnfittedNodeType(NODE_CORNER) {}

    // How FollowLine refits a cut spline piece, and the inner nodes' type
    // when the fit fails and every point of the piece becomes a node.
    void SetCurveRefit(CCurveRefit refit, int unfittedNodeType) {
        m_refit = refit;
        m_nUnfittedNodeType = unfittedNodeType;
    }

    CGDPPoint* NewPoint(CPoint at, COLORREF colour, int visible) {
        CGDPPoint* point =
            m_pPiece ? new CGDPPoint(m_pPiece, colour, visible) : new CGDPPoint(m_pStyle, colour, visible);
        point->SetPos(-1, at.x, at.y);
        if (m_pPiece) m_pPiece->AddCtrlPoint(point);
        else m_pStyle->AddCtrlPoint(point);
        m_made.push_back(point);
        return point;
    }
    // A new point like p: on a piece at p's position in every size.
    CGDPPoint* CopyPoint(const CGDPPoint* p) {
        const int size = CTKSTool::StyleBaseSize();
        CGDPPoint* copy = NewPoint(p->GetPos(size), p->GetColor(), p->IsVisible());
        if (m_pPiece)
            for (int s = 0; s < p->GetPosCount(); ++s) {
                const CPoint q = p->GetPos(s);
                copy->SetPos(s, q.x, q.y);
            }
        return copy;
    }
    CGDCtrlPoint* NewNode(CPoint at, int type, int grading = 0, int section = 0) {
        auto* node = new CGDCtrlPoint();
        node->m_nType = type;
        node->m_nGrading = grading;
        node->m_nSectionMode = section;
        node->m_pPoint = NewPoint(at, g_LineColor, 0);
        return node;
    }
    // The nodes copied, each distinct design point once as a new point;
    // backwards (each node's handles swapped) unless forward.
    void CopyNodes(const CGDCtrlPointList& nodes, CGDCtrlPointList* out, int forward = 1) {
        std::unordered_map<const CGDPPoint*, CGDPPoint*> copies;
        auto copyOf = [&](CGDPPoint* p) -> CGDPPoint* {
            if (!p) return nullptr;
            auto [it, added] = copies.emplace(p, nullptr);
            if (added) it->second = CopyPoint(p);
            return it->second;
        };
        CGDCtrlPointList copied;
        CTKSTool::CopyNodes(nodes, &copied, forward);
        for (CGDCtrlPoint* copy : copied) {
            copy->m_pPoint = copyOf(copy->m_pPoint);
            copy->m_pStartTangent = copyOf(copy->m_pStartTangent);
            copy->m_pEndTangent = copyOf(copy->m_pEndTangent);
        }
        out->AddTail(copied);
    }
    CGDPLine* NewLine(CGDCtrlPointList& nodes, COLORREF colour, int closed = 0) {
        CGDPLine* line = m_pPiece ? new CGDPLine(m_pPiece, colour, 1) : new CGDPLine(m_pStyle, colour, 1);
        if (m_pPiece) m_pPiece->AddCtrlPoint(line);
        else m_pStyle->AddCtrlPoint(line);
        line->SetNodes(nodes);
        line->SetClosed(closed);
        line->MarkChanged(-1);
        return line;
    }
    // The current drawing settings of new lines.
    void DrawingSettings(CGDPLine* line) const {
        line->SetColor(g_LineColor);
        line->SetLineType(g_LineStyle);
        line->SetDecoration(1, g_CurveShapeVariant, SettingToUnits(g_SpreadLength1, m_nUnits),
                            SettingToUnits(g_SpreadLength2, m_nUnits));
        line->SetLineWidth(g_LineKind);
    }
    // The source's colour, line type, decoration (in the drafting area its
    // plain style, unless the whole decoration is kept) and width.
    void TakeAttributes(CGDPLine* line, const CGDPLine* from, bool wholeDecoration = false) const {
        line->SetColor(from->GetColor());
        line->SetLineType(from->GetLineType());
        int style = 0, variant = 0, height = 0, step = 0;
        from->GetDecoration(&style, &variant, &height, &step);
        line->SetDecoration(m_pPiece || wholeDecoration ? style : 1, variant, height, step);
        line->SetLineWidth(from->GetLineWidth());
    }
    // Neighbouring nodes at most tol apart in the size become one: an arc
    // node wins, else a corner, else a grading node, else the later one.
    static void MergeCloseNodes(CGDCtrlPointList* nodes, int size, double tol) {
        if (nodes->GetCount() <= 2) return;
        std::vector<CGDCtrlPoint*> kept;
        for (CGDCtrlPoint* n : *nodes) {
            CGDCtrlPoint* last = kept.empty() ? nullptr : kept.back();
            double d = 0.0;
            if (last && last->m_pPoint && n->m_pPoint)
                PointDistanceEx(last->m_pPoint->GetPos(size), n->m_pPoint->GetPos(size), d);
            if (!last || !last->m_pPoint || !n->m_pPoint || d > tol) {
                kept.push_back(n);
                continue;
            }
            auto wins = [&](auto test) { return test(last) != test(n) ? (test(last) ? last : n) : nullptr; };
            CGDCtrlPoint* survivor = wins([](const CGDCtrlPoint* c) { return c->m_nType == NODE_ARC; });
            if (!survivor) survivor = wins([](const CGDCtrlPoint* c) { return c->m_nType == NODE_CORNER; });
            if (!survivor) survivor = wins([](const CGDCtrlPoint* c) { return c->m_nGrading != 0; });
            if (!survivor) survivor = n;
            delete (survivor == n ? last : n);
            kept.back() = survivor;
        }
        nodes->RemoveAll();
        for (CGDCtrlPoint* n : kept) nodes->AddTail(n);
    }

    // A straight line through the polyline's points, in the drawing settings.
    CGDPLine* StraightLine(CPointList points) {
        RemoveDuplicatePointsOpen(points);
        if (points.GetCount() < 2) return nullptr;
        CGDCtrlPointList nodes;
        for (CPoint p : points) nodes.AddTail(NewNode(p, NODE_CORNER, 1));
        CGDPLine* line = NewLine(nodes, g_LineColor);
        DrawingSettings(line);
        return line;
    }
    // A smooth line through guide points, with the attributes of the first
    // edge line there is.
    CGDPLine* GuideLine(CPointList points, const CGDPLine* from) {
        RemoveDuplicatePointsOpen(points);
        if (points.GetCount() < 2) return nullptr;
        CGDCtrlPointList nodes;
        for (CPoint p : points) nodes.AddTail(NewNode(p, NODE_CURVE));
        for (CGDCtrlPoint* end : {nodes.GetHead(), nodes.GetTail()}) {
            end->m_nType = NODE_CORNER;
            end->m_nGrading = 1;
        }
        CGDPLine* line = NewLine(nodes, g_LineColor);
        if (from) TakeAttributes(line, from, true);
        else DrawingSettings(line);
        return line;
    }
    // A copy of a picked cut line on new points.
    CGDPLine* CopyLine(const CGDPLine* from) {
        CGDCtrlPointList source, nodes;
        from->GetNodes(&source);
        CopyNodes(source, &nodes);
        CGDPLine* line = NewLine(nodes, from->GetColor(), from->IsClosed());
        line->SetVisible(from->IsVisible());
        TakeAttributes(line, from);
        return line;
    }
    // A line along a piece of one or more source lines, keeping their node
    // structure: whole segments keep their nodes, cut segments are refitted
    // by their type.
    CGDPLine* FollowLine(CPointList piece, const std::vector<CGDPLine*>& sources) {
        RemoveDuplicatePointsOpen(piece);
        if (sources.empty() || piece.GetCount() < 2) return nullptr;
        const int size = CTKSTool::StyleBaseSize();
        const double e = 0.1 * m_nUnits;
        CGDCtrlPointList nodes;
        if (piece.GetCount() == 2) {
            for (CPoint p : piece) nodes.AddTail(NewNode(p, NODE_CORNER, 1));
        } else {
            std::vector<CLineSegment> segments;
            CPointListArray polylines;
            for (CGDPLine* line : sources) AppendLineSegments(line, size, segments, polylines);
            CPointListArray pieces;
            if (segments.size() < 2) {
                pieces.Add(piece);
            } else {
                CPointList joints;
                for (int k = 1; k < polylines.GetSize(); ++k)
                    if (polylines[k].GetCount() > 0) joints.AddTail(polylines[k].GetHead());
                // On a piece both ends of every segment cut: a closed line's
                // first segment starts inside the piece.
                if (m_pPiece)
                    for (int k = 0; k < polylines.GetSize(); ++k)
                        if (polylines[k].GetCount() >= 2)
                            for (CPoint p : {polylines[k].GetHead(), polylines[k].GetTail()})
                                if (!joints.Find(p)) joints.AddTail(p);
                SplitPolylineAtPoints(piece, joints, pieces);
            }
            for (int i = 0; i < pieces.GetSize(); ++i) {
                const CPointList& q = pieces[i];
                if (q.GetCount() < 2) continue;
                const int k = CTCutApart::NearestToMidpoint(q, polylines);
                CGDCtrlPointList part;
                if (k < 0) {
                    for (CPoint p : q) part.AddTail(NewNode(p, NODE_CORNER, 1));
                } else if (m_pPiece) {
                    const CLineSegment& seg = segments[static_cast<std::size_t>(k)];
                    if (!CopyWholeSegment(q, seg.nodes, &part)) NodesByType(q, seg.nodes, seg.type, &part);
                } else {
                    const CPointList& seg = polylines[k];
                    double d1 = 0.0, d2 = 0.0;
                    PointDistanceEx(q.GetHead(), seg.GetHead(), d1);
                    PointDistanceEx(q.GetTail(), seg.GetTail(), d2);
                    if (seg.GetCount() > 0 && d1 < e && d2 < e)
                        CopyNodes(segments[static_cast<std::size_t>(k)].nodes, &part);
                    else NodesByType(q, segments[static_cast<std::size_t>(k)].nodes,
                                     segments[static_cast<std::size_t>(k)].type, &part);
                }
                if (!m_pPiece && !nodes.IsEmpty() && !part.IsEmpty()) {
                    // The first node repeats the last of the piece before.
                    delete part.RemoveHead();
                }
                nodes.AddTail(part);
            }
            // On a piece the joints (and other close neighbours) merge by
            // which node says more about the line's shape.
            if (m_pPiece) MergeCloseNodes(&nodes, size, e);
        }
        if (nodes.GetCount() < 2) {
            for (CGDCtrlPoint* n : nodes) delete n;
            return nullptr;
        }
        nodes.GetHead()->m_pEndTangent = nullptr;
        nodes.GetTail()->m_pStartTangent = nullptr;
        CGDPLine* line = NewLine(nodes, sources.front()->GetColor());
        if (m_pPiece) line->SetVisible(sources.front()->IsVisible());
        TakeAttributes(line, sources.front());
        return line;
    }

    // On a piece, a piece that runs from end to end of its segment (either
    // way, each end within 1 mm of the segment's end nodes) is a copy of the
    // segment's nodes with its ends put on the piece's ends in every size.
    // 0 when it does not.
    int CopyWholeSegment(const CPointList& q, const CGDCtrlPointList& segmentNodes, CGDCtrlPointList* out) {
        if (segmentNodes.IsEmpty() || q.GetCount() < 2) return 0;
        const CGDPPoint* first = segmentNodes.GetHead()->m_pPoint;
        const CGDPPoint* last = segmentNodes.GetTail()->m_pPoint;
        if (!first || !last) return 0;
        const int size = CTKSTool::StyleBaseSize();
        const CPoint s = first->GetPos(size), e = last->GetPos(size);
        const auto near = [this](CPoint a, CPoint b) { return PointDistance(a, b) < m_nUnits; };
        int forward = -1;
        if (near(q.GetHead(), s) && near(q.GetTail(), e)) forward = 1;
        else if (near(q.GetHead(), e) && near(q.GetTail(), s)) forward = 0;
        if (forward < 0) return 0;
        CGDCtrlPointList copied;
        CopyNodes(segmentNodes, &copied, forward);
        if (copied.GetCount() < 2) {
            for (CGDCtrlPoint* n : copied) delete n;
            return 0;
        }
        copied.GetHead()->m_pPoint->SetPos(-1, q.GetHead().x, q.GetHead().y);
        copied.GetTail()->m_pPoint->SetPos(-1, q.GetTail().x, q.GetTail().y);
        out->AddTail(copied);
        return 1;
    }

    // Nodes on the piece's key points by the type of the segment it was cut from.
    void NodesByType(const CPointList& q, const CGDCtrlPointList& segmentNodes, int type, CGDCtrlPointList* out) {
        const int size = CTKSTool::StyleBaseSize();
        CPointList positions, keys;
        CTKSTool::CtrlPointsToPoints(size, segmentNodes, &positions);
        int nodeType = NODE_CORNER;
        switch (KeyPointsByType(m_nUnits, q, positions, type, &keys, m_refit)) {
        case kKeysCurve: nodeType = NODE_CURVE; break;
        case kKeysCurveUnfitted: nodeType = m_nUnfittedNodeType; break;
        case kKeysArc: nodeType = NODE_ARC; break;
        default: break;
        }
        for (CPoint p : keys) {
            const CGDCtrlPoint* source = nullptr;
            for (const CGDCtrlPoint* n : segmentNodes)
                if (n->m_pPoint && n->m_pPoint->GetPos(size) == p) {
                    source = n;
                    break;
                }
            out->AddTail(NewNode(p, nodeType, source ? source->m_nGrading : 0, source ? source->m_nSectionMode : 0));
        }
        for (CGDCtrlPoint* end : {out->GetHead(), out->GetTail()}) {
            end->m_nType = NODE_CORNER;
            end->m_nGrading = 1;
        }
    }

    // The points made so far that no element of the run stands on go again.
    void DropUnusedPoints(const std::vector<CGDPPrimitive*>& created, const std::vector<CGDPLine*>& others) {
        std::set<const CGDPPrimitive*> used;
        auto useLine = [&](const CGDPLine* line) {
            for (POSITION pos = line->GetFirstNodePosition(); pos;) {
                const CGDCtrlPoint* n = line->GetNextNode(pos);
                used.insert({n->m_pPoint, n->m_pStartTangent, n->m_pEndTangent});
            }
        };
        for (const CGDPPrimitive* e : created) {
            if (auto* line = dynamic_cast<const CGDPLine*>(e)) useLine(line);
            else used.insert(e);
        }
        for (const CGDPLine* line : others) useLine(line);
        CGDPPrimitiveList unused;
        for (CGDPPoint* p : m_made)
            if (!used.count(p)) {
                p->SetVisible(0);
                unused.AddTail(p);
            }
        if (!unused.IsEmpty()) {
            if (m_pPiece) m_pPiece->DeleteUnusedCtrlPoints(&unused);
            else m_pStyle->DeleteCtrlPoints(&unused);
        }
        m_made.clear();
    }

private:
    CGStyle* m_pStyle;
    CGPattern* m_pPiece = nullptr;
    int m_nUnits;
    CCurveRefit m_refit;
    int m_nUnfittedNodeType = NODE_CURVE;
    std::vector<CGDPPoint*> m_made;
};
