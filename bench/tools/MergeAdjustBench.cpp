// One mouse move of the merge adjustment on piece borders (target under
// 5 ms): three pieces of 500-point borders in 20 sizes laid neckline to
// neckline along their shoulders, every size adjusted at once. A node of the
// middle neckline dragged, and the joint between the first two slid along
// both shoulders (every group laid together again in every size), each move
// drawn. And the fixed-length move of the adjustment on a line of 1,000
// samples (target under 5 ms).
#include "common/BenchToolStyle.h"
#include "geometry/Distances.h"
#include "tools/KeepLength.h"
#include "model/piece/GBorder.h"
#include "platform/RecordingDC.h"
#include "tools/matching/AssemblingModify.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int kSizes = 20;
constexpr int kNeck = 200;   // control points along each neckline
constexpr int kRest = 296;   // along the rest of the border

// A border from its shoulder-in corner C0 round to the shoulder-out corner:
// C0 -> C1 the incoming shoulder, C1 .. C2 the neckline, C2 -> C3 the
// outgoing shoulder, then back to C0. Its segments: in shoulder, neckline,
// out shoulder.
struct CBenchPiece {
    CGPattern* piece = nullptr;
    CGBorder* border = nullptr;
    std::vector<CGPCtrlPoint*> points;
};

CBenchPiece MakePiece(CGStyle* style, CPoint offset) {
    CBenchPiece p;
    p.piece = new CGPattern(style);
    style->AddPattern(p.piece);
    p.border = new CGBorder(p.piece);
    p.piece->AddPrimitive(p.border);
    p.piece->AddToSize(-1, p.border);
    auto add = [&](CPoint at, int type, int grow) {
        auto* cp = new CGPCtrlPoint(p.border);
        cp->m_nType = type;
        cp->m_bGrading = type == CPT_CORNER;
        cp->m_pPoint = new CGDPPoint(p.piece, 0, 0);
        for (int s = 0; s < kSizes; ++s) cp->m_pPoint->SetPos(s, at.x + grow * (s - kSizes / 2), at.y);
        p.piece->AddCtrlPoint(cp->m_pPoint);
        p.border->AddCtrlPointTail(cp, 0);
        p.points.push_back(cp);
    };
    add({-12000, -4000}, CPT_CORNER, 0);
    add({0, 0}, CPT_CORNER, 100);
    for (int i = 1; i < kNeck - 1; ++i) {
        const double a = M_PI * i / (kNeck - 1);
        add({static_cast<int>(std::lround(8000 - 8000 * std::cos(a))), static_cast<int>(std::lround(6000 * std::sin(a)))},
            CPT_CURVE, 100);
    }
    add({16000, 0}, CPT_CORNER, 100);
    add({28000, -4000}, CPT_CORNER, 0);
    for (int i = 0; i < kRest; ++i) add({28000 - 40000 * i / kRest, -40000}, CPT_STRAIGHT, 0);
    p.border->SetModified(-1);
    p.piece->SetPlacement(1, offset, CPoint(0, 0), 0.3);
    return p;
}

CLineRef Part(const CBenchPiece& p, std::size_t from, std::size_t to) {
    CLineRef ref;
    ref.m_pCurve = p.border;
    for (std::size_t k = from; k <= to; ++k) ref.m_CtrlPoints.push_back(p.points[k]);
    return ref;
}

struct CMergeBench {
    CMergeBench() : sized(kSizes) {
        CGStyle* style = sized.style;
        for (int i = 0; i < 3; ++i) pieces.push_back(MakePiece(style, CPoint(-60000 * i, 0)));
        tool.Activate();
        const std::size_t neckEnd = kNeck;
        for (const CBenchPiece& p : pieces) tool.m_modLines.push_back(Part(p, 1, neckEnd));
        tool.m_seamLines = {Part(pieces[0], neckEnd, neckEnd + 1), Part(pieces[1], 0, 1),
                            Part(pieces[1], neckEnd, neckEnd + 1), Part(pieces[2], 0, 1)};
        tool.m_nStep = 1;
        tool.OnRButtonDown(0, CPoint(0, 0));
    }
    CPoint Screen(CPoint model) const { return sized.style->ModelToScreen(model); }
    CSizesBenchStyle sized;
    std::vector<CBenchPiece> pieces;
    CTAssemblingModify_P tool;
};

