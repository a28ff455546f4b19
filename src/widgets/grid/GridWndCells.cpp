// CGridWnd: cells by address, the current cell with its in-place control and
// scrolling into view, the arrow-key moves and the hit tests.
#include "widgets/grid/GridWnd.h"

#include <algorithm>
#include <cstdlib>

// Turns a zero-based address of row, column and line into the one-based band and cell numbers that
// a row takes, hence the +1 on lookups. Reads, writes, steps and scrolling check an address here
// first, as the lookups behind them use the cell pointer unchecked. SetCurrentCell is where moves
// end: it stores the address, scrolls the cell into view, then describes the control to open
// there. The arrow moves first let the grid grow or shrink, then step, then restore the spare
// cells. Row 0 holds the titles, and the steps run from row 1 and column 2.
int CGridWnd::IsValidCell(int row, int col, int line) const {
    const CGridRow* r = GetRow(row);
    return r && col >= 0 && col < r->GetBandCount() && line >= 0 && line < r->GetCellCount(col + 1) &&
                   r->GetCell(col + 1, line + 1)
               ? 1
               : 0;
}

int CGridWnd::GetGlobalLineIndex(int row, int line) const {
    const CGridRow* r = GetRow(row);
    if (!r || line < 0 || line >= r->GetLineCount()) return -1;
    int global = line;
    for (int before = 0; before < row; ++before) {
        const int lines = GetRowLineCount(before);
        if (lines <= 0) return -1;
        global += lines;
    }
    return global;
}

int CGridWnd::GlobalLineToRowLine(int global, int* row, int* line) const {
    int r = -1, l = -1;
    if (global >= 0)
        for (int i = 0, remainder = global; i < m_nRows; ++i) {
            const int lines = GetRowLineCount(i);
            if (lines < 0) break;
            if (remainder < lines) {
                r = i;
                l = remainder;
                break;
            }
            remainder -= lines;
        }
    if (row) *row = r;
    if (line) *line = l;
    return r >= 0 ? 1 : 0;
}

int CGridWnd::SetCellText(int row, int col, int line, const std::string& text) {
    if (!IsValidCell(row, col, line)) return 0;
    GetRow(row)->GetCell(col + 1, line + 1)->SetText(text);
    OnLayoutDone();
    return 1;
}

// A bad address gives the literal text "Error", not an empty string, so it does not read as an
// empty cell.
std::string CGridWnd::GetCellText(int row, int col, int line) const {
    if (!IsValidCell(row, col, line)) return "Error";
    return GetRow(row)->GetCell(col + 1, line + 1)->GetText();
}

// Column 0 is left out, so a line counts as empty even if its row has a name. A bad address gives
// 0, which reads as "not empty" and keeps the trimming code from acting on it.
int CGridWnd::IsLineEmpty(int row, int line) const {
    const CGridRow* r = GetRow(row);
    if (!r || line < 0 || line >= r->GetLineCount()) return 0;
    for (int col = 1; col < r->GetBandCount(); ++col)
        if (!r->GetCellText(col + 1, line + 1).empty()) return 0;
    return 1;
}

int CGridWnd::IsColumnEmptyInRow(int row, int col) const {
    const CGridRow* r = GetRow(row);
    if (!r) return 0;
    // Column 0 has one cell for the whole row, however many lines the row has.
    const int lines = col == 0 ? 1 : r->GetCellCount(col + 1);
    for (int line = 0; line < lines; ++line)
        if (!r->GetCellText(col + 1, line + 1).empty()) return 0;
    return 1;
}

int CGridWnd::IsRowEmpty(int row) const {
    const CGridRow* r = GetRow(row);
    if (!r || !r->GetCellText(1, 1).empty()) return 0;
    for (int line = 0; line < r->GetLineCount(); ++line)
        if (!IsLineEmpty(row, line)) return 0;
    return 1;
}

