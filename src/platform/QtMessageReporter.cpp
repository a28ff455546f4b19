// Message boxes on QMessageBox: the MB_ buttons, icon and default button
// mapped to Qt's, the pressed button mapped back to its ID answer.
#include "platform/QtMessageReporter.h"
#include "platform/QtDialogRunner.h"

#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QThread>

#include <vector>

namespace {

struct CButton {
    QMessageBox::StandardButton qt;
    int id;
};

// The buttons of each MB_ type in their order on the box.
std::vector<CButton> ButtonsOf(UINT flags) {
    switch (flags & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_ABORTRETRYIGNORE:
        return {{QMessageBox::Abort, IDABORT}, {QMessageBox::Retry, IDRETRY}, {QMessageBox::Ignore, IDIGNORE}};
    case MB_YESNOCANCEL:
        return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_YESNO: return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
    case MB_RETRYCANCEL: return {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}};
    default: return {{QMessageBox::Ok, IDOK}};
    }
}

QMessageBox::Icon IconOf(UINT flags) {
    switch (flags & MB_ICONMASK) {
    case MB_ICONERROR: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONWARNING: return QMessageBox::Warning;
    case MB_ICONINFORMATION: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

int ShowBox(const std::string& text, const std::string& caption, UINT flags) {
    QMessageBox box(IconOf(flags), QString::fromUtf8(caption.c_str()), QString::fromUtf8(text.c_str()),
                    QMessageBox::NoButton, DialogOwnerWindow());
    std::vector<CButton> buttons = ButtonsOf(flags);
    for (const CButton& b : buttons) box.addButton(b.qt);
    int defaultId = DefaultButtonOf(flags);
    for (const CButton& b : buttons) {
        if (b.id == defaultId) box.setDefaultButton(b.qt);
        // Escape and the close box mean Cancel where the box has one, OK on a
        // box with OK alone; Yes/No boxes must be answered.
        if (b.id == IDCANCEL || (buttons.size() == 1 && b.id == IDOK)) box.setEscapeButton(b.qt);
    }
    // The box sizes itself to its text and buttons: a short message under a
    // long caption would have the caption cut.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(WindowTitleWidth(box, box.windowTitle()), 0, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    for (const CButton& b : buttons)
        if (clicked && clicked == box.button(b.qt)) return b.id;
    // Closed some other way (the application quit): Cancel where the box has
    // it, else its last button (No, Ignore, OK).
    for (const CButton& b : buttons)
        if (b.id == IDCANCEL) return IDCANCEL;
    return buttons.back().id;
}

}  // namespace

int CQtMessageReporter::MessageBox(const std::string& text, const std::string& caption, UINT flags) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return StderrMessageBox(text, caption, flags);
    if (QThread::currentThread() == app->thread()) return ShowBox(text, caption, flags);
    int result = IDCANCEL;
    QMetaObject::invokeMethod(
        app, [&] { result = ShowBox(text, caption, flags); }, Qt::BlockingQueuedConnection);
    return result;
}
