// The tool base's point-entry dialogs run on the tool, answered by scripts:
// the move-amount dialog and the point-position dialog move the pending pick
// live while the user types.
#include "ToolFixture.h"

#include "platform/ScriptDialogRunner.h"
#include "tooldialogs/DialogText.h"
#include "tooldialogs/LengthDlg.h"
#include "tooldialogs/MoveAmountDlg.h"

namespace {

// Both tests share one horizontal line and queue a dialog script before the tool call that opens
// the dialog. The script runs inside that call, so it can read the tool's pending pick between two
// edits.
class PointEntryDialogs : public ToolTest {
protected:
    void SetUp() override {
        ToolTest::SetUp();
        g_LengthUnit = 3;
        // 4000 units long: the ratios and lengths expected below are all taken over this stretch.
        Line({Point({1000, 1000}), Point({5000, 1000})});
    }
    CTKSTool m_tool;
    CScriptDialogRunner m_runner;
};

TEST_F(PointEntryDialogs, MoveAmountMovesThePickLive) {
    // OnEnterDown gets no coordinates, so the host's cursor is put where the mouse move goes.
    m_host.m_ptCursor = Px({1000, 1000});
    m_tool.OnMouseMove(0, m_host.m_ptCursor);
    ASSERT_EQ(m_tool.m_PickState.m_Pick.m_nKind, PICK_POINT);
    std::vector<CPoint> seen;
    m_runner.ExpectDialog<CMoveAmountDlg>(IDD_MOVE_AMOUNT, [&](CMoveAmountDlg& dlg) {
        dlg.m_strX = DialogLengthText(300);
        dlg.OnChangeXY();
        seen.push_back(m_tool.m_PickState.m_Pick.m_pt);
        dlg.m_strY = DialogLengthText(400);  // shown up: model y -400
        dlg.OnChangeXY();
        seen.push_back(m_tool.m_PickState.m_Pick.m_pt);
        dlg.OnOK();
    });
    m_tool.OnEnterDown();
    EXPECT_TRUE(m_runner.Problems().empty());
    EXPECT_EQ(seen, (std::vector<CPoint>{{1300, 1000}, {1300, 600}}));
    // The accepted pick keeps the starting point as its reference, and reference plus offset gives
    // the position: 1000 + 300 and 1000 - 400.
    const CPickInfo& pick = m_tool.m_PickState.m_Pick;
    EXPECT_EQ(pick.m_nKind, PICK_POINT_OFFSET);
    EXPECT_EQ(pick.m_pt, CPoint(1300, 600));
    EXPECT_EQ(pick.m_szOffset, CSize(300, -400));
    EXPECT_EQ(pick.m_ptRef, CPoint(1000, 1000));
}

TEST_F(PointEntryDialogs, PointPositionMovesThePickLive) {
    // 1000 units from the start at x = 1000, hence the ratio 1000 / 4000 = 0.25 the dialog opens
    // with.
    m_tool.OnMouseMove(0, Px({2000, 1000}));
    ASSERT_EQ(m_tool.m_PickState.m_Pick.m_nKind, PICK_ON_LINE);
    std::vector<CPoint> seen;
    m_runner.ExpectDialog<CPointPositionDlg>(IDD_POINT_POSITION, [&](CPointPositionDlg& dlg) {
        EXPECT_EQ(dlg.m_nLength, 1000);
        EXPECT_EQ(dlg.m_strRatio, "0.25");
        // A fraction is accepted as text: 1000 + 4000 / 2 = 3000.
        dlg.m_strRatio = "1/2";
        dlg.OnRatioChanged();
        seen.push_back(m_tool.m_PickState.m_Pick.m_pt);
        // From here lengths count back from x = 5000, so 1000 lands on 4000.
        dlg.OnOtherEnd();
        EXPECT_EQ(m_tool.m_PickState.m_Pick.m_bFromStart, 0);
        dlg.m_strLength = DialogLengthText(1000);
        dlg.OnChangeLength();
        seen.push_back(m_tool.m_PickState.m_Pick.m_pt);
        dlg.OnCancel();
    });
    EXPECT_EQ(m_tool.OnLButtonDown(0, Px({2000, 1000})), 0);
    EXPECT_TRUE(m_runner.Problems().empty());
    // Half way; then 10 mm from the other end along the tool's own line.
    EXPECT_EQ(seen, (std::vector<CPoint>{{3000, 1000}, {4000, 1000}}));
    EXPECT_EQ(m_tool.m_bPosDlgOpen, 0);

    // The ratio is typed without OnRatioChanged, so OnOK itself has to take over the field's text.
    m_runner.ExpectDialog<CPointPositionDlg>(IDD_POINT_POSITION, [&](CPointPositionDlg& dlg) {
        dlg.OnByRatio();
        dlg.m_strRatio = "0.75";
        dlg.OnOK();
    });
    EXPECT_EQ(m_tool.OnLButtonDown(0, Px({2000, 1000})), 1);
    EXPECT_EQ(m_tool.m_PickState.m_Pick.m_nKind, PICK_ON_LINE_RATIO);
    EXPECT_DOUBLE_EQ(m_tool.m_PickState.m_Pick.m_dRatio, 0.75);
}

}  // namespace
