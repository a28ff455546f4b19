// Notches and the outline's vertices. A receiving system finds a notch best on
// a vertex of the boundary, graded with it: with the option on, every notch
// position becomes a control point of its curve (or a node of the graded cut
// line) that follows the notch in every size. The notches set at the ends of
// internal lines become notches of the outline, and the fold axis moves onto
// the cut line that the file gives as the boundary.
#include "exchange/ASTMExporter.h"

#include "geometry/Distances.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "geometry/RectMapping.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GNotchBase.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"

#include <cmath>

namespace {

// The distance as a double, for comparison with m_dSnapTolerance. QueueAfterAnchor makes do with
// whole numbers from PointDistance, since it only needs an order.
double NotchExactDistance(CPoint a, CPoint b) {
    double exact = 0.0;
    PointDistanceEx(a, b, exact);
    return exact;
}

// A null point, or a size at or past GetPosCount, yields a default CPoint instead of a read past
// the stored positions. Only the upper end is checked, so the size must not be negative.
CPoint NotchPointPos(const CGDPPoint* point, int size) {
    return point && size < point->GetPosCount() ? point->GetPos(size) : CPoint();
}

// One rule for the two queues: the entries of one anchor stand farthest first,
// so inserting each directly after its anchor leaves them nearest first.
template <class T>
void QueueAfterAnchor(CList<T*>* anchors, T* anchor, CList<T*>* points, T* point, int size) {
    // The two lists run in parallel: entry i of anchors belongs to entry i of points, so every
    // step and insertion below is made in both. An anchor appears once for each point queued after
    // it, and its entries stay next to each other.
    const CPoint from = NotchPointPos(anchor->m_pPoint, size);
    const int dNew = PointDistance(from, NotchPointPos(point->m_pPoint, size));
    POSITION a = anchors->GetHeadPosition(), p = points->GetHeadPosition();
    while (a && p) {
        if (anchors->GetAt(a) != anchor) {
            a = CList<T*>::NextPosition(a);
            p = CList<T*>::NextPosition(p);
            continue;
        }
        const int dOld = PointDistance(from, NotchPointPos(points->GetAt(p)->m_pPoint, size));
        // With 30 and 10 queued for an anchor, a new point at 20 passes the 30 and goes in before
        // the 10, giving 30, 20, 10. Inserted one by one directly after the anchor, they end up
        // along the curve as 10, 20, 30.
        if (dNew > dOld) {
            anchors->InsertBefore(a, anchor);
            points->InsertBefore(p, point);
            return;
        }
        const POSITION nextA = CList<T*>::NextPosition(a);
        // The anchor's last entry is reached and the new point is not farther than any of them, so
        // it closes this anchor's group before the next anchor's begins.
        if (nextA && anchors->GetAt(nextA) != anchor) {
            anchors->InsertAfter(a, anchor);
            points->InsertAfter(p, point);
            return;
        }
        a = nextA;
        p = CList<T*>::NextPosition(p);
    }
    // Reached when the anchor has no entry yet, or when its group ends the list and the new point
    // is its nearest; the tail is the right place in both cases.
    anchors->AddTail(anchor);
    points->AddTail(point);
}

// The first points of the notch's records in the size, on its curve or (seam
// 1) on the curve's cut outline.
std::vector<CPoint> NotchRecordBases(CGNotchBase* notch, int size, int seam) {
    // The order of the records is kept, because callers use a record's index k to find the same
    // notch position in another size.
    CGNotchGeometryList records;
    if (seam)
        notch->GetCutLineGeometry(size, &records);
    else
        notch->GetGeometry(size, &records);
    std::vector<CPoint> out;
    for (const CGNotchGeometry& record : records) out.push_back(record.m_Base);
    return out;
}

// The closed form of an outline, for intersecting and extracting.
CPointList NotchClosedRing(const CPointList& ring) {
    CPointList out = ring;
    // The head is repeated only where the ring is still open, so closing a closed ring changes
    // nothing. An empty list or a single point comes back as it is.
    if (out.GetCount() > 1 && out.GetHead() != out.GetTail()) out.AddTail(out.GetHead());
    return out;
}

}  // namespace

