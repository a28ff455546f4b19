// The point constructions where elements meet, the mirrors, the polar points,
// the foot, the line-circle crossing and the corner, in every size; their
// label texts; the records read from a file.
#include "template/TksWriter.h"
#include "TplFixtures.h"

#include "template/curves/TplCurveSpline.h"
#include "template/elements/TplLine.h"
#include "template/points/TplPointCrossings.h"
#include "template/points/TplPointPolar.h"
#include "common/FileWriters.h"

#include <fstream>

namespace {

using TemplatePointTest = TemplateTest;

TEST_F(TemplatePointTest, CirclesCrossOnTheChosenSide) {
    auto style = ThreeSizes();
    // All the points here are graded by the same shift, so the whole figure moves as one and the
    // expected point of a size is the base point moved by that size's shift.
    auto* o = GradedPoint(*style, {0, 0}, kShift);
    auto* right = GradedPoint(*style, {1000, 0}, kShift);
    auto* below = GradedPoint(*style, {0, 1000}, kShift);
    // Worked for "across, 0": c2 - c1 is (1000, 0) and p - c1 is (500, -866), so the product is
    // 1000 * -866, which is negative: choice 0. The 866 is 1000 * sqrt(3) / 2. Where the radii add
    // up to the distance of the centres, both choices give the one touching point. A negative
    // radius counts as its amount.
    const struct {
        const char* name;
        CTplPoint* c2;
        int r1, r2, choice;
        CPoint expected;
    } rows[] = {
        // Choice 0 lies where (c2 - c1) x (p - c1) is not positive, whichever
        // axis the solutions come ordered along.
        {"across, 0", right, 1000, 1000, 0, {500, -866}},
        {"across, 1", right, 1000, 1000, 1, {500, 866}},
        {"down, 0", below, 1000, 1000, 0, {866, 500}},
        {"down, 1", below, 1000, 1000, 1, {-866, 500}},
        {"touching, 0", right, 500, 500, 0, {500, 0}},
        {"touching, 1", right, 500, 500, 1, {500, 0}},
        {"negative radius", right, -1000, 1000, 0, {500, -866}},
    };
    for (const auto& r : rows) {
        auto* p = Add<CTplPointCircleCircle>(*style, o, Length(style.get(), r.r1), r.c2, Length(style.get(), r.r2),
                                             r.choice);
        for (int s = 0; s < 3; ++s) {
            SCOPED_TRACE(testing::Message() << r.name << " size " << s);
            const CAt at = Solve(p, s);
            EXPECT_EQ(at.result, 1);
            EXPECT_EQ(at.p, Shifted(r.expected, s));
        }
    }
    // Circles that do not meet: the midpoint of the centres at the base size,
    // that base-size point in every other size, failing there. The centres lie
    // off the origin and move with the size, so neither an untouched (0, 0)
    // nor the size's own midpoint passes.
    auto* centre = GradedPoint(*style, {300, 200}, kShift);
    // The centres are 1000 apart and the radii add up to 200, so the circles cannot reach each
    // other. In the first row both centres are the same point.
    auto* far = GradedPoint(*style, {1300, 201}, kShift);
    const struct {
        const char* name;
        CTplPoint* c2;
        int r1, r2;
        CPoint base;
    } apart[] = {
        {"concentric", centre, 100, 200, {300, 200}},
        {"too far apart", far, 100, 100, {800, 201}},  // 200.5 rounds up
    };
    for (const auto& r : apart) {
        auto* p = Add<CTplPointCircleCircle>(*style, centre, Length(style.get(), r.r1), r.c2,
                                             Length(style.get(), r.r2), 0);
        // The base size, 1, is solved first and reports success with the midpoint; the other two
        // then return that same point, unshifted, with result 0.
        for (int s : {1, 0, 2}) {
            SCOPED_TRACE(testing::Message() << r.name << " size " << s);
            const CAt at = Solve(p, s);
            EXPECT_EQ(at.result, s == 1 ? 1 : 0);
            EXPECT_EQ(at.p, r.base);
        }
    }
}

TEST_F(TemplatePointTest, LinesAndCurvesCrossAtTheNthCrossing) {
    auto style = ThreeSizes();
    // Three legs, up, down and up again, between y = 0 and y = 100: the level at 50 crosses them
    // at x = 50, 150 and 250.
    auto* zigzag = Add<COpenPoly>(*style, std::vector<CTplPoint*>{GradedPoint(*style, {0, 0}, kShift),
                                                                  GradedPoint(*style, {100, 100}, kShift),
                                                                  GradedPoint(*style, {200, 0}, kShift),
                                                                  GradedPoint(*style, {300, 100}, kShift)});
    const auto line = [&style](CPoint a, CPoint b) {
        return Add<CTplLine>(*style, 0, 1, GradedPoint(*style, a, kShift), GradedPoint(*style, b, kShift));
    };
    auto* across = line({0, 50}, {300, 50});
    auto* farRight = line({400, 0}, {400, 200});
    auto* highRight = line({1000, 80}, {1100, 80});
    // The line at x = 400 lies past the curve's end; the last leg, carried on from (300, 100) at
    // the same slope, meets it at (400, 200). The line at y = 80 begins at x = 1000, where the
    // lengthened curve is far away, so the line itself is carried on to the left and meets the
    // first leg at (80, 80).
    const struct {
        const char* name;
        CTplLine* line;
        int n;
        CPoint expected;
    } rows[] = {
        {"crossing 0 is the first", across, 0, {50, 50}},
        {"second", across, 2, {150, 50}},
        {"past the count: the last", across, 7, {250, 50}},
        {"the curve's end goes on straight", farRight, 1, {400, 200}},
        {"else the line goes on", highRight, 1, {80, 80}},
    };
    for (const auto& r : rows) {
        auto* p = Add<CTplPointLineCurve>(*style, r.line, zigzag, r.n);
        for (int s = 0; s < 3; ++s) {
            SCOPED_TRACE(testing::Message() << r.name << " size " << s);
            const CAt at = Solve(p, s);
            EXPECT_EQ(at.result, 1);
            EXPECT_EQ(at.p, Shifted(r.expected, s));
        }
    }
    // Two curves: the n-th crossing; where it is gone, the base size's and 0.
    auto* level = Add<COpenPoly>(*style, std::vector<CTplPoint*>{GradedPoint(*style, {0, 50}, {0, 1000}),
                                                                 GradedPoint(*style, {300, 50}, {0, 1000})});
    auto* cross = Add<CTplPointCurveCurve>(*style, zigzag, level, 3);
    EXPECT_EQ(Solve(cross, 1).result, 1);
    EXPECT_EQ(Solve(cross, 1).p, CPoint(250, 50));
    const CAt gone = Solve(cross, 0);
    EXPECT_EQ(gone.result, 0);
    EXPECT_EQ(gone.p, CPoint(250, 50));
    EXPECT_TRUE(cross->IsOnCurve(level));
    // The curves are named in the opposite order from the construction: the question does not
    // depend on which comes first.
    EXPECT_TRUE(cross->IsIntersectionOf(level, zigzag, 250, 50));
}

// A crossing that lies on the curve it crosses, as a damaged file may hold:
// the evaluation guard ends the cycle through the curve's polyline.
TEST_F(TemplatePointTest, ACycleThroughACurveEnds) {
    auto style = ThreeSizes();
    auto* a = Add<CTplPointFree>(*style, CPoint(0, 0));
    auto* b = Add<CTplPointFree>(*style, CPoint(1000, 0));
    auto* line = Add<CTplLine>(*style, 0, 1, a, b);
    // The crossing needs the spline and the spline needs the crossing, so the crossing is made
    // empty first and SetConstruction closes the ring once both exist.
    auto* crossing = Add<CTplPointLineCurve>(*style, nullptr, nullptr, 1);
    auto* spline = Add<CTplCurveSpline>(*style, 0, 1, std::vector<CTplPoint*>{a, crossing, b});
    crossing->SetConstruction(line, spline, 1);
    for (int s = 0; s < 3; ++s) {
        // Both are marked in each size, so that neither can answer from an earlier result and the
        // ring is really run through.
        spline->MarkDirty(s);
        crossing->MarkDirty(s);
        CPointList polyline;
        spline->BuildPolyline(s, polyline);
        EXPECT_FALSE(polyline.IsEmpty());
        // The ring is entered from the curve above and from the point here. No position is
        // expected; that the call returns is the check.
        Solve(crossing, s);
    }
}

TEST_F(TemplatePointTest, MirrorsAndTheirGrading) {
    auto style = ThreeSizes();
    auto* p = GradedPoint(*style, {100, 0}, kShift);
    auto* l1 = GradedPoint(*style, {0, 0}, kShift);
    auto* l2 = GradedPoint(*style, {100, 100}, kShift);
    auto* m = GradedPoint(*style, {100, 100}, kShift);
    // About the diagonal x and y change places, so (100, 0) becomes (0, 100). Through the point it
    // is 2 * (100, 100) - (100, 0) = (100, 200).
    auto* aboutLine = Add<CTplPointMirrorLine>(*style, p, l1, l2);
    auto* throughPoint = Add<CTplPointMirrorPoint>(*style, p, m);
    // A point mirrored through itself has to stay where it is.
    auto* atCentre = Add<CTplPointMirrorPoint>(*style, m, m);
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE(s);
        EXPECT_EQ(Solve(aboutLine, s).p, Shifted({0, 100}, s));
        // 2M - P moves twice the shift less the shift.
        EXPECT_EQ(Solve(throughPoint, s).p, Shifted({100, 200}, s));
        EXPECT_EQ(Solve(atCentre, s).p, Shifted({100, 100}, s));
    }
    // A mirror line through one point: out of range, shown at (0, 0).
    auto* degenerate = Add<CTplPointMirrorLine>(*style, p, l1, l1);
    EXPECT_EQ(Solve(degenerate, 1).p, CPoint(0, 0));
    EXPECT_EQ(degenerate->GetColor(), 13);
    // 2M - P beyond 32 bits: clamped, out of range, no overflow.
    auto* farM = Add<CTplPointFree>(*style, CPoint(2000000000, 0));
    auto* farP = Add<CTplPointFree>(*style, CPoint(-2000000000, 0));
    EXPECT_EQ(Solve(Add<CTplPointMirrorPoint>(*style, farP, farM), 1).p, CPoint(0, 0));

