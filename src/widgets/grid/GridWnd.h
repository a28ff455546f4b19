// CGridWnd: the grid control under every table the user types values into
// (size table, per-size value grids, point-grading bar). This is its model,
// without a window: the rows, the per-row and per-column configuration, the
// two layouts and the layout pass. The Qt widget paints it, scrolls it and
// feeds it mouse and keys.
//
// Rows are CGridRow objects: row 0 is the title row (one line), rows 1 and up
// hold data (in the size table one size group each, one line per size).
// Columns 0 and 1 never scroll; column 0 holds each row's title cell, column
// 1 the line titles. Layouts: rows across (the rows stand side by side, lines
// are screen columns, the grid's columns screen rows 22 pixels high) or rows
// stacked (rows one below the other, lines screen rows, columns screen
// columns). Every setter refuses a bad argument with 0 and changes nothing.
#pragma once

#include "platform/WheelSteps.h"
#include "widgets/grid/GridRow.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A cell of the grid: row, column, line; (-1, -1, -1) is none.
struct CGridCellAddr {
    int row = -1;
    int col = -1;
    int line = -1;
    bool operator==(const CGridCellAddr&) const = default;
};

// Grid styles (layout and default kinds of columns 0 and 1) and title styles
// (title row, check boxes, colour swatches); see SetGridStyle / SetTitleStyle.
constexpr int GRID_STYLE_FIRST = 100;
constexpr int GRID_STYLE_LAST = 107;
constexpr int GRID_TITLE_STYLE_FIRST = 108;
constexpr int GRID_TITLE_STYLE_LAST = 115;
// Screen height of a grid column (rows across) or of a line (rows stacked).
constexpr int kGridLineHeight = 22;
constexpr int kDefaultColumnWidth = 80;
// A dragged column border stops at this width; SetColumnWidth wants more.
constexpr int kMinColumnWidth = 35;
// The in-place combo box of a row head keeps its text clear of the check box
// and of the expand glyph; a very tall head gets a band of this height.
constexpr int kHeadComboInset = 25;
constexpr int kHeadComboInsetWithGlyph = 40;
// A row's name reopened by a structure command.
constexpr int kCommandHeadComboInset = 30;
constexpr int kMaxHeadComboHeight = 206;
constexpr int kDropListHeight = 200;
// A point this near a cell's left or right edge is on the column border.
constexpr int kBorderSlack = 2;

// Scroll bar codes of OnScroll.
enum EGridScrollCode {
    SB_LINEUP = 0, SB_LINEDOWN = 1, SB_PAGEUP = 2, SB_PAGEDOWN = 3, SB_THUMBPOSITION = 4,
    SB_THUMBTRACK = 5, SB_TOP = 6, SB_BOTTOM = 7, SB_ENDSCROLL = 8
};
// The position a scroll code asks for from the current one, clamped to
// 0 .. max; -1 for a code that keeps the position (SB_ENDSCROLL).
inline int ScrollPositionFor(int code, int pos, int thumb, int max) {
    switch (code) {
    case SB_LINEUP:
    case SB_PAGEUP: --pos; break;
    case SB_LINEDOWN:
    case SB_PAGEDOWN: ++pos; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: pos = thumb; break;
    case SB_TOP: pos = 0; break;
    case SB_BOTTOM: pos = max; break;
    default: return -1;
    }
    return pos < 0 ? 0 : pos > max ? (max < 0 ? 0 : max) : pos;
}
// Keys OnKeyDown tells apart from characters.
enum EGridKey { GRID_KEY_OTHER = 0, GRID_KEY_BACK = 8, GRID_KEY_DELETE = 46 };
enum EGridCursor { GRID_CURSOR_ARROW, GRID_CURSOR_SIZE_WE };

class IGridOwner;

class CGridWnd {
public:
    CGridWnd();
    virtual ~CGridWnd();
    CGridWnd(const CGridWnd&) = delete;
    CGridWnd& operator=(const CGridWnd&) = delete;

