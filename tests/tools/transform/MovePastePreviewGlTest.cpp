// The move tool's preview drawn through OpenGL (no device context) and read
// back: mid-move, a piece's drill hole, buttonhole and text show as their
// symbols and glyphs, pixel for pixel as the piece draws the copies the
// gesture then makes at the same place, with and without flips. Needs the X
// display of test.sh.
#include "ToolGlFixture.h"

#include "geometry/ViewDraw.h"

#include "model/kinds/GButtonHole.h"
#include "model/kinds/GDrillHole.h"
#include "model/kinds/GPatternText.h"
#include "model/kinds/GPointMark.h"
#include "model/piece/GBorder.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPattern.h"
#include "tools/transform/MovePaste.h"

#include <algorithm>
#include <set>

namespace {

constexpr COLORREF kPreviewBack = RGB(0, 0, 96);
constexpr COLORREF kPreviewMark = RGB(255, 0, 0);

class MovePastePreviewGlTest : public CToolGlTest {
protected:
    void SetUp() override {
        CToolGlTest::SetUp();
        g_ToolHost = &m_host;
        g_MarkColor1 = kPreviewMark;
        g_ViewBackColor = kPreviewBack;
        // Texts are drawn clipped to the view's client area.
        g_ViewClientRect = CRect(0, 0, kWidth - 1, kHeight - 1);
        m_piece = new CGPattern(m_style);
        m_style->AddPattern(m_piece);
        auto* border = new CGBorder(m_piece);
        Add(border);
        for (CPoint c : {CPoint(50, 50), CPoint(1550, 50), CPoint(1550, 1150), CPoint(50, 1150)}) {
            auto* cp = new CGPCtrlPoint(border);
            cp->m_nType = CPT_CORNER;
            cp->m_pPoint = Anchor(c);
            border->AddCtrlPointTail(cp, 0);
        }
        border->SetModified(-1);
        m_piece->SetPlacement(1, CPoint(0, 0), CPoint(50, 50), 0.0);

        m_drill = new CGDrillHole(m_piece);
        m_drill->SetOnPoint(Anchor({300, 250}));
        CGDrillAttr drill;
        drill.m_nRadius = 120;
        m_drill->SetAttributes(drill);
        Add(m_drill);
        m_buttonHole = new CGButtonHole(m_piece, Anchor({300, 500}), CGButtonHoleAttr(0, 30.0, 400, 120, 0, 0, 0));
        Add(m_buttonHole);
        m_text = CGPatternText::CGPatternTextFromParams(m_piece, Anchor({250, 700}), GlTestFont(220), "AB");
        Add(m_text);
        // The start point of the gesture, not selected.
        Add(CGPointMark::CGPointMarkWithPoint(m_piece, Anchor(kStart)));
    }
    void TearDown() override {
        g_ToolHost = nullptr;
        g_ViewClientRect = CRect();
        CToolGlTest::TearDown();
    }
    CGDPPoint* Anchor(CPoint at) {
        auto* p = new CGDPPoint(m_piece, 0, 1);
        m_piece->AddCtrlPoint(p);
        p->SetPos(-1, at.x, at.y);
        return p;
    }
    void Add(CGPPrimitive* primitive) {
        m_piece->AddPrimitive(primitive);
        m_piece->AddToSize(-1, primitive);
    }
    CPoint Px(CPoint piecePoint) const { return m_piece->PatternToScreen(piecePoint.x, piecePoint.y); }
    // The pixels in the mark colour, away from the cursor's pick marks at the end point.
    std::set<std::pair<int, int>> Marked() const {
        std::set<std::pair<int, int>> out;
        const CPoint end = Px(kEnd);
        for (int y = 0; y < m_gl.Height(); ++y)
            for (int x = 0; x < m_gl.Width(); ++x) {
                if (std::abs(x - end.x) <= 8 && std::abs(y - end.y) <= 8) continue;
                if (GetRValue(m_gl.PixelAt(x, y)) > 150) out.insert({x, y});
            }
        return out;
    }
    static int CountIn(const std::set<std::pair<int, int>>& pixels, CPoint from, CPoint to) {
        return static_cast<int>(std::count_if(pixels.begin(), pixels.end(), [&](const auto& p) {
            return p.first >= from.x && p.first <= to.x && p.second >= from.y && p.second <= to.y;
        }));
    }

