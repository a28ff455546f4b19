// "plotset.ini" and "plotter.lst": reading by line number, defaults, the plot
// folder rule, custom papers and the plotter list's round trip.
#include "output/PlotSettingsFile.h"
#include "platform/AppFolders.h"
#include "platform/TempDir.h"
#include "platform/Text.h"

#include <gtest/gtest.h>

namespace {
// Points the data root at a fresh scratch folder for each test. The override outlives a single
// test, so TearDown resets it before m_dir is destroyed; otherwise later tests would look in a
// folder that is gone.
class PlotSettingsFile : public ::testing::Test {
protected:
    void SetUp() override { SetDataRootOverride(m_dir.Root().string() + "/"); }
    void TearDown() override { SetDataRootOverride(""); }
    std::string Root() const { return m_dir.Root().string() + "/"; }
    CTempDir m_dir;
};

// A full settings file, one value a line. The three margins 5, 6 and 7 and the two corrections
// differ, so a value read from a neighbouring line shows up.
std::vector<std::string> SeventeenLines() {
    return {"Plotter A", "A0", "HPGL_VL", "914", "1189", "5", "6", "7", "300", "99950", "100050",
            "0",         "",   "1",       "1",   "1",    "3"};
}
}  // namespace

TEST_F(PlotSettingsFile, SeventeenLinesByNumber) {
    std::vector<std::string> lines = SeventeenLines();
    const CPlotSettings s = PlotSettingsFromLines(lines);
    EXPECT_EQ(s.m_strDriverName, "HPGL_VL");
    EXPECT_EQ(s.m_nPaperWidth, 914);
    EXPECT_EQ(s.m_nPaperLength, 1189);
    EXPECT_EQ(s.m_nTopMargin, 5);
    EXPECT_EQ(s.m_nBottomMargin, 6);
    EXPECT_EQ(s.m_nRightMargin, 7);
    EXPECT_EQ(s.m_nJoinMarkSpacing, 300);
    EXPECT_EQ(s.m_nLengthCorrection, 99950);
    EXPECT_EQ(s.m_nWidthCorrection, 100050);
    EXPECT_EQ(s.m_nOrientation, 0);
    EXPECT_EQ(s.m_strOutputFolder, Root() + "Plot/");
    EXPECT_EQ(s.m_nOutlineText, 1);
    EXPECT_EQ(s.m_nPausePerPage, 1);
    EXPECT_EQ(s.m_nOptimiseOrder, 1);
    EXPECT_EQ(s.m_nQuality, 3);
}

TEST_F(PlotSettingsFile, ShortFilesGiveTheJobDefaults) {
    std::vector<std::string> lines = SeventeenLines();
    lines.pop_back();  // 16 lines: all defaults, whatever they say
    // A file one line short and an empty one must give the same result. The short one says 914,
    // 300 and orientation 0, so the values 1600, 200 and 1 below show that nothing was taken from
    // it.
    for (const auto& given : {lines, std::vector<std::string>{}}) {
        const CPlotSettings s = PlotSettingsFromLines(given);
        EXPECT_EQ(s.m_strDriverName, "HPGL_VL_MF");
        EXPECT_EQ(s.m_nPaperWidth, 1600);
        // A length of -1 stands for roll paper, which has no fixed length.
        EXPECT_EQ(s.m_nPaperLength, -1);
        EXPECT_EQ(s.m_nJoinMarkSpacing, 200);
        EXPECT_EQ(s.m_nLengthCorrection, 100000);
        EXPECT_EQ(s.m_nOrientation, 1);
        EXPECT_EQ(s.m_strOutputFolder, Root() + "Plot/");
        EXPECT_EQ(s.m_nQuality, 0);
    }
    EXPECT_EQ(ReadPlotSettings().m_strDriverName, "HPGL_VL_MF");  // no file
}

