// The plot job on a string output: page layout, joining marks, clipping, pens,
// circles and arcs. HPGL_VL_MJ writes one command per driver call ("PU x,y;",
// "PD x,y;", "SP1;" per selection), so its text shows the calls one to one.
#include "output/DevicePlotJob.h"
#include "platform/AppFolders.h"

#include "platform/ResourceStrings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <set>

namespace {
CPlotSettings Settings(const char* driver, int paperWidth, int paperLength, int orientation = 1) {
    CPlotSettings s;
    s.m_strDriverName = driver;
    s.m_nPaperWidth = paperWidth;
    s.m_nPaperLength = paperLength;
    s.m_nOrientation = orientation;
    s.m_strOutputFolder = "/nonexistent/";
    return s;
}

CPlotRequest Request(double x, double y) {
    CPlotRequest r;
    r.m_dExtentX = x;
    r.m_dExtentY = y;
    r.m_strName = "Drawing";
    return r;
}

struct CDrawnPoint {
    bool down;
    int x, y;
};

// The pen moves and draws of a driver text of HPGL_VL_MJ.
std::vector<CDrawnPoint> Strokes(const std::string& text) {
    std::vector<CDrawnPoint> points;
    static const std::regex command("P([UD])(-?\\d+),(-?\\d+);");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), command); it != std::sregex_iterator(); ++it)
        points.push_back({(*it)[1] == "D", std::stoi((*it)[2]), std::stoi((*it)[3])});
    return points;
}

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}
}  // namespace

