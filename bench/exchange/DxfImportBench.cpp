// The AAMA/ASTM import of a graded file made in memory: 40 pieces in 12 sizes,
// each a 150-point cut line with a sew line 10 mm inside, 30 graded points, a
// grain line, notches and a drill hole; the rule file gives 30 rules a piece.
// The whole import, parse to rebuilt pieces, with and without seam allowance
// recognition (an even and an uneven allowance). Target: well under 50 ms.
#include "exchange/ASTMReader.h"
#include "model/elements/GStyle.h"
#include "settings/Settings.h"

#include "common/PeakMemory.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <utility>
#include <string>
#include <vector>

namespace {
constexpr int kPieces = 40;
constexpr int kSizes = 12;
constexpr int kPoints = 150;
constexpr int kRulesPerPiece = 30;

void Add(std::string& out, std::initializer_list<std::string> lines) {
    for (const std::string& l : lines) out += l + "\n";
}

std::string Num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    return buf;
}

struct CBenchFiles {
    std::string dxf, rules;
};

// insetY: the sew line's inset at the top and bottom; 10 mm makes the
// allowance about even all round, more makes it vary along the outline.
CBenchFiles MakeFiles(double insetY, int pieces = kPieces, int sizes = kSizes, int points = kPoints) {
    CBenchFiles f;
    Add(f.dxf, {"0", "SECTION", "2", "BLOCKS"});
    for (int p = 0; p < pieces; ++p) {
        const double cx = (p % 8) * 400.0, cy = (p / 8) * 500.0, rx = 150.0, ry = 200.0;
        Add(f.dxf, {"0", "BLOCK", "8", "1", "2", "P" + std::to_string(p)});
        Add(f.dxf, {"0", "TEXT", "8", "1", "10", "0", "20", "0", "1", "PIECE NAME: P" + std::to_string(p)});
        Add(f.dxf, {"0", "TEXT", "8", "1", "10", "0", "20", "0", "1", "SIZE: 40"});
        for (int ring = 0; ring < 2; ++ring) {
            const double inset = ring ? 10.0 : 0.0, insetTopBottom = ring ? insetY : 0.0;
            Add(f.dxf, {"0", "POLYLINE", "8", ring ? "14" : "1", "66", "1", "70", "1"});
            for (int i = 0; i < points; ++i) {
                const double a = 2.0 * 3.14159265358979 * i / points;
                Add(f.dxf, {"0", "VERTEX", "8", ring ? "14" : "1", "10", Num(cx + (rx - inset) * std::cos(a)), "20",
                            Num(cy + (ry - insetTopBottom) * std::sin(a))});
                if (!ring && i % 5 != 0) Add(f.dxf, {"70", "0"});
            }
            Add(f.dxf, {"0", "SEQEND"});
        }
        for (int i = 0; i < points; i += points / kRulesPerPiece) {
            const double a = 2.0 * 3.14159265358979 * i / points;
            Add(f.dxf, {"0", "TEXT", "8", "1", "10", Num(cx + rx * std::cos(a)), "20", Num(cy + ry * std::sin(a)), "1",
                        "# " + std::to_string(p * kRulesPerPiece + i / (points / kRulesPerPiece) + 1)});
        }
        Add(f.dxf, {"0", "LINE", "8", "7", "10", Num(cx), "20", Num(cy - 100), "11", Num(cx), "21", Num(cy + 100)});
        for (int n = 0; n < 4; ++n) {
            const double a = 2.0 * 3.14159265358979 * (n * 37 + 2) / points;
            Add(f.dxf, {"0", "POINT", "8", "4", "10", Num(cx + rx * std::cos(a)), "20", Num(cy + ry * std::sin(a))});
        }
        Add(f.dxf, {"0", "CIRCLE", "8", "13", "10", Num(cx), "20", Num(cy), "40", "3"});
        Add(f.dxf, {"0", "ENDBLK"});
    }
    Add(f.dxf, {"0", "ENDSEC", "0", "SECTION", "2", "ENTITIES"});
    Add(f.dxf, {"0", "TEXT", "8", "1", "10", "0", "20", "0", "1", "SAMPLE SIZE: 40"});
    Add(f.dxf, {"0", "ENDSEC", "0", "EOF"});
    Add(f.rules, {"UNITS: METRIC", "NUMBER OF SIZES: " + std::to_string(sizes)});
    std::string list = "SIZE LIST:";
    for (int s = 0; s < sizes; ++s) list += " " + std::to_string(34 + 2 * s);
    Add(f.rules, {list, "SAMPLE SIZE: 40"});
    for (int r = 1; r <= pieces * kRulesPerPiece; ++r) {
        Add(f.rules, {"RULE: DELTA " + std::to_string(r)});
        std::string pairs;
        for (int s = 0; s < sizes; ++s) pairs += Num((s - 3) * 0.5 * ((r % 3) - 1)) + "," + Num((s - 3) * 0.7) + " ";
        Add(f.rules, {pairs});
    }
    return f;
}

