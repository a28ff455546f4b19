// The seam-allowance stretch under a point: what the eraser takes away.
#include "model/piece/GPCurve.h"

#include "geometry/Distances.h"
#include "geometry/PolylineLocate.h"
#include "model/elements/GDPPoint.h"
#include "model/piece/GPCtrlPoint.h"

#include <vector>

namespace {
// The index of the list point nearest to p; -1 for an empty list.
int NearestIndex(const CPointList& list, CPoint p) {
    int best = -1, i = 0;
    double bestDistance = 0.0;
    for (const CPoint& q : list) {
        double d = 0.0;
        PointDistanceEx(p, q, d);
        if (best < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
        ++i;
    }
    return best;
}
// The index of the segment of the ring nearest to p (the last one closes it).
int NearestSegment(const CPointList& ring, CPoint p) {
    std::vector<CPoint> v;
    for (const CPoint& q : ring) v.push_back(q);
    const std::size_t n = v.size();
    int best = 0;
    double bestDistance = -1.0;
    for (std::size_t i = 0; i < n; ++i) {
        const CPoint a = v[i], b = v[(i + 1) % n];
        const double dx = double(b.x) - a.x, dy = double(b.y) - a.y, len2 = dx * dx + dy * dy;
        double t = len2 > 0.0 ? ((double(p.x) - a.x) * dx + (double(p.y) - a.y) * dy) / len2 : 0.0;
        t = t < 0.0 ? 0.0 : t > 1.0 ? 1.0 : t;
        const double ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y, d = ex * ex + ey * ey;
        if (bestDistance < 0.0 || d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}
}  // namespace

int CGPCurve::PickSeamParts(int size, CPoint point, double tol, double* distance, CGPolyPartList* out) {
    out->RemoveAll();
    if (!ValidSize(size) || !HasSeamAllowance()) return 0;
    const CPointList seam = SeamPolylineRef(size);
    CPoint snapped;
    double d = 0.0;
    POSITION a = nullptr, b = nullptr, c = nullptr;
    if (seam.GetCount() < 2 || !LocateOnPolyline(seam, tol, point.x, point.y, snapped, d, a, b, c)) return 0;
    const CPointList own = PolylineRef(size);
    // The control points with seam records, in ring order, by where they lie on the outline.
    struct Bound {
        CGPCtrlPoint* point;
        int at;
    };
    std::vector<Bound> bounds;
    for (CGPCtrlPoint* cp : m_CtrlPoints) {
        if (!cp->m_pSeam || !cp->m_pPoint || size >= cp->m_pPoint->GetPosCount()) continue;
        bounds.push_back({cp, NearestIndex(own, cp->m_pPoint->GetPos(size))});
    }
    if (bounds.empty()) return 0;
    const int here = NearestSegment(own, snapped);
    // The last bound at or before the hit starts the stretch (the ring wraps).
    std::size_t start = bounds.size() - 1;
    for (std::size_t i = 0; i < bounds.size(); ++i)
        if (bounds[i].at <= here) start = i;
    CGPolyPart part;
    part.m_pElement1 = bounds[start].point;
    // A single record bounds nothing on its other side.
    part.m_pElement2 = bounds.size() > 1 ? bounds[(start + 1) % bounds.size()].point : nullptr;
    // The cut line between the places nearest to the two bounds.
    const int from = NearestIndex(seam, bounds[start].point->m_pPoint->GetPos(size));
    const auto* end = static_cast<CGPCtrlPoint*>(part.m_pElement2);
    const int to = end ? NearestIndex(seam, end->m_pPoint->GetPos(size)) : seam.GetCount() - 1;
    std::vector<CPoint> points;
    for (const CPoint& p : seam) points.push_back(p);
    const int n = static_cast<int>(points.size());
    for (int i = from;; i = (i + 1) % n) {
        part.m_points.AddTail(points[static_cast<std::size_t>(i)]);
        if (i == to || static_cast<int>(part.m_points.GetCount()) > n) break;
    }
    out->AddTail(part);
    *distance = d;
    return 1;
}
