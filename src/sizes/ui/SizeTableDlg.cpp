/*
 * Keeps an editable size table in step between three places: the style, the editor core's table
 * and the grid on screen. Insert, Delete, the base choice and the like run in a fixed order:
 * ReadGrid copies the grid into the table, the editor changes the table, ShowTable rebuilds the
 * rows. Grading writes straight into the grid instead, and the table gets the results at the next
 * read. A folded group shows one line but still holds several, so TableCell and SetCurrent
 * translate line numbers between grid and table. The grid calls back here after clicks, edits and
 * box hits, and OnOK checks the table before it rewrites the style.
 */
#include "sizes/ui/SizeTableDlg.h"

#include "sizes/SizeWorkbook.h"
#include "sizes/ui/SizeLibraryDlg.h"

#include "geometry/LengthUnits.h"
#include "model/elements/GStyle.h"
#include "platform/MessageReporter.h"
#include "platform/ResourceStrings.h"
#include "settings/FileSettings.h"
#include "sizes/Dictionary.h"
#include "sizes/SizeStrings.h"
#include "sizes/ui/DictionaryDlgs.h"
#include "sizes/ui/SizeTableGrid.h"
#include "sizes/ui/SizeWindowStrings.h"
#include "widgets/grid/GridCell.h"
#include "widgets/grid/GridRow.h"

#include <algorithm>
#include <climits>

namespace {

// Graded lengths are worked out in 64 bits and pinned to the int range here, so a huge step ends
// at the limit instead of wrapping: 2,000,000,000 plus 2 steps of 500,000,000 gives 2,147,483,647.
int SaturatedLength(long long value) {
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

}  // namespace

CSizeTableDlg::CSizeTableDlg(CGStyle* style, CSizeTableHost* host)
    : CSizeGridDialog(IDD_SIZE_TABLE), m_pStyle(style), m_pHost(host) {}

CSizeTableDlg::~CSizeTableDlg() = default;

// The step stays as typed text; it becomes a length only when a grading command runs, in the units
// valid then.
void CSizeTableDlg::DoDataExchange(CDataExchange* pDX) { DDX_Text(pDX, IDC_SIZE_STEP, m_strStep); }

BOOL CSizeTableDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // The units come first: filling the table from the style turns lengths into text with them.
    m_units = StyleSizeUnits(*m_pStyle);
    m_editor.FillFromStyle(*m_pStyle, m_units);
    auto grid = std::make_unique<CSizeTableGrid>(this);
    // AdoptGrid takes the ownership, so m_pGrid is only a plain pointer and has to be fetched
    // before the move.
    m_pGrid = grid.get();
    AdoptGrid(std::move(grid), this);
    EnableDlgItem(IDC_SIZE_LAYOUT, !m_editor.IsGrouped());
    EnsureDictCategory(".d01");
    EnsureDictCategory(".d02");
    LoadNameChoices();
    LoadGradeSteps();
    SetDlgItemText(IDC_SIZE_UNIT, UnitSuffixText(m_units.m_nUnit));
    // The button names the layout a press would switch to, not the one shown.
    SetDlgItemText(IDC_SIZE_LAYOUT, LoadResString(m_editor.IsGrouped() ? IDS_SIZE_LAYOUT_SINGLE : IDS_SIZE_LAYOUT_GROUPED));
    m_editor.PrepareInputCells();
    ShowTable();
    // The table opens on the first measurement's name (the blank slots put
    // one there): keys typed at once go into it, and Enter and Tab move on
    // from it as after a click. A title cell takes no typing.
    SetCurrent({0, 2, 0});
    // The buttons depend on the current cell, so this follows the choice of the first one.
    UpdateButtons();
    m_colors.Load();
    return TRUE;
}

