// Editing a template: its measurements, and the points of curves with the
// copies derived from them, also where a damaged file lets copies and moved
// points lead back to themselves.
#include "template/TksWriter.h"
#include "TplFixtures.h"

#include "template/TplSizes.h"
#include "template/curves/TplCurveRound.h"
#include "template/curves/TplCurvePolyline.h"
#include "template/curves/TplCurveSpline.h"
#include "template/elements/TplLine.h"
#include "template/TplSettings.h"
#include "template/pieces/TplPiece.h"
#include "template/points/TplPointCrossings.h"
#include "template/points/TplPointDivisions.h"
#include "template/points/TplPointTransforms.h"

#include "platform/RecordingDC.h"

#include <memory>
#include <tuple>

namespace {

using TemplateEditTest = TemplateTest;

// The names in their stored order, so that one comparison of vectors checks order, count and
// content together.
std::vector<std::string> Names(const CTplStyle& style) {
    std::vector<std::string> names;
    for (int i = 0; i < style.GetMeasureCount(); ++i) names.push_back(style.GetMeasureAt(i)->GetName());
    return names;
}

TEST_F(TemplateEditTest, MeasurementsInsertMoveFindAndRemove) {
    auto style = ThreeSizes();
    // This style serves only the lookups after the loop; each row edits a style of its own and
    // starts from the same two names.
    style->AddMeasure("waist");
    style->AddMeasure("hip");
    const struct {
        const char* name;
        // A plain function pointer, so an edit can capture nothing and works only on the style it
        // is given.
        void (*edit)(CTplStyle&);
        std::vector<std::string> expected;
    } rows[] = {
        {"at the head", [](CTplStyle& s) { s.AddMeasureAtHead("bust"); }, {"bust", "waist", "hip"}},
        {"before a name", [](CTplStyle& s) { s.InsertMeasureBefore("hip", "seat"); }, {"waist", "seat", "hip"}},
        {"before a missing name", [](CTplStyle& s) { s.InsertMeasureBefore("neck", "seat"); }, {"waist", "hip", "seat"}},
        {"after a name", [](CTplStyle& s) { s.InsertMeasureAfter("waist", "seat"); }, {"waist", "seat", "hip"}},
        {"at -1", [](CTplStyle& s) { s.InsertMeasureAt(-1, "seat"); }, {"seat", "waist", "hip"}},
        {"at the count", [](CTplStyle& s) { s.InsertMeasureAt(2, "seat"); }, {"waist", "hip", "seat"}},
        {"past the count", [](CTplStyle& s) { s.InsertMeasureAt(9, "seat"); }, {"waist", "hip", "seat"}},
        {"moved to the front", [](CTplStyle& s) { s.MoveMeasure(0, 1); }, {"hip", "waist"}},
        {"the first of two names removed",
         [](CTplStyle& s) {
             // There are now two measurements named waist, one before hip and one after it.
             // Removing by name takes the first, which leaves hip before waist; taking the last
             // would leave waist before hip.
             s.AddMeasure("waist")->SetValue(0, 7);
             s.RemoveMeasure("waist", 1);
         },
         {"hip", "waist"}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        auto copy = ThreeSizes();
        copy->AddMeasure("waist");
        copy->AddMeasure("hip");
        r.edit(*copy);
        EXPECT_EQ(Names(*copy), r.expected);
    }
    // Starts at 0 so that the -1 below can only have been written by the failed search.
    int index = 0;
    EXPECT_EQ(style->FindMeasureByName("neck", &index), nullptr);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(style->SetMeasureValueByName("hip", 2, 980, 1), 1);
    int value = 0;
    ASSERT_EQ(style->GetMeasureValueByName("hip", 2, value), 1);
    EXPECT_EQ(value, 980);
    // Three sizes are numbered 0 to 2, so 3 is out of range and the call reports 0. An unknown
    // name does the same on the next line and adds nothing.
    EXPECT_EQ(style->GetMeasureValueByName("hip", 3, value), 0);
    EXPECT_EQ(style->SetMeasureValueByName("neck", 0, 1, 0), 0);
}

// A spline through four points on a row and a copy of it mirrored through a
// centre, the copy's points the mirrored points.
struct CMirroredCopy {
    // Mirroring through the centre (0,500) takes (x,y) to (-x,1000-y), so the image of (100,0) is
    // (-100,1000). The tests below work out their expected places with this rule.
    explicit CMirroredCopy(CTplStyle& style) : row(FreePoints(style, {{0, 0}, {100, 0}, {200, 0}, {300, 0}})) {
        spline = new CTplCurveSpline(&style, 3, 0, 1, row);
        style.AddElement(spline);
        centre = Add<CTplPointFree>(style, CPoint(0, 500));
        // Images are made in the order of the row, so images[i] is always the mirror of row[i].
        for (CTplPoint* p : row) images.push_back(Add<CTplPointMirrorPoint>(style, p, centre));
        // The last argument names the source curve. That link, and not the shared geometry, makes
        // the second spline a copy that follows edits of the first.
        copy = new CTplCurveSpline(&style, 3, 0, 1, images, nullptr, nullptr, spline);
        style.AddElement(copy);
    }
    std::vector<CTplPoint*> row;
    CTplCurveSpline* spline = nullptr;
    CTplPoint* centre = nullptr;
    std::vector<CTplPoint*> images;
    CTplCurveSpline* copy = nullptr;
};

TEST_F(TemplateEditTest, CurvePointsGoIntoTheCopiesAndShortCurvesGoWhole) {
    auto style = ThreeSizes();
    const CMirroredCopy m(*style);
    // The names are bound to references into m and nothing is copied. Edits to the curves do not
    // touch these vectors, so they keep the points as they were built and serve for comparison
    // afterwards.
    const auto& [row, spline, centre, images, copy] = std::tie(m.row, m.spline, m.centre, m.images, m.copy);

    CTplPoint* added = Add<CTplPointFree>(*style, CPoint(50, 10));
    // The second argument is the point that the new one follows, so it arrives at index 1.
    style->InsertCurvePoint(spline, row[0], added);
    std::vector<CTplPoint*> points;
    spline->GetPoints(points);
    ASSERT_EQ(points.size(), 5u);
    EXPECT_EQ(points[1], added);
    copy->GetPoints(points);
    ASSERT_EQ(points.size(), 5u);
    // The copy does not take the added point itself but a mirror of it: (50,10) goes to (-50,990).
    // Its source is the added point, and since that one is free, the image can be moved through
    // it.
    EXPECT_EQ(Solve(points[1], 1).p, CPoint(-50, 990));
    EXPECT_EQ(style->FindTransformSource(points[1]), added);
    EXPECT_EQ(style->IsMovableThroughTransforms(points[1]), 1);

    // Taken out of the copy: out of the source and every copy.
    style->RemoveCurvePoint(copy, points[1]);
    spline->GetPoints(points);
    // Comparing the pointers shows that exactly the first four points are back in their order, not
    // merely that four are left.
    EXPECT_EQ(points, row);
    copy->GetPoints(points);
    EXPECT_EQ(points, images);

    // A circle takes no point; a spline of three goes whole.
    auto* circle = Add<CTplCurveCircle3P>(*style, 0, 1, row[0], row[1], row[2]);
    // The call has to leave the circle as it is, with its three points, rather than fail.
    style->InsertCurvePoint(circle, row[0], added);
    circle->GetPoints(points);
    EXPECT_EQ(points.size(), 3u);
    auto* three = new CTplCurveSpline(style.get(), 3, 0, 1, {row[0], row[1], row[2]});
    style->AddElement(three);
    // Two points would be left, so the curve itself is removed from the style. After this the
    // pointer serves only as a value to look up.
    style->RemoveCurvePoint(three, row[1]);
    EXPECT_EQ(style->FindElement(three), -1);
}

TEST_F(TemplateEditTest, CopiesAndMovedPointsLeadingBackEnd) {
    auto style = ThreeSizes();
    const std::vector<CTplPoint*> row = FreePoints(*style, {{0, 0}, {100, 0}, {200, 0}, {300, 0}});
    // A spline gets its source when it is built, and b does not exist yet when a is made. The
    // placeholder fills that place until it is exchanged for b.
    auto* placeholder = new CTplCurveSpline(style.get(), 3, 0, 1, row);
    style->AddElement(placeholder);
    auto* a = new CTplCurveSpline(style.get(), 3, 0, 1, row, nullptr, nullptr, placeholder);
    style->AddElement(a);
    auto* b = new CTplCurveSpline(style.get(), 3, 0, 1, row, nullptr, nullptr, a);
    style->AddElement(b);
    // a copies b and b copies a.
    a->ReplaceReference(placeholder, b);
    // Without this check the calls below could pass on curves that form no loop at all.
    ASSERT_EQ(a->GetSourceCurve(), b);
    CTplPoint* added = Add<CTplPointFree>(*style, CPoint(50, 0));
    // There is nothing to compare afterwards: a walk from copy to source or from source to copies
    // that did not notice the loop would not return.
    style->InsertCurvePoint(a, row[0], added);
    style->RemoveCurvePoint(b, added);

    // Two mirrors of each other.
    CTplPoint* centre = Add<CTplPointFree>(*style, CPoint(0, 500));
    auto* first = Add<CTplPointMirrorPoint>(*style, row[0], centre);
    auto* second = Add<CTplPointMirrorPoint>(*style, first, centre);
    // The first mirror was built on a free point and now takes the second as its source, so each
    // leads to the other and no free point is left at the end of the chain.
    first->ReplaceReference(row[0], second);
    const CTplPoint* source = style->FindTransformSource(second);
    // Which of the two the search stops at is left open; it only has to stop. With no free point
    // to reach, the image cannot be moved either.
    EXPECT_TRUE(source == first || source == second);
    EXPECT_EQ(style->IsMovableThroughTransforms(second), 0);
}

TEST_F(TemplateEditTest, TheNearestCrossingOfALineOrCurve) {
    auto style = ThreeSizes();
    const auto point = [&](int x, int y) { return static_cast<CTplPoint*>(Add<CTplPointFree>(*style, CPoint(x, y))); };
    const auto line = [&](int x1, int y1, int x2, int y2) {
        auto* l = Add<CTplLine>(*style, 0, 1, point(x1, y1), point(x2, y2));
        // Lines have to be visible to take part in the search, as the hidden one further down
        // shows.
        l->SetVisible(1);
        return l;
    };
    auto* level = line(0, 0, 1000, 0);
    auto* upright = line(500, -100, 500, 100);
    auto* far = line(900, -100, 900, 100);
    // The polyline runs from (200,-100) to (300,100) and so crosses the level line at (250,0),
    // well away from the two upright lines.
    auto* bow = new CTplCurvePolyline(style.get(), 3, 0, 1, {point(200, -100), point(300, 100)});
    style->AddElement(bow);
    bow->SetVisible(1);
    CTplElement* other = nullptr;
    CPoint at;
    double distance = 0;
    // (510,5) is about 11 units from the crossing at (500,0), within the tolerance of 30.
    ASSERT_EQ(style->FindNearestCrossing(level, CPoint(510, 5), 30, &other, &at, &distance), 1);
    EXPECT_EQ(other, upright);
    EXPECT_EQ(at, CPoint(500, 0));
    ASSERT_EQ(style->FindNearestCrossing(level, CPoint(255, 0), 30, &other, &at, &distance), 1);
    EXPECT_EQ(other, bow);
    EXPECT_EQ(at, CPoint(250, 0));
    // The search works from either side: asked for the curve, it gives the line as the other
    // element.
    ASSERT_EQ(style->FindNearestCrossing(bow, CPoint(255, 0), 30, &other, &at, &distance), 1);
    EXPECT_EQ(other, level);
    // Nothing within the tolerance; a hidden line and a switched-off curve take no part.
    EXPECT_EQ(style->FindNearestCrossing(level, CPoint(700, 0), 30, &other, &at, &distance), 0);
    // The place asked next is exactly where this line crosses, so only its being hidden can
    // explain the miss.
    far->SetVisible(0);
    EXPECT_EQ(style->FindNearestCrossing(level, CPoint(900, 0), 30, &other, &at, &distance), 0);
    g_TplSettings.curvesCrossLines = 0;
    // An expectation and not an assertion, because an assertion that fails would leave the test
    // before the setting is put back.
    EXPECT_EQ(style->FindNearestCrossing(level, CPoint(255, 0), 30, &other, &at, &distance), 0);
    // The settings are global and outlive the style, so the value goes back to 1 for the tests
    // that follow.
    g_TplSettings.curvesCrossLines = 1;
}

TEST_F(TemplateEditTest, WhatLiesUnderAPoint) {
    auto style = ThreeSizes();
    const auto point = [&](int x, int y) {
        auto* p = Add<CTplPointFree>(*style, CPoint(x, y));
        p->SetVisible(1);
        return static_cast<CTplPoint*>(p);
    };
    const auto line = [&](CTplPoint* a, CTplPoint* b) {
        auto* l = Add<CTplLine>(*style, 0, 1, a, b);
        l->SetVisible(1);
        return l;
    };
    // The long and the short line both start at o and lie on top of each other from 0 to 100; the
    // upright crosses the long one at (500,0).
    CTplPoint* o = point(0, 0);
    CTplPoint* far = point(1000, 0);
    CTplPoint* near = point(100, 0);
    auto* longLine = line(o, far);
    auto* shortLine = line(o, near);
    auto* upright = line(point(500, -100), point(500, 100));
    CTplElement* hit = nullptr;
    CPoint at;
    double distance = 0;
    // Two lines as near: the shorter one.
    ASSERT_EQ(style->FindNearestLineOrCurve(CPoint(50, 3), 10, -1, &hit, &at, &distance), 1);
    EXPECT_EQ(hit, shortLine);
    ASSERT_EQ(style->FindNearestLineOrCurve(CPoint(700, 3), 10, -1, &hit, &at, &distance), 1);
    EXPECT_EQ(hit, longLine);
    EXPECT_EQ(at, CPoint(700, 0));
    // Same place and tolerance as the hit just above, so the miss comes only from the 2 given in
    // place of -1.
    EXPECT_EQ(style->FindNearestLineOrCurve(CPoint(700, 3), 10, 2, &hit, &at, &distance), 0);
    EXPECT_EQ(style->FindNearestLineOrCurve(CPoint(700, 50), 10, -1, &hit, &at, &distance), 0);
    // Any two shown lines crossing near a point.
    CTplElement* second = nullptr;
    ASSERT_EQ(style->FindNearestCrossingAny(CPoint(505, 5), 20, &hit, &second, &at, &distance), 1);
    EXPECT_EQ(at, CPoint(500, 0));
    // Either line may be reported first, so both orders are accepted.
    EXPECT_TRUE((hit == longLine && second == upright) || (hit == upright && second == longLine));
    // Points: the nearest at the base size, and the ones two lines share.
    EXPECT_EQ(style->FindNearestPointAtBaseSize(CPoint(98, 1), 5), near);
    EXPECT_EQ(style->FindNearestPointAtBaseSize(CPoint(300, 1), 5), nullptr);
    std::vector<CTplPoint*> common;
    EXPECT_EQ(style->CollectCommonPoints(longLine, shortLine, common), 1);
    // The result is the number of points found, and the vector holds the points themselves. Lines
    // that cross without sharing an end, as the short one and the upright might, count for
    // nothing.
    EXPECT_EQ(common, std::vector<CTplPoint*>{o});
    EXPECT_EQ(style->FindCommonPointNear(longLine, shortLine, CPoint(10, 10)), o);
    EXPECT_EQ(style->CollectCommonPoints(shortLine, upright, common), 0);
    // The two lines do cross at (500,0), but no point element stands there: the search returns
    // existing points and makes none.
    EXPECT_EQ(style->FindIntersectionPoint(longLine, upright, CPoint(500, 0)), nullptr);
    EXPECT_EQ(style->FindTextAt(CPoint(0, 0)), nullptr);
    std::vector<CTplElement*> texts;
    EXPECT_EQ(style->CollectTextsInRect(CRect(0, 0, 100, 100), texts), 0);
}

// What is shown of a line is its stretch between the trim points: the shown
// queries see only that, the others the whole line.
TEST_F(TemplateEditTest, ShownQueriesSeeOnlyTheTrimmedStretch) {
    CTksFile f;
    const int a = f.FreePoint(0, 0);
    const int b = f.FreePoint(1000, 0);
    const int m = f.FreePoint(400, 0);
    // Leaning across the level line at 500, inside its box but beyond its trim.
    const int top = f.FreePoint(300, -100);
    const int bottom = f.FreePoint(700, 100);
    // The elements are numbered as written, five points first, so this line is 5 and the leaning
    // one 6.
    f.Line(a, b, 1, 2, 0, 1, a, m);  // shown from 0 to 400 only
    // From (300,-100) to (700,100) the line passes y = 0 at x = 500, which is 100 beyond the end
    // of the shown stretch.
    f.Line(top, bottom);
    auto style = ReadTks(f.Bytes());
    ASSERT_TRUE(style);
    auto* level = style->GetElementAt(5);
    auto* upright = style->GetElementAt(6);
    ASSERT_EQ(level->GetKind(), CTplElement::kLine);
    CTplElement* other = nullptr;
    CTplElement* second = nullptr;
    CPoint at;
    double distance = 0;
    // The queries run while the table is being filled and all write to the same outputs. Only
    // their return values can be compared from the rows, so what they found is asked again after
    // the loop.
    const struct {
        const char* what;
        int whole, shown;
    } rows[] = {
        {"crossing of the line", style->FindNearestCrossing(level, CPoint(450, 0), 60, &other, &at, &distance),
         style->FindNearestCrossingTrimmed(level, CPoint(450, 0), 60, &other, &at, &distance)},
        {"any crossing", style->FindNearestCrossingAny(CPoint(450, 0), 60, &other, &second, &at, &distance),
         style->FindNearestCrossingAnyTrimmed(CPoint(450, 0), 60, &other, &second, &at, &distance)},
        {"line beyond the trim", style->FindNearestLineOrCurve(CPoint(600, 3), 10, -1, &other, &at, &distance),
         style->FindNearestLineOrCurveVisible(CPoint(600, 3), 10, -1, &other, &at, &distance)},
        {"line within the trim", style->FindNearestLineOrCurve(CPoint(300, 3), 10, -1, &other, &at, &distance),
         style->FindNearestLineOrCurveVisible(CPoint(300, 3), 10, -1, &other, &at, &distance)},
    };
    // The crossing at 500 is within 60 of the place asked, so the trimmed search misses it only
    // because of the trim. At (600,3) just the whole line is near enough, and at (300,3) both
    // searches see it.
    const int expected[][2] = {{1, 0}, {1, 0}, {1, 0}, {1, 1}};
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].what);
        EXPECT_EQ(rows[i].whole, expected[i][0]);
        EXPECT_EQ(rows[i].shown, expected[i][1]);
    }
    ASSERT_EQ(style->FindNearestCrossingAnyTrimmed(CPoint(450, 0), 60, &other, &second, &at, &distance), 0);
    EXPECT_EQ(style->FindNearestLineOrCurveVisible(CPoint(300, 3), 10, -1, &other, &at, &distance), 1);
    EXPECT_EQ(other, level);
    EXPECT_EQ(at, CPoint(300, 0));
    EXPECT_NE(upright, nullptr);
}

