// The curve's stored body, copy, clone and scale, its element references, the
// hit tests and picks, and turning it counter-clockwise.
#include "model/piece/GPCurve.h"

#include "geometry/Distances.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "settings/Settings.h"
#include "model/piece/GBorder.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GGradeDataLabel.h"
#include "model/piece/GPattern.h"
#include "model/piece/GSeamAllowance.h"
#include "model/piece/GSeamParam.h"
#include "model/elements/GStyle.h"
#include "model/file/StoredForm.h"

#include <cfloat>
#include <cmath>

namespace {
// The smallest stored control point: seven ints and two absent-record flags.
constexpr ULONGLONG kMinCtrlPointBytes = 9 * 4;
}  // namespace

// Reads the count and the points in the order Store wrote them. What CGPPrimitive::Store writes
// ahead of the count must have been read before this.
int CGPCurve::Load(CArchive& ar) {
    // A count beyond what the rest of the file can hold is a damaged file.
    const int n = ReadInt32Count(ar, kMinCtrlPointBytes);
    for (int i = 0; i < n; ++i) {
        auto* p = new CGPCtrlPoint(this);
        // The point joins the list before it is read, so the curve still holds it if reading
        // throws.
        m_CtrlPoints.AddTail(p);
        p->Load(ar);
    }
    return 1;
}

int CGPCurve::Store(CArchive& ar) {
    CGPPrimitive::Store(ar);
    ar << m_CtrlPoints.GetCount();
    for (CGPCtrlPoint* p : m_CtrlPoints) p->Store(ar);
    return 1;
}

int CGPCurve::StoreSize(int size, CArchive& ar, int mirrored) {
    // Brings the built data of this size up to date before the base class stores the size.
    RebuildIfChanged(size);
    CGPPrimitive::StoreSize(size, ar, mirrored);
    return 1;
}

// Appends copies with this curve as their owner; points already held stay in front of them. A
// source that is no curve changes nothing.
void CGPCurve::CopyFrom(const CGPPrimitive* other) {
    const auto* source = dynamic_cast<const CGPCurve*>(other);
    if (!source) return;
    for (const CGPCtrlPoint* p : source->m_CtrlPoints) {
        auto* copy = new CGPCtrlPoint(this);
        copy->CopyFrom(p);
        m_CtrlPoints.AddTail(copy);
    }
}

// Makes a curve of the same kind, gives it clones of the control points and adds it to the same
// piece. The clone exists before its points, because each point is created for its owner.
CGPPrimitive* CGPCurve::Clone(CGDPPrimitiveList* sources, CGDPPrimitiveList* copies, int flag) {
    CGPattern* piece = GetPattern();
    CGPCurve* clone = nullptr;
    switch (GetKind()) {
    case PK_BORDER: clone = new CGBorder(piece); break;
    case PK_INNER_BORDER: clone = new CGInnerBorder(piece); break;
    case PK_SEAM_LINE: clone = new CGSeamLine(piece); break;
    default: clone = new CGInnerSeamLine(piece); break;
    }
    CCtrlPointList points;
    for (const CGPCtrlPoint* p : m_CtrlPoints) points.AddTail(p->Clone(clone, sources, copies, flag));
    clone->SetCtrlPoints(points, 0);
    // The border link is passed on as it stands, so the clone points at the source's border and
    // not at a copy of it.
    if (auto* line = dynamic_cast<CGSeamLine*>(this))
        static_cast<CGSeamLine*>(clone)->SetBorder(line->GetBorder(), line->GetFlag());
    else if (auto* inner = dynamic_cast<CGInnerSeamLine*>(this); inner && GetKind() == PK_INNER_SEAM_LINE)
        static_cast<CGInnerSeamLine*>(clone)->SetBorder(inner->GetBorder(), inner->GetFlag());
    // Added last, when points and border are set. Without a piece the clone is only returned.
    if (piece) piece->AddPrimitive(clone);
    return clone;
}

void CGPCurve::Scale(double factor) {
    for (CGPCtrlPoint* p : m_CtrlPoints) {
        if (CGSeamAllowance* s = p->m_pSeam) {
            s->m_nWidthBefore = RoundClamp(s->m_nWidthBefore * factor);
            s->m_nWidthAfter = RoundClamp(s->m_nWidthAfter * factor);
            s->m_nExtension = RoundClamp(s->m_nExtension * factor);
        }
        if (CGSeamParam* r = p->m_pStitch) {
            for (CGStitchGroup* g : {&r->m_backward, &r->m_forward})
                for (int* v : {&g->m_nDistanceA, &g->m_nDistanceB, &g->m_nDistanceC, &g->m_nPatternLength,
                               &g->m_nPatternHeight, &g->m_nLength})
                    *v = RoundClamp(*v * factor);
        }
    }
    SetModified(-1);
}

