// The detail columns of the program's file dialogs (Qt's own dialog, not the
// desktop's): size, type and date as wide as their titles and the entries of
// the folder shown, the name taking the rest, and a dialog wide enough that
// the name keeps room beside them.
#pragma once

class QFileDialog;

// Called before the dialog runs; it follows every folder the dialog shows.
void ShowFileDialogColumnsWhole(QFileDialog& dialog);
