// The border tool of the adjust tool over a style of 20 sizes: 100 pieces of
// 40-point borders and one piece whose border has 2,000 points, seen at one
// millimetre a pixel. One move of a control point dragged on a curve segment
// of the large border, with the chord guides shown, snapping over every piece
// (and with Ctrl held, without). Target: under 5 ms a move. And one drag
// update of the parallel adjustment on an assistant curve of 1,000 curve
// nodes of the large piece, the working line's polyline rebuilt for the next
// paint. Target: under 5 ms an update. And one spread of a through pleat of a
// piece whose border has 2,000 points and which holds 200 point marks, in 20
// sizes: the points sorted by side and both sides moved and turned per size.
// Target: under 20 ms a spread. And one mouse move of the parallel move of
// border parts with three runs of 100 control points (ten curve segments)
// on three borders of 2,000 points: the distance found and every run offset
// and joined to both neighbours. Target: under 5 ms a move. And one mouse
// move of a node dragged in the move-rotate adjustment over three joined
// groups of 200 copy lines each (three nodes a line, 20 sizes): the dragged
// points written in every size and the snap searched over every other copy.
// Target: under 5 ms a move.
#include "common/BenchToolStyle.h"
#include "tools/adjust/ModifyBorder.h"
#include "tools/adjust/ModifyPleat.h"
#include "tools/adjust/ParallelModify.h"
#include "tools/adjust/MoveRotateModify.h"
#include "tools/adjust/ParallelMove.h"

#include "model/elements/GDPPoint.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GKnifePleat.h"
#include "model/kinds/GPointMark.h"
#include "model/piece/GBorder.h"
#include "settings/ViewSettings.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kSizes = 20;

// Twenty sizes, 100 small pieces and a large one of 2,000 border points.
struct CAdjustBenchStyle : CSizesBenchStyle {
    CAdjustBenchStyle() : CSizesBenchStyle(kSizes) {
        for (int i = 0; i < 100; ++i) {
            CGBorder* border = BenchBorderPiece(style, kSizes, 40, 8000, CPoint(0, 0));
            border->GetPattern()->SetPlacement(1, CPoint(-220000 - (i % 10) * 20000, -(i / 10) * 20000), CPoint(0, 0),
                                               0.0);
        }
        large = BenchBorderPiece(style, kSizes, 2000, 150000, CPoint(0, 0));
        large->GetPattern()->SetPlacement(1, CPoint(200000, 0), CPoint(0, 0), 0.0);
    }
    CGBorder* large = nullptr;
};

