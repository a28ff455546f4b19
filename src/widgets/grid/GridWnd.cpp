/*
 * Keeps the settings of a grid whose rows hold several lines, builds CGridRow objects from them,
 * places those end to end and paints them. Settings sit in arrays with one entry per row or
 * column: Setup fills them, BuildRows makes rows from them, and RecalcLayout chains the row
 * rectangles, allows for scrolling and puts the recorded cell kinds back. Row 0 is the title row;
 * data rows start at 1. Methods that work on live rows go through GetRow and so need BuildRows to
 * have run.
 */
#include "widgets/grid/GridWnd.h"

#include "platform/Dc.h"
#include "platform/Text.h"

#include <algorithm>

namespace {

// A col0Kind of -1 makes SetGridStyle leave column 0 with the kind it already has; col1Kind has no
// such value and is passed on for each style.
struct GridStyleRow {
    int rowsAcross;
    int manyRows;
    int col0Kind;  // -1: unchanged
    int col1Kind;
};

// Styles 100 to 107: layout, whether there are many rows, and the default
// kinds of the title and line-title columns.
constexpr GridStyleRow kGridStyles[] = {
    {1, 1, CELL_HEAD_COMBO, CELL_TITLE_COMBO}, {1, 1, CELL_READ_ONLY, CELL_READ_ONLY},
    {1, 0, -1, CELL_TITLE_COMBO},              {1, 0, -1, CELL_READ_ONLY},
    {0, 1, CELL_HEAD_COMBO, CELL_TITLE_COMBO}, {0, 1, CELL_READ_ONLY, CELL_READ_ONLY},
    {0, 0, -1, CELL_TITLE_COMBO},              {0, 0, -1, CELL_READ_ONLY},
};

}  // namespace

// Kinds run from 0 to CELL_READ_ONLY with CELL_UNUSED as a hole, so a kind numbered above
// CELL_READ_ONLY is refused until this bound moves. The -1 that the kind getters return for a bad
// column fails too.
bool IsValidCellKind(int kind) { return kind >= 0 && kind <= CELL_READ_ONLY && kind != CELL_UNUSED; }

CGridWnd::CGridWnd() {
    // A negative height asks for character height instead of cell height. CreateRow hands m_lfFont
    // to the rows only while m_bCustomFont is set, so this default does not reach them.
    m_lfFont.lfHeight = -13;
    m_lfFont.SetFaceName("MS Sans Serif");
    ResetCursorState();
}

CGridWnd::~CGridWnd() = default;

void CGridWnd::ResetCursorState() {
    m_nFirstCol = 2;
    m_nFirstLine = 1;
    // -1 stands for none: GetRow refuses it, so GetCurrentCell then reports no cell.
    m_nEditRow = m_nEditCol = m_nEditLine = -1;
    m_nCurRow = m_nCurCol = m_nCurLine = -1;
    m_rcSelFrame = CRect();
    m_bRangeSelect = m_bCurRowLineEditable = m_bRowCurLinesEditable = m_bSingleColumnSelect = 0;
    m_bNoRangeSelect = 1;
    m_lstSel.clear();
    std::fill(std::begin(m_bSelEdge), std::end(m_bSelEdge), 0);
    m_bAutoAppendAnyColumn = 1;
    m_strTyped.clear();
    m_bResizing = 0;
    m_pResizeRow = nullptr;
    m_bSelecting = 0;
    m_lstDragCells.clear();
}

