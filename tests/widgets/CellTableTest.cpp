// The cell table: building from a template, hit tests, scaling, band spans and
// band editing with and without cells spanning bands.

#include "GridFixtures.h"

#include "platform/RecordingDC.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// A table of bands x cells of 80 x 22 template cells from the origin.
struct TableFixture {
    // Create runs in the constructor body, once the table member exists, because the template cell
    // is made with a pointer to that table. The template goes away when this constructor ends, so
    // the fixture relies on the table filling itself with clones. The rectangle of 10, 0, 10, 0
    // holds left, top, right and bottom margins, not a position.
    explicit TableFixture(int bands, int cells, CPoint origin = {0, 0})
        : table(origin, bands, cells, CRect(10, 0, 10, 0), nullptr) {
        auto cell = TemplateCell(&table);
        table.Create(bands, cells, cell.get());
    }
    CCellTable table;
};

// Every cell rectangle band by band, "band:left,top,right,bottom ...".
std::string Layout(const CCellTable& t) {
    // Bands and cells count from 1. Each line ends with the thickness the table stores for the
    // band, next to the cell rectangles, so a thickness that no longer agrees with its cells shows
    // in the comparison. Two plain cells in band 1 read "1: 0,0,80,22 80,0,160,22 h22".
    std::string s;
    for (int b = 1; b <= t.GetBandCount(); ++b) {
        s += std::to_string(b) + ":";
        for (int i = 1; i <= t.GetCellCount(b); ++i) {
            CRect r;
            // An emptied slot still has an index, so it is written as a dash. This tells a band
            // with an empty second slot from a band that has only one slot; the tall-cell cases
            // below depend on that difference.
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

// Only the size of the template counts, not where it lies: from 100,100 it gives 80 x 22, and the
// clones start at the table's own origin 5,7. Cell (2,3) therefore has its left at 5 + 2 * 80 =
// 165 and its top at 7 + 22 = 29. The table is constructed as 1 x 1, so the sizes passed to Create
// decide.
TEST(CellTableTest, CreateLaysOutClonesAndLeavesTheTemplate) {
    CCellTable table({5, 7}, 1, 1, CRect(10, 0, 10, 0), nullptr);
    auto tmpl = TemplateCell(&table, {100, 100, 180, 122});
    tmpl->SetText("not copied");
    // An assertion that stops the test, since the lines below dereference GetCell(2, 3), which is
    // null when the table has no such cell.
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
    // Create answers 0 for a count of zero and for a null template.
    EXPECT_EQ(table.Create(0, 3, tmpl.get()), 0);
    EXPECT_EQ(table.Create(2, 3, nullptr), 0);
}

TEST(CellTableTest, BadAddressesAndEmptyTable) {
    CCellTable empty;
    EXPECT_EQ(empty.GetWidth(), 0);
    EXPECT_EQ(empty.GetHeight(), 0);
    // Without cells there is nothing to move, and the origin stays at 0,0 instead of taking the
    // new position.
    empty.MoveTo(10, 10);
    EXPECT_EQ(empty.GetOrigin(), CPoint(0, 0));
    EXPECT_EQ(empty.GetBorderColor(), RGB(192, 192, 192));

    TableFixture f(2, 2);
    // In an address x is the band and y the cell index. The four cases go one below and one past
    // the range of a 2 x 2 table, in each coordinate. The failure value depends on the method:
    // null for a cell, an empty text, 0 for a refused action and -1 for a measure.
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
    // A band cannot be made 0 thick, so the call is refused although band 1 exists.
    EXPECT_EQ(f.table.ResizeBand(1, 0), 0);
    EXPECT_EQ(f.table.InsertBand(3, 0), 0);
    EXPECT_EQ(f.table.DeleteBand(0), 0);
    // An emptied slot counts as a cell without width.
    f.table.DeleteCell(1, 2);
    // The width here is 0 and not the -1 of a bad address, because (1,2) is still a valid address.
    // DeleteCell empties the slot without closing the gap, so the count stays 2.
    EXPECT_EQ(f.table.GetCellWidth({1, 2}), 0);
    EXPECT_EQ(f.table.GetCellCount(1), 2);
}

// Each cell owns its left and top edges but not its right and bottom ones, so a point on a shared
// edge belongs to exactly one cell. With the origin at 10,10, x = 90 is already cell 2 and y = 32
// already band 2.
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
        // The start value is no valid address, so a miss that wrote to the output would be
        // noticed: HitTest must leave it as it was.
        CCellAddress at(-7, -7);
        EXPECT_EQ(f.table.HitTest(c.p.x, c.p.y, &at), c.found);
        EXPECT_EQ(at, c.found ? c.at : CCellAddress(-7, -7));
    }
    CCellAddress at;
    // The third argument is the tolerance in x. The right edge of cell (1,1) lies at 90, so 92 is
    // still within 2 of it and 93 is not.
    EXPECT_EQ(f.table.FindRightEdgeAt(92, 20, 2, &at), 1);
    EXPECT_EQ(at, CCellAddress(1, 1));
    EXPECT_EQ(f.table.FindRightEdgeAt(93, 20, 2, &at), 0);
    EXPECT_EQ(f.table.FindRightEdgeAt(90, 10, 2, &at), 0);  // on the top edge: strictly inside
    EXPECT_EQ(f.table.FindCellByTopRight(170, 32, &at), 1);
    EXPECT_EQ(at, CCellAddress(2, 2));
    std::vector<CCellAddress> list;
    // The rectangle reaches one unit to each side of 90,32, the corner where the four cells meet,
    // so it overlaps all of them.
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

    // The table measures 160 x 66, so this target doubles both directions: cells become 160 x 88 /
    // 2 = 44, and band 2 starts at 20 + 44 = 64.
    f.table.FitToRect(CRect(10, 20, 10 + 320, 20 + 132));
    EXPECT_EQ(Layout(f.table), "1: 10,20,170,64 170,20,330,64 h44\n"
                               "2: 10,64,170,108 170,64,330,108 h44\n"
                               "3: 10,108,170,152 170,108,330,152 h44\n");

    // An odd scale: thicknesses follow the rounded cell edges, summing to the height.
    f.table.FitToRect(CRect(0, 0, 100, 100));
    int sum = 0;
    // Three bands in 100 cannot be equal whole numbers. Rounding each thickness on its own could
    // give 33 + 33 + 33 = 99, so the sum is compared with the height, and the top of band 2 with
    // the thickness of band 1.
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
        // SetRect changes the cell alone and the bands stay 22 thick. The span is worked out from
        // the rectangle: a bottom of 44 is 22 + 22 and gives 2, while 30 falls inside band 2 and
        // gives 0. That 0 means no exact fit, as against -1 for a bad address.
        f.table.GetCell(1, 1)->SetRect(0, 0, 80, c.bottom);
        EXPECT_EQ(f.table.GetBandSpan({1, 1}), c.span);
    }
}

