// Editing and picking in an old-format style: deletion only hides what is
// still used and leaves no point on a deleted curve; the nearest point (a
// later one wins a tie) and the nearest line (the shorter of equally near).
#include "OldTestElements.h"

#include "legacy/entities/OldEntities.h"
#include "legacy/style/OldDimension.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

TEST(OldEditTest, PicksTheNearestWithItsTies) {
    auto s = ThreeSizeStyle();
    auto* a = new CTestPoint(s.get(), 100, 100);
    auto* b = new CTestPoint(s.get(), 100, 100);  // same place, later
    auto* c = new CTestPoint(s.get(), 130, 100);
    for (COldElement* e : {static_cast<COldElement*>(a), static_cast<COldElement*>(b), static_cast<COldElement*>(c)})
        s->AddElement(e);
    c->SetState(7);
    struct Row {
        CPoint at;
        double tolerance;
        int filter;
        COldElement* found;
    } rows[] = {
        {{100, 100}, 0.0, -1, a},   // exact place: the walk stops at the first
        {{100, 105}, 50.0, -1, b},  // two at one place, not exact: the later point
        {{101, 100}, 0.0, -1, nullptr},
        {{120, 100}, 50.0, -1, c},
        {{115, 100}, 50.0, -1, c},  // a tie: the later point
        {{110, 100}, 50.0, 7, c},   // only points of the filter number
        {{100, 100}, 50.0, 3, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.at.x << " " << row.tolerance << " " << row.filter);
        COldElement* found = nullptr;
        CPoint at;
        double distance = -1.0;
        const int hit = s->PickPoint(row.at.x, row.at.y, row.tolerance, found, at, distance, row.filter);
        EXPECT_EQ(hit, row.found ? 1 : 0);
        EXPECT_EQ(found, row.found);
    }
    // Lines at the same rounded distance: the shorter wins, whichever comes first.
    auto* p = new CTestPoint(s.get(), 0, 0);
    auto* q = new CTestPoint(s.get(), 1000, 0);
    auto* r = new CTestPoint(s.get(), 0, 20);
    auto* t = new CTestPoint(s.get(), 400, 20);
    for (COldElement* e : {static_cast<COldElement*>(p), static_cast<COldElement*>(q), static_cast<COldElement*>(r),
                           static_cast<COldElement*>(t)})
        s->AddElement(e);
    auto* longLine = new CTestLine(s.get(), p, q);
    auto* shortLine = new CTestLine(s.get(), r, t);
    s->AddElement(longLine);
    s->AddElement(shortLine);
    COldElement* line = nullptr;
    CPoint at;
    double distance = 0.0;
    ASSERT_EQ(s->PickLineOrCurve(200, 10, 30.0, COldElement::kLine, line, at, distance), 1);
    EXPECT_EQ(line, shortLine);
    EXPECT_EQ(s->PickLineOrCurve(200, 5, 30.0, COldElement::kLine, line, at, distance), 1);
    EXPECT_EQ(line, longLine);
    EXPECT_EQ(s->PickLineOrCurve(200, 10, 30.0, COldElement::kCurve, line, at, distance), 0);
}

TEST(OldEditTest, DeletionHidesWhatIsUsedAndLeavesNoDanglingCurve) {
    auto s = ThreeSizeStyle();
    auto* a = new CTestPoint(s.get(), 0, 0);
    auto* b = new CTestPoint(s.get(), 100, 0);
    s->AddElement(a);
    s->AddElement(b);
    auto* line = new CTestLine(s.get(), a, b);
    s->AddElement(line);
    // A used point is only hidden.
    s->RemoveElement(a);
    EXPECT_NE(s->FindElementPosition(a), nullptr);
    EXPECT_EQ(a->IsVisible(), 0);
    // An element not in the list changes nothing.
    CTestPoint stray(s.get(), 5, 5);
    s->RemoveElement(&stray);
    EXPECT_EQ(s->GetElementCount(), 3);

    // A hidden curve with a point on it, and a hidden point a visible line
    // outside the list still refers to.
    auto* c = new CTestPoint(s.get(), 0, 50, 0);
    auto* d = new CTestPoint(s.get(), 100, 50, 0);
    s->AddElement(c);
    s->AddElement(d);
    auto* curve = new CTestCurve(s.get(), {c}, 0);
    s->AddElement(curve);
    auto* onCurve = new CTestCurvePoint(s.get(), curve);
    onCurve->SetVisible(1);
    s->AddElement(onCurve);
    auto* keeper = new CTestLine(s.get(), d, b);
    s->AddElement(keeper);
    COldElementList list{curve, d, line};
    s->DeleteElements(list);
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(s->FindElementPosition(curve), nullptr);
    EXPECT_EQ(onCurve->GetCurve(), nullptr);
    EXPECT_NE(s->FindElementPosition(d), nullptr);     // the visible keeper uses it
    EXPECT_NE(s->FindElementPosition(line), nullptr);  // visible
    // The deleted curve's end point was refreshed and is still listed.
    EXPECT_NE(s->FindElementPosition(c), nullptr);
}

