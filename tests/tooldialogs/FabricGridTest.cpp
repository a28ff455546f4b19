// The fabric grid of the piece dialogs: names and copies side by side with
// one grid column per fabric line, the lines read back as typed, an empty
// line appended once the current cell moves while the last line holds text,
// and a mouse that ignores mere moves and presses on the copies header.
#include "tooldialogs/FabricGrid.h"

#include "platform/TextMetrics.h"
#include "widgets/grid/GridCell.h"
#include "widgets/grid/GridRow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

CRect CellRect(const CGridWnd& grid, int row, int col, int line) {
    return grid.GetRow(row)->GetCell(col + 1, line + 1)->GetRect();
}

CPoint CentreOf(const CGridWnd& grid, int row, int col, int line) {
    return CellRect(grid, row, col, line).CenterPoint();
}

class FabricGridTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_grid.SetClientSize(CSize(400, 300));
        m_grid.ShowLines({{"Shell", "2"}, {"Lining", "1"}}, "Fabric name", "Copies");
    }
    CFabricGrid m_grid;
};

}  // namespace

TEST_F(FabricGridTest, NamesAndCopiesStandSideBySideOneGridColumnPerLine) {
    EXPECT_TRUE(m_grid.GetRowsAcross());
    EXPECT_EQ(m_grid.GetRowCount(), 2);
    EXPECT_EQ(m_grid.GetColumnCount(), 4);
    EXPECT_EQ(m_grid.GetCellText(0, 1, 0), "Fabric name");
    EXPECT_EQ(m_grid.GetCellText(1, 1, 0), "Copies");
    EXPECT_EQ(m_grid.GetLines(), (std::vector<CFabricLine>{{"Shell", "2"}, {"Lining", "1"}}));
    // The names to the left of the copies, each line one screen row lower.
    const CRect name = CellRect(m_grid, 0, 2, 0), copies = CellRect(m_grid, 1, 2, 0);
    EXPECT_EQ(name.Width(), 135);
    // The copies as wide as their title needs, with a margin either side;
    // never narrower than 35 (a short title).
    const CGridCell* copiesTitle = m_grid.GetRow(1)->GetCell(2, 1);
    ASSERT_TRUE(copiesTitle && copiesTitle->GetFont());
    const int titleWidth = int(GetScreenTextMetrics().GetTextExtent(*copiesTitle->GetFont(), "Copies").cx);
    EXPECT_EQ(copies.Width(), std::max(35, titleWidth + 12));
    EXPECT_GT(copies.Width(), titleWidth);
    EXPECT_LE(name.right, copies.left);
    EXPECT_EQ(name.top, copies.top);
    EXPECT_EQ(CellRect(m_grid, 0, 3, 0).top, name.bottom);
    // A name is chosen from the offered ones or typed; copies are typed.
    EXPECT_EQ(m_grid.GetRow(0)->GetCell(3, 1)->GetKind(), CELL_DROP_LIST);
    EXPECT_EQ(m_grid.GetRow(1)->GetCell(3, 1)->GetKind(), CELL_EDIT);

    CFabricGrid shortTitle;
    shortTitle.SetClientSize(CSize(400, 300));
    shortTitle.ShowLines({{"Shell", "2"}}, "Fabric name", "#");
    EXPECT_EQ(CellRect(shortTitle, 1, 2, 0).Width(), 35);

    // Shown again for another piece: nothing of the earlier lines is left.
    m_grid.ShowLines({}, "Fabric name", "Copies");
    EXPECT_EQ(m_grid.GetColumnCount(), 2);
    EXPECT_TRUE(m_grid.GetLines().empty());
    EXPECT_EQ(m_grid.GetCurrentLine(), -1);
}

// A piece without fabrics shows only the headers; a press on the names
// header makes it current, and since the last column holds text an empty
// line follows. A press on a line's name opens the list of names there, and
// a line whose text is typed gets an empty line after it once the current
// cell moves on.
TEST_F(FabricGridTest, AnEmptyLineFollowsOnceTheCurrentCellMovesPastText) {
    m_grid.ShowLines({}, "Fabric name", "Copies");
    ASSERT_EQ(m_grid.OnLButtonDown(CentreOf(m_grid, 0, 1, 0).x, CentreOf(m_grid, 0, 1, 0).y), 1);
    ASSERT_EQ(m_grid.GetColumnCount(), 3);
    EXPECT_EQ(m_grid.GetLines(), std::vector<CFabricLine>{{}});

    CPoint at = CentreOf(m_grid, 0, 2, 0);
    m_grid.OnLButtonDown(at.x, at.y);
    m_grid.OnLButtonUp(at.x, at.y);
    EXPECT_EQ(m_grid.GetInPlace().control, CGridWnd::INPLACE_LIST);
    EXPECT_EQ(m_grid.GetCurrentLine(), 0);
    m_grid.OnInPlaceText("Wool");
    at = CentreOf(m_grid, 1, 2, 0);
    m_grid.OnLButtonDown(at.x, at.y);
    m_grid.OnLButtonUp(at.x, at.y);
    EXPECT_EQ(m_grid.GetInPlace().control, CGridWnd::INPLACE_EDIT);
    m_grid.OnInPlaceText("3");
    EXPECT_EQ(m_grid.GetLines(), (std::vector<CFabricLine>{{"Wool", "3"}, {}}));
    EXPECT_EQ(FabricLineCopies(m_grid.GetLines()[0]), 3);
}

// The copies column's header takes no press: nothing becomes current and no
// line is added (the names header does take one, see above). Moving the
// mouse, even over a column border, changes nothing.
TEST_F(FabricGridTest, APressOnTheCopiesHeaderAndMereMovesDoNothing) {
    const CPoint head = CentreOf(m_grid, 1, 1, 0);
    EXPECT_EQ(m_grid.OnLButtonDown(head.x, head.y), 0);
    EXPECT_EQ(m_grid.GetColumnCount(), 4);
    EXPECT_EQ(m_grid.GetCurrentLine(), -1);
    EXPECT_EQ(m_grid.GetInPlace().control, CGridWnd::INPLACE_NONE);

    const CRect name = CellRect(m_grid, 0, 2, 0);
    const CPoint border(name.right - 1, (name.top + name.bottom) / 2);
    m_grid.OnMouseMove(border.x, border.y);
    EXPECT_EQ(m_grid.GetCursorKind(), GRID_CURSOR_ARROW);
    // The same place in a plain grid shows the border cursor.
    CGridWnd plain;
    plain.SetClientSize(CSize(400, 300));
    plain.Setup(2, 4, 1, CELL_EDIT, 103, 111, 1, 0, 0x00FF00, nullptr);
    plain.BuildRows();
    plain.SetRowLineWidth(0, 135);
    plain.SetRowLineWidth(1, 35);
    ASSERT_EQ(CellRect(plain, 0, 2, 0), name);
    plain.OnMouseMove(border.x, border.y);
    EXPECT_EQ(plain.GetCursorKind(), GRID_CURSOR_SIZE_WE);
}
