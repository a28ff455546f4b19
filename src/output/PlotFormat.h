// Number text of plot commands, independent of the process locale (Qt sets
// LC_NUMERIC from the environment, and a plotter reads "2,5" as two numbers):
// "%d" as PlotInt, "%f" as PlotFixed(v, 6), "%4.2f" as PlotFixed(v, 2, 4).
#pragma once

#include "platform/NumberText.h"

#include <charconv>
#include <cmath>
#include <string>

inline std::string PlotInt(long long v) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

inline std::string PlotFixed(double v, int precision = 6, int width = 0) { return FixedText(v, precision, width); }