// A blank or relative line gives the data root's "Plot/", and so does that folder spelt in another
// case, which comes back in the one spelling. Other absolute paths are kept and get a closing
// slash if they lack one. "//server/plot/" stays as it is because only its last part resembles the
// plot folder.
TEST_F(PlotSettingsFile, OutputFolderRule) {
    struct Case {
        std::string line, want;
    } cases[] = {
        {"", Root() + "Plot/"},
        {".\\out", Root() + "Plot/"},
        {"./elsewhere", Root() + "Plot/"},
        {Root() + "plot", Root() + "Plot/"},  // the scanned folder in another case
        {Root() + "PLOT/", Root() + "Plot/"},
        {"/srv/plots", "/srv/plots/"},
        {"//server/plot/", "//server/plot/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(ResolveOutputFolder(c.line), c.want);
    }
}

// Leading blanks and a sign are accepted and reading stops at the first character that is not a
// digit, so " -7mm" gives -7. Text without leading digits gives 0, and a number too large for an
// int stops at the nearest limit instead of wrapping.
TEST_F(PlotSettingsFile, NumbersReadTheirLeadingDigits) {
    struct Case {
        const char* text;
        int want;
    } cases[] = {{"12", 12}, {" -7mm", -7}, {"x1", 0}, {"", 0}, {"+3", 3}, {"99999999999", 2147483647},
                 {"-99999999999", -2147483647 - 1}};
    // The lowest int is written as -2147483647 - 1 in the table because the literal 2147483648
    // does not fit an int.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(LeadingInt(c.text), c.want);
    }
}

TEST_F(PlotSettingsFile, WrittenWithCrLfInGb18030AndReadBack) {
    std::vector<std::string> lines = SeventeenLines();
    // Puts Chinese text into the file, so the encoding is tested and not just the line ends.
    lines[1] = CustomPaperLabel(890, 500);
    EXPECT_EQ(lines[1], "自定义 890 x 500 mm");
    std::string error;
    ASSERT_TRUE(WriteSettingsLines(Root() + kPlotSettingsFile, lines, &error)) << error;
    const std::string bytes = m_dir.ReadFile(kPlotSettingsFile);
    // Nine characters of text and the two of the line end make the 11 bytes compared.
    EXPECT_EQ(bytes.substr(0, 11), "Plotter A\r\n");
    // Looks for the label in its encoded bytes; a file written as UTF-8 would read back well
    // enough with a matching reader but fail here.
    EXPECT_NE(bytes.find(Utf8ToGbk("自定义") + " 890 x 500 mm\r\n"), std::string::npos);
    EXPECT_EQ(ReadSettingsLines(PlotSettingsReadPath(kPlotSettingsFile)), lines);
    EXPECT_EQ(ReadPlotSettings().m_nPaperWidth, 914);
    // LF alone and blanks around values read the same.
    m_dir.WriteFile("lf.ini", "a \n\t b\n\nc");
    // Blanks go at both ends of a line, an empty line between others is kept, and the last line
    // counts although no line end follows it.
    EXPECT_EQ(ReadSettingsLines(m_dir.Path("lf.ini")), (std::vector<std::string>{"a", "b", "", "c"}));
}

TEST_F(PlotSettingsFile, CustomPaperLabels) {
    int width = 0, length = 0;
    ASSERT_TRUE(ParseCustomPaper("自定义 890 x 500 mm", &width, &length));
    EXPECT_EQ(width, 890);
    EXPECT_EQ(length, 500);
    // The label for a roll carries -1 as its length, so the parser has to accept a minus sign
    // there.
    ASSERT_TRUE(ParseCustomPaper(CustomPaperLabel(1600, -1), &width, &length));
    EXPECT_EQ(length, -1);
    EXPECT_TRUE(IsCustomPaperLabel("自定义"));
    // The bare word counts as a custom paper label but holds no sizes, so a label that passes
    // IsCustomPaperLabel can still fail to parse.
    EXPECT_FALSE(ParseCustomPaper("自定义", &width, &length));
    EXPECT_FALSE(ParseCustomPaper("A0", &width, &length));
}