// Deleting a used point only hides it; its labels go too unless a line uses
// it or it serves only as a mirror axis.
TEST(OldEditTest, RemovingAUsedPointHidesIt) {
    auto s = ThreeSizeStyle();
    auto* onLine = new CTestPoint(s.get(), 0, 0);
    auto* end = new CTestPoint(s.get(), 100, 0);
    auto* axis1 = new CTestPoint(s.get(), 0, 100);
    auto* axis2 = new CTestPoint(s.get(), 100, 100);
    auto* base = new CTestPoint(s.get(), 50, 50);
    for (COldElement* e : std::initializer_list<COldElement*>{onLine, end, axis1, axis2, base}) s->AddElement(e);
    s->AddElement(new CTestLine(s.get(), onLine, end));
    s->AddElement(new CTestMirrorPoint(s.get(), base, axis1, axis2));
    struct Row {
        CTestPoint* point;
        int labels;  // -1: the labels are left alone
    } rows[] = {{onLine, -1}, {axis1, -1}, {base, 0}};
    for (const Row& row : rows) {
        s->RemoveElement(row.point);
        EXPECT_NE(s->FindElementPosition(row.point), nullptr);
        EXPECT_EQ(row.point->IsVisible(), 0);
        EXPECT_EQ(row.point->m_labelsVisible, row.labels);
    }
    EXPECT_EQ(s->IsOnlyMirrorAxis(axis1), 1);
    EXPECT_EQ(s->IsOnlyMirrorAxis(base), 0);
    EXPECT_EQ(s->IsOnlyMirrorAxis(s->GetElementAt(5)), 0);  // nothing refers to the line
    // Used only by the element that asks: deleted.
    auto* lone = new CTestPoint(s.get(), 7, 7);
    s->AddElement(lone);
    auto* user = new CTestLine(s.get(), lone, end);
    s->AddElement(user);
    s->RemoveElementExcept(user, onLine);  // the other line still uses it
    EXPECT_NE(s->FindElementPosition(onLine), nullptr);
    s->RemoveElementExcept(user, lone);
    EXPECT_EQ(s->FindElementPosition(lone), nullptr);
}

TEST(OldEditTest, PicksDimensionsAndRefitsCurves) {
    auto s = ThreeSizeStyle();
    auto* a = new CTestPoint(s.get(), 0, 0);
    auto* b = new CTestPoint(s.get(), 10000, 0);
    s->AddElement(a);
    s->AddElement(b);
    auto* near = new COldDimension(s.get(), 1, a, b, nullptr, "N");
    near->SetLabelPlacement(0, 100, 0, 0);
    auto* far = new COldDimension(s.get(), 1, a, b, nullptr, "F");
    far->SetLabelPlacement(0, 300, 0, 0);
    s->AddDimension(far);
    s->AddDimension(near);
    COldDimension* found = nullptr;
    double distance = 0.0;
    ASSERT_EQ(s->PickDimension(2000, -180, 150.0, found, distance), 1);
    EXPECT_EQ(found, near);
    EXPECT_DOUBLE_EQ(distance, 80.0);
    EXPECT_EQ(s->PickDimension(2000, -180, 80.0, found, distance), 0);  // not below the tolerance
    ASSERT_EQ(s->HitDimensionLabel(5000, -300, found), 1);
    EXPECT_EQ(found, far);
    // Refitting marks curves, dimensions and pieces dirty, only when there are curves.
    auto* piece = new COldPiece(s.get());
    s->AddPiece(piece);
    for (int i = 0; i < 3; ++i) piece->ClearDirty(i);
    s->RefitCurves();
    EXPECT_EQ(piece->IsDirty(-1), 0);
    s->AddElement(new CTestCurve(s.get(), {a, b}));
    near->Update();
    EXPECT_EQ(s->RefitCurves(), 1);
    EXPECT_EQ(piece->IsDirty(-1), 1);
    EXPECT_EQ(near->IsDirty(), 1);
}

