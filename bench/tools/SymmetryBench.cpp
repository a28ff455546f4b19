// The symmetric adjustment and the fixed-length adjust over the benchmark
// style (2,000 drafting lines, 100 pieces, 5 sizes): one step-4 move of the
// symmetric adjustment dragging a node of one of 20 chosen lines of 200 nodes
// each (the node, the snap to other lines, the images, the slide cache with
// Shift held), and one step-1 move of the fixed-length adjust on a curve of
// 100 nodes (up to 81 measurements of the line). Target: each under 5 ms.
// And one curve replacement of a border stretch of 300 control points (20
// notches, 4 V darts) by a stretch of another piece, in 20 sizes: under 50 ms.
#include "common/BenchToolStyle.h"
#include "tools/curves/CurveFixLength.h"
#include "tools/curves/ReplaceCurve.h"
#include "tools/editing/DesignSymmetryAdjust.h"

#include "model/kinds/GNotchBase.h"
#include "model/kinds/GVDart.h"
#include "model/piece/GPattern.h"

#include "geometry/Distances.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// A wavy curve of n nodes along x from (x0, y0), corner ends.
CGDPLine* AddWave(CGStyle* style, int n, int x0, int y0, int step, int amplitude) {
    auto* line = new CGDPLine(style, 0, 1);
    CGDCtrlPointList nodes;
    for (int k = 0; k < n; ++k) {
        auto* node = new CGDCtrlPoint();
        node->m_pPoint = BenchPoint(style, CToolBenchStyle::kSizes, x0 + k * step,
                                    y0 + static_cast<int>(std::lround(amplitude * std::sin(k * 0.7))));
        node->m_nType = k == 0 || k + 1 == n ? NODE_CORNER : NODE_CURVE;
        nodes.AddTail(node);
    }
    line->SetNodes(nodes);
    style->AddCtrlPoint(line);
    return line;
}

void BM_SymmetryDragMove(benchmark::State& state) {
    CToolBenchStyle bench(2000);
    CGStyle* style = bench.style;
    CTDesignSymmetryAdjust tool;
    tool.Reset();
    // The axis x = -10000; 20 lines of 200 nodes to its right, below the grid.
    tool.m_ptAxisStart = CPoint(-10000, -100000);
    tool.m_ptAxisEnd = CPoint(-10000, -400000);
    tool.m_nSize = style->GetBaseSizeIndex();
    for (int i = 0; i < 20; ++i) tool.m_Lines.push_back(AddWave(style, 200, 0, -120000 - i * 12000, 1000, 3000));
    tool.m_pLine = tool.m_Lines[10];
    POSITION pos = tool.m_pLine->GetFirstNodePosition();
    for (int k = 0; k < 100; ++k) tool.m_pNode = tool.m_pLine->GetNextNode(pos);
    tool.m_bEditMirror = 0;
    tool.m_nStep = 4;
    const UINT flags = state.range(0) ? MK_SHIFT : 0;
    const CPoint node = tool.m_pNode->m_pPoint->GetPos(tool.m_nSize);
    tool.OnMouseMove(flags, style->ModelToScreen(node));
    int i = 0;
    for (auto _ : state) {
        const CPoint at(node.x + (i % 7) * 300, node.y + (i % 5) * 400);
        ++i;
        benchmark::DoNotOptimize(tool.OnMouseMove(flags, style->ModelToScreen(at)));
    }
    state.counters["cache"] = tool.m_PartBefore.GetCount() + tool.m_PartAfter.GetCount();
}
// 0 the node follows (snapping to other lines), 1 Shift held (the slide).
BENCHMARK(BM_SymmetryDragMove)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_FixedLengthMove(benchmark::State& state) {
    CToolBenchStyle bench(2000);
    CGStyle* style = bench.style;
    CGDPLine* line = AddWave(style, 100, 0, -150000, 2000, 4000);
    const int size = style->GetBaseSizeIndex();
    CPointList polyline;
    line->BuildSizePolyline(size, &polyline);
    double length = 0.0;
    PolylineLengthEx(polyline, length);
    POSITION pos = line->GetFirstNodePosition();
    CGDCtrlPoint* node = nullptr;
    for (int k = 0; k < 50; ++k) node = line->GetNextNode(pos);
    const CPoint origin = node->m_pPoint->GetPos(size);
    int i = 0;
    int held = 0, moves = 0;
    for (auto _ : state) {
        const CPoint at(origin.x + (i % 9 - 4) * 200, origin.y + (i % 7 - 3) * 300);
        ++i;
        benchmark::DoNotOptimize(MovePointKeepLength(size, line, node->m_pPoint, at.x, at.y, length));
        line->BuildSizePolyline(size, &polyline);
        double now = 0.0;
        PolylineLengthEx(polyline, now);
        held += std::abs(now - length) < 100 ? 1 : 0;
        ++moves;
    }
    state.counters["held"] = moves ? static_cast<double>(held) / moves : 0.0;
}
BENCHMARK(BM_FixedLengthMove)->Unit(benchmark::kMicrosecond);

