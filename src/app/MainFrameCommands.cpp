// The frame's further commands: the quick size alignment at the selected
// points, the seam and border exchange of whole pieces, merging another
// design file, the default settings behind the settings lock, and the
// commands whose dialogs, tools or print views other subsystems provide
// (FrameServices.h, FrameToolServices.h): each stays disabled until its
// provider is installed.
#include "app/DesignView.h"
#include "data/ui/AutoPatternDlg.h"
#include "data/ui/StyleLibDlg.h"
#include "template/TplStyle.h"
#include "data/ui/FileChooser.h"
#include "app/FrameServices.h"
#include "app/MainFrame.h"
#include "model/ModelDocument.h"
#include "model/elements/GStyle.h"
#include "model/pick/PatternSelection.h"
#include "model/piece/GPattern.h"
#include "output/PrintSheets.h"
#include "platform/MessageReporter.h"
#include "platform/ResourceStrings.h"
#include "settings/FileSettings.h"
#include "settings/Settings.h"
#include "settings/SettingsPassword.h"
#include "data/ui/PttnListBar.h"
#include "digitize/tablet/DigitizerReadDlg.h"
#include "settings/ToolSettings.h"
#include "settings/ViewSettings.h"
#include "tools/FrameToolServices.h"
#include "tools/select/GradeBarLink.h"
#include "tools/select/SelectTool.h"

#include <algorithm>
#include <string>
#include <vector>

// Maps command ids to handlers through one table: FindFurtherCommand returns a row that pairs the
// action with its enable test, or null for an id it does not hold. The single services object made
// here is shared by the whole program, and an empty slot in it keeps the matching command
// disabled. Handlers check view, style and tool again themselves, since a row's test may be looser
// than what the handler needs. The print commands meet in RunPrintCommand and end in
// PrintThroughView, which records the kind that a later repeat uses.
CFrameServices& GetFrameServices() {
    static CFrameServices services;
    return services;
}

namespace {

constexpr const char* kPictureLibraryExtension = "tlb";

// The tool is looked up by its class name, not as the current tool. The cast gives null for a tool
// without the exchange interface, and the command is then disabled.
CPieceSeamExchange* SeamExchangeOf(const CDesignView* view) {
    return view ? dynamic_cast<CPieceSeamExchange*>(view->GetToolByClass("CTSeamToBorder")) : nullptr;
}

// The craft-picture tool while it is the current tool with pictures chosen.
CPictureLibraryTool* ChosenPictures(const CDesignView* view) {
    auto* tool = view ? dynamic_cast<CPictureLibraryTool*>(view->GetCurrentTool()) : nullptr;
    return tool && tool->GetStep() == 1 ? tool : nullptr;
}

// Accepts a null style, so callers can pass GetStyle() on unchecked.
bool HasFrontPiece(const CGStyle* style) { return style && style->GetPatternCount() > 0; }

}  // namespace

