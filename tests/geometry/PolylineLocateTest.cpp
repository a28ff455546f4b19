// Locating points on polylines, walking distances along them and inserting by axis.
#include "geometry/PolylineLocate.h"
#include "GeometryTestPrint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

int IndexOf(const CPointList& list, POSITION p) { return p ? list.IndexOf(p) : -1; }

struct Located {
    int code = 0;
    CPoint snapped{-1, -1};
    double distance = -1;
    int segStart = -9, vertex = -9, segEnd = -9;  // indices, -1 for null
};

Located Locate(const CPointList& list, double tol, int x, int y, bool closed = false) {
    Located r;
    POSITION s = nullptr, v = nullptr, e = nullptr;
    r.code = closed ? LocateOnClosedPolyline(list, tol, x, y, r.snapped, r.distance, s, v, e)
                    : LocateOnPolyline(list, tol, x, y, r.snapped, r.distance, s, v, e);
    if (r.code) {
        r.segStart = IndexOf(list, s);
        r.vertex = IndexOf(list, v);
        r.segEnd = IndexOf(list, e);
    }
    return r;
}

TEST(FindPointTest, ExactNearestAndNeighbours) {
    const CPointList list{{0, 0}, {10, 0}, {10, 10}, {10, 0}};
    EXPECT_EQ(IndexOf(list, FindPointInList(list, 10, 0)), 1);
    EXPECT_EQ(FindPointInList(list, 5, 5), nullptr);
    EXPECT_EQ(FindPointNearest(list, 10, 0, 0.0), nullptr);  // strictly below tol^2
    EXPECT_EQ(IndexOf(list, FindPointNearest(list, 9, 1, 2.0)), 1);  // the first of equals
    EXPECT_EQ(FindPointNearest(list, 5, 5, 2.0), nullptr);

    POSITION prev, pos, next;
    ASSERT_EQ(FindPointWithPrev(list, 0, 0, prev, pos, next), 1);
    EXPECT_EQ(prev, nullptr);
    EXPECT_EQ(IndexOf(list, next), 1);
    EXPECT_EQ(FindPointWithPrev(list, 7, 7, prev, pos, next), 0);
    POSITION s, v, e;
    ASSERT_EQ(FindPointWithNext(list, 10, 10, s, v, e), 1);
    EXPECT_EQ(IndexOf(list, s), 2);
    EXPECT_EQ(IndexOf(list, e), 3);
    const CPointList tail{{0, 0}, {5, 5}};
    ASSERT_EQ(FindPointWithNext(tail, 5, 5, s, v, e), 1);  // the last point: the last segment
    EXPECT_EQ(IndexOf(tail, s), 0);
    EXPECT_EQ(IndexOf(tail, v), 1);
    EXPECT_EQ(IndexOf(tail, e), 1);
}