void CASTMExporter::QueueCtrlPoint(CList<CGPCtrlPoint*>* anchors, CGPCtrlPoint* anchor, CList<CGPCtrlPoint*>* points,
                                   CGPCtrlPoint* point) const {
    QueueAfterAnchor(anchors, anchor, points, point, m_nBaseSize);
}

void CASTMExporter::QueueNode(CList<CGDCtrlPoint*>* anchors, CGDCtrlPoint* anchor, CList<CGDCtrlPoint*>* nodes,
                              CGDCtrlPoint* node) const {
    QueueAfterAnchor(anchors, anchor, nodes, node, m_nBaseSize);
}

// Sets the point to the base of the notch's record k in each size. A size with fewer records is
// passed over and keeps the position it had, which for a new point is the one from grading along
// the curve or line.
void CASTMExporter::FollowNotchInAllSizes(int k, CGNotchBase* notch, CGDPPoint* point, int seam) const {
    for (int s = 0; s < m_pStyle->GetSizeCount(); ++s) {
        const std::vector<CPoint> bases = NotchRecordBases(notch, s, seam);
        if (k >= 0 && k < static_cast<int>(bases.size()))
            point->SetPos(s, bases[static_cast<std::size_t>(k)].x, bases[static_cast<std::size_t>(k)].y);
    }
}

// Finds a control point for each record of the notch, or makes one. New points are only queued
// here, as pairs of segment start and point; AddNotchPointsOfPiece puts them into the curve.
// Points that are already on the curve are moved at once.
void CASTMExporter::AddNotchCtrlPoints(CGNotchBase* notch, CList<CGPCtrlPoint*>* anchors,
                                       CList<CGPCtrlPoint*>* points) {
    CGPCurve* curve = notch->GetCurve();
    CGPattern* piece = notch->GetPattern();
    if (!curve || !piece) return;
    const std::vector<CPoint> bases = NotchRecordBases(notch, m_nBaseSize, 0);
    for (int k = 0; k < static_cast<int>(bases.size()); ++k) {
        const CPoint P = bases[static_cast<std::size_t>(k)];
        CPoint H;
        double distance = 0.0;
        CGPCtrlPoint *S = nullptr, *atEnd = nullptr, *E = nullptr;
        if (!curve->PickSegmentEx(m_nBaseSize, m_dSnapTolerance, P.x, P.y, &H, &distance, &S, &atEnd, &E)) continue;
        CGDPPoint* follower = nullptr;
        // The pick landed on an existing control point. If it already stands exactly at P in the
        // base size, there is no follower and the record is done; otherwise the point is moved
        // with the notch.
        if (atEnd) {
            if (atEnd->m_pPoint && atEnd->m_pPoint->GetPos(m_nBaseSize) != P) follower = atEnd->m_pPoint;
        } else if (S && S->m_pPoint && NotchExactDistance(S->m_pPoint->GetPos(m_nBaseSize), H) < m_dSnapTolerance) {
            // An end of the segment closer to the notch than the snap tolerance is moved to it, so
            // that no second vertex arises within the tolerance of the first.
            follower = S->m_pPoint;
            follower->SetPos(m_nBaseSize, H.x, H.y);
        } else if (E && E->m_pPoint &&
                   NotchExactDistance(H, E->m_pPoint->GetPos(m_nBaseSize)) < m_dSnapTolerance) {
            follower = E->m_pPoint;
            follower->SetPos(m_nBaseSize, H.x, H.y);
        } else if (S && E) {
            follower = NewDesignPoint(piece);
            // The order matters: the point gets its place on the curve, is graded along it, and
            // only then does FollowNotchInAllSizes overwrite each size that has a record k.
            // Grading last would undo the notch's own positions.
            follower->SetPos(-1, H.x, H.y);
            curve->GradePointAlongCurve(m_nBaseSize, follower);
            auto* point = new CGPCtrlPoint(curve);
            point->m_pPoint = follower;
            point->m_bGrading = 1;
            // One curve point at either end of the segment makes the new point a curve point too.
            // Otherwise a corner at E hands its type to the new point and E becomes straight.
            if (S->m_nType == CPT_CURVE || E->m_nType == CPT_CURVE) {
                point->m_nType = CPT_CURVE;
            } else if (E->m_nType == CPT_CORNER) {
                point->m_nType = CPT_CORNER;
                E->m_nType = CPT_STRAIGHT;
            } else {
                point->m_nType = CPT_STRAIGHT;
            }
            QueueCtrlPoint(anchors, S, points, point);
        }
        if (!follower) continue;
        FollowNotchInAllSizes(k, notch, follower, 0);
        piece->UpdateCtrlPoint(follower);
    }
}

