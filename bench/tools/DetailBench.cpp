// A notch clicked on a 2,000-point border in 20 sizes (target under 20 ms):
// the segment between the border's two corners runs through 1,000 curve
// points; the notch's distance is measured in the base size and graded along
// the segment in every other size.
#include "common/BenchToolStyle.h"
#include "model/kinds/GNotchBase.h"
#include "model/piece/GPCurve.h"
#include "tools/details/Notch.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

namespace {

constexpr int kSizes = 20;
constexpr int kPoints = 2000;

// The constructor leaves a border, a click on it and the picked segment ready, so the timed loop
// only places notches. The style owns the model, and the raw pointers in segment are valid only
// while it lives.
struct CNotchBench {
    CNotchBench() {
        ResetModelSettings();
        style = new CGStyle("", "bench", "", "", "", CGStyle::kCurrentVersion, 100);
        for (int s = 0; s < kSizes; ++s) style->InsertSize(s, "S" + std::to_string(s), 0, 1, "", 0);
        style->SetBaseSize(kSizes / 2);
        style->SetViewport(CViewTransform(100.0, CPoint(0, 0)));
        auto* piece = new CGPattern(style);
        style->AddPattern(piece);
        border = new CGBorder(piece);
        piece->AddPrimitive(border);
        piece->AddToSize(-1, border);
        for (int i = 0; i < kPoints; ++i) {
            const double a = 2.0 * 3.14159265358979 * i / kPoints;
            const double r = 100000.0 * (1.0 + 0.05 * std::sin(9.0 * a));
            auto* point = new CGDPPoint(piece, 0, 0);
            for (int s = 0; s < kSizes; ++s) {
                // Each size scales the outline by 1% a step from the base: size 0 gets 0.90, size
                // 10 gets 1.00 and size 19 gets 1.09.
                const double g = 1.0 + 0.01 * (s - kSizes / 2);
                point->SetPos(s, static_cast<int>(r * g * std::cos(a)), static_cast<int>(r * g * std::sin(a)));
            }
            piece->AddCtrlPoint(point);
            auto* c = new CGPCtrlPoint(border);
            // With 2,000 points, i = 0 and i = 1000 become corners, so the closed border has two
            // segments with 999 curve points inside each.
            c->m_nType = i % (kPoints / 2) == 0 ? CPT_CORNER : CPT_CURVE;
            c->m_pPoint = point;
            border->AddCtrlPointTail(c, 0);
        }
        border->SetModified(-1);
        piece->SetPlacement(1, CPoint(0, 0), CPoint(0, 0), 0.0);
        doc.m_pStyle = style;
        SetModelDocument(&doc);
        // The click: a quarter of the way round, on the base size's outline.
        const int b = style->GetBaseSizeIndex();
        CPointList outline;
        border->GetPolyline(b, &outline);
        POSITION pos = outline.GetHeadPosition();
        // GetNext returns the current point and then advances, so an outline of 2,000 points would
        // leave click on index 499, inside the first segment.
        for (int i = 0; pos && i < outline.GetCount() / 4; ++i) click = outline.GetNext(pos);
        CGPCtrlPoint *start = nullptr, *end = nullptr;
        CPoint hit;
        double d = 0.0;
        CCtrlPointList list;
        border->PickSegment(b, click.x, click.y, 10, &start, &end, &hit, &d, &segment.m_nSegmentKind, &list);
        segment.m_pCurve = border;
        for (CGPCtrlPoint* cp : list) segment.m_CtrlPoints.push_back(cp);
    }
    ~CNotchBench() {
        // The global document pointer is cleared first, so it never refers to a deleted style.
        SetModelDocument(nullptr);
        delete style;
    }
    // A copy would delete the same style twice.
    CNotchBench(const CNotchBench&) = delete;
    CNotchBench& operator=(const CNotchBench&) = delete;

    CGStyle* style = nullptr;
    CGBorder* border = nullptr;
    CBenchDocument doc;
    CPoint click;
    CLineRef segment;
};

void BM_NotchOnGradedBorder(benchmark::State& state) {
    CNotchBench bench;
    CTNotch tool;
    for (auto _ : state) {
        CGNotch* notch = tool.AddNotchOnSegment(bench.click, bench.segment);
        CGNotchGeometryList drawn;
        // Size 0 is not the base size, so the geometry comes from a graded size.
        if (notch) notch->GetGeometry(0, &drawn);
        benchmark::DoNotOptimize(drawn.GetCount());
        // The notch is removed off the clock; otherwise notches would pile up and later runs would
        // measure a fuller border.
        state.PauseTiming();
        if (notch) bench.border->GetPattern()->DeletePrimitive(-1, notch);
        state.ResumeTiming();
    }
    state.counters["segment points"] = static_cast<double>(bench.segment.m_CtrlPoints.size());
}
BENCHMARK(BM_NotchOnGradedBorder)->Unit(benchmark::kMillisecond);

}  // namespace


