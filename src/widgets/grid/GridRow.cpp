/*
 * Builds, lays out, edits and draws one row of the grid, a table of bands in which band 1 holds
 * the single title cell and each later band one cell per line. Columns and lines count from 0 but
 * cell addresses from 1, so column c and line l are cell (c + 1, l + 1). The check, mark, colour
 * and size arrays run parallel to the lines, so inserting or deleting a line must change them
 * together with m_nLines. Collapse moves the lines into saved arrays, and Expand brings them back.
 */
#include "widgets/grid/GridRow.h"

#include "widgets/grid/GridImages.h"
#include "widgets/grid/GridWnd.h"

#include "platform/Dc.h"

#include <algorithm>
#include <cstdint>

namespace {

// Extents of a rectangle along the lines and across them (the band direction).
int LineExtent(const CRect& r, bool across) { return across ? r.Width() : r.Height(); }
int BandExtent(const CRect& r, bool across) { return across ? r.Height() : r.Width(); }

// A rectangle at the band position b and line position l of its layout.
CRect PlaceAt(int b, int l, int bandExtent, int lineExtent, bool across) {
    return across ? CRect(l, b, l + lineExtent, b + bandExtent) : CRect(b, l, b + bandExtent, l + lineExtent);
}

// Scrolled-away cells wait above and left of the origin at their own size.
void Park(CGridCell* cell) {
    // The size must survive, because LayoutBands measures a cell from its rectangle when it
    // scrolls back into view.
    const int w = cell->GetWidth(), h = cell->GetHeight();
    cell->SetRect(-w, -h, 0, 0);
}

// The check box and the expand glyph are 13-pixel squares, 7 in from the left
// of their cell and centred on it.
constexpr int kCheckSide = 13;

}  // namespace

CGridRow::CGridRow(CGridWnd* grid, int x, int y, int columns, int lines, int rowsAcross, int showTitle,
                   const LOGFONT* font) {
    // Reset clears m_pGrid, so it has to come before the grid is stored; origin, line count and
    // direction must be set before CreateCells, which reads them.
    Reset();
    SetMargins(CRect(1, 1, 1, 1));
    SetOrigin(CPoint(x, y));
    m_pGrid = grid;
    m_nLines = lines;
    m_bRowsAcross = rowsAcross;
    m_bShowTitle = showTitle;
    m_rcButton = CRect();
    m_nRowCheck = 1;
    m_bRowCheckChanged = 0;
    CreateCells(columns, font);
    const std::size_t n = static_cast<std::size_t>(std::max(0, m_nLines));
    m_arrLineChecks.assign(n, 1);
    m_arrLineMarks.assign(n, 0);
    m_arrLineColors.assign(n, kGridLineColor);
    m_arrLineSizes.resize(n, 0);
    m_nCurLine = 0;
}

void CGridRow::Reset() {
    m_pGrid = nullptr;
    m_bExpanded = m_bCollapsed = m_bExpandable = 0;
    m_nSavedCurLine = m_nSavedLines = m_nSavedColumns = 0;
    m_rcExpandBox = m_rcCheckBox = CRect();
    m_arrSavedTexts.clear();
    m_arrSavedChecks.clear();
    m_arrSavedColors.clear();
    m_bNormalChecks = m_bHighlightChecks = 1;
}