TEST_F(TemplateEditTest, PicksPreferShownPointsAndPointsOnTwoLines) {
    auto style = ThreeSizes();
    const auto point = [&](int x, int y, int visible) {
        auto* p = Add<CTplPointFree>(*style, CPoint(x, y));
        p->SetVisible(visible);
        return static_cast<CTplPoint*>(p);
    };
    // The order of creation matters: the line with the hidden end comes before the shown point, so
    // the search meets that end first and has to give it up later.
    CTplPoint* hidden = point(100, 0, 0);
    CTplPoint* end = point(-300, 0, 1);
    auto* along = Add<CTplLine>(*style, 0, 1, end, hidden);
    along->SetVisible(1);
    CTplPoint* shown = point(104, 0, 1);
    CTplPoint* corner = point(0, 0, 1);
    auto* down = Add<CTplLine>(*style, 0, 1, corner, point(0, 300, 1));
    down->SetVisible(1);
    auto* side = Add<CTplLine>(*style, 0, 1, end, corner);
    side->SetVisible(1);
    CTplElement* element = nullptr;
    CTplElement* picked = nullptr;
    CPoint at;
    // The line offers its hidden end first and nearer: the shown point, met later, takes its place.
    ASSERT_EQ(style->FindNearestPick(CPoint(101, 0), 10, &element, &picked, &at), 1);
    EXPECT_EQ(picked, shown);
    EXPECT_EQ(at, CPoint(104, 0));
    // Exactly on the hidden end: it stays.
    ASSERT_EQ(style->FindNearestPick(CPoint(100, 0), 10, &element, &picked, &at), 1);
    EXPECT_EQ(picked, hidden);
    EXPECT_EQ(element, along);
    EXPECT_EQ(style->FindNearestPick(CPoint(500, 500), 10, &element, &picked, &at), 0);
    // Points are asked first: as near as the line's end, the shown point wins; nearer, the end.
    ASSERT_EQ(style->FindNearestPoint(CPoint(102, 0), 10, &element, &at), 1);
    EXPECT_EQ(element, shown);
    EXPECT_EQ(at, CPoint(104, 0));
    ASSERT_EQ(style->FindNearestPoint(CPoint(101, 0), 10, &element, &at), 1);
    EXPECT_EQ(element, hidden);
    EXPECT_EQ(style->FindNearestPoint(CPoint(500, 500), 10, &element, &at), 0);

    // On `side` near its two ends: the corner also lies on `down`; the end lies on `along` too,
    // but the corner is nearer.
    CTplPoint* on = nullptr;
    // Both ends are within 400, the corner at 20 units and the other end at 280, and both are
    // shared with another shown line.
    ASSERT_EQ(style->FindPointOnNear(side, CPoint(-20, 0), 400, &on, &at), 1);
    EXPECT_EQ(on, corner);
    EXPECT_EQ(at, CPoint(0, 0));
    // With `down` hidden the corner lies on one shown line only and drops out, so the farther end
    // is taken. A tolerance of 100 then leaves nothing.
    down->SetVisible(0);
    ASSERT_EQ(style->FindPointOnNear(side, CPoint(-20, 0), 400, &on, &at), 1);
    EXPECT_EQ(on, end);
    EXPECT_EQ(style->FindPointOnNear(side, CPoint(-20, 0), 100, &on, &at), 0);
    // The first argument has to be something points can lie on; given a point, the call finds
    // nothing.
    EXPECT_EQ(style->FindPointOnNear(corner, CPoint(0, 0), 100, &on, &at), 0);
}

