// CSizeTableGrid: the grid of the size table editor. It adds to the grid the
// two right-button menus (grade steps on a value cell; insert, delete and base
// on a name or measurement title), each acting on the cell right-clicked, the upkeep of the blank first line and
// group row after a left click, the colours of the base lines, Enter along
// the measurement names and Tab and Shift+Tab between cells of one kind.
// Every menu command goes to the editor dialog, which owns the table.
#pragma once

#include "platform/PopupMenu.h"
#include "settings/CommandIds.h"
#include "widgets/grid/GridWnd.h"

#include <functional>
#include <string>
#include <vector>

class CSizeTableDlg;

// The grid menus: insert, delete and base (125), compute and the steps (178).
constexpr UINT IDR_SIZE_EDIT_MENU = 125;
constexpr UINT IDR_SIZE_STEP_MENU = 178;
// Their commands: ID_SIZE_INSERT, ID_SIZE_DELETE, ID_SIZE_SET_BASE, ID_SIZE_COMPUTE
// and the ten steps ID_SIZE_STEP_FIRST to ID_SIZE_STEP_LAST.

// Back colours of the base size's line and of the other groups' base lines.
constexpr COLORREF kBaseSizeBackColor = 0xD8E9EC;
constexpr COLORREF kGroupBaseBackColor = 0xFFF0F0;

class CSizeTableGrid : public CGridWnd {
public:
    explicit CSizeTableGrid(CSizeTableDlg* dlg) : m_pDlg(dlg) {}

    // The left click as the grid handles it, then the dialog's upkeep.
    int OnLButtonDown(int x, int y) override;
    // The right button: the clicked cell becomes current, then its menu.
    int OnCellClick(int x, int y, CPoint screen) override;
    // Down (Enter) on a measurement title goes to the next title, the spare
    // one kept after the last; elsewhere the grid's move.
    int MoveDown() override;
    // Tab and Shift+Tab: the next and previous cell of the same kind: a
    // value of the next size (on over groups and measurements), a title, a
    // size name, a group name.
    int OnTab() override { return TabToCell(false); }
    int OnBackTab() override { return TabToCell(true); }
    // After the rows were rebuilt around the current cell (a blank line put
    // before it): the open editor back on the cell, and the pointer on it,
    // as after a click on a name.
    void KeepPointerOnCurrentCell();

    // The back colours of the value cells: the base size, the group bases,
    // white elsewhere; set before every repaint.
    void ColourBaseLines();
    // Pop-up 0 of menu 178 with the dialog's ten step texts, and pop-up 0 of
    // menu 125 for a name (column 0: the group texts) or a measurement title
    // (no base).
    std::vector<CPopupMenuEntry> StepMenu() const;
    std::vector<CPopupMenuEntry> EditMenu(int row, int col) const;

    // Every folded group row unfolded, as OK reads the whole table.
    void ExpandAllRows();
    // A folded row's line as the table counts it (the grid shows only the
    // group base) and back: -1 for a hidden line.
    int TableLine(int row, int col, int line) const;
    int GridLine(int row, int col, int line) const;

    // A check box, colour swatch or expand box was hit by the click being
    // handled (the dialog hears of it through the grid's notices).
    void NoteBoxHit() { m_bBoxHit = true; }
    // The grid's window: puts the mouse pointer at a point of the grid.
    std::function<void(CPoint)> m_fnMovePointer;

protected:
    void OnLayoutDone() override;

private:
    // After a click on a group or size name the pointer goes to the cell's
    // right end, clear of the text being typed (and of the line's colour).
    void PlaceCursorOnCell();
    int TabToCell(bool back);
    int StepTitle(bool back);

    CSizeTableDlg* m_pDlg;
    bool m_bBoxHit = false;
    int m_nMenuRow = -1, m_nMenuCol = -1, m_nMenuLine = -1;
};
