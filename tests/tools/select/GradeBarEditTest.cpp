// The grade bar's edit cycle around the values it writes: the selection
// normalised (a point shared with an ordinary point of an inner border is
// split so the inner border keeps its shape), grain lines kept parallel,
// automatic signs, and the rotated X axis (angle box, spin, axis menu,
// tangents, the tangent check and the switch of angle grading).
#include "GradeBarFixture.h"

#include "model/elements/GDPPoint.h"
#include "model/piece/GBorder.h"
#include "model/piece/GGrainLine.h"
#include "platform/PopupMenu.h"
#include "platform/ResourceStrings.h"
#include "sizes/GradeSelection.h"

#include <cmath>
#include <cstdlib>

namespace {

class GradeEditTest : public GradeBarTest {
protected:
    // An inner border through P3's point and two points of its own; P3's
    // control point on it is graded or not as asked.
    CGInnerBorder* InnerThroughP3(bool graded) {
        auto* inner = new CGInnerBorder(m_piece);
        m_piece->AddPrimitive(inner);
        m_piece->AddToSize(-1, inner);
        CGDPPoint* shared = P(m_piece, 3)->m_pPoint;
        for (CPoint c : {CPoint(500, 500), CPoint(1500, 500)}) {
            auto* p = new CGDPPoint(m_piece, 0, 0);
            for (int s = 0; s < 3; ++s) p->SetPos(s, c.x, c.y);
            m_piece->AddCtrlPoint(p);
            auto* cp = new CGPCtrlPoint(inner);
            cp->m_nType = CPT_CORNER;
            cp->m_pPoint = p;
            inner->AddCtrlPointTail(cp, 0);
        }
        auto* cp = new CGPCtrlPoint(inner);
        cp->m_nType = CPT_CORNER;
        cp->m_bGrading = graded ? 1 : 0;
        cp->m_pPoint = shared;
        inner->AddCtrlPointTail(cp, 0);
        inner->SetModified(-1);
        return inner;
    }
    static std::vector<CPoint> Positions(const CGPCurve* curve, int size) {
        std::vector<CPoint> out;
        CCtrlPointList list;
        curve->CopyCtrlPoints(&list);
        for (const CGPCtrlPoint* cp : list) out.push_back(cp->m_pPoint->GetPos(size));
        return out;
    }
    CGDPPoint* NewPoint(CPoint at) {
        auto* p = new CGDPPoint(m_piece, 0, 0);
        for (int s = 0; s < 3; ++s) p->SetPos(s, at.x, at.y);
        m_piece->AddCtrlPoint(p);
        return p;
    }
    void Select(std::initializer_list<CSelItem> items) {
        m_tool.ClearSelection();
        for (const CSelItem& item : items) m_tool.AddItem(item);
        m_bar.RefreshFromSelection(1);
    }
};

TEST_F(GradeEditTest, AnEditSplitsAPointSharedWithAnOrdinaryPointOfAnInnerBorder) {
    CGInnerBorder* inner = InnerThroughP3(false);
    const std::vector<CPoint> innerBefore[3] = {Positions(inner, 0), Positions(inner, 1), Positions(inner, 2)};
    CGDPPoint* p3 = P(m_piece, 3)->m_pPoint;
    Select({ItemOf(m_piece, 3)});
    m_bar.OnCommand(ID_GRADE_NEGATE_X);
    EXPECT_EQ(m_doc.m_nPushes, 1);
    EXPECT_EQ(Offset(p3, 0), CPoint(100, -200)) << "the border's grade point moved";
    for (int s = 0; s < 3; ++s) EXPECT_EQ(Positions(inner, s), innerBefore[s]) << "size " << s;
    CCtrlPointList list;
    inner->CopyCtrlPoints(&list);
    EXPECT_NE(list.GetTail()->m_pPoint, p3) << "the inner border has a copy of its own";
    // The selection is normalised: the one graded use of the point.
    ASSERT_EQ(m_tool.GetSelection().size(), 1u);
    EXPECT_EQ(m_tool.GetSelection().front().m_pCtrlPoint, P(m_piece, 3));
}

TEST_F(GradeEditTest, NormalisingListsOneItemPerGradedUseAndDropsUngradedItems) {
    CGInnerBorder* inner = InnerThroughP3(true);
    CSelItemList items = {ItemOf(m_piece, 3), ItemOf(m_piece, 5)};
    P(m_piece, 5)->m_bGrading = 0;
    NormaliseSelection(&items, 1);
    ASSERT_EQ(items.size(), 2u);
    CCtrlPointList list;
    inner->CopyCtrlPoints(&list);
    EXPECT_EQ(items[0].m_pCtrlPoint, P(m_piece, 3));
    EXPECT_EQ(items[1].m_pElement, inner);
    EXPECT_EQ(items[1].m_pCtrlPoint, list.GetTail());
    EXPECT_EQ(items[0].m_pPoint, items[1].m_pPoint) << "both graded uses keep the point";
    // A node of a line that nothing shows is dropped; one an assistant curve shows gets it.
    CGAssistantCurve* curve = Assistant(m_piece, {{100, 100}, {200, 100}});
    CGDCtrlPoint* node = Node(curve, 1);
    items = {CSelItem{node->m_pPoint, nullptr, nullptr, node, curve->GetLine(), 1}};
    NormaliseSelection(&items, 1);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].m_pElement, curve);
    EXPECT_EQ(items[0].m_pNode, node);
}

