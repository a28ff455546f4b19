// The piece builder: control points of contour parts, and the piece.
#include "tools/cutting/PieceBuilder.h"

#include "geometry/Distances.h"
#include "geometry/KeyPoints.h"
#include "geometry/PolylineIntersect.h"
#include "model/CurrentUnits.h"
#include "model/edit/ElementUpdate.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/piece/GBorder.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPattern.h"
#include "model/piece/GSeamAllowance.h"
#include "settings/ToolSettings.h"
#include "settings/ViewSettings.h"
#include "tools/TKSTool.h"
#include "tools/cutting/CuttingShared.h"

#include <cmath>
#include <memory>
#include <numbers>

namespace piece {
namespace {

using cutting::IsWithin;

// Falls back to size 0 when the curve, its piece or the style is missing, so callers need no check
// of their own.
int CurveBaseSize(const CGPCurve* curve) {
    const CGStyle* style = curve && curve->GetPattern() ? curve->GetPattern()->GetStyle() : nullptr;
    return style ? style->GetBaseSizeIndex() : 0;
}

// The position used for all distance tests between control points. A point holding fewer sizes
// than the base index gives its first: with base 3 and one stored position, index 0 is read. A
// missing point gives a default CPoint.
CPoint CtrlBasePos(const CGPCtrlPoint* point) {
    if (!point || !point->m_pPoint || point->m_pPoint->GetPosCount() == 0) return CPoint();
    const int base = CurveBaseSize(point->m_pCurve);
    return point->m_pPoint->GetPos(base < point->m_pPoint->GetPosCount() ? base : 0);
}

// The types that carry grading. MakePieceFromContour also turns these into corners where they end
// a part, so curve and arc points must stay out of the list.
bool IsKeyType(int type) {
    return type == CPT_STRAIGHT || type == CPT_CORNER || type == CPT_OPENING_FIRST || type == CPT_OPENING_SECOND;
}

// The tangent points of one control point copied into another where set.
void TakeTangents(CGPCtrlPoint* into, const CGPCtrlPoint* from) {
    // A null tangent in the source leaves the target's own in place, so merging two points at a
    // joint never loses a tangent. The pointers are handed over without copying the design points.
    if (from->m_pStartTangent) into->m_pStartTangent = from->m_pStartTangent;
    if (from->m_pEndTangent) into->m_pEndTangent = from->m_pEndTangent;
}

// For lists that are given up. The design points the control points refer to are registered with
// the piece, and are removed separately when a curve is refused.
void DeleteList(CCtrlPointList& list) {
    while (!list.IsEmpty()) delete list.RemoveHead();
}

// The ends of a list typed as the border's section ends: corners unless arcs.
void TypeEnds(CCtrlPointList& list) {
    if (list.IsEmpty()) return;
    for (CGPCtrlPoint* end : {list.GetHead(), list.GetTail()})
        if (end->m_nType != CPT_ARC) end->m_nType = CPT_CORNER;
}

// The segment's end tangents carried onto the refitted piece of it.
void CarryEndTangents(const CNodeViews& segment, CCtrlPointList& list, CGPattern* piece, int base, double t) {
    if (segment.empty() || list.IsEmpty()) return;
    // A refitted piece often shares just one end with its segment. The end made by a cut lies away
    // from the segment's nodes and so gets no tangent.
    auto near = [&](const CGPCtrlPoint* cp, const CNodeView& node) {
        return node.m_pPoint && node.m_pPoint->GetPosCount() > base && IsWithin(CtrlBasePos(cp), node.m_pPoint->GetPos(base), t);
    };
    CGPCtrlPoint* first = list.GetHead();
    CGPCtrlPoint* last = list.GetTail();
    const CNodeView& start = segment.front();
    const CNodeView& end = segment.back();
    // The first node's tangents: in order onto a near first point, swapped onto a near last one.
    if (start.m_pFirstTangent) {
        // The two tests are independent: when both ends of the piece lie within t of the node, as
        // on a nearly closed one, each gets its own copy.
        if (near(first, start)) first->m_pStartTangent = CopyPointToPiece(start.m_pFirstTangent, piece);
        if (near(last, start)) last->m_pEndTangent = CopyPointToPiece(start.m_pFirstTangent, piece);
    }
    if (start.m_pSecondTangent) {
        if (near(first, start)) first->m_pEndTangent = CopyPointToPiece(start.m_pSecondTangent, piece);
        if (near(last, start)) last->m_pStartTangent = CopyPointToPiece(start.m_pSecondTangent, piece);
    }
    // The last node's: in order onto a near last point, swapped onto a near first one.
    if (end.m_pFirstTangent) {
        if (near(last, end)) last->m_pStartTangent = CopyPointToPiece(end.m_pFirstTangent, piece);
        if (near(first, end)) first->m_pEndTangent = CopyPointToPiece(end.m_pFirstTangent, piece);
    }
    if (end.m_pSecondTangent) {
        if (near(last, end)) last->m_pEndTangent = CopyPointToPiece(end.m_pSecondTangent, piece);
        if (near(first, end)) first->m_pStartTangent = CopyPointToPiece(end.m_pSecondTangent, piece);
    }
}

// One segment of the source line with its base-size polyline. MakeCtrlPoints erases an entry when
// a stretch has taken over its nodes, so the same nodes are not used twice.
struct CSegmentEntry {
    int m_nType = 0;
    CNodeViews m_Nodes;
    CPointList m_Polyline;
};

// The control points of a stretch of one segment that is not the whole of it.
void RefitSegmentPart(const CSegmentEntry& segment, CPointList part, CGPCurve* curve, int base, int u,
                      CCtrlPointList* out) {
    CPointList positions;
    for (const CNodeView& node : segment.m_Nodes)
        if (node.m_pPoint && node.m_pPoint->GetPosCount() > base) positions.AddTail(node.m_pPoint->GetPos(base));
    CPointList keys;
    CTKSTool::FilterPolylinePoints(part, positions, &keys);
    // A cut usually falls between nodes, so the stretch's own ends are added where missing. The
    // head goes in first, which gives the tail test a point to compare with even when no node was
    // kept.
    if (keys.IsEmpty() || keys.GetHead() != part.GetHead()) keys.AddHead(part.GetHead());
    if (keys.GetTail() != part.GetTail()) keys.AddTail(part.GetTail());
    int type = SEG_STRAIGHT;
    switch (segment.m_nType) {
    case SEG_SPLINE:
    case SEG_SPLINE_NATURAL:
    case SEG_CLOSED_SPLINE:
        // The fit works with distances of 0.05 and 0.1 mm, which is 5 and 10 units at 100 units
        // per millimetre. If it fails, all points of the stretch become keys, so the shape is kept
        // at the cost of more control points.
        if (!FitSplineKeyPointsEx(u, part, keys, 0.05 * u, 0.1 * u, 0, CPoint(), 0, CPoint(), 0, 0)) keys = part;
        // A stretch of a closed spline is open, so it too goes on as a plain spline, whose ends
        // are typed as straight points.
        type = SEG_SPLINE;
        break;
    case SEG_ARC:
    case SEG_CIRCLE:
        while (keys.GetCount() > 3) keys.RemoveAt(keys.FindIndex(1));
        // A stretch without an inner point to add is taken as it is.
        while (keys.GetCount() < 3 && InsertFarthestKeyPoint(part, keys)) {
        }
        type = SEG_ARC;
        break;
    default: keys = part; break;
    }
    CtrlPointsFromPolyline(curve, keys, type, out);
}

}  // namespace

// The views point at the line's own design points. Nothing is copied until CtrlPointsFromNodes
// makes the piece's points.
CNodeViews ViewsOf(const CGDCtrlPointList& nodes) {
    CNodeViews views;
    for (const CGDCtrlPoint* node : nodes)
        views.push_back({node->m_nType, node->m_pPoint, node->m_pStartTangent, node->m_pEndTangent});
    return views;
}

// Turning the direction also swaps what comes before and after a node: A(a1,a2) B(b1,b2) becomes
// B(b2,b1) A(a2,a1). A single node is left alone.
void ReverseNodes(CNodeViews& nodes) {
    if (nodes.size() < 2) return;
    std::reverse(nodes.begin(), nodes.end());
    for (CNodeView& node : nodes) std::swap(node.m_pFirstTangent, node.m_pSecondTangent);
}

// The copy takes the source's base-size position alone. It is registered with the piece, which
// lets MakePieceFromContour find and delete it if the curve is refused. A null point gives null,
// so a missing tangent stays missing.
CGDPPoint* CopyPointToPiece(const CGDPPoint* point, CGPattern* piece) {
    if (!point || !piece || point->GetPosCount() == 0) return nullptr;
    const CGStyle* style = piece->GetStyle();
    const int base = style ? style->GetBaseSizeIndex() : 0;
    const CPoint at = point->GetPos(base < point->GetPosCount() ? base : 0);
    auto* copy = new CGDPPoint(piece, g_LineColor, 0);
    piece->AddCtrlPoint(copy);
    copy->SetPos(-1, at.x, at.y);
    return copy;
}

void CtrlPointsFromNodes(const CNodeViews& nodes, CGPCurve* curve, CCtrlPointList* out) {
    out->RemoveAll();
    if (!curve) return;
    CGPattern* piece = curve->GetPattern();
    for (const CNodeView& node : nodes) {
        auto* cp = new CGPCtrlPoint(curve);
        const int type = node.m_nType;
        // The four known node types are carried over by number, any other becomes 0.
        cp->m_nType = type == NODE_CORNER || type == NODE_CURVE || type == NODE_CURVE_NATURAL || type == NODE_ARC ? type : 0;
        cp->m_pPoint = CopyPointToPiece(node.m_pPoint, piece);
        cp->m_pStartTangent = CopyPointToPiece(node.m_pFirstTangent, piece);
        cp->m_pEndTangent = CopyPointToPiece(node.m_pSecondTangent, piece);
        cp->m_bGrading = IsKeyType(cp->m_nType) ? 1 : 0;
        cp->m_nFlagA = 1;
        out->AddTail(cp);
    }
}

void CtrlPointsFromPolyline(CGPCurve* curve, CPointList points, int type, CCtrlPointList* out) {
    out->RemoveAll();
    if (!curve) return;
    // Repeated neighbours must go before counting, because the types below depend on the index and
    // on the number of points.
    RemoveDuplicatePointsOpen(points);
    const int n = points.GetCount();
    // Two points cannot describe a curve, so they are straight whatever the segment was.
    if (n <= 2) type = SEG_STRAIGHT;
    CGPattern* piece = curve->GetPattern();
    int k = 0;
    for (CPoint p : points) {
        const bool end = k == 0 || k == n - 1;
        auto* cp = new CGPCtrlPoint(curve);
        auto* point = new CGDPPoint(piece, g_LineColor, 0);
        piece->AddCtrlPoint(point);
        point->SetPos(-1, p.x, p.y);
        cp->m_pPoint = point;
        cp->m_nFlagA = 1;
        // Four spline points become straight, curve, curve, straight. Three arc points become
        // straight, arc, straight. Points of a closed spline or a circle have no ends and share
        // one type.
        switch (type) {
        case SEG_SPLINE:
        case SEG_SPLINE_NATURAL: cp->m_nType = end ? CPT_STRAIGHT : CPT_CURVE; break;
        case SEG_CLOSED_SPLINE: cp->m_nType = CPT_CURVE; break;
        case SEG_ARC: cp->m_nType = k == 0 || k == 2 ? CPT_STRAIGHT : k == 1 ? CPT_ARC : 0; break;
        case SEG_CIRCLE: cp->m_nType = CPT_ARC; break;
        default: cp->m_nType = CPT_STRAIGHT; break;  // straight runs and polygons
        }
        cp->m_bGrading = cp->m_nType == CPT_STRAIGHT ? 1 : 0;
        out->AddTail(cp);
        ++k;
    }
}

// There are three ways, tried in order: a two-point part or one without a line becomes straight
// points, a part as long as its line takes over the line's nodes, and anything shorter is matched
// to the line's segments stretch by stretch. In the last two cases the ends come out as corners
// unless they are arc points.
void MakeCtrlPoints(const CLineRef& part, CGPCurve* curve, CCtrlPointList* out, int unitsPerMM) {
    out->RemoveAll();
    const int n = part.m_Polyline.GetCount();
    if (n == 2 || !part.m_pLine) {
        CtrlPointsFromPolyline(curve, part.m_Polyline, SEG_STRAIGHT, out);
        return;
    }
    if (!curve || n < 2) return;
    const double t = 0.5 * unitsPerMM;
    const int base = CurveBaseSize(curve);
    CGDPLine* line = part.m_pLine;
    const CPointList whole = cutting::ClosedSizePolyline(line, base);
    CGDCtrlPointList lineNodes;
    line->GetNodes(&lineNodes);

    // Whole or cut is told by length alone. At 100 units per millimetre t is 50, so for a line of
    // 30000 units a part of 29960 counts as whole and one of 29900 does not.
    if (std::fabs(ExactPolylineLength(part.m_Polyline) - ExactPolylineLength(whole)) < t && !whole.IsEmpty()) {
        CNodeViews nodes = ViewsOf(lineNodes);
        if (line->IsClosed()) {
            // A closed line has no ends to compare. MakePieceFromContour has turned the contour to
            // positive area, so a line of negative area runs against it and its nodes are
            // reversed.
            if (PolygonSignedArea(whole) < 0) ReverseNodes(nodes);
        } else if (PointDistance(part.m_Polyline.GetHead(), whole.GetTail()) <
                   PointDistance(part.m_Polyline.GetHead(), whole.GetHead())) {
            ReverseNodes(nodes);
        }
        CtrlPointsFromNodes(nodes, curve, out);
    } else {
        std::vector<CSegmentEntry> segments;
        int single = 0;
        // A line of one segment type is taken as a single entry with all its nodes, so the
        // matching below works the same for both kinds.
        if (line->GetSingleSegmentType(&single)) {
            segments.push_back({single, ViewsOf(lineNodes), whole});
        } else {
            for (const CGDPLine::CSegment& s : line->GetSegments()) {
                CSegmentEntry entry{s.type, ViewsOf(s.nodes), {}};
                line->BuildSegment(s.type, base, s.nodes, &entry.m_Polyline);
                segments.push_back(std::move(entry));
            }
        }
        if (segments.empty()) return;
        // The start of the first segment and the end of each one: segments A-B and B-C give the
        // cuts A, B and C, so a stretch does not run across a node between segments.
        CPointList cuts;
        if (!segments.front().m_Polyline.IsEmpty()) cuts.AddTail(segments.front().m_Polyline.GetHead());
        for (const CSegmentEntry& s : segments)
            if (!s.m_Polyline.IsEmpty()) cuts.AddTail(s.m_Polyline.GetTail());
        CPointListArray pieces;
        SplitPolylineAtPoints(part.m_Polyline, cuts, pieces);
        std::vector<CCtrlPointList> lists;
        for (CPointList& stretch : pieces) {
            if (segments.empty()) break;
            // Built again for each stretch, because used segments are erased and the index found
            // must fit the list as it is now.
            CPointListArray candidates;
            for (const CSegmentEntry& s : segments) candidates.Add(s.m_Polyline);
            const int found = CTKSTool::FindNearestPolyline(stretch, candidates);
            const std::size_t h = found < 0 ? 0 : static_cast<std::size_t>(found);
            const CSegmentEntry& segment = segments[h];
            CCtrlPointList list;
            bool used = false;
            // The stretch covers the segment to within 0.5 mm, so the original nodes and tangents
            // are kept instead of a refit.
            if (std::fabs(ExactPolylineLength(stretch) - ExactPolylineLength(segment.m_Polyline)) < t) {
                CNodeViews nodes = segment.m_Nodes;
                // The stretch begins where the segment ends, so it runs the other way.
                if (!stretch.IsEmpty() && !segment.m_Polyline.IsEmpty() &&
                    IsWithin(stretch.GetHead(), segment.m_Polyline.GetTail(), t))
                    ReverseNodes(nodes);
                CtrlPointsFromNodes(nodes, curve, &list);
                used = true;
            } else if (stretch.GetCount() == 2) {
                CtrlPointsFromPolyline(curve, stretch, SEG_STRAIGHT, &list);
            } else if (stretch.GetCount() > 2) {
                RefitSegmentPart(segment, stretch, curve, base, unitsPerMM, &list);
                // Too few points for a curve: the list is dropped and the segment stays available
                // to later stretches.
                if (list.GetCount() < 2) DeleteList(list);
                else {
                    CarryEndTangents(segment.m_Nodes, list, curve->GetPattern(), base, t);
                    used = true;
                }
            }
            if (used) segments.erase(segments.begin() + static_cast<std::ptrdiff_t>(h));
            if (!list.IsEmpty()) lists.push_back(std::move(list));
        }
        JoinCtrlPoints(lists, out, unitsPerMM);
    }
    if (out->IsEmpty()) return;
    // The order matters: corners first become straight points throughout, then the two ends become
    // corners again. Three corners end up as corner, straight, corner.
    for (CGPCtrlPoint* cp : *out)
        if (cp->m_nType == CPT_CORNER) cp->m_nType = CPT_STRAIGHT;
    TypeEnds(*out);
}

// Moves the control points into out and leaves the input lists empty, so nothing is owned twice.
// The lists must be in walking order, each starting where the last one ended, since that is not
// measured here. Lists A B C and C' D A' give A B C D: C passes on the tangents of C', and A those
// of A'.
void JoinCtrlPoints(std::vector<CCtrlPointList>& lists, CCtrlPointList* out, int unitsPerMM) {
    out->RemoveAll();
    for (CCtrlPointList& list : lists) {
        if (out->IsEmpty()) {
            out->AddTail(list);
            list.RemoveAll();
            continue;
        }
        // A single point would only repeat the joint, so it adds nothing.
        if (list.GetCount() < 2) {
            DeleteList(list);
            continue;
        }
        CGPCtrlPoint* duplicate = list.RemoveHead();
        TakeTangents(out->GetTail(), duplicate);
        delete duplicate;
        out->AddTail(list);
        list.RemoveAll();
    }
    lists.clear();
    // The last point is taken off only if it lies within 0.5 mm of the first. An open run keeps
    // both ends.
    if (out->GetCount() >= 2 && IsWithin(CtrlBasePos(out->GetTail()), CtrlBasePos(out->GetHead()), 0.5 * unitsPerMM)) {
        CGPCtrlPoint* closing = out->RemoveTail();
        TakeTangents(out->GetHead(), closing);
        delete closing;
    }
}

void MergeCloseCtrlPoints(CCtrlPointList& points, int unitsPerMM) {
    const double t = 0.1 * unitsPerMM;
    POSITION previous = points.GetHeadPosition();
    if (!previous) return;
    POSITION pos = previous;
    points.GetNext(pos);
    while (pos) {
        POSITION current = pos;
        // Moved on before either point is removed, so pos stays valid whichever of the two goes.
        points.GetNext(pos);
        CGPCtrlPoint* kept = points.GetAt(previous);
        CGPCtrlPoint* next = points.GetAt(current);
        if (!IsWithin(CtrlBasePos(next), CtrlBasePos(kept), t)) {
            previous = current;
            continue;
        }
        // A straight, arc or corner point outlasts its close neighbour, otherwise the later one
        // stays. With t at 10 units, a straight point at 0 absorbs a curve point at 5. The next,
        // at 12, is compared with 0 again and stays.
        if (kept->m_nType == CPT_STRAIGHT || kept->m_nType == CPT_ARC || kept->m_nType == CPT_CORNER) {
            TakeTangents(kept, next);
            points.RemoveAt(current);
            delete next;
        } else {
            TakeTangents(next, kept);
            points.RemoveAt(previous);
            delete kept;
            previous = current;
        }
    }
}

// New points follow the grading of whatever they were cut from, so the source decides the way. A
// source curve is tried before the line, and a part with neither leaves its points as they are.
void GradeNewPoints(int size, const CLineRef& part, const CCtrlPointList& points) {
    if (points.IsEmpty()) return;
    if (part.m_pCurve) {
        if (auto* curve = dynamic_cast<CGPCurve*>(part.m_pCurve)) {
            for (CGPCtrlPoint* cp : points)
                if (cp->m_pPoint) curve->GradePointAlongCurve(size, cp->m_pPoint);
            return;
        }
        auto* assistant = dynamic_cast<CGAssistantCurve*>(part.m_pCurve);
        if (!assistant || !assistant->GetLine()) return;
        for (CGPCtrlPoint* cp : points)
            if (cp->m_pPoint) assistant->GetLine()->GradePointAlong(size, cp->m_pPoint);
        return;
    }
    if (!part.m_pLine) return;
    for (CGPCtrlPoint* cp : points) {
        if (!cp->m_pPoint) continue;
        if (part.m_pLine->GetOwnerPattern()) {
            part.m_pLine->GradePointAlong(size, cp->m_pPoint);
        } else if (size >= 0 && size < cp->m_pPoint->GetPosCount()) {
            const CPoint at = cp->m_pPoint->GetPos(size);
            cp->m_pPoint->SetPos(-1, at.x, at.y);
        }
    }
}

}  // namespace piece

