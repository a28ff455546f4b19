// Darts: shapes from lines stored either way, the 1 mm guard, drill symbols
// and leg notches on screen and on paper, the processing and notch commands,
// the U notch's three forms, the inner darts' plot orders, cut shapes, hit
// tests, scaling, links to seam-line copies, and the mends for shapes without
// a direction.
#include "DartPleatFixtures.h"

#include "model/draw/PlotJob.h"
#include "platform/RecordingDC.h"
#include "settings/Settings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

// Plot units per model unit 1 / 2.5: 40 plotter units per mm at 100 model units.
constexpr double kPlotScale = 2.5;

class DartTest : public DartPleatTest {
public:
    CItemPlot Plot(CRecordingPlotJob* job) const {
        return CItemPlot{job, CViewTransform(kPlotScale, CPoint()), CPlacement(), RGB(1, 2, 3)};
    }
    CItemView View(CDC* dc, double scale = 1.0) const {
        return CItemView{dc, CViewTransform(scale, CPoint()), CPlacement(), RGB(1, 2, 3)};
    }

    // The drawing calls of a dart in a size, as text.
    std::vector<std::string> Drawn(CGPPrimitive* item, int size, double scale = 1.0) {
        CRecordingDC dc;
        item->DrawWithColor(&dc, CPlacement(), size, RGB(1, 2, 3), CViewTransform(scale, CPoint()));
        std::vector<std::string> out;
        for (const SDCCall& c : dc.GetCalls())
            if (c.kind == SDCCall::EKind::Polyline) out.push_back(c.ToString());
        return out;
    }
    std::vector<std::string> Plotted(CGPPrimitive* item, int size) {
        CRecordingPlotJob job;
        item->PlotWithColor(&job, CPlacement(), size, RGB(1, 2, 3), CViewTransform(kPlotScale, CPoint()));
        return job.m_calls;
    }
};

// A dart line stored from the apex builds the same shape as one stored from
// the leg start; so do a tapered dart's lower line stored from the tip, an
// inner V dart's leg from its apex and an inner tapered dart's sides from
// their tips.
TEST_F(DartTest, LinesStoredEitherWayGiveTheSameShape) {
    CGBorder* border = Square();
    const CGVDartShape v1 = VDart(border, {4000, 0}, {6000, 0}, {5000, 5000})->GetSizeShape(1);
    const CGVDartShape v2 = VDart(border, {4000, 0}, {6000, 0}, {5000, 5000}, 0, true)->GetSizeShape(1);
    EXPECT_EQ(v1, v2);
    EXPECT_EQ(Pts(v1.leg1), (std::vector<CPoint>{{4000, 0}, {5000, 5000}}));
    EXPECT_EQ(Pts(v1.leg2), (std::vector<CPoint>{{6000, 0}, {5000, 5000}}));

    const CGTaperedDartShape t1 = TaperedDart(border, {4000, 0}, {6000, 0}, {4500, 3000}, {5000, 6000})->GetSizeShape(1);
    const CGTaperedDartShape t2 =
        TaperedDart(border, {4000, 0}, {6000, 0}, {4500, 3000}, {5000, 6000}, 0, true)->GetSizeShape(1);
    EXPECT_EQ(t1, t2);
    EXPECT_EQ(Pts(t1.l2), (std::vector<CPoint>{{4500, 3000}, {5000, 6000}}));
    EXPECT_EQ(t1.p3Mirrored, CPoint(5500, 3000));
    EXPECT_EQ(Pts(t1.l4), (std::vector<CPoint>{{5500, 3000}, {5000, 6000}}));

    for (bool apexFirst : {false, true}) {
        SCOPED_TRACE(apexFirst);
        CGDPPoint *a = Pt(4000, 5000), *b = Pt(6000, 5000), *t = Pt(5000, 8000);
        auto* inner = Add(new CGInnerVDart(m_piece));
        inner->SetParams(CInnerVDartParams{a, b, t, apexFirst ? Line({t, a}) : Line({a, t}), 0, 0});
        const CGVDartShape s = inner->GetSizeShape(0);
        EXPECT_EQ(Pts(s.leg1), (std::vector<CPoint>{{4000, 5000}, {5000, 8000}}));
        EXPECT_EQ(Pts(s.leg2), (std::vector<CPoint>{{6000, 5000}, {5000, 8000}}));

        CGDPPoint *t1 = Pt(1000, 1000), *t2 = Pt(1000, 5000), *w = Pt(1500, 3000);
        auto* tapered = Add(new CGInnerTaperedDart(m_piece));
        tapered->SetParams(CInnerTaperedDartParams{t1, t2, w, apexFirst ? Line({t1, w}) : Line({w, t1}),
                                                   apexFirst ? Line({t2, w}) : Line({w, t2}), 0, 0});
        const CGInnerDartShape d = tapered->GetSizeShape(0);
        EXPECT_EQ(d.mirroredWaistPosition, CPoint(500, 3000));
        EXPECT_EQ(Pts(d.firstSide), (std::vector<CPoint>{{1500, 3000}, {1000, 1000}}));
        EXPECT_EQ(Pts(d.mirroredSecondSide), (std::vector<CPoint>{{500, 3000}, {1000, 5000}}));
    }
}

