// Moving and shrinking whole pieces.
// - A move-piece mouse move while holding a piece over the benchmark style's
//   100 shown pieces of 40-point borders in 5 sizes: the snap search over
//   every other piece, base size first, and the placement (target 1 ms).
// - OK of the fabric shrinkage dialog on 500 pieces in 20 sizes, each with a
//   grain line and four notches placed by distance, 5 % weft set for every
//   piece (target 500 ms).
#include "common/BenchToolStyle.h"
#include "model/kinds/GNotchBase.h"
#include "model/piece/GBorder.h"
#include "model/piece/GGrainLine.h"
#include "tooldialogs/transform/ShrinkageDlg.h"
#include "tools/pieceops/MovePattern.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

void BM_MovePieceHeldMove(benchmark::State& state) {
    CToolBenchStyle bench(0);
    CGStyle* style = bench.style;
    CGPattern* piece = style->GetPatternAt(0);
    CTMovePattern tool;
    auto* border = static_cast<CGPCurve*>(piece->GetPrimitiveAt(0));
    const CPoint corner = border->GetCtrlPointByIndex(0)->m_pPoint->GetPos(style->GetBaseSizeIndex());
    const CPoint at = piece->PatternToScreen(corner.x, corner.y);
    tool.OnMouseMove(0, at);
    tool.OnLButtonDown(MK_LBUTTON, at);
    tool.OnLButtonUp(0, at);
    int i = 0;
    for (auto _ : state) {
        const CPoint cursor = BenchCursorWalk(i++);
        benchmark::DoNotOptimize(tool.OnMouseMove(0, CPoint(cursor.x - 2400, cursor.y)));
    }
}
BENCHMARK(BM_MovePieceHeldMove)->Unit(benchmark::kMillisecond);

constexpr int kShrinkSizes = 20;

void AddGrain(CGPattern* piece, CPoint from, CPoint to) {
    CGDPPoint* a = BenchPoint(piece, kShrinkSizes, from.x, from.y);
    CGDPPoint* b = BenchPoint(piece, kShrinkSizes, to.x, to.y);
    auto* grain = new CGGrainLine(piece, a, b);
    piece->AddPrimitive(grain);
    piece->AddToSize(-1, grain);
}

void BM_ShrinkageDialogOK(benchmark::State& state) {
    CSizesBenchStyle bench(kShrinkSizes);
    CGStyle* style = bench.style;
    for (int i = 0; i < 500; ++i) {
        const CPoint centre((i % 25) * 30000, (i / 25) * 30000);
        CGBorder* border = BenchBorderPiece(style, kShrinkSizes, 40, 10000, centre);
        CGPattern* piece = border->GetPattern();
        AddGrain(piece, CPoint(centre.x, centre.y - 6000), CPoint(centre.x, centre.y + 6000));
        for (int k = 0; k < 4; ++k) {
            CGDPPoint* from = border->GetCtrlPointByIndex(10 * k)->m_pPoint;
            auto* notch = new CGNotch(piece, border, from, 2000, 1, 0);
            piece->AddPrimitive(notch);
            piece->AddToSize(-1, notch);
        }
    }
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Every other run takes the shrinkage back, so the pieces stay alike.
        auto dlg = std::make_unique<CShrinkageDlg>();
        dlg->OnInitDialog();
        dlg->m_strWeft = i++ % 2 ? "0" : "5";
        dlg->OnShrinkChanged(SHRINK_WEFT);
        state.ResumeTiming();
        dlg->OnOK();
    }
}
BENCHMARK(BM_ShrinkageDialogOK)->Unit(benchmark::kMillisecond)->Iterations(6);

}  // namespace
