// The RS-274-D cutter drivers: the records of each dialect, the pleats their
// cuts meet, the offsets of a second plot, and the held-back dialect's removal
// of the lines two pieces share.
#include "output/CutterDrivers.h"

#include "DrawRange.h"
#include "DriverScript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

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

template <class T>
std::unique_ptr<CPlotDriver> MakeCutter(CPlotOutput& out) {
    return std::make_unique<T>(out, nullptr);
}

// A small RS-274-D reader: the range of every cut's ends ("M14", then
// points until another code), marks, texts and moves left out.
CDrawRange ReadCuts(const std::string& file) {
    CDrawRange r;
    std::string mode = "M15";
    int px = 0, py = 0;
    std::size_t start = 0;
    for (std::size_t star = file.find('*'); star != std::string::npos; star = file.find('*', start)) {
        std::string record = file.substr(start, star - start);
        start = star + 1;
        while (!record.empty() && (record[0] == '\r' || record[0] == '\n')) record.erase(0, 1);
        int x = 0, y = 0, used = 0;
        if (std::sscanf(record.c_str(), "X%dY%d%n", &x, &y, &used) == 2) {
            const bool cut = mode == "M14" && used == static_cast<int>(record.size());
            if (cut) r.AddSegment(px, py, x, y);
            px = x;
            py = y;
            if (used != static_cast<int>(record.size())) mode = record.substr(static_cast<std::size_t>(used));
        } else {
            mode = record;
        }
    }
    return r;
}

// One script through every dialect, bytes compared whole. The text tries to
// close the "M31" record and start records of its own.
TEST(CutterDrivers, DialectTable) {
    struct Case {
        std::unique_ptr<CPlotDriver> (*make)(CPlotOutput&);
        const char* dialect;
        double unitsPerMM;
        const char* bytes;
    };
    const Case cases[] = {
        {MakeCutter<CPlotDriver_TAC_RS274D>, "TAC", 10.0,
         "H1*\r\nG71*\r\nN7*\r\nM15*X10Y20*\r\nM14*X110Y20*\r\nM14*X110Y40*\r\nM43*X1Y2*\r\nM44*X1Y2*\r\n"
         "M45*X1Y2*\r\nM31*X3Y4*ABM0*\r\nM15*X5Y6*M01*\r\nM15*X110Y40*\r\nM0*\r\n"},
        {MakeCutter<CPlotDriver_ASSYST_RS274D>, "ASSYST", 240.0 / 61,
         "H1*N7*M15*X10Y20*M14*X110Y20*M14*X110Y40*M43*X1Y2*M43*X1Y2*M45*X1Y2*M31*X3Y4*ABM0*M15*X110Y40*M0*"},
        {MakeCutter<CPlotDriver_GGT_RS274D>, "GGT", 100 / 25.4,
         "H1*M70*\r\nD2*M15*\r\nN7*D2*\r\nM15*X10Y20*\r\nM14*X110Y20*\r\nM14*X110Y40*\r\nM15*X1Y2*M43*\r\n"
         "M15*X1Y2*M44*\r\nM15*X1Y2*M45*\r\nM15*X5Y6*M01*\r\nM15*\r\nM0*\r\n"},
        {MakeCutter<CPlotDriver_PCAM_RS274D>, "PCAM", 10.0,
         "H1*M70*\r\nG71*\r\nN7*D2*\r\nM15*X10Y20*\r\nM14*X110Y20*\r\nX110Y40*\r\nP81*X1Y2*\r\nP81*X1Y2*\r\n"
         "P81*X1Y2*\r\nP81*X1Y2*\r\nM15*X5Y6*M01*\r\nM15*X110Y40*\r\nM15*M00*\r\n"},
        {MakeCutter<CPlotDriver_VL_RS274D>, "TAC", 10.0,
         "H1*G71*M15*N7*X1Y2M43*X1Y2M44*X1Y2M45*M15*X10Y20*M14*X110Y20*M14*X110Y40*M0*"},
    };
    for (const Case& c : cases) {
        CStringPlotOutput out;
        std::unique_ptr<CPlotDriver> d = c.make(out);
        SCOPED_TRACE(c.bytes);
        EXPECT_TRUE(d->IsDigitalCutter());
        EXPECT_EQ(d->GetDialect(), c.dialect);
        EXPECT_EQ(d->GetUnitsPerMM(), c.unitsPerMM);
        d->BeginPlot(5000, 3000, 1);
        d->SelectPen(2, 1, 0.35, 2.5);
        d->SelectKnife(3, 0, 0.5, 2.5);
        d->SetPenColor(2, 255);
        d->BeginPiece(7);
        d->MoveTo(10, 20);
        d->LineTo(110, 20);
        d->LineTo(110, 40);
        for (int kind : {2, 3, 5, 4}) d->PlotMark(1, 2, kind, 9);
        d->DriverText(3, 4, "A*B\r\nM0*\x01\x7f");
        d->PauseAt(5, 6);
        d->EndPiece();
        d->EndPlot();
        EXPECT_EQ(out.m_bytes, c.bytes);
        EXPECT_EQ(ReadCuts(out.m_bytes), (CDrawRange{10, 20, 110, 40}));
        EXPECT_EQ(d->GetCurrentPen(), -1);
        COLORREF colour;
        EXPECT_FALSE(d->GetPenColor(2, &colour));
    }
}

