// "Plotter.ini": reading short and damaged files, the exact file written, the data
// folder rule, and the data root the files live in.
#include "TestSupport.h"

#include "plotqueue/PlotterIni.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>

// Each field is read on its own terms: what is missing or unreadable stays unset instead of
// getting a default, and the fields before it are kept.
TEST(PlotterIni, ReadsFieldsAndLeavesMissingOnesUnset) {
    CTempRoot root;
    struct Case {
        const char* name;
        const char* text;
        std::optional<std::string> port;
        std::optional<int> baud, stop, xon;
        std::optional<std::string> folder;
    };
    const Case cases[] = {
        {"full", "COM3\n19200,7,2,0\n1,0,0\n/x/Data/\n", "COM3", 19200, 0, 0, "/x/Data/"},
        {"short line 2", "LPT1\n9600,8\n", "LPT1", 9600, std::nullopt, std::nullopt, std::nullopt},
        {"word then blanks", "  COM1  extra\n", "COM1", std::nullopt, std::nullopt, std::nullopt,
         std::nullopt},
        {"garbage numbers", "COM1\nabc,1\n1;0;0\n", "COM1", std::nullopt, std::nullopt, 
         std::nullopt, std::nullopt},
        {"number too large", "COM1\n99999999999,8,0,0\n", "COM1", std::nullopt, std::nullopt,
         std::nullopt, std::nullopt},
        {"folder with spaces", "COM1\n\n\n/a b/c d/\n", "COM1", std::nullopt, std::nullopt,
         std::nullopt, "/a b/c d/"},
        {"empty", "", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<CPlotterIni> ini = CPlotterIni::Read(root.Make("Plotter.ini", c.text));
        ASSERT_TRUE(ini);
        EXPECT_EQ(ini->m_strPort, c.port);
        EXPECT_EQ(ini->m_nBaudRate, c.baud);
        EXPECT_EQ(ini->m_nStopBits, c.stop);
        EXPECT_EQ(ini->m_bXonXoff, c.xon);
        EXPECT_EQ(ini->m_strDataFolder, c.folder);
    }
    // A missing file gives no object at all, unlike the empty file above, which gives one with
    // every field unset.
    EXPECT_FALSE(CPlotterIni::Read(root.Path() + "missing.ini"));
}

TEST(PlotterIni, WritesExactlyFourLineFeedLines) {
    CTempRoot root;
    const std::string path = root.Path() + "Plotter.ini";
    ASSERT_TRUE(CPlotterIni::Write(path, "COM2", {9600, 8, 0, 0, 1, 1, 1}, root.Path() + "Plot/"));
    EXPECT_EQ(ReadWholeFile(path), "COM2\n9600,8,0,0\n1,1,1\n" + root.Path() + "Plot/\n");
    // A line break in a value would shift the later lines: refused, file unchanged.
    EXPECT_FALSE(CPlotterIni::Write(path, "COM1\nX", {}, "/"));
    EXPECT_EQ(ReadWholeFile(path), "COM2\n9600,8,0,0\n1,1,1\n" + root.Path() + "Plot/\n");
    // No ".new" file may remain beside the settings, neither after the write that succeeded nor
    // after the refused one.
    EXPECT_FALSE(FileExists(path + ".new"));
}

TEST(PlotterIni, DataFolderRuleAcceptsOnlyDirectSubFolders) {
    CTempRoot root;
    root.Make("Data/keep", "");
    root.Make("Plot/keep", "");
    root.Make("Deep/Inner/keep", "");
    root.Make("file", "");
    const std::string r = root.Path();
    struct Case {
        const char* name;
        std::optional<std::string> line;
        std::string expected;
    };
    // Whatever fails the rule falls back to Plot. A good line ends in a slash and names an
    // existing folder directly below the root, so "Data" and "Deep/Inner/" both fail. Letter case
    // is forgiven, but the result carries the name as it is on disk: "DATA/" becomes "Data/".
    const Case cases[] = {
        {"sub-folder", r + "Data/", r + "Data/"},
        {"other letter case", r + "DATA/", r + "Data/"},
        {"missing slash", r + "Data", r + "Plot/"},
        {"nested folder", r + "Deep/Inner/", r + "Plot/"},
        {"a file", r + "file/", r + "Plot/"},
        {"not existing", r + "Gone/", r + "Plot/"},
        {"outside", std::string("/tmp/"), r + "Plot/"},
        {"dot dot", r + "../", r + "Plot/"},
        {"dot", r + "./", r + "Plot/"},
        {"missing line", std::nullopt, r + "Plot/"},
        {"pattern left by the dialog", r + "Plot/*.*", r + "Plot/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ResolveDataFolder(c.line, r), c.expected);
    }
}

TEST(SpindrelPaths, DataRootIsTheProgramFolderWhenWritable) {
    CTempRoot root;
    const char* saved = std::getenv("XDG_DATA_HOME");
    // The text is copied before setenv, which may invalidate the pointer from getenv. The pointer
    // itself is later used only to tell an unset variable from an empty one.
    const std::string savedValue = saved ? saved : "";
    setenv("XDG_DATA_HOME", (root.Path() + "xdg").c_str(), 1);
    // A folder that cannot be written (here: not there at all) sends the data elsewhere.
    EXPECT_EQ(CSpindrelPaths::ForProgramFolder(root.Path() + "bin").m_strDataRoot,
              root.Path() + "xdg/vl-gtz/");
    // Asking for the paths also creates the data root, including the missing xdg folder above it.
    EXPECT_TRUE(FileExists(root.Path() + "xdg/vl-gtz"));
    if (saved) setenv("XDG_DATA_HOME", savedValue.c_str(), 1); else unsetenv("XDG_DATA_HOME");
    // The same folder now exists and can be written, so the answer changes to the program folder
    // itself.
    mkdir((root.Path() + "bin").c_str(), 0755);
    const CSpindrelPaths writable = CSpindrelPaths::ForProgramFolder(root.Path() + "bin");
    EXPECT_EQ(writable.m_strDataRoot, root.Path() + "bin/");
    EXPECT_EQ(writable.PlotFolder(), root.Path() + "bin/Plot/");
}
