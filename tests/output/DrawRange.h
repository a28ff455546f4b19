// The range of the ends of every drawn segment that a small reader of a plot
// file found, to compare with the plot's own.
#pragma once

#include <algorithm>
#include <climits>

struct CDrawRange {
    int x0 = INT_MAX, y0 = INT_MAX, x1 = INT_MIN, y1 = INT_MIN;
    void Add(int x, int y) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
    }
    void AddSegment(int ax, int ay, int bx, int by) {
        Add(ax, ay);
        Add(bx, by);
    }
    bool operator==(const CDrawRange&) const = default;
};
