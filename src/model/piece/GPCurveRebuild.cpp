// Rebuilding a size of a curve: typed points from the segments, darts and
// pleats worked in, seam values placed, cut line, stitch lines, the unfolded
// outlines of a symmetric piece and the bounds.
#include "model/piece/GPCurve.h"

#include "geometry/Distances.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "geometry/RectMapping.h"
#include "model/piece/GBorder.h"
#include "model/elements/GDPPoint.h"
#include "model/kinds/GDartPleat.h"
#include "model/piece/GPattern.h"
#include "model/piece/GSeamAllowance.h"
#include "model/elements/GStyle.h"

#include <cmath>

namespace {
// Outline vertices closer than this are one place for the seam: a vertex
// without seam data goes.
constexpr double kSeamMergeMM = 0.1;
// The unfolded halves meet on the axis; slivers are trimmed this far out.
constexpr double kFoldSmoothMM = 8.0;
// The kinds that change the shape of a border or seam line. Rebuild, GetDraftedPolyline and
// OnPrimitiveChanged share this mask, so a kind added here has to be one that FoldItemIntoBorder
// can work in.
constexpr int kFoldKinds = PK_DART | PK_PLEAT | PK_SEAM_LINE_DART | PK_SEAM_LINE_PLEAT;
}  // namespace

// The builder gets the address of the stored polyline of the size, not a copy, and null for an
// invalid size. Rebuild therefore has to fill built.polyline before it asks for the seam outline.
CSeamOutline CGPCurve::SeamBuilder(int size) const {
    return CSeamOutline(UnitsPerMM(), ValidSize(size) ? &BuiltAt(static_cast<std::size_t>(size)).polyline : nullptr);
}

void CGPCurve::BuildSeamOutline(int size, const CSeamVertexList& vertices, CPointList* out) {
    SeamBuilder(size).BuildSeamOutline(vertices, *out);
}

void CGPCurve::BuildMitredOutline(int size, const CSeamVertexList& vertices, CPointList* out) {
    SeamBuilder(size).BuildMitredOutline(vertices, *out);
}

// Copies the polyline into seam vertices and puts each seam record on the first vertex with
// exactly the position of its control point. A control point that is no vertex of the polyline is
// passed over. Returns 1 when at least one record found its place, otherwise 0.
int CGPCurve::SeamVerticesOf(int size, const CPointList& polyline, CSeamVertexList* out) const {
    out->clear();
    for (const CPoint& p : polyline) out->push_back(CSeamVertex{p.x, p.y, SEAM_CORNER_NONE, 0, 0, 0});
    int placed = 0;
    for (CGPCtrlPoint* c : m_CtrlPoints) {
        CGSeamAllowance* seam = c->m_pSeam;
        if (!seam || !c->m_pPoint) continue;
        const CPoint P = c->m_pPoint->GetPos(size);
        for (CSeamVertex& v : *out) {
            if (v.Point() != P) continue;
            v.cornerType = seam->m_nCornerType;
            v.widthBefore = seam->m_nWidthBefore;
            v.widthAfter = seam->m_nWidthAfter;
            // A linked corner has its extension worked out for the size, while an unlinked one
            // uses the same stored value in every size.
            v.extension = seam->m_pLink ? seam->GetExtensionInSize(size) : seam->m_nExtension;
            placed = 1;
            break;
        }
    }
    return placed;
}

void CGPCurve::BuildSeamCorner(int size, CPoint prev, int prevWidth, CPoint P, int widthBefore, int widthAfter,
                               int cornerType, int extension, CPoint next, int nextWidth,
                               const CPointList& reference, CPointList* out) const {
    out->RemoveAll();
    SeamBuilder(size).BuildCorner(prev, prevWidth, P, widthBefore, widthAfter, cornerType, extension, next, nextWidth,
                                  reference, *out);
}

void CGPCurve::SmoothOutlineAt(CPointList* ring, CPoint x, int limit) const {
    CSeamOutline(UnitsPerMM(), nullptr).SmoothOutlineAt(*ring, x, limit);
}

