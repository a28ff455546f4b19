// The contour tracers and the polyline measures on small hand-made masks and
// lines: ring order, turn angles, the closing and back-trace rules of the
// scanner tracers, a T junction, the border stop, the camera tracer's closing
// size by picture size and its loop cut; thinning, centres, simplification
// and the tracer's step test.
#include "digitize/photo/recognition/ContourTracing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

std::vector<CPoint> V(const CPointList& l) { return ListToVector(l); }

COPRMask Mask(int w, int h) {
    COPRMask m;
    m.Allocate(w, h);
    return m;
}

void SquareOutline(COPRMask& m, int x0, int y0, int side) {
    for (int k = 0; k < side; ++k) {
        m.Set(x0 + k, y0, 1), m.Set(x0 + k, y0 + side - 1, 1);
        m.Set(x0, y0 + k, 1), m.Set(x0 + side - 1, y0 + k, 1);
    }
}

bool EndsWithin(const CPointList& l, int d) {
    return std::abs(l.GetHead().x - l.GetTail().x) <= d && std::abs(l.GetHead().y - l.GetTail().y) <= d;
}

TEST(PhotoTracing, RingsAreReadClockwiseFromTheRight) {
    COPRMask m = Mask(20, 20);
    // Every cell of the ring of radius 1 around (10, 10).
    for (int y = 9; y <= 11; ++y)
        for (int x = 9; x <= 11; ++x)
            if (x != 10 || y != 10) m.Set(x, y, 1);
    std::vector<CPoint> ring;
    EXPECT_EQ(CollectRing(m, 10, 10, 1, ring), 8);
    EXPECT_EQ(ring, (std::vector<CPoint>{{11, 10}, {11, 11}, {10, 11}, {9, 11}, {9, 10}, {9, 9}, {10, 9}, {11, 9}}));
    COPRMask two = Mask(20, 20);
    two.Set(8, 12, 1);
    two.Set(12, 8, 1);
    CPoint p;
    ASSERT_TRUE(FindInRing(two, 10, 10, 2, p));
    EXPECT_EQ(p, CPoint(8, 12));  // the bottom side comes before the top
    EXPECT_EQ(CollectRing(two, 10, 10, 2, ring), 2);
    EXPECT_EQ(ring.back(), CPoint(12, 8));
}

TEST(PhotoTracing, TurnAnglesRunFromBackToStraightOn) {
    const struct {
        CPoint p, q;
        double want;
    } kCases[] = {{{0, 0}, {20, 0}, M_PI}, {{0, 0}, {0, 0}, 0}, {{0, 0}, {10, 10}, M_PI / 2}, {{0, 0}, {10, -10}, M_PI / 2},
                  {{0, 0}, {20, 10}, M_PI - std::atan(1.0)}};
    for (const auto& c : kCases) EXPECT_NEAR(TurnAngle(c.p, {10, 0}, c.q), c.want, 1e-9) << c.q.x << "," << c.q.y;
}

TEST(PhotoTracing, ScannedSquaresCloseAtOnceOrAfterTheBackTrace) {
    const struct {
        int side;
        std::size_t atLeast, atMost;
    } kCases[] = {{100, 380, 400}, {40, 100, 200}};
    for (const auto& c : kCases) {
        COPRMask m = Mask(200, 200);
        SquareOutline(m, 30, 30, c.side);
        CPointListArray contours;
        TraceClosedContours(m, contours);
        ASSERT_EQ(contours.GetSize(), 1) << c.side;
        const std::size_t n = contours[0].GetCount();
        EXPECT_GE(n, c.atLeast) << c.side;
        EXPECT_LE(n, c.atMost) << c.side;
        EXPECT_TRUE(EndsWithin(contours[0], 10)) << c.side;
        EXPECT_EQ(m.CountSet(), 0) << c.side;  // every cell taken
        // A second tracing of the same mask finds nothing new.
        TraceClosedContours(m, contours);
        EXPECT_EQ(contours.GetSize(), 0);
    }
}