// A linear search that returns a pointer into a static table, so the row stays valid after the
// call. Null means only that the id is not in this table.
const CMainFrame::CFrameCommand* CMainFrame::FindFurtherCommand(UINT id) {
    using F = CMainFrame;
    // The lambdas capture nothing and take the frame as an argument: the table is built once, on
    // the first call, and must not depend on the frame or the locals of that call.
    const auto always = [](const F&, UINT) { return true; };
    const auto print = [](F& f, UINT id) { f.RunPrintCommand(id); };
    // ID_PRINT_PIECES takes this looser test because a style without pieces can still have a
    // drafting to print; PiecesPrintable decides that when the command runs.
    const auto printingWithStyle = [](const F& f, UINT) {
        return GetFrameServices().printSheets != nullptr && f.m_pDoc->GetStyle() != nullptr;
    };
    const auto printingWithPieces = [](const F& f, UINT) {
        return GetFrameServices().printSheets != nullptr && HasFrontPiece(f.m_pDoc->GetStyle());
    };
    // Repeating needs no style test here, only a kind left by an earlier PrintThroughView.
    const auto printingAgain = [](const F& f, UINT) {
        return GetFrameServices().printSheets != nullptr && f.m_nPrintKind != PRINT_NONE;
    };
    const auto chosenPictures = [](const F& f, UINT) { return ChosenPictures(f.View()) != nullptr; };
    static const CFrameCommand kCommands[] = {
        {ID_QUICK_SIZE_ALIGN, RunOnFrame<&F::OnQuickSizeAlign>, always},
        {ID_SEAM_BORDER_EXCHANGE, RunOnFrame<&F::OnSeamBorderExchange>,
         [](const F& f, UINT) { return SeamExchangeOf(f.View()) != nullptr; }},
        {ID_MERGE_FILE, RunOnFrame<&F::OnMergeFile>, always},
        {ID_AUTO_PATTERN_MAKING, RunOnFrame<&F::OnAutoPatternMaking>, always},
        {ID_STYLE_PICTURE_BAR,
         [](F&, UINT) {
             const CFrameServices& services = GetFrameServices();
             // Both slots are needed to toggle: one tells the present state, the other sets its
             // opposite.
             if (services.isPictureBarShown && services.showPictureBar)
                 services.showPictureBar(!services.isPictureBarShown());
         },
         [](const F&, UINT) {
             const CFrameServices& services = GetFrameServices();
             return services.isPictureBarShown && services.showPictureBar;
         }},
        {ID_SAFE_RECOVERY,
         [](F& f, UINT) {
             // Enabled only without unsaved changes: nothing to ask before.
             if (!f.m_pDoc->IsModified()) f.OfferRecovery();
         },
         [](const F& f, UINT) { return GetFrameServices().chooseBackup && !f.m_pDoc->IsModified(); }},
        {ID_PHOTO_DIGITIZING,
         [](F&, UINT) {
             if (GetFrameServices().photoDigitizing) GetFrameServices().photoDigitizing();
         },
         [](const F&, UINT) { return GetFrameServices().photoDigitizing != nullptr; }},
        {ID_READ_FROM_DIGITIZER, RunOnFrame<&F::OnReadFromDigitizer>,
         [](const F&, UINT) { return GetFrameServices().readFromDigitizer != nullptr; }},
        {ID_SAVE_TO_LIBRARY, RunOnFrame<&F::OnSaveToLibrary>, chosenPictures},
        {ID_COPY_BITMAP,
         [](F& f, UINT) {
             // Looked up again at run time, because the tool or its step may have changed since
             // the enable test.
             if (CPictureLibraryTool* tool = ChosenPictures(f.View())) tool->CopyBitmap();
         },
         chosenPictures},
        {ID_PRINT_SIZE_TABLE, print, printingWithStyle},
        {ID_PREVIEW_SIZE_TABLE, print, printingWithStyle},
        {ID_PRINT_PIECES, print, printingWithStyle},
        {ID_PRINT_PIECE_INFO, print, printingWithPieces},
        {ID_PRINT_GLOBAL_DATA, print, printingWithPieces},
        {ID_FILE_PRINT, print, printingAgain},
        {ID_FILE_PRINT_DIRECT, print, printingAgain},
        {ID_FILE_PRINT_PREVIEW, print, printingAgain},
    };
    for (const CFrameCommand& row : kCommands)
        if (row.m_nId == id) return &row;
    return nullptr;
}

void CMainFrame::OnQuickSizeAlign() {
    CDesignView* view = View();
    // The select tool's picks, whichever tool is current.
    CTSelect* select = view ? dynamic_cast<CTSelect*>(view->GetToolForCommand(ID_TOOL_SELECT)) : nullptr;
    // The row is always enabled, so a missing view, style or select tool ends here without a
    // message.
    if (!view || !m_pDoc->HasStyle() || !select) return;
    // Stroke receives PushCommandUndo as a callback, so no entry is pushed here. A false result
    // skips the refresh of grade bar and view.
    if (!m_alignCycle.Stroke(select->GetSelection(), PushCommandUndo)) return;
    RefreshGradeBar(0);
    view->InvalidateView();
}

void CMainFrame::OnSeamBorderExchange() {
    CDesignView* view = View();
    CPieceSeamExchange* exchange = SeamExchangeOf(view);
    // A null view gives a null exchange, so past this test the view can be used without another
    // check.
    if (!exchange || !m_pDoc->HasStyle()) return;
    // Each exchange pushes its own entry before it changes its piece.
    for (CGPattern* piece : std::vector<CGPattern*>(g_PatternSelection.GetSelected())) {
        exchange->ExchangePiece(piece);
        piece->MarkChanged(-1);
    }
    RefreshPieceListBar();
    view->InvalidateView();
    ReactivateTool();
}

