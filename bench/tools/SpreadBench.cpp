// The cut-apart tool: one keystroke of the spread dialog (SpreadSections over
// 6 sections of 2,000-point edges with 50 inner parts, target under 5 ms), and
// OK of a drafting run (200 operated lines of 100 points over 5 cut lines
// rebuilt in the spread position, target under 100 ms); OK of a piece run (a
// 300-point border in 20 sizes with 50 notches and 20 assistant curves over 5
// cuts, target under 250 ms) and one keystroke of its dialog (under 10 ms).
// The arc spread: one keystroke of its length dialog (the fan preview of a
// 1 m base, 2,001 stations, carrying 30 lines of 500 points; under 30 ms).
#include "common/BenchToolStyle.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GNotchBase.h"
#include "model/piece/GBorder.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "tools/spread/ArcSpread.h"
#include "tools/spread/CutApart.h"

#include <cmath>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// Times the cut-apart and arc-spread tools with no dialog or mouse: each benchmark fills the
// tool's lists itself and then calls the step under test. The three previews set up once and
// repeat the call with an alternating amount. The two OK runs build a new style and tool in every
// pass with the clock paused, because Finish rebuilds the elements it works on. Before Finish the
// sections have to be built and then spread, in that order.
CLineRef Row(int x0, int x1, int y, int points) {
    CLineRef ref;
    // Each x is worked out from x0, so rounding does not add up and the last point is exactly x1.
    // At least two points are needed, as one would divide by zero. From 0 to 20000 in 2000 points,
    // i = 1 gives 20000 / 1999 = 10.
    for (int i = 0; i < points; ++i) ref.m_Polyline.AddTail(CPoint(x0 + (x1 - x0) * i / (points - 1), y));
    return ref;
}

void BM_SpreadSections(benchmark::State& state) {
    CSizesBenchStyle bench(5);
    CCutApartSectionList sections;
    constexpr int kWidth = 20000;
    for (int i = 0; i < 6; ++i) {
        CCutApartSection s;
        s.fixedPart = Row(i * kWidth, (i + 1) * kWidth, 0, 2000);
        s.stretchPart = Row(i * kWidth, (i + 1) * kWidth, 60000, 2000);
        // Six sections side by side have five cuts between them, so the last section keeps an
        // empty end cut and the first an empty start cut.
        if (i < 5) {
            s.endCut.m_Polyline.AddTail(CPoint((i + 1) * kWidth, 0));
            s.endCut.m_Polyline.AddTail(CPoint((i + 1) * kWidth, 60000));
        }
        // Neighbours share one cut line. The current section is pushed only at the end of the
        // pass, so back() is still the previous one here.
        if (i > 0) s.startCut = sections.back().endCut;
        for (int k = 0; k < 9; ++k) s.innerParts.push_back(Row(i * kWidth, (i + 1) * kWidth, 5000 + k * 5000, 100));
        sections.push_back(s);
    }
    CTCutApart tool;
    CCutApartSectionList spread;
    int amount = 1000;
    for (auto _ : state) {
        tool.SpreadSections(amount, 2, sections, spread);
        // The sign flips so that no two calls in a row ask for the same spread.
        amount = amount == 1000 ? -1000 : 1000;
        benchmark::DoNotOptimize(spread.data());
    }
}
BENCHMARK(BM_SpreadSections)->Unit(benchmark::kMillisecond);

void BM_ArcSpreadPreview(benchmark::State& state) {
    CSizesBenchStyle bench(5);
    CGStyle* style = bench.style;
    CTArcSpread tool;
    tool.sizeIndex = 0;
    for (int k = 0; k < 30; ++k) {
        std::vector<CGDPPoint*> at;
        for (int i = 0; i < 500; ++i) {
            const int x = 100000 * i / 499;
            // Keeps the lines between the two runs: the highest, k = 29, waves around 1000 + 29 *
            // 900 = 27100 by at most 400, below the stretch run at 30000, and the lowest stays
            // above the base at 0.
            const int y = 1000 + k * 900 + static_cast<int>(400 * std::sin(i * 0.05));
            at.push_back(BenchPoint(style, 5, x, y));
        }
        tool.spreadLines.push_back(BenchNodeLine(style, at, NODE_CORNER));
    }
    CPointList fixedRun, stretchRun, frame;
    fixedRun.AddTail(CPoint(0, 0));
    fixedRun.AddTail(CPoint(100000, 0));
    stretchRun.AddTail(CPoint(0, 30000));
    stretchRun.AddTail(CPoint(100000, 30000));
    // The frame depends on the two runs and not on the length change, so it is built once, after
    // both runs are filled, and every preview starts from it.
    CTArcSpread::BuildSpreadFrame(fixedRun, stretchRun, frame, style->GetUnitsPerMM());
    int change = 5000;
    for (auto _ : state) {
        tool.UpdateSpreadPreview(fixedRun, stretchRun, frame, change);
        change = change == 5000 ? 6000 : 5000;
        benchmark::DoNotOptimize(tool.entries.data());
    }
    // Read after the loop, so it reports the stations of the last preview and shows whether the
    // fan had the intended size.
    state.counters["stations"] = static_cast<double>(tool.stations.size());
}
BENCHMARK(BM_ArcSpreadPreview)->Unit(benchmark::kMillisecond);

