// Drawing, plotting and base marks of the early curve kinds, recorded.
#include "EarlyFixtures.h"

#include "geometry/ViewTransform.h"
#include "legacy/early/EarlyKinds.h"
#include "model/draw/PlotJob.h"
#include "platform/RecordingDC.h"

#include <algorithm>
#include <memory>
#include <string>

namespace {

using XY = std::pair<int, int>;

class EarlyDrawTest : public CEarlyFixture {
protected:
    static int Count(const CRecordingDC& dc, SDCCall::EKind kind) {
        const auto& calls = dc.GetCalls();
        return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const SDCCall& c) { return c.kind == kind; }));
    }
    static int CountLines(const CRecordingPlotJob& job, const std::string& prefix) {
        return static_cast<int>(std::count_if(job.m_calls.begin(), job.m_calls.end(),
                                              [&](const std::string& s) { return s.rfind(prefix, 0) == 0; }));
    }
    const CViewTransform view{10.0, CPoint(0, 0)};
};

TEST_F(EarlyDrawTest, DerivedFlagGatesDrawButNotTheAlternative) {
    MakeSizes(2);
    COldEarlyCurve17 line;
    AddRuns(line, {{0, {{0, 0}, {0, 10}}}, {0, {{1000, 0}, {1000, 10}}}});
    COldEarlyCurve12 cut;
    AddRuns(cut, {{0, {{0, 0}}}, {0, {{1000, 0}}}, {0, {{1000, 1000}}}});
    cut.BuildCache();
    CRecordingDC dc;
    line.Draw(dc, view, nullptr);
    // One line per shown size, from the last size back to the first.
    EXPECT_EQ(dc.DumpDrawing(), "MoveTo 0,1\nLineTo 100,1\nMoveTo 0,0\nLineTo 100,0\n");
    g_EarlyShowDerived = 0;
    dc.Clear();
    line.Draw(dc, view, nullptr);
    cut.Draw(dc, view, nullptr);
    EXPECT_EQ(dc.DumpDrawing(), "");
    // The stored cut line follows the flag; the outline draws regardless.
    COldEarlyCurve21 stored;
    COldEarlyCurve0 outline;
    for (COldEarlySmoothCurve* c : {static_cast<COldEarlySmoothCurve*>(&stored), static_cast<COldEarlySmoothCurve*>(&outline)}) {
        AddRuns(*c, {{0, {{0, 0}}}, {0, {{1000, 0}}}, {0, {{1000, 1000}}}});
        c->BuildCache();
    }
    stored.Draw(dc, view, nullptr);
    EXPECT_EQ(dc.DumpDrawing(), "");
    outline.Draw(dc, view, nullptr);
    EXPECT_EQ(Count(dc, SDCCall::EKind::Polygon), 2);  // one polygon per shown size
    g_EarlyShowDerived = 1;
    dc.Clear();
    stored.Draw(dc, view, nullptr);
    EXPECT_EQ(Count(dc, SDCCall::EKind::Polygon) + Count(dc, SDCCall::EKind::Polyline), 2);
    g_EarlyShowDerived = 0;
    dc.Clear();
    line.DrawAlt(dc, view, nullptr);
    // The line and, per size, the square two pixels about its second point,
    // filled with a brush of the size's colour.
    EXPECT_EQ(dc.DumpDrawing(),
              "MoveTo 0,1\nLineTo 100,1\nPolygon 98,-1 102,-1 102,3 98,3\n"
              "MoveTo 0,0\nLineTo 100,0\nPolygon 98,-2 102,-2 102,2 98,2\n");
    {
        std::vector<COLORREF> fills, pens;
        COLORREF brush = 0, pen = 0;
        bool solid = false;
        for (const SDCCall& call : dc.GetCalls()) {
            if (call.kind == SDCCall::EKind::SelectBrush) brush = call.colour, solid = !call.null;
            if (call.kind == SDCCall::EKind::SelectPen) pen = call.colour;
            if (call.kind == SDCCall::EKind::Polygon) {
                EXPECT_TRUE(solid);
                fills.push_back(brush);
                pens.push_back(pen);
            }
        }
        EXPECT_EQ(fills, pens);
        ASSERT_EQ(fills.size(), 2u);
        EXPECT_NE(fills[0], fills[1]);
    }
    // Three points: nothing.
    COldEarlyCurve5 three;
    AddRuns(three, {{0, {{0, 0}}}, {0, {{1, 1}}}, {0, {{2, 2}}}});
    dc.Clear();
    three.Draw(dc, view, nullptr);
    EXPECT_EQ(dc.DumpDrawing(), "");
}

