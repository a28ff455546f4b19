// The cut-apart tool: one keystroke of the spread dialog (SpreadSections over
// 6 sections of 2,000-point edges with 50 inner parts, target under 5 ms), and
// OK of a drafting run (200 operated lines of 100 points over 5 cut lines
// rebuilt in the spread position, target under 100 ms).
#include "common/BenchToolStyle.h"
#include "tools/spread/CutApart.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

CLineRef Row(int x0, int x1, int y, int points) {
    CLineRef ref;
    for (int i = 0; i < points; ++i) ref.m_Polyline.AddTail(CPoint(x0 + (x1 - x0) * i / (points - 1), y));
    return ref;
}

void BM_SpreadSections(benchmark::State& state) {
    CSizesBenchStyle bench(5);
    CCutApartSectionList sections;
    constexpr int kWidth = 20000;
    for (int i = 0; i < 6; ++i) {
        CCutApartSection s;
        s.fixedPart = Row(i * kWidth, (i + 1) * kWidth, 0, 2000);
        s.stretchPart = Row(i * kWidth, (i + 1) * kWidth, 60000, 2000);
        if (i < 5) {
            s.endCut.m_Polyline.AddTail(CPoint((i + 1) * kWidth, 0));
            s.endCut.m_Polyline.AddTail(CPoint((i + 1) * kWidth, 60000));
        }
        if (i > 0) s.startCut = sections.back().endCut;
        for (int k = 0; k < 9; ++k) s.innerParts.push_back(Row(i * kWidth, (i + 1) * kWidth, 5000 + k * 5000, 100));
        sections.push_back(s);
    }
    CTCutApart tool;
    CCutApartSectionList spread;
    int amount = 1000;
    for (auto _ : state) {
        tool.SpreadSections(amount, 2, sections, spread);
        amount = amount == 1000 ? -1000 : 1000;
        benchmark::DoNotOptimize(spread.data());
    }
}
BENCHMARK(BM_SpreadSections)->Unit(benchmark::kMillisecond);

void BM_DraftingRunOk(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        CSizesBenchStyle bench(5);
        CGStyle* style = bench.style;
        auto line = [&](int x0, int x1, int y, int points) {
            std::vector<CGDPPoint*> at;
            for (int i = 0; i < points; ++i)
                at.push_back(BenchPoint(style, 5, x0 + (x1 - x0) * i / (points - 1), y));
            return BenchNodeLine(style, at, NODE_CORNER);
        };
        CTCutApart_D tool;
        tool.fixedLines = {line(0, 120000, 0, 2)};
        tool.stretchLines = {line(0, 120000, 60000, 2)};
        for (int k = 0; k < 200; ++k) tool.operatedElements.push_back(line(0, 120000, 200 + k * 290, 100));
        tool.BuildEvenSections(5);
        tool.DistributeOperated();
        tool.SpreadSections(1000, 0, tool.sections, tool.spreadSections);
        state.ResumeTiming();
        tool.Finish();
        state.PauseTiming();
        benchmark::DoNotOptimize(style->GetCtrlPointCount());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DraftingRunOk)->Unit(benchmark::kMillisecond);

}  // namespace
