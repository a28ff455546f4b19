// Notches and assistant curves on a 20-size piece (a 200-point graded border
// with seam allowance, 200 notches, 50 assistant curves with end notches):
// the rebuild of every size, a repaint with the view unchanged (the screen
// caches convert no point) and a repaint after a zoom.
#include "model/ModelSettings.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GNotchBase.h"
#include "model/piece/GBorder.h"
#include "model/piece/GPattern.h"
#include "geometry/Placement.h"
#include "geometry/ViewTransform.h"
#include "platform/Dc.h"

#include "common/BenchStyleParts.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {
// Builds one graded style in memory and times three kinds of work on its notches and assistant
// curves. MakeStyle hands back the style together with raw pointers to the objects under test, and
// the benchmarks drive those objects directly through RebuildEverySize and Repaint. Each benchmark
// builds its own style before the timed loop, so that cost stays out of the figures. The repaint
// benchmarks also draw once before timing, since their counters are differences from the
// conversion total after that first draw.
constexpr int kSizes = 20;
constexpr int kBorderPoints = 200;
constexpr int kNotches = 200;
constexpr int kAssistantCurves = 50;

// The unique_ptr holds the style; the other members are plain pointers to heap objects, so they
// stay valid when the struct is moved. Keep style alive for as long as they are used.
struct CNotchBenchStyle {
    std::unique_ptr<CGStyle> style;
    CGPattern* piece = nullptr;
    std::vector<CGNotch*> notches;
    std::vector<CGAssistantCurve*> curves;
};

// Notches on every control point: one by distance on most, a group of three
// on every fourth, a corner notch on the corners (every tenth point), the five
// types in turn. Assistant lines run from well inside the piece out across
// its border, notched where they meet the cut line.
CNotchBenchStyle MakeStyle() {
    ResetModelSettings();
    CNotchBenchStyle b;
    b.style = std::make_unique<CGStyle>("", "bench", "", "", "", CGStyle::kCurrentVersion, 100);
    for (int i = 0; i < kSizes; ++i) b.style->InsertSize(i, "S" + std::to_string(i), RGB(i, 0, 0), 1, "A", 0);
    b.style->SetBaseSize(kSizes / 2);
    CGBorder* border = BenchBorderPiece(b.style.get(), kSizes, kBorderPoints, 300 * 100, CPoint());
    b.piece = border->GetPattern();
    for (int i = 0; i < kNotches; ++i) {
        // Both counts are 200, so the modulo never wraps and each notch gets its own index. With
        // more notches than points, the extra ones would start again at index 0.
        CGPCtrlPoint* at = border->GetCtrlPointByIndex(i % kBorderPoints);
        CGNotch* notch = nullptr;
        if (at->m_nType == CPT_CORNER)
            notch = new CGNotch(b.piece, border, i % 2, at->m_pPoint);
        else
            notch = new CGNotch(b.piece, border, at->m_pPoint, 1000, i % 4 == 1 ? 3 : 1, 400);
        CNotchAttributes a;
        a.type = 1 + i % 5;
        a.depth = 500;
        a.width = 300;
        notch->SetNotchAttributes(a);
        b.piece->AddPrimitive(notch);
        b.piece->AddToSize(-1, notch);
        b.notches.push_back(notch);
    }
    for (int i = 0; i < kAssistantCurves; ++i) {
        // The half step puts the first line at 3.6 degrees, with 7.2 degrees between lines, so
        // none lies at angle 0. For i = 0 and r = 10000 the casts cut the point to (9980, 627).
        const double angle = 2.0 * 3.14159265358979 * (i + 0.5) / kAssistantCurves;
        const auto at = [&](double r) {
            return BenchPoint(b.piece, kSizes, static_cast<int>(r * std::cos(angle)),
                              static_cast<int>(r * std::sin(angle)));
        };
        CGDPPoint* inner = at(100 * 100);
        CGDPPoint* middle = at(250 * 100);
        // The border was requested with 30000, so a line with points at 10000, 25000 and 40000
        // crosses it between its middle and outer points.
        CGDPPoint* outer = at(400 * 100);
        auto* line = new CGDPLine(b.piece, 0, 1);
        CGDCtrlPointList nodes;
        for (CGDPPoint* p : {inner, middle, outer}) {
            auto* n = new CGDCtrlPoint();
            n->m_pPoint = p;
            n->m_nType = NODE_CORNER;
            n->m_nGrading = p != middle;
            nodes.AddTail(n);
        }
        line->SetNodes(nodes);
        b.piece->AddCtrlPoint(line);
        auto* curve = new CGAssistantCurve(b.piece, line);
        curve->SetLineStyle(i % 3);
        curve->SetNotchParams(CAssistantNotchParams{i % 2, 1, 0, 1 + i % 5, 500, 300});
        b.piece->AddPrimitive(curve);
        b.piece->AddToSize(-1, curve);
        b.curves.push_back(curve);
    }
    // Done during setup, so that the border's own rebuild is not charged to the first timed pass.
    for (int s = 0; s < kSizes; ++s) border->EnsureRebuilt(s);
    return b;
}

