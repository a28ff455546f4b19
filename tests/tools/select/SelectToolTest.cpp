// The selection tool's gestures on the tool harness: click, range, Ctrl, box,
// double click, right button, keys and the marks it draws.
#include "SelectFixture.h"

#include "model/edit/NodeEditing.h"
#include "model/kinds/GDrillHole.h"
#include "model/piece/GGrainLine.h"
#include "platform/RecordingDC.h"
#include "tools/select/GradeBarLink.h"
#include "tools/select/PatternTool.h"

#include <functional>

namespace {

using Points = std::vector<CGDPPoint*>;

TEST_F(SelectTest, ClickAndReleaseOnOnePointSelectsItAlone) {
    CGPattern* piece = Hexagon();
    m_tool.AddItem(ItemOf(piece, 1));
    const CPoint p3 = At(P(piece, 3)->m_pPoint);
    m_tool.OnLButtonDown(0, p3);
    // The press starts a range gesture and selects nothing yet.
    EXPECT_TRUE(m_tool.IsRangePending());
    EXPECT_TRUE(m_tool.GetSelection().empty());
    EXPECT_EQ(m_tool.CanUndoStep(), 1);
    EXPECT_EQ(m_tool.OnLButtonUp(0, p3), 1);
    EXPECT_FALSE(m_tool.IsRangePending());
    EXPECT_EQ(PointsOf(m_tool.GetSelection()), Points{P(piece, 3)->m_pPoint});
    EXPECT_EQ(g_PatternSelection.GetSelected(), std::vector<CGPattern*>{piece});
    EXPECT_EQ(m_tool.CanUndoStep(), 0);
}

TEST_F(SelectTest, RangeGestureWalksTheBorderInListOrder) {
    CGPattern* piece = Hexagon();
    struct Case {
        int from, to;
        std::vector<int> want;
    };
    for (const Case& c : {Case{2, 5, {2, 3, 4, 5}}, Case{5, 2, {5, 6, 1, 2}}}) {
        SCOPED_TRACE(testing::Message() << "P" << c.from << " to P" << c.to);
        Drag(At(P(piece, c.from)->m_pPoint), At(P(piece, c.to)->m_pPoint));
        Points want;
        for (int n : c.want) want.push_back(P(piece, n)->m_pPoint);
        EXPECT_EQ(PointsOf(m_tool.GetSelection()), want);
    }
    // The same walk as the selection tool's range search gives it.
    CSelItemList list;
    CTSelect::SelectBorderRange(1, static_cast<CGPCurve*>(Border(piece)), P(piece, 5), P(piece, 2), &list);
    EXPECT_EQ(list.size(), 4u);
}

TEST_F(SelectTest, OpenAssistantCurveRangeRunsFromPressToReleaseInSelectAndUpwardInPatternTool) {
    CGPattern* piece = Hexagon();
    CGAssistantCurve* curve = Assistant(piece, {{200, 500}, {600, 500}, {1000, 500}, {1400, 500}, {1800, 500}});
    Drag(At(Node(curve, 4)->m_pPoint), At(Node(curve, 2)->m_pPoint));
    EXPECT_EQ(PointsOf(m_tool.GetSelection()),
              (Points{Node(curve, 4)->m_pPoint, Node(curve, 3)->m_pPoint, Node(curve, 2)->m_pPoint}));

    CPatternTool range;
    auto filter = [&] {
        range.m_PickState.m_nKindMask = PICK_AREA_PIECES;
        range.m_PickState.m_nDetailMask = PD_BORDER_GRADING | PD_BORDER_OTHER | PD_ASSIST_GRADING | PD_ASSIST_OTHER;
        range.m_PickState.m_nPieceKinds = PK_MASK_NODE_CURVES;
    };
    filter();
    EXPECT_EQ(range.OnLButtonDown(0, At(Node(curve, 4)->m_pPoint)), 1);
    EXPECT_EQ(range.CanUndoStep(), 1);
    filter();
    EXPECT_EQ(range.OnLButtonUp(0, At(Node(curve, 2)->m_pPoint)), 1);
    std::vector<CGDCtrlPoint*> nodes;
    for (const CPickElemRef& r : range.m_Points) nodes.push_back(r.m_pNode);
    EXPECT_EQ(nodes, (std::vector<CGDCtrlPoint*>{Node(curve, 2), Node(curve, 3), Node(curve, 4)}));
    EXPECT_EQ(range.CanUndoStep(), 0);
}

TEST_F(SelectTest, PatternToolRangeOnABorderWrapsAndKeepsOnlyShownPoints) {
    CGPattern* piece = Hexagon();
    P(piece, 6)->m_bGrading = 0;
    struct Case {
        int from, to, showOther;
        std::vector<int> want;
    };
    for (const Case& c : {Case{5, 2, 1, {5, 6, 1, 2}}, Case{5, 2, 0, {5, 1, 2}}, Case{3, 3, 1, {3}}}) {
        SCOPED_TRACE(testing::Message() << "P" << c.from << " to P" << c.to << " other points " << c.showOther);
        g_ShowNonGradePoints = c.showOther;
        CPatternTool range;
        std::vector<CPickElemRef> list;
        range.CollectRangePoints(CPickElemRef{P(piece, c.from), nullptr, Border(piece), 1},
                                 CPickElemRef{P(piece, c.to), nullptr, Border(piece), 1}, &list);
        std::vector<CGPCtrlPoint*> got, want;
        for (const CPickElemRef& r : list) got.push_back(r.m_pCtrlPoint);
        for (int n : c.want) want.push_back(P(piece, n));
        EXPECT_EQ(got, want);
    }
}

TEST_F(SelectTest, PatternToolRangeToAPointNotOnTheCurveGivesTheStartAlone) {
    CGPattern* piece = Hexagon();
    auto* stranger = new CGPCtrlPoint(static_cast<CGPCurve*>(Border(piece)));
    std::vector<CPickElemRef> list;
    CPatternTool::CollectRangePoints(CPickElemRef{P(piece, 2), nullptr, Border(piece), 1},
                                     CPickElemRef{stranger, nullptr, Border(piece), 1}, &list);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].m_pCtrlPoint, P(piece, 2));
    delete stranger;
}

