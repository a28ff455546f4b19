// The divider's arcs and the ellipse's preview drawn through OpenGL (no
// device context) and read back: the preview shows in the mark colour where
// the geometry says, and nothing is drawn where it does not. Needs the X
// display of test.sh.
#include "ToolGlFixture.h"

#include "model/pick/StylePick.h"

#include "settings/ToolSettings.h"
#include "tools/drafting/Divider.h"
#include "tools/drafting/Ellipse.h"

namespace {

constexpr COLORREF kViewBack = RGB(0, 0, 96);
constexpr COLORREF kLineColour = RGB(0, 200, 0);
constexpr COLORREF kMark = RGB(255, 0, 0);

class DraftPreviewGlTest : public CToolGlTest {
protected:
    void SetUp() override {
        CToolGlTest::SetUp();
        g_MarkColor1 = kMark;
        g_ViewBackColor = kViewBack;
    }
    // 'M' the mark colour, 'L' the line colour, 'B' background, judged by the
    // brightest channel of the 3x3 block round (x, y).
    char Seen(int x, int y) const {
        int r = 0, g = 0;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                const COLORREF c = m_gl.PixelAt(x + dx, y + dy);
                r = std::max(r, int(GetRValue(c)));
                g = std::max(g, int(GetGValue(c)));
            }
        return r > 150 ? 'M' : g > 120 ? 'L' : 'B';
    }
};

// Count 2 over a line from pixel 20 to 140 on row 30: two arcs a quarter of
// their chord high (15 pixels), bulging to the left of the line's direction.
TEST_F(DraftPreviewGlTest, TheDividersArcsShowOverTheLine) {
    auto point = [&](int x) {
        auto* p = new CGDPPoint(m_style, kLineColour, 0);
        for (int s = 0; s < 3; ++s) p->SetPos(s, x, 300);
        m_style->AddCtrlPoint(p);
        return p;
    };
    AddToolLine(m_style, {point(200), point(1400)}, kLineColour);
    g_EqualParts = 2;
    CTDividerPoint divider;
    for (int arcs : {1, 0}) {
        SCOPED_TRACE(arcs);
        m_gl.Clear(kViewBack);
        DrawDesign(m_style, nullptr, m_style->GetViewport());
        divider.m_bArcs = arcs;
        divider.OnMouseMove(0, CPoint(65, 30));
        ASSERT_EQ(divider.m_PickState.m_Pick.m_nKind, PICK_ON_LINE);
        divider.Draw(nullptr);
        EXPECT_EQ(Seen(50, 15), arcs ? 'M' : 'B');
        EXPECT_EQ(Seen(110, 15), arcs ? 'M' : 'B');
        EXPECT_EQ(Seen(80, 15), 'B');
        EXPECT_EQ(Seen(50, 45), 'B');
    }
}

// From a free corner at pixel (20, 20) to the cursor at (100, 80): the
// ellipse inscribed in that box, its middle left empty.
TEST_F(DraftPreviewGlTest, TheEllipsesPreviewFollowsTheCursor) {
    m_gl.Clear(kViewBack);
    CTEllipse ellipse;
    ellipse.OnMouseMove(0, CPoint(20, 20));
    ellipse.OnLButtonDown(MK_LBUTTON, CPoint(20, 20));
    ASSERT_EQ(ellipse.m_nStep, 1);
    ellipse.OnMouseMove(0, CPoint(100, 80));
    ellipse.ClearCursorTexts();
    ellipse.Draw(nullptr);
    EXPECT_EQ(Seen(100, 50), 'M');
    EXPECT_EQ(Seen(20, 50), 'M');
    EXPECT_EQ(Seen(60, 20), 'M');
    EXPECT_EQ(Seen(60, 80), 'M');
    EXPECT_EQ(Seen(60, 50), 'B');
    EXPECT_EQ(Seen(23, 23), 'B');
}

}  // namespace
