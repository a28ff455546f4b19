// Small point-list operations shared by the drafting tools and the key-point fitting.
#include "geometry/PointListOps.h"

#include <cmath>

int FindPointIndexInArray(int x, int y, const CPoint* points, int count) {
    if (points == nullptr) return -1;
    for (int i = 0; i < count; ++i)
        if (points[i].x == x && points[i].y == y) return i;
    return -1;
}

void AppendPointsReversed(CPointList& target, const CPointList& source) {
    // AddHead of a whole list walks it from its tail, which is exactly this
    // operation; it also copies first when the source is the target.
    target.AddHead(source);
}

std::vector<CPoint> PointListToVector(const CPointList& list) {
    std::vector<CPoint> v;
    v.reserve(static_cast<std::size_t>(list.GetCount()));
    for (const CPoint& p : list) v.push_back(p);
    return v;
}

CPointList VectorToPointList(const std::vector<CPoint>& points) {
    CPointList list;
    for (const CPoint& p : points) list.AddTail(p);
    return list;
}

double SquaredDistance(const CPoint& a, const CPoint& b) {
    const double dx = static_cast<double>(a.x) - b.x, dy = static_cast<double>(a.y) - b.y;
    return dx * dx + dy * dy;
}

double ExactDistance(const CPoint& a, const CPoint& b) { return std::sqrt(SquaredDistance(a, b)); }
