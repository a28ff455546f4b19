// The piece list box and bar: the quantity text, the thumbnails painted
// offscreen (fabric bands, the inverse outline, turned pieces, the selected
// band, an empty style), the bar's thickness, the drag reorder with its undo
// entry and auto-scroll in both layouts, choosing rows by click and key (also
// in show-one-piece mode), the row following the piece selection and the side
// change.
#include "data/ui/PttnListBar.h"

#include "common/QtTestApp.h"
#include "data/PieceListStyle.h"
#include "model/pick/PatternSelection.h"
#include "platform/QtPainterDC.h"
#include "settings/Settings.h"
#include "settings/ViewSettings.h"

#include <QImage>
#include <QStyle>

#include <gtest/gtest.h>

#include <cmath>

using namespace piece_data_test;

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// Rebuilds the pixel as a COLORREF, which keeps red in the lowest byte; Qt's own packed pixel
// keeps blue there, so the two cannot be compared directly.
COLORREF At(const QImage& image, int x, int y) {
    const QColor c = image.pixelColor(x, y);
    return RGB(c.red(), c.green(), c.blue());
}

// Paints the box into an image of exactly its client size, so image coordinates are client
// coordinates. The grey fill makes a pixel the box leaves out differ from the colours the tests
// expect. The painter has to end before the image is read.
QImage Paint(const CPttnListBox& box) {
    const CSize size = box.GetClientSize();
    QImage image(size.cx, size.cy, QImage::Format_RGB32);
    image.fill(Qt::gray);
    CQtPainterDC dc(&image);
    box.Paint(dc);
    dc.End();
    return image;
}

// Looks for a colour in one pixel row from x0 up to but not including x1, so a test need not know
// where exactly the outline crosses that row.
bool RowHas(const QImage& image, int y, int x0, int x1, COLORREF colour) {
    for (int x = x0; x < x1; ++x)
        if (At(image, x, y) == colour) return true;
    return false;
}

class PieceListTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The Qt application has to exist before text is painted or a widget is made, so this
        // comes first.
        EnsureQtApplication();
        SetDefaultSettings();
        g_PatternSelection.Clear();
    }
    void TearDown() override { g_PatternSelection.Clear(); }
};

// The counts list gets one entry, for size 0. Asking for a later size then goes past its end,
// which the quantity test uses.
void AddFabric(CGPattern* piece, const std::string& name, int count) {
    CArray<int> counts;
    counts.Add(count);
    piece->GetFabrics().AddTail(CGPieceFabric(name, counts));
}

}  // namespace

