// Device-context state, GDI objects, the recording DC and the text-metrics fake.
#include "platform/Dc.h"
#include "platform/RecordingDC.h"
#include "platform/TextMetrics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

// SelectObject hands back the object it replaced, which is how drawing code can restore it later.
// The chain here runs stock pen, red, blue and back to stock, each call naming the one before.
TEST(CDCTest, SelectObjectReturnsThePreviousObject) {
    CRecordingDC dc;
    CPen* stockPen = dc.GetCurrentPen();
    ASSERT_EQ(stockPen, GetStockObject(BLACK_PEN));
    CPen red(PS_SOLID, 1, RGB(255, 0, 0));
    CPen blue(PS_DOT, 1, RGB(0, 0, 255));
    EXPECT_EQ(dc.SelectObject(&red), stockPen);
    EXPECT_EQ(dc.SelectObject(&blue), &red);
    EXPECT_EQ(dc.SelectObject(stockPen), &blue);

    CBrush fill(RGB(1, 2, 3));
    CBrush* stockBrush = dc.SelectObject(&fill);
    EXPECT_EQ(stockBrush, GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(dc.SelectStockObject(NULL_BRUSH), &fill);
    EXPECT_TRUE(dc.GetCurrentBrush()->IsNull());
    // Called through the base pointer, the select still has to find the brush slot: it returns the
    // null brush chosen two lines up, not a pen or font.
    EXPECT_EQ(dc.SelectObject(static_cast<CGdiObject*>(stockBrush)), GetStockObject(NULL_BRUSH));

    CFont font;
    LOGFONT lf;
    lf.lfHeight = -20;
    ASSERT_TRUE(font.CreateFontIndirect(&lf));
    EXPECT_EQ(dc.SelectObject(&font), GetStockObject(SYSTEM_FONT));

    // Objects that were never created, and bitmaps on a DC that is no memory DC, are refused.
    CPen unmade;
    // A refused select returns null and leaves the selection as it was, so the stock pen put back
    // earlier is still current.
    EXPECT_EQ(dc.SelectObject(&unmade), nullptr);
    EXPECT_EQ(dc.GetCurrentPen(), stockPen);
    CBitmap bitmap;
    // The bitmap itself is valid, so the null that follows comes from the kind of DC and not from
    // a failed creation.
    ASSERT_TRUE(bitmap.CreateBitmap(8, 8, 1, 1, nullptr));
    EXPECT_EQ(dc.SelectObject(&bitmap), nullptr);
}

TEST(CDCTest, PenKeepsItsStyleCodeAndIntegerWidth) {
    for (int style = 0; style <= 4; ++style) {
        SCOPED_TRACE(style);
        const float width = 1.9f;  // the drawing helpers cut the width to an int
        // The cast truncates, so 1.9 gives a pen of width 1 where rounding would give 2.
        CPen pen(style, static_cast<int>(width), RGB(10, 20, 30));
        LOGPEN lp;
        ASSERT_NE(pen.GetLogPen(&lp), 0);
        EXPECT_EQ(lp.lopnStyle, static_cast<UINT>(style));
        EXPECT_EQ(lp.lopnWidth.x, 1);
        EXPECT_EQ(lp.lopnColor, RGB(10, 20, 30));
    }
    // A negative width is stored as 0, not as its absolute value 3.
    CPen negative(PS_SOLID, -3, 0);
    EXPECT_EQ(negative.GetWidth(), 0);
}

// The first call of each setter also pins the default it replaces: opaque background mode, black
// text on white, MM_TEXT and no extra spacing.
TEST(CDCTest, AttributeSettersReturnThePreviousValue) {
    CRecordingDC dc(800, 600, 120, true);
    EXPECT_EQ(dc.SetBkMode(TRANSPARENT), OPAQUE);
    // 0 can serve as the failure value because neither mode uses it: TRANSPARENT is 1 and OPAQUE
    // is 2.
    EXPECT_EQ(dc.SetBkMode(7), 0);  // not a mode: refused, unchanged
    EXPECT_EQ(dc.GetBkMode(), TRANSPARENT);
    EXPECT_EQ(dc.SetTextColor(RGB(1, 1, 1)), RGB(0, 0, 0));
    EXPECT_EQ(dc.SetBkColor(RGB(0, 0, 0)), RGB(255, 255, 255));
    EXPECT_EQ(dc.SetMapMode(MM_LOMETRIC), MM_TEXT);
    EXPECT_EQ(dc.GetMapMode(), MM_LOMETRIC);
    EXPECT_EQ(dc.SetTextCharacterExtra(2), 0);
    EXPECT_EQ(dc.GetTextCharacterExtra(), 2);
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), 120);
    EXPECT_EQ(dc.GetDeviceCaps(HORZRES), 800);
    // The size in millimetres follows from pixels and resolution: 600 / 120 = 5 inches, times 25.4
    // = 127.
    EXPECT_EQ(dc.GetDeviceCaps(VERTSIZE), 127);
    EXPECT_TRUE(dc.IsPrinting());
}

