// Lengths along a curve: from a design point to a place on the outline and on
// to a second point, and grading a point on the curve so that it keeps its
// fraction of the stretch between the control points around it in every size.
#include "model/piece/GPCurve.h"

#include "geometry/Distances.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "geometry/PolylineParts.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"

#include <vector>

namespace {
// Points on the curve are found for grading within 0.01 mm.
constexpr double kGradeTolMM = 0.01;
}  // namespace

int CGPCurve::MeasureAlongCurve(int size, int x, int y, const CGDPPoint* a, const CGDPPoint* b, int* total) {
    *total = 0;
    if (!a || !b || !ValidSize(size)) return 0;
    const CPoint PA = a->GetPos(size), PB = b->GetPos(size);
    CKindPointList typed;
    GetTypedPoints(size, &typed);
    std::vector<CPoint> K;
    for (const CKindPoint& k : typed) K.push_back(CPoint(k.x, k.y));
    const int n = static_cast<int>(K.size());
    int ia = -1, ib = -1;
    for (int i = 0; i < n; ++i) {
        if (K[static_cast<std::size_t>(i)] == PA) ia = i;
        if (K[static_cast<std::size_t>(i)] == PB) ib = i;
    }
    // Callers pass points of the curve; others measure nothing.
    if (ia < 0 || ib < 0) return 0;
    std::vector<CPoint> M;
    const int steps = ia == ib ? n : (ib - ia + n) % n;
    for (int k = 0; k <= steps; ++k) M.push_back(K[static_cast<std::size_t>((ia + k) % n)]);
    CPointList L;
    for (const CPoint& p : M) L.AddTail(p);
    CPoint snapped;
    double d = 0.0;
    POSITION start = nullptr, vertex = nullptr, end = nullptr;
    int h = -1;
    bool inserted = false;
    if (LocateOnPolyline(L, UnitsPerMM(), x, y, snapped, d, start, vertex, end)) {
        // Only a vertex at the point itself ends the walk there; a point off
        // the path, even one nearest a corner, is measured from the start of
        // its segment to the point.
        inserted = !vertex || snapped != CPoint(x, y);
        h = L.IndexOf(inserted ? start : vertex);
    }
    double whole = 0.0, partial = 0.0;
    for (int l = 0; l + 1 < static_cast<int>(M.size()); ++l) {
        double step = 0.0;
        PointDistanceEx(M[static_cast<std::size_t>(l)], M[static_cast<std::size_t>(l) + 1], step);
        whole += step;
        if (l < h) partial += step;
    }
    if (inserted && h >= 0) {
        double rest = 0.0;
        PointDistanceEx(M[static_cast<std::size_t>(h)], CPoint(x, y), rest);
        partial += rest;
    }
    *total = RoundClamp(whole);
    return RoundClamp(partial);
}

namespace {
// The part of a segment's polyline between two of its control points.
bool StretchOf(const CGPCurve* curve, int type, int size, const CCtrlPointList& segment, const CGPCtrlPoint* from,
               const CGPCtrlPoint* to, int u, CPointList* part) {
    CPointList poly;
    curve->BuildSegmentPolyline(type, size, segment, &poly);
    const CPoint a = from->m_pPoint->GetPos(size), b = to->m_pPoint->GetPos(size);
    return ExtractOpenPart(u, poly, a.x, a.y, b.x, b.y, *part) != 0;
}
}  // namespace

void CGPCurve::GradePointAlongCurve(int size, CGDPPoint* point) {
    if (!point || !ValidSize(size)) return;
    const int u = UnitsPerMM();
    const CPoint P = point->GetPos(size);
    CGPCtrlPoint *start = nullptr, *end = nullptr;
    CPoint H;
    double d = 0.0;
    int type = 0;
    CCtrlPointList segment;
    if (!PickSegment(size, P.x, P.y, u * kGradeTolMM, &start, &end, &H, &d, &type, &segment)) return;
    if (!start || !end || !start->m_pPoint || !end->m_pPoint) return;
    CPointList part, head;
    if (!StretchOf(this, type, size, segment, start, end, u, &part)) return;
    PolylineStartToPoint(u, part, H.x, H.y, head);
    double lenPart = 0.0, lenHead = 0.0;
    PolylineLengthEx(part, lenPart);
    PolylineLengthEx(head, lenHead);
    if (lenPart < 1.0) return;
    const double r = lenHead / lenPart;
    const CGStyle* style = GetStyle();
    const int sizes = style ? style->GetSizeCount() : 0;
    for (int i = 0; i < sizes; ++i) {
        if (i == size) continue;
        CPointList other;
        // A size whose stretch cannot be taken keeps the point where it is.
        if (!StretchOf(this, type, i, segment, start, end, u, &other) || other.IsEmpty()) continue;
        double len = 0.0;
        PolylineLengthEx(other, len);
        CPoint Q;
        PointAtDistanceOnOpen(u, other, other.GetHead().x, other.GetHead().y, len * r, Q);
        point->SetPos(i, Q.x, Q.y);
    }
}
