// Design lines built from stretches of other lines: a sampled circle, a
// digitised zigzag, a spline stretch on a piece and a straight two-point stretch.
#include "ModelFixtures.h"
#include "model/kinds/GAssistantCurve.h"
#include "geometry/PolylineLocate.h"
#include "model/edit/LineFromPolyline.h"

#include <vector>

namespace {

// The fixture owns a style of two sizes through a raw pointer, made anew for a test and deleted in
// TearDown. A second size is what lets a test see whether a built line follows its reference line
// beyond the size the stretch was taken in.
class LineFromPolyline : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        m_style = MakeStyle({"g", "g"}, 0);
    }
    void TearDown() override { delete m_style; }
    // With a piece, the line and its points go to that piece; with null they go to the style. The
    // points get the same position in both sizes, so a test that needs grading has to move them
    // itself.
    CGDPLine* MakeLine(CGPattern* piece, const std::vector<CPoint>& at, int type, int closed) {
        CGDPLine* line = piece ? new CGDPLine(piece, RGB(1, 2, 3), 1) : new CGDPLine(m_style, RGB(1, 2, 3), 1);
        if (piece) piece->AddCtrlPoint(line);
        else m_style->AddCtrlPoint(line);
        CGDCtrlPointList nodes;
        for (CPoint p : at) {
            // AddGradedPoint takes x, step and y in that order: the 0 is the step between sizes,
            // and p.y comes last.
            CGDPPoint* q = piece ? AddPiecePoint(piece, p.x, p.y) : AddGradedPoint(m_style, p.x, 0, p.y);
            nodes.AddTail(Node(q, type));
        }
        line->SetNodes(nodes);
        line->SetClosed(closed);
        return line;
    }
    static std::vector<int> Types(const CGDPLine* line) {
        std::vector<int> types;
        CGDCtrlPointList nodes;
        line->GetNodes(&nodes);
        for (const CGDCtrlPoint* n : nodes) types.push_back(n->m_nType);
        return types;
    }
    CGStyle* m_style = nullptr;
};

TEST_F(LineFromPolyline, SampledCircleGivesCornerArcCorner) {
    CGDPLine* circle =
        MakeLine(nullptr, {CPoint(1000, 0), CPoint(0, 1000), CPoint(-1000, 0), CPoint(0, -1000)}, NODE_ARC, 1);
    CPointList samples;
    circle->BuildSizePolyline(0, &samples);
    ASSERT_GT(samples.GetCount(), 12);
    // With at least 13 samples the stretch has at least 4 points, since 13 / 3 is 4 and k takes
    // the values 0 to 3. That leaves points between its two ends for the arc node to stand for.
    CPointList stretch;
    int k = 0;
    for (CPoint p : samples)
        if (k++ < samples.GetCount() / 3) stretch.AddTail(p);
    CGDPLine* line = CreateLineFromPolyline(0, circle, stretch, 0);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(Types(line), (std::vector<int>{NODE_CORNER, NODE_ARC, NODE_CORNER}));
    CGDCtrlPointList nodes, refNodes;
    line->GetNodes(&nodes);
    circle->GetNodes(&refNodes);
    // The reference point can be shared only where the first sample has exactly the position of
    // the first node, so the check depends on that match.
    if (refNodes.GetHead()->m_pPoint->GetPos(0) == stretch.GetHead()) {
        EXPECT_EQ(nodes.GetHead()->m_pPoint, refNodes.GetHead()->m_pPoint) << "the stretch starts on a node";
    }
    EXPECT_FALSE(nodes.GetTail()->m_pPoint->IsVisible());
    EXPECT_EQ(line->IsClosed(), 0);
    EXPECT_EQ(line->GetColor(), RGB(1, 2, 3));
}

TEST_F(LineFromPolyline, DigitisedZigzagKeepsItsCorners) {
    const std::vector<CPoint> zig = {CPoint(0, 0), CPoint(1000, 1000), CPoint(2000, 0), CPoint(3000, 1000),
                                     CPoint(4000, 0)};
    CGDPLine* ref = MakeLine(nullptr, zig, NODE_CORNER, 0);
    CPointList stretch;
    for (CPoint p : zig) stretch.AddTail(p);
    stretch.AddTail(zig.back());  // a repeated digitiser point
    // The stretch holds six points but five distinct ones. A node made for the repeated (4000, 0)
    // would show as a sixth type below.
    CGDPLine* line = CreateLineFromPolyline(0, ref, stretch, 0);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(Types(line), std::vector<int>(5, NODE_CORNER));
    CGDCtrlPointList nodes, refNodes;
    line->GetNodes(&nodes);
    ref->GetNodes(&refNodes);
    // The two lists are walked in step and the loop stops at the shorter one, so it proves shared
    // points but not equal length; the node count is checked separately.
    POSITION a = nodes.GetHeadPosition(), b = refNodes.GetHeadPosition();
    while (a && b) EXPECT_EQ(nodes.GetNext(a)->m_pPoint, refNodes.GetNext(b)->m_pPoint);
    // Every corner is a junction of two segments: once each, never twice.
    EXPECT_EQ(line->GetNodeCount(), 5);
}

