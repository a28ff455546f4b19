// Cells and tables shared by the grid tests: the row template cell the grid
// makes (80 x 22, centred, 1-pixel black borders, a -15 font).
#pragma once

#include "widgets/CellTable.h"
#include "widgets/GridCell.h"

#include <memory>
#include <string>

inline LOGFONT GridTestFont(LONG height = -15) {
    LOGFONT lf;
    lf.lfHeight = height;
    lf.SetFaceName("MS Sans Serif");
    return lf;
}

inline std::unique_ptr<CGridCell> TemplateCell(CCellTable* owner, const CRect& rect = {0, 0, 80, 22}) {
    const LOGFONT lf = GridTestFont();
    return std::make_unique<CGridCell>(owner, "", CELL_ALIGN_CENTRE, &lf, 0, 0xFFFFFF, 1, 0, rect);
}

// "left,top,right,bottom".
inline std::string GridRectText(const CRect& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}