TEST_F(SelectTest, ReleaseOverEmptySpaceKeepsTheGestureUntilAPointEndsIt) {
    CGPattern* piece = Hexagon();
    m_tool.OnLButtonDown(0, At(P(piece, 2)->m_pPoint));
    EXPECT_EQ(m_tool.OnLButtonUp(0, At(piece, CPoint(1500, 500))), 0);
    EXPECT_TRUE(m_tool.IsRangePending());
    m_tool.OnLButtonDown(0, At(P(piece, 4)->m_pPoint));
    EXPECT_FALSE(m_tool.IsRangePending());
    EXPECT_EQ(PointsOf(m_tool.GetSelection()), (Points{P(piece, 2)->m_pPoint, P(piece, 3)->m_pPoint, P(piece, 4)->m_pPoint}));
}

TEST_F(SelectTest, CtrlTogglesPointsAndThePieceSelectionFollows) {
    CGPattern* a = Hexagon();
    CGPattern* b = Hexagon(CPoint(5000, 0));
    m_tool.OnCtrlDown();
    struct Step {
        CGPattern* piece;
        Points selected;
        std::vector<CGPattern*> pieces;
    };
    const Step steps[] = {
        {a, {P(a, 1)->m_pPoint}, {a}},
        {b, {P(a, 1)->m_pPoint, P(b, 1)->m_pPoint}, {a, b}},
        {a, {P(b, 1)->m_pPoint}, {b}},
    };
    for (const Step& s : steps) {
        const CPoint at = At(P(s.piece, 1)->m_pPoint);
        m_tool.OnLButtonDown(MK_CONTROL, at);
        // The press did the work; the release with Ctrl does nothing.
        EXPECT_EQ(m_tool.OnLButtonUp(MK_CONTROL, at), 0);
        EXPECT_EQ(PointsOf(m_tool.GetSelection()), s.selected);
        EXPECT_EQ(g_PatternSelection.GetSelected(), s.pieces);
    }
    m_tool.OnCtrlUp();
}

TEST_F(SelectTest, CtrlClickOnEmptySpaceTogglesThePieceUnderTheCursor) {
    CGPattern* piece = Hexagon();
    m_tool.OnCtrlDown();
    const CPoint inside = At(piece, CPoint(500, 300));
    m_tool.OnLButtonDown(MK_CONTROL, inside);
    EXPECT_EQ(g_PatternSelection.GetSelected(), std::vector<CGPattern*>{piece});
    m_tool.OnLButtonDown(MK_CONTROL, inside);
    EXPECT_TRUE(g_PatternSelection.GetSelected().empty());
    EXPECT_TRUE(m_tool.GetSelection().empty());
}

