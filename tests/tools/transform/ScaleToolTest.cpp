// The scale tool on the drafting harness with the design file's bytes as undo
// entries: measuring a piece line, two points or a drafting line, the scale
// dialogs' ratio and length texts, the scopes of a piece measure, the
// drafting area's scaling, and the answers that change nothing.
#include "DrawnCalls.h"
#include "PieceBytesFixture.h"

#include "common/CornerPiece.h"

#include "model/elements/GDPText.h"
#include "settings/ViewSettings.h"
#include "tooldialogs/transform/ScaleRulerDlg.h"
#include "tools/transform/Scale.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <vector>

namespace {

class ScaleTool : public PieceBytesTest {
public:  // the case tables drive the fixture
    void SetUp() override {
        PieceBytesTest::SetUp();
        g_ShowPieces = 1;
        m_draft.m_tools[ID_TOOL_SCALE] = &m_tool;
        m_tool.Activate();
        // A: 100 x 50 mm, its right side 5 mm further out a size, turned 30°.
        m_a = AddPlacedRectPiece(m_style, {0, 0}, 10000, 5000, 500);
        m_a->SetPlacement(1, CPoint(0, 0), CPoint(0, 0), 3.14159265358979 / 6);
        // B: 60 x 50 mm further right, ungraded.
        m_b = AddPlacedRectPiece(m_style, {-30000, 0}, 6000, 5000, 0);
    }
    void Again() {
        TearDown();
        SetUp();
    }
    // A click at a point of a piece's frame (or the drafting area's).
    void ClickOn(CGPattern* piece, CPoint at) {
        const CPoint px = piece ? piece->PatternToScreen(at.x, at.y) : Px(at);
        m_tool.OnMouseMove(0, px);
        m_tool.OnLButtonDown(MK_LBUTTON, px);
        m_tool.OnLButtonUp(0, px);
    }
    // The next scale dialog answered with a ratio text (OK), or cancelled for null.
    template <class Dlg>
    void AnswerRatio(UINT id, const char* ratio, int scope = 0, int* oldLength = nullptr) {
        m_runner.ExpectDialog<Dlg>(id, [=](Dlg& dlg) {
            if (oldLength) *oldLength = dlg.m_nOldLength;
            if constexpr (std::is_same_v<Dlg, CScaleRulerScopeDlg>) dlg.m_nScope = scope;
            if (!ratio) {
                dlg.OnCancel();
                return;
            }
            dlg.m_strRatio = ratio;
            dlg.OnOK();
            if (!dlg.IsEnded()) dlg.OnCancel();
        });
    }
    static std::vector<std::vector<CPoint>> PointPositions(const CGPattern* piece) {
        std::vector<std::vector<CPoint>> out;
        for (POSITION pos = piece->GetFirstCtrlPointPosition(); pos;)
            if (auto* p = dynamic_cast<CGDPPoint*>(piece->GetNextCtrlPoint(pos))) {
                out.emplace_back();
                for (int s = 0; s < p->GetPosCount(); ++s) out.back().push_back(p->GetPos(s));
            }
        return out;
    }
    // The extent of the border's four corners in the base size (the
    // border's box counts its last unit in).
    CSize BaseExtent(CGPattern* piece) const {
        const int base = m_style->GetBaseSizeIndex();
        int left = INT_MAX, right = INT_MIN, top = INT_MAX, bottom = INT_MIN;
        for (int i = 0; i < 4; ++i) {
            const CPoint p = BorderCorner(piece, i, base);
            left = std::min(left, p.x);
            right = std::max(right, p.x);
            top = std::min(top, p.y);
            bottom = std::max(bottom, p.y);
        }
        return CSize(right - left, bottom - top);
    }
    int BaseWidth(CGPattern* piece) const { return BaseExtent(piece).cx; }
    CPoint BaseCentre(CGPattern* piece) {
        const CRect r = piece->GetSizeBounds(m_style->GetBaseSizeIndex());
        return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }

