// Key points against sample polylines.
#include "geometry/KeyPoints.h"

#include "geometry/RectMapping.h"
#include "geometry/Splines.h"

#include "GeometryTestPrint.h"
#include "PointLists.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A dense sample polyline: the spline through a few points, sampled finely.
CPointList Samples(const CPointList& through, int closed) {
    CPointList out;
    SplineThroughPoints(through, closed, 0.5, out, 1);
    if (closed) out.AddTail(out.GetHead());
    return out;
}

double WorstSample(const CPointList& samples, const CPointList& keys, int closed) {
    CPointList spl;
    SplineThroughPoints(keys, closed, 0.5, spl, 1);
    if (closed) spl.AddTail(spl.GetHead());
    double worst = 0;
    for (const CPoint& p : samples) worst = std::max(worst, PointToPolylineDistance(p, spl));
    return worst;
}

}  // namespace

TEST(KeyPointsTest, SplitAndFarthest) {
    const CPointList samples = L({{0, 0}, {10, 5}, {20, 0}, {30, 8}, {40, 0}});
    CPointListArray pieces;
    SplitPolylineAtPoints(samples, L({{0, 0}, {20, 0}, {40, 0}}), pieces);
    ASSERT_EQ(pieces.GetSize(), 2);
    EXPECT_EQ(pieces[0], L({{0, 0}, {10, 5}, {20, 0}}));
    EXPECT_EQ(pieces[1], L({{20, 0}, {30, 8}, {40, 0}}));
    SplitPolylineAtPoints(samples, L({{0, 0}, {40, 0}}), pieces);  // keys at the ends start no empty piece
    ASSERT_EQ(pieces.GetSize(), 1);
    EXPECT_EQ(pieces[0], samples);
    SplitPolylineAtPoints(samples, CPointList(), pieces);
    ASSERT_EQ(pieces.GetSize(), 1);
    SplitPolylineAtPoints(CPointList(), samples, pieces);
    EXPECT_EQ(pieces.GetSize(), 0);

    CPoint far;
    EXPECT_DOUBLE_EQ(FarthestFromChord(samples, far), 8.0);
    EXPECT_EQ(far, CPoint(30, 8));
    EXPECT_DOUBLE_EQ(FarthestFromChord(L({{0, 0}, {5, 0}, {10, 0}}), far), 0.0);
    EXPECT_EQ(FarthestFromChord(L({{0, 0}, {5, 5}}), far), -1.0);
    EXPECT_EQ(far, CPoint(0, 0));
    EXPECT_DOUBLE_EQ(FarthestFromChord(L({{0, 0}, {3, 4}, {0, 0}}), far), 5.0);  // closed: from the first point

    CPointList keys = L({{0, 0}, {20, 0}, {40, 0}});
    ASSERT_EQ(InsertFarthestKeyPoint(samples, keys), 1);
    EXPECT_EQ(keys, L({{0, 0}, {20, 0}, {30, 8}, {40, 0}}));
    CPointList all(samples);
    EXPECT_EQ(InsertFarthestKeyPoint(samples, all), 0);
    CPointList one = L({{0, 0}});
    EXPECT_EQ(InsertFarthestKeyPoint(samples, one), 0);
}

TEST(KeyPointsTest, FitOpenSamples) {
    CPointList keys;
    // Three samples: the samples themselves.
    EXPECT_EQ(FitSplineKeyPointsEx(100, L({{0, 0}, {5, 5}, {9, 0}}), keys, 0.5, 10, 0, CPoint(), 0, CPoint(), 1, 0),
              0);
    EXPECT_EQ(keys, L({{0, 0}, {5, 5}, {9, 0}}));
    // A straight line: its two ends.
    keys.RemoveAll();
    ASSERT_EQ(FitSplineKeyPointsEx(100, L({{0, 0}, {100, 0}, {200, 0}, {300, 0}, {400, 0}}), keys, 0.5, 10, 0,
                                   CPoint(), 0, CPoint(), 1, 0),
              1);
    EXPECT_EQ(keys, L({{0, 0}, {400, 0}}));
    // A wave: few keys. Without history every sample lies within the tolerance of
    // their spline; with it the subdivision may settle for its best list within
    // ten times the tolerance (keys 10 mm apart cannot follow the sharp crest).
    const CPointList samples = Samples(L({{0, 0}, {3000, 4000}, {7000, -2000}, {12000, 3000}, {15000, 0}}), 0);
    keys.RemoveAll();
    ASSERT_EQ(FitSplineKeyPointsEx(100, samples, keys, 0.5, 10, 0, CPoint(), 0, CPoint(), 1, 1), 1);
    EXPECT_EQ(keys.GetHead(), samples.GetHead());
    EXPECT_EQ(keys.GetTail(), samples.GetTail());
    EXPECT_LT(keys.GetCount(), samples.GetCount() / 3);
    EXPECT_LE(WorstSample(samples, keys, 0), 10.0);
    keys.RemoveAll();
    ASSERT_EQ(FitSplineKeyPointsEx(100, samples, keys, 0.5, 10, 0, CPoint(), 0, CPoint(), 1, 0), 1);
    EXPECT_LE(WorstSample(samples, keys, 0), 10.0 * 10.0);
    // Keys that are not samples are dropped.
    CPointList given = L({{1, 1}, {2, 2}});
    ASSERT_EQ(FitSplineKeyPointsEx(100, samples, given, 0.5, 10, 0, CPoint(), 0, CPoint(), 1, 1), 1);
    EXPECT_EQ(given.Find(CPoint(1, 1)), nullptr);
}

