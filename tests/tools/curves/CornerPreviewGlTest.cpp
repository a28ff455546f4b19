// The corner tools' previews drawn through OpenGL (no device context) and read
// back: the round corner's Bézier and tangent arc and the arc corner cut's arc
// show in the mark colour across the corner, and the inside of the corner
// stays empty. Needs the X display of test.sh.
#include "ToolGlFixture.h"

#include "model/pick/StylePick.h"
#include "tools/curves/ArcConLine.h"
#include "tools/curves/ArcCutLine.h"

namespace {

constexpr COLORREF kCornerBack = RGB(0, 0, 96);
constexpr COLORREF kCornerLine = RGB(0, 200, 0);
constexpr COLORREF kCornerMark = RGB(255, 0, 0);
// The corner, in model units (10 a pixel): line A comes in from the left,
// line B leaves upwards in model y.
constexpr CPoint kCorner(1300, 200);

class CornerPreviewGlTest : public CToolGlTest {
protected:
    void SetUp() override {
        CToolGlTest::SetUp();
        g_MarkColor1 = kCornerMark;
        g_ViewBackColor = kCornerBack;
        auto point = [&](CPoint at) {
            auto* p = new CGDPPoint(m_style, kCornerLine, 0);
            for (int s = 0; s < 3; ++s) p->SetPos(s, at.x, at.y);
            m_style->AddCtrlPoint(p);
            return p;
        };
        m_a = AddToolLine(m_style, {point({100, kCorner.y}), point(kCorner)}, kCornerLine);
        m_b = AddToolLine(m_style, {point(kCorner), point({kCorner.x, kCorner.y + 900})}, kCornerLine);
    }
    // 'M' the mark colour, 'L' the line colour, 'B' background, judged by the
    // brightest channel of the 3x3 block round the model point.
    char Seen(CPoint model) const {
        const CPoint px = m_style->ModelToScreen(model);
        int r = 0, g = 0;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                const COLORREF c = m_gl.PixelAt(px.x + dx, px.y + dy);
                r = std::max(r, int(GetRValue(c)));
                g = std::max(g, int(GetGValue(c)));
            }
        return r > 150 ? 'M' : g > 120 ? 'L' : 'B';
    }
    CPoint Off(int dx, int dy) const { return CPoint(kCorner.x + dx, kCorner.y + dy); }
    void Frame() {
        m_gl.Clear(kCornerBack);
        DrawDesign(m_style, nullptr, m_style->GetViewport());
    }
    CGDPLine* m_a = nullptr;
    CGDPLine* m_b = nullptr;
};

TEST_F(CornerPreviewGlTest, TheRoundCornersBezierAndArcShowAcrossTheCorner) {
    CTArcConLine tool;
    auto at = [&](CPoint model) { return m_style->ModelToScreen(model); };
    for (const int mode : {0, 1}) {
        SCOPED_TRACE(mode ? "arc" : "Bézier");
        tool.Reset();
        tool.OnMouseMove(0, at(Off(-600, 0)));
        tool.OnLButtonDown(MK_LBUTTON, at(Off(-600, 0)));
        tool.OnMouseMove(0, at(Off(0, 600)));
        tool.OnLButtonDown(MK_LBUTTON, at(Off(0, 600)));
        ASSERT_EQ(tool.m_nStep, 2);
        if (mode) tool.OnShiftDown();
        // Bézier: the feet of a cursor inside the corner; arc: a point on line A.
        tool.OnMouseMove(0, at(mode ? Off(-400, 0) : Off(-400, 400)));
        ASSERT_GE(tool.m_ptsResult.GetCount(), 3);
        Frame();
        tool.ClearCursorTexts();
        tool.Draw(nullptr);
        // 400 units from the corner on both lines: the Bézier's middle lies
        // 104 units in from both, the arc's (radius 400) 117.
        const int in = mode ? 117 : 104;
        EXPECT_EQ(Seen(Off(-in, in)), 'M');
        EXPECT_EQ(Seen(Off(-300, 300)), 'B');
        EXPECT_EQ(Seen(Off(-250, 600)), 'B');
    }
}

TEST_F(CornerPreviewGlTest, TheArcCutsArcShowsAtTheTypedRadius) {
    CTArcCutLine tool;
    tool.Reset();
    tool.m_nSize = m_style->GetBaseSizeIndex();
    for (CGDPLine* line : {m_a, m_b}) {
        CLineRef ref;
        ref.m_pLine = line;
        line->BuildSizePolyline(tool.m_nSize, &ref.m_Polyline);
        tool.m_Lines.push_back(ref);
    }
    tool.m_ClickPoints.AddTail(Off(-600, 0));
    tool.m_ClickPoints.AddTail(Off(0, 600));
    tool.m_nStep = 2;
    for (const int radius : {400, 0}) {
        SCOPED_TRACE(radius);
        tool.SetRadius(radius);
        Frame();
        tool.Draw(nullptr);
        EXPECT_EQ(Seen(Off(-117, 117)), radius ? 'M' : 'B');
        EXPECT_EQ(Seen(Off(-300, 300)), 'B');
    }
}

}  // namespace
