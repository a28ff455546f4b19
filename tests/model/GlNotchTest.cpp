// Notches and assistant curves drawn through OpenGL (no device context), read
// back from a context with the design view's state. Needs the X display of
// test.sh.
#include "NotchFixtures.h"
#include "common/GlFixture.h"
#include "geometry/ViewDraw.h"
#include "model/elements/GDPLine.h"
#include "model/kinds/GAssistantCurve.h"

#include <GL/gl.h>

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);

class GlNotchTest : public CGlFixture {
protected:
    void SetUp() override {
        CGlFixture::SetUp();
        m_pieces.Make();
        m_gl.Clear(kBlack);
        g_ViewClientRect = CRect(0, 0, kWidth - 1, kHeight - 1);
    }
    void TearDown() override { g_ViewClientRect = CRect(); }
    // The piece fixture of the notch tests, built outside its own test body.
    struct CPieces : NotchPieceTest {
        void TestBody() override {}
        void Make() { SetUp(); }
        using NotchPieceTest::AddNotch;
        using NotchPieceTest::AddRectangle;
        using NotchPieceTest::m_piece;
        using NotchPieceTest::PointOf;
    } m_pieces;
    bool Lit(int x, int y) const {
        const COLORREF c = m_gl.PixelAt(x, y);
        return GetRValue(c) > 100 && GetGValue(c) < 100;
    }
};

// At 100 units a pixel from the model point (-2000, -2000) the piece's
// rectangle spans pixels 20 to 120 across and 20 to 70 down.
TEST_F(GlNotchTest, NotchesAndAssistantCurvesDrawInTheView) {
    CGBorder* border = m_pieces.AddRectangle(0);
    CGPattern* piece = m_pieces.m_piece;
    auto* notch = m_pieces.AddNotch(new CGNotch(piece, border, m_pieces.PointOf(border, 2), 1000, 1, 0), NOTCH_I,
                                    1000);
    auto* line = new CGDPLine(piece, 0, 1);
    CGDCtrlPointList nodes;
    nodes.AddTail(Node(AddPiecePoint(piece, 6000, 2000), NODE_CORNER));
    nodes.AddTail(Node(AddPiecePoint(piece, 6000, 4500), NODE_CORNER));
    line->SetNodes(nodes);
    piece->AddCtrlPoint(line);
    auto* curve = new CGAssistantCurve(piece, line);
    piece->AddPrimitive(curve);
    piece->AddToSize(-1, curve);
    curve->SetNotchParams(CAssistantNotchParams{1, 0, 1, NOTCH_I, 1000, 300});
    g_ShowNonGradePoints = 0;

    const CPoint origin(-2000, -2000);
    notch->DrawWithColor(nullptr, CPlacement(), 1, kRed, CViewTransform(100.0, origin));
    curve->DrawWithColor(nullptr, CPlacement(), 1, kRed, CViewTransform(100.0, origin));
    glFinish();
    EXPECT_TRUE(Lit(50, 25)) << "the notch at 30 mm, 10 mm into the piece";
    EXPECT_FALSE(Lit(50, 35)) << "below its tip";
    EXPECT_TRUE(Lit(80, 50)) << "the assistant line";
    EXPECT_TRUE(Lit(80, 25)) << "its start notch on the border";
    EXPECT_FALSE(Lit(80, 35)) << "between the notch and the line";
    EXPECT_FALSE(Lit(10, 10));
    EXPECT_FALSE(Lit(120, 45)) << "the border is not drawn here";
}

}  // namespace
