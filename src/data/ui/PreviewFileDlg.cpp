#include "data/ui/PreviewFileDlg.h"

#include "model/file/DesignFileHead.h"

void CPreviewFileDlg::SetDescription(const std::string& text) {
    m_strDescription = text;
    if (m_fnDescriptionChanged) m_fnDescriptionChanged();
}

void CPreviewFileDlg::OnInitDialog() { SetDescription(m_strDescription); }

void CPreviewFileDlg::OnSelectionChanged(const std::string& path) {
    m_strSelected = path;
    if (m_bPreview) ShowFilePreview(path);
}

void CPreviewFileDlg::OnFolderChanged() { m_wndPreview.ShowPictureFile(std::string()); }

void CPreviewFileDlg::OnPreviewCheck() {
    m_bPreview = !m_bPreview;
    if (m_bPreview) {
        ShowFilePreview(m_strSelected);
    } else {
        m_wndPreview.ShowPictureFile(std::string());
    }
}

void CPreviewFileDlg::OnFindFile() {
    if (!m_fnRunFinder) return;
    const std::string found = m_fnRunFinder();
    if (found.empty()) return;
    m_strFoundPath = found;
    m_bFound = 1;
    if (m_fnEndOK) m_fnEndOK();
}

void CPreviewFileDlg::ShowFilePreview(const std::string& path) {
    std::vector<BYTE> bytes;
    CDesignFileHead head;
    if (path.empty() || !ReadFileStart(path, kPreviewHeadBytes, &bytes) ||
        !ReadDesignFileHead(bytes.data(), bytes.size(), &head)) {
        m_wndPreview.ShowPictureFile(std::string());
        SetDescription(std::string());
        return;
    }
    if (head.m_bHasVectorPreview) m_wndPreview.ShowVectorPreview(head.m_crBackground, head.m_records);
    else m_wndPreview.ShowPictureFile(head.m_strPicturePath);
    SetDescription(head.m_strDescription);
}

void CPreviewImageFileDlg::OnSelectionChanged(const std::string& path) {
    m_strSelected = path;
    if (m_bPreview) m_wndPreview.ShowPictureFile(path);
}
