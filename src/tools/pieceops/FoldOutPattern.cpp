// The fold-out tool and the fold behind it: the curve's ends snapped onto the
// border in every size, the border parts from the curve's start to the axis
// and from the axis to its end made into lines, those and a copy of the
// curve mirrored about the axis of each size, and their nodes put into the
// border in place of the axis.
#include "tools/pieceops/FoldOutPattern.h"

#include "geometry/Distances.h"
#include "geometry/KeyPoints.h"
#include "geometry/PointListOps.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/RectMapping.h"
#include "model/edit/NodeEditing.h"
#include "model/edit/PatternGeometry.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "model/piece/GSeamAllowance.h"
#include "platform/MessageReporter.h"
#include "platform/ResourceStrings.h"
#include "settings/ViewSettings.h"
#include "tools/SeamLineCarry.h"
#include "tools/ToolCatalog.h"
#include "tools/pieceops/SymmetryHelpers.h"
#include "tools/pieceops/SymmetryOps.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {

constexpr UINT kPromptFoldOut = 40116;
constexpr UINT kMessageStretchPoints = 22043;

CGPCtrlPoint* NextOf(const CGPCtrlPoint* p) {
    CGPCtrlPoint* next = nullptr;
    p->m_pCurve->GetNextCtrlPointWrapped(p, &next);
    return next;
}

// The line of a border part, segment by segment with the border's own kinds;
// its new points graded along the border from the size. Null for under two points.
CGDPLine* LineFromBorderPart(int size, CPointList part, CGPCurve* border) {
    RemoveDuplicatePointsOpen(part);
    CGPattern* piece = border->GetPattern();
    if (part.GetCount() < 2 || !piece) return nullptr;
    const std::set<const CGDPPrimitive*> existing = CTKSTool::PiecePointSet(piece);
    const std::vector<symops::CBorderSegment> segments = symops::BorderSegments(border, size);
    CPointListArray polylines;
    CPointList joints;
    for (const symops::CBorderSegment& s : segments) {
        if (s.polyline.IsEmpty()) continue;
        if (joints.IsEmpty()) joints.AddTail(s.polyline.GetHead());
        joints.AddTail(s.polyline.GetTail());
        polylines.Add(s.polyline);
    }
    CGDCtrlPointList nodes;
    if (part.GetCount() == 2 || polylines.GetSize() == 0) {
        CTKSTool::BuildCtrlPoints(size, piece, part, SEG_STRAIGHT, &nodes);
    } else {
        CPointListArray pieces;
        SplitPolylineAtPoints(part, joints, pieces);
        for (int i = 0; i < pieces.GetSize(); ++i) {
            if (pieces[i].GetCount() < 2) continue;
            const int k = CTKSTool::FindNearestPolyline(pieces[i], polylines);
            CGDCtrlPointList made;
            if (k < 0) {
                CTKSTool::BuildCtrlPoints(size, piece, pieces[i], SEG_STRAIGHT, &made);
            } else {
                const symops::CBorderSegment& seg = segments[static_cast<std::size_t>(k)];
                std::vector<CGPCtrlPoint*> points;
                for (POSITION pos = seg.points.GetHeadPosition(); pos;) points.push_back(seg.points.GetNext(pos));
                CGDCtrlPointList segmentNodes;
                CTKSTool::NodesOnCtrlPoints(points, &segmentNodes);
                // A cut arc keeps the key points of the part's own shape: between
                // two keys the point at half its length, not an outline sample.
                // A cut curve that cannot be fitted is a polygon through the
                // part's points, and a cut part keeps the handles the border
                // had at its ends, for the mirrored copy to leave them by.
                // Every node on a border point, the corners where the parts
                // join included, keeps that point's grading flag and section
                // mode: the mirrored points grade as the points they copy.
                CTKSTool::CPartRules rules;
                rules.m_bKeepEndValues = true;
                rules.m_bPartArcKeys = true;
                rules.m_bCornersIfFitFails = true;
                rules.m_bEndHandles = true;
                CTKSTool::BuildSegmentPartNodes(size, piece, seg.polyline, segmentNodes, seg.type, pieces[i], &made,
                                                rules);
                for (POSITION pos = segmentNodes.GetHeadPosition(); pos;) delete segmentNodes.GetNext(pos);
            }
            nodes.AddTail(made);
        }
        CTKSTool::MergeDuplicateNodes(&nodes);
    }
    if (nodes.GetCount() < 2) {
        for (POSITION pos = nodes.GetHeadPosition(); pos;) delete nodes.GetNext(pos);
        return nullptr;
    }
    // New points follow the border's grading.
    for (POSITION pos = nodes.GetHeadPosition(); pos;) {
        CGDCtrlPoint* node = nodes.GetNext(pos);
        if (node->m_pPoint && !existing.count(node->m_pPoint)) border->GradePointAlongCurve(size, node->m_pPoint);
    }
    // The line's own ends are grading corners, as drawn lines' ends are.
    for (CGDCtrlPoint* end : {nodes.GetHead(), nodes.GetTail()}) {
        end->m_nType = NODE_CORNER;
        end->m_nGrading = 1;
    }
    auto* line = new CGDPLine(piece, 0, 0);
    piece->AddCtrlPoint(line);
    line->SetNodes(nodes);
    line->SetClosed(0);
    line->MarkChanged(-1);
    return line;
}

