// The plot files as an outside reader sees them: hp2xx reads every HPGL and
// HP-GL/2 driver's file of the two-strip script without error, and the
// coordinate range it reports for each page is the box of that page's pen-down
// points in plotter units (worked out by hand from the script).
#include "../../bench/common/RollPlot.h"
#include "output/FurtherHpglDrivers.h"
#include "output/HPGL2Drivers.h"
#include "output/PenPlotDrivers.h"
#include "DriverScript.h"
#include "Hp2xxRun.h"
#include "platform/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <regex>

namespace {
using MakeFn = std::function<std::unique_ptr<CPlotDriver>(CPlotOutput&, const CPlotJobInfo*)>;

template <class T>
MakeFn Driver() {
    return [](CPlotOutput& out, const CPlotJobInfo* job) { return std::make_unique<T>(out, job); };
}
}  // namespace

TEST(Hp2xx, ReadsEveryHpglDriverPageByPage) {
    struct Case {
        const char* name;
        MakeFn make;
        int width;
        bool setsSize;
        std::vector<CRange> pages;
    } cases[] = {
        // Page feeds after every page: one hp2xx page per tile.
        {"HPGL_VL", Driver<CPlotDriver_HPGL_VL>(), 50, false,
         {{10, 20, 30, 20}, {5, 5, 5, 15}, {1, 2, 3, 4}, {7, 8, 9, 8}}},
        {"HPGL_VL_MJ", Driver<CPlotDriver_HPGL_VL_MJ>(), 50, false,
         {{10, 20, 30, 20}, {5, 5, 5, 15}, {1, 2, 3, 4}, {7, 8, 9, 8}}},
        // Roll drivers: one program, tiles at 0, 100, 160, 260, and the origin dot.
        {"HPGL_ASC_137A", Driver<CPlotDriver_HPGL_ASC_137A>(), 50, false, {{0, 0, 269, 20}}},
        {"HPGL_SB", Driver<CPlotDriver_HPGL_SB>(), 50, false, {{0, 0, 269, 20}}},
        {"HPGL_EVOLUTION", Driver<CPlotDriver_HPGL_EVOLUTION>(), 50, false, {{0, 0, 269, 20}}},
        {"HPGL_GRAPHTEC", Driver<CPlotDriver_HPGL_GRAPHTEC>(), 50, false, {{0, 0, 269, 20}}},
        {"HPGL_GRAPHTEC_NEW", Driver<CPlotDriver_HPGL_GRAPHTEC_NEW>(), 50, false, {{0, 0, 269, 20}}},
        {"HPGL/2_PROJET", Driver<CPlotDriver_HPGL2_PROJET>(), 50, false, {{0, 0, 269, 20}}},
        {"HPGL/2_STREAMJET", Driver<CPlotDriver_HPGL2_STREAMJET>(), 50, false, {{0, 0, 269, 20}}},
        // Centred on x = 0 with T = 1001 (strips start at -501), y less W/2 = 25.
        {"HPGL_MUTOH", Driver<CPlotDriver_HPGL_MUTOH>(), 51, true, {{-500, -23, -392, -5}}},
        // No page feed at all: one page. The second strip's "IN" puts the pen
        // away and pen -1 selects none, so its first tile draws nothing.
        {"WILD", Driver<CPlotDriver_WILD>(), 50, false, {{5, 5, 30, 20}}},
        // A page per strip with the dot at its origin (hp2xx skips the frame advance).
        {"HPGL/2", Driver<CPlotDriver_HPGL2>(), 50, true, {{0, 0, 30, 20}, {0, 0, 9, 8}}},
        {"HPGL_AOKE", Driver<CPlotDriver_HPGL_AOKE>(), 50, false, {{0, 0, 269, 20}}},
        {"HPGL_LINGQI", Driver<CPlotDriver_HPGL_LINGQI>(), 50, false, {{0, 0, 269, 20}}},
        {"HPGL_LIYU", Driver<CPlotDriver_HPGL_LIYU>(), 50, false, {{0, 0, 269, 20}}},
        {"HPGL_VLQ", Driver<CPlotDriver_HPGL_VLQ>(), 50, false, {{0, 0, 269, 20}}},
        {"HPGL_LL", Driver<CPlotDriver_HPGL_LL>(), 50, false, {{0, 0, 269, 20}}},
        // Roll placement around each page's middle (L/2 = 50 or 30, W/2 = 25).
        {"HPGL_CT", Driver<CPlotDriver_HPGL_CT>(), 50, false, {{-50, -25, 239, -5}}},
        // Every page from x = 0 and nothing between: one page.
        {"HPGL_LITU", Driver<CPlotDriver_HPGL_LITU>(), 50, false, {{0, 0, 30, 20}}},
        // A page feed after every page.
        {"HPGL_VLP", Driver<CPlotDriver_HPGL_VLP>(), 50, false,
         {{10, 20, 30, 20}, {5, 5, 5, 15}, {1, 2, 3, 4}, {7, 8, 9, 8}}},
        {"HPGL_LL_FRPG", Driver<CPlotDriver_HPGL_LL_FRPG>(), 50, false,
         {{10, 20, 30, 20}, {5, 5, 5, 15}, {1, 2, 3, 4}, {7, 8, 9, 8}}},
        // Centred pages; a strip ends without a page feed, so the first strip's
        // last page and the second strip's first share one page.
        {"HPGL_CT_FRPG", Driver<CPlotDriver_HPGL_CT_FRPG>(), 50, false,
         {{-40, -5, -20, -5}, {-49, -23, -25, -10}, {-23, -17, -21, -17}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTempDir dir;
        CStringPlotOutput out;
        CFixedTotalLength job(1001);
        auto driver = c.make(out, &job);
        driver->SetCornerAngle(8 * 3.14159265 / 180);
        RunTwoStrips(*driver, c.width);
        dir.WriteFile("plot.plt", out.m_bytes);
        for (std::size_t page = 0; page < c.pages.size(); ++page) {
            SCOPED_TRACE(page + 1);
            std::vector<CRange> ranges;
            ASSERT_EQ(RunHp2xx(dir, dir.Path("plot.plt"), static_cast<int>(page) + 1, c.setsSize, &ranges), 0)
                << dir.ReadFile("hp2xx.log");
            ASSERT_EQ(ranges.size(), 1u) << dir.ReadFile("hp2xx.log");
            EXPECT_EQ(ranges[0], c.pages[page]);
        }
    }
}

// A text plotted in the stroke fonts is plain pen strokes to an outside
// reader: hp2xx reads the page, and the range it reports is the text's box,
// two Chinese characters, a space and an A, 10 mm high.
TEST(Hp2xx, ReadsAPlottedChineseText) {
    CTempDir dir;
    CStringPlotOutput out;
    CDevicePlotJob job(RollPlotSettings("HPGL_VL"), PlotRequestOf(200, 100, "text"), &out);
    ASSERT_EQ(job.GetError(), EPlotJobError::None) << job.GetErrorText();
    LOGFONT font{};
    font.lfHeight = -400;
    job.SetFont(font);
    job.BeginPage(1);
    job.TextOut(1000, 1000, "绘图 A");
    job.EndPage();
    dir.WriteFile("plot.plt", out.m_bytes);
    std::vector<CRange> ranges;
    ASSERT_EQ(RunHp2xx(dir, dir.Path("plot.plt"), 1, false, &ranges), 0) << dir.ReadFile("hp2xx.log");
    ASSERT_EQ(ranges.size(), 1u) << dir.ReadFile("hp2xx.log");
    // Plotter units, 40 a millimetre: the text starts at x = 1000.
    const int width = ranges[0].x1 - ranges[0].x0, height = ranges[0].y1 - ranges[0].y0;
    EXPECT_GE(ranges[0].x0, 1000) << ranges[0];
    EXPECT_LE(ranges[0].x1, 1000 + 1400) << ranges[0];
    EXPECT_GT(width, 1000) << ranges[0];
    EXPECT_GT(height, 250) << ranges[0];
    EXPECT_LE(height, 400) << ranges[0];
}
