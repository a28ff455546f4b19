// The arcs and circles of the oldest format read from files written field by
// field, in three sizes (S, M base, L): their sampled polylines, the doubled
// end of an arc, the fall-back on the base size, hidden and cut records, the
// circle a size gives, the cache and missing defining points.
#include "OldDraftFixture.h"

#include "geometry/PointListOps.h"
#include "geometry/PolylineLocate.h"
#include "platform/Archive.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace old_arc_test {
namespace {

using namespace old_draft;

COldArcBody Arc(std::vector<int> points, int first, int last, int direction = 1) {
    COldArcBody b;
    b.points = std::move(points);
    b.first = first;
    b.last = last;
    b.direction = direction;
    return b;
}

const COldCurve* CurveOf(const COldRead& r, int index) { return OldCurveAt(r.style.get(), index); }

std::vector<CPoint> Full(const COldCurve* c, int size, int* result = nullptr) {
    CPointList l;
    const int r = c->BuildPolyline(size, l);
    if (result) *result = r;
    return ListToVector(l);
}

// Every sampled point of a circle or arc lies on it within the tolerance.
void ExpectOnCircle(const std::vector<CPoint>& pts, CPoint c, double r, std::size_t skipLast = 0) {
    for (std::size_t i = 0; i + skipLast < pts.size(); ++i)
        EXPECT_NEAR(std::hypot(double(pts[i].x - c.x), double(pts[i].y - c.y)), r, 1.0) << i;
}

TEST(OldArcCurvesTest, CirclesSampleTheirRadius) {
    struct Row {
        int radius;
        std::size_t count;
    } rows[] = {{2000, 121}, {100, 32}, {0, 1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.radius);
        CDraft d;
        const int c = d.Free(500, 500), p = d.Free(500 + row.radius, 500);
        const int circle = d.Add(4, 8, Arc({c, p}, p, p).Write(164, 8));
        COldRead r = d.Read();
        ASSERT_EQ(r.result, 1) << r.read.Message();
        int result = 0;
        const std::vector<CPoint> pts = Full(CurveOf(r, circle), 1, &result);
        EXPECT_EQ(result, 1);
        ASSERT_EQ(pts.size(), row.count);
        EXPECT_EQ(pts.front(), CPoint(500 + row.radius, 500));
        if (row.count > 1) {
            EXPECT_NE(pts.back(), pts.front());
        }
        ExpectOnCircle(pts, {500, 500}, row.radius);
        CPoint centre;
        int radius = -1;
        EXPECT_EQ(static_cast<const COldCurveCircle*>(CurveOf(r, circle))->GetCircleAtSize(2, centre, radius), 1);
        EXPECT_EQ(centre, CPoint(500, 500));
        EXPECT_EQ(radius, row.radius);
    }
}

TEST(OldArcCurvesTest, ArcsTurnByTheirFlagAndEndAtTheEndPoint) {
    CDraft d;
    const int c = d.Free(0, 0), s = d.Free(1000, 0), e = d.Free(0, 1000), far = d.Free(0, 2000);
    const int quarter = d.Add(4, 7, Arc({c, s, e}, s, e, 0).Write(164, 7));
    const int threeQuarters = d.Add(4, 7, Arc({c, s, e}, s, e, 1).Write(164, 7));
    const int straightOut = d.Add(4, 7, Arc({c, s, far}, s, far, 0).Write(164, 7));
    const int single = d.Add(4, 7, Arc({c, s, s}, s, s, 0).Write(164, 7));
    COldRead r = d.Read();
    ASSERT_EQ(r.result, 1) << r.read.Message();
    for (int size = 0; size < 3; ++size) {
        SCOPED_TRACE(size);
        const std::vector<CPoint> q = Full(CurveOf(r, quarter), size);
        ASSERT_GE(q.size(), 3u);
        EXPECT_EQ(q.front(), CPoint(1000, 0));
        // The sampled end is the end point, appended once more.
        EXPECT_EQ(q[q.size() - 1], CPoint(0, 1000));
        EXPECT_EQ(q[q.size() - 2], CPoint(0, 1000));
        ExpectOnCircle(q, {0, 0}, 1000);
        // Towards larger angles the quarter passes (707, 707).
        for (const CPoint& p : q) EXPECT_TRUE(p.x >= 0 && p.y >= 0) << p.x << "," << p.y;
        const std::vector<CPoint> t = Full(CurveOf(r, threeQuarters), size);
        EXPECT_EQ(t.back(), CPoint(0, 1000));
        EXPECT_EQ(t[t.size() - 2], CPoint(0, 1000));
        EXPECT_GT(t.size(), 2 * q.size());
        ExpectOnCircle(t, {0, 0}, 1000);
        bool below = false;
        for (const CPoint& p : t) below = below || p.y < -900;
        EXPECT_TRUE(below);
        // An end point at twice the radius: the circle, then straight out to it.
        const std::vector<CPoint> o = Full(CurveOf(r, straightOut), size);
        EXPECT_EQ(o.back(), CPoint(0, 2000));
        EXPECT_EQ(o[o.size() - 2], CPoint(0, 1000));
        ExpectOnCircle(o, {0, 0}, 1000, 1);
        EXPECT_EQ(Full(CurveOf(r, single), size), std::vector<CPoint>{CPoint(1000, 0)});
    }
}

TEST(OldArcCurvesTest, ThreePointCurvesFallBackOnTheBaseSize) {
    CDraft d;
    // Collinear in size 2 only (the middle point grades onto the chord).
    const int a = d.Free(0, 0), b = d.Free(500, 500, 0, -500), c = d.Free(1000, 0);
    const int arc = d.Add(4, 3, Arc({a, b, c}, a, c).Write(164, 3));
    const int circle = d.Add(4, 4, Arc({a, b, c}, a, a).Write(164, 4));
    // Collinear at the base size: its three points.
    const int m = d.Free(500, 0);
    const int flat = d.Add(4, 3, Arc({a, m, c}, a, c).Write(164, 3));
    // Clockwise points: the same circle, a positive radius.
    const int cw = d.Add(4, 4, Arc({c, b, a}, c, c).Write(164, 4));
    COldRead r = d.Read();
    ASSERT_EQ(r.result, 1) << r.read.Message();
    int result = 0;
    for (const int curve : {arc, circle}) {
        SCOPED_TRACE(curve);
        const std::vector<CPoint> base = Full(CurveOf(r, curve), 1, &result);
        EXPECT_EQ(result, 1);
        ExpectOnCircle(base, {500, 0}, 500);
        EXPECT_EQ(Full(CurveOf(r, curve), 2, &result), base);
        EXPECT_EQ(result, 1);
        EXPECT_NE(Full(CurveOf(r, curve), 0), base);
    }
    EXPECT_EQ(Full(CurveOf(r, flat), 1, &result), (std::vector<CPoint>{{0, 0}, {500, 0}, {1000, 0}}));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(Full(CurveOf(r, flat), 0, &result), (std::vector<CPoint>{{0, 0}, {500, 0}, {1000, 0}}));
    CPoint centre(-7, -7);
    int radius = -7;
    auto* flat3 = static_cast<const COldCurveArc3P*>(CurveOf(r, flat));
    EXPECT_EQ(flat3->GetCircleAtSize(1, centre, radius), 0);
    EXPECT_EQ(centre, CPoint(-7, -7));
    EXPECT_EQ(radius, -7);
    auto* cw3 = static_cast<const COldCurveCircle3P*>(CurveOf(r, cw));
    EXPECT_EQ(cw3->GetCircleAtSize(1, centre, radius), 1);
    EXPECT_EQ(centre, CPoint(500, 0));
    EXPECT_EQ(radius, 500);
    EXPECT_EQ(static_cast<const COldCurveCircle3P*>(CurveOf(r, circle))->GetCircleAtSize(2, centre, radius), 0);
}

TEST(OldArcCurvesTest, RecordsByVersionVisibilityAndEnds) {
    struct Row {
        int version;
        int visible;
        int sub;
        int width;
        int whole;
        int first, last;  // end points as positions among a, b, c, x
    } rows[] = {
        {113, 1, 8, 1, 1, 1, 1}, {114, 1, 8, 3, 1, 1, 1},
        // Hidden: the uncut ends whatever the record names.
        {164, 0, 8, 3, 1, 1, 1}, {164, 0, 7, 3, 1, 1, 2}, {164, 0, 4, 3, 1, 0, 0}, {164, 0, 3, 3, 1, 0, 2},
        // Visible with the first and third point as ends: the arc is whole,
        // the circle through three points is cut.
        {164, 1, 3, 3, 1, 0, 2}, {164, 1, 4, 3, 0, 0, 2}, {164, 1, 7, 3, 1, 2, 1}, {164, 1, 8, 3, 0, 1, 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "v" << row.version << " sub " << row.sub << " visible " << row.visible);
        CDraft d(row.version, 1);
        const int a = d.Free(0, 0), b = d.Free(1000, 0), c = d.Free(0, 1000), x = d.Free(-1000, 0);
        const int pts[4] = {a, b, c, x};
        COldArcBody body;
        body.visible = row.visible;
        body.points = row.sub == 8 ? std::vector<int>{a, b} : std::vector<int>{a, b, c};
        // The record's own ends: the hidden ones name other points.
        body.first = row.visible ? pts[row.first] : x;
        body.last = row.visible ? pts[row.last] : x;
        // A hidden curve is kept by a point on it.
        const int curve = d.Add(4, row.sub, body.Write(row.version, row.sub));
        d.Point(5, OldCurveRatioPointBody(row.version, 1, 1, curve, {a}, OldFraction(0.5)));
        COldRead r = d.Read();
        ASSERT_EQ(r.result, 1) << r.read.Message();
        EXPECT_EQ(r.consumed, static_cast<long long>(d.f.Write().size()));
        const COldCurve* cv = CurveOf(r, curve);
        ASSERT_NE(cv, nullptr);
        EXPECT_EQ(cv->GetLineWidth(), row.width);
        EXPECT_EQ(cv->GetLineType(), 2);
        EXPECT_EQ(cv->GetColor(), 30);
        EXPECT_EQ(cv->IsWholeCurve(), row.whole);
        COldElement* first = nullptr;
        COldElement* last = nullptr;
        cv->GetEndPoints(first, last);
        const int f = row.visible ? row.first : (row.sub == 8 ? 1 : row.sub == 7 ? 1 : 0);
        const int l = row.visible ? row.last : (row.sub == 8 ? 1 : row.sub == 7 ? 2 : row.sub == 4 ? 0 : 2);
        EXPECT_EQ(first, r.style->GetElementAt(pts[f]));
        EXPECT_EQ(last, r.style->GetElementAt(pts[l]));
    }
}

TEST(OldArcCurvesTest, CutCircleRunsForwardFromItsFirstEnd) {
    CDraft d;
    const int a = d.Free(1000, 0), b = d.Free(0, 1000), c = d.Free(-1000, 0);
    const int circle = d.Add(4, 4, Arc({a, b, c}, a, c).Write(164, 4));
    COldRead r = d.Read();
    ASSERT_EQ(r.result, 1) << r.read.Message();
    CPointList visible;
    CurveOf(r, circle)->GetPolyline(1, visible);
    ASSERT_FALSE(visible.IsEmpty());
    EXPECT_EQ(visible.GetHead(), CPoint(1000, 0));
    EXPECT_EQ(visible.GetTail(), CPoint(-1000, 0));
    // Forward from a through b: the upper half.
    for (const CPoint& p : visible) EXPECT_GE(p.y, -1) << p.x << "," << p.y;
}

TEST(OldArcCurvesTest, CacheKeptUntilDirtyAndMissingCentre) {
    CDraft d;
    const int c = d.Free(0, 0), p = d.Free(100, 0);
    const int circle = d.Add(4, 8, Arc({c, p}, p, p).Write(164, 8));
    const int orphan = d.Add(4, 8, Arc({-1, p}, p, p).Write(164, 8));
    COldRead r = d.Read();
    ASSERT_EQ(r.result, 1) << r.read.Message();
    const COldCurve* cv = CurveOf(r, circle);
    const std::vector<CPoint> before = Full(cv, 1);
    static_cast<COldPointFree*>(OldPointAt(r.style.get(), p))->SetDraftedPosition(200, 0);
    EXPECT_EQ(Full(cv, 1), before);
    const_cast<COldCurve*>(cv)->MarkDirty(-1);
    EXPECT_EQ(Full(cv, 1).front(), CPoint(200, 0));
    // A missing centre: no geometry, the circle's outputs untouched.
    int result = 1;
    EXPECT_TRUE(Full(CurveOf(r, orphan), 1, &result).empty());
    EXPECT_EQ(result, 0);
    CPoint centre(-7, -7);
    int radius = -7;
    EXPECT_EQ(static_cast<const COldCurveCircle*>(CurveOf(r, orphan))->GetCircleAtSize(1, centre, radius), 0);
    EXPECT_EQ(centre, CPoint(-7, -7));
    EXPECT_EQ(radius, -7);
    // Hits keep to the base size's ring.
    auto* hit = const_cast<COldCurve*>(cv);
    CPoint at;
    double dist = 0.0;
    EXPECT_EQ(hit->HitTest(0, 205, 10.0, 1, &at, &dist), 1);
    EXPECT_EQ(hit->HitTest(0, 0, 10.0, 1, &at, &dist), 0);
}

// A straight dimension of a damaged file names a hidden circle its type does
// not measure: the dimension keeps it in use, so the purge after reading
// leaves it and a copy of the container reads no deleted element.
// The arcs pick their own points, not the curve: the points on them (the
// arc about a centre also its centre), the nearest that hits; the pick forms
// only points of their own position, the visible forms of a shown curve its
// end points and the points on its visible part, PickAtVisible only shown ones.
TEST(OldArcCurvesTest, PicksTakeTheCurvesOwnPoints) {
    CDraft d;
    const int c = d.Free(0, 0), s = d.Free(1000, 0), e = d.Free(0, 1000);
    const int hidden = d.Free(707, 707, 0, 0, 0);
    COldDraftedPointBody rel;
    rel.x = 707;
    rel.y = -707;
    const int relative = d.Point(20, rel.Write(164, 2));
    const int far = d.Free(-1000, 0);
    const int quarter = d.Add(4, 7, Arc({c, s, e}, s, e, 0).Write(164, 7));
    const int withHidden = d.Add(4, 3, Arc({s, hidden, e}, s, e).Write(164, 3));
    const int withRelative = d.Add(4, 3, Arc({e, relative, s}, e, s).Write(164, 3));
    // Cut short of its natural end: shown from (0, 1000) over the top to (-1000, 0).
    const int cut = d.Add(4, 4, Arc({s, e, far}, e, far).Write(164, 4));
    COldRead r = d.Read();
    ASSERT_EQ(r.result, 1) << r.read.Message();
    COldStyle& st = *r.style;
    const auto curve = [&](int i) { return OldCurveAt(&st, i); };
    enum { kPick, kFind, kPickVisible, kFindVisible };
    struct Row {
        const char* what;
        int curve, form;
        CPoint at;
        int hit;  // the element index, -1 none
    } rows[] = {
        {"the centre", quarter, kPick, {3, 0}, c},
        {"the start", quarter, kFind, {1002, 0}, s},
        {"on the curve between points", quarter, kPick, {707, 707}, -1},
        {"a hidden point on it", withHidden, kPick, {709, 707}, hidden},
        {"a hidden point, visible pick", withHidden, kPickVisible, {709, 707}, -1},
        {"a hidden point, visible find", withHidden, kFindVisible, {709, 707}, hidden},
        {"a follower", withRelative, kPick, {709, -707}, -1},
        {"a follower found", withRelative, kFind, {709, -707}, relative},
        {"an end point", cut, kPickVisible, {-1000, 3}, far},
        {"off the shown part", cut, kFindVisible, {1000, 3}, -1},
        {"off the shown part, find", cut, kFind, {1000, 3}, s},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        COldCurve* k = curve(row.curve);
        ASSERT_NE(k, nullptr);
        COldElement* hit = nullptr;
        CPoint at;
        int result = 0;
        switch (row.form) {
        case kPick: result = k->PickAt(row.at.x, row.at.y, 10.0, 1, &hit, &at); break;
        case kFind: result = k->FindAt(row.at.x, row.at.y, 10.0, 1, &hit, &at); break;
        case kPickVisible: result = k->PickAtVisible(row.at.x, row.at.y, 10.0, 1, &hit, &at); break;
        default: result = k->FindAtVisible(row.at.x, row.at.y, 10.0, 1, &hit, &at); break;
        }
        EXPECT_EQ(result, row.hit >= 0 ? 1 : 0);
        if (row.hit >= 0) EXPECT_EQ(hit, OldElementAt(&st, row.hit));
    }
    // A hidden curve's visible forms take nothing.
    curve(quarter)->SetVisibleFlag(0);
    COldElement* hit = nullptr;
    CPoint at;
    EXPECT_EQ(curve(quarter)->FindAtVisible(1002, 0, 10.0, 1, &hit, &at), 0);
    EXPECT_EQ(curve(quarter)->FindAt(1002, 0, 10.0, 1, &hit, &at), 1);

    // The control points about a place: the three-point arc's before and
    // after the middle point, the circle's round its outline.
    COldElement* before = nullptr;
    COldElement* on = nullptr;
    COldElement* after = nullptr;
    double distance = 0.0;
    ASSERT_EQ(curve(withHidden)->FindControlSpan(1, 924, 383, 5.0, &at, &distance, &before, &on, &after), 1);
    EXPECT_EQ(before, OldElementAt(&st, s));
    EXPECT_EQ(on, nullptr);
    EXPECT_EQ(after, OldElementAt(&st, hidden));
    ASSERT_EQ(curve(withHidden)->FindControlSpan(1, 1000, 0, 5.0, &at, &distance, &before, &on, &after), 1);
    EXPECT_EQ(on, OldElementAt(&st, s));
    EXPECT_EQ(after, OldElementAt(&st, hidden));
    int b = -9, o = -9, a = -9;
    EXPECT_EQ(curve(withHidden)->LocateControlSpan(1, 1000, 0, 5.0, &at, &distance, &b, &o, &a), 0);
    EXPECT_EQ(curve(cut)->FindControlSpan(1, 5000, 5000, 5.0, &at, &distance, &before, &on, &after), 0);
    ASSERT_EQ(curve(cut)->FindControlSpan(1, 0, -1000, 5.0, &at, &distance, &before, &on, &after), 1);
    EXPECT_EQ(on, nullptr);
    EXPECT_NE(before, nullptr);
    EXPECT_NE(after, nullptr);
    EXPECT_NE(before, after);
}

// One curve of each kind on the circle of radius 1000 about (0, 0): the arc
// about the centre from s to e, the circle through s, the arc and the circle
// through s, m, e; s and e grade by `grade` per size, outwards.
struct CEveryArcKind {
    CDraft d;
    int c, s, e, m, far, near, quarter, circle, arc3, circle3;
    explicit CEveryArcKind(int grade = 0) {
        c = d.Free(0, 0);
        s = d.Free(1000, 0, grade, 0);
        e = d.Free(0, 1000, 0, grade);
        m = d.Free(707, 707);
        far = d.Free(-1000, 0);
        near = d.Free(1000, 17);
        quarter = d.Add(4, 7, Arc({c, s, e}, s, e, 0).Write(164, 7));
        circle = d.Add(4, 8, Arc({c, s}, s, s).Write(164, 8));
        arc3 = d.Add(4, 3, Arc({s, m, e}, s, e).Write(164, 3));
        circle3 = d.Add(4, 4, Arc({s, m, e}, s, s).Write(164, 4));
    }
};

// Made from their definitions, the four kinds build what their records do;
// ends not given are the kind's own, given ones settle the whole flag by the
// constructors' rule (3: first then third only; 4: the first point twice only).
TEST(OldArcCurvesTest, DefinitionConstructorsBuildAsTheRecordsDo) {
    const CEveryArcKind k;
    const int c = k.c, s = k.s, e = k.e, m = k.m, arc = k.quarter, circle = k.circle, arc3 = k.arc3,
              circle3 = k.circle3;
    COldRead r = k.d.Read();
    ASSERT_EQ(r.result, 1) << r.read.Message();
    COldStyle& st = *r.style;
    const auto P = [&](int i) { return OldPointAt(&st, i); };
    COldElement* associated = OldElementAt(&st, m);
    struct Row {
        const char* what;
        std::unique_ptr<COldCurve> made;
        int record;  // -1: compare the ends only
        COldPoint *first, *last;
        int whole;
        COldElement* associated;
    };
    Row rows[] = {
        {"arc about a centre", std::make_unique<COldCurveArc>(&st, 30, 2, 3, P(c), P(s), P(e), 0), arc, P(s), P(e), 1, nullptr},
        {"circle", std::make_unique<COldCurveCircle>(&st, 30, 2, 3, P(c), P(s)), circle, P(s), P(s), 1, nullptr},
        {"arc through three", std::make_unique<COldCurveArc3P>(&st, 30, 2, 3, P(s), P(m), P(e)), arc3, P(s), P(e), 1,
         nullptr},
        {"circle through three", std::make_unique<COldCurveCircle3P>(&st, 30, 2, 3, P(s), P(m), P(e)), circle3, P(s),
         P(s), 1, nullptr},
        {"arc through three, ends reversed",
         std::make_unique<COldCurveArc3P>(&st, 30, 2, 3, P(s), P(m), P(e), P(e), P(s)), -1, P(e), P(s), 0, nullptr},
        {"circle through three, first and third",
         std::make_unique<COldCurveCircle3P>(&st, 30, 2, 3, P(s), P(m), P(e), P(s), P(e)), -1, P(s), P(e), 0, nullptr},
        {"circle with its associated element",
         std::make_unique<COldCurveCircle>(&st, 30, 2, 3, P(c), P(s), nullptr, nullptr, associated), circle, P(s),
         P(s), 1, associated},
        {"arc about a centre, cut", std::make_unique<COldCurveArc>(&st, 30, 2, 3, P(c), P(s), P(e), 1, P(m), P(e)), -1,
         P(m), P(e), 0, nullptr},
    };
    for (Row& row : rows) {
        SCOPED_TRACE(row.what);
        COldCurve& k = *row.made;
        EXPECT_EQ(k.GetColor(), 30);
        EXPECT_EQ(k.GetLineType(), 2);
        EXPECT_EQ(k.GetLineWidth(), 3);
        COldElement* first = nullptr;
        COldElement* last = nullptr;
        k.GetEndPoints(first, last);
        EXPECT_EQ(first, row.first);
        EXPECT_EQ(last, row.last);
        EXPECT_EQ(k.IsWholeCurve(), row.whole);
        EXPECT_EQ(k.GetAssociated(), row.associated);
        if (row.record < 0) continue;
        EXPECT_EQ(Full(&k, 1), Full(CurveOf(r, row.record), 1));
        EXPECT_EQ(Full(&k, 2), Full(CurveOf(r, row.record), 2));
    }
    std::vector<COldPoint*> points;
    COldPoint* first = nullptr;
    COldPoint* last = nullptr;
    static_cast<COldCurveArc&>(*rows[0].made).GetDefinition(points, first, last);
    EXPECT_EQ(points, (std::vector<COldPoint*>{P(c), P(s), P(e)}));
    EXPECT_EQ(static_cast<COldCurveArc&>(*rows[7].made).GetDirection(), 1);
}

// Part curves of arcs and circles: an arc through a new middle point placed
// in every size, a circle through new points for one point twice, like curves
// through their own points, nothing for a stretch of under four points.
TEST(OldArcCurvesTest, PartCurvesThroughNewMiddlePoints) {
    const CEveryArcKind kinds(100);
    const int s = kinds.s, e = kinds.e, near = kinds.near, quarter = kinds.quarter, circle = kinds.circle,
              arc3 = kinds.arc3, circle3 = kinds.circle3;
    COldRead r = kinds.d.Read();
    ASSERT_EQ(r.result, 1) << r.read.Message();
    COldStyle& st = *r.style;
    const auto P = [&st](int i) { return OldPointAt(&st, i); };
    struct Row {
        const char* what;
        int curve;
        std::vector<std::pair<int, int>> pairs;
        int added, madeKind;  // elements added, the new curve's sub-kind
    } rows[] = {
        {"arc, pair queued twice", quarter, {{s, e}, {s, e}}, 2, 3},
        {"arc, too short a stretch", quarter, {{s, near}}, 0, 0},
        {"circle about a centre, one point twice", circle, {{s, s}}, 3, 4},
        {"three-point arc, its natural ends", arc3, {{e, s}}, 1, 3},
        {"three-point circle, one point twice", circle3, {{e, e}}, 1, 4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        COldCurve* k = OldCurveAt(&st, row.curve);
        for (const auto& [a, b] : row.pairs) k->AddPartPair(P(a), P(b));
        const int count = st.GetElementCount();
        k->CreatePartCurves();
        ASSERT_EQ(st.GetElementCount(), count + row.added);
        if (!row.added) continue;
        COldCurve* part = OldCurveAt(&st, st.GetElementCount() - 1);
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(part->GetSubKind(), row.madeKind);
        EXPECT_EQ(part->IsVisible(), 1);
        EXPECT_EQ(part->GetColor(), k->GetColor());
        EXPECT_EQ(part->GetLineType(), k->GetLineType());
        EXPECT_EQ(part->GetLineWidth(), k->GetLineWidth());
        COldElementList points;
        part->GetControlPoints(points);
        ASSERT_EQ(points.GetCount(), 3);
        // In every size the three points the new curve passes through lie on
        // the curve it was made of (closed round for a circle).
        for (int size = 0; size < 3; ++size) {
            SCOPED_TRACE(size);
            CPointList poly, own;
            EXPECT_EQ(part->BuildPolyline(size, poly), 1);
            k->BuildPolyline(size, own);
            if (k->IsClosed()) own.AddTail(CPoint(own.GetHead()));
            for (COldElement* e : points) {
                CPoint q, snapped;
                static_cast<COldPoint*>(e)->GetPosition(size, q);
                double dist = 0.0;
                POSITION a = nullptr, v = nullptr, b = nullptr;
                EXPECT_TRUE(LocateOnPolyline(own, 3.0, q.x, q.y, snapped, dist, a, v, b)) << q.x << "," << q.y;
            }
        }
    }
}

TEST(OldArcCurvesTest, DimensionKeepsTheCurveItNames) {
    CDraft d;
    const int c = d.Free(0, 0), p = d.Free(100, 0);
    COldArcBody hidden = Arc({c, p}, p, p);
    hidden.visible = 0;
    const int circle = d.Add(4, 8, hidden.Write(164, 8));
    d.f.dimensions = {{"Len", 1, c, p, circle}};
    COldRead r = d.Read();
    ASSERT_EQ(r.result, 1) << r.read.Message();
    EXPECT_EQ(r.style->GetElementCount(), 3);
    COldStyle copy;
    copy.CopyFrom(*r.style);
    EXPECT_EQ(copy.GetDimensionCount(), 1);
    EXPECT_EQ(copy.GetElementCount(), 3);
}

}  // namespace
}  // namespace old_arc_test
