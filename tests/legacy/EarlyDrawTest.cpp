// Drawing, plotting and base marks of the early curve kinds, recorded.
#include "EarlyFixtures.h"

#include "geometry/ViewTransform.h"
#include "legacy/early/EarlyKinds.h"
#include "model/draw/PlotJob.h"
#include "platform/RecordingDC.h"

#include <algorithm>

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
    EXPECT_EQ(Count(dc, SDCCall::EKind::LineTo), 2);  // one line per shown size
    g_EarlyShowDerived = 0;
    dc.Clear();
    line.Draw(dc, view, nullptr);
    cut.Draw(dc, view, nullptr);
    EXPECT_EQ(dc.DumpDrawing(), "");
    line.DrawAlt(dc, view, nullptr);
    EXPECT_EQ(Count(dc, SDCCall::EKind::LineTo), 2 + 2 * 4);  // the line and its end square, per size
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
    EXPECT_EQ(Count(dc, SDCCall::EKind::LineTo), 2 + 2 * 2);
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
    CRecordingDC dc;
    pleats.Draw(dc, view, nullptr);
    const int both = Count(dc, SDCCall::EKind::LineTo);
    EXPECT_EQ(both, 1 + 2 * 3);  // the segment, and per mark a stem, a bar and its extra pixel
    pleats.baseFlag = 1;
    dc.Clear();
    pleats.Draw(dc, view, nullptr);
    EXPECT_EQ(Count(dc, SDCCall::EKind::LineTo), 1 + 3);
}

TEST_F(EarlyDrawTest, TaperedDartPlotsItsQuadrilateralAndDrillCircles) {
    MakeSizes(1);
    COldEarlyCurve29 dart;
    AddRuns(dart, {{0, {{0, 0}}}, {0, {{100, 0}}}, {0, {{100, 100}}}, {0, {{0, 100}}}, {0, {{0, 0}}},
                   {0x100, {{10, 20}}}, {0, {{10, 20}}}});
    CRecordingPlotJob job;
    dart.Plot(job, view, nullptr);
    EXPECT_EQ(CountLines(job, "LineTo"), 4);
    EXPECT_EQ(CountLines(job, "Circle"), 2);
}

}  // namespace
