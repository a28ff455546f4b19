// Self-crossing outlines for the loop removals' identity tests: random points,
// circles with many small curls (more cuts than the sweep keeps beside its box
// tree), figure-eights and spirals, each with a little noise. The same seed
// gives the same shapes.
#pragma once

#include "platform/Lists.h"

#include <cmath>
#include <random>
#include <string>
#include <vector>

struct CLoopShape {
    std::string kind;
    std::vector<CPoint> points;  // no closing repeat
};

inline std::vector<CLoopShape> MakeLoopShapes(unsigned seed, int perKind) {
    std::mt19937 rng(seed);
    auto noise = [&](int amount) { return static_cast<int>(rng() % static_cast<unsigned>(2 * amount + 1)) - amount; };
    auto at = [](double x, double y) {
        return CPoint(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
    };
    const double turn = 6.283185307179586;
    std::vector<CLoopShape> shapes;
    for (int k = 0; k < perKind; ++k) {
        // Random points in a small, a middling and a large square.
        CLoopShape random{"random", {}};
        const int span = k % 3 == 0 ? 4 : (k % 3 == 1 ? 200 : 200000);
        const int n = 4 + static_cast<int>(rng() % 60);
        for (int i = 0; i < n; ++i) random.points.push_back(CPoint(noise(span), noise(span)));
        shapes.push_back(random);

        // A circle stepping back across itself in many places.
        CLoopShape curls{"curls", {}};
        const int steps = 60 + static_cast<int>(rng() % 140), every = 2 + static_cast<int>(rng() % 4);
        const double radius = 20000.0, back = 1.0 + static_cast<double>(rng() % 3);
        for (int i = 0; i < steps; ++i) {
            const double u = i % every == 1 ? i - back : i;
            const double r = radius + (i % every == 1 ? 150.0 : 0.0);
            curls.points.push_back(
                at(r * std::cos(turn * u / steps) + noise(5), r * std::sin(turn * u / steps) + noise(5)));
        }
        shapes.push_back(curls);

        // A figure-eight, its lobes of different sizes.
        CLoopShape eight{"eight", {}};
        const int m = 8 + static_cast<int>(rng() % 120);
        const double lobe = 0.5 + static_cast<double>(rng() % 100) / 100.0;
        for (int i = 0; i < m; ++i) {
            const double t = turn * i / m, scale = std::sin(t) > 0 ? 1.0 : lobe;
            eight.points.push_back(at(10000.0 * std::sin(t) * scale + noise(30),
                                      5000.0 * std::sin(2 * t) * scale + noise(30)));
        }
        shapes.push_back(eight);

        // A spiral closed back to its start: every turn crosses the closing edge.
        CLoopShape spiral{"spiral", {}};
        const int turns = 2 + static_cast<int>(rng() % 4), perTurn = 6 + static_cast<int>(rng() % 40);
        for (int i = 0; i < turns * perTurn; ++i) {
            const double t = turn * i / perTurn, r = 1000.0 + 800.0 * i / perTurn;
            spiral.points.push_back(at(r * std::cos(t) + noise(3), r * std::sin(t) + noise(3)));
        }
        shapes.push_back(spiral);
    }
    return shapes;
}

inline CPointList LoopShapeList(const std::vector<CPoint>& points, bool closingRepeat) {
    CPointList list;
    for (const CPoint& p : points) list.AddTail(p);
    if (closingRepeat && !points.empty()) list.AddTail(points.front());
    return list;
}