namespace {

// Two calls of the grain-line maker: the first finds the piece's middle, the
// second turns the line to the chosen direction.
struct CGrainChoice {
    int m_nArrows;
    double m_dAngle;
};
// Indexed directly by g_GrainLineDirection, so the order of the rows must match the values of that
// setting.
constexpr CGrainChoice kGrainChoices[] = {
    {2, 0.0},                      // both ways, horizontal
    {2, std::numbers::pi / 2},     // both ways, vertical
    {1, -std::numbers::pi / 2},    // one way, up
    {1, std::numbers::pi / 2},     // one way, down
    {1, std::numbers::pi},         // one way, left
    {1, 0.0},                      // one way, right
};
constexpr double kGrainLengthRatio = 0.618;

// A fabric list that takes the remembered fabrics: empty, or one unnamed fabric.
bool TakesFabrics(const CGPieceFabricList& fabrics) {
    return fabrics.IsEmpty() || (fabrics.GetCount() == 1 && fabrics.GetHead().m_strName.empty());
}

void SetCounts(CGPieceFabricList& fabrics, int sizes) {
    for (CGPieceFabric& fabric : fabrics) {
        // Emptied first, so repeated calls still leave exactly one count per size.
        fabric.m_counts.RemoveAll();
        for (int s = 0; s < sizes; ++s) fabric.m_counts.Add(g_DefaultPieceCount);
    }
}

// The parts of one source line that follow each other become one part.
void MergeSameLineParts(CContourParts& parts) {
    auto sameSource = [](const CLineRef& a, const CLineRef& b) {
        // Two parts without any source do not count as the same, or unrelated stretches would be
        // merged.
        return a.m_pLine == b.m_pLine && a.m_pCurve == b.m_pCurve && (a.m_pLine || a.m_pCurve);
    };
    // The contour may begin in the middle of a line. Its last part then goes in front of the
    // first: A2 B A1 becomes A1A2 B, and the contour starts where A1 did.
    while (parts.size() > 1 && sameSource(parts.front(), parts.back())) {
        CPointList joined = parts.back().m_Polyline;
        joined.AddTail(parts.front().m_Polyline);
        RemoveDuplicatePointsOpen(joined);
        parts.front().m_Polyline = std::move(joined);
        parts.pop_back();
    }
    for (bool merged = true; merged && parts.size() > 1;) {
        merged = false;
        for (std::size_t k = 1; k < parts.size(); ++k) {
            if (!sameSource(parts[k - 1], parts[k])) continue;
            parts[k - 1].m_Polyline.AddTail(parts[k].m_Polyline);
            RemoveDuplicatePointsOpen(parts[k - 1].m_Polyline);
            parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(k));
            merged = true;
            // Erasing shifts the parts, so the scan starts over. Three parts in a row from one
            // line take two merges.
            break;
        }
    }
}

}  // namespace

