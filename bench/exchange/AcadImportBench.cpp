// The AutoCAD DXF import of a drawing made in memory: 40 closed outlines
// (LWPOLYLINE, 60 points each), 2,000 LINEs inside them and 500 open
// three-point polylines that chain, in fours, into 125 closed contours. The
// whole import: scan, grouping and voting, pieces; and the same without the
// outlines, where the parts are chained. Target: under 200 ms.
#include "exchange/AutoCADDXFReader.h"
#include "model/elements/GStyle.h"
#include "settings/Settings.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {
constexpr int kAcadOutlines = 40;
constexpr int kAcadLines = 2000;
constexpr int kAcadChainParts = 500;

void Pair(std::string& out, int code, const std::string& value) {
    out += std::to_string(code) + "\n" + value + "\n";
}

std::string Coord(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    return buf;
}

// outlines: the closed outlines (pieces mode); without them the drawing
// holds only open parts and lines, and the parts are chained.
std::string MakeDrawing(bool outlines) {
    std::string f;
    Pair(f, 0, "SECTION");
    Pair(f, 2, "ENTITIES");
    for (int o = 0; o < (outlines ? kAcadOutlines : 0); ++o) {
        const double cx = (o % 8) * 600.0, cy = (o / 8) * 600.0;
        Pair(f, 0, "LWPOLYLINE");
        Pair(f, 8, "0");
        Pair(f, 90, "60");
        Pair(f, 70, "1");
        for (int i = 0; i < 60; ++i) {
            const double a = 2.0 * 3.14159265358979 * i / 60;
            Pair(f, 10, Coord(cx + 250 * std::cos(a)));
            Pair(f, 20, Coord(cy + 250 * std::sin(a)));
        }
    }
    for (int l = 0; l < kAcadLines; ++l) {
        const int o = l % kAcadOutlines;
        const double cx = (o % 8) * 600.0, cy = (o / 8) * 600.0, d = (l / kAcadOutlines) * 3.0 - 75.0;
        Pair(f, 0, "LINE");
        Pair(f, 8, "0");
        Pair(f, 10, Coord(cx - 100));
        Pair(f, 20, Coord(cy + d));
        Pair(f, 11, Coord(cx + 100));
        Pair(f, 21, Coord(cy + d));
    }
    // Squares of 40 mm away from the outlines, each of four open parts.
    for (int q = 0; q < kAcadChainParts / 4; ++q) {
        const double x = 6000.0 + (q % 12) * 60.0, y = (q / 12) * 60.0;
        const double corners[5][2] = {{x, y}, {x + 40, y}, {x + 40, y + 40}, {x, y + 40}, {x, y}};
        for (int k = 0; k < 4; ++k) {
            Pair(f, 0, "LWPOLYLINE");
            Pair(f, 8, "0");
            Pair(f, 90, "3");
            Pair(f, 70, "0");
            const double mx = (corners[k][0] + corners[k + 1][0]) / 2, my = (corners[k][1] + corners[k + 1][1]) / 2;
            for (const double* p : {corners[k], static_cast<const double*>(nullptr), corners[k + 1]}) {
                Pair(f, 10, Coord(p ? p[0] : mx));
                Pair(f, 20, Coord(p ? p[1] : my));
            }
        }
    }
    Pair(f, 0, "ENDSEC");
    Pair(f, 0, "EOF");
    return f;
}

// The time counted is the import and the freeing of the style it made;
// the counters import_ms and free_ms split it (a sheet of many pieces spends
// a third of it giving the pieces' many small objects back to the heap).
void RunAcadImport(benchmark::State& state, const std::string& text, int pieces) {
    SetDefaultSettings();
    const std::vector<BYTE> bytes(text.begin(), text.end());
    using Clock = std::chrono::steady_clock;
    Clock::duration imported{}, freed{};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        CAutoCADDXFReader reader;
        reader.m_nUnit = 0;
        const int ok = reader.ImportBytes(bytes);
        std::unique_ptr<CGStyle> style = reader.TakeStyle();
        const Clock::time_point made = Clock::now();
        if (!ok || style->GetPatternCount() < pieces) {
            state.SkipWithError("the import failed");
            break;
        }
        benchmark::DoNotOptimize(style.get());
        style.reset();
        freed += Clock::now() - made;
        imported += made - start;
    }
    auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
    state.counters["import_ms"] = benchmark::Counter(ms(imported), benchmark::Counter::kAvgIterations);
    state.counters["free_ms"] = benchmark::Counter(ms(freed), benchmark::Counter::kAvgIterations);
}

// A drawing of `count` entities, each written by entity(text, index), imported
// into at least `pieces` pieces.
template <class Entity>
void RunAcadSheet(benchmark::State& state, int count, int pieces, Entity entity) {
    std::string f;
    Pair(f, 0, "SECTION");
    Pair(f, 2, "ENTITIES");
    for (int i = 0; i < count; ++i) entity(f, i);
    Pair(f, 0, "ENDSEC");
    Pair(f, 0, "EOF");
    RunAcadImport(state, f, pieces);
}

