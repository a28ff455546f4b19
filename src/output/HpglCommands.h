// The HPGL command pieces the pen plotter drivers share.
#pragma once

#include "output/PlotDriver.h"
#include "output/PlotFormat.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>

namespace HpglCommands {
// "PU12,34;" and friends: a command with a point and its terminator, held in
// place (a plot writes one for nearly every point); a command or terminator
// too long for the buffer goes to a string.
struct CPenPointText {
    char buf[64];
    std::size_t size = 0;
    std::string longer;
    operator std::string_view() const { return longer.empty() ? std::string_view(buf, size) : longer; }
    operator std::string() const { return std::string(static_cast<std::string_view>(*this)); }
};

// Views of the literals callers pass: their lengths are known where called.
inline CPenPointText PenPointCommand(std::string_view command, int x, int y, std::string_view end = ";") {
    CPenPointText t;
    if (command.size() + end.size() + 23 > sizeof t.buf) {
        t.longer.append(command).append(PlotInt(x)).append(",").append(PlotInt(y)).append(end);
        return t;
    }
    char* p = std::copy(command.begin(), command.end(), t.buf);
    p = std::to_chars(p, t.buf + sizeof t.buf, x).ptr;
    *p++ = ',';
    p = std::to_chars(p, t.buf + sizeof t.buf, y).ptr;
    p = std::copy(end.begin(), end.end(), p);
    t.size = static_cast<std::size_t>(p - t.buf);
    return t;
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
