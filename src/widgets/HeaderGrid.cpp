/*
 * Keeps a table of text cells under a fixed header row and column, paints it, and turns mouse, key
 * and scroll input into changes of one current cell and its in-place control. Sizes, flags, texts
 * and values sit in parallel arrays that each insert, delete and growth must keep in step.
 * GetCellRect turns the sizes and the scroll position into client rectangles, on which painting,
 * hit tests and the placing of the control rest. Typed text lives in m_inPlace alone: nothing here
 * writes it into the table, so an owner that wants it kept must store it, at the latest while it
 * hears the cell being left.
 */
#include "widgets/HeaderGrid.h"

#include "platform/Dc.h"
#include "platform/SysColors.h"
#include "platform/TextMetrics.h"
#include "settings/ViewSettings.h"
#include "widgets/grid/GridWnd.h"

#include <algorithm>

namespace {

// What no cell covers: the light grey of the window's background brush.
constexpr COLORREF kHeaderGroundColor = RGB(192, 192, 192);
// A border is hit this far left of it and this far right.
constexpr int kHeaderBorderLeft = 3;
constexpr int kHeaderBorderRight = 1;

// upper_bound gives the place after any equal text, so a duplicate is kept: adding b to a, b, c
// makes a, b, b, c. The list must already be sorted.
void AddHeaderChoice(std::vector<std::string>* list, const std::string& text) {
    list->insert(std::upper_bound(list->begin(), list->end(), text), text);
}

}  // namespace

// A negative index is ignored. On an empty table, SetCell(2, 3) makes 3 rows and 4 columns, the
// other cells empty with value 0.
void CHeaderGridWnd::SetCell(int row, int col, const std::string& text, UINT value) {
    if (row < 0 || col < 0) return;
    // Read before the loops, because after them the cell always exists. Growth moves the table's
    // outline, so it needs a full repaint and not just one cell's.
    const bool grows = !IsCell(row, col);
    while (RowCount() <= row) {
        m_arrRowHeights.push_back(kHeaderRowHeight);
        m_arrRowFlags.push_back(0);
        m_arrTexts.emplace_back(static_cast<std::size_t>(ColumnCount()));
        m_arrValues.emplace_back(static_cast<std::size_t>(ColumnCount()), 0u);
    }
    while (ColumnCount() <= col) {
        m_arrColWidths.push_back(kHeaderColumnWidth);
        m_arrColFlags.push_back(0);
    }
    // Old and new rows are brought to the final column count here; the rows added above were made
    // with the count from before the columns grew.
    for (std::size_t r = 0; r < m_arrTexts.size(); ++r) {
        m_arrTexts[r].resize(static_cast<std::size_t>(ColumnCount()));
        m_arrValues[r].resize(static_cast<std::size_t>(ColumnCount()), 0u);
    }
    m_arrTexts[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] = text;
    m_arrValues[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] = value;
    // The in-place control holds its own copy of the text, so a write to the current cell replaces
    // what was typed there. The serial marks that the copy changed from the program's side.
    if (row == m_nCurRow && col == m_nCurCol) {
        m_inPlace.text = text;
        ++m_nInPlaceSerial;
    }
    if (grows) Repaint();
    else InvalidateCell(row, col);
}

void CHeaderGridWnd::InvalidateCell(int row, int col, bool) {
    const CRect r = GetCellRect(row, col);
    // A cell scrolled away or outside the table has an empty rectangle, and one starting at or
    // past the client's right or bottom edge shows nothing, so neither asks for a repaint.
    if (r.IsRectEmpty() || r.left >= m_szClient.cx || r.top >= m_szClient.cy) return;
    if (m_fnRepaintRect) m_fnRepaintRect(r);
    else Repaint();
}

