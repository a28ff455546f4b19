// The custom toolbar dialog's rules: which buttons may be pressed, what add,
// delete, up and down do to the list being edited, switching lists, renaming
// a toolbar, and what OK hands back.
#include "settings/CustomToolbarDlg.h"
#include "settings/ToolCommandBitmaps.h"

#include <gtest/gtest.h>

namespace {

class CustomToolbarDlgTest : public ::testing::Test {
protected:
    CustomToolbarDlgTest() {
        for (int i = 0; i < 5; ++i) m_dlg.m_strNames[i] = "bar" + std::to_string(i + 1);
        m_dlg.m_lists[0] = {24220, 24221};
        m_dlg.m_lists[2] = {24228, 24200, 24219};
        m_dlg.OnInitDialog();
    }
    // The tool list's row of a command.
    int ToolRow(UINT id) const { return ToolBitmapIndex(id); }

    CCustomToolbarDlg m_dlg;
};

TEST_F(CustomToolbarDlgTest, OpensOnThePanelWithEveryToolToChooseFrom) {
    EXPECT_EQ(m_dlg.m_nCurBar, 0);
    EXPECT_EQ(m_dlg.m_barRows, std::vector<UINT>({24220, 24221}));
    EXPECT_EQ(m_dlg.m_toolRows.size(), std::size_t(kToolCommandBitmapCount));
    EXPECT_FALSE(m_dlg.CanAdd() || m_dlg.CanDelete() || m_dlg.CanMoveUp() || m_dlg.CanMoveDown());
}

TEST_F(CustomToolbarDlgTest, AddingAToolAlreadyListedIsNotPossibleElsewhereItIs) {
    m_dlg.OnSelectTool(ToolRow(24221));
    EXPECT_FALSE(m_dlg.CanAdd());
    m_dlg.OnAdd();
    EXPECT_EQ(m_dlg.m_barRows.size(), 2u);
    // The panel and a custom toolbar may hold the same tool.
    m_dlg.OnChooseBar(1);
    m_dlg.OnSelectTool(ToolRow(24221));
    EXPECT_TRUE(m_dlg.CanAdd());
    m_dlg.OnAdd();
    EXPECT_EQ(m_dlg.m_barRows, std::vector<UINT>({24221}));
    EXPECT_EQ(m_dlg.m_nBarSel, -1);  // adding leaves the selection
    m_dlg.OnOK();
    EXPECT_EQ(m_dlg.m_lists[1], std::vector<UINT>({24221}));
    EXPECT_EQ(m_dlg.m_lists[0], std::vector<UINT>({24220, 24221}));
}

TEST_F(CustomToolbarDlgTest, DeleteUpAndDownKeepTheSelectionOnTheTool) {
    m_dlg.OnChooseBar(2);
    m_dlg.OnSelectBarRow(2);
    EXPECT_TRUE(m_dlg.CanMoveUp());
    EXPECT_FALSE(m_dlg.CanMoveDown());
    m_dlg.OnDelete();  // the last of three: the new last row is selected
    EXPECT_EQ(m_dlg.m_barRows, std::vector<UINT>({24228, 24200}));
    EXPECT_EQ(m_dlg.m_nBarSel, 1);
    m_dlg.OnUp();
    EXPECT_EQ(m_dlg.m_barRows, std::vector<UINT>({24200, 24228}));
    EXPECT_EQ(m_dlg.m_nBarSel, 0);
    EXPECT_FALSE(m_dlg.CanMoveUp());
    m_dlg.OnDown();
    EXPECT_EQ(m_dlg.m_barRows, std::vector<UINT>({24228, 24200}));
    EXPECT_EQ(m_dlg.m_nBarSel, 1);
}

TEST_F(CustomToolbarDlgTest, SwitchingListsKeepsEditsAndNamesFollowTheEditField) {
    m_dlg.OnChooseBar(2);
    m_dlg.OnSelectBarRow(0);
    m_dlg.OnDelete();
    m_dlg.OnEditBarName("Sleeves");
    m_dlg.OnChooseBar(0);
    EXPECT_EQ(m_dlg.m_barRows, std::vector<UINT>({24220, 24221}));
    m_dlg.OnChooseBar(2);
    EXPECT_EQ(m_dlg.m_barRows, std::vector<UINT>({24200, 24219}));
    EXPECT_EQ(m_dlg.m_strNames[1], "Sleeves");
    // An emptied field keeps the old name; the panel cannot be renamed.
    m_dlg.OnEditBarName("");
    EXPECT_EQ(m_dlg.m_strNames[1], "Sleeves");
    m_dlg.OnChooseBar(0);
    m_dlg.OnEditBarName("Mine");
    for (int i = 0; i < 5; ++i) EXPECT_NE(m_dlg.m_strNames[i], "Mine");
}

}  // namespace
