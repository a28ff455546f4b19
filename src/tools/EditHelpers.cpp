// The point and line editing helpers tools share: moving points in one size or
// all, collecting coincident points, inserting a point where the user clicked
// a line or a piece curve, building node lists of new lines from point lists
// or from part of an existing line. None pushes an undo entry: the calling
// tool has done that before its first change.
#include "tools/TKSTool.h"

#include "geometry/Distances.h"
#include "geometry/KeyPoints.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "geometry/PolylineParts.h"
#include "geometry/RectMapping.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/file/StoredForm.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/piece/GBorder.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "settings/ViewSettings.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace {

// Node type that all nodes of a list built as one line type start with; both open spline kinds and
// the closed one give NODE_CURVE. A type not listed counts as corners. BuildCtrlPoints corrects
// the two end nodes afterwards where an open curve or an arc needs corners there.
int NodeTypeOfListType(int type) {
    switch (type) {
    case SEG_SPLINE:
    case SEG_SPLINE_NATURAL:
    case SEG_CLOSED_SPLINE: return NODE_CURVE;
    case SEG_STRAIGHT:
    case SEG_POLYGON: return NODE_CORNER;
    case SEG_ARC:
    case SEG_CIRCLE: return NODE_ARC;
    default: return NODE_CORNER;
    }
}

// The copy is a new node record standing on the same point and tangent points as the original.
// Moving one of those points therefore changes every line whose nodes share it; PointToMove exists
// to separate them.
CGDCtrlPoint* CopyNode(const CGDCtrlPoint* from) {
    auto* n = new CGDCtrlPoint();
    n->m_nType = from->m_nType;
    n->m_pPoint = from->m_pPoint;
    n->m_pStartTangent = from->m_pStartTangent;
    n->m_pEndTangent = from->m_pEndTangent;
    n->m_nGrading = from->m_nGrading;
    n->m_nSectionMode = from->m_nSectionMode;
    return n;
}

// A new point at (x, y) in every size of the piece (or the drafting area).
CGDPPoint* NewFreePoint(CGPattern* piece, int x, int y) {
    CPickInfo pick;
    pick.m_nKind = PICK_FREE;
    pick.m_pPiece = piece;
    pick.m_pt = CPoint(x, y);
    return pick.MakePoint();
}

// The piece is asked first and the style only when no piece owns the point. A point with neither
// owner is left without any update.
void UpdatePointThroughOwner(CGDPPoint* point) {
    if (CGPattern* piece = point->GetOwnerPattern()) piece->UpdateCtrlPoint(point);
    else if (CGStyle* style = point->GetOwnerStyle()) style->UpdateCtrlPoint(point);
}

}  // namespace

// Appends one new node per control point and does not clear the list first, unlike the builders
// below. The nodes share the control points' points and tangents.
void CTKSTool::NodesOnCtrlPoints(const std::vector<CGPCtrlPoint*>& points, CGDCtrlPointList* out) {
    for (CGPCtrlPoint* cp : points) {
        auto* node = new CGDCtrlPoint();
        // Here both curve kinds become NODE_CURVE. NodeTypeOfCtrlPoint differs: it turns
        // CPT_FREE_CURVE into NODE_CURVE_NATURAL, so the two mappings cannot replace each other.
        node->m_nType = cp->m_nType == CPT_CURVE || cp->m_nType == CPT_FREE_CURVE ? NODE_CURVE
                        : cp->m_nType == CPT_ARC                                 ? NODE_ARC
                                                                                 : NODE_CORNER;
        node->m_pPoint = cp->m_pPoint;
        node->m_pStartTangent = cp->m_pStartTangent;
        node->m_pEndTangent = cp->m_pEndTangent;
        node->m_nGrading = cp->m_bGrading;
        node->m_nSectionMode = cp->m_nFlagB;
        out->AddTail(node);
    }
}

int CTKSTool::NodeTypeOfCtrlPoint(int ctrlPointType) {
    switch (ctrlPointType) {
    case CPT_CURVE: return NODE_CURVE;
    case CPT_FREE_CURVE: return NODE_CURVE_NATURAL;
    case CPT_ARC: return NODE_ARC;
    default: return NODE_CORNER;
    }
}

// Moves a point in one size, or in every size when that size is the base size. A null point, or
// one without a style, is ignored.
void CTKSTool::MovePoint(CGDPPoint* point, int size, int x, int y) {
    CGStyle* style = point ? point->GetStyle() : nullptr;
    if (!style) return;
    const int b = style->GetBaseSizeIndex();
    if (size == b) {
        // The base size carries every size with it: the grades stay.
        const CPoint base = point->GetPos(b);
        // The shift is taken before the loop, because the loop overwrites the base position too.
        // With the base at (100, 50), another size at (110, 55) and a target of (103, 50), the
        // shift is (3, 0) and the other size goes to (113, 55).
        const int dx = x - base.x, dy = y - base.y;
        for (int s = 0; s < point->GetPosCount(); ++s) {
            const CPoint p = point->GetPos(s);
            point->SetPos(s, p.x + dx, p.y + dy);
        }
    } else {
        // Outside the base size only this position changes, so the point's offset from the base
        // size changes with it.
        point->SetPos(size, x, y);
    }
    // The owner is told once, after the last position is written, so it sees the finished move.
    UpdatePointThroughOwner(point);
}

// A point listed twice ends at the same place: the second base-size shift is measured from where
// the first one left it, and is therefore zero.
void CTKSTool::MovePointsTo(const std::vector<CGDPPoint*>& points, int x, int y, int size) {
    for (CGDPPoint* p : points) MovePoint(p, size, x, y);
}

