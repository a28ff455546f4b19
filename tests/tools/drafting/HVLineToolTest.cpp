// The horizontal and vertical line and the offset point on the tool harness,
// alone and as the pen hands them its right drags.
#include "DraftFixture.h"

#include "tooldialogs/MoveAmountDlg.h"
#include "tooldialogs/RectSizeDlg.h"
#include "tools/drafting/HVLine.h"

#include <cmath>

namespace {

class HVLineTool : public DraftTest {
protected:
    void SetUp() override {
        DraftTest::SetUp();
        m_draft.m_tools[ID_TOOL_HVLINE] = &m_hv;
        m_draft.m_classTools[kOffsetPointClass] = &m_offset;
    }
    void Enter(CTKSTool& tool, const std::string& text) {
        Type(tool, text);
        tool.OnEnterDown();
        tool.OnEnterUp();
    }
    // The base positions of the nodes of every line of the style.
    std::vector<std::vector<CPoint>> Lines() {
        std::vector<std::vector<CPoint>> out;
        for (CGDPLine* line : StyleElements<CGDPLine>()) {
            std::vector<CPoint> points;
            for (CGDPPoint* p : NodePoints(line)) points.push_back(p->GetPos(1));
            out.push_back(points);
        }
        return out;
    }
    using Lines_t = std::vector<std::vector<CPoint>>;
    CTHVLine m_hv;
    CTOffsetPoint m_offset;
};

TEST_F(HVLineTool, TypedLengthsGoTowardTheCursorAndTheRightPressTurnsTheCorner) {
    struct Case {
        const char* what;
        CPoint cursor;
        bool flip;
        Lines_t expected;
    } cases[] = {
        {"left and down", {5000, 14000}, false, {{{10000, 10000}, {7000, 10000}}, {{7000, 10000}, {7000, 12000}}}},
        {"right and up, corner turned over", {15000, 6000}, true,
         {{{10000, 10000}, {10000, 8000}}, {{10000, 8000}, {13000, 8000}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (CGDPLine* line : StyleElements<CGDPLine>()) m_style->DeleteCtrlPoint(line);
        Click(m_hv, {10000, 10000});
        ASSERT_EQ(m_hv.m_nStep, 1);
        Move(m_hv, c.cursor);
        m_draft.m_ptCursor = Px(c.cursor);
        if (c.flip) m_hv.OnRButtonDown(MK_RBUTTON, Px(c.cursor));
        Enter(m_hv, "30");
        EXPECT_EQ(m_hv.m_nStep, 1);
        Enter(m_hv, "20");
        EXPECT_EQ(m_hv.m_nStep, 0);
        Lines_t lines;
        for (const auto& l : Lines())
            if (!l.empty()) lines.push_back(l);
        EXPECT_EQ(lines, c.expected);
    }
    // The turned corner stays for the next use.
    EXPECT_EQ(m_hv.m_bHorizontalFirst, 0);
    EXPECT_EQ(m_doc.m_nPushes, 2);
    CheckModelInEverySize();
}

TEST_F(HVLineTool, AFreeSecondClickOpensTheDialogWhichMovesTheEndLive) {
    CPoint live;
    m_runner.ExpectDialog<CHVLineDlg>(IDD_HV_LINE_SIZE, [&](CHVLineDlg& dlg) {
        EXPECT_EQ(dlg.m_strWidth, "30");
        EXPECT_EQ(dlg.m_strHeight, "40");
        dlg.m_strWidth = "50";
        dlg.m_strHeight = "10";
        dlg.OnChangeSize();
        live = m_hv.m_SecondPick.m_pt;
        dlg.OnOK();
    });
    Click(m_hv, {10000, 10000});
    Click(m_hv, {7000, 14000});
    EXPECT_TRUE(m_runner.Problems().empty());
    // The drag went left and down; the typed lengths keep that direction.
    EXPECT_EQ(live, CPoint(5000, 11000));
    EXPECT_EQ(Lines(), (Lines_t{{{10000, 10000}, {5000, 10000}}, {{5000, 10000}, {5000, 11000}}}));
    // Cancelled, nothing is made.
    m_runner.ExpectDialog<CHVLineDlg>(IDD_HV_LINE_SIZE, [](CHVLineDlg& dlg) { dlg.OnCancel(); });
    Click(m_hv, {10000, 10000});
    Click(m_hv, {7000, 14000});
    EXPECT_EQ(m_hv.m_nStep, 0);
    EXPECT_EQ(Lines().size(), 2u);
    EXPECT_EQ(m_doc.m_nPushes, 1);
}

TEST_F(HVLineTool, OnATurnedPieceTheLinesFollowTheViewsAxes) {
    const double angle = 3.14159265358979 / 6;
    CGPattern* piece = Piece({{10000, 10000}, {14000, 10000}, {14000, 13000}, {10000, 13000}}, {0, 0}, angle);
    auto screenOf = [&](CPoint p) { return piece->PatternToScreen(p.x, p.y); };
    m_hv.OnMouseMove(0, screenOf({10000, 10000}));
    m_hv.OnLButtonDown(MK_LBUTTON, screenOf({10000, 10000}));
    ASSERT_EQ(m_hv.m_nStep, 1);
    ASSERT_EQ(m_hv.m_FirstPick.m_pPiece, piece);
    m_hv.OnMouseMove(0, screenOf({14000, 13000}));
    m_hv.OnLButtonDown(MK_LBUTTON, screenOf({14000, 13000}));
    EXPECT_EQ(m_hv.m_nStep, 0);
    auto curves = Primitives<CGAssistantCurve>(piece);
    ASSERT_EQ(curves.size(), 2u);
    // The corner lies level (on screen) with the start and square below the end.
    CGDPPoint* corner = NodePoints(curves[0]->GetLine())[1];
    const CPoint a = screenOf({10000, 10000}), b = screenOf({14000, 13000}), c = screenOf(corner->GetPos(1));
    EXPECT_LE(std::abs(c.y - a.y), 1);
    EXPECT_LE(std::abs(c.x - b.x), 1);
    for (int s = 0; s < 3; ++s) EXPECT_TRUE(piece->IsInSize(s, curves[1]));
    CheckModelInEverySize();
}

TEST_F(HVLineTool, TheOffsetPointTakesTypedXAndYWithAndWithoutGuideLines) {
    Point({10000, 10000});
    for (int guides : {0, 1}) {
        SCOPED_TRACE(guides);
        Click(m_offset, {10000, 10000});
        ASSERT_EQ(m_offset.m_nStep, 1);
        if (guides) m_offset.OnRButtonDown(MK_RBUTTON, Px({12000, 8000}));
        EXPECT_EQ(m_offset.m_bGuideLines, guides);
        Move(m_offset, {12000, 8000});
        m_draft.m_ptCursor = Px({12000, 8000});
        // The typed signs count for nothing: the cursor gives the direction.
        Enter(m_offset, "30");
        Enter(m_offset, "-20");
        EXPECT_EQ(m_offset.m_nStep, 0);
    }
    auto points = StyleElements<CGDPPoint>();
    // Each pass made a point there: the first shown on its own, the second
    // the corner of the two lines to it, which shows no mark of its own.
    int made = 0, shown = 0;
    for (CGDPPoint* p : points)
        if (p->GetPos(1) == CPoint(13000, 8000)) ++made, shown += p->IsVisible();
    EXPECT_EQ(made, 2);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(Lines(), (Lines_t{{{10000, 8000}, {13000, 8000}}, {{13000, 8000}, {13000, 10000}}}));
    EXPECT_EQ(m_doc.m_nPushes, 2);
    CheckModelInEverySize();
}

// After the X value the cursor shows it, and " CY=?" until something is
// typed for Y, then the Y text as it is typed.
TEST_F(HVLineTool, TheOffsetPointsCursorTextsShowTheXAndYTexts) {
    Point({10000, 10000});
    Click(m_offset, {10000, 10000});
    ASSERT_EQ(m_offset.m_nStep, 1);
    Move(m_offset, {12000, 8000});
    m_draft.m_ptCursor = Px({12000, 8000});
    Enter(m_offset, "30");
    auto texts = [&] {
        std::vector<std::string> out;
        for (const CCursorText& t : m_offset.m_PickState.m_CursorTexts)
            out.push_back(t.m_strText + (t.m_bHighlight ? "*" : ""));
        return out;
    };
    Move(m_offset, {12100, 8000});
    EXPECT_EQ(texts(), (std::vector<std::string>{" CX=30*", " CY=?*"}));
    Type(m_offset, "-2");
    Move(m_offset, {12200, 8000});
    EXPECT_EQ(texts(), (std::vector<std::string>{" CX=30*", " CY=-2*"}));
}

// Without the offset point in the catalog the pen's Shift right drag from a
// point hands over to nothing and says so.
TEST_F(HVLineTool, ThePensShiftRightDragWithoutTheOffsetPointIsNotAvailable) {
    Point({10000, 10000});
    m_draft.m_classTools.erase(kOffsetPointClass);
    m_pen.OnMouseMove(MK_SHIFT, Px({10000, 10000}));
    m_pen.OnRButtonDown(MK_SHIFT | MK_RBUTTON, Px({10000, 10000}));
    m_pen.OnMouseMove(MK_SHIFT | MK_RBUTTON, Px({10000, 14000}));
    m_pen.OnRButtonUp(MK_SHIFT, Px({10000, 14000}));
    EXPECT_EQ(m_pen.GetHelper(), nullptr);
    EXPECT_EQ(m_offset.m_nStep, 0);
    EXPECT_TRUE(StyleElements<CGDPLine>().empty());
}

TEST_F(HVLineTool, ThePenHandsRightDragsFromAPointToTheseTools) {
    Point({10000, 10000});
    auto rightDrag = [&](UINT shift) {
        m_pen.OnMouseMove(shift, Px({10000, 10000}));
        m_pen.OnRButtonDown(shift | MK_RBUTTON, Px({10000, 10000}));
        m_pen.OnMouseMove(shift | MK_RBUTTON, Px({10000, 14000}));
        m_pen.OnRButtonUp(shift, Px({10000, 14000}));
    };
    rightDrag(0);
    ASSERT_EQ(m_pen.GetHelper(), &m_hv);
    EXPECT_EQ(m_hv.m_nStep, 1);
    EXPECT_EQ(m_hv.m_FirstPick.m_nKind, PICK_POINT);
    m_hv.Cancel();
    EXPECT_EQ(m_pen.GetHelper(), nullptr);
    rightDrag(MK_SHIFT);
    // The offset point is the catalog's, found by its class name.
    ASSERT_EQ(m_pen.GetHelper(), &m_offset);
    EXPECT_EQ(m_offset.m_nStep, 1);
    EXPECT_EQ(m_offset.m_bGuideLines, 1);
    m_draft.m_ptCursor = Px({12000, 14000});
    Move(m_pen, {12000, 14000});
    Enter(m_pen, "10");
    Enter(m_pen, "20");
    EXPECT_EQ(m_pen.GetHelper(), nullptr);
    EXPECT_EQ(Lines(), (Lines_t{{{10000, 12000}, {11000, 12000}}, {{11000, 12000}, {11000, 10000}}}));
}

}  // namespace
