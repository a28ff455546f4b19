// The Qt side of the click-away dialogs: the seam over a dialog's view, its
// 100 ms timer and the presses that reach the view while it holds the mouse.
#pragma once

class QDialog;
class CClickAwayDlg;

// Installs the seam, the timer and the press handling on the view; they go
// with the view.
void AttachClickAway(QDialog& view, CClickAwayDlg& dlg);