    // A mirror grades as what it mirrors; one of itself ends.
    auto* relative = Add<CTplPointRelative>(*style, 5, 5);
    // The mirror passes the question on to its source: a relative point answers 0, while the
    // graded point behind aboutLine answers 1.
    EXPECT_EQ(Add<CTplPointMirrorPoint>(*style, relative, m)->IsFixed(), 0);
    EXPECT_EQ(aboutLine->IsFixed(), 1);
    auto* self = Add<CTplPointMirrorPoint>(*style, nullptr, m);
    self->SetConstruction(self, m);
    auto* other = Add<CTplPointMirrorLine>(*style, self, l1, l2);
    // This replaces the plain self-reference, so the ring checked below has two links: self
    // mirrors other, and other mirrors self. IsFixed ends with 1 and Solve with 0.
    self->SetConstruction(other, m);
    EXPECT_EQ(self->IsFixed(), 1);
    other->MarkDirty(0);
    EXPECT_EQ(Solve(self, 0).result, 0);
    // The point l2 serves the mirrors only as an end of their axis, whereas p is itself mirrored
    // and so does not qualify.
    EXPECT_TRUE(style->IsReferencedOnlyAsMirrorAxis(l2));
    EXPECT_FALSE(style->IsReferencedOnlyAsMirrorAxis(p));
}