CGDPPoint* FirstPointOf(const CGDPLine* line) {
    CGDCtrlPointList nodes;
    line->GetNodes(&nodes);
    return nodes.IsEmpty() ? nullptr : nodes.GetHead()->m_pPoint;
}
CGDPPoint* LastPointOf(const CGDPLine* line) {
    CGDCtrlPointList nodes;
    line->GetNodes(&nodes);
    return nodes.IsEmpty() ? nullptr : nodes.GetTail()->m_pPoint;
}
void SetEndPoint(CGDPLine* line, bool atStart, CGDPPoint* point) {
    CGDCtrlPointList nodes;
    line->GetNodes(&nodes);
    if (nodes.IsEmpty()) return;
    (atStart ? nodes.GetHead() : nodes.GetTail())->m_pPoint = point;
    line->SetNodes(nodes);
    line->MarkChanged(-1);
}

// The curve's ends moved onto the border in every size; false when an end
// cannot reach it in some size.
bool SnapLineEnds(CGAssistantCurve* curve, CGPCurve* border) {
    CGPattern* piece = border->GetPattern();
    CGDPLine* line = curve->GetLine();
    const int u = symops::UnitsOf(piece);
    for (int i = 0; i < symops::SizesOf(piece); ++i) {
        CPointList outline, li;
        SegmentOutline(border, i, &outline);
        line->BuildSizePolyline(i, &li);
        for (const bool atStart : {true, false}) {
            const CLineEndReach reach = ReachOutline(u, li, outline, atStart);
            if (reach.kind == CLineEndReach::None) return false;
            if (reach.kind == CLineEndReach::ByCrossing && reach.rest < reach.overshoot) return false;
            if (reach.kind == CLineEndReach::OnOutline) continue;
            CGDPPoint* end = atStart ? FirstPointOf(line) : LastPointOf(line);
            if (end) end->SetPos(i, reach.at.x, reach.at.y);
        }
    }
    piece->UpdateCtrlPoint(line);
    return true;
}

bool InList(CPoint p, const CPointList& list) { return PointListIndexOf(p.x, p.y, list) >= 0; }

// The axis stretch a to b as an assistant curve of the piece.
void AxisToAssistantCurve(CGPCtrlPoint* a, CGPCtrlPoint* b) {
    std::vector<CGPCtrlPoint*> stretch;
    const int n = a->m_pCurve->GetCtrlPointCount();
    for (CGPCtrlPoint* p = a; p && static_cast<int>(stretch.size()) <= n; p = NextOf(p)) {
        stretch.push_back(p);
        if (p == b) break;
    }
    if (stretch.size() < 2 || stretch.back() != b) return;
    CGDCtrlPointList nodes;
    CTKSTool::NodesOnCtrlPoints(stretch, &nodes);
    POSITION at = nodes.GetHeadPosition();
    for (const CGPCtrlPoint* p : stretch) nodes.GetNext(at)->m_nType = CTKSTool::NodeTypeOfCtrlPoint(p->m_nType);
    // The stretch was drawn with a's leaving and b's arriving handle; the
    // handles on the far side of its ends shaped the border outside it.
    nodes.GetHead()->m_pEndTangent = nullptr;
    nodes.GetTail()->m_pStartTangent = nullptr;
    nodes.GetHead()->m_nType = nodes.GetTail()->m_nType = NODE_CORNER;
    nodes.GetHead()->m_nGrading = nodes.GetTail()->m_nGrading = 1;
    CGPattern* piece = symops::PieceOf(a);
    auto* line = new CGDPLine(piece, 0, 0);
    piece->AddCtrlPoint(line);
    line->SetNodes(nodes);
    line->SetClosed(0);
    line->SetLineType(1);
    AddAssistantCurveFor(piece, line, nullptr)->SetModified(-1);
}

