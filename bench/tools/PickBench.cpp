// One mouse move through the pick engine with the default masks over a style
// of 10,000 drafting elements (3,334 curve lines and their points) and 100
// pieces of 40-point borders, in 5 sizes; the cursor walks a grid over the
// whole work area, so moves over nothing, over lines and over pieces all count.
#include "common/BenchStyleParts.h"
#include "model/ModelDocument.h"
#include "model/ModelSettings.h"
#include "tools/TKSTool.h"

#include <benchmark/benchmark.h>

namespace {

class CBenchDocument : public CModelDocument {
public:
    void PushUndo() override {}
    CGStyle* GetStyle() const override { return m_pStyle; }
    CGStyle* m_pStyle = nullptr;
};

struct CPickBenchStyle {
    CPickBenchStyle() {
        ResetModelSettings();
        style = new CGStyle("", "bench", "", "", "", CGStyle::kCurrentVersion, 100);
        for (int s = 0; s < kSizes; ++s) style->InsertSize(s, "S" + std::to_string(s), 0, 1, "", 0);
        style->SetBaseSize(kSizes / 2);
        // One pixel 1 mm: the drafting area 2 m wide, the pieces beside it.
        style->SetViewport(CViewTransform(100.0, CPoint(0, 0)));
        for (int i = 0; i < 2500; ++i) {
            const int x = (i % 50) * 4000, y = (i / 50) * 4000;
            CGDPPoint* a = BenchPoint(style, kSizes, x, y);
            CGDPPoint* b = BenchPoint(style, kSizes, x + 1500, y + 800);
            CGDPPoint* c = BenchPoint(style, kSizes, x + 3000, y);
            BenchLine(style, a, b, c);
        }
        for (int i = 0; i < 100; ++i) {
            CGBorder* border = BenchBorderPiece(style, kSizes, 40, 8000, CPoint(0, 0));
            border->GetPattern()->SetPlacement(1, CPoint(-220000 - (i % 10) * 20000, -(i / 10) * 20000), CPoint(0, 0),
                                               0.0);
        }
        doc.m_pStyle = style;
        SetModelDocument(&doc);
    }
    ~CPickBenchStyle() {
        SetModelDocument(nullptr);
        delete style;
    }
    static constexpr int kSizes = 5;
    CGStyle* style = nullptr;
    CBenchDocument doc;
};

void BM_PickMouseMove(benchmark::State& state) {
    CPickBenchStyle bench;
    CTKSTool tool;
    int i = 0;
    for (auto _ : state) {
        // 4,400 by 2,000 pixels walked in steps that are no multiple of the grid.
        const CPoint cursor((i * 37) % 4400, (i * 53 / 7) % 2000);
        benchmark::DoNotOptimize(tool.OnMouseMove(0, cursor));
        ++i;
    }
}
BENCHMARK(BM_PickMouseMove)->Unit(benchmark::kMicrosecond);

}  // namespace

