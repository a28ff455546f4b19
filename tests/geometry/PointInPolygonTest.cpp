// Point in polygon, crossings nearest to a point, side tests and arc boxes.
#include "geometry/PointInPolygon.h"

#include "geometry/Distances.h"

#include "GeometryTestPrint.h"
#include "PointLists.h"

#include <gtest/gtest.h>

#include <vector>

TEST(PointInPolygonTest, HalfUnitRayWithOutlineBand) {
    struct Case {
        const char* name;
        CPoint p;
        int want;
    } cases[] = {
        {"inside", {50, 50}, 1},
        {"outside", {150, 50}, -1},
        {"vertex", {100, 100}, 0},
        {"on edge", {50, 0}, 0},
        {"2 units outside an edge", {50, -2}, 0},
        {"3 units outside an edge", {50, -3}, -1},
        {"2 inside an edge", {98, 50}, 0},
        {"diagonal beyond a corner", {102, 102}, -1},
        {"at a vertex's height", {50, 100 - 1}, 0},
        {"left at a vertex's height", {-20, 100}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PointInPolygon(c.p, kSquare), c.want);
    }
    // A vertex at the point's height: the ray runs half a unit above and counts
    // the two edges at the tip of the diamond once each, i.e. correctly.
    const CPointList diamond = L({{0, 50}, {50, 0}, {100, 50}, {50, 100}});
    EXPECT_EQ(PointInPolygon(CPoint(20, 50), diamond), 1);
    EXPECT_EQ(PointInPolygon(CPoint(-20, 50), diamond), -1);
    EXPECT_EQ(PointInPolygon(CPoint(1, 1), L({{0, 0}, {10, 0}, {20, 0}, {0, 0}})), -1);  // collinear: no area
    EXPECT_EQ(PointInPolygon(CPoint(1, 1), CPointList()), -1);
    EXPECT_EQ(IsPointInPolygonOrOn(50, 0, kSquare), 1);
    EXPECT_EQ(IsPointInPolygonOrOn(50, 50, kSquare), 1);
    EXPECT_EQ(IsPointInPolygonOrOn(50, -50, kSquare), 0);
    EXPECT_EQ(PointInPolygonArray(CPoint(1, 1), nullptr, 5), -1);
}

// The prepared tester answers as PointInPolygon for every point of a grid
// over and around each figure: the band, vertices, the ray at a vertex's
// height, repeats, collinear runs, a self-crossing star, far coordinates and
// figures of fewer than three distinct points.
TEST(PointInPolygonTest, PreparedTesterAnswersAsThePlainTest) {
    const int big = 2147483000;
    const struct {
        const char* name;
        CPointList polygon;
    } figures[] = {
        {"square", kSquare},
        {"diamond", L({{0, 50}, {50, 0}, {100, 50}, {50, 100}})},
        {"repeats and collinear run", L({{0, 0}, {0, 0}, {30, 0}, {60, 0}, {100, 0}, {100, 100}, {100, 100}, {0, 100}, {0, 0}})},
        {"comb", L({{0, 0}, {100, 0}, {100, 100}, {80, 100}, {80, 20}, {60, 20}, {60, 100}, {40, 100}, {40, 20}, {20, 20}, {20, 100}, {0, 100}})},
        {"star", L({{50, 0}, {80, 100}, {0, 35}, {100, 35}, {20, 100}})},
        {"thin sliver", L({{0, 0}, {100, 1}, {0, 2}})},
        {"far", L({{big - 100, big - 100}, {big, big - 100}, {big, big}, {big - 100, big}})},
        {"two points", L({{0, 0}, {100, 100}})},
        {"no area", L({{0, 0}, {10, 0}, {20, 0}, {0, 0}})},
        {"empty", CPointList()},
    };
    for (const auto& f : figures) {
        SCOPED_TRACE(f.name);
        const CPolygonTester tester(f.polygon);
        const CRect box = f.polygon.IsEmpty() ? CRect(0, 0, 0, 0) : PointListExtent(f.polygon);
        int differ = 0, checked = 0;
        for (long long y = static_cast<long long>(box.top) - 6; y <= static_cast<long long>(box.bottom) + 6; ++y)
            for (long long x = static_cast<long long>(box.left) - 6; x <= static_cast<long long>(box.right) + 6; ++x) {
                if (x > 2147483647 || y > 2147483647) continue;
                const CPoint p(static_cast<int>(x), static_cast<int>(y));
                int visited = -1;
                const int want = PointInPolygon(p, f.polygon), got = tester.Test(p, &visited);
                ++checked;
                if (got != want && differ++ < 5) ADD_FAILURE() << "at (" << x << ", " << y << "): " << got << " not " << want;
                EXPECT_GE(visited, 0);
            }
        EXPECT_EQ(differ, 0) << "of " << checked;
        EXPECT_EQ(tester.IsEmpty(), PolygonTestRing(f.polygon).empty());
    }
}