TEST_F(TemplateEditTest, PointLabelsFoundWhereTheyAreShown) {
    auto style = ThreeSizes();
    auto* from = Add<CTplPointFree>(*style, CPoint(0, 0));
    auto* to = Add<CTplPointFree>(*style, CPoint(1000, 0));
    from->SetVisible(1);
    to->SetVisible(1);
    auto* distance = Add<CTplPointDistance>(*style);
    distance->SetFormula(Length(style.get(), 300));
    distance->SetReferences(from, to);
    distance->SetVisible(1);
    distance->ShowLabels(1);
    const CRect box = distance->GetLabelBounds();
    // The centre of an empty box would say nothing about where the label is, so the test stops
    // here if there is none.
    ASSERT_FALSE(box.IsRectEmpty());
    const CPoint centre = box.CenterPoint();
    CTplPoint* point = nullptr;
    CTplLabel* label = nullptr;
    ASSERT_EQ(style->FindPointLabelAt(centre, &point, &label), 1);
    EXPECT_EQ(point, distance);
    // The address is compared, so the search has to return the label held by the point and not one
    // with equal content.
    EXPECT_EQ(label, &distance->GetLabel());
    // Cleared so that the second search has to set it itself.
    point = nullptr;
    ASSERT_EQ(style->FindNearestPointLabel(centre, 50, &point, &label), 1);
    EXPECT_EQ(point, distance);
    distance->ShowLabels(0);
    EXPECT_EQ(style->FindPointLabelAt(centre, &point, &label), 0);
    EXPECT_EQ(style->FindNearestPointLabel(centre, 50, &point, &label), 0);
}

