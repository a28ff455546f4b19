// CPttnListBox: the piece list box without a window. Row r always stands for
// the r-th non-shadow piece of the current style; the box keeps the row count,
// the current row, the top row and the client size, draws its rows through the
// platform CDC (one thumbnail a row with the fabric bands, the piece name, the
// row number and the cut quantities) and runs the choosing and reordering the
// mouse and the keys ask for. What it asks of the windows around it goes
// through CPieceListHost; the Qt view (PttnListBar.h) feeds it events.
#pragma once

#include "platform/Types.h"

#include <string>

class CDC;
class CGPattern;
class CGStyle;

class CPieceListHost {
public:
    virtual ~CPieceListHost() = default;
    // The style the list shows; null while there is none.
    virtual CGStyle* GetListStyle() const = 0;
    // A row was chosen: the view fits the placed pieces, the piece data
    // window shows the chosen piece and the work area is drawn again.
    virtual void AfterPieceChosen() = 0;
    // A double click: the piece data window for the current row.
    virtual void OpenPieceData() = 0;
    // Before the list changes the style's piece order (one undo entry).
    virtual void PushListUndo() = 0;
    // The rows changed: the bar is sized again and the box repainted.
    virtual void ListChanged() = 0;
    // The current row moved to another piece (a click, a key or the piece
    // selection): the piece data window follows.
    virtual void CurrentRowChanged() {}
};

class CPttnListBox {
public:
    static constexpr int kThumbSize = 62;

    explicit CPttnListBox(CPieceListHost* host) : m_pHost(host) {}

    // Layout: multi-column (the bar at the top or bottom) or one column.
    void SetHorizontal(bool horizontal) { m_bHorizontal = horizontal; }
    bool IsHorizontal() const { return m_bHorizontal; }
    void SetClientSize(int width, int height);
    CSize GetClientSize() const { return {m_nClientW, m_nClientH}; }
    int RowExtent() const { return m_bHorizontal ? m_nColumnWidth : m_nItemHeight; }

    // Rows follow the style: the count of its non-shadow pieces; the current
    // row is kept while it exists. True when the count changed.
    bool SyncRows();
    int GetCount() const { return m_nCount; }
    int GetCurSel() const { return m_nCurSel; }
    // -1 clears; a row out of range clears too. The top row follows so that
    // the current row is visible.
    void SetCurSel(int row);
    int GetTopIndex() const { return m_nTopIndex; }
    void SetTopIndex(int row);
    // Rows that fit whole in the client area (at least 1).
    int VisibleRows() const;
    // The largest top row that still fills the client area.
    int MaxTopIndex() const;
    CRect GetItemRect(int row) const;
    // The piece of the current row: null without one.
    CGPattern* GetSelectedPattern() const;
    CGPattern* GetRowPattern(int row) const;

    // The size across the bar the box needs: the thumbnail plus a scroll bar
    // when the rows do not all fit, plus the 4 pixels of the sunken edge;
    // (0, 0) while the client area is empty. scrollExtent is the platform's
    // scroll bar width (or height).
    CSize GetIdealSize(int scrollExtent) const;
    // The bar's size across its side: 66, or more for the ideal size.
    int CalcFixedAcross(int scrollExtent) const;

    // Drawing: every visible row, the background no row covers, and the drag
    // frame while a drag has moved.
    void Paint(CDC& dc) const;
    void DrawItem(CDC& dc, int row, const CRect& rect, bool selected) const;
    void DrawThumbnail(CDC& dc, CGPattern* piece, const CRect& target) const;

    // Mouse and keys (client coordinates).
    void OnLButtonDown(CPoint point);
    void OnMouseMove(CPoint point);
    void OnLButtonUp(CPoint point);
    void OnDblClk();
    // Moves the current row by a step (-1, +1), a page or to an end
    // (kHome, kEnd) and runs the choice like a click. True when handled.
    enum EKeyMove { kPrev, kNext, kPageUp, kPageDown, kHome, kEnd };
    bool OnKeyMove(EKeyMove move);
    // The current row's piece is placed, selected alone and shown (also the
    // other pieces taken out of the work area in show-one-piece mode).
    void OnSelChange();

    bool IsCapturing() const { return m_bCapturing; }
    bool IsDragMoved() const { return m_bDragMoved; }
    CRect GetDragFrame() const { return m_rcDrag; }

private:
    int RowAt(CPoint point) const;
    int Leading(const CRect& r) const { return m_bHorizontal ? r.left : r.top; }
    int Far(const CRect& r) const { return m_bHorizontal ? r.right : r.bottom; }
    int ClientFar() const { return m_bHorizontal ? m_nClientW : m_nClientH; }

    CPieceListHost* m_pHost;
    bool m_bHorizontal = true;
    int m_nItemHeight = kThumbSize;
    int m_nColumnWidth = kThumbSize;
    int m_nClientW = 0;
    int m_nClientH = 0;
    int m_nCount = 0;
    int m_nCurSel = -1;
    int m_nTopIndex = 0;
    bool m_bDragMoved = false;
    bool m_bCapturing = false;
    CPoint m_ptAnchor;
    CRect m_rcDrag;
};

// The cut quantities of a piece in a size: each fabric's count of at least 1,
// joined by ';' ("2;1"); empty without one.
std::string PieceQuantityText(const CGPattern* piece, int size);
