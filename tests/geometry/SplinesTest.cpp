// Splines through points, their solvers, the parabola through three points and
// key-point fitting.
#include "geometry/Splines.h"

#include "geometry/RectMapping.h"

#include "GeometryTestPrint.h"
#include "PointLists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

bool Contains(const CPointList& list, const CPoint& p) { return list.Find(p) != nullptr; }

const CPointList kWave = L({{0, 0}, {300, 400}, {700, -200}, {1200, 300}, {1500, 0}});

}  // namespace

TEST(SplinesTest, EdgeCasesOfTheInput) {
    CPointList out;
    // Collinear points give exactly the points, whatever the tolerance.
    ASSERT_EQ(SplineThroughPoints(L({{0, 0}, {100, 0}, {200, 0}}), 0, 0.0, out, 0), 1);
    EXPECT_EQ(out, L({{0, 0}, {100, 0}, {200, 0}}));
    // Too few distinct points: 0 and a copy of the input, repeats and all.
    const CPointList two = L({{0, 0}, {0, 0}, {50, 50}});
    EXPECT_EQ(SplineThroughPoints(two, 0, 0.5, out, 1), 0);
    EXPECT_EQ(out, two);
    EXPECT_EQ(SplineThroughPoints(L({{5, 5}, {5, 5}, {5, 5}}), 0, 0.5, out, 1), 0);
    EXPECT_EQ(out, L({{5, 5}, {5, 5}, {5, 5}}));
    EXPECT_EQ(SplineThroughPoints(CPointList(), 0, 0.5, out, 1), 0);
    EXPECT_TRUE(out.IsEmpty());
    // A closed list of three distinct points needs the repeat.
    const CPointList tri = L({{0, 0}, {100, 0}, {50, 80}});
    EXPECT_EQ(SplineThroughPoints(tri, 1, 0.5, out, 0), 0);
    EXPECT_EQ(out, tri);
    CPointList ring = tri;
    ring.AddTail(CPoint(0, 0));
    ASSERT_EQ(SplineThroughPoints(ring, 1, 0.5, out, 0), 1);
    EXPECT_FALSE(out.GetHead() == out.GetTail());
    for (const CPoint& p : tri) EXPECT_TRUE(Contains(out, p));
    EXPECT_GT(out.GetCount(), 10);
    // The ring bulges out beyond the triangle on every side.
    int minY = 0;
    for (const CPoint& p : out) minY = std::min(minY, static_cast<int>(p.y));
    EXPECT_LT(minY, -5);
}

TEST(SplinesTest, TolerancesAndTangents) {
    CPointList fine, finer, coarse, tangent;
    ASSERT_EQ(SplineThroughPoints(kWave, 0, 0.5, fine, 1), 1);
    ASSERT_EQ(SplineThroughPoints(kWave, 0, 0.1, finer, 1), 1);
    EXPECT_EQ(finer, fine);  // the floor of half a unit
    ASSERT_EQ(SplineThroughPoints(kWave, 0, 5.0, coarse, 1), 1);
    EXPECT_LT(coarse.GetCount(), fine.GetCount());
    // A start tangent point equal to the first point is ignored.
    ASSERT_EQ(SplineThroughPointsEx(kWave, 0, 0.5, tangent, 1, CPoint(0, 0), 1, CPoint(1500, 0), 1), 1);
    EXPECT_EQ(tangent, fine);
    // A real tangent changes the start: leaving (0, 0) along +x, not upwards.
    ASSERT_EQ(MakeSplineThroughPointsEx(kWave, 0, 0.5, tangent, 1, CPoint(-100, 0), 0, CPoint(), 1), 1);
    POSITION p = tangent.GetHeadPosition();
    tangent.GetNext(p);
    const CPoint second = tangent.GetAt(p);
    EXPECT_GT(second.x, 3 * std::abs(second.y));
    CPointList parabolic;
    ASSERT_EQ(MakeSplineThroughPoints(kWave, 0, 0.5, parabolic, 0), 1);
    EXPECT_FALSE(parabolic == fine);
}

