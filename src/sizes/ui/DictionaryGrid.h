// CDictionaryGrid: the grid of the dialogs that name columns from a
// dictionary.
#pragma once

#include "widgets/grid/GridWnd.h"

// The grid of the dictionary dialogs: only the title cells of the value
// columns take clicks (their names are typed or chosen there). Cells marked
// by a drag take the first marked cell's text at the button-up: when the
// first lies on a base-size line (its row's current line), the marked
// base-size lines of the other rows; else the marked lines that are not.
class CDictionaryGrid : public CGridWnd {
public:
    int OnLButtonDown(int x, int y) override;
    int OnLButtonUp(int x, int y) override;
};
