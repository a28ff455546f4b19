// The length edit and its pop-up.
#include "widgets/LengthEdit.h"

#include "platform/PopupMenu.h"
#include "widgets/grid/LengthMenu.h"

#include <QContextMenuEvent>

CLengthEdit::CLengthEdit(QWidget* parent) : QLineEdit(parent) {}

void CLengthEdit::OnLengthMenuCommand(unsigned id) {
    m_nLastMenuItem = id;
    const std::string now = ApplyLengthMenuCommand(id, text().toStdString());
    if (now == text().toStdString()) return;
    setText(QString::fromStdString(now));
    // The user's choice is an edit: the dialog hears of it as of typing
    // (texts a dialog writes back raise no such notice).
    emit textEdited(text());
}

void CLengthEdit::contextMenuEvent(QContextMenuEvent* event) {
    const QPoint at = event->globalPos();
    const UINT id = GetPopupMenuRunner().TrackPopupMenu(CurrentLengthPopupEntries(), CPoint(at.x(), at.y()), this);
    if (id) OnLengthMenuCommand(id);
}
