// The piece list bar in the frame: made at start-up on the side of
// g_PieceListSide, shown by g_ShowPieceList, its rows following the document's
// style; what its box asks of the frame (the view fitted after a choice, the
// undo entry before a reorder); and show-one-piece mode (ID_SHOW_ONE_PIECE).
#include "app/MainFrame.h"
#include "app/FramePieceListHost.h"

#include "app/DesignView.h"
#include "data/ui/FileChooser.h"
#include "data/ui/GlobalDataDlg.h"
#include "data/ui/PatternsByFabricDlg.h"
#include "data/ui/PositionMemoryDlgs.h"
#include "data/ui/PttnListBar.h"
#include "data/ui/RegularPatternDlg.h"
#include "data/ui/StyleInfoDlg.h"
#include "model/pick/PatternSelection.h"
#include "platform/ResourceStrings.h"
#include "model/ModelDocument.h"
#include "model/elements/GStyle.h"
#include "model/piece/GPattern.h"
#include "settings/ViewSettings.h"
#include "tooldialogs/SelectPatternDlg.h"

// Joins the piece list bar and the piece data dialog to the frame: both call CFramePieceListHost,
// which passes the calls on to view, bar, title and undo. The host looks up view and bar on each
// call and does without them when they are null, as the bar is when no valid side is set. The
// frame methods after it create, move and refresh the bar, then run the style and piece dialogs.
// Several of those dialogs get callbacks that push the undo entry before a change, and the frame
// refreshes list, view or title afterwards.
CGStyle* CFramePieceListHost::GetListStyle() const { return m_pDoc->GetStyle(); }

void CFramePieceListHost::AfterPieceChosen() {
    if (CDesignView* view = m_pFrame->View()) {
        view->ZoomToFit();
        view->InvalidateView();
    }
    m_pFrame->RequestCommandUpdate();
}

void CFramePieceListHost::OpenPieceData() {
    // Tests the command's own enable state first, so the list cannot open the data of a piece
    // while the command is disabled.
    if (m_pFrame->IsCommandEnabled(ID_PIECE_DATA)) m_pFrame->OnCommand(ID_PIECE_DATA);
}

void CFramePieceListHost::PushListUndo() { PushCommandUndo(); }

void CFramePieceListHost::CurrentRowChanged() { m_pFrame->RefreshPieceData(); }

CGPattern* CFramePieceListHost::GetListedPiece() const {
    CPttnListBar* bar = m_pFrame->PieceListBar();
    return bar ? bar->GetSelectedPattern() : nullptr;
}

void CFramePieceListHost::PushPieceDataUndo() { PushCommandUndo(); }

void CFramePieceListHost::SetViewFocusOnHover(bool on) {
    if (CDesignView* view = m_pFrame->View()) view->SetFocusOnHover(on ? TRUE : FALSE);
}

void CFramePieceListHost::SyncPieceList() {
    if (CPttnListBar* bar = m_pFrame->PieceListBar()) bar->Refresh();
}

void CFramePieceListHost::ZoomViewToFit() {
    if (CDesignView* view = m_pFrame->View()) view->ZoomToFit();
}

void CFramePieceListHost::RedrawAfterPieceData() {
    if (CDesignView* view = m_pFrame->View()) view->InvalidateView();
    if (CPttnListBar* bar = m_pFrame->PieceListBar()) bar->Refresh();
    m_pFrame->OnUpdateFrameTitle();
    m_pFrame->RequestCommandUpdate();
}

bool CFramePieceListHost::GetViewScreenRect(CRect* rect) const {
    const CDesignView* view = m_pFrame->View();
    if (!view) return false;
    // The view's corner in screen coordinates; the size is added to it, so a view of 800 by 600 at
    // (100, 50) gives (100, 50, 900, 650). Without a view the rectangle is left untouched.
    const QPoint at = view->mapToGlobal(QPoint(0, 0));
    *rect = CRect(at.x(), at.y(), at.x() + view->width(), at.y() + view->height());
    return true;
}

void CFramePieceListHost::ListChanged() {
    if (CDesignView* view = m_pFrame->View()) view->InvalidateView();
    m_pFrame->OnUpdateFrameTitle();
    m_pFrame->RequestCommandUpdate();
}