int CGridRow::CreateCells(int columns, const LOGFONT* font) {
    LOGFONT lf;
    if (font) {
        lf = *font;
    } else {
        lf.lfHeight = -15;
        lf.SetFaceName("MS Sans Serif");
    }
    if (m_nLines < 0 || columns < 2) return 0;
    const CPoint o = GetOrigin();
    CGridCell templ(this, "", CELL_ALIGN_CENTRE, &lf, 0, RGB(255, 255, 255), 1, 0,
                    CRect(o.x, o.y, o.x + 80, o.y + 22));
    const int w = templ.GetWidth(), h = templ.GetHeight();
    const bool across = m_bRowsAcross != 0;
    RemoveAll();
    m_arrLineSizes.assign(static_cast<std::size_t>(m_nLines), across ? w : h);
    // Widened so that the extent is multiplied in 64 bits. With 80 by 22 cells, two lines and
    // origin (0, 0) the title is (0, 0, 80, 44) when bands stand side by side and (0, 0, 160, 22)
    // when rows run across; band 2 then starts at x 80 or at y 22.
    const std::int64_t lines = m_nLines;
    Band title;
    auto titleCell = Clone(templ);
    titleCell->SetRect(o.x, o.y, static_cast<int>(o.x + (across ? w * lines : w)),
                       static_cast<int>(o.y + (across ? h : h * lines)));
    title.push_back(std::move(titleCell));
    PutBand(0, std::move(title), across ? h : w);
    for (int k = 2; k <= columns; ++k) {
        Band band;
        for (int j = 0; j < m_nLines; ++j) {
            auto cell = Clone(templ);
            const int bandPos = (across ? o.y : o.x) + (k - 1) * (across ? h : w);
            const int linePos = (across ? o.x : o.y) + j * (across ? w : h);
            cell->SetRect(PlaceAt(bandPos, linePos, across ? h : w, across ? w : h, across));
            band.push_back(std::move(cell));
        }
        PutBand(k - 1, std::move(band), across ? h : w);
    }
    return 1;
}

void CGridRow::Layout(int firstBand, int firstLine) { LayoutBands(firstBand, firstLine, false); }
void CGridRow::LayoutAcross(int firstBand, int firstLine) { LayoutBands(firstBand, firstLine, true); }
void CGridRow::LayoutFromStart() { LayoutBands(2, 0, m_bRowsAcross != 0); }

void CGridRow::LayoutBands(int firstBand, int firstLine, bool across) {
    const int bands = GetBandCount();
    if (bands < 1) return;
    // Whatever is not placed below keeps size 0, which is how hidden bands and lines scrolled past
    // show up in the sizes.
    for (int b = 1; b <= bands; ++b) SetBandSize(b, 0);
    std::fill(m_arrLineSizes.begin(), m_arrLineSizes.end(), 0);
    const auto lastCellExtent = [&](int b) {
        const CGridCell* last = GetCell(b, GetCellCount(b));
        return last ? BandExtent(last->GetRect(), across) : 0;
    };
    // No line is left to show, which includes a row without lines (0 >= 0). Each cell is parked,
    // the title too, and the line sizes stay 0.
    if (firstLine >= m_nLines) {
        for (int b = 1; b <= bands; ++b) {
            for (int i = 1; i <= GetCellCount(b); ++i)
                if (CGridCell* cell = GetCell(b, i)) Park(cell);
            SetBandSize(b, lastCellExtent(b));
        }
        return;
    }
    const CPoint o = GetOrigin();
    const int bandStart = across ? o.y : o.x;
    const int lineStart = across ? o.x : o.y;
    firstLine = std::max(firstLine, 0);

    // Title: its own band extent when shown, the visible lines' extent along.
    int linesExtent = 0;
    // The title becomes as long as the lines on show: three lines of 22 with firstLine 1 give 44.
    // Parked cells count correctly, as Park keeps their size.
    for (int line = firstLine; line < m_nLines; ++line)
        if (const CGridCell* cell = GetCell(2, line + 1)) linesExtent += LineExtent(cell->GetRect(), across);
    int bandPos = bandStart;
    if (CGridCell* title = GetCell(1, 1)) {
        // A title that is not shown gets extent 0; its empty rectangle then makes PlaceButtonArea
        // and DrawButtonArea return early.
        const int t = m_bShowTitle ? BandExtent(title->GetRect(), across) : 0;
        title->SetRect(PlaceAt(bandStart, lineStart, t, linesExtent, across));
        SetBandSize(1, t);
        bandPos += t;
    }
    // Column 1 always shows; columns 2 .. firstBand - 1 are scrolled away.
    for (int b = 2; b <= bands; ++b) {
        // With firstBand 2 nothing is hidden; with 4, bands 3 and 4 are parked and band 5 follows
        // band 2 directly.
        const bool hidden = b > 2 && b <= firstBand;
        int linePos = lineStart;
        int placedExtent = 0;
        for (int line = 0; line < GetCellCount(b); ++line) {
            CGridCell* cell = GetCell(b, line + 1);
            if (!cell) continue;
            if (hidden || line < firstLine) {
                Park(cell);
                continue;
            }
            const CRect r = cell->GetRect();
            const int along = LineExtent(r, across);
            placedExtent = BandExtent(r, across);
            cell->SetRect(PlaceAt(bandPos, linePos, placedExtent, along, across));
            if (b == 2 && line < m_nLines) m_arrLineSizes[static_cast<std::size_t>(line)] = along;
            linePos += along;
        }
        if (hidden) continue;
        SetBandSize(b, lastCellExtent(b));
        bandPos += placedExtent;
    }
}

