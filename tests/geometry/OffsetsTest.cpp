// Offsets, loop removal, clipping by an outline, overlap and point helpers.
#include "geometry/Offsets.h"

#include "geometry/Distances.h"
#include "geometry/PointListOps.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/RectMapping.h"

#include "GeometryTestPrint.h"
#include "PointLists.h"
#include "common/LoopShapes.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <random>
#include <thread>
#include <vector>

namespace {

CPointList Offset(CPointList poly, double w0, double w1, int side) {
    CPointList out;
    OffsetPolylineTapered(poly, w0, w1, side, out, 0.0);
    return out;
}

// Whether any two segments that are not neighbours cross (a closed ring's first
// and last segment count as neighbours).
bool HasSelfCrossing(const CPointList& poly) {
    std::vector<CPoint> v;
    for (const CPoint& p : poly) v.push_back(p);
    const bool ring = v.size() > 2 && v.front() == v.back();
    for (std::size_t i = 0; i + 1 < v.size(); ++i)
        for (std::size_t j = i + 2; j + 1 < v.size(); ++j) {
            if (ring && i == 0 && j + 2 == v.size()) continue;
            CPointList a = L({v[i], v[i + 1]}), b = L({v[j], v[j + 1]}), x;
            if (IntersectPolylinesPlain(a, b, x) > 0) return true;
        }
    return false;
}

}  // namespace

TEST(OffsetsTest, GoldenOffsets) {
    struct Case {
        const char* name;
        CPointList poly;
        double w0, w1;
        int side;
        CPointList want;
    } cases[] = {
        {"straight parallel", L({{0, 0}, {100, 0}}), 10, 10, 0, L({{0, 10}, {100, 10}})},
        {"negative widths count as their size", L({{0, 0}, {100, 0}}), -10, -10, 0, L({{0, 10}, {100, 10}})},
        {"right side", L({{0, 0}, {100, 0}}), 10, 10, 1, L({{0, -10}, {100, -10}})},
        {"tapered from the line", L({{0, 0}, {100, 0}}), 0, 20, 0, L({{0, 0}, {100, 20}})},
        {"tapered along a corner", L({{0, 0}, {100, 0}, {100, 100}}), 0, 20, 1,
         L({{0, 0}, {109, -11}, {120, 100}})},  // the slanted offset lines meet off the mitre
        {"corner outwards is mitred", L({{0, 0}, {100, 0}, {100, 100}}), 10, 10, 1,
         L({{0, -10}, {110, -10}, {110, 100}})},
        {"corner inwards is cut back", L({{0, 0}, {100, 0}, {100, 100}}), 10, 10, 0,
         L({{0, 10}, {90, 10}, {90, 100}})},
        {"hairpin joins at the gap's midpoint, not at the far crossing (600, -10)",
         L({{0, 0}, {100, 0}, {0, 4}}), 10, 10, 1, L({{0, -10}, {100, 0}, {0, 14}})},
        {"ends closer than 5 units meet at their midpoint", L({{0, 0}, {100, 0}, {200, 2}}), 10, 10, 0,
         L({{0, 10}, {100, 10}, {200, 12}})},
        {"closed square outwards", L({{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}}), 10, 10, 1,
         L({{-10, -10}, {110, -10}, {110, 110}, {-10, 110}, {-10, -10}})},
        {"closed square inwards", L({{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}}), 10, 10, 0,
         L({{10, 10}, {90, 10}, {90, 90}, {10, 90}, {10, 10}})},
        {"one point offsets to itself", L({{5, 5}, {5, 5}}), 10, 10, 0, L({{5, 5}})},
        {"empty", CPointList(), 10, 10, 0, CPointList()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Offset(c.poly, c.w0, c.w1, c.side), c.want);
    }
}

TEST(OffsetsTest, OffsetCleansTheCallersPolylineAndMayWriteIntoIt) {
    CPointList poly = L({{0, 0}, {0, 0}, {100, 0}, {100, 0}});
    OffsetPolylineTapered(poly, 10, 10, 0, poly, 0.0);
    EXPECT_EQ(poly, L({{0, 10}, {100, 10}}));
    CPointList cleaned = L({{0, 0}, {0, 0}, {100, 0}}), out;
    OffsetPolylineTapered(cleaned, 5, 5, 0, out, 0.0);
    EXPECT_EQ(cleaned, L({{0, 0}, {100, 0}}));
    // Ends within the close tolerance make a closed outline: the closing corner is mitred.
    CPointList nearlyClosed = L({{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 2}});
    OffsetPolylineTapered(nearlyClosed, 10, 10, 1, out, 3.0);
    EXPECT_EQ(out.GetHead(), CPoint(-10, -10));
}