// Rebuilds the grid's rows from the table. Grid text not yet read back is lost, so callers that
// want to keep edits run ReadGrid first.
void CSizeTableDlg::ShowTable() {
    if (!m_pGrid) return;
    int curRow = -1, curCol = -1, curLine = -1;
    // The position is noted before the rebuild and put back below if it still exists.
    m_pGrid->GetCurrentCell(&curRow, &curCol, &curLine);
    // The options come before the rows are built: a row is made foldable
    // when it is created, so the groups have their fold box at once.
    m_pGrid->SetAutoAppendRow(1)->SetAutoAppendColumn(1)->SetAutoAppendLine(1)->SetCheckToggle(1)->SetColorPick(1);
    m_pGrid->SetRowCollapse(1);
    m_pGrid->SetRowCurrentLinesEditable(1);
    m_pGrid->SetCurrentRowLineEditable(1);
    m_pGrid->EnableRangeSelect(1);
    m_pGrid->SetAutoAppendAnyColumn(0);
    ShowSizeTableInGrid(m_pGrid, m_editor.GetTable(), m_editor.IsGrouped() != 0);
    // The rows are new: the groups the user had folded fold again, found by
    // their names, as rows may have come or gone before them.
    const std::vector<CSizeTableRow>& rows = m_editor.GetTable().m_rows;
    // A working copy: each match is struck off it, so a name noted once folds one row even if two
    // groups bear it, while the member stays whole for the next rebuild.
    std::vector<std::string> folded = m_foldedGroups;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const auto it = std::find(folded.begin(), folded.end(), rows[r].m_strName);
        if (rows[r].m_strName.empty() || it == folded.end()) continue;
        folded.erase(it);
        // Grid row 0 holds the titles, so table row 0 is grid row 1.
        m_pGrid->CollapseRow(static_cast<int>(r) + 1);
    }
    // This restores a grid position, not its content. Callers whose cells have moved call
    // SetCurrent afterwards, and those that replace the whole table reset the current cell
    // beforehand.
    if (m_pGrid->IsValidCell(curRow, curCol, curLine)) m_pGrid->SetCurrentCellFields({curRow, curCol, curLine});
    GridChanged();
}

// Copies titles, names, values, colours, shown marks and bases from the grid into the table, and
// notes anew which groups are folded. Rows and lines are matched by position, so it must run
// before the editor moves anything in the table.
void CSizeTableDlg::ReadGrid() {
    if (!m_pGrid) return;
    CSizeTableData& t = m_editor.GetTable();
    const int cols = m_pGrid->GetColumnCount();
    // Columns 0 and 1 hold the group and size names; a grid of 5 columns therefore has 3
    // measurements, in columns 2 to 4.
    const std::size_t measures = static_cast<std::size_t>(std::max(0, cols - 2));
    t.m_titles.resize(measures);
    for (std::size_t k = 0; k < measures; ++k) t.m_titles[k] = m_pGrid->GetCellText(0, static_cast<int>(k) + 2, 0);
    const int rows = m_pGrid->GetRowCount() - 1;
    // Resizing keeps the entries already there, so a field the grid has no answer for keeps its
    // former value.
    t.m_rows.resize(static_cast<std::size_t>(std::max(0, rows)));
    m_foldedGroups.clear();
    for (int r = 0; r < rows; ++r) {
        CSizeTableRow& row = t.m_rows[static_cast<std::size_t>(r)];
        const int gridRow = r + 1;
        row.m_strName = m_pGrid->GetCellText(gridRow, 0, 0);
        // A folded row shows only its group base; the other lines are kept
        // by the row, and the table needs them all, untouched by the read.
        const CGridRow* folded = m_pGrid->GetRow(gridRow);
        // State 2 is a folded row; from here on the pointer is null for an unfolded one and serves
        // as the flag.
        if (folded && folded->GetExpandState() != 2) folded = nullptr;
        int lines = m_pGrid->GetRowLineCount(gridRow), base = std::max(0, m_pGrid->GetRowCurrentLine(gridRow));
        // For a folded row the grid's own count covers just the visible line, so the real line
        // count and base come from what the row saved.
        if (folded) folded->GetSavedCounts(nullptr, &lines, &base);
        if (folded) m_foldedGroups.push_back(row.m_strName);
        row.m_lines.resize(static_cast<std::size_t>(std::max(0, lines)));
        for (int l = 0; l < lines; ++l) {
            CSizeTableLine& line = row.m_lines[static_cast<std::size_t>(l)];
            line.m_values.resize(measures);
            if (folded && l != base) {
                // Starts from the table's own mark and colour, which stay if the row has no saved
                // cell for this line.
                int check = line.m_nShown;
                COLORREF colour = line.m_crColor;
                std::string text;
                if (folded->GetSavedCell(1, l, &text, &check, &colour)) {
                    line.m_strName = text;
                    line.m_nShown = check;
                    line.m_crColor = colour;
                }
                for (std::size_t k = 0; k < measures; ++k) {
                    // Cleared for each column, so that a value without a saved cell reads as empty
                    // and not as its neighbour's text.
                    text.clear();
                    folded->GetSavedCell(static_cast<int>(k) + 2, l, &text, nullptr, nullptr);
                    line.m_values[k] = text;
                }
                continue;
            }
            const int shown = folded ? 0 : l;
            line.m_strName = m_pGrid->GetCellText(gridRow, 1, shown);
            const COLORREF colour = m_pGrid->GetRowLineValue(gridRow, shown);
            // A line without a colour in the grid answers -1, and the table then keeps the colour
            // it has.
            if (colour != static_cast<COLORREF>(-1)) line.m_crColor = colour;
            line.m_nShown = m_pGrid->GetCheck(gridRow, shown);
            for (std::size_t k = 0; k < measures; ++k)
                line.m_values[k] = m_pGrid->GetCellText(gridRow, static_cast<int>(k) + 2, shown);
        }
        row.m_nBaseLine = base;
    }
    // The highlighted row is the base group; the grid counts it from 1, the table from 0.
    t.m_nBaseRow = m_pGrid->GetHighlightRow() - 1;
}

