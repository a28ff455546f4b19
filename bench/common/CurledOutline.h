// The closed test outline of the offset benchmarks.
#pragma once

#include "platform/Lists.h"

#include <cmath>

// A closed outline of about n vertices: a circle of radius 200000 units (2 m at
// 100 per mm) with 8 small curls, where the outline steps back across itself
// once: 8 loops whatever the vertex count, and so are the loops of its offsets.
inline CPointList CurledOutline(int n) {
    const double radius = 200000.0, step = 6.283185307179586 / n;
    static const double pattern[][2] = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, -1}, {3, -1}};
    auto at = [&](double u, double v) {
        const double a = u * step, r = radius + 500.0 * v;
        return CPoint(static_cast<int>(std::lround(r * std::cos(a))), static_cast<int>(std::lround(r * std::sin(a))));
    };
    CPointList outline;
    for (int i = 0; i < n; ++i) {
        if (i % (n / 8) == 1 && i + 4 < n) {
            for (const auto& uv : pattern) outline.AddTail(at(i + uv[0], uv[1]));
            i += 3;
            continue;
        }
        outline.AddTail(at(i, 0));
    }
    outline.AddTail(outline.GetHead());
    return outline;
}
