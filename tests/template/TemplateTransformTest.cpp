// The points moved rigidly from another point (turned, turned by two
// directions, carried with a segment, flipped and moved, turned onto a ray)
// and the points where a line through a point crosses a drafting line; in
// every size, when a reference fails, read from a file and written back.
#include "template/TksWriter.h"
#include "TplFixtures.h"
#include "geometry/Distances.h"

#include "template/elements/TplLine.h"
#include "template/points/TplPointLines.h"
#include "template/points/TplPointTransforms.h"
#include "common/FileWriters.h"

#include <fstream>

namespace {

using TemplateTransformTest = TemplateTest;

// A point that cannot be placed in one size.
class CFailingPoint : public CTplPointFree {
public:
    CFailingPoint(CTplStyle* style, WORD color, CPoint at, int failingSize)
        : CTplPointFree(style, color, at), m_nFailing(failingSize) {}

protected:
    // Answers 0 in the chosen size before x and y are touched, so the caller sees a failure with
    // no new position. In other sizes the free point's own construction runs.
    int ConstructPosition(int size, int& x, int& y) override {
        if (size == m_nFailing) return 0;
        return CTplPointFree::ConstructPosition(size, x, y);
    }

private:
    // The size index that fails. The test below uses 2, which leaves the base size 1 working as a
    // place to fall back to.
    int m_nFailing;
};

// Every reference point shifts by the same kShift per size, so a rigid move of them must shift its
// result by just as much. One expected place, given for the base size, therefore serves all three
// sizes.
TEST_F(TemplateTransformTest, EachMoveInEverySize) {
    auto style = ThreeSizes();
    // Each call adds a new graded point to the style. The cast gives the plain CTplPoint* that the
    // constructors and the table share.
    const auto at = [&](int x, int y) { return static_cast<CTplPoint*>(GradedPoint(*style, {x, y}, kShift)); };
    CTplPoint* origin = at(0, 0);
    CTplPoint* right = at(100, 0);
    CTplPoint* up = at(0, 100);
    CTplPoint* far = at(300, 0);
    CTplPoint* p = at(100, 50);
    // Worked rows: "segment moved and turned" turns (100, 50) by 90 degrees to (-50, 100) and adds
    // the new start (300, 0), giving (250, 100). "Flip across the vertical" mirrors x about 300, 2
    // * 300 - 100 = 500. "Flip 0 only moves" adds right - origin = (100, 0). Where a direction
    // point lies on the centre, the direction counts as the x axis, so the turn to `up` is 90
    // degrees.
    const struct {
        const char* name;
        CTplPoint* point;
        // The place in base size 1; Shifted adds (-10, -20) for size 0 and (10, 20) for size 2.
        CPoint expected;
    } rows[] = {
        {"turn by 0", Add<CTplPointRotate>(*style, p, origin, 0.0), {100, 50}},
        {"turn by 90", Add<CTplPointRotate>(*style, right, origin, 90.0), {0, 100}},
        {"turn by -90", Add<CTplPointRotate>(*style, right, origin, -90.0), {0, -100}},
        {"two directions on one ray", Add<CTplPointRotateByAngle>(*style, p, origin, right, far), {100, 50}},
        {"a direction point on the centre", Add<CTplPointRotateByAngle>(*style, right, origin, origin, up), {0, 100}},
        {"segment laid onto itself", Add<CTplPointMoveRotate>(*style, p, origin, right, origin, right), {100, 50}},
        {"segment turned about its start", Add<CTplPointMoveRotate>(*style, right, origin, right, origin, up), {0, 100}},
        {"segment moved and turned", Add<CTplPointMoveRotate>(*style, p, origin, right, far, at(300, 100)), {250, 100}},
        {"flip 0 only moves", Add<CTplPointFlipMove>(*style, p, far, origin, right, 0), {200, 50}},
        {"flip 4 only moves", Add<CTplPointFlipMove>(*style, p, far, origin, right, 4), {200, 50}},
        {"flip across the vertical", Add<CTplPointFlipMove>(*style, p, far, origin, origin, 1), {500, 50}},
        {"flip across the horizontal", Add<CTplPointFlipMove>(*style, p, up, origin, origin, 2), {100, 150}},
        {"flip through the centre", Add<CTplPointFlipMove>(*style, p, far, origin, origin, 3), {500, -50}},
        {"onto a ray, sweep 1", Add<CTplPointRotateOnto>(*style, origin, right, up, 1), {0, 100}},
        {"onto a ray, sweep 0", Add<CTplPointRotateOnto>(*style, origin, right, up, 0), {0, 100}},
        {"the centre turned stays", Add<CTplPointRotateOnto>(*style, origin, origin, up, 1), {0, 0}},
        {"onto the centre: the x direction", Add<CTplPointRotateOnto>(*style, origin, up, origin, 1), {100, 0}},
    };
    for (const auto& r : rows) {
        for (int s = 0; s < 3; ++s) {
            SCOPED_TRACE(testing::Message() << r.name << " size " << s);
            const CAt got = Solve(r.point, s);
            EXPECT_EQ(got.result, 1);
            EXPECT_EQ(got.p, Shifted(r.expected, s));
        }
    }
}

// Three outcomes are told apart when a reference fails in size 2: the turned point keeps its
// stored place and counts as worked out, the flipped one keeps it but stays dirty, and the one
// turned onto a ray takes its base-size place.
TEST_F(TemplateTransformTest, AFailingReferenceKeepsWhatTheSizeHad) {
    auto style = ThreeSizes();
    // Fails in size 2 only, so sizes 0 and 1 show that the same constructions work with this
    // centre.
    auto* centre = Add<CFailingPoint>(*style, CPoint(0, 0), 2);
    auto* source = Add<CTplPointFree>(*style, CPoint(100, 0));
    auto* turned = Add<CTplPointRotate>(*style, source, centre, 90.0);
    auto* flipped = Add<CTplPointFlipMove>(*style, source, centre, centre, centre, 1);
    auto* onto = Add<CTplPointRotateOnto>(*style, centre, source, source, 1);
    for (CTplPoint* point : {static_cast<CTplPoint*>(turned), static_cast<CTplPoint*>(flipped)}) {
        SCOPED_TRACE(point->GetSubKind());
        EXPECT_EQ(Solve(point, 0).result, 1);
        // (7, 8) is no place these constructions could give, so finding it again proves that the
        // failed attempt wrote nothing.
        point->SetStoredPosition(2, 7, 8);
        // A failed size is cached too: ask the centre afresh.
        centre->MarkDirty(2);
        const CAt failed = Solve(point, 2);
        EXPECT_EQ(failed.result, 0);
        EXPECT_EQ(failed.p, CPoint(7, 8));
        // The flip asks again next time; the others stay as they were.
        EXPECT_EQ(point->IsDirty(2), point == flipped ? 1 : 0);
    }
    // Turned onto a ray away from the base size: the base-size place, result 0.
    onto->SetStoredPosition(2, 7, 8);
    // Without this the centre could answer from its cached size, and its refusal would not reach
    // the point under test.
    centre->MarkDirty(2);
    const CAt away = Solve(onto, 2);
    EXPECT_EQ(away.result, 0);
    // The base-size place is (100, 0), the source turned onto its own ray, so the stored (7, 8) is
    // replaced here even though the result is 0.
    EXPECT_EQ(away.p, Solve(onto, 1).p);
    // No reference at all: nothing is asked and nothing placed.
    auto* bare = Add<CTplPointRotateOnto>(*style, nullptr, source, source, 1);
    bare->SetStoredPosition(1, 3, 4);
    EXPECT_EQ(Solve(bare, 1).result, 0);
    // Solved a second time on purpose: the first refusal must not have disturbed the stored place.
    // Size 1 is the base size itself, so there is no other size to fall back to.
    EXPECT_EQ(Solve(bare, 1).p, CPoint(3, 4));
}

TEST_F(TemplateTransformTest, TheyGradeAsTheirSourceAndAChainBackEnds) {
    auto style = ThreeSizes();
    auto* centre = Add<CTplPointFree>(*style, CPoint(0, 0));
    auto* relative = Add<CTplPointRelative>(*style, 5, 5);
    // The relative source decides the answer, although the centre it turns about is a free point.
    EXPECT_EQ(Add<CTplPointRotate>(*style, relative, centre, 10.0)->IsFixed(), 0);
    EXPECT_EQ(Add<CTplPointFlipMove>(*style, centre, centre, centre, centre, 1)->IsFixed(), 1);
    // Here the relative point is the one being turned, and the answer is still 1, unlike the
    // rotation above.
    EXPECT_EQ(Add<CTplPointRotateOnto>(*style, centre, relative, centre, 1)->IsFixed(), 1);
    // Two points made sources of each other, as a damaged file can link them.
    auto* first = Add<CTplPointFree>(*style, CPoint(9, 9));
    auto* a = Add<CTplPointRotate>(*style, first, centre, 10.0);
    auto* b = Add<CTplPointMoveRotate>(*style, a, centre, centre, centre, centre);
    // Closes the loop: a takes its place from b, and b from a. `first` is needed only because a
    // must have a source before b exists.
    a->ReplaceReference(first, b);
    EXPECT_EQ(a->IsFixed(), 1);
    // Both the IsFixed question and the position must come to an end on such a loop; the position
    // does so by reporting failure.
    EXPECT_EQ(Solve(a, 1).result, 0);
}

// The five records as the file keeps them; version 103 has no colours but
// sub-kind 47's.
CTksFile TransformFile(int version) {
    CTksFile f;
    f.version = version;
    // The three free points take indices 0, 1 and 2, and later records refer to them by these
    // numbers. The order of the calls therefore fixes every index in the comments below.
    const int o = f.FreePoint(0, 0);
    const int r = f.FreePoint(100, 0);
    const int u = f.FreePoint(0, 100);
    f.Head(1, 26, 1, 21);
    // The record holds the angle, then the centre, then the point turned, whereas the constructor
    // takes the point first and the angle last.
    f.elements.F64(90.0).I32(o).I32(r);  // 3: (0, 100)
    f.IndexPoint(33, {o, r, r, u});       // 4: (0, 100)
    f.IndexPoint(34, {r, o, r, o, u});    // 5: (0, 100)
    f.Head(1, 27, 1, 22);
    // The flip mode comes first. Mode 3 takes (100, 0) through (0, 100) to (-100, 200), and the
    // move from o to r adds (100, 0), so the point ends at (0, 200).
    f.elements.I32(3).I32(r).I32(u).I32(o).I32(r);  // 6: (-100, 200) + (100, 0)
    // The head is written by hand because this sub-kind carries its colour, 23, in version 103 as
    // well.
    f.elements.I32(1).I32(47).I32(1).I16(23);
    // Nothing else counts a record whose head is written by hand; without this the file would
    // announce seven elements instead of eight.
    ++f.elementCount;
    f.elements.I32(o).I32(r).I32(u).I32(0);  // 7: (0, 100)
    return f;
}

TEST_F(TemplateTransformTest, RecordsReadWrittenAndCopied) {
    for (const int version : {103, 123}) {
        SCOPED_TRACE(version);
        CReadResult result;
        auto style = ReadTks(TransformFile(version).Bytes(), &result);
        ASSERT_TRUE(style) << result.messageId;
        ASSERT_EQ(style->GetElementCount(), 8);
        const CPoint expected[] = {{0, 100}, {0, 100}, {0, 100}, {0, 200}, {0, 100}};
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(i + 3);
            // The free points have the same place in every size, so no shift is added here.
            for (int s = 0; s < 3; ++s) EXPECT_EQ(Solve(style->GetPointAt(i + 3), s).p, expected[i]);
        }
        EXPECT_EQ(style->GetPointAt(7)->GetColor(), 23);
        // A colour that the old version does not hold reads as 0.
        EXPECT_EQ(style->GetPointAt(3)->GetColor(), version > 103 ? 21 : 0);

        // Written back, each record reads as the same point in a copy of the style.
        for (int i = 3; i < 8; ++i) {
            SCOPED_TRACE(i);
            // The helper reads the stored record as version 123 whatever the style's version,
            // since Store writes the colour even for a style read from a version 103 file.
            ExpectWrittenReadCopiedAndClonedAt(*style, style->GetPointAt(i), expected[i - 3]);
        }
    }
}

