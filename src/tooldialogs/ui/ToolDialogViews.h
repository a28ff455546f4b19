// The Qt views of the tools' point-entry dialogs (153, 788, 883, 886, 935,
// 164, 166) and value dialogs (641, 702, 703, 726): controls named c<id>, length fields as length edits, each edit's
// change notification wired to the dialog's handler, and the dialog placed
// beside the cursor within the design view.
#pragma once

#include "platform/Types.h"

#include <functional>

class CDialog;
class CPatternInfoDlg;
class QDialog;
class QVBoxLayout;

// The design view's rectangle in screen pixels; without one the screen's.
void SetCursorDialogBounds(std::function<CRect()> bounds);
void RegisterToolDialogViews();
// OK, Cancel (and the calculator for a dialog that has one) in a row at the bottom.
void AddDialogButtons(QVBoxLayout* layout, QDialog& view, CDialog& dialog);

// The piece fields of the piece dialogs into `layout`: name and description
// with their dictionary buttons, code, knife loss, tilt, grain, fold,
// positioning, flip and the place of the fabric grid.
void BuildPieceFieldsView(QDialog& view, CPatternInfoDlg& dlg, QVBoxLayout* layout);