// The cell as the grid counts it, all -1 when there is no grid.
CTableCell CSizeTableDlg::CurrentCell() const {
    CTableCell cell{-1, -1, -1};
    if (m_pGrid) m_pGrid->GetCurrentCell(&cell.m_nRow, &cell.m_nColumn, &cell.m_nLine);
    return cell;
}

CTableCell CSizeTableDlg::TableCell() const {
    CTableCell cell = CurrentCell();
    if (m_pGrid) cell.m_nLine = m_pGrid->TableLine(cell.m_nRow, cell.m_nColumn, cell.m_nLine);
    return cell;
}

void CSizeTableDlg::SetCurrent(const CTableCell& at) {
    CTableCell cell = at;
    if (m_pGrid) cell.m_nLine = m_pGrid->GridLine(cell.m_nRow, cell.m_nColumn, cell.m_nLine);
    if (m_pGrid && m_pGrid->IsValidCell(cell.m_nRow, cell.m_nColumn, cell.m_nLine)) {
        m_pGrid->SetCurrentCell(cell.m_nRow, cell.m_nColumn, cell.m_nLine);
        GridChanged();
    }
}

void CSizeTableDlg::UpdateButtons() {
    const CTableCell cell = CurrentCell();
    const bool hasCell = cell.m_nRow >= 0 && cell.m_nColumn >= 0;
    // Either a step text or a current cell is enough. The text is the one last exchanged or picked
    // from the menu, as the step box is not read here.
    const bool grade = !m_strStep.empty() || hasCell;
    const int dataRows = m_pGrid ? m_pGrid->GetRowCount() - 1 : 0;
    EnableDlgItem(IDC_SIZE_GRADE_IN_GROUP, grade);
    // Grading between groups needs a second data row to grade to.
    EnableDlgItem(IDC_SIZE_GRADE_GROUPS, grade && dataRows > 1);
    // Insert and Delete work on measurement titles, group names and size names, not on value cells
    // or the two title cells above the names.
    const bool edit = (cell.m_nRow == 0 && cell.m_nColumn >= 2) || (cell.m_nRow > 0 && (cell.m_nColumn == 0 || cell.m_nColumn == 1));
    EnableDlgItem(IDC_SIZE_DELETE, edit);
    EnableDlgItem(IDC_SIZE_INSERT, edit);
}

