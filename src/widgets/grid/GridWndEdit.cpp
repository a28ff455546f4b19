// Structure editing of the grid: columns, lines and rows come and go while the
// configuration arrays, the highlighted row and the scroll origin stay
// consistent; and the user commands over them, which check the current cell,
// say what is wrong in a message box and reopen the in-place control.

#include "widgets/grid/GridWnd.h"

#include "platform/MessageReporter.h"
#include "platform/ResourceStrings.h"

#include <algorithm>

namespace {

// Messages of the user commands when the current cell does not suit them.
constexpr UINT IDS_GRID_APPEND_GROUP = 23000;
constexpr UINT IDS_GRID_INSERT_GROUP = 23001;
constexpr UINT IDS_GRID_DELETE_GROUP = 23002;
constexpr UINT IDS_GRID_SET_BASE = 23003;
constexpr UINT IDS_GRID_SET_GROUP_BASE = 23004;
// The COLUMN messages belong to commands that add or remove a line of a row, the ROW messages to
// commands that add or remove a grid column, and the GROUP ones to whole rows. CmdDeleteColumn and
// the others follow the same naming.
constexpr UINT IDS_GRID_APPEND_COLUMN = 23005;
constexpr UINT IDS_GRID_APPEND_ROW = 23006;
constexpr UINT IDS_GRID_DELETE_COLUMN = 23007;
constexpr UINT IDS_GRID_DELETE_ROW = 23008;
constexpr UINT IDS_GRID_INSERT_COLUMN = 23009;
constexpr UINT IDS_GRID_INSERT_ROW = 23010;

// Returns the commands' failure value, so a command can refuse in a single return statement.
int RefuseGridCommand(UINT id) {
    VLMessageBox(LoadResString(id), MB_OK);
    return 0;
}

}  // namespace

// ---- Columns ----

int CGridWnd::InsertGridColumn(int col, bool before) {
    // Column 1 may get a neighbour after it but not before it, so a new column has index 2 or
    // higher and columns 0 and 1 keep their places.
    if (before ? (col < 2 || col >= m_nCols) : (col <= 0 || col >= m_nCols)) return 0;
    for (int i = 0; i < m_nRows; ++i) {
        CGridRow* r = GetRow(i);
        if (!r) return 0;
        const int ok = m_bRowsAcross ? r->InsertBand(col + 1, before ? 1 : 0)
                       : before      ? r->InsertColumnBefore(col)
                                     : r->InsertColumnAfter(col);
        if (!ok) return 0;
    }
    // The count and the two kind arrays change only once each row has taken the column. Both
    // arrays are indexed by column, so they must get their entry at the same place as the rows:
    // for column 3 that is index 3 before it and 4 after it.
    ++m_nCols;
    const int at = before ? col : col + 1;
    m_arrColKinds.insert(m_arrColKinds.begin() + at, CELL_EDIT);
    m_arrTitleKinds.insert(m_arrTitleKinds.begin() + at, CELL_DROP_LIST);
    if (!m_bRowsAcross && m_nColWidth != kDefaultColumnWidth) SetColumnWidth(at, m_nColWidth);
    RecalcLayout();
    return 1;
}

int CGridWnd::InsertColumn(int col) { return InsertGridColumn(col, false); }
int CGridWnd::InsertColumnBefore(int col) { return InsertGridColumn(col, true); }

int CGridWnd::DeleteColumn(int col) {
    if (col < 2 || col >= m_nCols) return 0;
    const CGridRow* title = GetRow(0);
    if (!title) return 0;
    // Measured before the deletion, while the title row still shows how far the grid reached.
    const int farEdge = m_bRowsAcross ? title->GetFrameRect().bottom : title->GetFrameRect().right;
    for (int i = 0; i < m_nRows; ++i) {
        CGridRow* r = GetRow(i);
        if (!r || !(m_bRowsAcross ? r->DeleteBand(col + 1) : r->DeleteColumn(col))) return 0;
    }
    HideInPlace();
    --m_nCols;
    m_arrColKinds.erase(m_arrColKinds.begin() + col);
    m_arrTitleKinds.erase(m_arrTitleKinds.begin() + col);
    // If the grid already ended inside the client, the deletion would leave more empty room at its
    // end, so one scrolled-off column comes back. With a client 400 wide, a title ending at 380
    // and m_nFirstCol 4, it becomes 3. It never falls below 2.
    if (m_nFirstCol > 2 && farEdge <= (m_bRowsAcross ? m_szClient.cy : m_szClient.cx)) --m_nFirstCol;
    RecalcLayout();
    return 1;
}