int CGridWnd::SetCurrentCell(int row, int col, int line) {
    // The old control is hidden before the address is checked, so a refused address still closes
    // it while the current cell stays where it was.
    HideInPlace();
    if (!IsValidCell(row, col, line)) return 0;
    m_nCurRow = row, m_nCurCol = col, m_nCurLine = line;
    const int global = GetGlobalLineIndex(row, line);
    if (global < 0) return 0;
    // Fetched anew after each RecalcLayout, since a scroll moves the cell and an earlier copy of
    // its rectangle would be stale.
    const auto cellRect = [&] { return GetRow(row)->GetCell(col + 1, line + 1)->GetRect(); };
    const bool across = m_bRowsAcross != 0;
    if (col >= 2 && col < m_nFirstCol) {
        m_nFirstCol = col;
        RecalcLayout();
    }
    if (global >= 1 && global < m_nFirstLine) {
        m_nFirstLine = global;
        RecalcLayout();
    }
    CRect r = cellRect();
    if (r.bottom > m_szClient.cy) {
        // Never scroll the target itself away: with a client lower than the
        // cell the count of rows that fit would put it out of view again.
        if (across) {
            const int first = col + (m_bManyRows ? 2 : 1) - m_szClient.cy / kGridLineHeight;
            // The test on col is needed by std::clamp too, whose upper bound must not be below its
            // lower one. If 10 lines fit and there are not many rows, column 12 gives 12 + 1 - 10
            // = 3 as the first column.
            if (col >= 2) m_nFirstCol = std::clamp(first, 2, col);
        } else {
            m_nFirstLine = std::clamp(global + 1 - m_szClient.cy / kGridLineHeight, 1, std::max(1, global));
        }
        RecalcLayout();
        r = cellRect();
    }
    if (r.right > m_szClient.cx) {
        if (across) {
            // Line widths can differ, so the origin moves one line at a time while r is shifted to
            // follow. It stops at the target itself, even if that is wider than the client. The
            // shifted r serves the loop alone; the real rectangle is read after RecalcLayout.
            while (r.right > m_szClient.cx && m_nFirstLine < global) {
                ++m_nFirstLine;
                int firstRow = -1, firstLine = -1;
                GlobalLineToRowLine(m_nFirstLine, &firstRow, &firstLine);
                const CGridRow* first = GetRow(firstRow);
                if (!first) return 0;
                r.OffsetRect(-std::max(0, first->GetLineSize(firstLine)), 0);
            }
        } else {
            const CGridRow* title = GetRow(0);
            if (!title) return 0;
            while (r.right > m_szClient.cx && m_nFirstCol < col) {
                ++m_nFirstCol;
                const CGridCell* head = title->GetCell(m_nFirstCol + 1, 1);
                r.OffsetRect(-(head ? head->GetWidth() : 0), 0);
            }
        }
        RecalcLayout();
        r = cellRect();
    }

    const CGridRow* gridRow = GetRow(row);
    const CGridCell* cell = gridRow->GetCell(col + 1, line + 1);
    SInPlace open;
    open.text = cell->GetText();
    switch (cell->GetKind()) {
    case CELL_EDIT:
        open.control = INPLACE_EDIT;
        open.rect = r;
        break;
    case CELL_TITLE_COMBO:
        if (m_bShowChecks) r.left += 18;
        if (m_bShowColors) r.right -= 10;
        open.control = INPLACE_COMBO;
        // The height comes from kDropListHeight and not from the cell, as for the other combo and
        // list cases below.
        open.rect = CRect(r.left, r.top, r.right, r.top + kDropListHeight);
        break;
    case CELL_HEAD_COMBO: {
        const int inset = m_bRowCollapse && gridRow->GetExpandState() ? kHeadComboInsetWithGlyph : kHeadComboInset;
        // A tall name cell gets its combo in a centred band. With a cell 100 high and a limit of
        // 20, the band would start (100 - 20) / 2 = 40 below the top.
        if (!across && r.Height() > kMaxHeadComboHeight) {
            const int top = r.top + (r.Height() - kMaxHeadComboHeight) / 2;
            r = CRect(r.left, top, r.right, top + kMaxHeadComboHeight);
        }
        // Room on the left for the check box or a collapsible row's glyph.
        if (m_bShowChecks || m_bRowCollapse) r.left += inset;
        open.control = INPLACE_COMBO;
        open.rect = CRect(r.left, r.top, r.right, r.top + kDropListHeight);
        break;
    }
    case CELL_DROP_LIST:
        open.control = INPLACE_LIST;
        open.rect = CRect(r.left, r.top, r.right, r.top + kDropListHeight);
        break;
    default:
        break;
    }
    // Another cell, a closed control, or a cell whose text changed under its
    // open control (the table refilled by a delete or an insert): the control
    // opens afresh with the cell's text. The window would otherwise keep the
    // text it shows (a deleted size's name over the next size), and typing
    // would add to it.
    if (row != m_nEditRow || col != m_nEditCol || line != m_nEditLine || m_inPlace.control == INPLACE_NONE ||
        open.text != m_inPlace.text)
        ++m_nInPlaceSerial;
    // Must come after the comparison above, which needs the previous control, text and edit cell.
    // Once these lines have run, the edit cell equals the cell just opened.
    m_inPlace = open;
    m_strInPlaceOpened = open.text;
    m_nEditRow = row, m_nEditCol = col, m_nEditLine = line;
    return 1;
}

