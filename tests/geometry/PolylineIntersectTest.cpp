// Intersections, extension, clean-up, distances and part extraction on polylines.
#include "geometry/PolylineIntersect.h"

#include "GeometryTestPrint.h"
#include "PointLists.h"

#include <gtest/gtest.h>

#include "geometry/Distances.h"

#include <algorithm>
#include <cfloat>
#include <random>
#include <vector>

TEST(PolylineIntersectTest, SegmentThroughVertexGivesThatVertexOnce) {
    CPointList out;
    EXPECT_EQ(IntersectSegmentPolyline(50, -10, 50, 10, L({{0, 0}, {50, 0}, {100, 10}}), out), 1);
    EXPECT_EQ(out, L({{50, 0}}));
}

TEST(PolylineIntersectTest, NearFormKeepsLineCrossingsOnlyWhereBoxesMeet) {
    CPointList out;
    EXPECT_EQ(IntersectSegmentPolylineNear(0, 0, 10, 0, L({{12, -5}, {12, 5}}), out), 0);
    EXPECT_EQ(IntersectSegmentPolylineNear(0, 0, 10, 10, L({{6, 0}, {8, 1}}), out), 1);
    EXPECT_EQ(out, L({{-6, -6}}));
    EXPECT_EQ(IntersectSegmentPolyline(0, 0, 10, 10, L({{6, 0}, {8, 1}}), out), 0);
    EXPECT_TRUE(out.IsEmpty());
}

TEST(PolylineIntersectTest, LineAndRayAgainstPolyline) {
    CPointList out;
    // A closed outline repeating its first point: the crossing at (0, 50)... and the
    // line through the start vertex gives it once, although two segments report it.
    CPointList ring = L({{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}});
    EXPECT_EQ(IntersectLine2PPolyline(-10, -10, 110, 110, ring, out), 2);
    EXPECT_EQ(out, L({{0, 0}, {100, 100}}));
    // Ray from a point on the polyline keeps that point (fraction 0).
    EXPECT_EQ(IntersectRayPolyline(0, 50, 10, 50, ring, out), 2);
    EXPECT_EQ(out, L({{100, 50}, {0, 50}}));
    EXPECT_EQ(IntersectRayPolyline(50, 50, 60, 50, ring, out), 1);
    EXPECT_EQ(out, L({{100, 50}}));
}

TEST(PolylineIntersectTest, SegmentsNearPointGivesRuns) {
    CPointList out;
    CPointList poly = L({{0, 0}, {10, 0}, {10, 100}, {20, 100}, {20, 0}, {30, 0}});
    EXPECT_EQ(SegmentsNearPoint(15, 2, 5, poly, out), 6);
    EXPECT_EQ(out, L({{0, 0}, {10, 0}, {10, 100}, {20, 100}, {20, 0}, {30, 0}}));
    EXPECT_EQ(SegmentsNearPoint(5, 50, 2, poly, out), 0);
    EXPECT_EQ(SegmentsNearPoint(10, 50, 0, poly, out), 2);
    EXPECT_EQ(out, L({{10, 0}, {10, 100}}));
}

TEST(PolylineIntersectTest, ExtendEndsToLine) {
    CPointList poly = L({{10, 0}, {20, 0}, {30, 0}});
    CPoint out(-1, -1);
    EXPECT_EQ(ExtendStartToLine2P(0, -10, 0, 10, poly, 5, out), 1);
    EXPECT_EQ(out, CPoint(0, 0));
    EXPECT_EQ(ExtendStartToLine2P(40, -10, 40, 10, poly, 5, out), 0);
    EXPECT_EQ(out, CPoint(40, 0));  // written whenever the lines meet
    EXPECT_EQ(ExtendEndToLine2P(40, -10, 40, 10, poly, 5, out), 1);
    EXPECT_EQ(out, CPoint(40, 0));
    out = CPoint(7, 7);
    EXPECT_EQ(ExtendEndToLine2P(0, 5, 100, 5, poly, 5, out), 0);  // parallel
    EXPECT_EQ(out, CPoint(7, 7));
    EXPECT_EQ(ExtendEndToLine2P(0, 5, 100, 5, L({{3, 3}, {3, 3}}), 5, out), 0);
    // A bent start: the walk of 15 passes the first segment (14.1 long), so the
    // second segment's line is extended, not the first's (which meets at (-10, 20)).
    EXPECT_EQ(ExtendStartToLine2P(-10, 0, -10, 100, L({{0, 10}, {10, 0}, {20, 0}}), 15, out), 1);
    EXPECT_EQ(out, CPoint(-10, 0));
    EXPECT_EQ(ExtendStartToLine2P(-10, 0, -10, 100, L({{0, 10}, {10, 0}, {20, 0}}), 14, out), 1);
    EXPECT_EQ(out, CPoint(-10, 20));
}

