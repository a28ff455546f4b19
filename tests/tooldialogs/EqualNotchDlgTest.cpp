// The matching-notch dialog without windows: one place at first (columns 0-6,
// the fields of places 2 and 3 closed), the lengths and their difference read
// only, places that come and go keeping their values, grade steps with the
// base line locked, counts made positive, the spacing opened for a count
// above 1; every edit reaches the tool's preview. Then the sleeve notch
// dialog, which is the same grid with two places.
#include "tooldialogs/details/EqualNotchDlg.h"
#include "tooldialogs/details/SleeveNotchDlg.h"

#include "common/GroupedStyle.h"
#include "model/CurrentUnits.h"
#include "model/ModelDocument.h"
#include "model/ModelSettings.h"
#include "model/elements/GSize.h"
#include "model/elements/GStyle.h"
#include "platform/ResourceStrings.h"
#include "platform/ScriptDialogRunner.h"
#include "settings/ToolSettings.h"
#include "settings/ViewSettings.h"
#include "widgets/grid/GridCell.h"
#include "widgets/grid/GridRow.h"
#include "widgets/grid/SizeValueGrid.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace equalnotchdlg {

class EqualNotchDocument : public CModelDocument {
public:
    void PushUndo() override {}
    CGStyle* GetStyle() const override { return m_pStyle; }
    CGStyle* m_pStyle = nullptr;
};

class EqualNotchDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetModelSettings();
        g_LengthUnit = 3;  // millimetres
        m_previous = SetDialogRunner(&m_runner);
        m_runner.SetExchangesData(true);
        SetModelDocument(&m_doc);
        m_style = MakeGroupedStyle({"", "", ""}, 1);
        m_doc.m_pStyle = m_style.get();
    }
    void TearDown() override {
        SetDialogRunner(m_previous);
        SetModelDocument(nullptr);
    }
    int Run(CEqualNotchDlg& dlg, const std::function<void(CEqualNotchDlg&, CScriptDialogSite&)>& script) {
        m_runner.ExpectDialog<CEqualNotchDlg>(IDD_EQUAL_NOTCH, [&](CEqualNotchDlg& d, CScriptDialogSite& site) {
            ASSERT_NE(d.GetGrid(), nullptr);
            script(d, site);
        });
        const int result = dlg.DoModal();
        EXPECT_TRUE(m_runner.Problems().empty());
        return result;
    }
    template <class Dlg>
    static void TypeCell(Dlg& d, int row, int col, int line, const char* text) {
        CSizeValueGrid& grid = *d.GetGrid();
        grid.SetCurrentCell(row, col, line);
        grid.SetCellText(row, col, line, text);
        d.OnGridTextChanged(&grid);
    }

    std::unique_ptr<CGStyle> m_style;
    EqualNotchDocument m_doc;
    CScriptDialogRunner m_runner;
    CDialogRunner* m_previous = nullptr;
};

