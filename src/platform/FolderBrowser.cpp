/*
 * Keeps two strings in step while the dialog runs: the raw selection and the result. Each run
 * starts the result from the initial folder; a selection change stores the path with a slash
 * added, and OK replaces that with the selection as it stands. The filtered browser extends the
 * selection step by listing the folder to decide whether OK is enabled.
 */
#include "platform/FolderBrowser.h"

#include "platform/FolderList.h"

#include "platform/Text.h"

#include <sys/stat.h>

CFolderBrowser::CFolderBrowser(std::string initialFolder, UINT flags, void* owner)
    : CDialog(IDD), m_strInitial(std::move(initialFolder)), m_nFlags(flags), m_pOwner(owner) {}

std::string WithTrailingSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

std::string CFolderBrowser::StatusText(const std::string& path) {
    const std::string shown = TruncateChars(path, kStatusChars);
    // Equal byte sizes mean nothing was cut, so a path of exactly 35 characters gets no dots.
    return shown.size() >= path.size() ? path : shown + "...";
}

void CFolderBrowser::SetStatus(const std::string& path) { SetDlgItemText(IDC_STATUS, StatusText(path)); }

int CFolderBrowser::DoModal() {
    m_strResult = m_strInitial;
    m_strSelected.clear();
    return CDialog::DoModal() == IDOK ? IDOK : IDCANCEL;
}

BOOL CFolderBrowser::OnInitDialog() {
    CDialog::OnInitDialog();
    m_strSelected = m_strInitial;
    SetStatus(m_strInitial);
    return TRUE;
}

void CFolderBrowser::OnSelChanged(const std::string& path) {
    m_strSelected = path;
    m_strResult = WithTrailingSlash(path);
    SetStatus(m_strResult);
}

void CFolderBrowser::OnOK() {
    // Only a folder that exists in the file system can be confirmed.
    struct stat st;
    if (m_strSelected.empty() || ::stat(m_strSelected.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        EndDialog(IDCANCEL);
        return;
    }
    // Overwrites the slash-ended form left by OnSelChanged: "/home/" becomes "/home" again.
    m_strResult = m_strSelected;
    EndDialog(IDOK);
}

void CFilteredFolderBrowser::OnSelChanged(const std::string& path) {
    CFolderBrowser::OnSelChanged(path);
    std::vector<SFolderEntry> entries;
    const bool listed = !path.empty() && ListFolder(path, m_strFilter, &entries);
    // "*.*" always finds a folder's own entry, so any readable folder matches.
    const bool everything = m_strFilter == "*.*" || m_strFilter == "*";
    // A folder listed as empty passes with "*.*" but not with a filter such as "*.txt".
    m_bOkEnabled = listed && (everything || !entries.empty());
    EnableDlgItem(IDOK, m_bOkEnabled);
}
