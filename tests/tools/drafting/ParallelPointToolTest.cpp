// Parallel to two sides on the tool harness: a grading corner of a graded
// piece turned 30 degrees re-placed in the other sizes where its sides, moved
// with their graded neighbours, cross; the nearly straight corner; the
// neighbours along an assistant curve and the wrap; what is never picked and
// what pushes no undo entry.
#include "DraftFixture.h"

#include "model/piece/GPCurve.h"
#include "tools/drafting/ParallelPoint.h"

#include <cmath>

namespace {

constexpr double kTurn = 0.5235987755983334;  // 30 degrees

class ParallelPointTool : public DraftBytesTest {
protected:
    void SetUp() override {
        DraftBytesTest::SetUp();
        g_ShowGradePoints = 1;
        m_draft.m_tools[ID_TOOL_PARALLEL_POINT] = &m_tool;
    }
    // A square piece turned 30 degrees whose first and third corners grade.
    CGPattern* GradedSquare() {
        m_piece = Piece({{0, 0}, {20000, 0}, {20000, 20000}, {0, 20000}}, {5000, 5000}, kTurn);
        SetGraded(0, {-300, -200});
        SetGraded(2, {500, 400});
        return m_piece;
    }
    CGDPPoint* Corner(int index) const {
        return static_cast<CGPCurve*>(m_piece->GetPrimitiveAt(0))->GetCtrlPointByIndex(index)->m_pPoint;
    }
    // The corner moves by step·(size - base) in every size.
    void SetGraded(int index, CSize step) {
        CGDPPoint* p = Corner(index);
        const CPoint base = p->GetPos(1);
        for (int s = 0; s < 3; ++s) p->SetPos(s, base.x + step.cx * (s - 1), base.y + step.cy * (s - 1));
    }
    // A piece point to the model point the view shows it at.
    CPoint At(CPoint p) const { return m_style->ScreenToModel(m_piece->PatternToScreen(p.x, p.y)); }
    static std::vector<CPoint> Positions(const CGDPPoint* p) { return {p->GetPos(0), p->GetPos(1), p->GetPos(2)}; }

