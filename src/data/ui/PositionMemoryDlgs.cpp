#include "data/ui/PositionMemoryDlgs.h"

#include "data/ui/PttnListBox.h"
#include "model/elements/GStyle.h"
#include "model/piece/GPattern.h"
#include "settings/ViewSettings.h"
#include "tooldialogs/SelectPatternDlg.h"

void SavePositionMemory(CGStyle* style, int i) {
    style->SetMemory(i, style->GetViewport(), style->GetPickPoint());
    for (CGPattern* piece : PiecesOfScope(style, kScopeAll)) {
        int shown = 0;
        CPoint offset, centre;
        double angle = 0.0;
        piece->GetPlacement(&shown, &offset, &centre, &angle);
        piece->SetMemory(i, shown, offset, centre, angle);
    }
}

void RestorePositionMemory(CGStyle* style, int i, const std::function<void()>& pushUndo) {
    CViewTransform view;
    CPoint pick;
    if (!style->GetMemory(i, &view, &pick)) return;
    style->SetViewport(view);
    style->SetPickPoint(pick.x, pick.y);
    if (pushUndo) pushUndo();
    g_ShowOnePiece = 0;
    for (CGPattern* piece : PiecesOfScope(style, kScopeAll)) {
        int shown = 0;
        CPoint offset, centre;
        double angle = 0.0;
        if (piece->GetMemory(i, &shown, &offset, &centre, &angle)) piece->SetPlacement(shown, offset, centre, angle);
        else piece->SetShownInWorkArea(0);
    }
}

bool HasPositionMemory(const CGStyle* style) {
    if (!style) return false;
    for (int i = 0; i < CGStyle::kMemoryCount; ++i) {
        CViewTransform view;
        CPoint pick;
        if (style->GetMemory(i, &view, &pick)) return true;
    }
    return false;
}

void CPositionMemoryDlg::OnMemory(int i) {
    if (i < 0 || i >= CGStyle::kMemoryCount || !m_pStyle) return;
    m_nChosen = i;
    Apply(i);
    EndDialog(IDOK);
}

void CSavePositionDlg::Apply(int i) {
    // The memories are stored in the design file: one undo entry first.
    if (m_fnPushUndo) m_fnPushUndo();
    SavePositionMemory(m_pStyle, i);
}

BOOL CRestorePositionDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    for (int i = 0; i < CGStyle::kMemoryCount; ++i) {
        CViewTransform view;
        CPoint pick;
        EnableDlgItem(kPositionMemoryButtons[i], m_pStyle && m_pStyle->GetMemory(i, &view, &pick));
    }
    return TRUE;
}

void CRestorePositionDlg::Apply(int i) {
    // A memory whose button is disabled is never restored.
    CViewTransform view;
    CPoint pick;
    if (!m_pStyle->GetMemory(i, &view, &pick)) return;
    RestorePositionMemory(m_pStyle, i, m_fnPushUndo);
}