TEST(OldEditTest, FollowsDerivationChainsToTheirBase) {
    auto s = ThreeSizeStyle();
    auto* free = new CTestPoint(s.get(), 0, 0);
    auto* fixed = new CTestPoint(s.get(), 0, 0, 1, 5);  // a construction that cannot be moved
    auto* mirrored = new CTestDerivedPoint(s.get(), 13, free);
    auto* turned = new CTestDerivedPoint(s.get(), 26, mirrored);
    auto* onFixed = new CTestDerivedPoint(s.get(), 14, fixed);
    auto* selfTurned = new CTestDerivedPoint(s.get(), 33, fixed, fixed);
    for (COldElement* e : std::initializer_list<COldElement*>{free, fixed, mirrored, turned, onFixed, selfTurned})
        s->AddElement(e);
    struct Row {
        COldElement* point;
        COldElement* base;
        int movable;
    } rows[] = {{turned, free, 1}, {mirrored, free, 1}, {free, free, 1}, {onFixed, fixed, 0}, {selfTurned, fixed, 0}};
    for (const Row& row : rows) {
        EXPECT_EQ(s->FindBasePoint(row.point), row.base);
        EXPECT_EQ(s->IsMovablePoint(row.point), row.movable);
    }
    COldElementList deps{turned};
    COldDimensionList dims;
    COldPieceList pieces;
    turned->ClearDirty(0);
    s->MoveBasePoint(free, 50, 60, deps, dims, pieces);
    CPoint at;
    free->GetPosition(0, at);
    EXPECT_EQ(at, CPoint(50, 60));
    EXPECT_EQ(turned->IsDirty(0), 1);
    s->MoveBasePoint(fixed, 50, 60, deps, dims, pieces);  // not a movable sub-kind
    fixed->GetPosition(0, at);
    EXPECT_EQ(at, CPoint(0, 0));
}

// A point taken off a curve leaves its derived curves too; a curve left with
// too few points goes, and the hidden points nothing else uses go with it.
TEST(OldEditTest, RemovesACurvePointFromItsDerivedCurves) {
    for (int count : {4, 3}) {
        SCOPED_TRACE(count);
        auto s = ThreeSizeStyle();
        std::vector<COldElement*> points, mirrors;
        for (int i = 0; i < count; ++i) {
            points.push_back(new CTestPoint(s.get(), i * 100, 0, 0));
            s->AddElement(points.back());
            mirrors.push_back(new CTestDerivedPoint(s.get(), 13, points.back()));
            s->AddElement(mirrors.back());
        }
        auto* curve = new CTestCurve(s.get(), points, 1, 1);  // an open spline
        auto* copy = new CTestDerivedCurve(s.get(), mirrors, curve);  // a polyline
        s->AddElement(curve);
        s->AddElement(copy);
        s->RemoveCurvePoint(copy, mirrors[1]);  // from the derived curve: up to its base
        COldElementList left;
        if (count == 4) {
            curve->GetControlPoints(left);
            EXPECT_EQ(left.GetCount(), 3);
            EXPECT_EQ(left.Find(points[1]), nullptr);
            copy->GetControlPoints(left);
            EXPECT_EQ(left.Find(mirrors[1]), nullptr);
            EXPECT_EQ(curve->m_rebuilt + copy->m_rebuilt, 2);
            EXPECT_EQ(s->FindElementPosition(mirrors[1]), nullptr);  // hidden and unused now
        } else {
            // Too few points for a spline: the base curve, the base of the
            // copy, is only hidden; the copy, a polyline, keeps two points.
            copy->GetControlPoints(left);
            EXPECT_EQ(ListToVector(left), (std::vector<COldElement*>{mirrors[0], mirrors[2]}));
            EXPECT_NE(s->FindElementPosition(curve), nullptr);
            EXPECT_EQ(curve->IsVisible(), 0);
            EXPECT_EQ(curve->m_rebuilt, 1);
        }
    }
}

// Crossings, drawn parts, element points and common points on the format's
// own points, lines and polyline.
struct CPickFixture {
    std::unique_ptr<COldStyle> s = ThreeSizeStyle();
    COldPoint* Point(int x, int y, int visible = 1) {
        auto* p = new COldPointFree(s.get(), 0, x, y);
        p->SetVisibleFlag(visible);
        s->AddElement(p);
        return p;
    }
    COldLine* Line(COldPoint* a, COldPoint* b) {
        auto* l = new COldLine(s.get(), 0, 0, 1, a, b);
        s->AddElement(l);
        return l;
    }
};

