/*
 * Keys and mouse presses are steered to the value lines that take input, and the bar is asked
 * afresh each time which those are. A key move flattens the rows into one list of value lines,
 * finds the current cell in it and walks to the nearest editable entry. A press is sorted by what
 * it hits, and one that hits nothing usable makes the title corner the current cell. Colours are
 * likewise worked out at each paint.
 */
#include "sizes/ui/GradeBarGrid.h"

#include "platform/PopupMenu.h"
#include "settings/ToolSettings.h"
#include "sizes/GradeBarValues.h"
#include "sizes/ui/GradeBar.h"
#include "widgets/grid/GridCell.h"
#include "widgets/grid/GridRow.h"

namespace {

constexpr COLORREF kGradeCellText = RGB(0, 0, 0);
// The grid's "Grade" menu: copy and the three pastes.
constexpr UINT kGradeGridMenu = 875;

bool IsValueColumn(int col) { return col == 2 || col == 3; }

}  // namespace

void CGradeBarGrid::GetValueCells(std::vector<CGradeCellRef>* cells) const {
    cells->clear();
    if (!m_pBar) return;
    for (int row = 1; row < GetRowCount(); ++row) {
        const CGridRow* r = GetRow(row);
        const int lines = r && r->GetExpandState() == 2 ? 1 : GetRowLineCount(row);
        for (int line = 0; line < lines; ++line)
            cells->push_back({row, 2, line, m_pBar->IsEditableCell(row, 2, line, GradeBarMode())});
    }
}

int CGradeBarGrid::FindValueCell(const std::vector<CGradeCellRef>& cells, int row, int col, int line) {
    for (std::size_t i = 0; i < cells.size(); ++i)
        if (cells[i].row == row && cells[i].col == col && cells[i].line == line) return static_cast<int>(i);
    return -1;
}

// The entries carry column 2, so a cursor in dY is looked up under column 2 as well, while `col`
// keeps its true column. On false the list and the index may not have been set, and callers must
// leave at once.
bool CGradeBarGrid::CurrentValueCell(std::vector<CGradeCellRef>* cells, int* index, int* col) const {
    int row = -1, line = -1;
    GetCurrentCell(&row, col, &line);
    if (!IsValidCell(row, *col, line) || row < 1 || !IsValueColumn(*col) || line < 0) return false;
    GetValueCells(cells);
    *index = FindValueCell(*cells, row, 2, line);
    if (*index < 0) *index = FindValueCell(*cells, row, 3, line);
    return *index >= 0;
}

// The entry at `from` is not tested itself. With entries 0 and 3 editable, a start at 1 gives 3
// for step 1 and 0 for step -1, while a start at 3 gives -1 for step 1.
int CGradeBarGrid::NearestEditable(const std::vector<CGradeCellRef>& cells, int from, int step) {
    for (int i = from + step; i >= 0 && i < static_cast<int>(cells.size()); i += step)
        if (cells[static_cast<std::size_t>(i)].editable) return i;
    return -1;
}

int CGradeBarGrid::MoveDown() { return UsesOwnMoves() ? CGridWnd::MoveDown() : MoveAlong(1); }
int CGradeBarGrid::MoveUp() { return UsesOwnMoves() ? CGridWnd::MoveUp() : MoveAlong(-1); }
int CGradeBarGrid::MoveRight() { return UsesOwnMoves() ? CGridWnd::MoveRight() : MoveAcross(1); }
int CGradeBarGrid::MoveLeft() { return UsesOwnMoves() ? CGridWnd::MoveLeft() : MoveAcross(-1); }

// The result is 1 even when no other line takes input and the cursor stays; 0 means that the
// current cell is no value cell.
int CGradeBarGrid::MoveAlong(int step) {
    std::vector<CGradeCellRef> cells;
    int at = -1, col = -1;
    if (!CurrentValueCell(&cells, &at, &col)) return 0;
    // At either end the cursor turns back to the nearest line that takes input.
    int next = NearestEditable(cells, at, step);
    if (next < 0) next = NearestEditable(cells, at, -step);
    if (next >= 0) SetCurrentCell(cells[static_cast<std::size_t>(next)].row, col, cells[static_cast<std::size_t>(next)].line);
    return 1;
}

