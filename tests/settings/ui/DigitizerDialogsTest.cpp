// The digitizer's communication and calibration dialogs by script: the
// default settings as the combos show them, the calibration's texts and what
// OK stores, and the measures it refuses.
#include "settings/ui/SettingsTestSupport.h"

#include "platform/RecordingReporter.h"
#include "platform/ScriptDialogRunner.h"
#include "settings/DigitizerSettings.h"
#include "settings/SettingsPassword.h"
#include "settings/ui/DigitizerDialogs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <iterator>

namespace {

// Dialogs run without a screen: a test queues a script with the runner, DoModal or
// RunDigitizerSetup opens the dialog, and the runner calls the script with it. The script sets
// members as a user's input would, calls the handlers itself and ends the dialog with OK, Cancel
// or Print. The test then compares the global digitizer settings with what should have been
// stored. Those settings are shared, so loops over cases reset them at the start of each pass.
// Expectations have to be queued before the call that opens their dialog.
class DigitizerDialogsTest : public SettingsDataRootTest {
protected:
    // Checking the runner here covers every test of the fixture, so a problem it recorded fails
    // the test even when the settings came out right.
    void TearDown() override {
        EXPECT_TRUE(m_runner.Problems().empty());
        SettingsDataRootTest::TearDown();
    }
    CScriptDialogRunner m_runner;
};

TEST_F(DigitizerDialogsTest, TheCommunicationDialogShowsTheDefaults) {
    m_runner.ExpectDialog<CDigitizerCommDlg>(IDD_DIGITIZER_COMM, [](CDigitizerCommDlg& d, CScriptDialogSite& site) {
        // Each row pairs a combo with the index the dialog chose and the text expected at that
        // index, so a wrong default and a wrong list order both show.
        const struct {
            int combo, index;
            const char* shown;
        } shown[] = {{CDigitizerCommDlg::kBaud, d.m_nBaud, "9600"},
                     {CDigitizerCommDlg::kDataBits, d.m_nDataBits, "8"},
                     {CDigitizerCommDlg::kParity, d.m_nParity, "Even"},
                     {CDigitizerCommDlg::kStopBits, d.m_nStopBits, "1"},
                     {CDigitizerCommDlg::kFormat, d.m_nFormat, "1"},
                     {CDigitizerCommDlg::kResolution, d.m_nResolution, "40 lpmm"},
                     {CDigitizerCommDlg::kInterval, d.m_nInterval, "5"},
                     {CDigitizerCommDlg::kXonLim, d.m_nXonLim, "6"},
                     {CDigitizerCommDlg::kXoffLim, d.m_nXoffLim, "12"}};
        for (const auto& s : shown) {
            SCOPED_TRACE(s.combo);
            const auto items = site.Control(s.combo).items;
            // An index of -1 means no selection; the two assertions leave the script before it
            // could be used to read the list.
            ASSERT_GE(s.index, 0);
            ASSERT_LT(std::size_t(s.index), items.size());
            EXPECT_EQ(items[std::size_t(s.index)], s.shown);
        }
        EXPECT_EQ(d.m_bUseConfig, 0);
        EXPECT_EQ(d.m_bXonXoff, 0);
        // What is stored is the position in the combo, not the baud rate itself: 5 here is 5 in
        // the settings after OK.
        d.m_nBaud = 5;
        d.m_bXonXoff = 1;
        d.OnOK();
    });
    CDigitizerCommDlg dlg;
    EXPECT_EQ(dlg.m_nBaud, -1);  // no selection before the settings are loaded
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(g_DigitizerSettings.m_nBaudRate, 5);
    EXPECT_EQ(g_DigitizerSettings.m_nXonXoff, 1);
}

// The settings count ten-thousandths of a millimetre: "1000.5" becomes 10005000 and "499.7"
// becomes 4997000. "999,9" is read as 999 and gives 9990000. For "1e12" the product would be 1e16,
// far above the 2147483647 an int can hold.
TEST_F(DigitizerDialogsTest, TheCalibrationStoresTheTabletsMillimetres) {
    const struct {
        const char *horizontal, *vertical;
        bool ok;
        int x, y;
    } cases[] = {
        {"1000", "500", true, 10000000, 5000000},
        {"1000.5", "499.7", true, 10005000, 4997000},
        {"999,9", "500", true, 9990000, 5000000},  // a decimal comma ends the number
        {"abc", "500", false, 0, 0},
        {"0", "500", false, 0, 0},
        {"1000", "-500", false, 0, 0},
        {"1e12", "500", false, 0, 0},  // the product would overflow
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.horizontal) + " / " + c.vertical);
        SetDefaultSettings();
        // Known values are set before the dialog opens. They give the two texts checked first, and
        // they are what must remain after a refused entry.
        g_DigitizerSettings.m_nCalibrationX = 10000000;
        g_DigitizerSettings.m_nCalibrationY = 5000000;
        CRecordingReporter reporter;
        m_runner.ExpectDialog<CDigitizerCalibrateDlg>(IDD_DIGITIZER_CALIBRATE, [&](CDigitizerCalibrateDlg& d) {
            EXPECT_EQ(d.m_strHorizontal, "1000.00");
            EXPECT_EQ(d.m_strVertical, "500.00");
            d.m_strHorizontal = c.horizontal;
            d.m_strVertical = c.vertical;
            d.OnOK();
            // A refused measure leaves the dialog open with a message. The script then has to
            // cancel, which is why DoModal gives IDCANCEL for those cases.
            EXPECT_EQ(d.IsEnded(), c.ok);
            if (!c.ok) {
                EXPECT_EQ(reporter.Last().text, "请键入一个数。");
                d.OnCancel();
            }
        });
        CDigitizerCalibrateDlg dlg;
        EXPECT_EQ(dlg.DoModal(), c.ok ? IDOK : IDCANCEL);
        // One bad measure blocks both: in the cases "abc", "0" and "1e12" the vertical 500 is
        // valid, yet neither value is stored from the dialog.
        EXPECT_EQ(g_DigitizerSettings.m_nCalibrationX, c.ok ? c.x : 10000000);
        EXPECT_EQ(g_DigitizerSettings.m_nCalibrationY, c.ok ? c.y : 5000000);
    }
}

