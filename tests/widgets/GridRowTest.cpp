// The grid row: its two layouts and scrolling, line editing with the current
// line, check summaries, colours, and collapse and expand keeping edits.

#include "GridFixtures.h"
#include "widgets/grid/GridRow.h"

#include "platform/RecordingDC.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every cell rectangle, band by band, with the band thickness.
std::string RowLayout(const CGridRow& row) {
    // Bands and cells are counted from 1 here. Band 1 is the title with a single cell, and each
    // later band holds one cell per line, so a row of 3 bands and 2 lines prints 1, 2 and 2
    // rectangles.
    std::string s;
    for (int b = 1; b <= row.GetBandCount(); ++b) {
        s += std::to_string(b) + ":";
        for (int i = 1; i <= row.GetCellCount(b); ++i) s += " " + GridRectText(row.GetCell(b, i)->GetRect());
        s += " h" + std::to_string(row.GetBandSize(b)) + "\n";
    }
    return s;
}

// Column 1's texts, line by line.
std::string LineTexts(const CGridRow& row, int column = 1) {
    std::string s;
    for (int line = 0; line < row.GetLineCount(); ++line)
        s += (line ? " " : "") + row.GetCellText(column + 1, line + 1);
    return s;
}

TEST(GridRowTest, CreatedCellsInBothLayoutsAndTheirRelayout) {
    struct Case {
        const char* name;
        int across;
        std::string layout;
    };
    // With the origin at 10,5, cells are 80 wide and 22 high. Stacked, the title covers both lines
    // downwards (5 to 49) and the bands stand side by side. Across, it covers both lines sideways
    // (10 to 170) and the bands go down in steps of 22.
    const Case cases[] = {
        {"stacked", 0,
         "1: 10,5,90,49 h80\n2: 90,5,170,27 90,27,170,49 h80\n3: 170,5,250,27 170,27,250,49 h80\n"},
        {"rows across", 1,
         "1: 10,5,170,27 h22\n2: 10,27,90,49 90,27,170,49 h22\n3: 10,49,90,71 90,49,170,71 h22\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CGridRow row(nullptr, 10, 5, 3, 2, c.across, 1, nullptr);
        EXPECT_EQ(RowLayout(row), c.layout);
        // A line's size is measured along the direction the lines follow: its width of 80 when
        // they run across, its height of 22 when they are stacked.
        EXPECT_EQ(row.GetLineSize(1), c.across ? 80 : 22);
        ASSERT_NE(row.GetCell(3, 2)->GetFont(), nullptr);
        EXPECT_EQ(row.GetCell(3, 2)->GetFont()->FaceName(), "MS Sans Serif");
        // A second layout from the start must give the very same rectangles, so laying out may not
        // add to positions left by the first one.
        row.LayoutFromStart();
        EXPECT_EQ(RowLayout(row), c.layout);
        EXPECT_EQ(row.GetLineColor(1), kGridLineColor);
        EXPECT_EQ(row.GetLineCheck(0), 1);
    }
    // A count of one column, the title alone, is refused: the object exists but has no bands.
    CGridRow refused(nullptr, 0, 0, 1, 2, 0, 1, nullptr);
    EXPECT_EQ(refused.GetBandCount(), 0);
}

TEST(GridRowTest, ScrollingParksCellsAndHiddenTitleTakesNoRoom) {
    CGridRow row(nullptr, 0, 0, 4, 3, 0, 1, nullptr);
    // Scrolled cells are parked at -80,-22,0,0, just outside the origin. Band 3 is column 2 and
    // gets thickness 0, so band 4 starts at 160 where band 3 would have stood. Column 1 stays, and
    // the title shrinks to the two shown lines, 2 x 22 = 44.
    row.Layout(3, 1);  // column 2 and line 0 scrolled away
    EXPECT_EQ(RowLayout(row), "1: 0,0,80,44 h80\n"
                              "2: -80,-22,0,0 80,0,160,22 80,22,160,44 h80\n"
                              "3: -80,-22,0,0 -80,-22,0,0 -80,-22,0,0 h0\n"
                              "4: -80,-22,0,0 160,0,240,22 160,22,240,44 h80\n");
    EXPECT_EQ(row.GetLineSize(0), 0);
    EXPECT_EQ(row.GetLineSize(1), 22);

    row.Layout(2, 3);  // first line past the last: everything parked
    for (int b = 1; b <= 4; ++b)
        for (int i = 1; i <= row.GetCellCount(b); ++i) {
            SCOPED_TRACE(std::to_string(b) + "," + std::to_string(i));
            EXPECT_EQ(row.GetCell(b, i)->GetRect().bottom, 0);
            EXPECT_LT(row.GetCell(b, i)->GetRect().top, 0);
        }

    // Without a title the band is still there and keeps its index, but its height is 0, so the
    // first value band starts at the row's top. Cell numbers therefore don't depend on whether the
    // title shows.
    CGridRow untitled(nullptr, 0, 0, 2, 2, 1, 0, nullptr);
    untitled.LayoutFromStart();
    EXPECT_EQ(RowLayout(untitled), "1: 0,0,160,0 h0\n2: 0,0,80,22 80,0,160,22 h22\n");
}

TEST(GridRowTest, OneLineRowTitleMatchesTheLine) {
    CGridRow row(nullptr, 0, 0, 3, 1, 0, 1, nullptr);
    EXPECT_EQ(row.GetTitleCellRect().Height(), row.GetLineRect(0).Height());
    // A row with a single line has nothing to fold away, so the call reports 0 and changes
    // nothing.
    EXPECT_EQ(row.Collapse(), 0);
    EXPECT_EQ(row.GetLineCount(), 1);
}

// The current line is tied to its content, not its index: whatever is inserted above it pushes the
// index up, and the text L1 must still be found there.
TEST(GridRowTest, LineInsertAndDeleteMoveTheCurrentLine) {
    struct Case {
        const char* name;
        int line;  // 1-based address line
        bool after;
        int current;
        int newIndex;
    };
    // Line 1 (0-based) is current in every case.
    const Case cases[] = {
        {"before the current line", 2, false, 2, 1},
        {"after the current line", 2, true, 1, 2},
        {"after an earlier line", 1, true, 2, 1},
        {"before the first line", 1, false, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CGridRow row(nullptr, 0, 0, 3, 3, 0, 1, nullptr);
        for (int line = 0; line < 3; ++line) row.SetCellText(2, line + 1, "L" + std::to_string(line));
        row.SetCurrentLine(1);
        const CCellAddress at(2, c.line);
        ASSERT_EQ(c.after ? row.InsertLineAfter(at) : row.InsertLineBefore(at), 1);
        EXPECT_EQ(row.GetLineCount(), 4);
        EXPECT_EQ(row.GetCurrentLine(), c.current);
        EXPECT_EQ(row.GetCellText(2, c.current + 1), "L1");
        EXPECT_EQ(row.GetCellText(2, c.newIndex + 1), "");
        EXPECT_EQ(row.GetLineColor(c.newIndex), kNewGridLineColor);
        // Picks a line that was there before the insertion, to show that only the new one has the
        // new-line colour.
        EXPECT_EQ(row.GetLineColor(c.newIndex == 0 ? 1 : 0), kGridLineColor);
        // The insertion was addressed to column 2, yet column 3 has a fourth cell too: a line runs
        // through the value columns together.
        EXPECT_EQ(row.GetCellCount(3), 4);
        // Laid out again: the lines follow each other down column 1.
        EXPECT_EQ(row.GetLineRect(3).top, 66);
        // The title grows with the lines, 4 x 22 = 88.
        EXPECT_EQ(row.GetTitleCellRect().Height(), 88);
    }
    CGridRow row(nullptr, 0, 0, 3, 2, 0, 1, nullptr);
    EXPECT_EQ(row.InsertLineAfter({1, 1}), 0);  // the title column has no lines
    EXPECT_EQ(row.InsertLineAfter({2, 3}), 0);
    // The current line is the last one, so deleting it moves the index back to 0. Deleting the
    // remaining line leaves an empty row whose current index is still 0, so that index alone
    // doesn't prove a line exists.
    row.SetCurrentLine(1);
    ASSERT_EQ(row.DeleteLine({2, 2}), 1);
    EXPECT_EQ(row.GetCurrentLine(), 0);
    ASSERT_EQ(row.DeleteLine({2, 1}), 1);
    EXPECT_EQ(row.GetLineCount(), 0);
    EXPECT_EQ(row.GetCurrentLine(), 0);
    EXPECT_EQ(row.GetCellCount(3), 0);
}

TEST(GridRowTest, RowCheckFollowsOnlyWhenEveryLineAgrees) {
    CGridRow row(nullptr, 0, 0, 2, 3, 0, 1, nullptr);
    // The checks at the top of each pass run before that pass clears its line, so they cover 0, 1
    // and 2 cleared lines. The row check flips only after the third.
    for (int line = 0; line < 3; ++line) {
        SCOPED_TRACE(line);
        EXPECT_EQ(row.GetRowCheck(), 1);
        EXPECT_FALSE(row.IsRowCheckChanged());
        EXPECT_EQ(row.SetLineCheck(line, 0), 1);
    }
    EXPECT_EQ(row.GetRowCheck(), 0);
    EXPECT_TRUE(row.IsRowCheckChanged());
    EXPECT_EQ(row.SetLineCheck(3, 1), 0);

    // The row check sets every line that differs and marks it.
    row.ClearRowCheckChanged();
    row.SetLineCheck(1, 1);
    row.ClearLineMarks();
    row.SetRowCheck(1);
    EXPECT_EQ(row.GetLineMark(0), 1);
    EXPECT_EQ(row.GetLineMark(1), 0);
    EXPECT_EQ(row.GetLineMark(2), 1);
    EXPECT_EQ(row.GetLineCheck(2), 1);
    // An index past the last line gives -1, distinct from the 0 of an unmarked line.
    EXPECT_EQ(row.GetLineMark(3), -1);
}

TEST(GridRowTest, CollapseEditExpandKeepsTheEdit) {
    CGridRow row(nullptr, 0, 0, 3, 5, 0, 1, nullptr);
    row.SetExpandable(1);
    for (int line = 0; line < 5; ++line) {
        row.SetCellText(2, line + 1, "a" + std::to_string(line));
        row.SetCellText(3, line + 1, "b" + std::to_string(line));
        // Each line gets its own colour and texts, so a line restored to the wrong place would
        // show.
        row.SetLineColor(line, RGB(line, 0, 0));
    }
    row.SetLineCheck(4, 0);
    row.SetCurrentLine(3);
    row.UpdateExpandState();
    ASSERT_EQ(row.GetExpandState(), 1);

    ASSERT_EQ(row.ToggleExpand(), 1);
    EXPECT_EQ(row.GetExpandState(), 2);
    EXPECT_EQ(row.GetLineCount(), 1);
    EXPECT_EQ(LineTexts(row), "a3");
    EXPECT_EQ(row.GetCurrentLine(), 0);
    int columns = 0, lines = 0, current = 0;
    EXPECT_EQ(row.GetSavedCounts(&columns, &lines, &current), 0);
    // The saved counts include the title column, and the saved current line is the index before
    // collapsing, 3, while the collapsed row itself reports 0.
    EXPECT_EQ(std::to_string(columns) + " " + std::to_string(lines) + " " + std::to_string(current), "3 5 3");
    std::string text;
    int check = -1;
    COLORREF colour = 0;
    ASSERT_EQ(row.GetSavedCell(2, 4, &text, &check, &colour), 1);
    EXPECT_EQ(text, "b4");
    EXPECT_EQ(check, 0);
    EXPECT_EQ(row.GetSavedCell(3, 0, &text, &check, &colour), 0);
    ASSERT_EQ(row.SetSavedCell(1, 0, "edited away", -1, static_cast<COLORREF>(-1)), 1);
    row.UpdateExpandState();  // one line left, lines saved: the state stays
    EXPECT_EQ(row.GetExpandState(), 2);

    // Edit the remaining line, then expand.
    row.SetCellText(2, 1, "A3");
    row.SetLineColor(0, RGB(9, 9, 9));
    ASSERT_EQ(row.ToggleExpand(), 1);
    EXPECT_EQ(row.GetLineCount(), 5);
    EXPECT_EQ(row.GetCurrentLine(), 3);
    EXPECT_EQ(LineTexts(row), "edited away a1 a2 A3 a4");
    EXPECT_EQ(LineTexts(row, 2), "b0 b1 b2 b3 b4");
    EXPECT_EQ(row.GetLineColor(1), RGB(1, 0, 0));
    EXPECT_EQ(row.GetLineColor(3), RGB(9, 9, 9));
    EXPECT_EQ(row.GetLineCheck(4), 0);
    EXPECT_EQ(row.GetLineCheck(3), 1);
    EXPECT_EQ(row.GetLineRect(4).bottom, 110);
}

TEST(GridRowTest, StackedColumnsInsertAndDelete) {
    CGridRow row(nullptr, 0, 0, 3, 2, 0, 1, nullptr);
    row.SetCellText(3, 1, "c2");
    // Column 1 is the title: nothing can be inserted before it and it can't be deleted.
    EXPECT_EQ(row.InsertColumnBefore(1), 0);
    EXPECT_EQ(row.DeleteColumn(1), 0);
    ASSERT_EQ(row.InsertColumnBefore(2), 1);
    EXPECT_EQ(row.GetBandCount(), 4);
    EXPECT_EQ(row.GetCellText(4, 1), "c2");
    EXPECT_EQ(RowLayout(row), "1: 0,0,80,44 h80\n2: 80,0,160,22 80,22,160,44 h80\n"
                              "3: 160,0,240,22 160,22,240,44 h80\n4: 240,0,320,22 240,22,320,44 h80\n");
    ASSERT_EQ(row.DeleteColumn(2), 1);
    EXPECT_EQ(row.GetCellText(3, 1), "c2");
    ASSERT_EQ(row.InsertColumnAfter(2), 1);
    EXPECT_EQ(row.GetCellText(3, 1), "c2");
    EXPECT_EQ(row.GetCellText(4, 1), "");
}

TEST(GridRowTest, DrawRecordsCheckAndSwatchRectangles) {
    CGridRow row(nullptr, 0, 0, 3, 2, 0, 1, nullptr);
    row.SetExpandable(1);
    CRecordingDC dc;
    // The rectangles read below are set while drawing, so Draw has to come first.
    row.Draw(&dc, 1, 0);
    EXPECT_EQ(GridRectText(row.GetExpandBoxRect()), "7,15,20,28");
    EXPECT_EQ(GridRectText(row.GetCheckBoxRect()), "25,15,38,28");
    EXPECT_EQ(GridRectText(row.GetCell(2, 2)->GetCheckRect()), "83,26,96,39");
    EXPECT_EQ(GridRectText(row.GetCell(2, 2)->GetSwatchRect()), "151,22,160,44");
    // The swatch's polygon lies inside its 151,22,160,44 rectangle: two pixels in from the top and
    // right, one from the bottom.
    EXPECT_NE(dc.DumpDrawing().find("Polygon 151,24 158,24 158,43 151,43"), std::string::npos);

    // Drawing again with 3 must wipe the rectangles of the earlier drawing, or they would still
    // describe boxes that are no longer shown.
    row.Draw(&dc, 1, 3);
    EXPECT_EQ(row.GetCell(2, 2)->GetCheckRect(), kNoCellRect);
    EXPECT_EQ(row.GetCell(2, 2)->GetSwatchRect(), kNoCellRect);
    row.SetHighlightChecks(0);
    EXPECT_EQ(row.GetCheckBoxRect(), kNoCellRect);
}

}  // namespace
