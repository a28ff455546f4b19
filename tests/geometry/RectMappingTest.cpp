// Rectangle tests, mapping, nearest points, normals, straightness and distances.
#include "geometry/RectMapping.h"

#include "GeometryTestPrint.h"
#include "PointLists.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <vector>

namespace {

std::vector<CRect> V(const CRectList& l) {
    std::vector<CRect> v;
    for (const CRect& r : l) v.push_back(r);
    return v;
}

}  // namespace

TEST(RectMappingTest, ClipSegmentToRect) {
    const CRect rect(0, 0, 100, 100);
    struct Case {
        const char* name;
        CPoint p1, p2;
        int want;
        CPoint w1, w2;
    } cases[] = {
        {"vertical on the right edge touches", {100, -50}, {100, 50}, 1, {100, 0}, {100, 50}},
        {"vertical beyond the right edge", {101, -50}, {101, 50}, 0, {101, -50}, {101, 50}},
        {"vertical keeps its direction", {50, 150}, {50, 20}, 1, {50, 100}, {50, 20}},
        {"horizontal cut", {-20, 10}, {200, 10}, 1, {0, 10}, {100, 10}},
        {"steep inside moves to top and bottom", {40, 10}, {50, 90}, 1, {39, 0}, {51, 100}},
        {"steep reversed", {50, 90}, {40, 10}, 1, {51, 100}, {39, 0}},
        {"flat crossing", {-50, 0}, {150, 20}, 1, {0, 5}, {100, 15}},
        {"oblique outside", {120, 0}, {200, 40}, 0, {120, 0}, {200, 40}},
        {"single point inside", {5, 5}, {5, 5}, 1, {5, 5}, {5, 5}},
        {"single point on the right edge", {100, 5}, {100, 5}, 0, {100, 5}, {100, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPoint a = c.p1, b = c.p2;
        EXPECT_EQ(ClipSegmentToRect(rect, a, b), c.want);
        EXPECT_EQ(a, c.w1);
        EXPECT_EQ(b, c.w2);
    }
}

TEST(RectMappingTest, PolylineAgainstRect) {
    const CRect rect(0, 0, 100, 100);
    EXPECT_EQ(PolylineIntersectsRect(rect, L({{-50, 50}, {-10, 50}})), 0);
    EXPECT_EQ(PolylineIntersectsRect(rect, L({{-50, 50}, {150, 50}})), 1);
    EXPECT_EQ(PolylineIntersectsRect(rect, L({{50, 50}})), 1);
    EXPECT_EQ(PolylineIntersectsRect(rect, CPointList()), 0);
    // The polyline's box (half-open) only touches the right edge: no hit.
    EXPECT_EQ(PolylineIntersectsRect(rect, L({{100, 10}, {120, 90}})), 0);
    EXPECT_EQ(PolylineIntersectsRectPts(L({{10, 10}, {20, 20}}), 15, 0, 0, 15), 1);
}

TEST(RectMappingTest, SortRectsByRightBottom) {
    CRectList in;
    in.AddTail(CRect(0, 0, 30, 10));
    in.AddTail(CRect(0, 0, 10, 50));
    in.AddTail(CRect(0, 0, 12, 20));
    in.AddTail(CRect(0, 5, 10, 40));
    CRectList out;
    SortRectsByRightBottom(in, 0, out);
    EXPECT_EQ(V(out), (std::vector<CRect>{{0, 0, 10, 50}, {0, 5, 10, 40}, {0, 0, 12, 20}, {0, 0, 30, 10}}));
    SortRectsByRightBottom(in, 5, in);  // rights within 5 are equal: the bottom decides
    EXPECT_EQ(V(in), (std::vector<CRect>{{0, 0, 12, 20}, {0, 5, 10, 40}, {0, 0, 10, 50}, {0, 0, 30, 10}}));
    int minX = 5, minY = 5, maxX = 5, maxY = 5;
    ExtendBounds(-3, 9, minX, minY, maxX, maxY);
    EXPECT_EQ(CRect(minX, minY, maxX, maxY), CRect(-3, 5, 5, 9));
}

TEST(RectMappingTest, MappingMovesReferenceOntoTarget) {
    const CPointList line = L({{0, 0}, {100, 0}, {100, 50}});
    CPointList out;
    MapPolylineSimilar(CPoint(0, 0), CPoint(100, 0), CPoint(0, 200), line, out);
    EXPECT_EQ(out, L({{0, 0}, {0, 200}, {-100, 200}}));
    MapPolylineStretch(CPoint(0, 0), CPoint(100, 0), CPoint(0, 200), line, out);
    EXPECT_EQ(out, L({{0, 0}, {0, 200}, {-50, 200}}));
    MapPolylineSimilar(CPoint(0, 0), CPoint(100, 0), CPoint(300, 0), line, out);  // same ray: scale only
    EXPECT_EQ(out, L({{0, 0}, {300, 0}, {300, 150}}));
    CPointList same(line);
    MapPolylineSimilar(CPoint(0, 0), CPoint(0, 0), CPoint(5, 5), same, same);
    EXPECT_EQ(same, line);
}

TEST(RectMappingTest, NearestPoints) {
    int dist = 0;
    EXPECT_EQ(NearestPointInList(0, 0, L({{3, 4}, {-4, 3}, {10, 10}}), dist), CPoint(3, 4));
    EXPECT_EQ(dist, 5);
    EXPECT_EQ(NearestPointInList(0, 0, CPointList(), dist), CPoint(0, 0));
    EXPECT_EQ(dist, 2147483647);
    CPoint a, b;
    EXPECT_EQ(NearestPointPair(L({{0, 0}, {50, 50}}), L({{53, 54}, {0, 20}}), a, b), 5);
    EXPECT_EQ(a, CPoint(50, 50));
    EXPECT_EQ(b, CPoint(53, 54));
    EXPECT_EQ(NearestPointPair(CPointList(), L({{1, 1}}), a, b), 2147483647);
}

TEST(RectMappingTest, IsPointBeforeInsertsIntoTheCallersList) {
    CPointList line = L({{0, 0}, {100, 0}, {200, 0}});
    EXPECT_EQ(IsPointBeforeOnPolyline(100, line, 50, 0, 150, 3), 1);
    EXPECT_EQ(line, L({{0, 0}, {50, 0}, {100, 0}, {150, 0}, {200, 0}}));
    EXPECT_EQ(IsPointBeforeOnPolyline(100, line, 150, 0, 50, 0), 0);
    EXPECT_EQ(IsPointBeforeOnPolyline(100, line, 150, 50, 50, 0), 0);  // not on it
}

TEST(RectMappingTest, NormalsAndTangents) {
    double a, b, c;
    const CPointList line = L({{0, 0}, {100, 0}, {200, 0}});
    ASSERT_EQ(NormalLineOnPolyline(100, line, 50, 0, 10, a, b, c), 1);
    EXPECT_NEAR(b, 0.0, 1e-9);  // a vertical line through (50, 0)
    EXPECT_NEAR(a * 50 + b * 77 + c, 0.0, 1e-9);
    ASSERT_EQ(TangentLineOnPolyline(100, line, 50, 0, 10, a, b, c), 1);
    EXPECT_NEAR(b * 0 + a * 123 + c, 0.0, 1e-6);  // the line y = 0
    // At the first point the normal of the chord to the point ahead.
    ASSERT_EQ(NormalLineOnPolyline(100, L({{0, 0}, {100, 100}}), 0, 0, 10, a, b, c), 1);
    EXPECT_NEAR(a * 10 + b * -10 + c, 0.0, 1e-6);
    EXPECT_EQ(NormalLineOnPolyline(100, line, 50, 30, 10, a, b, c), 0);
    EXPECT_EQ(NormalLineOnPolyline(100, L({{0, 0}}), 0, 0, 10, a, b, c), 0);
    // At a square's corner the normal of the outline bisects the corner.
    const CPointList square = L({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    ASSERT_EQ(NormalLineOnOutline(100, square, 100, 100, 10, a, b, c), 1);
    EXPECT_NEAR(a * 50 + b * 50 + c, 0.0, 1e-6);
    ASSERT_EQ(TangentLineOnOutline(100, square, 50, 100, 10, a, b, c), 1);
    EXPECT_NEAR(a * 0 + b * 100 + c, 0.0, 1e-6);
    EXPECT_EQ(TangentLineOnOutline(100, square, 50, 50, 10, a, b, c), 0);
}

TEST(RectMappingTest, StraightnessAndSnapping) {
    EXPECT_EQ(IsNearlyStraight(L({{0, 0}, {50, 3}, {100, 0}}), 3.0), 1);  // exactly tol still counts
    EXPECT_EQ(IsNearlyStraight(L({{0, 0}, {50, 4}, {100, 0}}), 3.0), 0);
    EXPECT_EQ(IsNearlyStraight(L({{0, 0}, {50, -4}, {100, 0}}), 3.0), 0);
    EXPECT_EQ(IsNearlyStraight(L({{0, 0}, {7, 9}}), 0.0), 1);
    EXPECT_EQ(IsNearlyStraight(L({{0, 0}}), 1.0), 0);
    CPoint out;
    ASSERT_EQ(SnapToAxisLine(0, 0, 100, 3, 5.0, out), 1);
    EXPECT_EQ(out, CPoint(100, 0));
    ASSERT_EQ(SnapToAxisLine(0, 0, -4, -100, 5.0, out), 1);
    EXPECT_EQ(out, CPoint(0, -100));
    EXPECT_EQ(SnapToAxisLine(0, 0, 100, 100, 5.0, out), 0);
}

TEST(RectMappingTest, DistancesAndDeviations) {
    const CPointList line = L({{0, 0}, {100, 0}});
    EXPECT_DOUBLE_EQ(PointToPolylineDistance(CPoint(50, 7), line), 7.0);
    EXPECT_DOUBLE_EQ(PointToPolylineDistance(CPoint(103, 4), line), 5.0);
    EXPECT_EQ(PointToPolylineDistance(CPoint(1, 1), L({{0, 0}})), DBL_MAX);
    const std::vector<CPoint> arr = {{0, 0}, {100, 0}};
    EXPECT_DOUBLE_EQ(PointToPolylineArrayDistance(CPoint(50, 7), arr.data(), 2), 7.0);
    EXPECT_DOUBLE_EQ(PointToPolylineArrayDistance(CPoint(3, 4), arr.data(), 1), 5.0);
    EXPECT_EQ(PointToPolylineArrayDistance(CPoint(3, 4), nullptr, 1), DBL_MAX);
    const CPointList bump = L({{0, 0}, {50, 10}, {100, 0}});
    EXPECT_DOUBLE_EQ(MaxDeviationFrom(bump, line), 10.0);
    EXPECT_DOUBLE_EQ(MaxDeviationBetween(line, bump), 10.0);
    EXPECT_DOUBLE_EQ(MaxDeviationBetween(bump, bump), 0.0);
    EXPECT_EQ(MaxDeviationFrom(CPointList(), line), DBL_MAX);
}