// Adds after the last column, which InsertGridColumn refuses when the grid has fewer than two.
int CGridWnd::AppendColumn() { return InsertColumn(m_nCols - 1); }

// ---- Lines ----

int CGridWnd::InsertGridLine(int row, int line, bool before) {
    CGridRow* r = IsDataRow(row) ? GetRow(row) : nullptr;
    if (!r || line < 0 || line >= r->GetLineCount()) return 0;
    // Rows take one-based addresses of band and line. Band 2 is used because band 1 has one cell
    // for the whole row and cannot name a line.
    const CCellAddress at{2, line + 1};
    if (!(before ? r->InsertLineBefore(at) : r->InsertLineAfter(at))) return 0;
    if (m_bRowsAcross) {
        const int added = before ? line : line + 1;
        for (int b = 2; b <= r->GetBandCount(); ++b)
            if (CGridCell* cell = r->GetCell(b, added + 1)) {
                const CRect c = cell->GetRect();
                cell->SetRect(c.left, c.top, c.left + m_nColWidth, c.bottom);
            }
    }
    if (before) HideInPlace();
    RecalcLayout();
    return 1;
}

int CGridWnd::InsertRowLine(int row, int line) { return InsertGridLine(row, line, false); }
int CGridWnd::InsertRowLineBefore(int row, int line) { return InsertGridLine(row, line, true); }

int CGridWnd::DeleteRowLine(int row, int line) {
    CGridRow* r = IsDataRow(row) ? GetRow(row) : nullptr;
    if (!r) return 0;
    // Taking the only line removes the row, so no data row is left without lines. The checks and
    // scroll changes are then those of DeleteRow.
    if (r->GetLineCount() == 1 && line == 0) return DeleteRow(row);
    if (line < 0 || line >= r->GetLineCount()) return 0;
    const CRect cell = r->GetLineRect(line);
    const int farEdge = m_bRowsAcross ? cell.right : cell.bottom;
    if (!r->DeleteLine({2, line + 1})) return 0;
    HideInPlace();
    // Scrolls back by one line when the deleted one ended inside the client, but not below 1. Its
    // edge had to be read before DeleteLine.
    if (m_nFirstLine > 1 && farEdge <= (m_bRowsAcross ? m_szClient.cx : m_szClient.cy)) --m_nFirstLine;
    RecalcLayout();
    return 1;
}

// ---- Rows ----

int CGridWnd::InsertGridRow(int row, bool before) {
    // A row may go after the title row but not before it, so row 0 remains the title.
    if (before ? (row < 1 || row >= m_nRows) : (row < 0 || row >= m_nRows)) return 0;
    const CGridRow* reference = GetRow(row);
    if (!reference) return 0;
    auto created = CreateRow({0, 0}, m_nCols, 1);
    if (!created) return 0;
    CRect rect = m_bRowsAcross ? CRect(0, 0, created->GetLineSpan(m_nColWidth), GetColumnStackHeight())
                               : CRect(0, 0, GetRow(0)->GetWidth(), kGridLineHeight);
    // The grid is still untouched here, so a refusal needs no undoing.
    if (rect.IsRectEmpty()) return 0;
    created->FitToRect(rect);
    if (m_bRowsAcross) {
        for (int b = 2; b <= created->GetBandCount(); ++b)
            if (CGridCell* cell = created->GetCell(b, 1)) {
                const CRect c = cell->GetRect();
                cell->SetRect(c.left, c.top, c.left + m_nColWidth, c.bottom);
            }
    } else {
        // The widths of the row it stands by, column by column.
        for (int b = 1; b <= created->GetBandCount(); ++b) {
            CGridCell* cell = created->GetCell(b, 1);
            const CGridCell* model = reference->GetCell(b, 1);
            if (cell && model) {
                const CRect c = cell->GetRect();
                cell->SetRect(c.left, c.top, c.left + model->GetWidth(), c.top + kGridLineHeight);
            }
        }
        created->LayoutFromStart();
    }
    // Has to come before the insertion, which moves the row out of created and leaves it unusable.
    created->SetLineColor(0, kNewGridLineColor);
    const int at = before ? row : row + 1;
    m_arrRows.insert(m_arrRows.begin() + at, std::move(created));
    ++m_nRows;
    // Keeps the highlight on the same row after the shift. m_nRows is already the new count: with
    // 4 rows, highlight 3 and an insertion after row 1, the test is 3 > 1 and 3 < 4, so it becomes
    // 4. An insertion after the highlighted row leaves it alone.
    if (before ? m_nHighlightRow >= row : (m_nHighlightRow > row && m_nHighlightRow < m_nRows - 1)) ++m_nHighlightRow;
    // The first data row takes the highlight, which had rested at 0 while there was only the
    // title.
    if (m_nRows == 2 && m_nHighlightRow == 0) m_nHighlightRow = 1;
    HideInPlace();
    RecalcLayout();
    return 1;
}

