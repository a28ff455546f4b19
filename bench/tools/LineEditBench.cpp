// The line-editing tools' work per user action: a length fit of the line
// adjust (the head moved along the chord) on a run of 151 of the 300 control
// points of a graded border with seam allowances, in 20 sizes (target under
// 300 ms); one keystroke of the curve-length dialog reshaping a 200-node
// curve between its ends (target under 10 ms); joining 50 lines (target
// under 20 ms).
#include "common/BenchToolStyle.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/piece/GPattern.h"
#include "tools/curves/CurveAdjust.h"
#include "tools/editing/SnipCurve.h"
#include "tools/editing/StretchCurve.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

constexpr int kSizes = 20;

void BM_AdjustLengthOnA300PointBorderIn20Sizes(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto bench = std::make_unique<CSizesBenchStyle>(kSizes);
        CGBorder* border = BenchBorderPiece(bench->style, kSizes, 300, 200000, CPoint(0, 0));
        CGPattern* piece = border->GetPattern();
        for (int s = 0; s < kSizes; ++s) border->Rebuild(s);
        CTCurveAdjust adjust;
        adjust.m_pPiece = piece;
        adjust.m_Elements = {border};
        int i = 0;
        for (POSITION pos = border->GetFirstCtrlPointPosition(); pos && i <= 150; ++i)
            adjust.m_Points.insert(adjust.m_Points.begin(), border->GetNextCtrlPoint(pos)->m_pPoint);
        adjust.m_LeadPoints = adjust.m_Points;
        adjust.m_nAdjustKind = 0;
        adjust.m_nDirection = 2;
        std::vector<int> current(kSizes), wanted(kSizes);
        for (int s = 0; s < kSizes; ++s) {
            current[static_cast<std::size_t>(s)] = adjust.MeasureRunLength(s);
            wanted[static_cast<std::size_t>(s)] = current[static_cast<std::size_t>(s)] + 1000;
        }
        state.ResumeTiming();
        adjust.ApplyAdjust(current, wanted, std::vector<int>(kSizes, 1000));
        // The seam outlines are part of the work: they are built again.
        for (int s = 0; s < kSizes; ++s) border->Rebuild(s);
        benchmark::DoNotOptimize(adjust.m_bFitFailed);
        state.PauseTiming();
        if (adjust.m_bFitFailed) state.SkipWithError("the fit failed");
        adjust.Reset();
        bench.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AdjustLengthOnA300PointBorderIn20Sizes)->Unit(benchmark::kMillisecond);

void BM_StretchKeystrokeOnA200NodeCurve(benchmark::State& state) {
    CSizesBenchStyle bench(kSizes);
    auto* line = new CGDPLine(bench.style, 0, 1);
    CGDCtrlPointList nodes;
    for (int i = 0; i < 200; ++i) {
        auto* n = new CGDCtrlPoint();
        n->m_pPoint = BenchPoint(bench.style, kSizes, i * 500, static_cast<int>(3000 * std::sin(i * 0.15)));
        n->m_nType = i == 0 || i == 199 ? NODE_CORNER : NODE_CURVE;
        nodes.AddTail(n);
    }
    line->SetNodes(nodes);
    bench.style->AddCtrlPoint(line);
    CTStretchCurve stretch;
    CPickInfo& pick = stretch.m_PickState.m_Pick;
    pick.m_nKind = PICK_ELEMENT;
    pick.m_pElement = line;
    pick.m_nSize = kSizes / 2;
    pick.m_pt = nodes.GetAt(nodes.FindIndex(100))->m_pPoint->GetPos(kSizes / 2);
    if (!stretch.PrepareStretch() || stretch.m_nMode != 1) {
        state.SkipWithError("no reshape");
        return;
    }
    const int old = static_cast<int>(stretch.m_dOldLength);
    int k = 0;
    for (auto _ : state) {
        // Typed lengths a few millimetres shorter, one a keystroke.
        stretch.PreviewStretch(old - 1000 - 100 * (k++ % 20));
        benchmark::DoNotOptimize(stretch.m_PreviewCourse.GetCount());
    }
    stretch.Reset();
}
BENCHMARK(BM_StretchKeystrokeOnA200NodeCurve)->Unit(benchmark::kMillisecond);

void BM_Join50Lines(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto bench = std::make_unique<CSizesBenchStyle>(kSizes);
        std::vector<CGDPLine*> lines;
        CGDPPoint* last = BenchPoint(bench->style, kSizes, 0, 0);
        for (int i = 0; i < 50; ++i) {
            CGDPPoint* mid = BenchPoint(bench->style, kSizes, i * 3000 + 1500, 800);
            CGDPPoint* end = BenchPoint(bench->style, kSizes, (i + 1) * 3000, 0);
            BenchLine(bench->style, last, mid, end);
            last = end;
        }
        for (POSITION pos = bench->style->GetFirstCtrlPointPosition(); pos;)
            if (auto* line = dynamic_cast<CGDPLine*>(bench->style->GetNextCtrlPoint(pos))) lines.push_back(line);
        // Joined in a shuffled order: nearest end first.
        for (std::size_t i = 0; i < lines.size(); i += 2) std::swap(lines[i], lines[lines.size() - 1 - i]);
        CTSnipCurve snip;
        state.ResumeTiming();
        benchmark::DoNotOptimize(snip.JoinLines(kSizes / 2, lines));
        state.PauseTiming();
        bench.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Join50Lines)->Unit(benchmark::kMillisecond);

}  // namespace