// Two pieces of 600-point borders in 20 sizes: 300 points of the first
// replace 300 of the second. Each stretch holds 20 notches at its control
// points; the first also 4 V darts, which are made again on the second.
struct CReplaceBench {
    CReplaceBench() : sized(kSizes) {
        style = sized.style;
        source = BenchBorderPiece(style, kSizes, 600, 40000, CPoint(0, 0));
        target = BenchBorderPiece(style, kSizes, 600, 40000, CPoint(0, 0));
        target->GetPattern()->SetPlacement(1, CPoint(100000, 0), CPoint(0, 0), 0.5);
        std::vector<CGPCtrlPoint*> src = Points(source), dst = Points(target);
        for (int i = 0; i < 300; ++i) {
            srcRun.push_back(src[static_cast<std::size_t>(i)]);
            dstRun.push_back(dst[static_cast<std::size_t>(150 + i)]);
        }
        for (int k = 0; k < 20; ++k) {
            AddNotch(source, srcRun[static_cast<std::size_t>(k * 15)]);
            AddNotch(target, dstRun[static_cast<std::size_t>(k * 15)]);
        }
        for (int k = 0; k < 4; ++k) AddDart(source, srcRun[static_cast<std::size_t>(30 + k * 70)]);
    }
    static std::vector<CGPCtrlPoint*> Points(CGBorder* border) {
        std::vector<CGPCtrlPoint*> out;
        for (POSITION pos = border->GetFirstCtrlPointPosition(); pos;) out.push_back(border->GetNextCtrlPoint(pos));
        return out;
    }
    static void AddNotch(CGBorder* border, CGPCtrlPoint* at) {
        CGPattern* piece = border->GetPattern();
        auto* notch = new CGNotch(piece, border, 0, at->m_pPoint);
        piece->AddPrimitive(notch);
        piece->AddToSize(-1, notch);
    }
    // Legs at the point and the next, the apex a tenth of the way in to the centre.
    void AddDart(CGBorder* border, CGPCtrlPoint* first) {
        CGPattern* piece = border->GetPattern();
        CGPCtrlPoint* second = nullptr;
        border->GetNextCtrlPointWrapped(first, &second);
        auto* apex = new CGDPPoint(piece, 0, 0);
        for (int s = 0; s < kSizes; ++s) {
            const CPoint p = first->m_pPoint->GetPos(s);
            apex->SetPos(s, p.x * 9 / 10, p.y * 9 / 10);
        }
        piece->AddCtrlPoint(apex);
        CGDCtrlPointList nodes;
        for (CGDPPoint* p : {first->m_pPoint, apex}) {
            auto* node = new CGDCtrlPoint();
            node->m_pPoint = p;
            nodes.AddTail(node);
        }
        auto* line = new CGDPLine(piece, 0, 0);
        line->SetNodes(nodes);
        piece->AddCtrlPoint(line);
        auto* dart = new CGVDart(piece);
        dart->SetParams(CVDartParams{border, first->m_pPoint, second->m_pPoint, apex, line, 1000});
        first->m_nType = CPT_OPENING_FIRST;
        second->m_nType = CPT_OPENING_SECOND;
        piece->AddPrimitive(dart);
        piece->AddToSize(-1, dart);
    }
    static constexpr int kSizes = 20;
    CSizesBenchStyle sized;
    CGStyle* style = nullptr;
    CGBorder* source = nullptr;
    CGBorder* target = nullptr;
    CCtrlPointRun srcRun, dstRun;
};

void BM_ReplaceStretchByStretch(benchmark::State& state) {
    int darts = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto bench = std::make_unique<CReplaceBench>();
        CTReplaceCurve tool;
        tool.Reset();
        tool.m_nSrcSize = bench->style->GetBaseSizeIndex();
        tool.m_pSrcPiece = bench->source->GetPattern();
        tool.m_pSrcCurve = bench->source;
        tool.m_SrcPoints = bench->srcRun;
        tool.m_pSrcEnd = bench->srcRun.front()->m_pPoint;
        tool.m_pDstPiece = bench->target->GetPattern();
        tool.m_pDstCurve = bench->target;
        tool.m_DstPoints = bench->dstRun;
        tool.m_pDstEnd = bench->dstRun.front()->m_pPoint;
        tool.m_nStep = 1;
        state.ResumeTiming();
        tool.Finish();
        state.PauseTiming();
        darts = 0;
        CGPattern* piece = bench->target->GetPattern();
        for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;)
            darts += piece->GetNextPrimitive(pos)->GetKind() == PK_DART ? 1 : 0;
        bench.reset();
        state.ResumeTiming();
    }
    state.counters["darts"] = darts;
}
BENCHMARK(BM_ReplaceStretchByStretch)->Unit(benchmark::kMillisecond);

}  // namespace
