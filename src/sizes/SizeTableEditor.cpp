/*
 * Keeps the size table that the grid shows, lets the user edit it as texts, and carries the result
 * into the style. The table comes from FillFromStyle, which ties lines to the style's sizes, or
 * from ReplaceTable, which cuts those ties. Edits then keep the base indexes and the exact lengths
 * in step with the texts. Grid cells count rows from 1 with the titles in row 0; column 0 is the
 * group, column 1 the size name, and measurements start at column 2, while lines count from 0.
 * Validate should pass before ApplyToStyle, because it also fills in blank values.
 */
#include "sizes/SizeTableEditor.h"

#include "model/elements/GMeasure.h"
#include "model/elements/GSize.h"
#include "model/elements/GStyle.h"
#include "platform/Text.h"
#include "settings/FileSettings.h"
#include "sizes/SizeStrings.h"
#include "sizes/SizeWorkbook.h"

#include <algorithm>

namespace {

// Spaces alone count as blank here, whereas IsLineBlank takes a space as text.
bool IsBlankText(const std::string& text) { return TrimChars(text, " ").empty(); }

// The style's base index moved without touching any group-base flag: while
// sizes are removed the flags stay as the table shows them.
void MoveBaseKeepingFlags(CGStyle* style, int index) {
    std::vector<int> flags;
    // Collected before SetBaseSize, which may change them, and written back by position, so the
    // number of sizes must not change in between.
    for (int i = 0; i < style->GetSizeCount(); ++i) flags.push_back(style->GetSize(i)->IsGroupBase());
    style->SetBaseSize(index);
    for (int i = 0; i < style->GetSizeCount(); ++i) style->GetSize(i)->SetGroupBase(flags[static_cast<std::size_t>(i)]);
}

}  // namespace

// A group's sizes stand next to each other in the style, so first + j is the style index of line
// j. ApplyToStyle later finds the sizes to keep by that index.
void CSizeTableEditor::FillFromStyle(const CGStyle& style, const CSizeUnits& units) {
    m_table = CSizeTableData{};
    m_bReplaced = 0;
    m_bGrouped = style.GetGroupCount() > 1;
    for (int k = 0; k < style.GetMeasureCount(); ++k) m_table.m_titles.push_back(style.GetMeasureAt(k)->GetName());
    for (int g = 0; g < style.GetGroupCount(); ++g) {
        const int first = style.GetGroupFirstSize(g);
        CSizeTableRow row;
        row.m_nNew = 0;
        row.m_strName = style.GetSize(first)->GetGroupName();
        // A group without a base gives a negative offset, which is shown as its first line.
        row.m_nBaseLine = std::max(0, style.GetGroupBaseOffset(g));
        for (int j = 0; j < style.GetSizeCountInGroup(g); ++j) {
            const CGSize* size = style.GetSize(first + j);
            CSizeTableLine line;
            line.m_strName = size->GetName();
            line.m_crColor = size->GetColor();
            line.m_nShown = size->IsShown();
            line.m_nStyleIndex = first + j;
            for (int k = 0; k < style.GetMeasureCount(); ++k) {
                const int value = style.GetMeasureAt(k)->GetValue(first + j);
                line.m_values.push_back(SizeLengthText(value, units));
                // The text is rounded for display, so the exact length is stored with it; ValueOf
                // returns that length while the text is unchanged.
                line.m_exact.push_back(CShownLength{line.m_values.back(), value});
            }
            row.m_lines.push_back(std::move(line));
        }
        m_table.m_rows.push_back(std::move(row));
    }
    // -1 means no base row, which Validate reports as a missing base group.
    m_table.m_nBaseRow = style.GetSizeCount() ? style.GetBaseSizeGroup() : -1;
}

// A table from a file says nothing about the style's sizes, so the rows become new and the lines
// lose their style index and exact lengths. ApplyToStyle then inserts them as new sizes.
void CSizeTableEditor::ReplaceTable(CSizeTableData table) {
    m_table = std::move(table);
    for (CSizeTableRow& row : m_table.m_rows) {
        row.m_nNew = 1;
        for (CSizeTableLine& line : row.m_lines) {
            line.m_nStyleIndex = -1;
            line.m_exact.clear();
            // One cell per title is the rule that InsertBlankColumn relies on when it inserts at a
            // column position.
            line.m_values.resize(m_table.m_titles.size());
        }
    }
    // This also changes which lines ClearEmptyRowsAndColumns drops, and stops CollectSizeColors.
    m_bReplaced = 1;
}