void CMainFrame::OnMergeFile() {
    CDesignView* view = View();
    const CGStyle* current = m_pDoc->GetStyle();
    if (!view || !current) return;
    std::string start = StartingPath();
    if (!start.empty() && start.back() == '/') start += "*.gtz";
    const std::string chosen = GetFileChooser().ChooseDesignFile(this, start, LoadResString(IDS_OPEN_FILTER));
    if (chosen.empty()) return;
    std::unique_ptr<CGStyle> read = m_pDoc->ReadPieceClipFile(chosen);
    // An unreadable file floats nothing, like one of other sizes: the reader's
    // fallback would be a one-size style the size check alone could accept.
    bool same = read && read->GetSizeCount() == current->GetSizeCount();
    // Sizes must agree by name and position: S, M, L against M, S, L already fails at index 0. The
    // equal counts tested before keep i in range for both styles.
    for (int i = 0; same && i < current->GetSizeCount(); ++i)
        same = read->GetSize(i)->GetName() == current->GetSize(i)->GetName();
    if (!same) {
        VLMessageBox(LoadResString(IDS_SIZES_DIFFER), MB_OK | MB_ICONSTOP, m_strTitle);
        return;
    }
    // The style read from the file now belongs to the view. This method changes nothing in the
    // open style; the merge goes on from the placing.
    view->BeginPlaceMergeStyle(std::move(read));
}

void CMainFrame::OnAutoPatternMaking() {
    CDesignView* view = View();
    if (!view || !m_pDoc->GetStyle()) return;
    CStyleLibDlg choose;
    if (choose.DoModal() != IDOK || choose.m_strResultPath.empty()) return;
    // OK changes the style's sizes under an undo entry of its own: the tool's
    // unfinished step goes first.
    DropToolWorkingCopies();
    CAutoPatternDlg dlg(GetModelDocument(), m_pDoc->GetStyle());
    dlg.m_strTemplatePath = choose.m_strResultPath;
    const int answer = dlg.DoModal();
    // Taken before the answer is looked at, so that on Cancel the unique_ptr frees a template the
    // dialog had made.
    std::unique_ptr<CTplStyle> tpl = dlg.TakeTemplate();
    if (answer != IDOK || !tpl) return;
    m_pDoc->SetModifiedFlag();
    RefreshPieceListBar();
    // release() ends this method's ownership: from here the template is the view's, and nothing
    // below may delete it.
    view->BeginPlaceTemplate(tpl.release());
    view->InvalidateView();
}

namespace {

// The piece list and the document as the reading dialog sees them.
class CFramePieceHost : public IDigitizerPieceHost {
public:
    // Holds plain pointers and owns neither; it is made on the stack for a single run of the
    // dialog.
    CFramePieceHost(CMainFrame* frame, CShellDocument* doc) : m_pFrame(frame), m_pDoc(doc) {}
    CGPattern* SelectedPiece() const override {
        // Null when there is no list bar, as well as when the bar gives no selected piece.
        return m_pFrame->PieceListBar() ? m_pFrame->PieceListBar()->GetSelectedPattern() : nullptr;
    }
    void PiecesChanged() override {
        if (m_pFrame->PieceListBar()) m_pFrame->PieceListBar()->ResetRows();
    }
    void ClearSelection() override { g_PatternSelection.ClearPatterns(); }
    void SetModified() override { m_pDoc->SetModifiedFlag(); }
    void RedrawBars() override { m_pFrame->RedrawBars(); }

private:
    CMainFrame* m_pFrame;
    CShellDocument* m_pDoc;
};

}  // namespace

void CMainFrame::InstallDigitizerReading() {
    // Filling this slot is what enables ID_READ_FROM_DIGITIZER. The static services object keeps
    // the lambda with its frame pointer, so it may be called only while this frame exists.
    GetFrameServices().readFromDigitizer = [this] {
        CGStyle* style = m_pDoc->GetStyle();
        if (!style) return;
        // A tool's unfinished step would point into pieces the reading changes.
        DropToolWorkingCopies();
        CFramePieceHost host(this, m_pDoc);
        CDigitizerReadDlg dlg(style, &host);
        dlg.DoModal();
        // The dialog's answer is not looked at: the view is redrawn after a cancelled reading too.
        if (CDesignView* view = View()) view->RedrawAll();
    };
}

void CMainFrame::OnReadFromDigitizer() {
    const CFrameServices& services = GetFrameServices();
    if (!services.readFromDigitizer) return;
    // Pieces read from the tablet get no grain-line texts; the templates come
    // back whatever the dialog did.
    struct CKeepTexts {
        // Copied when kept is constructed, so kept must stay declared above the two clear() calls.
        // Its destructor puts the texts back on every way out, an exception included, and thus
        // after RedrawBars.
        std::string first = g_GrainLineText1, second = g_GrainLineText2;
        ~CKeepTexts() {
            g_GrainLineText1 = first;
            g_GrainLineText2 = second;
        }
    } kept;
    g_GrainLineText1.clear();
    g_GrainLineText2.clear();
    services.readFromDigitizer();
    RedrawBars();
}

