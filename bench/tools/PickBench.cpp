// One mouse move through the pick engine with the default masks over a style
// of 10,000 drafting elements (2,500 curve lines and their points) and 100
// pieces of 40-point borders, in 5 sizes; the cursor walks a grid over the
// whole work area, so moves over nothing, over lines and over pieces all count.
#include "common/BenchToolStyle.h"
#include "tools/TKSTool.h"

#include <benchmark/benchmark.h>

namespace {

void BM_PickMouseMove(benchmark::State& state) {
    CToolBenchStyle bench(2500);
    CTKSTool tool;
    int i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(tool.OnMouseMove(0, BenchCursorWalk(i++)));
}
BENCHMARK(BM_PickMouseMove)->Unit(benchmark::kMicrosecond);

}  // namespace