// The counterpart of AddNotchCtrlPoints for the graded cut line: it takes the notch's records on
// the cut outline (seam 1) and queues nodes instead of control points. Notches on a curve other
// than the border are ignored.
void CASTMExporter::AddNotchNodesToCutLine(CGAssistantCurve* cutLine, CGPCurve* border, CGNotchBase* notch,
                                           CList<CGDCtrlPoint*>* anchors, CList<CGDCtrlPoint*>* nodes) {
    if (!cutLine || notch->GetCurve() != border) return;
    CGDPLine* line = cutLine->GetLine();
    CGPattern* piece = cutLine->GetPattern();
    if (!line || !piece) return;
    const std::vector<CPoint> bases = NotchRecordBases(notch, m_nBaseSize, 1);
    for (int k = 0; k < static_cast<int>(bases.size()); ++k) {
        const CPoint P = bases[static_cast<std::size_t>(k)];
        CPoint H;
        double distance = 0.0;
        CGDCtrlPoint *S = nullptr, *on = nullptr, *E = nullptr;
        // A record that falls on an existing node needs nothing more and is skipped, as is one
        // without a segment around it within the snap tolerance.
        if (!line->HitTestNodes(m_nBaseSize, m_dSnapTolerance, P.x, P.y, &H, &distance, &S, &on, &E) || on || !S ||
            !E)
            continue;
        CGDPPoint* follower = nullptr;
        if (NotchExactDistance(NotchPointPos(S->m_pPoint, m_nBaseSize), H) < m_dSnapTolerance) {
            follower = S->m_pPoint;
        } else if (NotchExactDistance(H, NotchPointPos(E->m_pPoint, m_nBaseSize)) < m_dSnapTolerance) {
            follower = E->m_pPoint;
        }
        if (follower) {
            follower->SetPos(m_nBaseSize, H.x, H.y);
            piece->UpdateCtrlPoint(follower);
        } else {
            follower = NewDesignPoint(piece);
            follower->SetPos(-1, H.x, H.y);
            line->GradePointAlong(m_nBaseSize, follower);
            auto* node = new CGDCtrlPoint();
            node->m_pPoint = follower;
            // The node joins a curve if either neighbour is a curve node; between two others it is
            // a corner.
            node->m_nType = S->m_nType == NODE_CURVE || E->m_nType == NODE_CURVE ? NODE_CURVE : NODE_CORNER;
            node->m_nGrading = 1;
            QueueNode(anchors, S, nodes, node);
        }
        FollowNotchInAllSizes(k, notch, follower, 1);
        piece->UpdateCtrlPoint(follower);
    }
}

// Every notch of the piece on its curve; the queue is inserted when all are done.
void CASTMExporter::AddNotchPointsOfPiece(CGPattern* piece) {
    // The notches are gathered before any point is made, so the walk over the primitives is
    // finished when NewDesignPoint changes the piece. The queued points stay out of the curves
    // until the last notch is done, so S and E are always points the curve already had.
    CList<CGPCtrlPoint*> anchors, points;
    std::vector<CGNotchBase*> notches;
    for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;) {
        CGPPrimitive* primitive = piece->GetNextPrimitive(pos);
        if (primitive->GetKind() & (PK_NOTCH | PK_SEAM_LINE_NOTCH))
            notches.push_back(static_cast<CGNotchBase*>(primitive));
    }
    for (CGNotchBase* notch : notches) AddNotchCtrlPoints(notch, &anchors, &points);
    POSITION p = points.GetHeadPosition();
    for (CGPCtrlPoint* anchor : anchors) {
        CGPCtrlPoint* point = points.GetNext(p);
        CGPCurve* curve = anchor->GetCurve();
        // The queue owns its points until they are inserted. A point whose anchor is no longer
        // found on a curve has no place to go and is deleted here.
        const POSITION at = curve ? curve->FindCtrlPoint(anchor) : nullptr;
        if (!at) {
            delete point;
            continue;
        }
        curve->InsertCtrlPointAfter(at, point, 0);
        curve->SetModified(-1);
    }
}

