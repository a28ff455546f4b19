// The grading tools and the region scissors over the drafting bench's style
// (100 pieces in 5 sizes): the region network of some 1,000 drafting lines (a
// grid of 22 by 22 cells, target under 1 s) and one region click on it
// (under 20 ms); the length search of one line in 20 sizes, every move
// updating what rests on the moved end (under 200 ms); and one hover move of
// the border-follow tool over the 100 pieces carrying 500 assistant lines
// (under 5 ms); the non-parallel edge's preview of a 1,000-sample stretch
// after one typed distance (under 5 ms); the length-comparison window's fill
// with 10 border sections over 30 sizes (under 30 ms); parallel grading of a
// 2,000-point border in 20 sizes (under 100 ms).
#include "common/BenchToolStyle.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/kinds/GAssistantCurve.h"
#include "tools/cutting/RegionScissors.h"
#include "tools/grading/AssistantAutoGrade.h"
#include "tools/grading/CurveLengthGrade.h"
#include "tools/grading/ParallelGrade.h"
#include "tools/adjust/ParallelRuns.h"
#include "tools/adjust/ProportionModify.h"
#include "tools/grading/UnParallel.h"
#include "tools/grading/ui/CompareLengthDlg.h"

#include <cmath>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr int kCells = 22;
constexpr int kCell = 3000;
constexpr int kGridX = 0, kGridY = 100000;

// The grid's cell edges as separate straight drafting lines.
void AddGrid(CGStyle* style) {
    auto edge = [&](CPoint a, CPoint b) {
        auto* line = new CGDPLine(style, 0, 1);
        CGDCtrlPointList nodes;
        for (CPoint p : {a, b}) {
            auto* node = new CGDCtrlPoint();
            node->m_pPoint = BenchPoint(style, CToolBenchStyle::kSizes, p.x, p.y);
            node->m_nType = NODE_CORNER;
            nodes.AddTail(node);
        }
        line->SetNodes(nodes);
        style->AddCtrlPoint(line);
    };
    for (int r = 0; r <= kCells; ++r)
        for (int c = 0; c < kCells; ++c) {
            edge({kGridX + c * kCell, kGridY + r * kCell}, {kGridX + (c + 1) * kCell, kGridY + r * kCell});
            edge({kGridX + r * kCell, kGridY + c * kCell}, {kGridX + r * kCell, kGridY + (c + 1) * kCell});
        }
}

// An assistant line of the piece on corner nodes at the points, the same in every size.
void AddAssistantLine(CGPattern* piece, const std::vector<CPoint>& at, int grading) {
    auto* line = new CGDPLine(piece, 0, 1);
    CGDCtrlPointList nodes;
    for (CPoint p : at) {
        auto* point = new CGDPPoint(piece, 0, 1);
        point->SetPos(-1, p.x, p.y);
        piece->AddCtrlPoint(point);
        auto* node = new CGDCtrlPoint();
        node->m_pPoint = point;
        node->m_nType = NODE_CORNER;
        node->m_nGrading = grading;
        nodes.AddTail(node);
    }
    line->SetNodes(nodes);
    piece->AddCtrlPoint(line);
    auto* curve = new CGAssistantCurve(piece, line);
    piece->AddPrimitive(curve);
    piece->AddToSize(-1, curve);
}

CPoint CellCentre(int i) {
    return CPoint(kGridX + (i % kCells) * kCell + kCell / 2, kGridY + ((i * 7) % kCells) * kCell + kCell / 2);
}

void BM_RegionNetwork1000Lines(benchmark::State& state) {
    CToolBenchStyle bench(0);
    AddGrid(bench.style);
    CTScissors_P regions;
    for (auto _ : state) {
        regions.PrepareNetwork();
        benchmark::DoNotOptimize(regions.m_WorkParts.size());
    }
    state.counters["lines"] = static_cast<double>(regions.m_PickedLines.size());
}
BENCHMARK(BM_RegionNetwork1000Lines)->Unit(benchmark::kMillisecond);

// A press in a cell: the network kept, the drafting checked for changes, the
// region found (or taken away again) and the boundary rebuilt.
void BM_RegionClick(benchmark::State& state) {
    CToolBenchStyle bench(0);
    AddGrid(bench.style);
    CTScissors_P regions;
    regions.OnLButtonDown(0, bench.style->ModelToScreen(CellCentre(0)));
    int i = 1;
    for (auto _ : state) {
        regions.OnLButtonDown(0, bench.style->ModelToScreen(CellCentre(i++ % 3)));
        benchmark::DoNotOptimize(regions.m_ContourOutline.GetCount());
    }
}
BENCHMARK(BM_RegionClick)->Unit(benchmark::kMillisecond);