void CMainFrame::CreatePieceListBar() {
    // The host comes first because dialog and bar both receive its raw pointer; it must outlive
    // them.
    m_pPieceListHost = std::make_unique<CFramePieceListHost>(this, m_pDoc);
    m_pPieceDataDlg = std::make_unique<CPatternDataDlg>(m_pPieceListHost.get());
    // Sides run from 0 to 3; another value means no bar. The piece data dialog is already made by
    // then, so it exists without a bar too.
    if (g_PieceListSide < 0 || g_PieceListSide > 3) return;
    m_pPieceListBar = new CPttnListBar(m_pPieceListHost.get(), g_PieceListSide, m_pViewArea);
    m_pViewArea->PlaceSideBar(m_pPieceListBar, g_PieceListSide);
    m_pPieceListBar->setVisible(g_ShowPieceList != 0);
}

void CMainFrame::RefreshPieceListBar() {
    if (!m_pPieceListBar) return;
    // Visibility is applied again on each refresh, so a changed g_ShowPieceList takes effect here.
    m_pPieceListBar->setVisible(g_ShowPieceList != 0);
    m_pPieceListBar->Refresh();
}

void CMainFrame::RedrawPieceList() { RefreshPieceListBar(); }

void CMainFrame::RepaintPieceListBar() {
    if (m_pPieceListBar && m_pPieceListBar->isVisible()) m_pPieceListBar->Repaint();
}

void CMainFrame::ApplyPieceListSide() {
    if (!m_pPieceListBar) {
        // A bar made now for a side chosen after a start without one.
        if (m_pPieceListHost && m_pViewArea) {
            if (g_PieceListSide < 0 || g_PieceListSide > 3) return;
            m_pPieceListBar = new CPttnListBar(m_pPieceListHost.get(), g_PieceListSide, m_pViewArea);
            m_pViewArea->PlaceSideBar(m_pPieceListBar, g_PieceListSide);
            m_pPieceListBar->setVisible(g_ShowPieceList != 0);
        }
        return;
    }
    // A side outside 0 to 3 leaves an existing bar where it is; it is neither hidden nor removed.
    if (g_PieceListSide < 0 || g_PieceListSide > 3) return;
    m_pPieceListBar->SetSide(g_PieceListSide);
    m_pViewArea->PlaceSideBar(m_pPieceListBar, g_PieceListSide);
}

// Both arguments are ignored: this, RepaintPieceList and ClearPieceList all come down to
// ResetRows.
void CMainFrame::SyncPieceList(int, const CGStyle*) {
    if (m_pPieceListBar) m_pPieceListBar->ResetRows();
}

void CMainFrame::RepaintPieceList() {
    if (m_pPieceListBar) m_pPieceListBar->ResetRows();
}

void CMainFrame::FitStyleToView(CGStyle* style) {
    if (CDesignView* view = View()) view->FitStyleToView(style);
}

void CMainFrame::RepaintView() {
    if (CDesignView* view = View()) view->InvalidateView();
}

void CMainFrame::ClearPieceList() {
    if (m_pPieceListBar) m_pPieceListBar->ResetRows();
}

void CMainFrame::OnShowOnePiece() {
    g_ShowOnePiece = g_ShowOnePiece ? 0 : 1;
    // Leaving the mode brings no piece back; OnAllPiecesIn does that, and it also ends the mode.
    if (!g_ShowOnePiece) return;
    CDesignView* view = View();
    // Before the pieces are put away, since the current tool may hold one of them.
    if (view) view->ReactivateTool();
    CGStyle* style = m_pDoc->GetStyle();
    if (!style) return;
    // With five pieces and one selected in the list, the other four are put away. Without a bar or
    // a selected row this is null, and all five go.
    const CGPattern* current = m_pPieceListBar ? m_pPieceListBar->GetSelectedPattern() : nullptr;
    for (CGPattern* piece : PiecesOfScope(style, kScopeAll))
        if (piece != current) piece->SetShownInWorkArea(0);
    if (view) {
        view->ZoomToFit();
        view->InvalidateView();
    }
}

void CMainFrame::OnPieceData() {
    if (m_pPieceDataDlg) m_pPieceDataDlg->Open();
}

