// The RS-274-D cutter driver: its records, the pleats its cuts meet, and the
// offsets of a second plot.
#include "output/CutterDrivers.h"

#include "DriverScript.h"

#include <gtest/gtest.h>

namespace {

std::array<CPoint, 6> Pleat(CPoint p1, CPoint p2) { return {p1, p2, CPoint(), CPoint(), CPoint(), CPoint()}; }

TEST(CutterDrivers, TacRecordsOneGroupALine) {
    CStringPlotOutput out;
    CPlotDriver_TAC_RS274D d(out, nullptr);
    EXPECT_TRUE(d.IsDigitalCutter());
    EXPECT_EQ(d.GetDialect(), "TAC");
    EXPECT_EQ(d.GetUnitsPerMM(), 10.0);
    d.BeginPlot(5000, 3000, 1);
    d.SelectPen(2, 1, 0.35, 2.5);  // the knife is all it has
    d.SelectKnife(3, 0, 0.5, 2.5);
    d.BeginPiece(7);
    d.MoveTo(10, 20);
    d.LineTo(110, 20);
    for (int kind : {2, 3, 5, 4}) d.PlotMark(1, 2, kind, 9);
    d.DriverText(3, 4, "A-1");
    d.PauseAt(5, 6);
    d.EndPiece();
    d.EndPlot();
    EXPECT_EQ(out.m_bytes,
              "H1*\r\nG71*\r\nN7*\r\nM15*X10Y20*\r\nM14*X110Y20*\r\nM43*X1Y2*\r\nM44*X1Y2*\r\nM45*X1Y2*\r\n"
              "M31*X3Y4*A-1*\r\nM15*X5Y6*M01*\r\nM15*X110Y20*\r\nM0*\r\n");
    EXPECT_EQ(d.GetCurrentPen(), -1);
}

TEST(CutterDrivers, PleatsAreWrittenOnTheFirstCutThatMeetsThem) {
    CStringPlotOutput out;
    CPlotDriver_TAC_RS274D d(out, nullptr);
    d.BeginPlot(5000, 3000, 1);
    d.BeginPiece(1);
    d.PleatMark(0, Pleat({60, 21}, {60, 40}));   // 1 unit beside the second cut
    d.PleatMark(0, Pleat({30, 20}, {30, 40}));   // on it, nearer its start
    d.PleatMark(0, Pleat({500, 500}, {0, 0}));   // met by no cut
    d.MoveTo(10, 0);
    d.LineTo(10, 20);  // meets nothing
    out.m_bytes.clear();
    d.LineTo(110, 20);
    EXPECT_EQ(out.m_bytes,
              "M14*X30Y20*\r\nM19*X30Y40*\r\nM15*X30Y20*\r\n"
              "M14*X60Y20*\r\nM19*X60Y40*\r\nM15*X60Y20*\r\n"
              "M14*X110Y20*\r\n");
    out.m_bytes.clear();
    d.LineTo(10, 20);  // back across: written once only
    EXPECT_EQ(out.m_bytes, "M14*X10Y20*\r\n");
    // A pleat no cut of its piece met is dropped with the next piece.
    d.BeginPiece(2);
    out.m_bytes.clear();
    d.MoveTo(400, 500);
    d.LineTo(600, 500);
    EXPECT_EQ(out.m_bytes, "M15*X400Y500*\r\nM14*X600Y500*\r\n");
}

TEST(CutterDrivers, ASecondPlotShiftsXByTheFirstLength) {
    CStringPlotOutput out;
    CPlotDriver_TAC_RS274D d(out, nullptr);
    d.BeginPlot(5000, 3000, 1);
    d.EndPlot();
    out.m_bytes.clear();
    d.BeginPlot(2000, 3000, 1);
    d.MoveTo(10, 20);
    d.NewPage(1000, 3000, 1);
    d.LineTo(10, 30);
    EXPECT_EQ(out.m_bytes, "H1*\r\nG71*\r\nM15*X5010Y20*\r\nM14*X7010Y30*\r\n");
}

}  // namespace
