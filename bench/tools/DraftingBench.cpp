// The drafting tools' mouse moves over a style of 2,000 drafting lines and
// 100 pieces in 5 sizes: one hover move of the intelligent pen, and one move
// of the line tool with 100 placed curve points, whose rubber band rebuilds
// its splines on every move. Target: each under 5 ms.
#include "common/BenchStyleParts.h"
#include "model/ModelDocument.h"
#include "model/ModelSettings.h"
#include "tools/curves/Curve.h"
#include "tools/drafting/IPen.h"

#include <benchmark/benchmark.h>

namespace {

class CDraftBenchDocument : public CModelDocument {
public:
    void PushUndo() override {}
    CGStyle* GetStyle() const override { return m_pStyle; }
    CGStyle* m_pStyle = nullptr;
};

struct CDraftBenchStyle {
    CDraftBenchStyle() {
        ResetModelSettings();
        style = new CGStyle("", "bench", "", "", "", CGStyle::kCurrentVersion, 100);
        for (int s = 0; s < kSizes; ++s) style->InsertSize(s, "S" + std::to_string(s), 0, 1, "", 0);
        style->SetBaseSize(kSizes / 2);
        style->SetViewport(CViewTransform(100.0, CPoint(0, 0)));
        for (int i = 0; i < 2000; ++i) {
            const int x = (i % 50) * 4000, y = (i / 50) * 4000;
            BenchLine(style, BenchPoint(style, kSizes, x, y), BenchPoint(style, kSizes, x + 1500, y + 800),
                      BenchPoint(style, kSizes, x + 3000, y));
        }
        for (int i = 0; i < 100; ++i) {
            CGBorder* border = BenchBorderPiece(style, kSizes, 40, 8000, CPoint(0, 0));
            border->GetPattern()->SetPlacement(1, CPoint(-220000 - (i % 10) * 20000, -(i / 10) * 20000), CPoint(0, 0),
                                               0.0);
        }
        doc.m_pStyle = style;
        SetModelDocument(&doc);
    }
    ~CDraftBenchStyle() {
        SetModelDocument(nullptr);
        delete style;
    }
    static constexpr int kSizes = 5;
    CGStyle* style = nullptr;
    CDraftBenchDocument doc;
};

CPoint Walk(int i) {
    return CPoint((i * 37) % 4400, (i * 53 / 7) % 2000);
}

void BM_PenHoverMove(benchmark::State& state) {
    CDraftBenchStyle bench;
    CTIPen pen;
    int i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(pen.OnMouseMove(0, Walk(i++)));
}
BENCHMARK(BM_PenHoverMove)->Unit(benchmark::kMicrosecond);

void BM_LineToolMoveWith100Points(benchmark::State& state) {
    CDraftBenchStyle bench;
    CTCurve curve;
    // 100 curve points placed along a wave in the drafting area.
    for (int k = 0; k < 100; ++k) {
        CPickInfo pick;
        pick.m_nKind = PICK_FREE;
        pick.m_pt = CPoint(k * 2000, (k % 2) * 3000);
        curve.m_Picks.push_back(pick);
        curve.m_PointTypes.push_back(1);
    }
    curve.m_nStep = 100;
    int i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(curve.OnMouseMove(0, Walk(i++)));
}
BENCHMARK(BM_LineToolMoveWith100Points)->Unit(benchmark::kMicrosecond);

}  // namespace