// With a piece the search covers the piece's points, without one the style's own list. The result
// is emptied first, so it is also empty when there is no style.
void CTKSTool::CollectPointsNear(CGPattern* piece, int size, int x, int y, double mm,
                                 std::vector<CGDPPoint*>* out) {
    out->clear();
    CGStyle* style = piece ? piece->GetStyle() : GetStyle();
    if (!style) return;
    // The tolerance is given in millimetres and compared in model units: 0.5 mm at 10 units per mm
    // allows 5 units. A distance of exactly the tolerance still counts.
    const double tol = style->GetUnitsPerMM() * mm;
    auto visit = [&](CGDPPrimitive* e) {
        // The control point lists also hold lines (AddLineOnNodes adds them there), so whatever is
        // not a point is passed over.
        auto* p = dynamic_cast<CGDPPoint*>(e);
        if (!p || size < 0 || size >= p->GetPosCount()) return;
        double d = 0.0;
        PointDistanceEx(p->GetPos(size), CPoint(x, y), d);
        if (d <= tol) out->push_back(p);
    };
    if (piece)
        for (POSITION pos = piece->GetFirstCtrlPointPosition(); pos;) visit(piece->GetNextCtrlPoint(pos));
    else
        for (POSITION pos = style->GetFirstCtrlPointPosition(); pos;) visit(style->GetNextCtrlPoint(pos));
}

// Reuses the first point standing exactly at the position in the given size, and otherwise adds a
// new one to the piece or the style. One unit of difference is enough to get a separate point. A
// size outside a point's range matches nothing, so a new point is made then. Null is returned when
// there is no style.
CGDPPoint* CTKSTool::FindOrMakePoint(int size, CGPattern* piece, CPoint position) {
    CGStyle* style = piece ? piece->GetStyle() : GetStyle();
    if (!style) return nullptr;
    auto match = [&](CGDPPrimitive* e) -> CGDPPoint* {
        auto* p = dynamic_cast<CGDPPoint*>(e);
        return p && size >= 0 && size < p->GetPosCount() && p->GetPos(size) == position ? p : nullptr;
    };
    if (piece) {
        for (POSITION pos = piece->GetFirstCtrlPointPosition(); pos;)
            if (CGDPPoint* p = match(piece->GetNextCtrlPoint(pos))) return p;
    } else {
        for (POSITION pos = style->GetFirstCtrlPointPosition(); pos;)
            if (CGDPPoint* p = match(style->GetNextCtrlPoint(pos))) return p;
    }
    CGDPPoint* p = piece ? new CGDPPoint(piece, g_LineColor, 0) : new CGDPPoint(style, g_LineColor, 0);
    p->SetPos(-1, position.x, position.y);
    if (piece) piece->AddCtrlPoint(p);
    else style->AddCtrlPoint(p);
    return p;
}

// Nodes without a point, or whose point has no position in this size, are skipped. The result can
// be shorter than the node list, so an index in one does not carry over to the other.
void CTKSTool::CtrlPointsToPoints(int size, const CGDCtrlPointList& nodes, CPointList* out) {
    out->RemoveAll();
    for (const CGDCtrlPoint* n : nodes)
        if (n->m_pPoint && size >= 0 && size < n->m_pPoint->GetPosCount()) out->AddTail(n->m_pPoint->GetPos(size));
}

// Reduces a polyline to its two ends and those inner points that are also keys. The points A B C D
// E with the keys B and D give A B D E; the ends stay even when they are no keys. Without keys the
// result is empty. The input list itself is passed to the duplicate removal, so a caller that
// still needs it hands in a copy.
void CTKSTool::FilterPolylinePoints(CPointList& points, const CPointList& keys, CPointList* out) {
    out->RemoveAll();
    if (keys.GetCount() == 0) return;
    RemoveDuplicatePointsOpen(points);
    if (points.GetCount() == 0) return;
    out->AddTail(points.GetHead());
    int i = 0;
    const int last = points.GetCount() - 1;
    for (const CPoint& p : points) {
        // The ends are added outside the loop, so they are skipped here or they would appear twice
        // when they are keys. The comparison is exact: a key lying beside the polyline selects
        // nothing.
        if (i > 0 && i < last && keys.Find(p)) out->AddTail(p);
        ++i;
    }
    if (last > 0) out->AddTail(points.GetTail());
}

// Index of the candidate from which the polyline deviates least, or -1 when either side is empty.
// Of equal candidates the first one wins, because only a smaller deviation replaces the best.
int CTKSTool::FindNearestPolyline(const CPointList& polyline, const CPointListArray& candidates) {
    if (polyline.GetCount() == 0 || candidates.GetSize() == 0) return -1;
    int best = -1;
    double nearest = DBL_MAX;
    for (int i = 0; i < candidates.GetSize(); ++i) {
        const double d = MaxDeviationFrom(polyline, candidates[i]);
        if (d < nearest) {
            nearest = d;
            best = i;
        }
    }
    return best;
}

// Copies the nodes in the same order, or in reverse when forward is 0: the nodes 1 2 3 then come
// out as 3 2 1. The output is emptied before the walk, so it must not be the list being copied.
void CTKSTool::CopyNodes(const CGDCtrlPointList& nodes, CGDCtrlPointList* out, int forward) {
    out->RemoveAll();
    for (const CGDCtrlPoint* n : nodes) {
        CGDCtrlPoint* copy = CopyNode(n);
        if (forward) {
            out->AddTail(copy);
        } else {
            // Walked the other way, a node's tangents swap roles.
            std::swap(copy->m_pStartTangent, copy->m_pEndTangent);
            out->AddHead(copy);
        }
    }
}