// The steps: the next value cell of a data row in one direction, wrapping
// over lines, rows and columns; the current cell becomes the edit cell first.
int CGridWnd::StepLineForward() {
    if (!IsValidCell(m_nCurRow, m_nCurCol, m_nCurLine) || m_nCurRow < 1 || m_nCurCol < 2) return 0;
    SetEditCellToCurrent();
    int row = m_nCurRow, col = m_nCurCol, line = m_nCurLine + 1;
    const int cols = GetRow(row)->GetBandCount();
    if (line >= GetRowLineCount(row)) ++row, line = 0;
    if (row >= m_nRows) row = 1, line = 0, ++col;
    if (col >= cols) col = 2;
    return SetCurrentCell(row, col, line);
}

int CGridWnd::StepLineBack() {
    if (!IsValidCell(m_nCurRow, m_nCurCol, m_nCurLine) || m_nCurRow < 1 || m_nCurCol < 2) return 0;
    SetEditCellToCurrent();
    int row = m_nCurRow, col = m_nCurCol, line = m_nCurLine - 1;
    const int cols = GetRow(row)->GetBandCount();
    if (line < 0) {
        --row;
        if (row >= 1) {
            line = GetRowLineCount(row) - 1;
            if (line < 0) return 0;
        }
    }
    if (row < 1) row = m_nRows - 1, line = GetRowLineCount(row) - 1, --col;
    if (col < 2) col = cols - 1;
    return SetCurrentCell(row, col, line);
}

// Goes over the columns first, then the lines, then the rows. The column does not change on the
// last wrap, since it was set to 2 when the line ended.
int CGridWnd::StepColumnForward() {
    if (!IsValidCell(m_nCurRow, m_nCurCol, m_nCurLine) || m_nCurRow < 1 || m_nCurCol < 2) return 0;
    SetEditCellToCurrent();
    int row = m_nCurRow, col = m_nCurCol + 1, line = m_nCurLine;
    if (col >= GetRow(row)->GetBandCount()) col = 2, ++line;
    if (line >= GetRowLineCount(row)) ++row, col = 2, line = 0;
    if (row >= m_nRows) row = 1;
    return SetCurrentCell(row, col, line);
}

int CGridWnd::StepColumnBack() {
    if (!IsValidCell(m_nCurRow, m_nCurCol, m_nCurLine) || m_nCurRow < 1 || m_nCurCol < 2) return 0;
    SetEditCellToCurrent();
    int row = m_nCurRow, col = m_nCurCol - 1, line = m_nCurLine;
    const int cols = GetRow(row)->GetBandCount();
    if (col < 2) col = cols - 1, --line;
    if (line < 0) {
        --row;
        if (row >= 1) {
            line = GetRowLineCount(row) - 1;
            if (line < 0) return 0;
        }
        col = cols - 1;
    }
    // The title row is skipped by going round to the last line of the last row. The row is
    // assigned first because the line count is asked of the new row.
    if (row < 1) row = m_nRows - 1, line = GetRowLineCount(row) - 1;
    return SetCurrentCell(row, col, line);
}

