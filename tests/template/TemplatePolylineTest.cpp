// Polylines and polygons of a template: their grading (anchors carry the
// other points and the carried places are written back), the records with
// their repairs, the trims, picking and the redistribution after an edit.
#include "template/TksWriter.h"
#include "TplFixtures.h"

#include "template/TplSizes.h"
#include "template/curves/TplCurvePolyline.h"
#include "template/curves/TplCurveRound.h"
#include "template/curves/TplCurveSpline.h"
#include "template/elements/TplLine.h"
#include "template/pieces/TplPiece.h"
#include "platform/RecordingDC.h"
#include "template/points/TplPointCurveVertex.h"
#include "common/FileWriters.h"

#include <algorithm>
#include <fstream>
#include <functional>

namespace {

using TemplatePolylineTest = TemplateTest;

template <class Curve>
Curve* CurveThrough(CTplStyle& style, std::vector<CTplPoint*> points) {
    auto* c = new Curve(&style, WORD(6), 0, 1, points);
    style.AddElement(c);
    c->SetVisible(1);
    return c;
}

std::vector<CPoint> Built(CTplCurve* c, int size) {
    CPointList out;
    c->MarkDirty(size);
    c->BuildPolyline(size, out);
    return Points(out);
}

TEST_F(TemplatePolylineTest, AnchorsCarryTheOtherPointsIntoEverySize) {
    auto style = ThreeSizes();
    CTplPoint* a = Placed(*style, {0, 0}, {0, 0}, {0, 0});
    CTplPoint* c = Placed(*style, {50, 0}, {100, 0}, {0, 200});
    CTplPoint* b = Add<CTplPointRelative>(*style, 50, 10);
    // Turned a quarter and doubled with A-C, halved in the small size.
    auto* both = CurveThrough<CTplCurvePolyline>(*style, {a, b, c});
    EXPECT_EQ(Built(both, 1), (std::vector<CPoint>{{0, 0}, {50, 10}, {100, 0}}));
    EXPECT_EQ(Built(both, 2), (std::vector<CPoint>{{0, 0}, {-20, 100}, {0, 200}}));
    EXPECT_EQ(b->GetStoredPosition(2), CPoint(-20, 100));
    EXPECT_EQ(Built(both, 0), (std::vector<CPoint>{{0, 0}, {25, 5}, {50, 0}}));

    // One anchor moves every point by its own displacement.
    CTplPoint* moving = Placed(*style, {-5, 0}, {0, 0}, {10, 20});
    CTplPoint* r1 = Add<CTplPointRelative>(*style, 100, 0);
    CTplPoint* r2 = Add<CTplPointRelative>(*style, 100, 100);
    auto* one = CurveThrough<CTplCurvePolyline>(*style, {moving, r1, r2});
    EXPECT_EQ(Built(one, 2), (std::vector<CPoint>{{10, 20}, {110, 20}, {110, 120}}));
    EXPECT_EQ(Built(one, 0), (std::vector<CPoint>{{-5, 0}, {95, 0}, {95, 100}}));

    // Without an anchor every size is the base size; the polygon alike.
    auto* none = CurveThrough<CTplCurvePolygon>(*style, {r1, r2, Add<CTplPointRelative>(*style, 0, 100)});
    for (int s = 0; s < 3; ++s) EXPECT_EQ(Built(none, s), (std::vector<CPoint>{{100, 0}, {100, 100}, {0, 100}}));
}

TEST_F(TemplatePolylineTest, ARelativePointFollowingItsSegmentAnchorsOnlyTheCurve) {
    auto style = ThreeSizes();
    CTplPoint* a = Placed(*style, {0, 0}, {0, 0}, {10, 0});
    CTplPoint* x = Placed(*style, {0, 100}, {0, 100}, {0, 100});
    CTplPoint* y = Placed(*style, {100, 100}, {100, 100}, {100, 300});
    auto* follows = Add<CTplPointRelative>(*style, 50, 50, 1, x, y);
    auto* curve = CurveThrough<CTplCurvePolyline>(*style, {a, follows});
    CPoint own;
    follows->GetPosition(2, own);
    ASSERT_NE(own, CPoint(60, 50));
    EXPECT_EQ(Built(curve, 2).back(), own);
    // Asked for its end by a curve vertex, it is carried by A instead.
    CPoint end;
    ASSERT_EQ(curve->GetVertexPosition(2, follows, end), 1);
    EXPECT_EQ(end, CPoint(60, 50));
    EXPECT_EQ(curve->GetVertexPosition(2, x, end), 0);
}

// Eight points on a row, then a polyline with a damaged index and no trims,
// a trimmed one, a polygon with a damaged index and an empty polyline.
CTksFile PolylineFile() {
    CTksFile f;
    for (int i = 0; i < 8; ++i) f.FreePoint(100 * i, 0);
    f.Polyline(5, {4, -1, 7}, -1, -1);
    f.Polyline(5, {1, 2, 3}, 2, 3);
    f.Polyline(6, {1, -1, 3, 5}, 1, 1);
    f.Polyline(5, {}, -1, -1);
    return f;
}

TEST_F(TemplatePolylineTest, RecordsReadWithTheirRepairs) {
    const int repaired = 8;
    const int trimmed = 9;
    const int polygon = 10;
    const int empty = 11;
    CReadResult result;
    auto style = ReadTks(PolylineFile().Bytes(), &result);
    ASSERT_TRUE(style) << result.messageId;
    const auto curve = [&](int i) { return static_cast<CTplCurve*>(style->GetElementAt(i)); };
    std::vector<CTplPoint*> points;
    curve(repaired)->GetPoints(points);
    EXPECT_EQ(points, (std::vector<CTplPoint*>{style->GetPointAt(4), style->GetPointAt(4), style->GetPointAt(7)}));
    EXPECT_EQ(curve(repaired)->IsUntrimmed(), 1);
    EXPECT_EQ(curve(trimmed)->IsUntrimmed(), 0);
    CPointList shown;
    curve(trimmed)->GetPolyline(1, shown);
    EXPECT_EQ(Points(shown), (std::vector<CPoint>{{200, 0}, {300, 0}}));
    // The polygon's damaged index names no point; it is left out.
    curve(polygon)->GetPoints(points);
    EXPECT_EQ(points.size(), 3u);
    EXPECT_EQ(curve(polygon)->IsUntrimmed(), 1);
    EXPECT_EQ(Built(curve(polygon), 1), (std::vector<CPoint>{{100, 0}, {300, 0}, {500, 0}}));
    // No points: read, no geometry.
    EXPECT_TRUE(Built(curve(empty), 2).empty());

    // A hidden one is whole whatever trims it keeps (hidden and unused, the
    // reader would drop it: read on its own).
    CTksBytes record;
    record.I32(0).I16(6).I32(0).I32(1).I32(3).I32(1).I32(2).I32(3).I32(-1).I32(2).I32(3);
    CMemFile bytes(record.bytes);
    CArchive ar(&bytes, CArchive::load);
    CTplCurvePolyline hiddenOne(style.get(), 0, 0, 1);
    ASSERT_EQ(hiddenOne.Load(ar), 1);
    EXPECT_EQ(hiddenOne.IsUntrimmed(), 1);

    // Written back, each record reads the same.
    for (const int i : {repaired, trimmed, polygon}) {
        SCOPED_TRACE(i);
        CMemFile file;
        {
            CArchive out(&file, CArchive::store);
            ASSERT_EQ(curve(i)->Store(out), 1);
        }
        CMemFile back(file.Detach());
        CArchive in(&back, CArchive::load);
        int kind = 0;
        int subKind = 0;
        in >> kind >> subKind;
        std::unique_ptr<CTplElement> read(style->MakeElement(kind, subKind));
        ASSERT_TRUE(read);
        read->Load(in);
        EXPECT_EQ(back.GetPosition(), back.GetLength());
        read->LinkReferences();
        auto* copy = static_cast<CTplCurve*>(read.get());
        EXPECT_EQ(Built(copy, 1), Built(curve(i), 1));
        EXPECT_EQ(copy->IsUntrimmed(), curve(i)->IsUntrimmed());
        std::unique_ptr<CTplElement> cloned(curve(i)->Clone());
        EXPECT_EQ(Built(static_cast<CTplCurve*>(cloned.get()), 1), Built(curve(i), 1));
    }
}

TEST_F(TemplatePolylineTest, TrimsPicksAndTheClosingSide) {
    auto style = ThreeSizes();
    const std::vector<CTplPoint*> row = FreePoints(*style, {{0, 0}, {100, 0}, {200, 0}, {300, 0}, {400, 0}});
    auto* polyline = CurveThrough<CTplCurvePolyline>(*style, row);
    auto* polygon = CurveThrough<CTplCurvePolygon>(*style, {row[0], row[1], row[2], row[3]});
    const struct {
        CTplCurve* curve;
        CTplPoint* start;
        CTplPoint* end;
        int untrimmed;
    } trims[] = {{polyline, row[0], row[0], 1}, {polyline, row[4], row[0], 1}, {polyline, row[1], row[4], 0},
                 {polygon, row[0], row[0], 1},  {polygon, row[0], row[3], 0},  {polygon, row[1], row[1], 0}};
    for (const auto& t : trims) {
        t.curve->SetEndPoints(t.start, t.end);
        EXPECT_EQ(t.curve->IsUntrimmed(), t.untrimmed);
    }

    // Two points as near: the first in the list wins.
    CTplElement* hit = nullptr;
    double distance = 0;
    ASSERT_EQ(polyline->PickHandle(50, 0, 60, 1, &hit, &distance), 1);
    EXPECT_EQ(hit, row[0]);
    EXPECT_EQ(distance, 50);

    // Only the shown stretch's points are offered.
    polyline->SetEndPoints(row[3], row[1]);
    EXPECT_EQ(polyline->PickHandleShown(400, 0, 10, 1, &hit, &distance), 0);
    ASSERT_EQ(polyline->PickHandleShown(205, 0, 10, 1, &hit, &distance), 1);
    EXPECT_EQ(hit, row[2]);
    // The polygon's stretch from point 3 runs round past point 0 to point 1.
    polygon->SetEndPoints(row[3], row[1]);
    EXPECT_EQ(polygon->PickHandleShown(200, 0, 10, 1, &hit, &distance), 0);
    ASSERT_EQ(polygon->PickHandleShown(0, 5, 10, 1, &hit, &distance), 1);
    EXPECT_EQ(hit, row[0]);
    polyline->SetVisible(0);
    EXPECT_EQ(polyline->PickHandleShown(205, 0, 10, 1, &hit, &distance), 0);

    // An untrimmed polygon of four points: four vertices, closed by the curve.
    auto* square = CurveThrough<CTplCurvePolygon>(*style, FreePoints(*style, {{0, 0}, {100, 0}, {100, 100}, {0, 100}}));
    EXPECT_EQ(Built(square, 1).size(), 4u);
    EXPECT_EQ(square->HitTest(0, 50, 2, 1, nullptr, nullptr), 1);
    CTplPoint *before = nullptr, *at = nullptr, *after = nullptr;
    CPoint foot;
    ASSERT_EQ(square->LocateOnCurve(1, 2, 1, 50, foot, distance, before, at, after), 1);
    EXPECT_EQ(foot, CPoint(0, 50));
    std::vector<CTplPoint*> corners;
    square->GetPoints(corners);
    EXPECT_EQ(before, corners[3]);
    EXPECT_EQ(at, nullptr);
    EXPECT_EQ(after, corners[0]);
}

TEST_F(TemplatePolylineTest, AnEditAtTheBaseSizeRedistributesTheRelativePoints) {
    auto style = ThreeSizes();
    auto* a = Add<CTplPointFree>(*style, CPoint(0, 0));
    auto* c = Add<CTplPointFree>(*style, CPoint(100, 0));
    auto* b = Add<CTplPointRelative>(*style, 50, 10);
    auto* curve = CurveThrough<CTplCurvePolyline>(*style, {a, b, c});
    EXPECT_EQ(curve->RedistributeVertices(), 0);
    curve->SaveVertexPositions();
    c->SetDraftedPosition(0, 100);
    // Applied by the next build: B turns and keeps its place along A-C.
    EXPECT_EQ(Built(curve, 1), (std::vector<CPoint>{{0, 0}, {-10, 50}, {0, 100}}));
    EXPECT_EQ(b->GetDraftedPosition(), CPoint(-10, 50));
    EXPECT_EQ(curve->HasSavedPositions(), 0);
    // A list changed since the save is not matched; the save waits.
    curve->SaveVertexPositions();
    curve->SetPoints({a, c});
    EXPECT_EQ(curve->RedistributeVertices(), 0);
    EXPECT_EQ(curve->HasSavedPositions(), 1);
}

// Saved positions wait for no rebuild: a build of a size that is still clean
// carries them over first, and the curve is drawn through the moved points.
TEST_F(TemplatePolylineTest, SavedPositionsAreCarriedOverBeforeACleanSizeIsHandedOut) {
    const struct {
        const char* name;
        std::function<CTplCurve*(CTplStyle&, std::vector<CTplPoint*>)> make;
    } kinds[] = {
        {"polyline", [](CTplStyle& s, std::vector<CTplPoint*> p) { return CurveThrough<CTplCurvePolyline>(s, p); }},
        {"polygon", [](CTplStyle& s, std::vector<CTplPoint*> p) { return CurveThrough<CTplCurvePolygon>(s, p); }},
        {"spline", [](CTplStyle& s, std::vector<CTplPoint*> p) { return CurveThrough<CTplCurveSpline>(s, p); }},
        {"closed spline",
         [](CTplStyle& s, std::vector<CTplPoint*> p) { return CurveThrough<CTplCurveClosedSpline>(s, p); }},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.name);
        auto style = ThreeSizes();
        auto* a = Add<CTplPointFree>(*style, CPoint(0, 0));
        auto* c = Add<CTplPointFree>(*style, CPoint(100, 0));
        auto* b = Add<CTplPointRelative>(*style, 50, 10);
        CTplCurve* curve = k.make(*style, {a, b, c});
        CPointList before;
        curve->BuildPolyline(1, before);
        style->SnapshotCurves();
        // The end moves without the curve being told.
        c->SetDraftedPosition(0, 100);
        ASSERT_EQ(curve->IsDirty(1), 0);
        CPointList after;
        curve->BuildPolyline(1, after);
        EXPECT_EQ(b->GetDraftedPosition(), CPoint(-10, 50));
        const std::vector<CPoint> drawn = Points(after);
        for (const CPoint p : {CPoint(0, 0), CPoint(-10, 50), CPoint(0, 100)})
            EXPECT_NE(std::find(drawn.begin(), drawn.end(), p), drawn.end()) << p.x << "," << p.y;
        auto* spline = dynamic_cast<CTplSplineCurve<CTplCurveOpen>*>(curve);
        auto* closed = dynamic_cast<CTplSplineCurve<CTplCurveClosed>*>(curve);
        EXPECT_EQ(spline ? spline->HasSavedPositions() : closed->HasSavedPositions(), 0);
    }
}