void CASTMExporter::AddNotchNodesOfPiece(CGPattern* piece, CGPCurve* border, CGAssistantCurve* cutLine) {
    CList<CGDCtrlPoint*> anchors, nodes;
    std::vector<CGNotchBase*> notches;
    for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;) {
        CGPPrimitive* primitive = piece->GetNextPrimitive(pos);
        // Only plain notches count here: the test is for equality, while AddNotchPointsOfPiece
        // also accepts PK_SEAM_LINE_NOTCH.
        if (primitive->GetKind() == PK_NOTCH) notches.push_back(static_cast<CGNotchBase*>(primitive));
    }
    for (CGNotchBase* notch : notches) AddNotchNodesToCutLine(cutLine, border, notch, &anchors, &nodes);
    CGDPLine* line = cutLine->GetLine();
    POSITION n = nodes.GetHeadPosition();
    for (CGDCtrlPoint* anchor : anchors) {
        CGDCtrlPoint* node = nodes.GetNext(n);
        const POSITION at = line->FindNode(anchor);
        if (!at) {
            delete node;
            continue;
        }
        line->InsertNode(at, node);
    }
    // The changes are reported once, after the whole queue is in, not for each node.
    line->MarkChanged(-1);
    cutLine->SetModified(-1);
}

// ---- internal line ends ---------------------------------------------------------------

double CASTMExporter::AngleFromInwardBisector(const CPointList& outline, CPoint n, CPoint r) const {
    // Returns the angle in degrees between the bisector of the outline at n and the direction from
    // n to r. An outline with fewer than three points in its closed form has no bisector and gives
    // 0.
    const CPointList ring = NotchClosedRing(outline);
    if (ring.GetCount() < 3) return 0.0;
    double reach = 0.0;
    // The outline is never farther from n than its first vertex, so that distance plus 1 is a
    // search range that is sure to reach it.
    PointDistanceEx(n, ring.GetHead(), reach);
    CPoint S = n;
    double d = 0.0;
    POSITION start = nullptr, vertex = nullptr, end = nullptr;
    LocateOnClosedPolyline(ring, reach + 1.0, n.x, n.y, S, d, start, vertex, end);
    CPoint F = S, K = S;
    // F lies a step of 1 ahead of S on the ring and K a step of 1 behind it, found by walking the
    // reversed ring. Turning F about S by half the angle between them gives the bisector. On a
    // straight edge F and K are half a turn apart, so the bisector stands square to the edge.
    VertexAtDistanceOnClosed(ring, S.x, S.y, 1.0, F);
    CPointList reversed;
    for (const CPoint& p : ring) reversed.AddHead(p);
    VertexAtDistanceOnClosed(reversed, S.x, S.y, 1.0, K);
    const double half = LineAngleDiff(S, F, S, K) / 2.0;
    CPoint turned;
    RotatePoint(F.x, F.y, S.x, S.y, std::sin(half), std::cos(half), turned.x, turned.y);
    return LineAngleDiff(S, turned, n, r) * kASTMDegreesPerRadian;
}

