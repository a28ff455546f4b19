// The points of the oldest format that meet curves (circle and curve
// crossings, rays, tangents), the moved and polar points, and texts, read
// from files written field by field and graded over three sizes (S, M base,
// L): one table per family, the records' version branches, and damaged
// references that must neither crash nor hang.
#include "OldDraftFixture.h"
#include "OldTestElements.h"

#include "legacy/entities/OldEntities.h"

#include "geometry/Distances.h"
#include "platform/Archive.h"
#include "platform/RecordingDC.h"
#include "platform/TextMetrics.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace old_curve_points_test {
namespace {

using namespace old_draft;

// A circle (curve sub-kind 8) about a centre through a point on it.
int Circle(CDraft& d, int centre, int rim) {
    // The arc's first and last points are both the rim point, so it runs the whole way round and
    // its radius is the distance from centre to rim. The record is written for the draft's own
    // version, because its layout depends on it.
    COldArcBody c;
    c.points = {centre, rim};
    c.first = c.last = rim;
    return d.Add(4, 8, c.Write(d.f.version, 8));
}

// ---- Circle and curve crossings.

TEST(OldCurvePointsTest, CircleAndCurveCrossingsInEverySize) {
    CDraft d;
    // Points are held as element numbers until the file is read. These numbers go into later
    // records as references and serve as keys for looking the points up in the read style.
    const int o = d.Free(0, 0), touch = d.Free(100, 0), near = d.Free(60, 0);
    // The centres are 100 apart and the radii add up to 50 + 50 = 100, so the circles touch at the
    // single place (50, 0). Both choices must give that place, without a failure from rounding at
    // the limit.
    const int touching0 = d.Point(10, OldCircleCirclePointBody(164, 1, o, OldConstant(50), touch, OldConstant(50), 0));
    const int touching1 = d.Point(10, OldCircleCirclePointBody(164, 1, o, OldConstant(50), touch, OldConstant(50), 1));
    // Circles of 50 about (0, 0) and (60, 0) cross at (30, -40) and (30, 40).
    const int choice0 = d.Point(10, OldCircleCirclePointBody(164, 1, o, OldConstant(50), near, OldConstant(50), 0));
    // Half the centre distance is 30, and the square root of 50 * 50 - 30 * 30 is 40, which gives
    // the two places 40 to either side of the line of centres.
    const int choice1 = d.Point(10, OldCircleCirclePointBody(164, 1, o, OldConstant(50), near, OldConstant(50), 1));
    // The side is judged looking from the first centre to the second. Swapping the centres turns
    // that direction round, so choice 0 now gives (30, 40) where it gave (30, -40) before.
    const int swapped0 = d.Point(10, OldCircleCirclePointBody(164, 1, near, OldConstant(50), o, OldConstant(50), 0));
    const int swapped1 = d.Point(10, OldCircleCirclePointBody(164, 1, near, OldConstant(50), o, OldConstant(50), 1));
    // A choice that is neither 0 nor 1 picks no crossing. The row expects the position to stay at
    // (0, 0) while the result is still 1, so a result of 1 alone does not prove that a crossing
    // was found.
    const int choice2 = d.Point(10, OldCircleCirclePointBody(164, 1, o, OldConstant(50), near, OldConstant(50), 2));
    // Apart: the centres' midpoint at the base size; the base size's place elsewhere.
    const int apart = d.Free(100, 0, 10, 0);
    // The last two arguments of Free grade the point: S subtracts them and L adds them. The
    // centres are therefore 90, 100 and 110 apart, far beyond the radii's 20. The base size
    // answers 1 with the midpoint (50, 0), while S and L answer 0 and repeat it.
    const int missing = d.Point(10, OldCircleCirclePointBody(164, 1, o, OldConstant(10), apart, OldConstant(10), 0));
    // Meeting only in size 2 (radius 10 to a centre 30 away there).
    const int meetsInL = d.Free(40, 0, -10, 0);
    // The centres are 50, 40 and 30 apart in S, M and L, against radii adding up to 30. L touches
    // at (15, 0), M falls back to its midpoint (20, 0), and S has no crossing and takes M's place
    // with result 0.
    const int graded = d.Point(10, OldCircleCirclePointBody(164, 1, o, OldConstant(15), meetsInL, OldConstant(15), 0));
    // A zigzag crossed three times by y = 50.
    const int z1 = d.Free(0, 0), z2 = d.Free(100, 100), z3 = d.Free(200, 0), z4 = d.Free(300, 100);
    const int zigzag = d.Polyline({z1, z2, z3, z4});
    // The line y = 50 meets the zigzag at x = 50, 150 and 250. Crossing numbers count from 1:
    // number 0 gives the same place as 1, and a number past the count, such as 9, gives the last
    // crossing at x = 250.
    const int h = d.Line(d.Free(-10, 50), d.Free(310, 50));
    const int n0 = d.Point(11, OldCrossingNumberPointBody(164, 1, h, zigzag, 0));
    const int n1 = d.Point(11, OldCrossingNumberPointBody(164, 1, h, zigzag, 1));
    const int n2 = d.Point(11, OldCrossingNumberPointBody(164, 1, h, zigzag, 2));
    const int n9 = d.Point(11, OldCrossingNumberPointBody(164, 1, h, zigzag, 9));
    // A line beside the end of a curve meets the end chord continued.
    const int shortCurve = d.Polyline({d.Free(0, 200), d.Free(100, 200)});
    const int beside = d.Line(d.Free(150, 190), d.Free(150, 195));
    // The line x = 150 passes the curve's end at x = 100 without touching it. The last chord
    // continued along y = 200 gives (150, 200), so a near miss still yields a point.
    const int continued = d.Point(11, OldCrossingNumberPointBody(164, 1, beside, shortCurve, 1));
    // A closed square: the segment reaches its closing side only.
    const int s1 = d.Free(0, 300), s2 = d.Free(100, 300), s3 = d.Free(100, 400), s4 = d.Free(0, 400);
    const int square = d.Polyline({s1, s2, s3, s4}, 6);
    const int across = d.Line(d.Free(-20, 350), d.Free(150, 350));
    // The expected place (100, 350) is on the drawn side from s2 to s3, not on the side that
    // closes the square from s4 back to s1.
    const int closedSide = d.Point(11, OldCrossingNumberPointBody(164, 1, across, square, 2));
    // Two curves, ordered along the first.
    const int upright = d.Polyline({d.Free(150, -50), d.Free(150, 150), d.Free(50, 150), d.Free(50, -50)});
    // The curves cross at (50, 50) and (150, 50). Along the zigzag (150, 50) comes second, but the
    // upright curve starts at x = 150 and reaches it first. Number 2 one way and number 1 the
    // other way must therefore name the same place.
    const int curves2 = d.Point(12, OldCrossingNumberPointBody(164, 1, zigzag, upright, 2));
    const int curves1 = d.Point(12, OldCrossingNumberPointBody(164, 1, upright, zigzag, 1));
    // Element h is a line, so the second curve reference cannot be resolved. Such a point fails in
    // all three sizes and reports 0 with the position (0, 0).
    const int noCurve = d.Point(12, OldCrossingNumberPointBody(164, 1, zigzag, h, 1));
    // Along the tangent of an open curve at its start, and off the curve.
    const int start = d.Free(0, 1000), end = d.Free(1000, 1000);
    const int open = d.Polyline({start, end});
    // The tangent at the start runs along +x, so side 1 at distance 50 gives (50, 1000) and side 0
    // gives (-50, 1000). A negative distance on side 1 lands where side 0 would.
    const int ahead = d.Point(37, OldCurveChordPointBody(164, 1, open, start, 1, OldConstant(50)));
    const int behind = d.Point(37, OldCurveChordPointBody(164, 1, open, start, 0, OldConstant(50)));
    const int negative = d.Point(37, OldCurveChordPointBody(164, 1, open, start, 1, OldConstant(-50)));
    const int mid = d.Free(500, 1000);
    const int midAhead = d.Point(37, OldCurveChordPointBody(164, 1, open, mid, 1, OldConstant(30)));
    const int off = d.Free(500, 1100);
    // The point (500, 1100) is 100 off the curve, so there is no tangent to follow. The result is
    // the point's own place with success, unlike a missing point, which gives (0, 0), also with
    // success.
    const int offCurve = d.Point(37, OldCurveChordPointBody(164, 1, open, off, 1, OldConstant(50)));
    const int noPoint = d.Point(37, OldCurveChordPointBody(164, 1, open, -1, 1, OldConstant(50)));
    // Common tangents of two circles of 100.
    const int c1 = d.Free(0, 2000), c2 = d.Free(1000, 2000), c3 = d.Free(150, 2000);
    const int ring1 = Circle(d, c1, d.Free(100, 2000));
    const int ring2 = Circle(d, c2, d.Free(1100, 2000));
    const int ring3 = Circle(d, c3, d.Free(250, 2000));
    // The third number asks for the crossing tangent (1) or the outer one (0), and the fourth
    // picks between the two of that sort. With equal radii the crossing case is expected at (100,
    // 2000), on the line of centres.
    const int crossingEqual = d.Point(48, OldColouredIntsPointBody(1, 5, {ring1, ring2, 1, 0}));
    const int outer = d.Point(48, OldColouredIntsPointBody(1, 5, {ring1, ring2, 0, 0}));
    // These centres are 150 apart while the radii add up to 200. Overlapping circles have no
    // crossing tangent, so asking for one yields an outer tangent point, here (0, 1900).
    const int overlapping = d.Point(48, OldColouredIntsPointBody(1, 5, {ring1, ring3, 1, 0}));
    const int onLine = d.Point(48, OldColouredIntsPointBody(1, 5, {h, ring2, 1, 1}));
    // Curves c1 to c2 with sub-kind 1 are curve elements but not circles. The point must look at
    // the sub-kind as well as the element kind before it takes a centre and a radius.
    const int onSpline = d.Point(48, OldColouredIntsPointBody(1, 5, {d.Polyline({c1, c2}, 1), ring2, 1, 1}));
    // One circle given twice leaves no direction between the centres, so no tangent can be built
    // and all sizes fail.
    const int same = d.Point(48, OldColouredIntsPointBody(1, 5, {ring1, ring1, 1, 1}));
    COldRead r = d.Read();
    // This stops the test rather than counting a failure and going on, because the lines below
    // dereference the style that the read produced.
    ASSERT_EQ(r.result, 1) << r.read.Message();
    // Each row holds a name, the point's element number, its places in S, M and L, and the three
    // results. A place is checked even where the result is 0, so the position left behind by a
    // failure is part of the expected behaviour.
    CheckAll(*r.style, {
        {"touching, choice 0", touching0, {{50, 0}, {50, 0}, {50, 0}}, {1, 1, 1}},
        {"touching, choice 1", touching1, {{50, 0}, {50, 0}, {50, 0}}, {1, 1, 1}},
        {"choice 0: the clockwise side", choice0, {{30, -40}, {30, -40}, {30, -40}}, {1, 1, 1}},
        {"choice 1", choice1, {{30, 40}, {30, 40}, {30, 40}}, {1, 1, 1}},
        {"swapped centres, choice 0", swapped0, {{30, 40}, {30, 40}, {30, 40}}, {1, 1, 1}},
        {"swapped centres, choice 1", swapped1, {{30, -40}, {30, -40}, {30, -40}}, {1, 1, 1}},
        {"choice 2 writes nothing", choice2, {{0, 0}, {0, 0}, {0, 0}}, {1, 1, 1}},
        {"circles apart", missing, {{50, 0}, {50, 0}, {50, 0}}, {0, 1, 0}},
        {"meeting in L only", graded, {{20, 0}, {20, 0}, {15, 0}}, {0, 1, 1}},
        {"crossing 0", n0, {{50, 50}, {50, 50}, {50, 50}}, {1, 1, 1}},
        {"crossing 1", n1, {{50, 50}, {50, 50}, {50, 50}}, {1, 1, 1}},
        {"crossing 2", n2, {{150, 50}, {150, 50}, {150, 50}}, {1, 1, 1}},
        {"past the count", n9, {{250, 50}, {250, 50}, {250, 50}}, {1, 1, 1}},
        {"continued curve end", continued, {{150, 200}, {150, 200}, {150, 200}}, {1, 1, 1}},
        {"closed curve without its closing side", closedSide, {{100, 350}, {100, 350}, {100, 350}}, {1, 1, 1}},
        {"two curves, along the zigzag", curves2, {{150, 50}, {150, 50}, {150, 50}}, {1, 1, 1}},
        {"two curves, along the upright", curves1, {{150, 50}, {150, 50}, {150, 50}}, {1, 1, 1}},
        {"a line in place of a curve", noCurve, {{0, 0}, {0, 0}, {0, 0}}, {0, 0, 0}},
        {"ahead of an open curve's start", ahead, {{50, 1000}, {50, 1000}, {50, 1000}}, {1, 1, 1}},
        {"behind it", behind, {{-50, 1000}, {-50, 1000}, {-50, 1000}}, {1, 1, 1}},
        {"a negative distance", negative, {{-50, 1000}, {-50, 1000}, {-50, 1000}}, {1, 1, 1}},
        {"inside the curve", midAhead, {{530, 1000}, {530, 1000}, {530, 1000}}, {1, 1, 1}},
        {"off the curve", offCurve, {{500, 1100}, {500, 1100}, {500, 1100}}, {1, 1, 1}},
        {"tangent point missing", noPoint, {{0, 0}, {0, 0}, {0, 0}}, {1, 1, 1}},
        {"equal radii, crossing tangent", crossingEqual, {{100, 2000}, {100, 2000}, {100, 2000}}, {1, 1, 1}},
        {"equal radii, outer tangent", outer, {{0, 2100}, {0, 2100}, {0, 2100}}, {1, 1, 1}},
        {"overlapping: the outer tangent", overlapping, {{0, 1900}, {0, 1900}, {0, 1900}}, {1, 1, 1}},
        {"a line in place of a circle", onLine, {{0, 0}, {0, 0}, {0, 0}}, {0, 0, 0}},
        {"a spline in place of a circle", onSpline, {{0, 0}, {0, 0}, {0, 0}}, {0, 0, 0}},
        {"one circle twice", same, {{0, 0}, {0, 0}, {0, 0}}, {0, 0, 0}},
    });
    const COldStyle& s = *r.style;
    const COldPoint* p = OldPointAt(&s, n2);
    // The pair may be given in either order. The point must belong to these two elements and also
    // stand at the given coordinates.
    EXPECT_EQ(p->IsIntersectionOf(s.GetElementAt(zigzag), s.GetElementAt(h), 150, 50), 1);
    EXPECT_EQ(p->IsIntersectionOf(s.GetElementAt(h), s.GetElementAt(zigzag), 150, 50), 1);
    // A real crossing of the same two elements, but it is number 1 and this point is number 2, so
    // it must not be taken for this point.
    EXPECT_EQ(p->IsIntersectionOf(s.GetElementAt(h), s.GetElementAt(zigzag), 50, 50), 0);
    EXPECT_EQ(p->LiesOnCurve(static_cast<const COldCurve*>(s.GetElementAt(zigzag))), 1);
    // A point of kind 12 lies on both of its curves, so the second reference has to count as well
    // as the first.
    EXPECT_EQ(OldPointAt(&s, curves2)->LiesOnCurve(static_cast<const COldCurve*>(s.GetElementAt(upright))), 1);
    // The coordinates are right, but the elements are the centres. A point made from two circles
    // is not the crossing of two drawn elements, and the answer is 0.
    EXPECT_EQ(OldPointAt(&s, choice0)->IsIntersectionOf(s.GetElementAt(o), s.GetElementAt(near), 30, -40), 0);
}

// The colour word: by version for 10, 11, 12 and 37; in every version for 48.
TEST(OldCurvePointsTest, CrossingRecordsByVersion) {
    // Version 103 has no colour word in the records that depend on the version, 104 has it, and
    // 109 is the first version here whose curve records can hold circles.
    for (int version : {103, 104, 109}) {
        SCOPED_TRACE(version);
        CDraft d(version, 1);
        const int a = d.Free(0, 0), b = d.Free(60, 0);
        const int curve = d.Polyline({a, b});
        // Curve records carry no sub-kind before 109: no arcs there.
        const int ring1 = version >= 109 ? Circle(d, a, d.Free(10, 0)) : -1;
        const int ring2 = version >= 109 ? Circle(d, b, d.Free(70, 0)) : -1;
        const int p10 = d.Point(10, OldCircleCirclePointBody(version, 1, a, OldConstant(50), b, OldConstant(50), 1));
        const int p12 = d.Point(12, OldCrossingNumberPointBody(version, 1, curve, curve, 3));
        const int p37 = d.Point(37, OldCurveChordPointBody(version, 1, curve, a, 0, OldConstant(5)));
        // Before 109 both references are -1. The record is still written and read in full, since
        // only its layout and colour are checked and not its place.
        const int p48 = d.Point(48, OldColouredIntsPointBody(1, 6, {ring1, ring2, 0, 1}));
        COldRead r = d.Read();
        ASSERT_EQ(r.result, 1) << r.read.Message();
        // The reader must have used exactly as many bytes as the writer makes. One word too few or
        // too many in a version branch shifts what follows and shows here, even when the later
        // values happen to look right.
        EXPECT_EQ(r.consumed, static_cast<long long>(d.f.Write().size()));
        const COldStyle& s = *r.style;
        // Without the word in version 103 the colour stays at 0. From 104 on it is the value the
        // record carries, 5.
        EXPECT_EQ(OldPointAt(&s, p10)->GetColor(), version > 103 ? 5 : 0);
        // The cast relies on the reader having chosen the class by the sub-kind, so these getters
        // check the field order and the choice of class together.
        EXPECT_EQ(static_cast<COldPointCircleCircle*>(OldPointAt(&s, p10))->GetChoice(), 1);
        EXPECT_EQ(static_cast<COldPointCurveCurve*>(OldPointAt(&s, p12))->GetCrossing(), 3);
        EXPECT_EQ(static_cast<COldPointCurveChord*>(OldPointAt(&s, p37))->GetSide(), 0);
        EXPECT_EQ(OldPointAt(&s, p48)->GetColor(), 6);
    }
}

// ---- Rays meeting curves.

TEST(OldCurvePointsTest, RayPointsInEverySize) {
    CDraft d;
    const int flat = d.Polyline({d.Free(0, 100), d.Free(200, 100)});
    const int upright = d.Polyline({d.Free(150, -200), d.Free(150, 200)});
    const int o = d.Free(30, 20);
    // From (30, 20) the vertical reaches y = 100 at (30, 100), and the horizontal reaches x = 150
    // at (150, 20). The 0.0 written for kind 41 is not its angle: the point answers 90 further
    // down.
    const int vertical = d.Point(41, OldAngleCurvePointBody(164, 1, 41, 0.0, {o, flat, 1}));
    const int horizontal = d.Point(42, OldAngleCurvePointBody(164, 1, 42, 0.0, {o, upright, 1}));
    const int at0 = d.Point(40, OldAngleCurvePointBody(164, 1, 40, 0.0, {o, upright, 1}));
    // At 180 degrees the ray points away from the curve at x = 150, yet the expected place is the
    // same as at 0. The direction is used as a whole line, both ways from the origin.
    const int at180 = d.Point(40, OldAngleCurvePointBody(164, 1, 40, 180.0, {o, upright, 1}));
    // A closed square met by a horizontal through its middle: its right side
    // first, its closing (left) side second.
    const int s1 = d.Free(0, 300), s2 = d.Free(100, 300), s3 = d.Free(100, 400), s4 = d.Free(0, 400);
    const int square = d.Polyline({s1, s2, s3, s4}, 6);
    const int inside = d.Free(50, 350);
    const int up1 = d.Free(0, 0), up2 = d.Free(0, 10), right = d.Free(10, 0);
    // The direction is perpendicular to the line from up1 to up2, so here it is horizontal. The
    // crossing number comes first in this record, unlike in kinds 40 to 43, which carry it last.
    // Number 2 is the closing side at (0, 350).
    const int perp = d.Point(39, OldColouredIntsPointBody(1, 5, {2, inside, up1, up2, square}));
    // The same horizontal and the same number 2 as above, but kind 40 leaves out the closing side.
    // One crossing is then left, and the number past the count gives it: (100, 350).
    const int angle = d.Point(40, OldAngleCurvePointBody(164, 1, 40, 0.0, {inside, square, 2}));
    // The pivot's direction runs from up1 to right along +x, so an angle of 0 keeps it horizontal.
    // This kind does count the closing side.
    const int turned = d.Point(43, OldAngleCurvePointBody(164, 1, 43, 0.0, {inside, up1, right, square, 2}));
    const int tangentCurve = d.Polyline({d.Free(-200, 350), d.Free(-10, 350)});
    const int touch = d.Free(-100, 350);
    // The tangent at the touching point is y = 350, which enters the square at x = 0 and leaves it
    // at x = 100. Crossings are numbered along the square and not along the tangent, so number 2
    // is (0, 350), the side nearer to the touching point.
    const int tangent44 = d.Point(44, OldColouredIntsPointBody(1, 5, {tangentCurve, touch, square, 2}));
    // 39 beside an open curve: the continued end chord, else the nearer end.
    const int diagonal = d.Polyline({d.Free(0, 500), d.Free(100, 600)});
    const int high = d.Free(0, 650);
    // The horizontal y = 650 passes above the curve's end at (100, 600). The end chord has a slope
    // of 1, so continuing it by 50 gives (150, 650).
    const int chord = d.Point(39, OldColouredIntsPointBody(1, 5, {1, high, up1, up2, diagonal}));
    const int level = d.Polyline({d.Free(0, 700), d.Free(100, 700)});
    const int above = d.Free(300, 750);
    // The horizontal y = 750 is parallel to the chord y = 700, so even the continued chord cannot
    // meet it. The point then stands on an end of the curve, (0, 700), and still counts as a
    // success.
    const int endPoint = d.Point(39, OldColouredIntsPointBody(1, 5, {1, above, up1, up2, level}));
    // 43 at 0 and 90 degrees from the pivot's direction.
    const int below = d.Free(50, -50);
    const int turned0 = d.Point(43, OldAngleCurvePointBody(164, 1, 43, 0.0, {below, up1, right, upright, 1}));
    // The pivot's +x direction turned by 90 degrees is the vertical through (50, -50), which meets
    // y = 100 at (50, 100). With 0 degrees the horizontal meets x = 150 at (150, -50).
    const int turned90 = d.Point(43, OldAngleCurvePointBody(164, 1, 43, 90.0, {below, up1, right, flat, 1}));
    // 45: the tangent y = 0 of a long curve meets a line that grades parallel in S.
    const int longCurve = d.Polyline({d.Free(0, 0), d.Free(1000, 0)});
    const int at500 = d.Free(500, 0);
    const int slanted = d.Line(d.Free(0, 100), d.Free(100, 200, 0, 100));
    // The line's second end is (100, 100), (100, 200) and (100, 300) in S, M and L. In S the line
    // is parallel to y = 0 and fails at the base size's place. In M the slope 1 gives x = -100,
    // and in L the slope 2 gives x = -50.
    const int meets45 = d.Point(45, OldColouredIntsPointBody(1, 5, {longCurve, at500, slanted}));
    const int parallel = d.Line(d.Free(0, 100), d.Free(100, 100));
    const int parallel45 = d.Point(45, OldColouredIntsPointBody(1, 5, {longCurve, at500, parallel}));
    // The point given for the tangent is not on the curve, so no tangent exists. All sizes fail,
    // yet the position is left at that point, (300, 750), rather than at (0, 0).
    const int noTangent45 = d.Point(45, OldColouredIntsPointBody(1, 5, {longCurve, above, slanted}));
    const int missing = d.Point(40, OldAngleCurvePointBody(164, 1, 40, 0.0, {-1, upright, 1}));
    // The ends are given in opposite orders on purpose: perpLine runs from the origin to the point
    // and tangentLine from the point to its touching point. Recognising them below must not depend
    // on which end comes first.
    const int perpLine = d.Line(inside, perp), tangentLine = d.Line(tangent44, touch);
    COldRead r = d.Read();
    ASSERT_EQ(r.result, 1) << r.read.Message();
    CheckAll(*r.style, {
        {"41 vertical", vertical, {{30, 100}, {30, 100}, {30, 100}}, {1, 1, 1}},
        {"42 horizontal", horizontal, {{150, 20}, {150, 20}, {150, 20}}, {1, 1, 1}},
        {"40 at 0", at0, {{150, 20}, {150, 20}, {150, 20}}, {1, 1, 1}},
        {"40 at 180", at180, {{150, 20}, {150, 20}, {150, 20}}, {1, 1, 1}},
        {"39 meets the closing side", perp, {{0, 350}, {0, 350}, {0, 350}}, {1, 1, 1}},
        {"40 does not", angle, {{100, 350}, {100, 350}, {100, 350}}, {1, 1, 1}},
        {"43 meets the closing side", turned, {{0, 350}, {0, 350}, {0, 350}}, {1, 1, 1}},
        {"44 meets the closing side", tangent44, {{0, 350}, {0, 350}, {0, 350}}, {1, 1, 1}},
        {"39 on the continued end chord", chord, {{150, 650}, {150, 650}, {150, 650}}, {1, 1, 1}},
        {"39 at the nearer end", endPoint, {{0, 700}, {0, 700}, {0, 700}}, {1, 1, 1}},
        {"43 at 0", turned0, {{150, -50}, {150, -50}, {150, -50}}, {1, 1, 1}},
        {"43 at 90", turned90, {{50, 100}, {50, 100}, {50, 100}}, {1, 1, 1}},
        {"45, parallel in S", meets45, {{-100, 0}, {-100, 0}, {-50, 0}}, {0, 1, 1}},
        // S's fall-back worked the base size out: clean, it answers 1 since.
        {"45 parallel", parallel45, {{0, 0}, {0, 0}, {0, 0}}, {0, 1, 0}},
        {"45 off its curve", noTangent45, {{300, 750}, {300, 750}, {300, 750}}, {0, 0, 0}},
        {"origin missing", missing, {{0, 0}, {0, 0}, {0, 0}}, {0, 0, 0}},
    });
    const COldStyle& s = *r.style;
    // Kinds 41 and 42 fix their own angle, 90 and 0 degrees, whatever number the record's caller
    // passed in.
    EXPECT_EQ(static_cast<COldPointAngleCurve*>(OldPointAt(&s, vertical))->GetAngle(), 90.0);
    EXPECT_EQ(static_cast<COldPointAngleCurve*>(OldPointAt(&s, horizontal))->GetAngle(), 0.0);
    EXPECT_EQ(OldPointAt(&s, perp)->LiesOnCurve(static_cast<const COldCurve*>(s.GetElementAt(square))), 1);
    EXPECT_EQ(OldPointAt(&s, meets45)->LiesOnLine(static_cast<const COldLine*>(s.GetElementAt(slanted))), 1);
    // A line from the point to its origin (44: its tangent point) and the curve it met.
    const COldElement* sq = s.GetElementAt(square);
    EXPECT_EQ(OldPointAt(&s, perp)->IsIntersectionOf(s.GetElementAt(perpLine), sq, 0, 350), 1);
    EXPECT_EQ(OldPointAt(&s, perp)->IsIntersectionOf(sq, s.GetElementAt(perpLine), 0, 350), 1);
    // The right line but another curve. Both elements have to match, not just the coordinates.
    EXPECT_EQ(OldPointAt(&s, perp)->IsIntersectionOf(s.GetElementAt(perpLine), s.GetElementAt(flat), 0, 350), 0);
    // This line does end at other points, so it is no ray of this point, although the curve and
    // the place are right.
    EXPECT_EQ(OldPointAt(&s, perp)->IsIntersectionOf(s.GetElementAt(tangentLine), sq, 0, 350), 0);
    EXPECT_EQ(OldPointAt(&s, tangent44)->IsIntersectionOf(s.GetElementAt(tangentLine), sq, 0, 350), 1);
    // One unit off in y is already another place. The comparison leaves no room for a near miss of
    // that size.
    EXPECT_EQ(OldPointAt(&s, tangent44)->IsIntersectionOf(s.GetElementAt(tangentLine), sq, 0, 351), 0);
}

// Kinds 39, 44 and 45 carry their colour in both versions, while 40 and 41 gain it with 104. The
// angle labels are compared through their text and through the three points that span the drawn
// angle.
TEST(OldCurvePointsTest, RayRecordsByVersionAndAngleLabels) {
    for (int version : {103, 104}) {
        SCOPED_TRACE(version);
        CDraft d(version, 1);
        const int a = d.Free(0, 0), b = d.Free(100, 0), c = d.Free(100, 100);
        const int curve = d.Polyline({a, b, c});
        const int line = d.Line(a, c);
        const int p39 = d.Point(39, OldColouredIntsPointBody(1, 6, {1, a, b, c, curve}));
        const int p40 = d.Point(40, OldAngleCurvePointBody(version, 1, 40, 30.0, {a, curve, 1}));
        const int p41 = d.Point(41, OldAngleCurvePointBody(version, 1, 41, 0.0, {a, curve, 1}));
        const int p43 = d.Point(43, OldAngleCurvePointBody(version, 1, 43, -12.5, {a, b, c, curve, 1}));
        const int p44 = d.Point(44, OldColouredIntsPointBody(1, 7, {curve, b, curve, 1}));
        const int p45 = d.Point(45, OldColouredIntsPointBody(1, 8, {curve, b, line}));
        // Kind 29 takes a point and a line. The line is added while the arguments are worked out,
        // so it has its element number before the point's record refers to it.
        const int p29 = d.Point(29, OldAnglePointBody(version, 1, 30.0, {a, d.Line(b, c)}));
        COldRead r = d.Read();
        ASSERT_EQ(r.result, 1) << r.read.Message();
        EXPECT_EQ(r.consumed, static_cast<long long>(d.f.Write().size()));
        const COldStyle& s = *r.style;
        EXPECT_EQ(OldPointAt(&s, p39)->GetColor(), 6);
        EXPECT_EQ(OldPointAt(&s, p44)->GetColor(), 7);
        EXPECT_EQ(OldPointAt(&s, p45)->GetColor(), 8);
        EXPECT_EQ(OldPointAt(&s, p40)->GetColor(), version > 103 ? 5 : 0);
        EXPECT_EQ(OldPointAt(&s, p41)->GetColor(), version > 103 ? 5 : 0);
        std::string text;
        CPoint centre, arm1, arm2;
        EXPECT_EQ(OldPointAt(&s, p40)->GetLabelAngleText(nullptr, text, centre, arm1, arm2), 1);
        // The label shows the angle with its sign reversed: 30.0 reads "-30" and -12.5 reads
        // "12.5". A whole number is shown without decimals.
        EXPECT_EQ(text, "-30");
        EXPECT_EQ(OldPointAt(&s, p43)->GetLabelAngleText(nullptr, text, centre, arm1, arm2), 0);
        EXPECT_EQ(text, "12.5");
        // 43's first arm lies along the pivot's unturned direction, laid at the origin.
        EXPECT_EQ(arm1, CPoint(0, 100));
        EXPECT_EQ(arm2, OldPointAt(&s, p43)->GetStoredPosition(1));
        // 40's (and 29's) first arm runs along +x as far as the point, the second to it.
        for (int p : {p40, p29}) {
            OldPointAt(&s, p)->GetLabelAngleText(nullptr, text, centre, arm1, arm2);
            CPoint end;
            OldPointAt(&s, p)->GetPosition(1, end);
            EXPECT_EQ(arm2, end);
            // The centre is (0, 0) here, so the arm's end is simply the radius on the x axis. Both
            // arms then have the same length and can carry one arc.
            EXPECT_EQ(arm1, CPoint(PointDistance(centre, end), 0));
        }
    }
}

// ---- Moved and polar points.

TEST(OldCurvePointsTest, MovedPointsInEverySize) {
    CDraft d;
    const int p1 = d.Free(10, 20, 1, 0), c1 = d.Free(15, 5);
    // Mirroring through a point doubles the centre and subtracts the source. The source's x is 9,
    // 10 and 11 in the three sizes, so 30 - x gives 21, 20 and 19, and y is 10 - 20 = -10.
    const int mirrorPoint = d.Point(14, OldRefsPointBody(164, 1, {p1, c1}));
    const int o = d.Free(0, 0), p100 = d.Free(100, 0), p1000 = d.Free(1000, 0);
    const int rot90 = d.Point(26, OldRotatePointBody(164, 1, 90.0, o, p100));
    // The record names the centre before the point to be turned. 1000 * cos 30 is 866.03, which
    // rounds to 866, and 1000 * sin 30 is 500.
    const int rot30 = d.Point(26, OldRotatePointBody(164, 1, 30.0, o, p1000));
    // 100 * cos 45 is 70.71. Added to 100 it gives 170.71 and taken from 100 it gives 29.29, so
    // the expected (171, 29) checks rounding to the nearest unit and not cutting off.
    const int rotNeg = d.Point(26, OldRotatePointBody(164, 1, -45.0, d.Free(100, 100), d.Free(200, 100)));
    const int p10 = d.Free(10, 0, 0, 1), up = d.Free(0, 10);
    const int mirrorY = d.Point(13, OldRefsPointBody(164, 1, {p10, o, up}));
    const int mirrorDiag = d.Point(13, OldRefsPointBody(164, 1, {d.Free(3, 7), o, d.Free(10, 10)}));
    const int m2 = d.Free(100, 50, 10, 0);
    // The source is moved by the step from o to m2 after being flipped about the centre. Mode 3
    // flips both axes: at the base size (10, 20) becomes (20, -10), and the step (100, 50) makes
    // it (120, 40). Mode 1 flips x alone, giving (120, 70), and mode 0 only moves, giving (110,
    // 70).
    const int flip3 = d.Point(27, OldFlipMovePointBody(164, 1, 3, {p1, c1, o, m2}));
    const int flip0 = d.Point(27, OldFlipMovePointBody(164, 1, 0, {p1, c1, o, m2}));
    const int flip1 = d.Point(27, OldFlipMovePointBody(164, 1, 1, {p1, c1, o, m2}));
    // The turn is the angle seen from the first point between the third and the fourth, here from
    // +x to +y. That 90 degrees carries (50, 0) to (0, 50).
    const int byAngle = d.Point(33, OldRefsPointBody(164, 1, {o, d.Free(50, 0), d.Free(10, 0), up}));
    // The frame given by the second and third points is laid onto the frame given by the last two.
    // The source lies 10 along the old frame's direction, which becomes +y at (100, 100), so it
    // arrives at (100, 110). The frames' lengths, 10 and 100, do not scale it.
    const int carried = d.Point(34, OldRefsPointBody(164, 1, {d.Free(10, 0), o, d.Free(10, 0), d.Free(100, 100),
                                                              d.Free(100, 200)}));
    const int t50 = d.Free(0, 50);
    // The point keeps its distance of 100 from the centre and takes the direction of the target
    // (0, 50), so it stands at (0, 100) and not on the target. Either sweep ends in the same
    // place.
    const int onto1 = d.Point(47, OldColouredIntsPointBody(1, 5, {o, p100, t50, 1}));
    const int onto0 = d.Point(47, OldColouredIntsPointBody(1, 5, {o, p100, t50, 0}));
    // Without references; a point mirrored in its own place; two on each other.
    const int noCentre = d.Point(14, OldRefsPointBody(164, 1, {p1, -1}));
    // An element's number is the count of elements before it is added. Taking the count first lets
    // the record refer to itself. Nothing may be added between this line and the next one.
    const int self = static_cast<int>(d.f.elements.size());
    d.Point(13, OldRefsPointBody(164, 1, {self, o, up}));
    const int pairA = static_cast<int>(d.f.elements.size());
    // This record refers to the one that follows it, and that one refers back. The two must stay
    // next to each other, or pairA + 1 names something else and the loop is no longer tested.
    d.Point(13, OldRefsPointBody(164, 1, {pairA + 1, o, up}));
    d.Point(14, OldRefsPointBody(164, 1, {pairA, c1}));
    const int ontoMissing = d.Point(47, OldColouredIntsPointBody(1, 5, {o, -1, t50, 1}));
    COldRead r = d.Read();
    ASSERT_EQ(r.result, 1) << r.read.Message();
    CheckAll(*r.style, {
        {"14 through (15, 5)", mirrorPoint, {{21, -10}, {20, -10}, {19, -10}}, {1, 1, 1}},
        {"26 by 90", rot90, {{0, 100}, {0, 100}, {0, 100}}, {1, 1, 1}},
        {"26 by 30", rot30, {{866, 500}, {866, 500}, {866, 500}}, {1, 1, 1}},
        {"26 by -45", rotNeg, {{171, 29}, {171, 29}, {171, 29}}, {1, 1, 1}},
        {"13 in the y axis", mirrorY, {{-10, -1}, {-10, 0}, {-10, 1}}, {1, 1, 1}},
        {"13 in the diagonal", mirrorDiag, {{7, 3}, {7, 3}, {7, 3}}, {1, 1, 1}},
        {"27 mode 3", flip3, {{111, 40}, {120, 40}, {129, 40}}, {1, 1, 1}},
        {"27 mode 0", flip0, {{99, 70}, {110, 70}, {121, 70}}, {1, 1, 1}},
        {"27 mode 1", flip1, {{111, 70}, {120, 70}, {129, 70}}, {1, 1, 1}},
        {"33", byAngle, {{0, 50}, {0, 50}, {0, 50}}, {1, 1, 1}},
        {"34", carried, {{100, 110}, {100, 110}, {100, 110}}, {1, 1, 1}},
        {"47 sweep 1", onto1, {{0, 100}, {0, 100}, {0, 100}}, {1, 1, 1}},
        {"47 sweep 0", onto0, {{0, 100}, {0, 100}, {0, 100}}, {1, 1, 1}},
        {"14 without its centre", noCentre, {{0, 0}, {0, 0}, {0, 0}}, {0, 0, 0}},
        {"13 mirroring itself", self, {{0, 0}, {0, 0}, {0, 0}}, {0, 0, 0}},
        {"13 and 14 on each other", pairA, {{0, 0}, {0, 0}, {0, 0}}, {0, 0, 0}},
        // S's fall-back worked the base size out: clean, it answers 1 since.
        {"47 without its source", ontoMissing, {{0, 0}, {0, 0}, {0, 0}}, {0, 1, 0}},
    });
    const COldStyle& s = *r.style;
    // A chain back to itself counts as having its own position.
    EXPECT_EQ(OldPointAt(&s, pairA)->HasOwnPosition(), 1);
    // The mirror axis is the second and third reference. The first is the point being mirrored,
    // which must not count as part of the axis.
    EXPECT_EQ(OldPointAt(&s, mirrorY)->UsesAsMirrorAxis(s.GetElementAt(up)), 1);
    EXPECT_EQ(OldPointAt(&s, mirrorY)->UsesAsMirrorAxis(s.GetElementAt(p10)), 0);
    // For a flipped and moved point the base point is the source, not the centre or either end of
    // the step.
    EXPECT_EQ(OldPointAt(&s, flip3)->GetBasePoint(), s.GetElementAt(p1));
}

// An open spline that stored positions for a follower clears its parametric
// flag: 13, 14 and 47 keep those positions, the others work every size out.
TEST(OldCurvePointsTest, ParametricFlagAndFallbacks) {
    CDraft d;
    const int o = d.Free(0, 0), p = d.Free(100, 0), t = d.Free(0, 50, 10, 0), up = d.Free(0, 10);
    const int mirror = d.Point(13, OldRefsPointBody(164, 1, {p, o, up}));
    const int rotate = d.Point(26, OldRotatePointBody(164, 1, 90.0, o, p));
    const int onto = d.Point(47, OldColouredIntsPointBody(1, 5, {o, p, t, 0}));
    // In S the target gives no position (far out of range): 47 stands at its base size's place.
    const int far = d.Free(0, 50, 60000000, 0);
    // The target's x is 60000000 below and above its base value in S and L. Both sizes answer 0,
    // and the place worked out for the base size, (0, 100), stands in for them.
    const int ontoFar = d.Point(47, OldColouredIntsPointBody(1, 5, {o, p, far, 0}));
    COldRead r = d.Read();
    ASSERT_EQ(r.result, 1) << r.read.Message();
    COldStyle& s = *r.style;
    for (int i : {mirror, rotate, onto}) {
        COldPoint* point = OldPointAt(&s, i);
        // The order matters: the flag is cleared, a place that no calculation here would give is
        // stored in all three sizes, and then the point is marked dirty so that the next read has
        // to decide between storing and calculating. The base size is calculated again for each of
        // the three points.
        point->SetParametric(0);
        for (int size = 0; size < 3; ++size) point->SetStoredPosition(size, 7, 7);
        point->MarkDirty(-1);
    }
    CheckAll(s, {
        {"13 keeps its stored positions", mirror, {{7, 7}, {-100, 0}, {7, 7}}, {1, 1, 1}},
        {"26 works them out", rotate, {{0, 100}, {0, 100}, {0, 100}}, {1, 1, 1}},
        {"47 keeps its stored positions", onto, {{7, 7}, {0, 100}, {7, 7}}, {1, 1, 1}},
        {"47 at its base place", ontoFar, {{0, 100}, {0, 100}, {0, 100}}, {0, 1, 0}},
    });
}

// Distances and angles are measured from an origin that grades by 10 in x, so a correct result
// moves with it from size to size while the offset itself stays the same.
TEST(OldCurvePointsTest, PolarPointsInEverySize) {
    CDraft d;
    const int o = d.Free(100, 100, 10, 0);
    // 500 * cos 30 is 433.01 and 500 * sin 30 is 250, so the base place is (533, 350). Kinds 15,
    // 16 and 17 share this arithmetic and are expected at identical places.
    const int p15 = d.Point(15, OldPolarPointBody(164, 1, o, OldConstant(500), {}, 30.0));
    const int p16 = d.Point(16, OldPolarPointBody(164, 1, o, OldConstant(500), {}, 30.0));
    const int p17 = d.Point(17, OldPolarPointBody(164, 1, o, OldConstant(500), {}, 30.0));
    // A distance of 0 is valid: the point stands on its origin in each size and reports success.
    const int zero = d.Point(15, OldPolarPointBody(164, 1, o, OldConstant(0), {}, 30.0));
    const int a = d.Free(0, 0), b = d.Free(10, 0);
    // The angle is counted from the direction of the two reference points, here +x. 90 degrees and
    // 250 units from (100, 100) give (100, 350). Only the direction counts, not the 10 units
    // between the points.
    const int p18 = d.Point(18, OldPolarPointBody(164, 1, d.Free(100, 100), OldConstant(250), {a, b}, 90.0));
    const int noA = d.Point(18, OldPolarPointBody(164, 1, d.Free(100, 100), OldConstant(250), {-1, b}, 90.0));
    // The same point used twice gives a direction of no length, so there is no angle to start
    // from.
    const int sameAB = d.Point(18, OldPolarPointBody(164, 1, d.Free(100, 100), OldConstant(250), {b, b}, 90.0));
    const int c = d.Free(0, 0), start = d.Free(1000, 0);
    // The length is measured along the circle: 1571 on a radius of 1000 is about a quarter turn,
    // since 1000 * pi / 2 is 1570.8. Direction 0 turns from +x towards +y, and direction 1 turns
    // the other way.
    const int arc0 = d.Point(46, OldArcDistancePointBody(1, c, start, 0, OldConstant(1571)));
    const int arc1 = d.Point(46, OldArcDistancePointBody(1, c, start, 1, OldConstant(1571)));
    // A full turn on this radius is 6283.19 units. 7854 less one turn leaves about 1571, so the
    // point ends at the same quarter as above.
    const int reduced = d.Point(46, OldArcDistancePointBody(1, c, start, 0, OldConstant(7854)));
    // When the start is the centre the radius is 0 and a length along the circle has no meaning,
    // so the point fails.
    const int onCentre = d.Point(46, OldArcDistancePointBody(1, c, c, 0, OldConstant(100)));
    const int unit = d.Free(1, 0);
    const int turns = d.Point(46, OldArcDistancePointBody(1, c, unit, 0, OldConstant(INT_MAX)));
    COldRead r = d.Read();
    ASSERT_EQ(r.result, 1) << r.read.Message();
    CheckAll(*r.style, {
        {"15", p15, {{523, 350}, {533, 350}, {543, 350}}, {1, 1, 1}},
        {"16", p16, {{523, 350}, {533, 350}, {543, 350}}, {1, 1, 1}},
        {"17", p17, {{523, 350}, {533, 350}, {543, 350}}, {1, 1, 1}},
        {"distance 0", zero, {{90, 100}, {100, 100}, {110, 100}}, {1, 1, 1}},
        {"18", p18, {{100, 350}, {100, 350}, {100, 350}}, {1, 1, 1}},
        {"18 without A", noA, {{0, 0}, {0, 0}, {0, 0}}, {0, 0, 0}},
        // No number, out of range: the replacement of a failed position.
        {"18 without a direction", sameAB, {{1, 1}, {1, 1}, {1, 1}}, {0, 0, 0}},
        {"46 direction 0", arc0, {{0, 1000}, {0, 1000}, {0, 1000}}, {1, 1, 1}},
        {"46 direction 1", arc1, {{0, -1000}, {0, -1000}, {0, -1000}}, {1, 1, 1}},
        {"7854 reduced by a turn", reduced, {{0, 1000}, {0, 1000}, {0, 1000}}, {1, 1, 1}},
        {"46 on its centre", onCentre, {{0, 0}, {0, 0}, {0, 0}}, {0, 0, 0}},
    });
    // Two billion units on a radius of 1 end (a remainder, not a walk) on the circle.
    CPoint at;
    EXPECT_EQ(OldPointAt(r.style.get(), turns)->GetPosition(1, at), 1);
    // The circle has a radius of 1, so a place rounded to whole units is either on an axis, with
    // the sum 1, or on a diagonal such as (1, 1), with the sum 2. The exact place depends on
    // rounding over a huge number of turns and is deliberately left open.
    EXPECT_LE(std::abs(at.x) + std::abs(at.y), 2);
    EXPECT_GE(std::abs(at.x) + std::abs(at.y), 1);
}

// The two versions lie on either side of the change that added the colour word to kinds 13 and 15,
// while 46 and 47 carry a colour in both.
TEST(OldCurvePointsTest, PolarLabelsAndRecordsByVersion) {
    for (int version : {103, 104}) {
        SCOPED_TRACE(version);
        CDraft d(version, 1);
        const int o = d.Free(100, 100), a = d.Free(0, 0), b = d.Free(10, 0);
        const int p15 = d.Point(15, OldPolarPointBody(version, 1, o, OldConstant(500), {}, 30.0));
        const int p16 = d.Point(16, OldPolarPointBody(version, 1, o, OldConstant(500), {}, -12.5));
        const int p18 = d.Point(18, OldPolarPointBody(version, 1, o, OldConstant(250), {a, b}, 90.0));
        const int p46 = d.Point(46, OldArcDistancePointBody(1, a, b, 0, OldConstant(10)));
        const int p47 = d.Point(47, OldColouredIntsPointBody(1, 4, {a, b, o, 1}));
        const int p13 = d.Point(13, OldRefsPointBody(version, 1, {o, a, b}));
        COldRead r = d.Read();
        ASSERT_EQ(r.result, 1) << r.read.Message();
        EXPECT_EQ(r.consumed, static_cast<long long>(d.f.Write().size()));
        COldStyle& s = *r.style;
        EXPECT_EQ(OldPointAt(&s, p15)->GetColor(), version > 103 ? 5 : 0);
        EXPECT_EQ(OldPointAt(&s, p13)->GetColor(), version > 103 ? 5 : 0);
        EXPECT_EQ(OldPointAt(&s, p46)->GetColor(), 9);
        EXPECT_EQ(OldPointAt(&s, p47)->GetColor(), 4);
        std::string text;
        CPoint centre, arm1, arm2;
        EXPECT_EQ(OldPointAt(&s, p15)->GetLabelAngleText(nullptr, text, centre, arm1, arm2), 1);
        EXPECT_EQ(text, "-30");
        EXPECT_EQ(centre, CPoint(100, 100));
        // The first arm starts at the origin (100, 100) and runs 500 along +x, as long as the
        // distance, so that it matches the second arm, which ends at the point itself.
        EXPECT_EQ(arm1, CPoint(600, 100));
        EXPECT_EQ(arm2, CPoint(533, 350));
        EXPECT_EQ(OldPointAt(&s, p16)->GetLabelAngleText(nullptr, text, centre, arm1, arm2), 0);
        EXPECT_EQ(text, "12.5");
        OldPointAt(&s, p18)->GetLabelAngleText(nullptr, text, centre, arm1, arm2);
        // Here the first arm is the step between the two reference points, (10, 0), laid at the
        // origin. It keeps that step's own length and not the distance of 250.
        EXPECT_EQ(arm1, CPoint(110, 100));
        // 15 shows both labels, 16 never its angle label.
        for (int i : {p15, p16}) {
            auto* p = static_cast<COldPointBuilt*>(OldPointAt(&s, i));
            p->SetVisible(1);
            // Whether a label is shown is settled when the labels are updated, so the update has
            // to follow the change of visibility and come before the two checks. Label 0 is the
            // length and label 1 the angle.
            p->UpdateLabels(1);
            EXPECT_EQ(p->GetLabel(0).IsShown(), 1);
            EXPECT_EQ(p->GetLabel(1).IsShown(), i == p15 ? 1 : 0);
        }
    }
}

// The labels of the crossing, ray, polar and arc kinds through the point's
// label operations: every shown label is drawn; an angle label is hit at its
// text (and says which) and stays where it is when moved alone. (A length label's text is
// empty under the old display values: only its line is drawn.)
TEST(OldCurvePointsTest, LabelsAreHitMovedAndDrawn) {
    CFakeTextMetrics fake;
    // Text sizes come from fixed fake metrics, so rectangles do not depend on the fonts of the
    // machine. The pointer is shared by the whole program and refers to a local of this test, so
    // it is set back to null at the end.
    SetScreenTextMetrics(&fake);
    CDraft d(164, 1);
    COldLabelRecord length;
    length.shown = 1;
    COldLabelRecord angle = length;
    angle.kind = 2;
    const int o = d.Free(1000, 1000), a = d.Free(0, 0), b = d.Free(4000, 0), c = d.Free(4000, 4000);
    const int curve = d.Polyline({a, b, c});
    // Kind 15 carries a length label and an angle label, so its angle is label 1. Kinds 40 and 43
    // have the angle label alone, which makes it label 0; the rows below depend on this numbering.
    const int p15 = d.Point(15, OldPolarPointBody(164, 1, o, OldConstant(2000), {}, 30.0, length, angle));
    const int p37 = d.Point(37, OldCurveChordPointBody(164, 1, curve, a, 1, OldConstant(1500), length));
    const int p40 = d.Point(40, OldAngleCurvePointBody(164, 1, 40, 45.0, {o, curve, 1}, angle));
    const int p43 = d.Point(43, OldAngleCurvePointBody(164, 1, 43, 30.0, {o, a, b, curve, 1}, angle));
    const int p46 = d.Point(46, OldArcDistancePointBody(1, o, b, 1, OldConstant(2500), length));
    COldRead r = d.Read();
    ASSERT_EQ(r.result, 1) << r.read.Message();
    COldStyle& s = *r.style;
    s.GetBounds(s.GetBaseSizeIndex());
    const CViewTransform view(10.0, CPoint(0, 0));
    for (int i : {p15, p37, p40, p43, p46}) {
        // A fresh recorder for each point: a drawing left over from the one before would hide a
        // point that draws nothing.
        CRecordingDC dc;
        OldPointAt(&s, i)->DrawLabels(&dc, view);
        EXPECT_NE(dc.DumpDrawing(), "") << i;
    }
    struct Row {
        int point, label;
        const char* text;
    } rows[] = {{p15, 1, "-30"}, {p40, 0, "-45"}, {p43, 0, "-30"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "point " << row.point << " label " << row.label);
        auto* p = static_cast<COldPointBuilt*>(OldPointAt(&s, row.point));
        // The rectangle is copied before anything is moved, and it is compared with the label's
        // rectangle afterwards.
        const CRect before = p->GetLabel(row.label).GetTextRect();
        // The start value names no label, so a hit that forgets to report which one it found is
        // noticed.
        int which = -1;
        EXPECT_EQ(p->HitLabel(before.CenterPoint().x, before.CenterPoint().y, &which), 1);
        EXPECT_EQ(which, row.label);
        CRecordingDC dc;
        p->DrawLabels(&dc, view);
        EXPECT_NE(dc.DumpDrawing().find(row.text), std::string::npos) << dc.DumpDrawing();
        // Labels follow their point's geometry: moving them alone leaves them.
        p->MoveLabels(3000, 2000);
        s.GetBounds(s.GetBaseSizeIndex());
        EXPECT_EQ(p->GetLabel(row.label).GetTextRect(), before);
        EXPECT_EQ(p->HitLabel(before.CenterPoint().x, before.CenterPoint().y, &which), 1);
    }
    SetScreenTextMetrics(nullptr);
}

// The polar kinds' distance and angle set together; a mirror point given a
// new source is worked out again and so is a point built on it.
TEST(OldCurvePointsTest, PolarDefinitionAndMirrorSourceSetters) {
    CDraft d(164, 1);
    const int o = d.Free(1000, 1000), a = d.Free(0, 0), b = d.Free(4000, 0), e = d.Free(500, 700);
    // Two polar points with different definitions: this one is to be changed, and the next serves
    // as the source of a formula that already belongs to the style.
    const int p15 = d.Point(15, OldPolarPointBody(164, 1, o, OldConstant(2000), {}, 30.0));
    const int p16 = d.Point(16, OldPolarPointBody(164, 1, o, OldConstant(500), {}, 90.0));
    const int mirror = d.Point(13, OldRefsPointBody(164, 1, {e, a, b}));
    const int through = d.Point(14, OldRefsPointBody(164, 1, {mirror, o}));
    COldRead r = d.Read();
    ASSERT_EQ(r.result, 1) << r.read.Message();
    COldStyle& s = *r.style;
    auto* polar = static_cast<COldPointPolar*>(OldPointAt(&s, p15));
    COldFormula distance;
    double angle = 0.0;
    static_cast<COldPointPolar*>(OldPointAt(&s, p16))->GetFormulaAndAngle(distance, angle);
    EXPECT_EQ(angle, 90.0);
    // Distance 500 and angle 90 replace 2000 and 30 together. From the origin (1000, 1000) this
    // gives (1000, 1500), a place neither the old distance nor the old angle could produce with
    // the other new value.
    polar->SetFormulaAndAngle(distance, angle);
    CPoint p;
    EXPECT_EQ(polar->GetPosition(1, p), 1);
    EXPECT_EQ(p, CPoint(1000, 1500));

    auto* m = static_cast<COldPointMirrorLine*>(OldPointAt(&s, mirror));
    EXPECT_EQ(m->GetSourcePoint(), OldPointAt(&s, e));
    EXPECT_EQ(m->UsesLinePoint(OldPointAt(&s, a)), 1);
    EXPECT_EQ(m->UsesLinePoint(OldPointAt(&s, e)), 0);
    // Reading the place before the change makes sure it has been worked out once. (500, 700)
    // mirrored in the x axis is (500, -700), and mirrored again through (1000, 1000) it is (1500,
    // 2700).
    EXPECT_EQ(OldPointAt(&s, through)->GetPosition(1, p), 1);
    EXPECT_EQ(p, CPoint(1500, 2700));
    // The mirror point now gives (1000, -1000). The point built on it was already worked out and
    // is not touched here, so its new place (1000, 3000) shows that the change reaches dependent
    // points.
    m->ReplaceSourcePoint(OldPointAt(&s, o));
    EXPECT_EQ(m->GetPosition(1, p), 1);
    EXPECT_EQ(p, CPoint(1000, -1000));
    EXPECT_EQ(OldPointAt(&s, through)->GetPosition(1, p), 1);
    EXPECT_EQ(p, CPoint(1000, 3000));
}

// ---- Texts.

std::vector<CPoint> Points(const CPointList& list) {
    // The points are copied into a plain vector so that a whole outline can be compared, and
    // printed on failure, in one step.
    std::vector<CPoint> out;
    for (const CPoint& p : list) out.push_back(p);
    return out;
}

// A negative height gives the height of the characters and not of the line, as usual for a logical
// font. The escapement is in tenths of a degree, so 900 is a quarter turn.
COldFontRecord TextFont(int height, int escapement = 0) {
    COldFontRecord f;
    f.height = height;
    f.escapement = escapement;
    return f;
}

TEST(OldCurvePointsTest, TextCornersBoundsAndHits) {
    CFakeTextMetrics fake;
    SetScreenTextMetrics(&fake);
    CDraft d(118, 1);
    // Before 119 a text's kind is 5. Five narrow characters of a 12-unit font: 30 x 12.
    const int flat = d.Add(5, 0, OldTextBody(1, 3, 10, 20, "ABCDE", TextFont(-12)));
    const int turned = d.Add(5, 0, OldTextBody(1, 3, 10, 20, "ABCDE", TextFont(-12, 900)));
    d.Add(5, 0, OldTextBody(1, 3, 0, 0, "", TextFont(-12)));
    // The first argument is the visible flag. This text comes after the empty one, so its element
    // number moves down when that one is purged, and it is checked through the count alone. The
    // first two texts keep their numbers.
    const int hidden = d.Add(5, 0, OldTextBody(0, 3, 0, 0, "x", TextFont(-12)));
    COldRead r = d.Read();
    ASSERT_EQ(r.result, 1) << r.read.Message();
    EXPECT_EQ(r.consumed, static_cast<long long>(d.f.Write().size()));
    const COldStyle& s = *r.style;
    // The empty text is purged; the hidden one with a string stays.
    ASSERT_EQ(s.GetElementCount(), 3);
    (void)hidden;
    auto* text = static_cast<COldText*>(s.GetElementAt(flat));
    // The older kind number in the file must still lead to the same kind in memory, and the casts
    // here rely on that.
    ASSERT_EQ(text->GetKind(), COldElement::kText);
    CPointList outline;
    text->GetOutline(outline);
    EXPECT_EQ(Points(outline),
              (std::vector<CPoint>{{10, 20}, {40, 20}, {40, 32}, {10, 32}}));
    EXPECT_EQ(text->GetBounds(0), CRect(10, 20, 40, 32));
    EXPECT_EQ(text->GetColor(), 3);
    // Edges count as inside: this place is on the top edge, and the next is the far corner (40,
    // 32). A plain rectangle test would leave out the right and bottom edges.
    EXPECT_EQ(text->HitInside(25, 20), 1);
    EXPECT_EQ(text->HitInside(40, 32), 1);
    EXPECT_EQ(text->HitInside(45, 25), 0);
    auto* up = static_cast<COldText*>(s.GetElementAt(turned));
    up->GetOutline(outline);
    // Turned by 90 degrees the run corner goes from (x + w, y) to (x, y - w).
    EXPECT_EQ(Points(outline),
              (std::vector<CPoint>{{10, 20}, {10, -10}, {22, -10}, {22, 20}}));
    // The outline's corners no longer start at the smallest coordinates, so the bounds have to be
    // put in order: the top is -10 and the bottom 20.
    EXPECT_EQ(up->GetBounds(0), CRect(10, -10, 22, 20));
    SetScreenTextMetrics(nullptr);
}

TEST(OldCurvePointsTest, TextStringsAndFaceNames) {
    CFakeTextMetrics fake;
    SetScreenTextMetrics(&fake);
    CDraft d(164, 1);
    // GB18030 on disk: "前片" is C7 B0 C6 AC; a face of twenty "宋" (CB CE) is 40 bytes.
    const std::string front = "\xC7\xB0\xC6\xAC";
    std::string longFace;
    // In the file each character takes two bytes, but in memory it takes three. The name therefore
    // has to be cut after the conversion, by its length in memory.
    for (int i = 0; i < 20; ++i) longFace += "\xCB\xCE";
    COldFontRecord font = TextFont(-20);
    font.face = longFace;
    const int t = d.Add(8, 0, OldTextBody(1, 2, 5, 6, front, font));
    COldRead r = d.Read();
    ASSERT_EQ(r.result, 1) << r.read.Message();
    EXPECT_EQ(r.consumed, static_cast<long long>(d.f.Write().size()));
    auto* text = static_cast<COldText*>(r.style->GetElementAt(t));
    CPoint at;
    std::string s;
    LOGFONT lf;
    text->Get(at, s, lf);
    EXPECT_EQ(at, CPoint(5, 6));
    // The string is compared in its converted form: the four bytes of the file have become two
    // characters of three bytes each.
    EXPECT_EQ(s, "前片");
    EXPECT_EQ(lf.lfHeight, -20);
    // 31 bytes at most, cut on a character boundary: ten three-byte characters in memory.
    std::string ten;
    // Ten characters make 30 bytes. An eleventh would need 33, and filling up to 31 would leave a
    // single byte of a broken character at the end.
    for (int i = 0; i < 10; ++i) ten += "宋";
    EXPECT_EQ(lf.FaceName(), ten);
    // Two wide characters of a 20-unit font.
    EXPECT_EQ(text->GetBounds(0), CRect(5, 6, 45, 26));
    // The copy belongs to the caller. Its bounds can match only if the string, the position and
    // the font were all carried over, and its visibility is checked separately.
    std::unique_ptr<COldElement> copy(text->Clone());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetBounds(0), CRect(5, 6, 45, 26));
    EXPECT_EQ(copy->IsVisible(), 1);
    SetScreenTextMetrics(nullptr);
}


