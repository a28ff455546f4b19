// The QPainter device context keeps GDI's pixel rules, a recorded drawing
// replayed onto an image gives the same pixels as drawing directly, the memory
// DC writes one-bit rows, and text is measured the same on every machine.
#include "common/QtTestApp.h"
#include "platform/GdiRaster.h"
#include "platform/QtPainterDC.h"
#include "platform/QtTextMetrics.h"
#include "platform/RecordingDC.h"

#include <gtest/gtest.h>

#include <QtCore/QBuffer>
#include <QtGui/QImage>
#include <QtGui/QPdfWriter>

namespace {

// Image tests draw through a CQtPainterDC onto a small white QImage and then read the pixels back,
// counting whatever is not white as ink. Expected pixels are worked out by hand from half-open
// boxes, or come from RasterizeLine and PenStyleOn. DrawScene takes a plain CDC, so the same calls
// can go to an image or into a recording. The PDF, memory DC and text tests check bytes, sizes and
// family names instead. SetUp makes sure the Qt application exists before a test body runs.
class CQtPainterDCTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureQtApplication(); }

    static QImage White(int w = 160, int h = 120) {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(Qt::white);
        return image;
    }
    static bool Ink(const QImage& image, int x, int y) { return image.pixel(x, y) != qRgb(255, 255, 255); }
    // Bounding box of everything not white, half-open like a CRect.
    static CRect InkBox(const QImage& image) {
        // The box starts inside out, so the first inked pixel sets all four sides. An image
        // without ink gives it back that way, for example (160, 120, 0, 0), which equals no box
        // the tests expect.
        CRect box(image.width(), image.height(), 0, 0);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (Ink(image, x, y)) {
                    box.left = std::min<LONG>(box.left, x);
                    box.top = std::min<LONG>(box.top, y);
                    box.right = std::max<LONG>(box.right, x + 1);
                    box.bottom = std::max<LONG>(box.bottom, y + 1);
                }
        return box;
    }
};

// The escapement counts tenths of a degree counterclockwise, so 900 is a quarter turn. A negative
// height asks for the character height, a positive one for the whole cell. The charset is not set
// here; a test that needs one sets it on the result.
LOGFONT Font(LONG height, LONG escapement, const char* face) {
    LOGFONT lf;
    lf.lfHeight = height;
    lf.lfEscapement = escapement;
    lf.lfWeight = FW_NORMAL;
    lf.SetFaceName(face);
    return lf;
}

// Lines, a dotted and a wide dashed pen, ellipses, a filled polygon and two
// turned texts (one transparent, one opaque), restoring every object.
void DrawScene(CDC& dc) {
    CPen red(PS_SOLID, 1, RGB(200, 0, 0));
    CPen* oldPen = dc.SelectObject(&red);
    // The last leg runs to the left and down, so the end pixel left out is (12, 37), at its left
    // end.
    const CPoint line[] = {{5, 5}, {40, 5}, {40, 30}, {12, 37}};
    dc.Polyline(line, 4);
    CPen dotted(PS_DOT, 0, RGB(0, 0, 200));
    dc.SelectObject(&dotted);
    // This colour shows in the gaps of the dotted pen if the background mode is opaque, so a
    // replay that lost it or set it too late would change pixels.
    dc.SetBkColor(RGB(250, 250, 0));
    dc.MoveTo(5, 45);
    dc.LineTo(70, 60);
    // This leg starts at the current position left by the LineTo before it, so a recording has to
    // keep these calls in order.
    dc.LineTo(70, 100);
    CBrush green(RGB(0, 150, 0));
    CBrush* oldBrush = dc.SelectObject(&green);
    dc.Ellipse(50, 5, 61, 16);
    dc.Ellipse(CRect(70, 5, 71, 6));
    CPen wide(PS_DASH, 3, RGB(100, 100, 0));
    dc.SelectObject(&wide);
    const CPoint tri[] = {{80, 40}, {110, 45}, {90, 70}};
    dc.Polygon(tri, 3);
    // The caller's DC outlives the pens and brush declared here, so the old ones go back in before
    // the local objects are destroyed.
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);

    CFont up, slanted;
    const LOGFONT lfUp = Font(-14, 900, "Arial");
    const LOGFONT lfSlanted = Font(-12, 450, "宋体");
    up.CreateFontIndirect(&lfUp);
    slanted.CreateFontIndirect(&lfSlanted);
    CFont* oldFont = dc.SelectObject(&up);
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    const COLORREF oldColour = dc.SetTextColor(RGB(0, 0, 0));
    dc.TextOut(130, 100, "Ab中");
    dc.SelectObject(&slanted);
    dc.SetBkMode(OPAQUE);
    dc.SetBkColor(RGB(200, 200, 255));
    dc.TextOut(20, 110, "标注x");
    dc.SelectObject(oldFont);
    dc.SetBkMode(oldMode);
    dc.SetTextColor(oldColour);
}

}  // namespace