TEST_F(TemplatePointTest, PolarPointsFootAndCorner) {
    auto style = ThreeSizes();
    auto* ref = GradedPoint(*style, {1000, 1000}, kShift);
    auto* d1 = GradedPoint(*style, {0, 0}, kShift);
    // Only the direction from d1 to d2 counts, not its length of 10: the points built on it still
    // land 100 away from the reference.
    auto* d2 = GradedPoint(*style, {10, 0}, kShift);
    const auto polar = [&](int subKind, int distance, double angle) {
        // Both branches are cast to the base class because the conditional needs one common type.
        CTplPointPolar* p = subKind == 15 ? static_cast<CTplPointPolar*>(Add<CTplPointPolar15>(*style))
                                          : static_cast<CTplPointPolar*>(Add<CTplPointPolar16>(*style));
        p->SetConstruction(ref, Length(style.get(), distance), angle);
        return static_cast<CTplPoint*>(p);
    };
    const auto towards = [&](double angle) {
        auto* p = Add<CTplPointPolarDir>(*style);
        p->SetConstruction(ref, Length(style.get(), 100), angle);
        // This kind needs its direction as well as the common construction; its angle is measured
        // from that direction and not from the x axis.
        p->SetDirection(d1, d2);
        return static_cast<CTplPoint*>(p);
    };
    auto* lineA = GradedPoint(*style, {0, 0}, kShift);
    auto* lineB = GradedPoint(*style, {100, 0}, kShift);
    auto* above = GradedPoint(*style, {50, 80}, kShift);
    auto* onIt = GradedPoint(*style, {70, 0}, kShift);
    // A positive angle turns towards growing y, so 90 degrees leads from (1000, 1000) to (1000,
    // 1100), and a negative distance goes the opposite way. A foot on a line whose ends coincide
    // is the point itself. For the corner, flag 0 takes the point's x and flag 1 its y: (50, 80)
    // with 0 and (1000, 1000) with 1 give (50, 1000).
    const struct {
        const char* name;
        CTplPoint* point;
        CPoint expected;
    } rows[] = {
        {"angle 0", polar(15, 100, 0.0), {1100, 1000}},
        {"angle 90", polar(16, 100, 90.0), {1000, 1100}},
        {"negative distance", polar(15, -100, 0.0), {900, 1000}},
        {"along the direction", towards(0.0), {1100, 1000}},
        {"a quarter turn", towards(90.0), {1000, 1100}},
        {"foot", Add<CTplPointFoot>(*style, above, lineA, lineB), {50, 0}},
        {"foot of a point on the line", Add<CTplPointFoot>(*style, onIt, lineA, lineB), {70, 0}},
        {"foot without a line", Add<CTplPointFoot>(*style, above, lineA, lineA), {50, 80}},
        {"corner vertical, horizontal", Add<CTplPointCorner>(*style, above, 0, ref, 1), {50, 1000}},
        {"corner horizontal, vertical", Add<CTplPointCorner>(*style, above, 1, ref, 0), {1000, 80}},
    };
    for (const auto& r : rows) {
        for (int s = 0; s < 3; ++s) {
            SCOPED_TRACE(testing::Message() << r.name << " size " << s);
            const CAt at = Solve(r.point, s);
            EXPECT_EQ(at.result, 1);
            EXPECT_EQ(at.p, Shifted(r.expected, s));
        }
    }
    // Two equal flags describe parallel lines, which have no corner. Unlike the circles that do
    // not meet, this fails at the base size too and gives (0, 0).
    for (const int flag : {0, 1}) {
        const CAt none = Solve(Add<CTplPointCorner>(*style, above, flag, ref, flag), 1);
        EXPECT_EQ(none.result, 0);
        EXPECT_EQ(none.p, CPoint(0, 0));
    }
}

