// CHeaderGridWnd: a small table of text cells with a fixed header row (row 0)
// and header column (column 0), rows and columns of their own size that the
// user resizes by dragging their borders in the headers, and three in-place
// controls: an edit for body cells and one drop-down list each for the header
// row and the header column. Every cell holds a text and a 32-bit value; rows
// and columns have an editable flag. The two drop-downs offer choices the
// owner gives, and their lists are drawn by the grid. This is the model;
// CHeaderGridWidget is its window (it shares the grid's in-place controls).
#pragma once

#include "platform/Types.h"

#include <functional>
#include <string>
#include <vector>

class CDC;
class CHeaderGridWnd;

// What the owner hears, directly while the grid handles an event.
class IHeaderGridOwner {
public:
    virtual ~IHeaderGridOwner() = default;
    // Just before the current cell changes (the old one can still be read).
    virtual void OnHeaderCellLeaving(CHeaderGridWnd* /*grid*/) {}
    // After the current cell changed.
    virtual void OnHeaderCellEntered(CHeaderGridWnd* /*grid*/) {}
    // An in-place control's text changed (typed or chosen).
    virtual void OnHeaderTextChanged(CHeaderGridWnd* /*grid*/) {}
};

constexpr int kHeaderRowHeight = 22;
constexpr int kHeaderColumnWidth = 70;
constexpr int kHeaderMinSize = 10;
constexpr int kHeaderEditable = 1;  // the flag of a row or column whose cells may be edited
// The height of an item in a header drop-down's list.
constexpr int kHeaderChoiceHeight = 18;
// Cursor resources over a column border and over a row border.
constexpr UINT IDC_HEADER_COLUMN_RESIZE = 579;
constexpr UINT IDC_HEADER_ROW_RESIZE = 580;

class CHeaderGridWnd {
public:
    enum ERegion { REGION_NONE, REGION_BODY, REGION_HEADER_ROW, REGION_HEADER_COLUMN };
    struct SInPlace {
        ERegion region = REGION_NONE;
        CRect rect;
        std::string text;
    };
    struct SScrollBar {
        bool shown = false;
        int max = 0;
        int pos = 0;
    };

    virtual ~CHeaderGridWnd() = default;

    void SetOwner(IHeaderGridOwner* owner) { m_pOwner = owner; }
    void SetRepaintHook(std::function<void()> hook) { m_fnRepaint = std::move(hook); }
    // Repaints one rectangle; without it a cell's repaint repaints the window.
    void SetRectRepaintHook(std::function<void(const CRect&)> hook) { m_fnRepaintRect = std::move(hook); }
    void SetClientSize(CSize size) { m_szClient = size; }
    // Client points to screen points, for menus (the view sets it; none: the same point).
    void SetScreenMapper(std::function<CPoint(CPoint)> mapper) { m_fnToScreen = std::move(mapper); }
    CPoint ClientToScreen(CPoint p) const { return m_fnToScreen ? m_fnToScreen(p) : p; }
    // Puts the mouse pointer at a client point (the view sets it): a border
    // dragged past the smallest size takes the pointer back to where it stops.
    void SetPointerMover(std::function<void(CPoint)> mover) { m_fnMovePointer = std::move(mover); }
    CSize GetClientSize() const { return m_szClient; }

    // Grows the table to hold the cell (rows 22 high, columns 70 wide, flags 0).
    void SetCell(int row, int col, const std::string& text, UINT value);
    // 0 for a cell outside the table (the outputs stay as they were).
    int GetCell(int row, int col, std::string* text, UINT* value) const;
    int GetSize(int* rows, int* cols) const;
    // A row's or column's flag: 1 (kHeaderEditable) lets its cells be
    // edited, any other value not.
    void SetRowFormat(int row, int height, int flag);
    void SetColumnFormat(int col, int width, int flag);
    int GetRowHeight(int row) const;
    int GetColumnWidth(int col) const;
    int GetRowFlag(int row) const;
    int GetColumnFlag(int col) const;
    virtual void InsertRow(int index, int height, int flag);
    virtual void AppendRow(int height, int flag) { InsertRow(RowCount(), height, flag); }
    virtual void DeleteRow(int index);
    virtual void InsertColumn(int index, int width, int flag);
    virtual void AppendColumn(int width, int flag) { InsertColumn(ColumnCount(), width, flag); }
    virtual void DeleteColumn(int index);
    int GetCurrentCell(int* row, int* col) const;
    void SetCurrentCell(int row, int col);
    // The text of the open in-place control.
    std::string GetEditText() const { return m_inPlace.text; }
    const SInPlace& GetInPlace() const { return m_inPlace; }
    int GetInPlaceSerial() const { return m_nInPlaceSerial; }
    int GetFirstRow() const { return m_nFirstRow; }
    int GetFirstColumn() const { return m_nFirstCol; }

    // The cell's rectangle on screen; empty when it is scrolled away.
    CRect GetCellRect(int row, int col) const;
    bool IsCellVisible(int row, int col) const;
    // Repaints the cell's rectangle when any of it shows (the ground is
    // always painted, so the erase flag changes nothing).
    void InvalidateCell(int row, int col, bool erase = true);

