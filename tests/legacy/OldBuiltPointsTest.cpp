// The constructed points of the oldest format (offset, ratio, distance and
// crossing points) and their labels, read from files written field by field
// and graded over three sizes (S, M base, L): one table per family, the
// records' version branches, the direction derivation of files before 109,
// the labels' layout and the extent they give the style, and damaged files
// that must neither crash nor hang.
#include "OldDraftFixture.h"
#include "OldTestElements.h"

#include "legacy/entities/OldEntities.h"

#include "platform/Archive.h"
#include "platform/File.h"
#include "platform/RecordingDC.h"
#include "platform/TextMetrics.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <functional>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace old_built_test {
namespace {

using namespace old_draft;

// ---- Offset and ratio points.

TEST(OldBuiltPointsTest, OffsetAndRatioPointsInEverySize) {
    // Free takes a base position and a grade per size: size S stands one grade below the base,
    // size L one above. The reference at (100, 200) with grade (10, 0) is therefore at x = 90, 100
    // and 110.
    CDraft d;
    const int ref = d.Free(100, 200, 10, 0);
    // The vertical offset counts upwards while y grows downwards, so it is subtracted. In size S
    // the point stands at (90 + 30, 200 - 40) = (120, 160).
    const int offset = d.Point(2, OldOffsetPointBody(164, 1, ref, OldConstant(30), OldConstant(40)));
    // Index -1 names no reference. The offsets are then applied to (0, 0), and result 0 tells the
    // caller that the position does not count.
    const int orphan = d.Point(2, OldOffsetPointBody(164, 1, -1, OldConstant(30), OldConstant(40)));
    const int o = d.Free(0, 0), a = d.Free(30, 60, 3, 6);
    // Parts are given as count and parts taken: one of three parts of the way from o to (30, 60)
    // is (10, 20). In size S the end is (27, 54), which gives (9, 18).
    const int third = d.Point(3, OldRatioPointBody(164, 1, o, a, OldParts(3, 1)));
    // Taking four of three parts is no way along the stretch, so the point falls back on its first
    // reference, here (0, 0), still with result 1.
    const int tooMany = d.Point(3, OldRatioPointBody(164, 1, o, a, OldParts(3, 4)));
    // The references are swapped here so that the fall-back on the first one shows: it gives a, at
    // (30, 60) in the base size, and not the origin.
    const int noParts = d.Point(3, OldRatioPointBody(164, 1, a, o, OldParts(0, 0)));
    const int ten = d.Free(10, 0, 2, 0);
    // A fraction is not held to the stretch: 1.5 times the lengths 8, 10 and 12 gives x = 12, 15
    // and 18, and the negative fraction below goes out behind the first point in the same way.
    const int beyond = d.Point(3, OldRatioPointBody(164, 1, o, ten, OldFraction(1.5)));
    const int before = d.Point(3, OldRatioPointBody(164, 1, o, ten, OldFraction(-0.5)));
    const int one = d.Free(1, 1);
    // Half of 1 is 0.5 in both coordinates, which must come out as 1; plain truncation would leave
    // the point on the origin.
    const int half = d.Point(3, OldRatioPointBody(164, 1, o, one, OldFraction(0.5)));
    // The other mode's values stay in the record and count for nothing.
    const int mixed = d.Point(3, OldRatioPointBody(164, 1, o, ten, {5, 2, 0.9, 0}));
    const int end2 = d.Free(100, 0, 20, 0);
    const int line = d.Line(o, end2);
    // On a line the named end is where the count begins. From end 2 at x = 100 a quarter of the
    // length goes back to 75; in size S, where the end is at 80, it goes back to 60.
    const int fromEnd2 = d.Point(4, OldRatioPointBody(164, 1, line, end2, OldFraction(0.25)));
    // The same line measured from its other end: one of four parts of 80, 100 and 120 gives 20, 25
    // and 30.
    const int fromEnd1 = d.Point(4, OldRatioPointBody(164, 1, line, o, OldParts(4, 1)));
    COldRead r = d.Read();
    ASSERT_EQ(r.result, 1) << r.read.Message();
    // A row holds the expected positions in S, M and L and then the result of each size, so a
    // right position handed out with the wrong result fails as well.
    CheckAll(*r.style, {
        {"offset", offset, {{120, 160}, {130, 160}, {140, 160}}, {1, 1, 1}},
        {"offset without reference", orphan, {{30, -40}, {30, -40}, {30, -40}}, {0, 0, 0}},
        {"one of three parts", third, {{9, 18}, {10, 20}, {11, 22}}, {1, 1, 1}},
        {"more parts taken than there are", tooMany, {{0, 0}, {0, 0}, {0, 0}}, {1, 1, 1}},
        {"no parts", noParts, {{27, 54}, {30, 60}, {33, 66}}, {1, 1, 1}},
        {"fraction 1.5", beyond, {{12, 0}, {15, 0}, {18, 0}}, {1, 1, 1}},
        {"fraction -0.5", before, {{-4, 0}, {-5, 0}, {-6, 0}}, {1, 1, 1}},
        {"halves round away from zero", half, {{1, 1}, {1, 1}, {1, 1}}, {1, 1, 1}},
        {"fraction mode ignores the parts", mixed, {{7, 0}, {9, 0}, {11, 0}}, {1, 1, 1}},
        {"line from end 2", fromEnd2, {{60, 0}, {75, 0}, {90, 0}}, {1, 1, 1}},
        {"line from end 1", fromEnd1, {{20, 0}, {25, 0}, {30, 0}}, {1, 1, 1}},
    });
}

// Reads one offset point at the versions on both sides of the change that brought colour into the
// record, then loads a version 100 record by hand, whose layout and sign of the vertical offset
// differ.
TEST(OldBuiltPointsTest, OffsetRecordsByVersion) {
    struct Row {
        int version;
        // Colour is in the record from version 104 on. The row for 103 expects 0, the value left
        // when nothing is read.
        WORD color;
    } rows[] = {{103, 0}, {104, 5}, {164, 5}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.version);
        CDraft d(row.version, 1);
        const int ref = d.Free(100, 200);
        COldLabelRecord shown;
        shown.shown = 1;
        // The value differs from the 1000 that a length label starts with, so the check further
        // down passes only if the distance really came from the record.
        shown.distance = -300;
        const int p = d.Point(2, OldOffsetPointBody(row.version, 1, ref, OldConstant(5), OldConstant(7), shown));
        COldRead r = d.Read();
        ASSERT_EQ(r.result, 1) << r.read.Message();
        // The reader must use up exactly the bytes the writer put out. A field read or skipped at
        // the wrong version would shift what follows and show here, even where the values looked
        // plausible.
        EXPECT_EQ(r.consumed, static_cast<long long>(d.f.Write().size()));
        // Horizontal 5 is added and vertical 7 subtracted: (100 + 5, 200 - 7) = (105, 193).
        EXPECT_EQ(Pos(*r.style, p, 1).p, CPoint(105, 193));
        auto* offset = static_cast<COldPointOffset*>(OldPointAt(r.style.get(), p));
        EXPECT_EQ(offset->GetColor(), row.color);
        EXPECT_EQ(offset->GetLabel(0).GetDistance(), -300);
        EXPECT_EQ(offset->IsLabelShown(), 1);
        // The record was written with settings for the first label alone, so the second keeps its
        // default and stays hidden.
        EXPECT_EQ(offset->GetLabel(1).IsShown(), 0);
    }
    // Up to version 100: plain integers, the vertical one negated into a
    // constant formula; no colour, no labels.
    auto s = ThreeSizeStyle();
    // Load is handed nothing but the archive, so the version that picks the record's layout has to
    // be on the style before the call.
    s->SetVersion(100);
    auto* ref = new COldPointFree(s.get(), 0, 100, 200);
    // The free point becomes element 0 of the new style, which is the index the record below names
    // as its reference.
    s->AddElement(ref);
    COldBytes b;
    b.Raw(OldOffsetPointBody(100, 1, 0, OldConstant(5), OldConstant(7)));
    COldPointOffset p(s.get(), 0);
    CMemFile file(b.bytes.data(), b.bytes.size());
    CArchive ar(&file, CArchive::load);
    EXPECT_EQ(p.Load(ar), 1);
    // Nothing may be left over: the version 100 record is shorter than the later ones, and reading
    // the right values does not prove that all of it was read.
    EXPECT_EQ(ar.GetBytesLeft(), 0u);
    EXPECT_EQ(p.GetFormula(0).GetConstant(), 5);
    // The stored 7 counts downwards in this old layout. Negated to -7 and then subtracted like a
    // later formula, it moves the point down: 200 - (-7) = 207, the y expected below.
    EXPECT_EQ(p.GetFormula(1).GetConstant(), -7);
    EXPECT_EQ(p.GetLabel(0).GetDistance(), 0);
    // The record holds its reference as an index. Linking has to follow the load and come before
    // the position is asked for, because without a resolved reference the result would be 0.
    p.LinkReferences();
    CPoint at;
    EXPECT_EQ(p.GetPosition(1, at), 1);
    EXPECT_EQ(at, CPoint(105, 207));
}

// Files before 109 derive the curve kinds' direction from the curve's stored
// point order; from 109 the stored flag holds.
TEST(OldBuiltPointsTest, CurvePointDirectionsByVersion) {
    struct Row {
        int version;
        int sub;
        // Entries 0 to 2 are points of the curve. Entries 3 and 4 are free points that are not on
        // its list, for the case where the stored order says nothing.
        std::vector<int> refs;  // positions in the point list a, b, c
        // In the rows for 108 this is the opposite of the expected flag, and in those for 109 it
        // is the opposite of what the order would give. A reader that mixed up the two rules fails
        // in every row.
        int stored;
        // The kinds with two points do not share one rule: points 0 and then 2 give 0 for sub-kind
        // 35 but 1 for sub-kind 36. Two points off the curve give 1 for both. Do not merge the two
        // derivations.
        int expected;
    } rows[] = {
        {108, 5, {0}, 0, 1},      {108, 5, {1}, 1, 0},       {109, 5, {1}, 1, 1},       {109, 5, {0}, 0, 0},
        {108, 35, {0, 2}, 1, 0},  {108, 35, {2, 0}, 0, 1},   {108, 35, {3, 4}, 0, 1},   {109, 35, {0, 2}, 1, 1},
        {108, 8, {0}, 0, 1},      {108, 8, {2}, 1, 0},       {109, 8, {2}, 1, 1},
        {108, 36, {0, 2}, 0, 1},  {108, 36, {2, 0}, 1, 0},   {108, 36, {3, 4}, 0, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "v" << row.version << " sub " << row.sub);
        CDraft d(row.version, 1);
        // The elements of a braced list are evaluated from left to right, so these five points get
        // the element indices 0 to 4 in the order written.
        std::vector<int> pts = {d.Free(0, 0), d.Free(100, 0), d.Free(100, 100), d.Free(5, 5), d.Free(6, 6)};
        const int curve = d.Polyline({pts[0], pts[1], pts[2]});
        std::vector<int> refs;
        for (int i : row.refs) refs.push_back(pts[static_cast<std::size_t>(i)]);
        // Sub-kinds 5 and 35 write a ratio record, 8 and 36 a distance record. The references go
        // in as given, one point for the short kinds and two for the others.
        const int p = row.sub == 5 || row.sub == 35
                          ? d.Point(row.sub, OldCurveRatioPointBody(row.version, 1, row.stored, curve, refs,
                                                                    OldFraction(0.5)))
                          : d.Point(row.sub, OldCurveDistancePointBody(row.version, 1, row.stored, curve, refs,
                                                                       OldConstant(50)));
        COldRead r = d.Read();
        ASSERT_EQ(r.result, 1) << r.read.Message();
        EXPECT_EQ(r.consumed, static_cast<long long>(d.f.Write().size()));
        COldPoint* point = OldPointAt(r.style.get(), p);
        // The two families have separate base classes, each with its own GetDirection, so the cast
        // must follow the same split as the records above.
        const int direction = row.sub == 5 || row.sub == 35
                                  ? static_cast<COldPointRatioBase*>(point)->GetDirection()
                                  : static_cast<COldPointDistanceBase*>(point)->GetDirection();
        EXPECT_EQ(direction, row.expected);
    }
}

// ---- Distance points.

