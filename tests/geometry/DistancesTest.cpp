// Lengths, areas, boxes, rectangles and the segment helpers.
#include "geometry/Distances.h"
#include "GeometryTestPrint.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Pins the results of the length, area, box and segment helpers on inputs small enough to work out
// by hand. The tests share no state and can run in any order. Between them they fix the
// conventions callers rely on: empty lists give zero, rectangles reach one past their largest
// point, and segments of no length have a defined answer. Values near the limits of int check that
// the arithmetic does not wrap.
TEST(LengthTest, PolylinesAndPerimeters) {
    double exact = -1;
    EXPECT_EQ(PolylineLengthEx(CPointList{}, exact), 0);
    EXPECT_EQ(exact, 0.0);
    EXPECT_EQ(PolylineLength(CPointList{{4, 4}}), 0);
    EXPECT_EQ(PolygonPerimeter(CPointList{{4, 4}}), 0);
    EXPECT_EQ(PolylineLengthEx(CPointList{{0, 0}, {3, 4}, {3, 5}}, exact), 6);
    EXPECT_DOUBLE_EQ(exact, 6.0);
    EXPECT_EQ(PolylineLengthEx(CPointList{{0, 0}, {1, 1}}, exact), 1);
    EXPECT_DOUBLE_EQ(exact, std::sqrt(2.0));
    const CPointList square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    EXPECT_EQ(PolylineLength(square), 30);
    EXPECT_EQ(PolygonPerimeterEx(square, exact), 40);
    EXPECT_DOUBLE_EQ(exact, 40.0);
    // A list that repeats its first point: the perimeter is the open length.
    const CPointList closed{{0, 0}, {10, 0}, {10, 10}, {0, 0}};
    EXPECT_EQ(PolygonPerimeterEx(closed, exact), PolylineLength(closed));
    EXPECT_EQ(PointDistanceEx(0, 0, 1, 2, exact), 2);
    EXPECT_DOUBLE_EQ(exact, std::sqrt(5.0));
    // The true distance, 4294967295, does not fit an int; the expected result is held at
    // 2147483646 instead of wrapping.
    EXPECT_EQ(PointDistance(CPoint(-2147483647 - 1, 0), CPoint(2147483647, 0)), 2147483646);
}

