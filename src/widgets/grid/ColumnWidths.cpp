/*
 * Reads each column's width from the title row, row 0, and later sets the widths again by index,
 * so a kept list fits only a grid whose columns stand in the same order.
 */
#include "widgets/grid/ColumnWidths.h"

#include "widgets/grid/GridCell.h"
#include "widgets/grid/GridRow.h"
#include "widgets/grid/GridWnd.h"

std::vector<int> TitleColumnWidths(const CGridWnd& grid) {
    std::vector<int> widths;
    const CGridRow* titles = grid.GetRowCount() > 0 ? grid.GetRow(0) : nullptr;
    if (!titles) return widths;
    for (int col = 0; col < grid.GetColumnCount(); ++col) {
        const CGridCell* cell = titles->GetCell(col + 1, 1);
        // The 0 keeps index and column in step.
        widths.push_back(cell ? cell->GetWidth() : 0);
    }
    return widths;
}

void RestoreColumnWidths(CGridWnd* grid, const std::vector<int>& widths) {
    if (!grid) return;
    const int columns = grid->GetColumnCount();
    for (int col = 0; col < columns && col < static_cast<int>(widths.size()); ++col)
        if (const int width = widths[static_cast<std::size_t>(col)]; width > 0) grid->SetColumnWidth(col, width);
}