// This is a count, not the position of the last title. Callers look at the first that many
// columns, which fits once Validate has found no gap among them.
int CSizeTableEditor::GetTitledColumnCount() const {
    return static_cast<int>(std::count_if(m_table.m_titles.begin(), m_table.m_titles.end(),
                                          [](const std::string& t) { return !IsBlankText(t); }));
}

// Once a column has a title the name no longer matters: a line "M" with blank values is empty.
// Without titled columns the name alone decides.
bool CSizeTableEditor::IsSizeLineEmpty(const CSizeTableLine& line) const {
    const int titled = GetTitledColumnCount();
    if (titled == 0) return IsBlankText(line.m_strName);
    for (int k = 0; k < titled && k < static_cast<int>(line.m_values.size()); ++k)
        if (!IsBlankText(line.m_values[static_cast<std::size_t>(k)])) return false;
    return true;
}

// Stricter than its lines: a group name or any size name keeps the row even if all values are
// blank. A nameless row without lines is empty.
bool CSizeTableEditor::IsGroupRowEmpty(const CSizeTableRow& row) const {
    if (!row.m_strName.empty()) return false;
    for (const CSizeTableLine& line : row.m_lines)
        if (!line.m_strName.empty()) return false;
    return std::all_of(row.m_lines.begin(), row.m_lines.end(),
                       [&](const CSizeTableLine& line) { return IsSizeLineEmpty(line); });
}

bool CSizeTableEditor::IsLineBlank(const CSizeTableLine& line) { return CSizeTableData::IsLineEmpty(line); }

// The pointer goes into the row vector, so inserting or deleting a row makes it invalid; changing
// lines inside a row does not.
CSizeTableRow* CSizeTableEditor::RowAt(int gridRow) {
    if (gridRow < 1 || gridRow > static_cast<int>(m_table.m_rows.size())) return nullptr;
    return &m_table.m_rows[static_cast<std::size_t>(gridRow - 1)];
}

// The row index must be valid, counted from 0; the line is clamped, and one past the end appends.
void CSizeTableEditor::InsertBlankLine(int row, int line) {
    CSizeTableRow& r = m_table.m_rows[static_cast<std::size_t>(row)];
    line = std::clamp(line, 0, static_cast<int>(r.m_lines.size()));
    CSizeTableLine blank;
    blank.m_values.resize(m_table.m_titles.size());
    // Inserting at or before the base pushes it down: with base 1, a blank at 1 moves it to 2.
    if (!r.m_lines.empty() && line <= r.m_nBaseLine) ++r.m_nBaseLine;
    r.m_lines.insert(r.m_lines.begin() + line, std::move(blank));
}

void CSizeTableEditor::DeleteLine(int row, int line) {
    CSizeTableRow& r = m_table.m_rows[static_cast<std::size_t>(row)];
    if (line < 0 || line >= static_cast<int>(r.m_lines.size())) return;
    r.m_lines.erase(r.m_lines.begin() + line);
    // A row may not stay without lines, so it goes with its last one. The reference r is dead
    // after that, hence the return.
    if (r.m_lines.empty()) return DeleteRow(row);
    if (r.m_nBaseLine > line) --r.m_nBaseLine;
    // If the base line itself was deleted, the line after it takes its place, or the last line
    // when there is none after it.
    r.m_nBaseLine = std::min(r.m_nBaseLine, static_cast<int>(r.m_lines.size()) - 1);
}

void CSizeTableEditor::InsertBlankRow(int row) {
    row = std::clamp(row, 0, static_cast<int>(m_table.m_rows.size()));
    CSizeTableRow blank;
    // A new row gets one blank line, so the grid has a cell to type a size into.
    blank.m_lines.resize(1);
    blank.m_lines[0].m_values.resize(m_table.m_titles.size());
    if (m_table.m_nBaseRow >= row) ++m_table.m_nBaseRow;
    m_table.m_rows.insert(m_table.m_rows.begin() + row, std::move(blank));
}

void CSizeTableEditor::DeleteRow(int row) {
    if (row < 0 || row >= static_cast<int>(m_table.m_rows.size())) return;
    m_table.m_rows.erase(m_table.m_rows.begin() + row);
    if (m_table.m_nBaseRow > row) --m_table.m_nBaseRow;
    // Deleting the only row leaves the base row at -1.
    m_table.m_nBaseRow = std::min(m_table.m_nBaseRow, static_cast<int>(m_table.m_rows.size()) - 1);
}