TEST(SplinesTest, SamplesPassThroughEveryPointAndStayWithinTheTolerance) {
    std::mt19937 rng(99);
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        CPointList pts;
        const int closed = round % 3 == 0;
        const int count = 3 + static_cast<int>(rng() % 8);
        // Gently turning curves: the sampler measures each chord's deviation where
        // the curve runs parallel to it, which bounds the distance to the chord
        // wherever the curve does not double back along the chord's own line.
        int x = 0;
        for (int i = 0; i < count; ++i) {
            if (closed) {
                const double a = 6.2832 * i / count, r = 800.0 + static_cast<double>(rng() % 400);
                pts.AddTail(CPoint(static_cast<int>(r * std::cos(a)), static_cast<int>(r * std::sin(a))));
            } else {
                x += 500 + static_cast<int>(rng() % 1500);
                pts.AddTail(CPoint(x, static_cast<int>(rng() % 1000) - 500));
            }
        }
        if (closed) pts.AddTail(pts.GetHead());
        CPointList fine, coarse;
        ASSERT_EQ(SplineThroughPoints(pts, closed, 0.5, fine, round % 2), 1);
        ASSERT_EQ(SplineThroughPoints(pts, closed, 8.0, coarse, round % 2), 1);
        for (const CPoint& p : pts) {
            EXPECT_TRUE(Contains(fine, p));
            EXPECT_TRUE(Contains(coarse, p));
        }
        // The densest sampling stands for the curve: every chord of the coarse
        // sampling lies within its tolerance of it, plus a unit for rounding; the
        // coarse points lie on the curve (half a unit of the fine chords and rounding).
        if (closed) {
            fine.AddTail(fine.GetHead());
            coarse.AddTail(coarse.GetHead());
        }
        EXPECT_LE(MaxDeviationFrom(fine, coarse), 8.0 + 1.0);
        EXPECT_LE(MaxDeviationFrom(coarse, fine), 0.5 + 1.5);
    }
}

TEST(SplinesTest, Solvers) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (int n : {1, 2, 3, 4, 7, 20}) {
        SCOPED_TRACE(n);
        std::vector<CTriRow> rows(static_cast<std::size_t>(n));
        std::vector<double> x(static_cast<std::size_t>(n)), r(static_cast<std::size_t>(n));
        for (auto& row : rows) row = {4.0 + u(rng), u(rng), u(rng)};
        for (auto& v : x) v = 10 * u(rng);
        for (int i = 0; i < n; ++i) {
            r[i] = rows[i].d * x[i];
            if (i + 1 < n) r[i] += rows[i].u * x[i + 1];
            if (i > 0) r[i] += rows[i - 1].l * x[i - 1];
        }
        ASSERT_EQ(SolveTridiagonal(rows.data(), n, r.data()), 1);
        for (int i = 0; i < n; ++i) EXPECT_NEAR(r[i], x[i], 1e-9);
    }
    for (int n : {3, 4, 5, 9, 30}) {
        SCOPED_TRACE(n);
        std::vector<CCyclicRow> rows(static_cast<std::size_t>(n));
        std::vector<double> x(static_cast<std::size_t>(n)), r(static_cast<std::size_t>(n));
        for (auto& row : rows) row = {4.0 + u(rng), u(rng), 0.0, u(rng)};
        const double corner0 = u(rng), cornerLast = u(rng);  // x(n-1) in eq 0, x(0) in eq n-1
        rows[0].e = corner0;
        rows[n - 2].e = cornerLast;
        for (auto& v : x) v = 10 * u(rng);
        for (int i = 0; i < n; ++i) {
            r[i] = rows[i].d * x[i];
            if (i + 1 < n) r[i] += rows[i].u * x[i + 1];
            if (i > 0) r[i] += rows[i - 1].l * x[i - 1];
        }
        r[0] += corner0 * x[n - 1];
        r[n - 1] += cornerLast * x[0];
        ASSERT_EQ(SolveCyclicTridiagonal(rows.data(), n, r.data()), 1);
        for (int i = 0; i < n; ++i) EXPECT_NEAR(r[i], x[i], 1e-9);
    }
    CTriRow singular[2] = {{0.0, 1.0, 1.0}, {1.0, 0.0, 0.0}};
    double r2[2] = {1.0, 1.0};
    EXPECT_EQ(SolveTridiagonal(singular, 2, r2), 0);
    CCyclicRow small[2] = {};
    EXPECT_EQ(SolveCyclicTridiagonal(small, 2, r2), 0);
}