// A text typed before a number is chosen is lost; switching numbers keeps
// each number's text; OK stores the copy, Cancel nothing.
TEST_F(DigitizerDialogsTest, TheFreeEditAreaKeepsEachNumbersText) {
    for (bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        SetDefaultSettings();
        m_runner.ExpectDialog<CFreeEditAreaDlg>(IDD_FREE_EDIT_AREA, [ok](CFreeEditAreaDlg& d, CScriptDialogSite& site) {
            EXPECT_EQ(site.Control(CFreeEditAreaDlg::kNumbers).items.size(), 56u);
            EXPECT_EQ(site.Control(CFreeEditAreaDlg::kNumbers).items.back(), "56");
            EXPECT_EQ(d.m_nCell, -1);
            EXPECT_EQ(d.m_strText, "");
            // No number is chosen yet, so this text belongs to no cell and the first selection
            // replaces it.
            d.m_strText = "lost";
            d.m_nCell = 0;
            // The handler runs after m_nCell has changed. It files the text under the number
            // chosen before and then loads the text of the new one, so the dialog has to remember
            // the previous number itself.
            d.OnSelChangeNumber();
            EXPECT_EQ(d.m_strText, "前幅");
            d.m_strText = "one";
            d.m_nCell = 1;
            d.OnSelChangeNumber();
            EXPECT_EQ(d.m_strText, "后幅");
            d.m_strText = "two";
            d.m_nCell = 0;
            d.OnSelChangeNumber();
            EXPECT_EQ(d.m_strText, "one");
            d.m_nCell = 55;
            d.OnSelChangeNumber();
            EXPECT_EQ(d.m_strText, "");
            // Seventy characters go into cell 55 and are cut to sixty by the time they are stored.
            d.m_strText = std::string(70, 'x');
            d.m_nCell = 54;
            d.OnSelChangeNumber();
            // Sixty characters whatever their script: 40 Chinese ones stay whole.
            for (int i = 0; i < 40; ++i) d.m_strText += "袖";
            d.m_nCell = 53;
            d.OnSelChangeNumber();
            // No other number is chosen after this, so OK itself has to take over the text still
            // in the box and cut it from 70 to 60 characters.
            for (int i = 0; i < 70; ++i) d.m_strText += "领";
            if (ok) d.OnOK();
            else d.OnCancel();
        });
        CFreeEditAreaDlg dlg;
        dlg.DoModal();
        const std::string* texts = g_DigitizerSettings.m_strFreeAreaTexts;
        EXPECT_EQ(texts[0], ok ? "one" : "前幅");
        EXPECT_EQ(texts[1], ok ? "two" : "后幅");
        std::string sleeves, collars;
        for (int i = 0; i < 40; ++i) sleeves += "袖";
        // The limit counts characters, not bytes: sixty of these take 180 bytes in UTF-8 and are
        // still kept.
        for (int i = 0; i < 60; ++i) collars += "领";
        EXPECT_EQ(texts[55], ok ? std::string(60, 'x') : "");  // at most 60 characters
        EXPECT_EQ(texts[54], ok ? sleeves : "");
        EXPECT_EQ(texts[53], ok ? collars : "");
        // A cell that was never selected keeps its default, with OK as with Cancel.
        EXPECT_EQ(texts[37], "实样");
    }
}

}  // namespace

