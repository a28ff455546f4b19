// Parts of polylines at a point, circles and arcs as polylines, outline sections.
#include "geometry/PolylineParts.h"

#include "geometry/Distances.h"
#include "geometry/GeomConst.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"

#include "GeometryTestPrint.h"
#include "PointLists.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

// Largest distance of a polyline's vertices from the circle, and of its chords'
// midpoints (where a chord lies farthest inside).
double MaxCircleDeviation(const CPointList& pts, CPoint c, double r, bool closed) {
    double worst = 0;
    CPoint prev = closed ? pts.GetTail() : pts.GetHead();
    bool first = !closed;
    for (const CPoint& p : pts) {
        worst = std::max(worst, std::fabs(std::hypot(p.x - c.x, p.y - c.y) - r));
        if (!first) {
            const double mx = (p.x + prev.x) / 2.0, my = (p.y + prev.y) / 2.0;
            worst = std::max(worst, std::fabs(std::hypot(mx - c.x, my - c.y) - r));
        }
        first = false;
        prev = p;
    }
    return worst;
}

}  // namespace

TEST(PolylinePartsTest, PartsAtAPoint) {
    const CPointList open = L({{0, 0}, {100, 0}, {100, 100}});
    const CPointList closed = L({{0, 0}, {100, 0}, {100, 100}, {0, 0}});
    CPointList out;
    struct Case {
        const char* name;
        int (*fn)(int, const CPointList&, int, int, CPointList&);
        const CPointList& poly;
        CPoint at;
        int want;
        CPointList part;
    } cases[] = {
        {"start to inner point", PolylineStartToPoint, open, {100, 40}, 1, L({{0, 0}, {100, 0}, {100, 40}})},
        {"start to snapped point", PolylineStartToPoint, open, {103, 40}, 1, L({{0, 0}, {100, 0}, {100, 40}})},
        {"start to vertex", PolylineStartToPoint, open, {100, 0}, 1, L({{0, 0}, {100, 0}})},
        {"start to first point", PolylineStartToPoint, open, {0, 0}, 1, L({{0, 0}})},
        {"start to first of closed", PolylineStartToPoint, closed, {0, 0}, 1, closed},
        {"inner point to end", PolylinePointToEnd, open, {50, 0}, 1, L({{50, 0}, {100, 0}, {100, 100}})},
        {"last point to end", PolylinePointToEnd, open, {100, 100}, 1, L({{100, 100}})},
        {"first of closed to end", PolylinePointToEnd, closed, {0, 0}, 1, closed},
        {"off the line", PolylinePointToEnd, open, {50, 6}, 0, CPointList()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        out = L({{9, 9}});
        EXPECT_EQ(c.fn(100, c.poly, c.at.x, c.at.y, out), c.want);
        EXPECT_EQ(out, c.part);
    }
    // One location gives both parts, as the two calls give them.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPointList before = L({{9, 9}}), after = L({{9, 9}}), first, second;
        const int want = PolylineStartToPoint(100, c.poly, c.at.x, c.at.y, first);
        PolylinePointToEnd(100, c.poly, c.at.x, c.at.y, second);
        EXPECT_EQ(PolylineSplitAtPoint(100, c.poly, c.at.x, c.at.y, before, after), want);
        EXPECT_EQ(before, first);
        EXPECT_EQ(after, second);
    }
}

TEST(PolylinePartsTest, FromPointTowardRunsToTheEnd) {
    const CPointList line = L({{0, 0}, {100, 0}, {200, 0}, {300, 0}});
    CPointList out;
    ASSERT_EQ(PolylineFromPointToward(100, 150, 0, 50, 0, line, out), 1);
    EXPECT_EQ(out, L({{150, 0}, {100, 0}, {50, 0}, {0, 0}}));  // B is a vertex of the copy too
    ASSERT_EQ(PolylineFromPointToward(100, 150, 0, 250, 0, line, out), 1);
    EXPECT_EQ(out, L({{150, 0}, {200, 0}, {250, 0}, {300, 0}}));
    EXPECT_EQ(PolylineFromPointToward(100, 150, 0, 250, 50, line, out), 0);
    CPointList work;
    EXPECT_EQ(IsPointOnOpenPart(100, 120, 0, 50, 0, 150, 0, line, work), 1);
    EXPECT_EQ(work, L({{50, 0}, {100, 0}, {150, 0}}));
    EXPECT_EQ(IsPointOnOpenPart(100, 180, 0, 50, 0, 150, 0, line, work), 0);
    EXPECT_EQ(PolylineLengthBetween(100, 250, 0, 50, 0, line), 200);
    EXPECT_EQ(PolylineLengthBetween(100, 250, 9, 50, 0, line), 0);
}