// Records settings and creates no rows. The order matters: the column count sizes the kinds, the
// grid style overwrites the kinds of the first columns and decides how rows are counted, the row
// count sizes the line counts, and these bound the current line and size the colours. A failure
// returns 0 and keeps what the earlier steps stored.
int CGridWnd::Setup(int rows, int cols, int linesPerRow, int colKind, int gridStyle, int titleStyle,
                    int highlightRow, int currentLine, COLORREF lineColor, const LOGFONT* font) {
    m_nCols = cols <= 1 ? 2 : cols;
    if (!SetAllColumnKinds(colKind) || !SetGridStyle(gridStyle) || !SetTitleStyle(titleStyle)) return 0;
    if (m_bManyRows) {
        m_nRows = rows <= 0 ? 1 : rows;
    } else {
        // Without many rows the grid is the title row and one data row, whatever rows says, and
        // that data row is the highlighted one.
        m_nRows = 2;
        highlightRow = 1;
    }
    if (!SetInitialHighlightRow(highlightRow) || !SetLinesPerRow(linesPerRow) ||
        !SetAllRowsCurLine(currentLine))
        return 0;
    // InitRowColors returns 0 while colours are off, so without the flag test a grid that shows no
    // colours would fail here.
    if (m_bShowColors && !InitRowColors(lineColor)) return 0;
    if (font) {
        m_bCustomFont = 1;
        m_lfFont = *font;
    }
    return 1;
}

// Style 105, for example, picks entry 5: stacked, many rows, columns 0 and 1 read-only. The kinds
// array must already have m_nCols entries or SetColumnKind refuses. Rows take their layout at
// creation, so a new style needs BuildRows to show.
int CGridWnd::SetGridStyle(int style) {
    if (style < GRID_STYLE_FIRST || style > GRID_STYLE_LAST) return 0;
    const GridStyleRow& s = kGridStyles[style - GRID_STYLE_FIRST];
    m_bRowsAcross = s.rowsAcross;
    m_bManyRows = s.manyRows;
    if (s.col0Kind >= 0 && !SetColumnKind(0, s.col0Kind)) return 0;
    return SetColumnKind(1, s.col1Kind);
}

int CGridWnd::SetTitleStyle(int style) {
    if (style < GRID_TITLE_STYLE_FIRST || style > GRID_TITLE_STYLE_LAST) return 0;
    // The three flags are the style's bits, counted down from 108 (all shown).
    const int bits = style - GRID_TITLE_STYLE_FIRST;
    // A set bit hides its part. Bits 5 (binary 101) hide the title row and the colours but keep
    // the checks, and GetDrawMode then gives 2.
    m_bShowTitleRow = (bits & 4) ? 0 : 1;
    m_bShowChecks = (bits & 2) ? 0 : 1;
    m_bShowColors = (bits & 1) ? 0 : 1;
    return 1;
}

int CGridWnd::SetInitialHighlightRow(int row) {
    if (row <= 0) return 0;
    m_nHighlightRow = row;
    return 1;
}

int CGridWnd::SetLinesPerRow(int n) {
    if (n <= 0 || m_nRows <= 0) return 0;
    // This discards counts set through SetRowLines. The title row has one line whatever n is.
    m_arrRowLines.assign(static_cast<std::size_t>(m_nRows), n);
    m_arrRowLines[0] = 1;
    return 1;
}

// Changes the setting alone: a built row keeps its lines until BuildRows, so GetRowLines and
// GetRowLineCount can differ in between. The stored current line and colours are not adjusted;
// ConfigureRow sets all three together.
int CGridWnd::SetRowLines(int row, int n) {
    if (n <= 0 || !IsDataRow(row) || static_cast<int>(m_arrRowLines.size()) != m_nRows) return 0;
    m_arrRowLines[static_cast<std::size_t>(row)] = n;
    return 1;
}

int CGridWnd::GetRowLines(int row) const {
    if (row < 0 || row >= m_nRows || static_cast<int>(m_arrRowLines.size()) != m_nRows) return -1;
    return m_arrRowLines[static_cast<std::size_t>(row)];
}

int CGridWnd::SetAllColumnKinds(int kind) {
    if (m_nCols <= 0) return 0;
    // Sized before the kind is checked, so a refused kind still leaves one entry per column, each
    // 0.
    m_arrColKinds.assign(static_cast<std::size_t>(m_nCols), 0);
    if (!IsValidCellKind(kind)) return 0;
    std::fill(m_arrColKinds.begin(), m_arrColKinds.end(), kind);
    return 1;
}

int CGridWnd::SetColumnKind(int col, int kind) {
    if (col < 0 || col >= m_nCols || static_cast<int>(m_arrColKinds.size()) != m_nCols) return 0;
    int& stored = m_arrColKinds[static_cast<std::size_t>(col)];
    if (stored == kind) return 1;
    if (!IsValidCellKind(kind)) return 0;
    stored = kind;
    return 1;
}

