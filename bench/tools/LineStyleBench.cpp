// The correction and association tools' work per user action: a correction
// of a 2,000-point border stretch in mode "all points" with the collinear
// option, on a turned piece in 20 sizes (target under 20 ms); merging the
// points that coincide with a clicked point of a piece of 300 primitives with
// 500-point borders in 20 sizes (target under 20 ms).
#include "common/BenchToolStyle.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/piece/GBorder.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPattern.h"
#include "settings/ToolSettings.h"
#include "tools/editing/Relevant.h"
#include "tools/editing/VHAdjust.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

constexpr int kStyleSizes = 20;

struct CLineStyleBenchStyle {
    CLineStyleBenchStyle() {
        ResetModelSettings();
        style = new CGStyle("", "bench", "", "", "", CGStyle::kCurrentVersion, 100);
        for (int s = 0; s < kStyleSizes; ++s) style->InsertSize(s, "S" + std::to_string(s), 0, 1, "", 0);
        style->SetBaseSize(kStyleSizes / 2);
        style->SetViewport(CViewTransform(100.0, CPoint(0, 0)));
        doc.m_pStyle = style;
        SetModelDocument(&doc);
    }
    ~CLineStyleBenchStyle() {
        SetModelDocument(nullptr);
        delete style;
    }
    CLineStyleBenchStyle(const CLineStyleBenchStyle&) = delete;
    CLineStyleBenchStyle& operator=(const CLineStyleBenchStyle&) = delete;
    CGStyle* style = nullptr;
    CBenchDocument doc;
};

void BM_CorrectA2000PointStretchIn20Sizes(benchmark::State& state) {
    g_HVCorrectValue3 = 1;
    for (auto _ : state) {
        state.PauseTiming();
        auto bench = std::make_unique<CLineStyleBenchStyle>();
        CGBorder* border = BenchBorderPiece(bench->style, kStyleSizes, 4000, 400000, CPoint(0, 0));
        CGPattern* piece = border->GetPattern();
        piece->SetPlacement(1, CPoint(500000, 0), CPoint(0, 0), 0.5);
        CDesignPointList chain;
        for (POSITION pos = border->GetFirstCtrlPointPosition(); pos && chain.size() < 2000;)
            chain.push_back(border->GetNextCtrlPoint(pos)->m_pPoint);
        CTVHAdjust_P tool;
        tool.m_pPiece = piece;
        state.ResumeTiming();
        tool.CorrectChain(1, 1, chain.front(), chain, {});
        benchmark::DoNotOptimize(chain.back()->GetPos(0));
        state.PauseTiming();
        tool.m_pPiece = nullptr;
        bench.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CorrectA2000PointStretchIn20Sizes)->Unit(benchmark::kMillisecond);

// An assistant curve of the piece on new points: a straight run of nodes.
void AddRun(CGPattern* piece, CPoint from, int nodes) {
    auto* line = new CGDPLine(piece, 0, 1);
    CGDCtrlPointList list;
    for (int i = 0; i < nodes; ++i) {
        auto* p = new CGDPPoint(piece, 0, 1);
        p->SetPos(-1, from.x + 500 * i, from.y);
        piece->AddCtrlPoint(p);
        auto* n = new CGDCtrlPoint();
        n->m_pPoint = p;
        list.AddTail(n);
    }
    line->SetNodes(list);
    piece->AddCtrlPoint(line);
    auto* curve = new CGAssistantCurve(piece, line);
    piece->AddPrimitive(curve);
    piece->AddToSize(-1, curve);
}

// An inner border of n corner points on a circle.
void AddRing(CGPattern* piece, int n, int radius) {
    auto* ring = new CGBorder(piece);
    piece->AddPrimitive(ring);
    piece->AddToSize(-1, ring);
    for (int i = 0; i < n; ++i) {
        const double a = 2.0 * 3.14159265358979 * i / n;
        auto* p = new CGDPPoint(piece, 0, 0);
        p->SetPos(-1, static_cast<int>(radius * std::cos(a)), static_cast<int>(radius * std::sin(a)));
        piece->AddCtrlPoint(p);
        auto* c = new CGPCtrlPoint(ring);
        c->m_nType = CPT_CORNER;
        c->m_pPoint = p;
        ring->AddCtrlPointTail(c, 0);
    }
    ring->SetModified(-1);
}

void BM_AssociateAtAPointOfA300PrimitivePiece(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto bench = std::make_unique<CLineStyleBenchStyle>();
        CGBorder* border = BenchBorderPiece(bench->style, kStyleSizes, 500, 400000, CPoint(0, 0));
        CGPattern* piece = border->GetPattern();
        // Four more borders of 500 points, and assistant curves up to 300
        // primitives; the last ones start on the clicked point.
        for (int i = 0; i < 4; ++i) AddRing(piece, 500, 100000 + 50000 * i);
        CGDPPoint* clicked = border->GetCtrlPointByIndex(0)->m_pPoint;
        for (int i = 0; piece->GetPrimitiveCount() < 300; ++i)
            AddRun(piece, i % 10 == 0 ? clicked->GetPos(kStyleSizes / 2) : CPoint(-300000, 1000 * i), 20);
        CTRelevant tool;
        state.ResumeTiming();
        tool.AssociateAtPoint(clicked);
        state.PauseTiming();
        bench.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AssociateAtAPointOfA300PrimitivePiece)->Unit(benchmark::kMillisecond);

}  // namespace