TEST(PolylinePartsTest, CircleStepsFollowTheTolerance) {
    CPointList out;
    // Radius 100, tol 1: 2 acos(0.99) is about 16.2 degrees, so 23 pieces.
    ASSERT_EQ(CirclePolyline(0, 0, 100, 0, out, 1.0), 1);
    EXPECT_EQ(out.GetCount(), 23);
    EXPECT_EQ(out.GetHead(), CPoint(100, 0));
    EXPECT_LE(MaxCircleDeviation(out, CPoint(0, 0), 100, true), 1.0 + 0.8);
    // tol 0.01: the step stays at 3 degrees, 121 pieces.
    ASSERT_EQ(CirclePolyline(0, 0, 100, 0, out, 0.01), 1);
    EXPECT_EQ(out.GetCount(), 121);
    // The circle runs towards growing angles.
    POSITION p = out.GetHeadPosition();
    out.GetNext(p);
    EXPECT_GT(out.GetAt(p).y, 0);
    // A zero radius or a tolerance that is not a number still ends.
    ASSERT_EQ(CirclePolyline(5, 5, 5, 5, out, 1.0), 1);
    EXPECT_EQ(out, L({{5, 5}}));
    ASSERT_EQ(CirclePolyline(0, 0, 100, 0, out, std::nan("")), 1);
    EXPECT_EQ(out.GetCount(), 121);
}

TEST(PolylinePartsTest, CircleThroughThreePoints) {
    CPointList out;
    for (int sense = 0; sense < 2; ++sense) {
        SCOPED_TRACE(sense);
        const CPoint a(100, 0), b(0, 100), c(-100, 0);
        ASSERT_EQ(sense ? CirclePolylineThrough3Points(a.x, a.y, b.x, b.y, c.x, c.y, out, 0.5)
                        : CirclePolylineThrough3Points(c.x, c.y, b.x, b.y, a.x, a.y, out, 0.5),
                  1);
        EXPECT_LE(MaxCircleDeviation(out, CPoint(0, 0), 100, true), 0.5 + 0.8);
        EXPECT_FALSE(out.GetHead() == out.GetTail());
        // All three points are vertices; each arc between them has an even piece count.
        std::vector<int> at;
        int i = 0;
        for (const CPoint& q : out) {
            if (q == a || q == b || q == c) at.push_back(i);
            ++i;
        }
        ASSERT_EQ(at.size(), 3u);
        EXPECT_EQ((at[1] - at[0]) % 2, 0);
        EXPECT_EQ((at[2] - at[1]) % 2, 0);
        EXPECT_EQ((out.GetCount() - at[2]) % 2, 0);
    }
    EXPECT_EQ(CirclePolylineThrough3Points(0, 0, 10, 0, 20, 0, out, 0.5), 0);
    EXPECT_EQ(out, L({{0, 0}, {10, 0}, {20, 0}}));
}

TEST(PolylinePartsTest, ArcsRunFromP1ToP3) {
    CPointList out;
    ASSERT_EQ(ArcPolylineThrough3Points(100, 0, 0, 100, -100, 0, out, 0.5), 1);
    EXPECT_EQ(out.GetHead(), CPoint(100, 0));
    EXPECT_EQ(out.GetTail(), CPoint(-100, 0));
    for (const CPoint& p : out) EXPECT_GE(p.y, 0);  // through (0, 100), not the other way round
    EXPECT_LE(MaxCircleDeviation(out, CPoint(0, 0), 100, false), 0.5 + 0.8);
    ASSERT_EQ(ArcPolylineThrough3Points(-100, 0, 0, 100, 100, 0, out, 0.5), 1);
    EXPECT_EQ(out.GetHead(), CPoint(-100, 0));
    EXPECT_EQ(out.GetTail(), CPoint(100, 0));
    for (const CPoint& p : out) EXPECT_GE(p.y, 0);
    EXPECT_EQ(ArcPolylineThrough3Points(0, 0, 0, 0, 5, 5, out, 0.5), 0);
    EXPECT_EQ(out, L({{0, 0}, {0, 0}, {5, 5}}));
}

TEST(PolylinePartsTest, ArcByAngle) {
    CPointList out, half;
    ASSERT_EQ(ArcPolylineByAngle(0, 0, 100, 0, kPi, half, 0.5), 1);
    EXPECT_EQ(half.GetHead(), CPoint(100, 0));
    EXPECT_EQ(half.GetTail(), CPoint(-100, 0));
    for (const CPoint& p : half) EXPECT_LE(p.y, 0);  // positive sweeps run towards smaller angles
    ASSERT_EQ(ArcPolylineByAngle(0, 0, 100, 0, 3 * kPi, out, 0.5), 1);
    EXPECT_EQ(out, half);  // 3π comes back to π
    ASSERT_EQ(ArcPolylineByAngle(0, 0, 100, 0, -kTwoPi, out, 0.5), 1);
    EXPECT_GT(out.GetCount(), half.GetCount());  // -2π stays a full turn
    EXPECT_EQ(out.GetTail(), CPoint(100, 0));
    ASSERT_EQ(ArcPolylineByAngle(0, 0, 100, 0, 1e300, out, 0.5), 1);
    ASSERT_EQ(ArcPolylineByAngle(0, 0, 100, 0, std::nan(""), out, 0.5), 1);
    EXPECT_EQ(out, L({{100, 0}}));
}