// Runs once the grid has finished its own handling of the click, so the rows may be rebuilt here.
void CSizeTableDlg::AfterLeftClick(bool boxHit) {
    UpdateButtons();
    // A hit on a shown, colour or fold box was already dealt with by its own callback, and the
    // blank slots need no change.
    if (boxHit) return;
    ReadGrid();
    const CTableCell cell = TableCell();
    // Copied after the read, so the comparison below sees only what the blank-slot upkeep changed;
    // without a change the rebuild is spared.
    const CSizeTableData before = m_editor.GetTable();
    // A folded group shows one line: its blank first line stays as it is.
    const CGridRow* row = cell.m_nRow > 0 ? m_pGrid->GetRow(cell.m_nRow) : nullptr;
    const bool folded = row && row->GetExpandState() == 2;
    CTableCell at = folded ? cell : m_editor.KeepOneBlankLine(cell);
    // The row step continues from the cell the line step returned, since a blank line added first
    // may already have moved it.
    at = m_editor.KeepOneBlankRow(at);
    if (m_editor.GetTable() == before) return;
    ShowTable();
    SetCurrent(at);
}

// Buttons and menu entries with the same meaning share a case. Cases that change the table take
// the cell after the read and before the rebuild.
void CSizeTableDlg::OnCommand(UINT id) {
    if (!m_pGrid) return;
    switch (id) {
    case IDC_SIZE_INSERT:
    case ID_SIZE_INSERT: {
        ReadGrid();
        const CTableCell cell = TableCell();
        m_editor.Insert(cell);
        ShowTable();
        SetCurrent(cell);
        return;
    }
    case IDC_SIZE_DELETE:
    case ID_SIZE_DELETE: {
        ReadGrid();
        // Delete answers with the cell to stand on afterwards, as the old one may be gone.
        const CTableCell at = m_editor.Delete(TableCell());
        ShowTable();
        // Drops the position ShowTable restored, which may now lie on other content. The returned
        // cell is then chosen unless it is one of the two title cells above the names.
        m_pGrid->SetCurrentCellFields({});
        if (at.m_nRow != 0 || at.m_nColumn >= 2) SetCurrent(at);
        UpdateButtons();
        return;
    }
    case IDC_SIZE_SET_BASE:
    case ID_SIZE_SET_BASE: {
        ReadGrid();
        const CTableCell cell = TableCell();
        m_editor.SetBase(cell);
        ShowTable();
        SetCurrent(cell);
        return;
    }
    case IDC_SIZE_CLEAR_EMPTY:
        ReadGrid();
        m_editor.ClearEmptyRowsAndColumns();
        ShowTable();
        return;
    case IDC_SIZE_GRADE_GROUPS:
    case IDC_SIZE_GRADE_IN_GROUP:
        // Brings the step box into m_strStep first, so a step just typed is the one used.
        UpdateData(TRUE);
        if (id == IDC_SIZE_GRADE_GROUPS)
            GradeBetweenGroups(SizeTextLength(m_strStep, m_units));
        else
            GradeWithinGroup(SizeTextLength(m_strStep, m_units));
        return;
    case IDC_SIZE_LAYOUT: SwitchLayout(); return;
    case IDC_SIZE_UNIT: ChangeUnit(); return;
    case IDC_SIZE_OPEN: OpenFile(); return;
    case IDC_SIZE_SAVE: SaveFile(); return;
    case IDC_SIZE_IMPORT_SML: ImportSml(); return;
    case IDC_SIZE_NAME_DICT:
        if (EditCurrentDictionary(".d01")) LoadNameChoices();
        return;
    case IDC_SIZE_MEASURE_DICT:
        if (EditCurrentDictionary(".d02")) LoadNameChoices();
        return;
    default: break;
    }
    // The compute commands (ID_SIZE_COMPUTE and the column button) do nothing.
    if (id >= ID_SIZE_STEP_FIRST && id <= ID_SIZE_STEP_LAST) ApplyGradeStep(static_cast<int>(id - ID_SIZE_STEP_FIRST));
}

