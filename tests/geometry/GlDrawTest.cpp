// The OpenGL path of the drawing helpers, read back pixel by pixel from a
// context with the design view's state (one unit per pixel, y down, smoothing
// and blending on). Needs the X display of test.sh.
#include "common/GlFixture.h"
#include "geometry/GLRecord.h"
#include "geometry/MarkerText.h"
#include "geometry/ViewDraw.h"

#include <GL/gl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kFill = RGB(200, 30, 40);
constexpr COLORREF kPen = RGB(20, 220, 60);

class GlDrawTest : public CGlFixture {
protected:
    void SetUp() override {
        CGlFixture::SetUp();
        m_gl.Clear(kBlack);
        g_ViewClientRect = CRect(0, 0, kWidth - 1, kHeight - 1);
    }
    void TearDown() override { g_ViewClientRect = CRect(); }

    // Every listed pixel has the colour.
    void ExpectPixels(std::initializer_list<CPoint> points, COLORREF colour) {
        glFinish();
        for (const CPoint& p : points) {
            SCOPED_TRACE(testing::Message() << "pixel " << p.x << "," << p.y);
            EXPECT_EQ(m_gl.PixelAt(p.x, p.y), colour);
        }
    }

    // Lit pixels (not the background) inside and outside a rectangle.
    std::pair<int, int> CountLit(const CRect& inside) {
        glFinish();
        int in = 0, out = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (m_gl.PixelAt(x, y) != kBlack) (inside.PtInRect(CPoint(x, y)) ? in : out) += 1;
        return {in, out};
    }
};

TEST_F(GlDrawTest, OutlineWithAHoleLeavesTheHoleEmpty) {
    CPointListArray outlines;
    outlines.Add(CPointList{{20, 10}, {120, 10}, {120, 110}, {20, 110}});
    outlines.Add(CPointList{{45, 35}, {95, 35}, {95, 85}, {45, 85}});
    // Model units at 1 per pixel, origin at the model origin.
    DrawFilledPointLists(nullptr, outlines, 0, 1.0f, kPen, kFill, CViewTransform(1.0, {0, 0}));
    ExpectPixels({{30, 20}, {110, 100}, {30, 60}, {100, 60}}, kFill);   // between the outlines
    ExpectPixels({{70, 60}, {55, 45}, {85, 75}, {5, 5}, {140, 60}}, kBlack);  // the hole and outside
    ExpectPixels({{70, 10}, {20, 60}, {70, 35}}, kPen);                    // the outlines themselves
}

// Repaints reuse the tessellation of a fill: another outline must still get
// its own, and the first its own again.
TEST_F(GlDrawTest, RepaintedFillsKeepTheirOwnShapes) {
    auto fill = [&](const CPointList& outline) {
        m_gl.Clear(kBlack);
        CPointListArray outlines;
        outlines.Add(outline);
        DrawFilledPointLists(nullptr, outlines, 0, 1.0f, kFill, kFill, CViewTransform(1.0, {0, 0}));
        return m_gl.ReadPixels();
    };
    const CPointList square{{20, 10}, {120, 10}, {120, 110}, {20, 110}};
    const CPointList wedge{{20, 10}, {120, 10}, {120, 110}, {70, 60}};
    const QImage first = fill(square), other = fill(wedge);
    EXPECT_NE(first, other);
    EXPECT_EQ(fill(square), first);
    EXPECT_EQ(fill(wedge), other);
    EXPECT_EQ(m_gl.PixelAt(30, 100), kBlack);  // outside the wedge
}

TEST_F(GlDrawTest, SelfCrossingBowTieStillFills) {
    // Without a combine callback GLU drops the whole fill of a crossing outline.
    const CDPointList bowTie{{20, 10}, {120, 110}, {120, 10}, {20, 110}};
    FillPolygon(nullptr, bowTie, 0, 1.0f, kPen, kFill);
    ExpectPixels({{35, 60}, {105, 60}, {30, 30}, {110, 90}}, kFill);  // the two wings
    ExpectPixels({{70, 25}, {70, 95}, {10, 60}}, kBlack);             // above, below, outside
}