// The darts and pleats, and their seam-line copies, standing on a leg point.
void NoteLegItems(const CGPCtrlPoint* p, std::vector<CGPPrimitive*>* noted) {
    if (!p || !p->m_pPoint) return;
    CGPPrimitiveList dependants;
    p->m_pPoint->GetDependants3(&dependants);
    for (CGPPrimitive* item : dependants) {
        const int kind = item->GetKind();
        if ((kind == PK_DART || kind == PK_PLEAT || kind == PK_SEAM_LINE_DART || kind == PK_SEAM_LINE_PLEAT) &&
            std::find(noted->begin(), noted->end(), item) == noted->end())
            noted->push_back(item);
    }
}

// The inner points of the axis stretch leave the list; the darts and pleats
// opening on it are noted, with one whose legs are the axis ends (the axis
// is its mouth).
void TakeAxisStretch(CGPCtrlPoint* a, CGPCtrlPoint* b, CCtrlPointList& list, std::vector<CGPPrimitive*>* noted) {
    POSITION at = list.Find(a);
    if (!at || !list.Find(b) || a == b) return;
    const int n = list.GetCount();
    std::vector<CGPCtrlPoint*> inner;
    POSITION pos = at;
    for (int k = 0; k < n; ++k) {
        list.GetNext(pos);
        if (!pos) pos = list.GetHeadPosition();
        CGPCtrlPoint* p = list.GetAt(pos);
        if (p == b) break;
        inner.push_back(p);
    }
    if (a->m_nType == CPT_OPENING_FIRST) NoteLegItems(a, noted);
    for (CGPCtrlPoint* p : inner) {
        if (p->m_nType & (CPT_OPENING_FIRST | CPT_OPENING_SECOND)) NoteLegItems(p, noted);
        list.RemoveAt(list.Find(p));
    }
    if (b->m_nType == CPT_OPENING_SECOND) NoteLegItems(b, noted);
}

// The line's nodes as new border points just before b (corners at its ends),
// passing over those that fall on A, B or the point already before b. The
// line's first node on A gives a the handle it leaves by, its last node on B
// gives b the one it arrives by: the mirrored parts run from a and into b,
// where the handles of the axis no longer belong.
void InsertLineNodes(int size, CGDPLine* line, CGPCtrlPoint* a, CGPCtrlPoint* b, CCtrlPointList& list) {
    if (!list.Find(a) || !list.Find(b)) return;
    const double near = 0.1 * symops::UnitsOf(symops::PieceOf(a));
    const CPoint pa = a->m_pPoint->GetPos(size), pb = b->m_pPoint->GetPos(size);
    CGDCtrlPointList nodes;
    line->GetNodes(&nodes);
    int index = 0;
    for (POSITION pos = nodes.GetHeadPosition(); pos; ++index) {
        const bool end = index == 0 || !pos || index == nodes.GetCount() - 1;
        CGDCtrlPoint* node = nodes.GetNext(pos);
        if (!node->m_pPoint) continue;
        const CPoint q = node->m_pPoint->GetPos(size);
        POSITION atB = list.Find(b);
        POSITION prevPos = atB;
        list.GetPrev(prevPos);
        if (!prevPos) prevPos = list.GetTailPosition();
        const CGPCtrlPoint* before = list.GetAt(prevPos);
        const bool onA = ExactDistance(q, pa) < near, onB = ExactDistance(q, pb) < near;
        if (onA && index == 0) a->m_pStartTangent = node->m_pStartTangent;
        if (onB && !pos) b->m_pEndTangent = node->m_pEndTangent;
        if (onA || onB || (list.GetCount() > 2 && ExactDistance(q, before->m_pPoint->GetPos(size)) < near)) continue;
        auto* cp = new CGPCtrlPoint(a->m_pCurve);
        cp->m_nType = end ? CPT_CORNER : node->m_nType;
        cp->m_pPoint = node->m_pPoint;
        cp->m_pStartTangent = node->m_pStartTangent;
        cp->m_pEndTangent = node->m_pEndTangent;
        cp->m_bGrading = node->m_nGrading;
        cp->m_nFlagB = node->m_nSectionMode;
        list.InsertBefore(atB, cp);
    }
}