void BM_DraftingRunOk(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        // Everything the run changes is made anew here; a second Finish on the same style would
        // start from lines already rebuilt.
        CSizesBenchStyle bench(5);
        CGStyle* style = bench.style;
        auto line = [&](int x0, int x1, int y, int points) {
            std::vector<CGDPPoint*> at;
            for (int i = 0; i < points; ++i)
                at.push_back(BenchPoint(style, 5, x0 + (x1 - x0) * i / (points - 1), y));
            return BenchNodeLine(style, at, NODE_CORNER);
        };
        CTCutApart_D tool;
        tool.fixedLines = {line(0, 120000, 0, 2)};
        tool.stretchLines = {line(0, 120000, 60000, 2)};
        // The last line lies at 200 + 199 * 290 = 57910, so all 200 run between the fixed line at
        // 0 and the stretch line at 60000 and cross the full width, over every cut.
        for (int k = 0; k < 200; ++k) tool.operatedElements.push_back(line(0, 120000, 200 + k * 290, 100));
        // The order matters: the operated lines are distributed over sections that must exist by
        // then, and the spread takes those sections as its input.
        tool.BuildEvenSections(5);
        tool.DistributeOperated();
        tool.SpreadSections(1000, 0, tool.sections, tool.spreadSections);
        state.ResumeTiming();
        tool.Finish();
        state.PauseTiming();
        benchmark::DoNotOptimize(style->GetCtrlPointCount());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DraftingRunOk)->Unit(benchmark::kMillisecond);