// Fills ten step texts in the current unit, which is why a unit change calls it again. Places
// without a stored value get 500 times their number: with two values stored, the third is 3 * 500
// = 1500.
void CSizeTableDlg::LoadGradeSteps() {
    const std::vector<int> values = ReadGradeStepValues();
    const CSizeUnits hundredths{100, m_units.m_nUnit, m_units.m_nPrecision};
    m_stepTexts.clear();
    for (int i = 0; i < 10; ++i)
        m_stepTexts.push_back(SizeLengthText(i < static_cast<int>(values.size()) ? values[static_cast<std::size_t>(i)]
                                                                                 : (i + 1) * 500,
                                             hundredths));
}

void CSizeTableDlg::LoadNameChoices() {
    m_sizeNameChoices = EntriesOfCurrent(".d01");
    m_measureNameChoices = EntriesOfCurrent(".d02");
    ChoicesChanged();
}

// Serves the step menu: the index is the command id less the first step id. The text also goes
// into the step box, so the grading buttons repeat the same step.
void CSizeTableDlg::ApplyGradeStep(int index) {
    if (index < 0 || index >= static_cast<int>(m_stepTexts.size())) return;
    m_strStep = m_stepTexts[static_cast<std::size_t>(index)];
    SetDlgItemText(IDC_SIZE_STEP, m_strStep);
    const int step = SizeTextLength(m_strStep, m_units);
    const CTableCell cell = CurrentCell();
    // Both sides count lines as the grid does, hence CurrentCell and not TableCell.
    const bool onGroupBase = cell.m_nRow > 0 && m_pGrid->GetRowCurrentLine(cell.m_nRow) == cell.m_nLine;
    // On a group's base line the step runs between the groups, provided there are at least two; on
    // other lines it runs within the group.
    if (m_pGrid->GetRowCount() - 1 > 1 && onGroupBase)
        GradeBetweenGroups(step);
    else
        GradeWithinGroup(step);
}

// Grades one measurement over the groups' base lines, starting from the base group. With the base
// in row 3 at 500 and a step of 20, row 1 gets 500 - 2 * 20 = 460 and row 5 gets 540. The other
// lines of each group are left alone.
void CSizeTableDlg::GradeBetweenGroups(int step) {
    const CTableCell cell = TableCell();
    if (cell.m_nRow > 0 && cell.m_nColumn >= 2) {
        const int base = m_pGrid->GetHighlightRow();
        const int baseLine = m_pGrid->GetRowCurrentLine(base);
        const int value = SizeTextLength(m_pGrid->GetCellText(base, cell.m_nColumn, baseLine), m_units);
        // A base cell that yields no length counts as 0 and is written as "0", so the column shows
        // the value the others were graded from.
        if (value == 0) m_pGrid->SetCellText(base, cell.m_nColumn, baseLine, "0");
        for (int row = 1; row < m_pGrid->GetRowCount(); ++row) {
            if (row == base || m_pGrid->IsRowEmpty(row)) continue;
            // Rows count, not groups: an empty row between two groups widens the step.
            const long long graded = value + static_cast<long long>(row - base) * step;
            m_pGrid->SetCellText(row, cell.m_nColumn, m_pGrid->GetRowCurrentLine(row),
                                 SizeLengthText(SaturatedLength(graded), m_units));
        }
    }
    m_pGrid->HideInPlace();
    SetCurrent(cell);
}