void CGridWnd::SetEditCellToCurrent() { m_nEditRow = m_nCurRow, m_nEditCol = m_nCurCol, m_nEditLine = m_nCurLine; }

// State 2 alone counts as collapsed, while SetCurrentCell gives glyph room for any non-zero state.
bool CGridWnd::IsCurrentRowCollapsed() const {
    const CGridRow* r = GetRow(m_nCurRow);
    return r && r->GetExpandState() == 2;
}

bool CGridWnd::SingleLineRowsAcross() const {
    // Left and Right would hand the move to each other for ever.
    return m_bRowsAcross && m_bManyRows && GetRowLineCount(m_nCurRow) == 1;
}

// Before a move the grid grows a spare line or column ahead of the current
// cell, or trims an empty one behind it. The operations it calls may move the
// current and edit cells, so both come back afterwards.
void CGridWnd::GrowOrTrimBeforeMove(EMoveDirection d) {
    const CGridCellAddr cur{m_nCurRow, m_nCurCol, m_nCurLine};
    const CGridCellAddr edit = GetEditCell();
    const int lines = GetRowLineCount(cur.row);
    const int rowCols = GetRow(cur.row) ? GetRow(cur.row)->GetBandCount() : 0;
    // A move along lines (down stacked, right across) or along columns.
    const bool alongLines = m_bRowsAcross ? d == MOVE_RIGHT : d == MOVE_DOWN;
    const bool backLines = m_bRowsAcross ? d == MOVE_LEFT : d == MOVE_UP;
    const bool alongColumns = m_bRowsAcross ? d == MOVE_DOWN : d == MOVE_RIGHT;
    const bool backColumns = m_bRowsAcross ? d == MOVE_UP : d == MOVE_LEFT;
    if (alongLines && m_bAutoAppendLine && cur.line == lines - 2) {
        ++m_nCurLine;
        CmdAppendColumn();
    } else if (backLines && m_bAutoAppendLine && cur.line > 0 && IsLastLineEmpty(cur.row) &&
               IsLineEmpty(cur.row, lines - 2) && (m_bRowsAcross || !IsCurrentRowCollapsed())) {
        DeleteRowLine(cur.row, lines - 1);
    } else if (alongColumns && m_bAutoAppendColumn && cur.col == rowCols - 2) {
        m_nCurCol = m_nCols - 1;
        CmdAppendRow();
    } else if (backColumns && m_bAutoAppendColumn && cur.col >= 3 && IsLastColumnEmpty() &&
               IsColumnEmptyInRow(cur.row, m_nCols - 2)) {
        DeleteColumn(m_nCols - 1);
    }
    // Restored before the caller steps, so the step starts from the cell the user was on and not
    // from the one the append needed.
    SetCurrentCellFields(cur);
    m_nEditRow = edit.row, m_nEditCol = edit.col, m_nEditLine = edit.line;
}

// After a step the spare cells are kept, without appending rows.
int CGridWnd::AfterMoveStep(int stepped) {
    const int appendRow = m_bAutoAppendRow;
    m_bAutoAppendRow = 0;
    MaintainSpareCells();
    m_bAutoAppendRow = appendRow;
    return stepped;
}

// Down follows the lines when rows are stacked and the columns when they run across. A collapsed
// stacked row refuses the move, before the grid can grow for it.
int CGridWnd::MoveDown() {
    if (!IsValidCell(m_nCurRow, m_nCurCol, m_nCurLine)) return 0;
    if (!m_bRowsAcross && IsCurrentRowCollapsed()) return 0;
    GrowOrTrimBeforeMove(MOVE_DOWN);
    return AfterMoveStep(m_bRowsAcross ? StepColumnForward() : StepLineForward());
}

int CGridWnd::MoveUp() {
    if (!IsValidCell(m_nCurRow, m_nCurCol, m_nCurLine)) return 0;
    GrowOrTrimBeforeMove(MOVE_UP);
    const auto down = [this] { return MoveDown(); };
    // At the first value column the opposite move is handed to HandOverMove, but only when columns
    // are appended automatically. Otherwise StepColumnBack wraps round.
    if (m_bRowsAcross) return m_nCurCol == 2 && m_bAutoAppendColumn ? HandOverMove(down) : AfterMoveStep(StepColumnBack());
    return m_nCurLine == 0 ? HandOverMove(down) : AfterMoveStep(StepLineBack());
}