TEST_F(EarlyDrawTest, CoincidentPairSkipsTheOpenLineOnly) {
    MakeSizes(1);
    COldEarlyCurve9 open;
    COldEarlyCurve8 closed;
    for (COldEarlySmoothCurve* c : {static_cast<COldEarlySmoothCurve*>(&open), static_cast<COldEarlySmoothCurve*>(&closed)}) {
        AddRuns(*c, {{0, {{50, 50}}}, {0, {{50, 50}}}});
        c->BuildCache();
    }
    CRecordingDC dc;
    open.Draw(dc, view, nullptr);
    EXPECT_EQ(Count(dc, SDCCall::EKind::Polyline), 0);
    closed.Draw(dc, view, nullptr);
    EXPECT_EQ(Count(dc, SDCCall::EKind::Polygon), 1);
    // Base marks: a cross per point.
    dc.Clear();
    closed.DrawBaseSelected(dc, 10.0);
    // The closed run back to its head, then a cross at each point.
    EXPECT_EQ(dc.DumpDrawing(), "MoveTo 5,5\nLineTo 5,5\nLineTo 5,5\n"
                                "MoveTo 4,5\nLineTo 7,5\nMoveTo 5,4\nLineTo 5,7\n"
                                "MoveTo 4,5\nLineTo 7,5\nMoveTo 5,4\nLineTo 5,7\n");
}

TEST_F(EarlyDrawTest, PlotPensByLineStyle) {
    MakeSizes(2, 1);
    COldEarlyCurve8 contour;
    AddRuns(contour, {{0, {{0, 0}}}, {0, {{1000, 0}}}, {0, {{1000, 1000}}}});
    contour.BuildCache();
    struct {
        int style;
        int dotted;
        int knife;
        const char* first;
    } cases[] = {
        {0, 1, 0, "SetPen 1 2 0.35 1"},
        {0, 0, 0, "SetPen 1 0 0.35 3"},
        {2, 1, 0, "SetPen 1 1 0.35 10"},
        {5, 1, 1, "SetKnife 1 0 0.35 3"},
        {5, 1, 0, "SetPen 1 0 0.35 3"},
    };
    for (const auto& c : cases) {
        contour.styleWord = c.style;
        g_EarlyDottedStyle0 = c.dotted;
        g_EarlyKnifeStyle5 = c.knife;
        CRecordingPlotJob job;
        contour.Plot(job, view, nullptr);
        ASSERT_FALSE(job.m_calls.empty());
        EXPECT_EQ(job.m_calls[0], c.first) << c.style;
        EXPECT_EQ(CountLines(job, "Polygon"), 1);  // size 1 is hidden
    }
    contour.styleWord = 7;  // 6-15: the job's current pen
    CRecordingPlotJob job;
    contour.Plot(job, view, nullptr);
    EXPECT_EQ(CountLines(job, "SetPen ") + CountLines(job, "SetKnife "), 0);
}

TEST_F(EarlyDrawTest, TMarksAtBothEndsOrTheFirstOnly) {
    MakeSizes(1);
    COldEarlyCurve7 pleats;
    AddRuns(pleats, {{0, {{0, 0}}}, {0, {{2000, 0}}}});
    // At a unit a pixel: 5 mm stems and 3.5 mm bars at 100 units a millimetre.
    g_EarlyMarkLength = 50;
    g_EarlyMarkWidth = 35;
    const CViewTransform unit{1.0, CPoint(0, 0)};
    CRecordingDC dc;
    pleats.Draw(dc, unit, nullptr);
    // The segment, and at each end a stem along it, a bar across the stem's
    // end and one more pixel down from the bar's end.
    const std::string segment = "MoveTo 0,0\nLineTo 2000,0\n";
    const std::string atStart = "MoveTo 0,0\nLineTo 500,0\nMoveTo 500,-175\nLineTo 500,175\nLineTo 500,176\n";
    const std::string atEnd = "MoveTo 2000,0\nLineTo 1500,0\nMoveTo 1500,175\nLineTo 1500,-175\nLineTo 1500,-174\n";
    EXPECT_EQ(dc.DumpDrawing(), segment + atStart + atEnd);
    pleats.baseFlag = 1;
    dc.Clear();
    pleats.Draw(dc, unit, nullptr);
    EXPECT_EQ(dc.DumpDrawing(), segment + atStart);
}

