// The point-grading bar without its window, on the selection tool's harness:
// the values of the selected grade point in each mode, size labels by grade
// type, typed values, negation and zeroing written back with one undo entry
// each, copy and paste between points through the clipboard text, a hostile
// clipboard text refused, and the bar emptied when nothing is selected.
#include "GradeBarFixture.h"

#include "sizes/GradeClipText.h"
#include "sizes/SizeTableData.h"
#include "sizes/SizeTableEditor.h"
#include "widgets/grid/GridWnd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST_F(GradeBarTest, ShowsTheSelectedPointInEachModeWithItsLabels) {
    m_bar.RefreshFromSelection(1);
    EXPECT_EQ(m_bar.IsShowing(), 0);
    EXPECT_EQ(Column(1), (Texts{"S0", "S1", "S2"}));
    EXPECT_EQ(Column(2), (Texts{"", "", ""}));
    m_tool.AddItem(ItemOf(m_piece, 3));
    struct Case {
        int mode;
        Texts dx, dy, labels;
    };
    const std::vector<Case> cases = {
        {GRADE_RELATIVE, {"-1", "0", "1"}, {"2", "0", "-2"}, {"S0 - S1", "S1", "S2 - S1"}},
        {GRADE_ABSOLUTE_MODE, {"-1", "0", "1"}, {"2", "0", "-2"}, {"S0 - S1", "S1", "S2 - S1"}},
        {GRADE_SMALL_TO_LARGE, {"1", "1", "0"}, {"-2", "-2", "0"}, {"S0 - S1", "S1 - S2", "S2"}},
    };
    g_SizeNamesByGradeType = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        m_bar.SetMode(c.mode);
        EXPECT_EQ(m_bar.IsShowing(), 1);
        EXPECT_EQ(Column(2), c.dx);
        EXPECT_EQ(Column(3), c.dy);
        EXPECT_EQ(Column(1), c.labels);
    }
    // A change of sizes rebuilds the grid.
    m_style->GetSize(2)->SetName("L");
    EXPECT_TRUE(m_bar.NeedsRebuild());
    m_tool.ClearSelection();
    m_bar.RefreshFromSelection(0);
    EXPECT_EQ(Column(1), (Texts{"S0 - S1", "S1 - L", "L"}));
    EXPECT_EQ(Column(2), (Texts{"", "", ""}));
}

TEST_F(GradeBarTest, EditsWriteThePointBackWithOneUndoEntryEach) {
    CGDPPoint* p3 = P(m_piece, 3)->m_pPoint;
    m_tool.AddItem(ItemOf(m_piece, 3));
    m_bar.RefreshFromSelection(1);
    const CPoint base = p3->GetPos(1);
    // Typed X values: S0 3 mm to the left.
    m_bar.GetGrid()->SetCellText(1, 2, 0, "-3");
    m_bar.OnCommand(ID_GRADE_TYPED_X);
    EXPECT_EQ(Offset(p3, 0), CPoint(-300, -200));
    EXPECT_EQ(m_doc.m_nPushes, 1);
    struct Case {
        UINT command;
        CPoint s0, s2;
    };
    const std::vector<Case> cases = {
        {ID_GRADE_NEGATE_X, {300, -200}, {-100, 200}},
        {ID_GRADE_NEGATE_XY, {-300, 200}, {100, -200}},
        {ID_GRADE_ZERO_Y, {-300, 0}, {100, 0}},
        {ID_GRADE_ZERO_X, {0, 0}, {0, 0}},
    };
    int pushes = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        ASSERT_TRUE(m_bar.IsCommandEnabled(c.command));
        m_bar.OnCommand(c.command);
        EXPECT_EQ(Offset(p3, 0), c.s0);
        EXPECT_EQ(Offset(p3, 2), c.s2);
        EXPECT_EQ(p3->GetPos(1), base) << "the base size never moves";
        EXPECT_EQ(m_doc.m_nPushes, ++pushes);
    }
    // Without a selected point nothing changes and no entry is pushed.
    m_tool.ClearSelection();
    m_bar.RefreshFromSelection(0);
    EXPECT_FALSE(m_bar.IsCommandEnabled(ID_GRADE_NEGATE_X));
    m_bar.ModifyGroupValues(1);
    EXPECT_EQ(m_doc.m_nPushes, pushes);
}

