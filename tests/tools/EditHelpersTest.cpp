// The editing helpers: moving graded points, collecting and reusing points,
// node lists from point lists and from parts of lines, merging nodes on one
// point, inserting a point where a line was clicked and new lines from parts.
#include "ToolFixture.h"

#include "model/kinds/GAssistantCurve.h"

#include <algorithm>

namespace {

// Adds to the tool fixture the node handling these tests share. A node list built by hand or
// filled by one of the part builders is released with Free at the end of its test or case, while
// nodes handed to a line through SetNodes are left to the line. Size index 1 is the base size
// throughout, with sizes 0 and 2 on either side of it.
class EditHelpers : public ToolTest {
protected:
    // Sets the point and the type only; a test that needs handles assigns the tangents itself. The
    // node is allocated with new, so it must end up in a list that is freed or in a line.
    CGDCtrlPoint* NewNode(CGDPPoint* p, int type) {
        auto* n = new CGDCtrlPoint();
        n->m_pPoint = p;
        n->m_nType = type;
        return n;
    }
    // Keeps the list's order, so one comparison against the expected types checks the number of
    // nodes as well as each type.
    static std::vector<int> Types(const CGDCtrlPointList& nodes) {
        std::vector<int> out;
        for (const CGDCtrlPoint* n : nodes) out.push_back(n->m_nType);
        return out;
    }
    // Deletes the nodes and not the points they name, which several cases go on using after their
    // nodes are gone. The list is emptied afterwards so that it holds no dangling pointers.
    static void Free(CGDCtrlPointList& nodes) {
        for (CGDCtrlPoint* n : nodes) delete n;
        nodes.RemoveAll();
    }
};

// A move in the base size shifts the other sizes by the same amount: 1000 to 2000 is +1000, so 995
// becomes 1995 and 1005 becomes 2005, and the 5 unit steps stay.
TEST_F(EditHelpers, MovePointInTheBaseSizeKeepsTheGrades) {
    CGDPPoint* p = Point({1000, 0}, 5);  // 995, 1000, 1005
    CTKSTool::MovePoint(p, 1, 2000, 100);
    EXPECT_EQ(p->GetPos(0), CPoint(1995, 100));
    EXPECT_EQ(p->GetPos(1), CPoint(2000, 100));
    EXPECT_EQ(p->GetPos(2), CPoint(2005, 100));
    // Size 2 is not the base, so only its own position changes, from 2005 to 3000; the two other
    // sizes stay where the first move put them.
    CTKSTool::MovePoint(p, 2, 3000, 0);
    EXPECT_EQ(p->GetPos(0), CPoint(1995, 100));
    EXPECT_EQ(p->GetPos(1), CPoint(2000, 100));
    EXPECT_EQ(p->GetPos(2), CPoint(3000, 0));
}

// The search radius is in millimetres and the positions in hundredths of one, and a point exactly
// on the radius counts as found.
TEST_F(EditHelpers, CollectAndReusePoints) {
    CGDPPoint* at = Point({1000, 1000});
    CGDPPoint* edge = Point({1100, 1000});  // exactly 1 mm away
    // 101 units from the centre, just outside the 1.0 mm search.
    Point({1101, 1000});
    std::vector<CGDPPoint*> near;
    CTKSTool::CollectPointsNear(nullptr, 1, 1000, 1000, 0.0, &near);
    EXPECT_EQ(near, std::vector<CGDPPoint*>{at});
    // The same vector is passed again while it still holds the first find; the expected result
    // lists that point once, so a search must not simply append to what is there.
    CTKSTool::CollectPointsNear(nullptr, 1, 1000, 1000, 1.0, &near);
    EXPECT_EQ(near, (std::vector<CGDPPoint*>{at, edge}));

    // An existing point is reused only at exactly the same place. One unit off in y, as in the
    // next call, gives a new point, ungraded: it has the same position in all three sizes.
    EXPECT_EQ(CTKSTool::FindOrMakePoint(1, nullptr, CPoint(1100, 1000)), edge);
    const int count = m_style->GetCtrlPointCount();
    CGDPPoint* made = CTKSTool::FindOrMakePoint(1, nullptr, CPoint(1100, 1001));
    EXPECT_NE(made, edge);
    EXPECT_EQ(m_style->GetCtrlPointCount(), count + 1);
    for (int s = 0; s < 3; ++s) EXPECT_EQ(made->GetPos(s), CPoint(1100, 1001));
}

// The list type decides the inner nodes, and the ends are corners. The exception is the closed
// curve, whose first and last points coincide: there the ends are curve nodes too, so that the
// joint stays smooth. With two points there is no inner node, so even a spline gives only corners.
TEST_F(EditHelpers, BuildCtrlPointsByListType) {
    struct Case {
        const char* name;
        std::vector<CPoint> points;
        int type;
        std::vector<int> types;
    } cases[] = {
        {"two points are corners", {{0, 0}, {100, 0}}, SEG_SPLINE, {NODE_CORNER, NODE_CORNER}},
        {"open curve", {{0, 0}, {100, 50}, {200, 0}}, SEG_SPLINE, {NODE_CORNER, NODE_CURVE, NODE_CORNER}},
        {"closed curve", {{0, 0}, {100, 50}, {200, 0}, {0, 0}}, SEG_SPLINE,
         {NODE_CURVE, NODE_CURVE, NODE_CURVE, NODE_CURVE}},
        {"arc", {{0, 0}, {100, 50}, {200, 0}}, SEG_ARC, {NODE_CORNER, NODE_ARC, NODE_CORNER}},
        {"polygon", {{0, 0}, {100, 50}, {200, 0}}, SEG_POLYGON, {NODE_CORNER, NODE_CORNER, NODE_CORNER}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPointList points;
        for (CPoint p : c.points) points.AddTail(p);
        CGDCtrlPointList nodes;
        CTKSTool::BuildCtrlPoints(1, nullptr, points, c.type, &nodes);
        EXPECT_EQ(Types(nodes), c.types);
        Free(nodes);
    }
}

// Of two nodes on one point, the stronger type survives: a corner wins over an arc or a curve, and
// an arc over either kind of curve. Corner with curve and curve with arc are tried in both orders,
// as the result must not depend on which comes first.
TEST_F(EditHelpers, MergeDuplicateNodesTable) {
    CGDPPoint* p = Point({0, 0});
    CGDPPoint* q = Point({100, 0});
    CGDPPoint* arriving = Point({-50, 20});
    CGDPPoint* leaving = Point({50, 20});
    struct Case {
        const char* name;
        int a, b;
        int kept;
    } cases[] = {
        {"corner, curve", NODE_CORNER, NODE_CURVE, NODE_CORNER},
        {"curve, corner", NODE_CURVE, NODE_CORNER, NODE_CORNER},
        {"curve, arc", NODE_CURVE, NODE_ARC, NODE_ARC},
        {"arc, corner", NODE_ARC, NODE_CORNER, NODE_CORNER},
        {"arc, curve", NODE_ARC, NODE_CURVE, NODE_ARC},
        {"arc, natural curve", NODE_ARC, NODE_CURVE_NATURAL, NODE_ARC},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CGDCtrlPointList nodes;
        CGDCtrlPoint* first = NewNode(p, c.a);
        CGDCtrlPoint* second = NewNode(p, c.b);
        // The joint of two parts: the first arrives along a tangent, the
        // second leaves along one; the node kept holds both.
        first->m_pEndTangent = arriving;
        second->m_pStartTangent = leaving;
        // The node on the other point must survive, so three nodes become two and not one.
        for (CGDCtrlPoint* n : {first, second, NewNode(q, NODE_CORNER)}) nodes.AddTail(n);
        CTKSTool::MergeDuplicateNodes(&nodes);
        ASSERT_EQ(nodes.GetCount(), 2);
        // Type and tangents are settled separately. For "curve, corner" the type comes from the
        // second node, yet the arriving tangent still comes from the first.
        EXPECT_EQ(nodes.GetHead()->m_nType, c.kept);
        EXPECT_EQ(nodes.GetHead()->m_pPoint, p);
        EXPECT_EQ(nodes.GetHead()->m_pEndTangent, arriving);
        EXPECT_EQ(nodes.GetHead()->m_pStartTangent, leaving);
        Free(nodes);
    }
}

// Running backwards swaps the role of the handles as well as the order of the nodes: the tangent
// that arrived at b now leaves it, and the one that left a now arrives there. The existing points
// are reused at both ends.
TEST_F(EditHelpers, SegmentPartRunningBackwardsReversesTheNodes) {
    CGDPPoint *a = Point({0, 0}), *b = Point({1000, 0}), *t1 = Point({0, 50}), *t2 = Point({1000, 50});
    CGDCtrlPointList segNodes;
    CGDCtrlPoint* na = NewNode(a, NODE_CORNER);
    na->m_pStartTangent = t1;
    CGDCtrlPoint* nb = NewNode(b, NODE_CORNER);
    nb->m_pEndTangent = t2;
    segNodes.AddTail(na);
    segNodes.AddTail(nb);
    CPointList segment, part;
    segment.AddTail(CPoint(0, 0));
    segment.AddTail(CPoint(1000, 0));
    part.AddTail(CPoint(1000, 0));
    part.AddTail(CPoint(0, 0));
    CGDCtrlPointList out;
    CTKSTool::BuildSegmentPartNodes(1, nullptr, segment, segNodes, SEG_STRAIGHT, part, &out);
    ASSERT_EQ(out.GetCount(), 2);
    EXPECT_EQ(out.GetHead()->m_pPoint, b);
    EXPECT_EQ(out.GetHead()->m_pStartTangent, t2);
    EXPECT_EQ(out.GetTail()->m_pPoint, a);
    EXPECT_EQ(out.GetTail()->m_pEndTangent, t1);
    // Both lists are freed, so the builder has to put new nodes in the output; passing on those of
    // the segment would delete them twice.
    Free(out);
    Free(segNodes);
}

// A cut arc brought to three key points by the part's own rule, against the
// shared one: of five keys the middle stays (not the fourth), of four the
// inner one beside the longer end span, of two the point at half length
// (not the one farthest from the chord).
TEST_F(EditHelpers, ACutArcTakesThePartsOwnThreeKeyPoints) {
    // The keys are the two ends of the part and the segment's nodes lying on it; nodes at 9000 and
    // beyond are off the part and do not count. Five keys: 0, 1000, 2000, 3000, 4000 in x, so the
    // middle is 2000. Four keys: the first span of 2000 outweighs a last one of about 141, so
    // (2000, 0) stays; in the mirrored case it is 141 against about 2002. Two keys: the length is
    // 2000 + 500, and half of it, 1250, falls between two points of the part.
    const struct {
        const char* what;
        std::vector<CPoint> nodes, part;
        CPoint own, shared;
    } cases[] = {
        {"five keys", {{1000, 0}, {2000, 500}, {3000, 0}},
         {{0, 0}, {500, -100}, {1000, 0}, {2000, 500}, {3000, 0}, {3500, -100}, {4000, 0}}, {2000, 500}, {3000, 0}},
        {"four keys, the first span longer", {{2000, 0}, {3000, 500}, {9000, 9000}},
         {{0, 0}, {2000, 0}, {3000, 500}, {3100, 600}}, {2000, 0}, {3000, 500}},
        {"four keys, the last span longer", {{100, 100}, {1000, 500}, {9000, 9000}},
         {{0, 0}, {100, 100}, {1000, 500}, {3000, 600}}, {1000, 500}, {1000, 500}},
        {"two keys", {{9000, 9000}, {9100, 9000}, {9000, 9100}}, {{0, 0}, {2000, 0}, {2000, 500}}, {1250, 0}, {2000, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CGDCtrlPointList segNodes;
        CPointList segment, part;
        for (CPoint p : c.nodes) {
            segNodes.AddTail(NewNode(Point(p), NODE_ARC));
            segment.AddTail(p);
        }
        for (CPoint p : c.part) part.AddTail(p);
        // Both rules run on identical input, so a difference in the middle point comes from the
        // flag alone. The ends are corners either way.
        for (const bool own : {true, false}) {
            CTKSTool::CPartRules rules;
            rules.m_bPartArcKeys = own;
            CGDCtrlPointList out;
            CTKSTool::BuildSegmentPartNodes(1, nullptr, segment, segNodes, SEG_CIRCLE, part, &out, rules);
            ASSERT_EQ(out.GetCount(), 3) << own;
            EXPECT_EQ(Types(out), (std::vector<int>{NODE_CORNER, NODE_ARC, NODE_CORNER})) << own;
            EXPECT_EQ(out.GetAt(out.FindIndex(1))->m_pPoint->GetPos(1), own ? c.own : c.shared) << own;
            Free(out);
        }
        Free(segNodes);
    }
}

// A cut curve with end handles takes, at an end on a node of the segment,
// that node's handle on the part's side, whichever way the part runs; by
// default it takes none. One too short to fit runs through its points as
// corners when asked, as a curve by default.
TEST_F(EditHelpers, ACutCurveTakesTheHandlesAtItsEndsAndCornersWhenItCannotBeFitted) {
    CPointList segment;
    // A parabola from (0, 0) over (2000, 500) to (4000, 0), in 17 points. The division truncates,
    // so the heights are not exact.
    for (int x = 0; x <= 4000; x += 250) segment.AddTail(CPoint(x, 500 - (x - 2000) * (x - 2000) / 8000));
    // Looks the point up instead of computing it again, so parts lie exactly on the segment. x has
    // to be a multiple of 250 from 0 to 4000; 1500 gives index 6.
    auto on = [&segment](int x) { return segment.GetAt(segment.FindIndex(x / 250)); };
    CGDPPoint *leaves = Point({-300, -300}), *arrives = Point({4300, -300});
    CGDCtrlPointList segNodes;
    segNodes.AddTail(NewNode(Point({0, 0}), NODE_CORNER));
    segNodes.AddTail(NewNode(Point({2000, 500}), NODE_CURVE));
    segNodes.AddTail(NewNode(Point({4000, 0}), NODE_CORNER));
    segNodes.GetHead()->m_pStartTangent = leaves;
    segNodes.GetTail()->m_pEndTangent = arrives;
    // The handles expected at the start and the end of the part when they are asked for. Ends at
    // 1000 and 1500 lie between nodes and get none. From 4000 backwards the part sets out from the
    // last node, so the handle that arrived there becomes its start handle.
    const struct {
        const char* what;
        int from, to;
        const CGDPPoint *first, *last;
    } cases[] = {
        {"from the start", 0, 1500, leaves, nullptr},
        {"to the end", 1000, 4000, nullptr, arrives},
        {"from the end backwards", 4000, 1000, arrives, nullptr},
        {"backwards to the start", 1500, 0, nullptr, leaves},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CPointList part;
        // The test for the end comes after the point is added, so both ends are included. The
        // steps must land on c.to exactly or the loop would not stop.
        for (int x = c.from;; x += c.to > c.from ? 250 : -250) {
            part.AddTail(on(x));
            if (x == c.to) break;
        }
        for (const bool handles : {true, false}) {
            CTKSTool::CPartRules rules;
            rules.m_bEndHandles = handles;
            CGDCtrlPointList out;
            CTKSTool::BuildSegmentPartNodes(1, nullptr, segment, segNodes, SEG_SPLINE, part, &out, rules);
            ASSERT_GE(out.GetCount(), 2);
            EXPECT_EQ(out.GetHead()->m_pStartTangent, handles ? c.first : nullptr) << handles;
            EXPECT_EQ(out.GetTail()->m_pEndTangent, handles ? c.last : nullptr) << handles;
            // The outer sides of the two end nodes stay empty under both settings, since nothing
            // of the part lies there.
            EXPECT_EQ(out.GetHead()->m_pEndTangent, nullptr);
            EXPECT_EQ(out.GetTail()->m_pStartTangent, nullptr);
            Free(out);
        }
    }
    // Three points are too few for the fit, so the fallback decides the inner node; the ends
    // remain corners.
    CPointList shortPart;
    for (int x : {3500, 3750, 4000}) shortPart.AddTail(on(x));
    for (const bool corners : {true, false}) {
        CTKSTool::CPartRules rules;
        rules.m_bCornersIfFitFails = corners;
        CGDCtrlPointList out;
        CTKSTool::BuildSegmentPartNodes(1, nullptr, segment, segNodes, SEG_SPLINE, shortPart, &out, rules);
        EXPECT_EQ(Types(out), (std::vector<int>{NODE_CORNER, corners ? NODE_CORNER : NODE_CURVE, NODE_CORNER}))
            << corners;
        Free(out);
    }
    Free(segNodes);
}

TEST_F(EditHelpers, InsertPointOnLine) {
    CGDPPoint *a = Point({0, 0}), *m = Point({1000, 1000}), *b = Point({2000, 0});
    CGDPLine* line = Line({a, m, b});
    CGDCtrlPointList nodes;
    line->GetNodes(&nodes);
    // The end nodes are made arcs too, so that the corners found after the insertion can only come
    // from it.
    for (CGDCtrlPoint* n : nodes) n->m_nType = NODE_ARC;
    line->SetNodes(nodes);
    CGDCtrlPoint* node = nullptr;
    const int count = m_style->GetCtrlPointCount();
    // Farther than the pick radius (100 units) from the line.
    EXPECT_EQ(CTKSTool::InsertPointOnLine(1, line, 0, 3000, &node), 0);
    EXPECT_EQ(m_style->GetCtrlPointCount(), count);
    EXPECT_EQ(line->GetNodeCount(), 3);
    // On the polyline between the first two arc nodes.
    CPointList polyline;
    line->BuildSizePolyline(1, &polyline);
    POSITION pos = polyline.GetHeadPosition();
    polyline.GetNext(pos);
    // The second point of the polyline is on the line by construction and comes right after the
    // first node, so the new node belongs at index 1.
    const CPoint on = polyline.GetNext(pos);
    ASSERT_EQ(CTKSTool::InsertPointOnLine(1, line, on.x, on.y, &node), 1);
    EXPECT_EQ(line->GetNodeCount(), 4);
    line->GetNodes(&nodes);
    // The stretch that was clicked becomes an arc of its own: its two end nodes turn into corners
    // with the new node as the arc point between them. The last node, outside that stretch, keeps
    // its type.
    EXPECT_EQ(Types(nodes), (std::vector<int>{NODE_CORNER, NODE_ARC, NODE_CORNER, NODE_ARC}));
    EXPECT_EQ(node->m_pPoint->GetPos(1), on);
}

// A stretch that gives no polyline (an arc on three points at one place)
// takes no part: the part of the line after it is built from its own
// stretch, a curve, and gets no arc node from the stretch before.
TEST_F(EditHelpers, APartAfterAStretchThatGivesNoPolylineKeepsItsOwnStretch) {
    // Three stretches: a straight one to x 4000, an arc whose three nodes all stand at (4000, 0),
    // and a curve from there to (8000, 2000).
    CGDPLine* line = Line({Point({0, 0}), Point({4000, 0}), Point({4000, 0}), Point({4000, 0}), Point({6000, 500}),
                           Point({8000, 2000})});
    const int types[] = {NODE_CORNER, NODE_CORNER, NODE_ARC, NODE_CORNER, NODE_CURVE, NODE_CORNER};
    int i = 0;
    for (POSITION pos = line->GetFirstNodePosition(); pos;) line->GetNextNode(pos)->m_nType = types[i++];
    // The types were changed directly on the nodes, so the line has to be told before its polyline
    // is read.
    line->MarkChanged(-1);
    CPointList polyline, part;
    line->BuildSizePolyline(1, &polyline);
    // Points beyond x 5000 can only belong to the curve, and the part starts inside that stretch
    // rather than on its first node.
    for (CPoint p : polyline)
        if (p.x > 5000) part.AddTail(p);
    ASSERT_GE(part.GetCount(), 3);
    CGDCtrlPointList nodes;
    CTKSTool::BuildLinePartNodes(1, line, part, &nodes);
    ASSERT_GE(nodes.GetCount(), 2);
    const std::vector<int> made = Types(nodes);
    // If the stretches were matched to polylines by count alone, the empty one would shift them by
    // one, and the curve would be built by the arc's rule.
    EXPECT_EQ(std::count(made.begin(), made.end(), NODE_ARC), 0);
    EXPECT_EQ(nodes.GetHead()->m_pPoint->GetPos(1), part.GetHead());
    EXPECT_EQ(nodes.GetTail()->m_pPoint->GetPos(1), part.GetTail());
    Free(nodes);
}

// A new line needs at least two nodes left after merging; otherwise the result is null. It belongs
// to whatever owns the source line, the style or a piece.
TEST_F(EditHelpers, NewLineFromPart) {
    CGDPLine* line = Line({Point({0, 0}), Point({1000, 0}), Point({2000, 0})});
    CPointList one;
    one.AddTail(CPoint(500, 0));
    EXPECT_EQ(CTKSTool::NewLineFromPart(1, line, one), nullptr);
    CPointList same;  // two points that merge into one node
    same.AddTail(CPoint(500, 0));
    same.AddTail(CPoint(500, 0));
    EXPECT_EQ(CTKSTool::NewLineFromPart(1, line, same), nullptr);
    CPointList part;
    for (CPoint p : {CPoint(500, 0), CPoint(1000, 0), CPoint(1500, 0)}) part.AddTail(p);
    CGDPLine* made = CTKSTool::NewLineFromPart(1, line, part);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetOwnerStyle(), m_style);
    CPointList polyline;
    made->BuildSizePolyline(1, &polyline);
    EXPECT_EQ(polyline.GetHead(), CPoint(500, 0));
    EXPECT_EQ(polyline.GetTail(), CPoint(1500, 0));

    // On a piece the new line is an assistant curve in every size.
    CGPattern* piece = Piece({{0, 0}, {2000, 0}, {2000, 2000}});
    auto* pieceLine = new CGDPLine(piece, 0, 1);
    CGDCtrlPointList nodes;
    for (CPoint p : {CPoint(0, 500), CPoint(2000, 500)}) {
        auto* point = new CGDPPoint(piece, 0, 0);
        point->SetPos(-1, p.x, p.y);
        // The points are registered with the piece as well as the line that uses them, which
        // follows once its nodes are set.
        piece->AddCtrlPoint(point);
        nodes.AddTail(NewNode(point, NODE_CORNER));
    }
    pieceLine->SetNodes(nodes);
    piece->AddCtrlPoint(pieceLine);
    CPointList piecePart;
    piecePart.AddTail(CPoint(500, 500));
    piecePart.AddTail(CPoint(1500, 500));
    CGDPLine* assistant = CTKSTool::NewLineFromPart(1, pieceLine, piecePart);
    ASSERT_NE(assistant, nullptr);
    EXPECT_EQ(assistant->GetOwnerPattern(), piece);
    for (int s = 0; s < 3; ++s) {
        CGPPrimitive* found = nullptr;
        // Stops the test when nothing is found, because found is dereferenced next. The cast
        // relies on the kind asked for, and all three sizes must refer to the one new line, not to
        // copies.
        ASSERT_TRUE(piece->FindInSize(s, PK_ASSISTANT_CURVE, &found)) << s;
        EXPECT_EQ(static_cast<CGAssistantCurve*>(found)->GetLine(), assistant);
    }
}

}  // namespace