int CGridWnd::InsertRow(int row) { return InsertGridRow(row, false); }
int CGridWnd::InsertRowBefore(int row) { return InsertGridRow(row, true); }

int CGridWnd::DeleteRow(int row) {
    if (!IsDataRow(row) || !GetRow(row)) return 0;
    HideInPlace();
    const CGridRow* r = GetRow(row);
    // The line count and edge are taken now because r must not be used once the row is erased. For
    // the same reason a resize in progress on this row is dropped below.
    const int lines = r->GetLineCount();
    const int farEdge = m_bRowsAcross ? r->GetFrameRect().right : r->GetFrameRect().bottom;
    if (m_pResizeRow == r) m_pResizeRow = nullptr, m_bResizing = 0;
    m_arrRows.erase(m_arrRows.begin() + row);
    // m_nRows is still the old count here. With 4 rows, deleting highlighted row 3 moves the
    // highlight to 2, while deleting highlighted row 2 leaves it at 2, now the row that followed.
    // Deleting the only data row brings it to 0, the state InsertGridRow looks for.
    if (m_nHighlightRow == m_nRows - 1 || m_nHighlightRow > row) --m_nHighlightRow;
    --m_nRows;
    // All lines of the row leave the scroll origin at once. The comparison with lines + 1 keeps
    // the result at 1 or more: a first line of 4 less 3 lines gives 1.
    if (m_nFirstLine >= lines + 1 && farEdge <= (m_bRowsAcross ? m_szClient.cx : m_szClient.cy))
        m_nFirstLine -= lines;
    RecalcLayout();
    if (m_nRows == 1) OnLayoutDone();
    return 1;
}

// ---- User commands ----

void CGridWnd::ReopenCurrentCell(bool combos) {
    const int row = m_nCurRow, col = m_nCurCol, line = m_nCurLine;
    const CGridRow* r = GetRow(row);
    const CGridCell* cell = r ? r->GetCell(col + 1, line + 1) : nullptr;
    if (!cell) return;
    const int kind = cell->GetKind();
    if (!combos && (kind == CELL_HEAD_COMBO || kind == CELL_TITLE_COMBO)) return;
    if (!SetCurrentCell(row, col, line) || kind != CELL_HEAD_COMBO || m_inPlace.control != INPLACE_COMBO) return;
    // A command reopens a row's name on the cell less the check box's room
    // alone: no glyph room, no centred band (those are the click's).
    CRect place = GetRow(row)->GetCell(col + 1, line + 1)->GetRect();
    if (m_bShowChecks) place.left += kCommandHeadComboInset;
    m_inPlace.rect = CRect(place.left, place.top, place.right, place.top + kDropListHeight);
}

// The title row is accepted too, which is how the first data row can be added. The current cell
// keeps its address, so the new row lies after it.
int CGridWnd::CmdAppendGroup() {
    if (m_nCurRow < 0 || m_nCurRow >= m_nRows || m_nCurCol != 0 || m_nCurLine != 0)
        return RefuseGridCommand(IDS_GRID_APPEND_GROUP);
    if (!InsertRow(m_nCurRow)) return 0;
    ReopenCurrentCell(true);
    return 1;
}

int CGridWnd::CmdInsertGroup() {
    if (m_nCurRow < 1 || m_nCurRow >= m_nRows || m_nCurCol != 0 || m_nCurLine != 0)
        return RefuseGridCommand(IDS_GRID_INSERT_GROUP);
    if (!InsertRowBefore(m_nCurRow)) return 0;
    // The insertion pushed the current row down by one, so its index follows and the same row is
    // reopened.
    ++m_nCurRow;
    ReopenCurrentCell(true);
    return 1;
}

int CGridWnd::CmdDeleteGroup() {
    if (!IsDataRow(m_nCurRow) || m_nCurCol != 0 || m_nCurLine != 0) return RefuseGridCommand(IDS_GRID_DELETE_GROUP);
    // Asked before DeleteRow changes m_nRows. After deleting the last row the current one is the
    // row before it; otherwise the same index now names the row that followed.
    const bool last = m_nCurRow == m_nRows - 1;
    if (!DeleteRow(m_nCurRow)) return 0;
    if (last) --m_nCurRow;
    // Only the title row is left, so there is no row name to reopen.
    if (m_nCurRow == 0 || m_nRows == 1) {
        OnLayoutDone();
        return 1;
    }
    ReopenCurrentCell(true);
    return 1;
}