// A mouth (or height) of exactly 1 mm hides the dart on screen, on paper and
// in the reduced record; one unit more shows it.
TEST_F(DartTest, OneMillimetreMouthHidden) {
    for (int mouth : {100, 101}) {
        SCOPED_TRACE(mouth);
        TearDown();
        SetUp();
        CGVDart* dart = VDart(nullptr, {5000, 0}, {5000 + mouth, 0}, {5000, 5000});
        auto* inner = Add(new CGInnerVDart(m_piece));
        inner->SetParams(CInnerVDartParams{Pt(0, 0), Pt(mouth, 0), Pt(50, 4000), Line({Pt(0, 0), Pt(50, 4000)}), 0, 0});
        const bool shown = mouth > 100;
        for (CGPPrimitive* item : std::initializer_list<CGPPrimitive*>{dart, inner}) {
            EXPECT_EQ(!Drawn(item, 0).empty(), shown);
            EXPECT_EQ(CountCalls(Plotted(item, 0), "Polyline") > 0, shown);
            EXPECT_EQ(PassesReducedSizeTest(item, 0), shown ? 1 : 0);
        }
    }
}

// The drill symbol: a circle for the drill and the three machine commands (2
// mm at least on paper, 2 pixels on screen), a cross along and across the
// direction: half the radius up to 4 mm, 2 mm beyond; the radius for draw
// only and M43; 3 mm more for M44 and M45.
TEST_F(DartTest, DrillSymbols) {
    auto* dart = Add(new CGInnerVDart(m_piece));
    struct Case {
        const char* name;
        int command, radius;
        int circle;  // plotted radius, -1 none
        int half;    // plotted half cross
    };
    const Case cases[] = {
        {"drill, 3 mm", DRILL_MAKE, 300, 120, 60},    {"drill, 5 mm", DRILL_MAKE, 500, 200, 80},
        {"draw only", DRILL_DRAW_ONLY, 300, -1, 120}, {"M43", DRILL_M43, 300, 120, 120},
        {"M44", DRILL_M44, 300, 120, 240},            {"M45", DRILL_M45, 300, 120, 240},
        {"tiny drill", DRILL_MAKE, 20, 80, 4},
    };
    const CPoint D(5000, 3500), F(5000, 0), T(5000, 5000);  // D at (2000, 1400) on paper
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRecordingPlotJob job;
        dart->PlotDrillMark(Plot(&job), D, F, T, c.command, c.radius, CMirrorLine());
        std::vector<std::string> expected;
        if (c.circle >= 0) expected.push_back("Circle 2000 1400 " + std::to_string(c.circle));
        for (const std::string& s :
             {"MoveTo 2000 " + std::to_string(1400 + c.half), "LineTo 2000 " + std::to_string(1400 - c.half),
              "MoveTo " + std::to_string(2000 - c.half) + " 1400", "LineTo " + std::to_string(2000 + c.half) + " 1400"})
            expected.push_back(s);
        EXPECT_EQ(job.m_calls, expected);
    }
    // On screen a tiny hole is a circle of 2 pixels.
    CRecordingDC dc;
    dart->DrawDrillMark(View(&dc, 10.0), D, F, T, DRILL_MAKE, 5, CMirrorLine());
    const std::vector<SDCCall>& calls = dc.GetCalls();
    const auto circle = std::find_if(calls.begin(), calls.end(), [](const SDCCall& c) {
        return c.kind == SDCCall::EKind::Polyline && c.points.size() > 10;
    });
    ASSERT_NE(circle, calls.end());
    int minX = 1 << 30, maxX = -(1 << 30);
    for (const CPoint& p : circle->points) minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    EXPECT_EQ(maxX - minX, 4);
}