// Strings the segment polylines into one open ring and gives each point a kind: 1 or 2 where it
// falls on the first or second opening control point, 0 elsewhere. Nothing is stored on the curve,
// so it can also be used for a size that stays marked as changed.
void CGPCurve::BuildTypedPoints(int size, CKindPointList* out) const {
    out->RemoveAll();
    POSITION stop = nullptr;
    POSITION pos = FindFirstCorner(&stop);
    CCtrlPointList segment;
    for (int type; (type = GetNextSegment(stop, &pos, &segment)) != 0;) {
        CPointList poly;
        BuildSegmentPolyline(type, size, segment, &poly);
        POSITION cursor = segment.GetHeadPosition();
        for (const CPoint& p : poly) {
            CKindPoint k{p.x, p.y, 0};
            const CGPCtrlPoint* c = cursor ? segment.GetAt(cursor) : nullptr;
            if (c && c->m_pPoint && c->m_pPoint->GetPos(size) == p) {
                k.kind = c->m_nType == CPT_OPENING_FIRST ? 1 : c->m_nType == CPT_OPENING_SECOND ? 2 : 0;
                // The cursor moves on only after a match, so control points are met in their order
                // along the segment. It stops at the last one instead of running off the list.
                if (CCtrlPointList::NextPosition(cursor)) cursor = CCtrlPointList::NextPosition(cursor);
            }
            // A point repeating the one before (segments share their ends) goes.
            if (out->IsEmpty() || !(out->GetTail() == k)) out->AddTail(k);
        }
    }
    // The last segment ends where the first began. The ring is kept open, so the closing repeat
    // goes.
    if (out->GetCount() > 2 && out->GetTail() == out->GetHead()) out->RemoveTail();
}

// For a changed size with no dart or pleat on this curve, the polyline is put together from the
// typed points alone, without seams, stitch lines or a write to the stored outlines. Every other
// case goes through GetPolyline.
void CGPCurve::GetDraftedPolyline(int size, CPointList* out) {
    if (!ValidSize(size) || !IsChanged(size) || m_CtrlPoints.GetCount() < 3) {
        GetPolyline(size, out);
        return;
    }
    CGPattern* piece = GetPattern();
    if (piece && size < piece->GetSizeListCount()) {
        POSITION pos = piece->GetFirstInSize(size);
        CGPPrimitive* item = nullptr;
        while (piece->FindNextInSizeAt(size, kFoldKinds, &pos, &item)) {
            CGPCurve *b1 = nullptr, *b2 = nullptr;
            // One fold item on this curve is enough to decide, because the typed points do not
            // contain the folded shape.
            if (GetFoldBorders(item, &b1, &b2) && (b1 == this || b2 == this)) {
                GetPolyline(size, out);
                return;
            }
        }
    }
    // As Rebuild makes it before the seams.
    CKindPointList kinds;
    BuildTypedPoints(size, &kinds);
    out->RemoveAll();
    for (const CKindPoint& k : kinds) out->AddTail(CPoint(k.x, k.y));
    RemoveDuplicatePoints(*out);
}

// Makes all outlines of one size in dependency order: typed points, folds, seam line, stitch
// lines, unfolded outlines, bounds. Each step reads what the earlier ones stored, so the steps
// cannot be swapped freely.
void CGPCurve::Rebuild(int size) {
    if (!ValidSize(size)) return;
    const std::size_t s = static_cast<std::size_t>(size);
    CCurveOutlines& built = BuiltForRebuild(s);
    built.polyline.RemoveAll();
    built.seamPolyline.RemoveAll();
    built.kindPoints.clear();
    // Fewer than three points make no outline; the size stays changed.
    if (m_CtrlPoints.GetCount() < 3) return;
    CPointList drafted;
    {
        CKindPointList typed;
        BuildTypedPoints(size, &typed);
        // These are the points before folding and before duplicates are removed, so an index into
        // kindPoints need not fit the final polyline.
        built.kindPoints.reserve(static_cast<std::size_t>(typed.GetCount()));
        for (const CKindPoint& k : typed) built.kindPoints.push_back(k);
        for (const CKindPoint& k : typed) drafted.AddTail(CPoint(k.x, k.y));
    }
    CGPattern* piece = GetPattern();
    if (piece && size < piece->GetSizeListCount()) {
        POSITION pos = piece->GetFirstInSize(size);
        CGPPrimitive* item = nullptr;
        // Each item is worked into the result of the items before it, since drafted is changed in
        // place.
        while (piece->FindNextInSizeAt(size, kFoldKinds, &pos, &item)) {
            CGPCurve *b1 = nullptr, *b2 = nullptr;
            if (GetFoldBorders(item, &b1, &b2) && (b1 == this || b2 == this))
                FoldItemIntoBorder(item, size, drafted);
        }
    }
    RemoveDuplicatePoints(drafted);
    // Moved, not copied: the folds above still saw no polyline of this size.
    built.polyline = std::move(drafted);
    const CPointList& L = built.polyline;

    CSeamVertexList vertices;
    // The flag is set before BuildUnfolded and the bounds below, which both read it.
    m_bHasSeamAllowance = SeamVerticesOf(size, L, &vertices);
    if (m_bHasSeamAllowance) {
        // The limit is compared squared, which saves the root. With 100 units to the millimetre t
        // is 10: a step of (6, 7) gives 85 < 100 and counts as one place, a step of (6, 8) gives
        // exactly 100 and does not.
        const double t = UnitsPerMM() * kSeamMergeMM;
        CSeamVertexList merged;
        for (const CSeamVertex& v : vertices) {
            if (!merged.empty()) {
                const CSeamVertex& prev = merged.back();
                const double dx = static_cast<double>(v.x) - prev.x, dy = static_cast<double>(v.y) - prev.y;
                if (dx * dx + dy * dy < t * t) {
                    // Of two close vertices the one with seam data wins: a plain newcomer is
                    // skipped, and a plain predecessor is replaced. Two vertices that both carry
                    // data stay, so no record is lost.
                    if (v.cornerType == SEAM_CORNER_NONE) continue;
                    // The reference prev is dead after the pop and must not be read below this
                    // line.
                    if (prev.cornerType == SEAM_CORNER_NONE) merged.pop_back();
                }
            }
            merged.push_back(v);
        }
        BuildSeamOutline(size, merged, &built.seamPolyline);
    } else {
        built.seamPolyline = L;
    }
    // BuildUnfolded mirrors built.stitchParts, so the stitch lines have to be up to date before it
    // runs.
    BuildStitchLines(size);
    const bool axis = piece && piece->HasSymmetryAxis();
    if (axis) BuildUnfolded(size);
    // Empty lists are kept out of the extent, so a missing outline cannot pull the bounds
    // anywhere.
    CRect bounds = L.IsEmpty() ? CRect() : PointListExtent(L);
    auto unite = [&](const CPointList& list) {
        if (!list.IsEmpty()) bounds.UnionRect(bounds, PointListExtent(list));
    };
    if (m_bHasSeamAllowance) unite(built.seamPolyline);
    if (axis) {
        unite(built.unfoldedPolyline);
        unite(built.unfoldedSeamPolyline);
    }
    SetBoundsCache(size, bounds);
    m_ScreenValid[s] = 0;
}

