// Joining piece A into piece B along their common edge.
#include "tools/pieceops/PieceJoin.h"

#include "geometry/Distances.h"
#include "geometry/LayOnto.h"
#include "geometry/Offsets.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/RectMapping.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GCraftPicture.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "model/piece/GSeamAllowance.h"
#include "model/piece/GSeamParam.h"
#include "model/piece/SeamCorners.h"
#include "tools/TKSTool.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kKeyTypes = CPT_STRAIGHT | CPT_CORNER | CPT_OPENING_FIRST | CPT_OPENING_SECOND;

CGPCurve* BorderOf(const CGPCtrlPoint* p) { return p ? p->m_pCurve : nullptr; }

std::vector<CGPCtrlPoint*> PointsOf(const CGPCurve* border) {
    std::vector<CGPCtrlPoint*> out;
    for (POSITION pos = border->GetFirstCtrlPointPosition(); pos;) out.push_back(border->GetNextCtrlPoint(pos));
    return out;
}

int IndexIn(const std::vector<CGPCtrlPoint*>& list, const CGPCtrlPoint* p) {
    const auto it = std::find(list.begin(), list.end(), p);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

// The points from one forward (wrapping) to the other, both included.
std::vector<CGPCtrlPoint*> Between(const std::vector<CGPCtrlPoint*>& list, const CGPCtrlPoint* from,
                                   const CGPCtrlPoint* to) {
    std::vector<CGPCtrlPoint*> out;
    const int n = static_cast<int>(list.size());
    const int i0 = IndexIn(list, from);
    if (i0 < 0 || IndexIn(list, to) < 0) return out;
    for (int k = 0; k < n; ++k) {
        CGPCtrlPoint* p = list[static_cast<std::size_t>((i0 + k) % n)];
        out.push_back(p);
        if (p == to) break;
    }
    return out;
}

CPoint PosOf(const CGPCtrlPoint* p, int size) { return p->m_pPoint->GetPos(size); }

// How A is laid onto B in a size: A1 onto B1, A1→A2 along B1→B2.
CLayOnto LayInSize(int size, const CGPCtrlPoint* a1, const CGPCtrlPoint* a2, const CGPCtrlPoint* b1,
               const CGPCtrlPoint* b2) {
    return CLayOnto::Of(PosOf(a1, size), PosOf(a2, size), PosOf(b1, size), PosOf(b2, size));
}

int Units(const CGPattern* piece) {
    return piece->GetStyle() ? piece->GetStyle()->GetUnitsPerMM() : CGStyle::kDefaultUnitsPerMM;
}

// The stretch of the two borders that coincides once A is laid onto B, grown
// from A1/B1 backward and then forward along A's points. False (all four
// cleared) when it does not reach two points on each border.
bool FindCommonEdge(int size, CGPCtrlPoint** a1, CGPCtrlPoint** a2, CGPCtrlPoint** b1, CGPCtrlPoint** b2) {
    const std::vector<CGPCtrlPoint*> listA = PointsOf(BorderOf(*a1)), listB = PointsOf(BorderOf(*b1));
    const CLayOnto lay = LayInSize(size, *a1, *a2, *b1, *b2);
    CPointList polyB;
    for (const CGPCtrlPoint* p : listB) polyB.AddTail(PosOf(p, size));
    const double tol = 0.1 * Units((*a1)->m_pCurve->GetPattern());
    const auto nearestB = [&](const CGPCtrlPoint* p, CGPCtrlPoint** hit) {
        const CPoint placed = lay.Apply(PosOf(p, size));
        int best = -1;
        double bestD = 0.0;
        for (std::size_t i = 0; i < listB.size(); ++i) {
            const CPoint q = PosOf(listB[i], size);
            const double d = std::hypot(double(q.x) - placed.x, double(q.y) - placed.y);
            if (best < 0 || d < bestD) best = static_cast<int>(i), bestD = d;
        }
        if (best < 0 || bestD >= tol) return false;
        *hit = listB[static_cast<std::size_t>(best)];
        return true;
    };
    const int n = static_cast<int>(listA.size());
    const int start = IndexIn(listA, *a1);
    CGPCtrlPoint *outA1 = *a1, *outB1 = *b1, *outA2 = *a1, *outB2 = *b1;
    // Backward from the point before A1.
    for (int k = 1; k < n; ++k) {
        CGPCtrlPoint* p = listA[static_cast<std::size_t>(((start - k) % n + n) % n)];
        CGPCtrlPoint* hit = nullptr;
        if (p == outA2 || !nearestB(p, &hit)) break;
        outA1 = p, outB1 = hit;
    }
    // Forward from the point after the original A1, up to the new A1.
    for (int k = 1; k < n; ++k) {
        CGPCtrlPoint* p = listA[static_cast<std::size_t>((start + k) % n)];
        if (p == outA1) break;
        CGPCtrlPoint* hit = nullptr;
        if (nearestB(p, &hit)) outA2 = p, outB2 = hit;
    }
    if (outA1 == outA2 || outB1 == outB2) {
        *a1 = *a2 = *b1 = *b2 = nullptr;
        return false;
    }
    *a1 = outA1, *a2 = outA2, *b1 = outB1, *b2 = outB2;
    return true;
}

// Y's border given points where X's, laid onto Y (X1 on Y1, X1→X2 along
// Y1→Y2), touches it: over the run of X's points from its first one that lie
// within 1 mm of Y's outline, a point of Y that near is moved onto X's (in every
// size by the same offset, so that its grading stays), and elsewhere Y gets a
// new point there. Then the edge search finds every point the two have in
// common, not only those both borders happened to have.
void SnapBorderOntoPlaced(int size, CGPCtrlPoint* x1, CGPCtrlPoint* x2, CGPCtrlPoint* y1, CGPCtrlPoint* y2) {
    CGPCurve* borderY = y1->m_pCurve;
    CGPattern* pieceY = borderY->GetPattern();
    const std::vector<CGPCtrlPoint*> listX = PointsOf(x1->m_pCurve);
    const CLayOnto lay = LayInSize(size, x1, x2, y1, y2);
    const double tol = Units(pieceY);
    const auto moveBy = [&](CGDPPoint* point, int dx, int dy) {
        if (dx == 0 && dy == 0) return;
        for (int s = 0; s < point->GetPosCount(); ++s) {
            const CPoint p = point->GetPos(s);
            point->SetPos(s, p.x + dx, p.y + dy);
        }
        pieceY->UpdateCtrlPoint(point);
        borderY->SetModified(-1);
    };
    // False when P is farther than 1 mm from Y's outline.
    const auto snap = [&](CPoint p) {
        CGPCtrlPoint* nearest = nullptr;
        double best = 0.0;
        for (POSITION pos = borderY->GetFirstCtrlPointPosition(); pos;) {
            CGPCtrlPoint* c = borderY->GetNextCtrlPoint(pos);
            if (!c->m_pPoint) continue;
            const CPoint q = PosOf(c, size);
            const double d = std::hypot(double(q.x) - p.x, double(q.y) - p.y);
            if (d <= tol && (!nearest || d < best)) nearest = c, best = d;
        }
        if (nearest) {
            const CPoint q = PosOf(nearest, size);
            moveBy(nearest->m_pPoint, p.x - q.x, p.y - q.y);
            return true;
        }
        CPoint hit;
        double d = 0.0;
        CGPCtrlPoint *before = nullptr, *at = nullptr, *after = nullptr;
        if (!borderY->PickSegmentEx(size, tol, p.x, p.y, &hit, &d, &before, &at, &after) || !before || !after)
            return false;
        CGPCtrlPoint* inserted = nullptr;
        if (!CTKSTool::InsertPointOnPieceLine(size, borderY, hit.x, hit.y, &inserted) || !inserted) return true;
        if ((before->m_nType & kKeyTypes) && (after->m_nType & kKeyTypes)) inserted->m_nType = CPT_STRAIGHT;
        const CPoint q = PosOf(inserted, size);
        moveBy(inserted->m_pPoint, p.x - q.x, p.y - q.y);
        borderY->SetModified(-1);
        pieceY->UpdatePrimitive(borderY, 1);
        return true;
    };
    // The run of X's points from its first one that lie on Y.
    for (const CGPCtrlPoint* c : listX)
        if (!c->m_pPoint || !snap(lay.Apply(PosOf(c, size)))) break;
}

// A new control point on the border at the distance d from P1, on the
// shorter way round from P1 to P2 (the way from P2 on equal lengths): of the
// places where that way meets the circle about P1, the one nearest P2.
CGPCtrlPoint* InsertPointAtChord(int size, CGPCtrlPoint* p1, CGPCtrlPoint* p2, double d) {
    CGPCurve* border = p1->m_pCurve;
    CGPattern* piece = border ? border->GetPattern() : nullptr;
    if (!piece) return nullptr;
    const int u = Units(piece);
    CPointList outline;
    border->GetPolyline(size, &outline);
    const CPoint a = PosOf(p1, size), b = PosOf(p2, size);
    CPointList forward, backward;
    const int hasForward = ExtractClosedPartCCW(u, outline, a.x, a.y, b.x, b.y, forward);
    const int hasBackward = ExtractClosedPartCCW(u, outline, b.x, b.y, a.x, a.y, backward);
    if (!hasForward && !hasBackward) return nullptr;
    const CPointList& way = !hasBackward || (hasForward && ExactPolylineLength(forward) < ExactPolylineLength(backward))
                                ? forward
                                : backward;
    CPointList hits;
    if (!IntersectPolylineCircle(way, a.x, a.y, RoundClamp(d), hits) || hits.IsEmpty()) return nullptr;
    CPoint at = hits.GetHead();
    for (const CPoint& h : hits)
        if (PointDistance(h, b) < PointDistance(at, b)) at = h;
    CGPCtrlPoint* inserted = nullptr;
    if (!CTKSTool::InsertPointOnPieceLine(size, border, at.x, at.y, &inserted)) return nullptr;
    border->SetModified(-1);
    piece->UpdatePrimitive(border, 1);
    return inserted;
}

// Chords less than 1 mm apart: A2 moves along A1→A2 in every size by the same
// offset, so that A's chord equals B's in the size. Farther apart, the longer
// edge gets a point at the shorter chord, which becomes its second end.
bool EqualizeEdgeChords(int size, CGPCtrlPoint* a1, CGPCtrlPoint** a2, CGPCtrlPoint* b1, CGPCtrlPoint** b2) {
    double a = 0.0, b = 0.0;
    const CPoint pa1 = PosOf(a1, size), pa2 = PosOf(*a2, size), pb1 = PosOf(b1, size), pb2 = PosOf(*b2, size);
    PointDistanceEx(pa1.x, pa1.y, pa2.x, pa2.y, a);
    PointDistanceEx(pb1.x, pb1.y, pb2.x, pb2.y, b);
    CGPattern* pieceA = a1->m_pCurve->GetPattern();
    if (a <= 0.0 || b <= 0.0) return false;
    if (std::fabs(a - b) >= Units(pieceA)) {
        CGPCtrlPoint* inserted = a <= b ? InsertPointAtChord(size, b1, *b2, a) : InsertPointAtChord(size, a1, *a2, b);
        if (!inserted) return false;
        *(a <= b ? b2 : a2) = inserted;
        return true;
    }
    const CPoint to = PointTowards(pa1, pa2, b);
    const int dx = to.x - pa2.x, dy = to.y - pa2.y;
    if (dx == 0 && dy == 0) return false;
    CGDPPoint* point = (*a2)->m_pPoint;
    for (int s = 0; s < point->GetPosCount(); ++s) {
        const CPoint p = point->GetPos(s);
        point->SetPos(s, p.x + dx, p.y + dy);
    }
    pieceA->UpdateCtrlPoint(point);
    (*a2)->m_pCurve->SetModified(-1);
    return true;
}

// The ends of a joined edge become corners: the outline turns there now.
// (Only the type changes; the neighbouring curve keeps its shape.)
void MakeCornerPoints(CGPCtrlPoint* p1, CGPCtrlPoint* p2) {
    if (!((p1->m_nType | p2->m_nType) & CPT_MASK_CURVED)) return;
    for (CGPCtrlPoint* p : {p1, p2})
        if (p->m_nType & CPT_MASK_CURVED) p->m_nType = CPT_CORNER;
    p1->m_pCurve->SetModified(-1);
}

// The kept arcs: of the two ways round the joined outline the one enclosing
// more area (on equal areas the second) is the piece. The areas are those of
// the drawn outlines: a border whose curves bulge far between few control
// points encloses much more than its control points do.
void SelectKeptArcs(int size, CGPCtrlPoint* a1, CGPCtrlPoint* a2, CGPCtrlPoint* b1, CGPCtrlPoint* b2,
                    CKeptArc* keptA, CKeptArc* keptB) {
    const std::vector<CGPCtrlPoint*> listA = PointsOf(a1->m_pCurve), listB = PointsOf(b1->m_pCurve);
    const CLayOnto lay = LayInSize(size, a1, a2, b1, b2);
    CPointList outlineA, outlineB;
    a1->m_pCurve->GetPolyline(size, &outlineA);
    b1->m_pCurve->GetPolyline(size, &outlineB);
    for (POSITION pos = outlineA.GetHeadPosition(); pos;) {
        CPoint& p = outlineA.GetNext(pos);
        p = lay.Apply(p);
    }
    const int u = Units(b1->m_pCurve->GetPattern());
    // The border's drawn run between the two points, forward along it; its
    // control points' positions when the outline does not pass them.
    const auto run = [&](const CPointList& outline, const std::vector<CGPCtrlPoint*>& points, bool placed,
                         CPointList* out) {
        const auto at = [&](const CGPCtrlPoint* p) { return placed ? lay.Apply(PosOf(p, size)) : PosOf(p, size); };
        const CPoint from = at(points.front()), to = at(points.back());
        if (ExtractClosedPartForward(u, outline, from.x, from.y, to.x, to.y, *out)) return;
        out->RemoveAll();
        for (const CGPCtrlPoint* p : points) out->AddTail(at(p));
    };
    const auto ring = [&](const std::vector<CGPCtrlPoint*>& fromA, const std::vector<CGPCtrlPoint*>& fromB) {
        CPointList partA, partB, out;
        run(outlineA, fromA, true, &partA);
        run(outlineB, fromB, false, &partB);
        for (const CPointList* part : {&partA, &partB})
            for (POSITION pos = part->GetHeadPosition(); pos;) {
                const CPoint p = part->GetNext(pos);
                if (out.IsEmpty() || out.GetTail() != p) out.AddTail(p);
            }
        return std::fabs(PolygonSignedArea(out));
    };
    const auto a12 = Between(listA, a1, a2), b21 = Between(listB, b2, b1);
    const auto a21 = Between(listA, a2, a1), b12 = Between(listB, b1, b2);
    if (a12.empty() || a21.empty() || b12.empty() || b21.empty()) return;
    if (ring(a12, b21) > ring(a21, b12)) {
        *keptA = a12, *keptB = b21;
    } else {
        *keptA = a21, *keptB = b12;
    }
}

// The picture's outlines moved and turned as the lay moves a point: about
// A1's place, then by the offset onto B1.
void TransformCraftPicture(CGCraftPicture* picture, const CLayOnto& lay) {
    const CPoint origin(lay.c.x - lay.d.x, lay.c.y - lay.d.y);
    picture->Transform(origin, lay.sinA, lay.cosA, 1.0, 1.0, lay.d);
}

// Every design point of A laid onto B, each size by its own transform.
void TransformOntoOther(CGPattern* a, CGPCtrlPoint* a1, CGPCtrlPoint* a2, CGPCtrlPoint* b1, CGPCtrlPoint* b2) {
    const int sizes = a->GetStyle() ? a->GetStyle()->GetSizeCount() : 0;
    std::vector<CLayOnto> lays;
    for (int s = 0; s < sizes; ++s) lays.push_back(LayInSize(s, a1, a2, b1, b2));
    for (POSITION pos = a->GetFirstCtrlPointPosition(); pos;) {
        auto* point = dynamic_cast<CGDPPoint*>(a->GetNextCtrlPoint(pos));
        if (!point) continue;
        for (int s = 0; s < sizes && s < point->GetPosCount(); ++s) {
            const CPoint p = lays[static_cast<std::size_t>(s)].Apply(point->GetPos(s));
            point->SetPos(s, p.x, p.y);
        }
    }
    // A craft picture has one outline for every size: it goes with the base size.
    const int base = a->GetStyle() ? a->GetStyle()->GetBaseSizeIndex() : 0;
    if (base < sizes)
        for (POSITION pos = a->GetFirstPrimitivePosition(); pos;)
            if (auto* picture = dynamic_cast<CGCraftPicture*>(a->GetNextPrimitive(pos)))
                TransformCraftPicture(picture, lays[static_cast<std::size_t>(base)]);
    a->MarkChanged(-1);
}

int IndexOf(const CGDPPrimitiveList& list, const CGDPPrimitive* e) {
    int i = 0;
    for (const CGDPPrimitive* x : list) {
        if (x == e) return i;
        ++i;
    }
    return -1;
}

CGDPPoint* Mapped(const CGDPPrimitiveList& from, const CGDPPrimitiveList& to, CGDPPoint* p) {
    const int i = p ? IndexOf(from, p) : -1;
    if (i < 0) return p;
    return dynamic_cast<CGDPPoint*>(to.GetAt(to.FindIndex(i)));
}

// The joint points are B's (H, the head of its kept arc, meets A's tail; T,
// its tail, meets A's head). Their seam records close the edge that went and
// take A's values on the side where A's outline now goes on, as do their
// stitch records; a joint without a tangent takes A's on that side.
void MergeJointRecords(CGPCurve* borderA, const CKeptArc& keptA, const CKeptArc& keptB,
                       const CGDPPrimitiveList& from, const CGDPPrimitiveList& to) {
    CGPCtrlPoint *head = keptA.front(), *tail = keptA.back();
    CGPCtrlPoint *h = keptB.front(), *t = keptB.back();
    CGPCurve* borderB = h->m_pCurve;
    if (h->m_pSeam) {
        h->m_pSeam->m_nCornerType = SEAM_CORNER_MITRE;
        h->m_pSeam->m_nWidthBefore = h->m_pSeam->m_nWidthAfter;
    }
    if (t->m_pSeam) {
        t->m_pSeam->m_nCornerType = SEAM_CORNER_MITRE;
        t->m_pSeam->m_nWidthAfter = t->m_pSeam->m_nWidthBefore;
    }
    // A's seam values at an end, from its record or the border's allowance there.
    const auto valuesAt = [&](const CGPCtrlPoint* p, CGSeamAllowance* out) {
        if (p->m_pSeam) {
            *out = *p->m_pSeam;
            return true;
        }
        if (!borderA->HasSeamAllowance()) return false;
        int before = 0, after = 0, corner = 0, extension = 0;
        if (!borderA->GetSeamAllowanceAt(p->m_pPoint, &before, &after, &corner, &extension)) return false;
        *out = CGSeamAllowance(nullptr, before, after, corner, extension, nullptr);
        return true;
    };
    CGSeamAllowance values;
    if (valuesAt(head, &values)) {
        if (t->m_pSeam) {
            t->m_pSeam->m_nWidthAfter = values.m_nWidthAfter;
            t->m_pSeam->m_nExtension = values.m_nExtension;
        } else {
            borderB->SetSeamAllowanceAtPoint(new CGSeamAllowance(t, values.m_nWidthBefore, values.m_nWidthAfter,
                                                                 SEAM_CORNER_MITRE, values.m_nExtension, nullptr));
        }
    }
    if (valuesAt(tail, &values)) {
        if (h->m_pSeam) {
            h->m_pSeam->m_nWidthBefore = values.m_nWidthBefore;
        } else {
            borderB->SetSeamAllowanceAtPoint(new CGSeamAllowance(h, values.m_nWidthBefore, values.m_nWidthAfter,
                                                                 SEAM_CORNER_MITRE, values.m_nExtension, nullptr));
        }
    }
    // Stitch lines running on from a joint onto A's part go on from B's joint.
    if (head->m_pStitch && head->m_pStitch->m_forward.m_bEnabled) {
        if (t->m_pStitch) {
            t->m_pStitch->m_forward = head->m_pStitch->m_forward;
        } else {
            t->m_pStitch = new CGSeamParam(*head->m_pStitch);
            t->m_pStitch->m_pOwner = t;
            t->m_pStitch->m_backward.m_bEnabled = 0;
        }
    }
    if (tail->m_pStitch && tail->m_pStitch->m_backward.m_bEnabled) {
        if (h->m_pStitch) {
            CGStitchGroup& into = h->m_pStitch->m_backward;
            const CGStitchGroup& from = tail->m_pStitch->m_backward;
            into.m_bEnabled = from.m_bEnabled;
            into.m_bKeepEnds = from.m_bKeepEnds;
            into.m_nDistanceA = from.m_nDistanceA;
            into.m_nDistanceB = from.m_nDistanceB;
            into.m_nDistanceC = from.m_nDistanceC;
        } else {
            h->m_pStitch = new CGSeamParam(*tail->m_pStitch);
            h->m_pStitch->m_pOwner = h;
            h->m_pStitch->m_forward.m_bEnabled = 0;
        }
    }
    if (!t->m_pStartTangent && head->m_pStartTangent) t->m_pStartTangent = Mapped(from, to, head->m_pStartTangent);
    if (!h->m_pEndTangent && tail->m_pEndTangent) h->m_pEndTangent = Mapped(from, to, tail->m_pEndTangent);
}

// An assistant line of B along a run of border points (node types follow the
// control points': key points become straight nodes).
void AddJoinLine(CGPattern* b, const std::vector<CGPCtrlPoint*>& run, const CGDPPrimitiveList& from,
                 const CGDPPrimitiveList& to) {
    auto* line = new CGDPLine(b, 0, 1);
    CGDCtrlPointList nodes;
    for (const CGPCtrlPoint* c : run) {
        auto* node = new CGDCtrlPoint;
        node->m_nType = (c->m_nType & kKeyTypes) ? 1 : c->m_nType;
        node->m_pPoint = Mapped(from, to, c->m_pPoint);
        node->m_pStartTangent = Mapped(from, to, c->m_pStartTangent);
        node->m_pEndTangent = Mapped(from, to, c->m_pEndTangent);
        node->m_nGrading = c->m_bGrading;
        node->m_nSectionMode = c->m_nFlagB;
        nodes.AddTail(node);
    }
    line->SetNodes(nodes);
    line->SetLineType(2);
    b->AddCtrlPoint(line);
    line->MarkChanged(-1);
    auto* curve = new CGAssistantCurve(b);
    curve->SetLine(line);
    b->AddPrimitive(curve);
    b->AddToSize(-1, curve);
    curve->SetModified(-1);
}

bool Deviates(int size, const std::vector<CGPCtrlPoint*>& sideA, const std::vector<CGPCtrlPoint*>& sideB, int limit) {
    CPointList a, b;
    CGPCurve* borderA = sideA.front()->m_pCurve;
    CGPCurve* borderB = sideB.front()->m_pCurve;
    CPointList outlineA, outlineB;
    borderA->GetPolyline(size, &outlineA);
    borderB->GetPolyline(size, &outlineB);
    const int u = Units(borderB->GetPattern());
    const CPoint a0 = PosOf(sideA.front(), size), a1 = PosOf(sideA.back(), size);
    const CPoint b0 = PosOf(sideB.front(), size), b1 = PosOf(sideB.back(), size);
    if (!ExtractClosedPartCCW(u, outlineA, a0.x, a0.y, a1.x, a1.y, a) ||
        !ExtractClosedPartCCW(u, outlineB, b0.x, b0.y, b1.x, b1.y, b))
        return false;
    for (const CPoint& p : a) {
        CPoint foot;
        double d = 0.0;
        if (NearestPointOnPolyline(b, p, foot, d) && d >= limit) return true;
    }
    return false;
}

}  // namespace

