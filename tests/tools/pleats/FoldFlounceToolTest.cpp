// The flounce tool's flounce between fold lines on a drafted panel (a waist
// drawn from right to left, a hem, a pocket line across): the picking steps
// with the fixed ends and Backspace across steps; the entry pushed before
// the waist is turned, so that Cancel leaves the bytes and the undo list;
// the typed spread with its tightness, the count rebuilding the strips, the
// smoothing; OK writing the edges and carried lines in place of the picked
// ones under that one entry, with a piece on request; an OK that spreads
// nothing taking the entry back.
#include "DraftFixture.h"
#include "DrawnCalls.h"

#include "tooldialogs/pleats/SpiralFlounceDlg.h"
#include "tools/pleats/Flouncing.h"

#include "geometry/Distances.h"
#include "geometry/PolylineParts.h"
#include "model/elements/DecoratedLine.h"
#include "model/elements/GDPPoint.h"
#include "model/pick/PatternSelection.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/piece/GPattern.h"
#include "platform/RecordingDC.h"
#include "tooldialogs/DialogText.h"

#include <algorithm>
#include <cmath>

#include <string>
#include <vector>

namespace foldflouncetool {

class FoldFlounceTool : public DraftBytesTest {
protected:
    void SetUp() override {
        DraftBytesTest::SetUp();
        m_waist = Line({Point({40000, 0}), Point({0, 0})});
        m_hem = Line({Point({0, 60000}), Point({40000, 60000})});
        m_pocket = Line({Point({2000, 30000}), Point({38000, 30000})});
        m_draft.m_pCurrent = &m_tool;
        m_runner.SetExchangesData(true);
        m_tool.Activate();
    }
    void TearDown() override {
        m_tool.Reset();
        g_PatternSelection.Clear();
        DraftBytesTest::TearDown();
    }
    void ClickAt(CPoint model) {
        m_tool.OnMouseMove(0, Px(model));
        m_tool.OnLButtonDown(MK_LBUTTON, Px(model));
        m_tool.OnLButtonUp(0, Px(model));
    }
    void Right() { m_tool.OnRButtonDown(MK_RBUTTON, Px(CPoint(90000, 90000))); }
    // The pocket line, the waist near its left end, the hem near its left end:
    // the last click opens the dialog.
    void PickAll() {
        ClickAt({20000, 30000});
        Right();
        ClickAt({1000, 0});
        ClickAt({1000, 60000});
    }
    // The dialog answered: the amounts (mm), the tightness, smoothing, a piece.
    void Answer(const std::string& upper, const std::string& lower, int tightness, int smooth, int piece, bool ok = true) {
        m_runner.ExpectDialog<CSpiralFlounceDlg>(IDD_SPIRAL_FLOUNCE, [=](CSpiralFlounceDlg& d, CScriptDialogSite& site) {
            site.SetText(IDC_SFL_UPPER, upper);
            d.OnChangeUpper();
            site.SetText(IDC_SFL_LOWER, lower);
            d.OnChangeLower();
            d.OnSlider(IDC_SFL_TIGHTNESS, tightness);
            site.SetCheck(IDC_SFL_SMOOTH, smooth);
            d.OnSmooth();
            site.SetCheck(IDC_SFL_MAKE_PIECE, piece);
            if (ok) d.OnOK();
            else d.OnCancel();
        });
    }
    std::vector<CGDPLine*> Lines() const { return StyleElements<CGDPLine>(); }
    std::vector<CGPattern*> Pieces() const {
        std::vector<CGPattern*> out;
        for (POSITION pos = m_style->GetFirstPatternPosition(); pos;) out.push_back(m_style->GetNextPattern(pos));
        return out;
    }
    // The gaps between consecutive spread strips along the upper edge.
    std::vector<int> UpperGaps() const {
        std::vector<int> gaps;
        const auto& strips = m_tool.m_SpreadStrips;
        for (std::size_t i = 1; i < strips.size(); ++i)
            gaps.push_back(PointDistance(strips[i - 1].m_UpperPart.m_Polyline.GetTail(),
                                         strips[i].m_UpperPart.m_Polyline.GetHead()));
        return gaps;
    }
    CTFlouncing m_tool;
    CGDPLine* m_waist = nullptr;
    CGDPLine* m_hem = nullptr;
    CGDPLine* m_pocket = nullptr;
};

// Step 0 toggles operation lines; a fold line takes the end nearer the
// click as its fixed end and one upper line moves on at once; an upper line
// is refused as a lower one; Backspace from an empty step takes back the
// last pick of the step before.
TEST_F(FoldFlounceTool, PickingStepsAndBackspace) {
    ClickAt({20000, 30000});
    ClickAt({20000, 30000});
    EXPECT_TRUE(m_tool.m_OperationElements.empty());
    ClickAt({20000, 30000});
    EXPECT_EQ(m_tool.m_OperationElements, (std::vector<CGDPPrimitive*>{m_pocket}));
    Right();
    EXPECT_EQ(m_tool.m_nStep, 1);
    ClickAt({30000, 0});
    ASSERT_EQ(m_tool.m_UpperFoldLines.size(), 1u);
    EXPECT_EQ(m_tool.m_UpperFoldLines[0].m_Polyline.GetHead(), CPoint(40000, 0));
    EXPECT_EQ(m_tool.m_nStep, 2);
    EXPECT_EQ(m_tool.OnLButtonDown(MK_LBUTTON, Px(CPoint(30000, 0))), 0);
    EXPECT_TRUE(m_tool.m_LowerFoldLines.empty());
    m_tool.UndoStep();
    EXPECT_EQ(m_tool.m_nStep, 1);
    EXPECT_TRUE(m_tool.m_UpperFoldLines.empty());
    m_tool.UndoStep();
    EXPECT_EQ(m_tool.m_nStep, 0);
    EXPECT_TRUE(m_tool.m_OperationElements.empty());
    EXPECT_TRUE(m_bytes.m_entries.empty());
}

// Cancel: the waist was turned to run from the fixed side while the dialog
// was open; the bytes and the undo list are as before.
TEST_F(FoldFlounceTool, CancelLeavesTheBytesAndTheUndoList) {
    const std::vector<BYTE> before = Bytes();
    std::size_t strips = 0;
    CPoint chainStart;
    m_runner.ExpectDialog<CSpiralFlounceDlg>(IDD_SPIRAL_FLOUNCE, [&](CSpiralFlounceDlg& d, CScriptDialogSite& site) {
        EXPECT_EQ(site.GetText(IDC_SFL_COUNT), "20");
        EXPECT_TRUE(site.Control(IDC_SFL_UPPER).enabled);
        strips = m_tool.m_Strips.size();
        chainStart = m_tool.m_UpperChain.GetHead();
        d.OnCancel();
    });
    PickAll();
    EXPECT_EQ(m_runner.PendingScripts(), 0u);
    EXPECT_EQ(strips, 21u);
    EXPECT_EQ(chainStart, CPoint(0, 0));
    EXPECT_TRUE(Bytes() == before);
    EXPECT_TRUE(m_bytes.m_entries.empty());
    EXPECT_EQ(m_tool.m_nStep, 0);
}

// The typed spread: with tightness 0 every cut opens by U / n, with 100 the
// k-th cut from the far end by k * RoundClamp(2U / (n (n + 1))); a new count
// cuts the region again; smoothing leaves only the smooth edges and the
// operation parts, and the preview then shows both edges' lengths.
TEST_F(FoldFlounceTool, TypedSpreadTightnessCountAndSmoothing) {
    m_runner.ExpectDialog<CSpiralFlounceDlg>(IDD_SPIRAL_FLOUNCE, [&](CSpiralFlounceDlg& d, CScriptDialogSite& site) {
        site.SetCheck(IDC_SFL_SMOOTH, 0);
        d.OnSmooth();
        site.SetText(IDC_SFL_UPPER, "200");
        d.OnChangeUpper();
        std::vector<int> gaps = UpperGaps();
        ASSERT_EQ(gaps.size(), 20u);
        for (int g : gaps) EXPECT_NEAR(g, 1000, 10);
        CRecordingDC rough;
        m_tool.Draw(&rough);
        EXPECT_TRUE(m_tool.m_PickState.m_CursorTexts.empty());
        d.OnSlider(IDC_SFL_TIGHTNESS, 100);
        gaps = UpperGaps();
        ASSERT_EQ(gaps.size(), 20u);
        const int step = RoundClamp(2.0 * 20000 / (20 * 21));
        for (std::size_t i = 0; i < gaps.size(); ++i) EXPECT_NEAR(gaps[i], (20 - static_cast<int>(i)) * step, 10) << i;
        site.SetText(IDC_SFL_COUNT, "5");
        d.OnChangeCount();
        EXPECT_EQ(m_tool.m_Strips.size(), 6u);
        EXPECT_EQ(m_tool.m_SpreadStrips.size(), 6u);
        site.SetCheck(IDC_SFL_SMOOTH, 1);
        d.OnSmooth();
        EXPECT_GT(m_tool.m_UpperCurve.GetCount(), 2u);
        EXPECT_GT(m_tool.m_LowerCurve.GetCount(), 2u);
        // Both smooth edges carry their lengths: the upper one half way along
        // it, the lower one at its start (each 20 pixels to the right).
        CRecordingDC smooth;
        m_tool.Draw(&smooth);
        const auto& texts = m_tool.m_PickState.m_CursorTexts;
        ASSERT_EQ(texts.size(), 2u);
        const CPointList* curves[] = {&m_tool.m_UpperCurve, &m_tool.m_LowerCurve};
        for (int k = 0; k < 2; ++k) {
            CCursorText want;
            want.SetLengthText("L=", PolylineLength(*curves[k]), 100);
            EXPECT_EQ(texts[k].m_strText, want.m_strText) << k;
        }
        const int gap = texts[1].m_ptPos.x - m_tool.m_LowerCurve.GetHead().x;
        EXPECT_GT(gap, 0);
        EXPECT_EQ(texts[1].m_ptPos.y, m_tool.m_LowerCurve.GetHead().y);
        const CPoint middle(texts[0].m_ptPos.x - gap, texts[0].m_ptPos.y);
        CPointList upperToMiddle;
        ASSERT_EQ(PolylineStartToPoint(100, m_tool.m_UpperCurve, middle.x, middle.y, upperToMiddle), 1);
        EXPECT_NEAR(PolylineLength(upperToMiddle), PolylineLength(m_tool.m_UpperCurve) / 2, 20);
        std::size_t parts = 0;
        for (const CDesignPleatStrip& s : m_tool.m_SpreadStrips) {
            EXPECT_TRUE(s.m_UpperPart.m_Polyline.IsEmpty());
            parts += s.m_OperationParts.size();
        }
        EXPECT_GE(parts, 5u);
        d.OnCancel();
    });
    PickAll();
    EXPECT_EQ(m_runner.PendingScripts(), 0u);
}

// OK: the two edges and the carried pocket pieces replace the picked lines
// under one entry holding the bytes of before; with smoothing off the lower
// edge keeps no two nodes within 0.1 mm (neighbouring strips share one); a
// piece is made and selected when asked; undo gives the bytes of before.
TEST_F(FoldFlounceTool, OkWritesTheFlounceUnderOneEntry) {
    for (int smooth : {0, 1}) {
        for (int piece : {0, 1}) {
            SCOPED_TRACE(std::to_string(smooth) + " " + std::to_string(piece));
            const std::vector<BYTE> before = Bytes();
            Answer("200", "0", 50, smooth, piece);
            PickAll();
            ASSERT_EQ(m_runner.PendingScripts(), 0u);
            ASSERT_EQ(m_bytes.m_entries.size(), 1u);
            EXPECT_TRUE(m_bytes.m_entries.back() == before);
            const auto lines = Lines();
            EXPECT_EQ(std::count(lines.begin(), lines.end(), m_waist), 0);
            EXPECT_EQ(std::count(lines.begin(), lines.end(), m_pocket), 0);
            ASSERT_GE(lines.size(), 2u + 5u);
            const std::vector<CPoint> lower = Positions(lines[1], 1);
            EXPECT_EQ(lower.front(), CPoint(0, 60000));
            for (std::size_t i = 1; i < lower.size(); ++i) EXPECT_GE(PointDistance(lower[i - 1], lower[i]), 10) << i;
            // The upper edge has opened by the whole amount.
            const std::vector<CPoint> upper = Positions(lines[0], 1);
            EXPECT_EQ(upper.front(), CPoint(0, 0));
            EXPECT_GT(PointDistance(upper.front(), upper.back()), 40000 + 10000);
            const auto pieces = Pieces();
            ASSERT_EQ(pieces.size(), static_cast<std::size_t>(piece));
            if (piece) {
                EXPECT_TRUE(g_PatternSelection.IsSelected(pieces.front()));
                // The carried pocket pieces inside the piece, as assistant curves.
                EXPECT_GE(Primitives<CGAssistantCurve>(pieces.front()).size(), 5u);
                CheckModelInEverySize();
            }
            g_PatternSelection.Clear();
            ASSERT_TRUE(m_bytes.RollBack());
            EXPECT_TRUE(Bytes() == before);
            m_waist = Lines()[0];
            m_hem = Lines()[1];
            m_pocket = Lines()[2];
        }
    }
}

// A hem drawn up to 0.5 mm from the waist's far end: the edges' far ends
// stay that close after the spread, and the piece's border uses the upper
// edge's end there once, with no short closing edge to the lower one's.
TEST_F(FoldFlounceTool, EdgesMeetingUnderOneMillimetreShareTheirFarPoint) {
    const CGDPLine* straightHem = m_hem;
    m_hem = Line({Point({0, 60000}), Point({40000, 50})});
    m_pocket = Line({Point({2000, 20000}), Point({10000, 20000})});
    Answer("200", "0", 50, 0, 1);
    ClickAt({6000, 20000});
    Right();
    ClickAt({1000, 0});
    ClickAt({1000, 58501});
    ASSERT_EQ(m_runner.PendingScripts(), 0u);
    const auto pieces = Pieces();
    ASSERT_EQ(pieces.size(), 1u);
    // The two edges run from the fixed ends.
    CPoint upperEnd, lowerEnd;
    int edges = 0;
    for (const CGDPLine* line : Lines()) {
        const std::vector<CPoint> at = Positions(line, 1);
        if (line == straightHem || at.size() < 2) continue;
        if (at.front() == CPoint(0, 0)) upperEnd = at.back(), ++edges;
        if (at.front() == CPoint(0, 60000)) lowerEnd = at.back(), ++edges;
    }
    ASSERT_EQ(edges, 2);
    ASSERT_LT(PointDistance(upperEnd, lowerEnd), 100);
    ASSERT_GT(PointDistance(upperEnd, lowerEnd), 10);
    const auto* border = dynamic_cast<const CGPCurve*>(pieces.front()->GetHeadInSize(1));
    ASSERT_NE(border, nullptr);
    // The piece is placed at the view's origin: its points are the drafting's
    // less that offset.
    const CPoint offset = pieces.front()->GetPlacement().Offset();
    int near = 0;
    bool upperKept = false;
    for (const std::vector<CPoint>& sizes : CtrlPositions(border)) {
        const CPoint at = sizes[1] + offset;
        if (PointDistance(at, upperEnd) > 150) continue;
        ++near;
        upperKept = at == upperEnd;
    }
    EXPECT_EQ(near, 1);
    EXPECT_TRUE(upperKept);
    CheckModelInEverySize();
}

// The pieces of a carried line are new lines in the colour of new design
// elements, with the carried line's line type, decoration and width.
TEST_F(FoldFlounceTool, CarriedLinesTakeTheNewElementColourAndTheSourcesLook) {
    const COLORREF kept = g_LineColor;
    g_LineColor = RGB(0, 0, 255);
    m_pocket->SetColor(RGB(200, 100, 0));
    m_pocket->SetLineType(3);
    m_pocket->SetLineWidth(2);
    m_pocket->SetDecoration(DECO_ZIGZAG, 0, 200, 500);
    Answer("200", "0", 50, 0, 0);
    PickAll();
    ASSERT_EQ(m_runner.PendingScripts(), 0u);
    const auto lines = Lines();
    ASSERT_GE(lines.size(), 2u + 5u);
    for (std::size_t i = 2; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lines[i]->GetColor(), RGB(0, 0, 255));
        EXPECT_EQ(lines[i]->GetLineType(), 3);
        EXPECT_EQ(lines[i]->GetLineWidth(), 2);
        int style = 0, variant = 0, height = 0, step = 0;
        lines[i]->GetDecoration(&style, &variant, &height, &step);
        EXPECT_EQ(style, DECO_ZIGZAG);
        EXPECT_EQ(height, 200);
        EXPECT_EQ(step, 500);
    }
    g_LineColor = kept;
}

