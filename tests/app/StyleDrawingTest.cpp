// The style's drawing in the view's order, read back as pixels: piece outlines
// in every shown size or the base size alone, the fill pass with its selection
// colours and holes, the OpenGL path and the GDI path on a QImage, and which
// size draws an unchanging grain line.
#include "app/StyleDrawing.h"

#include "DrawTestStyle.h"

#include "common/GlFixture.h"
#include "model/elements/GDPPoint.h"
#include "model/piece/GGrainLine.h"
#include "model/piece/GPattern.h"
#include "model/elements/GStyle.h"
#include "platform/QtPainterDC.h"
#include "settings/Settings.h"
#include "settings/ViewSettings.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace draw_test;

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
