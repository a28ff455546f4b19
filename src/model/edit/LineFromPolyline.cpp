// Design lines built from stretches of other lines, node by node on the
// reference line's segments.
#include "model/edit/LineFromPolyline.h"

#include "geometry/Distances.h"
#include "geometry/Offsets.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "geometry/KeyPoints.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/elements/GDPPoint.h"
#include "model/piece/GPattern.h"
#include "model/elements/GStyle.h"
#include "model/edit/PatternGeometry.h"
#include "settings/Settings.h"

namespace {

// Only the type and the point are set here. BuildPieceNodes and CreateLineFromPolyline fill in
// grading, and tangents where a reference node supplies them, and the caller holds the node until
// SetNodes hands it to a line.
CGDCtrlPoint* NewNode(int type, CGDPPoint* point) {
    auto* n = new CGDCtrlPoint();
    n->m_nType = type;
    n->m_pPoint = point;
    return n;
}

// New points of a built line are hidden: the stretch belongs to the drafting it
// came from, and its own points would only clutter the view.
CGDPPoint* NewPoint(CGPattern* piece, CGStyle* style, CPoint at) {
    CGDPPoint* p = piece ? new CGDPPoint(piece, g_LineColor, 0) : new CGDPPoint(style, g_LineColor, 0);
    p->SetPos(-1, at.x, at.y);
    if (piece) piece->AddCtrlPoint(p);
    else style->AddCtrlPoint(p);
    return p;
}

// Entry i of the result belongs to node i. A node without a point, or whose point has no position
// for size s, still adds a default entry, because NodeAt turns an index in this list back into a
// node and a skipped entry would shift all later ones.
CPointList NodePositions(int s, const CGDCtrlPointList& nodes) {
    CPointList list;
    for (const CGDCtrlPoint* n : nodes)
        list.AddTail(n->m_pPoint && s < n->m_pPoint->GetPosCount() ? n->m_pPoint->GetPos(s) : CPoint());
    return list;
}

// The positions must come from NodePositions on the same node list, since the match is by index.
// NULL means that no node lies at p, and the callers then create a new point.
CGDCtrlPoint* NodeAt(const CGDCtrlPointList& nodes, const CPointList& positions, CPoint p) {
    const int i = PointListIndexOf(p.x, p.y, positions);
    return i < 0 ? nullptr : nodes.GetAt(nodes.FindIndex(i));
}

// Serves as the owner when there is no piece: the first node that has a point decides, and nodes
// without one are passed over.
CGStyle* StyleOfNodes(const CGDCtrlPointList& nodes) {
    for (const CGDCtrlPoint* n : nodes)
        if (n->m_pPoint) return n->m_pPoint->GetStyle();
    return nullptr;
}

}  // namespace

