// Buttonholes: the shapes of every type, their turning, bounds, outlines and
// hit test, the shapes the geometry cannot place, and the rows with the angle
// following the line, drawn and plotted with the mirrored half.
#include "HoleFixtures.h"
#include "model/draw/PlotJob.h"
#include "platform/RecordingDC.h"
#include "settings/PlotSettings.h"

#include <cmath>

namespace {

using Buttonholes = HoleTest;

CGButtonHoleAttr Placed(int type, double angle, int d1, int d2, int d3, int d4, int d5, CPoint at = CPoint(0, 0)) {
    CGButtonHoleAttr a(type, angle, d1, d2, d3, d4, d5);
    a.ComputeShape(at.x, at.y);
    return a;
}

double Distance(CPoint a, CPoint b) { return std::hypot(double(a.x) - b.x, double(a.y) - b.y); }

TEST_F(Buttonholes, SlitWithCrossBars) {
    const CGButtonHoleAttr a = Placed(0, 0.0, 1000, 600, 0, 0, 0);
    EXPECT_EQ(a.m_Points[1], CPoint(0, -300));
    EXPECT_EQ(a.m_Points[3], CPoint(0, 300));
    EXPECT_EQ(a.m_Points[4], CPoint(1000, -300));
    EXPECT_EQ(a.m_Points[6], CPoint(1000, 300));
    EXPECT_EQ(a.m_bPointsStale, 0);
    const std::vector<CPointList> outline = a.Outline();
    ASSERT_EQ(outline.size(), 3u);
    for (const CPointList& part : outline) EXPECT_EQ(part.GetCount(), 2);
    EXPECT_EQ(a.GetBounds(), CRect(0, -300, 1001, 301));
    double d = -1.0;
    EXPECT_EQ(a.HitTest(500, 2, 5.0, &d), 1);
    EXPECT_DOUBLE_EQ(d, 2.0);
    EXPECT_EQ(a.HitTest(500, 200, 5.0, &d), 0);
}

// θ = -angle: a point (d, 0) of the shape's own frame ends at (0, -d) for 90
// degrees, from the position.
TEST_F(Buttonholes, AngleTurnsTheShape) {
    const CGButtonHoleAttr a = Placed(6, 90.0, 1000, 0, 0, 0, 0, CPoint(50, 60));
    EXPECT_EQ(a.m_Points[1], CPoint(50, 60));
    EXPECT_EQ(a.m_Points[2], CPoint(50, 60 - 1000));
    EXPECT_EQ(a.GetBounds(), CRect(48, -942, 53, 63));
}

// Keyholes: the eye edges touch the circle of the eye radius, and for types 1
// and 3 the straight edges from the tip are its tangents.
TEST_F(Buttonholes, KeyholeEdgesMeetTheEye) {
    for (int type : {1, 3}) {
        SCOPED_TRACE(type);
        const CGButtonHoleAttr a = Placed(type, 30.0, 3000, 500, 200, 400, 600, CPoint(1000, 1000));
        for (int i : {4, 5}) {
            EXPECT_NEAR(Distance(a.m_Points[i], a.m_Points[1]), 500.0, 1.0);
            const double rx = a.m_Points[i].x - a.m_Points[1].x, ry = a.m_Points[i].y - a.m_Points[1].y;
            const double tx = a.m_Points[3].x - a.m_Points[i].x, ty = a.m_Points[3].y - a.m_Points[i].y;
            EXPECT_NEAR((rx * tx + ry * ty) / std::hypot(rx, ry) / std::hypot(tx, ty), 0.0, 0.005);
        }
        EXPECT_NEAR(Distance(a.m_Points[1], a.m_Points[3]), 2500.0, 1.0);
        const std::vector<CPointList> outline = a.Outline();
        ASSERT_GE(outline.size(), 2u);
        EXPECT_EQ(outline[0].GetHead(), a.m_Points[4]) << "the eye arc runs from P4";
        EXPECT_EQ(outline[0].GetTail(), a.m_Points[5]);
        EXPECT_EQ(outline[1].GetHead(), outline[1].GetTail()) << "the inner circle is closed";
    }
    const CGButtonHoleAttr b = Placed(2, 0.0, 3000, 500, 800, 600, 100);
    EXPECT_EQ(b.m_Points[6], CPoint(1700, -300));
    EXPECT_EQ(b.m_Points[9], CPoint(2500, 300));
    EXPECT_NEAR(Distance(b.m_Points[4], b.m_Points[1]), 500.0, 1.0);
}

// A slot at least twice the eye radius wide: type 4 runs straight from
// (0, ∓d2) to the end bar, type 5 joins two half circles at ±d2.
TEST_F(Buttonholes, WideSlots) {
    const CGButtonHoleAttr four = Placed(4, 0.0, 3000, 400, 600, 100, 800);
    EXPECT_EQ(four.m_Points[4], CPoint(0, -400));
    EXPECT_EQ(four.m_Points[5], CPoint(0, 400));
    EXPECT_EQ(four.m_Points[7], four.m_Points[6]);
    EXPECT_EQ(four.m_Points[8], four.m_Points[9]);
    EXPECT_EQ(four.m_Points[6], CPoint(2600, -300));
    const CGButtonHoleAttr five = Placed(5, 0.0, 3000, 400, 900, 100, 0);
    EXPECT_EQ(five.m_Points[5], CPoint(0, 400));
    EXPECT_EQ(five.m_Points[6], CPoint(0, -400));
    EXPECT_EQ(five.m_Points[7], CPoint(2200, 400));
    EXPECT_EQ(five.m_Points[8], CPoint(2200, -400));
    const std::vector<CPointList> outline = five.Outline();
    ASSERT_EQ(outline.size(), 7u);
    EXPECT_EQ(outline[4].GetHead(), CPoint(0, 400));
    EXPECT_EQ(outline[4].GetTail(), CPoint(2200, 400));
    // A narrow slot meets the eye inside its circle.
    const CGButtonHoleAttr narrow = Placed(4, 0.0, 3000, 400, 600, 100, 200);
    EXPECT_NEAR(Distance(narrow.m_Points[4], CPoint(0, 0)), 400.0, 1.0);
    EXPECT_EQ(narrow.m_Points[4].y, -100);
}

TEST_F(Buttonholes, EyeletBoundsAndClosedCircles) {
    const CGButtonHoleAttr a = Placed(8, 0.0, 500, 300, 0, 0, 0);
    EXPECT_EQ(a.GetBounds(), CRect(-500, -500, 1001, 501));
    const std::vector<CPointList> outline = a.Outline();
    ASSERT_EQ(outline.size(), 2u);
    for (const CPointList& circle : outline) {
        EXPECT_GT(circle.GetCount(), 8);
        EXPECT_EQ(circle.GetHead(), circle.GetTail());
    }
    double d = -1.0;
    EXPECT_EQ(a.HitTest(0, 498, 5.0, &d), 1);
    EXPECT_DOUBLE_EQ(d, 2.0);
    EXPECT_EQ(a.HitTest(0, 400, 5.0, &d), 0);
}

// Values outside the geometry's domain place every point at the position:
// nothing is drawn or hit, no coordinate is garbage, the values stay.
TEST_F(Buttonholes, ShapesOutsideTheDomainSitAtThePosition) {
    const struct {
        const char* name;
        CGButtonHoleAttr attr;
    } cases[] = {
        {"type 1, d1 = d2", CGButtonHoleAttr(1, 0.0, 500, 500, 100, 0, 0)},
        {"type 1, the tip inside the eye", CGButtonHoleAttr(1, 0.0, 1000, 600, 100, 0, 0)},
        {"type 3, d1 = d2", CGButtonHoleAttr(3, 0.0, 700, 700, 100, 100, 100)},
        {"type 2, h = 0", CGButtonHoleAttr(2, 0.0, 900, 500, 400, 0, 100)},
        {"type 2, h < d2", CGButtonHoleAttr(2, 0.0, 1000, 500, 300, 200, 100)},
        {"type 4, no eye radius", CGButtonHoleAttr(4, 0.0, 1000, 0, 100, 100, -50)},
        {"type 5, no eye radius", CGButtonHoleAttr(5, 0.0, 1000, 0, -30, 100, 0)},
        {"type 4, slot below minus twice the radius", CGButtonHoleAttr(4, 0.0, 1000, 100, 100, 100, -500)},
        {"type 9", CGButtonHoleAttr(9, 0.0, 1000, 600, 0, 0, 0)},
        {"angle no number", CGButtonHoleAttr(0, std::nan(""), 1000, 600, 0, 0, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CGButtonHoleAttr a = c.attr;
        EXPECT_FALSE(a.HasShape());
        a.ComputeShape(70, 80);
        for (const CPoint& p : a.m_Points) EXPECT_EQ(p, CPoint(70, 80));
        EXPECT_TRUE(a.Outline().empty());
        EXPECT_EQ(a.GetBounds(), CRect(70, 80, 71, 81));
        double d = -1.0;
        EXPECT_EQ(a.HitTest(70, 80, 5.0, &d), 0);
        EXPECT_EQ(a.m_nD1, c.attr.m_nD1);
        CRecordingDC dc;
        a.DrawSymbol(&dc, 0, CPlacement(), CViewTransform(), 1, 1.0, 0.0, 0.0);
        EXPECT_TRUE(dc.DumpDrawing().empty());
    }
}

// With the flag set on a horizontal line the shape's axis runs along the
// line, the other way on the line drawn backwards; without a line the flag
// changes nothing.
TEST_F(Buttonholes, AngleFollowsTheLine) {
    CGDPLine* backwards = Line({m_b, m_a}, 0);
    const CGButtonHoleAttr slit(6, 0.0, 1000, 0, 0, 0, 0);
    struct Case {
        const char* name;
        CGDPLine* line;
        CGDPPoint* start;
        double angle, placedAngle;
        CPoint tail;
    } cases[] = {
        {"along +x", m_line, m_a, 0.0, 0.0, CPoint(3000, 0)},
        {"along -x", backwards, m_b, 0.0, 180.0, CPoint(1000, 0)},
        {"along +x turned by 90", m_line, m_a, 90.0, 90.0, CPoint(2000, -1000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CGButtonHoleAttr attr = slit;
        attr.m_dAngle = c.angle;
        const std::vector<int> first = {c.start == m_a ? 2000 : 8000, 2000, 2000};
        auto* button = Add(new CGButtonHole(m_piece, c.line, {1, 1, 1}, c.start, 1, first, {}, attr));
        button->SetExtraValue(1);
        CGButtonHoleAttr placed;
        ASSERT_EQ(button->GetHoleAttributes(0, 0, &placed), 1);
        EXPECT_EQ(placed.m_Points[1], CPoint(2000, 0));
        EXPECT_EQ(placed.m_Points[2], c.tail);
        EXPECT_NEAR(placed.m_dAngle, c.placedAngle, 1e-9);
    }
    auto* onPoint = Add(new CGButtonHole(m_piece, m_graded, CGButtonHoleAttr(6, 45.0, 1000, 0, 0, 0, 0)));
    onPoint->SetExtraValue(1);
    CGButtonHoleAttrList placed;
    onPoint->GetHoles(2, &placed);
    ASSERT_EQ(placed.GetCount(), 1);
    EXPECT_EQ(placed.GetHead().GetPosition(), CPoint(700, 600));
    EXPECT_EQ(placed.GetHead().m_dAngle, 45.0);
}

// The buttonhole's even rows need room for the first and last distances
// only; the drill hole's also for the groups.
TEST_F(Buttonholes, EvenRowsIgnoreTheGroupLength) {
    const std::vector<int> none = {0, 0, 0}, spacing = {3000, 3000, 3000};
    auto* button = Add(new CGButtonHole(m_piece, m_line, {4, 4, 4}, m_a, none, m_b, none, 1, 1, 2, spacing, {}));
    auto* hole = Add(new CGDrillHole(m_piece, m_line, {4, 4, 4}, m_a, none, m_b, none, 1, 1, 2, spacing, {}));
    EXPECT_EQ(Positions(button, 0).size(), 8u);
    EXPECT_TRUE(Holes(hole, 0).empty());
    // Spacing rows are placed alike.
    auto* spacedButton = Add(new CGButtonHole(m_piece, m_line, {3, 3, 3}, m_a, 1, {1000, 1000, 1000},
                                              {{2000, 3000}, {}, {}}, {}));
    EXPECT_EQ(Positions(spacedButton, 0), AlongX({1000, 3000, 6000}));
    EXPECT_EQ(spacedButton->GetHoleCount(0), 3);
    spacedButton->SetModified(-1);
    EXPECT_EQ(spacedButton->GetHoleCount(0), 3) << "the cached count until the next rebuild";
}

// The hit answers the query point, not the buttonhole's position.
TEST_F(Buttonholes, HitTestAnswersTheQueryPoint) {
    auto* button = Add(new CGButtonHole(m_piece, m_line, {1, 1, 1}, m_a, 1, {5000, 5000, 5000}, {},
                                        CGButtonHoleAttr(0, 0.0, 1000, 600, 0, 0, 0)));
    CPoint hit;
    double d = -1.0;
    EXPECT_EQ(button->HitTest(0, 5003, 100, 5.0, &hit, &d), 1);
    EXPECT_EQ(hit, CPoint(5003, 100));
    EXPECT_DOUBLE_EQ(d, 3.0);
    EXPECT_EQ(button->HitTest(0, 5500, 100, 5.0, &hit, &d), 0);
}

// A symmetric piece shows the buttonhole twice on screen; a half-piece plot
// shows it once, a whole one twice.
TEST_F(Buttonholes, MirroredPair) {
    m_piece->SetSymmetryAxis(m_square[0], m_square[1]);  // y = 20000
    auto* button = Add(new CGButtonHole(m_piece, m_graded, CGButtonHoleAttr(7, 0.0, 1000, 400, 0, 0, 0)));
    CRecordingDC dc;
    button->DrawWithColor(&dc, CPlacement(), 0, RGB(0, 0, 0), CViewTransform());
    std::vector<std::vector<CPoint>> lines;
    for (const SDCCall& call : dc.GetCalls())
        if (call.kind == SDCCall::EKind::Polyline) lines.push_back(call.points);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0][0], CPoint(500, 500));
    EXPECT_EQ(lines[2][0], CPoint(500, 39500));
    for (int whole : {0, 1}) {
        g_PlotSymmetricWhole = whole;
        CRecordingPlotJob job;
        button->PlotWithColor(&job, CPlacement(), 0, RGB(0, 0, 0), CViewTransform());
        EXPECT_EQ(job.m_polylines.size(), whole ? 4u : 2u);
        EXPECT_EQ(std::count(job.m_calls.begin(), job.m_calls.end(), "SetKnife 1 0 0.35 3"), 0);
    }
    g_PlotSymmetricWhole = 0;
}

TEST_F(Buttonholes, ScaleKeepsCountsAndAngle) {
    auto* button = Add(new CGButtonHole(m_piece, m_line, {2, 2, 2}, m_a, 1, {100, 200, 300}, {{7}, {}, {}},
                                        CGButtonHoleAttr(2, 12.5, 10, 20, 30, 40, 50)));
    button->Scale(2.0);
    CHoleRowParams p;
    button->GetParams(&p);
    EXPECT_EQ(p.counts, (std::vector<int>{2, 2, 2}));
    EXPECT_EQ(p.firstDistances, (std::vector<int>{200, 400, 600}));
    EXPECT_EQ(p.gaps[0], std::vector<int>{14});
    const CGButtonHoleAttr a = button->GetAttributes();
    EXPECT_EQ(a.m_dAngle, 12.5);
    EXPECT_EQ((std::vector<int>{a.m_nD1, a.m_nD2, a.m_nD3, a.m_nD4, a.m_nD5}),
              (std::vector<int>{20, 40, 60, 80, 100}));
}

}  // namespace
