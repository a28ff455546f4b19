// The partial dart transfer dialog without its window: it opens showing the
// whole dart, turns every ratio or distance into a target for the closing
// side's outer end (keeping that side's length from the apex), clamps shares
// above the whole dart and reads text that is no number as 0.
#include "tooldialogs/darts/TransferDartDlg.h"

#include "geometry/Distances.h"
#include "model/ModelSettings.h"
#include "platform/ScriptDialogRunner.h"
#include "settings/ViewSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

class CTargetOwner : public CTransferDartOwner {
public:
    void ApplyTargetPoint(CPoint target) override { m_targets.push_back(target); }
    void RedrawPreview() override { ++m_nRedraws; }
    std::vector<CPoint> m_targets;
    int m_nRedraws = 0;
};

class TransferDartDlg : public ::testing::Test {
protected:
    void SetUp() override {
        ResetModelSettings();
        g_LengthUnit = 3;  // millimetres at 100 units each
        g_LengthPrecision = 100;
        m_runner.SetExchangesData(true);
        m_previous = SetDialogRunner(&m_runner);
    }
    void TearDown() override { SetDialogRunner(m_previous); }
    // A dart of 40 mm between its leg ends, its apex 150 mm below their middle.
    void Open(CTransferDartDlg& dlg) {
        dlg.m_ptApex = CPoint(17000, 15000);
        dlg.m_ptStartLegEnd = CPoint(15000, 0);
        dlg.m_ptEndLegEnd = CPoint(19000, 0);
        dlg.m_ptTarget = dlg.m_ptEndLegEnd;
    }
    CScriptDialogRunner m_runner;
    CDialogRunner* m_previous = nullptr;
    CTargetOwner m_owner;
};

TEST_F(TransferDartDlg, OpensWithTheWholeDart) {
    CTransferDartDlg dlg(&m_owner, 100);
    Open(dlg);
    m_runner.ExpectDialog<CTransferDartDlg>(IDD_TRANSFER_DART, [](CTransferDartDlg& d, CScriptDialogSite& site) {
        EXPECT_EQ(site.GetText(IDC_TRANSFER_DART_WIDTH), "40");
        EXPECT_EQ(site.GetText(IDC_TRANSFER_DART_RATIO), "100");
        EXPECT_EQ(site.GetText(IDC_TRANSFER_DART_DISTANCE), "40");
        EXPECT_FALSE(site.Control(IDC_TRANSFER_DART_WIDTH).enabled);
        EXPECT_TRUE(site.Control(IDC_TRANSFER_DART_RATIO).enabled);
        EXPECT_FALSE(site.Control(IDC_TRANSFER_DART_DISTANCE).enabled);
        // The distance mode takes the focus to its edit, text selected.
        d.m_nMode = 1;
        d.OnModeChanged();
        EXPECT_EQ(site.Focus(), IDC_TRANSFER_DART_DISTANCE);
        EXPECT_TRUE(site.FocusSelectsAll());
        EXPECT_FALSE(site.Control(IDC_TRANSFER_DART_RATIO).enabled);
        EXPECT_TRUE(site.Control(IDC_TRANSFER_DART_DISTANCE).enabled);
        d.OnCancel();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(m_owner.m_targets.empty());
}

TEST_F(TransferDartDlg, SharesBecomeTargetsOnTheClosingSidesCircle) {
    const CPoint apex(17000, 15000), start(15000, 0), end(19000, 0);
    const int leg = PointDistance(apex, start);
    struct Case {
        const char* what;
        int mode;
        const char* typed;
        const char* ratioShown;     // after the edit, unless it is the typed edit
        const char* distanceShown;
        CPoint chord;               // the target lies on the ray from the apex through it
        bool atEnd, atStart;
    } cases[] = {
        {"half by ratio", 0, "50", "50", "20", {17000, 0}, false, false},
        {"a quarter by distance", 1, "10", "25", "10", {16000, 0}, false, false},
        {"nothing", 0, "0", "0", "0", start, false, true},
        {"more than all by ratio", 0, "150", "150", "40", end, true, false},
        {"a length beyond the width", 1, "60", "100", "60", end, true, false},
        {"a negative ratio counts by its size", 0, "-50", "-50", "20", {17000, 0}, false, false},
        {"text that is no number", 0, "abc", "abc", "0", start, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_owner.m_targets.clear();
        CTransferDartDlg dlg(&m_owner, 100);
        Open(dlg);
        m_runner.ExpectDialog<CTransferDartDlg>(IDD_TRANSFER_DART, [&](CTransferDartDlg& d, CScriptDialogSite& site) {
            d.m_nMode = c.mode;
            d.OnModeChanged();
            site.SetText(c.mode == 0 ? IDC_TRANSFER_DART_RATIO : IDC_TRANSFER_DART_DISTANCE, c.typed);
            d.OnValueChanged();
            EXPECT_EQ(site.GetText(IDC_TRANSFER_DART_RATIO), c.ratioShown);
            EXPECT_EQ(site.GetText(IDC_TRANSFER_DART_DISTANCE), c.distanceShown);
            d.OnOK();
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
        ASSERT_EQ(m_owner.m_targets.size(), 1u);
        EXPECT_GE(m_owner.m_nRedraws, 1);
        const CPoint t = m_owner.m_targets.back();
        EXPECT_EQ(t, dlg.m_ptTarget);
        if (c.atEnd) {
            EXPECT_EQ(t, end);
        }
        if (c.atStart) {
            EXPECT_EQ(t, start);
        }
        if (!c.atEnd) {
            // The closing side keeps its length and points at the chord point.
            EXPECT_NEAR(PointDistance(apex, t), leg, 1);
            const double cross = double(t.x - apex.x) * (c.chord.y - apex.y) - double(t.y - apex.y) * (c.chord.x - apex.x);
            EXPECT_NEAR(cross / PointDistance(apex, c.chord), 0.0, 2.0);
        }
    }
}

TEST_F(TransferDartDlg, PercentTextsKeepTwoDecimalsAtMost) {
    EXPECT_EQ(CTransferDartDlg::PercentText(1.0), "100");
    EXPECT_EQ(CTransferDartDlg::PercentText(0.5), "50");
    EXPECT_EQ(CTransferDartDlg::PercentText(1.0 / 3.0), "33.33");
    EXPECT_EQ(CTransferDartDlg::PercentText(0.125), "12.5");
}

}  // namespace
