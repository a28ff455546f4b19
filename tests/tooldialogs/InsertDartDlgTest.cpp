// The insert-dart-at-lines dialog and its per-line amounts without windows:
// an even amount shared to every line, a total divided, angles filled from
// the tool's first opening and shown to three decimals without trailing
// zeros, the piece's "join" option off, and the per-line grid spreading each
// edit, handing its amounts back on OK and putting the spread back on Cancel.
#include "tooldialogs/darts/InsertDartDlg.h"

#include "model/ModelDocument.h"
#include "model/ModelSettings.h"
#include "model/elements/GStyle.h"
#include "platform/ScriptDialogRunner.h"
#include "settings/ViewSettings.h"
#include "widgets/grid/SizeValueGrid.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace insertdartdlg {

// Gives the dialogs a current style without a real document behind it. The style pointer does not
// own: the fixture keeps the style and must let it live as long as this document is in use.
class CLinesDocument : public CModelDocument {
public:
    void PushUndo() override {}
    CGStyle* GetStyle() const override { return m_pStyle; }
    CGStyle* m_pStyle = nullptr;
};

// Plays the tool's side of both dialogs. Its answers are fixed, and what the dialogs ask for is
// recorded or counted, so a test can check which calls came and in what order. Nothing fed in
// through SpreadAmounts changes what WorkingAmounts returns.
class CLinesTool : public CInsertDartLineOwner {
public:
    // One SpreadAmounts call, with the vectors copied so that later edits cannot alter an earlier
    // entry. Mode 1 is by angle; the call's last argument is not kept.
    struct CSpread {
        int mode;
        std::vector<int> lengths;
        std::vector<double> angles;
        int kind, direction;
    };
    int BaseCount() const override { return 4; }
    int WorkingCount() const override { return 4; }
    // Together with OnPiece below, this decides the options the first test expects to find
    // disabled: moving the lines and joining.
    bool LinesMayMove() const override { return false; }
    bool OnPiece() const override { return true; }
    double FirstOpeningAngle() const override { return 7.25; }
    int FirstOpeningWidth() const override { return 1200; }
    // Four entries, to match WorkingCount. At 1000 units per centimetre the lengths 100 to 400
    // show in the grid as 0.1 to 0.4.
    void WorkingAmounts(std::vector<int>* lengths, std::vector<double>* angles) const override {
        *lengths = {100, 200, 300, 400};
        *angles = {1.5, 2, 2.5, 3};
    }
    void SpreadAmounts(int mode, const std::vector<int>& lengths, const std::vector<double>& angles, int kind,
                       int direction, int) override {
        m_spreads.push_back({mode, lengths, angles, kind, direction});
    }
    void RebuildFinish(int, int, int) override { ++m_nRebuilds; }
    void TurnFold(int, int, int) override { ++m_nTurns; }
    void KeepWorking() override { ++m_nKept; }
    void RestoreWorking() override { ++m_nRestored; }
    std::vector<CSpread> m_spreads;
    int m_nRebuilds = 0, m_nTurns = 0, m_nKept = 0, m_nRestored = 0;
};

class InsertDartLines : public ::testing::Test {
protected:
    void SetUp() override {
        ResetModelSettings();
        g_LengthUnit = 2;  // centimetres at 1000 units each
        g_LengthPrecision = 100;
        SetModelDocument(&m_doc);
        m_runner.SetExchangesData(true);
        m_style = std::make_unique<CGStyle>("", "test", "", "", "", CGStyle::kCurrentVersion, 100);
        m_style->InsertSize(0, "M", RGB(0, 0, 0), 1, "", 0);
        m_doc.m_pStyle = m_style.get();
    }
    // The document is a member of the fixture, so the global pointer must be cleared before the
    // fixture goes, or it would dangle into the next test.
    void TearDown() override { SetModelDocument(nullptr); }
    std::unique_ptr<CGStyle> m_style;
    CLinesDocument m_doc;
    CScriptDialogRunner m_runner;
    CLinesTool m_tool;
};

