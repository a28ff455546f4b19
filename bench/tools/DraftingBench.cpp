// The drafting tools' mouse moves over a style of 2,000 drafting lines and
// 100 pieces in 5 sizes: one hover move of the intelligent pen, and one move
// of the line tool with 100 placed curve points, whose rubber band rebuilds
// its splines on every move, and one step-1 move of the parallel tool beside a
// picked spline of some 1,000 samples in offset and copy mode, and one move of
// the divider with its arcs over that spline. Target: each under 5 ms. And
// one edge-step move of align with 50 lines (under 10 ms).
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

#include "tools/drafting/Parallel.h"

#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"

#include <algorithm>
#include <cmath>

namespace {

// A drafting line of curve nodes along a wave whose polyline has some 1,000 samples.
CGDPLine* AddWaveLine(CGStyle* style) {
    auto* line = new CGDPLine(style, 0, 1);
    CGDCtrlPointList nodes;
    for (int k = 0; k <= 92; ++k) {
        const int x = k * 1500, y = -60000 + static_cast<int>(std::lround(8000.0 * std::sin(k * 0.9)));
        CGDPPoint* point = BenchPoint(style, CToolBenchStyle::kSizes, x, y);
        auto* node = new CGDCtrlPoint();
        node->m_pPoint = point;
        node->m_nType = k == 0 || k == 92 ? NODE_CORNER : NODE_CURVE;
        nodes.AddTail(node);
    }
    line->SetNodes(nodes);
    style->AddCtrlPoint(line);
    return line;
}

// Cursor positions off the wave by the offset in mm, on both sides.
CPoint WaveCursor(const CGStyle* style, int i, int offsetMM) {
    const int x = (i * 37) % 1800;
    const int y = -600 + static_cast<int>(std::lround(80.0 * std::sin(x / 15.0 * 0.9))) + ((i % 2) ? offsetMM : -offsetMM);
    return style->ModelToScreen(CPoint(x * 100, y * 100));
}

// The wave picked by the parallel tool; the cursor walks 20 mm either side of it.
struct CParallelBench {
    explicit CParallelBench(int mode) : bench(2000) {
        CGStyle* style = bench.style;
        CGDPLine* line = AddWaveLine(style);
        tool.m_nMode = mode;
        tool.m_pLine = line;
        tool.m_nStep = 1;
        tool.m_nSize = style->GetBaseSizeIndex();
        CTParallel::GetLineSegments(tool.m_nSize, line, &tool.m_Segments, &tool.m_Types);
        samples = 0;
        for (const CPointList& s : tool.m_Segments) samples += s.GetCount();
    }
    CPoint Cursor(int i) const { return WaveCursor(bench.style, i, 20); }
    CToolBenchStyle bench;
    CTParallel tool;
    int samples = 0;
};

void BM_ParallelMove(benchmark::State& state) {
    CParallelBench b(static_cast<int>(state.range(0)));
    int i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(b.tool.OnMouseMove(0, b.Cursor(i++)));
    state.counters["samples"] = b.samples;
    b.tool.m_Copies.clear();
}
// 0 offset mode, 1 copy mode.
BENCHMARK(BM_ParallelMove)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

#include "settings/ToolSettings.h"
#include "tools/drafting/Divider.h"

namespace {

// The divider hovering the wave with its arcs on and the count 9: every move
// divides the whole line under the cursor by length and rebuilds the nine arcs.
void BM_DividerArcsMove(benchmark::State& state) {
    CToolBenchStyle bench(2000);
    AddWaveLine(bench.style);
    g_EqualParts = 9;
    CTDividerPoint tool;
    tool.Activate();
    tool.m_bArcs = 1;
    int i = 0, arcs = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tool.OnMouseMove(0, WaveCursor(bench.style, i++, 2)));
        arcs = std::max(arcs, tool.m_ArcNodes.GetCount() / 3);
    }
    state.counters["arcs"] = arcs;
    tool.Deactivate();
}
BENCHMARK(BM_DividerArcsMove)->Unit(benchmark::kMicrosecond);

}  // namespace

#include "tools/curves/Align.h"

namespace {

// Align in its edge step with 50 selected lines (a row of the grid) against
// a closed edge of 2,000 points round them: every move picks, then aligns
// all 50 lines to the edge for the preview. Target: under 10 ms.
void BM_AlignEdgeMove(benchmark::State& state) {
    CToolBenchStyle bench(2000);
    CGStyle* style = bench.style;
    auto* edge = new CGDPLine(style, 0, 1);
    CGDCtrlPointList nodes;
    constexpr int kEdgePoints = 2000;
    for (int k = 0; k < kEdgePoints; ++k) {
        const double t = 2.0 * M_PI * k / kEdgePoints;
        auto* node = new CGDCtrlPoint();
        node->m_pPoint = BenchPoint(style, CToolBenchStyle::kSizes, 100000 + static_cast<int>(std::lround(60000 * std::cos(t))),
                                    static_cast<int>(std::lround(60000 * std::sin(t))));
        nodes.AddTail(node);
    }
    edge->SetNodes(nodes);
    edge->SetClosed(1);
    style->AddCtrlPoint(edge);
    CTAlign tool;
    for (POSITION pos = style->GetFirstCtrlPointPosition(); pos && tool.m_SelLines.size() < 50;)
        if (auto* line = dynamic_cast<CGDPLine*>(style->GetNextCtrlPoint(pos)); line && line != edge)
            tool.m_SelLines.push_back(line);
    tool.m_nEdgeStep = 1;
    tool.m_nStep = 1;
    tool.m_FirstEdge.m_nKind = PICK_ELEMENT;
    tool.m_FirstEdge.m_pElement = edge;
    tool.m_FirstEdge.m_pt = CPoint(160000, 0);
    int i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(tool.OnMouseMove(0, BenchCursorWalk(i++)));
    state.counters["lines"] = static_cast<double>(tool.m_Preview.size());
}
BENCHMARK(BM_AlignEdgeMove)->Unit(benchmark::kMicrosecond);

}  // namespace