TEST(CellTableTest, InsertAndDeleteBands) {
    {
        SCOPED_TRACE("before band 1 pushes everything down by its thickness");
        TableFixture f(2, 2);
        // Band 1 gets a thickness of its own first, so that the result shows which band the new
        // one is modelled on: it comes out 30 thick, not 22.
        f.table.ResizeBand(1, 30);
        f.table.SetCellText(1, 1, "a");
        // The second argument picks the side: 1 inserts before the given band, 0 after it. The old
        // band 1 becomes band 2 and takes its text along, while the new cells start empty.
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
        // The slot in band 2 has to be emptied by hand, because stretching the cell above with
        // SetRect does not remove the cell it now covers.
        f.table.DeleteCell(2, 2);
        f.table.GetCell(1, 2)->SetText("tall");
        // The tall cell grows from 44 to 66, as the new band lies inside its span. The new band
        // gets no piece of its own there and so has a single slot, while the emptied slot moves on
        // to band 3 and prints as a dash.
        ASSERT_EQ(f.table.InsertBand(1, 0), 1);  // after band 1: the tall cell grows
        EXPECT_EQ(Layout(f.table), "1: 0,0,80,22 80,0,160,66 h22\n"
                                   "2: 0,22,80,44 h22\n"
                                   "3: 0,44,80,66 - h22\n"
                                   "4: 0,66,80,88 80,66,160,88 h22\n");
        // The tall cell covers bands 1 to 3 and starts in the band being deleted. What remains
        // must cover two bands, so it reappears in the new band 1 with a bottom of 66 - 22 = 44.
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
        // Here the insertion point is the very bottom of the tall cell, so the cell does not grow.
        // The piece below it is one band high, 44 to 66, not 44 high like the cell above.
        ASSERT_EQ(f.table.InsertBand(2, 0), 1);  // the new band gets a piece under the tall cell
        EXPECT_EQ(Layout(f.table), "1: 0,0,80,22 80,0,160,44 h22\n"
                                   "2: 0,22,80,44 - h22\n"
                                   "3: 0,44,80,66 80,44,160,66 h22\n");
    }
}

