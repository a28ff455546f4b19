// The arc corner cut dialog without its window: it opens at a radius of 0,
// keeps "保留切角" from one use to the next, and hands every typed radius to
// the tool's preview; text that does not read counts as 0.
#include "tooldialogs/curves/ArcCutDlg.h"

#include "model/CurrentUnits.h"
#include "model/ModelSettings.h"
#include "platform/ScriptDialogRunner.h"
#include "settings/ViewSettings.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class CCutOwner : public CArcCutOwner {
public:
    void PreviewRadius(int radius) override { m_radii.push_back(radius); }
    std::vector<int> m_radii;
};

class ArcCutDlg : public ::testing::Test {
protected:
    void SetUp() override {
        ResetModelSettings();
        g_LengthUnit = 3;  // millimetres at 100 units each
        m_runner.SetExchangesData(true);
        m_previous = SetDialogRunner(&m_runner);
    }
    void TearDown() override { SetDialogRunner(m_previous); }
    CScriptDialogRunner m_runner;
    CDialogRunner* m_previous = nullptr;
    CCutOwner m_owner;
};

TEST_F(ArcCutDlg, RadiiReachThePreviewAndTheKeptCornerStays) {
    CArcCutDlg dlg;  // one for the tool's whole run
    dlg.m_pOwner = &m_owner;
    struct Case {
        const char* typed;
        int radius;
    } cases[] = {{"5", 500}, {"-20", -2000}, {"abc", 0}, {"-", 0}, {"", 0}};
    m_runner.ExpectDialog<CArcCutDlg>(IDD_ARC_CUT, [&](CArcCutDlg& d, CScriptDialogSite& site) {
        EXPECT_EQ(site.GetText(IDC_ARC_CUT_RADIUS), "0");
        for (const Case& c : cases) {
            SCOPED_TRACE(c.typed);
            site.SetText(IDC_ARC_CUT_RADIUS, c.typed);
            d.OnChangeLength();
            ASSERT_FALSE(m_owner.m_radii.empty());
            EXPECT_EQ(m_owner.m_radii.back(), c.radius);
        }
        site.SetCheck(IDC_ARC_CUT_KEEP_CORNER, 1);
        d.OnOK();
    });
    dlg.m_nLength = 0;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_bKeepCorner, 1);
    // The next use opens at 0 again with the box still checked.
    m_runner.ExpectDialog<CArcCutDlg>(IDD_ARC_CUT, [&](CArcCutDlg& d, CScriptDialogSite& site) {
        EXPECT_EQ(site.GetText(IDC_ARC_CUT_RADIUS), "0");
        EXPECT_EQ(site.GetCheck(IDC_ARC_CUT_KEEP_CORNER), 1);
        d.OnCancel();
    });
    dlg.m_nLength = 0;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.m_bKeepCorner, 1);
    EXPECT_TRUE(m_runner.Problems().empty());
}

}  // namespace