// The style-wide form: every curve saved, then every curve refitted at once
// and everything drawn from curves marked for redoing.
TEST_F(TemplatePolylineTest, TheStyleRefitsEveryCurveAndMarksWhatHangsOnThem) {
    auto style = ThreeSizes();
    style->RefitCurves();  // no curve: nothing to do, nothing marked
    auto* a = Add<CTplPointFree>(*style, CPoint(0, 0));
    auto* c = Add<CTplPointFree>(*style, CPoint(100, 0));
    auto* b = Add<CTplPointRelative>(*style, 50, 10);
    auto* curve = CurveThrough<CTplCurvePolyline>(*style, {a, b, c});
    auto* dimension = new CTplDimension(style.get());
    style->AddDimension(dimension);
    auto* piece = new CTplPiece(style.get());
    style->AddPieceTail(piece);
    Built(curve, 1);
    style->SnapshotCurves();
    EXPECT_EQ(curve->HasSavedPositions(), 1);
    c->SetDraftedPosition(0, 100);
    style->RefitCurves();
    EXPECT_EQ(b->GetDraftedPosition(), CPoint(-10, 50));
    EXPECT_EQ(curve->HasSavedPositions(), 0);
    for (int size = 0; size < 3; ++size) {
        EXPECT_EQ(curve->IsDirty(size), 1);
        EXPECT_EQ(piece->IsBoundsDirty(size), 1);
    }
    EXPECT_EQ(dimension->IsLayoutDirty(), 1);
}
// The curves made from the stretches pieces use, as lists of the points
// through which each new curve runs (a made point shown as -1).
std::vector<std::vector<int>> PartsMade(CTplStyle& style, CTplCurve* curve, const std::vector<CTplPoint*>& named,
                                        std::vector<std::string>* kinds = nullptr) {
    const int before = style.GetElementCount();
    curve->CreatePartCurves();
    std::vector<std::vector<int>> made;
    for (int i = before; i < style.GetElementCount(); ++i) {
        CTplElement* e = style.GetElementAt(i);
        std::vector<CTplPoint*> points;
        if (e->GetKind() == CTplElement::kCurve) {
            static_cast<CTplCurve*>(e)->GetPoints(points);
            if (kinds) kinds->push_back(static_cast<CTplCurve*>(e)->IsClosed() ? "closed" : "open");
        } else if (e->GetKind() == CTplElement::kLine) {
            CTplPoint *a = nullptr, *b = nullptr;
            static_cast<CTplLine*>(e)->GetEndElements(a, b);
            points = {a, b};
            if (kinds) kinds->push_back("line");
        } else {
            continue;
        }
        EXPECT_EQ(e->IsVisible(), 1);
        std::vector<int> ids;
        for (CTplPoint* p : points) {
            const auto at = std::find(named.begin(), named.end(), p);
            ids.push_back(at == named.end() ? -1 : static_cast<int>(at - named.begin()));
        }
        made.push_back(ids);
    }
    return made;
}

