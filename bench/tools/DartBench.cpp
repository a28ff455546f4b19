// One edit of the partial dart transfer dialog (target under 5 ms): three
// dart elements cut from a 2,000-point outline line are copied and turned to
// a new target point, as every keystroke in the dialog does.
#include "common/BenchToolStyle.h"
#include "tools/darts/TransferDart.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int kChainPoints = 2000;

CGDPLine* StraightLine(CGStyle* style, const std::vector<CPoint>& at) {
    std::vector<CGDPPoint*> points;
    for (CPoint p : at) points.push_back(BenchPoint(style, CToolBenchStyle::kSizes, p.x, p.y));
    return BenchNodeLine(style, points, NODE_CORNER);
}

// The outline from one leg end round a 600 by 400 mm block to the other,
// in evenly spread corner nodes.
std::vector<CPoint> Outline() {
    const CPoint corners[] = {{-2000, 0},        {-30000, 0}, {-30000, -40000}, {30000, -40000},
                              {30000, 0},        {2000, 0}};
    double total = 0.0;
    for (int i = 1; i < 6; ++i) total += std::hypot(corners[i].x - corners[i - 1].x, corners[i].y - corners[i - 1].y);
    std::vector<CPoint> out;
    for (int k = 0; k < kChainPoints; ++k) {
        double d = total * k / (kChainPoints - 1);
        for (int i = 1; i < 6; ++i) {
            const double len = std::hypot(corners[i].x - corners[i - 1].x, corners[i].y - corners[i - 1].y);
            if (d <= len || i == 5) {
                const double t = std::min(1.0, d / len);
                out.emplace_back(static_cast<int>(std::lround(corners[i - 1].x + t * (corners[i].x - corners[i - 1].x))),
                                 static_cast<int>(std::lround(corners[i - 1].y + t * (corners[i].y - corners[i - 1].y))));
                break;
            }
            d -= len;
        }
    }
    return out;
}

void BM_TransferDartDialogEdit(benchmark::State& state) {
    CToolBenchStyle bench(0);
    CGStyle* style = bench.style;
    const CPoint apex(0, -15000);
    CTTransferDart tool;
    tool.OnMouseMove(0, CPoint(0, 0));
    tool.m_TransferLines = {StraightLine(style, Outline())};
    for (CPoint end : {CPoint(-30000, -20000), CPoint(0, -40000), CPoint(30000, -20000)})
        tool.m_NewDartLines.push_back(StraightLine(style, {apex, end}));
    tool.m_pStartSide = StraightLine(style, {CPoint(-2000, 0), apex});
    tool.m_pEndSide = StraightLine(style, {apex, CPoint(2000, 0)});
    const int base = style->GetBaseSizeIndex();
    for (CGDPLine* line : tool.m_TransferLines) line->BuildSizePolyline(base, &tool.m_TransferPolys.emplace_back());
    for (CGDPLine* line : tool.m_NewDartLines) line->BuildSizePolyline(base, &tool.m_NewDartPolys.emplace_back());
    tool.m_pStartSide->BuildSizePolyline(base, &tool.m_StartPoly);
    tool.m_pEndSide->BuildSizePolyline(base, &tool.m_EndPoly);
    if (!tool.Compute()) {
        state.SkipWithError("the transfer could not be computed");
        return;
    }
    int i = 0;
    for (auto _ : state) {
        // A share between a tenth and the whole of the dart.
        const CPoint target(-2000 + 400 * (1 + i++ % 10), 0);
        tool.ApplyTargetPoint(target);
        benchmark::DoNotOptimize(tool.m_Preview.front().m_MovedPartCurves.GetSize());
    }
    state.counters["elements"] = static_cast<double>(tool.m_Elements.size());
}
BENCHMARK(BM_TransferDartDialogEdit)->Unit(benchmark::kMillisecond);

}  // namespace
