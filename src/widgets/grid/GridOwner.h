// What the owner of a grid (a dialog, a bar, the size table editor) hears of
// the user's edits. The grid calls these directly while it handles an event,
// except the two marked "after": those wait until the grid's own handling has
// returned (the widget delivers them from the event loop; code driving the
// model alone calls CGridWnd::DeliverPosted). Every notice names the grid.
#pragma once

#include "platform/Types.h"

class CGridWnd;

class IGridOwner {
public:
    virtual ~IGridOwner() = default;
    // A cell's text was changed through an in-place control or a value menu.
    virtual void OnGridTextChanged(CGridWnd* /*grid*/) {}
    // A left click chose the current cell.
    virtual void OnGridCellChosen(CGridWnd* /*grid*/) {}
    // The in-place control's text is being edited.
    virtual void OnGridTextEditing(CGridWnd* /*grid*/) {}
    // A check box changed: line -1 for the row check box.
    virtual void OnGridCheckChanged(CGridWnd* /*grid*/, int /*row*/, int /*line*/, int /*state*/) {}
    // A line's colour was chosen in the colour dialog.
    virtual void OnGridLineColorChosen(CGridWnd* /*grid*/, int /*row*/, int /*line*/, COLORREF /*colour*/) {}
    // A row is about to collapse (state 1) or expand (state 2)...
    virtual void OnGridRowCollapsing(CGridWnd* /*grid*/, int /*row*/, int /*state*/, int /*lines*/,
                                     int /*currentLine*/) {}
    // ...and, after, has done so (state: the new one).
    virtual void OnGridRowCollapsed(CGridWnd* /*grid*/, int /*row*/, int /*state*/, int /*lines*/,
                                    int /*currentLine*/) {}
    // After: one notice per cell a range input changed.
    virtual void OnGridRangeInput(CGridWnd* /*grid*/, int /*row*/, int /*col*/, int /*line*/) {}
};
