// The grade bar's grid on a style of two size groups: which value cells take
// input in each mode, the moves between them, clicks on titles and on cells
// that take no input, the value cells' colours (all grey while the selected
// points disagree), and rows collapsed to their group bases: filled, read
// back, labelled, edited through and expanded again.
#include "GradeBarHost.h"

#include "platform/PopupMenu.h"
#include "platform/RecordingDC.h"
#include "platform/ResourceStrings.h"
#include "sizes/GradeClipText.h"
#include "sizes/ui/GradeBarGrid.h"
#include "widgets/grid/GridCell.h"
#include "widgets/grid/GridRow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class GradeBarGridTest : public GradeBarFixture {
protected:
    void SetUp() override {
        GradeBarFixture::SetUp();
        g_GradeAllGroups = 0;
        // Group A: S0, S1 (the base), S2; group B: S3, S4 (its group base, its last size).
        for (int i = 0; i < 3; ++i) m_style->GetSize(i)->SetGroupName("A");
        m_style->InsertSize(3, "S3", RGB(0, 30, 0), 1, "B", 0);
        m_style->InsertSize(4, "S4", RGB(0, 40, 0), 1, "B", 1);
        m_style->SetBaseSize(1);
        m_piece = Hexagon();
        // P3 in size i lies i mm right of and 2i mm below its base-size place.
        m_p3 = P(m_piece, 3)->m_pPoint;
        const CPoint base = m_p3->GetPos(1);
        for (int i = 0; i < 5; ++i) m_p3->SetPos(i, base.x + 100 * (i - 1), base.y + 200 * (i - 1));
        m_grid = dynamic_cast<CGradeBarGrid*>(m_bar.GetGrid());
    }
    void ShowP3() {
        m_tool.AddItem(ItemOf(m_piece, 3));
        m_bar.RefreshFromSelection(1);
    }
    CGridCellAddr Current() const {
        CGridCellAddr a;
        m_grid->GetCurrentCell(&a.row, &a.col, &a.line);
        return a;
    }
    std::vector<int> EditableFlags() const {
        std::vector<CGradeCellRef> cells;
        m_grid->GetValueCells(&cells);
        std::vector<int> flags;
        for (const CGradeCellRef& c : cells) flags.push_back(c.editable);
        return flags;
    }
    CPoint CellCentre(int row, int col, int line) const {
        const CRect r = m_grid->GetRow(row)->GetCell(col + 1, line + 1)->GetRect();
        return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    CPoint Offset(int size) const {
        const CPoint p = m_p3->GetPos(size), base = m_p3->GetPos(1);
        return CPoint(p.x - base.x, p.y - base.y);
    }

    CGradeBarGrid* m_grid = nullptr;
    CGPattern* m_piece = nullptr;
    CGDPPoint* m_p3 = nullptr;
};

using Cell = CGridCellAddr;

TEST_F(GradeBarGridTest, ValueCellsTakeInputByModeAndOnlyWithAPointShown) {
    ASSERT_NE(m_grid, nullptr);
    m_bar.RefreshFromSelection(1);
    EXPECT_EQ(EditableFlags(), (std::vector<int>{0, 0, 0, 0, 0})) << "no point shown";
    ShowP3();
    struct Case {
        int mode;
        std::vector<int> editable;
    };
    // Modes 0 and 1: all but the base size; mode 2: all but each group's last.
    for (const Case& c : std::vector<Case>{{GRADE_RELATIVE, {1, 0, 1, 1, 1}},
                                           {GRADE_ABSOLUTE_MODE, {1, 0, 1, 1, 1}},
                                           {GRADE_SMALL_TO_LARGE, {1, 1, 0, 1, 0}}}) {
        SCOPED_TRACE(c.mode);
        m_bar.SetMode(c.mode);
        EXPECT_EQ(EditableFlags(), c.editable);
        for (int line = 0; line < 3; ++line) {
            EXPECT_EQ(m_bar.IsEditableCell(1, 3, line, c.mode), c.editable[static_cast<std::size_t>(line)]);
            EXPECT_EQ(m_bar.IsEditableCell(1, 1, line, c.mode), 0) << "the size column";
        }
        EXPECT_EQ(m_bar.IsEditableCell(0, 2, 0, c.mode), 0) << "the title row";
        EXPECT_EQ(m_bar.IsEditableCell(1, 2, 3, c.mode), 0) << "no such line";
    }
    std::vector<CGradeCellRef> cells;
    m_grid->GetValueCells(&cells);
    EXPECT_EQ(CGradeBarGrid::FindValueCell(cells, 2, 2, 1), 4);
    EXPECT_EQ(CGradeBarGrid::FindValueCell(cells, 2, 3, 1), -1);
}

