// The pleat tool (targets: a through-pleat construction under 100 ms, one
// count change of the pleat dialog under 10 ms). The construction opens a
// 1,000 by 600 mm piece whose 500-point border is graded in 20 sizes at five
// through lines, with 50 inner items (point marks, and an assistant curve
// crossing every line). The dialog change rebuilds the live preview of ten
// through pleats on a 2,000-point border.
#include "common/BenchToolStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GPointMark.h"
#include "model/piece/GBorder.h"
#include "tooldialogs/PleatAttr.h"
#include "tools/pleats/Pleat.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kSizes = 20;

CGDPPoint* PiecePoint(CGPattern* piece, CPoint at) {
    auto* p = new CGDPPoint(piece, 0, 1);
    // The right side grows 5 mm a size.
    for (int s = 0; s < kSizes; ++s) p->SetPos(s, at.x + (at.x > 50000 ? 500 * s : 0), at.y);
    piece->AddCtrlPoint(p);
    return p;
}

CGAssistantCurve* PieceLine(CGPattern* piece, const std::vector<CPoint>& at) {
    auto* line = new CGDPLine(piece, 0, 1);
    CGDCtrlPointList nodes;
    for (CPoint p : at) {
        auto* node = new CGDCtrlPoint();
        node->m_pPoint = PiecePoint(piece, p);
        nodes.AddTail(node);
    }
    line->SetNodes(nodes);
    piece->AddCtrlPoint(line);
    auto* curve = new CGAssistantCurve(piece, line);
    piece->AddPrimitive(curve);
    piece->AddToSize(-1, curve);
    return curve;
}

// The rectangle's bottom and top edges in straight points (one segment
// each), its sides corners;
// `lines` vertical lines across it from bottom to top.
struct CPleatPiece {
    CGPattern* piece = nullptr;
    CGBorder* border = nullptr;
    std::vector<CGAssistantCurve*> lines;
};
CPleatPiece PleatPiece(CGStyle* style, int borderPoints, int lines, int items) {
    CPleatPiece out;
    out.piece = new CGPattern(style);
    style->AddPattern(out.piece);
    out.border = new CGBorder(out.piece);
    out.piece->AddPrimitive(out.border);
    out.piece->AddToSize(-1, out.border);
    const int edge = borderPoints / 2;
    auto add = [&](CPoint at, int type) {
        auto* c = new CGPCtrlPoint(out.border);
        c->m_nType = type;
        c->m_bGrading = 1;
        c->m_pPoint = PiecePoint(out.piece, at);
        out.border->AddCtrlPointTail(c, 0);
    };
    for (int i = 0; i < edge; ++i) add({100000 * i / (edge - 1), 0}, i == 0 || i == edge - 1 ? CPT_CORNER : CPT_STRAIGHT);
    for (int i = 0; i < edge; ++i)
        add({100000 - 100000 * i / (edge - 1), 60000}, i == 0 || i == edge - 1 ? CPT_CORNER : CPT_STRAIGHT);
    out.border->SetModified(-1);
    for (int k = 0; k < lines; ++k) {
        const int x = 100000 * (k + 1) / (lines + 1) + 37;
        out.lines.push_back(PieceLine(out.piece, {{x, 0}, {x, 30000}, {x, 60000}}));
    }
    // The inner items: one curve across every line, the rest point marks.
    std::vector<CPoint> across;
    for (int i = 0; i <= 40; ++i) across.push_back({1000 + 2450 * i, 20000 + (i % 2) * 3000});
    PieceLine(out.piece, across);
    for (int i = 1; i < items; ++i) {
        auto* mark = new CGPointMark(out.piece);
        mark->SetPoint(PiecePoint(out.piece, {2000 * i, 40000 + (i % 5) * 1000}));
        out.piece->AddPrimitive(mark);
        out.piece->AddToSize(-1, mark);
    }
    out.piece->SetPlacement(1, CPoint(0, 0), CPoint(0, 0), 0.0);
    return out;
}

