// The fixed-length adjust on the tool harness (three sizes, undo entries as
// the design file's bytes): the held length, the snap back, refused moves,
// points on the chord, the drop in the drafting area and on a turned graded
// piece, the working copy never in the style, and Esc or a tool switch while
// a point moves.
#include "DraftFixture.h"

#include "geometry/Distances.h"
#include "tools/curves/CurveFixLength.h"

#include <cmath>

namespace {

class CurveFixLengthTool : public DraftBytesTest {
protected:
    void SetUp() override {
        DraftBytesTest::SetUp();
        m_tool.Activate();
    }
    void TearDown() override {
        m_tool.Deactivate();
        DraftBytesTest::TearDown();
    }
    // A curve of four nodes, the inner ones graded by 100 a size in x.
    CGDPLine* Curve() {
        CGDPLine* line = Line({Point({0, 0}), Point({5000, 3000}, 100), Point({10000, 6000}, 100), Point({15000, 0})});
        CGDCtrlPointList nodes;
        line->GetNodes(&nodes);
        for (CGDCtrlPoint* n : nodes)
            if (n != nodes.GetHead() && n != nodes.GetTail()) n->m_nType = NODE_CURVE;
        line->MarkChanged(-1);
        return line;
    }
    // The middle vertex of the line's course in the base size.
    static CPoint Mid(CGDPLine* line) {
        CPointList polyline;
        line->BuildSizePolyline(1, &polyline);
        return polyline.GetAt(polyline.FindIndex(polyline.GetCount() / 2 + 1));
    }
    static double Length(CGDPLine* line, int size) {
        line->MarkChanged(-1);
        CPointList polyline;
        line->BuildSizePolyline(size, &polyline);
        return ExactPolylineLength(polyline);
    }
    CTCurveFixLength m_tool;
};

// Direct moves: the length held within 0.1 mm (1 mm by the fallback), the
// ends fixed, a point on the chord unmoved, a move no factor can hold refused.
TEST_F(CurveFixLengthTool, MovesAPointKeepingTheLength) {
    struct Case {
        const char* what;
        std::vector<CPoint> at;
        int moved;
        CPoint target;
        bool follows;      // the point reaches the target
        double tolerance;  // of the length, units
        int onChord = -1;  // an inner point on the chord, which never moves
    };
    const Case cases[] = {
        {"an inner point pulled out: the others flatten", {{0, 0}, {5000, 3000}, {10000, 6000}, {15000, 0}}, 1, {5000, 4500}, true, 10},
        {"an inner point pushed in: the others bulge", {{0, 0}, {5000, 3000}, {10000, 6000}, {15000, 0}}, 2, {10000, 4000}, true, 10},
        {"an end moved: the chord of before", {{0, 0}, {5000, 3000}, {10000, 6000}, {15000, 0}}, 3, {14000, -500}, true, 10},
        {"two nodes, the length kept within 1 mm", {{0, 0}, {10000, 0}}, 1, {9990, 400}, true, 100},
        {"two nodes, a longer line refused", {{0, 0}, {10000, 0}}, 1, {10000, 3000}, false, 10},
        {"the only inner point on the chord: refused", {{0, 0}, {5000, 0}, {8000, 3000}, {10000, 0}}, 2, {8000, 5000}, false, 10, 1},
        {"a point on the chord stays (the 1 mm fallback)", {{0, 0}, {3000, 0}, {6000, 3000}, {8000, 3000}, {10000, 0}}, 3, {8000, 3300}, true, 100, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<CGDPPoint*> points;
        for (CPoint p : c.at) points.push_back(Point(p));
        CGDPLine* line = AddToolLine(m_style, {});
        CGDCtrlPointList nodes;
        for (std::size_t i = 0; i < points.size(); ++i) {
            auto* n = new CGDCtrlPoint();
            n->m_pPoint = points[i];
            n->m_nType = i == 0 || i + 1 == points.size() ? NODE_CORNER : NODE_CURVE;
            nodes.AddTail(n);
        }
        line->SetNodes(nodes);
        const double length = Length(line, 1);
        const std::vector<CPoint> before = Positions(line, 1);
        CGDPPoint* moved = points[static_cast<std::size_t>(c.moved)];
        EXPECT_EQ(MovePointKeepLength(1, line, moved, c.target.x, c.target.y, length), 1);
        EXPECT_EQ(moved->GetPos(1), c.follows ? c.target : before[static_cast<std::size_t>(c.moved)]);
        EXPECT_NEAR(Length(line, 1), length, c.tolerance);
        const std::vector<CPoint> after = Positions(line, 1);
        if (c.moved != 0) {
            EXPECT_EQ(after.front(), before.front());
        }
        if (c.moved + 1 != static_cast<int>(c.at.size())) {
            EXPECT_EQ(after.back(), before.back());
        }
        if (c.onChord >= 0) {
            EXPECT_EQ(after[static_cast<std::size_t>(c.onChord)], before[static_cast<std::size_t>(c.onChord)]);
        }
        EXPECT_EQ(moved->GetPos(0), c.at[static_cast<std::size_t>(c.moved)]);  // other sizes untouched
    }
    // Refused outright: no line, a closed line, ends that coincide.
    CGDPLine* closed = Line({Point({0, 20000}), Point({3000, 23000}), Point({0, 20000})});
    EXPECT_EQ(MovePointKeepLength(1, closed, NodePoints(closed)[1], 100, 100, 5000), 0);
    EXPECT_EQ(MovePointKeepLength(1, nullptr, nullptr, 0, 0, 0), 0);
}

// Through the tool: a click takes a working copy that never enters the
// style, a click on a node takes it with one entry, the point follows with
// the length shown, back near its origin everything snaps back, the drop in
// the drafting area writes every size, and Undo restores the bytes of before.
TEST_F(CurveFixLengthTool, AdjustsADraftingCurve) {
    CGDPLine* line = Curve();
    const double length = Length(line, 1);
    const std::vector<BYTE> before = Bytes();
    const std::size_t elements = StyleElements<CGDPPrimitive>().size();
    Click(m_tool, Mid(line));
    ASSERT_NE(m_tool.m_pWorkLine, nullptr);
    EXPECT_EQ(Bytes(), before);
    EXPECT_EQ(m_tool.CanUndoStep(), 1);
    EXPECT_EQ(m_tool.UndoStep(), 1);
    EXPECT_EQ(Bytes(), before);

    Click(m_tool, {5000, 3000});
    ASSERT_EQ(m_tool.m_nStep, 1);
    ASSERT_EQ(m_bytes.m_entries.size(), 1u);
    EXPECT_EQ(m_bytes.m_entries.back(), before);
    const std::vector<CPoint> origins = Positions(line, 1);
    Move(m_tool, {5000, 4500});
    EXPECT_EQ(NodePoints(line)[1]->GetPos(1), CPoint(5000, 4500));
    EXPECT_NEAR(Length(line, 1), length, 10);
    EXPECT_EQ(StyleElements<CGDPPrimitive>().size(), elements);
    ASSERT_EQ(m_tool.m_PickState.m_CursorTexts.size(), 1u);
    EXPECT_EQ(m_tool.m_PickState.m_CursorTexts[0].m_strText.rfind("L=", 0), 0u);
    // Within two pixels of where it was taken: all back exactly.
    Move(m_tool, {5010, 3010});
    EXPECT_EQ(Positions(line, 1), origins);

    Move(m_tool, {5000, 2000});
    Click(m_tool, {5000, 2000});
    EXPECT_EQ(m_tool.m_nStep, 0);
    EXPECT_NE(m_tool.m_pWorkLine, nullptr);
    for (int s = 0; s < 3; ++s) EXPECT_EQ(Positions(line, s), Positions(line, 1)) << "size " << s;
    EXPECT_NEAR(Length(line, 1), length, 10);
    CheckModelInEverySize();
    // The saved bytes hold the style's own elements only.
    CReadResult read;
    std::unique_ptr<CGStyle> saved = ReadStyleBytes(Bytes(), &read);
    ASSERT_TRUE(saved);
    int count = 0;
    for (POSITION pos = saved->GetFirstCtrlPointPosition(); pos; saved->GetNextCtrlPoint(pos)) ++count;
    EXPECT_EQ(static_cast<std::size_t>(count), elements);

    // A click away from the nodes gives the line up and takes a new copy.
    Click(m_tool, Mid(line));
    EXPECT_NE(m_tool.m_pWorkLine, nullptr);
    EXPECT_EQ(m_tool.m_nStep, 0);
    m_tool.Cancel();
    EXPECT_EQ(m_tool.m_pWorkLine, nullptr);
    EXPECT_EQ(m_tool.CanUndoStep(), 0);
    ASSERT_EQ(m_bytes.m_entries.size(), 1u);
    EXPECT_EQ(m_bytes.m_entries.back(), before);
}

// Esc and a tool switch while a point moves take that move back with its
// entry; an earlier drop stays.
TEST_F(CurveFixLengthTool, EscAndSwitchTakeBackTheMove) {
    for (const bool viaSwitch : {false, true}) {
        SCOPED_TRACE(viaSwitch ? "tool switch" : "Esc");
        TearDown();
        SetUp();
        Click(m_tool, Mid(Curve()));
        Click(m_tool, {10000, 6000});
        Move(m_tool, {10000, 5000});
        Click(m_tool, {10000, 5000});
        const std::vector<BYTE> dropped = Bytes();
        Click(m_tool, {5000, 3000});
        Move(m_tool, {5000, 4000});
        if (viaSwitch) m_tool.Deactivate();
        else m_tool.Cancel();
        EXPECT_EQ(Bytes(), dropped);
        EXPECT_EQ(m_bytes.m_entries.size(), 1u);
        EXPECT_EQ(m_tool.m_pWorkLine, nullptr);
        EXPECT_EQ(m_tool.m_nStep, 0);
        m_tool.Activate();
    }
}

// A stretch of the border of a graded piece turned 30°: the copy runs
// through the stretch's points, the held length is the stretch's, and the
// drop changes only the picked size.
TEST_F(CurveFixLengthTool, AdjustsABorderStretchInOneSize) {
    const CGradedEdgePiece edge = AddGradedEdgePiece(m_style, {40000, 0});
    CGPattern* piece = edge.m_pPiece;
    CGDPPoint* middle = edge.m_CtrlPoints[2]->m_pPoint;
    const CPoint others[2] = {middle->GetPos(0), middle->GetPos(2)};
    Click(m_tool, PieceAt(piece, {8000, 1500}));
    ASSERT_NE(m_tool.m_pWorkLine, nullptr);
    EXPECT_EQ(m_tool.m_pPiece, piece);
    ASSERT_EQ(m_tool.m_pWorkLine->GetNodeCount(), 5);
    CPointList polyline;
    m_tool.m_pWorkLine->BuildSizePolyline(1, &polyline);
    const double length = ExactPolylineLength(polyline);
    Click(m_tool, PieceAt(piece, {15000, 2000}));
    ASSERT_EQ(m_tool.m_nStep, 1);
    EXPECT_EQ(m_tool.m_pMovePoint, middle);
    m_draft.m_prompts.clear();
    Move(m_tool, PieceAt(piece, {15000, 2300}));
    // The held length stands beside the cursor on the placed piece too, and
    // no step prompt replaces the idle one.
    ASSERT_EQ(m_tool.m_PickState.m_CursorTexts.size(), 1u);
    const CPoint textAt = m_tool.m_PickState.m_CursorTexts[0].m_ptPos;
    // (A few pixels right of the cursor, as every cursor text stands.)
    EXPECT_NEAR(textAt.x, PieceAt(piece, {15000, 2300}).x, 500);
    EXPECT_NEAR(textAt.y, PieceAt(piece, {15000, 2300}).y, 100);
    ASSERT_FALSE(m_draft.m_prompts.empty());
    for (UINT prompt : m_draft.m_prompts) EXPECT_EQ(prompt, kIdlePromptId);
    Click(m_tool, PieceAt(piece, {15000, 2300}));
    EXPECT_NEAR(middle->GetPos(1).x, 15000, 20);
    EXPECT_NEAR(middle->GetPos(1).y, 2300, 20);
    m_tool.m_pWorkLine->MarkChanged(-1);
    m_tool.m_pWorkLine->BuildSizePolyline(1, &polyline);
    EXPECT_NEAR(ExactPolylineLength(polyline), length, 100);  // within the fallback's 1 mm at least
    EXPECT_EQ(middle->GetPos(0), others[0]);
    EXPECT_EQ(middle->GetPos(2), others[1]);
    EXPECT_EQ(Primitives<CGPPrimitive>(piece).size(), 1u);
    CheckModelInEverySize();
}

// Hovering a border lights the stretch between its corners that a click
// takes, not the whole closed outline.
TEST_F(CurveFixLengthTool, OverABorderOnlyTheStretchAClickTakesIsLit) {
    const CGradedEdgePiece edge = AddGradedEdgePiece(m_style, {40000, 0});
    m_tool.OnMouseMove(0, Px(PieceAt(edge.m_pPiece, {8000, 1500})));
    const CPickInfo& pick = m_tool.m_PickState.m_Pick;
    ASSERT_EQ(pick.m_nKind, PICK_PIECE_ELEMENT);
    CPointList outline;
    edge.m_pBorder->GetPolyline(pick.m_nSize, &outline);
    ASSERT_LT(pick.m_Line1.m_Polyline.GetCount(), outline.GetCount());
    CRecordingDC dc;
    m_tool.Draw(&dc);
    std::vector<std::size_t> lit;
    COLORREF pen = 0;
    for (const SDCCall& c : dc.GetCalls()) {
        if (c.kind == SDCCall::EKind::SelectPen) pen = c.colour;
        if (c.kind == SDCCall::EKind::Polyline && pen == g_MarkColor1) lit.push_back(c.points.size());
    }
    ASSERT_EQ(lit.size(), 1u);
    EXPECT_LT(lit[0], static_cast<std::size_t>(outline.GetCount()));
}

}  // namespace
