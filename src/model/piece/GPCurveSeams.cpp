// Seam-allowance and stitch records along a curve: setting and releasing them,
// reading the seam values at a control point or anywhere on the outline, and
// the extension a linked corner takes from the curve it is sewn to.
#include "model/piece/GPCurve.h"

#include "geometry/Distances.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "geometry/RectMapping.h"
#include "model/elements/GDPPoint.h"
#include "model/kinds/GDartPleat.h"
#include "model/piece/GPattern.h"
#include "model/piece/GSeamAllowance.h"
#include "model/piece/GSeamParam.h"
#include "model/elements/GStyle.h"

#include <cmath>

namespace {
// Seam values are read at a place within 0.1 mm of the outline.
constexpr double kPlaceTolMM = 0.1;

// A missing record counts as zero width. Corner type and extension play no part, so a record with
// only those set has no width.
bool HasWidth(const CGSeamAllowance* s) { return s && (s->m_nWidthBefore != 0 || s->m_nWidthAfter != 0); }

// The position of the last occurrence of the point in the list.
POSITION LastPosition(const CCtrlPointList& list, const CGPCtrlPoint* p) {
    POSITION found = nullptr;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const POSITION here = pos;
        if (list.GetNext(pos) == p) found = here;
    }
    return found;
}
}  // namespace

// Deletes the seam record of a control point after clearing the links to it in the whole style. A
// point without a record is left alone, so callers may pass any control point.
void CGPCurve::ReleaseSeamLink(CGPCtrlPoint* point) {
    if (!point || !point->m_pSeam) return;
    CGSeamAllowance* record = point->m_pSeam;
    // Every link to the record goes, whatever its corner type: a link left
    // behind would point into a deleted record.
    if (const CGStyle* style = GetStyle()) {
        for (POSITION pp = style->GetFirstPatternPosition(); pp;) {
            const CGPattern* piece = style->GetNextPattern(pp);
            for (POSITION qp = piece->GetFirstPrimitivePosition(); qp;) {
                auto* curve = dynamic_cast<CGPCurve*>(piece->GetNextPrimitive(qp));
                if (!curve) continue;
                for (CGPCtrlPoint* p : curve->m_CtrlPoints)
                    if (p->m_pSeam && p->m_pSeam->m_pLink == record) p->m_pSeam->m_pLink = nullptr;
            }
        }
    }
    // Covers this curve's own points even when the curve has no style or is not reached through
    // the pieces of one.
    for (CGPCtrlPoint* p : m_CtrlPoints)
        if (p->m_pSeam && p->m_pSeam->m_pLink == record) p->m_pSeam->m_pLink = nullptr;
    point->m_pSeam = nullptr;
    delete record;
}

namespace {
// A curve set to zero everywhere holds no records at all.
void ReleaseAllWhenZero(CGPCurve* curve, CCtrlPointList& points) {
    // A single width other than zero keeps all records, including the zero ones, because those
    // mark where the allowance stops.
    for (const CGPCtrlPoint* p : points)
        if (HasWidth(p->m_pSeam)) return;
    for (CGPCtrlPoint* p : points)
        if (p->m_pSeam) curve->ReleaseSeamLink(p);
}
}  // namespace

// Replaces the records on the stretch from the owner of start forwards to the owner of end. Both
// records must still be unattached: the loop deletes whatever the points on the stretch hold, ends
// included, before the new ones go in.
void CGPCurve::SetSeamAllowanceRange(CGSeamAllowance* start, CGSeamAllowance* end) {
    if (!start || !end) return;
    if (start == end) {
        SetSeamAllowanceWhole(start);
        return;
    }
    CGPCtrlPoint* a = start->m_pOwner;
    CGPCtrlPoint* b = end->m_pOwner;
    const POSITION pa = LastPosition(m_CtrlPoints, a), pb = LastPosition(m_CtrlPoints, b);
    if (pa && pb) {
        // The stretch may run over the end of the list. With five points, a at index 3 and b at
        // index 1, the points 3, 4, 0 and 1 are released.
        for (POSITION pos = pa;;) {
            ReleaseSeamLink(m_CtrlPoints.GetAt(pos));
            if (pos == pb) break;
            pos = CCtrlPointList::NextPosition(pos);
            if (!pos) pos = m_CtrlPoints.GetHeadPosition();
        }
        a->m_pSeam = start;
        b->m_pSeam = end;
    }
    // When no width is left on the curve this deletes start and end as well, so a caller must not
    // use them after the call.
    ReleaseAllWhenZero(this, m_CtrlPoints);
    SetModified(-1);
}