int CGridWnd::GetColumnKind(int col) const {
    if (col < 0 || col >= m_nCols || static_cast<int>(m_arrColKinds.size()) != m_nCols) return -1;
    return m_arrColKinds[static_cast<std::size_t>(col)];
}

int CGridWnd::SetAllRowsCurLine(int line) {
    if (m_nRows <= 0 || static_cast<int>(m_arrRowLines.size()) != m_nRows) return 0;
    // The title row keeps -1. At the first data row with too few lines the result is 0, and that
    // row and those after it stay at -1.
    m_arrRowCurLine.assign(static_cast<std::size_t>(m_nRows), -1);
    for (int row = 1; row < m_nRows; ++row) {
        if (line < 0 || m_arrRowLines[static_cast<std::size_t>(row)] <= line) return 0;
        m_arrRowCurLine[static_cast<std::size_t>(row)] = line;
    }
    return 1;
}

// A setting for the next BuildRows; SetRowCurrentLine is the one that moves the line of a built
// row.
int CGridWnd::SetRowCurLineSetting(int row, int line) {
    if (!IsDataRow(row) || static_cast<int>(m_arrRowCurLine.size()) != m_nRows) return 0;
    if (line < 0 || line >= GetRowLines(row)) return 0;
    m_arrRowCurLine[static_cast<std::size_t>(row)] = line;
    return 1;
}

int CGridWnd::GetRowCurLineSetting(int row) const {
    if (row < 0 || row >= m_nRows || static_cast<int>(m_arrRowCurLine.size()) != m_nRows) return -1;
    return m_arrRowCurLine[static_cast<std::size_t>(row)];
}

int CGridWnd::InitRowColors(COLORREF colour) {
    if (!m_bShowColors || m_nRows < 1) return 0;
    // Title row's entry stays empty; each data row gets one colour per line, so the line counts
    // must be set first.
    m_arrRowColors.assign(static_cast<std::size_t>(m_nRows), {});
    for (int row = 1; row < m_nRows; ++row) {
        const int lines = GetRowLines(row);
        if (lines < 1) return 0;
        m_arrRowColors[static_cast<std::size_t>(row)].assign(static_cast<std::size_t>(lines), colour);
    }
    return 1;
}

int CGridWnd::GetRowColors(int row, std::vector<COLORREF>* colours) const {
    if (!m_bShowColors || !IsDataRow(row) || static_cast<int>(m_arrRowColors.size()) != m_nRows) return 0;
    if (colours) *colours = m_arrRowColors[static_cast<std::size_t>(row)];
    return 1;
}

int CGridWnd::SetRowColor(int row, int line, COLORREF colour) {
    if (!m_bShowColors || !IsDataRow(row) || static_cast<int>(m_arrRowColors.size()) != m_nRows) return 0;
    std::vector<COLORREF>& colours = m_arrRowColors[static_cast<std::size_t>(row)];
    // Both bounds are needed, as SetRowLines can raise the line count without lengthening the
    // colour list.
    if (line < 0 || line >= GetRowLines(row) || line >= static_cast<int>(colours.size())) return 0;
    colours[static_cast<std::size_t>(line)] = colour;
    return 1;
}

int CGridWnd::ConfigureRow(int row, int lines, int currentLine, const std::vector<COLORREF>& colours) {
    if (row < 0 || row >= m_nRows) return 0;
    if (!SetRowLines(row, lines) || !SetRowCurLineSetting(row, currentLine)) return 0;
    if (!m_bShowColors) return 1;
    if (static_cast<int>(colours.size()) != lines) return 0;
    // The colour array follows the new line count before the lines are stored.
    if (static_cast<int>(m_arrRowColors.size()) == m_nRows)
        m_arrRowColors[static_cast<std::size_t>(row)].resize(static_cast<std::size_t>(lines));
    for (int line = 0; line < lines; ++line)
        if (!SetRowColor(row, line, colours[static_cast<std::size_t>(line)])) return 0;
    return 1;
}