// ---- the settings dialog ----------------------------------------------------------------

namespace {

// Gives the text at a combo's index, or "(none)" for -1 or an index past the end, so a missing
// selection fails a comparison instead of reading outside the list.
std::string Shown(const CScriptDialogSite& site, int combo, int index) {
    const auto items = site.Control(combo).items;
    return index >= 0 && std::size_t(index) < items.size() ? items[std::size_t(index)] : "(none)";
}

}  // namespace

// Defaults as the dialog shows them, with the menu area never registered,
// then registered.
TEST_F(DigitizerDialogsTest, TheSettingsDialogShowsTheDefaults) {
    for (bool registered : {false, true}) {
        SCOPED_TRACE(registered ? "registered" : "never registered");
        SetDefaultSettings();
        if (registered) {
            // Three x, y pairs: (100, 2100), (100, 100) and (3100, 100). The second corner lies
            // 3000 from the origin and the first 2000, which the dialog shows as 300.0 wide and
            // 200.0 high, so ten units make one shown unit.
            const int corners[] = {100, 2100, 100, 100, 3100, 100};  // first corner, origin, second corner
            std::copy(std::begin(corners), std::end(corners), g_DigitizerSettings.m_nMenuCorners);
        }
        m_runner.ExpectDialog<CDigitizerSetupDlg>(IDD_DIGITIZER_SETUP, [&](CDigitizerSetupDlg& d, CScriptDialogSite& site) {
            EXPECT_EQ(Shown(site, CDigitizerSetupDlg::kModel, d.m_nModel), "Varnolith A0 16_Key(0123..)");
            EXPECT_EQ(Shown(site, CDigitizerSetupDlg::kSize, d.m_nSize).substr(0, 3), "A0 ");
            EXPECT_EQ(Shown(site, CDigitizerSetupDlg::kPort, d.m_nPort), "COM1");
            EXPECT_EQ(site.Control(CDigitizerSetupDlg::kPort).items.size(), 16u);
            EXPECT_EQ(Shown(site, CDigitizerSetupDlg::kKey, d.m_nKey), "1(黄)键");
            EXPECT_EQ(Shown(site, CDigitizerSetupDlg::kKey, 15), "F键");
            EXPECT_EQ(Shown(site, CDigitizerSetupDlg::kFunction, d.m_nFunction), "放码转折点");
            EXPECT_EQ(d.m_strColumns, "8");
            EXPECT_EQ(d.m_strRows, "19");
            // Without registered corners there is nothing to measure, and the dialog offers 90.0
            // by 150.0.
            EXPECT_EQ(d.m_strHeight, registered ? "200.0" : "90.0");
            EXPECT_EQ(d.m_strWidth, registered ? "300.0" : "150.0");
            d.OnCancel();
        });
        CDigitizerSetupDlg dlg;
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    }
}

