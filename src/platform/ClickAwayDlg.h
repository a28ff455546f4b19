// A modal dialog that a click anywhere closes, also outside its window: the
// left button gives OK, the right one Cancel. Every 100 ms the cursor is
// compared with the window's rectangle: outside, the dialog takes the mouse
// (so the next press comes to it, not to the window below); inside, it gives
// the mouse back to its controls. The window side goes through a seam, which
// the Qt runner supplies and tests replace.
#pragma once

#include "platform/Dialog.h"

class CClickAwaySeam {
public:
    virtual ~CClickAwaySeam() = default;
    virtual CPoint CursorPos() const = 0;  // screen coordinates
    virtual CRect WindowRect() const = 0;  // the dialog's window on the screen
    virtual void GrabMouse() = 0;
    virtual void ReleaseMouse() = 0;
};

class CClickAwayDlg : public CDialog {
public:
    static constexpr int kTimerId = 1;
    static constexpr int kTimerMs = 100;

    using CDialog::CDialog;

    // The window's seam, attached by the runner before OnInitDialog (null:
    // none; the timer then does nothing).
    void AttachClickAwaySeam(CClickAwaySeam* seam) { m_pSeam = seam; }
    BOOL OnInitDialog() override;
    // One tick of the 100 ms timer.
    void OnTimer(int id);
    // A button press that reached the dialog (left or right); true when it
    // closed the dialog.
    bool OnButtonDown(bool left);

    // 1 while the dialog holds the mouse.
    int m_bCaptured = 0;

private:
    CClickAwaySeam* m_pSeam = nullptr;
};
