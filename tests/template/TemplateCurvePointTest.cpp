// The points placed with a drafting curve: perpendicular and angled lines
// through a point crossing it, the arc-length point, the points on a curve's
// tangent, and the linked points; in every size, read and written back.
#include "template/TksWriter.h"
#include "TplFixtures.h"

#include "template/curves/TplCurvePolyline.h"
#include "template/elements/TplLine.h"
#include "template/points/TplPointOnCurves.h"
#include "common/FileWriters.h"

#include <fstream>

namespace {

using TemplateCurvePointTest = TemplateTest;

// The two classes take the same constructor arguments, so one corner list can be tried open and
// closed. The polygon adds a side from the last corner back to the first. The new curve goes to
// the style through AddElement, and the tests just borrow the returned pointer.
CTplCurve* Poly(CTplStyle& style, std::initializer_list<CPoint> at, int closed = 0) {
    CTplCurve* c = closed ? static_cast<CTplCurve*>(new CTplCurvePolygon(&style, 6, 0, 1, FreePoints(style, at)))
                          : static_cast<CTplCurve*>(new CTplCurvePolyline(&style, 6, 0, 1, FreePoints(style, at)));
    style.AddElement(c);
    return c;
}

CTplPoint* Pt(CTplStyle& style, int x, int y) { return Add<CTplPointFree>(style, CPoint(x, y)); }

// One table line: the result is what solving the point returns, 1 for placed and 0 for not. The
// expected position is compared in both cases, so a failing row must also say where the point is
// left.
struct CRow {
    const char* name;
    CTplPoint* point;
    int result;
    CPoint expected;
};

// Size 1 is the base size of these fixtures. All points of a table are built before the first is
// solved, because the initializer list is evaluated in full before the call.
void ExpectRows(std::initializer_list<CRow> rows, int size = 1) {
    for (const CRow& r : rows) {
        SCOPED_TRACE(r.name);
        const CAt at = Solve(r.point, size);
        EXPECT_EQ(at.result, r.result);
        EXPECT_EQ(at.p, r.expected);
    }
}

TEST_F(TemplateCurvePointTest, LinesThroughAPointMeetTheCurve) {
    auto style = ThreeSizes();
    CTplCurve* straight = Poly(*style, {{0, 0}, {200, 0}});
    // The open and the closed curve share their corners. They differ by the side x = 0 from (0,
    // 100) back to (0, 0), so a point on that side shows whether a construction looks at the
    // closing side.
    CTplCurve* u = Poly(*style, {{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    CTplCurve* square = Poly(*style, {{0, 0}, {100, 0}, {100, 100}, {0, 100}}, 1);
    // Runs out along y = 50 and back along y = -50, so a vertical at x = 100 crosses it twice:
    // first at (100, 50), then at (100, -50). Crossings are counted along the curve, not by their
    // distance from the point.
    CTplCurve* twice = Poly(*style, {{0, 50}, {200, 50}, {200, -50}, {0, -50}});
    // The level line y = 0 touches this curve just at its middle corner, where two segments meet.
    // Counting it for both segments would give two crossings.
    CTplCurve* peak = Poly(*style, {{0, -50}, {100, 0}, {200, -50}});
    CTplPoint* o = Pt(*style, 0, 0);
    CTplPoint* right = Pt(*style, 100, 0);
    CTplPoint* up = Pt(*style, 0, 100);
    // The line passes through the given point, square to the direction from o to the other point.
    // With right the line is vertical, with up it is horizontal; n picks the crossing.
    const auto perp = [&](CTplPoint* to, CTplPoint* through, CTplCurve* c, int n) {
        return static_cast<CTplPoint*>(Add<CTplPointPerpCurve>(*style, through, o, to, c, n));
    };
    // The point is added empty and gets its references afterwards. GetAngle hands back the angle
    // the class starts with, so the test relies on the class itself for the vertical direction.
    const auto vertical = [&](CTplPoint* through, CTplCurve* c, int n) {
        auto* p = Add<CTplPointAngleCurve41>(*style);
        p->SetConstruction(through, p->GetAngle(), c, n);
        return static_cast<CTplPoint*>(p);
    };
    const auto level = [&](CTplPoint* through, CTplCurve* c, int n) {
        auto* p = Add<CTplPointAngleCurve42>(*style);
        p->SetConstruction(through, p->GetAngle(), c, n);
        return static_cast<CTplPoint*>(p);
    };
    // A crossing number above the count falls back to the last one: the row asking for 3 on the
    // open curve gets the second, (50, 100). From (0, 50) the closed square is met at (100, 50)
    // first and at (0, 50) on its closing side second. The horizontal construction leaves that
    // side out, so its request for 2 ends at (100, 50).
    ExpectRows({
        {"perpendicular to x through (50, 80)", perp(right, Pt(*style, 50, 80), straight, 1), 1, {50, 0}},
        {"a miss goes to the nearer end", perp(up, Pt(*style, 50, 80), straight, 1), 1, {0, 0}},
        {"a miss carried on from the end", perp(up, Pt(*style, 0, -80), Poly(*style, {{0, 0}, {0, -20}}), 1), 1,
         {0, -80}},
        {"the second of two crossings", perp(right, Pt(*style, 50, 0), u, 3), 1, {50, 100}},
        {"occurrence 0 takes the first", perp(right, Pt(*style, 50, 0), u, 0), 1, {50, 0}},
        {"the closing side of a closed curve", perp(up, Pt(*style, 0, 50), square, 2), 1, {0, 50}},
        {"vertical, first crossing", vertical(right, twice, 1), 1, {100, 50}},
        {"vertical, second crossing", vertical(right, twice, 2), 1, {100, -50}},
        {"vertical, past the count", vertical(right, twice, 5), 1, {100, -50}},
        {"through a vertex: one crossing", level(Pt(*style, 0, 0), peak, 2), 1, {100, 0}},
        {"horizontal skips the closing side", level(Pt(*style, 0, 50), square, 2), 1, {100, 50}},
        {"along a direction finds the closing side",
         Add<CTplPointRotDirCurve>(*style, Pt(*style, 0, 50), o, right, 0.0, square, 2), 1, {0, 50}},
        {"along a direction turned a quarter",
         Add<CTplPointRotDirCurve>(*style, Pt(*style, 50, 80), o, right, 90.0, straight, 1), 1, {50, 0}},
        {"at an angle", Add<CTplPointAngleCurve40>(*style, Pt(*style, 0, -50), 45.0, twice, 1), 1, {100, 50}},
    });

    // A size whose line misses takes the base size's crossing, result 0.
    auto* moving = GradedPoint(*style, {100, 0}, {150, 0});
    // The curve reaches no further than x = 200. The vertical through the moving point crosses it
    // at x = 100 in the base size and runs past it in size 2. Unlike the perpendicular rows above,
    // a miss here is not moved to an end of the curve.
    auto* missed = vertical(moving, twice, 1);
    const CAt away = Solve(missed, 2);
    EXPECT_EQ(away.result, 0);
    EXPECT_EQ(away.p, CPoint(100, 50));
    // Missing in the base size too: nothing placed.
    moving->SetDraftedPosition(300, 0);
    // A recognisable position is stored before solving. Getting (7, 8) back proves that a failed
    // computation leaves the stored position alone instead of clearing it.
    missed->SetStoredPosition(1, 7, 8);
    const CAt nowhere = Solve(missed, 1);
    EXPECT_EQ(nowhere.result, 0);
    EXPECT_EQ(nowhere.p, CPoint(7, 8));
}

TEST_F(TemplateCurvePointTest, AngleLabelsOfTheCurvePoints) {
    auto style = ThreeSizes();
    CTplCurve* straight = Poly(*style, {{-100, 100}, {300, 100}});
    const struct {
        double angle;
        const char* text;
        // The label shows the angle with its sign turned, so 30 reads "-30" and -45.5 reads
        // "45.5". Zero also gets the minus, but its flag stays 0 like that of the negative angle.
        int flag;
    } rows[] = {{30.0, "-30", 1}, {-45.5, "45.5", 0}, {0.0, "-0", 0}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.angle);
        auto* p = Add<CTplPointAngleCurve40>(*style, Pt(*style, 0, 0), r.angle, straight, 1);
        std::string text;
        CPoint a, b, c;
        // Starts at a value no row expects, so a call that leaves the flag unset fails the
        // comparison.
        int flag = -1;
        p->GetLabelAngle(&p->GetLabel(), text, a, b, c, flag);
        EXPECT_EQ(text, r.text);
        EXPECT_EQ(flag, r.flag);
    }
}

TEST_F(TemplateCurvePointTest, ArcLengthsAlongACircle) {
    auto style = ThreeSizes();
    CTplPoint* c = Pt(*style, 0, 0);
    CTplPoint* s = Pt(*style, 100, 0);
    // The radius is the distance from c to the start, 100 here, so a length of 157 turns 1.57
    // radians, a quarter after rounding. The start is a parameter so that one row can put it on
    // the centre, where there is no radius to turn.
    const auto arc = [&](int length, int sweep, CTplPoint* start) {
        return static_cast<CTplPoint*>(Add<CTplPointArcDistance>(*style, c, start, Length(style.get(), length), sweep));
    };
    // A full lap is about 628.3 units. 628 therefore rounds back onto the start, and 635 goes
    // about 6.7 units past it, giving (100, 7). The last length adds a million laps, 628318531
    // units, to a quarter and must still end at (0, 100).
    ExpectRows({
        {"a quarter, sweep 0", arc(157, 0, s), 1, {0, 100}},
        {"a quarter, sweep 1", arc(157, 1, s), 1, {0, -100}},
        {"backwards", arc(-157, 0, s), 1, {0, -100}},
        {"nothing", arc(0, 0, s), 1, {100, 0}},
        {"one lap is not cut", arc(628, 0, s), 1, {100, 0}},
        {"just past one lap", arc(635, 0, s), 1, {100, 7}},
        {"many laps at once", arc(157 + 628318531, 0, s), 1, {0, 100}},
        {"a start on the centre", arc(157, 0, c), 0, {0, 0}},
    });
    auto* labelled = static_cast<CTplPointArcDistance*>(arc(157, 0, s));
    std::string text;
    CPoint from, to;
    // The label line runs from the start point to the computed point.
    labelled->GetLabelLine(&labelled->GetLabel(), text, from, to);
    EXPECT_EQ(from, CPoint(100, 0));
    EXPECT_EQ(to, CPoint(0, 100));
    EXPECT_FALSE(text.empty());

    // A reference the file did not name fails at every size; outside the base
    // size the point then takes its base-size position.
    for (const bool noCentre : {true, false}) {
        SCOPED_TRACE(noCentre ? "no centre" : "no start");
        // Each pass leaves out one reference and keeps the other, so each missing reference is
        // shown to fail by itself.
        auto* lost = Add<CTplPointArcDistance>(*style, noCentre ? nullptr : c, noCentre ? s : nullptr,
                                               Length(style.get(), 157), 0);
        // The three sizes get different positions. If (5, 6) or (7, 8) came back, the size's own
        // stale position would have been used instead of the base size's.
        lost->SetStoredPosition(1, 70, 80);
        lost->SetStoredPosition(0, 5, 6);
        lost->SetStoredPosition(2, 7, 8);
        for (int size : {1, 0, 2}) {
            // Marking the size dirty makes GetPosition compute again rather than answer from an
            // earlier result. It returns 0 and still fills in the position.
            lost->MarkDirty(size);
            CPoint at;
            EXPECT_EQ(lost->GetPosition(size, at), 0) << size;
            EXPECT_EQ(at, CPoint(70, 80)) << size;
        }
    }
}

TEST_F(TemplateCurvePointTest, TheTangentMeetsACurveALineOrADistance) {
    auto style = ThreeSizes();
    // A straight curve on the x axis: its tangent at the touch point (500, 0) is the line y = 0,
    // which makes the expected positions easy to read.
    CTplCurve* along = Poly(*style, {{0, 0}, {1000, 0}});
    CTplCurve* corner = Poly(*style, {{0, 0}, {500, 0}, {500, 500}});
    CTplPoint* touch = Pt(*style, 500, 0);
    CTplPoint* start = Pt(*style, 0, 0);
    // The side x = 600 is the closing one. The tangent meets x = 800 as crossing 1 and x = 600 as
    // crossing 2, although 600 is nearer to the touch point.
    CTplCurve* box = Poly(*style, {{600, -100}, {800, -100}, {800, 100}, {600, 100}}, 1);
    const auto line = [&](int x1, int y1, int x2, int y2) {
        return Add<CTplLine>(*style, 0, 1, Pt(*style, x1, y1), Pt(*style, x2, y2));
    };
    // The flag 1 goes along the curve's direction and 0 against it. A negative length reverses
    // either, so 0 with -100 ends at (600, 0), just as 1 with 100 does.
    const auto distance = [&](CTplPoint* at, int forward, int d) {
        return static_cast<CTplPoint*>(
            Add<CTplPointTangentDistance>(*style, along, at, forward, Length(style.get(), d)));
    };
    // A target line counts as endless: the one from (700, 100) to (700, 200) never reaches y = 0
    // and is still met at (700, 0). A parallel line gives result 0, while a distance from a touch
    // point off the curve counts as placed, on that touch point.
    ExpectRows({
        {"the box's side", Add<CTplPointCurvePoint44>(*style, along, touch, box, 1), 1, {800, 0}},
        {"the box's closing side", Add<CTplPointCurvePoint44>(*style, along, touch, box, 2), 1, {600, 0}},
        {"a line", Add<CTplPointCurvePoint45>(*style, along, touch, line(700, -100, 700, 100)), 1, {700, 0}},
        {"a line extended", Add<CTplPointCurvePoint45>(*style, along, touch, line(700, 100, 700, 200)), 1, {700, 0}},
        {"a parallel line", Add<CTplPointCurvePoint45>(*style, along, touch, line(0, 50, 100, 50)), 0, {0, 0}},
        {"ahead", distance(touch, 1, 100), 1, {600, 0}},
        {"ahead by a negative length", distance(touch, 1, -100), 1, {400, 0}},
        {"behind", distance(touch, 0, 100), 1, {400, 0}},
        {"behind by a negative length", distance(touch, 0, -100), 1, {600, 0}},
        {"from the first point", distance(start, 1, 100), 1, {100, 0}},
        {"off the curve: on the touch point", distance(Pt(*style, 500, 50), 1, 100), 1, {500, 50}},
        {"no length: on the touch point", distance(touch, 1, 0), 1, {500, 0}},
    });
    // At a corner the tangent is square to the corner's bisector.
    auto* cornered = Add<CTplPointTangentDistance>(*style, corner, touch, 1, Length(style.get(), 100));
    // The curve arrives along +x and leaves along +y, so the tangent at the corner lies at 45
    // degrees. A length of 100 then moves about 71 units in both x and y, hence the comparison of
    // the two offsets.
    const CAt at = Solve(cornered, 1);
    EXPECT_EQ(at.result, 1);
    EXPECT_EQ(std::abs(at.p.x - 500), std::abs(at.p.y));
    EXPECT_GT(at.p.x, 500);
    // A missing reference places nothing.
    auto* bare = Add<CTplPointTangentDistance>(*style, nullptr, touch, 1, Length(style.get(), 100));
    bare->SetStoredPosition(1, 7, 8);
    const CAt none = Solve(bare, 1);
    EXPECT_EQ(none.result, 0);
    EXPECT_EQ(none.p, CPoint(7, 8));
    // The tangent segment from the touch point meets the target where the point is.
    auto* met = Add<CTplPointCurvePoint45>(*style, along, touch, line(700, -100, 700, 100));
    std::vector<CTplElement*> refs;
    // The references come in constructor order: curve, touch point, target. refs[2] is therefore
    // the target line, and changing that order would break the calls below.
    met->GetReferences(refs);
    auto* segment = Add<CTplLine>(*style, 0, 1, touch, met);
    EXPECT_EQ(met->IsIntersectionOf(segment, refs[2], 700, 0), 1);
    // The match is exact: one unit beside the point is already no intersection.
    EXPECT_EQ(met->IsIntersectionOf(segment, refs[2], 701, 0), 0);
}

TEST_F(TemplateCurvePointTest, LinkedPointsAreNeverComputed) {
    auto style = ThreeSizes();
    CTplPoint* a = Placed(*style, {-10, 0}, {0, 0}, {10, 0});
    CTplPoint* other = Pt(*style, 5, 5);
    // The point refers to a, which moves 10 units a size, and to a second point. Solving it
    // follows neither: it reports 0 and stays at (0, 0) even in size 2, where a is at (10, 0).
    auto* linked = new CTplPointLinked(23, style.get(), 5, a, other, 2);
    style->AddElement(linked);
    for (int s = 0; s < 3; ++s) {
        const CAt at = Solve(linked, s);
        EXPECT_EQ(at.result, 0);
        EXPECT_EQ(at.p, CPoint(0, 0));
    }
    // Even its own two references do not make it an intersection, and the hit test below fails
    // although it asks at the point's own position.
    EXPECT_EQ(linked->IsIntersectionOf(a, other, 0, 0), 0);
    EXPECT_EQ(linked->HitTest(0, 0, 10, 1, nullptr, nullptr), 0);
    // Among a curve's points it is carried by the anchor in the other sizes.
    auto* curve = new CTplCurvePolyline(style.get(), 6, 0, 1, {a, linked});
    style->AddElement(curve);
    CPointList out;
    curve->MarkDirty(2);
    // Building the curve is what moves the linked point. The anchor goes from (0, 0) in the base
    // size to (10, 0) in size 2, and the same shift is stored for the linked point. Its base
    // position stays as it was.
    curve->BuildPolyline(2, out);
    EXPECT_EQ(linked->GetStoredPosition(2), CPoint(10, 0));
    EXPECT_EQ(linked->GetStoredPosition(1), CPoint(0, 0));
    // A replaced link tells the points and curves that use it.
    linked->RegisterWithReferences();
    // The curve has to be registered as a user of the linked point for the replacement below to
    // reach it.
    curve->RegisterWithReferences();
    curve->BuildPolyline(2, out);
    // The curve must be up to date at this point, otherwise the last check would pass without any
    // notification.
    ASSERT_EQ(curve->IsDirty(2), 0);
    linked->ReplaceReference(other, a);
    EXPECT_EQ(curve->IsDirty(2), 1);
}

// A file of one record of each kind here, with a square and a straight curve.
CTksFile CurvePointFile() {
    // Records refer to each other by index in writing order, and the numbers in the comments are
    // those indices. RecordsReadAndWriteBack uses them as literals, so a record inserted in the
    // middle shifts every later one.
    CTksFile f;
    const int o = f.FreePoint(0, 0);
    const int r = f.FreePoint(100, 0);
    const int u = f.FreePoint(0, 100);
    const int t = f.FreePoint(50, 80);
    const int q = f.FreePoint(100, 100);
    const int square = f.Polyline(6, {o, r, q, u}, o, o);  // 5
    const int line = f.Line(r, q);                           // 6
    f.Head(1, 39, 1, 11);                                    // 7: (50, 0)
    // The fields must follow the order the reader expects for each kind. Here the crossing number
    // comes first, whereas the records 40 and 43 put it last, after the curve.
    f.elements.I32(1).I32(t).I32(o).I32(r).I32(square);
    f.Head(1, 40, 1, 11);  // 8: (100, 80)
    f.elements.F64(0.0).I32(t).I32(square).I32(1);
    f.Label(2, 0);
    // The vertical through (50, 80) crosses the square's bottom at (50, 0) and then its top at
    // (50, 100), so number 2 gives the top.
    f.IndexPoint(41, {t, square, 2});  // 9: (50, 100)
    f.IndexPoint(42, {t, square, 1});  // 10: (100, 80)
    f.Head(1, 43, 1, 11);              // 11: (0, 80)
    // Angle 0 along o to r is a horizontal through (50, 80). It meets the right side first and the
    // closing side second, at (0, 80), which also shows that the square was read as closed.
    f.elements.F64(0.0).I32(t).I32(o).I32(r).I32(square).I32(2);
    f.Label(2, 0);
    f.Head(1, 44, 1, 11);  // 12: the square's bottom side at (0, 0) along the square itself
    f.elements.I32(square).I32(t).I32(square).I32(1);
    f.Head(1, 45, 1, 11);  // 13: off the curve: the touch point (50, 80)
    f.elements.I32(square).I32(t).I32(line);
    f.Head(1, 46, 1, 11);  // 14: (0, 100)
    f.elements.I32(o).I32(r).I32(0);
    CTksFormula quarter;
    // A constant length without other terms: a quarter of the circle of radius 100 about o. Record
    // 15 reuses it, but its touch point is off the square, so the length does not move it.
    quarter.constant = 157;
    f.Formula(quarter);
    f.Label(0, 0);
    f.Head(1, 37, 1, 11);  // 15: on the touch point (50, 80)
    f.elements.I32(square).I32(t).I32(1);
    f.Formula(quarter);
    f.Label(0, 0);
    f.IndexPoint(24, {o, r, 3});  // 16
    return f;
}

TEST_F(TemplateCurvePointTest, RecordsReadAndWriteBack) {
    CReadResult result;
    auto style = ReadTks(CurvePointFile().Bytes(), &result);
    ASSERT_TRUE(style) << result.messageId;
    // Indices 0 to 16: five free points, the square, the line and ten constructed points.
    ASSERT_EQ(style->GetElementCount(), 17);
    const struct {
        int index;
        int result;
        CPoint expected;
    } rows[] = {{7, 1, {50, 0}},  {8, 1, {100, 80}},  {9, 1, {50, 100}},  {10, 1, {100, 80}}, {11, 1, {0, 80}},
                {13, 0, {50, 80}}, {14, 1, {0, 100}}, {15, 1, {50, 80}}, {16, 0, {0, 0}}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.index);
        const CAt at = Solve(style->GetPointAt(r.index), 1);
        EXPECT_EQ(at.result, r.result);
        EXPECT_EQ(at.p, r.expected);
        // Rows with result 0 are checked for their position alone; just the placed points go on to
        // the write, read, copy and clone checks.
        if (r.result) ExpectWrittenReadCopiedAndClonedAt(*style, style->GetPointAt(r.index), r.expected);
    }
}

// Writes this file's seed of the template reader's fuzz target into the folder given to --write-files.
VL_FILE_WRITER_F(TemplateCurvePointTest, WriteSeedCorpus) {
    {
        // The seed comes from the same function as the reading test, so both use identical bytes.
        const std::vector<BYTE> bytes = CurvePointFile().Bytes();
        // Binary mode keeps bytes that look like line ends from being translated on Windows.
        std::ofstream out(std::string(dir) + "/curve-points-123.tks", std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
}

}  // namespace
