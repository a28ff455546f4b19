// The custom toolbar dialog (859 "设置自定义工具栏"): which tools the
// right-button tool panel and the five custom toolbars hold, in which order,
// and what the custom toolbars are called. The caller fills the names and the
// six command lists (0 the panel, 1 to 5 the toolbars), runs it, and on OK
// takes both back. The rows of both lists carry a command id (as their text)
// and are drawn as the tool's picture.
#pragma once

#include "platform/Dialog.h"

#include <string>
#include <vector>

constexpr UINT IDD_CUSTOM_TOOLBAR = 859;
constexpr int IDC_CUSTOM_DESCRIPTION = 2801;
constexpr int IDC_CUSTOM_BAR_CHOICE = 2797;
constexpr int IDC_CUSTOM_BAR_LIST = 2798;
constexpr int IDC_CUSTOM_TOOL_LIST = 2800;
constexpr int IDC_CUSTOM_DOWN = 2016;
constexpr int IDC_CUSTOM_UP = 2014;
constexpr int IDC_CUSTOM_DELETE = 2048;
constexpr int IDC_CUSTOM_ADD = 2799;
constexpr UINT IDS_RIGHT_BUTTON_TOOLS = 21088;

class CCustomToolbarDlg : public CDialog {
public:
    CCustomToolbarDlg() : CDialog(IDD_CUSTOM_TOOLBAR) {}

    BOOL OnInitDialog() override;
    void OnOK() override;
    // The controls' notifications.
    void OnSelectTool(int row);
    void OnSelectBarRow(int row);
    void OnAdd();
    void OnDelete();
    void OnUp();
    void OnDown();
    void OnChooseBar(int entry);
    void OnEditBarName(const std::string& text);

    // Which buttons may be pressed now.
    bool CanAdd() const;
    bool CanDelete() const { return m_nBarSel >= 0; }
    bool CanMoveUp() const { return m_nBarSel > 0; }
    bool CanMoveDown() const { return m_nBarSel >= 0 && m_nBarSel + 1 < int(m_barRows.size()); }

    int m_nToolSel = -1;
    int m_nBarSel = -1;
    int m_nCurBar = 0;
    std::string m_strNames[5];
    std::vector<UINT> m_lists[6];
    // The rows of the toolbar list and of the tool list (every tool).
    std::vector<UINT> m_barRows;
    std::vector<UINT> m_toolRows;
    std::string m_strDescription;

private:
    void FillBarChoice();
    void FillBarList();
    void UpdateButtons();
    // The list refilled from the rows, then the buttons.
    void RefreshBarList();
    void StoreBarRows() { m_lists[m_nCurBar] = m_barRows; }
    // Writing the controls raises their notifications; they are ignored meanwhile.
    bool m_bFilling = false;
};