// ---- The fuzz target's seeds and the picture's file: every kind here, graded,
// with shown labels, at the records' version branches, in 1 to 12 sizes, and
// a few damaged references. VL_WRITE_OLD_SEEDS=1 writes them.

// A point of the read one's class given the read one's definition as a whole
// (GetDefinition, then SetDefinition on a reader-made point); null for the
// kinds this does not cover.
COldPoint* CopyByDefinition(COldStyle* s, const COldPoint* read) {
    // The sub-kind decides which class the pointer is cast to, so each case must name the class
    // that the reader makes for that number. The new point belongs to the caller and refers to the
    // same points and curves as the original, so it fits only the same style.
    switch (read->GetSubKind()) {
    case 10: {
        COldPoint *c1 = nullptr, *c2 = nullptr;
        COldFormula r1, r2;
        // The start value is not one of the choices, so a getter that leaves it unwritten gives a
        // copy that stands elsewhere or fails.
        int choice = -1;
        static_cast<const COldPointCircleCircle*>(read)->GetDefinition(c1, r1, c2, r2, choice);
        auto* p = new COldPointCircleCircle(s, 0);
        p->SetDefinition(c1, r1, c2, r2, choice);
        return p;
    }
    case 40:
    case 41: {
        COldPoint* origin = nullptr;
        COldCurve* curve = nullptr;
        double angle = 0.0;
        int crossing = 0;
        static_cast<const COldPointAngleCurve*>(read)->GetDefinition(origin, angle, curve, crossing);
        // The two classes are unrelated pointer types to the conditional, so one side is cast to
        // their common base.
        COldPointAngleCurve* p = read->GetSubKind() == 40
                                     ? static_cast<COldPointAngleCurve*>(new COldPointAngleCurve40(s, 0))
                                     : new COldPointAngleCurve41(s, 0);
        // 41's angle is fixed: what is given does not change it.
        p->SetDefinition(origin, read->GetSubKind() == 41 ? 12.0 : angle, curve, crossing);
        return p;
    }
    case 27: {
        COldPoint *source = nullptr, *centre = nullptr, *from = nullptr, *to = nullptr;
        int mode = -1;
        static_cast<const COldPointFlipMove*>(read)->GetDefinition(source, centre, from, to, mode);
        auto* p = new COldPointFlipMove(s, 0);
        p->SetDefinition(source, centre, from, to, mode);
        return p;
    }
    case 18: {
        COldPoint *origin = nullptr, *a = nullptr, *b = nullptr;
        COldFormula distance;
        double angle = 0.0;
        static_cast<const COldPointPolarDir*>(read)->GetDefinition(origin, distance, a, b, angle);
        auto* p = new COldPointPolarDir(s, 0);
        p->SetDefinition(origin, distance, a, b, angle);
        return p;
    }
    case 46: {
        COldPoint *centre = nullptr, *start = nullptr;
        int direction = -1;
        COldFormula length;
        static_cast<const COldPointArcDistance*>(read)->GetDefinition(centre, start, direction, length);
        auto* p = new COldPointArcDistance(s, 0);
        p->SetDefinition(centre, start, direction, length);
        return p;
    }
    // The caller takes null as a sign to leave the kind out of its second comparison.
    default: return nullptr;
    }
}