// The kind goes to the cell and to m_arrTitleKinds, because ApplyKinds sets the title cells from
// that array at each layout.
int CGridWnd::SetTitleCellKind(int col, int kind) {
    if (!IsValidCellKind(kind) || col < 0 || col >= m_nCols ||
        static_cast<int>(m_arrTitleKinds.size()) != m_nCols)
        return 0;
    CGridRow* title = GetRow(0);
    CGridCell* cell = title ? title->GetCell(col + 1, 1) : nullptr;
    if (!cell) return 0;
    cell->SetKind(kind);
    m_arrTitleKinds[static_cast<std::size_t>(col)] = kind;
    return 1;
}

int CGridWnd::GetTitleCellKind(int col) const {
    if (col < 0 || col >= m_nCols || static_cast<int>(m_arrTitleKinds.size()) != m_nCols) return -1;
    return m_arrTitleKinds[static_cast<std::size_t>(col)];
}

int CGridWnd::SetAllTitleKinds(int kind) {
    CGridRow* title = GetRow(0);
    if (!title || title->GetBandCount() != m_nCols) return 0;
    for (int col = 0; col < m_nCols; ++col)
        if (CGridCell* cell = title->GetCell(col + 1, 1)) cell->SetKind(kind);
    m_arrTitleKinds.assign(static_cast<std::size_t>(m_nCols), kind);
    return 1;
}

// Sets the cells of the built data rows, then records the kind. Column 0 has one cell per row and
// the others one per line, hence the count by band. A missing row ends it with 0 before anything
// is recorded.
int CGridWnd::SetColumnCellKind(int col, int kind) {
    if (col < 0) return 0;
    for (int row = 1; row < m_nRows; ++row) {
        CGridRow* r = GetRow(row);
        if (!r || r->GetCellCount(col + 1) <= 0) return 0;
        for (int i = 1; i <= r->GetCellCount(col + 1); ++i)
            if (CGridCell* cell = r->GetCell(col + 1, i)) cell->SetKind(kind);
    }
    return SetColumnKind(col, kind);
}

int CGridWnd::SetColumnCellKindLayout(int col, int kind) {
    if (col < 0) return 0;
    const int set = SetColumnCellKind(col, kind);
    // RecalcLayout stands first so that it runs even when set is 0; its ApplyKinds then gives the
    // cells their recorded kinds again.
    return RecalcLayout() && set;
}

int CGridWnd::SetTitleCellKindLayout(int col, int kind) {
    if (col < 0) return 0;
    const int set = SetTitleCellKind(col, kind);
    return RecalcLayout() && set;
}

int CGridWnd::GetColumnCount() const {
    const CGridRow* title = GetRow(0);
    return title ? title->GetBandCount() : -1;
}

// Also null while the array length and m_nRows disagree, as after Setup changes the row count or
// inside the loop of BuildRows. The grid keeps ownership, so the pointer dies with BuildRows or
// DeleteAllRows.
CGridRow* CGridWnd::GetRow(int row) const {
    if (static_cast<int>(m_arrRows.size()) != m_nRows || row < 0 || row >= m_nRows) return nullptr;
    return m_arrRows[static_cast<std::size_t>(row)].get();
}

int CGridWnd::GetRowLineCount(int row) const {
    const CGridRow* r = GetRow(row);
    return r ? r->GetLineCount() : -1;
}

// Includes the title row's line, as m_nFirstLine does. A missing row gives 0, not a partial sum.
int CGridWnd::GetTotalLineCount() const {
    if (m_nRows <= 0) return 0;
    int total = 0;
    for (int row = 0; row < m_nRows; ++row) {
        const CGridRow* r = GetRow(row);
        if (!r) return 0;
        total += r->GetLineCount();
    }
    return total;
}

int CGridWnd::GetRowCurrentLine(int row) const {
    const CGridRow* r = GetRow(row);
    return r ? r->GetCurrentLine() : -1;
}

int CGridWnd::SetRowCurrentLine(int row, int line) {
    CGridRow* r = GetRow(row);
    if (!r || line < 0 || line >= r->GetLineCount()) return 0;
    r->SetCurrentLine(line);
    OnLayoutDone();
    return 1;
}