TEST_F(GradeBarGridTest, MovesStepOverCellsThatTakeNoInputAndStopAtTheEnds) {
    ShowP3();
    struct Step {
        int mode;
        Cell from;
        int (CGradeBarGrid::*move)();
        Cell to;
        int result;
    };
    using G = CGradeBarGrid;
    const std::vector<Step> steps = {
        // The base size's line is never reached in mode 1.
        {1, {1, 2, 0}, &G::MoveDown, {1, 2, 2}, 1},
        {1, {1, 2, 2}, &G::MoveDown, {2, 2, 0}, 1},
        {1, {2, 3, 1}, &G::MoveDown, {2, 3, 0}, 1},  // the last line steps back up
        {1, {1, 2, 2}, &G::MoveUp, {1, 2, 0}, 1},
        {1, {1, 2, 0}, &G::MoveUp, {1, 2, 2}, 1},  // the first line steps down
        {1, {2, 2, 1}, &G::MoveRight, {2, 3, 1}, 1},
        {1, {1, 3, 0}, &G::MoveRight, {1, 2, 2}, 1},
        {1, {2, 3, 1}, &G::MoveRight, {2, 3, 1}, 0},  // no wrap-around
        {1, {2, 3, 1}, &G::OnTab, {2, 3, 1}, 0},
        {1, {1, 2, 2}, &G::MoveLeft, {1, 3, 0}, 1},
        {1, {1, 3, 2}, &G::MoveLeft, {1, 2, 2}, 1},
        {1, {1, 2, 0}, &G::MoveLeft, {1, 2, 0}, 0},
        // Mode 2: a group's last line is never reached.
        {2, {1, 2, 1}, &G::MoveDown, {2, 2, 0}, 1},
        {2, {2, 2, 0}, &G::MoveDown, {1, 2, 1}, 1},
        {2, {2, 3, 0}, &G::OnTab, {2, 3, 0}, 0},
        // No value cell current: nothing moves.
        {1, {0, 0, 0}, &G::MoveDown, {0, 0, 0}, 0},
        {1, {1, 1, 0}, &G::MoveRight, {1, 1, 0}, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "mode " << s.mode << " from " << s.from.row << "," << s.from.col << ","
                                        << s.from.line);
        m_bar.SetMode(s.mode);
        m_grid->SetCurrentCellFields(s.from);
        EXPECT_EQ((m_grid->*s.move)(), s.result);
        EXPECT_EQ(Current(), s.to);
    }
    // With no point shown nothing takes input: a move reports done and stays.
    m_tool.ClearSelection();
    m_bar.RefreshFromSelection(0);
    m_grid->SetCurrentCellFields({1, 2, 0});
    EXPECT_EQ(m_grid->MoveDown(), 1);
    EXPECT_EQ(Current(), (Cell{1, 2, 0}));
}

