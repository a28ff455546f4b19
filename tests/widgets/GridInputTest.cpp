// The grid model driven the way its window drives it: structure editing and
// the user commands, clicks with check boxes, swatches, border drags and the
// automatic spare column, the right click with its value menu, range input,
// the copy buffer and the wheel. No window: the owner is a recorder.

#include "GridFixtures.h"
#include "widgets/grid/GridOwner.h"
#include "widgets/grid/GridWnd.h"
#include "widgets/grid/LengthMenu.h"
#include "LengthMenuTable.h"

#include "platform/PopupMenu.h"
#include "platform/RecordingDC.h"
#include "platform/RecordingReporter.h"
#include "platform/ResourceStrings.h"
#include "settings/ViewSettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What the owner heard, one text per notice, in order.
class CRecordingOwner : public IGridOwner {
public:
    // The two notices without an address leave a bare word. Tests compare the whole log, so both
    // the order and the number of notices count.
    void OnGridTextChanged(CGridWnd*) override { log.push_back("text"); }
    void OnGridCellChosen(CGridWnd*) override { log.push_back("chosen"); }
    // A line of -1 stands for the row's own check box, so "check 1 -1 0" reads: row 1, the row
    // check, now off.
    void OnGridCheckChanged(CGridWnd*, int row, int line, int state) override {
        log.push_back("check " + std::to_string(row) + " " + std::to_string(line) + " " + std::to_string(state));
    }
    // The colour is logged as the decimal value of the COLORREF, so an expected text has to be
    // built with std::to_string(RGB(...)) as well.
    void OnGridLineColorChosen(CGridWnd*, int row, int line, COLORREF colour) override {
        log.push_back("colour " + std::to_string(row) + " " + std::to_string(line) + " " + std::to_string(colour));
    }
    void OnGridRangeInput(CGridWnd*, int row, int col, int line) override {
        log.push_back("range " + std::to_string(row) + " " + std::to_string(col) + " " + std::to_string(line));
    }
    // Public so that a test can clear it between steps and check the notices of the next step
    // alone.
    std::vector<std::string> log;
};

// Joins one column's texts from row 1 down, leaving out the title row, with one space between
// cells. Empty cells still get their separator, so the five lines of BuildTable's table give four
// spaces when the column is empty. Columns count from 0 here, unlike in GetCell.
std::string Column(const CGridWnd& grid, int col) {
    std::string s;
    for (int row = 1; row < grid.GetRowCount(); ++row)
        for (int line = 0; line < grid.GetRowLineCount(row); ++line)
            s += (row == 1 && line == 0 ? "" : " ") + grid.GetCellText(row, col, line);
    return s;
}

TEST(GridStructureTest, ColumnsLinesAndRowsKeepTheGridConsistent) {
    CGridWnd grid;
    BuildTable(&grid);
    // Columns 0 and 1 never go, nothing goes before column 2.
    EXPECT_EQ(grid.DeleteColumn(1), 0);
    EXPECT_EQ(grid.InsertColumnBefore(1), 0);
    EXPECT_EQ(grid.InsertColumn(0), 0);
    // The new column goes in after column 1 and becomes column 2, so the old column 2 is found at
    // 3 until the new one is deleted again.
    EXPECT_EQ(grid.InsertColumn(1), 1);
    EXPECT_EQ(grid.GetColumnCount(), 5);
    // A new column gets the kind of the value cells below the title and a kind of its own in the
    // title row.
    EXPECT_EQ(grid.GetColumnKind(2), CELL_EDIT);
    EXPECT_EQ(grid.GetTitleCellKind(2), CELL_DROP_LIST);
    EXPECT_EQ(Column(grid, 3), "1.2.0 1.2.1 1.2.2 2.2.0 2.2.1");
    // Four separators and no text: all five new cells are empty.
    EXPECT_EQ(Column(grid, 2), "    ");
    EXPECT_EQ(grid.DeleteColumn(2), 1);
    EXPECT_EQ(Column(grid, 2), "1.2.0 1.2.1 1.2.2 2.2.0 2.2.1");
    EXPECT_EQ(grid.GetColumnCount(), 4);

    // Deleting the only line of a row deletes the row.
    EXPECT_EQ(grid.DeleteRowLine(2, 1), 1);
    // Row 2 starts with two lines. The first delete leaves one, so the second takes the whole row
    // and the count falls from 3 to 2: the title row and group 1.
    EXPECT_EQ(grid.GetRowLineCount(2), 1);
    EXPECT_EQ(grid.DeleteRowLine(2, 0), 1);
    EXPECT_EQ(grid.GetRowCount(), 2);

    // A row inserted before the highlighted one keeps that group highlighted.
    EXPECT_EQ(grid.GetHighlightRow(), 1);
    EXPECT_EQ(grid.InsertRowBefore(1), 1);
    // The highlight is kept as a row index, so it must move from 1 to 2 along with the group that
    // the insertion pushed down.
    EXPECT_EQ(grid.GetHighlightRow(), 2);
    EXPECT_EQ(grid.GetCellText(2, 2, 0), "1.2.0");
    // An inserted row starts with a single line in the default line colour, whatever its
    // neighbours hold.
    EXPECT_EQ(grid.GetRowLineCount(1), 1);
    EXPECT_EQ(grid.GetRow(1)->GetLineColor(0), kNewGridLineColor);
    // The title row can never be deleted.
    EXPECT_EQ(grid.DeleteRow(0), 0);
    EXPECT_EQ(grid.InsertRowLineBefore(0, 0), 0);
}