TEST_F(PieceListTest, QuantityTextSkipsCountsBelowOne) {
    struct Case {
        std::vector<int> counts;
        const char* text;
    };
    // Each count becomes a fabric of its own. A skipped count leaves no separator behind: 0, 3, 4
    // gives 3;4 without a leading semicolon.
    const Case cases[] = {{{2, 0}, "2"}, {{2, 1}, "2;1"}, {{}, ""}, {{0, 3, 4}, "3;4"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CSquareStyle s(1);
        s.pieces[0]->GetFabrics().RemoveAll();
        for (int n : c.counts) AddFabric(s.pieces[0], "f" + std::to_string(n), n);
        EXPECT_EQ(PieceQuantityText(s.pieces[0], 0), c.text);
        // A size the counts do not reach gives no text.
        EXPECT_EQ(PieceQuantityText(s.pieces[0], 5), "");
    }
}

TEST_F(PieceListTest, TwoFabricsDrawRedAndBlueHalvesAndTheOutlineInvertsOnItsBand) {
    CSquareStyle s(1);
    // A fabric's band takes the colour of the style's material with the same name, so the
    // materials have to be named like the fabrics added below.
    s.style->AddMaterial("red", kRed);
    s.style->AddMaterial("blue", kBlue);
    s.pieces[0]->GetFabrics().RemoveAll();
    AddFabric(s.pieces[0], "red", 2);
    AddFabric(s.pieces[0], "blue", 1);
    CRecordingListHost host(s.style.get());
    CPttnListBox box(&host);
    box.SetHorizontal(false);
    box.SetClientSize(62, 124);
    box.SyncRows();
    // The inverse is taken per channel: blue (0, 0, 255) turns into (255, 255, 0).
    g_PieceListOutlineColor = kBlue;
    QImage image = Paint(box);
    // Left band red, right band blue, beside the outline.
    EXPECT_EQ(At(image, 3, 14), kRed);
    EXPECT_EQ(At(image, 58, 14), kBlue);
    // The outline would vanish on the blue band: it is drawn in yellow.
    EXPECT_TRUE(RowHas(image, 14, 0, 62, RGB(255, 255, 0)));
    // Another line colour is drawn as it is.
    g_PieceListOutlineColor = RGB(0, 128, 0);
    // The line colour is read while painting, so a new image is enough and the rows need no new
    // sync.
    image = Paint(box);
    EXPECT_TRUE(RowHas(image, 14, 0, 62, RGB(0, 128, 0)));
    EXPECT_FALSE(RowHas(image, 14, 0, 62, RGB(255, 255, 0)));
    // Below the only row the background.
    EXPECT_EQ(At(image, 30, 100), g_PieceListBackColor);
}

TEST_F(PieceListTest, WithoutFabricWhiteIsTheOutlinesComparisonColour) {
    CSquareStyle s(1);
    s.pieces[0]->GetFabrics().RemoveAll();
    CRecordingListHost host(s.style.get());
    CPttnListBox box(&host);
    box.SetHorizontal(false);
    box.SetClientSize(62, 62);
    box.SyncRows();
    // With white as the comparison colour a white line is inverted to black. Pixel row 14 lies
    // above the caption band, so the black found there is not caption text.
    g_PieceListOutlineColor = kWhite;
    const QImage image = Paint(box);
    EXPECT_TRUE(RowHas(image, 14, 0, 62, RGB(0, 0, 0)));
}

TEST_F(PieceListTest, TheSelectedRowsCaptionBandIsInverted) {
    CSquareStyle s(2);
    CRecordingListHost host(s.style.get());
    CPttnListBox box(&host);
    box.SetHorizontal(false);
    box.SetClientSize(62, 124);
    box.SyncRows();
    // The row is chosen after SyncRows, because a box without rows keeps -1 as its current row.
    box.SetCurSel(1);
    const QImage image = Paint(box);
    // Row 0 unselected, row 1 (from y = 62) with its band (y 29..58 of the row) inverted.
    EXPECT_EQ(At(image, 59, 31), kWhite);
    // y = 93 is 31 pixels into row 1 and so inside its band, where white becomes black. y = 82 is
    // only 20 pixels in, above the band, and has to stay white.
    EXPECT_EQ(At(image, 59, 62 + 31), RGB(0, 0, 0));
    EXPECT_EQ(At(image, 59, 62 + 20), kWhite);
}

TEST_F(PieceListTest, TurnsBelowOneDegreeAreNotDrawn) {
    struct Case {
        double degrees;
        bool turned;
    };
    const Case cases[] = {{0.5, false}, {-0.5, false}, {2.0, true}, {-2.0, true}};
    CSquareStyle flat(1);
    CRecordingListHost flatHost(flat.style.get());
    CPttnListBox flatBox(&flatHost);
    flatBox.SetClientSize(62, 62);
    flatBox.SyncRows();
    // The reference image. The boxes below have the same size and the same single piece except for
    // its turn, so a differing pixel means the turn was drawn.
    const QImage unturned = Paint(flatBox);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        CSquareStyle s(1);
        // The angle is passed in radians: 2 degrees are about 0.035. The negative cases show that
        // the size of the turn decides and not its sign.
        s.pieces[0]->SetPlacement(1, CPoint(0, 0), CPoint(500, 500), c.degrees * M_PI / 180.0);
        CRecordingListHost host(s.style.get());
        CPttnListBox box(&host);
        box.SetClientSize(62, 62);
        box.SyncRows();
        const QImage image = Paint(box);
        EXPECT_EQ(image != unturned, c.turned);
    }
}