    // Mouse: client points; the window holds the mouse while IsResizing.
    virtual int OnLButtonDown(int x, int y);
    virtual int OnLButtonUp(int x, int y);
    // A right press on the grid or on its open in-place control (client
    // point): the grid itself does nothing with it (0); a subclass that acts
    // answers 1, and the control's own menu stays shut.
    virtual int OnRButtonDown(int /*x*/, int /*y*/) { return 0; }
    int OnMouseMove(int x, int y);
    int IsResizing() const { return m_bRowResize || m_bColResize; }
    // 0 arrow, else the cursor resource to show.
    UINT GetCursorId() const { return m_nCursor; }
    // Keys of the in-place controls.
    int MoveRight();
    int MoveLeft();
    int MoveDown();
    int MoveUp();
    // Tab and Shift+Tab: down or up in the header column, right or left elsewhere.
    int OnTab(bool back);
    // Return: right to the next cell; where there is none (one column) the
    // cell's edit is taken as it stands and the cell stays current, so what
    // was typed is not left waiting for a click elsewhere.
    int OnEnter();
    int OnInPlaceText(const std::string& text);
    // Esc in the open in-place control ends the cell's edit: what was typed
    // goes, the control closes and no cell stays current (the owner hears the
    // cell left with its text as it was). 0 when no control is open, so the
    // key is the dialog's.
    int OnEscape();
    // The width a column needs to show each of the texts whole in the cells'
    // font, at least `least`.
    static int FitWidth(const std::vector<std::string>& texts, int least);

    // The choices of the header column's drop-down (the rows' headers) and of
    // the header row's (the columns' headers). Both drop-downs keep them
    // sorted: a text goes before the first greater one (UTF-8 bytes).
    void ClearRowHeaderChoices();
    void AddRowHeaderChoice(const std::string& text);
    void ClearColumnHeaderChoices();
    void AddColumnHeaderChoice(const std::string& text);
    const std::vector<std::string>& GetRowHeaderChoices() const { return m_rowHeaderChoices; }
    const std::vector<std::string>& GetColumnHeaderChoices() const { return m_columnHeaderChoices; }
    // Grows with every change of either list.
    int GetChoiceSerial() const { return m_nChoiceSerial; }

    // The cells' font: 13 pixels high, normal weight, the face of the
    // program's text font.
    static LOGFONT CellFont();
    // One item of a header drop-down's list: the chosen one on the caption
    // colour in the window colour, the others on the window colour in the
    // text colour, the text in a 10-pixel face of the cells' font, vertically
    // centred; with focus a focus frame.
    static void DrawChoice(CDC* dc, const CRect& rect, const std::string& text, bool selected, bool focus);

    SScrollBar GetScrollBar(bool vertical) const;
    int OnScroll(bool vertical, int code, int thumb);

    void Paint(CDC* dc);
    virtual void DrawCell(CDC* dc, int row, int col, const CRect& rect, const std::string& text, UINT value);

protected:
    // A cell's fill, the raised edge of a header cell (window colour above
    // and left, grey text colour below and right) and the grid lines below
    // and right in the window text colour.
    static void DrawCellGround(CDC* dc, const CRect& rect, bool header, COLORREF fill);
    // What a left press off the borders does: the cell under the point
    // becomes current (its control opens when it may be edited; the owner
    // hears of the change), none outside the cells. 1.
    int ChooseCellAt(int x, int y);
    // A click on a cell other than the current one, before its in-place
    // control opens: true when the subclass handled it (nothing opens and the
    // current cell stays; the owner still hears that a cell was entered).
    virtual bool OnCellClick(int /*row*/, int /*col*/) { return false; }

private:
    int RowCount() const { return static_cast<int>(m_arrRowHeights.size()); }
    int ColumnCount() const { return static_cast<int>(m_arrColWidths.size()); }
    bool IsCell(int row, int col) const { return row >= 0 && row < RowCount() && col >= 0 && col < ColumnCount(); }
    ERegion RegionOf(int row, int col) const;
    void OpenAt(int row, int col);
    void PlaceInPlace();
    void ScrollIntoView(int row, int col);
    int MoveTo(int row, int col);
    int FindBorder(int x, int y, bool columns) const;
    void HitCell(int x, int y, int* row, int* col) const;
    void Repaint() {
        if (m_fnRepaint) m_fnRepaint();
    }
    void NotifyLeaving() {
        if (m_pOwner) m_pOwner->OnHeaderCellLeaving(this);
    }
    void NotifyEntered() {
        if (m_pOwner) m_pOwner->OnHeaderCellEntered(this);
    }

    std::vector<int> m_arrRowHeights;
    std::vector<int> m_arrRowFlags;
    std::vector<int> m_arrColWidths;
    std::vector<int> m_arrColFlags;
    std::vector<std::vector<std::string>> m_arrTexts;
    std::vector<std::vector<UINT>> m_arrValues;
    int m_nFirstRow = 1;
    int m_nFirstCol = 1;
    int m_nCurRow = -1;
    int m_nCurCol = -1;
    int m_bRowResize = 0;
    int m_bColResize = 0;
    int m_nResizeStartSize = 0;
    int m_nResizeIndex = -1;
    CPoint m_ptResizeStart;
    UINT m_nCursor = 0;
    SInPlace m_inPlace;
    int m_nInPlaceSerial = 0;
    std::vector<std::string> m_rowHeaderChoices;
    std::vector<std::string> m_columnHeaderChoices;
    int m_nChoiceSerial = 0;
    CSize m_szClient{1 << 20, 1 << 20};
    IHeaderGridOwner* m_pOwner = nullptr;  // not owned
    std::function<void()> m_fnRepaint;
    std::function<void(const CRect&)> m_fnRepaintRect;
    std::function<CPoint(CPoint)> m_fnToScreen;
    std::function<void(CPoint)> m_fnMovePointer;
};
