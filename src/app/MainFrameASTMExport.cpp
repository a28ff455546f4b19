// The frame's AAMA/ASTM export command: refuses a style without pieces, asks
// for the file and the options, and writes a copy of the style, so that the
// document's style never changes; the status line then names the files written.
#include "data/ui/FileChooser.h"
#include "app/LanguageLibrary.h"
#include "app/MainFrame.h"
#include "app/document/ShellDocument.h"
#include "exchange/ASTMExportDlg.h"
#include "exchange/ASTMExporter.h"
#include "exchange/ASTMStrings.h"
#include "model/elements/GStyle.h"
#include "platform/MessageReporter.h"
#include "platform/ResourceStrings.h"
#include "settings/ViewSettings.h"

#include <ctime>
#include <memory>

namespace {
constexpr const char* kASTMFileExtension = "dxf";
}  // namespace

void CMainFrame::OnExportASTM() {
    CGStyle* style = m_pDoc->GetStyle();
    // Shadow pieces count: a style of shadows alone may be written.
    if (!style || style->GetPatternListCount() == 0) {
        GetMessageReporter().MessageBox(LoadResString(IDS_ASTM_NO_PIECES), LoadResString(IDS_PRODUCT_TITLE), MB_OK);
        return;
    }
    // The document's file name, without its folder, as the DXF file's name.
    std::string name = m_pDoc->GetPathName();
    const std::size_t slash = name.find_last_of('/');
    if (slash != std::string::npos) name.erase(0, slash + 1);
    const std::size_t dot = name.find_last_of('.');
    if (dot != std::string::npos) name.erase(dot);
    if (name.find('*') != std::string::npos) name.clear();
    if (!name.empty()) name += std::string(".") + kASTMFileExtension;
    // In the last folder used, as the other file dialogs start.
    const std::string path = GetFileChooser().ChooseSaveFile(this, LoadResString(46283), LastFolder() + name,
                                                             LoadResString(IDS_ASTM_FILTER), kASTMFileExtension);
    if (path.empty()) return;
    CASTMExportDlg dlg;
    if (dlg.DoModal() != IDOK) return;
    CASTMExporter exporter;
    dlg.ApplyTo(exporter);
    exporter.m_bInch = g_LengthUnit < 2;  // the two inch units
    std::unique_ptr<CGStyle> copy(new CGStyle());
    copy->CopyFrom(style);
    if (exporter.Export(copy.get(), path, std::time(nullptr), GetMessageReporter()) != EASTMExportResult::Written)
        return;
    // Where the files went, in the status line as the plot says it.
    ShowNotice(exporter.m_nMode == ASTM_MODE_RULE_FILE
                   ? FormatResString(IDS_ASTM_WRITTEN_WITH_RULES, {path, CASTMExporter::RulePath(path)})
                   : FormatResString(IDS_ASTM_WRITTEN, {path}));
}