// A picked operation line is drawn as the view draws it, its dashes and
// decoration kept, in the first mark colour, through every picking step.
TEST_F(FoldFlounceTool, PickedLinesAreDrawnAsThemselvesInTheFirstColour) {
    m_pocket->SetLineType(3);
    m_pocket->SetDecoration(DECO_ZIGZAG, 0, 200, 500);
    ClickAt({20000, 30000});
    ASSERT_EQ(m_tool.m_OperationElements, (std::vector<CGDPPrimitive*>{m_pocket}));
    CMarkProbe<CTFlouncing> probe;
    CRecordingDC own;
    probe.HighlightDraftElement(&own, m_pocket);
    for (int step = 0; step < 3; ++step) {
        SCOPED_TRACE(step);
        m_tool.OnMouseMove(0, Px(CPoint(90000, 90000)));
        CRecordingDC dc;
        m_tool.Draw(&dc);
        EXPECT_TRUE(DrawsWithin(dc, own));
        if (step == 0) Right();
        if (step == 1) ClickAt({30000, 0});
    }
    EXPECT_EQ(m_tool.m_nStep, 2);
}

// OK with both amounts 0 spreads nothing: the entry goes again and the
// picked lines stay.
TEST_F(FoldFlounceTool, AnOkThatSpreadsNothingTakesTheEntryBack) {
    const std::vector<BYTE> before = Bytes();
    Answer("0", "0", 0, 1, 1);
    PickAll();
    EXPECT_EQ(m_runner.PendingScripts(), 0u);
    EXPECT_TRUE(Bytes() == before);
    EXPECT_TRUE(m_bytes.m_entries.empty());
    EXPECT_TRUE(Pieces().empty());
}

