// The designed-pleat spread (target: one spread of a dialog change under
// 10 ms): 30 strips between a 2,000-point waist and a 2,000-point hem, 40
// operation lines handed to them, opened into open box pleats with the more
// pleat lines, a pleat line length and three slant strokes each.
#include "common/BenchToolStyle.h"
#include "tools/pleats/PleatSpread.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

// A gently waved edge of `points` points, 1,000 mm wide, at height y.
CPointList WavedEdge(int points, int y, int amplitude) {
    CPointList out;
    for (int i = 0; i < points; ++i) {
        const int x = static_cast<int>(std::lround(100000.0 * i / (points - 1)));
        out.AddTail(CPoint(x, y + static_cast<int>(std::lround(amplitude * std::sin(i * 0.01)))));
    }
    return out;
}

void BM_PleatSpreadDialogChange(benchmark::State& state) {
    CToolBenchStyle bench(0);
    CGStyle* style = bench.style;
    CPointList upper = WavedEdge(2000, 0, 300), lower = WavedEdge(2000, 60000, 500);
    const CPointList upperEdge = upper, lowerEdge = lower;
    std::vector<CDesignPleatStrip> strips = designpleat::MakeStrips(29, upper, lower, 100);
    // Operation lines across the panel at 40 heights, each across every cut.
    std::vector<CGDPPrimitive*> elements;
    for (int i = 0; i < 40; ++i) {
        const int y = 2000 + i * 1400;
        elements.push_back(BenchLine(style, BenchPoint(style, CToolBenchStyle::kSizes, 500, y), BenchPoint(style, CToolBenchStyle::kSizes, 50000, y + 300),
                                     BenchPoint(style, CToolBenchStyle::kSizes, 99500, y)));
    }
    designpleat::AssignOperationLines(strips, elements, upperEdge, lowerEdge, style->GetBaseSizeIndex(), 100);
    CPleatSpreadValues values;
    values.type = 1;
    values.effect = 1;
    values.lineOption = 1;
    values.upper = 4000;
    values.lower = 2500;
    values.lineLength = 20000;
    values.useSlant = 1;
    values.slantCount = 3;
    values.slantStart = 2000;
    values.slantSpacing = 500;
    const int flip = designpleat::SideFlag(strips, upperEdge, lowerEdge);
    for (auto _ : state) {
        std::vector<CDesignPleatStrip> spread = designpleat::ComputeSpread(strips, flip, values, 100);
        benchmark::DoNotOptimize(spread);
    }
}
BENCHMARK(BM_PleatSpreadDialogChange)->Unit(benchmark::kMillisecond);

}  // namespace