void RunImport(benchmark::State& state, int seams, double insetY = 10.0, int pieces = kPieces, int sizes = kSizes,
               int points = kPoints) {
    SetDefaultSettings();
    const CBenchFiles files = MakeFiles(insetY, pieces, sizes, points);
    const std::vector<BYTE> dxf(files.dxf.begin(), files.dxf.end());
    const std::vector<BYTE> rules(files.rules.begin(), files.rules.end());
    for (auto _ : state) {
        CASTMReader reader("/bench/graded.dxf");
        reader.m_bSeamAllowance = seams;
        const int ok = reader.ImportBytes(dxf, [&](const std::string&, std::vector<BYTE>* out) {
            *out = rules;
            return true;
        });
        std::unique_ptr<CGStyle> style = reader.TakeStyle();
        if (!ok || style->GetSizeCount() != sizes) {
            state.SkipWithError(("the import failed: " + std::to_string(reader.Result().messageId)).c_str());
            break;
        }
        benchmark::DoNotOptimize(style.get());
    }
}

void BM_DxfImportGraded(benchmark::State& state) { RunImport(state, 0); }
void BM_DxfImportGradedSeams(benchmark::State& state) { RunImport(state, 1); }
// The allowance grows from 10 mm at the sides to 30 mm at the top and bottom:
// no single width fits, so every stretch is measured, smoothed and its
// corners tried.
void BM_DxfImportGradedUnevenSeams(benchmark::State& state) { RunImport(state, 1, 30.0); }
// The graded import at 4 x the pieces and 4 x the sizes (16 x the work):
// target within 20 x the time of 40 x 12. Args: pieces, sizes. Outlines of
// 60 points, so that 160 pieces in 48 sizes stay within what a style holds.
void BM_DxfImportGradedScale(benchmark::State& state) {
    RunImport(state, 0, 10.0, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), 60);
}

// One dimension at a time, at 1x, 10x and 100x: four pieces whose outlines
// hold 150, 1,500 and 15,000 points in 5 sizes, and 150-point pieces in 5 and
// 50 sizes. Target: at most 12x the time for 10x the input. Args: points,
// sizes.
void BM_DxfImportScaling(benchmark::State& state) {
    const int points = static_cast<int>(state.range(0)), sizes = static_cast<int>(state.range(1));
    RunImport(state, 0, 10.0, 4, sizes, points);
    state.counters["points"] = points;
    state.counters["sizes"] = sizes;
}