int CGridWnd::CmdSetBase() {
    if (!IsDataRow(m_nCurRow) || m_nCurCol != 0 || m_nCurLine != 0) return RefuseGridCommand(IDS_GRID_SET_BASE);
    m_nHighlightRow = m_nCurRow;
    OnLayoutDone();
    return 1;
}

int CGridWnd::CmdSetGroupBase() {
    if (!IsDataRow(m_nCurRow) || m_nCurCol <= 0 || m_nCurLine < 0) return RefuseGridCommand(IDS_GRID_SET_GROUP_BASE);
    return SetRowCurrentLine(m_nCurRow, m_nCurLine);
}

int CGridWnd::CmdAppendColumn() {
    if (!IsDataRow(m_nCurRow) || m_nCurCol <= 0 || m_nCurLine < 0) return RefuseGridCommand(IDS_GRID_APPEND_COLUMN);
    if (!InsertRowLine(m_nCurRow, m_nCurLine)) return 0;
    ReopenCurrentCell(true);
    return 1;
}

// Unlike the line commands it accepts row 0, since a grid column passes through all rows.
int CGridWnd::CmdAppendRow() {
    if (m_nCurRow < 0 || m_nCurRow >= m_nRows || m_nCurCol <= 0 || m_nCurLine < 0)
        return RefuseGridCommand(IDS_GRID_APPEND_ROW);
    if (!InsertColumn(m_nCurCol)) return 0;
    ReopenCurrentCell(true);
    return 1;
}

int CGridWnd::CmdDeleteColumn() {
    if (!IsDataRow(m_nCurRow) || m_nCurCol <= 0 || m_nCurLine < 0) return RefuseGridCommand(IDS_GRID_DELETE_COLUMN);
    // A row with a single line goes as a whole, with the same care for the last row as in
    // CmdDeleteGroup.
    if (GetRowLineCount(m_nCurRow) == 1) {
        const bool last = m_nCurRow == m_nRows - 1;
        if (!DeleteRow(m_nCurRow)) return 0;
        if (last) --m_nCurRow;
        if (m_nCurRow == 0 || m_nRows == 1) return 1;
    } else {
        const bool lastLine = m_nCurLine == GetRowLineCount(m_nCurRow) - 1;
        if (!DeleteRowLine(m_nCurRow, m_nCurLine)) return 0;
        if (lastLine) m_nCurLine = std::max(0, m_nCurLine - 1);
    }
    ReopenCurrentCell(true);
    return 1;
}

int CGridWnd::CmdDeleteRow() {
    if (m_nCurRow < 0 || m_nCurRow >= m_nRows || m_nCurCol <= 1 || m_nCurLine < 0)
        return RefuseGridCommand(IDS_GRID_DELETE_ROW);
    if (!DeleteColumn(m_nCurCol)) return 0;
    // Goes to the column before in all cases: 4 becomes 3, and 2 becomes 1.
    --m_nCurCol;
    ReopenCurrentCell(true);
    return 1;
}

int CGridWnd::CmdInsertColumn() {
    if (!IsDataRow(m_nCurRow) || m_nCurCol <= 0 || m_nCurLine < 0) return RefuseGridCommand(IDS_GRID_INSERT_COLUMN);
    if (!InsertRowLineBefore(m_nCurRow, m_nCurLine)) return 0;
    ++m_nCurLine;
    ReopenCurrentCell(true);
    return 1;
}

int CGridWnd::CmdInsertRow() {
    if (m_nCurRow < 0 || m_nCurRow >= m_nRows || m_nCurCol <= 1 || m_nCurLine < 0)
        return RefuseGridCommand(IDS_GRID_INSERT_ROW);
    if (!InsertColumnBefore(m_nCurCol)) return 0;
    ++m_nCurCol;
    // Passes false, so a name or title combo is not opened after this command, unlike after the
    // others.
    ReopenCurrentCell(false);
    return 1;
}

// ---- Column widths ----

int CGridWnd::SetColumnWidth(int col, int width) {
    if (width <= kMinColumnWidth - 1) return 0;
    // Kept before the layout is checked, because later insertions use it as their width. When rows
    // run across, the 0 returned means that no cell was resized, not that the width was ignored.
    m_nColWidth = width;
    if (m_bRowsAcross) return 0;
    for (int i = 0; i < m_nRows; ++i) {
        CGridRow* r = GetRow(i);
        if (!r) continue;
        for (int k = 1; k <= r->GetCellCount(col + 1); ++k)
            if (CGridCell* cell = r->GetCell(col + 1, k)) {
                const CRect c = cell->GetRect();
                cell->SetRect(c.left, c.top, c.left + width, c.bottom);
            }
    }
    RecalcLayout();
    return 1;
}

