// The grid cell: border lines on its rectangle, and what it draws for each
// style, font and size.

#include "GridFixtures.h"

#include "platform/RecordingDC.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Texts(const CRecordingDC& dc) {
    std::vector<std::string> out;
    for (const SDCCall& c : dc.GetCalls())
        if (c.kind == SDCCall::EKind::TextOut || c.kind == SDCCall::EKind::SelectFont) out.push_back(c.ToString());
    return out;
}

TEST(GridCellTest, BorderLinesFollowTheRectangleAndKeepTheirLook) {
    CCellTable table;
    auto cell = TemplateCell(&table, {10, 20, 90, 42});
    std::vector<CGridBorderLine> lines;
    cell->GetBorderLines(&lines);
    const std::vector<CGridBorderLine> expected{{1, 0, {10, 42}, {10, 20}},
                                                {1, 0, {10, 20}, {90, 20}},
                                                {1, 0, {90, 20}, {90, 42}},
                                                {1, 0, {90, 42}, {10, 42}}};
    EXPECT_EQ(lines, expected);

    // A second creation adds nothing; a width and colour set survive a move.
    cell->CreateBorderLines(5, RGB(1, 2, 3));
    cell->SetBorderWidth(3);
    cell->SetBorderColor(RGB(9, 9, 9));
    cell->SetRect(0, 0, 5, 6);
    cell->GetBorderLines(&lines);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1], CGridBorderLine(3, RGB(9, 9, 9), {0, 0}, {5, 0}));
    EXPECT_EQ(lines[3], CGridBorderLine(3, RGB(9, 9, 9), {5, 6}, {0, 6}));
}

TEST(GridCellTest, PlainCellHasEmptyTextNoFontAndDefaultLook) {
    CGridCell cell;
    EXPECT_EQ(cell.GetText(), "");
    EXPECT_EQ(cell.GetFont(), nullptr);
    EXPECT_EQ(cell.GetOwner(), nullptr);
    EXPECT_EQ(cell.GetFaceColor(), kCellFaceColor);
    EXPECT_EQ(cell.GetCheckRect(), kNoCellRect);
    cell.SetFont(nullptr);
    EXPECT_EQ(cell.GetFont(), nullptr);
    const LOGFONT lf = GridTestFont(-20);
    cell.SetFont(&lf);
    ASSERT_NE(cell.GetFont(), nullptr);
    EXPECT_EQ(*cell.GetFont(), lf);
    // The three hooks of a plain cell leave it as it was.
    cell.SetText("7.5");
    cell.OnHook(1, 2, 3, 4);
    cell.OnHook();
    cell.OnHook(9);
    EXPECT_EQ(cell.GetText(), "7.5");
    EXPECT_EQ(*cell.GetFont(), lf);
    EXPECT_EQ(cell.GetCheckRect(), kNoCellRect);
}

// A cell kind of its own answers through the hooks.
TEST(GridCellTest, HooksReachACellKindOfItsOwn) {
    struct CCountingCell : CGridCell {
        std::vector<int> seen;
        void OnHook(int a, int b, int c, int d) override { seen.insert(seen.end(), {a, b, c, d}); }
        void OnHook() override { seen.push_back(0); }
        void OnHook(int a) override { seen.push_back(a); }
    } counting;
    CGridCell& cell = counting;
    cell.OnHook(1, 2, 3, 4);
    cell.OnHook();
    cell.OnHook(9);
    EXPECT_EQ(counting.seen, (std::vector<int>{1, 2, 3, 4, 0, 9}));
}

