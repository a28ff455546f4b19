// The segment walk over the control-point ring, the polyline of one segment in
// a size, and picking a place on the outline with its segment and the two
// control points around it.
#include "model/piece/GPCurve.h"

#include "geometry/PolylineLocate.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/elements/SegmentPolyline.h"

#include <cfloat>

namespace {
// Straight points stand with the corners here, because a run of curve points may begin or end at
// one.
bool IsCornerGroup(int type) { return type == CPT_STRAIGHT || type == CPT_CORNER || type == CPT_OPENING_FIRST || type == CPT_OPENING_SECOND; }
bool IsCurveGroup(int type) { return type == CPT_CURVE || type == CPT_FREE_CURVE || type == CPT_ARC; }
// Flatness of sampled curves: 0.05 mm.
constexpr double kSampleTolMM = 0.05;
}  // namespace

// Gives the point where the segment walk starts and, in stop, where it ends: the same point, as
// the walk goes once round the ring. A ring with no corner and no change between straight and
// curved leaves stop null and gives the head, which GetNextSegment takes as one closed segment. An
// empty ring gives null, which ends the walk at once.
POSITION CGPCurve::FindFirstCorner(POSITION* stop) const {
    *stop = nullptr;
    POSITION prevPos = nullptr;
    for (POSITION pos = m_CtrlPoints.GetHeadPosition(); pos;) {
        const POSITION here = pos;
        const CGPCtrlPoint* q = m_CtrlPoints.GetNext(pos);
        if (q->m_nType == CPT_CORNER || q->m_nType == CPT_OPENING_SECOND) {
            *stop = here;
            return here;
        }
        if (prevPos) {
            const CGPCtrlPoint* p = m_CtrlPoints.GetAt(prevPos);
            // Where straight meets curved, the straight point is the corner: the previous point
            // here, the current one in the opposite case below.
            if ((q->m_nType & CPT_MASK_CURVED) && p->m_nType == CPT_STRAIGHT) {
                *stop = prevPos;
                return prevPos;
            }
            if (q->m_nType == CPT_STRAIGHT && (p->m_nType & CPT_MASK_CURVED)) {
                *stop = here;
                return here;
            }
        }
        prevPos = here;
    }
    return m_CtrlPoints.GetHeadPosition();
}

// Fills segment with the next stretch and returns its type, or 0 when the walk is over. pos moves
// to the last point taken, so neighbouring segments share it. Take the ring S0 S1 C2 C3, two
// straight and two CPT_CURVE points, with stop at S1: the first call gives S1 C2 C3 S0 as
// SEG_SPLINE, the second gives S0 S1 as SEG_STRAIGHT and sets pos to null.
int CGPCurve::GetNextSegment(POSITION stop, POSITION* pos, CCtrlPointList* segment) const {
    if (!*pos) return 0;
    segment->RemoveAll();
    if (!stop) {
        bool allCurve = true, allArc = true;
        for (const CGPCtrlPoint* p : m_CtrlPoints) {
            segment->AddTail(const_cast<CGPCtrlPoint*>(p));
            allCurve = allCurve && (p->m_nType == CPT_CURVE || p->m_nType == CPT_FREE_CURVE);
            allArc = allArc && p->m_nType == CPT_ARC;
        }
        *pos = nullptr;
        return allCurve ? SEG_CLOSED_SPLINE : allArc ? SEG_CIRCLE : SEG_POLYGON;
    }
    auto advance = [&](POSITION p) {
        POSITION next = CCtrlPointList::NextPosition(p);
        return next ? next : m_CtrlPoints.GetHeadPosition();
    };
    POSITION cur = *pos;
    const CGPCtrlPoint* r = m_CtrlPoints.GetAt(cur);
    segment->AddTail(const_cast<CGPCtrlPoint*>(r));
    cur = advance(cur);
    bool curve = false, natural = false, done = false;
    int arcs = 0;
    while (!done) {
        // The first segment starts at stop itself; cur has already moved on by one, so the walk
        // ends only when it comes round again.
        if (cur == stop) {
            *pos = nullptr;
            segment->AddTail(m_CtrlPoints.GetAt(stop));
            break;
        }
        const POSITION sPos = cur;
        const CGPCtrlPoint* s = m_CtrlPoints.GetAt(sPos);
        cur = advance(cur);
        auto take = [&] {
            segment->AddTail(const_cast<CGPCtrlPoint*>(s));
            *pos = sPos;
        };
        auto noteCurve = [&] {
            curve = true;
            if (s->m_nType == CPT_FREE_CURVE)
                natural = true;
            else if (s->m_nType == CPT_ARC)
                ++arcs;
        };
        if (IsCornerGroup(r->m_nType)) {
            if (s->m_nType == CPT_STRAIGHT) {
                take();
            } else if (IsCurveGroup(s->m_nType)) {
                // Nothing is taken in this branch, so pos stays at r and the curve that follows
                // starts from that straight point.
                if (segment->GetCount() >= 2) {
                    done = true;  // the straight run ends at r; s starts the next segment
                } else {
                    take();
                    noteCurve();
                }
            } else {
                take();
                done = true;
            }
        } else {
            take();
            if (IsCornerGroup(s->m_nType))
                done = true;
            else
                noteCurve();
        }
        r = s;
    }
    // Exactly one arc point makes an arc; with two or more the run counts as a spline.
    if (arcs == 1) return SEG_ARC;
    if (curve && natural) return SEG_SPLINE_NATURAL;
    if (curve) return SEG_SPLINE;
    return SEG_STRAIGHT;
}

