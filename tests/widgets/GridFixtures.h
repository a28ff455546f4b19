// Cells and tables shared by the grid tests: the row template cell the grid
// makes (80 x 22, centred, 1-pixel black borders, a -15 font).
#pragma once

#include "widgets/grid/CellTable.h"
#include "widgets/grid/GridCell.h"
#include "widgets/grid/GridWnd.h"

#include <gtest/gtest.h>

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

// A size table of two groups (3 and 2 sizes), rows stacked, four columns,
// values "r.c.l" in every value cell.
inline void BuildTable(CGridWnd* grid, int style = 104, int titleStyle = 108) {
    ASSERT_EQ(grid->Setup(3, 4, 3, CELL_EDIT, style, titleStyle, 1, 0, RGB(255, 0, 0), nullptr), 1);
    ASSERT_EQ(grid->ConfigureRow(2, 2, 0, {RGB(1, 2, 3), RGB(4, 5, 6)}), 1);
    ASSERT_EQ(grid->BuildRows(), 1);
    grid->SetClientSize({600, 400});
    grid->RecalcLayout();
    for (int row = 1; row < 3; ++row)
        for (int line = 0; line < grid->GetRowLineCount(row); ++line)
            for (int col = 1; col < 4; ++col)
                grid->SetCellText(row, col, line,
                                  std::to_string(row) + "." + std::to_string(col) + "." + std::to_string(line));
}

inline CPoint CentreOf(const CGridWnd& grid, int row, int col, int line) {
    const CRect r = grid.GetRow(row)->GetCell(col + 1, line + 1)->GetRect();
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}