void CTKSTool::BuildCtrlPoints(int size, CGPattern* piece, const CPointList& points, int type,
                               CGDCtrlPointList* out) {
    out->RemoveAll();
    if (points.GetCount() == 0) return;
    // One or two points cannot carry a curve or an arc, so the requested type is dropped and every
    // node becomes a corner.
    if (points.GetCount() <= 2) type = SEG_STRAIGHT;
    for (const CPoint& p : points) {
        auto* n = new CGDCtrlPoint();
        n->m_nType = NodeTypeOfListType(type);
        // Points are looked up by position, so an existing point at that place is shared with the
        // new nodes instead of being doubled.
        n->m_pPoint = FindOrMakePoint(size, piece, p);
        out->AddTail(n);
    }
    const bool open = !(points.GetHead() == points.GetTail());
    const bool curve = type == SEG_SPLINE || type == SEG_SPLINE_NATURAL || type == SEG_CLOSED_SPLINE;
    // An open curve ends in corners, and an arc does in any case: three points as SEG_ARC give
    // corner, arc, corner. As SEG_CIRCLE they give three arc nodes, and a closed curve keeps curve
    // nodes at both ends.
    if ((curve && open) || type == SEG_ARC) out->GetHead()->m_nType = out->GetTail()->m_nType = NODE_CORNER;
    // In a piece the end nodes are marked as graded; in the drafting area the flag stays as the
    // node was constructed.
    if (piece) out->GetHead()->m_nGrading = out->GetTail()->m_nGrading = 1;
}

namespace {

// The segment's node whose point stands at p in the size, or null.
const CGDCtrlPoint* SegmentNodeAt(int size, const CGDCtrlPointList& segmentNodes, CPoint p) {
    for (const CGDCtrlPoint* n : segmentNodes)
        if (n->m_pPoint && size >= 0 && size < n->m_pPoint->GetPosCount() && n->m_pPoint->GetPos(size) == p) return n;
    return nullptr;
}

// A rebuilt node standing where a node of the segment stood keeps that
// node's grading flag and section mode, and its new point the old point's
// attribute value; the ends stay as made unless asked for too.
void KeepNodeValues(int size, const CGDCtrlPointList& segmentNodes, CGDCtrlPointList& rebuilt, bool ends) {
    // Without the ends, fewer than three nodes leave no inner node to treat.
    if (!ends && rebuilt.GetCount() < 3) return;
    POSITION pos = rebuilt.GetHeadPosition();
    if (!ends) rebuilt.GetNext(pos);
    while (pos) {
        CGDCtrlPoint* node = rebuilt.GetNext(pos);
        // GetNext has already stepped on, so a null position means the node in hand is the last
        // one.
        if (!pos && !ends) break;  // the last node
        if (!node->m_pPoint || size < 0 || size >= node->m_pPoint->GetPosCount()) continue;
        if (const CGDCtrlPoint* old = SegmentNodeAt(size, segmentNodes, node->m_pPoint->GetPos(size))) {
            node->m_nGrading = old->m_nGrading;
            node->m_nSectionMode = old->m_nSectionMode;
            // When the lookup by position returned the segment's own point there is nothing to
            // carry over; only a separate point needs the old value.
            if (node->m_pPoint != old->m_pPoint) node->m_pPoint->SetAttrValue(old->m_pPoint->GetAttrValue());
        }
    }
}

// The three key points of a cut arc as a part carried into a piece takes
// them: of four, the inner point beside the shorter end span goes (the third
// when the last span is the shorter, else the second); of five, the second
// and the fourth; two take the point at half the part's length between them.
// More than five are left to the caller's rule.
void PartArcKeys(const CPointList& samples, CPointList* keys) {
    const auto at = [keys](int k) { return keys->GetAt(keys->FindIndex(k)); };
    switch (keys->GetCount()) {
    case 2: {
        const CPoint half = PointHalfwayAlong(samples);
        // On a very short part the halfway point can fall on an end. It is not inserted then, and
        // the two keys are left for InsertFarthestKeyPoint in the caller.
        if (half != keys->GetHead() && half != keys->GetTail()) keys->InsertAfter(keys->GetHeadPosition(), half);
        break;
    }
    case 4:
        // With keys A B C D, a first span A-B of 10 and a last span C-D of 4, index 2 goes and A B
        // D remain. With equal spans index 1 goes, leaving A C D.
        keys->RemoveAt(keys->FindIndex(PointDistance(at(2), at(3)) < PointDistance(at(0), at(1)) ? 2 : 1));
        break;
    case 5:
        // The higher index is removed first; taking out index 1 before it would shift the rest. Of
        // the keys 0 to 4, 0, 2 and 4 remain.
        keys->RemoveAt(keys->FindIndex(3));
        keys->RemoveAt(keys->FindIndex(1));
        break;
    default: break;
    }
}

// A cut part's end node standing where a node of the segment stands takes
// that node's handle on the part's side: the handle the segment leaves the
// node by, or arrives by, as the part runs with the segment or against it.
void TakeEndHandles(int size, int u, const CPointList& segment, const CGDCtrlPointList& segmentNodes, const CPointList& part,
                    CGDCtrlPointList& rebuilt) {
    if (rebuilt.GetCount() < 2 || part.GetCount() < 2) return;
    // Length along the segment from its start to p, or -1 when no way to p is found. Comparing
    // both ends of the part tells which way it runs: from 70 to 30 is against the segment, so the
    // handles are taken with their roles exchanged.
    const auto along = [&segment, u](CPoint p) {
        CPointList before;
        if (!PolylineStartToPoint(u, segment, p.x, p.y, before)) return -1.0;
        return ExactPolylineLength(before);
    };
    const double from = along(part.GetHead()), to = along(part.GetTail());
    // If one end cannot be placed on the segment the direction is unknown, and no handle is taken.
    if (from < 0.0 || to < 0.0) return;
    const bool forward = from <= to;
    if (const CGDCtrlPoint* n = SegmentNodeAt(size, segmentNodes, part.GetHead()))
        rebuilt.GetHead()->m_pStartTangent = forward ? n->m_pStartTangent : n->m_pEndTangent;
    if (const CGDCtrlPoint* n = SegmentNodeAt(size, segmentNodes, part.GetTail()))
        rebuilt.GetTail()->m_pEndTangent = forward ? n->m_pEndTangent : n->m_pStartTangent;
}

}  // namespace