// A piece line of 20 points graded so that it follows a growth of 5 mm a size
// in 20 sizes, its end moving across it (X mode), the piece's other lines
// resting on that end.
void BM_LengthSearch20Sizes(benchmark::State& state) {
    constexpr int kSizes = 20;
    CSizesBenchStyle bench(kSizes);
    CGStyle* style = bench.style;
    CGBorder* border = BenchBorderPiece(style, kSizes, 40, 20000, CPoint(0, 0));
    CGPattern* piece = border->GetPattern();
    auto* line = new CGDPLine(piece, 0, 1);
    CGDCtrlPointList nodes;
    for (int k = 0; k < 20; ++k) {
        auto* point = new CGDPPoint(piece, 0, 1);
        point->SetPos(-1, -9500 + k * 1000, (k % 3) * 200);
        piece->AddCtrlPoint(point);
        auto* node = new CGDCtrlPoint();
        node->m_pPoint = point;
        node->m_nType = k == 0 || k == 19 ? NODE_CORNER : NODE_CURVE;
        node->m_nGrading = k == 0 || k == 19 ? 1 : 0;
        nodes.AddTail(node);
    }
    line->SetNodes(nodes);
    piece->AddCtrlPoint(line);
    auto* curve = new CGAssistantCurve(piece, line);
    piece->AddPrimitive(curve);
    piece->AddToSize(-1, curve);
    CGDPPoint* end = nodes.GetTail()->m_pPoint;
    CTCurveLengthGradeXY tool;
    CLineRef ref;
    ref.m_pLine = line;
    line->BuildSizePolyline(kSizes / 2, &ref.m_Polyline);
    std::vector<double> differences(kSizes);
    for (int s = 0; s < kSizes; ++s) differences[static_cast<std::size_t>(s)] = 500.0 * (s - kSizes / 2);
    const CPoint base = end->GetPos(kSizes / 2);
    for (auto _ : state) {
        state.PauseTiming();
        end->SetPos(-1, base.x, base.y);
        line->MarkChanged(-1);
        state.ResumeTiming();
        tool.GradeLine(ref, end, differences);
    }
}
BENCHMARK(BM_LengthSearch20Sizes)->Unit(benchmark::kMillisecond);

// Five assistant lines in each of the 100 pieces, from the border inwards;
// the cursor walks over the pieces.
void BM_BorderFollowHover(benchmark::State& state) {
    CToolBenchStyle bench(2000);
    std::vector<CGPattern*> pieces;
    for (POSITION pos = bench.style->GetFirstPatternPosition(); pos;) pieces.push_back(bench.style->GetNextPattern(pos));
    for (CGPattern* piece : pieces)
        for (int k = 0; k < 5; ++k) AddAssistantLine(piece, {{-7000 + k * 3000, -6000}, {-6000 + k * 3000, 3000}}, 1);
    CTAssistantCurveAutoGrade tool;
    // The pieces' outlines are built once, before the moves.
    for (CGPattern* piece : pieces)
        for (int s = 0; s < CToolBenchStyle::kSizes; ++s) piece->GetPlacedBounds(s);
    int i = 0;
    for (auto _ : state) {
        const int p = i % 100, k = (i * 7) % 40;
        ++i;
        const CPoint model(-220000 - (p % 10) * 20000 - 8000 + k * 400, -(p / 10) * 20000 - 6000 + (k % 5) * 300);
        benchmark::DoNotOptimize(tool.OnMouseMove(0, bench.style->ModelToScreen(model)));
    }
}
BENCHMARK(BM_BorderFollowHover)->Unit(benchmark::kMicrosecond);

// An assistant line of 1,000 nodes waving across the first piece, picked,
// and its 400th node given a distance: each typed distance builds the offset
// course again.
void BM_UnParallelPreview1000Samples(benchmark::State& state) {
    CToolBenchStyle bench(0);
    CGPattern* piece = bench.style->GetPatternAt(0);
    std::vector<CPoint> at;
    for (int i = 0; i < 1000; ++i)
        at.emplace_back(-6000 + i * 12, -2000 + static_cast<int>(std::lround(500 * std::sin(i / 80.0))));
    AddAssistantLine(piece, at, 0);
    CTUnParallel_P tool;
    auto press = [&](CPoint p) {
        const CPoint screen = piece->PatternToScreen(p.x, p.y);
        tool.OnMouseMove(0, screen);
        tool.OnLButtonDown(MK_LBUTTON, screen);
        tool.OnLButtonUp(0, screen);
    };
    press(at[300]);
    press(at[400]);
    if (tool.m_nStep != 1 || !tool.IsSegmentPoint(tool.m_EditedPick)) state.SkipWithError("no node picked");
    int d = 100;
    for (auto _ : state) {
        tool.SetEditedDistance(d);
        d = d == 100 ? 250 : 100;
        benchmark::DoNotOptimize(tool.m_Preview.GetCount());
    }
    state.counters["samples"] = static_cast<double>(tool.m_Source.GetCount());
    tool.Deactivate();
}
BENCHMARK(BM_UnParallelPreview1000Samples)->Unit(benchmark::kMillisecond);

