// The tapered dart dialog without windows: the four
// per-size columns edited in the caller's arrays (absolute or as steps), the
// caller told of every edit, locked columns grey and unchanged by the grading
// buttons, pasted ranges leaving values and steps agreeing, notch attributes
// becoming the program's defaults while drill attributes stay the dart's.
#include "tooldialogs/TaperedDartDlg.h"

#include "common/GroupedStyle.h"
#include "model/CurrentUnits.h"
#include "model/ModelDocument.h"
#include "model/ModelSettings.h"
#include "model/elements/GStyle.h"
#include "platform/ResourceStrings.h"
#include "platform/ScriptDialogRunner.h"
#include "settings/ToolSettings.h"
#include "settings/ViewSettings.h"
#include "sizes/GradeSteps.h"
#include "tooldialogs/NotchDlg.h"
#include "tooldialogs/VDartDlg.h"
#include "widgets/grid/GridCell.h"
#include "widgets/grid/GridRow.h"
#include "widgets/grid/SizeValueGrid.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

class DartStyleDocument : public CModelDocument {
public:
    void PushUndo() override {}
    CGStyle* GetStyle() const override { return m_pStyle; }
    CGStyle* m_pStyle = nullptr;
};

using Script = std::function<void(CTaperedDartDlg&, CScriptDialogSite&)>;

class TaperedDartDlg : public ::testing::Test {
protected:
    void SetUp() override {
        ResetModelSettings();
        g_LengthUnit = 3;  // millimetres
        m_previous = SetDialogRunner(&m_runner);
        m_runner.SetExchangesData(true);
        SetModelDocument(&m_doc);
        MakeStyle({"", "", ""}, 1);
    }
    void TearDown() override {
        SetDialogRunner(m_previous);
        SetModelDocument(nullptr);
    }
    // Sizes named by group: {"A", "A", "B"} gives two groups.
    void MakeStyle(const std::vector<std::string>& groups, int base) {
        m_style = MakeGroupedStyle(groups, base);
        m_doc.m_pStyle = m_style.get();
    }
    int Run(CTaperedDartDlg& dlg, const Script& script) {
        dlg.SetDimensionArrays(&m_w1, &m_w2, &m_d1, &m_d2);
        dlg.m_fnRedraw = [this] { ++m_redraws; };
        m_runner.ExpectDialog<CTaperedDartDlg>(IDD_TAPERED_DART, script);
        const int result = dlg.DoModal();
        EXPECT_TRUE(m_runner.Problems().empty());
        return result;
    }
    std::vector<int> Steps(const std::vector<int>& values) const {
        std::vector<int> steps;
        GradeValuesToSteps(values, &steps, m_style.get());
        steps[static_cast<std::size_t>(m_style->GetBaseSizeIndex())] = 0;
        return steps;
    }
    static CGridCell* Cell(CSizeValueGrid* grid, int row, int col, int line) {
        return grid->GetRow(row)->GetCell(col + 1, line + 1);
    }

    std::unique_ptr<CGStyle> m_style;
    DartStyleDocument m_doc;
    CScriptDialogRunner m_runner;
    CDialogRunner* m_previous = nullptr;
    std::vector<int> m_w1{1000, 1200, 1400}, m_w2{600, 700, 800}, m_d1{5000, 5000, 5000}, m_d2{9000, 10000, 11000};
    int m_redraws = 0;
};

}  // namespace