TEST(CDCTest, TextExtentComesFromTheScreenMetricsWithCharacterExtra) {
    CScreenDC dc;
    CFont font;
    LOGFONT lf;
    lf.lfHeight = -10;
    font.CreateFontIndirect(&lf);
    CFont* old = dc.SelectObject(&font);
    // At height 10 a narrow character is 5 wide and a wide one 10, so "ab" is 5 + 5 and the mixed
    // string below 5 + 10.
    EXPECT_EQ(dc.GetTextExtent("ab"), CSize(10, 10));
    EXPECT_EQ(dc.GetTextExtent("a中"), CSize(15, 10));  // a wide character is one piece
    // Empty text has no width but still reports the font's height.
    EXPECT_EQ(dc.GetTextExtent(""), CSize(0, 10));
    dc.SetTextCharacterExtra(3);
    // The extra is added once per character, the last one included, and not per byte: 15 + 2 * 3 =
    // 21.
    EXPECT_EQ(dc.GetTextExtent("a中"), CSize(21, 10));
    dc.SelectObject(old);
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSY), 96);

    // A provider set for the screen is the one every DC measures with.
    struct CFixed : CFakeTextMetrics {
        CSize GetTextExtent(const LOGFONT&, std::string_view) const override { return {7, 9}; }
    } fixed;
    // The provider is global and held by pointer, while this one lives on the stack. It must be
    // unset before the test ends, or later measurements would go through a dead object.
    SetScreenTextMetrics(&fixed);
    CRecordingDC rec;
    EXPECT_EQ(rec.GetTextExtent("xyz"), CSize(7, 9));
    SetScreenTextMetrics(nullptr);
    // The same DC measures differently once the provider is unset, so the provider is looked up at
    // each call and not kept from construction.
    EXPECT_NE(rec.GetTextExtent("xyz"), CSize(7, 9));
}