TEST_F(EqualNotchDlgTest, OnePlaceAtFirstAndPlacesKeepTheirValues) {
    CEqualNotchDlg dlg;
    dlg.m_FirstLengths = {20000, 21000, 22000};
    dlg.m_SecondLengths = {19000, 21500, 22000};
    int changes = 0;
    dlg.m_fnChanged = [&] { ++changes; };
    const int result = Run(dlg, [&](CEqualNotchDlg& d, CScriptDialogSite& site) {
        CSizeValueGrid* grid = d.GetGrid();
        EXPECT_EQ(d.m_nPlaces, 1);
        EXPECT_EQ(grid->GetColumnCount(), 7);
        EXPECT_EQ(grid->GetCellText(0, 5, 0), LoadResString(IDS_EQN_NOTCH) + "1");
        EXPECT_EQ(grid->GetCellText(0, 6, 0), LoadResString(IDS_EQN_EASE));
        EXPECT_EQ(grid->GetCellText(1, 4, 0), "10");
        EXPECT_EQ(grid->GetCellText(1, 4, 1), "-5");
        for (int col : {2, 3, 4}) EXPECT_EQ(grid->GetRow(1)->GetCell(col + 1, 1)->GetKind(), CELL_READ_ONLY) << col;
        EXPECT_FALSE(site.Control(IDC_EQN_SPACING1).enabled);
        for (int id : {IDC_EQN_FROM_END1 + 1, IDC_EQN_COUNT1 + 1, IDC_EQN_FROM_END1 + 2, IDC_EQN_COUNT1 + 2})
            EXPECT_FALSE(site.Control(id).enabled) << id;
        // Place 1's position in size 2; three places, a value for place 3; back to one.
        changes = 0;
        TypeCell(d, 1, 5, 2, "40");
        EXPECT_EQ(d.m_Positions[0], (std::vector<int>{0, 0, 4000}));
        EXPECT_GE(changes, 1);
        site.SetCurSel(IDC_EQN_PLACES, 2);
        d.OnPlacesChange();
        EXPECT_EQ(d.GetGrid()->GetColumnCount(), 11);
        EXPECT_TRUE(site.Control(IDC_EQN_COUNT1 + 2).enabled);
        TypeCell(d, 1, 10, 0, "3");
        site.SetCurSel(IDC_EQN_PLACES, 0);
        d.OnPlacesChange();
        EXPECT_EQ(d.GetGrid()->GetColumnCount(), 7);
        EXPECT_EQ(d.m_Eases[2], (std::vector<int>{300, 0, 0}));
        EXPECT_EQ(d.GetGrid()->GetCellText(1, 5, 2), "40");
        // Counts: -2 becomes 2 and opens the spacing; 0 becomes 1.
        site.SetText(IDC_EQN_COUNT1, "-2");
        d.OnCountChange(0);
        EXPECT_EQ(site.GetText(IDC_EQN_COUNT1), "2");
        EXPECT_TRUE(site.Control(IDC_EQN_SPACING1).enabled);
        EXPECT_EQ(site.Focus(), IDC_EQN_SPACING1);
        EXPECT_TRUE(site.FocusSelectsAll());
        site.SetText(IDC_EQN_COUNT1, "0");
        d.OnCountChange(0);
        EXPECT_EQ(site.GetText(IDC_EQN_COUNT1), "1");
        EXPECT_FALSE(site.Control(IDC_EQN_SPACING1).enabled);
        site.SetText(IDC_EQN_COUNT1, "3");
        site.SetText(IDC_EQN_SPACING1, "4");
        site.SetCheck(IDC_EQN_FROM_END1, 1);
        d.OnFromEnd();
        d.OnOK();
    });
    ASSERT_EQ(result, IDOK);
    EXPECT_EQ(dlg.m_Counts[0], 3);
    EXPECT_EQ(dlg.m_Spacings[0], 400);
    EXPECT_EQ(dlg.m_FromEnd[0], 1);
    EXPECT_EQ(dlg.m_Positions[0], (std::vector<int>{0, 0, 4000}));
}

// Grade steps: the base line locked and grey with step 0; a step typed in
// another size moves that size's value from the base's; "sizes equal" does
// nothing while no cell is being edited.
TEST_F(EqualNotchDlgTest, GradeStepsLockTheBaseLine) {
    CEqualNotchDlg dlg;
    dlg.m_FirstLengths = {20000, 20000, 20000};
    dlg.m_SecondLengths = {20000, 20000, 20000};
    Run(dlg, [&](CEqualNotchDlg& d, CScriptDialogSite& site) {
        TypeCell(d, 1, 5, 1, "50");
        TypeCell(d, 1, 5, 0, "45");
        TypeCell(d, 1, 5, 2, "55");
        d.GetGrid()->HideInPlace();
        d.OnEqualSizes();
        EXPECT_EQ(d.m_Positions[0], (std::vector<int>{4500, 5000, 5500}));
        site.SetCheck(IDC_EQN_GRADE_STEPS, 1);
        d.OnGradeSteps();
        CSizeValueGrid* grid = d.GetGrid();
        EXPECT_EQ(grid->GetCellText(1, 5, 1), "0");
        EXPECT_EQ(grid->GetCellText(1, 5, 2), "5");
        EXPECT_EQ(grid->GetRow(1)->GetCell(6, 2)->GetBackColor(), RGB(192, 192, 192));
        TypeCell(d, 1, 5, 2, "10");
        EXPECT_EQ(d.m_Positions[0], (std::vector<int>{4500, 5000, 6000}));
        d.OnCancel();
    });
}

