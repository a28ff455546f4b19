// A grid window's cell clicked as a user does, for tests whose own headers
// cannot sit beside the grid's (the view's scroll codes).
#include "common/GridKeyDrive.h"

#include "widgets/GridWidget.h"

void ClickGridCell(QWidget* gridWindow, int row, int col, int line) {
    if (auto* widget = dynamic_cast<CGridWidget*>(gridWindow)) ClickCell(widget, row, col, line);
}
