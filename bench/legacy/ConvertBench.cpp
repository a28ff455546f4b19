// A graded template of 12 sizes with 3,000 points, 600 lines, 150 open
// splines and 20 pieces, each a border of 40 line segments with 20 notches
// (on corners: ten by a distance, ten by a share between two corners), 4
// V-darts opening at corners, 2 knife pleats and 10 other items (grain line,
// drill holes, texts, point marks, assistant lines):
// ConvertTemplate on a template read and worked out beforehand (target
// < 300 ms), the read and conversion together (target < 1 s), beside the open
// of the design file the converted style saves (the ratio). And one piece
// whose border runs through 2,000 points, converted in 12 sizes: every
// border point found or added among the piece's design points (target
// < 20 ms). Borders of 4,000 and 40,000 points beside their reopen: at most
// 12x the time for 10x the points (40,000 < 0.5 s).
#include "template/TksWriter.h"
#include "../common/BenchTemplate.h"
#include "../common/ChainTemplate.h"

#include "legacy/convert/StyleConverter.h"

#include "model/elements/GStyle.h"
#include "model/piece/GPPrimitive.h"
#include "model/piece/GPattern.h"
#include "model/file/StyleFile.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "settings/Settings.h"
#include "template/TplSettings.h"
#include "template/TplStyle.h"
#include "template/points/TplPoint.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

CTksFile TwelveSizes() {
    CTksFile f = TwelveSizeFile();
    f.scale = 10;
    return f;
}

// A point graded 3 units a size away from the base.
int Graded(CTksFile& f, int x, int y) {
    std::vector<std::pair<int, int>> perSize;
    for (int s = 0; s < 12; ++s) perSize.push_back({x + 3 * (s - 5), y + 2 * (s - 5)});
    return f.FreePoint(x, y, 1, 5, perSize);
}

// A ring of n graded points round (cx, cy); its first point's index.
int Ring(CTksFile& f, int cx, int cy, int n, int radius) {
    int first = -1;
    for (int k = 0; k < n; ++k) {
        const double a = 6.283185307179586 * k / n;
        const int p = Graded(f, cx + static_cast<int>(radius * std::cos(a)), cy + static_cast<int>(radius * std::sin(a)));
        if (first < 0) first = p;
    }
    return first;
}

