// The rotate-dart tool's turn on a piece of 2,000 border points in 20 sizes,
// a line across from one border corner to the opposite one, so that each
// side holds 1,000 points: one preview move (target under 3 ms) and one
// width edit of its dialog re-opening every size (target under 10 ms).
#include "common/BenchToolStyle.h"
#include "model/elements/GDPLine.h"
#include "model/piece/GBorder.h"
#include "tools/darts/RotateDartSides.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kTurnSizes = 20;
constexpr int kTurnPoints = 2000;

struct CTurnFixture {
    std::unique_ptr<CSizesBenchStyle> bench;
    rotdart::CRotation turn;

    CTurnFixture() {
        bench = std::make_unique<CSizesBenchStyle>(kTurnSizes);
        CGBorder* border = BenchBorderPiece(bench->style, kTurnSizes, kTurnPoints, 300 * 100, CPoint(0, 0));
        CGPattern* piece = border->GetPattern();
        CGDPPoint* mouth = border->GetCtrlPointByIndex(0)->m_pPoint;
        CGDPPoint* far = border->GetCtrlPointByIndex(kTurnPoints / 2)->m_pPoint;
        CGDPPoint* const ends[] = {mouth, far};
        CGDPLine* line = BenchNodeLine(piece, ends, NODE_CORNER);
        const int work = kTurnSizes / 2;
        CGPCurve* resplit = rotdart::ResplitCurve(work, border, {mouth, far});
        if (!resplit) return;
        turn.m_nWorkSize = work;
        turn.m_nSizes = kTurnSizes;
        turn.m_nMode = 1;
        turn.m_pLine = line;
        CGDCtrlPointList nodes;
        line->GetNodes(&nodes);
        turn.m_pClickedEnd = nodes.GetHead();
        turn.m_S = turn.m_M = mouth->GetPos(work);
        turn.m_E = turn.m_F = far->GetPos(work);
        rotdart::CollectSideSegments(work, resplit, turn.m_M, turn.m_F, &turn.m_SideA);
        rotdart::CollectSideSegments(work, resplit, turn.m_F, turn.m_M, &turn.m_SideB);
        turn.m_nRotating = 2;
        turn.m_FixedProbe = border->GetCtrlPointByIndex(1)->m_pPoint->GetPos(work);
    }
    bool Ready() const { return !turn.m_SideA.empty() && !turn.m_SideB.empty(); }
    // A cursor beside the mouth, off the fixed side.
    CPoint Cursor(int k) const {
        const CPoint m = turn.m_M;
        return CPoint(m.x - 500 - 10 * (k % 20), m.y - 3000);
    }
};

void BM_RotateDartMove(benchmark::State& state) {
    CTurnFixture fixture;
    if (!fixture.Ready()) {
        state.SkipWithError("the sides were not set up");
        return;
    }
    int k = 0;
    for (auto _ : state) fixture.turn.PreviewRotation(fixture.Cursor(k++));
}
BENCHMARK(BM_RotateDartMove)->Unit(benchmark::kMillisecond);

void BM_RotateDartWidthEdit(benchmark::State& state) {
    CTurnFixture fixture;
    if (!fixture.Ready()) {
        state.SkipWithError("the sides were not set up");
        return;
    }
    fixture.turn.PreviewRotation(fixture.Cursor(0));
    fixture.turn.GradeRotation();
    std::vector<int> widths, depths;
    fixture.turn.GetDartSizes(&widths, &depths);
    int k = 0;
    for (auto _ : state) {
        // Every size's width changes, so every size re-opens.
        for (int& w : widths) w = k % 2 ? 2000 : 3000;
        fixture.turn.ApplyDartWidths(widths, depths);
        ++k;
    }
}
BENCHMARK(BM_RotateDartWidthEdit)->Unit(benchmark::kMillisecond);

}  // namespace
