// The style's drawing in the view's order, read back as pixels: piece outlines
// in every shown size or the base size alone, the fill pass with its selection
// colours and holes, the OpenGL path and the GDI path on a QImage, and which
// size draws an unchanging grain line.
#include "app/StyleDrawing.h"
#include "app/TiledFrame.h"

#include "DrawTestStyle.h"

#include "common/GlFixture.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GDPText.h"
#include "model/elements/GLengthRecord.h"
#include "model/kinds/GPatternText.h"
#include "model/kinds/GPointMark.h"
#include "model/piece/GBorder.h"
#include "model/piece/GGrainLine.h"
#include "model/piece/GPattern.h"
#include "model/elements/GStyle.h"
#include "model/file/StyleFile.h"
#include "platform/QtPainterDC.h"
#include "platform/RecordingDC.h"
#include "geometry/GLRecord.h"
#include "geometry/ViewDraw.h"
#include "settings/Settings.h"
#include "settings/ViewSettings.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace draw_test;

constexpr COLORREF kMagenta = RGB(255, 0, 255);
constexpr COLORREF kCyan = RGB(0, 200, 200);

// The drawing on a QImage through the GDI path.
QImage DrawGdi(CGStyle* style, const CPieceFillLists* lists = nullptr) {
    QImage image(160, 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    CQtPainterDC dc(&image);
    DrawStyleInView(style, &dc, CViewTransform(kScale, CPoint(0, 0)), CRect(0, 0, 159, 119), lists);
    dc.End();
    return image;
}

class StyleDrawingTest : public CGlFixture {
protected:
    void SetUp() override {
        CGlFixture::SetUp();
        SetDefaultSettings();
        g_ViewBackColor = kWhite;
        g_FillPieces = 0;
    }
    void TearDown() override { SetDefaultSettings(); }

    void DrawGl(const CPieceFillLists* lists = nullptr) {
        m_gl.Clear(g_ViewBackColor);
        DrawStyleInView(m_style.style.get(), nullptr, CViewTransform(kScale, CPoint(0, 0)),
                        CRect(0, 0, kWidth - 1, kHeight - 1), lists);
    }

    // A design text in its colour right of the piece, a record's dimension
    // in the annotation colour below it, and on the piece a text and a point
    // mark; the view's client rectangle becomes the frame's.
    void AddTextsRecordsAndMarks() {
        g_AnnotationColor = kCyan;
        // OpenGL text is clipped to the view's client rectangle.
        g_ViewClientRect = CRect(0, 0, kWidth - 1, kHeight - 1);
        CGStyle* style = m_style.style.get();
        LOGFONT font;
        font.lfHeight = 1500;  // 15 pixels
        font.lfWeight = FW_BOLD;
        auto* title = new CGDPText(style, kMagenta, 1);
        title->SetTextAttributes(CPoint(10000, 1000), "HH", font);
        style->AddCtrlPoint(title);
        auto* from = new CGDPPoint(style, kWhite, 0);
        auto* to = new CGDPPoint(style, kWhite, 0);
        from->SetPos(-1, 9500, 9000);
        to->SetPos(-1, 15500, 9000);
        style->AddCtrlPoint(from);
        style->AddCtrlPoint(to);
        auto* record = new CGLengthRecord(style);
        auto* item = new CGLengthItem(record, 1, from, to);
        item->SetLayout(0.0, 0, 0, 2000);
        record->SetItems(CGLengthItemList{item});
        record->SetName("L");
        style->AddLengthRecord(record);

        CGPattern* piece = m_style.piece;
        CGDPPoint* anchor = m_style.Point(2300, 2300, 0);
        LOGFONT label = font;
        label.lfHeight = 1200;
        auto* text = CGPatternText::CGPatternTextFromParams(piece, anchor, label, "HH");
        piece->AddPrimitive(text);
        piece->AddToSize(-1, text);
        auto* mark = CGPointMark::CGPointMarkWithPoint(piece, m_style.Point(5000, 3000, 0));
        piece->AddPrimitive(mark);
        piece->AddToSize(-1, mark);
    }

    CTestStyle m_style;
};

TEST_F(StyleDrawingTest, EveryShownSizeDrawsItsOutlineInItsColour) {
    const COLORREF colours[3] = {kRed, kBlue, kGreen};
    struct Case {
        bool shown[3];
    };
    for (const Case& c : {Case{{true, true, true}}, Case{{false, true, false}}, Case{{true, false, true}}}) {
        SCOPED_TRACE(std::string("shown ") + (c.shown[0] ? "1" : "0") + (c.shown[1] ? "1" : "0") +
                     (c.shown[2] ? "1" : "0"));
        m_style.ShowSizes(c.shown[0], c.shown[1], c.shown[2]);
        DrawGl();
        const QImage gdi = DrawGdi(m_style.style.get());
        for (int s = 0; s < 3; ++s) {
            SCOPED_TRACE("size " + std::to_string(s));
            const COLORREF expected = c.shown[s] ? colours[s] : kWhite;
            const COLORREF gl = m_gl.PixelAt(kEdgeX[s], kEdgeY);
            EXPECT_TRUE(Near(gl, expected, 60)) << Hex(gl);
            EXPECT_EQ(Hex(PixelOf(gdi, kEdgeX[s], kEdgeY)), Hex(expected));
        }
    }
    // Drawing leaves the temporary settings as they were.
    EXPECT_EQ(g_LabelSize, -1);
    EXPECT_EQ(g_ShowSeamAmount, 1);
}

TEST_F(StyleDrawingTest, TheBaseSizeLiesOnTopWhereSizesShareAnEdge) {
    // The top edge (y = 20) is the same in every size.
    DrawGl();
    EXPECT_TRUE(Near(m_gl.PixelAt(40, 20), kBlue, 60)) << Hex(m_gl.PixelAt(40, 20));
    EXPECT_EQ(Hex(PixelOf(DrawGdi(m_style.style.get()), 40, 20)), Hex(kBlue));
}

TEST_F(StyleDrawingTest, FillsTheBaseOutlineWithHolesAndSelectionColours) {
    g_FillPieces = 1;
    CPieceFillLists lists;
    struct Case {
        const char* name;
        bool first, second;
        COLORREF fill;
    };
    for (const Case& c : {Case{"no list", false, false, g_PieceColor},
                          Case{"first list", true, false, g_SelectedPieceColor},
                          Case{"first and second list: the second wins", true, true, g_PieceMarkColor1}}) {
        SCOPED_TRACE(c.name);
        lists.m_lists[0].clear();
        lists.m_lists[1].clear();
        if (c.first) lists.m_lists[0].push_back(m_style.piece);
        if (c.second) lists.m_lists[1].push_back(m_style.piece);
        DrawGl(&lists);
        const QImage gdi = DrawGdi(m_style.style.get(), &lists);
        EXPECT_TRUE(Near(m_gl.PixelAt(28, 50), c.fill, 8)) << Hex(m_gl.PixelAt(28, 50));
        EXPECT_EQ(Hex(PixelOf(gdi, 28, 50)), Hex(c.fill));
        // The inner border cuts a hole.
        EXPECT_TRUE(Near(m_gl.PixelAt(40, 40), kWhite, 8)) << Hex(m_gl.PixelAt(40, 40));
        EXPECT_EQ(Hex(PixelOf(gdi, 40, 40)), Hex(kWhite));
        // Outside the base outline nothing is filled, even where a larger size reaches.
        EXPECT_TRUE(Near(m_gl.PixelAt(65, 50), kWhite, 8)) << Hex(m_gl.PixelAt(65, 50));
    }
}

TEST_F(StyleDrawingTest, NoFillWithTheBaseSizeHiddenOrPiecesOff) {
    g_FillPieces = 1;
    m_style.ShowSizes(true, false, true);
    DrawGl();
    EXPECT_TRUE(Near(m_gl.PixelAt(28, 50), kWhite, 8)) << Hex(m_gl.PixelAt(28, 50));
    m_style.ShowSizes(true, true, true);
    g_ShowPieces = 0;
    DrawGl();
    EXPECT_TRUE(Near(m_gl.PixelAt(28, 50), kWhite, 8));
    EXPECT_TRUE(Near(m_gl.PixelAt(kEdgeX[1], kEdgeY), kWhite, 8));
}

TEST_F(StyleDrawingTest, PiecesTakenOffTheWorkAreaAreNotDrawn) {
    int shown = 0;
    CPoint offset, centre;
    double angle = 0.0;
    m_style.piece->GetPlacement(&shown, &offset, &centre, &angle);
    m_style.piece->SetPlacement(0, offset, centre, angle);
    DrawGl();
    EXPECT_TRUE(Near(m_gl.PixelAt(kEdgeX[1], kEdgeY), kWhite, 8));
    // The visible rectangle has a pixel of margin on every side.
    EXPECT_EQ(VisibleModelRect(CViewTransform(kScale, CPoint(1000, 0)), CRect(0, 0, 159, 119)),
              CRect(900, -100, 16900, 11900));
}

TEST_F(StyleDrawingTest, AnUnchangingGrainLineIsDrawnInOneSize) {
    CGStyle* style = m_style.style.get();
    CGPattern* piece = m_style.piece;
    struct Case {
        const char* name;
        bool shown[3];
        int expected;
    };
    for (const Case& c : {Case{"base shown", {true, true, true}, 1},
                          Case{"base hidden: the first shown above", {true, false, true}, 2},
                          Case{"base and above hidden: the nearest below", {true, false, false}, 0},
                          Case{"nothing shown", {false, false, false}, -1}}) {
        SCOPED_TRACE(c.name);
        m_style.ShowSizes(c.shown[0], c.shown[1], c.shown[2]);
        EXPECT_EQ(GrainLineDrawSize(style, piece), c.expected);
    }
    m_style.ShowSizes(true, true, true);
    // One end moved in one size: every size draws its own.
    m_style.grainEnd->SetPos(2, 5200, 3000);
    EXPECT_EQ(GrainLineDrawSize(style, piece), -1);
    m_style.grainEnd->SetPos(2, 5000, 3000);
    // Another grain-line object in one size: every size draws its own too.
    CGPPrimitive* grain = nullptr;
    ASSERT_TRUE(piece->FindInSize(0, PK_GRAIN_LINE, &grain));
    auto* other = new CGGrainLine(piece, m_style.grainEnd, m_style.grainEnd);
    piece->AddPrimitive(other);
    piece->RemoveFromSize(0, grain);
    piece->AddToSize(0, other);
    EXPECT_EQ(GrainLineDrawSize(style, piece), -1);
}

}  // namespace

