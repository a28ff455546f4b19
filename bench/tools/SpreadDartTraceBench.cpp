// One tracing mouse move of the drafting spread-dart tool (target under
// 5 ms): 300 drafting lines of 50 mm joined end to end in a square grid (13
// by 13 crossings, the last vertical lines left out), the path traced from
// the middle of a corner line to the middle of a line 10 lines away.
#include "common/BenchToolStyle.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "settings/ViewSettings.h"
#include "tools/darts/SpreadDartDesign.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kGrid = 13;
constexpr int kLines = 300;
constexpr int kStep = 5000;

void BM_TracePath(benchmark::State& state) {
    CSizesBenchStyle bench(5);
    CGStyle* style = bench.style;
    g_ShowDrafting = 1;
    std::vector<CGDPPoint*> crossings;
    for (int r = 0; r < kGrid; ++r)
        for (int c = 0; c < kGrid; ++c) crossings.push_back(BenchPoint(style, 5, c * kStep, r * kStep));
    auto at = [&](int c, int r) { return crossings[static_cast<std::size_t>(r * kGrid + c)]; };
    int made = 0;
    CGDPLine* target = nullptr;
    CGDPPoint* middle = nullptr;
    auto line = [&](CGDPPoint* a, CGDPPoint* b) {
        const CPoint p = a->GetPos(0), q = b->GetPos(0);
        middle = BenchPoint(style, 5, (p.x + q.x) / 2, (p.y + q.y) / 2);
        ++made;
        return BenchLine(style, a, middle, b);
    };
    CPoint a, b;
    const int base = style->GetBaseSizeIndex();
    for (int r = 0; r < kGrid && made < kLines; ++r)
        for (int c = 0; c + 1 < kGrid && made < kLines; ++c) {
            CGDPLine* l = line(at(c, r), at(c + 1, r));
            if (r == 0 && c == 0) a = middle->GetPos(base);
            if (r == 5 && c == 5) {
                target = l;
                b = middle->GetPos(base);
            }
        }
    for (int r = 0; r + 1 < kGrid && made < kLines; ++r)
        for (int c = 0; c < kGrid && made < kLines; ++c) line(at(c, r), at(c, r + 1));
    CTDesignSpreadDart tool;
    std::vector<CLineRef> path;
    for (auto _ : state) {
        if (!tool.TracePath(a, b, target, path)) {
            state.SkipWithError("no path");
            return;
        }
        benchmark::DoNotOptimize(path.data());
    }
    state.counters["parts"] = static_cast<double>(path.size());
    state.counters["lines"] = made;
}
BENCHMARK(BM_TracePath)->Unit(benchmark::kMillisecond);

}  // namespace
