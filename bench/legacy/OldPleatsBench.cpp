// Old-format pleats and notches on one piece with a 2,000-point border, 200
// pleats (every sub-kind in turn) and 500 notches, 12 sizes: every shape in
// every size from dirty (target < 100 ms); the hatch of 1,000 knife records
// built (target < 10 ms) and served from their caches (target < 1 ms), the
// template twin's records on the same points in the same run (the ratio);
// the border with 10 pleats folded in (target < 2 ms a size).
#include "../../tests/legacy/OldRecordWriter.h"
#include "../common/OldBenchRead.h"

#include "legacy/pieces/OldPiece.h"
#include "legacy/pieces/OldPieceNotch.h"
#include "legacy/pieces/OldPiecePleat.h"
#include "legacy/style/OldStyle.h"
#include "template/items/TplPiecePleat.h"

#include "platform/Archive.h"
#include "platform/File.h"
#include "settings/Settings.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kSizes = 12;
constexpr int kBorder = 2000;
constexpr double kRadius = 100000.0;

COldElementRecord Point(int x, int y) {
    COldDraftedPointBody p;
    p.x = x;
    p.y = y;
    return COldElementRecord{0, 0, 1, 1, p.Write(164, 1)};
}

// A round border of 2,000 points joined by lines, then the pleats' ends on
// chords across it; the first `pleats` pleats and `notches` notches.
std::vector<BYTE> PleatsFile(int pleats, int notches) {
    COldFile f;
    f.dimensions.clear();
    f.sizes.clear();
    for (int s = 0; s < kSizes; ++s) f.sizes.push_back({"S" + std::to_string(s), s});
    f.base = 5;
    for (COldMeasureRecord& m : f.measures) m.values.assign(kSizes, 900);
    for (int i = 0; i < kBorder; ++i) {
        const double a = 6.283185307179586 * i / kBorder;
        f.elements.push_back(Point(static_cast<int>(kRadius * std::cos(a)), static_cast<int>(kRadius * std::sin(a))));
    }
    for (int i = 0; i < kBorder; ++i) {
        COldLineBody b;
        b.end1 = i;
        b.end2 = (i + 1) % kBorder;
        f.elements.push_back(COldElementRecord{0, 0, 2, 0, b.Write(164)});
    }
    const int ends = static_cast<int>(f.elements.size());
    for (int p = 0; p < pleats; ++p) {
        const double a = 3.141592653589793 * p / pleats;
        const double r = kRadius / 2;
        f.elements.push_back(Point(static_cast<int>(r * std::cos(a)), static_cast<int>(r * std::sin(a))));
        f.elements.push_back(Point(static_cast<int>(-r * std::cos(a)), static_cast<int>(-r * std::sin(a))));
    }
    COldPieceRecord piece;
    COldBorderBody border;
    for (int i = 0; i < kBorder; ++i) border.segments.push_back({kBorder + i, i, (i + 1) % kBorder});
    piece.items.push_back({1, 0, 1, 0, border.Write(164)});
    const int subKinds[] = {1, 2, 4, 8, 16, 32};
    for (int p = 0; p < pleats; ++p) {
        COldPleatBody b;
        b.start = ends + 2 * p;
        b.end = b.start + 1;
        b.startWidth = OldConstant(400);
        b.endWidth = OldConstant(300);
        b.fold = p % 2;
        piece.items.push_back({100 + p, 0, 64, subKinds[p % 6], b.Write()});
    }
    for (int n = 0; n < notches; ++n) {
        COldNotchBody b;
        b.first = (n * 4) % kBorder;
        b.mode = 0;
        b.distance = 50;
        b.type = 1 + n % 10;
        b.depth = 500;
        b.width = 200;
        piece.items.push_back({1000 + n, 0, 16, 0, b.Write(164)});
    }
    SetOldPieces(f, {piece});
    return f.Write();
}

void BM_OldPleatsEveryShape(benchmark::State& state) {
    SetDefaultSettings();
    auto style = ReadOldBench(PleatsFile(200, 500), OldBenchPieceFont());
    if (!style) return state.SkipWithError("not read");
    COldPiece* piece = style->GetFirstPiece();
    for (auto _ : state) {
        state.PauseTiming();
        piece->MarkItemsDirty(-1);
        state.ResumeTiming();
        for (POSITION at = piece->GetFirstItemPosition(); at;) {
            COldPieceItem* item = piece->GetNextItem(at);
            if (item->GetKind() != COldPieceItem::kPleat && item->GetKind() != COldPieceItem::kNotch) continue;
            for (int s = 0; s < kSizes; ++s) benchmark::DoNotOptimize(item->GetBounds(s));
        }
    }
}
BENCHMARK(BM_OldPleatsEveryShape)->Unit(benchmark::kMillisecond);

// 1,000 knife records on a 100 x 1,000 pleat, each a little further on.
template <class Shape>
std::vector<Shape> Records() {
    std::vector<Shape> out;
    for (int i = 0; i < 1000; ++i) {
        const int x = 10 * i;
        const int xy[16] = {x + 500, 0, x + 500, 10000, x + 450, 0, x + 450, 10000, x + 550, 0, x + 550, 10000, x + 500, 0, x + 500, 10000};
        out.emplace_back(xy);
    }
    return out;
}

void BM_OldPleatHatchBuilt(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<COldPleatShape> records = Records<COldPleatShape>();
        state.ResumeTiming();
        CPointList a, b;
        for (COldPleatShape& r : records) r.GetHatchLines(3, 30, 60, 0, a, b);
        benchmark::DoNotOptimize(a.GetCount());
    }
}
BENCHMARK(BM_OldPleatHatchBuilt)->Unit(benchmark::kMillisecond);

void BM_OldPleatHatchCached(benchmark::State& state) {
    std::vector<COldPleatShape> records = Records<COldPleatShape>();
    CPointList a, b;
    for (COldPleatShape& r : records) r.GetHatchLines(3, 30, 60, 0, a, b);
    for (auto _ : state) {
        for (COldPleatShape& r : records) r.GetHatchLines(3, 30, 60, 1, a, b);
        benchmark::DoNotOptimize(a.GetCount());
    }
}
BENCHMARK(BM_OldPleatHatchCached)->Unit(benchmark::kMillisecond);

// The template's records on the same points: its marks are laid the same way.
void BM_TplPleatHatchBuilt(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<CTplPleatShape> records = Records<CTplPleatShape>();
        state.ResumeTiming();
        CPointList a, b;
        for (CTplPleatShape& r : records) r.GetMarks(3, 30, 60, 0, a, b);
        benchmark::DoNotOptimize(a.GetCount());
    }
}
BENCHMARK(BM_TplPleatHatchBuilt)->Unit(benchmark::kMillisecond);

void BM_OldFoldedBorderTenPleats(benchmark::State& state) {
    SetDefaultSettings();
    auto style = ReadOldBench(PleatsFile(10, 0), OldBenchPieceFont());
    if (!style) return state.SkipWithError("not read");
    COldPiece* piece = style->GetFirstPiece();
    CPointList out;
    for (int s = 0; s < kSizes; ++s) piece->GetFoldedBorder(s, out);
    for (auto _ : state) {
        for (int s = 0; s < kSizes; ++s) piece->GetFoldedBorder(s, out);
        benchmark::DoNotOptimize(out.GetCount());
    }
    state.counters["sizes"] = kSizes;
}
BENCHMARK(BM_OldFoldedBorderTenPleats)->Unit(benchmark::kMillisecond);

}  // namespace
