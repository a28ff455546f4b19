// Design lines: node order, the segment-type table, the per-size polyline
// cache, the stored body and references by number.
#include "ModelFixtures.h"

#include "model/elements/GGradeDataLabel.h"
#include "model/file/StoredForm.h"
#include "platform/File.h"
#include "platform/RecordingReporter.h"

#include <algorithm>
#include <memory>

namespace {

// The style has three sizes with size 1 as its base, so bounds kept for the base size can be told
// apart from those of the first and last size.
class LineTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        m_style.reset(MakeStyle({"A", "A", "A"}, 1));
    }
    // Points on a circle-ish path so every segment kind has a shape.
    CGDPLine* MakeLine(const std::vector<int>& types, int closed) {
        // There are six positions, so a test may pass at most six node types. The step of 10
        // shifts x by size: the first point is at (0, 0), (10, 0) and (20, 0) in sizes 0, 1 and 2.
        static const CPoint at[] = {{0, 0}, {1000, 500}, {2000, 0}, {3000, 800}, {4000, 0}, {5000, 300}};
        CGDCtrlPointList nodes;
        for (std::size_t i = 0; i < types.size(); ++i) {
            CGDPPoint* p = AddGradedPoint(m_style.get(), at[i].x, 10, at[i].y);
            nodes.AddTail(Node(p, types[i]));
        }
        auto* line = new CGDPLine(m_style.get(), 0, 1);
        line->SetClosed(closed);
        // SetNodes may turn the list so that it starts at a corner. Tests that need the final
        // order read it back with GetNodes instead of relying on the order of types.
        line->SetNodes(nodes);
        m_style->AddCtrlPoint(line);
        return line;
    }
    // GetFirstSegmentStart gives the start and the stop of the walk; each GetNextSegment call then
    // moves pos on, fills nodes and returns the segment type, with 0 at the end. The loop has no
    // limit of its own, so it ends only if the walk makes progress.
    std::vector<int> Segments(CGDPLine* line) {
        std::vector<int> types;
        POSITION stop = nullptr;
        POSITION pos = line->GetFirstSegmentStart(&stop);
        CGDCtrlPointList nodes;
        for (int t; (t = line->GetNextSegment(stop, &pos, &nodes)) != 0;) types.push_back(t);
        return types;
    }
    std::unique_ptr<CGStyle> m_style;
};