namespace {

using namespace draw_test;

// Some pixel of the rectangle (edges included) is near the colour.
bool AnyPixelNear(const QImage& image, const CRect& r, COLORREF colour, int tol) {
    for (int y = r.top; y <= r.bottom; ++y)
        for (int x = r.left; x <= r.right; ++x)
            if (Near(PixelOf(image, x, y), colour, tol)) return true;
    return false;
}

// Texts, length records and point marks through OpenGL (and the GDI path):
// a design text in its colour right of the piece, a record's dimension in the
// annotation colour below it, and on the piece a text and a point mark in the
// base size's colour, which lies on top.
TEST_F(StyleDrawingTest, TextsRecordsAndMarksDrawThroughOpenGl) {
    const CRect client = g_ViewClientRect;
    AddTextsRecordsAndMarks();
    CGStyle* style = m_style.style.get();
    DrawGl();
    const QImage gl = m_gl.ReadPixels();
    const QImage gdi = DrawGdi(style);
    for (const QImage* image : {&gl, &gdi}) {
        SCOPED_TRACE(image == &gl ? "OpenGL" : "GDI");
        EXPECT_TRUE(AnyPixelNear(*image, CRect(100, 10, 140, 28), kMagenta, 40));
        EXPECT_TRUE(Near(PixelOf(*image, 125, 90), kCyan, 40)) << Hex(PixelOf(*image, 125, 90));
        EXPECT_TRUE(AnyPixelNear(*image, CRect(110, 91, 140, 119), kCyan, 40)) << "the label below its line";
        EXPECT_TRUE(AnyPixelNear(*image, CRect(23, 23, 33, 33), kBlue, 40));
        EXPECT_TRUE(Near(PixelOf(*image, 50, 30), kBlue, 40)) << Hex(PixelOf(*image, 50, 30));
        EXPECT_TRUE(Near(PixelOf(*image, 125, 60), kWhite, 8)) << "nothing where nothing stands";
    }
    // On a recording device context: the dimension in the annotation pen.
    CRecordingDC dc(kWidth, kHeight);
    DrawStyleInView(style, &dc, CViewTransform(kScale, CPoint(0, 0)), CRect(0, 0, kWidth - 1, kHeight - 1));
    COLORREF pen = 0;
    bool dimension = false;
    for (const SDCCall& call : dc.GetCalls()) {
        if (call.kind == SDCCall::EKind::SelectPen) pen = call.colour;
        if (call.kind == SDCCall::EKind::Polyline && pen == kCyan && call.points.front() == CPoint(95, 90))
            dimension = true;
    }
    EXPECT_TRUE(dimension) << dc.DumpDrawing();
    // Without the records' switch the dimension is gone; the rest stays.
    g_ShowVariableNotes = 0;
    DrawGl();
    EXPECT_TRUE(Near(m_gl.PixelAt(125, 90), kWhite, 8)) << Hex(m_gl.PixelAt(125, 90));
    EXPECT_TRUE(Near(m_gl.PixelAt(50, 30), kBlue, 40));
    g_ViewClientRect = client;
}

// The frame drawn as screen tiles on worker threads, each in a context of its
// own under a scissor of its band, joins into the frame drawn in one context,
// pixel for pixel: every size's outlines and dotted seam outlines, the fill
// with its hole and selection colour, grain line, texts, the record's
// dimension and the marks, with bands cutting through all of them.
TEST_F(StyleDrawingTest, AFrameDrawnAsTilesEqualsTheFrameDrawnInOneContext) {
    const CRect client = g_ViewClientRect;
    AddTextsRecordsAndMarks();
    g_FillPieces = 1;
    CPieceFillLists lists;
    lists.m_lists[0].push_back(m_style.piece);
    m_style.ShowSizes(true, true, true);
    DrawGl(&lists);
    const QImage direct = m_gl.ReadPixels();
    CGLFrameRecord record;
    {
        const CGLRecording recording(record);
        DrawStyleInView(m_style.style.get(), nullptr, CViewTransform(kScale, CPoint(0, 0)),
                        CRect(0, 0, kWidth - 1, kHeight - 1), &lists);
    }
    // The clear colour of the fixture's frame (CGlTestContext::Clear).
    const std::array<float, 4> clear = {GetRValue(g_ViewBackColor) / 255.0f, GetGValue(g_ViewBackColor) / 255.0f,
                                        GetBValue(g_ViewBackColor) / 255.0f, 1.0f};
    // warm: the workers started beforehand, ready with a framebuffer of the
    // frame's size (1) or of another size (2, as after a resize).
    struct Case {
        int tiles, bandsPerTile, warm;
    };
    for (const Case& c : {Case{2, 1, 0}, Case{3, 2, 0}, Case{5, 1, 0}, Case{8, 2, 0}, Case{4, 1, 1}, Case{3, 1, 2}}) {
        SCOPED_TRACE(std::to_string(c.tiles) + " tiles, " + std::to_string(c.bandsPerTile) + " bands each, warm " +
                     std::to_string(c.warm));
        CTiledGlFrame tiled(c.tiles, c.bandsPerTile);
        if (c.warm != 0) {
            tiled.Warm(c.warm == 1 ? kWidth : kWidth / 2 + 7, c.warm == 1 ? kHeight : kHeight + 13);
            ASSERT_TRUE(tiled.WaitUntilReady());
        }
        std::vector<unsigned char> rgba;
        ASSERT_TRUE(tiled.Draw(record, kWidth, kHeight, clear, rgba));
        EXPECT_TRUE(tiled.IsUsable());
        QImage joined(kWidth, kHeight, QImage::Format_RGBA8888);
        for (int y = 0; y < kHeight; ++y)
            std::memcpy(joined.scanLine(y), rgba.data() + static_cast<std::size_t>(kHeight - 1 - y) * kWidth * 4,
                        static_cast<std::size_t>(kWidth) * 4);
        int differing = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) differing += joined.pixel(x, y) != direct.pixel(x, y);
        EXPECT_EQ(differing, 0);
        // A second frame through the same workers draws the same.
        std::vector<unsigned char> again;
        ASSERT_TRUE(tiled.Draw(record, kWidth, kHeight, clear, again));
        EXPECT_TRUE(again == rgba);
        // Drawn while it is recorded, as the view draws its whole frames: into
        // a new record (its lists grow from nothing under the workers), then
        // into the same one again (its room kept from the frame before).
        CGLFrameRecord streamed;
        for (int pass = 0; pass < 2; ++pass) {
            std::vector<unsigned char> whileRecorded;
            {
                const CGLRecording recording(streamed);
                ASSERT_TRUE(tiled.DrawWhileRecorded(streamed, kWidth, kHeight, clear, whileRecorded, [&] {
                    DrawStyleInView(m_style.style.get(), nullptr, CViewTransform(kScale, CPoint(0, 0)),
                                    CRect(0, 0, kWidth - 1, kHeight - 1), &lists);
                }));
            }
            EXPECT_TRUE(whileRecorded == rgba) << "pass " << pass;
            CGLFrameRecord::STile damage;
            EXPECT_FALSE(CGLFrameRecord::Damage(record, streamed, kWidth, kHeight, &damage)) << "pass " << pass;
        }
    }
    g_ViewClientRect = client;
}

