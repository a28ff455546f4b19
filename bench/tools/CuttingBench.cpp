// The cutting tools' work per user action: the scissors' contour search after
// a pick among 60 crossing waves of 200 samples (target under 10 ms), the cut
// of a piece from 20 curve lines of some 500 samples each (target under
// 50 ms), and one move of the seam tool's box over 100 placed pieces of
// 40-point borders (target under 5 ms), and a mouse move of the traced
// contour whose proposals follow a chain of 2,000 visible lines (target under
// 5 ms); the seam-line exchange of a 300-point border with seam allowances and
// 20 notches, two darts and a pleat in 20 sizes, first (target under 300 ms) and repeated (target
// under 30 ms).
#include "common/BenchToolStyle.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/kinds/GKnifePleat.h"
#include "model/kinds/GNotchBase.h"
#include "model/kinds/GVDart.h"
#include "model/piece/GPattern.h"
#include "tools/cutting/ContourSearch.h"
#include "tools/cutting/PieceBuilder.h"
#include "tools/cutting/Seam.h"
#include "tools/cutting/SeamToBorder.h"
#include "tools/cutting/Trace.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>

namespace {

// 30 horizontal and 30 vertical waves of 200 samples over a 300 mm square.
CContourParts CrossingWaves() {
    CContourParts parts;
    for (int k = 0; k < 60; ++k) {
        CLineRef part;
        const bool across = k < 30;
        const int offset = (k % 30) * 1000;
        for (int i = 0; i < 200; ++i) {
            const int along = i * 150;
            const int wave = offset + static_cast<int>(std::lround(300.0 * std::sin(i * 0.2)));
            part.m_Polyline.AddTail(across ? CPoint(along, wave) : CPoint(wave, along));
        }
        parts.push_back(std::move(part));
    }
    return parts;
}

void BM_FindContourAmong60Waves(benchmark::State& state) {
    const CContourParts parts = CrossingWaves();
    std::size_t found = 0;
    for (auto _ : state) {
        CContour contour = FindContour(parts, 100);
        found = contour.m_Parts.size();
        benchmark::DoNotOptimize(contour);
    }
    state.counters["contour parts"] = static_cast<double>(found);
}
BENCHMARK(BM_FindContourAmong60Waves)->Unit(benchmark::kMillisecond);

// A closed ring of 20 curve lines, each a run of 40 curve nodes.
void BM_MakePieceFrom20Curves(benchmark::State& state) {
    CToolBenchStyle bench(0);
    CGStyle* style = bench.style;
    const int base = style->GetBaseSizeIndex();
    CContourParts parts;
    double samples = 0;
    CGDPPoint* first = nullptr;
    CGDPPoint* last = nullptr;
    for (int k = 0; k < 20; ++k) {
        auto* line = new CGDPLine(style, 0, 1);
        CGDCtrlPointList nodes;
        for (int i = 0; i <= 40; ++i) {
            CGDPPoint* point = nullptr;
            if (i == 0 && last) {
                point = last;
            } else if (k == 19 && i == 40) {
                point = first;
            } else {
                const double a = 2 * std::numbers::pi * (k * 40 + i) / 800.0;
                const double r = 100000.0 + 3000.0 * std::sin(a * 37);
                point = BenchPoint(style, CToolBenchStyle::kSizes, static_cast<int>(std::lround(r * std::cos(a))),
                                   static_cast<int>(std::lround(r * std::sin(a))));
            }
            if (!first) first = point;
            auto* node = new CGDCtrlPoint();
            node->m_pPoint = point;
            node->m_nType = i == 0 || i == 40 ? NODE_CORNER : NODE_CURVE;
            nodes.AddTail(node);
            last = point;
        }
        line->SetNodes(nodes);
        style->AddCtrlPoint(line);
        CLineRef part;
        part.m_pLine = line;
        line->BuildSizePolyline(base, &part.m_Polyline);
        samples += part.m_Polyline.GetCount();
        parts.push_back(std::move(part));
    }
    CPieceCut cut;
    for (auto _ : state) {
        CGPattern* piece = MakePieceFromContour(style, parts, cut);
        benchmark::DoNotOptimize(piece);
        state.PauseTiming();
        style->DeletePattern(piece);
        state.ResumeTiming();
    }
    state.counters["samples per curve"] = samples / 20;
}
BENCHMARK(BM_MakePieceFrom20Curves)->Unit(benchmark::kMillisecond);

void BM_SeamBoxMoveOver100Pieces(benchmark::State& state) {
    CToolBenchStyle bench(0);
    CTSeam seam;
    seam.m_bBoxPick = 1;
    seam.m_bSelecting = 1;
    // The pieces sit 200 pixels apart from x = 2200; the box spans a few of them.
    seam.m_ptBoxStart = CPoint(2100, -100);
    int i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(seam.OnMouseMove(0, CPoint(2500 + (i++ % 50), 300)));
    state.counters["candidates"] = static_cast<double>(seam.m_Candidates.size());
}
BENCHMARK(BM_SeamBoxMoveOver100Pieces)->Unit(benchmark::kMicrosecond);

// 2,000 visible lines end to end in a zigzag: following the first one, the
// automatic continuation proposes every other one in turn.
void BM_TraceMoveAlong2000Lines(benchmark::State& state) {
    CToolBenchStyle bench(0);
    CGStyle* style = bench.style;
    constexpr int kLines = 2000;
    std::vector<CGDPPoint*> points;
    for (int k = 0; k <= kLines; ++k)
        points.push_back(BenchPoint(style, CToolBenchStyle::kSizes, (k / 2) * 2000, (k % 2) * 1000));
    CGDPLine* first = nullptr;
    for (int k = 0; k < kLines; ++k) {
        auto* line = new CGDPLine(style, 0, 1);
        if (!first) first = line;
        CGDCtrlPointList nodes;
        for (CGDPPoint* p : {points[std::size_t(k)], points[std::size_t(k) + 1]}) {
            auto* node = new CGDCtrlPoint();
            node->m_pPoint = p;
            node->m_nType = NODE_CORNER;
            nodes.AddTail(node);
        }
        line->SetNodes(nodes);
        style->AddCtrlPoint(line);
    }
    CTScissors_M trace;
    trace.m_nStep = 2;
    trace.m_CurrentPart.m_pLine = first;
    // From the first line's start to its middle.
    CPointList along;
    first->BuildSizePolyline(style->GetBaseSizeIndex(), &along);
    const CPoint a = along.GetHead(), b = along.GetTail();
    trace.m_CurrentPart.m_Polyline.AddTail(a);
    trace.m_CurrentPart.m_Polyline.AddTail(CPoint((a.x + b.x) / 2, (a.y + b.y) / 2));
    int i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(trace.OnMouseMove(0, CPoint(300 + (i++ % 50), 700)));
    state.counters["proposals"] = static_cast<double>(trace.m_Proposals.size());
}
BENCHMARK(BM_TraceMoveAlong2000Lines)->Unit(benchmark::kMillisecond);


// Undo entries cost nothing here: the exchange's own work is measured.
class CNoUndo : public CToolDocument {
public:
    int SaveUndo() override { return 1; }
    void DropUndo() override {}
    void DropRedo() override {}
    int RollBack() override { return 0; }
};

// A style of 20 sizes with one piece: a 300-point border, a seam allowance
// on every fifth point, 20 notches spread along it, two V darts and a knife
// pleat.
struct CExchangeBenchStyle {
    static constexpr int kSizes = 20;
    CExchangeBenchStyle() {
        ResetModelSettings();
        style = new CGStyle("", "bench", "", "", "", CGStyle::kCurrentVersion, 100);
        for (int s = 0; s < kSizes; ++s) style->InsertSize(s, "S" + std::to_string(s), 0, 1, "", 0);
        style->SetBaseSize(kSizes / 2);
        doc.m_pStyle = style;
        SetModelDocument(&doc);
        SetToolDocument(&undo);
        border = BenchBorderPiece(style, kSizes, 300, 30000, CPoint(0, 0));
        piece = border->GetPattern();
        CCtrlPointList points;
        border->CopyCtrlPoints(&points);
        int k = 0;
        for (CGPCtrlPoint* p : points) {
            if (k++ % 15 != 7) continue;
            auto* notch = new CGNotch(piece, border, p->m_pPoint, 500, 1, 0);
            piece->AddPrimitive(notch);
            piece->AddToSize(-1, notch);
            CNotchAttributes a;
            a.type = NOTCH_I;
            a.depth = 500;
            notch->SetNotchAttributes(a);
        }
        // Two V darts whose legs leave the border at neighbouring points,
        // their apexes 15 % of the way in.
        for (int at : {45, 195}) {
            CGDPPoint* legs[2] = {points.GetAt(points.FindIndex(at))->m_pPoint,
                                  points.GetAt(points.FindIndex(at + 1))->m_pPoint};
            auto* apex = new CGDPPoint(piece, 0, 0);
            for (int s = 0; s < kSizes; ++s) {
                const CPoint p = legs[0]->GetPos(s), q = legs[1]->GetPos(s);
                apex->SetPos(s, static_cast<int>(0.425 * (p.x + q.x)), static_cast<int>(0.425 * (p.y + q.y)));
            }
            piece->AddCtrlPoint(apex);
            auto* line = new CGDPLine(piece, 0, 1);
            CGDCtrlPointList nodes;
            for (CGDPPoint* node : {legs[0], apex}) {
                nodes.AddTail(new CGDCtrlPoint());
                nodes.GetTail()->m_pPoint = node;
            }
            line->SetNodes(nodes);
            piece->AddCtrlPoint(line);
            auto* dart = new CGVDart(piece);
            dart->SetParams(CVDartParams{border, legs[0], legs[1], apex, line, 500});
            piece->AddPrimitive(dart);
            piece->AddToSize(-1, dart);
        }
        // A knife pleat opening at two neighbouring points, its folds running
        // 15 % of the way in.
        {
            CGPCtrlPoint* mouth[2] = {points.GetAt(points.FindIndex(120)), points.GetAt(points.FindIndex(121))};
            mouth[0]->m_nType = CPT_OPENING_FIRST;
            mouth[1]->m_nType = CPT_OPENING_SECOND;
            CGDPPoint* ends[2];
            for (int i = 0; i < 2; ++i) {
                ends[i] = new CGDPPoint(piece, 0, 0);
                for (int s = 0; s < kSizes; ++s) {
                    const CPoint p = mouth[i]->m_pPoint->GetPos(s);
                    ends[i]->SetPos(s, static_cast<int>(0.85 * p.x), static_cast<int>(0.85 * p.y));
                }
                piece->AddCtrlPoint(ends[i]);
            }
            auto* line = new CGDPLine(piece, 0, 1);
            CGDCtrlPointList nodes;
            for (CGDPPoint* node : {mouth[0]->m_pPoint, ends[0]}) {
                nodes.AddTail(new CGDCtrlPoint());
                nodes.GetTail()->m_pPoint = node;
            }
            line->SetNodes(nodes);
            piece->AddCtrlPoint(line);
            CPleatParams params;
            params.firstBorder = border;
            params.lineStart1 = mouth[0]->m_pPoint;
            params.lineEnd1 = ends[0];
            params.lineStart2 = mouth[1]->m_pPoint;
            params.lineEnd2 = ends[1];
            params.pleatLine = line;
            auto* pleat = new CGKnifePleat(piece, 1);
            pleat->SetParams(params);
            piece->AddPrimitive(pleat);
            piece->AddToSize(-1, pleat);
        }
        piece->MarkChanged(-1);
    }
    ~CExchangeBenchStyle() {
        SetToolDocument(nullptr);
        SetModelDocument(nullptr);
        delete style;
    }
    CExchangeBenchStyle(const CExchangeBenchStyle&) = delete;
    CExchangeBenchStyle& operator=(const CExchangeBenchStyle&) = delete;
    CGStyle* style = nullptr;
    CGPattern* piece = nullptr;
    CGBorder* border = nullptr;
    CBenchDocument doc;
    CNoUndo undo;
};

int PrimitivesOfKind(const CGPattern* piece, int kind) {
    int n = 0;
    for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;) n += piece->GetNextPrimitive(pos)->GetKind() == kind;
    return n;
}