TEST(KeyPointsTest, FitClosedSamplesStartsFromThirds) {
    CPointList circle;
    for (int k = 0; k < 360; k += 2)
        circle.AddTail(CPoint(static_cast<int>(std::lround(5000 * std::cos(k * 3.14159265358979 / 180))),
                              static_cast<int>(std::lround(5000 * std::sin(k * 3.14159265358979 / 180)))));
    circle.AddTail(circle.GetHead());
    CPointList keys;
    ASSERT_EQ(FitSplineKeyPointsEx(100, circle, keys, 0.5, 700, 0, CPoint(), 0, CPoint(), 1, 0), 1);
    ASSERT_EQ(keys.GetCount(), 4);
    EXPECT_EQ(keys.GetHead(), circle.GetHead());
    EXPECT_EQ(keys.GetTail(), circle.GetHead());
    POSITION p = keys.FindIndex(1);
    EXPECT_NEAR(std::atan2(keys.GetAt(p).y, keys.GetAt(p).x), 2.0944, 0.05);  // a third of the way round
    keys.RemoveAll();
    ASSERT_EQ(FitSplineKeyPointsEx(100, circle, keys, 0.5, 5, 0, CPoint(), 0, CPoint(), 1, 1), 1);
    EXPECT_LE(WorstSample(circle, keys, 1), 5.0);
}

TEST(KeyPointsTest, SubdivisionRespectsTheSpacing) {
    const CPointList samples = Samples(L({{0, 0}, {3000, 4000}, {7000, -2000}, {12000, 3000}, {15000, 0}}), 0);
    CPointList keys;
    ASSERT_EQ(FitKeyPointsBySubdivision(samples, keys, 0.5, 10, 100, 0, CPoint(), 0, CPoint(), 1, 1), 1);
    CPointList spl;
    SplineThroughPoints(keys, 0, 0.5, spl, 1);
    EXPECT_LT(MaxDeviationFrom(samples, spl), 10.0);
    // Keys 10 mm apart cannot meet 10 units: the best earlier list, within 10 × tol.
    keys.RemoveAll();
    ASSERT_EQ(FitKeyPointsBySubdivision(samples, keys, 0.5, 10, 1000, 0, CPoint(), 0, CPoint(), 1, 0), 1);
    SplineThroughPoints(keys, 0, 0.5, spl, 1);
    const double dev = MaxDeviationFrom(samples, spl);
    EXPECT_GE(dev, 10.0);
    EXPECT_LT(dev, 100.0);
    // No piece gets keys closer than the spacing: about 15000 / 1000 keys at most.
    EXPECT_LE(keys.GetCount(), 2 + 22);
    // A spacing of a whole length allows no key inside: no success within the
    // tolerance, but the best earlier list (the ends) only when within 10 × tol.
    keys.RemoveAll();
    EXPECT_EQ(FitKeyPointsBySubdivision(samples, keys, 0.5, 10, 1e9, 0, CPoint(), 0, CPoint(), 1, 0), 0);
    keys.RemoveAll();
    EXPECT_EQ(FitKeyPointsBySubdivision(samples, keys, 0.5, 600, 1e9, 0, CPoint(), 0, CPoint(), 1, 0), 1);
    EXPECT_EQ(keys, L({samples.GetHead(), samples.GetTail()}));
    keys.RemoveAll();
    EXPECT_EQ(FitKeyPointsBySubdivision(samples, keys, 0.5, 600, 1e9, 0, CPoint(), 0, CPoint(), 1, 1), 0);
    EXPECT_EQ(FitKeyPointsBySubdivision(L({{0, 0}, {1, 1}, {2, 0}}), keys, 0.5, 1, 10, 0, CPoint(), 0, CPoint(), 1,
                                        0),
              0);
    keys.RemoveAll();
    EXPECT_EQ(FitKeyPointsBySubdivision(samples, keys, 0.5, 10, 0.0, 0, CPoint(), 0, CPoint(), 1, 1), 0);
    // Few samples across the whole model range: the spacing alone would allow
    // hundreds of thousands of keys a piece, each pass a spline through all
    // of them; a piece gets no more keys than it has samples.
    const CPointList wide = L({{-(1 << 28), 0}, {-(1 << 27), 1 << 27}, {0, -(1 << 28)}, {1 << 27, 1 << 28},
                               {(1 << 28) - 5, 0}});
    for (const int keepNoHistory : {0, 1}) {
        keys.RemoveAll();
        FitKeyPointsBySubdivision(wide, keys, 0.5, 1, 1000, 0, CPoint(), 0, CPoint(), 1, keepNoHistory);
        EXPECT_LE(keys.GetCount(), wide.GetCount());
    }
}