TEST(CellTableTest, ResizeBandMovesWhatLiesBelow) {
    TableFixture f(3, 1);
    // Asking for the thickness the band already has counts as success, not as a refusal.
    EXPECT_EQ(f.table.ResizeBand(2, 22), 1);
    // Only what lies below moves: band 3 goes from 44 to 52, by the 30 - 22 = 8 that band 2
    // gained, and band 1 stays.
    EXPECT_EQ(f.table.ResizeBand(2, 30), 1);
    EXPECT_EQ(Layout(f.table), "1: 0,0,80,22 h22\n2: 0,22,80,52 h30\n3: 0,52,80,74 h22\n");
}

TEST(CellTableTest, InsertAndDeleteACellColumn) {
    TableFixture f(2, 2);
    f.table.SetCellText(1, 2, "b");
    // The new cell is put to the right of cell 1 in both bands although the address names band 1
    // only. Text "b" therefore moves from index 2 to index 3, and each later cell shifts right by
    // 80.
    ASSERT_EQ(f.table.InsertCellBeside({1, 1}, 1), 1);
    EXPECT_EQ(Layout(f.table), "1: 0,0,80,22 80,0,160,22 160,0,240,22 h22\n"
                               "2: 0,22,80,44 80,22,160,44 160,22,240,44 h22\n");
    EXPECT_EQ(f.table.GetCellText(1, 3), "b");
    // The address lies in band 2 this time, yet index 2 goes from both bands and the gap closes,
    // which brings "b" back to index 2.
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
    // The expected pairs follow from the 80 x 22 cell: centred text starts at (80 - 8) / 2 = 36,
    // and a 15 high line starts (22 - 15) / 2, rounded down to 3, below the top of its band. In
    // mode 0 the first two bands use insets 30 and 18 and the third is centred; in mode 9 only the
    // third band's text is drawn.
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
    // The search is for a part of the dump, so other drawing before or after the frame does not
    // matter. The table is 80 x 66, and one unit outside gives -1 to 81 and -1 to 67. GetFrameRect
    // lies one unit further out still, to take in the pen's width.
    EXPECT_NE(drawing.find("MoveTo -1,-1\nLineTo 81,-1\nLineTo 81,67\nLineTo -1,67\nLineTo -1,-1"),
              std::string::npos)
        << drawing;
    EXPECT_EQ(f.table.GetFrameRect(), CRect(-2, -2, 82, 68));
}