    CTScale m_tool;
    CGPattern* m_a = nullptr;
    CGPattern* m_b = nullptr;
};

TEST(ScaleModelValue, TruncatesTowardZero) {
    struct Case {
        int value;
        double factor;
        int scaled;
    };
    const Case cases[] = {{-15, 1.1, -16}, {15, 1.1, 16}, {5, 0.5, 2}, {-5, 0.5, -2}, {333, 0.5, 166}, {0, 7.0, 0}};
    for (const Case& c : cases) EXPECT_EQ(ScaleModelValue(c.value, c.factor), c.scaled) << c.value << " x " << c.factor;
}

TEST_F(ScaleTool, DialogKeepsLengthAndRatioInStep) {
    CScaleRulerDlg dlg;
    dlg.m_nOldLength = 10000;  // 100 mm
    dlg.OnInitDialog();
    EXPECT_EQ(dlg.m_strOldLength, "100");
    EXPECT_EQ(dlg.m_strNewLength, "100");
    EXPECT_EQ(dlg.m_strRatio, "100.0");
    dlg.m_strNewLength = "150";
    dlg.OnChangeNewLength();
    EXPECT_EQ(dlg.m_strRatio, "150.00");
    dlg.m_strRatio = "50";
    dlg.OnChangeRatio();
    EXPECT_EQ(dlg.m_strNewLength, "50");
    // Less than 0.005 % off shows as unchanged and gives 1.0.
    dlg.m_strNewLength = "100.004";
    dlg.OnChangeNewLength();
    EXPECT_EQ(dlg.m_strRatio, "100.00");
    dlg.OnOK();
    EXPECT_TRUE(dlg.IsEnded());
    EXPECT_DOUBLE_EQ(dlg.m_dRatio, 1.0);

    // A fraction of a model unit is dropped, not rounded: 3.33 mm at 50 %.
    CScaleRulerScopeDlg scope;
    scope.m_nOldLength = 333;
    scope.OnInitDialog();
    EXPECT_EQ(scope.m_nScope, SCALE_SCOPE_PIECE);
    scope.m_strRatio = "50";
    scope.OnChangeRatio();
    EXPECT_EQ(scope.m_strNewLength, "1.66");
    scope.OnOK();
    EXPECT_DOUBLE_EQ(scope.m_dRatio, 0.5);

    // Unopened OK gives 1.0; an old length of 0 relates to nothing: no ratio
    // shows and OK is refused.
    CScaleRulerDlg untouched;
    untouched.m_nOldLength = 2500;
    untouched.OnInitDialog();
    untouched.OnOK();
    EXPECT_DOUBLE_EQ(untouched.m_dRatio, 1.0);
    CScaleRulerDlg zero;
    zero.OnInitDialog();
    EXPECT_EQ(zero.m_strRatio, "");
    zero.m_strNewLength = "10";
    zero.OnChangeNewLength();
    EXPECT_EQ(zero.m_strRatio, "");
    zero.OnOK();
    EXPECT_FALSE(zero.IsEnded());
}

TEST_F(ScaleTool, PieceLineScalesAboutItsBoxCentreKeepingTheGrades) {
    const int base = m_style->GetBaseSizeIndex();
    const std::vector<BYTE> before = Bytes();
    const CPoint centre = BaseCentre(m_a);
    const auto old = PointPositions(m_a), oldB = PointPositions(m_b);
    int measured = 0;
    AnswerRatio<CScaleRulerScopeDlg>(IDD_SCALE_RULER_SCOPE, "110", SCALE_SCOPE_PIECE, &measured);
    // The bottom edge, 100 mm: the whole segment, wherever it is clicked.
    ClickOn(m_a, {2000, 0});
    EXPECT_TRUE(m_runner.Problems().empty());
    EXPECT_EQ(measured, 10000);
    EXPECT_EQ(m_tool.m_nStep, 0);
    const CPoint after = BaseCentre(m_a);
    EXPECT_LE(std::abs(after.x - centre.x) + std::abs(after.y - centre.y), 1);
    EXPECT_EQ(BaseExtent(m_a), CSize(11000, 5500));
    const auto now = PointPositions(m_a);
    ASSERT_EQ(now.size(), old.size());
    for (std::size_t i = 0; i < now.size(); ++i)
        for (std::size_t s = 0; s < now[i].size(); ++s) {
            const CSize was(old[i][s].x - old[i][base].x, old[i][s].y - old[i][base].y);
            const CSize is(now[i][s].x - now[i][base].x, now[i][s].y - now[i][base].y);
            EXPECT_EQ(is, was) << "point " << i << " size " << s;
        }
    EXPECT_EQ(PointPositions(m_b), oldB);
    ExpectOneEntryOf(before);
}

// The piece line a click would measure stands out one pixel wider than the
// piece's own lines; the line from the first point is drawn as they are.
TEST_F(ScaleTool, TheLineToMeasureIsOneWiderThanThePiecesLines) {
    g_LineThickness = 1.0f;  // the fixture's set-up puts the settings back
    const int own = PieceLinePenWidth(m_b);
    ASSERT_GT(own, 0);
    m_tool.OnMouseMove(0, m_b->PatternToScreen(3000, 0));
    std::vector<int> drawn = PolylinePenWidths(m_tool);
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.back(), own + 1) << "the bottom edge under the cursor";
    ClickOn(m_b, {0, 0});
    ASSERT_EQ(m_tool.m_nStep, 1);
    m_tool.OnMouseMove(0, m_b->PatternToScreen(3000, 2500));
    drawn = PolylinePenWidths(m_tool);
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.back(), own) << "the line from the first point";
    m_tool.Cancel();
}