// Gives the whole curve one allowance, held by a single record plus the axis points of a symmetric
// piece. The curve takes over the record, and a record with both widths zero is deleted, which
// leaves the curve without any.
void CGPCurve::SetSeamAllowanceWhole(CGSeamAllowance* record) {
    if (!record) return;
    CGDPPoint *A = nullptr, *B = nullptr;
    if (GetPattern()) GetPattern()->GetSymmetryAxis(&A, &B);
    CGPCtrlPoint* p = A ? FindCtrlPointByPoint(A) : nullptr;
    CGPCtrlPoint* q = B ? FindCtrlPointByPoint(B) : nullptr;
    // The record may already sit on its owner, so it is spared here while all others go.
    for (CGPCtrlPoint* c : m_CtrlPoints)
        if (c->m_pSeam != record) ReleaseSeamLink(c);
    CGPCtrlPoint* owner = record->m_pOwner;
    if (record->m_nWidthBefore == 0 && record->m_nWidthAfter == 0) {
        // The owner lets go of the record before it is deleted, or it would keep a dangling
        // pointer.
        if (owner && owner->m_pSeam == record) owner->m_pSeam = nullptr;
        delete record;
    } else {
        // On a symmetric piece the fold stretch between the axis points has no
        // allowance: the axis points end and start the seam.
        // An axis point that owns the record keeps its fold side at 0 too.
        if (p && q && p != q) {
            // Both widths are read before the record is changed. If p owns a record of 10 and 12,
            // its after width becomes 0, and q must still get 0 and 12.
            const int before = record->m_nWidthBefore, after = record->m_nWidthAfter;
            if (p != owner) p->m_pSeam = new CGSeamAllowance(p, before, 0, 1, 0, nullptr);
            else record->m_nWidthAfter = 0;
            if (q != owner) q->m_pSeam = new CGSeamAllowance(q, 0, after, 1, 0, nullptr);
            else record->m_nWidthBefore = 0;
        }
        if (owner) owner->m_pSeam = record;
    }
    SetModified(-1);
}

// Sets the record at one design point and takes it over. An earlier record of the owner is
// released, while one that is already attached stays in place.
void CGPCurve::SetSeamAllowanceAtPoint(CGSeamAllowance* record) {
    if (!record || !record->m_pOwner) return;
    CGPCtrlPoint* owner = record->m_pOwner;
    CGDPPoint *A = nullptr, *B = nullptr;
    if (GetPattern()) GetPattern()->GetSymmetryAxis(&A, &B);
    // Going forwards, the fold runs from A to B, so A loses its after width and B its before
    // width, as in SetSeamAllowanceWhole.
    if (owner->m_pPoint && owner->m_pPoint == A) {
        record->m_nCornerType = SEAM_CORNER_MITRE;
        record->m_nWidthAfter = 0;
    } else if (owner->m_pPoint && owner->m_pPoint == B) {
        record->m_nCornerType = SEAM_CORNER_MITRE;
        record->m_nWidthBefore = 0;
    }
    // Further control points on the same design point carry a copy of the values,
    // so each shows the record (a record has exactly one owner).
    for (CGPCtrlPoint* c : m_CtrlPoints) {
        if (c->m_pPoint != owner->m_pPoint) continue;
        if (c->m_pSeam != record) ReleaseSeamLink(c);
        if (c != owner)
            c->m_pSeam = new CGSeamAllowance(c, record->m_nWidthBefore, record->m_nWidthAfter, record->m_nCornerType,
                                             record->m_nExtension, nullptr);
    }
    owner->m_pSeam = record;
    // Runs after the record is attached, so its widths count. If everything on the curve is zero,
    // the record itself is deleted here.
    ReleaseAllWhenZero(this, m_CtrlPoints);
    SetModified(-1);
}

