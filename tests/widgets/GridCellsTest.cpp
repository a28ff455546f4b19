// The grid's current cell: addresses over all rows, scrolling a cell into
// view, the in-place control by cell kind, the arrow-key moves in both layouts
// and hit tests.

#include "GridFixtures.h"
#include "widgets/grid/GridWnd.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A grid of 3 rows (title and two data rows) of 4 columns and 2 lines each.
struct BuiltGrid {
    BuiltGrid(int gridStyle, int lines = 2, int titleStyle = 108) {
        EXPECT_EQ(grid.Setup(3, 4, lines, CELL_EDIT, gridStyle, titleStyle, 1, 0, 0, nullptr), 1);
        EXPECT_EQ(grid.BuildRows(), 1);
    }
    std::string Current() const {
        int row = 0, col = 0, line = 0;
        grid.GetCurrentCell(&row, &col, &line);
        return std::to_string(row) + "," + std::to_string(col) + "," + std::to_string(line);
    }
    CGridWnd grid;
};

TEST(GridCellsTest, GlobalLinesCountOverAllRows) {
    BuiltGrid g(100);
    EXPECT_EQ(g.grid.GetGlobalLineIndex(1, 0), 1);
    EXPECT_EQ(g.grid.GetGlobalLineIndex(2, 1), 4);
    EXPECT_EQ(g.grid.GetGlobalLineIndex(2, 2), -1);
    int row = 0, line = 0;
    EXPECT_EQ(g.grid.GlobalLineToRowLine(1, &row, &line), 1);
    EXPECT_EQ(row * 10 + line, 10);
    EXPECT_EQ(g.grid.GlobalLineToRowLine(5, &row, &line), 0);
    EXPECT_EQ(row, -1);
    EXPECT_EQ(g.grid.GetCellText(3, 0, 0), "Error");
    EXPECT_EQ(g.grid.SetCellText(1, 3, 1, "5"), 1);
    EXPECT_EQ(g.grid.GetCellText(1, 3, 1), "5");
    EXPECT_FALSE(g.grid.IsLineEmpty(1, 1));
    EXPECT_TRUE(g.grid.IsLineEmpty(1, 0));
    EXPECT_FALSE(g.grid.IsRowEmpty(1));
    EXPECT_TRUE(g.grid.IsRowEmpty(2));
}