// Where the internal line's end meets the target's outline in the size: the
// point on the target, the point the notch aims at, and (base size) the
// design point it is measured from.
bool CASTMExporter::LocateLineEnd(int size, CGAssistantCurve* line, CGPCurve* target, bool first, CPoint* at,
                                  CPoint* aim, CGDPPoint** reference) {
    CGDPLine* design = line->GetLine();
    if (!design) return false;
    CPointList P;
    design->BuildSizePolyline(size, &P);
    CPointList T;
    target->GetPolyline(size, &T);
    T = NotchClosedRing(T);
    // A closed triangle has four points, its first one repeated, so fewer than four enclose
    // nothing.
    if (P.GetCount() < 2 || T.GetCount() < 4) return false;
    // The sign sets the walking direction: forward from the head, backward from the tail. V
    // therefore lies m_nUnitsPerMM inside the line from either end.
    const double step = first ? m_nUnitsPerMM : -m_nUnitsPerMM;
    const CPoint E = first ? P.GetHead() : P.GetTail();
    CPoint V;
    if (!VertexAtDistanceOnOpen(P, E.x, E.y, step, V)) return false;
    CPointList crossings;
    // The ray from V through E extends the line's last stretch, so a line that stops short of the
    // outline still finds its crossing. The crossing nearest E is taken.
    IntersectRayPolyline(V.x, V.y, E.x, E.y, T, crossings);
    CPoint N, R;
    int dist = 0;
    if (!crossings.IsEmpty()) {
        N = NearestPointInList(E.x, E.y, crossings, dist);
        R = E;
        // With the end exactly on the outline, E and N are one point and give no direction, so the
        // aim moves one step into the line, or to V if that step fails.
        if (N == E && !VertexAtDistanceOnOpen(P, N.x, N.y, step, R)) R = V;
    } else {
        // The ray met nothing, as when the line runs well past the outline and V is already
        // outside. The line's own crossings are tried instead, with the aim one step further in
        // from the one nearest E.
        IntersectPolylines(P, T, crossings);
        if (crossings.IsEmpty()) return false;
        N = NearestPointInList(E.x, E.y, crossings, dist);
        if (!VertexAtDistanceOnOpen(P, N.x, N.y, step, R)) return false;
    }
    CPoint hit;
    double d = 0.0;
    CGPCtrlPoint *segStart = nullptr, *atEnd = nullptr, *segEnd = nullptr;
    if (!target->PickSegmentEx(size, m_dSnapTolerance, N.x, N.y, &hit, &d, &segStart, &atEnd, &segEnd)) return false;
    *at = hit;
    *aim = R;
    if (reference && segStart) *reference = segStart->m_pPoint;
    return true;
}

// Makes one notch for each end of the line that asks for it. The notch is tied to a design point
// of the outline and a distance forward from it; the design point is the same in every size and
// only the distance varies.
void CASTMExporter::InternalLineEndNotches(CGAssistantCurve* line) {
    CGPattern* piece = line ? line->GetPattern() : nullptr;
    if (!piece || !line->GetLine()) return;
    const CAssistantNotchParams params = line->GetNotchParams();
    if (!params.atStart && !params.atEnd) return;
    CGPPrimitive* found = nullptr;
    if (!piece->FindInSize(m_nBaseSize, PK_BORDER, &found) || !found) return;
    auto* target = static_cast<CGPCurve*>(found);
    int kind = PK_NOTCH;
    // A seam-line partner whose cut line encloses the border takes the notches.
    if (CGPCurve* partner = target->GetPairedCurve()) {
        // The absolute values make the comparison independent of the direction in which each
        // outline runs.
        if (std::fabs(PolygonSignedArea(target->PolylineRef(m_nBaseSize))) <
            std::fabs(PolygonSignedArea(partner->SeamPolylineRef(m_nBaseSize)))) {
            target = partner;
            kind = PK_SEAM_LINE_NOTCH;
        }
    }
    line->Rebuild(m_nBaseSize);
    const int sizes = m_pStyle->GetSizeCount();
    for (const bool first : {true, false}) {
        if (!(first ? params.atStart : params.atEnd)) continue;
        CPoint N, R;
        CGDPPoint* reference = nullptr;
        if (!LocateLineEnd(m_nBaseSize, line, target, first, &N, &R, &reference) || !reference) continue;
        CPointList T;
        target->GetPolyline(m_nBaseSize, &T);
        const double degrees = AngleFromInwardBisector(T, N, R);
        const auto along = [&](int size, CPoint to) {
            CPointList outline, part;
            target->GetPolyline(size, &outline);
            const CPoint from = NotchPointPos(reference, size);
            // The result -1 says that no stretch from the reference to the point was found; a real
            // length cannot be negative, so callers can tell the two apart.
            if (!ExtractClosedPartForward(m_nUnitsPerMM, outline, from.x, from.y, to.x, to.y, part)) return -1;
            return PolylineLength(part);
        };
        const int baseDistance = std::max(0, along(m_nBaseSize, N));
        CGNotchBase* notch = AddBorderNotch(piece, target, reference, baseDistance, params.type, params.depth,
                                            params.width, degrees / kASTMDegreesPerRadian, params.output, kind,
                                            m_nBaseSize);
        // Every size starts with the base distance and keeps it if the line's end cannot be
        // located there. With a base of 120, a size measured at 130 gets 130 and a size that fails
        // stays at 120.
        std::vector<int> distances(static_cast<std::size_t>(sizes), baseDistance);
        for (int s = 0; s < sizes; ++s) {
            if (s == m_nBaseSize) continue;
            CPoint n, r;
            if (LocateLineEnd(s, line, target, first, &n, &r, nullptr)) {
                const int d = along(s, n);
                if (d >= 0) distances[static_cast<std::size_t>(s)] = d;
            }
            // The notch joins just those other sizes that hold the line.
            if (piece->IsInSize(s, line)) piece->AddToSize(s, notch);
        }
        notch->SetByDistance(target, reference, distances, 1, 0, 0);
    }
}