// A file of 78 pieces in 256 sizes without grade rules, one block per piece
// and size: what the import holds at its peak, read from the process's peak
// resident size (run it alone, --benchmark_filter=PerSize, for the figure to
// be this import's). Target: under 400 MB; 256 sizes within 4.5 x the time
// of 64. Beside them 312 pieces in 64 sizes: as many blocks as 78 in 256,
// each element with a quarter of the size slots, so what 78/256 takes beyond
// it is the slots'. Arg 3: 0 grades the sizes over the range 64 sizes span
// (each 0.4 % larger than the one before at 64, 0.1 % at 256), so that a
// block holds as long an outline whatever the number of sizes; 1 makes each
// size 0.4 % larger than the one before, so the pieces of 256 sizes grow to
// twice the sample and their outlines are sampled in more points. Arg 4: 1
// builds the size blocks with one size's room (as the program does), 0 with
// every size's, as before. The rich form (arg 4) gives every block more than
// its border: 1 two inner lines, a drill hole, a notch and a grain line, 2
// those and a text it shows, the same in every block of the piece (one text
// graded over the sizes); 12 pieces, as the file's element limit allows at
// 256 sizes.
void RunDxfPerSizeImport(benchmark::State& state, int content) {
    SetDefaultSettings();
    const int pieces = static_cast<int>(state.range(0)), sizes = static_cast<int>(state.range(1));
    const double step = state.range(2) ? 0.004 : 0.004 * 64 / std::max(sizes, 64);
    std::string dxf;
    Add(dxf, {"0", "SECTION", "2", "BLOCKS"});
    for (int p = 0; p < pieces; ++p)
        for (int s = 0; s < sizes; ++s) {
            const double k = 1.0 + step * s, cx = (p % 8) * 400.0, cy = (p / 8) * 500.0;
            const std::string size = std::to_string(100 + s);
            Add(dxf, {"0", "BLOCK", "8", "1", "2", "P" + std::to_string(p) + "-" + size});
            Add(dxf, {"0", "TEXT", "8", "1", "10", "0", "20", "0", "1", "PIECE NAME: P" + std::to_string(p)});
            Add(dxf, {"0", "TEXT", "8", "1", "10", "0", "20", "0", "1", "SIZE: " + size});
            Add(dxf, {"0", "POLYLINE", "8", "1", "66", "1", "70", "1"});
            for (int i = 0; i < 40; ++i) {
                const double a = 2.0 * 3.14159265358979 * i / 40;
                Add(dxf, {"0", "VERTEX", "8", "1", "10", Num(cx + 150.0 * k * std::cos(a)), "20",
                          Num(cy + 200.0 * k * std::sin(a))});
                if (i % 5 != 0) Add(dxf, {"70", "0"});
            }
            Add(dxf, {"0", "SEQEND"});
            if (content > 0) {
                auto at = [&](double x, double y) { return std::pair{Num(cx + x * k), Num(cy + y * k)}; };
                const auto a = at(-60, 20), b = at(60, 20), g0 = at(0, -150), g1 = at(0, 150), d = at(30, -60),
                           n = at(150, 0);
                Add(dxf, {"0", "LINE", "8", "8", "10", a.first, "20", a.second, "11", b.first, "21", b.second});
                Add(dxf, {"0", "POLYLINE", "8", "8", "66", "1", "70", "0"});
                for (int i = 0; i < 5; ++i) {
                    const auto v = at(-50 + 25 * i, 60 + 10 * (i % 2));
                    Add(dxf, {"0", "VERTEX", "8", "8", "10", v.first, "20", v.second});
                }
                Add(dxf, {"0", "SEQEND"});
                Add(dxf, {"0", "POINT", "8", "13", "10", d.first, "20", d.second});
                Add(dxf, {"0", "POINT", "8", "4", "10", n.first, "20", n.second});
                Add(dxf, {"0", "LINE", "8", "7", "10", g0.first, "20", g0.second, "11", g1.first, "21", g1.second});
            }
            if (content > 1) Add(dxf, {"0", "TEXT", "8", "1", "10", Num(cx), "20", Num(cy), "1", "shown"});
            Add(dxf, {"0", "ENDBLK"});
        }
    Add(dxf, {"0", "ENDSEC", "0", "SECTION", "2", "ENTITIES"});
    Add(dxf, {"0", "TEXT", "8", "1", "10", "0", "20", "0", "1", "SAMPLE SIZE: " + std::to_string(100 + sizes / 2)});
    Add(dxf, {"0", "ENDSEC", "0", "EOF"});
    const std::vector<BYTE> bytes(dxf.begin(), dxf.end());
    for (auto _ : state) {
        CASTMReader reader("/bench/sizes.dxf");
        reader.m_bOneSlotBlocks = static_cast<int>(state.range(3));
        const int ok = reader.ImportBytes(bytes, [](const std::string&, std::vector<BYTE>*) { return false; });
        std::unique_ptr<CGStyle> style = reader.TakeStyle();
        if (!ok || style->GetSizeCount() != sizes || style->GetPatternCount() != pieces || reader.ReadWholeAgain()) {
            state.SkipWithError(("the import failed: " + std::to_string(reader.Result().messageId)).c_str());
            break;
        }
        state.counters["slot_blocks"] = reader.SlotBlocksMerged();
        benchmark::DoNotOptimize(style.get());
    }
    ReportPeakMemory(state, static_cast<double>(dxf.size()));
}

void BM_DxfPerSizeImportPeak(benchmark::State& state) { RunDxfPerSizeImport(state, 0); }
void BM_DxfPerSizeRichImportPeak(benchmark::State& state) {
    RunDxfPerSizeImport(state, static_cast<int>(state.range(4)));
}