TEST_F(PieceListTest, AnEmptyStyleIsAllBackgroundAndHasNoSelectedPiece) {
    CSquareStyle s(0);
    // The cast gives both entries the type CGStyle*; a bare nullptr has a type of its own and the
    // list would not compile. A host without a style has to behave like one with an empty style.
    for (CGStyle* style : {s.style.get(), static_cast<CGStyle*>(nullptr)}) {
        CRecordingListHost host(style);
        CPttnListBox box(&host);
        box.SetClientSize(62, 200);
        box.SyncRows();
        g_PieceListBackColor = RGB(20, 40, 60);
        const QImage image = Paint(box);
        // The first pixel, the last one of the 62 by 200 area and one between them.
        for (const QPoint& p : {QPoint(0, 0), QPoint(61, 199), QPoint(30, 100)})
            EXPECT_EQ(At(image, p.x(), p.y()), RGB(20, 40, 60));
        EXPECT_EQ(box.GetCount(), 0);
        EXPECT_EQ(box.GetSelectedPattern(), nullptr);
        box.SetCurSel(0);
        EXPECT_EQ(box.GetCurSel(), -1);
    }
}

TEST_F(PieceListTest, TheBarGrowsByAScrollBarWhenTheRowsDoNotFit) {
    struct Case {
        bool horizontal;
        int rows;
        int clientW, clientH;
        int across;  // with a scroll bar of 17
    };
    // A row takes 62 pixels, so three fill 186 exactly and need no scroll bar: 62 + 4 = 66. Four
    // need 248 and add the 17, giving 83. Nine rows in an empty client area still give 66, as
    // there is nothing to measure against yet.
    const Case cases[] = {
        {false, 3, 62, 186, 66}, {false, 4, 62, 186, 62 + 17 + 4}, {true, 3, 186, 62, 66},
        {true, 4, 186, 62, 62 + 17 + 4}, {false, 9, 0, 0, 66},  // no client area yet
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.horizontal << " " << c.rows);
        CSquareStyle s(c.rows);
        CRecordingListHost host(s.style.get());
        CPttnListBox box(&host);
        box.SetHorizontal(c.horizontal);
        box.SetClientSize(c.clientW, c.clientH);
        box.SyncRows();
        EXPECT_EQ(box.CalcFixedAcross(17), c.across);
    }
}

