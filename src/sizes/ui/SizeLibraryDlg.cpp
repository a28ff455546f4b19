/*
 * Lets the user mark sizes (grid lines) and measurements (grid columns) of a size file and hands
 * back a table with only the marked part. OnInitDialog reads the file, fills the grid and creates
 * two mark lists, one flat over the lines of all groups and one over the titles. Clicks and mark
 * buttons all go through SetLineMark and SetColumnMark, which change a mark and then recolour the
 * cells that depend on it. MarkedTable reads the same marks, so the grid's colours and the result
 * agree.
 */
#include "sizes/ui/SizeLibraryDlg.h"

#include "platform/MessageReporter.h"
#include "platform/ResourceStrings.h"

#include <algorithm>

namespace {
constexpr UINT IDS_NO_SIZE_CHOSEN = 20144;  // "没有选中号型."
constexpr COLORREF kLibraryMarkedText = RGB(255, 255, 255);
constexpr COLORREF kLibraryPlainText = RGB(0, 0, 0);
constexpr COLORREF kLibraryPlainBack = RGB(255, 255, 255);
}  // namespace

// Row 0 holds the titles, column 0 the groups and column 1 the size names; measurements start at
// column 2. Every click returns 1, even one that hits nothing.
int CSizeLibraryGrid::OnLButtonDown(int x, int y) {
    int row = -1, col = -1, line = -1;
    if (!HitTest(x, y, &row, &col, &line) || !m_pDlg) return 1;
    if (row == 0 && line == 0 && col >= 2) {
        m_pDlg->OnColumnCellClick(col);
    } else if (row > 0 && col == 0) {
        // Each line is toggled on its own, so a mixed group is inverted: marks 1, 0, 1 become 0,
        // 1, 0.
        for (int i = 0; i < GetRowLineCount(row); ++i) m_pDlg->OnLineCellClick(row, i);
    } else if (row > 0 && col == 1) {
        m_pDlg->OnLineCellClick(row, line);
    }
    return 1;
}

// Grid row r shows the table's row r - 1, line for line.
int CSizeLibraryDlg::LineIndex(int row, int line) const {
    // The row is checked before it is used as an index, because row 0 is the title row and has no
    // table row behind it.
    if (row < 1 || row > static_cast<int>(m_table.m_rows.size()) || line < 0 ||
        line >= static_cast<int>(m_table.m_rows[static_cast<std::size_t>(row - 1)].m_lines.size()))
        return -1;
    int index = line;
    for (int r = 1; r < row; ++r) index += static_cast<int>(m_table.m_rows[static_cast<std::size_t>(r - 1)].m_lines.size());
    return index < static_cast<int>(m_LineMarks.size()) ? index : -1;
}

bool CSizeLibraryDlg::IsLineMarked(int row, int line) const {
    const int i = LineIndex(row, line);
    return i >= 0 && m_LineMarks[static_cast<std::size_t>(i)] != 0;
}

bool CSizeLibraryDlg::IsColumnMarked(int col) const {
    // Column 2 is measurement 0. Columns 0 and 1 give a negative index and count as unmarked.
    const int i = col - 2;
    return i >= 0 && i < static_cast<int>(m_ColumnMarks.size()) && m_ColumnMarks[static_cast<std::size_t>(i)] != 0;
}

void CSizeLibraryDlg::ColourLine(int row, int line) {
    const bool lineMarked = IsLineMarked(row, line);
    const int cols = m_pGrid->GetColumnCount();
    for (int c = 1; c < cols; ++c) {
        // The size name shows its line's mark alone, while a value is highlighted only if both its
        // line and its column are marked, which is when MarkedTable keeps it.
        const bool marked = c == 1 ? lineMarked : lineMarked && IsColumnMarked(c);
        m_pGrid->SetCellColors(row, c, line, marked ? kLibraryMarkedText : kLibraryPlainText,
                               marked ? kMarkedBack : kLibraryPlainBack);
    }
}