std::vector<BYTE> BenchTemplate() {
    CTksFile f = TwelveSizes();
    // 20 rings of 40 points for the pieces (800 points), the rest free.
    std::vector<int> rings;
    for (int piece = 0; piece < 20; ++piece) rings.push_back(Ring(f, (piece % 5) * 3000, (piece / 5) * 3000, 40, 1000));
    // Each piece's dart apex and the two points its pleats run through.
    std::vector<int> inner;
    for (int piece = 0; piece < 20; ++piece) {
        const int cx = (piece % 5) * 3000, cy = (piece / 5) * 3000;
        inner.push_back(Graded(f, cx, cy));
        for (int dx : {-300, 300})
            for (int dy : {-300, 300}) Graded(f, cx + dx, cy + dy);
    }
    while (f.elementCount < 3000) Graded(f, f.elementCount * 7 % 20000, f.elementCount * 13 % 20000);
    // 800 ring sides as lines, 600 more lines between free points.
    std::vector<int> sides;
    for (int piece = 0; piece < 20; ++piece)
        for (int k = 0; k < 40; ++k) sides.push_back(f.Line(rings[piece] + k, rings[piece] + (k + 1) % 40));
    for (int i = 0; i < 600; ++i) f.Line(800 + i, 800 + i + 1);
    for (int i = 0; i < 150; ++i) f.Spline({1500 + 8 * i, 1501 + 8 * i, 1502 + 8 * i, 1503 + 8 * i, 1504 + 8 * i});
    for (int piece = 0; piece < 20; ++piece) {
        f.Piece({}, 11 + 20 + 4 + 2);
        std::vector<CTksFile::CSegmentRec> segments;
        for (int k = 0; k < 40; ++k)
            segments.push_back({sides[static_cast<std::size_t>(piece * 40 + k)], rings[piece] + k, rings[piece] + (k + 1) % 40});
        f.BorderItem(segments, {{rings[piece], 100, 100, 1, 0}});
        f.GrainLineItem({0, -500}, {0, 500});
        for (int k = 0; k < 3; ++k) f.DrillItem({rings[piece] + k, 0, 0, 1, 0, 0, 50, 600, 300, 0.0});
        for (int k = 0; k < 2; ++k) f.TextItem(100 * k, 0, "Front", 300, 0);
        for (int k = 0; k < 2; ++k) f.PointMarkItem(1, rings[piece] + 10 + k);
        for (int k = 0; k < 2; ++k) f.AssistLineItem(1, 0, rings[piece] + k, rings[piece] + 20 + k);
        for (int k = 0; k < 10; ++k) {
            f.NotchItem(rings[piece] + 2 * k, -1, 0.0, 30, 3, 0.0);
            f.NotchItem(rings[piece] + 2 * k + 1, rings[piece] + 2 * k + 2, 0.5, 0, 1, 0.0);
        }
        const int apex = inner[static_cast<std::size_t>(piece)];
        for (int k = 0; k < 4; ++k) {
            f.pieces.I32(32).I32(16).I32(rings[piece] + 25 + 3 * k).I32(rings[piece] + 26 + 3 * k).I32(apex);
            for (int v : {1, 0, 3, 0, 50, 4, 0, 0, 2, 30, 10}) f.pieces.I32(v);
        }
        for (int k = 0; k < 2; ++k) {
            f.pieces.I32(64).I32(2).I32(apex + 1 + 2 * k).I32(apex + 2 + 2 * k);
            CTksFormula width;
            width.constant = 100;
            CTksFile::FormulaInto(f.pieces, width);
            CTksFile::FormulaInto(f.pieces, width);
            for (int v : {1, 7, 8, 2, 30, 10}) f.pieces.I32(v);
        }
    }
    return f.Bytes();
}

// One piece whose border is a ring of n points (radius 10 units a point).
std::vector<BYTE> BigPieceTemplate(int n = 2000) {
    CTksFile f = TwelveSizes();
    const int first = Ring(f, 0, 0, n, 10 * n);
    std::vector<CTksFile::CSegmentRec> segments;
    for (int k = 0; k < n; ++k)
        segments.push_back({f.Line(first + k, first + (k + 1) % n), first + k, first + (k + 1) % n});
    f.Piece({}, 1);
    f.BorderItem(segments, {});
    return f.Bytes();
}

std::unique_ptr<CGStyle> Convert(CTplStyle& tpl) {
    auto style = std::make_unique<CGStyle>("", "", "", "", "", CGStyle::kCurrentVersion, CGStyle::kDefaultUnitsPerMM);
    CStyleConverter converter(style.get(), nullptr);
    if (!converter.ConvertTemplateIntoNewStyle(&tpl)) return nullptr;
    return style;
}

void Setup() {
    SetDefaultSettings();
    SetTemplateDefaults();
}

// The template read and worked out (not timed) into `tpl`, then converted
// (timed); null, with the run marked, when refused.
std::unique_ptr<CGStyle> TimedConversion(benchmark::State& state, const std::vector<BYTE>& bytes,
                                         std::unique_ptr<CTplStyle>& tpl) {
    state.PauseTiming();
    tpl = ReadBenchTemplate(bytes);
    WorkOutEveryPosition(*tpl);
    state.ResumeTiming();
    auto style = Convert(*tpl);
    if (!style) state.SkipWithError("refused");
    return style;
}

