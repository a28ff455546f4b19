#include "geometry/Distances.h"
#include "geometry/PleatGeometry.h"
#include "GeometryTestPrint.h"
#include "PointLists.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

constexpr int kUnitsPerMm = 10;

std::vector<CPoint> Pts(const CPointList& list) { return ListToVector(list); }

// A bulge to +x between (0, 0) and (0, 1000).
const CPointList kCurve = L({{0, 0}, {60, 250}, {100, 500}, {60, 750}, {0, 1000}});
const CPointList kStraight = L({{0, 0}, {0, 1000}});

struct ThroughCase {
    const char* name;
    CPointList line;
    int top, bottom;  // full amounts; the edges use their halves
    int result;
    int upperWidth, lowerWidth;
    bool sideBIsLine;
};

}  // namespace

// Width of a through pleat at each end and its result, over the degenerate
// amounts and lines: the fixed point lies left of every line, so every pleat
// opens towards +x.
TEST(PleatGeometry, ThroughEdgeWidthsAndDegenerateCases) {
    const CPoint fixedPoint(-500, 500);
    const std::vector<ThroughCase> cases = {
        {"both amounts 0", kCurve, 0, 0, 1, 0, 0, true},
        {"top amount 0", kStraight, 0, 100, 1, 0, 100, false},
        {"bottom amount 0", kStraight, 100, 0, 1, 100, 0, false},
        {"equal amounts", kStraight, 100, 100, 1, 100, 100, false},
        {"different amounts", kStraight, 300, 100, 1, 300, 100, false},
        {"one end circle holds the other", kStraight, 2400, 100, 0, 0, 0, true},
        {"a line of no length", L({{30, 30}, {30, 30}}), 100, 100, 0, 0, 0, true},
        {"a line of no length, one amount", L({{30, 30}, {30, 30}}), 0, 100, 0, 0, 0, true},
    };
    for (const ThroughCase& c : cases) {
        SCOPED_TRACE(c.name);
        PleatEdges e;
        EXPECT_EQ(ComputeThroughEdge(kUnitsPerMm, c.line, 1, PleatHalfAmount(c.top), PleatHalfAmount(c.bottom),
                                     fixedPoint, e),
                  c.result);
        const std::vector<CPoint> p = Pts(e.points);
        ASSERT_EQ(p.size(), 4u);
        EXPECT_EQ(p[0], c.line.GetHead());
        EXPECT_EQ(p[1], c.line.GetTail());
        EXPECT_NEAR(PointDistance(p[0], p[2]), c.upperWidth, 2);
        EXPECT_NEAR(PointDistance(p[1], p[3]), c.lowerWidth, 2);
        EXPECT_EQ(Pts(e.sideA), Pts(c.line));
        if (c.sideBIsLine) {
            EXPECT_EQ(Pts(e.sideB), Pts(c.line));
            EXPECT_EQ(Pts(e.fold), Pts(c.line));
        } else {
            for (const CPoint& q : e.sideB) EXPECT_GE(q.x, -1) << "opened towards the fixed point";
        }
    }
}

TEST(PleatGeometry, EqualAmountsGiveAnEdgeParallelAtTheFullWidth) {
    PleatEdges e;
    ASSERT_EQ(ComputeThroughEdge(kUnitsPerMm, L({{0, 0}, {300, 400}}), 1, 50, 50, CPoint(-400, 300), e), 1);
    // The line 4x - 3y = 0; the second edge lies at distance 2c = 100 on the far side.
    for (const CPoint& q : e.sideB) EXPECT_NEAR((4.0 * q.x - 3.0 * q.y) / 5.0, 100.0, 1.0);
    // The fold runs halfway, straight from end to end.
    EXPECT_EQ(Pts(e.fold), Pts(L({{40, -30}, {340, 370}})));
}

TEST(PleatGeometry, CurvedThroughPleatMirrorsTheLineAndFoldsEveryMillimetre) {
    PleatEdges e;
    ASSERT_EQ(ComputeThroughEdge(kUnitsPerMm, kCurve, 1, 50, 50, CPoint(-500, 500), e), 1);
    // The touching lines are x = 50 and x = -50; the farther from the fixed point is x = 50.
    EXPECT_EQ(Pts(e.sideB), Pts(L({{100, 0}, {40, 250}, {0, 500}, {40, 750}, {100, 1000}})));
    const std::vector<CPoint> fold = Pts(e.fold);
    const double arc = ExactPolylineLength(kCurve);
    EXPECT_NEAR(static_cast<double>(fold.size()), arc / kUnitsPerMm + 1, 1.5);
    for (std::size_t i = 0; i < fold.size(); ++i) {
        EXPECT_NEAR(fold[i].x, 50, 1) << i;
        if (i > 0) {
            EXPECT_LE(PointDistance(fold[i - 1], fold[i]), kUnitsPerMm) << i;
        }
    }
    EXPECT_EQ(fold.front(), CPoint(50, 0));
    EXPECT_EQ(fold.back(), CPoint(50, 1000));
}