int CGridWnd::MoveRight() {
    if (!IsValidCell(m_nCurRow, m_nCurCol, m_nCurLine)) return 0;
    if (m_bRowsAcross && IsCurrentRowCollapsed()) return 0;
    if (m_bRowsAcross && SingleLineRowsAcross()) return 0;
    GrowOrTrimBeforeMove(MOVE_RIGHT);
    if (!m_bRowsAcross) return AfterMoveStep(StepColumnForward());
    // Tested after the grid may have grown, so a line appended just now counts. Without
    // m_bManyRows, StepLineForward goes on to the next row instead.
    if (m_bManyRows && m_nCurLine == GetRowLineCount(m_nCurRow) - 1) return HandOverMove([this] { return MoveLeft(); });
    return AfterMoveStep(StepLineForward());
}

int CGridWnd::MoveLeft() {
    if (!IsValidCell(m_nCurRow, m_nCurCol, m_nCurLine)) return 0;
    if (m_bRowsAcross && SingleLineRowsAcross()) return 0;
    GrowOrTrimBeforeMove(MOVE_LEFT);
    const auto right = [this] { return MoveRight(); };
    if (!m_bRowsAcross) return m_nCurCol == 2 ? HandOverMove(right) : AfterMoveStep(StepColumnBack());
    return m_nCurLine == 0 ? HandOverMove(right) : AfterMoveStep(StepLineBack());
}

// Goes along the lines in both layouts and has no hand-over at the ends, so it wraps through the
// whole grid, unlike the arrow moves. The direction is translated so that GrowOrTrimBeforeMove
// takes its line branches.
int CGridWnd::StepToNextValueCell(bool back) {
    if (!IsValidCell(m_nCurRow, m_nCurCol, m_nCurLine)) return 0;
    const bool across = m_bRowsAcross != 0;
    GrowOrTrimBeforeMove(back ? (across ? MOVE_LEFT : MOVE_UP) : (across ? MOVE_RIGHT : MOVE_DOWN));
    return AfterMoveStep(back ? StepLineBack() : StepLineForward());
}

int CGridWnd::StayOnCurrentCell() {
    if (!IsValidCell(m_nCurRow, m_nCurCol, m_nCurLine)) return 0;
    // Runs before the cell is set again, so that SetCurrentCell reads the cell's text after the
    // edit has ended.
    OnEditEnd();
    return SetCurrentCell(m_nCurRow, m_nCurCol, m_nCurLine);
}

// Three results are possible: 0 for no hit, 1 with an address for a cell, and 1 with all of them
// still -1 for a vertical cell border.
int CGridWnd::HitTest(int x, int y, int* row, int* col, int* line) const {
    if (row) *row = -1;
    if (col) *col = -1;
    if (line) *line = -1;
    if (m_nRows <= 0 || x < 0 || y < 0 || x >= m_szClient.cx || y >= m_szClient.cy) return 0;
    for (int i = 0; i < m_nRows; ++i) {
        const CGridRow* r = GetRow(i);
        if (!r) continue;
        const CRect rect = r->GetRect();
        if (x < rect.left || x >= rect.right || y < rect.top || y >= rect.bottom) continue;
        CCellAddress at;
        if (!r->HitTest(x, y, &at)) return 0;
        const CRect cellRect = r->GetCell(at)->GetRect();
        const bool nearSide = std::abs(x - cellRect.left) <= kBorderSlack || std::abs(x - cellRect.right) <= kBorderSlack;
        // With a slack of 3 and a cell from 100 to 180, x = 178 is on the border and x = 150 is in
        // the cell. An x within the slack of 0 is the grid's own left edge and counts as part of
        // the cell.
        if (nearSide && cellRect.top < y && y < cellRect.bottom && std::abs(x) > kBorderSlack) return 1;
        if (row) *row = i;
        if (col) *col = at.x - 1;
        if (line) *line = at.y - 1;
        return 1;
    }
    return 0;
}
