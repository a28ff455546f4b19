#include "sizes/ui/SizeTableGrid.h"

#include "platform/ResourceStrings.h"
#include "sizes/ui/SizeTableDlg.h"
#include "sizes/ui/SizeWindowStrings.h"
#include "widgets/grid/GridCell.h"
#include "widgets/grid/GridRow.h"

int CSizeTableGrid::OnLButtonDown(int x, int y) {
    m_bBoxHit = false;
    const int result = CGridWnd::OnLButtonDown(x, y);
    // The grid's handling is over: the dialog may rebuild the rows now.
    m_pDlg->AfterLeftClick(m_bBoxHit);
    if (!m_bBoxHit) PlaceCursorOnCell();
    return result;
}

int CSizeTableGrid::StepTitle(bool back) {
    int row = -1, col = -1, line = -1;
    if (!GetCurrentCell(&row, &col, &line) || row != 0 || col < 2) return 0;
    // A title typed into the spare last column gets a spare after it first.
    MaintainSpareCells();
    const int next = back ? col - 1 : col + 1;
    if (next < 2 || next >= GetColumnCount()) return StayOnCurrentCell();
    return SetCurrentCell(0, next, 0);
}

int CSizeTableGrid::MoveDown() {
    int row = -1, col = -1, line = -1;
    if (GetCurrentCell(&row, &col, &line) && row == 0 && col >= 2) return StepTitle(false);
    return CGridWnd::MoveDown();
}

int CSizeTableGrid::TabToCell(bool back) {
    int row = -1, col = -1, line = -1;
    if (!GetCurrentCell(&row, &col, &line)) return 0;
    if (row == 0) return col >= 2 ? StepTitle(back) : 0;
    if (col >= 2) return StepToNextValueCell(back);
    if (col == 1) {
        // The size names in reading order, over the groups.
        int r = row, l = back ? line - 1 : line + 1;
        if (l < 0) {
            --r;
            l = r >= 1 ? GetRowLineCount(r) - 1 : -1;
        } else if (l >= GetRowLineCount(r)) {
            ++r;
            l = 0;
        }
        if (r < 1 || r >= GetRowCount() || l < 0) return StayOnCurrentCell();
        return SetCurrentCell(r, 1, l);
    }
    const int r = back ? row - 1 : row + 1;
    if (r < 1 || r >= GetRowCount()) return StayOnCurrentCell();
    return SetCurrentCell(r, 0, 0);
}

void CSizeTableGrid::KeepPointerOnCurrentCell() {
    PlaceOpenEditor();
    PlaceCursorOnCell();
}

void CSizeTableGrid::ExpandAllRows() {
    for (int row = 1; row < GetRowCount(); ++row)
        if (const CGridRow* r = GetRow(row); r && r->GetExpandState() == 2) ExpandRow(row);
}

int CSizeTableGrid::TableLine(int row, int col, int line) const {
    const CGridRow* r = row > 0 ? GetRow(row) : nullptr;
    if (!r || col < 1 || r->GetExpandState() != 2) return line;
    int current = 0;
    r->GetSavedCounts(nullptr, nullptr, &current);
    return current;
}

int CSizeTableGrid::GridLine(int row, int col, int line) const {
    const CGridRow* r = row > 0 ? GetRow(row) : nullptr;
    if (!r || col < 1 || r->GetExpandState() != 2) return line;
    int current = 0;
    r->GetSavedCounts(nullptr, nullptr, &current);
    return line == current ? 0 : -1;
}

void CSizeTableGrid::PlaceCursorOnCell() {
    int row = -1, col = -1, line = -1;
    if (!m_fnMovePointer || IsResizing() || !GetCurrentCell(&row, &col, &line) || row < 1 || col < 0 || col > 1) return;
    const CGridRow* r = GetRow(row);
    const CGridCell* cell = r ? r->GetCell(col + 1, line + 1) : nullptr;
    if (!cell) return;
    const CRect rect = cell->GetRect();
    m_fnMovePointer(CPoint(rect.right - (col == 1 && GetShowColors() ? 20 : 10), (rect.top + rect.bottom) / 2));
}

