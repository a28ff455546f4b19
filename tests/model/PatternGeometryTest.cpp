// Piece services on a small graded piece: outline neighbours, grading flags and
// corner classes, lengths along curves and design lines per size, control-point
// and point copies, grain-line regeneration and dart re-centring.
#include "ModelFixtures.h"

#include "geometry/PointsLines.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/piece/GBorder.h"
#include "model/kinds/GDrillHole.h"
#include "model/kinds/GInnerDart.h"
#include "model/kinds/GTaperedDart.h"
#include "model/kinds/GVDart.h"
#include "model/piece/GGrainLine.h"
#include "model/kinds/GNotchBase.h"
#include "model/edit/OutlineQueries.h"
#include "model/edit/PatternGeometry.h"
#include "settings/Settings.h"

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Three sizes, the middle one the base. The border is the rectangle W x 2000
// with W = 3000, 4000, 5000 by size, walked counter-clockwise:
//   c0 (0, 0) 16 grading, c1 (W/2, 0) 1, c2 (W, 0) 16, c3 (W, 2000) 16 grading,
//   c4 (0, 2000) 16.
// The assistant curve's open line runs n0 (0, 3000) grading, n1 (1000, 3000),
// n2 (X, 3000), n3 (X, 4000) grading with X = 1500, 2000, 2500 by size.
class PieceGeometryTest : public ModelTest {
protected:
    // Some tests call this again inside their loops to start each case from a fresh piece, so it
    // must replace all that an earlier call left in the members.
    void SetUp() override {
        ModelTest::SetUp();
        // Without the clearing, a second call would append to the lists and C(0) or N(0) would
        // still lead to the piece of the style replaced below.
        m_c.clear();
        m_n.clear();
        m_style.reset(MakeStyle({"g", "g", "g"}, 1));
        m_piece = new CGPattern(m_style.get());
        m_style->AddPattern(m_piece);
        m_border = new CGBorder(m_piece);
        m_piece->AddPrimitive(m_border);
        m_piece->AddToSize(-1, m_border);
        const struct {
            int xPerW2;  // x in halves of W
            int y, type, grading;
        } corners[] = {{0, 0, 16, 1}, {1, 0, 1, 0}, {2, 0, 16, 0}, {2, 2000, 16, 1}, {0, 2000, 16, 0}};
        for (const auto& c : corners) {
            CGDPPoint* p = AddPiecePoint(m_piece, 0, c.y);
            // The x is counted in half widths so that the corners follow the size: c1 stands at
            // 1500, 2000 and 2500, c2 at 3000, 4000 and 5000.
            for (int s = 0; s < 3; ++s) p->SetPos(s, c.xPerW2 * Width(s) / 2, c.y);
            m_c.push_back(NewCtrlPoint(m_border, c.grading, 0, p));
            // NewCtrlPoint chooses a type from its own arguments, so the wanted type has to be set
            // after it.
            m_c.back()->m_nType = c.type;
            m_border->AddCtrlPointTail(m_c.back(), 0);
        }
        // The corners were added after the border was put into its sizes, so it is marked changed
        // in all of them.
        m_border->SetModified(-1);

        m_line = new CGDPLine(m_piece, 0, 1);
        CGDCtrlPointList nodes;
        const CPoint at[] = {{0, 3000}, {1000, 3000}, {2000, 3000}, {2000, 4000}};
        for (int i = 0; i < 4; ++i) {
            CGDPPoint* p = AddPiecePoint(m_piece, at[i].x, at[i].y);
            if (i >= 2)
                for (int s = 0; s < 3; ++s) p->SetPos(s, at[i].x + 500 * (s - 1), at[i].y);
            m_n.push_back(Node(p, NODE_CORNER));
            // Only the two ends are grading nodes, so a search from an inner node has to walk
            // outwards to the end of the line.
            m_n.back()->m_nGrading = i == 0 || i == 3;
            nodes.AddTail(m_n.back());
        }
        m_line->SetNodes(nodes);
        m_piece->AddCtrlPoint(m_line);
        m_assistant = new CGAssistantCurve(m_piece, m_line);
        m_piece->AddPrimitive(m_assistant);
        m_piece->AddToSize(-1, m_assistant);
    }
    static int Width(int size) { return 3000 + 1000 * size; }
    CGDPPoint* C(int i) const { return m_c[static_cast<std::size_t>(i)]->m_pPoint; }
    CGDPPoint* N(int i) const { return m_n[static_cast<std::size_t>(i)]->m_pPoint; }
    // A closed style-free line of corner nodes on new piece points.
    CGDPLine* ClosedLine(std::initializer_list<CPoint> points, std::vector<CGDCtrlPoint*>* out) {
        auto* line = new CGDPLine(m_piece, 0, 1);
        CGDCtrlPointList nodes;
        for (CPoint p : points) {
            // The nodes are appended to the caller's list in the order of the points, so ring[i]
            // is the i-th point only if the list came in empty.
            out->push_back(Node(AddPiecePoint(m_piece, p.x, p.y), NODE_CORNER));
            nodes.AddTail(out->back());
        }
        line->SetNodes(nodes);
        line->SetClosed(1);
        m_piece->AddCtrlPoint(line);
        return line;
    }

