// Arcs and circles about a centre and through three points: their polylines
// in every size, the ring that rejects far hits, picks, the spot on the curve,
// the records as versions store them; and the point where a common tangent
// of two of them touches the first.
#include "template/TksWriter.h"
#include "TplFixtures.h"

#include "template/curves/TplCurveRound.h"
#include "template/points/TplPointTangent.h"
#include "common/FileWriters.h"

#include <cmath>
#include <fstream>

namespace {

using TemplateRoundTest = TemplateTest;

// Builds the curve's polyline for one size and returns its vertices. The build's return value goes
// to `result` only when the caller passes a pointer, so tests of failing curves can check it
// together with the empty list.
std::vector<CPoint> Full(CTplCurve* curve, int size, int* result = nullptr) {
    CPointList list;
    const int ok = curve->BuildPolyline(size, list);
    if (result) *result = ok;
    return Points(list);
}

// Whether a vertex lies within `within` units of p (a step of the sampling
// at radius 1000 is some 60 units long).
bool PassesNear(const std::vector<CPoint>& polyline, CPoint p, int within = 40) {
    // The tolerance applies to x and y separately, so the test is a square, not a circle. Half of
    // a 60 unit step is about 30, so the default of 40 finds any spot on a radius 1000 curve
    // between two vertices. An empty polyline passes near nothing.
    return std::any_of(polyline.begin(), polyline.end(), [&](const CPoint& v) {
        return std::abs(v.x - p.x) <= within && std::abs(v.y - p.y) <= within;
    });
}

TEST_F(TemplateRoundTest, CirclesAreSampledByTheirRadius) {
    // The counts up to 1459 fit pi times the square root of the radius, rounded, plus one: radius
    // 100 gives 31.4, so 31 + 1 = 32, and radius 1000 gives 99.3, so 99 + 1 = 100. Radius 20000
    // still has 121 vertices, so the count no longer grows there.
    const struct {
        int radius;
        std::size_t vertices;
    } rows[] = {{1, 4}, {10, 11}, {100, 32}, {1000, 100}, {1459, 121}, {20000, 121}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.radius);
        auto style = ThreeSizes();
        // Centre and point take the same shift in each size, so the radius stays the same and one
        // vertex count holds for all three sizes.
        auto* c = GradedPoint(*style, {0, 0}, kShift);
        auto* p = GradedPoint(*style, {r.radius, 0}, kShift);
        auto* circle = Add<CTplCurveCircle>(*style, 0, 1, c, p);
        for (int s = 0; s < 3; ++s) {
            const std::vector<CPoint> full = Full(circle, s);
            ASSERT_EQ(full.size(), r.vertices);
            // Sampling starts exactly at the circle's own point, here at angle 0, not at some
            // rounded neighbour of it.
            EXPECT_EQ(full.front(), Shifted({r.radius, 0}, s));
        }
    }
    // A circle whose point is its centre is that point.
    auto style = ThreeSizes();
    auto* c = Add<CTplPointFree>(*style, CPoint(5, 5));
    EXPECT_EQ(Full(Add<CTplCurveCircle>(*style, 0, 1, c, c), 1), std::vector<CPoint>{CPoint(5, 5)});
}