// Reduces the samples to a few key points, adjusts them to the segment type, then turns each key
// into a node. The samples lose their repeated points, and out stays empty when fewer than two
// remain or no style is found, which the caller takes as a piece to skip.
void BuildPieceNodes(int s, CGPattern* piece, CPointList& samples, int type, const CGDCtrlPointList& segNodes,
                     CGDCtrlPointList* out, int keepNoHistory) {
    out->RemoveAll();
    RemoveDuplicatePointsOpen(samples);
    if (samples.GetCount() < 2) return;
    CGStyle* style = piece ? piece->GetStyle() : StyleOfNodes(segNodes);
    if (!style) return;
    const int u = style->GetUnitsPerMM();
    const CPointList positions = NodePositions(s, segNodes);
    // The keys are both ends of the stretch plus each sample that falls on a node of the segment.
    // With samples A, B, C, D and nodes at A and C the list becomes A, A, C, D, and removing
    // repeats leaves A, C, D.
    CPointList keys;
    keys.AddTail(samples.GetHead());
    for (CPoint p : samples)
        if (PointListIndexOf(p.x, p.y, positions) >= 0) keys.AddTail(p);
    keys.AddTail(samples.GetTail());
    RemoveDuplicatePointsOpen(keys);

    int nodeType = NODE_CORNER;
    // Here the fit may change the keys to follow the samples. If it fails, every sample becomes a
    // key, which keeps the shape at the cost of many nodes.
    if (type == SEG_SPLINE || type == SEG_SPLINE_NATURAL || type == SEG_CLOSED_SPLINE) {
        // Flatness 0.05 mm, samples within 0.1 mm of the spline, free ends.
        if (!FitSplineKeyPointsEx(u, samples, keys, u * 0.05, u * 0.1, 0, CPoint(), 0, CPoint(), 0, keepNoHistory))
            keys = samples;
        nodeType = NODE_CURVE;
    } else if (type == SEG_ARC || type == SEG_CIRCLE) {
        // An arc stretch is brought to start, middle and end where it has two, four or five keys.
        // Two keys gain the point at half the length of the samples; three are already right.
        if (keys.GetCount() == 2) {
            double length = 0.0;
            PolylineLengthEx(samples, length);
            CPoint middle;
            if (PointAtDistanceFromPos(samples, samples.GetHeadPosition(), length / 2, middle))
                keys.InsertAfter(keys.GetHeadPosition(), middle);
        } else if (keys.GetCount() == 4) {
            const CPoint k0 = keys.GetAt(keys.FindIndex(0)), k1 = keys.GetAt(keys.FindIndex(1));
            const CPoint k2 = keys.GetAt(keys.FindIndex(2)), k3 = keys.GetAt(keys.FindIndex(3));
            // Of the two inner keys the one farther from its own end is kept. If k0 to k1 is 10
            // and k3 to k2 is 30, k2 stays; equal distances keep k1.
            const CPoint km = PointDistance(k0, k1) < PointDistance(k3, k2) ? k2 : k1;
            keys.RemoveAll();
            for (CPoint p : {k0, km, k3}) keys.AddTail(p);
        } else if (keys.GetCount() == 5) {
            const CPoint k0 = keys.GetAt(keys.FindIndex(0)), k2 = keys.GetAt(keys.FindIndex(2));
            const CPoint k4 = keys.GetAt(keys.FindIndex(4));
            keys.RemoveAll();
            for (CPoint p : {k0, k2, k4}) keys.AddTail(p);
        }
        nodeType = NODE_ARC;
    }
    for (CPoint k : keys) {
        // A key on a reference node shares that node's point object instead of getting a copy, so
        // both lines stand on the same point. The node itself is new and takes over tangents,
        // grading and section mode.
        if (const CGDCtrlPoint* ref = NodeAt(segNodes, positions, k)) {
            CGDCtrlPoint* n = NewNode(nodeType, ref->m_pPoint);
            n->m_pStartTangent = ref->m_pStartTangent;
            n->m_pEndTangent = ref->m_pEndTangent;
            n->m_nGrading = ref->m_nGrading;
            n->m_nSectionMode = ref->m_nSectionMode;
            out->AddTail(n);
        } else {
            out->AddTail(NewNode(nodeType, NewPoint(piece, style, k)));
        }
    }
    // The ends become corners whatever the segment type, since the stretch stops there. Grading 1
    // is the value for an end on a new point; the two lines after the loop put back the reference
    // node's grading where an end lies on one, so they must follow it.
    for (CGDCtrlPoint* end : {out->GetHead(), out->GetTail()}) {
        end->m_nType = NODE_CORNER;
        end->m_nGrading = 1;
    }
    if (const CGDCtrlPoint* ref = NodeAt(segNodes, positions, keys.GetHead())) out->GetHead()->m_nGrading = ref->m_nGrading;
    if (const CGDCtrlPoint* ref = NodeAt(segNodes, positions, keys.GetTail())) out->GetTail()->m_nGrading = ref->m_nGrading;
}

// Colour and visibility are not copied here; CreateLineFromPolyline passes those two to the
// constructor.
void TakeLineLook(CGDPLine* line, const CGDPLine& from) {
    line->SetLineType(from.GetLineType());
    int style = 1, variant = 0, height = 0, step = 0;
    from.GetDecoration(&style, &variant, &height, &step);
    line->SetDecoration(style, variant, height, step);
    line->SetLineWidth(from.GetLineWidth());
}