// Made from their definitions, the crossing, ray, moved and polar kinds stand
// where the same records do in every size, with the same results.
TEST(OldCurvePointsTest, DefinitionConstructorsStandWhereTheRecordsDo) {
    CDraft d;
    // The points grade in different ways, so a constructor that mixes up two of its references
    // gives other places in at least some sizes instead of matching by chance.
    const int a = d.Free(0, 0, 10, 20), b = d.Free(3000, 4000, -10, 30), c = d.Free(3000, 0);
    const int e = d.Free(1000, 2500, 5, 5), z1 = d.Free(0, 2000), z2 = d.Free(4000, 1000, 0, 40);
    const int line = d.Line(a, b);
    const int curve = d.Polyline({a, c, b});
    const int zig = d.Polyline({z1, z2});
    const int ring1 = Circle(d, a, d.Free(500, 0));
    const int ring2 = Circle(d, c, d.Free(3400, 0));
    // The result is declared before the file is complete, and the helpers below hold it by
    // reference. They may be called only after the read has filled it, which is why each row
    // stores a function and not a finished point.
    COldRead r;
    const auto P = [&r](int i) { return OldPointAt(r.style.get(), i); };
    const auto L = [&r](int i) { return OldLineAt(r.style.get(), i); };
    const auto C = [&r](int i) { return OldCurveAt(r.style.get(), i); };
    // The formula is taken from the read point, so the new point gets the same distance the record
    // gave. A point with two distances, such as kind 10, keeps them under 0 and 1.
    const auto F = [&r](int i, int k = 0) {
        return static_cast<COldPointBuilt*>(OldPointAt(r.style.get(), i))->GetFormula(k);
    };
    std::vector<CMadeFrom> rows;
    // One variable is used for all the records in turn. Functions that need the number of their
    // own record copy it; a reference would see the last value when the rows are run after the
    // read.
    int at = d.Point(10, OldCircleCirclePointBody(164, 1, a, OldConstant(2000), c, OldConstant(1800), 1));
    rows.push_back(
        {at, [&, at](COldStyle* s) { return new COldPointCircleCircle(s, 0, P(a), F(at, 0), P(c), F(at, 1), 1); }});
    at = d.Point(11, OldCrossingNumberPointBody(164, 1, line, zig, 1));
    rows.push_back({at, [&](COldStyle* s) { return new COldPointLineCurve(s, 0, L(line), C(zig), 1); }});
    at = d.Point(12, OldCrossingNumberPointBody(164, 1, curve, zig, 1));
    rows.push_back({at, [&](COldStyle* s) { return new COldPointCurveCurve(s, 0, C(curve), C(zig), 1); }});
    at = d.Point(37, OldCurveChordPointBody(164, 1, curve, a, 1, OldConstant(500)));
    rows.push_back({at, [&, at](COldStyle* s) { return new COldPointCurveChord(s, 0, C(curve), P(a), 1, F(at)); }});
    at = d.Point(48, OldColouredIntsPointBody(1, 5, {ring1, ring2, 1, 0}));
    rows.push_back({at, [&](COldStyle* s) { return new COldPointCircleTangent(s, 0, C(ring1), C(ring2), 1, 0); }});
    // The record starts with the crossing number, while the constructor takes it last. The order
    // of the arguments often differs from the order in the file.
    at = d.Point(39, OldColouredIntsPointBody(1, 5, {1, e, a, c, curve}));
    rows.push_back({at, [&](COldStyle* s) { return new COldPointParallelCurve(s, 0, P(e), P(a), P(c), C(curve), 1); }});
    at = d.Point(40, OldAngleCurvePointBody(164, 1, 40, 30.0, {e, curve, 1}));
    rows.push_back({at, [&](COldStyle* s) { return new COldPointAngleCurve40(s, 0, P(e), 30.0, C(curve), 1); }});
    at = d.Point(41, OldAngleCurvePointBody(164, 1, 41, 0.0, {e, curve, 1}));
    rows.push_back({at, [&](COldStyle* s) { return new COldPointAngleCurve41(s, 0, P(e), C(curve), 1); }});
    at = d.Point(42, OldAngleCurvePointBody(164, 1, 42, 0.0, {e, curve, 1}));
    rows.push_back({at, [&](COldStyle* s) { return new COldPointAngleCurve42(s, 0, P(e), C(curve), 1); }});
    at = d.Point(43, OldAngleCurvePointBody(164, 1, 43, 20.0, {e, a, b, curve, 1}));
    rows.push_back(
        {at, [&](COldStyle* s) { return new COldPointRotDirCurve(s, 0, P(e), P(a), P(b), 20.0, C(curve), 1); }});
    at = d.Point(44, OldColouredIntsPointBody(1, 5, {zig, z1, curve, 1}));
    rows.push_back({at, [&](COldStyle* s) { return new COldPointCurvePoint44(s, 0, C(zig), P(z1), C(curve), 1); }});
    at = d.Point(45, OldColouredIntsPointBody(1, 5, {zig, z1, line}));
    rows.push_back({at, [&](COldStyle* s) { return new COldPointCurvePoint45(s, 0, C(zig), P(z1), L(line)); }});
    at = d.Point(13, OldRefsPointBody(164, 1, {e, a, b}));
    rows.push_back({at, [&](COldStyle* s) { return new COldPointMirrorLine(s, 0, P(e), P(a), P(b)); }});
    at = d.Point(14, OldRefsPointBody(164, 1, {e, a}));
    rows.push_back({at, [&](COldStyle* s) { return new COldPointMirrorPoint(s, 0, P(e), P(a)); }});
    // The file names the centre first and then the turned point, but the constructor takes the
    // turned point first. Kind 33 below differs in the same way.
    at = d.Point(26, OldRotatePointBody(164, 1, 30.0, a, e));
    rows.push_back({at, [&](COldStyle* s) { return new COldPointRotate(s, 0, P(e), P(a), 30.0); }});
    at = d.Point(27, OldFlipMovePointBody(164, 1, 3, {e, a, b, c}));
    rows.push_back({at, [&](COldStyle* s) { return new COldPointFlipMove(s, 0, P(e), P(a), P(b), P(c), 3); }});
    at = d.Point(33, OldRefsPointBody(164, 1, {a, e, b, c}));
    rows.push_back({at, [&](COldStyle* s) { return new COldPointRotateByAngle(s, 0, P(e), P(a), P(b), P(c)); }});
    at = d.Point(34, OldRefsPointBody(164, 1, {e, a, b, c, z1}));
    rows.push_back({at, [&](COldStyle* s) { return new COldPointMoveRotate(s, 0, P(e), P(a), P(b), P(c), P(z1)); }});
    at = d.Point(47, OldColouredIntsPointBody(1, 5, {a, e, b, 0}));
    rows.push_back({at, [&](COldStyle* s) { return new COldPointRotateOnto(s, 0, P(a), P(e), P(b), 0); }});
    at = d.Point(15, OldPolarPointBody(164, 1, e, OldConstant(700), {}, 30.0));
    rows.push_back({at, [&, at](COldStyle* s) { return new COldPointPolar15(s, 0, P(e), F(at), 30.0); }});
    at = d.Point(16, OldPolarPointBody(164, 1, e, OldConstant(700), {}, -60.0));
    rows.push_back({at, [&, at](COldStyle* s) { return new COldPointPolar16(s, 0, P(e), F(at), -60.0); }});
    at = d.Point(17, OldPolarPointBody(164, 1, e, OldConstant(300), {}, 200.0));
    rows.push_back({at, [&, at](COldStyle* s) { return new COldPointPolar17(s, 0, P(e), F(at), 200.0); }});
    at = d.Point(18, OldPolarPointBody(164, 1, e, OldConstant(700), {a, b}, 30.0));
    rows.push_back({at, [&, at](COldStyle* s) { return new COldPointPolarDir(s, 0, P(e), F(at), P(a), P(b), 30.0); }});
    at = d.Point(46, OldArcDistancePointBody(1, a, e, 0, OldConstant(900)));
    rows.push_back({at, [&, at](COldStyle* s) { return new COldPointArcDistance(s, 0, P(a), P(e), 0, F(at)); }});
    r = d.Read();
    ASSERT_EQ(r.result, 1) << r.read.Message();
    // Every record places its point at the base size: the table compares real positions.
    for (const CMadeFrom& row : rows) {
        CPoint p;
        EXPECT_EQ(OldPointAt(r.style.get(), row.record)->GetPosition(1, p), 1) << row.record;
    }
    // Each function builds its point from the definition, and the outcome is compared with the
    // read record in every size.
    ExpectMadeAsRead(r, rows);
    // The definition as a whole, taken from the read point and given to a new one.
    std::vector<CMadeFrom> copies;
    for (const CMadeFrom& row : rows) {
        const COldPoint* read = OldPointAt(r.style.get(), row.record);
        // This first copy only shows whether the kind is covered and is destroyed at once. The
        // stored function makes a new one when it is called.
        if (std::unique_ptr<COldPoint> probe(CopyByDefinition(r.style.get(), read)); probe)
            copies.push_back({row.record, [read](COldStyle* s) { return CopyByDefinition(s, read); }});
    }
    // Six rows are covered: the kinds 10, 18, 27, 40, 41 and 46. Without the count, a case that
    // began to return null would silently drop out of the comparison.
    EXPECT_EQ(copies.size(), 6u);
    ExpectMadeAsRead(r, copies);
}

