// Cutting a piece along a line: a wavy piece of 300 border points in 20 sizes
// with 30 inner lines is cut along a chord between two of its corners.
// Target: under 50 ms a cut.
#include "common/BenchStyleParts.h"
#include "model/kinds/GAssistantCurve.h"
#include "tools/pieceops/CutAlongLine.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr int kSizes = 20;
constexpr int kMM = 100;

struct CCutFixture {
    std::unique_ptr<CGStyle> style;
    CGPattern* piece = nullptr;
    CGDPLine* chord = nullptr;

    CCutFixture() {
        style = std::make_unique<CGStyle>("", "bench", "", "", "", CGStyle::kCurrentVersion, kMM);
        for (int s = 0; s < kSizes; ++s) style->InsertSize(s, "S" + std::to_string(s), RGB(0, 0, 0), 1, "g", 0);
        style->SetBaseSize(kSizes / 2);
        CGBorder* border = BenchBorderPiece(style.get(), kSizes, 300, 300 * kMM, CPoint(0, 0));
        piece = border->GetPattern();
        // 30 short inner lines across the piece, each held by an assistant curve.
        for (int i = 0; i < 30; ++i) {
            const int y = (i - 15) * 15 * kMM;
            CGDPPoint* a = BenchPoint(piece, kSizes, -150 * kMM, y);
            CGDPPoint* b = BenchPoint(piece, kSizes, 0, y + 20 * kMM);
            CGDPPoint* c = BenchPoint(piece, kSizes, 150 * kMM, y);
            auto* curve = new CGAssistantCurve(piece, BenchLine(piece, a, b, c));
            piece->AddPrimitive(curve);
            piece->AddToSize(-1, curve);
        }
        CGDPPoint* from = border->GetCtrlPointByIndex(0)->m_pPoint;
        CGDPPoint* to = border->GetCtrlPointByIndex(150)->m_pPoint;
        CGDPPoint* const points[] = {from, to};
        chord = BenchNodeLine(piece, points, NODE_CORNER);
    }
};

void BM_CutPieceAlongLine(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto fixture = std::make_unique<CCutFixture>();
        state.ResumeTiming();
        benchmark::DoNotOptimize(CutPieceAlongLine(fixture->piece, fixture->chord));
        state.PauseTiming();
        fixture.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CutPieceAlongLine)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
