// The angle line's and the compasses' graphics through OpenGL, read back: the
// angle line's reference directions (the one near the angle in the first mark
// colour, the other in the second) and its angle arcs about the start, and
// the compasses' construction from both centres to the point found, and the
// three-point arc's preview as arc and as circle. Needs the X display of test.sh.
#include "ToolGlFixture.h"

#include "tools/curves/AngleLine.h"
#include "tools/curves/Compasses.h"
#include "tools/curves/Align.h"
#include "tools/curves/ArcCSE.h"
#include "tools/curves/ThreePointArc.h"

#include <cmath>

namespace {

constexpr COLORREF kGlBack = RGB(0, 0, 96);
constexpr COLORREF kGlFirst = RGB(255, 0, 0);
constexpr COLORREF kGlSecond = RGB(0, 255, 0);

class LineConstructionGl : public CToolGlTest {
protected:
    void SetUp() override {
        CToolGlTest::SetUp();
        g_MarkColor1 = kGlFirst;
        g_MarkColor2 = kGlSecond;
        g_ViewBackColor = kGlBack;
        g_ViewClientRect = CRect(0, 0, 200, 200);
        m_gl.Clear(kGlBack);
    }
    CGDPPoint* Point(CPoint p) {
        auto* point = new CGDPPoint(m_style, 0, 1);
        point->SetPos(-1, p.x, p.y);
        m_style->AddCtrlPoint(point);
        return point;
    }
    void Click(CTKSTool& tool, CPoint px) {
        tool.OnMouseMove(0, px);
        tool.OnLButtonDown(MK_LBUTTON, px);
        tool.OnLButtonUp(0, px);
    }
    // 'F' first colour, 'S' second, 'B' background, by the strongest channel.
    char Seen(int x, int y) const {
        const COLORREF c = m_gl.PixelAt(x, y);
        if (GetRValue(c) > 150 && GetGValue(c) < 100) return 'F';
        if (GetGValue(c) > 150 && GetRValue(c) < 100) return 'S';
        return GetRValue(c) < 60 && GetGValue(c) < 60 ? 'B' : '?';
    }
    // Whether the colour shows within a pixel of (x, y) across a line.
    bool Near(char colour, int x, int y, bool acrossX) const {
        for (int d = -1; d <= 1; ++d)
            if (Seen(acrossX ? x + d : x, acrossX ? y : y + d) == colour) return true;
        return false;
    }
    // How many pixels of a colour lie on the ring of radius r about (cx, cy).
    int OnRing(char colour, int cx, int cy, double r) const {
        int n = 0;
        for (int a = 0; a < 360; a += 3) {
            const double t = a * M_PI / 180.0;
            n += Seen(int(std::lround(cx + r * std::cos(t))), int(std::lround(cy + r * std::sin(t)))) == colour;
        }
        return n;
    }
};

TEST_F(LineConstructionGl, AngleLineReferenceDirectionsAndArcs) {
    // A horizontal line through the start at pixel (80, 60).
    CGDPPoint* start = Point({800, 600});
    AddToolLine(m_style, {Point({200, 600}), start, Point({1400, 600})});
    CTAngleLine tool;
    Click(tool, CPoint(40, 60));
    Click(tool, CPoint(80, 60));
    ASSERT_EQ(tool.m_nStep, 2);
    // 45 degrees up and right: neither axis is near the angle.
    tool.OnMouseMove(0, CPoint(120, 20));
    ASSERT_EQ(tool.m_bHVReference, 1);
    tool.Draw(nullptr);
    int vertical = 0, horizontal = 0;
    for (int d = 25; d < 55; ++d) vertical += Near('S', 80, 60 + d, true);
    for (int d = 30; d < 70; ++d) horizontal += Near('S', 80 - d, 60, false) || Near('F', 80 - d, 60, false);
    EXPECT_GT(vertical, 10) << "the vertical reference in the second colour";
    EXPECT_GT(horizontal, 10);
    // The arcs about the start, 20 and 25 pixels out, beside the rubber line.
    EXPECT_GT(OnRing('F', 80, 60, 20.0), 8);
    EXPECT_GT(OnRing('F', 80, 60, 25.0), 8);
    EXPECT_TRUE(Near('F', 100, 40, true)) << "the rubber line";

    // Near the vertical the vertical reference turns to the first colour.
    m_gl.Clear(kGlBack);
    tool.OnMouseMove(0, CPoint(81, 5));
    tool.Draw(nullptr);
    vertical = 0;
    for (int d = 25; d < 55; ++d) vertical += Near('F', 80, 60 + d, true);
    EXPECT_GT(vertical, 10);
}

TEST_F(LineConstructionGl, CompassesConstructionFromBothCentres) {
    Point({300, 1000});
    Point({1300, 1000});
    CTCompasses tool;
    Click(tool, CPoint(30, 100));
    Click(tool, CPoint(130, 100));
    ASSERT_EQ(tool.m_nStep, 2);
    tool.OnMouseMove(0, CPoint(80, 30));
    ASSERT_EQ(tool.m_ptsResult.GetCount(), 3);
    tool.Draw(nullptr);
    // Both legs to the cursor's point, nothing across the centres' line.
    EXPECT_TRUE(Near('F', 55, 65, true));
    EXPECT_TRUE(Near('F', 105, 65, true));
    EXPECT_EQ(Seen(80, 100), 'B');
}

TEST_F(LineConstructionGl, ThreePointArcPreviewAsArcAndAsCircle) {
    // Through (40, 60), (80, 20) and the cursor at (120, 60): the circle
    // about (80, 60) of radius 40 pixels, the arc its half through (80, 20).
    CT3PointArc tool;
    Click(tool, CPoint(40, 60));
    Click(tool, CPoint(80, 20));
    ASSERT_EQ(tool.m_nStep, 2);
    tool.OnMouseMove(0, CPoint(120, 60));
    tool.Draw(nullptr);
    const int arc = OnRing('F', 80, 60, 40.0);
    EXPECT_GT(arc, 40);
    EXPECT_LT(arc, 80);
    EXPECT_TRUE(Near('F', 80, 20, false));
    EXPECT_FALSE(Near('F', 80, 100, false));
    // Shift: the whole circle.
    m_gl.Clear(kGlBack);
    tool.OnShiftDown();
    tool.Draw(nullptr);
    EXPECT_GT(OnRing('F', 80, 60, 40.0), 90);
    EXPECT_TRUE(Near('F', 80, 100, false));
}

TEST_F(LineConstructionGl, AlignPreviewWithItsEdge) {
    // A line across the view at pixel height 100 and an upright edge at pixel x = 120.
    AddToolLine(m_style, {Point({200, 1000}), Point({1800, 1000})});
    AddToolLine(m_style, {Point({1200, 200}), Point({1200, 1800})});
    CTAlign tool;
    Click(tool, CPoint(50, 100));
    tool.OnMouseMove(0, CPoint(150, 160));
    tool.OnRButtonDown(MK_RBUTTON, CPoint(150, 160));
    Click(tool, CPoint(120, 40));
    ASSERT_EQ(tool.m_nStep, 1);
    // The cursor left of the edge: the line from the edge to its left end.
    tool.OnMouseMove(0, CPoint(60, 160));
    m_gl.Clear(kGlBack);
    tool.Draw(nullptr);
    EXPECT_TRUE(Near('S', 120, 60, true)) << "the edge in the second colour";
    EXPECT_TRUE(Near('F', 60, 100, false)) << "the aligned line in the first colour";
    EXPECT_EQ(Seen(160, 100), 'B') << "nothing right of the edge";
}

TEST_F(LineConstructionGl, ArcByCentrePreviewAsArcAndAsCircle) {
    // Centre at pixel (80, 60), start at (120, 60): radius 40 pixels; the
    // cursor first moves clockwise on the model (up on the screen is +y).
    CTArcCSE tool;
    tool.m_bArc = 1;
    Click(tool, CPoint(80, 60));
    Click(tool, CPoint(120, 60));
    ASSERT_EQ(tool.m_nStep, 2);
    tool.OnMouseMove(0, CPoint(80, 100));
    tool.Draw(nullptr);
    // A quarter of the ring between the start and the cursor, the radius to the start.
    const int arc = OnRing('F', 80, 60, 40.0);
    EXPECT_GT(arc, 15);
    EXPECT_LT(arc, 45);
    EXPECT_TRUE(Near('F', 100, 60, false)) << "the radius";
    // Shift: the whole circle through the cursor.
    m_gl.Clear(kGlBack);
    tool.OnShiftDown();
    tool.Draw(nullptr);
    EXPECT_GT(OnRing('F', 80, 60, 40.0), 90);
}

}  // namespace