TEST_F(GradeBarGridTest, ClicksSelectAWholeColumnAndOpenNoEditorOnTheBase) {
    ShowP3();
    // A press on "dX" selects the column from the first line to the last.
    const CPoint title = CellCentre(0, 2, 0);
    EXPECT_EQ(m_grid->GetCellText(0, 2, 0), "dX");
    EXPECT_EQ(m_grid->OnLButtonDown(title.x, title.y), 1);
    std::vector<CGridCellAddr> selected;
    ASSERT_TRUE(m_grid->GetSelection(&selected));
    EXPECT_EQ(selected, (std::vector<CGridCellAddr>{{1, 2, 0}, {2, 2, 1}}));
    EXPECT_EQ(Current(), (Cell{0, 0, 0}));
    // Typed input over the column: the base size's cells go back to "0".
    m_grid->OnCellInput("7");
    m_grid->DeliverPosted();
    EXPECT_EQ(m_grid->GetCellText(1, 2, 0), "7");
    EXPECT_EQ(m_grid->GetCellText(1, 2, 1), "0");
    EXPECT_EQ(m_grid->GetCellText(2, 2, 1), "7");
    // The base size's dX: no editor, no current cell.
    m_grid->SetCurrentCell(1, 2, 0);
    const CPoint base = CellCentre(1, 2, 1);
    m_grid->OnLButtonDown(base.x, base.y);
    m_grid->OnLButtonUp(base.x, base.y);
    EXPECT_EQ(Current(), (Cell{0, 0, 0}));
    EXPECT_EQ(m_grid->IsEditing(), 0);
    m_grid->OnCellClick(base.x, base.y, CPoint(0, 0));
    EXPECT_EQ(Current(), (Cell{0, 0, 0}));
    EXPECT_EQ(m_grid->IsEditing(), 0);
    // A cell that takes input opens the editor as the plain grid does.
    const CPoint other = CellCentre(2, 3, 0);
    m_grid->OnLButtonDown(other.x, other.y);
    m_grid->OnLButtonUp(other.x, other.y);
    EXPECT_EQ(Current(), (Cell{2, 3, 0}));
    EXPECT_EQ(m_grid->IsEditing(), 1);
}

TEST_F(GradeBarGridTest, TheSizeColumnOffersCopyAndPasteOfGradeValues) {
    CScriptedPopups popups;
    CPopupMenuRunner* previous = SetPopupMenuRunner(&popups);
    popups.m_nAnswer = ID_GRADE_GRID_COPY;
    m_bar.RefreshFromSelection(1);
    const CPoint size = CellCentre(1, 1, 2);
    m_grid->OnCellClick(size.x, size.y, CPoint(0, 0));
    EXPECT_TRUE(popups.m_menus.empty()) << "no point shown: no menu";
    ShowP3();
    m_grid->OnCellClick(size.x, size.y, CPoint(0, 0));
    EXPECT_EQ(popups.m_menus.size(), 1u);
    EXPECT_EQ(m_host.m_strMime, kGradeClipFormatName) << "the chosen copy ran";
    // Pasting Y onto P5 through the grid's command.
    m_tool.ClearSelection();
    m_tool.AddItem(ItemOf(m_piece, 5));
    m_bar.RefreshFromSelection(0);
    CGDPPoint* p5 = P(m_piece, 5)->m_pPoint;
    const int x4 = p5->GetPos(4).x;
    EXPECT_EQ(m_grid->OnCommand(ID_GRADE_GRID_PASTE_Y), 1);
    EXPECT_EQ(p5->GetPos(4).y - p5->GetPos(1).y, 600);
    EXPECT_EQ(p5->GetPos(4).x, x4) << "Y only";
    EXPECT_EQ(m_grid->OnCommand(ID_GRADE_COPY), 0) << "not one of the grid's commands";
    SetPopupMenuRunner(previous);
}

TEST_F(GradeBarGridTest, TheGradeMenusPastesAreGreyedWhileThereIsNothingToPaste) {
    CStringTable strings;
    CMenuEntry popup{CMenuEntry::Popup, 0, "Grade", {}};
    for (UINT id : {ID_GRADE_GRID_COPY, ID_GRADE_GRID_PASTE_XY, ID_GRADE_GRID_PASTE_X, ID_GRADE_GRID_PASTE_Y})
        popup.m_children.push_back({CMenuEntry::Command, id, std::to_string(id), {}});
    strings.SetMenu(875, {popup});
    CStringSourceScope strs(&strings);
    CScriptedPopups popups;
    CPopupsScope scope(&popups);
    auto greyed = [&popups]() {
        std::vector<UINT> ids;
        for (const CPopupMenuEntry& entry : popups.m_menus.back())
            if (entry.m_bGrayed) ids.push_back(entry.m_nId);
        return ids;
    };
    ShowP3();
    const CPoint size = CellCentre(1, 1, 0);
    const CPoint before = Offset(0);
    popups.m_nAnswer = ID_GRADE_GRID_PASTE_XY;
    m_grid->OnCellClick(size.x, size.y, CPoint(0, 0));
    ASSERT_EQ(popups.m_menus.size(), 1u);
    EXPECT_EQ(popups.m_menus.back().size(), 4u);
    EXPECT_EQ(greyed(), (std::vector<UINT>{ID_GRADE_GRID_PASTE_XY, ID_GRADE_GRID_PASTE_X, ID_GRADE_GRID_PASTE_Y}));
    EXPECT_EQ(Offset(0), before);
    EXPECT_EQ(m_doc.m_nPushes, 0) << "a greyed entry is not chosen";
    // After a copy every entry can be chosen.
    popups.m_nAnswer = ID_GRADE_GRID_COPY;
    m_grid->OnCellClick(size.x, size.y, CPoint(0, 0));
    popups.m_nAnswer = 0;
    m_grid->OnCellClick(size.x, size.y, CPoint(0, 0));
    EXPECT_TRUE(greyed().empty());
    // A grade-value text on the clipboard enables the pastes too.
    m_bar.RefreshFromSelection(1);
    m_grid->OnCellClick(size.x, size.y, CPoint(0, 0));
    EXPECT_TRUE(greyed().empty()) << "the copy's own text is still on the clipboard";
    m_host.m_strClip.clear();
    m_grid->OnCellClick(size.x, size.y, CPoint(0, 0));
    EXPECT_EQ(greyed().size(), 3u) << "a rebuilt grid emptied the copy";
}