TEST(SplinesTest, ParabolaThroughThreePoints) {
    CPointList out;
    ASSERT_EQ(SampleParabolaThrough3Points(L({{0, 0}, {50, 50}, {100, 0}}), 1.0, out), 1);
    EXPECT_GT(out.GetCount(), 3);
    EXPECT_EQ(out.GetHead(), CPoint(0, 0));
    EXPECT_EQ(out.GetTail(), CPoint(100, 0));
    EXPECT_TRUE(Contains(out, CPoint(50, 50)));
    // Every point of the parabola lies within the tolerance of the samples (plus rounding).
    for (int k = 0; k <= 100; ++k) {
        const double t = k / 100.0;
        const CPoint p = QuadBezierPoint(CDPoint(0, 0), CDPoint(50, 100), CDPoint(100, 0), t);
        EXPECT_LE(PointToPolylineDistance(p, out), 1.0 + 1.0) << t;
    }
    // Flat enough already: a copy.
    ASSERT_EQ(SampleParabolaThrough3Points(L({{0, 0}, {50, 1}, {100, 0}}), 5.0, out), 1);
    EXPECT_EQ(out, L({{0, 0}, {50, 1}, {100, 0}}));
    // A tolerance of 0 ends too, without rounded samples zigzagging back.
    ASSERT_EQ(SampleParabolaThrough3Points(L({{0, 0}, {50, 50}, {100, 0}}), 0.0, out), 1);
    int lastX = -1;
    for (const CPoint& p : out) {
        EXPECT_GT(p.x, lastX);
        lastX = p.x;
    }
    ASSERT_EQ(SampleParabolaThrough3Points(L({{0, 0}}), 1.0, out), 1);
    EXPECT_EQ(out, L({{0, 0}}));
    EXPECT_DOUBLE_EQ(QuadBezierParallelParam(CDPoint(0, 0), CDPoint(50, 100), CDPoint(100, 0), CPoint(0, 0),
                                             CPoint(10, 0)),
                     0.5);
    EXPECT_EQ(QuadBezierParallelParam(CDPoint(0, 0), CDPoint(50, 0), CDPoint(100, 0), CPoint(0, 0), CPoint(1, 1)),
              -1.0);
}

TEST(SplinesTest, KeyPointFittingStaysWithinTheDeviation) {
    // A dense outline sampled from a spline through a few points.
    CPointList samples;
    ASSERT_EQ(SplineThroughPoints(kWave, 0, 0.5, samples, 1), 1);
    CVertexList in;
    for (const CPoint& p : samples) in.AddTail(COutlineVertex(p.x, p.y, 100));
    const int s = 100;
    const double tol = s / 10.0;
    CVertexList out;
    ASSERT_EQ(FitCurveKeyPoints(s, in, tol, out), 1);
    ASSERT_GE(out.GetCount(), 2);
    EXPECT_EQ(out.GetHead(), COutlineVertex(0, 0, 0));
    EXPECT_EQ(out.GetTail(), COutlineVertex(1500, 0, 0));
    CPointList keys;
    for (POSITION p = out.GetHeadPosition(); p;) {
        const COutlineVertex& v = out.GetNext(p);
        if (p && v.tag != 0) {
            EXPECT_EQ(v.tag, 1);
        }
        keys.AddTail(v.Point());
    }
    EXPECT_LT(keys.GetCount(), samples.GetCount() / 4);
    CPointList spl;
    ASSERT_EQ(SplineThroughPoints(keys, 0, 0.5, spl, 1), 1);
    double dev;
    MaxNormalDeviation(s, samples, spl, dev);
    EXPECT_LE(dev, tol + 1.0);
    // Tagged vertices stay.
    POSITION mid = in.FindIndex(in.GetCount() / 2);
    in.GetAt(mid).tag = 3;
    ASSERT_EQ(FitCurveKeyPoints(s, in, tol, out), 1);
    bool kept = false;
    for (const COutlineVertex& v : out) kept = kept || (v.Point() == in.GetAt(mid).Point() && v.tag == 3);
    EXPECT_TRUE(kept);
    // Two vertices: a copy with plain ends.
    CVertexList two;
    two.AddTail(COutlineVertex(0, 0, 1));
    two.AddTail(COutlineVertex(5, 5, 3));
    ASSERT_EQ(FitCurveKeyPoints(s, two, tol, out), 1);
    EXPECT_EQ(out.GetHead().tag, 0);
    EXPECT_EQ(out.GetTail().tag, 0);
    // A straight outline needs only its ends.
    CVertexList straight;
    for (int x = 0; x <= 1000; x += 10) straight.AddTail(COutlineVertex(x, x / 2, 100));
    ASSERT_EQ(FitCurveKeyPoints(s, straight, tol, out), 1);
    EXPECT_EQ(out.GetCount(), 2);
}

