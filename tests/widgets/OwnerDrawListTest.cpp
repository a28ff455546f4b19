// The owner-drawn list boxes painted into images and checked by pixel, with
// the palette pinned: the colour item's swatch and text, the picture grid's
// navy frame and its AND on silver, the palette's double dotted frame, the
// focus frame (none where the window shows no focus cues), the image list's
// picture cells; then the Qt list filling its columns top to bottom, the
// palette's double click and the corner pictures.
#include "widgets/CornerPictures.h"
#include "widgets/OwnerDrawListView.h"

#include "PinnedPaletteTest.h"
#include "common/QtTestApp.h"
#include "platform/PopupMenu.h"
#include "platform/QtPainterDC.h"
#include "platform/SysColors.h"
#include "settings/Settings.h"

#include <QApplication>
#include <QPalette>
#include <QPointer>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

namespace {

constexpr COLORREF kNavy = RGB(0, 0, 128);
constexpr COLORREF kSilver = RGB(192, 192, 192);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kCaption = RGB(10, 36, 106);

COLORREF At(const QImage& image, int x, int y) {
    const QRgb c = image.pixel(x, y);
    return RGB(qRed(c), qGreen(c), qBlue(c));
}

// Columns of the row that hold a pixel other than the background.
std::vector<int> InkColumns(const QImage& image, int y0, int y1, COLORREF background) {
    std::vector<int> columns;
    for (int x = 0; x < image.width(); ++x)
        for (int y = y0; y < y1; ++y)
            if (At(image, x, y) != background) {
                columns.push_back(x);
                break;
            }
    return columns;
}

class OwnerDrawListTest : public PinnedPaletteTest {};

TEST_F(OwnerDrawListTest, TheSystemColoursFollowThePalette) {
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), kWhite);
    EXPECT_EQ(GetSysColor(COLOR_ACTIVECAPTION), kCaption);
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(212, 208, 200));
}

TEST_F(OwnerDrawListTest, AColourItemHasASixteenPixelSwatchAndTextAt26) {
    CColorListBox list;
    const CColorItem item{RGB(255, 0, 0), "MMMM"};
    list.AddItem(&item);
    for (bool selected : {false, true}) {
        SCOPED_TRACE(selected ? "selected" : "normal");
        const QImage image = PaintOwnerDrawItem(list, 0, QSize(120, 20), selected ? ODS_SELECTED : 0);
        const COLORREF back = selected ? kCaption : kWhite;
        // The swatch: outline at 2 and 17 in the window-text colour, red inside.
        EXPECT_EQ(At(image, 2, 2), kBlack);
        EXPECT_EQ(At(image, 17, 17), kBlack);
        EXPECT_EQ(At(image, 18, 10), back);
        EXPECT_EQ(At(image, 1, 10), back);
        EXPECT_EQ(At(image, 10, 10), RGB(255, 0, 0));
        // The text starts 26 pixels in.
        const std::vector<int> ink = InkColumns(image, 0, 20, back);
        std::vector<int> text;
        for (int x : ink)
            if (x > 17) text.push_back(x);
        ASSERT_FALSE(text.empty());
        EXPECT_GE(text.front(), 26);
        EXPECT_LE(text.front(), 28);
    }
}

