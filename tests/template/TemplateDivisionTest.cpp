// The points at a ratio of a span or at a distance along it, in every size:
// segments, lines, open and closed curves; their labels' visibility; the
// records read from a file, with the directions old files derive.
#include "template/TksWriter.h"
#include "TplFixtures.h"

#include "template/curves/TplCurveSpline.h"
#include "template/elements/TplLine.h"
#include "template/points/TplPointDivisions.h"
#include "common/FileWriters.h"

#include <fstream>
#include <functional>
#include <map>

namespace {

using TemplateDivisionTest = TemplateTest;

// Each row's point, built in a style of its own, lies at `expected` shifted
// with the references in every size.
struct CRow {
    const char* name;
    // The point belongs to the style passed in and is used only while that style lives, within one
    // turn of the loop in ExpectRows.
    std::function<CTplPoint*(CTplStyle&)> make;
    // The place before any shift. ExpectRows passes it through Shifted for each size, so {0, 0}
    // stands for the from point moved with its size, not for a fixed origin.
    CPoint expected;
};

void ExpectRows(const std::vector<CRow>& rows) {
    for (const CRow& r : rows) {
        // A new style for each row keeps the elements of one row from being found or referred to
        // by another.
        auto style = ThreeSizes();
        CTplPoint* point = r.make(*style);
        for (int s = 0; s < 3; ++s) {
            SCOPED_TRACE(testing::Message() << r.name << ", size " << s);
            const CAt at = Solve(point, s);
            // Expectations rather than assertions, so one wrong size does not hide the results of
            // the other sizes and rows.
            EXPECT_EQ(at.result, 1);
            EXPECT_EQ(at.p, Shifted(r.expected, s));
        }
    }
}

// Both ends take the same shift, so the span keeps its length and slope in every size and only its
// place changes. Results are rounded to the nearest unit: 1 of 3 on (0,0)-(100,50) is 33.3 and
// 16.7, which gives (33,17).
CTplPoint* Ratio(CTplStyle& style, CPoint from, CPoint to, int parts, int part) {
    auto* p = Add<CTplPointRatio>(style);
    p->SetParts(parts, part);
    p->SetReferences(GradedPoint(style, from, kShift), GradedPoint(style, to, kShift));
    return p;
}

// A fraction is not held to the span, unlike a part number above the number of parts: 1.5 of
// (100,50) gives (150,75), and -0.5 gives (-50,-25).
CTplPoint* RatioFraction(CTplStyle& style, CPoint from, CPoint to, double fraction) {
    auto* p = Add<CTplPointRatio>(style);
    p->SetFraction(fraction);
    p->SetReferences(GradedPoint(style, from, kShift), GradedPoint(style, to, kShift));
    return p;
}

// A line (0,0)-(100,0) and a point on it measured from one end.
template <class T>
T* OnLine(CTplStyle& style, int fromSecond) {
    auto* a = GradedPoint(style, {0, 0}, kShift);
    auto* b = GradedPoint(style, {100, 0}, kShift);
    auto* line = Add<CTplLine>(style, 0, 1, a, b);
    auto* p = Add<T>(style);
    // The from point must be one of the line's own ends, because it also decides which way the
    // measure runs. From b, a ratio of 0.25 goes back from 100 to 75, and a distance of 30 goes
    // back to 70.
    p->SetReferences(line, fromSecond ? b : a);
    return p;
}

// `toward` gives only the direction and does not limit the distance: 250 on a span of 100 lands at
// 250, and a negative d goes behind the from point.
CTplPoint* Distance(CTplStyle& style, CPoint from, CPoint toward, int d) {
    auto* p = Add<CTplPointDistance>(style);
    p->SetFormula(Length(&style, d));
    p->SetReferences(GradedPoint(style, from, kShift), GradedPoint(style, toward, kShift));
    return p;
}

// An L (0,0)-(100,0)-(100,100) or the square (0,0)-(100,0)-(100,100)-(0,100).
std::vector<CTplPoint*> CurvePoints(CTplStyle& style, int square) {
    // Each side is 100 long, so the L measures 200 and the closed square 400. Half of the L is
    // therefore its corner, and a quarter of the square is exactly one corner further on.
    std::vector<CTplPoint*> points{GradedPoint(style, {0, 0}, kShift), GradedPoint(style, {100, 0}, kShift),
                                   GradedPoint(style, {100, 100}, kShift)};
    if (square) points.push_back(GradedPoint(style, {0, 100}, kShift));
    return points;
}

// Works for the types whose SetReferences takes a curve, a from point and a direction. The two
// optional outputs are for callers that must refer to the same curve or points again. A fromIndex
// of 3 is valid only for the square, since the L has three points.
template <class T>
T* AlongCurve(CTplStyle& style, int square, int fromIndex, int direction, CTplCurve** curveOut = nullptr,
              std::vector<CTplPoint*>* pointsOut = nullptr) {
    const std::vector<CTplPoint*> points = CurvePoints(style, square);
    // Both branches are cast to the base type because a conditional expression cannot join
    // pointers to two unrelated classes.
    CTplCurve* curve = square ? static_cast<CTplCurve*>(Add<CClosedPoly>(style, points))
                              : static_cast<CTplCurve*>(Add<COpenPoly>(style, points));
    auto* p = Add<T>(style);
    // Direction 1 follows the stored order of the points and 0 goes against it. At an end of an
    // open curve only one way exists, so there the rows get the same place from either value.
    p->SetReferences(curve, points[static_cast<std::size_t>(fromIndex)], direction);
    if (curveOut) *curveOut = curve;
    if (pointsOut) *pointsOut = points;
    return p;
}

// On the square from index 1, a quarter is 100 units: direction 1 goes up to (100,100), direction
// 0 goes back to (0,0).
CTplPoint* CurveRatio(CTplStyle& style, int square, int fromIndex, int direction, double fraction) {
    auto* p = AlongCurve<CTplPointCurveRatio>(style, square, fromIndex, direction);
    p->SetFraction(fraction);
    return p;
}

CTplPoint* CurveDistance(CTplStyle& style, int square, int fromIndex, int direction, int d) {
    auto* p = AlongCurve<CTplPointCurveDistance>(style, square, fromIndex, direction);
    p->SetFormula(Length(&style, d));
    return p;
}

TEST_F(TemplateDivisionTest, RatioPointsOnSegmentsLinesAndCurves) {
    ExpectRows({
        {"1 of 3", [](CTplStyle& s) { return Ratio(s, {0, 0}, {100, 50}, 3, 1); }, {33, 17}},
        {"3 of 3", [](CTplStyle& s) { return Ratio(s, {0, 0}, {100, 50}, 3, 3); }, {100, 50}},
        {"4 of 3", [](CTplStyle& s) { return Ratio(s, {0, 0}, {100, 50}, 3, 4); }, {0, 0}},
        {"1 of 0", [](CTplStyle& s) { return Ratio(s, {0, 0}, {100, 50}, 0, 1); }, {0, 0}},
        {"fraction 1.5", [](CTplStyle& s) { return RatioFraction(s, {0, 0}, {100, 50}, 1.5); }, {150, 75}},
        {"fraction -0.5", [](CTplStyle& s) { return RatioFraction(s, {0, 0}, {100, 50}, -0.5); }, {-50, -25}},
        {"line, 0.25 from the first end",
         [](CTplStyle& s) {
             auto* p = OnLine<CTplPointLineRatio>(s, 0);
             p->SetFraction(0.25);
             return p;
         },
         {25, 0}},
        {"line, 0.25 from the second end",
         [](CTplStyle& s) {
             auto* p = OnLine<CTplPointLineRatio>(s, 1);
             p->SetFraction(0.25);
             return p;
         },
         {75, 0}},
        {"open curve, half", [](CTplStyle& s) { return CurveRatio(s, 0, 0, 1, 0.5); }, {100, 0}},
        {"open curve, 2.0", [](CTplStyle& s) { return CurveRatio(s, 0, 0, 1, 2.0); }, {100, 100}},
        {"open curve, -1.0", [](CTplStyle& s) { return CurveRatio(s, 0, 0, 1, -1.0); }, {0, 0}},
        {"open curve from its last point, a quarter", [](CTplStyle& s) { return CurveRatio(s, 0, 2, 1, 0.25); },
         {100, 50}},
        {"closed, 1.0 back at the start", [](CTplStyle& s) { return CurveRatio(s, 1, 1, 1, 1.0); }, {100, 0}},
        {"closed, a quarter forwards", [](CTplStyle& s) { return CurveRatio(s, 1, 1, 1, 0.25); }, {100, 100}},
        {"closed, a quarter backwards", [](CTplStyle& s) { return CurveRatio(s, 1, 1, 0, 0.25); }, {0, 0}},
        {"between two points, half",
         [](CTplStyle& s) {
             std::vector<CTplPoint*> points;
             auto* p = AlongCurve<CTplPointCurveRatioEx>(s, 0, 0, 1, nullptr, &points);
             // The end must be a point of the same curve, hence the points handed back by
             // AlongCurve. From the first to the third the way is 200 long, so half of it ends on
             // the corner.
             p->SetTo(points[2]);
             p->SetFraction(0.5);
             return p;
         },
         {100, 0}},
    });
}

// One unit towards (3,4) is (0.6,0.8) and rounds to (1,1). Coincident points have no direction,
// and the result is still 1 with the from point as the place. On curves the distance follows the
// corners: 150 from the start of the L is 100 along and 50 up. A distance of 1000 stops at the
// last point, where a segment would run on.
TEST_F(TemplateDivisionTest, DistancePointsOnSegmentsLinesAndCurves) {
    ExpectRows({
        {"0 on the from point", [](CTplStyle& s) { return Distance(s, {0, 0}, {100, 0}, 0); }, {0, 0}},
        {"250 beyond", [](CTplStyle& s) { return Distance(s, {0, 0}, {100, 0}, 250); }, {250, 0}},
        {"-50 behind", [](CTplStyle& s) { return Distance(s, {0, 0}, {100, 0}, -50); }, {-50, 0}},
        {"1 towards (3,4)", [](CTplStyle& s) { return Distance(s, {0, 0}, {3, 4}, 1); }, {1, 1}},
        {"coincident points", [](CTplStyle& s) { return Distance(s, {7, 7}, {7, 7}, 40); }, {7, 7}},
        {"line, 30 from the first end",
         [](CTplStyle& s) {
             auto* p = OnLine<CTplPointLineDistance>(s, 0);
             p->SetFormula(Length(&s, 30));
             return p;
         },
         {30, 0}},
        {"line, 30 from the second end",
         [](CTplStyle& s) {
             auto* p = OnLine<CTplPointLineDistance>(s, 1);
             p->SetFormula(Length(&s, 30));
             return p;
         },
         {70, 0}},
        {"open curve, 150", [](CTplStyle& s) { return CurveDistance(s, 0, 0, 1, 150); }, {100, 50}},
        {"open curve, past the end", [](CTplStyle& s) { return CurveDistance(s, 0, 0, 1, 1000); }, {100, 100}},
        {"open curve from the first point, direction 0", [](CTplStyle& s) { return CurveDistance(s, 0, 0, 0, 150); },
         {100, 50}},
        {"closed, round the corner", [](CTplStyle& s) { return CurveDistance(s, 1, 1, 1, 150); }, {50, 100}},
        {"with a toward point",
         [](CTplStyle& s) {
             std::vector<CTplPoint*> points;
             auto* p = AlongCurve<CTplPointCurveDistanceEx>(s, 0, 0, 1, nullptr, &points);
             // The third point only tells which way to go along the curve; the 50 units still
             // count from the first point and end on the first side.
             p->SetToward(points[2]);
             p->SetFormula(Length(&s, 50));
             return p;
         },
         {50, 0}},
    });
}

TEST_F(TemplateDivisionTest, MissingReferencesAndPointsOffTheCurveKeepThePosition) {
    auto style = ThreeSizes();
    CTplCurve* curve = nullptr;
    std::vector<CTplPoint*> points;
    auto* p = AlongCurve<CTplPointCurveDistance>(*style, 0, 0, 1, &curve, &points);
    p->SetFormula(Length(style.get(), 50));
    CPoint at;
    // The point has to work first, so that the 0 further down can only come from the changed
    // reference. In size 1 the graded points stand unshifted, which is why plain coordinates are
    // compared here and below.
    ASSERT_EQ(p->GetPosition(1, at), 1);
    EXPECT_EQ(at, CPoint(50, 0));
    // The from point leaves the curve's line: no place on it.
    auto* off = Add<CTplPointFree>(*style, CPoint(40, 40));
    // (40,40) is 40 units from the nearest side of the L. The reference is accepted as it is, and
    // the failure appears only when the position is solved.
    p->SetReferences(curve, off, 1);
    EXPECT_EQ(Solve(p, 1).result, 0);
    auto* ratio = Add<CTplPointRatio>(*style);
    ratio->SetParts(2, 1);
    // The parts are valid, 1 of 2, so the null second reference alone makes the solve return 0.
    ratio->SetReferences(points[0], nullptr);
    EXPECT_EQ(Solve(ratio, 1).result, 0);
}

TEST_F(TemplateDivisionTest, LabelsShowWhileBothPointsDoAndNeverForFractions) {
    auto style = ThreeSizes();
    auto* from = Add<CTplPointFree>(*style, CPoint(0, 0));
    auto* to = Add<CTplPointFree>(*style, CPoint(100, 0));
    from->SetVisible(1);
    to->SetVisible(1);
    auto* distance = Add<CTplPointDistance>(*style);
    distance->SetFormula(Length(style.get(), 30));
    distance->SetReferences(from, to);
    distance->SetVisible(1);
    auto* ratio = Add<CTplPointRatio>(*style);
    ratio->SetParts(3, 1);
    ratio->SetReferences(from, to);
    ratio->SetVisible(1);
    distance->ShowLabels(1);
    ratio->ShowLabels(1);
    EXPECT_EQ(distance->AreLabelsShown(), 1);
    EXPECT_EQ(ratio->AreLabelsShown(), 1);
    std::string text;
    CPoint a, b;
    // The label's line runs from the from point to the computed point, not to the reference beyond
    // it, so b is (30,0). A length of 30 reads as 0.03, which is a thousand units to one display
    // unit.
    distance->GetLabelLine(&distance->GetLabel(), text, a, b);
    EXPECT_EQ(text, "0.03");  // in the drafting display unit
    EXPECT_EQ(a, CPoint(0, 0));
    EXPECT_EQ(b, CPoint(30, 0));
    int parts = 0;
    // A ratio's label spans both references instead, together with the number of parts, so b is
    // the far end (100,0).
    ratio->GetLabelSpan(nullptr, parts, a, b);
    EXPECT_EQ(parts, 3);
    EXPECT_EQ(b, CPoint(100, 0));

    from->SetVisible(0);
    // The labels are asked for again after the change, so the check covers a new request made
    // while one reference is hidden.
    distance->ShowLabels(1);
    ratio->ShowLabels(1);
    EXPECT_EQ(distance->AreLabelsShown(), 0);
    EXPECT_EQ(ratio->AreLabelsShown(), 0);
    from->SetVisible(1);
    // Both references are shown again, which leaves the fraction as the only reason for the label
    // to stay off.
    ratio->SetFraction(0.5);
    ratio->ShowLabels(1);
    EXPECT_EQ(ratio->AreLabelsShown(), 0);
    distance->ShowLabels(0);
    EXPECT_EQ(distance->AreLabelsShown(), 0);
}

// A file of every division point over a line and a straight open spline.
CTksFile DivisionFile(int version) {
    CTksFile f;
    f.version = version;
    // Elements get their index in the order they are written: three points, the line at 3, the
    // spline at 4, then the division points from 5 to 14. The tests below address them by these
    // numbers, so a new record belongs at the end.
    const int a = f.FreePoint(0, 0);
    const int b = f.FreePoint(1000, 0);
    const int c = f.FreePoint(2000, 0);
    const int ab = f.Line(a, b);
    // The points lie on one straight line, so lengths along the spline are plain differences in x,
    // 2000 in all.
    const int curve = f.Spline({a, b, c});
    CTksFormula d;
    d.constant = 250;
    // The last argument chooses between parts and fraction: 1 takes 1 of 4, which is 250, and 0 in
    // the next record takes 0.1 back from b, which is 900.
    f.RatioPoint(3, a, b, 4, 1, 0.0, 1);                  // 5
    f.RatioPoint(4, ab, b, 0, 0, 0.1, 0);                 // 6
    f.CurveRatio(5, {curve, a}, 1, 0, 0, 0.75, 0);        // 7
    f.CurveRatio(5, {curve, c}, 0, 0, 0, 0.25, 0);        // 8
    f.DistancePoint(6, a, b, d);                          // 9
    f.DistancePoint(7, ab, b, d);                         // 10
    f.CurveDistance(8, {curve, a}, 1, d);                 // 11
    f.CurveDistance(8, {curve, b}, 1, d);                 // 12
    // The stored direction 0 goes against the order of a and c on purpose: version 123 keeps it,
    // while version 108 derives 1. Half of the stretch is 1000 either way.
    f.CurveRatio(35, {curve, a, c}, 0, 2, 1, 0.0, 1);     // 13
    f.CurveDistance(36, {curve, a, c}, 1, d);             // 14
    return f;
}

TEST_F(TemplateDivisionTest, RecordsReadInEveryVersionAndSize) {
    for (const int version : {101, 108, 123}) {
        SCOPED_TRACE(testing::Message() << "version " << version);
        CReadResult result;
        auto style = ReadTks(DivisionFile(version).Bytes(), &result);
        ASSERT_TRUE(style) << result.messageId;
        // The count is asserted because the rows below reach elements by index.
        ASSERT_EQ(style->GetElementCount(), 15);
        // Element 12 is left out. It starts from the middle point at 1000 and goes 250 in its
        // direction, which is 0 in version 108 and 1 in version 123, so no single place fits all
        // versions.
        const struct {
            int index;
            CPoint expected;
        } rows[] = {{5, {250, 0}},    {6, {900, 0}},    {7, {1500, 0}}, {8, {1500, 0}}, {9, {250, 0}},
                    {10, {750, 0}},   {11, {250, 0}},   {13, {1000, 0}},  {14, {250, 0}}};
        for (const auto& r : rows)
            for (int s = 0; s < 3; ++s) {
                SCOPED_TRACE(testing::Message() << "element " << r.index << " size " << s);
                EXPECT_EQ(Solve(style->GetPointAt(r.index), s).p, r.expected);
            }
    }
}

TEST_F(TemplateDivisionTest, OldFilesTakeTheirDirectionsFromTheStoredPoints) {
    // Version 108 stores none: the points derive theirs; 123 keeps the stored ones.
    const struct {
        int version;
        int index;
        int expected;
    } rows[] = {
        {108, 7, 1},  // 5 from the first point
        {108, 8, 0},  // 5 from the last point
        {108, 11, 1}, // 8 from the first point
        {108, 12, 0}, // 8 from the middle point
        {108, 13, 1}, // 35: the from point met before the to point
        {108, 14, 1}, // 36: the from point met before the toward point
        {123, 7, 1},  {123, 8, 0}, {123, 11, 1}, {123, 12, 1}, {123, 13, 0}, {123, 14, 1},
    };
    std::map<int, std::unique_ptr<CTplStyle>> styles;
    for (const int version : {108, 123}) styles[version] = ReadTks(DivisionFile(version).Bytes());
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "version " << r.version << " element " << r.index);
        // Indexing the map with a version that was not read would add an empty entry, and a failed
        // read leaves one too; both stop here before the pointer is used.
        ASSERT_TRUE(styles[r.version]);
        CTplElement* e = styles[r.version]->GetElementAt(r.index);
        // -1 matches no expected value, so an element of any other type fails the comparison. The
        // casts also accept classes derived from the two named ones.
        int direction = -1;
        if (auto* ratio = dynamic_cast<CTplPointCurveRatio*>(e)) direction = ratio->GetDirection();
        if (auto* distance = dynamic_cast<CTplPointCurveDistance*>(e)) direction = distance->GetDirection();
        EXPECT_EQ(direction, r.expected);
    }
}