int CGridRow::GetLineSpan(int length) const {
    if (length <= 0 || m_nLines <= 0) return 0;
    return length * m_nLines;
}

CRect CGridRow::GetTitleCellRect() const {
    CRect r;
    GetCellRect(1, 1, &r);
    return r;
}

CRect CGridRow::GetBodyRect() const {
    CRect r = GetRect();
    r.top += GetTitleCellRect().Height();
    return r;
}

CRect CGridRow::GetLineRect(int line) const {
    CRect r;
    if (!IsLine(line) || !GetCellRect(2, line + 1, &r)) return CRect();
    return r;
}

int CGridRow::GetLinesWidth() const {
    int sum = 0;
    for (int line = 0; line < m_nLines; ++line) sum += GetLineRect(line).Width();
    return sum;
}

int CGridRow::GetLinesHeight() const {
    int sum = 0;
    for (int line = 0; line < m_nLines; ++line) sum += GetLineRect(line).Height();
    return sum;
}

int CGridRow::GetLineSize(int line) const {
    return IsLine(line) ? m_arrLineSizes[static_cast<std::size_t>(line)] : -1;
}

int CGridRow::SetLineSize(int line, int size) {
    if (!IsLine(line)) return 0;
    m_arrLineSizes[static_cast<std::size_t>(line)] = size;
    return 1;
}

int CGridRow::InsertStackedColumn(int column, int after) {
    // One cell per line keeps every column but the title as long as the lines.
    if (!PutUniformBand(column + 1, after, m_nLines)) return 0;
    Layout(2, 0);
    return 1;
}

int CGridRow::InsertColumnAfter(int column) {
    // Columns run from 1 to GetBandCount() - 1: with four bands, 1 to 3 are taken.
    // InsertColumnBefore starts at 2, so nothing can come between the title and column 1.
    if (column <= 0 || column >= GetBandCount()) return 0;
    return InsertStackedColumn(column, 1);
}

int CGridRow::InsertColumnBefore(int column) {
    if (column <= 1 || column >= GetBandCount()) return 0;
    return InsertStackedColumn(column, 0);
}

int CGridRow::DeleteColumn(int column) {
    if (column <= 1) return 0;
    return DeleteUniformBand(column);
}

// Clones line L in the bands from 2 on; the title's one cell spans the lines and is left alone.
// The tests and the clone come first, so a refusal changes neither the count nor the arrays. p is
// the new line's index from 0: for L = 2 it is 2 after and 1 before. A current line at or past p
// moves up by one to stay on its old line, so current 1 becomes 2 for the insert before.
int CGridRow::InsertLine(CCellAddress a, int after) {
    const int L = a.y;
    if (a.x <= 1 || L < 1 || L > m_nLines) return 0;
    CRect reference;
    if (!GetCellRect(a, &reference)) return 0;
    if (!CloneIndexInBands(2, L, after)) return 0;
    const int p = after ? L : L - 1;
    ++m_nLines;
    if (m_nCurLine >= p) ++m_nCurLine;
    m_arrLineChecks.insert(m_arrLineChecks.begin() + p, 1);
    m_arrLineMarks.insert(m_arrLineMarks.begin() + p, 0);
    m_arrLineColors.insert(m_arrLineColors.begin() + p, kNewGridLineColor);
    m_arrLineSizes.insert(m_arrLineSizes.begin() + p, m_bRowsAcross ? reference.Width() : reference.Height());
    LayoutFromStart();
    return 1;
}