// Removes the stitch record of a point and switches off the groups of its neighbours that ran to
// it. The neighbours come first, because the record being removed decides which of them are
// touched.
void CGPCurve::ReleaseStitch(CGPCtrlPoint* point) {
    if (!point || !point->m_pStitch) return;
    const POSITION at = FindCtrlPoint(point);
    // Finds the nearest other control point with a stitch record, wrapping round the ring, or null
    // when this point holds the only one.
    auto partner = [&](bool forwards) -> CGPCtrlPoint* {
        for (POSITION pos = at;;) {
            pos = forwards ? CCtrlPointList::NextPosition(pos) : CCtrlPointList::PrevPosition(pos);
            if (!pos) pos = forwards ? m_CtrlPoints.GetHeadPosition() : m_CtrlPoints.GetTailPosition();
            if (pos == at) return nullptr;
            CGPCtrlPoint* c = m_CtrlPoints.GetAt(pos);
            if (c->m_pStitch) return c;
        }
    };
    // The partner keeps its record while its other group still draws a line;
    // only the group that ran to this point is switched off.
    auto update = [&](bool forwards) {
        CGPCtrlPoint* p = partner(forwards);
        if (!p) return;
        // Seen from a later partner, the backward group leads to this point; seen from an earlier
        // one, the forward group does. With records at points 1, 3 and 5, releasing 3 drops the
        // backward group of 5 and the forward group of 1.
        CGStitchGroup& keep = forwards ? p->m_pStitch->m_forward : p->m_pStitch->m_backward;
        CGStitchGroup& drop = forwards ? p->m_pStitch->m_backward : p->m_pStitch->m_forward;
        if (keep.m_bEnabled) {
            drop.m_bEnabled = 0;
        } else {
            delete p->m_pStitch;
            p->m_pStitch = nullptr;
        }
    };
    auto updateEarlier = [&] { update(false); };
    auto updateLater = [&] { update(true); };
    if (at) {
        const CGSeamParam& r = *point->m_pStitch;
        if (r.m_forward.m_nLength != 0) {
            if (r.m_backward.m_bEnabled) updateEarlier();
        } else {
            const bool backward = r.m_backward.m_bEnabled != 0;
            if (r.m_forward.m_bEnabled) updateLater();
            // With only two records both calls look at the same partner. The search starts afresh
            // each time, so a partner deleted by the first call is not touched again.
            if (backward) updateEarlier();
        }
    }
    delete point->m_pStitch;
    point->m_pStitch = nullptr;
}