double Distance2(const CGDPPoint* p, CPoint q, int size) { return ExactDistance(p->GetPos(size), q); }

// Turns the line so that its first point is nearer q than its last.
void StartNear(CGDPLine* line, CPoint q, int size) {
    CGDPPoint *first = FirstPointOf(line), *last = LastPointOf(line);
    if (first && last && !(Distance2(first, q, size) < Distance2(last, q, size))) ReverseDesignLine(line);
}

}  // namespace

bool InsideLegOpening(const CGPCtrlPoint* point) {
    if (!point || !point->m_pCurve || (point->m_nType & (CPT_OPENING_FIRST | CPT_OPENING_SECOND))) return false;
    const int n = point->m_pCurve->GetCtrlPointCount();
    const CGPCtrlPoint* p = NextOf(point);
    for (int k = 0; k < n && p && p != point; ++k, p = NextOf(p)) {
        if (p->m_nType == CPT_OPENING_FIRST) return false;
        if (p->m_nType == CPT_OPENING_SECOND) return true;
    }
    return false;
}

bool CurveReachesBorder(int size, const CGAssistantCurve* curve, CGPCurve* border, double gap) {
    CGDPLine* line = curve ? curve->GetLine() : nullptr;
    if (!line || !border || line->IsClosed()) return false;
    const int u = symops::UnitsOf(border);
    CPointList outline, ls;
    SegmentOutline(border, size, &outline);
    line->BuildSizePolyline(size, &ls);
    for (const bool atStart : {true, false}) {
        const CLineEndReach reach = ReachOutline(u, ls, outline, atStart);
        const CPoint e = atStart ? ls.GetHead() : ls.GetTail();
        switch (reach.kind) {
        case CLineEndReach::OnOutline: break;
        case CLineEndReach::ByRay:
            if (ExactDistance(e, reach.at) > gap) return false;
            break;
        case CLineEndReach::ByCrossing:
            if (!(reach.overshoot < gap && std::round(reach.rest) > reach.overshoot)) return false;
            break;
        default: return false;
        }
    }
    return true;
}

