// The plot dialogs through the script runner: members are the truth, the
// site records focus and list rows.
#include "output/dialogs/PlotDialogs.h"

#include "model/ModelSettings.h"
#include "model/elements/GSize.h"
#include "model/elements/GStyle.h"
#include "platform/AppFolders.h"
#include "platform/RecordingReporter.h"
#include "platform/ScriptDialogRunner.h"
#include "platform/TempDir.h"
#include "settings/PlotSettings.h"
#include "settings/Settings.h"
#include "settings/SettingsPassword.h"
#include "settings/ViewSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <unistd.h>

namespace {
// Runs the plot dialogs without a window. A test queues a callback with ExpectDialog, then calls
// DoModal, which hands the callback the open dialog. The callback plays the user: it sets members,
// calls the handlers and ends the dialog with OnOK or OnCancel, and the test then checks the
// result, the members and the files on disk. The expectation has to be queued before the dialog
// opens, also for a dialog opened from inside another one. The fixture points the data root at a
// temporary folder, so the settings file and plotter list a test writes there are the ones its
// dialogs read.
class PlotDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before a test body runs, since the dialogs look up their settings files below this
        // root. Each test gets a new fixture object, so the reporter counts from zero.
        SetDataRootOverride(Root());
        m_reporter = std::make_unique<CRecordingReporter>();
    }
    void TearDown() override {
        // The override is not tied to the fixture object, so it is replaced here; otherwise later
        // tests in the process would keep the path of this test's folder.
        SetDataRootOverride("");
        // The streamed part is evaluated only when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(m_runner.Problems().empty()) << m_runner.Problems().front();
    }
    // Ends with '/', so callers append a file or folder name directly.
    std::string Root() const { return m_dir.Root().string() + "/"; }
    // ASSERT_TRUE in this helper leaves the helper only; the test body goes on after a failed
    // write. The tests index the lines from 0: 1 is the paper, 5 and 6 the top and bottom margins,
    // 8 the spacing, 12 the work folder, 15 the order optimisation and 16 the quality.
    void WriteSettings(const std::vector<std::string>& lines) {
        std::string error;
        ASSERT_TRUE(WriteSettingsLines(Root() + kPlotSettingsFile, lines, &error)) << error;
    }
    // Two plotters with fields split at ';' and the offered papers split at ','. The folder is the
    // last field, and that of the first plotter contains a ';' itself, so a reader that splits it
    // there loses "x". A paper row gives width and length; the roll has length -1.
    void WriteList() {
        std::string error;
        ASSERT_TRUE(WriteSettingsLines(Root() + kPlotterListFile,
                                       {"list", "k1=Pen;HPGL_VL;A0, Roll;A0;1;2;3;200;100000;100000;1;0;0;1;2;/w;x",
                                        "k2=Cutter;HPGL/2;Roll;Roll;0;0;0;300;99000;98000;0;1;1;0;3;/cut",
                                        "[Paper]", "A0,841,1189", "Roll,1600,-1"},
                                       &error))
            << error;
    }
    // Declared first and so destroyed last: the folder object outlives the runner and the
    // reporter.
    CTempDir m_dir;
    CScriptDialogRunner m_runner;
    std::unique_ptr<CRecordingReporter> m_reporter;
};

// Sizes 1 and 3 carry the shown flag, which is where the selection {0, 1, 0, 1, 0} in the plot
// dialog comes from. The caller owns the style and the dialog gets a plain pointer, so the style
// has to be declared before the dialog.
std::unique_ptr<CGStyle> FiveSizes() {
    ResetModelSettings();
    auto style = std::make_unique<CGStyle>("", "s", "", "", "", CGStyle::kCurrentVersion, 100);
    for (int i = 0; i < 5; ++i) style->InsertSize(i, "S" + std::to_string(i), RGB(i, 0, 0), i == 1 || i == 3, "", 0);
    return style;
}
}  // namespace