// Nodes for a part of one segment, in three stages. A part that covers the whole segment gets
// copies of the segment's nodes and returns at once. Otherwise nodes are rebuilt from the samples
// according to the segment type. Last, the rules decide which old values and end handles are
// carried over. The result stays empty for an empty part or segment, without a style, or for a
// type not listed.
void CTKSTool::BuildSegmentPartNodes(int size, CGPattern* piece, const CPointList& segment,
                                     const CGDCtrlPointList& segmentNodes, int type, const CPointList& part,
                                     CGDCtrlPointList* out, const CPartRules& rules) {
    out->RemoveAll();
    if (part.GetCount() == 0 || segment.GetCount() == 0) return;
    CGStyle* style = piece ? piece->GetStyle() : GetStyle();
    if (!style) return;
    const int u = style->GetUnitsPerMM();
    // A part that runs the whole segment keeps the segment's own nodes.
    if (rules.m_dWholeLength >= 0.0) {
        // A limit of zero or more selects the comparison by length. The part's head lying near the
        // segment's tail then means it runs backwards, and the nodes are copied in reverse.
        if (std::fabs(ExactPolylineLength(part) - ExactPolylineLength(segment)) < rules.m_dWholeLength) {
            CopyNodes(segmentNodes, out, PointDistance(part.GetHead(), segment.GetTail()) < rules.m_dWholeLength ? 0 : 1);
            return;
        }
    } else if (MaxDeviationBetween(part, segment) < 0.1 * u) {
        // Staying within 0.1 mm of the segment is not enough here: the ends must meet too, exactly
        // or within m_dWholeEnds when that is positive. The pairing of the ends gives the
        // direction, and if neither pairing fits the part is rebuilt below.
        const double ends = rules.m_dWholeEnds;
        auto at = [ends](CPoint p, CPoint q) { return ends > 0.0 ? PointDistance(p, q) < ends : p == q; };
        if (at(part.GetHead(), segment.GetHead()) && at(part.GetTail(), segment.GetTail())) {
            CopyNodes(segmentNodes, out, 1);
            return;
        }
        if (at(part.GetHead(), segment.GetTail()) && at(part.GetTail(), segment.GetHead())) {
            CopyNodes(segmentNodes, out, 0);
            return;
        }
    }
    // FilterPolylinePoints may remove duplicates from the list it is given, so it works on a copy
    // and the caller's part stays as it is.
    CPointList samples = part, positions, keys;
    CtrlPointsToPoints(size, segmentNodes, &positions);
    switch (type) {
    case SEG_SPLINE:
    case SEG_SPLINE_NATURAL:
    case SEG_CLOSED_SPLINE:
        FilterPolylinePoints(samples, positions, &keys);
        // The segment's own node positions that lie on the part are the starting keys, with
        // tolerances of 0.05 mm and 0.1 mm in model units. If the fit fails, every sample becomes
        // a node, as corners or as a spline depending on the rules.
        if (FitSplineKeyPointsEx(u, samples, keys, 0.05 * u, 0.1 * u, 0, CPoint(), 0, CPoint(), 0, 0))
            BuildCtrlPoints(size, piece, keys, SEG_SPLINE, out);
        else BuildCtrlPoints(size, piece, samples, rules.m_bCornersIfFitFails ? SEG_POLYGON : SEG_SPLINE, out);
        break;
    case SEG_STRAIGHT:
    case SEG_POLYGON: BuildCtrlPoints(size, piece, samples, type, out); break;
    case SEG_ARC:
    case SEG_CIRCLE:
        FilterPolylinePoints(samples, positions, &keys);
        // This has to run before the loop below, which trims from the front: of five keys the loop
        // alone would leave 0, 3 and 4, while this step leaves 0, 2 and 4.
        if (rules.m_bPartArcKeys && samples.GetCount() >= 3) PartArcKeys(samples, &keys);
        while (keys.GetCount() > 3) keys.RemoveAt(keys.FindIndex(1));
        // Only the two ends were left as keys, and an arc needs a third point between them.
        if (keys.GetCount() == 2) InsertFarthestKeyPoint(samples, keys);
        // A part of a circle that does not close is an arc through three
        // points: corner ends and an arc node between them.
        if (keys.GetCount() == 3)
            BuildCtrlPoints(size, piece, keys, type == SEG_CIRCLE && !(part.GetHead() == part.GetTail()) ? SEG_ARC : type,
                            out);
        else BuildCtrlPoints(size, piece, samples, SEG_STRAIGHT, out);
        break;
    default: break;
    }
    // Runs after the rebuild because BuildCtrlPoints has just set types and end grading. When the
    // end values are kept as well, the old grading replaces the 1 given to the ends in a piece.
    if (rules.m_bKeepNodeValues || rules.m_bKeepEndValues)
        KeepNodeValues(size, segmentNodes, *out, rules.m_bKeepEndValues);
    if (rules.m_bEndHandles) TakeEndHandles(size, u, segment, segmentNodes, part, *out);
}

