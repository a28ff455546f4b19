// The per-size value grid's protected base line: clicks, the four moves and
// paste step over it while it is protected and reach it while it is not.

#include "GridFixtures.h"
#include "widgets/grid/SizeValueGrid.h"

#include "platform/RecordingDC.h"

#include <gtest/gtest.h>

namespace {

CGridCellAddr Current(const CGridWnd& grid) {
    CGridCellAddr a;
    grid.GetCurrentCell(&a.row, &a.col, &a.line);
    return a;
}

// The table with row 1's base on its middle line, protected or not.
void BuildWithBase(CSizeValueGrid* grid, int editable) {
    BuildTable(grid);
    grid->SetRowCurrentLine(1, 1);
    grid->SetBaseLineEditable(editable);
}

TEST(SizeValueGridTest, ProtectedBaseLineTakesNoClick) {
    for (int editable : {0, 1}) {
        SCOPED_TRACE(editable);
        CSizeValueGrid grid;
        BuildWithBase(&grid, editable);
        CRecordingDC dc;
        grid.Paint(&dc);
        const CPoint base = CentreOf(grid, 1, 2, 1);
        grid.OnLButtonDown(base.x, base.y);
        grid.OnLButtonUp(base.x, base.y);
        if (editable) {
            EXPECT_EQ(Current(grid), (CGridCellAddr{1, 2, 1}));
            EXPECT_EQ(grid.GetInPlace().control, CGridWnd::INPLACE_EDIT);
        } else {
            EXPECT_EQ(grid.GetInPlace().control, CGridWnd::INPLACE_NONE);
            EXPECT_NE(Current(grid), (CGridCellAddr{1, 2, 1}));
        }
    }
}

TEST(SizeValueGridTest, MovesStepOverTheProtectedBaseLine) {
    struct Case {
        const char* name;
        int baseRow, baseLine, editable;
        CGridCellAddr from;
        int (CGridWnd::*move)();
        CGridCellAddr to;
    };
    const Case cases[] = {
        {"down over the base", 1, 1, 0, {1, 2, 0}, &CGridWnd::MoveDown, {1, 2, 2}},
        {"down onto an editable base", 1, 1, 1, {1, 2, 0}, &CGridWnd::MoveDown, {1, 2, 1}},
        {"down to a last base line stays", 2, 1, 0, {2, 2, 0}, &CGridWnd::MoveDown, {2, 2, 0}},
        {"up into the base group above its base", 1, 2, 0, {2, 2, 0}, &CGridWnd::MoveUp, {1, 2, 1}},
        {"up onto an editable base", 1, 2, 1, {2, 2, 0}, &CGridWnd::MoveUp, {1, 2, 2}},
        {"up over the base", 1, 1, 0, {1, 2, 2}, &CGridWnd::MoveUp, {1, 2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSizeValueGrid grid;
        BuildTable(&grid);
        grid.SetInitialHighlightRow(c.baseRow);
        grid.SetRowCurrentLine(c.baseRow, c.baseLine);
        grid.SetBaseLineEditable(c.editable);
        ASSERT_EQ(grid.SetCurrentCell(c.from.row, c.from.col, c.from.line), 1);
        (grid.*c.move)();
        EXPECT_EQ(Current(grid), c.to);
    }
}

TEST(SizeValueGridTest, LeftAndRightNeedTwoValueColumns) {
    CSizeValueGrid grid;
    ASSERT_EQ(grid.Setup(3, 3, 2, CELL_EDIT, 104, 108, 1, 0, RGB(255, 0, 0), nullptr), 1);
    ASSERT_EQ(grid.BuildRows(), 1);
    grid.SetCurrentCell(1, 2, 1);
    EXPECT_EQ(grid.MoveRight(), 1);
    EXPECT_EQ(grid.MoveLeft(), 1);
    EXPECT_EQ(Current(grid), (CGridCellAddr{1, 2, 1}));
}

TEST(SizeValueGridTest, PasteLeavesTheProtectedBaseLine) {
    for (int editable : {0, 1}) {
        SCOPED_TRACE(editable);
        CSizeValueGrid grid;
        BuildWithBase(&grid, editable);
        grid.EnableRangeSelect(1);
        // A 1 x 5 buffer from column 3, pasted over column 2's five lines.
        grid.SelectRange(1, 3, 0, 2, 3, 1);
        grid.Copy();
        grid.SelectRange(1, 2, 0, 2, 2, 1);
        grid.Paste();
        EXPECT_EQ(grid.GetCellText(1, 2, 0), "1.3.0");
        EXPECT_EQ(grid.GetCellText(1, 2, 1), editable ? "1.3.1" : "1.2.1");
        EXPECT_EQ(grid.GetCellText(2, 2, 1), "2.3.1");
    }
}

}  // namespace