void BM_ConvertTemplateWorkedOut(benchmark::State& state) {
    Setup();
    const std::vector<BYTE> bytes = BenchTemplate();
    for (auto _ : state) {
        std::unique_ptr<CTplStyle> tpl;
        auto style = TimedConversion(state, bytes, tpl);
        if (!style) break;
        state.PauseTiming();
        // What the pieces received, so that a kind refused shows.
        int notches = 0, darts = 0, pleats = 0;
        for (POSITION pos = style->GetFirstPatternPosition(); pos;) {
            const CGPattern* piece = style->GetNextPattern(pos);
            for (POSITION q = piece->GetFirstPrimitivePosition(); q;) {
                const int kind = piece->GetNextPrimitive(q)->GetKind();
                notches += kind == PK_NOTCH;
                darts += kind == PK_DART;
                pleats += kind == PK_PLEAT;
            }
        }
        state.counters["pieces"] = style->GetPatternCount();
        state.counters["notches"] = notches;
        state.counters["darts"] = darts;
        state.counters["pleats"] = pleats;
        state.ResumeTiming();
        benchmark::DoNotOptimize(style);
    }
}
BENCHMARK(BM_ConvertTemplateWorkedOut)->Unit(benchmark::kMillisecond);

void BM_ReadAndConvertTemplate(benchmark::State& state) {
    Setup();
    const std::vector<BYTE> bytes = BenchTemplate();
    for (auto _ : state) {
        auto tpl = ReadBenchTemplate(bytes);
        benchmark::DoNotOptimize(Convert(*tpl));
    }
}
BENCHMARK(BM_ReadAndConvertTemplate)->Unit(benchmark::kMillisecond);

void BM_OpenTheSavedDesignFile(benchmark::State& state) {
    Setup();
    auto tpl = ReadBenchTemplate(BenchTemplate());
    auto style = Convert(*tpl);
    const std::vector<BYTE> saved = WriteStyleBytes(*style, 0);
    for (auto _ : state) {
        CReadResult result;
        benchmark::DoNotOptimize(ReadStyleBytes(saved, &result));
    }
}
BENCHMARK(BM_OpenTheSavedDesignFile)->Unit(benchmark::kMillisecond);

void BM_ConvertAPieceOf2000BorderPoints(benchmark::State& state) {
    Setup();
    const std::vector<BYTE> bytes = BigPieceTemplate();
    for (auto _ : state) {
        state.PauseTiming();
        auto tpl = ReadBenchTemplate(bytes);
        WorkOutEveryPosition(*tpl);
        state.ResumeTiming();
        benchmark::DoNotOptimize(Convert(*tpl));
    }
}
BENCHMARK(BM_ConvertAPieceOf2000BorderPoints)->Unit(benchmark::kMillisecond);

// A border of 4,000 and 40,000 points converted (the template read and worked
// out beforehand): control points are found through the join's index, so ten
// times the points take at most twelve times as long (40,000 < 0.5 s); beside
// it the reopen of the design file the converted style saves.
void BM_ConvertABorderOfPoints(benchmark::State& state) {
    Setup();
    const std::vector<BYTE> bytes = BigPieceTemplate(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::unique_ptr<CTplStyle> tpl;
        auto style = TimedConversion(state, bytes, tpl);
        if (!style) break;
        // The two styles' teardown is not the conversion's.
        state.PauseTiming();
        style.reset();
        tpl.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ConvertABorderOfPoints)->Arg(4000)->Arg(40000)->Unit(benchmark::kMillisecond);

void BM_ReopenTheSavedBorderOfPoints(benchmark::State& state) {
    Setup();
    auto tpl = ReadBenchTemplate(BigPieceTemplate(static_cast<int>(state.range(0))));
    WorkOutEveryPosition(*tpl);
    auto style = Convert(*tpl);
    const std::vector<BYTE> saved = WriteStyleBytes(*style, 0);
    for (auto _ : state) {
        CReadResult result;
        benchmark::DoNotOptimize(ReadStyleBytes(saved, &result));
    }
}
BENCHMARK(BM_ReopenTheSavedBorderOfPoints)->Arg(4000)->Arg(40000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