// Only the outer ends give tangents: the start tangent of the first point and the end tangent of
// the last.
void CGPCurve::BuildSegmentPolyline(int type, int size, const CCtrlPointList& segment, CPointList* out) const {
    out->RemoveAll();
    CPointList P;
    for (const CGPCtrlPoint* c : segment)
        if (c->m_pPoint && size >= 0 && size < c->m_pPoint->GetPosCount()) P.AddTail(c->m_pPoint->GetPos(size));
    if (P.IsEmpty() || P.GetCount() != segment.GetCount()) return;  // a point without its design point draws nothing
    // Three points with no circle through them stand for the arc as they are.
    SegmentPolylineFromPositions(type, P, segment.GetHead()->m_pStartTangent, segment.GetTail()->m_pEndTangent, size,
                                 UnitsPerMM() * kSampleTolMM, *out);
}

// Returns 1 and writes type only when the whole ring is one segment. A corner followed by straight
// points alone runs back to itself as SEG_STRAIGHT, and is reported as a polygon.
int CGPCurve::GetSingleSegmentType(int* type) const {
    POSITION stop = nullptr;
    POSITION pos = FindFirstCorner(&stop);
    CCtrlPointList segment;
    int count = 0, first = 0;
    for (int t; (t = GetNextSegment(stop, &pos, &segment)) != 0;) {
        if (count++ == 0) first = t;
    }
    if (count != 1) return 0;
    *type = first == SEG_STRAIGHT ? SEG_POLYGON : first;
    return 1;
}