TEST_F(CQtPainterDCTest, ReplayedRecordingGivesTheSamePixelsAsDirectDrawing) {
    QImage direct = White();
    {
        CQtPainterDC dc(&direct);
        DrawScene(dc);
    }
    // The pens, brushes and fonts of DrawScene are destroyed when it returns, before Replay runs,
    // so the recording cannot lean on those objects and must hold what it needs of them.
    CRecordingDC recording;
    DrawScene(recording);
    QImage replayed = White();
    {
        CQtPainterDC dc(&replayed);
        recording.Replay(dc);
    }
    // This is an ASSERT because the pixel checks below look at the replayed image only; once the
    // two are equal they speak for direct drawing as well.
    ASSERT_EQ(direct, replayed);

    // The polyline leaves out its last pixel but draws its corners.
    EXPECT_TRUE(Ink(replayed, 40, 30));
    // The leg from (40, 30) to (12, 37) falls 7 rows over 28 columns, so one column before its end
    // it is at 36.75, which rounds to row 37.
    EXPECT_TRUE(Ink(replayed, 13, 37));
    EXPECT_FALSE(Ink(replayed, 12, 37));
    // The ellipse boxes are half-open: a 1 x 1 box is one pixel.
    EXPECT_TRUE(Ink(replayed, 70, 5));
    EXPECT_FALSE(Ink(replayed, 71, 5));
    EXPECT_FALSE(Ink(replayed, 70, 6));
    // The box 50..61 covers columns 50 to 60, and row 10 is the middle of rows 5 to 15, where the
    // ellipse is widest.
    EXPECT_TRUE(Ink(replayed, 60, 10));
    EXPECT_FALSE(Ink(replayed, 61, 10));
    // The text at escapement 900 runs upwards from its origin, its cell to the right.
    QImage upText = White();
    {
        CQtPainterDC dc(&upText);
        CFont font;
        const LOGFONT lf = Font(-14, 900, "Arial");
        font.CreateFontIndirect(&lf);
        dc.SelectObject(&font);
        dc.SetBkMode(TRANSPARENT);
        // The extent is that of the unturned text. After a quarter turn its cx runs up from y 100
        // and its cy runs right from x 130, which is why the limits below use them crosswise.
        const CSize size = dc.GetTextExtent("Ab中");
        dc.TextOut(130, 100, "Ab中");
        const CRect ink = InkBox(upText);
        EXPECT_GE(ink.left, 130);
        EXPECT_LE(ink.right, 130 + size.cy);
        // InkBox is half-open, so a bottom of 101 still allows ink in row 100, the row of the
        // origin.
        EXPECT_LE(ink.bottom, 101);
        EXPECT_GE(ink.top, 100 - size.cx);
        EXPECT_GT(ink.Height(), ink.Width());  // turned: taller than wide
        // The font is declared after the DC and so is destroyed first; selecting a stock font
        // keeps the DC from holding a dead one.
        dc.SelectObject(static_cast<CGdiObject*>(GetStockObject(SYSTEM_FONT)));
    }
}