TEST_F(OwnerDrawListTest, APictureItemIsFramedNavyOrAndedOnSilver) {
    CSysColorListBox list;
    CPixelImage picture(32, 32, RGB(255, 0, 0));
    picture.SetPixel(0, 0, kWhite);
    list.AddItem(&picture);
    struct Case {
        const char* name;
        UINT state;
        COLORREF frame, corner, body;
    };
    const Case cases[] = {
        {"normal", 0, kWhite, kWhite, RGB(255, 0, 0)},
        {"selected: navy", ODS_SELECTED, kNavy, kWhite, RGB(255, 0, 0)},
        {"disabled wins: AND on silver", ODS_SELECTED | ODS_DISABLED, kSilver, kSilver, RGB(192, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = PaintOwnerDrawItem(list, 0, QSize(35, 35), c.state);
        // Two pixels left and top, one right and bottom.
        EXPECT_EQ(At(image, 0, 10), c.frame);
        EXPECT_EQ(At(image, 1, 10), c.frame);
        EXPECT_EQ(At(image, 10, 1), c.frame);
        EXPECT_EQ(At(image, 34, 10), c.frame);
        EXPECT_EQ(At(image, 10, 34), c.frame);
        EXPECT_EQ(At(image, 2, 2), c.corner);
        EXPECT_EQ(At(image, 33, 33), c.body);
    }
}

TEST_F(OwnerDrawListTest, ASelectedPaletteEntryHasADoubleDottedFrame) {
    CPaletteListBox list;
    for (int i = 0; i < kLineColorPaletteSize; ++i) list.AddItem(nullptr);
    g_LineColorPalette[3] = RGB(0, 200, 0);
    const QImage normal = PaintOwnerDrawItem(list, 3, QSize(20, 20), 0);
    const QImage selected = PaintOwnerDrawItem(list, 3, QSize(20, 20), ODS_SELECTED);
    EXPECT_EQ(At(normal, 10, 10), RGB(0, 200, 0));
    EXPECT_EQ(At(normal, 3, 10), kBlack);  // the outline in the current pen
    for (int x = 2; x < 17; ++x) {
        SCOPED_TRACE(x);
        EXPECT_EQ(At(normal, x, 1), kWhite);
        EXPECT_EQ(At(normal, x, 2), kWhite);
        // Every other pixel of the rings at 1 and 2 inverted from white.
        EXPECT_EQ(At(selected, x, 1), (x + 1) % 2 == 0 ? kBlack : kWhite);
        EXPECT_EQ(At(selected, x, 2), x % 2 == 0 ? kBlack : kWhite);
    }
}

TEST_F(OwnerDrawListTest, TheFocusFrameIsDottedAndASecondOneTakesItAway) {
    CColorListBox list;
    const CColorItem item{RGB(255, 0, 0), ""};
    list.AddItem(&item);
    const QImage focused = PaintOwnerDrawItem(list, 0, QSize(40, 20), ODS_FOCUS);
    EXPECT_EQ(At(focused, 0, 0), kBlack);
    EXPECT_EQ(At(focused, 1, 0), kWhite);
    EXPECT_EQ(At(focused, 39, 19), kBlack);
    EXPECT_EQ(At(focused, 38, 19), kWhite);
    // A focus change alone toggles the frame without painting the item.
    QImage image = focused;
    CQtPainterDC dc(&image);
    DRAWITEMSTRUCT dis;
    dis.itemID = 0;
    dis.itemAction = ODA_FOCUS;
    dis.pDC = &dc;
    dis.rcItem = CRect(0, 0, 40, 20);
    dis.itemData = &item;
    list.DrawItem(dis);
    dc.End();
    EXPECT_EQ(At(image, 0, 0), kWhite);
    EXPECT_EQ(At(image, 10, 10), RGB(255, 0, 0));
    // Focused in a window that shows no focus cues: the item as it is, no frame.
    const QImage uncued = PaintOwnerDrawItem(list, 0, QSize(40, 20), ODS_FOCUS | ODS_NOFOCUSRECT);
    EXPECT_EQ(At(uncued, 0, 0), kWhite);
    EXPECT_EQ(At(uncued, 39, 19), kWhite);
    EXPECT_EQ(At(uncued, 10, 10), RGB(255, 0, 0));
    image = uncued;
    CQtPainterDC again(&image);
    dis.pDC = &again;
    dis.itemState = ODS_FOCUS | ODS_NOFOCUSRECT;
    list.DrawItem(dis);
    again.End();
    EXPECT_EQ(At(image, 0, 0), kWhite);
}

TEST_F(OwnerDrawListTest, ImageCellsPlaceThePictureAndTheCaption) {
    const CPixelPicture picture(CPixelImage(8, 8, RGB(255, 0, 0)));
    const CImageItem item{&picture, "Skirt"};
    struct Case {
        const char* name;
        int layout, column, height;
        QSize cell;
        QRect picture;
        QRect caption;  // where the caption's ink lies
    };
    const Case cases[] = {
        {"defaults: picture left", 0, 24, 24, QSize(120, 24), QRect(1, 1, 22, 22), QRect(26, 0, 94, 24)},
        {"choose-style: picture above", 1, 104, 144, QSize(104, 144), QRect(1, 1, 102, 102), QRect(0, 106, 104, 38)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CImageListBox list;
        list.SetLayout(c.layout);
        list.SetColumnWidth(c.column);
        list.SetItemHeight(0, c.height);
        list.AddItem(&item);
        const QImage image = PaintOwnerDrawItem(list, 0, c.cell, 0);
        EXPECT_EQ(At(image, c.picture.left(), c.picture.top()), RGB(255, 0, 0));
        EXPECT_EQ(At(image, c.picture.right(), c.picture.bottom()), RGB(255, 0, 0));
        EXPECT_EQ(At(image, c.picture.left() - 1, c.picture.top()), kWhite);
        EXPECT_EQ(At(image, c.picture.right() + 1, c.picture.bottom()), kWhite);
        EXPECT_EQ(At(image, c.picture.right(), c.picture.bottom() + 1), kWhite);
        // Caption ink only inside its rectangle, and some there.
        int inside = 0;
        for (int y = 0; y < c.cell.height(); ++y)
            for (int x = 0; x < c.cell.width(); ++x) {
                if (c.picture.contains(x, y) || At(image, x, y) == kWhite) continue;
                EXPECT_TRUE(c.caption.contains(x, y)) << x << "," << y;
                ++inside;
            }
        EXPECT_GT(inside, 0);
    }
}

TEST_F(OwnerDrawListTest, AMultiColumnListFillsColumnsTopToBottom) {
    CSysColorListBox list;
    list.SetMultiColumn(true);
    list.SetColumnWidth(35);
    list.SetItemHeight(0, 35);
    CQtOwnerDrawList view(list, nullptr);
    view.resize(120, 120);
    view.ApplyLayout();
    for (int i = 0; i < 13; ++i) {
        list.AddItem(&CornerPicture(IDB_CORNER_FIRST + UINT(i)));
        view.addItem(QString());
    }
    view.show();
    QApplication::processEvents();
    const QRect first = view.visualItemRect(view.item(0));
    const QRect second = view.visualItemRect(view.item(1));
    EXPECT_EQ(first.size(), QSize(35, 35));
    EXPECT_EQ(second.left(), first.left());
    EXPECT_GT(second.top(), first.top());
    // The rows that fit make a column; the next item starts a second column.
    int perColumn = 1;
    while (perColumn < 13 && view.visualItemRect(view.item(perColumn)).left() == first.left()) ++perColumn;
    ASSERT_LT(perColumn, 13);
    EXPECT_GT(view.visualItemRect(view.item(perColumn)).left(), first.left());
    EXPECT_EQ(view.visualItemRect(view.item(perColumn)).top(), first.top());
}

TEST_F(OwnerDrawListTest, DoubleClickingAPaletteEntryEditsOnlyThatEntry) {
    CScriptedPopups popups;
    CPopupsScope scope(&popups);
    CPaletteListBox list;
    for (int i = 0; i < kLineColorPaletteSize; ++i) list.AddItem(nullptr);
    std::vector<COLORREF> before(g_LineColorPalette, g_LineColorPalette + kLineColorPaletteSize);
    // No current item: nothing happens; Cancel leaves the table.
    list.OnDblClk();
    EXPECT_TRUE(popups.m_colorRequests.empty());
    list.SetCurSel(5);
    list.OnDblClk();
    EXPECT_EQ(std::vector<COLORREF>(g_LineColorPalette, g_LineColorPalette + kLineColorPaletteSize), before);
    popups.m_bColorOk = true;
    popups.m_clrAnswer = RGB(255, 0, 0);
    list.OnDblClk();
    before[5] = RGB(255, 0, 0);
    EXPECT_EQ(std::vector<COLORREF>(g_LineColorPalette, g_LineColorPalette + kLineColorPaletteSize), before);
    ASSERT_EQ(popups.m_colorRequests.size(), 2u);
}

// A closed modeless dialog's view is deleted on a later turn of the event
// loop, after the dialog that owns the list box may be gone; and a view may go
// first while its list box lives on and repaints.
TEST_F(OwnerDrawListTest, ViewAndListBoxMayGoInEitherOrder) {
    for (const bool listFirst : {true, false}) {
        SCOPED_TRACE(listFirst ? "list box first" : "view first");
        auto list = std::make_unique<CColorListBox>();
        QPointer<QWidget> views[] = {new CQtOwnerDrawList(*list, nullptr), new CQtOwnerDrawCombo(*list, nullptr)};
        for (auto& view : views) view->deleteLater();
        if (listFirst) list.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (auto& view : views) EXPECT_TRUE(view.isNull());
        if (list) list->Invalidate();
    }
}

TEST(CornerPicturesTest, TwentySixDistinctPicturesStartAndEndMirrored) {
    std::set<std::vector<COLORREF>> seen;
    for (UINT id = IDB_CORNER_FIRST; id <= IDB_CORNER_LAST; ++id) {
        const CPixelImage& picture = CornerPicture(id);
        ASSERT_EQ(picture.GetWidth(), 32);
        ASSERT_EQ(picture.GetHeight(), 32);
        seen.insert(picture.Pixels());
    }
    EXPECT_EQ(seen.size(), 26u);
    // The allowance lines of the end pictures lie on the other hand.
    EXPECT_EQ(CornerPicture(302).GetPixel(1, 8), RGB(0, 0, 255));
    EXPECT_EQ(CornerPicture(315).GetPixel(30, 8), RGB(0, 0, 255));
    EXPECT_EQ(CornerPicture(301).GetWidth(), 0);
}

// A list's picture carries its place in the list: dark red digits in the
// top corner the allowance leaves free (the left one at the start of a
// seam, the right one at its end), drawn only over white, the rest of the
// picture as it was.
TEST(CornerPicturesTest, NumberedPicturesShowTheirPlaceInAFreeCorner) {
    const COLORREF white = RGB(255, 255, 255), mark = RGB(192, 0, 0);
    for (UINT id = IDB_CORNER_FIRST; id <= IDB_CORNER_LAST; ++id) {
        SCOPED_TRACE(id);
        const bool atEnd = id >= IDB_CORNER_FIRST + kCornerTypeCount;
        const CPixelImage& plain = CornerPicture(id);
        const CPixelImage& numbered = NumberedCornerPicture(id, 13);
        EXPECT_EQ(&NumberedCornerPicture(id, 13), &numbered) << "made once";
        // "13" is 7 pixels wide and 5 high.
        const CRect digits = atEnd ? CRect(24, 1, 31, 6) : CRect(1, 1, 8, 6);
        int changed = 0;
        for (int y = 0; y < kCornerPictureSize; ++y)
            for (int x = 0; x < kCornerPictureSize; ++x) {
                if (numbered.GetPixel(x, y) == plain.GetPixel(x, y)) continue;
                ++changed;
                EXPECT_TRUE(digits.PtInRect(CPoint(x, y))) << x << "," << y;
                EXPECT_EQ(plain.GetPixel(x, y), white) << x << "," << y;
                EXPECT_EQ(numbered.GetPixel(x, y), mark);
            }
        // "1" takes 8 pixels, "3" 7.
        EXPECT_EQ(changed, 15);
    }
    // The first picture of a list reads 1: the digit's stem, not its left.
    EXPECT_EQ(NumberedCornerPicture(IDB_CORNER_FIRST, 1).GetPixel(2, 1), mark);
    EXPECT_EQ(NumberedCornerPicture(IDB_CORNER_FIRST, 1).GetPixel(1, 1), white);
}

}  // namespace