TEST_F(TemplateRoundTest, ArcsAboutACentre) {
    auto style = ThreeSizes();
    auto* c = GradedPoint(*style, {0, 0}, kShift);
    auto* s = GradedPoint(*style, {1000, 0}, kShift);
    auto* up = GradedPoint(*style, {0, 1000}, kShift);
    auto* onRay = GradedPoint(*style, {2000, 0}, kShift);
    auto* farUp = GradedPoint(*style, {0, 2000}, kShift);
    // Direction 0 runs from +x towards +y, a quarter turn here. Direction 1 takes the remaining
    // three quarters by way of (0, -1000) and (-1000, 0).
    auto* increasing = Add<CTplCurveArc>(*style, 0, 1, c, s, up, 0);
    auto* decreasing = Add<CTplCurveArc>(*style, 0, 1, c, s, up, 1);
    for (int size = 0; size < 3; ++size) {
        SCOPED_TRACE(size);
        const std::vector<CPoint> quarter = Full(increasing, size);
        const std::vector<CPoint> rest = Full(decreasing, size);
        // The two directions take the two arcs between the same rays.
        EXPECT_TRUE(PassesNear(quarter, Shifted({707, 707}, size)));
        // 707 is 1000 times the cosine of 45 degrees, so (707, 707) is the middle of the quarter.
        // (0, -1000) lies on the other arc only, and the two checks together tell the directions
        // apart.
        EXPECT_FALSE(PassesNear(quarter, Shifted({0, -1000}, size)));
        EXPECT_TRUE(PassesNear(rest, Shifted({0, -1000}, size)));
        EXPECT_TRUE(PassesNear(rest, Shifted({-1000, 0}, size)));
        EXPECT_FALSE(PassesNear(rest, Shifted({707, 707}, size)));
        // Both ends must match to the unit, without the tolerance used along the arc: the last
        // vertex is the end point itself, not the last sampled step.
        EXPECT_EQ(quarter.back(), Shifted({0, 1000}, size));
        EXPECT_EQ(rest.back(), Shifted({0, 1000}, size));
        EXPECT_EQ(quarter.front(), Shifted({1000, 0}, size));
    }
    // The end point on the start's ray: no sweep, straight out to it.
    const std::vector<CPoint> none = Full(Add<CTplCurveArc>(*style, 0, 1, c, s, onRay, 0), 1);
    EXPECT_EQ(none.front(), CPoint(1000, 0));
    EXPECT_EQ(none.back(), CPoint(2000, 0));
    // The bound leaves room for one vertex between the two ends but not for a sampled turn, which
    // at this radius would add many.
    EXPECT_LE(none.size(), 3u);
    // The end point farther out: the start's radius, then radially out.
    const std::vector<CPoint> radial = Full(Add<CTplCurveArc>(*style, 0, 1, c, s, farUp, 0), 1);
    ASSERT_GE(radial.size(), 3u);
    EXPECT_EQ(radial.back(), CPoint(0, 2000));
    // The last vertex but one is where the sweep stops at the start's radius, (0, 1000). From
    // there a single straight segment covers the remaining 1000 units to the end point.
    EXPECT_TRUE(PassesNear({radial[radial.size() - 2]}, {0, 1000}, 1));
    // The start at the centre: radius 0, the start and then the end.
    const std::vector<CPoint> zero = Full(Add<CTplCurveArc>(*style, 0, 1, c, c, up, 0), 1);
    EXPECT_EQ(zero.front(), CPoint(0, 0));
    // With radius 0 there is nothing to sweep, yet the path still has to reach the end point.
    EXPECT_EQ(zero.back(), CPoint(0, 1000));
    // The end at the start: no full circle.
    EXPECT_LE(Full(Add<CTplCurveArc>(*style, 0, 1, c, s, s, 0), 1).size(), 2u);
}

TEST_F(TemplateRoundTest, ArcsAndCirclesThroughThreePoints) {
    auto style = ThreeSizes();
    auto* first = GradedPoint(*style, {1000, 0}, kShift);
    // The middle point lies opposite the first, so the way from first over middle to last cannot
    // be the short quarter from (1000, 0) to (0, 1000). It has to run through (0, -1000), a sweep
    // of 270 degrees.
    auto* middle = GradedPoint(*style, {-1000, 0}, kShift);
    auto* last = GradedPoint(*style, {0, 1000}, kShift);
    auto* arc = Add<CTplCurveArc3P>(*style, 0, 1, first, middle, last);
    auto* back = Add<CTplCurveArc3P>(*style, 0, 1, last, middle, first);
    auto* circle = Add<CTplCurveCircle3P>(*style, 0, 1, first, middle, last);
    for (int size = 0; size < 3; ++size) {
        SCOPED_TRACE(size);
        const std::vector<CPoint> longer = Full(arc, size);
        // The middle point across the chord from the centre: three quarters round.
        EXPECT_TRUE(PassesNear(longer, Shifted({0, -1000}, size)));
        // The quarter between last and first is the part the arc leaves out. The circle through
        // the same points, checked further down, does cover it.
        EXPECT_FALSE(PassesNear(longer, Shifted({707, 707}, size)));
        for (CTplPoint* p : {first, middle, last}) {
            CPoint at;
            p->GetPosition(size, at);
            // The defining points must be vertices to the unit, in every size. A sampling that
            // only passed close to them would fail here, since `std::find` compares for equality.
            EXPECT_NE(std::find(longer.begin(), longer.end(), at), longer.end());
        }
        // First and last exchanged: the same arc from the other end.
        std::vector<CPoint> reversed = Full(back, size);
        std::reverse(reversed.begin(), reversed.end());
        // Equal sizes are asserted first because the loop below indexes both lists with one
        // counter. One unit of difference per axis is allowed for rounding.
        ASSERT_EQ(reversed.size(), longer.size());
        for (std::size_t i = 0; i < longer.size(); ++i) EXPECT_TRUE(PassesNear({reversed[i]}, longer[i], 1)) << i;
        const std::vector<CPoint> round = Full(circle, size);
        EXPECT_TRUE(PassesNear(round, Shifted({707, 707}, size)));
        EXPECT_TRUE(PassesNear(round, Shifted({0, -1000}, size)));
        CPoint centre;
        int radius = 0;
        // The centre is worked out from the three points of the asked size. All three move by the
        // same shift, so the centre moves with them and the radius stays 1000.
        EXPECT_EQ(arc->GetCentreAndRadius(size, centre, radius), 1);
        EXPECT_EQ(centre, Shifted({0, 0}, size));
        EXPECT_EQ(radius, 1000);
    }
}

