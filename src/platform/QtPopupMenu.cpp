/*
 * Builds a QMenu from the caller's entries, runs it until the user picks or dismisses, and returns
 * the id stored in the picked action; colours are asked for through Qt's own dialog. Pictures are
 * looked up by id while a menu is being built, so they must be registered before it opens.
 */
#include "platform/QtPopupMenu.h"

#include <QAction>
#include <QColorDialog>
#include <QIcon>
#include <QMenu>
#include <QPixmap>
#include <QWidget>

#include <map>

namespace {

// Shared by registration and menu building without a lock, so both belong on the GUI thread.
std::map<UINT, QPixmap>& MenuBitmaps() {
    static std::map<UINT, QPixmap> bitmaps;
    return bitmaps;
}

}  // namespace

void RegisterMenuBitmap(UINT id, const QPixmap& picture) { MenuBitmaps()[id] = picture; }

UINT CQtPopups::TrackPopupMenu(const std::vector<CPopupMenuEntry>& entries, CPoint screen, void* owner) {
    QMenu menu(static_cast<QWidget*>(owner));
    for (const CPopupMenuEntry& entry : entries) {
        if (entry.m_nId == 0) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(QString::fromStdString(entry.m_strText));
        action->setData(entry.m_nId);
        action->setEnabled(!entry.m_bGrayed);
        // Bitmap id 0 means no picture, even if one was registered under 0.
        if (const auto bitmap = MenuBitmaps().find(entry.m_nBitmap); entry.m_nBitmap && bitmap != MenuBitmaps().end())
            action->setIcon(QIcon(bitmap->second));
    }
    const QAction* chosen = menu.exec(QPoint(screen.x, screen.y));
    // A dismissed menu gives 0, which no entry can return because id 0 became a separator above.
    return chosen ? chosen->data().toUInt() : 0;
}

bool CQtPopups::ChooseColor(COLORREF initial, COLORREF* chosen, void* owner) {
    const QColor start(GetRValue(initial), GetGValue(initial), GetBValue(initial));
    const QColor colour = QColorDialog::getColor(start, static_cast<QWidget*>(owner));
    // Cancelling yields an invalid colour; *chosen then keeps its value.
    if (!colour.isValid()) return false;
    if (chosen) *chosen = RGB(colour.red(), colour.green(), colour.blue());
    return true;
}
