// The plotter paper in the work area: file values, band, page breaks, page frame.
#include "output/PlotPaper.h"

#include "output/PlotSettingsFile.h"
#include "platform/AppFolders.h"
#include "platform/TempDir.h"

#include <gtest/gtest.h>

TEST(PlotPaper, FileValuesAndFallbacks) {
    const std::vector<std::string> head = {"P", "A0", "HPGL_VL"};
    auto lines = [&head](std::vector<std::string> tail) {
        std::vector<std::string> all = head;
        all.insert(all.end(), tail.begin(), tail.end());
        return all;
    };
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        CPlotPaper want;
    } cases[] = {
        {"sheet", lines({"914", "1189", "5", "6"}), {914, 1189, 5, 6}},
        {"roll", lines({"1600", "-1", "0", "0"}), {1600, -1, 0, 0}},
        {"short file", lines({"1600", "-1", "0"}), {}},
        {"no file", {}, {}},
        {"100 wide is not more than 0 + 0 + 100", lines({"100", "-1", "0", "0"}), {}},
        {"margins eat the paper", lines({"300", "-1", "150", "50"}), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PlotPaperFromLines(c.lines), c.want);
    }
    CTempDir dir;
    SetDataRootOverride(dir.Root().string() + "/");
    EXPECT_EQ(ReadPlotPaper(), CPlotPaper{});  // the program folder ships no plotset.ini
    std::string error;
    ASSERT_TRUE(WriteSettingsLines(dir.Path(kPlotSettingsFile), lines({"1000", "700", "10", "20"}), &error));
    EXPECT_EQ(ReadPlotPaper(), (CPlotPaper{1000, 700, 10, 20}));
    SetDataRootOverride("");
}

TEST(PlotPaper, BandBreaksAndFrame) {
    int top = 0, bottom = 0;
    PaperBandEdges(CRect(1000, 0, 50000, 30000), CPlotPaper{}, 100, &top, &bottom);
    EXPECT_EQ(bottom, 30000);
    EXPECT_EQ(top, 30000 - 89000);  // 890 mm
    // 500 mm of roll paper a page, from the extent's left edge, right of the
    // visible left only.
    EXPECT_EQ(PageBreaks(1000, CPlotPaper{}, 100, 1000, 120000), (std::vector<int>{51000, 101000}));
    EXPECT_EQ(PageBreaks(1000, CPlotPaper{}, 100, 0, 60000), (std::vector<int>{1000, 51000}));
    EXPECT_EQ(PageBreaks(-2000000000, CPlotPaper{}, 100, 0, 60000), (std::vector<int>{50000}));
    EXPECT_TRUE(PageBreaks(0, CPlotPaper{890, 1, 0, 0}, 100, 0, 60000).empty());
    // An A4 portrait page (2100 x 2970) around an extent twice as wide as high.
    const auto frame = PrintPageFrame(CRect(0, 0, 20000, 10000), 2100, 2970, 100);
    ASSERT_EQ(frame.size(), 5u);
    EXPECT_EQ(frame[2], CPoint(20000, 28286));
    EXPECT_TRUE(PrintPageFrame(CRect(0, 0, 20000, 10000), 0, 0, 100).empty());
}
