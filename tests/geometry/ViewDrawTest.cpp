// View transforms and the GDI path of the point-list, circle, marker, outline
// and text drawing, checked on the recording device context.
#include "geometry/MarkerText.h"
#include "geometry/TextMeasure.h"
#include "geometry/ViewDraw.h"
#include "GeometryTestPrint.h"
#include "platform/RecordingDC.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

TEST(TransformTest, ModelAndScreen) {
    EXPECT_EQ(CViewTransform(2.0, {500, -300}).ModelToScreen(CPoint(500, -300)), CPoint(0, 0));
    EXPECT_EQ(CViewTransform(2.0, {500, -300}).ScreenToModel(CPoint(0, 0)), CPoint(500, -300));
    // Half a pixel from the origin rounds away from zero, both ways.
    EXPECT_EQ(CViewTransform(2.0, {500, 300}).ModelToScreen(CPoint(501, 299)), CPoint(1, -1));
    EXPECT_EQ(CViewTransform(2.5, {0, 0}).ScreenToModel(CPoint(3, -3)), CPoint(8, -8));
    EXPECT_EQ(CViewTransform(3.0, {10, 10}).ScreenToModel(CDPoint(1.5, -0.5)), CPoint(15, 8));
    const CDPoint s = CViewTransform(2.0, {500, 300}).ModelToScreenD(CPoint(501, 299));
    EXPECT_EQ(s.x, 0.5);
    EXPECT_EQ(s.y, -0.5);
    EXPECT_EQ(CViewTransform(0.5, {500, 300}).ModelToScreen(CDPoint(501.5, 300.0)), CPoint(3, 0));

    // Turned a quarter turn about (100, 0), then mapped at 2 units per pixel.
    const CPlacement quarter({}, {100, 0}, 1.0, 0.0);
    EXPECT_EQ(CViewTransform(2.0, {0, 0}).ModelToScreen(CPoint(110, 0), quarter), CPoint(50, 5));
    EXPECT_EQ(CViewTransform(4.0, {0, 0}).ModelToScreenD(CPoint(110, 0), quarter), CDPoint(25.0, 2.5));
    // Screen to model maps first, then turns back.
    EXPECT_EQ(CViewTransform(2.0, {0, 0}).ScreenToModel(CPoint(50, 5), quarter), CPoint(110, 0));
    CPointList model{{110, 0}, {100, 20}};
    CPointList screen = CViewTransform(2.0, {0, 0}).ModelToScreen(model, quarter);
    EXPECT_EQ(screen, (CPointList{{50, 5}, {40, 0}}));
    screen = CViewTransform(2.0, {0, 0}).ScreenToModel(screen, quarter);
    EXPECT_EQ(screen, model);
}

TEST(DrawGdiTest, PolylinesAndPens) {
    CRecordingDC dc;
    CPen* pen = dc.GetCurrentPen();
    DrawPolyline(&dc, CDPointList{}, 0, 1.0f, kRed);
    DrawPointList(&dc, CPointList{}, 0, 1.0f, kRed, CViewTransform(1.0, {0, 0}));
    DrawFilledPointList(&dc, CPointList{}, 0, 1.0f, kRed, kBlue, CViewTransform(1.0, {0, 0}));
    EXPECT_TRUE(dc.GetCalls().empty());  // nothing drawn, nothing selected

    // One point: a one-pixel dot, the point and the point one pixel below.
    DrawPolyline(&dc, CDPointList{{4.5, 7.2}}, 4, 1.9f, kRed);
    EXPECT_EQ(dc.Dump(), "Pen 4 1 RGB(255,0,0)\nPolyline 5,7 5,8\nPen 0 0 RGB(0,0,0)\n");
    EXPECT_EQ(dc.GetCurrentPen(), pen);
    dc.Clear();
    DrawClosedPointList(&dc, CPointList{{0, 0}, {20, 0}, {20, 10}}, 1, 2.5f, kBlue, CViewTransform(2.0, {0, 0}));
    EXPECT_EQ(dc.DumpDrawing(), "Polyline 0,0 10,0 10,5 0,0\n");
    dc.Clear();
    DrawPointListRotated(&dc, CPointList{{10, 0}, {20, 0}}, 0, 0.0f, kBlue, CPlacement({}, {0, 0}, 1.0, 0.0),
                         CViewTransform(1.0, {0, 0}));
    EXPECT_EQ(dc.DumpDrawing(), "Polyline 0,10 0,20 0,21\n");
}