void CSizeTableEditor::InsertBlankColumn(int measure) {
    measure = std::clamp(measure, 0, static_cast<int>(m_table.m_titles.size()));
    m_table.m_titles.insert(m_table.m_titles.begin() + measure, std::string());
    for (CSizeTableRow& row : m_table.m_rows) {
        for (CSizeTableLine& line : row.m_lines) {
            line.m_values.insert(line.m_values.begin() + measure, std::string());
            // The exact lengths must shift with the texts or they would belong to the wrong
            // column. The empty entry put in here is harmless, since ValueOf does not use a record
            // for an empty text.
            if (static_cast<int>(line.m_exact.size()) >= measure)
                line.m_exact.insert(line.m_exact.begin() + measure, CShownLength{});
        }
    }
}

void CSizeTableEditor::DeleteColumn(int measure) {
    if (measure < 0 || measure >= static_cast<int>(m_table.m_titles.size())) return;
    m_table.m_titles.erase(m_table.m_titles.begin() + measure);
    for (CSizeTableRow& row : m_table.m_rows) {
        for (CSizeTableLine& line : row.m_lines) {
            if (measure < static_cast<int>(line.m_values.size())) line.m_values.erase(line.m_values.begin() + measure);
            // Tested apart from the texts, because new lines have fewer exact entries or none.
            if (measure < static_cast<int>(line.m_exact.size())) line.m_exact.erase(line.m_exact.begin() + measure);
        }
    }
}

// A cell in the title row inserts a measurement column, column 0 a group row, and any other cell a
// line. Grid column 2 is measurement 0.
void CSizeTableEditor::Insert(const CTableCell& cell) {
    if (cell.m_nRow == 0) {
        if (cell.m_nColumn >= 2) InsertBlankColumn(cell.m_nColumn - 2);
        return;
    }
    if (!RowAt(cell.m_nRow)) return;
    if (cell.m_nColumn == 0)
        InsertBlankRow(cell.m_nRow - 1);
    else
        InsertBlankLine(cell.m_nRow - 1, cell.m_nLine);
}

CTableCell CSizeTableEditor::Delete(const CTableCell& cell) {
    CTableCell at = cell;
    if (cell.m_nRow == 0) {
        if (cell.m_nColumn >= 2) DeleteColumn(cell.m_nColumn - 2);
    } else if (RowAt(cell.m_nRow)) {
        if (cell.m_nColumn == 0)
            DeleteRow(cell.m_nRow - 1);
        else
            DeleteLine(cell.m_nRow - 1, cell.m_nLine);
    }
    // The deletion may have taken the current cell away, so it is pulled back into the grid. With
    // 3 titles the last column is 3 + 1 = 4.
    at.m_nColumn = std::clamp(at.m_nColumn, 0, static_cast<int>(m_table.m_titles.size()) + 1);
    at.m_nRow = std::clamp(at.m_nRow, 0, static_cast<int>(m_table.m_rows.size()));
    const CSizeTableRow* row = RowAt(at.m_nRow);
    at.m_nLine = std::clamp(at.m_nLine, 0, row ? static_cast<int>(row->m_lines.size()) - 1 : 0);
    return at;
}

// Column 0 picks the base group; any other column picks the base line within its own group.
void CSizeTableEditor::SetBase(const CTableCell& cell) {
    CSizeTableRow* row = RowAt(cell.m_nRow);
    if (!row) return;
    if (cell.m_nColumn == 0)
        m_table.m_nBaseRow = cell.m_nRow - 1;
    else if (cell.m_nLine >= 0 && cell.m_nLine < static_cast<int>(row->m_lines.size()))
        row->m_nBaseLine = cell.m_nLine;
}

