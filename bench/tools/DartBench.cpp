// One edit of the partial dart transfer dialog (target under 5 ms): three
// dart elements cut from a 2,000-point outline line are copied and turned to
// a new target point, as every keystroke in the dialog does. Smoothing with
// darts closed, the spreading of an edge into pleats, and the enlarge
// tool's preview (below).
#include "common/BenchToolStyle.h"
#include "model/elements/GSize.h"
#include "model/kinds/GVDart.h"
#include "model/piece/GBorder.h"
#include "tools/darts/CloseDart.h"
#include "tools/darts/SmoothDartPleat.h"
#include "tools/darts/SpreadElement.h"
#include "tools/darts/VDart.h"
#include "tools/darts/TransferDart.h"
#include "tools/pieceops/IncreasePattern.h"
#include "platform/RecordingDC.h"
#include "tooldialogs/details/SleeveNotchDlg.h"
#include "tools/details/SleeveNotch.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int kChainPoints = 2000;

CGDPLine* StraightLine(CGStyle* style, const std::vector<CPoint>& at) {
    std::vector<CGDPPoint*> points;
    for (CPoint p : at) points.push_back(BenchPoint(style, CToolBenchStyle::kSizes, p.x, p.y));
    return BenchNodeLine(style, points, NODE_CORNER);
}

// The outline from one leg end round a 600 by 400 mm block to the other,
// in evenly spread corner nodes.
std::vector<CPoint> Outline() {
    const CPoint corners[] = {{-2000, 0},        {-30000, 0}, {-30000, -40000}, {30000, -40000},
                              {30000, 0},        {2000, 0}};
    double total = 0.0;
    for (int i = 1; i < 6; ++i) total += std::hypot(corners[i].x - corners[i - 1].x, corners[i].y - corners[i - 1].y);
    std::vector<CPoint> out;
    for (int k = 0; k < kChainPoints; ++k) {
        double d = total * k / (kChainPoints - 1);
        for (int i = 1; i < 6; ++i) {
            const double len = std::hypot(corners[i].x - corners[i - 1].x, corners[i].y - corners[i - 1].y);
            if (d <= len || i == 5) {
                const double t = std::min(1.0, d / len);
                out.emplace_back(static_cast<int>(std::lround(corners[i - 1].x + t * (corners[i].x - corners[i - 1].x))),
                                 static_cast<int>(std::lround(corners[i - 1].y + t * (corners[i].y - corners[i - 1].y))));
                break;
            }
            d -= len;
        }
    }
    return out;
}

void BM_TransferDartDialogEdit(benchmark::State& state) {
    CToolBenchStyle bench(0);
    CGStyle* style = bench.style;
    const CPoint apex(0, -15000);
    CTTransferDart tool;
    tool.OnMouseMove(0, CPoint(0, 0));
    tool.m_TransferLines = {StraightLine(style, Outline())};
    for (CPoint end : {CPoint(-30000, -20000), CPoint(0, -40000), CPoint(30000, -20000)})
        tool.m_NewDartLines.push_back(StraightLine(style, {apex, end}));
    tool.m_pStartSide = StraightLine(style, {CPoint(-2000, 0), apex});
    tool.m_pEndSide = StraightLine(style, {apex, CPoint(2000, 0)});
    const int base = style->GetBaseSizeIndex();
    for (CGDPLine* line : tool.m_TransferLines) line->BuildSizePolyline(base, &tool.m_TransferPolys.emplace_back());
    for (CGDPLine* line : tool.m_NewDartLines) line->BuildSizePolyline(base, &tool.m_NewDartPolys.emplace_back());
    tool.m_pStartSide->BuildSizePolyline(base, &tool.m_StartPoly);
    tool.m_pEndSide->BuildSizePolyline(base, &tool.m_EndPoly);
    if (!tool.Compute()) {
        state.SkipWithError("the transfer could not be computed");
        return;
    }
    int i = 0;
    for (auto _ : state) {
        // A share between a tenth and the whole of the dart.
        const CPoint target(-2000 + 400 * (1 + i++ % 10), 0);
        tool.ApplyTargetPoint(target);
        benchmark::DoNotOptimize(tool.m_Preview.front().m_MovedPartCurves.GetSize());
    }
    state.counters["elements"] = static_cast<double>(tool.m_Elements.size());
}
BENCHMARK(BM_TransferDartDialogEdit)->Unit(benchmark::kMillisecond);

}  // namespace

