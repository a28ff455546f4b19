// The V-dart dialog without its window: the W and D grid over the size
// groups edits the caller's arrays in place and previews after each change,
// grade steps lock the base size, "sizes equal" and "even grade" act only on
// an open editor and follow "all groups", a dart along a line shows the leg
// choice with a grey read-only depth column, the raise can be disabled, and
// the dart drill-hole dialog keeps what no choice of its own replaces.
#include "tooldialogs/VDartDlg.h"

#include "model/CurrentUnits.h"
#include "model/ModelDocument.h"
#include "model/ModelSettings.h"
#include "model/elements/GStyle.h"
#include "platform/ResourceStrings.h"
#include "platform/ScriptDialogRunner.h"
#include "settings/ToolSettings.h"
#include "settings/ViewSettings.h"
#include "tooldialogs/NotchDlg.h"
#include "widgets/grid/GridCell.h"
#include "widgets/grid/GridRow.h"
#include "widgets/grid/SizeValueGrid.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vdartdlg {

class VDartStyleDocument : public CModelDocument {
public:
    void PushUndo() override {}
    CGStyle* GetStyle() const override { return m_pStyle; }
    CGStyle* m_pStyle = nullptr;
};

class VDartDlg : public ::testing::Test {
protected:
    void SetUp() override {
        ResetModelSettings();
        g_LengthUnit = 3;  // millimetres
        SetModelDocument(&m_doc);
        m_runner.SetExchangesData(true);
        UseGroups(false);
    }
    void TearDown() override { SetModelDocument(nullptr); }
    // Three sizes, the middle one the base; with groups, the third size is a
    // group of its own (with a fourth size in it when asked).
    void UseGroups(bool two, bool fourth = false) {
        m_style = std::make_unique<CGStyle>("", "test", "", "", "", CGStyle::kCurrentVersion, 100);
        m_style->InsertSize(0, "S", RGB(0, 0, 0), 1, "A", 0);
        m_style->InsertSize(1, "M", RGB(0, 0, 0), 1, "A", 1);
        m_style->InsertSize(2, "L", RGB(0, 0, 0), 1, two ? "B" : "A", two ? 1 : 0);
        if (fourth) m_style->InsertSize(3, "XL", RGB(0, 0, 0), 1, "B", 0);
        m_style->SetBaseSize(1);
        m_doc.m_pStyle = m_style.get();
    }
    int Run(CVDartDlg& dlg, std::function<void(CVDartDlg&, CScriptDialogSite&)> script) {
        dlg.m_fnPreview = [this] { ++m_previews; };
        m_runner.ExpectDialog<CVDartDlg>(IDD_VDART, script);
        const int result = dlg.DoModal();
        EXPECT_TRUE(m_runner.Problems().empty());
        return result;
    }
    // A click on a cell opens its editor, as the user's does.
    static void OpenEditor(CSizeValueGrid* grid, int row, int col, int line) {
        const CRect r = grid->GetRow(row)->GetCell(col + 1, line + 1)->GetRect();
        const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
        grid->OnLButtonDown(x, y);
        grid->OnLButtonUp(x, y);
    }
    static void Type(CVDartDlg& d, int row, int col, int line, const std::string& text) {
        d.GetGrid()->SetCurrentCell(row, col, line);
        d.GetGrid()->SetCellText(row, col, line, text);
        d.OnGridTextChanged(d.GetGrid());
    }

    std::unique_ptr<CGStyle> m_style;
    VDartStyleDocument m_doc;
    CScriptDialogRunner m_runner;
    int m_previews = 0;
    std::vector<int> m_widths{0, 0, 0}, m_depths{9000, 10000, 11000};
};