TEST_F(ScaleTool, TwoPointsMeasureTheirDistance) {
    // Two corners of B across its diagonal: 60 x 50 mm.
    int measured = 0;
    AnswerRatio<CScaleRulerScopeDlg>(IDD_SCALE_RULER_SCOPE, nullptr, 0, &measured);
    ClickOn(m_b, {0, 0});
    EXPECT_EQ(m_tool.m_nStep, 1);
    // A spot of the piece that is no point is ignored.
    ClickOn(m_b, {3000, 2500});
    EXPECT_EQ(m_tool.m_nStep, 1);
    const std::vector<BYTE> before = Bytes();
    ClickOn(m_b, {6000, 5000});
    EXPECT_TRUE(m_runner.Problems().empty());
    EXPECT_EQ(measured, 7810);
    EXPECT_EQ(m_tool.m_nStep, 0);
    ExpectUntouched(before);
}

TEST_F(ScaleTool, ScopesNeverScaleShadows) {
    struct Case {
        int scope;
        bool a, b, hidden;
    };
    const Case cases[] = {{SCALE_SCOPE_PIECE, true, false, false},
                          {SCALE_SCOPE_SHOWN, true, true, false},
                          {SCALE_SCOPE_ALL, true, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scope);
        Again();
        CGPattern* hidden = AddPlacedRectPiece(m_style, {0, -20000}, 4000, 4000, 0);
        hidden->SetShownInWorkArea(0);
        CGPattern* shadow = AddPlacedRectPiece(m_style, {0, 20000}, 4000, 4000, 0);
        shadow->SetShadowFlag(1);
        const int widthA = BaseWidth(m_a), widthB = BaseWidth(m_b);
        const int widthHidden = BaseWidth(hidden), widthShadow = BaseWidth(shadow);
        AnswerRatio<CScaleRulerScopeDlg>(IDD_SCALE_RULER_SCOPE, "200", c.scope);
        ClickOn(m_a, {5000, 0});
        EXPECT_TRUE(m_runner.Problems().empty());
        EXPECT_EQ(BaseWidth(m_a), c.a ? 2 * widthA : widthA);
        EXPECT_EQ(BaseWidth(m_b), c.b ? 2 * widthB : widthB);
        EXPECT_EQ(BaseWidth(hidden), c.hidden ? 2 * widthHidden : widthHidden);
        EXPECT_EQ(BaseWidth(shadow), widthShadow);
        EXPECT_EQ(m_bytes.m_entries.size(), 1u);
    }
}