TEST(OldBuiltPointsTest, DistancePointsInEverySize) {
    CDraft d;
    // The far point grades along its own direction: (27, 36), (30, 40) and (33, 44) all point
    // along (0.6, 0.8). A fixed distance of 10 is therefore (6, 8) in every size.
    const int o = d.Free(0, 0), far = d.Free(30, 40, 3, 4);
    const int ten = d.Point(6, OldDistancePointBody(164, 1, o, far, OldConstant(10)));
    // The stretch is 45, 50 and 55 long, so a distance of 100 lies beyond the far point in each
    // size; the distance is not cut at it.
    const int hundred = d.Point(6, OldDistancePointBody(164, 1, o, far, OldConstant(100)));
    const int back = d.Point(6, OldDistancePointBody(164, 1, o, far, OldConstant(-10)));
    // The offsets 0.6 and 0.8 round to 1 one by one, so the point lands on (1, 1), about 1.41 away
    // and not 1.
    const int unit = d.Point(6, OldDistancePointBody(164, 1, o, far, OldConstant(1)));
    const int five = d.Free(5, 5);
    // Two equal points give no direction to measure along. The point then stays on its first
    // reference, the distance of 70 counts for nothing, and the result is still 1.
    const int same = d.Point(6, OldDistancePointBody(164, 1, five, five, OldConstant(70)));
    const int end2 = d.Free(100, 0, 20, 0);
    const int line = d.Line(o, end2);
    const int atEnd2 = d.Point(7, OldDistancePointBody(164, 1, line, end2, OldConstant(0)));
    // Measured from end 2 towards end 1: the ends at 80, 100 and 120 give 50, 70 and 90. Unlike a
    // ratio, the distance does not grow with the line.
    const int fromEnd2 = d.Point(7, OldDistancePointBody(164, 1, line, end2, OldConstant(30)));
    const int fromEnd1 = d.Point(7, OldDistancePointBody(164, 1, line, o, OldConstant(30)));
    // Far beyond the line's end the sum clamps (and the position bound
    // replaces it) instead of wrapping round.
    const int huge = d.Point(7, OldDistancePointBody(164, 1, line, end2, OldConstant(-2147483647)));
    // The line is 80, 100 and 120 long, so 3e7 times its length is at least 2.4e9, more than an
    // int holds. The outcome is (0, 0) with result 0 and not a wrapped coordinate.
    const int farRatio = d.Point(4, OldRatioPointBody(164, 1, line, end2, OldFraction(-3e7)));
    const int c1 = d.Free(0, 100), c2 = d.Free(300, 100);
    const int curve = d.Polyline({c1, c2});
    const int along = d.Point(8, OldCurveDistancePointBody(164, 1, 1, curve, {c1}, OldConstant(120)));
    // Starts at c2 and runs against the curve's order, since the direction is 0: 300 - 50 = 250.
    // The second point names the side the point lies towards.
    const int alongEx = d.Point(36, OldCurveDistancePointBody(164, 1, 0, curve, {c2, c1}, OldConstant(50)));
    const int noToward = d.Point(36, OldCurveDistancePointBody(164, 1, 1, curve, {c1, -1}, OldConstant(50)));
    COldRead r = d.Read();
    ASSERT_EQ(r.result, 1) << r.read.Message();
    CheckAll(*r.style, {
        {"10 towards (30, 40)", ten, {{6, 8}, {6, 8}, {6, 8}}, {1, 1, 1}},
        {"100 beyond", hundred, {{60, 80}, {60, 80}, {60, 80}}, {1, 1, 1}},
        {"-10 behind", back, {{-6, -8}, {-6, -8}, {-6, -8}}, {1, 1, 1}},
        {"each offset rounded on its own", unit, {{1, 1}, {1, 1}, {1, 1}}, {1, 1, 1}},
        {"coincident points", same, {{5, 5}, {5, 5}, {5, 5}}, {1, 1, 1}},
        {"0 from end 2", atEnd2, {{80, 0}, {100, 0}, {120, 0}}, {1, 1, 1}},
        {"30 from end 2", fromEnd2, {{50, 0}, {70, 0}, {90, 0}}, {1, 1, 1}},
        {"30 from end 1", fromEnd1, {{30, 0}, {30, 0}, {30, 0}}, {1, 1, 1}},
        {"far beyond end 2", huge, {{0, 0}, {0, 0}, {0, 0}}, {0, 0, 0}},
        {"far ratio beyond end 2", farRatio, {{0, 0}, {0, 0}, {0, 0}}, {0, 0, 0}},
        {"120 along the curve", along, {{120, 100}, {120, 100}, {120, 100}}, {1, 1, 1}},
        {"50 back along the curve from its end", alongEx, {{250, 100}, {250, 100}, {250, 100}}, {1, 1, 1}},
        // The toward point takes no part in the position but must resolve.
        {"toward point missing", noToward, {{0, 0}, {0, 0}, {0, 0}}, {0, 0, 0}},
    });
}

// The distance kinds did not gain their fields together: sub-kind 6 has its label in every version
// tested here, the curve kinds only from 102, and colour comes with 104.
TEST(OldBuiltPointsTest, DistanceRecordsByVersion) {
    struct Row {
        int version;
        WORD color;
        // A curve distance point is constructed with label kind 4. At version 101 its record
        // carries no label and the 4 stays; from 102 on the stored kind replaces it.
        int labelKind;  // the curve kinds' label as read (4: constructed)
    } rows[] = {{101, 0, 4}, {102, 0, 1}, {103, 0, 1}, {104, 5, 1}, {164, 5, 1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.version);
        CDraft d(row.version, 1);
        const int a = d.Free(0, 0), b = d.Free(300, 0);
        const int curve = d.Polyline({a, b});
        COldLabelRecord label;
        // Kind 1 differs from the constructed 4, so the read label and the untouched one can be
        // told apart.
        label.kind = 1;
        const int p6 = d.Point(6, OldDistancePointBody(row.version, 1, a, b, OldConstant(10), label));
        const int p8 = d.Point(8, OldCurveDistancePointBody(row.version, 1, 1, curve, {a}, OldConstant(10), label));
        const int p36 =
            d.Point(36, OldCurveDistancePointBody(row.version, 1, 1, curve, {a, b}, OldConstant(20), label));
        COldRead r = d.Read();
        ASSERT_EQ(r.result, 1) << r.read.Message();
        EXPECT_EQ(r.consumed, static_cast<long long>(d.f.Write().size()));
        auto* q6 = static_cast<COldPointBuilt*>(OldPointAt(r.style.get(), p6));
        auto* q8 = static_cast<COldPointBuilt*>(OldPointAt(r.style.get(), p8));
        auto* q36 = static_cast<COldPointBuilt*>(OldPointAt(r.style.get(), p36));
        EXPECT_EQ(q6->GetColor(), row.color);
        EXPECT_EQ(q6->GetLabel(0).GetKind(), 1);
        EXPECT_EQ(q8->GetLabel(0).GetKind(), row.labelKind);
        EXPECT_EQ(q36->GetLabel(0).GetKind(), row.labelKind);
        // Twenty units from a towards b along the x axis. The position also proves that the
        // references were read in the right order after the version branches.
        EXPECT_EQ(Pos(*r.style, p36, 1).p, CPoint(20, 0));
    }
}

// ---- Line-crossing points.

TEST(OldBuiltPointsTest, CrossingPointsInEverySize) {
    // Builds all crossing kinds in one drafting and checks them in one table. The elements are
    // shared between the points, so changing a coordinate or a grade here can move several rows.
    CDraft d;
    // Two lines whose segments do not reach each other cross on their extensions.
    const int a1 = d.Free(0, 0), a2 = d.Free(10, 0), b1 = d.Free(20, -10), b2 = d.Free(20, 10);
    // The first line ends at x = 10 and the second stands at x = 20. They are taken as endless, so
    // they cross at (20, 0), outside the first segment.
    const int la = d.Line(a1, a2), lb = d.Line(b1, b2);
    const int crossing = d.Point(9, OldRefsPointBody(164, 1, {la, lb}));
    // Collinear overlapping lines meet nowhere.
    const int c1 = d.Free(5, 0), c2 = d.Free(30, 0);
    const int lc = d.Line(c1, c2);
    const int overlap = d.Point(9, OldRefsPointBody(164, 1, {la, lc}));
    // Parallel in size 2 only: the base crossing stands there with result 0.
    const int p1 = d.Free(0, 50), p2 = d.Free(100, 50), q1 = d.Free(0, 60, 0, 0), q2 = d.Free(100, 70, 0, -10);
    const int lp = d.Line(p1, p2), lq = d.Line(q1, q2);
    // The second line rises by 20, 10 and 0 over its length of 100 in S, M and L. From y = 60 it
    // reaches y = 50 at x = -50 and at x = -100, and in L it does not reach it.
    const int graded = d.Point(9, OldRefsPointBody(164, 1, {lp, lq}));
    // The foot from (30, 20) on the x axis.
    const int top = d.Free(30, 20, 5, 0);
    // The foot is given by points and not by a line element. The point above the axis grades by 5
    // sideways, so the foot follows to x = 25, 30 and 35.
    const int foot = d.Point(19, OldRefsPointBody(164, 1, {top, a1, a2}));
    // Corners of horizontals and verticals.
    const int ca = d.Free(10, 20), cb = d.Free(30, 40, 1, 1);
    // Flag 1 draws a horizontal through the point and flag 0 a vertical. Horizontal through (10,
    // 20) and vertical through (30, 40) meet at (30, 20); swapping the flags gives (10, 40).
    const int corner = d.Point(22, OldCornerPointBody(164, 1, ca, 1, cb, 0));
    const int cornerB = d.Point(22, OldCornerPointBody(164, 1, ca, 0, cb, 1));
    // Two verticals have no crossing, and there is no base position to fall back on either, so the
    // outcome is (0, 0) with result 0 in each size.
    const int verticals = d.Point(22, OldCornerPointBody(164, 1, ca, 0, cb, 0));
    // A line and a ray at an angle.
    const int p = d.Free(5, 7);
    const int v1 = d.Free(100, 0), v2 = d.Free(100, 90), h1 = d.Free(0, 50), h2 = d.Free(100, 50);
    const int lv = d.Line(v1, v2), lh = d.Line(h1, h2);
    // Sub-kind 31 sends a horizontal through the point: from (5, 7) it meets x = 100 at (100, 7).
    // Sub-kind 30 below sends a vertical, which meets y = 50 at (5, 50).
    const int at0 = d.Point(31, OldRefsPointBody(164, 1, {p, lv}));
    const int at90 = d.Point(30, OldRefsPointBody(164, 1, {p, lh}));
    // From the origin at 45 degrees the vertical line is met at (100, 100). A positive angle thus
    // turns towards larger y, which is downwards, and that fits the labels showing the angle
    // negated.
    const int at45 = d.Point(29, OldAnglePointBody(164, 1, 45.0, {a1, lv}));
    const int parallel0 = d.Point(31, OldRefsPointBody(164, 1, {p, lh}));
    // The perpendicular through (3, 9) to the x axis meets y = 2 at (3, 2).
    const int n1 = d.Free(0, 2), n2 = d.Free(10, 2), pp = d.Free(3, 9);
    const int ln = d.Line(n1, n2);
    const int perpendicular = d.Point(28, OldRefsPointBody(164, 1, {pp, a1, a2, ln}));
    // The same point named twice gives no direction, so no perpendicular exists and the result is
    // 0.
    const int noDirection = d.Point(28, OldRefsPointBody(164, 1, {pp, a1, a1, ln}));
    // The direction of the x axis turned by 90 degrees through (3, 9) meets y = 2.
    const int turned = d.Point(32, OldAnglePointBody(164, 1, 90.0, {pp, a1, a2, ln}));
    // A circle of radius 10 about the origin.
    const int x1 = d.Free(-50, 0), x2 = d.Free(50, 0), y1 = d.Free(0, -50), y2 = d.Free(0, 50);
    const int lx = d.Line(x1, x2), ly = d.Line(y1, y2);
    // Both crossings of the circle with the axis are valid, and the stored choice picks one. Here
    // choice 1 is the crossing nearer the line's second end, (10, 0), and choice 2 the other,
    // (-10, 0).
    const int choice1 = d.Point(21, OldLineCirclePointBody(164, 1, a1, lx, OldConstant(10), 1));
    const int choice2 = d.Point(21, OldLineCirclePointBody(164, 1, a1, lx, OldConstant(10), 2));
    const int vertical = d.Point(21, OldLineCirclePointBody(164, 1, a1, ly, OldConstant(10), 1));
    // Missing the line at the base size: its first end point, result 1; a
    // size where it misses takes the base position with result 0.
    const int far = d.Free(0, 100, 0, -95);
    // The centre stands at y = 195, 100 and 5 in the three sizes. Only in L does the radius of 10
    // reach the axis: the square root of 100 - 25 is about 8.66, which rounds to x = 9.
    const int misses = d.Point(21, OldLineCirclePointBody(164, 1, far, lx, OldConstant(10), 1));
    COldRead r = d.Read();
    ASSERT_EQ(r.result, 1) << r.read.Message();
    CheckAll(*r.style, {
        {"extended lines", crossing, {{20, 0}, {20, 0}, {20, 0}}, {1, 1, 1}},
        {"collinear overlap", overlap, {{0, 0}, {0, 0}, {0, 0}}, {0, 0, 0}},
        {"parallel in size 2", graded, {{-50, 50}, {-100, 50}, {-100, 50}}, {1, 1, 0}},
        {"foot", foot, {{25, 0}, {30, 0}, {35, 0}}, {1, 1, 1}},
        {"horizontal through A", corner, {{29, 20}, {30, 20}, {31, 20}}, {1, 1, 1}},
        {"horizontal through B", cornerB, {{10, 39}, {10, 40}, {10, 41}}, {1, 1, 1}},
        {"two verticals", verticals, {{0, 0}, {0, 0}, {0, 0}}, {0, 0, 0}},
        {"at 0 degrees", at0, {{100, 7}, {100, 7}, {100, 7}}, {1, 1, 1}},
        {"at 90 degrees", at90, {{5, 50}, {5, 50}, {5, 50}}, {1, 1, 1}},
        {"at 45 degrees", at45, {{100, 100}, {100, 100}, {100, 100}}, {1, 1, 1}},
        {"parallel to the line", parallel0, {{0, 0}, {0, 0}, {0, 0}}, {0, 0, 0}},
        {"perpendicular", perpendicular, {{3, 2}, {3, 2}, {3, 2}}, {1, 1, 1}},
        {"no direction", noDirection, {{0, 0}, {0, 0}, {0, 0}}, {0, 0, 0}},
        {"turned direction", turned, {{3, 2}, {3, 2}, {3, 2}}, {1, 1, 1}},
        {"choice 1", choice1, {{10, 0}, {10, 0}, {10, 0}}, {1, 1, 1}},
        {"choice 2", choice2, {{-10, 0}, {-10, 0}, {-10, 0}}, {1, 1, 1}},
        {"vertical line", vertical, {{0, 10}, {0, 10}, {0, 10}}, {1, 1, 1}},
        {"circle missing the line", misses, {{-50, 0}, {-50, 0}, {9, 0}}, {0, 1, 1}},
    });
    const COldStyle& s = *r.style;
    const COldPoint* cross = OldPointAt(&s, crossing);
    EXPECT_EQ(cross->IsIntersectionOf(s.GetElementAt(la), s.GetElementAt(lb), 20, 0), 1);
    // The two lines may be named in either order. The place must match exactly, though: one unit
    // off in y, as asked next, is already a different crossing.
    EXPECT_EQ(cross->IsIntersectionOf(s.GetElementAt(lb), s.GetElementAt(la), 20, 0), 1);
    EXPECT_EQ(cross->IsIntersectionOf(s.GetElementAt(la), s.GetElementAt(lb), 20, 1), 0);
    EXPECT_EQ(cross->IsIntersectionOf(s.GetElementAt(la), s.GetElementAt(lc), 20, 0), 0);
    // The place (3, 2) is right, but the point refers to the axis through its two points and not
    // to the line element, so the axis line does not count as one of its two.
    EXPECT_EQ(OldPointAt(&s, perpendicular)->IsIntersectionOf(s.GetElementAt(ln), s.GetElementAt(la), 3, 2), 0);
    EXPECT_EQ(cross->LiesOnLine(static_cast<const COldLine*>(s.GetElementAt(lb))), 1);
    // The crossing (20, 0) lies on this segment, which runs from (5, 0) to (30, 0), and still the
    // answer is 0. The question goes by the point's definition, not by its coordinates.
    EXPECT_EQ(cross->LiesOnLine(static_cast<const COldLine*>(s.GetElementAt(lc))), 0);
    // The foot has no line among its references. It counts as lying on the line because that line
    // joins the same two points the foot is dropped on.
    EXPECT_EQ(OldPointAt(&s, foot)->LiesOnLine(static_cast<const COldLine*>(s.GetElementAt(la))), 1);
}

