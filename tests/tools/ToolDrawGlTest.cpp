// The pick highlight drawn through OpenGL (no device context) over the drawn
// drafting area, read back: the picked line shows in the mark colour (laid on
// the background colour, then the colour), the other line keeps its own and
// the space between stays background. Needs the X display of test.sh.
#include "ToolGlFixture.h"
#include "model/pick/StylePick.h"

namespace {

constexpr COLORREF kViewBack = RGB(0, 0, 96);
constexpr COLORREF kLineColour = RGB(0, 200, 0);
constexpr COLORREF kHighlight = RGB(255, 0, 0);

class ToolDrawGlTest : public CToolGlTest {
protected:
    void SetUp() override {
        CToolGlTest::SetUp();
        g_MarkColor1 = kHighlight;
        g_ViewBackColor = kViewBack;
    }
    // A straight drafting line at pixel row y from x 20 to 140.
    CGDPLine* Row(int y) {
        auto point = [&](int x) {
            auto* p = new CGDPPoint(m_style, kLineColour, 0);
            for (int s = 0; s < 3; ++s) p->SetPos(s, x, 10 * y);
            m_style->AddCtrlPoint(p);
            return p;
        };
        return AddToolLine(m_style, {point(200), point(1400)}, kLineColour);
    }
    // The colour class of the pixels round (x, y): the brightest channel of
    // the 3x3 block decides, so smoothing at the edges does not.
    char Seen(int x, int y) const {
        int r = 0, g = 0;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                const COLORREF c = m_gl.PixelAt(x + dx, y + dy);
                r = std::max(r, int(GetRValue(c)));
                g = std::max(g, int(GetGValue(c)));
            }
        return r > 150 ? 'H' : g > 120 ? 'L' : 'B';
    }
};

TEST_F(ToolDrawGlTest, PickedLineShowsInTheMarkColourOverTheDrawing) {
    Row(30);
    Row(90);
    struct CCase {
        const char* name;
        int detailMask;
        int elementKinds;
        int kind;
    } cases[] = {
        {"a point on the line", PD_ON_LINE, 0, PICK_ON_LINE},
        {"the whole line", PD_ELEMENT, DP_LINE, PICK_ELEMENT},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_gl.Clear(kViewBack);
        DrawDesign(m_style, nullptr, m_style->GetViewport());
        ASSERT_EQ(Seen(80, 30), 'L');
        CTKSTool tool;
        tool.m_PickState.m_nDetailMask = c.detailMask;
        tool.m_PickState.m_nElementKinds = c.elementKinds;
        tool.OnMouseMove(0, CPoint(80, 31));
        ASSERT_EQ(tool.m_PickState.m_Pick.m_nKind, c.kind);
        tool.Draw(nullptr);
        for (int x : {30, 80, 130}) {
            EXPECT_EQ(Seen(x, 30), 'H') << x;
            EXPECT_EQ(Seen(x, 90), 'L') << x;
            EXPECT_EQ(Seen(x, 60), 'B') << x;
        }
    }
}

}  // namespace
