// Tapered dart geometry: the opening and waist points across the axis (also
// on a turned axis, and the 10-unit extent of zero values), the previewed
// outline, the border normal (at a point inside a segment and at the
// polyline's first point) and the dimensions measured from picked points.
#include "geometry/TaperedDartGeometry.h"

#include "geometry/Distances.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

std::vector<CPoint> Points(const CPointList& list) {
    std::vector<CPoint> out;
    for (POSITION pos = list.GetHeadPosition(); pos;) out.push_back(list.GetNext(pos));
    return out;
}

}  // namespace

TEST(TaperedDartGeometry, PointsLieAcrossTheAxisAndZeroValuesKeepAnExtent) {
    struct Case {
        int d1, w1, w2;
        CPoint o1, o2, k1, k2;
    };
    const Case cases[] = {
        {5000, 2000, 1000, {-1000, 0}, {1000, 0}, {-500, 5000}, {500, 5000}},
        {0, 2000, 1000, {-1000, 0}, {1000, 0}, {-500, 10}, {500, 10}},   // waist 10 units from P
        {5000, 2000, 0, {-1000, 0}, {1000, 0}, {-10, 5000}, {10, 5000}},  // half-width 10
        {5000, 0, 1000, {-10, 0}, {10, 0}, {-500, 5000}, {500, 5000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.d1 << " " << c.w1 << " " << c.w2);
        const CTaperedDartPoints pts = TaperedDartPointsInSize({0, 0}, {0, 10000}, c.d1, c.w1, c.w2);
        EXPECT_EQ(pts.o1, c.o1);
        EXPECT_EQ(pts.o2, c.o2);
        EXPECT_EQ(pts.k1, c.k1);
        EXPECT_EQ(pts.k2, c.k2);
    }
    // A turned axis (30 degrees) away from the origin: the same distances,
    // the waist points square to the axis.
    const CPoint p(1234, -567);
    const double t = 30.0 * std::acos(-1.0) / 180.0;
    const CPoint a(p.x + static_cast<int>(std::lround(10000 * std::cos(t))), p.y + static_cast<int>(std::lround(10000 * std::sin(t))));
    const CTaperedDartPoints pts = TaperedDartPointsInSize(p, a, 4000, 3000, 1200);
    const CPoint m((pts.k1.x + pts.k2.x) / 2, (pts.k1.y + pts.k2.y) / 2);
    EXPECT_NEAR(PointDistance(p, m), 4000, 1);
    EXPECT_NEAR(PointDistance(pts.k1, pts.k2), 1200, 2);
    EXPECT_NEAR(PointDistance(pts.o1, pts.o2), 3000, 2);
    EXPECT_EQ(pts.o1.x + pts.o2.x, 2 * p.x);
    const double dot = static_cast<double>(pts.k1.x - m.x) * (a.x - p.x) + static_cast<double>(pts.k1.y - m.y) * (a.y - p.y);
    EXPECT_NEAR(dot / (PointDistance(pts.k1, m) * 10000.0), 0.0, 1e-3);
}

TEST(TaperedDartGeometry, PreviewRunsFromTheOpeningOverTheApex) {
    const std::vector<CPoint> expected{{-1000, 0}, {-500, 5000}, {0, 10000}, {500, 5000}, {1000, 0}};
    EXPECT_EQ(Points(TaperedDartPreview({0, 0}, {0, 20000}, 2000, 1000, 5000, 10000)), expected);
    EXPECT_EQ(Points(TaperedDartPreview({0, 0}, {0, 20000}, -2000, -1000, -5000, -10000)), expected);
    EXPECT_TRUE(TaperedDartPreview({0, 0}, {0, 20000}, 2000, 0, 5000, 10000).IsEmpty());
    EXPECT_TRUE(TaperedDartPreview({0, 0}, {0, 20000}, 2000, 1000, 5000, 0).IsEmpty());
}

TEST(TaperedDartGeometry, BorderNormalInsideASegmentAndAtTheFirstPoint) {
    const CPointList square{{0, 0}, {10000, 0}, {10000, 10000}, {0, 10000}, {0, 0}};
    CPoint from, to;
    ASSERT_EQ(BorderNormalAt(100, square, {5000, 0}, 10, &from, &to), 1);
    EXPECT_EQ(from, CPoint(4990, 0));
    EXPECT_EQ(to, CPoint(4990, 20));  // square to the side
    ASSERT_EQ(BorderNormalAt(100, square, {0, 0}, 10, &from, &to), 1);
    EXPECT_EQ(from, CPoint(0, 10));  // before the polyline's end
    EXPECT_EQ(to, CPoint(10, 20));   // the corner's bisector
    EXPECT_EQ(BorderNormalAt(100, square, {5000, 5000}, 10, &from, &to), 0);
}

TEST(TaperedDartGeometry, MeasuresTheDimensionsFromAWaistPoint) {
    struct Case {
        CPoint w;
        bool onAxis;
        int d1, w2;
    };
    const Case cases[] = {
        {{0, 4000}, true, 4000, 0},
        {{3, 4000}, true, 4000, 0},  // within the location tolerance
        {{300, 4000}, false, 4000, 600},
        {{-250, 12000}, false, 12000, 500},  // beyond the apex, on the line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w.x << "," << c.w.y);
        const CTaperedDartMeasure m = MeasureTaperedDartInSize(100, {0, 0}, {0, 10000}, c.w);
        EXPECT_EQ(m.onAxis, c.onAxis);
        EXPECT_EQ(m.d1, c.d1);
        EXPECT_EQ(m.d2, 10000);
        EXPECT_EQ(m.w2, c.w2);
    }
}

// The apex moves onto the perpendicular through the opening's middle; the
// waist points stand square to the new axis at the waist point's distance.
TEST(TaperedDartGeometry, FourPointsMoveTheApexOntoTheOpeningsPerpendicular) {
    struct Case {
        CPoint p1, p2, apex, waist;
        CPoint movedApex, q1, q2, q3;
        int w1, w2, d1, d2;
    };
    const Case cases[] = {
        {{-1000, 0}, {1000, 0}, {700, 10000}, {-300, 4000}, {0, 10000}, {-300, 4000}, {300, 4000}, {0, 4000}, 2000, 600, 4000, 10000},
        {{0, 0}, {2000, 0}, {1000, -8000}, {1500, -3000}, {1000, -8000}, {1500, -3000}, {500, -3000}, {1000, -3000}, 2000, 1000, 3000, 8000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.apex.x << "," << c.apex.y);
        const CFourPointDart d = FourPointDartInSize(c.p1, c.p2, c.apex, c.waist);
        EXPECT_EQ(d.apex, c.movedApex);
        EXPECT_EQ(d.q3, c.q3);
        EXPECT_EQ(d.w1, c.w1);
        EXPECT_EQ(d.w2, c.w2);
        EXPECT_EQ(d.d1, c.d1);
        EXPECT_EQ(d.d2, c.d2);
        EXPECT_EQ(d.q1, c.q1);
        EXPECT_EQ(d.q2, c.q2);
    }
    // An opening of no width leaves the apex where it was picked.
    const CFourPointDart none = FourPointDartInSize({500, 500}, {500, 500}, {900, 7000}, {800, 3000});
    EXPECT_EQ(none.apex, CPoint(900, 7000));
}