// Puts blank cells around the data for new input: a line at each end of a row, a column at the
// right, and, when grouped, a row at each end. Repeating it adds nothing where the blanks still
// stand.
void CSizeTableEditor::PrepareInputCells() {
    for (int r = 0; r < static_cast<int>(m_table.m_rows.size()); ++r) {
        const CSizeTableRow& row = m_table.m_rows[static_cast<std::size_t>(r)];
        if (!row.m_lines.empty() && !IsLineBlank(row.m_lines.front())) InsertBlankLine(r, 0);
    }
    if (m_table.m_titles.empty()) InsertBlankColumn(0);
    bool lastColumnUsed = false;
    for (const CSizeTableRow& row : m_table.m_rows)
        for (const CSizeTableLine& line : row.m_lines)
            lastColumnUsed = lastColumnUsed || (!line.m_values.empty() && !line.m_values.back().empty());
    // One value in the last column, in whatever line, is enough to call for a further blank
    // column.
    if (lastColumnUsed) InsertBlankColumn(static_cast<int>(m_table.m_titles.size()));
    for (int r = 0; r < static_cast<int>(m_table.m_rows.size()); ++r) {
        const CSizeTableRow& row = m_table.m_rows[static_cast<std::size_t>(r)];
        if (!row.m_lines.empty() && !IsLineBlank(row.m_lines.back()))
            InsertBlankLine(r, static_cast<int>(row.m_lines.size()));
    }
    if (m_bGrouped) {
        if (m_table.m_rows.empty() || !IsGroupRowEmpty(m_table.m_rows.back()))
            InsertBlankRow(static_cast<int>(m_table.m_rows.size()));
        // The end is handled first, so the table has a row by now. If it was empty, the row just
        // added is also the front one and no second is inserted.
        if (!IsGroupRowEmpty(m_table.m_rows.front())) InsertBlankRow(0);
    }
}

CTableCell CSizeTableEditor::KeepOneBlankLine(const CTableCell& cell) {
    CSizeTableRow* row = RowAt(cell.m_nRow);
    if (!row || cell.m_nColumn != 1 || cell.m_nLine < 0 || cell.m_nLine >= static_cast<int>(row->m_lines.size()))
        return cell;
    CTableCell at = cell;
    // The blank first line clicked: another blank goes before it, and the
    // clicked line, moved on by one, stays the current one.
    if (cell.m_nLine == 0) {
        InsertBlankLine(cell.m_nRow - 1, 0);
        at.m_nLine = 1;
        return at;
    }
    // Counts the blank lines in a run from the top, stopping before the clicked line, so that line
    // survives and the row cannot become empty.
    int blanks = 0;
    while (blanks < cell.m_nLine && IsLineBlank(row->m_lines[static_cast<std::size_t>(blanks)])) ++blanks;
    for (int i = 1; i < blanks; ++i) {
        DeleteLine(cell.m_nRow - 1, 0);
        --at.m_nLine;
    }
    return at;
}

// The row counts from 1 as in the grid, while InsertBlankLine counts from 0.
void CSizeTableEditor::KeepBlankEndLines(int row, CTableCell* current) {
    CSizeTableRow* r = RowAt(row);
    if (!r || r->m_lines.empty()) return;
    const bool sameRow = current && current->m_nRow == row;
    if (!IsLineBlank(r->m_lines.front())) {
        InsertBlankLine(row - 1, 0);
        // A line put in front moves the current cell down with its content; one added at the end
        // moves nothing.
        if (sameRow) ++current->m_nLine;
    }
    if (!IsLineBlank(r->m_lines.back())) InsertBlankLine(row - 1, static_cast<int>(r->m_lines.size()));
}

CTableCell CSizeTableEditor::KeepOneBlankRow(const CTableCell& cell) {
    if (!m_bGrouped || cell.m_nColumn != 0 || !RowAt(cell.m_nRow)) return cell;
    CTableCell at = cell;
    if (cell.m_nRow == 1) {
        // The clicked first row moves on by one to grid row 2, leaving a blank row above it.
        InsertBlankRow(0);
        at.m_nRow = 2;
        return at;
    }
    auto rowBlank = [&](const CSizeTableRow& row) {
        return row.m_strName.empty() && std::all_of(row.m_lines.begin(), row.m_lines.end(), IsLineBlank);
    };
    int blanks = 0;
    while (blanks < cell.m_nRow - 1 && rowBlank(m_table.m_rows[static_cast<std::size_t>(blanks)])) ++blanks;
    // As with lines, one blank row stays: a click on row 4 below three blank rows deletes two and
    // returns row 2. DeleteRow moves the base row along.
    for (int i = 1; i < blanks; ++i) {
        DeleteRow(0);
        --at.m_nRow;
    }
    return at;
}

