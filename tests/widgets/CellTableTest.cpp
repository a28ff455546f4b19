// The cell table: building from a template, hit tests, scaling, band spans and
// band editing with and without cells spanning bands.

#include "GridFixtures.h"

#include "platform/RecordingDC.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A table of bands x cells of 80 x 22 template cells from the origin.
struct TableFixture {
    explicit TableFixture(int bands, int cells, CPoint origin = {0, 0})
        : table(origin, bands, cells, CRect(10, 0, 10, 0), nullptr) {
        auto cell = TemplateCell(&table);
        table.Create(bands, cells, cell.get());
    }
    CCellTable table;
};

// Every cell rectangle band by band, "band:left,top,right,bottom ...".
std::string Layout(const CCellTable& t) {
    std::string s;
    for (int b = 1; b <= t.GetBandCount(); ++b) {
        s += std::to_string(b) + ":";
        for (int i = 1; i <= t.GetCellCount(b); ++i) {
            CRect r;
            if (!t.GetCellRect(b, i, &r)) {
                s += " -";  // an emptied slot
                continue;
            }
            s += " " + GridRectText(r);
        }
        s += " h" + std::to_string(t.GetBandSize(b)) + "\n";
    }
    return s;
}

TEST(CellTableTest, CreateLaysOutClonesAndLeavesTheTemplate) {
    CCellTable table({5, 7}, 1, 1, CRect(10, 0, 10, 0), nullptr);
    auto tmpl = TemplateCell(&table, {100, 100, 180, 122});
    tmpl->SetText("not copied");
    ASSERT_EQ(table.Create(2, 3, tmpl.get()), 1);
    EXPECT_EQ(Layout(table), "1: 5,7,85,29 85,7,165,29 165,7,245,29 h22\n"
                             "2: 5,29,85,51 85,29,165,51 165,29,245,51 h22\n");
    EXPECT_EQ(tmpl->GetRect(), CRect(100, 100, 180, 122));
    EXPECT_EQ(table.GetCellText(1, 1), "");
    EXPECT_EQ(table.GetCell(2, 3)->GetOwner(), &table);
    ASSERT_NE(table.GetCell(2, 3)->GetFont(), nullptr);
    EXPECT_EQ(table.GetWidth(), 240);
    EXPECT_EQ(table.GetHeight(), 44);
    EXPECT_EQ(table.GetBorderColor(), 0u);  // the constructor with arguments
    EXPECT_EQ(table.Create(0, 3, tmpl.get()), 0);
    EXPECT_EQ(table.Create(2, 3, nullptr), 0);
}

TEST(CellTableTest, BadAddressesAndEmptyTable) {
    CCellTable empty;
    EXPECT_EQ(empty.GetWidth(), 0);
    EXPECT_EQ(empty.GetHeight(), 0);
    empty.MoveTo(10, 10);
    EXPECT_EQ(empty.GetOrigin(), CPoint(0, 0));
    EXPECT_EQ(empty.GetBorderColor(), RGB(192, 192, 192));

    TableFixture f(2, 2);
    const CCellAddress bad[] = {{0, 1}, {3, 1}, {1, 0}, {1, 3}};
    for (const CCellAddress& a : bad) {
        SCOPED_TRACE(std::to_string(a.x) + "," + std::to_string(a.y));
        EXPECT_EQ(f.table.GetCell(a), nullptr);
        EXPECT_EQ(f.table.GetCellText(a), "");
        EXPECT_EQ(f.table.SetCellText(a, "x"), 0);
        EXPECT_EQ(f.table.GetCellWidth(a), -1);
        EXPECT_EQ(f.table.GetBandSpan(a), -1);
        CRect r;
        EXPECT_EQ(f.table.GetCellRect(a, &r), 0);
    }
    EXPECT_EQ(f.table.GetBandSize(3), -1);
    EXPECT_EQ(f.table.ResizeBand(1, 0), 0);
    EXPECT_EQ(f.table.InsertBand(3, 0), 0);
    EXPECT_EQ(f.table.DeleteBand(0), 0);
    // An emptied slot counts as a cell without width.
    f.table.DeleteCell(1, 2);
    EXPECT_EQ(f.table.GetCellWidth({1, 2}), 0);
    EXPECT_EQ(f.table.GetCellCount(1), 2);
}