TEST_F(TemplatePointTest, PolarLabelsTellDistanceAndAngle) {
    auto style = ThreeSizes();
    auto* ref = Add<CTplPointFree>(*style, CPoint(1000, 1000));
    ref->SetVisible(1);
    // The label shows the angle with its sign turned: y grows downwards, so a stored 45.5 turns
    // clockwise on the screen and reads -45.5. Zero must come out without a minus sign, and
    // positive is 1 only for an angle above zero.
    const struct {
        double angle;
        const char* text;
        int positive;
    } rows[] = {{-30.0, "30", 0}, {45.5, "-45.5", 1}, {0.0, "0", 0}};
    for (const auto& r : rows) {
        auto* p = Add<CTplPointPolar15>(*style);
        p->SetConstruction(ref, Length(style.get(), 200), r.angle);
        std::string text;
        CPoint vertex, zero, at;
        // Starts at a value that is neither 0 nor 1, so a call that leaves it alone fails.
        int positive = -1;
        p->GetLabelAngle(&p->GetAngleLabel(), text, vertex, zero, at, positive);
        EXPECT_EQ(text, r.text);
        EXPECT_EQ(positive, r.positive);
        EXPECT_EQ(vertex, CPoint(1000, 1000));
        // The zero arm ends at the distance along x from the reference, 1000 + 200, whatever the
        // angle is.
        EXPECT_EQ(zero, CPoint(1200, 1000));
    }
    // Labels show when both points show; 16 and 17 never show the angle.
    auto* shown = Add<CTplPointPolar15>(*style);
    auto* quiet = Add<CTplPointPolar17>(*style);
    for (CTplPointPolar* p : {static_cast<CTplPointPolar*>(shown), static_cast<CTplPointPolar*>(quiet)}) {
        p->SetConstruction(ref, Length(style.get(), 200), 30.0);
        // The point is made visible before its labels are asked for, because ShowLabels(1) has an
        // effect only while both the point and its reference show.
        p->SetVisible(1);
        p->ShowLabels(1);
    }
    EXPECT_EQ(shown->GetAngleLabel().IsShown(), 1);
    EXPECT_EQ(quiet->GetAngleLabel().IsShown(), 0);
    EXPECT_EQ(quiet->AreLabelsShown(), 1);
    ref->SetVisible(0);
    // Asked for again with the reference hidden, the labels go off: the request is not enough by
    // itself.
    shown->ShowLabels(1);
    EXPECT_EQ(shown->AreLabelsShown(), 0);
    std::string text;
    CPoint from, to;
    // The line and its text can be had even while the labels are not shown.
    shown->GetLabelLine(&shown->GetDistanceLabel(), text, from, to);
    EXPECT_EQ(from, CPoint(1000, 1000));
    EXPECT_FALSE(text.empty());
}