TEST_F(GradeBarTest, EqualStepsFromTheReferenceLineWithOneUndoEntryEach) {
    CGDPPoint* p3 = P(m_piece, 3)->m_pPoint;
    m_tool.AddItem(ItemOf(m_piece, 3));
    m_bar.RefreshFromSelection(1);
    // The signs of the fixed rule: a step goes to the size below its reference.
    g_AutoGradeSign = 0;
    // S0 typed 4 mm left: S2 goes 4 mm right; Y stays.
    m_bar.GetGrid()->SetCellText(1, 2, 0, "-4");
    m_bar.GetGrid()->SetCurrentCell(1, 2, 0);
    ASSERT_TRUE(m_bar.IsCommandEnabled(ID_GRADE_EQUAL_X));
    m_bar.OnCommand(ID_GRADE_EQUAL_X);
    EXPECT_EQ(Offset(p3, 0), CPoint(-400, -200));
    EXPECT_EQ(Offset(p3, 2), CPoint(400, 200));
    EXPECT_EQ(m_doc.m_nPushes, 1);
    // The base line is no reference: the first line that takes input is.
    m_bar.GetGrid()->SetCellText(1, 3, 0, "3");
    m_bar.GetGrid()->SetCurrentCell(1, 3, 1);
    m_bar.OnCommand(ID_GRADE_EQUAL_Y);
    EXPECT_EQ(Offset(p3, 0), CPoint(-400, -300));
    EXPECT_EQ(Offset(p3, 2), CPoint(400, 300));
    EXPECT_EQ(m_doc.m_nPushes, 2);
}

TEST_F(GradeBarTest, CopyAndPasteCarryValuesBetweenPoints) {
    CGDPPoint* p3 = P(m_piece, 3)->m_pPoint;
    CGDPPoint* p5 = P(m_piece, 5)->m_pPoint;
    m_tool.AddItem(ItemOf(m_piece, 3));
    m_bar.RefreshFromSelection(1);
    m_bar.CopyGradeValues();
    EXPECT_EQ(m_host.m_strMime, kGradeClipFormatName);
    CGradeClip clip;
    ASSERT_TRUE(ParseGradeClipText(m_host.m_strClip, &clip));
    EXPECT_EQ(clip.m_points.size(), 1u);
    m_tool.ClearSelection();
    m_tool.AddItem(ItemOf(m_piece, 5));
    m_bar.RefreshFromSelection(0);
    ASSERT_TRUE(m_bar.IsCommandEnabled(ID_GRADE_PASTE_Y));
    m_bar.OnCommand(ID_GRADE_PASTE_Y);
    EXPECT_EQ(Offset(p5, 0), CPoint(0, -200));
    m_bar.OnCommand(ID_GRADE_PASTE_XY);
    EXPECT_EQ(Offset(p5, 0), Offset(p3, 0));
    EXPECT_EQ(Offset(p5, 2), Offset(p3, 2));
    EXPECT_EQ(m_doc.m_nPushes, 2);
    // A clipboard text that is no grade copy falls back to the bar's own copy.
    m_host.m_strClip = "1,2,3,x";
    m_bar.OnCommand(ID_GRADE_PASTE_X);
    EXPECT_EQ(Offset(p5, 0), Offset(p3, 0));
}

TEST_F(GradeBarTest, AColourChosenInTheGridIsAnUndoStepAShownBoxIsNot) {
    m_bar.RefreshFromSelection(1);
    m_bar.OnGridLineColorChosen(m_bar.GetGrid(), 1, 2, RGB(1, 2, 3));
    EXPECT_EQ(m_style->GetSize(2)->GetColor(), RGB(1, 2, 3));
    EXPECT_EQ(m_doc.m_nPushes, 1);
    m_bar.OnGridCheckChanged(m_bar.GetGrid(), 1, 2, 0);
    EXPECT_FALSE(m_style->GetSize(2)->IsShown());
    EXPECT_EQ(m_doc.m_nPushes, 1);
}

