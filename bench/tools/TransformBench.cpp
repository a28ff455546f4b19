// The rotate tool over the benchmark style (2,000 drafting lines, 100 pieces,
// 5 sizes): one step-4 mouse move with 2,000 selected lines of 100 points each
// (the pick, the direction snap, the 2,000 outlines turned to the cursor).
// Target: under 5 ms.
#include "common/BenchToolStyle.h"
#include "tools/transform/RotatePaste.h"

#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

CGDPLine* AddWave(CGStyle* style, int n, int x0, int y0) {
    auto* line = new CGDPLine(style, 0, 1);
    CGDCtrlPointList nodes;
    for (int k = 0; k < n; ++k) {
        auto* node = new CGDCtrlPoint();
        node->m_pPoint = BenchPoint(style, CToolBenchStyle::kSizes, x0 + k * 300,
                                    y0 + static_cast<int>(std::lround(800 * std::sin(k * 0.7))));
        node->m_nType = NODE_CORNER;
        nodes.AddTail(node);
    }
    line->SetNodes(nodes);
    style->AddCtrlPoint(line);
    return line;
}

void BM_RotateStep4Move(benchmark::State& state) {
    CToolBenchStyle bench(2000);
    CGStyle* style = bench.style;
    CTRotatePaste tool;
    tool.Reset();
    // 2,000 lines of 100 points below the grid, all selected.
    for (int i = 0; i < 2000; ++i)
        tool.m_selElements.push_back(AddWave(style, 100, (i % 20) * 32000, -100000 - (i / 20) * 3000));
    tool.m_nSelSize = style->GetBaseSizeIndex();
    const CPoint centre(-50000, -250000);
    BenchPoint(style, CToolBenchStyle::kSizes, -10000, -250000);  // the start
    tool.m_Centre.m_nKind = PICK_FREE;
    tool.m_Centre.m_pt = centre;
    tool.m_nStep = 3;
    tool.OnLButtonDown(0, style->ModelToScreen(CPoint(-10000, -250000)));
    if (tool.m_nStep != 4) {
        state.SkipWithError("the start point was not taken");
        return;
    }
    int i = 0;
    for (auto _ : state) {
        const double a = 0.3 + (i++ % 50) * 0.02;
        const CPoint at(centre.x + static_cast<int>(30000 * std::cos(a)), centre.y + static_cast<int>(30000 * std::sin(a)));
        benchmark::DoNotOptimize(tool.OnMouseMove(0, style->ModelToScreen(at)));
    }
}
BENCHMARK(BM_RotateStep4Move)->Unit(benchmark::kMillisecond);

}  // namespace