TEST(GridStructureTest, RowsAcrossLayoutInsertsColumnsAndLines) {
    CGridWnd grid;
    // With style 100 the lines of a row stand side by side instead of one below the other, so an
    // added line takes up width.
    BuildTable(&grid, 100);
    EXPECT_EQ(grid.InsertColumnBefore(2), 1);
    EXPECT_EQ(grid.GetCellText(1, 3, 0), "1.2.0");
    EXPECT_EQ(grid.InsertRowLine(1, 2), 1);
    EXPECT_EQ(grid.GetRowLineCount(1), 4);
    // The new line is a full column wide and stands right of line 2.
    const CRect added = grid.GetRow(1)->GetCell(3, 4)->GetRect();
    const CRect before = grid.GetRow(1)->GetCell(3, 3)->GetRect();
    EXPECT_EQ(added.Width(), grid.GetColumnWidth());
    EXPECT_EQ(added.left, before.right);
}

// Runs each command on a newly built table from a given current cell, then checks the result, the
// message box, the table's size and where the current cell ended up. Refused commands must leave
// both the table and the address as they were.
TEST(GridCommandTest, EachCommandChecksTheCurrentCellAndMovesItAlong) {
    // Each text repeats its own id, so the reported message tells which id the command looked up.
    CStringTable strings{{23000, "m23000"}, {23001, "m23001"}, {23002, "m23002"}, {23003, "m23003"},
                         {23004, "m23004"}, {23005, "m23005"}, {23006, "m23006"}, {23007, "m23007"},
                         {23008, "m23008"}, {23009, "m23009"}, {23010, "m23010"}};
    // Declared after the table it points to, so it is destroyed first and the table outlives it.
    CStringSourceScope scope(&strings);
    struct Case {
        const char* name;
        int (CGridWnd::*command)();
        CGridCellAddr current;
        int result;
        // The message also tells which refusal took place, since the refusing commands all return
        // 0.
        const char* message;  // null: no box
        // The row count includes the title row, so the untouched table has 3 rows, 4 columns and 3
        // lines in row 1.
        int rows, cols, linesOfRow1;
        // The address follows the cell's content where it can: inserting a group before row 1
        // moves {1, 0, 0} to {2, 0, 0}. When the last group, line or column is deleted, it steps
        // back by one.
        CGridCellAddr after;
    };
    // Go by the case names for the effect: the commands ending in Column change the number of
    // lines in a group, and those ending in Row change the number of columns. A linesOfRow1 of 1
    // means that a new one-line group has landed at row 1, as when appending after the title row.
    const Case cases[] = {
        {"append group", &CGridWnd::CmdAppendGroup, {1, 0, 0}, 1, nullptr, 4, 4, 3, {1, 0, 0}},
        {"append group to the title row", &CGridWnd::CmdAppendGroup, {0, 0, 0}, 1, nullptr, 4, 4, 1, {0, 0, 0}},
        {"append group off column 0", &CGridWnd::CmdAppendGroup, {1, 1, 0}, 0, "m23000", 3, 4, 3, {1, 1, 0}},
        {"insert group", &CGridWnd::CmdInsertGroup, {1, 0, 0}, 1, nullptr, 4, 4, 1, {2, 0, 0}},
        {"insert group at the title", &CGridWnd::CmdInsertGroup, {0, 0, 0}, 0, "m23001", 3, 4, 3, {0, 0, 0}},
        {"delete the last group", &CGridWnd::CmdDeleteGroup, {2, 0, 0}, 1, nullptr, 2, 4, 3, {1, 0, 0}},
        {"delete group off column 0", &CGridWnd::CmdDeleteGroup, {2, 2, 0}, 0, "m23002", 3, 4, 3, {2, 2, 0}},
        {"set base", &CGridWnd::CmdSetBase, {2, 0, 0}, 1, nullptr, 3, 4, 3, {2, 0, 0}},
        {"set base in the title", &CGridWnd::CmdSetBase, {0, 0, 0}, 0, "m23003", 3, 4, 3, {0, 0, 0}},
        {"set group base", &CGridWnd::CmdSetGroupBase, {1, 2, 2}, 1, nullptr, 3, 4, 3, {1, 2, 2}},
        {"set group base on a head", &CGridWnd::CmdSetGroupBase, {1, 0, 0}, 0, "m23004", 3, 4, 3, {1, 0, 0}},
        {"append line", &CGridWnd::CmdAppendColumn, {1, 2, 1}, 1, nullptr, 3, 4, 4, {1, 2, 1}},
        {"append line on a head", &CGridWnd::CmdAppendColumn, {1, 0, 0}, 0, "m23005", 3, 4, 3, {1, 0, 0}},
        {"append column", &CGridWnd::CmdAppendRow, {1, 2, 1}, 1, nullptr, 3, 5, 3, {1, 2, 1}},
        {"append column on a head", &CGridWnd::CmdAppendRow, {1, 0, 0}, 0, "m23006", 3, 4, 3, {1, 0, 0}},
        {"delete the last line", &CGridWnd::CmdDeleteColumn, {1, 2, 2}, 1, nullptr, 3, 4, 2, {1, 2, 1}},
        {"delete line on a head", &CGridWnd::CmdDeleteColumn, {1, 0, 0}, 0, "m23007", 3, 4, 3, {1, 0, 0}},
        {"delete column", &CGridWnd::CmdDeleteRow, {1, 3, 0}, 1, nullptr, 3, 3, 3, {1, 2, 0}},
        {"delete column 1", &CGridWnd::CmdDeleteRow, {1, 1, 0}, 0, "m23008", 3, 4, 3, {1, 1, 0}},
        {"insert line", &CGridWnd::CmdInsertColumn, {1, 2, 1}, 1, nullptr, 3, 4, 4, {1, 2, 2}},
        {"insert line in the title", &CGridWnd::CmdInsertColumn, {0, 2, 0}, 0, "m23009", 3, 4, 3, {0, 2, 0}},
        {"insert column", &CGridWnd::CmdInsertRow, {1, 2, 0}, 1, nullptr, 3, 5, 3, {1, 3, 0}},
        {"insert column before 1", &CGridWnd::CmdInsertRow, {1, 1, 0}, 0, "m23010", 3, 4, 3, {1, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, so the count below covers one command only.
        CRecordingReporter reporter;
        CGridWnd grid;
        BuildTable(&grid);
        grid.SetCurrentCellFields(c.current);
        EXPECT_EQ((grid.*c.command)(), c.result);
        // An assertion rather than an expectation, because Last() below needs a recorded message.
        ASSERT_EQ(reporter.Count(), c.message ? 1u : 0u);
        if (c.message) {
            EXPECT_EQ(reporter.Last().text, c.message);
        }
        EXPECT_EQ(grid.GetRowCount(), c.rows);
        EXPECT_EQ(grid.GetColumnCount(), c.cols);
        EXPECT_EQ(grid.GetRowLineCount(1), c.linesOfRow1);
        int row, col, line;
        grid.GetCurrentCell(&row, &col, &line);
        // The outer parentheses keep the preprocessor from splitting the macro's arguments at the
        // commas inside the braces.
        EXPECT_EQ((CGridCellAddr{row, col, line}), c.after);
    }
}

// A row's name reopened by a command sits 30 pixels in from the cell's left
// with the check boxes shown, none without; a click opens it 25 in (40 beside
// a collapsible row's glyph).
TEST(GridCommandTest, ARowNameReopenedByACommandLeavesThirtyPixelsForTheCheckBox) {
    CStringTable strings{{23000, "m23000"}};
    CStringSourceScope scope(&strings);
    // The inset is the expected distance in pixels from the cell's left edge to the left edge of
    // the open control.
    struct Case {
        int checks, collapse;
        int inset;
    };
    // The first two cases differ only in the collapse option and expect the same inset: for a
    // command, only the check boxes matter.
    for (const Case& c : {Case{1, 0, 30}, Case{1, 1, 30}, Case{0, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << c.checks << c.collapse);
        CGridWnd grid;
        BuildTable(&grid);
        ASSERT_EQ(grid.GetRow(1)->GetCell(1, 1)->GetKind(), CELL_HEAD_COMBO);
        grid.SetShowChecks(c.checks);
        grid.SetRowCollapse(c.collapse);
        grid.SetCurrentCellFields({1, 0, 0});
        // The new group goes in below row 1, so the name reopened here is still the one of row 1.
        ASSERT_EQ(grid.CmdAppendGroup(), 1);
        const CRect cell = grid.GetRow(1)->GetCell(1, 1)->GetRect();
        // The rectangle checks below mean something only while the control is open.
        ASSERT_EQ(grid.GetInPlace().control, CGridWnd::INPLACE_COMBO);
        EXPECT_EQ(grid.GetInPlace().rect.left, cell.left + c.inset);
        EXPECT_EQ(grid.GetInPlace().rect.top, cell.top);
        EXPECT_EQ(grid.GetInPlace().rect.right, cell.right);
    }
    // The click's rule stays: 25 pixels with the check boxes.
    CGridWnd grid;
    BuildTable(&grid);
    ASSERT_EQ(grid.SetCurrentCell(1, 0, 0), 1);
    // No option has been set on this grid, so a plain BuildTable grid already shows the check
    // boxes.
    EXPECT_EQ(grid.GetInPlace().rect.left, grid.GetRow(1)->GetCell(1, 1)->GetRect().left + 25);
}

// The drawing itself is thrown away. What counts is the side effect: drawing stores the check box
// and swatch rectangles that the tests read to aim their clicks, so it has to run before those are
// asked for.
void PaintOnce(CGridWnd* grid) {
    CRecordingDC dc;
    grid->Paint(&dc);
}

// Checks which notices a check box click sends and in what order: the row's own first when the row
// box was clicked, the line's first when a line box was clicked, and "chosen" at the end of either
// click.
TEST(GridClickTest, RowCheckGivesTheRowsNoticeThenOnePerChangedLine) {
    CGridWnd grid;
    BuildTable(&grid);
    CRecordingOwner owner;
    grid.SetOwner(&owner);
    // Lets a click on a box change its state.
    grid.SetCheckToggle(1);
    CGridRow* row = grid.GetRow(1);
    row->SetLineCheck(1, 0);  // the lines disagree: the row check stays on
    PaintOnce(&grid);
    const CRect box = row->GetCheckBoxRect();
    // Stops here if nothing was drawn, since the midpoint of an empty rectangle would aim the
    // click at some other spot.
    ASSERT_FALSE(box.IsRectEmpty());
    grid.OnLButtonDown((box.left + box.right) / 2, (box.top + box.bottom) / 2);
    // Line 1 was off already: no notice for it.
    EXPECT_EQ(owner.log, (std::vector<std::string>{"check 1 -1 0", "check 1 0 0", "check 1 2 0", "chosen"}));
    for (int line = 0; line < 3; ++line) EXPECT_EQ(row->GetLineCheck(line), 0);

    // A line's box: its notice, then the row's when the row check followed.
    owner.log.clear();
    // Drawn again after the change so that the line boxes are read from the current picture.
    PaintOnce(&grid);
    // All three lines are off by now. The first two clicks leave the lines in disagreement, so the
    // row check stays off. The third makes all of them on, and the row check follows with its own
    // notice.
    for (int line : {0, 1, 2}) {
        const CRect lineBox = row->GetCell(2, line + 1)->GetCheckRect();
        grid.OnLButtonDown((lineBox.left + lineBox.right) / 2, (lineBox.top + lineBox.bottom) / 2);
    }
    EXPECT_EQ(owner.log, (std::vector<std::string>{"check 1 0 1", "chosen", "check 1 1 1", "chosen", "check 1 2 1",
                                                   "check 1 -1 1", "chosen"}));
}

TEST(GridClickTest, SwatchOpensTheColourDialogAndOnlyOkChangesTheLine) {
    CGridWnd grid;
    BuildTable(&grid);
    CRecordingOwner owner;
    grid.SetOwner(&owner);
    // Stands in for the colour dialog: it records the colour each request starts with and answers
    // from its fields. Until m_bColorOk is set, the dialog counts as cancelled.
    CScriptedPopups popups;
    CPopupsScope scope(&popups);
    PaintOnce(&grid);
    const CRect swatch = grid.GetRow(2)->GetCell(2, 2)->GetSwatchRect();
    ASSERT_FALSE(swatch.IsRectEmpty());
    const CPoint at((swatch.left + swatch.right) / 2, (swatch.top + swatch.bottom) / 2);
    grid.OnLButtonDown(at.x, at.y);
    // The first click is cancelled, so the line keeps its colour.
    EXPECT_EQ(grid.GetRow(2)->GetLineColor(1), RGB(4, 5, 6));
    popups.m_bColorOk = true;
    popups.m_clrAnswer = RGB(9, 8, 7);
    grid.OnLButtonDown(at.x, at.y);
    EXPECT_EQ(grid.GetRow(2)->GetLineColor(1), RGB(9, 8, 7));
    // Both requests start from the line's colour at that moment. The second one still shows RGB(4,
    // 5, 6) because the cancelled dialog changed nothing.
    EXPECT_EQ(popups.m_colorRequests, (std::vector<COLORREF>{RGB(4, 5, 6), RGB(4, 5, 6)}));
    // The cancelled click gives "chosen" alone; the accepted one gives the colour notice before
    // it.
    EXPECT_EQ(owner.log, (std::vector<std::string>{"chosen", "colour 2 1 " + std::to_string(RGB(9, 8, 7)), "chosen"}));
}

TEST(GridClickTest, EditOpensOnReleaseOverTheSameCellAndADragSelects) {
    CGridWnd grid;
    BuildTable(&grid);
    CRecordingOwner owner;
    grid.SetOwner(&owner);
    PaintOnce(&grid);
    const CPoint a = CentreOf(grid, 1, 2, 0);
    grid.OnLButtonDown(a.x, a.y);
    // A press could still become a drag, so it only starts a selection. The edit waits for the
    // release.
    EXPECT_EQ(grid.GetInPlace().control, CGridWnd::INPLACE_NONE);
    EXPECT_EQ(grid.IsSelecting(), 1);
    grid.OnLButtonUp(a.x, a.y);
    EXPECT_EQ(grid.GetInPlace().control, CGridWnd::INPLACE_EDIT);
    EXPECT_EQ(grid.GetInPlace().text, "1.2.0");

    // Press, sweep down two lines, release there: a run, no edit.
    grid.OnLButtonDown(a.x, a.y);
    const CPoint b = CentreOf(grid, 1, 2, 2);
    grid.OnMouseMove(b.x, b.y);
    EXPECT_EQ(grid.GetDragCells(), (std::vector<CGridCellAddr>{{1, 2, 0}, {1, 2, 1}, {1, 2, 2}}));
    grid.OnLButtonUp(b.x, b.y);
    EXPECT_EQ(grid.IsSelecting(), 0);
    // The second press also closed the edit opened by the first click, and the release over
    // another cell opens none.
    EXPECT_EQ(grid.GetInPlace().control, CGridWnd::INPLACE_NONE);

    // Typing in the open edit reaches the cell and the owner.
    grid.OnLButtonDown(a.x, a.y);
    grid.OnLButtonUp(a.x, a.y);
    // Cleared after the click, so that only the notice for the typed text is left to compare.
    owner.log.clear();
    grid.OnInPlaceText("42");
    EXPECT_EQ(grid.GetCellText(1, 2, 0), "42");
    EXPECT_EQ(owner.log, (std::vector<std::string>{"text"}));
}

TEST(GridClickTest, BorderDragClampsAndNeverStartsAtTheLeftEdge) {
    CGridWnd grid;
    BuildTable(&grid);
    PaintOnce(&grid);
    const CRect cell = grid.GetRow(0)->GetCell(3, 1)->GetRect();  // column 2's title
    // Presses exactly on the border between column 2 and the next, a little below the top of the
    // title row.
    grid.OnLButtonDown(cell.right, cell.top + 5);
    ASSERT_EQ(grid.IsResizing(), 1);
    // Moving 70 pixels to the left asks for less than the minimum width, so the column stops at
    // kMinColumnWidth.
    grid.OnMouseMove(cell.right - 70, cell.top + 5);
    grid.OnLButtonUp(cell.right - 70, cell.top + 5);
    EXPECT_EQ(grid.IsResizing(), 0);
    EXPECT_EQ(grid.GetRow(0)->GetCell(3, 1)->GetWidth(), kMinColumnWidth);
    EXPECT_EQ(grid.GetRow(2)->GetCell(3, 2)->GetWidth(), kMinColumnWidth);

    // A grid scrolled so that a border lies at x = 1: no drag there.
    CGridWnd other;
    BuildTable(&other);
    // No release is sent between the presses, so each one must by itself leave resizing off.
    for (int x = -2; x <= 2; ++x) {
        SCOPED_TRACE(x);
        other.OnLButtonDown(x, 5);
        EXPECT_EQ(other.IsResizing(), 0);
    }
}

TEST(GridClickTest, AutoAppendKeepsOneSpareColumn) {
    CGridWnd grid;
    BuildTable(&grid);
    grid.SetAutoAppendColumn(1);
    PaintOnce(&grid);
    // Clicking the last column adds one, and again.
    for (int expected : {5, 6}) {
        // Worked out again in each pass because the last column moves: the first click is on
        // column 3 and the second on the spare column 4.
        const CPoint last = CentreOf(grid, 1, grid.GetColumnCount() - 1, 0);
        grid.OnLButtonDown(last.x, last.y);
        grid.OnLButtonUp(last.x, last.y);
        EXPECT_EQ(grid.GetColumnCount(), expected);
    }
    // An earlier column trims the empty ones down to one spare.
    const CPoint early = CentreOf(grid, 1, 2, 0);
    grid.OnLButtonDown(early.x, early.y);
    // The press alone does the trimming. Columns 4 and 5 are empty and column 3 holds values, so
    // one spare goes and 5 of the 6 columns stay.
    EXPECT_EQ(grid.GetColumnCount(), 5);
    EXPECT_EQ(grid.IsLastColumnEmpty(), 1);
}

// Each option's toggle turns it the other way, and a click then does what the
// option now says; a column made read-only with its layout opens no edit.
TEST(GridClickTest, TogglesTurnOptionsOverAndKindsSetWithTheLayoutTakeHold) {
    struct Option {
        const char* name;
        // Pointers to members let one loop run the same check over each pair of toggle and getter.
        CGridWnd* (CGridWnd::*toggle)();
        int (CGridWnd::*get)() const;
    } options[] = {
        {"append column", &CGridWnd::ToggleAutoAppendColumn, &CGridWnd::GetAutoAppendColumn},
        {"append row", &CGridWnd::ToggleAutoAppendRow, &CGridWnd::GetAutoAppendRow},
        {"append line", &CGridWnd::ToggleAutoAppendLine, &CGridWnd::GetAutoAppendLine},
        {"check toggle", &CGridWnd::ToggleCheckToggle, &CGridWnd::GetCheckToggle},
        {"colour pick", &CGridWnd::ToggleColorPick, &CGridWnd::GetColorPick},
    };
    for (const Option& o : options) {
        SCOPED_TRACE(o.name);
        CGridWnd grid;
        // The starting value is read, not assumed, so the check holds whichever way an option is
        // set by default.
        const int start = (grid.*o.get)();
        // The toggle returns its own grid, so calls can be chained as with SetTitleSelectsColumn
        // below.
        EXPECT_EQ((grid.*o.toggle)(), &grid);
        EXPECT_EQ((grid.*o.get)(), !start);
        (grid.*o.toggle)();
        EXPECT_EQ((grid.*o.get)(), start);
    }
    // This getter answers through its argument. Starting at -1 shows that it really wrote the 0.
    int selects = -1;
    CGridWnd plain;
    plain.SetTitleSelectsColumn(0)->GetTitleSelectsColumn(selects);
    EXPECT_EQ(selects, 0);

    CGridWnd grid;
    BuildTable(&grid);
    grid.ToggleAutoAppendColumn();
    PaintOnce(&grid);
    CPoint last = CentreOf(grid, 1, grid.GetColumnCount() - 1, 0);
    grid.OnLButtonDown(last.x, last.y);
    EXPECT_EQ(grid.GetColumnCount(), 5) << "appending on: a spare column";
    grid.ToggleAutoAppendColumn();
    // The spare column is now the last one, so the point has to be found again. With appending
    // off, clicking it neither adds nor removes a column.
    last = CentreOf(grid, 1, grid.GetColumnCount() - 1, 0);
    grid.OnLButtonDown(last.x, last.y);
    grid.OnLButtonUp(last.x, last.y);
    EXPECT_EQ(grid.GetColumnCount(), 5) << "appending off again";

    // A negative column and the kind CELL_UNUSED are refused with 0.
    EXPECT_EQ(grid.SetColumnCellKindLayout(-1, CELL_READ_ONLY), 0);
    EXPECT_EQ(grid.SetTitleCellKindLayout(-1, CELL_EDIT), 0);
    EXPECT_EQ(grid.SetColumnCellKindLayout(2, CELL_UNUSED), 0);
    ASSERT_EQ(grid.SetColumnCellKindLayout(2, CELL_READ_ONLY), 1);
    ASSERT_EQ(grid.SetTitleCellKindLayout(2, CELL_EDIT), 1);
    EXPECT_EQ(grid.GetTitleCellKind(2), CELL_EDIT);
    PaintOnce(&grid);
    // Column 2 is read-only now, so a full press and release opens nothing. The same gesture on
    // column 3, still CELL_EDIT, shows that editing as such still works.
    const CPoint fixed = CentreOf(grid, 1, 2, 0);
    grid.OnLButtonDown(fixed.x, fixed.y);
    grid.OnLButtonUp(fixed.x, fixed.y);
    EXPECT_EQ(grid.GetInPlace().control, CGridWnd::INPLACE_NONE);
    const CPoint open = CentreOf(grid, 1, 3, 0);
    grid.OnLButtonDown(open.x, open.y);
    grid.OnLButtonUp(open.x, open.y);
    EXPECT_EQ(grid.GetInPlace().control, CGridWnd::INPLACE_EDIT);
}

// The trim looks at the lines on show only: values on the hidden lines of a
// collapsed group must come back with their columns when it expands.
TEST(GridClickTest, ColumnsTrimmedUnderACollapsedGroupComeBackWithItsValues) {
    // Runs in both layouts, as hidden lines must keep their values whichever way the lines run.
    for (const int style : {100, 104}) {
        SCOPED_TRACE(style);
        CGridWnd grid;
        grid.SetRowCollapse(1);
        ASSERT_EQ(grid.Setup(3, 6, 3, CELL_EDIT, style, 108, 1, 0, RGB(255, 0, 0), nullptr), 1);
        ASSERT_EQ(grid.BuildRows(), 1);
        grid.SetClientSize({900, 600});
        grid.RecalcLayout();
        // Column 2 gets a value in each line, so it is never empty and marks where trimming must
        // stop.
        for (int row = 1; row < 3; ++row)
            for (int line = 0; line < 3; ++line) grid.SetCellText(row, 2, line, "v");
        // Columns 3 and 4 hold values on a line of group 1 that collapsing hides.
        grid.SetCellText(1, 3, 2, "3.2");
        grid.SetCellText(1, 4, 2, "4.2");
        grid.SetAutoAppendColumn(1);
        PaintOnce(&grid);
        ASSERT_EQ(grid.CollapseRow(1), 1);
        PaintOnce(&grid);
        // Clicking an earlier column, in the group that is still expanded, sets off the trim.
        const CPoint early = CentreOf(grid, 2, 1, 0);
        grid.OnLButtonDown(early.x, early.y);
        grid.OnLButtonUp(early.x, early.y);
        // Makes sure that columns really went. Otherwise the checks after expanding would pass
        // without testing anything.
        ASSERT_LT(grid.GetColumnCount(), 6);
        ASSERT_EQ(grid.ExpandRow(1), 1);
        ASSERT_EQ(grid.GetRowLineCount(1), 3);
        // Expanding must bring back at least the 6 columns of the start; a spare one on top is
        // allowed.
        ASSERT_GE(grid.GetColumnCount(), 6);
        EXPECT_EQ(grid.GetCellText(1, 3, 2), "3.2");
        EXPECT_EQ(grid.GetCellText(1, 4, 2), "4.2");
        EXPECT_EQ(grid.GetCellText(1, 2, 2), "v");
        // Each row, the title row included, must hold as many bands as the grid has columns, or
        // the rows would disagree after columns were removed and restored.
        for (int row = 0; row < grid.GetRowCount(); ++row)
            EXPECT_EQ(grid.GetRow(row)->GetBandCount(), grid.GetColumnCount());
    }
}

TEST(GridRangeTest, TypedKeysRewriteTheRangeAndSpareProtectedLines) {
    CGridWnd grid;
    BuildTable(&grid);
    CRecordingOwner owner;
    grid.SetOwner(&owner);
    grid.EnableRangeSelect(1);
    // Row 1's current line (0) is protected; the rest of lines 0..1 of column 2 and 3 are not.
    grid.SelectRange(1, 2, 0, 1, 3, 1);
    // The typed text grows to "12", Backspace cuts it to "1", '5' makes it "15", and 'x' is
    // dropped. Each accepted key writes the whole text so far into the cells.
    for (int key : {'1', '2'}) grid.OnKeyDown(GRID_KEY_OTHER, static_cast<char>(key), false);
    grid.OnKeyDown(GRID_KEY_BACK, 0, false);
    grid.OnKeyDown(GRID_KEY_OTHER, '5', false);
    grid.OnKeyDown(GRID_KEY_OTHER, 'x', false);  // not stored
    EXPECT_EQ(grid.GetTypedText(), "15");
    EXPECT_EQ(grid.GetCellText(1, 2, 1), "15");
    EXPECT_EQ(grid.GetCellText(1, 3, 1), "15");
    EXPECT_EQ(grid.GetCellText(1, 2, 0), "1.2.0");
    EXPECT_EQ(grid.GetCellText(1, 3, 0), "1.3.0");
    // Notices come after the handler: none yet, then one per cell per key.
    EXPECT_TRUE(owner.log.empty());
    EXPECT_EQ(grid.DeliverPosted(), 8);
    EXPECT_EQ(owner.log.front(), "range 1 2 1");
    EXPECT_EQ(owner.log.size(), 8u);

    // The highlighted row's current line wants both flags.
    grid.SetRowCurrentLinesEditable(1);
    // Only one of the two flags is set, so the current line of the highlighted row still keeps its
    // text.
    grid.OnKeyDown(GRID_KEY_DELETE, 0, false);
    EXPECT_EQ(grid.GetCellText(1, 2, 0), "1.2.0");
    grid.SetCurrentRowLineEditable(1);
    grid.OnKeyDown(GRID_KEY_DELETE, 0, false);
    EXPECT_EQ(grid.GetCellText(1, 2, 0), "");
    EXPECT_EQ(grid.GetCellText(1, 3, 1), "");
    // Delete also drops the typed text, so the next key starts a new value.
    EXPECT_EQ(grid.GetTypedText(), "");
}

TEST(GridRangeTest, CopyTwoByThreePastesIntoItsCornerOnly) {
    CGridWnd grid;
    BuildTable(&grid);
    // Three more columns make 7, so that the 5 x 5 selection further down has columns 2 to 6 to
    // cover.
    grid.InsertColumn(3);
    grid.InsertColumn(4);
    grid.InsertColumn(5);
    grid.EnableRangeSelect(1);
    // Outside range mode Ctrl+C does nothing.
    grid.SelectRange(1, 2, 0, 1, 3, 2);  // 2 columns x 3 lines
    grid.EnableRangeSelect(0);
    // The last argument is the Ctrl key. With range mode off the copy is ignored, which the paste
    // into an unchanged cell below confirms.
    grid.OnKeyDown(GRID_KEY_OTHER, 'c', true);
    grid.EnableRangeSelect(1);
    grid.SelectRange(1, 2, 0, 1, 3, 2);
    grid.OnKeyDown(GRID_KEY_OTHER, 'v', true);  // empty buffer: nothing
    EXPECT_EQ(grid.GetCellText(1, 2, 0), "1.2.0");
    grid.OnKeyDown(GRID_KEY_OTHER, 'c', true);

    // A 5 x 5 selection from column 2 of row 1's line 1 over into row 2.
    for (int col = 2; col < 7; ++col)
        for (int row = 1; row < 3; ++row)
            for (int line = 0; line < grid.GetRowLineCount(row); ++line) grid.SetCellText(row, col, line, "-");
    // Three lines of row 1 and two of row 2 make five lines. The cells were overwritten with "-"
    // after the copy, so the values pasted below can only come from the buffer.
    grid.SelectRange(1, 2, 0, 2, 6, 1);
    // A capital V pastes just as a small one does.
    grid.OnKeyDown(GRID_KEY_OTHER, 'V', true);
    // The 2 x 3 block lands once in the top left corner. It is not repeated to fill the selection,
    // so row 2 and column 4 keep their "-".
    EXPECT_EQ(Column(grid, 2), "1.2.0 1.2.1 1.2.2 - -");
    EXPECT_EQ(Column(grid, 3), "1.3.0 1.3.1 1.3.2 - -");
    EXPECT_EQ(Column(grid, 4), "- - - - -");

    // A 1 x 1 selection writes one cell.
    grid.SelectRange(2, 5, 1, 2, 5, 1);
    grid.Paste();
    EXPECT_EQ(Column(grid, 5), "- - - - 1.2.0");
    EXPECT_EQ(grid.GetCellText(2, 6, 1), "-");
}

TEST(GridMenuTest, RightClickShowsTheMenuOfTheUnitAndEntersTheChoice) {
    CGridWnd grid;
    BuildTable(&grid);
    grid.EnableRangeSelect(1);
    CRecordingOwner owner;
    grid.SetOwner(&owner);
    CScriptedPopups popups;
    CPopupsScope scope(&popups);
    CStringTable menus = LengthMenuTable();
    CStringSourceScope menuScope(&menus);
    // These two are globals that outlive the test, so they are saved here and put back at the end.
    const int unit = g_LengthUnit, precision = g_LengthPrecision;
    struct Case {
        int unit, precision;
        ELengthPopup popup;
    };
    // In unit 2 the precision makes no difference. In unit 0 it picks the fractions, and 128
    // shares the thirty-seconds menu with 32.
    const Case cases[] = {{2, 1, LENGTH_POPUP_DECIMAL}, {2, 16, LENGTH_POPUP_DECIMAL},
                          {0, 8, LENGTH_POPUP_EIGHTHS},  {0, 16, LENGTH_POPUP_SIXTEENTHS},
                          {0, 32, LENGTH_POPUP_THIRTYSECONDS}, {0, 128, LENGTH_POPUP_THIRTYSECONDS}};
    PaintOnce(&grid);
    const CPoint at = CentreOf(grid, 1, 2, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.unit) + "/" + std::to_string(c.precision));
        g_LengthUnit = c.unit, g_LengthPrecision = c.precision;
        popups.m_menus.clear();
        EXPECT_EQ(grid.OnCellClick(at.x, at.y, {500, 600}), 1);
        // An assertion, since the lines below index into the list.
        ASSERT_EQ(popups.m_menus.size(), 1u);
        // The length and the first id are enough here to tell which menu was shown.
        ASSERT_EQ(popups.m_menus[0].size(), LengthPopupItems(c.popup).size());
        EXPECT_EQ(popups.m_menus[0].front().m_nId, LengthPopupItems(c.popup).front().m_nId);
        EXPECT_EQ(popups.m_menuPoints[0], CPoint(500, 600));
    }
    // The choice completes what was typed.
    g_LengthUnit = 0, g_LengthPrecision = 16;
    grid.OnInPlaceText("2'");
    popups.m_nAnswer = 24642;
    // Cleared after the typing above, so the single "text" notice comes from the menu choice.
    owner.log.clear();
    grid.OnCellClick(at.x, at.y, {0, 0});
    // The typed 2' stays and the chosen 1"1/2 is added behind it.
    EXPECT_EQ(grid.GetCellText(1, 2, 1), "2'1\"1/2");
    EXPECT_EQ(owner.log, (std::vector<std::string>{"text"}));

    // A protected current line takes neither edit nor menu.
    popups.m_menus.clear();
    const CPoint current = CentreOf(grid, 1, 2, 0);
    EXPECT_EQ(grid.OnCellClick(current.x, current.y, {0, 0}), 0);
    EXPECT_TRUE(popups.m_menus.empty());
    g_LengthUnit = unit, g_LengthPrecision = precision;
}

TEST(GridScrollTest, ThreeWheelEventsOfFortyScrollOneLine) {
    CGridWnd grid;
    BuildTable(&grid);
    // Only 60 pixels high, so the lines do not all fit and the vertical bar appears.
    grid.SetClientSize({600, 60});  // rows stacked: lines scroll vertically
    grid.RecalcLayout();
    ASSERT_TRUE(grid.GetScrollBar(true).shown);
    EXPECT_EQ(grid.GetFirstLine(), 1);
    // Wheel movement adds up over the events: -40 and -80 are short of a full step of 120, and the
    // third event reaches it and scrolls one line.
    grid.OnMouseWheel(-40);
    grid.OnMouseWheel(-40);
    EXPECT_EQ(grid.GetFirstLine(), 1);
    grid.OnMouseWheel(-40);
    EXPECT_EQ(grid.GetFirstLine(), 2);
    grid.OnMouseWheel(120);
    EXPECT_EQ(grid.GetFirstLine(), 1);
    // The end of the bar's range stops the scrolling; ENDSCROLL changes nothing.
    for (int i = 0; i < 20; ++i) grid.OnScroll(true, SB_LINEDOWN, 0);
    // The first line counts from 1 and the bar's position from 0, hence the subtraction.
    EXPECT_EQ(grid.GetFirstLine() - 1, grid.GetScrollBar(true).max);
    EXPECT_EQ(grid.OnScroll(true, SB_ENDSCROLL, 0), 0);
}

}  // namespace

