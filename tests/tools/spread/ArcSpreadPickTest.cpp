// The arc spread tool's picks: toggles, closed lines refused, the fixed end
// by the clicked place, the 30-pixel rule of a click on empty space, the
// border filter of a box in piece mode, and the last pick opening the
// length dialog.
#include "DraftFixture.h"
#include "DrawnCalls.h"

#include "tools/spread/ArcSpread.h"

#include <algorithm>

namespace {

class ArcSpreadPickTest : public DraftBytesTest {
protected:
    void SetUp() override {
        DraftBytesTest::SetUp();
        m_tool.Activate();
    }
    CTArcSpread m_tool;
};

TEST_F(ArcSpreadPickTest, TheFixedEndIsTheEndNearerTheClick) {
    CPointList line;
    line.AddTail(CPoint(0, 0));
    line.AddTail(CPoint(10000, 0));
    const struct {
        CPoint at, end;
    } cases[] = {
        {{2000, 0}, {0, 0}},       // on the line, nearer the start
        {{8000, 0}, {10000, 0}},   // nearer the end
        {{5000, 0}, {0, 0}},       // at the middle: the first point
        {{9000, 3000}, {10000, 0}},  // off the line: the nearer end
        {{5000, 3000}, {0, 0}},    // off the line, equally near: the first
    };
    for (const auto& c : cases) EXPECT_EQ(CTArcSpread::FixedEndOfPart(line, c.at), c.end) << c.at.x << "," << c.at.y;
    EXPECT_EQ(CTArcSpread::FixedEndOfPart(CPointList(), {1, 1}), CPoint(0, 0));
}

TEST_F(ArcSpreadPickTest, DraftingPicksToggleRefuseClosedLinesAndEndOnTheStretchingLine) {
    CGDPLine* region = Line({Point({0, 3000}), Point({10000, 3000})});
    CGDPLine* fixed = Line({Point({0, 0}), Point({10000, 0})});
    CGDPLine* stretch = Line({Point({0, 6000}), Point({10000, 6000})});
    CGDPLine* closed = Line({Point({20000, 0}), Point({25000, 0}), Point({25000, 5000})});
    closed->SetClosed(1);
    const std::vector<BYTE> before = Bytes();
    Click(m_tool, {4000, 3000});
    Click(m_tool, {4000, 3000});
    EXPECT_TRUE(m_tool.spreadLines.empty());
    Click(m_tool, {4000, 3000});
    EXPECT_EQ(m_tool.spreadLines, std::vector<CGDPLine*>{region});
    RightClick(m_tool, {4000, 3000});
    EXPECT_EQ(m_tool.m_nStep, 1);
    // A closed line is never the non-stretching line.
    Click(m_tool, {22500, 0});
    EXPECT_TRUE(m_tool.fixedLines.empty());
    // A click at the middle takes the first point as the fixed end.
    Click(m_tool, {5000, 0});
    EXPECT_EQ(m_tool.fixedLines, std::vector<CGDPLine*>{fixed});
    EXPECT_EQ(m_tool.fixedEnds.GetHead(), CPoint(0, 0));
    EXPECT_EQ(m_tool.m_nStep, 2);
    // The non-stretching line cannot be the stretching one too.
    Click(m_tool, {5000, 0});
    EXPECT_TRUE(m_tool.stretchLines.empty());
    EXPECT_EQ(m_tool.m_nStep, 2);
    EXPECT_EQ(m_tool.CanUndoStep(), 1);
    // The first click on a stretching line ends the picks and opens the
    // length dialog on the stretching line's length; its Cancel starts the
    // tool again on the style as it was, the run's entry taken back.
    m_runner.ExpectDialog<CArcSpreadLengthDlg>(IDD_ARC_SPREAD_LENGTH, [&](CArcSpreadLengthDlg& dlg) {
        EXPECT_EQ(m_tool.m_nStep, 3);
        EXPECT_EQ(m_tool.stretchLines, std::vector<CGDPLine*>{stretch});
        EXPECT_EQ(dlg.m_nOldLength, 10000);
        dlg.OnCancel();
    });
    Click(m_tool, {9000, 6000});
    EXPECT_EQ(m_runner.PendingScripts(), 0u);
    EXPECT_EQ(m_tool.m_nStep, 0);
    EXPECT_TRUE(m_tool.spreadLines.empty());
    EXPECT_EQ(Bytes(), before);
    EXPECT_EQ(m_bytes.m_nPushes, 1);
    EXPECT_EQ(m_bytes.m_nRollBacks, 1);
    EXPECT_TRUE(m_bytes.m_entries.empty());
}

// The fixed end of a taken edge is marked with the point mark of the
// settings: the dot's radius and the cross's own half size.
TEST_F(ArcSpreadPickTest, TheFixedEndsMarkHasTheSettingsSizes) {
    Line({Point({0, 3000}), Point({10000, 3000})});
    Line({Point({0, 0}), Point({10000, 0})});
    Click(m_tool, {4000, 3000});
    RightClick(m_tool, {4000, 3000});
    Click(m_tool, {1000, 0});
    ASSERT_EQ(m_tool.m_nStep, 2);
    ASSERT_EQ(m_tool.fixedEnds.GetHead(), CPoint(0, 0));
    g_PointDotSize = 2;
    g_PointMarkSize2 = 9;
    Move(m_tool, {5000, 40000});
    CRecordingDC drawn, expected;
    m_tool.Draw(&drawn);
    CMarkProbe<CTArcSpread> probe;
    probe.DrawPointMark(nullptr, &expected, 0, 0, g_MarkColor2, g_PointDotSize, g_PointMarkSize2);
    EXPECT_TRUE(DrawsWithin(drawn, expected)) << drawn.Dump();
}

TEST_F(ArcSpreadPickTest, AClickOnEmptySpaceIsCloserThanThirtyPixels) {
    const struct {
        int movePx;
        bool band;
    } cases[] = {{0, true}, {29, true}, {30, false}, {80, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.movePx);
        bool opened = false;
        if (c.band)
            m_runner.ExpectDialog<CArcSpreadDlg>(IDD_ARC_BAND, [&](CArcSpreadDlg& dlg) {
                opened = true;
                EXPECT_EQ(m_tool.m_nStep, 4);
                dlg.OnCancel();
            });
        const CPoint from = Px({40000, 40000});
        DragPx(m_tool, from, from + CSize(c.movePx, 0));
        EXPECT_EQ(opened, c.band);
        EXPECT_EQ(m_runner.PendingScripts(), 0u);
        EXPECT_EQ(m_tool.m_nStep, 0);
        EXPECT_EQ(m_tool.m_bBoxPick, 0);
    }
}

TEST_F(ArcSpreadPickTest, InPieceModeABoxTakesOnlyThePartsOfTheFirstBorder) {
    CGPattern* first = Piece({{0, 0}, {20000, 0}, {20000, 20000}, {0, 20000}}, {50000, 0});
    CGPattern* second = Piece({{0, 0}, {20000, 0}, {20000, 20000}, {0, 20000}}, {80000, 0});
    // A click near the start of the first piece's bottom edge: the first
    // fixed part, and the step goes on to the stretching parts.
    Click(m_tool, PieceAt(first, {5000, 0}));
    ASSERT_EQ(m_tool.fixedParts.size(), 1u);
    EXPECT_EQ(m_tool.piece, first);
    EXPECT_EQ(m_tool.m_nStep, 2);
    EXPECT_EQ(m_tool.fixedEnds.GetHead(), CPoint(0, 0));
    // A box over both pieces takes the first piece's other edges only.
    CRect both(first->PatternToScreen(0, 0), first->PatternToScreen(0, 0));
    for (CGPattern* p : {first, second})
        for (CPoint c : {CPoint(-2000, -2000), CPoint(22000, 22000)}) {
            const CPoint at = p->PatternToScreen(c.x, c.y);
            both.left = std::min<int>(both.left, at.x);
            both.right = std::max<int>(both.right, at.x);
            both.top = std::min<int>(both.top, at.y);
            both.bottom = std::max<int>(both.bottom, at.y);
        }
    DragPx(m_tool, CPoint(both.left, both.top), CPoint(both.right, both.bottom));
    EXPECT_FALSE(m_tool.stretchParts.empty());
    for (const CLineRef& part : m_tool.stretchParts) EXPECT_EQ(part.m_pCurve->GetPattern(), first);
    EXPECT_EQ(CTArcSpread::IndexOfPart(m_tool.fixedParts.front(), m_tool.stretchParts), -1);
    EXPECT_EQ(m_tool.m_nStep, 2);
    // The right click ends the picks (the length dialog, if it opens, is cancelled).
    m_runner.SetUnscriptedAllowed(true);
    RightClick(m_tool, PieceAt(first, {10000, 10000}));
    EXPECT_EQ(m_tool.m_nStep, 0);
    EXPECT_TRUE(m_tool.fixedParts.empty());
    // Picking the only fixed part again resets the tool.
    Click(m_tool, PieceAt(first, {5000, 0}));
    m_tool.m_nStep = 1;
    Click(m_tool, PieceAt(first, {5000, 0}));
    EXPECT_TRUE(m_tool.fixedParts.empty());
    EXPECT_EQ(m_tool.piece, nullptr);
}

}  // namespace
