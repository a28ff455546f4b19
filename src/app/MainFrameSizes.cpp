// The frame's size commands: the size table editor (Ctrl+E), which first
// deactivates the view's tool, and the size variables dialog. The frame is
// the editor's host: the undo entry, the file choosers, the view's repaint
// and the refresh after the sizes changed.
#include "data/ui/FileChooser.h"
#include "app/DesignView.h"
#include "app/MainFrame.h"
#include "tools/grading/CompareLength.h"
#include "platform/Clipboard.h"
#include "app/document/ShellDocument.h"
#include "platform/QtResourceStrings.h"
#include "platform/ResourceStrings.h"
#include "settings/FileSettings.h"
#include "sizes/ui/SizeTableDlg.h"
#include "sizes/ui/SizeVariablesDlg.h"
#include "settings/ui/UnitDlg.h"
#include "sizes/ui/GradeBar.h"
#include "sizes/ui/GradeBarWindow.h"
#include "tools/TKSTool.h"
#include "tools/select/SelectTool.h"

#include <QAction>
#include <QToolBar>

#include <algorithm>

namespace {

constexpr const char* kSizeFileExtension = "siz";
constexpr UINT IDS_NEW_SIZE_FILE_NAME = 46537;

class CFrameGradeHost : public CGradeBarHost {
public:
    explicit CFrameGradeHost(CMainFrame* frame, CShellDocument* doc) : m_pFrame(frame), m_pDoc(doc) {}
    CGStyle* GetStyle() const override { return m_pDoc->GetStyle(); }
    CTSelect* GetSelectTool() const override {
        CDesignView* view = m_pFrame->View();
        if (!view || view->GetCurToolCmd() != ID_TOOL_SELECT) return nullptr;
        return dynamic_cast<CTSelect*>(view->GetCurrentTool());
    }
    void PushUndo() override {
        if (CToolDocument* doc = GetToolDocument()) doc->SaveUndo();
    }
    void RedrawView() override { m_pFrame->RedrawBars(); }
    // The one clipboard seam the piece clipboard uses too.
    void SetClipboardText(const std::string& mime, const std::string& text) override {
        GetClipboard().SetData(mime, text);
    }
    std::string GetClipboardText(const std::string& mime) const override { return GetClipboard().GetData(mime); }
    bool HasClipboardText(const std::string& mime) const override { return GetClipboard().HasData(mime); }
    // Kept while it names elements of the style, so that a grading edit
    // shows in the lengths it compares.
    void RefreshLengthComparison() override {
        if (ICompareLengthWindow* window = GetCompareLengthWindow()) window->Update(m_pDoc->GetStyle());
    }

private:
    CMainFrame* m_pFrame;
    CShellDocument* m_pDoc;
};

class CFrameSizeHost : public CSizeTableHost {
public:
    explicit CFrameSizeHost(CMainFrame* frame) : m_pFrame(frame) {}
    void PushUndo() override {
        if (CToolDocument* doc = GetToolDocument()) doc->SaveUndo();
    }
    void ClearGradeSelection() override {
        if (CGradeBar* bar = m_pFrame->GradeBar()) bar->ClearSelection();
    }
    void RefreshAfterSizes() override { m_pFrame->RefreshAfterSelectionChange(); }
    void RepaintView() override { m_pFrame->RedrawBars(); }
    bool ChooseUnit() override {
        CUnitDlg dlg(m_pFrame);
        return dlg.DoModal() == IDOK;
    }
    std::string ChooseOpenFile(UINT filterId) override {
        return GetFileChooser().ChooseOpenFile(m_pFrame, g_SizeDlgText, LoadResString(filterId));
    }
    std::string ChooseSaveFile(UINT filterId) override {
        return GetFileChooser().ChooseSaveFile(m_pFrame, std::string(), SizeSaveStartName(), LoadResString(filterId),
                                               kSizeFileExtension);
    }

private:
    // The save starts at the size file last used, without its extension, or
    // at "New File" when none has been used yet.
    static std::string SizeSaveStartName() {
        if (g_SizeDlgText.size() <= 3) return LoadResString(IDS_NEW_SIZE_FILE_NAME);
        const std::size_t slash = g_SizeDlgText.find_last_of('/');
        const std::size_t dot = g_SizeDlgText.find_last_of('.');
        const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
        return hasExtension ? g_SizeDlgText.substr(0, dot) : g_SizeDlgText;
    }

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
    if (dlg.DoModal() != IDOK) return;
    m_pDoc->SetModifiedFlag(1);
    // Deleting or inserting sizes can leave a piece cut a different number
    // of times in some size; say so now rather than at the next save.
    m_pDoc->CheckPieceCopyCounts();
}

void CMainFrame::OnSizeVariables() {
    CGStyle* style = m_pDoc->GetStyle();
    if (!style) return;
    CSizeVariablesDlg dlg(style);
    if (dlg.DoModal() == IDOK) m_pDoc->SetModifiedFlag(1);
}

void CMainFrame::RefreshAfterSelectionChange() {
    if (m_gradeBar) m_gradeBar->RefreshFromSelection(0);
    RedrawBars();
    RefreshPieceData();
    // The style or its sizes changed under the length comparison: it starts
    // empty, laid out for the style's sizes.
    if (m_pCompareLength) m_pCompareLength->Update(nullptr);
}

void CMainFrame::RefreshAfterStyleChange() {
    m_alignCycle.Clear();
    if (m_gradeBar) m_gradeBar->RefreshFromSelection(1);
    RedrawBars();
    RefreshPieceData();
    // Kept while it names elements of the current style, else emptied.
    if (m_pCompareLength) m_pCompareLength->Update(m_pDoc->GetStyle());
}

void CMainFrame::CreateGradeBar() {
    m_gradeHost = std::make_unique<CFrameGradeHost>(this, m_pDoc);
    m_gradeBar = std::make_unique<CGradeBar>(m_gradeHost.get());
    m_pGradeBarWindow = new CGradeBarWindow(m_gradeBar.get(), [this](UINT id) {
        if (IsCommandEnabled(id)) OnCommand(id);
    }, this);
    // Floating beside the frame's top left corner.
    m_pGradeBarWindow->move(mapToGlobal(QPoint(100, 100)));
    m_gradeBar->SetShown(false);
    SetGradeBarLink(m_gradeBar.get());
}

void CMainFrame::UpdateGradeBarButtons() {
    if (!m_pGradeBarWindow) return;
    m_pGradeBarWindow->UpdateControls([this](UINT id) { return IsCommandEnabled(id); },
                                      [this](UINT id) { return IsCommandChecked(id); });
}

bool CMainFrame::RunGradeBarCommand(UINT id) {
    if (!m_gradeBar || GradeBarCommandState(id, false) < 0) return false;
    if (id == ID_VIEW_GRADE_BAR) {
        m_pGradeBarWindow->setVisible(!m_pGradeBarWindow->isVisible());
        if (!m_pGradeBarWindow->isVisible()) return true;
        // Picking points fills the bar: the selection tool becomes current.
        if (CDesignView* view = View()) view->OnToolCommand(ID_TOOL_SELECT);
        m_gradeBar->RefreshFromSelection(0);
        return true;
    }
    m_gradeBar->OnCommand(id);
    if (id != ID_GRADE_COPY && id != ID_GRADE_AXIS_MENU) RedrawBars();
    return true;
}

bool CMainFrame::IsGradeBarCommand(UINT id) {
    static constexpr UINT kBarCommands[] = {
        ID_VIEW_GRADE_BAR, ID_GRADE_COPY,     ID_GRADE_PASTE_XY, ID_GRADE_PASTE_X,       ID_GRADE_PASTE_Y,
        ID_GRADE_NEGATE_X, ID_GRADE_NEGATE_Y, ID_GRADE_NEGATE_XY, ID_GRADE_ZERO_X,       ID_GRADE_ZERO_Y,
        ID_GRADE_TYPED_X,  ID_GRADE_TYPED_Y,  ID_GRADE_TYPED_XY, ID_GRADE_LABELS_BY_TYPE, ID_GRADE_ALL_GROUPS,
        ID_GRADE_AUTO_SIGN, ID_GRADE_ANGLE,   ID_GRADE_PREV_POINT, ID_GRADE_NEXT_POINT,   ID_GRADE_BASES_ONLY,
        ID_GRADE_AXIS_MENU, ID_GRADE_EQUAL_X, ID_GRADE_EQUAL_Y,  ID_GRADE_EQUAL_XY};
    return std::find(std::begin(kBarCommands), std::end(kBarCommands), id) != std::end(kBarCommands);
}

int CMainFrame::GradeBarCommandState(UINT id, bool checked) const {
    if (!m_gradeBar || !IsGradeBarCommand(id)) return -1;
    if (id == ID_VIEW_GRADE_BAR) return checked ? m_pGradeBarWindow->isVisible() : 1;
    return checked ? m_gradeBar->IsCommandChecked(id) : m_gradeBar->IsCommandEnabled(id);
}