TEST(CRecordingDCTest, RecordsCallsAndReplaysThemUnchanged) {
    CRecordingDC dc;
    CPen pen(PS_DASHDOTDOT, 2, RGB(255, 0, 0));
    CBrush brush(RGB(0, 128, 0));
    CFont font;
    LOGFONT lf;
    lf.lfHeight = -12;
    // Escapement is in tenths of a degree, so 900 is text turned by 90 degrees.
    lf.lfEscapement = 900;
    lf.lfWeight = FW_NORMAL;
    lf.SetFaceName("宋体");
    font.CreateFontIndirect(&lf);
    CPen* oldPen = dc.SelectObject(&pen);
    CBrush* oldBrush = dc.SelectObject(&brush);
    CFont* oldFont = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 255));
    dc.MoveTo(1, 2);
    dc.LineTo(3, 4);
    const CPoint pts[] = {{0, 0}, {10, 0}, {10, 1}};
    dc.Polyline(pts, 3);
    dc.Polygon(pts, 3);
    dc.Ellipse(CRect(5, 5, 8, 9));
    dc.TextOut(7, 8, "标注");
    // Putting the old objects back is recorded like any other select, so this order of font,
    // brush, pen decides the last three lines of the dump.
    dc.SelectObject(oldFont);
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);

    // Selects are recorded by the object's attributes and not by its address, which lets a dump be
    // compared as text. PS_DASHDOTDOT appears as 4, FW_NORMAL as 400.
    EXPECT_EQ(dc.Dump(),
              "Pen 4 2 RGB(255,0,0)\n"
              "Brush RGB(0,128,0)\n"
              "Font -12 0 900 400 宋体\n"
              "BkMode 1\n"
              "TextColor RGB(0,0,255)\n"
              "MoveTo 1,2\n"
              "LineTo 3,4\n"
              "Polyline 0,0 10,0 10,1\n"
              "Polygon 0,0 10,0 10,1\n"
              "Ellipse 5,5,8,9\n"
              "TextOut 7,8 \"标注\"\n"
              "Font 16 0 0 700 System\n"
              "Brush RGB(255,255,255)\n"
              "Pen 0 0 RGB(0,0,0)\n");
    // The drawing dump drops selects and attribute changes but keeps MoveTo, since it decides
    // where the next line starts.
    EXPECT_EQ(dc.DumpDrawing(),
              "MoveTo 1,2\nLineTo 3,4\nPolyline 0,0 10,0 10,1\nPolygon 0,0 10,0 10,1\n"
              "Ellipse 5,5,8,9\nTextOut 7,8 \"标注\"\n");

    CRecordingDC copy;
    CPen* before = copy.GetCurrentPen();
    dc.Replay(copy);
    EXPECT_EQ(copy.GetCurrentPen(), before);  // nothing of the replay stays selected
    // The replay ends by selecting the original objects again: three more lines.
    std::string expected = dc.Dump() + "Pen 0 0 RGB(0,0,0)\nBrush RGB(255,255,255)\nFont 16 0 0 700 System\n";
    EXPECT_EQ(copy.Dump(), expected);
}

TEST(CBitmapTest, OneBitRowsArePaddedTo16BitsMostSignificantBitFirst) {
    CBitmap bitmap;
    // 17 pixels need two 16-bit words, hence 4 bytes a row and 8 for both rows.
    ASSERT_TRUE(bitmap.CreateBitmap(17, 2, 1, 1, nullptr));
    BITMAP info;
    ASSERT_NE(bitmap.GetBitmap(&info), 0);
    EXPECT_EQ(info.bmWidthBytes, 4);
    bitmap.SetPixel(0, 0, true);
    bitmap.SetPixel(9, 0, true);
    bitmap.SetPixel(16, 1, true);
    bitmap.SetPixel(17, 1, true);  // outside: ignored
    BYTE bits[8] = {};
    EXPECT_EQ(bitmap.GetBitmapBits(sizeof bits, bits), 8);
    // Pixel 0 is the top bit of byte 0 (0x80) and pixel 9 the second bit of byte 1 (0x40). Pixel
    // 16 of row 1 is the top bit of byte 4 + 2 = 6. Had x = 17 not been ignored, it would have
    // landed in the padding and made that byte 0xC0.
    const BYTE expected[8] = {0x80, 0x40, 0, 0, 0, 0, 0x80, 0};
    EXPECT_EQ(std::vector<BYTE>(bits, bits + 8), std::vector<BYTE>(expected, expected + 8));
    EXPECT_TRUE(bitmap.GetPixel(16, 1));
    EXPECT_FALSE(bitmap.GetPixel(15, 1));

    // Initial bits use the same order: 0xFF sets pixels 0 to 7, and 0x01 sets pixel 15 alone. A
    // 16-pixel row takes just the first two bytes.
    const BYTE init[4] = {0xFF, 0x01, 0, 0};
    CBitmap given;
    ASSERT_TRUE(given.CreateBitmap(16, 1, 1, 1, init));
    EXPECT_TRUE(given.GetPixel(7, 0));
    EXPECT_TRUE(given.GetPixel(15, 0));
    EXPECT_FALSE(given.GetPixel(14, 0));

    CBitmap bad;
    EXPECT_FALSE(bad.CreateBitmap(0, 5, 1, 1, nullptr));
    EXPECT_FALSE(bad.CreateBitmap(5, 5, 1, 8, nullptr));
    // 2^20 by 2^20 pixels is 2^40 bits, or 2^37 bytes, a size that no longer fits in 32 bits.
    EXPECT_FALSE(bad.CreateBitmap(1 << 20, 1 << 20, 1, 1, nullptr));  // refused, not allocated
    EXPECT_EQ(bad.GetBitmapBits(4, bits), 0);
}

