// Drill holes: the rows along a line in both modes, the hit test, the symbols
// on screen and on paper, and scaling.
#include "HoleFixtures.h"
#include "model/draw/PlotJob.h"
#include "model/edit/PatternGeometry.h"
#include "platform/RecordingDC.h"
#include "settings/PlotSettings.h"
#include "settings/ToolSettings.h"

#include <functional>

namespace {

using DrillHoles = HoleTest;

TEST_F(DrillHoles, RowsAlongTheLine) {
    const std::vector<int> three = {3, 3, 3};
    const std::vector<int> d1 = {1000, 1000, 1000};
    const std::vector<int> none = {0, 0, 0};
    const std::vector<int> spacing = {500, 500, 500};
    struct Case {
        const char* name;
        std::function<CGDrillHole*()> make;
        std::vector<CPoint> size0;
        std::vector<CPoint> size2;
    } cases[] = {
        {"on a point", [&] { return new CGDrillHole(m_piece, m_graded, CGDrillAttr()); }, {CPoint(500, 700)},
         {CPoint(700, 600)}},
        {"spacing with two gaps",
         [&] { return new CGDrillHole(m_piece, m_line, three, m_a, 1, d1, {{2000, 3000}, {}, {2000, 3000}}, {}); },
         AlongX({1000, 3000, 6000}), AlongX({1000, 3000, 6000})},
        {"one gap: the third hole on the second",
         [&] { return new CGDrillHole(m_piece, m_line, three, m_a, 1, d1, {{2000}, {}, {2000}}, {}); },
         AlongX({1000, 3000, 3000}), AlongX({1000, 3000, 3000})},
        {"past the end of an open line",
         [&] {
             return new CGDrillHole(m_piece, m_line, {4, 4, 4}, m_a, 1, d1, {{4000, 4000, 4000}, {}, {4000, 4000, 4000}},
                                    {});
         },
         AlongX({1000, 5000, 9000}), AlongX({1000, 5000})},
        {"backwards from the end",
         [&] { return new CGDrillHole(m_piece, m_line, three, m_b, 0, d1, {{2000, 3000}, {}, {2000, 3000}}, {}); },
         AlongX({9000, 7000, 4000}), AlongX({7000, 5000, 2000})},
        {"even, count 1, group size 2",
         [&] {
             return new CGDrillHole(m_piece, m_line, {1, 1, 1}, m_a, {2000, 2000, 2000}, m_b, none, 1, 1, 2, spacing,
                                    {});
         },
         AlongX({2000}), AlongX({2000})},
        {"even, four groups of two",
         [&] { return new CGDrillHole(m_piece, m_line, {4, 4, 4}, m_a, none, m_b, none, 1, 1, 2, spacing, {}); },
         AlongX({0, 500, 3167, 3667, 6333, 6833, 9500, 10000}), AlongX({0, 500, 2500, 3000, 5000, 5500, 7500, 8000})},
        {"even without the first group",
         [&] { return new CGDrillHole(m_piece, m_line, {4, 4, 4}, m_a, none, m_b, none, 0, 1, 2, spacing, {}); },
         AlongX({3167, 3667, 6333, 6833, 9500, 10000}), AlongX({2500, 3000, 5000, 5500, 7500, 8000})},
        {"a row too long in the short size only",
         [&] {
             const std::vector<int> far = {3000, 3000, 3000}, near = {4200, 4200, 4200};
             return new CGDrillHole(m_piece, m_line, {2, 2, 2}, m_a, far, m_b, near, 1, 1, 2, spacing, {});
         },
         AlongX({3000, 3500, 5300, 5800}), {}},
        {"no hole asked for", [&] { return new CGDrillHole(m_piece, m_line, none, m_a, 1, d1, {}, {}); }, {}, {}},
        {"a start point off the line",
         [&] { return new CGDrillHole(m_piece, m_line, three, m_graded, 1, d1, {}, {}); }, {}, {}},
        {"no anchor", [&] { return new CGDrillHole(m_piece, nullptr, three, m_a, 1, d1, {}, {}); }, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CGDrillHole* hole = Add(c.make());
        EXPECT_EQ(Holes(hole, 0), c.size0);
        EXPECT_EQ(Holes(hole, 2), c.size2);
    }
}

// Holes beyond the limit of a size are not placed; the values stay.
TEST_F(DrillHoles, HolesPerSizeHaveALimit) {
    const int many = static_cast<int>(kMaxHolesPerSize);
    auto* hole = Add(new CGDrillHole(m_piece, m_line, {many, many + 1, 3}, m_a, 1, {0, 0, 0}, {}, {}));
    EXPECT_EQ(Holes(hole, 0).size(), std::size_t(many)) << "all fall on the first: no gaps";
    EXPECT_TRUE(Holes(hole, 1).empty());
    EXPECT_EQ(hole->GetCount(1), many + 1);
    CHoleRowParams p;
    hole->GetParams(&p);
    p.groupSize = 0x7FFFFFFF;
    p.counts = {0x7FFFFFFF, 2, 1};
    hole->SetParams(p);
    EXPECT_TRUE(Holes(hole, 0).empty());
    EXPECT_TRUE(Holes(hole, 1).empty());
}

// A closed line runs counter-clockwise from the start to the end point,
// whichever way its nodes go.
TEST_F(DrillHoles, ClosedLineEvenRowRunsCounterClockwise) {
    const std::vector<int> none = {0, 0, 0};
    auto* forwards = Add(new CGDrillHole(m_piece, m_closed, {3, 3, 3}, m_square[0], none, m_square[2], none, 1, 1, 1,
                                         none, {}));
    CGDPLine* reversed = Line({m_square[3], m_square[2], m_square[1], m_square[0]}, 1);
    auto* backwards = Add(new CGDrillHole(m_piece, reversed, {3, 3, 3}, m_square[0], none, m_square[2], none, 1, 1,
                                          1, none, {}));
    const std::vector<CPoint> holes = Holes(forwards, 0);
    ASSERT_EQ(holes.size(), 3u);
    EXPECT_EQ(holes.front(), CPoint(0, 20000));
    EXPECT_EQ(holes.back(), CPoint(10000, 30000));
    EXPECT_TRUE(holes[1] == CPoint(10000, 20000) || holes[1] == CPoint(0, 30000));
    EXPECT_EQ(Holes(backwards, 0), holes);

    // Spacing mode on the closed line wraps round past the first node.
    auto* spaced = Add(new CGDrillHole(m_piece, m_closed, {2, 2, 2}, m_square[3], 1, {5000, 5000, 5000},
                                       {{10000}, {10000}, {10000}}, {}));
    EXPECT_EQ(Holes(spaced, 0), (std::vector<CPoint>{CPoint(0, 25000), CPoint(5000, 20000)}));
}

TEST_F(DrillHoles, HitTest) {
    struct Case {
        const char* name;
        int radius;
        CPoint at;
        int hit;
        double distance;
    } cases[] = {
        {"the centre", 200, CPoint(5000, 0), 1, 0.0},
        {"the rim, radius above tolerance + 1", 200, CPoint(4800, 0), 1, 0.0},
        {"the rim on the far side", 200, CPoint(5000, 200), 1, 0.0},
        {"the rim, radius below tolerance + 1", 5, CPoint(4995, 0), 1, 5.0},
        {"within the tolerance, outside the bounds", 2, CPoint(5004, 0), 0, -1.0},
        {"far away", 200, CPoint(9000, 0), 0, -1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* hole = Add(new CGDrillHole(m_piece, m_line, {1, 1, 1}, m_a, 1, {5000, 5000, 5000}, {},
                                         CGDrillAttr{0, c.radius, 0, 0, 0}));
        CPoint nearest(-1, -1);
        double distance = -1.0;
        EXPECT_EQ(hole->HitTest(0, c.at.x, c.at.y, 5.0, &nearest, &distance), c.hit);
        EXPECT_DOUBLE_EQ(distance, c.distance);
        EXPECT_EQ(nearest, c.hit ? CPoint(5000, 0) : CPoint(-1, -1));
    }
}

// Every hole symbol at 10 units a pixel, radius 2 mm (20 px): the circle, and
// crosses by the operation.
TEST_F(DrillHoles, ScreenSymbols) {
    const CViewTransform view(10.0, CPoint(0, 0));
    struct Case {
        int operation;
        std::vector<std::string> expected;
    } cases[] = {
        {0, {"circle 20", "cross 10"}},
        {1, {"cross 20"}},
        {2, {"circle 20", "line 20", "line 20"}},
        {3, {"circle 20", "line 50", "line 50"}},
        {4, {"circle 20", "line 50", "line 50"}},
        {5, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        CRecordingDC dc;
        CGDrillHole::DrawSymbol(&dc, RGB(1, 2, 3), 1000, 2000, CGDrillAttr{c.operation, 200, 0, 0, 0}, view, 100);
        // Describe each drawn stroke: a closed polyline is a circle (its
        // radius from the centre (100, 200)); a short one a line (its
        // half-length; the device adds the last pixel); a move and line pair
        // a cross arm.
        std::vector<std::string> seen;
        int arms = 0;
        for (const SDCCall& call : dc.GetCalls()) {
            if (call.kind == SDCCall::EKind::Polyline && call.points.size() > 3) {
                seen.push_back("circle " + std::to_string(std::abs(call.points.front().x - 100) +
                                                          std::abs(call.points.front().y - 200)));
            } else if (call.kind == SDCCall::EKind::Polyline) {
                const CPoint a = call.points[0], b = call.points[1];
                seen.push_back("line " + std::to_string((std::abs(b.x - a.x) + std::abs(b.y - a.y)) / 2));
            } else if (call.kind == SDCCall::EKind::MoveTo) {
                if (arms++ % 2 == 0) seen.push_back("cross " + std::to_string(100 - call.points.front().x));
            }
        }
        EXPECT_EQ(seen, c.expected) << dc.DumpDrawing();
    }
}

// On paper at 2.5 model units a page unit (40 page units a millimetre): the
// drill hole is cut in the cutting pass and left alone in the others when
// the outline is cut; the other operations are drawn marks.
TEST_F(DrillHoles, PlotSymbolsByPass) {
    const CViewTransform view(2.5, CPoint(0, 0));
    struct Case {
        int operation, pass, cutOutline;
        std::vector<std::string> calls;
    } cases[] = {
        {0, 0, 0, {"SetPen 1 0 0.35 3", "Circle 400 800 80", "MoveTo 360 800", "LineTo 440 800", "MoveTo 400 760",
                   "LineTo 400 840"}},
        {0, 2, 1, {"SetPen 1 0 0.35 3"}},
        {0, 1, 0, {"SetKnife 1 0 0.35 3", "Circle 400 800 80"}},
        {0, 1, 1, {"SetKnife 1 0 0.35 3", "Circle 400 800 80"}},
        {1, 0, 1, {"SetPen 1 0 0.35 3", "MoveTo 320 800", "LineTo 480 800", "MoveTo 400 720", "LineTo 400 880"}},
        {1, 1, 0, {}},
        {2, 2, 0, {"SetPen 1 0 0.35 3", "Circle 400 800 80", "MoveTo 320 800", "LineTo 480 800", "MoveTo 400 720",
                   "LineTo 400 880"}},
        {3, 0, 0, {"SetPen 1 0 0.35 3", "Circle 400 800 80", "MoveTo 200 800", "LineTo 600 800", "MoveTo 400 600",
                   "LineTo 400 1000"}},
        {4, 1, 0, {}},
        {9, 0, 0, {"SetPen 1 0 0.35 3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.operation) + " pass " + std::to_string(c.pass) + " cut " +
                     std::to_string(c.cutOutline));
        g_PlotPass = c.pass;
        g_PlotCutOutline = c.cutOutline;
        CRecordingPlotJob job;
        CGDrillHole::PlotSymbol(&job, CPoint(1000, 2000), CGDrillAttr{c.operation, 200, 0, 0, 0}, view, 100);
        EXPECT_EQ(job.m_calls, c.calls);
    }
    g_PlotPass = 0;
    g_PlotCutOutline = 0;
}

// A piece with a symmetry axis shows every hole twice on screen; on paper the
// mirror image only when symmetric pieces are plotted whole.
TEST_F(DrillHoles, MirroredHoles) {
    m_piece->SetSymmetryAxis(m_square[0], m_square[1]);  // y = 20000
    auto* hole = Add(new CGDrillHole(m_piece, m_graded, CGDrillAttr{1, 200, 0, 0, 0}));
    CRecordingDC dc;
    hole->DrawWithColor(&dc, CPlacement(), 0, RGB(0, 0, 0), CViewTransform());
    std::vector<CPoint> moves;
    for (const SDCCall& call : dc.GetCalls())
        if (call.kind == SDCCall::EKind::MoveTo) moves.push_back(call.points.front());
    ASSERT_EQ(moves.size(), 4u);
    EXPECT_EQ(moves[0], CPoint(300, 700));
    EXPECT_EQ(moves[2], CPoint(300, 39300));
    for (int whole : {0, 1}) {
        g_PlotSymmetricWhole = whole;
        CRecordingPlotJob job;
        hole->PlotWithColor(&job, CPlacement(), 0, RGB(0, 0, 0), CViewTransform());
        const auto moves = std::count_if(job.m_calls.begin(), job.m_calls.end(),
                                         [](const std::string& call) { return call.rfind("MoveTo", 0) == 0; });
        EXPECT_EQ(moves, whole ? 4 : 2);
    }
    g_PlotSymmetricWhole = 0;
}

TEST_F(DrillHoles, ScaleDoublesLengthsNotCounts) {
    auto* hole = Add(new CGDrillHole(m_piece, m_line, {2, 3, 4}, m_a, {100, 200, 300}, m_b, {10, 20, 30}, 1, 1, 2,
                                     {5, 6, 7}, CGDrillAttr{0, 200, 1, 0, 0}));
    CHoleRowParams p;
    hole->GetParams(&p);
    p.gaps = {{1, 2}, {}, {3}};
    hole->SetParams(p);
    hole->Scale(2.0);
    hole->GetParams(&p);
    EXPECT_EQ(p.counts, (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(p.firstDistances, (std::vector<int>{200, 400, 600}));
    EXPECT_EQ(p.lastDistances, (std::vector<int>{20, 40, 60}));
    EXPECT_EQ(p.groupSpacings, (std::vector<int>{10, 12, 14}));
    EXPECT_EQ(p.gaps, (std::vector<std::vector<int>>{{2, 4}, {}, {6}}));
    EXPECT_EQ(hole->GetAttributes().m_nRadius, 400);
    EXPECT_EQ(hole->GetGroupSize(), 2);
}

// The defaults replace what is done with the holes and their radius; the
// row, its plaid matching and its places stay, and the hit test works with
// the new radius at once.
TEST_F(DrillHoles, DefaultsReplaceOperationAndRadiusOnly) {
    auto* hole = Add(new CGDrillHole(m_piece, m_line, {3, 3, 3}, m_a, 1, {1000, 1000, 1000},
                                     {{2000, 3000}, {}, {2000, 3000}}, CGDrillAttr{1, 100, 7, 1, 1}));
    CHoleRowParams before;
    hole->GetParams(&before);
    const std::vector<CPoint> places = Holes(hole, 0);
    const int command = g_DrillCommand, radius = g_DrillRadius;
    g_DrillCommand = 3;
    g_DrillRadius = 25000;  // 2.5 mm
    ApplyDrillDefaults(hole);
    g_DrillCommand = command;
    g_DrillRadius = radius;
    EXPECT_EQ(hole->GetAttributes(), (CGDrillAttr{3, 250, 7, 1, 1}));
    CHoleRowParams after;
    hole->GetParams(&after);
    EXPECT_EQ(after.anchor, before.anchor);
    EXPECT_EQ(after.startPoint, before.startPoint);
    EXPECT_EQ(after.mode, before.mode);
    EXPECT_EQ(after.counts, before.counts);
    EXPECT_EQ(after.firstDistances, before.firstDistances);
    EXPECT_EQ(after.gaps, before.gaps);
    EXPECT_EQ(Holes(hole, 0), places);
    CGDrillAttr placed;
    CPoint at;
    ASSERT_EQ(hole->GetHole(0, 1, &at, &placed), 1);
    EXPECT_EQ(placed, hole->GetAttributes());
    // On the rim of the new radius, outside the old bounds.
    double distance = -1.0;
    ASSERT_EQ(hole->HitTest(0, at.x + 250, 0, 10.0, &at, &distance), 1);
    EXPECT_DOUBLE_EQ(distance, 0.0);
}

// The piece's picks on holes, buttonholes and pictures: a drill hole answers
// with its centre, a buttonhole and a picture with the query point; the mask
// keeps each kind out, and none of them has a key point.
TEST_F(DrillHoles, PiecePicksOnHolesButtonholesAndPictures) {
    auto* hole = Add(new CGDrillHole(m_piece, m_graded, CGDrillAttr{0, 200, 0, 0, 0}));
    auto* button = Add(new CGButtonHole(m_piece, AddPiecePoint(m_piece, 5000, 5000), CGButtonHoleAttr(6, 0.0, 800, 200,
                                                                                                        0, 0, 0)));
    auto* picture = Add(new CGCraftPicture(m_piece));
    CPointList square;
    for (CPoint p : {CPoint(2000, 6000), CPoint(4000, 6000), CPoint(4000, 8000), CPoint(2000, 8000)}) square.AddTail(p);
    CGPicturePartList parts;
    parts.AddTail(new CGPicturePart(picture, PICTURE_CLOSED_POLYLINE, 0, 1, square, 0, 0));
    picture->SetParts(parts);
    for (CGPPrimitive* p : std::initializer_list<CGPPrimitive*>{hole, button, picture}) m_piece->AddToSize(-1, p);
    const int all = PK_DRILL_HOLE | PK_BUTTONHOLE | PK_CRAFT_PICTURE;
    // The graded point lies at (600, 650) in size 1; the slit runs from
    // (4800, 5000) to (5600, 5000).
    ExpectPicks(m_piece, 1, 50.0, 0.5,
                {
                    {"near the hole's centre", {630, 650}, all, hole, {600, 650}, 30.0},
                    {"on the hole's rim", {800, 650}, all, hole, {600, 650}, 0.0},
                    {"the hole masked out", {630, 650}, PK_BUTTONHOLE | PK_CRAFT_PICTURE, nullptr, {}, 0.0},
                    {"just beside the slit", {5300, 5002}, all, button, {5300, 5002}, 2.0},
                    // A slit's bounds reach 2 units to either side: a click
                    // farther off is outside them, however close.
                    {"beside the slit", {5300, 5010}, all, nullptr, {}, 0.0},
                    {"beyond the slit's end", {5700, 5000}, all, nullptr, {}, 0.0},
                    {"on the picture's edge", {3000, 6020}, all, picture, {3000, 6020}, 20.0},
                    {"inside the picture, off its outline", {3000, 7000}, all, nullptr, {}, 0.0},
                    {"the picture masked out", {3000, 6020}, PK_DRILL_HOLE | PK_BUTTONHOLE, nullptr, {}, 0.0},
                });
    CGDPPrimitive* element = nullptr;
    CGPPrimitive* primitive = nullptr;
    double distance = 0.0;
    EXPECT_FALSE(m_piece->PickKeyPoint(1, 600, 650, 50.0, all, &element, &primitive, &distance));
}

}  // namespace