void CSizeTableDlg::GradeWithinGroup(int step) {
    const CTableCell cell = TableCell();
    if (cell.m_nRow > 0 && cell.m_nColumn >= 2) {
        const int baseLine = m_pGrid->GetRowCurrentLine(cell.m_nRow);
        const int value = SizeTextLength(m_pGrid->GetCellText(cell.m_nRow, cell.m_nColumn, baseLine), m_units);
        if (value == 0) m_pGrid->SetCellText(cell.m_nRow, cell.m_nColumn, baseLine, "0");
        for (int line = 0; line < m_pGrid->GetRowLineCount(cell.m_nRow); ++line) {
            if (line == baseLine || m_pGrid->IsLineEmpty(cell.m_nRow, line)) continue;
            const long long graded = value + static_cast<long long>(line - baseLine) * step;
            m_pGrid->SetCellText(cell.m_nRow, cell.m_nColumn, line, SizeLengthText(SaturatedLength(graded), m_units));
        }
    }
    m_pGrid->HideInPlace();
    SetCurrent(cell);
}

void CSizeTableDlg::SwitchLayout() {
    // A single layout cannot hold several groups, and a table from a file keeps its layout.
    if (m_pStyle->GetGroupCount() > 1 || m_bLayoutLocked) return;
    // The wanted layout is worked out before the refill and set after it, so the result does not
    // hang on what the refill does to the flag.
    const int grouped = !m_editor.IsGrouped();
    // The table starts again from the style; the grid is not read, so edits made in it do not
    // carry over.
    m_editor.FillFromStyle(*m_pStyle, m_units);
    m_editor.SetGrouped(grouped);
    m_editor.PrepareInputCells();
    SetDlgItemText(IDC_SIZE_LAYOUT, LoadResString(grouped ? IDS_SIZE_LAYOUT_SINGLE : IDS_SIZE_LAYOUT_GROUPED));
    m_foldedGroups.clear();
    m_pGrid->SetCurrentCellFields({});
    ShowTable();
    UpdateButtons();
}

void CSizeTableDlg::ChangeUnit() {
    if (!m_pHost || !m_pHost->ChooseUnit()) return;
    // The grid still holds texts in the old units, so it is read before the conversion; the old
    // units are kept in a copy to convert from.
    ReadGrid();
    const CTableCell cell = TableCell();
    const CSizeUnits from = m_units;
    m_units = StyleSizeUnits(*m_pStyle);
    m_editor.ChangeUnits(from, m_units);
    m_pGrid->HideInPlace();
    ShowTable();
    SetCurrent(cell);
    SetDlgItemText(IDC_SIZE_UNIT, UnitSuffixText(m_units.m_nUnit));
    LoadGradeSteps();
}

// A message and success are separate answers: callers test Succeeded themselves.
void CSizeTableDlg::Report(const CReadResult& result) {
    if (result.HasMessage()) GetMessageReporter().MessageBox(result.Message(), std::string(), MB_OK);
}

// Shared end of the file commands, called once the editor holds the new table. The layout is fixed
// from here on, as switching would refill the table from the style.
void CSizeTableDlg::TakeFileTable() {
    // A table from a file has its own groups: the grouped layout shows them all.
    m_editor.SetGrouped(1);
    m_bLayoutLocked = 1;
    EnableDlgItem(IDC_SIZE_LAYOUT, false);
    m_editor.PrepareInputCells();
    // A new table: no group of it was folded.
    m_foldedGroups.clear();
    m_pGrid->SetCurrentCellFields({});
    ShowTable();
    UpdateButtons();
}