TEST_F(SelectTest, BoxAddsToTheSelectionAClickClearsItAndAnEmptyDragChangesNothing) {
    CGPattern* piece = Hexagon();
    Click(At(P(piece, 4)->m_pPoint));
    ASSERT_EQ(m_tool.GetSelection().size(), 1u);
    // A box round P1 and P2 adds them.
    Drag(At(piece, CPoint(-300, -300)), At(piece, CPoint(1300, 300)));
    EXPECT_EQ(PointsOf(m_tool.GetSelection()),
              (Points{P(piece, 4)->m_pPoint, P(piece, 1)->m_pPoint, P(piece, 2)->m_pPoint}));
    // An empty box dragged 20 pixels changes nothing.
    Drag(At(piece, CPoint(-600, -600)), At(piece, CPoint(-600, -400)));
    EXPECT_EQ(m_tool.GetSelection().size(), 3u);
    // A click inside the piece selects the piece alone; on empty space, nothing.
    g_PatternSelection.Clear();
    Click(At(piece, CPoint(500, 300)));
    EXPECT_TRUE(m_tool.GetSelection().empty());
    EXPECT_EQ(g_PatternSelection.GetSelected(), std::vector<CGPattern*>{piece});
    Click(At(piece, CPoint(-600, -600)));
    EXPECT_TRUE(g_PatternSelection.GetSelected().empty());
    // A drag of 5 pixels is a click too.
    Click(At(P(piece, 4)->m_pPoint));
    Drag(At(piece, CPoint(-600, -600)), At(piece, CPoint(-600, -550)));
    EXPECT_TRUE(m_tool.GetSelection().empty());
}

TEST_F(SelectTest, ShiftBoxKeepsOnlyAssistantCurveNodes) {
    CGPattern* piece = Hexagon();
    CGAssistantCurve* curve = Assistant(piece, {{200, 200}, {800, 800}});
    const CPoint a = At(piece, CPoint(-300, -300)), b = At(piece, CPoint(400, 400));
    Drag(a, b, MK_SHIFT);
    EXPECT_EQ(PointsOf(m_tool.GetSelection()), Points{Node(curve, 1)->m_pPoint});
    m_tool.Reset();
    Drag(a, b);
    EXPECT_EQ(PointsOf(m_tool.GetSelection()), (Points{P(piece, 1)->m_pPoint, Node(curve, 1)->m_pPoint}));
}

