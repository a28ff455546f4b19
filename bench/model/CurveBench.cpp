// Rebuild speed of piece curves: the cut line of a 100-point border in every
// size, and a whole style of 50 pieces after a change that marks every size.
#include "model/piece/GBorder.h"
#include "model/elements/GDPPoint.h"
#include "model/piece/GPattern.h"
#include "model/piece/GSeamAllowance.h"
#include "model/elements/GStyle.h"
#include "model/ModelSettings.h"

#include "common/BenchStyleParts.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

namespace {
constexpr int kSizes = 20;

std::unique_ptr<CGStyle> MakeSizes() {
    ResetModelSettings();
    auto style = std::make_unique<CGStyle>("", "bench", "", "", "", CGStyle::kCurrentVersion, 100);
    for (int i = 0; i < kSizes; ++i) style->InsertSize(i, "S" + std::to_string(i), RGB(i, 0, 0), 1, "A", 0);
    style->SetBaseSize(kSizes / 2);
    return style;
}

CGBorder* AddBorder(CGStyle* style, int n, int radius, CPoint centre) {
    return BenchBorderPiece(style, kSizes, n, radius, centre);
}

void BM_SeamOutline100PointsAllSizes(benchmark::State& state) {
    auto style = MakeSizes();
    CGBorder* border = AddBorder(style.get(), 100, 300 * 100, CPoint());
    for (auto _ : state) {
        border->SetModified(-1);
        for (int s = 0; s < kSizes; ++s) border->EnsureRebuilt(s);
        CPointList cut;
        border->GetSeamPolyline(kSizes - 1, &cut);
        benchmark::DoNotOptimize(cut.GetCount());
    }
}
BENCHMARK(BM_SeamOutline100PointsAllSizes)->Unit(benchmark::kMillisecond);

// One border of n control points rebuilt in every size: the time per control
// point and size stays flat when the rebuild is linear in its points.
void BM_CurveRebuildPerPoint(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    auto style = MakeSizes();
    CGBorder* border = AddBorder(style.get(), n, 300 * 100, CPoint());
    for (auto _ : state) {
        border->SetModified(-1);
        for (int s = 0; s < kSizes; ++s) border->EnsureRebuilt(s);
    }
    state.counters["per_point"] = benchmark::Counter(static_cast<double>(n) * kSizes,
                                                     benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}
BENCHMARK(BM_CurveRebuildPerPoint)->Arg(40)->Arg(160)->Arg(640)->Unit(benchmark::kMillisecond);

void BM_FiftyPieceStyleRebuild(benchmark::State& state) {
    auto style = MakeSizes();
    std::vector<CGBorder*> borders;
    for (int i = 0; i < 50; ++i) borders.push_back(AddBorder(style.get(), 40, 150 * 100, CPoint(i * 40000, 0)));
    for (auto _ : state) {
        for (CGBorder* b : borders) b->SetModified(-1);
        for (CGBorder* b : borders)
            for (int s = 0; s < kSizes; ++s) b->EnsureRebuilt(s);
    }
}
BENCHMARK(BM_FiftyPieceStyleRebuild)->Unit(benchmark::kMillisecond);
}  // namespace