void CGPCurve::ResolveRefs() {
    for (CGPCtrlPoint* p : m_CtrlPoints) p->ResolveRefs();
}

// The tangent points count as used too, not just the points on the outline.
void CGPCurve::MarkElementsUsed() {
    for (CGPCtrlPoint* p : m_CtrlPoints)
        for (CGDPPoint* e : {p->m_pPoint, p->m_pStartTangent, p->m_pEndTangent})
            if (e) e->SetUsed(1);
}

void CGPCurve::RegisterWithElements() {
    for (CGPCtrlPoint* p : m_CtrlPoints)
        for (CGDPPoint* e : {p->m_pPoint, p->m_pStartTangent, p->m_pEndTangent})
            if (e) e->AddDependant(this);
}

void CGPCurve::ReplaceElement(CGDPPrimitive* oldElement, CGDPPrimitive* newElement) {
    // If newElement is null or no design point, the cast gives null and the matching control
    // points are left without one; the hit tests pass over such points.
    auto* replacement = dynamic_cast<CGDPPoint*>(newElement);
    bool any = false;
    for (CGPCtrlPoint* p : m_CtrlPoints) {
        // The null test keeps a null oldElement from matching control points that have no design
        // point.
        if (p->m_pPoint && p->m_pPoint == oldElement) {
            p->m_pPoint = replacement;
            any = true;
        }
    }
    if (any) SetModified(-1);
}

// Lists the points on the outline in ring order, without the tangent points that UsesElement also
// looks at. A design point used twice is listed twice.
void CGPCurve::GetElements(CGDPPrimitiveList* list) {
    list->RemoveAll();
    for (CGPCtrlPoint* p : m_CtrlPoints)
        if (p->m_pPoint) list->AddTail(p->m_pPoint);
}

int CGPCurve::UsesElement(const CGDPPrimitive* element) {
    // An absent tangent is null, so a null element would otherwise match it.
    if (!element) return 0;
    for (const CGPCtrlPoint* p : m_CtrlPoints)
        if (p->m_pPoint == element || p->m_pStartTangent == element || p->m_pEndTangent == element) return 1;
    return 0;
}

int CGPCurve::ReplacePrimitive(CGPPrimitive*, CGPPrimitive*) { return 0; }

// ---- hit tests ---------------------------------------------------------------------

int CGPCurve::HitTest(int size, int x, int y, double tol, CPoint* nearest, double* distance) {
    if (!ValidSize(size)) return 0;
    RebuildIfChanged(size);
    const CPointList& poly = BuiltAt(static_cast<std::size_t>(size)).polyline;
    if (poly.GetCount() < 2) return 0;
    POSITION a = nullptr, b = nullptr, c = nullptr;
    // The polyline is taken as closed, so the side from its last point to its first can be hit as
    // well. The places found in a, b and c are not needed here.
    return LocateOnClosedPolyline(poly, tol, x, y, *nearest, *distance, a, b, c);
}

int CGPCurve::HitTestPoint(int size, int x, int y, double tol, CGDPPrimitive** element, double* distance) {
    if (!ValidSize(size)) return 0;
    RebuildIfChanged(size);
    if (BuiltAt(static_cast<std::size_t>(size)).kindPoints.size() < 2) return 0;
    // Strictly closer than the tolerance.
    double best = tol;
    CGDPPoint* found = nullptr;
    for (CGPCtrlPoint* p : m_CtrlPoints) {
        if (!p->m_pPoint) continue;
        double d = 0.0;
        PointDistanceEx(p->m_pPoint->GetPos(size), CPoint(x, y), d);
        // With tol = 5 a point at exactly 5 is missed here, while NearestCtrlPoint accepts it. Of
        // two points equally near, the first in the ring wins.
        if (d < best) {
            best = d;
            found = p->m_pPoint;
        }
    }
    if (!found) return 0;
    *element = found;
    *distance = best;
    return 1;
}

int CGPCurve::HitTestEx(int size, int x, int y, double tol, CGDPPrimitive** first, CGDPPrimitive** second,
                        CPoint* hit, double* distance) {
    CGPCtrlPoint *start = nullptr, *end = nullptr;
    int type = 0;
    // A hit on the outline may come back without a pair of control points, so both are tested
    // before use.
    if (!PickSegment(size, x, y, tol, &start, &end, hit, distance, &type, nullptr)) return 0;
    *first = start ? start->m_pPoint : nullptr;
    *second = end ? end->m_pPoint : nullptr;
    return 1;
}