namespace {

// Handles count as well as node points, since a point that serves as a tangent must not be deleted
// either.
bool StandsOn(const CGDCtrlPointList& nodes, const CGDPPoint* point) {
    for (const CGDCtrlPoint* n : nodes)
        if (n->m_pPoint == point || n->m_pStartTangent == point || n->m_pEndTangent == point) return true;
    return false;
}

// Two nodes meeting at a joint on different points in one place: the second
// takes the first one's point (MergeDuplicateNodes then keeps one node), and
// a point made for the second alone is deleted.
void JoinAtSamePlace(int size, double tolerance, const CGDCtrlPoint* last, CGDCtrlPoint* first,
                     const CGDCtrlPointList& joined, const CGDCtrlPointList& next,
                     const std::set<const CGDPPrimitive*>& before, CGPattern* piece, CGStyle* style) {
    CGDPPoint* kept = last->m_pPoint;
    CGDPPoint* gone = first->m_pPoint;
    if (!kept || !gone || kept == gone || size < 0 || size >= kept->GetPosCount() || size >= gone->GetPosCount())
        return;
    // The distance must be below the tolerance, so a tolerance of 0, which the caller passes when
    // there is no style, joins nothing.
    if (PointDistance(kept->GetPos(size), gone->GetPos(size)) >= tolerance) return;
    // The node is moved to the kept point before the search below; otherwise that search would
    // find the node itself still standing on the old point.
    first->m_pPoint = kept;
    if (before.count(gone) || StandsOn(joined, gone) || StandsOn(next, gone)) return;
    // The point is deleted only through the container it belongs to: this piece, or the style when
    // no piece is being worked on.
    if (piece && gone->GetOwnerPattern() == piece) piece->DeleteCtrlPoint(gone);
    else if (!piece && style && !gone->GetOwnerPattern()) style->DeleteCtrlPoint(gone);
}

}  // namespace

// Nodes for a part of a whole line. A line of one segment type goes straight to
// BuildSegmentPartNodes; a mixed line is cut at its joints, each cut is rebuilt after the segment
// it lies on, and the results are strung together. New points go into the piece given, else into
// the line's own piece, else into the style.
void CTKSTool::BuildLinePartNodes(int size, CGDPLine* line, const CPointList& part, CGDCtrlPointList* out,
                                  CGPattern* into, const CPartRules& rules) {
    out->RemoveAll();
    if (!line) return;
    CGPattern* piece = into ? into : line->GetOwnerPattern();
    int single = 0;
    if (line->GetSingleSegmentType(&single)) {
        CPointList polyline;
        CGDCtrlPointList nodes;
        line->BuildSizePolyline(size, &polyline);
        line->GetNodes(&nodes);
        BuildSegmentPartNodes(size, piece, polyline, nodes, single, part, out, rules);
    } else {
        const std::vector<CGDPLine::CSegment> segments = line->GetSegments();
        CPointListArray polylines;
        // The segment each polyline was built from: a segment that gives no
        // polyline has none, so the two lists do not keep step by themselves.
        std::vector<std::size_t> segmentOf;
        CPointList joints;
        for (std::size_t k = 0; k < segments.size(); ++k) {
            CPointList poly;
            line->BuildSegment(segments[k].type, size, segments[k].nodes, &poly);
            if (poly.GetCount() == 0) continue;
            // The start of the first polyline and the end of every polyline are the joints, so
            // three segments give four of them.
            if (joints.IsEmpty()) joints.AddTail(poly.GetHead());
            joints.AddTail(poly.GetTail());
            polylines.Add(poly);
            segmentOf.push_back(k);
        }
        CPointListArray pieces;
        SplitPolylineAtPoints(part, joints, pieces);
        // The points there before: a joint's point made here for nothing goes again.
        CGStyle* style = piece ? piece->GetStyle() : GetStyle();
        // Must be taken before any nodes are built: a point made below would otherwise pass for an
        // old one and stay even when nothing uses it.
        std::set<const CGDPPrimitive*> before = PiecePointSet(piece);
        if (!piece && style)
            for (POSITION pos = style->GetFirstCtrlPointPosition(); pos;) before.insert(style->GetNextCtrlPoint(pos));
        const double joint = style ? 0.1 * style->GetUnitsPerMM() : 0.0;
        for (int i = 0; i < pieces.GetSize(); ++i) {
            // The segment is found by closeness and not by order, so the part may run against the
            // line or begin in the middle of it.
            const int k = FindNearestPolyline(pieces[i], polylines);
            CGDCtrlPointList nodes;
            if (k < 0) BuildCtrlPoints(size, piece, pieces[i], SEG_STRAIGHT, &nodes);
            else {
                // The index found counts polylines, not segments. If the second of three segments
                // gave no polyline, segmentOf holds 0 and 2, and index 1 leads to segment 2.
                const CGDPLine::CSegment& segment = segments[segmentOf[static_cast<std::size_t>(k)]];
                BuildSegmentPartNodes(size, piece, polylines[k], segment.nodes, segment.type, pieces[i], &nodes,
                                      rules);
            }
            // A whole segment keeps the line's own point at the joint, a cut
            // one stands on a point found or made there: one point all the same.
            if (!out->IsEmpty() && !nodes.IsEmpty())
                JoinAtSamePlace(size, joint, out->GetTail(), nodes.GetHead(), *out, nodes, before, piece, style);
            out->AddTail(nodes);
        }
    }
    // After the joining above, both sides of a joint can stand on one point, and the doubled node
    // is removed here.
    MergeDuplicateNodes(out);
}