// A long frame drawn by the workers while it is recorded: thousands of
// primitives of changing state (colours, widths, smoothing, dashed arrays,
// dots, fills) published a few hundred at a time while the record's lists
// grow and move, in 1 to 8 bands, give the bands the same frame drawn from
// the finished record gives, and leave the same record. So do strips longer
// than a block of the record's vertices among short ones: a strip that
// outgrows its block moves to a larger run, unseen, while the bands draw the
// primitives before it.
TEST_F(StyleDrawingTest, AFrameDrawnWhileItIsRecordedEqualsItDrawnAfter) {
    auto states = [] {
        for (int i = 0; i < 6000; ++i) {
            const double x = (i * 37) % kWidth, y = (i * 53) % kHeight;
            gldraw::Colour(static_cast<GLubyte>(i * 7), static_cast<GLubyte>(255 - i % 200), 40);
            gldraw::LineWidth(i % 5 == 0 ? 2.0f : 1.0f);
            if (i % 3 == 0) gldraw::Enable(GL_LINE_SMOOTH);
            else gldraw::Disable(GL_LINE_SMOOTH);
            switch (i % 4) {
                case 0: {
                    const GLdouble xy[] = {x, y, x + 9.5, y + 3.0, x + 4.0, y + 11.0};
                    gldraw::LineStipple(1, 0x0F0F);
                    gldraw::Enable(GL_LINE_STIPPLE);
                    gldraw::LineStripArray(xy, 3);
                    gldraw::Disable(GL_LINE_STIPPLE);
                    break;
                }
                case 1:
                    gldraw::Begin(GL_LINE_STRIP);
                    for (int k = 0; k < 12; ++k) gldraw::Vertex(x + k, y + (k % 3));
                    gldraw::End();
                    break;
                case 2:
                    gldraw::PointSize(i % 2 ? 3.0f : 1.0f);
                    gldraw::Begin(GL_POINTS);
                    gldraw::Vertex(x + 0.5, y + 0.5);
                    gldraw::End();
                    break;
                default:
                    gldraw::Begin(GL_TRIANGLES);
                    gldraw::Vertex(x, y);
                    gldraw::Vertex(x + 6, y);
                    gldraw::Vertex(x + 3, y + 5);
                    gldraw::End();
            }
        }
    };
    auto strips = [] {
        std::vector<GLdouble> xy;
        for (int i = 0; i < 300; ++i) {
            // Two strips longer than two blocks (65,536 vertices each).
            const std::size_t points = i % 150 == 7 ? 140000 : 40 + static_cast<std::size_t>(i % 13) * 23;
            xy.clear();
            // Short segments: the renderer's work stays small.
            const std::size_t x0 = static_cast<std::size_t>(i) * 11 % (kWidth - 20);
            const std::size_t y0 = static_cast<std::size_t>(i) * 5 % (kHeight - 20);
            for (std::size_t k = 0; k < points; ++k) {
                xy.push_back(static_cast<double>(x0 + (k * 7 + k / 16) % 17) + 0.5);
                xy.push_back(static_cast<double>(y0 + (k * 5 + k / 32) % 19));
            }
            gldraw::Colour(static_cast<GLubyte>(i * 7), static_cast<GLubyte>(255 - i % 200), 40);
            gldraw::LineWidth(i % 5 == 0 ? 2.0f : 1.0f);
            gldraw::LineStripArray(xy.data(), points);
        }
    };
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    struct Case {
        const char* name;
        std::function<void()> draw;
        std::size_t primitives, vertices;  // more than these
    };
    for (const Case& c :
         {Case{"states", states, 5000, 0}, Case{"strips longer than a block", strips, 0, 4 * 65536}}) {
        SCOPED_TRACE(c.name);
        CGLFrameRecord after;
        {
            const CGLRecording recording(after);
            c.draw();
        }
        ASSERT_GT(after.Primitives(), c.primitives);
        ASSERT_GT(after.Vertices(), c.vertices);
        const std::array<float, 4> clear = {1, 1, 1, 1};
        for (const int tiles : {2, 4, 8}) {
            SCOPED_TRACE(std::to_string(tiles) + " tiles");
            CTiledGlFrame tiled(tiles);
            std::vector<unsigned char> expected;
            ASSERT_TRUE(tiled.Draw(after, kWidth, kHeight, clear, expected));
            // From an empty record, then into the same one, its room kept.
            CGLFrameRecord streamed;
            for (int pass = 0; pass < 2; ++pass) {
                std::vector<unsigned char> rgba;
                std::size_t recorded = 0;
                {
                    const CGLRecording recording(streamed);
                    ASSERT_TRUE(tiled.DrawWhileRecorded(streamed, kWidth, kHeight, clear, rgba, [&] {
                        c.draw();
                        recorded = streamed.Primitives();
                    }));
                }
                EXPECT_EQ(recorded, after.Primitives());
                EXPECT_EQ(streamed.Vertices(), after.Vertices());
                EXPECT_TRUE(rgba == expected) << "pass " << pass;
                CGLFrameRecord::STile damage;
                EXPECT_FALSE(CGLFrameRecord::Damage(after, streamed, kWidth, kHeight, &damage));
                std::size_t drawn = 0;
                for (std::size_t d : tiled.DrawnPerTile()) drawn += d;
                EXPECT_GE(drawn, after.Primitives());
            }
        }
    }
    glDisable(GL_BLEND);
}