TEST_F(ScaleTool, DraftingLineScalesTheBaseSizeAndKeepsEachSizesGrade) {
    const int base = m_style->GetBaseSizeIndex();
    ASSERT_EQ(m_style->GetSizeCount(), 3);
    ASSERT_EQ(base, 1);
    // Graded in S, M, L: 300 a size and -200 a size along x.
    CGDPPoint* a = Point({-15, 1000}, 300);
    CGDPPoint* b = Point({15, 21000}, -200);
    Line({a, b});
    LOGFONT font{};
    font.lfHeight = 500;
    font.lfWeight = FW_NORMAL;
    font.SetFaceName("Courier New");
    auto* text = new CGDPText(m_style, 0, 1);
    text->SetTextAttributes(CPoint(1000, -15), "Front", font);
    m_style->AddCtrlPoint(text);
    const std::vector<BYTE> before = Bytes();
    int measured = 0;
    AnswerRatio<CScaleRulerDlg>(IDD_SCALE_RULER, "110", 0, &measured);
    Click(m_tool, {0, 11000});
    EXPECT_TRUE(m_runner.Problems().empty());
    EXPECT_EQ(measured, 20000);
    // The base size scaled (truncated toward zero), S and L at their grade
    // differences to it.
    const CPoint wantA[] = {{-316, 1100}, {-16, 1100}, {284, 1100}};
    const CPoint wantB[] = {{216, 23100}, {16, 23100}, {-184, 23100}};
    for (int s = 0; s < 3; ++s) {
        EXPECT_EQ(a->GetPos(s), wantA[s]) << s;
        EXPECT_EQ(b->GetPos(s), wantB[s]) << s;
    }
    EXPECT_EQ(text->GetPosition(), CPoint(1100, -16));
    // Pieces are left alone by a drafting measure.
    EXPECT_EQ(BaseWidth(m_a), 10000);
    ExpectOneEntryOf(before);
}

TEST_F(ScaleTool, AnswersThatScaleNothingPushNothing) {
    struct Case {
        const char* name;
        const char* ratio;  // null: Cancel
    };
    const Case cases[] = {
        {"cancel", nullptr}, {"zero", "0"}, {"not a number", "abc"}, {"negative", "-50"},
        {"beyond the file's range", "1e9"}, {"infinite", "1e400"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Again();
        CGDPPoint* a = Point({0, 1000});
        CGDPPoint* b = Point({0, 21000});
        Line({a, b});
        const std::vector<BYTE> before = Bytes();
        AnswerRatio<CScaleRulerScopeDlg>(IDD_SCALE_RULER_SCOPE, c.ratio);
        ClickOn(m_a, {5000, 0});
        AnswerRatio<CScaleRulerDlg>(IDD_SCALE_RULER, c.ratio);
        Click(m_tool, {0, 11000});
        EXPECT_TRUE(m_runner.Problems().empty());
        EXPECT_EQ(m_tool.m_nStep, 0);
        ExpectUntouched(before);
    }
    // Two clicks on one point measure 0: OK is refused and the script cancels.
    Again();
    Point({0, 1000});
    const std::vector<BYTE> before = Bytes();
    AnswerRatio<CScaleRulerDlg>(IDD_SCALE_RULER, "150");
    Click(m_tool, {0, 1000});
    EXPECT_EQ(m_tool.m_nStep, 1);
    Click(m_tool, {0, 1000});
    EXPECT_TRUE(m_runner.Problems().empty());
    ExpectUntouched(before);
    // Esc after the first point goes back to the start.
    Click(m_tool, {0, 1000});
    m_tool.Cancel();
    EXPECT_EQ(m_tool.m_nStep, 0);
    EXPECT_EQ(m_runner.PendingScripts(), 0u);
}

}  // namespace