    // Columns (2 at least), styles, rows (exactly one data row, highlighted,
    // without many rows), lines per row, current line, line colour and font.
    int Setup(int rows, int cols, int linesPerRow, int colKind, int gridStyle, int titleStyle,
              int highlightRow, int currentLine, COLORREF lineColor, const LOGFONT* font);
    int SetGridStyle(int style);
    int SetTitleStyle(int style);
    // (Re)creates every row from the configuration and lays them out.
    int BuildRows();
    // Places every row from the first visible line and column; 0 (nothing
    // moved) without rows or when the first visible line lies past the last.
    int RecalcLayout();
    int DeleteAllRows();
    void ResetCursorState();

    int GetRowCount() const { return m_nRows; }
    CGridWnd* SetRowCount(int n) { m_nRows = n; return this; }
    int GetColumnCount() const;
    CGridRow* GetRow(int row) const;
    int GetRowLineCount(int row) const;
    int GetTotalLineCount() const;
    int GetRowCurrentLine(int row) const;
    int SetRowCurrentLine(int row, int line);
    int SetInitialHighlightRow(int row);
    int GetHighlightRow() const { return m_nHighlightRow; }
    int GetCurrentCell(int* row, int* col, int* line) const;
    void SetCurrentCellFields(CGridCellAddr cell) { m_nCurRow = cell.row, m_nCurCol = cell.col, m_nCurLine = cell.line; }

    int SetLinesPerRow(int n);
    int SetRowLines(int row, int n);
    int GetRowLines(int row) const;
    int SetAllColumnKinds(int kind);
    int SetColumnKind(int col, int kind);
    int GetColumnKind(int col) const;
    int SetAllRowsCurLine(int line);
    int SetRowCurLineSetting(int row, int line);
    int GetRowCurLineSetting(int row) const;
    int InitRowColors(COLORREF colour);
    int GetRowColors(int row, std::vector<COLORREF>* colours) const;
    int SetRowColor(int row, int line, COLORREF colour);
    void FreeRowColors() { m_arrRowColors.clear(); }
    int ConfigureRow(int row, int lines, int currentLine, const std::vector<COLORREF>& colours);
    int SetTitleCellKind(int col, int kind);
    int GetTitleCellKind(int col) const;
    int SetAllTitleKinds(int kind);
    int SetColumnCellKind(int col, int kind);
    // The same, then the layout computed again; 0 for a column below 0.
    int SetColumnCellKindLayout(int col, int kind);
    int SetTitleCellKindLayout(int col, int kind);

    int GetRowsAcross() const { return m_bRowsAcross; }
    void SetRowsAcross(int flag) { m_bRowsAcross = flag; }
    int GetManyRows() const { return m_bManyRows; }
    void SetManyRows(int flag) { m_bManyRows = flag; }
    int GetShowChecks() const { return m_bShowChecks; }
    int SetShowChecks(int flag) { m_bShowChecks = flag; return RecalcLayout(); }
    int GetShowColors() const { return m_bShowColors; }
    int SetShowColors(int flag) { m_bShowColors = flag; return RecalcLayout(); }
    int GetShowTitleRow() const { return m_bShowTitleRow; }
    int SetShowTitleRow(int flag) { m_bShowTitleRow = flag; return RecalcLayout(); }
    int SetRowCollapse(int flag) { m_bRowCollapse = flag; return 1; }
    int GetFirstColumn() const { return m_nFirstCol; }
    int GetFirstLine() const { return m_nFirstLine; }
    void SetScrollPosition(int firstCol, int firstLine) { m_nFirstCol = firstCol, m_nFirstLine = firstLine; }

    // Extents for the layout and the scroll bars (0 without rows).
    int GetColumnStackHeight() const;
    int GetColumnsWidth() const;
    int GetLinesWidth(int withTitle) const;
    int GetRowsHeight(int withTitle) const;

    // ---- Cells by address, the current cell, moves and hit tests ----
    // Inside the grid: row, column of the row and line of that column exist.
    int IsValidCell(int row, int col, int line) const;
    // The line counted over all rows in row order (the title row's line is 0).
    int GetGlobalLineIndex(int row, int line) const;
    int GlobalLineToRowLine(int global, int* row, int* line) const;
    int SetCellText(int row, int col, int line, const std::string& text);
    // "Error" for an address outside the grid.
    std::string GetCellText(int row, int col, int line) const;
    int IsLineEmpty(int row, int line) const;
    int IsColumnEmptyInRow(int row, int col) const;
    int IsRowEmpty(int row) const;