// Workers that cannot reach a display draw nothing and say so, once and for
// good: the view then draws its frames in its own context.
TEST_F(StyleDrawingTest, TilesWithoutADisplayFallBack) {
    CGLFrameRecord record;
    {
        const CGLRecording recording(record);
        DrawStyleInView(m_style.style.get(), nullptr, CViewTransform(kScale, CPoint(0, 0)),
                        CRect(0, 0, kWidth - 1, kHeight - 1));
    }
    const char* display = std::getenv("DISPLAY");
    ASSERT_NE(display, nullptr);
    const std::string kept = display;
    CTiledGlFrame tiled(3);
    unsetenv("DISPLAY");
    std::vector<unsigned char> rgba;
    const bool drawn = tiled.Draw(record, kWidth, kHeight, {1, 1, 1, 1}, rgba);
    setenv("DISPLAY", kept.c_str(), 1);
    EXPECT_FALSE(drawn);
    EXPECT_FALSE(tiled.IsUsable());
    EXPECT_FALSE(tiled.Draw(record, kWidth, kHeight, {1, 1, 1, 1}, rgba)) << "tried again";
    // Started early (as the view starts them when it is made): the same.
    CTiledGlFrame warmed(2);
    unsetenv("DISPLAY");
    warmed.Warm(kWidth, kHeight);
    const bool ready = warmed.WaitUntilReady();
    setenv("DISPLAY", kept.c_str(), 1);
    EXPECT_FALSE(ready);
    EXPECT_FALSE(warmed.IsUsable());
    EXPECT_FALSE(warmed.Draw(record, kWidth, kHeight, {1, 1, 1, 1}, rgba));
}