TEST_F(TemplatePolylineTest, StretchesPiecesUseBecomePolylinesOfTheirOwn) {
    using Pairs = std::vector<std::pair<int, int>>;
    using Made = std::vector<std::vector<int>>;
    // Points 0-4 along the polyline, 5 on it between 1 and 2, 6 off it.
    const struct {
        const char* what;
        Pairs pairs;
        Made made;
    } open[] = {
        {"nothing used", {}, {}},
        {"the whole, either way round", {{4, 0}}, {{0, 1, 2, 3, 4}}},
        {"one stretch", {{1, 3}}, {{1, 2, 3}}},
        {"one stretch backwards", {{3, 1}}, {{1, 2, 3}}},
        {"touching stretches run on", {{0, 1}, {1, 2}}, {{0, 1, 2}}},
        {"apart", {{0, 1}, {3, 4}}, {{0, 1}, {3, 4}}},
        {"a point between the corners", {{0, 5}}, {{0, 1, 5}}},
        {"a point off the polyline", {{0, 6}}, {}},
    };
    for (const auto& r : open) {
        SCOPED_TRACE(r.what);
        auto style = ThreeSizes();
        std::vector<CTplPoint*> p =
            FreePoints(*style, {{0, 0}, {100, 0}, {200, 0}, {300, 0}, {400, 0}, {150, 0}, {150, 90}});
        auto* curve = CurveThrough<CTplCurvePolyline>(*style, {p[0], p[1], p[2], p[3], p[4]});
        for (const auto& [a, b] : r.pairs) curve->AddPartPair(p[a], p[b]);
        EXPECT_EQ(PartsMade(*style, curve, p), r.made);
    }
    // The square 0-3; 4 on its closing side.
    const struct {
        const char* what;
        Pairs pairs;
        Made made;
        const char* kind;
    } ring[] = {
        {"the whole ring", {{2, 2}}, {{0, 1, 2, 3}}, "closed"},
        {"forwards", {{1, 3}}, {{1, 2, 3}}, "open"},
        {"forwards round the end", {{3, 1}}, {{3, 0, 1}}, "open"},
        {"onto the closing side", {{2, 4}}, {{2, 3, 4}}, "open"},
        {"a ring among others: all of it opened", {{2, 2}, {0, 1}}, {{0, 1, 2, 3}}, "open"},
    };
    for (const auto& r : ring) {
        SCOPED_TRACE(r.what);
        auto style = ThreeSizes();
        std::vector<CTplPoint*> p = FreePoints(*style, {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 50}});
        auto* curve = CurveThrough<CTplCurvePolygon>(*style, {p[0], p[1], p[2], p[3]});
        for (const auto& [a, b] : r.pairs) curve->AddPartPair(p[a], p[b]);
        std::vector<std::string> kinds;
        EXPECT_EQ(PartsMade(*style, curve, p, &kinds), r.made);
        EXPECT_EQ(kinds, std::vector<std::string>(r.made.size(), r.kind));
    }
}

