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

namespace {

// The notch dialogs' grid shape: a title row and one group of `sizes` lines,
// the name columns and one value column (2), the base on line `base`.
void BuildOneGroup(CSizeValueGrid* grid, int sizes, int base, int baseEditable) {
    std::vector<COLORREF> colours(static_cast<std::size_t>(sizes), RGB(0, 0, 255));
    ASSERT_EQ(grid->Setup(2, 3, 1, CELL_EDIT, 107, 109, 1, 0, RGB(0, 255, 0), nullptr), 1);
    ASSERT_EQ(grid->ConfigureRow(1, sizes, base, colours), 1);
    ASSERT_EQ(grid->BuildRows(), 1);
    grid->SetAutoAppendLine(0)->SetAutoAppendColumn(0)->SetAutoAppendRow(0);
    grid->SetClientSize({400, 300});
    grid->RecalcLayout();
    grid->SetBaseLineEditable(baseEditable);
}

}  // namespace

// Every key a grid's edit hands to the moves, in a style of one, two and three
// sizes, from every editable line: the move ends on an editable cell of the
// value column (one size: the same cell) and returns. A single line once made
// Down and Up hand over to each other until the stack ran out.
TEST(SizeValueGridTest, EveryMoveEndsInGridsOfOneTwoAndThreeSizes) {
    struct Key {
        const char* name;
        int (CGridWnd::*move)();
    };
    const Key keys[] = {{"Down (Enter)", &CGridWnd::MoveDown}, {"Up", &CGridWnd::MoveUp},
                        {"Right", &CGridWnd::MoveRight},       {"Left", &CGridWnd::MoveLeft},
                        {"Tab", &CGridWnd::OnTab}};
    // Expected line after the key from each start line; -1 for no start.
    struct Case {
        int sizes, base, baseEditable;
        int down[3], up[3];
    };
    const Case cases[] = {
        {1, 0, 1, {0, -1, -1}, {0, -1, -1}},
        {2, 0, 1, {1, 0, -1}, {1, 0, -1}},
        {2, 0, 0, {-1, 1, -1}, {-1, 1, -1}},
        {2, 1, 0, {0, -1, -1}, {0, -1, -1}},
        {3, 1, 1, {1, 2, 1}, {1, 0, 1}},
        {3, 1, 0, {2, -1, 0}, {2, -1, 0}},
        {3, 0, 0, {-1, 2, 1}, {-1, 1, 1}},
    };
    for (const Case& c : cases) {
        for (int start = 0; start < c.sizes; ++start) {
            if (c.down[start] < 0) continue;
            for (const Key& k : keys) {
                SCOPED_TRACE(std::to_string(c.sizes) + " sizes, base " + std::to_string(c.base) +
                             (c.baseEditable ? " editable" : " protected") + ", from line " + std::to_string(start) +
                             ", " + k.name);
                CSizeValueGrid grid;
                BuildOneGroup(&grid, c.sizes, c.base, c.baseEditable);
                ASSERT_EQ(grid.SetCurrentCell(1, 2, start), 1);
                grid.OnInPlaceText("12");
                EXPECT_EQ((grid.*k.move)(), 1);
                const CGridCellAddr at = Current(grid);
                EXPECT_EQ(at.row, 1);
                EXPECT_EQ(at.col, 2);
                // With one value column Left, Right and Tab stay where they are.
                const bool vertical = k.move == &CGridWnd::MoveDown || k.move == &CGridWnd::MoveUp;
                const int expected = !vertical ? start : k.move == &CGridWnd::MoveDown ? c.down[start] : c.up[start];
                EXPECT_EQ(at.line, expected);
                EXPECT_EQ(grid.GetCellText(1, 2, start), "12");
            }
        }
    }
}