TEST(PointInPolygonTest, RemoveCollinearPointsKeepsEnds) {
    CPointList l = L({{0, 0}, {10, 0}, {20, 0}, {20, 10}, {20, 20}, {0, 20}, {0, 10}});
    RemoveCollinearPoints(l);
    EXPECT_EQ(l, L({{0, 0}, {20, 0}, {20, 20}, {0, 20}, {0, 10}}));
    CPointList two = L({{0, 0}, {0, 0}});
    RemoveCollinearPoints(two);
    EXPECT_EQ(two.GetCount(), 2);
}

TEST(PointInPolygonTest, OldestFormatRayRule) {
    const std::vector<CPoint> square = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    const int n = static_cast<int>(square.size());
    EXPECT_EQ(PointInPolygonByRay(50, 50, square.data(), n), 1);
    EXPECT_EQ(PointInPolygonByRay(150, 50, square.data(), n), 0);
    EXPECT_EQ(PointInPolygonByRay(101, 50, square.data(), n), 1);  // within 1.5 of the outline
    EXPECT_EQ(PointInPolygonByRay(50, 50, square.data(), 0), 0);
    EXPECT_EQ(PointInPolygonByRay(50, 50, nullptr, 4), 0);
    // The ray runs through a vertex where the outline passes through: counted once.
    const std::vector<CPoint> diamond = {{0, 50}, {50, 0}, {100, 50}, {50, 100}};
    EXPECT_EQ(PointInPolygonByRay(20, 50, diamond.data(), 4), 1);
    // A horizontal edge on the ray: the outline passes through there (one crossing)...
    const std::vector<CPoint> step = {{0, 0}, {100, 0}, {100, 50}, {40, 50}, {40, 100}, {0, 100}};
    EXPECT_EQ(PointInPolygonByRay(20, 50, step.data(), 6), 1);
    EXPECT_EQ(PointInPolygonByRay(20, 45, step.data(), 6), 1);
    EXPECT_EQ(PointInPolygonByRay(60, 70, step.data(), 6), 0);
    // ... or only touches it (a notch whose bottom lies on the ray: no crossing).
    const std::vector<CPoint> notch = {{0, 0}, {100, 0}, {100, 100}, {70, 100}, {70, 50}, {60, 50}, {60, 100},
                                       {0, 100}};
    EXPECT_EQ(PointInPolygonByRay(20, 50, notch.data(), 8), 1);
    EXPECT_EQ(PointInPolygonByRay(65, 70, notch.data(), 8), 0);  // inside the notch: outside the piece
    const std::vector<CPoint> one = {{5, 5}};
    EXPECT_EQ(PointInPolygonByRay(5, 6, one.data(), 1), 1);
    EXPECT_EQ(PointInPolygonByRay(8, 8, one.data(), 1), 0);
}

TEST(PointInPolygonTest, NearestCrossings) {
    CPoint out;
    double dist = -1;
    int index = -1;
    // Two crossings at equal distance from P: the later one wins.
    const CPointList zig = L({{0, -10}, {0, 10}, {20, 10}, {20, -10}});
    ASSERT_EQ(NearestSegmentCrossing(10, 0, 50, -5, 0, 25, 0, zig, out, dist, index), 1);
    EXPECT_EQ(out, CPoint(20, 0));
    EXPECT_EQ(index, 2);
    EXPECT_DOUBLE_EQ(dist, 10.0);
    EXPECT_EQ(NearestSegmentCrossing(10, 0, 9.9, -5, 0, 25, 0, zig, out, dist, index), 0);
    EXPECT_EQ(NearestSegmentCrossing(10, 0, 50, -5, 0, 25, 0, L({{0, 0}}), out, dist, index), 0);
    ASSERT_EQ(NearestPolylineCrossing(2, 0, 50, L({{-5, 0}, {25, 0}}), zig, out, dist, index), 1);
    EXPECT_EQ(out, CPoint(0, 0));
    EXPECT_EQ(index, 1);
    ASSERT_EQ(SegmentsCrossNear(0, 0, 10, 0, 5, 10, 5, 5, 0, 5, 10, out, dist), 1);
    EXPECT_EQ(out, CPoint(5, 5));
    EXPECT_EQ(SegmentsCrossNear(0, 0, 7, 0, 5, 10, 5, 5, 0, 5, 10, out, dist), 0);
    // Circles: the nearer of the two points within max.
    ASSERT_EQ(NearestSegmentCircleCrossing(-20, 0, 100, -20, 0, 20, 0, 0, 0, 10, out, dist), 1);
    EXPECT_EQ(out, CPoint(-10, 0));
    ASSERT_EQ(NearestCircleCrossing(0, 20, 100, 0, 0, 10, 10, 0, 10, out, dist), 1);
    EXPECT_EQ(out.x, 5);
    EXPECT_GT(out.y, 0);
    EXPECT_EQ(NearestCircleCrossing(0, 20, 100, 0, 0, 10, 0, 0, 20, out, dist), 0);
}

