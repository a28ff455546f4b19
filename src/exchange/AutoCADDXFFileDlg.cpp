/*
 * Runs the dialog through one program-wide callback: DoModal hands it this object, and
 * OnFileNameOK takes its answers into the fields, which start from the program settings.
 */
#include "exchange/AutoCADDXFFileDlg.h"

#include "platform/MessageReporter.h"
#include "settings/ToolSettings.h"

#include <utility>

namespace {
CAutoCADDXFFileDlg::CView& InstalledAcadView() {
    // Made on first use, so a view can be installed even while other statics are being
    // initialised.
    static CAutoCADDXFFileDlg::CView view;
    return view;
}
}  // namespace

CAutoCADDXFFileDlg::CAutoCADDXFFileDlg(std::string initial, std::string filter)
    : m_nUnit(g_DXFImportOption1), m_bReadText(g_DXFImportOption2), m_strInitial(std::move(initial)),
      m_strFilter(std::move(filter)) {}

CAutoCADDXFFileDlg::CView CAutoCADDXFFileDlg::SetView(CView view) {
    CView old = std::move(InstalledAcadView());
    InstalledAcadView() = std::move(view);
    return old;
}

bool CAutoCADDXFFileDlg::HasView() { return static_cast<bool>(InstalledAcadView()); }

int CAutoCADDXFFileDlg::DoModal() {
    const CView& view = InstalledAcadView();
    return view ? view(*this) : IDCANCEL;
}

void CAutoCADDXFFileDlg::OnFileNameOK(const std::string& path, int unit, int readText) {
    m_strPath = path;
    // A unit outside 0 to 2, such as -1, leaves the earlier one standing.
    if (unit >= 0 && unit <= 2) m_nUnit = unit;
    m_bReadText = readText ? 1 : 0;
}