TEST_F(TemplatePolylineTest, StretchesOfSplinesBecomeLinesOrSplinesThroughTheirPoints) {
    auto style = ThreeSizes();
    // Straight: a stretch between two neighbours is a line.
    std::vector<CTplPoint*> row = FreePoints(*style, {{0, 0}, {1000, 0}, {2000, 0}});
    auto* straight = new CTplCurveSpline(style.get(), 3, 0, 1, row);
    style->AddElement(straight);
    straight->AddPartPair(row[0], row[1]);
    std::vector<std::string> kinds;
    EXPECT_EQ(PartsMade(*style, straight, row, &kinds), (std::vector<std::vector<int>>{{0, 1}}));
    EXPECT_EQ(kinds, std::vector<std::string>{"line"});
    // The whole: one copy through every point.
    auto* whole = new CTplCurveSpline(style.get(), 3, 0, 1, row);
    style->AddElement(whole);
    whole->AddPartPair(row[2], row[0]);
    EXPECT_EQ(PartsMade(*style, whole, row), (std::vector<std::vector<int>>{{0, 1, 2}}));

    // Bent: the stretch keeps the point of the curve on it, and the fitting
    // adds made points only where the spline through the kept ones would leave it.
    std::vector<CTplPoint*> arch = FreePoints(*style, {{0, 0}, {1000, 800}, {2000, 1000}, {3000, 800}, {4000, 0}});
    auto* bent = new CTplCurveSpline(style.get(), 3, 0, 1, arch);
    style->AddElement(bent);
    bent->AddPartPair(arch[1], arch[3]);
    kinds.clear();
    const auto made = PartsMade(*style, bent, arch, &kinds);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(kinds, std::vector<std::string>{"open"});
    EXPECT_EQ(made[0].front(), 1);
    EXPECT_EQ(made[0].back(), 3);
    EXPECT_NE(std::find(made[0].begin(), made[0].end(), 2), made[0].end());
    for (int id : made[0]) EXPECT_TRUE(id == -1 || (id >= 1 && id <= 3));

    // The closed spline round from a point to itself: a closed copy.
    auto* loop = new CTplCurveClosedSpline(style.get(), 3, 0, 1, {arch[0], arch[2], arch[4]});
    style->AddElement(loop);
    loop->AddPartPair(arch[2], arch[2]);
    kinds.clear();
    EXPECT_EQ(PartsMade(*style, loop, arch, &kinds), (std::vector<std::vector<int>>{{0, 2, 4}}));
    EXPECT_EQ(kinds, std::vector<std::string>{"closed"});
}