// Checks that two of the angle kinds bring their angle with them and one reads it from the record,
// and then how an angle is written as text.
TEST(OldBuiltPointsTest, CrossingRecordsByVersionAndAngleTexts) {
    for (int version : {103, 104}) {
        SCOPED_TRACE(version);
        CDraft d(version, 1);
        const int p = d.Free(5, 7), v1 = d.Free(100, 0), v2 = d.Free(100, 90);
        const int lv = d.Line(v1, v2);
        // This record has references and no angle, as has the one below. The 90 and the 0 checked
        // further down belong to the sub-kinds themselves; the 12.5 is the one value that is
        // stored.
        const int at90 = d.Point(30, OldRefsPointBody(version, 1, {p, lv}));
        const int at0 = d.Point(31, OldRefsPointBody(version, 1, {p, lv}));
        const int at = d.Point(29, OldAnglePointBody(version, 1, 12.5, {p, lv}));
        COldRead r = d.Read();
        ASSERT_EQ(r.result, 1) << r.read.Message();
        EXPECT_EQ(r.consumed, static_cast<long long>(d.f.Write().size()));
        EXPECT_EQ(static_cast<COldPointAngleLine*>(OldPointAt(r.style.get(), at90))->GetAngle(), 90.0);
        EXPECT_EQ(static_cast<COldPointAngleLine*>(OldPointAt(r.style.get(), at0))->GetAngle(), 0.0);
        EXPECT_EQ(static_cast<COldPointAngleLine*>(OldPointAt(r.style.get(), at))->GetAngle(), 12.5);
        EXPECT_EQ(OldPointAt(r.style.get(), at)->GetColor(), version > 103 ? 5 : 0);
    }
    struct Row {
        double angle;
        const char* text;
    } rows[] = {{12.5, "-12.5"}, {-90.0, "90"}, {0.0, "0"}, {1.0 / 3.0, "-0.333333"}};
    // The text shows the negated angle: 12.5 becomes -12.5 and -90 becomes 90. Zero must not turn
    // into -0, and a third is cut to six decimals.
    for (const Row& row : rows) EXPECT_EQ(OldAngleText(row.angle), row.text);
}

// ---- Labels.

TEST(OldBuiltPointsTest, LabelRecordInitAndAssign) {
    auto s = ThreeSizeStyle();
    // Two owners are needed to tell the two ways of copying apart: one keeps the target's owner,
    // the other takes the source's.
    COldPointDistance owner(s.get(), 0), other(s.get(), 0);
    const COldLabel& fresh = owner.GetLabel(0);
    EXPECT_EQ(fresh.GetDistance(), 1000);
    EXPECT_EQ(fresh.GetPlacement(), 0);
    EXPECT_EQ(fresh.IsShown(), 0);
    EXPECT_EQ(fresh.GetOwner(), &owner);
    COldPointRatio ratio(s.get(), 0);
    // A ratio label starts at placement 4, which the layout replaces by a definite one, while a
    // length label starts at 0.
    EXPECT_EQ(ratio.GetLabel(0).GetPlacement(), 4);
    EXPECT_EQ(ratio.GetLabel(0).GetKind(), COldLabel::kRatio);

    // A stored kind 1 is kept; Load leaves the layout's results alone.
    COldLabelRecord rec;
    // The fields get values that differ from the defaults and from each other, so two fields read
    // in the wrong order would be noticed.
    rec.kind = 1;
    rec.placement = 2;
    rec.distance = -700;
    rec.dx = 3;
    rec.dy = -4;
    rec.divisions = 6;
    rec.a1 = 0.5;
    rec.b2 = -2.0;
    rec.shown = 1;
    COldBytes b;
    rec.Write(b);
    // Seven integers of four bytes and four doubles of eight make 28 + 32 = 60. A change in this
    // size means that old files no longer line up.
    ASSERT_EQ(b.Size(), 60u);
    COldLabel l;
    // The record carries neither style nor owner, so the label has to be initialised before Load.
    // The kind set here is then replaced by the stored one.
    l.InitLength(s.get(), &owner);
    CMemFile file(b.bytes.data(), b.bytes.size());
    CArchive ar(&file, CArchive::load);
    EXPECT_EQ(l.Load(ar), 1);
    EXPECT_EQ(l.GetKind(), 1);
    EXPECT_EQ(l.GetPlacement(), 2);
    EXPECT_EQ(l.GetDistance(), -700);
    EXPECT_EQ(l.GetTextOffset(), CPoint(3, -4));
    EXPECT_EQ(l.GetDivisions(), 6);
    double a1 = 0, b1 = 0, a2 = 0, b2 = 0;
    l.GetLeaders(a1, b1, a2, b2);
    EXPECT_EQ(a1, 0.5);
    EXPECT_EQ(b2, -2.0);
    EXPECT_EQ(l.IsShown(), 1);
    // Loading does no layout, so the label stays marked for it, and text and rectangle are still
    // empty. Whoever wants them has to ask for the bounds first.
    EXPECT_EQ(l.IsLayoutDirty(), 1);
    EXPECT_EQ(l.GetText(), "");
    EXPECT_EQ(l.GetTextRect(), CRect());

    COldLabel assigned;
    assigned.InitLength(s.get(), &other);
    // Assign takes over the settings but leaves the label with its own owner. This is what a point
    // needs when it takes settings from another point's label.
    assigned.Assign(l);
    EXPECT_EQ(assigned.GetOwner(), &other);
    EXPECT_EQ(assigned.GetDistance(), -700);
    COldLabel copied;
    copied.InitLength(nullptr, &other);
    // The plain assignment copies everything, owner and style included: the target was set up with
    // no style and another owner, and both are replaced.
    copied = l;
    EXPECT_EQ(copied.GetOwner(), &owner);
    EXPECT_EQ(copied.GetStyle(), s.get());
}

// The owner of the layout tests: a length stretch, a ratio stretch, an angle.
class CLabelOwner : public COldPoint {
public:
    // Sub-kind 6 is passed on to the base class. The overrides below answer the label's questions
    // from the public members, so a test can change the geometry between two layouts without a
    // real drafting.
    explicit CLabelOwner(COldStyle* s) : COldPoint(s, 0, 6) {}
    void GetLabelLengthText(const COldLabel*, std::string& text, CPoint& e, CPoint& f) const override {
        text = m_text;
        e = m_e;
        f = m_f;
    }
    // A ratio label asks for the number of parts and the two ends and gets no text, which is why
    // such a label is never hit inside a text box.
    void GetLabelRatioGeometry(const COldLabel*, int& count, CPoint& e, CPoint& f) const override {
        count = m_count;
        e = m_e;
        f = m_f;
    }
    // The first point is the centre of the angle, the other two lie on its arms. Returning 1 tells
    // the label that there is an angle to show.
    int GetLabelAngleText(const COldLabel*, std::string& text, CPoint& c, CPoint& a1, CPoint& a2) const override {
        text = m_text;
        c = m_e;
        a1 = m_f;
        a2 = m_g;
        return 1;
    }
    void GetLabelCurveText(const COldLabel*, std::string& text, CPointList& poly) const override {
        text = m_text;
        poly = m_poly;
    }
    std::string m_text = "10";
    CPoint m_e, m_f, m_g;
    int m_count = 0;
    CPointList m_poly;
};