TEST_F(GradeBarGridTest, ColumnWidthsStartByGroupCountAndDraggedOnesSurviveARebuild) {
    auto widths = [this]() {
        std::vector<int> w;
        for (int col = 0; col < 4; ++col) w.push_back(m_grid->GetRow(0)->GetCell(col + 1, 1)->GetRect().Width());
        return w;
    };
    m_bar.RefreshFromSelection(1);
    EXPECT_EQ(widths(), std::vector<int>(4, 52)) << "two groups";
    m_grid->SetColumnWidth(2, 90);
    // A renamed size rebuilds the grid; the dragged dX column stays wide.
    m_style->GetSize(0)->SetName("XS");
    m_bar.RefreshFromSelection(0);
    EXPECT_EQ(m_grid->GetCellText(1, 1, 0), "XS");
    EXPECT_EQ(widths(), (std::vector<int>{52, 52, 90, 52}));
    // A bar's first grid on one group starts at 68 pixels.
    for (int i = 3; i < 5; ++i) m_style->GetSize(i)->SetGroupName("A");
    CGradeBar fresh(&m_host);
    fresh.RefreshFromSelection(1);
    ASSERT_EQ(fresh.GetGrid()->GetRowCount(), 2);
    EXPECT_EQ(fresh.GetGrid()->GetRow(0)->GetCell(3, 1)->GetRect().Width(), 68);
}

TEST_F(GradeBarGridTest, ValueCellsAreColouredByRoleAndGreyWhenPointsDisagree) {
    auto painted = [this]() {
        CRecordingDC dc;
        m_grid->Paint(&dc);
        std::vector<COLORREF> colours;
        for (int row = 1; row < m_grid->GetRowCount(); ++row)
            for (int line = 0; line < m_grid->GetRowLineCount(row); ++line) {
                const COLORREF dx = m_grid->GetRow(row)->GetCell(3, line + 1)->GetBackColor();
                EXPECT_EQ(m_grid->GetRow(row)->GetCell(4, line + 1)->GetBackColor(), dx) << "dY as dX";
                colours.push_back(dx);
            }
        return colours;
    };
    const COLORREF grey = kGradeCellGrey, plain = kGradeCellPlain, groupBase = kGradeCellGroupBase;
    m_bar.RefreshFromSelection(1);
    EXPECT_EQ(painted(), std::vector<COLORREF>(5, grey)) << "no point";
    ShowP3();
    m_bar.SetMode(GRADE_ABSOLUTE_MODE);
    EXPECT_EQ(painted(), (std::vector<COLORREF>{plain, grey, plain, plain, groupBase}));
    m_bar.SetMode(GRADE_SMALL_TO_LARGE);
    EXPECT_EQ(painted(), (std::vector<COLORREF>{plain, plain, grey, plain, grey}));
    // A second point 0.2 mm off in one size: every value cell grey, the
    // first point's values still shown; within 0.1 mm they agree.
    CGDPPoint* p5 = P(m_piece, 5)->m_pPoint;
    const CPoint b5 = p5->GetPos(1);
    for (int i = 0; i < 5; ++i) p5->SetPos(i, b5.x + 100 * (i - 1), b5.y + 200 * (i - 1));
    p5->SetPos(4, b5.x + 300 + 20, b5.y + 600);
    m_tool.AddItem(ItemOf(m_piece, 5));
    m_bar.RefreshFromSelection(0);
    EXPECT_EQ(m_bar.AreValuesSame(), 0);
    EXPECT_EQ(painted(), std::vector<COLORREF>(5, grey));
    EXPECT_EQ(m_grid->GetCellText(2, 2, 0), "1");
    p5->SetPos(4, b5.x + 300 + 10, b5.y + 600);
    m_bar.RefreshFromSelection(0);
    EXPECT_EQ(m_bar.AreValuesSame(), 1);
    EXPECT_EQ(painted(), (std::vector<COLORREF>{plain, plain, grey, plain, grey}));
}