// Smoothing with darts closed (a move under 5 ms): a piece whose 1,000-point
// border carries six V-darts along its bottom edge, in 20 sizes. One step
// opens or closes all runs (CloseRuns); a drag of a closed dart's joint moves
// the four points on it along the fold and rebuilds the working lines' base
// size, as the picture after every mouse move needs.
namespace {

constexpr int kBorderPoints = 1000;
constexpr int kDarts = 6;
constexpr int kSmoothSizes = 20;
constexpr int kDartSpan = 20;

struct CDartedPiece {
    CGPattern* piece = nullptr;
    std::vector<CGPPrimitive*> darts;
};

CGDPPoint* PiecePoint(CGPattern* piece, CPoint at, int sizes) {
    auto* p = new CGDPPoint(piece, 0, 0);
    for (int s = 0; s < sizes; ++s) p->SetPos(s, at.x + 30 * (s - sizes / 2), at.y);
    piece->AddCtrlPoint(p);
    return p;
}

// The bottom edge from (0, 0) to (1,000 mm, 0) in curve points, the darts'
// legs about 20 mm apart at even spaces, then three corners round the top.
CDartedPiece DartedPiece(CGStyle* style) {
    CDartedPiece out;
    const int sizes = style->GetSizeCount();
    out.piece = new CGPattern(style);
    style->AddPattern(out.piece);
    auto* border = new CGBorder(out.piece);
    out.piece->AddPrimitive(border);
    out.piece->AddToSize(-1, border);
    auto add = [&](CPoint at, int type) {
        auto* c = new CGPCtrlPoint(border);
        c->m_nType = type;
        c->m_pPoint = PiecePoint(out.piece, at, sizes);
        border->AddCtrlPointTail(c, 0);
        return c->m_pPoint;
    };
    // Positions along the edge: each dart takes kDartSpan + 1 of them for two points.
    const int edge = kBorderPoints - 3 + kDarts * (kDartSpan - 1);
    const int every = edge / (kDarts + 1);
    add({0, 0}, CPT_CORNER);
    for (int i = 1; i < edge; ++i) {
        const int x = static_cast<int>(100000LL * i / edge);
        // A gentle wave, so that the runs are curves.
        const int y = static_cast<int>(std::lround(300.0 * std::sin(i * 0.05)));
        if (i % every == 0 && i / every <= kDarts) {
            // The dart takes the place of the next 20 edge points (2 mm apart).
            const int x2 = static_cast<int>(100000LL * (i + kDartSpan) / edge);
            CGDPPoint* a = add({x, y}, CPT_OPENING_FIRST);
            CGDPPoint* b = add({x2, y}, CPT_OPENING_SECOND);
            CGDPPoint* tip = PiecePoint(out.piece, {(x + x2) / 2, 12000}, sizes);
            out.darts.push_back(BenchVDart(border, a, b, tip));
            i += kDartSpan;
            continue;
        }
        add({x, y}, CPT_CURVE);
    }
    add({102000, 0}, CPT_CORNER);
    add({102000, 50000}, CPT_CORNER);
    add({0, 50000}, CPT_CORNER);
    border->SetModified(-1);
    out.piece->SetPlacement(1, CPoint(0, 0), CPoint(0, 0), 0.0);
    return out;
}

void BM_SmoothingCloseRuns(benchmark::State& state) {
    CSizesBenchStyle bench(kSmoothSizes);
    const CDartedPiece piece = DartedPiece(bench.style);
    CTSmoothDartPleat tool;
    tool.SetPiece(piece.piece, bench.style->GetBaseSizeIndex());
    tool.BeginSmoothing(piece.darts);
    if (tool.m_Runs.size() != kDarts + 1) {
        state.SkipWithError("the darts did not fold");
        return;
    }
    int close = 0;
    for (auto _ : state) {
        tool.CloseRuns(tool.m_Runs, close);
        close = 1 - close;
    }
    state.counters["runs"] = static_cast<double>(tool.m_Runs.size());
    state.counters["border points"] = static_cast<double>(tool.m_pBorder->GetCtrlPointCount());
    tool.Reset();
}
BENCHMARK(BM_SmoothingCloseRuns)->Unit(benchmark::kMillisecond);

void BM_SmoothingJointDrag(benchmark::State& state) {
    CSizesBenchStyle bench(kSmoothSizes);
    const CDartedPiece piece = DartedPiece(bench.style);
    const int base = bench.style->GetBaseSizeIndex();
    // Picked and dragged in the base size: every size moves along.
    for (int s = 0; s < kSmoothSizes; ++s) bench.style->GetSize(s)->SetShown(s == base);
    CTSmoothDartPleat tool;
    tool.SetPiece(piece.piece, base);
    tool.BeginSmoothing(piece.darts);
    if (tool.m_Runs.size() != kDarts + 1) {
        state.SkipWithError("the darts did not fold");
        return;
    }
    // The joint of the middle dart, picked on the run before it.
    const size_t r = kDarts / 2;
    CGDPLine* line = tool.m_Runs[r].m_pWorkingLine;
    CGDCtrlPointList nodes;
    line->GetNodes(&nodes);
    CGDPPoint* joint = nodes.GetTail()->m_pPoint;
    tool.OnLButtonDown(0, piece.piece->PatternToScreen(joint->GetPos(base).x, joint->GetPos(base).y));
    if (tool.m_DragPoints.size() != 4) {
        state.SkipWithError("the joint was not picked");
        return;
    }
    const CPoint start = joint->GetPos(base);
    int i = 0;
    for (auto _ : state) {
        const CPoint at(start.x + 40 * (i % 25), start.y + 200 * (i % 25));
        ++i;
        tool.OnMouseMove(0, piece.piece->PatternToScreen(at.x, at.y));
        CPointList polyline;
        for (const CFoldRun& run : tool.m_Runs) run.m_pWorkingLine->BuildSizePolyline(base, &polyline);
        benchmark::DoNotOptimize(polyline.GetCount());
    }
    state.counters["drag points"] = static_cast<double>(tool.m_DragPoints.size());
    tool.Reset();
}
BENCHMARK(BM_SmoothingJointDrag)->Unit(benchmark::kMillisecond);

// One edit of a spread dialog (target under 5 ms): 20 slashes across a
// 2,000-point sleeve cap, copied from the template and spread anew as pleats
// with their slanted lines, as every change of a value does.
void BM_SpreadElements(benchmark::State& state) {
    constexpr int kU = 100, kSlashes = 20, kCapPoints = 2000;
    CPointList cap;
    for (int k = 0; k < kCapPoints; ++k) {
        const double a = 3.14159265358979 * k / (kCapPoints - 1);
        cap.AddTail(CPoint(static_cast<int>(std::lround(-20000 * std::cos(a))),
                           static_cast<int>(std::lround(-12000 * std::sin(a)))));
    }
    CSpreadElementList templ;
    if (!spread::BuildEvenElements(cap, kSlashes, 0, 0, 6000, templ, kU, 0)) {
        state.SkipWithError("no slashes");
        return;
    }
    for (CSpreadElement& e : templ) e.m_nWidth = 800;
    CPointList samples, curve;
    int spread = 0;
    for (auto _ : state) {
        CSpreadElementList working = templ;
        spread = spread::SpreadElements(working, spread::kSpreadPleat, 0, 1, samples, curve, kU);
        benchmark::DoNotOptimize(working.GetCount());
    }
    if (!spread) state.SkipWithError("the spread failed");
    state.counters["slashes"] = kSlashes;
}
BENCHMARK(BM_SpreadElements)->Unit(benchmark::kMillisecond);

// The V-dart tool's hover over 100 pieces in 5 sizes (target under 2 ms):
// inside a piece nothing is hit, so all four pick passes run.
void BM_VDartHover(benchmark::State& state) {
    CToolBenchStyle bench(0);
    CTVDart tool;
    POSITION first = bench.style->GetFirstPatternPosition();
    CGPattern* piece = bench.style->GetNextPattern(first);
    int i = 0, found = 0;
    for (auto _ : state) {
        const double a = 0.37 * i;
        const double r = i % 2 ? 8000.0 : 5000.0;  // on the border, then inside
        ++i;
        const CPoint at(static_cast<int>(r * std::cos(a)), static_cast<int>(r * std::sin(a)));
        found += tool.OnMouseMove(0, piece->PatternToScreen(at.x, at.y));
    }
    state.counters["hits"] = found;
    tool.Reset();
}
BENCHMARK(BM_VDartHover)->Unit(benchmark::kMillisecond);

// A move of the close dart tool (under 5 ms): the section of 500 border points
// beside a V-dart turns about the apex in each of 20 sizes, put back from
// the kept section first, as every mouse move between the legs does.
void BM_CloseDartSectionTurn(benchmark::State& state) {
    CSizesBenchStyle bench(kSmoothSizes);
    CGStyle* style = bench.style;
    const int base = style->GetBaseSizeIndex();
    for (int s = 0; s < kSmoothSizes; ++s) style->GetSize(s)->SetShown(s == base);
    auto* piece = new CGPattern(style);
    style->AddPattern(piece);
    auto* border = new CGBorder(piece);
    piece->AddPrimitive(border);
    piece->AddToSize(-1, border);
    auto add = [&](CPoint at, int type) {
        auto* c = new CGPCtrlPoint(border);
        c->m_nType = type;
        c->m_pPoint = PiecePoint(piece, at, kSmoothSizes);
        border->AddCtrlPointTail(c, 0);
        return c->m_pPoint;
    };
    constexpr int kSection = 500;
    add({0, 0}, CPT_CORNER);
    CGDPPoint* a = add({48000, 0}, CPT_OPENING_FIRST);
    CGDPPoint* b = add({50000, 0}, CPT_OPENING_SECOND);
    for (int i = 1; i <= kSection; ++i)
        add({50000 + 100 * i, static_cast<int>(std::lround(300.0 * std::sin(i * 0.05)))}, CPT_CURVE);
    add({100000, 50000}, CPT_CORNER);
    add({0, 50000}, CPT_CORNER);
    border->SetModified(-1);
    piece->SetPlacement(1, CPoint(0, 0), CPoint(0, 0), 0.0);
    BenchVDart(border, a, b, PiecePoint(piece, {49000, 20000}, kSmoothSizes));
    CTCloseDart tool;
    const auto click = [&](CPoint at) {
        const CPoint px = piece->PatternToScreen(at.x, at.y);
        tool.OnMouseMove(0, px);
        tool.OnLButtonDown(MK_LBUTTON, px);
    };
    click({0, 50000});
    click({50000, 0});
    if (tool.m_nStep != 2 || tool.m_SectionPoints.size() != kSection + 2 ||
        tool.m_OpenSizes.size() != static_cast<size_t>(kSmoothSizes)) {
        state.SkipWithError("the section did not start turning");
        return;
    }
    int i = 0;
    for (auto _ : state) {
        // Between the legs, below the apex.
        const CPoint at(48600 + 40 * (i++ % 20), 2000);
        tool.OnMouseMove(0, piece->PatternToScreen(at.x, at.y));
        benchmark::DoNotOptimize(b->GetPos(base));
    }
    state.counters["section points"] = static_cast<double>(tool.m_SectionPoints.size());
    tool.m_bEntryOpen = 0;
    tool.Reset();
}
BENCHMARK(BM_CloseDartSectionTurn)->Unit(benchmark::kMillisecond);
// A V-dart made on a piece and its border cut (target under 20 ms): a wavy
// 500-point border of spline runs with seam records in 20 sizes; the dart's
// points and line are made, the dart added, its ends put onto the border in
// every size and the border cut at the opening (the two cut runs refitted).
// The border's sizes are left marked changed: they are rebuilt (with their
// seam outlines) when next drawn, as after any edit of the border.
void BM_VDartMadeAndBorderCut(benchmark::State& state) {
    constexpr int kSizes = 20;
    CSizesBenchStyle bench(kSizes);
    const int base = bench.style->GetBaseSizeIndex();
    CTVDart_P tool;
    int cut = 0, points = 0;
    for (auto _ : state) {
        state.PauseTiming();
        CGBorder* border = BenchBorderPiece(bench.style, kSizes, 500, 60000, CPoint(0, 0));
        CGPattern* piece = border->GetPattern();
        CPointList outline;
        border->GetPolyline(base, &outline);
        const CPoint a = outline.GetAt(outline.FindIndex(outline.GetCount() / 4 + 3));
        const CPoint b = outline.GetAt(outline.FindIndex(outline.GetCount() / 4 + 40));
        state.ResumeTiming();
        auto point = [&](CPoint at) {
            auto* p = new CGDPPoint(piece, 0, 0);
            p->SetPos(-1, at.x, at.y);
            piece->AddCtrlPoint(p);
            return p;
        };
        CGVDart* dart = BenchVDart(border, point(a), point(b), point({(a.x + b.x) / 4, (a.y + b.y) / 4}));
        tool.m_pPiece = piece;
        tool.m_pLegA = dart->GetDartLine();
        cut += tool.CutBorderAtDart(base, dart);
        state.PauseTiming();
        points = border->GetCtrlPointCount();
        tool.Reset();
        bench.style->DeletePattern(piece);
        state.ResumeTiming();
    }
    state.counters["cut"] = cut;
    state.counters["border points"] = points;
}
BENCHMARK(BM_VDartMadeAndBorderCut)->Unit(benchmark::kMillisecond);

// A move of the enlarge tool while it sets the distance (under 10 ms): ten
// outlines of 500 points (an ellipse of plain points between four corners)
// offset by a new distance, each segment's parts trimmed or extended to meet.
void BM_EnlargePreview(benchmark::State& state) {
    constexpr int kOutlines = 10, kPoints = 500;
    CSizesBenchStyle bench(kSmoothSizes);
    CGStyle* style = bench.style;
    CTIncreasePattern tool;
    for (int k = 0; k < kOutlines; ++k) {
        auto* piece = new CGPattern(style);
        style->AddPattern(piece);
        auto* border = new CGBorder(piece);
        piece->AddPrimitive(border);
        piece->AddToSize(-1, border);
        for (int i = 0; i < kPoints; ++i) {
            const double a = 2.0 * 3.14159265358979323846 * i / kPoints;
            auto* c = new CGPCtrlPoint(border);
            c->m_nType = i % (kPoints / 4) == 0 ? CPT_CORNER : CPT_STRAIGHT;
            c->m_pPoint = PiecePoint(piece,
                                     {static_cast<int>(std::lround(30000.0 * std::cos(a))),
                                      static_cast<int>(std::lround(20000.0 * std::sin(a)))},
                                     kSmoothSizes);
            border->AddCtrlPointTail(c, 0);
        }
        border->SetModified(-1);
        piece->SetPlacement(1, CPoint(70000 * k, 0), CPoint(0, 0), 0.0);
        tool.m_Outlines.push_back(border);
    }
    tool.m_nStep = 1;
    int i = 0;
    for (auto _ : state) {
        tool.BuildPreview(i % 2 ? 1000 + 10 * (i % 50) : -1000 - 10 * (i % 50));
        ++i;
        benchmark::DoNotOptimize(tool.m_Previews.back().GetCount());
    }
    state.counters["preview points"] = static_cast<double>(tool.m_Previews.front().GetCount());
}
BENCHMARK(BM_EnlargePreview)->Unit(benchmark::kMillisecond);

// One repaint of the sleeve notch tool while its dialog is open (under 5 ms):
// four runs of five curved edges (20 points each) on a piece in 20 sizes,
// every size shown, the back runs' notches double.
void BM_SleeveNotchRepaint(benchmark::State& state) {
    constexpr int kCorners = 20, kBetween = 19;
    CSizesBenchStyle bench(kSmoothSizes);
    CGStyle* style = bench.style;
    auto* piece = new CGPattern(style);
    style->AddPattern(piece);
    auto* border = new CGBorder(piece);
    piece->AddPrimitive(border);
    piece->AddToSize(-1, border);
    const int points = kCorners * (kBetween + 1);
    for (int i = 0; i < points; ++i) {
        const double a = -2.0 * 3.14159265358979323846 * i / points;
        auto* c = new CGPCtrlPoint(border);
        c->m_nType = i % (kBetween + 1) == 0 ? CPT_CORNER : CPT_CURVE;
        c->m_bGrading = c->m_nType == CPT_CORNER;
        c->m_pPoint = PiecePoint(piece,
                                 {static_cast<int>(std::lround(30000.0 * std::cos(a))),
                                  static_cast<int>(std::lround(20000.0 * std::sin(a)))},
                                 kSmoothSizes);
        border->AddCtrlPointTail(c, 0);
    }
    border->SetModified(-1);
    CTSleeveNotch tool;
    POSITION stop = nullptr;
    POSITION walk = border->FindFirstCorner(&stop);
    CCtrlPointList segment;
    int edge = 0;
    for (int type; (type = border->GetNextSegment(stop, &walk, &segment)) != 0 && edge < 4 * 5; ++edge) {
        CLineRef ref;
        ref.m_pCurve = border;
        for (CGPCtrlPoint* cp : segment) ref.m_CtrlPoints.push_back(cp);
        ref.m_nSegmentKind = type;
        const int run = edge / 5;
        tool.m_Lines[run].push_back(ref);
        tool.m_Runs[run].push_back(ref);
        tool.m_Starts[run].push_back(ref.m_CtrlPoints.front()->m_pPoint);
    }
    CSleeveNotchDlg dlg;
    for (int p = 0; p < 2; ++p) {
        dlg.m_Positions[static_cast<std::size_t>(p)].assign(kSmoothSizes, 25000);
        dlg.m_Eases[static_cast<std::size_t>(p)].assign(kSmoothSizes, 800);
    }
    tool.m_pOpenDialog = &dlg;
    tool.m_nStep = CTSleeveNotch::RUNS;
    std::size_t calls = 0;
    for (auto _ : state) {
        CRecordingDC dc;
        tool.Draw(&dc);
        calls = dc.GetCalls().size();
        benchmark::DoNotOptimize(calls);
    }
    tool.m_pOpenDialog = nullptr;
    state.counters["drawing calls"] = static_cast<double>(calls);
}
BENCHMARK(BM_SleeveNotchRepaint)->Unit(benchmark::kMillisecond);

}  // namespace