TEST(PointInPolygonTest, NearestPointTowardsAQuadrant) {
    const CPointList pts = L({{5, 5}, {-5, 5}, {10, 0}, {20, 20}, {0, 9}});
    CPoint out(-99, -99);
    ASSERT_EQ(NearestPointTowards(0, 0, 10, 10, pts, out), 1);
    EXPECT_EQ(out, CPoint(5, 5));
    ASSERT_EQ(NearestPointTowards(0, 0, -10, 10, pts, out), 1);
    EXPECT_EQ(out, CPoint(-5, 5));  // x < 0 strictly: (0, 9) is not in this quadrant
    out = CPoint(-99, -99);
    EXPECT_EQ(NearestPointTowards(0, 0, -10, -10, pts, out), 0);
    EXPECT_EQ(out, CPoint(-99, -99));
}

TEST(PointInPolygonTest, SidesAndDirections) {
    EXPECT_EQ(SameSideOfLine(0, 5, 0, -5, -10, 0, 10, 0), 0);
    EXPECT_EQ(SameSideOfLine(0, 5, 3, 7, -10, 0, 10, 0), 1);
    EXPECT_EQ(SameSideOfLine(0, 0, 0, -5, -10, 0, 10, 0), 1);  // on the line counts as the same side
    EXPECT_EQ(IsOnClockwiseSide(5, -5, 0, 0, 10, 0), 1);
    EXPECT_EQ(IsOnClockwiseSide(5, 0, 0, 0, 10, 0), 1);
    EXPECT_EQ(IsOnClockwiseSide(5, 5, 0, 0, 10, 0), 0);
    EXPECT_EQ(CrossSign(CPoint(0, 0), CPoint(10, 0), CPoint(0, 10)), 1);
    EXPECT_EQ(CrossSign(CPoint(0, 0), CPoint(0, 10), CPoint(10, 0)), -1);
    EXPECT_EQ(CrossSign(CPoint(0, 0), CPoint(10, 10), CPoint(20, 20)), 0);
    struct Q {
        int dx, dy, want;
    } quadrants[] = {{0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {-1, 0, 2}, {-1, 1, 2}, {0, -1, 3}, {-1, -1, 3}, {1, -1, 4}};
    for (const Q& q : quadrants) {
        SCOPED_TRACE(testing::Message() << q.dx << "," << q.dy);
        EXPECT_EQ(QuadrantOf(q.dx, q.dy), q.want);
    }
    double a, b, c;
    EXPECT_EQ(ParallelLineCoefficients(0, 0, 10, 0, 5, a, b, c), 1);
    EXPECT_DOUBLE_EQ(a * 3 + b * -5 + c, 0.0);  // y = -5 lies on it
    EXPECT_EQ(GetParallelLineCoefficients(3, 3, 3, 3, 5, a, b, c), 0);
}

TEST(PointInPolygonTest, ClockwiseSideOfPolyline) {
    const CPointList line = L({{0, 0}, {100, 0}, {100, 100}});
    EXPECT_EQ(IsOnClockwiseSideOfPolyline(50, -10, line), 1);
    EXPECT_EQ(IsOnClockwiseSideOfPolyline(50, 10, line), 0);
    EXPECT_EQ(IsOnClockwiseSideOfPolyline(110, 50, line), 1);  // right of the upward segment
    EXPECT_EQ(IsOnClockwiseSideOfPolyline(90, 50, line), 0);
    // Beyond the open end: the incoming segment of the last vertex decides.
    EXPECT_EQ(IsOnClockwiseSideOfPolyline(90, 120, line), 0);
    EXPECT_EQ(IsOnClockwiseSideOfPolyline(110, 120, line), 1);
    EXPECT_EQ(IsOnClockwiseSideOfPolyline(0, 0, L({{0, 0}})), 0);
    EXPECT_EQ(IsOnClockwiseSideOfPolyline(9, 9, L({{1, 1}, {1, 1}, {1, 1}})), 0);  // no direction: no crash
}

TEST(PointInPolygonTest, ArcBoundingRect) {
    // Circle of radius 100 about (0, 0). The arc runs towards smaller angles.
    struct Case {
        const char* name;
        CPoint s, e;
        CRect want;
    } cases[] = {
        {"within the first quadrant", {0, 100}, {100, 0}, {0, 0, 100, 100}},
        {"first quadrant the long way", {100, 0}, {0, 100}, {-100, -100, 100, 100}},
        {"first to fourth passes angle 0", {71, 71}, {71, -71}, {71, -71, 100, 71}},
        {"second to first passes pi/2", {-71, 71}, {71, 71}, {-71, 71, 71, 100}},
        {"third to second passes pi", {-71, -71}, {-71, 71}, {-100, -71, -71, 71}},
        {"fourth to third passes 3pi/2", {71, -71}, {-71, -71}, {-71, -100, 71, -71}},
        {"first to second passes three", {71, 71}, {-71, 71}, {-100, -100, 100, 71}},
        {"same point", {71, 71}, {71, 71}, {71, 71, 71, 71}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ArcBoundingRect(-100, -100, 100, 100, c.s.x, c.s.y, c.e.x, c.e.y), c.want);
    }
}