// Reads the stored values at a design point. Returns 0, with the outputs untouched, only when the
// point is not on the curve; a curve without records gives 1 and zero widths.
int CGPCurve::GetSeamAllowanceAt(const CGDPPoint* point, int* before, int* after, int* corner, int* extension) const {
    const POSITION at = [&]() -> POSITION {
        for (POSITION pos = m_CtrlPoints.GetHeadPosition(); pos;) {
            const POSITION here = pos;
            if (m_CtrlPoints.GetNext(pos)->m_pPoint == point) return here;
        }
        return nullptr;
    }();
    if (!at) return 0;
    *before = *after = *extension = 0;
    *corner = SEAM_CORNER_MITRE;
    const CGPCtrlPoint* c = m_CtrlPoints.GetAt(at);
    if (const CGSeamAllowance* s = c->m_pSeam) {
        *before = s->m_nWidthBefore;
        *after = s->m_nWidthAfter;
        *corner = s->m_nCornerType;
        *extension = s->m_nExtension;
        return 1;
    }
    // Without a record of its own, a point lies on the stretch between its neighbours. With 10 and
    // 12 on the earlier record and 15 and 8 on the later one, it gets 12 before and 15 after.
    auto walk = [&](bool forwards) -> const CGSeamAllowance* {
        for (POSITION pos = at;;) {
            pos = forwards ? CCtrlPointList::NextPosition(pos) : CCtrlPointList::PrevPosition(pos);
            if (!pos) pos = forwards ? m_CtrlPoints.GetHeadPosition() : m_CtrlPoints.GetTailPosition();
            if (pos == at) return nullptr;
            if (const CGSeamAllowance* s = m_CtrlPoints.GetAt(pos)->m_pSeam) return s;
        }
    };
    const CGSeamAllowance* prev = walk(false);
    if (!prev) return 1;
    *before = prev->m_nWidthAfter;
    if (const CGSeamAllowance* next = walk(true)) *after = next->m_nWidthBefore;
    return 1;
}

// Reads the seam values at any place on the outline of a size, rebuilding the size first if it has
// changed. Unlike GetSeamAllowanceAt, it resets the outputs even when it returns 0.
int CGPCurve::GetSeamAllowanceAtPoint(int size, int x, int y, int* before, int* after, int* corner,
                                      int* extension) {
    *before = *after = *extension = 0;
    *corner = SEAM_CORNER_MITRE;
    if (!ValidSize(size)) return 0;
    RebuildIfChanged(size);
    // A copy, because the place asked for may be inserted below and the stored outline must not
    // change.
    CPointList L = BuiltAt(static_cast<std::size_t>(size)).polyline;
    CPoint snapped;
    double d = 0.0;
    POSITION start = nullptr, vertex = nullptr, end = nullptr;
    if (!LocateOnClosedPolyline(L, UnitsPerMM() * kPlaceTolMM, x, y, snapped, d, start, vertex, end)) return 0;
    // The point goes in with the coordinates asked for, not the snapped ones, so the exact
    // comparison in the loop below finds it.
    if (!vertex) L.InsertAfter(start, CPoint(x, y));
    CSeamVertexList V;
    SeamVerticesOf(size, L, &V);
    if (V.size() < 3) return 0;
    CSeamOutline::InterpolateWidths(V);
    for (const CSeamVertex& v : V) {
        if (v.x != x || v.y != y) continue;
        *before = v.widthBefore;
        *after = v.widthAfter;
        *corner = v.cornerType;
        *extension = v.extension;
        return 1;
    }
    return 1;
}