TEST_F(TemplateEditTest, PiecesSelectionAndNumbering) {
    auto style = ThreeSizes();
    std::vector<CTplPiece*> p;
    for (int i = 0; i < 4; ++i) p.push_back(new CTplPiece(style.get()));
    // The four calls build the order step by step: 1, then 0 1, then 0 1 3, then 0 1 2 3. The
    // positions given to the two inserts are those at the time of the call.
    style->AddPieceTail(p[1]);
    style->AddPieceHead(p[0]);
    style->InsertPieceAfter(1, p[3]);
    style->InsertPieceBefore(2, p[2]);
    // Gives each piece its number in p, so the current order reads as a list of the original
    // numbers. A piece that is not in p would show as 4.
    const auto order = [&] {
        std::vector<int> out;
        for (int i = 0; i < style->GetPieceCount(); ++i)
            out.push_back(static_cast<int>(std::find(p.begin(), p.end(), style->GetPieceAt(i)) - p.begin()));
        return out;
    };
    EXPECT_EQ(order(), (std::vector<int>{0, 1, 2, 3}));
    style->MovePiece(0, 2);  // towards the end: after the target
    EXPECT_EQ(order(), (std::vector<int>{1, 2, 0, 3}));
    // The first number is a position and not a piece: position 3 holds piece 3, which goes before
    // the piece now at 0.
    style->MovePiece(3, 0);  // towards the front: before it
    EXPECT_EQ(order(), (std::vector<int>{3, 1, 2, 0}));
    EXPECT_EQ(style->GetPieceIndex(p[2]), 2);
    EXPECT_EQ(style->GetPieceIndex(nullptr), -1);

    style->AddToSelection(p[0]);
    style->AddToSelection(p[1]);
    style->AddToSelection(p[2]);
    style->MoveSelectionEntry(p[2], 0);
    // The selection has an order of its own, that of adding, which does not follow the order of
    // the pieces in the template.
    EXPECT_EQ(style->Selection(), (std::vector<CTplPiece*>{p[2], p[0], p[1]}));
    // A position past the end is taken as the last one.
    style->MoveSelectionEntry(p[2], 9);
    EXPECT_EQ(style->Selection(), (std::vector<CTplPiece*>{p[0], p[1], p[2]}));
    // A deleted piece leaves the selection too.
    style->DeletePiece(p[1]);
    EXPECT_EQ(style->FindInSelection(p[1]), -1);
    EXPECT_EQ(style->GetPieceCount(), 3);
    style->RemoveFromSelection(p[0]);
    EXPECT_EQ(style->Selection(), (std::vector<CTplPiece*>{p[2]}));
    style->DeleteAllPieces();
    EXPECT_EQ(style->GetPieceCount(), 0);
    EXPECT_TRUE(style->Selection().empty());

    // Numbered elements answer their index at once, and as they stood.
    auto* a = Add<CTplPointFree>(*style, CPoint(0, 0));
    auto* b = Add<CTplPointFree>(*style, CPoint(1, 0));
    style->NumberElements();
    EXPECT_EQ(style->GetElementIndex(b), 1);
    // Without the numbers the index still has to be found, so the answer must not depend on
    // NumberElements having been called.
    style->ClearElementNumbers();
    EXPECT_EQ(style->GetElementIndex(a), 0);
    int index = 0;
    EXPECT_EQ(style->FindDimensionByName("none", &index), nullptr);
    EXPECT_EQ(index, -1);
}