void CSizeTableDlg::OpenFile() {
    const std::string path = m_pHost ? m_pHost->ChooseOpenFile(IDS_SIZE_OPEN_FILTER) : std::string();
    if (path.empty()) return;
    ReadGrid();
    // The reading context is given this list's address, so the list has to live until the reading
    // is done.
    const CSizeColorList colours = m_colors.GetEntries();
    if (SniffSizeFileKind(path) == ESizeFileKind::Siz) {
        // A size file is shown in the library first: only what is marked there comes over.
        CSizeLibraryDlg library(path, CSizeReadContext{m_units, &colours});
        if (library.DoModal() != IDOK) return;
        m_editor.ReplaceTable(library.MarkedTable());
        g_SizeDlgText = path;
        TakeFileTable();
        return;
    }
    const CReadResult read = m_editor.OpenTableFile(path, CSizeReadContext{m_units, &colours});
    Report(read);
    // After a failed read the layout button stays usable and the grid is not rebuilt.
    if (read.Succeeded()) TakeFileTable();
}

void CSizeTableDlg::ImportSml() {
    const std::string path = m_pHost ? m_pHost->ChooseOpenFile(IDS_SML_FILTER) : std::string();
    if (path.empty()) return;
    // Once a file was chosen the layout stays, whether or not it reads.
    m_bLayoutLocked = 1;
    EnableDlgItem(IDC_SIZE_LAYOUT, false);
    ReadGrid();
    const CSizeColorList colours = m_colors.GetEntries();
    const CReadResult read = m_editor.ImportSmlFile(path, CSizeReadContext{m_units, &colours});
    Report(read);
    if (!read.Succeeded()) return;
    TakeFileTable();
    LoadGradeSteps();
}

void CSizeTableDlg::SaveFile() {
    const std::string path = m_pHost ? m_pHost->ChooseSaveFile(IDS_SIZE_SAVE_FILTER) : std::string();
    if (path.empty()) return;
    ReadGrid();
    const CReadResult saved = m_editor.SaveTableFile(path);
    Report(saved);
    // The blank slots are set out and the grid rebuilt whether or not the save succeeded, with no
    // cell carried over.
    m_pGrid->SetCurrentCellFields({});
    m_editor.PrepareInputCells();
    ShowTable();
}

void CSizeTableDlg::OnOK() {
    // The pointer is null once OK or Cancel has closed the grid, so a further call does nothing.
    if (!m_pGrid) return;
    // The whole table is read and checked: a failed check shows its cell
    // unfolded.
    m_pGrid->ExpandAllRows();
    m_foldedGroups.clear();
    if (!UpdateData(TRUE)) return;
    ReadGrid();
    const CTableCheck check = m_editor.Validate();
    // Nothing has touched the undo list or the style's sizes yet, so a failed check just leaves
    // the dialog open. The table is shown before the message.
    if (check.m_nMessageId) {
        ShowTable();
        GetMessageReporter().MessageBox(LoadResString(check.m_nMessageId), std::string(), MB_OK);
        if (check.m_cell.m_nRow >= 0) SetCurrent(check.m_cell);
        return;
    }
    // For a table that replaced the style's own, the colour memory is neither collected nor saved.
    const bool replaced = m_editor.IsReplaced() != 0;
    if (!replaced) m_editor.CollectSizeColors(&m_colors);
    if (m_pHost) {
        // The undo entry copies the style, so it must be pushed before ApplyToStyle changes it.
        m_pHost->PushUndo();
        m_pHost->ClearGradeSelection();
    }
    m_editor.ApplyToStyle(m_pStyle, m_units);
    // Cleared before closing, so that a late callback from the grid no longer matches m_pGrid and
    // returns at once.
    m_pGrid = nullptr;
    CloseGrid();
    std::string error;
    // A failed save of the colours is only reported: the style already has its new sizes, and the
    // dialog still ends with OK.
    if (!replaced && !m_colors.SaveSizeColors(&error))
        GetMessageReporter().MessageBox(LoadResString(IDS_COLOR_SAVE_ERROR) + "\r\n" + error, std::string(), MB_OK);
    if (m_pHost) m_pHost->RefreshAfterSizes();
    EndDialog(IDOK);
}

void CSizeTableDlg::OnCancel() {
    m_pGrid = nullptr;
    CloseGrid();
    EndDialog(IDCANCEL);
}

