/*
 * Turns lengths into texts, palette indices into colours and back, and does point, line and
 * segment arithmetic on integer coordinates. OldLengthText passes the current unit and precision
 * settings to OldLengthToText, which picks the writer of that unit; decimal results are formatted
 * by DecimalText. The line functions build on each other: OldDistanceToLine measures to the point
 * found by OldFootOnLine, which is itself a crossing computed by OldIntersectLines. Geometry is
 * calculated in doubles and rounded to int when a point is stored, so anything measured from a
 * stored point includes that rounding.
 */
#include "legacy/entities/OldHelpers.h"

#include "geometry/Palette.h"
#include "geometry/PointsLines.h"
#include "platform/NumberText.h"
#include "platform/Rounding.h"
#include "settings/ViewSettings.h"

#include <array>
#include <algorithm>
#include <cmath>
#include <limits>
#include <cstdlib>

namespace {

using CPaletteTable = std::array<COLORREF, 256>;

CPaletteTable BuildOldPalette() {
    CPaletteTable t{};
    // The display's fixed colours are the program palette's.
    for (int i = 0; i < 8; ++i) {
        t[static_cast<std::size_t>(i)] = GetPaletteColor(i);
        t[static_cast<std::size_t>(8 + i)] = GetPaletteColor(248 + i);
        t[static_cast<std::size_t>(248 + i)] = GetPaletteColor(248 + i);
    }
    constexpr int kRampChannels[7][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}};
    for (int ramp = 0; ramp < 7; ++ramp)
        for (int i = 1; i <= 8; ++i) {
            // The eight steps are 31, 63, 95 and so on up to 255, so each ramp ends at full
            // brightness and has no black entry.
            const int v = 32 * i - 1;
            const int* c = kRampChannels[ramp];
            t[static_cast<std::size_t>(16 + 8 * ramp + i - 1)] = RGB(c[0] * v, c[1] * v, c[2] * v);
        }
    // The cube's levels are (k + 1) 32 + 64; a byte keeps the top one (256) as 0.
    const auto level = [](int k) { return static_cast<BYTE>(((k + 1) * 32 + 64) & 0xFF); };
    // Six levels without the equal triples give 35 colours per red level, more than the 176 free
    // places can hold. Red levels 0 to 4 fill 72-246, starting with RGB(96, 96, 128); the first
    // colour of level 5, RGB(0, 96, 96), takes 247 and the bound on next ends the loops there.
    int next = 72;
    for (int r = 0; r < 6 && next < 248; ++r)
        for (int g = 0; g < 6 && next < 248; ++g)
            for (int b = 0; b < 6 && next < 248; ++b) {
                if (r == g && g == b) continue;
                t[static_cast<std::size_t>(next++)] = RGB(level(r), level(g), level(b));
            }
    return t;
}

// printf's "%-.Nf" for precision 10^N (N 0-4), trailing zeros and a bare point
// cut; empty for another precision.
std::string DecimalText(double v, int precision) {
    int places = -1;
    for (int p = 1, n = 0; n <= 4; p *= 10, ++n)
        if (precision == p) places = n;
    if (places < 0) return {};
    std::string s = FixedText(v, places);
    // Zeros are cut only behind a decimal point: 12.50 becomes 12.5 and 12.00 becomes 12, but 100
    // written with precision 1 must keep its zeros.
    if (s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
    }
    return s;
}

// A double, so that the int lengths divided by it keep their fraction.
double Units() { return static_cast<double>(GetEarlyUnitsPerMM()); }

}  // namespace

COLORREF GetOldPaletteColor(int index) {
    // Filled on the first call and kept, so the program palette must be ready by then.
    static const CPaletteTable table = BuildOldPalette();
    if (index < 0 || index > 255) return RGB(0, 0, 0);
    return table[static_cast<std::size_t>(index)];
}

// Colours stored twice are found at their lower place, so one of the repeated fixed colours
// answers 8-15 and not 248-255. A result of 0 can mean either entry 0 or no match.
WORD FindOldPaletteIndex(COLORREF color) {
    static const CPaletteTable table = BuildOldPalette();
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i] == color) return static_cast<WORD>(i);
    return 0;
}

void OldLengthUnitName(int unit, std::string& out) {
    switch (unit) {
    case 0:
    case 1: out = "in."; break;
    case 2: out = "cm"; break;
    case 3: out = "mm"; break;
    case 4: out = "cun"; break;
    default: break;
    }
}

void OldLengthToText(int unit, int precision, int length, std::string& out) {
    switch (unit) {
    case 0:
    case 1: OldInchToText(unit, precision, length, out); break;
    case 2: OldCmToText(precision, length, out); break;
    case 3: OldMmToText(precision, length, out); break;
    case 4: OldCunToText(precision, length, out); break;
    default: break;
    }
}