TEST_F(LineFromPolyline, SplineStretchOnAPieceIsGradedAndWrapped) {
    auto* piece = new CGPattern(m_style);
    m_style->AddPattern(piece);
    CGDPLine* ref = MakeLine(piece, {CPoint(0, 0), CPoint(3000, 1500), CPoint(6000, 0), CPoint(9000, 1500)},
                             NODE_CURVE, 0);
    CGDCtrlPointList refNodes;
    ref->GetNodes(&refNodes);
    // MakeLine gives all nodes one type, so the ends become corners afterwards, on the line's own
    // nodes. Handing the same nodes back is harmless because SetNodes deletes just those absent
    // from the new list.
    refNodes.GetHead()->m_nType = NODE_CORNER;
    refNodes.GetTail()->m_nType = NODE_CORNER;
    ref->SetNodes(refNodes);
    // Size 1 of the reference line is twice as long.
    for (CGDCtrlPoint* n : refNodes) n->m_pPoint->SetPos(1, n->m_pPoint->GetPos(0).x * 2, n->m_pPoint->GetPos(0).y * 2);
    // SetPos on a point does not touch the polyline its line keeps, so without this mark a
    // polyline built earlier could still answer with the old, shorter shape.
    ref->MarkChanged(-1);
    CPointList samples;
    ref->BuildSizePolyline(0, &samples);
    CGDPLine* line = CreateLineFromPolyline(0, ref, samples, 0);
    ASSERT_NE(line, nullptr);
    const std::vector<int> types = Types(line);
    ASSERT_GE(types.size(), 3u);
    EXPECT_EQ(types.front(), NODE_CORNER);
    EXPECT_EQ(types.back(), NODE_CORNER);
    for (std::size_t i = 1; i + 1 < types.size(); ++i) EXPECT_EQ(types[i], NODE_CURVE);
    // Inner reference nodes the stretch passes are shared; every node lies on
    // the reference line in size 1 too.
    CGDCtrlPointList nodes;
    line->GetNodes(&nodes);
    // FindIndex counts from 0, so this is the second reference node, at (3000, 1500) in size 0 and
    // (6000, 3000) in size 1.
    EXPECT_TRUE(line->FindNodeOfPoint(refNodes.GetAt(refNodes.FindIndex(1))->m_pPoint));
    CPointList refSize1;
    ref->BuildSizePolyline(1, &refSize1);
    for (const CGDCtrlPoint* n : nodes) {
        CPoint snapped;
        double dist = 0.0;
        POSITION s0 = nullptr, v = nullptr, e = nullptr;
        EXPECT_TRUE(LocateOnPolyline(refSize1, 100.0, n->m_pPoint->GetPos(1).x, n->m_pPoint->GetPos(1).y, snapped,
                                     dist, s0, v, e));
    }
    // MakeLine adds no assistant curve for the reference line, so the one found in both sizes can
    // come only from the built line.
    CGPPrimitive* wrapped = nullptr;
    for (int s = 0; s < 2; ++s) {
        ASSERT_TRUE(piece->FindInSize(s, PK_ASSISTANT_CURVE, &wrapped));
        EXPECT_EQ(dynamic_cast<CGAssistantCurve*>(wrapped)->GetLine(), line);
    }
}

TEST_F(LineFromPolyline, TwoPointStretchUsesTheNodesOwnPoints) {
    CGDPLine* ref = MakeLine(nullptr, {CPoint(0, 0), CPoint(1000, 0), CPoint(2000, 500)}, NODE_CORNER, 0);
    CGDCtrlPointList refNodes;
    ref->GetNodes(&refNodes);
    refNodes.GetHead()->m_nGrading = 0;
    CPointList stretch;
    stretch.AddTail(CPoint(0, 0));
    // This is halfway between the nodes (1000, 0) and (2000, 500), so no reference point exists
    // here to share, unlike at the start of the stretch.
    stretch.AddTail(CPoint(1500, 250));
    CGDPLine* line = CreateLineFromPolyline(0, ref, stretch, 0);
    ASSERT_NE(line, nullptr);
    CGDCtrlPointList nodes;
    line->GetNodes(&nodes);
    EXPECT_EQ(nodes.GetHead()->m_pPoint, refNodes.GetHead()->m_pPoint);
    EXPECT_EQ(nodes.GetHead()->m_nGrading, 0);
    EXPECT_EQ(nodes.GetTail()->m_nGrading, 1);
    // The reference line has the same shape in both sizes, so the new end point must have the same
    // position in size 1 as in size 0.
    EXPECT_EQ(nodes.GetTail()->m_pPoint->GetPos(1), CPoint(1500, 250));
    // Two equal points have no length between them, so the result is null, as it is without a
    // reference line.
    CPointList single;
    single.AddTail(CPoint(5, 5));
    single.AddTail(CPoint(5, 5));
    EXPECT_EQ(CreateLineFromPolyline(0, ref, single, 0), nullptr);
    EXPECT_EQ(CreateLineFromPolyline(0, nullptr, stretch, 0), nullptr);
}

}  // namespace