TEST_F(GradeEditTest, BothEndsOfAGrainLineEditedKeepItParallelToTheBaseSize) {
    CGDPPoint* a = NewPoint({500, 500});
    CGDPPoint* b = NewPoint({1500, 500});
    // The first end grows 1 mm to the left in S0, the second not at all.
    a->SetPos(0, 400, 500);
    auto* grain = new CGGrainLine(m_piece, a, b);
    m_piece->AddPrimitive(grain);
    m_piece->AddToSize(-1, grain);
    const CSelItem itemA{a, grain, nullptr, nullptr, nullptr, 1}, itemB{b, grain, nullptr, nullptr, nullptr, 1};
    auto parallel = [&](int size) {
        const CPoint da(a->GetPos(size).x - b->GetPos(size).x, a->GetPos(size).y - b->GetPos(size).y);
        const CPoint d0(a->GetPos(1).x - b->GetPos(1).x, a->GetPos(1).y - b->GetPos(1).y);
        const double cross = static_cast<double>(da.x) * d0.y - static_cast<double>(da.y) * d0.x;
        return std::fabs(cross) / std::hypot(d0.x, d0.y) <= 10.0;  // 0.1 mm
    };
    g_AutoGradeSign = 0;
    // One end: the grain line is left as the values make it (S2's first end 3 mm down).
    Select({itemA});
    m_bar.GetGrid()->SetCellText(1, 3, 2, "-3");
    m_bar.OnCommand(ID_GRADE_TYPED_Y);
    EXPECT_FALSE(parallel(2));
    EXPECT_EQ(b->GetPos(2), CPoint(1500, 500));
    // Both ends take the same X values; the second end of S2 follows the first.
    Select({itemA, itemB});
    m_bar.GetGrid()->SetCellText(1, 2, 0, "2");
    m_bar.OnCommand(ID_GRADE_TYPED_X);
    for (int s : {0, 2}) EXPECT_TRUE(parallel(s)) << "size " << s;
    EXPECT_EQ(a->GetPos(0), CPoint(700, 500));
    EXPECT_EQ(b->GetPos(0), CPoint(1700, 500));
    EXPECT_EQ(b->GetPos(2), CPoint(1500, 800));
    EXPECT_EQ(b->GetPos(1), CPoint(1500, 500));
    EXPECT_EQ(m_doc.m_nPushes, 2);
}