TEST_F(InsertDartLines, EvenAndTotalAmountsByLengthAndByAngle) {
    CInsertDartLineDlg dlg(&m_tool);
    dlg.m_nCount = 4;
    struct {
        std::string count, total, even;
        // The flags start as true and are expected false, so a script that never ran fails the
        // test instead of passing unnoticed.
        bool countEnabled = true, joinEnabled = true, moveEnabled = true;
        std::string angleEven, angleTotal, typedTotal, shownEven;
    } seen;
    m_runner.ExpectDialog<CInsertDartLineDlg>(IDD_INSERT_DART_LINES, [&](CInsertDartLineDlg& d,
                                                                         CScriptDialogSite& site) {
        seen.count = site.GetText(IDC_INSERT_LINES_COUNT);
        seen.countEnabled = site.Control(IDC_INSERT_LINES_COUNT).enabled;
        seen.joinEnabled = site.Control(IDC_INSERT_LINES_JOIN).enabled;
        seen.moveEnabled = site.Control(IDC_INSERT_LINES_MOVE).enabled;
        // Even to total: 2 on each of 4 lines gives 8. The other way round, a total of 10 gives
        // 2.5 each, spread as 2500 units.
        site.SetText(IDC_INSERT_LINES_EVEN, "2");
        d.OnChangeEven();
        seen.total = site.GetText(IDC_INSERT_LINES_TOTAL);
        site.SetText(IDC_INSERT_LINES_TOTAL, "10");
        d.OnChangeTotal();
        seen.even = site.GetText(IDC_INSERT_LINES_EVEN);
        // By angle: the even amount is the first opening's angle.
        site.SetCheck(IDC_INSERT_LINES_BY_LENGTH, 0);
        // Both radio buttons are set by hand, the old one cleared first, before the handler is
        // called to read them.
        site.SetCheck(IDC_INSERT_LINES_BY_ANGLE, 1);
        d.OnModeChange();
        seen.angleEven = site.GetText(IDC_INSERT_LINES_EVEN);
        seen.angleTotal = site.GetText(IDC_INSERT_LINES_TOTAL);
        // The trailing zero is deliberate: the field being typed in must keep "12.50" as it
        // stands, while the computed even amount, 12.5 / 4, shows as 3.125.
        site.SetText(IDC_INSERT_LINES_TOTAL, "12.50");
        d.OnChangeTotal();
        seen.typedTotal = site.GetText(IDC_INSERT_LINES_TOTAL);
        seen.shownEven = site.GetText(IDC_INSERT_LINES_EVEN);
        // Kind and direction go to the tool once each change.
        site.SetCheck(IDC_INSERT_LINES_DART, 0);
        site.SetCheck(IDC_INSERT_LINES_PLEAT, 1);
        d.OnKindChange();
        // A second call with the kind unchanged must not reach the tool; the rebuild count of 1
        // below proves it.
        d.OnKindChange();
        site.SetCheck(IDC_INSERT_LINES_CLOCKWISE, 0);
        site.SetCheck(IDC_INSERT_LINES_COUNTER, 1);
        d.OnDirectionChange();
        d.OnOK();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(m_runner.Problems().empty());
    EXPECT_EQ(seen.count, "4");
    EXPECT_FALSE(seen.countEnabled);
    EXPECT_FALSE(seen.joinEnabled);
    EXPECT_FALSE(seen.moveEnabled);
    EXPECT_EQ(seen.total, "8");
    EXPECT_EQ(seen.even, "2.5");
    EXPECT_EQ(seen.angleEven, "7.25");
    EXPECT_EQ(seen.angleTotal, "29");
    EXPECT_EQ(seen.typedTotal, "12.50");
    EXPECT_EQ(seen.shownEven, "3.125");
    // Stops the test here if spreads are missing, since the entries are indexed next. Entry 1
    // comes from the typed total, entry 2 from the change to angles.
    ASSERT_GE(m_tool.m_spreads.size(), 4u);
    EXPECT_EQ(m_tool.m_spreads[1].lengths, (std::vector<int>(4, 2500)));
    EXPECT_EQ(m_tool.m_spreads[2].mode, 1);
    EXPECT_EQ(m_tool.m_spreads[2].angles, (std::vector<double>(4, 7.25)));
    // Exact comparison of doubles holds because 7.25 and 3.125 have exact binary forms; amounts
    // such as 0.1 would need a tolerance.
    EXPECT_EQ(m_tool.m_spreads.back().angles, (std::vector<double>(4, 3.125)));
    EXPECT_EQ(m_tool.m_nRebuilds, 1);
    EXPECT_EQ(m_tool.m_nTurns, 1);
    EXPECT_EQ(dlg.m_nKind, 1);
    EXPECT_EQ(dlg.m_nDirection, 1);
    EXPECT_EQ(dlg.m_Angles, (std::vector<double>(4, 3.125)));
}

// The per-line grid: filled from the working elements, every edit spread at
// once, OK hands the amounts to the dialog; Cancel puts the spread back.
TEST_F(InsertDartLines, PerLineAmounts) {
    CInsertDartLineDlg dlg(&m_tool);
    dlg.m_nCount = 4;
    std::vector<std::string> filled;
    m_runner.ExpectDialog<CDartAmountsDlg>(IDD_DART_AMOUNTS, [&](CDartAmountsDlg& d) {
        for (int line = 0; line < 4; ++line) filled.push_back(d.GetGrid()->GetCellText(1, 2, line));
        d.GetGrid()->SetCellText(1, 2, 2, "1.25");
        // The test sends the change notice itself after setting the text; this is the step that
        // spreads the amounts.
        d.OnGridTextChanged(d.GetGrid());
        d.OnOK();
    });
    dlg.OnAmounts();
    EXPECT_EQ(filled, (std::vector<std::string>{"0.1", "0.2", "0.3", "0.4"}));
    // Exactly one spread, from the single edit: neither opening the grid nor OK adds another.
    ASSERT_EQ(m_tool.m_spreads.size(), 1u);
    EXPECT_EQ(m_tool.m_spreads[0].lengths, (std::vector<int>{100, 200, 1250, 400}));
    EXPECT_EQ(dlg.m_Lengths, (std::vector<int>{100, 200, 1250, 400}));
    EXPECT_EQ(m_tool.m_nKept, 1);
    EXPECT_EQ(m_tool.m_nRestored, 0);
    m_runner.ExpectDialog<CDartAmountsDlg>(IDD_DART_AMOUNTS, [&](CDartAmountsDlg& d) {
        d.GetGrid()->SetCellText(1, 2, 0, "3");
        d.OnGridTextChanged(d.GetGrid());
        d.OnCancel();
    });
    dlg.OnAmounts();
    EXPECT_EQ(m_tool.m_nRestored, 1);
    // The 3 typed before Cancel, 3000 units, must not reach the dialog, which still holds the
    // amounts from the earlier OK.
    EXPECT_EQ(dlg.m_Lengths, (std::vector<int>{100, 200, 1250, 400}));
    EXPECT_TRUE(m_runner.Problems().empty());
}

}  // namespace insertdartdlg