TEST_F(CQtPainterDCTest, LinesLeaveOutTheirLastPixelInEitherDirection) {
    // The cases cover level, upright, shallow and 45 degree lines, several of them both ways,
    // since the pixel left out depends on the direction.
    struct SCase { CPoint a, b; } cases[] = {
        {{2, 2}, {12, 2}}, {{12, 2}, {2, 2}}, {{3, 1}, {3, 9}}, {{1, 1}, {9, 5}}, {{9, 5}, {1, 1}},
        {{2, 8}, {8, 2}}, {{0, 0}, {5, 5}}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a.x << "," << c.a.y << " -> " << c.b.x << "," << c.b.y);
        QImage image = White(16, 12);
        {
            CQtPainterDC dc(&image);
            dc.MoveTo(c.a);
            dc.LineTo(c.b);
            // The position moves to the end point although its pixel stays blank, so a following
            // LineTo starts there and draws it.
            EXPECT_EQ(dc.GetCurrentPosition(), c.b);
        }
        EXPECT_TRUE(Ink(image, c.a.x, c.a.y));
        EXPECT_FALSE(Ink(image, c.b.x, c.b.y));
        std::vector<SRasterPixel> expected;
        RasterizeLine(c.a, c.b, CRect(0, 0, 16, 12), expected);
        int inked = 0;
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 16; ++x) inked += Ink(image, x, y);
        // The equal count together with the check that each expected pixel is inked rules out both
        // missing and stray pixels.
        EXPECT_EQ(inked, static_cast<int>(expected.size()));
        for (const SRasterPixel& px : expected) EXPECT_TRUE(Ink(image, px.pt.x, px.pt.y));
    }
    // Drawn either way, a line covers the same pixels apart from its end pixel.
    QImage forth = White(16, 12), back = White(16, 12);
    {
        CQtPainterDC f(&forth), b(&back);
        // The extra leg (13, 6) to (13, 7) draws its start and leaves out its end, so the sloping
        // line gains the pixel (13, 6) and nothing else. The reversed points do the same at (1, 1)
        // by stepping to (1, 2).
        const CPoint p[] = {{1, 1}, {13, 6}, {13, 7}};
        const CPoint q[] = {{13, 6}, {1, 1}, {1, 2}};
        f.Polyline(p, 3);  // the drawing helpers' trick: a step down draws the end pixel
        b.Polyline(q, 3);
    }
    EXPECT_EQ(forth.pixel(13, 6), back.pixel(13, 6));
    forth.setPixel(1, 1, back.pixel(1, 1));
    EXPECT_EQ(forth, back);
}

TEST_F(CQtPainterDCTest, EllipsesStayInsideTheirHalfOpenBoxAndAreSymmetric) {
    const CRect boxes[] = {{0, 0, 1, 1}, {2, 2, 7, 7}, {10, 2, 14, 12}, {20, 2, 40, 5},
                           {2, 20, 4, 40}, {50, 50, 81, 70}, {5, 5, 7, 6}};
    for (const CRect& box : boxes) {
        for (bool filled : {false, true}) {
            SCOPED_TRACE(testing::Message() << box.left << "," << box.top << "," << box.right << ","
                                            << box.bottom << (filled ? " filled" : " outline"));
            QImage image = White(100, 80);
            {
                CQtPainterDC dc(&image);
                if (!filled) dc.SelectStockObject(NULL_BRUSH);
                dc.Ellipse(box);
                dc.SelectStockObject(WHITE_BRUSH);
            }
            // Equality asks for two things at once: the ellipse reaches all four sides of its box
            // and puts no ink outside.
            EXPECT_EQ(InkBox(image), box);
            for (int y = box.top; y < box.bottom; ++y)
                for (int x = box.left; x < box.right; ++x) {
                    // The mirror of column x is left + right - 1 - x because right is exclusive:
                    // in the box 2..7, column 2 pairs with 2 + 7 - 1 - 2 = 6.
                    EXPECT_EQ(Ink(image, x, y), Ink(image, box.left + box.right - 1 - x, y));
                    EXPECT_EQ(Ink(image, x, y), Ink(image, x, box.top + box.bottom - 1 - y));
                }
        }
    }
    // A dot of radius 2 (box x - 2 .. x + 3): rows of 3, 5, 5, 5, 3 pixels.
    QImage dot = White(10, 10);
    {
        CQtPainterDC dc(&dot);
        CBrush black(RGB(0, 0, 0));
        dc.SelectObject(&black);
        // Around the centre (5, 5) the box runs from 5 - 2 = 3 to 5 + 3 = 8, so the dot covers
        // columns and rows 3 to 7.
        dc.Ellipse(3, 3, 8, 8);
        dc.SelectStockObject(WHITE_BRUSH);
    }
    const int widths[] = {3, 5, 5, 5, 3};
    for (int r = 0; r < 5; ++r) {
        int n = 0;
        for (int x = 0; x < 10; ++x) n += Ink(dot, x, 3 + r);
        EXPECT_EQ(n, widths[r]) << "row " << r;
        EXPECT_EQ(dot.pixel(5, 3 + r), qRgb(0, 0, 0));  // filled, no hole
    }
}

