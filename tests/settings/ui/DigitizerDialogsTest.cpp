// The digitizer's communication and calibration dialogs by script: the
// default settings as the combos show them, the calibration's texts and what
// OK stores, and the measures it refuses.
#include "settings/ui/SettingsTestSupport.h"

#include "platform/RecordingReporter.h"
#include "platform/ScriptDialogRunner.h"
#include "settings/DigitizerSettings.h"
#include "settings/ui/DigitizerDialogs.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

class DigitizerDialogsTest : public SettingsDataRootTest {
protected:
    void TearDown() override {
        EXPECT_TRUE(m_runner.Problems().empty());
        SettingsDataRootTest::TearDown();
    }
    CScriptDialogRunner m_runner;
};

TEST_F(DigitizerDialogsTest, TheCommunicationDialogShowsTheDefaults) {
    m_runner.ExpectDialog<CDigitizerCommDlg>(IDD_DIGITIZER_COMM, [](CDigitizerCommDlg& d, CScriptDialogSite& site) {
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
            ASSERT_GE(s.index, 0);
            ASSERT_LT(std::size_t(s.index), items.size());
            EXPECT_EQ(items[std::size_t(s.index)], s.shown);
        }
        EXPECT_EQ(d.m_bUseConfig, 0);
        EXPECT_EQ(d.m_bXonXoff, 0);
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
        g_DigitizerSettings.m_nCalibrationX = 10000000;
        g_DigitizerSettings.m_nCalibrationY = 5000000;
        CRecordingReporter reporter;
        m_runner.ExpectDialog<CDigitizerCalibrateDlg>(IDD_DIGITIZER_CALIBRATE, [&](CDigitizerCalibrateDlg& d) {
            EXPECT_EQ(d.m_strHorizontal, "1000.00");
            EXPECT_EQ(d.m_strVertical, "500.00");
            d.m_strHorizontal = c.horizontal;
            d.m_strVertical = c.vertical;
            d.OnOK();
            EXPECT_EQ(d.IsEnded(), c.ok);
            if (!c.ok) {
                EXPECT_EQ(reporter.Last().text, "请键入一个数。");
                d.OnCancel();
            }
        });
        CDigitizerCalibrateDlg dlg;
        EXPECT_EQ(dlg.DoModal(), c.ok ? IDOK : IDCANCEL);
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
            d.m_strText = "lost";
            d.m_nCell = 0;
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
            d.m_strText = std::string(70, 'x');
            if (ok) d.OnOK();
            else d.OnCancel();
        });
        CFreeEditAreaDlg dlg;
        dlg.DoModal();
        const std::string* texts = g_DigitizerSettings.m_strFreeAreaTexts;
        EXPECT_EQ(texts[0], ok ? "one" : "前幅");
        EXPECT_EQ(texts[1], ok ? "two" : "后幅");
        EXPECT_EQ(texts[55], ok ? std::string(60, 'x') : "");  // at most 60 bytes, as stored
        EXPECT_EQ(texts[37], "实样");
    }
}

}  // namespace
