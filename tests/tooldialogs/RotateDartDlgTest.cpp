// The rotate-dart dialog without windows: W and D per size from the tool's
// arrays; a width typed in a size goes to the tool at once and the depths it
// reports come back into the grid; the base size's width first sets the
// others' through the tool; a depth alone changes nothing on the piece; the
// radios start from the settings, which the dialog never writes.
#include "tooldialogs/darts/RotateDartDlg.h"

#include "common/GroupedStyle.h"
#include "model/CurrentUnits.h"
#include "model/ModelDocument.h"
#include "model/ModelSettings.h"
#include "model/elements/GStyle.h"
#include "platform/ResourceStrings.h"
#include "platform/ScriptDialogRunner.h"
#include "settings/ToolSettings.h"
#include "settings/ViewSettings.h"
#include "tooldialogs/VDartDlg.h"
#include "widgets/grid/ColumnWidths.h"
#include "widgets/grid/SizeValueGrid.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

namespace {

class RotateStyleDocument : public CModelDocument {
public:
    void PushUndo() override {}
    CGStyle* GetStyle() const override { return m_pStyle; }
    CGStyle* m_pStyle = nullptr;
};

// As the tool does: widths made non-negative, each size's depth half its
// width plus 10 mm; the base size's width spread 1 mm a size.
class CRecordingRotateTool : public CRotateDartOwner {
public:
    void ApplyDartWidths(std::vector<int>& widths, std::vector<int>& depths) override {
        m_calls.push_back("apply");
        for (std::size_t k = 0; k < widths.size() && k < depths.size(); ++k) {
            widths[k] = std::abs(widths[k]);
            depths[k] = widths[k] / 2 + 1000;
        }
    }
    void PropagateBaseWidth(int size, std::vector<int>& widths) override {
        m_calls.push_back("spread " + std::to_string(size));
        for (std::size_t k = 0; k < widths.size(); ++k)
            widths[k] = widths[static_cast<std::size_t>(size)] + 100 * (static_cast<int>(k) - size);
    }
    std::vector<std::string> m_calls;
};

class RotateDartDlg : public ::testing::Test {
protected:
    void SetUp() override {
        ResetModelSettings();
        g_LengthUnit = 3;  // millimetres
        m_previous = SetDialogRunner(&m_runner);
        m_runner.SetExchangesData(true);
        SetModelDocument(&m_doc);
        m_style = MakeGroupedStyle({"", "", ""}, 1);
        m_doc.m_pStyle = m_style.get();
        m_handling = g_MatchNotchValue1;
        m_overlap = g_MatchNotchValue2;
    }
    void TearDown() override {
        g_MatchNotchValue1 = m_handling;
        g_MatchNotchValue2 = m_overlap;
        SetDialogRunner(m_previous);
        SetModelDocument(nullptr);
    }
    int Run(CRotateDartDlg& dlg, const std::function<void(CRotateDartDlg&, CSizeValueGrid&, CScriptDialogSite&)>& script) {
        m_runner.ExpectDialog<CRotateDartDlg>(IDD_ROTATE_DART, [&](CRotateDartDlg& d, CScriptDialogSite& site) {
            ASSERT_NE(d.GetGrid(), nullptr);
            script(d, *d.GetGrid(), site);
        });
        const int result = dlg.DoModal();
        EXPECT_TRUE(m_runner.Problems().empty());
        return result;
    }
    static void TypeCell(CRotateDartDlg& d, CSizeValueGrid& grid, int col, int line, const char* text) {
        grid.SetCurrentCell(1, col, line);
        grid.SetCellText(1, col, line, text);
        d.OnGridTextChanged(&grid);
    }

    std::unique_ptr<CGStyle> m_style;
    RotateStyleDocument m_doc;
    CScriptDialogRunner m_runner;
    CDialogRunner* m_previous = nullptr;
    CRecordingRotateTool m_tool;
    int m_handling = 0, m_overlap = 0;
};

}  // namespace

TEST_F(RotateDartDlg, WidthsGoToTheToolAndTheDepthsComeBack) {
    CRotateDartDlg dlg(&m_tool);
    dlg.m_W = {2000, 2200, 2400};
    dlg.m_D = {9000, 9100, 9200};
    const int result = Run(dlg, [&](CRotateDartDlg& d, CSizeValueGrid& grid, CScriptDialogSite&) {
        EXPECT_EQ(grid.GetCellText(0, 1, 0), LoadResString(20148));
        EXPECT_EQ(grid.GetCellText(0, 2, 0), LoadResString(IDS_VDART_WIDTH));
        EXPECT_EQ(grid.GetCellText(0, 3, 0), LoadResString(IDS_VDART_DEPTH));
        EXPECT_EQ(grid.GetCellText(1, 2, 2), "24");
        EXPECT_EQ(grid.GetCellText(1, 3, 0), "90");
        // A depth alone is kept for later and reaches nobody.
        TypeCell(d, grid, 3, 0, "50");
        EXPECT_TRUE(m_tool.m_calls.empty());
        EXPECT_EQ(d.m_D[0], 5000);
        // A width of a size that is not the base: that size only, and the
        // tool's depths shown at once.
        TypeCell(d, grid, 2, 2, "-30");
        EXPECT_EQ(m_tool.m_calls, (std::vector<std::string>{"apply"}));
        EXPECT_EQ(d.m_W, (std::vector<int>{2000, 2200, 3000}));
        EXPECT_EQ(grid.GetCellText(1, 2, 2), "30");
        EXPECT_EQ(grid.GetCellText(1, 3, 2), "25");
        EXPECT_EQ(grid.GetCellText(1, 3, 0), "20");
        // The base size's width: applied, spread to the others, applied again.
        m_tool.m_calls.clear();
        TypeCell(d, grid, 2, 1, "40");
        EXPECT_EQ(m_tool.m_calls, (std::vector<std::string>{"apply", "spread 1", "apply"}));
        EXPECT_EQ(d.m_W, (std::vector<int>{3900, 4000, 4100}));
        EXPECT_EQ(grid.GetCellText(1, 2, 0), "39");
        EXPECT_EQ(grid.GetCellText(1, 3, 2), "30.5");
        // Typed over a range: every cell read, the widths applied.
        m_tool.m_calls.clear();
        grid.SetCellText(1, 2, 0, "10");
        grid.SetCellText(1, 2, 1, "10");
        d.OnGridRangeInput(&grid, 1, 2, 0);
        EXPECT_EQ(m_tool.m_calls, (std::vector<std::string>{"apply"}));
        EXPECT_EQ(d.m_W, (std::vector<int>{1000, 1000, 4100}));
        EXPECT_EQ(grid.GetCellText(1, 3, 1), "15");
        d.OnOK();
    });
    EXPECT_EQ(result, IDOK);
}