namespace {
// The three picks start from the largest double and take a candidate at
// exactly the tolerance.
template <class Take, class Result>
int NearestCtrlPoint(const CCtrlPointList& points, int size, int x, int y, double tol, Take take, Result* result,
                     double* distance) {
    double best = DBL_MAX;
    CGPCtrlPoint* found = nullptr;
    for (CGPCtrlPoint* p : points) {
        if (!p->m_pPoint || !take(p)) continue;
        double d = 0.0;
        PointDistanceEx(p->m_pPoint->GetPos(size), CPoint(x, y), d);
        if (d < best) {
            best = d;
            found = p;
        }
    }
    // The tolerance is applied only to the nearest point, after the search; the outputs stay
    // untouched on a miss.
    if (!found || best > tol) return 0;
    *distance = best;
    // The type of result selects at compile time whether the control point or its design point is
    // handed back.
    if constexpr (std::is_same_v<Result, CGPCtrlPoint*>)
        *result = found;
    else
        *result = found->m_pPoint;
    return 1;
}
}  // namespace

// Types in the mask can be picked whatever is displayed; other points only while their kind,
// grading or not, is switched on.
bool CGPCurve::OffersCtrlPoint(const CGPCtrlPoint* p) {
    return (p->m_nType & CPT_MASK_ALWAYS_PICKED) || (p->m_bGrading && g_ShowGradePoints) ||
           (!p->m_bGrading && g_ShowNonGradePoints);
}

int CGPCurve::PickCtrlPoint(int size, int x, int y, double tol, CGDPPrimitive** element, double* distance) {
    // No rebuild is needed: the positions are read from the design points, not from the built
    // outline.
    if (!ValidSize(size)) return 0;
    return NearestCtrlPoint(m_CtrlPoints, size, x, y, tol, OffersCtrlPoint, element, distance);
}

int CGPCurve::PickCtrlPointByGrading(int size, int x, int y, double tol, CGPCtrlPoint** point, double* distance,
                                     int wantGrading, int wantNonGrading) {
    if (!ValidSize(size)) return 0;
    auto takes = [&](const CGPCtrlPoint* p) {
        // Both the display switch and the caller's wish must allow a point. Unlike in
        // OffersCtrlPoint, no type is exempt.
        return (p->m_bGrading && g_ShowGradePoints && wantGrading) ||
               (!p->m_bGrading && g_ShowNonGradePoints && wantNonGrading);
    };
    return NearestCtrlPoint(m_CtrlPoints, size, x, y, tol, takes, point, distance);
}

int CGPCurve::PickGradeLabel(int x, int y, double tol, CGGradeDataLabel** label, double* distance) {
    CGradeLabelNearest nearest;
    for (CGPCtrlPoint* p : m_CtrlPoints) nearest.Offer(p->m_pGradeLabel, x, y, tol);
    return nearest.Take(tol, label, distance);
}

// Finds the direction in the base size alone and turns the one list that serves all sizes. Without
// a style, size 0 is used.
void CGPCurve::MakeCounterClockwise() {
    if (m_CtrlPoints.IsEmpty()) return;
    const CGStyle* style = GetStyle();
    const int base = style ? style->GetBaseSizeIndex() : 0;
    // The outline from the segments alone; darts and pleats are not worked in.
    CKindPointList typed;
    BuildTypedPoints(base, &typed);
    CPointList outline;
    for (const CKindPoint& k : typed) outline.AddTail(CPoint(k.x, k.y));
    if (IsClockwise(outline)) {
        CCtrlPointList turned;
        // The first point stays first and the rest follow backwards: A B C D becomes A D C B. The
        // points themselves are not copied, only their order changes.
        turned.AddTail(m_CtrlPoints.GetHead());
        for (POSITION p = m_CtrlPoints.GetTailPosition(); p != m_CtrlPoints.GetHeadPosition();)
            turned.AddTail(m_CtrlPoints.GetPrev(p));
        m_CtrlPoints = turned;
        // Going the other way, the side by which a curve left a point is now the one by which it
        // arrives, so the tangents change places.
        for (CGPCtrlPoint* p : m_CtrlPoints) std::swap(p->m_pStartTangent, p->m_pEndTangent);
    }
    // The curve is marked as modified even when its direction was already right.
    SetModified(-1);
}