TEST_F(TemplateTransformTest, LinesThroughAPointCrossTheDraftingLine) {
    auto style = ThreeSizes();
    const auto at = [&](int x, int y) { return static_cast<CTplPoint*>(GradedPoint(*style, {x, y}, kShift)); };
    // The line y = 2x. In other sizes kShift slides it along itself, while the level line y = 50
    // moves by 20 a size.
    auto* steep = Add<CTplLine>(*style, 0, 1, at(0, 0), at(100, 200));
    auto* level = Add<CTplLine>(*style, 0, 1, at(0, 50), at(100, 50));
    CTplPoint* o = at(0, 0);
    CTplPoint* right = at(100, 0);
    CTplPoint* up = at(0, 100);
    const auto angled = [&](double angle, CTplPoint* through, CTplLine* line) {
        return static_cast<CTplPoint*>(Add<CTplPointAngleLine29>(*style, through, angle, line));
    };
    // Sub-kinds 30 and 31 bring their own angle, vertical and horizontal, so it is handed back
    // unchanged while the point and the line are set.
    const auto fixed = [&](int subKind, CTplPoint* through, CTplLine* line) {
        CTplPointAngleLine* p = subKind == 30 ? static_cast<CTplPointAngleLine*>(Add<CTplPointAngleLine30>(*style))
                                              : static_cast<CTplPointAngleLine*>(Add<CTplPointAngleLine31>(*style));
        p->SetConstruction(through, p->GetAngle(), line);
        return static_cast<CTplPoint*>(p);
    };
    // The drafting line counts as endless: at height 400 the steep line is met at x = 200, past
    // its end (100, 200). A horizontal through (10, 100) meets it where 2x = 100, at x = 50.
    const struct {
        const char* name;
        CTplPoint* point;
        int result;
        CPoint expected;
    } rows[] = {
        {"horizontal", fixed(31, at(10, 100), steep), 1, {50, 100}},
        {"vertical", fixed(30, at(30, 0), steep), 1, {30, 60}},
        {"beyond the drawn end", fixed(31, at(0, 400), steep), 1, {200, 400}},
        {"at 0 degrees as horizontal", angled(0.0, at(10, 100), steep), 1, {50, 100}},
        {"at 90 degrees as vertical", angled(90.0, at(30, 0), steep), 1, {30, 60}},
        {"at 45 degrees", angled(45.0, at(0, 50), level), 1, {0, 50}},
        {"perpendicular to a level direction", Add<CTplPointPerpLine>(*style, at(30, 0), o, right, level), 1, {30, 50}},
        {"along a turned direction", Add<CTplPointRotDirLine>(*style, at(30, 0), o, right, 90.0, level), 1, {30, 50}},
        {"along the direction itself", Add<CTplPointRotDirLine>(*style, at(0, 100), o, up, 0.0, steep), 1, {0, 0}},
        {"parallel: no crossing", fixed(31, at(0, 10), level), 0, {}},
        {"a direction of one point", Add<CTplPointRotDirLine>(*style, at(0, 10), o, o, 0.0, level), 0, {}},
    };
    for (const auto& r : rows) {
        for (int s = 0; s < 3; ++s) {
            SCOPED_TRACE(testing::Message() << r.name << " size " << s);
            // Set before solving, so the rows without a crossing can show that they leave the
            // stored place alone.
            r.point->SetStoredPosition(s, 7, 8);
            const CAt got = Solve(r.point, s);
            EXPECT_EQ(got.result, r.result);
            EXPECT_EQ(got.p, r.result ? Shifted(r.expected, s) : CPoint(7, 8));
            // Asked of every row, so a point belongs to its line even where no crossing exists.
            EXPECT_EQ(r.point->IsOnLine(steep) || r.point->IsOnLine(level), 1);
        }
    }

    // The perpendicular whose direction turns parallel to the line in one
    // size gives the base size's crossing there, with result 0; with no
    // crossing in the base size either it keeps what the size had.
    auto* turning = Add<CTplPointFree>(*style, CPoint(100, 0));
    // Makes the three stored positions count, rather than one place for every size.
    turning->SetParametric(0);
    turning->SetStoredPosition(0, 100, 0);
    turning->SetStoredPosition(1, 100, 0);
    // In size 2 `o` stands at (10, 20), so the direction to (10, 120) is vertical. The
    // perpendicular to it is then level, parallel to the drafting line.
    turning->SetStoredPosition(2, 10, 120);
    auto* perp = Add<CTplPointPerpLine>(*style, at(30, 0), o, turning, level);
    const CAt parallel = Solve(perp, 2);
    EXPECT_EQ(parallel.result, 0);
    // The base-size place is taken as it is; shifted to size 2 it would be (40, 70).
    EXPECT_EQ(parallel.p, CPoint(30, 50));
    // From o to up is vertical in all three sizes, so no size offers a crossing to borrow.
    auto* never = Add<CTplPointPerpLine>(*style, at(30, 0), o, up, level);
    never->SetStoredPosition(2, 7, 8);
    EXPECT_EQ(Solve(never, 2).p, CPoint(7, 8));
    EXPECT_EQ(Solve(never, 2).result, 0);
}