void CSizeTableEditor::ClearEmptyRowsAndColumns() {
    for (int r = static_cast<int>(m_table.m_rows.size()) - 1; r >= 0; --r) {
        if (IsGroupRowEmpty(m_table.m_rows[static_cast<std::size_t>(r)])) {
            DeleteRow(r);
            continue;
        }
        // Counting down means that a row can lose its last line only at l == 0, so when DeleteLine
        // removes the whole row the loop ends without touching it again.
        for (int l = static_cast<int>(m_table.m_rows[static_cast<std::size_t>(r)].m_lines.size()) - 1; l >= 0; --l) {
            const CSizeTableLine& line = m_table.m_rows[static_cast<std::size_t>(r)].m_lines[static_cast<std::size_t>(l)];
            // In a table read from a file, a named line without values stays; in one edited from
            // the style it goes, unless Validate has put zeros in it.
            if (m_bReplaced ? IsLineBlank(line) : IsSizeLineEmpty(line)) DeleteLine(r, l);
        }
    }
    // Untitled columns go last and take their values with them.
    for (int k = static_cast<int>(m_table.m_titles.size()) - 1; k >= 0; --k)
        if (IsBlankText(m_table.m_titles[static_cast<std::size_t>(k)])) DeleteColumn(k);
}

// Returns the first problem found with the cell to move to, where row -1 means no particular cell;
// an empty result means the table passes. The checks run from single cells to the whole table, so
// later ones can rely on the earlier ones.
CTableCheck CSizeTableEditor::Validate() {
    const int titled = GetTitledColumnCount();
    // With the titles "Bust", "" and "Hip" the count is 2, so the gap at index 1 is found and grid
    // column 3 is reported.
    for (int k = 0; k < titled; ++k)
        if (k >= static_cast<int>(m_table.m_titles.size()) || IsBlankText(m_table.m_titles[static_cast<std::size_t>(k)]))
            return {IDS_NO_MEASURE_NAME, {0, k + 2, 0}};
    // Must come before the checks: a named line with blank values would count as empty, be skipped
    // here and be removed by ApplyToStyle.
    for (CSizeTableRow& row : m_table.m_rows)
        for (CSizeTableLine& line : row.m_lines)
            if (!line.m_strName.empty())
                for (int k = 0; k < titled && k < static_cast<int>(line.m_values.size()); ++k)
                    if (IsBlankText(line.m_values[static_cast<std::size_t>(k)])) line.m_values[static_cast<std::size_t>(k)] = "0";
    int filledLines = 0;
    const int rows = static_cast<int>(m_table.m_rows.size());
    for (int r = 0; r < rows; ++r) {
        const CSizeTableRow& row = m_table.m_rows[static_cast<std::size_t>(r)];
        if (IsGroupRowEmpty(row)) continue;
        for (int l = 0; l < static_cast<int>(row.m_lines.size()); ++l) {
            const CSizeTableLine& line = row.m_lines[static_cast<std::size_t>(l)];
            if (IsSizeLineEmpty(line)) continue;
            if (line.m_strName.empty()) return {IDS_NO_SIZE_NAME, {r + 1, 1, l}};
            // Names are compared exactly, so "m" and "M" may stand in one group. The later of two
            // equal lines is the one reported.
            for (int e = 0; e < l; ++e)
                if (!IsSizeLineEmpty(row.m_lines[static_cast<std::size_t>(e)]) &&
                    row.m_lines[static_cast<std::size_t>(e)].m_strName == line.m_strName)
                    return {IDS_DUPLICATE_SIZE_NAME, {r + 1, 1, l}};
            ++filledLines;
        }
    }
    if (filledLines == 0) return {IDS_NO_SIZES, {-1, 0, 0}};
    for (int r = 0; r < rows; ++r) {
        const CSizeTableRow& row = m_table.m_rows[static_cast<std::size_t>(r)];
        if (IsGroupRowEmpty(row)) continue;
        // An empty name takes part as well, so two unnamed groups with sizes are duplicates.
        for (int e = 0; e < r; ++e)
            if (!IsGroupRowEmpty(m_table.m_rows[static_cast<std::size_t>(e)]) &&
                m_table.m_rows[static_cast<std::size_t>(e)].m_strName == row.m_strName)
                return {IDS_DUPLICATE_GROUP_NAME, {r + 1, 0, 0}};
    }
    for (int r = 0; r < rows; ++r) {
        const CSizeTableRow& row = m_table.m_rows[static_cast<std::size_t>(r)];
        if (IsGroupRowEmpty(row)) continue;
        for (int l = 0; l < static_cast<int>(row.m_lines.size()); ++l) {
            const std::string& name = row.m_lines[static_cast<std::size_t>(l)].m_strName;
            if (name.empty()) continue;
            // Size names must differ across groups too, and the cell reported is the one in the
            // later group.
            for (int later = r + 1; later < rows; ++later) {
                const CSizeTableRow& other = m_table.m_rows[static_cast<std::size_t>(later)];
                if (IsGroupRowEmpty(other)) continue;
                for (int m = 0; m < static_cast<int>(other.m_lines.size()); ++m)
                    if (other.m_lines[static_cast<std::size_t>(m)].m_strName == name)
                        return {IDS_SIZE_NAME_IN_TWO_GROUPS, {later + 1, 1, m}};
            }
        }
    }
    // Blank input rows are still in the table, so the base index may point at one of them; that
    // counts as no base.
    if (m_table.m_nBaseRow < 0 || m_table.m_nBaseRow >= rows ||
        IsGroupRowEmpty(m_table.m_rows[static_cast<std::size_t>(m_table.m_nBaseRow)]))
        return {IDS_NO_BASE_GROUP, {-1, 0, 0}};
    for (int r = 0; r < rows; ++r) {
        const CSizeTableRow& row = m_table.m_rows[static_cast<std::size_t>(r)];
        if (IsGroupRowEmpty(row)) continue;
        if (row.m_nBaseLine < 0 || row.m_nBaseLine >= static_cast<int>(row.m_lines.size()) ||
            IsSizeLineEmpty(row.m_lines[static_cast<std::size_t>(row.m_nBaseLine)]))
            return {IDS_NO_GROUP_BASE, {r + 1, 1, std::max(0, row.m_nBaseLine)}};
    }
    return {};
}

