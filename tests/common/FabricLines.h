// Fabric lines typed into a piece dialog's grid, as a user leaves them
// before pressing OK or Apply.
#pragma once

#include "tooldialogs/FabricGrid.h"
#include "tooldialogs/PieceInfoDlg.h"

#include <vector>

inline void TypeFabricLines(CPatternInfoDlg& dlg, const std::vector<CFabricLine>& lines) {
    CFabricGrid* grid = dlg.GetFabricGrid();
    grid->ShowLines(lines, grid->GetCellText(0, 1, 0), grid->GetCellText(1, 1, 0));
}