TEST(PolylineIntersectTest, OrderAndMirroring) {
    CPointList list = L({{1, 1}, {2, 2}, {3, 3}, {4, 4}});
    CPointList out = L({{9, 9}});
    ReversePointList(CPointList(), out);
    EXPECT_EQ(out, L({{9, 9}}));
    ReversePointList(list, list);
    EXPECT_EQ(list, L({{4, 4}, {3, 3}, {2, 2}, {1, 1}}));
    ReverseClosedPointList(list, out);
    EXPECT_EQ(out, L({{4, 4}, {1, 1}, {2, 2}, {3, 3}}));
    EXPECT_EQ(IsClockwise(kSquare), 0);
    ReverseClosedPointList(kSquare, out);
    EXPECT_EQ(IsClockwise(out), 1);
    FlipPointList(L({{1, 2}, {5, 7}}), 10, 1, 0, 0, out);
    EXPECT_EQ(out, L({{19, 2}, {15, 7}}));
    FlipPointList(out, 0, 0, 10, 1, out);
    EXPECT_EQ(out, L({{19, 18}, {15, 13}}));
}

TEST(PolylineIntersectTest, Distances) {
    EXPECT_DOUBLE_EQ(DistanceToSegment(CPoint(5, 3), CPoint(0, 0), CPoint(10, 0)), 3.0);
    EXPECT_DOUBLE_EQ(DistanceToSegment(CPoint(13, 4), CPoint(0, 0), CPoint(10, 0)), 5.0);
    EXPECT_DOUBLE_EQ(DistanceToSegment(CPoint(3, 4), CPoint(0, 0), CPoint(0, 0)), 5.0);
    EXPECT_DOUBLE_EQ(DistanceToPolyline(3, 4, L({{0, 0}})), 5.0);
    EXPECT_EQ(DistanceToPolyline(3, 4, CPointList()), DBL_MAX);
    EXPECT_DOUBLE_EQ(DistanceToPolyline(50, 10, kSquare), 10.0);
}

TEST(PolylineIntersectTest, CleanUps) {
    struct Case {
        const char* name;
        void (*fn)(CPointList&);
        CPointList in, want;
    } cases[] = {
        {"dup", RemoveDuplicatePoints, L({{0, 0}, {0, 0}, {5, 5}, {0, 0}}), L({{0, 0}, {5, 5}})},
        {"dup open", RemoveDuplicatePointsOpen, L({{0, 0}, {0, 0}, {5, 5}, {0, 0}}), L({{0, 0}, {5, 5}, {0, 0}})},
        {"dup open two equal", RemoveDuplicatePointsOpen, L({{1, 1}, {2, 2}, {2, 2}, {1, 1}, {1, 1}}),
         L({{1, 1}, {2, 2}, {1, 1}})},
        {"dup open one left", RemoveDuplicatePointsOpen, L({{1, 1}, {1, 1}}), L({{1, 1}})},
        {"dup empty", RemoveDuplicatePoints, CPointList(), CPointList()},
        {"close 2", [](CPointList& l) { RemoveClosePoints(l, 2); }, L({{0, 0}, {1, 0}, {2, 0}, {3, 0}}),
         L({{0, 0}, {3, 0}})},
        {"close ex 2", [](CPointList& l) { RemoveClosePointsEx(l, 2); }, L({{0, 0}, {1, 0}, {2, 0}, {3, 0}}),
         L({{0, 0}})},
        {"close ex ring", [](CPointList& l) { RemoveClosePointsEx(l, 1); }, L({{0, 0}, {5, 0}, {5, 5}, {0, 0}}),
         L({{0, 0}, {5, 0}, {5, 5}})},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.fn(c.in);
        EXPECT_EQ(c.in, c.want);
    }
}

