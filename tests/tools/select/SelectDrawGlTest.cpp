// The selection tool's marks drawn through OpenGL (no device context), read
// back from a context with the design view's state. Needs the X display of
// test.sh.
#include "ToolGlFixture.h"
#include "tools/select/SelectTool.h"

namespace {

constexpr COLORREF kBackground = RGB(0, 0, 0);
constexpr COLORREF kMark = RGB(255, 0, 0);

class SelectDrawGlTest : public CToolGlTest {
protected:
    void SetUp() override {
        CToolGlTest::SetUp();
        g_MarkColor1 = kMark;
        m_gl.Clear(kBackground);
    }
    bool LitNear(int x, int y) const {
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                const COLORREF c = m_gl.PixelAt(x + dx, y + dy);
                if (GetRValue(c) > 100 && GetGValue(c) < 100) return true;
            }
        return false;
    }
};

TEST_F(SelectDrawGlTest, TheBoxOutlineAndTheMarksOfSelectedPointsShow) {
    auto* piece = new CGPattern(m_style);
    m_style->AddPattern(piece);
    auto* border = new CGBorder(piece);
    piece->AddPrimitive(border);
    piece->AddToSize(-1, border);
    auto* cp = new CGPCtrlPoint(border);
    cp->m_nType = CPT_CORNER;
    cp->m_bGrading = 1;
    cp->m_pPoint = new CGDPPoint(piece, 0, 0);
    for (int s = 0; s < 3; ++s) cp->m_pPoint->SetPos(s, 1300, 500);
    piece->AddCtrlPoint(cp->m_pPoint);
    border->AddCtrlPointTail(cp, 0);
    piece->SetPlacement(1, CPoint(0, 0), CPoint(0, 0), 0.0);

    CTSelect tool;
    tool.Activate();
    tool.AddItem(CSelItem{cp->m_pPoint, border, cp, nullptr, nullptr, 1});
    // A box from (20, 20) to (100, 80) pixels, opened on empty space.
    tool.OnLButtonDown(0, CPoint(20, 20));
    tool.OnMouseMove(MK_LBUTTON, CPoint(100, 80));
    tool.Draw(nullptr);
    EXPECT_TRUE(LitNear(60, 20));
    EXPECT_TRUE(LitNear(100, 50));
    EXPECT_FALSE(LitNear(60, 50));
    // The grading point's square mark round (130, 50).
    int lit = 0;
    for (int x = 120; x <= 140; ++x)
        for (int y = 40; y <= 60; ++y) lit += LitNear(x, y) ? 1 : 0;
    EXPECT_GT(lit, 0);
    EXPECT_FALSE(LitNear(130, 100));
}

}  // namespace