TEST(SegmentNearestTest, FootEndsAndTolerance) {
    struct Case {
        const char* name;
        CPoint a, b, q;
        double tol;
        int code;
        CPoint point;
        double distance;
    };
    const Case cases[] = {
        {"foot inside", {0, 0}, {100, 0}, {40, 7}, 10, 1, {40, 0}, 7},
        {"beyond the end", {0, 0}, {100, 0}, {103, 4}, 10, 1, {100, 0}, 5},
        {"before the start", {0, 0}, {100, 0}, {-3, -4}, 10, 1, {0, 0}, 5},
        {"too far", {0, 0}, {100, 0}, {40, 11}, 10, 0, {-1, -1}, -1},
        {"end with zero tolerance", {0, 0}, {100, 0}, {100, 0}, 0, 1, {100, 0}, 0},
        {"degenerate segment", {5, 5}, {5, 5}, {8, 9}, 10, 1, {5, 5}, 5},
        {"diagonal", {0, 0}, {10, 10}, {10, 0}, 8, 1, {5, 5}, std::sqrt(50.0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPoint out(-1, -1);
        double d = -1;
        EXPECT_EQ(NearestPointOnSegment(c.a.x, c.a.y, c.b.x, c.b.y, c.tol, c.q.x, c.q.y, out, d), c.code);
        EXPECT_EQ(out, c.point);
        EXPECT_DOUBLE_EQ(d, c.distance);
    }
    CPoint foot;
    EXPECT_DOUBLE_EQ(FootAndDistanceOnLine(0, 0, 10, 0, 50, 3, foot), 3.0);
    EXPECT_EQ(foot, CPoint(50, 0));
    EXPECT_DOUBLE_EQ(FootAndDistanceOnLine(2, 2, 2, 2, 5, 6, foot), 5.0);
    EXPECT_EQ(foot, CPoint(2, 2));
}

TEST(LocateTest, OpenPolyline) {
    const CPointList list{{0, 0}, {100, 0}, {100, 100}};
    Located r = Locate(list, 0.0, 100, 0);
    EXPECT_EQ(r.code, 1);  // a vertex locates even with tolerance 0
    EXPECT_EQ(r.distance, 0.0);
    EXPECT_EQ(r.vertex, 1);
    EXPECT_EQ(r.segStart, 1);
    EXPECT_EQ(r.segEnd, 2);

    r = Locate(list, 5.0, 50, 3);
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.snapped, CPoint(50, 0));
    EXPECT_EQ(r.distance, 3.0);
    EXPECT_EQ(r.vertex, -1);
    EXPECT_EQ(r.segStart, 0);
    EXPECT_EQ(r.segEnd, 1);

    EXPECT_EQ(Locate(list, 2.0, 50, 3).code, 0);
    EXPECT_EQ(Locate(CPointList{{0, 0}}, 5.0, 0, 0).code, 0);

    // Equally near two segments: the later one wins.
    const CPointList parallel{{0, 0}, {100, 0}, {100, 10}, {0, 10}};
    r = Locate(parallel, 10.0, 50, 5);
    EXPECT_EQ(r.snapped, CPoint(50, 10));
    EXPECT_EQ(r.segStart, 2);
    EXPECT_EQ(r.segEnd, 3);

    // A snap onto a vertex reports that vertex.
    r = Locate(list, 5.0, 102, -1);
    EXPECT_EQ(r.snapped, CPoint(100, 0));
    EXPECT_EQ(r.vertex, 1);

    // First and last points coincide: found at the head.
    const CPointList ring{{0, 0}, {10, 0}, {10, 10}, {0, 0}};
    r = Locate(ring, 1.0, 0, 0);
    EXPECT_EQ(r.vertex, 0);
}

TEST(LocateTest, ClosedPolyline) {
    const CPointList triangle{{0, 0}, {100, 0}, {0, 100}};
    Located r = Locate(triangle, 5.0, -2, 50, true);  // on the closing side
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.snapped, CPoint(0, 50));
    EXPECT_EQ(r.vertex, -1);
    EXPECT_EQ(r.segStart, 2);
    EXPECT_EQ(r.segEnd, 0);
    r = Locate(triangle, 5.0, 0, 100, true);
    EXPECT_EQ(r.vertex, 2);
    EXPECT_EQ(r.segStart, 2);
    EXPECT_EQ(r.segEnd, 0);
    EXPECT_EQ(Locate(CPointList{{0, 0}, {10, 0}}, 5.0, 5, 0, true).code, 0);
}

