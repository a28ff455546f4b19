// CSizeValueGrid: the grid of one value per size (rows are size groups, lines
// their sizes). It adds one rule to the grid: the base line, the current line
// of the highlighted row (the base size, whose grade step is 0), can be
// protected. Protected, a click does not enter it, the arrow keys and Tab step
// over it and a paste leaves it alone. Dialogs protect it while they show
// grade steps.
#pragma once

#include "widgets/grid/GridWnd.h"

class CSizeValueGrid : public CGridWnd {
public:
    CSizeValueGrid() = default;

    void SetBaseLineEditable(int flag) { m_bBaseLineEditable = flag; }
    int GetBaseLineEditable() const { return m_bBaseLineEditable; }

    int OnLButtonDown(int x, int y) override;
    int MoveDown() override;
    int MoveUp() override;
    int MoveRight() override;
    int MoveLeft() override;
    int OnTab() override;

protected:
    bool IsPasteTarget(int col, int global) const override;

private:
    bool IsBaseLine(int row, int line) const;
    int BaseLine() const { return GetRowCurrentLine(GetHighlightRow()); }
    // The protected base line lies next to the current line (+1 after, -1 before).
    bool BaseLineBeside(int step) const;

    int m_bBaseLineEditable = 1;
};
