// Rounding, line and segment intersections, circles, mirror images, rotations
// and angles: the integer results other code and stored files compare against.
#include "geometry/GeomConst.h"
#include "geometry/PointsLines.h"
#include "platform/Rounding.h"
#include "GeometryTestPrint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <cstdint>
#include <climits>
#include <algorithm>
#include <random>
#include <limits>
#include <vector>

namespace {

// The clamp values sit one short of the int range's ends, 2147483646 and -2147483647. The ends
// themselves are still returned when the half-added sum lands exactly on them. NaN takes the lower
// clamp value, so no input leaves the result open.
TEST(RoundClampTest, HalvesAwayFromZeroAndClamps) {
    struct Case {
        double v;
        int expected;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // Near the top the result is not monotonic: 2147483646.5 + 0.5 is exactly 2147483647 and
    // passes, while 2147483646.6 + 0.5 goes past the int range and drops back to 2147483646. The
    // rows around both ends pin this edge, so a plain clamp to the int range would fail them.
    const Case cases[] = {
        {0.5, 1},
        {-0.5, -1},
        {2.5, 3},
        {-2.5, -3},
        {2.49, 2},
        {0.49999999999999994, 1},  // v + 0.5 rounds to 1.0 in double
        {2147483646.6, 2147483646},
        {2147483646.4, 2147483646},
        {2147483646.5, 2147483647},
        {1e300, 2147483646},
        {-1e300, -2147483647},
        {-2147483647.6, -2147483647},
        {-2147483647.5, -2147483647 - 1},  // b is exactly -2147483648.0
        {inf, 2147483646},
        {-inf, -2147483647},
        {std::numeric_limits<double>::quiet_NaN(), -2147483647},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v);
        EXPECT_EQ(RoundClamp(c.v), c.expected);
    }
}

TEST(PointArithmeticTest, ScaleInterpolateDirectionStretch) {
    // 1.5 and -1.5 both round away from zero, so scaling treats the two signs alike.
    EXPECT_EQ(ScalePoint(CPoint(3, -3), 0.5), CPoint(2, -2));
    // The size is added before scaling: (2147483647 + 1) * 0.5 = 1073741824. The sum does not fit
    // an int, so it has to be formed in a wider type.
    EXPECT_EQ(OffsetScalePoint(CPoint(2147483647, 0), CSize(1, 1), 0.5), CPoint(1073741824, 1));
    // The first point is the one reached at factor 1.0, the second the one at 0.0. At 0.25 the x
    // value is 2.5, which rounds to 3.
    EXPECT_EQ(InterpolatePoint(CPoint(10, 20), CPoint(0, 0), 0.0), CPoint(0, 0));
    EXPECT_EQ(InterpolatePoint(CPoint(10, 20), CPoint(0, 0), 1.0), CPoint(10, 20));
    EXPECT_EQ(InterpolatePoint(CPoint(10, 20), CPoint(0, 0), 0.25), CPoint(3, 5));
    // The vector (3, 4) has length 5, so a length of 10 doubles it to (6, 8).
    EXPECT_EQ(DirectionOfLength(CPoint(0, 0), 10, CPoint(3, 4)), CPoint(6, 8));
    // Along a line through the base: the distance scales, the offset across stays.
    EXPECT_EQ(StretchPointAlongLine(CPoint(10, 5), CPoint(0, 0), CPoint(100, 0), 2.0), CPoint(20, 5));
    // The line is the y axis: the distance along it grows from 10 to 30, and the offset of -5
    // across it is kept.
    EXPECT_EQ(StretchPointAlongLine(CPoint(-5, 10), CPoint(0, 0), CPoint(0, 50), 3.0), CPoint(-5, 30));
}

TEST(LineTest, CoefficientsAndDistance) {
    double a, b, c;
    // The coefficients are a = dy, b = -dx, with c chosen so that a*x + b*y + c is zero on the
    // line: 4*1 - 3*2 + 2 = 0 at the first point. They are not normalized, so a distance has to
    // divide by the length of (a, b).
    LineCoefficients(1, 2, 4, 6, a, b, c);
    EXPECT_EQ(a, 4.0);
    EXPECT_EQ(b, -3.0);
    EXPECT_EQ(c, 2.0);
    // At the origin only c counts: |-10| / sqrt(3*3 + 4*4) = 2.
    EXPECT_DOUBLE_EQ(DistanceToLine(0, 0, 3, 4, -10), 2.0);
    // With a and b both zero there is no line and nothing to divide by; the distance is then 0,
    // whatever c is. Two equal line points, as in the last check, give the same answer.
    EXPECT_EQ(DistanceToLine(5, 5, 0, 0, 7), 0.0);
    EXPECT_DOUBLE_EQ(DistanceToLine2P(CPoint(5, 7), CPoint(0, 0), CPoint(10, 0)), 7.0);
    EXPECT_EQ(DistanceToLine2P(CPoint(5, 7), CPoint(3, 3), CPoint(3, 3)), 0.0);
}

TEST(LineTest, IntersectLinesCodes) {
    // The preset of -99 shows whether the outputs were written: they must keep it when the lines
    // have no single common point.
    int x = -99, y = -99;
    EXPECT_EQ(IntersectLines2P(0, 0, 10, 10, 0, 10, 10, 0, x, y), 1);
    EXPECT_EQ(CPoint(x, y), CPoint(5, 5));
    x = y = -99;
    EXPECT_EQ(IntersectLines2P(0, 0, 10, 0, 0, 5, 10, 5, x, y), 0);
    EXPECT_EQ(CPoint(x, y), CPoint(-99, -99));
    // Two vertical lines: parallel, or the same line.
    EXPECT_EQ(IntersectLines2P(5, 0, 5, 10, 6, 0, 6, 10, x, y), 0);
    // The point pairs share no stretch (0 to 10 against 20 to 30), but they only define endless
    // lines, so the code is 2 for the same line.
    EXPECT_EQ(IntersectLines2P(5, 0, 5, 10, 5, 20, 5, 30, x, y), 2);
    CPoint out(-1, -1);
    EXPECT_EQ(IntersectLinesPt(CPoint(0, 0), CPoint(10, 10), CPoint(20, 20), CPoint(30, 30), out), 2);
    EXPECT_EQ(out, CPoint(-1, -1));
    double dx, dy;
    // Here the lines come as coefficients, x = 2.5 and y = 1.25, and the result stays unrounded.
    EXPECT_EQ(IntersectLinesD(1, 0, -2.5, 0, 1, -1.25, dx, dy), 1);
    EXPECT_DOUBLE_EQ(dx, 2.5);
    EXPECT_DOUBLE_EQ(dy, 1.25);
}

TEST(LineTest, IntersectRaysNeedsPointAheadOfBoth) {
    CPoint out;
    // The second point of each ray gives only its direction: the crossing (5, 0) lies beyond (5,
    // -1) and still counts.
    EXPECT_EQ(IntersectRays(CPoint(0, 0), CPoint(10, 0), CPoint(5, -5), CPoint(5, -1), out), 1);
    EXPECT_EQ(out, CPoint(5, 0));
    // Behind the second ray's start.
    EXPECT_EQ(IntersectRays(CPoint(0, 0), CPoint(10, 0), CPoint(5, 5), CPoint(5, 10), out), 0);
    // Behind the first ray's start.
    EXPECT_EQ(IntersectRays(CPoint(0, 0), CPoint(-10, 0), CPoint(5, -5), CPoint(5, -1), out), 0);
    // Meeting exactly at a start point counts.
    EXPECT_EQ(IntersectRays(CPoint(0, 0), CPoint(10, 0), CPoint(0, 5), CPoint(0, 1), out), 1);
    EXPECT_EQ(out, CPoint(0, 0));
}

TEST(SegmentTest, IntersectSegmentsCodes) {
    struct Case {
        const char* name;
        CPoint p1, p2, p3, p4;
        int code;
        CPoint point;  // checked for codes 1, 2, 4 and 5
    };
    // Code 1 is a meeting on both segments with a slack of one unit, 2 a crossing of their lines
    // outside them, 3 an overlap, 4 a joint end to end and 5 a shared end with one segment lying
    // on the other. Code 5 reports the end of the shorter segment that is not shared. The slack
    // does not join collinear segments: ends at 10 and 11 give 0. A segment with equal ends is
    // tested as a point.
    const Case cases[] = {
        {"crossing", {0, 0}, {10, 0}, {5, -5}, {5, 5}, 1, {5, 0}},
        {"one unit slack", {0, 0}, {10, 0}, {11, -5}, {11, 5}, 1, {11, 0}},
        {"outside the segment", {0, 0}, {10, 0}, {12, -5}, {12, 5}, 2, {12, 0}},
        {"end to end", {0, 0}, {10, 0}, {10, 0}, {20, 0}, 4, {10, 0}},
        {"end to end reversed", {10, 0}, {20, 0}, {0, 0}, {10, 0}, 4, {10, 0}},
        {"shared start", {0, 0}, {10, 0}, {0, 0}, {20, 0}, 5, {10, 0}},
        {"shared end", {0, 0}, {20, 0}, {10, 0}, {20, 0}, 5, {10, 0}},
        {"overlap", {0, 0}, {10, 0}, {5, 0}, {15, 0}, 3, {-7, -7}},
        {"collinear apart", {0, 0}, {10, 0}, {11, 0}, {20, 0}, 0, {-7, -7}},
        {"same reversed", {0, 0}, {10, 0}, {10, 0}, {0, 0}, 5, {0, 0}},
        {"vertical end to end", {0, 0}, {0, 10}, {0, 10}, {0, 30}, 4, {0, 10}},
        {"vertical apart", {0, 0}, {0, 10}, {0, 20}, {0, 30}, 0, {-7, -7}},
        {"parallel", {0, 0}, {10, 0}, {0, 3}, {10, 3}, 0, {-7, -7}},
        {"point near segment", {5, 1}, {5, 1}, {0, 0}, {10, 0}, 1, {5, 1}},
        {"point too far", {5, 2}, {5, 2}, {0, 0}, {10, 0}, 0, {-7, -7}},
        {"point on line outside", {12, 1}, {12, 1}, {0, 0}, {10, 0}, 2, {12, 1}},
        {"segment against point", {0, 0}, {10, 0}, {5, 1}, {5, 1}, 1, {5, 1}},
        {"two equal points", {3, 3}, {3, 3}, {3, 3}, {3, 3}, 1, {3, 3}},
        {"two different points", {3, 3}, {3, 3}, {3, 4}, {3, 4}, 0, {-7, -7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Codes 0 and 3 have no single point to report, so this preset has to survive the call;
        // the table expects it back in those rows.
        CPoint out(-7, -7);
        const int code = IntersectSegmentsPt(c.p1, c.p2, c.p3, c.p4, out);
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(out, c.point);
    }
}

// Whenever the slack boxes are apart, the full test finds no meeting: every
// pair of segments with ends on a small grid (touching, one unit apart, two
// units apart, crossing near the slack, points as segments), and the int
// range's ends.
TEST(SegmentTest, SlackBoxesApartOnlyWhereSegmentsCannotMeet) {
    // The grid has x at -1, 2, 5, 8 and 11 and y from 0 to 8 in twos, so neighbours lie two or
    // three units apart and fall on both sides of the slack limit.
    std::vector<CPoint> grid;
    for (int x = 0; x <= 4; ++x)
        for (int y = 0; y <= 4; ++y) grid.push_back(CPoint(x * 3 - 1, y * 2));
    int apart = 0;
    // Both a and c run over the 25 grid points, b over 5 and d over 4 fixed ends, which makes
    // 12500 pairs of segments.
    for (const CPoint& a : grid)
        for (const CPoint& b : {CPoint(0, 0), CPoint(2, 1), CPoint(5, 0), CPoint(0, 6), CPoint(11, 8)})
            for (const CPoint& c : grid)
                for (const CPoint& d : {CPoint(4, 4), CPoint(8, 0), CPoint(13, 2), CPoint(3, 9)}) {
                    CPoint out;
                    const int code = IntersectSegmentsPt(a, b, c, d, out);
                    // The rule holds in one direction only. Boxes that are not apart say nothing
                    // about a meeting, so those pairs are skipped.
                    if (!SegmentSlackBoxesApart(a, b, c, d)) continue;
                    ++apart;
                    // Code 2 is allowed because the lines may cross far from segments that do not
                    // meet. Any other nonzero code would mean that a quick rejection by boxes
                    // loses a real meeting.
                    EXPECT_TRUE(code == 0 || code == 2) << testing::PrintToString(std::vector<CPoint>{a, b, c, d}) << " gave " << code;
                }
    // Without this count the loop would also pass if the box test never reported a pair as apart.
    EXPECT_GT(apart, 100);  // the grid has pairs on both sides of the test
    struct Case {
        CPoint p1, p2, p3, p4;
        bool apart;
    };
    // The lowest int is written as a difference because 2147483648 does not fit an int, so its
    // negation would be of a wider type.
    const int big = 2147483647, small = -2147483647 - 1;
    // The limit lies between a gap of 2 (10 to 12, not apart) and a gap of 3 (10 to 13, apart).
    // The last two rows reach both ends of the int range, where widening a box in int arithmetic
    // would overflow.
    const Case cases[] = {
        {{0, 0}, {10, 0}, {11, -5}, {11, 5}, false},  // within the slack
        {{0, 0}, {10, 0}, {12, -5}, {12, 5}, false},  // the widened boxes touch
        {{0, 0}, {10, 0}, {13, -5}, {13, 5}, true},
        {{0, 0}, {0, 10}, {0, 13}, {0, 30}, true},
        {{small, small}, {small, small}, {big, big}, {big, big}, true},
        {{small, small}, {big, big}, {small, big}, {big, small}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(SegmentSlackBoxesApart(c.p1, c.p2, c.p3, c.p4), c.apart) << testing::PrintToString(c.p3);
}

TEST(SegmentTest, HugeCoordinatesDoNotOverflow) {
    CPoint out;
    // The coordinate differences here are 4294967295, more than an int holds, and their products
    // are larger still, so the intersection has to work in a wider type throughout.
    const int big = 2147483647, small = -2147483647 - 1;
    EXPECT_EQ(IntersectSegmentsPt(CPoint(small, small), CPoint(big, big), CPoint(small, big), CPoint(big, small), out),
              1);
    // The exact crossing is (-0.5, -0.5): the int range is one longer below zero.
    EXPECT_EQ(out, CPoint(-1, -1));
}

TEST(SegmentTest, LineAgainstSegment) {
    int x = -1, y = -1;
    // Vertical line x = 5.
    EXPECT_EQ(IntersectLineSegment(1, 0, -5, 0, 0, 0, 10, x, y), 0);
    // The codes differ from those for two lines: a segment lying on the line gives 3, not 2, and 2
    // means that the line passes the segment by. Code 3 writes no point.
    EXPECT_EQ(IntersectLineSegment(1, 0, -5, 5, 0, 5, 10, x, y), 3);
    EXPECT_EQ(CPoint(x, y), CPoint(-1, -1));
    EXPECT_EQ(IntersectLineSegment(1, 0, -5, 0, 3, 10, 3, x, y), 1);
    EXPECT_EQ(CPoint(x, y), CPoint(5, 3));
    // The segment starts at x = 7, so the meeting at (5, 3) is only on its extension. The point is
    // written all the same, and a caller has to look at the code before using it.
    EXPECT_EQ(IntersectLineSegment(1, 0, -5, 7, 3, 10, 3, x, y), 2);
    EXPECT_EQ(CPoint(x, y), CPoint(5, 3));
    CPoint out;
    // The two points fix an endless line, so it meets the segment at (5, 5) although both points
    // lie short of it.
    EXPECT_EQ(IntersectLine2PSegmentPt(CPoint(0, 0), CPoint(1, 1), CPoint(0, 10), CPoint(10, 0), out), 1);
    EXPECT_EQ(out, CPoint(5, 5));
    // Horizontal line on a horizontal segment.
    EXPECT_EQ(IntersectLine2PSegment(0, 4, 1, 4, 3, 4, 9, 4, x, y), 3);
    EXPECT_EQ(IntersectLine2PSegment(0, 4, 1, 4, 3, 5, 9, 5, x, y), 0);
}

TEST(QuadraticTest, Codes) {
    struct Case {
        double a, b, c;
        int code;
        double r1, r2;
    };
    // Code 3 covers both 0 = 0 and a negative discriminant (1, 0, 1). With a = 0 the equation is
    // linear: 2x - 4 = 0 gives the one root 2 in both outputs. Of two roots, the one with the
    // positive square root comes first, so 2 stands before -2.
    const Case cases[] = {
        {0, 0, 0, 3, 0, 0}, {0, 0, 1, 0, 0, 0}, {0, 2, -4, 1, 2, 2},
        {1, 0, 1, 3, 0, 0}, {1, -2, 1, 1, 1, 1}, {1, 0, -4, 2, 2, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " " << c.b << " " << c.c);
        double r1 = 0, r2 = 0;
        EXPECT_EQ(SolveQuadratic(c.a, c.b, c.c, r1, r2), c.code);
        // The roots are compared only for the codes that promise them.
        if (c.code == 1 || c.code == 2) {
            EXPECT_DOUBLE_EQ(r1, c.r1);
            EXPECT_DOUBLE_EQ(r2, c.r2);
        }
    }
}

TEST(CircleTest, LineAndSegmentAgainstCircle) {
    int x1 = -1, y1 = -1, x2 = -1, y2 = -1;
    // The line y = 0.
    EXPECT_EQ(IntersectLine2PCircle(0, 0, 1, 0, 0, 0, 10, x1, y1, x2, y2), 2);
    EXPECT_EQ(CPoint(x1, y1), CPoint(10, 0));
    EXPECT_EQ(CPoint(x2, y2), CPoint(-10, 0));
    // The circle about (0, 10) touches the line at the origin. The line version then writes the
    // same point to both outputs, though the count is 1.
    EXPECT_EQ(IntersectLine2PCircle(0, 0, 1, 0, 0, 10, 10, x1, y1, x2, y2), 1);
    EXPECT_EQ(CPoint(x1, y1), CPoint(0, 0));
    EXPECT_EQ(CPoint(x2, y2), CPoint(0, 0));
    // Equal line points and a radius of 0 both give no crossing, the latter even with the centre
    // on the line.
    EXPECT_EQ(IntersectLine2PCircle(0, 0, 0, 0, 0, 0, 10, x1, y1, x2, y2), 0);
    EXPECT_EQ(IntersectLine2PCircle(0, 0, 1, 0, 0, 0, 0, x1, y1, x2, y2), 0);
    EXPECT_EQ(IntersectLine2PCircle(0, 20, 1, 20, 0, 0, 10, x1, y1, x2, y2), 0);
    // A steep line is solved for y.
    EXPECT_EQ(IntersectLine2PCircle(0, -50, 0, 50, 0, 0, 10, x1, y1, x2, y2), 2);
    EXPECT_EQ(CPoint(x1, y1), CPoint(0, 10));  // the first from the root (-b + s) / 2a
    EXPECT_EQ(CPoint(x2, y2), CPoint(0, -10));

    CPoint a(-1, -1), b(-1, -1);
    // The segment starts inside the circle and leaves it once, at x = 10. With one hit only the
    // first output is written, and b keeps its preset.
    EXPECT_EQ(IntersectSegmentCirclePt(CPoint(0, 0), CPoint(20, 0), 0, 0, 10, a, b), 1);
    EXPECT_EQ(a, CPoint(10, 0));
    EXPECT_EQ(b, CPoint(-1, -1));
    EXPECT_EQ(IntersectSegmentCirclePt(CPoint(-20, 0), CPoint(20, 0), 0, 0, 10, a, b), 2);
    // A tangent segment touches once.
    EXPECT_EQ(IntersectSegmentCirclePt(CPoint(-5, 0), CPoint(5, 0), 0, 10, 10, a, b), 1);
    EXPECT_EQ(a, CPoint(0, 0));
    // Both ends lie inside the circle, so the segment never reaches its outline, although its line
    // does.
    EXPECT_EQ(IntersectSegmentCirclePt(CPoint(-5, 0), CPoint(5, 0), 0, 0, 10, a, b), 0);

    CPointList poly{{-20, 0}, {0, 0}, {20, 0}, {20, 20}};
    // The old entry shows that the output list is emptied before points are added.
    CPointList out{{1, 1}};
    EXPECT_EQ(IntersectPolylineCircle(poly, 0, 0, 10, out), 2);
    EXPECT_EQ(out, (CPointList{{-10, 0}, {10, 0}}));
    // Corner exactly on the circle: reported once.
    CPointList corner{{0, -20}, {0, 10}, {20, 10}};
    // The first segment gives (0, 10) before (0, -10): within a segment the points come in root
    // order, not along the path. The second segment touches the circle at (0, 10) again, and that
    // repeat is dropped.
    EXPECT_EQ(IntersectPolylineCircle(corner, 0, 0, 10, out), 2);
    EXPECT_EQ(out, (CPointList{{0, 10}, {0, -10}}));
    EXPECT_EQ(IntersectPolylineCircle(CPointList{{5, 5}}, 0, 0, 10, out), 0);
    EXPECT_TRUE(out.IsEmpty());
}

TEST(CircleTest, TwoCircles) {
    CPoint a(-1, -1), b(-1, -1);
    // The centres are 16 apart, so the crossings lie at x = 8 and y = ±sqrt(100 - 64) = ±6. Which
    // of the two comes first is left open by the checks below.
    EXPECT_EQ(IntersectCirclesPt(0, 0, 10, 16, 0, 10, a, b), 2);
    EXPECT_EQ(a.x, 8);
    EXPECT_EQ(b.x, 8);
    EXPECT_EQ(std::abs(a.y), 6);
    EXPECT_EQ(a.y, -b.y);
    EXPECT_EQ(IntersectCirclesPt(0, 0, 10, 20, 0, 10, a, b), 1);
    EXPECT_EQ(a, CPoint(10, 0));
    a = b = CPoint(-1, -1);
    EXPECT_EQ(IntersectCirclesPt(0, 0, 10, 50, 0, 10, a, b), 0);
    // One circle inside the other gives 0, and so do two identical circles, which share endlessly
    // many points.
    EXPECT_EQ(IntersectCirclesPt(0, 0, 10, 0, 0, 5, a, b), 0);
    EXPECT_EQ(IntersectCirclesPt(0, 0, 10, 0, 0, 10, a, b), 0);
    EXPECT_EQ(a, CPoint(-1, -1));
}

TEST(CircleTest, CircleFrom3Points) {
    int cx = -1, cy = -1, r = -1;
    EXPECT_EQ(CircleFrom3Points(CPoint(10, 0), CPoint(0, 10), CPoint(-10, 0), cx, cy, r), 1);
    EXPECT_EQ(CPoint(cx, cy), CPoint(0, 0));
    // The radius carries the turning direction of the three points: this order gives -10, the
    // reverse order below gives 10. Code that needs only the size has to drop the sign.
    EXPECT_EQ(r, -10);
    CPoint centre;
    EXPECT_EQ(CircleFrom3Points(CPoint(-10, 0), CPoint(0, 10), CPoint(10, 0), centre, r), 1);
    EXPECT_EQ(centre, CPoint(0, 0));
    EXPECT_EQ(r, 10);
    EXPECT_EQ(CircleFrom3Points(CPoint(0, 0), CPoint(5, 5), CPoint(10, 10), cx, cy, r), 0);
    // These points are not collinear, but their circle has its centre at (0.5, 0.5) and a radius
    // of about 0.71, less than one unit, and it is refused.
    EXPECT_EQ(CircleFrom3Points(CPoint(0, 0), CPoint(1, 0), CPoint(0, 1), cx, cy, r), 0);
    EXPECT_EQ(CircleFrom3Points(CPoint(0, 0), CPoint(0, 0), CPoint(0, 1), cx, cy, r), 0);
    // A huge circle through nearly collinear points is refused, not clamped.
    EXPECT_EQ(CircleFrom3Points(CPoint(-2000000000, 0), CPoint(0, 1), CPoint(2000000000, 0), cx, cy, r), 0);
}

TEST(MirrorTest, PointsAndLists) {
    double a, b, c;
    // The mirror line is y = x, so a reflection swaps the two coordinates, and a point on the line
    // maps to itself.
    LineCoefficients(0, 0, 10, 10, a, b, c);
    CPoint m;
    MirrorPointPt(CPoint(10, 0), a, b, c, m);
    EXPECT_EQ(m, CPoint(0, 10));
    MirrorPointPt(CPoint(3, 3), a, b, c, m);
    EXPECT_EQ(m, CPoint(3, 3));
    CDPoint md;
    MirrorDPoint(CDPoint(1.5, 0), a, b, c, md);
    EXPECT_DOUBLE_EQ(md.x, 0.0);
    EXPECT_DOUBLE_EQ(md.y, 1.5);

    // Two equal points define no line. The single-point versions then leave the output untouched,
    // so a caller has to preset it.
    m = CPoint(-1, -1);
    MirrorPoint2P(CPoint(4, 7), CPoint(2, 2), CPoint(2, 2), m);
    EXPECT_EQ(m, CPoint(-1, -1));
    MirrorPoint2P(CPoint(4, 7), CPoint(0, 5), CPoint(10, 5), m);
    EXPECT_EQ(m, CPoint(4, 3));
    int mx = -1, my = -1;
    MirrorPoint2PXY(CPoint(4, 7), CPoint(2, 2), CPoint(2, 2), mx, my);
    EXPECT_EQ(CPoint(mx, my), CPoint(-1, -1));

    // The output may be the input list itself.
    CPointList list{{1, 2}, {3, 4}};
    MirrorPointList2P(list, CPoint(0, 0), CPoint(0, 10), list);
    EXPECT_EQ(list, (CPointList{{-1, 2}, {-3, 4}}));
    // Equal line points: every foot falls back to the point, the list stays.
    MirrorPointList2P(list, CPoint(5, 5), CPoint(5, 5), list);
    EXPECT_EQ(list, (CPointList{{-1, 2}, {-3, 4}}));
    CDPointList dl{{1.0, 2.0}};
    MirrorDPointList(dl, 0, 1, 0, dl);  // about the x axis
    EXPECT_EQ(dl, (CDPointList{{1.0, -2.0}}));

    CPoint foot;
    // The foot is the nearest point on the line, here straight below on the x axis. With a and b
    // both zero the foot is the point itself.
    FootOnLine2P(CPoint(3, 9), CPoint(0, 0), CPoint(10, 0), foot);
    EXPECT_EQ(foot, CPoint(3, 0));
    FootOnLinePt(CPoint(3, 9), 0, 0, 5, foot);
    EXPECT_EQ(foot, CPoint(3, 9));
}

TEST(RotateTest, PointsAndLists) {
    int x, y;
    // The sine comes before the cosine in the argument list. The offset (10, 0) from the centre
    // turns to (0, 10), and adding the centre gives (10, 20).
    RotatePoint(20, 10, 10, 10, 1.0, 0.0, x, y);  // a quarter turn from +x towards +y
    EXPECT_EQ(CPoint(x, y), CPoint(10, 20));
    double dx, dy;
    RotatePointD(1.0, 0.0, 0.0, 0.0, std::sin(kPi / 4), std::cos(kPi / 4), dx, dy);
    EXPECT_NEAR(dx, std::sqrt(0.5), 1e-9);
    EXPECT_NEAR(dy, std::sqrt(0.5), 1e-9);
    CPointList list{{1, 0}, {0, 1}};
    // Input and output are the same list, so both old coordinates have to be read before either is
    // overwritten.
    RotatePointList(list, CPoint(0, 0), -1.0, 0.0, list);
    EXPECT_EQ(list, (CPointList{{0, -1}, {1, 0}}));
    OffsetPointList(list, 5, -5, list);
    EXPECT_EQ(list, (CPointList{{5, -6}, {6, -5}}));
    // Far from the centre the result is clamped, never wrapped.
    CPoint p(2147483647, 2147483647);
    // The rotated x is the difference of two nearly equal products and rounds to 0. The rotated y
    // would be about 3.04e9 and is clamped to 2147483646.
    RotatePointInPlace(p, CPoint(0, 0), std::sin(kPi / 4), std::cos(kPi / 4));
    EXPECT_EQ(p, CPoint(0, 2147483646));
    p = CPoint(2147483647, 0);
    // A turn by zero still moves the point: its offset of 4294967294 is clamped to 2147483646, and
    // adding the centre's -2147483647 leaves -1.
    RotatePointInPlace(p, CPoint(-2147483647, 0), 0.0, 1.0);
    EXPECT_EQ(p, CPoint(-1, 0));  // the offset is rounded (and clamped) before the centre is added
}

TEST(AngleTest, LineAnglesAndBetween) {
    EXPECT_EQ(LineAngle(CPoint(0, 0), CPoint(0, 0)), 0.0);
    // The axis directions are compared exactly, against pi cut to twelve digits. Computing them
    // from a more exact pi would break these equalities; the slanted lines below allow a
    // tolerance.
    EXPECT_EQ(LineAngle(CPoint(0, 0), CPoint(-1, 0)), 3.14159265359);
    EXPECT_EQ(LineAngle(CPoint(0, 0), CPoint(0, 5)), 3.14159265359 / 2);
    // Angles run from 0 up to a full turn and are not negative: straight down is three quarters of
    // a turn, not minus one quarter.
    EXPECT_EQ(LineAngle(CPoint(0, 0), CPoint(0, -5)), 3 * 3.14159265359 / 2);
    EXPECT_NEAR(LineAngle(CPoint(0, 0), CPoint(1, -1)), 5.497787, 1e-6);
    EXPECT_NEAR(LineAngle(CPoint(0, 0), CPoint(-1, 1)), 3 * kPi / 4, 1e-9);
    // The difference is the second line's angle minus the first's, lifted by a full turn when
    // negative: 0 - pi/2 becomes 3pi/2.
    EXPECT_NEAR(LineAngleDiff(CPoint(0, 0), CPoint(0, 1), CPoint(0, 0), CPoint(1, 0)), kTwoPi - kPi / 2, 1e-9);
    EXPECT_NEAR(LineAngleDiff(CPoint(0, 0), CPoint(1, 0), CPoint(0, 0), CPoint(0, 1)), kPi / 2, 1e-9);

    const CPoint c(0, 0);
    EXPECT_EQ(IsAngleBetween(CPoint(10, 0), CPoint(-10, 0), CPoint(0, 10), c), 1);
    EXPECT_EQ(IsAngleBetween(CPoint(10, 0), CPoint(0, 10), CPoint(-10, 0), c), 0);
    EXPECT_EQ(IsAngleBetween(CPoint(0, -10), CPoint(0, 10), CPoint(10, 0), c), 1);  // across 0

    // The second direction is (2000, 25), about 0.72 degrees off the first and within the limit.
    // With (2000, 35) it is about 1.003 degrees and just fails.
    EXPECT_EQ(IsSameDirection(CPoint(0, 0), CPoint(1000, 0), CPoint(5, 5), CPoint(2005, 30), kCosOneDegree), 1);
    EXPECT_EQ(IsSameDirection(CPoint(0, 0), CPoint(1000, 0), CPoint(5, 5), CPoint(2005, 40), kCosOneDegree), 0);
    // A segment without length has no direction and counts as agreeing with any other.
    EXPECT_EQ(IsSameDirection(CPoint(0, 0), CPoint(0, 0), CPoint(5, 5), CPoint(-5, 40), kCosOneDegree), 1);
}

namespace {
// The direction test as first built, two roots every call: the reference the
// root-free answers away from the threshold are held to.
int IsSameDirectionPlain(CPoint p0, CPoint p1, CPoint q0, CPoint q1, double cosMin) {
    // The casts come before the subtraction because the difference of two ints may not fit an int.
    const double vx = static_cast<double>(p1.x) - p0.x, vy = static_cast<double>(p1.y) - p0.y;
    const double wx = static_cast<double>(q1.x) - q0.x, wy = static_cast<double>(q1.y) - q0.y;
    const double vv = vx * vx + vy * vy;
    const double ww = wx * wx + wy * wy;
    // A zero length has to be answered here, or the cosine below would divide by zero.
    if (vv == 0.0 || ww == 0.0) return 1;
    const double ex = wx - vx, ey = wy - vy;
    // This is the law of cosines. For v = (10, 0) and w = (0, 10) it gives (100 + 100 - 200) / 2 =
    // 0, a right angle. Near the threshold the last bit can decide the answer, so regrouping the
    // divisions may change it.
    const double cosA = (vv + ww - (ex * ex + ey * ey)) / 2 / std::sqrt(vv) / std::sqrt(ww);
    return cosA >= cosMin ? 1 : 0;
}
}  // namespace

// Random directions at every scale up to the int range, unequal lengths up to
// a factor of 2^31, and directions placed at the threshold angle itself
// (rounded to the grid, so on both sides of it by a hair): the answer is the
// plain formula's every time.
TEST(PointsLinesTest, SameDirectionEqualsThePlainFormula) {
    // The fixed seed repeats the same number sequence on each run. Plain remainders are used
    // because the standard leaves the algorithms of its distributions open.
    std::mt19937_64 rng(31337);
    const double thresholds[] = {0.99, kCosOneDegree, 0.9998476951563913, 0.5, 1e-7, 1.0 - 1e-7, 0.0, 1.0};
    // The result lies from -2^bits to 2^bits - 1; 3 bits, for example, give -8 to 7.
    auto coord = [&](int bits) {
        const std::int64_t span = std::int64_t{1} << bits;
        return static_cast<int>(static_cast<std::int64_t>(rng() % static_cast<std::uint64_t>(2 * span)) - span);
    };
    int agreedNearThreshold = 0;
    for (int round = 0; round < 200000; ++round) {
        const double cosMin = thresholds[round % std::size(thresholds)];
        const int bitsV = 1 + static_cast<int>(rng() % 30), bitsW = 1 + static_cast<int>(rng() % 30);
        const CPoint p0(coord(30), coord(30));
        // With at most 30 bits the sums stay between -2^31 and 2^31 - 2, so the clamp changes
        // nothing yet. It keeps the cast valid if the bit counts are raised.
        const CPoint p1(static_cast<int>(std::clamp<std::int64_t>(std::int64_t{p0.x} + coord(bitsV), INT_MIN, INT_MAX)),
                        static_cast<int>(std::clamp<std::int64_t>(std::int64_t{p0.y} + coord(bitsV), INT_MIN, INT_MAX)));
        CPoint q0(coord(30), coord(30)), q1;
        if (round % 2 == 0) {
            // At the threshold: v turned by acos(cosMin) and scaled.
            const double vx = static_cast<double>(p1.x) - p0.x, vy = static_cast<double>(p1.y) - p0.y;
            // The clamp keeps acos within its domain, outside which it would return NaN. The
            // random sign turns to either side.
            const double turn = std::acos(std::clamp(cosMin, -1.0, 1.0)) * (rng() % 2 ? 1 : -1);
            const double scale = std::ldexp(1.0, static_cast<int>(rng() % 20) - 10) * (1.0 + (rng() % 1000) / 1000.0);
            const double wx = scale * (vx * std::cos(turn) - vy * std::sin(turn));
            const double wy = scale * (vx * std::sin(turn) + vy * std::cos(turn));
            // The smaller start leaves more room for the scaled vector before the limit of 2.1e9
            // cuts it. A cut bends the direction away from the threshold, but both functions get
            // the same points, so the comparison still holds.
            q0 = CPoint(q0.x / 4, q0.y / 4);
            q1 = CPoint(RoundClamp(std::clamp(q0.x + wx, -2.1e9, 2.1e9)), RoundClamp(std::clamp(q0.y + wy, -2.1e9, 2.1e9)));
        } else {
            q1 = CPoint(static_cast<int>(std::clamp<std::int64_t>(std::int64_t{q0.x} + coord(bitsW), INT_MIN, INT_MAX)),
                        static_cast<int>(std::clamp<std::int64_t>(std::int64_t{q0.y} + coord(bitsW), INT_MIN, INT_MAX)));
        }
        const int plain = IsSameDirectionPlain(p0, p1, q0, q1, cosMin);
        // The assertion stops at the first mismatch, and its message holds the values needed to
        // repeat that case alone.
        ASSERT_EQ(IsSameDirection(p0, p1, q0, q1, cosMin), plain)
            << "round " << round << " cosMin " << cosMin << " (" << p0.x << "," << p0.y << ") (" << p1.x << ","
            << p1.y << ") (" << q0.x << "," << q0.y << ") (" << q1.x << "," << q1.y << ")";
        if (round % 2 == 0 && plain == 1) ++agreedNearThreshold;
    }
    // The threshold cases fall on both sides, or the band was never tried.
    EXPECT_GT(agreedNearThreshold, 1000);
    EXPECT_LT(agreedNearThreshold, 99000);
}

TEST(GcdTest, Values) {
    // A zero operand gives 1, not the other operand as in the usual definition.
    EXPECT_EQ(Gcd(0, 7), 1);
    EXPECT_EQ(Gcd(7, 0), 1);
    EXPECT_EQ(Gcd(12, 18), 6);
    EXPECT_EQ(Gcd(18, 12), 6);
    EXPECT_EQ(Gcd(7, 64), 1);
    EXPECT_EQ(Gcd(48, 64), 16);
    // The lowest int divided by -1 does not fit an int, so taking that remainder directly would be
    // undefined. The result keeps the minus sign, so it is not always positive.
    EXPECT_EQ(Gcd(-2147483647 - 1, -1), -1);  // no overflow on the remainder
}

}  // namespace