// ---- the fold axis ----------------------------------------------------------------------

void CASTMExporter::MoveFoldAxisToCutLine(CGPattern* piece, CGAssistantCurve* cutLine) {
    if (!piece) return;
    CGDPPoint *A = nullptr, *B = nullptr;
    piece->GetSymmetryAxis(&A, &B);
    CGPPrimitive* found = nullptr;
    CGPCurve* border =
        piece->FindInSize(m_nBaseSize, PK_BORDER, &found) && found ? static_cast<CGPCurve*>(found) : nullptr;
    CGPCtrlPoint* onA = border && A ? border->FindCtrlPointByPoint(A) : nullptr;
    CGPCtrlPoint* onB = border && B ? border->FindCtrlPointByPoint(B) : nullptr;
    // The axis can be moved only if both its ends are different control points of the border;
    // without that it is cleared.
    if (!onA || !onB || onA == onB) {
        piece->SetSymmetryAxis(nullptr, nullptr);
        return;
    }
    const CPoint a = A->GetPos(m_nBaseSize), b = B->GetPos(m_nBaseSize);
    // The segment under each end: its start, end and the point exactly at the end.
    struct CHit {
        CGDPPoint* start = nullptr;
        CGDPPoint* end = nullptr;
        CGDPPoint* on = nullptr;
    };
    const auto hit = [&](CPoint p, CHit* out) {
        CPoint at;
        double d = 0.0;
        if (cutLine) {
            CGDCtrlPoint *s = nullptr, *on = nullptr, *e = nullptr;
            if (!cutLine->GetLine() ||
                !cutLine->GetLine()->HitTestNodes(m_nBaseSize, m_dSnapTolerance, p.x, p.y, &at, &d, &s, &on, &e) ||
                !s || !e)
                return false;
            *out = {s->m_pPoint, e->m_pPoint, on ? on->m_pPoint : nullptr};
            return true;
        }
        CGPCurve* partner = border->GetPairedCurve();
        CGPCtrlPoint *s = nullptr, *on = nullptr, *e = nullptr;
        if (!partner || !partner->PickSegmentEx(m_nBaseSize, m_dSnapTolerance, p.x, p.y, &at, &d, &s, &on, &e) || !s ||
            !e)
            return false;
        *out = {s->m_pPoint, e->m_pPoint, on ? on->m_pPoint : nullptr};
        return true;
    };
    CGDPPoint *newA = nullptr, *newB = nullptr;
    CHit ha, hb;
    if (hit(a, &ha) && hit(b, &hb)) {
        // Both ends lie over one segment, and its two end points become the axis.
        if (ha.start == hb.start && ha.end == hb.end) {
            newA = ha.start;
            newB = ha.end;
        } else if (ha.end == hb.start) {
            // The ends fall into neighbouring segments, as happens when one lies exactly on the
            // shared vertex. For vertices P0, P1, P2 with a on P1 and picked as P0-P1, and b over
            // P1-P2, the axis becomes P1-P2; with b on P1 it is P0-P1.
            if (ha.on == ha.end) {
                newA = hb.start;
                newB = hb.end;
            } else if (hb.on == hb.start) {
                newA = ha.start;
                newB = ha.end;
            }
        }
    }
    // In all other cases newA and newB are still null, which clears the axis just as above.
    piece->SetSymmetryAxis(newA, newB);
}