TEST(PhotoTracing, OpenLinesNeedMoreThanTenPoints) {
    // Straight lines of 8 and 9 cells: their lists repeat the first two cells.
    const struct {
        int cells;
        int contours;
        std::size_t points;
    } kCases[] = {{8, 0, 0}, {9, 1, 11}, {30, 1, 32}};
    for (const auto& c : kCases) {
        COPRMask m = Mask(60, 20);
        for (int k = 0; k < c.cells; ++k) m.Set(10 + k, 10, 1);
        CPointListArray contours;
        TraceOpenLines(m, contours);
        ASSERT_EQ(contours.GetSize(), c.contours) << c.cells;
        if (c.contours) {
            EXPECT_EQ(contours[0].GetCount(), c.points) << c.cells;
        }
    }
}

TEST(PhotoTracing, AJunctionGoesStraightOnAndTheBorderEndsATrace) {
    COPRMask m = Mask(80, 40);
    for (int x = 10; x < 50; ++x) m.Set(x, 10, 1);
    for (int y = 11; y < 30; ++y) m.Set(30, y, 1);  // the branch down
    COPRTrace t;
    TraceContour(m, 10, 10, false, t);
    EXPECT_EQ(t.back(), CPoint(49, 10));
    for (const CPoint& p : t) EXPECT_EQ(p.y, 10);
    EXPECT_EQ(m.Get(30, 20), 1);  // left for a later trace
    // A line running into the left border: the trace stops at the first
    // cell 2 or less from it.
    COPRMask b = Mask(40, 40);
    for (int x = 0; x < 20; ++x) b.Set(x, 20, 1);
    COPRTrace u;
    TraceContour(b, 19, 20, false, u);
    EXPECT_EQ(u.back(), CPoint(2, 20));
}

TEST(PhotoTracing, CameraContoursCloseByPictureSizeAndLoopsAreCut) {
    // A ring of 16 cells closes with M = 10 (a side of 2000 or less) but
    // not with M = 20.
    const struct {
        int w, h;
        int contours;
    } kCases[] = {{2400, 1800, 1}, {2400, 2100, 0}};
    for (const auto& c : kCases) {
        COPRMask m = Mask(c.w, c.h);
        for (int y = -4; y <= 4; ++y)
            for (int x = -4; x <= 4; ++x)
                if (std::abs(std::hypot(x, y) - 3.0) < 0.5) m.Set(100 + x, 100 + y, 1);
        CPointListArray contours;
        TraceContoursCamera(m, contours);
        EXPECT_EQ(contours.GetSize(), c.contours) << c.w << "x" << c.h;
    }
    // A loop whose outline leaves it in a long tail: the part round the
    // loop is kept, the tail cut off.
    COPRMask m = Mask(300, 300);
    SquareOutline(m, 50, 50, 60);
    for (int x = 110; x < 200; ++x) m.Set(x, 80, 1);
    CPointListArray contours;
    TraceContoursCamera(m, contours);
    ASSERT_GE(contours.GetSize(), 1);
    const CPointList& loop = contours[0];
    EXPECT_TRUE(EndsWithin(loop, 6));
    for (const CPoint& p : loop) EXPECT_LT(p.x, 120) << "tail kept";
}