// Lays labels out without any drawing: first the sideways shift alone, then a vertical length
// label in full, then the radius of angle labels and the arcs of ratio labels.
TEST(OldBuiltPointsTest, LabelLayoutShiftsAndBounds) {
    auto s = ThreeSizeStyle();
    CFakeTextMetrics fake;
    // The metrics are set through a global pointer to a local object. The test sets it back to
    // null at its end, so that later layouts do not measure through an object that is gone.
    SetScreenTextMetrics(&fake);
    CLabelOwner owner(s.get());
    owner.m_e = {0, 0};
    owner.m_f = {0, 5000};
    struct Shift {
        int distance;
        CPoint f;
        CSize shift;
    } shifts[] = {{1000, {0, 5000}, {1000, 0}}, {-1000, {0, 5000}, {-1000, 0}}, {1000, {0, 0}, {0, 0}},
                  {1000, {5000, 0}, {0, -1000}}};
    for (const Shift& row : shifts) {
        SCOPED_TRACE(row.distance);
        // The shift is the stretch's direction turned by a right angle: one running down moves
        // right by 1000, one running right moves up by 1000. A negative distance changes the side,
        // and a stretch without length has none.
        EXPECT_EQ(COldLabel::SideShift({0, 0}, row.f, row.distance), row.shift);
    }
    // Placement 4 resolves to 3 on a vertical stretch; the vertical text's
    // bottom lies a whole text width below the anchor.
    COldLabel l;
    l.InitLength(s.get(), &owner);
    l.SetPlacement(4);
    l.SetShown(1);
    // Asking for the bounds runs the layout. The placement, the ends and the text rectangle
    // checked below are its results and must not be read before it.
    const CRect bounds = l.GetBounds();
    EXPECT_EQ(l.GetPlacement(), 3);
    EXPECT_EQ(l.GetFirstEnd(), CPoint(1000, 0));
    EXPECT_EQ(l.GetSecondEnd(), CPoint(1000, 5000));
    const CSize text = l.MeasureText();
    EXPECT_GT(text.cx, 0);
    const CRect t = l.GetTextRect();
    // Text that runs upwards has its width along y and its height along x. With a text of 120 by
    // 120 and the anchor at (1000, 2500), the box goes from y = 2440 to y = 2620 and starts at x =
    // 940.
    EXPECT_EQ(t.bottom, 2500 + text.cx);
    EXPECT_EQ(t.top, 2500 - text.cx / 2);
    EXPECT_EQ(t.left, 1000 - text.cy / 2);
    CRect expected = t;
    // The line's rectangle reaches one unit past its end points. Without that a vertical line
    // would have no width, and a union leaves out an empty rectangle.
    expected.UnionRect(expected, CRect(1000, 0, 1001, 5001));
    EXPECT_EQ(bounds, expected);
    l.SetShown(0);
    // A hidden label gives an empty rectangle even though it was laid out before, so it cannot
    // widen an extent it no longer belongs to.
    EXPECT_EQ(l.GetBounds(), CRect());

    // Angle labels shrink their radius to the shorter arm.
    struct Angle {
        // An arm of 600 brings the initial radius of 1000 down to 301, while an arm of 5000 leaves
        // it alone. The other arm is 9000 long, so this one is the shorter in both rows.
        int arm;
        int distance;
    } angles[] = {{600, 301}, {5000, 1000}};
    for (const Angle& row : angles) {
        SCOPED_TRACE(row.arm);
        owner.m_e = {0, 0};
        owner.m_f = {row.arm, 0};
        owner.m_g = {0, 9000};
        COldLabel a;
        a.InitAngle(s.get(), &owner);
        a.SetShown(1);
        // Called for its layout and not for the rectangle: the reduced radius is written back into
        // the label's distance there.
        a.GetBounds();
        EXPECT_EQ(a.GetDistance(), row.distance);
    }

    // Ratio labels: one arc per part, no text; a damaged count of parts is
    // bounded by its first and last arcs.
    owner.m_e = {0, 0};
    owner.m_f = {4000, 0};
    CRect arcs[4];
    // The order matters, since the case of four parts compares its height with the one stored for
    // a single part. Over a stretch of 4000, 1001 parts are still about 4 units wide each.
    for (int parts : {1, 4, 1001, INT_MAX}) {
        SCOPED_TRACE(parts);
        owner.m_count = parts;
        COldLabel r;
        r.InitRatio(s.get(), &owner);
        r.SetDistance(0);
        r.SetShown(1);
        // With INT_MAX parts this call is the real check: it has to return promptly, so the work
        // must not grow with the count.
        const CRect b = r.GetBounds();
        EXPECT_EQ(r.GetText(), "");
        // Arcs of a unit or less vanish; the others span the stretch.
        if (parts == INT_MAX) continue;
        EXPECT_FALSE(b.IsRectEmpty());
        EXPECT_LE(b.left, 0);
        EXPECT_GE(b.right, 4000);
        if (parts == 1) arcs[0] = b;
        if (parts == 4) {
            arcs[1] = b;
            // Four arcs over quarters: lower than one arc over the whole.
            EXPECT_LT(b.Height(), arcs[0].Height());
        }
    }
    SetScreenTextMetrics(nullptr);
}

// Picking labels: inside the text box, near the lines, arc or curve, and at
// the crossing of the leader lines. The fake metrics make "10" 120 by 120.
// A style in three sizes with an owner of labels, measured by the fake metrics.
struct CLabelBench {
    // The style has to be declared before the owner, because members are initialised in the order
    // of declaration and the owner takes the style's pointer.
    std::unique_ptr<COldStyle> style = ThreeSizeStyle();
    CFakeTextMetrics fake;
    CLabelOwner owner{style.get()};
    CLabelBench() { SetScreenTextMetrics(&fake); }
    // Done in the destructor, the metrics are also taken back when a failed assertion leaves the
    // test early.
    ~CLabelBench() { SetScreenTextMetrics(nullptr); }
};

