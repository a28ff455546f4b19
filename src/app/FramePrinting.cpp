/*
 * Connects the sheet printer to the frame. The printer receives a function that describes the
 * current document, and hooks that run after a print, choose the PDF file and report a message.
 * The hooks look up the frame and the document when they run, so they follow whatever is current
 * then. The object makes itself reachable through the frame services while it lives.
 */
#include "app/FramePrinting.h"

#include "app/DesignView.h"
#include "app/MainFrame.h"
#include "data/ui/FileChooser.h"
#include "model/ModelDocument.h"
#include "model/elements/GStyle.h"
#include "model/pick/PatternSelection.h"
#include "platform/MessageReporter.h"
#include "platform/ResourceStrings.h"

#include <string>

namespace {
constexpr UINT IDS_PDF_TITLE = 44090;   // the file chooser's title
constexpr UINT IDS_PDF_FILTER = 44091;  // "PDF (*.pdf)|*.pdf|"
constexpr const char* kPdfExtension = "pdf";  // added to a name typed without one

CPrintDocumentRef CurrentDocument() {
    CPrintDocumentRef doc;
    doc.style = GetCurrentStyle();
    if (g_MainFrame) doc.pathName = g_MainFrame->DocumentPathName();
    doc.selectedPieces = g_PatternSelection.GetSelected();
    return doc;
}
// The PDF a print goes into starts beside the design file and named after it;
// a design without a file yet, in the dialogs' usual folder under the
// style's name.
std::string PdfStartPath(const CPrintDocumentRef& doc) {
    // "/work/coat.v2.gtz" gives the name "coat.v2.gtz", loses only its last extension and becomes
    // "/work/coat.v2.pdf".
    const std::string& path = doc.pathName;
    const std::size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // A dot in first place is part of the name and not an extension, so ".coat" stays whole.
    if (const std::size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.resize(dot);
    if (name.empty() && doc.style) name = doc.style->GetStyleName();
    // Only a style name can hold a slash here, and it would be read as a folder; the chooser then
    // gets no suggested name.
    if (name.find('/') != std::string::npos) name.clear();
    if (name.empty()) return {};
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    return folder + name + "." + kPdfExtension;
}
}  // namespace

CFramePrinting::CFramePrinting() : m_printer(nullptr, CurrentDocument) {
    m_printer.m_afterPrint = [] {
        if (!g_MainFrame) return;
        if (CDesignView* view = g_MainFrame->View()) view->setFocus();
        g_MainFrame->LoadLanguageLibrary();
    };
    m_printer.m_choosePdf = [] {
        return GetFileChooser().ChooseSaveFile(g_MainFrame, LoadResString(IDS_PDF_TITLE), PdfStartPath(CurrentDocument()),
                                               LoadResString(IDS_PDF_FILTER), kPdfExtension);
    };
    m_printer.m_report = [](const std::string& text) { VLMessageBox(text, MB_OK | MB_ICONWARNING); };
    GetFrameServices().printSheets = this;
}

CFramePrinting::~CFramePrinting() {
    // Clears the entry only if it still points here, so a printer installed later is left in
    // place.
    if (GetFrameServices().printSheets == this) GetFrameServices().printSheets = nullptr;
}

int CFramePrinting::AskChoices(int kind, const CGStyle& style, const std::vector<std::string>&) {
    return m_printer.AskChoices(kind, style);
}
