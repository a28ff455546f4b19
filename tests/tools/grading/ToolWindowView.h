// The Qt view of a tool's modeless window in the offscreen tests: the view
// the dialog runner made for it, and its controls by id.
#pragma once

#include "platform/QtDialogRunner.h"

#include <QDialog>

inline QDialog* ToolWindowView(const CDialog* dialog) {
    return dialog ? CQtDialogRunner::ModelessView(*dialog) : nullptr;
}

template <class T>
T* ToolWindowControl(const CDialog* dialog, int id) {
    QDialog* view = ToolWindowView(dialog);
    return view ? view->findChild<T*>(QStringLiteral("c%1").arg(id)) : nullptr;
}
