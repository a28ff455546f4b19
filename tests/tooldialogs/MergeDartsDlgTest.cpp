// The merge darts dialog without windows: per size the old and the present
// width, the old column grey and closed to typing, sizes the tool does not
// list left empty; every edit hands the whole new-width array to the tool.
#include "tooldialogs/darts/MergeDartsDlg.h"

#include "common/GroupedStyle.h"
#include "model/CurrentUnits.h"
#include "model/ModelDocument.h"
#include "model/ModelSettings.h"
#include "model/elements/GStyle.h"
#include "platform/ResourceStrings.h"
#include "platform/ScriptDialogRunner.h"
#include "settings/ViewSettings.h"
#include "widgets/grid/GridCell.h"
#include "widgets/grid/GridRow.h"
#include "widgets/grid/SizeValueGrid.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>

namespace {

class MergeStyleDocument : public CModelDocument {
public:
    void PushUndo() override {}
    CGStyle* GetStyle() const override { return m_pStyle; }
    CGStyle* m_pStyle = nullptr;
};

// Records what it is given and, as the closing tool does, makes it non-negative.
class CRecordingWidthsTool : public CDartWidthsOwner {
public:
    void ApplyDartWidths(std::vector<int>& widths) override {
        for (int& w : widths) w = std::abs(w);
        m_calls.push_back(widths);
    }
    std::vector<std::vector<int>> m_calls;
};

using MergeScript = std::function<void(CMergeDartsDlg&, CSizeValueGrid&)>;

class MergeDartsDlg : public ::testing::Test {
protected:
    void SetUp() override {
        ResetModelSettings();
        g_LengthUnit = 3;  // millimetres
        m_previous = SetDialogRunner(&m_runner);
        m_runner.SetExchangesData(true);
        SetModelDocument(&m_doc);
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
    int Run(CMergeDartsDlg& dlg, const MergeScript& script) {
        m_runner.ExpectDialog<CMergeDartsDlg>(IDD_MERGE_DARTS, [&](CMergeDartsDlg& d, CScriptDialogSite&) {
            ASSERT_NE(d.GetGrid(), nullptr);
            script(d, *d.GetGrid());
        });
        const int result = dlg.DoModal();
        EXPECT_TRUE(m_runner.Problems().empty());
        return result;
    }
    // The edit of one cell as the grid reports it.
    static void TypeCell(CMergeDartsDlg& d, CSizeValueGrid& grid, int row, int col, int line, const char* text) {
        grid.SetCurrentCell(row, col, line);
        grid.SetCellText(row, col, line, text);
        d.OnGridTextChanged(&grid);
    }

    std::unique_ptr<CGStyle> m_style;
    MergeStyleDocument m_doc;
    CScriptDialogRunner m_runner;
    CDialogRunner* m_previous = nullptr;
    CRecordingWidthsTool m_tool;
};

}  // namespace

// One size group: every size a line of row 1; the old widths grey and closed
// to typing; a typed new width changes that size only and reaches the tool at
// once, a negative one as its size; edits outside the new-width column do
// nothing.
TEST_F(MergeDartsDlg, OneGroupEditsOneSizeAtOnce) {
    MakeStyle({"", "", ""}, 1);
    CMergeDartsDlg dlg(&m_tool);
    dlg.m_OldWidths = {2000, 2200, 2400};
    dlg.m_NewWidths = {1000, 1100, 1200};
    dlg.m_Sizes = {0, 1, 2};
    const int result = Run(dlg, [&](CMergeDartsDlg& d, CSizeValueGrid& grid) {
        EXPECT_EQ(grid.GetRowCount(), 2);
        EXPECT_EQ(grid.GetCellText(0, 2, 0), LoadResString(IDS_MERGE_DARTS_OLD_WIDTH));
        EXPECT_EQ(grid.GetCellText(0, 3, 0), LoadResString(IDS_MERGE_DARTS_NEW_WIDTH));
        EXPECT_EQ(grid.GetCellText(1, 2, 2), "24");
        EXPECT_EQ(grid.GetCellText(1, 3, 1), "11");
        for (int line = 0; line < 3; ++line) {
            const CGridCell* old = grid.GetRow(1)->GetCell(3, line + 1);
            EXPECT_EQ(old->GetBackColor(), RGB(192, 192, 192));
            EXPECT_EQ(old->GetKind(), CELL_READ_ONLY);
            EXPECT_NE(grid.GetRow(1)->GetCell(4, line + 1)->GetKind(), CELL_READ_ONLY);
        }
        TypeCell(d, grid, 1, 3, 2, "-5");
        ASSERT_EQ(m_tool.m_calls.size(), 1u);
        EXPECT_EQ(m_tool.m_calls[0], (std::vector<int>{1000, 1100, 500}));
        EXPECT_EQ(d.m_NewWidths, (std::vector<int>{1000, 1100, 500})) << "made non-negative by the tool";
        TypeCell(d, grid, 1, 2, 0, "7");
        TypeCell(d, grid, 1, 1, 0, "S9");
        EXPECT_EQ(m_tool.m_calls.size(), 1u) << "only the new widths are handed on";
        TypeCell(d, grid, 1, 3, 0, "abc");
        ASSERT_EQ(m_tool.m_calls.size(), 2u);
        EXPECT_EQ(m_tool.m_calls[1], (std::vector<int>{0, 1100, 500})) << "no number counts as 0";
        d.OnOK();
    });
    EXPECT_EQ(result, IDOK);
}

// Three groups: the second group's first line is the size after the first
// group's last; sizes the tool does not list show empty cells, and a typed
// range sends them as 0 with every other line read back.
TEST_F(MergeDartsDlg, GroupsCountSizesAcrossRowsAndUnlistedSizesStayEmpty) {
    MakeStyle({"A", "A", "B", "B", "C"}, 2);
    CMergeDartsDlg dlg(&m_tool);
    dlg.m_OldWidths = {1000, 1000, 1000, 1000, 1000};
    dlg.m_NewWidths = {900, 800, 700, 600, 500};
    dlg.m_Sizes = {0, 2, 3};
    const int result = Run(dlg, [&](CMergeDartsDlg& d, CSizeValueGrid& grid) {
        ASSERT_EQ(grid.GetRowCount(), 4);
        EXPECT_EQ(grid.GetCellText(1, 3, 0), "9");
        EXPECT_EQ(grid.GetCellText(1, 2, 1), "");
        EXPECT_EQ(grid.GetCellText(1, 3, 1), "");
        EXPECT_EQ(grid.GetCellText(2, 3, 1), "6");
        EXPECT_EQ(grid.GetCellText(3, 3, 0), "");
        TypeCell(d, grid, 2, 3, 0, "3");
        ASSERT_EQ(m_tool.m_calls.size(), 1u);
        EXPECT_EQ(m_tool.m_calls[0], (std::vector<int>{900, 800, 300, 600, 500}));
        grid.SetCellText(2, 3, 1, "4");
        d.OnGridRangeInput(&grid, 2, 3, 1);
        ASSERT_EQ(m_tool.m_calls.size(), 2u);
        EXPECT_EQ(m_tool.m_calls[1], (std::vector<int>{900, 0, 300, 400, 0}));
        d.OnCancel();
    });
    EXPECT_EQ(result, IDCANCEL);
}