TEST(SplinesTest, ClosedKeyPointFitting) {
    CPointList ring = L({{0, 0}, {1000, -100}, {1200, 800}, {300, 1000}, {0, 0}});
    CPointList samples;
    ASSERT_EQ(SplineThroughPoints(ring, 1, 0.5, samples, 1), 1);
    CVertexList in;
    for (const CPoint& p : samples) in.AddTail(COutlineVertex(p.x, p.y, 100));
    CVertexList out;
    ASSERT_EQ(FitClosedCurveKeyPoints(100, in, 10.0, out), 1);
    CPointList keys;
    for (const COutlineVertex& v : out) keys.AddTail(v.Point());
    ASSERT_GE(keys.GetCount(), 3);
    EXPECT_FALSE(keys.GetHead() == keys.GetTail());
    keys.AddTail(keys.GetHead());
    CPointList spl;
    ASSERT_EQ(SplineThroughPoints(keys, 1, 0.5, spl, 1), 1);
    spl.AddTail(spl.GetHead());
    samples.AddTail(samples.GetHead());
    double dev;
    MaxNormalDeviation(100, samples, spl, dev);
    EXPECT_LE(dev, 10.0 + 1.0);
    CPointList k;
    EXPECT_EQ(FitClosedKeyPointsToSamples(100, L({{0, 0}, {1, 1}}), 10.0, k), 0);
    EXPECT_EQ(FitKeyPointsToSamples(100, L({{0, 0}, {1, 1}}), 10.0, k), 0);
}

// Damaged outlines of outside data: tens of thousands of jittering points, a
// few points at far-apart huge coordinates, every point kept. The fit ends
// (a hang is the test's time limit), keeps both ends and every kept point,
// adds points only within the outline's box and never more than it has.
TEST(SplinesTest, KeyPointFittingOfDamagedOutlinesIsBounded) {
    struct Case {
        const char* what;
        CVertexList in;
    };
    std::vector<Case> cases(3);
    cases[0].what = "jitter";
    for (int i = 0; i < 60000; ++i) cases[0].in.AddTail(COutlineVertex(i * 7, (i * 7919 % 13) * 40 - 260, 100));
    cases[1].what = "huge zigzag";
    for (int i = 0; i < 400; ++i)
        cases[1].in.AddTail(COutlineVertex(i * 4000000 - 800000000, (i % 2 ? 1 : -1) * 900000000 + i * 17, 100));
    cases[2].what = "all kept";
    for (int i = 0; i < 30000; ++i) cases[2].in.AddTail(COutlineVertex(i * 5, (i % 3) * 50, 1));
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        CRect box(c.in.GetHead().x, c.in.GetHead().y, c.in.GetHead().x, c.in.GetHead().y);
        for (const COutlineVertex& v : c.in)
            box = CRect(std::min<int>(box.left, v.x), std::min<int>(box.top, v.y), std::max<int>(box.right, v.x),
                        std::max<int>(box.bottom, v.y));
        for (bool closed : {false, true}) {
            SCOPED_TRACE(closed);
            CVertexList out;
            ASSERT_EQ(closed ? FitClosedCurveKeyPoints(100, c.in, 10, out) : FitCurveKeyPoints(100, c.in, 10, out), 1);
            ASSERT_GE(out.GetCount(), 2);
            EXPECT_LE(out.GetCount(), c.in.GetCount());
            if (!closed) {
                EXPECT_EQ(out.GetHead().Point(), c.in.GetHead().Point());
                EXPECT_EQ(out.GetTail().Point(), c.in.GetTail().Point());
            }
            int kept = 0, keptIn = 0;
            for (const COutlineVertex& v : c.in) keptIn += v.tag == 1 || v.tag == 3;
            for (const COutlineVertex& v : out) {
                EXPECT_TRUE(v.x >= box.left && v.x <= box.right && v.y >= box.top && v.y <= box.bottom)
                    << v.x << "," << v.y;
                kept += v.tag == 1 || v.tag == 3;
            }
            EXPECT_GE(kept, keptIn - 2);  // the ends of an open outline are plain
        }
    }
}