int CGridWnd::GetCurrentCell(int* row, int* col, int* line) const {
    const CGridRow* r = GetRow(m_nCurRow);
    const bool ok = r && m_nCurCol >= 0 && m_nCurCol < r->GetBandCount() && m_nCurLine >= 0 &&
                    m_nCurLine < r->GetCellCount(m_nCurCol + 1);
    if (row) *row = ok ? m_nCurRow : -1;
    if (col) *col = ok ? m_nCurCol : -1;
    if (line) *line = ok ? m_nCurLine : -1;
    return ok ? 1 : 0;
}

int CGridWnd::DeleteAllRows() {
    const bool hadRows = !m_arrRows.empty();
    while (!m_arrRows.empty()) {
        if (!m_arrRows.back()) return 0;
        m_arrRows.pop_back();
    }
    // Zero matches the emptied array. Cursor, edit and resize state may refer to the freed rows,
    // so it is reset with them.
    m_nRows = 0;
    if (hadRows) ResetCursorState();
    return 1;
}

std::unique_ptr<CGridRow> CGridWnd::CreateRow(CPoint origin, int cols, int lines) {
    if (cols < 1 || lines < 1) return nullptr;
    // The row's show-title flag comes from m_bManyRows; hiding the grid's title row is separate
    // and done in RecalcLayout through m_bShowTitleRow.
    auto row = std::make_unique<CGridRow>(this, origin.x, origin.y, cols, lines, m_bRowsAcross, m_bManyRows,
                                          m_bCustomFont ? &m_lfFont : nullptr);
    if (m_bRowCollapse) row->SetExpandable(1);
    row->SetFrameWidth(0);
    row->SetBorderColor(0);
    return row;
}

// Replaces all rows with new ones made from the settings. Cell kinds wait until the loop is done,
// because their setters reach rows through GetRow, which needs the full array. The resize pointer
// is dropped before its row is freed.
int CGridWnd::BuildRows() {
    if (m_nRows <= 0 || m_nCols <= 0) return 0;
    const bool across = m_bRowsAcross != 0;
    m_pResizeRow = nullptr;
    m_bResizing = 0;
    // With 4 columns the title is 4 * m_nColWidth by kGridLineHeight when stacked, and m_nColWidth
    // by 4 * kGridLineHeight when rows go across.
    const int titleWidth = across ? m_nColWidth : m_nColWidth * m_nCols;
    const int titleHeight = across ? kGridLineHeight * m_nCols : kGridLineHeight;
    m_arrRows.clear();
    CRect rect(0, 0, titleWidth, titleHeight);
    auto title = CreateRow({0, 0}, m_nCols, 1);
    if (!title) return 0;
    title->FitToRect(rect);
    m_arrRows.push_back(std::move(title));
    // Rows are stored as they are made, so a failure keeps the rows made so far.
    const auto failed = [&] {
        // Pads with null entries up to m_nRows, so GetRow still reaches the rows made and gives
        // null for the rest.
        m_arrRows.resize(static_cast<std::size_t>(m_nRows));
        return 0;
    };
    for (int i = 1; i < m_nRows; ++i) {
        // The rectangle still has the previous row's size, so moving it by that size puts its
        // corner where this row starts.
        if (across) rect.OffsetRect(rect.Width(), 0);
        else rect.OffsetRect(0, rect.Height());
        const int lines = GetRowLines(i);
        if (lines < 1) return failed();
        auto row = CreateRow(rect.TopLeft(), m_nCols, lines);
        if (!row) return failed();
        if (across) {
            const int width = row->GetLineSpan(m_nColWidth);
            if (width < 1) return failed();
            rect.right = rect.left + width;
        } else {
            rect.bottom = rect.top + kGridLineHeight * lines;
        }
        if (rect.IsRectEmpty()) return failed();
        row->FitToRect(rect);
        row->SetCurrentLine(std::max(0, GetRowCurLineSetting(i)));
        if (m_bShowColors) {
            if (static_cast<int>(m_arrRowColors.size()) != m_nRows) return failed();
            const std::vector<COLORREF>& colours = m_arrRowColors[static_cast<std::size_t>(i)];
            for (int line = 0; line < lines && line < static_cast<int>(colours.size()); ++line)
                row->SetLineColor(line, colours[static_cast<std::size_t>(line)]);
        }
        m_arrRows.push_back(std::move(row));
    }
    // Must precede the two calls below: it gives m_arrTitleKinds the length they check for.
    if (!SetAllTitleKinds(CELL_DROP_LIST)) return 0;
    SetTitleCellKind(0, CELL_READ_ONLY);
    SetTitleCellKind(1, CELL_READ_ONLY);
    for (int col = 0; col < m_nCols; ++col)
        if (GetColumnKind(col) < 0 || !SetColumnCellKind(col, GetColumnKind(col))) return 0;
    RecalcLayout();
    return 1;
}