int CGridRow::InsertLineAfter(CCellAddress a) { return InsertLine(a, 1); }
int CGridRow::InsertLineBefore(CCellAddress a) { return InsertLine(a, 0); }

// Deleting a line before the current one shifts the current index with it; deleting the current
// line itself chooses the one above, or 0 at the top. With current 2, deleting L = 2 (index 1)
// gives 1. No layout is run here, unlike in InsertLine, so a caller has to ask for one.
int CGridRow::DeleteLine(CCellAddress a) {
    const int L = a.y;
    if (a.x <= 1 || L < 1 || L > m_nLines) return 0;
    RemoveIndexInBands(2, L);
    --m_nLines;
    if (m_nCurLine >= L - 1) m_nCurLine = std::max(0, m_nCurLine - 1);
    m_arrLineChecks.erase(m_arrLineChecks.begin() + (L - 1));
    m_arrLineMarks.erase(m_arrLineMarks.begin() + (L - 1));
    m_arrLineColors.erase(m_arrLineColors.begin() + (L - 1));
    m_arrLineSizes.erase(m_arrLineSizes.begin() + (L - 1));
    return 1;
}

int CGridRow::GetLineCheck(int line) const {
    return IsLine(line) ? m_arrLineChecks[static_cast<std::size_t>(line)] : -1;
}

int CGridRow::SetLineCheck(int line, int value) {
    if (!IsLine(line)) return 0;
    int& check = m_arrLineChecks[static_cast<std::size_t>(line)];
    if (check == value) return 1;
    check = value;
    for (int other = 0; other < m_nLines; ++other) {
        if (other == line) continue;
        if ((m_arrLineChecks[static_cast<std::size_t>(other)] != 0) != (value != 0)) return 1;
    }
    if (m_nRowCheck != value) {
        m_nRowCheck = value;
        m_bRowCheckChanged = 1;
    }
    return 1;
}

void CGridRow::SetRowCheck(int value) {
    m_nRowCheck = value;
    // Goes past SetLineCheck, so m_bRowCheckChanged is not raised for a value set on the row
    // itself.
    SetAllLineChecks(value);
}

int CGridRow::SetAllLineChecks(int value) {
    if (m_nLines <= 0) return 0;
    for (int line = 0; line < m_nLines; ++line) {
        int& check = m_arrLineChecks[static_cast<std::size_t>(line)];
        if ((check != 0) == (value != 0)) continue;
        check = value;
        m_arrLineMarks[static_cast<std::size_t>(line)] = 1;
    }
    return 1;
}

void CGridRow::ClearLineMarks() { std::fill(m_arrLineMarks.begin(), m_arrLineMarks.end(), 0); }

int CGridRow::GetLineMark(int line) const {
    return IsLine(line) ? m_arrLineMarks[static_cast<std::size_t>(line)] : -1;
}

void CGridRow::MarkLine(int line) {
    if (IsLine(line)) m_arrLineMarks[static_cast<std::size_t>(line)] = 1;
}

COLORREF CGridRow::GetLineColor(int line) const {
    return IsLine(line) ? m_arrLineColors[static_cast<std::size_t>(line)] : static_cast<COLORREF>(-1);
}

void CGridRow::SetLineColor(int line, COLORREF colour) {
    if (IsLine(line)) m_arrLineColors[static_cast<std::size_t>(line)] = colour;
}

int CGridRow::GetExpandState() const {
    if (m_bExpanded) return 1;
    if (m_bCollapsed) return 2;
    return 0;
}

int CGridRow::SetExpandState(int state) {
    if (state == 0) m_bExpanded = m_bCollapsed = 0;
    else if (state == 1) m_bExpanded = 1, m_bCollapsed = 0;
    else if (state == 2) m_bExpanded = 0, m_bCollapsed = 1;
    return 1;
}

// Runs at the start of each drawing, so that glyph and text inset go by the same state. A
// collapsed row also has one line, and what tells it from a plain one is m_nSavedLines: with 3
// saved lines the last test fails and the state stays 2.
void CGridRow::UpdateExpandState() {
    if (!m_bExpandable) SetExpandState(0);
    else if (m_nLines > 1) SetExpandState(1);
    else if (m_nLines == 1 && m_nSavedLines == 0) SetExpandState(0);
}

