/*
 * Builds a standard Qt button box and connects no signals itself; callers get the box back for
 * further changes.
 */
#include "platform/QtOkCancel.h"

#include "platform/QtDialogRunner.h"

#include <QBoxLayout>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

QDialogButtonBox* AddOkCancelBox(QBoxLayout* layout, QDialog& view) {
    // Parented to the view, which deletes it: the returned pointer must not outlive the view.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &view);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(DialogControlName(IDOK));
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(DialogControlName(IDCANCEL));
    layout->addWidget(buttons);
    return buttons;
}