TEST_F(PlotDialogs, PlotDialogStartsFromTheShownSizesAtFullSize) {
    auto style = FiveSizes();
    // The text is a percentage: "150" gives 150 / 100 = 1.5. Zero and a missing number are not
    // refused but fall back to 1.0. With no size selected, OnOK ends the dialog with IDCANCEL, so
    // the caller has just one result to test for "nothing to plot".
    struct Case {
        const char* name;
        int scaleMode;
        std::string text;
        std::vector<int> selected;
        int result;
        double scale;
    } cases[] = {
        {"as opened", 0, "100", {0, 1, 0, 1, 0}, IDOK, 1.0},
        {"150 %", 1, "150", {0, 1, 0, 1, 0}, IDOK, 1.5},
        {"0 plots at full size", 1, "0", {0, 1, 0, 1, 0}, IDOK, 1.0},
        {"no number", 1, "", {0, 1, 0, 1, 0}, IDOK, 1.0},
        {"no size: as if cancelled", 0, "100", {0, 0, 0, 0, 0}, IDCANCEL, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPlotDlg dlg(style.get());
        m_runner.ExpectDialog<CPlotDlg>(IDD_PLOT, [&c](CPlotDlg& d, CScriptDialogSite& site) {
            EXPECT_EQ(d.m_nScaleMode, 0);
            EXPECT_EQ(d.m_strScale, "100");
            // With scale mode 0 the percentage has no effect, so the edit and its spin button
            // start greyed.
            EXPECT_FALSE(site.Control(CPlotDlg::kScaleEdit).enabled);
            EXPECT_FALSE(site.Control(CPlotDlg::kSpin).enabled);
            EXPECT_EQ(d.m_sizeSelected, (std::vector<int>{0, 1, 0, 1, 0}));
            EXPECT_EQ(site.Control(CPlotDlg::kSizeList).items.size(), 5u);
            EXPECT_TRUE(site.GetSel(CPlotDlg::kSizeList, 3));
            // The member is set first and the handler called after it, as a click would do; the
            // handler works from the member. Mode 1 moves the focus to the percentage with its
            // text selected, so typing replaces the 100.
            d.m_nScaleMode = c.scaleMode;
            d.OnScaleMode();
            if (c.scaleMode == 1) {
                EXPECT_EQ(site.Focus(), CPlotDlg::kScaleEdit);
                EXPECT_TRUE(site.FocusSelectsAll());
            }
            d.m_strScale = c.text;
            d.m_sizeSelected = c.selected;
            d.OnOK();
        });
        EXPECT_EQ(dlg.DoModal(), c.result);
        EXPECT_DOUBLE_EQ(dlg.m_dScale, c.scale);
        EXPECT_FALSE(dlg.IsSizesOverlapped());
    }
}

// The dialog lists what the plot holds besides the pieces as the switches
// stand when it opens, so a dashed cut line or drafting lines are no surprise.
TEST_F(PlotDialogs, PlotDialogShowsWhatThePlotHolds) {
    auto style = FiveSizes();
    // Hiding wins over line style: in the third row the cut line is set to dashed, but seamLines
    // is 0, so the text says it is not plotted. That row leaves out the grain and knife lines, as
    // its switches for them equal those of the first row.
    struct Case {
        int drafting, seamLines, dashed, net, netDashed, grain, knife;
        std::vector<std::string> lines;
    } cases[] = {
        {1, 1, 1, 1, 0, 1, 1,
         {"Drafting lines: plotted", "Cut line: dashed", "Net outline: solid", "Grain lines: plotted",
          "Knife cut of the outline (plotters with a knife, sizes apart): on"}},
        {0, 1, 0, 1, 1, 0, 0,
         {"Drafting lines: not plotted (hidden in the work area)", "Cut line: solid", "Net outline: dashed",
          "Grain lines: not plotted", "Knife cut of the outline (plotters with a knife, sizes apart): off"}},
        {1, 0, 1, 0, 0, 1, 1,
         {"Drafting lines: plotted", "Cut line: not plotted (hidden in the work area)", "Net outline: not plotted"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines[0] + ", " + c.lines[1]);
        // The switches are globals that the dialog reads when it opens, so they are set before it
        // is built and run.
        g_ShowDrafting = c.drafting;
        g_ShowSeamLines = c.seamLines;
        g_PlotOuterLineType = c.dashed;
        g_PlotSeamOutline = c.net;
        g_PlotInnerLineStyle = c.netDashed;
        g_PlotGrainLine = c.grain;
        g_PlotCutOutline = c.knife;
        std::string shown;
        CPlotDlg dlg(style.get());
        m_runner.ExpectDialog<CPlotDlg>(IDD_PLOT, [&shown](CPlotDlg& d, CScriptDialogSite& site) {
            // The text is copied out, since the control belongs to the open dialog and the checks
            // run after DoModal has returned.
            shown = site.Control(CPlotDlg::kContents).text;
            d.OnCancel();
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        // The appended line break makes the match reach the end of the line: "Cut line: solid"
        // followed by more words would fail. The last line of the text needs a break too.
        for (const std::string& line : c.lines) EXPECT_NE(shown.find(line + "\n"), std::string::npos) << shown;
        EXPECT_NE(shown.find("Print and plot"), std::string::npos) << "where they are changed";
    }
    // Puts the global switches back for the tests that follow. The loop has no ASSERT that could
    // leave the test before this point.
    SetDefaultSettings();
}

TEST_F(PlotDialogs, CorrectionShowsMillimetresAndRefusesZero) {
    CPlotCorrectionDlg dlg;
    // The members count hundredths of a millimetre: 100000 shows as 1000 and 99950 as 999.5.
    dlg.m_nLengthCorrection = 100000;
    dlg.m_nWidthCorrection = 99950;
    m_runner.ExpectDialog<CPlotCorrectionDlg>(IDD_PLOT_CORRECTION, [](CPlotCorrectionDlg& d, CScriptDialogSite& site) {
        EXPECT_EQ(d.m_strLength, "1000");
        EXPECT_EQ(d.m_strWidth, "999.5");
        // A refused OK leaves the dialog open, so one callback can press OK three times. First the
        // length is at fault, then, with the length valid, the width; the focus shows which field
        // was refused.
        d.m_strLength = "0";
        d.OnOK();
        EXPECT_FALSE(d.IsEnded());
        EXPECT_EQ(site.Focus(), CPlotCorrectionDlg::kLengthEdit);
        EXPECT_TRUE(site.FocusSelectsAll());
        d.m_strLength = "1000.125";
        d.m_strWidth = "abc";
        d.OnOK();
        EXPECT_FALSE(d.IsEnded());
        EXPECT_EQ(site.Focus(), CPlotCorrectionDlg::kWidthEdit);
        // The leading blank is accepted: " 998" becomes 998 mm, stored as 99800.
        d.m_strWidth = " 998";
        d.OnOK();
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_nLengthCorrection, 100013);  // 100012.5 rounded away from zero
    EXPECT_EQ(dlg.m_nWidthCorrection, 99800);
}

TEST_F(PlotDialogs, PageSizeTakesRollPaperButNoNegativeWidth) {
    CPageSizeDlg dlg(890, 500);
    m_runner.ExpectDialog<CPageSizeDlg>(IDD_PAGE_SIZE, [](CPageSizeDlg& d, CScriptDialogSite& site) {
        d.m_nWidth = -1;
        d.OnOK();
        EXPECT_FALSE(d.IsEnded());
        EXPECT_EQ(site.Focus(), CPageSizeDlg::kWidthEdit);
        // The width is made valid first, so that the next refusal can only come from the length.
        d.m_nWidth = 1000;
        d.m_nLength = 0;
        d.OnOK();
        EXPECT_EQ(site.Focus(), CPageSizeDlg::kLengthEdit);
        // A length of -1 stands for roll paper and is accepted, while 0 is refused. The same -1 is
        // refused as a width, because a roll still has a fixed width.
        d.m_nLength = -1;
        d.OnOK();
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_nLength, -1);
}

TEST_F(PlotDialogs, SetupShowsAnUnofferedCustomPaperLast) {
    WriteList();
    // The stored paper is not among the two that the "Pen" row offers, so the dialog adds it
    // behind them, at index 2. m_papers keeps the stored spelling; only the list box shows the
    // translated label.
    WriteSettings({"Pen", "自定义 890 x 500 mm", "HPGL_VL", "890", "500", "0", "0", "0", "200", "100000", "100000", "1",
                   "", "0", "0", "0", "4"});
    CPlotterSetupDlg dlg;
    m_runner.ExpectDialog<CPlotterSetupDlg>(IDD_PLOTTER_SETUP, [this](CPlotterSetupDlg& d, CScriptDialogSite& site) {
        EXPECT_EQ(d.m_nPlotter, 0);
        EXPECT_EQ(d.m_papers, (std::vector<std::string>{"A0", "Roll", "自定义 890 x 500 mm"}));
        // The list shows the stored custom label in the language in use.
        EXPECT_EQ(site.Control(CPlotterSetupDlg::kPaperList).items,
                  (std::vector<std::string>{"A0", "Roll", "Custom 890 x 500 mm"}));
        EXPECT_EQ(d.m_nPaper, 2);
        EXPECT_EQ(d.m_strWorkFolder, Root() + "Plot/");  // the folder the queue scans
        EXPECT_FALSE(site.Control(CPlotterSetupDlg::kQualityFirst).enabled);
        d.OnCancel();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST_F(PlotDialogs, SetupCustomPaperOpensThePageSize) {
    WriteList();
    CPlotterSetupDlg dlg;
    m_runner.ExpectDialog<CPlotterSetupDlg>(IDD_PLOTTER_SETUP, [this](CPlotterSetupDlg& d) {
        EXPECT_EQ(d.m_nPlotter, -1);  // no plotset.ini
        // Choosing the second plotter fills the dialog from its row: spacing 300, its single
        // paper, and the custom entry after it.
        d.m_nPlotter = 1;
        d.OnSelChangePlotter();
        EXPECT_EQ(d.m_papers, (std::vector<std::string>{"Roll", "自定义"}));
        EXPECT_EQ(d.m_strSpacing, "300");
        EXPECT_EQ(d.m_nOrientation, 1);
        // Queued from inside the outer callback, because OnSelChangePaper opens the page size
        // dialog and returns only once that has ended.
        m_runner.ExpectDialog<CPageSizeDlg>(IDD_PAGE_SIZE, [](CPageSizeDlg& size) {
            EXPECT_EQ(size.m_nWidth, 890);
            EXPECT_EQ(size.m_nLength, 500);
            size.m_nWidth = 1000;
            size.m_nLength = -1;
            size.OnOK();
        });
        d.m_nPaper = 1;
        d.OnSelChangePaper();
        // The accepted size becomes part of the label and replaces the bare custom entry at the
        // same index, so the selection stays at 1.
        EXPECT_EQ(d.m_papers.back(), "自定义 1000 x -1 mm");
        EXPECT_EQ(d.m_nPaper, 1);
        d.OnOK();
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    const std::vector<std::string> lines = ReadSettingsLines(Root() + kPlotSettingsFile);
    // The count is asserted first, as the checks below index into the vector.
    ASSERT_EQ(lines.size(), 17u);
    EXPECT_EQ(lines[1], "自定义 1000 x -1 mm");
    EXPECT_EQ(lines[2], "HPGL/2");
    EXPECT_EQ(lines[3], "1000");
    EXPECT_EQ(lines[4], "-1");
    EXPECT_EQ(lines[11], "0");
    EXPECT_EQ(lines[12], "/cut");
    // OK also writes the plotter list. The custom paper is stored with the second plotter, and the
    // first plotter's folder has to survive the rewrite with its ';' intact.
    const CPlotterList list = ParsePlotterList(ReadSettingsLines(Root() + kPlotterListFile));
    EXPECT_EQ(list.m_plotters[1].m_strPaper, "自定义 1000 x -1 mm");
    EXPECT_EQ(list.m_plotters[0].m_strWorkFolder, "/w;x");
}

TEST_F(PlotDialogs, SetupChoosingAPlotterKeepsTheWorkFolderTheUserSet) {
    WriteList();
    // The folder before the choice (empty: as the dialog starts), and the
    // folder after choosing the second plotter ("/cut").
    struct Case {
        const char* typed;
        bool firstPlotterBefore;
        std::string expected;
    };
    // Choosing a plotter may replace a folder the dialog filled in itself, whether the default or
    // the previous plotter's, but not one the user typed.
    const Case cases[] = {
        {nullptr, false, "/cut"},           // the default plot folder shown
        {nullptr, true, "/cut"},            // the first plotter's own folder
        {"/home/me/plots", false, "/home/me/plots"},  // set by the user
        {"/home/me/plots", true, "/home/me/plots"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed ? c.typed : "(shown)");
        CPlotterSetupDlg dlg;
        m_runner.ExpectDialog<CPlotterSetupDlg>(IDD_PLOTTER_SETUP, [&](CPlotterSetupDlg& d) {
            if (c.firstPlotterBefore) {
                d.m_nPlotter = 0;
                d.OnSelChangePlotter();
                EXPECT_EQ(d.m_strWorkFolder, "/w;x");
            }
            // Typed after the first plotter was chosen, so it overwrites the "/w;x" which that
            // choice filled in.
            if (c.typed) d.m_strWorkFolder = c.typed;
            d.m_nPlotter = 1;
            d.OnSelChangePlotter();
            EXPECT_EQ(d.m_strWorkFolder, c.expected);
            // Cancelling writes nothing, so each case starts from the same plotter list and
            // without a settings file.
            d.OnCancel();
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    }
}

TEST_F(PlotDialogs, SetupChoosingAPlotterWithNoFolderShowsThePlotFolder) {
    // The shipped plotters name no folder: choosing one shows the folder the
    // queue scans, not an empty field, and OK stores that folder.
    std::string error;
    ASSERT_TRUE(WriteSettingsLines(Root() + kPlotterListFile,
                                   {"list", "P1=HPGL_VL;HPGL_VL;Roll 1600, A0;Roll 1600;0;0;0;200;100000;100000;1;0;0;0;4;",
                                    "P2=Cutter;HPGL/2;Roll 1600;Roll 1600;0;0;0;300;99000;98000;0;1;1;0;3;/cut",
                                    "[Paper]", "A0,841,1189", "Roll 1600,1600,-1"},
                                   &error))
        << error;
    struct Case {
        const char* name;
        std::vector<int> chosen;  // plotters chosen in turn
        std::string expected;
    };
    // In the second case "/cut" comes from the plotter chosen before. It must give way to the plot
    // folder and not stay behind as if the user had typed it.
    const Case cases[] = {
        {"first choice", {0}, Root() + "Plot/"},
        {"back from a plotter with a folder", {1, 0}, Root() + "Plot/"},
        {"the other way", {0, 1}, "/cut"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPlotterSetupDlg dlg;
        m_runner.ExpectDialog<CPlotterSetupDlg>(IDD_PLOTTER_SETUP, [&](CPlotterSetupDlg& d) {
            for (int plotter : c.chosen) {
                d.m_nPlotter = plotter;
                d.OnSelChangePlotter();
            }
            EXPECT_EQ(d.m_strWorkFolder, c.expected);
            // No paper is picked by hand: OK would stay open without one, so choosing the plotter
            // has to select its paper too. As OK saves, later cases open with the settings of the
            // case before.
            d.OnOK();
        });
        ASSERT_EQ(dlg.DoModal(), IDOK);
        const std::vector<std::string> lines = ReadSettingsLines(Root() + kPlotSettingsFile);
        ASSERT_EQ(lines.size(), 17u);
        EXPECT_EQ(lines[12], c.expected);
    }
}

TEST_F(PlotDialogs, SetupOkMendsMarginsAndStaysOpenOnGaps) {
    WriteList();
    WriteSettings({"Pen", "Roll", "HPGL_VL", "1600", "-1", "0", "0", "0", "200", "100000", "100000", "1", "", "0",
                   "0", "0", "4"});
    // The paper is 1600 wide. A top margin of 1600 leaves no room, and 900 + 800 = 1700 is more
    // than the width; both pairs become 0 and 0. In the last row only the negative bottom margin
    // is reset, the top stays 10, and spacing 0 becomes 200.
    struct Case {
        const char* name;
        std::string top, bottom, spacing;
        std::string wantTop, wantBottom, wantSpacing;
    } cases[] = {
        {"top as wide as the paper", "1600", "0", "200", "0", "0", "200"},
        {"top and bottom fill the paper", "900", "800", "200", "0", "0", "200"},
        {"spacing 0", "10", "-5", "0", "10", "0", "200"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPlotterSetupDlg dlg;
        bool refreshed = false;
        // Has to have run by the time OK closes the dialog, even though each case ends on the
        // paper it started with.
        dlg.m_onPaperChanged = [&refreshed] { refreshed = true; };
        m_runner.ExpectDialog<CPlotterSetupDlg>(IDD_PLOTTER_SETUP, [&c](CPlotterSetupDlg& d, CScriptDialogSite& site) {
            // Output to a file without a path, no plotter, no paper: focus, no message.
            d.m_bOutputToFile = 1;
            d.OnOK();
            EXPECT_FALSE(d.IsEnded());
            EXPECT_EQ(site.Focus(), CPlotterSetupDlg::kOutputPath);
            d.m_bOutputToFile = 0;
            // Kept so that each gap can be closed before the next is made; the focus then points
            // at one cause only.
            const int plotter = d.m_nPlotter, paper = d.m_nPaper;
            d.m_nPlotter = -1;
            d.OnOK();
            EXPECT_EQ(site.Focus(), CPlotterSetupDlg::kPlotterList);
            d.m_nPlotter = plotter;
            d.m_nPaper = -1;
            d.OnOK();
            EXPECT_EQ(site.Focus(), CPlotterSetupDlg::kPaperList);
            d.m_nPaper = paper;
            // Unticking the order optimisation greys the quality; it is written still.
            d.m_bOptimiseOrder = 0;
            d.OnOptimiseOrder();
            EXPECT_FALSE(site.Control(CPlotterSetupDlg::kQualityFirst + 4).enabled);
            // The settings written at the start have quality 4, so a 2 in the file shows that the
            // member is saved although its controls are greyed.
            d.m_nQuality = 2;
            d.m_strTop = c.top;
            d.m_strBottom = c.bottom;
            d.m_strSpacing = c.spacing;
            d.OnOK();
        });
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_TRUE(refreshed);
        const std::vector<std::string> lines = ReadSettingsLines(Root() + kPlotSettingsFile);
        ASSERT_EQ(lines.size(), 17u);
        EXPECT_EQ(lines[5], c.wantTop);
        EXPECT_EQ(lines[6], c.wantBottom);
        EXPECT_EQ(lines[8], c.wantSpacing);
        EXPECT_EQ(lines[15], "0");
        EXPECT_EQ(lines[16], "2");
    }
    // Mending values and moving the focus happen silently; no case may raise a message.
    EXPECT_TRUE(m_reporter->Count() == 0u);
}

TEST_F(PlotDialogs, SetupReportsASettingsFileItCannotWrite) {
    // A data root that is a file: nothing can be written below it. The
    // shipped plotter list is read from the program folder.
    m_dir.WriteFile("root", "");
    SetDataRootOverride(Root() + "root/");
    CPlotterSetupDlg dlg;
    m_runner.ExpectDialog<CPlotterSetupDlg>(IDD_PLOTTER_SETUP, [](CPlotterSetupDlg& d) {
        // Guards the choice of plotter 0 below. In a lambda ASSERT_FALSE leaves the lambda only,
        // not the test.
        ASSERT_FALSE(d.m_list.m_plotters.empty());
        d.m_nPlotter = 0;
        d.OnSelChangePlotter();
        d.m_nPaper = 0;
        d.OnOK();
        // A failed write keeps the dialog open with its input and error text, so the callback has
        // to cancel to end it. The single report counted afterwards comes from the failed OK;
        // cancelling adds none.
        EXPECT_FALSE(d.IsEnded());
        EXPECT_FALSE(d.m_strWriteError.empty());
        d.OnCancel();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(m_reporter->Count(), 1u);
}

namespace {
// The error correction is behind the settings lock: no lock file, no question;
// a lock file, the settings password dialog first, the correction only after
// the right code.
TEST_F(PlotDialogs, TheCorrectionButtonAsksForTheSettingsPassword) {
    // Calls the button handler on a dialog that was never run, so the setup dialog itself does not
    // appear among the opened ones.
    const auto press = [this](bool correctionExpected) {
        if (correctionExpected)
            m_runner.ExpectDialog<CPlotCorrectionDlg>(IDD_PLOT_CORRECTION, [](CPlotCorrectionDlg& d) { d.OnCancel(); });
        CPlotterSetupDlg dlg;
        dlg.OnCorrection();
    };
    press(true);
    std::filesystem::create_directories(Root() + "Ini");
    std::string error;
    ASSERT_TRUE(WriteSettingsLock("24680", "24680", Root() + "Ini/" + kSettingsLockFileName, &error)) << error;
    for (const char* entry : {"13579", "24680"}) {
        // Queued before press() adds the correction dialog, which matches the order in which the
        // two open.
        m_runner.ExpectDialog<CSettingsPasswordDlg>(CSettingsPasswordDlg::IDD, [entry](CSettingsPasswordDlg& d) {
            d.m_strEntry = entry;
            d.OnOK();
        });
        press(std::string(entry) == "24680");
    }
    // The first press opens the correction at once, the second stops at the password dialog after
    // the wrong code, and the third passes it and reaches the correction.
    const std::vector<UINT> opened{IDD_PLOT_CORRECTION, CSettingsPasswordDlg::IDD, CSettingsPasswordDlg::IDD,
                                   IDD_PLOT_CORRECTION};
    EXPECT_EQ(m_runner.Opened(), opened);
}
}  // namespace