TEST(CMemoryDCTest, WithoutARasterBackendCreationFailsAndNothingIsDrawn) {
    // The factory is static, so clearing it affects every memory DC created from here on, not just
    // this one.
    CMemoryDC::SetFactory(nullptr);
    CScreenDC screen;
    CMemoryDC mem;
    EXPECT_FALSE(mem.CreateCompatibleDC(&screen));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateBitmap(16, 16, 1, 1, nullptr));
    // Selecting works even though creation failed, and the previous bitmap is not null, so the
    // usual select and restore pair still holds.
    CBitmap* old = mem.SelectObject(&bitmap);
    ASSERT_NE(old, nullptr);  // a memory DC takes bitmaps
    EXPECT_FALSE(mem.TextOut(0, 0, "x"));
    EXPECT_EQ(mem.SelectObject(old), &bitmap);
}

TEST(CDCTest, SaveAndRestoreTakeBackObjectsModesAndNestedLevels) {
    CRecordingDC dc;
    CPen* stockPen = dc.GetCurrentPen();
    CPen red(PS_SOLID, 1, RGB(255, 0, 0));
    CFont font;
    LOGFONT lf;
    lf.lfHeight = -20;
    font.CreateFontIndirect(&lf);

    EXPECT_EQ(dc.SaveDC(), 1);
    dc.SelectObject(&red);
    dc.SetBkMode(TRANSPARENT);
    dc.MoveTo(5, 6);
    EXPECT_EQ(dc.SaveDC(), 2);
    dc.SelectObject(&font);
    dc.SetTextColor(RGB(1, 2, 3));
    // -1 means the latest save. Font and text colour changed after it and go back; the red pen was
    // selected before it and stays.
    ASSERT_TRUE(dc.RestoreDC(-1));
    EXPECT_EQ(dc.GetCurrentFont(), GetStockObject(SYSTEM_FONT));
    EXPECT_EQ(dc.GetTextColor(), RGB(0, 0, 0));
    EXPECT_EQ(dc.GetCurrentPen(), &red);
    // Level 1 also drops what level 2 saved.
    dc.SaveDC();
    // A positive argument names a level, so this skips level 2 and returns to the state before the
    // red pen, the transparent mode and the move to 5,6.
    ASSERT_TRUE(dc.RestoreDC(1));
    EXPECT_EQ(dc.GetCurrentPen(), stockPen);
    EXPECT_EQ(dc.GetBkMode(), OPAQUE);
    EXPECT_EQ(dc.GetCurrentPosition(), CPoint(0, 0));
    // Restoring level 1 emptied the stack, so both the relative and the absolute form now fail.
    EXPECT_FALSE(dc.RestoreDC(-1));
    EXPECT_FALSE(dc.RestoreDC(1));
}

