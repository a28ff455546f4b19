// The HPGL command pieces the pen plotter drivers share.
#pragma once

#include "output/PlotDriver.h"
#include "output/PlotFormat.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace HpglCommands {
// "PU12,34;" and friends: a command with a point and its terminator.
// Built in one buffer and copied once into the string (short enough to stay
// off the heap): a plot writes one of these for nearly every point.
inline std::string PenPointCommand(const char* command, int x, int y, const char* end = ";") {
    const std::size_t head = std::char_traits<char>::length(command), tail = std::char_traits<char>::length(end);
    char buf[64];
    if (head + tail + 23 > sizeof buf) return command + PlotInt(x) + "," + PlotInt(y) + end;
    char* p = std::copy_n(command, head, buf);
    p = std::to_chars(p, buf + sizeof buf, x).ptr;
    *p++ = ',';
    p = std::to_chars(p, buf + sizeof buf, y).ptr;
    p = std::copy_n(end, tail, p);
    return std::string(buf, p);
}

// "LT2,<pattern>,1;" with the pattern rounded ("%d") or fixed ("%f").
inline std::string DashRounded(const char* head, double patternMM, const char* end = ",1;") {
    return head + PlotInt(CPlotDriver::Round(patternMM)) + end;
}

inline std::string DashFixed(const char* head, double patternMM) { return head + PlotFixed(patternMM) + ",1;"; }

// The rounded-dash families: line types 1, 2 and 3 as "LT<a>", "LT<b>", "LT<c>".
inline std::string RoundedLineType(int lineType, double patternMM, const char* t1, const char* t2, const char* t3) {
    switch (lineType) {
    case 0: return "LT;";
    case 1: return DashRounded(t1, patternMM);
    case 2: return DashRounded(t2, patternMM);
    case 3: return DashRounded(t3, patternMM);
    default: return {};
    }
}

// Pattern lengths are compared exactly: the device's dash changes with any change.
inline bool SameDash(double a, double b) { return a == b; }

// The "every call" selections (SB, EVOLUTION, LINGQI): "SP" and the line type on every call.
inline std::string SbPenCommands(int pen, int lineType, double patternMM) {
    std::string s;
    if (pen >= 0) s = "SP" + PlotInt(pen) + ";";
    return s + RoundedLineType(lineType, patternMM, "LT2,", "LT2,", "LT4,");
}

inline std::string SbKnifeCommands(int pen, int lineType) {
    if (pen < 0) return {};
    return lineType == 0 ? "LT;" : "LT2,2,1;";
}
}  // namespace HpglCommands