TEST_F(TemplateTransformTest, AngleLabelsTellTheAngleTheOtherWayRound) {
    auto style = ThreeSizes();
    auto* a = Add<CTplPointFree>(*style, CPoint(0, 0));
    // The vertical x = 100. At -45.5 degrees it is met near y = -101.8, just past the drawn end.
    auto* line = Add<CTplLine>(*style, 0, 1, Add<CTplPointFree>(*style, CPoint(100, -100)),
                               Add<CTplPointFree>(*style, CPoint(100, 100)));
    const struct {
        double angle;
        const char* text;
        int flag;
    } rows[] = {{30.0, "-30", 1}, {-45.5, "45.5", 0}, {0.0, "-0", 0}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.angle);
        auto* p = Add<CTplPointAngleLine29>(*style, a, r.angle, line);
        std::string text;
        CPoint va, vb, vc;
        // Neither 0 nor 1, so a call that leaves the flag unset cannot pass.
        int flag = -1;
        p->GetLabelAngle(&p->GetLabel(), text, va, vb, vc, flag);
        EXPECT_EQ(text, r.text);
        EXPECT_EQ(flag, r.flag);
        EXPECT_EQ(va, CPoint(0, 0));
        // The label's reference arm runs level from the vertex and is as long as the arm to vc.
        EXPECT_EQ(vb, CPoint(PointDistance(va, vc), 0));
        // The value keeps the point's own sign; only the text is turned round.
        EXPECT_EQ(p->GetLabelValue(&p->GetLabel()), r.angle);
        p->SetLabelValue(&p->GetLabel(), 10.0);
        EXPECT_EQ(p->GetLabelValue(&p->GetLabel()), 10.0);
    }
}