bool CGradeBarGrid::MoveDownNoWrap() {
    std::vector<CGradeCellRef> cells;
    int at = -1, col = -1;
    if (!CurrentValueCell(&cells, &at, &col)) return false;
    const int next = NearestEditable(cells, at, 1);
    if (next < 0) return false;
    const CGradeCellRef& to = cells[static_cast<std::size_t>(next)];
    return SetCurrentCell(to.row, col, to.line) != 0;
}

// Right goes from dX to dY, then to dX of the next editable line; Left goes from dY to dX, then to
// dY of the previous editable line. With no such line left the result is 0 and the cursor stays.
int CGradeBarGrid::MoveAcross(int step) {
    std::vector<CGradeCellRef> cells;
    int at = -1, col = -1;
    if (!CurrentValueCell(&cells, &at, &col)) return 0;
    // dX to dY on the same line and back; past the line's far column to the
    // next line that takes input, without wrapping round.
    const int inner = step > 0 ? 2 : 3, outer = step > 0 ? 3 : 2;
    const CGradeCellRef& cur = cells[static_cast<std::size_t>(at)];
    if (col == inner) return SetCurrentCell(cur.row, outer, cur.line) ? 1 : 0;
    const int next = NearestEditable(cells, at, step);
    if (next < 0) return 0;
    return SetCurrentCell(cells[static_cast<std::size_t>(next)].row, inner, cells[static_cast<std::size_t>(next)].line) ? 1
                                                                                                                      : 0;
}

bool CGradeBarGrid::HitsRowControl(int row, int col, int line, int x, int y) const {
    const CGridRow* r = GetRow(row);
    if (row < 1 || !r) return false;
    const CPoint p(x, y);
    if (col == 0) {
        CRect glyph = r->GetExpandBoxRect();
        if (!GetRowsAcross()) {
            // The glyph takes presses a little around it, as the grid's own handling does.
            const CRect head = r->GetTitleCellRect();
            // The width comes from the glyph and the height from the title cell: a glyph from x 10
            // to 19 in a cell from y 0 to 30 gives the rectangle from (5, 5) to (24, 25).
            glyph = CRect(glyph.left - 5, head.top + 5, glyph.right + 5, head.bottom - 5);
        }
        return (r->GetExpandState() && glyph.PtInRect(p)) || r->GetCheckBoxRect().PtInRect(p);
    }
    const CGridCell* cell = col == 1 ? r->GetCell(2, line + 1) : nullptr;
    return cell && (cell->GetCheckRect().PtInRect(p) || cell->GetSwatchRect().PtInRect(p));
}

int CGradeBarGrid::OnLButtonDown(int x, int y) {
    int row = -1, col = -1, line = -1;
    if (!m_pBar || !HitTest(x, y, &row, &col, &line)) return CGridWnd::OnLButtonDown(x, y);
    const bool showing = m_pBar->IsShowing() != 0;
    // A value column's title selects the whole column.
    if (row == 0 && line == 0 && IsValueColumn(col) && showing) {
        HideInPlace();
        const int last = GetRowCount() - 1;
        if (SetSelection({{1, col, 0}, {last, col, GetRowLineCount(last) - 1}})) {
            SetCurrentCellFields({0, 0, 0});
            Repaint();
            return 1;
        }
    }
    // This test must come before column 0 is refused below, since the expand glyph and the row's
    // check box lie in that column. It also applies while no point is shown.
    if (HitsRowControl(row, col, line, x, y)) return CGridWnd::OnLButtonDown(x, y);
    if ((row == 0 && IsValueColumn(col)) || (row >= 1 && col == 0)) return 0;
    if ((showing && m_pBar->IsEditableCell(row, col, line, GradeBarMode())) || col == -1)
        return CGridWnd::OnLButtonDown(x, y);
    // With row 0 as the current row CurrentValueCell fails, so the moves between value lines do
    // nothing until a value cell is made current again.
    SetCurrentCellFields({0, 0, 0});
    HideInPlace();
    Repaint();
    return 0;
}