// Processing mode 1 leaves out drill marks and notches on screen and paper; a
// draw-only notch is shown but never plotted, while the drill mark still is.
TEST_F(DartTest, ProcessingModeAndNotchCommand) {
    CGBorder* border = Square();
    CGVDart* dart = VDart(border, {4000, 0}, {6000, 0}, {5000, 5000});
    g_PlotCutOutline = 0;  // the pen plots the outline, and the notches with it
    // Legs, two T notches of two strokes, a circle and a cross of two.
    EXPECT_EQ(Drawn(dart, 0).size(), 2u + 4u + 3u);
    std::vector<std::string> plotted = Plotted(dart, 0);
    EXPECT_EQ(CountCalls(plotted, "Polyline"), 2 + 4);
    EXPECT_EQ(CountCalls(plotted, "Circle"), 1);

    dart->SetNotches(LEG_NOTCH_DRAW_ONLY, LEG_NOTCH_T, 500, 200);
    EXPECT_EQ(Drawn(dart, 0).size(), 2u + 4u + 3u);
    plotted = Plotted(dart, 0);
    EXPECT_EQ(CountCalls(plotted, "Polyline"), 2);
    EXPECT_EQ(CountCalls(plotted, "Circle"), 1);

    dart->SetNotches(LEG_NOTCH_CUT, LEG_NOTCH_T, 500, 200);
    dart->SetParam(DART_PROCESS_NONE);
    EXPECT_EQ(Drawn(dart, 0).size(), 2u);
    plotted = Plotted(dart, 0);
    EXPECT_EQ(CountCalls(plotted, "Polyline"), 2);
    EXPECT_EQ(CountCalls(plotted, "Circle") + CountCalls(plotted, "MoveTo"), 0);
}