    std::unique_ptr<CGStyle> m_style;
    CGPattern* m_piece = nullptr;
    CGBorder* m_border = nullptr;
    std::vector<CGPCtrlPoint*> m_c;
    CGDPLine* m_line = nullptr;
    std::vector<CGDCtrlPoint*> m_n;
    CGAssistantCurve* m_assistant = nullptr;
};

TEST_F(PieceGeometryTest, NeighboursFlagsAndLookups) {
    // This point lies at (0, 0) in each size, just where c0 stands, so a lookup that compared
    // places instead of the points themselves would wrongly find it on the border.
    CGDPPoint* stranger = AddPiecePoint(m_piece, 0, 0);
    std::vector<CGDCtrlPoint*> ring;
    CGDPLine* closed = ClosedLine({{0, 0}, {100, 0}, {100, 100}}, &ring);
    auto* closedCurve = new CGAssistantCurve(m_piece, closed);
    m_piece->AddPrimitive(closedCurve);
    struct Case {
        const char* name;
        const CGPPrimitive* curve;
        CGDPPoint* point;
        CGDPPoint* next;
        CGDPPoint* prev;
    };
    // A null neighbour means either the end of an open line or, when both are null, a point or
    // curve that gives no answer.
    const Case cases[] = {
        {"curve middle", m_border, C(1), C(2), C(0)},
        {"curve wraps at the end", m_border, C(4), C(0), C(3)},
        {"curve wraps at the start", m_border, C(0), C(1), C(4)},
        {"open line inside", m_assistant, N(1), N(2), N(0)},
        {"open line ends", m_assistant, N(3), nullptr, N(2)},
        {"open line start", m_assistant, N(0), N(1), nullptr},
        {"closed line wraps", closedCurve, ring[2]->m_pPoint, ring[0]->m_pPoint, ring[1]->m_pPoint},
        {"not on the curve", m_border, stranger, nullptr, nullptr},
        {"not a curve", nullptr, C(0), nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NextOutlinePoint(c.curve, c.point), c.next);
        EXPECT_EQ(PrevOutlinePoint(c.curve, c.point), c.prev);
        // Each point on one of these outlines has at least one neighbour, so the expected flag can
        // be worked out from the two neighbours.
        EXPECT_EQ(OutlineUsesPoint(c.curve, c.point), c.next || c.prev ? 1 : 0);
    }
    EXPECT_EQ(CountCtrlPoints(m_border), 5);
    EXPECT_EQ(CountGradingCtrlPoints(m_border), 2);
    EXPECT_EQ(CountGradingNodes(m_assistant), 2);
    EXPECT_EQ(CountGradingNodes(nullptr), 0);
    EXPECT_EQ(GradingFlagOfPoint(m_border, C(3)), 1);
    EXPECT_EQ(GradingFlagOfPoint(m_assistant, N(1)), 0);
    EXPECT_EQ(GradingFlagOfPoint(m_assistant, N(3)), 1);
    EXPECT_EQ(CtrlPointOfPoint(m_border, C(2)), m_c[2]);
    EXPECT_EQ(NodeOfPoint(m_assistant, N(2)), m_n[2]);
    EXPECT_EQ(NodeOfPoint(m_assistant, stranger), nullptr);
    // Positions differ by size: c2 stands at (5000, 0) only in size 2.
    EXPECT_EQ(CtrlPointAtPosition(m_border, 2, 5000, 0), m_c[2]);
    // In size 1 the width is 4000, so c2 stands at (4000, 0) and nothing is found at the place it
    // has in size 2.
    EXPECT_EQ(CtrlPointAtPosition(m_border, 1, 5000, 0), nullptr);
    EXPECT_EQ(CtrlPointAtPosition(m_border, 3, 0, 0), nullptr) << "no such size";

    // A point the curve passes twice: the neighbours follow its first control
    // point, the grading flag its last.
    CGPCtrlPoint* again = NewCtrlPoint(m_border, 0, 1, C(0));
    // The order is now c0, c1, c2, again, c3, c4. The new control point has grading 0 and c0 has
    // 1, so a flag of 0 comes from the last one, while the next neighbour is still c1 and not c3.
    m_border->InsertCtrlPointAfter(m_border->FindCtrlPoint(m_c[2]), again, 0);
    EXPECT_EQ(GradingFlagOfPoint(m_border, C(0)), 0);
    EXPECT_EQ(NextOutlinePoint(m_border, C(0)), C(1));
    EXPECT_EQ(CtrlPointOfPoint(m_border, C(0)), m_c[0]);
    EXPECT_EQ(CtrlPointAtPosition(m_border, 1, 0, 0), m_c[0]);
}

