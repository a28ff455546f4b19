// The update a grading tool runs after every mouse edit: one grading point of a
// 300-point border in a twelve-size style moved in one size and in every size,
// with a design line of 300 nodes sharing the border's plain points.
#include "common/BenchStyleParts.h"
#include "model/edit/ElementUpdate.h"
#include "model/piece/GBorder.h"
#include "model/piece/GPattern.h"
#include "model/elements/GStyle.h"
#include "model/ModelSettings.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

namespace {
constexpr int kSizes = 12;
constexpr int kPoints = 300;

struct CBenchPiece {
    std::unique_ptr<CGStyle> style;
    CGBorder* border = nullptr;
    CGPCtrlPoint* moved = nullptr;
};

// A wavy ring of graded points; every tenth a grading corner, the others
// spline points, so each section holds nine inner points.
CBenchPiece MakePiece() {
    ResetModelSettings();
    CBenchPiece piece;
    piece.style = std::make_unique<CGStyle>("", "bench", "", "", "", CGStyle::kCurrentVersion, 100);
    for (int i = 0; i < kSizes; ++i) piece.style->InsertSize(i, "S" + std::to_string(i), RGB(i, 0, 0), 1, "A", 0);
    piece.style->SetBaseSize(kSizes / 2);
    auto* pattern = new CGPattern(piece.style.get());
    piece.style->AddPattern(pattern);
    piece.border = new CGBorder(pattern);
    pattern->AddPrimitive(piece.border);
    pattern->AddToSize(-1, piece.border);
    CGDPPoint *before = nullptr, *previous = nullptr;
    for (int i = 0; i < kPoints; ++i) {
        const double a = 2.0 * 3.14159265358979 * i / kPoints;
        const double r = 30000.0 * (1.0 + 0.05 * std::sin(9.0 * a));
        CGDPPoint* point = BenchPoint(pattern, kSizes, static_cast<int>(r * std::cos(a)), static_cast<int>(r * std::sin(a)));
        auto* c = new CGPCtrlPoint(piece.border);
        c->m_nType = i % 10 == 0 ? CPT_CORNER : CPT_CURVE;
        c->m_bGrading = i % 10 == 0;
        c->m_pPoint = point;
        piece.border->AddCtrlPointTail(c, 0);
        if (i == 50) piece.moved = c;
        // Short lines through three neighbours: the curve's plain points are
        // shared with lines that hold them as plain nodes.
        if (before && i % 3 == 0) BenchLine(pattern, before, previous, point);
        before = previous;
        previous = point;
    }
    piece.border->SetModified(-1);
    return piece;
}

void MoveAndUpdate(benchmark::State& state, int size) {
    CBenchPiece piece = MakePiece();
    CGDPPoint* p = piece.moved->m_pPoint;
    int step = 0;
    for (auto _ : state) {
        ++step;
        for (int s = 0; s < kSizes; ++s)
            if (s != kSizes / 2 && (size == -1 || s == size)) p->SetPos(s, p->GetPos(s).x + (step % 2 ? 100 : -100), p->GetPos(s).y);
        CSelItemList items{CSelItem{p, piece.border, piece.moved, nullptr, nullptr, size}};
        UpdateCurveInSize(size, piece.border, items);
        p = piece.moved->m_pPoint;
        benchmark::DoNotOptimize(p->GetPos(0));
    }
}

void BM_CurveUpdateOneSize(benchmark::State& state) { MoveAndUpdate(state, 0); }
BENCHMARK(BM_CurveUpdateOneSize)->Unit(benchmark::kMillisecond);

void BM_CurveUpdateAllSizes(benchmark::State& state) { MoveAndUpdate(state, -1); }
BENCHMARK(BM_CurveUpdateAllSizes)->Unit(benchmark::kMillisecond);
}  // namespace