TEST(PhotoTracing, PolylineMeasures) {
    // Thinning: 21 points with n = 1 keep every second and the last again.
    CPointList line;
    for (int k = 0; k < 21; ++k) line.AddTail(CPoint(k, 0));
    DecimatePolyline(line, 1);
    std::vector<CPoint> want;
    for (int k = 0; k <= 20; k += 2) want.emplace_back(k, 0);
    want.emplace_back(20, 0);
    EXPECT_EQ(V(line), want);
    CPointList short19;
    for (int k = 0; k < 19; ++k) short19.AddTail(CPoint(k, 0));
    DecimatePolyline(short19, 1);
    EXPECT_EQ(short19.GetCount(), 19u);
    // Means truncate; a stray pixel pulls the extent centre half a pixel less.
    EXPECT_EQ(MeanPoint(CPointList{CPoint(0, 0), CPoint(1, 0), CPoint(1, 1)}), CPoint(0, 0));
    CPointList mark;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) mark.AddTail(CPoint(x, y));
    mark.AddTail(CPoint(12, 5));
    EXPECT_EQ(ExtentCentre(mark), CPoint(5, 4));  // plain extent: (6, 4)
    // Simplification: a straight line to its ends; an L to its ends and a
    // point at its corner.
    CPointList straight;
    for (int k = 0; k < 50; ++k) straight.AddTail(CPoint(k, k / 10));
    SimplifyPolyline(straight, 1.5);
    EXPECT_EQ(V(straight), (std::vector<CPoint>{{0, 0}, {49, 4}}));
    CPointList ell;
    for (int k = 0; k <= 40; ++k) ell.AddTail(CPoint(k, 0));
    for (int k = 1; k <= 40; ++k) ell.AddTail(CPoint(40, k));
    SimplifyPolyline(ell, 1.5);
    const std::vector<CPoint> l = V(ell);
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l.front(), CPoint(0, 0));
    EXPECT_EQ(l.back(), CPoint(40, 40));
    EXPECT_NEAR(l[1].x, 40, 1);
    EXPECT_LE(l[1].y, 3);
    // Bends of 130 degrees or more are gentle.
    EXPECT_EQ(IsGentleBend({0, 0}, {100, 0}, {200, 0}), 1);
    EXPECT_EQ(IsGentleBend({0, 0}, {100, 0}, {100, 100}), 0);
    // The tracer's step: a spike and a step back across the direction fail.
    COPRTrace shortTrace = {{0, 0}, {5, 0}};
    EXPECT_EQ(AcceptTraceStep(shortTrace, {10, 0}), 1);
    EXPECT_EQ(AcceptTraceStep(shortTrace, {1, 1}), 0);  // a spike back
    COPRTrace longTrace;
    for (int k = 0; k < 15; ++k) longTrace.emplace_back(k, 0);
    EXPECT_EQ(AcceptTraceStep(longTrace, {15, 1}), 1);
    EXPECT_EQ(AcceptTraceStep(longTrace, {13, 1}), 0);  // back across x = 14
    CPoint out;
    EXPECT_EQ(FindPointNearInHalf(2, 1, longTrace, true, 1, out), 1);
    EXPECT_EQ(out, CPoint(1, 0));
    EXPECT_EQ(FindPointNearInHalf(13, 0, longTrace, true, 1, out), 0);
    EXPECT_EQ(out, CPoint(7, 0));  // the last of the head's half looked at
}

}  // namespace

#include "digitize/photo/recognition/OutlineVectorise.h"
#include "geometry/RectMapping.h"

#include <random>

namespace {

// The knot fitting's deviation through its segment index equals the plain
// distance to every segment, point for point (random curves and runs, near
// and far, repeated points included).
TEST(PhotoVectorise, TheIndexedDeviationIsThePlainOne) {
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> step(-6, 6), far(-3000, 3000);
    for (int round = 0; round < 40; ++round) {
        CPointList curve, run;
        CPoint c(500, 500);
        for (int k = 0; k < 200 + round * 10; ++k) {
            if (k % 37 != 0) c = CPoint(c.x + step(rng), c.y + step(rng));
            curve.AddTail(c);
        }
        for (int k = 0; k < 150; ++k)
            run.AddTail(k % 10 == 0 ? CPoint(far(rng), far(rng)) : CPoint(500 + far(rng) / 30, 500 + far(rng) / 30));
        double sum = 0, greatest = 0;
        int plainIndex = -1, i = 0;
        for (const CPoint& p : run) {
            const double d = PointToPolylineDistance(p, curve);
            if (d > greatest) greatest = d, plainIndex = i == 0 ? 0 : i - 1;
            sum += d;
            ++i;
        }
        CPoint worst;
        int worstIndex = -1;
        EXPECT_EQ(MeanDeviationFromCurve(run, curve, worst, worstIndex), sum / run.GetCount()) << round;
        EXPECT_EQ(worstIndex, plainIndex) << round;
    }
}

}  // namespace