TEST(PolylineIntersectTest, ExtractClosedParts) {
    CPointList out;
    ASSERT_EQ(ExtractClosedPartForward(100, kSquare, 50, 0, 0, 50, out), 1);
    EXPECT_EQ(out, L({{50, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 50}}));
    ASSERT_EQ(ExtractClosedPartBackward(100, kSquare, 50, 0, 0, 50, out), 1);
    EXPECT_EQ(out, L({{50, 0}, {0, 0}, {0, 50}}));
    // The same point twice: once about the whole ring, closed.
    ASSERT_EQ(ExtractClosedPartForward(100, kSquare, 50, 0, 50, 0, out), 1);
    EXPECT_EQ(out, L({{50, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}, {50, 0}}));
    // Picked within 0.05 mm snaps; vertices are used as they are.
    ASSERT_EQ(ExtractClosedPartForward(100, kSquare, 100, 3, 0, 0, out), 1);
    EXPECT_EQ(out, L({{100, 3}, {100, 100}, {0, 100}, {0, 0}}));
    // The counter-clockwise form walks the ring made counter-clockwise.
    CPointList cw;
    ReverseClosedPointList(kSquare, cw);
    ASSERT_EQ(ExtractClosedPartCCW(100, cw, 50, 0, 0, 50, out), 1);
    EXPECT_EQ(out, L({{50, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 50}}));
    // Through: forwards when B lies on the forward walk, else backwards.
    ASSERT_EQ(ExtractClosedPartThrough(100, kSquare, 50, 0, 100, 50, 50, 100, out), 1);
    EXPECT_EQ(out, L({{50, 0}, {100, 0}, {100, 50}, {100, 100}, {50, 100}}));
    ASSERT_EQ(ExtractClosedPartThrough(100, kSquare, 50, 0, 0, 50, 50, 100, out), 1);
    EXPECT_EQ(out, L({{50, 0}, {0, 0}, {0, 50}, {0, 100}, {50, 100}}));
}

TEST(PolylineIntersectTest, ExtractionFailsForPointsOffTheOutline) {
    // 6 units at 100 units per millimetre is 0.06 mm: not on the outline.
    CPointList out = L({{7, 7}});
    EXPECT_EQ(ExtractClosedPartForward(100, kSquare, 50, 6, 0, 50, out), 0);
    EXPECT_EQ(ExtractClosedPartBackward(100, kSquare, 50, 0, 6, 50, out), 0);
    EXPECT_EQ(ExtractClosedPartThrough(100, kSquare, 50, 0, 0, 50, 50, 94, out), 0);
    EXPECT_EQ(out, L({{7, 7}}));  // the closed forms leave the output as it was
    EXPECT_EQ(ExtractClosedPartForward(100, L({{0, 0}, {10, 0}}), 0, 0, 10, 0, out), 0);
    EXPECT_EQ(ExtractOpenPart(100, L({{0, 0}, {100, 0}}), 50, 6, 0, 0, out), 0);
    EXPECT_TRUE(out.IsEmpty());  // the open form empties it
    EXPECT_EQ(ExtractOpenPart(100, CPointList(), 0, 0, 0, 0, out), 0);
}

TEST(PolylineIntersectTest, ExtractOpenPartRunsFromAToB) {
    const CPointList line = L({{0, 0}, {100, 0}, {200, 0}});
    CPointList out;
    ASSERT_EQ(ExtractOpenPart(100, line, 150, 0, 50, 0, out), 1);
    EXPECT_EQ(out, L({{150, 0}, {100, 0}, {50, 0}}));
    ASSERT_EQ(ExtractOpenPart(100, line, 50, 0, 150, 4, out), 1);
    EXPECT_EQ(out, L({{50, 0}, {100, 0}, {150, 0}}));
    ASSERT_EQ(ExtractOpenPart(100, line, 100, 0, 100, 0, out), 1);
    EXPECT_EQ(out, L({{100, 0}}));
}