void FindCommonEdgeFromPoints(int size, CGPCtrlPoint* pointA, CGPCtrlPoint* pointB, CGPCtrlPoint** endA,
                              CGPCtrlPoint** endB) {
    *endA = *endB = nullptr;
    if (!pointA || !pointB || pointA == pointB || !pointA->m_pCurve || !pointB->m_pCurve) return;
    const std::vector<CGPCtrlPoint*> listA = PointsOf(pointA->m_pCurve), listB = PointsOf(pointB->m_pCurve);
    const auto keyPoint = [](const std::vector<CGPCtrlPoint*>& list, const CGPCtrlPoint* from, int step) {
        const int n = static_cast<int>(list.size());
        const int i0 = IndexIn(list, from);
        for (int k = 1; i0 >= 0 && k < n; ++k) {
            CGPCtrlPoint* p = list[static_cast<std::size_t>(((i0 + step * k) % n + n) % n)];
            if (p->m_nType & kKeyTypes) return p;
        }
        return static_cast<CGPCtrlPoint*>(nullptr);
    };
    const auto length = [&](const CGPCtrlPoint* from, const CGPCtrlPoint* to) {
        CPointList outline, part;
        from->m_pCurve->GetPolyline(size, &outline);
        const CPoint p = PosOf(from, size), q = PosOf(to, size);
        if (!ExtractClosedPartCCW(Units(from->m_pCurve->GetPattern()), outline, p.x, p.y, q.x, q.y, part)) return -1.0;
        return static_cast<double>(PolylineLength(part));
    };
    CGPCtrlPoint* nextA = keyPoint(listA, pointA, 1);
    CGPCtrlPoint* prevB = keyPoint(listB, pointB, -1);
    CGPCtrlPoint* prevA = keyPoint(listA, pointA, -1);
    CGPCtrlPoint* nextB = keyPoint(listB, pointB, 1);
    constexpr double kNone = 1e300;
    double diff1 = kNone, diff2 = kNone;
    if (nextA && prevB) {
        const double l1 = length(pointA, nextA), l2 = length(prevB, pointB);
        if (l1 >= 0 && l2 >= 0) diff1 = std::fabs(l1 - l2);
    }
    if (prevA && nextB) {
        const double l1 = length(prevA, pointA), l2 = length(pointB, nextB);
        if (l1 >= 0 && l2 >= 0) diff2 = std::fabs(l1 - l2);
    }
    if (diff1 == kNone && diff2 == kNone) return;
    if (diff1 >= diff2) *endA = prevA, *endB = nextB;
    else *endA = nextA, *endB = prevB;
}

