/*
 * Carries the import choices from the remembered settings through the installed view and back. The
 * constructor loads the g_ASTMExportMore flags, DoModal hands the dialog to the view, and the view
 * reports a confirmed file through OnFileNameOK, which updates members and settings together. On a
 * cancel without that call, both stay as they were.
 */
#include "exchange/ReadDXFFileDlg.h"

#include "platform/MessageReporter.h"
#include "settings/ToolSettings.h"

#include <utility>

namespace {
CReadDXFFileDlg::CView& InstalledDxfView() {
    static CReadDXFFileDlg::CView view;
    return view;
}
const char* const kScaleShown[CReadDXFFileDlg::kScaleCount] = {"1.0", "0.1", "10.0", "25.4", "2.54", "1 / 25.4"};
// Runs parallel to kScaleShown, index for index; only the last entry differs, "1/25.4" without the
// blanks.
const char* const kScaleStored[CReadDXFFileDlg::kScaleCount] = {"1.0", "0.1", "10.0", "25.4", "2.54", "1/25.4"};
}  // namespace

const char* CReadDXFFileDlg::ScaleShown(int index) {
    return index >= 0 && index < kScaleCount ? kScaleShown[index] : "";
}

const char* CReadDXFFileDlg::ScaleStored(int index) {
    return index >= 0 && index < kScaleCount ? kScaleStored[index] : "";
}

CReadDXFFileDlg::CReadDXFFileDlg(int astmImport, std::string initial, std::string filter)
    : m_bASTMImport(astmImport), m_strInitial(std::move(initial)), m_strFilter(std::move(filter)) {
    // The remembered choices: g_ASTMExportMore3 reads texts, More1 base size
    // only, More2 seam allowances (AAMA/ASTM); More4 reads texts (TIIP).
    if (m_bASTMImport) {
        m_bReadTexts = g_ASTMExportMore3;
        m_bBaseSizeOnly = g_ASTMExportMore1;
        m_bSeamAllowance = g_ASTMExportMore2;
    } else {
        // The other two choices keep their defaults of 0 here, and OnFileNameOK ignores their
        // states for this import.
        m_bReadTexts = g_ASTMExportMore4;
    }
}

CReadDXFFileDlg::CView CReadDXFFileDlg::SetView(CView view) {
    CView old = std::move(InstalledDxfView());
    InstalledDxfView() = std::move(view);
    return old;
}

bool CReadDXFFileDlg::HasView() { return static_cast<bool>(InstalledDxfView()); }

int CReadDXFFileDlg::DoModal() {
    const CView& view = InstalledDxfView();
    return view ? view(*this) : IDCANCEL;
}

void CReadDXFFileDlg::OnFileNameOK(const std::string& path, int readTexts, int baseSizeOnly, int seamAllowance,
                                   int scaleIndex) {
    m_strPath = path;
    auto take = [](int state, int* member) {
        if (state == 0 || state == 1) *member = state;
    };
    take(readTexts, &m_bReadTexts);
    if (m_bASTMImport) {
        take(baseSizeOnly, &m_bBaseSizeOnly);
        take(seamAllowance, &m_bSeamAllowance);
        // The settings are written from the members, not the arguments: a state of 2 leaves the
        // member alone, and its earlier value is stored again.
        g_ASTMExportMore3 = m_bReadTexts;
        g_ASTMExportMore1 = m_bBaseSizeOnly;
        g_ASTMExportMore2 = m_bSeamAllowance;
    } else {
        g_ASTMExportMore4 = m_bReadTexts;
    }
    // Index 5 gives "1/25.4"; -1 keeps the scale text already held.
    if (scaleIndex >= 0 && scaleIndex < kScaleCount) m_strScale = kScaleStored[scaleIndex];
}