// Dense curves are drawn with fewer vertices; what is left out may not show.
TEST_F(GlDrawTest, ADensePolylineDrawsTheSamePixelsAsItsCorners) {
    // A bend of two straight runs sampled every fifth of a pixel.
    CDPointList dense, corners{{10, 20}, {110, 20}, {110, 100}};
    for (int i = 0; i <= 500; ++i) dense.AddTail(CDPoint(10 + i * 0.2, 20));
    for (int i = 1; i <= 400; ++i) dense.AddTail(CDPoint(110, 20 + i * 0.2));
    DrawPolyline(nullptr, corners, 0, 1.4f, kPen);
    glFinish();
    const QImage expected = m_gl.ReadPixels();
    m_gl.Clear(kBlack);
    DrawPolyline(nullptr, dense, 0, 1.4f, kPen);
    glFinish();
    const QImage got = m_gl.ReadPixels();
    // Smoothed, so a fifth of a pixel shows only as a shade at the bend.
    int worst = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const QColor a = got.pixelColor(x, y), b = expected.pixelColor(x, y);
            worst = std::max({worst, std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                              std::abs(a.blue() - b.blue())});
        }
    EXPECT_LE(worst, 64);
    // A hairpin whose points all lie on one line keeps its far end.
    m_gl.Clear(kBlack);
    DrawPolyline(nullptr, CDPointList{{10, 60}, {60, 60}, {140, 60}, {60, 60}, {30, 60}}, 0, 1.0f, kPen);
    ExpectPixels({{135, 60}}, kPen);
}

// The dashes of a long dashed strip stay where they are whatever was drawn
// before it: the solid strips before it leave the renderer's vertex buffer
// filled to another point each time, and a buffer filling up inside the
// dashed strip must not restart its pattern there.
TEST_F(GlDrawTest, ADashedStripKeepsItsDashesWhateverWasDrawnBefore) {
    // Zigzags keep every point through the thinning.
    auto zigzag = [](double left, double top, int points) {
        CDPointList line;
        for (int i = 0; i < points; ++i) line.AddTail(CDPoint(left + i * 0.15, top + (i % 2) * 3.0));
        return line;
    };
    const CDPointList dashed = zigzag(5, 60, 1000);
    DrawPolyline(nullptr, dashed, 1, 1.0f, kPen);
    glFinish();
    const QImage alone = m_gl.ReadPixels();
    EXPECT_GT(CountLit(CRect(0, 55, kWidth, 70)).first, 100);
    for (int before = 0; before <= 4000; before += 150) {
        SCOPED_TRACE(testing::Message() << before << " points drawn before");
        m_gl.Clear(kBlack);
        if (before > 0) DrawPolyline(nullptr, zigzag(-1000, 20, before), 0, 1.0f, kFill);  // left of the view
        DrawPolyline(nullptr, dashed, 1, 1.0f, kPen);
        glFinish();
        EXPECT_EQ(m_gl.ReadPixels(), alone);
    }
}

TEST_F(GlDrawTest, StateIsRestoredAfterDrawing) {
    DrawPolyline(nullptr, CDPointList{{10, 10}, {100, 10}}, 1, 2.0f, kPen);
    EXPECT_FALSE(glIsEnabled(GL_LINE_STIPPLE));
    DrawCircle(nullptr, CDPoint(60, 60), 30, 2, 1.0f, kPen, 0);
    EXPECT_FALSE(glIsEnabled(GL_LINE_STIPPLE));
    EXPECT_TRUE(glIsEnabled(GL_LINE_SMOOTH));
    EXPECT_TRUE(glIsEnabled(GL_POINT_SMOOTH));
    DrawRectOutlineD(nullptr, CDPoint(5, 5), CDPoint(50, 40), 3, 1.0f, kPen);
    EXPECT_FALSE(glIsEnabled(GL_LINE_STIPPLE));
    EXPECT_TRUE(glIsEnabled(GL_LINE_SMOOTH));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GlDrawTest, SmallDotsAreFixedPatterns) {
    DrawDot(nullptr, 40, 40, kFill, CViewTransform(1.0, {0, 0}), 1);  // the 5-point plus
    ExpectPixels({{40, 40}, {39, 40}, {41, 40}, {40, 39}, {40, 41}}, kFill);
    ExpectPixels({{39, 39}, {41, 41}, {42, 40}}, kBlack);
    DrawDot(nullptr, 100, 40, kFill, CViewTransform(1.0, {0, 0}), 3);  // 37 points, rounded corners
    EXPECT_EQ(CountLit(CRect(97, 37, 104, 44)), std::make_pair(37, 5));  // the plus lies outside
    ExpectPixels({{97, 40}, {99, 37}, {101, 43}}, kFill);
    ExpectPixels({{97, 37}, {103, 43}}, kBlack);
    // A square marker of edge 0 or 1 is a point of size 3.
    DrawSquareMarkerUnrotated(nullptr, 60, 90, kPen, CViewTransform(1.0, {0, 0}), 1);
    ExpectPixels({{59, 89}, {61, 91}, {60, 90}}, kPen);
    ExpectPixels({{58, 90}, {62, 90}}, kBlack);
}