    static constexpr CPoint kStart{100, 500};
    static constexpr CPoint kEnd{1000, 500};
    CTestToolHost m_host;
    CGPattern* m_piece = nullptr;
    CGDrillHole* m_drill = nullptr;
    CGButtonHole* m_buttonHole = nullptr;
    CGPatternText* m_text = nullptr;
};

TEST_F(MovePastePreviewGlTest, HolesAndTextsShowAsThePieceDrawsThemAtTheMovedPlace) {
    for (const int flips : {0, 2}) {
        SCOPED_TRACE(flips ? "flipped both ways" : "no flip");
        std::vector<CGPPrimitive*> before;
        for (int i = 0; i < m_piece->GetPrimitiveCount(); ++i) before.push_back(m_piece->GetPrimitiveAt(i));
        CTMovePaste tool;
        tool.m_selPrimitives = {m_drill, m_buttonHole, m_text};
        tool.m_selPrimitiveSizes = {1, 1, 1};
        tool.OnMouseMove(0, Px({1400, 1000}));
        tool.OnRButtonDown(MK_RBUTTON, Px({1400, 1000}));
        ASSERT_EQ(tool.m_placing, 1);
        tool.OnMouseMove(0, Px(kStart));
        tool.OnLButtonDown(MK_LBUTTON, Px(kStart));
        ASSERT_EQ(tool.m_nStep, 1);
        ASSERT_EQ(tool.m_startPoint, kStart);
        for (int i = 0; i < flips; ++i) tool.OnRButtonDown(MK_RBUTTON, Px(kEnd));
        tool.OnMouseMove(0, Px(kEnd));
        ASSERT_EQ(tool.m_currentPoint, kEnd);

        m_gl.Clear(kPreviewBack);
        tool.ClearCursorTexts();
        tool.Draw(nullptr);
        const auto preview = Marked();

        // The copies the gesture makes there, drawn by the piece.
        tool.OnLButtonDown(MK_LBUTTON, Px(kEnd));
        ASSERT_EQ(tool.m_placing, 0);
        std::vector<CGPPrimitive*> made;
        for (int i = 0; i < m_piece->GetPrimitiveCount(); ++i)
            if (std::find(before.begin(), before.end(), m_piece->GetPrimitiveAt(i)) == before.end())
                made.push_back(m_piece->GetPrimitiveAt(i));
        ASSERT_EQ(made.size(), 3u);
        m_gl.Clear(kPreviewBack);
        const CViewTransform view = m_piece->GetPlacedView(m_style->GetViewScale());
        for (CGPPrimitive* p : made) {
            p->DrawWithColor(nullptr, m_piece->GetPlacement(), 1, kPreviewBack, view);
            p->DrawWithColor(nullptr, m_piece->GetPlacement(), 1, kPreviewMark, view);
        }
        const auto copies = Marked();
        EXPECT_EQ(preview, copies);

        // Each shows as a figure, not a dot: the drill's circle, the
        // buttonhole's long sides and the text's two glyphs.
        const int sx = flips ? -1 : 1, sy = flips ? -1 : 1;
        const auto at = [&](CPoint p) {
            return CPoint(kEnd.x + sx * (p.x - kStart.x), kEnd.y + sy * (p.y - kStart.y));
        };
        const auto around = [&](CPoint centre, int half) {
            const CPoint c = Px(at(centre));
            return CountIn(preview, c - CSize(half, half), c + CSize(half, half));
        };
        EXPECT_GT(around({300, 250}, 14), 40) << "drill hole";
        EXPECT_GT(around({300, 500}, 22), 40) << "buttonhole";
        // The glyphs hang from the text's anchor to the right and downwards.
        const CPoint glyphs = Px(at({250, 700}));
        EXPECT_GT(CountIn(preview, glyphs + CSize(1, 0), glyphs + CSize(34, 24)), 40) << "text";
    }
}

}  // namespace
