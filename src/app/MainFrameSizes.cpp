// The frame's size commands: the size table editor (Ctrl+E), which first
// deactivates the view's tool, and the size variables dialog. The frame is
// the editor's host: the undo entry, the file choosers, the view's repaint
// and the refresh after the sizes changed.
#include "app/FileChooser.h"
#include "app/DesignView.h"
#include "app/MainFrame.h"
#include "app/document/ShellDocument.h"
#include "platform/ResourceStrings.h"
#include "settings/FileSettings.h"
#include "sizes/ui/SizeTableDlg.h"
#include "sizes/ui/SizeVariablesDlg.h"
#include "tools/TKSTool.h"

namespace {

constexpr const char* kSizeFileExtension = "siz";

class CFrameSizeHost : public CSizeTableHost {
public:
    explicit CFrameSizeHost(CMainFrame* frame) : m_pFrame(frame) {}
    void PushUndo() override {
        if (CToolDocument* doc = GetToolDocument()) doc->SaveUndo();
    }
    void RefreshAfterSizes() override { m_pFrame->RefreshAfterSelectionChange(); }
    void RepaintView() override { m_pFrame->RedrawBars(); }
    std::string ChooseOpenFile(UINT filterId) override {
        return GetFileChooser().ChooseOpenFile(m_pFrame, g_SizeDlgText, LoadResString(filterId));
    }
    std::string ChooseSaveFile(UINT filterId) override {
        return GetFileChooser().ChooseSaveFile(m_pFrame, std::string(), g_SizeDlgText, LoadResString(filterId), kSizeFileExtension);
    }

private:
    CMainFrame* m_pFrame;
};

}  // namespace

void CMainFrame::OnEditSizes() {
    CGStyle* style = m_pDoc->GetStyle();
    if (!style) return;
    // The editor may remove sizes the tool's picks refer to; it is not
    // activated again here.
    if (CDesignView* view = View())
        if (CTKSTool* tool = view->GetCurrentTool()) tool->Deactivate();
    CFrameSizeHost host(this);
    CSizeTableDlg dlg(style, &host);
    if (dlg.DoModal() == IDOK) m_pDoc->SetModifiedFlag(1);
}

void CMainFrame::OnSizeVariables() {
    CGStyle* style = m_pDoc->GetStyle();
    if (!style) return;
    CSizeVariablesDlg dlg(style);
    if (dlg.DoModal() == IDOK) m_pDoc->SetModifiedFlag(1);
}

void CMainFrame::RefreshAfterSelectionChange() {
    // The point-grading bar, the piece list and the length table are
    // refreshed here once they exist; the view shows the sizes now.
    RedrawBars();
}
