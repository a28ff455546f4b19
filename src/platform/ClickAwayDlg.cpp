/*
 * Checks the cursor on a timer and holds the mouse while it is outside the window, so that a
 * button press out there ends the dialog: left through OnOK, otherwise through OnCancel.
 */
#include "platform/ClickAwayDlg.h"

BOOL CClickAwayDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_bCaptured = 0;
    return TRUE;
}

void CClickAwayDlg::OnTimer(int id) {
    if (id != kTimerId || !m_pSeam) return;
    const bool inside = m_pSeam->WindowRect().PtInRect(m_pSeam->CursorPos());
    if (inside && m_bCaptured) {
        m_pSeam->ReleaseMouse();
        m_bCaptured = 0;
    } else if (!inside && !m_bCaptured) {
        m_pSeam->GrabMouse();
        m_bCaptured = 1;
    }
}

bool CClickAwayDlg::OnButtonDown(bool left) {
    if (!m_bCaptured || IsEnded()) return false;
    if (left) OnOK();
    else OnCancel();
    // The press counts as handled only if the dialog really ended.
    return IsEnded();
}