TEST_F(SelectTest, BoxTakesGradingPointsOnlyAndGrainLineEndsOnlyAlone) {
    CGPattern* piece = Hexagon();
    P(piece, 2)->m_bGrading = 0;       // never boxed
    P(piece, 3)->m_nType = CPT_CURVE;  // boxed only while grading points are shown
    auto* from = new CGDPPoint(piece, 0, 0);
    auto* to = new CGDPPoint(piece, 0, 0);
    for (int s = 0; s < 3; ++s) {
        from->SetPos(s, 2600, 200);
        to->SetPos(s, 2600, 800);
    }
    piece->AddCtrlPoint(from);
    piece->AddCtrlPoint(to);
    auto* grain = new CGGrainLine(piece, from, to);
    piece->AddPrimitive(grain);
    piece->AddToSize(-1, grain);

    const CPoint topLeft = At(piece, CPoint(-300, -300));
    struct Case {
        const char* name;
        int showGrading;
        CPoint corner;
        Points want;
    };
    const Case cases[] = {
        {"top edge", 1, At(piece, CPoint(2300, 300)), {P(piece, 1)->m_pPoint, P(piece, 3)->m_pPoint}},
        {"top edge, grading points hidden", 0, At(piece, CPoint(2300, 300)), {P(piece, 1)->m_pPoint}},
        {"grain line with the outline", 1, At(piece, CPoint(2900, 1300)),
         {P(piece, 1)->m_pPoint, P(piece, 3)->m_pPoint, P(piece, 4)->m_pPoint, P(piece, 5)->m_pPoint,
          P(piece, 6)->m_pPoint}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_ShowGradePoints = c.showGrading;
        m_tool.Reset();
        Drag(topLeft, c.corner);
        EXPECT_EQ(PointsOf(m_tool.GetSelection()), c.want);
    }
    g_ShowGradePoints = 1;
    m_tool.Reset();
    Drag(At(piece, CPoint(2500, -100)), At(piece, CPoint(2700, 1100)));
    EXPECT_EQ(PointsOf(m_tool.GetSelection()), (Points{from, to}));
    // Corners that coincide collect nothing.
    CSelItemList list;
    EXPECT_EQ(m_tool.CollectBoxItems(topLeft, topLeft, &list, 0), 0);
}

// A drill-hole row along an assistant line: the hole nearest the cursor
// decides, the first standing for the line's node at the row's first
// reference point, the last for the one at its second, a middle one for none.
TEST_F(SelectTest, TheHoleNearestTheCursorPicksTheNodeAtItsEndOfARowOnALine) {
    CGPattern* piece = Hexagon();
    CGAssistantCurve* curve = Assistant(piece, {{200, 500}, {1800, 500}});
    CGDCtrlPoint* first = Node(curve, 1);
    CGDCtrlPoint* last = Node(curve, 2);
    const std::vector<int> three = {3, 3, 3}, inset = {300, 300, 300}, none = {0, 0, 0};
    auto* row = new CGDrillHole(piece, curve->GetLine(), three, first->m_pPoint, inset, last->m_pPoint, inset, 1, 1,
                                1, none, CGDrillAttr());
    piece->AddPrimitive(row);
    piece->AddToSize(-1, row);
    const int base = m_style->GetBaseSizeIndex();
    std::vector<CPoint> holes;
    for (CPoint at; row->GetHole(base, static_cast<int>(holes.size()), &at, nullptr);) holes.push_back(at);
    ASSERT_EQ(holes, (std::vector<CPoint>{{500, 500}, {1000, 500}, {1500, 500}}));
    struct Case {
        const char* name;
        CPoint at;  // model units
        CGDCtrlPoint* want;
    };
    // Each cursor lies off its hole, towards the middle one, yet nearer its own.
    const Case cases[] = {
        {"near the first hole", holes[0] + CPoint(30, 20), first},
        {"near the last hole", holes[2] + CPoint(-30, 20), last},
        {"near the middle hole", holes[1] + CPoint(-30, 20), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_tool.Reset();
        m_tool.OnMouseMove(0, At(piece, c.at));
        if (!c.want) {
            EXPECT_TRUE(m_tool.GetCandidates().empty());
            continue;
        }
        ASSERT_EQ(m_tool.GetCandidates().size(), 1u);
        const CSelItem& item = m_tool.GetCandidates()[0];
        EXPECT_EQ(item.m_pPoint, c.want->m_pPoint);
        EXPECT_EQ(item.m_pNode, c.want);
        EXPECT_EQ(item.m_pElement, row);
        EXPECT_EQ(item.m_pLine, curve->GetLine());
        EXPECT_EQ(item.m_nSize, base);
        // A click there selects that node.
        Click(At(piece, c.at));
        EXPECT_EQ(PointsOf(m_tool.GetSelection()), Points{c.want->m_pPoint});
    }
    // The line's first node now stands on another point of the same place:
    // the row's references snap onto the line's nodes and the pick finds it.
    auto* moved = new CGDPPoint(piece, 0, 0);
    for (int s = 0; s < 3; ++s) moved->SetPos(s, 200, 500);
    piece->AddCtrlPoint(moved);
    first->m_pPoint = moved;
    m_tool.Reset();
    m_tool.OnMouseMove(0, At(piece, holes[0] + CPoint(30, 20)));
    ASSERT_EQ(m_tool.GetCandidates().size(), 1u);
    EXPECT_EQ(m_tool.GetCandidates()[0].m_pPoint, moved);
    EXPECT_EQ(m_tool.GetCandidates()[0].m_pNode, first);
    CGDPPoint *a = nullptr, *b = nullptr;
    row->GetRefs(&a, &b);
    EXPECT_EQ(a, moved);
    EXPECT_EQ(b, last->m_pPoint);
}

TEST_F(SelectTest, PatternToolBoxListsEachPointOnceWithTheBaseSizeFirst) {
    // Grown: every corner but the first moves 400 units in x per size.
    CGPattern* piece = Piece({{0, 0}, {1000, 0}, {1000, 1000}}, CPoint(0, 0), 0.0, 400);
    CPatternTool range;
    range.m_PickState.m_nKindMask = PICK_AREA_PIECES;
    range.m_PickState.m_nDetailMask = PD_BORDER_GRADING | PD_BORDER_OTHER;
    std::vector<CPickElemRef> list;
    // P2 in sizes 0 (600), 1 (1000) and 2 (1400): the box holds all three.
    range.CollectBoxPoints(At(piece, CPoint(500, -100)), At(piece, CPoint(1500, 100)), &list);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].m_pCtrlPoint, P(piece, 2));
    EXPECT_EQ(list[0].m_nSize, 1);
    // Only size 2's position inside: listed with size 2.
    range.CollectBoxPoints(At(piece, CPoint(1300, -100)), At(piece, CPoint(1500, 100)), &list);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].m_nSize, 2);
    // With the pieces hidden nothing is collected and the list is left alone.
    g_ShowPieces = 0;
    range.CollectBoxPoints(At(piece, CPoint(-100, -100)), At(piece, CPoint(100, 100)), &list);
    EXPECT_EQ(list.size(), 1u);
    EXPECT_EQ(range.OnMouseMove(0, At(piece, CPoint(0, 0))), 0);
}

