// The point tool on the tool harness: the measure stretch and its typed or
// dialog-placed lengths, equal-division snapping, nodes at crossings and at
// existing points, offset points that keep their offset in every size, and
// clicks that change nothing leaving no undo entry.
#include "DraftFixture.h"

#include "model/file/StyleFile.h"
#include "settings/ToolSettings.h"
#include "settings/ViewSettings.h"
#include "tooldialogs/drafting/AddPointOnLineDlg.h"
#include "tooldialogs/MoveAmountDlg.h"
#include "tools/drafting/InsertPoint.h"

#include <algorithm>
#include <utility>
#include <cmath>
#include <functional>

namespace {

class InsertPointTool : public DraftTest {
protected:
    void SetUp() override {
        DraftTest::SetUp();
        // A straight line A-B-C along y = 1000 with shown points.
        m_a = Point({1000, 1000});
        m_b = Point({5000, 1000});
        m_c = Point({9000, 1000});
        m_line = Line({m_a, m_b, m_c});
    }
    std::vector<BYTE> Bytes() { return WriteStyleBytes(*m_style, 1); }
    // The cursor rests at the model point (typed input re-runs the move there).
    void Hover(CPoint model) {
        m_draft.m_ptCursor = Px(model);
        Move(m_tool, model);
    }
    std::vector<CPoint> LineNodes(CGDPLine* line) {
        std::vector<CPoint> out;
        for (CGDPPoint* p : NodePoints(line)) out.push_back(p->GetPos(1));
        return out;
    }
    // One click's account: the entry it pushed stays only when it changed the style.
    void ExpectClickLeftNothing(const std::vector<BYTE>& before, int pushes, int drops) {
        EXPECT_TRUE(Bytes() == before);
        EXPECT_EQ(m_doc.m_nPushes - pushes, m_doc.m_nUndoDrops - drops) << "an entry for a click that changed nothing";
    }