TEST_F(GradeBarGridTest, CollapsedRowsShowGroupBasesAndEditingStillReachesEverySize) {
    ShowP3();
    g_SizeNamesByGradeType = 1;
    m_bar.RefreshFromSelection(0);
    const std::vector<CPoint> before = m_bar.ReadGrid();
    ASSERT_EQ(before.size(), 5u);
    // The frame's switch: on, then off again; the check mark follows the grid.
    EXPECT_FALSE(m_bar.IsCommandChecked(ID_GRADE_BASES_ONLY));
    m_bar.OnCommand(ID_GRADE_BASES_ONLY);
    EXPECT_TRUE(m_bar.IsCommandChecked(ID_GRADE_BASES_ONLY));
    EXPECT_EQ(m_grid->GetRowLineCount(1), 1);
    EXPECT_EQ(m_grid->GetRowLineCount(2), 1);
    EXPECT_FALSE(m_bar.NeedsRebuild());
    // Line 0 is the group base: S1 (the base) and S4, labelled by mode 1.
    EXPECT_EQ(m_grid->GetCellText(1, 1, 0), "S1 - S1");
    EXPECT_EQ(m_grid->GetCellText(2, 1, 0), "S4 - S1");
    EXPECT_EQ(m_grid->GetCellText(2, 2, 0), "3");
    EXPECT_EQ(m_grid->GetCellText(2, 3, 0), "-6");
    EXPECT_EQ(m_bar.ReadGrid(), before) << "the sizes out of sight are read from the kept lines";
    // Cells: the base group's line takes no input in mode 1; in mode 2 a group
    // base that is its group's last size takes none either.
    EXPECT_EQ(EditableFlags(), (std::vector<int>{0, 1}));
    m_bar.SetMode(GRADE_SMALL_TO_LARGE);
    EXPECT_EQ(EditableFlags(), (std::vector<int>{1, 0}));
    EXPECT_EQ(m_grid->GetCellText(2, 1, 0), "S4");
    EXPECT_EQ(m_grid->GetCellText(1, 1, 0), "S1 - S2");
    EXPECT_EQ(m_grid->ValueCellColor(2, 0), kGradeCellGrey);
    m_bar.SetMode(GRADE_ABSOLUTE_MODE);
    EXPECT_EQ(m_grid->ValueCellColor(2, 0), kGradeCellGroupBase);

    // Editing through a collapsed row: S4 typed 5 mm right of the base; the
    // group's other size follows it (absolute values stay), the base stays.
    // The typed value as it stands (automatic signs would take their
    // reference from the current cell).
    g_AutoGradeSign = 0;
    const CPoint s3 = Offset(3);
    m_grid->SetCellText(2, 2, 0, "5");
    m_bar.OnCommand(ID_GRADE_TYPED_X);
    EXPECT_EQ(Offset(4), CPoint(500, 600));
    EXPECT_EQ(Offset(3).x - Offset(4).x, s3.x - 300);
    EXPECT_EQ(Offset(1), CPoint(0, 0));
    EXPECT_EQ(m_doc.m_nPushes, 1);
    EXPECT_EQ(m_grid->GetRowLineCount(2), 1) << "the rows stay collapsed";
    m_bar.OnCommand(ID_GRADE_NEGATE_Y);
    EXPECT_EQ(m_doc.m_nPushes, 2);
    EXPECT_EQ(Offset(0).y, 200);

    // Off again: every line back with the values of the sizes.
    m_bar.OnCommand(ID_GRADE_BASES_ONLY);
    EXPECT_FALSE(m_bar.IsCommandChecked(ID_GRADE_BASES_ONLY));
    EXPECT_EQ(m_grid->GetRowLineCount(1), 3);
    EXPECT_EQ(m_grid->GetRowLineCount(2), 2);
    EXPECT_EQ(m_grid->GetCellText(2, 1, 1), "S4 - S1");
    EXPECT_EQ(m_grid->GetCellText(1, 1, 1), "S1");
    EXPECT_EQ(m_grid->GetCellText(2, 2, 1), "5");
    EXPECT_EQ(m_grid->GetCellText(1, 3, 0), "-2");
}