// A polyline of two points becomes two corner nodes directly. A longer one is cut where the
// reference line's segments meet, each piece gets nodes of the kind of its nearest segment, and
// the pieces are joined into one node list before the line is created.
CGDPLine* CreateLineFromPolyline(int s, CGDPLine* reference, CPointList& polyline, int keepNoHistory) {
    RemoveDuplicatePointsOpen(polyline);
    if (!reference || polyline.GetCount() < 2) return nullptr;
    CGPattern* piece = reference->GetOwnerPattern();
    CGStyle* style = reference->GetStyle();
    // One real size is needed, because node positions are compared in it; -1 is refused here.
    if (!style || s < 0 || s >= style->GetSizeCount()) return nullptr;
    CGDCtrlPointList nodes;
    if (polyline.GetCount() == 2) {
        CGDCtrlPointList refNodes;
        reference->GetNodes(&refNodes);
        const CPointList positions = NodePositions(s, refNodes);
        for (CPoint p : polyline) {
            const CGDCtrlPoint* ref = NodeAt(refNodes, positions, p);
            CGDCtrlPoint* n = NewNode(NODE_CORNER, ref ? ref->m_pPoint : NewPoint(piece, style, p));
            n->m_nGrading = ref ? ref->m_nGrading : 1;
            nodes.AddTail(n);
        }
    } else {
        struct CSegment {
            int type;
            CGDCtrlPointList nodes;
        };
        std::vector<CSegment> segments;
        int single = 0;
        if (reference->GetSingleSegmentType(&single)) {
            CSegment whole{single, {}};
            reference->GetNodes(&whole.nodes);
            segments.push_back(whole);
        } else {
            POSITION stop = nullptr;
            POSITION pos = reference->GetFirstSegmentStart(&stop);
            CGDCtrlPointList segNodes;
            // The same segNodes list is refilled on each step, so its contents are copied into the
            // vector. A type of 0 ends the walk.
            for (int type; (type = reference->GetNextSegment(stop, &pos, &segNodes)) != 0;)
                segments.push_back(CSegment{type, segNodes});
        }
        if (segments.empty()) return nullptr;
        CPointListArray segPolylines;
        // Junctions are the start of the first segment and the end of each segment, so three
        // segments with non-empty polylines give four junctions.
        CPointList junctions;
        for (std::size_t i = 0; i < segments.size(); ++i) {
            CPointList poly;
            if (segments.size() == 1) reference->BuildSizePolyline(s, &poly);
            else reference->BuildSegment(segments[i].type, s, segments[i].nodes, &poly);
            if (!poly.IsEmpty()) {
                if (i == 0) junctions.AddTail(poly.GetHead());
                junctions.AddTail(poly.GetTail());
            }
            // An empty polyline is added too, which keeps the index in segPolylines equal to the
            // index in segments; the lookup by nearest piece depends on that.
            segPolylines.Add(poly);
        }
        CPointListArray pieces;
        if (segments.size() == 1) pieces.Add(polyline);
        else SplitPolylineAtPoints(polyline, junctions, pieces);
        for (int i = 0; i < pieces.GetSize(); ++i) {
            int seg = NearestPieceToMidpoint(pieces[i], segPolylines);
            if (seg < 0) seg = 0;
            CGDCtrlPointList part;
            BuildPieceNodes(s, piece, pieces[i], segments[static_cast<std::size_t>(seg)].type,
                            segments[static_cast<std::size_t>(seg)].nodes, &part, keepNoHistory);
            if (part.IsEmpty()) continue;
            // The first node of a later piece repeats the last of the one before.
            if (!nodes.IsEmpty()) delete part.RemoveHead();
            // At a joint the last node of the earlier piece stays, with its corner type and
            // grading. Pieces of 3 and 4 nodes therefore give 6 nodes, not 7.
            for (CGDCtrlPoint* n : part) nodes.AddTail(n);
        }
        if (nodes.GetCount() < 2) {
            // No line has taken the nodes yet, so they are freed here. Their points are left
            // alone, as they may be shared with the reference line.
            for (CGDCtrlPoint* n : nodes) delete n;
            return nullptr;
        }
    }
    // This covers reused points as well as new ones, and applies only on a piece.
    if (piece)
        for (CGDCtrlPoint* n : nodes) reference->GradePointAlong(s, n->m_pPoint);
    CGDPLine* line = piece ? new CGDPLine(piece, reference->GetColor(), reference->IsVisible())
                           : new CGDPLine(style, reference->GetColor(), reference->IsVisible());
    if (piece) piece->AddCtrlPoint(line);
    else style->AddCtrlPoint(line);
    line->SetNodes(nodes);
    TakeLineLook(line, *reference);
    // The stretch is open even when the reference line is closed.
    line->SetClosed(0);
    line->Invalidate();
    if (piece) {
        CGAssistantCurve* curve = new CGAssistantCurve(piece, line);
        piece->AddPrimitive(curve);
        piece->AddToSize(-1, curve);
        curve->SetModified(-1);
    }
    return line;
}