TEST_F(PieceGeometryTest, NewControlPoints) {
    // Control points made this way are not in the curve's list yet, so the test holds them and
    // frees them itself.
    std::unique_ptr<CGPCtrlPoint> corner(NewCtrlPoint(m_border, 1, 0, C(0)));
    std::unique_ptr<CGPCtrlPoint> curve(NewCtrlPoint(m_border, 0, 1, C(1)));
    EXPECT_EQ(corner->m_nType, CPT_STRAIGHT);
    EXPECT_EQ(corner->m_bGrading, 1);
    EXPECT_EQ(corner->m_nFlagA, 1);
    EXPECT_EQ(corner->GetCurve(), m_border);
    EXPECT_EQ(curve->m_nType, CPT_CURVE);
    EXPECT_EQ(curve->m_pPoint, C(1));
    EXPECT_EQ(CountCtrlPoints(m_border), 5) << "not yet in the list";
    // Without a curve or without a point nothing is created, so there is nothing to free.
    EXPECT_EQ(NewCtrlPoint(nullptr, 0, 0, C(0)), nullptr);
    EXPECT_EQ(NewCtrlPoint(m_border, 0, 0, nullptr), nullptr);
}

TEST_F(PieceGeometryTest, CornerClassesOfControlPoints) {
    struct Case {
        const char* name;
        std::vector<int> types;
        std::vector<int> classes;
    };
    // A type-8 point gives class 3 to itself and to the type-1 points beside it, but only if both
    // sides are type 1: in 1, 8, 2, 2 the first point stays 1. Type 16 counts as 4 when the curve
    // has two of them and as 1 when it has one.
    const Case cases[] = {
        {"arc between corners", {1, 8, 1, 2}, {3, 3, 3, 2}},
        {"arc across the start", {8, 1, 2, 1}, {3, 3, 2, 3}},
        {"corners without an arc", {1, 2, 4, 1}, {1, 2, 2, 1}},
        {"arc point not closed by a corner", {1, 8, 2, 2}, {1, 3, 2, 2}},
        {"one type-16 point", {16, 1, 2}, {1, 1, 2}},
        {"two type-16 points", {16, 1, 16}, {4, 1, 4}},
        {"openings and unknown types", {32, 64, 0, 5}, {6, 6, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The curve is never added to the piece, and its control points all use C(0), so the
        // classes can come only from the types and their order.
        CGBorder curve(m_piece);
        std::vector<int> got;
        for (int type : c.types) {
            CGPCtrlPoint* p = NewCtrlPoint(&curve, 0, 0, C(0));
            p->m_nType = type;
            curve.AddCtrlPointTail(p, 0);
        }
        // The classes are read once the list is complete, because they depend on neighbours across
        // the start and on the number of type-16 points.
        for (POSITION pos = curve.GetFirstCtrlPointPosition(); pos;)
            got.push_back(CornerClassOfCtrlPoint(&curve, curve.GetNextCtrlPoint(pos)));
        EXPECT_EQ(got, c.classes);
    }
    EXPECT_EQ(CornerClassOfCtrlPoint(m_border, nullptr), 0);
    // This curve has no control points, so c0, which has a class on its own border, gets 0 here.
    CGBorder other(m_piece);
    EXPECT_EQ(CornerClassOfCtrlPoint(&other, m_c[0]), 0) << "a point of another curve";
}

TEST_F(PieceGeometryTest, CornerClassesOfNodes) {
    struct Case {
        const char* name;
        int closed;
        std::vector<int> types;
        std::vector<int> classes;
    };
    const Case cases[] = {
        {"open: ends are 6", 0, {1, 8, 1, 2, 1}, {6, 3, 3, 2, 6}},
        {"open: corners on both sides of an arc", 0, {1, 1, 8, 1, 2}, {6, 3, 3, 3, 6}},
        {"closed: arc across the start", 1, {1, 2, 1, 8}, {3, 2, 3, 3}},
        {"closed: node types only", 1, {1, 16, 4, 32}, {1, 0, 2, 0}},
    };
    // A line starts at its first corner node, so every case starts with one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* line = new CGDPLine(m_piece, 0, 1);
        CGDCtrlPointList nodes;
        // One point serves for all the nodes, so places play no part and only the types, their
        // order and the closed flag decide.
        for (int type : c.types) nodes.AddTail(Node(N(0), type));
        line->SetNodes(nodes);
        line->SetClosed(c.closed);
        m_piece->AddCtrlPoint(line);
        CGAssistantCurve curve(m_piece);
        curve.SetLine(line);
        std::vector<int> got;
        for (POSITION pos = line->GetFirstNodePosition(); pos;)
            got.push_back(CornerClassOfNode(&curve, line->GetNextNode(pos)));
        EXPECT_EQ(got, c.classes);
    }
    // Without a curve the node has no line to be looked up in, and the class is 0.
    EXPECT_EQ(CornerClassOfNode(nullptr, m_n[0]), 0);
}

TEST_F(PieceGeometryTest, LengthsToAPointOnTheBorder) {
    struct Case {
        const char* name;
        int size;
        CPoint at;
        int a, b;
        int ok, to, from;
    };
    // The first length runs forwards from a to the place, the second forwards from the place to b.
    // In size 0, from c3 to (0, 1000) is the whole top side of 3000 and 1000 down the left side;
    // on to c1 is another 1000 and then half the bottom side, 1500, past the start of the ring.
    const Case cases[] = {
        {"on the first side", 1, {1000, 0}, 0, 3, 1, 1000, 3000 + 2000},
        {"snapped onto the right side", 2, {5003, 500}, 1, 4, 1, 2500 + 500, 1500 + 5000},
        {"across the start of the ring", 0, {0, 1000}, 3, 1, 1, 3000 + 1000, 1000 + 1500},
        {"at the first point", 1, {4000, 0}, 2, 0, 1, 0, 2000 + 4000 + 2000},
        {"at the last point", 1, {0, 2000}, 1, 4, 1, 2000 + 2000 + 4000, 0},
        {"inside the piece", 1, {2000, 1000}, 0, 3, 0, 0, 0},
        {"no such size", 3, {1000, 0}, 0, 3, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both start at -1, so the 0 expected in the failing cases shows that the lengths are
        // written even when the call gives up.
        int to = -1, from = -1;
        EXPECT_EQ(LengthsToPointOnCurve(m_border, c.size, 10.0, c.at.x, c.at.y, m_c[static_cast<std::size_t>(c.a)],
                                        m_c[static_cast<std::size_t>(c.b)], &to, &from),
                  c.ok);
        EXPECT_EQ(to, c.to);
        EXPECT_EQ(from, c.from);
    }
    CGBorder other(m_piece);
    // It uses the same point as c0 but belongs to another curve. What counts is the control point
    // itself, so the call fails although its point lies on the border.
    std::unique_ptr<CGPCtrlPoint> foreign(NewCtrlPoint(&other, 0, 0, C(0)));
    int to = -1, from = -1;
    EXPECT_EQ(LengthsToPointOnCurve(m_border, 1, 10.0, 1000, 0, foreign.get(), m_c[3], &to, &from), 0);
    EXPECT_EQ(to, 0);
}

TEST_F(PieceGeometryTest, LengthsBetweenGradingPointsOfTheBorder) {
    struct Case {
        const char* name;
        int size;
        CPoint at;
        int a, b;
        int gradingA, gradingB, to, from;
    };
    // The start is moved backwards and the end forwards to the nearest grading control point, c0
    // or c3, and one that is grading already stays. Starting both from c4 in size 1, the search
    // finds c3 behind it and c0 across the start of the ring, so the lengths are 4000 + 1000 and
    // 1000.
    const Case cases[] = {
        {"both move out", 1, {3000, 0}, 1, 2, 0, 3, 3000, 1000 + 2000},
        {"the walk wraps", 1, {0, 1000}, 4, 4, 3, 0, 4000 + 1000, 1000},
        {"at the grading point itself", 2, {0, 0}, 0, 1, 0, 3, 0, 5000 + 2000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CGPCtrlPoint* a = m_c[static_cast<std::size_t>(c.a)];
        CGPCtrlPoint* b = m_c[static_cast<std::size_t>(c.b)];
        int to = -1, from = -1;
        // The two control points go in as places to start the search and come out as the grading
        // points found, so fresh copies are taken for each case.
        ASSERT_EQ(LengthsBetweenGradingPointsOnCurve(m_border, c.size, 10.0, c.at.x, c.at.y, &a, &b, &to, &from), 1);
        EXPECT_EQ(a, m_c[static_cast<std::size_t>(c.gradingA)]);
        EXPECT_EQ(b, m_c[static_cast<std::size_t>(c.gradingB)]);
        EXPECT_EQ(to, c.to);
        EXPECT_EQ(from, c.from);
    }
    // Without grading points nothing is measured and the points stay.
    for (CGPCtrlPoint* p : m_c) p->m_bGrading = 0;
    // With no grading left on the ring the search has to end after going round, and a and b must
    // come back as they went in.
    CGPCtrlPoint *a = m_c[1], *b = m_c[2];
    int to = -1, from = -1;
    EXPECT_EQ(LengthsBetweenGradingPointsOnCurve(m_border, 1, 10.0, 3000, 0, &a, &b, &to, &from), 0);
    EXPECT_EQ(a, m_c[1]);
    EXPECT_EQ(b, m_c[2]);
    EXPECT_EQ(to + from, 0);
}

TEST_F(PieceGeometryTest, LengthsAlongDesignLines) {
    // Open line, size 2: n0 (0, 3000), n1 (1000, 3000), n2 (2500, 3000), n3 (2500, 4000).
    int to = -1, from = -1;
    // The place is 4 units off the line, within the tolerance of 10, and is measured from its foot
    // on the line: 2000 from n0, then 500 to n2 and 1000 up to n3.
    EXPECT_EQ(LengthsToPointOnLine(m_line, 2, 10.0, 2000, 3004, m_n[0], m_n[3], &to, &from), 1);
    EXPECT_EQ(to, 2000);
    EXPECT_EQ(from, 500 + 1000);
    // An open line is walked towards the other end, whichever way that is.
    EXPECT_EQ(LengthsToPointOnLine(m_line, 2, 10.0, 2000, 3000, m_n[3], m_n[0], &to, &from), 1);
    EXPECT_EQ(to, 1000 + 500);
    EXPECT_EQ(from, 2000);
    // (2000, 3500) is 500 units from both nearby sides, far outside the tolerance, so there is
    // nothing to measure.
    EXPECT_EQ(LengthsToPointOnLine(m_line, 2, 10.0, 2000, 3500, m_n[3], m_n[0], &to, &from), 0);

    // The search starts at the inner nodes on either side of the place and must end at n0 and n3.
    // In size 1 n2 stands at x = 2000, which leaves 500 to it and 1000 beyond.
    CGDCtrlPoint *a = m_n[1], *b = m_n[2];
    ASSERT_EQ(LengthsBetweenGradingNodesOnLine(m_line, 1, 10.0, 1500, 3000, &a, &b, &to, &from), 1);
    EXPECT_EQ(a, m_n[0]);
    EXPECT_EQ(b, m_n[3]);
    EXPECT_EQ(to, 1500);
    EXPECT_EQ(from, 500 + 1000);
    // The walk of an open line stops at its ends.
    m_n[0]->m_nGrading = 0;
    // The call before moved a and b to the ends, so they are put back on the inner nodes. Going
    // back from n1 no grading node is left, and the call must fail without moving a.
    a = m_n[1];
    b = m_n[2];
    EXPECT_EQ(LengthsBetweenGradingNodesOnLine(m_line, 1, 10.0, 1500, 3000, &a, &b, &to, &from), 0);
    EXPECT_EQ(a, m_n[1]);

    // A closed line of one grading node wraps both ways to it.
    std::vector<CGDCtrlPoint*> ring;
    CGDPLine* closed = ClosedLine({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}, &ring);
    // With a single grading node both searches end at it from opposite sides: back from ring[0]
    // over ring[3], and on from ring[1]. The lengths, 2500 and 1500, add up to the whole way
    // round, 4000.
    ring[2]->m_nGrading = 1;
    a = ring[0];
    b = ring[1];
    ASSERT_EQ(LengthsBetweenGradingNodesOnLine(closed, 0, 10.0, 500, 0, &a, &b, &to, &from), 1);
    EXPECT_EQ(a, ring[2]);
    EXPECT_EQ(b, ring[2]);
    EXPECT_EQ(to, 1000 + 1000 + 500);
    EXPECT_EQ(from, 500 + 1000);
}

// ---- copies between pieces -------------------------------------------------------------

TEST_F(PieceGeometryTest, PointCopiedIntoAnotherPiece) {
    auto* target = new CGPattern(m_style.get());
    m_style->AddPattern(target);
    m_piece->SetPlacement(1, CPoint(100, 200), CPoint(0, 0), 0.0);
    target->SetPlacement(1, CPoint(-50, 30), CPoint(0, 0), 0.0);
    // Unturned: P - O(source) + O(target), in each size.
    std::unique_ptr<CGDPPoint> copy(CopyPointToPiece(target, m_piece, C(2)));
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE(s);
        // In size 2 the corner at (5000, 0) becomes (4850, -170).
        EXPECT_EQ(copy->GetPos(s), CPoint(Width(s) - 100 - 50, 0 - 200 + 30));
    }
    EXPECT_EQ(copy->GetOwnerPattern(), target);
    EXPECT_EQ(target->FindCtrlPoint(copy.get()), nullptr) << "the caller adds it";
    EXPECT_TRUE(copy->IsVisible());
    EXPECT_EQ(copy->GetColor(), 0u);

    // Turned pieces: within a unit of the two rounded conversions, and back
    // again within a unit of where it started.
    m_piece->SetPlacement(1, CPoint(100, 200), CPoint(2000, 1000), 0.7);
    // Different turns and different centres for the two pieces, so a conversion that mixed up
    // source and target, or left out a centre, would miss by far more than a unit.
    target->SetPlacement(1, CPoint(-50, 30), CPoint(500, 500), -1.9);
    std::unique_ptr<CGDPPoint> turned(CopyPointToPiece(target, m_piece, C(3)));
    // Made from the turned copy and not from the original, so the errors of both trips add up in
    // it.
    std::unique_ptr<CGDPPoint> back(CopyPointToPiece(m_piece, target, turned.get()));
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE(s);
        const CPoint p = C(3)->GetPos(s);
        // The expected place goes through work-area coordinates rounded to whole units, while the
        // copy may be rounded at another step, so they can differ by one.
        const CPoint w = PatternToWorkPoint(m_piece, p.x, p.y);
        const CPoint viaWork = WorkToPatternPoint(target, w.x, w.y);
        EXPECT_LE(std::abs(turned->GetPos(s).x - viaWork.x), 1);
        EXPECT_LE(std::abs(turned->GetPos(s).y - viaWork.y), 1);
        EXPECT_LE(std::abs(back->GetPos(s).x - p.x), 1);
        EXPECT_LE(std::abs(back->GetPos(s).y - p.y), 1);
    }
    // A missing target or a missing point gives no copy.
    EXPECT_EQ(CopyPointToPiece(nullptr, m_piece, C(0)), nullptr);
    EXPECT_EQ(CopyPointToPiece(target, m_piece, nullptr), nullptr);
}

// ---- grain lines ---------------------------------------------------------------------

class GrainlineTest : public PieceGeometryTest {
protected:
    // Searched again at each call, because regenerating may put another primitive in place. The
    // result is null when size 1 has no grain line, since the cast of a null pointer is null.
    CGGrainLine* Grain() const {
        CGPPrimitive* grain = nullptr;
        m_piece->FindInSize(1, PK_GRAIN_LINE, &grain);
        return dynamic_cast<CGGrainLine*>(grain);
    }
    // The grain line's ends in the base size, checked to be the same in every size.
    std::pair<CPoint, CPoint> Ends() const {
        // The grain line is used without a check, so a test must know that one exists before it
        // calls this.
        CGDPPoint *start = nullptr, *end = nullptr;
        Grain()->GetEnds(&start, &end);
        for (int s = 0; s < 3; ++s) {
            EXPECT_EQ(start->GetPos(s), start->GetPos(1)) << "size " << s;
            EXPECT_EQ(end->GetPos(s), end->GetPos(1)) << "size " << s;
        }
        return {start->GetPos(1), end->GetPos(1)};
    }
};

TEST_F(GrainlineTest, NewGrainLineInEachDefaultDirection) {
    struct Case {
        int direction;
        double angle;  // of the work-area direction from start to end, y down
        int arrowType;
    };
    // With y pointing down, -M_PI / 2 is up and M_PI / 2 is down. Directions 0 and 1 give arrow
    // type 2, the others type 1.
    const Case cases[] = {
        {0, 0.0, 2}, {1, -M_PI / 2, 2}, {2, -M_PI / 2, 1}, {3, M_PI / 2, 1}, {4, M_PI, 1}, {5, 0.0, 1},
    };
    // The direction is meant in the work area, so it must come out the same when the piece is
    // turned by a quarter; inside the piece the line then has to lie the other way.
    for (double turn : {0.0, M_PI / 2}) {
        for (const Case& c : cases) {
            SCOPED_TRACE("direction " + std::to_string(c.direction) + ", piece turned " + std::to_string(turn));
            // A new piece for each case: a grain line left by the last case would keep its
            // direction instead of taking the default.
            SetUp();
            m_piece->SetPlacement(1, CPoint(700, -300), CPoint(1000, 500), turn);
            // None of the cases expects 3, so a match below shows that the arrow type was really
            // written.
            m_piece->m_nGrainDirection = 3;
            g_GrainLineDirection = c.direction;
            RegenerateGrainline(m_piece);
            ASSERT_NE(Grain(), nullptr);
            const auto [start, end] = Ends();
            const CPoint ws = PatternToWorkPoint(m_piece, start.x, start.y);
            const CPoint we = PatternToWorkPoint(m_piece, end.x, end.y);
            const double got = std::atan2(we.y - ws.y, we.x - ws.x);
            // The remainder brings the difference into the range from -pi to pi. For direction 4
            // atan2 may give a value near pi or near -pi, which are the same direction. The
            // tolerance allows for ends rounded to whole units.
            EXPECT_NEAR(std::remainder(got - c.angle, 2 * M_PI), 0.0, 0.002);
            EXPECT_EQ(m_piece->m_nGrainDirection, c.arrowType);
            // The line runs through the middle of the border's box.
            const CPoint mid((start.x + end.x) / 2, (start.y + end.y) / 2);
            // The border is 4000 by 2000 in the base size, so its box has its middle at (2000,
            // 1000), and the ends are the same in the other sizes too.
            EXPECT_NEAR(mid.x, 2000, 2);
            EXPECT_NEAR(mid.y, 1000, 2);
        }
    }
}

TEST_F(GrainlineTest, PresentGrainLineKeepsItsDirectionAndLosesItsGrading) {
    g_GrainLineDirection = 5;
    RegenerateGrainline(m_piece);
    CGDPPoint *start = nullptr, *end = nullptr;
    Grain()->GetEnds(&start, &end);
    // Turn it to 45 degrees up-right and grade it.
    start->SetPos(-1, 1500, 1500);
    end->SetPos(-1, 2500, 500);
    // Size 2 gets a longer line in the same direction. Ends() below checks that this difference
    // between the sizes is gone.
    end->SetPos(2, 2900, 100);
    // Another default than the present direction, with an arrow type of 1 where the piece has 2,
    // so taking either value from the setting would show.
    g_GrainLineDirection = 3;
    m_piece->m_nGrainDirection = 2;
    RegenerateGrainline(m_piece);
    // The ends are fetched anew, as the pointers from before the second call may no longer be
    // those of the grain line.
    const auto [s, e] = Ends();
    EXPECT_NEAR(GetLineAngle(s, e), GetLineAngle(CPoint(1500, 1500), CPoint(2500, 500)), 0.002);
    EXPECT_EQ(m_piece->m_nGrainDirection, 2) << "the arrow type stays";
    int grains = 0;
    for (POSITION pos = m_piece->GetFirstPrimitivePosition(); pos;)
        grains += m_piece->GetNextPrimitive(pos)->GetKind() == PK_GRAIN_LINE;
    // Regenerating a piece that has a grain line must not leave a second one beside it.
    EXPECT_EQ(grains, 1);
}

TEST_F(GrainlineTest, NothingWithoutABaseBorderOrAKnownDirection) {
    // The border leaves the base size alone and stays in sizes 0 and 2, which is not enough to
    // place a grain line.
    m_piece->RemoveFromSize(1, m_border);
    RegenerateGrainline(m_piece);
    EXPECT_EQ(Grain(), nullptr);
    // Put back so that the unknown direction is the only thing that can stop the next call; the
    // known ones run from 0 to 5.
    m_piece->AddToSize(1, m_border);
    g_GrainLineDirection = 6;
    m_piece->m_nGrainDirection = 3;
    RegenerateGrainline(m_piece);
    EXPECT_EQ(Grain(), nullptr);
    // The call gave up before writing an arrow type.
    EXPECT_EQ(m_piece->m_nGrainDirection, 3);
    RegenerateGrainline(nullptr);
}

// ---- darts -----------------------------------------------------------------------------

// A dart kind that records the sizes it is told changed.
template <class Dart>
class CCountingDart : public Dart {
public:
    using Dart::Dart;
    // The size is noted as it was given, -1 included, and passed on so that the dart behaves as
    // usual.
    void SetModified(int size) override {
        m_modified.push_back(size);
        Dart::SetModified(size);
    }
    std::vector<int> m_modified;
};

// A primitive of the dart kind with a sub-kind no dart class has, or elements
// no dart class takes, to show that the re-centring checks what it is given.
class CStubDart : public CGPPrimitive {
public:
    // The elements are only borrowed: the points and the line belong to the piece and must outlive
    // the stub.
    CStubDart(CGPattern* piece, int subKind, std::vector<CGDPPrimitive*> elements)
        : CGPPrimitive(PK_DART, piece), m_nSubKind(subKind), m_elements(std::move(elements)) {}
    int GetSubKind() const override { return m_nSubKind; }
    void GetElements(CGDPPrimitiveList* list) override {
        list->RemoveAll();
        for (CGDPPrimitive* e : m_elements) list->AddTail(e);
    }
    int m_nSubKind;
    std::vector<CGDPPrimitive*> m_elements;
};

TEST_F(PieceGeometryTest, DartPointsRecentredInOneSize) {
    // Each dart takes its points in parameter order and the line where a line
    // goes; it reports the sizes marked changed.
    using Points = std::vector<CGDPPoint*>;
    using Made = std::pair<CGPPrimitive*, std::vector<int>*>;
    // Generic in the dart type, because the plain and the seam-line V dart are filled from the
    // same parameters. The first three points become leg start, leg end and apex.
    const auto vDart = [](auto* d, const Points& p, CGDPLine* line) {
        CVDartParams params;
        params.legStart = p[0];
        params.legEnd = p[1];
        params.apex = p[2];
        params.dartLine = line;
        d->SetParams(params);
        // Emptied after SetParams, so that a mark made while the dart was being filled is not
        // taken for one made by the re-centring.
        d->m_modified.clear();
        // The second pointer leads into the dart itself, so it is good only as long as the dart
        // lives.
        return Made{d, &d->m_modified};
    };
    // Keyed by the name used in the cases. Each maker leaves the dart outside the piece's list,
    // and the caller has to free it.
    const std::map<std::string, std::function<Made(CGPattern*, const Points&, CGDPLine*)>> make = {
        {"V", [&](CGPattern* piece, const Points& p, CGDPLine* l) { return vDart(new CCountingDart<CGVDart>(piece), p, l); }},
        {"seam V",
         [&](CGPattern* piece, const Points& p, CGDPLine* l) {
             return vDart(new CCountingDart<CGSeamLineVDart>(piece), p, l);
         }},
        {"inner V",
         [](CGPattern* piece, const Points& p, CGDPLine* l) {
             auto* d = new CCountingDart<CGInnerVDart>(piece);
             d->SetParams(CInnerVDartParams{p[0], p[1], p[2], l, 0, 0});
             d->m_modified.clear();
             return Made{d, &d->m_modified};
         }},
        {"tapered",
         [](CGPattern* piece, const Points& p, CGDPLine* l) {
             auto* d = new CCountingDart<CGTaperedDart>(piece);
             d->SetParams(CTaperedDartParams{nullptr, p[0], p[1], p[2], p[3], l, l, 0, 0});
             d->m_modified.clear();
             return Made{d, &d->m_modified};
         }},
        {"diamond",
         [](CGPattern* piece, const Points& p, CGDPLine* l) {
             auto* d = new CCountingDart<CGDiamondDart>(piece);
             d->SetParams(CDiamondDartParams{p[0], p[1], p[2], p[3], l, l, 0, 0, 0});
             d->m_modified.clear();
             return Made{d, &d->m_modified};
         }},
        {"inner tapered",
         [](CGPattern* piece, const Points& p, CGDPLine* l) {
             auto* d = new CCountingDart<CGInnerTaperedDart>(piece);
             d->SetParams(CInnerTaperedDartParams{p[0], p[1], p[2], l, l, 0, 0});
             d->m_modified.clear();
             return Made{d, &d->m_modified};
         }},
    };
    struct Case {
        const char* name;
        const char* dart;
        int size;
        int moved;  // index of the element that moves, -1 none
        CPoint to;
    };
    // Elements: (0, 0), (1000, 2000), then points at (7, 7), (8, 8), (9, 9).
    const Case cases[] = {
        {"V dart: apex", "V", 2, 2, {500, 1000}},
        {"inner V dart: apex", "inner V", 0, 2, {500, 1000}},
        {"tapered dart: tip", "tapered", 2, 3, {500, 1000}},
        {"diamond dart: tip", "diamond", 1, 3, {500, 1000}},
        {"inner tapered dart: second tip", "inner tapered", 2, 1, {0, 0}},
        {"seam-line dart", "seam V", 2, -1, {}},
        {"every size", "V", -1, -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // New points for each case, since the re-centring moves the points themselves and a later
        // case would start from the changed places.
        std::vector<CGDPPoint*> points;
        for (CPoint p : {CPoint(0, 0), CPoint(1000, 2000), CPoint(7, 7), CPoint(8, 8), CPoint(9, 9)})
            points.push_back(AddPiecePoint(m_piece, p.x, p.y));
        const Made dart = make.at(c.dart)(m_piece, points, m_line);
        // Takes over the dart until the end of the case, which also keeps the list of marks
        // readable for the last check.
        std::unique_ptr<CGPPrimitive> owned(dart.first);
        RecentreDartPoint(c.size, dart.first);
        for (int i = 0; i < 5; ++i) {
            for (int s = 0; s < 3; ++s) {
                // The later elements stand at (5 + i, 5 + i), so element 2 is at (7, 7) and
                // element 4 at (9, 9).
                const CPoint before = i < 2 ? (i == 0 ? CPoint(0, 0) : CPoint(1000, 2000)) : CPoint(5 + i, 5 + i);
                // All elements are checked in all sizes, so a move in a wrong size or of a wrong
                // element is caught as well as a missing one.
                const CPoint expected = i == c.moved && s == c.size ? c.to : before;
                EXPECT_EQ(points[static_cast<std::size_t>(i)]->GetPos(s), expected) << "element " << i << " size " << s;
            }
        }
        // A dart that was moved is marked exactly once, with the size asked for; one left alone is
        // not marked at all.
        EXPECT_EQ(*dart.second, c.moved >= 0 ? std::vector<int>{c.size} : std::vector<int>{});
    }
    // An unknown sub-kind, too few elements, or a line where a point should
    // be, change nothing.
    CGDPPoint* a = AddPiecePoint(m_piece, 0, 0);
    CGDPPoint* b = AddPiecePoint(m_piece, 1000, 2000);
    CGDPPoint* x = AddPiecePoint(m_piece, 7, 7);
    // The elements would do for a V dart, whose apex would go to (500, 1000), so x staying at (7,
    // 7) is due to the sub-kind.
    CStubDart unknown(m_piece, 32, {a, b, x});
    RecentreDartPoint(1, &unknown);
    EXPECT_EQ(x->GetPos(1), CPoint(7, 7));
    CStubDart shortDart(m_piece, 4, {a, a, a});
    RecentreDartPoint(1, &shortDart);
    CStubDart lineDart(m_piece, 1, {a, m_line, a});
    RecentreDartPoint(1, &lineDart);
    EXPECT_EQ(a->GetPos(1), CPoint(0, 0));
    // A null dart is accepted and does nothing.
    RecentreDartPoint(1, nullptr);
}

// ---- defaults from the settings --------------------------------------------------------

TEST_F(PieceGeometryTest, NotchAndDrillDefaultsFromTheSettings) {
    struct Case {
        const char* name;
        int unitsPerMM;
        int atCtrlPoint;
        CNotchAttributes notch;  // expected
        CGDrillAttr drill;       // expected; the hole starts with matching 7, 1, 1
    };
    // Settings: type 3, depth 6 mm, width 1.2345 mm, 30 degrees, draw only;
    // drill: command 2, radius 2.5 mm.
    const Case cases[] = {
        {"100 units per mm", 100, 0, {3, 600, 123, 30.0, 1, 0, 0, 0}, {2, 250, 7, 1, 1}},
        {"10 units per mm", 10, 0, {3, 60, 12, 30.0, 1, 0, 0, 0}, {2, 25, 7, 1, 1}},
        {"a corner notch has no angle", 100, 1, {3, 600, 123, 0.0, 1, 0, 0, 0}, {2, 250, 7, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh style for each case, so that the unit value set next does not carry over.
        SetUp();
        m_style->SetUnitsPerMMValue(c.unitsPerMM);
        g_NotchType = 3;
        g_NotchDepth = 60000;
        g_NotchWidth = 12345;
        g_NotchAngle = 30.0;
        g_NotchCommand = 1;
        g_DrillCommand = 2;
        g_DrillRadius = 25000;
        CGNotch notch(m_piece);
        // The placement has to be made before the defaults are applied, because it decides whether
        // the angle comes from the settings or is 0.
        if (c.atCtrlPoint) notch.SetAtCtrlPoint(m_border, 0, C(1));
        // Each starting value differs from the one expected, so a field that the defaults failed
        // to write would show, including the last three, which must go back to 0.
        notch.SetNotchAttributes({5, 1, 1, 45.0, 2, 9, 1, 1});
        ApplyNotchDefaults(&notch);
        EXPECT_EQ(notch.GetNotchAttributes(), c.notch);
        // Command 1 and radius 999 must be replaced, while 7, 1 and 1 have no counterpart in the
        // settings and must survive.
        CGDrillHole hole(m_piece, C(1), CGDrillAttr{1, 999, 7, 1, 1});
        ApplyDrillDefaults(&hole);
        EXPECT_EQ(hole.GetAttributes(), c.drill);
    }
    // Both calls accept null and do nothing.
    ApplyNotchDefaults(nullptr);
    ApplyDrillDefaults(nullptr);
}

}  // namespace