// The box-indexed intersection must give exactly the plain pairwise scan's output.
TEST(PolylineIntersectTest, IndexedIntersectionEqualsPlainScan) {
    std::mt19937 rng(12345);
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(round);
        const int n = 2 + static_cast<int>(rng() % 300), m = 2 + static_cast<int>(rng() % 300);
        const int span = round % 3 == 0 ? 50 : 5000;  // small spans force shared ends and overlaps
        auto walk = [&](int count) {
            CPointList l;
            int x = static_cast<int>(rng() % 2000), y = static_cast<int>(rng() % 2000);
            for (int i = 0; i < count; ++i) {
                l.AddTail(CPoint(x, y));
                x += static_cast<int>(rng() % (2 * span + 1)) - span;
                y += static_cast<int>(rng() % (2 * span + 1)) - span;
                if (round % 5 == 0) y = y / 10 * 10;  // many horizontal runs
            }
            return l;
        };
        const CPointList a = walk(n), b = walk(m);
        CPointList plain, fast;
        EXPECT_EQ(IntersectPolylines(a, b, fast), IntersectPolylinesPlain(a, b, plain));
        EXPECT_EQ(fast, plain);
    }
    CPointList out = L({{1, 1}});
    EXPECT_EQ(IntersectPolylines(L({{0, 0}}), kSquare, out), 0);
    EXPECT_TRUE(out.IsEmpty());
}

// Both runs between two points at once must be what two extractions and their
// lengths give: on rings either way round, with repeated points (the first
// occurrence is the one located), the same point twice (once about the ring),
// points inside segments (inserted) and points off the ring (no run).
TEST(PolylineIntersectTest, BothCcwRunLengthsAsTwoExtractions) {
    const auto reference = [](const CPointList& ring, CPoint a, CPoint b, int& ab, int& ba) {
        CPointList part;
        ab = ExtractClosedPartCCW(100, ring, a.x, a.y, b.x, b.y, part) ? PolylineLength(part) : 0;
        ba = ExtractClosedPartCCW(100, ring, b.x, b.y, a.x, a.y, part) ? PolylineLength(part) : 0;
    };
    int ab = -1;
    int ba = -1;
    CcwRunLengths(100, L({{0, 0}, {100, 0}, {100, 50}, {0, 50}}), CPoint(0, 0), CPoint(100, 0), ab, ba);
    EXPECT_EQ(ab + ba, 300);
    EXPECT_EQ(std::min(ab, ba), 100);

    std::mt19937 rng(94);
    std::uniform_int_distribution<int> coord(0, 40);
    std::uniform_int_distribution<int> count(0, 40);
    int compared = 0;
    int runs = 0;
    for (int trial = 0; trial < 600; ++trial) {
        CPointList ring;
        const int n = trial < 4 ? trial : count(rng);
        // Few distinct coordinates: repeated points and both orientations.
        for (int i = 0; i < n; ++i) ring.AddTail(CPoint(coord(rng) * 25, coord(rng) * 25));
        std::vector<CPoint> points;
        for (const CPoint& p : ring) points.push_back(p);
        std::vector<CPoint> picks = points;
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            const CPoint& p = points[i];
            const CPoint& q = points[i + 1];
            picks.push_back(CPoint((p.x + q.x) / 2, (p.y + q.y) / 2 + 2));
        }
        picks.push_back(CPoint(5000, 5000));
        for (int k = 0; k < 8 && !picks.empty(); ++k) {
            std::uniform_int_distribution<std::size_t> pick(0, picks.size() - 1);
            const CPoint a = picks[pick(rng)];
            const CPoint b = k == 0 ? a : picks[pick(rng)];
            int wantAB = 0;
            int wantBA = 0;
            reference(ring, a, b, wantAB, wantBA);
            ab = ba = -1;
            CcwRunLengths(100, ring, a, b, ab, ba);
            ASSERT_EQ(ab, wantAB) << trial << " " << k;
            ASSERT_EQ(ba, wantBA) << trial << " " << k;
            ++compared;
            if (wantAB > 0) ++runs;
        }
    }
    EXPECT_GT(compared, 3000);
    EXPECT_GT(runs, 1000);
}
