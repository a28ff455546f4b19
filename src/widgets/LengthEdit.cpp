// The length edit and its pop-up.
#include "widgets/LengthEdit.h"

#include "settings/ViewSettings.h"
#include "widgets/LengthMenu.h"

#include <QContextMenuEvent>
#include <QMenu>

CLengthEdit::CLengthEdit(QWidget* parent) : QLineEdit(parent) {}

void CLengthEdit::OnLengthMenuCommand(unsigned id) {
    m_nLastMenuItem = id;
    const std::string now = ApplyLengthMenuCommand(id, text().toStdString());
    if (now != text().toStdString()) setText(QString::fromStdString(now));
}

void CLengthEdit::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    for (const CLengthMenuItem& item : LengthPopupItems(LengthPopupFor(g_LengthUnit, g_LengthPrecision))) {
        if (item.m_nId == 0) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(QString::fromStdString(item.m_strText));
        const unsigned id = item.m_nId;
        connect(action, &QAction::triggered, this, [this, id] { OnLengthMenuCommand(id); });
    }
    menu.exec(event->globalPos());
}