TEST(OffsetsTest, LoopRemovalOnAConcaveOutline) {
    // A U-shaped outline whose bottom band (20 high) vanishes when offset inwards by
    // 15: the offsets of the band's two sides cross, and of the loops this makes
    // the larger area stays each time, ending with the wider arm (x 15..35, y 15..85).
    const CPointList u = L({{0, 0}, {100, 0}, {100, 100}, {60, 100}, {60, 20}, {50, 20}, {50, 100}, {0, 100},
                            {0, 0}});
    const CPointList inner = Offset(u, 15, 15, 0);
    EXPECT_FALSE(HasSelfCrossing(inner));
    EXPECT_EQ(inner.GetHead(), inner.GetTail());
    for (const CPoint& p : inner) EXPECT_GE(PointToPolylineDistance(p, u), 15.0 - 1.0) << p.x << "," << p.y;
    EXPECT_NEAR(std::fabs(PolygonSignedArea(inner)), 20.0 * 70.0, 20.0);
    // Open: the main part stays.
    CPointList open = L({{0, 0}, {100, 0}, {100, 50}, {50, 50}, {50, -50}, {50, -100}});
    RemoveSelfLoops(open, 0);
    EXPECT_EQ(open, L({{0, 0}, {50, 0}, {50, -50}, {50, -100}}));
    // Closed: a figure eight keeps its larger lobe, the main part at equal areas.
    CPointList eight = L({{0, 0}, {200, 200}, {200, 0}, {0, 100}, {0, 0}});
    RemoveSelfLoops(eight, 1);
    EXPECT_EQ(eight, L({{67, 67}, {200, 200}, {200, 0}, {67, 67}}));
    eight = L({{0, 0}, {100, 100}, {100, 0}, {0, 100}, {0, 0}});
    RemoveSelfLoops(eight, 1);
    EXPECT_EQ(eight, L({{0, 0}, {50, 50}, {0, 100}, {0, 0}}));
    CPointList three = L({{0, 0}, {10, 10}, {0, 10}});
    RemoveSelfLoops(three, 1);
    EXPECT_EQ(three.GetCount(), 3);
}

// The indexed loop removal must leave exactly what the plain search leaves.
TEST(OffsetsTest, IndexedLoopRemovalEqualsPlainSearch) {
    std::mt19937 rng(777);
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        const int n = 4 + static_cast<int>(rng() % 40);
        const int span = round % 4 == 0 ? 3 : (round % 4 == 1 ? 100 : 100000);
        CPointList poly;
        for (int i = 0; i < n; ++i)
            poly.AddTail(CPoint(static_cast<int>(rng() % (2 * span + 1)) - span,
                                static_cast<int>(rng() % (2 * span + 1)) - span));
        const int closed = round % 2;
        if (closed) poly.AddTail(poly.GetHead());
        CPointList fast(poly), plain(poly);
        RemoveSelfLoops(fast, closed);
        RemoveSelfLoopsPlain(plain, closed);
        EXPECT_EQ(fast, plain);
    }
}

// A one-segment polyline's offset is the general route's, with the end width
// the walk along the length gives, and so is OffsetSegment's: near the origin,
// up to and past the range where both take the integer shortcut, and at the int
// limits where the rounding clamps.
TEST(OffsetsTest, OneSegmentOffsetEqualsOffsetSegmentAtEveryScale) {
    std::mt19937 rng(4242);
    const int spans[] = {50, 100000, 536870000, 536872000, 2147483647};
    for (const int span : spans) {
        SCOPED_TRACE(span);
        std::uniform_int_distribution<int> coord(-span, span);
        std::uniform_real_distribution<double> width(-3.0e8, 3.0e8);
        for (int round = 0; round < 200; ++round) {
            SCOPED_TRACE(round);
            const CPoint a(coord(rng), coord(rng)), b(coord(rng), coord(rng));
            if (a == b) continue;
            const double w0 = round % 3 == 0 ? 20.0 : width(rng), w1 = round % 3 == 0 ? 35.5 : width(rng);
            const double length = ExactDistance(a, b);
            for (int side = 0; side <= 1; ++side) {
                const double endWidth = w0 + length * (w1 - w0) / length;
                CPoint ea, eb, pa, pb;
                OffsetSegmentPlain(a, b, w0, endWidth, side, &pa, &pb);
                OffsetSegment(a, b, w0, endWidth, side, &ea, &eb);
                EXPECT_EQ(Offset(L({a, b}), w0, w1, side), L({pa, pb})) << side;
                EXPECT_EQ(L({ea, eb}), L({pa, pb})) << side;
            }
        }
    }
}