TEST(PleatGeometry, LowerEndFirstSwapsWhichEndTakesTheTopAmount) {
    PleatEdges e;
    ASSERT_EQ(ComputeThroughEdge(kUnitsPerMm, kStraight, 0, 150, 0, CPoint(-500, 500), e), 1);
    const std::vector<CPoint> p = Pts(e.points);
    EXPECT_EQ(p[0], CPoint(0, 1000));
    EXPECT_NEAR(PointDistance(p[0], p[2]), 300, 2);
    EXPECT_EQ(p[1], p[3]);
}

// One-sided pleats on a straight line from the border point (0, 0) to (0, 300)
// with half amount 40 at both ends: shape 1 folds to +x, 2 to -x, 0 to both.
TEST(PleatGeometry, OneSidedShapes) {
    struct Case {
        int shape;
        std::vector<int> pointsX;
        int sideAX, sideBX;
    };
    const CPointList line = L({{0, 0}, {0, 300}});
    for (const Case& c : std::vector<Case>{{1, {0, 0, 80, 80}, 0, 80},
                                           {2, {-80, -80, 0, 0}, 0, -80},
                                           {0, {-40, -40, 40, 40}, -40, 40}}) {
        SCOPED_TRACE(c.shape);
        PleatEdges e;
        ASSERT_EQ(ComputeOneSidedEdge(line, c.shape, 40, 40, e), 1);
        std::vector<int> xs;
        for (const CPoint& q : e.points) xs.push_back(q.x);
        EXPECT_EQ(xs, c.pointsX);
        for (const CPoint& q : e.sideA) EXPECT_EQ(q.x, c.sideAX);
        for (const CPoint& q : e.sideB) EXPECT_EQ(q.x, c.sideBX);
        EXPECT_TRUE(e.fold.IsEmpty());
    }
}

TEST(PleatGeometry, OneSidedCurvedSideLineBendsLikeThePleatLine) {
    PleatEdges e;
    ASSERT_EQ(ComputeOneSidedEdge(kCurve, 1, 40, 40, e), 1);
    std::vector<CPoint> shifted;
    for (const CPoint& q : kCurve) shifted.emplace_back(q.x + 80, q.y);
    EXPECT_EQ(Pts(e.sideB), shifted);
}

TEST(PleatGeometry, OneSidedFailureKeepsTheLineAsItsOnlyEdge) {
    PleatEdges e;
    EXPECT_EQ(ComputeOneSidedEdge(L({{0, 0}, {0, 100}}), 1, 400, 10, e), 0);
    EXPECT_EQ(Pts(e.points), Pts(L({{0, 0}, {0, 100}, {0, 0}, {0, 100}})));
    EXPECT_EQ(Pts(e.sideA), Pts(L({{0, 0}, {0, 100}})));
    EXPECT_TRUE(e.sideB.IsEmpty());
}

TEST(PleatGeometry, TangentsOfTwoCircles) {
    // Apart: two outer and two inner tangents, each pair with the point on a first.
    CPointList out;
    CommonTangentPoints(CPoint(0, 0), 50, CPoint(1000, 0), 50, out);
    const std::vector<CPoint> t = Pts(out);
    ASSERT_EQ(t.size(), 8u);
    EXPECT_EQ(t[0].x, 0);
    EXPECT_EQ(t[1].x, 1000);
    EXPECT_EQ(std::abs(t[0].y), 50);
    EXPECT_EQ(t[0].y, t[1].y);
    EXPECT_EQ(t[2].y, -t[0].y);
    EXPECT_EQ(t[4].y, -t[5].y) << "an inner tangent crosses between the circles";
    // Overlapping circles have the outer pair only.
    CommonTangentPoints(CPoint(0, 0), 300, CPoint(400, 0), 200, out);
    EXPECT_EQ(out.GetCount(), 4);
    // One circle holding the other, or coinciding centres: the list stays as it was.
    for (int rb : {10, 50}) {
        CPointList kept = L({{7, 7}});
        CommonTangentPoints(CPoint(0, 0), 50, CPoint(rb == 10 ? 20 : 0, 0), rb, kept);
        EXPECT_EQ(Pts(kept), Pts(L({{7, 7}}))) << rb;
    }
    // From a point: the touching points lie on the circle, none from inside it.
    TangentPointsFromPoint(CPoint(0, 0), 100, CPoint(0, 500), out);
    ASSERT_EQ(out.GetCount(), 2);
    for (const CPoint& q : out) EXPECT_NEAR(PointDistance(q, CPoint(0, 0)), 100, 1);
    EXPECT_EQ(out.GetHead().x, -out.GetTail().x);
    TangentPointsFromPoint(CPoint(0, 0), 100, CPoint(0, 50), out);
    EXPECT_TRUE(out.IsEmpty());
}