    // The in-place control the grid opens on the current cell: which one
    // (by cell kind; none for read-only cells), where and with what text.
    enum EInPlace { INPLACE_NONE, INPLACE_EDIT, INPLACE_COMBO, INPLACE_LIST };
    struct SInPlace {
        EInPlace control = INPLACE_NONE;
        CRect rect;
        std::string text;
    };
    const SInPlace& GetInPlace() const { return m_inPlace; }
    void HideInPlace() { m_inPlace = SInPlace(); }
    // The visible client area the grid scrolls cells into.
    void SetClientSize(CSize size) { m_szClient = size; }
    CSize GetClientSize() const { return m_szClient; }
    // Makes the cell current, scrolls it into view (never past its own line or
    // column) and opens its in-place control. 0 for a cell outside the grid.
    int SetCurrentCell(int row, int col, int line);
    CGridCellAddr GetEditCell() const { return {m_nEditRow, m_nEditCol, m_nEditLine}; }

    // Arrow-key moves over value cells of data rows, wrapping over lines, rows
    // and columns by layout; 1 when a cell became current.
    virtual int MoveDown();
    virtual int MoveUp();
    virtual int MoveRight();
    virtual int MoveLeft();
    // A move that hands over to the opposite one (Down at the end runs Up, Up
    // on the first line runs Down, ...). In a grid with a single value cell
    // the two would hand over to each other for ever: past a few hand-overs
    // within one key the move stays on the current cell, which ends its edit.
    template <class Move>
    int HandOverMove(Move move) {
        if (m_nMoveHandOvers >= kMaxMoveHandOvers) return StayOnCurrentCell();
        ++m_nMoveHandOvers;
        const int result = move();
        --m_nMoveHandOvers;
        return result;
    }
    int StayOnCurrentCell();
    // Tab in the in-place edit: subclasses move; the plain grid does nothing.
    virtual int OnTab() { return 0; }
    // Shift+Tab: the plain grid takes it as Tab; subclasses may step back.
    virtual int OnBackTab() { return OnTab(); }
    // The next value cell along the lines (the one before with `back`),
    // wrapping over rows and columns as the line steps do, with the spare
    // cells grown and trimmed as a move along the lines does; 1 when a cell
    // became current.
    int StepToNextValueCell(bool back);
    enum EMoveDirection { MOVE_UP = 0, MOVE_RIGHT = 1, MOVE_DOWN = 2, MOVE_LEFT = 3 };
    // Grows a spare line or column ahead of a move, or trims an empty one
    // behind it (automatic appending only); the current and edit cells stay.
    void GrowOrTrimBeforeMove(EMoveDirection d);
    int StepLineForward();
    int StepLineBack();
    int StepColumnForward();
    int StepColumnBack();

    // The cell under a client point; on a column border (within 2 pixels of the
    // cell's left or right edge) the outputs go back to -1 but the result is 1.
    int HitTest(int x, int y, int* row, int* col, int* line) const;

    // The picture of the grid: light grey, then the title row and every data
    // row (the highlighted one in its style) with the draw mode of the check
    // and colour flags. Title cells and the header cells of data rows are
    // drawn raised. The window copies this picture once per paint.
    virtual void Paint(CDC* dc);
    // The draw mode of the rows: 0 checks and swatches, 1 swatches, 2 checks, 3 neither.
    int GetDrawMode() const;

    // Whether an edited value cell holds a number: after trimming blanks, empty,
    // or a digit or '-' first, a digit last and digits between with at most one
    // '.' (only in three characters or more). Locale-free: "1,5" is no number.
    static int IsNumberText(std::string_view text);