bool FoldOutPiece(int s, CGPCtrlPoint* a, CGPCtrlPoint* b, CGAssistantCurve* curve,
                  const std::function<void()>& beforeChange) {
    if (!a || !b || a == b || !a->m_pCurve || a->m_pCurve != b->m_pCurve || !curve || !curve->GetLine() ||
        curve->GetPattern() != a->m_pCurve->GetPattern() || !a->m_pPoint || !b->m_pPoint)
        return false;
    CGPCurve* border = a->m_pCurve;
    CGPattern* piece = border->GetPattern();
    CGDPLine* line = curve->GetLine();
    const int u = symops::UnitsOf(piece);
    if (beforeChange) beforeChange();
    // The border's seam-line copy as it ran before the fold, to rebuild its
    // folded stretch from.
    const CSeamLineBefore seamLine = TakeSeamLineBefore(border);
    if (!SnapLineEnds(curve, border)) return false;

    // The curve turned so that the counter-clockwise border from its start to
    // its end holds the axis, then a before b on that way.
    CPointList outline, ls, part;
    border->GetPolyline(s, &outline);
    line->BuildSizePolyline(s, &ls);
    CPoint pa = a->m_pPoint->GetPos(s), pb = b->m_pPoint->GetPos(s);
    if (!ExtractClosedPartCCW(u, outline, ls.GetHead().x, ls.GetHead().y, ls.GetTail().x, ls.GetTail().y, part) ||
        !InList(pa, part) || !InList(pb, part)) {
        part.RemoveAll();
        if (!ExtractClosedPartCCW(u, outline, ls.GetTail().x, ls.GetTail().y, ls.GetHead().x, ls.GetHead().y, part) ||
            !InList(pa, part) || !InList(pb, part))
            return false;
        ReverseDesignLine(line);
        line->MarkChanged(-1);
        ls.RemoveAll();
        line->BuildSizePolyline(s, &ls);
    }
    if (PointListIndexOf(pa.x, pa.y, part) > PointListIndexOf(pb.x, pb.y, part)) {
        std::swap(a, b);
        std::swap(pa, pb);
    }
    DeleteAxisEdgeNotches(a, b);
    SetAxisPointNotchAngle(a);
    SetAxisPointNotchAngle(b);

    CPointList first, second;
    double firstLength = 0.0, secondLength = 0.0;
    if (!ExtractClosedPartCCW(u, outline, ls.GetHead().x, ls.GetHead().y, pa.x, pa.y, first) ||
        !ExtractClosedPartCCW(u, outline, pb.x, pb.y, ls.GetTail().x, ls.GetTail().y, second))
        return false;
    PolylineLengthEx(first, firstLength);
    PolylineLengthEx(second, secondLength);
    if (firstLength < u || secondLength < u) return false;
    CGDPLine* w = LineFromBorderPart(s, first, border);
    CGDPLine* x = LineFromBorderPart(s, second, border);
    if (!w || !x) return false;
    // The parts start and end where the curve does, in every size.
    SetEndPoint(w, true, FirstPointOf(line));
    SetEndPoint(x, false, LastPointOf(line));
    CGDPLine* mw = MirrorDesignLine(w, a->m_pPoint, b->m_pPoint);
    CGDPLine* mf = MirrorDesignLine(line, a->m_pPoint, b->m_pPoint);
    CGDPLine* mx = MirrorDesignLine(x, a->m_pPoint, b->m_pPoint);
    if (!mw || !mf || !mx) return false;

    if ((a->m_nType | b->m_nType) & (CPT_CURVE | CPT_FREE_CURVE | CPT_ARC)) {
        SplitBorderAtPoints(a, b);
        border->SetModified(-1);
    }
    const bool seamed = border->HasSeamAllowance() != 0;
    if (seamed) {
        symops::GiveSeamRecord(a, border, a->m_pPoint);
        symops::GiveSeamRecord(b, border, b->m_pPoint);
    }
    AxisToAssistantCurve(a, b);
    CCtrlPointList list;
    border->CopyCtrlPoints(&list);
    std::vector<CGPPrimitive*> noted;
    TakeAxisStretch(a, b, list, &noted);

    StartNear(mw, pa, s);
    StartNear(mf, LastPointOf(mw)->GetPos(s), s);
    StartNear(mx, LastPointOf(mf)->GetPos(s), s);
    for (CGDPLine* l : {mw, mf, mx}) InsertLineNodes(s, l, a, b, list);

    line->SetLineType(1);
    const int linked = CTKSTool::GetSeamLineFlag(border);
    a->m_nType = b->m_nType = CPT_CORNER;
    if (seamed && a->m_pSeam && b->m_pSeam) {
        // The mirrored ends carry what the axis ends had; the axis ends run
        // on with one width each side.
        const CGSeamAllowance formerA(*a->m_pSeam), formerB(*b->m_pSeam);
        a->m_pSeam->m_nWidthAfter = a->m_pSeam->m_nWidthBefore;
        a->m_pSeam->m_nCornerType = 1;
        a->m_pSeam->m_pLink = nullptr;
        b->m_pSeam->m_nWidthBefore = b->m_pSeam->m_nWidthAfter;
        b->m_pSeam->m_nCornerType = 1;
        b->m_pSeam->m_pLink = nullptr;
        CPointList positions;
        std::vector<CGPCtrlPoint*> points;
        for (POSITION pos = list.GetHeadPosition(); pos;) {
            CGPCtrlPoint* c = list.GetNext(pos);
            positions.AddTail(c->m_pPoint->GetPos(s));
            points.push_back(c);
        }
        const CPoint ls0 = FirstPointOf(line)->GetPos(s), ls1 = LastPointOf(line)->GetPos(s);
        for (const bool atStart : {true, false}) {
            CPoint mirrored;
            MirrorPoint2P(atStart ? ls0 : ls1, pa, pb, mirrored);
            int distance = 0;
            const CPoint near = NearestPointInList(mirrored.x, mirrored.y, positions, distance);
            const int index = PointListIndexOf(near.x, near.y, positions);
            if (index < 0) continue;
            CGPCtrlPoint* c = points[static_cast<std::size_t>(index)];
            const CGSeamAllowance& former = atStart ? formerA : formerB;
            if (!c->m_pSeam) c->m_pSeam = new CGSeamAllowance(c, 0, 0, 1, 0, nullptr);
            c->m_pSeam->m_nWidthBefore = former.m_nWidthBefore;
            c->m_pSeam->m_nWidthAfter = former.m_nWidthAfter;
            c->m_pSeam->m_nCornerType = former.m_nCornerType;
            c->m_pSeam->m_nExtension = former.m_nExtension;
            c->m_pSeam->m_pLink = nullptr;
            int before = 0, after = 0, corner = 0, extension = 0;
            const CPoint at = atStart ? ls0 : ls1;
            if (border->GetSeamAllowanceAtPoint(s, at.x, at.y, &before, &after, &corner, &extension)) {
                if (atStart) c->m_pSeam->m_nWidthBefore = after;
                else c->m_pSeam->m_nWidthAfter = before;
            }
        }
    }
    // Where each point of the new stretch came from: the mirrored border
    // parts from their reflections, the axis ends from the border beside them
    // on the mirrored part's side; the mirrored curve has no copy beside it.
    std::vector<std::vector<CPoint>> sources;
    std::vector<std::vector<bool>> has;
    if (seamLine.copy) {
        std::vector<const CGDPPoint*> mirroredBorder;
        for (CGDPLine* l : {mw, mx}) {
            CGDCtrlPointList nodes;
            l->GetNodes(&nodes);
            for (const CGDCtrlPoint* n : nodes) mirroredBorder.push_back(n->m_pPoint);
        }
        auto fromBorder = [&](const CGPCtrlPoint* c) {
            return c && std::find(mirroredBorder.begin(), mirroredBorder.end(), c->m_pPoint) != mirroredBorder.end();
        };
        std::vector<CGPCtrlPoint*> ring, run;
        for (POSITION pos = list.GetHeadPosition(); pos;) ring.push_back(list.GetNext(pos));
        const auto first = std::find(ring.begin(), ring.end(), a);
        for (std::size_t i = static_cast<std::size_t>(first - ring.begin()), n = 0; first != ring.end() && n < ring.size();
             ++n, i = (i + 1) % ring.size()) {
            run.push_back(ring[i]);
            if (ring[i] == b) break;
        }
        const int sizes = piece->GetSizeListCount();
        for (std::size_t i = 0; i < run.size(); ++i) {
            sources.emplace_back(static_cast<std::size_t>(sizes));
            has.emplace_back(static_cast<std::size_t>(sizes), false);
            for (int k = 0; k < sizes; ++k) {
                const CPoint ak = a->m_pPoint->GetPos(k), bk = b->m_pPoint->GetPos(k);
                auto reflected = [&](const CGPCtrlPoint* c) {
                    CPoint r;
                    MirrorPoint2P(c->m_pPoint->GetPos(k), ak, bk, r);
                    return r;
                };
                CPoint& at = sources.back()[static_cast<std::size_t>(k)];
                const CGPCtrlPoint* c = run[i];
                const CGPCtrlPoint* beside = c == a && i + 1 < run.size() ? run[i + 1]
                                             : c == b && i > 0            ? run[i - 1]
                                                                          : nullptr;
                if (c != a && c != b && fromBorder(c)) {
                    at = reflected(c);
                } else if (beside && fromBorder(beside)) {
                    // Halfway to the next mirrored point, clear of the corner
                    // the copy may cut at the axis end.
                    const CPoint end = c->m_pPoint->GetPos(k), toward = reflected(beside);
                    at = CPoint((end.x + toward.x) / 2, (end.y + toward.y) / 2);
                } else {
                    continue;
                }
                has.back()[static_cast<std::size_t>(k)] = true;
            }
        }
    }
    border->SetCtrlPoints(list, seamLine.copy ? 0 : linked);
    piece->RebuildLinks();
    for (CGDPLine* l : {w, x, mw, mf, mx}) piece->DeleteCtrlPoint(l);
    // The copy's stretch beside the axis goes; it runs out beside the new
    // stretch instead. Where it cannot, it is dropped as before.
    if (seamLine.copy && !RebuildSeamLineStretch(border, seamLine, a, b, sources, has))
        piece->RemoveAttachedItems(border);
    for (CGPPrimitive* item : noted)
        if (piece->FindPrimitive(item)) {
            CTKSTool::MarkDartPleatPoints(item);
            piece->DeletePrimitive(-1, item);
        }
    piece->MarkChanged(-1);
    return true;
}

