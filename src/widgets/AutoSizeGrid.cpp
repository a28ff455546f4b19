/*
 * Keeps a marked column in step with the grid's columns and serves the right-button menus. Column
 * inserts and deletes adjust the mark first and then go to the base grid, and DrawCell reads the
 * mark to choose each cell's ground. The preset texts are made in the constructor and put into the
 * step menu each time it opens.
 */
#include "widgets/AutoSizeGrid.h"

#include "geometry/LengthUnits.h"
#include "platform/Dc.h"
#include "platform/PopupMenu.h"
#include "platform/SysColors.h"
#include "settings/CommandIds.h"
#include "settings/ViewSettings.h"

#include <cstring>

CAutoSizeGridWnd::CAutoSizeGridWnd() {
    // Lengths are given at 100 to the millimetre: index 0 is 500, or 5 mm, and index 9 is 5000, or
    // 50 mm.
    for (int i = 0; i < kAutoSizePresetCount; ++i)
        m_presets[static_cast<std::size_t>(i)] = LengthToText((i + 1) * 500, 100, g_LengthUnit, g_LengthPrecision);
}

std::string CAutoSizeGridWnd::GetPresetText(int index) const {
    return index >= 0 && index < kAutoSizePresetCount ? m_presets[static_cast<std::size_t>(index)] : "0";
}

void CAutoSizeGridWnd::SetPresetText(int index, const std::string& text) {
    if (index >= 0 && index < kAutoSizePresetCount) m_presets[static_cast<std::size_t>(index)] = text;
}

void CAutoSizeGridWnd::SetMarkedColumn(int col) {
    // The column marked before loses its fill as the new one takes it.
    const int before = m_nMarkedColumn;
    m_nMarkedColumn = col;
    int rows = 0, cols = 0;
    GetSize(&rows, &cols);
    for (int row = 0; row < rows; ++row) {
        InvalidateCell(row, col);
        if (before != col && before >= 0) InvalidateCell(row, before);
    }
}

void CAutoSizeGridWnd::InsertColumn(int index, int width, int flag) {
    if (index < 0) return;
    // With column 3 marked, an insert at 2 or 3 moves the mark to 4 and one at 4 leaves it. No
    // mark (-1) stays no mark.
    if (m_nMarkedColumn >= index && m_nMarkedColumn > 0) ++m_nMarkedColumn;
    CHeaderGridWnd::InsertColumn(index, width, flag);
}

void CAutoSizeGridWnd::DeleteColumn(int index) {
    int rows = 0, cols = 0;
    GetSize(&rows, &cols);
    if (index < 0 || index >= cols) return;
    if (m_nMarkedColumn == index) {
        m_nMarkedColumn = -1;
    } else if (m_nMarkedColumn > index) {
        --m_nMarkedColumn;
        // Column 0 is the header column and can't carry the mark: with column 1 marked, deleting
        // column 0 clears it.
        if (m_nMarkedColumn <= 0) m_nMarkedColumn = -1;
    }
    CHeaderGridWnd::DeleteColumn(index);
}

void CAutoSizeGridWnd::DrawCell(CDC* dc, int row, int col, const CRect& rect, const std::string& text, UINT) {
    const bool header = row == 0 || col == 0;
    DrawCellGround(dc, rect, header,
                   GetSysColor(header || (col == m_nMarkedColumn && col > 0) ? COLOR_BTNFACE : COLOR_WINDOW));
    const LOGFONT lf = CellFont();
    CFont font;
    font.CreateFontIndirect(&lf);
    CFont* old = dc->SelectObject(&font);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
    const CRect inside(rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1);
    // Centred while it fits; a longer text starts at the left edge.
    const bool fits = inside.left + dc->GetTextExtent(text).cx <= rect.right - 1;
    dc->DrawText(text, inside, (fits ? DT_CENTER : DT_LEFT) | DT_VCENTER | DT_SINGLELINE);
    // The local font must leave the device context before its destructor deletes it.
    dc->SelectObject(old);
}

int CAutoSizeGridWnd::OnRButtonDown(int x, int y) {
    // This comes first because the menu is chosen by the current cell; the cell changes even when
    // no menu follows.
    ChooseCellAt(x, y);
    int row = -1, col = -1;
    if (!m_bMenusOn || !GetCurrentCell(&row, &col) || col <= 0) return 0;
    std::vector<CPopupMenuEntry> menu;
    if (row > 0) {
        // Compute sizes, then the ten steps with the presets as their texts.
        menu = LoadResPopupEntries(IDR_AUTO_SIZE_STEP_MENU, 0);
        // Only the text is replaced, so the handler receives the entry's own command, not the
        // length shown.
        for (std::size_t i = 1; i < menu.size() && i <= static_cast<std::size_t>(kAutoSizePresetCount); ++i)
            menu[i].m_strText = m_presets[i - 1];
    } else {
        menu = LoadResPopupEntries(IDR_AUTO_SIZE_EDIT_MENU, 0);
    }
    if (menu.empty()) return 0;
    const UINT chosen = GetPopupMenuRunner().TrackPopupMenu(menu, ClientToScreen(CPoint(x, y)), nullptr);
    if (chosen && m_fnCommand) m_fnCommand(chosen);
    return 1;
}
