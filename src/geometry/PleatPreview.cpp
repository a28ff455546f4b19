#include "geometry/PleatPreview.h"

#include "geometry/Distances.h"
#include "geometry/Offsets.h"
#include "geometry/PointInPolygon.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"

#include <cmath>

namespace {

constexpr double kMarkAngle = 1.134464;  // 65 degrees

// The polyline's direction at p: the vertex at least one millimetre further on,
// turned about p by the angle of the given sine and cosine. 0 when p is not on
// the polyline or nothing follows it.
int TurnedDirection(int unitsPerMm, const CPointList& poly, const CPoint& p, double sine, double cosine,
                    CPoint& out) {
    CPoint v;
    VertexAtDistanceOnOpen(poly, p.x, p.y, unitsPerMm, v);
    if (v == p) return 0;
    RotatePointInPlace(v, p, sine, cosine);
    out = v;
    return 1;
}

}  // namespace

std::vector<PleatLinePlace> OneSidedPleatLinePlaces(int unitsPerMm, const CPointList& segment, int count, int length,
                                                    const CPointList& border, int* spacingOut) {
    std::vector<PleatLinePlace> places;
    const double spacing = count > 0 ? ExactPolylineLength(segment) / (count + 1) : 0.0;
    const int r = length < 0 ? static_cast<int>(spacing) : length;
    if (spacingOut) *spacingOut = static_cast<int>(spacing);
    if (segment.GetCount() < 2) return places;
    for (int i = 1; i <= count; ++i) {
        CPoint q, normal;
        if (!PointAtDistanceFromPos(segment, segment.GetHeadPosition(), i * spacing, q)) continue;
        if (!TurnedDirection(unitsPerMm, segment, q, 1.0, 0.0, normal)) continue;
        CPoint a = q, b = q;
        IntersectLine2PCirclePt(q, normal, q.x, q.y, r, a, b);
        const CPoint probe = PointTowards(q, a, unitsPerMm);
        places.push_back({q, IsPointInPolygonOrOn(probe.x, probe.y, border) ? a : b});
    }
    return places;
}

std::vector<PleatLinePlace> ThroughPleatLinePlaces(const CPointList& upper, const CPointList& lower, int count) {
    std::vector<PleatLinePlace> places;
    if (count <= 0 || upper.GetCount() < 2 || lower.GetCount() < 2) return places;
    const double s1 = ExactPolylineLength(upper) / (count + 1), s2 = ExactPolylineLength(lower) / (count + 1);
    std::vector<CPoint> starts, ends;
    for (int i = 1; i <= count; ++i) {
        CPoint p;
        if (PointAtDistanceFromPos(upper, upper.GetHeadPosition(), i * s1, p)) starts.push_back(p);
        if (PointAtDistanceFromPos(lower, lower.GetTailPosition(), -i * s2, p)) ends.push_back(p);
    }
    for (std::size_t i = 0; i < starts.size() && i < ends.size(); ++i) places.push_back({starts[i], ends[i]});
    return places;
}

std::array<CPointList, 3> KnifePleatMarks(int unitsPerMm, const CPointList& sideA, const CPointList& sideB,
                                          int startOffset, int spacing, int otherSide) {
    std::array<CPointList, 3> marks;
    if (sideA.GetCount() < 2 || sideB.GetCount() < 2) return marks;
    const double angle = otherSide ? kMarkAngle : -kMarkAngle;
    for (int k = 0; k < 3; ++k) {
        const double d = startOffset + static_cast<double>(k) * spacing;
        CPoint r, direction, end;
        PointAtDistanceFromPos(sideA, sideA.GetHeadPosition(), d, r);
        CPointList hits;
        if (TurnedDirection(unitsPerMm, sideA, r, std::sin(angle), std::cos(angle), direction) &&
            IntersectLine2PPolyline(r.x, r.y, direction.x, direction.y, sideB, hits) > 0) {
            end = hits.GetHead();
        } else {
            PointAtDistanceFromPos(sideB, sideB.GetHeadPosition(), d, end);
        }
        marks[static_cast<std::size_t>(k)].AddTail(r);
        marks[static_cast<std::size_t>(k)].AddTail(end);
    }
    return marks;
}