// Either output may be null. The text is the stored one, not what is being typed; GetEditText
// gives that.
int CHeaderGridWnd::GetCell(int row, int col, std::string* text, UINT* value) const {
    if (!IsCell(row, col)) return 0;
    if (text) *text = m_arrTexts[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
    if (value) *value = m_arrValues[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
    return 1;
}

int CHeaderGridWnd::GetSize(int* rows, int* cols) const {
    if (rows) *rows = RowCount();
    if (cols) *cols = ColumnCount();
    return ColumnCount();
}

// Height and flag are replaced together, so to change one, pass the current value of the other.
// kHeaderMinSize limits only dragging; a height of 0 gives the row's cells empty rectangles, which
// hides them.
void CHeaderGridWnd::SetRowFormat(int row, int height, int flag) {
    if (row < 0 || row >= RowCount()) return;
    m_arrRowHeights[static_cast<std::size_t>(row)] = height;
    m_arrRowFlags[static_cast<std::size_t>(row)] = flag;
    PlaceInPlace();
    Repaint();
}

void CHeaderGridWnd::SetColumnFormat(int col, int width, int flag) {
    if (col < 0 || col >= ColumnCount()) return;
    m_arrColWidths[static_cast<std::size_t>(col)] = width;
    m_arrColFlags[static_cast<std::size_t>(col)] = flag;
    PlaceInPlace();
    Repaint();
}

int CHeaderGridWnd::GetRowHeight(int row) const {
    return row >= 0 && row < RowCount() ? m_arrRowHeights[static_cast<std::size_t>(row)] : 0;
}
int CHeaderGridWnd::GetColumnWidth(int col) const {
    return col >= 0 && col < ColumnCount() ? m_arrColWidths[static_cast<std::size_t>(col)] : 0;
}
// An index outside the table reads as 0, which is not kHeaderEditable, so such a row counts as not
// editable.
int CHeaderGridWnd::GetRowFlag(int row) const {
    return row >= 0 && row < RowCount() ? m_arrRowFlags[static_cast<std::size_t>(row)] : 0;
}
int CHeaderGridWnd::GetColumnFlag(int col) const {
    return col >= 0 && col < ColumnCount() ? m_arrColFlags[static_cast<std::size_t>(col)] : 0;
}

void CHeaderGridWnd::InsertRow(int index, int height, int flag) {
    // Only an existing position or the end: the row arrays stay one per row.
    if (index < 0 || index > RowCount()) return;
    // The index follows the current cell as it is pushed down: with row 3 current, an insert at 2
    // or at 3 makes it row 4.
    if (m_nCurRow >= 0 && m_nCurRow >= index) ++m_nCurRow;
    const auto at = static_cast<std::size_t>(index);
    m_arrRowHeights.insert(m_arrRowHeights.begin() + index, height);
    m_arrRowFlags.insert(m_arrRowFlags.begin() + index, flag);
    m_arrTexts.insert(m_arrTexts.begin() + static_cast<std::ptrdiff_t>(at),
                      std::vector<std::string>(static_cast<std::size_t>(ColumnCount())));
    m_arrValues.insert(m_arrValues.begin() + static_cast<std::ptrdiff_t>(at),
                       std::vector<UINT>(static_cast<std::size_t>(ColumnCount()), 0u));
    Repaint();
    PlaceInPlace();
}

void CHeaderGridWnd::DeleteRow(int index) {
    if (index < 0 || index >= RowCount()) return;
    // Deleting the current row leaves no current cell, and the owner is not told. A deletion above
    // moves the index up by one; if that gives 0, as when row 0 goes while row 1 is current, the
    // cell has become a header and is dropped too.
    if (m_nCurRow >= 0) {
        if (index == m_nCurRow) m_nCurRow = m_nCurCol = -1;
        else if (index < m_nCurRow && --m_nCurRow < 1) m_nCurRow = m_nCurCol = -1;
    }
    m_arrRowHeights.erase(m_arrRowHeights.begin() + index);
    m_arrRowFlags.erase(m_arrRowFlags.begin() + index);
    m_arrTexts.erase(m_arrTexts.begin() + index);
    m_arrValues.erase(m_arrValues.begin() + index);
    // If the first scrolled row is the one deleted, the view steps back one row but never onto the
    // header: 4 becomes 3, 1 stays 1.
    if (index == m_nFirstRow) m_nFirstRow = std::max(1, m_nFirstRow - 1);
    Repaint();
    // Also closes the control when no current cell is left, since the cell -1, -1 has an empty
    // rectangle and so is not visible.
    PlaceInPlace();
}

void CHeaderGridWnd::InsertColumn(int index, int width, int flag) {
    if (index < 0 || index > ColumnCount()) return;
    if (m_nCurCol >= 0 && m_nCurCol >= index) ++m_nCurCol;
    m_arrColWidths.insert(m_arrColWidths.begin() + index, width);
    m_arrColFlags.insert(m_arrColFlags.begin() + index, flag);
    // Each row stores its own cells, so each must take the new one at the same index to stay as
    // long as m_arrColWidths.
    for (std::size_t r = 0; r < m_arrTexts.size(); ++r) {
        m_arrTexts[r].insert(m_arrTexts[r].begin() + index, std::string());
        m_arrValues[r].insert(m_arrValues[r].begin() + index, 0u);
    }
    Repaint();
    PlaceInPlace();
}

void CHeaderGridWnd::DeleteColumn(int index) {
    if (index < 0 || index >= ColumnCount()) return;
    if (m_nCurCol >= 0) {
        if (index == m_nCurCol) m_nCurRow = m_nCurCol = -1;
        else if (index < m_nCurCol && --m_nCurCol < 1) m_nCurRow = m_nCurCol = -1;
    }
    m_arrColWidths.erase(m_arrColWidths.begin() + index);
    m_arrColFlags.erase(m_arrColFlags.begin() + index);
    for (std::size_t r = 0; r < m_arrTexts.size(); ++r) {
        m_arrTexts[r].erase(m_arrTexts[r].begin() + index);
        m_arrValues[r].erase(m_arrValues[r].begin() + index);
    }
    if (index == m_nFirstCol) m_nFirstCol = std::max(1, m_nFirstCol - 1);
    Repaint();
    PlaceInPlace();
}

// The outputs are written even when there is no current cell; they are then -1 and the result is
// 0.
int CHeaderGridWnd::GetCurrentCell(int* row, int* col) const {
    if (row) *row = m_nCurRow;
    if (col) *col = m_nCurCol;
    return m_nCurRow != -1 && m_nCurCol != -1 ? 1 : 0;
}

// The corner cell 0, 0 belongs to no region, so it never gets an in-place control.
CHeaderGridWnd::ERegion CHeaderGridWnd::RegionOf(int row, int col) const {
    if (row == 0 && col > 0) return REGION_HEADER_ROW;
    if (col == 0 && row > 0) return REGION_HEADER_COLUMN;
    return row > 0 && col > 0 ? REGION_BODY : REGION_NONE;
}

// Header cells stay at the left or top edge whatever the scroll; the others follow the header,
// summed from the first scrolled one. With all columns 70 wide and m_nFirstCol 3, column 4 starts
// at 70 + 70 = 140, while columns 1 and 2 are empty. The result is not cut to the client area.
CRect CHeaderGridWnd::GetCellRect(int row, int col) const {
    if (!IsCell(row, col)) return CRect();
    if ((row > 0 && row < m_nFirstRow) || (col > 0 && col < m_nFirstCol)) return CRect();
    int left = 0, top = 0;
    if (col > 0) {
        left = GetColumnWidth(0);
        for (int c = m_nFirstCol; c < col; ++c) left += GetColumnWidth(c);
    }
    if (row > 0) {
        top = GetRowHeight(0);
        for (int r = m_nFirstRow; r < row; ++r) top += GetRowHeight(r);
    }
    return CRect(left, top, left + GetColumnWidth(col), top + GetRowHeight(row));
}

// Visible means whole: a cell cut by the right or bottom edge does not count.
bool CHeaderGridWnd::IsCellVisible(int row, int col) const {
    const CRect r = GetCellRect(row, col);
    return !r.IsRectEmpty() && r.right <= m_szClient.cx && r.bottom <= m_szClient.cy;
}

// Must run after anything that moves cells. Closing is one-way: the cell stays current, but
// scrolling it back does not reopen the control, as only OpenAt sets a region.
void CHeaderGridWnd::PlaceInPlace() {
    if (m_inPlace.region == REGION_NONE) return;
    if (!IsCellVisible(m_nCurRow, m_nCurCol)) {
        m_inPlace.region = REGION_NONE;
        return;
    }
    const CRect cell = GetCellRect(m_nCurRow, m_nCurCol);
    // In the body the control stops one pixel short at the right and bottom, where DrawCellGround
    // draws the grid lines. In a header it is kDropListHeight tall, whatever the row's height.
    m_inPlace.rect = m_inPlace.region == REGION_BODY
                         ? CRect(cell.left, cell.top, cell.right - 1, cell.bottom - 1)
                         : CRect(cell.left, cell.top, cell.right - 1, cell.top + kDropListHeight);
}

// The cell must exist, as the indexes are used unchecked, and the editable flags are not looked
// at. The rectangle is only right for the present scroll position, so callers that scroll
// afterwards call PlaceInPlace.
void CHeaderGridWnd::OpenAt(int row, int col) {
    m_nCurRow = row, m_nCurCol = col;
    m_inPlace.region = RegionOf(row, col);
    m_inPlace.text = m_arrTexts[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
    ++m_nInPlaceSerial;
    const CRect cell = GetCellRect(row, col);
    m_inPlace.rect = m_inPlace.region == REGION_BODY
                         ? CRect(cell.left, cell.top, cell.right - 1, cell.bottom - 1)
                         : CRect(cell.left, cell.top, cell.right - 1, cell.top + kDropListHeight);
}

void CHeaderGridWnd::ScrollIntoView(int row, int col) {
    // Steps one row at a time until the cell shows whole or is itself the first, which ends the
    // loop for a cell larger than the client. With rows 22 high, a client height of 100 and the
    // column in view, row 10 is reached with first row 8: its bottom is then 22 + 3 * 22 = 88.
    while (row > 0 && !IsCellVisible(row, std::max(col, 0)) && m_nFirstRow != row) {
        const int next = m_nFirstRow + (row > m_nFirstRow ? 1 : -1);
        if (next < 1 || next >= RowCount()) break;
        m_nFirstRow = next;
    }
    while (col > 0 && !IsCellVisible(std::max(row, 0), col) && m_nFirstCol != col) {
        const int next = m_nFirstCol + (col > m_nFirstCol ? 1 : -1);
        if (next < 1 || next >= ColumnCount()) break;
        m_nFirstCol = next;
    }
    Repaint();
}

// Unlike MoveTo, this does not stop at the cell that is already current; OnEnter relies on that.
void CHeaderGridWnd::SetCurrentCell(int row, int col) {
    if (!IsCell(row, col) || (row == 0 && col == 0)) return;
    // Comes before OpenAt, while the current cell and the edit text are still those of the cell
    // being left.
    NotifyLeaving();
    OpenAt(row, col);
    ScrollIntoView(row, col);
    PlaceInPlace();
    NotifyEntered();
}

int CHeaderGridWnd::FindBorder(int x, int y, bool columns) const {
    // Column borders are found only within the header row's height, and row borders only within
    // the header column's width.
    if (columns ? y >= GetRowHeight(0) : x >= GetColumnWidth(0)) return -1;
    const int count = columns ? ColumnCount() : RowCount();
    const int first = columns ? m_nFirstCol : m_nFirstRow;
    const int at = columns ? x : y;
    for (int i = 0; i < count; ++i) {
        // A scrolled-away column has an empty rectangle with its edge at 0, which would otherwise
        // be hit at the client's left side.
        if (i > 0 && i < first) continue;
        const CRect r = columns ? GetCellRect(0, i) : GetCellRect(i, 0);
        const int edge = columns ? r.right : r.bottom;
        // An edge at 100 is hit from 97 to 101, both included. Where two such zones overlap, the
        // lower index wins.
        if (at >= edge - kHeaderBorderLeft && at <= edge + kHeaderBorderRight) return i;
    }
    return -1;
}

// Row and column are found independently, so a point level with row 2 but right of the last column
// gives row 2 and column -1. Callers must test both.
void CHeaderGridWnd::HitCell(int x, int y, int* row, int* col) const {
    *row = *col = -1;
    for (int c = 0; c < ColumnCount(); ++c) {
        const CRect r = GetCellRect(0, c);
        if (!r.IsRectEmpty() && x >= r.left && x < r.right) *col = c;
    }
    for (int rr = 0; rr < RowCount(); ++rr) {
        const CRect r = GetCellRect(rr, 0);
        if (!r.IsRectEmpty() && y >= r.top && y < r.bottom) *row = rr;
    }
}

int CHeaderGridWnd::OnLButtonDown(int x, int y) {
    if (RowCount() == 0 || ColumnCount() == 0 || IsResizing()) return 0;
    const int colBorder = FindBorder(x, y, true);
    // Rows are tried only when no column border was hit, so a drag near the corner resizes one
    // thing only.
    const int rowBorder = colBorder < 0 ? FindBorder(x, y, false) : -1;
    if (colBorder >= 0 || rowBorder >= 0) {
        m_bColResize = colBorder >= 0;
        m_bRowResize = rowBorder >= 0;
        m_nResizeIndex = m_bColResize ? colBorder : rowBorder;
        // The size and point at the press are kept, and each move is measured from them, so steps
        // lost at the smallest size do not add up.
        m_nResizeStartSize = m_bColResize ? GetColumnWidth(colBorder) : GetRowHeight(rowBorder);
        m_ptResizeStart = CPoint(x, y);
        return 1;
    }
    return ChooseCellAt(x, y);
}

int CHeaderGridWnd::ChooseCellAt(int x, int y) {
    int row, col;
    HitCell(x, y, &row, &col);
    // A click on the current cell sends no notices and leaves the typed text alone.
    const bool differs = row != m_nCurRow || col != m_nCurCol;
    if (m_nCurRow >= 0 && m_nCurCol >= 0 && differs) NotifyLeaving();
    // The owner has already heard that the old cell is being left, even if the subclass now takes
    // the click and the current cell stays.
    if (differs && OnCellClick(row, col)) {
        NotifyEntered();
    } else if (differs) {
        // Both the row's and the column's flag must allow editing, and for a header cell this
        // includes the flag of row 0 or column 0 itself. Otherwise the clicked cell does not
        // become current: no cell is.
        if (row < 0 || col < 0 || (row == 0 && col == 0) || GetRowFlag(row) != kHeaderEditable ||
            GetColumnFlag(col) != kHeaderEditable) {
            m_inPlace = SInPlace();
            m_nCurRow = m_nCurCol = -1;
        } else {
            OpenAt(row, col);
        }
        NotifyEntered();
    }
    Repaint();
    return 1;
}

// Only ends the drag; the size was already applied by the moves.
int CHeaderGridWnd::OnLButtonUp(int, int) {
    m_bRowResize = m_bColResize = 0;
    return 1;
}

int CHeaderGridWnd::OnMouseMove(int x, int y) {
    if (IsResizing()) {
        const int along = m_bColResize ? x - m_ptResizeStart.x : y - m_ptResizeStart.y;
        // A 70-wide column pressed at x = 200 and dragged to 120 would be -10 wide, so it gets 10.
        const int size = std::max(kHeaderMinSize, m_nResizeStartSize + along);
        // The pointer stays on the border it drags: back to where the smallest size puts it.
        if (m_nResizeStartSize + along < kHeaderMinSize && m_fnMovePointer) {
            // In the same example stop is 10 - 70 = -60, which puts the pointer at x = 140, where
            // the border reaches its limit.
            const int stop = kHeaderMinSize - m_nResizeStartSize;
            m_fnMovePointer(m_bColResize ? CPoint(m_ptResizeStart.x + stop, y) : CPoint(x, m_ptResizeStart.y + stop));
        }
        std::vector<int>& sizes = m_bColResize ? m_arrColWidths : m_arrRowHeights;
        // The index is checked again because rows and columns can be deleted during a drag. An
        // unchanged size skips the repaint.
        if (m_nResizeIndex >= 0 && m_nResizeIndex < static_cast<int>(sizes.size()) &&
            sizes[static_cast<std::size_t>(m_nResizeIndex)] != size) {
            sizes[static_cast<std::size_t>(m_nResizeIndex)] = size;
            PlaceInPlace();
            Repaint();
        }
        return 1;
    }
    // Reached only without a drag, so the resize cursor stays for as long as a border is held.
    m_nCursor = 0;
    if (RowCount() == 0 || ColumnCount() == 0) return 0;
    if (FindBorder(x, y, true) >= 0) m_nCursor = IDC_HEADER_COLUMN_RESIZE;
    else if (FindBorder(x, y, false) >= 0) m_nCursor = IDC_HEADER_ROW_RESIZE;
    return 1;
}

// Expects a cell inside the table, which the four moves below guarantee. It scrolls before placing
// the control, since a control whose cell is not wholly visible would be closed.
int CHeaderGridWnd::MoveTo(int row, int col) {
    if (row == m_nCurRow && col == m_nCurCol) return 0;
    NotifyLeaving();
    OpenAt(row, col);
    ScrollIntoView(row, col);
    PlaceInPlace();
    NotifyEntered();
    return 1;
}

// Goes round columns 1 to the last, skipping the header and those not editable. With 5 columns, 4
// % 4 + 1 wraps from 4 to 1. A current column above 0 means at least two columns, so the divisor
// is not 0. The result is 0 once the search is back where it began.
int CHeaderGridWnd::MoveRight() {
    if (m_nCurRow < 0 || m_nCurCol <= 0) return 0;
    for (int c = m_nCurCol % (ColumnCount() - 1) + 1; c != m_nCurCol; c = c % (ColumnCount() - 1) + 1)
        if (GetColumnFlag(c) == kHeaderEditable) return MoveTo(m_nCurRow, c);
    return 0;
}

// The same circle backwards: column 1 is followed by the last one.
int CHeaderGridWnd::MoveLeft() {
    if (m_nCurRow < 0 || m_nCurCol <= 0) return 0;
    const int last = ColumnCount() - 1;
    for (int c = m_nCurCol > 1 ? m_nCurCol - 1 : last; c != m_nCurCol; c = c > 1 ? c - 1 : last)
        if (GetColumnFlag(c) == kHeaderEditable) return MoveTo(m_nCurRow, c);
    return 0;
}

// Works in the header column too, which is how Tab walks it, but not in the header row. Only the
// row's flag is tested.
int CHeaderGridWnd::MoveDown() {
    if (m_nCurCol < 0 || m_nCurRow <= 0) return 0;
    for (int r = m_nCurRow % (RowCount() - 1) + 1; r != m_nCurRow; r = r % (RowCount() - 1) + 1)
        if (GetRowFlag(r) == kHeaderEditable) return MoveTo(r, m_nCurCol);
    return 0;
}

int CHeaderGridWnd::MoveUp() {
    if (m_nCurCol < 0 || m_nCurRow <= 0) return 0;
    const int last = RowCount() - 1;
    for (int r = m_nCurRow > 1 ? m_nCurRow - 1 : last; r != m_nCurRow; r = r > 1 ? r - 1 : last)
        if (GetRowFlag(r) == kHeaderEditable) return MoveTo(r, m_nCurCol);
    return 0;
}

// With no current cell the column is -1, and the left and right moves answer 0.
int CHeaderGridWnd::OnTab(bool back) {
    if (m_nCurCol == 0) return back ? MoveUp() : MoveDown();
    return back ? MoveLeft() : MoveRight();
}

int CHeaderGridWnd::OnEnter() {
    // In the header column MoveRight answers 0, so Return takes and reopens the same cell there.
    if (MoveRight()) return 1;
    if (m_inPlace.region == REGION_NONE || !IsCell(m_nCurRow, m_nCurCol)) return 0;
    // The cell left and entered again: its edit is taken and reopened.
    SetCurrentCell(m_nCurRow, m_nCurCol);
    Repaint();
    return 1;
}

// The table's cell is left as it was. The serial does not rise, because the text came from the
// control itself.
int CHeaderGridWnd::OnInPlaceText(const std::string& text) {
    m_inPlace.text = text;
    if (m_pOwner) m_pOwner->OnHeaderTextChanged(this);
    return 1;
}

int CHeaderGridWnd::OnEscape() {
    if (m_inPlace.region == REGION_NONE || !IsCell(m_nCurRow, m_nCurCol)) return 0;
    // Put back before the owner is told, so an owner that stores GetEditText on leaving stores the
    // old text.
    m_inPlace.text = m_arrTexts[static_cast<std::size_t>(m_nCurRow)][static_cast<std::size_t>(m_nCurCol)];
    NotifyLeaving();
    m_inPlace = SInPlace();
    // Cleared only after the leaving notice, which still needs the cell; the entered notice below
    // then reports no current cell.
    m_nCurRow = m_nCurCol = -1;
    ++m_nInPlaceSerial;
    NotifyEntered();
    Repaint();
    return 1;
}

int CHeaderGridWnd::FitWidth(const std::vector<std::string>& texts, int least) {
    // The cell's text stands 1 pixel in from each side; a few pixels more
    // keep it off the raised edge.
    constexpr int kTextMargin = 8;
    const LOGFONT font = CellFont();
    // An empty list gives `least`. A text 50 pixels wide with `least` 40 gives 58.
    int width = least;
    for (const std::string& text : texts)
        width = std::max(width, static_cast<int>(GetScreenTextMetrics().GetTextExtent(font, text).cx) + kTextMargin);
    return width;
}

CHeaderGridWnd::SScrollBar CHeaderGridWnd::GetScrollBar(bool vertical) const {
    SScrollBar bar;
    int height = 0, width = 0;
    for (int h : m_arrRowHeights) height += h;
    for (int w : m_arrColWidths) width += w;
    const int first = vertical ? m_nFirstRow : m_nFirstCol;
    // Once scrolled, the bar stays even if the whole table would fit, so that the user can scroll
    // back.
    const bool needed = (vertical ? m_szClient.cy < height : m_szClient.cx < width) || first > 1;
    if (!needed) return bar;
    bar.shown = true;
    // Positions count from the first row or column after the header: 10 rows give a max of 8,
    // which stands for row 9 as the first.
    bar.max = std::max(0, (vertical ? RowCount() : ColumnCount()) - 2);
    bar.pos = first - 1;
    return bar;
}

int CHeaderGridWnd::OnScroll(bool vertical, int code, int thumb) {
    const SScrollBar bar = GetScrollBar(vertical);
    const int pos = ScrollPositionFor(code, bar.pos, thumb, bar.max);
    // A negative position means there is nothing to do.
    if (pos < 0) return 0;
    // A reference, so the assignment below changes the member for the chosen direction.
    int& first = vertical ? m_nFirstRow : m_nFirstCol;
    if (pos + 1 == first) return 0;
    first = pos + 1;
    PlaceInPlace();
    Repaint();
    return 1;
}

void CHeaderGridWnd::Paint(CDC* dc) {
    if (!dc) return;
    dc->FillSolidRect(CRect(0, 0, m_szClient.cx, m_szClient.cy), kHeaderGroundColor);
    // Rows and columns scrolled away need no separate test, as their rectangles are empty.
    for (int row = 0; row < RowCount(); ++row) {
        for (int col = 0; col < ColumnCount(); ++col) {
            const CRect r = GetCellRect(row, col);
            if (r.IsRectEmpty() || r.left >= m_szClient.cx || r.top >= m_szClient.cy) continue;
            DrawCell(dc, row, col, r, m_arrTexts[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)],
                     m_arrValues[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)]);
        }
    }
}

void CHeaderGridWnd::DrawCellGround(CDC* dc, const CRect& rect, bool header, COLORREF fill) {
    dc->FillSolidRect(rect, fill);
    // Each edge is one polyline, so its corner pixel is drawn once and the
    // end pixel of each run is left to the next edge.
    const auto edge = [dc](COLORREF colour, const CPoint (&points)[3]) {
        CPen pen(PS_SOLID, 1, colour);
        CPen* old = dc->SelectObject(&pen);
        dc->MoveTo(points[0]);
        dc->LineTo(points[1]);
        dc->LineTo(points[2]);
        // The old pen goes back before the new one is destroyed at the end of the lambda; GDI does
        // not delete a pen that is still selected.
        dc->SelectObject(old);
    };
    const int l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
    if (header) {
        // LineTo leaves out its end point, so lines run one pixel past the last one wanted, as
        // with t - 1 below.
        edge(GetSysColor(COLOR_WINDOW), {CPoint(l, b - 2), CPoint(l, t), CPoint(r - 1, t)});
        edge(GetSysColor(COLOR_GRAYTEXT), {CPoint(l + 1, b - 2), CPoint(r - 2, b - 2), CPoint(r - 2, t - 1)});
    }
    // Drawn for every cell, in the outermost pixels. In a cell from 0, 0 to 70, 22 the grid lines
    // take row 21 and column 69, and a header's grey edge lies just inside, on row 20 and column
    // 68.
    edge(GetSysColor(COLOR_WINDOWTEXT), {CPoint(l, b - 1), CPoint(r - 1, b - 1), CPoint(r - 1, t - 1)});
}

void CHeaderGridWnd::ClearRowHeaderChoices() {
    m_rowHeaderChoices.clear();
    // Rises with each call, even if the list was already empty, so a new number does not prove
    // that the contents differ.
    ++m_nChoiceSerial;
    Repaint();
}

void CHeaderGridWnd::AddRowHeaderChoice(const std::string& text) {
    AddHeaderChoice(&m_rowHeaderChoices, text);
    ++m_nChoiceSerial;
    Repaint();
}

void CHeaderGridWnd::ClearColumnHeaderChoices() {
    m_columnHeaderChoices.clear();
    ++m_nChoiceSerial;
    Repaint();
}

void CHeaderGridWnd::AddColumnHeaderChoice(const std::string& text) {
    AddHeaderChoice(&m_columnHeaderChoices, text);
    ++m_nChoiceSerial;
    Repaint();
}

LOGFONT CHeaderGridWnd::CellFont() {
    LOGFONT font{};
    // A negative height asks GDI for the height of the characters, without the internal leading.
    // FitWidth measures with this same font, so its widths match what DrawCell draws.
    font.lfHeight = -13;
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    font.SetFaceName(g_TextToolFont.lfFaceName);
    return font;
}

void CHeaderGridWnd::DrawChoice(CDC* dc, const CRect& rect, const std::string& text, bool selected, bool focus) {
    const COLORREF ground = GetSysColor(selected ? COLOR_ACTIVECAPTION : COLOR_WINDOW);
    dc->FillSolidRect(rect, ground);
    LOGFONT face = CellFont();
    face.lfHeight = -10;
    CFont font;
    font.CreateFontIndirect(&face);
    CFont* old = dc->SelectObject(&font);
    dc->SetBkMode(OPAQUE);
    dc->SetBkColor(ground);
    dc->SetTextColor(GetSysColor(selected ? COLOR_WINDOW : COLOR_WINDOWTEXT));
    dc->DrawText(text, CRect(rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1),
                 DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    // The font must be out of the device context before it is destroyed on return. Text colour,
    // background colour and mode are not restored, so the caller sets its own.
    dc->SelectObject(old);
    if (focus) {
        dc->SetBkColor(RGB(255, 255, 255));
        dc->DrawFocusRect(rect);
    }
}

// The value is not used here but is passed so that an override can draw by it.
void CHeaderGridWnd::DrawCell(CDC* dc, int row, int col, const CRect& rect, const std::string& text, UINT) {
    // The corner cell is drawn as a header, although RegionOf gives it no region.
    const bool header = row == 0 || col == 0;
    DrawCellGround(dc, rect, header, GetSysColor(header ? COLOR_MENU : COLOR_WINDOW));
    const LOGFONT face = CellFont();
    CFont font;
    font.CreateFontIndirect(&face);
    CFont* old = dc->SelectObject(&font);
    // The text is drawn over the fill just made, without a background box of its own.
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
    dc->DrawText(text, CRect(rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1),
                 DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc->SelectObject(old);
}