// A plotter line is a key, then fields split at ";", with the work folder last. The second
// plotter's numbers run 1 to 6, which ties each to its field: the sixth is the width correction.
TEST_F(PlotSettingsFile, PlotterListRoundTrip) {
    const std::vector<std::string> lines = {
        "VL plotter list 1",
        "k1=Pen plotter;HPGL_VL;A0, A1 ,Roll;A1;0;0;0;200;100000;100000;1;0;0;0;4;/home/u/plots;old",
        "",
        "k2=Cutter;HPGL/2;Roll;自定义 890 x 500 mm;1;2;3;4;5;6;0;1;1;1;2;",
        "[Paper]",
        "A0,841,1189",
        "Roll,1600,-1",
    };
    const CPlotterList list = ParsePlotterList(lines);
    EXPECT_EQ(list.m_strHeader, "VL plotter list 1");
    // The blank line between the two plotters adds no entry.
    ASSERT_EQ(list.m_plotters.size(), 2u);
    const CPlotterEntry& a = list.m_plotters[0];
    EXPECT_EQ(a.m_strKey, "k1");
    EXPECT_EQ(a.m_strName, "Pen plotter");
    EXPECT_EQ(a.m_strDriver, "HPGL_VL");
    // The paper names are trimmed when split, so "A0, A1 ,Roll" gives three names without blanks.
    EXPECT_EQ(CPlotterList::SplitPapers(a.m_strPapers), (std::vector<std::string>{"A0", "A1", "Roll"}));
    EXPECT_EQ(a.m_nJoinMarkSpacing, 200);
    EXPECT_EQ(a.m_nQuality, 4);
    EXPECT_EQ(a.m_strWorkFolder, "/home/u/plots;old");  // the rest of the line, ";" and all
    EXPECT_EQ(list.m_plotters[1].m_strPaper, "自定义 890 x 500 mm");
    EXPECT_EQ(list.m_plotters[1].m_nWidthCorrection, 6);
    // The line that starts the paper part is kept as it was read, so that the list can be written
    // with it again.
    EXPECT_EQ(list.m_strPaperHeader, "[Paper]");
    ASSERT_EQ(list.m_papers.size(), 2u);
    EXPECT_EQ(list.m_papers[1], (CPaperEntry{"Roll", 1600, -1}));
    // Stops the test on a missing paper before the next line uses the pointer.
    ASSERT_NE(list.FindPaper("A0"), nullptr);
    EXPECT_EQ(list.FindPaper("A0")->m_nLength, 1189);

    std::string error;
    ASSERT_TRUE(WriteSettingsLines(Root() + kPlotterListFile, PlotterListLines(list), &error)) << error;
    // The parsed lists are compared, not the text, so the blank line lost on the way does not
    // matter.
    EXPECT_EQ(ParsePlotterList(ReadSettingsLines(PlotSettingsReadPath(kPlotterListFile))), list);
}

TEST_F(PlotSettingsFile, PlotterListDamage) {
    // No "[" line: every line is a plotter and there are no papers.
    const CPlotterList list = ParsePlotterList({"head", "k=a;b;c", "noequals;x", "A0,841,1189"});
    // The first line is the header, which leaves three plotters; even "A0,841,1189" is taken as
    // one without a paper heading before it.
    ASSERT_EQ(list.m_plotters.size(), 3u);
    EXPECT_TRUE(list.m_papers.empty());
    // A ";" missing: the fields from there are empty, the folder takes the rest.
    EXPECT_EQ(list.m_plotters[0].m_strName, "a");
    // "k=a;b;c" has two separators, so "a" and "b" fill the first two fields and "c", the last
    // piece, goes to the work folder instead of the paper list.
    EXPECT_EQ(list.m_plotters[0].m_strDriver, "b");
    EXPECT_EQ(list.m_plotters[0].m_strPapers, "");
    EXPECT_EQ(list.m_plotters[0].m_nTopMargin, 0);
    EXPECT_EQ(list.m_plotters[0].m_strWorkFolder, "c");
    // Without "=" the key stays empty and the text up to the first ";" is the name, so the line is
    // kept, not dropped.
    EXPECT_EQ(list.m_plotters[1].m_strKey, "");
    EXPECT_EQ(list.m_plotters[1].m_strName, "noequals");
    EXPECT_EQ(ParsePlotterList({}), CPlotterList{});
}

TEST_F(PlotSettingsFile, ReadsTheShippedCopyUntilTheDataRootHasOne) {
    // The program folder is the test binary's; its shipped copy (if any) is
    // what is read while the data root has none.
    EXPECT_EQ(PlotSettingsReadPath(kPlotterListFile), GetProgramFolder() + kPlotterListFile);
    // The same call now gives another path, so the choice is made anew at each call. Only the
    // file's presence counts; "x" is no usable list.
    m_dir.WriteFile(kPlotterListFile, "x\r\n");
    EXPECT_EQ(PlotSettingsReadPath(kPlotterListFile), Root() + kPlotterListFile);
}

TEST_F(PlotSettingsFile, AnUnwritableFileIsReported) {
    std::string error;
    // The folder "missing" does not exist and the writer does not create it, so opening the file
    // fails. The message must name the file.
    EXPECT_FALSE(WriteSettingsLines(Root() + "missing/plotset.ini", {"a"}, &error));
    EXPECT_NE(error.find("plotset.ini"), std::string::npos);
}
