// The grid's model without a window: set-up and its refusals, building rows in
// both layouts, the layout pass with scrolling and a hidden title row.

#include "GridFixtures.h"
#include "widgets/grid/GridWnd.h"

#include "common/CommaLocale.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Rectangles of (row, column, line) cells, space separated.
std::string Cells(const CGridWnd& grid, std::initializer_list<CGridCellAddr> cells) {
    // Row numbers start at 0 and go to GetRow unchanged, while GetCell counts columns and lines
    // from 1, hence the + 1 on both. The address {1, 2, 0} therefore reads GetRow(1)->GetCell(3,
    // 1).
    std::string s;
    for (const CGridCellAddr& a : cells) {
        const CGridRow* row = grid.GetRow(a.row);
        // A missing row or cell gives "none" in its place, so the text keeps one entry per address
        // and a mismatch shows which cell is absent.
        const CGridCell* cell = row ? row->GetCell(a.col + 1, a.line + 1) : nullptr;
        s += (s.empty() ? "" : " ") + (cell ? GridRectText(cell->GetRect()) : std::string("none"));
    }
    return s;
}

TEST(GridWndTest, SetupChecksItsArguments) {
    struct Case {
        const char* name;
        int rows, cols, lines, kind, style, titleStyle, highlight, current;
        int result;
        int rowCount, colKinds;  // when it succeeds
    };
    // Row counts include the title row: asking for 0 rows still leaves 1, and the styles with one
    // data row turn 5 into 2. In the refused cases the last two numbers are mere fillers.
    const Case cases[] = {
        {"plain", 3, 4, 2, CELL_EDIT, 100, 108, 1, 1, 1, 3, 4},
        {"one column gives two", 3, 1, 2, CELL_EDIT, 100, 108, 1, 0, 1, 3, 2},
        {"no rows gives one", 0, 3, 2, CELL_EDIT, 100, 108, 1, 0, 1, 1, 3},
        {"kind 3", 3, 3, 2, CELL_UNUSED, 100, 108, 1, 0, 0, 0, 0},
        {"kind 6", 3, 3, 2, 6, 100, 108, 1, 0, 0, 0, 0},
        {"current line 2 of 2", 3, 3, 2, CELL_EDIT, 100, 108, 1, 2, 0, 0, 0},
        {"grid style 108", 3, 3, 2, CELL_EDIT, 108, 108, 1, 0, 0, 0, 0},
        {"title style 116", 3, 3, 2, CELL_EDIT, 100, 116, 1, 0, 0, 0, 0},
        {"highlight row 0", 3, 3, 2, CELL_EDIT, 100, 108, 0, 0, 0, 0, 0},
        {"style 102: one data row", 5, 3, 2, CELL_EDIT, 102, 108, 0, 0, 1, 2, 3},
        {"style 107: one data row", 5, 3, 2, CELL_EDIT, 107, 108, 3, 0, 1, 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CGridWnd grid;
        EXPECT_EQ(grid.Setup(c.rows, c.cols, c.lines, c.kind, c.style, c.titleStyle, c.highlight, c.current,
                             RGB(255, 0, 0), nullptr),
                  c.result);
        // After a refusal the grid's counts are not looked at, only the result is.
        if (!c.result) continue;
        EXPECT_EQ(grid.GetRowCount(), c.rowCount);
        // Columns 0 and 1 take their kind from the style, so the kind passed to Setup shows from
        // column 2 on. With just two columns there is nothing to compare.
        if (c.colKinds > 2) {
            EXPECT_EQ(grid.GetColumnKind(c.colKinds - 1), CELL_EDIT);
        }
        // Column numbers end at colKinds - 1, so this one is the first past the end and gives -1.
        EXPECT_EQ(grid.GetColumnKind(c.colKinds), -1);
        EXPECT_EQ(grid.GetRowLines(0), 1);  // the title row has one line whatever is asked
        // This picks the cases where the style cut the row count to 2. Row 1 is then highlighted
        // whatever was passed, be it 0 or 3.
        if (c.rowCount == 2 && c.rows != 2) {
            EXPECT_EQ(grid.GetHighlightRow(), 1);
        }
    }
}

TEST(GridWndTest, BuildRowsInBothLayouts) {
    struct Case {
        const char* name;
        int style;
        int titleStyle;
        std::string cells;
    };
    // Title row cells of columns 0 and 2, row 1's title and lines 0 and 1 of
    // column 1, row 2's line 1 of column 2.
    const Case cases[] = {
        {"rows across", 100, 108,
         "0,0,80,22 0,44,80,66 80,0,240,22 80,22,160,44 160,22,240,44 320,44,400,66"},
        {"rows stacked", 104, 108,
         "0,0,80,22 160,0,240,22 0,22,80,66 80,22,160,44 80,44,160,66 160,88,240,110"},
        {"rows across, title row outside", 100, 112,
         "-80,0,0,22 -80,44,0,66 0,0,160,22 0,22,80,44 80,22,160,44 240,44,320,66"},
        {"rows stacked, title row outside", 104, 112,
         "0,-22,80,0 160,-22,240,0 0,0,80,44 80,0,160,22 80,22,160,44 160,66,240,88"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CGridWnd grid;
        ASSERT_EQ(grid.Setup(3, 3, 2, CELL_EDIT, c.style, c.titleStyle, 1, 0, RGB(255, 0, 0), nullptr), 1);
        ASSERT_EQ(grid.BuildRows(), 1);
        EXPECT_EQ(grid.GetColumnCount(), 3);
        // One title line plus two lines for each of the two data rows.
        EXPECT_EQ(grid.GetTotalLineCount(), 5);
        EXPECT_EQ(Cells(grid, {{0, 0, 0}, {0, 2, 0}, {1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {2, 2, 1}}), c.cells);
        // Kinds: title cells read-only in columns 0 and 1, drop lists above;
        // data cells by the style (0 and 1) and the set-up kind.
        EXPECT_EQ(grid.GetRow(0)->GetCell(1, 1)->GetKind(), CELL_READ_ONLY);
        EXPECT_EQ(grid.GetRow(0)->GetCell(3, 1)->GetKind(), CELL_DROP_LIST);
        EXPECT_EQ(grid.GetRow(1)->GetCell(1, 1)->GetKind(), CELL_HEAD_COMBO);
        EXPECT_EQ(grid.GetRow(1)->GetCell(2, 2)->GetKind(), CELL_TITLE_COMBO);
        EXPECT_EQ(grid.GetRow(2)->GetCell(3, 2)->GetKind(), CELL_EDIT);
        // GetLineColor counts lines from 0, unlike GetCell, so 1 is the row's second line.
        EXPECT_EQ(grid.GetRow(2)->GetLineColor(1), RGB(255, 0, 0));
    }
}

TEST(GridWndTest, OneDataRowStylesGiveTheTitleCellNoRoom) {
    CGridWnd grid;
    ASSERT_EQ(grid.Setup(9, 3, 2, CELL_EDIT, 103, 108, 0, 0, 0, nullptr), 1);
    ASSERT_EQ(grid.BuildRows(), 1);
    EXPECT_EQ(grid.GetRowCount(), 2);
    // Rows across: the title strip has no height, the grid's columns 1 and 2 remain.
    EXPECT_EQ(Cells(grid, {{1, 0, 0}, {1, 1, 0}, {1, 2, 1}}), "80,0,240,0 80,0,160,22 160,22,240,44");
    // Columns 1 and 2 at 22 pixels each; the title strip adds nothing.
    EXPECT_EQ(grid.GetColumnStackHeight(), 44);
}

TEST(GridWndTest, ScrollingHidesLinesAndAPastTheEndLineRefuses) {
    CGridWnd grid;
    ASSERT_EQ(grid.Setup(3, 4, 2, CELL_EDIT, 100, 108, 1, 0, 0, nullptr), 1);
    ASSERT_EQ(grid.BuildRows(), 1);
    // Line 2 over all rows is row 1's line 1; column 2 scrolled away.
    grid.SetScrollPosition(3, 2);
    ASSERT_EQ(grid.RecalcLayout(), 1);
    // Row 1's title shrinks to the 80 pixels of its one remaining line, and column 3 moves up to y
    // 44, directly below column 1.
    EXPECT_EQ(Cells(grid, {{1, 0, 0}, {1, 1, 1}, {1, 3, 1}, {2, 1, 0}, {0, 3, 0}}),
              "80,0,160,22 80,22,160,44 80,44,160,66 160,22,240,44 0,44,80,66");
    EXPECT_LT(grid.GetRow(1)->GetCell(2, 1)->GetRect().top, 0);  // the scrolled line is parked
    // Columns 0, 1 and 3 are stacked, 3 * 22 = 66.
    EXPECT_EQ(grid.GetColumnStackHeight(), 66);

    const std::string before = Cells(grid, {{1, 0, 0}, {2, 1, 1}});
    // Lines run from 0 to 4 here, so the total of 5 is the first number past the end. The refusal
    // comes from RecalcLayout, which must leave the earlier rectangles as they were.
    grid.SetScrollPosition(2, grid.GetTotalLineCount());
    EXPECT_EQ(grid.RecalcLayout(), 0);
    EXPECT_EQ(Cells(grid, {{1, 0, 0}, {2, 1, 1}}), before);
}

// Settings are made between Setup and BuildRows, and the built rows must then carry them. With
// three rows and three columns, index 3 is the first bad one for both.
TEST(GridWndTest, ConfigurationArraysRefuseBadIndices) {
    CGridWnd grid;
    ASSERT_EQ(grid.Setup(3, 3, 2, CELL_EDIT, 100, 108, 1, 0, RGB(1, 1, 1), nullptr), 1);
    EXPECT_EQ(grid.SetRowLines(0, 3), 0);  // the title row keeps its one line
    EXPECT_EQ(grid.SetRowLines(3, 3), 0);
    EXPECT_EQ(grid.ConfigureRow(2, 2, 0, {RGB(1, 0, 0)}), 0);  // colours must match the lines
    EXPECT_EQ(grid.ConfigureRow(3, 2, 0, {RGB(1, 0, 0), RGB(1, 0, 0)}), 0);
    EXPECT_EQ(grid.ConfigureRow(2, 3, 2, {RGB(1, 0, 0), RGB(2, 0, 0), RGB(3, 0, 0)}), 1);
    EXPECT_EQ(grid.SetColumnKind(2, CELL_UNUSED), 0);
    EXPECT_EQ(grid.SetColumnKind(3, CELL_EDIT), 0);
    // Row 1 still has the two lines from Setup, numbered 0 and 1, so 2 is out of range.
    EXPECT_EQ(grid.SetRowColor(1, 2, 0), 0);
    ASSERT_EQ(grid.BuildRows(), 1);
    EXPECT_EQ(grid.GetRowLineCount(2), 3);
    EXPECT_EQ(grid.GetRowCurrentLine(2), 2);
    EXPECT_EQ(grid.GetRow(2)->GetLineColor(2), RGB(3, 0, 0));
    // Row 2's lines are 0 to 2, hence 3 is refused even though it equals the line count.
    EXPECT_EQ(grid.SetRowCurrentLine(2, 3), 0);
    int row = 0, col = 0, line = 0;
    // With no current cell the call returns 0 and still writes its outputs: row starts at 0 here,
    // so the -1 can only come from the grid.
    EXPECT_EQ(grid.GetCurrentCell(&row, &col, &line), 0);
    EXPECT_EQ(row, -1);
    grid.SetCurrentCellFields({2, 2, 2});
    EXPECT_EQ(grid.GetCurrentCell(&row, &col, &line), 1);
    // Deleting the rows must also drop the current cell set just above, or it would point at a row
    // that is gone.
    EXPECT_EQ(grid.DeleteAllRows(), 1);
    EXPECT_EQ(grid.GetRowCount(), 0);
    EXPECT_EQ(grid.GetCurrentCell(&row, &col, &line), 0);
}

}  // namespace

namespace {

class GridNumberTextTest : public CCommaLocaleTest {};

TEST_P(GridNumberTextTest, NumbersAsTheGridChecksThem) {
    struct Case {
        const char* text;
        int number;
    };
    // Empty text counts as a number, and spaces around the digits are allowed. A dot needs a digit
    // after it, so "1." fails; ".5" fails too, while "-.5" passes. A comma, a plus sign or an
    // exponent is refused.
    const Case cases[] = {
        {"12", 1}, {"-3", 1}, {"1.5", 1}, {"", 1}, {"  7 ", 1}, {"0.5", 1}, {"-.5", 1},
        {"1.", 0}, {"5.", 0}, {".5", 0}, {"1.2.3", 0}, {"-", 0}, {"1a2", 0}, {"1,5", 0}, {"--1", 0},
        {"+1", 0}, {"1e5", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CGridWnd::IsNumberText(c.text), c.number);
    }
}

// Bool() runs the whole table twice, with false and with true. Both runs share the same expected
// results, so the check must not vary with the fixture's setting.
INSTANTIATE_TEST_SUITE_P(Locales, GridNumberTextTest, testing::Bool(), CommaLocaleName);

}  // namespace
