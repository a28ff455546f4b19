// One mouse move through the pick engine with the default masks over a style
// of 10,000 or 30,000 drafting elements (2,500 or 7,500 curve lines and their
// points) and 100 pieces of 40-point borders, in 5 sizes; the cursor walks a
// grid over the whole work area, so moves over nothing, over lines and over
// pieces all count (target for 30,000 elements: under 0.3 ms). Nothing
// changes between moves, so the pick index is not looked at again.
#include "common/BenchToolStyle.h"
#include "tools/TKSTool.h"

#include <benchmark/benchmark.h>

namespace {

void BM_PickMouseMove(benchmark::State& state) {
    CToolBenchStyle bench(static_cast<int>(state.range(0)));
    CTKSTool tool;
    int i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(tool.OnMouseMove(0, BenchCursorWalk(i++)));
    state.counters["elements"] = static_cast<double>(bench.style->GetCtrlPointCount());
}
BENCHMARK(BM_PickMouseMove)->Arg(2500)->Arg(7500)->Unit(benchmark::kMicrosecond);

}  // namespace