// With no current cell that takes input, equal steps start from the first
// value line of the grid that does: with the rows collapsed that is group B's
// group base, not S0 hidden in group A's row.
TEST_F(GradeBarGridTest, EqualStepsWithoutACurrentCellStartFromTheFirstShownLineThatTakesInput) {
    ShowP3();
    m_bar.SetMode(GRADE_ABSOLUTE_MODE);
    g_AutoGradeSign = 0;
    m_bar.OnCommand(ID_GRADE_BASES_ONLY);
    ASSERT_EQ(m_grid->GetRowLineCount(1), 1);
    ASSERT_EQ(EditableFlags(), (std::vector<int>{0, 1}));
    m_grid->SetCellText(2, 2, 0, "5");
    m_grid->SetCurrentCellFields({1, 2, 0});  // the base size: no input
    const CPoint s3 = Offset(3), s4 = Offset(4);
    m_bar.OnCommand(ID_GRADE_EQUAL_X);
    EXPECT_EQ(m_doc.m_nPushes, 1);
    EXPECT_EQ(Offset(4), CPoint(500, s4.y)) << "group B's base one step of 5 mm from the base";
    EXPECT_EQ(Offset(3).x - Offset(4).x, s3.x - s4.x) << "S3 keeps its place in its group";
    EXPECT_EQ(Offset(0), CPoint(-100, -200)) << "group A untouched";
    EXPECT_EQ(Offset(2), CPoint(100, 200));
}

TEST_F(GradeBarGridTest, NegatingActsOnTheCurrentRowsGroupOrEveryGroupAndZeroKeepsTheOtherAxis) {
    ShowP3();
    auto offsets = [this]() {
        std::vector<CPoint> all;
        for (int size = 0; size < 5; ++size) all.push_back(Offset(size));
        return all;
    };
    // Group B's row current: only S3 and S4 turn round in X about their references.
    m_grid->SetCurrentCell(2, 2, 0);
    m_bar.OnCommand(ID_GRADE_NEGATE_X);
    EXPECT_EQ(offsets(), (std::vector<CPoint>{{-100, -200}, {0, 0}, {100, 200}, {-200, 400}, {-300, 600}}));
    // No current cell: every group.
    m_grid->SetCurrentCellFields({0, 0, 0});
    m_bar.OnCommand(ID_GRADE_NEGATE_X);
    EXPECT_EQ(offsets(), (std::vector<CPoint>{{100, -200}, {0, 0}, {-100, 200}, {200, 400}, {300, 600}}));
    m_bar.OnCommand(ID_GRADE_ZERO_X);
    EXPECT_EQ(offsets(), (std::vector<CPoint>{{0, -200}, {0, 0}, {0, 200}, {0, 400}, {0, 600}}));
    EXPECT_EQ(m_doc.m_nPushes, 3);
}

TEST_F(GradeBarGridTest, OneGroupCannotCollapseAndTheSwitchStays) {
    for (int i = 0; i < 5; ++i) m_style->GetSize(i)->SetGroupName("A");
    m_style->GetSize(4)->SetGroupBase(0);
    ShowP3();
    EXPECT_EQ(m_bar.CollapseAllGroups(), 0);
    EXPECT_EQ(m_bar.ExpandAllGroups(), 0);
    m_bar.OnCommand(ID_GRADE_BASES_ONLY);
    EXPECT_FALSE(m_bar.IsCommandChecked(ID_GRADE_BASES_ONLY));
    EXPECT_TRUE(m_bar.IsCommandEnabled(ID_GRADE_BASES_ONLY));
    EXPECT_EQ(m_grid->GetRowLineCount(1), 5);
}

}  // namespace