// Orients the contour, turns its parts into one joined list of control points and gives the
// finished curve to a new piece (mode 1) or to the target as an inner border. Null means the
// contour was open or too small, or mode 2 had no target.
CGPattern* MakePieceFromContour(CGStyle* style, CContourParts parts, const CPieceCut& cut) {
    using namespace piece;
    if (!style || parts.empty() || parts.front().m_Polyline.IsEmpty() || parts.back().m_Polyline.IsEmpty() ||
        parts.back().m_Polyline.GetTail() != parts.front().m_Polyline.GetHead())
        return nullptr;
    if (cut.m_nMode == 2 && !cut.m_pTarget) return nullptr;
    const int u = style->GetUnitsPerMM();
    const int base = style->GetBaseSizeIndex();
    // Done before control points are made: a line cut in two and joined again has its full length,
    // so MakeCtrlPoints can take over its own nodes instead of refitting two halves.
    if (cut.m_bMergeSameLine) MergeSameLineParts(parts);
    if (PolygonSignedArea(contour::JoinPartPoints(parts)) < 0) contour::ReverseParts(parts);

    // The curve is built before the style changes: a contour too small for a
    // curve makes nothing, and a new piece joins the style only when made.
    std::unique_ptr<CGPattern> made;
    CGPattern* piece = cut.m_pTarget;
    if (cut.m_nMode == 1) {
        made = std::make_unique<CGPattern>(style);
        piece = made.get();
    } else if (cut.m_pSaveUndo) {
        // An existing piece receives design points while the curve is being built, so its undo
        // entry must come before that. A new piece gets its entry later, just before it joins the
        // style.
        cut.m_pSaveUndo(cut.m_pUndoContext);
    }
    const int elementsBefore = piece->GetCtrlPointCount();
    // Declared after made, so when the contour is refused the curve is destroyed before the piece
    // it refers to.
    std::unique_ptr<CGPCurve> curve;
    if (cut.m_nMode == 1) curve = std::make_unique<CGBorder>(piece);
    else curve = std::make_unique<CGInnerBorder>(piece);
    std::vector<CCtrlPointList> lists;
    for (const CLineRef& part : parts) {
        CCtrlPointList list;
        MakeCtrlPoints(part, curve.get(), &list, u);
        GradeNewPoints(base, part, list);
        if (!list.IsEmpty()) {
            // Plain straight parts come back with straight ends. Typed as corners here, the joints
            // between parts are corners whichever way the parts were built.
            for (CGPCtrlPoint* end : {list.GetHead(), list.GetTail()})
                if (IsKeyType(end->m_nType)) end->m_nType = CPT_CORNER;
        }
        lists.push_back(std::move(list));
    }
    CCtrlPointList points;
    JoinCtrlPoints(lists, &points, u);
    MergeCloseCtrlPoints(points, u);
    if (points.GetCount() < 3) {
        DeleteList(points);
        if (cut.m_nMode == 2) {
            // The design points made for the refused curve go again.
            while (piece->GetCtrlPointCount() > elementsBefore) {
                POSITION last = piece->GetLastCtrlPointPosition();
                CGDPPrimitive* element = piece->GetPrevCtrlPoint(last);
                piece->DeleteCtrlPoint(element);
            }
            if (cut.m_pSaveUndo) {
                // The entry saved above would otherwise undo nothing.
                if (CToolDocument* doc = GetToolDocument()) doc->DropUndo();
            }
        }
        return nullptr;
    }
    if (cut.m_nMode == 1) {
        if (cut.m_pSaveUndo) cut.m_pSaveUndo(cut.m_pUndoContext);
        // From here on the style holds the piece, and piece stays as a plain pointer to it.
        style->AddPattern(made.release());
    }
    CGPCurve* border = curve.release();
    piece->AddPrimitive(border);
    piece->AddToSize(-1, border);
    // The allowance goes on the first control point of a new outer border. Inner borders get none,
    // and neither does an amount of 0.
    if (cut.m_nMode == 1 && g_AutoSeamAllowance && g_AutoSeamAmount != 0) {
        CGPCtrlPoint* first = points.GetHead();
        const int width = SettingToUnits(g_AutoSeamAmount);
        first->m_pSeam = new CGSeamAllowance(first, width, width, 1, 0, nullptr);
    }
    // Some ends became corners after their grading flag had been set from the earlier type, so the
    // flag is set again on the final list.
    for (CGPCtrlPoint* cp : points)
        if (IsKeyType(cp->m_nType)) cp->m_bGrading = 1;
    border->SetCtrlPoints(points, 0);
    CSelItemList moved;
    UpdateCurveInSize(-1, border, moved);
    border->SetModified(-1);
    for (int s = 0; s < style->GetSizeCount(); ++s) border->Rebuild(s);

    if (cut.m_nMode == 1) {
        piece->CreateGrainline(0.0, kGrainLengthRatio);
        // A setting outside the table leaves the horizontal line just made.
        if (g_GrainLineDirection >= 0 && g_GrainLineDirection < static_cast<int>(std::size(kGrainChoices))) {
            const CGrainChoice& choice = kGrainChoices[g_GrainLineDirection];
            piece->m_nGrainDirection = choice.m_nArrows;
            piece->CreateGrainline(choice.m_dAngle, kGrainLengthRatio);
        }
        // The piece covers its contour as the view shows it: pieces are drawn
        // from their offset, the drafting from the view's origin.
        piece->SetPlacement(1, style->GetViewport().Origin(), CPoint(0, 0), 0.0);
    }
    // The remembered fabrics count the default number of pieces in every size.
    if (cut.m_pFabrics) SetCounts(*cut.m_pFabrics, style->GetSizeCount());
    if (cut.m_nMode == 1) {
        // An existing piece keeps its fabrics and counts: only a new one takes them.
        if (cut.m_pFabrics && !cut.m_pFabrics->IsEmpty() && TakesFabrics(piece->GetFabrics()))
            piece->GetFabrics() = *cut.m_pFabrics;
        // Counts are set even when the piece did not take the remembered fabrics, so the number of
        // counts matches the style's sizes.
        SetCounts(piece->GetFabrics(), style->GetSizeCount());
        if (g_ShowOnePiece) {
            // The new piece is already in the style, so UpdateShownPatterns hides it with the
            // others. Its placement is saved first and put back as shown.
            const CPlacement placement = piece->GetPlacement();
            UpdateShownPatterns(style);
            piece->SetPlacement(1, placement.Offset(), placement.Centre(), 0.0);
        }
    }
    return piece;
}

// Hides the pieces that are shown now. Offset, centre and angle are read and written back
// unchanged, so a piece shown again later appears in its old place. A null style means the tool's
// current one.
void UpdateShownPatterns(CGStyle* style) {
    if (!style) style = CTKSTool::GetStyle();
    if (!style) return;
    for (POSITION pos = style->GetFirstPatternPosition(); pos;) {
        CGPattern* piece = style->GetNextPattern(pos);
        if (!piece->IsShown()) continue;
        int shown = 0;
        CPoint offset, centre;
        double angle = 0.0;
        piece->GetPlacement(&shown, &offset, &centre, &angle);
        piece->SetPlacement(0, offset, centre, angle);
    }
}