TEST_F(SelectTest, ReleaseAddsTheOwnerPieceOfALonePoint) {
    CGPattern* piece = Hexagon();
    m_tool.AddItem(CSelItem{P(piece, 2)->m_pPoint, nullptr, nullptr, nullptr, nullptr, 1});
    m_tool.OnLButtonUp(MK_SHIFT, At(piece, CPoint(-800, -800)));
    EXPECT_EQ(g_PatternSelection.GetSelected(), std::vector<CGPattern*>{piece});
}

TEST_F(SelectTest, RightButtonTogglesGradingAndReGradesTheRunOfADemotedPoint) {
    // P2 (1000, 0), P3 (1500, 0), P4 (2000, 0) on the top edge.
    CGPattern* piece = Piece({{0, 0}, {1000, 0}, {1500, 0}, {2000, 0}, {2000, 1000}, {0, 1000}});
    P(piece, 4)->m_pPoint->SetPos(2, 2400, 0);
    P(piece, 3)->m_pPoint->SetPos(2, 1600, -300);
    const int pushes = m_doc.m_nPushes;
    m_tool.OnRButtonDown(0, At(P(piece, 3)->m_pPoint));
    EXPECT_EQ(P(piece, 3)->m_bGrading, 0);
    EXPECT_EQ(m_doc.m_nPushes, pushes + 1);
    // Half way along P2 to P4 in size 2 as in the base size.
    const CPoint moved = P(piece, 3)->m_pPoint->GetPos(2);
    EXPECT_NEAR(moved.x, 1700, 2);
    EXPECT_NEAR(moved.y, 0, 2);
    EXPECT_EQ(g_PatternSelection.GetSelected(), std::vector<CGPattern*>{piece});
    // Back to a grading point: its position stays.
    m_tool.OnRButtonDown(0, At(P(piece, 3)->m_pPoint));
    EXPECT_EQ(P(piece, 3)->m_bGrading, 1);
    EXPECT_EQ(m_doc.m_nPushes, pushes + 2);
    EXPECT_EQ(P(piece, 3)->m_pPoint->GetPos(2), moved);
}

TEST_F(SelectTest, ADemotedPointSharedWithAnAssistantCurveGetsItsOwnCopy) {
    CGPattern* piece = Piece({{0, 0}, {1000, 0}, {1500, 0}, {2000, 0}, {2000, 1000}, {0, 1000}});
    CGAssistantCurve* curve = Assistant(piece, {{1500, 500}, {1500, 700}, {1500, 900}});
    CGDPPoint* shared = P(piece, 3)->m_pPoint;
    CGDPLine* line = curve->GetLine();
    // The middle node of the assistant curve stands on P3.
    CGDPPoint* own = Node(curve, 2)->m_pPoint;
    line->ReplaceElement(own, shared);
    shared->SetPos(2, 1600, -300);
    P(piece, 4)->m_pPoint->SetPos(2, 2400, 0);
    P(piece, 3)->m_bGrading = 0;
    m_tool.DemoteCtrlPoint(P(piece, 3));
    EXPECT_NE(P(piece, 3)->m_pPoint, shared);
    EXPECT_EQ(Node(curve, 2)->m_pPoint, shared);
    // The assistant curve's node lies on the re-graded part: it slides along it.
    EXPECT_NEAR(shared->GetPos(2).y, 0, 2);
    EXPECT_NEAR(P(piece, 3)->m_pPoint->GetPos(2).x, 1700, 2);
}

