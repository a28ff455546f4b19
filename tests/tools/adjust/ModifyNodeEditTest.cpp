// The point and line tool's edits of a line: node types, handles, deleting and
// inserting nodes, equal parts, chord guides and typed offsets.
#include "ModifyFixture.h"

#include "geometry/Distances.h"
#include "model/kinds/GAssistantCurve.h"
#include "tooldialogs/DialogText.h"
#include "tooldialogs/MoveAmountDlg.h"
#include "tools/LengthComparisonRefresh.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// Sends mouse and key events to m_modify and reads the outcome from m_pointCurve's state, the
// line's nodes and the undo entries in m_bytes. A typical test holds a line with HoldLine, asserts
// that the cursor rests on a node or on the line, makes one edit, and then compares positions, the
// serialized bytes and the number of entries. Index 1 is the base size, so most positions are read
// there, and loops over 0 to 2 check the neighbouring sizes. Cancelling or rolling back replaces
// the style, so pointers to lines, points and pieces must be looked up again afterwards.
class ModifyNodeTest : public ModifyPointTest {
protected:
    // Sets the node types of a line, in order.
    static void SetTypes(CGDPLine* line, std::initializer_list<int> types) {
        // The list may hold no more types than the line has nodes, because every type takes one
        // step along the node list. A shorter list leaves the remaining nodes as they were. After
        // the direct field writes the nodes are read out and handed back through SetNodes, so the
        // line also receives them by its own setter.
        POSITION pos = line->GetFirstNodePosition();
        for (int type : types) line->GetNextNode(pos)->m_nType = type;
        CGDCtrlPointList nodes;
        line->GetNodes(&nodes);
        line->SetNodes(nodes);
    }
    static CGDCtrlPoint* NodeAt(const CGDPLine* line, int index) {
        // The index counts from 0 and must be below the number of nodes. For index 1 the loop
        // steps over one node and the position left behind is that of the second.
        POSITION pos = line->GetFirstNodePosition();
        for (int i = 0; i < index; ++i) line->GetNextNode(pos);
        return line->GetNodeAt(pos);
    }
    // A drop that ends a drag without the offset dialog.
    void Drop(CPoint at, UINT flags = MK_CONTROL) {
        Move(m_modify, at, flags);
        Press(m_modify, at, flags);
        Release(m_modify, at, flags);
    }
};

}  // namespace