// The third row covers 124 to 185, so its far edge starts at 186. The results follow from (186 +
// shift) / 62 as the row to insert before: 61 gives 3, the old place, and 62 gives 4, one row
// down. Upwards -62 gives 2, still the old place, and -63 gives 1. Values outside the list end at
// its first or last place.
TEST_F(PieceListTest, DraggingTheThirdOfFiveRowsReordersByTheFramesFarEdge) {
    struct Case {
        int shift;
        std::vector<std::string> order;
        // The current row stays with the dragged piece, so this is also the place of P3 in the
        // expected order.
        int currentRow;
    };
    const Case cases[] = {
        {0, {"P1", "P2", "P3", "P4", "P5"}, 2},    {10, {"P1", "P2", "P3", "P4", "P5"}, 2},
        {-10, {"P1", "P2", "P3", "P4", "P5"}, 2},  {61, {"P1", "P2", "P3", "P4", "P5"}, 2},
        {62, {"P1", "P2", "P4", "P3", "P5"}, 3},   {-62, {"P1", "P2", "P3", "P4", "P5"}, 2},
        {-63, {"P1", "P3", "P2", "P4", "P5"}, 1},  {400, {"P1", "P2", "P4", "P5", "P3"}, 4},
        {-70, {"P1", "P3", "P2", "P4", "P5"}, 1}, {-200, {"P3", "P1", "P2", "P4", "P5"}, 0},
    };
    for (bool horizontal : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << (horizontal ? "columns " : "rows ") << c.shift);
            CSquareStyle s(5);
            CRecordingListHost host(s.style.get());
            CPttnListBox box(&host);
            box.SetHorizontal(horizontal);
            // 310 pixels show the five rows at once, so no scrolling disturbs the arithmetic.
            box.SetClientSize(horizontal ? 310 : 62, horizontal ? 62 : 310);
            box.SyncRows();
            auto at = [&](int along) { return horizontal ? CPoint(along, 31) : CPoint(31, along); };
            box.OnLButtonDown(at(155));
            EXPECT_EQ(box.GetCurSel(), 2);
            EXPECT_TRUE(box.IsCapturing());
            // A shift of 0 skips the move and is a plain click. Larger shifts such as 400 leave
            // the client area, which is why the box has to hold the capture until the button is
            // released.
            if (c.shift != 0) box.OnMouseMove(at(155 + c.shift));
            box.OnLButtonUp(at(155 + c.shift));
            EXPECT_FALSE(box.IsCapturing());
            EXPECT_EQ(s.Names(), c.order);
            EXPECT_EQ(box.GetCurSel(), c.currentRow);
            // A reorder is one undo entry; an unchanged order none.
            EXPECT_EQ(host.m_nUndo, c.order == s.Names() && c.currentRow == 2 ? 0 : 1);
        }
    }
}

TEST_F(PieceListTest, AFramePastEitherEndScrollsOneRowAMove) {
    for (bool horizontal : {false, true}) {
        SCOPED_TRACE(horizontal ? "columns" : "rows");
        CSquareStyle s(5);
        CRecordingListHost host(s.style.get());
        CPttnListBox box(&host);
        box.SetHorizontal(horizontal);
        // Two of the five rows fit, so the top row can be at most 5 - 2 = 3.
        box.SetClientSize(horizontal ? 124 : 62, horizontal ? 62 : 124);
        box.SyncRows();
        auto at = [&](int along) { return horizontal ? CPoint(along, 31) : CPoint(31, along); };
        // 93 is the middle of row 1, whose far edge lies exactly on the client's end at 124. The
        // first 10 pixels already push the frame past it.
        box.OnLButtonDown(at(93));
        ASSERT_EQ(box.GetCurSel(), 1);
        int along = 93;
        std::vector<int> tops;
        for (int i = 0; i < 4; ++i) {
            along += 10;
            box.OnMouseMove(at(along));
            tops.push_back(box.GetTopIndex());
        }
        // One row a move until the last row shows.
        EXPECT_EQ(tops, (std::vector<int>{1, 2, 3, 3}));
        // The pointer goes from 133 back to -17. The frame's leading edge is 31 pixels before it
        // and leaves the client on the last five moves, from 23 on; three of them bring the top
        // row from 3 to 0.
        for (int i = 0; i < 15; ++i) {
            along -= 10;
            box.OnMouseMove(at(along));
        }
        // The frame's leading edge is before the client: back one a move, down to 0.
        EXPECT_EQ(box.GetTopIndex(), 0);
        EXPECT_TRUE(box.IsDragMoved());
        box.OnLButtonUp(at(along));
        // At -17 the frame's far edge is at 14, within the first row, so P2 is put before P1.
        EXPECT_EQ(s.Names(), (std::vector<std::string>{"P2", "P1", "P3", "P4", "P5"}));
        EXPECT_EQ(host.m_nUndo, 1);
    }
}