// Puts one label of each kind over the same owner and asks two questions at each place: whether
// the text box is hit, and whether any part of the label lies within the tolerance.
TEST(OldBuiltPointsTest, LabelHitsByKind) {
    CLabelBench bench;
    COldStyle* s = bench.style.get();
    CLabelOwner& owner = bench.owner;
    owner.m_e = {0, 0};
    owner.m_f = {5000, 0};
    owner.m_g = {0, 5000};
    owner.m_count = 4;
    owner.m_poly.AddTail(CPoint(0, 0));
    owner.m_poly.AddTail(CPoint(2000, 0));
    // The path turns a corner at (2000, 0), so a hit on its second leg shows that the whole curve
    // is searched and not just the stretch between the first two points.
    owner.m_poly.AddTail(CPoint(2000, 2000));
    COldLabel length, leader, angle, ratio, curve;
    length.InitLength(s, &owner);  // the stretch moved to y = -1000, "10" centred at (2500, -1000)
    leader.InitLeader(s, &owner);
    // Both leader lines are sent through (2500, 1500). The first starts at the shifted end (0,
    // -1000) and rises one for one, so it passes (1250, 250), the place tried in the table.
    leader.SetLeaderLines(2500, 1500, 2500, 1500);
    angle.InitAngle(s, &owner);  // radius 1000 round (0, 0)
    ratio.InitRatio(s, &owner);
    curve.InitCurveLength(s, &owner);
    // With distance 0 the label's curve lies on the owner's path itself, so the expected distances
    // can be read off the three points above.
    curve.SetDistance(0);
    for (COldLabel* l : {&length, &leader, &angle, &ratio, &curve}) l->SetShown(1);
    // The table below is built from the text rectangle, so the layout has to run before the rows
    // are written down.
    length.GetBounds();
    const CRect t = length.GetTextRect();
    ASSERT_EQ(t.CenterPoint(), CPoint(2500, -1000));
    struct Row {
        const char* what;
        const COldLabel* label;
        CPoint at;
        double tolerance;
        // The first flag is the answer for the text box, the second the answer with the tolerance.
        // A text hit counts as near with distance 0.
        int text, near;
        // Compared only where a hit is expected. The text box includes its right and bottom edges:
        // its corner hits with distance 0, one unit outside misses at a tolerance of 0.5.
        double distance;
    } rows[] = {
        {"text centre", &length, {2500, -1000}, 20.0, 1, 1, 0.0},
        {"text corner", &length, {t.right, t.bottom}, 20.0, 1, 1, 0.0},
        {"past the text", &length, {t.right + 1, t.top - 1}, 0.5, 0, 0, 0.0},
        {"near the line", &length, {1000, -990}, 20.0, 0, 1, 10.0},
        {"beyond the tolerance", &length, {1000, -960}, 20.0, 0, 0, 0.0},
        {"past the line's end", &length, {5030, -1000}, 20.0, 0, 0, 0.0},
        {"on a leader line", &leader, {1250, 250}, 5.0, 0, 1, 0.0},
        {"under the unmoved stretch", &leader, {2500, -1000}, 5.0, 0, 0, 0.0},
        {"on the arc's end", &angle, {1000, 0}, 5.0, 0, 1, 0.0},
        {"at the centre", &angle, {0, 0}, 5.0, 0, 0, 0.0},
        {"ratio text never", &ratio, {2500, -1000}, 5.0, 0, 1, 0.0},
        {"on the curve", &curve, {2000, 1000}, 5.0, 0, 1, 0.0},
        {"near the curve", &curve, {1000, 30}, 50.0, 0, 1, 30.0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // This question takes no tolerance and is about the text alone, which is why the places on
        // lines, arcs and curves expect 0 here.
        EXPECT_EQ(r.label->HitTest(r.at.x, r.at.y), r.text);
        double d = -1.0;
        EXPECT_EQ(r.label->HitTestNear(r.at.x, r.at.y, r.tolerance, &d), r.near);
        if (r.near) {
            EXPECT_NEAR(d, r.distance, 0.5);
        }
    }
    // The arc between the arms: one of the two diagonals, not both.
    const int onArc = angle.HitTestNear(707, 707, 5.0, nullptr) + angle.HitTestNear(-707, -707, 5.0, nullptr);
    EXPECT_EQ(onArc, 1);
    // The leader lines through the first and second ends cross at the point given.
    EXPECT_EQ(leader.GetLeaderAnchor(), CPoint(2500, 1500));
    double d = -1.0;
    // The place is 3 and 4 away from the crossing, so the distance is 5. The next try is 20 away,
    // more than the tolerance of 10.
    EXPECT_EQ(leader.HitLeaderAnchor(2503, 1504, 10.0, &d), 1);
    EXPECT_NEAR(d, 5.0, 1e-9);
    EXPECT_EQ(leader.HitLeaderAnchor(2520, 1500, 10.0, &d), 0);
    // A length label has no leader lines and so no crossing to hit, not even with a tolerance that
    // covers the whole drafting.
    EXPECT_EQ(length.HitLeaderAnchor(2500, -1000, 1e9, &d), 0);
    // Hidden labels are never hit.
    length.SetShown(0);
    EXPECT_EQ(length.HitTest(2500, -1000), 0);
    // The huge tolerance rules out distance as the reason for the miss, so being hidden is what
    // prevents it.
    EXPECT_EQ(length.HitTestNear(2500, -1000, 1e9, &d), 0);
}

// Covers the changes a user makes to a label: pulling it to a new distance, moving its text, and
// switching its leader lines. After each change the layout is run again to see that it agrees.
TEST(OldBuiltPointsTest, LabelEditingSetters) {
    CLabelBench bench;
    COldStyle* s = bench.style.get();
    CLabelOwner& owner = bench.owner;
    owner.m_f = {5000, 0};
    owner.m_g = {0, 5000};
    // The distance that passes through a point, by the side it lies on.
    struct Through {
        int kind;
        CPoint f, at;
        // A point 300 above a stretch that runs right gives 300, one 400 below gives -400. Only
        // the distance square to the stretch counts, so (9000, -250) gives 250 although it lies
        // past the end. For an angle it is the radius: (300, 400) gives 500.
        int distance;
        CPoint first;  // the first end laid out after
    } throughs[] = {
        {COldLabel::kLength, {5000, 0}, {2500, -300}, 300, {0, -300}},
        {COldLabel::kLength, {5000, 0}, {2500, 400}, -400, {0, 400}},
        {COldLabel::kLength, {0, 5000}, {700, 100}, 700, {700, 0}},
        {COldLabel::kRatio, {5000, 0}, {9000, -250}, 250, {0, -250}},
        {COldLabel::kAngle, {5000, 0}, {300, 400}, 500, {0, 0}},
        // A stretch without length keeps its distance.
        {COldLabel::kLength, {0, 0}, {2500, -300}, 1000, {0, 0}},
    };
    for (const Through& t : throughs) {
        SCOPED_TRACE(testing::Message() << "kind " << t.kind << " through " << t.at.x << "," << t.at.y);
        owner.m_f = t.f;
        COldLabel l;
        if (t.kind == COldLabel::kAngle) l.InitAngle(s, &owner);
        else if (t.kind == COldLabel::kRatio) l.InitRatio(s, &owner);
        else l.InitLength(s, &owner);
        l.SetShown(1);
        // The layout is brought up to date first, so the dirty mark checked after the setter can
        // come from nothing but the setter.
        l.GetBounds();
        l.SetDistanceThrough(t.at.x, t.at.y);
        EXPECT_EQ(l.IsLayoutDirty(), 1);
        EXPECT_EQ(l.GetDistance(), t.distance);
        // The new distance moves the line only when the layout runs again; the first end is
        // checked after that.
        l.GetBounds();
        EXPECT_EQ(l.GetFirstEnd(), t.first);
    }
    owner.m_f = {5000, 0};
    COldLabel l;
    l.InitLength(s, &owner);
    l.SetShown(1);
    // Taken before any layout and therefore still empty. It shows that reading the rectangle does
    // not start a layout.
    const CRect before = l.GetTextRect();
    l.GetBounds();
    const CRect laid = l.GetTextRect();
    EXPECT_NE(before, laid);
    // The move shifts the stored rectangle at once and also marks the label for layout. Running
    // the layout afterwards must give the same rectangle, since the offset may not be added twice.
    l.MoveTextBy(30, -40);
    EXPECT_EQ(l.GetTextOffset(), CPoint(30, -40));
    EXPECT_EQ(l.GetTextRect(), CRect(laid.left + 30, laid.top - 40, laid.right + 30, laid.bottom - 40));
    EXPECT_EQ(l.IsLayoutDirty(), 1);
    l.GetBounds();
    EXPECT_EQ(l.GetTextRect(), CRect(laid.left + 30, laid.top - 40, laid.right + 30, laid.bottom - 40));

    // Leader lines on and off: a length label that never had them takes the
    // initial ones; lines set since survive switching off and on.
    double a1 = 0, b1 = 0, a2 = 0, b2 = 0;
    l.ToggleLeader();
    EXPECT_EQ(l.GetKind(), COldLabel::kLeader);
    l.GetLeaders(a1, b1, a2, b2);
    // The initial lines leave the two ends in the directions (1, -1) and (0.866, -0.5), so they
    // are not parallel and can meet.
    EXPECT_EQ(a1, 1.0);
    EXPECT_EQ(b1, -1.0);
    EXPECT_NEAR(a2, std::sqrt(3.0) / 2, 1e-12);
    EXPECT_NEAR(b2, -0.5, 1e-12);
    l.SetLeaderLines(2500, 2000, 2500, 2000);
    // Switching off changes the kind and leaves the line values in the label. That is why the
    // crossing at (2500, 2000) is back after the second switch.
    l.ToggleLeader();
    EXPECT_EQ(l.GetKind(), COldLabel::kLength);
    l.ToggleLeader();
    l.GetBounds();
    EXPECT_EQ(l.GetLeaderAnchor(), CPoint(2500, 2000));
    COldLabel angle;
    angle.InitAngle(s, &owner);
    // Leader lines belong to length labels. On an angle label the switch does nothing, and the
    // kind stays as it was.
    angle.ToggleLeader();
    EXPECT_EQ(angle.GetKind(), COldLabel::kAngle);
}

// An offset point whose horizontal label stands 5000 above its stretch from
// (10000, 10000) to (13000, 10000), and an angle point (45 degrees at that
// reference against a vertical line) with a shown angle label of radius 2500.
struct CLabelledDraft {
    CDraft d{164, 1};
    // The indices start at -1, which names no element, until the constructor has added the points.
    // The tests use them to find the same points again after reading.
    int ref = -1, offset = -1, angle = -1;
    CLabelledDraft() {
        ref = d.Free(10000, 10000);
        COldLabelRecord h;
        h.shown = 1;
        h.distance = 5000;  // above the stretch, clear of every element
        // The point stands at (13000, 10000). The label record goes in as the first label, the one
        // for the horizontal offset; the second keeps its defaults and stays hidden.
        offset = d.Point(2, OldOffsetPointBody(164, 1, ref, OldConstant(3000), OldConstant(0), h));
        COldLabelRecord a;
        a.kind = 2;
        a.shown = 1;
        a.distance = 2500;
        // The language leaves open which end point is created first. Nothing depends on it,
        // because each returned index goes straight into its own place in the line.
        const int l = d.Line(d.Free(13000, 10000), d.Free(13000, 20000));
        angle = d.Point(29, OldAnglePointBody(164, 1, 45.0, {ref, l}, a));
    }
};

// The constructed points' label operations on a read file: the container's
// label picks find them, the point's own hit at the base size, and drawing;
// hidden labels are neither hit nor drawn.
TEST(OldBuiltPointsTest, PointLabelsArePickedAndDrawn) {
    CFakeTextMetrics fake;
    SetScreenTextMetrics(&fake);
    const CLabelledDraft draft;
    const int p = draft.offset, q = draft.angle;
    COldRead r = draft.d.Read();
    ASSERT_EQ(r.result, 1) << r.read.Message();
    COldStyle& s = *r.style;
    // Asking for the style's extent lays out the shown labels. Without this call the text
    // rectangle read just below would still be empty, and its centre would not be a place on the
    // label.
    s.GetBounds(s.GetBaseSizeIndex());
    COldElement* offset = OldPointAt(&s, p);
    COldElement* angled = OldPointAt(&s, q);
    const CPoint textAt = static_cast<COldPointBuilt*>(angled)->GetLabel(0).GetTextRect().CenterPoint();
    int label = -1;
    EXPECT_EQ(angled->HitLabel(textAt.x, textAt.y, &label), 1);
    EXPECT_EQ(label, 0);
    // The offset point's length text is empty under the old display values: only its line is near.
    EXPECT_EQ(offset->HitLabel(11500, 5000, &label), 0);
    COldElement* found = nullptr;
    // The style is asked without naming a point and has to come back with both the point that owns
    // the label and the label's number.
    EXPECT_EQ(s.HitPointLabel(textAt.x, textAt.y, found, label), 1);
    EXPECT_EQ(found, angled);
    double distance = -1.0;
    int part = -1;
    // The shifted stretch lies at y = 5000, and the place is 3 units below it, within its length.
    // The text plays no part in this pick.
    EXPECT_EQ(s.PickPointLabel(11000, 5003, 10.0, found, part, distance), 1);
    EXPECT_EQ(found, offset);
    EXPECT_EQ(part, 0);
    EXPECT_NEAR(distance, 3.0, 1e-9);
    EXPECT_EQ(offset->HitTestAtBase(13002, 10000, 5.0, &distance), 1);
    // A place near the label is no hit on the point itself, which stands at (13000, 10000). The
    // point's own hit and its labels are separate questions.
    EXPECT_EQ(offset->HitTestAtBase(11000, 5003, 5.0, &distance), 0);

    // Ten units make one pixel, so the label's end at (13000, 5000) is drawn at (1300, 500), the
    // target looked for in the recorded drawing.
    const CViewTransform view(10.0, CPoint(0, 0));
    CRecordingDC dc;
    angled->DrawLabels(&dc, view);
    offset->DrawLabels(&dc, view);
    const std::string drawn = dc.DumpDrawing();
    EXPECT_NE(drawn.find("Arc"), std::string::npos) << drawn;
    EXPECT_NE(drawn.find("-45"), std::string::npos) << drawn;
    EXPECT_NE(drawn.find("LineTo " + std::to_string(1300) + ",500"), std::string::npos) << drawn;

    // Passing 0 hides the labels of the point. Picking and drawing are then repeated at the same
    // places as before, so only the change of visibility can explain the different answers.
    offset->UpdateLabels(0);
    angled->UpdateLabels(0);
    EXPECT_EQ(s.HitPointLabel(textAt.x, textAt.y, found, label), 0);
    EXPECT_EQ(s.PickPointLabel(11000, 5003, 10.0, found, part, distance), 0);
    // The recording keeps what was drawn earlier. Without clearing it the comparison with an empty
    // drawing could not hold.
    dc.Clear();
    angled->DrawLabels(&dc, view);
    offset->DrawLabels(&dc, view);
    EXPECT_EQ(dc.DumpDrawing(), "");
    SetScreenTextMetrics(nullptr);
}

// A point depends on an element a dimension of its formula measures, also
// along a chain of points; an unmeasured element is not a dependency.
TEST(OldBuiltPointsTest, FormulasMeasuringAnElementMakeADependency) {
    CDraft d(164, 1);
    const int a = d.Free(0, 0);
    const int b = d.Free(3000, 4000);
    const int other = d.Free(100, 100);
    // The dimension measures between a and b and names no curve, hence the -1. It is the first in
    // the file and so has index 0.
    d.f.dimensions.push_back(COldDimensionRecord{"AB", 1, a, b, -1});
    COldFormulaRecord byDimension;
    // The term points at dimension 0, the one just added. This makes the distance depend on a and
    // b although neither is a reference of the point.
    byDimension.terms = {COldTermRecord{1, -1, 0}};
    // Both references are the same third point, so the formula is the one way from this point to a
    // and b.
    const int measured = d.Point(6, OldDistancePointBody(164, 1, other, other, byDimension));
    const int plain = d.Point(6, OldDistancePointBody(164, 1, other, other, OldConstant(10)));
    // Its own formula is a constant. It depends on a and b through its first reference, which
    // tests that the question is passed on along the chain.
    const int chained = d.Point(6, OldDistancePointBody(164, 1, measured, other, OldConstant(10)));
    COldRead r = d.Read();
    ASSERT_EQ(r.result, 1) << r.read.Message();
    const COldStyle& s = *r.style;
    struct Row {
        int point, element, expected;
    } rows[] = {{measured, a, 1}, {measured, b, 1}, {measured, other, 1}, {plain, a, 0},
                {chained, a, 1},  {chained, b, 1},  {plain, other, 1},    {measured, plain, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.point << " on " << row.element);
        EXPECT_EQ(OldPointAt(&s, row.point)->DependsOn(OldElementAt(&s, row.element)), row.expected);
    }
}

// Shown labels that reach past every element move the style's extent: an
// offset point's horizontal label by its shifted stretch (a length text is
// empty under the old display values), an angle label by its text box; a
// hidden point's shown label counts too.
TEST(OldBuiltPointsTest, LabelsWidenTheStylesExtent) {
    CFakeTextMetrics fake;
    SetScreenTextMetrics(&fake);
    // Both rounds expect the same extent. The second shows that a point's visible flag and its
    // label's shown flag are separate.
    for (int hidden : {0, 1}) {
        SCOPED_TRACE(hidden);
        CDraft d(164, 1);
        const int ref = d.Free(10000, 10000);
        COldLabelRecord h;
        h.shown = 1;
        h.distance = 5000;  // above the stretch, clear of every element
        const int p = d.Point(2, OldOffsetPointBody(164, 1, ref, OldConstant(3000), OldConstant(0), h));
        COldLabelRecord angle;
        angle.kind = 2;
        angle.shown = 1;
        angle.distance = 2500;
        const int l = d.Line(d.Free(13000, 10000), d.Free(13000, 20000));
        // At 135 degrees the line meets x = 13000 at (13000, 7000); the label's
        // arc runs from +x the positive way round to the point.
        const int q = d.Point(29, OldAnglePointBody(164, 1, 135.0, {ref, l}, angle));
        if (hidden) {
            // Hidden, and kept by points built on them.
            d.f.elements[static_cast<std::size_t>(p)].body[0] = 0;
            // The first byte of the record's body holds the visible flag. It is changed in the
            // bytes already written, because the points have to be added before the ones built on
            // them.
            d.f.elements[static_cast<std::size_t>(q)].body[0] = 0;
            // Nothing is checked on these two points themselves. They use the hidden ones, which
            // would otherwise be dropped after reading, and the indices p and q would no longer
            // name them.
            d.Point(6, OldDistancePointBody(164, 1, p, ref, OldConstant(10)));
            d.Point(6, OldDistancePointBody(164, 1, q, ref, OldConstant(10)));
        }
        COldRead r = d.Read();
        ASSERT_EQ(r.result, 1) << r.read.Message();
        COldStyle& s = *r.style;
        const int base = s.GetBaseSizeIndex();
        auto* offset = static_cast<COldPointOffset*>(OldPointAt(&s, p));
        auto* angled = static_cast<COldPointAngleLine*>(OldPointAt(&s, q));
        // The casts above check nothing at run time. These assertions stop the test before it
        // reads a member of the wrong class, should an index have shifted during reading.
        ASSERT_EQ(offset->GetSubKind(), 2);
        ASSERT_EQ(angled->GetSubKind(), 29);
        EXPECT_EQ(Pos(s, q, base).p, CPoint(13000, 7000));
        EXPECT_EQ(offset->IsLabelShown(), 1);
        EXPECT_EQ(offset->GetLabel(0).GetText(), "");
        // This has to come before the label rectangles are looked at, since the layout runs as
        // part of it. The rectangle is kept to compare its edges with the labels below.
        const CRect all = s.GetBounds(base);
        // The stretch from (10000, 10000) to (13000, 10000) moved 5000 up.
        EXPECT_EQ(offset->GetLabelBounds(), CRect(10000, 5000, 13001, 5001));
        // The angle's text lies up and left of its centre, past every element.
        const COldLabel& a = angled->GetLabel(0);
        EXPECT_EQ(a.GetText(), "-135");
        const CRect text = a.GetTextRect();
        // The fake metrics give 60 units per character, so the four characters of -135 are 240
        // wide and 120 high.
        EXPECT_EQ(text.Width(), 240);
        EXPECT_EQ(text.Height(), 120);
        EXPECT_LT(text.left, 10000);
        EXPECT_EQ(all.left, text.left);
        // The highest element is the angle point at y = 7000; the offset point's label reaches up
        // to 5000 and sets the top edge. The left edge comes from the other label.
        EXPECT_EQ(all.top, 5000);
        EXPECT_GE(all.right, 13001);
    }
    SetScreenTextMetrics(nullptr);
}

// A point made from its definition, against the one read from the record.
struct CMadeFrom {
    int record;
    // Makes a new point, and the caller owns it. It may be called only after the file was read,
    // because it looks its references up in the read style.
    std::function<COldPoint*(COldStyle*)> make;
};

// Each made point is of the read one's kind and stands where it does, with
// its result, in every size.
void ExpectMadeAsRead(const COldRead& r, const std::vector<CMadeFrom>& rows) {
    for (const CMadeFrom& row : rows) {
        const COldPoint* read = OldPointAt(r.style.get(), row.record);
        // The made point is held here and not added to the style. It gives way before the next
        // row, so the style's elements and their indices stay as read.
        std::unique_ptr<COldPoint> made(row.make(r.style.get()));
        SCOPED_TRACE(testing::Message() << "sub-kind " << made->GetSubKind());
        ASSERT_EQ(made->GetSubKind(), read->GetSubKind());
        for (int size = 0; size < 3; ++size) {
            CPoint want, got;
            const int wanted = read->GetPosition(size, want);
            // Result and position are compared together in each size, so a size in which the read
            // point fails must fail in the made one too.
            EXPECT_EQ(made->GetPosition(size, got), wanted) << size;
            EXPECT_EQ(got, want) << size;
        }
    }
}

// Made from their definitions, the ratio and distance kinds stand where the
// same records do in every size.
TEST(OldBuiltPointsTest, DefinitionConstructorsStandWhereTheRecordsDo) {
    CDraft d;
    const int a = d.Free(0, 0, 10, 20), b = d.Free(3000, 4000, -10, 30), c = d.Free(3000, 0);
    const int line = d.Line(a, b);
    const int curve = d.Polyline({a, c, b});
    std::vector<CMadeFrom> rows;
    // Still empty here: the helpers below take it by reference and look elements up when they are
    // called. The rows are therefore run only after the file was read further down.
    COldRead r;
    const auto P = [&r](int i) { return OldPointAt(r.style.get(), i); };
    const auto L = [&r](int i) { return OldLineAt(r.style.get(), i); };
    const auto C = [&r](int i) { return OldCurveAt(r.style.get(), i); };
    // Takes the formula from the read point, so a difference in position cannot come from a
    // formula put together in another way.
    const auto F = [&r](int i) { return static_cast<COldPointBuilt*>(OldPointAt(r.style.get(), i))->GetFormula(0); };
    int at = d.Point(3, OldRatioPointBody(164, 1, a, b, OldParts(4, 1)));
    rows.push_back({at, [&](COldStyle* s) { return new COldPointRatio(s, 0, P(a), P(b), 4, 1); }});
    at = d.Point(3, OldRatioPointBody(164, 1, a, b, OldFraction(-0.5)));
    rows.push_back({at, [&](COldStyle* s) { return new COldPointRatio(s, 0, P(a), P(b), -0.5); }});
    at = d.Point(4, OldRatioPointBody(164, 1, line, b, OldParts(5, 2)));
    rows.push_back({at, [&](COldStyle* s) { return new COldPointLineRatio(s, 0, L(line), P(b), 5, 2); }});
    at = d.Point(4, OldRatioPointBody(164, 1, line, a, OldFraction(1.5)));
    rows.push_back({at, [&](COldStyle* s) { return new COldPointLineRatio(s, 0, L(line), P(a), 1.5); }});
    at = d.Point(5, OldCurveRatioPointBody(164, 1, 1, curve, {a}, OldParts(3, 1)));
    rows.push_back({at, [&](COldStyle* s) { return new COldPointCurveRatio(s, 0, C(curve), P(a), 1, 3, 1); }});
    at = d.Point(5, OldCurveRatioPointBody(164, 1, 0, curve, {b}, OldFraction(0.25)));
    rows.push_back({at, [&](COldStyle* s) { return new COldPointCurveRatio(s, 0, C(curve), P(b), 0, 0.25); }});
    at = d.Point(35, OldCurveRatioPointBody(164, 1, 1, curve, {a, b}, OldParts(4, 3)));
    rows.push_back({at, [&](COldStyle* s) { return new COldPointCurveRatioEx(s, 0, C(curve), P(a), P(b), 1, 4, 3); }});
    at = d.Point(35, OldCurveRatioPointBody(164, 1, 0, curve, {b, a}, OldFraction(0.5)));
    rows.push_back({at, [&](COldStyle* s) { return new COldPointCurveRatioEx(s, 0, C(curve), P(b), P(a), 0, 0.5); }});
    at = d.Point(6, OldDistancePointBody(164, 1, a, b, OldConstant(500)));
    // The index is captured by value because the variable is used again for the next row. Captured
    // by reference, each row would take its formula from the last point. The rows without a
    // formula do not need it.
    rows.push_back({at, [&, at](COldStyle* s) { return new COldPointDistance(s, 0, P(a), P(b), F(at)); }});
    at = d.Point(7, OldDistancePointBody(164, 1, line, b, OldConstant(700)));
    rows.push_back({at, [&, at](COldStyle* s) { return new COldPointLineDistance(s, 0, L(line), P(b), F(at)); }});
    // At the base size the path runs 3000 to c and then 4000 down to b. A distance of 3500 from a
    // ends 500 below the corner, at (3000, 500).
    at = d.Point(8, OldCurveDistancePointBody(164, 1, 1, curve, {a}, OldConstant(3500)));
    rows.push_back({at, [&, at](COldStyle* s) { return new COldPointCurveDistance(s, 0, C(curve), P(a), 1, F(at)); }});
    at = d.Point(36, OldCurveDistancePointBody(164, 1, 0, curve, {b, a}, OldConstant(1000)));
    rows.push_back(
        {at, [&, at](COldStyle* s) { return new COldPointCurveDistanceEx(s, 0, C(curve), P(b), P(a), 0, F(at)); }});
    r = d.Read();
    ASSERT_EQ(r.result, 1) << r.read.Message();
    ExpectMadeAsRead(r, rows);
    COldPointCurveRatioEx ex(r.style.get(), 0, C(curve), P(b), P(a), 0, 3, 2);
    // The order of the references is fixed: the curve, the point the count starts from, the point
    // it runs towards. The record lists them in the same order.
    EXPECT_EQ(ex.GetReference(0), C(curve));
    EXPECT_EQ(ex.GetReference(1), P(b));
    EXPECT_EQ(ex.GetReference(2), P(a));
    // Mode 1 stands for parts and mode 0 for a fraction. Which constructor is called decides it,
    // and it may not be left at a default.
    EXPECT_EQ(ex.GetRatioMode(), 1);
    EXPECT_EQ(ex.GetDirection(), 0);
}

// The crossing kinds made from their definitions stand where their records do.
TEST(OldBuiltPointsTest, CrossingDefinitionConstructorsStandWhereTheRecordsDo) {
    CDraft d;
    // The second end of the first line grades along the line and leaves its course alone. The one
    // at (30, 40) further down moves in both directions and shifts the corner points.
    const int a1 = d.Free(0, 0), a2 = d.Free(10, 0, 1, 0), b1 = d.Free(20, -10), b2 = d.Free(20, 10, 0, 2);
    const int la = d.Line(a1, a2), lb = d.Line(b1, b2);
    const int top = d.Free(30, 20, 5, 0), ca = d.Free(10, 20), cb = d.Free(30, 40, 1, 1), pp = d.Free(3, 9);
    // The second point of this line grades by 1 in y, so the line is level at the base size only
    // and leans one way in S and the other in L. Crossings worked out once and used for all sizes
    // would not match.
    const int n1 = d.Free(0, 2), n2 = d.Free(10, 2, 0, 1), x1 = d.Free(-50, 0), x2 = d.Free(50, 0);
    const int ln = d.Line(n1, n2), lx = d.Line(x1, x2);
    COldRead r;
    const auto P = [&r](int i) { return OldPointAt(r.style.get(), i); };
    const auto L = [&r](int i) { return OldLineAt(r.style.get(), i); };
    std::vector<CMadeFrom> rows;
    int at = d.Point(9, OldRefsPointBody(164, 1, {la, lb}));
    rows.push_back({at, [&](COldStyle* s) { return new COldPointLineLine(s, 0, L(la), L(lb)); }});
    at = d.Point(19, OldRefsPointBody(164, 1, {top, a1, a2}));
    rows.push_back({at, [&](COldStyle* s) { return new COldPointFoot(s, 0, P(top), P(a1), P(a2)); }});
    at = d.Point(22, OldCornerPointBody(164, 1, ca, 1, cb, 0));
    rows.push_back({at, [&](COldStyle* s) { return new COldPointCorner(s, 0, P(ca), 1, P(cb), 0); }});
    at = d.Point(22, OldCornerPointBody(164, 1, ca, 0, cb, 1));
    rows.push_back({at, [&](COldStyle* s) { return new COldPointCorner(s, 0, P(ca), 0, P(cb), 1); }});
    at = d.Point(28, OldRefsPointBody(164, 1, {pp, a1, a2, ln}));
    rows.push_back({at, [&](COldStyle* s) { return new COldPointParallelLine(s, 0, P(pp), P(a1), P(a2), L(ln)); }});
    at = d.Point(29, OldAnglePointBody(164, 1, 45.0, {a1, lb}));
    rows.push_back({at, [&](COldStyle* s) { return new COldPointAngleLine29(s, 0, 45.0, P(a1), L(lb)); }});
    at = d.Point(30, OldRefsPointBody(164, 1, {pp, lx}));
    rows.push_back({at, [&](COldStyle* s) { return new COldPointAngleLine30(s, 0, P(pp), L(lx)); }});
    at = d.Point(31, OldRefsPointBody(164, 1, {pp, lb}));
    rows.push_back({at, [&](COldStyle* s) { return new COldPointAngleLine31(s, 0, P(pp), L(lb)); }});
    at = d.Point(32, OldAnglePointBody(164, 1, 90.0, {pp, a1, a2, ln}));
    rows.push_back(
        {at, [&](COldStyle* s) { return new COldPointRotDirLine(s, 0, 90.0, P(pp), P(a1), P(a2), L(ln)); }});
    for (int choice : {1, 2}) {
        at = d.Point(21, OldLineCirclePointBody(164, 1, a1, lx, OldConstant(10), choice));
        // Both the index and the choice change before the function is called, so they are captured
        // by value; the rest may stay a reference, as it is filled in by then.
        rows.push_back({at, [&, at, choice](COldStyle* s) {
                            const COldFormula radius = static_cast<COldPointBuilt*>(P(at))->GetFormula(0);
                            return new COldPointLineCircle(s, 0, P(a1), L(lx), radius, choice);
                        }});
    }
    r = d.Read();
    ASSERT_EQ(r.result, 1) << r.read.Message();
    ExpectMadeAsRead(r, rows);
}

// ---- Damaged files.

TEST(OldBuiltPointsTest, DamagedReferencesNeitherCrashNorHang) {
    // The element indices in this drafting are partly written as plain numbers, since some records
    // name points added after them. Adding an element in between shifts them all.
    CDraft d(164, 1);
    const int a = d.Free(0, 0), b = d.Free(100, 0);
    const int line = d.Line(a, b);
    const int curve = d.Polyline({a, b});
    // An offset point on itself, two distance points on each other, a ratio
    // whose line index names a curve, a crossing of a point and a line.
    const int self = d.Point(2, OldOffsetPointBody(164, 1, 4, OldConstant(1), OldConstant(1)));
    // Names element 6, the point added next, which in turn names this one as element 5. Neither
    // can be worked out first.
    const int d1 = d.Point(6, OldDistancePointBody(164, 1, 6, b, OldConstant(10)));
    const int d2 = d.Point(6, OldDistancePointBody(164, 1, 5, b, OldConstant(10)));
    const int wrong = d.Point(4, OldRatioPointBody(164, 1, curve, a, OldFraction(0.5)));
    // The first reference is a point where a line is expected. The index is valid, so the kind has
    // to be checked when the reference is resolved.
    const int mixed = d.Point(9, OldRefsPointBody(164, 1, {a, line}));
    // Ratio points on each other along a line: HasPoint and LiesOnLine ask
    // each other round the cycle.
    const int r1 = d.Point(3, OldRatioPointBody(164, 1, 10, 10, OldFraction(0.5)));
    const int r2 = d.Point(3, OldRatioPointBody(164, 1, 9, 9, OldFraction(0.5)));
    COldLabelRecord many;
    many.shown = 1;
    many.divisions = INT_MAX;
    const int parts = d.Point(3, OldRatioPointBody(164, 1, a, b, {INT_MAX, 1, 0.0, 1}, many));
    // These assertions hold the indices written as numbers above to the points they mean. Without
    // them a change in the order could remove the cycles and the test would still pass.
    ASSERT_EQ(self, 4);
    ASSERT_EQ(d1, 5);
    ASSERT_EQ(r1, 9);
    COldRead r = d.Read();
    // Damaged references do not make the read fail. They show only when a point is asked for its
    // position.
    ASSERT_EQ(r.result, 1) << r.read.Message();
    const COldStyle& s = *r.style;
    for (int size = 0; size < 3; ++size) {
        // The point names itself as its reference. The answer has to be result 0, reached without
        // endless recursion.
        EXPECT_EQ(Pos(s, self, size).result, 0);
        EXPECT_EQ(Pos(s, d1, size).result, 0);
        // The other of the pair was worked out (and failed) on the way: a
        // clean size hands out what it cached.
        Pos(s, d2, size);
        EXPECT_EQ(Pos(s, wrong, size).result, 0);
        EXPECT_EQ(Pos(s, mixed, size).result, 0);
        // No result is expected here: the call only has to come back from the cycle between the
        // two ratio points.
        Pos(s, r1, size);
    }
    // A reference of the wrong kind is stored as none when it is resolved, so later code never
    // treats a curve as a line through a cast.
    EXPECT_EQ(static_cast<COldPointBuilt*>(OldPointAt(&s, wrong))->GetReference(0), nullptr);
    EXPECT_EQ(static_cast<COldPointBuilt*>(OldPointAt(&s, mixed))->GetReference(0), nullptr);
    const COldLine* l = static_cast<const COldLine*>(s.GetElementAt(line));
    EXPECT_EQ(OldPointAt(&s, r1)->LiesOnLine(l), 0);
    EXPECT_EQ(OldPointAt(&s, r2)->LiesOnLine(l), 0);
    // The cycle must not spoil ordinary answers: the line still knows its own end point after the
    // questions about the two ratio points.
    EXPECT_EQ(l->HasPoint(OldPointAt(&s, a)), 1);
    // The part count of 2^31-1 lays out and bounds at once.
    auto* many_parts = static_cast<COldPointBuilt*>(OldPointAt(&s, parts));
    EXPECT_EQ(many_parts->IsLabelShown(), 1);
    EXPECT_FALSE(many_parts->GetLabelBounds().IsRectEmpty());
    EXPECT_FALSE(s.GetBounds(1).IsRectEmpty());
}

// Guards the depth of recursion: the position of a point asks for that of its reference, and here
// 100000 points hang on each other one by one.
TEST(OldBuiltPointsTest, LongOffsetChainNeitherCrashesNorHangs) {
    CDraft d(164, 1);
    d.Free(0, 0);
    const int n = 100000;
    // Each point stands one unit to the right of the one before, so the last, at index 99999,
    // should be at (99999, 0).
    for (int i = 1; i < n; ++i) d.Point(2, OldOffsetPointBody(164, 1, i - 1, OldConstant(1), OldConstant(0)));
    COldRead r = d.Read();
    ASSERT_EQ(r.result, 1) << r.read.Message();
    // In list order every reference is clean when asked: the whole chain.
    CPoint last;
    int result = 0;
    for (POSITION pos = r.style->GetFirstElementPosition(); pos;)
        result = static_cast<COldPoint*>(r.style->GetNextElement(pos))->GetPosition(1, last);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(last, CPoint(n - 1, 0));
    // Asked from the far end first, the chain is cut at the nesting bound.
    COldRead again = d.Read();
    ASSERT_EQ(again.result, 1);
    // The second style is freshly read, so no position is cached. Starting at the tail would need
    // the whole chain in one descent; the bound stops it and the result is 0.
    POSITION tail = again.style->GetLastElementPosition();
    EXPECT_EQ(static_cast<COldPoint*>(again.style->GetNextElement(tail))->GetPosition(2, last), 0);
}

// ---- The fuzz target's seeds: every constructed point kind with shown
// labels of every kind, at the version branches of their records, in 1 to
// 12 sizes, with a few damaged references. VL_WRITE_OLD_SEEDS=1 writes them.

COldFile BuiltSeed(int version, int mode, int sizes) {
    CDraft d(version, mode);
    // The default sizes are replaced by as many as asked for. The base index and the measures that
    // follow must fit them, so the three steps belong together.
    d.f.sizes.clear();
    for (int i = 0; i < sizes; ++i) d.f.sizes.push_back({"S" + std::to_string(i), i});
    // Half the count, rounded down: 1 size gives base 0, 3 sizes give 1 and 12 give 6. The result
    // stays below the count in these cases.
    d.f.base = sizes / 2;
    // A measure holds one value per size. Lists of the old length would not match the new number
    // of sizes in the file.
    for (COldMeasureRecord& m : d.f.measures) m.values.assign(static_cast<std::size_t>(sizes), 900);
    const int v = version;
    COldLabelRecord shown;
    shown.shown = 1;
    COldLabelRecord ratio = shown;
    ratio.kind = 3;
    ratio.divisions = 3;
    COldLabelRecord angle = shown;
    angle.kind = 2;
    COldLabelRecord leader = shown;
    leader.kind = 1;
    leader.a1 = 1.0;
    leader.b1 = -1.0;
    leader.a2 = 0.866;
    leader.b2 = -0.5;
    COldLabelRecord curve = shown;
    curve.kind = 4;
    COldFormulaRecord measured;
    // The term refers to measure 0 and to no dimension, so the formulas in this seed also make use
    // of the values filled in above.
    measured.terms = {{1, 0, -1, 1, 1.0, 4.0}};
    measured.constant = 500;
    const int a = d.Free(0, 0), b = d.Free(10000, 0), c = d.Free(10000, 8000), e = d.Free(0, 8000);
    const int line = d.Line(a, b), side = d.Line(b, c);
    const int poly = d.Polyline({a, b, c, e});
    d.Point(2, OldOffsetPointBody(v, 1, c, measured, OldConstant(2000), shown, leader));
    d.Point(3, OldRatioPointBody(v, 1, a, c, OldParts(3, 1), ratio));
    d.Point(4, OldRatioPointBody(v, 1, line, b, OldFraction(0.25), ratio));
    d.Point(5, OldCurveRatioPointBody(v, 1, 1, poly, {a}, OldFraction(0.5)));
    d.Point(35, OldCurveRatioPointBody(v, 1, 0, poly, {b, e}, OldParts(4, 3)));
    d.Point(6, OldDistancePointBody(v, 1, a, c, measured, shown));
    d.Point(7, OldDistancePointBody(v, 1, side, c, OldConstant(3000), leader));
    d.Point(8, OldCurveDistancePointBody(v, 1, 1, poly, {a}, OldConstant(12000), curve));
    d.Point(36, OldCurveDistancePointBody(v, 1, 0, poly, {e, a}, measured, curve));
    d.Point(9, OldRefsPointBody(v, 1, {line, side}));
    d.Point(19, OldRefsPointBody(v, 1, {e, a, c}));
    d.Point(21, OldLineCirclePointBody(v, 1, a, side, measured, 2, shown));
    d.Point(22, OldCornerPointBody(v, 1, e, 1, b, 0));
    d.Point(28, OldRefsPointBody(v, 1, {e, a, c, line}));
    d.Point(29, OldAnglePointBody(v, 1, 30.0, {e, side}, angle));
    d.Point(30, OldRefsPointBody(v, 1, {e, line}));
    d.Point(31, OldRefsPointBody(v, 1, {c, side}));
    d.Point(32, OldAnglePointBody(v, 1, -15.0, {e, a, b, side}, angle));
    if (v >= 109) {
        // Arcs and circles (curve records carry their sub-kind from 109), one
        // hidden, one without its centre, and points measured along them.
        COldArcBody circle;
        circle.points = {a, b};
        circle.first = circle.last = b;
        // The index is kept because a ratio point is measured along this circle further down,
        // which gives the seed a constructed point on a closed curve.
        const int ring = d.Add(4, 8, circle.Write(v, 8));
        COldArcBody arc;
        arc.points = {a, b, c};
        arc.first = b;
        arc.last = c;
        arc.direction = 0;
        d.Add(4, 7, arc.Write(v, 7));
        COldArcBody three;
        three.points = {a, c, b};
        three.first = a;
        three.last = b;
        const int through = d.Add(4, 3, three.Write(v, 3));
        three.visible = 0;
        d.Add(4, 4, three.Write(v, 4));
        // The record used before is taken again with index -1 for the centre. The circle can still
        // be read but has no geometry.
        circle.points = {-1, b};
        d.Add(4, 8, circle.Write(v, 8));
        d.Point(5, OldCurveRatioPointBody(v, 1, 1, ring, {b}, OldFraction(0.25)));
        d.Point(8, OldCurveDistancePointBody(v, 1, 0, through, {a}, OldConstant(4000), curve));
    }
    // Damaged: a reference of the wrong kind, one past the end, one on itself.
    d.Point(4, OldRatioPointBody(v, 1, poly, a, OldFraction(0.5), ratio));
    // Index 999 lies past the end of the element list, so the reference cannot be resolved and
    // must not be looked up.
    d.Point(6, OldDistancePointBody(v, 1, 999, a, OldConstant(10), shown));
    // The number of elements before the call is the index the new point will get, so the point
    // names itself.
    d.Point(2, OldOffsetPointBody(v, 1, static_cast<int>(d.f.elements.size()), OldConstant(1), OldConstant(1), shown));
    return d.f;
}

// A drafting to look at (old-render --labels): a block graded over three
// sizes with every constructed point kind, arcs and circles, and a shown
// label on every point that carries one.
COldFile LabelsFile() {
    CDraft d(164, 2);
    d.f.scale = 100;
    COldLabelRecord length;
    length.shown = 1;
    COldLabelRecord below = length;
    // The negative distance puts the label on the other side of its stretch, so that two labels of
    // one point do not lie on each other.
    below.distance = -800;
    COldLabelRecord ratio = length;
    // Kind 3 makes a ratio label, and placement 4 leaves the definite place to the layout.
    ratio.kind = 3;
    ratio.placement = 4;
    COldLabelRecord angle = length;
    angle.kind = 2;
    angle.distance = 1500;
    COldLabelRecord curve = length;
    curve.kind = 4;
    const int a = d.Free(0, 0), b = d.Free(20000, 0, 1000, 0), c = d.Free(20000, 30000, 1000, 1500),
              e = d.Free(0, 30000, 0, 1500);
    const int top = d.Line(a, b), right = d.Line(b, c), bottom = d.Line(c, e), left = d.Line(e, a);
    (void)bottom;
    // Offset, ratio and distance points.
    const int o = d.Point(2, OldOffsetPointBody(164, 1, a, OldConstant(6000), OldConstant(-5000), length, below));
    d.Point(3, OldRatioPointBody(164, 1, a, c, OldParts(4, 1), ratio));
    d.Point(4, OldRatioPointBody(164, 1, right, b, OldParts(3, 2), ratio));
    d.Point(6, OldDistancePointBody(164, 1, e, b, OldConstant(9000), length));
    d.Point(7, OldDistancePointBody(164, 1, left, e, OldConstant(7000), below));
    // Arcs and circles.
    const int centre = d.Free(10000, 15000, 500, 750), rim = d.Free(14000, 15000, 700, 750);
    COldArcBody circle;
    circle.color = 2;
    circle.width = 1;
    circle.pen = 0;
    circle.points = {centre, rim};
    circle.first = circle.last = rim;
    const int ring = d.Add(4, 8, circle.Write(164, 8));
    COldArcBody arc = circle;
    arc.color = 4;
    const int s1 = d.Free(16000, 26000, 800, 1300);
    // The start lies about 5657 from the centre c and the end 8000, so the end point is not on the
    // circle through the start. This is the case where an arc does not finish on its own circle.
    arc.points = {c, s1, d.Free(20000, 22000, 1000, 1100)};
    arc.first = s1;
    arc.last = arc.points[2];
    arc.direction = 0;
    d.Add(4, 7, arc.Write(164, 7));
    COldArcBody three = circle;
    three.color = 5;
    three.points = {a, d.Free(4000, 3000, 200, 150), d.Free(8000, 0, 400, 0)};
    three.first = three.points[0];
    three.last = three.points[2];
    const int bump = d.Add(4, 3, three.Write(164, 3));
    three.color = 6;
    three.points = {e, d.Free(3000, 26000, 0, 1300), d.Free(6000, 30000, 300, 1500)};
    // The same point as both ends leaves the circle through three points whole.
    three.first = three.last = e;
    d.Add(4, 4, three.Write(164, 4));
    d.Point(5, OldCurveRatioPointBody(164, 1, 1, ring, {rim}, OldFraction(0.25)));
    d.Point(35, OldCurveRatioPointBody(164, 1, 1, bump, {a, three.points[2]}, OldParts(2, 1)));
    d.Point(8, OldCurveDistancePointBody(164, 1, 1, ring, {rim}, OldConstant(8000), curve));
    d.Point(36, OldCurveDistancePointBody(164, 1, 0, bump, {three.points[2], a}, OldConstant(3000), curve));
    // Crossing points.
    const int p = d.Free(5000, 20000, 250, 1000);
    d.Point(9, OldRefsPointBody(164, 1, {top, d.Line(o, d.Free(14000, -4000, 700, 0))}));
    d.Point(19, OldRefsPointBody(164, 1, {p, b, c}));
    // The line lies 9500, 10000 and 10500 from the centre in the three sizes. The radius of 11000
    // reaches it in all of them, so the point exists throughout.
    d.Point(21, OldLineCirclePointBody(164, 1, centre, right, OldConstant(11000), 1, length));
    d.Point(22, OldCornerPointBody(164, 1, p, 1, rim, 0));
    d.Point(28, OldRefsPointBody(164, 1, {p, a, c, right}));
    d.Point(29, OldAnglePointBody(164, 1, 30.0, {p, right}, angle));
    d.Point(30, OldRefsPointBody(164, 1, {p, top}));
    d.Point(31, OldRefsPointBody(164, 1, {p, left}));
    d.Point(32, OldAnglePointBody(164, 1, -20.0, {centre, a, b, left}, angle));
    return d.f;
}

// The definition's set/get pairs: what is set comes back, the point moves
// to its new definition, and a point built on it follows in every size (its
// cached positions would otherwise stay where the old definition put it).
TEST(OldBuiltPointsTest, DefinitionSettersRoundTripAndMoveWhatIsBuiltOnThem) {
    CDraft d;
    // Only a grades, and by 10 in x. This is enough to make the sizes differ for what is measured
    // along the line from o to a.
    const int o = d.Free(0, 0), a = d.Free(100, 0, 10, 0), b = d.Free(0, 200), c = d.Free(0, 400);
    const int line = d.Line(o, a);
    const int ratio = d.Point(3, OldRatioPointBody(164, 1, o, a, OldParts(2, 1)));
    const int distance = d.Point(6, OldDistancePointBody(164, 1, o, b, OldConstant(50)));
    const int circle = d.Point(21, OldLineCirclePointBody(164, 1, o, line, OldConstant(30), 0));
    const int corner = d.Point(22, OldCornerPointBody(164, 1, a, 1, b, 0));
    const int angle = d.Point(29, OldAnglePointBody(164, 1, 90.0, {b, line}));
    std::vector<int> followers;
    // One follower per built point, 5 units to its right, in the same order as the list. The rows
    // pick their follower by that position.
    for (int p : {ratio, distance, circle, corner, angle})
        followers.push_back(d.Point(2, OldOffsetPointBody(164, 1, p, OldConstant(5), OldConstant(0))));
    COldRead r = d.Read();
    ASSERT_EQ(r.result, 1) << r.read.Message();
    COldStyle& s = *r.style;
    const auto built = [&](int i) { return static_cast<COldPointBuilt*>(OldPointAt(&s, i)); };
    COldPoint* pc = OldPointAt(&s, c);
    // A row changes a point through one setter and reads the value back through the matching
    // getter. The first three rows work on the same ratio point and build on each other.
    struct Row {
        const char* name;
        int point, follower;
        std::function<void(COldPointBuilt&)> set;
        std::function<void(const COldPointBuilt&)> check;
    } rows[] = {
        {"references", ratio, followers[0],
         [&](COldPointBuilt& p) { p.SetDefinition({OldPointAt(&s, o), pc}); },
         [&](const COldPointBuilt& p) {
             // The midpoint of the new stretch from o to (0, 400) is (0, 200). These references
             // stay for the next two rows, where three of four parts give (0, 300) and the
             // fraction 0.25 gives (0, 100).
             EXPECT_EQ(p.GetDefinition(), (std::vector<COldElement*>{OldPointAt(&s, o), pc}));
         }},
        {"parts", ratio, followers[0],
         [](COldPointBuilt& p) { static_cast<COldPointRatio&>(p).SetParts(4, 3); },
         [](const COldPointBuilt& p) {
             const auto& q = static_cast<const COldPointRatio&>(p);
             EXPECT_EQ(q.GetPartCount(), 4);
             EXPECT_EQ(q.GetPartsTaken(), 3);
             // Setting parts switches the mode to parts, and setting a fraction in the next row
             // switches it back to 0. The caller does not set the mode itself.
             EXPECT_EQ(q.GetRatioMode(), 1);
         }},
        {"fraction", ratio, followers[0],
         [](COldPointBuilt& p) { static_cast<COldPointRatio&>(p).SetFraction(0.25); },
         [](const COldPointBuilt& p) {
             const auto& q = static_cast<const COldPointRatio&>(p);
             EXPECT_EQ(q.GetFraction(), 0.25);
             EXPECT_EQ(q.GetRatioMode(), 0);
             EXPECT_EQ(q.IsLabelShown(), 0);
         }},
        {"distance formula", distance, followers[1],
         [](COldPointBuilt& p) {
             // The getter returns a copy, so changing it does nothing to the point until it is
             // handed back with SetFormula. That call is also what has to reset the cached
             // positions.
             COldFormula f = p.GetFormulaCopy(0);
             f.SetAll(p.GetStyle(), {}, 120, 1.0, 1.0, 0);
             p.SetFormula(0, f);
         },
         [](const COldPointBuilt& p) { EXPECT_EQ(p.GetFormulaCopy(0).Evaluate(1), 120); }},
        {"radius formula and choice", circle, followers[2],
         [](COldPointBuilt& p) {
             COldFormula f = p.GetFormulaCopy(0);
             f.SetAll(p.GetStyle(), {}, 60, 1.0, 1.0, 0);
             p.SetFormula(0, f);
             static_cast<COldPointLineCircle&>(p).SetChoice(1);
         },
         [](const COldPointBuilt& p) { EXPECT_EQ(static_cast<const COldPointLineCircle&>(p).GetChoice(), 1); }},
        {"corner directions", corner, followers[3],
         [](COldPointBuilt& p) { static_cast<COldPointCorner&>(p).SetDirections(0, 1); },
         [](const COldPointBuilt& p) {
             int h1 = -1, h2 = -1;
             static_cast<const COldPointCorner&>(p).GetDirections(h1, h2);
             // The corner moves from (0, 0) to the vertical through a and the horizontal through
             // b, which is (100, 200) at the base size.
             EXPECT_EQ(CPoint(h1, h2), CPoint(0, 1));
         }},
        {"angle", angle, followers[4],
         [](COldPointBuilt& p) { static_cast<COldPointAngleLine&>(p).SetAngle(45.0); },
         [](const COldPointBuilt& p) { EXPECT_EQ(static_cast<const COldPointAngleLine&>(p).GetAngle(), 45.0); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        COldPointBuilt* p = built(row.point);
        COldPoint* f = OldPointAt(&s, row.follower);
        CPoint before[3], now, follows;
        // Both points are asked in all sizes before the change, so that their caches are filled.
        // Without this a setter that forgets its followers would pass unnoticed.
        for (int size = 0; size < 3; ++size) f->GetPosition(size, follows), p->GetPosition(size, before[size]);
        row.set(*p);
        row.check(*p);
        int changed = 0;
        for (int size = 0; size < 3; ++size) {
            SCOPED_TRACE(size);
            p->GetPosition(size, now);
            // Counted over the sizes and not asked of each one, since a new definition may happen
            // to give the old place in some size.
            changed += now != before[size];
            f->GetPosition(size, follows);
            // The follower has to be 5 to the right of the new place. A position left in its cache
            // would still be relative to the old one.
            EXPECT_EQ(follows, CPoint(now.x + 5, now.y));
        }
        EXPECT_GT(changed, 0);
    }
    // A reference of the wrong kind, or one left out, is none: no position.
    COldPointBuilt* q = built(ratio);
    q->SetDefinition({OldLineAt(&s, line)});
    // The list keeps its two places: a line where a point belongs becomes none, and so does the
    // place that was left out.
    EXPECT_EQ(q->GetDefinition(), (std::vector<COldElement*>{nullptr, nullptr}));
    CPoint at;
    EXPECT_EQ(q->GetPosition(1, at), 0);
    // Copies: changing a copy changes nothing; a label set stays the point's own.
    COldPointBuilt* dist = built(distance);
    COldFormula copy = dist->GetFormulaCopy(0);
    copy.SetAll(&s, {}, 999, 1.0, 1.0, 0);
    // Still 120, the value set by the row above, although the copy now holds 999.
    EXPECT_EQ(dist->GetFormulaCopy(0).Evaluate(1), 120);
    COldLabel label = dist->GetLabelCopy(0);
    const CPoint offset = label.GetTextOffset();
    label.MoveTextBy(30, -40);
    EXPECT_EQ(dist->GetLabel(0).GetTextOffset(), offset);
    // The copy is given another owner on purpose. Setting it back takes over its text offset but
    // not its owner, or the label would ask the wrong point for its geometry.
    label.SetOwner(built(ratio));
    dist->SetLabelCopy(0, label);
    EXPECT_EQ(dist->GetLabelCopy(0).GetTextOffset(), CPoint(offset.x + 30, offset.y - 40));
    EXPECT_EQ(dist->GetLabel(0).GetOwner(), dist);
}

// Writes the seeds anew, checks that each is a readable file, and compares it with the stored one.
// Damaged references are part of some seeds, but the files as such must read to the end.
TEST(OldBuiltPointsTest, FuzzSeedsAreTheWritersFiles) {
    struct Seed {
        const char* name;
        // The last row builds its file with a function that takes no arguments, so its three
        // numbers are not used.
        int version, mode, sizes;
    } seeds[] = {{"built-101", 101, 1, 1}, {"built-108", 108, 1, 3}, {"built-164", 164, 1, 3},
                 {"built-164-mode2", 164, 2, 12}, {"built-labels-164", 164, 2, 3}};
    CFakeTextMetrics fake;
    SetScreenTextMetrics(&fake);
    for (const Seed& seed : seeds) {
        SCOPED_TRACE(seed.name);
        const std::vector<BYTE> bytes = std::string(seed.name) == "built-labels-164"
                                            ? LabelsFile().Write()
                                            : BuiltSeed(seed.version, seed.mode, seed.sizes).Write();
        COldRead r = ReadOldBytes(bytes);
        ASSERT_EQ(r.result, 1) << r.read.Message();
        // Even with the damaged references in it, the file's structure is whole, so the reader
        // must end exactly at its last byte.
        EXPECT_EQ(r.consumed, static_cast<long long>(bytes.size()));
        // Every shown label lays out into the extent.
        EXPECT_FALSE(r.style->GetBounds(r.style->GetBaseSizeIndex()).IsRectEmpty());
        // A change in the record writers or in the seed functions makes the bytes differ from the
        // stored seed. The stored files then have to be written again, or they no longer stand for
        // these draftings.
        EXPECT_EQ(StoredOldSeed(seed.name, bytes), bytes);
    }
    SetScreenTextMetrics(nullptr);
}

}  // namespace
}  // namespace old_built_test