TEST(OldEditTest, PicksCrossingsDrawnPartsAndElementPoints) {
    CPickFixture f;
    COldPoint* a = f.Point(0, 0);
    COldPoint* b = f.Point(100, 100);
    COldPoint* c = f.Point(0, 100);
    COldPoint* d = f.Point(100, 0);
    COldPoint* t = f.Point(80, 80, 0);  // a trim point on a-b
    COldLine* ab = f.Line(a, b);
    COldLine* cd = f.Line(c, d);
    COldElement* first = nullptr;
    COldElement* second = nullptr;
    CPoint at;
    double distance = 0.0;
    ASSERT_EQ(f.s->PickIntersection(52, 50, 10.0, first, second, at, distance), 1);
    EXPECT_EQ(at, CPoint(50, 50));
    EXPECT_EQ(first, ab);
    EXPECT_EQ(second, cd);
    EXPECT_EQ(f.s->PickIntersection(52, 50, 1.0, first, second, at, distance), 0);
    // Trimmed from t to b, the line's drawn part (and its bounds) no longer
    // reach the crossing; the line itself still runs through (22, 20).
    ab->SetTrimPoints(t, b);
    EXPECT_EQ(f.s->PickDrawnIntersection(52, 50, 10.0, first, second, at, distance), 0);
    EXPECT_EQ(f.s->PickIntersection(52, 50, 10.0, first, second, at, distance), 0);
    COldElement* line = nullptr;
    ASSERT_EQ(f.s->PickLineOrCurve(22, 20, 5.0, -1, line, at, distance), 1);
    EXPECT_EQ(line, ab);
    EXPECT_EQ(f.s->PickDrawnLineOrCurve(22, 20, 5.0, COldElement::kLine, line, at, distance), 0);
    ASSERT_EQ(f.s->PickDrawnLineOrCurve(90, 88, 5.0, COldElement::kLine, line, at, distance), 1);
    EXPECT_EQ(line, ab);

    // A line's end point; at the same distance a shown point beats a hidden end.
    COldPoint* hidden = f.Point(300, 0, 0);
    COldPoint* far = f.Point(300, 300);
    f.Line(hidden, far);
    COldPoint* shown = f.Point(300, 0);
    COldElement* element = nullptr;
    COldElement* point = nullptr;
    ASSERT_EQ(f.s->PickElementPoint(303, 0, 10.0, element, point, distance), 1);
    EXPECT_EQ(point, shown);
    EXPECT_EQ(element, shown);
    EXPECT_DOUBLE_EQ(distance, 3.0);
    ASSERT_EQ(f.s->PickElementPoint(300, 297, 10.0, element, point, distance), 1);
    EXPECT_EQ(point, far);
    // A polyline's control point.
    COldPoint* mid = f.Point(600, 50, 0);
    auto* curve = new COldCurvePolyline(f.s.get(), 0);
    COldElementList points;
    for (COldPoint* p : {f.Point(500, 0, 0), mid, f.Point(700, 0, 0)}) points.AddTail(p);
    curve->SetControlPoints(points);
    f.s->AddElement(curve);
    ASSERT_EQ(f.s->PickElementPoint(601, 52, 10.0, element, point, distance), 1);
    EXPECT_EQ(element, curve);
    EXPECT_EQ(point, mid);
    ASSERT_EQ(f.s->PickDrawnElementPoint(601, 52, 10.0, element, point, distance), 1);
    EXPECT_EQ(point, mid);
}

// A trimmed line is found between its own end points, not its trim points;
// deleting it refreshes both its end points and its trim points.
TEST(OldEditTest, ATrimmedLineIsKnownByItsEndsAndRefreshesThemWhenItGoes) {
    CPickFixture f;
    COldPoint* a = f.Point(0, 0);
    COldPoint* b = f.Point(100, 0);
    COldPoint* t = f.Point(80, 0, 0);
    COldPoint* c = f.Point(0, 100);
    COldLine* ab = f.Line(a, b);
    ab->SetTrimPoints(t, b);
    COldElement* found = nullptr;
    EXPECT_EQ(f.s->FindLineBetween(b, a, found), 1);
    EXPECT_EQ(found, ab);
    EXPECT_EQ(f.s->FindLineBetween(t, b, found), 0);
    // Dimensions on an end point and on a trim point, both left stale.
    auto* onEnd = new COldDimension(f.s.get(), COldDimension::kStraight, a, c, nullptr, "E");
    auto* onTrim = new COldDimension(f.s.get(), COldDimension::kStraight, t, c, nullptr, "T");
    f.s->AddDimension(onEnd);
    f.s->AddDimension(onTrim);
    t->SetVisibleFlag(1);
    onEnd->Validate(0);
    onTrim->Validate(0);
    f.s->RemoveElement(ab);
    EXPECT_EQ(f.s->FindElementPosition(ab), nullptr);
    EXPECT_EQ(onEnd->IsValid(), 1);
    EXPECT_EQ(onTrim->IsValid(), 1);
}