// Reduces neighbouring nodes on the same point to one. Only neighbours are compared, so a closed
// line that repeats its first point at the end keeps both nodes as long as other points lie
// between them.
void CTKSTool::MergeDuplicateNodes(CGDCtrlPointList* nodes) {
    if (nodes->GetCount() < 2) return;
    POSITION posA = nodes->GetHeadPosition();
    POSITION posB = posA;
    nodes->GetNext(posB);
    while (posB) {
        CGDCtrlPoint* a = nodes->GetAt(posA);
        CGDCtrlPoint* b = nodes->GetAt(posB);
        // The next position is fetched first, because the node at posB may be removed below.
        POSITION next = posB;
        nodes->GetNext(next);
        if (b->m_pPoint != a->m_pPoint) {
            posA = posB;
        } else {
            // A corner holds its place; a curve node gives way to what follows it;
            // an arc node gives way to a corner and keeps its place before a curve.
            const bool dropA = a->m_nType == NODE_CURVE || (a->m_nType != NODE_CORNER && b->m_nType == NODE_CORNER);
            // The node that stays takes the tangent points it lacks from the
            // one that goes, so a joint between two parts keeps its tangents.
            CGDCtrlPoint* kept = dropA ? b : a;
            const CGDCtrlPoint* gone = dropA ? a : b;
            // Only an empty handle is filled; one the kept node already has wins.
            if (!kept->m_pStartTangent) kept->m_pStartTangent = gone->m_pStartTangent;
            if (!kept->m_pEndTangent) kept->m_pEndTangent = gone->m_pEndTangent;
            if (dropA) {
                delete a;
                nodes->RemoveAt(posA);
                // The second node now takes the place of the first and is compared with the one
                // after it, so a run of three on one point also shrinks to one.
                posA = posB;
            } else {
                delete b;
                nodes->RemoveAt(posB);
            }
        }
        posB = next;
    }
}

// Addresses of everything in the piece's control point list at this moment; without a piece the
// set is empty. It is useful only when taken before new points are made, as PointToMove treats
// whatever is missing from it as new.
std::set<const CGDPPrimitive*> CTKSTool::PiecePointSet(const CGPattern* piece) {
    std::set<const CGDPPrimitive*> out;
    if (piece)
        for (POSITION pos = piece->GetFirstCtrlPointPosition(); pos;) out.insert(piece->GetNextCtrlPoint(pos));
    return out;
}

// Gives the point a tool may move for this node. A point that was there before the operation may
// carry other lines, so the node gets its own copy with the same position in each size. A point
// made since, or a call without a piece, returns the node's point unchanged.
CGDPPoint* CTKSTool::PointToMove(CGPattern* piece, CGDCtrlPoint* node, const std::set<const CGDPPrimitive*>& existing) {
    CGDPPoint* point = node ? node->m_pPoint : nullptr;
    if (!piece || !point || !existing.count(point)) return point;
    auto* own = new CGDPPoint(piece, point->GetColor(), 0);
    for (int s = 0; s < point->GetPosCount(); ++s) own->SetPos(s, point->GetPos(s).x, point->GetPos(s).y);
    piece->AddCtrlPoint(own);
    node->m_pPoint = own;
    return own;
}

// The limit itself is still in range, on both sides of zero.
bool CTKSTool::InModelRange(CPoint p) {
    return std::abs(p.x) <= kModelValueLimit && std::abs(p.y) <= kModelValueLimit;
}

// Without a piece there must be a style, which both callers below check beforehand. The visibility
// argument has effect only on a piece line.
CGDPLine* CTKSTool::AddLineOnNodes(CGPattern* piece, CGDCtrlPointList& nodes, int closed, int visibleOnPiece) {
    CGStyle* style = piece ? piece->GetStyle() : GetStyle();
    CGDPLine* line = piece ? new CGDPLine(piece, g_LineColor, visibleOnPiece) : new CGDPLine(style, g_LineColor, 1);
    line->SetLineType(g_LineStyle);
    if (piece) piece->AddCtrlPoint(line);
    else style->AddCtrlPoint(line);
    if (closed) line->SetClosed(1);
    line->SetNodes(nodes);
    // A line in a piece also gets an assistant curve over it, entered in all sizes; a drafting
    // line stands alone.
    if (piece) {
        auto* curve = new CGAssistantCurve(piece, line);
        piece->AddPrimitive(curve);
        AddToAllSizes(curve);
    }
    return line;
}

namespace {
CGDCtrlPoint* NewNode(CGDPPoint* point, int type, int grading) {
    auto* node = new CGDCtrlPoint();
    node->m_nType = type;
    node->m_nGrading = grading;
    node->m_pPoint = point;
    return node;
}
}  // namespace

CGDPLine* CTKSTool::AddStraightLine(CGPattern* piece, CGDPPoint* a, CGDPPoint* b, int visibleOnPiece) {
    CGStyle* style = piece ? piece->GetStyle() : GetStyle();
    if (!style || !a || !b) return nullptr;
    CGDCtrlPointList nodes;
    for (CGDPPoint* p : {a, b}) nodes.AddTail(NewNode(p, NODE_CORNER, 1));
    return AddLineOnNodes(piece, nodes, 0, visibleOnPiece);
}

CGDPLine* CTKSTool::AddNodeLine(CGPattern* piece, CGDPPoint* const (&points)[3], const int (&types)[3],
                                const int (&grading)[3], int closed, int visibleOnPiece) {
    CGStyle* style = piece ? piece->GetStyle() : GetStyle();
    if (!style || !points[0] || !points[1] || !points[2]) return nullptr;
    CGDCtrlPointList nodes;
    for (int i = 0; i < 3; ++i) nodes.AddTail(NewNode(points[i], types[i], grading[i]));
    CGDPLine* line = AddLineOnNodes(piece, nodes, closed, visibleOnPiece);
    // Only the three-node line takes the current line width setting; AddStraightLine leaves the
    // width as constructed.
    line->SetLineWidth(g_LineKind);
    return line;
}