TEST_F(LineTest, SegmentTypesFollowTheNodeTypes) {
    const int C = NODE_CORNER, V = NODE_CURVE, N = NODE_CURVE_NATURAL, A = NODE_ARC;
    // Neighbouring segments share their end node. In the nodes C C V V C the straight run ends at
    // the second corner and the spline starts there. In the closed C V V C C the spline runs from
    // the first node to the fourth, and the straight run goes on over the fifth back to the first.
    struct Case {
        const char* name;
        std::vector<int> nodes;
        int closed;
        std::vector<int> segments;
    } cases[] = {
        {"corner curve curve corner", {C, V, V, C}, 0, {SEG_SPLINE}},
        {"with a natural-end node", {C, V, N, C}, 0, {SEG_SPLINE_NATURAL}},
        {"corner arc corner", {C, A, C}, 0, {SEG_ARC}},
        {"two arc nodes", {C, A, A, C}, 0, {SEG_SPLINE}},
        {"corner curve", {C, V}, 0, {SEG_STRAIGHT}},
        {"corner run then spline", {C, C, V, V, C}, 0, {SEG_STRAIGHT, SEG_SPLINE}},
        {"closed corners", {C, C, C, C}, 1, {SEG_POLYGON}},
        {"closed curves", {V, V, V}, 1, {SEG_CLOSED_SPLINE}},
        {"closed arcs", {A, A, A}, 1, {SEG_CIRCLE}},
        {"closed curve and arc", {V, A, V}, 1, {SEG_POLYGON}},
        {"closed mixed", {C, V, V, C, C}, 1, {SEG_SPLINE, SEG_STRAIGHT}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CGDPLine* line = MakeLine(c.nodes, c.closed);
        EXPECT_EQ(Segments(line), c.segments);
        int single = 0;
        // The answer must be TRUE exactly when the walk gave one segment, so the shortcut and the
        // walk are held to the same result.
        EXPECT_EQ(line->GetSingleSegmentType(&single), c.segments.size() == 1 ? TRUE : FALSE);
        CPointList poly;
        line->BuildSizePolyline(1, &poly);
        EXPECT_GE(poly.GetCount(), 2);
        if (c.closed) {
            // A closed polyline repeats its first point at the end, so code drawing it needs no
            // extra closing step.
            EXPECT_EQ(poly.GetHead(), poly.GetTail());
        }
        // Splines, straight runs and polygons pass through every node.
        const bool throughNodes = std::find(c.segments.begin(), c.segments.end(), SEG_ARC) == c.segments.end() &&
                                  std::find(c.segments.begin(), c.segments.end(), SEG_CIRCLE) == c.segments.end();
        CGDCtrlPointList nodes;
        line->GetNodes(&nodes);
        // Positions are compared exactly, in size 1, the size the polyline was built for. Cases
        // with an arc or circle segment are left out, as their samples need not land on the node
        // positions.
        for (const CGDCtrlPoint* node : nodes) {
            if (throughNodes) {
                EXPECT_TRUE(poly.Find(node->m_pPoint->GetPos(1)));
            }
        }
        // The whole list is compared, so this covers lines that are one plain spline, such as C V
        // V C and C A A C. Both have four nodes, and more than eight points shows that the curve
        // between them was sampled.
        if (c.segments == std::vector<int>{SEG_SPLINE}) {
            EXPECT_GT(poly.GetCount(), 8);  // sampled, not the four corners
        }
    }
}

// A node type no program writes (a damaged file) ends a run and starts the
// next: the walk moves on and ends, open or closed, and the polyline still
// passes through every node.
TEST_F(LineTest, UnknownNodeTypeEndsARunAndTheWalkMovesOn) {
    const int C = NODE_CORNER, V = NODE_CURVE;
    for (const auto& [nodes, closed] : {std::pair{std::vector<int>{C, 99, C}, 0}, std::pair{std::vector<int>{C, 99, V, C}, 0},
                                        std::pair{std::vector<int>{99, C, C, V}, 1}, std::pair{std::vector<int>{99, 99}, 1}}) {
        SCOPED_TRACE(::testing::PrintToString(nodes) + (closed ? " closed" : ""));
        CGDPLine* line = MakeLine(nodes, closed);
        // If each call takes at least one node, the number of segments is bounded by the number of
        // nodes; the extra one leaves room for the closing stretch. Three nodes may thus give at
        // most four segments.
        EXPECT_LE(Segments(line).size(), nodes.size() + 1);
        CPointList poly;
        line->BuildSizePolyline(1, &poly);
        CGDCtrlPointList list;
        line->GetNodes(&list);
        for (const CGDCtrlPoint* node : list) EXPECT_TRUE(poly.Find(node->m_pPoint->GetPos(1)));
    }
}

// Found by the fuzzer through an assistant curve's single-size form: a node
// type outside 1, 2, 4, 8 ended a segment without moving the walk on, so the
// segment walk cut the same node for ever and filled the memory. Each call
// now takes at least one node.
TEST_F(LineTest, UnknownNodeTypesNeverStallTheWalk) {
    const int C = NODE_CORNER, V = NODE_CURVE, X = 257;
    struct Case {
        const char* name;
        std::vector<int> nodes;
        int closed;
    } cases[] = {
        {"corner unknown corner", {C, X, C}, 0}, {"all unknown", {X, X}, 0},       {"unknown first", {X, C, V, V}, 0},
        {"closed with unknown", {C, X, V, V}, 1}, {"closed all unknown", {X, X, X}, 1}, {"single unknown", {X}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CGDPLine* line = MakeLine(c.nodes, c.closed);
        EXPECT_LE(Segments(line).size(), c.nodes.size() + 1);
        CPointList poly;
        line->BuildSizePolyline(1, &poly);
        // The longest line here has four nodes, so 200 points is a generous ceiling that a
        // polyline repeating the same stretch would soon pass.
        EXPECT_LE(poly.GetCount(), 200);
    }
    // The unknown node ends the first run and starts the second: corner to unknown, then unknown
    // to corner, both straight.
    EXPECT_EQ(Segments(MakeLine({C, X, C}, 0)), (std::vector<int>{SEG_STRAIGHT, SEG_STRAIGHT}));
}

TEST_F(LineTest, SetNodesStartsAtTheFirstCorner) {
    const int C = NODE_CORNER, V = NODE_CURVE;
    // The corner is third in the given list. The list is turned so that it comes first, and the
    // nodes before it move to the end, which gives C V V V.
    CGDPLine* line = MakeLine({V, V, C, V}, 0);
    CGDCtrlPointList nodes;
    line->GetNodes(&nodes);
    std::vector<int> types;
    for (const CGDCtrlPoint* n : nodes) types.push_back(n->m_nType);
    EXPECT_EQ(types, (std::vector<int>{C, V, V, V}));
    // Old nodes not in the new list are deleted (the sanitizer checks), kept ones survive.
    CGDCtrlPoint* kept = nodes.GetHead();
    CGDCtrlPointList fewer;
    fewer.AddTail(kept);
    // After this call the other pointers in nodes are dangling, because their nodes were dropped
    // from the line. From here on the test reads only kept.
    line->SetNodes(fewer);
    EXPECT_EQ(line->GetNodeCount(), 1);
    EXPECT_EQ(line->GetNodeAt(line->GetFirstNodePosition()), kept);
}

TEST_F(LineTest, ClosedWalkBeginsAtTheCornerBeforeTheFirstCurve) {
    // All curve nodes keep their order; a corner inserted at the end makes a
    // line whose first node is a curve node and whose last is a corner.
    CGDPLine* line = MakeLine({NODE_CURVE, NODE_CURVE}, 1);
    CGDPPoint* p = AddGradedPoint(m_style.get(), 500, 0, -700);
    CGDCtrlPoint* corner = Node(p, NODE_CORNER);
    // A null position appends the node. InsertNode does not turn the list the way SetNodes does,
    // which is how a closed line can come to have its first corner at the end.
    line->InsertNode(nullptr, corner);
    POSITION stop = nullptr;
    POSITION start = line->GetFirstSegmentStart(&stop);
    // On a closed line with a corner the walk goes once round and ends where it began, so equal
    // start and stop mean a full turn and not an empty walk. Here it is one spline from the corner
    // back to itself.
    EXPECT_EQ(start, stop);
    EXPECT_EQ(line->GetNodeAt(start), corner);
    EXPECT_EQ(Segments(line), std::vector<int>{SEG_SPLINE});
}

TEST_F(LineTest, ClosedLineOfTwoArcNodesHasNoPolyline) {
    // A circle needs three points to be fixed. With two arc nodes there is none to build, and the
    // line answers with an empty polyline and an empty bound.
    CGDPLine* line = MakeLine({NODE_ARC, NODE_ARC}, 1);
    CPointList poly;
    line->BuildSizePolyline(0, &poly);
    EXPECT_TRUE(poly.IsEmpty());
    EXPECT_EQ(line->GetBounds(0), CRect());
}

TEST_F(LineTest, ArcThroughPointsInARowHasNoPolyline) {
    CGDCtrlPointList nodes;
    // The three points share y = 0, so no circle of finite radius passes through them.
    // BuildSegment is called directly with both round types, without the segment walk choosing
    // one.
    for (int x : {0, 1000, 2000}) nodes.AddTail(Node(AddGradedPoint(m_style.get(), x, 10, 0), NODE_ARC));
    auto* line = new CGDPLine(m_style.get(), 0, 1);
    line->SetNodes(nodes);
    m_style->AddCtrlPoint(line);
    for (int type : {SEG_ARC, SEG_CIRCLE}) {
        SCOPED_TRACE(type);
        CPointList out;
        line->BuildSegment(type, 1, nodes, &out);
        EXPECT_TRUE(out.IsEmpty());
    }
}

TEST_F(LineTest, PolylineIsRebuiltOnlyAfterTheSizeIsMarked) {
    CGDPLine* line = MakeLine({NODE_CORNER, NODE_CORNER}, 0);
    CGDCtrlPointList nodes;
    line->GetNodes(&nodes);
    CGDPPoint* first = nodes.GetHead()->m_pPoint;
    CPointList poly;
    line->BuildSizePolyline(2, &poly);
    // The first point starts at x = 0 with a step of 10, which makes 20 in size 2.
    EXPECT_EQ(poly.GetHead(), CPoint(20, 0));
    first->SetPos(2, -500, -500);  // moved without a mark: the cache still answers
    line->BuildSizePolyline(2, &poly);
    EXPECT_EQ(poly.GetHead(), CPoint(20, 0));
    line->MarkChanged(2);
    line->BuildSizePolyline(2, &poly);
    EXPECT_EQ(poly.GetHead(), CPoint(-500, -500));
    // Building the polyline clears the mark for that size, so the next request is answered from
    // the cache again.
    EXPECT_FALSE(line->IsChanged(2));
    // The base size keeps the bound one unit larger on every side.
    EXPECT_EQ(line->GetBaseRect(), CRect(10 - 1, 0 - 1, 1010 + 1 + 1, 500 + 1 + 1));
    // A new last size starts as a copy of the last one until rebuilt.
    m_style->InsertSize(3, "N", 0, 1, "A", 0);
    EXPECT_TRUE(line->IsChanged(3));
}

TEST_F(LineTest, BodyRoundTripsWithNumbersAndLabels) {
    CGDPLine* line = MakeLine({NODE_CORNER, NODE_CURVE, NODE_CORNER}, 0);
    line->SetLineType(2);
    line->SetDecoration(1, 3, 40, 50);
    CGDCtrlPointList nodes;
    line->GetNodes(&nodes);
    nodes.GetHead()->SetGradeLabel(new CGGradeDataLabel(nullptr, CPoint(5, -6)));
    // The end tangent points at another node's point, so the round trip also covers a reference
    // that is not a node's own point.
    nodes.GetTail()->m_pEndTangent = nodes.GetHead()->m_pPoint;
    // Points are stored by number, so numbering must come before Store; the numbers are cleared
    // once the body is written.
    m_style->NumberCtrlPoints();
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        line->Store(ar);
    }
    m_style->ClearCtrlPointNumbers();
    // Eleven 4-byte values make up the type and the line's own fields, each of the three nodes
    // takes seven, and the single label adds 8 bytes for its offset: 44 + 84 + 8 = 136.
    EXPECT_EQ(file.GetLength(), 4u * 11 + 3u * 7 * 4 + 8u);
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    // The type comes first in the stored form and is read by the caller, who needs it to know what
    // to create. Load starts at the value after it.
    ASSERT_EQ(ReadInt32(ar), DP_LINE);
    auto* copy = new CGDPLine(m_style.get(), 0xFFFFFF, 1);
    copy->Load(ar);
    m_style->AddCtrlPoint(copy);
    // Until this call the loaded nodes hold numbers in place of pointers. The copy resolves
    // against the same style, so its points can be compared with the original's by address.
    copy->ResolveRefs();
    CGDCtrlPointList loaded;
    copy->GetNodes(&loaded);
    ASSERT_EQ(loaded.GetCount(), 3);
    POSITION a = nodes.GetHeadPosition(), b = loaded.GetHeadPosition();
    while (a) {
        const CGDCtrlPoint* x = nodes.GetNext(a);
        const CGDCtrlPoint* y = loaded.GetNext(b);
        EXPECT_EQ(x->m_pPoint, y->m_pPoint);
        EXPECT_EQ(x->m_pStartTangent, y->m_pStartTangent);
        EXPECT_EQ(x->m_pEndTangent, y->m_pEndTangent);
        EXPECT_EQ(x->m_nType, y->m_nType);
    }
    ASSERT_NE(loaded.GetHead()->GetGradeLabel(), nullptr);
    EXPECT_EQ(loaded.GetHead()->GetGradeLabel()->GetOffset(), CPoint(5, -6));
    EXPECT_EQ(copy->GetLineType(), 2);

    // A version-111 file has no label fields in its node records.
    m_style->SetVersion(111);
    CMemFile old;
    {
        CArchive w(&old, CArchive::store);
        // These ten values are the line's part without the leading type, since Load is called
        // directly. The last one is the node count.
        w << 0 << 1 << 0 << 0 << 1 << 1 << 0 << 0 << 0 << 1;  // head, attributes, one node
        w << NODE_CORNER << 0 << -1 << -1 << 0 << 0;
    }
    old.SeekToBegin();
    CArchive r(&old, CArchive::load);
    CGDPLine fromOld(m_style.get(), 0xFFFFFF, 1);
    fromOld.Load(r);
    EXPECT_EQ(fromOld.GetNodeCount(), 1);
    // The old node record has six values where the current one has seven. Reading a seventh would
    // run past the end, and nothing left over shows that exactly six were taken.
    EXPECT_EQ(r.GetBytesLeft(), 0u);
}

TEST_F(LineTest, NodesWhosePointIsMissingAreDroppedWithAWarning) {
    CRecordingReporter reporter;
    CGDPPoint* a = AddGradedPoint(m_style.get(), 0, 0, 0);
    auto* line = new CGDPLine(m_style.get(), 0xFFFFFF, 1);
    m_style->AddCtrlPoint(line);
    // Indices: a point, one past the list, and the line itself (not a point).
    for (int index : {m_style->GetCtrlPointIndex(a), 99, m_style->GetCtrlPointIndex(line)}) {
        auto* node = new CGDCtrlPoint();
        node->m_nPointIndex = index;
        line->InsertNode(nullptr, node);
    }
    line->ResolveRefs();
    EXPECT_EQ(line->GetNodeCount(), 1);
    EXPECT_EQ(line->GetNodeAt(line->GetFirstNodePosition())->m_pPoint, a);
    // Index 99 and the index of the line each cost one node and one warning; the node naming the
    // point stays.
    ASSERT_EQ(reporter.Count(), 2u);
    EXPECT_EQ(reporter.Last().caption, "Varnolith");
    // rfind with position 0 tests whether the text starts with this prefix. What follows the
    // prefix is left unchecked.
    EXPECT_EQ(reporter.Last().text.rfind("Find a error at curve, please contact varnolith : ", 0), 0u);
}

TEST_F(LineTest, GradingAlongKeepsTheRelativePlace) {
    // Corner nodes A (0,0), B (900 + 300·s, 0), C (900 + 300·s, 900).
    auto* a = new CGDPPoint(m_style.get(), 0, 1);
    auto* b = new CGDPPoint(m_style.get(), 0, 1);
    auto* c = new CGDPPoint(m_style.get(), 0, 1);
    for (int s = 0; s < 3; ++s) {
        b->SetPos(s, 900 + 300 * s, 0);
        c->SetPos(s, 900 + 300 * s, 900);
    }
    for (CGDPPoint* p : {a, b, c}) m_style->AddCtrlPoint(p);
    auto* line = new CGDPLine(m_style.get(), 0, 1);
    CGDCtrlPointList nodes;
    for (CGDPPoint* p : {a, b, c}) nodes.AddTail(Node(p, NODE_CORNER));
    line->SetNodes(nodes);
    m_style->AddCtrlPoint(line);

    CGDCtrlPoint *start = nullptr, *on = nullptr, *end = nullptr;
    CPoint hit;
    // The spot is 2 units off the line, within the tolerance of 5, so the hit is moved onto the
    // line at (300, 0). Between two nodes the on-node result is null and the neighbours are given.
    ASSERT_TRUE(line->HitTestNodes(0, 5.0, 300, 2, &hit, nullptr, &start, &on, &end));
    EXPECT_EQ(start->m_pPoint, a);
    EXPECT_EQ(on, nullptr);
    EXPECT_EQ(end->m_pPoint, b);
    EXPECT_EQ(hit, CPoint(300, 0));
    ASSERT_TRUE(line->HitTestNodes(0, 5.0, 900, 0, &hit, nullptr, &start, &on, &end));
    EXPECT_EQ(on->m_pPoint, b);

    // The point is at 300 of 900, a third of the way from A to B. B is at 1200 in size 1 and 1500
    // in size 2, so a third gives 400 and 500.
    auto* third = AddGradedPoint(m_style.get(), 300, 0, 0);
    line->GradePointAlong(0, third);
    EXPECT_EQ(third->GetPos(1), CPoint(400, 0));
    EXPECT_EQ(third->GetPos(2), CPoint(500, 0));
    auto* onB = AddGradedPoint(m_style.get(), 900, 0, 0);
    line->GradePointAlong(0, onB);
    EXPECT_EQ(onB->GetPos(2), b->GetPos(2));
    // At 50 units from the line the point does not count as lying on it, and grading leaves its
    // position in the other sizes alone.
    auto* off = AddGradedPoint(m_style.get(), 300, 0, 50);
    line->GradePointAlong(0, off);
    EXPECT_EQ(off->GetPos(2), CPoint(300, 50));

    CGDCtrlPointList segment;
    int type = 0;
    // In size 1 B is at (1200, 0) and C at (1200, 900), so the spot is halfway between them. A, B
    // and C form one straight run, yet start and end are the nodes beside the hit, not the ends of
    // the run.
    ASSERT_TRUE(line->HitTestSegment(1, 1200, 450, 5.0, &start, &end, &hit, nullptr, &type, &segment));
    EXPECT_EQ(type, SEG_STRAIGHT);
    EXPECT_EQ(start->m_pPoint, b);
    EXPECT_EQ(end->m_pPoint, c);
}

}  // namespace