TEST_F(GradeBarTest, PasteTakesTheBarsCopyFirstFilledOnceFromTheClipboardText) {
    CGDPPoint* p3 = P(m_piece, 3)->m_pPoint;
    CGDPPoint* p5 = P(m_piece, 5)->m_pPoint;
    m_tool.AddItem(ItemOf(m_piece, 5));
    m_bar.RefreshFromSelection(1);
    // Nothing copied and nothing on the clipboard: nothing to paste.
    EXPECT_FALSE(m_bar.CanPaste());
    EXPECT_FALSE(m_bar.IsCommandEnabled(ID_GRADE_PASTE_XY));
    m_bar.Paste(3);
    EXPECT_EQ(m_doc.m_nPushes, 0);
    // A grade-value text cut short is offered, so paste is enabled, but it
    // pastes nothing: no point moves and no undo entry is left.
    m_host.m_strMime = kGradeClipFormatName;
    m_host.m_strClip = "0,100,1,3,1,-100,0,0,0,";
    EXPECT_TRUE(m_bar.CanPaste());
    m_bar.OnCommand(ID_GRADE_PASTE_XY);
    EXPECT_EQ(Offset(p5, 0), CPoint(0, 0));
    EXPECT_EQ(m_doc.m_nPushes, 0);
    // Another style's copy (two sizes, base 0, 10 units per mm) fitted to
    // this one: S0's value comes in front, the surplus cut, times ten.
    m_host.m_strClip = "7,10,0,2,1,-15,25,0,0,0.000000,";
    m_bar.OnCommand(ID_GRADE_PASTE_XY);
    EXPECT_EQ(Offset(p5, 0), CPoint(-150, 250));
    EXPECT_EQ(Offset(p5, 2), CPoint(0, 0));
    EXPECT_EQ(m_doc.m_nPushes, 1);
    // The text now lives in the bar's copy: a new clipboard text is not read.
    m_host.m_strClip = "7,100,1,3,1,900,900,0,0,900,900,0.000000,";
    m_tool.ClearSelection();
    m_tool.AddItem(ItemOf(m_piece, 3));
    m_bar.RefreshFromSelection(0);
    const CPoint base3 = p3->GetPos(1);
    m_bar.OnCommand(ID_GRADE_PASTE_X);
    EXPECT_EQ(p3->GetPos(1), base3) << "the base size never moves";
    EXPECT_EQ(Offset(p3, 0), CPoint(-150, -200));
    EXPECT_EQ(Offset(p3, 2), CPoint(0, 200));
    // A rebuilt grid empties the copy: the clipboard is read again.
    m_bar.RefreshFromSelection(1);
    m_bar.OnCommand(ID_GRADE_PASTE_Y);
    EXPECT_EQ(Offset(p3, 0), CPoint(-150, 900));
    EXPECT_EQ(Offset(p3, 2), CPoint(0, 900));
    EXPECT_EQ(m_doc.m_nPushes, 3);
}