TEST(DevicePlotJob, PageLayout) {
    struct Case {
        const char* name;
        CPlotSettings settings;
        double x, y;
        int L, W, TL, TW, P, S, leftover;
    } cases[] = {
        {"roll, one strip", Settings("HPGL_VL", 1600, -1), 2000, 1000, 20000, 64000, 80000, 40000, 4, 1, 24000},
        {"two strips", Settings("HPGL_VL", 1600, -1), 2000, 2000, 20000, 64000, 80000, 80000, 4, 2, 48000},
        {"one page", Settings("HPGL_VL", 1600, -1), 400, 100, 20000, 64000, 16000, 4000, 1, 1, 60000},
        // The plot's y axis along the paper: 3000 mm tall lies along the roll.
        {"orientation 0", Settings("HPGL_VL", 1600, -1, 0), 500, 3000, 20000, 64000, 120000, 20000, 6, 1, 44000},
        {"ACCUPLOT roll", Settings("ACCUPLOT", 1600, -1), 1000, 100, 16200, 62992, 39370, 3937, 3, 1, 59055},
        {"one page of the plot's length", Settings("HPGL/2_1PAGE", 1000, 500), 1234.4, 10, 49400, 40000, 49376, 400, 1,
         1, 39600},
        {"KERI: one page 100 mm beyond the plot each way", Settings("HPGL_KERI", 1600, -1), 1234.4, 10, 53360, 4400,
         49376, 400, 1, 1, 4000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CStringPlotOutput out;
        CDevicePlotJob job(c.settings, Request(c.x, c.y), &out);
        ASSERT_EQ(job.GetError(), EPlotJobError::None) << job.GetErrorText();
        EXPECT_EQ(job.GetPageLength(), c.L);
        EXPECT_EQ(job.GetPrintableWidth(), c.W);
        EXPECT_EQ(job.GetTotalLength(), c.TL);
        EXPECT_EQ(job.GetTotalWidth(), c.TW);
        EXPECT_EQ(job.GetPagesPerStrip(), c.P);
        EXPECT_EQ(job.GetStripCount(), c.S);
        EXPECT_EQ(job.GetPageCount(), c.P * c.S);
        EXPECT_EQ(job.GetLeftoverWidth(), c.leftover);
    }
}

// Every cutter gets one page as long and as wide as the plot, whatever paper
// is set, and the plot order as drawn.
TEST(DevicePlotJob, CuttersPlotOnOnePage) {
    for (const char* name : {"TAC_RS274D", "VL_RS274D", "PCAM_RS274D", "GGT_RS274D", "ASSYST_RS274D"}) {
        SCOPED_TRACE(name);
        CStringPlotOutput out;
        CPlotSettings settings = Settings(name, 100, 200);
        settings.m_nOptimiseOrder = 1;
        CDevicePlotJob job(settings, Request(1234.4, 10), &out);
        ASSERT_EQ(job.GetError(), EPlotJobError::None) << job.GetErrorText();
        const double u = job.GetUnitsPerMM();
        EXPECT_EQ(job.GetPageLength(), CDevicePlotJob::Round(1235 * u));
        EXPECT_EQ(job.GetPageCount(), 1);
        EXPECT_TRUE(job.IsDigitalCutter());
        job.BeginPage(1);
        job.BeginPiece(1);
        job.MoveTo(0, 0);
        job.LineTo(100, 0);
        // The cut reaches the driver at once (only VL holds everything back).
        const bool heldBack = std::string(name) == "VL_RS274D";
        EXPECT_EQ(out.m_bytes.find("M14*") != std::string::npos, !heldBack) << out.m_bytes;
    }
}

// A cut along the plot's first column: the GGT cutter keeps its knife down
// from point to point there, the other cutters lift it at each point of the
// edge; inside the page every cutter cuts on.
TEST(DevicePlotJob, TheGgtCutterCutsAlongTheFirstColumnWithoutLifting) {
    const auto movesOf = [](const char* name, int x) {
        CStringPlotOutput out;
        CPlotSettings settings = Settings(name, 100, 200);
        settings.m_nOptimiseOrder = 0;
        CDevicePlotJob job(settings, Request(100, 100), &out);
        EXPECT_EQ(job.GetError(), EPlotJobError::None) << job.GetErrorText();
        job.BeginPage(1);
        job.BeginPiece(1);
        job.MoveTo(x, 20);
        job.LineTo(x, 40);
        job.LineTo(x, 60);
        job.LineTo(x, 80);
        int moves = 0;
        for (std::size_t at = out.m_bytes.find("M15*X"); at != std::string::npos; at = out.m_bytes.find("M15*X", at + 1))
            ++moves;
        return moves;
    };
    EXPECT_EQ(movesOf("GGT_RS274D", 0), 1);
    EXPECT_EQ(movesOf("GGT_RS274D", 20), 1);
    EXPECT_EQ(movesOf("TAC_RS274D", 0), 3);
    EXPECT_EQ(movesOf("TAC_RS274D", 20), 1);
}

TEST(DevicePlotJob, CorrectionAndMarginsScaleTheLayout) {
    CPlotSettings s = Settings("HPGL_VL", 1600, -1);
    s.m_nLengthCorrection = 50000;  // one metre plots as half a metre: stretch by two
    s.m_nWidthCorrection = 200000;
    s.m_nTopMargin = 10;
    s.m_nBottomMargin = 20;
    s.m_nRightMargin = 5;
    CStringPlotOutput out;
    CDevicePlotJob job(s, Request(100, 100), &out);
    EXPECT_EQ(job.GetPageLength(), 40000);          // 500 mm x 2 x 40
    EXPECT_EQ(job.GetPrintableWidth(), 32000 - 600);  // (1600 - 10 - 20) mm / 2 x 40
    EXPECT_EQ(job.GetTotalLength(), 8000 + 400);
    EXPECT_EQ(job.GetTotalWidth(), 2000);
    int dx = 0, dy = 0;
    job.ModelToDevice(100, 100, &dx, &dy);
    EXPECT_EQ(dx, 200);
    EXPECT_EQ(dy, 50 + job.GetLeftoverWidth());
    EXPECT_EQ(job.DeviceToModel(dx, dy), CPoint(100, 100));
}

TEST(DevicePlotJob, OrientationZeroTurnsThePlot) {
    CStringPlotOutput out;
    CDevicePlotJob job(Settings("HPGL_VL", 1600, -1, 0), Request(500, 3000), &out);
    int dx = 0, dy = 0;
    job.ModelToDevice(0, 0, &dx, &dy);
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, 20000 + 44000);
    job.ModelToDevice(20000, 120000, &dx, &dy);
    EXPECT_EQ(dx, 120000);
    EXPECT_EQ(dy, 44000);
    EXPECT_EQ(job.DeviceToModel(120000, 44000), CPoint(20000, 120000));
}

TEST(DevicePlotJob, PageRectsAndPageOperations) {
    CStringPlotOutput out;
    CDevicePlotJob job(Settings("HPGL_VL_MJ", 1600, -1), Request(1100, 100), &out);
    ASSERT_EQ(job.GetPageCount(), 3);
    EXPECT_EQ(job.GetPageRect(0), CRect(0, 0, 20000, 64000));
    EXPECT_EQ(job.GetPageRect(2), CRect(40000, 0, 44000, 64000));
    for (int i = 0; i < job.GetPageCount(); ++i) {
        job.BeginPage(1);
        job.EndPage();
    }
    // One strip: BeginPlot, NewPage twice, NextFrame after all but the last.
    EXPECT_EQ(out.m_bytes, "IN;PU20000,0;PG;IN;PU0,0;PU20000,0;PG;IN;PU0,0;PU4000,0;PG;");
}

