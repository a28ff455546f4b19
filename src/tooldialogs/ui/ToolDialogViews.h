// The Qt views of the tools' dialogs, as the program sees them: one call
// registers every view (each tool family's views file and those the families
// share). A view names its controls c<id>, shows length fields as length
// edits, wires each edit's change notification to the dialog's handler, and
// places the dialog beside the cursor within the design view.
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
