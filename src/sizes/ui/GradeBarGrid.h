// CGradeBarGrid: the point-grading bar's grid. Keys and clicks reach only the
// value cells (dX, dY) a size takes input in, given the bar's mode and
// selection; a click on a value column's title selects the whole column; the
// value cells are painted by their role (grey where nothing may be typed or
// the selected points disagree, the group bases apart). Without a bar it is
// the plain grid.
#pragma once

#include "platform/Types.h"
#include "settings/CommandIds.h"
#include "widgets/grid/GridWnd.h"

#include <vector>

class CGradeBar;

// The grid's four commands (its "Grade" menu) are ID_GRADE_GRID_COPY and the
// three pastes.

// One value line of the grid: row, column, line and whether it takes input.
struct CGradeCellRef {
    int row = -1;
    int col = -1;
    int line = -1;
    int editable = 0;
};

class CGradeBarGrid : public CGridWnd {
public:
    explicit CGradeBarGrid(CGradeBar* bar) : m_pBar(bar) {}
    CGradeBar* GetBar() const { return m_pBar; }
    void SetBar(CGradeBar* bar) { m_pBar = bar; }

    // One entry per value line in grid order (a collapsed row: its one line),
    // in column 2, each marked editable by the bar; empty without a bar.
    void GetValueCells(std::vector<CGradeCellRef>* cells) const;
    // The index of the entry at exactly (row, col, line); -1 when none.
    static int FindValueCell(const std::vector<CGradeCellRef>& cells, int row, int col, int line);

    // Moves between the editable value cells only (rows stacked).
    int MoveDown() override;
    int MoveUp() override;
    int MoveRight() override;
    int MoveLeft() override;
    int OnTab() override { return MoveRight(); }
    // Enter's move: down the current column to the next line that takes
    // input; false on the last such line, where nothing moves.
    bool MoveDownNoWrap();
    int OnLButtonDown(int x, int y) override;
    int OnCellClick(int x, int y, CPoint screen) override;
    // The value cells' colours, then the grid's own picture.
    void Paint(CDC* dc) override;
    // The colour every value cell of (row, line) is painted with.
    COLORREF ValueCellColor(int row, int line) const;
    // Copy and the three pastes; 0 unless the bar shows a point.
    int OnCommand(UINT id);

    // A row collapsed or expanded: the bar hears of it.
    int OnRowLayoutChanged(int row, int state, int lines, int currentLine) override;

private:
    // The current value cell and its index in the list; false when the
    // current cell is no value cell of a data row.
    bool CurrentValueCell(std::vector<CGradeCellRef>* cells, int* index, int* col) const;
    static int NearestEditable(const std::vector<CGradeCellRef>& cells, int from, int step);
    // Down (1) or Up (-1) in the same column; Right (1) or Left (-1).
    int MoveAlong(int step);
    int MoveAcross(int step);
    bool UsesOwnMoves() const { return !m_pBar || GetRowsAcross(); }
    // A press on a row's expand glyph or check box, or a line's check box or swatch.
    bool HitsRowControl(int row, int col, int line, int x, int y) const;

    CGradeBar* m_pBar;  // not owned
};