TEST(CellTableTest, HitTestsTakeLeftAndTopEdgesOnly) {
    TableFixture f(2, 2, {10, 10});
    struct Case {
        const char* name;
        CPoint p;
        int found;
        CCellAddress at;
    };
    const Case cases[] = {
        {"top-left corner", {10, 10}, 1, {1, 1}},
        {"right edge is the neighbour's", {90, 15}, 1, {1, 2}},
        {"bottom edge is the band below", {15, 32}, 1, {2, 1}},
        {"last right edge", {170, 15}, 0, {}},
        {"last bottom edge", {15, 54}, 0, {}},
        {"left of the origin", {9, 15}, 0, {}},
        {"above the origin", {15, 9}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCellAddress at(-7, -7);
        EXPECT_EQ(f.table.HitTest(c.p.x, c.p.y, &at), c.found);
        EXPECT_EQ(at, c.found ? c.at : CCellAddress(-7, -7));
    }
    CCellAddress at;
    EXPECT_EQ(f.table.FindRightEdgeAt(92, 20, 2, &at), 1);
    EXPECT_EQ(at, CCellAddress(1, 1));
    EXPECT_EQ(f.table.FindRightEdgeAt(93, 20, 2, &at), 0);
    EXPECT_EQ(f.table.FindRightEdgeAt(90, 10, 2, &at), 0);  // on the top edge: strictly inside
    EXPECT_EQ(f.table.FindCellByTopRight(170, 32, &at), 1);
    EXPECT_EQ(at, CCellAddress(2, 2));
    std::vector<CCellAddress> list;
    f.table.CollectCellsInRect(CRect(89, 31, 91, 33), &list);
    EXPECT_EQ(list, (std::vector<CCellAddress>{{1, 1}, {1, 2}, {2, 1}, {2, 2}}));
    list.clear();
    f.table.CollectCellsInRect(CRect(90, 32, 95, 40), &list);  // edges do not overlap
    EXPECT_EQ(list, (std::vector<CCellAddress>{{2, 2}}));
}

TEST(CellTableTest, FitToRectScalesCellsAndBandSums) {
    TableFixture f(3, 2, {10, 20});
    const std::string before = Layout(f.table);
    f.table.FitToRect(f.table.GetRect());
    EXPECT_EQ(Layout(f.table), before);

    f.table.FitToRect(CRect(10, 20, 10 + 320, 20 + 132));
    EXPECT_EQ(Layout(f.table), "1: 10,20,170,64 170,20,330,64 h44\n"
                               "2: 10,64,170,108 170,64,330,108 h44\n"
                               "3: 10,108,170,152 170,108,330,152 h44\n");

    // An odd scale: thicknesses follow the rounded cell edges, summing to the height.
    f.table.FitToRect(CRect(0, 0, 100, 100));
    int sum = 0;
    for (int b = 1; b <= 3; ++b) sum += f.table.GetBandSize(b);
    EXPECT_EQ(sum, f.table.GetHeight());
    CRect r;
    f.table.GetCellRect(2, 1, &r);
    EXPECT_EQ(r.top, f.table.GetBandSize(1));
    f.table.FitToRect(CRect(0, 0, 0, 10));  // empty target: nothing
    EXPECT_EQ(f.table.GetHeight(), 100);
}

TEST(CellTableTest, BandSpanMustMeetTheHeightExactly) {
    TableFixture f(3, 1);
    struct Case {
        const char* name;
        int bottom;
        int span;
    };
    const Case cases[] = {
        {"one band", 22, 1},
        {"two bands", 44, 2},
        {"30 over 22 and 22", 30, 0},
        {"past the last band", 100, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f.table.GetCell(1, 1)->SetRect(0, 0, 80, c.bottom);
        EXPECT_EQ(f.table.GetBandSpan({1, 1}), c.span);
    }
}

TEST(CellTableTest, InsertAndDeleteBands) {
    {
        SCOPED_TRACE("before band 1 pushes everything down by its thickness");
        TableFixture f(2, 2);
        f.table.ResizeBand(1, 30);
        f.table.SetCellText(1, 1, "a");
        ASSERT_EQ(f.table.InsertBand(1, 1), 1);
        EXPECT_EQ(Layout(f.table), "1: 0,0,80,30 80,0,160,30 h30\n"
                                   "2: 0,30,80,60 80,30,160,60 h30\n"
                                   "3: 0,60,80,82 80,60,160,82 h22\n");
        EXPECT_EQ(f.table.GetCellText(2, 1), "a");
        EXPECT_EQ(f.table.GetCellText(1, 1), "");
    }
    {
        SCOPED_TRACE("after the last band appends");
        TableFixture f(2, 2);
        ASSERT_EQ(f.table.InsertBand(2, 0), 1);
        EXPECT_EQ(Layout(f.table), "1: 0,0,80,22 80,0,160,22 h22\n"
                                   "2: 0,22,80,44 80,22,160,44 h22\n"
                                   "3: 0,44,80,66 80,44,160,66 h22\n");
        ASSERT_EQ(f.table.DeleteBand(1), 1);
        EXPECT_EQ(Layout(f.table), "1: 0,0,80,22 80,0,160,22 h22\n"
                                   "2: 0,22,80,44 80,22,160,44 h22\n");
    }
    {
        SCOPED_TRACE("a cell spanning two bands grows, shrinks and leaves a piece");
        TableFixture f(3, 2);
        // Band 1's second cell spans bands 1 and 2; band 2 keeps only its first.
        f.table.GetCell(1, 2)->SetRect(80, 0, 160, 44);
        f.table.DeleteCell(2, 2);
        f.table.GetCell(1, 2)->SetText("tall");
        ASSERT_EQ(f.table.InsertBand(1, 0), 1);  // after band 1: the tall cell grows
        EXPECT_EQ(Layout(f.table), "1: 0,0,80,22 80,0,160,66 h22\n"
                                   "2: 0,22,80,44 h22\n"
                                   "3: 0,44,80,66 - h22\n"
                                   "4: 0,66,80,88 80,66,160,88 h22\n");
        ASSERT_EQ(f.table.DeleteBand(1), 1);  // the tall cell leaves a 2-band clone
        EXPECT_EQ(Layout(f.table), "1: 0,0,80,22 80,0,160,44 h22\n"
                                   "2: 0,22,80,44 - h22\n"
                                   "3: 0,44,80,66 80,44,160,66 h22\n");
        EXPECT_EQ(f.table.GetBandSpan({1, 2}), 2);
    }
    {
        SCOPED_TRACE("after a band that a tall cell ends with");
        TableFixture f(2, 2);
        f.table.GetCell(1, 2)->SetRect(80, 0, 160, 44);
        f.table.DeleteCell(2, 2);
        ASSERT_EQ(f.table.InsertBand(2, 0), 1);  // the new band gets a piece under the tall cell
        EXPECT_EQ(Layout(f.table), "1: 0,0,80,22 80,0,160,44 h22\n"
                                   "2: 0,22,80,44 - h22\n"
                                   "3: 0,44,80,66 80,44,160,66 h22\n");
    }
}

TEST(CellTableTest, ResizeBandMovesWhatLiesBelow) {
    TableFixture f(3, 1);
    EXPECT_EQ(f.table.ResizeBand(2, 22), 1);
    EXPECT_EQ(f.table.ResizeBand(2, 30), 1);
    EXPECT_EQ(Layout(f.table), "1: 0,0,80,22 h22\n2: 0,22,80,52 h30\n3: 0,52,80,74 h22\n");
}

TEST(CellTableTest, InsertAndDeleteACellColumn) {
    TableFixture f(2, 2);
    f.table.SetCellText(1, 2, "b");
    ASSERT_EQ(f.table.InsertCellBeside({1, 1}, 1), 1);
    EXPECT_EQ(Layout(f.table), "1: 0,0,80,22 80,0,160,22 160,0,240,22 h22\n"
                               "2: 0,22,80,44 80,22,160,44 160,22,240,44 h22\n");
    EXPECT_EQ(f.table.GetCellText(1, 3), "b");
    ASSERT_EQ(f.table.DeleteCellColumn({2, 2}), 1);
    EXPECT_EQ(Layout(f.table), "1: 0,0,80,22 80,0,160,22 h22\n2: 0,22,80,44 80,22,160,44 h22\n");
    EXPECT_EQ(f.table.GetCellText(1, 2), "b");
}

TEST(CellTableTest, DrawStylesByModeAndFrame) {
    TableFixture f(3, 1);
    for (int b = 1; b <= 3; ++b) f.table.SetCellText(b, 1, "7");
    struct Case {
        int mode;
        std::string texts;
    };
    // Fake metrics: "7" is 8 wide in a -15 font; left insets 30, 18, 45.
    const Case cases[] = {
        {0, "30,3 18,25 36,47"},
        {4, "45,3 18,25 36,47"},
        {3, "36,3 36,25 36,47"},
        {9, "36,47"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        CRecordingDC dc;
        f.table.Draw(&dc, c.mode);
        std::string texts;
        for (const SDCCall& call : dc.GetCalls())
            if (call.kind == SDCCall::EKind::TextOut)
                texts += (texts.empty() ? "" : " ") + std::to_string(call.points[0].x) + "," +
                         std::to_string(call.points[0].y);
        EXPECT_EQ(texts, c.texts);
    }
    // The frame: a 2-pixel pen over 1-pixel borders lies e = 1 (0.5 rounded) outside.
    CRecordingDC dc;
    f.table.Draw(&dc, 3);
    const std::string drawing = dc.DumpDrawing();
    EXPECT_NE(drawing.find("MoveTo -1,-1\nLineTo 81,-1\nLineTo 81,67\nLineTo -1,67\nLineTo -1,-1"),
              std::string::npos)
        << drawing;
    EXPECT_EQ(f.table.GetFrameRect(), CRect(-2, -2, 82, 68));
}

}  // namespace