// The grid's two boxes follow each other over 152 cells; OK stores a grid
// that covers nothing as 0 and 0.
TEST_F(DigitizerDialogsTest, TheMenuGridFollowsColumnsAndRows) {
    // The box that was typed in keeps its text unless a column entry is empty, zero or no number,
    // which clears both. Ten columns need 16 rows, since 15 would hold only 150 of the 152 cells;
    // 7 rows need 22 columns, since 21 would hold 147. The two directions differ above 152: 200
    // columns give 1 row, but 200 rows give 0 columns.
    const struct {
        bool columnsTyped;
        const char* typed;
        const char* rows;
        const char* columns;
        int storedRows, storedColumns;
    } cases[] = {
        {true, "10", "16", "10", 16, 10},  {true, "200", "1", "200", 1, 200}, {true, "", "", "", 0, 0},
        {true, "0", "", "", 0, 0},         {true, "x", "", "", 0, 0},         {false, "200", "200", "0", 0, 0},
        {false, "152", "152", "1", 152, 1}, {false, "7", "7", "22", 7, 22},    {false, "-3", "-3", "0", 0, 0},
        {false, "", "", "", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.columnsTyped ? "columns " : "rows ") + c.typed);
        SetDefaultSettings();
        m_runner.ExpectDialog<CDigitizerSetupDlg>(IDD_DIGITIZER_SETUP, [&](CDigitizerSetupDlg& d) {
            if (c.columnsTyped) {
                d.m_strColumns = c.typed;
                // Setting the member does not notify the dialog, so the script calls the change
                // handler that fills in the other box.
                d.OnChangeColumns();
            } else {
                d.m_strRows = c.typed;
                d.OnChangeRows();
            }
            EXPECT_EQ(d.m_strRows, c.rows);
            EXPECT_EQ(d.m_strColumns, c.columns);
            d.OnOK();
        });
        CDigitizerSetupDlg dlg;
        EXPECT_EQ(dlg.DoModal(), IDOK);
        // A grid with either number missing or not positive is stored as 0 and 0: "200" rows with
        // "0" columns does not leave 200 behind.
        EXPECT_EQ(g_DigitizerSettings.m_nMenuRows, c.storedRows);
        EXPECT_EQ(g_DigitizerSettings.m_nMenuColumns, c.storedColumns);
    }
}