TEST(SplinesTest, MaxNormalDeviation) {
    double dev = -1;
    const CPoint p = MaxNormalDeviation(100, L({{0, 0}, {50, 0}, {100, 30}, {150, 0}, {200, 0}}),
                                        L({{0, 0}, {200, 0}}), dev);
    EXPECT_EQ(p, CPoint(100, 30));
    EXPECT_NEAR(dev, 30.0, 0.5);
    EXPECT_EQ(MaxNormalDeviation(100, L({{0, 0}, {200, 0}}), L({{0, 0}, {200, 0}}), dev), CPoint(0, 0));
    EXPECT_EQ(dev, 0.0);
    MaxNormalDeviation(100, CPointList(), L({{0, 0}}), dev);
    EXPECT_EQ(dev, 0.0);
}

// The sampler keeps the records still ahead of it on a stack; the plain one
// refines a linked list in place. Both must give the same samples bit for bit,
// in the same order, with the same knot marks, on smooth curves, curves that
// double back and spikes, with and without a cap on a span's samples (the cap
// leaves the stack's unvisited records in the output as the list held them).
TEST(SplinesTest, StackedSamplerMatchesTheListSamplerSampleForSample) {
    std::mt19937 rng(4711);
    struct Case {
        double tol;
        std::size_t maxPerSpan;
    };
    const Case cases[] = {{0.1, std::size_t{1} << 20}, {0.5, std::size_t{1} << 20}, {3.0, std::size_t{1} << 20},
                          {40.0, std::size_t{1} << 20}, {0.5, 1},  {0.5, 2}, {0.5, 5}, {2.0, 16}};
    bool capBound = false;
    for (int round = 0; round < 60; ++round) {
        const int closed = round % 3 == 0;
        const int count = 3 + static_cast<int>(rng() % 12);
        std::vector<CPoint> p;
        const int spread = round % 4 == 1 ? 40 : 20000;  // small: sharp turns and repeats nearby
        for (int i = 0; i < count; ++i)
            p.push_back(CPoint(static_cast<int>(rng() % spread) - spread / 2, static_cast<int>(rng() % spread) - spread / 2));
        if (closed) p.push_back(p.front());
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "round " << round << " tol " << c.tol << " cap " << c.maxPerSpan);
            std::vector<CDPoint> fast, plain;
            std::vector<char> fastKnot, plainKnot;
            const int builtFast = SplineSamplesThrough(p, closed, c.tol, fast, fastKnot, c.maxPerSpan);
            const int builtPlain = SplineSamplesThroughPlain(p, closed, c.tol, plain, plainKnot, c.maxPerSpan);
            ASSERT_EQ(builtFast, builtPlain);
            ASSERT_EQ(fast.size(), plain.size());
            for (std::size_t i = 0; i < fast.size(); ++i) {
                ASSERT_EQ(fast[i].x, plain[i].x) << i;
                ASSERT_EQ(fast[i].y, plain[i].y) << i;
            }
            EXPECT_EQ(fastKnot, plainKnot);
            if (c.maxPerSpan < 8 && builtFast) {
                std::vector<CDPoint> uncapped;
                std::vector<char> uncappedKnot;
                SplineSamplesThrough(p, closed, c.tol, uncapped, uncappedKnot, std::size_t{1} << 20);
                if (uncapped.size() > fast.size()) capBound = true;
            }
        }
    }
    EXPECT_TRUE(capBound) << "no case had its samples capped";
}