// Locating as the three plain searches of the whole list do it: the first
// vertex equal to the point; else the nearest point of every segment within
// the tolerance (the later of equally near ones), and the first vertex
// equal to that point.
Located ThreeSearches(const CPointList& list, double tol, int x, int y, bool closed) {
    Located r;
    const int n = list.GetCount();
    if (n < (closed ? 3 : 2)) return r;
    const auto segmentAt = [&](int v) {
        r.vertex = v;
        r.segStart = closed ? v : (v + 1 < n ? v : v - 1);
        r.segEnd = closed ? (v + 1) % n : r.segStart + 1;
    };
    if (POSITION v = FindPointInList(list, x, y)) {
        r.code = 1;
        r.snapped = CPoint(x, y);
        r.distance = 0.0;
        segmentAt(list.IndexOf(v));
        return r;
    }
    std::vector<CPoint> p;
    for (const CPoint& c : list) p.push_back(c);
    int best = -1;
    for (int i = 0; i + 1 < n || (closed && i < n); ++i) {
        const CPoint a = p[static_cast<std::size_t>(i)];
        const CPoint b = p[static_cast<std::size_t>((i + 1) % n)];
        CPoint q;
        double d;
        if (NearestPointOnSegment(a.x, a.y, b.x, b.y, tol, x, y, q, d) && (best < 0 || d <= r.distance)) {
            best = i;
            r.snapped = q;
            r.distance = d;
        }
    }
    if (best < 0 || r.distance > tol) return Located{};
    r.code = 1;
    if (POSITION v = FindPointInList(list, r.snapped.x, r.snapped.y)) {
        segmentAt(list.IndexOf(v));
    } else {
        r.vertex = -1;
        r.segStart = best;
        r.segEnd = (best + 1) % n;
    }
    return r;
}

// One pass finds the vertex, the nearest segment and the vertex at the
// nearest point together; the answers must be those of the three searches,
// on rings with repeated points, crowded corners (more vertices near the
// point than it keeps aside), points on the closing segment, and
// tolerances of none, a fraction, many units, below zero and without end.
TEST(LocateTest, OnePassFindsWhatTheThreeSearchesFind) {
    std::mt19937 rng(9405);
    std::uniform_int_distribution<int> coord(0, 12);
    std::uniform_int_distribution<int> count(0, 30);
    std::uniform_int_distribution<int> nudge(-4, 4);
    const double tolerances[] = {0.0, 0.5, 2.0, 5.0, 5.5, 30.0, 120.0, -1.0, 1e12};
    int located = 0;
    int ontoVertex = 0;
    for (int trial = 0; trial < 500; ++trial) {
        CPointList list;
        const int n = trial < 4 ? trial : count(rng);
        // A coarse grid gives repeats; every fifth ring crowds 20 points
        // into a few units round one corner.
        for (int i = 0; i < n; ++i) list.AddTail(CPoint(coord(rng) * 20, coord(rng) * 20));
        if (trial % 5 == 4)
            for (int i = 0; i < 20; ++i) list.AddTail(CPoint(100 + nudge(rng), 100 + nudge(rng)));
        std::vector<CPoint> queries;
        for (const CPoint& c : list) queries.push_back(c);
        for (std::size_t i = 0; i + 1 < queries.size() && i < 40; i += 3) {
            const CPoint a = queries[i];
            const CPoint b = queries[i + 1];
            queries.push_back(CPoint((a.x + b.x) / 2 + nudge(rng), (a.y + b.y) / 2 + nudge(rng)));
        }
        if (!list.IsEmpty()) {
            const CPoint a = list.GetTail();
            const CPoint b = list.GetHead();
            queries.push_back(CPoint((a.x + b.x) / 2, (a.y + b.y) / 2 + 1));  // on the closing segment
        }
        queries.push_back(CPoint(101, 99));
        queries.push_back(CPoint(5000, -5000));
        for (const CPoint& q : queries) {
            for (double tol : tolerances) {
                for (bool closed : {false, true}) {
                    const Located want = ThreeSearches(list, tol, q.x, q.y, closed);
                    const Located got = Locate(list, tol, q.x, q.y, closed);
                    SCOPED_TRACE(::testing::Message() << "ring " << trial << " at (" << q.x << ", " << q.y
                                                      << ") tol " << tol << (closed ? " closed" : " open"));
                    ASSERT_EQ(got.code, want.code);
                    if (!want.code) continue;
                    ++located;
                    if (want.vertex >= 0) ++ontoVertex;
                    EXPECT_EQ(got.snapped, want.snapped);
                    EXPECT_EQ(got.distance, want.distance);
                    EXPECT_EQ(got.segStart, want.segStart);
                    EXPECT_EQ(got.vertex, want.vertex);
                    EXPECT_EQ(got.segEnd, want.segEnd);
                }
            }
        }
    }
    EXPECT_GT(located, 20000);
    EXPECT_GT(ontoVertex, 10000);
    EXPECT_GT(located - ontoVertex, 5000);
}