void CSizeTableDlg::OnGridTextChanged(CGridWnd* grid) {
    const CTableCell cell = CurrentCell();
    if (grid != m_pGrid || cell.m_nRow <= 0 || cell.m_nColumn != 1) return;
    // A name typed into a blank end line not reached by a click (Tab, the
    // arrows, a folded group): a blank line goes before the first size or
    // after the last again, once the grid is done with the edit.
    const int row = cell.m_nRow;
    // The rows cannot be rebuilt in the middle of the grid's edit, so the work is posted. By then
    // the dialog may have closed, hence the fresh test, and the current cell may have moved on,
    // hence the edited row is captured while the cell is read anew.
    m_pGrid->Post([this, row] {
        if (!m_pGrid) return;
        ReadGrid();
        CTableCell at = TableCell();
        const CSizeTableData before = m_editor.GetTable();
        // Passing the cell by address lets it be moved along when a blank line goes in before it.
        m_editor.KeepBlankEndLines(row, &at);
        if (m_editor.GetTable() == before) return;
        // The blank line before the name moves the cells after it on, the
        // new blank in sight: the pointer goes along with the cell being
        // worked on, as after a click on the blank first line.
        ShowTable();
        SetCurrent(at);
        m_pGrid->KeepPointerOnCurrentCell();
        GridChanged();
    });
}

// Runs while a size name is being typed, so the line's colour follows the text in the open editor.
// The line itself and unnamed lines are left out of the colours in use.
void CSizeTableDlg::OnGridTextEditing(CGridWnd* grid) {
    const CTableCell cell = CurrentCell();
    if (grid != m_pGrid || cell.m_nRow <= 0 || cell.m_nColumn != 1) return;
    // The remembered colour of the name, else one no other size line of the table has.
    std::vector<COLORREF> inUse;
    for (int row = 1; row < m_pGrid->GetRowCount(); ++row)
        for (int line = 0; line < m_pGrid->GetRowLineCount(row); ++line)
            if ((row != cell.m_nRow || line != cell.m_nLine) && !m_pGrid->GetCellText(row, 1, line).empty())
                inUse.push_back(m_pGrid->GetRowLineValue(row, line));
    m_pGrid->SetRowLineValue(cell.m_nRow, cell.m_nLine,
                             NewSizeColor(m_colors.GetEntries(), m_pGrid->GetInPlace().text, inUse));
}

void CSizeTableDlg::OnGridCheckChanged(CGridWnd* grid, int row, int line, int state) {
    if (grid != m_pGrid) return;
    // Marks the click as a box hit, so AfterLeftClick neither rebuilds the rows nor moves the
    // pointer.
    m_pGrid->NoteBoxHit();
    if (line < 0 || row <= 0) return;
    ReadGrid();
    // The style is handed in along with the line, and the view repaints now instead of after OK.
    m_editor.SetLineShown(m_pStyle, row, line, state);
    if (m_pHost) m_pHost->RepaintView();
}

void CSizeTableDlg::OnGridLineColorChosen(CGridWnd* grid, int row, int line, COLORREF colour) {
    if (grid != m_pGrid) return;
    m_pGrid->NoteBoxHit();
    ReadGrid();
    const std::string name = m_pGrid->GetCellText(row, 1, line);
    // Asked before the colour is set, as SetLineColor may add the name to the memory; afterwards a
    // new name could not be told from a known one.
    const bool known = m_colors.FindSizeColor(name) >= 0;
    m_editor.SetLineColor(&m_colors, row, line, colour);
    // A name the memory learns becomes one of the size-name choices.
    if (!known && m_colors.FindSizeColor(name) >= 0) {
        m_sizeNameChoices.push_back(name);
        ChoicesChanged();
    }
}

// Folding only needs the box-hit mark; the next ReadGrid finds out for itself which groups are
// folded.
void CSizeTableDlg::OnGridRowCollapsing(CGridWnd* grid, int, int, int, int) {
    if (grid == m_pGrid) m_pGrid->NoteBoxHit();
}