void CSizeLibraryDlg::ColourGroupCell(int row) {
    bool any = false;
    // One marked line is enough to highlight the group cell, since the group then stays in the
    // result.
    for (int l = 0; l < m_pGrid->GetRowLineCount(row); ++l) any = any || IsLineMarked(row, l);
    for (int l = 0; l < m_pGrid->GetRowLineCount(row); ++l)
        m_pGrid->SetCellColors(row, 0, l, any ? kLibraryMarkedText : kLibraryPlainText,
                               any ? kMarkedBack : kLibraryPlainBack);
}

void CSizeLibraryDlg::ColourColumn(int col) {
    const bool marked = IsColumnMarked(col);
    m_pGrid->SetCellColors(0, col, 0, marked ? kLibraryMarkedText : kLibraryPlainText,
                           marked ? kMarkedBack : kLibraryPlainBack);
    for (int r = 1; r < m_pGrid->GetRowCount(); ++r)
        for (int l = 0; l < m_pGrid->GetRowLineCount(r); ++l) {
            const bool cell = marked && IsLineMarked(r, l);
            m_pGrid->SetCellColors(r, col, l, cell ? kLibraryMarkedText : kLibraryPlainText,
                                   cell ? kMarkedBack : kLibraryPlainBack);
        }
}

// The mark is stored before colouring because the colour methods read it back. The group cell is
// redone too, as this may be its first or last marked line.
void CSizeLibraryDlg::SetLineMark(int row, int line, int mark) {
    const int i = LineIndex(row, line);
    if (i < 0) return;
    m_LineMarks[static_cast<std::size_t>(i)] = mark;
    ColourLine(row, line);
    ColourGroupCell(row);
    GridChanged();
}

void CSizeLibraryDlg::SetColumnMark(int col, int mark) {
    const int i = col - 2;
    if (i < 0 || i >= static_cast<int>(m_ColumnMarks.size())) return;
    m_ColumnMarks[static_cast<std::size_t>(i)] = mark;
    ColourColumn(col);
    GridChanged();
}

void CSizeLibraryDlg::OnLineCellClick(int row, int line) { SetLineMark(row, line, IsLineMarked(row, line) ? 0 : 1); }

void CSizeLibraryDlg::OnColumnCellClick(int col) { SetColumnMark(col, IsColumnMarked(col) ? 0 : 1); }

void CSizeLibraryDlg::OnSelectAll() {
    if (!m_pGrid) return;
    // Only a completely marked table is cleared; a partial choice becomes complete. The test runs
    // before the loops, which change the marks it reads.
    const bool all = std::all_of(m_LineMarks.begin(), m_LineMarks.end(), [](int m) { return m != 0; }) &&
                     std::all_of(m_ColumnMarks.begin(), m_ColumnMarks.end(), [](int m) { return m != 0; });
    const int mark = all ? 0 : 1;
    for (int r = 1; r < m_pGrid->GetRowCount(); ++r)
        for (int l = 0; l < m_pGrid->GetRowLineCount(r); ++l) SetLineMark(r, l, mark);
    for (int c = 2; c < m_pGrid->GetColumnCount(); ++c) SetColumnMark(c, mark);
}

// "所有行" marks or clears every measurement; "所有列" every size.
void CSizeLibraryDlg::OnAllRows() {
    if (!m_pGrid) return;
    const bool all = std::all_of(m_ColumnMarks.begin(), m_ColumnMarks.end(), [](int m) { return m != 0; });
    for (int c = 2; c < m_pGrid->GetColumnCount(); ++c) SetColumnMark(c, all ? 0 : 1);
}

void CSizeLibraryDlg::OnAllColumns() {
    if (!m_pGrid) return;
    const bool all = std::all_of(m_LineMarks.begin(), m_LineMarks.end(), [](int m) { return m != 0; });
    for (int r = 1; r < m_pGrid->GetRowCount(); ++r)
        for (int l = 0; l < m_pGrid->GetRowLineCount(r); ++l) SetLineMark(r, l, all ? 0 : 1);
}