// Text beyond ASCII (a piece named in Chinese) goes through unchanged.
TEST(CutterDrivers, TextKeepsItsNonAsciiBytes) {
    EXPECT_EQ(Rs274d::CleanText("前片*1\t"), "前片1");
}

TEST(CutterDrivers, PcamWritesPleatsAtOnceAndMatchesNone) {
    CStringPlotOutput out;
    CPlotDriver_PCAM_RS274D d(out, nullptr);
    d.BeginPlot(5000, 3000, 1);
    d.EndPlot();
    d.BeginPlot(100, 3000, 1);  // offset 5000
    out.m_bytes.clear();
    d.PleatMark(9, {CPoint(1, 1), CPoint(2, 2), CPoint(3, 3), CPoint(4, 4), CPoint(5, 5), CPoint(6, 6)});
    d.MoveTo(0, 2);
    d.LineTo(10, 2);
    EXPECT_EQ(out.m_bytes,
              "M15*V15*P16*PL*X5003Y3*M14*X5002Y2*M15*PR*X5004Y4*M14*X5002Y2*M15*P17*V10*\r\n"
              "M15*X5000Y2*\r\nM14*X5010Y2*\r\n");
}

// ---- VL_RS274D -----------------------------------------------------------------

struct CTestPiece {
    int number;
    std::vector<CPoint> corners;  // closed back to the first
    std::vector<CPleatRecord> pleats;
};

std::string PlotVl(const std::vector<CTestPiece>& pieces) {
    CStringPlotOutput out;
    CPlotDriver_VL_RS274D d(out, nullptr);
    d.BeginPlot(100000, 100000, 1);
    for (const CTestPiece& p : pieces) {
        d.BeginPiece(p.number);
        for (const CPleatRecord& r : p.pleats) d.PleatMark(r.value, r.points);
        d.MoveTo(p.corners[0].x, p.corners[0].y);
        for (std::size_t i = 1; i <= p.corners.size(); ++i)
            d.LineTo(p.corners[i % p.corners.size()].x, p.corners[i % p.corners.size()].y);
        d.EndPiece();
    }
    EXPECT_EQ(out.m_bytes, "");  // nothing before the end
    d.EndPlot();
    return out.m_bytes;
}

std::vector<CPoint> Box(int left, int bottom, int right, int top) {
    return {CPoint(left, bottom), CPoint(right, bottom), CPoint(right, top), CPoint(left, top)};
}

// The square (0,0)-(1000,1000) as piece 1 writes it, cutting all four sides.
const char* const kSquare1 = "M15*N1*M15*X0Y0*M14*X1000Y0*M14*X1000Y1000*M14*X0Y1000*M14*X0Y0*";