TEST_F(TemplatePolylineTest, SplinesPickTheirHandlesAndRedistributeToo) {
    auto style = ThreeSizes();
    auto* a = Add<CTplPointFree>(*style, CPoint(0, 0));
    auto* b = Add<CTplPointFree>(*style, CPoint(100, 0));
    auto* relative = Add<CTplPointRelative>(*style, 150, 0);
    auto* c = Add<CTplPointFree>(*style, CPoint(200, 0));
    auto* d = Add<CTplPointFree>(*style, CPoint(300, 0));
    auto* spline = new CTplCurveSpline(style.get(), 3, 0, 1, {a, b, relative, c, d});
    style->AddElement(spline);
    CTplElement* hit = nullptr;
    double distance = 0;
    // The relative point is nearest, but only fixed points and the ends are handles.
    ASSERT_EQ(spline->PickHandle(145, 0, 60, 1, &hit, &distance), 1);
    EXPECT_EQ(hit, b);
    ASSERT_EQ(spline->PickDefiningPoint(145, 0, 60, 1, &hit, &distance), 1);
    EXPECT_EQ(hit, relative);
    // Equally near: the earlier one.
    ASSERT_EQ(spline->PickHandle(150, 0, 60, 1, &hit, &distance), 1);
    EXPECT_EQ(hit, b);

    // Saved and applied at once: only the relative point is set again.
    spline->SaveVertexPositions();
    EXPECT_EQ(spline->RedistributeVertices(), 1);
    EXPECT_EQ(relative->GetDraftedPosition(), CPoint(150, 0));
    auto* fixedOnly = new CTplCurveClosedSpline(style.get(), 3, 0, 1, {a, b, c, d});
    style->AddElement(fixedOnly);
    fixedOnly->SaveVertexPositions();
    EXPECT_EQ(fixedOnly->RedistributeVertices(), 0);
    EXPECT_EQ(fixedOnly->HasSavedPositions(), 0);
}