TEST_F(SelectTest, RightButtonLeavesTheEndsOfAnAssistantCurveAlone) {
    CGPattern* piece = Hexagon();
    CGAssistantCurve* curve = Assistant(piece, {{300, 500}, {900, 500}, {1500, 500}});
    const int pushes = m_doc.m_nPushes;
    for (int n : {1, 3}) {
        SCOPED_TRACE(n);
        m_tool.OnRButtonDown(0, At(Node(curve, n)->m_pPoint));
        EXPECT_EQ(Node(curve, n)->m_nGrading, 1);
    }
    EXPECT_EQ(m_doc.m_nPushes, pushes);
    m_tool.OnRButtonDown(0, At(Node(curve, 2)->m_pPoint));
    EXPECT_EQ(Node(curve, 2)->m_nGrading, 0);
    EXPECT_EQ(m_doc.m_nPushes, pushes + 1);
}

// Shift+right click switches a point between corner and curve, a border
// control point as an assistant curve's node, an entry each, and deletes
// nothing; a dart's opening point is never switched.
TEST_F(SelectTest, ShiftRightButtonTogglesCornerAndCurveAndDeletesNothing) {
    CGPattern* piece = Hexagon();
    CGAssistantCurve* curve = Assistant(piece, {{300, 500}, {900, 500}, {1500, 500}});
    P(piece, 2)->m_nType = CPT_OPENING_FIRST;
    struct Case {
        const char* name;
        CGDPPoint* point;
        int* type;
        std::vector<int> types;  // after each Shift+right click
        int pushesEach;
    };
    const Case cases[] = {
        {"border corner", P(piece, 4)->m_pPoint, &P(piece, 4)->m_nType, {CPT_CURVE, CPT_STRAIGHT}, 1},
        {"dart opening point", P(piece, 2)->m_pPoint, &P(piece, 2)->m_nType, {CPT_OPENING_FIRST}, 0},
        {"assistant node", Node(curve, 2)->m_pPoint, &Node(curve, 2)->m_nType, {NODE_CURVE, NODE_CORNER}, 1},
    };
    // A selected point stays selected.
    Click(At(P(piece, 4)->m_pPoint));
    ASSERT_EQ(m_tool.GetSelection().size(), 1u);
    const int points = Border(piece)->GetCtrlPointCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int want : c.types) {
            const int pushes = m_doc.m_nPushes;
            m_tool.OnRButtonDown(MK_SHIFT, At(c.point));
            EXPECT_EQ(*c.type, want);
            EXPECT_EQ(m_doc.m_nPushes, pushes + c.pushesEach);
        }
    }
    EXPECT_EQ(Border(piece)->GetCtrlPointCount(), points);
    EXPECT_EQ(curve->GetLine()->GetNodeCount(), 3);
    EXPECT_EQ(PointsOf(m_tool.GetSelection()), Points{P(piece, 4)->m_pPoint});
}

// The right button turns only the control point the pick finds under the
// cursor: a grading point hidden from view, or a point a box has gathered
// while it is dragged, is left alone and the floating panel opens instead.
TEST_F(SelectTest, RightButtonTurnsOnlyAPickedPoint) {
    CGPattern* piece = Hexagon();
    // Grading points hidden: the border's grading corners are found only
    // as hidden points, and the right button leaves them.
    g_ShowGradePoints = 0;
    const int pushes = m_doc.m_nPushes;
    m_host.m_panelPoints.clear();
    m_tool.OnMouseMove(0, At(P(piece, 3)->m_pPoint));
    ASSERT_FALSE(m_tool.GetCandidates().empty()) << "the hidden point is a candidate";
    m_tool.OnRButtonDown(0, At(P(piece, 3)->m_pPoint));
    EXPECT_EQ(P(piece, 3)->m_bGrading, 1);
    EXPECT_EQ(m_doc.m_nPushes, pushes);
    EXPECT_EQ(m_host.m_panelPoints.size(), 1u);
    g_ShowGradePoints = 1;
    // A box dragged over a corner: the corner is the box's, not the pick's.
    const CPoint corner = At(P(piece, 1)->m_pPoint);
    const CPoint from(corner.x - 30, corner.y - 30);
    m_tool.OnLButtonDown(0, from);
    ASSERT_TRUE(m_tool.m_bBoxPick);
    m_tool.OnMouseMove(0, CPoint(corner.x + 30, corner.y + 30));
    ASSERT_FALSE(m_tool.GetCandidates().empty());
    m_tool.OnRButtonDown(0, CPoint(corner.x + 30, corner.y + 30));
    EXPECT_EQ(P(piece, 1)->m_bGrading, 1);
    EXPECT_EQ(m_doc.m_nPushes, pushes);
    EXPECT_EQ(m_host.m_panelPoints.size(), 2u);
    // Right on the corner it turns, with one entry.
    m_tool.Cancel();
    m_tool.OnRButtonDown(0, corner);
    EXPECT_EQ(P(piece, 1)->m_bGrading, 0);
    EXPECT_EQ(m_doc.m_nPushes, pushes + 1);
}