TEST(WalkTest, FromPosition) {
    const CPointList list{{0, 0}, {100, 0}, {100, 100}};
    POSITION head = list.GetHeadPosition();
    POSITION mid = list.FindIndex(1);
    CPoint out;
    EXPECT_EQ(PointAtDistanceFromPos(list, head, 0.0, out), 1);
    EXPECT_EQ(out, CPoint(0, 0));
    EXPECT_EQ(PointAtDistanceFromPos(list, head, 150.0, out), 1);
    EXPECT_EQ(out, CPoint(100, 50));
    EXPECT_EQ(PointAtDistanceFromPos(list, mid, -30.0, out), 1);
    EXPECT_EQ(out, CPoint(70, 0));
    EXPECT_EQ(PointAtDistanceFromPos(list, head, 250.0, out), 0);  // ran out: the end
    EXPECT_EQ(out, CPoint(100, 100));
    EXPECT_EQ(PointAtDistanceFromPos(list, mid, -250.0, out), 0);
    EXPECT_EQ(out, CPoint(0, 0));
    EXPECT_EQ(PointAtDistanceFromPos(CPointList{{1, 1}}, head, 5.0, out), 0);

    // With extension: straight on along the last millimetre (u = 100).
    EXPECT_EQ(PointAtDistanceFromPosExtend(100, list, head, 210.0, out), 1);
    EXPECT_EQ(out, CPoint(100, 110));
    EXPECT_EQ(PointAtDistanceFromPosExtend(100, list, mid, -110.0, out), 1);
    EXPECT_EQ(out, CPoint(-10, 0));
    EXPECT_EQ(PointAtDistanceFromPosExtend(100, list, head, 50.0, out), 1);
    EXPECT_EQ(out, CPoint(50, 0));
    // No last millimetre to follow (u = 0): the walk stops at the end.
    EXPECT_EQ(PointAtDistanceFromPosExtend(0, list, head, 250.0, out), 1);
    EXPECT_EQ(out, CPoint(100, 100));
    // A bent end: the chord of the last millimetre gives the direction.
    const CPointList bent{{0, 0}, {1000, 0}, {1000, 60}};
    EXPECT_EQ(PointAtDistanceFromPosExtend(100, bent, bent.GetHeadPosition(), 1160.0, out), 1);
    EXPECT_EQ(out, CPoint(1055, 143));  // 100 units along the chord (960, 0) -> (1000, 60)
}

TEST(WalkTest, FromLocatedPointOnOpen) {
    const CPointList line{{0, 0}, {1000, 0}};
    CPoint out;
    // u = 100: the tolerance is 5 units; 6 units off fails, 4 succeeds.
    EXPECT_EQ(PointAtDistanceOnOpen(100, line, 500, 6, 100.0, out), 0);
    ASSERT_EQ(PointAtDistanceOnOpen(100, line, 500, 4, 100.0, out), 1);
    EXPECT_EQ(out, CPoint(600, 3));  // from the query point itself, not (500, 0)
    EXPECT_EQ(PointAtDistanceOnOpen(100, line, 500, 0, 600.0, out), 0);
    EXPECT_EQ(out, CPoint(1000, 0));
    EXPECT_EQ(PointAtDistanceOnOpenExtend(100, line, 500, 0, 600.0, out), 1);
    EXPECT_EQ(out, CPoint(1100, 0));
    EXPECT_EQ(PointAtDistanceOnOpenExtend(100, line, 500, 6, 10.0, out), 0);
    // The caller's list is never changed.
    EXPECT_EQ(line, (CPointList{{0, 0}, {1000, 0}}));

    const CPointList steps{{0, 0}, {10, 0}, {20, 0}, {30, 0}};
    EXPECT_EQ(VertexAtDistanceOnOpen(steps, 5, 0, 12.0, out), 1);
    EXPECT_EQ(out, CPoint(20, 0));
    EXPECT_EQ(VertexAtDistanceOnOpen(steps, 5, 0, -3.0, out), 1);
    EXPECT_EQ(out, CPoint(0, 0));
    EXPECT_EQ(VertexAtDistanceOnOpen(steps, 5, 0, 0.0, out), 1);
    EXPECT_EQ(out, CPoint(5, 0));
    EXPECT_EQ(VertexAtDistanceOnOpen(steps, 5, 0, 40.0, out), 0);
    EXPECT_EQ(out, CPoint(30, 0));
    EXPECT_EQ(VertexAtDistanceOnOpen(steps, 5, 9, 1.0, out), 0);
}