    // ---- The owner ----
    void SetOwner(IGridOwner* owner) { m_pOwner = owner; }
    IGridOwner* GetOwner() const { return m_pOwner; }
    // The window the grid's menus and dialogs belong to (a QWidget*).
    void SetWindow(void* window) { m_pWindow = window; }
    void* GetWindow() const { return m_pWindow; }
    // Notices that wait until the current handler has returned; the window
    // delivers them from its event loop (it hears of them through the hook).
    void Post(std::function<void()> notice);
    int DeliverPosted();
    bool HasPosted() const { return !m_posted.empty(); }
    void SetPostedHook(std::function<void()> hook) { m_fnPostedWaiting = std::move(hook); }
    void SetRepaintHook(std::function<void()> hook) { m_fnRepaint = std::move(hook); }
    // How the window takes the keyboard focus (the mouse over a row with no
    // in-place control shown).
    void SetTakeFocusHook(std::function<void()> hook) { m_fnTakeFocus = std::move(hook); }

    // ---- Structure editing ----
    int InsertColumn(int col);
    int InsertColumnBefore(int col);
    int DeleteColumn(int col);
    int AppendColumn();
    int InsertRowLine(int row, int line);
    int InsertRowLineBefore(int row, int line);
    int DeleteRowLine(int row, int line);
    int InsertRow(int row);
    int InsertRowBefore(int row);
    int DeleteRow(int row);
    // The user commands on the current cell: a message box and 0 when it
    // does not suit; the in-place control reopens afterwards.
    int CmdAppendGroup();
    int CmdInsertGroup();
    int CmdDeleteGroup();
    int CmdSetBase();
    int CmdSetGroupBase();
    int CmdAppendColumn();
    int CmdAppendRow();
    int CmdDeleteColumn();
    int CmdDeleteRow();
    int CmdInsertColumn();
    int CmdInsertRow();
    // Widths over 34 pixels: the column (rows stacked) or the row's lines
    // (rows across); 0 in the other layout (the width is kept for new cells).
    int SetColumnWidth(int col, int width);
    int SetRowLineWidth(int row, int width);
    int GetColumnWidth() const { return m_nColWidth; }
    // Colours by address: one cell, one line over the value columns, one
    // value column over the lines of a row; 0 for an address outside.
    int SetCellColors(int row, int col, int line, COLORREF text, COLORREF back);
    int SetRowLineColors(int row, int line, COLORREF text, COLORREF back);
    int SetColumnLineColors(int row, int col, COLORREF text, COLORREF back);
    // A data row's line colour (its swatch); -1 / 0 without swatches.
    COLORREF GetRowLineValue(int row, int line) const;
    int SetRowLineValue(int row, int line, COLORREF colour);
    // Checks of a data row: line -1 is the row check (it sets every line).
    int SetCheck(int row, int line, int value);
    int GetCheck(int row, int line) const;
    int SetRowNormalChecks(int row, int flag);
    // The highlighted row (the base group).
    int SetCurrentRow(int row);
    int GetCurrentRow() const { return m_nHighlightRow; }