// An open curve's own vertex points are set again by a redistribution only
// when the style's curve-vertex move flag lets them move.
TEST_F(TemplatePolylineTest, TheStylesMoveFlagLetsAnOpenCurvesVertexPointsMove) {
    auto style = ThreeSizes();
    auto* a = Add<CTplPointFree>(*style, CPoint(0, 0));
    auto* v = Add<CTplPointCurveVertex>(*style, 100, 50);
    auto* c = Add<CTplPointFree>(*style, CPoint(200, 0));
    auto* spline = new CTplCurveSpline(style.get(), 3, 0, 1, {a, v, c});
    style->AddElement(spline);
    v->SetCurve(spline);
    // The far end moves from x 200 to 400: a vertex point that may move goes
    // along with the stretch it lies on, one that may not stays.
    const struct {
        int flag;
        CPoint expected;
    } rows[] = {{0, {100, 50}}, {1, {200, 100}}};  // the stretch scaled by 2 about its start
    for (const auto& r : rows) {
        SCOPED_TRACE(r.flag);
        style->SetMoveCurveVertices(r.flag);
        v->SetDraftedPosition(100, 50);
        c->SetDraftedPosition(200, 0);
        style->PropagateChange(c, 0);
        spline->SaveVertexPositions();
        c->SetDraftedPosition(400, 0);
        style->PropagateChange(c, 0);
        spline->RedistributeVertices();
        EXPECT_EQ(v->GetDraftedPosition(), r.expected);
    }
}