// Many small blocks (a square piece each, one size): the finishing steps
// must stay linear in the pieces (2,000 and 20,000 blocks; target under 2 s
// for 20,000), so no step may look through every piece for each piece. The
// second argument gives each square a sew line 2 mm inside and recognises
// the seam allowance, whose many marks of a border must stay in its piece
// (1,000 and 10,000 blocks: the file's element limit is 20,000).
void BM_DxfImportSmallBlocks(benchmark::State& state) {
    SetDefaultSettings();
    const int blocks = static_cast<int>(state.range(0));
    const int seams = static_cast<int>(state.range(1));
    std::string dxf;
    Add(dxf, {"0", "SECTION", "2", "BLOCKS"});
    for (int b = 0; b < blocks; ++b) {
        const double x = (b % 100) * 30.0, y = (b / 100) * 30.0;
        Add(dxf, {"0", "BLOCK", "8", "1", "2", "B" + std::to_string(b)});
        Add(dxf, {"0", "TEXT", "8", "1", "10", "0", "20", "0", "1", "PIECE NAME: B" + std::to_string(b)});
        Add(dxf, {"0", "POLYLINE", "8", "1", "66", "1", "70", "1"});
        for (const auto& [dx, dy] : {std::pair{0.0, 0.0}, {20.0, 0.0}, {20.0, 20.0}, {0.0, 20.0}})
            Add(dxf, {"0", "VERTEX", "8", "1", "10", Num(x + dx), "20", Num(y + dy)});
        Add(dxf, {"0", "SEQEND"});
        if (seams) {
            Add(dxf, {"0", "POLYLINE", "8", "14", "66", "1", "70", "1"});
            for (const auto& [dx, dy] : {std::pair{2.0, 2.0}, {18.0, 2.0}, {18.0, 18.0}, {2.0, 18.0}})
                Add(dxf, {"0", "VERTEX", "8", "14", "10", Num(x + dx), "20", Num(y + dy)});
            Add(dxf, {"0", "SEQEND"});
        }
        Add(dxf, {"0", "ENDBLK"});
    }
    Add(dxf, {"0", "ENDSEC", "0", "EOF"});
    const std::vector<BYTE> bytes(dxf.begin(), dxf.end());
    for (auto _ : state) {
        CASTMReader reader("/bench/blocks.dxf");
        reader.m_bSeamAllowance = seams;
        const int ok = reader.ImportBytes(bytes, [](const std::string&, std::vector<BYTE>*) { return false; });
        std::unique_ptr<CGStyle> style = reader.TakeStyle();
        if (!ok || style->GetPatternCount() != blocks)
            state.SkipWithError(("the import failed: " + std::to_string(reader.Result().messageId)).c_str());
        benchmark::DoNotOptimize(style.get());
    }
    state.counters["blocks"] = blocks;
    state.counters["seams"] = seams;
}

}  // namespace

BENCHMARK(BM_DxfPerSizeImportPeak)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Args({78, 64, 0, 1})
    ->Args({78, 256, 0, 1})
    ->Args({78, 256, 1, 1})
    ->Args({78, 64, 0, 0})
    ->Args({78, 256, 0, 0});
BENCHMARK(BM_DxfPerSizeRichImportPeak)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Args({12, 64, 0, 1, 1})
    ->Args({12, 256, 0, 1, 1})
    ->Args({12, 64, 0, 0, 1})
    ->Args({12, 256, 0, 0, 1})
    ->Args({12, 64, 0, 1, 2})
    ->Args({12, 256, 0, 1, 2});
BENCHMARK(BM_DxfImportSmallBlocks)
    ->Args({2000, 0})
    ->Args({20000, 0})
    ->Args({1000, 1})
    ->Args({10000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_DxfImportGraded)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DxfPerSizeImportPeak)->Unit(benchmark::kMillisecond)->Iterations(1)->Args({312, 64, 0, 1});
BENCHMARK(BM_DxfImportGradedSeams)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DxfImportGradedUnevenSeams)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DxfImportScaling)
    ->Args({150, 5})
    ->Args({1500, 5})
    ->Args({15000, 5})
    ->Args({150, 50})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DxfImportGradedScale)->Args({40, 12})->Args({160, 48})->Unit(benchmark::kMillisecond);