TEST(GridCellsTest, InPlaceControlByKind) {
    BuiltGrid g(104);  // rows stacked: column 0 head combo, column 1 title combo
    g.grid.SetClientSize({1000, 1000});
    g.grid.SetCellText(1, 1, 0, "S");
    struct Case {
        const char* name;
        int row, col, line;
        CGridWnd::EInPlace control;
        std::string rect;
    };
    // Row 1 lies at y 22 to 66: head (0,22,80,66), lines of column 1 at x 80.
    const Case cases[] = {
        {"edit on the cell", 1, 3, 1, CGridWnd::INPLACE_EDIT, "240,44,320,66"},
        {"line title: room for check and swatch", 1, 1, 0, CGridWnd::INPLACE_COMBO, "98,22,150,222"},
        {"row head: room for the check box", 1, 0, 0, CGridWnd::INPLACE_COMBO, "25,22,80,222"},
        {"drop list on a title cell", 0, 2, 0, CGridWnd::INPLACE_LIST, "160,0,240,200"},
        {"read-only title", 0, 0, 0, CGridWnd::INPLACE_NONE, "0,0,0,0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(g.grid.SetCurrentCell(c.row, c.col, c.line), 1);
        EXPECT_EQ(g.grid.GetInPlace().control, c.control);
        EXPECT_EQ(GridRectText(g.grid.GetInPlace().rect), c.rect);
        EXPECT_EQ(g.grid.GetEditCell(), (CGridCellAddr{c.row, c.col, c.line}));
        EXPECT_EQ(g.Current(), std::to_string(c.row) + "," + std::to_string(c.col) + "," + std::to_string(c.line));
    }
    EXPECT_EQ(g.grid.GetInPlace().text, "");
    g.grid.SetCurrentCell(1, 1, 0);
    EXPECT_EQ(g.grid.GetInPlace().text, "S");
    EXPECT_EQ(g.grid.SetCurrentCell(1, 4, 0), 0);
    EXPECT_EQ(g.grid.GetInPlace().control, CGridWnd::INPLACE_NONE);
}

// A row head's combo box leaves room on its left for the check box, or for
// the expand glyph of a collapsible row, whichever of the two the grid shows.
TEST(GridCellsTest, ARowHeadsComboLeavesRoomForTheCheckBoxOrTheExpandGlyph) {
    struct Case {
        const char* name;
        int checks, collapse;
        std::string rect;
    };
    const Case cases[] = {
        {"neither", 0, 0, "0,22,80,222"},
        {"check box", 1, 0, "25,22,80,222"},
        {"expand glyph", 0, 1, "40,22,80,222"},
        {"both", 1, 1, "40,22,80,222"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CGridWnd grid;
        ASSERT_EQ(grid.Setup(3, 4, 2, CELL_EDIT, 104, 108, 1, 0, 0, nullptr), 1);
        grid.SetRowCollapse(c.collapse);
        ASSERT_EQ(grid.BuildRows(), 1);
        grid.SetShowChecks(c.checks);
        grid.SetClientSize({1000, 1000});
        // As painting leaves it: a collapsible row of two lines shows its glyph.
        grid.GetRow(1)->UpdateExpandState();
        ASSERT_EQ(grid.SetCurrentCell(1, 0, 0), 1);
        EXPECT_EQ(grid.GetInPlace().control, CGridWnd::INPLACE_COMBO);
        EXPECT_EQ(GridRectText(grid.GetInPlace().rect), c.rect);
    }
}

TEST(GridCellsTest, ScrollingIntoViewStopsAtTheTarget) {
    {
        SCOPED_TRACE("rows across, a client narrower than a line");
        BuiltGrid g(100);
        g.grid.SetClientSize({50, 1000});
        ASSERT_EQ(g.grid.SetCurrentCell(2, 2, 1), 1);
        EXPECT_EQ(g.grid.GetFirstLine(), 4);  // the target's own line is the first shown
        EXPECT_EQ(g.grid.GetRow(2)->GetCell(3, 2)->GetRect().left, 80);
    }
    {
        SCOPED_TRACE("rows stacked, a low client");
        BuiltGrid g(104);
        g.grid.SetClientSize({1000, 50});
        ASSERT_EQ(g.grid.SetCurrentCell(2, 2, 1), 1);
        EXPECT_EQ(g.grid.GetFirstLine(), 3);
        ASSERT_EQ(g.grid.SetCurrentCell(1, 2, 0), 1);  // back up: the line before the first
        EXPECT_EQ(g.grid.GetFirstLine(), 1);
    }
    {
        SCOPED_TRACE("rows stacked, a narrow client scrolls columns");
        BuiltGrid g(104);
        g.grid.SetClientSize({200, 1000});
        ASSERT_EQ(g.grid.SetCurrentCell(1, 3, 0), 1);
        EXPECT_EQ(g.grid.GetFirstColumn(), 3);
        EXPECT_EQ(g.grid.GetRow(1)->GetCell(4, 1)->GetRect().left, 160);
    }
}

TEST(GridCellsTest, MovesWrapByLayout) {
    struct Case {
        const char* name;
        int style;
        int lines;
        CGridCellAddr from;
        char move;
        std::string to;
        int result;
    };
    const Case cases[] = {
        {"stacked down wraps to the next column", 104, 2, {2, 3, 1}, 'D', "1,2,0", 1},
        {"stacked down to the next row", 104, 2, {1, 2, 1}, 'D', "2,2,0", 1},
        {"stacked up on line 0 moves down", 104, 2, {2, 2, 0}, 'U', "2,2,1", 1},
        {"stacked up", 104, 2, {2, 2, 1}, 'U', "2,2,0", 1},
        {"stacked left in column 2 moves right", 104, 2, {1, 2, 0}, 'L', "1,3,0", 1},
        {"stacked left", 104, 2, {1, 3, 0}, 'L', "1,2,0", 1},
        {"stacked right wraps to the next row", 104, 2, {1, 3, 1}, 'R', "2,2,0", 1},
        {"stacked right wraps to row 1", 104, 2, {2, 3, 1}, 'R', "1,2,0", 1},
        {"across down is the next column", 100, 2, {1, 2, 0}, 'D', "1,3,0", 1},
        {"across down wraps to the next line", 100, 2, {1, 3, 0}, 'D', "1,2,1", 1},
        {"across up wraps to the last row", 100, 2, {1, 2, 0}, 'U', "2,3,1", 1},
        {"across right", 100, 2, {1, 2, 0}, 'R', "1,2,1", 1},
        {"across right on the last line goes left", 100, 2, {1, 2, 1}, 'R', "1,2,0", 1},
        {"across left on line 0 goes right", 100, 2, {2, 3, 0}, 'L', "2,3,1", 1},
        {"across one-line rows: right does nothing", 100, 1, {1, 2, 0}, 'R', "1,2,0", 0},
        {"across one-line rows: left does nothing", 100, 1, {1, 2, 0}, 'L', "1,2,0", 0},
        {"not from a title cell", 100, 2, {1, 1, 0}, 'D', "1,1,0", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BuiltGrid g(c.style, c.lines);
        g.grid.SetCurrentCellFields(c.from);
        int result = 0;
        switch (c.move) {
        case 'D': result = g.grid.MoveDown(); break;
        case 'U': result = g.grid.MoveUp(); break;
        case 'L': result = g.grid.MoveLeft(); break;
        default: result = g.grid.MoveRight(); break;
        }
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(g.Current(), c.to);
    }
}

// With automatic appending a move grows a spare line or column ahead of it,
// trims an empty one behind it, and keeps a spare column after it.
TEST(GridCellsTest, MovesGrowAndTrimTheGrid) {
    enum { LINES = 1, COLUMNS = 2 };
    struct Case {
        const char* name;
        int style, cols, lines, append;
        CGridCellAddr filled;  // a cell given a text first (row -1: none)
        CGridCellAddr from;
        char move;
        std::string to;
        int colsAfter, linesAfter;  // the grid's columns, row 1's lines
    };
    const Case cases[] = {
        {"stacked down from the second-last line appends a line", 104, 4, 2, LINES, {-1, 0, 0}, {1, 2, 0}, 'D', "1,2,1", 4, 3},
        {"stacked down elsewhere appends nothing", 104, 4, 3, LINES, {-1, 0, 0}, {1, 2, 0}, 'D', "1,2,1", 4, 3},
        {"stacked up trims an empty last line", 104, 4, 3, LINES, {-1, 0, 0}, {1, 2, 1}, 'U', "1,2,0", 4, 2},
        {"stacked up keeps a last line beside a filled one", 104, 4, 3, LINES, {1, 3, 1}, {1, 2, 1}, 'U', "1,2,0", 4, 3},
        {"stacked right from the second-last column appends one", 104, 4, 2, COLUMNS, {-1, 0, 0}, {1, 2, 0}, 'R', "1,3,0", 5, 2},
        {"stacked left trims an empty last column", 104, 5, 2, COLUMNS, {-1, 0, 0}, {1, 3, 0}, 'L', "1,2,0", 4, 2},
        {"stacked left keeps the last column beside a filled one", 104, 5, 2, COLUMNS, {1, 3, 1}, {1, 3, 0}, 'L', "1,2,0", 5, 2},
        {"a filled last column gets a spare one after the move", 104, 4, 2, COLUMNS, {2, 3, 0}, {1, 2, 0}, 'D', "1,2,1", 5, 2},
        {"without appending nothing grows", 104, 4, 2, 0, {2, 3, 0}, {1, 2, 0}, 'D', "1,2,1", 4, 2},
        {"across right from the second-last line appends a line", 100, 4, 2, LINES, {-1, 0, 0}, {1, 2, 0}, 'R', "1,2,1", 4, 3},
        {"across left trims an empty last line", 100, 4, 3, LINES, {-1, 0, 0}, {1, 2, 1}, 'L', "1,2,0", 4, 2},
        {"across down from the second-last column appends one", 100, 4, 2, COLUMNS, {-1, 0, 0}, {1, 2, 0}, 'D', "1,3,0", 5, 2},
        {"across up trims an empty last column", 100, 5, 2, COLUMNS, {-1, 0, 0}, {1, 3, 0}, 'U', "1,2,0", 4, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CGridWnd grid;
        ASSERT_EQ(grid.Setup(3, c.cols, c.lines, CELL_EDIT, c.style, 108, 1, 0, 0, nullptr), 1);
        ASSERT_EQ(grid.BuildRows(), 1);
        grid.SetAutoAppendLine((c.append & LINES) != 0)->SetAutoAppendColumn((c.append & COLUMNS) != 0);
        if (c.filled.row >= 0) {
            ASSERT_EQ(grid.SetCellText(c.filled.row, c.filled.col, c.filled.line, "5"), 1);
        }
        grid.SetCurrentCellFields(c.from);
        int result = 0;
        switch (c.move) {
        case 'D': result = grid.MoveDown(); break;
        case 'U': result = grid.MoveUp(); break;
        case 'L': result = grid.MoveLeft(); break;
        default: result = grid.MoveRight(); break;
        }
        EXPECT_EQ(result, 1);
        int row = 0, col = 0, line = 0;
        grid.GetCurrentCell(&row, &col, &line);
        EXPECT_EQ(std::to_string(row) + "," + std::to_string(col) + "," + std::to_string(line), c.to);
        EXPECT_EQ(grid.GetColumnCount(), c.colsAfter);
        EXPECT_EQ(grid.GetRowLineCount(1), c.linesAfter);
    }
}

TEST(GridCellsTest, HitTestsCellsBordersAndAHiddenTitleRow) {
    BuiltGrid g(100, 2, 112);  // rows across, title row outside the window
    g.grid.SetClientSize({1000, 1000});
    struct Case {
        const char* name;
        CPoint p;
        int result;
        std::string cell;
    };
    // Row 1 stands at x 0 to 160, row 2 at 160 to 320; columns are 22 high.
    const Case cases[] = {
        {"a value cell", {100, 50}, 1, "1,2,1"},
        {"the next row's line title", {170, 30}, 1, "2,1,0"},
        {"on a column border", {161, 30}, 1, "-1,-1,-1"},
        {"past the rows", {330, 30}, 0, "-1,-1,-1"},
        {"outside the client", {-5, 30}, 0, "-1,-1,-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int row = 7, col = 7, line = 7;
        EXPECT_EQ(g.grid.HitTest(c.p.x, c.p.y, &row, &col, &line), c.result);
        EXPECT_EQ(std::to_string(row) + "," + std::to_string(col) + "," + std::to_string(line), c.cell);
    }
}

}  // namespace
