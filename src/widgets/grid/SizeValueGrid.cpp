/*
 * Keeps the current cell off one protected line by wrapping the clicks, moves and paste check of
 * CGridWnd. The checks rest on IsBaseLine, which looks the line up afresh from the highlighted
 * row, so a new highlight needs no update here. Up and down move first and then correct the
 * landing place; left and right, when rows run across, look at the neighbouring line before they
 * move.
 */
#include "widgets/grid/SizeValueGrid.h"

bool CSizeValueGrid::IsBaseLine(int row, int line) const {
    return !m_bBaseLineEditable && row == GetHighlightRow() && line == BaseLine();
}

// A step of 0 tests the current line itself, as MoveUp does after its move.
bool CSizeValueGrid::BaseLineBeside(int step) const {
    int row, col, line;
    if (!GetCurrentCell(&row, &col, &line)) return false;
    return IsBaseLine(row, line + step);
}

int CSizeValueGrid::OnLButtonDown(int x, int y) {
    int row, col, line;
    if (HitTest(x, y, &row, &col, &line) && row >= 0 && IsBaseLine(row, line)) {
        int curRow, curCol, curLine;
        // The current cell can still be on the base line, since SetBaseLineEditable changes only
        // the flag; the click then resets it and hides the in-place control.
        if (GetCurrentCell(&curRow, &curCol, &curLine) && IsBaseLine(curRow, curLine)) {
            SetCurrentCellFields({0, 0, 0});
            HideInPlace();
        }
        return 0;
    }
    return CGridWnd::OnLButtonDown(x, y);
}

int CSizeValueGrid::MoveDown() {
    if (GetRowsAcross()) return CGridWnd::MoveDown();
    int row, col, line;
    if (!GetCurrentCell(&row, &col, &line)) return 0;
    const int lastRow = GetRowCount() - 1;
    if (row == lastRow && line == GetRowLineCount(row) - 1) return HandOverMove([this] { return MoveUp(); });
    StepLineForward();
    GetCurrentCell(&row, &col, &line);
    if (IsBaseLine(row, line)) {
        // Nothing follows the last line of the last row, so the step is undone; elsewhere a second
        // step passes the base line.
        if (row == lastRow && line == GetRowLineCount(row) - 1) StepLineBack();
        else StepLineForward();
    }
    return 1;
}

int CSizeValueGrid::MoveUp() {
    if (GetRowsAcross()) return CGridWnd::MoveUp();
    int row, col, line;
    if (!GetCurrentCell(&row, &col, &line)) return 0;
    if (line == 0 && row > 1) {
        const int last = GetRowLineCount(row - 1) - 1;
        SetCurrentCell(row - 1, col, last);
        // Runs again from the base line just entered, which also copes with a row of a single
        // line.
        if (IsBaseLine(row - 1, last)) MoveUp();
        return 1;
    }
    const int result = CGridWnd::MoveUp();
    return BaseLineBeside(0) ? CGridWnd::MoveUp() : result;
}

int CSizeValueGrid::MoveRight() {
    if (GetColumnCount() < 4) return 1;
    int row, col, line;
    if (!GetCurrentCell(&row, &col, &line)) return 0;
    if (!GetRowsAcross() && col == GetColumnCount() - 1) return HandOverMove([this] { return CGridWnd::MoveLeft(); });
    // Must be asked before the move, because BaseLineBeside reads the current cell.
    const bool twice = GetRowsAcross() && BaseLineBeside(1);
    const int result = CGridWnd::MoveRight();
    return twice ? CGridWnd::MoveRight() : result;
}

int CSizeValueGrid::MoveLeft() {
    if (GetColumnCount() < 4) return 1;
    if (GetRowsAcross()) {
        int row, col, line;
        if (!GetCurrentCell(&row, &col, &line)) return 0;
        if (BaseLineBeside(-1)) {
            CGridWnd::MoveLeft();
            return CGridWnd::MoveLeft();
        }
    }
    return CGridWnd::MoveLeft();
}

int CSizeValueGrid::OnTab() {
    MoveRight();
    // Tab reports 1 even when MoveRight returns 0 for want of a current cell.
    return 1;
}

bool CSizeValueGrid::IsPasteTarget(int /*col*/, int global) const {
    int row = -1, line = -1;
    // A line that maps to no row is not refused here.
    return !GlobalLineToRowLine(global, &row, &line) || !IsBaseLine(row, line);
}