// Several hundred self-crossing shapes, open and closed, and their offsets both
// ways: the one-sweep loop removal cuts exactly the plain search's loops.
TEST(OffsetsTest, SweptLoopRemovalEqualsPlainSearchOnCurlsAndEights) {
    int cuts = 0;
    for (const CLoopShape& shape : MakeLoopShapes(2412, 50)) {
        for (int closed = 0; closed <= 1; ++closed) {
            SCOPED_TRACE(shape.kind + (closed ? " closed" : " open"));
            const CPointList poly = LoopShapeList(shape.points, closed == 1);
            CPointList fast(poly), plain(poly);
            RemoveSelfLoops(fast, closed);
            RemoveSelfLoopsPlain(plain, closed);
            ASSERT_EQ(fast, plain);
            if (fast.GetCount() < poly.GetCount()) ++cuts;
            if (!closed) continue;
            // The raw offset of every segment, unjoined: it crosses itself at
            // every corner, in both directions of turn.
            for (int side = 0; side <= 1; ++side) {
                SCOPED_TRACE(side);
                std::vector<CPoint> ring(shape.points);
                ring.push_back(ring.front());
                CPointList raw;
                for (std::size_t i = 0; i + 1 < ring.size(); ++i) {
                    CPoint p, q;
                    OffsetSegment(ring[i], ring[i + 1], 120, 120, side, &p, &q);
                    raw.AddTail(p);
                    raw.AddTail(q);
                }
                raw.AddTail(raw.GetHead());
                CPointList rawFast(raw), rawPlain(raw);
                RemoveSelfLoops(rawFast, 1);
                RemoveSelfLoopsPlain(rawPlain, 1);
                ASSERT_EQ(rawFast, rawPlain);
            }
        }
    }
    EXPECT_GT(cuts, 150);  // the shapes do make loops
}

// The offset keeps its working arrays on each thread from one call to the
// next: outlines of every size, offset one after the other on one thread and
// at the same time on several in different orders, come out the same.
TEST(OffsetsTest, OffsetsOnSeveralThreadsEqualOneThread) {
    std::vector<CPointList> shapes;
    for (const CLoopShape& shape : MakeLoopShapes(6061, 6)) shapes.push_back(LoopShapeList(shape.points, true));
    std::vector<CPointList> expected;
    for (const CPointList& shape : shapes) expected.push_back(Offset(shape, 120.0, 60.0, 1));
    constexpr int kThreads = 4;
    std::vector<std::vector<CPointList>> got(kThreads, std::vector<CPointList>(shapes.size()));
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t]() {
            for (int round = 0; round < 3; ++round)
                for (std::size_t k = 0; k < shapes.size(); ++k) {
                    const std::size_t i = (k * (2 * t + 1) + static_cast<std::size_t>(round)) % shapes.size();
                    got[static_cast<std::size_t>(t)][i] = Offset(shapes[i], 120.0, 60.0, 1);
                }
        });
    for (std::thread& thread : threads) thread.join();
    for (int t = 0; t < kThreads; ++t)
        for (std::size_t i = 0; i < shapes.size(); ++i) {
            SCOPED_TRACE("thread " + std::to_string(t) + " shape " + std::to_string(i));
            EXPECT_EQ(got[static_cast<std::size_t>(t)][i], expected[i]);
        }
}

