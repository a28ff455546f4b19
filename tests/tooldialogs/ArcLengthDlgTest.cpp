// The arc length dialog without its window: angles and circumferences from
// lengths and radii and back, the one row of the drafting area, the per-size
// grid with grade steps (the base size's line grey and locked), even grading
// and equal sizes, the preview value and what OK hands back.
#include "tooldialogs/curves/ArcLengthDlg.h"

#include "model/CurrentUnits.h"
#include "model/ModelDocument.h"
#include "model/ModelSettings.h"
#include "model/elements/GStyle.h"
#include "platform/ScriptDialogRunner.h"
#include "settings/ViewSettings.h"
#include "widgets/grid/SizeValueGrid.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>

namespace {

class ArcStyleDocument : public CModelDocument {
public:
    void PushUndo() override {}
    CGStyle* GetStyle() const override { return m_pStyle; }
    CGStyle* m_pStyle = nullptr;
};

class CArcOwner : public CArcLengthOwner {
public:
    int IsArcLengthMode() const override { return m_bArc; }
    int IsPerSize() const override { return m_bPerSize; }
    std::vector<int> GetArcRadii() const override { return m_radii; }
    void SetPreviewValue(int value) override { m_previews.push_back(value); }
    int m_bArc = 1;
    int m_bPerSize = 1;
    std::vector<int> m_radii{1000, 1000, 1000};
    std::vector<int> m_previews;
};

class ArcLengthDlg : public ::testing::Test {
protected:
    void SetUp() override {
        ResetModelSettings();
        g_LengthUnit = 3;  // millimetres
        m_style = std::make_unique<CGStyle>("", "test", "", "", "", CGStyle::kCurrentVersion, 100);
        for (int i = 0; i < 3; ++i) m_style->InsertSize(i, "S" + std::to_string(i), 0, 1, "", 0);
        m_style->SetBaseSize(1);
        m_doc.m_pStyle = m_style.get();
        SetModelDocument(&m_doc);
        m_previous = SetDialogRunner(&m_runner);
    }
    void TearDown() override {
        SetDialogRunner(m_previous);
        SetModelDocument(nullptr);
    }
    // Runs the dialog on the values; the script acts on it before it closes.
    int Run(CArcLengthDlg& dlg, std::function<void(CArcLengthDlg&, CScriptDialogSite&)> script) {
        m_runner.ExpectDialog<CArcLengthDlg>(IDD_ARC_LENGTH, [script](CArcLengthDlg& d, CScriptDialogSite& site) {
            script(d, site);
        });
        const int result = dlg.DoModal();
        EXPECT_TRUE(m_runner.Problems().empty());
        return result;
    }
    static void Edit(CArcLengthDlg& d, int row, int col, int line, const std::string& text) {
        d.GetGrid()->SetCurrentCell(row, col, line);
        d.GetGrid()->SetCellText(row, col, line, text);
        d.OnGridEdit();
    }