// The comparison window refilled (every item measured in every size, the
// sums, L and its differences, the grid's texts and colours): five added and
// five subtracted sections of 40-point borders in 30 sizes.
void BM_CompareLengthFill10Items30Sizes(benchmark::State& state) {
    constexpr int kSizes = 30;
    CSizesBenchStyle bench(kSizes);
    CGStyle* style = bench.style;
    CCompareLengthDlg window;
    CLengthComparison& comparison = window.Comparison();
    for (int i = 0; i < 10; ++i) {
        CGBorder* border = BenchBorderPiece(style, kSizes, 40, 8000, CPoint(i * 20000, 0));
        CLengthEnds ends;
        ends[0].m_pCtrlPoint = border->GetCtrlPointByIndex(0);
        ends[1].m_pCtrlPoint = border->GetCtrlPointByIndex(20);
        comparison.AddPiece(i < 5 ? 0 : 1, border, ends);
    }
    window.Update(style);
    for (auto _ : state) {
        window.Update(style);
        benchmark::DoNotOptimize(window.GetGrid());
    }
}
BENCHMARK(BM_CompareLengthFill10Items30Sizes)->Unit(benchmark::kMillisecond);

}  // namespace

// Parallel grading in 20 sizes of a 2,000-point border (corners every tenth
// point: 200 segments) with 8 picked segments and 2 assistant curves of 50
// nodes, each size offset by its own distance (target under 100 ms).
void BM_ParallelGradeApply(benchmark::State& state) {
    constexpr int kSizes = 20;
    CSizesBenchStyle bench(kSizes);
    CGStyle* style = bench.style;
    CGBorder* border = BenchBorderPiece(style, kSizes, 2000, 100000, CPoint(0, 0));
    CGPattern* piece = border->GetPattern();
    std::vector<CGAssistantCurve*> curves;
    for (int c = 0; c < 2; ++c) {
        std::vector<CPoint> at;
        for (int k = 0; k < 50; ++k) at.emplace_back(-40000 + k * 1600, -20000 + c * 40000 + (k % 4) * 300);
        AddAssistantLine(piece, at, 1);
        curves.push_back(dynamic_cast<CGAssistantCurve*>(piece->GetPrimitiveAt(piece->GetPrimitiveCount() - 1)));
    }
    CParallelGradeSegments segments;
    SplitIntoSegments(border, &segments);
    CTParallelGrade tool;
    for (int i = 0; i < 8; ++i) {
        const CParallelGradeSegment& segment = segments[static_cast<std::size_t>(i * 25)];
        CLineRef ref;
        ref.m_pCurve = border;
        ref.m_CtrlPoints = segment.m_CtrlPoints;
        ref.m_Polyline = segment.m_Polylines[kSizes / 2];
        tool.Toggle(ref);
    }
    for (CGAssistantCurve* curve : curves) {
        CLineRef ref;
        ref.m_pCurve = curve;
        ref.m_pLine = curve->GetLine();
        tool.Toggle(ref);
    }
    std::vector<int> distances(kSizes);
    for (int s = 0; s < kSizes; ++s) distances[static_cast<std::size_t>(s)] = 50 * (s - kSizes / 2);
    for (auto _ : state) {
        state.PauseTiming();
        tool.PrepareGrading();
        for (int i = 0; i < tool.GetGradeLineCount(); ++i) tool.SetSegmentValues(i, distances);
        state.ResumeTiming();
        tool.ApplyGrading();
    }
}
BENCHMARK(BM_ParallelGradeApply)->Unit(benchmark::kMillisecond);

// One drag update of the proportional adjustment in the chord mode: a
// drafting line of 1,000 curve nodes in 20 sizes, its middle node dragged
// (the working copy restored, the point moved, both parts carried; target
// under 5 ms).
void BM_ProportionChordUpdate1000Nodes(benchmark::State& state) {
    constexpr int kSizes = 20;
    CSizesBenchStyle bench(kSizes);
    CGStyle* style = bench.style;
    auto* line = new CGDPLine(style, 0, 1);
    CGDCtrlPointList nodes;
    for (int k = 0; k < 1000; ++k) {
        auto* node = new CGDCtrlPoint();
        node->m_pPoint = BenchPoint(style, kSizes, k * 100, static_cast<int>(20000 * std::sin(k * 3.14159265358979 / 999)));
        node->m_nType = k == 0 || k == 999 ? NODE_CORNER : NODE_CURVE;
        nodes.AddTail(node);
    }
    line->SetNodes(nodes);
    style->AddCtrlPoint(line);
    ProportionMode() = 1;
    CTProportionModify_D tool;
    CGDPPoint* middle = LineNodesOf(line)[500]->m_pPoint;
    tool.m_nPickSize = kSizes / 2;
    tool.m_pPickedLine = line;
    tool.m_pFirstEnd = tool.m_pSecondEnd = tool.m_pMovingPoint = middle;
    tool.PrepareDrag();
    const CPoint at = middle->GetPos(kSizes / 2);
    int i = 0;
    for (auto _ : state) {
        tool.ApplyMove(at.x + (i % 7) * 100, at.y + 3000 + (i % 5) * 100);
        ++i;
    }
    tool.Reset();
    ProportionMode() = 0;
}
BENCHMARK(BM_ProportionChordUpdate1000Nodes)->Unit(benchmark::kMicrosecond);
