// The stand-in document's few operations.
#include "app/StandInDocument.h"

#include "platform/MessageReporter.h"

CShellDocument* g_ShellDoc = nullptr;

// Writes through both pointers untested, so neither may be null.
void CStandInDocument::GetViewport(double* scale, CPoint* origin) const {
    *scale = m_dScale;
    *origin = m_ptOrigin;
}

void CStandInDocument::SetViewport(double scale, CPoint origin) {
    m_dScale = scale;
    m_ptOrigin = origin;
}

// Restores the starting view and units and marks a style as present; the path stays as it was.
bool CStandInDocument::NewDocument() {
    m_bHasStyle = true;
    m_nUnitsPerMM = 100;
    m_dScale = 100.0;
    m_ptOrigin = CPoint(0, 0);
    // An empty extent makes HasElementsOrPieces false.
    m_rcExtent = CRect(0, 0, 0, 0);
    m_bModified = false;
    return true;
}

bool CStandInDocument::OpenFile(const std::string& path) {
    VLMessageBox("Design files cannot be opened yet:\n" + path, MB_OK | MB_ICONERROR);
    return false;
}

// Nothing is written, so the remember argument goes unused and the modified flag and path stay
// unchanged.
bool CStandInDocument::SaveTo(const std::string& path, bool) {
    VLMessageBox("Design files cannot be saved yet:\n" + path, MB_OK | MB_ICONERROR);
    return false;
}
