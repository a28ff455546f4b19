// The header grid's model: growing on SetCell, border drags with their
// minimum, scrolling that keeps the headers, moves that wrap over editable
// columns, the current cell going with its row, the header choices and the
// cells' font.

#include "platform/RecordingDC.h"
#include "settings/ViewSettings.h"
#include "widgets/AutoSizeGrid.h"
#include "widgets/HeaderGrid.h"
#include "widgets/grid/GridWnd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class CHeaderLog : public IHeaderGridOwner {
public:
    void OnHeaderCellLeaving(CHeaderGridWnd*) override { log.push_back("leaving"); }
    void OnHeaderCellEntered(CHeaderGridWnd*) override { log.push_back("entered"); }
    void OnHeaderTextChanged(CHeaderGridWnd*) override { log.push_back("text"); }
    std::vector<std::string> log;
};

// Fabrics by colour: 4 body rows, 3 body columns, all editable.
void FillFabrics(CHeaderGridWnd* grid) {
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 4; ++col)
            grid->SetCell(row, col, std::to_string(row) + ":" + std::to_string(col), RGB(row * 10, col * 10, 0));
    for (int i = 1; i < 5; ++i) grid->SetRowFormat(i, kHeaderRowHeight, 1);
    for (int i = 1; i < 4; ++i) grid->SetColumnFormat(i, kHeaderColumnWidth, 1);
}

TEST(HeaderGridTest, SetCellGrowsTheTable) {
    CHeaderGridWnd grid;
    grid.SetCell(3, 2, "x", 7);
    int rows = 0, cols = 0;
    EXPECT_EQ(grid.GetSize(&rows, &cols), 3);
    EXPECT_EQ(rows, 4);
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(grid.GetRowHeight(r), 22);
        EXPECT_EQ(grid.GetRowFlag(r), 0);
    }
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(grid.GetColumnWidth(c), 70);
        EXPECT_EQ(grid.GetColumnFlag(c), 0);
    }
    std::string text;
    UINT value = 0;
    ASSERT_EQ(grid.GetCell(3, 2, &text, &value), 1);
    EXPECT_EQ(text, "x");
    EXPECT_EQ(value, 7u);
    EXPECT_EQ(grid.GetCell(1, 1, &text, &value), 1);
    EXPECT_EQ(text, "");
    EXPECT_EQ(grid.GetCell(4, 0, &text, &value), 0);
    EXPECT_EQ(grid.GetRowHeight(9), 0);
}

// Only a flag of 1 makes a column editable: 0 and 2 alike keep it closed.
TEST(HeaderGridTest, ClicksOpenEditableCellsAndNotifyAroundTheChange) {
    for (int closed : {0, 2}) {
        SCOPED_TRACE(closed);
        CHeaderGridWnd grid;
        FillFabrics(&grid);
        grid.SetColumnFormat(2, 70, closed);
        CHeaderLog owner;
        grid.SetOwner(&owner);
        grid.OnLButtonDown(75, 30);  // body (1, 1)
        EXPECT_EQ(grid.GetInPlace().region, CHeaderGridWnd::REGION_BODY);
        EXPECT_EQ(grid.GetEditText(), "1:1");
        EXPECT_EQ(grid.GetInPlace().rect, CRect(70, 22, 139, 43));
        grid.OnLButtonDown(145, 30);  // column 2 is not editable
        EXPECT_EQ(grid.GetInPlace().region, CHeaderGridWnd::REGION_NONE);
        int row, col;
        EXPECT_EQ(grid.GetCurrentCell(&row, &col), 0);
        grid.OnLButtonDown(10, 10);  // the corner
        EXPECT_EQ(owner.log, (std::vector<std::string>{"entered", "leaving", "entered", "entered"}));
        grid.SetCurrentCell(0, 1);
        EXPECT_EQ(grid.GetInPlace().region, CHeaderGridWnd::REGION_HEADER_ROW);
        grid.SetCurrentCell(2, 0);
        EXPECT_EQ(grid.GetInPlace().region, CHeaderGridWnd::REGION_HEADER_COLUMN);
    }
}