TEST_F(TemplateRoundTest, ThreePointsOnALineMakeNoCircle) {
    auto style = ThreeSizes();
    auto* a = Add<CTplPointFree>(*style, CPoint(0, 0));
    auto* b = Add<CTplPointFree>(*style, CPoint(100, 0));
    auto* c = Add<CTplPointFree>(*style, CPoint(200, 0));
    auto* arc = Add<CTplCurveArc3P>(*style, 0, 1, a, b, c);
    auto* circle = Add<CTplCurveCircle3P>(*style, 0, 1, a, b, c);
    // Without a circle the polyline falls back to the defining points in their order, for the arc
    // and the circle alike.
    const std::vector<CPoint> three{{0, 0}, {100, 0}, {200, 0}};
    EXPECT_EQ(Full(arc, 1), three);
    EXPECT_EQ(Full(circle, 1), three);
    CPoint centre;
    int radius = 0;
    // The return value 0 is how callers learn that there is no circle behind the curve, although
    // its polyline is not empty.
    EXPECT_EQ(arc->GetCentreAndRadius(1, centre, radius), 0);
    // No ring: the straight path is hit where it runs.
    EXPECT_EQ(arc->HitTest(150, 3, 5.0, 1, nullptr, nullptr), 1);

    // Points on one line in one graded size only: that size shows the base size's arc.
    auto graded = ThreeSizes();
    auto* p1 = GradedPoint(*graded, {1000, 0}, {0, 0});
    auto* p2 = GradedPoint(*graded, {0, 1000}, {0, 0});
    auto* p3 = GradedPoint(*graded, {-1000, 0}, {0, 0});
    // Size 0 now has (1000, 0), (0, 0) and (-1000, 0), all on the x axis, while size 1, the base
    // size, keeps its half circle. The points have no shift, so the two polylines can be compared
    // directly.
    p2->SetStoredPosition(0, 0, 0);
    auto* bent = Add<CTplCurveArc3P>(*graded, 0, 1, p1, p2, p3);
    EXPECT_EQ(Full(bent, 0), Full(bent, 1));
    // More than three vertices proves that the shared shape is the sampled arc and not the
    // straight path through the points.
    EXPECT_GT(Full(bent, 1).size(), 3u);
}

TEST_F(TemplateRoundTest, TheRingRejectsAtTheBaseSizeOnly) {
    auto style = ThreeSizes();
    auto* c = Add<CTplPointFree>(*style, CPoint(0, 0));
    auto* s = Add<CTplPointFree>(*style, CPoint(1000, 0));
    auto* far = Add<CTplPointFree>(*style, CPoint(0, 2000));
    // The arc sweeps at radius 1000 and then runs straight out to (0, 2000). Only that last
    // segment leaves the circle, which makes it the place where the ring and the polyline
    // disagree.
    auto* arc = Add<CTplCurveArc>(*style, 0, 1, c, s, far, 0);
    // On the radial end segment, inside the ring: the base size rejects it.
    EXPECT_EQ(arc->HitTest(0, 1500, 10.0, 1, nullptr, nullptr), 0);
    // (0, 1500) is 500 units off the radius, far more than the tolerance of 10, yet it lies right
    // on the polyline. Size 0 has the same geometry but skips the ring, so the segment is hit.
    EXPECT_EQ(arc->HitTest(0, 1500, 10.0, 0, nullptr, nullptr), 1);
    // (707, 707) is about 999.8 from the centre, so it passes the ring, and the polyline then
    // confirms the hit.
    EXPECT_EQ(arc->HitTest(707, 707, 10.0, 1, nullptr, nullptr), 1);
    EXPECT_EQ(arc->HitTestShown(0, 1500, 10.0, 1, nullptr, nullptr), 0);
}

