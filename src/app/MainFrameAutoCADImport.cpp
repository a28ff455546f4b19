// The frame's AutoCAD DXF import command: the file dialog with the unit and
// the read-text choice, the reader, and the shared import steps.
#include "data/ui/FileChooser.h"
#include "app/MainFrame.h"
#include "exchange/AutoCADDXFFileDlg.h"
#include "exchange/AutoCADDXFReader.h"
#include "model/elements/GStyle.h"
#include "platform/MessageReporter.h"
#include "platform/ResourceStrings.h"

#include <memory>

void CMainFrame::OnImportAutoCADDXF() {
    const std::string start = ImportStartPath();
    if (!SaveBeforeImport()) return;
    CAutoCADDXFFileDlg dialog(start, LoadResString(IDS_ACAD_IMPORT_FILTER));
    const int answer = CAutoCADDXFFileDlg::HasView() ? dialog.DoModal() : RunQtAutoCADDXFFileDlg(this, dialog);
    if (answer != IDOK || dialog.m_strPath.empty()) return;
    CAutoCADDXFReader reader;
    reader.m_bReadTexts = dialog.m_bReadText;
    reader.m_nUnit = dialog.m_nUnit;
    std::unique_ptr<CGStyle> style = reader.Import(dialog.m_strPath) ? reader.TakeStyle() : nullptr;
    ImportStyle(dialog.m_strPath, std::move(style), reader.Result(), reader.Warnings());
}