// The counterpart of SetColumnWidth for rows that run across: it resizes all cells of one row, its
// name included. When rows are stacked it stores the width for later and returns 0.
int CGridWnd::SetRowLineWidth(int row, int width) {
    if (width <= kMinColumnWidth - 1) return 0;
    m_nColWidth = width;
    if (!m_bRowsAcross) return 0;
    CGridRow* r = GetRow(row);
    if (!r) return 0;
    for (int b = 1; b <= r->GetBandCount(); ++b)
        for (int k = 1; k <= r->GetCellCount(b); ++k)
            if (CGridCell* cell = r->GetCell(b, k)) {
                const CRect c = cell->GetRect();
                cell->SetRect(c.left, c.top, c.left + width, c.bottom);
            }
    RecalcLayout();
    return 1;
}

// ---- Colours and checks by address ----

int CGridWnd::SetCellColors(int row, int col, int line, COLORREF text, COLORREF back) {
    if (!IsValidCell(row, col, line)) return 0;
    CGridCell* cell = GetRow(row)->GetCell(col + 1, line + 1);
    // Only a change repaints: a grid that colours its cells while it paints
    // must not ask for the next paint, or it would paint without end.
    if (cell->GetTextColor() == text && cell->GetBackColor() == back) return 1;
    cell->SetTextColor(text);
    cell->SetBackColor(back);
    Repaint();
    return 1;
}

int CGridWnd::SetRowLineColors(int row, int line, COLORREF text, COLORREF back) {
    if (line < 0 || line >= GetRowLineCount(row)) return 0;
    // Starts at the first value column, so names and column 1 keep their colours. Cells that do
    // not exist are passed over without changing the result.
    for (int col = 2; col < m_nCols; ++col) SetCellColors(row, col, line, text, back);
    return 1;
}

int CGridWnd::SetColumnLineColors(int row, int col, COLORREF text, COLORREF back) {
    // A negative line count marks a row that cannot be used, whereas a count of zero colours
    // nothing and still gives 1.
    if (col < 2 || GetRowLineCount(row) < 0) return 0;
    for (int line = 0; line < GetRowLineCount(row); ++line) SetCellColors(row, col, line, text, back);
    return 1;
}

COLORREF CGridWnd::GetRowLineValue(int row, int line) const {
    const CGridRow* r = IsDataRow(row) ? GetRow(row) : nullptr;
    // As a COLORREF, -1 is 0xFFFFFFFF, which no RGB colour equals because the high byte of those
    // is 0. Callers get it for a bad address and also while colours are not shown.
    if (!m_bShowColors || !r || line < 0 || line >= r->GetLineCount()) return static_cast<COLORREF>(-1);
    return r->GetLineColor(line);
}

int CGridWnd::SetRowLineValue(int row, int line, COLORREF colour) {
    CGridRow* r = IsDataRow(row) ? GetRow(row) : nullptr;
    if (!m_bShowColors || !r || line < 0 || line >= r->GetLineCount()) return 0;
    r->SetLineColor(line, colour);
    Repaint();
    return 1;
}

int CGridWnd::SetCheck(int row, int line, int value) {
    CGridRow* r = IsDataRow(row) ? GetRow(row) : nullptr;
    // Line -1 is a valid address here and means the check of the row itself. GetCheck follows the
    // same rule.
    if (!r || line < -1 || line >= r->GetLineCount()) return 0;
    if (line == -1) r->SetRowCheck(value);
    else r->SetLineCheck(line, value);
    Repaint();
    return 1;
}

// The 0 for an address it cannot use looks the same as a check value of 0.
int CGridWnd::GetCheck(int row, int line) const {
    const CGridRow* r = IsDataRow(row) ? GetRow(row) : nullptr;
    if (!r || line < -1 || line >= r->GetLineCount()) return 0;
    return line == -1 ? r->GetRowCheck() : r->GetLineCheck(line);
}

int CGridWnd::SetRowNormalChecks(int row, int flag) {
    CGridRow* r = GetRow(row);
    if (!r) return 0;
    r->SetNormalChecks(flag);
    Repaint();
    return 1;
}

int CGridWnd::SetCurrentRow(int row) {
    if (!IsDataRow(row)) return 0;
    // Moves the highlighted row, as CmdSetBase does, and leaves m_nCurRow and the in-place control
    // alone.
    m_nHighlightRow = row;
    Repaint();
    return 1;
}