// The U notch: a stroke when narrower than 2 output units, a slot with a
// round bottom when deeper than half its width, else one arc through the
// mouth corners.
TEST_F(DartTest, UNotchBranches) {
    struct Case {
        const char* name;
        int depth, width;
        std::size_t strokes;
    };
    const Case cases[] = {{"narrow", 500, 2, 1}, {"deep", 500, 200, 3}, {"shallow", 50, 200, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CLegNotch notch{LEG_NOTCH_CUT, LEG_NOTCH_U, c.depth, c.width};
        CPoint p[6];
        ASSERT_TRUE(LegNotchPoints(notch, CPoint(0, 0), CPoint(0, 1000), p));
        EXPECT_EQ(p[1], CPoint(0, c.depth));
        CRecordingPlotJob job;
        PlotNotchShape(CItemPlot{&job, CViewTransform(), CPlacement(), 0}, notch, p);
        ASSERT_EQ(job.m_polylines.size(), c.strokes);
        const std::vector<CPoint>& first = job.m_polylines.front();
        if (c.width == 2) {
            EXPECT_EQ(first, (std::vector<CPoint>{{0, 0}, {0, c.depth}}));
        } else {
            // The arc passes through the bottom; the shallow one runs from
            // mouth corner to mouth corner.
            EXPECT_NE(std::find(first.begin(), first.end(), CPoint(0, c.depth)), first.end());
            EXPECT_GT(first.size(), 3u);
            if (c.depth == 50) {
                EXPECT_EQ(first.front(), CPoint(-100, 0));
                EXPECT_EQ(first.back(), CPoint(100, 0));
            } else {
                // The bottom corners moved half the width towards the mouth.
                EXPECT_EQ(first.front(), CPoint(-100, 400));
                EXPECT_EQ(first.back(), CPoint(100, 400));
                EXPECT_EQ(job.m_polylines[1], (std::vector<CPoint>{{-100, 0}, {-100, 400}}));
                EXPECT_EQ(job.m_polylines[2], (std::vector<CPoint>{{100, 0}, {100, 400}}));
            }
        }
    }
}

// The notch points and the other shapes: T, V, I and box; a notch whose
// inward point is its mouth has no direction and is left out.
TEST_F(DartTest, NotchShapesAndNoDirection) {
    const CLegNotch t{LEG_NOTCH_CUT, LEG_NOTCH_T, 500, 200};
    CPoint p[6];
    ASSERT_TRUE(LegNotchPoints(t, CPoint(1000, 0), CPoint(1000, 10), p));
    // M, B, K2, K1, C1, C2.
    EXPECT_EQ(std::vector<CPoint>(p, p + 6),
              (std::vector<CPoint>{{1000, 0}, {1000, 500}, {900, 0}, {1100, 0}, {1100, 500}, {900, 500}}));
    struct Case {
        int type;
        std::vector<std::vector<CPoint>> strokes;
    };
    const Case cases[] = {
        {LEG_NOTCH_T, {{{1000, 0}, {1000, 500}}, {{1100, 500}, {900, 500}}}},
        {LEG_NOTCH_V, {{{900, 0}, {1000, 500}, {1100, 0}}}},
        {LEG_NOTCH_I, {{{1000, 0}, {1000, 500}}}},
        {LEG_NOTCH_BOX, {{{900, 0}, {900, 500}, {1100, 500}, {1100, 0}}}},
        {7, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        CRecordingPlotJob job;
        PlotNotchShape(CItemPlot{&job, CViewTransform(), CPlacement(), 0}, CLegNotch{0, c.type, 500, 200}, p);
        EXPECT_EQ(job.m_polylines, c.strokes);
    }
    EXPECT_FALSE(LegNotchPoints(t, CPoint(1000, 0), CPoint(1000, 0), p));
    CRecordingDC dc;
    DrawLegNotch(View(&dc), 0, t, CPoint(1000, 0), CPoint(1000, 0), CMirrorLine());
    EXPECT_TRUE(dc.GetCalls().empty());
}

// The inner darts plot so that the pen runs round each: the inner V dart from
// one mouth end over the tip to the other, the diamond dart P1, P3, P4, then
// the mirrored leg, the inner tapered dart one loop W, T1, W', T2, W; the
// drill marks between the pieces.
TEST_F(DartTest, InnerDartPlotOrders) {
    auto* v = Add(new CGInnerVDart(m_piece));
    CGDPPoint *a = Pt(4000, 0), *b = Pt(6000, 0), *t = Pt(5000, 5000);
    v->SetParams(CInnerVDartParams{a, b, t, Line({a, t}), 1000, 500});
    auto* diamond = Add(new CGDiamondDart(m_piece));
    CGDPPoint *p1 = Pt(4000, 0), *p2 = Pt(6000, 0), *p3 = Pt(4500, 3000), *p4 = Pt(5000, 6000);
    diamond->SetParams(CDiamondDartParams{p1, p2, p3, p4, Line({p1, p3}), Line({p3, p4}), 1000, 500, 500});
    auto* tapered = Add(new CGInnerTaperedDart(m_piece));
    CGDPPoint *t1 = Pt(1000, 1000), *t2 = Pt(1000, 5000), *w = Pt(1500, 3000);
    tapered->SetParams(CInnerTaperedDartParams{t1, t2, w, Line({w, t1}), Line({w, t2}), 500, 200});
    for (CGInnerDart* d : std::initializer_list<CGInnerDart*>{v, diamond, tapered}) d->SetPunch(DRILL_MAKE, 300);

    // C: a drill mark (circle and cross), L: a leg.
    const auto order = [&](CGPPrimitive* item) {
        std::string s;
        for (const std::string& c : Plotted(item, 0)) {
            if (c.rfind("Circle", 0) == 0) s += 'C';
            if (c.rfind("Polyline", 0) == 0) s += 'L';
        }
        return s;
    };
    EXPECT_EQ(order(v), "CLCLC");
    EXPECT_EQ(order(diamond), "CLCLCCLCL");
    EXPECT_EQ(order(tapered), "CLCLCLCL");

    // The legs chain: each starts where the one before ended.
    const auto legs = [&](CGPPrimitive* item) {
        CRecordingPlotJob job;
        item->PlotWithColor(&job, CPlacement(), 0, 0, CViewTransform(1.0, CPoint()));
        return job.m_polylines;
    };
    const auto chained = [](const std::vector<std::vector<CPoint>>& l) {
        for (std::size_t i = 1; i < l.size(); ++i)
            if (l[i].front() != l[i - 1].back()) return false;
        return true;
    };
    const std::vector<std::vector<CPoint>> vLegs = legs(v);
    ASSERT_EQ(vLegs.size(), 2u);
    EXPECT_TRUE(chained(vLegs));
    EXPECT_EQ(vLegs.back().back(), CPoint(6000, 0));
    // The pen runs from one mouth end over the tip to the other: the first
    // mouth hole 5 mm in from (4000, 0), the tip hole 10 mm below the apex
    // towards the mouth's middle, the second mouth hole 5 mm in from (6000, 0).
    std::vector<CPoint> holes;
    {
        CRecordingPlotJob job;
        v->PlotWithColor(&job, CPlacement(), 0, 0, CViewTransform(1.0, CPoint()));
        for (const std::string& c : job.m_calls) {
            int x = 0, y = 0;
            if (std::sscanf(c.c_str(), "Circle %d %d", &x, &y) == 2) holes.emplace_back(x, y);
        }
    }
    EXPECT_EQ(holes, (std::vector<CPoint>{{4500, 0}, {5000, 4000}, {5500, 0}}));
    const std::vector<std::vector<CPoint>> tLegs = legs(tapered);
    ASSERT_EQ(tLegs.size(), 4u);
    EXPECT_TRUE(chained(tLegs));
    EXPECT_EQ(tLegs.front().front(), tLegs.back().back());  // one loop
    const std::vector<std::vector<CPoint>> dLegs = legs(diamond);
    ASSERT_EQ(dLegs.size(), 4u);
    EXPECT_EQ(dLegs[0], (std::vector<CPoint>{{4000, 0}, {4500, 3000}}));
    EXPECT_EQ(dLegs[1], (std::vector<CPoint>{{4500, 3000}, {5000, 6000}}));
    EXPECT_EQ(dLegs[2], (std::vector<CPoint>{{6000, 0}, {5500, 3000}}));
    EXPECT_EQ(dLegs[3], (std::vector<CPoint>{{5500, 3000}, {5000, 6000}}));
}

// Shapes without a direction draw what they can and never compute NaN: a
// waist on the centre line (no waist holes), a diamond dart whose mouth
// points coincide (no mouth holes), an axis whose two points coincide (no
// mirrored copy).
TEST_F(DartTest, NoDirectionLeavesMarksOut) {
    CGTaperedDart* waistOnLine = TaperedDart(nullptr, {4000, 0}, {6000, 0}, {5000, 3000}, {5000, 6000});
    EXPECT_EQ(CountCalls(Plotted(waistOnLine, 0), "Circle"), 1);
    EXPECT_EQ(CountCalls(Plotted(TaperedDart(nullptr, {4000, 0}, {6000, 0}, {4500, 3000}, {5000, 6000}), 0), "Circle"), 3);

    auto* diamond = Add(new CGDiamondDart(m_piece));
    CGDPPoint *m = Pt(5000, 0), *w = Pt(4500, 3000), *t = Pt(5000, 6000);
    diamond->SetParams(CDiamondDartParams{m, m, w, t, Line({m, w}), Line({w, t}), 1000, 500, 500});
    diamond->SetPunch(DRILL_MAKE, 300);
    EXPECT_EQ(CountCalls(Plotted(diamond, 0), "Circle"), 3);

    CGDPPoint* axis = Pt(0, 0);
    m_piece->SetSymmetryAxis(axis, axis);
    EXPECT_FALSE(PieceMirrorLine(m_piece, 0).on);
    CGVDart* dart = VDart(nullptr, {4000, 0}, {6000, 0}, {5000, 5000});
    EXPECT_EQ(Drawn(dart, 0).size(), 2u + 3u);
    m_piece->SetSymmetryAxis(axis, Pt(0, 100));
    EXPECT_TRUE(PieceMirrorLine(m_piece, 0).on);
    EXPECT_EQ(Drawn(dart, 0).size(), 2u * (2u + 3u));
}

// With seam allowance the cut shape carries the legs out to the cut line,
// and the cut-line notches are drawn dotted where the seam outline shows.
TEST_F(DartTest, CutShapeCarriesTheLegsToTheCutLine) {
    CGBorder* border = Square();
    Allowance(border, 1000);
    CGVDart* dart = VDart(border, {4000, 0}, {6000, 0}, {5000, 5000});
    const CGVDartShape cut = dart->GetSizeCutShape(1);
    ASSERT_EQ(cut.leg1.GetCount(), 3);
    EXPECT_EQ(cut.legStartPoint, cut.leg1.GetHead());
    EXPECT_NEAR(cut.legStartPoint.y, -1000, 20);
    EXPECT_NEAR(cut.legStartPoint.x, 3800, 20);
    EXPECT_NEAR(cut.legEndPoint.x, 6200, 20);

    CGTaperedDart* tapered = TaperedDart(border, {2000, 0}, {3000, 0}, {2300, 3000}, {2500, 6000});
    const CGTaperedDartShape tcut = tapered->GetSizeCutShape(1);
    EXPECT_NEAR(tcut.p1.y, -1000, 20);
    EXPECT_EQ(tcut.p1, tcut.l1.GetHead());
    EXPECT_EQ(tcut.p2, tcut.l3.GetHead());

    // Dotted (style 2) notches at the cut line follow the plain ones.
    CRecordingDC dc;
    dart->DrawWithColor(&dc, CPlacement(), 1, 0, CViewTransform(1.0, CPoint()));
    int dotted = 0;
    for (const SDCCall& c : dc.GetCalls())
        if (c.kind == SDCCall::EKind::SelectPen && c.value == 2) ++dotted;
    EXPECT_GT(dotted, 0);
}

// The hit test reports the query point itself and its distance to the leg hit
// first; a point between the legs is no hit.
TEST_F(DartTest, HitTestOnTheLegs) {
    CGVDart* dart = VDart(nullptr, {4000, 0}, {6000, 0}, {5000, 5000});
    CPoint hit;
    double distance = -1.0;
    EXPECT_EQ(dart->HitTest(0, 4510, 2500, 50.0, &hit, &distance), 1);
    EXPECT_EQ(hit, CPoint(4510, 2500));
    EXPECT_NEAR(distance, 10.0 * 5000 / std::hypot(1000.0, 5000.0), 0.5);
    EXPECT_EQ(dart->HitTest(0, 5000, 2500, 50.0, &hit, &distance), 0);
}

// Scaling takes the lengths with it and marks every size changed; the
// commands and types stay.
TEST_F(DartTest, ScaleHalvesTheLengths) {
    CGVDart* dart = VDart(nullptr, {4000, 0}, {6000, 0}, {5000, 5000});
    dart->GetSizeShape(0);
    dart->Scale(0.5);
    EXPECT_TRUE(dart->IsBoundsStale(0));
    EXPECT_EQ(dart->GetDrillDistance(), 750);
    int command = 0, radius = 0, type = 0, depth = 0, width = 0;
    dart->GetPunch(&command, &radius);
    dart->GetNotches(&command, &type, &depth, &width);
    EXPECT_EQ(radius, 150);
    EXPECT_EQ(type, LEG_NOTCH_T);
    EXPECT_EQ(depth, 250);
    EXPECT_EQ(width, 100);

    CGTaperedDart* tapered = TaperedDart(nullptr, {4000, 0}, {6000, 0}, {4500, 3000}, {5000, 6000});
    tapered->Scale(2.0);
    int tip = 0, waist = 0;
    tapered->GetDrillDistances(&tip, &waist);
    EXPECT_EQ(tip, 2000);
    EXPECT_EQ(waist, 1000);
    auto* inner = Add(new CGInnerTaperedDart(m_piece));
    inner->SetParams(CInnerTaperedDartParams{Pt(0, 0), Pt(0, 100), Pt(50, 50), nullptr, nullptr, 300, 200});
    inner->SetPunch(DRILL_MAKE, 101);
    inner->Scale(0.5);
    CInnerTaperedDartParams p;
    inner->GetParams(&p);
    EXPECT_EQ(p.tipDrillDistance, 150);
    EXPECT_EQ(p.waistDrillDistance, 100);
    inner->GetPunch(&command, &radius);
    EXPECT_EQ(radius, 51);
}

// A dart and its seam-line copy know each other; replacing either primitive
// carries the link over, and a primitive of another class counts as none.
TEST_F(DartTest, SeamLinePartnersBothWays) {
    CGBorder* border = Square();
    CGVDart* dart = VDart(border, {4000, 0}, {6000, 0}, {5000, 5000});
    auto* copy = VDart<CGSeamLineVDart>(border, {4000, 0}, {6000, 0}, {5000, 5000});
    dart->SetSeamLinePartner(copy);
    copy->SetSources(dart, 1);
    EXPECT_TRUE(dart->HasSeamPartner());
    EXPECT_EQ(copy->GetSource(), dart);
    EXPECT_EQ(copy->GetExchangeFlag(), 1);

    auto* other = VDart<CGSeamLineVDart>(border, {4000, 0}, {6000, 0}, {5000, 5000});
    EXPECT_EQ(dart->ReplacePrimitive(copy, other), 1);
    EXPECT_EQ(dart->GetSeamLinePartner(), other);
    auto* tapered = TaperedDart<CGSeamLineTaperedDart>(border, {4000, 0}, {6000, 0}, {4500, 3000}, {5000, 6000});
    EXPECT_EQ(dart->ReplacePrimitive(other, tapered), 1);
    EXPECT_EQ(dart->GetSeamLinePartner(), nullptr);
    EXPECT_FALSE(dart->HasSeamPartner());
    EXPECT_EQ(dart->ReplacePrimitive(other, copy), 0);
}

// Removing a border takes the darts and pleats on it (and only those) and
// clears the links their copies kept; the outline drops their folds.
TEST_F(DartTest, RemovingTheBorderTakesWhatSitsOnIt) {
    CGBorder* border = Square();
    CGBorder* other = Square(20000);
    CGVDart* dart = VDart(border, {4000, 0}, {6000, 0}, {5000, 5000});
    CGTaperedDart* tapered = TaperedDart(border, {7000, 0}, {9000, 0}, {7500, 3000}, {8000, 6000});
    auto* knife = Pleat<CGKnifePleat>(border, nullptr, {1000, 0}, {1000, 4000}, {2000, 0}, {2000, 4000});
    auto* box = Pleat<CGBoxPleat>(other, border, {1000, 0}, {1000, 4000}, {2000, 0}, {2000, 4000});
    auto* copy = VDart<CGSeamLineVDart>(other, {14000, 0}, {16000, 0}, {15000, 5000});
    copy->SetSources(dart, 0);
    auto* inner = Add(new CGInnerVDart(m_piece));
    inner->SetParams(CInnerVDartParams{Pt(0, 0), Pt(200, 0), Pt(100, 900), Line({Pt(0, 0), Pt(100, 900)}), 0, 0});

    m_piece->DeletePrimitive(-1, border);
    for (CGPPrimitive* gone : std::initializer_list<CGPPrimitive*>{dart, tapered, knife, box})
        EXPECT_FALSE(m_piece->FindPrimitive(gone));
    EXPECT_TRUE(m_piece->FindPrimitive(copy));
    EXPECT_TRUE(m_piece->FindPrimitive(inner));
    EXPECT_EQ(copy->GetSource(), nullptr);

    // Deleting a dart from one size takes its fold from the border there only.
    CGVDart* second = VDart(other, {4000, 0}, {6000, 0}, {5000, 5000});
    EXPECT_EQ(Polyline(other, 0).GetCount(), 4 + 3 + 3);
    m_piece->DeletePrimitive(0, second);
    EXPECT_EQ(Polyline(other, 0).GetCount(), 4 + 3);
    EXPECT_EQ(Polyline(other, 1).GetCount(), 4 + 3 + 3);
}

// Area and perimeter take the folded outline: a dart's cap adds its triangle.
TEST_F(DartTest, AreaAndPerimeterOfAFoldedBorder) {
    CGBorder* border = Square();
    const double area = m_piece->GetArea(1, 0), perimeter = m_piece->GetPerimeter(1, 0);
    CGVDart* dart = VDart(border, {4000, 0}, {6000, 0}, {5000, 5000});
    m_piece->UpdatePrimitive(dart, 1);  // as the tool that adds it does
    const CPoint T = Pts(Polyline(border, 1))[2];
    EXPECT_DOUBLE_EQ(area, 10000.0 * 10000.0);
    EXPECT_NEAR(m_piece->GetArea(1, 0), area + 2000.0 * -T.y / 2.0, 1.0);
    EXPECT_GT(m_piece->GetPerimeter(1, 0), perimeter);
    m_piece->DeletePrimitive(-1, dart);
    EXPECT_DOUBLE_EQ(m_piece->GetArea(1, 0), area);
}

// The piece's picks on darts and pleats: a hit on a leg or between the pleat
// lines answers with the query point, the mask keeps them out, neither has a
// key point of its own, and the inside test takes the dart's cap.
TEST_F(DartTest, PiecePicksOnDartsAndPleats) {
    CGBorder* border = Square();
    CGVDart* dart = VDart(border, {4000, 0}, {6000, 0}, {5000, 5000});
    auto* knife = Pleat<CGKnifePleat>(border, nullptr, {1000, 0}, {1000, 4000}, {2000, 0}, {2000, 4000});
    // A pleat is hit on the shape it last built, as drawn before any click.
    knife->GetSizeShape(1);
    const int both = PK_DART | PK_PLEAT;
    const double beside = 40.0 * 5000.0 / std::hypot(1000.0, 5000.0);
    ExpectPicks(m_piece, 1, 50.0, 1.0,
                {
                    {"on the first leg", {4500, 2500}, both, dart, {4500, 2500}, 0.0},
                    {"beside the second leg", {5540, 2500}, both, dart, {5540, 2500}, beside},
                    {"between the pleat lines", {1500, 2000}, both, knife, {1500, 2000}, 0.0},
                    {"the dart masked out", {4500, 2500}, PK_PLEAT, nullptr, {}, 0.0},
                    {"inside the dart, off its legs", {5000, 2500}, both, nullptr, {}, 0.0},
                    {"beyond the pleat's end", {1500, 4500}, both, nullptr, {}, 0.0},
                });
    // No key point: at the apex the pick finds nothing of theirs, and with
    // the borders in the mask the corner nearest wins.
    CGDPPrimitive* element = nullptr;
    CGPPrimitive* primitive = nullptr;
    double distance = 0.0;
    EXPECT_FALSE(m_piece->PickKeyPoint(1, 5000, 5000, 50.0, both, &element, &primitive, &distance));
    EXPECT_FALSE(m_piece->PickKeyPoint(1, 1000, 4000, 50.0, both, &element, &primitive, &distance));
    ASSERT_TRUE(m_piece->PickKeyPoint(1, 10, 10, 50.0, both | PK_BORDER, &element, &primitive, &distance));
    EXPECT_EQ(primitive, border);
    // The cap below the mouth belongs to the piece; beside it, it does not.
    const std::vector<CPoint> outline = Pts(Polyline(border, 1));
    const CPoint T = *std::min_element(outline.begin(), outline.end(),
                                       [](CPoint a, CPoint b) { return a.y < b.y; });
    ASSERT_LT(T.y, 0);
    EXPECT_EQ(T.x, 5000);
    EXPECT_EQ(m_piece->ContainsPoint(1, 5000, T.y / 2), 1);
    EXPECT_EQ(m_piece->ContainsPoint(1, 3000, T.y / 2), 0);
}

}  // namespace
