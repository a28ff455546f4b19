// The frame's TIIP import command: the exchange file dialog, the TIIP reader,
// the grading fix of the imported style, and the shared import steps.
#include "data/ui/FileChooser.h"
#include "app/MainFrame.h"
#include "exchange/ReadDXFFileDlg.h"
#include "exchange/TIIPReader.h"
#include "model/elements/GStyle.h"
#include "platform/MessageReporter.h"
#include "platform/ResourceStrings.h"

#include <memory>

void CMainFrame::OnImportTIIP() {
    const std::string start = ImportStartPath();
    if (!SaveBeforeImport()) return;
    CReadDXFFileDlg dialog(0, start, LoadResString(IDS_TIIP_IMPORT_FILTER));
    const int answer = CReadDXFFileDlg::HasView() ? dialog.DoModal() : RunQtReadDXFFileDlg(this, dialog);
    if (answer != IDOK || dialog.m_strPath.empty()) return;
    CTIIPReader reader;
    reader.m_strScale = dialog.m_strScale;
    reader.m_bReadTexts = dialog.m_bReadTexts;
    std::unique_ptr<CGStyle> style = reader.Import(dialog.m_strPath) ? reader.TakeStyle() : nullptr;
    if (style) CTIIPReader::FinishStyle(style.get());
    ImportStyle(dialog.m_strPath, std::move(style), reader.Result(), reader.Warnings());
}