TEST_F(EarlyDrawTest, TaperedDartPlotsItsQuadrilateralAndDrillCircles) {
    MakeSizes(1);
    COldEarlyCurve29 dart;
    AddRuns(dart, {{0, {{0, 0}}}, {0, {{100, 0}}}, {0, {{100, 100}}}, {0, {{0, 100}}}, {0, {{0, 0}}},
                   {0x100, {{10, 20}}}, {0, {{10, 20}}}});
    CRecordingPlotJob job;
    dart.Plot(job, view, nullptr);
    // The quadrilateral, and drill circles of radius 20 at 10 along the
    // diagonal from each end of 0 to 2: (7, 7) and (92, 92) truncated.
    const std::vector<std::string> outline = {"SetPen 1 1 0.35 3", "SetPenColor 1 0x000000", "MoveTo 0 0", "LineTo 10 0",
                                              "LineTo 10 10", "LineTo 0 10", "LineTo 0 0"};
    std::vector<std::string> want = outline;
    want.insert(want.end(), {"Circle 1 1 2", "Circle 9 9 2"});
    EXPECT_EQ(job.m_calls, want);
    // Point 6 marked too: radius 10 at 30 along the diagonal from 1 to 3,
    // (78, 21) and (21, 78) truncated.
    COldCurveNode* sixth = dart.GetHead();
    for (int k = 0; k < 6; ++k) sixth = sixth->next;
    sixth->kindWord = 0x100;
    sixth->x = 30;
    sixth->y = 10;
    CRecordingPlotJob both;
    dart.Plot(both, view, nullptr);
    want.insert(want.end(), {"Circle 8 2 1", "Circle 2 8 1"});
    EXPECT_EQ(both.m_calls, want);
}

// ---- The outline, grain line, holes, buttonholes, text, smooth curve, measurement ----------------

class EarlyMarksTest : public EarlyDrawTest {
protected:
    const CViewTransform unit{1.0, CPoint(0, 0)};
    static std::vector<std::string> Strokes(const CRecordingDC& dc) {
        std::vector<std::string> out;
        for (const SDCCall& c : dc.GetCalls())
            if (c.kind == SDCCall::EKind::LineTo) out.push_back(c.ToString());
        return out;
    }
    // The pen colour of each run of drawing calls under one pen.
    static std::vector<COLORREF> PenColours(const CRecordingDC& dc) {
        std::vector<COLORREF> out;
        COLORREF pen = 0;
        bool fresh = false;
        for (const SDCCall& c : dc.GetCalls()) {
            if (c.kind == SDCCall::EKind::SelectPen) {
                pen = c.colour;
                fresh = true;
            } else if (fresh && (c.kind == SDCCall::EKind::LineTo || c.kind == SDCCall::EKind::Polygon)) {
                out.push_back(pen);
                fresh = false;
            }
        }
        return out;
    }
};

TEST_F(EarlyMarksTest, OutlineDrawsEveryShownSizeAndTheFirstSizeInThreeFills) {
    MakeSizes(3, 1);
    COldEarlyCurve0 outline;
    AddRuns(outline, {{0, {{0, 0}, {-10, -10}, {-20, -20}}}, {0, {{1000, 0}}}, {0, {{1000, 1000}}}});
    outline.BuildCache();
    CRecordingDC dc;
    outline.Draw(dc, view, nullptr);
    EXPECT_EQ(Count(dc, SDCCall::EKind::Polygon), 2);  // sizes 2 and 0; 1 is hidden
    EXPECT_EQ(PenColours(dc), (std::vector<COLORREF>{0x2000, 0x0}));
    // Neither the alternative nor the plot draws; the base marks are a closed line and crosses.
    CRecordingPlotJob job;
    outline.DrawAlt(dc, view, nullptr);
    outline.Plot(job, view, nullptr);
    EXPECT_TRUE(job.m_calls.empty());
    dc.Clear();
    outline.DrawBaseSelected(dc, 10.0);
    // The closed line through the first size's points, then a 3-pixel cross at each.
    EXPECT_EQ(dc.DumpDrawing(), "MoveTo 0,0\nLineTo 100,0\nLineTo 100,100\nLineTo 0,0\n"
                                "MoveTo -1,0\nLineTo 2,0\nMoveTo 0,-1\nLineTo 0,2\n"
                                "MoveTo 99,0\nLineTo 102,0\nMoveTo 100,-1\nLineTo 100,2\n"
                                "MoveTo 99,100\nLineTo 102,100\nMoveTo 100,99\nLineTo 100,102\n");
    const auto pen = std::find_if(dc.GetCalls().begin(), dc.GetCalls().end(),
                                  [](const SDCCall& c) { return c.kind == SDCCall::EKind::SelectPen; });
    ASSERT_NE(pen, dc.GetCalls().end());
    EXPECT_EQ(pen->ToString(), "Pen 0 1 RGB(0,0,0)");  // solid, not dotted
    struct {
        COldEarlyCurve0::EFirstSizeFill fill;
        const char* brush;
        COLORREF background;
    } fills[] = {{COldEarlyCurve0::kHollowOnWhite, "Brush null", 0xFFFFFF},
                 {COldEarlyCurve0::kWhiteOnWhite, "Brush RGB(255,255,255)", 0xFFFFFF},
                 {COldEarlyCurve0::kBlackOnBlack, "Brush RGB(0,0,0)", 0x000000}};
    for (const auto& f : fills) {
        dc.Clear();
        outline.DrawFirstSize(dc, view, f.fill);
        EXPECT_EQ(Count(dc, SDCCall::EKind::Polygon), 1);
        bool brushSeen = false, backgroundSeen = false;
        for (const SDCCall& c : dc.GetCalls()) {
            brushSeen |= c.ToString() == f.brush;
            backgroundSeen |= c.kind == SDCCall::EKind::SetBkColor && c.colour == f.background;
        }
        EXPECT_TRUE(brushSeen && backgroundSeen) << f.brush;
        EXPECT_EQ(dc.GetBkColor(), 0xFFFFFFu);  // the state comes back
    }
    g_EarlyBlock.GetFirstSize()->shown = 0;
    dc.Clear();
    outline.DrawFirstSize(dc, view, COldEarlyCurve0::kHollowOnWhite);
    EXPECT_EQ(dc.DumpDrawing(), "");
}

