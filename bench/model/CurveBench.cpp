// Rebuild speed of piece curves: the cut line of a 100-point border in every
// size, and a whole style of 50 pieces after a change that marks every size.
#include "model/GBorder.h"
#include "model/GDPPoint.h"
#include "model/GPattern.h"
#include "model/GSeamAllowance.h"
#include "model/GStyle.h"
#include "model/ModelSettings.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

namespace {
constexpr int kSizes = 20;

std::unique_ptr<CGStyle> MakeSizes() {
    ResetModelSettings();
    auto style = std::make_unique<CGStyle>("", "bench", "", "", "", CGStyle::kCurrentVersion, 100);
    for (int i = 0; i < kSizes; ++i) style->InsertSize(i, "S" + std::to_string(i), RGB(i, 0, 0), 1, "A", 0);
    style->SetBaseSize(kSizes / 2);
    return style;
}

// A wavy closed outline of n points about a circle (spline runs between corners), graded 0.5 % a size, with
// a seam record (10 mm, corner types cycling through 1 to 13) on every fifth point.
CGBorder* AddBorder(CGStyle* style, int n, int radius, CPoint centre) {
    auto* piece = new CGPattern(style);
    style->AddPattern(piece);
    auto* border = new CGBorder(piece);
    piece->AddPrimitive(border);
    piece->AddToSize(-1, border);
    const int u = style->GetUnitsPerMM();
    for (int i = 0; i < n; ++i) {
        const double a = 2.0 * 3.14159265358979 * i / n;
        const double r = radius * (1.0 + 0.08 * std::sin(7.0 * a));
        auto* point = new CGDPPoint(piece, 0, 0);
        for (int s = 0; s < kSizes; ++s) {
            const double g = 1.0 + 0.005 * (s - kSizes / 2);
            point->SetPos(s, centre.x + static_cast<int>(r * g * std::cos(a)),
                          centre.y + static_cast<int>(r * g * std::sin(a)));
        }
        piece->AddCtrlPoint(point);
        auto* c = new CGPCtrlPoint(border);
        c->m_nType = i % 10 == 0 ? 16 : 2;  // spline runs between corners
        c->m_pPoint = point;
        if (i % 5 == 0) c->m_pSeam = new CGSeamAllowance(c, 10 * u, 10 * u, 1 + (i / 5) % 13, 5 * u, nullptr);
        border->AddCtrlPointTail(c, 0);
    }
    border->SetModified(-1);
    return border;
}

void BM_SeamOutline100PointsAllSizes(benchmark::State& state) {
    auto style = MakeSizes();
    CGBorder* border = AddBorder(style.get(), 100, 300 * 100, CPoint());
    for (auto _ : state) {
        border->SetModified(-1);
        for (int s = 0; s < kSizes; ++s) border->EnsureRebuilt(s);
        CPointList cut;
        border->GetSeamPolyline(kSizes - 1, &cut);
        benchmark::DoNotOptimize(cut.GetCount());
    }
}
BENCHMARK(BM_SeamOutline100PointsAllSizes)->Unit(benchmark::kMillisecond);

void BM_FiftyPieceStyleRebuild(benchmark::State& state) {
    auto style = MakeSizes();
    std::vector<CGBorder*> borders;
    for (int i = 0; i < 50; ++i) borders.push_back(AddBorder(style.get(), 40, 150 * 100, CPoint(i * 40000, 0)));
    for (auto _ : state) {
        for (CGBorder* b : borders) b->SetModified(-1);
        for (CGBorder* b : borders)
            for (int s = 0; s < kSizes; ++s) b->EnsureRebuilt(s);
    }
}
BENCHMARK(BM_FiftyPieceStyleRebuild)->Unit(benchmark::kMillisecond);
}  // namespace
