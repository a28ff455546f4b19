// The drafting tools' mouse moves over a style of 2,000 drafting lines and
// 100 pieces in 5 sizes: one hover move of the intelligent pen, and one move
// of the line tool with 100 placed curve points, whose rubber band rebuilds
// its splines on every move. Target: each under 5 ms.
#include "common/BenchToolStyle.h"
#include "tools/curves/Curve.h"
#include "tools/drafting/IPen.h"

#include <benchmark/benchmark.h>

namespace {

void BM_PenHoverMove(benchmark::State& state) {
    CToolBenchStyle bench(2000);
    CTIPen pen;
    int i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(pen.OnMouseMove(0, BenchCursorWalk(i++)));
}
BENCHMARK(BM_PenHoverMove)->Unit(benchmark::kMicrosecond);

void BM_LineToolMoveWith100Points(benchmark::State& state) {
    CToolBenchStyle bench(2000);
    CTCurve curve;
    // 100 curve points placed along a wave in the drafting area.
    for (int k = 0; k < 100; ++k) {
        CPickInfo pick;
        pick.m_nKind = PICK_FREE;
        pick.m_pt = CPoint(k * 2000, (k % 2) * 3000);
        curve.m_Picks.push_back(pick);
        curve.m_PointTypes.push_back(1);
    }
    curve.m_nStep = 100;
    int i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(curve.OnMouseMove(0, BenchCursorWalk(i++)));
}
BENCHMARK(BM_LineToolMoveWith100Points)->Unit(benchmark::kMicrosecond);

}  // namespace