// A piece whose 300-point border runs along a wavy bottom (the fixed segment),
// up the right side, back along the top (the stretching segment) and down the
// left side, graded 100 a size; 50 notches on it, 20 assistant curves inside.
// The tool is left as the right click of its last step leaves it.
struct CPieceRunBench {
    // Adds the border points in the order bottom, right, top, left, which both the notch indices
    // and the segment walk below rely on.
    explicit CPieceRunBench(int sizes) : bench(sizes) {
        CGStyle* style = bench.style;
        auto* piece = new CGPattern(style);
        style->AddPattern(piece);
        auto* border = new CGBorder(piece);
        piece->AddPrimitive(border);
        piece->AddToSize(-1, border);
        std::vector<CGDPPoint*> points;
        auto add = [&](int x, int y, int type) {
            auto* cp = new CGPCtrlPoint(border);
            cp->m_nType = type;
            cp->m_bGrading = 1;
            auto* p = new CGDPPoint(piece, 0, 0);
            // Grading grows in proportion to the distance from the origin: the left edge stays
            // put, while x = 120000 moves by 100 a size and reaches 121900 in size 19.
            for (int s = 0; s < sizes; ++s) p->SetPos(s, x + 100 * s * x / 120000, y + 100 * s * y / 60000);
            piece->AddCtrlPoint(p);
            cp->m_pPoint = p;
            border->AddCtrlPointTail(cp, 0);
            points.push_back(p);
        };
        for (int i = 0; i < 100; ++i)
            add(i * 120000 / 99, static_cast<int>(800 * std::sin(i * 0.3)), i == 0 || i == 99 ? CPT_CORNER : CPT_CURVE);
        // The sides leave out both ends, i = 0 and i = 51, because the bottom and top runs add
        // those corners. That gives 100 + 50 + 100 + 50 = 300 points with four corners.
        for (int i = 1; i < 51; ++i) add(120000, i * 60000 / 51, CPT_CURVE);
        for (int i = 0; i < 100; ++i) add(120000 - i * 120000 / 99, 60000, i == 0 || i == 99 ? CPT_CORNER : CPT_CURVE);
        for (int i = 1; i < 51; ++i) add(0, 60000 - i * 60000 / 51, CPT_CURVE);
        border->SetModified(-1);
        for (int k = 0; k < 50; ++k) {
            // Every sixth point takes a notch, from index 0 to 294, so the notches go round all
            // four sides and stay inside the 300 points.
            auto* notch = new CGNotch(piece, border, points[static_cast<std::size_t>(k * 6)], 300, 1, 0);
            piece->AddPrimitive(notch);
            piece->AddToSize(-1, notch);
        }
        for (int k = 0; k < 20; ++k) {
            auto* line = new CGDPLine(piece, 0, 0);
            CGDCtrlPointList nodes;
            for (int y : {10000, 50000}) {
                auto* p = new CGDPPoint(piece, 0, 1);
                // The curves stand upright at x from 3000 to 111300, clear of the border on all
                // sides.
                p->SetPos(-1, 3000 + k * 5700, y);
                piece->AddCtrlPoint(p);
                auto* node = new CGDCtrlPoint();
                node->m_pPoint = p;
                node->m_nType = NODE_CORNER;
                nodes.AddTail(node);
            }
            piece->AddCtrlPoint(line);
            line->SetNodes(nodes);
            auto* curve = new CGAssistantCurve(piece, line);
            piece->AddPrimitive(curve);
            piece->AddToSize(-1, curve);
        }
        // The bottom and top segments, as the picks hand them over.
        tool.border = border;
        POSITION stop = nullptr;
        POSITION pos = border->FindFirstCorner(&stop);
        // Four corners make four segments, and pos moves on with each call. Starting at the corner
        // added first, k = 0 is the bottom, 1 the right side, 2 the top and 3 the left side.
        // Another start or drawing order would hand the tool the wrong pair.
        for (int k = 0; k < 4; ++k) {
            CCtrlPointList segment;
            CLineRef ref;
            ref.m_nSegmentKind = border->GetNextSegment(stop, &pos, &segment);
            ref.m_pCurve = border;
            for (POSITION at = segment.GetHeadPosition(); at;) ref.m_CtrlPoints.push_back(segment.GetNext(at));
            border->BuildSegmentPolyline(ref.m_nSegmentKind, style->GetBaseSizeIndex(), segment, &ref.m_Polyline);
            if (k == 0) tool.fixedSegments.push_back(ref);
            if (k == 2) tool.stretchSegments.push_back(ref);
        }
        CPointList fixedChain, stretchChain;
        // The chains come from the picked segments, so both segment lists must be filled first.
        // Five cuts over them make the six sections that BM_PieceRunOk checks for.
        tool.Chains(style->GetBaseSizeIndex(), &fixedChain, &stretchChain);
        CTCutApart::BuildEvenSectionsOn(100, fixedChain, stretchChain, 5, tool.sections,
                                        CTCutApart::EShortSections::Piece);
        tool.SpreadSections(1000, 2, tool.sections, tool.spreadSections);
    }
    // Declared before the tool, so it is constructed first and destroyed last; the tool points to
    // a border that belongs to this style.
    CSizesBenchStyle bench;
    CTCutApart_P tool;
};

void BM_PieceRunOk(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        // Held by pointer so that it can be torn down by reset() while the clock is paused.
        auto run = std::make_unique<CPieceRunBench>(20);
        CGPCurve* border = run->tool.border;
        // 300 points before the run. The check afterwards wants at least 310, two more for each of
        // the five cuts, so a Finish that did nothing cannot pass for a fast one.
        const int before = border->GetCtrlPointCount();
        if (run->tool.sections.size() != 6) state.SkipWithError("no six sections");
        state.ResumeTiming();
        run->tool.Finish();
        state.PauseTiming();
        // The corners of the five opened cuts are there.
        if (border->GetCtrlPointCount() < before + 10) state.SkipWithError("the border was not rebuilt");
        run.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PieceRunOk)->Unit(benchmark::kMillisecond);

void BM_PieceRunKeystroke(benchmark::State& state) {
    CPieceRunBench run(20);
    int amount = 1000;
    for (auto _ : state) {
        // One piece serves all passes, since a preview is repeated on the same sections; the
        // amount alternates between 1000 and 1500.
        run.tool.PreviewSpread(amount, 2);
        amount = amount == 1000 ? 1500 : 1000;
        benchmark::DoNotOptimize(run.tool.spreadSections.data());
    }
}
BENCHMARK(BM_PieceRunKeystroke)->Unit(benchmark::kMillisecond);

}  // namespace