TEST(DevicePlotJob, OnePagePerStripBeginsAndEndsEveryPage) {
    CStringPlotOutput out;
    CDevicePlotJob job(Settings("HPGL_VL_MJ", 1600, -1), Request(400, 2000), &out);
    ASSERT_EQ(job.GetPagesPerStrip(), 1);
    ASSERT_EQ(job.GetPageCount(), 2);
    for (int i = 0; i < job.GetPageCount(); ++i) {
        job.BeginPage(1);
        job.EndPage();
    }
    EXPECT_EQ(Count(out.m_bytes, "IN;"), 2);
    EXPECT_EQ(Count(out.m_bytes, "IN;PU0,0;"), 0);
    EXPECT_EQ(Count(out.m_bytes, "PU16000,0;PG;"), 2);
}

TEST(DevicePlotJob, JoiningMarksAlongTheSharedEdge) {
    CPlotSettings s = Settings("HPGL_VL_MJ", 1600, -1);
    CStringPlotOutput out;
    CDevicePlotJob job(s, Request(2000, 2000), &out);
    ASSERT_EQ(job.GetStripCount(), 2);
    ASSERT_EQ(job.GetPageCount(), 8);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        out.m_bytes.clear();
        job.BeginPage(1);
        job.EndPage();
        // Marks 30 mm long every 200 mm + 30 mm = 9200 units, never at x = 0:
        // on the first tile at 9200 and 18400; the diagonals cross the edge
        // mid-way. Row 0 has them on its top edge, row 1 on its bottom edge;
        // both are the edge the strips share, at the driver's y = 64000 or 0.
        std::set<int> xs;
        int minY = INT_MAX, maxY = INT_MIN;
        for (const CDrawnPoint& p : Strokes(out.m_bytes)) {
            if (p.y == 0 && (p.x == 0 || p.x == 20000)) continue;  // page start and feed
            xs.insert(p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
        if (i % 4 == 0) {
            EXPECT_EQ(xs, (std::set<int>{9200, 9800, 10400, 18400, 19000, 19600}));
        }
        EXPECT_EQ(xs.count(0), 0u);
        if (i < 4) {
            EXPECT_GE(minY, 63600);
            EXPECT_LE(maxY, 64000);
        } else {
            EXPECT_GE(minY, 0);
            EXPECT_LE(maxY, 400);
        }
        EXPECT_EQ(Count(out.m_bytes, "SP1;LT1,2,1;"), i == 0 ? 1 : 0);
    }
}

// A strip that ends inside a mark has the mark cut at its end, where a roll
// plots the next strip: here the strip ends at 18537 and the mark from 18400
// would run to 19600. Its outline, diagonals and middle line stop at 18537.
TEST(DevicePlotJob, JoiningMarksAreCutAtTheStripsEnd) {
    for (const char* driver : {"HPGL_VL_MJ", "HPGL_SB"}) {
        SCOPED_TRACE(driver);
        CStringPlotOutput out;
        CDevicePlotJob job(Settings(driver, 1600, -1), Request(463.425, 2000), &out);
        ASSERT_EQ(job.GetStripCount(), 2);
        ASSERT_EQ(job.GetPageCount(), 2);
        ASSERT_EQ(job.GetTotalLength(), 18537);
        std::set<int> xs;
        for (int i = 0; i < 2; ++i) {
            out.m_bytes.clear();
            job.BeginPage(1);
            job.EndPage();
            // The roll plots the second strip after the first: its x less the first's length.
            const int offset = std::string(driver) == "HPGL_SB" ? i * 18537 : 0;
            for (const CDrawnPoint& p : Strokes(out.m_bytes))
                if (p.down && !(p.x == 0 && p.y == 0)) xs.insert(p.x - offset);  // the roll's origin dot
        }
        EXPECT_EQ(xs, (std::set<int>{9200, 9800, 10400, 18400, 18537}));
    }
}

TEST(DevicePlotJob, ClippingAndPenUpMoves) {
    // A page of 100 x 100 mm: tile = plot, driver y = 4000 - y.
    struct Case {
        const char* name;
        std::vector<std::pair<bool, CPoint>> calls;  // true: LineTo
        std::string want;
    } cases[] = {
        {"inside: one move, two draws", {{false, {10, 10}}, {true, {20, 10}}, {true, {30, 10}}},
         "PU10,3990;PD20,3990;PD30,3990;"},
        {"from outside in: move to the edge", {{false, {-10, 100}}, {true, {10, 100}}}, "PU0,3900;PD10,3900;"},
        {"outside gives nothing, then a move", {{false, {-10, -10}}, {true, {-5, -5}}, {true, {10, 10}}},
         "PU0,4000;PD10,3990;"},
        {"a start on the edge always moves", {{false, {5, 10}}, {true, {0, 10}}, {true, {0, 20}}},
         "PU5,3990;PD0,3990;PU0,3990;PD0,3980;"},
        {"across the page", {{false, {-100, 50}}, {true, {5000, 50}}}, "PU0,3950;PD4000,3950;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CStringPlotOutput out;
        CDevicePlotJob job(Settings("HPGL_VL_MJ", 100, 100), Request(100, 100), &out);
        job.BeginPage(1);
        out.m_bytes.clear();
        for (const auto& [line, p] : c.calls) line ? job.LineTo(p.x, p.y) : job.MoveTo(p.x, p.y);
        EXPECT_EQ(out.m_bytes, c.want);
    }
}

TEST(DevicePlotJob, ClipSegmentCases) {
    const CRect rc(0, 0, 100, 50);
    struct Case {
        const char* name;
        int x1, y1, x2, y2;
        bool kept;
        CRect want;  // the clipped ends as left/top = start, right/bottom = end
    } cases[] = {
        {"inside", 1, 2, 3, 4, true, {1, 2, 3, 4}},
        {"on the edges", 0, 0, 100, 50, true, {0, 0, 100, 50}},
        {"outside the same side", -5, 1, -1, 40, false, {}},
        {"crosses two edges", -10, 25, 110, 25, true, {0, 25, 100, 25}},
        {"diagonal corner cut", -10, 10, 10, -10, true, {0, 0, 0, 0}},
        {"far out, huge values", -2000000000, 25, 2000000000, 25, true, {0, 25, 100, 25}},
        {"misses a corner", -10, 5, 5, -10, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
        ASSERT_EQ(CDevicePlotJob::ClipSegment(&x1, &y1, &x2, &y2, rc), c.kept);
        if (c.kept) {
            EXPECT_EQ(CRect(x1, y1, x2, y2), c.want);
        }
    }
}

TEST(DevicePlotJob, PensReachTheDriverLazily) {
    CStringPlotOutput out;
    CDevicePlotJob job(Settings("HPGL_VL_MJ", 100, 100), Request(100, 100), &out);
    job.BeginPage(1);
    out.m_bytes.clear();
    job.SetPen(2, 1, 0.35, 5.0);
    job.SetPen(2, 1, 0.35, 5.0);
    EXPECT_EQ(out.m_bytes, "");
    job.MoveTo(10, 10);
    job.LineTo(20, 10);
    job.SetKnife(2, 1, 0.35, 5.0);  // the same values, another tool: a new selection
    job.LineTo(30, 10);
    // The new tool starts with a pen-up move, where the stroke goes on.
    EXPECT_EQ(out.m_bytes, "SP2;LT2,5,1;PU10,3990;PD20,3990;SP2;PU20,3990;PD30,3990;");
    EXPECT_TRUE(job.GetDriver()->IsKnifeSelected());
    EXPECT_EQ(job.GetCurrentPen(), 2);
}

// Every stroke that starts after a page break or a change of pen, tool or
// line type starts with a pen-up move to its first point, in every driver:
// each sequence must write what it writes with that move given explicitly.
// The page break case is a stroke that goes on from the last page (as a
// group that starts with a line does), across the break at 500 mm.
TEST(DevicePlotJob, EveryStrokeAfterAPageBreakOrAToolChangeStartsWithAMove) {
    enum EChange { kPageBreak, kPen, kLineType, kKnife };
    const struct {
        const char* name;
        EChange change;
    } cases[] = {{"page break", kPageBreak}, {"pen", kPen}, {"line type", kLineType}, {"knife", kKnife}};
    for (const std::string& driver : KnownPlotDriverNames()) {
        for (const auto& c : cases) {
            for (const int optimise : {0, 1}) {
                SCOPED_TRACE(driver + ", " + c.name + (optimise ? ", optimised" : ""));
                auto plot = [&](bool explicitMove) {
                    CStringPlotOutput out;
                    CPlotSettings settings = Settings(driver.c_str(), 1600, 500);
                    settings.m_nOptimiseOrder = optimise;
                    CDevicePlotJob job(settings, Request(1000, 100), &out);
                    EXPECT_EQ(job.GetError(), EPlotJobError::None);
                    const int pages = job.GetPageCount(), used = c.change == kPageBreak ? 2 : 1;
                    if (pages < used) return std::string();  // a cutter's one page
                    const double u = job.GetUnitsPerMM();
                    auto at = [u](double xMM, double yMM) {
                        return CPoint(static_cast<int>(xMM * u), static_cast<int>(yMM * u));
                    };
                    const CPoint p = at(350, 40), q = at(450, 40), r = at(550, 60);
                    job.BeginPage(1);
                    job.SetPen(1, 0, 0.35, 3.0);
                    job.MoveTo(p.x, p.y);
                    job.LineTo(q.x, q.y);
                    if (c.change == kPageBreak) {
                        job.EndPage();
                        job.BeginPage(1);
                    } else if (c.change == kPen) {
                        job.SetPen(2, 0, 0.35, 3.0);
                    } else if (c.change == kLineType) {
                        job.SetPen(1, 2, 0.35, 3.0);
                    } else {
                        job.SetKnife(1, 0, 0.35, 3.0);
                    }
                    if (explicitMove) job.MoveTo(q.x, q.y);
                    job.LineTo(r.x, r.y);
                    job.EndPage();
                    for (int page = used; page < pages; ++page) {
                        job.BeginPage(1);
                        job.EndPage();
                    }
                    return out.m_bytes;
                };
                const std::string got = plot(false), want = plot(true);
                if (c.change == kPageBreak && want.empty()) continue;
                EXPECT_FALSE(want.empty());
                EXPECT_TRUE(got == want) << "got:  " << got << "\nwant: " << want;
            }
        }
    }
}

TEST(DevicePlotJob, CirclesAndArcs) {
    struct Case {
        const char* name;
        std::function<void(CDevicePlotJob&)> draw;
        int chords;
    } cases[] = {
        {"circle r 1: 10 degree steps", [](CDevicePlotJob& j) { j.Circle(1000, 1000, 1); }, 36},
        {"circle r 10000: 3 degree steps", [](CDevicePlotJob& j) { j.Circle(20000, 20000, 10000); }, 120},
        {"circle r 0", [](CDevicePlotJob& j) { j.Circle(1000, 1000, 0); }, 120},
        {"ellipse: the width's circle", [](CDevicePlotJob& j) { j.Ellipse(10000, 10000, 30000, 10000); }, 120},
        {"arc, equal ends: a full circle", [](CDevicePlotJob& j) { j.Arc(0, 0, 2000, 2000, 2000, 1000, 2000, 1000); },
         120},
        {"quarter arc, decreasing angles",
         [](CDevicePlotJob& j) { j.Arc(0, 0, 2000, 2000, 1000, 2000, 2000, 1000); }, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CStringPlotOutput out;
        CDevicePlotJob job(Settings("HPGL_VL_MJ", 1000, 1000), Request(1000, 1000), &out);
        job.BeginPage(1);
        out.m_bytes.clear();
        c.draw(job);
        const auto strokes = Strokes(out.m_bytes);
        int draws = 0;
        for (const auto& s : strokes) draws += s.down;
        EXPECT_EQ(draws, c.chords);
    }
    CStringPlotOutput out;
    CDevicePlotJob job(Settings("HPGL_VL_MJ", 1000, 1000), Request(1000, 1000), &out);
    job.BeginPage(1);
    out.m_bytes.clear();
    job.Arc(0, 0, 2000, 2000, 2000, 1000, 2000, 1000);
    const auto strokes = Strokes(out.m_bytes);
    ASSERT_FALSE(strokes.empty());
    // Starts and ends at angle 0, (2000, 1000), driver y = 40000 - y.
    EXPECT_EQ(strokes.front().x, 2000);
    EXPECT_EQ(strokes.front().y, 39000);
    EXPECT_EQ(strokes.back().x, 2000);
    EXPECT_NEAR(strokes.back().y, 39000, 1);
    EXPECT_DOUBLE_EQ(CDevicePlotJob::PointAngle(0, 0, 0, -1), 4.7123889803850005);
    EXPECT_DOUBLE_EQ(CDevicePlotJob::PointAngle(0, 0, 1, -1), std::atan(-1.0) + 6.28318530718);
}

TEST(DevicePlotJob, QueriesFontsAndPolylines) {
    CStringPlotOutput out;
    CDevicePlotJob job(Settings("HPGL_VL_MJ", 100, 100), Request(100, 100), &out);
    LOGFONT font{};
    font.lfHeight = -120;
    font.lfEscapement = 900;
    job.SetFont(font);
    EXPECT_EQ(job.GetFontHeight(), 120);
    EXPECT_NEAR(job.GetEscapement(), 1.57079635, 1e-9);
    int lines = 0;
    // The shipped simplex font: an em of 32 units and a line gap of 8, so a
    // pitch of 125 at a height of 100.
    const CSize extent = job.GetTextExtent("a\r\nb\nc", 100, &lines);
    EXPECT_EQ(lines, 3);
    EXPECT_EQ(extent.cy, 375);
    EXPECT_GT(extent.cx, 30);
    EXPECT_LT(extent.cx, 100);
    EXPECT_TRUE(job.IsSinglePen());
    EXPECT_FALSE(job.HasCutter());
    EXPECT_FALSE(job.IsDigitalCutter());
    EXPECT_DOUBLE_EQ(job.GetUnitsPerMM(), 40.0);
    job.BeginPage(1);
    out.m_bytes.clear();
    const CPoint one[] = {{10, 10}};
    job.Polyline(one, 1);
    job.Polyline(one, 0);
    job.LineTo(20, 10);  // the one point moved the current point
    EXPECT_EQ(out.m_bytes, "PU10,3990;PD20,3990;");
}

TEST(DevicePlotJob, KnifePolylinesAreCutInRuns) {
    CStringPlotOutput out;
    CDevicePlotJob job(Settings("HPGL_VL_MJ", 100, 100), Request(200, 100), &out);
    ASSERT_EQ(job.GetPageCount(), 2);
    job.BeginPage(1);
    out.m_bytes.clear();
    job.SetKnife(1, 0, 0.35, 3.0);
    // Leaves the first page at x = 4000 and comes back: two runs.
    const CPoint path[] = {{1000, 1000}, {5000, 1000}, {5000, 2000}, {1000, 2000}};
    job.Polyline(path, 4);
    EXPECT_EQ(out.m_bytes, "SP1;LT;PU1000,3000;PD4000,3000;PU4000,2000;PD1000,2000;");
}

// A knife polyline on a plotter leaves bridges: perforated zones at the ends
// and bridges between cuts, in the driver's dashed knife; WILD cuts through.
TEST(DevicePlotJob, KnifeRunsLeaveBridges) {
    CPlotRequest r = Request(100, 100);
    r.m_dFixedLengthMM = 3;
    r.m_dCutLengthMM = 8;
    r.m_dPerforationMM = 2;
    auto count = [](const std::string& s, const std::string& what) {
        int n = 0;
        for (std::size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
        return n;
    };
    struct Case {
        const char* driver;
        int runEnd;  // 40 mm along x
        const char* perforation;
        int perforations, cuts;
    } cases[] = {
        {"HPGL_ASC_137A", 1700, "LT2,2.000000,1;", 5, 4},
        {"WILD", 4100, "LT1;", 0, 1},
    };
    for (const Case& c : cases) {
        CStringPlotOutput out;
        CDevicePlotJob job(Settings(c.driver, 1600, -1), r, &out);
        job.BeginPage(1);
        out.m_bytes.clear();
        job.SetKnife(1, 0, 0.35, 3.0);
        const CPoint run[] = {{100, 1000}, {c.runEnd, 1000}};
        job.Polyline(run, 2);
        EXPECT_EQ(count(out.m_bytes, c.perforation), c.perforations) << c.driver << ": " << out.m_bytes;
        EXPECT_EQ(count(out.m_bytes, "LT;"), c.cuts) << c.driver << ": " << out.m_bytes;
    }
}

TEST(DevicePlotJob, OptimisedOrderHoldsStrokesUntilThePageEnds) {
    CPlotSettings s = Settings("HPGL_VL_MJ", 100, 100);
    s.m_nOptimiseOrder = 1;
    CStringPlotOutput out;
    CDevicePlotJob job(s, Request(100, 100), &out);
    job.BeginPage(1);
    out.m_bytes.clear();
    job.MoveTo(10, 10);
    job.LineTo(20, 10);
    job.SetPen(2, 0, 0.35, 3.0);
    job.MoveTo(30, 30);
    job.LineTo(40, 30);
    EXPECT_EQ(out.m_bytes, "");
    job.EndPage();
    // The first stroke had no pen: the job asked for pen 1 itself. A single-pen
    // plotter draws pen 2's solid lines with its one pen: the groups merge.
    EXPECT_EQ(out.m_bytes, "SP1;LT;PU10,3990;PD20,3990;PU30,3970;PD40,3970;PU4000,0;PG;");
}

TEST(DevicePlotJob, RefusesWhatItCannotPlot) {
    struct Case {
        const char* name;
        CPlotSettings settings;
        CPlotRequest request;
        EPlotJobError want;
    };
    CPlotSettings noCorrection = Settings("HPGL_VL", 1600, -1);
    noCorrection.m_nWidthCorrection = 0;
    CPlotSettings marginsEatPaper = Settings("HPGL_VL", 100, -1);
    marginsEatPaper.m_nTopMargin = 60;
    marginsEatPaper.m_nBottomMargin = 40;
    CPlotRequest noName = Request(100, 100);
    noName.m_strName = "  ";
    const Case cases[] = {
        {"the short-file default driver", Settings("HPGL_VL_MF", 1600, -1), Request(100, 100),
         EPlotJobError::UnknownDriver},
        {"a name of no driver", Settings("HPGL_VL_GL2", 1600, -1), Request(100, 100), EPlotJobError::UnknownDriver},
        {"names compare with case", Settings("hpgl_vl", 1600, -1), Request(100, 100), EPlotJobError::UnknownDriver},
        {"correction 0", noCorrection, Request(100, 100), EPlotJobError::BadCorrection},
        {"page length 0", Settings("HPGL_VL", 1600, 0), Request(100, 100), EPlotJobError::BadPaper},
        {"margins eat the paper", marginsEatPaper, Request(100, 100), EPlotJobError::BadPaper},
        {"beyond the int range", Settings("HPGL_VL", 1600, 100000000), Request(1e9, 100), EPlotJobError::TooLarge},
        {"too many pages", Settings("HPGL_VL", 1, 1), Request(5e6, 5e6), EPlotJobError::TooManyPages},
        {"too many pages past the int range", Settings("HPGL_VL", 1600, -1), Request(1e9, 100),
         EPlotJobError::TooManyPages},
        {"not a number", Settings("HPGL_VL", 1600, -1), Request(NAN, 100), EPlotJobError::TooLarge},
        {"under half a millimetre", Settings("HPGL_VL", 1600, -1), Request(0.4, 100), EPlotJobError::TooSmall},
        {"no name", Settings("HPGL_VL", 1600, -1), noName, EPlotJobError::NoName},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDevicePlotJob job(c.settings, c.request);
        EXPECT_EQ(job.GetError(), c.want);
        EXPECT_FALSE(job.GetErrorText().empty());
        EXPECT_EQ(job.GetOutputPath(), "");
    }
}

// A plot laid out in more pages than a plot may have is refused before its
// first page, saying how many pages on what paper; one of as many pages as a
// plot may have is laid out.
TEST(DevicePlotJob, APlotOfMorePagesThanTheBoundIsRefusedNamingTheCountAndThePaper) {
    const std::string bound = std::to_string(kMaxPlotPages);
    const std::string roll = FormatResString(47310, {"300", "500"}), sheets = FormatResString(47311, {"841", "1189"});
    const struct {
        const char* name;
        CPlotSettings settings;
        CPlotRequest request;
        std::string says;  // empty: laid out
        int pages;
    } cases[] = {
        // 4.2 by 5.4 km on a 300 mm roll: 8400 pages of 500 mm along it, 18000 strips across.
        {"a roll", Settings("HPGL_SB", 300, -1), Request(4.2e6, 5.4e6),
         FormatResString(47309, {"151200000", "18000", "8400", roll, bound}), 0},
        {"sheets, one page over", Settings("HPGL_VL", 841, 1189), Request(1189.0 * 101, 841.0 * 100),
         FormatResString(47309, {"10100", "100", "101", sheets, bound}), 0},
        {"sheets, at the bound", Settings("HPGL_VL", 841, 1189), Request(1189.0 * 100, 841.0 * 100), "", 10000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CStringPlotOutput out;
        CDevicePlotJob job(c.settings, c.request, &out);
        EXPECT_EQ(job.GetPageCount(), c.pages);
        if (c.says.empty()) {
            EXPECT_EQ(job.GetError(), EPlotJobError::None) << job.GetErrorText();
            continue;
        }
        EXPECT_EQ(job.GetError(), EPlotJobError::TooManyPages);
        EXPECT_EQ(job.GetErrorText(), c.says);
        EXPECT_EQ(out.m_bytes, "");
    }
}

TEST(DevicePlotJob, EveryShippedPlotterHasADriver) {
    const CPlotterList list = ParsePlotterList(ReadSettingsLines(GetProgramFolder() + kPlotterListFile));
    ASSERT_GE(list.m_plotters.size(), 16u);
    for (const CPlotterEntry& e : list.m_plotters) {
        SCOPED_TRACE(e.m_strName);
        CStringPlotOutput out;
        CDevicePlotJob job(Settings(e.m_strDriver.c_str(), 1600, -1), Request(100, 100), &out);
        EXPECT_EQ(job.GetError(), EPlotJobError::None);
        for (const std::string& paper : CPlotterList::SplitPapers(e.m_strPapers)) EXPECT_NE(list.FindPaper(paper), nullptr) << paper;
    }
}

// Texts reach the plotter as strokes of the shipped fonts, the Chinese
// characters in their code page; the single-pen VL plotters draw them with
// pen 2 and go back to pen 1 after.
TEST(DevicePlotJob, TextsPlotAsStrokesWithPenTwo) {
    CStringPlotOutput out;
    CDevicePlotJob job(Settings("HPGL_VL", 1600, -1), Request(200, 200), &out);
    ASSERT_EQ(job.GetError(), EPlotJobError::None) << job.GetErrorText();
    LOGFONT font{};
    font.lfHeight = -400;  // 10 mm
    job.SetFont(font);
    job.BeginPage(1);
    job.SetPen(1, 0, 0.35, 3.0);
    job.MoveTo(0, 0);
    job.LineTo(4000, 0);
    const std::size_t before = out.m_bytes.size();
    job.TextOut(1000, 2000, "绘图 A");
    job.MoveTo(0, 100);
    job.LineTo(4000, 100);
    job.EndPage();
    const std::string text = out.m_bytes.substr(before);
    const std::size_t pen2 = text.find("SP2;"), pen1 = text.find("SP1;");
    ASSERT_NE(pen2, std::string::npos);
    ASSERT_NE(pen1, std::string::npos);
    ASSERT_LT(pen2, pen1);
    // The strokes between: two characters of 400 by 400, a space, an A. The
    // driver's y runs the other way, so the text's top is its largest y.
    CRect box(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
    static const std::regex number("(-?\\d+),(-?\\d+)");
    const std::string strokes = text.substr(pen2, pen1 - pen2);
    int points = 0;
    for (auto it = std::sregex_iterator(strokes.begin(), strokes.end(), number); it != std::sregex_iterator(); ++it) {
        const int x = std::stoi((*it)[1]), y = std::stoi((*it)[2]);
        box = CRect(std::min<int>(box.left, x), std::min<int>(box.top, y), std::max<int>(box.right, x),
                    std::max<int>(box.bottom, y));
        ++points;
    }
    EXPECT_GT(points, 100);
    int deviceX = 0, deviceY = 0;
    job.ModelToDevice(1000, 2000, &deviceX, &deviceY);
    const int top = job.GetPrintableWidth() - deviceY;  // one strip: its tile starts at 0
    EXPECT_GE(box.left, 1000);
    EXPECT_LE(box.right, 1000 + 1400);
    EXPECT_GT(box.right, 1000 + 1000);  // the A after the space
    EXPECT_LE(box.bottom, top);
    EXPECT_GE(box.top, top - 400);
    EXPECT_GT(box.Height(), 300);
    // The extent the primitives lay texts out with: 400 a Chinese character.
    int lines = 0;
    EXPECT_EQ(job.GetTextExtent("绘图", 400, &lines).cx, 800);
    EXPECT_EQ(lines, 1);
}

// A computer set to Thai plots Thai texts even with the Chinese library
// loaded; another locale keeps the library's script.
TEST(DevicePlotJob, AThaiComputerPlotsThaiTextsWhateverLibraryIsLoaded) {
    const char* kept = std::getenv("LC_ALL");
    const std::string before = kept ? kept : "";
    const auto extentUnder = [](const char* locale, int script) {
        ::setenv("LC_ALL", locale, 1);
        CStringPlotOutput out;
        CPlotRequest request = Request(200, 200);
        request.m_nTextScript = script;
        CDevicePlotJob job(Settings("HPGL_VL_MJ", 1600, -1), request, &out);
        EXPECT_EQ(job.GetError(), EPlotJobError::None) << locale << ": " << job.GetErrorText();
        return job.GetTextExtent("\u0E01\u0E32A", 400, nullptr).cx;
    };
    const long thai = extentUnder("C", 4);
    EXPECT_NE(extentUnder("C", 1), thai);
    EXPECT_NE(extentUnder("en_US.UTF-8", 1), thai);
    EXPECT_NE(extentUnder("thx", 1), thai);
    EXPECT_EQ(extentUnder("th_TH.UTF-8", 1), thai);
    EXPECT_EQ(extentUnder("th", 2), thai);
    if (kept) ::setenv("LC_ALL", before.c_str(), 1);
    else ::unsetenv("LC_ALL");
}

// Traditional Chinese plots through its own font and code page; a damaged
// font refuses the job by the file's name and leaves no plot file; outline
// text needs no stroke font.
TEST(DevicePlotJob, FontsFollowTheScriptAndADamagedOneRefusesThePlot) {
    CStringPlotOutput out;
    CPlotRequest traditional = Request(200, 200);
    traditional.m_nTextScript = 2;
    CDevicePlotJob job(Settings("HPGL_VL_MJ", 1600, -1), traditional, &out);
    ASSERT_EQ(job.GetError(), EPlotJobError::None) << job.GetErrorText();
    EXPECT_EQ(job.GetTextExtent("繪圖", 400, nullptr).cx, 800);

    char folder[] = "/tmp/vl_plot_fontsXXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string root = std::string(folder) + "/";
    SetDataRootOverride(root);
    {
        std::FILE* f = std::fopen((root + "HZ_GB.fnt").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("\x64\x00\x64\x00\xFF\xFF\x00\x00", f);
        std::fclose(f);
    }
    CPlotSettings toFolder = Settings("HPGL_VL", 1600, -1);
    toFolder.m_strOutputFolder = root;
    CDevicePlotJob damaged(toFolder, Request(200, 200));
    EXPECT_EQ(damaged.GetError(), EPlotJobError::FontFailed);
    EXPECT_NE(damaged.GetErrorText().find(root + "HZ_GB.fnt"), std::string::npos) << damaged.GetErrorText();
    EXPECT_EQ(damaged.GetOutputPath(), "");
    toFolder.m_nOutlineText = 1;
    CDevicePlotJob outline(toFolder, Request(200, 200), &out);
    EXPECT_EQ(outline.GetError(), EPlotJobError::None);
    EXPECT_FALSE(outline.UsesStrokeFonts());
    SetDataRootOverride("");
    std::remove((root + "HZ_GB.fnt").c_str());
    ::rmdir(folder);
}
