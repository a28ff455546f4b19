// Two border points as a piece's fold axis: their order, every size's axis on
// one line, the seam allowance along the axis edge, and the notches and
// quilting boundary at the axis.
#include "tools/pieceops/SymmetryOps.h"
#include "tools/pieceops/SymmetryHelpers.h"

#include "geometry/Distances.h"
#include "geometry/GeomConst.h"
#include "geometry/Offsets.h"
#include "geometry/PointInPolygon.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "geometry/PolylineParts.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GCurveRange.h"
#include "model/kinds/GNotchBase.h"
#include "model/kinds/GQuiltLines.h"
#include "model/piece/GGrainLine.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "model/piece/GSeamAllowance.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

bool OnOneCurve(const CGPCtrlPoint* a, const CGPCtrlPoint* b) {
    return a && b && a != b && a->m_pCurve && a->m_pCurve == b->m_pCurve && a->m_pPoint && b->m_pPoint &&
           a->m_pCurve->GetPattern();
}


// The counter-clockwise part of the curve's polyline in the size from P to Q.
bool PartCCW(int size, const CGPCtrlPoint* p, const CGPCtrlPoint* q, CPointList* out) {
    CPointList outline;
    p->m_pCurve->GetPolyline(size, &outline);
    const CPoint a = p->m_pPoint->GetPos(size), b = q->m_pPoint->GetPos(size);
    return ExtractClosedPartCCW(symops::UnitsOf(symops::PieceOf(p)), outline, a.x, a.y, b.x, b.y, *out) != 0;
}

// The lengths of the counter-clockwise parts A to B and B to A; false when
// either cannot be cut.
bool PartLengths(int size, const CGPCtrlPoint* a, const CGPCtrlPoint* b, int* ab, int* ba) {
    CPointList partAB, partBA;
    if (!PartCCW(size, a, b, &partAB) || !PartCCW(size, b, a, &partBA)) return false;
    *ab = PolylineLength(partAB);
    *ba = PolylineLength(partBA);
    return true;
}

std::vector<CGNotchBase*> NotchesOf(CGPattern* piece, bool withSeamLineNotches) {
    std::vector<CGNotchBase*> out;
    for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;) {
        CGPPrimitive* item = piece->GetNextPrimitive(pos);
        const int kind = item->GetKind();
        if (kind != PK_NOTCH && !(withSeamLineNotches && kind == PK_SEAM_LINE_NOTCH)) continue;
        if (auto* notch = dynamic_cast<CGNotchBase*>(item)) out.push_back(notch);
    }
    return out;
}

// A notch stands at a point when that is its only reference and it lies
// within 0.1 mm of it in the base size. Only notches placed by distance have
// their angle set or turned; deleting takes one placed at the point too.
bool StandsAt(const CGNotchBase* notch, const CGDPPoint* point, bool byDistanceOnly = true) {
    CNotchPlacement placement;
    notch->GetPlacement(&placement);
    if (placement.pointA != point || placement.pointB) return false;
    if (placement.mode == NOTCH_AT_CTRL_POINT) return !byDistanceOnly;
    if (placement.mode != NOTCH_BY_DISTANCE) return false;
    CGPattern* piece = notch->GetPattern();
    const int base = symops::BaseOf(piece);
    const int offset = base < static_cast<int>(placement.distances.size())
                           ? placement.distances[static_cast<std::size_t>(base)]
                           : 0;
    return std::abs(offset) < 0.1 * symops::UnitsOf(piece);
}

void GiveNotchAngle(CGNotchBase* notch, double angle) {
    CNotchAttributes attributes = notch->GetNotchAttributes();
    attributes.angle = angle;
    notch->SetNotchAttributes(attributes);
    notch->SetModified(-1);
}

double Normalised(double degrees) {
    while (degrees < 0.0) degrees += 360.0;
    while (degrees > 360.0) degrees -= 360.0;
    return degrees;
}

}  // namespace

void OrderAxisPoints(CGPCtrlPoint*& a, CGPCtrlPoint*& b) {
    if (!OnOneCurve(a, b)) return;
    int ab = 0, ba = 0;
    if (PartLengths(symops::BaseOf(symops::PieceOf(a)), a, b, &ab, &ba) && ba < ab) std::swap(a, b);
}

