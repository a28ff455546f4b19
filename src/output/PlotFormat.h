// Number text of plot commands, independent of the process locale (Qt sets
// LC_NUMERIC from the environment, and a plotter reads "2,5" as two numbers):
// "%d" as PlotInt, "%f" as PlotFixed(v, 6), "%4.2f" as PlotFixed(v, 2, 4).
#pragma once

#include <charconv>
#include <cmath>
#include <string>

inline std::string PlotInt(long long v) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// printf's fixed form: `precision` digits after the point, padded with spaces on
// the left to `width`; "inf" and "nan" as printf spells them.
inline std::string PlotFixed(double v, int precision = 6, int width = 0) {
    std::string s;
    if (std::isnan(v)) {
        s = std::signbit(v) ? "-nan" : "nan";
    } else if (std::isinf(v)) {
        s = v < 0 ? "-inf" : "inf";
    } else {
        char buf[400];
        auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, precision);
        s.assign(buf, r.ptr);
    }
    if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<std::size_t>(width) - s.size(), ' ');
    return s;
}