void BM_FirstSeamExchangeOf300PointBorder(benchmark::State& state) {
    int notches = 0, darts = 0, pleats = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto bench = std::make_unique<CExchangeBenchStyle>();
        for (int s = 0; s < CExchangeBenchStyle::kSizes; ++s) bench->border->EnsureRebuilt(s);
        CTSeamToBorder exchange;
        state.ResumeTiming();
        exchange.ExchangePiece(bench->piece);
        state.PauseTiming();
        notches = PrimitivesOfKind(bench->piece, PK_NOTCH);
        darts = PrimitivesOfKind(bench->piece, PK_DART);
        pleats = PrimitivesOfKind(bench->piece, PK_PLEAT);
        bench.reset();
        state.ResumeTiming();
    }
    state.counters["notches on the cut line"] = notches;
    state.counters["darts on the cut line"] = darts;
    state.counters["pleats on the cut line"] = pleats;
}
BENCHMARK(BM_FirstSeamExchangeOf300PointBorder)->Unit(benchmark::kMillisecond);

void BM_RepeatedSeamExchangeOf300PointBorder(benchmark::State& state) {
    CExchangeBenchStyle bench;
    CTSeamToBorder exchange;
    exchange.ExchangePiece(bench.piece);
    for (auto _ : state) exchange.ExchangePiece(bench.piece);
    state.counters["notches"] = PrimitivesOfKind(bench.piece, PK_NOTCH);
    state.counters["pleats"] = PrimitivesOfKind(bench.piece, PK_PLEAT);
}
BENCHMARK(BM_RepeatedSeamExchangeOf300PointBorder)->Unit(benchmark::kMillisecond);

}  // namespace
