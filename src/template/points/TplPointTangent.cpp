/*
 * Places a point where a common tangent of two circles touches the first one. ConstructPosition
 * takes both circles through GetCircle and leaves the geometry to CircleTangentPoint, with the two
 * side flags choosing among the tangents. The circles are ordinary references of the base class,
 * so Load and CopyFrom set their indices and LinkReferences makes them pointers again. The
 * remaining methods answer whether the point belongs to a given curve, line or crossing.
 */
#include "template/points/TplPointTangent.h"

#include "template/TplStyle.h"
#include "template/curves/TplCurve.h"
#include "template/elements/TplLine.h"

#include "geometry/Distances.h"
#include "geometry/PointsLines.h"
#include "geometry/PointConstructions.h"
#include "platform/Archive.h"
#include "platform/Rounding.h"

#include <cmath>

void CTplPointCircleTangent::SetCircles(CTplCurve* first, CTplCurve* second, int side1, int side2) {
    m_pCircle1 = first;
    m_pCircle2 = second;
    m_nSide1 = side1;
    m_nSide2 = side2;
    // Recomputing comes last, as the position depends on both circles and both sides.
    RecomputeAll();
}

int CTplPointCircleTangent::GetCircle(int size, CTplCurve* curve, CPoint& centre, int& radius) {
    if (!curve) return 0;
    switch (curve->GetSubKind()) {
    case 3:
    case 4:
    case 7:
    case 8: return curve->GetCentreAndRadius(size, centre, radius);
    default: return 0;
    }
}

CTplElement* CTplPointCircleTangent::Clone() const {
    auto* copy = new CTplPointCircleTangent(GetStyle(), GetColor());
    // The copy lives in the same style and shares the two circles. SetCircles also computes its
    // position; visibility is set apart because the constructor takes only the colour.
    copy->SetCircles(m_pCircle1, m_pCircle2, m_nSide1, m_nSide2);
    copy->SetVisible(IsVisible());
    return copy;
}

int CTplPointCircleTangent::Load(CArchive& ar) {
    // The colour is stored whatever the version.
    LoadHeadWithColour(ar);
    // The order must match Store: the two indices as References() lists them, then the sides. The
    // pointers are not touched here.
    ar >> m_nIdxCircle1 >> m_nIdxCircle2 >> m_nSide1 >> m_nSide2;
    return 1;
}

int CTplPointCircleTangent::Store(CArchive& ar) const {
    StoreRecordHead(ar);
    StoreReferenceIndices(ar);
    ar << m_nSide1 << m_nSide2;
    return 1;
}

void CTplPointCircleTangent::CopyFrom(const CTplElement* source) {
    const auto* from = dynamic_cast<const CTplPointCircleTangent*>(source);
    if (!from) return;
    // Only indices are taken over for the circles, while the sides are plain values and can be
    // copied directly. The dirty mark makes the position be worked out anew.
    CopyHeadAndReferences(*from);
    m_nSide1 = from->m_nSide1;
    m_nSide2 = from->m_nSide2;
    MarkDirty(-1);
}

int CTplPointCircleTangent::IsOnCurve(const CTplElement* curve) const {
    // Only the first circle counts, because the tangent point lies on that one; the second merely
    // fixes the tangent's direction.
    return curve && curve == m_pCircle1 ? 1 : 0;
}

int CTplPointCircleTangent::IsOnLine(const CTplElement* line) const {
    const auto* l = dynamic_cast<const CTplLine*>(line);
    if (!l) return 0;
    CTplPoint* a = nullptr;
    CTplPoint* b = nullptr;
    l->GetEndElements(a, b);
    // The end elements are asked first; the end points, a separate query, decide only if neither
    // of those is this point.
    if (a == this || b == this) return 1;
    l->GetEndPoints(a, b);
    return a == this || b == this ? 1 : 0;
}

int CTplPointCircleTangent::IsIntersectionOf(const CTplElement* a, const CTplElement* b, int x, int y) {
    if (!a || !b || !GetStyle()) return 0;
    // Sorts the pair so that the line is in a and the curve in b, whichever way round the caller
    // passed them.
    if (a->GetKind() == kCurve) std::swap(a, b);
    if (a->GetKind() != kLine || b->GetKind() != kCurve || b != m_pCircle1) return 0;
    CTplPoint* e1 = nullptr;
    CTplPoint* e2 = nullptr;
    static_cast<const CTplLine*>(a)->GetEndElements(e1, e2);
    if (e1 != this && e2 != this) return 0;
    CPoint at;
    // The match is exact to the unit and made at the base size, so x and y must be base-size
    // coordinates.
    return GetPosition(GetStyle()->GetBaseSizeIndex(), at) && at == CPoint(x, y) ? 1 : 0;
}

int CTplPointCircleTangent::ConstructPosition(int size, int& x, int& y) {
    CPoint c1, c2;
    int r1 = 0, r2 = 0;
    if (!GetCircle(size, m_pCircle1, c1, r1) || !GetCircle(size, m_pCircle2, c2, r2)) return 0;
    CPoint p;
    if (!CircleTangentPoint(c1, r1, c2, r2, m_nSide1, m_nSide2, p)) return 0;
    x = p.x;
    y = p.y;
    return 1;
}