// The dialog opens on absolute values with the base line editable and white;
// editing W2 of a size other than the base changes that entry and its steps at
// once and tells the caller to redraw.
TEST_F(TaperedDartDlg, OpensAbsoluteAndEditsTheCallersArraysInPlace) {
    CTaperedDartDlg dlg;
    const int result = Run(dlg, [&](CTaperedDartDlg& d, CScriptDialogSite& site) {
        CSizeValueGrid* grid = d.GetGrid();
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(d.m_bGradeSteps, 0);
        EXPECT_EQ(d.m_bAllGroups, 1);
        EXPECT_EQ(site.GetCheck(IDC_TDART_ALL_GROUPS), 1);
        EXPECT_FALSE(site.Control(IDC_TDART_ALL_GROUPS).visible) << "one size group";
        EXPECT_EQ(grid->GetBaseLineEditable(), 1);
        EXPECT_EQ(grid->GetCellText(0, 2, 0), LoadResString(IDS_TDART_W1));
        EXPECT_EQ(grid->GetCellText(0, 5, 0), LoadResString(IDS_TDART_D2));
        EXPECT_EQ(grid->GetCellText(1, 3, 2), LengthToTextCurrent(800));
        EXPECT_EQ(grid->GetCellText(1, 5, 0), LengthToTextCurrent(9000));
        EXPECT_EQ(d.GetSteps(TDART_D2), (std::vector<int>{-1000, 0, 1000}));
        const int before = m_redraws;
        grid->SetCurrentCell(1, 3, 2);
        grid->SetCellText(1, 3, 2, "9.5");
        d.OnGridTextChanged(grid);
        EXPECT_EQ(m_w2, (std::vector<int>{600, 700, 950})) << "in place, before OK";
        EXPECT_EQ(d.GetSteps(TDART_W2), (std::vector<int>{-100, 0, 250}));
        EXPECT_GT(m_redraws, before);
        d.OnOK();
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(m_w2, (std::vector<int>{600, 700, 950}));
    EXPECT_EQ(m_d1, (std::vector<int>{5000, 5000, 5000}));
}

// In step display a typed step regrades the column from the base value; the
// base line is locked and grey; switching back shows the absolute values.
TEST_F(TaperedDartDlg, GradeStepsRegradeFromTheBaseValue) {
    CTaperedDartDlg dlg;
    Run(dlg, [&](CTaperedDartDlg& d, CScriptDialogSite& site) {
        CSizeValueGrid* grid = d.GetGrid();
        site.SetCheck(IDC_TDART_GRADE_STEPS, 1);
        d.OnGradeSteps();
        EXPECT_EQ(grid->GetBaseLineEditable(), 0);
        EXPECT_EQ(Cell(grid, 1, 2, 1)->GetBackColor(), RGB(192, 192, 192));
        EXPECT_EQ(grid->GetCellText(1, 5, 2), LengthToTextCurrent(1000));
        grid->SetCurrentCell(1, 5, 0);
        grid->SetCellText(1, 5, 0, "-20");
        d.OnGridTextChanged(grid);
        EXPECT_EQ(m_d2, (std::vector<int>{8000, 10000, 11000}));
        site.SetCheck(IDC_TDART_GRADE_STEPS, 0);
        d.OnGradeSteps();
        EXPECT_EQ(grid->GetBaseLineEditable(), 1);
        EXPECT_EQ(grid->GetCellText(1, 5, 0), LengthToTextCurrent(8000));
        d.OnOK();
    });
    EXPECT_EQ(m_d2, (std::vector<int>{8000, 10000, 11000}));
}

// A column the tool locks is grey and read-only: typing into it, "sizes
// equal" and "even grade" with the current cell there all leave it.
TEST_F(TaperedDartDlg, ALockedColumnStaysAsTheToolMeasuredIt) {
    m_d1 = {4000, 5000, 7000};
    CTaperedDartDlg dlg;
    dlg.m_bInUse[TDART_D1] = 0;
    Run(dlg, [&](CTaperedDartDlg& d, CScriptDialogSite&) {
        CSizeValueGrid* grid = d.GetGrid();
        for (int line = 0; line < 3; ++line) {
            EXPECT_EQ(Cell(grid, 1, 4, line)->GetKind(), CELL_READ_ONLY);
            EXPECT_EQ(Cell(grid, 1, 4, line)->GetBackColor(), RGB(192, 192, 192));
        }
        EXPECT_EQ(Cell(grid, 1, 3, 0)->GetKind(), CELL_EDIT);
        grid->SetCurrentCell(1, 4, 0);
        d.OnEqualSizes();
        d.OnEvenGrade();
        grid->SetCellText(1, 4, 0, "1");
        d.OnGridTextChanged(grid);
        EXPECT_EQ(m_d1, (std::vector<int>{4000, 5000, 7000}));
        // An open column does grade: every size takes the current cell's.
        grid->SetCurrentCell(1, 3, 2);
        d.OnEqualSizes();
        EXPECT_EQ(m_w2, (std::vector<int>{800, 800, 800}));
        d.OnOK();
    });
    EXPECT_EQ(m_d1, (std::vector<int>{4000, 5000, 7000}));
}

// A measured length finer than the unit's precision keeps its exact value in
// a locked column after OK (its cell shows it rounded).
TEST_F(TaperedDartDlg, ALockedColumnKeepsMeasuredValuesExactly) {
    g_LengthUnit = 2;  // centimetres
    m_d2 = {9001, 10003, 11007};
    CTaperedDartDlg dlg;
    dlg.m_bInUse[TDART_D2] = 0;
    Run(dlg, [&](CTaperedDartDlg& d, CScriptDialogSite&) { d.OnOK(); });
    EXPECT_EQ(m_d2, (std::vector<int>{9001, 10003, 11007}));
}

// A pasted range writes cells one notice at a time; after each the four
// columns' values and steps agree, in either display.
TEST_F(TaperedDartDlg, PastedCellsLeaveValuesAndStepsAgreeing) {
    for (int stepDisplay : {0, 1}) {
        SCOPED_TRACE(stepDisplay);
        m_w1 = {1000, 1200, 1400};
        m_d2 = {9000, 10000, 11000};
        CTaperedDartDlg dlg;
        Run(dlg, [&](CTaperedDartDlg& d, CScriptDialogSite& site) {
            CSizeValueGrid* grid = d.GetGrid();
            site.SetCheck(IDC_TDART_GRADE_STEPS, stepDisplay);
            d.OnGradeSteps();
            for (int line = 0; line < 3; ++line) {
                if (stepDisplay && line == 1) continue;  // the base step is not pasted
                grid->SetCellText(1, 2, line, "3");
                grid->SetCellText(1, 5, line, "4");
                d.OnGridRangeInput(grid, 1, 5, line);
                for (int c = 0; c < TDART_COLUMNS; ++c) {
                    const std::vector<int>* values[] = {&m_w1, &m_w2, &m_d1, &m_d2};
                    EXPECT_EQ(d.GetSteps(c), Steps(*values[c])) << "column " << c << " line " << line;
                }
            }
            d.OnOK();
        });
        if (stepDisplay) {
            EXPECT_EQ(m_w1, (std::vector<int>{1500, 1200, 1500}));
            EXPECT_EQ(m_d2, (std::vector<int>{10400, 10000, 10400}));
        } else {
            EXPECT_EQ(m_w1, (std::vector<int>{300, 300, 300}));
            EXPECT_EQ(m_d2, (std::vector<int>{400, 400, 400}));
        }
    }
}

// Text that is no number or beyond what a model value may hold reads as 0.
TEST_F(TaperedDartDlg, CellsWithoutAModelLengthReadAsZero) {
    for (const char* text : {"abc", "1e30", "inf", "nan", "99999999"}) {
        SCOPED_TRACE(text);
        m_w2 = {600, 700, 800};
        CTaperedDartDlg dlg;
        Run(dlg, [&](CTaperedDartDlg& d, CScriptDialogSite&) {
            CSizeValueGrid* grid = d.GetGrid();
            grid->SetCurrentCell(1, 3, 0);
            grid->SetCellText(1, 3, 0, text);
            d.OnGridTextChanged(grid);
            EXPECT_EQ(m_w2[0], 0);
            d.OnOK();
        });
        EXPECT_EQ(m_w2, (std::vector<int>{0, 700, 800}));
    }
}

// Several size groups show "all groups" and narrower columns; a dart off the
// border gets no overlap choice; the modes come from the settings.
TEST_F(TaperedDartDlg, GroupsOverlapAndModesFollowTheCaller) {
    MakeStyle({"A", "A", "B"}, 1);
    g_MatchNotchValue1 = 2;
    g_MatchNotchValue2 = 1;
    CTaperedDartDlg dlg;
    dlg.m_bOverlapEnabled = 0;
    const int result = Run(dlg, [&](CTaperedDartDlg& d, CScriptDialogSite& site) {
        EXPECT_TRUE(site.Control(IDC_TDART_ALL_GROUPS).visible);
        EXPECT_EQ(d.GetGrid()->GetRowCount(), 3);
        EXPECT_EQ(d.GetGrid()->GetCellText(2, 3, 0), LengthToTextCurrent(800));
        for (int id : {IDC_TDART_OVERLAP_GROUP, IDC_TDART_OVERLAP_NONE, IDC_TDART_OVERLAP_CW, IDC_TDART_OVERLAP_CCW})
            EXPECT_FALSE(site.Control(id).enabled) << id;
        EXPECT_TRUE(site.Control(IDC_TDART_PROCESS_DRILL).enabled);
        EXPECT_EQ(site.GetCheck(IDC_TDART_PROCESS_CUT), 1);
        EXPECT_EQ(site.GetCheck(IDC_TDART_OVERLAP_CW), 1);
        site.SetCheck(IDC_TDART_PROCESS_CUT, 0);
        site.SetCheck(IDC_TDART_PROCESS_NONE, 1);
        d.OnOK();
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dlg.m_nProcessMode, 1);
    EXPECT_EQ(dlg.m_nOverlapMode, 1);
}

// Notch attributes changed here become the program's defaults for the next
// notch; drill attributes stay the dart's own.
TEST_F(TaperedDartDlg, NotchAttributesBecomeDefaultsDrillAttributesDoNot) {
    g_DartPunchTip = 10000;  // 1 mm
    const int tipSetting = g_DartPunchTip, radiusSetting = g_DrillRadius, command = g_DrillCommand;
    CTaperedDartDlg dlg;
    EXPECT_EQ(dlg.m_drill.tip, 100);
    Run(dlg, [&](CTaperedDartDlg& d, CScriptDialogSite&) {
        m_runner.ExpectDialog<CDartDrillDlg>(IDD_DART_DRILL, [](CDartDrillDlg& drill, CScriptDialogSite& site) {
            EXPECT_EQ(site.GetText(IDC_DDRILL_TIP), LengthToTextCurrent(100));
            site.SetCheck(IDC_DDRILL_DRILL, 0);
            site.SetCheck(IDC_DDRILL_M44, 1);
            site.SetText(IDC_DDRILL_TIP, "2.5");
            site.SetText(IDC_DDRILL_RADIUS, "0.8");
            drill.OnOK();
        });
        d.OnDrillAttributes();
        m_runner.ExpectDialog<CNotchDlg>(IDD_NOTCH, [](CNotchDlg& n, CScriptDialogSite& site) {
            site.SetCurSel(IDC_NOTCH_TYPE, 3);  // I
            site.SetCurSel(IDC_NOTCH_COMMAND, 1);
            site.SetText(IDC_NOTCH_DEPTH, "6");
            site.SetText(IDC_NOTCH_WIDTH, "1.5");
            n.OnOK();
        });
        d.OnNotchAttributes();
        d.OnOK();
    });
    EXPECT_EQ(dlg.m_drill.operation, 3);
    EXPECT_EQ(dlg.m_drill.tip, 250);
    EXPECT_EQ(dlg.m_drill.radius, 80);
    EXPECT_EQ(g_DartPunchTip, tipSetting);
    EXPECT_EQ(g_DrillRadius, radiusSetting);
    EXPECT_EQ(g_DrillCommand, command);
    EXPECT_EQ(dlg.m_nNotchType, 4);
    EXPECT_EQ(g_NotchType, 4);
    EXPECT_EQ(g_NotchCommand, 1);
    EXPECT_EQ(g_NotchDepth, 60000);
    EXPECT_EQ(g_NotchWidth, 15000);
}