TEST(CDCTest, SolidFillAndOneLineTextInARectangle) {
    CRecordingDC dc;
    CPen* pen = dc.GetCurrentPen();
    CBrush* brush = dc.GetCurrentBrush();
    dc.FillSolidRect(CRect(1, 2, 11, 7), RGB(9, 8, 7));
    dc.FillSolidRect(CRect(1, 2, 1, 7), RGB(9, 8, 7));  // empty: nothing
    EXPECT_EQ(dc.DumpDrawing(), "Polygon 1,2 11,2 11,7 1,7\n");
    EXPECT_EQ(dc.GetCurrentPen(), pen);
    EXPECT_EQ(dc.GetCurrentBrush(), brush);

    // Fake metrics, system font (16 high): "ab" is 16 wide.
    struct Case {
        UINT format;
        const char* call;
    };
    // The rectangle is 100 by 20 at 10,20. Centred, x = 10 + (100 - 16) / 2 = 52; right-aligned,
    // 110 - 16 = 94. Vertical centring gives y = 20 + (20 - 16) / 2 = 22, and without it the text
    // stays at the top, 20.
    const Case cases[] = {
        {DT_LEFT | DT_VCENTER | DT_SINGLELINE, "TextOut 10,22 \"ab\""},
        {DT_CENTER | DT_VCENTER | DT_SINGLELINE, "TextOut 52,22 \"ab\""},
        {DT_RIGHT | DT_SINGLELINE, "TextOut 94,20 \"ab\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        dc.Clear();
        EXPECT_EQ(dc.DrawText("ab", CRect(10, 20, 110, 40), c.format), 16);
        EXPECT_EQ(dc.DumpDrawing(), std::string(c.call) + "\n");
    }
}

// A quarter arc: the recording DC keeps the call as given and replays it; the
// base's chords run counterclockwise on the screen from the start ray to the
// end ray and leave the current position where it was.
TEST(CDCTest, ArcsRunCounterclockwiseOnTheScreen) {
    CRecordingDC dc;
    // The box has its centre at 100,100 and radius 100. Since y grows downwards, counterclockwise
    // from 200,100 to 100,0 passes through y below 100.
    dc.Arc(0, 0, 200, 200, 200, 100, 100, 0);
    ASSERT_EQ(dc.GetCalls().size(), 1u);
    EXPECT_EQ(dc.Dump(), "Arc 0,0,200,200 200,100 100,0\n");

    // Through a device that only knows polylines: the base's chords.
    struct CPolylines : CRecordingDC {
        using CRecordingDC::CRecordingDC;
        // Calling the base directly skips the recording of the arc itself, so what gets recorded
        // is the polyline the base draws through this device.
        BOOL Arc(int l, int t, int r, int b, int sx, int sy, int ex, int ey) override {
            return CDC::Arc(l, t, r, b, sx, sy, ex, ey);
        }
    };
    const struct {
        const char* name;
        CPoint start, end;
        CPoint first, last;
        int quadrantY;  // the sign of y - centre along the way
    } rows[] = {
        {"right to top: the upper quarter", {200, 100}, {100, 0}, {200, 100}, {100, 0}, -1},
        {"top to right: three quarters through the bottom", {100, 0}, {200, 100}, {100, 0}, {200, 100}, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        CPolylines lines;
        lines.MoveTo(7, 7);
        lines.Arc(0, 0, 200, 200, r.start.x, r.start.y, r.end.x, r.end.y);
        // Two calls are the MoveTo and one single polyline; the arc must not add a move of its
        // own.
        ASSERT_EQ(lines.GetCalls().size(), 2u);
        const std::vector<CPoint>& p = lines.GetCalls().back().points;
        EXPECT_EQ(p.front(), r.first);
        EXPECT_EQ(p.back(), r.last);
        // Points are whole pixels, so their distance from the centre may miss the radius by up to
        // one.
        for (const CPoint& v : p) EXPECT_NEAR(std::hypot(v.x - 100.0, v.y - 100.0), 100.0, 1.0);
        if (r.quadrantY < 0) {
            EXPECT_EQ(p.size(), 31u);  // 90 degrees in steps of 3
            for (const CPoint& v : p) EXPECT_LE(v.y, 100);
        } else {
            // 270 degrees in steps of 3 make 90 chords and so 91 points. The lowest point, y =
            // 200, shows that the long way round was taken.
            EXPECT_EQ(p.size(), 91u);
            EXPECT_TRUE(std::any_of(p.begin(), p.end(), [](const CPoint& v) { return v.y == 200; }));
        }
        EXPECT_EQ(lines.GetCurrentPosition(), CPoint(7, 7));
    }
}
