// A whole-piece interlining (target under 300 ms): a 1,000-point border of
// 100 corners with seam allowances in 20 sizes, offset 10 mm inward in every
// size, the new piece's border, grain line, and the fold line and label on
// the source.
#include "common/BenchToolStyle.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "tools/SegmentRefs.h"
#include "tools/details/Interlining.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kSizes = 20;

void BM_WholePieceInterlining(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto bench = std::make_unique<CSizesBenchStyle>(kSizes);
        CGBorder* border = BenchBorderPiece(bench->style, kSizes, 1000, 40000, CPoint(0, 0));
        border->GetPattern()->SetPlacement(1, CPoint(0, 0), CPoint(0, 0), 0.0);
        CTInterlining tool;
        tool.m_nWorkSize = bench->style->GetBaseSizeIndex();
        state.ResumeTiming();
        tool.m_Picked = CurveSegmentRefs(border, tool.m_nWorkSize);
        tool.m_nFoldDistance = 1000;
        tool.m_bKeepSeam = 1;
        tool.Finish();
        state.PauseTiming();
        state.counters["pieces"] = bench->style->GetPatternCount();
        bench.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WholePieceInterlining)->Unit(benchmark::kMillisecond);

}  // namespace