TEST_F(TemplateRoundTest, PicksTakeTheNearerAndTheEarlierOnATie) {
    auto style = ThreeSizes();
    auto* c = Add<CTplPointFree>(*style, CPoint(0, 0));
    auto* s = Add<CTplPointFree>(*style, CPoint(10, 0));
    auto* e = Add<CTplPointFree>(*style, CPoint(0, 10));
    // All handles are visible, so a pick that finds nothing in the rows below is not due to a
    // hidden point.
    for (CTplPoint* p : {c, s, e}) p->SetVisible(1);
    auto* arc = Add<CTplCurveArc>(*style, 0, 1, c, s, e, 0);
    auto* circle = Add<CTplCurveCircle>(*style, 0, 1, c, s);
    // With a reach of 6, (5, 0) is 5 from both centre and start, and the centre wins as the
    // earlier one. At (6, 0) the start is 4 away and the centre 6, so the nearer start wins. At
    // (-3, 0) the circle's centre is only 3 away but is not on offer, and its point is 13 away.
    const struct {
        const char* name;
        CTplCurve* curve;
        CPoint at;
        CTplElement* expected;
    } rows[] = {
        {"tie: the centre first", arc, {5, 0}, c},
        {"the start nearer", arc, {6, 0}, s},
        {"the end", arc, {1, 9}, e},
        {"a circle offers no centre", circle, {-3, 0}, nullptr},
        {"the circle's point", circle, {9, 1}, s},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        CTplElement* hit = nullptr;
        double d = 0.0;
        const int found = r.curve->PickHandle(r.at.x, r.at.y, 6.0, 1, &hit, &d);
        EXPECT_EQ(found, r.expected ? 1 : 0);
        // For the row without a handle this also requires `hit` to be null after the call.
        EXPECT_EQ(hit, r.expected);
    }
    // Shown: the centre is never picked.
    CTplElement* hit = nullptr;
    // The spot is 1 from the visible centre and 9 from the start, so with a reach of 3 only the
    // centre could have answered.
    EXPECT_EQ(arc->PickHandleShown(1, 0, 3.0, 1, &hit, nullptr), 0);
}

TEST_F(TemplateRoundTest, LocatingOnTheCurveNamesTheDefiningPointsAround) {
    auto style = ThreeSizes();
    auto* first = Add<CTplPointFree>(*style, CPoint(1000, 0));
    auto* middle = Add<CTplPointFree>(*style, CPoint(0, 1000));
    auto* last = Add<CTplPointFree>(*style, CPoint(-1000, 0));
    auto* arc = Add<CTplCurveArc3P>(*style, 0, 1, first, middle, last);
    // The arc runs from first at 0 degrees over middle at 90 to last at 180. `before` and `after`
    // are the neighbours in that order, and `on` is set only when the spot falls on a defining
    // point. On the first point there is nothing earlier, so it serves as its own `before`.
    const struct {
        const char* name;
        CPoint at;
        CTplPoint* before;
        CTplPoint* on;
        CTplPoint* after;
    } rows[] = {
        {"before the middle", {707, 707}, first, nullptr, middle},
        // The walk stops at the hit vertex: the point before it stays `before`.
        {"on the middle", {0, 1000}, first, middle, last},
        {"after the middle", {-707, 707}, middle, nullptr, last},
        {"on the first", {1000, 0}, first, first, middle},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        CPoint foot;
        double d = 0.0;
        CTplPoint* before = nullptr;
        // A non-null start value shows that the call itself writes null when the spot lies between
        // two defining points. The pointer is only compared, never dereferenced.
        CTplPoint* on = reinterpret_cast<CTplPoint*>(1);
        CTplPoint* after = nullptr;
        ASSERT_EQ(arc->LocateOnCurve(1, 5.0, r.at.x, r.at.y, foot, d, before, on, after), 1);
        EXPECT_EQ(before, r.before);
        EXPECT_EQ(on, r.on);
        EXPECT_EQ(after, r.after);
    }
    CPoint foot;
    double d = 0.0;
    CTplPoint* before = nullptr;
    CTplPoint* on = nullptr;
    CTplPoint* after = nullptr;
    // The centre of the arc is 1000 units from the curve, well beyond the reach of 5, so nothing
    // is located.
    EXPECT_EQ(arc->LocateOnCurve(1, 5.0, 0, 0, foot, d, before, on, after), 0);
}