TEST(OldEditTest, CommonPointsOfLines) {
    CPickFixture f;
    COldPoint* a = f.Point(0, 0);
    COldPoint* b = f.Point(100, 0);
    COldPoint* c = f.Point(100, 100);
    COldLine* ab = f.Line(a, b);
    COldLine* bc = f.Line(b, c);
    COldLine* ca = f.Line(c, a);
    COldElementList common;
    ASSERT_EQ(f.s->GetCommonPoints(ab, bc, common), 1);
    EXPECT_EQ(ListToVector(common), std::vector<COldElement*>{b});
    COldElement* point = nullptr;
    EXPECT_EQ(f.s->FindCommonPoint(ab, ca, 90, 0, point), 1);
    EXPECT_EQ(point, a);
    double distance = 0.0;
    ASSERT_EQ(f.s->FindCommonPointNear(ab, 97, 2, 10.0, point, distance), 1);
    EXPECT_EQ(point, b);
    bc->SetVisible(0);
    EXPECT_EQ(f.s->FindCommonPointNear(ab, 97, 2, 10.0, point, distance), 0);
}

// Curve points inserted, merged, picked, densified and moved, on the format's
// own polyline and open spline.
struct CCurveEditFixture : CPickFixture {
    COldCurve* Curve(int subKind, const std::vector<COldPoint*>& points) {
        COldCurve* c = subKind == 1 ? static_cast<COldCurve*>(new COldCurveSpline(s.get(), 0))
                                    : static_cast<COldCurve*>(new COldCurvePolyline(s.get(), 0));
        COldElementList list;
        for (COldPoint* p : points) list.AddTail(p);
        c->SetControlPoints(list);
        c->SetEndPoints(points.front(), points.back());
        s->AddElement(c);
        return c;
    }
    static std::vector<COldElement*> Control(const COldCurve* c) {
        COldElementList list;
        c->GetControlPoints(list);
        return ListToVector(list);
    }
};

TEST(OldEditTest, InsertsMergesAndPicksCurvePoints) {
    CCurveEditFixture f;
    COldPoint* a = f.Point(0, 0);
    COldPoint* b = f.Point(1000, 0);
    COldPoint* c = f.Point(2000, 0);
    COldCurve* curve = f.Curve(5, {a, b, c});
    // Within the tolerance of the point after a: merged into it, which hides.
    COldPoint* n = f.Point(995, 3, 0);
    EXPECT_EQ(f.s->InsertOrMergeCurvePoint(curve, a, n, 10.0), b);
    EXPECT_EQ(b->IsVisible(), 0);
    EXPECT_EQ(n->IsVisible(), 1);
    EXPECT_EQ(CCurveEditFixture::Control(curve), (std::vector<COldElement*>{a, n, c}));
    // Far from both: inserted after a.
    COldPoint* m = f.Point(500, 0);
    EXPECT_EQ(f.s->InsertOrMergeCurvePoint(curve, a, m, 10.0), nullptr);
    EXPECT_EQ(CCurveEditFixture::Control(curve), (std::vector<COldElement*>{a, m, n, c}));
    // A pick near an existing point reuses it; elsewhere a new point goes in its place.
    COldElement* point = nullptr;
    EXPECT_EQ(f.s->InsertPickedCurvePoint(curve, 503, 2, 10.0, 0, point), nullptr);
    EXPECT_EQ(point, m);
    f.s->InsertPickedCurvePoint(curve, 1500, 0, 10.0, 1, point);
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->GetSubKind(), 20);
    EXPECT_EQ(CCurveEditFixture::Control(curve), (std::vector<COldElement*>{a, m, n, point, c}));
    CPointList poly;
    curve->BuildPolyline(1, poly);
    EXPECT_EQ(poly.GetCount(), 5);
    // A free point moved where the user put it.
    f.s->MovePoint(a, -100, 40);
    curve->BuildPolyline(1, poly);
    EXPECT_EQ(poly.GetHead(), CPoint(-100, 40));
}

TEST(OldEditTest, DensifiesTheSpanAPointFallsIn) {
    for (int subKind : {5, 1}) {
        SCOPED_TRACE(subKind);
        CCurveEditFixture f;
        COldPoint* a = f.Point(0, 0);
        COldPoint* b = f.Point(10000, 10000);
        COldPoint* c = f.Point(20000, 0);
        COldCurve* curve = f.Curve(subKind, {a, b, c});
        CPointList poly;
        curve->BuildPolyline(1, poly);
        // A place on the first span, on the curve itself.
        const std::vector<CPoint> pts = ListToVector(poly);
        const CPoint on = subKind == 5 ? CPoint(5000, 5000) : pts[pts.size() / 4];
        COldPoint* p = f.Point(on.x, on.y, 0);
        f.s->DensifyCurve(curve, p);
        const std::vector<COldElement*> control = CCurveEditFixture::Control(curve);
        ASSERT_GE(control.size(), 4u);
        // p and the added points lie between a and b.
        const auto at = [&](const COldElement* e) { return std::find(control.begin(), control.end(), e) - control.begin(); };
        EXPECT_GT(at(p), 0);
        EXPECT_LT(at(p), at(b));
        EXPECT_EQ(at(c), static_cast<long>(control.size()) - 1);
        // A straight span takes the point alone; a curved one of ~150 mm takes more.
        if (subKind == 5) EXPECT_EQ(control.size(), 4u);
        else EXPECT_GT(control.size(), 4u);
    }
}

