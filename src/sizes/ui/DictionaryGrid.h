// CDictionaryGrid: the grid of the dialogs that name columns from a
// dictionary.
#pragma once

#include "widgets/grid/GridWnd.h"

// The grid of the dictionary dialogs: only the title cells of the value
// columns take clicks (their names are typed or chosen there).
class CDictionaryGrid : public CGridWnd {
public:
    int OnLButtonDown(int x, int y) override;
};