int CGradeBarGrid::OnCellClick(int x, int y, CPoint screen) {
    if (!m_pBar) return CGridWnd::OnCellClick(x, y, screen);
    int row = -1, col = -1, line = -1;
    if (!HitTest(x, y, &row, &col, &line) || !IsValidCell(row, col, line)) return 0;
    if (row == 0 && line == 0 && IsValueColumn(col)) CGridWnd::OnCellClick(x, y, screen);
    if (!m_pBar->IsEditableCell(row, col, line, GradeBarMode())) {
        SetCurrentCellFields({0, 0, 0});
        HideInPlace();
        // The group and size columns offer the copy and paste of grade values.
        if (col >= 0 && col <= 1 && m_pBar->IsShowing()) {
            // The range test below catches the three pastes only while the id for X lies between
            // those for XY and Y. Copy stays enabled.
            std::vector<CPopupMenuEntry> entries = LoadResPopupEntries(kGradeGridMenu, 0);
            // The pastes are greyed while there is nothing to paste.
            for (CPopupMenuEntry& entry : entries)
                entry.m_bGrayed = entry.m_nId >= ID_GRADE_GRID_PASTE_XY && entry.m_nId <= ID_GRADE_GRID_PASTE_Y &&
                                  !m_pBar->CanPaste();
            const UINT chosen = GetPopupMenuRunner().TrackPopupMenu(entries, screen, GetWindow());
            if (chosen) OnCommand(chosen);
        }
        return 0;
    }
    return CGridWnd::OnCellClick(x, y, screen);
}

COLORREF CGradeBarGrid::ValueCellColor(int row, int line) const {
    const CGStyle* style = m_pBar ? m_pBar->GetBarStyle() : nullptr;
    const int size = m_pBar ? m_pBar->SizeOfLine(row, line) : -1;
    if (!style || size < 0 || !m_pBar->IsShowing() || !m_pBar->AreValuesSame()) return kGradeCellGrey;
    return GradeValueCellColor(*style, GradeBarMode(), size);
}

void CGradeBarGrid::Paint(CDC* dc) {
    // The colours depend on the mode and the selection, which are held outside the grid, so they
    // are set again before each paint. Without a selection tool the cells keep the colours they
    // had.
    if (m_pBar && m_pBar->GetSelectTool()) {
        for (int row = 1; row < GetRowCount(); ++row)
            for (int line = 0; line < GetRowLineCount(row); ++line) {
                const COLORREF back = ValueCellColor(row, line);
                for (int col = 2; col < GetColumnCount(); ++col) SetCellColors(row, col, line, kGradeCellText, back);
            }
    }
    CGridWnd::Paint(dc);
}

int CGradeBarGrid::OnCommand(UINT id) {
    if (!m_pBar || !m_pBar->IsShowing()) return 0;
    switch (id) {
    case ID_GRADE_GRID_COPY: m_pBar->CopyGradeValues(); return 1;
    case ID_GRADE_GRID_PASTE_XY: m_pBar->Paste(3); return 1;
    case ID_GRADE_GRID_PASTE_X: m_pBar->Paste(1); return 1;
    case ID_GRADE_GRID_PASTE_Y: m_pBar->Paste(2); return 1;
    default: return 0;
    }
}

int CGradeBarGrid::OnRowLayoutChanged(int row, int state, int lines, int currentLine) {
    // The grid's own handling runs first, so the bar is told only after it has finished; its
    // result is not passed on.
    CGridWnd::OnRowLayoutChanged(row, state, lines, currentLine);
    if (m_pBar) m_pBar->OnRowLayoutChanged(row, state);
    return 1;
}
