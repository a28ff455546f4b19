// CGridRow: one row of the grid control, a cell table whose bands are the
// grid's columns. Column 0 (band 1) is one title cell spanning every line;
// column c (band c + 1) holds one cell per line. Grid code counts columns and
// lines from 0; the table's addresses are (column + 1, line + 1).
//
// Besides its cells the row keeps per-line state for the grading dialogs: a
// check value per line summarised by the row check, a colour per line (its
// swatch), the current line, and a collapsed state in which every line but the
// current one is kept aside as texts, checks and colours. The five per-line
// arrays always have one entry per line; the current line stays inside them.
//
// Two layouts, fixed at creation: stacked (bands are vertical strips side by
// side, lines go down, a band's thickness is its width) and rows-across (bands
// are horizontal strips, lines go right, a band's thickness is its height).
#pragma once

#include "widgets/grid/CellTable.h"

#include <string>
#include <vector>

class CGridWnd;

// The colour of a line made by inserting, apart from those the row starts with.
constexpr COLORREF kNewGridLineColor = RGB(1, 100, 255);
constexpr COLORREF kGridLineColor = RGB(255, 0, 0);

class CGridRow : public CCellTable {
public:
    CGridRow() { Reset(); }
    CGridRow(CGridWnd* grid, int x, int y, int columns, int lines, int rowsAcross, int showTitle,
             const LOGFONT* font);

    // The title cell and one cell per line in every further column, cloned
    // from an 80 x 22 template in the row's layout. 0 for fewer than two
    // columns or a negative line count.
    int CreateCells(int columns, const LOGFONT* font);
    void Reset();
    // Places the cells from the first visible column band and line on; cells
    // scrolled away are parked above and left of the origin at their own size.
    void Layout(int firstBand, int firstLine);
    void LayoutAcross(int firstBand, int firstLine);
    // The row's own layout from the first column and line.
    void LayoutFromStart();

    int GetLineCount() const { return m_nLines; }
    int GetLineSpan(int length) const;
    CRect GetTitleCellRect() const;
    CRect GetBodyRect() const;
    CRect GetLineRect(int line) const;
    int GetLinesWidth() const;
    int GetLinesHeight() const;
    int GetLineSize(int line) const;
    int SetLineSize(int line, int size);
    int IsRowsAcross() const { return m_bRowsAcross; }
    void SetRowsAcross(int flag) { m_bRowsAcross = flag; }
    int GetShowTitle() const { return m_bShowTitle; }
    void SetShowTitle(int flag) { m_bShowTitle = flag; }
    CGridWnd* GetGrid() const { return m_pGrid; }

    // Stacked-layout column editing (the rows-across layout uses the table's
    // band editing). Columns 0 and 1 are never deleted; nothing goes before 1.
    int InsertColumnAfter(int column);
    int InsertColumnBefore(int column);
    int DeleteColumn(int column);
    // Lines by address (band > 1, line 1 .. count): a copy of every column's
    // cell at the line, inserted after or before it, checked, coloured
    // kNewGridLineColor; the current line moves with its line.
    int InsertLineAfter(CCellAddress a);
    int InsertLineBefore(CCellAddress a);
    // Deleting the current line makes the line before it current.
    int DeleteLine(CCellAddress a);

    int GetLineCheck(int line) const;
    // The row check follows the lines only when they all agree.
    int SetLineCheck(int line, int value);
    int GetRowCheck() const { return m_nRowCheck; }
    void SetRowCheck(int value);
    int SetAllLineChecks(int value);
    int IsRowCheckChanged() const { return m_bRowCheckChanged; }
    void ClearRowCheckChanged() { m_bRowCheckChanged = 0; }
    void ClearLineMarks();
    int GetLineMark(int line) const;
    void MarkLine(int line);
    COLORREF GetLineColor(int line) const;
    void SetLineColor(int line, COLORREF colour);
    int GetCurrentLine() const { return m_nCurLine; }
    void SetCurrentLine(int line) { m_nCurLine = line; }
    CRect GetCheckBoxRect() const { return m_bHighlightChecks ? m_rcCheckBox : kNoCellRect; }
    CRect GetExpandBoxRect() const { return m_rcExpandBox; }
    void SetNormalChecks(int flag) { m_bNormalChecks = flag; }
    int GetNormalChecks() const { return m_bNormalChecks; }
    void SetHighlightChecks(int flag) { m_bHighlightChecks = flag; }
    int GetHighlightChecks() const { return m_bHighlightChecks; }

    void SetExpandable(int flag) { m_bExpandable = flag; }
    int IsExpandable() const { return m_bExpandable; }
    // 1 expanded, 2 collapsed, 0 neither.
    int GetExpandState() const;
    int SetExpandState(int state);
    void UpdateExpandState();
    int ToggleExpand();
    // Keeps every line but the current one aside; 0 for fewer than two lines.
    int Collapse();
    // Brings the kept lines back around the remaining one, whose edits stay.
    int Expand();
    int GetSavedCounts(int* columns, int* lines, int* currentLine) const;
    int GetSavedCell(int column, int line, std::string* text, int* check, COLORREF* colour) const;
    int SetSavedCell(int column, int line, const std::string& text, int check, COLORREF colour);

    // The cells (table draw modes 4 to 7 with an expand state), then the
    // rectangles of the button area and the line check boxes (modes 0 and 2)
    // and the line swatches (modes 0 and 1), which the grid's hit tests read.
    void Draw(CDC* dc, int highlighted, int mode);
    void DrawTitleRow(CDC* dc) const { CCellTable::Draw(dc, 3); }
    // One header cell (column 0 or 1) again, flat, with its check box, glyph
    // and swatch as Draw gives them; 0 for another column or a missing cell.
    int DrawLine(CDC* dc, int column, int line, int highlighted, int mode);

private:
    void PlaceButtonArea(bool checks, int state);
    void DrawButtonArea(CDC* dc, bool checks, int state, int highlighted);
    void DrawLineCheck(CDC* dc, int line, bool checks);
    void DrawLineSwatch(CDC* dc, int line, bool swatches);
    int InsertLine(CCellAddress a, int after);
    void LayoutBands(int firstBand, int firstLine, bool across);
    bool IsLine(int line) const { return line >= 0 && line < m_nLines; }
    int InsertStackedColumn(int column, int after);

    int m_nSavedCurLine = 0;
    int m_nSavedLines = 0;
    int m_nSavedColumns = 0;
    CRect m_rcExpandBox;
    CRect m_rcCheckBox;
    std::vector<std::vector<std::string>> m_arrSavedTexts;
    std::vector<int> m_arrSavedChecks;
    std::vector<COLORREF> m_arrSavedColors;
    int m_bNormalChecks = 1;
    int m_bHighlightChecks = 1;
    int m_bCollapsed = 0;
    int m_bExpanded = 0;
    int m_bExpandable = 0;
    int m_bRowsAcross = 0;
    int m_bShowTitle = 1;
    int m_nLines = 0;
    CGridWnd* m_pGrid = nullptr;  // the owning grid; not owned
    CRect m_rcButton;
    int m_nCurLine = 0;
    int m_nRowCheck = 1;
    std::vector<int> m_arrLineChecks;
    int m_bRowCheckChanged = 0;
    std::vector<int> m_arrLineMarks;
    std::vector<COLORREF> m_arrLineColors;
    std::vector<int> m_arrLineSizes;
};