void BM_AcadImport(benchmark::State& state) {
    static const std::string text = MakeDrawing(true);
    RunAcadImport(state, text, kAcadOutlines);
}

// The 500 parts chained into 125 squares, the lines in the rest piece.
void BM_AcadImportChained(benchmark::State& state) {
    static const std::string text = MakeDrawing(false);
    RunAcadImport(state, text, kAcadChainParts / 4);
}

// A closed square of 50 mm with its corner at (x, y).
void Square(std::string& f, double x, double y) {
    Pair(f, 0, "LWPOLYLINE");
    Pair(f, 8, "0");
    Pair(f, 90, "4");
    Pair(f, 70, "1");
    for (const auto& [dx, dy] : {std::pair{0.0, 0.0}, {50.0, 0.0}, {50.0, 50.0}, {0.0, 50.0}}) {
        Pair(f, 10, Coord(x + dx));
        Pair(f, 20, Coord(y + dy));
    }
}

// A sheet of many squares of 50 mm (10,000 and 100,000), each its own piece:
// the grouping of contours into pieces must stay linear (target under 2 s
// for 100,000), so contours are tested only against outlines their boxes meet.
void BM_AcadImportSquares(benchmark::State& state) {
    const int squares = static_cast<int>(state.range(0));
    RunAcadSheet(state, squares, squares, [](std::string& f, int i) {
        const double x = (i % 300) * 60.0, y = (i / 300) * 60.0;
        Square(f, x, y);
    });
    state.counters["squares"] = squares;
}

// The same sheet with a LINE inside each square (10,000 and 100,000): an
// outline is offered only the lines whose boxes meet its own, never every
// line left (which made 8,000 squares take 0.9 s and 100,000 minutes).
void BM_AcadImportSquaresWithLines(benchmark::State& state) {
    const int squares = static_cast<int>(state.range(0));
    RunAcadSheet(state, 2 * squares, squares, [](std::string& f, int i) {
        const double x = (i / 2 % 300) * 60.0, y = (i / 2 / 300) * 60.0;
        if (i % 2) {
            Pair(f, 0, "LINE");
            Pair(f, 8, "0");
            Pair(f, 10, Coord(x + 10));
            Pair(f, 20, Coord(y + 10));
            Pair(f, 11, Coord(x + 40));
            Pair(f, 21, Coord(y + 10));
            return;
        }
        Square(f, x, y);
    });
    state.counters["squares"] = squares;
}

// Loose lines (50,000 and 500,000), none meeting another: every line is
// offered to the chaining, which must stay linear (each chain clears only the
// marks it set, not the whole pool's).
void BM_AcadImportLooseLines(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    RunAcadSheet(state, lines, 0, [](std::string& f, int i) {
        const double x = (i % 500) * 10.0, y = (i / 500) * 10.0;
        Pair(f, 0, "LINE");
        Pair(f, 8, "0");
        Pair(f, 10, Coord(x));
        Pair(f, 20, Coord(y));
        Pair(f, 11, Coord(x + 5));
        Pair(f, 21, Coord(y + 3));
    });
    state.counters["lines"] = lines;
}

// One long outline (1,000, 10,000 and 100,000 points, 3 mm apart) with a LINE inside
// for every ten of its points: each line's inside vote looks at the outline
// edges near its points, so the import grows with points plus lines (a walk
// of the outline for each point of each line took 40 s at 100,000 points).
void BM_AcadImportLinesInLongOutline(benchmark::State& state) {
    const int points = static_cast<int>(state.range(0)), lines = points / 10;
    const double radius = points * 3.0 / (2.0 * 3.14159265358979);
    RunAcadSheet(state, lines + 1, 1, [&](std::string& f, int i) {
        if (i == 0) {
            Pair(f, 0, "LWPOLYLINE");
            Pair(f, 8, "0");
            Pair(f, 90, std::to_string(points));
            Pair(f, 70, "1");
            for (int k = 0; k < points; ++k) {
                const double a = 2.0 * 3.14159265358979 * k / points;
                Pair(f, 10, Coord(radius * std::cos(a)));
                Pair(f, 20, Coord(radius * std::sin(a)));
            }
            return;
        }
        const double y = -radius / 2 + radius * (i - 1) / lines;
        Pair(f, 0, "LINE");
        Pair(f, 8, "0");
        Pair(f, 10, Coord(-radius / 4));
        Pair(f, 20, Coord(y));
        Pair(f, 11, Coord(radius / 4));
        Pair(f, 21, Coord(y));
    });
    state.counters["points"] = points;
    state.counters["lines"] = lines;
}

}  // namespace

BENCHMARK(BM_AcadImportLooseLines)->Arg(50000)->Arg(500000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_AcadImportSquares)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_AcadImportSquaresWithLines)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_AcadImport)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AcadImportChained)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AcadImportLinesInLongOutline)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