// Acts on the style at once, without waiting for ApplyToStyle. A line without a size in the style
// keeps the flag until it is inserted.
void CSizeTableEditor::SetLineShown(CGStyle* style, int row, int line, int shown) {
    CSizeTableRow* r = RowAt(row);
    if (!r || line < 0 || line >= static_cast<int>(r->m_lines.size())) return;
    CSizeTableLine& l = r->m_lines[static_cast<std::size_t>(line)];
    l.m_nShown = shown;
    if (style && l.m_nStyleIndex >= 0 && l.m_nStyleIndex < style->GetSizeCount())
        style->GetSize(l.m_nStyleIndex)->SetShown(shown);
}

void CSizeTableEditor::SetLineColor(CSizeColorMemory* memory, int row, int line, COLORREF colour) {
    CSizeTableRow* r = RowAt(row);
    if (!r || line < 0 || line >= static_cast<int>(r->m_lines.size())) return;
    CSizeTableLine& l = r->m_lines[static_cast<std::size_t>(line)];
    l.m_crColor = colour;
    // An unnamed line has nothing to be remembered under, and the name "Error" is kept out of the
    // memory.
    if (memory && !l.m_strName.empty() && l.m_strName != "Error") memory->RememberSizeColor(l.m_strName, colour);
}

// If 1234 units are shown as "12.3", reading the text back could give 1230; the record returns
// 1234 while the text still matches. A typed change breaks the match and the text is parsed.
int CSizeTableEditor::ValueOf(const CSizeTableLine& line, std::size_t measure, const CSizeUnits& units) const {
    const std::string& text = measure < line.m_values.size() ? line.m_values[measure] : std::string();
    if (measure < line.m_exact.size() && line.m_exact[measure].m_strText == text && !text.empty())
        return line.m_exact[measure].m_nValue;
    return SizeTextLength(text, units);
}

void CSizeTableEditor::ChangeUnits(const CSizeUnits& from, const CSizeUnits& to) {
    for (CSizeTableRow& row : m_table.m_rows) {
        for (CSizeTableLine& line : row.m_lines) {
            for (std::size_t k = 0; k < line.m_values.size(); ++k) {
                if (line.m_values[k].empty()) continue;
                // Both the match and the value are taken before the text is overwritten, because
                // each depends on the old text.
                const bool exact = k < line.m_exact.size() && line.m_exact[k].m_strText == line.m_values[k];
                const int value = ValueOf(line, k, from);
                line.m_values[k] = SizeLengthText(value, to);
                // The record gets the new text too, or the next ValueOf would miss the match and
                // fall back to the rounded length.
                if (exact) line.m_exact[k].m_strText = line.m_values[k];
            }
        }
    }
}

void CSizeTableEditor::CollectSizeColors(CSizeColorMemory* memory) const {
    if (m_bReplaced) return;
    // Walks backwards, so when a name occurs twice the colour of the upper line is remembered
    // last.
    for (auto row = m_table.m_rows.rbegin(); row != m_table.m_rows.rend(); ++row)
        for (auto line = row->m_lines.rbegin(); line != row->m_lines.rend(); ++line)
            if (!line->m_strName.empty() && line->m_strName != "Error")
                memory->RememberSizeColor(line->m_strName, line->m_crColor);
}