    std::unique_ptr<CGStyle> m_style;
    ArcStyleDocument m_doc;
    CScriptDialogRunner m_runner;
    CDialogRunner* m_previous = nullptr;
    CArcOwner m_owner;
};

TEST_F(ArcLengthDlg, DerivedValuesBothWays) {
    struct Case {
        const char* what;
        int arc;
        int radius;
        int value, derived;  // value to derived
        int typedDerived, back;  // derived to value
    } cases[] = {
        {"a circumference", 0, 0, 10000, 62831, 31415, 4999},
        {"an angle of 90.01 degrees, kept times 100", 1, 1000, 1571, 9001, 9000, 1570},
        // A size of radius 0 has no angle: 0 both ways.
        {"radius 0", 1, 0, 1571, 0, 9000, 0},
        {"beyond an int: saturated", 0, 0, INT_MAX, INT_MAX, INT_MAX, 341782637},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_owner.m_bArc = c.arc;
        m_owner.m_radii = {c.radius, c.radius, c.radius};
        CArcLengthDlg dlg(&m_owner);
        dlg.m_values = {c.value, c.value, c.value};
        Run(dlg, [&](CArcLengthDlg& d, CScriptDialogSite&) {
            EXPECT_EQ(d.Derived(c.value, 1), c.derived);
            EXPECT_EQ(d.FromDerived(c.typedDerived, 1), c.back);
            d.OnCancel();
        });
    }
    // Shown: 1571 mm-hundredths of arc on radius 1000 is 90.01 degrees.
    m_owner.m_bArc = 1;
    m_owner.m_radii = {1000, 1000, 1000};
    CArcLengthDlg dlg(&m_owner);
    dlg.m_values = {1571, 1571, 1571};
    Run(dlg, [&](CArcLengthDlg& d, CScriptDialogSite&) {
        EXPECT_EQ(d.GetGrid()->GetCellText(1, 3, 1), "90.01");
        d.OnCancel();
    });
}

TEST_F(ArcLengthDlg, TheDraftingAreaShowsTheBaseSizeOnlyAndEverySizeTakesItsValue) {
    m_owner.m_bPerSize = 0;
    m_owner.m_bArc = 0;
    CArcLengthDlg dlg(&m_owner);
    dlg.m_values = {10000, 10000, 10000};
    const int result = Run(dlg, [&](CArcLengthDlg& d, CScriptDialogSite& site) {
        EXPECT_EQ(d.GetGrid()->GetRowCount(), 2);
        EXPECT_EQ(d.GetGrid()->GetColorPick(), 0) << "a size's colour opens no chooser";
        EXPECT_EQ(d.GetGrid()->GetCellText(1, 1, 0), "S1");
        EXPECT_EQ(d.GetGrid()->GetCellText(1, 3, 0), LengthToTextCurrent(62831));
        for (int id : {IDC_ARC_EQUAL_SIZES, IDC_ARC_EVEN_GRADE, IDC_ARC_GRADE_STEPS, IDC_ARC_ALL_GROUPS})
            EXPECT_FALSE(site.Control(id).visible) << id;
        // A circumference typed gives the radius, and the preview takes it.
        Edit(d, 1, 3, 0, LengthToTextCurrent(31415));
        EXPECT_EQ(d.GetGrid()->GetCellText(1, 2, 0), LengthToTextCurrent(4999));
        ASSERT_FALSE(m_owner.m_previews.empty());
        EXPECT_EQ(m_owner.m_previews.back(), 4999);
        d.OnOK();
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dlg.m_values, (std::vector<int>{4999, 4999, 4999}));
}

TEST_F(ArcLengthDlg, PerSizeGradeStepsEvenGradingAndEqualSizes) {
    m_owner.m_bArc = 1;
    m_owner.m_radii = {1000, 2000, 3000};
    CArcLengthDlg dlg(&m_owner);
    dlg.m_values = {1000, 1500, 2600};
    dlg.m_nPreviewSize = 2;
    const int result = Run(dlg, [&](CArcLengthDlg& d, CScriptDialogSite& site) {
        CSizeValueGrid* grid = d.GetGrid();
        ASSERT_EQ(grid->GetRowCount(), 2);
        EXPECT_EQ(grid->GetColorPick(), 0);
        EXPECT_TRUE(site.Control(IDC_ARC_GRADE_STEPS).visible);
        EXPECT_FALSE(site.Control(IDC_ARC_ALL_GROUPS).visible) << "one group";
        // Grade steps: the base size reads 0, grey and locked.
        d.m_bGradeSteps = 1;
        d.OnGradeSteps();
        EXPECT_EQ(grid->GetCellText(1, 2, 0), LengthToTextCurrent(-500));
        EXPECT_EQ(grid->GetCellText(1, 2, 1), LengthToTextCurrent(0));
        EXPECT_EQ(grid->GetCellText(1, 2, 2), LengthToTextCurrent(1100));
        EXPECT_EQ(grid->GetBaseLineEditable(), 0);
        // Back to values, then "均 码" from the largest size: even steps of 1100.
        d.m_bGradeSteps = 0;
        d.OnGradeSteps();
        EXPECT_EQ(grid->GetBaseLineEditable(), 1);
        EXPECT_EQ(grid->GetCellText(1, 2, 0), LengthToTextCurrent(1000));
        grid->SetCurrentCell(1, 2, 2);
        d.OnEvenGrade();
        EXPECT_EQ(grid->GetCellText(1, 2, 0), LengthToTextCurrent(400));
        // "各码相等" from the base size.
        grid->SetCurrentCell(1, 2, 1);
        d.OnEqualSizes();
        for (int line = 0; line < 3; ++line) EXPECT_EQ(grid->GetCellText(1, 2, line), LengthToTextCurrent(1500));
        // An edit of the size being drawn reaches the preview; a negative value is made positive.
        Edit(d, 1, 2, 2, LengthToTextCurrent(-2000));
        ASSERT_FALSE(m_owner.m_previews.empty());
        EXPECT_EQ(m_owner.m_previews.back(), -2000);
        d.OnOK();
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dlg.m_values, (std::vector<int>{1500, 1500, 2000}));
}

}  // namespace