// Labels, markers and areas answer through the points' own tests: the first
// hit for the area and label look-ups, the nearest below the tolerance for
// the label and marker picks.
class CLabelledPoint : public CTestPoint {
public:
    CLabelledPoint(COldStyle* style, int x, int y, CRect label) : CTestPoint(style, x, y), m_box(label) {}
    int HitLabel(int x, int y, int* label) override {
        if (!m_box.PtInRect({x, y})) return 0;
        if (label) *label = 2;
        return 1;
    }
    int HitLabelNear(int x, int y, double tolerance, int* label, double* distance) override {
        const double d = std::hypot(double(x) - m_box.CenterPoint().x, double(y) - m_box.CenterPoint().y);
        if (d > tolerance) return 0;
        *label = 1;
        *distance = d;
        return 1;
    }
    int HitMarker(int x, int y, double tolerance, int* part, double* distance) override {
        CPoint p;
        GetPosition(1, p);
        const double d = std::hypot(double(x) - p.x, double(y) - p.y);
        if (d > tolerance) return 0;
        *part = 3;
        *distance = d;
        return 1;
    }
    int HitArea(int x, int y, int, int) override { return m_box.PtInRect({x, y}); }
    CRect m_box;
};

TEST(OldEditTest, LabelsMarkersAndAreas) {
    auto s = ThreeSizeStyle();
    auto* a = new CLabelledPoint(s.get(), 0, 0, CRect(10, 10, 50, 30));
    auto* b = new CLabelledPoint(s.get(), 100, 0, CRect(40, 20, 80, 40));
    s->AddElement(a);
    s->AddElement(b);
    COldElement* point = nullptr;
    int part = 0;
    EXPECT_EQ(s->HitPointLabel(45, 25, point, part), 1);
    EXPECT_EQ(point, a);  // the first whose label holds it
    EXPECT_EQ(part, 2);
    EXPECT_EQ(s->HitPointArea(70, 35, 0, 0, point), 1);
    EXPECT_EQ(point, b);
    double distance = 0.0;
    EXPECT_EQ(s->PickPointLabel(58, 30, 100.0, point, part, distance), 1);
    EXPECT_EQ(point, b);  // the nearest label centre
    EXPECT_EQ(s->PickPointMarker(90, 0, 20.0, point, part, distance), 1);
    EXPECT_EQ(point, b);
    EXPECT_EQ(part, 3);
    EXPECT_EQ(s->PickPointMarker(50, 0, 20.0, point, part, distance), 0);
    EXPECT_EQ(s->PickText(20, 20, point), 0);  // no text kind read yet
}

// A curve keeps a removed point while it has enough left: more than 3 for
// splines, more than 2 for polylines; otherwise the curve goes.
TEST(OldEditTest, RemovesCurvePointsOrTheCurve) {
    struct Row {
        int subKind;
        int points;
        int kept;
    } rows[] = {{1, 4, 1}, {1, 3, 0}, {5, 3, 1}, {5, 2, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.subKind << " " << row.points);
        CCurveEditFixture f;
        std::vector<COldPoint*> points;
        for (int i = 0; i < row.points; ++i) points.push_back(f.Point(1000 * i, 100 * (i % 2), 0));
        COldCurve* curve = f.Curve(row.subKind, points);
        f.s->RemoveCurvePoint(curve, points[1]);
        EXPECT_EQ(f.s->FindElementPosition(curve) != nullptr, row.kept == 1);
        if (row.kept) {
            EXPECT_EQ(CCurveEditFixture::Control(curve).size(), static_cast<std::size_t>(row.points - 1));
            EXPECT_EQ(f.s->FindElementPosition(points[1]), nullptr);  // hidden and unused: deleted
        }
    }
}

}  // namespace

// ---- Moving and inserting through derived points.

namespace {

struct CDerivedFixture : CCurveEditFixture {
    template <class T>
    T* Derived(T* p, std::initializer_list<COldPoint*> refs) {
        int i = 0;
        for (COldPoint* r : refs) p->SetReference(i++, r);
        s->AddElement(p);
        p->RegisterAsDependant();
        return p;
    }
    CPoint At(const COldPoint* p) const {
        CPoint at;
        p->GetPosition(s->GetBaseSizeIndex(), at);
        return at;
    }
};

}  // namespace