// A key shows its function; a function chosen for it is stored on OK; the
// default-keys box restores key k to function k when ticked, nothing when not.
TEST_F(DigitizerDialogsTest, PuckKeysAndTheirFunctions) {
    m_runner.ExpectDialog<CDigitizerSetupDlg>(IDD_DIGITIZER_SETUP, [](CDigitizerSetupDlg& d, CScriptDialogSite& site) {
        d.m_nKey = 3;
        d.OnSelChangeKey();
        EXPECT_EQ(Shown(site, CDigitizerSetupDlg::kFunction, d.m_nFunction), "撤销");
        // The combo counts functions from 0 while the key table stores them from 1, so index 11 is
        // stored as 12 and index 15 as 16.
        d.m_nFunction = 11;
        d.OnSelChangeFunction();
        EXPECT_EQ(Shown(site, CDigitizerSetupDlg::kFunction, 11), "放码");
        d.m_nKey = 0;
        d.OnSelChangeKey();
        d.m_nFunction = 15;
        d.OnSelChangeFunction();
        // Calling the handler with the box cleared must leave the table alone; the 16 just chosen
        // for key 0 is still there.
        d.m_bDefaultKeys = 0;
        d.OnDefaultKeys();
        EXPECT_EQ(d.m_nKeyFunctions[0], 16);
        // Going back to key 3 shows that its choice survived the work on key 0 before anything was
        // stored.
        d.m_nKey = 3;
        d.OnSelChangeKey();
        EXPECT_EQ(d.m_nFunction, 11);
        d.OnOK();
    });
    CDigitizerSetupDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(g_DigitizerSettings.m_nKeyFunctions[3], 12);
    EXPECT_EQ(g_DigitizerSettings.m_nKeyFunctions[0], 16);

    // The same dialog object runs a second time. It has to load the settings again and start at
    // the first key, not at key 3 where the first run ended.
    m_runner.ExpectDialog<CDigitizerSetupDlg>(IDD_DIGITIZER_SETUP, [](CDigitizerSetupDlg& d) {
        EXPECT_EQ(d.m_nFunction, 15);  // the first key's stored function
        d.m_nKey = 3;
        d.m_bDefaultKeys = 1;
        d.OnDefaultKeys();
        // Key 3 is selected, so its function changes on screen at once: stored value 4, shown as
        // index 3.
        EXPECT_EQ(d.m_nFunction, 3);
        for (int k = 0; k < CDigitizerSettings::kKeyCount; ++k) EXPECT_EQ(d.m_nKeyFunctions[k], k + 1);
        d.OnOK();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(g_DigitizerSettings.m_nKeyFunctions[3], 4);
}

// "打印菜单(&P)" stores the grid, size and keys but keeps model and port, and
// hands the sheet over; Cancel stores nothing and prints nothing.
TEST_F(DigitizerDialogsTest, PrintMenuKeepsModelAndPort) {
    for (bool print : {true, false}) {
        SCOPED_TRACE(print ? "print" : "cancel");
        SetDefaultSettings();
        m_runner.ExpectDialog<CDigitizerSetupDlg>(IDD_DIGITIZER_SETUP, [print](CDigitizerSetupDlg& d) {
            // Model, port and size are all changed, so the checks below can tell the two that
            // printing leaves out from the one it stores.
            d.m_nModel = 4;
            d.m_nPort = 2;
            d.m_nSize = 3;
            d.m_strRows = "10";
            d.m_strColumns = "16";
            d.m_strWidth = "25.5";
            d.m_strHeight = "20";
            if (print) d.OnPrintMenu();
            else d.OnCancel();
        });
        CDigitizerMenuSheet sheet;
        // The result is true for printing and false for Cancel, so the caller knows whether the
        // sheet was filled.
        EXPECT_EQ(RunDigitizerSetup(&sheet), print);
        EXPECT_EQ(g_DigitizerSettings.m_nModel, 23);
        EXPECT_EQ(g_DigitizerSettings.m_nPort, 0);
        EXPECT_EQ(g_DigitizerSettings.m_nSize, print ? 3 : 1);
        EXPECT_EQ(g_DigitizerSettings.m_nMenuRows, print ? 10 : 19);
        if (print) {
            EXPECT_EQ(sheet.m_nRows, 10);
            EXPECT_EQ(sheet.m_nColumns, 16);
            // Cell measures are passed on in hundredths of the typed unit: "25.5" gives 2550 and
            // "20" gives 2000.
            EXPECT_EQ(sheet.m_nCellWidth, 2550);
            EXPECT_EQ(sheet.m_nCellHeight, 2000);
        }
    }
}

// A sheet is printable when rows, columns, width and height are all above zero. A zero or negative
// grid number clears both, as "-1" by "8" becomes 0 by 0, and a negative height becomes 0. "25,5"
// stops at the comma and gives 2500, "abc" gives 0, and "1e300" is held at 2147483646 instead of
// overflowing.
TEST_F(DigitizerDialogsTest, WhichMenuSheetsArePrinted) {
    const struct {
        const char *rows, *columns, *width, *height;
        int r, c, w, h;
        bool printed;
    } cases[] = {
        {"19", "0", "25.5", "20", 0, 0, 2550, 2000, false},    {"19", "8", "25.5", "-3", 19, 8, 2550, 0, false},
        {"19", "8", "25.5", "20", 19, 8, 2550, 2000, true},    {"19", "8", "25,5", "20", 19, 8, 2500, 2000, true},
        {"19", "8", "abc", "20", 19, 8, 0, 2000, false},       {"-1", "8", "25", "20", 0, 0, 2500, 2000, false},
        {"19", "8", "1e300", "20", 19, 8, 2147483646, 2000, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.rows) + " " + c.columns + " " + c.width + " " + c.height);
        const CDigitizerMenuSheet sheet = DigitizerMenuSheet(c.rows, c.columns, c.width, c.height);
        EXPECT_EQ(sheet.m_nRows, c.r);
        EXPECT_EQ(sheet.m_nColumns, c.c);
        EXPECT_EQ(sheet.m_nCellWidth, c.w);
        EXPECT_EQ(sheet.m_nCellHeight, c.h);
        EXPECT_EQ(sheet.IsPrintable(), c.printed);
    }
}

// The calibration and communication buttons ask the settings lock's code:
// a wrong one opens nothing; without a lock file they open at once. The
// edit button opens the free edit area.
TEST_F(DigitizerDialogsTest, TheButtonsBehindTheSettingsLock) {
    // The last password script types into the control and not into the member, so the runner has
    // to carry control texts over to the dialog.
    m_runner.SetExchangesData(true);
    m_runner.ExpectDialog<CDigitizerSetupDlg>(IDD_DIGITIZER_SETUP, [this](CDigitizerSetupDlg& d) {
        // The inner dialog opens inside the button's handler while the setup dialog is still
        // running, so its script is queued just before the call.
        m_runner.Expect(IDD_DIGITIZER_CALIBRATE, [](CDialog& c, CScriptDialogSite&) { c.OnCancel(); });
        d.OnCalibrate();
        m_runner.Expect(IDD_DIGITIZER_COMM, [](CDialog& c, CScriptDialogSite&) { c.OnCancel(); });
        d.OnCommunication();
        m_runner.Expect(IDD_FREE_EDIT_AREA, [](CDialog& c, CScriptDialogSite&) { c.OnCancel(); });
        d.OnEditMenu();
        std::filesystem::create_directories(m_root + "Ini");
        std::string error;
        // The lock appears while the setup dialog is open. The next button press must already ask
        // for the code, so the check belongs to the press and not to the opening of the dialog.
        ASSERT_TRUE(WriteSettingsLock("24680", "24680", m_root + "Ini/settings.lock", &error)) << error;
        // No calibration script is queued after this one: with the password cancelled, that dialog
        // must not open.
        m_runner.ExpectDialog<CPasswordDlg>(CPasswordDlg::IDD, [](CPasswordDlg& p) { p.OnCancel(); });
        d.OnCalibrate();
        m_runner.ExpectDialog<CPasswordDlg>(CPasswordDlg::IDD, [](CPasswordDlg& p, CScriptDialogSite& site) {
            site.SetText(CPasswordDlg::IDC_ENTRY, "24680");
            p.OnOK();
        });
        m_runner.Expect(IDD_DIGITIZER_COMM, [](CDialog& c, CScriptDialogSite&) { c.OnCancel(); });
        d.OnCommunication();
        d.OnCancel();
    });
    CDigitizerSetupDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // The order of opened dialogs is the proof: the first password dialog is followed by the
    // second and not by a calibration, and the communication dialog comes only after the right
    // code.
    EXPECT_EQ(m_runner.Opened(), (std::vector<UINT>{IDD_DIGITIZER_SETUP, IDD_DIGITIZER_CALIBRATE, IDD_DIGITIZER_COMM,
                                                     IDD_FREE_EDIT_AREA, CPasswordDlg::IDD, CPasswordDlg::IDD,
                                                     IDD_DIGITIZER_COMM}));
}