TEST_F(GradeEditTest, AutomaticSignsGiveTheSameResultForEitherSignTyped) {
    CGDPPoint* p3 = P(m_piece, 3)->m_pPoint;
    // P3 lies on the top edge at (2000, 0); the middle of the piece is (1000, 500).
    struct Case {
        UINT command;
        int col;
        CPoint s0, s2;
    };
    const std::vector<Case> cases = {
        {ID_GRADE_EQUAL_X, 2, {-400, -200}, {400, 200}},
        {ID_GRADE_EQUAL_Y, 3, {-100, 400}, {100, -400}},
        {ID_GRADE_TYPED_X, 2, {-400, -200}, {100, 200}},
    };
    for (const Case& c : cases) {
        for (const char* typed : {"4", "-4"}) {
            SCOPED_TRACE(std::to_string(c.command) + " typed " + typed);
            p3->SetPos(0, 1900, -200);
            p3->SetPos(2, 2100, 200);
            Select({ItemOf(m_piece, 3)});
            m_bar.GetGrid()->SetCellText(1, c.col, 0, typed);
            m_bar.GetGrid()->SetCurrentCell(1, c.col, 0);
            m_bar.OnCommand(c.command);
            // S0, the size below the base, comes nearer the middle.
            EXPECT_EQ(Offset(p3, 0), c.s0);
            EXPECT_EQ(Offset(p3, 2), c.s2);
        }
    }
}

TEST_F(GradeEditTest, ChooseSignsAimsAtTheMiddleOfThePieceOrOfTheLine) {
    // P3 lies at (2000, 0), the border's middle at (1000, 500).
    CGAssistantCurve* curve = Assistant(m_piece, {{100, 100}, {200, 100}, {300, 200}});
    CGDCtrlPoint* node = Node(curve, 1);
    const CSelItem onLine{node->m_pPoint, curve, nullptr, node, curve->GetLine(), 1};
    const CSelItem loose{Point({500, 500}), nullptr, nullptr, nullptr, nullptr, 1};
    struct Case {
        const char* what;
        CSelItem item;
        int component, angleGrading;
        CPoint step, chosen;
    };
    const std::vector<Case> cases = {
        {"X towards the middle", ItemOf(m_piece, 3), 1, 0, {400, -200}, {-400, -200}},
        {"Y towards the middle", ItemOf(m_piece, 3), 2, 0, {-100, -400}, {-100, 400}},
        {"XY: the nearest of four", ItemOf(m_piece, 3), 4, 0, {300, -400}, {-300, 400}},
        {"XY along a turned axis: Y back to the internal form", ItemOf(m_piece, 3), 4, 1, {300, 400}, {-300, -400}},
        // The line's middle (200, 150): from (100, 100) the step goes right.
        {"the middle of a line of three nodes", onLine, 1, 0, {-50, 0}, {50, 0}},
        {"no piece: unchanged", loose, 4, 0, {-70, 80}, {-70, 80}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ChooseSigns(c.item, *m_style, 0, 0, c.component, c.step, c.angleGrading, 0.0), c.chosen);
    }
}

TEST_F(GradeEditTest, TangentsFollowTheOutlineAndTheGrainLine) {
    EXPECT_NEAR(TangentAngle(ItemOf(m_piece, 3), *m_style, false), 0.0, 1e-6);
    EXPECT_NEAR(TangentAngle(ItemOf(m_piece, 3), *m_style, true), 90.0, 1e-6);
    auto* grain = new CGGrainLine(m_piece, NewPoint({500, 500}), NewPoint({1500, 500}));
    m_piece->AddPrimitive(grain);
    CGDPPoint *a = nullptr, *b = nullptr;
    grain->GetEnds(&a, &b);
    // At an end the other end's direction is used.
    EXPECT_NEAR(TangentAngle({a, grain, nullptr, nullptr, nullptr, 1}, *m_style, false), 0.0, 1e-6);
    EXPECT_NEAR(TangentAngle({a, grain, nullptr, nullptr, nullptr, 1}, *m_style, true), 180.0, 1e-6);
    EXPECT_NEAR(TangentAngle({b, grain, nullptr, nullptr, nullptr, 1}, *m_style, true), 180.0, 1e-6);
    EXPECT_NEAR(TangentAngle({b, grain, nullptr, nullptr, nullptr, 1}, *m_style, false), 0.0, 1e-6);
    EXPECT_NEAR(TangentAngle({a, nullptr, nullptr, nullptr, nullptr, 1}, *m_style, true), 0.0, 1e-6);
}