// The dots of radius 2 and 3 light exactly their rows of pixels, wherever the
// centre falls (the pixel grid and the polygon's edges must agree everywhere).
TEST_F(GlDrawTest, LargerSmallDotsLightExactlyTheirRows) {
    struct Case {
        int radius;
        std::vector<int> halfWidths;  // rows from dy = -radius down
    };
    const Case cases[] = {{2, {1, 2, 2, 2, 1}}, {3, {1, 2, 3, 3, 3, 2, 1}}};
    const CPoint centres[] = {{20, 20}, {57, 33}, {101, 88}, {148, 110}};
    for (const Case& c : cases)
        for (const CPoint& centre : centres) {
            SCOPED_TRACE(testing::Message() << "radius " << c.radius << " at " << centre.x << "," << centre.y);
            m_gl.Clear(kBlack);
            DrawDot(nullptr, centre.x, centre.y, kFill, CViewTransform(1.0, {0, 0}), c.radius);
            glFinish();
            for (int dy = -c.radius - 1; dy <= c.radius + 1; ++dy)
                for (int dx = -c.radius - 1; dx <= c.radius + 1; ++dx) {
                    const bool row = dy >= -c.radius && dy <= c.radius;
                    const bool lit = row && std::abs(dx) <= c.halfWidths[static_cast<std::size_t>(dy + c.radius)];
                    EXPECT_EQ(m_gl.PixelAt(centre.x + dx, centre.y + dy), lit ? kFill : kBlack)
                        << "dx " << dx << " dy " << dy;
                }
        }
}

