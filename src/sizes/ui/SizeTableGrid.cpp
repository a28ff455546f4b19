#include "sizes/ui/SizeTableGrid.h"

#include "platform/ResourceStrings.h"
#include "sizes/ui/SizeTableDlg.h"
#include "sizes/ui/SizeWindowStrings.h"
#include "widgets/GridCell.h"

int CSizeTableGrid::OnLButtonDown(int x, int y) {
    m_bBoxHit = false;
    const int result = CGridWnd::OnLButtonDown(x, y);
    // The grid's handling is over: the dialog may rebuild the rows now.
    m_pDlg->AfterLeftClick(m_bBoxHit);
    return result;
}

int CSizeTableGrid::OnCellClick(int /*x*/, int /*y*/, CPoint screen) {
    GetCurrentCell(&m_nMenuRow, &m_nMenuCol, &m_nMenuLine);
    if (GetRowCount() < 2 || m_nMenuCol < 0) return 0;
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
    std::vector<CPopupMenuEntry> menu{{ID_SIZE_COMPUTE, LoadResString(IDS_SIZE_MENU_COMPUTE)}};
    const std::vector<std::string>& steps = m_pDlg->GetGradeStepTexts();
    for (UINT i = 0; i < 10 && i < steps.size(); ++i) menu.push_back({ID_SIZE_STEP_FIRST + i, steps[i]});
    return menu;
}

std::vector<CPopupMenuEntry> CSizeTableGrid::EditMenu(int row, int col) const {
    std::vector<CPopupMenuEntry> menu{
        {ID_SIZE_INSERT, LoadResString(col == 0 ? IDS_SIZE_INSERT_GROUP : IDS_SIZE_MENU_INSERT)},
        {ID_SIZE_DELETE, LoadResString(col == 0 ? IDS_SIZE_DELETE_GROUP : IDS_SIZE_MENU_DELETE)}};
    if (row > 0) menu.push_back({ID_SIZE_SET_BASE, LoadResString(IDS_SIZE_MENU_BASE)});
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