// One group: "all groups" hidden and 68-pixel columns; with two groups it
// shows and the columns are 52 pixels. Each typed width reaches the caller's
// array and the preview at once; a cell that reads as no model length is 0.
TEST_F(VDartDlg, GridEditsTheCallersArraysAndPreviewsEachEdit) {
    for (const bool twoGroups : {false, true}) {
        SCOPED_TRACE(twoGroups ? "two groups" : "one group");
        UseGroups(twoGroups);
        m_widths = {0, 0, 0};
        m_previews = 0;
        CVDartDlg dlg;
        dlg.Setup(&m_widths, &m_depths, 1, 0, 0, 0, nullptr, 1, 1);
        const int result = Run(dlg, [&](CVDartDlg& d, CScriptDialogSite& site) {
            EXPECT_EQ(site.Control(IDC_VDART_ALL_GROUPS).visible, twoGroups);
            EXPECT_FALSE(site.Control(IDC_VDART_LEG_FIRST_PICTURE).visible);
            CSizeValueGrid* grid = d.GetGrid();
            EXPECT_EQ(grid->GetRowCount(), twoGroups ? 3 : 2);
            EXPECT_EQ(grid->GetRow(0)->GetCell(3, 1)->GetRect().Width(), twoGroups ? 52 : 68);
            EXPECT_EQ(grid->GetCellText(0, 2, 0), LoadResString(IDS_VDART_WIDTH));
            EXPECT_EQ(grid->GetCellText(0, 3, 0), LoadResString(IDS_VDART_DEPTH));
            EXPECT_EQ(grid->GetCellText(1, 3, 1), LengthToTextCurrent(10000));
            const int before = m_previews;
            Type(d, 1, 2, 1, "20");
            EXPECT_EQ(m_widths, (std::vector<int>{0, 2000, 0}));
            EXPECT_GT(m_previews, before);
            Type(d, 1, 2, 0, "1e999");
            Type(d, 1, 3, 0, "abc");
            EXPECT_EQ(m_widths[0], 0);
            EXPECT_EQ(m_depths[0], 0);
            d.OnCancel();
        });
        // The arrays are the caller's: edits stay after Cancel.
        EXPECT_EQ(result, IDCANCEL);
        EXPECT_EQ(m_widths[1], 2000);
        m_depths = {9000, 10000, 11000};
    }
}