int CSizeTableGrid::OnCellClick(int x, int y, CPoint screen) {
    // The menus act on the cell clicked: it becomes current first, so that
    // "Base size", Insert and Delete never reach a cell an earlier left click
    // chose. A click beside every cell opens no menu.
    int row = -1, col = -1, line = -1;
    if (GetRowCount() < 2 || !HitTest(x, y, &row, &col, &line) || !IsValidCell(row, col, line)) return 0;
    int curRow = -1, curCol = -1, curLine = -1;
    GetCurrentCell(&curRow, &curCol, &curLine);
    if (row != curRow || col != curCol || line != curLine) {
        SetCurrentCell(row, col, line);
        m_pDlg->UpdateButtons();
        Repaint();
    }
    m_nMenuRow = row, m_nMenuCol = col, m_nMenuLine = line;
    std::vector<CPopupMenuEntry> menu;
    CPoint at = screen;
    if (m_nMenuRow > 0 && m_nMenuCol >= 2) {
        menu = StepMenu();
        // The step menu opens above and left of the pointer, never above the screen.
        at = CPoint(screen.x - 5, screen.y - 100 < 0 ? 0 : screen.y - 100);
    } else if ((m_nMenuRow == 0 && m_nMenuCol >= 2) || (m_nMenuRow > 0 && m_nMenuCol <= 1)) {
        menu = EditMenu(m_nMenuRow, m_nMenuCol);
    } else {
        return 0;
    }
    const UINT chosen = GetPopupMenuRunner().TrackPopupMenu(menu, at, nullptr);
    if (chosen) m_pDlg->OnCommand(chosen);
    return 1;
}

std::vector<CPopupMenuEntry> CSizeTableGrid::StepMenu() const {
    // Menu 178's items keep their command ids; the ten after "compute" show
    // the dialog's own grade steps.
    std::vector<CPopupMenuEntry> menu = LoadResPopupEntries(IDR_SIZE_STEP_MENU, 0);
    const std::vector<std::string>& steps = m_pDlg->GetGradeStepTexts();
    for (std::size_t i = 1; i < menu.size() && i - 1 < steps.size() && i <= 10; ++i) menu[i].m_strText = steps[i - 1];
    return menu;
}

std::vector<CPopupMenuEntry> CSizeTableGrid::EditMenu(int row, int col) const {
    std::vector<CPopupMenuEntry> menu = LoadResPopupEntries(IDR_SIZE_EDIT_MENU, 0);
    for (CPopupMenuEntry& entry : menu) {
        // On the group names the first two items act on a whole group.
        if (col == 0 && entry.m_nId == ID_SIZE_INSERT) entry.m_strText = LoadResString(IDS_SIZE_INSERT_GROUP);
        if (col == 0 && entry.m_nId == ID_SIZE_DELETE) entry.m_strText = LoadResString(IDS_SIZE_DELETE_GROUP);
    }
    // A measurement title has no base.
    if (row == 0) std::erase_if(menu, [](const CPopupMenuEntry& e) { return e.m_nId == ID_SIZE_SET_BASE; });
    return menu;
}

void CSizeTableGrid::ColourBaseLines() {
    for (int row = 1; row < GetRowCount(); ++row) {
        CGridRow* r = GetRow(row);
        if (!r) continue;
        const int current = GetRowCurrentLine(row);
        for (int line = 0; line < r->GetLineCount(); ++line) {
            const COLORREF back = line != current ? 0xFFFFFF : row == GetHighlightRow() ? kBaseSizeBackColor
                                                                                       : kGroupBaseBackColor;
            for (int col = 1; col < GetColumnCount(); ++col) {
                if (CGridCell* cell = r->GetCell(col + 1, line + 1)) {
                    cell->SetTextColor(0);
                    cell->SetBackColor(back);
                }
            }
        }
    }
}

void CSizeTableGrid::OnLayoutDone() {
    ColourBaseLines();
    CGridWnd::OnLayoutDone();
}