// The rolled-up forms: "螺旋1" cuts once per 10 mm of the lower chain, "螺旋2"
// once per eighth of the fixed ends' distance, whatever the count says; the
// lower edge keeps its length (each strip's lower chord is kept), the upper
// edge opens, and the opening is written back with a lower amount of 0. Fixed
// ends under 5 mm apart spread nothing, and OK then takes the entry back.
TEST_F(FoldFlounceTool, RolledUpFormsWriteTheOpeningBack) {
    struct Seen {
        std::size_t strips = 0, spread = 0;
        int upper = 0, lower = -1;
        std::string shown;
        double chordDrift = 0.0;
    };
    Seen seen[2];
    m_runner.ExpectDialog<CSpiralFlounceDlg>(IDD_SPIRAL_FLOUNCE, [&](CSpiralFlounceDlg& d, CScriptDialogSite& site) {
        for (int form : {0, 1}) {
            site.SetCheck(IDC_SFL_SPIRAL1, form == 0);
            site.SetCheck(IDC_SFL_SPIRAL2, form == 1);
            site.SetCheck(IDC_SFL_SPIRAL3, 0);
            d.OnSpiral();
            site.SetText(IDC_SFL_COUNT, "5");
            d.OnChangeCount();
            Seen& s = seen[form];
            s.strips = m_tool.m_Strips.size();
            s.spread = m_tool.m_SpreadStrips.size();
            s.upper = d.m_Params.nUpperAmount;
            s.lower = d.m_Params.nLowerAmount;
            s.shown = site.GetText(IDC_SFL_UPPER);
            for (std::size_t i = 0; i < m_tool.m_Strips.size() && i < m_tool.m_SpreadStrips.size(); ++i) {
                const CPointList& a = m_tool.m_Strips[i].m_LowerPart.m_Polyline;
                const CPointList& b = m_tool.m_SpreadStrips[i].m_LowerPart.m_Polyline;
                if (a.GetCount() < 2 || b.GetCount() < 2) continue;
                s.chordDrift = std::max(s.chordDrift, std::abs(double(PointDistance(a.GetHead(), a.GetTail()) -
                                                                      PointDistance(b.GetHead(), b.GetTail()))));
            }
        }
        d.OnCancel();
    });
    PickAll();
    EXPECT_EQ(m_runner.PendingScripts(), 0u);
    EXPECT_EQ(seen[0].strips, 42u);
    EXPECT_EQ(seen[1].strips, 7u);
    for (const Seen& s : seen) {
        EXPECT_EQ(s.spread, s.strips);
        EXPECT_GT(s.upper, 1000);
        EXPECT_EQ(s.lower, 0);
        EXPECT_EQ(s.shown, DialogLengthText(s.upper));
        EXPECT_LE(s.chordDrift, 3.0);
    }
}