int CGridRow::ToggleExpand() {
    if (m_bExpanded) {
        SetExpandState(2);
        Collapse();
        return 1;
    }
    if (m_bCollapsed) {
        SetExpandState(1);
        Expand();
        return 1;
    }
    return 0;
}

int CGridRow::Collapse() {
    m_nSavedCurLine = m_nCurLine;
    m_nSavedLines = GetCellCount(2);
    if (m_nSavedLines < 2) return 0;
    m_nSavedColumns = GetBandCount();
    const std::size_t n = static_cast<std::size_t>(m_nSavedLines);
    m_arrSavedTexts.assign(n, {});
    m_arrSavedChecks.assign(n, 0);
    m_arrSavedColors.assign(n, 0);
    for (int line = 0; line < m_nSavedLines; ++line) {
        const std::size_t i = static_cast<std::size_t>(line);
        m_arrSavedChecks[i] = GetLineCheck(line);
        m_arrSavedColors[i] = GetLineColor(line);
        for (int column = 1; column < m_nSavedColumns; ++column)
            m_arrSavedTexts[i].push_back(GetCellText(column + 1, line + 1));
    }
    // Backwards, so that a deletion does not shift the lines still to come: with three lines and
    // current 1, index 2 goes first and then 0. DeleteLine moves m_nCurLine on the way, hence the
    // reset below.
    for (int line = m_nSavedLines - 1; line >= 0; --line)
        if (line != m_nSavedCurLine) DeleteLine(CCellAddress(2, line + 1));
    m_nCurLine = 0;
    return 1;
}

int CGridRow::Expand() {
    if (m_nSavedLines < 2) return 0;
    const int c0 = GetLineCheck(0);
    const COLORREF k0 = GetLineColor(0);
    const int rowCheck = m_nRowCheck;
    for (int i = 1; i < m_nSavedLines; ++i) {
        if (!InsertLineAfter(CCellAddress(2, 1))) break;
    }
    m_nCurLine = std::clamp(m_nSavedCurLine, 0, std::max(0, m_nLines - 1));
    for (int line = 0; line < m_nSavedLines && line < m_nLines; ++line) {
        // Written straight into the arrays: SetLineCheck could change the row check as lines came
        // to agree.
        m_arrLineChecks[static_cast<std::size_t>(line)] = m_arrSavedChecks[static_cast<std::size_t>(line)];
        m_arrLineColors[static_cast<std::size_t>(line)] = m_arrSavedColors[static_cast<std::size_t>(line)];
    }
    SetLineColor(m_nCurLine, k0);
    if (c0 == 0 || c0 == 1) m_arrLineChecks[static_cast<std::size_t>(m_nCurLine)] = c0;
    m_nRowCheck = rowCheck;
    // The line that stayed visible may have been edited while collapsed.
    std::vector<std::string> kept;
    // Read before the columns are added, so kept covers only the columns present now; in the added
    // ones the current line takes its saved text.
    for (int column = 1; column < GetBandCount(); ++column) kept.push_back(GetCellText(column + 1, 1));
    // The grid trims columns by the lines on show, so columns that held values
    // only on the hidden lines may have gone: the grid gets them back first.
    if (m_pGrid)
        while (m_pGrid->GetColumnCount() < m_nSavedColumns)
            if (!m_pGrid->AppendColumn()) break;
    for (int line = 0; line < m_nSavedLines && line < m_nLines; ++line) {
        const std::vector<std::string>& texts = m_arrSavedTexts[static_cast<std::size_t>(line)];
        for (int column = 1; column < m_nSavedColumns && column <= static_cast<int>(texts.size()); ++column)
            SetCellText(column + 1, line + 1, texts[static_cast<std::size_t>(column - 1)]);
    }
    for (int column = 1; column <= static_cast<int>(kept.size()); ++column)
        SetCellText(column + 1, m_nCurLine + 1, kept[static_cast<std::size_t>(column - 1)]);
    m_arrSavedTexts.clear();
    return 1;
}