TEST_F(TemplateEditTest, ANewTemplateAndItsDimensionsGone) {
    // The getters do not follow this order at the end: the fourth text comes back from GetText5
    // and the fifth from GetText4.
    const std::string texts[5] = {"A-1", "Coat", "Client", "coat.bmp", "Notes"};
    LOGFONT font;
    font.lfHeight = -14;
    CTplStyle made(texts, font, 120, 2, 100);
    EXPECT_EQ(made.GetText2(), "Coat");
    EXPECT_EQ(made.GetText4(), "Notes");
    EXPECT_EQ(made.GetText5(), "coat.bmp");
    EXPECT_EQ(made.GetVersion(), 120);
    EXPECT_EQ(made.GetMode(), 2);
    LOGFONT second;
    made.GetFont2(second);
    // The font given to the constructor also serves as the second font.
    EXPECT_EQ(second.lfHeight, -14);

    auto style = ThreeSizes();
    auto* kept = new CTplDimension(style.get());
    auto* gone = new CTplDimension(style.get());
    style->AddDimension(kept);
    style->AddDimension(gone);
    // Lives on the stack and was never added, so the removal must neither change the list nor
    // delete it. Being declared after the style, it is destroyed before it.
    CTplDimension stranger(style.get());
    style->RemoveDimension(&stranger, 1);
    EXPECT_EQ(style->GetDimensionCount(), 2);
    style->RemoveDimension(gone, 1);
    EXPECT_EQ(style->GetDimensionCount(), 1);
    // The identity is checked too, since a count of 1 would also fit if the wrong dimension had
    // gone.
    EXPECT_EQ(style->GetDimensionAt(0), kept);
    style->OnDimensionChanged(kept, 1);
}

