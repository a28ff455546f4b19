// The whole-piece mirror of a 20-size piece: a 400-point graded border with
// seam records, 50 notches and 10 V darts with their lines. Each iteration
// mirrors the piece once about a fixed vertical line (the model changes in
// place; mirroring the mirrored piece costs the same).
#include "model/ModelSettings.h"
#include "model/edit/PieceMirror.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GNotchBase.h"
#include "model/kinds/GVDart.h"
#include "model/piece/GBorder.h"
#include "model/piece/GPattern.h"

#include "common/BenchStyleParts.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {
// Times the mirroring of one piece, built once by MakeStyle and then changed in place by each
// iteration. The style is held for the whole benchmark because the loop works through a raw
// pointer to its piece. No rebuild is requested in the loop, so the figure is that of
// MirrorPattern alone.
constexpr int kSizes = 20;
constexpr int kBorderPoints = 400;
constexpr int kNotches = 50;
constexpr int kDarts = 10;

struct CMirrorBenchStyle {
    std::unique_ptr<CGStyle> style;
    CGPattern* piece = nullptr;
};

CMirrorBenchStyle MakeStyle() {
    ResetModelSettings();
    CMirrorBenchStyle b;
    b.style = std::make_unique<CGStyle>("", "bench", "", "", "", CGStyle::kCurrentVersion, 100);
    for (int i = 0; i < kSizes; ++i) b.style->InsertSize(i, "S" + std::to_string(i), RGB(i, 0, 0), 1, "A", 0);
    b.style->SetBaseSize(kSizes / 2);
    CGBorder* border = BenchBorderPiece(b.style.get(), kSizes, kBorderPoints, 300 * 100, CPoint());
    b.piece = border->GetPattern();
    for (int i = 0; i < kNotches; ++i) {
        // Steps of 7 spread the notches along the border. The last, i = 49, gives 1 + 343 = 344,
        // so the index never wraps and no two notches share one.
        CGPCtrlPoint* at = border->GetCtrlPointByIndex(1 + (i * 7) % kBorderPoints);
        auto* notch = new CGNotch(b.piece, border, at->m_pPoint, 1000 + 10 * i, 1, 0);
        b.piece->AddPrimitive(notch);
        b.piece->AddToSize(-1, notch);
    }
    for (int i = 0; i < kDarts; ++i) {
        // Darts start at -20000 and end with the one at 16000. Each is 1500 wide, which leaves
        // 2500 between neighbours.
        const int x = -20000 + 4000 * i;
        CGDPPoint* legStart = BenchPoint(b.piece, kSizes, x, 0);
        CGDPPoint* legEnd = BenchPoint(b.piece, kSizes, x + 1500, 0);
        // The straight line from legStart to apex passes x + 375 at this height, so the middle
        // point bends it by 25 units.
        CGDPPoint* middle = BenchPoint(b.piece, kSizes, x + 400, 3000);
        CGDPPoint* apex = BenchPoint(b.piece, kSizes, x + 750, 6000);
        CGDPLine* line = BenchLine(b.piece, legStart, middle, apex);
        auto* dart = new CGVDart(b.piece);
        dart->SetParams(CVDartParams{border, legStart, legEnd, apex, line, 1500});
        b.piece->AddPrimitive(dart);
        b.piece->AddToSize(-1, dart);
    }
    return b;
}

void BM_MirrorPattern(benchmark::State& state) {
    CMirrorBenchStyle b = MakeStyle();
    for (auto _ : state) {
        // The axis x = 1000 sends x to 2000 - x: a dart leg at -20000 goes to 22000, and the next
        // iteration brings it back. The piece therefore swings between two places and does not
        // drift, however many iterations run.
        CPieceMirror().MirrorPattern(b.piece, CPoint(1000, -50000), CPoint(1000, 50000));
        benchmark::DoNotOptimize(b.piece);
    }
}
BENCHMARK(BM_MirrorPattern)->Unit(benchmark::kMillisecond);

}  // namespace