TEST_F(GradeEditTest, TheAxisAngleTurnsTheShownValuesOnly) {
    CGDPPoint* p3 = P(m_piece, 3)->m_pPoint;
    std::vector<bool> shown;
    m_bar.m_fnShowAngleControls = [&shown](bool on) { shown.push_back(on); };
    Select({ItemOf(m_piece, 3)});
    m_bar.OnCommand(ID_GRADE_ANGLE);
    EXPECT_EQ(shown, std::vector<bool>{true});
    EXPECT_TRUE(m_bar.IsCommandChecked(ID_GRADE_ANGLE));
    EXPECT_EQ(Column(2), (Texts{"-1", "0", "1"}));
    // 90 degrees: X along the model's Y.
    m_bar.SetAngleText("90");
    m_bar.ApplyAngle();
    EXPECT_EQ(Column(2), (Texts{"2", "0", "-2"}));
    EXPECT_EQ(Offset(p3, 0), CPoint(-100, -200)) << "the model is not changed";
    // Below 0.01 degree nothing is shown again.
    m_bar.GetGrid()->SetCellText(1, 2, 0, "x");
    m_bar.SetAngleText("90.005");
    m_bar.ApplyAngle();
    EXPECT_EQ(m_bar.GetCellText(1, 2, 0), "x");
    // The spin: up (-1) adds a degree; the axis menu turns by 90 degrees.
    struct Case {
        std::string angle;
        UINT command;
        int delta;
        std::string result;
    };
    const std::vector<Case> cases = {
        {"10", 0, -1, "11.00"},   {"10", 0, 1, "9.00"},
        {"-300", ID_AXIS_CLOCKWISE, 0, "-30.00"}, {"300", ID_AXIS_ANTICLOCKWISE, 0, "30.00"},
        {"45", ID_AXIS_CLOCKWISE, 0, "-45.00"},  {"7", ID_AXIS_FRONT_TANGENT, 0, "0.00"},
        {"7", ID_AXIS_BACK_TANGENT, 0, "90.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle + " " + std::to_string(c.command));
        m_bar.SetAngleText(c.angle);
        if (c.command) m_bar.OnCommand(c.command);
        else m_bar.OnSpinDelta(c.delta);
        EXPECT_EQ(m_bar.GetAxisAngleText(), c.result);
    }
    EXPECT_EQ(g_GradeBarOption2, 2) << "the axis follows the back tangent";
    m_bar.OnCommand(ID_GRADE_ANGLE);
    EXPECT_EQ(shown, (std::vector<bool>{true, false}));
    // The text goes to "0", and the refresh shows the point's own angle.
    EXPECT_EQ(m_bar.GetAxisAngleText(), "0.00");
    EXPECT_EQ(Column(2), (Texts{"-1", "0", "1"}));
    EXPECT_EQ(m_doc.m_nPushes, 0);
}

TEST_F(GradeEditTest, AnAngleTypedAwayFromTheTangentsStopsTheAxisFollowingThem) {
    CGDPPoint* p3 = P(m_piece, 3)->m_pPoint;
    Select({ItemOf(m_piece, 3)});
    m_bar.OnCommand(ID_GRADE_ANGLE);
    m_bar.OnCommand(ID_AXIS_BACK_TANGENT);
    ASSERT_EQ(g_GradeBarOption2, 2);
    // Along the tangent the check keeps it; the point remembers the angle.
    m_bar.OnCommand(ID_GRADE_TYPED_X);
    EXPECT_EQ(g_GradeBarOption2, 2);
    EXPECT_DOUBLE_EQ(p3->GetAttrValue(), 90.0);
    // Negating never checks; a typed value 30 degrees off does.
    m_bar.SetAngleText("60");
    m_bar.OnCommand(ID_GRADE_NEGATE_X);
    EXPECT_EQ(g_GradeBarOption2, 2);
    m_bar.SetAngleText("60");
    m_bar.OnCommand(ID_GRADE_TYPED_X);
    EXPECT_EQ(g_GradeBarOption2, 0);
    // A refresh of a point at angle 0 turns a following axis to its tangent.
    g_GradeBarOption2 = 1;
    p3->SetAttrValue(0);
    m_bar.RefreshFromSelection(0);
    EXPECT_EQ(m_bar.GetAxisAngleText(), "0.00");
    g_GradeBarOption2 = 2;
    m_bar.RefreshFromSelection(0);
    EXPECT_EQ(m_bar.GetAxisAngleText(), "90.00");
}

TEST_F(GradeEditTest, TheAxisMenuShowsItsPicturesAndAppliesTheChoice) {
    CStringTable strings;
    CMenuEntry popup{CMenuEntry::Popup, 0, "X", {}};
    for (UINT id : {ID_AXIS_FRONT_TANGENT, ID_AXIS_BACK_TANGENT, ID_AXIS_CLOCKWISE, ID_AXIS_ANTICLOCKWISE})
        popup.m_children.push_back({CMenuEntry::Command, id, std::to_string(id), {}});
    strings.SetMenu(IDM_GRADE_AXIS, {popup});
    CStringSourceScope scope(&strings);
    CScriptedPopups popups;
    CPopupMenuRunner* previous = SetPopupMenuRunner(&popups);
    m_bar.m_fnAxisMenuPoint = [] { return CPoint(40, 50); };
    // Nothing selected: the button is disabled.
    EXPECT_FALSE(m_bar.IsCommandEnabled(ID_GRADE_AXIS_MENU));
    Select({ItemOf(m_piece, 3)});
    m_bar.OnCommand(ID_GRADE_ANGLE);
    EXPECT_TRUE(m_bar.IsCommandEnabled(ID_GRADE_AXIS_MENU));
    m_bar.SetAngleText("30");
    popups.m_nAnswer = ID_AXIS_ANTICLOCKWISE;
    m_bar.OnCommand(ID_GRADE_AXIS_MENU);
    SetPopupMenuRunner(previous);
    ASSERT_EQ(popups.m_menus.size(), 1u);
    std::vector<UINT> bitmaps;
    for (const CPopupMenuEntry& entry : popups.m_menus.front()) bitmaps.push_back(entry.m_nBitmap);
    EXPECT_EQ(bitmaps, (std::vector<UINT>{813, 812, 814, 811}));
    EXPECT_EQ(popups.m_menuPoints.front(), CPoint(40, 50));
    EXPECT_EQ(m_bar.GetAxisAngleText(), "120.00");
    EXPECT_EQ(m_doc.m_nPushes, 0);
}

}  // namespace

