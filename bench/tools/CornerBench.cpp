// The corner tools over the benchmark style of 2,000 drafting lines and 100
// pieces in 5 sizes: one step-2 move of the round corner between two lines of
// 500 samples each, in Bézier and in arc mode (the arc's centre found by
// bisection along the normal), and one radius edit of the arc corner cut on
// two lines of 20 key points each (offsets of every stretch crossed pairwise).
// Target: each under 5 ms.
#include "common/BenchToolStyle.h"
#include "tools/curves/ArcConLine.h"
#include "tools/curves/ArcCutLine.h"

#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>

namespace {

// A drafting line through the points: corner nodes, or a curve with corner ends.
CGDPLine* AddNodeLine(CGStyle* style, const std::vector<CPoint>& points, bool curve) {
    auto* line = new CGDPLine(style, 0, 1);
    CGDCtrlPointList nodes;
    for (const CPoint& p : points) {
        auto* node = new CGDCtrlPoint();
        node->m_pPoint = BenchPoint(style, CToolBenchStyle::kSizes, p.x, p.y);
        node->m_nType = curve && nodes.GetCount() > 0 && nodes.GetCount() + 1 < static_cast<int>(points.size()) ? NODE_CURVE
                                                                                                           : NODE_CORNER;
        nodes.AddTail(node);
    }
    line->SetNodes(nodes);
    style->AddCtrlPoint(line);
    return line;
}

// Two bent lines of n points below the grid: one along x, dipping slightly,
// and one leaning back from its end at 68 degrees, so that the normals of the
// first one's right half meet the second.
void AddCornerLines(CGStyle* style, int n, CGDPLine** a, CGDPLine** b) {
    std::vector<CPoint> pa, pb;
    const double step = 100000.0 / (n - 1);
    for (int k = 0; k < n; ++k) {
        const double t = k * step;
        const int bend = static_cast<int>(std::lround(t * t / 2e6));
        pa.push_back(CPoint(static_cast<int>(std::lround(t)), -200000 - bend));
        pb.push_back(CPoint(100000 - static_cast<int>(std::lround(0.4 * t)) + bend, -200000 + static_cast<int>(std::lround(t))));
    }
    *a = AddNodeLine(style, pa, false);
    *b = AddNodeLine(style, pb, false);
}

// Curve A waves along x below the grid on curve nodes 40 mm apart (so that a
// cursor between two nodes picks a point on the line, not a node); line B,
// of 500 points on a gentle bend, leans back over A's right part, so that
// normals of A meet it.
void AddCornerCurves(CGStyle* style, int nodes, CGDPLine** a, CGDPLine** b) {
    std::vector<CPoint> pa, pb;
    for (int k = 0; k < nodes; ++k)
        pa.push_back(CPoint(k * 4000, -300000 + static_cast<int>(std::lround(6000.0 * std::sin(k * 1.3)))));
    const double ux = -0.47, uy = 0.88;
    for (int k = 0; k < 500; ++k) {
        const double t = k * 300.0, w = t * t / 1.5e6;
        pb.push_back(CPoint(static_cast<int>(std::lround(nodes * 4000.0 + 5000 + t * ux + w * uy)),
                            static_cast<int>(std::lround(-290000 + t * uy - w * ux))));
    }
    *a = AddNodeLine(style, pa, true);
    *b = AddNodeLine(style, pb, false);
}

void BM_RoundCornerMove(benchmark::State& state) {
    CToolBenchStyle bench(2000);
    CGStyle* style = bench.style;
    CGDPLine *a = nullptr, *b = nullptr;
    AddCornerCurves(style, 40, &a, &b);
    CTArcConLine tool;
    tool.Reset();
    tool.m_pLine[0] = a;
    tool.m_pLine[1] = b;
    tool.m_nStep = 2;
    tool.m_nMode = static_cast<int>(state.range(0));
    // The cursor walks along the right half of curve A, between its nodes
    // (arc mode needs a point on a line).
    CPointList polyline;
    a->BuildSizePolyline(style->GetBaseSizeIndex(), &polyline);
    std::vector<CPoint> along;
    for (const CPoint& p : polyline) along.push_back(p);
    const int nodeSpacing = 4000;
    // A first move builds the style's pick index: that is no part of a move.
    tool.OnMouseMove(0, style->ModelToScreen(along[along.size() / 2]));
    int i = 0;
    long long points = 0, moves = 0;
    int kinds = 0;
    for (auto _ : state) {
        std::size_t k = along.size() / 2 + static_cast<std::size_t>((i++ * 7) % (along.size() / 3));
        while (std::abs(along[k].x % nodeSpacing - nodeSpacing / 2) > nodeSpacing / 4) k = k + 1 < along.size() ? k + 1 : along.size() / 2;
        const CPoint at = along[k];
        benchmark::DoNotOptimize(tool.OnMouseMove(0, style->ModelToScreen(at)));
        kinds |= tool.m_PickState.m_Pick.m_nKind;
        points += tool.m_ptsResult.GetCount();
        ++moves;
    }
    state.counters["samplesA"] = static_cast<double>(tool.m_ptsLine[0].GetCount());
    state.counters["samplesB"] = static_cast<double>(tool.m_ptsLine[1].GetCount());
    state.counters["result"] = moves ? static_cast<double>(points) / moves : 0.0;
    state.counters["kinds"] = kinds;
}
// 0 Bézier, 1 arc.
BENCHMARK(BM_RoundCornerMove)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_ArcCutRadiusEdit(benchmark::State& state) {
    CToolBenchStyle bench(2000);
    CGStyle* style = bench.style;
    CGDPLine *a = nullptr, *b = nullptr;
    AddCornerLines(style, 20, &a, &b);
    CTArcCutLine tool;
    tool.Reset();
    tool.m_nSize = style->GetBaseSizeIndex();
    for (CGDPLine* line : {a, b}) {
        CLineRef ref;
        ref.m_pLine = line;
        line->BuildSizePolyline(tool.m_nSize, &ref.m_Polyline);
        tool.m_Lines.push_back(ref);
    }
    tool.m_ClickPoints.AddTail(CPoint(80000, -203000));
    tool.m_ClickPoints.AddTail(CPoint(90000, -175000));
    tool.m_nStep = 2;
    int i = 0;
    long long arcs = 0, edits = 0;
    for (auto _ : state) {
        tool.SetRadius(1000 + (i++ % 20) * 250);
        arcs += tool.m_ptsArc.IsEmpty() ? 0 : 1;
        ++edits;
    }
    state.counters["arcs"] = edits ? static_cast<double>(arcs) / edits : 0.0;
}
BENCHMARK(BM_ArcCutRadiusEdit)->Unit(benchmark::kMicrosecond);

}  // namespace