// The file is built the same way on each call, from fixed numbers alone, because its bytes are
// compared with stored ones. Changing an argument, or the order in which elements are added,
// changes those bytes and so the seed.
COldFile CurveSeed(int version, int mode, int sizes) {
    CDraft d(version, mode);
    d.f.scale = 100;
    d.f.sizes.clear();
    for (int i = 0; i < sizes; ++i) d.f.sizes.push_back({"S" + std::to_string(i), i});
    // The base is the middle size: number 0 of one, 1 of three and 6 of twelve.
    d.f.base = sizes / 2;
    // Each measure needs one value per size, so the lists are cut or extended to the chosen count
    // and filled with a single number.
    for (COldMeasureRecord& m : d.f.measures) m.values.assign(static_cast<std::size_t>(sizes), 900);
    const int v = version;
    // Graded free points store three sizes' positions: other counts take fixed ones.
    const auto F = [&](int x, int y, int gx = 0, int gy = 0) { return sizes == 3 ? d.Free(x, y, gx, gy) : d.Free(x, y); };
    COldLabelRecord length;
    length.shown = 1;
    COldLabelRecord angle = length;
    angle.kind = 2;
    angle.distance = 1500;
    COldFormulaRecord measured;
    // This formula has a term besides its constant, so the seed also covers formulas that are not
    // plain numbers.
    measured.terms = {{1, 0, -1, 1, 1.0, 4.0}};
    measured.constant = 3000;
    // A graded block: corners, a closed outline, an open curve, lines.
    const int a = F(0, 0), b = F(20000, 0, 1000, 0), c = F(20000, 30000, 1000, 1500),
              e = F(0, 30000, 0, 1500);
    const int outline = d.Polyline({a, b, c, e}, 6);
    const int m1 = F(2000, 8000), m2 = F(10000, 12000, 400, 300), m3 = F(18000, 9000, 800, 0);
    const int curve = d.Polyline({m1, m2, m3});
    const int top = d.Line(a, b), right = d.Line(b, c);
    // One point after the other: arguments have no order, the seed's bytes must.
    const int left = F(-2000, 15000), right22 = F(22000, 15000, 1000, 750);
    const int across = d.Line(left, right22);
    // Circle and curve crossings.
    d.Point(10, OldCircleCirclePointBody(v, 1, a, OldConstant(12000), b, measured, 0));
    d.Point(10, OldCircleCirclePointBody(v, 1, b, OldConstant(12000), a, OldConstant(12000), 1));
    d.Point(11, OldCrossingNumberPointBody(v, 1, across, outline, 2));
    d.Point(11, OldCrossingNumberPointBody(v, 1, top, curve, 1));
    d.Point(12, OldCrossingNumberPointBody(v, 1, curve, outline, 1));
    d.Point(37, OldCurveChordPointBody(v, 1, curve, m2, 1, measured, length));
    d.Point(37, OldCurveChordPointBody(v, 1, curve, m1, 0, OldConstant(-2000), length));
    // Rays.
    const int p = F(6000, 20000, 300, 1000);
    d.Point(39, OldColouredIntsPointBody(1, 4, {1, p, a, b, curve}));
    d.Point(40, OldAngleCurvePointBody(v, 1, 40, 30.0, {p, outline, 1}, angle));
    d.Point(41, OldAngleCurvePointBody(v, 1, 41, 0.0, {p, curve, 1}));
    d.Point(42, OldAngleCurvePointBody(v, 1, 42, 0.0, {p, outline, 2}));
    d.Point(43, OldAngleCurvePointBody(v, 1, 43, -20.0, {p, a, b, outline, 2}, angle));
    d.Point(44, OldColouredIntsPointBody(1, 4, {curve, m2, outline, 1}));
    d.Point(45, OldColouredIntsPointBody(1, 4, {curve, m2, right}));
    // Moved points.
    const int mirror = d.Point(13, OldRefsPointBody(v, 1, {p, a, c}));
    d.Point(14, OldRefsPointBody(v, 1, {p, m2}));
    d.Point(26, OldRotatePointBody(v, 1, 30.0, a, p));
    d.Point(27, OldFlipMovePointBody(v, 1, 3, {p, m2, a, m1}));
    d.Point(33, OldRefsPointBody(v, 1, {m2, p, a, b}));
    d.Point(34, OldRefsPointBody(v, 1, {p, a, b, m1, m2}));
    d.Point(47, OldColouredIntsPointBody(1, 4, {m2, p, c, 1}));
    d.Point(47, OldColouredIntsPointBody(1, 4, {m2, mirror, a, 0}));
    // Polar and arc points.
    d.Point(15, OldPolarPointBody(v, 1, p, measured, {}, 30.0, length, angle));
    d.Point(16, OldPolarPointBody(v, 1, p, OldConstant(4000), {}, 120.0, length, angle));
    d.Point(17, OldPolarPointBody(v, 1, p, OldConstant(4000), {}, -60.0, length, angle));
    d.Point(18, OldPolarPointBody(v, 1, p, OldConstant(5000), {a, b}, 45.0, length, angle));
    d.Point(46, OldArcDistancePointBody(1, m2, m3, 0, measured, length));
    // The greatest int as a length along a circle, so that reducing it by full turns is part of
    // the seed.
    d.Point(46, OldArcDistancePointBody(1, m2, m1, 1, OldConstant(2147483647), length));
    // Kind 48 needs circles, and curve records hold a sub-kind only from 109 on, so older seeds
    // leave out both.
    if (v >= 109) {
        COldArcBody circle;
        circle.points = {m2, F(14000, 12000, 400, 300)};
        // First and last must be set again whenever the points change, because the record is used
        // for two circles; a rim left from the first would no longer be among the second's points.
        circle.first = circle.last = circle.points[1];
        const int ring1 = d.Add(4, 8, circle.Write(v, 8));
        circle.points = {p, F(9000, 20000, 300, 1000)};
        circle.first = circle.last = circle.points[1];
        const int ring2 = d.Add(4, 8, circle.Write(v, 8));
        d.Point(48, OldColouredIntsPointBody(1, 4, {ring1, ring2, 1, 1}));
        d.Point(48, OldColouredIntsPointBody(1, 4, {ring1, ring2, 1, 0}));
        d.Point(48, OldColouredIntsPointBody(1, 4, {ring2, ring1, 0, 0}));
    }
    // Texts: a name, a turned size text, an empty one the purge takes.
    COldFontRecord font;
    font.height = -1000;
    // The kind number of a text depends on the version: 5 before 119 and 8 from then on.
    d.Add(v < 119 ? 5 : 8, 0, OldTextBody(1, 2, 2000, 26000, "FRONT", font));
    font.escapement = 900;
    d.Add(v < 119 ? 5 : 8, 0, OldTextBody(1, 3, 19000, 20000, "\xC7\xB0\xC6\xAC 38", font));
    d.Add(v < 119 ? 5 : 8, 0, OldTextBody(1, 3, 0, 0, "", font));
    // Damaged: references of the wrong kind, past the end, on itself.
    d.Point(11, OldCrossingNumberPointBody(v, 1, curve, top, 1));
    d.Point(44, OldColouredIntsPointBody(1, 4, {curve, 999, outline, 1}));
    // The count of elements is the number this record is about to get, so the point mirrors
    // itself.
    d.Point(13, OldRefsPointBody(v, 1, {static_cast<int>(d.f.elements.size()), a, b}));
    // The start is also the centre, which leaves a radius of 0.
    d.Point(46, OldArcDistancePointBody(1, m2, m2, 0, OldConstant(100)));
    return d.f;
}