// Writes only while collapsed and returns 0 either way, so a caller must preset the values or
// check GetExpandState() for 2 first.
int CGridRow::GetSavedCounts(int* columns, int* lines, int* currentLine) const {
    if (m_bCollapsed) {
        if (columns) *columns = m_nSavedColumns;
        if (lines) *lines = m_nSavedLines;
        if (currentLine) *currentLine = m_nSavedCurLine;
    }
    return 0;
}

int CGridRow::GetSavedCell(int column, int line, std::string* text, int* check, COLORREF* colour) const {
    if (!m_bCollapsed || column < 1 || column >= m_nSavedColumns || line < 0 || line >= m_nSavedLines ||
        line >= static_cast<int>(m_arrSavedTexts.size()))
        return 0;
    const std::vector<std::string>& texts = m_arrSavedTexts[static_cast<std::size_t>(line)];
    if (column > static_cast<int>(texts.size())) return 0;
    if (text) *text = texts[static_cast<std::size_t>(column - 1)];
    if (check) *check = m_arrSavedChecks[static_cast<std::size_t>(line)];
    if (colour) *colour = m_arrSavedColors[static_cast<std::size_t>(line)];
    return 1;
}

// A check other than 0 or 1, or a colour of -1, leaves the saved value as it is. For line
// m_nSavedCurLine, Expand puts the visible line's values over what is set here.
int CGridRow::SetSavedCell(int column, int line, const std::string& text, int check, COLORREF colour) {
    if (!m_bCollapsed || column < 1 || column >= m_nSavedColumns || line < 0 || line >= m_nSavedLines ||
        line >= static_cast<int>(m_arrSavedTexts.size()))
        return 0;
    std::vector<std::string>& texts = m_arrSavedTexts[static_cast<std::size_t>(line)];
    if (column > static_cast<int>(texts.size())) return 0;
    texts[static_cast<std::size_t>(column - 1)] = text;
    if (check == 0 || check == 1) m_arrSavedChecks[static_cast<std::size_t>(line)] = check;
    if (colour != static_cast<COLORREF>(-1)) m_arrSavedColors[static_cast<std::size_t>(line)] = colour;
    return 1;
}

// For a title at (0, 0, 80, 44) with checks and a state, the glyph lands at (7, 15, 20, 28) and
// the check box at (25, 15, 38, 28), clear of the text, which starts at 45 in the expand style.
// Without a state the box takes the glyph's place and the text starts at 30.
void CGridRow::PlaceButtonArea(bool checks, int state) {
    const CRect title = GetTitleCellRect();
    if (title.IsRectEmpty()) return;
    const int middle = (title.top + title.bottom) / 2;
    if (checks) {
        const int width = state ? 2 * kCheckSide : kCheckSide;
        m_rcButton = CRect(title.left + 7, middle - 7, title.left + 7 + width, middle - 7 + kCheckSide);
        const int centre = (m_rcButton.left + m_rcButton.right) / 2;
        if (state) {
            m_rcExpandBox = CRect(m_rcButton.left, m_rcButton.top, centre, m_rcButton.bottom);
            m_rcCheckBox = CRect(centre + 5, m_rcButton.top, m_rcButton.right + 5, m_rcButton.bottom);
        } else {
            m_rcCheckBox = m_rcButton;
        }
    } else if (state) {
        m_rcButton = CRect(title.left + 7, middle - 7, title.left + 7 + kCheckSide, middle - 7 + kCheckSide);
        m_rcExpandBox = m_rcButton;
    }
}

void CGridRow::DrawButtonArea(CDC* dc, bool checks, int state, int highlighted) {
    PlaceButtonArea(checks, state);
    if (GetTitleCellRect().IsRectEmpty()) return;
    if (state) DrawGridImage(dc, state == 1 ? IDB_GRID_EXPANDED : IDB_GRID_COLLAPSED, m_rcExpandBox);
    if (checks && (highlighted ? m_bHighlightChecks : m_bNormalChecks))
        DrawGridImage(dc, GridCheckImage(m_nRowCheck, highlighted != 0), m_rcCheckBox);
}