// Arcs and circles of every kind over five points, a hidden arc with other trims, and tangent points.
CTksFile RoundFile(int version) {
    CTksFile f;
    f.version = version;
    // Records refer to each other by their index, counted in the order they are added. The points
    // take 0 to 5, and the numbers noted at the curves below are used by the tangent records and
    // by the test, so a new record belongs at the end.
    const int c = f.FreePoint(0, 0);
    const int s = f.FreePoint(1000, 0);
    const int e = f.FreePoint(0, 1000);
    const int w = f.FreePoint(-1000, 0);
    const int far = f.FreePoint(3000, 0);
    const int p = f.FreePoint(3200, 0);
    // The first number is the kind: 7 and 8 are the arc and the circle about a centre, 3 and 4 the
    // arc and the circle through three points. The closing 3 is the pen width that the test
    // expects back.
    f.RoundCurve(7, {c, s, e}, 0, 1, -2, -2, 3);   // 6
    f.RoundCurve(8, {c, s});                       // 7
    f.RoundCurve(3, {s, e, w});                    // 8
    f.RoundCurve(4, {s, e, w});                    // 9
    f.RoundCurve(7, {c, s, e}, 1, 0, w, far);      // 10: hidden, trims reset
    f.RoundCurve(8, {far, p});                     // 11: r 200 at (3000,0)
    // The two indices name the circles, the two flags the side taken on each. Equal flags ask for
    // an outer tangent, different ones for a crossing tangent.
    f.TangentPoint(7, 11, 1, 1);                   // 12
    f.TangentPoint(7, 11, 0, 1);                   // 13
    f.TangentPoint(10, 7, 1, 1);                   // 14: concentric (and uses the hidden arc)
    f.RoundCurve(3, {c, -1, e});                   // 15: a point that names none
    return f;
}

TEST_F(TemplateRoundTest, RecordsFollowTheVersion) {
    // 113 is the last version here that reads back without a pen width, 114 the first that has
    // one, and 123 stands for a later version with the same layout in this respect.
    for (const int version : {113, 114, 123}) {
        SCOPED_TRACE(version);
        CReadResult result;
        auto style = ReadTks(RoundFile(version).Bytes(), &result);
        ASSERT_TRUE(style) << result.messageId;
        // Six points and ten further records. The hidden arc and the curve with a point that names
        // none are both kept, so the indices of the file still hold in the style.
        ASSERT_EQ(style->GetElementCount(), 16);
        auto* arc = dynamic_cast<CTplCurveArc*>(style->GetElementAt(6));
        ASSERT_TRUE(arc);
        // The same width of 3 is asked for in every version. Below 114 the arc comes back with the
        // width 1 instead.
        EXPECT_EQ(arc->GetPenWidth(), version >= 114 ? 3 : 1);
        EXPECT_EQ(arc->GetDirection(), 0);
        for (int size = 0; size < 3; ++size) EXPECT_EQ(Full(arc, size).back(), CPoint(0, 1000));
        EXPECT_EQ(Full(static_cast<CTplCurve*>(style->GetElementAt(7)), 1).size(), 100u);
        // The arc through (1000, 0), (0, 1000) and (-1000, 0) is the upper-angle half only, so it
        // must stay away from (0, -1000). The circle over the same points must reach it.
        EXPECT_TRUE(PassesNear(Full(static_cast<CTplCurve*>(style->GetElementAt(8)), 1), {0, -1000}) == false);
        EXPECT_TRUE(PassesNear(Full(static_cast<CTplCurve*>(style->GetElementAt(9)), 1), {0, -1000}));
        // Hidden: whole again whatever the file's trims.
        auto* hidden = static_cast<CTplCurve*>(style->GetElementAt(10));
        EXPECT_EQ(hidden->IsUntrimmed(), 1);
        CTplPoint* t1 = nullptr;
        CTplPoint* t2 = nullptr;
        hidden->GetEndPoints(t1, t2);
        // The file names points 3 and 4 as trims, but the ends are again the arc's own start and
        // end, points 1 and 2.
        EXPECT_EQ(t1, style->GetElementAt(1));
        EXPECT_EQ(t2, style->GetElementAt(2));
        // A point that names none: no geometry, no circle.
        auto* broken = static_cast<CTplCurve*>(style->GetElementAt(15));
        // Starts at 1 so that the 0 checked below has to come from the build.
        int ok = 1;
        EXPECT_TRUE(Full(broken, 1, &ok).empty());
        EXPECT_EQ(ok, 0);
        // Values other than zero show that the failing call clears both outputs instead of leaving
        // them alone.
        CPoint centre(9, 9);
        int radius = 9;
        EXPECT_EQ(broken->GetCentreAndRadius(0, centre, radius), 0);
        EXPECT_EQ(centre, CPoint(0, 0));
        EXPECT_EQ(radius, 0);
        // Radii 1000 and 200 at a distance of 3000. The outer tangent touches at x = 1000 * (1000
        // - 200) / 3000 = 267, the crossing one at x = 1000 * (1000 + 200) / 3000 = 400. The y
        // values follow from the radius: 964 and 917.
        EXPECT_EQ(Solve(style->GetPointAt(12), 1).p, CPoint(267, -964));
        EXPECT_EQ(Solve(style->GetPointAt(13), 1).p, CPoint(400, 917));
        EXPECT_EQ(Solve(style->GetPointAt(14), 1).result, 0);
    }
}

