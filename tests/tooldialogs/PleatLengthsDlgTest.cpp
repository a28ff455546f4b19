// The pleat lengths dialog without its window: one grid line per size under
// its group, the lengths shown in the current unit and read back after OK as
// absolute values, and cells that hold no model length read as 0.
#include "tooldialogs/PleatLengthsDlg.h"

#include "model/CurrentUnits.h"
#include "model/ModelDocument.h"
#include "model/ModelSettings.h"
#include "model/elements/GStyle.h"
#include "platform/ResourceStrings.h"
#include "platform/ScriptDialogRunner.h"
#include "settings/ViewSettings.h"
#include "widgets/grid/SizeValueGrid.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

class LengthsStyleDocument : public CModelDocument {
public:
    void PushUndo() override {}
    CGStyle* GetStyle() const override { return m_pStyle; }
    CGStyle* m_pStyle = nullptr;
};

class PleatLengthsDlg : public ::testing::Test {
protected:
    void SetUp() override {
        ResetModelSettings();
        g_LengthUnit = 3;  // millimetres
        m_previous = SetDialogRunner(&m_runner);
        SetModelDocument(&m_doc);
    }
    void TearDown() override {
        SetDialogRunner(m_previous);
        SetModelDocument(nullptr);
    }
    // Sizes named by group: {"A", "A", "B"} gives two groups.
    void MakeStyle(const std::vector<std::string>& groups) {
        m_style = std::make_unique<CGStyle>("", "test", "", "", "", CGStyle::kCurrentVersion, 100);
        for (std::size_t i = 0; i < groups.size(); ++i)
            m_style->InsertSize(static_cast<int>(i), "S" + std::to_string(i), RGB(0, 0, 0), 1, groups[i], 0);
        m_doc.m_pStyle = m_style.get();
    }
    int Run(CPleatLengthsDlg& dlg, std::function<void(CPleatLengthsDlg&)> script) {
        m_runner.ExpectDialog<CPleatLengthsDlg>(IDD_PLEAT_LENGTHS,
                                                [script](CPleatLengthsDlg& d, CScriptDialogSite&) { script(d); });
        const int result = dlg.DoModal();
        EXPECT_TRUE(m_runner.Problems().empty());
        return result;
    }

    std::unique_ptr<CGStyle> m_style;
    LengthsStyleDocument m_doc;
    CScriptDialogRunner m_runner;
    CDialogRunner* m_previous = nullptr;
};

}  // namespace

TEST_F(PleatLengthsDlg, ShowsEverySizeUnderItsGroupAndReadsBackAbsoluteLengths) {
    MakeStyle({"A", "A", "B"});
    CPleatLengthsDlg dlg;
    dlg.m_lengths = {1000, 2000, 3000};
    const int result = Run(dlg, [](CPleatLengthsDlg& d) {
        CSizeValueGrid* grid = d.GetGrid();
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->GetRowCount(), 3) << "title row and one row per size group";
        EXPECT_EQ(grid->GetCellText(0, 2, 0), LoadResString(IDS_PLEAT_LENGTH));
        EXPECT_EQ(grid->GetCellText(1, 1, 1), "S1");
        EXPECT_EQ(grid->GetCellText(2, 1, 0), "S2");
        EXPECT_EQ(grid->GetCellText(1, 2, 1), LengthToTextCurrent(2000));
        EXPECT_EQ(grid->GetCellText(2, 2, 0), LengthToTextCurrent(3000));
        grid->SetCellText(1, 2, 0, "-15");
        grid->SetCellText(2, 2, 0, "7.5");
        d.OnOK();
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dlg.m_lengths, (std::vector<int>{1500, 2000, 750}));
}

// Text that is no number, or a length beyond what a stored model value may
// hold, reads as 0 rather than as a clamped giant pleat.
TEST_F(PleatLengthsDlg, CellsWithoutAModelLengthReadAsZero) {
    MakeStyle({"", "", ""});
    for (const char* text : {"abc", "1e30", "inf", "nan", "99999999"}) {
        SCOPED_TRACE(text);
        CPleatLengthsDlg dlg;
        dlg.m_lengths = {100, 100, 100};
        Run(dlg, [text](CPleatLengthsDlg& d) {
            ASSERT_EQ(d.GetGrid()->GetRowCount(), 2);
            d.GetGrid()->SetCellText(1, 2, 1, text);
            d.OnOK();
        });
        EXPECT_EQ(dlg.m_lengths, (std::vector<int>{100, 0, 100}));
    }
}

TEST_F(PleatLengthsDlg, CancelKeepsTheLengths) {
    MakeStyle({"", ""});
    CPleatLengthsDlg dlg;
    dlg.m_lengths = {-400, 500};
    EXPECT_EQ(Run(dlg,
                  [](CPleatLengthsDlg& d) {
                      d.GetGrid()->SetCellText(1, 2, 0, "1");
                      d.OnCancel();
                  }),
              IDCANCEL);
    EXPECT_EQ(dlg.m_lengths, (std::vector<int>{-400, 500}));
}