void ClearAxisSeamAllowance(int size, CGPCtrlPoint* a, CGPCtrlPoint* b) {
    if (!OnOneCurve(a, b)) return;
    int ab = 0, ba = 0;
    if (!PartLengths(size, a, b, &ab, &ba)) return;
    if (ba < ab) std::swap(a, b);
    if (a->m_pSeam) a->m_pSeam->m_nWidthAfter = 0;
    if (b->m_pSeam) b->m_pSeam->m_nWidthBefore = 0;
    a->m_pCurve->SetModified(-1);
}

void AlignSizesOnAxis(CGPCtrlPoint* a, CGPCtrlPoint* b) {
    if (!OnOneCurve(a, b)) return;
    CGPattern* piece = symops::PieceOf(a);
    const int base = symops::BaseOf(piece), sizes = symops::SizesOf(piece);
    CGDPPoint *pa = a->m_pPoint, *pb = b->m_pPoint;
    std::vector<CGDPPoint*> points;
    for (POSITION pos = piece->GetFirstCtrlPointPosition(); pos;)
        if (auto* p = dynamic_cast<CGDPPoint*>(piece->GetNextCtrlPoint(pos))) points.push_back(p);
    CGDPPoint *g1 = nullptr, *g2 = nullptr;
    CGPPrimitive* found = nullptr;
    if (piece->FindInSize(base, PK_GRAIN_LINE, &found))
        if (auto* grain = dynamic_cast<CGGrainLine*>(found)) grain->GetEnds(&g1, &g2);
    const CPoint a0 = pa->GetPos(base), b0 = pb->GetPos(base);
    if (a0 == b0) return;
    const double tol = 0.1 * symops::UnitsOf(piece);
    const auto moved = [&](const CGDPPoint* g, int s) {
        double d = 0.0;
        PointDistanceEx(g->GetPos(s), g->GetPos(base), d);
        return d > tol;
    };
    for (int s = 0; s < sizes; ++s) {
        if (s == base) continue;
        const CPoint ae = pa->GetPos(s), be = pb->GetPos(s);
        CPoint f;
        FootOnLinePts(a0, b0, ae, f);
        const CSize d = f - ae;
        CPoint be1 = be + d;
        double cosA = 1.0, sinA = 0.0;
        AngleCosSin(f, be1, a0, b0, cosA, sinA);
        const auto place = [&](CGDPPoint* p) {
            CPoint q = p->GetPos(s) + d;
            RotatePointInPlace(q, f, sinA, cosA);
            p->SetPos(s, q.x, q.y);
        };
        const bool grainFollows = g1 && g2 && moved(g1, s) && moved(g2, s);
        for (CGDPPoint* p : points) {
            if (p == pa) continue;
            if ((p == g1 || p == g2) && !grainFollows) continue;
            place(p);
        }
        pa->SetPos(s, f.x, f.y);
    }
    piece->MarkChanged(-1);
    for (int s = 0; s < sizes; ++s)
        if (s != base) piece->MarkSizeChanged(s);
}

void SetAxisPointNotchAngle(CGPCtrlPoint* point) {
    CGPattern* piece = symops::PieceOf(point);
    if (!piece || !point->m_pPoint) return;
    const int base = symops::BaseOf(piece);
    CPointList outline;
    point->m_pCurve->GetPolyline(base, &outline);
    for (CGNotchBase* notch : NotchesOf(piece, false)) {
        if (!StandsAt(notch, point->m_pPoint)) continue;
        CGNotchGeometryList drawn;
        notch->GetGeometry(base, &drawn);
        if (drawn.GetCount() == 1) GiveNotchAngle(notch, PointInPolygon(drawn.GetHead().m_Base, outline) == -1 ? 180 : 0);
        for (int s = 0; s < symops::SizesOf(piece); ++s) notch->Rebuild(s);
    }
}

void DeleteNotchesAtPoint(CGPCtrlPoint* point) {
    CGPattern* piece = symops::PieceOf(point);
    if (!piece || !point->m_pPoint) return;
    for (CGNotchBase* notch : NotchesOf(piece, false))
        if (StandsAt(notch, point->m_pPoint, false)) piece->DeletePrimitive(-1, notch);
}

