// Quilting lines on a rectangle: the straight codes and their pens, the curve
// patterns, the cases that give no lines, crossing families, the region
// outline, absolute values, the point budget, drawing, plotting and scaling.
#include "QuiltFixtures.h"
#include "geometry/Placement.h"
#include "geometry/ViewTransform.h"
#include "model/draw/PlotJob.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "platform/RecordingDC.h"
#include "settings/PlotSettings.h"
#include "settings/ViewSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <cmath>
#include <limits>
#include <map>

namespace {

bool Horizontal(const CGPolyPart& line) { return line.m_points.GetHead().y == line.m_points.GetTail().y; }
bool Vertical(const CGPolyPart& line) { return line.m_points.GetHead().x == line.m_points.GetTail().x; }

std::vector<BYTE> StoredBody(CGPPrimitive* p) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        p->Store(ar);
        ar.Close();
    }
    return file.Detach();
}

// Each code draws the main line and the companions it names, in that order
// and with its pens; companion A lies to the right of the direction, B to the
// left, and the spacing adds the offsets the code uses.
TEST_F(QuiltTest, StraightCodesDrawTheirLinesInOrderWithTheirPens) {
    struct Case {
        int code;
        std::vector<std::pair<int, int>> yAndPen;  // the family line's parts: y, pen (0 solid, 1 dashed)
        int lines;                                 // in size 0
    };
    // Spacing: C 1000, plus A 200 from code 4, plus B 300 from code 64.
    const Case cases[] = {
        {1, {{5000, 0}}, 9},
        // Main lines at 200 to 9800, companions at 0 (on the edge) to 9600.
        {4, {{5000, 1}, {4800, 1}}, 9 + 8},
        // Main lines at 500 to 9500 every 1500, A 200 below, B 300 above.
        {64, {{5000, 1}, {4800, 1}, {5300, 1}}, 3 * 7},
        {8192, {{5000, 0}, {4800, 0}, {5300, 0}}, 3 * 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        CQuiltParams v = Plain();
        v.straightPattern = c.code;
        v.offsetA = 200;
        v.offsetB = 300;
        CGQuiltLines* q = AddQuilt(v);
        const CGPolyPartList lines = Lines(q, 0);
        ASSERT_EQ(lines.GetCount(), c.lines);
        POSITION pos = lines.GetHeadPosition();
        for (const auto& [y, pen] : c.yAndPen) {
            const CGPolyPart& line = lines.GetNext(pos);
            EXPECT_EQ(line.m_points.GetHead().y, y);
            EXPECT_EQ(line.m_nType, pen);
        }
        for (const CGPolyPart& line : lines) {
            EXPECT_TRUE(Horizontal(line));
            EXPECT_EQ(line.m_points.GetCount(), 2) << "a straight line stays two points";
            EXPECT_EQ(std::min(line.m_points.GetHead().x, line.m_points.GetTail().x), 0);
            EXPECT_EQ(std::max(line.m_points.GetHead().x, line.m_points.GetTail().x), 20000);
        }
        // The last size is wider: its lines follow.
        EXPECT_EQ(std::max(Lines(q, 2).GetHead().m_points.GetHead().x, Lines(q, 2).GetHead().m_points.GetTail().x),
                  24000);
    }
}

// The prototype from (0, 0) towards (1000, 0) with period 1000 and height
// 200, alone and above a solid line with a dashed companion 150 to the right
// (code 16): where the curve part starts and ends and how far it swings.
TEST_F(QuiltTest, CurvePatternsAloneAndWithCompanions) {
    struct Case {
        int curve, straight;
        int parts;
        CPoint first, last;
        int minY, maxY;
    };
    const Case cases[] = {
        {QUILT_WAVE, 0, 1, {0, 0}, {1000, 0}, -100, 100},
        {QUILT_WAVE, 16, 3, {0, -100}, {1000, -100}, -200, 0},
        {QUILT_ZIGZAG, 0, 1, {0, 100}, {1000, 100}, -100, 100},
        {QUILT_ZIGZAG, 16, 3, {0, 0}, {1000, 0}, -200, 0},
        {QUILT_BATTLEMENT, 0, 1, {0, 0}, {1000, 0}, -200, 0},
        {QUILT_BATTLEMENT, 16, 3, {0, -150}, {1000, -150}, -350, -150},
        {QUILT_SCALLOP, 0, 1, {0, 0}, {1000, 0}, -200, 0},
        {QUILT_SCALLOP, 16, 3, {0, -150}, {1000, -150}, -350, -150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "curve " << c.curve << " straight " << c.straight);
        CQuiltParams v = Plain();
        v.straightPattern = c.straight;
        v.curvePattern = c.curve;
        v.offsetA = 150;
        v.curvePeriod = 1000;
        v.curveHeight = 200;
        CGQuiltLines* q = AddQuilt(v);
        CGPolyPartList proto;
        ASSERT_EQ(q->BuildPrototype(CPoint(0, 0), CPoint(5000, 0), &proto), 1);
        ASSERT_EQ(proto.GetCount(), c.parts);
        const CGPolyPart& curve = proto.GetTail();
        EXPECT_EQ(curve.m_nType, 0);
        EXPECT_GE(curve.m_points.GetCount(), 3);
        EXPECT_EQ(curve.m_points.GetHead(), c.first);
        EXPECT_EQ(curve.m_points.GetTail(), c.last);
        int lo = INT_MAX, hi = INT_MIN;
        for (const CPoint& p : curve.m_points) {
            lo = std::min(lo, static_cast<int>(p.y));
            hi = std::max(hi, static_cast<int>(p.y));
        }
        EXPECT_NEAR(lo, c.minY, 3);
        EXPECT_NEAR(hi, c.maxY, 3);
        // Repeated over the rectangle, every piece kept lies inside it.
        const CGPolyPartList lines = Lines(q, 0);
        ASSERT_FALSE(lines.IsEmpty());
        for (const CGPolyPart& line : lines)
            for (const CPoint& p : line.m_points) EXPECT_TRUE(p.x >= 0 && p.x <= 20000 && p.y >= 0 && p.y <= 10000);
    }
}

// Cases that leave the size its outline and no lines.
TEST_F(QuiltTest, OutlineWithoutLines) {
    CGDPPoint* foreign = AddGradedPoint(m_style.get(), 100, 0, 5000);
    struct Case {
        const char* name;
        std::function<void(CQuiltParams&)> change;
    };
    const Case cases[] = {
        {"code 16 without offset A", [](CQuiltParams& v) { v.straightPattern = 16; }},
        {"no straight and no curve pattern", [](CQuiltParams& v) { v.straightPattern = 0; }},
        {"reference points coincide", [this](CQuiltParams& v) { v.ref2 = m_ref1; }},
        {"no first reference point", [](CQuiltParams& v) { v.ref1 = nullptr; }},
        {"no second reference point", [](CQuiltParams& v) { v.ref2 = nullptr; }},
        {"first reference point not the piece's", [foreign](CQuiltParams& v) { v.ref1 = foreign; }},
        {"direction angle no number",
         [](CQuiltParams& v) {
             v.crossing = 1;
             v.directionAngle = std::numeric_limits<double>::quiet_NaN();
         }},
        {"crossing angle infinite",
         [](CQuiltParams& v) {
             v.crossing = 1;
             v.crossingAngle = std::numeric_limits<double>::infinity();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQuiltParams v = Plain();
        c.change(v);
        CGQuiltLines* q = AddQuilt(v);
        CPointList outline;
        q->GetOutline(0, &outline);
        EXPECT_EQ(outline.GetCount(), 4);
        EXPECT_TRUE(Lines(q, 0).IsEmpty());
    }
}

// Plain segments give the polygon through their points in every size.
TEST_F(QuiltTest, RegionOfPlainSegmentsIsThePolygonThroughThePoints) {
    CGQuiltLines* q = AddQuilt(Plain());
    for (int s = 0; s < 3; ++s) {
        CPointList outline;
        q->GetOutline(s, &outline);
        const int w = s == 2 ? 24000 : 20000;
        EXPECT_EQ(outline, (CPointList{{0, 0}, {w, 0}, {w, 10000}, {0, 10000}})) << s;
    }
    EXPECT_TRUE(q->HitTest(0, 100, 100, 0, nullptr, nullptr));
    EXPECT_TRUE(q->HitTest(0, 20000, 5000, 0, nullptr, nullptr)) << "on the outline";
    EXPECT_FALSE(q->HitTest(0, 22000, 5000, 0, nullptr, nullptr));
    EXPECT_TRUE(q->HitTest(2, 22000, 5000, 0, nullptr, nullptr));
}

// Lines on the rectangle's edges (y 0 and 10000 at spacing 5000) have their
// middles on the outline and are dropped; spacing 0 leaves the family line.
TEST_F(QuiltTest, LinesOnTheOutlineDropAndSpacingZeroKeepsTheFamilyLine) {
    CQuiltParams v = Plain();
    v.spacing = 5000;
    CGPolyPartList lines = Lines(AddQuilt(v), 0);
    ASSERT_EQ(lines.GetCount(), 1);
    EXPECT_EQ(lines.GetHead().m_points.GetHead().y, 5000);
    v.spacing = 0;
    lines = Lines(AddQuilt(v), 0);
    ASSERT_EQ(lines.GetCount(), 1);
    EXPECT_EQ(lines.GetHead().m_points.GetHead().y, 5000);
}

// Only the copies that reach the region are made: reference points 1 km
// away, at the finest spacing, give the lines that near ones give, at once.
TEST_F(QuiltTest, FarReferencePointsGiveTheSameLines) {
    const auto rows = [&](CGQuiltLines* q) {
        std::vector<int> ys;
        for (const CGPolyPart& line : Lines(q, 0)) ys.push_back(line.m_points.GetHead().y);
        std::sort(ys.begin(), ys.end());
        return ys;
    };
    CQuiltParams v = Plain();
    const std::vector<int> near = rows(AddQuilt(v));
    ASSERT_EQ(near.size(), 9u);
    v.ref1 = AddPiecePoint(m_piece, 0, 5000 + 100000000);
    v.ref2 = AddPiecePoint(m_piece, 10000, 5000 + 100000000);
    EXPECT_EQ(rows(AddQuilt(v)), near);
    // Every unit from y = 1 to 9999, but those within 3 units of an edge,
    // which count as on the outline.
    v.spacing = 1;
    EXPECT_EQ(rows(AddQuilt(v)).size(), 9999u - 4u);
}

// Crossing at 90 degrees adds a perpendicular family; at 0 the second family
// repeats the first.
TEST_F(QuiltTest, CrossingFamilies) {
    CQuiltParams v = Plain();
    v.crossing = 1;
    v.crossingAngle = 90.0;
    CGPolyPartList lines = Lines(AddQuilt(v), 0);
    const auto count = [&](bool (*test)(const CGPolyPart&)) {
        int n = 0;
        for (const CGPolyPart& l : lines) n += test(l) ? 1 : 0;
        return n;
    };
    EXPECT_EQ(count(Horizontal), 9);
    EXPECT_EQ(count(Vertical), 19);
    EXPECT_EQ(lines.GetCount(), 9 + 19);
    v.crossingAngle = 0.0;
    lines = Lines(AddQuilt(v), 0);
    EXPECT_EQ(lines.GetCount(), 18);
    EXPECT_EQ(count(Horizontal), 18);
    // The direction angle turns both families.
    v.directionAngle = 90.0;
    lines = Lines(AddQuilt(v), 0);
    EXPECT_EQ(count(Vertical), 2 * 19);
}

// Negative lengths act as their sizes and are stored so after the first
// rebuild; a body read and written before any rebuild keeps them.
TEST_F(QuiltTest, NegativeLengthsBecomeAbsoluteOnRebuild) {
    CQuiltParams v = Plain();
    v.straightPattern = 4;
    v.offsetA = -200;
    v.spacing = -1000;
    v.curvePeriod = -300;
    v.curveHeight = -50;
    CGQuiltLines* q = AddQuilt(v);
    m_piece->NumberCtrlPoints();
    const std::vector<BYTE> before = StoredBody(q);
    CGQuiltLines copy(m_piece);
    {
        CMemFile file(std::vector<BYTE>(before.begin() + 4, before.end()));
        CArchive ar(&file, CArchive::load);
        copy.Load(ar);
    }
    copy.ResolveRefs();
    EXPECT_EQ(StoredBody(&copy), before);
    EXPECT_EQ(Lines(q, 0).GetCount(), 9 + 8) << "as with the positive values";
    const CQuiltParams& after = q->Params();
    EXPECT_EQ(after.offsetA, 200);
    EXPECT_EQ(after.spacing, 1000);
    EXPECT_EQ(after.curvePeriod, 300);
    EXPECT_EQ(after.curveHeight, 50);
    m_piece->ClearCtrlPointNumbers();
}

// Extending keeps a straight part at two points, the ends moved out; a
// curve part gains the moved points; nothing happens for a zero vector.
TEST(QuiltFamilyTest, ExtendFamilyAndCountRepeats) {
    CGPolyPartList proto;
    proto.AddTail(CGPolyPart{0, CPointList{{0, 0}, {100, 0}}});
    proto.AddTail(CGPolyPart{0, CPointList{{0, 0}, {50, 10}, {100, 0}}});
    CGPolyPartList family = proto;
    for (long long k = 1; k <= 5; ++k) {
        CGQuiltLines::ExtendFamily(&family, proto, CPoint(100, 0), k, 0);
        CGQuiltLines::ExtendFamily(&family, proto, CPoint(100, 0), k, 1);
    }
    EXPECT_EQ(family.GetHead().m_points, (CPointList{{-500, 0}, {600, 0}}));
    EXPECT_EQ(family.GetTail().m_points.GetCount(), 3 + 10 * 2);
    EXPECT_EQ(family.GetTail().m_points.GetHead(), CPoint(-500, 0));
    EXPECT_EQ(family.GetTail().m_points.GetTail(), CPoint(600, 0));
    CGPolyPartList same = proto;
    CGQuiltLines::ExtendFamily(&same, proto, CPoint(0, 0), 1, 1);
    EXPECT_EQ(same, proto);

    // A short line against far points: more repeats than an int holds.
    const CPoint far[] = {{0, 0}, {0, INT_MAX}, {1, INT_MIN}};
    EXPECT_GT(CGQuiltLines::CountRepeats(CPoint(0, 0), CPoint(1, 0), far, 3), static_cast<long long>(INT_MAX));
    EXPECT_EQ(CGQuiltLines::CountRepeats(CPoint(5, 5), CPoint(5, 5), far, 3), 0);
    EXPECT_EQ(CGQuiltLines::CountRepeats(CPoint(0, 0), CPoint(1000, 0), far, 2), 0);
}

// A 1 mm wave over the rectangle at the finest spacing would hold far more
// points than a size may: the size keeps its outline, no lines, and the
// values are kept as they were.
TEST_F(QuiltTest, PointBudgetLeavesOutlineAndValues) {
    CQuiltParams v = Plain();
    v.curvePattern = QUILT_WAVE;
    v.curvePeriod = 100;
    v.curveHeight = 100;
    v.spacing = 1000;
    EXPECT_FALSE(Lines(AddQuilt(v), 0).IsEmpty()) << "within the budget at 10 mm";
    v.spacing = 1;
    CGQuiltLines* q = AddQuilt(v);
    EXPECT_TRUE(Lines(q, 0).IsEmpty());
    CPointList outline;
    q->GetOutline(0, &outline);
    EXPECT_EQ(outline.GetCount(), 4);
    EXPECT_EQ(q->Params().curvePeriod, 100);
    EXPECT_EQ(q->Params().spacing, 1);
}

// Drawn: every line once, and once more mirrored on a piece with an axis;
// plotted twice only when symmetric pieces are plotted whole. Nothing shows
// while quilting lines are hidden, though the size is still rebuilt.
TEST_F(QuiltTest, DrawAndPlotWithTheMirroredHalf) {
    CQuiltParams v = Plain();
    v.straightPattern = 16;
    v.offsetA = 200;
    CGQuiltLines* q = AddQuilt(v);
    const CPlacement placement;
    const CViewTransform view(10.0, CPoint());
    const auto drawn = [&] {
        CRecordingDC dc;
        q->DrawWithColor(&dc, placement, 0, RGB(1, 2, 3), view);
        long n = 0;
        for (const SDCCall& c : dc.GetCalls()) n += c.kind == SDCCall::EKind::Polyline ? 1 : 0;
        return n;
    };
    const auto plotted = [&] {
        CRecordingPlotJob job;
        q->PlotWithColor(&job, placement, 0, RGB(1, 2, 3), view);
        return job.m_polylines.size();
    };
    const long lines = Lines(q, 0).GetCount();
    EXPECT_EQ(drawn(), lines);
    EXPECT_EQ(plotted(), static_cast<std::size_t>(lines));
    m_piece->SetSymmetryAxis(m_corners[0], m_corners[1]);
    q->SetModified(-1);
    EXPECT_EQ(drawn(), 2 * lines);
    g_PlotSymmetricWhole = 0;
    EXPECT_EQ(plotted(), static_cast<std::size_t>(lines));
    g_PlotSymmetricWhole = 1;
    EXPECT_EQ(plotted(), static_cast<std::size_t>(2 * lines));
    // A repaint with the view unchanged converts nothing.
    const int conversions = q->GetScreenConversions();
    drawn();
    EXPECT_EQ(q->GetScreenConversions(), conversions);

    g_ShowQuiltLines = 0;
    q->SetModified(-1);
    EXPECT_EQ(drawn(), 0);
    EXPECT_EQ(plotted(), 0u);
    EXPECT_FALSE(q->IsBoundsStale(0)) << "rebuilt all the same";
}

// Pens by line type: solid lines 3 mm, dashed ones the plot dash length of
// type 1, never below 1 mm.
TEST_F(QuiltTest, DashLengthsOfThePlot) {
    CQuiltParams v = Plain();
    v.straightPattern = 16;
    v.offsetA = 200;
    CGQuiltLines* q = AddQuilt(v);
    g_PlotLineWidth = 3500;
    for (int dash : {30000, 5000}) {
        SCOPED_TRACE(dash);
        g_PlotDashLength1 = dash;
        CRecordingPlotJob job;
        q->PlotWithColor(&job, CPlacement(), 0, RGB(9, 8, 7), CViewTransform());
        EXPECT_EQ(job.m_calls.front(), "SetPenColor 1 0x070809");
        EXPECT_NE(std::find(job.m_calls.begin(), job.m_calls.end(), "SetPen 1 0 0.35 3"), job.m_calls.end());
        const std::string dashed = dash == 30000 ? "SetPen 1 1 0.35 3" : "SetPen 1 1 0.35 1";
        EXPECT_NE(std::find(job.m_calls.begin(), job.m_calls.end(), dashed), job.m_calls.end());
    }
}

// Scaling divides the lengths and leaves angles and codes.
TEST_F(QuiltTest, ScaleByATenth) {
    CQuiltParams v = Plain();
    v.straightPattern = 64;
    v.curvePattern = QUILT_ZIGZAG;
    v.offsetA = 205;
    v.offsetB = 300;
    v.curvePeriod = 1234;
    v.curveHeight = 99;
    v.spacing = 1000;
    v.crossing = 1;
    v.directionAngle = 12.5;
    v.crossingAngle = 75.0;
    CGQuiltLines* q = AddQuilt(v);
    Lines(q, 0);
    q->Scale(0.1);
    EXPECT_TRUE(q->IsBoundsStale(0));
    const CQuiltParams& s = q->Params();
    EXPECT_EQ(s.offsetA, 21);
    EXPECT_EQ(s.offsetB, 30);
    EXPECT_EQ(s.curvePeriod, 123);
    EXPECT_EQ(s.curveHeight, 10);
    EXPECT_EQ(s.spacing, 100);
    EXPECT_EQ(s.straightPattern, 64);
    EXPECT_EQ(s.curvePattern, QUILT_ZIGZAG);
    EXPECT_EQ(s.directionAngle, 12.5);
    EXPECT_EQ(s.crossingAngle, 75.0);
}

// References: the elements and curves the ranges name, replacements and the
// sizes they mark changed, and the ranges' adoption.
TEST_F(QuiltTest, ReferencesThroughTheRanges) {
    CGQuiltLines* q = AddQuilt(Plain());
    for (int s = 0; s < 3; ++s) Lines(q, s);
    CGDPPrimitiveList elements;
    q->GetElements(&elements);
    EXPECT_EQ(elements.GetCount(), 6) << "two reference points and four corners, each once";
    EXPECT_TRUE(q->UsesElement(m_corners[2]));
    CGDPPoint* other = AddPiecePoint(m_piece, 20000, 12000);
    q->ReplaceElement(m_corners[2], other);
    for (int s = 0; s < 3; ++s) EXPECT_TRUE(q->IsBoundsStale(s)) << s;
    EXPECT_FALSE(q->UsesElement(m_corners[2]));
    CPointList outline;
    q->GetOutline(0, &outline);
    EXPECT_EQ(outline.GetAt(outline.FindIndex(2)), CPoint(20000, 12000));

    // New ranges replace the old ones; a range kept is not deleted.
    CGCurveRangeList ranges;
    q->GetRanges(&ranges);
    CGCurveRangeList fewer(ranges.begin(), ranges.begin() + 3);
    q->SetParams(q->Params(), fewer);
    EXPECT_EQ(q->GetRangeCount(), 3);
    EXPECT_EQ(q->HasRequiredRefs(), 1);
    fewer[0]->m_pEnd = nullptr;
    EXPECT_EQ(q->HasRequiredRefs(), 0);
}

}  // namespace