// The sleeve notch dialog, the same grid with two places: nine columns (the
// totals and their difference read only, then the front and back notch and
// ease), "all groups" only with more than one group, grade steps that give
// the values back, "sizes equal" only while a cell is edited, a size's check
// mark that shows or hides it, and the other-end flag.
class SleeveNotchDlgTest : public EqualNotchDlgTest {
protected:
    void UseStyle(const std::vector<std::string>& groups, int base) {
        m_style = MakeGroupedStyle(groups, base);
        m_doc.m_pStyle = m_style.get();
    }
    int RunSleeve(CSleeveNotchDlg& dlg, const std::function<void(CSleeveNotchDlg&, CScriptDialogSite&)>& script) {
        m_runner.ExpectDialog<CSleeveNotchDlg>(IDD_SLEEVE_NOTCH, [&](CSleeveNotchDlg& d, CScriptDialogSite& site) {
            ASSERT_NE(d.GetGrid(), nullptr);
            script(d, site);
        });
        const int result = dlg.DoModal();
        EXPECT_TRUE(m_runner.Problems().empty());
        return result;
    }
};

// One group: nine columns with their titles, the difference cap minus
// armhole, the totals read only, "all groups" hidden; 100, 110, 120 typed
// show as steps 0, 10, 10 and come back; OK hands out the four inputs and
// the other-end flag.
TEST_F(SleeveNotchDlgTest, NineColumnsAndStepsThatGiveTheValuesBack) {
    UseStyle({"", "", ""}, 0);
    CStringTable texts;
    for (UINT id : {IDS_SLN_ARMHOLE_TOTAL, IDS_SLN_CAP_TOTAL, IDS_SLN_DIFFERENCE, IDS_SLN_FRONT_ARMHOLE, IDS_SLN_FRONT_EASE,
                    IDS_SLN_BACK_ARMHOLE, IDS_SLN_BACK_EASE, IDS_EQN_FIRST_LENGTH, IDS_EQN_SECOND_LENGTH, IDS_EQN_DIFFERENCE})
        texts.Set(id, "t" + std::to_string(id));
    CStringSourceScope scope(&texts);
    CSleeveNotchDlg dlg;
    dlg.ArmholeTotals() = {40000, 41000, 42000};
    dlg.CapTotals() = {41500, 42000, 42000};
    int changes = 0;
    dlg.m_fnChanged = [&] { ++changes; };
    const int result = RunSleeve(dlg, [&](CSleeveNotchDlg& d, CScriptDialogSite& site) {
        CSizeValueGrid* grid = d.GetGrid();
        ASSERT_EQ(grid->GetColumnCount(), 9);
        const UINT titles[] = {IDS_SLN_ARMHOLE_TOTAL, IDS_SLN_CAP_TOTAL, IDS_SLN_DIFFERENCE, IDS_SLN_FRONT_ARMHOLE,
                               IDS_SLN_FRONT_EASE,    IDS_SLN_BACK_ARMHOLE, IDS_SLN_BACK_EASE};
        for (int col = 2; col < 9; ++col) EXPECT_EQ(grid->GetCellText(0, col, 0), "t" + std::to_string(titles[col - 2])) << col;
        EXPECT_EQ(grid->GetCellText(1, 4, 0), "15");
        EXPECT_EQ(grid->GetCellText(1, 4, 2), "0");
        for (int col : {2, 3, 4}) EXPECT_EQ(grid->GetRow(1)->GetCell(col + 1, 1)->GetKind(), CELL_READ_ONLY) << col;
        EXPECT_FALSE(site.Control(IDC_SLN_ALL_GROUPS).visible);
        changes = 0;
        TypeCell(d, 1, 5, 0, "100");
        TypeCell(d, 1, 5, 1, "110");
        TypeCell(d, 1, 5, 2, "120");
        EXPECT_EQ(changes, 3);
        site.SetCheck(IDC_SLN_GRADE_STEPS, 1);
        d.OnGradeSteps();
        EXPECT_EQ(grid->GetCellText(1, 5, 0), "0");
        EXPECT_EQ(grid->GetCellText(1, 5, 1), "10");
        EXPECT_EQ(grid->GetCellText(1, 5, 2), "10");
        EXPECT_EQ(grid->GetRow(1)->GetCell(6, 1)->GetBackColor(), RGB(192, 192, 192));
        // A step typed for size 1 moves sizes 1 and 2, not the base.
        TypeCell(d, 1, 7, 1, "5");
        EXPECT_EQ(d.BackArmhole(), (std::vector<int>{0, 500, 500}));
        site.SetCheck(IDC_SLN_GRADE_STEPS, 0);
        d.OnGradeSteps();
        EXPECT_EQ(grid->GetCellText(1, 5, 0), "100");
        EXPECT_EQ(grid->GetCellText(1, 5, 1), "110");
        EXPECT_EQ(grid->GetCellText(1, 5, 2), "120");
        site.SetCheck(IDC_SLN_OTHER_END, 1);
        changes = 0;
        d.OnOtherEnd();
        EXPECT_EQ(changes, 1);
        TypeCell(d, 1, 6, 2, "7");
        d.OnOK();
    });
    ASSERT_EQ(result, IDOK);
    EXPECT_EQ(dlg.FrontArmhole(), (std::vector<int>{10000, 11000, 12000}));
    EXPECT_EQ(dlg.FrontCapEase(), (std::vector<int>{0, 0, 700}));
    EXPECT_EQ(dlg.BackArmhole(), (std::vector<int>{0, 500, 500}));
    EXPECT_EQ(dlg.BackCapEase(), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(dlg.OtherEnd(), 1);
}

// "Sizes equal" with no cell being edited does nothing; a size's check mark
// hides that size (a whole row's mark nothing) and tells the tool; with two
// groups "all groups" shows.
TEST_F(SleeveNotchDlgTest, CheckMarksHideSizesAndSizesEqualNeedsAnEditor) {
    UseStyle({"A", "A", "B"}, 0);
    CSleeveNotchDlg dlg;
    int shownChanges = 0;
    dlg.m_fnSizeShown = [&] { ++shownChanges; };
    RunSleeve(dlg, [&](CSleeveNotchDlg& d, CScriptDialogSite& site) {
        EXPECT_TRUE(site.Control(IDC_SLN_ALL_GROUPS).visible);
        TypeCell(d, 1, 5, 0, "30");
        TypeCell(d, 1, 5, 1, "35");
        d.GetGrid()->HideInPlace();
        d.OnEqualSizes();
        EXPECT_EQ(d.FrontArmhole(), (std::vector<int>{3000, 3500, 0}));
        d.OnGridCheckChanged(d.GetGrid(), 1, -1, 0);
        EXPECT_EQ(shownChanges, 0);
        d.OnGridCheckChanged(d.GetGrid(), 2, 0, 0);
        EXPECT_FALSE(m_style->GetSize(2)->IsShown());
        EXPECT_TRUE(m_style->GetSize(0)->IsShown());
        EXPECT_EQ(shownChanges, 1);
        d.OnCancel();
    });
}

}  // namespace equalnotchdlg
