// The designed-pleat tool on a drafted skirt panel (a waist of two lines, a
// hem, three spread lines, an operation line across them): its picking steps
// by click and box, the fixed end of a fold line, the lines that cannot be
// picked twice over, Backspace across steps, and the layout with its dialog:
// the count fixed by picked spread lines, the preview following the dialog,
// and every way out leaving the style's bytes as they were.
#include "DraftFixture.h"

#include "tooldialogs/PleatSpreadDlg.h"
#include "tools/pleats/DesignPleat.h"

#include <algorithm>
#include <string>
#include <vector>

namespace designpleattool {

class DesignPleatTool : public DraftBytesTest {
protected:
    void SetUp() override {
        DraftBytesTest::SetUp();
        m_waistLeft = Line({Point({0, 0}), Point({20000, 0})});
        m_waistRight = Line({Point({20000, 0}), Point({40000, 0})});
        m_hem = Line({Point({-5000, 60000}), Point({45000, 60000})});
        for (auto [top, bottom] : {std::pair{10000, 7500}, std::pair{20000, 20000}, std::pair{30000, 32500}})
            m_spread.push_back(Line({Point({top, 0}), Point({bottom, 60000})}));
        m_pocket = Line({Point({2000, 30000}), Point({38000, 30000})});
        m_draft.m_pCurrent = &m_tool;
        m_runner.SetExchangesData(true);
        m_tool.Activate();
    }
    void TearDown() override {
        m_tool.Reset();
        DraftBytesTest::TearDown();
    }
    void ClickAt(CPoint model, UINT flags = 0) {
        m_tool.OnMouseMove(flags, Px(model));
        m_tool.OnLButtonDown(flags | MK_LBUTTON, Px(model));
        m_tool.OnLButtonUp(flags, Px(model));
    }
    void Right(CPoint model = CPoint(90000, 90000)) { m_tool.OnRButtonDown(MK_RBUTTON, Px(model)); }
    void BoxOver(CPoint from, CPoint to) {
        m_tool.OnMouseMove(0, Px(from));
        m_tool.OnLButtonDown(MK_LBUTTON, Px(from));
        m_tool.OnMouseMove(MK_LBUTTON, Px(to));
        m_tool.OnLButtonUp(0, Px(to));
    }
    // The panel picked up to the spread lines: the pocket line, the waist
    // near its left end, the hem near its left end.
    void PickUpToSpreadLines() {
        ClickAt({25000, 30000});
        Right();
        ClickAt({1000, 0}, MK_CONTROL);
        ClickAt({21000, 0}, MK_CONTROL);
        Right();
        ClickAt({-4000, 60000});
    }
    CTDesignPleat m_tool;
    CGDPLine* m_waistLeft = nullptr;
    CGDPLine* m_waistRight = nullptr;
    CGDPLine* m_hem = nullptr;
    std::vector<CGDPLine*> m_spread;
    CGDPLine* m_pocket = nullptr;
};

// Step 0: a click toggles an operation line, a box adds what it holds and
// never removes; a right click with none offers the tool panel, with some
// goes on. The prompts follow the steps.
TEST_F(DesignPleatTool, OperationLinesToggleByClickAndAddByBox) {
    ClickAt({25000, 30000});
    EXPECT_EQ(m_tool.m_OperationLines, (std::vector<CGDPPrimitive*>{m_pocket}));
    EXPECT_EQ(m_draft.m_prompts.back(), kPromptDesignPleatElements);
    EXPECT_EQ(m_draft.m_nCursor, kDesignPleatCursor);
    ClickAt({25000, 30000});
    EXPECT_TRUE(m_tool.m_OperationLines.empty());
    BoxOver({1000, 25000}, {39000, 35000});
    EXPECT_EQ(m_tool.m_OperationLines.size(), 6u) << "the pocket, its points and the three spread lines";
    BoxOver({1000, 25000}, {39000, 35000});
    EXPECT_EQ(m_tool.m_OperationLines.size(), 6u);
    // A box drawn without moving adds nothing.
    BoxOver({-20000, -20000}, {-20000, -20000});
    EXPECT_EQ(m_tool.m_OperationLines.size(), 6u);
    Right();
    EXPECT_EQ(m_tool.m_nStep, 1);
    m_tool.OnMouseMove(0, Px({5000, 5000}));
    EXPECT_EQ(m_draft.m_prompts.back(), kPromptDesignPleatUpper);
}

// Step 1: a plain click on a fold line ends the step at once; Ctrl collects
// several and a right click ends it; the end nearer the click is the fixed
// end. An upper fold line is not taken as a lower one, and no fold line as
// a spread line, by click or by box. Backspace in step 2 with no lower line
// takes the last upper line and returns to step 1.
TEST_F(DesignPleatTool, FoldLinesAndTheirFixedEnds) {
    ClickAt({25000, 30000});
    Right();
    ClickAt({19000, 0});
    EXPECT_EQ(m_tool.m_nStep, 2) << "a plain click ends the step";
    ASSERT_EQ(m_tool.m_UpperFoldLines.size(), 1u);
    EXPECT_EQ(m_tool.m_UpperFoldLines[0].m_Polyline.GetHead(), CPoint(20000, 0)) << "nearer the click";
    ClickAt({5000, 0});
    EXPECT_TRUE(m_tool.m_LowerFoldLines.empty()) << "already an upper fold line";
    m_tool.UndoStep();
    EXPECT_EQ(m_tool.m_nStep, 1);
    EXPECT_TRUE(m_tool.m_UpperFoldLines.empty());
    ClickAt({1000, 0}, MK_CONTROL);
    ClickAt({39000, 0}, MK_CONTROL);
    EXPECT_EQ(m_tool.m_nStep, 1);
    EXPECT_EQ(m_tool.m_UpperFoldLines.size(), 2u);
    EXPECT_EQ(m_tool.m_UpperFoldLines[1].m_Polyline.GetHead(), CPoint(40000, 0));
    Right();
    // A box over the hem also catches the spread lines ending on it.
    BoxOver({-6000, 58000}, {46000, 62000});
    EXPECT_EQ(m_tool.m_LowerFoldLines.size(), 4u);
    m_tool.UndoStep();
    m_tool.UndoStep();
    m_tool.UndoStep();
    EXPECT_EQ(m_tool.m_LowerFoldLines.size(), 1u);
    Right();
    EXPECT_EQ(m_tool.m_nStep, 3);
    ClickAt({10000, 0});
    ClickAt({15000, 60000});
    EXPECT_TRUE(m_tool.m_SpreadLines.empty()) << "fold lines are no spread lines, by click";
    // A box over the waist takes the spread lines starting there, not the waist.
    BoxOver({-6000, -2000}, {46000, 2000});
    EXPECT_EQ(m_tool.m_SpreadLines, m_spread);
    EXPECT_EQ(m_tool.CanUndoStep(), 1);
}

// The right click of step 3 lays the region out and opens the dialog: with
// spread lines the count shows their number and is fixed, the strips follow
// them, the preview spreads as the values change. Cancel (and OK, while
// nothing is written yet) leaves the style's bytes as they were: the fold
// line turned and the spread lines fitted go again, with no entry left.
TEST_F(DesignPleatTool, TheLayoutOpensTheDialogAndEveryWayOutLeavesTheStyle) {
    ReverseLine(m_spread[1]);
    const std::vector<BYTE> before = Bytes();
    PickUpToSpreadLines();
    for (std::size_t i : {2u, 0u, 1u}) ClickAt({10000 * static_cast<int>(i + 1), 1000});
    ASSERT_EQ(m_tool.m_SpreadLines.size(), 3u);
    std::size_t strips = 0;
    int spreadAt = 0;
    m_runner.ExpectDialog<CPleatSpreadDlg>(IDD_PLEAT_SPREAD, [&](CPleatSpreadDlg& d, CScriptDialogSite& site) {
        EXPECT_EQ(site.GetText(IDC_PSPREAD_COUNT), "3");
        EXPECT_FALSE(site.Control(IDC_PSPREAD_COUNT).enabled);
        strips = m_tool.m_Strips.size();
        site.SetText(IDC_PSPREAD_UPPER, "40");
        d.OnChangeUpper();
        // The strip beyond the last cut has moved 120 mm on.
        spreadAt = m_tool.m_SpreadStrips.back().m_UpperEnd.x;
        d.OnCancel();
    });
    Right();
    EXPECT_EQ(m_runner.PendingScripts(), 0u);
    EXPECT_EQ(strips, 4u);
    EXPECT_NEAR(spreadAt, 30000 + 12000, 20);
    EXPECT_TRUE(Bytes() == before);
    EXPECT_TRUE(m_bytes.m_entries.empty());
    EXPECT_EQ(m_tool.m_nStep, 0);
}

// Without spread lines the region is cut once in the middle and the count
// opens at 1; a new count cuts it again. Spread lines that cross refuse the
// layout: no dialog, the style as it was.
TEST_F(DesignPleatTool, EqualStripsAndARefusedLayout) {
    PickUpToSpreadLines();
    std::vector<std::size_t> strips;
    m_runner.ExpectDialog<CPleatSpreadDlg>(IDD_PLEAT_SPREAD, [&](CPleatSpreadDlg& d, CScriptDialogSite& site) {
        EXPECT_EQ(site.GetText(IDC_PSPREAD_COUNT), "1");
        EXPECT_TRUE(site.Control(IDC_PSPREAD_COUNT).enabled);
        strips.push_back(m_tool.m_Strips.size());
        site.SetText(IDC_PSPREAD_COUNT, "5");
        d.OnChangeCount();
        strips.push_back(m_tool.m_Strips.size());
        d.OnOK();
    });
    Right();
    EXPECT_EQ(m_runner.PendingScripts(), 0u);
    EXPECT_EQ(strips, (std::vector<std::size_t>{2u, 6u}));
    // Crossing spread lines.
    CGDPLine* crossing = Line({Point({12000, 0}), Point({25000, 60000})});
    (void)crossing;
    const std::vector<BYTE> before = Bytes();
    PickUpToSpreadLines();
    ClickAt({20000, 1000});
    ClickAt({12200, 1000});
    ASSERT_EQ(m_tool.m_SpreadLines.size(), 2u);
    Right();
    EXPECT_TRUE(m_runner.Problems().empty()) << "no dialog";
    EXPECT_TRUE(Bytes() == before);
    EXPECT_TRUE(m_bytes.m_entries.empty());
    EXPECT_EQ(m_tool.m_nStep, 0);
}

}  // namespace designpleattool
