// Degenerate input to the polyline algorithms: empty lists, one point, repeated
// points, zero-length segments and collinear runs must give a result, never a
// crash, a NaN or an endless loop (the sanitizer build runs this).
#include "geometry/GeomConst.h"
#include "geometry/KeyPoints.h"
#include "geometry/Offsets.h"
#include "geometry/PointInPolygon.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineParts.h"
#include "geometry/RectMapping.h"
#include "geometry/Splines.h"

#include "GeometryTestPrint.h"
#include "PointLists.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

// Feeds a table of awkward polylines through the geometry functions, mostly just to see that each
// call returns. DegenerateLists builds nine fixed lists and twelve random ones, and the first test
// runs each of them together with the list three places on. Where a result can be judged without
// knowing the exact answer, it is checked for NaN, for a count below zero or against a second
// implementation. The other tests use fixed inputs with known answers: circles and arcs of no
// size, and angles far outside one turn.
std::vector<CPointList> DegenerateLists() {
    std::vector<CPointList> lists = {
        CPointList(),
        L({{5, 5}}),
        L({{5, 5}, {5, 5}}),
        L({{5, 5}, {5, 5}, {5, 5}, {5, 5}}),
        L({{0, 0}, {10, 0}}),
        L({{0, 0}, {10, 0}, {20, 0}, {30, 0}}),
        L({{0, 0}, {10, 0}, {0, 0}, {10, 0}, {0, 0}}),
        L({{0, 0}, {0, 0}, {10, 10}, {10, 10}, {0, 20}, {0, 0}}),
        L({{2147483000, -2147483000}, {-2147483000, 2147483000}, {2147483000, 2147483000}}),
    };
    // The fixed seed gives the same lists in each run of a build, so a failing list number can be
    // run again.
    std::mt19937 rng(4);
    for (int k = 0; k < 12; ++k) {
        CPointList l;
        const int n = static_cast<int>(rng() % 9);
        // Coordinates are multiples of 10 from 0 to 60, just 49 places for up to 8 points, so
        // repeated points and collinear runs turn up often. A count of 0 gives another empty list.
        for (int i = 0; i < n; ++i) l.AddTail(CPoint(static_cast<int>(rng() % 7) * 10, static_cast<int>(rng() % 7) * 10));
        lists.push_back(l);
    }
    return lists;
}

// Only NaN fails here; an infinite value passes.
void ExpectFinite(double v) { EXPECT_FALSE(std::isnan(v)); }

}  // namespace