TEST(AreaTest, SignedAndAbsolute) {
    const CPointList ccw{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    // The same square in the opposite order: the sign follows the direction of travel, the size
    // does not change.
    const CPointList cw{{0, 10}, {10, 10}, {10, 0}, {0, 0}};
    EXPECT_EQ(PolygonSignedArea(ccw), 100.0);
    EXPECT_EQ(PolygonSignedArea(cw), -100.0);
    EXPECT_EQ(PolygonArea(ccw), 100.0);
    EXPECT_EQ(PolygonArea(cw), 100.0);
    EXPECT_EQ(PolygonArea(CPointList{{0, 0}, {10, 10}}), 0.0);
    EXPECT_EQ(PolygonSignedArea(CPointList{{0, 0}, {10, 10}}), 0.0);
    EXPECT_EQ(PolygonArea(CPointList{{0, 0}, {10, 0}, {0, 5}}), 25.0);
}

TEST(BoxTest, PointsInBoxesAndRectangles) {
    EXPECT_EQ(IsPointInBox(5, 5, 10, 10, 0, 0), 1);
    // A point on the edge counts as inside, and the line above gives the corners in reverse, so
    // their order does not matter.
    EXPECT_EQ(IsPointInBox(10, 5, 0, 0, 10, 10), 1);
    EXPECT_EQ(IsPointInBox(11, 5, 0, 0, 10, 10), 0);
    EXPECT_EQ(IsBetweenPoints(5, -1, 0, 0, 10, 10), 0);
    // Right and bottom are one past the largest coordinate: x from 2 to 10 gives 2 and 11, y from
    // 3 to 7 gives 3 and 8. A single point therefore has a 1 by 1 rectangle, not an empty one.
    EXPECT_EQ(RectFromPoints(10, 3, 2, 7), CRect(2, 3, 11, 8));
    EXPECT_EQ(BoundingRectOfPoints(CPointList{{5, 7}}), CRect(5, 7, 6, 8));
    EXPECT_EQ(BoundingRectOfPoints(CPointList{}), CRect(0, 0, 0, 0));
    EXPECT_EQ(PointListExtent(CPointList{{5, 7}, {-3, 9}, {2, -1}}), CRect(-3, -1, 6, 10));
    EXPECT_EQ(PointListExtent(CPointList{}), CRect(0, 0, 0, 0));
    // The largest int has no successor: the right edge stays there.
    EXPECT_EQ(RectFromPoints(2147483647, 0, 0, 0).right, 2147483647);
}

TEST(SegmentHelpersTest, ParameterFootAndParallel) {
    const CPoint a(0, 0), b(10, 2);
    // The longer axis decides: the segment spans 10 in x and 2 in y, so the result is 5 / 10 and
    // the y of 100 plays no part.
    EXPECT_DOUBLE_EQ(SegmentParameter(CPoint(5, 100), a, b), 0.5);  // measured on x
    EXPECT_GT(SegmentParameter(CPoint(15, 0), a, b), 1.0);
    EXPECT_LT(SegmentParameter(CPoint(-1, 0), a, b), 0.0);
    EXPECT_DOUBLE_EQ(SegmentParameter(CPoint(0, 5), CPoint(0, 0), CPoint(1, 10)), 0.5);  // on y
    // A segment of no length gives 0 instead of a division by zero.
    EXPECT_EQ(SegmentParameter(CPoint(3, 3), a, a), 0.0);

    CPoint foot;
    FootOnLinePts(CPoint(0, 0), CPoint(10, 0), CPoint(4, 7), foot);
    EXPECT_EQ(foot, CPoint(4, 0));
    FootOnLinePts(CPoint(0, 0), CPoint(10, 10), CPoint(10, 0), foot);
    EXPECT_EQ(foot, CPoint(5, 5));
    FootOnLinePts(CPoint(0, 0), CPoint(10, 10), CPoint(20, 20), foot);
    // The foot is on the endless line, not held to the segment, so a point beyond its end maps to
    // itself.
    EXPECT_EQ(foot, CPoint(20, 20));
    FootOnLinePts(CPoint(3, 3), CPoint(3, 3), CPoint(7, 1), foot);
    // Two equal points define no line, and the point comes back as its own foot.
    EXPECT_EQ(foot, CPoint(7, 1));

    EXPECT_EQ(AreParallel(CPoint(0, 0), CPoint(0, 0), CPoint(1, 2), CPoint(5, 9)), 1);
    // The directions are (2, 4) and (3, 6), and 2 * 6 - 4 * 3 = 0. The next case has (3, 7), which
    // leaves 2.
    EXPECT_EQ(AreParallel(CPoint(0, 0), CPoint(2, 4), CPoint(1, 1), CPoint(4, 7)), 1);
    EXPECT_EQ(AreParallel(CPoint(0, 0), CPoint(2, 4), CPoint(1, 1), CPoint(4, 8)), 0);
    // Long segments: the cross product exceeds 64 bits.
    EXPECT_EQ(AreParallel(CPoint(-2000000000, -2000000000), CPoint(2000000000, 2000000000), CPoint(0, 1),
                          CPoint(300000, 300001)),
              1);
    // The first segment spans 4000000000 on each axis, already more than an int holds. One unit of
    // difference in the second must still show: the cross product is 4000000000, not 0.
    EXPECT_EQ(AreParallel(CPoint(-2000000000, -2000000000), CPoint(2000000000, 2000000000), CPoint(0, 1),
                          CPoint(300000, 300002)),
              0);
    // There is no tolerance: 400000 * 600001 - 300000 * 800000 leaves 400000, tiny beside the
    // products but enough to say no.
    EXPECT_EQ(AreParallel(CPoint(0, 0), CPoint(400000, 300000), CPoint(0, 0), CPoint(800000, 600001)), 0);
}

}  // namespace