    CTInsertPointAtCurve m_tool;
    CGDPPoint *m_a = nullptr, *m_b = nullptr, *m_c = nullptr;
    CGDPLine* m_line = nullptr;
};

using Points = std::vector<CPoint>;

// The stretch runs from the node nearest the cursor to the line's end on the
// cursor's side, measured from its end nearer the cursor: a typed length
// puts a node there; a length beyond the stretch makes nothing.
TEST_F(InsertPointTool, TypedLengthsAlongTheMeasureStretch) {
    struct Case {
        const char* what;
        CPoint cursor;
        Points stretch;
        CPoint reference;
        const char* typed;
        bool made;
        CPoint node;
    } cases[] = {
        {"beyond the stretch", {4000, 1000}, {{1000, 1000}, {5000, 1000}}, {5000, 1000}, "50", false, {}},
        {"between A and B, nearer B", {4000, 1000}, {{1000, 1000}, {5000, 1000}}, {5000, 1000}, "5", true, {4500, 1000}},
        {"nearer A: the whole line from A", {1600, 1000}, {{1000, 1000}, {9000, 1000}}, {1000, 1000}, "2", true,
         {1200, 1000}},
        {"nearer C: typed 50 from C", {8000, 1000}, {{1000, 1000}, {9000, 1000}}, {9000, 1000}, "50", true,
         {4000, 1000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto before = Bytes();
        const int pushes = m_doc.m_nPushes, drops = m_doc.m_nUndoDrops;
        const auto nodesBefore = LineNodes(m_line);
        Hover(c.cursor);
        ASSERT_EQ(m_tool.m_PickState.m_Pick.m_nKind, PICK_ON_LINE);
        ASSERT_GE(m_tool.m_Stretch.GetCount(), 2);
        EXPECT_EQ(m_tool.m_Stretch.GetHead(), c.stretch.front());
        EXPECT_EQ(m_tool.m_Stretch.GetTail(), c.stretch.back());
        EXPECT_EQ(m_tool.m_ptRefEnd, c.reference);
        Type(m_tool, c.typed);
        Click(m_tool, c.cursor);
        if (!c.made) {
            ExpectClickLeftNothing(before, pushes, drops);
            continue;
        }
        EXPECT_EQ(m_doc.m_nPushes, pushes + 1);
        EXPECT_EQ(m_doc.m_nUndoDrops, drops);
        auto nodes = LineNodes(m_line);
        ASSERT_EQ(nodes.size(), nodesBefore.size() + 1);
        EXPECT_NE(std::find(nodes.begin(), nodes.end(), c.node), nodes.end());
    }
    CheckModelInEverySize();
}

// A point put on a line is marked in the colour of new lines, shown; the
// line's nodes made before stay as they were. A point once took the view's
// white, and its dot cut every line through it.
TEST_F(InsertPointTool, APointPutOnALineIsMarkedInTheLineColour) {
    const COLORREF kept = g_LineColor;
    g_LineColor = RGB(0, 0, 200);
    Hover({4000, 1000});
    Type(m_tool, "5");
    Click(m_tool, {4000, 1000});
    CGDPPoint* made = nullptr;
    for (CGDPPoint* p : NodePoints(m_line))
        if (p->GetPos(1) == CPoint(4500, 1000)) made = p;
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetColor(), RGB(0, 0, 200));
    EXPECT_TRUE(made->IsVisible());
    g_LineColor = kept;
}

// Over a line a typed length is taken by the click; Enter there opens the
// offset dialog at the picked position instead (X and Y 0), and its OK makes
// a free point that far from it, the typed length dropped with the pick.
TEST_F(InsertPointTool, OverALineEnterOpensTheOffsetDialogAndTheClickTakesTheTypedLength) {
    Hover({4000, 1000});
    ASSERT_EQ(m_tool.m_PickState.m_Pick.m_nKind, PICK_ON_LINE);
    Type(m_tool, "5");
    m_runner.ExpectDialog<CMoveAmountDlg>(IDD_OFFSET, [](CMoveAmountDlg& d) {
        EXPECT_EQ(d.m_strX, "0");
        EXPECT_EQ(d.m_strY, "0");
        d.m_strY = "2";
        d.OnChangeXY();
        d.OnOK();
    });
    const auto nodesBefore = LineNodes(m_line);
    const int points = m_style->GetCtrlPointCount();
    m_tool.OnEnterDown();
    m_tool.OnEnterUp();
    EXPECT_TRUE(m_runner.Problems().empty());
    EXPECT_EQ(LineNodes(m_line), nodesBefore);
    EXPECT_EQ(m_style->GetCtrlPointCount(), points + 1);
    EXPECT_TRUE(m_tool.m_strTyped.empty());
    Hover({4000, 1000});
    Type(m_tool, "5");
    Click(m_tool, {4000, 1000});
    const auto nodes = LineNodes(m_line);
    EXPECT_NE(std::find(nodes.begin(), nodes.end(), CPoint(4500, 1000)), nodes.end());
}

// With the count 4 the cursor snaps to the quarter points of the stretch (A
// to B here, not of the whole line); a click there inserts a node, a second
// click finds it and leaves no entry; a point placed by the dialog snaps too.
TEST_F(InsertPointTool, QuarterPointsOfTheStretchSnapAndAreReused) {
    g_EqualParts = 4;
    Hover({3950, 1000});
    EXPECT_EQ(m_tool.m_PickState.m_Pick.m_nKind, PICK_DIVISION);
    EXPECT_EQ(m_tool.m_PickState.m_Pick.m_pt, CPoint(4000, 1000));
    Click(m_tool, {3950, 1000});
    EXPECT_EQ(LineNodes(m_line), (Points{{1000, 1000}, {4000, 1000}, {5000, 1000}, {9000, 1000}}));
    const auto before = Bytes();
    const int pushes = m_doc.m_nPushes, drops = m_doc.m_nUndoDrops;
    Click(m_tool, {3950, 1000});
    ExpectClickLeftNothing(before, pushes, drops);
    // The dialog's length from B (19.6 mm: 40 units short of the quarter point
    // 3000) lands within the pick radius of it.
    m_runner.ExpectDialog<CPointPositionDlg>(IDD_POINT_POSITION, [&](CPointPositionDlg& d) {
        EXPECT_EQ(d.m_ptRefEnd, CPoint(5000, 1000));
        d.m_strLength = "19.6";
        d.OnChangeLength();
        EXPECT_EQ(m_tool.m_PickState.m_Pick.m_nKind, PICK_DIVISION);
        d.OnOK();
    });
    Click(m_tool, {4600, 1000});
    EXPECT_TRUE(m_runner.Problems().empty());
    auto nodes = LineNodes(m_line);
    EXPECT_NE(std::find(nodes.begin(), nodes.end(), CPoint(3000, 1000)), nodes.end());
    CheckModelInEverySize();
}

// "参考另一端" measures from the other end of the same stretch (B to C here:
// C), the one undo entry holding the style as it was; a cancelled dialog
// makes nothing and leaves no entry.
TEST_F(InsertPointTool, ThePositionDialogMeasuresFromEitherEndOfTheStretch) {
    UseBytesUndo();
    const auto first = Bytes();
    m_runner.ExpectDialog<CPointPositionDlg>(IDD_POINT_POSITION, [&](CPointPositionDlg& d) {
        EXPECT_EQ(d.m_ptRefEnd, CPoint(5000, 1000));
        d.OnOtherEnd();
        d.m_strLength = "5";
        d.OnChangeLength();
        d.OnOK();
    });
    Click(m_tool, {5800, 1000});
    EXPECT_TRUE(m_runner.Problems().empty());
    EXPECT_EQ(LineNodes(m_line), (Points{{1000, 1000}, {5000, 1000}, {8500, 1000}, {9000, 1000}}));
    ASSERT_EQ(m_bytes.m_entries.size(), 1u);
    EXPECT_TRUE(m_bytes.m_entries[0] == first);
    m_doc.m_pStyle = m_style;
    SetModelDocument(&m_doc);
    SetToolDocument(&m_doc);
    const auto before = Bytes();
    const int pushes = m_doc.m_nPushes, drops = m_doc.m_nUndoDrops;
    m_runner.ExpectDialog<CPointPositionDlg>(IDD_POINT_POSITION, [](CPointPositionDlg& d) { d.OnCancel(); });
    Click(m_tool, {5800, 1000});
    ExpectClickLeftNothing(before, pushes, drops);
}

// On a piece's border the stretch starts at the shown control point nearest
// the cursor; with the control points hidden it is the whole line the pick
// gives (the side between its corners).
TEST_F(InsertPointTool, HiddenControlPointsGiveTheWholeLine) {
    CGPattern* piece = Piece({{10000, 10000}, {14000, 10000}, {14000, 13000}, {10000, 13000}});
    auto* border = Primitives<CGBorder>(piece)[0];
    CGPCtrlPoint* curvePoint = nullptr;
    ASSERT_TRUE(CTKSTool::InsertPointOnPieceLine(1, border, 12000, 10000, &curvePoint));
    curvePoint->m_bGrading = 0;
    const CPoint hover = piece->PatternToScreen(12800, 10000);
    struct Case {
        const char* what;
        int shown;
        std::pair<int, int> xs;  // the stretch's ends along the side
    } cases[] = {{"points shown", 1, {12000, 14000}}, {"points hidden", 0, {10000, 14000}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_ShowGradePoints = g_ShowNonGradePoints = c.shown;
        m_tool.OnMouseMove(0, hover);
        ASSERT_TRUE(m_tool.m_PickState.m_Pick.m_nKind == PICK_ON_LINE);
        ASSERT_GE(m_tool.m_Stretch.GetCount(), 2);
        const int a = m_tool.m_Stretch.GetHead().x, b = m_tool.m_Stretch.GetTail().x;
        EXPECT_EQ(std::min(a, b), c.xs.first);
        EXPECT_EQ(std::max(a, b), c.xs.second);
    }
}

// An existing point where a second line crosses gives that line a node of
// the kind chosen in 933; a second click finds it: no dialog, no entry. A
// point no other line crosses adds nothing and leaves no entry.
TEST_F(InsertPointTool, AnExistingPointWhereALineCrosses) {
    CGDPLine* cross = Line({Point({5000, 0}), Point({5000, 3000})});
    m_runner.ExpectDialog<CPointKindDlg>(IDD_POINT_KIND, [](CPointKindDlg& d) {
        EXPECT_EQ(d.m_nKind, 1);
        EXPECT_EQ(d.m_bGrading, 0);
        d.m_nKind = 2;
        d.m_bGrading = 1;
        d.OnOK();
    });
    Click(m_tool, {5000, 1000});
    EXPECT_TRUE(m_runner.Problems().empty());
    ASSERT_EQ(LineNodes(cross), (Points{{5000, 0}, {5000, 1000}, {5000, 3000}}));
    POSITION pos = cross->GetFirstNodePosition();
    cross->GetNextNode(pos);
    CGDCtrlPoint* node = cross->GetNextNode(pos);
    EXPECT_EQ(node->m_nType, NODE_ARC);
    EXPECT_EQ(node->m_nGrading, 1);
    for (CPoint at : {CPoint(5000, 1000), CPoint(1000, 1000)}) {
        SCOPED_TRACE(at.x);
        const auto before = Bytes();
        const int pushes = m_doc.m_nPushes, drops = m_doc.m_nUndoDrops;
        Click(m_tool, at);
        ExpectClickLeftNothing(before, pushes, drops);
    }
    EXPECT_TRUE(m_runner.Problems().empty());
}

// Enter over a grade point of a turned graded piece: the offset point keeps
// its offset from that point in every size; Esc does nothing, and the tool
// offers no step undo.
TEST_F(InsertPointTool, AnOffsetPointKeepsItsOffsetFromAGradePoint) {
    CGPattern* piece = Piece({{10000, 10000}, {11000, 10000}, {11000, 12000}, {10000, 12000}}, {0, 0},
                             3.14159265358979 / 6, 100);
    m_runner.ExpectDialog<CMoveAmountDlg>(IDD_OFFSET, [](CMoveAmountDlg& d) {
        d.m_strX = "3";
        d.m_strY = "0";
        d.OnChangeXY();
        d.OnOK();
    });
    const CPoint corner = piece->PatternToScreen(11000, 10000);
    m_tool.OnMouseMove(0, corner);
    const CPickInfo pick = m_tool.m_PickState.m_Pick;
    ASSERT_TRUE(pick.m_nKind == PICK_POINT || pick.m_nKind == PICK_CTRL_POINT);
    m_tool.OnEnterDown();
    m_tool.OnEnterUp();
    EXPECT_TRUE(m_runner.Problems().empty());
    auto marks = Primitives<CGPointMark>(piece);
    ASSERT_EQ(marks.size(), 1u);
    CGDPPoint* made = marks[0]->GetPoint();
    CGDPPoint* reference = pick.m_nKind == PICK_POINT ? pick.m_pPoint : pick.m_Elem.GetDesignPoint();
    ASSERT_NE(made, nullptr);
    ASSERT_NE(reference, nullptr);
    const CSize v = made->GetPos(1) - reference->GetPos(1);
    EXPECT_NEAR(std::hypot(v.cx, v.cy), 300, 1);
    for (int s = 0; s < 3; ++s) EXPECT_EQ(made->GetPos(s) - reference->GetPos(s), v) << "size " << s;
    EXPECT_NE(reference->GetPos(0), reference->GetPos(2));
    for (int s = 0; s < 3; ++s) EXPECT_TRUE(piece->IsInSize(s, marks[0]));
    const auto before = Bytes();
    m_tool.Cancel();
    EXPECT_EQ(m_tool.CanUndoStep(), 0);
    EXPECT_TRUE(Bytes() == before);
}

// The two piece lines of a crossing walk: a straight line whose end comes
// 15 mm nearer a size and a V moving 3 mm right a size. They cross at x =
// 2950 and 4450 in S0, at 3250 only in S1 and not at all in S2.
void AddPartingLines(CGPattern* piece) {
    AddPieceLine(piece, {{{500, 1000}}, {{4000, 1000}, {-1500, 0}}});
    AddPieceLine(piece, {{{2500, 200}, {300, 0}}, {{4000, 1800}, {300, 0}}, {{5500, 200}, {300, 0}}});
}

// Enter at a crossing with an offset: from the size of the pick outwards
// each size takes the crossing nearest the one of the size before, and a
// size where the lines part keeps the last crossing found, also two sizes
// away from the pick.
TEST_F(InsertPointTool, AnOffsetPointAtACrossingFollowsItSizeBySize) {
    const struct {
        const char* what;
        int shown;  // the only size shown, or -1 for all
    } cases[] = {{"every size shown", -1}, {"only the smallest shown", 0}};
    // The crossing each size follows to.
    const std::vector<CPoint> crossing = {{2950, 1000}, {3250, 1000}, {3250, 1000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (int s = 0; s < 3; ++s) m_style->GetSize(s)->SetShown(c.shown < 0 || c.shown == s);
        CGPattern* piece = Piece({{0, 0}, {10000, 0}, {10000, 4000}, {0, 4000}}, {20000, 20000 * (c.shown + 2)});
        AddPartingLines(piece);
        const int picked = c.shown < 0 ? 1 : c.shown;
        m_runner.ExpectDialog<CMoveAmountDlg>(IDD_OFFSET, [](CMoveAmountDlg& d) {
            d.m_strX = "3";
            d.m_strY = "0";
            d.OnChangeXY();
            d.OnOK();
        });
        const CPoint at = crossing[static_cast<std::size_t>(picked)];
        m_tool.OnMouseMove(0, piece->PatternToScreen(at.x, at.y));
        ASSERT_EQ(m_tool.m_PickState.m_Pick.m_nKind, PICK_CROSSING);
        ASSERT_EQ(m_tool.m_PickState.m_Pick.m_nSize, picked);
        m_tool.OnEnterDown();
        m_tool.OnEnterUp();
        EXPECT_TRUE(m_runner.Problems().empty());
        const auto marks = Primitives<CGPointMark>(piece);
        ASSERT_EQ(marks.size(), 1u);
        const CGDPPoint* made = marks[0]->GetPoint();
        const CSize v = made->GetPos(picked) - at;
        EXPECT_NEAR(std::hypot(v.cx, v.cy), 300, 1);
        for (int s = 0; s < 3; ++s)
            EXPECT_EQ(made->GetPos(s) - crossing[static_cast<std::size_t>(s)], v) << "size " << s;
    }
}

// 914 on a turned graded piece's border: it measures from the stretch's end
// nearer the cursor; its length places the new control point and its kind and
// grading flag go to it; cancelled, it leaves the bytes and no entry.
TEST_F(InsertPointTool, TheAddPointDialogOnAPieceGivesKindAndGrading) {
    CGPattern* piece = Piece({{10000, 10000}, {14000, 10000}, {14000, 13000}, {10000, 13000}}, {0, 0},
                             3.14159265358979 / 6, 100);
    auto* border = Primitives<CGBorder>(piece)[0];
    const int count = border->GetCtrlPointCount();
    const CPoint hover = piece->PatternToScreen(13000, 10000);
    const auto press = [&] {
        m_tool.OnMouseMove(0, hover);
        m_tool.OnLButtonDown(MK_LBUTTON, hover);
        m_tool.OnLButtonUp(0, hover);
    };
    {
        const auto before = Bytes();
        const int pushes = m_doc.m_nPushes, drops = m_doc.m_nUndoDrops;
        m_runner.ExpectDialog<CAddPointOnLineDlg>(IDD_ADD_POINT_ON_LINE, [](CAddPointOnLineDlg& d) { d.OnCancel(); });
        press();
        ExpectClickLeftNothing(before, pushes, drops);
        EXPECT_EQ(border->GetCtrlPointCount(), count);
    }
    CPoint reference;
    m_runner.ExpectDialog<CAddPointOnLineDlg>(IDD_ADD_POINT_ON_LINE, [&](CAddPointOnLineDlg& d) {
        reference = d.m_ptRefEnd;
        EXPECT_EQ(d.m_nKind, 0);  // a straight side offers a corner
        EXPECT_EQ(d.m_bGrading, 0);
        d.m_strLength = "5";
        d.OnChangeLength();
        d.m_nKind = 2;
        d.m_bGrading = 1;
        d.OnOK();
    });
    const int pushes = m_doc.m_nPushes;
    press();
    EXPECT_TRUE(m_runner.Problems().empty());
    EXPECT_EQ(reference, CPoint(14000, 10000));
    EXPECT_EQ(m_doc.m_nPushes, pushes + 1);
    ASSERT_EQ(border->GetCtrlPointCount(), count + 1);
    CGPCtrlPoint* made = nullptr;
    for (POSITION pos = border->GetFirstCtrlPointPosition(); pos;) {
        CGPCtrlPoint* cp = border->GetNextCtrlPoint(pos);
        if (cp->m_pPoint && cp->m_pPoint->GetPos(1) == CPoint(13500, 10000)) made = cp;
    }
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->m_nType, CPT_ARC);
    EXPECT_EQ(made->m_bGrading, 1);
    CheckModelInEverySize();
}

}  // namespace