// Works in a fixed order: drop empty entries, remove sizes without a line, insert new ones, set
// the base and group flags, then rebuild the measurements. Each step counts on the style's sizes
// following the table's line order.
std::string CSizeTableEditor::ApplyToStyle(CGStyle* style, const CSizeUnits& units) {
    ClearEmptyRowsAndColumns();
    const int rows = static_cast<int>(m_table.m_rows.size());
    // Taken after the clearing, which moves rows and lines; the table's vectors are not resized
    // from here on, so both pointers hold.
    CSizeTableRow* baseRow = m_table.m_nBaseRow >= 0 && m_table.m_nBaseRow < rows
                                 ? &m_table.m_rows[static_cast<std::size_t>(m_table.m_nBaseRow)]
                                 : nullptr;
    CSizeTableLine* baseLine = baseRow && baseRow->m_nBaseLine >= 0 &&
                                       baseRow->m_nBaseLine < static_cast<int>(baseRow->m_lines.size())
                                   ? &baseRow->m_lines[static_cast<std::size_t>(baseRow->m_nBaseLine)]
                                   : nullptr;

    // Carry the base size over when nothing else of the style stays, so that
    // the pieces keep their base-size geometry.
    bool anyStands = false;
    for (const CSizeTableRow& row : m_table.m_rows)
        for (const CSizeTableLine& line : row.m_lines)
            anyStands = anyStands || (line.m_nStyleIndex >= 0 && line.m_nStyleIndex < style->GetSizeCount());
    bool carried = false;
    if ((m_bReplaced || !anyStands) && baseLine && style->GetSizeCount() > 0 && style->GetBaseSizeIndex() >= 0 &&
        style->GetBaseSizeIndex() < style->GetSizeCount()) {
        // The base line claims the style's base size, so the loop below finds a line for it and
        // does not remove it.
        baseLine->m_nStyleIndex = style->GetBaseSizeIndex();
        carried = true;
    }

    // Keep the sizes that lines stand for, remove the others.
    for (int i = style->GetSizeCount() - 1; i >= 0; --i) {
        // Sizes are visited from the last, so a removal shifts only those already handled and i
        // still equals the index stored in the lines.
        const CSizeTableRow* standingRow = nullptr;
        const CSizeTableLine* standing = nullptr;
        int standingLine = -1;
        for (const CSizeTableRow& row : m_table.m_rows) {
            for (std::size_t l = 0; l < row.m_lines.size() && !standing; ++l) {
                if (row.m_lines[l].m_nStyleIndex == i) {
                    standingRow = &row;
                    standing = &row.m_lines[l];
                    standingLine = static_cast<int>(l);
                }
            }
            if (standing) break;
        }
        if (standing) {
            CGSize* size = style->GetSize(i);
            size->SetGroupBase(standingLine == standingRow->m_nBaseLine);
            size->SetColor(standing->m_crColor);
            size->SetName(standing->m_strName);
            size->SetGroupName(standingRow->m_strName);
            size->SetShown(standing->m_nShown);
            continue;
        }
        const int base = style->GetBaseSizeIndex();
        // The base moves to a neighbour before its size is removed: the one before it, or the one
        // after it for size 0.
        if (i == base && style->GetSizeCount() > 1) MoveBaseKeepingFlags(style, i > 0 ? i - 1 : i + 1);
        style->RemoveSize(i);
        // With size 2 removed and the base index still at 4, it becomes 3 and names the same size.
        if (style->GetBaseSizeIndex() > i) MoveBaseKeepingFlags(style, style->GetBaseSizeIndex() - 1);
    }

    // Insert the new lines in table order; the base line sets the base size.
    std::string baseName;
    // Position in the style of the line being handled. Kept sizes already stand in table order
    // because the edits insert and delete lines but do not reorder them; moving lines would break
    // this.
    int p = 0;
    for (int r = 0; r < rows; ++r) {
        const CSizeTableRow& row = m_table.m_rows[static_cast<std::size_t>(r)];
        for (int l = 0; l < static_cast<int>(row.m_lines.size()); ++l, ++p) {
            const CSizeTableLine& line = row.m_lines[static_cast<std::size_t>(l)];
            // In a new row every line is inserted, even the base line that claimed a size above.
            if (row.m_nNew || line.m_nStyleIndex < 0)
                style->InsertSize(p, line.m_strName, line.m_crColor, line.m_nShown, row.m_strName, l == row.m_nBaseLine);
            if (r == m_table.m_nBaseRow && l == row.m_nBaseLine) {
                // Later insertions land behind p, so the base index set here stays right.
                style->SetBaseSize(p);
                baseName = line.m_strName;
            }
        }
    }
    // With a new base row the carried size was pushed behind all inserted ones. For 3 new lines it
    // stands at index 3, and it is removed now that the new base exists.
    if (carried && baseRow->m_nNew && style->GetSizeCount() > p) style->RemoveSize(style->GetSizeCount() - 1);
    // Inserting before the base re-marks its group's base; every size ends
    // with the flag its line has in the table.
    p = 0;
    for (const CSizeTableRow& row : m_table.m_rows)
        for (int l = 0; l < static_cast<int>(row.m_lines.size()) && p < style->GetSizeCount(); ++l, ++p)
            style->GetSize(p)->SetGroupBase(l == row.m_nBaseLine);
    // Without a base line the remembered name stays as it was.
    if (!baseName.empty() || baseLine) g_BaseSizeName = baseName;

    while (style->GetMeasureCount() > 0) style->DeleteMeasure(style->GetMeasureAt(0)->GetName());
    // The measurements were deleted above and are built anew, so their order and names follow the
    // titles.
    for (std::size_t k = 0; k < m_table.m_titles.size(); ++k) {
        if (IsBlankText(m_table.m_titles[k])) continue;
        CGMeasure* measure = style->AddMeasure(m_table.m_titles[k]);
        // Runs over all lines of all rows, which matches the order of the sizes in the style.
        int s = 0;
        for (const CSizeTableRow& row : m_table.m_rows)
            for (const CSizeTableLine& line : row.m_lines)
                if (s < measure->GetValueCount()) measure->SetValue(s++, ValueOf(line, k, units));
    }
    return baseName;
}