// Shift held over a hidden grading node of an assistant curve that stands
// on a shown border point: the hidden node is the candidate, and the right
// button does not turn the border point the last move picked there.
TEST_F(SelectTest, ShiftRightOverAHiddenNodeLeavesTheLastPickedBorderPoint) {
    CGPattern* piece = Hexagon();
    CGPCtrlPoint* border = P(piece, 4);
    border->m_bGrading = 0;
    const CPoint at = border->m_pPoint->GetPos(m_style->GetBaseSizeIndex());
    Assistant(piece, {at, CPoint(at.x + 600, at.y + 600)});
    g_ShowGradePoints = 0;
    const int type = border->m_nType;
    const int pushes = m_doc.m_nPushes;
    m_tool.OnMouseMove(0, At(border->m_pPoint));
    m_tool.OnMouseMove(MK_SHIFT, At(border->m_pPoint));
    m_tool.OnRButtonDown(MK_SHIFT, At(border->m_pPoint));
    EXPECT_EQ(border->m_nType, type);
    EXPECT_EQ(m_doc.m_nPushes, pushes);
    g_ShowGradePoints = 1;
}

TEST_F(SelectTest, KeysAndCancel) {
    CGPattern* piece = Hexagon();
    EXPECT_EQ(m_tool.OnCtrlDown(), 1);
    EXPECT_EQ(m_tool.OnCtrlDown(), 0);
    EXPECT_EQ(m_tool.OnCtrlUp(), 1);
    EXPECT_EQ(m_tool.OnCtrlUp(), 0);
    Click(At(P(piece, 1)->m_pPoint));
    m_tool.m_nStep = 1;
    EXPECT_EQ(m_tool.UndoStep(), 1);
    EXPECT_TRUE(m_tool.GetSelection().empty());
    EXPECT_TRUE(g_PatternSelection.GetSelected().empty());
    EXPECT_EQ(m_tool.UndoStep(), 0);
}

// A grading bar that counts its refreshes and asks for rotated axes at 30 degrees.
class CCountingBar : public CGradeBarLink {
public:
    void RefreshFromSelection(int) override { ++m_nRefreshed; }
    bool IsBarShown() const override { return true; }
    bool UsesRotatedAxes() const override { return true; }
    std::string GetAxisAngleText() const override { return "30"; }
    int m_nRefreshed = 0;
};

TEST_F(SelectTest, EverySelectionChangeRefreshesTheGradingBarWhichGetsItsAxes) {
    CGPattern* piece = Hexagon();
    CCountingBar bar;
    SetGradeBarLink(&bar);
    Click(At(P(piece, 1)->m_pPoint));
    EXPECT_GE(bar.m_nRefreshed, 2);
    CSelItem first;
    EXPECT_EQ(m_tool.GetFirstGradeItem(&first), 1);
    EXPECT_EQ(first.m_pCtrlPoint, P(piece, 1));
    CRecordingDC dc;
    m_tool.Draw(&dc);
    std::vector<std::string> labels;
    for (const SDCCall& call : dc.GetCalls())
        if (!call.text.empty()) labels.push_back(call.text);
    EXPECT_EQ(labels, (std::vector<std::string>{"x", "y"}));
    SetGradeBarLink(nullptr);
}

TEST_F(SelectTest, DoubleClickSelectsThePieceOrOpensThePointDialog) {
    CGPattern* piece = Hexagon();
    EXPECT_EQ(m_tool.OnLButtonDblClk(0, At(piece, CPoint(500, 300))), 1);
    EXPECT_EQ(g_PatternSelection.GetSelected(), std::vector<CGPattern*>{piece});
    // The piece data window opens for it, then the frame's bars are redrawn.
    EXPECT_EQ(m_host.m_nPieceDataOpened, 1);
    EXPECT_EQ(m_host.m_nBarRedrawsAtPieceData, 0);
    EXPECT_EQ(m_host.m_nBarRedraws, 1);
    // Without a runner for modeless windows the dialog cannot open; the tool goes on.
    Click(At(P(piece, 2)->m_pPoint));
    EXPECT_EQ(m_tool.OnLButtonDblClk(0, At(P(piece, 2)->m_pPoint)), 1);
    EXPECT_EQ(m_tool.OnEnterDown(), 1);
    EXPECT_FALSE(m_tool.PointDialog().IsOpen());
}