// The four columns stand 48 pixels wide, with one size group or several
// (with one the grid shows no group column).
TEST_F(RotateDartDlg, TheFourColumnsAreNarrowWithAnyNumberOfGroups) {
    const struct {
        std::vector<std::string> groups;
        std::vector<int> widths;
    } cases[] = {
        {{"", "", ""}, {0, 48, 48, 48}},
        {{"A", "B", "B"}, {48, 48, 48, 48}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.groups[0].empty() ? "one group" : "two groups");
        m_style = MakeGroupedStyle(c.groups, 1);
        m_doc.m_pStyle = m_style.get();
        CRotateDartDlg dlg(&m_tool);
        std::vector<int> widths;
        Run(dlg, [&](CRotateDartDlg& d, CSizeValueGrid& grid, CScriptDialogSite&) {
            widths = TitleColumnWidths(grid);
            d.OnCancel();
        });
        EXPECT_EQ(widths, c.widths);
    }
}

TEST_F(RotateDartDlg, ACellTypedInAnotherFormKeepsItsText) {
    CRotateDartDlg dlg(&m_tool);
    dlg.m_W = {2000, 2000, 2000};
    dlg.m_D = {2000, 2000, 2000};
    Run(dlg, [&](CRotateDartDlg& d, CSizeValueGrid& grid, CScriptDialogSite&) {
        grid.SetCellText(1, 2, 0, "20.00");
        d.FillGrid();
        EXPECT_EQ(grid.GetCellText(1, 2, 0), "20.00");
        grid.SetCellText(1, 2, 0, "");
        d.FillGrid();
        EXPECT_EQ(grid.GetCellText(1, 2, 0), "20");
        d.OnCancel();
    });
}

TEST_F(RotateDartDlg, RadiosStartFromTheSettingsAndOkTakesTheChoice) {
    const struct {
        int handling, overlap;
        int pick;  // a handling radio chosen in the dialog, or 0
        int wantHandling, wantOverlap;
    } cases[] = {
        {1, 2, 0, 1, 2},
        {1, 2, IDC_VDART_HANDLE_CUT, 2, 2},
        // Outside 0 to 2: no radio chosen, and OK keeps the value.
        {7, -1, 0, 7, -1},
        {7, -1, IDC_VDART_HANDLE_DRILL, 0, -1},
    };
    for (const auto& c : cases) {
        g_MatchNotchValue1 = c.handling;
        g_MatchNotchValue2 = c.overlap;
        CRotateDartDlg dlg(&m_tool);
        const int result = Run(dlg, [&](CRotateDartDlg& d, CSizeValueGrid&, CScriptDialogSite& site) {
            EXPECT_EQ(site.GetCheck(IDC_VDART_HANDLE_NONE), c.handling == 1);
            EXPECT_EQ(site.GetCheck(IDC_VDART_OVERLAP_ACW), c.overlap == 2);
            EXPECT_EQ(site.GetCheck(IDC_VDART_HANDLE_DRILL) + site.GetCheck(IDC_VDART_HANDLE_NONE) +
                          site.GetCheck(IDC_VDART_HANDLE_CUT),
                      c.handling >= 0 && c.handling <= 2 ? 1 : 0);
            if (c.pick) {
                for (int id : {IDC_VDART_HANDLE_DRILL, IDC_VDART_HANDLE_NONE, IDC_VDART_HANDLE_CUT})
                    site.SetCheck(id, id == c.pick);
            }
            d.OnOK();
        });
        EXPECT_EQ(result, IDOK);
        EXPECT_EQ(dlg.m_nHandling, c.wantHandling) << c.handling << " " << c.pick;
        EXPECT_EQ(dlg.m_nOverlap, c.wantOverlap);
        EXPECT_EQ(g_MatchNotchValue1, c.handling) << "the setting is not written";
        // Without widths from the tool every size shows 0.
        EXPECT_EQ(dlg.m_W, (std::vector<int>{0, 0, 0}));
        EXPECT_EQ(dlg.m_D, (std::vector<int>{0, 0, 0}));
    }
}