TEST_F(CQtPainterDCTest, PolygonFillIsHalfOpenAndTheOutlineCloses) {
    const CPoint square[] = {{1, 1}, {6, 1}, {6, 6}, {1, 6}};
    QImage fillOnly = White(10, 10), withPen = White(10, 10);
    {
        CQtPainterDC a(&fillOnly), b(&withPen);
        a.SelectStockObject(NULL_PEN);
        a.SelectStockObject(BLACK_BRUSH);
        a.Polygon(square, 4);
        b.SelectStockObject(NULL_BRUSH);
        b.Polygon(square, 4);
    }
    // With no pen, the square from 1 to 6 fills pixels 1 to 5 only, so polygons that share an edge
    // do not both fill it.
    EXPECT_EQ(InkBox(fillOnly), CRect(1, 1, 6, 6));
    EXPECT_FALSE(Ink(fillOnly, 6, 3));
    // The outline runs on the corner points themselves, so it includes column and row 6 and its
    // half-open box ends at 7, one more than the fill.
    EXPECT_EQ(InkBox(withPen), CRect(1, 1, 7, 7));
    EXPECT_TRUE(Ink(withPen, 1, 6));  // the closing edge reaches the first point
    EXPECT_FALSE(Ink(withPen, 3, 3));
}

TEST_F(CQtPainterDCTest, PenStylesAndWidthsFollowGdi) {
    // The cast turns 1.9 into 1, so that pen still counts as thin and keeps its dots.
    struct SCase { int style; int width; bool opaque; } cases[] = {
        {PS_SOLID, 0, false}, {PS_DASH, 1, false}, {PS_DOT, 0, false}, {PS_DASHDOT, 1, true},
        {PS_DASHDOTDOT, 0, true}, {PS_DOT, static_cast<int>(1.9f), false}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.style << " width " << c.width);
        QImage image = White(64, 4);
        {
            CQtPainterDC dc(&image);
            CPen pen(c.style, c.width, RGB(0, 0, 0));
            CPen* old = dc.SelectObject(&pen);
            dc.SetBkMode(c.opaque ? OPAQUE : TRANSPARENT);
            // Green is set in the transparent cases too, so a gap painted by mistake would show up
            // against the white paper.
            dc.SetBkColor(RGB(0, 255, 0));
            dc.MoveTo(0, 1);
            dc.LineTo(50, 1);
            dc.SelectObject(old);
        }
        for (int x = 0; x < 50; ++x) {
            // The line starts at x 0, so x is also the distance along the pen's pattern. A pixel
            // in a gap takes the background colour in opaque mode and stays white otherwise.
            const QRgb expected = PenStyleOn(c.style, x) ? qRgb(0, 0, 0) : c.opaque ? qRgb(0, 255, 0) : qRgb(255, 255, 255);
            ASSERT_EQ(image.pixel(x, 1), expected) << "x " << x;
        }
        EXPECT_FALSE(Ink(image, 50, 1));
        EXPECT_FALSE(Ink(image, 10, 0));
    }
    // Wider pens draw solid whatever their style, as GDI's do.
    QImage wide = White(64, 8);
    {
        CQtPainterDC dc(&wide);
        CPen pen(PS_DOT, 3, RGB(0, 0, 0));
        dc.SelectObject(&pen);
        dc.MoveTo(5, 4);
        dc.LineTo(50, 4);
        dc.SelectStockObject(BLACK_PEN);
    }
    // A pen 3 wide centred on row 4 covers rows 3 to 5. Unlike the thin lines above, this one must
    // ink its end column 50 as well.
    for (int x = 5; x <= 50; ++x) {
        ASSERT_TRUE(Ink(wide, x, 3) && Ink(wide, x, 4) && Ink(wide, x, 5)) << "x " << x;
    }
    EXPECT_FALSE(Ink(wide, 20, 1));
}