// ---- the tool.

void CTFoldOutPattern::Reset() {
    const bool pending = m_bUndoPending && GetStyle() == m_pUndoStyle;
    m_bUndoPending = 0;
    m_pUndoStyle = nullptr;
    m_pFirst = m_pSecond = nullptr;
    m_pCurve = nullptr;
    m_pPiece = nullptr;
    m_nSize = -1;
    // An unfinished fold never stays in the style.
    if (pending) RollBack();
    CTKSTool::Reset();
}

int CTFoldOutPattern::OnMouseMove(UINT flags, CPoint pt) {
    SetCursorId(kCursorFoldOut);
    m_ptMouse = pt;
    if (m_nSize < 0) m_nSize = StyleBaseSize();
    CPickState& state = m_PickState;
    state.m_nKindMask = PICK_AREA_PIECES;
    state.m_nSizeFilter = m_nSize;
    state.m_pPieceFilter = m_pPiece;
    CPickInfo& pick = state.m_Pick;
    int found = 0;
    if (m_nStep == 0) {
        state.m_nDetailMask = PD_BORDER_GRADING | PD_BORDER_OTHER | PD_PIECE_ELEMENT | PD_SEGMENTS;
        state.m_nPieceKinds = PK_BORDER;
        found = CTKSTool::OnMouseMove(flags, pt);
        if (pick.m_nKind == PICK_CTRL_POINT && InsideLegOpening(pick.m_Elem.m_pCtrlPoint)) pick.Clear(), found = 0;
    } else if (m_nStep == 1) {
        pick.Clear();
        if (!(flags & MK_CONTROL)) {
            state.m_nDetailMask = PD_BORDER_GRADING | PD_BORDER_OTHER;
            state.m_nPieceKinds = PK_BORDER;
            found = CTKSTool::OnMouseMove(flags, pt);
            const CGPCtrlPoint* c = pick.m_nKind == PICK_CTRL_POINT ? pick.m_Elem.m_pCtrlPoint : nullptr;
            if (!c || c == m_pFirst || c->m_pCurve != m_pFirst->m_pCurve || InsideLegOpening(c)) {
                state.m_nDetailMask = PD_FREE;
                found = CTKSTool::OnMouseMove(flags, pt);
            }
        }
    } else {
        state.m_nDetailMask = PD_PIECE_ELEMENT;
        state.m_nPieceKinds = PK_ASSISTANT_CURVE;
        found = CTKSTool::OnMouseMove(flags, pt);
        auto* curve = pick.m_nKind == PICK_PIECE_ELEMENT ? dynamic_cast<CGAssistantCurve*>(pick.m_pHost) : nullptr;
        if (pick.m_nKind != PICK_NONE &&
            (!curve || !CurveReachesBorder(m_nSize, curve, m_pFirst->m_pCurve, 10.0 * StyleUnitsPerMM())))
            pick.Clear(), found = 0;
    }
    SetPrompt(kPromptFoldOut);
    RedrawToolGraphics();
    return found;
}

