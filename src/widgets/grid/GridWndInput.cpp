// CGridWnd: what the user does to the grid. Clicks with their check boxes,
// swatches and expand glyphs, the automatic growing and trimming, column
// border drags, the right click with its value menu, range selection with
// typed input and the copy buffer, the wheel, the scroll bars and the text
// coming back from the in-place controls. The window (CGridWidget) turns its
// events into these calls; tests make the calls themselves.

#include "widgets/grid/GridWnd.h"

#include "platform/Dc.h"
#include "platform/PopupMenu.h"
#include "widgets/grid/GridOwner.h"
#include "widgets/grid/LengthMenu.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The part of a head cell left of which a click belongs to its check box.
constexpr int kHeadCheckZone = 30;
// The line-title cell's check box (left) and colour swatch (right) zones.
constexpr int kTitleCheckZone = 18;
constexpr int kTitleSwatchZone = 10;
// The drag selection scrolls within this distance of the scroll area's edge.
constexpr int kSelectScrollBand = 5;

// Right and bottom are exclusive, so two cells that share a border can't both claim a point, and
// an empty rectangle contains none.
bool PointIn(const CRect& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// Digits, point, minus, slash and the two quote marks count as typed input. Letters don't, so the
// c and v of the copy and paste keys never end up in the typed text.
bool IsTypedChar(char c) { return (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '/' || c == '\'' || c == '"'; }

}  // namespace

// ---- Owner and notices after the handler ----

void CGridWnd::Post(std::function<void()> notice) {
    // The notice is queued first and the hook told afterwards, so a hook that delivers at once
    // already finds it. Without a hook the queue waits for the next DeliverPosted.
    m_posted.push_back(std::move(notice));
    if (m_fnPostedWaiting) m_fnPostedWaiting();
}

int CGridWnd::DeliverPosted() {
    int delivered = 0;
    // A notice may post again; those wait for the next round.
    std::vector<std::function<void()>> now;
    // Swapping leaves m_posted empty, so a notice that posts again can't reallocate the vector
    // this loop is walking.
    now.swap(m_posted);
    for (auto& notice : now) {
        notice();
        ++delivered;
    }
    return delivered;
}

// A line of -1 stands for the row's own check box; 0 and up name a line of the row.
void CGridWnd::NotifyCheck(int row, int line, int state) {
    if (m_pOwner) m_pOwner->OnGridCheckChanged(this, row, line, state);
}

void CGridWnd::NotifyTextChanged() {
    if (m_pOwner) m_pOwner->OnGridTextChanged(this);
}

void CGridWnd::NotifyCellChosen() {
    if (m_pOwner) m_pOwner->OnGridCellChosen(this);
}

void CGridWnd::Repaint() { OnLayoutDone(); }

// ---- Emptiness ----

int CGridWnd::IsLastColumnEmpty() const {
    // GetCellCount and GetCellText count bands and lines from 1, while cell addresses count from
    // 0. Band m_nCols is therefore the last column, m_nCols - 1. The title row is included, so a
    // column with a title isn't empty. A missing row answers 0, which keeps the column from being
    // trimmed.
    for (int row = 0; row < m_nRows; ++row) {
        const CGridRow* r = GetRow(row);
        if (!r) return 0;
        for (int line = 0; line < r->GetCellCount(m_nCols); ++line)
            if (!r->GetCellText(m_nCols, line + 1).empty()) return 0;
    }
    return 1;
}

int CGridWnd::IsLastLineEmpty(int row) const { return IsLineEmpty(row, GetRowLineCount(row) - 1); }

// With a single row the answer is 0, so the title row is never offered for trimming.
int CGridWnd::IsLastRowEmpty() const { return m_nRows > 1 && IsRowEmpty(m_nRows - 1); }

// ---- Automatic growing and trimming ----

void CGridWnd::TrimEmptyColumns() {
    // Keeps columns 0 and 1 and one spare column after the current one. With m_nCurCol 3 and 7
    // columns, the last index 6 and then 5 exceed 4 and are deleted if empty; at 5 columns the
    // last index is 4 and the loop ends. A refused deletion must return, or the same column would
    // be tried forever.
    while (m_nCols > 2 && m_nCols - 1 > m_nCurCol + 1 && IsLastColumnEmpty())
        if (!DeleteColumn(m_nCols - 1)) return;
}

void CGridWnd::AppendColumnIfLast() {
    if (m_nCurCol > 0 && m_nCurCol == m_nCols - 1) InsertColumn(m_nCurCol);
}

// Works on the row being edited when the click goes to another row, so a row is tidied as the user
// leaves it; otherwise on the clicked row.
void CGridWnd::TrimEmptyLines(CGridCellAddr clicked) {
    const bool leaving = m_nEditRow >= 0 && m_nEditRow != clicked.row;
    const int row = leaving ? m_nEditRow : clicked.row;
    const CGridRow* r = IsDataRow(row) ? GetRow(row) : nullptr;
    if (!r) return;
    // Leaving a row, or clicking its head cell, lets all surplus empty lines go. A click on
    // another cell must keep the clicked line and the one after it.
    const bool wholeRow = leaving || (clicked.col == 0 && clicked.line == 0);
    for (;;) {
        const int lines = GetRowLineCount(row);
        // The last two lines must both be empty before one is deleted, so one empty line stays for
        // further input.
        if (lines < 2 || !IsLineEmpty(row, lines - 1) || !IsLineEmpty(row, lines - 2)) return;
        if (!wholeRow && (clicked.col <= 0 || lines - 1 < clicked.line + 2)) return;
        if (!DeleteRowLine(row, lines - 1)) return;
    }
}

void CGridWnd::AppendLineIfLast(CGridCellAddr clicked) {
    const CGridRow* r = IsDataRow(clicked.row) ? GetRow(clicked.row) : nullptr;
    if (!r || clicked.col <= 0 || clicked.line != r->GetLineCount() - 1) return;
    // Expand state 2 is a collapsed row. Its last visible line needn't be its real end, so it
    // doesn't grow.
    if (m_bRowCollapse && r->GetExpandState() == 2) return;
    InsertRowLine(clicked.row, clicked.line);
}

void CGridWnd::TrimEmptyRows(CGridCellAddr clicked) {
    if (!IsValidCell(clicked.row, clicked.col, clicked.line) || m_nRows < 2) return;
    // A last row that has an expand state, open or collapsed, blocks trimming altogether.
    if (GetRow(m_nRows - 1)->GetExpandState() != 0) return;
    // When a click in any column may grow the grid, trimming is held back: one empty last row goes
    // per click, and only for a click on the title row.
    if (m_bAutoAppendAnyColumn) {
        if (clicked.row == 0 && m_nRows > 1 && IsLastRowEmpty()) DeleteRow(m_nRows - 1);
        return;
    }
    if (clicked.row < 1) return;
    const auto collapsed = [&](int row) { return GetRow(row)->GetExpandState() == 2; };
    // Leaves one row after the clicked one and demands two empty rows at the end. With 8 rows, row
    // 3 clicked and all below empty, rows 7, 6 and 5 go and row 4 stays. The collapsed test is
    // repeated because each deletion makes another row the last.
    while (m_nRows - 1 > clicked.row + 1 && IsRowEmpty(m_nRows - 1) && IsRowEmpty(m_nRows - 2) &&
           !collapsed(m_nRows - 1) && !collapsed(m_nRows - 2))
        if (!DeleteRow(m_nRows - 1)) return;
}

void CGridWnd::AppendRowIfLast(CGridCellAddr clicked) {
    // A click on the head cell of the last data row adds a row. A grid with just its title row
    // grows from a click on any cell of the title's first line, as there is no data row to click
    // yet.
    if (m_nRows > 1 && clicked.row == m_nRows - 1 && clicked.col == 0 && clicked.line == 0) InsertRow(clicked.row);
    else if (m_nRows == 1 && clicked.row == 0 && clicked.line == 0) InsertRow(0);
}

// Each kind is trimmed before it is appended to, because the append step asks whether the clicked
// cell is the last one and must see the trimmed count. Columns go by m_nCurCol, not by the
// argument, so the current cell has to be set before this call. Unless any column may grow the
// grid, lines react to column 1 and rows to column 0.
void CGridWnd::AutoGrow(CGridCellAddr clicked) {
    if (m_bAutoAppendColumn) {
        TrimEmptyColumns();
        AppendColumnIfLast();
    }
    if (m_bAutoAppendLine && (m_bAutoAppendAnyColumn || clicked.col == 1)) {
        TrimEmptyLines(clicked);
        AppendLineIfLast(clicked);
    }
    if (m_bAutoAppendRow && (m_bAutoAppendAnyColumn || clicked.col == 0)) {
        TrimEmptyRows(clicked);
        AppendRowIfLast(clicked);
    }
}

int CGridWnd::MaintainSpareCells() {
    // Inserting and hiding can move the current and the edit address. Both are saved here and
    // written back at the end, so the user's position survives the upkeep.
    const CGridCellAddr cur{m_nCurRow, m_nCurCol, m_nCurLine};
    const CGridCellAddr edit = GetEditCell();
    int result = 1;
    if (m_bAutoAppendColumn && !IsLastColumnEmpty()) result = InsertColumn(m_nCols - 1);
    if (m_bAutoAppendLine && !m_bManyRows && GetRow(1)) {
        // Without a valid current cell, the last line of row 1 serves as a temporary one while a
        // line is inserted. The result reports that insertion only if the column step succeeded;
        // the other line insertion below leaves the result alone.
        if (!IsValidCell(cur.row, cur.col, cur.line)) {
            m_nCurRow = 1, m_nCurCol = 1, m_nCurLine = GetRowLineCount(1) - 1;
            if (result == 1) result = InsertRowLine(1, m_nCurLine);
            HideInPlace();
        } else if (!IsLastLineEmpty(1)) {
            InsertRowLine(1, GetRowLineCount(1) - 1);
        }
    }
    SetCurrentCellFields(cur);
    m_nEditRow = edit.row, m_nEditCol = edit.col, m_nEditLine = edit.line;
    return result;
}

// ---- Clicks ----

CRect CGridWnd::GetPaintRect() const {
    // The painted part ends at the content or at the client area, whichever comes first, so a
    // click beyond the last cell lies outside it: columns 250 wide in a client of 400 give a right
    // edge of 250. With rows running across, lines make up the width and columns the height.
    const int width = m_bRowsAcross ? GetLinesWidth(m_bShowTitleRow) : GetColumnsWidth();
    const int height = m_bRowsAcross ? GetColumnStackHeight() : GetRowsHeight(m_bShowTitleRow);
    return CRect(0, 0, std::min(m_szClient.cx, width), std::min(m_szClient.cy, height));
}

void CGridWnd::OpenInPlaceAtCurrent() {
    // The in-place control follows the cell's kind; SetCurrentCell decides it.
    const CGridCellAddr cur{m_nCurRow, m_nCurCol, m_nCurLine};
    SetCurrentCell(cur.row, cur.col, cur.line);
    // Counts openings, so that opening the same cell again still shows as a change.
    ++m_nInPlaceSerial;
}

// Concerns just the row's current line. If current lines aren't editable, it is protected in each
// row; otherwise just in the highlighted row, and there only while m_bCurRowLineEditable is off.
// IsWritable applies the same two flags to typed input.
bool CGridWnd::IsProtectedLine(int row, int line) const {
    const CGridRow* r = GetRow(row);
    if (!r || line != r->GetCurrentLine()) return false;
    if (!m_bRowCurLinesEditable) return true;
    return row == m_nHighlightRow && !m_bCurRowLineEditable;
}

int CGridWnd::ToggleRowCheck(CGridRow* r, int row) {
    if (m_bCheckToggle) {
        // The marks are cleared first so that those found after SetRowCheck belong to this toggle.
        // The owner hears of the row first, then of each marked line, and the marks are cleared
        // again for the next caller.
        r->ClearLineMarks();
        r->SetRowCheck(r->GetRowCheck() ? 0 : 1);
        NotifyCheck(row, -1, r->GetRowCheck());
        for (int line = 0; line < r->GetLineCount(); ++line)
            if (r->GetLineMark(line) == 1) NotifyCheck(row, line, r->GetLineCheck(line));
        r->ClearLineMarks();
    }
    return 1;
}

int CGridWnd::ToggleLineCheck(CGridRow* r, int row, int line) {
    if (m_bCheckToggle) {
        // The reverse of ToggleRowCheck: setting a line may also change the row's check. The flag
        // is cleared beforehand so it reports this change alone, and the row notice follows the
        // line notice.
        r->ClearRowCheckChanged();
        r->SetLineCheck(line, r->GetLineCheck(line) ? 0 : 1);
        NotifyCheck(row, line, r->GetLineCheck(line));
        if (r->IsRowCheckChanged()) {
            NotifyCheck(row, -1, r->GetRowCheck());
            r->ClearRowCheckChanged();
        }
    }
    return 1;
}

int CGridWnd::PickLineColor(CGridRow* r, int row, int line) {
    if (!m_bColorPick) return 0;
    // The choice goes into a separate variable, so a cancelled dialog leaves the line's colour as
    // it was and the owner hears nothing.
    COLORREF chosen = 0;
    if (!GetColorChooser().ChooseColor(r->GetLineColor(line), &chosen, m_pWindow)) return 0;
    r->SetLineColor(line, chosen);
    if (m_pOwner) m_pOwner->OnGridLineColorChosen(this, row, line, chosen);
    return 1;
}

int CGridWnd::SelectWholeColumn(int col) {
    // Needs at least one data row, since the range starts at row 1 and ends at the last line of
    // the last row.
    if (!IsDataRow(m_nRows - 1) || !m_bRangeSelect) return 0;
    const int last = m_nRows - 1;
    SelectRange(1, col, 0, last, col, GetRowLineCount(last) - 1);
    if (m_lstSel.size() != 2) return 0;
    m_strTyped.clear();
    // The address 0, 0, 0 tells OnValueMenuCommand that a chosen value goes to the whole selection
    // and not to a single cell. Setting another current cell here would send the value there.
    SetCurrentCellFields({0, 0, 0});
    HideInPlace();
    Repaint();
    return 1;
}

// Columns 0 and 1 are left out because they hold row heads and line titles, not values. The title
// cell must also be read-only, as one that opens a control needs the click for itself.
bool CGridWnd::IsColumnTitleClick(CGridCellAddr a) const {
    return a.row == 0 && a.col > 1 && a.col < m_nCols && a.line == 0 && GetTitleCellKind(a.col) == CELL_READ_ONLY &&
           m_bTitleSelectsColumn;
}

int CGridWnd::OnLButtonDown(int x, int y) {
    // A press drops the old range along with the text typed for it, so the next key starts a new
    // text. This comes before the border test and so applies to a border drag as well.
    if (m_bRangeSelect && !m_lstSel.empty()) {
        m_lstSel.clear();
        m_strTyped.clear();
    }
    // A press on a cell's right edge drags the column border.
    if (!m_bResizing && std::abs(x) > kBorderSlack) {
        for (int i = 0; i < m_nRows; ++i) {
            CGridRow* r = GetRow(i);
            if (!r || !PointIn(r->GetRect(), x, y)) continue;
            CCellAddress edge;
            if (r->FindRightEdgeAt(x, y, kBorderSlack, &edge)) {
                // The drag remembers the row, the cell as one-based band and line, and the last
                // position. OnMouseMove feeds DragBorder with steps from that position, and
                // OnLButtonUp ends the drag.
                m_pResizeRow = r;
                m_ptResizeCell = CPoint(edge.x, edge.y);
                m_bResizing = 1;
                m_ptResizeLast = CPoint(x, y);
                return 1;
            }
            break;
        }
    }
    CGridCellAddr hit;
    const bool missed = !HitTest(x, y, &hit.row, &hit.col, &hit.line) || hit.row < 0;
    // A click that hits no cell acts on the cell being edited. It is marked as missed, so it may
    // reopen the control there but sends no notice of a chosen cell.
    if (missed) hit = GetEditCell();
    if (!IsValidCell(hit.row, hit.col, hit.line)) {
        SetCurrentCellFields({});
        m_nEditRow = m_nEditCol = m_nEditLine = -1;
        return 0;
    }
    SetCurrentCellFields(hit);
    // The rectangle is kept from before the growing, to find out later whether the cell moved
    // under the pointer.
    const CRect before = GetRow(hit.row)->GetCell(hit.col + 1, hit.line + 1)->GetRect();
    AutoGrow(hit);
    MaintainSpareCells();
    if (!IsValidCell(m_nCurRow, m_nCurCol, m_nCurLine)) return 0;
    const CGridCellAddr cur{m_nCurRow, m_nCurCol, m_nCurLine};
    // The row is fetched only after growing and trimming, because a pointer taken earlier could
    // belong to a deleted row.
    CGridRow* r = GetRow(cur.row);
    const CRect cellRect = r->GetCell(cur.col + 1, cur.line + 1)->GetRect();
    const bool unmoved = cellRect == before;
    if (!PointIn(GetPaintRect(), x, y)) {
        HideInPlace();
        Repaint();
    }
    bool opens = missed;
    if (cur.col == 0 && IsDataRow(cur.row)) {
        HideInPlace();
        // The expand glyph is tried before the check box and ends the click. Collapsing resets the
        // current cell, so going on with cur would act on a line that may be hidden by now.
        if (m_bRowCollapse && r->GetExpandState() && HandleExpandClick(cur.row, x, y)) {
            SetEditCellToCurrent();
            return 1;
        }
        if (m_bShowChecks) {
            if (PointIn(r->GetCheckBoxRect(), x, y)) {
                ToggleRowCheck(r, cur.row);
                SetEditCellToCurrent();
            } else if (PointIn(CRect(cellRect.left + kHeadCheckZone, cellRect.top, cellRect.right, cellRect.bottom), x, y)) {
                opens = true;
            }
        } else {
            opens = true;
        }
        Repaint();
    } else if (cur.col == 1 && IsDataRow(cur.row)) {
        HideInPlace();
        const CGridCell* cell = r->GetCell(2, cur.line + 1);
        if (PointIn(cell->GetCheckRect(), x, y)) {
            ToggleLineCheck(r, cur.row, cur.line);
            SetEditCellToCurrent();
        } else if (PointIn(cell->GetSwatchRect(), x, y)) {
            PickLineColor(r, cur.row, cur.line);
            SetEditCellToCurrent();
        } else {
            // What remains between the check box and the swatch opens the combo. A cell from 40 to
            // 140 with both shown gives 58 to 130.
            CRect inner = cellRect;
            if (m_bShowChecks) inner.left += kTitleCheckZone;
            if (m_bShowColors) inner.right -= kTitleSwatchZone;
            if (PointIn(inner, x, y)) opens = true;
        }
        Repaint();
    }
    if (IsColumnTitleClick(cur) && SelectWholeColumn(cur.col)) return 1;
    switch (r->GetCell(cur.col + 1, cur.line + 1)->GetKind()) {
    case CELL_EDIT:
        if (IsDataRow(cur.row) && cur.col > 1) {
            // A value cell isn't opened on the press, because the press may start a drag.
            // OnLButtonUp opens it if the button comes up in the same cell.
            if (PointIn(GetPaintRect(), x, y)) {
                HideInPlace();
                // If growing or trimming shifted the cell, the pointer no longer lies where the
                // user pressed, so no drag selection starts from it.
                if (unmoved) BeginDragSelect();
            }
        } else {
            OpenInPlaceAtCurrent();
        }
        break;
    case CELL_HEAD_COMBO:
    case CELL_TITLE_COMBO:
        // For these two kinds the earlier zones decide: a click on a check box, swatch or glyph
        // leaves opens false and the list stays closed.
        if (opens) {
            OnEditEnd();
            OpenInPlaceAtCurrent();
        }
        SetEditCellToCurrent();
        break;
    case CELL_DROP_LIST:
        OnEditEnd();
        OpenInPlaceAtCurrent();
        break;
    case CELL_READ_ONLY:
        HideInPlace();
        SetEditCellToCurrent();
        break;
    default:
        break;
    }
    if (!missed) NotifyCellChosen();
    return 1;
}

int CGridWnd::OnMouseMove(int x, int y) {
    if (m_bResizing) {
        // Only sideways movement changes a width. The open control is placed again after each step
        // because the layout under it has changed.
        if (x != m_ptResizeLast.x) {
            DragBorder(m_ptResizeLast.x, x);
            m_ptResizeLast = CPoint(x, y);
            PlaceOpenEditor();
        }
        return 1;
    }
    // The cursor starts as an arrow on each move, so it falls back by itself once the pointer
    // leaves a border.
    m_nCursor = GRID_CURSOR_ARROW;
    bool overRow = false;
    for (int i = 0; i < m_nRows && !overRow; ++i) {
        const CGridRow* r = GetRow(i);
        if (!r || !PointIn(r->GetRect(), x, y)) continue;
        overRow = true;
        CCellAddress edge;
        // This is the same test as in OnLButtonDown, so the sizing cursor appears exactly where a
        // press would start a border drag.
        if (std::abs(x) > kBorderSlack && r->FindRightEdgeAt(x, y, kBorderSlack, &edge))
            m_nCursor = GRID_CURSOR_SIZE_WE;
    }
    // Does nothing unless a press has started a drag selection.
    DragSelectMove(x, y);
    // Keys go where the mouse is: typing over the grid reaches it without a
    // click first, unless a cell's control is open and has them.
    if (overRow && !IsEditing() && m_fnTakeFocus) m_fnTakeFocus();
    return 1;
}

int CGridWnd::OnLButtonUp(int x, int y) {
    if (m_bResizing) {
        m_bResizing = 0;
        return 1;
    }
    // The title row can't start a range or open a value cell on release, so a running selection
    // just ends here.
    if (!IsDataRow(m_nCurRow) || !IsValidCell(m_nCurRow, m_nCurCol, m_nCurLine)) {
        m_bSelecting = 0;
        return 0;
    }
    const CRect cell = GetRow(m_nCurRow)->GetCell(m_nCurCol + 1, m_nCurLine + 1)->GetRect();
    // A release in the cell that was pressed is a plain click: the selection ends and the editor
    // opens below. A release elsewhere during a drag keeps the range and returns before any editor
    // can cover it.
    if (PointIn(cell, x, y)) {
        m_bSelecting = 0;
    } else if (m_bSelecting) {
        m_bSelecting = 0;
        Repaint();
        return 1;
    }
    if (GetRow(m_nCurRow)->GetCell(m_nCurCol + 1, m_nCurLine + 1)->GetKind() == CELL_EDIT && m_nCurCol > 1)
        OpenInPlaceAtCurrent();
    const CGridCellAddr edit = GetEditCell();
    if (m_nCurRow != edit.row && m_nCurCol != edit.col && m_nCurLine != edit.line) NotifyCellChosen();
    Repaint();
    return 1;
}

int CGridWnd::OnCellClick(int x, int y, CPoint screen) {
    CGridCellAddr hit;
    // Without range selection there is no value menu, and the click is left unhandled.
    if (!HitTest(x, y, &hit.row, &hit.col, &hit.line) || hit.row < 0 || !m_bRangeSelect) {
        if (hit.row >= 0 && !IsValidCell(hit.row, hit.col, hit.line)) {
            SetCurrentCellFields({});
            m_nEditRow = m_nEditCol = m_nEditLine = -1;
        }
        return 0;
    }
    CGridRow* r = GetRow(hit.row);
    const CGridCell* cell = r ? r->GetCell(hit.col + 1, hit.line + 1) : nullptr;
    if (!cell) return 0;
    if (cell->GetKind() == CELL_EDIT && IsDataRow(hit.row) && hit.col > 1) {
        // The value menu writes into the cell, so a protected line doesn't get one.
        if (IsProtectedLine(hit.row, hit.line)) return 0;
        SetCurrentCellFields(hit);
        // The editor is opened before the menu, because OnValueMenuCommand builds on the editor's
        // text and writes to the current cell.
        OpenInPlaceAtCurrent();
        Repaint();
        ShowValueMenu(screen);
        return 1;
    }
    if (IsColumnTitleClick(hit) && SelectWholeColumn(hit.col)) {
        // SelectWholeColumn has set the current cell to 0, 0, 0, so the menu's value fills the
        // selected column.
        ShowValueMenu(screen);
        return 1;
    }
    return 0;
}

// ---- Column border drags ----

void CGridWnd::DragBorder(int lastX, int x) {
    const int dx = x - lastX;
    if (dx == 0 || !m_pResizeRow) return;
    const auto widen = [dx](CGridCell* cell) {
        if (!cell) return;
        const CRect c = cell->GetRect();
        // A cell from 100 to 160 with dx -10 ends at 150. If the new width would fall below
        // kMinColumnWidth, the right edge stops at that distance from the left one.
        const int right = c.Width() + dx < kMinColumnWidth ? c.left + kMinColumnWidth : c.right + dx;
        cell->SetRect(c.left, c.top, right, c.bottom);
    };
    if (m_bRowsAcross) {
        CGridRow* r = m_pResizeRow;
        // With rows across, the dragged width belongs to a line. Band 1 is the row head, which
        // spans all lines, so dragging its edge resizes the last line. The stored line counts from
        // 1, hence the minus 1.
        const int line = m_ptResizeCell.x == 1 ? r->GetLineCount() - 1 : m_ptResizeCell.y - 1;
        CGridCell* lineTitle = r->GetCell(2, line + 1);
        if (!lineTitle) return;
        // Must be read before the loop, since band 2 is the first cell the loop widens. The head
        // then grows by the change that really took place, which the minimum width may have made
        // smaller than dx.
        const int oldWidth = lineTitle->GetWidth();
        for (int b = 2; b <= r->GetBandCount(); ++b) widen(r->GetCell(b, line + 1));
        if (CGridCell* head = r->GetCell(1, 1)) {
            const CRect c = head->GetRect();
            head->SetRect(c.left, c.top, c.right + lineTitle->GetWidth() - oldWidth, c.bottom);
        }
    } else {
        const int band = m_ptResizeCell.x;
        if (band < 1) return;
        // The title cell and each line's cell of the band take the same step, so the column stays
        // aligned. Cells further right are moved by the RecalcLayout at the end.
        widen(GetRow(0) ? GetRow(0)->GetCell(band, 1) : nullptr);
        for (int row = 1; row < m_nRows; ++row)
            if (CGridRow* r = GetRow(row))
                for (int k = 1; k <= r->GetCellCount(band); ++k) widen(r->GetCell(band, k));
    }
    RecalcLayout();
}

int CGridWnd::PlaceOpenEditor() {
    const CGridRow* r = GetRow(m_nEditRow);
    const CGridCell* cell = r ? r->GetCell(m_nEditCol + 1, m_nEditLine + 1) : nullptr;
    if (!cell || m_inPlace.control == INPLACE_NONE) return 0;
    // A cell scrolled out above or to the left can't carry its control, so the control is closed
    // instead of being placed off the grid.
    if (cell->GetRect().bottom <= 0 || cell->GetRect().right <= 0) {
        HideInPlace();
        return 0;
    }
    CRect rect = cell->GetRect();
    // Lists leave the check box and swatch beside them free to click. Their rectangle is
    // kDropListHeight tall because the height of a drop-down combo box includes its opened list. A
    // plain edit covers the whole cell.
    if (m_inPlace.control != INPLACE_EDIT) {
        if (cell->GetKind() == CELL_HEAD_COMBO && m_bShowChecks) rect.left += kHeadCheckZone;
        if (cell->GetKind() == CELL_TITLE_COMBO) {
            if (m_bShowChecks) rect.left += kTitleCheckZone;
            if (m_bShowColors) rect.right -= kTitleSwatchZone;
        }
        rect.bottom = rect.top + kDropListHeight;
    }
    m_inPlace.rect = rect;
    return 1;
}

// ---- In-place controls ----

int CGridWnd::OnInPlaceText(const std::string& text) {
    m_inPlace.text = text;
    // The flag is set before OnEditEnd because the list kinds write their text only when it is
    // set. Each change reaches the cell at once, and the owner is called afterwards, so it reads
    // the new text from the grid.
    m_bInPlaceChanged = 1;
    OnEditEnd();
    if (m_pOwner) m_pOwner->OnGridTextEditing(this);
    return 1;
}

int CGridWnd::OnEditEnd() {
    // Writes to the current cell, not to the edit address, so both must agree while a control is
    // open.
    CGridRow* r = GetRow(m_nCurRow);
    CGridCell* cell = r ? r->GetCell(m_nCurCol + 1, m_nCurLine + 1) : nullptr;
    if (!cell || m_inPlace.control == INPLACE_NONE) return 0;
    switch (cell->GetKind()) {
    case CELL_HEAD_COMBO:
    case CELL_TITLE_COMBO:
    case CELL_DROP_LIST:
        if (!m_bInPlaceChanged) return 0;
        m_bInPlaceChanged = 0;
        cell->SetText(m_inPlace.text);
        NotifyTextChanged();
        return 0;
    case CELL_EDIT:
        m_bInPlaceChanged = 0;
        // An edit cell compares texts and ignores the changed flag, so an unchanged text causes no
        // notice. The result is 0 on each path and says nothing about whether text was written.
        if (cell->GetText() == m_inPlace.text) return 0;
        cell->SetText(m_inPlace.text);
        NotifyTextChanged();
        return 0;
    default:
        return 0;
    }
}

int CGridWnd::OnEscape() {
    if (!IsEditing()) return 0;
    // Typing has already gone into the cell, so escaping means writing the opening text back. It
    // takes the same path as typing, so the owner hears of the reversal too.
    if (m_inPlace.text != m_strInPlaceOpened) OnInPlaceText(m_strInPlaceOpened);
    HideInPlace();
    Repaint();
    return 1;
}

int CGridWnd::OnEditKillFocus() {
    // The number check covers value cells alone; titles, row heads and line titles may hold any
    // text.
    if (m_nEditRow <= 0 || m_nEditCol <= 1 || !m_bCheckNumber) return 0;
    const std::string text = GetCellText(m_nEditRow, m_nEditCol, m_nEditLine);
    if (!IsNumberText(text)) SetCellText(m_nEditRow, m_nEditCol, m_nEditLine, "0.00");
    return 0;
}

// ---- Range selection ----

void CGridWnd::EnableRangeSelect(int flag) {
    // Two opposite flags, to be changed together: selection and typed input ask the first,
    // DrawDragFrame the second.
    m_bRangeSelect = flag ? 1 : 0;
    m_bNoRangeSelect = flag ? 0 : 1;
}

void CGridWnd::SelectRange(int row1, int col1, int line1, int row2, int col2, int line2) {
    m_lstSel.clear();
    // Done before the ends are sorted, so the column where the selection began is the one that
    // stays.
    if (m_bSingleColumnSelect) col2 = col1;
    CGridCellAddr a{row1, col1, line1}, b{row2, col2, line2};
    if (b.row < a.row || (b.row == a.row && b.line < a.line)) std::swap(a, b);
    if (a.col > b.col) std::swap(a.col, b.col);
    m_lstSel = {a, b};
}

bool CGridWnd::IsValueCell(CGridCellAddr a) const {
    return IsDataRow(a.row) && a.col >= 2 && a.col < m_nCols && a.line >= 0 && a.line < GetRowLineCount(a.row);
}

int CGridWnd::SetSelection(const std::vector<CGridCellAddr>& cells) {
    if (!m_bRangeSelect) return 0;
    // Cleared before the check, so bad input leaves no selection instead of the old one. The cells
    // are stored in the order given, and OnCellInput walks from the first to the second, so the
    // caller passes the upper left one first.
    m_lstSel.clear();
    if (cells.size() != 2 || !IsValueCell(cells[0]) || !IsValueCell(cells[1])) return 0;
    m_lstSel = cells;
    m_strTyped.clear();
    return 1;
}

int CGridWnd::GetSelection(std::vector<CGridCellAddr>* cells) const {
    // The output is emptied even when there is no selection; a null pointer just asks whether
    // there is one.
    if (cells) cells->clear();
    if (m_lstSel.size() != 2) return 0;
    if (cells) *cells = m_lstSel;
    return 1;
}

void CGridWnd::OnParentNotify(CPoint gridPoint) {
    // Keeps the grid position of a press inside the edit. EditDragPoint needs it to turn the
    // edit's own coordinates into grid coordinates.
    if (m_inPlace.control == INPLACE_EDIT) m_ptChildClick = gridPoint;
}

void CGridWnd::OnEditLButtonDown(CPoint editPoint) {
    BeginDragSelect();
    m_ptEditPress = editPoint;
}

CPoint CGridWnd::EditDragPoint(CPoint editPoint) const {
    // Adds the movement since the press to the grid position of the press. Pressed at 120, 80 in
    // the grid and 10, 5 in the edit, a pointer now at 50, 5 in the edit is at 160, 80 in the
    // grid.
    return CPoint(m_ptChildClick.x + (editPoint.x - m_ptEditPress.x), m_ptChildClick.y + (editPoint.y - m_ptEditPress.y));
}

void CGridWnd::OnEditMouseMove(CPoint editPoint, bool insideEdit) {
    // Inside the edit, the drag selects text and is left to the control. Once the pointer leaves,
    // the control is hidden and the same drag goes on as a cell selection from the current cell.
    if (insideEdit) return;
    HideInPlace();
    const CPoint at = EditDragPoint(editPoint);
    DragSelectMove(at.x, at.y);
}

void CGridWnd::OnEditLButtonUp(CPoint editPoint, bool insideEdit) {
    // The drag never left the edit, so it stays open and the grid's release handling is skipped.
    if (insideEdit) {
        m_bSelecting = 0;
        return;
    }
    const CPoint at = EditDragPoint(editPoint);
    OnLButtonUp(at.x, at.y);
}

void CGridWnd::BeginDragSelect() {
    m_lstDragCells.clear();
    m_bSelecting = 1;
}

void CGridWnd::DragSelectMove(int x, int y) {
    if (!m_bSelecting) return;
    // The run is rebuilt from the start cell on each move, so it shrinks again when the pointer
    // comes back.
    m_lstDragCells.clear();
    DragSelectTo(x, y, &m_lstDragCells);
    Repaint();
}

CRect CGridWnd::GetSelectScrollArea() const {
    const CGridRow* title = GetRow(0);
    // Band 2 of the title row is the corner beside which the value cells begin. Its edges can be
    // negative after scrolling, hence the limit of 0 below.
    const CGridCell* corner = title ? title->GetCell(2, 1) : nullptr;
    const CRect paint = GetPaintRect();
    if (!corner) return paint;
    return CRect(std::max(0, corner->GetRect().right), std::max(0, corner->GetRect().bottom), paint.right,
                 paint.bottom);
}

void CGridWnd::DragSelectTo(int x, int y, std::vector<CGridCellAddr>* run) {
    const CGridCellAddr start{m_nCurRow, m_nCurCol, m_nCurLine};
    if (!IsValidCell(start.row, start.col, start.line)) return;
    const CRect area = GetSelectScrollArea();
    if (area.IsRectEmpty()) return;
    if (!PointIn(area, x, y)) {
        // Right and bottom are exclusive, so the clamp stops one short: in an area from 60 to 300,
        // an x of 350 becomes 299 and still hits a cell. A pointer outside selects up to the edge
        // but doesn't scroll.
        x = std::clamp(x, static_cast<int>(area.left), static_cast<int>(area.right) - 1);
        y = std::clamp(y, static_cast<int>(area.top), static_cast<int>(area.bottom) - 1);
    } else {
        // Near an edge the grid scrolls one step towards it.
        int* lineOrigin = &m_nFirstLine;
        int* colOrigin = &m_nFirstCol;
        int* horizontal = m_bRowsAcross ? lineOrigin : colOrigin;
        int* vertical = m_bRowsAcross ? colOrigin : lineOrigin;
        const int hMin = m_bRowsAcross ? 1 : 2, vMin = m_bRowsAcross ? 2 : 1;
        bool scrolled = false;
        // The edges are tried in a fixed order, so a corner scrolls one way per move. The lower
        // and right edges count only if the content reaches the client's edge; otherwise there is
        // nothing more to show.
        if (x < area.left + kSelectScrollBand && *horizontal > hMin) --*horizontal, scrolled = true;
        else if (y < area.top + kSelectScrollBand && *vertical > vMin) --*vertical, scrolled = true;
        else if (y >= area.bottom - kSelectScrollBand && area.bottom >= m_szClient.cy) ++*vertical, scrolled = true;
        else if (x >= area.right - kSelectScrollBand && area.right >= m_szClient.cx) ++*horizontal, scrolled = true;
        if (scrolled && !RecalcLayout()) {
            // Past the content: take the step back.
            if (x < area.left + kSelectScrollBand || y < area.top + kSelectScrollBand) return;
            // The tests follow the order of the chain above, so the origin that was moved is the
            // one taken back.
            if (y >= area.bottom - kSelectScrollBand) --*vertical;
            else --*horizontal;
            RecalcLayout();
        }
    }
    CGridCellAddr end;
    // The hit test comes after the scrolling, because another cell may now lie under the pointer.
    // The straight run feeds DrawDragFrame, the range feeds typed input and copying.
    if (!HitTestCell(x, y, &end)) return;
    BuildStraightRun(start, end, run);
    SelectRange(start.row, start.col, start.line, end.row, end.col, end.line);
}

int CGridWnd::HitTestCell(int x, int y, CGridCellAddr* out) const {
    for (int i = 0; i < m_nRows; ++i) {
        const CGridRow* r = GetRow(i);
        CCellAddress at;
        if (!r || !PointIn(r->GetRect(), x, y) || !r->HitTest(x, y, &at)) continue;
        *out = {i, at.x - 1, at.y - 1};
        return 1;
    }
    return 0;
}

void CGridWnd::BuildStraightRun(CGridCellAddr s, CGridCellAddr e, std::vector<CGridCellAddr>* run) const {
    const CRect p = GetRow(s.row)->GetCell(s.col + 1, s.line + 1)->GetRect();
    const CRect q = GetRow(e.row)->GetCell(e.col + 1, e.line + 1)->GetRect();
    // A start cell scrolled away is placed by stepping from the end cell.
    CPoint ps = p.TopLeft();
    if (ps.x < 0 || ps.y < 0) {
        const int lineSteps = GetGlobalLineIndex(e.row, e.line) - GetGlobalLineIndex(s.row, s.line);
        const int colSteps = e.col - s.col;
        const int acrossSteps = m_bRowsAcross ? lineSteps : colSteps;
        const int downSteps = m_bRowsAcross ? colSteps : lineSteps;
        // Steps back by the start cell's own size. With the end cell at 200, three columns on and
        // a width of 60, the start is taken to be at 20. This gives the direction even though the
        // cell has no visible place.
        ps = CPoint(q.left - acrossSteps * p.Width(), q.top - downSteps * p.Height());
    }
    const int dx = q.left - ps.x, dy = q.top - ps.y;
    if (dx == 0 && dy == 0) return;
    // The longer way decides: 120 across and 40 down runs sideways. Equal distances run downwards.
    const bool horizontal = std::abs(dx) > std::abs(dy) || dy == 0;
    const bool forward = horizontal ? dx > 0 : dy > 0;
    // With rows across, a sideways run goes along lines instead of columns, so the flag turns the
    // answer round.
    const bool alongColumns = horizontal != (m_bRowsAcross != 0);
    if (alongColumns) {
        if (forward)
            for (int c = s.col; c <= e.col; ++c) run->push_back({s.row, c, s.line});
        else if (e.col > 1)
            for (int c = s.col; c >= e.col; --c) run->push_back({s.row, c, s.line});
        return;
    }
    // Global line numbers let the run cross from one row into the next without regard to how many
    // lines each has. Lines of the title row are skipped.
    const int gs = GetGlobalLineIndex(s.row, s.line), ge = GetGlobalLineIndex(e.row, e.line);
    if (forward) {
        for (int g = gs; g <= ge; ++g) {
            int row = -1, line = -1;
            if (GlobalLineToRowLine(g, &row, &line) && row > 0) run->push_back({row, s.col, line});
        }
    } else if (e.row > 0) {
        for (int g = gs; g >= ge; --g) {
            int row = -1, line = -1;
            if (GlobalLineToRowLine(g, &row, &line) && row > 0) run->push_back({row, s.col, line});
        }
    }
}

// ---- Typed input, copy buffer ----

bool CGridWnd::IsWritable(int row, int col, int line) const {
    const CGridRow* r = GetRow(row);
    const CGridCell* cell = r ? r->GetCell(col + 1, line + 1) : nullptr;
    // Stops a null cell here, so the row can be used below without another test.
    if (!cell || cell->GetKind() == CELL_READ_ONLY) return false;
    if (!m_bCurRowLineEditable && row == m_nHighlightRow && line == r->GetCurrentLine()) return false;
    if (!m_bRowCurLinesEditable && line == r->GetCurrentLine()) return false;
    return true;
}

int CGridWnd::OnCellInput(const std::string& text) {
    if (!m_bRangeSelect || m_lstSel.size() < 2) return 0;
    const CGridCellAddr f = m_lstSel.front(), t = m_lstSel.back();
    for (int row = f.row; row <= t.row; ++row) {
        const int lines = GetRowLineCount(row);
        if (lines < 0) break;
        const int first = row == f.row ? f.line : 0;
        const int last = row == t.row ? t.line : lines - 1;
        for (int line = first; line <= last && line < lines; ++line)
            for (int col = f.col; col <= t.col; ++col) {
                if (!IsWritable(row, col, line)) continue;
                GetRow(row)->GetCell(col + 1, line + 1)->SetText(text);
                // The owner is told after the handler, so it can't change rows while this loop
                // walks them. The address is copied into the notice.
                Post([this, row, col, line] {
                    if (m_pOwner) m_pOwner->OnGridRangeInput(this, row, col, line);
                });
                ValidateCell((line << 16) | col, row);
            }
    }
    Repaint();
    return 1;
}

std::string CGridWnd::GetTextByGlobalLine(int col, int global) const {
    int row = -1, line = -1;
    if (!GlobalLineToRowLine(global, &row, &line)) return {};
    if (col == 0 && global != 0) return {};
    if (!IsValidCell(row, col, line)) return {};
    return GetCellText(row, col, line);
}

int CGridWnd::SetTextByGlobalLine(int col, int global, const std::string& text) {
    int row = -1, line = -1;
    if (!GlobalLineToRowLine(global, &row, &line) || (col == 0 && global != 0)) return 0;
    if (!IsValidCell(row, col, line)) return 0;
    // Unlike IsWritable, this checks only for read-only cells and not for protected current lines.
    if (GetRow(row)->GetCell(col + 1, line + 1)->GetKind() == CELL_READ_ONLY) return 0;
    return SetCellText(row, col, line, text);
}

// Turns the range into plain column and global line limits, smallest first, whatever order the two
// cells were stored in. The outputs may have been written even when it returns false, so callers
// must test the result.
bool CGridWnd::SelectionSpan(int* k1, int* k2, int* g1, int* g2) const {
    if (!m_bRangeSelect || m_lstSel.size() < 2) return false;
    const CGridCellAddr f = m_lstSel.front(), t = m_lstSel.back();
    *g1 = GetGlobalLineIndex(f.row, f.line), *g2 = GetGlobalLineIndex(t.row, t.line);
    *k1 = f.col, *k2 = t.col;
    if (*g1 < 0 || *g2 < 0) return false;
    if (*g1 > *g2) std::swap(*g1, *g2);
    if (*k1 > *k2) std::swap(*k1, *k2);
    return true;
}

int CGridWnd::Copy() {
    int k1, k2, g1, g2;
    if (!SelectionSpan(&k1, &k2, &g1, &g2)) return 1;
    m_arrCopyBuf.assign(static_cast<std::size_t>(k2 - k1 + 1), {});
    for (int j = 0; j <= k2 - k1; ++j)
        for (int i = 0; i <= g2 - g1; ++i)
            m_arrCopyBuf[static_cast<std::size_t>(j)].push_back(GetTextByGlobalLine(k1 + j, g1 + i));
    return 1;
}

int CGridWnd::Paste() {
    int k1, k2, g1, g2;
    if (!SelectionSpan(&k1, &k2, &g1, &g2) || m_arrCopyBuf.empty()) return 1;
    const int columns = static_cast<int>(m_arrCopyBuf.size());
    const int lines = static_cast<int>(m_arrCopyBuf.front().size());
    // Pasting starts at the selection's upper left and stops at the smaller of selection and
    // buffer, without repeating. Three copied columns pasted into two fill just those two.
    for (int k = k1; k <= std::min(k2, k1 + columns - 1); ++k) {
        const std::vector<std::string>& column = m_arrCopyBuf[static_cast<std::size_t>(k - k1)];
        for (int g = g1; g <= std::min(g2, g1 + lines - 1); ++g)
            if (g - g1 < static_cast<int>(column.size()) && IsPasteTarget(k, g))
                SetTextByGlobalLine(k, g, column[static_cast<std::size_t>(g - g1)]);
    }
    Repaint();
    return 1;
}

int CGridWnd::OnKeyDown(int key, char ch, bool ctrl) {
    if (key == GRID_KEY_BACK) {
        // Typed text is kept whole and written anew on each key. Taking a character back therefore
        // rewrites the whole range with the shorter text, down to an empty one.
        if (!m_strTyped.empty()) m_strTyped.pop_back();
        OnCellInput(m_strTyped);
        return 1;
    }
    if (key == GRID_KEY_DELETE) {
        // The typed text is emptied as well, or the next key would bring the deleted characters
        // back.
        m_strTyped.clear();
        OnCellInput(std::string());
        return 1;
    }
    if (ch == 0) return 0;
    // Ctrl is no part of the character: Ctrl+5 types 5.
    if (IsTypedChar(ch)) {
        // Typing 1, 2 and a point writes "1", then "12", then "12." to the whole range.
        m_strTyped.push_back(ch);
        OnCellInput(m_strTyped);
    }
    if (ctrl && (ch == 'c' || ch == 'C')) Copy();
    if (ctrl && (ch == 'v' || ch == 'V')) Paste();
    return 1;
}

// ---- Value menus ----

void CGridWnd::ShowValueMenu(CPoint screen) {
    const UINT chosen = GetPopupMenuRunner().TrackPopupMenu(CurrentLengthPopupEntries(), screen, m_pWindow);
    // A result of 0 means the menu was closed without a choice.
    if (chosen) OnValueMenuCommand(chosen);
}

int CGridWnd::OnValueMenuCommand(UINT id) {
    if (LengthMenuText(id).empty()) return 0;
    // An open edit supplies the text the command starts from; otherwise it starts from an empty
    // one.
    const std::string value = ApplyLengthMenuCommand(id, m_inPlace.control == INPLACE_EDIT ? m_inPlace.text : "");
    if (m_nCurRow == 0 && m_nCurCol == 0 && m_nCurLine == 0) return OnCellInput(value);
    if (!IsValidCell(m_nCurRow, m_nCurCol, m_nCurLine)) return 0;
    SetCellText(m_nCurRow, m_nCurCol, m_nCurLine, value);
    m_inPlace.control = INPLACE_EDIT;
    // The editor's text must follow the cell's. If it kept the old text, the next OnEditEnd would
    // find a difference and write the old value back.
    m_inPlace.text = value;
    ++m_nInPlaceSerial;
    NotifyTextChanged();
    return 1;
}

// ---- Rows that collapse ----

int CGridWnd::HandleExpandClick(int row, int x, int y) {
    CGridRow* r = GetRow(row);
    if (!r) return 0;
    CRect zone = r->GetExpandBoxRect();
    if (!m_bRowsAcross) {
        const CRect head = r->GetTitleCellRect();
        // The glyph is easier to hit than it looks: 5 units are added on each side and the height
        // is that of the head cell less 5 at both ends. A glyph from 4 to 13 in a head from 20 to
        // 60 reacts from -1 to 18 and from 25 to 55.
        zone = CRect(zone.left - 5, head.top + 5, zone.right + 5, head.bottom - 5);
    }
    if (!PointIn(zone, x, y)) return 0;
    if (!m_bRowCollapse) return 1;
    const int state = r->GetExpandState();
    // Called with the state before the toggle, while the old line numbers still hold, because the
    // scroll origin is corrected by them.
    OnRowLayoutChanging(row, state, r->GetLineCount(), r->GetCurrentLine());
    if (m_pOwner) m_pOwner->OnGridRowCollapsing(this, row, state, r->GetLineCount(), r->GetCurrentLine());
    r->ToggleExpand();
    RecalcLayout();
    const int now = r->GetExpandState(), lines = r->GetLineCount(), cur = r->GetCurrentLine();
    // The values are copied now, so the notice describes this toggle even if the row has changed
    // again by the time it is delivered.
    Post([this, row, now, lines, cur] {
        if (m_pOwner) m_pOwner->OnGridRowCollapsed(this, row, now, lines, cur);
        OnRowLayoutChanged(row, now, lines, cur);
    });
    RecalcLayout();
    return 1;
}

int CGridWnd::OnRowLayoutChanging(int row, int state, int /*lines*/, int /*currentLine*/) {
    if (state == 1) {
        const int first = GetGlobalLineIndex(row, 0);
        const int last = GetGlobalLineIndex(row, GetRowLineCount(row) - 1);
        if (m_nFirstLine > first && m_nFirstLine < last) m_nFirstLine = first;
        SetCurrentCellFields({});
        m_nEditRow = m_nEditCol = m_nEditLine = -1;
        HideInPlace();
        RecalcLayout();
    }
    // Dropped in both directions, since a range stored by line would mean other cells after the
    // change.
    m_lstSel.clear();
    m_strTyped.clear();
    return 1;
}

int CGridWnd::CollapseRow(int row) {
    CGridRow* r = IsDataRow(row) ? GetRow(row) : nullptr;
    // The state follows the line count, also before the row was ever drawn.
    if (r) r->UpdateExpandState();
    // A row with fewer than two lines has nothing to hide.
    if (!r || r->GetExpandState() != 1 || r->GetLineCount() < 2) return 0;
    if (row == 1 && m_nFirstLine > 1) {
        m_nFirstLine = 1;
        RecalcLayout();
    }
    OnRowLayoutChanging(row, 1, r->GetLineCount(), r->GetCurrentLine());
    const int result = r->ToggleExpand();
    RecalcLayout();
    // Called directly here, while HandleExpandClick posts it; this path also sends the owner no
    // collapse notices.
    OnRowLayoutChanged(row, r->GetExpandState(), r->GetLineCount(), r->GetCurrentLine());
    return result;
}

int CGridWnd::ExpandRow(int row) {
    CGridRow* r = IsDataRow(row) ? GetRow(row) : nullptr;
    if (!r || !m_bRowCollapse) return 0;
    if (r->GetExpandState() != 2) return 1;
    // Noted before the toggle. If the current cell was the collapsed row's first line, it moves
    // afterwards to the row's own current line.
    const bool follow = m_nCurRow == row && m_nCurCol > 1 && m_nCurLine == 0;
    const int col = m_nCurCol;
    OnRowLayoutChanging(row, 2, r->GetLineCount(), r->GetCurrentLine());
    r->ToggleExpand();
    RecalcLayout();
    OnRowLayoutChanged(row, r->GetExpandState(), r->GetLineCount(), r->GetCurrentLine());
    if (follow) SetCurrentCell(row, col, r->GetCurrentLine());
    return 1;
}

// ---- Scroll bars and the wheel ----

int CGridWnd::GetContentRight() const {
    if (m_bRowsAcross) return GetLinesWidth(1);
    const CGridRow* last = GetRow(m_nRows - 1);
    const CGridCell* cell = last ? last->GetCell(m_nCols, 1) : nullptr;
    return cell ? cell->GetRect().right : 0;
}

int CGridWnd::GetContentBottom() const {
    if (m_bRowsAcross) {
        const CGridRow* title = GetRow(0);
        int sum = 0;
        for (int b = 1; title && b <= title->GetBandCount(); ++b)
            if (const CGridCell* cell = title->GetCell(b, 1)) sum += cell->GetHeight();
        return sum;
    }
    const CGridRow* last = GetRow(m_nRows - 1);
    const CGridCell* cell = last ? last->GetCell(2, last->GetLineCount()) : nullptr;
    return cell ? cell->GetRect().bottom : 0;
}

// The first column whose title cells, from column 1 on, cover the overflow.
int CGridWnd::ColumnScrollMax(int overflow) const {
    const CGridRow* title = GetRow(0);
    for (int col = 1; title && col < m_nCols; ++col) {
        const CGridCell* cell = title->GetCell(col + 1, 1);
        const int size = cell ? (m_bRowsAcross ? cell->GetHeight() : cell->GetWidth()) : 0;
        // With an overflow of 130 and widths of 50, 60 and 70, the rest falls to 80 and then 20,
        // which the third column covers, so the answer is 3. If the columns can't cover it, the
        // answer is 0.
        if (size >= overflow) return col;
        overflow -= size;
    }
    return 0;
}

// The global line whose line-title cell first exceeds the remaining overflow.
int CGridWnd::LineScrollMax(int overflow) const {
    int counted = 0;
    for (int row = 0; row < m_nRows; ++row) {
        const CGridRow* r = GetRow(row);
        if (!r) return 0;
        int total = 0;
        // Lines without a size yet count with the default one. The row's total lets whole rows be
        // skipped before single lines are counted.
        for (int line = 0; line < r->GetLineCount(); ++line) total += r->GetLineSize(line) > 0 ? r->GetLineSize(line) : (m_bRowsAcross ? m_nColWidth : kGridLineHeight);
        if (overflow < total) {
            for (int line = 0; line < r->GetLineCount(); ++line) {
                ++counted;
                const int size = r->GetLineSize(line) > 0 ? r->GetLineSize(line) : (m_bRowsAcross ? m_nColWidth : kGridLineHeight);
                // With lines of 20, one in the title row and five in row 1, an overflow of 50
                // leaves 30 after the title and 10 after the next line; the third line exceeds
                // that, so the answer is 3. The test is strict, so an exact fit goes one line
                // further.
                if (size > overflow) return counted;
                overflow -= size;
            }
            return counted;
        }
        overflow -= total;
        counted += r->GetLineCount();
    }
    return counted;
}

CGridWnd::SScrollBar CGridWnd::GetScrollBar(bool vertical) const {
    SScrollBar bar;
    const bool lines = vertical != (m_bRowsAcross != 0);  // which origin this bar moves
    const int contentW = m_bRowsAcross ? GetLinesWidth(m_bShowTitleRow) : GetColumnsWidth();
    const int contentH = m_bRowsAcross ? GetColumnStackHeight() : GetRowsHeight(m_bShowTitleRow);
    const int client = vertical ? m_szClient.cy : m_szClient.cx;
    const int content = vertical ? contentH : contentW;
    // Bar positions count from 0, while the first line is 1 and the first scrolled column is 2.
    // OnScroll adds the same 1 and 2 back.
    const int position = lines ? m_nFirstLine - 1 : m_nFirstCol - 2;
    // A bar stays while the grid is scrolled, even if everything would now fit, or the user
    // couldn't get back to the start.
    if (client >= content && position <= 0) return bar;
    const int overflow = (vertical ? GetContentBottom() : GetContentRight()) - client;
    // The maximum never falls below the present position, so the thumb stays within its range.
    bar.max = std::max(position, lines ? LineScrollMax(overflow) : ColumnScrollMax(overflow));
    bar.pos = position;
    bar.shown = true;
    return bar;
}

int CGridWnd::OnScroll(bool vertical, int code, int thumb) {
    const SScrollBar bar = GetScrollBar(vertical);
    const int pos = ScrollPositionFor(code, bar.pos, thumb, bar.max);
    // A negative position means the scroll code asks for no move.
    if (pos < 0) return 0;
    const bool lines = vertical != (m_bRowsAcross != 0);
    if (lines) {
        if (GetTotalLineCount() <= 0 || pos + 1 == m_nFirstLine) return 0;
        m_nFirstLine = pos + 1;
    } else {
        if (m_nCols <= 0 || pos + 2 == m_nFirstCol) return 0;
        m_nFirstCol = pos + 2;
    }
    RecalcLayout();
    // The open control has to follow its cell, or close if the cell has left above or to the left.
    PlaceOpenEditor();
    return 1;
}

int CGridWnd::OnMouseWheel(int delta) {
    // Small deltas are gathered until they make a full notch; until then nothing scrolls.
    const int notches = m_wheel.Add(delta);
    if (notches == 0) return 0;
    const bool vbar = GetScrollBar(true).shown, hbar = GetScrollBar(false).shown;
    if (!vbar && !hbar) return 0;
    // With one bar the wheel takes that bar's direction and remembers it. With both, the direction
    // chosen by OnMButtonDown holds.
    if (vbar && !hbar) m_bWheelHorz = 0;
    if (hbar && !vbar) m_bWheelHorz = 1;
    const bool vertical = !m_bWheelHorz;
    const int steps = std::abs(notches);
    for (int i = 0; i < steps; ++i) OnScroll(vertical, notches < 0 ? SB_LINEDOWN : SB_LINEUP, 0);
    return 1;
}

int CGridWnd::OnMButtonDown() {
    if (GetScrollBar(true).shown && GetScrollBar(false).shown) m_bWheelHorz = m_bWheelHorz ? 0 : 1;
    return 1;
}

// ---- Frames ----

void CGridWnd::DrawDragFrame(CDC* dc) const {
    // This frame belongs to grids without range selection.
    if (!m_bNoRangeSelect || !m_bSelecting || m_lstDragCells.empty()) return;
    const auto rectOf = [&](const CGridCellAddr& a) { return GetRow(a.row)->GetCell(a.col + 1, a.line + 1)->GetRect(); };
    const CGridCellAddr* first = nullptr;
    const CGridCellAddr* last = nullptr;
    // Looks from both ends for a cell that isn't scrolled out to the left, as a hidden cell has no
    // usable rectangle. The validity test comes first because rectOf follows its pointers
    // unchecked.
    for (const CGridCellAddr& a : m_lstDragCells)
        if (IsValidCell(a.row, a.col, a.line) && rectOf(a).left >= 0) { first = &a; break; }
    for (auto it = m_lstDragCells.rbegin(); it != m_lstDragCells.rend(); ++it)
        if (IsValidCell(it->row, it->col, it->line) && rectOf(*it).left >= 0) { last = &*it; break; }
    if (!first || !last) return;
    CRect a = rectOf(*first), b = rectOf(*last);
    if (b.top < a.top || (b.top == a.top && b.left < a.left)) std::swap(a, b);
    // The two ends must share a row or a column of cells, or one rectangle would take in cells
    // outside the run.
    if (a.left != b.left && a.top != b.top) return;
    CPen pen(PS_SOLID, 3, RGB(0, 0, 0));
    CPen* old = dc->SelectObject(&pen);
    const CPoint corners[] = {{a.left, a.top}, {b.right, a.top}, {b.right, b.bottom}, {a.left, b.bottom}, {a.left, a.top}};
    dc->Polyline(corners, 5);
    // The old pen must be back in the device context before the local one is destroyed.
    dc->SelectObject(old);
}

void CGridWnd::DrawSelectionFrame(CDC* dc) {
    // Emptied first, so each early return leaves no frame behind from the last drawing.
    m_rcSelFrame = CRect();
    if (!HasRangeFrame()) return;
    const CGridCellAddr f = m_lstSel[0], t = m_lstSel[1];
    if (!IsValidCell(f.row, f.col, f.line) || !IsValidCell(t.row, t.col, t.line)) return;
    // The four flags stand for left, top, right and bottom. All start on, and a side is switched
    // off when the range goes on beyond what is visible.
    std::fill(std::begin(m_bSelEdge), std::end(m_bSelEdge), 1);
    const CRect first = GetRow(f.row)->GetCell(f.col + 1, f.line + 1)->GetRect();
    const CRect last = GetRow(t.row)->GetCell(t.col + 1, t.line + 1)->GetRect();
    CPoint a = first.TopLeft();
    const CPoint b(last.right, last.bottom);
    if (a.x < 0 || a.y < 0) {
        const int lineSteps = GetGlobalLineIndex(t.row, t.line) - GetGlobalLineIndex(f.row, f.line);
        const int colSteps = t.col - f.col;
        // The hidden first cell is placed by stepping back from the last one by that cell's size.
        // With the last at 180, four columns on and a width of 60, it comes to -60; if the corner
        // ends at 90, the frame starts at 90 and its left side isn't drawn.
        a = CPoint(last.left - (m_bRowsAcross ? lineSteps : colSteps) * last.Width(),
                   last.top - (m_bRowsAcross ? colSteps : lineSteps) * last.Height());
        const CGridCell* corner = GetRow(0) ? GetRow(0)->GetCell(2, 1) : nullptr;
        const CPoint limit = corner ? CPoint(std::max(0, corner->GetRect().right), std::max(0, corner->GetRect().bottom))
                                    : CPoint(0, 0);
        if (a.x < limit.x) a.x = limit.x, m_bSelEdge[0] = 0;
        if (a.y < limit.y) a.y = limit.y, m_bSelEdge[1] = 0;
    }
    if (b.x > m_szClient.cx) m_bSelEdge[2] = 0;
    if (b.y > m_szClient.cy) m_bSelEdge[3] = 0;
    // The last cell has scrolled away above or to the left, so nothing of the range is left to
    // frame.
    if (b.x <= 0 || b.y <= 0) return;
    m_rcSelFrame = CRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
    if (m_rcSelFrame.IsRectEmpty()) return;
    const CRect r(m_rcSelFrame.left + 1, m_rcSelFrame.top + 1, m_rcSelFrame.right + 1, m_rcSelFrame.bottom + 1);
    CPen pen(PS_DOT, 3, RGB(0, 0, 0));
    CPen* old = dc->SelectObject(&pen);
    if (m_bSelEdge[0]) dc->MoveTo(r.left, r.top), dc->LineTo(r.left, r.bottom);
    if (m_bSelEdge[1]) dc->MoveTo(r.left, r.top), dc->LineTo(r.right, r.top);
    if (m_bSelEdge[2]) dc->MoveTo(r.right, r.bottom), dc->LineTo(r.right, r.top);
    if (m_bSelEdge[3]) dc->MoveTo(r.right, r.bottom), dc->LineTo(r.left, r.bottom);
    dc->SelectObject(old);
}