// Settings that hold no mode of the three (an old or damaged config.dat)
// leave the bar in the default mode: the cells take input and a typed value
// is written as the default mode writes it, never dropped.
TEST_F(GradeEditTest, WithoutAChosenModeATypedValueIsWrittenInTheDefaultMode) {
    CGDPPoint* p3 = P(m_piece, 3)->m_pPoint;
    std::vector<CPoint> expected;
    for (int option : {1, -1, 3, 1000}) {
        SCOPED_TRACE(option);
        g_GradeBarOption = option;
        p3->SetPos(0, 1900, -200);
        p3->SetPos(2, 2100, 200);
        Select({ItemOf(m_piece, 3)});
        EXPECT_EQ(GradeBarMode(), GRADE_ABSOLUTE_MODE);
        EXPECT_TRUE(m_bar.IsEditableCell(1, 2, 0, GradeBarMode()));
        m_bar.GetGrid()->SetCellText(1, 2, 0, "4");
        m_bar.GetGrid()->SetCurrentCell(1, 2, 0);
        m_bar.OnCommand(ID_GRADE_TYPED_X);
        const std::vector<CPoint> written = {Offset(p3, 0), Offset(p3, 2)};
        if (expected.empty()) {
            expected = written;
            EXPECT_NE(expected, (std::vector<CPoint>{{-100, -200}, {100, 200}}));  // the value took
        }
        EXPECT_EQ(written, expected);
    }
    g_GradeBarOption = 1;
}