TEST_F(ModifyNodeTest, ShiftTogglesANodeBetweenCornerAndCurveWhereTheLineAllowsIt) {
    struct Case {
        const char* what;
        bool closed;
        CPoint rest;  // the node under the cursor
        bool toggled;
    } cases[] = {
        {"the middle of an open line", false, {5000, 1000}, true},
        {"the end of an open line", false, {1000, 1000}, false},
        {"the first node of a closed polygon", true, {1000, 1000}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_line->SetClosed(c.closed);
        SetTypes(m_line, {NODE_CORNER, NODE_CORNER, NODE_CORNER});
        // Closing the line and setting its types are preparation. The entries are emptied and the
        // bytes taken only after them, so the count and the comparison below concern the Shift
        // press alone.
        m_bytes.m_entries.clear();
        const std::vector<BYTE> before = Bytes();
        HoldLine(m_line, {3000, 1000}, c.rest);
        ASSERT_EQ(m_pointCurve.m_nState, CTModifyPointCurve::kOnNode);
        EXPECT_EQ(m_modify.OnShiftDown(), 1);
        m_modify.OnShiftUp();
        // Only the node under the cursor changes.
        std::vector<int> types(3, NODE_CORNER);
        CGDCtrlPoint* node = m_pointCurve.m_pNode;
        if (c.toggled) types[2] = NODE_CURVE;
        std::vector<int> actual;
        for (POSITION pos = m_line->GetFirstNodePosition(); pos;) {
            CGDCtrlPoint* n = m_line->GetNextNode(pos);
            actual.push_back(n->m_nType);
        }
        // Sorting makes the comparison independent of which node was toggled: the middle one in
        // the first case, the first one in the last. The expected list has its curve at the end,
        // which relies on NODE_CURVE being the larger value. The check of the held node's own type
        // then shows that the right one changed.
        std::sort(actual.begin(), actual.end());
        EXPECT_EQ(actual, types);
        EXPECT_EQ(node->m_nType, c.toggled ? NODE_CURVE : NODE_CORNER);
        EXPECT_EQ(node->m_pPoint->GetPos(1), c.rest);
        EXPECT_EQ(m_bytes.m_entries.size(), c.toggled ? 1u : 0u);
        if (c.toggled) {
            // The tool lets go of the line before the rollback replaces the style it points into.
            // m_line is fetched anew for the same reason, as the next case starts by writing to
            // it.
            m_modify.Reset();
            ASSERT_EQ(m_bytes.RollBack(), 1);
            m_line = StyleElements<CGDPLine>().front();
        }
        EXPECT_EQ(Bytes(), before);
        m_modify.Reset();
    }
}

// The second and third cases show what the refusal depends on. Both lines have three nodes, but
// the one that begins and ends on the same point keeps them all, while the open one goes down to
// two. The last case differs from the third only in the type of the middle node, and there the
// right button removes nothing.
TEST_F(ModifyNodeTest, DeletingANodeTakesItsPointAlongOrChangesNothing) {
    // A fourth node whose line ends where it began: of three nodes no more
    // can go, of four one can.
    struct Case {
        const char* what;
        std::vector<CPoint> at;
        CPoint node;
        bool rightButton;
        std::vector<CPoint> after;
    } cases[] = {
        {"Delete on an inner node", {{1000, 1000}, {5000, 1000}, {5000, 5000}, {9000, 5000}}, {5000, 1000}, false,
         {{1000, 1000}, {5000, 5000}, {9000, 5000}}},
        {"a closed-up three-node line", {{1000, 1000}, {5000, 1000}, {1000, 1000}}, {5000, 1000}, false,
         {{1000, 1000}, {5000, 1000}, {1000, 1000}}},
        {"the right button on a curve node", {{1000, 1000}, {5000, 1000}, {5000, 5000}}, {5000, 1000}, true,
         {{1000, 1000}, {5000, 5000}}},
        {"the right button on a corner between straight runs", {{1000, 1000}, {5000, 1000}, {5000, 5000}},
         {5000, 1000}, true, {{1000, 1000}, {5000, 1000}, {5000, 5000}}},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Lines of earlier cases stay in the style, so each case works 10000 units further along
        // y. The first line starts at y = 11000, the second at 21000, and the fixture line near y
        // = 1000 is out of the way too. A click therefore finds only the line of its own case.
        const CPoint shift(0, 10000 * ++i);
        auto at = [&](CPoint p) { return CPoint(p.x + shift.x, p.y + shift.y); };
        std::vector<CGDPPoint*> points;
        // A position equal to the first one reuses that point object instead of making a second
        // point at the same place. The closed-up line thus has three nodes but two points, and its
        // ends are truly joined.
        for (CPoint p : c.at) points.push_back(p == c.at.front() && !points.empty() ? points.front() : Point(at(p)));
        CGDPLine* line = AddToolLine(m_style, points);
        m_bytes.m_entries.clear();
        HoldLine(line, at({3000, 1000}), at(c.node));
        // Of the two right-button cases only the one that expects a node fewer gets a curve in the
        // middle: 2 positions after against 3 before. The other expects 3 of 3 and keeps its nodes
        // as they were made. The bytes must be taken after this, or the type change would count as
        // part of the deletion.
        if (c.rightButton && c.after.size() < c.at.size()) SetTypes(line, {NODE_CORNER, NODE_CURVE, NODE_CORNER});
        const std::vector<BYTE> before = Bytes();
        const std::size_t pointCount = StyleElements<CGDPPoint>().size();
        ASSERT_EQ(m_pointCurve.m_nState, CTModifyPointCurve::kOnNode);
        if (c.rightButton) RightClick(m_modify, at(c.node));
        else {
            m_modify.OnDeleteDown();
            m_modify.OnDeleteUp();
        }
        std::vector<CPoint> expected;
        for (CPoint p : c.after) expected.push_back(at(p));
        EXPECT_EQ(Positions(line, 1), expected);
        const bool removed = c.after.size() < c.at.size();
        // The removed node's point goes with it; a refused deletion keeps the bytes.
        EXPECT_EQ(StyleElements<CGDPPoint>().size(), pointCount - (removed ? 1 : 0));
        EXPECT_EQ(m_bytes.m_entries.size(), removed ? 1u : 0u);
        if (removed) {
            // The line must still begin with a corner that is a grading node, also where only two
            // nodes are left. The tool keeps holding the line after a deletion, ready for the next
            // edit.
            EXPECT_EQ(NodeTypes(line).front(), NODE_CORNER);
            EXPECT_EQ(NodeAt(line, 0)->m_nGrading, 1);
            EXPECT_EQ(m_pointCurve.m_nState, CTModifyPointCurve::kHeld);
        } else {
            EXPECT_EQ(Bytes(), before);
        }
        CheckModelInEverySize();
        m_modify.Reset();
    }
}

TEST_F(ModifyNodeTest, DeleteBetweenNodesRemovesTheWholeElement) {
    // The open length-comparison window is told once the line is gone.
    static std::vector<std::size_t> s_linesWhenTold;
    static std::function<std::size_t()> s_lines;
    s_linesWhenTold.clear();
    s_lines = [this] {
        // Lines of the drafting area and assistant curves on the pieces are added up, so one
        // counter serves both halves of the test. A recorded 0 proves that the hook was called
        // after the removal; a call made too early would record 1.
        std::size_t n = StyleElements<CGDPLine>().size();
        for (POSITION pos = m_style->GetFirstPatternPosition(); pos;)
            n += Primitives<CGAssistantCurve>(m_style->GetNextPattern(pos)).size();
        return n;
    };
    const LengthComparisonRefresh kept = g_RefreshLengthComparison;
    g_RefreshLengthComparison = [](CGStyle*) { s_linesWhenTold.push_back(s_lines()); };
    // In the drafting area the line goes, and of its points those nothing
    // else shows: the hidden ones.
    CGDPPoint* hidden = NodePoints(m_line)[1];
    hidden->SetVisible(0);
    HoldLine(m_line, {3000, 1000}, {3000, 1000});
    ASSERT_EQ(m_pointCurve.m_nState, CTModifyPointCurve::kOnLine);
    EXPECT_EQ(m_modify.OnDeleteDown(), 1);
    EXPECT_TRUE(StyleElements<CGDPLine>().empty());
    EXPECT_EQ(s_linesWhenTold, std::vector<std::size_t>{0});
    const std::vector<CGDPPoint*> points = StyleElements<CGDPPoint>();
    // The style began with four points, the three nodes of the line and the lone one, and loses
    // just the hidden node point. The pointer to it is only compared with the remaining ones,
    // never followed, as its point is gone.
    EXPECT_EQ(points.size(), 3u);
    EXPECT_EQ(std::count(points.begin(), points.end(), hidden), 0);
    EXPECT_EQ(m_pointCurve.m_nState, CTModifyPointCurve::kIdle);
    EXPECT_EQ(m_bytes.m_entries.size(), 1u);
    // On a piece, the assistant curve the line came through goes in every size.
    m_modify.Reset();
    CGPattern* piece = Piece({{0, 0}, {8000, 0}, {8000, 6000}, {0, 6000}}, {40000, 0}, M_PI / 6);
    CGAssistantCurve* curve = AddPieceLine(piece, {{{1000, 3000}}, {{4000, 3000}}, {{7000, 3000}}});
    Click(m_modify, PieceAt(piece, {2500, 3000}));
    ASSERT_EQ(m_pointCurve.m_pElement, curve->GetLine());
    // The click selects the line inside the assistant curve. The move then rests the cursor on it
    // between two nodes, which is where Delete means the whole element and not a node.
    Move(m_modify, PieceAt(piece, {2500, 3000}));
    m_modify.OnDeleteDown();
    EXPECT_TRUE(Primitives<CGAssistantCurve>(piece).empty());
    g_RefreshLengthComparison = kept;
    EXPECT_EQ(s_linesWhenTold, (std::vector<std::size_t>{0, 0}));
}

TEST_F(ModifyNodeTest, InsertAddsANodeOnTheLineAndShowsAHiddenNodePoint) {
    HoldLine(m_line, {3000, 1000}, {3000, 1000});
    ASSERT_EQ(m_pointCurve.m_nState, CTModifyPointCurve::kOnLine);
    EXPECT_EQ(m_modify.OnInsertDown(), 1);
    m_modify.OnInsertUp();
    ASSERT_EQ(NodePoints(m_line).size(), 4u);
    EXPECT_EQ(Positions(m_line, 1)[1], CPoint(3000, 1000));
    // The tool stays on the line, with no drag begun.
    EXPECT_EQ(m_pointCurve.m_nState, CTModifyPointCurve::kHeld);
    EXPECT_EQ(m_bytes.m_entries.size(), 1u);
    CheckModelInEverySize();
    // On a node whose point is hidden, Insert shows the point.
    CGDPPoint* hidden = NodePoints(m_line)[2];
    hidden->SetVisible(0);
    Rest(m_modify, {5000, 1000});
    ASSERT_EQ(m_pointCurve.m_pHeld, hidden);
    m_modify.OnInsertDown();
    EXPECT_TRUE(hidden->IsVisible());
}

TEST_F(ModifyNodeTest, DigitsDivideAOneSegmentLineIntoEqualParts) {
    // A straight curve through three nodes, 100 a size to the right.
    CGDPLine* line = Line({Point({1000, 20000}, 100), Point({7000, 20000}, 100), Point({13000, 20000}, 100)});
    SetTypes(line, {NODE_CORNER, NODE_CURVE, NODE_CORNER});
    struct Case {
        std::string typed;
        int parts;  // 0: still waiting
    } cases[] = {{"4", 4}, {"15", 15}, {"11", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const std::vector<CPoint> before = Positions(line, 1);
        // x = 5500 stays clear of the nodes left by earlier cases: 4000 and 7000 are the nearest
        // after four parts, 5000 and 5800 after fifteen. The cursor then rests 500 units beside
        // the line, so the digits apply to the held line and not to a node.
        HoldLine(line, {5500, 20000}, {5500, 20500});
        Type(m_modify, c.typed);
        if (!c.parts) {
            EXPECT_EQ(Positions(line, 1), before);
            EXPECT_TRUE(m_bytes.m_entries.empty());
            m_modify.Reset();
            continue;
        }
        ASSERT_EQ(NodePoints(line).size(), static_cast<std::size_t>(c.parts + 1));
        for (int s = 0; s < 3; ++s) {
            const std::vector<CPoint> at = Positions(line, s);
            for (int i = 0; i <= c.parts; ++i) {
                // The parts are equal in every size, each shifted by its grading of 100. With 4
                // parts, node 1 of size 2 lies at 1000 + 3000 + 100 = 4100. The tolerance of 3
                // units leaves room for rounding.
                EXPECT_NEAR(at[i].x, 1000 + 12000.0 * i / c.parts + 100 * (s - 1), 3) << "size " << s << " node " << i;
                EXPECT_NEAR(at[i].y, 20000, 3);
            }
        }
        EXPECT_EQ(m_bytes.m_entries.size(), 1u);
        CheckModelInEverySize();
        m_modify.Reset();
        m_bytes.m_entries.clear();
    }
}

TEST_F(ModifyNodeTest, CtrlAddsAHandleBesideACurveAndItIsDraggedUntilTheNextClick) {
    // Corner B has a straight run behind it and a curve ahead; corner C of
    // the fixture line sits between two straight runs.
    CGDPLine* line = Line({Point({1000, 20000}), Point({5000, 20000}), Point({8000, 23000}), Point({11000, 20000})});
    SetTypes(line, {NODE_CORNER, NODE_CORNER, NODE_CURVE, NODE_CORNER});
    HoldLine(m_line, {3000, 1000}, {5000, 1000});
    // A key press brings no position of its own, so the cursor is placed in the draft beforehand.
    // It lies 50 units beside the node, which lets the test tell a handle created at the cursor
    // from one created on the node.
    m_draft.m_ptCursor = Px({5050, 1000});
    EXPECT_EQ(m_modify.OnCtrlDown(), 1);
    EXPECT_EQ(NodeAt(m_line, 1)->m_pStartTangent, nullptr);
    EXPECT_EQ(NodeAt(m_line, 1)->m_pEndTangent, nullptr);
    EXPECT_EQ(m_pointCurve.m_nState, CTModifyPointCurve::kOnNode);
    m_modify.OnCtrlUp();
    m_modify.Reset();

    HoldLine(line, {3000, 20000}, {5000, 20000});
    ASSERT_EQ(m_pointCurve.m_pNode, NodeAt(line, 1));
    m_draft.m_ptCursor = Px({5050, 20000});
    m_modify.OnCtrlDown();
    m_modify.OnCtrlUp();
    // The segment leaving B towards the curve gets the handle.
    CGDPPoint* handle = NodeAt(line, 1)->m_pStartTangent;
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->GetPos(1), CPoint(5050, 20000));
    EXPECT_EQ(m_pointCurve.m_nState, CTModifyPointCurve::kHandle);
    Move(m_modify, {3000, 17000});
    EXPECT_EQ(handle->GetPos(1), CPoint(3000, 17000));
    Click(m_modify, {3000, 17000});
    // Dropped: the cursor now rests on the handle.
    EXPECT_EQ(m_pointCurve.m_nState, CTModifyPointCurve::kOnNode);
    EXPECT_EQ(m_pointCurve.m_pHeld, handle);
    EXPECT_EQ(handle->GetPos(1), CPoint(3000, 17000));
    // Creating the handle, dragging it and dropping it make up one undo entry. Nothing was cleared
    // since the start, so the count also shows that the Ctrl press on the corner between straight
    // runs added none.
    EXPECT_EQ(m_bytes.m_entries.size(), 1u);
    // Ctrl again on the node takes the handle away with its point.
    Rest(m_modify, {5000, 20000});
    m_modify.OnCtrlDown();
    EXPECT_EQ(NodeAt(line, 1)->m_pStartTangent, nullptr);
    const std::vector<CGDPPoint*> points = StyleElements<CGDPPoint>();
    EXPECT_EQ(std::count(points.begin(), points.end(), handle), 0);
    CheckModelInEverySize();
}

TEST_F(ModifyNodeTest, TheChordGuideSnapsTheDraggedNodeOntoItsDivisions) {
    g_ShowChordHeight = 1;
    // A chord from (1000, 30000) to (9000, 30000), and one shorter than 1 mm
    // (its ends 50 units apart).
    Line({Point({1000, 30000}), Point({5000, 32000}), Point({9000, 30000})});
    Line({Point({1000, 20000}), Point({5000, 24000}), Point({1050, 20000})});
    const int arch = 1, loop = 2;
    // The chord is 8000 long, so halves put a division at x = 5000 and quarters at 3000, 5000 and
    // 7000. A drag to 5040 or 3040 is pulled onto the division 40 units away, while 4000 is 1000
    // away from the middle and stays. Only the place along the chord snaps: y remains 33000. On
    // the short chord 1040 is just 15 units from the middle at 1025, yet nothing snaps and no
    // height is shown.
    struct Case {
        const char* what;
        int line;  // Esc replaces the style: lines are found again by their place
        CPoint between, node;
        std::string typed;
        CPoint drag, expected;
        bool height;
    } cases[] = {
        {"halves", arch, {3000, 31000}, {5000, 32000}, "", {5040, 33000}, {5000, 33000}, true},
        {"quarters typed while dragging", arch, {3000, 31000}, {5000, 32000}, "4", {3040, 33000}, {3000, 33000}, true},
        {"away from every division", arch, {3000, 31000}, {5000, 32000}, "", {4000, 33000}, {4000, 33000}, true},
        {"a short chord", loop, {3000, 22000}, {5000, 24000}, "", {1040, 22000}, {1040, 22000}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from halves, whatever number of parts was in force before. The
        // quarters case gets its four from the digit typed during the drag.
        g_EqualParts = 2;
        CGDPLine* line = StyleElements<CGDPLine>()[c.line];
        HoldLine(line, c.between, c.node);
        // A press and release on the spot is enough to begin the drag, and the node follows the
        // cursor afterwards with no button down.
        Press(m_modify, c.node);
        Release(m_modify, c.node);
        ASSERT_EQ(m_pointCurve.m_nState, CTModifyPointCurve::kDragging);
        Type(m_modify, c.typed);
        // Ctrl keeps other points from snapping; the divisions still apply.
        Move(m_modify, c.drag, MK_CONTROL);
        EXPECT_EQ(NodePoints(line)[1]->GetPos(1), c.expected);
        // The line's length, then the height over the chord.
        const auto& texts = m_pointCurve.m_PickState.m_CursorTexts;
        ASSERT_EQ(texts.size(), c.height ? 2u : 1u);
        if (c.height) {
            CCursorText height;
            // The node is at y = 33000 over a chord at y = 30000, so the height is 3000. Building
            // the expected text with the same call keeps the test independent of how lengths are
            // written.
            height.SetLengthText("H=", 3000, m_style->GetUnitsPerMM());
            EXPECT_EQ(texts[1].m_strText, height.m_strText);
        }
        m_modify.Cancel();
        EXPECT_TRUE(m_bytes.m_entries.empty());
        EXPECT_EQ(NodePoints(StyleElements<CGDPLine>()[c.line])[1]->GetPos(1), c.node);
    }
}

TEST_F(ModifyNodeTest, EnterMovesTheNodeUnderTheCursorByTypedOffsets) {
    const std::vector<BYTE> before = Bytes();
    // The cancelled round has to come first: it must leave the node at (5000, 1000), from where
    // the accepted round starts. The dialog's handler is registered before the key is pressed
    // because it runs while the key event is being handled.
    for (bool ok : {false, true}) {
        SCOPED_TRACE(ok);
        HoldLine(m_line, {3000, 1000}, {5000, 1000});
        m_runner.ExpectDialog<CMoveAmountDlg>(IDD_MOVE_AMOUNT, [&](CMoveAmountDlg& dlg) {
            EXPECT_EQ(dlg.m_nX, 0);
            EXPECT_EQ(dlg.m_nY, 0);
            // 5 mm to the right and 3 mm up as the dialog shows them.
            dlg.m_strX = DialogLengthText(500);
            dlg.m_strY = DialogLengthText(300);
            dlg.OnChangeXY();
            // The node already moves while the dialog is open, before OK or Cancel. Up in the
            // dialog means a smaller y in the model, so 300 up turns 1000 into 700, and 500 to the
            // right turns 5000 into 5500.
            EXPECT_EQ(NodePoints(m_line)[1]->GetPos(1), CPoint(5500, 700));
            if (ok) dlg.OnOK();
            else dlg.OnCancel();
        });
        EXPECT_EQ(m_modify.OnEnterDown(), 1);
        m_modify.OnEnterUp();
        if (!ok) {
            EXPECT_EQ(Bytes(), before);
            EXPECT_TRUE(m_bytes.m_entries.empty());
            EXPECT_EQ(m_pointCurve.m_nState, CTModifyPointCurve::kIdle);
            m_line = StyleElements<CGDPLine>().front();
            m_modify.Reset();
            continue;
        }
        // In the base size every size moves along.
        for (int s = 0; s < 3; ++s) EXPECT_EQ(NodePoints(m_line)[1]->GetPos(s), CPoint(5400 + 100 * s, 700));
        EXPECT_EQ(m_bytes.m_entries.size(), 1u);
    }
}

TEST_F(ModifyNodeTest, AGradingNodeDroppedOnAPieceConfirmsItsOffsetInTheDialog) {
    CGPattern* piece = Piece({{0, 0}, {8000, 0}, {8000, 6000}, {0, 6000}}, {40000, 0}, M_PI / 6);
    AddPieceLine(
        piece, {{{1000, 3000}, {100, 0}}, {{4000, 3000}, {100, 0}, NODE_CORNER, 1}, {{7000, 3000}, {100, 0}}});
    const std::vector<BYTE> before = Bytes();
    for (bool ok : {false, true}) {
        SCOPED_TRACE(ok);
        // The line and the piece are looked up in each round, because the cancelled first round
        // replaces the style and leaves the earlier pointers stale.
        CGDPLine* line = Primitives<CGAssistantCurve>(m_style->GetPatternAt(0)).front()->GetLine();
        piece = m_style->GetPatternAt(0);
        Click(m_modify, PieceAt(piece, {2500, 3000}));
        ASSERT_EQ(m_pointCurve.m_pElement, line);
        Click(m_modify, PieceAt(piece, {4000, 3000}));
        ASSERT_EQ(m_pointCurve.m_nState, CTModifyPointCurve::kDragging);
        Move(m_modify, PieceAt(piece, {4000, 4000}), MK_CONTROL);
        // The place reached is read from the node instead of being taken as (4000, 4000), since
        // the cursor passes through whole pixels. The offset expected in the dialog then carries
        // the same rounding.
        const CPoint dragged = NodePoints(line)[1]->GetPos(1);
        m_runner.ExpectDialog<CMoveAmountDlg>(IDD_MOVE_AMOUNT, [&](CMoveAmountDlg& dlg) {
            // The drag's offset as the view shows it: turned with the piece.
            const CPoint shown = piece->RotatePoint(dragged.x - 4000, dragged.y - 3000);
            EXPECT_EQ(dlg.m_nX, shown.x);
            EXPECT_EQ(dlg.m_nY, shown.y);
            // Typed along the view's x axis: along the piece's turned axis.
            dlg.m_strX = DialogLengthText(2000);
            dlg.m_strY = DialogLengthText(0);
            dlg.OnChangeXY();
            if (ok) dlg.OnOK();
            else dlg.OnCancel();
        });
        // A cancelled dialog replaces the style: the drop point is taken first.
        const CPoint drop = PieceAt(piece, {4000, 4000});
        Press(m_modify, drop, MK_CONTROL);
        Release(m_modify, drop, MK_CONTROL);
        EXPECT_EQ(m_pointCurve.m_nState, CTModifyPointCurve::kIdle);
        if (!ok) {
            EXPECT_EQ(Bytes(), before);
            EXPECT_TRUE(m_bytes.m_entries.empty());
            m_modify.Reset();
            continue;
        }
        // The typed offset replaces the dragged one, so the result is measured from the node's
        // start at (4000, 3000) and not from the drop. A step of 2000 along the view's x axis
        // becomes about 1732 along the piece's x and 1000 along its y. Each size keeps its grading
        // of 100 on top.
        const CPoint expected = piece->UnrotatePoint(2000, 0);
        for (int s = 0; s < 3; ++s) {
            const CPoint at = NodePoints(line)[1]->GetPos(s);
            EXPECT_NEAR(at.x, 4000 + expected.x + 100 * (s - 1), 2) << "size " << s;
            EXPECT_NEAR(at.y, 3000 + expected.y, 2) << "size " << s;
        }
        EXPECT_EQ(m_bytes.m_entries.size(), 1u);
        CheckModelInEverySize();
    }
}

TEST_F(ModifyNodeTest, TheEndsOfAHoleRowsLineMoveByTypedOffsetsOnly) {
    KitPiece();
    const std::vector<BYTE> before = Bytes();
    struct Case {
        CPoint node;
        bool dialog;
    } cases[] = {{{1000, 4500}, true}, {{7000, 4500}, true}, {{4000, 4500}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node.x);
        CGPattern* piece = m_style->GetPatternAt(0);
        Click(m_modify, PieceAt(piece, {5500, 4500}));
        ASSERT_EQ(m_modify.GetSubTool(), &m_pointCurve);
        Move(m_modify, PieceAt(piece, c.node));
        ASSERT_EQ(m_pointCurve.m_nState, CTModifyPointCurve::kOnNode);
        if (c.dialog) m_runner.ExpectDialog<CMoveAmountDlg>(IDD_MOVE_AMOUNT, [](CMoveAmountDlg& dlg) { dlg.OnCancel(); });
        Click(m_modify, PieceAt(piece, c.node));
        EXPECT_EQ(m_pointCurve.m_nState, c.dialog ? CTModifyPointCurve::kIdle : CTModifyPointCurve::kDragging);
        if (c.dialog) {
            EXPECT_EQ(Bytes(), before);
            EXPECT_TRUE(m_bytes.m_entries.empty());
        }
        // For the middle node this ends the drag that is still running. The bytes are compared
        // once more afterwards, so all three nodes must leave the design as it was.
        m_modify.Cancel();
        EXPECT_EQ(Bytes(), before);
    }
}

TEST_F(ModifyNodeTest, ADartsOwnPointsAreNeverPickedUp) {
    CGPattern* piece = KitPiece();
    Click(m_modify, PieceAt(piece, {3500, 1500}));
    ASSERT_EQ(m_modify.GetSubTool(), &m_pointCurve);
    ASSERT_EQ(m_pointCurve.m_pElement, m_pKitLeg);
    EXPECT_EQ(m_pointCurve.m_Related.size(), 3u);
    // Over the apex nothing is under the cursor to drag; between, the line is.
    Move(m_modify, PieceAt(piece, {4000, 3000}));
    EXPECT_EQ(m_pointCurve.m_nState, CTModifyPointCurve::kHeld);
    EXPECT_EQ(m_pointCurve.m_pHeld, nullptr);
    // Going back to the clicked place shows that the line still answers to the cursor, so it is
    // only the dart's points that are passed over.
    Move(m_modify, PieceAt(piece, {3500, 1500}));
    EXPECT_EQ(m_pointCurve.m_nState, CTModifyPointCurve::kOnLine);
}

TEST_F(ModifyNodeTest, TheLengthComparisonIsToldOfEveryMoveWhileItHappens) {
    // The place of the watched point in the base size at each refresh.
    static std::function<CGDPPoint*()> s_watched;
    static std::vector<CPoint> s_told;
    const LengthComparisonRefresh kept = g_RefreshLengthComparison;
    g_RefreshLengthComparison = [](CGStyle*) {
        // Without a watched point the refresh is ignored, which lets the test choose when to
        // record. What is stored is a position and not a pointer, so the records stay valid when
        // the style is replaced.
        CGDPPoint* p = s_watched ? s_watched() : nullptr;
        if (p) s_told.push_back(p->GetPos(1));
    };
    g_UsePointOffsetDialog = 0;
    // Corner B has a straight run behind it and a curve ahead.
    CGDPLine* curved =
        Line({Point({1000, 20000}), Point({5000, 20000}), Point({8000, 23000}), Point({11000, 20000})});
    SetTypes(curved, {NODE_CORNER, NODE_CORNER, NODE_CURVE, NODE_CORNER});
    // Esc replaces the style: the watched points are found again each time.
    ASSERT_EQ(StyleElements<CGDPPoint>()[3], m_other);
    auto lone = [this] { return StyleElements<CGDPPoint>()[3]; };
    auto node = [this] { return NodePoints(StyleElements<CGDPLine>()[0])[1]; };
    auto handle = [this] { return NodeAt(StyleElements<CGDPLine>()[1], 1)->m_pStartTangent; };
    struct Case {
        const char* what;
        std::function<CGDPPoint*()> watched;
        std::function<void()> act;
        std::vector<CPoint> told;
    } cases[] = {
        {"a lone point carried", lone,
         [this] {
             Click(m_modify, {9000, 1000});
             ASSERT_EQ(m_pointCurve.m_pElement, m_other);
             // The list is emptied after the drag has begun, so refreshes caused by selecting the
             // point do not count. The comparison is exact: two moves must give two records, each
             // with the place already reached.
             s_told.clear();
             Move(m_modify, {12000, 8000}, MK_CONTROL);
             Move(m_modify, {13000, 9000}, MK_CONTROL);
         },
         {{12000, 8000}, {13000, 9000}}},
        {"a node dragged", node,
         [this] {
             HoldLine(m_line, {3000, 1000}, {5000, 1000});
             Click(m_modify, {5000, 1000});
             ASSERT_EQ(m_pointCurve.m_nState, CTModifyPointCurve::kDragging);
             s_told.clear();
             Move(m_modify, {6000, 2000}, MK_CONTROL);
             Move(m_modify, {7000, 2500}, MK_CONTROL);
         },
         {{6000, 2000}, {7000, 2500}}},
        {"a handle dragged", handle,
         [this, &curved] {
             HoldLine(curved, {3000, 20000}, {5000, 20000});
             m_draft.m_ptCursor = Px({5050, 20000});
             m_modify.OnCtrlDown();
             m_modify.OnCtrlUp();
             ASSERT_EQ(m_pointCurve.m_nState, CTModifyPointCurve::kHandle);
             s_told.clear();
             Move(m_modify, {3000, 17000});
             Move(m_modify, {3500, 16000});
         },
         {{3000, 17000}, {3500, 16000}}},
        {"typed offsets", node,
         [this] {
             HoldLine(m_line, {3000, 1000}, {5000, 1000});
             m_runner.ExpectDialog<CMoveAmountDlg>(IDD_MOVE_AMOUNT, [&](CMoveAmountDlg& dlg) {
                 // Emptying the list inside the dialog leaves just the refresh from the typed
                 // offsets. As a single record is expected, cancelling must not add the node's old
                 // place behind it.
                 s_told.clear();
                 dlg.m_strX = DialogLengthText(500);
                 dlg.m_strY = DialogLengthText(300);
                 dlg.OnChangeXY();
                 dlg.OnCancel();
             });
             m_modify.OnEnterDown();
             m_modify.OnEnterUp();
         },
         {{5500, 700}}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        s_told.clear();
        s_watched = c.watched;
        c.act();
        // The watcher is removed before Cancel, so a refresh during it does not search for
        // elements in a style that is being replaced. The members and curved are fetched again
        // right after.
        s_watched = nullptr;
        EXPECT_EQ(s_told, c.told);
        m_modify.Cancel();
        m_line = StyleElements<CGDPLine>()[0];
        m_other = lone();
        curved = StyleElements<CGDPLine>()[1];
    }
    g_RefreshLengthComparison = kept;
}

// Esc or one Ctrl+Z while the line is still held takes back the edit just
// made; choosing another tool leaves it made.
TEST_F(ModifyNodeTest, AFinishedEditIsTakenBackByEscOrOneStepAndKeptByAToolSwitch) {
    // A straight curve through three nodes: it divides into equal parts.
    CGDPLine* straight = Line({Point({1000, 20000}, 100), Point({7000, 20000}, 100), Point({13000, 20000}, 100)});
    SetTypes(straight, {NODE_CORNER, NODE_CURVE, NODE_CORNER});
    // Esc replaces the style: the lines are found again each time.
    auto line = [this](int i) { return StyleElements<CGDPLine>()[i]; };
    // Each function makes one edit and leaves the line held, since it is from that state that Esc,
    // the undo step and the tool switch are tried. The lines are looked up when a function runs,
    // so it can be repeated on a replaced style.
    ExpectEditEnds({
        {"Shift",
         [&] {
             HoldLine(line(0), {3000, 1000}, {5000, 1000});
             m_modify.OnShiftDown();
             m_modify.OnShiftUp();
         }},
        {"Delete",
         [&] {
             HoldLine(line(0), {3000, 1000}, {5000, 1000});
             m_modify.OnDeleteDown();
             m_modify.OnDeleteUp();
         }},
        {"a division",
         [&] {
             HoldLine(line(1), {5500, 20000}, {5500, 20500});
             // A single 4 needs no further digit, so the division is finished when the ending is
             // tried.
             Type(m_modify, "4");
         }},
    });
}