TEST_F(CQtPainterDCTest, MetricMappingModeScalesToTheDeviceWithYUp) {
    QImage image = White(200, 200);
    {
        CQtPainterDC dc(&image, 254);  // 254 dpi: one tenth of a millimetre is one pixel
        EXPECT_EQ(dc.SetMapMode(MM_LOMETRIC), MM_TEXT);
        EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), 254);
        // In this mode y grows upwards from the top of the device, so logical y -100 is pixel row
        // 100, and a positive y would fall above the image.
        dc.MoveTo(10, -100);
        dc.LineTo(150, -100);
    }
    EXPECT_TRUE(Ink(image, 80, 100));
    EXPECT_FALSE(Ink(image, 80, 90));
}

TEST_F(CQtPainterDCTest, DrawsOnAPrinterLikeDevice) {
    QBuffer file;
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    {
        // Objects die in reverse order: first the DC, then the PDF writer, both before the buffer
        // is read. The header and size checks after the block therefore see the finished file.
        QPdfWriter pdf(&file);
        pdf.setResolution(600);
        CQtPainterDC dc(&pdf, true);
        EXPECT_TRUE(dc.IsPrinting());
        EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), 600);
        EXPECT_EQ(dc.GetDeviceCaps(HORZRES), pdf.width());
        // Both sides are whole millimetres and may be rounded differently, hence the tolerance of
        // 1.
        EXPECT_NEAR(dc.GetDeviceCaps(HORZSIZE), pdf.widthMM(), 1);
        dc.SetMapMode(MM_LOMETRIC);
        CPen pen(PS_DASH, 0, RGB(0, 0, 0));
        CPen* old = dc.SelectObject(&pen);
        const CPoint outline[] = {{100, -100}, {1000, -100}, {1000, -800}};
        dc.Polygon(outline, 3);
        dc.Ellipse(200, -200, 400, -400);
        CFont font;
        // At 600 dpi these 50 units come to 50 * 600 / 254, about 118 device dots.
        const LOGFONT lf = Font(-50, 450, "宋体");  // 5 mm in tenths of a millimetre
        font.CreateFontIndirect(&lf);
        CFont* oldFont = dc.SelectObject(&font);
        EXPECT_TRUE(dc.TextOut(300, -500, "前片"));
        dc.SelectObject(oldFont);
        dc.SelectObject(old);
    }
    EXPECT_TRUE(file.data().startsWith("%PDF"));
    EXPECT_GT(file.size(), 1000);
}