TEST(PleatGeometry, ReflectPointAndRigidMotion) {
    EXPECT_EQ(ReflectPoint(CPoint(0, 0), CPoint(0, 10), CPoint(7, 3)), CPoint(-7, 3));
    EXPECT_EQ(ReflectPoint(CPoint(5, 5), CPoint(5, 5), CPoint(7, 3)), CPoint(7, 3));

    // A quarter turn: (0, 0)-(100, 0) onto (500, 500)-(500, 600).
    const PleatMotion m = RigidMotion(L({{0, 0}, {100, 0}}), L({{500, 500}, {500, 600}}));
    CPointList moved;
    ApplyPleatMotion(m, L({{0, 0}, {100, 0}, {0, 50}}), moved);
    EXPECT_EQ(Pts(moved), Pts(L({{500, 500}, {500, 600}, {450, 500}})));
    // Too few points or a zero-length direction: the identity.
    for (const CPointList& a : {L({{1, 1}}), L({{3, 3}, {3, 3}})}) {
        const PleatMotion id = RigidMotion(a, L({{500, 500}, {500, 600}}));
        ApplyPleatMotion(id, L({{9, 4}}), moved);
        EXPECT_EQ(Pts(moved), Pts(L({{9, 4}})));
    }
}

TEST(PleatGeometry, CrossingTests) {
    const CPoint a(0, 0), b(100, 0);
    // The line through (50, -10)-(50, 10) crosses a-b; extended lines count too.
    EXPECT_EQ(LineMissesSegment(a, b, CPoint(50, -10), CPoint(50, 10)), 0);
    EXPECT_EQ(LineMissesSegment(a, b, CPoint(50, 100), CPoint(50, 200)), 0);
    EXPECT_EQ(LineMissesSegment(a, b, CPoint(150, -10), CPoint(150, 10)), 1);
    EXPECT_EQ(LineMissesSegment(a, b, CPoint(0, 10), CPoint(100, 10)), 1);

    const CPointList zigzag = L({{-50, 50}, {50, -50}, {150, 50}});
    EXPECT_EQ(SegmentMissesPolyline(a, b, zigzag), 0);
    EXPECT_EQ(SegmentMissesPolyline(CPoint(0, 100), CPoint(100, 100), zigzag), 1);
    EXPECT_EQ(SegmentMissesPolyline(a, b, L({{50, 50}})), 1);
}

// Three upright lines given out of order, one of them drawn downwards: ordered
// from the fixed point on the left outwards, the reversed one found.
TEST(PleatGeometry, PleatLinesOrderedOutwardsAndTurnedAlike) {
    const std::vector<CPointList> lines = {L({{600, 0}, {600, 900}}), L({{900, 0}, {900, 900}}),
                                           L({{300, 900}, {300, 0}})};
    EXPECT_EQ(OrderPleatLines(lines, CPoint(0, 450)), (std::vector<int>{2, 0, 1}));
    EXPECT_EQ(OrderPleatLines(lines, CPoint(1200, 450)), (std::vector<int>{1, 0, 2}));
    EXPECT_EQ(OrderPleatLines({lines[1]}, CPoint(0, 0)), (std::vector<int>{0}));
    EXPECT_EQ(LinesAgainstFirst(lines), (std::vector<bool>{false, false, true}));
    // Upper at the head when the first point is the nearer to the fixed point.
    EXPECT_EQ(IsUpperAtHead(lines[0], CPoint(600, -50)), 1);
    EXPECT_EQ(IsUpperAtHead(lines[2], CPoint(600, -50)), 0);
}