// Measures how far the edge at the owner of the linked record runs on until it meets the mitred
// seam line of this curve. The outline is put together locally, and each case without a usable
// corner or crossing returns 0.
int CGPCurve::ComputeLinkedExtension(int size, CGSeamAllowance* linked) {
    if (!linked || m_CtrlPoints.GetCount() <= 2 || !ValidSize(size)) return 0;
    if (!IsSquareCorner(linked->m_nCornerType)) return 0;
    if (!linked->m_pOwner || !linked->m_pOwner->m_pPoint) return 0;
    CKindPointList typed;
    BuildTypedPoints(size, &typed);
    CPointList L;
    for (const CKindPoint& k : typed) L.AddTail(CPoint(k.x, k.y));
    if (CGPattern* piece = GetPattern(); piece && size < piece->GetSizeListCount()) {
        POSITION pos = piece->GetFirstInSize(size);
        CGPPrimitive* item = nullptr;
        while (piece->FindNextInSizeAt(size, PK_DART | PK_PLEAT, &pos, &item)) {
            // Pleats are always worked in, darts only with sub-kind 1 or 4.
            if (item->GetKind() == PK_PLEAT || item->GetSubKind() == 1 || item->GetSubKind() == 4)
                FoldItemIntoBorder(item, size, L);
        }
    }
    RemoveDuplicatePoints(L);
    CSeamVertexList V;
    for (const CPoint& p : L) V.push_back(CSeamVertex{p.x, p.y, SEAM_CORNER_NONE, 0, 0, 0});
    for (const CGPCtrlPoint* c : m_CtrlPoints) {
        const CGSeamAllowance* s = c->m_pSeam;
        if (!s || !c->m_pPoint) continue;
        const CPoint P = c->m_pPoint->GetPos(size);
        for (CSeamVertex& v : V) {
            if (v.Point() != P) continue;
            v.widthBefore = s->m_nWidthBefore;
            v.widthAfter = s->m_nWidthAfter;
            // Corners that are linked themselves count as plain mitres without extension. The
            // result thus never waits for the extension of another link, which could lead back to
            // this one.
            v.cornerType = s->m_pLink ? SEAM_CORNER_MITRE : s->m_nCornerType;
            v.extension = s->m_pLink ? 0 : s->m_nExtension;
            break;
        }
    }
    CPointList M;
    BuildMitredOutline(size, V, &M);
    const CPoint P = linked->m_pOwner->m_pPoint->GetPos(size);
    // The owner has to be a vertex of the folded outline exactly; a point that the folds removed
    // gives no extension.
    const POSITION at = FindPointInList(L, P.x, P.y);
    if (!at || M.IsEmpty()) return 0;
    // Walk 1 mm along the outline each way; a ring shorter than that ends after
    // one full turn at the point itself.
    const double u = UnitsPerMM();
    // Returns the first vertex at or beyond the distance, with no point set in between. With 100
    // units to the millimetre and vertices 40 and 130 along the way, it is the one at 130.
    auto walk = [&](bool forwards) {
        double sum = 0.0;
        CPoint prev = P;
        POSITION pos = at;
        for (int steps = 0; steps <= L.GetCount(); ++steps) {
            const CPoint q = L.GetAt(pos);
            double d = 0.0;
            PointDistanceEx(prev, q, d);
            sum += d;
            if (sum >= u) return q;
            prev = q;
            pos = forwards ? CPointList::NextPosition(pos) : CPointList::PrevPosition(pos);
            if (!pos) pos = forwards ? L.GetHeadPosition() : L.GetTailPosition();
        }
        return P;
    };
    const CPoint B = walk(false), F = walk(true);
    // The ring is closed so that the ray can also hit the stretch from the last vertex to the
    // first.
    if (M.GetTail() != M.GetHead()) M.AddTail(M.GetHead());
    // For a square end the incoming edge is carried on past P, otherwise the outgoing edge is
    // carried back. With P at (1000, 0) and B at (800, 0), D is (200, 0), and a crossing at (1150,
    // 0) gives an extension of 150.
    const CPoint D = linked->m_nCornerType == SEAM_CORNER_SQUARE_AT_END ? CPoint(P.x - B.x, P.y - B.y) : CPoint(P.x - F.x, P.y - F.y);
    // Happens when the walk found no vertex far enough away and returned P; there is no direction
    // to follow then.
    if (D.x == 0 && D.y == 0) return 0;
    const CPoint Q(P.x + D.x, P.y + D.y);
    CPointList X;
    if (IntersectRayPolyline(P.x, P.y, Q.x, Q.y, M, X) == 0) return 0;
    // Where the seam line touches P itself, that hit would win with distance 0, so it is dropped
    // while another remains.
    while (X.GetCount() > 1) {
        POSITION self = X.Find(P);
        if (!self) break;
        X.RemoveAt(self);
    }
    int dist = 0;
    const CPoint N = NearestPointInList(P.x, P.y, X, dist);
    return RoundClamp(std::hypot(static_cast<double>(N.x) - P.x, static_cast<double>(N.y) - P.y));
}