// With both ends of the line on the outline, a splice keeps the longer of
// the two parts between them, as the forward and backward extractions take
// them, and the line after it reversed. Rings on a coarse grid repeat
// points (the first vertex equal to an end is the one taken) and run both
// ways round; the ends are vertices and points inside segments.
TEST(PolylinePartsTest, ReplacePolygonSectionKeepsTheLongerExtraction) {
    std::mt19937 rng(9406);
    std::uniform_int_distribution<int> coord(0, 8);
    std::uniform_int_distribution<int> count(3, 24);
    int spliced = 0;
    for (int trial = 0; trial < 400; ++trial) {
        CPointList ring;
        const int n = count(rng);
        for (int i = 0; i < n; ++i) ring.AddTail(CPoint(coord(rng) * 20, coord(rng) * 20));
        std::vector<CPoint> ends;
        CPoint prev = ring.GetTail();
        for (const CPoint& p : ring) {
            ends.push_back(p);
            ends.push_back(CPoint((p.x + prev.x) / 2, (p.y + prev.y) / 2));
            prev = p;
        }
        // Only ends that lie on the outline itself.
        std::vector<CPoint> on;
        for (const CPoint& e : ends) {
            CPoint snapped;
            double d;
            POSITION s, v, f;
            if (LocateOnClosedPolyline(ring, LocateTolerance(100), e.x, e.y, snapped, d, s, v, f) && snapped == e)
                on.push_back(e);
        }
        std::uniform_int_distribution<std::size_t> pick(0, on.size() - 1);
        for (int k = 0; k < 6; ++k) {
            const CPoint a = on[pick(rng)];
            const CPoint b = on[pick(rng)];
            if (a == b) continue;
            const CPointList line = L({a, CPoint(coord(rng) * 20 + 7, coord(rng) * 20 + 3), b});
            CPointList forward, backward;
            ASSERT_EQ(ExtractClosedPartForward(100, ring, a.x, a.y, b.x, b.y, forward), 1);
            ASSERT_EQ(ExtractClosedPartBackward(100, ring, a.x, a.y, b.x, b.y, backward), 1);
            CPointList want = PolylineLength(forward) < PolylineLength(backward) ? backward : forward;
            for (POSITION p = line.GetTailPosition(); p;) want.AddTail(CPoint(line.GetPrev(p)));
            RemoveDuplicatePoints(want);
            CPointList got(ring);
            ASSERT_EQ(ReplacePolygonSection(100, got, line), 1);
            EXPECT_EQ(got, want) << "ring " << trial << " from (" << a.x << ", " << a.y << ") to (" << b.x << ", "
                                 << b.y << ")";
            ++spliced;
        }
    }
    EXPECT_GT(spliced, 1500);
}

TEST(PolylinePartsTest, ReplacePolygonSection) {
    const CPointList square = L({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    // Ends on vertices: nothing inserted. Both sections are 200 long: the forward one stays.
    CPointList outline(square);
    ASSERT_EQ(ReplacePolygonSection(100, outline, L({{0, 0}, {50, 40}, {100, 100}})), 1);
    EXPECT_EQ(outline, L({{0, 0}, {100, 0}, {100, 100}, {50, 40}}));
    // The shorter section (the corner at (100, 0)) is the one replaced.
    outline = square;
    ASSERT_EQ(ReplacePolygonSection(100, outline, L({{50, 0}, {80, 30}, {100, 50}})), 1);
    EXPECT_EQ(outline, L({{50, 0}, {0, 0}, {0, 100}, {100, 100}, {100, 50}, {80, 30}}));
    // A line overshooting at both ends is trimmed at the first crossing from each end,
    // here on the closing segment at the start.
    outline = square;
    ASSERT_EQ(ReplacePolygonSection(100, outline, L({{-20, 30}, {30, 30}, {30, -20}})), 1);
    EXPECT_EQ(outline, L({{0, 30}, {0, 100}, {100, 100}, {100, 0}, {30, 0}, {30, 30}}));
    // Ends 3 units off the outline snap onto it.
    outline = square;
    ASSERT_EQ(ReplacePolygonSection(100, outline, L({{50, 3}, {50, 97}})), 1);
    EXPECT_EQ(outline, L({{50, 0}, {100, 0}, {100, 100}, {50, 100}, {50, 97}, {50, 3}}));
    // A line that meets the outline only where it starts leaves it unchanged:
    // the point its start was placed on is not left in it.
    outline = square;
    EXPECT_EQ(ReplacePolygonSection(100, outline, L({{50, 0}, {50, -100}})), 1);
    EXPECT_EQ(outline, square);
    // A line that never meets the outline leaves it unchanged.
    outline = square;
    EXPECT_EQ(ReplacePolygonSection(100, outline, L({{200, 0}, {300, 0}})), 0);
    EXPECT_EQ(outline, square);
    EXPECT_EQ(ReplacePolygonSection(100, outline, L({{0, 0}})), 0);
}