// Moving a derived point moves its base so that the derived point lands
// where it was put: the position is carried back through each kind's
// construction (a move-and-turn turns back before it moves back).
TEST(OldEditTest, MovingADerivedPointCarriesThePositionBackToItsBase) {
    struct Row {
        const char* name;
        int kind;
    } rows[] = {{"13 mirror in a line", 13}, {"14 mirror through a point", 14}, {"26 turn by 30", 26},
                {"27 flip x and move", 27},  {"27 flip both and move", 271},      {"33 turn between directions", 33},
                {"34 move and turn", 34},    {"26 over 13", 2613}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CDerivedFixture f;
        COldPoint* base = f.Point(300, 200);
        COldPoint* a = f.Point(0, 0);
        COldPoint* b = f.Point(100, 250);
        COldPoint* c = f.Point(-40, 60);
        COldPoint* d = f.Point(500, -90);
        COldPoint* e = f.Point(220, 400);
        COldPoint* moved = nullptr;
        switch (row.kind) {
        case 13: moved = f.Derived(new COldPointMirrorLine(f.s.get(), 0), {base, a, b}); break;
        case 14: moved = f.Derived(new COldPointMirrorPoint(f.s.get(), 0), {base, c}); break;
        case 26: {
            auto* p = f.Derived(new COldPointRotate(f.s.get(), 0), {base, c});
            p->SetAngle(30.0);
            moved = p;
            break;
        }
        case 27:
        case 271: {
            auto* p = f.Derived(new COldPointFlipMove(f.s.get(), 0), {base, c, d, e});
            p->SetMode(row.kind == 27 ? 1 : 3);
            moved = p;
            break;
        }
        case 33: moved = f.Derived(new COldPointRotateByAngle(f.s.get(), 0), {base, c, d, e}); break;
        case 34: moved = f.Derived(new COldPointMoveRotate(f.s.get(), 0), {base, a, b, d, e}); break;
        case 2613: {
            COldPoint* mirrored = f.Derived(new COldPointMirrorLine(f.s.get(), 0), {base, a, b});
            auto* p = f.Derived(new COldPointRotate(f.s.get(), 0), {mirrored, c});
            p->SetAngle(-75.0);
            moved = p;
            break;
        }
        }
        ASSERT_NE(moved, nullptr);
        EXPECT_EQ(f.s->FindBasePoint(moved), base);
        const CPoint target(1450, -820);
        const CPoint before = f.At(base);
        f.s->MovePoint(moved, target.x, target.y);
        moved->MarkDirty(-1);
        const CPoint landed = f.At(moved);
        EXPECT_LE(std::abs(landed.x - target.x), 2) << landed.x << " " << landed.y;
        EXPECT_LE(std::abs(landed.y - target.y), 2) << landed.x << " " << landed.y;
        EXPECT_NE(f.At(base), before);
        // The references other than the base stay where they were.
        EXPECT_EQ(f.At(c), CPoint(-40, 60));
        EXPECT_EQ(f.At(d), CPoint(500, -90));
    }
}

TEST(OldEditTest, CarryBackNeedsEveryOtherReference) {
    CDerivedFixture f;
    COldPoint* base = f.Point(300, 200);
    COldPoint* a = f.Point(0, 0);
    auto* mirrored = f.Derived(new COldPointMirrorLine(f.s.get(), 0), {base, a});  // no second axis point
    int x = 10, y = 20;
    EXPECT_EQ(mirrored->CarryBack(x, y), 0);
    EXPECT_EQ(CPoint(x, y), CPoint(10, 20));
    // A turn onto a ray is no derived point: nothing carries back through it.
    auto* onto = f.Derived(new COldPointRotateOnto(f.s.get(), 0), {a, base, f.Point(0, 50)});
    EXPECT_EQ(onto->CarryBack(x, y), 0);
    onto->SetBasePoint(a);
    EXPECT_EQ(onto->GetReference(1), base);
    // A mirror's base set anew; of another kind nothing changes.
    COldPoint* other = f.Point(-300, 200);
    mirrored->SetBasePoint(other);
    EXPECT_EQ(mirrored->GetBasePoint(), other);
    COldLine* line = f.Line(a, other);
    mirrored->SetBasePoint(line);
    EXPECT_EQ(mirrored->GetBasePoint(), other);
}