namespace {

TEST(GridRowDrawTest, DrawLineRedrawsOneHeaderCellWithItsCheckBoxes) {
    CGridWnd grid;
    BuildTable(&grid);
    CGridRow* row = grid.GetRow(1);
    CRecordingDC dc;
    EXPECT_EQ(row->DrawLine(&dc, 2, 0, 0, 0), 0);
    EXPECT_EQ(row->DrawLine(&dc, 1, 3, 0, 0), 0);
    EXPECT_EQ(row->DrawLine(&dc, 1, 1, 0, 0), 1);
    EXPECT_FALSE(row->GetCell(2, 2)->GetCheckRect().IsRectEmpty());
    EXPECT_FALSE(row->GetCell(2, 2)->GetSwatchRect().IsRectEmpty());
    // Column 0 leaves the lines' boxes alone; mode 3 clears both.
    EXPECT_EQ(row->DrawLine(&dc, 0, 1, 1, 3), 1);
    // After the column 0 call in mode 3, the swatch rectangle is already empty while the check
    // rectangle is still there. The column 1 call that follows empties the latter too.
    EXPECT_FALSE(row->GetCell(2, 2)->GetCheckRect().IsRectEmpty());
    EXPECT_TRUE(row->GetCell(2, 2)->GetSwatchRect().IsRectEmpty());
    EXPECT_EQ(row->DrawLine(&dc, 1, 1, 1, 3), 1);
    EXPECT_TRUE(row->GetCell(2, 2)->GetCheckRect().IsRectEmpty());
}

}  // namespace