void CMainFrame::RefreshPieceData() {
    if (!m_pPieceDataDlg || !m_pPieceDataDlg->IsCreated()) return;
    const CGStyle* style = m_pDoc->GetStyle();
    // The dialog's piece may have left the style, or the style may be gone. The dialog must forget
    // it before the grid is updated from it.
    if (!style || !style->FindPattern(m_pPieceDataDlg->GetPiece())) m_pPieceDataDlg->ForgetPiece();
    m_pPieceDataDlg->UpdatePatternFabricGrid();
}

void CMainFrame::OnPiecesByFabric() {
    CPatternsByFabricDlg dlg(m_pDoc->GetStyle());
    // PushCommandUndo drops the tool's working copies before it pushes, so an unfinished tool step
    // does not get into the entry.
    dlg.m_fnBeforeChange = [] { PushCommandUndo(); };
    dlg.m_fnAfterChange = [this] {
        if (CDesignView* view = View()) {
            view->ZoomToFit();
            view->InvalidateView();
        }
    };
    if (dlg.DoModal() != IDOK) return;
    RefreshPieceListBar();
    OnUpdateFrameTitle();
}

void CMainFrame::OnGlobalData() {
    CGStyle* style = m_pDoc->GetStyle();
    if (!style) return;
    CGlobalDataDlg dlg(style);
    dlg.DoModal();
    // Runs after Cancel too, and before the repaint, so that the view is not drawn from an
    // outdated cache.
    style->UpdateViewCache(-1);
    if (CDesignView* view = View()) view->InvalidateView();
}

void CMainFrame::OnStyleData() {
    CGStyle* style = m_pDoc->GetStyle();
    if (!style) return;
    CStyleInfoDlg dlg(style);
    dlg.m_fnBeforeChange = [] { PushCommandUndo(); };
    dlg.m_fnRepaintView = [this] {
        if (CDesignView* view = View()) view->InvalidateView();
    };
    dlg.m_fnShowPicture = [this](const std::string& path) { ShowStylePicture(path); };
    dlg.m_fnSyncPieceList = [] { g_PatternSelection.SyncListBox(); };
    dlg.m_fnChooseFabric = [](const std::vector<std::string>& names, const std::vector<COLORREF>& colours,
                              std::vector<std::string>* chosen) {
        CFabricChoiceDlg choice;
        // m_Names carries the names to choose from into the dialog and the chosen ones out of it.
        // On Cancel the caller's list stays as it was.
        choice.m_Names = names;
        choice.m_Colors = colours;
        if (choice.DoModal() != IDOK) return false;
        *chosen = choice.m_Names;
        return true;
    };
    dlg.m_fnChoosePicture = [this](const std::string& initial) {
        return GetFileChooser().ChoosePictureFile(this, initial, LoadResString(IDS_PICTURE_FILTER));
    };
    dlg.DoModal();
    // The "设定" buttons change the style whatever the outcome.
    RefreshPieceListBar();
    if (CDesignView* view = View()) view->InvalidateView();
    OnUpdateFrameTitle();
}

void CMainFrame::OnRegularPiece() {
    CRegularPatternDlg dlg;
    dlg.m_fnBeforeChange = [] { PushCommandUndo(); };
    // OK alone is not enough: without a made piece there is nothing to refresh.
    if (dlg.DoModal() != IDOK || !dlg.GetMadePiece()) return;
    RefreshPieceListBar();
    if (CDesignView* view = View()) view->InvalidateView();
    OnUpdateFrameTitle();
}

void CMainFrame::OnSavePosition() {
    CGStyle* style = m_pDoc->GetStyle();
    if (!style) return;
    CSavePositionDlg dlg(style, [] { PushCommandUndo(); });
    if (dlg.DoModal() == IDOK) OnUpdateFrameTitle();
}

void CMainFrame::OnRestorePosition() {
    CGStyle* style = m_pDoc->GetStyle();
    if (!style) return;
    CRestorePositionDlg dlg(style, [] { PushCommandUndo(); });
    // A negative index means no position was chosen; 0 is a valid choice.
    if (dlg.DoModal() != IDOK || dlg.GetChosen() < 0) return;
    if (CDesignView* view = View()) view->ApplyStyleView();
    RedrawBars();
    OnUpdateFrameTitle();
}