void OldLengthText(int length, std::string& out) { OldLengthToText(g_LengthUnit, g_LengthPrecision, length, out); }
void OldUnitSuffix(std::string& out) { OldLengthUnitName(g_LengthUnit, out); }

void OldCmToText(int precision, int length, std::string& out) { out = DecimalText(length / Units() / 10.0, precision); }
void OldMmToText(int precision, int length, std::string& out) { out = DecimalText(length / Units(), precision); }
void OldCunToText(int precision, int length, std::string& out) {
    // 100 mm are 3 cun.
    out = DecimalText(length / Units() / 100.0 * 3.0, precision);
}

void OldInchToText(int unit, int precision, int length, std::string& out) {
    const double v = length / Units() / 25.4;
    if (unit != 0) {
        out = DecimalText(v, precision);
        return;
    }
    // Fractions: the precision is the denominator (none below 1).
    if (precision < 1) {
        out.clear();
        return;
    }
    // Truncation keeps the whole part on the zero side, so the fraction is positive for negative
    // lengths too. With precision 16, 2.375 inches gives w = 2 and n = 6, reduced to 3/8, and the
    // text is 2"3/8; the inch mark stands only between a whole part and a fraction.
    long long w = static_cast<long long>(std::trunc(v));
    const double f = std::fabs(v - static_cast<double>(w));
    long long n = static_cast<long long>(std::floor(precision * f + 0.5));
    long long d = precision;
    // The fraction rounded up to a full inch, so it is carried away from zero: -1.97 with
    // precision 16 gives n = 16 and becomes -2.
    if (n == d) {
        w += v < 0 ? -1 : 1;
        n = 0;
    } else if (n != 0) {
        const long long g = Gcd(static_cast<int>(n), precision);
        n /= g;
        d /= g;
    }
    std::string s;
    if (w != 0) {
        s = std::to_string(w);
        // A whole part brings its own sign. Without one the minus is added by hand, and only after
        // n == 0 has been ruled out, so a tiny negative length reads 0 and not -0.
        if (n != 0) s += '"';
    } else if (n == 0) {
        s = "0";
    } else if (length < 0) {
        s = "-";
    }
    if (n != 0) s += std::to_string(n) + "/" + std::to_string(d);
    out = s;
}