// Makes an independent line from a part of an existing one, in the same piece or drafting area,
// with the source's colour, type, width and decoration. Null is returned when the part has fewer
// than two points or yields fewer than two nodes.
CGDPLine* CTKSTool::NewLineFromPart(int size, CGDPLine* line, const CPointList& part, bool wrapOnPiece) {
    if (!line || part.GetCount() < 2) return nullptr;
    CGDCtrlPointList nodes;
    BuildLinePartNodes(size, line, part, &nodes);
    if (nodes.GetCount() < 2) {
        for (CGDCtrlPoint* n : nodes) delete n;
        return nullptr;
    }
    int single = 0;
    // The made line is not closed, so three nodes taken from a circle are set to corner, arc,
    // corner, with only the ends graded. Nodes copied from a whole circle would otherwise keep the
    // types they had there.
    if (line->GetSingleSegmentType(&single) && single == SEG_CIRCLE && nodes.GetCount() == 3) {
        const int types[3] = {NODE_CORNER, NODE_ARC, NODE_CORNER}, grading[3] = {1, 0, 1};
        int i = 0;
        for (CGDCtrlPoint* n : nodes) {
            n->m_nType = types[i];
            n->m_nGrading = grading[i];
            ++i;
        }
    }
    for (CGDCtrlPoint* n : nodes)
        if (n->m_pPoint) line->GradePointAlong(size, n->m_pPoint);
    CGDPLine* made = nullptr;
    if (CGPattern* piece = line->GetOwnerPattern()) {
        made = new CGDPLine(piece, g_LineColor, 1);
        piece->AddCtrlPoint(made);
        if (wrapOnPiece) {
            auto* curve = new CGAssistantCurve(piece, made);
            piece->AddPrimitive(curve);
            AddToAllSizes(curve);
        }
    } else {
        CGStyle* style = line->GetStyle();
        made = new CGDPLine(style, g_LineColor, 1);
        style->AddCtrlPoint(made);
    }
    // Nothing arrives at the start of an open line or leaves its end, so the handles on those
    // outer sides are dropped. Nodes copied from the middle of a line can still carry them.
    nodes.GetHead()->m_pEndTangent = nullptr;
    nodes.GetTail()->m_pStartTangent = nullptr;
    made->SetNodes(nodes);
    made->SetColor(line->GetColor());
    made->SetLineType(line->GetLineType());
    made->SetLineWidth(line->GetLineWidth());
    int style = 0, variant = 0, height = 0, step = 0;
    line->GetDecoration(&style, &variant, &height, &step);
    made->SetDecoration(style, variant, height, step);
    return made;
}

// Inserts a node where the user clicked the line. Returns 1 and sets the node on success; on 0
// neither the line nor the output argument has been changed.
int CTKSTool::InsertPointOnLine(int size, CGDPLine* line, int x, int y, CGDCtrlPoint** node) {
    CGStyle* style = line ? line->GetStyle() : nullptr;
    if (!style) return 0;
    // The pick radius is multiplied by the view scale, so the reach follows the zoom: a radius of
    // 5 at a scale of 20 gives 100 model units.
    const double tol = g_PickRadius * style->GetViewScale();
    CPoint hit;
    double d = 0.0;
    POSITION before = nullptr, on = nullptr, after = nullptr;
    if (!line->HitSegmentNodes(size, tol, x, y, &hit, &d, &before, &on, &after) || !before || !after) return 0;
    CGDPPoint* point = NewFreePoint(line->GetOwnerPattern(), x, y);
    if (!point) return 0;
    line->GradePointAlong(size, point);
    CGDCtrlPoint* a = line->GetNodeAt(before);
    CGDCtrlPoint* b = line->GetNodeAt(after);
    auto* n = new CGDCtrlPoint();
    n->m_pPoint = point;
    n->m_nType = NODE_CURVE;
    // A point inserted into an arc takes over as its arc node.
    if (a->m_nType == NODE_ARC && b->m_nType == NODE_ARC) {
        n->m_nType = NODE_ARC;
        // Two neighbouring arc nodes become corner, arc, corner, so the new point alone shapes the
        // arc between them.
        a->m_nType = b->m_nType = NODE_CORNER;
    }
    *node = n;
    line->InsertNode(before, n);
    line->DemoteNodeType4();
    UpdatePointThroughOwner(point);
    return 1;
}

// The counterpart of InsertPointOnLine for a curve of a piece, working on its control points
// instead of nodes.
int CTKSTool::InsertPointOnPieceLine(int size, CGPCurve* curve, int x, int y, CGPCtrlPoint** out, int notify) {
    CGPattern* piece = curve ? curve->GetPattern() : nullptr;
    CGStyle* style = piece ? piece->GetStyle() : nullptr;
    if (!style) return 0;
    const double tol = g_PickRadius * style->GetViewScale();
    CPoint hit;
    double d = 0.0;
    POSITION before = nullptr, on = nullptr, after = nullptr;
    if (!curve->PickSegmentPositions(size, tol, x, y, &hit, &d, &before, &on, &after) || !before || !after) return 0;
    CGDPPoint* point = NewFreePoint(piece, x, y);
    if (!point) return 0;
    curve->GradePointAlongCurve(size, point);
    CGPCtrlPoint* a = curve->GetCtrlPointAt(before);
    CGPCtrlPoint* b = curve->GetCtrlPointAt(after);
    auto* cp = new CGPCtrlPoint(curve);
    cp->m_pPoint = point;
    cp->m_nType = CPT_CURVE;
    if (a->m_nType == CPT_ARC && b->m_nType == CPT_ARC) {
        cp->m_nType = CPT_ARC;
        a->m_nType = b->m_nType = CPT_STRAIGHT;
    }
    *out = cp;
    // A negative notify means the caller leaves the choice to the curve's seam line partner; any
    // other value is passed on as given.
    curve->InsertCtrlPointAfter(before, cp, notify < 0 ? GetSeamLineFlag(curve) : notify);
    curve->ClearType4Points();
    piece->UpdateCtrlPoint(point);
    return 1;
}