TEST_F(CQtPainterDCTest, MemoryDCWritesOneBitRowsPaddedTo16Bits) {
    CScreenDC screen;
    CMemoryDC mem;
    ASSERT_TRUE(mem.CreateCompatibleDC(&screen));
    std::vector<BYTE> buffer(6 * 20, 0);  // 40 pixels: 5 bytes, padded to 6
    CBitmap bitmap;
    // The bitmap starts from the zeros in the buffer; the drawn bits come back only through the
    // GetBitmapBits call below, which also reports the 6 * 20 = 120 bytes.
    ASSERT_TRUE(bitmap.CreateBitmap(40, 20, 1, 1, buffer.data()));
    CBitmap* old = mem.SelectObject(&bitmap);
    ASSERT_NE(old, nullptr);
    mem.SetBkColor(RGB(0, 0, 0));
    // In this one-bit bitmap white is stored as a set bit and black as a clear one, so the white
    // pen below writes ones over zeros.
    mem.SetTextColor(RGB(255, 255, 255));
    mem.SetBkMode(TRANSPARENT);
    CPen white(PS_SOLID, 1, RGB(255, 255, 255));
    CPen* oldPen = mem.SelectObject(&white);
    mem.MoveTo(0, 3);
    mem.LineTo(20, 3);  // pixels 0..19 of row 3
    mem.MoveTo(33, 0);
    mem.LineTo(33, 2);  // pixel 33 of rows 0 and 1
    mem.SelectObject(oldPen);
    ASSERT_EQ(bitmap.GetBitmapBits(static_cast<DWORD>(buffer.size()), buffer.data()), 120);
    // The leftmost pixel is the highest bit. Pixel 33 is in byte 33 / 8 = 4 at bit place 1, so
    // 0x80 >> 1 = 0x40; pixels 0 to 19 fill two bytes and the upper half of a third, 0xF0.
    const std::vector<BYTE> row0{0, 0, 0, 0, 0x40, 0}, row3{0xFF, 0xFF, 0xF0, 0, 0, 0};
    EXPECT_EQ(std::vector<BYTE>(buffer.begin(), buffer.begin() + 6), row0);
    EXPECT_EQ(std::vector<BYTE>(buffer.begin() + 6, buffer.begin() + 12), row0);
    // Row 3 starts at byte 3 * 6 = 18, padding included.
    EXPECT_EQ(std::vector<BYTE>(buffer.begin() + 18, buffer.begin() + 24), row3);

    // Text lands in the bitmap inside its measured cell only.
    CFont font;
    const LOGFONT lf = Font(-12, 0, "宋体");
    font.CreateFontIndirect(&lf);
    CFont* oldFont = mem.SelectObject(&font);
    const CSize size = mem.GetTextExtent("A中");
    CFont* screenFont = screen.SelectObject(&font);
    EXPECT_EQ(size, screen.GetTextExtent("A中"));  // the memory DC measures as the screen does
    screen.SelectObject(screenFont);
    CBitmap text;
    // No bits are passed in, yet the loop below expects every pixel outside the text cell to be
    // clear, so it relies on the bitmap starting out zeroed.
    ASSERT_TRUE(text.CreateBitmap(40, 20, 1, 1, nullptr));
    mem.SelectObject(&text);
    mem.TextOut(2, 1, "A中");
    int set = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            if (text.GetPixel(x, y)) {
                ++set;
                EXPECT_TRUE(x >= 2 && x < 2 + size.cx && y >= 1 && y < 1 + size.cy) << x << "," << y;
            }
    // Without a minimum, a text that drew nothing would pass the loop above.
    EXPECT_GT(set, 20);
    mem.SelectObject(oldFont);
    // The DC still holds the second bitmap, and both bitmaps are destroyed before it, so the one
    // it began with is put back.
    mem.SelectObject(old);
}

