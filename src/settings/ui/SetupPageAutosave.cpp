/*
 * Edits the autosave, backup and save-folder settings through the page's members. OnInitDialog
 * copies the globals into the members, DoDataExchange carries the members to and from the
 * controls, and OnOK writes them back to the globals. Between those two the click handlers assign
 * only members and mark the page modified, so a setting takes effect only with OnOK. The two
 * folder options and their Browse buttons go through PasswordGuard first.
 */
#include "settings/ui/SetupPageAutosave.h"

#include "platform/FolderBrowser.h"
#include "platform/Text.h"
#include "settings/FileSettings.h"
#include "settings/SettingsPassword.h"
#include "settings/ui/SettingsFrame.h"
#include "settings/ui/SettingsUiStrings.h"

CSetupPageAutosave::CSetupPageAutosave(CSettingsFrame* frame)
    : CPropertyPage(IDD_SETUP_AUTOSAVE, IDS_TAB_AUTOSAVE), m_pFrame(frame) {}

BOOL CSetupPageAutosave::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    m_strInterval = std::to_string(g_AutoBackup.m_nInterval);
    m_bUse = g_AutoBackup.m_nUse != 0;
    m_bEveryStep = g_AutoBackup.m_nEveryStep != 0;
    m_bStyleName = g_BackupByStyleName != 0;
    m_bSaveCopy = g_SaveCopyOnSave != 0;
    m_strCopyFolder = g_SaveCopyFolder;
    m_bFixedFolderOnly = g_FixedSaveFolderOnly != 0;
    m_strFixedFolder = g_FixedSaveFolder;
    // The radios are exchanged as this one value, so it has to follow m_bEveryStep before
    // UpdateData(FALSE) shows it.
    m_nMode = m_bEveryStep ? 1 : 0;
    UpdateData(FALSE);
    EnableControls();
    return TRUE;
}

void CSetupPageAutosave::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_AUTOSAVE_INTERVAL, m_strInterval);
    DDX_Check(pDX, IDC_AUTOSAVE_USE, m_bUse);
    // The two radios as one value: the second checked means every step.
    if (CDialogSite* site = pDX->Site()) {
        if (pDX->m_bSaveAndValidate) {
            // Only the second radio is read; with neither checked the mode comes out as 0, by
            // interval.
            m_nMode = site->GetCheck(IDC_AUTOSAVE_EVERY_STEP) ? 1 : 0;
        } else {
            site->SetCheck(IDC_AUTOSAVE_BY_INTERVAL, m_nMode == 0);
            site->SetCheck(IDC_AUTOSAVE_EVERY_STEP, m_nMode != 0);
        }
    }
    DDX_Check(pDX, IDC_FIXED_FOLDER_ONLY, m_bFixedFolderOnly);
    DDX_Text(pDX, IDC_FIXED_FOLDER, m_strFixedFolder);
    DDX_Check(pDX, IDC_AUTOSAVE_STYLE_NAME, m_bStyleName);
    DDX_Check(pDX, IDC_SAVE_COPY, m_bSaveCopy);
    DDX_Text(pDX, IDC_SAVE_COPY_FOLDER, m_strCopyFolder);
}

void CSetupPageAutosave::EnableControls() {
    // Works from the members, not from the controls, so a caller that reacts to a click runs
    // UpdateData(TRUE) first.
    EnableDlgItem(IDC_FIXED_FOLDER_BROWSE, m_bFixedFolderOnly != 0);
    for (int id : {IDC_AUTOSAVE_BY_INTERVAL, IDC_AUTOSAVE_EVERY_STEP, IDC_AUTOSAVE_INTERVAL, IDC_AUTOSAVE_STYLE_NAME})
        EnableDlgItem(id, m_bUse != 0);
    EnableDlgItem(IDC_SAVE_COPY_BROWSE, m_bSaveCopy != 0);
}

void CSetupPageAutosave::OnIntervalChanged() {
    UpdateData(TRUE);
    SetModified();
}

void CSetupPageAutosave::OnUse() {
    UpdateData(TRUE);
    EnableControls();
    SetModified();
}