// Flag of the seam line partner of a border or an inner border; 0 when there is no partner or the
// primitive is of another kind.
int CTKSTool::GetSeamLineFlag(const CGPPrimitive* primitive) {
    if (auto* border = dynamic_cast<const CGBorder*>(primitive))
        return border->GetSeamLinePartner() ? border->GetSeamLinePartner()->GetFlag() : 0;
    if (auto* inner = dynamic_cast<const CGInnerBorder*>(primitive))
        return inner->GetSeamLinePartner() ? inner->GetSeamLinePartner()->GetFlag() : 0;
    return 0;
}

// Takes a point out of a line's nodes and returns 1, or returns 0 with the line unchanged when the
// point is not on it or too few nodes would remain. The smallest count allowed depends on whether
// the line is closed and on its segment type. The point object itself is not deleted here.
int DeleteLinePoint(CGDPPrimitive* point, CGDPLine* line) {
    if (!point || !line) return 0;
    CGDCtrlPointList nodes;
    line->GetNodes(&nodes);
    POSITION at = nullptr;
    for (POSITION pos = nodes.GetHeadPosition(); pos; pos = CGDCtrlPointList::NextPosition(pos)) {
        const CGDCtrlPoint* node = nodes.GetAt(pos);
        if (node->m_pPoint == point || node->m_pStartTangent == point || node->m_pEndTangent == point) {
            at = pos;
            break;
        }
    }
    if (!at) return 0;
    CGDCtrlPoint* node = nodes.GetAt(at);
    const int count = nodes.GetCount();
    const bool isEnd = at == nodes.GetHeadPosition() || at == nodes.GetTailPosition();
    auto clearHandles = [](CGDCtrlPoint* n) { n->m_pStartTangent = n->m_pEndTangent = nullptr; };
    if (line->IsClosed()) {
        int single = 0;
        if (line->GetSingleSegmentType(&single)) {
            if (single == SEG_CLOSED_SPLINE) {
                if (count <= 3) return 0;
                nodes.RemoveAt(at);
            } else if (single == SEG_POLYGON) {
                // The count includes the repeated first point, so four nodes are a triangle and
                // cannot lose a corner.
                if (count <= 4) return 0;
                if (isEnd) {
                    // The polygon repeats its first point as its last node.
                    nodes.RemoveHead();
                    // Deleting A from A B C D A first leaves B C D A, and the last node then moves
                    // to B, giving B C D B, closed again.
                    nodes.GetTail()->m_pPoint = nodes.GetHead()->m_pPoint;
                } else {
                    nodes.RemoveAt(at);
                }
            } else {
                return 0;
            }
        } else {
            if (count <= 3) return 0;
            if (isEnd) {
                CGDCtrlPoint* first = nodes.GetHead();
                CGDCtrlPoint* last = nodes.GetTail();
                if (first->m_pPoint == last->m_pPoint) {
                    nodes.RemoveHead();
                    CGDCtrlPoint* head = nodes.GetHead();
                    // Both end nodes stood on the deleted point. The last one takes over the new
                    // first node's point, grading and type, so the line still closes: A B C A
                    // becomes B C B.
                    last->m_pPoint = head->m_pPoint;
                    last->m_nGrading = head->m_nGrading;
                    last->m_nType = head->m_nType;
                    clearHandles(head);
                    clearHandles(last);
                } else if (first->m_pPoint == point) {
                    nodes.RemoveHead();
                    clearHandles(nodes.GetHead());
                } else {
                    nodes.RemoveTail();
                }
            } else {
                nodes.RemoveAt(at);
            }
        }
    } else {
        if (count <= 2) return 0;
        // In an open line a point that is only a handle is taken off its node and the node stays.
        // The count check comes first, so a line of two nodes keeps its handles as well.
        if (node->m_pPoint != point) {
            if (node->m_pStartTangent == point) node->m_pStartTangent = nullptr;
            else node->m_pEndTangent = nullptr;
            line->MarkChanged(-1);
            return 1;
        }
        nodes.RemoveAt(at);
        // An inner node may have become an end, so both ends are made graded corners, whichever
        // node was removed.
        for (CGDCtrlPoint* end : {nodes.GetHead(), nodes.GetTail()}) {
            end->m_nType = NODE_CORNER;
            end->m_nGrading = 1;
        }
    }
    line->SetNodes(nodes);
    line->MarkChanged(-1);
    return 1;
}

// Turns the line's direction round using the same node records, not copies. Each node keeps its
// type and grading, while its two handles change places because the line now passes it the other
// way.
void ReverseLine(CGDPLine* line) {
    if (!line) return;
    CGDCtrlPointList nodes;
    line->GetNodes(&nodes);
    CGDCtrlPointList reversed;
    for (POSITION pos = nodes.GetTailPosition(); pos;) {
        CGDCtrlPoint* node = nodes.GetPrev(pos);
        std::swap(node->m_pStartTangent, node->m_pEndTangent);
        reversed.AddTail(node);
    }
    line->SetNodes(reversed);
    line->MarkChanged(-1);
}