namespace {

TEST(GridAddressTest, ColoursAndChecksByAddressRefuseCellsOutside) {
    CGridWnd grid;
    BuildTable(&grid);
    EXPECT_EQ(grid.SetRowLineColors(2, 1, RGB(1, 1, 1), RGB(2, 2, 2)), 1);
    EXPECT_EQ(grid.GetRow(2)->GetCell(3, 2)->GetBackColor(), RGB(2, 2, 2));
    EXPECT_EQ(grid.GetRow(2)->GetCell(4, 2)->GetTextColor(), RGB(1, 1, 1));
    EXPECT_NE(grid.GetRow(2)->GetCell(2, 2)->GetBackColor(), RGB(2, 2, 2));  // the line title keeps its own
    EXPECT_EQ(grid.SetColumnLineColors(1, 3, RGB(3, 3, 3), RGB(4, 4, 4)), 1);
    EXPECT_EQ(grid.GetRow(1)->GetCell(4, 3)->GetBackColor(), RGB(4, 4, 4));
    EXPECT_EQ(grid.SetColumnLineColors(1, 1, 0, 0), 0);
    EXPECT_EQ(grid.SetRowLineColors(2, 2, 0, 0), 0);
    EXPECT_EQ(grid.SetCellColors(3, 2, 0, 0, 0), 0);

    // A line's value is its colour, here the second one that BuildTable passed to ConfigureRow.
    EXPECT_EQ(grid.GetRowLineValue(2, 1), RGB(4, 5, 6));
    EXPECT_EQ(grid.SetRowLineValue(2, 1, RGB(7, 7, 7)), 1);
    EXPECT_EQ(grid.GetRowLineValue(2, 1), RGB(7, 7, 7));
    // The title row has no line value. The answer has all bits set, which RGB() cannot produce
    // because it leaves the top byte zero.
    EXPECT_EQ(grid.GetRowLineValue(0, 0), static_cast<COLORREF>(-1));

    // Line -1 addresses the whole row, so the lines of row 1 are switched off with it.
    EXPECT_EQ(grid.SetCheck(1, -1, 0), 1);
    for (int line = 0; line < 3; ++line) EXPECT_EQ(grid.GetCheck(1, line), 0);
    EXPECT_EQ(grid.SetCheck(0, -1, 1), 0);
    EXPECT_EQ(grid.SetCheck(1, 3, 1), 0);
    EXPECT_EQ(grid.SetCurrentRow(2), 1);
    EXPECT_EQ(grid.GetCurrentRow(), 2);
    // The title row cannot be made the current row.
    EXPECT_EQ(grid.SetCurrentRow(0), 0);
}

}  // namespace
