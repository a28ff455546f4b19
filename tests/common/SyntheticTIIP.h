// A TIIP file made in memory: pieces x sizes blocks, one per piece and size,
// each with an elliptic border of the given points (every tenth a grading
// point, a notch every fortieth), an inner polyline, two inner lines, a grain
// line, a drill hole and texts; borderOnly leaves each block its border alone.
// The import tests and benches read the same file.
#pragma once

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string>

namespace synthetic_tiip {

constexpr int kTIIPPieces = 40;
constexpr int kTIIPSizes = 5;
constexpr int kTIIPPoints = 120;

inline void AddLines(std::string& out, std::initializer_list<std::string> lines) {
    for (const std::string& l : lines) out += l + "\n";
}

inline std::string Fixed(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    return buf;
}

// borderOnly: each block holds its border alone, as a file with as many
// blocks as the import's limits allow must. The sample size is the middle
// one, so the sizes before it wait for it. Each size is step larger than the
// one before (a share of the first size's). secondBorder gives each block a
// second border of eight points with a notch, beside the first.
inline std::string MakeTIIPFile(int pieces = kTIIPPieces, int sizes = kTIIPSizes, int points = kTIIPPoints,
                         bool borderOnly = false, double step = 0.04, bool secondBorder = false) {
    std::string f;
    AddLines(f, {"0", "SECTION", "2", "BLOCKS"});
    for (int p = 0; p < pieces; ++p)
        for (int s = 0; s < sizes; ++s) {
            const double k = 1.0 + step * s;
            const double cx = (p % 8) * 400.0, cy = (p / 8) * 500.0, rx = 150.0 * k, ry = 200.0 * k;
            const std::string size = std::to_string(36 + 2 * s);
            AddLines(f, {"0", "BLOCK", "8", "0", "2", "P" + std::to_string(p) + "-" + size});
            AddLines(f, {"0", "TEXT", "8", "1", "10", "0", "20", "0", "1", "PIECE NAME: P" + std::to_string(p)});
            AddLines(f, {"0", "TEXT", "8", "1", "10", "0", "20", "0", "1", "SIZE: " + size});
            AddLines(f, {"0", "POLYLINE", "999", "1", "8", "1", "66", "1", "70", "1"});
            for (int i = 0; i < points; ++i) {
                const double a = 2.0 * 3.14159265358979 * i / points;
                const bool notch = !borderOnly && i % 40 == 5;
                AddLines(f, {"0", "VERTEX", "999", i % 10 == 0 ? "0,1,0,1" : notch ? "0,2,1" : "0,2,0", "10",
                             Fixed(cx + rx * std::cos(a)), "20", Fixed(cy + ry * std::sin(a))});
                if (notch) AddLines(f, {"39", "0.5", "50", "90"});
            }
            AddLines(f, {"0", "SEQEND"});
            if (secondBorder) {
                AddLines(f, {"0", "POLYLINE", "999", "1", "8", "1", "66", "1", "70", "1"});
                for (int i = 0; i < 8; ++i) {
                    const double a = 2.0 * 3.14159265358979 * i / 8;
                    AddLines(f, {"0", "VERTEX", "999", i == 3 ? "0,2,1" : "0,1,0", "10", Fixed(cx + 250 * k + 20 * k * std::cos(a)),
                                 "20", Fixed(cy + 20 * k * std::sin(a))});
                    if (i == 3) AddLines(f, {"39", "0.5", "50", "90"});
                }
                AddLines(f, {"0", "SEQEND"});
            }
            if (borderOnly) {
                AddLines(f, {"0", "ENDBLK"});
                continue;
            }
            AddLines(f, {"0", "POLYLINE", "999", "2", "8", "1", "66", "1", "70", "0"});
            for (int i = 0; i < 12; ++i)
                AddLines(f, {"0", "VERTEX", "999", i % 4 == 0 ? "0,1,0" : "0,2,0", "10", Fixed(cx - 60 + 10 * i * k),
                             "20", Fixed(cy + 30 * std::sin(i * 0.5))});
            AddLines(f, {"0", "SEQEND"});
            for (int l = 0; l < 2; ++l)
                AddLines(f, {"0", "LINE", "999", "5", "8", "1", "10", Fixed(cx - 50), "20", Fixed(cy + 60 + 20 * l * k),
                             "11", Fixed(cx + 50), "21", Fixed(cy + 60 + 20 * l * k)});
            AddLines(f, {"0", "LINE", "999", "3", "8", "1", "10", Fixed(cx), "20", Fixed(cy - 100 * k), "11", Fixed(cx),
                         "21", Fixed(cy + 100 * k)});
            AddLines(f, {"0", "POINT", "999", "8", "8", "1", "10", Fixed(cx + 20), "20", Fixed(cy - 40 * k)});
            AddLines(f, {"0", "TEXT", "8", "1", "10", Fixed(cx), "20", Fixed(cy), "40", "5", "1", "COMMENT: P"});
            AddLines(f, {"0", "TEXT", "8", "1", "10", "2", "20", "2", "1", "QUANTITY: 2"});
            AddLines(f, {"0", "ENDBLK"});
        }
    AddLines(f, {"0", "ENDSEC", "0", "SECTION", "2", "ENTITIES"});
    AddLines(f, {"0", "TEXT", "8", "1", "10", "0", "20", "0", "1", "SAMPLE SIZE: " + std::to_string(36 + 2 * (sizes / 2))});
    AddLines(f, {"0", "ENDSEC", "0", "EOF"});
    return f;
}

}  // namespace synthetic_tiip
