/*
 * Reduces a few key points to a rectangle, or tests a position against them. The two bounds
 * functions each make one pass over a caller's array, the second turning every point first, while
 * the hit test tries the key points before the polygon. Nothing is kept between calls.
 */
#include "geometry/PointBounds.h"

#include "geometry/Distances.h"
#include "geometry/PointInPolygon.h"
#include "geometry/PointsLines.h"
#include "platform/Lists.h"

#include <algorithm>
#include <climits>

CRect BoundsOfPoints(const CPoint* points, int count) {
    long long x0 = LLONG_MAX, y0 = LLONG_MAX, x1 = LLONG_MIN, y1 = LLONG_MIN;
    for (int i = 0; i < count; ++i) {
        x0 = std::min<long long>(x0, points[i].x);
        y0 = std::min<long long>(y0, points[i].y);
        x1 = std::max<long long>(x1, points[i].x);
        y1 = std::max<long long>(y1, points[i].y);
    }
    // Must come before the casts: with no points the extremes still hold their 64-bit start
    // values, which do not fit an int.
    if (count <= 0) return CRect(0, 0, 0, 0);
    const auto grown = [](long long v) { return static_cast<int>(std::min<long long>(v + 1, INT_MAX)); };
    return CRect(static_cast<int>(x0), static_cast<int>(y0), grown(x1), grown(y1));
}

CRect TurnedBoundsOfPoints(const CPoint* points, int count, int cx, int cy, double sine, double cosine) {
    int x0 = INT_MAX, y0 = INT_MAX, x1 = INT_MIN, y1 = INT_MIN;
    for (int i = 0; i < count; ++i) {
        // Turned as a copy, so the caller's points stay as they are.
        CPoint t = points[i];
        RotatePointInPlace(t, cx, cy, sine, cosine);
        x0 = std::min(x0, t.x);
        y0 = std::min(y0, t.y);
        x1 = std::max(x1, t.x);
        y1 = std::max(y1, t.y);
    }
    CRect r(x0, y0, x1, y1);
    // Without points the start values remain crossed, x1 below x0, which marks the empty case.
    if (x1 < x0 || y1 < y0) r.SetRectEmpty();
    return r;
}

BOOL HitKeysOrInside(int x, int y, double tolerance, double* distance, std::initializer_list<CPoint> keys,
                     std::initializer_list<CPoint> polygon) {
    bool any = false;
    int best = 0;
    for (const CPoint& p : keys) {
        const int d = PointDistance(x, y, p.x, p.y);
        if (!any || d < best) best = d;
        any = true;
    }
    if (any && best <= tolerance) {
        if (distance) *distance = best;
        return 1;
    }
    CPointList ring;
    for (const CPoint& p : polygon) ring.AddTail(p);
    if (!IsPointInPolygonOrOn(x, y, ring)) return 0;
    // Reporting the full tolerance ranks an inside hit no nearer than any key point hit.
    if (distance) *distance = tolerance;
    return 1;
}