void Prepare(CTPleat& tool, const CPleatPiece& p, int base) {
    tool.Reset();
    tool.m_pPattern = p.piece;
    tool.m_pBorder = p.border;
    tool.m_nSize = base;
    tool.m_nSegmentMode = CTPleat::kThrough;
    tool.m_PleatLines = p.lines;
    tool.m_FixedPick.m_pPiece = p.piece;
    tool.m_FixedPick.m_pt = CPoint(500, 30000);
    p.border->GetPolyline(base, &tool.m_BorderPolyline);
    tool.m_BorderPolyline.AddTail(CPoint(tool.m_BorderPolyline.GetHead()));
    tool.OrderPleatLines();
}

void BM_BuildThroughPleats(benchmark::State& state) {
    CSizesBenchStyle bench(kSizes);
    const int base = bench.style->GetBaseSizeIndex();
    CTPleat tool;
    int pleats = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const CPleatPiece piece = PleatPiece(bench.style, 500, 5, 50);
        Prepare(tool, piece, base);
        tool.m_TopAmounts.assign(kSizes, 3000);
        tool.m_BottomAmounts.assign(kSizes, 2000);
        tool.m_PleatLengths.assign(kSizes, 0);
        tool.m_pPleatAttr = new CPleatAttr();
        state.ResumeTiming();
        tool.BuildThroughPleats();
        state.PauseTiming();
        pleats = piece.piece->CountElementsOfKind(base, PK_PLEAT);
        bench.style->DeletePattern(piece.piece);
        state.ResumeTiming();
    }
    state.counters["pleats"] = pleats;
}
BENCHMARK(BM_BuildThroughPleats)->Unit(benchmark::kMillisecond);

// The border segment under a point of the piece in the base size.
CLineRef SegmentAt(CGBorder* border, int base, CPoint at) {
    CLineRef ref;
    CGPCtrlPoint *start = nullptr, *end = nullptr;
    CPoint hit;
    double d = 0.0;
    int type = 0;
    CCtrlPointList segment;
    if (!border->PickSegment(base, at.x, at.y, 100.0, &start, &end, &hit, &d, &type, &segment)) return ref;
    ref.m_pCurve = border;
    for (CGPCtrlPoint* cp : segment) ref.m_CtrlPoints.push_back(cp);
    ref.m_nSegmentKind = type;
    return ref;
}

// Through pleats between the top and bottom edges: the number of pleats
// typed alternates between 10 and 11, so every change makes the lines again
// in every size, orders them and rebuilds the preview.
void BM_PleatDialogCountChange(benchmark::State& state) {
    CSizesBenchStyle bench(kSizes);
    const int base = bench.style->GetBaseSizeIndex();
    const CPleatPiece piece = PleatPiece(bench.style, 2000, 0, 1);
    CTPleat tool;
    Prepare(tool, piece, base);
    tool.m_nPickMode = CTPleat::kModeSegments;
    tool.m_Segments = {SegmentAt(piece.border, base, {50000, 60000}), SegmentAt(piece.border, base, {50000, 0})};
    tool.m_TopAmounts.assign(kSizes, 0);
    tool.BuildPleatLines(10, -1);
    if (tool.m_PleatLines.size() != 10) {
        state.SkipWithError("the lines were not made");
        return;
    }
    int i = 0;
    for (auto _ : state) {
        tool.UpdatePreviewCount(10 + ++i % 2, 1, 1000, 800, 0, 0, 0);
        benchmark::DoNotOptimize(tool.m_RegionOutlines.size());
    }
    state.counters["regions"] = static_cast<double>(tool.m_RegionOutlines.size());
    state.counters["border points"] = static_cast<double>(piece.border->GetCtrlPointCount());
}
BENCHMARK(BM_PleatDialogCountChange)->Unit(benchmark::kMillisecond);

}  // namespace