// A curve's placed bound follows its outline and its placement, not the
// scale: after zooms (which keep it), a corner moved in every size and the
// piece turned, every size's bound is the one computed afresh.
TEST_F(StyleDrawingTest, PlacedBoundsAfterZoomsAreTheBoundsComputedAfresh) {
    m_style.ShowSizes(true, true, true);
    CGStyle* style = m_style.style.get();
    CGPattern* piece = m_style.piece;
    auto drawAndCheck = [&](double scale, const char* what) {
        SCOPED_TRACE(what);
        m_gl.Clear(g_ViewBackColor);
        DrawStyleInView(style, nullptr, CViewTransform(scale, CPoint(0, 0)), CRect(0, 0, kWidth - 1, kHeight - 1));
        int curves = 0;
        for (int s = 0; s < 3; ++s)
            for (int i = 0; i < piece->GetPrimitiveCount(); ++i) {
                auto* curve = dynamic_cast<CGPCurve*>(piece->GetPrimitiveAt(i));
                if (!curve) continue;
                ++curves;
                // Each frame at a new scale leaves every drawn size's bound made.
                EXPECT_FALSE(curve->IsPlacedStale(s)) << "size " << s;
                const CRect drawn = curve->GetPlacedRect(s);
                curve->InvalidatePlacedRect(s);
                EXPECT_EQ(drawn, curve->GetPlacedRect(s)) << "size " << s;
            }
        EXPECT_EQ(curves, 6);
    };
    drawAndCheck(kScale, "first frame");
    drawAndCheck(kScale * 1.5, "zoomed in");
    drawAndCheck(kScale * 0.8, "zoomed out");
    // Drawn once more at a scale of its own, then a corner of the border moves.
    m_gl.Clear(g_ViewBackColor);
    DrawStyleInView(style, nullptr, CViewTransform(kScale * 0.9, CPoint(0, 0)), CRect(0, 0, kWidth - 1, kHeight - 1));
    CGBorder* border = nullptr;
    for (int i = 0; i < piece->GetPrimitiveCount(); ++i)
        if (auto* b = dynamic_cast<CGBorder*>(piece->GetPrimitiveAt(i)); b && b->GetKind() == PK_BORDER) border = b;
    ASSERT_NE(border, nullptr);
    CGDPPoint* corner = border->GetCtrlPointByIndex(2)->m_pPoint;
    for (int s = 0; s < 3; ++s) corner->SetPos(s, corner->GetPos(s).x + 900, corner->GetPos(s).y + 700);
    piece->UpdateCtrlPoint(corner);
    border->SetModified(-1);
    drawAndCheck(kScale * 1.2, "a corner moved, zoomed");
    piece->SetPlacement(1, CPoint(0, 0), CPoint(4000, 4000), 0.3);
    drawAndCheck(kScale * 1.1, "the piece turned, zoomed");
    drawAndCheck(kScale, "zoomed back");
}