TEST_F(PieceListTest, ChoosingARowPlacesAndSelectsItsPieceAlsoByKeys) {
    for (int showOne : {0, 1}) {
        SCOPED_TRACE(showOne);
        CSquareStyle s(4);
        s.pieces[2]->SetShown(0);
        g_ShowOnePiece = showOne;
        CRecordingListHost host(s.style.get());
        CPttnListBox box(&host);
        box.SetHorizontal(false);
        box.SetClientSize(62, 310);
        box.SyncRows();
        box.OnLButtonDown(CPoint(31, 62 * 2 + 5));
        box.OnLButtonUp(CPoint(31, 62 * 2 + 5));
        EXPECT_EQ(host.m_nChosen, 1);
        ASSERT_EQ(g_PatternSelection.GetSelected().size(), 1u);
        EXPECT_EQ(g_PatternSelection.GetSelected()[0], s.pieces[2]);
        EXPECT_TRUE(s.pieces[2]->IsShown());
        // Showing one piece hides the other three. Otherwise the hidden third piece joins those
        // already shown, which makes four.
        EXPECT_EQ(s.style->GetShownPatternCount(), showOne ? 1 : 4);
        // The keys move the row and choose like a click.
        EXPECT_TRUE(box.OnKeyMove(CPttnListBox::kNext));
        EXPECT_EQ(host.m_nChosen, 2);
        EXPECT_EQ(g_PatternSelection.GetSelected()[0], s.pieces[3]);
        EXPECT_EQ(s.style->GetShownPatternCount(), showOne ? 1 : 4);
        EXPECT_TRUE(box.OnKeyMove(CPttnListBox::kHome));
        EXPECT_EQ(box.GetSelectedPattern(), s.pieces[0]);
        // At the first row a step back changes nothing.
        box.OnKeyMove(CPttnListBox::kPrev);
        // Home was the third choice. The step back at the first row adds none, so the host is not
        // told of a choice that changed nothing.
        EXPECT_EQ(host.m_nChosen, 3);
        box.OnDblClk();
        EXPECT_EQ(host.m_nOpened, 1);
        // The selection holds pointers to pieces of s, which goes away at the end of this pass;
        // the next one must not start with them.
        g_PatternSelection.Clear();
    }
    g_ShowOnePiece = 0;
}

TEST_F(PieceListTest, TheBarsRowFollowsTheSelectionAndSurvivesASideChange) {
    CSquareStyle s(5);
    CRecordingListHost host(s.style.get());
    CPttnListBar bar(&host, 1, nullptr);
    bar.resize(66, 200);
    bar.show();
    // The selection tool picks a piece: the list shows its row.
    g_PatternSelection.SelectOnly(s.pieces[3]);
    // The selection passes its piece on to the list with this call; the row is checked after it.
    g_PatternSelection.SyncListBox();
    EXPECT_EQ(bar.GetListBox().GetCurSel(), 3);
    EXPECT_EQ(bar.GetSelectedPattern(), s.pieces[3]);
    // Five rows do not fit in 200 pixels: the bar is widened by a scroll bar.
    const int scroll = bar.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // The extent is taken from the bar's own style, so the sum holds whatever width a platform
    // gives its scroll bars.
    EXPECT_EQ(bar.width(), 62 + scroll + 4);
    // The order covers a change to columns, one between the two column sides, one back to rows and
    // one between the row sides, ending where the bar started. Count and current row have to
    // survive each.
    for (int side : {2, 3, 0, 1}) {
        SCOPED_TRACE(side);
        bar.SetSide(side);
        EXPECT_EQ(bar.GetListBox().IsHorizontal(), side >= 2);
        EXPECT_EQ(bar.GetListBox().GetCount(), 5);
        EXPECT_EQ(bar.GetListBox().GetCurSel(), 3);
    }
    // A piece deleted by a tool: the rows are counted again.
    s.style->DeletePattern(s.pieces[4]);
    g_PatternSelection.Clear();
    // Five rows become four here.
    bar.Refresh();
    EXPECT_EQ(bar.GetListBox().GetCount(), 4);
    // The view still has to give an image after the recount.
    EXPECT_EQ(bar.GetListView()->PaintImage().isNull(), false);
}