TEST_F(FoldFlounceTool, FixedEndsUnderFiveMillimetresSpreadNothing) {
    // A lower fold line starting 4 mm under the waist's fixed end.
    Line({Point({0, 400}), Point({40000, 60000})});
    const std::vector<BYTE> before = Bytes();
    std::size_t spread = 99;
    m_runner.ExpectDialog<CSpiralFlounceDlg>(IDD_SPIRAL_FLOUNCE, [&](CSpiralFlounceDlg& d, CScriptDialogSite& site) {
        site.SetCheck(IDC_SFL_SPIRAL3, 0);
        site.SetCheck(IDC_SFL_SPIRAL1, 1);
        d.OnSpiral();
        spread = m_tool.m_SpreadStrips.size();
        d.OnOK();
    });
    ClickAt({20000, 30000});
    Right();
    ClickAt({1000, 0});
    ClickAt({10000, 15300});
    EXPECT_EQ(m_runner.PendingScripts(), 0u);
    EXPECT_EQ(spread, 0u);
    EXPECT_TRUE(Bytes() == before);
    EXPECT_TRUE(m_bytes.m_entries.empty());
}

}  // namespace foldflouncetool

namespace foldflouncetool {

// Picking a fold line, the line under the cursor is marked at the end it
// would be fixed at, the one nearer the cursor; a band marks each line it
// holds at the end nearer the band's middle.
TEST_F(FoldFlounceTool, AFoldLineUnderTheCursorShowsTheEndItWouldBeFixedAt) {
    ClickAt({20000, 30000});
    Right();
    ASSERT_EQ(m_tool.m_nStep, 1);
    CMarkProbe<CTFlouncing> probe;
    const auto marked = [&](CPoint end) {
        CRecordingDC drawn, mark;
        m_tool.Draw(&drawn);
        probe.DrawPointMark(nullptr, &mark, end.x, end.y, g_MarkColor1, g_PointDotSize, g_PointMarkSize2);
        return DrawsWithin(drawn, mark);
    };
    const struct {
        const char* what;
        CPoint cursor, end, other;
    } cases[] = {{"near the right end", {30000, 0}, {40000, 0}, {0, 0}},
                 {"near the left end", {8000, 0}, {0, 0}, {40000, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_tool.OnMouseMove(0, Px(c.cursor));
        ASSERT_EQ(m_tool.m_PickState.m_Pick.m_pElement, m_waist);
        EXPECT_TRUE(marked(c.end));
        EXPECT_FALSE(marked(c.other));
    }
    // A band over the whole waist whose middle lies right of the waist's.
    m_tool.OnMouseMove(0, Px(CPoint(-2000, -2000)));
    m_tool.OnLButtonDown(MK_LBUTTON, Px(CPoint(-2000, -2000)));
    m_tool.OnMouseMove(MK_LBUTTON, Px(CPoint(45000, 2000)));
    ASSERT_EQ(m_tool.m_bBoxPick, 1);
    ASSERT_FALSE(m_tool.m_BoxElements.empty());
    EXPECT_TRUE(marked({40000, 0}));
    m_tool.OnLButtonUp(0, Px(CPoint(45000, 2000)));
}

}  // namespace foldflouncetool