TEST(OffsetsTest, ClipByOutline) {
    const CPointList square = L({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    struct Case {
        const char* name;
        CPointList line;
        CPointList outline;
        std::vector<CPointList> pieces;
        CPointList cleaned;  // the caller's line afterwards
    };
    const Case cases[] = {
        {"crossing twice: the inside part", L({{-50, 50}, {150, 50}}), square, {L({{0, 50}, {100, 50}})},
         L({{-50, 50}, {150, 50}})},
        {"in, out and in again: two parts",
         L({{-50, 20}, {50, 20}, {50, 150}, {80, 150}, {80, 50}, {150, 50}}), square,
         {L({{0, 20}, {50, 20}, {50, 100}}), L({{80, 100}, {80, 50}, {100, 50}})},
         L({{-50, 20}, {50, 20}, {50, 150}, {80, 150}, {80, 50}, {150, 50}})},
        {"wholly outside: nothing", L({{200, 0}, {300, 50}}), square, {}, L({{200, 0}, {300, 50}})},
        {"wholly inside, cleaned in place", L({{10, 10}, {10, 10}, {90, 90}}), square, {L({{10, 10}, {90, 90}})},
         L({{10, 10}, {90, 90}})},
        {"outline of two distinct points: nothing", L({{10, 10}, {90, 90}}), L({{0, 0}, {100, 0}, {0, 0}}), {},
         L({{10, 10}, {90, 90}})},
        // Only pieces of more than one point are judged by their middle.
        {"one point inside: kept", L({{50, 50}, {50, 50}}), square, {L({{50, 50}})}, L({{50, 50}})},
        {"one point outside: kept", L({{500, 50}}), square, {L({{500, 50}})}, L({{500, 50}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPointList line(c.line);
        CPointListArray pieces;
        ClipPolylineByOutline(100, line, c.outline, pieces);
        ASSERT_EQ(pieces.GetSize(), static_cast<int>(c.pieces.size()));
        for (int k = 0; k < pieces.GetSize(); ++k) EXPECT_EQ(pieces[k], c.pieces[static_cast<std::size_t>(k)]) << k;
        EXPECT_EQ(line, c.cleaned);
    }
}

TEST(OffsetsTest, PolygonsOverlap) {
    const CPointList square = L({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    EXPECT_EQ(PolygonsOverlap(square, L({{100, 0}, {200, 0}, {200, 100}, {100, 100}})), 1);  // shared edge
    EXPECT_EQ(PolygonsOverlap(square, L({{10, 10}, {20, 10}, {20, 20}})), 1);                // inside
    EXPECT_EQ(PolygonsOverlap(L({{10, 10}, {20, 10}, {20, 20}}), square), 1);
    EXPECT_EQ(PolygonsOverlap(square, L({{150, 0}, {200, 0}, {200, 100}})), 0);
    EXPECT_EQ(PolygonsOverlap(square, L({{101, 50}, {200, 0}, {200, 100}})), 1);  // within the one-unit slack
    EXPECT_EQ(PolygonsOverlap(square, L({{103, 50}, {200, 0}, {200, 100}})), 0);
    EXPECT_EQ(PolygonsOverlap(square, L({{50, 50}, {150, 150}, {150, 50}})), 1);
    EXPECT_EQ(PolygonsOverlap(square, CPointList()), 0);
}

TEST(OffsetsTest, PointHelpers) {
    EXPECT_EQ(PointAtFraction(0, 0, 10, 20, 0.25), CPoint(3, 5));
    EXPECT_EQ(PointTowards(CPoint(0, 0), CPoint(30, 40), 10), CPoint(6, 8));
    EXPECT_EQ(PointTowards(CPoint(5, 5), CPoint(5, 5), 10), CPoint(5, 5));
    CPoint out(1, 1);
    PointTowardAtDistance(CPoint(0, 0), CPoint(30, 40), -5, out);
    EXPECT_EQ(out, CPoint(-3, -4));
    Midpoint(0, 0, 5, -5, out);
    EXPECT_EQ(out, CPoint(3, -3));
    IntersectLinesRef(CPoint(0, 0), CPoint(10, 10), CPoint(0, 10), CPoint(10, 0), out);
    EXPECT_EQ(out, CPoint(5, 5));
    // Far-out coordinates: the crossing of two long nearly parallel lines stays exact.
    IntersectLinesRef(CPoint(-2000000000, 0), CPoint(2000000000, 1), CPoint(-2000000000, 1),
                      CPoint(2000000000, 0), out);
    EXPECT_EQ(out, CPoint(0, 1));  // the exact crossing (0, 0.5), rounded half away from zero
    out = CPoint(7, 7);
    IntersectLinesRef(CPoint(0, 0), CPoint(10, 0), CPoint(0, 5), CPoint(10, 5), out);
    EXPECT_EQ(out, CPoint(7, 7));  // parallel: unchanged
    double c = 0, s = 0;
    ASSERT_EQ(AngleCosSin(CPoint(0, 0), CPoint(10, 0), CPoint(0, 0), CPoint(0, 5), c, s), 1);
    EXPECT_NEAR(c, 0.0, 1e-12);
    EXPECT_NEAR(s, 1.0, 1e-12);
    EXPECT_EQ(AngleCosSin(CPoint(0, 0), CPoint(0, 0), CPoint(0, 0), CPoint(0, 5), c, s), 0);
    EXPECT_EQ(ProjectionParameter(CPoint(0, 0), CPoint(10, 0), CPoint(10, 0)), 1.0);
    EXPECT_EQ(ProjectionParameter(CPoint(0, 0), CPoint(10, 0), CPoint(0, 0)), 0.0);
    EXPECT_EQ(ProjectionParameter(CPoint(0, 0), CPoint(0, 0), CPoint(5, 0)), DBL_MAX);
    EXPECT_DOUBLE_EQ(ProjectionParameter(CPoint(0, 0), CPoint(10, 0), CPoint(5, 7)), 0.5);
    EXPECT_DOUBLE_EQ(ThousandthOfSpan(1000, 3000), 2.0);
    std::unique_ptr<CPoint[]> arr;
    int n = 0;
    ASSERT_EQ(PointListToArray(L({{1, 2}, {3, 4}}), arr, n), 1);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(arr[1], CPoint(3, 4));
    EXPECT_EQ(PointListToArray(CPointList(), arr, n), 0);
}

TEST(OffsetsTest, NearestPointsAndPieces) {
    CPoint out;
    double dist = -1;
    ASSERT_EQ(NearestPointOnPolyline(L({{0, 0}, {100, 0}, {100, 100}}), CPoint(50, 8), out, dist), 1);
    EXPECT_EQ(out, CPoint(50, 0));
    EXPECT_DOUBLE_EQ(dist, 8.0);
    ASSERT_EQ(NearestPointOnPolyline(L({{0, 0}, {100, 0}}), CPoint(-5, 3), out, dist), 1);
    EXPECT_EQ(out, CPoint(0, 0));
    dist = -1;
    ASSERT_EQ(NearestPointOnPolyline(L({{4, 4}}), CPoint(0, 0), out, dist), 1);
    EXPECT_EQ(out, CPoint(4, 4));
    EXPECT_EQ(dist, -1);  // not written for one point
    EXPECT_EQ(NearestPointOnPolyline(CPointList(), CPoint(0, 0), out, dist), 0);

    CPointListArray pieces;
    EXPECT_EQ(NearestPieceToMidpoint(L({{0, 0}, {100, 0}}), pieces), -1);
    pieces.Add(L({{500, 500}, {600, 600}}));
    EXPECT_EQ(NearestPieceToMidpoint(L({{0, 0}, {100, 0}}), pieces), 0);
    pieces.Add(L({{40, 5}, {60, 5}}));
    pieces.Add(L({{40, 5}, {60, 5}}));
    EXPECT_EQ(NearestPieceToMidpoint(L({{0, 0}, {100, 0}}), pieces), 1);
    CPointListArray more;
    AppendPointLists(pieces, more);
    AppendPointLists(more, more);
    EXPECT_EQ(more.GetSize(), 6);
    EXPECT_EQ(more[4], pieces[1]);
}

TEST(OffsetsTest, TransferPointsByLengthRatio) {
    const CPointList a = L({{0, 0}, {100, 0}});
    const CPointList keys = L({{0, 0}, {25, 0}, {50, 0}, {100, 0}});
    const CPointList b = L({{0, 0}, {0, 100}, {0, 100}, {100, 100}});
    CPointList out;
    TransferPointsByLengthRatio(100, a, keys, b, out);
    EXPECT_EQ(out, L({{0, 0}, {0, 50}, {0, 100}, {100, 100}}));
    // A key off A is carried as it is.
    TransferPointsByLengthRatio(100, a, L({{0, 0}, {25, 9}, {100, 0}}), b, out);
    EXPECT_EQ(out, L({{0, 0}, {25, 9}, {100, 100}}));
    TransferPointsByLengthRatio(100, a, L({{0, 0}}), b, out);
    EXPECT_EQ(out, L({{0, 0}, {0, 100}, {100, 100}}));
}