// The arrays win over the cells: a kind put on a cell without being recorded is lost at the next
// layout.
int CGridWnd::ApplyKinds() {
    for (int col = 0; col < m_nCols; ++col) {
        const int titleKind = GetTitleCellKind(col), kind = GetColumnKind(col);
        if (titleKind < 0 || kind < 0) return 0;
        if (CGridCell* cell = GetRow(0)->GetCell(col + 1, 1)) cell->SetKind(titleKind);
        if (!SetColumnCellKind(col, kind)) return 0;
    }
    return 1;
}

int CGridWnd::RecalcLayout() {
    if (m_nRows <= 0 || static_cast<int>(m_arrRows.size()) != m_nRows || m_nFirstLine <= 0) return 0;
    // The row holding the first visible line, counted over all rows.
    int firstRow = -1, remainder = m_nFirstLine;
    // With a one-line title, rows of 3 and 2 lines and m_nFirstLine 5, the remainder goes 5, 4, 1
    // and stops at row 2 with one line hidden. A first line of 6 runs past the end and returns 0
    // before any row is moved.
    for (int row = 0; row < m_nRows; ++row) {
        const int lines = GetRow(row)->GetLineCount();
        if (lines <= 0) return 0;
        if (remainder < lines) {
            firstRow = row;
            break;
        }
        remainder -= lines;
    }
    if (firstRow < 0) return 0;
    const bool across = m_bRowsAcross != 0;
    CRect rect;
    for (int i = 0; i < m_nRows; ++i) {
        CGridRow* row = GetRow(i);
        if (i > 0) {
            if (across) rect.OffsetRect(rect.Width(), 0);
            else rect.OffsetRect(0, rect.Height());
        }
        // The title row does not scroll. Rows before firstRow hide all their lines, firstRow hides
        // the remainder and later rows hide none.
        const int hidden = i == 0 ? 0 : i < firstRow ? row->GetLineCount() : i == firstRow ? remainder : 0;
        if (across) row->LayoutAcross(m_nFirstCol, hidden);
        else row->Layout(m_nFirstCol, hidden);
        // The size across the direction of stacking comes from the title row, which was laid out
        // first, so rows line up with the column headings.
        if (across) rect = CRect(rect.left, rect.top, rect.left + row->GetWidth(), rect.top + GetColumnStackHeight());
        else rect = CRect(rect.left, rect.top, rect.left + GetRow(0)->GetWidth(), rect.top + row->GetHeight());
        // A hidden title is moved back by its own size. Stacked and 22 high, it spans -22 to 0,
        // and the next offset of 22 starts row 1 at 0.
        if (i == 0 && !m_bShowTitleRow) {
            if (across) rect.OffsetRect(-rect.Width(), 0);
            else rect.OffsetRect(0, -rect.Height());
        }
        row->FitToRect(rect);
    }
    ApplyKinds();
    OnLayoutDone();
    return 1;
}

// The title row's cells column by column, scrolled-away columns counting 0.
int CGridWnd::SumTitleCells(bool heights) const {
    const CGridRow* title = GetRow(0);
    if (!title) return 0;
    int sum = 0;
    for (int col = 0; col < title->GetBandCount(); ++col) {
        // Scrolled-away cells keep their own size, so they must be skipped by number. With 6
        // columns and m_nFirstCol 4, columns 0, 1, 4 and 5 count.
        if (col >= 2 && col < m_nFirstCol) continue;
        if (const CGridCell* cell = title->GetCell(col + 1, 1)) sum += heights ? cell->GetHeight() : cell->GetWidth();
    }
    return sum;
}