TEST(HeaderGridTest, BorderDragsStopAtTenPixels) {
    CHeaderGridWnd grid;
    FillFabrics(&grid);
    // Row 2's bottom border in the header column: y = 22 + 22 + 22 = 66.
    grid.OnMouseMove(10, 66);
    EXPECT_EQ(grid.GetCursorId(), IDC_HEADER_ROW_RESIZE);
    grid.OnMouseMove(139, 10);
    EXPECT_EQ(grid.GetCursorId(), IDC_HEADER_COLUMN_RESIZE);
    grid.OnLButtonDown(10, 66);
    ASSERT_EQ(grid.IsResizing(), 1);
    grid.OnMouseMove(10, 30);
    EXPECT_EQ(grid.GetRowHeight(2), 10);
    grid.OnMouseMove(10, 80);
    EXPECT_EQ(grid.GetRowHeight(2), 36);
    grid.OnLButtonUp(10, 80);
    EXPECT_EQ(grid.IsResizing(), 0);
}

TEST(HeaderGridTest, ScrollingKeepsTheHeaders) {
    CHeaderGridWnd grid;
    FillFabrics(&grid);
    grid.SetClientSize({150, 60});
    ASSERT_TRUE(grid.GetScrollBar(true).shown);
    EXPECT_EQ(grid.GetScrollBar(true).max, 3);
    grid.OnScroll(true, SB_LINEDOWN, 0);
    grid.OnScroll(false, SB_BOTTOM, 0);
    EXPECT_EQ(grid.GetFirstRow(), 2);
    EXPECT_EQ(grid.GetFirstColumn(), 3);
    EXPECT_EQ(grid.GetCellRect(0, 0), CRect(0, 0, 70, 22));
    EXPECT_EQ(grid.GetCellRect(2, 0), CRect(0, 22, 70, 44));
    EXPECT_EQ(grid.GetCellRect(0, 3), CRect(70, 0, 140, 22));
    EXPECT_TRUE(grid.GetCellRect(1, 1).IsRectEmpty());
    // Scrolling to a cell brings it into view one step at a time.
    grid.SetCurrentCell(1, 1);
    EXPECT_EQ(grid.GetFirstRow(), 1);
    EXPECT_EQ(grid.GetFirstColumn(), 1);
}

TEST(HeaderGridTest, ANewTextRepaintsOnlyItsCell) {
    CHeaderGridWnd grid;
    FillFabrics(&grid);
    grid.SetClientSize({150, 60});
    int whole = 0;
    std::vector<CRect> cells;
    grid.SetRepaintHook([&] { ++whole; });
    grid.SetRectRepaintHook([&](const CRect& r) { cells.push_back(r); });
    grid.SetCell(1, 1, "new", 0);
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_EQ(cells[0], CRect(70, 22, 140, 44));
    grid.SetCell(2, 2, "partly shown", 0);  // right of the client edge in part
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[1], CRect(140, 44, 210, 66));
    grid.SetCell(4, 3, "below the client", 0);
    grid.OnScroll(true, SB_LINEDOWN, 0);
    whole = 0;
    grid.SetCell(1, 1, "scrolled away", 0);
    EXPECT_EQ(cells.size(), 2u);
    EXPECT_EQ(whole, 0);
    grid.SetCell(6, 1, "grows", 0);  // a new row repaints everything
    EXPECT_EQ(whole, 1);
    EXPECT_EQ(cells.size(), 2u);
}

TEST(HeaderGridTest, MovesWrapOverEditableColumnsAndRows) {
    for (int closed : {0, 2}) {
        SCOPED_TRACE(closed);
        CHeaderGridWnd grid;
        FillFabrics(&grid);
        grid.SetColumnFormat(1, 70, closed);
        grid.SetCurrentCell(1, 3);
        grid.MoveRight();  // wraps past column 1 (not editable) to 2
        int row, col;
        grid.GetCurrentCell(&row, &col);
        EXPECT_EQ(col, 2);
        grid.MoveLeft();
        grid.GetCurrentCell(&row, &col);
        EXPECT_EQ(col, 3);
        grid.SetRowFormat(2, 22, closed);
        grid.SetRowFormat(3, 22, closed);
        grid.SetRowFormat(4, 22, closed);
        grid.MoveDown();  // the only editable row: it stays
        grid.GetCurrentCell(&row, &col);
        EXPECT_EQ(row, 1);
        // Tab in the header column goes down.
        grid.SetRowFormat(3, 22, 1);
        grid.SetCurrentCell(1, 0);
        grid.OnTab(false);
        grid.GetCurrentCell(&row, &col);
        EXPECT_EQ(row, 3);
    }
}