// A polyline drawn with a kept strip draws the pixels it draws without one,
// from the second frame on without rounding again; the kept pixels follow a
// forgotten strip, another count of points and the other closure.
TEST(DrawGdiTest, AKeptStripDrawsThePixelsOfItsPolyline) {
    auto dump = [](const CDPointList& points, bool closed, CKeptStrip* kept) {
        CRecordingDC dc;
        if (closed) DrawClosedPolyline(&dc, points, 1, 1.0f, kRed, kept);
        else DrawPolyline(&dc, points, 1, 1.0f, kRed, kept);
        return dc.DumpDrawing();
    };
    const CDPointList a{{0.4, 0.5}, {10.5, -2.5}, {20.49, 7.51}};
    const CDPointList moved{{1.6, 0.5}, {10.5, 3.5}, {20.49, 9.5}};
    const CDPointList longer{{0.4, 0.5}, {10.5, -2.5}, {20.49, 7.51}, {30.0, 7.0}};
    for (const bool closed : {false, true}) {
        SCOPED_TRACE(closed ? "closed" : "open");
        CKeptStrip kept;
        EXPECT_EQ(dump(a, closed, &kept), dump(a, closed, nullptr));
        EXPECT_TRUE(kept.ArePixelsMade());
        EXPECT_FALSE(kept.IsMade()) << "the GDI path made an OpenGL strip";
        EXPECT_EQ(dump(a, closed, &kept), dump(a, closed, nullptr));
        // Its owner forgets the strip when it makes the screen polyline again.
        kept.Forget();
        EXPECT_EQ(dump(moved, closed, &kept), dump(moved, closed, nullptr));
        EXPECT_EQ(dump(longer, closed, &kept), dump(longer, closed, nullptr));
        EXPECT_EQ(dump(longer, !closed, &kept), dump(longer, !closed, nullptr));
    }
}

