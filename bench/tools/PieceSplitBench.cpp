// Dividing and folding out pieces of 300 border points in 20 sizes.
// A divide along an assistant line across a piece carrying 5 border darts,
// 50 notches and 30 texts (target under 100 ms) and a fold-out of its part beyond a chord over a
// two-point stretch (target under 50 ms).
#include "common/BenchToolStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GNotchBase.h"
#include "model/kinds/GPatternText.h"
#include "platform/MessageReporter.h"
#include "tools/pieceops/DividePattern.h"
#include "tools/pieceops/FoldOutPattern.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// Times two operations on a piece with a line already laid across it: handing the line to the
// divide tool, and folding out the part beyond it. Both build a new CSplitFixture for every
// iteration, since the operation changes the piece, and keep building and freeing it outside the
// timed span. The fixture's flag decides whether darts, notches and texts are added before the
// line. CNoReporter replaces the message box while the divide runs, so no run waits for an answer.
constexpr int kSplitSizes = 20;
constexpr int kSplitMM = 100;
constexpr int kSplitPoints = 300;

// Answers the alignment question with No.
class CNoReporter : public CMessageReporter {
public:
    // The earlier reporter is kept and put back by the destructor, so instances must end in
    // reverse order of their creation. A copy would restore it a second time.
    CNoReporter() { m_pOld = SetMessageReporter(this); }
    ~CNoReporter() override { SetMessageReporter(m_pOld); }
    CNoReporter(const CNoReporter&) = delete;
    CNoReporter& operator=(const CNoReporter&) = delete;
    int MessageBox(const std::string&, const std::string&, UINT) override { return IDNO; }
    CMessageReporter* m_pOld = nullptr;
};

struct CSplitFixture {
    std::unique_ptr<CSizesBenchStyle> bench;
    CGBorder* border = nullptr;
    CGPattern* piece = nullptr;
    CGAssistantCurve* curve = nullptr;

    // The line runs from border point `from` to border point `to`.
    CSplitFixture(int from, int to, bool darts) {
        bench = std::make_unique<CSizesBenchStyle>(kSplitSizes);
        border = BenchBorderPiece(bench->style, kSplitSizes, kSplitPoints, 300 * kSplitMM, CPoint(0, 0));
        piece = border->GetPattern();
        piece->SetPlacement(1, CPoint(0, 0), CPoint(0, 0), 0.0);
        if (darts)
            for (int d = 0; d < 5; ++d) {
                // Legs stand at points 3 and 5, 33 and 35, up to 123 and 125, with one point
                // between them. A line from point 75 to 225 thus has three darts on one side and
                // two on the other.
                CGPCtrlPoint* legStart = border->GetCtrlPointByIndex(30 * d + 3);
                CGPCtrlPoint* legEnd = border->GetCtrlPointByIndex(30 * d + 5);
                legStart->m_nType = CPT_OPENING_FIRST;
                legEnd->m_nType = CPT_OPENING_SECOND;
                const CPoint a = legStart->m_pPoint->GetPos(kSplitSizes / 2), b = legEnd->m_pPoint->GetPos(kSplitSizes / 2);
                // The tip is the leg midpoint scaled by 0.8, since (a + b) / 2 * 0.8 equals (a +
                // b) * 4 / 10, which moves it a fifth of the way towards (0, 0).
                BenchVDart(border, legStart->m_pPoint, legEnd->m_pPoint,
                           BenchPoint(piece, kSplitSizes, (a.x + b.x) * 4 / 10, (a.y + b.y) * 4 / 10));
            }
        if (darts) {
            // 50 notches 10 mm along from every sixth point, 30 texts inside.
            for (int i = 0; i < 50; ++i) {
                // Indexes run 1, 7, up to 295. Divided by 6 they leave 1, while the dart points
                // leave 3, 4 or 5, so no notch is measured from a dart leg.
                auto* notch = new CGNotch(piece, border, border->GetCtrlPointByIndex(6 * i + 1)->m_pPoint,
                                          10 * kSplitMM, 1, 0);
                piece->AddPrimitive(notch);
                piece->AddToSize(-1, notch);
            }
            LOGFONT font{};
            for (int i = 0; i < 30; ++i) {
                auto* text = new CGPatternText(piece);
                // Columns run from -90 to 60 mm and rows from -60 to 60 mm, in steps of 30 mm.
                text->SetTextAttributes(BenchPoint(piece, kSplitSizes, (i % 6 - 3) * 30 * kSplitMM,
                                                   (i / 6 - 2) * 30 * kSplitMM),
                                        {"T" + std::to_string(i)}, font);
                piece->AddPrimitive(text);
                piece->AddToSize(-1, text);
            }
        }
        piece->RebuildLinks();
        CGDPPoint* const ends[] = {BenchPoint(piece, kSplitSizes, 0, 0), BenchPoint(piece, kSplitSizes, 0, 0)};
        // The ends graded as the border points they stand on.
        for (int s = 0; s < kSplitSizes; ++s) {
            const CPoint p = border->GetCtrlPointByIndex(from)->m_pPoint->GetPos(s);
            const CPoint q = border->GetCtrlPointByIndex(to)->m_pPoint->GetPos(s);
            ends[0]->SetPos(s, p.x, p.y);
            ends[1]->SetPos(s, q.x, q.y);
        }
        curve = new CGAssistantCurve(piece, BenchNodeLine(piece, ends, NODE_CORNER));
        piece->AddPrimitive(curve);
        piece->AddToSize(-1, curve);
        for (int s = 0; s < kSplitSizes; ++s) curve->Rebuild(s);
    }
};

void BM_DividePiece(benchmark::State& state) {
    CNoReporter no;
    for (auto _ : state) {
        state.PauseTiming();
        auto fixture = std::make_unique<CSplitFixture>(75, 225, true);
        CTDividePattern tool;
        state.ResumeTiming();
        // The curve handed in as the line tool would: the division at once.
        tool.OnHelperResult(fixture->curve);
        state.PauseTiming();
        if (fixture->bench->style->GetPatternCount() != 2) {
            state.SkipWithError("the piece was not divided");
            break;
        }
        fixture.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DividePiece)->Unit(benchmark::kMillisecond);

void BM_FoldOutPiece(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        // The line joins points 290 and 10, so it cuts off the short stretch through point 0,
        // where a and b lie.
        auto fixture = std::make_unique<CSplitFixture>(290, 10, false);
        CGPCtrlPoint* a = fixture->border->GetCtrlPointByIndex(0);
        CGPCtrlPoint* b = fixture->border->GetCtrlPointByIndex(1);
        state.ResumeTiming();
        if (!FoldOutPiece(kSplitSizes / 2, a, b, fixture->curve, nullptr)) {
            state.SkipWithError("the fold failed");
            break;
        }
        state.PauseTiming();
        fixture.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FoldOutPiece)->Unit(benchmark::kMillisecond);

}  // namespace