TEST_F(TemplateEditTest, MovingAndInsertingThroughACopyReachTheSource) {
    auto style = ThreeSizes();
    const CMirroredCopy m(*style);
    const auto& [row, spline, centre, images, copy] = std::tie(m.row, m.spline, m.centre, m.images, m.copy);

    // A point put on the copy lands on the source after the point before it, and in the copy.
    CTplPoint* made = style->InsertCurvePointAt(copy, CPoint(-150, 1000));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetSubKind(), 20);
    std::vector<CTplPoint*> points;
    spline->GetPoints(points);
    ASSERT_EQ(points.size(), 5u);
    EXPECT_EQ(points[2], made);
    copy->GetPoints(points);
    ASSERT_EQ(points.size(), 5u);
    EXPECT_EQ(style->FindTransformSource(points[2]), made);
    // The image dragged to (150, 980): its source goes to 2C - that.
    ASSERT_EQ(style->MoveCurvePoint(images[1], CPoint(150, 980)), 1);
    // The images have no position of their own to change. Twice the centre, (0,1000), less
    // (150,980) is (-150,20), and mirroring that again gives the place asked for.
    EXPECT_EQ(static_cast<CTplPointFree*>(row[1])->GetDraftedPosition(), CPoint(-150, 20));
    EXPECT_EQ(Solve(images[1], 1).p, CPoint(150, 980));
    // Turned a quarter about the origin, then mirrored: back through both.
    auto* turned = Add<CTplPointRotate>(*style, row[2], row[0], 90.0);
    auto* mirrored = Add<CTplPointMirrorPoint>(*style, turned, centre);
    // The transforms are undone from the last to the first: mirroring (0,700) back gives (0,300),
    // and turning that back a quarter about the origin gives (300,0). In the other order the
    // result would be different.
    ASSERT_EQ(style->MoveCurvePoint(mirrored, CPoint(0, 700)), 1);
    EXPECT_EQ(static_cast<CTplPointFree*>(row[2])->GetDraftedPosition(), CPoint(300, 0));

    // Nothing there: nothing made.
    EXPECT_EQ(style->InsertCurvePointAt(copy, CPoint(5000, 5000)), nullptr);
}