int CTFoldOutPattern::OnLButtonDown(UINT flags, CPoint pt) {
    OnMouseMove(flags, pt);
    const CPickInfo pick = m_PickState.m_Pick;
    int result = 0;
    if (m_nStep == 0 && pick.m_nKind == PICK_PIECE_ELEMENT) {
        if (pick.m_Line1.m_CtrlPoints.size() == 2) {
            m_pFirst = pick.m_Line1.m_CtrlPoints.front();
            m_pSecond = pick.m_Line1.m_CtrlPoints.back();
            m_pPiece = symops::PieceOf(m_pFirst);
            m_nStep = 2;
            result = 1;
        } else {
            VLMessageBox(LoadResString(kMessageStretchPoints), MB_OK);
        }
    } else if (m_nStep == 0 && pick.m_nKind == PICK_CTRL_POINT && pick.m_Elem.m_pCtrlPoint) {
        m_pFirst = pick.m_Elem.m_pCtrlPoint;
        m_pPiece = symops::PieceOf(m_pFirst);
        m_nStep = 1;
        result = 1;
    } else if (m_nStep == 1 && pick.m_nKind == PICK_CTRL_POINT && pick.m_Elem.m_pCtrlPoint &&
               pick.m_Elem.m_pCtrlPoint != m_pFirst) {
        m_pSecond = pick.m_Elem.m_pCtrlPoint;
        m_nStep = 2;
        result = 1;
    } else if (m_nStep == 2 && pick.m_nKind == PICK_PIECE_ELEMENT) {
        result = Fold(dynamic_cast<CGAssistantCurve*>(pick.m_pHost));
    }
    Redraw();
    return result;
}

