// The flounce tool's live previews (target: each under 20 ms): one spread of
// each form between 1,500 mm fold-line chains with 20 operation lines across
// them (the half-circle form lays 151 strips), smoothing on, after the form's
// first preview has cut its strips; one round flounce of width 1 mm and inner
// length 2,000 mm with each spiral. The second argument 1 times a form's
// first preview, which cuts the strips again.
#include "common/BenchToolStyle.h"
#include "tools/pleats/Flouncing.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

CPointList StraightEdge(int y) {
    CPointList out;
    for (int i = 0; i <= 150; ++i) out.AddTail(CPoint(i * 1000, y));
    return out;
}

void BM_PreviewFoldFlounce(benchmark::State& state) {
    CToolBenchStyle bench(0);
    CGStyle* style = bench.style;
    CTFlouncing tool;
    tool.m_UpperChain = StraightEdge(0);
    tool.m_LowerChain = StraightEdge(30000);
    for (int i = 0; i < 20; ++i) {
        const int y = 1000 + i * 1400;
        tool.m_OperationElements.push_back(BenchLine(style, BenchPoint(style, CToolBenchStyle::kSizes, 500, y),
                                                     BenchPoint(style, CToolBenchStyle::kSizes, 75000, y + 300),
                                                     BenchPoint(style, CToolBenchStyle::kSizes, 149500, y)));
    }
    CPointList upper = tool.m_UpperChain, lower = tool.m_LowerChain;
    tool.m_Strips = designpleat::MakeStrips(20, upper, lower, 100);
    designpleat::AssignOperationLines(tool.m_Strips, tool.m_OperationElements, tool.m_UpperChain, tool.m_LowerChain,
                                      style->GetBaseSizeIndex(), 100);
    CSpiralFlounceParams p;
    p.nSpiral = static_cast<int>(state.range(0));
    p.nCount = 20;
    p.nUpperAmount = 20000;
    p.nLowerAmount = 5000;
    p.nTightness = 50;
    p.bSmooth = 1;
    // The first preview of a form cuts its strips; the dialog's further
    // changes reuse them, and those are what is timed.
    {
        CSpiralFlounceParams first = p;
        tool.PreviewFoldFlounce(first);
    }
    const bool recut = state.range(1) != 0;
    for (auto _ : state) {
        // With recut, every run is a form's first preview (the strips cut again).
        if (recut) tool.m_Strips.clear();
        CSpiralFlounceParams run = p;
        tool.PreviewFoldFlounce(run);
        benchmark::DoNotOptimize(tool.m_SpreadStrips);
    }
    state.counters["strips"] = static_cast<double>(tool.m_SpreadStrips.size());
    tool.m_OperationElements.clear();
    tool.m_Strips.clear();
}
BENCHMARK(BM_PreviewFoldFlounce)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({2, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond);

void BM_PreviewRoundFlounce(benchmark::State& state) {
    CToolBenchStyle bench(0);
    CTFlouncing tool;
    tool.m_ptCentre = CPoint(50000, 50000);
    CFlounceLengthParams p;
    p.nSpiral = static_cast<int>(state.range(0));
    p.nLengthMode = 0;
    p.nWidth = 100;
    p.nInnerLength = 200000;
    p.nInnerDiameter = 500;
    for (auto _ : state) {
        CFlounceLengthParams run = p;
        tool.PreviewRoundFlounce(run);
        benchmark::DoNotOptimize(run.nOuterLength);
    }
}
BENCHMARK(BM_PreviewRoundFlounce)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
