/*
 * Lists backups by number and copies the selected one's date and path into the public members. A
 * list index is also the index in m_Backups, which both the selection change and OK rely on. OK
 * without a valid selection ends as a cancel, so after IDOK the path is that of a listed backup.
 */
#include "data/ui/SafeRecoveryDlg.h"

#include "platform/ResourceStrings.h"

namespace {
constexpr UINT IDS_SAFE_POSITION = 21085;  // "安全位置"
}  // namespace

void CSafeRecoveryDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_PATH, m_strPath);
    DDX_Text(pDX, IDC_DATE, m_strDate);
    DDX_CBIndex(pDX, IDC_LIST, m_nSelected);
}

BOOL CSafeRecoveryDlg::OnInitDialog() {
    m_strPath.clear();
    CDialog::OnInitDialog();
    m_Lines.clear();
    const std::string word = LoadResString(IDS_SAFE_POSITION);
    for (std::size_t i = 0; i < m_Backups.size(); ++i) m_Lines.push_back(word + " " + std::to_string(i + 1));
    if (CDialogSite* site = GetSite()) {
        site->ResetContent(IDC_LIST);
        for (const std::string& line : m_Lines) site->AddString(IDC_LIST, line);
    }
    if (!m_Backups.empty()) {
        // The first backup is chosen in advance, so OK pressed at once takes it.
        m_nSelected = 0;
        m_strDate = m_Backups[0].first;
        m_strPath = m_Backups[0].second;
    }
    UpdateData(FALSE);
    return TRUE;
}

void CSafeRecoveryDlg::OnSelChange() {
    UpdateData(TRUE);
    if (m_nSelected < 0 || m_nSelected >= static_cast<int>(m_Backups.size())) return;
    // The exchange above has just read the old texts into both members, so they are set from the
    // backup before being written out.
    m_strDate = m_Backups[static_cast<std::size_t>(m_nSelected)].first;
    m_strPath = m_Backups[static_cast<std::size_t>(m_nSelected)].second;
    UpdateData(FALSE);
}

void CSafeRecoveryDlg::OnOK() {
    UpdateData(TRUE);
    if (m_nSelected < 0 || m_nSelected >= static_cast<int>(m_Backups.size())) {
        EndDialog(IDCANCEL);
        return;
    }
    m_strDate = m_Backups[static_cast<std::size_t>(m_nSelected)].first;
    m_strPath = m_Backups[static_cast<std::size_t>(m_nSelected)].second;
    EndDialog(IDOK);
}