TEST(DrawGdiTest, FillsEachOutlineOnItsOwn) {
    CRecordingDC dc;
    CPointListArray outlines;
    outlines.Add(CPointList{{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    outlines.Add(CPointList{{25, 25}, {75, 25}, {75, 75}, {25, 75}});
    DrawFilledPointLists(&dc, outlines, 0, 1.0f, kRed, kBlue, CViewTransform(1.0, {0, 0}));
    EXPECT_EQ(dc.Dump(),
              "Brush RGB(0,0,255)\nPen 0 1 RGB(255,0,0)\nPolygon 0,0 100,0 100,100 0,100\n"
              "Pen 0 0 RGB(0,0,0)\nBrush RGB(255,255,255)\n"
              "Brush RGB(0,0,255)\nPen 0 1 RGB(255,0,0)\nPolygon 25,25 75,25 75,75 25,75\n"
              "Pen 0 0 RGB(0,0,0)\nBrush RGB(255,255,255)\n");
    EXPECT_EQ(dc.GetCurrentBrush(), GetStockObject(WHITE_BRUSH));
}

TEST(DrawGdiTest, CircleSampling) {
    struct Case {
        double r;
        std::size_t points;
    };
    for (const Case& c : {Case{9.99, 21}, Case{10.0, 37}, Case{19.9, 37}, Case{20.0, 73}}) {
        SCOPED_TRACE(c.r);
        CRecordingDC dc;
        DrawCircle(&dc, CDPoint(100.4, 50.6), c.r, 0, 1.0f, kRed, 0);
        const SDCCall* poly = nullptr;
        for (const SDCCall& call : dc.GetCalls())
            if (call.kind == SDCCall::EKind::Polyline) poly = &call;
        ASSERT_NE(poly, nullptr);
        ASSERT_EQ(poly->points.size(), c.points + 1);  // plus the end pixel's point
        // About the rounded centre, starting at angle 0 and closing there.
        EXPECT_EQ(poly->points.front(), CPoint(100 + static_cast<int>(std::lround(c.r)), 51));
        EXPECT_EQ(poly->points[c.points - 1], poly->points.front());
    }
}

TEST(DrawGdiTest, Markers) {
    CRecordingDC dc;
    DrawCrossMarker(&dc, 20, 40, kRed, CViewTransform(2.0, {0, 0}), 3, 1);
    EXPECT_EQ(dc.DumpDrawing(), "MoveTo 7,20\nLineTo 14,20\nMoveTo 10,17\nLineTo 10,24\n");
    dc.Clear();
    DrawDiagonalCrossMarkerRotated(&dc, 10, 0, kRed, CPlacement({}, {0, 0}, 1.0, 0.0), CViewTransform(1.0, {0, 0}), 2);
    EXPECT_EQ(dc.DumpDrawing(), "MoveTo -2,8\nLineTo 3,13\nMoveTo 2,8\nLineTo -3,13\n");
    dc.Clear();
    DrawDot(&dc, 7, 9, kBlue, CViewTransform(1.0, {0, 0}), 0);
    EXPECT_EQ(dc.Dump(), "Brush RGB(0,0,255)\nPen 0 1 RGB(0,0,255)\nEllipse 7,9,8,10\n"
                         "Pen 0 0 RGB(0,0,0)\nBrush RGB(255,255,255)\n");
    dc.Clear();
    DrawTargetMarker(&dc, 0, 0, kBlue, CViewTransform(1.0, {0, 0}), 2, 4);
    EXPECT_EQ(dc.DumpDrawing(), "Ellipse -2,-2,3,3\nMoveTo -4,-4\nLineTo 5,5\nMoveTo 4,-4\nLineTo -5,5\n"
                                "MoveTo -4,0\nLineTo 5,0\nMoveTo 0,-4\nLineTo 0,5\n");
}

TEST(DrawGdiTest, SquaresAndOutlines) {
    CRecordingDC dc;
    // Edge 6: half (6 - 1) / 2 = 2.5 rounds to 3; at 2 units per pixel 6 model units.
    DrawSquareMarkerUnrotated(&dc, 100, 100, kRed, CViewTransform(2.0, {0, 0}), 6);
    EXPECT_EQ(dc.DumpDrawing(), "Polygon 47,47 53,47 53,53 47,53\n");
    dc.Clear();
    // Edge 0 or 1: half 1.
    DrawSquareMarkerUnrotated(&dc, 10, 10, kRed, CViewTransform(1.0, {0, 0}), 0);
    EXPECT_EQ(dc.DumpDrawing(), "Polygon 9,9 11,9 11,11 9,11\n");
    dc.Clear();
    // On GDI the square turns with the rotation (an eighth turn about its own centre).
    const double s = std::sqrt(0.5);
    DrawSquareMarker(&dc, 100, 100, kRed, CPlacement({}, {100, 100}, s, s), CViewTransform(1.0, {0, 0}), 21);
    EXPECT_EQ(dc.DumpDrawing(), "Polygon 100,86 114,100 100,114 86,100\n");
    dc.Clear();

    DrawRectOutline(&dc, 20, 10, 0, 30, 2, 3.7f, kBlue, CViewTransform(2.0, {0, 0}));
    EXPECT_EQ(dc.Dump(), "Pen 2 3 RGB(0,0,255)\nMoveTo 0,5\nLineTo 10,5\nLineTo 10,15\nLineTo 0,15\nLineTo 0,5\n"
                         "Pen 0 0 RGB(0,0,0)\n");
    dc.Clear();
    DrawSquareOutline(&dc, CDPoint(10.4, 20.6), 5, 0, 1.0f, kBlue);
    EXPECT_EQ(dc.DumpDrawing(), "MoveTo 8,19\nLineTo 12,19\nLineTo 12,23\nLineTo 8,23\nLineTo 8,19\n");
}

LOGFONT ModelFont(int height, int escapement = 0) {
    LOGFONT f;
    f.lfHeight = height;
    f.lfEscapement = escapement;
    f.SetFaceName("Sans");
    return f;
}

TEST(TextMeasureTest, MultilineExtent) {
    CRecordingDC dc;
    CFont font;
    LOGFONT lf = ModelFont(16);  // the stand-in metrics: 8 pixels per narrow character
    font.CreateFontIndirect(&lf);
    dc.SelectObject(&font);
    int lines = -1;
    EXPECT_EQ(MultilineTextExtent(&dc, "ab\r\ncde", lines), CSize(24, 32));
    EXPECT_EQ(lines, 2);
    EXPECT_EQ(MultilineTextExtent(&dc, "ab\r\n", lines), CSize(16, 16));
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(MultilineTextExtent(&dc, "ab\r\n\r\ncd", lines), CSize(16, 48));
    EXPECT_EQ(lines, 3);
    EXPECT_EQ(MultilineTextExtent(&dc, "", lines), CSize(0, 0));
    EXPECT_EQ(lines, 0);
    // A multi-byte character is one piece (16 wide), also among narrow ones.
    EXPECT_EQ(TextExtentOf(&dc, "a\xE8\xA2\x96" "b"), CSize(32, 16));
    // The character extra counts between characters, not after the last one.
    dc.SetTextCharacterExtra(3);
    EXPECT_EQ(MultilineTextExtent(&dc, "ab\ncde", lines), CSize(30, 32));
    dc.SelectStockObject(SYSTEM_FONT);
}

TEST(TextMeasureTest, ModelUnitsAndTurnedCorners) {
    CPoint up, right, far;
    // 100 model units high at 10 units per pixel: a 10-pixel font, 5 per character.
    EXPECT_EQ(MeasureTextWithFont(ModelFont(100), "ab", CPoint(1000, 2000), up, right, far, 10.0), CSize(100, 100));
    EXPECT_EQ(up, CPoint(1000, 2100));
    EXPECT_EQ(right, CPoint(1100, 2000));
    EXPECT_EQ(far, CPoint(1100, 2100));
    // A quarter turn of escapement turns the corners by -90 degrees.
    MeasureTextWithFont(ModelFont(100, 900), "ab", CPoint(1000, 2000), up, right, far, 10.0);
    EXPECT_EQ(up, CPoint(1100, 2000));
    EXPECT_EQ(right, CPoint(1000, 1900));
    EXPECT_EQ(far, CPoint(1100, 1900));
    CPoint down;
    EXPECT_EQ(MeasureTextWithFontBelow(ModelFont(100), "ab\nc", down, CPoint(0, 0), far, right, 10.0),
              CSize(100, 200));
    EXPECT_EQ(down, CPoint(0, -200));
    EXPECT_EQ(far, CPoint(100, -200));
    EXPECT_EQ(right, CPoint(100, 0));
    EXPECT_EQ(TextSizeWithFont(ModelFont(20, 900), "abc"), CSize(30, 20));
    EXPECT_EQ(MeasureTextWithFont(ModelFont(100), "", CPoint(0, 0), up, right, far, 10.0), CSize(0, 0));
}

// A font far larger than any screen (a damaged file at a tenth of a unit a
// pixel) is measured at 1000 pixels and scaled up: the extent keeps its
// proportions and the width sums never wrap, however long the text.
TEST(TextMeasureTest, HugeFontsMeasureInProportion) {
    CPoint up, right, far;
    const std::string text(4000, 'W');
    const CSize size = MeasureTextWithFont(ModelFont(1 << 28), text, CPoint(0, 0), up, right, far, 0.1);
    // Both come to the int limit in pixels, a tenth of it in model units.
    EXPECT_EQ(size, CSize(214748365, 214748365));
    EXPECT_EQ(TextSizeWithFont(ModelFont(2000), "ab"), CSize(2000, 2000));
    EXPECT_EQ(TextSizeWithFont(ModelFont(1000), "abcd"), CSize(2000, 1000)) << "measured as it stands";
}

TEST(TextDrawGdiTest, LinesStackDownTheTurnedText) {
    CRecordingDC dc;
    CFont* font = dc.GetCurrentFont();
    // 40 model units high at 2 units per pixel: a 20-pixel font; two lines of 20 pixels.
    DrawMultilineText(&dc, 100, 200, ModelFont(40), "ab\ncd", kRed, CViewTransform(2.0, {0, 0}));
    EXPECT_EQ(dc.Dump(), "Font 20 0 0 0 Sans\nBkMode 1\nTextColor RGB(255,0,0)\n"
                         "TextOut 50,100 \"ab\"\nTextOut 50,120 \"cd\"\n"
                         "BkMode 2\nTextColor RGB(0,0,0)\nFont " +
                             std::to_string(font->GetLogFontRef().lfHeight) + " " +
                             std::to_string(font->GetLogFontRef().lfWidth) + " 0 " +
                             std::to_string(font->GetLogFontRef().lfWeight) + " " +
                             font->GetLogFontRef().FaceName() + "\n");
    EXPECT_EQ(dc.GetCurrentFont(), font);
    dc.Clear();
    // A quarter turn stacks the lines along +x: the step is (H / n, 0) with H = 80 model units.
    DrawMultilineText(&dc, 100, 200, ModelFont(40, 900), "ab\ncd", kRed, CViewTransform(2.0, {0, 0}));
    EXPECT_EQ(dc.DumpDrawing(), "TextOut 50,100 \"ab\"\nTextOut 70,100 \"cd\"\n");
    dc.Clear();
    // Less than 2 pixels high: nothing at all.
    DrawMultilineText(&dc, 0, 0, ModelFont(2), "ab", kRed, CViewTransform(2.0, {0, 0}));
    DrawMultilineText(&dc, 0, 0, ModelFont(-2), "ab", kRed, CViewTransform(2.0, {0, 0}));
    EXPECT_TRUE(dc.GetCalls().empty());
    // 5000 model units at k = 2 is 2500 pixels: drawn with a 1000-pixel font (s = 2.5),
    // the lines still spaced by the full measured height of 2500 pixels.
    DrawMultilineText(&dc, 0, 0, ModelFont(5000), "a\nb", kRed, CViewTransform(2.0, {0, 0}));
    EXPECT_EQ(dc.GetCalls().front().font.lfHeight, 1000);
    EXPECT_EQ(dc.DumpDrawing(), "TextOut 0,0 \"a\"\nTextOut 0,2500 \"b\"\n");
}

}  // namespace