// A file of the five line crossings: through points, direction points, a line.
CTksFile LineCrossingFile() {
    CTksFile f;
    const int o = f.FreePoint(0, 0);
    const int r = f.FreePoint(100, 0);
    const int t = f.FreePoint(30, 0);
    // The two ends may be created in either order, as C++ does not fix the order of arguments.
    // Both orders give the same level line y = 50.
    const int line = f.Line(f.FreePoint(0, 50), f.FreePoint(100, 50));  // 3, 4, line 5
    f.IndexPoint(28, {t, o, r, line});                                 // 6
    f.Head(1, 29, 1, 11);                                              // 7
    f.elements.F64(90.0).I32(t).I32(line);
    // The records of sub-kinds 29 and 32, which store a typed angle, end with a label; the other
    // three have none.
    f.Label(2, 0);
    f.IndexPoint(30, {t, line});  // 8
    f.IndexPoint(31, {o, line});  // 9: parallel, no crossing
    f.Head(1, 32, 1, 11);         // 10
    f.elements.F64(90.0).I32(t).I32(o).I32(r).I32(line);
    f.Label(2, 0);
    return f;
}

TEST_F(TemplateTransformTest, LineCrossingRecordsReadAndWriteBack) {
    CReadResult result;
    auto style = ReadTks(LineCrossingFile().Bytes(), &result);
    ASSERT_TRUE(style) << result.messageId;
    ASSERT_EQ(style->GetElementCount(), 11);
    // Point 9 is left out because it has no place to compare; its record must still load.
    for (const int i : {6, 7, 8, 10}) {
        SCOPED_TRACE(i);
        for (int s = 0; s < 3; ++s) EXPECT_EQ(Solve(style->GetPointAt(i), s).p, CPoint(30, 50));
        ExpectWrittenReadCopiedAndClonedAt(*style, style->GetPointAt(i), CPoint(30, 50));
    }
    EXPECT_EQ(Solve(style->GetPointAt(9), 1).result, 0);
}