// Asking for the bounds is what sets off the rebuild of an object marked modified. One pass makes
// 20 x 250 = 5,000 such calls.
void RebuildEverySize(CNotchBenchStyle& b) {
    for (int s = 0; s < kSizes; ++s) {
        for (CGNotch* n : b.notches) benchmark::DoNotOptimize(n->GetBounds(s));
        for (CGAssistantCurve* c : b.curves) benchmark::DoNotOptimize(c->GetBounds(s));
    }
}

void Repaint(CNotchBenchStyle& b, CDC* dc, double scale) {
    // The view is made afresh on each call, so two repaints share a view only in the sense that
    // scale and origin are equal.
    const CViewTransform view(scale, CPoint(-40000, -40000));
    for (int s = 0; s < kSizes; ++s) {
        for (CGNotch* n : b.notches) n->DrawWithColor(dc, CPlacement(), s, RGB(1, 2, 3), view);
        for (CGAssistantCurve* c : b.curves) c->DrawWithColor(dc, CPlacement(), s, RGB(1, 2, 3), view);
    }
}

// Gives a running total over the curves alone; notches are not counted. Callers subtract an
// earlier total to get the conversions of a stretch of repaints.
int Conversions(const CNotchBenchStyle& b) {
    int n = 0;
    for (const CGAssistantCurve* c : b.curves) n += c->GetScreenConversions();
    return n;
}

void BM_RebuildEverySize(benchmark::State& state) {
    CNotchBenchStyle b = MakeStyle();
    int placed = 0;
    for (auto _ : state) {
        // Marking is part of the timed work. Without it, later passes would ask for bounds that
        // are already built.
        for (CGNotch* n : b.notches) n->SetModified(-1);
        for (CGAssistantCurve* c : b.curves) c->SetModified(-1);
        RebuildEverySize(b);
    }
    for (CGNotch* n : b.notches) {
        CGNotchGeometryList list;
        n->GetGeometry(0, &list);
        placed += list.GetCount();
    }
    state.counters["notches_in_size_0"] = placed;
}
BENCHMARK(BM_RebuildEverySize)->Unit(benchmark::kMillisecond);

void BM_RepaintUnchangedView(benchmark::State& state) {
    CNotchBenchStyle b = MakeStyle();
    CScreenDC dc;
    Repaint(b, &dc, 10.0);
    const int before = Conversions(b);
    for (auto _ : state) Repaint(b, &dc, 10.0);
    state.counters["converted"] = Conversions(b) - before;
}
BENCHMARK(BM_RepaintUnchangedView)->Unit(benchmark::kMillisecond);

void BM_RepaintAfterZoom(benchmark::State& state) {
    CNotchBenchStyle b = MakeStyle();
    CScreenDC dc;
    Repaint(b, &dc, 10.0);
    const int before = Conversions(b);
    bool in = false;
    // The warm-up drew at 10.0, so the first pass must use 9.0. Flipping on each pass means that
    // no repaint sees the scale of the one before.
    for (auto _ : state) {
        in = !in;
        Repaint(b, &dc, in ? 9.0 : 10.0);
    }
    state.counters["converted_per_repaint"] =
        benchmark::Counter(Conversions(b) - before, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RepaintAfterZoom)->Unit(benchmark::kMillisecond);
}  // namespace
