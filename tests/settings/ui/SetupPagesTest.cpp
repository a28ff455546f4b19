// The default parameters, print and plot, autosave and display switches pages
// of the system setup sheet by script: what each shows from the settings,
// what OK stores (tables of typed texts), the autosave timer on a recording
// frame, the settings password asked once per sheet and the folder browser.
#include "settings/ui/SettingsTestSupport.h"

#include "platform/FolderBrowser.h"
#include "platform/RecordingReporter.h"
#include "platform/ScriptDialogRunner.h"
#include "settings/Settings.h"
#include "settings/SettingsPassword.h"
#include "settings/ui/SystemSetupSheet.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <functional>
#include <string>
#include <vector>

namespace {

class SetupPagesTest : public SettingsDataRootTest {
protected:
    // Runs one sheet: the page is shown, the script works on it, then the
    // sheet ends with OK (or Cancel).
    template <class Page>
    void RunPage(Page CSystemSetupSheet::*member, const std::function<void(Page&, CSystemSetupSheet&)>& script,
                 bool ok = true) {
        m_runner.ExpectDialog<CSystemSetupSheet>(CPropertySheet::kSheetDialogId, [&](CSystemSetupSheet& sheet) {
            Page& page = sheet.*member;
            int index = 0;
            while (sheet.GetPage(index) != &page) ++index;
            ASSERT_TRUE(sheet.SetActivePage(index));
            script(page, sheet);
            if (sheet.IsEnded()) return;
            if (ok) sheet.OnOK();
            else sheet.OnCancel();
        });
        CSystemSetupSheet sheet(&m_frame);
        sheet.DoModal();
    }
    static CScriptDialogSite::CControl Control(CDialog& page, int id) {
        return dynamic_cast<CScriptDialogSite*>(page.GetSite())->Control(id);
    }
    void TearDown() override {
        EXPECT_TRUE(m_runner.Problems().empty()) << m_runner.Problems().front();
        SettingsDataRootTest::TearDown();
    }
    CScriptDialogRunner m_runner;
    CRecordingSettingsFrame m_frame;
};

// ---- autosave -------------------------------------------------------------------

TEST_F(SetupPagesTest, TheAutosavePageShowsTheDefaults) {
    RunPage<CSetupPageAutosave>(&CSystemSetupSheet::m_pageAutosave, [](CSetupPageAutosave& page, CSystemSetupSheet&) {
        EXPECT_EQ(page.m_bUse, 1);
        EXPECT_EQ(page.m_nMode, 1);
        EXPECT_EQ(page.m_strInterval, "10");
        EXPECT_EQ(page.m_bStyleName, 1);
        EXPECT_EQ(page.m_bFixedFolderOnly, 0);
        EXPECT_EQ(page.m_bSaveCopy, 0);
        EXPECT_FALSE(Control(page, IDC_FIXED_FOLDER_BROWSE).enabled);
        EXPECT_FALSE(Control(page, IDC_SAVE_COPY_BROWSE).enabled);
        EXPECT_TRUE(Control(page, IDC_AUTOSAVE_INTERVAL).enabled);
    }, false);
}

struct CTimerCase {
    const char* name;
    CAutoBackup before;
    int use;  // -1 unchanged
    int mode;
    const char* interval;  // null unchanged
    CAutoBackup after;
    std::vector<std::string> calls;
};

TEST_F(SetupPagesTest, TheAutosaveTimerRestartsOnlyWhenItsSettingsChange) {
    const CTimerCase cases[] = {
        {"by interval, 5 minutes", {1, 10, 1}, -1, 0, "5", {1, 5, 0}, {"autosave 5"}},
        {"only the interval from 5 to 3", {1, 5, 0}, -1, -1, "3", {1, 3, 0}, {"autosave 3"}},
        {"letters are 0: every 10 minutes", {1, 5, 0}, -1, -1, "abc", {1, 0, 0}, {"autosave 10"}},
        {"leading digits count", {1, 5, 0}, -1, -1, "7 min", {1, 7, 0}, {"autosave 7"}},
        {"a huge interval saturates", {1, 5, 0}, -1, -1, "99999999999", {1, INT_MAX, 0}, {"autosave 2147483647"}},
        {"use off stops the timer", {1, 5, 0}, 0, -1, nullptr, {0, 5, 0}, {"autosave 0"}},
        {"nothing changed, nothing restarted", {1, 5, 0}, -1, -1, nullptr, {1, 5, 0}, {}},
        {"use off: interval changes restart nothing", {0, 5, 0}, -1, -1, "8", {0, 8, 0}, {}},
        {"back to every step stops it", {1, 5, 0}, -1, 1, nullptr, {1, 5, 1}, {"autosave 0"}},
    };
    for (const CTimerCase& c : cases) {
        SCOPED_TRACE(c.name);
        g_AutoBackup = c.before;
        m_frame.m_calls.clear();
        RunPage<CSetupPageAutosave>(&CSystemSetupSheet::m_pageAutosave,
                                    [&](CSetupPageAutosave& page, CSystemSetupSheet& sheet) {
                                        if (c.use >= 0) {
                                            page.m_bUse = c.use;
                                            page.OnUse();
                                            EXPECT_EQ(Control(page, IDC_AUTOSAVE_EVERY_STEP).enabled, c.use != 0);
                                            EXPECT_EQ(Control(page, IDC_AUTOSAVE_STYLE_NAME).enabled, c.use != 0);
                                        }
                                        if (c.mode >= 0) {
                                            page.m_nMode = c.mode;
                                            page.OnMode();
                                        }
                                        if (c.interval) {
                                            page.m_strInterval = c.interval;
                                            page.OnIntervalChanged();
                                        }
                                        EXPECT_EQ(sheet.IsApplyEnabled(), c.use >= 0 || c.mode >= 0 || c.interval);
                                    });
        EXPECT_EQ(g_AutoBackup, c.after);
        EXPECT_EQ(m_frame.m_calls, c.calls);
    }
}

TEST_F(SetupPagesTest, TheFolderOptionsAskThePasswordOncePerSheet) {
    std::filesystem::create_directories(m_root + "Ini");
    std::filesystem::create_directories(m_root + "copies");
    std::string error;
    ASSERT_TRUE(WriteSettingsLock("24680", "24680", m_root + "Ini/settings.lock", &error)) << error;
    m_runner.SetExchangesData(true);
    const auto answer = [this](const char* entry) {
        m_runner.ExpectDialog<CSettingsPasswordDlg>(CSettingsPasswordDlg::IDD,
                                                    [entry](CSettingsPasswordDlg& d, CScriptDialogSite& site) {
                                                        site.SetText(CSettingsPasswordDlg::IDC_ENTRY, entry);
                                                        d.OnOK();
                                                    });
    };
    const auto browse = [this](std::string folder) {
        m_runner.ExpectDialog<CFolderBrowser>(CFolderBrowser::IDD, [folder](CFolderBrowser& b, CScriptDialogSite& site) {
            EXPECT_EQ(site.Control(CFolderBrowser::IDC_STATUS).text, CFolderBrowser::StatusText(b.GetInitialFolder()));
            b.OnSelChanged(folder);
            b.OnOK();
        });
    };
    RunPage<CSetupPageAutosave>(&CSystemSetupSheet::m_pageAutosave, [&](CSetupPageAutosave& page, CSystemSetupSheet&) {
        auto* site = dynamic_cast<CScriptDialogSite*>(page.GetSite());
        // A cancelled (here: wrong) password undoes the click.
        answer("13579");
        site->SetCheck(IDC_FIXED_FOLDER_ONLY, 1);
        page.OnFixedFolderOnly();
        EXPECT_EQ(site->GetCheck(IDC_FIXED_FOLDER_ONLY), 0);
        EXPECT_FALSE(site->Control(IDC_FIXED_FOLDER_BROWSE).enabled);
        // Browse without the password does nothing.
        answer("");
        page.OnBrowseCopyFolder();
        answer("24680");
        site->SetCheck(IDC_FIXED_FOLDER_ONLY, 1);
        page.OnFixedFolderOnly();
        EXPECT_EQ(site->GetCheck(IDC_FIXED_FOLDER_ONLY), 1);
        EXPECT_TRUE(site->Control(IDC_FIXED_FOLDER_BROWSE).enabled);
        // Accepted once: the other guarded controls no longer ask.
        site->SetCheck(IDC_SAVE_COPY, 1);
        page.OnSaveCopy();
        browse(m_root + "copies");
        page.OnBrowseCopyFolder();
        EXPECT_EQ(site->GetText(IDC_SAVE_COPY_FOLDER), m_root + "copies/");
        browse("/");
        page.OnBrowseFixedFolder();
        EXPECT_EQ(site->GetText(IDC_FIXED_FOLDER), "/");
    });
    const std::vector<UINT> opened{CPropertySheet::kSheetDialogId, CSettingsPasswordDlg::IDD,
                                   CSettingsPasswordDlg::IDD,       CSettingsPasswordDlg::IDD,
                                   CFolderBrowser::IDD,             CFolderBrowser::IDD};
    EXPECT_EQ(m_runner.Opened(), opened);
    EXPECT_EQ(g_FixedSaveFolderOnly, 1);
    EXPECT_EQ(g_FixedSaveFolder, "/");
    EXPECT_EQ(g_SaveCopyOnSave, 1);
    EXPECT_EQ(g_SaveCopyFolder, m_root + "copies/");
    // A new sheet asks again.
    RunPage<CSetupPageAutosave>(&CSystemSetupSheet::m_pageAutosave, [&](CSetupPageAutosave& page, CSystemSetupSheet&) {
        EXPECT_EQ(page.m_bPasswordAccepted, 0);
        answer("24680");
        auto* site = dynamic_cast<CScriptDialogSite*>(page.GetSite());
        site->SetCheck(IDC_SAVE_COPY, 0);
        page.OnSaveCopy();
        EXPECT_EQ(page.m_bPasswordAccepted, 1);
    });
    EXPECT_EQ(g_SaveCopyOnSave, 0);
}

TEST(FolderBrowser, StatusLineAndResult) {
    const struct {
        std::string path, status;
    } cases[] = {
        {"/", "/"},
        {std::string(35, 'a'), std::string(35, 'a')},
        {std::string(36, 'a'), std::string(35, 'a') + "..."},
        {"/家/" + std::string(40, 'b'), "/家/" + std::string(32, 'b') + "..."},
    };
    for (const auto& c : cases) EXPECT_EQ(CFolderBrowser::StatusText(c.path), c.status);
    EXPECT_EQ(WithTrailingSlash("/tmp"), "/tmp/");
    EXPECT_EQ(WithTrailingSlash("/"), "/");
    EXPECT_EQ(WithTrailingSlash(""), "");
    CScriptDialogRunner runner;
    // A folder that does not exist cannot be confirmed: Cancel.
    runner.ExpectDialog<CFolderBrowser>(CFolderBrowser::IDD, [](CFolderBrowser& b) {
        b.OnSelChanged("/no such folder here");
        EXPECT_EQ(b.GetPath(), "/no such folder here/");
        b.OnOK();
    });
    CFolderBrowser browser("/tmp/");
    EXPECT_EQ(browser.DoModal(), IDCANCEL);
    runner.ExpectDialog<CFolderBrowser>(CFolderBrowser::IDD, [](CFolderBrowser& b) { b.OnOK(); });
    EXPECT_EQ(browser.DoModal(), IDOK);
    EXPECT_EQ(browser.GetPath(), "/tmp/");
}

// ---- default parameters ------------------------------------------------------------

TEST_F(SetupPagesTest, TheDefaultsPageShowsTheDefaults) {
    RunPage<CSetupPageDefault>(&CSystemSetupSheet::m_pageDefault, [](CSetupPageDefault& page, CSystemSetupSheet&) {
        EXPECT_EQ(page.m_nNotchType, 0);
        EXPECT_EQ(Control(page, IDC_DEF_NOTCH_TYPE).items.size(), 5u);
        EXPECT_EQ(page.m_nNotchCommand, 0);
        EXPECT_EQ(Control(page, IDC_DEF_NOTCH_COMMAND).items.at(0), "裁剪");
        const std::vector<std::pair<std::string, std::string>> shown{
            {page.m_strNotchWidth, "3.5"},   {page.m_strNotchDepth, "5"},    {page.m_strNotchSpacing, "10"},
            {page.m_strAutoSeamWidth, "10"}, {page.m_strMarkDot, "2"},       {page.m_strMarkRays, "5"},
            {page.m_strMarkSquare, "6"},     {page.m_strDartTip, "15"},      {page.m_strDartWaist, "5"},
            {page.m_strDartBase, "5"},       {page.m_strDrillRadius, "2.5"}, {page.m_strPieceCount, "1"},
            {page.m_strPickRadius, "10"}};
        for (const auto& [value, expected] : shown) EXPECT_EQ(value, expected);
        EXPECT_EQ(page.m_dNotchAngle, 0.0);
        EXPECT_EQ(Control(page, IDC_DEF_DIGITIZER_NOTCH).items.at(std::size_t(page.m_nDigitizerNotch)), "放码曲线点");
        EXPECT_EQ(Control(page, IDC_DEF_DRILL_COMMAND).items.at(std::size_t(page.m_nDrillCommand)), "钻孔");
        EXPECT_EQ(page.m_bNotchOneWay, 1);
        EXPECT_EQ(page.m_bShowSeam, 1);
        EXPECT_EQ(page.m_bAutoSeam, 1);
    }, false);
}

struct CDefaultCase {
    const char* name;
    std::function<void(CSetupPageDefault&)> type;
    std::function<int()> setting;
    int expected;
};

TEST_F(SetupPagesTest, TheDefaultsPageStoresWhatWasTyped) {
    const CDefaultCase cases[] = {
        {"decimal comma ends the length", [](auto& p) { p.m_strNotchWidth = "2,5"; }, [] { return g_NotchWidth; }, 20000},
        {"decimal point", [](auto& p) { p.m_strNotchDepth = "2.55"; }, [] { return g_NotchDepth; }, 25500},
        {"no number is 0", [](auto& p) { p.m_strNotchSpacing = "abc"; }, [] { return g_DoubleNotchSpacing; }, 0},
        {"a huge length clamps", [](auto& p) { p.m_strDrillRadius = "1e300"; }, [] { return g_DrillRadius; }, INT_MAX - 1},
        {"negative pixels store their size", [](auto& p) { p.m_strMarkDot = "-7"; }, [] { return g_PointDotSize; }, 7},
        {"a trailing blank keeps the old size", [](auto& p) { p.m_strMarkRays = "7 "; }, [] { return g_PointMarkSize2; }, 5},
        {"a unit keeps the old size", [](auto& p) { p.m_strMarkSquare = "7px"; }, [] { return g_PointMarkSize3; }, 6},
        {"too many digits keep the old size", [](auto& p) { p.m_strMarkDot = "99999999999"; }, [] { return g_PointDotSize; }, 2},
        {"the lowest int saturates", [](auto& p) { p.m_strPickRadius = "-2147483648"; }, [] { return g_PickRadius; }, INT_MAX},
        {"pick radius", [](auto& p) { p.m_strPickRadius = "-15"; }, [] { return g_PickRadius; }, 15},
        {"piece count takes leading digits", [](auto& p) { p.m_strPieceCount = "12abc"; }, [] { return g_DefaultPieceCount; }, 12},
        {"piece count without digits", [](auto& p) { p.m_strPieceCount = "abc"; }, [] { return g_DefaultPieceCount; }, 0},
        {"notch type V", [](auto& p) { p.m_nNotchType = 1; }, [] { return g_NotchType; }, 2},
        {"seam width", [](auto& p) { p.m_strAutoSeamWidth = "12.5"; }, [] { return g_AutoSeamAmount; }, 125000},
        {"dart base", [](auto& p) { p.m_strDartBase = " 3"; }, [] { return g_DartPunchBase; }, 30000},
    };
    for (const CDefaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetDefaultSettings();
        RunPage<CSetupPageDefault>(&CSystemSetupSheet::m_pageDefault,
                                   [&](CSetupPageDefault& page, CSystemSetupSheet&) { c.type(page); });
        EXPECT_EQ(c.setting(), c.expected);
    }
}

TEST_F(SetupPagesTest, ABadAngleKeepsTheDefaultsTab) {
    m_runner.SetExchangesData(true);
    CRecordingReporter reporter;
    RunPage<CSetupPageDefault>(&CSystemSetupSheet::m_pageDefault, [&](CSetupPageDefault& page, CSystemSetupSheet& sheet) {
        auto* site = dynamic_cast<CScriptDialogSite*>(page.GetSite());
        EXPECT_EQ(site->GetText(IDC_DEF_NOTCH_ANGLE), "0");
        site->SetText(IDC_DEF_NOTCH_ANGLE, "abc");
        const int here = sheet.GetActiveIndex();
        EXPECT_FALSE(sheet.SetActivePage(0));
        EXPECT_EQ(sheet.GetActiveIndex(), here);
        ASSERT_EQ(reporter.Count(), 1u);
        EXPECT_EQ(reporter.Last().text, "请键入一个数。");
        site->SetText(IDC_DEF_NOTCH_ANGLE, "12.5");
        site->SetText(IDC_DEF_NOTCH_WIDTH, std::string(40, '1'));
    });
    EXPECT_EQ(g_NotchAngle, 12.5);
    // The notch width holds at most 30 characters.
    EXPECT_EQ(g_NotchWidth, INT_MAX - 1);
}

// ---- print and plot, display switches ------------------------------------------------

TEST_F(SetupPagesTest, ThePrintPlotPageShowsTheDefaults) {
    RunPage<CSetupPagePrintPlot>(&CSystemSetupSheet::m_pagePrintPlot, [](CSetupPagePrintPlot& page, CSystemSetupSheet&) {
        const std::vector<std::pair<std::string, std::string>> shown{
            {page.m_strLineWidth, "0.35"}, {page.m_strPointSize, "2"},    {page.m_strDash[0], "3"},
            {page.m_strDash[1], "2"},      {page.m_strDash[2], "8"},      {page.m_strFixedSegment, "3"},
            {page.m_strCutSegment, "8"}};
        for (const auto& [value, expected] : shown) EXPECT_EQ(value, expected);
        EXPECT_EQ(page.m_nOuterStyle, 1);
        EXPECT_EQ(page.m_nInnerStyle, 0);
        for (int flag : {page.m_bSeamOutline, page.m_bSeamNotches, page.m_bCutOutline, page.m_bGrainLine})
            EXPECT_EQ(flag, 1);
        EXPECT_EQ(page.m_bHalfSymmetric, 0);
        EXPECT_EQ(page.m_bSameNotch, 0);
        EXPECT_EQ(page.m_nNotchType, 0);
        EXPECT_FALSE(Control(page, IDC_PP_NOTCH_TYPES[0]).enabled);
    }, false);
}

TEST_F(SetupPagesTest, ThePrintPlotPageLimitsAndShowsTheStoredValues) {
    const struct {
        const char* name;
        std::string CSetupPagePrintPlot::*field;
        const char* typed;
        int* setting;
        int stored;
        const char* shown;
    } cases[] = {
        {"no bridges below 0.025 mm", &CSetupPagePrintPlot::m_strFixedSegment, "0.02", &g_PlotFixedSegment, 0, "0"},
        {"bridges from 0.025 mm", &CSetupPagePrintPlot::m_strFixedSegment, "0.025", &g_PlotFixedSegment, 250, "0.025"},
        {"cut at least 0.1 mm", &CSetupPagePrintPlot::m_strCutSegment, "0.05", &g_PlotCutSegment, 1000, "0.1"},
        {"cut of letters", &CSetupPagePrintPlot::m_strCutSegment, "x", &g_PlotCutSegment, 1000, "0.1"},
        {"the point size is a diameter", &CSetupPagePrintPlot::m_strPointSize, "3", &g_PlotPointRadius, 15000, "3"},
        {"line width", &CSetupPagePrintPlot::m_strLineWidth, "0.5", &g_PlotLineWidth, 5000, "0.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetDefaultSettings();
        RunPage<CSetupPagePrintPlot>(&CSystemSetupSheet::m_pagePrintPlot,
                                     [&](CSetupPagePrintPlot& page, CSystemSetupSheet& sheet) {
                                         page.*c.field = c.typed;
                                         page.OnChange();
                                         EXPECT_TRUE(page.IsModified());
                                         ASSERT_TRUE(sheet.OnApplyNow());
                                         EXPECT_EQ(*c.setting, c.stored);
                                         EXPECT_EQ(page.*c.field, c.shown);
                                     });
    }
}

TEST_F(SetupPagesTest, ThePrintPlotPageEnablesByItsSwitches) {
    RunPage<CSetupPagePrintPlot>(&CSystemSetupSheet::m_pagePrintPlot, [](CSetupPagePrintPlot& page, CSystemSetupSheet&) {
        page.m_bSeamOutline = 0;
        page.m_nInnerStyle = 1;
        page.OnChange();
        for (int id : {IDC_PP_INNER_SOLID, IDC_PP_INNER_DASHED, IDC_PP_SEAM_NOTCHES})
            EXPECT_FALSE(Control(page, id).enabled);
        EXPECT_TRUE(Control(page, IDC_PP_SEAM_OUTLINE).enabled);
        page.m_bCutOutline = 0;
        page.m_bSameNotch = 1;
        page.m_nNotchType = 3;
        page.OnChange();
        EXPECT_FALSE(Control(page, IDC_PP_FIXED_SEGMENT).enabled);
        EXPECT_TRUE(Control(page, IDC_PP_NOTCH_TYPES[3]).enabled);
        // Back as stored: the mark goes.
        page.m_bSeamOutline = 1;
        page.m_nInnerStyle = 0;
        page.m_bCutOutline = 1;
        page.m_bSameNotch = 0;
        page.OnChange();
        EXPECT_FALSE(page.IsModified());
        page.m_bSeamOutline = 0;
        page.m_nInnerStyle = 1;
        page.m_bHalfSymmetric = 1;
        page.OnChange();
        EXPECT_TRUE(page.IsModified());
    });
    EXPECT_EQ(g_PlotSeamOutline, 0);
    EXPECT_EQ(g_PlotInnerLineStyle, 1);  // stored though disabled
    EXPECT_EQ(g_PlotSymmetricWhole, 0);
}

TEST_F(SetupPagesTest, TheSwitchesPageShowsTheSwitchesAndRedrawsOnApply) {
    RunPage<CSetupPageSwitches>(&CSystemSetupSheet::m_pageSwitches, [](CSetupPageSwitches& page, CSystemSetupSheet&) {
        EXPECT_EQ(page.m_bSeamLines, 1);
        EXPECT_EQ(page.m_bWheelZoom, 0);
    });
    EXPECT_EQ(m_frame.m_calls, std::vector<std::string>{"redraw"});
    // The frame's command toggles the switch between two sheets.
    g_ShowSeamLines = !g_ShowSeamLines;
    RunPage<CSetupPageSwitches>(&CSystemSetupSheet::m_pageSwitches, [](CSetupPageSwitches& page, CSystemSetupSheet&) {
        EXPECT_EQ(page.m_bSeamLines, 0);
        page.m_bWheelZoom = 1;
        page.m_bFillPieces = 0;
    });
    EXPECT_EQ(g_WheelZoom, 1);
    EXPECT_EQ(g_FillPieces, 0);
    EXPECT_EQ(g_ShowSeamLines, 0);
}

}  // namespace

namespace {

// ---- grain line page and information dialog -------------------------------------------

TEST_F(SetupPagesTest, TheGrainlinePageShowsTheDefaults) {
    RunPage<CSetupPageGrainline>(&CSystemSetupSheet::m_pageGrainline, [](CSetupPageGrainline& page, CSystemSetupSheet&) {
        EXPECT_EQ(page.m_nDirection, 0);
        EXPECT_EQ(page.m_nSizeMode, 1);
        EXPECT_EQ(page.m_strRefLength, "100");
        EXPECT_EQ(page.m_strArrowSize, "15");
        EXPECT_EQ(page.m_bShowInfo, 1);
        EXPECT_EQ(page.m_strTextAbove, "&P");
        EXPECT_EQ(page.m_strTextBelow, "&M");
        EXPECT_EQ(page.m_bToScale, 1);
        EXPECT_EQ(page.m_bAllSizeNames, 0);
        EXPECT_TRUE(Control(page, IDC_GL_REF_LENGTH).enabled);
    }, false);
}

TEST_F(SetupPagesTest, TheGrainlinePageLimitsTheArrowsAndTrimsTheTexts) {
    const struct {
        const char* name;
        const char *ref, *arrow, *above, *below;
        int storedRef, storedArrow;
        const char *storedAbove, *storedBelow;
        bool message;
    } cases[] = {
        {"0.5 mm is too short", "0.5", "15", "&P", "&M", 10000, 5000, "&P", "&M", true},
        {"1 mm is enough", "1", "0.5", "&P", "&M", 10000, 5000, "&P", "&M", false},
        {"the arrowhead at most half", "20", "15", "&P", "&M", 200000, 100000, "&P", "&M", false},
        {"no number", "x", "x", "&P", "&M", 10000, 0, "&P", "&M", true},
        {"line breaks trimmed where they lead or trail", "100", "15", "\r\n\r\n&P\r\n&T", "&M\r\n&N\r\n\r\n", 1000000,
         150000, "&P\r\n&T", "&M\r\n&N", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetDefaultSettings();
        m_frame.m_calls.clear();
        CRecordingReporter reporter;
        RunPage<CSetupPageGrainline>(&CSystemSetupSheet::m_pageGrainline,
                                     [&](CSetupPageGrainline& page, CSystemSetupSheet&) {
                                         page.m_strRefLength = c.ref;
                                         page.m_strArrowSize = c.arrow;
                                         page.m_strTextAbove = c.above;
                                         page.m_strTextBelow = c.below;
                                         page.OnSizeChange();
                                     });
        EXPECT_EQ(g_GrainLineLength, c.storedRef);
        EXPECT_EQ(g_GrainLineLength2, c.storedArrow);
        EXPECT_EQ(g_GrainLineText1, c.storedAbove);
        EXPECT_EQ(g_GrainLineText2, c.storedBelow);
        EXPECT_EQ(reporter.Count(), c.message ? 1u : 0u);
        if (c.message) {
            EXPECT_EQ(reporter.Last().text, "布纹线长度太短!");
        }
        EXPECT_EQ(m_frame.m_calls, std::vector<std::string>{"grain lines"});
    }
}

TEST_F(SetupPagesTest, HiddenInformationKeepsItsTemplates) {
    RunPage<CSetupPageGrainline>(&CSystemSetupSheet::m_pageGrainline, [](CSetupPageGrainline& page, CSystemSetupSheet&) {
        page.m_bShowInfo = 0;
        page.OnShowInfo();
        for (int id : {IDC_GL_TEXT_ABOVE, IDC_GL_TEXT_BELOW, IDC_GL_M1, IDC_GL_M2})
            EXPECT_FALSE(Control(page, id).enabled);
        page.m_strTextAbove = "&T";
        page.m_nSizeMode = 0;
        page.OnSizeChange();
        EXPECT_FALSE(Control(page, IDC_GL_REF_LENGTH).enabled);
    });
    EXPECT_EQ(g_GrainLineShowInfo, 0);
    EXPECT_EQ(g_GrainLineText1, "&T");
    EXPECT_EQ(g_GrainLineFixedSize, 0);
}

TEST(GrainlineTexts, LineBreaksConvertAtTheBoxesEdge) {
    EXPECT_EQ(ToBoxLineBreaks("a\r\nb\r\n"), "a\nb\n");
    EXPECT_EQ(ToStoredLineBreaks("a\nb\n"), "a\r\nb\r\n");
    EXPECT_EQ(ToStoredLineBreaks("a\r\nb"), "a\r\nb");
    EXPECT_EQ(ToStoredLineBreaks(ToBoxLineBreaks("x\r\n\r\ny")), "x\r\n\r\ny");
}

// Opens modeless windows on script sites the test reads, one per dialog.
class CModelessScriptRunner : public CScriptDialogRunner {
public:
    int OpenModeless(CDialog& dlg) override {
        m_site = std::make_unique<CScriptDialogSite>(true);
        dlg.AttachSite(m_site.get());
        dlg.OnInitDialog();
        ++m_nOpened;
        return 1;
    }
    void CloseModeless(CDialog&) override { ++m_nClosed; }
    std::unique_ptr<CScriptDialogSite> m_site;
    int m_nOpened = 0, m_nClosed = 0;
};

class GrainlineInfoTest : public SettingsDataRootTest {
protected:
    void Run(const std::function<void(CSetupPageGrainline&, CScriptDialogSite&)>& script) {
        m_runner.SetExchangesData(true);
        m_runner.ExpectDialog<CSystemSetupSheet>(CPropertySheet::kSheetDialogId, [&](CSystemSetupSheet& sheet) {
            int index = 0;
            while (sheet.GetPage(index) != &sheet.m_pageGrainline) ++index;
            ASSERT_TRUE(sheet.SetActivePage(index));
            auto* site = dynamic_cast<CScriptDialogSite*>(sheet.m_pageGrainline.GetSite());
            site->SetControlScreenRect(IDC_GL_M1, CRect(300, 100, 340, 120));
            site->SetControlScreenRect(IDC_GL_M2, CRect(300, 200, 340, 220));
            script(sheet.m_pageGrainline, *site);
            sheet.OnOK();
        });
        CSystemSetupSheet sheet(&m_frame);
        sheet.DoModal();
        EXPECT_TRUE(m_runner.Problems().empty());
    }
    int Checked(int id) const { return m_runner.m_site->GetCheck(id); }
    CModelessScriptRunner m_runner;
    CRecordingSettingsFrame m_frame;
};

TEST_F(GrainlineInfoTest, TheBoxesInsertRemoveAndFollowTheTemplates) {
    constexpr int kPiece = 24036, kSize = 24039, kStyle = 24035, kDate = 24065, kFabric = 24038;
    Run([&](CSetupPageGrainline& page, CScriptDialogSite& site) {
        // A lower-case code is no code for the boxes; checking adds the upper-case one.
        site.SetText(IDC_GL_TEXT_ABOVE, "&p");
        page.OnTextChanged(1);
        page.OnInfoButton(1);
        ASSERT_EQ(m_runner.m_nOpened, 1);
        EXPECT_EQ(m_runner.m_site->WindowPos(), CPoint(340, 100));
        EXPECT_EQ(Checked(kPiece), 0);
        page.m_infoDlg.OnCodeCheck(kPiece);
        EXPECT_EQ(site.GetText(IDC_GL_TEXT_ABOVE), "&p&P");
        EXPECT_EQ(Checked(kPiece), 1);
        // A code that occurs twice goes twice.
        site.SetText(IDC_GL_TEXT_ABOVE, "&S-&S");
        page.OnTextChanged(1);
        EXPECT_EQ(Checked(kSize), 1);
        page.m_infoDlg.OnCodeCheck(kSize);
        EXPECT_EQ(site.GetText(IDC_GL_TEXT_ABOVE), "-");
        EXPECT_EQ(Checked(kSize), 0);
        // A selection is replaced by the code.
        site.SetText(IDC_GL_TEXT_ABOVE, "abcdef");
        site.SetEditSel(IDC_GL_TEXT_ABOVE, 2, 4);
        page.m_infoDlg.OnCodeCheck(kStyle);
        EXPECT_EQ(site.GetText(IDC_GL_TEXT_ABOVE), "ab&Tef");
        // M2 moves the one window and works on the text below.
        page.OnInfoButton(0);
        EXPECT_EQ(m_runner.m_nOpened, 1);
        EXPECT_EQ(m_runner.m_site->WindowPos(), CPoint(340, 200));
        EXPECT_EQ(Checked(kFabric), 1);
        EXPECT_EQ(Checked(kStyle), 0);
        // Typing "&R" checks the date box at once.
        site.SetText(IDC_GL_TEXT_BELOW, "&M &R");
        page.OnTextChanged(0);
        EXPECT_EQ(Checked(kDate), 1);
        // Closed, changed, opened again: a fresh window from the current text.
        page.m_infoDlg.OnCancel();
        EXPECT_EQ(page.m_infoDlg.m_bOpen, 0);
        EXPECT_EQ(m_runner.m_nClosed, 1);
        site.SetText(IDC_GL_TEXT_BELOW, "&N");
        page.OnTextChanged(0);
        page.OnInfoButton(0);
        EXPECT_EQ(m_runner.m_nOpened, 2);
        EXPECT_EQ(Checked(kDate), 0);
        EXPECT_EQ(Checked(24041), 1);
    });
    // The sheet's end closes the window that is still open.
    EXPECT_EQ(m_runner.m_nClosed, 2);
    EXPECT_EQ(g_GrainLineText1, "ab&Tef");
    EXPECT_EQ(g_GrainLineText2, "&N");
}

}  // namespace