TEST(DegenerateInputTest, PolylineAlgorithmsAlwaysAnswer) {
    const std::vector<CPointList> lists = DegenerateLists();
    for (std::size_t i = 0; i < lists.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "list " << i);
        const CPointList& a = lists[i];
        // The index wraps round: with 21 lists, list 18 is paired with list 0, the empty one.
        const CPointList& b = lists[(i + 3) % lists.size()];
        CPointList out;
        CPointListArray pieces;
        CPoint p;
        double d = 0, la = 0, lb = 0, lc = 0;
        int n = 0;
        IntersectPolylines(a, b, out);
        IntersectSegmentPolylineNear(0, 0, 10, 10, a, out);
        IntersectRayPolyline(5, 5, 5, 5, a, out);
        ExtendStartToLine2P(0, 0, 0, 10, a, 5, p);
        ExtractClosedPartThrough(100, a, 0, 0, 10, 0, 0, 0, out);
        ExtractOpenPart(100, a, 0, 0, 0, 0, out);
        ExpectFinite(DistanceToPolyline(3, 3, a));
        PointInPolygon(CPoint(3, 3), a);
        IsOnClockwiseSideOfPolyline(3, 3, a);
        NearestPolylineCrossing(0, 0, 100, a, b, p, d, n);
        PolylineFromPointToward(100, 0, 0, 10, 0, a, out);
        // The assignment yields out itself, so the function edits a copy and the const list b
        // stays as it was. The call below does the same with a.
        ReplacePolygonSection(100, out = b, a);
        IsPointBeforeOnPolyline(100, out = a, 0, 0, 10, 0);
        NormalLineOnPolyline(100, a, 0, 0, 10, la, lb, lc);
        NormalLineOnOutline(100, a, 0, 0, 10, la, lb, lc);
        ExpectFinite(la);
        ExpectFinite(MaxDeviationBetween(a, b));
        IsNearlyStraight(a, 1.0);
        NearestPointOnPolyline(a, CPoint(1, 2), p, d);
        NearestPieceToMidpoint(a, pieces);
        TransferPointsByLengthRatio(100, a, b, a, out);
        PolygonsOverlap(a, b);
        for (int side = 0; side < 2; ++side) {
            CPointList poly(a);
            // The functions in this loop edit the list they are given, so each gets its own copy
            // of a.
            OffsetPolylineTapered(poly, 0, 30, side, out, 1.0);
            CPointList loops(a), plain(a);
            RemoveSelfLoops(loops, side);
            RemoveSelfLoopsPlain(plain, side);
            // Two ways of removing loops must leave the same points, for either side and for the
            // list of huge coordinates too.
            EXPECT_EQ(loops, plain);
        }
        CPointList clip(b);
        ClipPolylineByOutline(100, clip, a, pieces);
        // A list spanning the whole int range makes splines of about 10^5 samples:
        // sampling and fitting them is long, honest work, not a degenerate case.
        bool huge = false;
        for (const CPointList* l : {&a, &b})
            for (const CPoint& q : *l) huge = huge || std::abs(static_cast<long long>(q.x)) > 1000000;
        // Either list can make the round too long. The huge list has index 8, so rounds 8 and 5 (5
        // + 3 = 8) stop here, after the calls above have run on it.
        if (huge) continue;
        for (int closed = 0; closed < 2; ++closed) {
            EXPECT_GE(SplineThroughPointsEx(a, closed, 0.0, out, 1, CPoint(5, 5), 1, CPoint(0, 0), closed), 0);
            SampleParabolaThrough3Points(a, 0.0, out);
        }
        MaxNormalDeviation(100, a, b, d);
        ExpectFinite(d);
        CPointList keys(b);
        FitKeyPointsToSamples(100, a, 10, keys);
        // A fit changes keys, so they are set back to b before each one; otherwise the next fit
        // would start from the last one's result.
        keys = b;
        FitClosedKeyPointsToSamples(100, a, 10, keys);
        keys = b;
        FitSplineKeyPointsEx(100, a, keys, 0.5, 10, 0, CPoint(), 0, CPoint(), 1, 0);
        keys = b;
        FitKeyPointsBySubdivision(a, keys, 0.5, 10, 100, 0, CPoint(), 0, CPoint(), 1, 0);
        CVertexList vin, vout;
        for (const CPoint& q : a) vin.AddTail(COutlineVertex(q.x, q.y, 1));
        FitCurveKeyPoints(100, vin, 10, vout);
        FitClosedCurveKeyPoints(100, vin, 10, vout);
    }
}

TEST(DegenerateInputTest, CirclesOfNoSizeAndOddSweeps) {
    CPointList out;
    EXPECT_EQ(CirclePolylineThrough3Points(0, 0, 0, 0, 0, 0, out, 1.0), 0);
    EXPECT_EQ(ArcPolylineByAngle(0, 0, 0, 0, 1.0, out, 1.0), 1);
    EXPECT_EQ(out, L({{0, 0}}));
    // A sweep of -1e300 and a negative last argument must still end and report success.
    EXPECT_EQ(ArcPolylineByAngle(0, 0, 100, 0, -1e300, out, -5.0), 1);
    EXPECT_EQ(CirclePolyline(0, 0, 100, 0, out, 1e300), 1);
    CPoint p(1, 1), q(1, 1);
    // The same two points are input and output, and the segment has no length, so there is no
    // direction to offset along and p must stay put.
    OffsetSegment(p, q, 5, 5, 0, &p, &q);
    EXPECT_EQ(p, CPoint(1, 1));
    EXPECT_EQ(ArcBoundingRect(0, 0, 0, 0, 0, 0, 0, 0), CRect(0, 0, 0, 0));
}

// Angles far beyond one turn (a damaged file's 1e17 or 1e308 degrees) come
// into [0, turn) by a remainder: a loop of turns would never end.
TEST(DegenerateInputTest, AnglesComeIntoOneTurnByRemainder) {
    const struct {
        double in, turn, out;
    } cases[] = {
        {1e308, 360.0, std::fmod(1e308, 360.0)},
        {-1e17, 360.0, 360.0 + std::fmod(-1e17, 360.0)},
        {725.0, 360.0, 5.0},
        {-90.0, 360.0, 270.0},
        {360.0, 360.0, 0.0},
        {-1e-20, 3600.0, 0.0},  // a remainder that rounds up to a whole turn is none
        {1e300, kTwoPi, std::fmod(1e300, kTwoPi)},
    };
    for (const auto& c : cases) {
        const double a = AngleInFirstTurn(c.in, c.turn);
        EXPECT_DOUBLE_EQ(a, c.out) << c.in;
        EXPECT_GE(a, 0.0);
        EXPECT_LT(a, c.turn);
    }
    // NaN is equal to nothing, itself included, so it cannot stand in the table and is checked on
    // its own.
    EXPECT_TRUE(std::isnan(AngleInFirstTurn(std::nan(""), 360.0)));
}