    CTParallelPoint m_tool;
    CGPattern* m_piece = nullptr;
};

TEST_F(ParallelPointTool, TheCornerGoesWhereTheMovedSidesCrossInEverySize) {
    GradedSquare();
    const std::vector<CPoint> previous = Positions(Corner(0)), next = Positions(Corner(2));
    const std::vector<BYTE> before = Bytes();
    m_tool.Activate();
    Click(m_tool, At({20000, 0}));
    EXPECT_EQ(m_draft.m_nCursor, 666);
    // The side from the first corner stays level through its graded place,
    // the side to the third stays upright through its own.
    EXPECT_EQ(Positions(Corner(1)), (std::vector<CPoint>{{19500, 200}, {20000, 0}, {20500, -200}}));
    EXPECT_EQ(Positions(Corner(0)), previous);
    EXPECT_EQ(Positions(Corner(2)), next);
    EXPECT_EQ(m_bytes.m_entries.size(), 1u);
    CheckModelInEverySize();
    // The document's undo brings back the file of before.
    ASSERT_EQ(m_bytes.RollBack(), 1);
    EXPECT_TRUE(Bytes() == before);
}

TEST_F(ParallelPointTool, ANearlyStraightCornerDividesItsNeighboursInTheBaseRatio) {
    // Sides 1.1 degrees off one line (within 3), and a corner folding back on itself.
    struct Case {
        const char* what;
        CPoint corner;
        double t;  // the base ratio of the first side to both
    } cases[] = {
        {"nearly straight", {10000, 200}, 0.5},
        {"folding back", {30000, 100}, 30000.0 / (30000.0 + 10000.0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_piece = Piece({{0, 0}, c.corner, {20000, 0}, {10000, -20000}}, {0, 0}, kTurn);
        SetGraded(0, {-400, 0});
        SetGraded(2, {600, 300});
        Click(m_tool, At(c.corner));
        const CPoint base = Corner(1)->GetPos(1);
        EXPECT_EQ(base, c.corner);
        for (int s : {0, 2}) {
            const CPoint p = Corner(0)->GetPos(s), n = Corner(2)->GetPos(s);
            const CPoint expected(static_cast<int>(std::lround(p.x + (n.x - p.x) * c.t)),
                                  static_cast<int>(std::lround(p.y + (n.y - p.y) * c.t)));
            EXPECT_LE(std::abs(Corner(1)->GetPos(s).x - expected.x), 1) << "size " << s;
            EXPECT_LE(std::abs(Corner(1)->GetPos(s).y - expected.y), 1) << "size " << s;
        }
        m_style->DeletePattern(m_piece);
    }
}

TEST_F(ParallelPointTool, AnAssistantCurveTakesTheNearestGradingNodesAndWraps) {
    m_piece = Piece({{-5000, -5000}, {45000, -5000}, {45000, 25000}, {-5000, 25000}}, {0, 0}, kTurn);
    // Nodes 0..4; node 1 and node 3 are no grading nodes.
    CGAssistantCurve* curve =
        PieceLine(m_piece, {{0, 0}, {5000, 0}, {10000, 0}, {15000, 10000}, {20000, 10000}, {30000, 10000}},
                  [](CPoint p, int index, int size) {
                      return index == 2 ? p : CPoint(p.x + 300 * index * (size - 1), p.y - 200 * (size - 1));
                  });
    CGDCtrlPointList list;
    curve->GetLine()->GetNodes(&list);
    const std::vector<CGDCtrlPoint*> nodes = ListToVector(list);
    nodes[1]->m_nGrading = 0;
    nodes[3]->m_nGrading = 0;
    // The middle grading node: neighbours are nodes 0 and 4, not 1 and 3.
    CPickElemRef ref;
    ref.m_pCurve = curve;
    ref.m_pNode = nodes[2];
    CGDPPoint* previous = nullptr;
    CGDPPoint* next = nullptr;
    ASSERT_EQ(CTParallelPoint::FindNeighbourGradingPoints(ref, &previous, &next), 1);
    EXPECT_EQ(previous, nodes[0]->m_pPoint);
    EXPECT_EQ(next, nodes[4]->m_pPoint);
    // The first node of the open line: its previous point is the last grading node.
    ref.m_pNode = nodes[0];
    ASSERT_EQ(CTParallelPoint::FindNeighbourGradingPoints(ref, &previous, &next), 1);
    EXPECT_EQ(previous, nodes[5]->m_pPoint);
    EXPECT_EQ(next, nodes[2]->m_pPoint);

    // Clicked on the view: the side from node 0 stays level, the side to node 4
    // keeps its base direction (1, 2).
    Click(m_tool, At({10000, 0}));
    const CGDPPoint* c = nodes[2]->m_pPoint;
    EXPECT_EQ(c->GetPos(1), CPoint(10000, 0));
    for (int s : {0, 2}) {
        const CPoint p = nodes[0]->m_pPoint->GetPos(s), n = nodes[4]->m_pPoint->GetPos(s);
        EXPECT_EQ(c->GetPos(s).y, p.y) << "size " << s;
        EXPECT_NEAR(n.x - c->GetPos(s).x, (n.y - c->GetPos(s).y), 1) << "size " << s;
    }
    CheckModelInEverySize();
}

TEST_F(ParallelPointTool, WhatPlacesNothingLeavesTheFileAndTheUndoListAlone) {
    m_piece = Piece({{0, 0}, {20000, 0}, {20000, 20000}, {0, 20000}}, {5000, 5000}, kTurn);
    // An inner line with two grading nodes only is never picked.
    PieceLine(m_piece, {{4000, 4000}, {16000, 4000}},
              [](CPoint p, int, int size) { return CPoint(p.x + 100 * (size - 1), p.y); });
    const std::vector<BYTE> before = Bytes();
    EXPECT_EQ(m_tool.OnMouseMove(0, Px(At({4000, 4000}))), 0);
    EXPECT_EQ(m_tool.m_PickState.m_Pick.m_nKind, PICK_NONE);
    Click(m_tool, At({4000, 4000}));
    Click(m_tool, At({10000, 10000}));
    // Esc, and a switch to another tool.
    m_tool.Cancel();
    m_tool.Deactivate();
    EXPECT_TRUE(Bytes() == before);
    EXPECT_EQ(m_bytes.m_nPushes, 0);
    EXPECT_EQ(m_tool.UndoStep(), 1);
    EXPECT_EQ(m_tool.CanUndoStep(), 0);

    // A corner on its previous grading point in the base size: no size is
    // placed, and the entry pushed for it is dropped again.
    CGDPPoint* p = Corner(0);
    CGDPPoint* c = Corner(1);
    CGDPPoint* n = Corner(2);
    c->SetPos(1, 0, 0);
    const std::vector<BYTE> coincide = Bytes();
    EXPECT_EQ(m_tool.PlaceCornerInSizes(m_piece->GetPrimitiveAt(0), p, c, n), 0);
    EXPECT_TRUE(Bytes() == coincide);
    EXPECT_TRUE(m_bytes.m_entries.empty());
    EXPECT_EQ(m_tool.PlaceCornerInSizes(m_piece->GetPrimitiveAt(0), p, p, n), 0);
    EXPECT_EQ(m_bytes.m_nPushes, 1);
}

}  // namespace