void DragFrom(benchmark::State& state, CMergeBench& b, CGDPPoint* point) {
    const int base = b.sized.style->GetBaseSizeIndex();
    const CPoint from = point->GetPos(base);
    b.tool.OnMouseMove(0, b.Screen(from));
    b.tool.OnLButtonDown(MK_LBUTTON, b.Screen(from));
    if (b.tool.m_nStep != 3) {
        state.SkipWithError("no drag started");
        return;
    }
    int i = 0;
    for (auto _ : state) {
        const CPoint at(from.x + (i % 9 - 4) * 50, from.y + (i % 7 - 3) * 50);
        ++i;
        b.tool.OnMouseMove(MK_LBUTTON, b.Screen(at));
        CRecordingDC dc;
        b.tool.Draw(&dc);
        benchmark::DoNotOptimize(dc.GetCalls().size());
    }
}

void BM_MergeAdjustNodeDrag(benchmark::State& state) {
    CMergeBench b;
    if (b.tool.m_Groups.size() != 3) {
        state.SkipWithError("groups not built");
        return;
    }
    CGDPLine* line = b.tool.m_Groups[1].m_pLine;
    POSITION pos = line->GetFirstNodePosition();
    CGDCtrlPoint* node = nullptr;
    for (int k = 0; k < kNeck / 2; ++k) node = line->GetNextNode(pos);
    DragFrom(state, b, node->m_pPoint);
}
BENCHMARK(BM_MergeAdjustNodeDrag)->Unit(benchmark::kMillisecond);

void BM_MergeAdjustJointDrag(benchmark::State& state) {
    CMergeBench b;
    if (b.tool.m_Groups.size() != 3) {
        state.SkipWithError("groups not built");
        return;
    }
    CGDCtrlPointList nodes;
    b.tool.m_Groups[0].m_pLine->GetNodes(&nodes);
    DragFrom(state, b, nodes.GetTail()->m_pPoint);
    state.counters["joint"] = b.tool.m_nDragMode == 2 ? 1 : 0;
}
BENCHMARK(BM_MergeAdjustJointDrag)->Unit(benchmark::kMillisecond);

void BM_MergeAdjustKeepLength(benchmark::State& state) {
    CSizesBenchStyle sized(kSizes);
    CGStyle* style = sized.style;
    const int size = style->GetBaseSizeIndex();
    std::vector<CGDPPoint*> points;
    for (int i = 0; i < 1000; ++i) {
        auto* p = new CGDPPoint(style, 0, 0);
        p->SetPos(-1, i * 100, static_cast<int>(std::lround(3000 * std::sin(i * 0.02))));
        style->AddCtrlPoint(p);
        points.push_back(p);
    }
    auto* line = new CGDPLine(style, 0, 1);
    CGDCtrlPointList nodes;
    for (CGDPPoint* p : points) {
        auto* n = new CGDCtrlPoint();
        n->m_pPoint = p;
        n->m_nType = NODE_CORNER;
        nodes.AddTail(n);
    }
    line->SetNodes(nodes);
    style->AddCtrlPoint(line);
    CPointList polyline;
    line->BuildSizePolyline(size, &polyline);
    const double length = ExactPolylineLength(polyline);
    CGDPPoint* moved = points[500];
    const CPoint origin = moved->GetPos(size);
    int i = 0, held = 0, moves = 0;
    for (auto _ : state) {
        const CPoint at(origin.x + (i % 9 - 4) * 100, origin.y + (i % 7 - 3) * 150);
        ++i;
        benchmark::DoNotOptimize(MovePointKeepLength(size, line, moved, at.x, at.y, length));
        line->BuildSizePolyline(size, &polyline);
        held += std::fabs(ExactPolylineLength(polyline) - length) < 10 ? 1 : 0;
        ++moves;
    }
    state.counters["samples"] = polyline.GetCount();
    state.counters["held"] = moves ? static_cast<double>(held) / moves : 0.0;
}
BENCHMARK(BM_MergeAdjustKeepLength)->Unit(benchmark::kMillisecond);

}  // namespace