BOOL CSizeLibraryDlg::OnInitDialog() {
    CSizeGridDialog::OnInitDialog();
    auto grid = std::make_unique<CSizeLibraryGrid>(this);
    // The plain pointer is taken before the move passes ownership to AdoptGrid.
    m_pGrid = grid.get();
    AdoptGrid(std::move(grid), nullptr);
    std::vector<BYTE> head;
    // Layout 1 stays for a file that is unreadable, shorter than four bytes or without the magic
    // number; 0 is the grouped display.
    m_nLayout = 1;
    if (ReadFileStart(m_strPath, 4, &head) && head.size() == 4) {
        int magic = 0;
        std::copy(head.begin(), head.end(), reinterpret_cast<BYTE*>(&magic));
        m_nLayout = magic == kSizeFileMagic ? 0 : 1;
    }
    // A file that cannot be read gives its reader's message and an empty grid.
    m_read = ReadSizeFile(m_strPath, m_context, &m_table);
    if (!m_read.Succeeded()) {
        m_table = CSizeTableData();
        if (m_read.HasMessage()) GetMessageReporter().MessageBox(m_read.Message(), std::string(), MB_OK);
    }
    ShowSizeTableInGrid(m_pGrid, m_table, m_nLayout == 0);
    m_pGrid->SetAutoAppendRow(0)->SetAutoAppendColumn(0)->SetAutoAppendLine(0);
    // A table without rows gets no column marks even if it has titles. The marks must be sized
    // after the grid is filled and before OnSelectAll, which walks the grid and sets them;
    // starting from zeros, it marks everything.
    m_ColumnMarks.assign(m_table.m_rows.empty() ? 0 : m_table.m_titles.size(), 0);
    m_LineMarks.assign(static_cast<std::size_t>(m_table.GetSizeCount()), 0);
    OnSelectAll();
    GridChanged();
    return TRUE;
}

CSizeTableData CSizeLibraryDlg::MarkedTable() const {
    CSizeTableData out;
    std::vector<std::size_t> columns;
    for (std::size_t m = 0; m < m_table.m_titles.size(); ++m) {
        if (!IsColumnMarked(static_cast<int>(m) + 2)) continue;
        columns.push_back(m);
        out.m_titles.push_back(m_table.m_titles[m]);
    }
    for (std::size_t r = 0; r < m_table.m_rows.size(); ++r) {
        const CSizeTableRow& row = m_table.m_rows[r];
        CSizeTableRow kept = row;
        kept.m_lines.clear();
        // If the base line is not marked, the first kept line becomes the base.
        kept.m_nBaseLine = 0;
        for (std::size_t l = 0; l < row.m_lines.size(); ++l) {
            if (!IsLineMarked(static_cast<int>(r) + 1, static_cast<int>(l))) continue;
            if (static_cast<int>(l) == row.m_nBaseLine) kept.m_nBaseLine = static_cast<int>(kept.m_lines.size());
            CSizeTableLine line = row.m_lines[l];
            line.m_values.clear();
            // A line shorter than the title list gets empty strings, so its values still match the
            // kept titles.
            for (std::size_t m : columns) line.m_values.push_back(m < row.m_lines[l].m_values.size() ? row.m_lines[l].m_values[m] : std::string());
            kept.m_lines.push_back(std::move(line));
        }
        if (kept.m_lines.empty()) continue;
        // The base group is renumbered like the base line, counting only groups that keep a line.
        if (static_cast<int>(r) == m_table.m_nBaseRow) out.m_nBaseRow = static_cast<int>(out.m_rows.size());
        out.m_rows.push_back(std::move(kept));
    }
    return out;
}

void CSizeLibraryDlg::OnOK() {
    // At least one line must be marked; column marks are not checked. Otherwise the message
    // appears and the dialog stays open.
    if (std::none_of(m_LineMarks.begin(), m_LineMarks.end(), [](int m) { return m != 0; })) {
        GetMessageReporter().MessageBox(LoadResString(IDS_NO_SIZE_CHOSEN), std::string(), MB_OK);
        return;
    }
    EndDialog(IDOK);
}
