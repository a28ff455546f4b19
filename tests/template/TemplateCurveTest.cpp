// Drafting curves: the per-size caches and the cut of the shown part, the
// walks and lengths along open and closed polylines, drawing, plotting and
// hit tests, the splines and their grading, and the curve-vertex points.
#include "template/TksWriter.h"
#include "TplFixtures.h"

#include "template/TplSizes.h"
#include "template/curves/TplCurveSpline.h"
#include "template/points/TplPointConstructions.h"
#include "template/points/TplPointCurveVertex.h"

#include "geometry/PointListOps.h"
#include "model/draw/PlotJob.h"
#include "platform/RecordingDC.h"
#include "common/FileWriters.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>

namespace {

using TemplateCurveTest = TemplateTest;

TEST_F(TemplateCurveTest, CachesBuildOncePerSizeAndCutBetweenTrims) {
    auto style = ThreeSizes();
    const auto pts = FreePoints(*style, {{0, 0}, {1000, 0}, {1000, 1000}});
    auto* off = Add<CTplPointFree>(*style, CPoint(500, 700));
    auto* curve = Add<COpenPoly>(*style, pts);
    CPointList shown, full;
    for (int s = 0; s < 3; ++s) {
        curve->GetPolyline(s, shown);
        curve->GetPolyline(s, shown);
    }
    EXPECT_EQ(curve->builds, 3);
    EXPECT_EQ(curve->BuildPolyline(1, full), 1);
    EXPECT_EQ(Points(shown), Points(full));
    EXPECT_EQ(curve->builds, 3);

    // The base class's SetEndPoints keeps the untrimmed flag: cut explicitly.
    curve->SetUntrimmed(0);
    curve->SetEndPoints(pts[1], pts[2]);
    curve->GetPolyline(1, shown);
    EXPECT_EQ(Points(shown), (std::vector<CPoint>{{1000, 0}, {1000, 1000}}));
    EXPECT_EQ(curve->GetBounds(1), CRect(999, -1, 1002, 1002));
    curve->GetPolyline(0, shown);
    EXPECT_EQ(curve->GetBounds(0), CRect(1000, 0, 1001, 1001));
    // A trim point off the curve shows the whole polyline.
    curve->SetEndPoints(off, pts[2]);
    curve->GetPolyline(0, shown);
    EXPECT_EQ(Points(shown), Points(full));
    EXPECT_EQ(curve->builds, 3);

    // Closed: a trim off the outline shows the whole outline too.
    auto* ring = Add<CClosedPoly>(*style, pts);
    ring->SetUntrimmed(0);
    ring->SetEndPoints(off, pts[1]);
    ring->GetPolyline(1, shown);
    EXPECT_EQ(shown.GetCount(), 3);
}

TEST_F(TemplateCurveTest, InsertingASizeMovesTheCachesUp) {
    auto style = ThreeSizes();
    auto* a = GradedPoint(*style, {0, 0}, {100, 0});
    auto* b = GradedPoint(*style, {1000, 0}, {200, 50});
    auto* curve = Add<COpenPoly>(*style, std::vector<CTplPoint*>{a, b});
    CPointList before[3];
    for (int s = 0; s < 3; ++s) curve->GetPolyline(s, before[s]);
    style->AddSize(1, "M-", 9, 1);
    style->InsertSizeData(1);
    style->SetBaseSizeIndex(2);
    EXPECT_TRUE(curve->IsDirty(1));
    EXPECT_FALSE(curve->IsDirty(2));
    EXPECT_FALSE(curve->IsDirty(3));
    CPointList after;
    curve->BuildPolyline(3, after);
    EXPECT_EQ(Points(after), Points(before[2]));
    curve->BuildPolyline(0, after);
    EXPECT_EQ(Points(after), Points(before[0]));
    EXPECT_EQ(curve->builds, 3);
    // A removal outside the caches is harmless.
    curve->RemoveSize(7);
    EXPECT_EQ(curve->GetSizeSlots(), 4);
}

TEST_F(TemplateCurveTest, WalksAlongAnOpenLAndAClosedSquare) {
    auto style = ThreeSizes();
    const auto l = FreePoints(*style, {{0, 0}, {100, 0}, {100, 100}});
    const auto sq = FreePoints(*style, {{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    auto* mid = Add<CTplPointFree>(*style, CPoint(50, 0));
    auto* open = Add<COpenPoly>(*style, l);
    auto* closed = Add<CClosedPoly>(*style, sq);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    enum Op { kRatio, kDistance, kDistanceExt };
    const struct {
        const char* name;
        CTplCurve* curve;
        CTplPoint* from;
        Op op;
        int dir;
        double value;
        CPoint expected;
    } rows[] = {
        {"ratio 0 at the start", open, l[0], kRatio, 1, 0.0, {0, 0}},
        {"ratio 1 the other end", open, l[0], kRatio, 1, 1.0, {100, 100}},
        {"ratio 1.5 limited", open, l[0], kRatio, 1, 1.5, {100, 100}},
        {"ratio -0.5 the start", open, l[0], kRatio, 1, -0.5, {0, 0}},
        {"ratio from the far end", open, l[2], kRatio, 1, 0.25, {100, 50}},
        {"NaN ratio open", open, l[0], kRatio, 1, nan, {0, 0}},
        {"distance along", open, l[0], kDistance, 1, 150, {100, 50}},
        {"distance beyond the end", open, l[0], kDistance, 1, 500, {100, 100}},
        {"ext beyond the end", open, l[0], kDistanceExt, 1, 300, {100, 200}},
        {"negative distance walks back", open, mid, kDistance, 1, -20, {30, 0}},
        {"closed 1.25 forward", closed, sq[0], kRatio, 1, 1.25, {100, 0}},
        {"closed 1.25 backward", closed, sq[0], kRatio, 0, 1.25, {0, 100}},
        {"closed negative ratio", closed, sq[0], kRatio, 1, -1.25, {100, 0}},
        {"closed NaN ratio", closed, sq[0], kRatio, 1, nan, {0, 0}},
        {"closed distance wraps", closed, sq[0], kDistance, 1, 450, {50, 0}},
        {"closed backward past the first", closed, mid, kDistance, 0, 100, {0, 50}},
        {"closed ext as distance", closed, sq[0], kDistanceExt, 1, 850, {50, 0}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        int x = -1, y = -1;
        int result = 0;
        switch (r.op) {
        case kRatio: result = r.curve->PointAtRatio(1, r.from, r.dir, r.value, x, y); break;
        case kDistance: result = r.curve->PointAtDistance(1, r.from, r.dir, static_cast<int>(r.value), x, y); break;
        case kDistanceExt:
            result = r.curve->PointAtDistanceExt(1, r.from, r.dir, static_cast<int>(r.value), x, y);
            break;
        }
        EXPECT_EQ(result, 1);
        EXPECT_EQ(CPoint(x, y), r.expected);
    }

    // A ratio between two points of the closed outline is of the way from the
    // first to the second, walked on from the first: past the second point when
    // it is above 1, and round again past a whole lap.
    const struct {
        const char* name;
        int dir;
        double ratio;
        CPoint expected;
    } between[] = {
        {"half the way forward", 1, 0.5, {100, 0}},
        {"the second point", 1, 1.0, {100, 100}},
        {"past the second point", 1, 1.5, {0, 100}},
        {"a lap and more", 1, 2.5, {100, 0}},
        {"backward a quarter", 0, 0.25, {0, 50}},
        {"backward past the second point", 0, 1.25, {100, 50}},
    };
    for (const auto& r : between) {
        SCOPED_TRACE(r.name);
        int x = -1, y = -1;
        EXPECT_EQ(closed->PointAtRatioBetween(1, sq[0], sq[2], r.dir, r.ratio, x, y), 1);
        EXPECT_EQ(CPoint(x, y), r.expected);
    }

    // Off the curve: closed walks and the open distance answer 0 and write nothing.
    auto* away = Add<CTplPointFree>(*style, CPoint(500, 500));
    int x = 7, y = 7;
    EXPECT_EQ(closed->PointAtRatio(1, away, 1, 0.5, x, y), 0);
    EXPECT_EQ(open->PointAtDistance(1, away, 1, 10, x, y), 0);
    EXPECT_EQ(CPoint(x, y), CPoint(7, 7));

    // An outline of no perimeter ends at once where the walk starts.
    const auto dot = FreePoints(*style, {{10, 10}, {10, 10}, {10, 10}});
    auto* still = Add<CClosedPoly>(*style, dot);
    EXPECT_EQ(still->PointAtDistance(1, dot[0], 1, 1000000, x, y), 1);
    EXPECT_EQ(CPoint(x, y), CPoint(10, 10));
    EXPECT_EQ(still->PointAtRatio(1, dot[0], 0, std::numeric_limits<double>::infinity(), x, y), 1);
    EXPECT_EQ(CPoint(x, y), CPoint(10, 10));
}

TEST_F(TemplateCurveTest, OrderAlongTheShownCurve) {
    auto style = ThreeSizes();
    const auto l = FreePoints(*style, {{0, 0}, {100, 0}, {100, 100}});
    const auto sq = FreePoints(*style, {{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    const auto loop = FreePoints(*style, {{0, 0}, {100, 0}, {100, 100}, {0, 0}});
    auto* open = Add<COpenPoly>(*style, l);
    auto* closed = Add<CClosedPoly>(*style, sq);
    auto* ring = Add<COpenPoly>(*style, loop);
    const struct {
        const char* name;
        CTplCurve* curve;
        CPoint a, b;
        int expected;
    } pairs[] = {
        {"open in order", open, {0, 0}, {100, 50}, 1},
        {"open reversed", open, {100, 50}, {0, 0}, 0},
        {"open, neither on it", open, {500, 500}, {600, 600}, 1},
        {"closed, shorter forwards", closed, {0, 0}, {100, 0}, 1},
        {"closed, shorter backwards", closed, {0, 0}, {0, 100}, 0},
        {"ends meet, from the start", ring, {0, 0}, {100, 0}, 1},
        {"ends meet, to the start", ring, {100, 0}, {0, 0}, 0},
    };
    for (const auto& r : pairs) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.curve->IsOrdered(r.a.x, r.a.y, r.b.x, r.b.y), r.expected);
    }
    const struct {
        const char* name;
        CTplCurve* curve;
        CPoint a, via, b;
        int expected;
    } triples[] = {
        {"open", open, {0, 0}, {7, 7}, {100, 100}, 1},
        {"open reversed", open, {100, 100}, {7, 7}, {0, 0}, 0},
        {"closed, via met first", closed, {0, 0}, {100, 0}, {100, 100}, 1},
        {"closed, end met first", closed, {0, 0}, {0, 100}, {100, 100}, 0},
        {"closed, via at the start", closed, {0, 0}, {0, 0}, {100, 0}, 1},
        {"closed, via at the end", closed, {0, 0}, {100, 0}, {100, 0}, 0},
    };
    for (const auto& r : triples) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.curve->IsOrderedVia(r.a.x, r.a.y, r.via.x, r.via.y, r.b.x, r.b.y), r.expected);
    }
}

TEST_F(TemplateCurveTest, LengthsAndTheDimensionAlongACurve) {
    auto style = ThreeSizes();
    const auto sq = FreePoints(*style, {{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    auto* open = Add<COpenPoly>(*style, sq);
    auto* closed = Add<CClosedPoly>(*style, sq);
    EXPECT_EQ(open->LengthBetween(1, sq[0], sq[3], 1), 300);
    EXPECT_EQ(open->LengthBetween(1, sq[1], sq[2], 1), 100);
    EXPECT_EQ(closed->LengthBetween(1, sq[0], sq[1], 1), 100);
    EXPECT_EQ(closed->LengthBetween(1, sq[0], sq[1], 0), 300);
    int total = 0, part = 0;
    closed->LengthsToPoint(1, sq[0], 0, 50, 0, total, part);
    EXPECT_EQ(total, 400);
    EXPECT_EQ(part, 50);
    // Two points off the curve measure straight.
    auto* p = Add<CTplPointFree>(*style, CPoint(500, 0));
    auto* q = Add<CTplPointFree>(*style, CPoint(500, 30));
    EXPECT_EQ(open->LengthBetween(1, p, q, 1), 30);

    auto* d = new CTplDimension(style.get());
    style->AddDimension(d);
    d->SetPoints(2, sq[0], sq[2]);
    EXPECT_EQ(d->GetValue(1), 0);  // no curve linked yet
}

// Along the shown polyline only: an L cut from (100, 0) to (300, 200), a
// square cut from its second corner forwards to its fourth, and whole curves.
TEST_F(TemplateCurveTest, NearerTrimAndLengthsAlongTheShownPart) {
    auto style = ThreeSizes();
    const auto l = FreePoints(*style, {{0, 0}, {300, 0}, {300, 300}});
    const auto sq = FreePoints(*style, {{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    auto* t1 = Add<CTplPointFree>(*style, CPoint(100, 0));
    auto* t2 = Add<CTplPointFree>(*style, CPoint(300, 200));
    auto* cut = Add<COpenPoly>(*style, l);
    cut->SetUntrimmed(0);
    cut->SetEndPoints(t1, t2);
    auto* whole = Add<COpenPoly>(*style, l);
    whole->SetEndPoints(l[0], l[2]);
    auto* part = Add<CClosedPoly>(*style, sq);
    part->SetUntrimmed(0);
    part->SetEndPoints(sq[1], sq[3]);
    // Untrimmed, a closed curve always answers its first trim point.
    auto* ring = Add<CClosedPoly>(*style, sq);
    ring->SetEndPoints(sq[1], sq[3]);
    const struct {
        const char* name;
        CTplCurve* curve;
        CPoint at;
        CTplPoint* expected;
    } nearer[] = {
        {"open, near the start", cut, {120, 4}, t1},
        {"open, near the end", cut, {298, 120}, t2},
        {"open, a tie goes to the end", cut, {300, 0}, t2},
        {"open, on the curve but not the shown part", cut, {300, 290}, t1},
        {"open, off the curve", cut, {150, 10}, t1},
        {"open, untrimmed", whole, {300, 100}, l[2]},
        {"closed cut, near the start", part, {100, 40}, sq[1]},
        {"closed cut, near the end", part, {60, 100}, sq[3]},
        {"closed cut, on the hidden part", part, {0, 50}, sq[1]},
        {"closed untrimmed", ring, {0, 90}, sq[1]},
    };
    for (const auto& r : nearer) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.curve->NearerTrimPoint(1, r.at.x, r.at.y), r.expected);
    }
    const struct {
        const char* name;
        CTplCurve* curve;
        CTplPoint* from;
        CPoint at;
        int dir, total, part;
    } lengths[] = {
        {"open, from the start", cut, t1, {300, 100}, 1, 400, 300},
        {"open, from the end", cut, t2, {200, 0}, 1, 400, 300},
        // Off the shown part the stretch is straight, not along the hidden rest.
        {"open, to the hidden part", cut, t1, {300, 290}, 1, 400, 352},
        {"open, untrimmed", whole, l[0], {300, 100}, 1, 600, 400},
        // The cut part of a closed curve does not close over its hidden rest.
        {"closed cut, forwards", part, sq[1], {60, 100}, 1, 200, 140},
        {"closed cut, backwards", part, sq[1], {60, 100}, 0, 200, 140},
        {"closed untrimmed, backwards", ring, sq[0], {0, 50}, 0, 400, 50},
        {"closed untrimmed, forwards", ring, sq[0], {0, 50}, 1, 400, 350},
    };
    for (const auto& r : lengths) {
        SCOPED_TRACE(r.name);
        int total = -1, length = -1;
        r.curve->LengthsAlongShown(1, r.from, r.at.x, r.at.y, r.dir, total, length);
        EXPECT_EQ(total, r.total);
        EXPECT_EQ(length, r.part);
    }
}

TEST_F(TemplateCurveTest, DrawingPlottingAndHits) {
    auto style = ThreeSizes();
    const auto pts = FreePoints(*style, {{10, 10}, {50, 10}, {50, 50}, {10, 50}});
    auto* thin = Add<COpenPoly>(*style, pts, 1, 1);
    auto* wide = Add<COpenPoly>(*style, pts, 1, 2);
    const CViewTransform view;
    CRecordingDC dc(200, 200);
    thin->Draw(1, &dc, view);
    EXPECT_EQ(dc.DumpDrawing(), "Polyline 10,10 50,10 50,50 10,50 10,51\n");
    dc.Clear();
    wide->Draw(1, &dc, view);
    EXPECT_EQ(dc.DumpDrawing(), "Polyline 10,10 50,10 50,50 10,50\n");

    // Closed and untrimmed: closed; trimmed: an open line through the part.
    auto* ring = Add<CClosedPoly>(*style, pts);
    dc.Clear();
    ring->Draw(1, &dc, view);
    EXPECT_EQ(dc.DumpDrawing(), "MoveTo 10,10\nLineTo 50,10\nLineTo 50,50\nLineTo 10,50\nLineTo 10,10\n");
    ring->SetUntrimmed(0);
    ring->SetEndPoints(pts[1], pts[3]);
    dc.Clear();
    ring->Draw(1, &dc, view);
    EXPECT_EQ(dc.DumpDrawing(), "MoveTo 50,10\nLineTo 50,50\nLineTo 10,50\n");
    CRecordingPlotJob job;
    ring->Plot(1, &job, view);
    EXPECT_EQ(job.m_calls.back(), "Polyline 50,10 50,50 10,50");

    // A line type outside the pen styles draws solid and plots as 0.
    auto* odd = Add<COpenPoly>(*style, pts, 9, 2);
    dc.Clear();
    odd->Draw(1, &dc, view);
    EXPECT_EQ(dc.DumpDrawing(), "MoveTo 10,10\nLineTo 50,10\nLineTo 50,50\nLineTo 10,50\n");
    CRecordingPlotJob oddJob;
    oddJob.m_nCurrentPen = 1;
    odd->Plot(1, &oddJob, view);
    EXPECT_EQ(oddJob.m_calls.front().substr(0, 11), "SetPen 1 0 ");

    // Hidden: HitTest still finds it, HitTestShown never does.
    thin->SetVisible(0);
    CPoint nearest;
    double distance = 0;
    EXPECT_EQ(thin->HitTest(52, 30, 3.0, 1, &nearest, &distance), 1);
    EXPECT_EQ(nearest, CPoint(50, 30));
    EXPECT_EQ(thin->HitTestShown(52, 30, 3.0, 1, &nearest, &distance), 0);
    dc.Clear();
    thin->Draw(1, &dc, view);
    EXPECT_EQ(dc.DumpDrawing(), "");

    // The base size is converted once per view; a last-bit scale change or
    // another size converts again.
    const int before = wide->GetScreenConversions();
    wide->Draw(1, &dc, view);
    wide->Draw(1, &dc, view);
    EXPECT_EQ(wide->GetScreenConversions(), before);
    const CViewTransform nudged(std::nextafter(1.0, 2.0), CPoint());
    wide->Draw(1, &dc, nudged);
    EXPECT_EQ(wide->GetScreenConversions(), before + 1);
    wide->Draw(0, &dc, nudged);
    wide->Draw(0, &dc, nudged);
    EXPECT_EQ(wide->GetScreenConversions(), before + 3);
}

// ---- Splines.

// A(0,0), B(1000,500), C(2000,0), a tangent point T; an open spline A-B-C
// trimmed at B with T at its start, the same hidden, then (from version 109,
// which stores the sub-kind) a closed spline A-B-C-D and a hidden closed one.
// Dimensions along the hidden curves keep them from the purge.
CTksFile SplineFile(int version, int mode = 1) {
    CTksFile f;
    f.version = version;
    f.mode = mode;
    f.measures = {{"Bust", {880, 920, 960}}};
    const int a = f.FreePoint(0, 0);
    const int b = f.FreePoint(1000, 500);
    const int c = f.FreePoint(2000, 0);
    const int t = f.FreePoint(-100, -300);
    CTksSplineEnds ends;
    ends.natural = 0;
    ends.startFlag = 1;
    ends.start = t;
    const int open = f.Spline({a, b, c}, 1, ends, b, c);
    const int hidden = f.Spline({a, b, c}, 0, {}, b, c);
    f.Dimension("Arc", 2, a, c, open);
    f.Dimension("Hidden", 2, a, c, hidden);
    if (version >= 109) {
        const int d = f.FreePoint(1000, -500);
        f.ClosedSpline({a, b, c, d});
        const int closedHidden = f.ClosedSpline({a, b}, 0, b, b);
        f.Dimension("Ring", 2, a, b, closedHidden);
    }
    return f;
}

TEST_F(TemplateCurveTest, SplineRecordsFollowTheVersion) {
    const struct {
        int version;
        int mode;
        int natural;
        int trimmedAtB;
    } rows[] = {{105, 1, 1, 0}, {108, 1, 1, 0}, {109, 1, 1, 1}, {114, 1, 1, 1}, {121, 1, 1, 1},
                {122, 1, 0, 1}, {123, 1, 0, 1}, {123, 2, 0, 0}};
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << r.version << " mode " << r.mode);
        CReadResult result;
        auto style = ReadTks(SplineFile(r.version, r.mode).Bytes(), &result);
        ASSERT_TRUE(style) << result.messageId;
        auto* open = dynamic_cast<CTplCurveSpline*>(style->GetElementAt(4));
        auto* hidden = dynamic_cast<CTplCurveSpline*>(style->GetElementAt(5));
        ASSERT_TRUE(open && hidden);
        int natural = 0, startFlag = 0, endFlag = 0;
        CTplPoint *start = nullptr, *end = nullptr;
        open->GetEndConditions(natural, startFlag, start, endFlag, end);
        EXPECT_EQ(natural, r.natural);
        EXPECT_EQ(start, r.natural ? nullptr : style->GetPointAt(3));
        CTplPoint *trim1 = nullptr, *trim2 = nullptr;
        open->GetEndPoints(trim1, trim2);
        EXPECT_EQ(trim1, r.trimmedAtB ? style->GetPointAt(1) : style->GetPointAt(0));
        EXPECT_EQ(open->IsUntrimmed(), r.trimmedAtB ? 0 : 1);
        // Hidden splines show the whole curve.
        hidden->GetEndPoints(trim1, trim2);
        EXPECT_EQ(trim1, style->GetPointAt(0));
        EXPECT_EQ(trim2, style->GetPointAt(2));
        EXPECT_EQ(hidden->IsUntrimmed(), 1);
        if (r.version >= 109) {
            auto* closedHidden = dynamic_cast<CTplCurveClosedSpline*>(style->GetElementAt(8));
            ASSERT_TRUE(closedHidden);
            closedHidden->GetEndPoints(trim1, trim2);
            EXPECT_EQ(trim1, style->GetPointAt(0));
            EXPECT_EQ(trim2, style->GetPointAt(0));
            EXPECT_EQ(closedHidden->IsUntrimmed(), 1);
        }
        EXPECT_TRUE(open->IsFirstStoredPoint(0));
        EXPECT_GT(style->GetDimensionAt(0)->GetValue(1), 2000);
    }
}

TEST_F(TemplateCurveTest, SplinesRunThroughTheirPoints) {
    auto style = ReadTks(SplineFile(123).Bytes());
    ASSERT_TRUE(style);
    auto* open = static_cast<CTplCurve*>(style->GetElementAt(4));
    auto* closed = static_cast<CTplCurve*>(style->GetElementAt(7));
    CPointList full;
    EXPECT_EQ(open->BuildPolyline(1, full), 1);
    EXPECT_GT(full.GetCount(), 10);
    EXPECT_EQ(full.GetHead(), CPoint(0, 0));
    EXPECT_EQ(full.GetTail(), CPoint(2000, 0));
    const std::vector<CPoint> samples = Points(full);
    EXPECT_TRUE(std::find(samples.begin(), samples.end(), CPoint(1000, 500)) != samples.end());
    // The shown part starts at the trim point B.
    CPointList shown;
    open->GetPolyline(1, shown);
    EXPECT_EQ(shown.GetHead(), CPoint(1000, 500));
    EXPECT_EQ(shown.GetTail(), CPoint(2000, 0));
    closed->BuildPolyline(1, full);
    EXPECT_EQ(full.GetHead(), CPoint(0, 0));
    EXPECT_NE(full.GetTail(), CPoint(0, 0));  // the ring is not closed by a repeat

    // Few points: one point, two (straight), closed P, Q: P, Q, P.
    auto* p = Add<CTplPointFree>(*style, CPoint(0, 0));
    auto* q = Add<CTplPointFree>(*style, CPoint(300, 400));
    const struct {
        CTplCurve* curve;
        std::vector<CPoint> expected;
    } rows[] = {
        {Add<CTplCurveSpline>(*style, 0, 1, std::vector<CTplPoint*>{p}), {{0, 0}}},
        {Add<CTplCurveSpline>(*style, 0, 1, std::vector<CTplPoint*>{p, q}), {{0, 0}, {300, 400}}},
        {Add<CTplCurveClosedSpline>(*style, 0, 1, std::vector<CTplPoint*>{p, q}), {{0, 0}, {300, 400}, {0, 0}}},
        {Add<CTplCurveSpline>(*style, 0, 1, std::vector<CTplPoint*>{}), {}},
    };
    for (const auto& r : rows) {
        CPointList out;
        r.curve->BuildPolyline(0, out);
        EXPECT_EQ(Points(out), r.expected);
    }
    EXPECT_EQ(rows[3].curve->BuildPolyline(1, full), 0);
    EXPECT_EQ(rows[3].curve->IsUntrimmed(), 1);
}

TEST_F(TemplateCurveTest, StartTangentIsTakenAtTheBaseSize) {
    auto style = ThreeSizes();
    const auto pts = FreePoints(*style, {{0, 0}, {1000, 500}, {2000, 0}});
    auto* tangent = GradedPoint(*style, {-100, -300}, {0, 5000});
    auto* spline = Add<CTplCurveSpline>(*style, 0, 1, pts);
    auto* natural = Add<CTplCurveSpline>(*style, 0, 1, pts);
    spline->SetEndConditions(0, 1, tangent, 0, nullptr);
    natural->SetEndConditions(1, 1, tangent, 0, nullptr);
    CPointList base, other, plain;
    spline->BuildPolyline(1, base);
    spline->BuildPolyline(2, other);
    natural->BuildPolyline(1, plain);
    EXPECT_EQ(Points(base), Points(other));
    EXPECT_NE(Points(base), Points(plain));
    // A tangent whose flag is off is no reference.
    EXPECT_EQ(spline->RefersTo(tangent), 1);
    spline->SetEndConditions(0, 0, tangent, 0, nullptr);
    EXPECT_EQ(spline->RefersTo(tangent), 0);
}

TEST_F(TemplateCurveTest, FreePointsFollowTheAnchorsAndAreWrittenBack) {
    auto style = ThreeSizes();
    // A anchors and moves by (100, 50) a size; B and C follow A's segment
    // mode 0, so they are free.
    auto* a = GradedPoint(*style, {0, 0}, {100, 50});
    auto* b = Add<CTplPointRelative>(*style, 1000, 500);
    auto* c = Add<CTplPointRelative>(*style, 2000, 0);
    auto* open = Add<CTplCurveSpline>(*style, 0, 1, std::vector<CTplPoint*>{a, b, c});
    auto* closed = Add<CTplCurveClosedSpline>(*style, 0, 1, std::vector<CTplPoint*>{a, b, c});
    CPointList atBase, at2;
    open->BuildPolyline(1, atBase);
    EXPECT_EQ(b->IsParametric(), 1);
    open->BuildPolyline(2, at2);
    ASSERT_EQ(atBase.GetCount(), at2.GetCount());
    // One anchor: a translation.
    auto it = at2.begin();
    for (const CPoint& p : atBase) {
        EXPECT_EQ(*it, CPoint(p.x + 100, p.y + 50));
        ++it;
    }
    EXPECT_EQ(b->IsParametric(), 0);
    EXPECT_EQ(b->GetStoredPosition(2), CPoint(1100, 550));
    // The closed spline writes every position and keeps the flags.
    CPointList ring;
    c->SetParametric(1);
    closed->BuildPolyline(0, ring);
    EXPECT_EQ(c->IsParametric(), 1);
    EXPECT_EQ(c->GetStoredPosition(0), CPoint(1900, -50));
    EXPECT_EQ(a->GetStoredPosition(0), CPoint(-100, -50));
}

TEST_F(TemplateCurveTest, ReferencesAndStoredOrder) {
    auto style = ThreeSizes();
    const auto pts = FreePoints(*style, {{0, 0}, {1000, 500}, {2000, 0}});
    auto* other = Add<CTplPointFree>(*style, CPoint(5, 5));
    auto* spline = Add<CTplCurveSpline>(*style, 0, 1, pts);
    CPointList out;
    spline->BuildPolyline(1, out);
    // Old = new ends at once and still propagates the change.
    spline->ReplaceReference(pts[1], pts[1]);
    EXPECT_TRUE(spline->IsDirty(1));
    spline->BuildPolyline(1, out);
    spline->ReplaceReference(other, pts[0]);
    EXPECT_FALSE(spline->IsDirty(1));
    spline->ReplaceReference(pts[1], other);
    std::vector<CTplPoint*> now;
    spline->GetPoints(now);
    EXPECT_EQ(now, (std::vector<CTplPoint*>{pts[0], other, pts[2]}));

    // Trims: both at the first point of an open spline count as untrimmed.
    spline->SetEndPoints(pts[0], pts[0]);
    EXPECT_EQ(spline->IsUntrimmed(), 1);
    spline->SetEndPoints(other, pts[2]);
    EXPECT_EQ(spline->IsUntrimmed(), 0);

    // Stored and read back; the stored order answers the old directions.
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        spline->Store(ar);
    }
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    int kind = 0, subKind = 0;
    ar >> kind >> subKind;
    EXPECT_EQ(kind, 4);
    EXPECT_EQ(subKind, 1);
    auto* copy = Add<CTplCurveSpline>(*style, 0, 1);
    copy->Load(ar);
    copy->LinkReferences();
    copy->GetPoints(now);
    EXPECT_EQ(now, (std::vector<CTplPoint*>{pts[0], other, pts[2]}));
    CTplPoint *t1 = nullptr, *t2 = nullptr;
    copy->GetEndPoints(t1, t2);
    EXPECT_EQ(t1, other);
    EXPECT_EQ(copy->IsUntrimmed(), 0);
    EXPECT_EQ(copy->StoredPointComesFirst(0, 3), 1);
    EXPECT_EQ(copy->StoredPointComesFirst(2, 3), 0);
    EXPECT_EQ(copy->StoredPointComesFirst(77, 78), 1);
}

// ---- Curve-vertex points.

TEST_F(TemplateCurveTest, VertexPointsFollowTheirCurve) {
    auto style = ThreeSizes();
    auto* v = Add<CTplPointCurveVertex>(*style, 0, 0);
    auto* a = GradedPoint(*style, {1000, 0}, {100, 0});
    auto* b = GradedPoint(*style, {2000, 0}, {200, 0});
    auto* spline = Add<CTplCurveSpline>(*style, 0, 1, std::vector<CTplPoint*>{v, a, b});
    CPoint at;
    // No curve: the drafted position in every size.
    for (int s = 0; s < 3; ++s) {
        v->GetPosition(s, at);
        EXPECT_EQ(at, CPoint(0, 0));
    }
    v->SetCurve(spline);
    v->GetPosition(1, at);
    EXPECT_EQ(at, CPoint(0, 0));
    // A and B grade by a scale about the vertex's place: it stays.
    v->GetPosition(2, at);
    EXPECT_EQ(at, CPoint(0, 0));
    v->GetPosition(0, at);
    EXPECT_EQ(at, CPoint(0, 0));
    // Only the ends ask the curve.
    CPoint out(9, 9);
    EXPECT_EQ(spline->GetVertexPosition(2, a, out), 0);
    EXPECT_EQ(out, CPoint(9, 9));
    EXPECT_EQ(spline->GetVertexPosition(2, v, out), 1);

    // Moving the anchors moves the vertex at once: other sizes stay dirty.
    a->SetStoredPosition(2, 1100, 100);
    b->SetStoredPosition(2, 2100, 100);
    v->GetPosition(2, at);
    EXPECT_EQ(at, CPoint(100, 100));
    v->SetDraftedPosition(50, 0);
    EXPECT_TRUE(v->IsDirty(1));
    v->GetPosition(1, at);
    EXPECT_EQ(at, CPoint(50, 0));

    // Not parametric: the stored positions; another element is no curve of its.
    v->SetParametric(0);
    v->SetStoredPosition(0, -7, -7);
    v->GetPosition(0, at);
    EXPECT_EQ(at, CPoint(-7, -7));
    v->ReplaceReference(a, b);
    EXPECT_EQ(v->GetCurve(), spline);

    // Deleting the curve leaves the vertex at its drafted position.
    v->SetVisible(1);
    v->SetParametric(1);
    style->RemoveElement(spline);
    EXPECT_EQ(style->FindElement(spline), -1);
    EXPECT_EQ(v->GetCurve(), nullptr);
    v->GetPosition(2, at);
    EXPECT_EQ(at, CPoint(50, 0));
}

// A graded bodice block to look at: a shoulder-to-hem outline of lines, an
// armhole and a neckline as splines through graded points, a closed spline
// (a pocket), two texts, and the points where a line and a circle meet the
// armhole and the side line. Sizes grade by the bust measurement.
CTksFile DraftingFile() {
    CTksFile f;
    f.sizes = {{"S", 1}, {"M", 2}, {"L", 3}, {"XL", 4}};
    f.base = 1;
    f.measures = {{"Bust", {8400, 8800, 9600, 10400}}};
    const auto offset = [&f](int from, double bustShare, int dx, int dy) {
        CTksFormula fx;
        fx.terms.push_back({1, 0, -1, 1, bustShare, 1.0});
        fx.constant = dx;
        CTksFormula fy;
        fy.constant = dy;
        return f.OffsetPoint(from, fx, fy);
    };
    const int neck = f.FreePoint(0, 0);
    const int shoulder = offset(neck, 0.08, 0, -400);
    const int armpit = offset(neck, 0.25, 0, -2200);
    const int hem = offset(neck, 0.25, 0, -6000);
    const int centreHem = f.FreePoint(0, 6000);
    const int frontNeck = f.FreePoint(0, 800);
    const int chest = offset(neck, 0.2, 0, -1400);
    f.Line(shoulder, neck);
    const int side = f.Line(armpit, hem);
    f.Line(hem, centreHem);
    f.Line(centreHem, frontNeck);
    const int armhole = f.Spline({shoulder, chest, armpit}, 1, {}, -2, -2, 0, 2);
    f.Spline({neck, offset(neck, 0.02, 0, -700), frontNeck}, 1, {}, -2, -2, 1, 1);
    const int p1 = f.FreePoint(700, 3600);
    const int p2 = offset(p1, 0.1, 0, 0);
    const int p3 = offset(p1, 0.1, 0, -1400);
    const int p4 = f.FreePoint(700, 5000);
    f.ClosedSpline({p1, p2, p3, p4});
    CTksFormula across;
    across.constant = 1500;
    const int chestLine = f.Line(frontNeck, offset(frontNeck, 0.3, 0, 0));
    f.IndexPoint(11, {chestLine, armhole, 1});
    CTksFormula reach;
    reach.constant = 4000;
    f.CircleCircle(neck, reach, hem, across, 0);
    f.LineCircle(neck, side, reach, 1);
    f.Text(300, 2500, "FRONT\r\nCut 2", 400);
    f.Text(1200, 4300, "Pocket", 250, 900);
    return f;
}

// Writes the curve seeds of the template reader's fuzz target into the folder given to --write-files.
VL_FILE_WRITER_F(TemplateCurveTest, WriteSeedCorpus) {
    const auto write = [dir](const std::string& name, const std::vector<BYTE>& bytes) {
        std::ofstream out(std::string(dir) + "/" + name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    };
    for (const int version : {108, 123}) {
        CTksFile f = SplineFile(version, version == 123 ? 2 : 1);
        f.CurveVertex(-500, 0, 4);
        write("curves-" + std::to_string(version) + ".tks", f.Bytes());
    }
    write("drafting-123.tks", DraftingFile().Bytes());
}

TEST_F(TemplateCurveTest, DraftingFixtureGradesEveryElement) {
    auto style = ReadTks(DraftingFile().Bytes());
    ASSERT_TRUE(style);
    // Nothing was purged, and the armhole widens with the bust.
    EXPECT_EQ(style->GetElementCount(), 26);
    auto* armhole = dynamic_cast<CTplCurve*>(style->GetElementAt(11));
    ASSERT_TRUE(armhole);
    CPointList small, large;
    armhole->GetPolyline(0, small);
    armhole->GetPolyline(3, large);
    EXPECT_LT(small.GetTail().x, large.GetTail().x);
}

}  // namespace