int CGPCurve::PickSegment(int size, int x, int y, double tol, CGPCtrlPoint** start, CGPCtrlPoint** end, CPoint* hit,
                          double* distance, int* type, CCtrlPointList* segment) {
    *start = *end = nullptr;
    if (!ValidSize(size)) return 0;
    RebuildIfChanged(size);
    CPoint onOutline;
    double d0 = 0.0;
    // A miss on the built outline ends the pick before any segment is built; the hit and distance
    // found here are not used further.
    if (!HitTest(size, x, y, tol, &onOutline, &d0)) return 0;
    POSITION stop = nullptr;
    POSITION pos = FindFirstCorner(&stop);
    CCtrlPointList seg, chosen;
    CPointList chosenPoly;
    int chosenType = 0;
    // Starting one above the tolerance lets a segment at exactly tol pass the strict comparison.
    // On equal distances, as at a shared corner, the earlier segment is kept.
    double best = tol + 1.0;
    CPoint bestHit;
    bool first = true;
    for (int t; (t = GetNextSegment(stop, &pos, &seg)) != 0; first = false) {
        CPointList poly;
        BuildSegmentPolyline(t, size, seg, &poly);
        CPoint snapped;
        double d = 0.0;
        POSITION a = nullptr, b = nullptr, c = nullptr;
        // A whole closed ring is the only segment: located on it, it is chosen.
        const bool ring = first && (t == SEG_CLOSED_SPLINE || t == SEG_POLYGON || t == SEG_CIRCLE);
        const bool located = ring ? LocateOnClosedPolyline(poly, tol, x, y, snapped, d, a, b, c) != 0
                                  : LocateOnPolyline(poly, tol, x, y, snapped, d, a, b, c) && d < best;
        if (located) {
            chosen = seg;
            chosenPoly = poly;
            chosenType = t;
            best = d;
            bestHit = snapped;
        }
        if (ring) break;
    }
    if (!chosenType) return 0;
    {
        CPoint snapped;
        double d = 0.0;
        POSITION a = nullptr, vertex = nullptr, c = nullptr;
        // The walk below finds the hit by comparing points, so the hit must be a vertex of the
        // polyline; it is inserted unless it already lies on one.
        if (LocateOnPolyline(chosenPoly, DBL_MAX, bestHit.x, bestHit.y, snapped, d, a, vertex, c) && !vertex && a)
            chosenPoly.InsertAfter(a, bestHit);
    }
    // Walk the pairs of control points along the polyline: the hit belongs to the
    // pair whose stretch it is met on (a hit on a control point to the pair that
    // ends there, except at the segment's first point).
    POSITION walk = chosenPoly.GetHeadPosition();
    const int n = chosen.GetCount();
    for (int i = 0; i < n && walk; ++i) {
        CGPCtrlPoint* prev = chosen.GetAt(chosen.FindIndex(i));
        CGPCtrlPoint* cur = chosen.GetAt(chosen.FindIndex((i + 1) % n));
        if (!prev->m_pPoint || !cur->m_pPoint) continue;
        const CPoint target = cur->m_pPoint->GetPos(size);
        // Two control points at one place have no stretch between them. Searching for the target
        // again would run past it and use up the polyline.
        if (prev->m_pPoint->GetPos(size) == target) continue;
        bool found = false;
        while (walk) {
            const POSITION here = walk;
            const CPoint q = chosenPoly.GetNext(walk);
            if (q == bestHit) found = true;
            // The hit is tested before the target, so a hit on a control point still counts for
            // the pair ending there; the walk then goes on behind it.
            if (q == target) {
                walk = here;  // the next pair starts from this point
                chosenPoly.GetNext(walk);
                break;
            }
        }
        if (found) {
            *start = prev;
            *end = cur;
            break;
        }
    }
    *hit = bestHit;
    *distance = best;
    *type = chosenType;
    if (segment) *segment = chosen;
    // start and end stay null if the walk did not meet the hit, so callers test them even after a
    // 1.
    return 1;
}

int CGPCurve::PickSegmentEx(int size, double tol, int x, int y, CPoint* hit, double* distance, CGPCtrlPoint** start,
                            CGPCtrlPoint** atEnd, CGPCtrlPoint** end) {
    int type = 0;
    CCtrlPointList segment;
    *atEnd = nullptr;
    if (!PickSegment(size, x, y, tol, start, end, hit, distance, &type, &segment)) return 0;
    // atEnd is set only when the hit lies exactly on a control point; if both ends lie there, the
    // end point wins.
    if (*start && (*start)->m_pPoint && (*start)->m_pPoint->GetPos(size) == *hit) *atEnd = *start;
    if (*end && (*end)->m_pPoint && (*end)->m_pPoint->GetPos(size) == *hit) *atEnd = *end;
    return 1;
}

int CGPCurve::PickSegmentPositions(int size, double tol, int x, int y, CPoint* hit, double* distance,
                                   POSITION* start, POSITION* atEnd, POSITION* end) {
    CGPCtrlPoint *s = nullptr, *a = nullptr, *e = nullptr;
    if (!PickSegmentEx(size, tol, x, y, hit, distance, &s, &a, &e)) return 0;
    *start = s ? FindCtrlPoint(s) : nullptr;
    *atEnd = a ? FindCtrlPoint(a) : nullptr;
    *end = e ? FindCtrlPoint(e) : nullptr;
    return 1;
}
