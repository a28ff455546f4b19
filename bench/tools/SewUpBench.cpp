// The walk-and-compare tool over 100 pieces of 2,000-point borders in 5
// sizes, one walked along another: a walk click with its animation frames
// queued (target under 2 ms), and a mouse move of the walk with its three
// picks (walk point, assistant line, seam line; target under 5 ms).
#include "common/BenchToolStyle.h"
#include "model/piece/GBorder.h"
#include "platform/RecordingDC.h"
#include "tools/matching/SewUpPttn.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Counts the frames' timers; runs none.
class CBenchHost : public CToolHost {
public:
    void DisengageZoom() override {}
    void ShowPrompt(UINT) override {}
    void StartToolTimer(UINT, int, std::function<void(UINT)>) override { ++m_nStarted; }
    int m_nStarted = 0;
};

struct CSewUpBench {
    CSewUpBench() : sized(5) {
        CGStyle* style = sized.style;
        for (int i = 0; i < 100; ++i) {
            CGBorder* border = BenchBorderPiece(style, 5, 2000, 30000, CPoint(0, 0));
            border->GetPattern()->SetPlacement(1, CPoint(-(i % 10) * 70000, -(i / 10) * 70000), CPoint(0, 0), 0.2 * i);
            borders.push_back(border);
        }
        // The bounds a drawn style has already.
        for (CGBorder* border : borders) border->GetPattern()->GetSizeBounds(style->GetBaseSizeIndex());
        g_ToolHost = &host;
        tool.Activate();
        tool.OnLButtonDown(0, Screen(0, 10));
        tool.OnLButtonDown(0, Screen(1, 10));
    }
    ~CSewUpBench() {
        tool.Deactivate();
        g_ToolHost = nullptr;
    }
    // A control point of a piece's border on the screen.
    CPoint Screen(int piece, int index) const {
        CGPCurve* border = borders[static_cast<std::size_t>(piece)];
        const CPoint at = border->GetCtrlPointByIndex(index)->m_pPoint->GetPos(sized.style->GetBaseSizeIndex());
        return sized.style->ModelToScreen(CTSewUpPttn::PieceToWorkArea(border->GetPattern(), at));
    }
    CSizesBenchStyle sized;
    std::vector<CGBorder*> borders;
    CBenchHost host;
    CTSewUpPttn tool;
};

void BM_SewUpWalkClick(benchmark::State& state) {
    CSewUpBench b;
    if (b.tool.m_nStep != 2) {
        state.SkipWithError("no walk");
        return;
    }
    // Back and forth between two corners of the fixed seam 40 points apart.
    int i = 0;
    for (auto _ : state) {
        b.tool.OnLButtonDown(0, b.Screen(1, i++ % 2 ? 50 : 90));
        benchmark::DoNotOptimize(b.tool.m_WalkingFrames.GetCount());
    }
    state.counters["timers"] = b.host.m_nStarted;
    state.counters["frames"] = b.tool.m_WalkingFrames.GetCount() / 2.0;
}
BENCHMARK(BM_SewUpWalkClick)->Unit(benchmark::kMillisecond);

void BM_SewUpWalkMouseMove(benchmark::State& state) {
    CSewUpBench b;
    if (b.tool.m_nStep != 2) {
        state.SkipWithError("no walk");
        return;
    }
    const CPoint from = b.Screen(1, 300);
    int i = 0;
    for (auto _ : state) {
        const CPoint at(from.x + (i % 9 - 4) * 3, from.y + (i % 7 - 3) * 3);
        ++i;
        b.tool.OnMouseMove(0, at);
        CRecordingDC dc;
        b.tool.Draw(&dc);
        benchmark::DoNotOptimize(dc.GetCalls().size());
    }
}
BENCHMARK(BM_SewUpWalkMouseMove)->Unit(benchmark::kMillisecond);

}  // namespace