void DeleteAxisEdgeNotches(CGPCtrlPoint* a, CGPCtrlPoint* b) {
    if (!OnOneCurve(a, b)) return;
    CGPattern* piece = symops::PieceOf(a);
    const int base = symops::BaseOf(piece), u = symops::UnitsOf(piece);
    std::vector<CGNotchBase*> notches;
    for (CGNotchBase* notch : NotchesOf(piece, true))
        if (notch->UsesPrimitive(a->m_pCurve)) notches.push_back(notch);
    CPointList part;
    if (notches.empty() || !PartCCW(base, a, b, &part)) return;
    for (CGNotchBase* notch : notches) {
        if (!piece->FindPrimitive(notch)) continue;
        CGNotchGeometryList drawn;
        notch->GetGeometry(base, &drawn);
        bool inside = drawn.IsEmpty();
        for (const CGNotchGeometry& g : drawn) {
            CPointList before, after;
            if (PolylineStartToPoint(u, part, g.m_Base.x, g.m_Base.y, before) &&
                PolylinePointToEnd(u, part, g.m_Base.x, g.m_Base.y, after) && PolylineLength(before) > u &&
                PolylineLength(after) > u)
                inside = true;
        }
        if (inside) piece->DeletePrimitive(-1, notch);
    }
}

void ReanchorQuiltingBoundary(int size, CGPCtrlPoint* a, CGPCtrlPoint* b) {
    if (!OnOneCurve(a, b)) return;
    CGPattern* piece = symops::PieceOf(a);
    CGPPrimitive* found = nullptr;
    if (!piece->FindInSize(size, PK_QUILT_LINES, &found)) return;
    auto* quilt = dynamic_cast<CGQuiltLines*>(found);
    if (!quilt || quilt->GetRangeCount() != 1) return;
    CGCurveRangeList ranges;
    quilt->GetRanges(&ranges);
    CGCurveRange* range = ranges.front();
    if (range->m_pCurve != a->m_pCurve || !range->m_pStart || range->m_pStart != range->m_pEnd) return;
    int ab = 0, ba = 0;
    if (!PartLengths(size, a, b, &ab, &ba)) return;
    const bool fromA = ba < ab;
    range->m_pStart = fromA ? a->m_pPoint : b->m_pPoint;
    range->m_pEnd = fromA ? b->m_pPoint : a->m_pPoint;
    quilt->SetModified(-1);
}

void TurnAxisEndNotches(CGPCtrlPoint* a, CGPCtrlPoint* b) {
    if (!OnOneCurve(a, b)) return;
    CGPattern* piece = symops::PieceOf(a);
    const int base = symops::BaseOf(piece), u = symops::UnitsOf(piece);
    std::vector<std::pair<CGNotchBase*, CGDPPoint*>> found;
    for (CGNotchBase* notch : NotchesOf(piece, true)) {
        if (!notch->UsesPrimitive(a->m_pCurve)) continue;
        if (StandsAt(notch, a->m_pPoint)) found.emplace_back(notch, a->m_pPoint);
        else if (StandsAt(notch, b->m_pPoint)) found.emplace_back(notch, b->m_pPoint);
    }
    if (found.empty()) return;
    CPointList outline;
    a->m_pCurve->GetPolyline(base, &outline);
    for (auto& [notch, at] : found) {
        CGNotchGeometryList drawn;
        notch->GetGeometry(base, &drawn);
        if (drawn.GetCount() != 1) continue;
        const double angle = Normalised(notch->GetNotchAttributes().angle);
        if (!(std::fabs(angle) <= 1.0 || std::fabs(angle - 180.0) <= 1.0 || std::fabs(angle - 360.0) <= 1.0))
            continue;
        const CPoint r = at->GetPos(base);
        CPoint p1, p2;
        if (!PointAtDistanceOnClosed(outline, r.x, r.y, -u, p1) || !PointAtDistanceOnClosed(outline, r.x, r.y, u, p2))
            continue;
        double cosA = 1.0, sinA = 0.0;
        AngleCosSin(r, p1, r, p2, cosA, sinA);
        double e = std::asin(std::clamp(sinA, -1.0, 1.0));
        if (cosA < 0.0) e = kPi - e;
        while (e < 0.0) e += 2.0 * kPi;
        while (e >= 2.0 * kPi) e -= 2.0 * kPi;
        const double g = (2.0 * kPi - e) / 2.0;
        CPoint s = p1;
        RotatePointInPlace(s, r, std::sin(-g), std::cos(-g));
        AngleCosSin(r, s, r, drawn.GetHead().m_Base, cosA, sinA);
        double turned = std::asin(std::clamp(sinA, -1.0, 1.0)) * 180.0 / kPi;
        if (cosA < 0.0) turned = 180.0 - turned;
        GiveNotchAngle(notch, Normalised(turned));
    }
}