TEST(OldCurvePointsTest, FuzzSeedsAreTheWritersFiles) {
    struct Seed {
        const char* name;
        // The seeds cover one, three and twelve sizes, both file modes, and versions before and
        // after circles, colour words and the change of the text kind.
        int version, mode, sizes;
    } seeds[] = {{"curves-103", 103, 1, 1},      {"curves-109", 109, 1, 3},
                 {"curves-164-mode2", 164, 2, 12}, {"curves-every-kind-164", 164, 2, 3}};
    CFakeTextMetrics fake;
    SetScreenTextMetrics(&fake);
    for (const Seed& seed : seeds) {
        SCOPED_TRACE(seed.name);
        const std::vector<BYTE> bytes = CurveSeed(seed.version, seed.mode, seed.sizes).Write();
        COldRead r = ReadOldBytes(bytes);
        ASSERT_EQ(r.result, 1) << r.read.Message();
        // Even with damaged references the whole file must be used up: a bad reference is a matter
        // for the point and must not throw the reader off its place.
        EXPECT_EQ(r.consumed, static_cast<long long>(bytes.size()));
        // Bounds need the places of the elements, so this works the geometry out, damaged points
        // included, and shows that something is left to draw.
        EXPECT_FALSE(r.style->GetBounds(r.style->GetBaseSizeIndex()).IsRectEmpty());
        // The stored seed has to match what the writer makes today byte for byte. A change in the
        // writer or in CurveSeed shows here until the seeds are written again.
        EXPECT_EQ(StoredOldSeed(seed.name, bytes), bytes);
    }
    SetScreenTextMetrics(nullptr);
}

}  // namespace
}  // namespace old_curve_points_test