// A loop drawn as one open spline whose ends meet: the ratio point between
// its first point and its third lies on the part the stored points run
// through, as a current file's point with the way forward does, and not on
// the part round the other way.
TEST_F(TemplateDivisionTest, OldRatioBetweenTwoPointsOfALoopTakesThePartInStoredOrder) {
    const auto loopFile = [](int version, int direction) {
        CTksFile f;
        f.version = version;
        const int a = f.FreePoint(0, 0);
        const int b = f.FreePoint(1000, 0);
        const int c = f.FreePoint(1000, 1000);
        const int d = f.FreePoint(0, 1000);
        // The first point is listed again as the last, so the ends meet while the curve itself
        // stays an open spline. Two ways then lead from a to c: through b or through d.
        const int curve = f.Spline({a, b, c, d, a});
        f.CurveRatio(35, {curve, a, c}, direction, 0, 0, 0.5, 0);  // 5
        return f.Bytes();
    };
    // The old file stores the same 0 as the backward one and differs from it only in its version,
    // so agreeing with the forward file shows that the stored direction was not used.
    auto old = ReadTks(loopFile(108, 0));
    auto forward = ReadTks(loopFile(123, 1));
    auto backward = ReadTks(loopFile(123, 0));
    ASSERT_TRUE(old && forward && backward);
    for (int s = 0; s < old->GetSizeCount(); ++s) {
        SCOPED_TRACE(testing::Message() << "size " << s);
        const CAt at = Solve(old->GetPointAt(5), s);
        ASSERT_EQ(at.result, 1);
        EXPECT_EQ(at.p, Solve(forward->GetPointAt(5), s).p);
        EXPECT_NE(at.p, Solve(backward->GetPointAt(5), s).p);
        // Halfway along a, b, c lies near b, not near d.
        EXPECT_GT(at.p.x, at.p.y);
    }
}

// Writes the division seeds of the template reader's fuzz target into the folder given to --write-files.
VL_FILE_WRITER_F(TemplateDivisionTest, WriteSeedCorpus) {
    for (const int version : {101, 108, 123}) {
        const std::vector<BYTE> bytes = DivisionFile(version).Bytes();
        // Binary mode keeps the bytes from being changed by newline translation. The stream
        // creates no folder, so `dir` has to exist already.
        std::ofstream out(std::string(dir) + "/divisions-" + std::to_string(version) + ".tks", std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
}

}  // namespace