void CSetupPageAutosave::OnMode() {
    UpdateData(TRUE);
    // The exchange fills m_nMode only, while OnOK stores m_bEveryStep; this copy carries the
    // choice over.
    m_bEveryStep = m_nMode != 0;
    SetModified();
}

bool CSetupPageAutosave::PasswordGuard() {
    // Only an accepted password is remembered: after a refusal the flag stays 0 and the next click
    // asks again.
    if (!m_bPasswordAccepted && AskSettingsPassword()) m_bPasswordAccepted = 1;
    return m_bPasswordAccepted != 0;
}

// The flag and folder are references to page members, so UpdateData changes them here without a
// visible assignment.
void CSetupPageAutosave::OnFolderOption(int& flag, std::string& folder, const std::string& stored, int browseId) {
    // The guard comes before the controls are read: the members still hold the state before the
    // click, which is what a refusal puts back.
    if (!PasswordGuard()) {
        UpdateData(FALSE);  // the click is undone
        return;
    }
    UpdateData(TRUE);
    SetModified();
    // A folder browsed for during this run of the sheet is dropped.
    folder = stored;
    UpdateData(FALSE);
    EnableDlgItem(browseId, flag != 0);
}

void CSetupPageAutosave::OnFixedFolderOnly() {
    OnFolderOption(m_bFixedFolderOnly, m_strFixedFolder, g_FixedSaveFolder, IDC_FIXED_FOLDER_BROWSE);
}

void CSetupPageAutosave::OnSaveCopy() {
    OnFolderOption(m_bSaveCopy, m_strCopyFolder, g_SaveCopyFolder, IDC_SAVE_COPY_BROWSE);
}

void CSetupPageAutosave::Browse(std::string& folder, const std::string& stored) {
    // Reads the boxes first, so the browser gets the folder as it stands in the box and the later
    // UpdateData(FALSE) doesn't bring back older values.
    UpdateData(TRUE);
    if (!PasswordGuard()) return;
    CFilteredFolderBrowser browser(folder, CFolderBrowser::kOnlyFileSystemFolders, nullptr);
    if (browser.DoModal() != IDOK) return;
    folder = WithTrailingSlash(browser.GetPath());
    UpdateData(FALSE);
    // Compared as text after the slash is added; picking the stored folder again leaves the page
    // unmarked.
    if (folder != stored) SetModified();
}

void CSetupPageAutosave::OnBrowseFixedFolder() { Browse(m_strFixedFolder, g_FixedSaveFolder); }

void CSetupPageAutosave::OnBrowseCopyFolder() { Browse(m_strCopyFolder, g_SaveCopyFolder); }

void CSetupPageAutosave::OnOK() {
    UpdateData(TRUE);
    // Copied before the globals are overwritten, as the restart test needs the former values.
    const CAutoBackup before = g_AutoBackup;
    const int interval = LeadingInt(m_strInterval);
    // The timer restarts when autosave is switched on or off, or when it was on and its mode or
    // interval changed. Going from 10 to 5 with autosave off before and after restarts nothing;
    // with it on, it does.
    const bool restart = (m_bUse != 0) != (before.m_nUse != 0) ||
                         (before.m_nUse && ((m_bEveryStep != 0) != (before.m_nEveryStep != 0) ||
                                            interval != before.m_nInterval));
    g_AutoBackup.m_nInterval = interval;
    g_AutoBackup.m_nUse = m_bUse != 0;
    g_AutoBackup.m_nEveryStep = m_bEveryStep != 0;
    g_BackupByStyleName = m_bStyleName != 0;
    // Comes after the new values are in g_AutoBackup, so the frame finds them there.
    if (restart && m_pFrame) m_pFrame->RestartAutosaveTimer();
    g_FixedSaveFolderOnly = m_bFixedFolderOnly != 0;
    g_FixedSaveFolder = m_strFixedFolder;
    g_SaveCopyOnSave = m_bSaveCopy != 0;
    g_SaveCopyFolder = m_strCopyFolder;
}
