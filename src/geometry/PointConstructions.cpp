/*
 * Computes single points and tangent lines from crossings, polylines and circles, working in
 * doubles and rounding to model units where a point results. The functions do not call one another
 * and share only small numeric helpers. Those that can fail return 0, and the caller must check
 * this before using the result.
 */
#include "geometry/PointConstructions.h"

#include "geometry/Distances.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineLocate.h"
#include "platform/Rounding.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr double kTangentFullTurn = 6.28318530718;

int ClampedSum(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, -2147483647LL, 2147483647LL));
}

// acos of a value that must lie within -1 to 1; 0 when it does not.
int ArcCos(double value, double& angle) {
    // The finite test is needed for a quotient that is no number, since both comparisons would let
    // it pass.
    if (!std::isfinite(value) || value < -1.0 || value > 1.0) return 0;
    angle = std::acos(value);
    return 1;
}

}  // namespace

int NthCrossing(const CPointList& crossings, int n, int& x, int& y) {
    if (crossings.IsEmpty()) return 0;
    int index = 1;
    CPoint chosen = crossings.GetHead();
    for (const CPoint& p : crossings) {
        chosen = p;
        if (index >= n) break;
        ++index;
    }
    x = chosen.x;
    y = chosen.y;
    return 1;
}

int TangentOnPolyline(const CPointList& polyline, const CPoint& touch, double scale, CCurveTangent& out) {
    const CPoint r = touch;
    out.touch = r;
    const int unit = RoundClamp(scale);
    out.before = r;
    out.after = r;
    out.beforeReached = PointAtDistanceOnOpen(unit, polyline, r.x, r.y, -0.1 * scale, out.before);
    out.afterReached = PointAtDistanceOnOpen(unit, polyline, r.x, r.y, 0.1 * scale, out.after);
    if (!out.beforeReached && !out.afterReached) return 0;
    if (out.before == r && out.after == r) return 0;
    const double t1 = GetLineAngle(r, out.before);
    const double t2 = GetLineAngle(r, out.after);
    // With both samples, the bisector of the two directions plus a quarter turn gives the tangent.
    // On a level line they point at pi and 0, so t is pi, a is 0, b is 1 and the line is y = r.y.
    // A full turn more in either angle only flips all three signs.
    double t = out.before == r ? t2 : out.after == r ? t1 : (t1 + t2) / 2 + 1.570796326795;
    while (t >= kTangentFullTurn) t -= kTangentFullTurn;
    while (t + 1.0 < 1.0) t += kTangentFullTurn;
    out.a = std::sin(t);
    out.b = -std::cos(t);
    out.c = -out.a * r.x - out.b * r.y;
    return 1;
}

int CircleTangentPoint(const CPoint& c1, int r1, const CPoint& c2, int r2, int side1, int side2, CPoint& out) {
    double d = 0.0;
    const int rounded = PointDistanceEx(c1, c2, d);
    // Concentric circles have no common tangent.
    if (!(d > 0.0)) return 0;
    // The radii are added in 64 bits so that large ones cannot overflow.
    const int crossing =
        (side1 != 0) != (side2 != 0) && static_cast<long long>(rounded) >= static_cast<long long>(r1) + r2;
    const double s = side1 != 0 ? -1.0 : 1.0;
    double u = 0.0, v = 0.0;
    double m = 0.0;
    if (!crossing) {
        if (r1 == r2) {
            v = s * r1;
        } else {
            if (!ArcCos(std::abs(r1 - static_cast<double>(r2)) / d, m)) return 0;
            // With r1 = 5, r2 = 2 and d = 5 the cosine is 0.6, giving u = 3 and v = 4 for side1 =
            // 0.
            u = (r1 > r2 ? 1.0 : -1.0) * r1 * std::cos(m);
            v = s * r1 * std::sin(m);
        }
    } else if (r1 == r2) {
        u = r1;
    } else {
        // Distance from c1 to where the crossing tangents meet on the centre line; r1 = 5, r2 = 1
        // and d = 10 give 8.33 and a cosine of 0.6.
        const double o = r1 * d / (static_cast<double>(r1) + r2);
        if (!ArcCos(r1 / o, m)) return 0;
        u = r1 * std::cos(m);
        v = s * r1 * std::sin(m);
    }
    CPoint p(ClampedSum(static_cast<std::int64_t>(c1.x) + RoundClamp(u)),
             ClampedSum(static_cast<std::int64_t>(c1.y) + RoundClamp(v)));
    // So far p assumes c2 on the positive x axis; this turn about c1 brings it to the real
    // direction.
    const double a = GetLineAngle(c1, c2);
    RotatePointInPlace(p, c1, std::sin(a), std::cos(a));
    out = p;
    return 1;
}

CPoint ReflectAboutLine(const CPoint& p, const CPoint& l1, const CPoint& l2) {
    double a = 0, b = 0, c = 0;
    LineCoefficients(l1, l2, a, b, c);
    // Dividing by q removes the coefficients' scale, so they need not be normalised. For the line
    // y = 2, (3, 5) becomes (3, -1).
    const double q = a * a + b * b;
    return CPoint(RoundClamp(-(a * a * p.x - b * b * p.x + 2 * a * b * p.y + 2 * a * c) / q),
                  RoundClamp(-(b * b * p.y - a * a * p.y + 2 * a * b * p.x + 2 * b * c) / q));
}