void CGridRow::DrawLineCheck(CDC* dc, int line, bool checks) {
    CGridCell* cell = GetCell(2, line + 1);
    if (!cell) return;
    const CRect& r = cell->GetRect();
    if (checks) {
        // A cell at (80, 0, 160, 22) gets its box at (83, 4, 96, 17), two pixels before the text
        // at 98. The rectangle is stored even if the picture is switched off.
        const int top = (r.top + r.bottom) / 2 - 7;
        cell->SetCheckRect(CRect(r.left + 3, top, r.left + 3 + kCheckSide, top + kCheckSide));
        // The current line shows the highlighted pair.
        const bool current = line == m_nCurLine;
        if (current ? m_bHighlightChecks : m_bNormalChecks)
            DrawGridImage(dc, GridCheckImage(GetLineCheck(line), current), cell->GetCheckRect());
    } else {
        cell->SetCheckRect(kNoCellRect);
    }
}

void CGridRow::DrawLineSwatch(CDC* dc, int line, bool swatches) {
    CGridCell* cell = GetCell(2, line + 1);
    if (!cell) return;
    const CRect& r = cell->GetRect();
    if (!swatches) {
        cell->SetSwatchRect(kNoCellRect);
        return;
    }
    // In a cell ending at x 160 the swatch starts at 151, just past the text area, which ends at
    // 150.
    const CRect swatch(r.right - 9, r.top, r.right, r.bottom);
    cell->SetSwatchRect(swatch);
    CBrush brush(GetLineColor(line));
    CBrush* old = dc->SelectObject(&brush);
    const CPoint corners[4] = {{swatch.left, swatch.top + 2}, {swatch.right - 2, swatch.top + 2},
                               {swatch.right - 2, swatch.bottom - 1}, {swatch.left, swatch.bottom - 1}};
    dc->Polygon(corners, 4);
    if (old) dc->SelectObject(old);
}

void CGridRow::Draw(CDC* dc, int highlighted, int mode) {
    if (!dc) return;
    UpdateExpandState();
    const bool checks = mode == 0 || mode == 2;
    const bool swatches = mode == 0 || mode == 1;
    const int state = GetExpandState();
    // Mode 0 shows check boxes and swatches, 1 swatches, 2 check boxes, 3 neither. A row with a
    // state passes 4, 6, 5 or 7 for these; another mode goes through unchanged.
    static constexpr int kModeWithState[] = {4, 6, 5, 7};
    CCellTable::Draw(dc, state && mode >= 0 && mode <= 3 ? kModeWithState[mode] : mode);
    // After the cells, because their fill would cover the boxes and swatches.
    DrawButtonArea(dc, checks, state, highlighted);
    for (int line = 0; line < m_nLines; ++line) {
        DrawLineCheck(dc, line, checks);
        DrawLineSwatch(dc, line, swatches);
    }
}

// Redraws one cell, the title for column 0 or the line's first cell for column 1, and refuses
// other columns with 0. The line must exist for column 0 too, since its swatch is drawn in both
// cases. In mode 3 the text is centred.
int CGridRow::DrawLine(CDC* dc, int column, int line, int highlighted, int mode) {
    if (!dc || column < 0 || column > 1) return 0;
    UpdateExpandState();
    const CGridCell* cell = GetCell(column + 1, column == 0 ? 1 : line + 1);
    if (!cell || !IsLine(line)) return 0;
    const int state = GetExpandState();
    const bool checks = mode == 0 || mode == 2;
    const bool swatches = mode == 0 || mode == 1;
    int style = CELL_STYLE_CENTRED;
    if (mode == 0 || mode == 2)
        style = column == 1 ? (mode == 0 ? CELL_STYLE_LINE_CHECK_SWATCH : CELL_STYLE_LINE_CHECK)
                            : (state ? CELL_STYLE_ROW_TITLE_EXPAND : CELL_STYLE_ROW_TITLE);
    else if (mode == 1)
        style = column == 1 ? CELL_STYLE_SWATCH : CELL_STYLE_CENTRED;
    // Drawn as a title (the flat face): the current cell's look.
    cell->Draw(dc, style, 1);
    if (column == 0) DrawButtonArea(dc, checks, state, highlighted);
    else DrawLineCheck(dc, line, checks);
    DrawLineSwatch(dc, line, swatches);
    return 1;
}