int CTFoldOutPattern::Fold(CGAssistantCurve* curve) {
    m_pCurve = curve;
    if (curve && CurveReachesBorder(m_nSize, curve, m_pFirst->m_pCurve, 10.0 * StyleUnitsPerMM()) &&
        FoldOutPiece(m_nSize, m_pFirst, m_pSecond, curve, [this] {
            if (m_bUndoPending) return;
            SaveUndo();
            m_bUndoPending = 1;
            m_pUndoStyle = GetStyle();
        })) {
        m_bUndoPending = 0;
        m_pUndoStyle = nullptr;
        Finish();
        return 1;
    }
    Reset();
    if (g_ToolHost) g_ToolHost->RedrawBars();
    return 0;
}

int CTFoldOutPattern::OnLButtonUp(UINT flags, CPoint pt) {
    OnMouseMove(flags, pt);
    // A press on one point released over another picks both.
    if (m_nStep == 1 && m_PickState.m_Pick.m_nKind == PICK_CTRL_POINT &&
        m_PickState.m_Pick.m_Elem.m_pCtrlPoint != m_pFirst)
        return OnLButtonDown(flags, pt);
    return 0;
}

int CTFoldOutPattern::OnRButtonDown(UINT flags, CPoint pt) {
    if (m_nStep > 0) return 1;
    return CTKSTool::OnRButtonDown(flags, pt);
}

void CTFoldOutPattern::Cancel() {
    CTKSTool::Cancel();
    Redraw();
}

void CTFoldOutPattern::Finish() {
    CTKSTool::Finish();
    Reset();
    Redraw();
}

int CTFoldOutPattern::UndoStep() {
    Reset();
    Redraw();
    return 1;
}

void CTFoldOutPattern::Draw(CDC* dc) {
    CGStyle* style = GetStyle();
    if (!style || m_nSize < 0) {
        CTKSTool::Draw(dc);
        return;
    }
    const float width = ToolLineWidth();
    const CPickInfo& hover = m_PickState.m_Pick;
    if (m_nStep == 0 && hover.m_nKind == PICK_PIECE_ELEMENT && hover.m_pPiece) {
        DrawPointList(hover.m_pPiece, dc, hover.m_Line1.m_Polyline, 0, width, g_MarkColor1);
        return;
    }
    if (m_nStep == 1 && m_pFirst && m_pPiece) {
        m_pFirst->Draw(dc, m_nSize, m_pPiece->GetPlacement(), g_MarkColor1,
                       m_pPiece->GetPlacedView(style->GetViewScale()));
        CPointList band;
        band.AddTail(m_pFirst->m_pPoint->GetPos(m_nSize));
        band.AddTail(hover.m_nKind != PICK_NONE ? hover.m_pt : m_pPiece->ScreenToPattern(m_ptMouse.x, m_ptMouse.y));
        DrawPointList(m_pPiece, dc, band, 2, width, g_MarkColor1);
    } else if (m_nStep == 2 && m_pFirst && m_pSecond && m_pPiece) {
        CPointList band;
        band.AddTail(m_pFirst->m_pPoint->GetPos(m_nSize));
        band.AddTail(m_pSecond->m_pPoint->GetPos(m_nSize));
        DrawPointList(m_pPiece, dc, band, 2, width, g_MarkColor1);
    }
    CTKSTool::Draw(dc);
}
