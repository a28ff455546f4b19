// The platform's OK and Cancel buttons for a dialog view.
#pragma once

class QBoxLayout;
class QDialog;
class QDialogButtonBox;

// OK (the default button) and Cancel appended to a layout of the view, named
// for IDOK and IDCANCEL so that the dialog runner wires them.
QDialogButtonBox* AddOkCancelBox(QBoxLayout* layout, QDialog& view);