// A frame of many pieces has their curves' screen forms made on threads
// before it is drawn. Zoomed in and out, about other points (the pieces
// moving with the view), panned and with a corner moved, it draws what the
// same style draws with the forms made by the drawing itself, pixel for
// pixel, and leaves every curve the same placed bounds. The forms made on
// threads keep only their strips; a device context drawing the same view in
// between draws what the kept polylines draw.
TEST_F(StyleDrawingTest, ScreenFormsMadeOnThreadsDrawWhatTheDrawingMakes) {
    struct SMany {
        CTestStyle t;
        std::vector<CGPCurve*> curves;
        SMany() {
            CGPattern* first = t.piece;
            for (int k = 1; k < 12; ++k) {
                t.piece = new CGPattern(t.style.get());
                t.style->AddPattern(t.piece);
                const int x = (k % 4) * 7000, y = (k / 4) * 7000;
                t.AddSquare(new CGBorder(t.piece), 2000 + x, 6000 + x, 300 * (k % 3));
                t.AddSquare(new CGInnerBorder(t.piece), 3500 + x, 4500 + x, 0);
                t.piece->SetPlacement(1, CPoint(0, y), CPoint(4000 + x, 4000), k % 3 == 0 ? 0.2 * k : 0.0);
            }
            t.piece = first;
            t.ShowSizes(true, true, true);
            for (POSITION pos = t.style->GetFirstPatternPosition(); pos;) {
                CGPattern* piece = t.style->GetNextPattern(pos);
                for (int i = 0; i < piece->GetPrimitiveCount(); ++i)
                    if (auto* c = dynamic_cast<CGPCurve*>(piece->GetPrimitiveAt(i))) curves.push_back(c);
            }
        }
    };
    SMany threaded, plain;
    ASSERT_EQ(threaded.curves.size(), 24u);
    const auto frame = [&](SMany& m, unsigned threads, const CViewTransform& view) {
        SetScreenFormThreads(threads);
        m.t.style->SetViewport(view);
        m_gl.Clear(g_ViewBackColor);
        DrawStyleInView(m.t.style.get(), nullptr, view, CRect(0, 0, kWidth - 1, kHeight - 1));
        SetScreenFormThreads(0);
        return m_gl.ReadPixels();
    };
    const auto step = [&](const CViewTransform& view, const char* what) {
        SCOPED_TRACE(what);
        const QImage a = frame(threaded, 4, view), b = frame(plain, 1, view);
        int differing = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) differing += a.pixel(x, y) != b.pixel(x, y);
        EXPECT_EQ(differing, 0);
        for (std::size_t i = 0; i < threaded.curves.size(); ++i)
            for (int s = 0; s < 3; ++s)
                EXPECT_EQ(threaded.curves[i]->GetPlacedRect(s), plain.curves[i]->GetPlacedRect(s))
                    << "curve " << i << " size " << s;
    };
    // Zooms about other points: the view's origin moves, the pieces with it.
    const auto zoomTo = [&](double scale, CPoint origin) {
        for (SMany* m : {&threaded, &plain}) {
            const CPoint was = m->t.style->GetViewport().Origin();
            m->t.style->ShiftPiecePlacements(origin.x - was.x, origin.y - was.y);
        }
        return CViewTransform(scale, origin);
    };
    step(zoomTo(250.0, CPoint(0, 0)), "first frame");
    step(zoomTo(180.0, CPoint(-900, -700)), "zoomed in about a point");
    step(zoomTo(320.0, CPoint(1500, 400)), "zoomed out about another");
    // The forms made on threads let their polylines go (the strips stand for
    // them); a device context drawing the same view makes them again, and
    // the next OpenGL frames draw as before.
    for (const CGPCurve* curve : threaded.curves)
        for (int s = 0; s < 3; ++s) EXPECT_EQ(curve->ScreenListPoints(s), 0u);
    const auto painted = [&](SMany& m) {
        QImage image(kWidth, kHeight, QImage::Format_RGB32);
        image.fill(Qt::white);
        CQtPainterDC dc(&image);
        DrawStyleInView(m.t.style.get(), &dc, m.t.style->GetViewport(), CRect(0, 0, kWidth - 1, kHeight - 1));
        dc.End();
        return image;
    };
    const QImage fromDropped = painted(threaded), fromKept = painted(plain);
    EXPECT_TRUE(fromDropped == fromKept);
    int inked = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) inked += fromKept.pixel(x, y) != qRgb(255, 255, 255);
    EXPECT_GT(inked, 1000);
    step(zoomTo(320.0, CPoint(1500, 400)), "drawn through a device context between");
    step(zoomTo(320.0, CPoint(1820, 400)), "panned");
    for (SMany* m : {&threaded, &plain}) {
        CGPattern* piece = m->t.style->GetPatternAt(5);
        auto* border = dynamic_cast<CGPCurve*>(piece->GetPrimitiveAt(0));
        ASSERT_NE(border, nullptr);
        CGDPPoint* corner = border->GetCtrlPointByIndex(2)->m_pPoint;
        for (int s = 0; s < 3; ++s) corner->SetPos(s, corner->GetPos(s).x + 800, corner->GetPos(s).y - 600);
        piece->UpdateCtrlPoint(corner);
        border->SetModified(-1);
    }
    step(zoomTo(260.0, CPoint(300, -200)), "a corner moved, zoomed");
}