// Grade steps: the base reads 0 and is locked; a typed step moves only its
// size's value; back to values shows the absolute lengths again.
TEST_F(VDartDlg, GradeStepsLockTheBaseSize) {
    m_widths = {1800, 2000, 2300};
    CVDartDlg dlg;
    dlg.Setup(&m_widths, &m_depths, 0, 0, 0, 0, nullptr, 1, 1);
    const int result = Run(dlg, [&](CVDartDlg& d, CScriptDialogSite& site) {
        CSizeValueGrid* grid = d.GetGrid();
        site.SetCheck(IDC_VDART_GRADE_STEPS, 1);
        d.OnGradeSteps();
        EXPECT_EQ(grid->GetBaseLineEditable(), 0);
        EXPECT_EQ(grid->GetCellText(1, 2, 1), LengthToTextCurrent(0));
        EXPECT_EQ(grid->GetCellText(1, 2, 2), LengthToTextCurrent(300));
        EXPECT_EQ(grid->GetCellText(1, 3, 0), LengthToTextCurrent(-1000));
        Type(d, 1, 2, 2, LengthToTextCurrent(500));
        EXPECT_EQ(m_widths, (std::vector<int>{1800, 2000, 2500}));
        site.SetCheck(IDC_VDART_GRADE_STEPS, 0);
        d.OnGradeSteps();
        EXPECT_EQ(grid->GetBaseLineEditable(), 1);
        EXPECT_EQ(grid->GetCellText(1, 2, 2), LengthToTextCurrent(2500));
        d.OnOK();
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(m_widths, (std::vector<int>{1800, 2000, 2500}));
    EXPECT_EQ(dlg.m_widthSteps, (std::vector<int>{-200, 0, 500}));
}

// "Sizes equal" with no editor open does nothing; on an open width cell it
// gives its group the edited value or zeroes its group's steps ("all
// groups": every group the value, or every group's steps zero with the group
// bases keeping theirs). "Even
// grade" spreads the grading from the edited size.
TEST_F(VDartDlg, EqualAndEvenGradeActOnTheOpenEditor) {
    struct Case {
        const char* name;
        bool steps;
        int allGroups;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"values, own group", false, 0, {2300, 2300, 3000, 3500}},
        {"values, all groups", false, 1, {2300, 2300, 2300, 2300}},
        {"steps, own group", true, 0, {2000, 2000, 3000, 3500}},
        {"steps, all groups", true, 1, {2000, 2000, 3000, 3000}},
    };
    UseGroups(true, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_widths = {1000, 2000, 3000, 3500};
        CVDartDlg dlg;
        dlg.Setup(&m_widths, &m_depths, c.allGroups, 0, 0, 0, nullptr, 1, 1);
        Run(dlg, [&](CVDartDlg& d, CScriptDialogSite& site) {
            CSizeValueGrid* grid = d.GetGrid();
            if (c.steps) {
                site.SetCheck(IDC_VDART_GRADE_STEPS, 1);
                d.OnGradeSteps();
            }
            grid->SetCurrentCell(1, 2, 0);
            grid->HideInPlace();
            d.OnEqualSizes();
            EXPECT_EQ(m_widths, (std::vector<int>{1000, 2000, 3000, 3500})) << "no editor";
            if (!c.steps) Type(d, 1, 2, 1, LengthToTextCurrent(2300));
            OpenEditor(grid, 1, 2, c.steps ? 0 : 1);
            ASSERT_EQ(grid->IsEditing(), 1);
            d.OnEqualSizes();
            d.OnOK();
        });
        EXPECT_EQ(m_widths, c.expected);
    }
    // Even grade from the largest size of a one-group style.
    UseGroups(false);
    m_widths = {1000, 2000, 2600};
    CVDartDlg dlg;
    dlg.Setup(&m_widths, &m_depths, 0, 0, 0, 0, nullptr, 1, 1);
    Run(dlg, [&](CVDartDlg& d, CScriptDialogSite&) {
        OpenEditor(d.GetGrid(), 1, 2, 2);
        d.OnEvenGrade();
        d.OnOK();
    });
    EXPECT_EQ(m_widths, (std::vector<int>{1400, 2000, 2600}));
}

// Along a line: the leg choice and its pictures show, the depth column is
// grey and read-only and keeps the measured lengths unrounded, and a new leg
// choice previews at once. Measured widths (two control points) are kept the
// same way and the raise is cleared and disabled.
TEST_F(VDartDlg, LineModeAndMeasuredColumns) {
    const auto* line = reinterpret_cast<const CGDPLine*>(&m_doc);  // only its presence counts
    m_depths = {8013, 8061, 8107};  // not whole hundredths of a millimetre
    const std::vector<int> measured = m_depths;
    {
        CVDartDlg dlg;
        dlg.Setup(&m_widths, &m_depths, 1, 1, 2, 1, line, 1, 0);
        const int result = Run(dlg, [&](CVDartDlg& d, CScriptDialogSite& site) {
            EXPECT_TRUE(site.Control(IDC_VDART_LEG_GROUP).visible);
            EXPECT_TRUE(site.Control(IDC_VDART_LEG_SECOND_PICTURE).visible);
            EXPECT_TRUE(site.Control(IDC_VDART_RAISE).enabled);
            EXPECT_EQ(site.GetCheck(IDC_VDART_LEG_CENTRE), 1);
            EXPECT_EQ(site.GetCheck(IDC_VDART_HANDLE_NONE), 1);
            EXPECT_EQ(site.GetCheck(IDC_VDART_OVERLAP_ACW), 1);
            CSizeValueGrid* grid = d.GetGrid();
            const CGridCell* depth = grid->GetRow(1)->GetCell(4, 2);
            EXPECT_EQ(depth->GetKind(), CELL_READ_ONLY);
            EXPECT_EQ(depth->GetBackColor(), RGB(192, 192, 192));
            const int before = m_previews;
            site.SetCheck(IDC_VDART_LEG_CENTRE, 0);
            site.SetCheck(IDC_VDART_LEG_SECOND, 1);
            d.OnLegMode();
            EXPECT_EQ(d.m_nLegMode, 2);
            EXPECT_GT(m_previews, before);
            Type(d, 1, 2, 1, "20");
            d.OnOK();
        });
        EXPECT_EQ(result, IDOK);
        EXPECT_EQ(dlg.m_nLegMode, 2);
        EXPECT_EQ(dlg.m_bRaise, 1);
        EXPECT_EQ(m_depths, measured);
    }
    {
        std::vector<int> widths{2013, 2061, 2107};
        CVDartDlg dlg;
        dlg.Setup(&widths, &m_depths, 1, 0, 0, 1, nullptr, 0, 1);
        dlg.m_bRaiseDisabled = 1;
        Run(dlg, [&](CVDartDlg& d, CScriptDialogSite& site) {
            EXPECT_FALSE(site.Control(IDC_VDART_RAISE).enabled);
            EXPECT_EQ(site.GetCheck(IDC_VDART_RAISE), 0);
            EXPECT_FALSE(site.Control(IDC_VDART_LEG_GROUP).visible);
            site.SetCheck(IDC_VDART_RAISE, 1);  // a disabled box cannot choose it
            d.OnOK();
        });
        EXPECT_EQ(dlg.m_bRaise, 0);
        EXPECT_EQ(widths, (std::vector<int>{2013, 2061, 2107}));
    }
}

// The attribute buttons: the notch dialog opens on the dart's notch values
// and gives them back; the drill-hole dialog opens with no operation chosen
// for an unknown one (7), keeps it when none is chosen, keeps every value on
// Cancel and takes the typed lengths on OK.
TEST_F(VDartDlg, AttributeDialogsCarryTheDartsValues) {
    CVDartDlg dlg;
    dlg.Setup(&m_widths, &m_depths, 1, 0, 0, 0, nullptr, 1, 1);
    dlg.m_nDrillOperation = 7;
    dlg.m_nNotchType = 3;
    const int radius = dlg.m_nDrillRadius;
    m_runner.ExpectDialog<CVDartDlg>(IDD_VDART, [&](CVDartDlg& d, CScriptDialogSite&) {
        d.OnDrillAttributes();
        EXPECT_EQ(d.m_nDrillApex, SettingToUnits(g_DartPunchTip));
        d.OnDrillAttributes();
        d.OnNotchAttributes();
        d.OnOK();
    });
    m_runner.ExpectDialog<CDartDrillDlg>(IDD_DART_DRILL, [](CDartDrillDlg& d, CScriptDialogSite& site) {
        for (int id : {IDC_DDRILL_DRILL, IDC_DDRILL_DRAW_ONLY, IDC_DDRILL_M43, IDC_DDRILL_M44, IDC_DDRILL_M45})
            EXPECT_EQ(site.GetCheck(id), 0);
        site.SetText(IDC_DDRILL_TIP, "30");
        d.OnCancel();
    });
    m_runner.ExpectDialog<CDartDrillDlg>(IDD_DART_DRILL, [](CDartDrillDlg& d, CScriptDialogSite& site) {
        site.SetText(IDC_DDRILL_TIP, "20");
        site.SetText(IDC_DDRILL_RADIUS, "1e999");
        d.OnOK();
    });
    m_runner.ExpectDialog<CNotchDlg>(IDD_NOTCH, [](CNotchDlg& d, CScriptDialogSite& site) {
        EXPECT_EQ(d.m_nType, 2);
        site.SetCurSel(IDC_NOTCH_TYPE, 4);
        site.SetText(IDC_NOTCH_DEPTH, "8");
        d.OnOK();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(m_runner.Problems().empty());
    EXPECT_EQ(dlg.m_nDrillOperation, 7);
    EXPECT_EQ(dlg.m_nDrillApex, 2000);
    EXPECT_EQ(dlg.m_nDrillRadius, radius);
    EXPECT_EQ(dlg.m_nNotchType, 5);
    EXPECT_EQ(dlg.m_nNotchDepth, 800);
}

}  // namespace vdartdlg