    // ---- Options ----
    // Each toggle turns its option the other way and returns the grid.
    CGridWnd* SetAutoAppendColumn(int flag) { m_bAutoAppendColumn = flag; return this; }
    int GetAutoAppendColumn() const { return m_bAutoAppendColumn; }
    CGridWnd* ToggleAutoAppendColumn() { return SetAutoAppendColumn(!m_bAutoAppendColumn); }
    CGridWnd* SetAutoAppendRow(int flag) { m_bAutoAppendRow = flag; return this; }
    int GetAutoAppendRow() const { return m_bAutoAppendRow; }
    CGridWnd* ToggleAutoAppendRow() { return SetAutoAppendRow(!m_bAutoAppendRow); }
    CGridWnd* SetAutoAppendLine(int flag) { m_bAutoAppendLine = flag; return this; }
    int GetAutoAppendLine() const { return m_bAutoAppendLine; }
    CGridWnd* ToggleAutoAppendLine() { return SetAutoAppendLine(!m_bAutoAppendLine); }
    CGridWnd* SetCheckToggle(int flag) { m_bCheckToggle = flag; return this; }
    int GetCheckToggle() const { return m_bCheckToggle; }
    CGridWnd* ToggleCheckToggle() { return SetCheckToggle(!m_bCheckToggle); }
    CGridWnd* SetColorPick(int flag) { m_bColorPick = flag; return this; }
    int GetColorPick() const { return m_bColorPick; }
    CGridWnd* ToggleColorPick() { return SetColorPick(!m_bColorPick); }
    int SetAutoAppendAnyColumn(int flag) { m_bAutoAppendAnyColumn = flag; return flag; }
    CGridWnd* SetTitleSelectsColumn(int flag) { m_bTitleSelectsColumn = flag; return this; }
    int GetTitleSelectsColumn() const { return m_bTitleSelectsColumn; }
    void GetTitleSelectsColumn(int& out) const { out = m_bTitleSelectsColumn; }
    void SetCheckNumber(int flag) { m_bCheckNumber = flag; }
    int GetCheckNumber() const { return m_bCheckNumber; }
    void SetSingleColumnSelect(int flag) { m_bSingleColumnSelect = flag; }
    void SetCurrentRowLineEditable(int flag) { m_bCurRowLineEditable = flag; }
    void SetRowCurrentLinesEditable(int flag) { m_bRowCurLinesEditable = flag; }
    int GetWheelHorz() const { return m_bWheelHorz; }

    // ---- Mouse, keys and the in-place controls ----
    // Client points. The window grabs the mouse while IsResizing or
    // IsSelecting and clamps the points it passes to the client area.
    virtual int OnLButtonDown(int x, int y);
    virtual int OnMouseMove(int x, int y);
    virtual int OnLButtonUp(int x, int y);
    // The right click; the value menu pops up at the screen point.
    virtual int OnCellClick(int x, int y, CPoint screen);
    int OnMButtonDown();
    // One wheel event; whole notches (120) scroll one line each.
    int OnMouseWheel(int delta);
    // A key while no in-place control has the focus: Backspace, Delete, or
    // the character the key gives without modifiers (0: none).
    int OnKeyDown(int key, char ch, bool ctrl);
    // A left press in a child control, at a grid client point: recorded
    // while the in-place edit (and no combo box) shows.
    void OnParentNotify(CPoint gridPoint);
    CPoint GetChildClickPoint() const { return m_ptChildClick; }
    // The in-place edit's mouse, at points in the edit's own coordinates:
    // a press there starts a drag selection; once the mouse leaves the edit
    // the edit hides and the drag goes on in the grid at the child-click
    // point moved as far as the mouse has moved since the press.
    void OnEditLButtonDown(CPoint editPoint);
    void OnEditMouseMove(CPoint editPoint, bool insideEdit);
    void OnEditLButtonUp(CPoint editPoint, bool insideEdit);
    // The grid client point a drag begun in the edit stands at, for an edit point.
    CPoint EditDragPoint(CPoint editPoint) const;
    int IsResizing() const { return m_bResizing; }
    int IsSelecting() const { return m_bSelecting; }
    int GetCursorKind() const { return m_nCursor; }
    int IsEditing() const { return m_inPlace.control != INPLACE_NONE ? 1 : 0; }
    // The current cell's in-place control opened afresh (the window gives it
    // the focus and selects its text).
    void OpenInPlaceAtCurrent();
    // Counts the openings of an in-place control: the window gives it the
    // focus and selects its text when this changes.
    int GetInPlaceSerial() const { return m_nInPlaceSerial; }
    // The in-place control's text changed (typed or chosen).
    int OnInPlaceText(const std::string& text);
    int OnEditEnd();
    int OnEditKillFocus();
    // Esc in the in-place control: that cell's edit ends, its text back to
    // what it was when the control opened (the owner hears of it as of any
    // change); the grid's dialog stays open. 0 with no control open.
    int OnEscape();
    int PlaceOpenEditor();
    CRect GetPaintRect() const;

    // Automatic growing and trimming on clicks and moves.
    int IsLastColumnEmpty() const;
    int IsLastLineEmpty(int row) const;
    int IsLastRowEmpty() const;
    int MaintainSpareCells();