namespace {
// The crossing of the ray from `from` through `to` (or, when it misses, from
// `to` through `from`) with the closed ring nearest to `to`, ignoring crossings
// within t of it while others remain.
bool AxisCrossing(CPoint from, CPoint to, const CPointList& closedRing, double t, CPoint* out) {
    CPointList hits;
    // The opposite direction is tried only when the first ray hits nothing at all.
    if (IntersectRayPolyline(from.x, from.y, to.x, to.y, closedRing, hits) == 0)
        IntersectRayPolyline(to.x, to.y, from.x, from.y, closedRing, hits);
    // The loop stops at one hit, so a ring that the axis meets only at its own end point still
    // yields that point.
    while (hits.GetCount() > 1) {
        POSITION near = FindPointNearest(hits, to.x, to.y, t);
        if (!near) break;
        hits.RemoveAt(near);
    }
    if (hits.IsEmpty()) return false;
    int d = 0;
    *out = NearestPointInList(to.x, to.y, hits, d);
    return true;
}

// The index of x on the ring, inserting it into the segment it lies on.
bool PlaceOnRing(CPointList& ring, CPoint x, double t, POSITION* where) {
    CPoint snapped;
    double d = 0.0;
    POSITION start = nullptr, vertex = nullptr, end = nullptr;
    if (!LocateOnClosedPolyline(ring, t, x.x, x.y, snapped, d, start, vertex, end)) return false;
    *where = vertex ? vertex : ring.InsertAfter(start, x);
    return true;
}

// Unfolds a half outline about the axis: the drafted half from C2 to C1, then
// its mirror image back. False when the axis does not cross it twice.
bool Unfold(CPointList& P, CPoint A, CPoint B, CPoint E, CPoint F, double t, CPoint* c1, CPoint* c2) {
    if (P.GetCount() < 3) return false;
    CPointList closed = P;
    closed.AddTail(closed.GetHead());
    if (!AxisCrossing(E, A, closed, t, c1) || !AxisCrossing(F, B, closed, t, c2)) return false;
    POSITION p1 = nullptr, p2 = nullptr;
    // Both crossings become real vertices of P, so the walk below can start and stop on them. The
    // position p1 has to survive the second insertion.
    if (!PlaceOnRing(P, *c1, t, &p1) || !PlaceOnRing(P, *c2, t, &p2)) return false;
    CPointList H;
    // Runs forwards from c2 to c1 and wraps at the tail, which selects the drafted half whichever
    // vertex heads the list.
    for (POSITION pos = p2;;) {
        H.AddTail(P.GetAt(pos));
        if (pos == p1) break;
        pos = CPointList::NextPosition(pos);
        if (!pos) pos = P.GetHeadPosition();
    }
    CPointList reversed, M;
    // Reversing first makes the mirror image run on from c1 back to c2. A half c2, X, c1 becomes
    // c1, X', c2; without its ends it leaves X', and the whole ring is c2, X, c1, X'.
    ReversePointList(H, reversed);
    MirrorPointList2P(reversed, A, B, M);
    // Both ends lie on the axis and are their own mirror images, so keeping them would double c1
    // and c2.
    if (M.GetCount() >= 2) {
        M.RemoveHead();
        M.RemoveTail();
    }
    P = H;
    P.AddTail(M);
    return true;
}
}  // namespace

