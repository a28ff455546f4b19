// The Qt view of a tool's modeless window in the offscreen tests: the view
// the dialog runner made for it, its controls by id, and a grid column's
// border dragged by the mouse.
#pragma once

#include "platform/QtDialogRunner.h"
#include "widgets/GridWidget.h"
#include "widgets/grid/GridCell.h"
#include "widgets/grid/GridRow.h"
#include "widgets/grid/GridWnd.h"

#include <QApplication>
#include <QDialog>
#include <QMouseEvent>

inline QDialog* ToolWindowView(const CDialog* dialog) {
    return dialog ? CQtDialogRunner::ModelessView(*dialog) : nullptr;
}

template <class T>
T* ToolWindowControl(const CDialog* dialog, int id) {
    QDialog* view = ToolWindowView(dialog);
    return view ? view->findChild<T*>(QStringLiteral("c%1").arg(id)) : nullptr;
}

// The mouse drags the right border of a grid's title cell by dx pixels.
inline void DragColumnBorder(CGridWidget* widget, int col, int dx) {
    const CRect r = widget->GetGrid()->GetRow(0)->GetCell(col + 1, 1)->GetRect();
    const QPointF from(r.right - 1, (r.top + r.bottom) / 2), to(r.right - 1 + dx, (r.top + r.bottom) / 2);
    const auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButtons held) {
        QMouseEvent event(type, at, widget->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          held, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    send(QEvent::MouseMove, to, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::NoButton);
}