TEST_F(GradeBarTest, ThreeCopiedPointsPasteOntoFiveInSelectionOrder) {
    CGPattern* other = Hexagon(CPoint(5000, 0));
    // P1, P2 and P3 of the first piece grow by 1, 2 and 3 mm to the right in S2.
    for (int n = 1; n <= 3; ++n) {
        CGDPPoint* point = P(m_piece, n)->m_pPoint;
        const CPoint base = point->GetPos(1);
        point->SetPos(0, base.x, base.y);
        point->SetPos(2, base.x + 100 * n, base.y);
    }
    for (int n = 1; n <= 3; ++n) m_tool.AddItem(ItemOf(m_piece, n));
    m_bar.RefreshFromSelection(1);
    m_bar.CopyGradeValues();
    m_tool.ClearSelection();
    for (int n = 5; n >= 1; --n) m_tool.AddItem(ItemOf(other, n));
    m_bar.RefreshFromSelection(0);
    m_bar.OnCommand(ID_GRADE_PASTE_XY);
    EXPECT_EQ(m_doc.m_nPushes, 1);
    // P5, P4, P3 take the three copies; P2 and P1 the last one again.
    const std::vector<int> expected = {0, 300, 300, 300, 200, 100};
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(Offset(P(other, n)->m_pPoint, 2), CPoint(expected[static_cast<std::size_t>(n)], 0));
    }
    EXPECT_EQ(Offset(P(other, 6)->m_pPoint, 2), CPoint(0, 0)) << "not selected";
}

}  // namespace

TEST_F(GradeBarTest, PreviousAndNextGradePointWalkTheOutlineAndLines) {
    auto selected = [this]() { return PointsOf(m_tool.GetSelection()); };
    auto select = [this](const CSelItem& item) {
        m_tool.ClearSelection();
        m_tool.AddItem(item);
        m_bar.RefreshFromSelection(1);
    };
    // Nothing shown: both disabled, and the commands change nothing.
    EXPECT_FALSE(m_bar.IsCommandEnabled(ID_GRADE_NEXT_POINT));
    m_bar.OnCommand(ID_GRADE_NEXT_POINT);
    EXPECT_TRUE(m_tool.GetSelection().empty());

    // The border: P4 is no grade point, so P3's next is P5; the walk wraps.
    P(m_piece, 4)->m_bGrading = 0;
    select(ItemOf(m_piece, 3));
    EXPECT_TRUE(m_bar.IsCommandEnabled(ID_GRADE_PREV_POINT));
    EXPECT_TRUE(m_bar.IsCommandEnabled(ID_GRADE_NEXT_POINT));
    m_bar.OnCommand(ID_GRADE_NEXT_POINT);
    EXPECT_EQ(selected(), std::vector<CGDPPoint*>{P(m_piece, 5)->m_pPoint});
    EXPECT_EQ(m_tool.GetSelection().front().m_pCtrlPoint, P(m_piece, 5));
    EXPECT_EQ(m_bar.IsShowing(), 1);
    m_bar.OnCommand(ID_GRADE_PREV_POINT);
    EXPECT_EQ(selected(), std::vector<CGDPPoint*>{P(m_piece, 3)->m_pPoint});
    select(ItemOf(m_piece, 6));
    m_bar.OnCommand(ID_GRADE_NEXT_POINT);
    EXPECT_EQ(selected(), std::vector<CGDPPoint*>{P(m_piece, 1)->m_pPoint});
    m_bar.OnCommand(ID_GRADE_PREV_POINT);
    EXPECT_EQ(selected(), std::vector<CGDPPoint*>{P(m_piece, 6)->m_pPoint});

    // Two grade points selected: disabled.
    m_tool.AddItem(ItemOf(m_piece, 2));
    EXPECT_FALSE(m_bar.IsCommandEnabled(ID_GRADE_NEXT_POINT));
    m_bar.OnCommand(ID_GRADE_NEXT_POINT);
    EXPECT_EQ(m_tool.GetSelection().size(), 2u);

    // An open assistant curve stops at its ends and skips a plain node.
    CGAssistantCurve* open = Assistant(m_piece, {{100, 100}, {200, 100}, {300, 100}, {400, 100}});
    Node(open, 3)->m_nGrading = 0;
    auto nodeItem = [this](CGAssistantCurve* curve, int n) {
        CGDCtrlPoint* node = Node(curve, n);
        return CSelItem{node->m_pPoint, curve, nullptr, node, curve->GetLine(), m_style->GetBaseSizeIndex()};
    };
    select(nodeItem(open, 1));
    EXPECT_FALSE(m_bar.IsCommandEnabled(ID_GRADE_PREV_POINT));
    EXPECT_TRUE(m_bar.IsCommandEnabled(ID_GRADE_NEXT_POINT));
    m_bar.OnCommand(ID_GRADE_PREV_POINT);
    EXPECT_EQ(selected(), std::vector<CGDPPoint*>{Node(open, 1)->m_pPoint});
    m_bar.OnCommand(ID_GRADE_NEXT_POINT);
    m_bar.OnCommand(ID_GRADE_NEXT_POINT);
    EXPECT_EQ(selected(), std::vector<CGDPPoint*>{Node(open, 4)->m_pPoint});
    EXPECT_EQ(m_tool.GetSelection().front().m_pNode, Node(open, 4));
    EXPECT_EQ(m_tool.GetSelection().front().m_pLine, open->GetLine());
    EXPECT_FALSE(m_bar.IsCommandEnabled(ID_GRADE_NEXT_POINT));
    EXPECT_TRUE(m_bar.IsCommandEnabled(ID_GRADE_PREV_POINT));
    m_bar.OnCommand(ID_GRADE_PREV_POINT);
    EXPECT_EQ(selected(), std::vector<CGDPPoint*>{Node(open, 2)->m_pPoint});

    // A closed one wraps round.
    CGAssistantCurve* closed = Assistant(m_piece, {{100, 500}, {200, 500}, {200, 600}}, true);
    select(nodeItem(closed, 3));
    EXPECT_TRUE(m_bar.IsCommandEnabled(ID_GRADE_NEXT_POINT));
    m_bar.OnCommand(ID_GRADE_NEXT_POINT);
    EXPECT_EQ(selected(), std::vector<CGDPPoint*>{Node(closed, 1)->m_pPoint});
    m_bar.OnCommand(ID_GRADE_PREV_POINT);
    EXPECT_EQ(selected(), std::vector<CGDPPoint*>{Node(closed, 3)->m_pPoint});
}