TEST_F(TemplateRoundTest, TangentPointsOfTwoCircles) {
    // With the second circle on the +x side, an outer tangent touches at x = r1 * (r1 - r2) /
    // distance: 200 * 100 / 1000 = 20, and y = 199 completes the radius of 200. A crossing tangent
    // uses the sum of the radii: 200 * 300 / 1000 = 60. In the overlapping row the sum 300 exceeds
    // the distance 250, no crossing tangent exists, and the outer one is given: 200 * 100 / 250 =
    // 80.
    const struct {
        const char* name;
        CPoint c2;
        // Side 1 on the first circle is the one with negative y while the second circle lies
        // towards +x, and it turns with the line of centres: (20, -199) becomes (199, 20) after a
        // quarter turn.
        int r1, r2, side1, side2;
        CPoint expected;
    } rows[] = {
        {"outer, larger first, 1 1", {1000, 0}, 200, 100, 1, 1, {20, -199}},
        {"outer, larger first, 0 0", {1000, 0}, 200, 100, 0, 0, {20, 199}},
        {"crossing, 1 0", {1000, 0}, 200, 100, 1, 0, {60, -191}},
        {"crossing, 0 1", {1000, 0}, 200, 100, 0, 1, {60, 191}},
        {"outer, smaller first", {1000, 0}, 100, 200, 1, 1, {-10, -99}},
        {"equal, 1 1", {1000, 0}, 100, 100, 1, 1, {0, -100}},
        {"equal, 0 0", {1000, 0}, 100, 100, 0, 0, {0, 100}},
        {"equal, crossing", {1000, 0}, 100, 100, 1, 0, {100, 0}},
        {"turned a quarter, equal, 1 1", {0, 1000}, 100, 100, 1, 1, {100, 0}},
        {"turned a quarter, outer", {0, 1000}, 200, 100, 1, 1, {199, 20}},
        {"overlapping, different sides: outer", {250, 0}, 200, 100, 1, 0, {80, -183}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        auto style = ThreeSizes();
        auto* c1 = GradedPoint(*style, {0, 0}, kShift);
        auto* p1 = GradedPoint(*style, {r.r1, 0}, kShift);
        auto* c2 = GradedPoint(*style, r.c2, kShift);
        auto* p2 = GradedPoint(*style, {r.c2.x + r.r2, r.c2.y}, kShift);
        auto* first = Add<CTplCurveCircle>(*style, 0, 1, c1, p1);
        // An arc whose end is its start has no sweep but still a centre and a radius. The tangent
        // works with the full circle behind an arc, whether or not the arc covers the touching
        // point.
        auto* second = Add<CTplCurveArc>(*style, 0, 1, c2, p2, p2, 0);
        auto* t = Add<CTplPointCircleTangent>(*style);
        t->SetCircles(first, second, r.side1, r.side2);
        for (int s = 0; s < 3; ++s) {
            const CAt at = Solve(t, s);
            EXPECT_EQ(at.result, 1);
            // Every point has the same shift, so the touching point must move by just that shift,
            // without any rounding difference between the sizes.
            EXPECT_EQ(at.p, Shifted(r.expected, s)) << s;
        }
    }
}

TEST_F(TemplateRoundTest, TangentPointsWithoutATangentAnswerNothing) {
    auto style = ThreeSizes();
    auto* c = Add<CTplPointFree>(*style, CPoint(0, 0));
    auto* p = Add<CTplPointFree>(*style, CPoint(200, 0));
    auto* q = Add<CTplPointFree>(*style, CPoint(100, 0));
    auto* big = Add<CTplCurveCircle>(*style, 0, 1, c, p);
    auto* small = Add<CTplCurveCircle>(*style, 0, 1, c, q);
    // Radius 20 about (100, 0) lies wholly within radius 200 about the origin. The difference of
    // the radii, 180, exceeds the distance of 100, so not even an outer tangent exists.
    auto* inside = Add<CTplCurveCircle>(*style, 0, 1, q, Add<CTplPointFree>(*style, CPoint(120, 0)));
    auto* open = Add<COpenPoly>(*style, std::vector<CTplPoint*>{c, p});
    const struct {
        const char* name;
        CTplCurve* a;
        CTplCurve* b;
    } rows[] = {
        {"concentric", big, small},
        {"one inside the other", big, inside},
        {"a curve of another kind", big, open},
        {"a missing circle", big, nullptr},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        auto* t = Add<CTplPointCircleTangent>(*style);
        t->SetStoredPosition(1, 7, 8);
        t->SetCircles(r.a, r.b, 1, 1);
        t->MarkDirty(1);
        // Starts at the stored position, so the check holds whether a failing call leaves the
        // output alone or fills in what was stored. What must not appear is a newly computed
        // point.
        CPoint at(7, 8);
        EXPECT_EQ(t->GetPosition(1, at), 0);
        EXPECT_EQ(at, CPoint(7, 8));
    }
}

// Writes the round seeds of the template reader's fuzz target into the folder given to --write-files.
VL_FILE_WRITER_F(TemplateRoundTest, WriteSeedCorpus) {
    // One seed from before the pen width entered the record and one from after it, so both ways of
    // reading are covered.
    for (const int version : {113, 123}) {
        const std::vector<BYTE> bytes = RoundFile(version).Bytes();
        // Binary mode keeps the bytes as they are. In text mode Windows would put a carriage
        // return before every byte of value 10 and break the records.
        std::ofstream out(std::string(dir) + "/round-" + std::to_string(version) + ".tks", std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
}

}  // namespace

namespace {

// Trimmed curves offer their trims and the defining points strictly between
// them along the base-size curve; a centre never.
TEST_F(TemplateRoundTest, ShownPicksOfTrimmedCurves) {
    auto style = ThreeSizes();
    auto* first = Add<CTplPointFree>(*style, CPoint(1000, 0));
    auto* middle = Add<CTplPointFree>(*style, CPoint(0, 1000));
    auto* last = Add<CTplPointFree>(*style, CPoint(-1000, 0));
    // Lies on both curves at 45 degrees but defines neither, so it can only be picked where it
    // serves as a trim.
    auto* onArc = Add<CTplPointFree>(*style, CPoint(707, 707));
    for (CTplPoint* p : {first, middle, last, onArc}) p->SetVisible(1);
    auto* arc = Add<CTplCurveArc3P>(*style, 0, 1, first, middle, last);
    auto* circle = Add<CTplCurveCircle3P>(*style, 0, 1, first, middle, last);
    // The middle sits at 90 degrees. Trims at 45 and 180 enclose it, in either order for an arc.
    // On a circle the order counts: from 45 forwards to 180 passes the middle, from 180 forwards
    // to 45 goes round the other side and misses it.
    const struct {
        const char* name;
        CTplCurve* curve;
        CTplPoint* trimStart;
        CTplPoint* trimEnd;
        CTplPoint* middlePicked;  // what a pick at the middle point gives
    } rows[] = {
        {"arc, middle inside", arc, onArc, last, middle},
        {"arc, trims the other way", arc, last, onArc, middle},
        {"arc, middle outside", arc, first, onArc, nullptr},
        {"circle, forwards over the middle", circle, onArc, last, middle},
        {"circle, forwards past the end and round", circle, last, onArc, nullptr},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // The rows share two curves, so each row replaces the trims that the row before it left.
        r.curve->SetEndPoints(r.trimStart, r.trimEnd);
        ASSERT_EQ(r.curve->IsUntrimmed(), 0);
        CTplElement* hit = nullptr;
        const int found = r.curve->PickDefiningPointShown(0, 1000, 3.0, 1, &hit, nullptr);
        EXPECT_EQ(found, r.middlePicked ? 1 : 0);
        if (r.middlePicked) {
            EXPECT_EQ(hit, r.middlePicked);
        }
        // The end trim itself is pickable in every row, also where the middle is not: at (-1000,
        // 0) when it is `last`, otherwise at (707, 707).
        EXPECT_EQ(r.curve->PickDefiningPointShown(r.trimEnd == last ? -1000 : 707, r.trimEnd == last ? 0 : 707, 3.0, 1,
                                                  &hit, nullptr),
                  1);
    }
}

}  // namespace

namespace {

TEST_F(TemplateRoundTest, FollowersMoveWithTheFixedPointsAfterAnEdit) {
    auto style = ThreeSizes();
    auto* first = Add<CTplPointFree>(*style, CPoint(1000, 0));
    auto* middle = Add<CTplPointRelative>(*style, 0, 1000);
    auto* last = Add<CTplPointFree>(*style, CPoint(-1000, 0));
    auto* arc = Add<CTplCurveArc3P>(*style, 0, 1, first, middle, last);
    // Nothing saved: nothing moves.
    EXPECT_EQ(arc->RedistributeVertices(), 0);
    // Has to come before the points are moved, since the movement is measured against the saved
    // positions.
    arc->SaveVertexPositions();
    first->SetDraftedPosition(1100, 50);
    last->SetDraftedPosition(-900, 50);
    EXPECT_EQ(arc->RedistributeVertices(), 1);
    // Both fixed points moved by (100, 50), and the relative point between them takes the same
    // movement: (0, 1000) becomes (100, 1050).
    EXPECT_EQ(middle->GetDraftedPosition(), CPoint(100, 1050));
    // Applied once.
    EXPECT_EQ(arc->RedistributeVertices(), 0);
}

}  // namespace

namespace {

TEST_F(TemplateRoundTest, PartsPiecesUseBecomeCurvesOfTheirOwn) {
    auto style = ThreeSizes();
    auto* c = GradedPoint(*style, {0, 0}, kShift);
    auto* s = GradedPoint(*style, {1000, 0}, kShift);
    auto* e = GradedPoint(*style, {0, 1000}, kShift);
    auto* w = GradedPoint(*style, {-1000, 0}, kShift);
    auto* arc = Add<CTplCurveArc>(*style, 0, 1, c, s, e, 0);
    arc->AddPartPair(s, e);
    arc->AddPartPair(s, e);  // a pair again later in the same order counts once
    // New elements are appended, so the old count is also the index of the first one created.
    int count = style->GetElementCount();
    arc->CreatePartCurves();
    // One part gives two elements, a new point in the middle of the part and then the curve
    // through it. Counting the repeated pair again would have given four.
    ASSERT_EQ(style->GetElementCount(), count + 2);
    auto* middle = style->GetPointAt(count);
    // The part of an arc about a centre becomes an arc through three points, so it no longer
    // depends on the centre.
    auto* part = dynamic_cast<CTplCurveArc3P*>(style->GetElementAt(count + 1));
    ASSERT_TRUE(middle);
    ASSERT_TRUE(part);
    EXPECT_EQ(part->IsVisible(), 1);
    for (int size = 0; size < 3; ++size) {
        SCOPED_TRACE(size);
        CPoint at;
        middle->GetPosition(size, at);
        // The new middle point must lie on the part in every size, not only in the base size. Two
        // units per axis are allowed for rounding.
        EXPECT_TRUE(PassesNear({at}, Shifted({707, 707}, size), 2));
        EXPECT_EQ(Full(part, size).front(), Shifted({1000, 0}, size));
        EXPECT_EQ(Full(part, size).back(), Shifted({0, 1000}, size));
    }

    // The whole circle about a centre: through its point and that point a quarter and a half turn back.
    auto* circle = Add<CTplCurveCircle>(*style, 0, 1, c, s);
    // On a circle, a pair with the same point twice stands for the full turn.
    circle->AddPartPair(s, s);
    count = style->GetElementCount();
    circle->CreatePartCurves();
    // Two helper points and the circle. Three different points are needed to define it, and the
    // original has only one on its outline.
    ASSERT_EQ(style->GetElementCount(), count + 3);
    CPoint quarter, half;
    style->GetPointAt(count)->GetPosition(1, quarter);
    style->GetPointAt(count + 1)->GetPosition(1, half);
    EXPECT_EQ(quarter, CPoint(0, -1000));
    EXPECT_EQ(half, CPoint(-1000, 0));
    EXPECT_TRUE(dynamic_cast<CTplCurveCircle3P*>(style->GetElementAt(count + 2)));

    // A three-point arc whose one part is the whole of it: one copy.
    auto* through = Add<CTplCurveArc3P>(*style, 0, 1, s, e, w);
    // The ends are given in reverse order and are still recognised as the whole arc.
    through->AddPartPair(w, s);
    count = style->GetElementCount();
    through->CreatePartCurves();
    // No middle point is added here, because the arc already has a defining point between its
    // ends.
    ASSERT_EQ(style->GetElementCount(), count + 1);
    // A part too short to bridge gives nothing.
    auto* other = Add<CTplCurveArc3P>(*style, 0, 1, s, e, w);
    other->AddPartPair(e, e);
    other->AddPartPair(s, e);
    count = style->GetElementCount();
    other->CreatePartCurves();
    // Both new elements belong to the pair from s to e. On an arc, unlike on a circle, the same
    // point twice is a part without length and adds nothing.
    EXPECT_EQ(style->GetElementCount(), count + 2);
}

}  // namespace