TEST_F(CQtPainterDCTest, TextMetricsAreTheSameOnEveryMachine) {
    // Pinned against the fonts setup-deps.sh installs (DejaVu core, WenQuanYi
    // Micro Hei): another width here means another font was picked.
    struct SCase { LOGFONT font; const char* text; CSize size; } cases[] = {
        {Font(-12, 0, "宋体"), "中文标注", {48, 14}},
        {Font(-12, 0, "Arial"), "Size 38", {44, 14}},
        {Font(-20, 900, "Times New Roman"), "Ag", {27, 23}},  // the escapement does not change the size
        {Font(16, 0, "System"), "Mixed 中文", {74, 16}},        // a positive height is the cell height
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CQtTextMetrics::Instance().GetTextExtent(c.font, c.text), c.size);
        // The cell height belongs to the font and not to the string: height -12 gives a 14 pixel
        // cell for both faces, while height 16 gives exactly 16.
        EXPECT_EQ(CQtTextMetrics::Instance().GetTextMetrics(c.font).tmHeight, c.size.cy);
    }
    // Measuring one character (a fast path) agrees with measuring it in a string.
    for (const char* c : {"A", "b", "中", "文", ",", "M"}) {
        SCOPED_TRACE(c);
        const LOGFONT lf = Font(-13, 0, "Arial");
        const CSize one = CQtTextMetrics::Instance().GetTextExtent(lf, c);
        const CSize two = CQtTextMetrics::Instance().GetTextExtent(lf, std::string(c) + c);
        // The pixel of tolerance leaves room for widths being rounded to whole pixels, once for
        // the single character and once for the pair.
        EXPECT_NEAR(2 * one.cx, two.cx, 1);
    }
    struct SFace { const char* face; BYTE charset; const char* family; } faces[] = {
        {"宋体", 0, "WenQuanYi Micro Hei"},  {"SimSun", 0, "WenQuanYi Micro Hei"},
        {"Arial", GB2312_CHARSET, "WenQuanYi Micro Hei"}, {"Arial", 0, "DejaVu Sans"},
        {"", 0, "DejaVu Sans"}, {"Courier New", 0, "DejaVu Sans Mono"}, {"Times New Roman", 0, "DejaVu Serif"}};
    for (const SFace& f : faces) {
        SCOPED_TRACE(f.face);
        LOGFONT lf = Font(-12, 0, f.face);
        // The charset can outweigh the face name: Arial gives DejaVu Sans with charset 0 but the
        // Chinese family with GB2312_CHARSET.
        lf.lfCharSet = f.charset;
        EXPECT_EQ(FontFamilyForFace(lf).toStdString(), f.family);
        EXPECT_EQ(MakeQFont(lf).families().front().toStdString(), f.family);
    }
}