TEST_F(TemplateEditTest, CurvePointsMergedAddedAndProjected) {
    auto style = ThreeSizes();
    const CMirroredCopy m(*style);
    const auto& row = m.row;
    const auto count = [&](CTplCurve* c) {
        std::vector<CTplPoint*> points;
        c->GetPoints(points);
        return points.size();
    };
    // Within the tolerance of the point after: it takes that point's place and references.
    auto* near = Add<CTplPointFree>(*style, CPoint(102, 1));
    // (102,1) is about 2 units from row[1], the point after row[0], and the tolerance is 5. The
    // count stays at four, and the replaced point is hidden rather than left showing beside the
    // new one.
    style->MergeOrInsertCurvePoint(m.spline, row[0], near, 5);
    std::vector<CTplPoint*> points;
    m.spline->GetPoints(points);
    EXPECT_EQ(points[1], near);
    EXPECT_EQ(row[1]->IsVisible(), 0);
    EXPECT_EQ(count(m.spline), 4u);
    // An existing point at the place is reused; a new one goes where the place lies.
    EXPECT_EQ(style->AddCurvePointNear(m.spline, CPoint(200, 0), 1, 0), row[2]);
    CTplPoint* added = style->AddCurvePointNear(m.spline, CPoint(250, 0), 1, 0);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetSubKind(), 20);
    EXPECT_EQ(count(m.spline), 5u);
    // A point added to the source reaches the copy as well, so both curves grow together.
    EXPECT_EQ(count(m.copy), 5u);
    // The place is about 400 units off the curve, too far to belong to it, so nothing is added.
    EXPECT_EQ(style->AddCurvePointNear(m.spline, CPoint(250, 400), 1, 0), nullptr);
    // A point beside the curve goes in where it projects.
    auto* beside = Add<CTplPointFree>(*style, CPoint(50, 20));
    ASSERT_EQ(style->AddCurvePointAtPoint(m.spline, beside), 1);
    m.spline->GetPoints(points);
    // (50,20) projects between the points at 0 and 102, which makes it the second point of the
    // curve.
    EXPECT_EQ(points[1], beside);
    // Moved and marked.
    style->MovePointAndMark(row[3], CPoint(310, 0), {m.spline}, {}, {});
    EXPECT_EQ(static_cast<CTplPointFree*>(row[3])->GetDraftedPosition(), CPoint(310, 0));
    // The curve is listed with the move, and it has to be marked so that its drawn shape does not
    // stay at the old place.
    EXPECT_EQ(m.spline->IsDirty(1), 1);
    // References replaced in the copies of the curve only.
    CTplPoint* other = Add<CTplPointFree>(*style, CPoint(0, 900));
    // Replaces the reference in the curves whose source is m.spline, here the one copy.
    style->ReplaceReferencesInCopies(m.images[0], other, m.spline);
    EXPECT_EQ(m.copy->RefersTo(m.images[0]), 0);
    EXPECT_EQ(m.copy->RefersTo(other), 1);
    style->ReplaceReferencesInCopies(row[0], other, m.copy);
    // The spline is the source of m.copy and not a copy of it, so the second call must leave it
    // with row[0].
    EXPECT_EQ(m.spline->RefersTo(row[0]), 1);
}

