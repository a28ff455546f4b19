/*
 * Fills the dictionary grid by mouse drag and runs the dialog that renames and deletes a style's
 * size variables. OnInitDialog builds a size table whose titles and values come from m_columns,
 * then hands the grid to the base class and keeps m_pGrid as a plain pointer. Variable i stands in
 * grid column i + 2; OnDelete and OnOK rely on this, so m_columns and the grid's columns must
 * change together. Edits reach the style only through ApplySizeVariables in OnOK.
 */
#include "sizes/ui/SizeVariablesDlg.h"

#include "sizes/ui/DictionaryDlgs.h"
#include "sizes/ui/DictionaryGrid.h"

#include "model/elements/GStyle.h"
#include "platform/MessageReporter.h"
#include "platform/ResourceStrings.h"
#include "settings/FileSettings.h"
#include "sizes/Dictionary.h"
#include "sizes/SizeTableEditor.h"

#include <algorithm>

// Lets the grid handle a left press only on the title row from column 2 on; elsewhere it returns 0
// without calling the base class.
int CDictionaryGrid::OnLButtonDown(int x, int y) {
    int row = -1, col = -1, line = -1;
    if (!HitTest(x, y, &row, &col, &line) || row != 0 || col < 2) return 0;
    return CGridWnd::OnLButtonDown(x, y);
}

// Ends a drag by copying the first cell's text to the other cells covered. Fewer than two cells is
// a plain click, and the grid's own result stands.
int CDictionaryGrid::OnLButtonUp(int x, int y) {
    const int result = CGridWnd::OnLButtonUp(x, y);
    const std::vector<CGridCellAddr> cells = GetDragCells();
    if (cells.size() < 2) return result;
    HideInPlace();
    const CGridCellAddr& first = cells.front();
    const std::string text = GetCellText(first.row, first.col, first.line);
    const bool firstIsBase = first.line == GetRowCurrentLine(first.row);
    for (const CGridCellAddr& cell : cells) {
        if (firstIsBase && cell.row == GetCurrentRow()) continue;
        // Text goes from a row's current line only to current lines, and from another line only to
        // other lines.
        if ((cell.line == GetRowCurrentLine(cell.row)) == firstIsBase) SetCellText(cell.row, cell.col, cell.line, text);
    }
    Repaint();
    return 1;
}

BOOL CSizeVariablesDlg::OnInitDialog() {
    CSizeGridDialog::OnInitDialog();
    const CSizeUnits units = StyleSizeUnits(*m_pStyle);
    m_columns = SizeVariableColumns(*m_pStyle, units);
    // The size table of the style, its measurements replaced by the variables.
    CSizeTableEditor sizes;
    sizes.FillFromStyle(*m_pStyle, units);
    CSizeTableData table = sizes.GetTable();
    table.m_titles.clear();
    for (const CSizeVariableColumn& column : m_columns) table.m_titles.push_back(column.m_strTitle);
    for (CSizeTableRow& row : table.m_rows) {
        for (CSizeTableLine& line : row.m_lines) {
            line.m_values.clear();
            // m_nStyleIndex picks the value, not the line's place in the table. An index outside
            // the column's values gives a blank, so each line still has one value per title.
            for (const CSizeVariableColumn& column : m_columns)
                line.m_values.push_back(line.m_nStyleIndex >= 0 && line.m_nStyleIndex < static_cast<int>(column.m_values.size())
                                            ? column.m_values[static_cast<std::size_t>(line.m_nStyleIndex)]
                                            : std::string());
        }
    }
    auto grid = std::make_unique<CDictionaryGrid>();
    // Taken before the move below, which leaves the unique_ptr empty.
    m_pGrid = grid.get();
    AdoptGrid(std::move(grid), nullptr);
    ShowSizeTableInGrid(m_pGrid, table, m_pStyle->GetGroupCount() > 1);
    m_pGrid->SetAutoAppendRow(0)->SetAutoAppendColumn(0)->SetAutoAppendLine(0)->SetCheckToggle(1);
    GridChanged();
    FillVariableNames();
    return TRUE;
}

void CSizeVariablesDlg::FillVariableNames() {
    // Only a category the user chose offers names here: without one the list
    // stays empty until the dictionary button picks one.
    const std::string& category = g_DictionaryNames[DictExtensionIndex(".d10")];
    m_measureNameChoices = category.empty() ? std::vector<std::string>() : ReadDictCategory(".d10", category);
    ChoicesChanged();
}

void CSizeVariablesDlg::OnDictionary() {
    if (EditCurrentDictionary(".d10")) FillVariableNames();
}

void CSizeVariablesDlg::OnDelete() {
    if (!m_pGrid) return;
    int row = -1, col = -1, line = -1;
    m_pGrid->GetCurrentCell(&row, &col, &line);
    if (row == 0 && col >= 2 && col - 2 < static_cast<int>(m_columns.size())) {
        // With column 4 current, m_columns[2] goes together with grid column 4, so later variables
        // shift down by one in both.
        m_columns.erase(m_columns.begin() + (col - 2));
        m_pGrid->DeleteColumn(col);
    }
    // Deleting the last column leaves col one past the end, so the position is clamped before it
    // is made current again.
    col = std::min(col, m_pGrid->GetColumnCount() - 1);
    row = std::min(row, m_pGrid->GetRowCount() - 1);
    line = std::min(line, m_pGrid->GetRowLineCount(row) - 1);
    if (!(row == 0 && col <= 1) && m_pGrid->IsValidCell(row, col, line)) m_pGrid->SetCurrentCell(row, col, line);
    GridChanged();
}

void CSizeVariablesDlg::OnOK() {
    if (!m_pGrid) return;
    // Renames live only in the grid's title cells until this loop copies them back, so it must run
    // before the duplicate check.
    for (std::size_t i = 0; i < m_columns.size(); ++i)
        m_columns[i].m_strTitle = m_pGrid->GetCellText(0, static_cast<int>(i) + 2, 0);
    const int duplicate = FindDuplicateVariableName(m_columns);
    if (duplicate >= 0) {
        GetMessageReporter().MessageBox(LoadResString(IDS_DUPLICATE_VARIABLE), std::string(), MB_OK | MB_ICONERROR);
        // The check gives an index into m_columns, so index 1 selects grid column 3. The dialog
        // stays open and the style is not yet touched.
        m_pGrid->SetCurrentCell(0, duplicate + 2, 0);
        GridChanged();
        return;
    }
    ApplySizeVariables(m_pStyle, m_columns);
    // Cleared before the grid is closed, so OnDelete and OnOK return early from here on.
    m_pGrid = nullptr;
    CloseGrid();
    EndDialog(IDOK);
}

void CSizeVariablesDlg::OnCancel() {
    m_pGrid = nullptr;
    CloseGrid();
    EndDialog(IDCANCEL);
}
