// The interface page, its theme name dialog and both colour sheets by
// script, with the data root in a temporary folder: the themes saved,
// deleted and switched, the screen width's range, the slider, the colour
// pages of either sheet, checking the settings, the bytes of
// "Custombar.dat" and the calls the frame got.
#include "settings/ui/SettingsTestSupport.h"

#include "platform/AppFolders.h"
#include "platform/RecordingReporter.h"
#include "platform/ScriptDialogRunner.h"
#include "settings/CustomToolbarDlg.h"
#include "settings/Settings.h"
#include "settings/ui/ColorPages.h"
#include "settings/ui/SystemSetupSheet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

bool Called(const CRecordingSettingsFrame& frame, const std::string& call) {
    return std::find(frame.m_calls.begin(), frame.m_calls.end(), call) != frame.m_calls.end();
}

class SettingsPagesTest : public SettingsDataRootTest {
public:
    void ExpectThemeName(const std::string& name, int answer = IDOK) {
        m_runner->ExpectDialog<CThemeNameDlg>(IDD_THEME_NAME, [name, answer](CThemeNameDlg& dlg) {
            dlg.m_strName = name;
            if (answer == IDOK) dlg.OnOK();
            else dlg.OnCancel();
        });
    }

protected:
    std::string FileBytes() const {
        std::ifstream in(ThemeFilePath(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Two themes in the file, "B" current.
    void WriteTwoThemes() {
        CTheme a = ThemeFromSettings("A");
        CTheme b = ThemeFromSettings("B");
        b.m_strBarNames[0] = "B1";
        b.m_Colors[3] = RGB(1, 1, 1);
        ASSERT_TRUE(WriteThemeFile(ThemeFilePath(), "B", {a, b}, nullptr));
    }
    // Runs the setup sheet; the script works on the interface page.
    void RunSetup(std::function<void(CSystemSetupSheet&, CSetupPageInterface&)> script) {
        CScriptDialogRunner runner;
        m_runner = &runner;
        runner.ExpectDialog<CSystemSetupSheet>(CPropertySheet::kSheetDialogId,
                                               [&](CSystemSetupSheet& sheet) { script(sheet, sheet.m_pageInterface); });
        RunSystemSetup(&m_frame);
        EXPECT_TRUE(runner.Problems().empty());
        m_runner = nullptr;
    }

    CRecordingSettingsFrame m_frame;
    CScriptDialogRunner* m_runner = nullptr;
};

std::vector<std::string> Names(const std::vector<CTheme>& themes) {
    std::vector<std::string> names;
    for (const CTheme& theme : themes) names.push_back(theme.m_strName);
    return names;
}

TEST_F(SettingsPagesTest, SaveAsAndDeleteKeepTheListAndTheSelection) {
    WriteTwoThemes();
    struct Case {
        const char* name;
        std::function<void(CSetupPageInterface&, SettingsPagesTest&)> act;
        std::vector<std::string> names;
        int selected;
    };
    const Case cases[] = {
        {"save as an existing name overwrites it",
         [](CSetupPageInterface& page, SettingsPagesTest& t) {
             t.ExpectThemeName("A");
             page.OnSaveThemeAs();
         },
         {"A", "B"}, 0},
        {"save as an empty name does nothing",
         [](CSetupPageInterface& page, SettingsPagesTest& t) {
             t.ExpectThemeName("");
             page.OnSaveThemeAs();
         },
         {"A", "B"}, 1},
        {"a name of blanks makes a theme",
         [](CSetupPageInterface& page, SettingsPagesTest& t) {
             t.ExpectThemeName("  ");
             page.OnSaveThemeAs();
         },
         {"A", "B", "  "}, 2},
        {"deleting the last selects the new last",
         [](CSetupPageInterface& page, SettingsPagesTest&) { page.OnDeleteTheme(); }, {"A"}, 0},
        {"deleting another selects the one moved into its place",
         [](CSetupPageInterface& page, SettingsPagesTest& t) {
             t.ExpectThemeName("C");
             page.OnSaveThemeAs();
             page.m_nTheme = 1;
             page.OnSelChangeTheme();
             page.OnDeleteTheme();
         },
         {"A", "C"}, 1},
        {"the first theme is never deleted",
         [](CSetupPageInterface& page, SettingsPagesTest&) {
             page.m_nTheme = 0;
             page.OnSelChangeTheme();
             page.OnDeleteTheme();
         },
         {"A", "B"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteTwoThemes();
        SetDefaultSettings();
        RunSetup([&](CSystemSetupSheet& sheet, CSetupPageInterface& page) {
            EXPECT_EQ(page.m_nTheme, 1);
            EXPECT_EQ(page.m_state.m_strBarNames[0], "B1");
            c.act(page, *this);
            EXPECT_EQ(Names(page.m_themes), c.names);
            EXPECT_EQ(page.m_nTheme, c.selected);
            auto* site = dynamic_cast<CScriptDialogSite*>(page.GetSite());
            EXPECT_EQ(site->Control(IDC_THEMES).items, c.names);
            sheet.OnOK();
        });
        std::string current;
        EXPECT_EQ(Names(LoadThemesForPage(ThemeFilePath(), &current)), c.names);
        EXPECT_EQ(current, c.names[std::size_t(c.selected)]);
        EXPECT_EQ(g_CustomBarScheme, current);
    }
}

// Edits of a theme survive a switch to another and back; OK applies the
// selected theme and rebuilds what shows it.
TEST_F(SettingsPagesTest, ASwitchKeepsTheEditsAndOkAppliesTheTheme) {
    WriteTwoThemes();
    RunSetup([&](CSystemSetupSheet& sheet, CSetupPageInterface& page) {
        page.m_state.m_Colors[3] = RGB(7, 7, 7);
        page.m_nTheme = 0;
        page.OnSelChangeTheme();
        EXPECT_EQ(page.m_state.m_strName, "A");
        page.m_nTheme = 1;
        page.OnSelChangeTheme();
        EXPECT_EQ(page.m_state.m_Colors[3], RGB(7, 7, 7));
        sheet.OnOK();
    });
    EXPECT_EQ(g_ViewBackColor, RGB(7, 7, 7));
    EXPECT_EQ(g_CustomBarNames[0], "B1");
    for (const char* call : {"toolbars", "tool panel", "menu names", "ruler pens", "piece list", "redraw"})
        EXPECT_TRUE(Called(m_frame, call)) << call;
}

// The toolbar button edits the state's titles and command lists in the custom
// toolbar dialog: what it opens with is the theme's, Cancel keeps the state,
// OK takes the dialog's back and the sheet's OK applies them.
TEST_F(SettingsPagesTest, TheToolbarButtonEditsTheThemesBars) {
    WriteTwoThemes();
    RunSetup([&](CSystemSetupSheet& sheet, CSetupPageInterface& page) {
        const CTheme before = page.m_state;
        std::string openedWith;
        m_runner->ExpectDialog<CCustomToolbarDlg>(IDD_CUSTOM_TOOLBAR, [&](CCustomToolbarDlg& dlg) {
            openedWith = dlg.m_strNames[0];
            dlg.m_strNames[0] = "ignored";
            dlg.OnCancel();
        });
        page.OnToolbars();
        EXPECT_EQ(openedWith, "B1");
        EXPECT_TRUE(page.m_state == before);
        m_runner->ExpectDialog<CCustomToolbarDlg>(IDD_CUSTOM_TOOLBAR, [&](CCustomToolbarDlg& dlg) {
            dlg.OnChooseBar(1);
            dlg.OnEditBarName("Darts");
            dlg.OnChooseBar(2);
            const std::vector<UINT>& listed = before.m_Lists[2];
            int row = 0;
            while (std::find(listed.begin(), listed.end(), dlg.m_toolRows[row]) != listed.end()) ++row;
            dlg.OnSelectTool(row);
            dlg.OnAdd();
            dlg.OnOK();
        });
        page.OnToolbars();
        EXPECT_EQ(page.m_state.m_strBarNames[0], "Darts");
        EXPECT_EQ(page.m_state.m_Lists[2].size(), before.m_Lists[2].size() + 1);
        sheet.OnOK();
    });
    EXPECT_EQ(g_CustomBarNames[0], "Darts");
    EXPECT_TRUE(Called(m_frame, "toolbars"));
}

// With only the language changed OK stores the theme and the file, sets the
// index and rebuilds nothing; the library is loaded again once.
TEST_F(SettingsPagesTest, OnlyTheLanguage) {
    WriteTwoThemes();
    const std::string before = FileBytes();
    RunSetup([&](CSystemSetupSheet& sheet, CSetupPageInterface& page) {
        page.m_nLanguage = 2;
        sheet.OnOK();
    });
    EXPECT_EQ(g_LanguageIndex, 2);
    EXPECT_EQ(FileBytes(), before);
    EXPECT_FALSE(Called(m_frame, "toolbars"));
    EXPECT_EQ(std::count(m_frame.m_calls.begin(), m_frame.m_calls.end(), "language"), 1);
}

// The slider shows at once and stays after Cancel; the file and the theme
// do not change on Cancel.
TEST_F(SettingsPagesTest, TheSliderStaysAfterCancel) {
    RunSetup([&](CSystemSetupSheet& sheet, CSetupPageInterface& page) {
        page.m_nThickness = 40;
        page.OnLineThickness();
        EXPECT_FALSE(page.IsModified());
        page.m_state.m_Colors[3] = RGB(5, 5, 5);
        sheet.OnCancel();
    });
    EXPECT_FLOAT_EQ(g_LineThickness, 0.4f);
    EXPECT_TRUE(Called(m_frame, "redraw"));
    EXPECT_EQ(g_ViewBackColor, 0xFFFFFFu);
    EXPECT_FALSE(std::filesystem::exists(ThemeFilePath()));
}

TEST_F(SettingsPagesTest, TheScreenWidthTakesOneToTenThousandMillimetres) {
    struct Case {
        const char* text;
        bool accepted;
    };
    const Case cases[] = {{"0", false}, {"0.5", false}, {"1", true}, {"10000", true}, {"10000.1", false},
                          {"-3", false}, {"wide", false}, {"345.5", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SetDefaultSettings();
        CRecordingReporter reporter;
        CScriptDialogRunner runner;
        runner.SetExchangesData(true);
        runner.ExpectDialog<CSystemSetupSheet>(CPropertySheet::kSheetDialogId, [&](CSystemSetupSheet& sheet) {
            auto* site = dynamic_cast<CScriptDialogSite*>(sheet.m_pageInterface.GetSite());
            site->SetText(IDC_SCREEN_WIDTH, c.text);
            EXPECT_EQ(sheet.SetActivePage(1), c.accepted);
            EXPECT_EQ(sheet.GetActiveIndex(), c.accepted ? 1 : 0);
            sheet.OnCancel();
        });
        RunSystemSetup(&m_frame);
        EXPECT_EQ(reporter.Messages().size(), c.accepted ? 0u : 1u);
    }
}

// The interface colour sheet edits the page's theme state only.
TEST_F(SettingsPagesTest, TheInterfaceColourSheetEditsTheState) {
    WriteTwoThemes();
    const std::string before = FileBytes();
    g_LineColorPalette[9] = RGB(9, 90, 200);
    RunSetup([&](CSystemSetupSheet& sheet, CSetupPageInterface& page) {
        // OK without a change leaves the flag.
        m_runner->ExpectDialog<CUIColorPropertySheet>(CPropertySheet::kSheetDialogId, [](CUIColorPropertySheet& s) {
            s.SetActivePage(1);
            s.OnOK();
        });
        page.OnThemeColors();
        EXPECT_FALSE(page.m_bThemeChanged);
        // Every one of the 21 view colours, the laser line's last.
        m_runner->ExpectDialog<CUIColorPropertySheet>(CPropertySheet::kSheetDialogId, [](CUIColorPropertySheet& s) {
            s.SetActivePage(1);
            CUIColorPageViewDlg& view = s.m_pageView;
            ASSERT_EQ(view.m_items.size(), 21u);
            for (int item = 0; item < 21; ++item) {
                view.m_nItem = item;
                view.m_nPalette = 9;
                view.OnSelChangePalette();
            }
            s.OnOK();
        });
        page.OnThemeColors();
        EXPECT_TRUE(page.m_bThemeChanged);
        for (int i = 3; i < kThemeColorCount; ++i) EXPECT_EQ(page.m_state.m_Colors[i], RGB(9, 90, 200)) << i;
        EXPECT_EQ(page.m_state.m_Colors[0], 0xFFFFFFu);
        // Switched away and back: still there.
        page.m_nTheme = 0;
        page.OnSelChangeTheme();
        page.m_nTheme = 1;
        page.OnSelChangeTheme();
        EXPECT_EQ(page.m_state.m_Colors[23], RGB(9, 90, 200));
        sheet.OnCancel();
    });
    EXPECT_EQ(g_ViewBackColor, 0xFFFFFFu);
    EXPECT_EQ(g_LaserTemplateColor, 0xFF0000u);
    EXPECT_EQ(FileBytes(), before);
}

// The colour settings sheet: the same colour writes nothing, a palette click
// without an item changes nothing, and OK stores the colours into the
// settings and every setting into the current theme of the file.
TEST_F(SettingsPagesTest, TheColourSettingsSheet) {
    WriteTwoThemes();
    g_CustomBarNames[1] = "裁片";
    const std::string before = FileBytes();
    auto run = [&](std::function<void(CColorPropertySheet&)> script) {
        CScriptDialogRunner runner;
        runner.ExpectDialog<CColorPropertySheet>(CPropertySheet::kSheetDialogId, script);
        CColorPropertySheet sheet(&m_frame);
        sheet.DoModal();
        EXPECT_TRUE(runner.Problems().empty());
    };
    g_LineColorPalette[4] = g_PieceListBackColor;
    run([](CColorPropertySheet& s) {
        s.SetActivePage(1);
        CColorPagePttnListBoxDlg& page = s.m_pagePieceList;
        page.m_nPalette = 4;
        page.OnSelChangePalette();  // no item selected
        EXPECT_FALSE(page.IsModified());
        page.m_nItem = 0;
        page.OnSelChangePalette();  // the colour it has
        s.OnOK();
    });
    EXPECT_EQ(FileBytes(), before);
    EXPECT_TRUE(m_frame.m_calls.empty());
    g_LineColorPalette[6] = RGB(6, 60, 160);
    run([](CColorPropertySheet& s) {
        s.SetActivePage(2);
        CColorPageViewDlg& page = s.m_pageView;
        page.m_nItem = 20;  // the laser template line
        page.m_nPalette = 6;
        page.OnSelChangePalette();
        EXPECT_TRUE(s.IsApplyEnabled());
        s.OnOK();
    });
    EXPECT_EQ(g_LaserTemplateColor, RGB(6, 60, 160));
    EXPECT_TRUE(Called(m_frame, "redraw"));
    std::string current;
    const std::vector<CTheme> themes = LoadThemesForPage(ThemeFilePath(), &current);
    ASSERT_EQ(themes.size(), 2u);
    EXPECT_EQ(current, "B");
    EXPECT_EQ(themes[1], ThemeFromSettings("B"));
    EXPECT_EQ(themes[1].m_strBarNames[1], "裁片");
    EXPECT_EQ(themes[0].m_strName, "A");
}

}  // namespace