bool JoinPatterns(CGPattern* a, CGPCtrlPoint* a1, CGPCtrlPoint* a2, CGPattern* b, CGPCtrlPoint* b1,
                  CGPCtrlPoint* b2, const CJoinOptions& options) {
    if (!a || !b || a == b || !a1 || !a2 || a1 == a2 || !b1 || !b2 || b1 == b2) return false;
    CGPCurve* borderA = a1->m_pCurve;
    CGPCurve* borderB = b1->m_pCurve;
    if (!borderA || borderA != a2->m_pCurve || borderA->GetPattern() != a || !borderB ||
        borderB != b2->m_pCurve || borderB->GetPattern() != b || borderA->GetKind() != PK_BORDER ||
        borderB->GetKind() != PK_BORDER)
        return false;
    for (CGPCtrlPoint* p : {a1, a2, b1, b2})
        if (!p->m_pPoint) return false;
    CGStyle* style = a->GetStyle();
    if (!style || style != b->GetStyle()) return false;
    const int size = style->GetBaseSizeIndex();
    const int u = style->GetUnitsPerMM();
    if (PointDistance(PosOf(a1, size), PosOf(a2, size)) < 5 * u ||
        PointDistance(PosOf(b1, size), PosOf(b2, size)) < 5 * u)
        return false;

    if (options.beforeChange) options.beforeChange();
    // Each border first gets points where the other's touch it, so that the
    // edge search matches the whole stretch they share.
    SnapBorderOntoPlaced(size, a1, a2, b1, b2);
    SnapBorderOntoPlaced(size, b1, b2, a1, a2);
    CGPCtrlPoint *e1 = a1, *e2 = a2, *f1 = b1, *f2 = b2;
    bool found = FindCommonEdge(size, &e1, &e2, &f1, &f2);
    if (!found && EqualizeEdgeChords(size, a1, &a2, b1, &b2)) {
        e1 = a1, e2 = a2, f1 = b1, f2 = b2;
        found = FindCommonEdge(size, &e1, &e2, &f1, &f2);
    }
    if (!found) return false;
    a1 = e1, a2 = e2, b1 = f1, b2 = f2;
    MakeCornerPoints(a1, a2);
    MakeCornerPoints(b1, b2);

    // Both sides of a seam-line copy must agree once the outline changes.
    for (CGPCurve* border : {borderA, borderB}) border->GetPattern()->RemoveAttachedItems(border);

    CKeptArc keptA, keptB;
    SelectKeptArcs(size, a1, a2, b1, b2, &keptA, &keptB);
    if (keptA.size() < 2 || keptB.size() < 2) return false;
    UpdateBorderItems(size, borderA, keptA);
    UpdateBorderItems(size, borderB, keptB);
    UpdateQuiltRanges(borderA, keptA);
    UpdateQuiltRanges(borderB, keptB);
    CarrySeamParamsToEnds(borderA, keptA);
    CarrySeamParamsToEnds(borderB, keptB);

    TransformOntoOther(a, a1, a2, b1, b2);

    // A's design points and lines, each with its counterpart in B; the joint
    // points of A are B's own.
    CGDPPrimitiveList oldElements, newElements, oldLines;
    for (POSITION pos = a->GetFirstCtrlPointPosition(); pos;) {
        CGDPPrimitive* e = a->GetNextCtrlPoint(pos);
        if (e->GetKind() == DP_LINE) {
            oldLines.AddTail(e);
            continue;
        }
        auto* point = dynamic_cast<CGDPPoint*>(e);
        if (!point) continue;
        CGDPPrimitive* counterpart = nullptr;
        if (point == keptA.front()->m_pPoint) counterpart = keptB.back()->m_pPoint;
        else if (point == keptA.back()->m_pPoint) counterpart = keptB.front()->m_pPoint;
        else {
            auto* copy = new CGDPPoint(b, 0xFFFFFF, 1);
            copy->CopyFrom(point);
            b->AddCtrlPoint(copy);
            counterpart = copy;
        }
        oldElements.AddTail(point);
        newElements.AddTail(counterpart);
    }
    for (CGDPPrimitive* line : oldLines) {
        line->SetOwner(b);
        CGDPPrimitive* copy = line->Clone(&oldElements, &newElements, 1);
        line->SetOwner(a);
        oldElements.AddTail(line);
        newElements.AddTail(copy);
    }

    if (options.keepJoinLine) {
        std::vector<CGPCtrlPoint*> sideB = Between(PointsOf(borderB), keptB.back(), keptB.front());
        std::vector<CGPCtrlPoint*> sideA = Between(PointsOf(borderA), keptA.back(), keptA.front());
        AddJoinLine(b, sideB, oldElements, newElements);
        if (sideA.size() > 1 && Deviates(size, sideA, sideB, 5 * u)) AddJoinLine(b, sideA, oldElements, newElements);
    }

    MergeJointRecords(borderA, keptA, keptB, oldElements, newElements);

    // B's border: its kept arc, then A's kept points between the joints.
    CCtrlPointList merged;
    for (CGPCtrlPoint* p : keptB) merged.AddTail(p);
    for (std::size_t i = 1; i + 1 < keptA.size(); ++i) {
        CGPCtrlPoint* copy = keptA[i]->Clone(borderB, &oldElements, &newElements, 1);
        copy->m_pCurve = borderB;
        merged.AddTail(copy);
    }
    std::vector<CGDPPoint*> droppedB;
    for (POSITION pos = borderB->GetFirstCtrlPointPosition(); pos;) {
        CGPCtrlPoint* p = borderB->GetNextCtrlPoint(pos);
        if (std::find(keptB.begin(), keptB.end(), p) == keptB.end()) droppedB.push_back(p->m_pPoint);
    }
    borderB->SetCtrlPoints(merged, 0);

    // A's primitives other than its joined border and grain line, each copy in
    // the sizes its source was in, every reference translated.
    std::vector<std::pair<CGPPrimitive*, CGPPrimitive*>> copies{{borderA, borderB}};
    for (const int pass : {PK_BORDER | PK_INNER_BORDER | PK_DRILL_HOLE | PK_TEXT | PK_POINT_MARK | PK_BUTTONHOLE |
                               PK_CRAFT_PICTURE | PK_LASER_TEMPLATE,
                           PK_NOTCH | PK_DART | PK_PLEAT | PK_ASSISTANT_CURVE | PK_QUILT_LINES,
                           PK_SEAM_LINE | PK_INNER_SEAM_LINE,
                           PK_SEAM_LINE_NOTCH | PK_SEAM_LINE_DART | PK_SEAM_LINE_PLEAT}) {
        std::vector<CGPPrimitive*> sources;
        for (POSITION pos = a->GetFirstPrimitivePosition(); pos;) {
            CGPPrimitive* p = a->GetNextPrimitive(pos);
            if (p != borderA && (p->GetKind() & pass)) sources.push_back(p);
        }
        for (CGPPrimitive* source : sources) {
            source->SetPattern(b);
            CGPPrimitive* copy = source->Clone(&oldElements, &newElements, 1);
            source->SetPattern(a);
            if (!copy) continue;
            for (int s = 0; s < style->GetSizeCount(); ++s)
                if (a->IsInSize(s, source)) b->AddToSize(s, copy);
            copies.emplace_back(source, copy);
        }
    }
    for (const auto& [from, to] : copies)
        for (POSITION pos = b->GetFirstPrimitivePosition(); pos;) b->GetNextPrimitive(pos)->ReplacePrimitive(from, to);

    // B's points of the former edge go with their control points.
    CGDPPrimitiveList unused;
    for (CGDPPoint* p : droppedB)
        if (p && p != keptB.front()->m_pPoint && p != keptB.back()->m_pPoint) unused.AddTail(p);
    b->DeleteUnusedCtrlPoints(&unused);

    b->RebuildLinks();
    b->MarkChanged(-1);
    style->DeletePattern(a);
    return true;
}