// Works on copies of the outline and seam line and stores them at the end. When the piece gives no
// two axis points, the stored results equal the plain outlines.
void CGPCurve::BuildUnfolded(int size) {
    CCurveOutlines& built = BuiltForRebuild(static_cast<std::size_t>(size));
    CPointList P = built.polyline, S = built.seamPolyline;
    CGPattern* piece = GetPattern();
    CGDPPoint *pa = nullptr, *pb = nullptr;
    if (piece) piece->GetSymmetryAxis(&pa, &pb);
    const int u = UnitsPerMM();
    const double t = u * kSeamMergeMM;
    if (pa && pb) {
        const CPoint A = pa->GetPos(size), B = pb->GetPos(size);
        double a, b, c;
        GetLineCoefficients(A, B, a, b, c);
        const int kind = GetKind();
        // An inner curve is not joined across the axis: its result is the mirror image alone,
        // while the drafted curve stays in built.polyline.
        if (kind == PK_INNER_BORDER || kind == PK_INNER_SEAM_LINE) {
            MirrorPointList(P, a, b, c, P);
            MirrorPointList(S, a, b, c, S);
        } else {
            const double axisLen = std::hypot(static_cast<double>(B.x) - A.x, static_cast<double>(B.y) - A.y);
            // The step is 2 mm, but at most half the axis, so that E and F do not pass each other.
            // With 100 units to the millimetre an axis of 1000 gives 200, and one of 300 gives
            // 150.
            const double d = axisLen > 2.0 * u ? 2.0 * u : axisLen / 2.0;
            CPointList ab;
            ab.AddTail(A);
            ab.AddTail(B);
            CPoint E = A, F = B;
            PointAtDistanceOnOpenExtend(u, ab, A.x, A.y, d, E);
            PointAtDistanceOnOpenExtend(u, ab, B.x, B.y, -d, F);
            CPoint c1, c2;
            const bool unfolded = Unfold(P, A, B, E, F, t, &c1, &c2);
            const int limit = RoundClamp(kFoldSmoothMM * u);
            if (unfolded) {
                // The plain outline is smoothed at the crossings only for a border whose seam-line
                // partner has its flag set, or for a seam line whose own flag is clear. The cut
                // line below is smoothed whenever it unfolds.
                bool cleanUp = false;
                if (auto* border = dynamic_cast<CGBorder*>(this))
                    cleanUp = border->GetSeamLinePartner() && border->GetSeamLinePartner()->GetFlag();
                else if (auto* line = dynamic_cast<CGSeamLine*>(this))
                    cleanUp = !line->GetFlag();
                if (cleanUp) {
                    SmoothOutlineAt(&P, c1, limit);
                    SmoothOutlineAt(&P, c2, limit);
                }
            }
            if (m_bHasSeamAllowance) {
                CPoint s1, s2;
                if (Unfold(S, A, B, E, F, t, &s1, &s2)) {
                    SmoothOutlineAt(&S, s1, limit);
                    SmoothOutlineAt(&S, s2, limit);
                }
            } else {
                // Taken after the smoothing of P, so both outlines agree when there is no
                // allowance.
                S = P;
            }
        }
        // Holds the mirror images only; the drafted parts stay in stitchParts. Copying the part
        // first keeps its other fields.
        built.unfoldedStitchParts.RemoveAll();
        for (const CGPolyPart& part : built.stitchParts) {
            CGPolyPart copy = part;
            MirrorPointList(part.m_points, a, b, c, copy.m_points);
            if (!copy.m_points.IsEmpty()) built.unfoldedStitchParts.AddTail(copy);
        }
    }
    built.unfoldedPolyline = P;
    built.unfoldedSeamPolyline = S;
}

void CGPCurve::OnPrimitiveChanged(int size, CGPPrimitive* changed) {
    // Seam-line darts and pleats fold into the seam line as the others into
    // the border, so a change of either refolds the curve it sits on.
    if (!changed || !(changed->GetKind() & kFoldKinds) || !GetPattern()) return;
    CGPCurve *b1 = nullptr, *b2 = nullptr;
    // The result needs no check: both pointers start as null, and this is never null.
    GetFoldBorders(changed, &b1, &b2);
    if (b1 == this) GetPattern()->UpdatePrimitiveInSize(size, this, 0);
    if (b2 == this) GetPattern()->UpdatePrimitiveInSize(size, this, 0);
}