TEST(WalkTest, RoundClosedOutline) {
    const CPointList square{{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    struct Case {
        const char* name;
        CPoint from;
        double distance;
        CPoint point;
        CPoint vertex;
    };
    const Case cases[] = {
        {"zero", {50, 0}, 0.0, {50, 0}, {50, 0}},
        {"forwards", {50, 0}, 100.0, {100, 50}, {100, 100}},
        {"across the closing side", {0, 50}, 100.0, {50, 0}, {100, 0}},
        {"backwards", {50, 0}, -100.0, {0, 50}, {0, 100}},
        {"one and a half laps", {50, 0}, 600.0, {50, 100}, {0, 100}},
        {"many laps", {50, 0}, 400.0 * 1e12 + 200.0, {50, 100}, {0, 100}},
        {"many laps back", {50, 0}, -(400.0 * 1e12 + 100.0), {0, 50}, {0, 100}},
        {"query point off the outline", {50, 3}, 60.0, {100, 10}, {100, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPoint out(-1, -1);
        EXPECT_EQ(PointAtDistanceOnClosed(square, c.from.x, c.from.y, c.distance, out), 1);
        EXPECT_EQ(out, c.point);
        EXPECT_EQ(VertexAtDistanceOnClosed(square, c.from.x, c.from.y, c.distance, out), 1);
        EXPECT_EQ(out, c.vertex);
    }
    CPoint out(-1, -1);
    EXPECT_EQ(PointAtDistanceOnClosed(square, 50, 9, 10.0, out), 0);
    EXPECT_EQ(PointAtDistanceOnClosed(square, 50, 0, INFINITY, out), 0);
    // An outline of zero length: the walk stops at once.
    const CPointList dot{{7, 7}, {7, 7}, {7, 7}};
    EXPECT_EQ(PointAtDistanceOnClosed(dot, 8, 7, 50.0, out), 1);
    EXPECT_EQ(out, CPoint(8, 7));
    EXPECT_EQ(VertexAtDistanceOnClosed(dot, 7, 7, 50.0, out), 1);
    EXPECT_EQ(out, CPoint(7, 7));
}

// The ring walks as the list walk does, from every start: each vertex (the
// first of repeated ones, the closing point repeated at the end), points off
// the vertices and off the outline, both directions, whole laps, distances
// that fall exactly on a vertex and what cannot be walked.
TEST(WalkTest, RingWalksAsTheListWalk) {
    const CPointList lists[] = {
        {{0, 0}, {100, 0}, {100, 100}, {0, 100}},
        {{0, 0}, {100, 0}, {100, 0}, {130, 40}, {60, 90}, {0, 100}, {0, 0}},
        {{0, 0}, {7, 3}, {11, 11}, {3, 17}, {-5, 9}, {-2, 2}},
        {{7, 7}, {7, 7}, {7, 7}},
        {{0, 0}, {10, 0}},
    };
    const double distances[] = {0.0, 1.0, -1.0, 7.6157731058639, -12.5, 100.0, -100.0, 250.0, 1e6, -1e6, INFINITY, NAN};
    for (const CPointList& list : lists) {
        const CClosedWalkRing ring(list);
        std::vector<CPoint> starts{CPoint(50, 0), CPoint(50, 3), CPoint(3, 1), CPoint(500, 500)};
        for (const CPoint& p : list) starts.push_back(p);
        for (const CPoint& from : starts)
            for (double d : distances) {
                SCOPED_TRACE(testing::Message() << list.GetCount() << " points from " << testing::PrintToString(from) << " by " << d);
                CPoint byList(-1, -1), byRing(-1, -1);
                const int listCode = VertexAtDistanceOnClosed(list, from.x, from.y, d, byList);
                EXPECT_EQ(ring.VertexAtDistance(from.x, from.y, d, byRing), listCode);
                EXPECT_EQ(byRing, byList);
            }
    }
}

TEST(WalkTest, FromEnds) {
    const CPointList list{{0, 0}, {0, 0}, {100, 0}, {100, 100}};
    CPoint out(-1, -1);
    POSITION s = nullptr, v = nullptr, e = nullptr;
    ASSERT_EQ(PointAtDistanceFromEnds(list, 50.0, out, s, v, e), 1);
    EXPECT_EQ(out, CPoint(50, 0));
    EXPECT_EQ(IndexOf(list, s), 1);  // the zero-length first segment is skipped
    EXPECT_EQ(IndexOf(list, e), 2);
    EXPECT_EQ(v, nullptr);
    ASSERT_EQ(PointAtDistanceFromEnds(list, -50.0, out, s, v, e), 1);
    EXPECT_EQ(out, CPoint(100, 50));
    EXPECT_EQ(IndexOf(list, s), 2);  // list order: start nearer the head
    EXPECT_EQ(IndexOf(list, e), 3);
    ASSERT_EQ(PointAtDistanceFromEnds(list, 100.0, out, s, v, e), 1);
    EXPECT_EQ(out, CPoint(100, 0));
    EXPECT_EQ(IndexOf(list, v), 2);
    // Short by less than 0.1: the end is reported, the result is 0 all the same.
    EXPECT_EQ(PointAtDistanceFromEnds(list, 200.05, out, s, v, e), 0);
    EXPECT_EQ(out, CPoint(100, 100));
    EXPECT_EQ(IndexOf(list, v), 3);
    EXPECT_EQ(IndexOf(list, s), 2);
    EXPECT_EQ(PointAtDistanceFromEnds(list, -200.05, out, s, v, e), 0);
    EXPECT_EQ(out, CPoint(0, 0));
    EXPECT_EQ(IndexOf(list, v), 0);
    EXPECT_EQ(IndexOf(list, e), 1);
    out = CPoint(-1, -1);
    EXPECT_EQ(PointAtDistanceFromEnds(list, 300.0, out, s, v, e), 0);
    EXPECT_EQ(out, CPoint(-1, -1));
}

TEST(InsertByAxisTest, RisingAndFallingLists) {
    struct Case {
        const char* name;
        CPointList list;
        int c;
        int index;
        CPointList result;
    };
    const Case cases[] = {
        {"between", {{0, 0}, {60, 0}, {100, 0}}, 50, 1, {{0, 0}, {50, 0}, {60, 0}, {100, 0}}},
        {"on a vertex", {{0, 0}, {60, 0}, {100, 0}}, 60, 1, {{0, 0}, {60, 0}, {60, 0}, {100, 0}}},
        {"before", {{0, 0}, {60, 0}, {100, 0}}, -10, 0, {{-10, 0}, {0, 0}, {60, 0}, {100, 0}}},
        {"after", {{0, 0}, {60, 0}, {100, 0}}, 150, 4, {{0, 0}, {60, 0}, {100, 0}, {150, 0}}},
        {"falling, before", {{100, 0}, {60, 0}, {0, 0}}, 150, 0, {{150, 0}, {100, 0}, {60, 0}, {0, 0}}},
        {"falling, between", {{100, 0}, {60, 0}, {0, 0}}, 50, 2, {{100, 0}, {60, 0}, {50, 0}, {0, 0}}},
        {"short list", {{3, 3}}, 50, 1, {{3, 3}, {50, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPointList list = c.list;
        EXPECT_EQ(InsertPointByAxis(list, c.c, 0), c.index);
        EXPECT_EQ(list, c.result);
    }
    CPointList vertical{{0, 0}, {1, 50}, {2, 100}};
    EXPECT_EQ(InsertPointByAxis(vertical, 9, 75), 2);  // y dominates
}

}  // namespace