// The uniform-grid edits: bands of clones of a band's first cell, and a cell
// index cloned or deleted in every band. Nothing is laid out: new cells sit
// at (0, 0) and a new band is as thick as its cell is wide.
TEST(CellTableTest, UniformBandsAndCellsInEveryBand) {
    // The band strings leave out the band number, so a case can put the same band under a new one.
    // That also shows that these edits do not move the existing bands: after an append behind band
    // 1, old band 2 is printed as band 3 with its old coordinates.
    const std::string b1 = "0,0,80,22 80,0,160,22 h22\n", b2 = "0,22,80,44 80,22,160,44 h22\n",
                      b3 = "0,44,80,66 80,44,160,66 h22\n", fresh = "0,0,80,22 0,0,80,22 h80\n";
    struct Case {
        const char* name;
        std::function<int(CCellTable&)> edit;
        int result;
        std::string layout;
    };
    // The three band edits count from 0, unlike the addresses used by the cell edits:
    // DeleteUniformBand(1) removes band 2. Band 1 can be neither deleted nor pushed down by an
    // insertion, so index 0 is refused by both, though appending after it works.
    const Case cases[] = {
        {"append after band 1", [](CCellTable& t) { return t.AppendUniformBand(0); }, 1,
         "1: " + b1 + "2: " + fresh + "3: " + b2 + "4: " + b3},
        {"append after the last band", [](CCellTable& t) { return t.AppendUniformBand(2); }, 1,
         "1: " + b1 + "2: " + b2 + "3: " + b3 + "4: " + fresh},
        {"append past the bands", [](CCellTable& t) { return t.AppendUniformBand(3); }, 0,
         "1: " + b1 + "2: " + b2 + "3: " + b3},
        {"insert before band 3", [](CCellTable& t) { return t.InsertUniformBand(2); }, 1,
         "1: " + b1 + "2: " + b2 + "3: " + fresh + "4: " + b3},
        {"insert before band 1", [](CCellTable& t) { return t.InsertUniformBand(0); }, 0,
         "1: " + b1 + "2: " + b2 + "3: " + b3},
        {"delete band 2", [](CCellTable& t) { return t.DeleteUniformBand(1); }, 1, "1: " + b1 + "2: " + b3},
        {"delete band 1", [](CCellTable& t) { return t.DeleteUniformBand(0); }, 0,
         "1: " + b1 + "2: " + b2 + "3: " + b3},
        {"clone cell 1 after it", [](CCellTable& t) { return t.InsertCellAfterAll({2, 1}); }, 1,
         "1: 0,0,80,22 0,0,80,22 80,0,160,22 h22\n2: 0,22,80,44 0,22,80,44 80,22,160,44 h22\n"
         "3: 0,44,80,66 0,44,80,66 80,44,160,66 h22\n"},
        {"clone cell 2 before it", [](CCellTable& t) { return t.InsertCellBeforeAll({1, 2}); }, 1,
         "1: 0,0,80,22 80,0,160,22 80,0,160,22 h22\n2: 0,22,80,44 80,22,160,44 80,22,160,44 h22\n"
         "3: 0,44,80,66 80,44,160,66 80,44,160,66 h22\n"},
        {"delete cell 1 everywhere", [](CCellTable& t) { return t.DeleteCellAll({3, 1}); }, 1,
         "1: 80,0,160,22 h22\n2: 80,22,160,44 h22\n3: 80,44,160,66 h22\n"},
        {"index past the band", [](CCellTable& t) { return t.InsertCellAfterAll({2, 3}); }, 0,
         "1: " + b1 + "2: " + b2 + "3: " + b3},
        {"bad address", [](CCellTable& t) { return t.DeleteCellAll({4, 1}); }, 0,
         "1: " + b1 + "2: " + b2 + "3: " + b3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh table because the edits change it. The layout is compared for
        // refused edits too, which proves that a result of 0 leaves the table as it was.
        TableFixture f(3, 2);
        EXPECT_EQ(c.edit(f.table), c.result);
        EXPECT_EQ(Layout(f.table), c.layout);
    }
}


// "band,index ..." of a list of addresses.
std::string Addresses(const std::vector<CCellAddress>& list) {
    std::string s;
    for (const CCellAddress& a : list) s += (s.empty() ? "" : " ") + std::to_string(a.x) + "," + std::to_string(a.y);
    return s;
}

// The edge and column queries and the widening of a span, on two bands of
// three 80 x 22 cells (a spanning cell where a case asks for one).
TEST(CellTableTest, EdgeQueriesColumnsAndWideningASpan) {
    TableFixture f(2, 3);
    CCellTable& t = f.table;
    // The last argument is the tolerance: y = 21 is within 1 of the bottom at 22. The point must
    // also lie within the rectangle's width, except near the table's own top, where even x = 500
    // is accepted.
    EXPECT_EQ(t.IsNearBottomEdge(40, 21, CRect(0, 0, 80, 22), 1), 1);
    EXPECT_EQ(t.IsNearBottomEdge(90, 22, CRect(0, 0, 80, 22), 1), 0);   // beside the edge
    EXPECT_EQ(t.IsNearBottomEdge(500, 1, CRect(0, 0, 80, 22), 1), 1);   // at the origin's y
    EXPECT_EQ(t.IsStraightColumn({2, 2}), 1);
    std::vector<CCellAddress> list;
    // With the flags 1, 0 the edge is the right side of cell 2, x = 160, and the cells beyond it
    // are listed. With 0, 1 it is the left side, x = 80, and the cells ending there are listed.
    // Both bands are searched, not only the one in the address.
    EXPECT_EQ(t.CollectCellsOnVerticalEdge({1, 2}, 1, 0, &list), 1);
    EXPECT_EQ(Addresses(list), "1,3 2,3");
    list.clear();
    EXPECT_EQ(t.CollectCellsOnVerticalEdge({1, 2}, 0, 1, &list), 1);
    EXPECT_EQ(Addresses(list), "1,1 2,1");
    list.clear();
    EXPECT_EQ(t.CollectCellsOnVerticalEdge({1, 3}, 1, 0, &list), 0);  // nothing right of the table
    EXPECT_EQ(t.CollectCellsCrossingBottom({1, 2}, &list), 1);
    EXPECT_EQ(Addresses(list), "1,1 1,2 1,3");
    // A cell over both bands: what ends on or below its bottom, above it.
    t.GetCell(1, 1)->SetRect(0, 0, 80, 44);
    list.clear();
    // The line tested is now y = 44. Cells (1,2) and (1,3) end at 22 and drop out, while the tall
    // cell and the three cells of band 2 end on the line.
    EXPECT_EQ(t.CollectCellsCrossingBottom({1, 1}, &list), 1);
    EXPECT_EQ(Addresses(list), "1,1 2,1 2,2 2,3");
    t.GetCell(1, 1)->SetRect(0, 0, 80, 30);  // spans no band
    EXPECT_EQ(t.CollectCellsCrossingBottom({1, 1}, &list), 0);
    // The cell is put back so that the next check fails on column 2 alone. The cell widened there
    // is restored as well, since t is used again at the end.
    t.GetCell(1, 1)->SetRect(0, 0, 80, 22);
    // A column broken by a wider cell is not straight.
    t.GetCell(2, 2)->SetRect(80, 22, 170, 44);
    EXPECT_EQ(t.IsStraightColumn({1, 2}), 0);
    t.GetCell(2, 2)->SetRect(80, 22, 160, 44);

    struct Case {
        std::vector<CCellAddress> span;
        std::string layout;
    };
    const Case cases[] = {
        {{{1, 2}}, "1: 0,0,80,22 80,0,180,22 180,0,260,22 h22\n2: 0,22,80,44 80,22,180,44 180,22,260,44 h22\n"},
        {{{1, 1}, {2, 2}},
         "1: 0,0,100,22 100,0,200,22 200,0,280,22 h22\n2: 0,22,100,44 100,22,200,44 200,22,280,44 h22\n"},
    };
    for (const Case& c : cases) {
        TableFixture g(2, 3);
        // The width goes from 80 to 100 for each listed column, and in both bands even when one
        // band is listed. With columns 1 and 2 listed, column 2 starts 20 later and is 20 wider,
        // giving 100 to 200, and column 3 moves by 40 to 200.
        EXPECT_EQ(g.table.WidenSpan(80, 100, c.span), 1);
        EXPECT_EQ(Layout(g.table), c.layout);
    }
    EXPECT_EQ(t.WidenSpan(80, 100, {{3, 1}}), 0);
}

TEST(CellTableTest, ListHelpers) {
    TableFixture f(2, 3);
    CCellTable& t = f.table;
    const std::vector<CCellAddress> list = {{2, 3}, {1, 2}, {2, 1}};
    EXPECT_EQ(t.GetMaxSpan(list), 1);
    EXPECT_EQ(t.GetMaxSpan({{1, 1}, {9, 9}}), -1);
    // The output starts with an entry that cannot be in the result, which shows that SelectBySpan
    // replaces the list instead of adding to it. A span that no cell has leaves it empty.
    std::vector<CCellAddress> out = {{5, 5}};
    t.SelectBySpan(list, 1, &out);
    EXPECT_EQ(Addresses(out), "2,3 1,2 2,1");
    t.SelectBySpan(list, 2, &out);
    EXPECT_TRUE(out.empty());
    CCellAddress first;
    // First means first in table order, not in the list: the list begins with (2,3), but (1,2) is
    // in the earlier band.
    ASSERT_EQ(t.FindFirstListed(list, &first), 1);
    EXPECT_EQ(first, CCellAddress(1, 2));
    EXPECT_EQ(t.FindFirstListed({{7, 1}}, &first), 0);
    CPoint top(0, 100), bottom(0, -5);
    // An address survives only when both lists hold it. The two points receive the vertical extent
    // of the survivors: (1,2) starts at 0 and (2,1) ends at 44. Their start values, 100 and -5,
    // are far enough off that both have to change.
    t.IntersectLists(list, {{2, 1}, {1, 2}, {5, 5}}, &out, &top, &bottom);
    EXPECT_EQ(Addresses(out), "1,2 2,1");
    EXPECT_EQ(top.y, 0);
    EXPECT_EQ(bottom.y, 44);
    t.IntersectLists({{1, 1}, {9, 9}, {1, 2}}, {{1, 1}, {1, 2}}, &out, &top, &bottom);
    EXPECT_EQ(Addresses(out), "1,1");  // stops at the bad address
    std::vector<CCellAddress> reversed = list;
    // This sorts from the last cell of the table to the first and does not simply turn the list
    // round, which would have given 2,1 1,2 2,3.
    t.ReverseTableOrder(&reversed);
    EXPECT_EQ(Addresses(reversed), "2,3 2,1 1,2");
    EXPECT_EQ(t.GetListRect(list), CRect(0, 0, 240, 44));
    CRect box;
    EXPECT_EQ(t.GetListRect(list, &box), 1);
    EXPECT_EQ(t.GetListRect({}, &box), 0);
    EXPECT_EQ(t.GetMinSpareWidth(list), 60);  // 80 less margins 10 and 10, a font without a width
    EXPECT_EQ(t.GetMinSpareWidth({{1, 1}, {3, 3}}), -1);
    t.SetMargins(CRect(40, 0, 40, 0));
    // Margins of 40 and 40 use up the whole cell width of 80, so nothing is spare; the -1 above is
    // kept for a bad address.
    EXPECT_EQ(t.GetMinSpareWidth(list), 0);
    int left = 0, right = 0;
    t.GetListOverlap({{1, 2}, {2, 2}}, &left, &right);
    EXPECT_EQ(std::make_pair(left, right), std::make_pair(80, 160));
    // The result is the greatest left edge and the smallest right edge. The lefts are 160, 80 and
    // 0 and the rights 240, 160 and 80, so left 160 exceeds right 80, and that is how a caller
    // sees that the cells share no range.
    t.GetListOverlap(list, &left, &right);
    EXPECT_EQ(std::make_pair(left, right), std::make_pair(160, 80));  // no common overlap
    std::vector<CCellAddress> shifted = {{1, 3}, {1, 1}, {2, 2}};
    // With a last argument of 0 only (1,3) moves, by one index, and (1,1) and band 2 stay. With 1
    // the same step happens again and (2,2) also moves down two bands to (4,2).
    CCellTable::ShiftAddresses(&shifted, 1, 1, 3, 2, 0);
    EXPECT_EQ(Addresses(shifted), "1,4 1,1 2,2");
    CCellTable::ShiftAddresses(&shifted, 1, 1, 3, 2, 1);
    EXPECT_EQ(Addresses(shifted), "1,5 1,1 4,2");
    EXPECT_EQ(CCellTable::ListSlot(1, 2), 0);
    // Only the listed cells are drawn.
    for (int b = 1; b <= 2; ++b)
        for (int i = 1; i <= 3; ++i) t.SetCellText(b, i, "x");
    CRecordingDC dc;
    t.DrawListed(&dc, {{1, 2}, {2, 3}});
    int texts = 0;
    // The comparison counts as 1 or 0, so the sum is the number of texts drawn: two, though all
    // six cells hold one.
    for (const SDCCall& call : dc.GetCalls()) texts += call.kind == SDCCall::EKind::TextOut;
    EXPECT_EQ(texts, 2);
}

// The forwarders of one border line, of all four, of the font's measures,
// and each margin on its own.
TEST(CellTableTest, BorderLineTextMeasureAndMarginForwarders) {
    TableFixture f(1, 2);
    CCellTable& t = f.table;
    EXPECT_EQ(t.GetCellBorderLineWidth({1, 1}, 2), 1);
    EXPECT_EQ(t.GetCellBorderLineColor({1, 1}, 2), 0u);
    EXPECT_EQ(t.SetCellBorderLine({1, 1}, 2, 3, RGB(1, 2, 3)), 1);
    EXPECT_EQ(t.SetCellBorderLineColor({1, 1}, 1, RGB(9, 9, 9)), 1);
    EXPECT_EQ(t.SetCellBorderLineWidth({1, 1}, 0, 4), 1);
    struct Line {
        int index, width;
        COLORREF colour;
    };
    for (const Line& l : {Line{0, 4, 0}, Line{1, 1, RGB(9, 9, 9)}, Line{2, 3, RGB(1, 2, 3)}, Line{3, 1, 0}}) {
        SCOPED_TRACE(l.index);
        EXPECT_EQ(t.GetCellBorderLineWidth({1, 1}, l.index), l.width);
        EXPECT_EQ(t.GetCellBorderLineColor({1, 1}, l.index), l.colour);
        CGridBorderLine line;
        ASSERT_EQ(t.GetCellBorderLine({1, 1}, l.index, &line), 1);
        EXPECT_EQ(line.m_nWidth, l.width);
    }
    // Refused: a width that is not positive, a fifth line, a bad address.
    EXPECT_EQ(t.SetCellBorderLine({1, 1}, 2, 0, 0), 0);
    EXPECT_EQ(t.SetCellBorderLineWidth({1, 1}, 2, -1), 0);
    // The two refused widths above must not have touched the line, which still has the 3 set
    // earlier.
    EXPECT_EQ(t.GetCellBorderLineWidth({1, 1}, 2), 3);
    EXPECT_EQ(t.GetCellBorderLineWidth({1, 1}, 4), -1);
    EXPECT_EQ(t.GetCellBorderLineWidth({2, 1}, 0), -1);
    EXPECT_EQ(t.SetCellBorderLineColor({2, 1}, 0, 5), 0);
    // All four lines: the colour alone keeps the widths, the width alone the colours.
    EXPECT_EQ(t.SetCellBorderColor({1, 2}, RGB(4, 5, 6)), 1);
    EXPECT_EQ(t.SetCellBorderWidth({1, 2}, 5), 1);
    EXPECT_EQ(t.SetCellBorderWidth({1, 2}, 0), 0);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(t.GetCellBorderLineWidth({1, 2}, i), 5);
        EXPECT_EQ(t.GetCellBorderLineColor({1, 2}, i), RGB(4, 5, 6));
    }
    // Measures of the cell's font: ten characters 8 wide in lines of 40.
    LOGFONT font = GridTestFont(-15);
    // The width has to be given here, because measuring is refused for a font without one, as cell
    // (1,2) shows below.
    font.lfWidth = 8;
    t.SetCellFont({1, 1}, &font);
    EXPECT_EQ(t.GetCellCharWidth({1, 1}), 8);
    EXPECT_EQ(t.GetCellCharHeight({1, 1}), 15);
    CSize size;
    // Ten characters of 8 need 80, and a line of 40 takes five, so the text fills two lines of 15:
    // 40 x 30.
    ASSERT_EQ(t.GetCellTextExtent({1, 1}, "abcdefghij", 40, &size), 1);
    EXPECT_EQ(size, CSize(40, 30));
    // The text is six bytes in UTF-8 but two characters, so it measures 2 * 8 = 16 on one line.
    // Counting bytes would give 48 and wrap.
    ASSERT_EQ(t.GetCellTextExtent({1, 1}, "\xe8\xa3\x81\xe7\x89\x87", 40, &size), 1);  // two characters
    EXPECT_EQ(size, CSize(16, 15));
    // A line of 7 cannot hold even one character 8 wide, so there is no layout to measure and the
    // call returns 0.
    EXPECT_EQ(t.GetCellTextExtent({1, 1}, "abc", 7, &size), 0);
    EXPECT_EQ(t.GetCellTextExtent({1, 2}, "abc", 40, &size), 0);  // a font without a width
    EXPECT_EQ(t.GetCellCharWidth({3, 1}), 0);
    // Each margin gets a different value, so a setter that wrote to the wrong side would show in
    // the rectangle, which is read as left, top, right and bottom.
    t.SetLeftMargin(3);
    t.SetTopMargin(4);
    t.SetRightMargin(5);
    t.SetBottomMargin(6);
    EXPECT_EQ(t.GetMargins(), CRect(3, 4, 5, 6));
    EXPECT_EQ(t.GetLeftMargin() + t.GetTopMargin() + t.GetRightMargin() + t.GetBottomMargin(), 18);
}

}  // namespace