namespace {

// A quarter arc and its complement: ink only on the side the arc runs.
TEST_F(CQtPainterDCTest, StretchedPicturesTakeTheNearestPixelOfTheirSourceRectangle) {
    // A 40 x 30 picture whose pixel (x, y) holds its own coordinates.
    CPixelImage picture(40, 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) picture.SetPixel(x, y, RGB(x, y, 7));
    const struct {
        int x, y, w, h, sx, sy, sw, sh;
    } kCases[] = {
        {0, 0, 20, 15, 0, 0, 40, 30},    // halved: every second pixel
        {5, 6, 10, 10, 10, 5, 20, 20},   // a part, shrunk
        {0, 0, 60, 40, 4, 3, 6, 4},      // a part, enlarged ten times
        {3, 2, 12, 9, 12, 9, 12, 9},     // copied as it is
    };
    for (const auto& c : kCases) {
        QImage image = White(80, 60);
        {
            CQtPainterDC dc(&image);
            dc.StretchBlt(c.x, c.y, c.w, c.h, picture, c.sx, c.sy, c.sw, c.sh, SRCCOPY);
        }
        for (int j = 0; j < c.h; ++j)
            for (int i = 0; i < c.w; ++i) {
                // This maps the centre of destination pixel i into the source, doubled to stay in
                // integers. Halving 40 to 20 gives (2i + 1) * 40 / 40, columns 1, 3, 5; enlarging
                // 6 to 60 gives source column 0 for i 0 to 9 and 1 from i 10.
                const int px = c.sx + (2 * i + 1) * c.sw / (2 * c.w), py = c.sy + (2 * j + 1) * c.sh / (2 * c.h);
                ASSERT_EQ(image.pixel(c.x + i, c.y + j), qRgb(px, py, 7)) << c.w << "x" << c.h << " at " << i << "," << j;
            }
        // Nothing outside the destination.
        EXPECT_EQ(InkBox(image), CRect(c.x, c.y, c.x + c.w, c.y + c.h));
    }
}

TEST_F(CQtPainterDCTest, ArcsInkOnlyTheirWayRound) {
    // The circle has its centre at (110, 110) and radius 100, and arcs run counterclockwise. Right
    // to top is thus the short quarter, while top to right goes the long way through the other
    // three.
    const struct {
        const char* name;
        CPoint start, end;
        bool upperRight, lowerRight, upperLeft;
    } rows[] = {
        {"right to top", {210, 110}, {110, 10}, true, false, false},
        {"top to right", {110, 10}, {210, 110}, false, true, true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        QImage image = White(220, 220);
        {
            CQtPainterDC dc(&image);
            dc.Arc(10, 10, 210, 210, r.start.x, r.start.y, r.end.x, r.end.y);
            dc.End();
        }
        // Searching 2 pixels each way allows for rounding of the curve: the true point at 45
        // degrees is about (180.7, 39.3), tested as (181, 39).
        auto inkNear = [&](int x, int y) {
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx)
                    if (Ink(image, x + dx, y + dy)) return true;
            return false;
        };
        EXPECT_EQ(inkNear(181, 39), r.upperRight);
        EXPECT_EQ(inkNear(181, 181), r.lowerRight);
        EXPECT_EQ(inkNear(39, 39), r.upperLeft);
        // An arc draws no lines to its centre, as a pie would.
        EXPECT_FALSE(inkNear(110, 110));
    }
}

// The exclusive-or pen: thin and wide lines and an outline drawn twice leave
// the image as it was; once, each pixel is the pen's colour XOR the one under it.
TEST_F(CQtPainterDCTest, AnExclusiveOrPenTakesItselfAwayOnTheSecondDrawing) {
    for (int width : {1, 3}) {
        SCOPED_TRACE(width);
        QImage image = White(120, 80);
        image.setPixel(30, 10, qRgb(0, 0, 255));
        // QImage copies share their pixels until one of them is written, so drawing on the image
        // leaves this copy as it was.
        const QImage before = image;
        CQtPainterDC dc(&image);
        CPen pen(PS_SOLID, width, RGB(255, 64, 0));
        dc.SelectObject(&pen);
        dc.SelectStockObject(NULL_BRUSH);
        EXPECT_EQ(dc.SetROP2(R2_XORPEN), R2_COPYPEN);
        // That the mode really stayed is shown by the pixel check after the first drawing, which
        // needs the exclusive-or result.
        EXPECT_EQ(dc.SetROP2(99), 0);  // refused, the mode stays
        const CPoint line[] = {{10, 10}, {60, 10}, {60, 50}, {20, 70}};
        const CPoint triangle[] = {{5, 40}, {30, 40}, {30, 55}};
        auto draw = [&] {
            dc.Polyline(line, 4);
            dc.Polygon(triangle, 3);
        };
        draw();
        // Channel by channel, 255 ^ 255 = 0, 255 ^ 64 = 191 and 255 ^ 0 = 255.
        EXPECT_EQ(image.pixel(20, 10), qRgb(0, 191, 255));  // white XOR the pen
        if (width == 1) {
            EXPECT_EQ(image.pixel(30, 10), qRgb(255, 64, 255));
        }
        draw();
        EXPECT_EQ(image, before);
        // Back to copying: the pen's own colour.
        dc.SaveDC();
        EXPECT_EQ(dc.SetROP2(R2_COPYPEN), R2_XORPEN);
        // The argument -1 goes back to the latest SaveDC, so the drawing mode has to be part of
        // the saved state.
        dc.RestoreDC(-1);
        EXPECT_EQ(dc.GetROP2(), R2_XORPEN);
        dc.SetROP2(R2_COPYPEN);
        dc.Polyline(line, 2);
        EXPECT_EQ(image.pixel(20, 10), qRgb(255, 64, 0));
        dc.End();
    }
}

}  // namespace