// The editor's table is replaced at the very end, so a failed read leaves the user's edits in
// place. The path is remembered for size files and not for workbooks.
CReadResult CSizeTableEditor::OpenTableFile(const std::string& path, const CSizeReadContext& context) {
    CSizeTableData table;
    if (SniffSizeFileKind(path) != ESizeFileKind::Siz) {
        CSheetRows records;
        if (!ImportExcel(path, &records) || !TableFromExcelRows(records, context.m_pColors, &table))
            return CReadResult{.code = 0, .messageId = IDS_EXCEL_IMPORT_ERROR, .detail = path};
    } else {
        const CReadResult read = ReadSizeFile(path, context, &table);
        if (!read.Succeeded()) return read;
        g_SizeDlgText = path;
    }
    ReplaceTable(std::move(table));
    return CReadResult{.code = 1};
}

CReadResult CSizeTableEditor::ImportSmlFile(const std::string& path, const CSizeReadContext& context) {
    const std::size_t dot = path.find_last_of('.');
    CSizeTableData table;
    // Decided by the extension after the last dot, in any case; a name without a dot is refused
    // before the file is opened.
    if (dot == std::string::npos || !EqualNoCase(std::string_view(path).substr(dot), ".SML"))
        return CReadResult{.code = 0, .messageId = IDS_SML_FILE_ERROR};
    const CReadResult read = ReadSmlFile(path, context, &table);
    if (!read.Succeeded()) return read;
    ReplaceTable(std::move(table));
    return read;
}

CReadResult CSizeTableEditor::SaveTableFile(const std::string& path) {
    // Clears the live table, not a copy, so the blank input cells are gone afterwards until
    // PrepareInputCells puts them back.
    ClearEmptyRowsAndColumns();
    const std::size_t dot = path.find_last_of('.');
    // Only the .xlsx ending selects a workbook; any other name, or none, is written as a size
    // file.
    const bool workbook = dot != std::string::npos && EqualNoCase(std::string_view(path).substr(dot), ".xlsx");
    std::string error;
    if (workbook) {
        if (!ExportExcel(path, SizeTableColumns(m_table), true, &error))
            return CReadResult{.code = 0, .messageId = IDS_EXCEL_EXPORT_ERROR, .detail = error};
        return CReadResult{.code = 1};
    }
    g_SizeDlgText = path;
    if (!WriteSizeFile(path, m_table, &error))
        return CReadResult{.code = 0, .messageId = IDS_SIZE_SAVE_ERROR, .detail = error};
    return CReadResult{.code = 1};
}