// A run of marks draws a primitive for its dots and one for its squares, and
// lights exactly the pixels its marks drawn one by one light: dots of every
// small radius (and a larger one, drawn as it comes), squares of several
// sizes, marks that overlap, marks cut by the frame's edge, a turned
// placement and a scale that puts the squares' centres between pixels. With
// smoothing on before it, it is on again after it; drawn into a record the
// same pixels come out of the record.
TEST_F(GlDrawTest, ARunOfMarksLightsThePixelsOfItsMarksDrawnOneByOne) {
    struct Mark {
        bool square;
        int x, y, size;  // model position; the dot's radius or the square's edge
    };
    struct Case {
        const char* name;
        std::vector<Mark> marks;
        std::size_t primitives;  // in the record of the run (0: not counted)
    };
    const std::vector<Case> cases = {
        {"dots of radius 2", {{false, 100, 100, 2}, {false, 130, 104, 2}, {false, 133, 106, 2}, {false, -5, 60, 2}}, 1},
        {"dots of radius 3 and 1", {{false, 100, 100, 3}, {false, 210, 150, 3}, {false, 214, 150, 3},
                                    {false, 300, 200, 1}, {false, 305, 200, 1}}, 2},
        {"squares and dots mixed",
         {{true, 100, 100, 5}, {false, 110, 110, 2}, {true, 150, 90, 5}, {false, 152, 92, 2}, {true, 400, 300, 5},
          {false, 420, 10, 2}}, 2},
        {"squares of two sizes", {{true, 100, 100, 1}, {true, 200, 120, 7}, {true, 204, 121, 7}, {true, 90, 330, 1}}, 3},
        {"a large dot among small ones", {{false, 100, 100, 2}, {false, 200, 200, 6}, {false, 206, 200, 2}}, 0},
    };
    const CViewTransform view(2.7, {-13, 5});
    const double a = 30.0 / 180.0 * 3.14159265358979;
    const CPlacement placement({7, -4}, {200, 150}, std::sin(a), std::cos(a));
    auto oneByOne = [&](const Case& c) {
        for (const Mark& m : c.marks) {
            if (m.square) DrawSquareMarker(nullptr, m.x, m.y, kFill, placement, view, m.size);
            else DrawDotRotated(nullptr, m.x, m.y, kFill, placement, view, m.size);
        }
    };
    auto asRun = [&](const Case& c) {
        CMarkRun run(nullptr, kFill);
        for (const Mark& m : c.marks) {
            if (m.square) run.Square(m.x, m.y, placement, view, m.size);
            else run.DotRotated(m.x, m.y, placement, view, m.size);
        }
        run.Flush();
    };
    auto frame = [&](auto draw) {
        m_gl.Clear(kBlack);
        draw();
        glFinish();
        return m_gl.ReadPixels();
    };
    auto differing = [](const QImage& x, const QImage& y) {
        int n = 0;
        for (int j = 0; j < x.height(); ++j)
            for (int i = 0; i < x.width(); ++i) n += x.pixel(i, j) != y.pixel(i, j) ? 1 : 0;
        return n;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage expected = frame([&] { oneByOne(c); });
        const QImage run = frame([&] { asRun(c); });
        EXPECT_EQ(differing(expected, run), 0);
        EXPECT_TRUE(glIsEnabled(GL_LINE_SMOOTH));
        EXPECT_TRUE(glIsEnabled(GL_POINT_SMOOTH));
        GLfloat pointSize = 0;
        glGetFloatv(GL_POINT_SIZE, &pointSize);
        EXPECT_EQ(pointSize, 1.0f);
        CGLFrameRecord record;
        {
            const CGLRecording recording(record);
            asRun(c);
        }
        // A large dot goes as its own fill and outline, not in the run.
        if (c.primitives) { EXPECT_EQ(record.Primitives(), c.primitives); }
        const QImage recorded = frame([&] { record.Draw(); });
        EXPECT_EQ(differing(expected, recorded), 0);
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A run of marks holds smoothing off once; afterwards it is what it was before,
// also when the caller had it off.
TEST_F(GlDrawTest, SmoothingGuardsNestAndRestoreThePreviousState) {
    {
        const CGLSmoothingOff outer;
        EXPECT_FALSE(glIsEnabled(GL_LINE_SMOOTH));
        DrawDot(nullptr, 40, 40, kFill, CViewTransform(1.0, {0, 0}), 2);
        DrawCrossMarker(nullptr, 60, 40, kFill, CViewTransform(1.0, {0, 0}), 3, 0);
        EXPECT_FALSE(glIsEnabled(GL_LINE_SMOOTH));  // the marks' own guards left it off
        EXPECT_FALSE(glIsEnabled(GL_POINT_SMOOTH));
    }
    EXPECT_TRUE(glIsEnabled(GL_LINE_SMOOTH));
    EXPECT_TRUE(glIsEnabled(GL_POINT_SMOOTH));
    glDisable(GL_LINE_SMOOTH);
    DrawDot(nullptr, 80, 40, kFill, CViewTransform(1.0, {0, 0}), 2);
    EXPECT_FALSE(glIsEnabled(GL_LINE_SMOOTH));
    EXPECT_TRUE(glIsEnabled(GL_POINT_SMOOTH));
    {
        CGLSmoothingOff released;
        released.Release();
        EXPECT_TRUE(glIsEnabled(GL_POINT_SMOOTH));
    }
    glEnable(GL_LINE_SMOOTH);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GlDrawTest, TextIsPlottedFromItsBitmap) {
    // 48 model units at 2 units per pixel: a 24-pixel font, top-left at pixel (20, 30).
    DrawMultilineText(nullptr, 40, 60, GlTestFont(48), "HH", kFill, CViewTransform(2.0, {0, 0}));
    const auto [in, out] = CountLit(CRect(20, 30, 20 + 60, 30 + 30));
    EXPECT_GT(in, 40);
    EXPECT_EQ(out, 0);
}

TEST_F(GlDrawTest, TextLightsExactlyItsBitmapPixelsWhateverTheSmoothing) {
    // The view draws with point smoothing on, which makes a point of size 1
    // light neighbours as well: the text must not come out fatter for it.
    const CRect box(20, 30, 20 + 60, 30 + 30);
    DrawMultilineText(nullptr, 40, 60, GlTestFont(48), "HH", kFill, CViewTransform(2.0, {0, 0}));
    const std::pair<int, int> smoothed = CountLit(box);
    EXPECT_TRUE(glIsEnabled(GL_POINT_SMOOTH));
    m_gl.Clear(kBlack);
    SetGLSmoothing(false);
    DrawMultilineText(nullptr, 40, 60, GlTestFont(48), "HH", kFill, CViewTransform(2.0, {0, 0}));
    const std::pair<int, int> plain = CountLit(box);
    SetGLSmoothing(true);
    EXPECT_GT(plain.first, 40);
    EXPECT_EQ(smoothed, plain);
    // Every lit pixel has the full colour.
    m_gl.Clear(kBlack);
    DrawMultilineText(nullptr, 40, 60, GlTestFont(48), "HH", kFill, CViewTransform(2.0, {0, 0}));
    glFinish();
    int other = 0;
    for (int y = box.top; y <= box.bottom; ++y)
        for (int x = box.left; x <= box.right; ++x)
            if (m_gl.PixelAt(x, y) != kBlack && m_gl.PixelAt(x, y) != kFill) ++other;
    EXPECT_EQ(other, 0);
}

// Repaints reuse rendered text bitmaps: whatever decides the pixels (the
// text, the font, where it stands) must tell them apart.
TEST_F(GlDrawTest, RepaintedTextsKeepTheirOwnPixels) {
    auto lit = [&](const std::string& text, const LOGFONT& font, int x) {
        m_gl.Clear(kBlack);
        DrawMultilineText(nullptr, x, 60, font, text, kFill, CViewTransform(2.0, {0, 0}));
        glFinish();
        std::vector<CPoint> pixels;
        for (int y = 0; y < kHeight; ++y)
            for (int px = 0; px < kWidth; ++px)
                if (m_gl.PixelAt(px, y) != kBlack) pixels.emplace_back(px - x / 2, y);
        return pixels;
    };
    LOGFONT light = GlTestFont(48);
    light.lfWeight = FW_NORMAL;
    // "HI" and "IH" take the same box: only their letters tell them apart.
    const auto hh = lit("HI", GlTestFont(48), 40), ii = lit("IH", GlTestFont(48), 40);
    const auto thin = lit("HI", light, 40), moved = lit("HI", GlTestFont(48), 60);
    ASSERT_FALSE(hh.empty());
    EXPECT_NE(hh, ii);
    EXPECT_NE(hh, thin);
    EXPECT_EQ(moved, hh);  // the same text 10 pixels on: the same shape
    EXPECT_EQ(lit("IH", GlTestFont(48), 40), ii);
    EXPECT_EQ(lit("HI", light, 40), thin);
    EXPECT_EQ(lit("HI", GlTestFont(48), 40), hh);
}

TEST_F(GlDrawTest, TextIsClippedToTheView) {
    // Partly left of and above the view: the visible part is drawn.
    DrawMultilineText(nullptr, -10, -8, GlTestFont(24), "HHHH", kFill, CViewTransform(1.0, {0, 0}));
    const auto [in, out] = CountLit(CRect(0, 0, 60, 30));
    EXPECT_GT(in, 10);
    EXPECT_EQ(out, 0);
    // Entirely outside: nothing.
    m_gl.Clear(kBlack);
    DrawMultilineText(nullptr, 400, 10, GlTestFont(24), "HH", kFill, CViewTransform(1.0, {0, 0}));
    DrawMultilineText(nullptr, -300, 10, GlTestFont(24), "HH", kFill, CViewTransform(1.0, {0, 0}));
    EXPECT_EQ(CountLit(CRect()), std::make_pair(0, 0));
}

// Wide lines meet as drawn lines meet on paper: the outside of a turn of a
// strip and the meeting of two lines that end at one point are filled, not
// left as a notch of the background; every pixel whose centre lies within
// the half width of the meeting point is lit.
TEST_F(GlDrawTest, WideLinesMeetWithoutAGapAtTurnsAndLineEnds) {
    struct Case {
        const char* name;
        float width;
        bool twoLines;  // two lines ending at the join, or one strip turning there
        CDPoint from, to;  // the join lies at (60, 40)
    };
    const CDPoint join(60, 40);
    const Case cases[] = {
        {"strip, square turn, 3.4", 3.4f, false, {20, 40}, {60, 80}},
        {"strip, square turn, 2.4", 2.4f, false, {20, 40}, {60, 80}},
        {"strip, sharp turn, 3.4", 3.4f, false, {20, 40}, {30, 70}},
        {"two lines, square, 3.4", 3.4f, true, {20, 40}, {60, 80}},
        {"two lines, sharp, 2.4", 2.4f, true, {20, 40}, {30, 70}},
        {"two lines, straight on, 3.4", 3.4f, true, {20, 40}, {100, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_gl.Clear(kBlack);
        if (c.twoLines) {
            DrawPolyline(nullptr, CDPointList{c.from, join}, 0, c.width, kPen);
            DrawPolyline(nullptr, CDPointList{c.to, join}, 0, c.width, kPen);
        } else {
            DrawPolyline(nullptr, CDPointList{c.from, join, c.to}, 0, c.width, kPen);
        }
        glFinish();
        const double reach = c.width / 2.0;
        int checked = 0;
        for (int y = 35; y <= 45; ++y)
            for (int x = 55; x <= 65; ++x) {
                if (std::hypot(x - join.x, y - join.y) > reach) continue;
                ++checked;
                EXPECT_GE(GetGValue(m_gl.PixelAt(x, y)), 0.6 * GetGValue(kPen)) << "pixel " << x << "," << y;
            }
        EXPECT_GE(checked, 5);
    }
}

}  // namespace
