// Quilting on a 20-size piece: crossing families of solid lines 3 mm apart
// over a region of 1 m by 1 m (graded a little per size): the rebuild of
// every size, and a repaint with the view unchanged (the screen cache
// converts no point).
#include "geometry/Placement.h"
#include "geometry/ViewTransform.h"
#include "model/ModelSettings.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GQuiltLines.h"
#include "model/piece/GPattern.h"
#include "platform/Dc.h"

#include "common/BenchStyleParts.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {
// Times a single quilt object on a square region, first rebuilding its lines and then drawing
// them. MakeQuiltStyle makes the piece, the four sides of the region and the quilt, and both
// benchmarks then call the quilt directly for each size. The rebuild loop marks the quilt modified
// before every pass, while the repaint loop leaves it alone so that the screen cache can be
// reused.
constexpr int kQuiltSizes = 20;
constexpr int kRegion = 1000 * 100;  // 1 m at 100 units a millimetre

struct CQuiltBenchStyle {
    std::unique_ptr<CGStyle> style;
    CGPattern* piece = nullptr;
    CGQuiltLines* quilt = nullptr;
};

CQuiltBenchStyle MakeQuiltStyle() {
    ResetModelSettings();
    CQuiltBenchStyle b;
    b.style = std::make_unique<CGStyle>("", "bench", "", "", "", CGStyle::kCurrentVersion, 100);
    for (int i = 0; i < kQuiltSizes; ++i) b.style->InsertSize(i, "S" + std::to_string(i), RGB(i, 0, 0), 1, "A", 0);
    b.style->SetBaseSize(kQuiltSizes / 2);
    b.piece = new CGPattern(b.style.get());
    b.style->AddPattern(b.piece);
    std::vector<CGDPPoint*> corners;
    for (CPoint p : {CPoint(0, 0), CPoint(kRegion, 0), CPoint(kRegion, kRegion), CPoint(0, kRegion)})
        corners.push_back(BenchPoint(b.piece, kQuiltSizes, p.x, p.y));
    CGCurveRangeList ranges;
    // The modulo closes the region: the fourth range runs from corner 3 back to corner 0.
    for (std::size_t i = 0; i < corners.size(); ++i)
        ranges.push_back(new CGCurveRange(nullptr, nullptr, corners[i], corners[(i + 1) % corners.size()]));
    CQuiltParams v;
    v.straightPattern = 1;
    v.crossing = 1;
    v.directionAngle = 30.0;
    v.crossingAngle = 90.0;
    // 300 units are 3 mm. Measured across 30 degrees the square is about 1366 mm wide, so the
    // first family has about 455 lines in a size before grading.
    v.spacing = 300;
    v.ref1 = BenchPoint(b.piece, kQuiltSizes, kRegion / 2, kRegion / 2);
    v.ref2 = BenchPoint(b.piece, kQuiltSizes, kRegion / 2 + 10000, kRegion / 2);
    b.quilt = new CGQuiltLines(b.piece);
    b.quilt->SetParams(v, ranges);
    b.quilt->SetModified(-1);
    b.piece->AddPrimitive(b.quilt);
    b.piece->AddToSize(-1, b.quilt);
    return b;
}

void BM_QuiltRebuildEverySize(benchmark::State& state) {
    CQuiltBenchStyle b = MakeQuiltStyle();
    for (auto _ : state) {
        // Marked again on every pass so that each one starts from the same modified state and does
        // the full work.
        b.quilt->SetModified(-1);
        for (int s = 0; s < kQuiltSizes; ++s) b.quilt->Rebuild(s);
    }
    // Read after the loop, so collecting the lines is not timed. The count shows whether two runs
    // built the same amount of quilting.
    CGPolyPartList lines;
    b.quilt->GetLines(0, &lines);
    state.counters["lines_in_size_0"] = lines.GetCount();
}
BENCHMARK(BM_QuiltRebuildEverySize)->Unit(benchmark::kMillisecond);

void BM_QuiltRepaintUnchangedView(benchmark::State& state) {
    CQuiltBenchStyle b = MakeQuiltStyle();
    CScreenDC dc;
    const CViewTransform view(100.0, CPoint());
    const auto repaint = [&] {
        for (int s = 0; s < kQuiltSizes; ++s) b.quilt->DrawWithColor(&dc, CPlacement(), s, RGB(1, 2, 3), view);
    };
    // This first draw fills the screen cache outside the timed loop. The total is read only
    // afterwards, so "converted" covers the timed repaints alone, summed over all iterations, and
    // stays 0 while the cache holds.
    repaint();
    const int before = b.quilt->GetScreenConversions();
    for (auto _ : state) repaint();
    state.counters["converted"] = b.quilt->GetScreenConversions() - before;
}
BENCHMARK(BM_QuiltRepaintUnchangedView)->Unit(benchmark::kMillisecond);
}  // namespace
