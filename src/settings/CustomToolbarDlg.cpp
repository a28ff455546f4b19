/*
 * Edits one command list at a time in a working copy, m_barRows, loaded from m_lists when a bar is
 * chosen and stored back before another is chosen or the dialog is accepted. Handlers change the
 * rows and selection first, then refill the list control and set the buttons from that state.
 * While controls are being written m_bFilling is set, so the selection, choice and name handlers
 * ignore the notifications this raises.
 */
#include "settings/CustomToolbarDlg.h"

#include "platform/ResourceStrings.h"
#include "settings/ToolCommandBitmaps.h"

#include <algorithm>

BOOL CCustomToolbarDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_nToolSel = m_nBarSel = -1;
    m_nCurBar = 0;
    m_barRows = m_lists[0];
    m_toolRows.clear();
    for (int i = 0; i < kToolCommandBitmapCount; ++i) m_toolRows.push_back(g_ToolCommandBitmaps[i].m_nCommand);
    // One flag spans all three fills; RefreshBarList would clear it itself, so FillBarList is
    // called directly.
    m_bFilling = true;
    FillBarChoice();
    if (CDialogSite* site = GetSite()) {
        site->ResetContent(IDC_CUSTOM_TOOL_LIST);
        for (UINT id : m_toolRows) site->AddString(IDC_CUSTOM_TOOL_LIST, std::to_string(id));
        site->SetCurSel(IDC_CUSTOM_TOOL_LIST, -1);
    }
    FillBarList();
    m_bFilling = false;
    UpdateButtons();
    return TRUE;
}

void CCustomToolbarDlg::FillBarChoice() {
    CDialogSite* site = GetSite();
    if (!site) return;
    site->ResetContent(IDC_CUSTOM_BAR_CHOICE);
    site->AddString(IDC_CUSTOM_BAR_CHOICE, LoadResString(IDS_RIGHT_BUTTON_TOOLS));
    // The panel went in first, so an entry's index is also its index in m_lists, and name 0 sits
    // at entry 1.
    for (const std::string& name : m_strNames) site->AddString(IDC_CUSTOM_BAR_CHOICE, name);
    site->SetCurSel(IDC_CUSTOM_BAR_CHOICE, m_nCurBar);
}

void CCustomToolbarDlg::FillBarList() {
    CDialogSite* site = GetSite();
    if (!site) return;
    site->ResetContent(IDC_CUSTOM_BAR_LIST);
    for (UINT id : m_barRows) site->AddString(IDC_CUSTOM_BAR_LIST, std::to_string(id));
    site->SetCurSel(IDC_CUSTOM_BAR_LIST, m_nBarSel);
}

void CCustomToolbarDlg::RefreshBarList() {
    m_bFilling = true;
    FillBarList();
    m_bFilling = false;
    UpdateButtons();
}

// A command already in the bar is refused, which keeps the rows free of added duplicates; the
// range test comes first because it guards the index.
bool CCustomToolbarDlg::CanAdd() const {
    return m_nToolSel >= 0 && m_nToolSel < int(m_toolRows.size()) &&
           std::find(m_barRows.begin(), m_barRows.end(), m_toolRows[std::size_t(m_nToolSel)]) == m_barRows.end();
}

void CCustomToolbarDlg::UpdateButtons() {
    EnableDlgItem(IDC_CUSTOM_DELETE, CanDelete());
    EnableDlgItem(IDC_CUSTOM_UP, CanMoveUp());
    EnableDlgItem(IDC_CUSTOM_DOWN, CanMoveDown());
    EnableDlgItem(IDC_CUSTOM_ADD, CanAdd());
}

void CCustomToolbarDlg::OnSelectTool(int row) {
    if (m_bFilling) return;
    m_nToolSel = row >= 0 && row < int(m_toolRows.size()) ? row : -1;
    m_strDescription.clear();
    if (m_nToolSel >= 0) {
        const std::string text = LoadResString(m_toolRows[std::size_t(m_nToolSel)]);
        // Without a line break find gives npos and substr keeps the whole text.
        m_strDescription = text.substr(0, text.find('\n'));
    }
    SetDlgItemText(IDC_CUSTOM_DESCRIPTION, m_strDescription);
    UpdateButtons();
}

void CCustomToolbarDlg::OnSelectBarRow(int row) {
    if (m_bFilling) return;
    m_nBarSel = row >= 0 && row < int(m_barRows.size()) ? row : -1;
    UpdateButtons();
}

void CCustomToolbarDlg::OnAdd() {
    if (!CanAdd()) return;
    m_barRows.push_back(m_toolRows[std::size_t(m_nToolSel)]);
    RefreshBarList();
}

void CCustomToolbarDlg::OnDelete() {
    if (!CanDelete()) return;
    m_barRows.erase(m_barRows.begin() + m_nBarSel);
    // Deleting the last of three rows (index 2) selects row 1; deleting the only row gives -1,
    // which disables Delete, Up and Down.
    if (m_nBarSel >= int(m_barRows.size())) m_nBarSel = int(m_barRows.size()) - 1;
    RefreshBarList();
}

void CCustomToolbarDlg::OnUp() {
    if (!CanMoveUp()) return;
    std::swap(m_barRows[std::size_t(m_nBarSel)], m_barRows[std::size_t(m_nBarSel - 1)]);
    --m_nBarSel;
    RefreshBarList();
}

void CCustomToolbarDlg::OnDown() {
    if (!CanMoveDown()) return;
    std::swap(m_barRows[std::size_t(m_nBarSel)], m_barRows[std::size_t(m_nBarSel + 1)]);
    ++m_nBarSel;
    RefreshBarList();
}

void CCustomToolbarDlg::OnChooseBar(int entry) {
    if (m_bFilling || entry < 0 || entry > 5 || entry == m_nCurBar) return;
    // Must run before m_nCurBar changes, or the edited rows would overwrite the newly chosen bar's
    // list.
    StoreBarRows();
    m_nCurBar = entry;
    m_barRows = m_lists[m_nCurBar];
    m_nBarSel = -1;
    RefreshBarList();
}

void CCustomToolbarDlg::OnEditBarName(const std::string& text) {
    if (m_bFilling) return;
    m_bFilling = true;
    if (m_nCurBar == 0) {
        // The panel has no name of its own.
        SetDlgItemText(IDC_CUSTOM_BAR_CHOICE, LoadResString(IDS_RIGHT_BUTTON_TOOLS));
    } else if (!text.empty()) {
        m_strNames[m_nCurBar - 1] = text;
        FillBarChoice();
    }
    m_bFilling = false;
}

void CCustomToolbarDlg::OnOK() {
    // The latest edits of the open bar exist only in m_barRows until this copy.
    StoreBarRows();
    CDialog::OnOK();
}