TEST(CutterDrivers, SharedLinesAreCutOnce) {
    struct Case {
        const char* name;
        std::vector<CTestPiece> pieces;
        std::string bytes;
    };
    const std::array<CPoint, 6> pleatOnSide = {CPoint(1000, 500), CPoint(1500, 500), CPoint(), CPoint(), CPoint(),
                                               CPoint()};
    const Case cases[] = {
        {"a whole side: piece 2 moves along it",
         {{1, Box(0, 0, 1000, 1000), {}}, {2, Box(1000, 0, 2000, 1000), {}}},
         std::string("H1*G71*") + kSquare1 +
             "M15*N2*M15*X1000Y0*M14*X2000Y0*M14*X2000Y1000*M14*X1000Y1000*M15*X1000Y0*M0*"},
        {"one unit beside still counts as shared",
         {{1, Box(0, 0, 1000, 1000), {}}, {2, Box(1001, 0, 2000, 1000), {}}},
         std::string("H1*G71*") + kSquare1 +
             "M15*N2*M15*X1001Y0*M14*X2000Y0*M14*X2000Y1000*M14*X1001Y1000*M15*X1001Y0*M0*"},
        {"half a side from a common corner: one step inserted",
         {{1, Box(0, 0, 1000, 1000), {}}, {2, Box(1000, 0, 2000, 2000), {}}},
         std::string("H1*G71*") + kSquare1 +
             "M15*N2*M15*X1000Y0*M14*X2000Y0*M14*X2000Y2000*M14*X1000Y2000*M14*X1000Y1000*M15*X1000Y0*M0*"},
        {"a side inside a longer one: cut to its nearer end, move to the farther",
         {{1, Box(0, 500, 1000, 1500), {}}, {2, Box(1000, 0, 2000, 2000), {}}},
         "H1*G71*M15*N1*M15*X0Y500*M14*X1000Y500*M14*X1000Y1500*M14*X0Y1500*M14*X0Y500*"
         "M15*N2*M15*X1000Y0*M14*X2000Y0*M14*X2000Y2000*M14*X1000Y2000*M14*X1000Y1500*M15*X1000Y500*"
         "M14*X1000Y0*M0*"},
        {"a shared part of 4 units is left alone",
         {{1, Box(0, 0, 1000, 1000), {}}, {2, Box(1000, 996, 2000, 1996), {}}},
         std::string("H1*G71*") + kSquare1 +
             "M15*N2*M15*X1000Y996*M14*X2000Y996*M14*X2000Y1996*M14*X1000Y1996*M14*X1000Y996*M0*"},
        {"an edge of 4 units is left alone",
         {{1, Box(0, 0, 1000, 1000), {}}, {2, Box(1000, 500, 1100, 504), {}}},
         std::string("H1*G71*") + kSquare1 +
             "M15*N2*M15*X1000Y500*M14*X1100Y500*M14*X1100Y504*M14*X1000Y504*M14*X1000Y500*M0*"},
        {"two units apart is not shared",
         {{1, Box(0, 0, 1000, 1000), {}}, {2, Box(1002, 0, 2000, 1000), {}}},
         std::string("H1*G71*") + kSquare1 +
             "M15*N2*M15*X1002Y0*M14*X2000Y0*M14*X2000Y1000*M14*X1002Y1000*M14*X1002Y0*M0*"},
        {"equal numbers: the later piece keeps the cut",
         {{1, Box(0, 0, 1000, 1000), {}}, {1, Box(1000, 0, 2000, 1000), {}}},
         "H1*G71*M15*N1*M15*X0Y0*M14*X1000Y0*M15*X1000Y1000*M14*X0Y1000*M14*X0Y0*"
         "M15*N1*M15*X1000Y0*M14*X2000Y0*M14*X2000Y1000*M14*X1000Y1000*M14*X1000Y0*M0*"},
        {"a pleat on the shared side goes with the piece that cuts it",
         {{1, Box(0, 0, 1000, 1000), {}}, {2, Box(1000, 0, 2000, 1000), {{4, pleatOnSide}}}},
         "H1*G71*M15*N1*M15*X0Y0*M14*X1000Y0*M14*X1000Y500*M19*X1500Y500*M15*X1000Y500*M14*X1000Y1000*"
         "M14*X0Y1000*M14*X0Y0*"
         "M15*N2*M15*X1000Y0*M14*X2000Y0*M14*X2000Y1000*M14*X1000Y1000*M15*X1000Y0*M0*"},
        {"no pieces", {}, "H1*G71*M0*"},
    };
    for (const Case& c : cases) EXPECT_EQ(PlotVl(c.pieces), c.bytes) << c.name;
}

TEST(CutterDrivers, VlKeepsTheFirstOfRepeatedPointsAndOnlyPieceSteps) {
    CStringPlotOutput out;
    CPlotDriver_VL_RS274D d(out, nullptr);
    d.BeginPlot(500, 500, 1);
    d.MoveTo(1, 1);  // before any piece: dropped
    d.PlotMark(1, 1, 2, 0);
    d.BeginPiece(3);
    d.MoveTo(10, 10);
    d.LineTo(10, 10);
    d.LineTo(20, 10);
    d.LineTo(20, 10);
    d.EndPiece();
    d.LineTo(30, 10);  // after the end, still the piece's
    d.BeginPiece(4);   // begun, never ended: dropped
    d.MoveTo(0, 0);
    d.EndPlot();
    EXPECT_EQ(out.m_bytes, "H1*G71*M15*N3*M15*X10Y10*M14*X20Y10*M14*X30Y10*M0*");
}
}  // namespace
