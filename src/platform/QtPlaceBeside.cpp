/*
 * Passes the window's outer frame size to the size-only PlaceWindowBeside and moves the window to
 * the corner returned.
 */
#include "platform/QtPlaceBeside.h"

#include <QtWidgets/QWidget>

void PlaceWindowBeside(QWidget* window, const CPoint& at, const CRect& bounds, int gap) {
    if (!window) return;
    const QSize frame = window->frameGeometry().size();
    const CPoint topLeft = PlaceWindowBeside(CSize(frame.width(), frame.height()), at, bounds, gap);
    window->move(topLeft.x, topLeft.y);
}