// A drafting line whose second end cannot be placed (a linked point that no
// curve moves) reads it at a made-up place: the points at an angle through a
// point keep what the size had, while the perpendicular takes the ends as
// reported.
TEST_F(TemplateTransformTest, ALineWithAFailingEndGivesNoCrossing) {
    CTksFile f;
    const int o = f.FreePoint(0, 0);
    const int r = f.FreePoint(100, 0);
    const int t = f.FreePoint(30, 0);
    const int lost = f.IndexPoint(23, {-1, -1, 0});            // 3: never placed
    // With the lost end read at (0, 0) this would be the line y = x / 2. Each point below would
    // meet it, so a result of 0 can come only from the failed end and not from parallel lines.
    const int line = f.Line(f.FreePoint(100, 50), lost);      // 4, line 5
    f.Head(1, 29, 1, 11);                                      // 6
    f.elements.F64(90.0).I32(t).I32(line);
    f.Label(2, 0);
    f.IndexPoint(30, {t, line});                               // 7
    // The free point is written before the record that names it, so it takes index 8 and the
    // crossing index 9.
    f.IndexPoint(31, {f.FreePoint(0, 25), line});              // 8, 9
    f.Head(1, 32, 1, 11);                                      // 10
    f.elements.F64(90.0).I32(t).I32(o).I32(r).I32(line);
    f.Label(2, 0);
    f.IndexPoint(28, {t, o, r, line});                         // 11
    CReadResult result;
    auto style = ReadTks(f.Bytes(), &result);
    ASSERT_TRUE(style) << result.messageId;
    ASSERT_EQ(style->GetElementCount(), 12);
    CPoint failed;
    ASSERT_EQ(style->GetPointAt(lost)->GetPosition(1, failed), 0);
    // The (30, 15) expected further down rests on this made-up place, so the test stops here if it
    // differs.
    ASSERT_EQ(failed, CPoint(0, 0));
    for (int s = 0; s < 3; ++s) {
        for (const int i : {6, 7, 9, 10}) {
            SCOPED_TRACE(testing::Message() << "point " << i << " size " << s);
            CTplPoint* p = style->GetPointAt(i);
            p->SetStoredPosition(s, 7, 8);
            const CAt got = Solve(p, s);
            EXPECT_EQ(got.result, 0);
            EXPECT_EQ(got.p, CPoint(7, 8));
            // The failure counts as worked out, so the next question does not try again.
            EXPECT_EQ(p->IsDirty(s), 0);
        }
        // The perpendicular uses the positions as they come back.
        const CAt perpendicular = Solve(style->GetPointAt(11), s);
        EXPECT_EQ(perpendicular.result, 1);
        // x = 30 on the line from (100, 50) to the made-up (0, 0) gives y = 15.
        EXPECT_EQ(perpendicular.p, CPoint(30, 15));
    }
}

// Writes this file's seed of the template reader's fuzz target into the folder given to --write-files.
VL_FILE_WRITER_F(TemplateTransformTest, WriteSeedCorpus) {
    {
        const std::vector<BYTE> bytes = TransformFile(123).Bytes();
        // Binary mode keeps newline bytes from being translated on Windows, and the block's end
        // closes the stream.
        std::ofstream out(std::string(dir) + "/transforms-123.tks", std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    {
        const std::vector<BYTE> bytes = TransformFile(103).Bytes();
        std::ofstream out(std::string(dir) + "/transforms-103.tks", std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    {
        const std::vector<BYTE> bytes = LineCrossingFile().Bytes();
        std::ofstream out(std::string(dir) + "/line-crossings-123.tks", std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
}

}  // namespace