TEST(GridCellTest, DrawByStyleFontAndSize) {
    CCellTable table;
    struct Case {
        const char* name;
        CRect rect;
        int style;
        LONG fontHeight, fontWidth;
        bool withFont;
        std::vector<std::string> texts;  // font selections and text calls
        bool drawsAnything;
    };
    // Fake metrics: a -15 font is 15 high and 8 wide per digit, "12" is 16 wide.
    const Case cases[] = {
        {"centred", {0, 0, 80, 22}, CELL_STYLE_CENTRED, -15, 0, true,
         {"Font -15 0 0 0 MS Sans Serif", "TextOut 32,3 \"12\""}, true},
        {"row title leaves 30 at the left", {0, 0, 80, 22}, CELL_STYLE_ROW_TITLE, -15, 0, true,
         {"Font -15 0 0 0 MS Sans Serif", "TextOut 30,3 \"12\""}, true},
        {"swatch keeps 10 at the right", {0, 0, 80, 22}, CELL_STYLE_SWATCH, -15, 0, true,
         {"Font -15 0 0 0 MS Sans Serif", "TextOut 27,3 \"12\""}, true},
        {"line check and swatch", {0, 0, 80, 22}, CELL_STYLE_LINE_CHECK_SWATCH, -15, 0, true,
         {"Font -15 0 0 0 MS Sans Serif", "TextOut 18,3 \"12\""}, true},
        {"title with expand glyph", {0, 0, 80, 22}, CELL_STYLE_ROW_TITLE_EXPAND, -15, 0, true,
         {"Font -15 0 0 0 MS Sans Serif", "TextOut 45,3 \"12\""}, true},
        {"style 26 draws no text", {0, 0, 80, 22}, 26, -15, 0, true, {}, true},
        {"no font, no text", {0, 0, 80, 22}, CELL_STYLE_CENTRED, 0, 0, false, {}, true},
        {"height 0 becomes 1", {0, 0, 80, 22}, CELL_STYLE_CENTRED, 0, 0, true,
         {"Font 1 0 0 0 MS Sans Serif", "TextOut 39,10 \"12\""}, true},
        {"width above 32000 is 32000", {0, 0, 80, 22}, CELL_STYLE_CENTRED, -15, 40000, true,
         {"Font -15 32000 0 0 MS Sans Serif", "TextOut -31960,3 \"12\""}, true},
        {"0 wide draws nothing", {5, 5, 5, 27}, CELL_STYLE_CENTRED, -15, 0, true, {}, false},
        {"0 high draws nothing", {5, 5, 85, 5}, CELL_STYLE_CENTRED, -15, 0, true, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CGridCell cell(&table, "12", CELL_ALIGN_LEFT, nullptr, 0, RGB(255, 255, 0), 1, 0, c.rect);
        if (c.withFont) {
            LOGFONT lf = GridTestFont(c.fontHeight);
            lf.lfWidth = c.fontWidth;
            lf.lfEscapement = 900;
            cell.SetFont(&lf);
        }
        CRecordingDC dc;
        dc.SetTextColor(RGB(0, 0, 0));
        dc.Clear();
        CFont* fontBefore = dc.GetCurrentFont();
        cell.Draw(&dc, c.style, 0);
        std::vector<std::string> texts = c.texts;
        if (!texts.empty()) texts.push_back("Font 16 0 0 700 System");  // the DC's font again
        EXPECT_EQ(Texts(dc), texts);
        EXPECT_EQ(!dc.DumpDrawing().empty(), c.drawsAnything);
        if (c.drawsAnything) {
            // Fill one pixel wider and taller, then the four borders.
            const std::string drawing = dc.DumpDrawing();
            const CRect& r = c.rect;
            const std::string fill = "Polygon " + std::to_string(r.left) + "," + std::to_string(r.top) + " " +
                                     std::to_string(r.right + 1) + "," + std::to_string(r.top);
            EXPECT_EQ(drawing.rfind(fill, 0), 0u) << drawing;
            EXPECT_NE(drawing.find("LineTo " + std::to_string(r.left) + "," + std::to_string(r.top)),
                      std::string::npos);
        }
        // The DC's state comes back: no font of the cell stays selected.
        EXPECT_EQ(dc.GetCurrentFont(), fontBefore);
        EXPECT_EQ(dc.GetBkMode(), OPAQUE);
    }

    // A cell without owner draws nothing.
    CGridCell orphan;
    orphan.SetRect(0, 0, 10, 10);
    CRecordingDC dc;
    orphan.Draw(&dc, CELL_STYLE_CENTRED, 0);
    EXPECT_TRUE(dc.GetCalls().empty());
}

TEST(GridCellTest, RaisedFaceAndTitleFill) {
    CCellTable table;
    auto cell = TemplateCell(&table, {0, 0, 10, 8});
    cell->SetRaised(1);
    CRecordingDC dc;
    cell->Draw(&dc, 0, 0);
    const std::string drawing = dc.DumpDrawing();
    // Back fill, face, white strips left and top, shadow strips right and bottom.
    EXPECT_NE(drawing.find("Polygon 0,0 2,0 2,7 0,7"), std::string::npos) << drawing;
    EXPECT_NE(drawing.find("Polygon 0,0 9,0 9,2 0,2"), std::string::npos);
    EXPECT_NE(drawing.find("Polygon 9,1 10,1 10,8 9,8"), std::string::npos);
    EXPECT_NE(drawing.find("Polygon 0,7 10,7 10,8 0,8"), std::string::npos);
    std::string brushes;
    for (const SDCCall& c : dc.GetCalls())
        if (c.kind == SDCCall::EKind::SelectBrush) brushes += c.ToString() + ";";
    EXPECT_NE(brushes.find("RGB(255,255,255)"), std::string::npos) << brushes;

    // A title draws with the face colour and no raised face.
    CRecordingDC titleDc;
    cell->Draw(&titleDc, 0, 1);
    int polygons = 0;
    for (const SDCCall& c : titleDc.GetCalls()) polygons += c.kind == SDCCall::EKind::Polygon;
    EXPECT_EQ(polygons, 1);
    cell->ResetLook();
    EXPECT_FALSE(cell->IsRaised());
}

}  // namespace