TEST_F(EarlyMarksTest, GrainLineHeadsByLengthAndStyle) {
    MakeSizes(1);
    g_EarlyBlock.SetUnitsPerMM(100);
    // Below 120 mm the head is a sixth of the line; from 120 mm on, 20 mm.
    // A wing from V towards W turns W - V by +30 and -30 degrees; C and D lie
    // a head's length in from A = (0, 0) and B.
    struct {
        int length;
        int style;
        std::vector<CPoint> ends;  // the line's, then each wing's
        std::vector<CPoint> from;  // where each wing starts
    } cases[] = {
        {6000, 1, {{6000, 0}, {5134, -500}, {5134, 500}}, {{6000, 0}, {6000, 0}}},  // 10 mm head at B, outwards
        {12000, 1, {{12000, 0}, {10268, -1000}, {10268, 1000}}, {{12000, 0}, {12000, 0}}},  // 120 mm: 20 mm
        {24000, 1, {{24000, 0}, {22268, -1000}, {22268, 1000}}, {{24000, 0}, {24000, 0}}},
        // Inwards at both ends: from C towards A, from D towards B.
        {6000, 0, {{6000, 0}, {134, -500}, {134, 500}, {5866, 500}, {5866, -500}},
         {{1000, 0}, {1000, 0}, {5000, 0}, {5000, 0}}},
        // Outwards at both ends: from A towards C, from B towards D.
        {6000, 2, {{6000, 0}, {866, 500}, {866, -500}, {5134, -500}, {5134, 500}},
         {{0, 0}, {0, 0}, {6000, 0}, {6000, 0}}},
        // And a second head at C and at D, parallel to those at A and B.
        {6000, 3,
         {{6000, 0}, {866, 500}, {866, -500}, {5134, -500}, {5134, 500}, {1866, 500}, {1866, -500}, {4134, -500},
          {4134, 500}},
         {{0, 0}, {0, 0}, {6000, 0}, {6000, 0}, {1000, 0}, {1000, 0}, {5000, 0}, {5000, 0}}},
        {6000, 4, {{6000, 0}}, {}},  // no heads
        {6000, -1, {{6000, 0}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << " " << c.style);
        COldEarlyCurve1 grain;
        AddRuns(grain, {{0, {{0, 0}}}, {0, {{c.length, 0}}}});
        COldEarlyPiece piece;
        piece.grainArrowStyle = c.style;
        CRecordingDC dc;
        grain.Draw(dc, unit, &piece);
        std::vector<std::string> drawn, plotted = {"MoveTo 0 0"};
        for (std::size_t k = 0; k < c.ends.size(); ++k) {
            drawn.push_back("LineTo " + std::to_string(c.ends[k].x) + "," + std::to_string(c.ends[k].y));
            if (k > 0)
                plotted.push_back("MoveTo " + std::to_string(c.from[k - 1].x) + " " + std::to_string(c.from[k - 1].y));
            plotted.push_back("LineTo " + std::to_string(c.ends[k].x) + " " + std::to_string(c.ends[k].y));
        }
        EXPECT_EQ(Strokes(dc), drawn);
        // The plot draws the same strokes.
        CRecordingPlotJob job;
        grain.Plot(job, unit, &piece);
        std::vector<std::string> strokes;
        for (const std::string& call : job.m_calls)
            if (call.rfind("Set", 0) != 0) strokes.push_back(call);
        EXPECT_EQ(strokes, plotted);
    }
}

TEST_F(EarlyMarksTest, GrainLineOnceWhenUngradedElsePerSizeAndBoundsWithFullHeads) {
    MakeSizes(2);
    g_EarlyBlock.SetUnitsPerMM(100);
    COldEarlyCurve1 grain;
    AddRuns(grain, {{0, {{0, 0}}}, {0, {{1000, 0}}}});
    COldEarlyPiece piece;
    CRecordingDC dc;
    grain.Draw(dc, unit, &piece);
    EXPECT_EQ(PenColours(dc), (std::vector<COLORREF>{0x0}));  // once, in size 0's colour
    g_EarlyBlock.GetFirstSize()->shown = 0;
    dc.Clear();
    grain.Draw(dc, unit, &piece);
    EXPECT_EQ(PenColours(dc), (std::vector<COLORREF>{0x1000}));  // the last shown size's
    g_EarlyBlock.GetFirstSize()->shown = 1;
    COldEarlyCurve1 graded;
    AddRuns(graded, {{0, {{0, 0}}}, {0, {{1000, 0}, {1100, 0}}}});
    dc.Clear();
    graded.Draw(dc, unit, &piece);
    EXPECT_EQ(PenColours(dc), (std::vector<COLORREF>{0x1000, 0x0}));
    // Plot: size 0 with both shown, the one shown size otherwise.
    CRecordingPlotJob job;
    g_EarlyBlock.GetFirstSize()->shown = 0;
    graded.Plot(job, unit, &piece);
    EXPECT_NE(std::find(job.m_calls.begin(), job.m_calls.end(), "LineTo 1100 0"), job.m_calls.end());
    // A 10 mm line still counts 20 mm heads at both ends.
    int minX = 0, maxX = 0, minY = 0, maxY = 0;
    grain.GetBounds(1, &minX, &maxX, &minY, &maxY);
    EXPECT_EQ(std::vector<int>({minX, maxX, minY, maxY}), std::vector<int>({0, 1000, -1000, 1000}));
    grain.GetSizeBounds(g_EarlyBlock.GetLastSize(), &minX, &maxX, &minY, &maxY);
    EXPECT_EQ(std::vector<int>({minX, maxX, minY, maxY}), std::vector<int>({0, 1000, -1000, 1000}));
}

TEST_F(EarlyMarksTest, HoleShapesPlotByBits) {
    MakeSizes(1);
    g_EarlyBlock.SetUnitsPerMM(100);
    struct {
        int kind;
        int word;
        int radius;
        std::vector<std::string> drawn;  // after the pen
    } cases[] = {
        // The centre at (100, 50), radius 20: a circle, a cross of three
        // strokes, both, or a 30 x 20 rectangle.
        {2, 0x000, 200, {"Ellipse 80 30 121 71"}},
        {4, 0x000, 200, {"Circle 100 50 20"}},
        {2, 0x000, 10, {"Ellipse 97 47 104 54"}},  // radius at least 3
        {2, 0x100, 200, {"MoveTo 80 50", "LineTo 80 51", "MoveTo 80 50", "LineTo 121 50", "MoveTo 100 30", "LineTo 100 71"}},
        {2, 0x200, 200,
         {"Ellipse 80 30 121 71", "MoveTo 80 50", "LineTo 80 51", "MoveTo 80 50", "LineTo 121 50", "MoveTo 100 30",
          "LineTo 100 71"}},
        // The long cross reaches 2 mm (20) past the circle.
        {4, 0x300, 200, {"Circle 100 50 20", "MoveTo 60 50", "LineTo 140 50", "MoveTo 100 10", "LineTo 100 90"}},
        {2, 0x400, 200, {"MoveTo 85 40", "LineTo 115 40", "LineTo 115 60", "LineTo 85 60", "LineTo 85 40"}},
        {2, 0x800, 200, {}},
        {4, 0x800, 200, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.word);
        std::unique_ptr<COldEarlyCurve> holes(NewEarlyCurve(c.kind));
        AddRun(*holes, {c.word, {{1000, 500}}});
        holes->NewTail(c.radius, 0, kOldFixedPaired, 0);
        holes->NewTail(300, 200, kOldFixedPaired, 0);
        CRecordingPlotJob job;
        holes->Plot(job, view, nullptr);
        std::vector<std::string> drawn;
        for (const auto& s : job.m_calls)
            if (s.rfind("Set", 0) != 0) drawn.push_back(s);
        EXPECT_EQ(drawn, c.drawn);
    }
    // The long cross reaches 2 mm past the circle.
    COldEarlyCurve4 drill;
    AddRun(drill, {0x300, {{1000, 500}}});
    drill.NewTail(200, 0, kOldFixedPaired, 0);
    drill.NewTail(0, 0, kOldFixedPaired, 0);
    CRecordingPlotJob job;
    drill.Plot(job, view, nullptr);
    EXPECT_NE(std::find(job.m_calls.begin(), job.m_calls.end(), "LineTo 140 50"), job.m_calls.end());
}

TEST_F(EarlyMarksTest, GrainLineHoleStaysOutOfHoleBoundsAndHitsOnly) {
    MakeSizes(2);
    for (int kind : {2, 4}) {
        std::unique_ptr<COldEarlyCurve> holes(NewEarlyCurve(kind));
        AddRun(*holes, {0x800, {{5000, 5000}}});
        holes->NewTail(200, 0, kOldFixedPaired, 0);
        holes->NewTail(200, 200, kOldFixedPaired, 0);
        AddRun(*holes, {0, {{1000, 1000}, {1100, 1200}}});
        holes->NewTail(50, 0, kOldFixedPaired, 0);
        holes->NewTail(0, 0, kOldFixedPaired, 0);
        int minX = 0, maxX = 0, minY = 0, maxY = 0;
        holes->GetBounds(1, &minX, &maxX, &minY, &maxY);
        if (kind == 2)
            EXPECT_EQ(std::vector<int>({minX, maxX, minY, maxY}), std::vector<int>({1000, 1100, 1000, 1200}));
        else  // every centre, widened by its radius
            EXPECT_EQ(std::vector<int>({minX, maxX, minY, maxY}), std::vector<int>({950, 5200, 950, 5200}));
        // Every size but the given one.
        holes->GetSizeBounds(g_EarlyBlock.GetFirstSize(), &minX, &maxX, &minY, &maxY);
        if (kind == 2) {
            EXPECT_EQ(std::vector<int>({minX, maxX, minY, maxY}), std::vector<int>({1100, 1100, 1200, 1200}));
        }
        COldCurveNode* hit = nullptr;
        EXPECT_EQ(holes->FindNearNode(5000, 5000, 1, &hit, 0) != 0, kind == 4) << kind;
    }
    // A one-size block: no other size, the start values.
    g_EarlyBlock.Reset();
    MakeSizes(1);
    COldEarlyCurve3 buttons;
    AddRuns(buttons, {{0, {{0, 0}}}, {0, {{100, 0}}}});
    int minX = 0, maxX = 0, minY = 0, maxY = 0;
    buttons.GetSizeBounds(g_EarlyBlock.GetFirstSize(), &minX, &maxX, &minY, &maxY);
    EXPECT_EQ(minX, kEarlyMinStart);
    EXPECT_EQ(maxX, kEarlyMaxStart);
}

TEST_F(EarlyMarksTest, ButtonholeStylesPlotTheirStrokes) {
    MakeSizes(2, 1);
    // Bar 600, tack 800, width 300, inner radius 100 and eye radius 250.
    const auto sized = [](COldEarlyCurve3& buttons, int style) {
        buttons.style = style;
        buttons.barLength = 600;
        buttons.tackLength = 800;
        buttons.width = 300;
        buttons.innerRadius = 100;
        buttons.eyeRadius = 250;
    };
    struct {
        int style;
        int lines;
        int arcs;
    } cases[] = {
        {0, 3, 0},   // 400 job units: the line and bars of 120 across both ends
        {1, 3, 0},   {2, 3, 2}, {4, 7, 2}, {8, 4, 2}, {16, 4, 2},
        {32, 3, 4},  {64, 1, 0}, {128, 5, 0}, {256, 0, 2}, {5, 0, 0},
    };
    for (const auto& c : cases) {
        COldEarlyCurve3 buttons;
        sized(buttons, c.style);
        // Three buttonholes of 4000 units, plotted at 10 units per job unit.
        for (int k = 0; k < 3; ++k) AddRuns(buttons, {{0, {{0, 1000 * k}}}, {0, {{4000, 1000 * k}}}});
        CRecordingPlotJob job;
        buttons.Plot(job, view, nullptr);
        EXPECT_EQ(CountLines(job, "LineTo"), 3 * c.lines) << c.style;
        EXPECT_EQ(CountLines(job, "Arc"), 3 * c.arcs) << c.style;
    }
    // The strokes themselves, for one buttonhole from (0, 0) to (400, 0) in
    // the job's units: u = (1, 0), n = (0, 1), bar 60, tack 80, width 30,
    // inner 10, eye 25.
    const std::pair<int, std::vector<std::string>> drawn[] = {
        {0, {"MoveTo 0 0", "LineTo 400 0", "MoveTo 0 -120", "LineTo 0 120", "MoveTo 400 -120", "LineTo 400 120"}},
        {1, {"MoveTo 0 0", "LineTo 400 0", "MoveTo 0 -30", "LineTo 0 30", "MoveTo 400 -30", "LineTo 400 30"}},
        // The tack's rectangle from B to C = (320, 0), the line from the eye
        // to C, the inner circle, the eye's arc and the sides from the
        // rectangle's corners to the arc's ends (the upper one a unit short).
        {4, {"MoveTo 400 15", "LineTo 320 15", "LineTo 320 -15", "LineTo 400 -15", "LineTo 400 15", "MoveTo 10 0",
             "LineTo 320 0", "Arc -10 -10 10 10 -10 -10 -10 -10", "Arc -25 -25 25 25 0 -25 0 25", "MoveTo 320 15",
             "LineTo 0 24", "MoveTo 320 -15", "LineTo 0 -25"}},
        {128, {"MoveTo 0 30", "LineTo 400 30", "LineTo 400 -30", "LineTo 0 -30", "LineTo 0 30", "MoveTo 0 0",
               "LineTo 400 0"}},
    };
    for (const auto& [style, strokes] : drawn) {
        SCOPED_TRACE(style);
        COldEarlyCurve3 one;
        sized(one, style);
        AddRuns(one, {{0, {{0, 0}, {0, 0}}}, {0, {{4000, 0}, {4000, 0}}}});
        CRecordingPlotJob job;
        one.Plot(job, view, nullptr);
        std::vector<std::string> got;
        for (const std::string& call : job.m_calls)
            if (call.rfind("SetPen", 0) != 0) got.push_back(call);
        EXPECT_EQ(got, strokes);
    }
    // Style 0 shorter than 120 job units: a bare line.
    COldEarlyCurve3 small;
    AddRuns(small, {{0, {{0, 0}}}, {0, {{1000, 0}}}});
    CRecordingPlotJob job;
    small.Plot(job, view, nullptr);
    EXPECT_EQ(job.m_calls, (std::vector<std::string>{"SetPen 1 0 0.35 3", "SetPenColor 1 0x000000", "MoveTo 0 0",
                                                     "LineTo 100 0"}));
    // Base marks: the line, and bars only from 10 pixels on, of half length
    // a fifth of the line but at most 6 pixels, each with its closing pixel.
    CRecordingDC dc;
    small.DrawBaseSelected(dc, 10.0);
    EXPECT_EQ(dc.DumpDrawing(), "MoveTo 0,0\nLineTo 100,0\nMoveTo 0,-6\nLineTo 0,6\nLineTo 0,7\n"
                                "MoveTo 100,-6\nLineTo 100,6\nLineTo 100,7\n");
    dc.Clear();
    small.DrawBaseSelected(dc, 200.0);
    EXPECT_EQ(dc.DumpDrawing(), "MoveTo 0,0\nLineTo 5,0\n");
}

TEST_F(EarlyMarksTest, TextMarkHeightsAndColours) {
    MakeSizes(1);
    g_EarlyBlock.SetUnitsPerMM(100);  // the font's 200 make 500 model units
    struct {
        double unitsPerPixel;
        int height;
    } cases[] = {{10.0, 50}, {1250.0, 1}, {-1250.0, -1}, {-0.01, -32000}, {0.001, 32000}};
    COldEarlyCurve11 text;
    text.x = 1000;
    text.y = 2000;
    CRecordingDC dc;
    text.DrawBaseSelected(dc, 10.0);
    EXPECT_EQ(dc.DumpDrawing(), "");  // an empty text draws nothing
    text.SetText("Front");
    for (const auto& c : cases) {
        dc.Clear();
        text.DrawBaseSelected(dc, c.unitsPerPixel);
        int height = 0;
        for (const SDCCall& call : dc.GetCalls())
            if (call.kind == SDCCall::EKind::SelectFont && call.text.empty() && height == 0) height = call.font.lfHeight;
        EXPECT_EQ(height, c.height) << c.unitsPerPixel;
    }
    dc.Clear();
    text.DrawBaseErase(dc, 10.0);
    EXPECT_EQ(dc.DumpDrawing(), "TextOut 100,200 \"Front\"\n");
    bool white = false;
    for (const SDCCall& call : dc.GetCalls()) white |= call.kind == SDCCall::EKind::SetTextColor && call.colour == 0xFFFFFF;
    EXPECT_TRUE(white);
    EXPECT_EQ(dc.GetBkMode(), OPAQUE);  // put back
    // Drawn and erased in copy mode whatever the marks before left set, and
    // that mode put back after, an empty text too.
    for (const char* shown : {"Front", ""}) {
        SCOPED_TRACE(shown);
        text.SetText(shown);
        for (const bool erase : {false, true}) {
            dc.Clear();
            dc.SetROP2(R2_XORPEN);
            erase ? text.DrawBaseErase(dc, 10.0) : text.DrawBaseSelected(dc, 10.0);
            // The modes set in order (the first is the marks' own), and
            // where the text falls among them.
            std::vector<int> rops;
            std::size_t textAfter = 0;
            for (const SDCCall& call : dc.GetCalls()) {
                if (call.kind == SDCCall::EKind::SetROP2) rops.push_back(call.value);
                if (call.kind == SDCCall::EKind::TextOut) textAfter = rops.size();
            }
            EXPECT_EQ(rops, (std::vector<int>{R2_XORPEN, R2_COPYPEN, R2_XORPEN}));
            if (*shown) {
                EXPECT_EQ(textAfter, 2u);
            }
            EXPECT_EQ(dc.GetROP2(), R2_XORPEN);
        }
    }
}

TEST_F(EarlyMarksTest, SmoothCurveDisplayListAndBounds) {
    MakeSizes(2);
    COldEarlyCurve26 curve;
    curve.NewTail(1000, 1000, 0, 0);
    curve.NewTail(2000, 3000, 0, 0);
    curve.RebuildDisplayList();
    EXPECT_EQ(curve.DisplayList().count, 2);  // two points: unsmoothed
    int minX = 7, maxX = 7, minY = 7, maxY = 7;
    curve.GetBounds(1, &minX, &maxX, &minY, &maxY);
    EXPECT_EQ(std::vector<int>({minX, maxX, minY, maxY}), std::vector<int>({100, 2000, 700, 3000}));
    g_EarlyShowSmooth = 0;
    minX = maxX = minY = maxY = 7;
    curve.GetBounds(1, &minX, &maxX, &minY, &maxY);
    EXPECT_EQ(std::vector<int>({minX, maxX, minY, maxY}), std::vector<int>({7, 7, 7, 7}));  // left as they were
    // Without sizes there is no list.
    g_EarlyBlock.Reset();
    COldEarlyCurve26 lone;
    lone.NewTail(0, 0, 0, 0);
    lone.BuildDisplayList();
    EXPECT_FALSE(lone.HasDisplayList());
}

TEST_F(EarlyMarksTest, MeasurementByType) {
    MakeSizes(2);
    COldEarlyPiece piece;
    auto* outline = new COldEarlyCurve0();
    COldEarlyCurve* added = outline;
    AddRuns(*outline, {{0, {{0, 0}, {0, 0}}}, {0, {{3000, 0}, {3300, 0}}}, {0, {{3000, 4000}, {3300, 4400}}}});
    piece.AddCurve(added);
    auto* other = new COldEarlyCurve0();
    AddRuns(*other, {{0, {{9000, 0}}}, {0, {{9000, 500}}}, {0, {{9500, 500}}}});
    added = other;
    piece.AddCurve(added);
    piece.RefreshCurves();
    outline->BuildCache();
    other->BuildCache();
    struct {
        int type;
        XY first;
        XY second;
        int size;
        double value;
    } cases[] = {
        {1, {0, 0}, {3000, 4000}, 1, 3300},      // on the outline: the size's copies
        {258, {0, 0}, {3000, 4000}, 1, 4400},
        {3, {0, 0}, {3000, 4000}, 0, 5000},
        {3, {0, 0}, {77, 0}, 1, 77},             // one point missing: the own nodes
        {4, {0, 0}, {3000, 4000}, 0, 7000},      // along the outline
        {260, {0, 0}, {3000, 4000}, 1, 3300 + 4400},
        {4, {0, 0}, {9500, 500}, 0, 0},          // on different curves
        {7, {0, 0}, {3000, 4000}, 0, 0},
    };
    for (const auto& c : cases) {
        COldEarlyCurve28 m;
        m.type = c.type;
        m.firstKind = m.secondKind = 0;
        m.NewTail(c.first.first, c.first.second, 0, 0);
        m.NewTail(c.second.first, c.second.second, 0, 0);
        EXPECT_NEAR(m.Measure(c.size, piece), c.value, 1e-9) << c.type;
    }
}


}  // namespace