TEST_F(TemplatePolylineTest, SplinesPickOnTheirShownStretchAndLocateAmongTheirPoints) {
    auto style = ThreeSizes();
    const std::vector<CTplPoint*> row = FreePoints(*style, {{0, 0}, {100, 0}, {200, 0}, {300, 0}, {400, 0}});
    for (CTplPoint* p : row) p->SetVisible(1);
    auto* spline = new CTplCurveSpline(style.get(), 3, 0, 1, row);
    style->AddElement(spline);
    spline->SetVisible(1);
    spline->SetEndPoints(row[1], row[3]);
    ASSERT_EQ(spline->IsUntrimmed(), 0);
    CTplElement* hit = nullptr;
    double distance = 0;
    EXPECT_EQ(spline->PickHandleShown(400, 0, 10, 1, &hit, &distance), 0);
    ASSERT_EQ(spline->PickHandleShown(203, 0, 10, 1, &hit, &distance), 1);
    EXPECT_EQ(hit, row[2]);
    // A hidden point inside is no handle, but still a defining point.
    row[2]->SetVisible(0);
    EXPECT_EQ(spline->PickHandleShown(203, 0, 10, 1, &hit, &distance), 0);
    ASSERT_EQ(spline->PickDefiningPointShown(203, 0, 10, 1, &hit, &distance), 1);
    EXPECT_EQ(hit, row[2]);

    CTplPoint *before = nullptr, *at = nullptr, *after = nullptr;
    CPoint foot;
    ASSERT_EQ(spline->LocateOnCurve(1, 2, 150, 1, foot, distance, before, at, after), 1);
    EXPECT_EQ(before, row[1]);
    EXPECT_EQ(at, nullptr);
    EXPECT_EQ(after, row[2]);
    ASSERT_EQ(spline->LocateOnCurve(1, 2, 300, 0, foot, distance, before, at, after), 1);
    EXPECT_EQ(at, row[3]);
    EXPECT_EQ(after, row[4]);
    EXPECT_EQ(spline->LocateOnCurve(1, 2, 150, 40, foot, distance, before, at, after), 0);
}