TEST_F(TemplateEditTest, DrawingWithDependantsAndRemovingIgnoringOne) {
    auto style = ThreeSizes();
    auto* a = Add<CTplPointFree>(*style, CPoint(0, 0));
    auto* b = Add<CTplPointFree>(*style, CPoint(100, 0));
    auto* line = Add<CTplLine>(*style, 0, 1, a, b);
    auto* mirror = Add<CTplPointMirrorPoint>(*style, a, b);
    for (CTplElement* e : {static_cast<CTplElement*>(a), static_cast<CTplElement*>(b), static_cast<CTplElement*>(line),
                           static_cast<CTplElement*>(mirror)})
        e->SetVisible(1);
    // a is drawn with the line and the mirror that refer to it, once each.
    CRecordingDC dc;
    style->DrawWithDependants(a, 1, &dc, CViewTransform(1.0, CPoint(0, 0)));
    int ellipses = 0;
    for (const SDCCall& c : dc.GetCalls()) ellipses += c.kind == SDCCall::EKind::Ellipse;
    // The two ellipses are the marks of a and of the mirror. b does not refer to a and is not
    // drawn, and a third one would mean an element drawn twice.
    EXPECT_EQ(ellipses, 2);
    // b is still needed by the mirror when only the line is ignored.
    style->RemoveElementIgnoring(line, b);
    EXPECT_GE(style->FindElement(b), 0);
    EXPECT_EQ(b->IsVisible(), 1);
    // Nothing refers to the mirror, so it goes. Only after this is the line the last one that
    // needs b, and the same call that had no effect above now removes it.
    style->RemoveElementIgnoring(mirror, mirror);
    EXPECT_EQ(style->FindElement(mirror), -1);
    style->RemoveElementIgnoring(line, b);
    EXPECT_EQ(style->FindElement(b), -1);
}

}  // namespace