int CGridWnd::GetColumnStackHeight() const { return SumTitleCells(true); }
int CGridWnd::GetColumnsWidth() const { return SumTitleCells(false); }

int CGridWnd::GetLinesWidth(int withTitle) const {
    int sum = 0;
    for (int row = withTitle ? 0 : 1; row < m_nRows; ++row) {
        const CGridRow* r = GetRow(row);
        if (!r) return 0;
        sum += r->GetLinesWidth();
    }
    return sum;
}

int CGridWnd::GetRowsHeight(int withTitle) const {
    int sum = 0;
    for (int row = withTitle ? 0 : 1; row < m_nRows; ++row) {
        const CGridRow* r = GetRow(row);
        if (!r) return 0;
        sum += r->GetHeight();
    }
    return sum;
}

// Blank text counts as a number. "-1.5" passes; ".5", "5." and "-" fail the tests on the first and
// last character, "1-2" fails on the inner minus, and "1.2.3" on its second point.
int CGridWnd::IsNumberText(std::string_view text) {
    const std::string_view t = TrimChars(text, " \t");
    if (t.empty()) return 1;
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (!(digit(t.front()) || t.front() == '-') || !digit(t.back())) return 0;
    int points = 0;
    for (std::size_t i = 1; i + 1 < t.size(); ++i) {
        if (digit(t[i])) continue;
        if (t[i] != '.' || ++points > 1) return 0;
    }
    // A point needs a digit on each side, so a text with one is three long.
    return points == 0 || t.size() >= 3 ? 1 : 0;
}

// These numbers are what CGridRow::Draw expects: check boxes in modes 0 and 2, swatches in 0 and
// 1.
int CGridWnd::GetDrawMode() const {
    if (m_bShowChecks) return m_bShowColors ? 0 : 2;
    return m_bShowColors ? 1 : 3;
}

// Later steps paint over earlier ones: background, title row, data rows, then the current header
// cell again. Drawing a row also sets the rectangles the hit tests read, so those date from the
// last paint.
void CGridWnd::Paint(CDC* dc) {
    if (!dc) return;
    dc->FillSolidRect(CRect(0, 0, m_szClient.cx, m_szClient.cy), RGB(192, 192, 192));
    if (m_nRows <= 0 || !GetRow(0)) return;
    if (m_nCols >= 2) {
        CGridRow* title = GetRow(0);
        // Raising is renewed at each paint, so cells added since the last one get it too. In data
        // rows it covers the title cell and the line titles in band 2.
        for (int b = 1; b <= title->GetBandCount(); ++b)
            for (int i = 1; i <= title->GetCellCount(b); ++i)
                if (CGridCell* cell = title->GetCell(b, i)) cell->SetRaised(1);
        for (int row = 1; row < m_nRows; ++row) {
            CGridRow* r = GetRow(row);
            if (!r) continue;
            if (CGridCell* head = r->GetCell(1, 1)) head->SetRaised(1);
            for (int i = 1; i <= r->GetCellCount(2); ++i)
                if (CGridCell* cell = r->GetCell(2, i)) cell->SetRaised(1);
        }
    }
    GetRow(0)->DrawTitleRow(dc);
    const int mode = GetDrawMode();
    for (int row = 1; row < m_nRows; ++row)
        if (CGridRow* r = GetRow(row)) r->Draw(dc, row == m_nHighlightRow ? 1 : 0, mode);
    // The current header cell stands out.
    if (IsDataRow(m_nCurRow) && (m_nCurCol == 0 || m_nCurCol == 1) && m_nCurLine >= 0)
        if (CGridRow* r = GetRow(m_nCurRow); r && m_nCurLine < r->GetCellCount(2))
            r->DrawLine(dc, m_nCurCol, m_nCurLine, m_nCurRow == m_nHighlightRow ? 1 : 0, mode);
    // The frames come last so that no cell covers them.
    DrawDragFrame(dc);
    DrawSelectionFrame(dc);
}