// A size typed into the blank column the size table inserts before a size
// lands there in the bar: its line where the column stood, every other size
// with its own values, the base still S1; a new size between two others
// takes the point half way between theirs.
TEST_F(GradeBarTest, ASizeInsertedAtABlankColumnLandsThere) {
    const struct {
        int before;  // the size whose column the insert runs on
        Texts names, dx, dy;
    } cases[] = {
        {0, {"N", "S0", "S1", "S2"}, {"", "-1", "0", "1"}, {"", "2", "0", "-2"}},
        {1, {"S0", "N", "S1", "S2"}, {"-1", "-0.5", "0", "1"}, {"2", "1", "0", "-2"}},
        {2, {"S0", "S1", "N", "S2"}, {"-1", "0", "0.5", "1"}, {"2", "0", "-1", "-2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        TearDown();
        SetUp();
        m_tool.AddItem(ItemOf(m_piece, 3));
        m_bar.SetMode(GRADE_ABSOLUTE_MODE);
        m_bar.RefreshFromSelection(1);
        const CSizeUnits units = StyleSizeUnits(*m_style);
        CSizeTableEditor editor;
        editor.FillFromStyle(*m_style, units);
        editor.Insert({1, 1, c.before});
        CSizeTableLine& fresh = editor.GetTable().m_rows[0].m_lines[static_cast<std::size_t>(c.before)];
        ASSERT_TRUE(CSizeTableEditor::IsLineBlank(fresh));
        fresh.m_strName = "N";
        ASSERT_EQ(editor.Validate().m_nMessageId, 0u);
        editor.ApplyToStyle(m_style, units);
        ASSERT_EQ(m_style->GetSize(m_style->GetBaseSizeIndex())->GetName(), "S1");
        m_bar.RefreshFromSelection(0);
        EXPECT_EQ(Column(1), c.names);
        Texts dx = Column(2), dy = Column(3);
        const auto freshAt = static_cast<std::size_t>(c.before);
        if (c.dx[freshAt].empty()) dx[freshAt] = dy[freshAt] = "";  // an end size: not asserted
        EXPECT_EQ(dx, c.dx);
        EXPECT_EQ(dy, c.dy);
    }
}