TEST(HeaderGridTest, DeletingRowsAndColumnsMovesTheCurrentCell) {
    CHeaderGridWnd grid;
    FillFabrics(&grid);
    int row, col;
    grid.SetCurrentCell(3, 2);
    grid.DeleteRow(1);
    grid.GetCurrentCell(&row, &col);
    EXPECT_EQ(row, 2);
    grid.InsertColumn(1, 50, 1);
    grid.GetCurrentCell(&row, &col);
    EXPECT_EQ(col, 3);
    std::string text;
    grid.GetCell(2, 3, &text, nullptr);
    EXPECT_EQ(text, "3:2");
    grid.DeleteRow(2);
    EXPECT_EQ(grid.GetCurrentCell(&row, &col), 0);
    grid.InsertRow(7, 22, 1);  // past the end: ignored
    int rows;
    grid.GetSize(&rows, nullptr);
    EXPECT_EQ(rows, 3);
}

}  // namespace

namespace {

// Each drop-down keeps its own list, sorted by UTF-8 bytes, a repeated text
// after its equal; clearing one leaves the other.
TEST(HeaderGridTest, HeaderChoicesKeepTheirOrderPerDropDown) {
    CHeaderGridWnd grid;
    int repaints = 0;
    grid.SetRepaintHook([&] { ++repaints; });
    for (const char* size : {"M", "XL", "L", "S", "M"}) grid.AddColumnHeaderChoice(size);
    for (const char* measure : {"臀围", "胸围", "腰围"}) grid.AddRowHeaderChoice(measure);
    EXPECT_EQ(grid.GetColumnHeaderChoices(), (std::vector<std::string>{"L", "M", "M", "S", "XL"}));
    EXPECT_EQ(grid.GetRowHeaderChoices(), (std::vector<std::string>{"胸围", "腰围", "臀围"}));
    EXPECT_EQ(repaints, 8) << "the window hears of every change";
    const int serial = grid.GetChoiceSerial();
    grid.ClearColumnHeaderChoices();
    EXPECT_TRUE(grid.GetColumnHeaderChoices().empty());
    EXPECT_EQ(grid.GetRowHeaderChoices().size(), 3u);
    EXPECT_GT(grid.GetChoiceSerial(), serial);
    grid.ClearRowHeaderChoices();
    for (const char* fabric : {"面料", "衬", "里料"}) grid.AddRowHeaderChoice(fabric);
    EXPECT_EQ(grid.GetRowHeaderChoices(), (std::vector<std::string>{"衬", "里料", "面料"}));
}

// Every cell's text, of the plain grid and of the size table, is drawn in
// the cells' font: 13 pixels, normal weight, the program's text face.
TEST(HeaderGridTest, CellsDrawInTheCellFont) {
    const LOGFONT saved = g_TextToolFont;
    g_TextToolFont.SetFaceName("DejaVu Serif");
    CHeaderGridWnd plain;
    FillFabrics(&plain);
    CAutoSizeGridWnd sizes;
    FillFabrics(&sizes);
    for (CHeaderGridWnd* grid : {&plain, static_cast<CHeaderGridWnd*>(&sizes)}) {
        CRecordingDC dc;
        grid->SetClientSize(CSize(400, 200));
        grid->Paint(&dc);
        int texts = 0;
        LOGFONT font{};
        bool fontSet = false;
        for (const SDCCall& call : dc.GetCalls()) {
            if (call.kind == SDCCall::EKind::SelectFont) {
                font = call.font;
                fontSet = true;
            }
            if (call.kind != SDCCall::EKind::TextOut) continue;
            ++texts;
            ASSERT_TRUE(fontSet) << call.text;
            EXPECT_EQ(font.lfHeight, -13) << call.text;
            EXPECT_EQ(font.lfWeight, FW_NORMAL) << call.text;
            EXPECT_STREQ(font.lfFaceName, "DejaVu Serif") << call.text;
        }
        EXPECT_EQ(texts, 20);
    }
    g_TextToolFont = saved;
}

}  // namespace