    // ---- Range selection, typed input, copy buffer ----
    void EnableRangeSelect(int flag);
    int GetRangeSelect() const { return m_bRangeSelect; }
    void SelectRange(int row1, int col1, int line1, int row2, int col2, int line2);
    int SetSelection(const std::vector<CGridCellAddr>& cells);
    int GetSelection(std::vector<CGridCellAddr>* cells) const;
    // A range of two different cells is selected (and shows its frame).
    bool HasRangeFrame() const { return m_bRangeSelect && m_lstSel.size() == 2 && m_lstSel[0] != m_lstSel[1]; }
    const std::vector<CGridCellAddr>& GetDragCells() const { return m_lstDragCells; }
    const std::string& GetTypedText() const { return m_strTyped; }
    virtual int OnCellInput(const std::string& text);
    // After range input changed a cell: (line << 16 | column, row).
    virtual int ValidateCell(int /*first*/, int /*second*/) { return 0; }
    virtual int Copy();
    virtual int Paste();
    std::string GetTextByGlobalLine(int col, int global) const;
    int SetTextByGlobalLine(int col, int global, const std::string& text);

    // ---- Value menus ----
    void ShowValueMenu(CPoint screen);
    int OnValueMenuCommand(UINT id);

    // ---- Rows that collapse ----
    int CollapseRow(int row);
    int ExpandRow(int row);
    virtual int OnRowLayoutChanging(int row, int state, int lines, int currentLine);
    virtual int OnRowLayoutChanged(int /*row*/, int /*state*/, int /*lines*/, int /*currentLine*/) { return 1; }

    // ---- Scroll bars ----
    struct SScrollBar {
        bool shown = false;
        int max = 0;
        int pos = 0;
    };
    SScrollBar GetScrollBar(bool vertical) const;
    int OnScroll(bool vertical, int code, int thumb);
    int GetContentRight() const;
    int GetContentBottom() const;

protected:
    // After a layout pass or a change to show: the window updates its scroll
    // bars and repaints.
    virtual void OnLayoutDone() {
        if (m_fnRepaint) m_fnRepaint();
    }
    void Repaint();
    bool IsProtectedLine(int row, int line) const;
    // Whether Paste writes the cell at a column and global line.
    virtual bool IsPasteTarget(int /*col*/, int /*global*/) const { return true; }
private:
    int InsertGridColumn(int col, bool before);
    int InsertGridLine(int row, int line, bool before);
    int InsertGridRow(int row, bool before);
    void ReopenCurrentCell(bool combos);
    void NotifyCheck(int row, int line, int state);
    void NotifyTextChanged();
    void NotifyCellChosen();
    void TrimEmptyColumns();
    void AppendColumnIfLast();
    void TrimEmptyLines(CGridCellAddr clicked);
    void AppendLineIfLast(CGridCellAddr clicked);
    void TrimEmptyRows(CGridCellAddr clicked);
    void AppendRowIfLast(CGridCellAddr clicked);
    void AutoGrow(CGridCellAddr clicked);
    int ToggleRowCheck(CGridRow* r, int row);
    int ToggleLineCheck(CGridRow* r, int row, int line);
    int PickLineColor(CGridRow* r, int row, int line);
    int SelectWholeColumn(int col);
    bool IsColumnTitleClick(CGridCellAddr a) const;
    int HandleExpandClick(int row, int x, int y);
    void DragBorder(int lastX, int x);
    bool IsValueCell(CGridCellAddr a) const;
    void BeginDragSelect();
    void DragSelectMove(int x, int y);
    CRect GetSelectScrollArea() const;
    void DragSelectTo(int x, int y, std::vector<CGridCellAddr>* run);
    int HitTestCell(int x, int y, CGridCellAddr* out) const;
    void BuildStraightRun(CGridCellAddr s, CGridCellAddr e, std::vector<CGridCellAddr>* run) const;
    bool IsWritable(int row, int col, int line) const;
    bool SelectionSpan(int* k1, int* k2, int* g1, int* g2) const;
    int ColumnScrollMax(int overflow) const;
    int LineScrollMax(int overflow) const;
    void DrawDragFrame(CDC* dc) const;
    void DrawSelectionFrame(CDC* dc);