// The list-based locating names places in the defining-point list; the
// curve kinds without one answer 0 though they locate the point themselves.
TEST_F(TemplatePolylineTest, LocatingOnTheListNamesThePlacesOfTheDefiningPoints) {
    auto style = ThreeSizes();
    const std::vector<CTplPoint*> row = FreePoints(*style, {{0, 0}, {100, 0}, {200, 0}, {300, 0}});
    const std::vector<CTplPoint*> square = FreePoints(*style, {{0, 500}, {100, 500}, {100, 600}, {0, 600}});
    CTplCurve* spline = CurveThrough<CTplCurveSpline>(*style, row);
    CTplCurve* closed = CurveThrough<CTplCurveClosedSpline>(*style, square);
    CTplCurve* polyline = CurveThrough<CTplCurvePolyline>(*style, row);
    CTplCurve* polygon = CurveThrough<CTplCurvePolygon>(*style, square);
    const struct {
        const char* name;
        CTplCurve* curve;
        const std::vector<CTplPoint*>* points;
        CPoint at;
        int before, on, after;
    } rows[] = {
        {"spline between", spline, &row, {150, 1}, 1, -1, 2},
        {"spline on a point", spline, &row, {200, 0}, 2, 2, 3},
        {"spline on its last point", spline, &row, {300, 0}, 2, 3, 3},
        {"closed spline on its last point wraps", closed, &square, {0, 600}, 3, 3, 0},
        {"polyline between", polyline, &row, {250, 1}, 2, -1, 3},
        {"polyline on a point", polyline, &row, {100, 0}, 1, 1, 2},
        {"polygon's closing side", polygon, &square, {1, 550}, 3, -1, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        CPoint foot;
        double distance = 0.0;
        int before = -2, on = -2, after = -2;
        ASSERT_EQ(r.curve->LocateOnCurveList(1, 2, r.at.x, r.at.y, foot, distance, before, on, after), 1);
        EXPECT_EQ(before, r.before);
        EXPECT_EQ(on, r.on);
        EXPECT_EQ(after, r.after);
        // The points form names the same places.
        CTplPoint *b = nullptr, *o = nullptr, *a = nullptr;
        ASSERT_EQ(r.curve->LocateOnCurve(1, 2, r.at.x, r.at.y, foot, distance, b, o, a), 1);
        const auto& points = *r.points;
        const auto pointAt = [&points](int i) { return i < 0 ? nullptr : points[static_cast<std::size_t>(i)]; };
        EXPECT_EQ(b, pointAt(r.before));
        EXPECT_EQ(o, pointAt(r.on));
        EXPECT_EQ(a, pointAt(r.after));
    }
    CPoint foot;
    double distance = 0.0;
    int before = -2, on = -2, after = -2;
    EXPECT_EQ(spline->LocateOnCurveList(1, 2, 150, 40, foot, distance, before, on, after), 0);
    EXPECT_EQ(before, -2);
    // A circle locates the point on itself, but keeps no list to name places in.
    CTplCurve* circle = Add<CTplCurveCircle>(*style, 0, 1, row[0], row[1]);
    CTplPoint *b = nullptr, *o = nullptr, *a = nullptr;
    EXPECT_EQ(circle->LocateOnCurve(1, 2, 0, 100, foot, distance, b, o, a), 1);
    EXPECT_EQ(circle->LocateOnCurveList(1, 2, 0, 100, foot, distance, before, on, after), 0);
}

TEST_F(TemplatePolylineTest, ASplineHighlightsWithItsTangentsDashed) {
    auto style = ThreeSizes();
    const std::vector<CTplPoint*> row = FreePoints(*style, {{0, 0}, {100, 0}, {200, 0}});
    CTplPoint* tangent = Add<CTplPointFree>(*style, CPoint(0, 50));
    auto* spline = new CTplCurveSpline(style.get(), 3, 0, 1, row);
    style->AddElement(spline);
    spline->SetVisible(1);
    const auto dashes = [&] {
        CRecordingDC dc;
        CPen pen(PS_SOLID, 1, RGB(9, 8, 7));
        dc.SelectObject(&pen);
        spline->DrawHighlightAll(1, &dc, CViewTransform(1.0, CPoint(0, 0)));
        int dashed = 0;
        std::vector<CPoint> ends;
        bool inDash = false;
        for (const SDCCall& c : dc.GetCalls()) {
            if (c.kind == SDCCall::EKind::SelectPen) {
                inDash = c.value == PS_DASH;
                if (inDash && c.colour == RGB(9, 8, 7)) ++dashed;
            }
            if (inDash && (c.kind == SDCCall::EKind::MoveTo || c.kind == SDCCall::EKind::LineTo))
                ends.push_back(c.points.front());
        }
        return std::pair{dashed, ends};
    };
    EXPECT_EQ(dashes().second.size(), 0u);
    spline->SetEndConditions(0, 1, tangent, 0, nullptr);
    const auto [dashed, ends] = dashes();
    EXPECT_EQ(dashed, 1);
    EXPECT_EQ(ends, (std::vector<CPoint>{{0, 0}, {0, 50}}));
}

TEST_F(TemplatePolylineTest, RelativeEndsBecomeTheCurvesOwnVertices) {
    auto style = ThreeSizes();
    auto* start = Add<CTplPointRelative>(*style, 10, 20);
    auto* middle = Add<CTplPointFree>(*style, CPoint(100, 0));
    auto* end = Add<CTplPointRelative>(*style, 200, 30);
    auto* polyline = CurveThrough<CTplCurvePolyline>(*style, {start, middle, end});
    const int before = style->GetElementCount();
    polyline->ConvertEndsToVertices();
    std::vector<CTplPoint*> points;
    polyline->GetPoints(points);
    ASSERT_EQ(points.size(), 3u);
    for (CTplPoint* p : {points.front(), points.back()}) {
        ASSERT_EQ(p->GetSubKind(), 38);
        EXPECT_EQ(static_cast<CTplPointCurveVertex*>(p)->GetCurve(), polyline);
    }
    EXPECT_EQ(points[1], middle);
    EXPECT_EQ(Built(polyline, 1), (std::vector<CPoint>{{10, 20}, {100, 0}, {200, 30}}));
    // The relative points went: nothing names them any more.
    EXPECT_EQ(style->GetElementCount(), before);
    EXPECT_EQ(style->FindElement(start), -1);
    EXPECT_EQ(style->FindElement(end), -1);
    // A closed curve keeps its points.
    auto* first = Add<CTplPointRelative>(*style, 0, 0);
    auto* ring = CurveThrough<CTplCurvePolygon>(*style, {first, Add<CTplPointFree>(*style, CPoint(5, 0)),
                                                         Add<CTplPointFree>(*style, CPoint(0, 5))});
    ring->ConvertEndsToVertices();
    ring->GetPoints(points);
    EXPECT_EQ(points.front(), first);
}

// Writes this file's seed of the template reader's fuzz target into the folder given to --write-files.
VL_FILE_WRITER_F(TemplatePolylineTest, WriteSeedCorpus) {
    {
        const std::vector<BYTE> bytes = PolylineFile().Bytes();
        std::ofstream out(std::string(dir) + "/polylines-123.tks", std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
}

}  // namespace