int OldClampedAdd(int v, int by) {
    return static_cast<int>(std::clamp<long long>(static_cast<long long>(v) + by, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
}

CRect OldGrownRect(const CRect& r, int by) {
    return CRect(OldClampedAdd(r.left, -by), OldClampedAdd(r.top, -by), OldClampedAdd(r.right, by),
                 OldClampedAdd(r.bottom, by));
}

int OldRoundHalfAway(double x) {
    // Beyond int (a foot far off on a hostile line) clamps as RoundClamp does.
    const double b = x >= 0 ? x + 0.5 : x - 0.5;
    // Written as a negated comparison so that NaN, which fails every comparison, ends here and
    // never reaches the cast.
    if (!(b > -2147483648.0)) return -2147483647;
    if (b >= 2147483647.0) return 2147483646;
    return static_cast<int>(b);
}

void OldScaleOffsetPoint(int x, int y, int* outX, int* outY, double factor, int dx, int dy) {
    *outX = OldRoundHalfAway(x * factor + dx);
    *outY = OldRoundHalfAway(y * factor + dy);
}

// Undoes OldScaleOffsetPoint by taking the offset off before dividing; factor must not be 0.
// Rounding makes the round trip inexact for small factors: 14 scaled by 0.1 is stored as 1 and
// comes back as 10.
void OldUnscalePoint(int x, int y, int* outX, int* outY, double factor, int dx, int dy) {
    *outX = RoundClamp((static_cast<double>(x) - dx) / factor);
    *outY = RoundClamp((static_cast<double>(y) - dy) / factor);
}

// Takes the sine and cosine ready-made, so one pair can serve many points. Sine 1 and cosine 0
// turn (10, 0) about the origin into (0, 10).
void OldRotatePoint(int x, int y, int cx, int cy, double sine, double cosine, int* outX, int* outY) {
    const double dx = static_cast<double>(x) - cx;
    const double dy = static_cast<double>(y) - cy;
    // The sum in 64 bits, clamped: a far point turned about a far centre stays an int.
    *outX = RoundClamp(static_cast<double>(static_cast<long long>(cx) + RoundClamp(dx * cosine - dy * sine)));
    *outY = RoundClamp(static_cast<double>(static_cast<long long>(cy) + RoundClamp(dx * sine + dy * cosine)));
}

double OldLineAngle(int x1, int y1, int x2, int y2) { return LineAngle(CPoint(x1, y1), CPoint(x2, y2)); }

// Solves the two equations by Cramer's rule: x = 3 and y = 4, passed as (1, 0, 3) and (0, 1, 4),
// have det 1 and cross at (3, 4). Adding 1.0 before comparing treats a determinant lost in double
// precision beside 1 as zero.
int OldIntersectLines(double a1, double b1, double c1, double a2, double b2, double c2, int* x, int* y) {
    const double det = a1 * b2 - a2 * b1;
    if (std::fabs(det) + 1.0 <= 1.0) return std::fabs(b2 * c1 - b1 * c2) + 1.0 <= 1.0 ? 2 : 0;
    *x = OldRoundHalfAway((b2 * c1 - b1 * c2) / det);
    *y = OldRoundHalfAway((a1 * c2 - a2 * c1) / det);
    return 1;
}

void OldFootOnLine(int px, int py, double a, double b, double c, int* x, int* y) {
    // The second line is the perpendicular through the point. The determinant is -(a² + b²), so
    // this fails only when a and b are both practically 0; the point then serves as its own foot.
    // For x = 3 and the point (5, 7) the foot is (3, 7).
    const int r = OldIntersectLines(a, b, c, b, -a, b * px - a * py, x, y);
    if (r != 1) {
        *x = px;
        *y = py;
    }
}

// Moves the start point by distance along (dy, -dx) and puts the line through it, so the sign of
// distance and the direction of the segment choose the side. A long enough segment from (0, 0) to
// (100, 0) with distance 10 gives -100 y = 1000, the line y = -10. On 0 the coefficients are not
// written.
int OldParallelLine(int x1, int y1, int x2, int y2, int distance, double* a, double* b, double* c) {
    if (x1 == x2 && y1 == y2) return 0;
    const double dx = static_cast<double>(x2) - x1;
    const double dy = static_cast<double>(y2) - y1;
    const double len = std::sqrt(dx * dx + dy * dy);
    if (len < Units()) return 0;
    *a = dy;
    *b = -dx;
    *c = dy * (x1 + dy * distance / len) - dx * (y1 - dx * distance / len);
    return 1;
}

double OldDistanceToLine(int px, int py, int x1, int y1, int x2, int y2, int* fx, int* fy) {
    // Equal ends give no direction: the answer is distance 0 with the point as its own foot, so a
    // caller that wants the distance to that single place must measure it itself.
    if (x1 == x2 && y1 == y2) {
        *fx = px;
        *fy = py;
        return 0.0;
    }
    const double a = static_cast<double>(y2) - y1;
    const double b = -(static_cast<double>(x2) - x1);
    const double c = a * x1 + b * y1;
    // The line is endless, so the foot may lie beyond either end. It is rounded before measuring:
    // from (0, 5) to the line through (0, 0) and (10, 10) the foot 2.5, 2.5 becomes (3, 3) and the
    // distance 3.61 instead of 3.54.
    OldFootOnLine(px, py, a, b, c, fx, fy);
    return std::hypot(static_cast<double>(*fx) - px, static_cast<double>(*fy) - py);
}

double OldPolygonArea(const CPoint* p, int n, double stopAt) {
    // Four entries are the least for a triangle, since the last repeats the first.
    if (!p || n < 4) return 0.0;
    const auto len = [](const CPoint& u, const CPoint& v) {
        return std::hypot(static_cast<double>(u.x) - v.x, static_cast<double>(u.y) - v.y);
    };
    double area = 0.0;
    // A square of side 10 has five entries and two triangles of 50. The repeated last point is
    // never read.
    for (int i = 0; i <= n - 4; ++i) {
        const double a = len(p[0], p[i + 1]);
        const double b = len(p[i + 1], p[i + 2]);
        const double c = len(p[0], p[i + 2]);
        const double s = (a + b + c) / 2.0;
        // Heron's formula; fabs keeps rounding on a flat triangle from putting a negative number
        // under the root. No term is negative, so the sum cannot fall back below stopAt once it
        // has reached it.
        area += std::sqrt(std::fabs(s * (s - a) * (s - b) * (s - c)));
        if (area >= stopAt) break;
    }
    return area;
}

namespace {

// 1 when lo <= v <= hi in the stored order (a reversed range holds nothing).
bool InStoredRange(int v, int lo, int hi) { return lo <= v && v <= hi; }

// Takes the ends in either order and allows one unit beyond them, because the crossing tested has
// been rounded and a horizontal or vertical segment has no extent of its own in one direction.
bool Within(double v, int e1, int e2) {
    const double lo = std::min(e1, e2) - 1.0, hi = std::max(e1, e2) + 1.0;
    return v >= lo && v <= hi;
}

}  // namespace

int OldIntersectSegments(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, int* x, int* y) {
    constexpr double kPi = 3.14159265359;
    const bool single1 = x1 == x2 && y1 == y2;
    const bool single2 = x3 == x4 && y3 == y4;
    // The parallel cases below write the first point even with code 0, while other 0 results write
    // nothing, so x and y mean something only with a nonzero code.
    const auto put = [&](int px, int py, int code) {
        *x = px;
        *y = py;
        return code;
    };
    if (single1 && single2) return x1 == x3 && y1 == y3 ? put(x1, y1, 1) : 0;
    if (single1 || single2) {
        // Q against the other segment: the angle into Q and the angle out of it.
        const int qx = single2 ? x3 : x1, qy = single2 ? y3 : y1;
        const int ax = single2 ? x1 : x3, ay = single2 ? y1 : y3;
        const int bx = single2 ? x2 : x4, by = single2 ? y2 : y4;
        // For a segment from (0, 0) to (10, 0), Q = (5, 0) has both angles 0 and answers 1; Q =
        // (15, 0) has angles 0 and pi and answers 2. The tolerance is 0.005 radians, about 0.3
        // degrees.
        const double in = std::atan2(static_cast<double>(qy) - ay, static_cast<double>(qx) - ax);
        const double out = std::atan2(static_cast<double>(by) - qy, static_cast<double>(bx) - qx);
        const double diff = std::fabs(in - out);
        if (diff < 0.005) return put(qx, qy, 1);
        if (std::fabs(diff - kPi) <= 0.005) return put(qx, qy, 2);
        return 0;
    }
    // Must come before the shared-end tests, which would answer 1 for identical segments.
    if ((x1 == x3 && y1 == y3 && x2 == x4 && y2 == y4) || (x1 == x4 && y1 == y4 && x2 == x3 && y2 == y3))
        return put(x1, y1, 4);
    // A shared end answers 1 even when the segments are collinear and overlap, so the collinear
    // part below never sees one.
    if ((x1 == x3 && y1 == y3) || (x1 == x4 && y1 == y4)) return put(x1, y1, 1);
    if ((x2 == x3 && y2 == y3) || (x2 == x4 && y2 == y4)) return put(x2, y2, 1);
    const double dx1 = static_cast<double>(x2) - x1, dy1 = static_cast<double>(y2) - y1;
    const double dx2 = static_cast<double>(x4) - x3, dy2 = static_cast<double>(y4) - y3;
    const double u = dx1 * dy2 - dx2 * dy1;
    const double w = dy1 * x1 - dx1 * y1;
    const double v = dy2 * x3 - dx2 * y3;
    const double cx = -dx2 * w + dx1 * v;
    // Integer coordinates make u a whole number, so below 1 means 0, parallel. The diagonals (0,
    // 0)-(10, 10) and (0, 10)-(10, 0) give u = -200 and cx = -1000, hence x = 5.
    if (std::fabs(u) >= 1.0) {
        const int px = OldRoundHalfAway(cx / u);
        const int py = OldRoundHalfAway((dy1 * v - dy2 * w) / u);
        const bool on = Within(px, x1, x2) && Within(px, x3, x4) && Within(py, y1, y2) && Within(py, y3, y4);
        return put(px, py, on ? 1 : 2);
    }
    // Parallel lines apart from each other end here, except vertical ones, whose cx is 0 too.
    // Those are told apart by x below: x = 0 and x = 5 share no range and reach the final 0.
    if (std::fabs(cx) >= 1.0) return put(x1, y1, 0);
    // Collinear: the first end that lies in the other's range, by x unless
    // every x is the same.
    const bool byY = x1 == x2 && x2 == x3 && x3 == x4;
    const int a1 = byY ? y1 : x1, a2 = byY ? y2 : x2, a3 = byY ? y3 : x3, a4 = byY ? y4 : x4;
    // The order of the tests decides which end is reported: for (0, 0)-(10, 0) and (5, 0)-(15, 0)
    // the first fails and the second answers (10, 0).
    if (InStoredRange(a1, a3, a4)) return put(x1, y1, 3);
    if (InStoredRange(a2, a3, a4)) return put(x2, y2, 3);
    if (InStoredRange(a3, a1, a2)) return put(x3, y3, 3);
    if (InStoredRange(a4, a1, a2)) return put(x4, y4, 3);
    return put(x1, y1, 0);
}