TEST_F(TemplatePointTest, LineCircleCrossings) {
    auto style = ThreeSizes();
    auto* centre = GradedPoint(*style, {0, 0}, kShift);
    const auto line = [&style](CPoint a, CPoint b) {
        return Add<CTplLine>(*style, 0, 1, GradedPoint(*style, a, kShift), GradedPoint(*style, b, kShift));
    };
    auto* level = line({-1000, 0}, {1000, 0});
    auto* upright = line({0, -1000}, {0, 1000});
    auto* tangent = line({-1000, 500}, {1000, 500});
    // The choice runs from 1 to 2 here, not from 0 as with two circles. Choice 1 is the crossing
    // with the larger x, or with the larger y on an upright line. At y = 500 the line only touches
    // the circle of radius 500, so both choices agree.
    const struct {
        const char* name;
        CTplLine* line;
        int radius, choice;
        CPoint expected;
    } rows[] = {
        {"level, 1: larger x", level, 500, 1, {500, 0}},
        {"level, 2", level, 500, 2, {-500, 0}},
        {"upright, 1: larger y", upright, 500, 1, {0, 500}},
        {"tangent, 1", tangent, 500, 1, {0, 500}},
        {"tangent, 2", tangent, 500, 2, {0, 500}},
    };
    for (const auto& r : rows) {
        auto* p = Add<CTplPointLineCircle>(*style, centre, r.line, Length(style.get(), r.radius), r.choice);
        for (int s = 0; s < 3; ++s) {
            SCOPED_TRACE(testing::Message() << r.name << " size " << s);
            const CAt at = Solve(p, s);
            EXPECT_EQ(at.result, 1);
            EXPECT_EQ(at.p, Shifted(r.expected, s));
        }
    }
    // Radius 0: the line's first end at the base size, that elsewhere with 0.
    auto* none = Add<CTplPointLineCircle>(*style, centre, level, Length(style.get(), 0), 1);
    EXPECT_EQ(Solve(none, 1).result, 1);
    EXPECT_EQ(Solve(none, 1).p, CPoint(-1000, 0));
    EXPECT_EQ(Solve(none, 2).result, 0);
    EXPECT_EQ(Solve(none, 2).p, CPoint(-1000, 0));
}