void CMainFrame::OnSaveToLibrary() {
    CPictureLibraryTool* tool = ChosenPictures(View());
    if (!tool) return;
    const std::string path = GetFileChooser().ChooseSaveFile(this, LoadResString(IDS_LIBRARY_SAVE_TITLE),
                                                             g_PictureLibraryPath, LoadResString(IDS_LIBRARY_FILTER),
                                                             kPictureLibraryExtension);
    // A cancelled chooser returns an empty path and leaves the remembered library path alone; a
    // chosen one becomes the start of the next save dialog.
    if (path.empty()) return;
    g_PictureLibraryPath = path;
    tool->SaveLibrary(path);
}

// ---------------------------------------------------------------- printing

std::string CMainFrame::DocumentPathName() const { return m_pDoc ? m_pDoc->GetPathName() : std::string(); }

void CMainFrame::PrintThroughView(int kind, bool preview) {
    CPrintSheets* sheets = GetFrameServices().printSheets;
    // The range test relies on the order of the print kinds: a new kind must lie between these two
    // to be accepted. A refused kind leaves m_nPrintKind as it was.
    if (!sheets || kind < PRINT_DIGITIZER_MENU || kind > PRINT_PIECES) return;
    m_nPrintKind = kind;
    sheets->PrintThroughView(kind, preview);
    // The design view stays the view that takes the keys and the mouse.
    if (CDesignView* view = View()) view->setFocus();
}

// Asked twice for one print: with null before the dialog, where shown pieces count, and with the
// dialog's sizes afterwards. A visible control point in a shown drafting is enough both times,
// whatever the sizes.
bool CMainFrame::PiecesPrintable(const std::vector<int>* chosenSizes) const {
    const CGStyle* style = m_pDoc->GetStyle();
    if (!style) return false;
    if (g_ShowDrafting)
        for (POSITION pos = style->GetFirstCtrlPointPosition(); pos;)
            if (style->GetNextCtrlPoint(pos)->IsVisible()) return true;
    if (!g_ShowPieces) return false;
    // One entry per size, nonzero meaning chosen: {0, 0, 1} can be printed, {0, 0, 0} or an empty
    // list cannot.
    if (chosenSizes) return std::find_if(chosenSizes->begin(), chosenSizes->end(), [](int s) { return s != 0; }) !=
                            chosenSizes->end();
    return style->GetShownPatternCount() > 0;
}

void CMainFrame::RunPrintCommand(UINT id) {
    CPrintSheets* sheets = GetFrameServices().printSheets;
    CGStyle* style = m_pDoc->GetStyle();
    if (!sheets) return;
    switch (id) {
    case ID_FILE_PRINT:
    case ID_FILE_PRINT_DIRECT:
        // The print button of a preview and the repeat: the last kind again.
        PrintThroughView(m_nPrintKind, false);
        return;
    case ID_FILE_PRINT_PREVIEW: PrintThroughView(m_nPrintKind, true); return;
    case ID_PRINT_SIZE_TABLE:
    case ID_PREVIEW_SIZE_TABLE:
        // The size table has no choices dialog; the two ids differ only in whether a preview is
        // shown.
        if (style) PrintThroughView(PRINT_SIZE_TABLE, id == ID_PREVIEW_SIZE_TABLE);
        return;
    default: break;
    }
    if (!style) return;
    // The kind for an id not named above or below; from the table that is ID_PRINT_PIECES alone.
    int kind = PRINT_PIECES;
    std::vector<std::string> fabrics;
    if (id == ID_PRINT_PIECE_INFO || id == ID_PRINT_GLOBAL_DATA) {
        if (!HasFrontPiece(style)) return;
        kind = id == ID_PRINT_PIECE_INFO ? PRINT_PIECE_INFO : PRINT_GLOBAL_DATA;
        if (kind == PRINT_GLOBAL_DATA) fabrics = StyleFabricNameList(*style);
    } else if (!PiecesPrintable(nullptr)) {
        return;
    }
    // The kind becomes the last print only once its dialog is answered
    // (PrintThroughView): a cancelled dialog leaves the repeat as it was.
    OnUpdateFrameTitle();
    const int answer = sheets->AskChoices(kind, *style, fabrics);
    // 1 prints and 2 previews; with another answer nothing is printed.
    if (answer != 1 && answer != 2) return;
    if (kind == PRINT_PIECES) {
        // The sizes are known only now, so the test is repeated: a dialog answered with no size
        // chosen prints nothing unless the drafting has a visible point.
        const std::vector<int> sizes = sheets->ChosenSizes();
        if (!PiecesPrintable(&sizes)) return;
    }
    PrintThroughView(kind, answer == 2);
    OnUpdateFrameTitle();
}