void BM_BorderDragMove(benchmark::State& state) {
    CAdjustBenchStyle bench;
    CGStyle* style = bench.style;
    CGPattern* piece = bench.large->GetPattern();
    g_ShowChordHeight = 1;
    const int size = style->GetBaseSizeIndex();
    // The curve segment between the corners 100 and 110; its middle point dragged.
    CGPCtrlPoint* held = bench.large->GetCtrlPointByIndex(105);
    const CPoint origin = held->m_pPoint->GetPos(size);
    CTModifyBorder tool;
    tool.Reset();
    tool.m_pCurve = bench.large;
    tool.m_nSize = size;
    CGPCtrlPoint *start = nullptr, *end = nullptr;
    CPoint hit;
    double distance = 0.0;
    int type = 0;
    CCtrlPointList segment;
    bench.large->PickSegment(size, origin.x, origin.y, 1000, &start, &end, &hit, &distance, &type, &segment);
    tool.m_nSegType = type;
    tool.m_SegCtrlPoints.AddTail(segment);
    bench.large->BuildSegmentPolyline(type, size, segment, &tool.m_SegPolyline);
    tool.m_pCtrlPoint = held;
    tool.m_pPoint = held->m_pPoint;
    tool.m_nState = CTModifyBorder::kDragging;
    const UINT flags = state.range(0) == 1 ? MK_CONTROL : 0;
    const bool rebuilt = state.range(0) == 2;
    int i = 0;
    for (auto _ : state) {
        const CPoint at(origin.x + (i % 9 - 4) * 300, origin.y + (i % 7 - 3) * 400);
        ++i;
        benchmark::DoNotOptimize(tool.OnMouseMove(flags, piece->PatternToScreen(at.x, at.y)));
        // What the frame after the move waits for: the border and its cut line again in that size.
        if (rebuilt) bench.large->EnsureRebuilt(size);
    }
    state.counters["segment"] = tool.m_SegCtrlPoints.GetCount();
    tool.m_nState = CTModifyBorder::kIdle;
}
// 0 snapping over every piece, 1 Ctrl held (no snapping), 2 snapping and the
// dragged border rebuilt in the size after each move.
BENCHMARK(BM_BorderDragMove)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_ParallelPieceUpdate(benchmark::State& state) {
    CAdjustBenchStyle bench;
    CGStyle* style = bench.style;
    CGPattern* piece = bench.large->GetPattern();
    const int size = style->GetBaseSizeIndex();
    auto* line = new CGDPLine(piece, 0, 1);
    CGDCtrlPointList nodes;
    for (int i = 0; i < 1000; ++i) {
        auto* point = new CGDPPoint(piece, 0, 1);
        for (int s = 0; s < kSizes; ++s) point->SetPos(s, 1000 + i * 100 + s * 10, 20000 + (i % 7) * 300);
        piece->AddCtrlPoint(point);
        auto* node = new CGDCtrlPoint();
        node->m_nType = NODE_CURVE;
        node->m_pPoint = point;
        nodes.AddTail(node);
    }
    line->SetNodes(nodes);
    piece->AddCtrlPoint(line);
    auto* curve = new CGAssistantCurve(piece, line);
    piece->AddPrimitive(curve);
    piece->AddToSize(-1, curve);
    CTParallelModify_P tool;
    tool.Reset();
    tool.m_pPickedElement = curve;
    tool.m_pPiece = piece;
    tool.m_nPickSize = size;
    // The middle node drags; the nodes between the ends follow.
    CGDCtrlPoint* moving = nullptr;
    POSITION pos = line->GetFirstNodePosition();
    for (int k = 0; k <= 500 && pos; ++k) moving = line->GetNextNode(pos);
    tool.PrepareLineDrag(moving, moving, moving);
    const CPoint origin = moving->m_pPoint->GetPos(size);
    int i = 0;
    CPointList polyline;
    for (auto _ : state) {
        tool.ApplyMove(origin.x + (i % 9 - 4) * 300, origin.y + (i % 7 - 3) * 400);
        ++i;
        tool.m_pWorkingLine->BuildSizePolyline(size, &polyline);
        benchmark::DoNotOptimize(polyline.GetCount());
    }
    state.counters["followers"] = static_cast<double>(tool.m_FollowersBefore.size() + tool.m_FollowersAfter.size());
    tool.Reset();
}
BENCHMARK(BM_ParallelPieceUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

CGDPPoint* SpreadPoint(CGPattern* piece, CPoint at) {
    auto* p = new CGDPPoint(piece, 0, 1);
    // The right side grows 5 mm a size.
    for (int s = 0; s < kSizes; ++s) p->SetPos(s, at.x + (at.x > 50000 ? 500 * s : 0), at.y);
    piece->AddCtrlPoint(p);
    return p;
}

void BM_PleatSpread(benchmark::State& state) {
    CSizesBenchStyle bench(kSizes);
    auto* piece = new CGPattern(bench.style);
    bench.style->AddPattern(piece);
    auto* border = new CGBorder(piece);
    piece->AddPrimitive(border);
    piece->AddToSize(-1, border);
    // A rectangle of 1,000 points along its bottom and 1,000 along its top.
    constexpr int kEdge = 1000;
    std::vector<CGDPPoint*> points;
    auto add = [&](CPoint at, bool corner) {
        auto* c = new CGPCtrlPoint(border);
        c->m_nType = corner ? CPT_CORNER : CPT_STRAIGHT;
        c->m_pPoint = SpreadPoint(piece, at);
        border->AddCtrlPointTail(c, 0);
        points.push_back(c->m_pPoint);
    };
    for (int i = 0; i < kEdge; ++i) add({100000 * i / (kEdge - 1), 0}, i == 0 || i == kEdge - 1);
    for (int i = 0; i < kEdge; ++i) add({100000 - 100000 * i / (kEdge - 1), 60000}, i == 0 || i == kEdge - 1);
    border->SetModified(-1);
    for (int i = 0; i < 200; ++i) {
        auto* mark = new CGPointMark(piece);
        mark->SetPoint(SpreadPoint(piece, {500 * i + 100, 10000 + (i % 40) * 1000}));
        piece->AddPrimitive(mark);
        piece->AddToSize(-1, mark);
    }
    // The pleat between the bottom points 500 and 501 and the top points above them.
    CGDPPoint *p1 = points[500], *p3 = points[501], *p2 = points[kEdge + 499], *p4 = points[kEdge + 498];
    auto* line = new CGDPLine(piece, 0, 1);
    CGDCtrlPointList nodes;
    for (CGDPPoint* p : {p1, p2}) {
        auto* node = new CGDCtrlPoint();
        node->m_pPoint = p;
        nodes.AddTail(node);
    }
    line->SetNodes(nodes);
    piece->AddCtrlPoint(line);
    auto* pleat = new CGKnifePleat(piece, 0);
    pleat->SetParams(CPleatParams{border, border, p1, p2, p3, p4, line, std::vector<int>(kSizes, 2000), 0, 0});
    piece->AddPrimitive(pleat);
    piece->AddToSize(-1, pleat);
    CTModifyPleat tool;
    int step = 200;
    for (auto _ : state) {
        tool.Reset();
        tool.TakePleat(pleat);
        tool.LoadValues();
        tool.m_OldWidths1 = tool.m_Widths1;
        tool.m_OldWidths2 = tool.m_Widths2;
        for (int& w : tool.m_Widths1) w += step;
        for (int& w : tool.m_Widths2) w += step;
        step = -step;
        tool.ApplyTo(pleat, false);
        benchmark::DoNotOptimize(p1->GetPos(0));
    }
    tool.Reset();
}
BENCHMARK(BM_PleatSpread)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

void BM_ParallelMoveMouseMove(benchmark::State& state) {
    CSizesBenchStyle bench(kSizes);
    CGStyle* style = bench.style;
    std::vector<CGBorder*> borders;
    for (int i = 0; i < 3; ++i) {
        CGBorder* border = BenchBorderPiece(style, kSizes, 2000, 150000, CPoint(0, 0));
        border->GetPattern()->SetPlacement(1, CPoint(i * 400000, 0), CPoint(0, 0), 0.0);
        borders.push_back(border);
    }
    CTParallelMove_P tool;
    tool.Reset();
    for (CGBorder* border : borders) {
        POSITION stop = nullptr;
        POSITION walk = border->FindFirstCorner(&stop);
        int index = 0;
        for (CCtrlPointList segment; border->GetNextSegment(stop, &walk, &segment); ++index) {
            if (index < 50 || index >= 60) continue;
            CLineRef part;
            part.m_pCurve = border;
            for (CGPCtrlPoint* cp : segment) part.m_CtrlPoints.push_back(cp);
            tool.m_Selection.push_back(part);
        }
    }
    tool.OnRButtonDown(0, CPoint(0, 0));
    // Beside the first run's middle, outside and inside in turn.
    const std::vector<CGPCtrlPoint*>& run = tool.m_Runs.front();
    const CPoint middle = run[run.size() / 2]->m_pPoint->GetPos(style->GetBaseSizeIndex());
    CGPattern* piece = borders.front()->GetPattern();
    int i = 0;
    for (auto _ : state) {
        const double f = 1.0 + 0.01 * (i % 5 - 2);
        tool.OnMouseMove(0, piece->PatternToScreen(static_cast<int>(middle.x * f), static_cast<int>(middle.y * f)));
        ++i;
        benchmark::DoNotOptimize(tool.m_Previews.front().GetCount());
    }
    state.counters["runs"] = static_cast<double>(tool.m_Runs.size());
    int joined = 0;
    for (std::size_t r = 0; r < tool.m_Runs.size(); ++r)
        joined += tool.m_MovedRuns[r].GetHead() != tool.m_RunPolylines[r].GetHead();
    state.counters["joined"] = joined;
    state.counters["distance"] = tool.m_nDistance;
    tool.Reset();
}
BENCHMARK(BM_ParallelMoveMouseMove)->Unit(benchmark::kMicrosecond);

// A part of 200 upright lines of three nodes, 10 mm apart, from x0.
std::vector<CGDPLine*> BenchPart(CGStyle* style, int x0) {
    std::vector<CGDPLine*> lines;
    for (int i = 0; i < 200; ++i) {
        CGDCtrlPointList nodes;
        for (int k = 0; k < 3; ++k) {
            auto* point = new CGDPPoint(style, 0, 0);
            for (int s = 0; s < style->GetSizeCount(); ++s) point->SetPos(s, x0 + i * 1000 + s * 10, k * 25000);
            style->AddCtrlPoint(point);
            auto* node = new CGDCtrlPoint();
            node->m_pPoint = point;
            node->m_nType = k == 1 ? NODE_CURVE : NODE_CORNER;
            nodes.AddTail(node);
        }
        auto* line = new CGDPLine(style, 0, 1);
        line->SetNodes(nodes);
        style->AddCtrlPoint(line);
        lines.push_back(line);
    }
    return lines;
}

// The edge side of a whole line from its first node.
CMoveRotateSide BenchEdge(CGDPLine* line, int base) {
    CMoveRotateSide side;
    side.line = line;
    CGDCtrlPointList nodes;
    line->GetNodes(&nodes);
    side.point1 = nodes.GetHead()->m_pPoint;
    side.point2 = nodes.GetTail()->m_pPoint;
    line->BuildSizePolyline(base, &side.path);
    side.pos1 = side.path.GetHead();
    side.pos2 = CPoint(side.pos1.x, side.pos1.y + 100);
    return side;
}

void BM_MoveRotateDragMove(benchmark::State& state) {
    CSizesBenchStyle bench(kSizes);
    CGStyle* style = bench.style;
    const int base = style->GetBaseSizeIndex();
    std::vector<std::vector<CGDPLine*>> parts;
    for (int g = 0; g < 3; ++g) parts.push_back(BenchPart(style, g * 1000000));
    CTMoveRotateModify tool;
    tool.Reset();
    tool.AddGroupPair(tool.m_Groups, BenchEdge(parts[1][0], base), BenchEdge(parts[0][0], base));
    for (int i = 1; i < 200; ++i) {
        tool.AddLineToGroup(tool.m_Groups, parts[0][static_cast<std::size_t>(i)], 0, 1);
        tool.AddLineToGroup(tool.m_Groups, parts[1][static_cast<std::size_t>(i)], 0, 0);
    }
    tool.AddGroupPair(tool.m_Groups, BenchEdge(parts[2][0], base), BenchEdge(parts[1][1], base));
    for (int i = 1; i < 200; ++i) tool.AddLineToGroup(tool.m_Groups, parts[2][static_cast<std::size_t>(i)], 0, 0);
    // The middle node of a line in the middle of the last group.
    CGDPLine* held = tool.m_Groups[2].lineCopies[100];
    CGDCtrlPointList nodes;
    held->GetNodes(&nodes);
    const CPoint at = nodes.GetAt(nodes.FindIndex(1))->m_pPoint->GetPos(base);
    const CPoint px = style->ModelToScreen(at);
    tool.OnMouseMove(0, px);
    tool.OnLButtonDown(MK_LBUTTON, px);
    int i = 0;
    for (auto _ : state) {
        tool.OnMouseMove(0, CPoint(px.x + 3 + i % 7, px.y + 2 + i % 5));
        ++i;
        benchmark::DoNotOptimize(tool.m_PickState.m_Pick.m_pt);
    }
    std::size_t copies = 0;
    for (const CMoveRotatePair& g : tool.m_Groups) copies += g.lineCopyList.size();
    state.counters["copy_lines"] = static_cast<double>(copies);
    state.counters["dragged"] = static_cast<double>(tool.m_DragPoints.size());
    state.counters["step"] = tool.m_nStep;
    tool.Reset();
}
BENCHMARK(BM_MoveRotateDragMove)->Unit(benchmark::kMicrosecond);

}  // namespace