// Every size of a curve follows a new view, not only the first one drawn in
// it: the sizes drawn after it must not keep screen forms of the old view.
TEST_F(StyleDrawingTest, EveryShownSizeFollowsANewView) {
    m_style.ShowSizes(true, true, true);
    auto draw = [](CGStyle* style, double scale) {
        QImage image(160, 120, QImage::Format_RGB32);
        image.fill(Qt::white);
        CQtPainterDC dc(&image);
        DrawStyleInView(style, &dc, CViewTransform(scale, CPoint(0, 0)), CRect(0, 0, 159, 119));
        dc.End();
        return image;
    };
    CGStyle* style = m_style.style.get();
    const QImage first = draw(style, kScale);
    const QImage zoomed = draw(style, kScale * 1.5);
    CGStyle copy("", "drawing", "", "", "", CGStyle::kCurrentVersion, 100);
    copy.CopyFrom(style);
    EXPECT_FALSE(zoomed == first);
    EXPECT_TRUE(zoomed == draw(&copy, kScale * 1.5));
}

// The first frame after an open builds its outlines while it is recorded
// (the base size of every piece for the fills first, then each piece whole
// with its screen forms before it is drawn): in one context and in four
// bands drawn as it is recorded, with fills and a selection or without, in
// every size or some, it draws what the same file read and built before the
// frame draws, pixel for pixel, and the style saves the bytes it was read from.
TEST_F(StyleDrawingTest, AFrameBuildingItsOutlinesDrawsWhatABuiltStyleDraws) {
    CTestStyle t;
    for (int k = 1; k < 40; ++k) {
        t.piece = new CGPattern(t.style.get());
        t.style->AddPattern(t.piece);
        const int x = (k % 8) * 2000, y = (k / 8) * 2300;
        t.AddSquare(new CGBorder(t.piece), 300, 1700, 60 * (k % 3));
        t.AddSquare(new CGInnerBorder(t.piece), 800, 1200, 0);
        t.piece->SetPlacement(1, CPoint(0, 0), CPoint(x, y), k % 3 == 0 ? 0.3 : 0.0);
    }
    const std::array<float, 4> clear = {GetRValue(g_ViewBackColor) / 255.0f, GetGValue(g_ViewBackColor) / 255.0f,
                                        GetBValue(g_ViewBackColor) / 255.0f, 1.0f};
    const CViewTransform view(kScale, CPoint(0, 0));
    const CRect client(0, 0, kWidth - 1, kHeight - 1);
    // One context, or the bands of four workers drawn while it is recorded.
    const auto frame = [&](CGStyle* style, const CPieceFillLists* lists, CTiledGlFrame* tiled) {
        if (!tiled) {
            m_gl.Clear(g_ViewBackColor);
            DrawStyleInView(style, nullptr, view, client, lists);
            return m_gl.ReadPixels();
        }
        CGLFrameRecord record;
        std::vector<unsigned char> rgba;
        {
            const CGLRecording recording(record);
            EXPECT_TRUE(tiled->DrawWhileRecorded(record, kWidth, kHeight, clear, rgba,
                                                 [&] { DrawStyleInView(style, nullptr, view, client, lists); }));
        }
        QImage joined(kWidth, kHeight, QImage::Format_RGBA8888);
        for (int y = 0; y < kHeight; ++y)
            std::memcpy(joined.scanLine(y), rgba.data() + static_cast<std::size_t>(kHeight - 1 - y) * kWidth * 4,
                        static_cast<std::size_t>(kWidth) * 4);
        return joined;
    };
    struct Case {
        bool fills, selection, s0, s1, s2;
        int tiles;
    };
    for (const Case& c : {Case{true, true, true, true, true, 0}, Case{true, true, true, true, true, 4},
                          Case{true, false, false, true, false, 0}, Case{true, true, false, true, false, 4},
                          Case{false, false, true, true, true, 4}, Case{true, false, true, false, true, 0},
                          Case{false, false, true, false, true, 4}}) {
        SCOPED_TRACE(std::string(c.fills ? "fills" : "no fills") + (c.selection ? ", selection" : "") + ", sizes " +
                     std::to_string(c.s0) + std::to_string(c.s1) + std::to_string(c.s2) + ", tiles " +
                     std::to_string(c.tiles));
        g_FillPieces = c.fills ? 1 : 0;
        t.ShowSizes(c.s0, c.s1, c.s2);
        const std::vector<BYTE> saved = WriteStyleBytes(*t.style, 1);
        CReadResult result;
        std::unique_ptr<CGStyle> ahead = ReadStyleBytes(saved, &result), built = ReadStyleBytes(saved, &result);
        ASSERT_TRUE(ahead && built);
        const auto listsOf = [&](CGStyle* style) {
            CPieceFillLists lists;
            if (c.selection) lists.m_lists[0] = {style->GetPatternAt(0), style->GetPatternAt(13)};
            return lists;
        };
        const CPieceFillLists aheadLists = listsOf(ahead.get()), builtLists = listsOf(built.get());
        ASSERT_GE(CountUnbuiltOutlines(*ahead, DrawnOutlineScope(ahead.get())), 64);
        BuildDrawnOutlines(built.get());
        std::unique_ptr<CTiledGlFrame> tiled;
        if (c.tiles > 0) tiled = std::make_unique<CTiledGlFrame>(c.tiles);
        const QImage want = frame(built.get(), &builtLists, tiled.get());
        const QImage got = frame(ahead.get(), &aheadLists, tiled.get());
        int differing = 0, drawn = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                differing += got.pixel(x, y) != want.pixel(x, y);
                drawn += want.pixel(x, y) != want.pixel(0, 0);
            }
        EXPECT_EQ(differing, 0);
        EXPECT_GT(drawn, 1000) << "the frame shows the pieces";
        EXPECT_EQ(CountUnbuiltOutlines(*ahead, DrawnOutlineScope(ahead.get())), 0);
        EXPECT_TRUE(WriteStyleBytes(*ahead, 1) == saved);
        // The next frame, everything built, draws the same again.
        EXPECT_TRUE(frame(ahead.get(), &aheadLists, tiled.get()) == want);
    }
}

}  // namespace