// A file of every construction here, read in every size.
CTksFile ConstructionFile() {
    CTksFile f;
    // Each call returns the index of the element it adds, and later records refer to these. The
    // first five take 0 to 4.
    const int a = f.FreePoint(0, 0);
    const int b = f.FreePoint(1000, 0);
    const int c = f.FreePoint(500, 500);
    const int ab = f.Line(a, b);
    const int curve = f.Spline({a, c, b});
    CTksFormula r;
    r.constant = 1000;
    CTksFormula d;
    d.constant = 100;
    // The test below looks elements up by the indices noted here, so a new construction belongs at
    // the end; one put in between would move all that follow.
    f.CircleCircle(a, r, b, r, 0);                  // 5
    f.IndexPoint(11, {ab, curve, 1});               // 6
    // The curve is crossed with itself. The record has to be read, but the table of expected
    // points below leaves element 7 out.
    f.IndexPoint(12, {curve, curve, 1});            // 7
    f.IndexPoint(13, {c, a, b});                    // 8
    f.IndexPoint(14, {c, b});                       // 9
    f.Polar(15, a, d, 90.0);                        // 10
    f.Polar(16, a, d, 0.0);                         // 11
    f.Polar(17, a, d, 180.0);                       // 12
    f.PolarDir(c, d, a, b, 0.0);                    // 13
    f.IndexPoint(19, {c, a, b});                    // 14
    f.LineCircle(a, ab, d, 1);                      // 15
    // The two points alternate with their flags: x comes from c and y from b, which gives (500,
    // 0).
    f.IndexPoint(22, {c, 0, b, 1});                 // 16
    return f;
}

TEST_F(TemplatePointTest, RecordsReadInEverySize) {
    CReadResult result;
    auto style = ReadTks(ConstructionFile().Bytes(), &result);
    ASSERT_TRUE(style) << result.messageId;
    ASSERT_EQ(style->GetElementCount(), 17);
    // Worked from a (0, 0), b (1000, 0) and c (500, 500): 6 is the point where line and curve both
    // begin; 8 is c mirrored about the x axis; 9 is 2b - c = (1500, -500); 13 is c moved by 100
    // from a towards b. The free points are not graded and the lengths are constants, so every
    // size expects the same.
    const struct {
        int index;
        CPoint expected;
    } rows[] = {{5, {500, -866}}, {6, {0, 0}},     {8, {500, -500}}, {9, {1500, -500}},
                {10, {0, 100}},   {11, {100, 0}},  {12, {-100, 0}},  {13, {600, 500}},
                {14, {500, 0}},   {15, {100, 0}},  {16, {500, 0}}};
    for (const auto& r : rows) {
        for (int s = 0; s < 3; ++s) {
            SCOPED_TRACE(testing::Message() << "element " << r.index << " size " << s);
            EXPECT_EQ(Solve(style->GetPointAt(r.index), s).p, r.expected);
        }
    }
}

// Writes the construction seed of the template reader's fuzz target into the folder given to --write-files.
VL_FILE_WRITER_F(TemplatePointTest, WriteSeedCorpus) {
    // These are the same bytes that the test above reads and checks, so a change to the
    // constructions reaches the seed as well.
    const std::vector<BYTE> bytes = ConstructionFile().Bytes();
    std::ofstream out(std::string(dir) + "/points-123.tks", std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace
