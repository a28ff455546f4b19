// The equal-angle grading tools and the distance dialog on the grading
// harness (three sizes, base size S1, the design file's bytes as undo entries).
#include "PointExpect.h"
#include "GradingFixture.h"
#include "DrawnCalls.h"

#include "geometry/PointsLines.h"
#include "model/elements/GSize.h"
#include "model/piece/GPCtrlPoint.h"
#include "tooldialogs/grading/DistanceDlg.h"
#include "tools/grading/EqualAngleGrade.h"
#include "widgets/grid/SizeValueGrid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// The base size is its group's base, so grade steps count from it.
template <class Tool>
class AngleToolTest : public GradingToolTest<Tool> {
protected:
    void SetUp() override {
        GradingToolTest<Tool>::SetUp();
        for (int s = 0; s < 3; ++s) this->m_style->GetSize(s)->SetGroupBase(s == 1);
        g_ShowGradePoints = 1;
    }
    // A rectangle 80 x 60 mm of grading corners turned as asked; corners but
    // the first move 1000 a size in x.
    CGPattern* Quad(double angle, CPoint offset = CPoint(40000, 0)) {
        return this->Piece({{0, 0}, {8000, 0}, {8000, 6000}, {0, 6000}}, offset, angle, 1000);
    }
};

using EqualAngleTest = AngleToolTest<CTEqualAngleGrade>;
using EqualAngleExtendTest = AngleToolTest<CTEqualAngleGrade_Extend>;
using EqualAngleXYTest = AngleToolTest<CTEqualAngleGrade_XY>;

}  // namespace

// The clicked corner keeps its base-size right angle in every size, on the
// line through the previous grade point that keeps the base direction; a size
// whose angle matches already stays exactly; one undo entry.
TEST_F(EqualAngleTest, TheCornerKeepsItsAngleInEverySize) {
    for (const double angle : {0.0, M_PI / 6}) {
        SCOPED_TRACE(angle);
        CGPattern* piece = Quad(angle, CPoint(40000, angle > 0 ? 40000 : 0));
        CGDPPoint *a = Corner(piece, 1), *p = Corner(piece, 2), *b = Corner(piece, 3);
        SetSizes(a, {8000, 0}, {8000, 0}, {8000, 0});
        SetSizes(p, {8200, 5800}, {8000, 6000}, {8000, 6000});
        SetSizes(b, {0, 5500}, {0, 6000}, {0, 6000});
        m_bytes.m_entries.clear();
        const std::vector<BYTE> before = Bytes();
        Click(m_tool, PieceAt(piece, {8000, 6000}));
        ASSERT_EQ(m_bytes.m_entries.size(), 1u);
        EXPECT_EQ(m_bytes.m_entries.back(), before);
        ExpectNearPoint(p->GetPos(0), {8000, 5500}, "size 0");
        EXPECT_EQ(p->GetPos(1), CPoint(8000, 6000));
        EXPECT_EQ(p->GetPos(2), CPoint(8000, 6000)) << "a matching size stays exactly";
        EXPECT_NEAR(LineAngleDiff(p->GetPos(0), b->GetPos(0), p->GetPos(0), a->GetPos(0)), M_PI / 2, 1e-3);
        piece = nullptr;
    }
}

// The hovered grade point shows by its own control point mark, placed as its
// piece is: in the pick's size for the one-click tool, in the base size for
// the three-click tools.
static void ExpectOwnMarkOverGradePoint(CTKSTool& tool, CGStyle* style, CGPattern* piece, bool inBase) {
    const CPickInfo& pick = tool.m_PickState.m_Pick;
    ASSERT_NE(pick.m_Elem.m_pCtrlPoint, nullptr);
    CRecordingDC drawn, own;
    tool.Draw(&drawn);
    pick.m_Elem.m_pCtrlPoint->Draw(&own, inBase ? style->GetBaseSizeIndex() : pick.m_nSize, piece->GetPlacement(),
                                   g_MarkColor1, piece->GetPlacedView(style->GetViewScale()));
    EXPECT_TRUE(DrawsWithin(drawn, own));
}

TEST_F(EqualAngleTest, TheHoveredGradePointShowsByItsOwnMark) {
    CGPattern* piece = Quad(M_PI / 6);
    Move(m_tool, PieceAt(piece, {8000, 6000}));
    ExpectOwnMarkOverGradePoint(m_tool, m_style, piece, false);
}

TEST_F(EqualAngleExtendTest, TheHoveredGradePointShowsByItsOwnMark) {
    CGPattern* piece = Quad(M_PI / 6);
    Move(m_tool, PieceAt(piece, {8000, 0}));
    ExpectOwnMarkOverGradePoint(m_tool, m_style, piece, true);
}

// The points picked so far stand out by square marks of the square-mark
// size setting (not the dot's), in the pick colour, at their base-size
// places: the first after one click, both after two.
TEST_F(EqualAngleExtendTest, ThePickedPointsShowSquareMarks) {
    CGPattern* piece = Quad(M_PI / 6);
    const int dot = g_PointDotSize, square = g_PointMarkSize3;
    g_PointDotSize = 2;
    g_PointMarkSize3 = 7;
    CMarkProbe<CTEqualAngleGrade_Extend> probe;
    const auto marked = [&](CGDPPoint* point, int size) {
        CRecordingDC drawn, mark;
        m_tool.Draw(&drawn);
        const CPoint at = point->GetPos(m_style->GetBaseSizeIndex());
        probe.DrawSquareMark(piece, &mark, at.x, at.y, g_MarkColor1, size);
        return DrawsWithin(drawn, mark);
    };
    Click(m_tool, PieceAt(piece, {8000, 0}));
    ASSERT_EQ(m_tool.m_nStep, 1);
    Move(m_tool, {90000, 90000});
    EXPECT_TRUE(marked(Corner(piece, 1), 7));
    EXPECT_FALSE(marked(Corner(piece, 1), 2));
    EXPECT_FALSE(marked(Corner(piece, 0), 7));
    Click(m_tool, PieceAt(piece, {0, 0}));
    ASSERT_EQ(m_tool.m_nStep, 2);
    Move(m_tool, {90000, 90000});
    EXPECT_TRUE(marked(Corner(piece, 1), 7));
    EXPECT_TRUE(marked(Corner(piece, 0), 7));
    g_PointDotSize = dot;
    g_PointMarkSize3 = square;
}

// The prompts say each step: the equal-angle tool its one click; the
// three-point tools their end, then the vertex, then the other end, after
// each click.
TEST_F(EqualAngleTest, ItsPromptAsksForTheCorner) {
    CGPattern* piece = Quad(0);
    m_draft.m_prompts.clear();
    Move(m_tool, PieceAt(piece, {8000, 6000}));
    ASSERT_FALSE(m_draft.m_prompts.empty());
    EXPECT_EQ(m_draft.m_prompts.back(), IDS_PROMPT_EQUAL_ANGLE);
}

TEST_F(EqualAngleExtendTest, ItsPromptsFollowItsSteps) {
    CGPattern* piece = Quad(0);
    const struct {
        CPoint click;
        UINT prompt;
    } steps[] = {{{8000, 0}, IDS_PROMPT_EQUAL_ANGLE_VERTEX}, {{0, 0}, IDS_PROMPT_EQUAL_ANGLE_OTHER}};
    m_draft.m_prompts.clear();
    Move(m_tool, {90000, 90000});
    ASSERT_FALSE(m_draft.m_prompts.empty());
    EXPECT_EQ(m_draft.m_prompts.back(), IDS_PROMPT_EQUAL_ANGLE_END);
    for (const auto& s : steps) {
        Click(m_tool, PieceAt(piece, s.click));
        Move(m_tool, {90000, 90000});
        EXPECT_EQ(m_draft.m_prompts.back(), s.prompt);
    }
}

// What is refused pushes nothing and changes nothing: a corner whose
// neighbouring grade points are one point, and a grade point of curve type.
TEST_F(EqualAngleTest, RefusedPointsChangeNothing) {
    CGPattern* piece = Quad(0.0);
    auto* border = BorderOf(piece);
    const struct {
        const char* what;
        std::function<void()> prepare;
    } cases[] = {
        {"two grade points only", [&] { border->GetCtrlPointByIndex(0)->m_bGrading = 0; border->GetCtrlPointByIndex(3)->m_bGrading = 0; }},
        {"a curve point", [&] { border->GetCtrlPointByIndex(2)->m_nType = CPT_CURVE; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.prepare();
        const std::vector<BYTE> prepared = Bytes();
        Click(m_tool, PieceAt(piece, {8000, 6000}));
        EXPECT_TRUE(m_bytes.m_entries.empty());
        EXPECT_EQ(Bytes(), prepared);
    }
}

// Extend: the regraded point goes onto the ray that keeps the base angle at
// the vertex, at the dialog's distance per size: 0 puts it on the vertex, a
// negative distance on the other side; the base entry is not used.
TEST_F(EqualAngleExtendTest, TheDialogsDistancesPlaceThePoint) {
    CGPattern* piece = Quad(M_PI / 6);
    CGDPPoint *p = Corner(piece, 1), *v = Corner(piece, 0);
    const std::vector<BYTE> before = Bytes();
    m_runner.ExpectDialog<CDistanceDlg>(IDD_DISTANCE, [](CDistanceDlg& dlg) {
        // The dialog opens on grade steps, the base cell 0.
        EXPECT_DOUBLE_EQ(std::stod(dlg.GetGrid()->GetCellText(1, 2, 1)), 0.0);
        dlg.m_bGradeSteps = 0;
        dlg.OnGradeSteps();
        dlg.GetGrid()->SetCellText(1, 2, 0, "0");
        dlg.GetGrid()->SetCellText(1, 2, 1, "99");
        dlg.GetGrid()->SetCellText(1, 2, 2, "-50");
        dlg.OnOK();
    });
    Click(m_tool, PieceAt(piece, {8000, 0}));
    Click(m_tool, PieceAt(piece, {0, 0}));
    Click(m_tool, PieceAt(piece, {0, 6000}));
    EXPECT_EQ(m_runner.PendingScripts(), 0u);
    ASSERT_EQ(m_bytes.m_entries.size(), 1u);
    EXPECT_EQ(m_bytes.m_entries.back(), before);
    ExpectNearPoint(p->GetPos(0), v->GetPos(0), "distance 0: on the vertex");
    EXPECT_EQ(p->GetPos(1), CPoint(8000, 0));
    // Corner 3 moved to x 1000 in size 2: the side turns with it, the point 50 mm behind the vertex.
    const CPoint e2 = Corner(piece, 3)->GetPos(2);
    const double side = std::atan2(double(e2.y), double(e2.x)) - M_PI / 2;
    ExpectNearPoint(p->GetPos(2), {static_cast<int>(std::lround(-5000 * std::cos(side))), static_cast<int>(std::lround(-5000 * std::sin(side)))},
             "negative distance");
    EXPECT_EQ(m_tool.m_nStep, 0);
}

// A cancelled dialog, a click on another piece and a box leave everything.
TEST_F(EqualAngleExtendTest, CancelAndStrayClicksChangeNothing) {
    CGPattern* piece = Quad(0.0);
    CGPattern* other = Piece({{0, 0}, {4000, 0}, {4000, 4000}}, {0, 30000});
    const std::vector<BYTE> before = Bytes();
    Click(m_tool, PieceAt(piece, {8000, 0}));
    Click(m_tool, PieceAt(other, {4000, 0}));
    EXPECT_EQ(m_tool.m_nStep, 1);
    Press(m_tool, {90000, 90000});
    EXPECT_EQ(m_tool.m_bBoxPick, 1);
    Release(m_tool, {95000, 95000});
    EXPECT_EQ(m_tool.m_bBoxPick, 0);
    EXPECT_EQ(m_tool.m_nStep, 1);
    m_runner.ExpectDialog<CDistanceDlg>(IDD_DISTANCE, [](CDistanceDlg& dlg) { dlg.OnCancel(); });
    Click(m_tool, PieceAt(piece, {0, 0}));
    Click(m_tool, PieceAt(piece, {0, 6000}));
    EXPECT_EQ(m_runner.PendingScripts(), 0u);
    EXPECT_TRUE(m_bytes.m_entries.empty());
    EXPECT_EQ(Bytes(), before);
    EXPECT_EQ(m_tool.m_nStep, 0);
}

// XY on a turned piece: the point moves along the work area's X axis (Y
// after Shift) onto the ray keeping the base angle at the vertex; Shift
// toggles once per press and the mode outlives the tool.
TEST_F(EqualAngleXYTest, ThePointMovesAlongOneWorkAreaAxis) {
    EXPECT_EQ(m_tool.m_bAlongX, 1);
    m_tool.OnShiftDown();
    m_tool.OnShiftDown();
    EXPECT_EQ(m_tool.m_bAlongX, 0);
    EXPECT_EQ(m_draft.m_nCursor, IDC_CURSOR_EQUAL_ANGLE_Y);
    m_tool.OnShiftUp();
    m_tool.OnShiftDown();
    m_tool.OnShiftUp();
    m_tool.Deactivate();
    m_tool.Activate();
    EXPECT_EQ(m_tool.m_bAlongX, 1);
    for (const int alongX : {1, 0}) {
        SCOPED_TRACE(alongX);
        m_tool.m_bAlongX = alongX;
        CGPattern* piece = Quad(M_PI / 6, CPoint(40000, alongX ? 0 : 40000));
        CGDPPoint *p = Corner(piece, 1), *v = Corner(piece, 0), *e = Corner(piece, 3);
        std::vector<CPoint> was;
        for (int s = 0; s < 3; ++s) was.push_back(p->GetPos(s));
        Click(m_tool, PieceAt(piece, {8000, 0}));
        Click(m_tool, PieceAt(piece, {0, 0}));
        Click(m_tool, PieceAt(piece, {0, 6000}));
        EXPECT_EQ(p->GetPos(1), was[1]);
        for (int s : {0, 2}) {
            EXPECT_NEAR(LineAngleDiff(v->GetPos(s), e->GetPos(s), v->GetPos(s), p->GetPos(s)), 3 * M_PI / 2, 1e-3)
                << "size " << s;
            const CPoint moved = piece->RotatePoint(p->GetPos(s).x - was[s].x, p->GetPos(s).y - was[s].y);
            // The 1 mm axis step is rounded to model units: a turn of a few tenths of a degree.
            const int along = std::abs(alongX ? moved.x : moved.y), across = std::abs(alongX ? moved.y : moved.x);
            EXPECT_GT(along, 10) << "size " << s;
            EXPECT_LE(across, 2 + along / 100) << "size " << s;
        }
    }
}

// The distance dialog: one size group hides "所有组"; "各码相等" in step
// display shows 0 everywhere and OK gives every size the base value; "均码"
// outside the value column does nothing.
TEST_F(GradingTest, DistanceDialogPanel) {
    for (int s = 0; s < 3; ++s) m_style->GetSize(s)->SetGroupBase(s == 1);
    CDistanceDlg dlg;
    CScriptDialogSite site;
    dlg.m_Values = {1000, 1500, 2200};
    dlg.AttachSite(&site);
    dlg.OnInitDialog();
    EXPECT_FALSE(site.Control(IDC_DIST_ALL_GROUPS).visible);
    auto cell = [&](int line) { return std::stod(dlg.GetGrid()->GetCellText(1, 2, line)); };
    EXPECT_DOUBLE_EQ(cell(0), -5.0);
    EXPECT_DOUBLE_EQ(cell(1), 0.0);
    EXPECT_DOUBLE_EQ(cell(2), 7.0);
    dlg.GetGrid()->SetCurrentCell(1, 1, 0);
    dlg.OnEvenGrade();
    EXPECT_DOUBLE_EQ(cell(0), -5.0);
    dlg.OnEqualAllSizes();
    for (int line = 0; line < 3; ++line) EXPECT_DOUBLE_EQ(cell(line), 0.0);
    dlg.OnOK();
    EXPECT_EQ(dlg.GetResult(), IDOK);
    EXPECT_EQ(dlg.m_Values, (std::vector<int>{1500, 1500, 1500}));
}