// A point put on a derived curve goes into its base curve where it carries
// back to, and the derived curve gains a point of the same construction
// over it (the other references kept, the new point's colour).
TEST(OldEditTest, InsertingOnADerivedCurveGoesThroughItsBase) {
    CDerivedFixture f;
    COldPoint* p1 = f.Point(100, 0);
    COldPoint* p2 = f.Point(1000, 0);
    COldPoint* p3 = f.Point(2000, 0);
    COldCurve* curve = f.Curve(5, {p1, p2, p3});
    COldPoint* axis1 = f.Point(0, 0);
    COldPoint* axis2 = f.Point(0, 100);
    std::vector<COldElement*> mirrors;
    for (COldPoint* p : {p1, p2, p3}) mirrors.push_back(f.Derived(new COldPointMirrorLine(f.s.get(), 7), {p, axis1, axis2}));
    auto* copy = new CTestDerivedCurve(f.s.get(), mirrors, curve);
    f.s->AddElement(copy);
    f.s->InsertCurvePointAt(copy, -500, 0);
    const std::vector<COldElement*> inBase = CCurveEditFixture::Control(curve);
    ASSERT_EQ(inBase.size(), 4u);
    auto* added = static_cast<COldPoint*>(inBase[1]);
    EXPECT_EQ(added->GetSubKind(), 20);
    EXPECT_EQ(f.At(added), CPoint(500, 0));
    const std::vector<COldElement*> inCopy = CCurveEditFixture::Control(copy);
    ASSERT_EQ(inCopy.size(), 4u);
    auto* made = static_cast<COldPointMirrorLine*>(inCopy[1]);
    EXPECT_EQ(made->GetSubKind(), 13);
    EXPECT_EQ(made->GetBasePoint(), added);
    EXPECT_EQ(made->GetReference(1), axis1);
    EXPECT_EQ(made->GetReference(2), axis2);
    EXPECT_EQ(made->GetColor(), added->GetColor());
    EXPECT_NE(f.s->FindElementPosition(made), nullptr);
    EXPECT_EQ(f.At(made), CPoint(-500, 0));
}

// An offset point moves by its formulas: a plain constant takes the shift,
// any other formula its offset; the vertical offset runs the other way.
TEST(OldEditTest, MovingAnOffsetPointShiftsItsFormulas) {
    struct Row {
        const char* name;
        int constant;
        double divisor, factor;
        int constantAfter, offsetAfter;
    } rows[] = {
        {"plain constant", 30, 1.0, 1.0, 30 + 70, 0},
        {"no constant", 0, 1.0, 1.0, 0, 70},
        {"scaled constant", 30, 1.0, 2.0, 30, 70},
        {"divided constant", 30, 3.0, 1.0, 30, 70},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CDerivedFixture f;
        COldPoint* ref = f.Point(100, 200);
        COldFormula dx(f.s.get()), dy(f.s.get());
        dx.SetAll(f.s.get(), {}, row.constant, row.divisor, row.factor, 0);
        dy.SetAll(f.s.get(), {}, row.constant, row.divisor, row.factor, 0);
        auto* offset = new COldPointOffset(f.s.get(), 0, static_cast<COldPoint*>(ref), dx, dy);
        f.s->AddElement(offset);
        const CPoint was = f.At(offset);
        f.s->MovePoint(offset, was.x + 70, was.y + 70);
        EXPECT_EQ(f.At(offset), CPoint(was.x + 70, was.y + 70));
        COldStyle* s = nullptr;
        COldTermList terms;
        int constant = 0, off = 0;
        double divisor = 0, factor = 0;
        offset->GetFormula(0).GetAll(s, terms, constant, divisor, factor, off);
        EXPECT_EQ(constant, row.constantAfter);
        EXPECT_EQ(off, row.offsetAfter);
        offset->GetFormula(1).GetAll(s, terms, constant, divisor, factor, off);
        EXPECT_EQ(constant, row.constantAfter == row.constant ? row.constant : row.constant - 70);
        EXPECT_EQ(off, row.offsetAfter ? -70 : 0);
    }
}

// The points a derived curve owns take a new point in place of an old one; a
// mirrored point swaps only its source, never an axis point.
TEST(OldEditTest, ReplacingInDerivedCurvesSwapsOnlyAMirrorsSource) {
    class COwningCurve : public CTestDerivedCurve {
    public:
        using CTestDerivedCurve::CTestDerivedCurve;
        int GetOwnedElements(COldElementList& out) const override {
            GetControlPoints(out);
            return 1;
        }
    };
    CDerivedFixture f;
    COldPoint* a = f.Point(100, 0);
    COldPoint* b = f.Point(1000, 0);
    COldCurve* base = f.Curve(5, {a, b});
    COldPoint* axis = f.Point(0, 100);
    COldPoint* n = f.Point(200, 50);
    auto* fromA = f.Derived(new COldPointMirrorLine(f.s.get(), 0), {a, f.Point(0, 0), axis});
    auto* aboutA = f.Derived(new COldPointMirrorLine(f.s.get(), 0), {b, a, axis});
    auto* copy = new COwningCurve(f.s.get(), {fromA, aboutA}, base);
    f.s->AddElement(copy);
    f.s->ReplaceInDerived(a, n, base);
    EXPECT_EQ(fromA->GetBasePoint(), n);
    EXPECT_EQ(f.At(fromA), CPoint(-200, 50));
    EXPECT_EQ(aboutA->GetReference(1), a);  // an axis point stays
    EXPECT_EQ(aboutA->GetBasePoint(), b);
}