TEST_F(SelectTest, DrawMarksTheSelectionTheGestureAndTheBox) {
    CGPattern* piece = Hexagon();
    Click(At(P(piece, 1)->m_pPoint));
    CRecordingDC idle;
    m_tool.Draw(&idle);
    EXPECT_FALSE(idle.GetCalls().empty());
    m_tool.OnLButtonDown(0, At(P(piece, 2)->m_pPoint));
    CRecordingDC gesture;
    m_tool.Draw(&gesture);
    EXPECT_GT(gesture.GetCalls().size(), idle.GetCalls().size());
}

// Hovering, an open range and a box only change the tools' marks: the moves
// ask for a repaint of the tools' graphics, never for a redraw of the style.
TEST_F(SelectTest, MovesOfBothSelectionToolsRepaintOnlyTheirMarks) {
    CGPattern* piece = Hexagon();
    CGAssistantCurve* curve = Assistant(piece, {{200, 500}, {600, 500}, {1000, 500}});
    CPatternTool range;
    range.m_PickState.m_nKindMask = PICK_AREA_PIECES;
    range.m_PickState.m_nDetailMask = PD_BORDER_GRADING | PD_BORDER_OTHER | PD_ASSIST_GRADING | PD_ASSIST_OTHER;
    range.m_PickState.m_nPieceKinds = PK_MASK_NODE_CURVES;
    const CPoint p3 = At(P(piece, 3)->m_pPoint), outside = At(piece, CPoint(3000, 2000));
    struct Case {
        const char* what;
        CTKSTool* tool;
        std::function<void()> start;
        CPoint to;
    } cases[] = {
        {"hovering a border point", &m_tool, [] {}, p3},
        {"a range pending", &m_tool, [&] { m_tool.OnLButtonDown(0, At(P(piece, 2)->m_pPoint)); }, p3},
        {"a box", &m_tool, [&] { m_tool.OnLButtonDown(0, outside); }, At(piece, CPoint(500, 300))},
        {"the pattern tool's range", &range, [&] { range.OnLButtonDown(0, At(Node(curve, 1)->m_pPoint)); },
         At(Node(curve, 3)->m_pPoint)},
        {"the pattern tool's box", &range, [&] { range.OnLButtonDown(0, outside); }, At(piece, CPoint(500, 300))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.start();
        m_host.m_nInvalidated = m_host.m_nToolGraphics = 0;
        c.tool->OnMouseMove(0, c.to);
        EXPECT_EQ(m_host.m_nInvalidated, 0);
        EXPECT_GE(m_host.m_nToolGraphics, 1);
        c.tool->Reset();
    }
}

// The selection tool's keys change how the next click acts, the typed echo or
// the tool's marks: never a redraw of the style.
TEST_F(SelectTest, KeysOfTheSelectionToolRepaintAtMostItsMarks) {
    CGPattern* piece = Hexagon();
    const CPoint p3 = At(P(piece, 3)->m_pPoint);
    m_host.m_ptCursor = p3;
    m_tool.OnMouseMove(0, p3);
    m_host.m_nInvalidated = m_host.m_nToolGraphics = 0;
    m_tool.OnCtrlDown();
    m_tool.OnCtrlUp();
    EXPECT_EQ(m_host.m_nInvalidated, 0);
    m_tool.OnDigitDown('5');
    EXPECT_EQ(m_host.m_nInvalidated, 0);
    EXPECT_GE(m_host.m_nToolGraphics, 1) << "the typed echo was not repainted";
    // Esc empties the selection: its marks are the tool's, the piece
    // selection's fills are in the kept frame's key.
    Click(p3);
    ASSERT_FALSE(g_PatternSelection.GetSelected().empty());
    m_host.m_nInvalidated = m_host.m_nToolGraphics = 0;
    m_tool.Cancel();
    EXPECT_TRUE(g_PatternSelection.GetSelected().empty());
    EXPECT_EQ(m_host.m_nInvalidated, 0);
    EXPECT_GE(m_host.m_nToolGraphics, 1);
}

}  // namespace