    std::unique_ptr<CGridRow> CreateRow(CPoint origin, int cols, int lines);
    bool IsDataRow(int row) const { return row >= 1 && row < m_nRows; }
    int ApplyKinds();
    int SumTitleCells(bool heights) const;
    void SetEditCellToCurrent();
    bool IsCurrentRowCollapsed() const;
    bool SingleLineRowsAcross() const;
    // Spare-cell maintenance after a move's step (rows are not appended);
    // returns the step's result.
    int AfterMoveStep(int stepped);

    int m_nRows = 0;
    int m_nFirstCol = 2;
    int m_nFirstLine = 1;
    int m_nEditRow = -1, m_nEditCol = -1, m_nEditLine = -1;
    int m_nCurRow = -1, m_nCurCol = -1, m_nCurLine = -1;
    std::vector<std::unique_ptr<CGridRow>> m_arrRows;
    int m_bManyRows = 1;
    // Hand-overs a move may make before it stays (a real chain needs two).
    static constexpr int kMaxMoveHandOvers = 4;
    int m_nMoveHandOvers = 0;
    int m_bRowsAcross = 1;
    int m_nHighlightRow = -1;
    int m_bShowChecks = 1;
    int m_bShowColors = 1;
    int m_bShowTitleRow = 1;
    int m_nColWidth = 80;
    int m_nCols = 0;
    std::vector<int> m_arrRowLines;
    std::vector<int> m_arrColKinds;
    std::vector<int> m_arrRowCurLine;
    std::vector<std::vector<COLORREF>> m_arrRowColors;  // entry 0 (title row) empty
    std::vector<int> m_arrTitleKinds;
    int m_bRowCollapse = 0;
    int m_bRangeSelect = 0;
    int m_bCurRowLineEditable = 0;
    int m_bRowCurLinesEditable = 0;
    int m_bNoRangeSelect = 1;
    int m_bSelEdge[4] = {};
    std::vector<CGridCellAddr> m_lstSel;
    CRect m_rcSelFrame;
    std::string m_strTyped;
    int m_bAutoAppendAnyColumn = 1;
    int m_bSingleColumnSelect = 0;
    LOGFONT m_lfFont;
    int m_bCustomFont = 0;
    SInPlace m_inPlace;
    std::string m_strInPlaceOpened;  // the cell's text when its control opened
    CSize m_szClient{1 << 20, 1 << 20};  // no window yet: everything fits
    int m_bAutoAppendColumn = 0;
    int m_bAutoAppendRow = 0;
    int m_bAutoAppendLine = 0;
    int m_bCheckToggle = 0;
    int m_bColorPick = 1;
    int m_bCheckNumber = 0;
    int m_bWheelHorz = 0;
    int m_bTitleSelectsColumn = 1;
    int m_bResizing = 0;
    CPoint m_ptResizeLast{-1, -1};
    CPoint m_ptResizeCell{-1, -1};
    CGridRow* m_pResizeRow = nullptr;  // not owned
    int m_bSelecting = 0;
    CPoint m_ptChildClick{0, 0};   // last press in a child, grid client coordinates
    CPoint m_ptEditPress{0, 0};    // that press in the edit's coordinates
    std::vector<CGridCellAddr> m_lstDragCells;
    std::vector<std::vector<std::string>> m_arrCopyBuf;
    int m_nCursor = GRID_CURSOR_ARROW;
    int m_nInPlaceSerial = 0;
    int m_bInPlaceChanged = 0;
    CWheelSteps m_wheel;
    IGridOwner* m_pOwner = nullptr;  // not owned
    void* m_pWindow = nullptr;       // not owned
    std::vector<std::function<void()>> m_posted;
    std::function<void()> m_fnPostedWaiting;
    std::function<void()> m_fnRepaint;
    std::function<void()> m_fnTakeFocus;
};

// Kinds a setter accepts: 0 to 5 but 3 (no in-place control is made for it).
bool IsValidCellKind(int kind);
