// Measures of a found outline against a known one, in the same units: the
// Hausdorff distance of the two closed polygons (every half unit along each
// measured to the other) and the area. For the photo tests and benches.
#pragma once

#include "digitize/SyntheticPhoto.h"

#include <algorithm>
#include <cmath>

namespace synth {

// Distance from p to the closed polygon q.
inline double ToPolygon(const Pt& p, const Poly& q) {
    double best = 1e300;
    for (std::size_t i = 0; i < q.size(); ++i) {
        const Pt a = q[i], b = q[(i + 1) % q.size()];
        const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
        const double t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
        best = std::min(best, std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy));
    }
    return best;
}

// Points every half pixel along a closed polygon.
inline Poly Densify(const Poly& q) {
    Poly out;
    for (std::size_t i = 0; i < q.size(); ++i) {
        const Pt a = q[i], b = q[(i + 1) % q.size()];
        const int n = std::max(1, static_cast<int>(std::hypot(b.x - a.x, b.y - a.y) * 2));
        for (int k = 0; k < n; ++k) out.push_back({a.x + (b.x - a.x) * k / n, a.y + (b.y - a.y) * k / n});
    }
    return out;
}

inline double Hausdorff(const Poly& a, const Poly& b) {
    double h = 0;
    for (const Pt& p : Densify(a)) h = std::max(h, ToPolygon(p, b));
    for (const Pt& p : Densify(b)) h = std::max(h, ToPolygon(p, a));
    return h;
}

inline double Area(const Poly& q) {
    double a = 0;
    for (std::size_t i = 0; i < q.size(); ++i) {
        const Pt p = q[i], r = q[(i + 1) % q.size()];
        a += p.x * r.y - r.x * p.y;
    }
    return std::abs(a) / 2;
}

}  // namespace synth
