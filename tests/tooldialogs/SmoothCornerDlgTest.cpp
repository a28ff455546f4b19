// The smooth corner dialog on the script runner: where it opens, ratio and
// distance modes, line 2 following line 1, clamping to the line, the other
// end, and texts that read as no number.
#include "SmoothCornerOwner.h"

#include "model/ModelSettings.h"
#include "platform/ScriptDialogRunner.h"
#include "settings/ViewSettings.h"

#include <gtest/gtest.h>

namespace {

class SmoothCornerDlg : public ::testing::Test {
protected:
    void SetUp() override {
        ResetModelSettings();
        g_LengthUnit = 3;  // millimetres
        g_LengthPrecision = 10;
    }
    // Runs the dialog with the script and cancels it.
    void Run(const std::function<void(CSmoothCornerDlg&)>& script) {
        CSmoothCornerDlg dlg(&m_owner);
        m_runner.ExpectDialog<CSmoothCornerDlg>(IDD_SMOOTH_CORNER, [&](CSmoothCornerDlg& d) {
            script(d);
            d.OnCancel();
        });
        dlg.DoModal();
    }
    CCornerOwner m_owner;
    CScriptDialogRunner m_runner;
};

TEST_F(SmoothCornerDlg, OpensOnThePointsAtTheEndsOfTheLines) {
    Run([&](CSmoothCornerDlg& d) {
        EXPECT_EQ(d.m_nMode, 1);
        EXPECT_EQ(m_owner.m_ends[0], CPoint(0, 0));
        EXPECT_EQ(m_owner.m_ends[1], CPoint(0, 0));
        EXPECT_EQ(d.m_strLine1, "0");
        EXPECT_EQ(d.m_strLine2, "500");
        EXPECT_DOUBLE_EQ(d.m_dRatio2, 1.0);
    });
    // A start inside a line opens at its distance from the corner end.
    m_owner.m_starts[1] = CPoint(0, 20000);
    Run([&](CSmoothCornerDlg& d) { EXPECT_EQ(d.m_strLine2, "200"); });
}

TEST_F(SmoothCornerDlg, RatioModeMovesBothPointsAndDistancesClampToTheLine) {
    Run([&](CSmoothCornerDlg& d) {
        d.OnMode(0);
        d.m_strLine1 = "0.5";
        d.OnLine1Change();
        EXPECT_EQ(m_owner.m_starts[0], CPoint(50000, 0));
        EXPECT_EQ(m_owner.m_starts[1], CPoint(0, 25000));
        EXPECT_EQ(d.m_strLine1, "0.5");
        EXPECT_EQ(d.m_strLine2, "0.5");
        d.m_strLine1 = "7";
        d.OnLine1Change();
        EXPECT_EQ(d.m_strLine1, "1.0");
        EXPECT_EQ(m_owner.m_starts[0], CPoint(100000, 0));
        // Back to distances: a distance beyond line 2 is line 2's length.
        d.OnMode(1);
        d.m_strLine2 = "900";
        d.OnLine2Change();
        EXPECT_EQ(d.m_strLine2, "500");
        EXPECT_EQ(d.m_nDist2, 50000);
        EXPECT_EQ(m_owner.m_starts[1], CPoint(0, 50000));
    });
}

TEST_F(SmoothCornerDlg, ADistanceShowsAsItsRatioAndTheOtherEndKeepsThePoint) {
    Run([&](CSmoothCornerDlg& d) {
        d.m_strLine1 = "250";
        d.OnLine1Change();
        EXPECT_EQ(m_owner.m_starts[0], CPoint(25000, 0));
        EXPECT_EQ(m_owner.m_starts[1], CPoint(0, 25000));
        d.OnMode(0);
        EXPECT_EQ(d.m_strLine1, "0.25");
        EXPECT_EQ(m_owner.m_starts[0], CPoint(25000, 0));
        d.OnMode(1);
        d.m_bOtherEnd = 1;
        d.OnOtherEnd();
        EXPECT_EQ(d.m_strLine1, "750");
        EXPECT_EQ(m_owner.m_ends[0], CPoint(100000, 0));
        EXPECT_EQ(m_owner.m_starts[0], CPoint(25000, 0));
        // Line 2 takes line 1's 750 from its far end: beyond it, so its whole length.
        EXPECT_EQ(d.m_strLine2, "500");
        EXPECT_EQ(m_owner.m_starts[1], CPoint(0, 0));
    });
}

TEST_F(SmoothCornerDlg, TextsThatReadAsNoNumberActAsZero) {
    for (const char* text : {"abc", "/2", "-", ""})
        for (int mode : {0, 1}) {
            SCOPED_TRACE(std::string(text) + (mode ? " by distance" : " by ratio"));
            Run([&](CSmoothCornerDlg& d) {
                d.OnMode(mode);
                d.m_strLine1 = "0.5";
                d.OnLine1Change();
                d.m_strLine1 = text;
                d.OnLine1Change();
                EXPECT_EQ(d.m_nDist1, 0);
                EXPECT_EQ(m_owner.m_starts[0], CPoint(0, 0));
                EXPECT_EQ(m_owner.m_starts[1], CPoint(0, 0));
            });
        }
    // Without a tool nothing happens.
    CSmoothCornerDlg alone(nullptr);
    alone.m_strLine1 = "3";
    alone.OnLine1Change();
    EXPECT_EQ(alone.m_nDist1, 0);
}

}  // namespace
