// The selection tool's marks and grading axes drawn through OpenGL (no device
// context), read back from a context with the design view's state. Needs the
// X display of test.sh.
#include "ToolGlFixture.h"
#include "common/CornerPiece.h"
#include "settings/SettingUnits.h"
#include "tools/select/GradeBarLink.h"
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

// The grading axes at the selected grading point: the arrows and their "x"
// and "y" labels show on the default screen path too.
constexpr COLORREF kAxesViewBack = RGB(0, 0, 96);
constexpr COLORREF kAxesColour = RGB(255, 255, 0);

class CShownBar : public CGradeBarLink {
public:
    void RefreshFromSelection(int) override {}
    bool IsBarShown() const override { return true; }
    bool UsesRotatedAxes() const override { return true; }
    std::string GetAxisAngleText() const override { return "0"; }
};

class SelectAxesGlTest : public CToolGlTest {
protected:
    void SetUp() override {
        CToolGlTest::SetUp();
        g_MarkColor2 = kAxesColour;
        g_ViewBackColor = kAxesViewBack;
        g_TextToolFont = LOGFONT{};
        g_TextToolFont.lfHeight = PixelsToSetting(14, 0);
        g_ViewClientRect = CRect(0, 0, kWidth - 1, kHeight - 1);
        SetGradeBarLink(&m_bar);
    }
    void TearDown() override {
        m_tool.Reset();
        SetGradeBarLink(nullptr);
        g_ViewClientRect = CRect();
        CToolGlTest::TearDown();
    }
    // Whether any pixel of the block from (x, y), w x h, is in the axes' colour.
    bool Lit(int x, int y, int w, int h) const {
        for (int i = x; i < x + w; ++i)
            for (int j = y; j < y + h; ++j) {
                const COLORREF c = m_gl.PixelAt(i, j);
                if (GetRValue(c) > 150 && GetGValue(c) > 150) return true;
            }
        return false;
    }
    CShownBar m_bar;
    CTSelect m_tool;
};

TEST_F(SelectAxesGlTest, TheAxesAndTheirLabelsShowWithoutADeviceContext) {
    CGPattern* piece = AddPlacedRectPiece(m_style, CPoint(-400, -900), 600, 200, 0);
    auto* border = static_cast<CGPCurve*>(piece->GetPrimitiveAt(0));
    CGPCtrlPoint* corner = border->GetCtrlPointByIndex(0);
    corner->m_bGrading = 1;
    const CPoint at = piece->PatternToScreen(0, 0);
    ASSERT_EQ(at, CPoint(40, 90));
    m_tool.OnMouseMove(0, at);
    m_tool.OnLButtonDown(0, at);
    m_tool.OnLButtonUp(0, at);
    ASSERT_EQ(m_tool.GetSelection().size(), 1u);
    m_gl.Clear(kAxesViewBack);
    m_tool.Draw(nullptr);
    // The x arrow runs 60 px to the right, the y arrow 60 px up.
    EXPECT_TRUE(Lit(60, 89, 4, 3));
    EXPECT_TRUE(Lit(39, 60, 3, 4));
    // "x" stands 76 px right of the point, "y" 76 px above it; nothing lies
    // between the arrow heads and the labels.
    EXPECT_TRUE(Lit(116, 90, 12, 16));
    EXPECT_TRUE(Lit(40, 14, 12, 16));
    EXPECT_FALSE(Lit(104, 80, 10, 20));
    EXPECT_FALSE(Lit(30, 2, 20, 10));
}

}  // namespace
