/*
 * Holds a table as bands of cells, each cell with its own rectangle, and edits, searches and draws
 * it. Addresses are 1-based, with x the band and y the index in it, and a slot may be empty. Band
 * thicknesses live in a second list kept parallel to the bands; a cell that covers several bands
 * is stored in the first of them and recognised by its height. Some edits keep rectangles and
 * thicknesses in step, while others only change the lists and leave placing to the caller. Edits
 * therefore collect the affected cells first, move them next and change the thicknesses last.
 */
#include "widgets/grid/CellTable.h"

#include "platform/Dc.h"
#include "platform/Rounding.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>

namespace {

void OffsetCell(CGridCell* cell, int dx, int dy) {
    const CRect& r = cell->GetRect();
    cell->SetRect(r.left + dx, r.top + dy, r.right + dx, r.bottom + dy);
}

void MoveCellBottom(CGridCell* cell, int dy) {
    const CRect& r = cell->GetRect();
    cell->SetRect(r.left, r.top, r.right, r.bottom + dy);
}

// The text style of a band for a draw mode (see CCellTable::Draw); 0 draws nothing.
int BandDrawStyle(int mode, int band) {
    // From the third band on the mode does not matter, so even an unknown mode draws these bands;
    // it leaves out only the first two.
    if (band >= 3) return CELL_STYLE_CENTRED;
    const bool first = band == 1;
    switch (mode) {
    case 0: return first ? CELL_STYLE_ROW_TITLE : CELL_STYLE_LINE_CHECK_SWATCH;
    case 1: return first ? CELL_STYLE_CENTRED : CELL_STYLE_SWATCH;
    case 2: return first ? CELL_STYLE_ROW_TITLE : CELL_STYLE_LINE_CHECK;
    case 3: return CELL_STYLE_CENTRED;
    case 4: case 5: case 6: case 7:
        return first ? CELL_STYLE_ROW_TITLE_EXPAND : CELL_STYLE_LINE_CHECK;
    default: return 0;
    }
}

}  // namespace

CCellTable::CCellTable(CPoint origin, int bands, int cellsPerBand, const CRect& margins,
                       CGridCell* templateCell)
    : m_ptOrigin(origin), m_crBorder(0), m_rcMargins(margins) {
    // When Create refuses its arguments, the table simply starts without bands.
    Create(bands, cellsPerBand, templateCell);
}

CCellTable::~CCellTable() { RemoveAll(); }

CCellTable::Band* CCellTable::BandAt(int band) {
    // The one place that turns a 1-based band number into a list position. Callers rely on null
    // for 0, negative numbers and numbers past the end.
    if (band < 1 || band > GetBandCount()) return nullptr;
    return &m_arrBands[static_cast<std::size_t>(band - 1)];
}

const CCellTable::Band* CCellTable::BandAt(int band) const {
    if (band < 1 || band > GetBandCount()) return nullptr;
    return &m_arrBands[static_cast<std::size_t>(band - 1)];
}

// Copies the look and the rectangle but not the text, so bands and cells made by the insert
// methods start with the text of a new cell. The copy belongs to this table, whichever table the
// source is in.
std::unique_ptr<CGridCell> CCellTable::Clone(const CGridCell& cell) {
    auto copy = std::make_unique<CGridCell>();
    copy->SetOwner(this);
    copy->SetFont(cell.GetFont());
    copy->SetAlignment(cell.GetAlignment());
    copy->SetTextColor(cell.GetTextColor());
    copy->SetBackColor(cell.GetBackColor());
    std::vector<CGridBorderLine> lines;
    cell.GetBorderLines(&lines);
    copy->SetBorderLines(lines);
    copy->SetRect(cell.GetRect());
    return copy;
}

int CCellTable::Create(int bands, int cellsPerBand, CGridCell* templateCell) {
    // Checked before RemoveAll, so a refused call leaves the old table standing.
    if (bands < 1 || cellsPerBand < 1 || !templateCell) return 0;
    // This destroys the current cells before the template is read, so the template must not be one
    // of them.
    RemoveAll();
    const CRect saved = templateCell->GetRect();
    const int w = saved.Width(), h = saved.Height();
    const int ox = m_ptOrigin.x, oy = m_ptOrigin.y;
    m_arrBands.resize(static_cast<std::size_t>(bands));
    m_arrBandSizes.assign(static_cast<std::size_t>(bands), h);
    for (int i = 0; i < bands; ++i) {
        Band& band = m_arrBands[static_cast<std::size_t>(i)];
        for (int j = 0; j < cellsPerBand; ++j) {
            auto cell = Clone(*templateCell);
            // The product is formed in 64 bits so that it cannot overflow an int. With origin (10,
            // 20) and a 50 x 15 template, the third cell of the second band gets (110, 35, 160,
            // 50).
            const int left = static_cast<int>(std::int64_t{ox} + std::int64_t{j} * w);
            const int top = static_cast<int>(std::int64_t{oy} + std::int64_t{i} * h);
            cell->SetRect(left, top, left + w, top + h);
            band.push_back(std::move(cell));
        }
    }
    return 1;
}

int CCellTable::PutBand(int position, Band cells, int thickness) {
    // The position counts the bands in front of the new one: 0 puts it first, GetBandCount() puts
    // it last. No rectangle is moved.
    if (position < 0 || position > GetBandCount()) return 0;
    // Both lists take the entry at the same position; otherwise each later band would read its
    // neighbour's thickness.
    m_arrBands.insert(m_arrBands.begin() + position, std::move(cells));
    m_arrBandSizes.insert(m_arrBandSizes.begin() + position, thickness);
    return 1;
}

int CCellTable::PutCell(int band, int position, std::unique_ptr<CGridCell> cell) {
    Band* b = BandAt(band);
    if (!b || position < 0 || position > static_cast<int>(b->size())) return 0;
    b->insert(b->begin() + position, std::move(cell));
    return 1;
}

// Takes the slot out, so later cells of the band move down one index. DeleteCell, in contrast,
// empties the slot and keeps the numbering.
int CCellTable::RemoveCellSlot(int band, int index) {
    if (!IsValidCell(band, index)) return 0;
    Band& b = *BandAt(band);
    b.erase(b.begin() + (index - 1));
    return 1;
}

// Drops the band and its thickness without touching other cells. DeleteBand closes the gap first
// and then ends here.
int CCellTable::RemoveBandOnly(int band) {
    Band* b = BandAt(band);
    if (!b) return 0;
    while (!b->empty()) b->pop_back();
    m_arrBands.erase(m_arrBands.begin() + (band - 1));
    m_arrBandSizes.erase(m_arrBandSizes.begin() + (band - 1));
    return 1;
}

int CCellTable::RemoveAll() {
    // Cells are destroyed from the last to the first, before the bands that held them.
    for (auto band = m_arrBands.rbegin(); band != m_arrBands.rend(); ++band)
        while (!band->empty()) band->pop_back();
    m_arrBands.clear();
    m_arrBandSizes.clear();
    return 1;
}

int CCellTable::GetCellCount(int band) const {
    const Band* b = BandAt(band);
    return b ? static_cast<int>(b->size()) : 0;
}

int CCellTable::GetMaxCellCount() const {
    int most = 0;
    for (const Band& band : m_arrBands) most = std::max(most, static_cast<int>(band.size()));
    return most;
}

int CCellTable::GetBandSize(int band) const {
    if (!BandAt(band)) return -1;
    return m_arrBandSizes[static_cast<std::size_t>(band - 1)];
}

// Changes the stored number only. ResizeBand also moves the cells to match.
int CCellTable::SetBandSize(int band, int size) {
    if (size < 0 || !BandAt(band)) return 0;
    m_arrBandSizes[static_cast<std::size_t>(band - 1)] = size;
    return 1;
}

int CCellTable::SetAllBandSizes(int size) {
    if (m_arrBands.empty()) return 0;
    std::fill(m_arrBandSizes.begin(), m_arrBandSizes.end(), size);
    return 1;
}

// The lower edge of the first n bands: with origin 10 and thicknesses 20 and 30, n = 2 gives 60
// and n = 0 gives 10. The sum is clamped to the int range.
int CCellTable::BandBottom(int n) const {
    std::int64_t sum = m_ptOrigin.y;
    for (int i = 0; i < n && i < GetBandCount(); ++i) sum += m_arrBandSizes[static_cast<std::size_t>(i)];
    return static_cast<int>(std::clamp<std::int64_t>(sum, INT_MIN, INT_MAX));
}

// Finds cells that start above band n and reach its lower edge: compare < 0 takes those going past
// it, 0 those ending exactly on it, and > 0 both. It reads the stored thicknesses, so callers must
// ask before they change them.
std::vector<CGridCell*> CCellTable::EarlierCellsByBottom(int n, int compare) const {
    std::vector<CGridCell*> cells;
    const int line = BandBottom(n);
    for (int b = 1; b < n && b <= GetBandCount(); ++b)
        for (const auto& cell : *BandAt(b)) {
            if (!cell) continue;
            const int bottom = cell->GetRect().bottom;
            const bool take = compare < 0 ? bottom > line : compare == 0 ? bottom == line : bottom >= line;
            if (take) cells.push_back(cell.get());
        }
    return cells;
}

// Cells of the bands after n, by the band they are stored in and not by their position.
std::vector<CGridCell*> CCellTable::CellsBelow(int n) const {
    std::vector<CGridCell*> cells;
    for (int b = n + 1; b <= GetBandCount(); ++b)
        for (const auto& cell : *BandAt(b))
            if (cell) cells.push_back(cell.get());
    return cells;
}

std::vector<CGridCell*> CCellTable::CellsOf(int n) const {
    std::vector<CGridCell*> cells;
    if (const Band* band = BandAt(n))
        for (const auto& cell : *band)
            if (cell) cells.push_back(cell.get());
    return cells;
}

void CCellTable::InsertInOrder(Band* band, std::unique_ptr<CGridCell> cell) {
    const int left = cell->GetRect().left;
    // Keeps a band sorted from left to right. A cell with an equal left edge goes behind the ones
    // already there, and empty slots are passed over.
    auto at = std::find_if(band->begin(), band->end(),
                           [&](const auto& c) { return c && c->GetRect().left > left; });
    band->insert(at, std::move(cell));
}

int CCellTable::ResizeBand(int band, int size) {
    if (size <= 0 || !BandAt(band)) return 0;
    const int old = GetBandSize(band);
    if (size == old) return 1;
    const int delta = size - old;
    // Cells from above that cover this band have to grow with it. With thicknesses 20, 20, 20 and
    // band 2 set to 30, a cell from 0 to 40 ends at 50, and band 3 moves from 40..60 to 50..70.
    for (CGridCell* cell : EarlierCellsByBottom(band, 1)) MoveCellBottom(cell, delta);
    for (CGridCell* cell : CellsOf(band)) MoveCellBottom(cell, delta);
    for (CGridCell* cell : CellsBelow(band)) OffsetCell(cell, 0, delta);
    // Written last, because the search for covering cells above still needs the old thickness.
    m_arrBandSizes[static_cast<std::size_t>(band - 1)] = size;
    return 1;
}

int CCellTable::InsertBand(int band, int before) {
    if (!BandAt(band)) return 0;
    const int h = GetBandSize(band);
    Band fresh;
    if (before) {
        // Inserting in front: cells from above that cover the band are stretched over the new one,
        // then the band and all below it move down by h.
        for (CGridCell* cell : EarlierCellsByBottom(band, 1)) MoveCellBottom(cell, h);
        for (CGridCell* cell : CellsOf(band)) OffsetCell(cell, 0, h);
        for (CGridCell* cell : CellsBelow(band)) OffsetCell(cell, 0, h);
        for (CGridCell* cell : CellsOf(band)) {
            auto copy = Clone(*cell);
            const CRect& r = cell->GetRect();
            // The cell has already moved, so the copy fills the space it left: a band at 20..40
            // moves to 40..60 and its copy takes 20..40. The copy is h high even where the cell
            // covers several bands.
            copy->SetRect(r.left, r.top - h, r.right, r.top);
            fresh.push_back(std::move(copy));
        }
        m_arrBands.insert(m_arrBands.begin() + (band - 1), std::move(fresh));
        m_arrBandSizes.insert(m_arrBandSizes.begin() + (band - 1), h);
        return 1;
    }
    // Inserting behind: cells from above that end on the band's lower edge stay as they are and
    // get a copy beneath them. They are picked now, before any bottom is moved.
    const std::vector<CGridCell*> ending = EarlierCellsByBottom(band, 0);
    std::vector<CGridCell*> single, multi;
    // Spans are read before anything moves, since GetBandSpan compares heights with thicknesses. A
    // cell covering several bands is stretched over the new one; the others are copied into it.
    for (int i = 1; i <= GetCellCount(band); ++i) {
        CGridCell* cell = GetCell(band, i);
        if (!cell) continue;
        (GetBandSpan({band, i}) > 1 ? multi : single).push_back(cell);
    }
    for (CGridCell* cell : EarlierCellsByBottom(band, -1)) MoveCellBottom(cell, h);
    for (CGridCell* cell : multi) MoveCellBottom(cell, h);
    for (CGridCell* cell : CellsBelow(band)) OffsetCell(cell, 0, h);
    for (CGridCell* cell : single) {
        auto copy = Clone(*cell);
        OffsetCell(copy.get(), 0, h);
        fresh.push_back(std::move(copy));
    }
    for (CGridCell* cell : ending) {
        auto copy = Clone(*cell);
        const CRect& r = cell->GetRect();
        // A cell from 0 to 40 above a new band of 20 gets a copy at 40..60.
        copy->SetRect(r.left, r.bottom, r.right, r.bottom + h);
        // These copies come from other bands, so they are sorted in by their left edge among the
        // copies of the band's own cells.
        InsertInOrder(&fresh, std::move(copy));
    }
    m_arrBands.insert(m_arrBands.begin() + band, std::move(fresh));
    m_arrBandSizes.insert(m_arrBandSizes.begin() + band, h);
    return 1;
}

int CCellTable::DeleteBand(int band) {
    if (!BandAt(band)) return 0;
    const int h = GetBandSize(band);
    std::vector<CGridCell*> multi;
    // Cells that start in this band and reach further down must live on in the next one, so they
    // are noted before any rectangle changes.
    for (int i = 1; i <= GetCellCount(band); ++i)
        if (GetCell(band, i) && GetBandSpan({band, i}) > 1) multi.push_back(GetCell(band, i));
    for (CGridCell* cell : EarlierCellsByBottom(band, 1)) MoveCellBottom(cell, -h);
    for (CGridCell* cell : CellsBelow(band)) OffsetCell(cell, 0, -h);
    if (Band* next = BandAt(band + 1))
        for (CGridCell* cell : multi) {
            auto copy = Clone(*cell);
            // The next band has moved up to the deleted band's top, so the copy keeps its top and
            // loses h at the bottom: 20..60 becomes 20..40 when h is 20.
            MoveCellBottom(copy.get(), -h);
            InsertInOrder(next, std::move(copy));
        }
    // Must come last: it frees the cells just copied, and it drops the thickness that the searches
    // above relied on.
    return RemoveBandOnly(band);
}

// Tells whether the slot exists, not whether it is filled; GetCell can still return null for a
// valid address.
int CCellTable::IsValidCell(int band, int index) const {
    const Band* b = BandAt(band);
    return b && index >= 1 && index <= static_cast<int>(b->size()) ? 1 : 0;
}

CGridCell* CCellTable::GetCell(int band, int index) const {
    if (!IsValidCell(band, index)) return nullptr;
    return (*BandAt(band))[static_cast<std::size_t>(index - 1)].get();
}

// The table takes ownership of the cell and destroys the one it replaces; null empties the slot.
// When 0 is returned, the cell still belongs to the caller.
int CCellTable::SetCell(int band, int index, CGridCell* cell) {
    if (!IsValidCell(band, index)) return 0;
    (*BandAt(band))[static_cast<std::size_t>(index - 1)].reset(cell);
    return 1;
}

// The caller owns the returned cell until it hands it over, for example through SetCell.
CGridCell* CCellTable::NewCell(CCellTable* owner) const {
    auto* cell = new CGridCell();
    cell->SetOwner(owner);
    return cell;
}

// Ownership passes to the caller, although the copy already names this table as its owner.
CGridCell* CCellTable::CloneCell(const CGridCell* cell) {
    return cell ? Clone(*cell).release() : nullptr;
}

void CCellTable::DeleteCell(int band, int index) {
    if (IsValidCell(band, index)) (*BandAt(band))[static_cast<std::size_t>(index - 1)].reset();
}

std::string CCellTable::GetCellText(int band, int index) const {
    const CGridCell* cell = GetCell(band, index);
    return cell ? cell->GetText() : std::string();
}

int CCellTable::SetCellText(int band, int index, const std::string& text) {
    CGridCell* cell = GetCell(band, index);
    if (!cell) return 0;
    cell->SetText(text);
    return 1;
}

int CCellTable::GetCellRect(int band, int index, CRect* out) const {
    const CGridCell* cell = GetCell(band, index);
    if (!cell || !out) return 0;
    *out = cell->GetRect();
    return 1;
}

int CCellTable::GetCellTopLeft(int band, int index, CPoint* out) const {
    const CGridCell* cell = GetCell(band, index);
    if (!cell || !out) return 0;
    *out = cell->GetTopLeft();
    return 1;
}

int CCellTable::GetCellBottomRight(int band, int index, CPoint* out) const {
    const CGridCell* cell = GetCell(band, index);
    if (!cell || !out) return 0;
    *out = cell->GetBottomRight();
    return 1;
}

int CCellTable::GetCellWidth(CCellAddress a) const {
    // -1 means there is no such slot, 0 that the slot is empty or the cell has no width.
    if (!IsValidCell(a)) return -1;
    const CGridCell* cell = GetCell(a);
    return cell ? cell->GetWidth() : 0;
}

int CCellTable::GetCellAlignment(CCellAddress a) const {
    const CGridCell* cell = GetCell(a);
    return cell ? cell->GetAlignment() : 0;
}

void CCellTable::SetCellAlignment(CCellAddress a, int alignment) {
    if (CGridCell* cell = GetCell(a)) cell->SetAlignment(alignment);
}

COLORREF CCellTable::GetCellTextColor(CCellAddress a) const {
    const CGridCell* cell = GetCell(a);
    return cell ? cell->GetTextColor() : 0;
}

void CCellTable::SetCellTextColor(CCellAddress a, COLORREF colour) {
    if (CGridCell* cell = GetCell(a)) cell->SetTextColor(colour);
}

COLORREF CCellTable::GetCellBackColor(CCellAddress a) const {
    const CGridCell* cell = GetCell(a);
    return cell ? cell->GetBackColor() : 0;
}

void CCellTable::SetCellBackColor(CCellAddress a, COLORREF colour) {
    if (CGridCell* cell = GetCell(a)) cell->SetBackColor(colour);
}

const LOGFONT* CCellTable::GetCellFont(CCellAddress a) const {
    const CGridCell* cell = GetCell(a);
    return cell ? cell->GetFont() : nullptr;
}

void CCellTable::SetCellFont(CCellAddress a, const LOGFONT* font) {
    if (CGridCell* cell = GetCell(a)) cell->SetFont(font);
}

int CCellTable::GetCellBorderLines(CCellAddress a, std::vector<CGridBorderLine>* lines) const {
    const CGridCell* cell = GetCell(a);
    if (!cell || !lines) return 0;
    cell->GetBorderLines(lines);
    return 1;
}

int CCellTable::SetCellBorder(CCellAddress a, int width, COLORREF colour) {
    CGridCell* cell = GetCell(a);
    // The width is checked before anything is set, so a refused call does not leave a new colour
    // behind.
    if (!cell || width <= 0) return 0;
    cell->SetBorderWidth(width);
    cell->SetBorderColor(colour);
    return 1;
}

int CCellTable::SetCellBorderColor(CCellAddress a, COLORREF colour) {
    CGridCell* cell = GetCell(a);
    if (!cell) return 0;
    cell->SetBorderColor(colour);
    return 1;
}

int CCellTable::SetCellBorderWidth(CCellAddress a, int width) {
    CGridCell* cell = GetCell(a);
    if (!cell || width <= 0) return 0;
    cell->SetBorderWidth(width);
    return 1;
}

namespace {

// The cell's border lines when it has one of that index.
bool BorderLinesOf(const CGridCell* cell, int index, std::vector<CGridBorderLine>* lines) {
    // Line indexes are 0-based, unlike bands and cells.
    if (!cell || index < 0) return false;
    cell->GetBorderLines(lines);
    return index < static_cast<int>(lines->size());
}

// Characters of a UTF-8 text (each lead byte counts once).
int CharacterCount(const std::string& text) {
    int n = 0;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace

int CCellTable::GetCellBorderLine(CCellAddress a, int index, CGridBorderLine* out) const {
    std::vector<CGridBorderLine> lines;
    if (!out || !BorderLinesOf(GetCell(a), index, &lines)) return 0;
    *out = lines[static_cast<std::size_t>(index)];
    return 1;
}

COLORREF CCellTable::GetCellBorderLineColor(CCellAddress a, int index) const {
    CGridBorderLine line;
    return GetCellBorderLine(a, index, &line) ? line.m_crColor : 0;
}

int CCellTable::GetCellBorderLineWidth(CCellAddress a, int index) const {
    CGridBorderLine line;
    return GetCellBorderLine(a, index, &line) ? line.m_nWidth : -1;
}

int CCellTable::SetCellBorderLine(CCellAddress a, int index, int width, COLORREF colour) {
    CGridCell* cell = GetCell(a);
    std::vector<CGridBorderLine> lines;
    // The list is a copy: one entry is changed and the whole list is written back, which leaves
    // the other lines as they were.
    if (width <= 0 || !BorderLinesOf(cell, index, &lines)) return 0;
    lines[static_cast<std::size_t>(index)].m_nWidth = width;
    lines[static_cast<std::size_t>(index)].m_crColor = colour;
    cell->SetBorderLines(lines);
    return 1;
}

int CCellTable::SetCellBorderLineColor(CCellAddress a, int index, COLORREF colour) {
    // A missing line reports the width -1, raised here to 1, but SetCellBorderLine still refuses
    // it by its index. An existing line of width 0 becomes 1 wide.
    return SetCellBorderLine(a, index, std::max(GetCellBorderLineWidth(a, index), 1), colour);
}

int CCellTable::SetCellBorderLineWidth(CCellAddress a, int index, int width) {
    return SetCellBorderLine(a, index, width, GetCellBorderLineColor(a, index));
}

int CCellTable::GetCellCharWidth(CCellAddress a) const {
    const LOGFONT* font = GetCellFont(a);
    return font ? std::abs(static_cast<int>(font->lfWidth)) : 0;
}

int CCellTable::GetCellCharHeight(CCellAddress a) const {
    const LOGFONT* font = GetCellFont(a);
    // A LOGFONT height may be negative, which selects another way of measuring the font; only its
    // size counts here.
    return font ? std::abs(static_cast<int>(font->lfHeight)) : 0;
}

int CCellTable::GetCellTextExtent(CCellAddress a, const std::string& text, int width, CSize* out) const {
    const int cw = GetCellCharWidth(a), ch = GetCellCharHeight(a);
    // With the width at least one character, perLine cannot be 0 in the division below. A font
    // whose lfWidth is 0 is refused as well.
    if (!out || cw <= 0 || width < cw) return 0;
    const int n = CharacterCount(text), perLine = width / cw;
    // Rounds up, taking every character as equally wide. 25 characters of 8 x 16 in a width of 80
    // give 10 per line and 3 lines, so 80 x 48; an empty text gives 0 x 0.
    const int lines = (n + perLine - 1) / perLine;
    *out = CSize(std::min(n, perLine) * cw, lines * ch);
    return 1;
}

void CCellTable::MoveTo(int x, int y) {
    // A table without bands keeps its old origin.
    if (CPoint(x, y) == m_ptOrigin || m_arrBands.empty()) return;
    const int dx = x - m_ptOrigin.x, dy = y - m_ptOrigin.y;
    for (Band& band : m_arrBands)
        for (auto& cell : band)
            if (cell) OffsetCell(cell.get(), dx, dy);
    m_ptOrigin = CPoint(x, y);
}

// Sets the table's value and overwrites the width of each cell, including widths set singly
// before. The result is the number of bands, not of cells.
int CCellTable::SetCellBorderWidth(int width) {
    m_nCellBorderWidth = width;
    for (Band& band : m_arrBands)
        for (auto& cell : band)
            if (cell) cell->SetBorderWidth(width);
    return GetBandCount();
}

void CCellTable::SetBorderColor(COLORREF colour) {
    m_crBorder = colour;
    for (Band& band : m_arrBands)
        for (auto& cell : band)
            if (cell) cell->SetBorderColor(colour);
}

int CCellTable::GetWidth() const {
    if (m_arrBands.empty()) return 0;
    int right = m_ptOrigin.x;
    // Measured from the cells and not from the thicknesses, so bands whose cells have not been
    // placed yet can give a size unlike their sum.
    for (const Band& band : m_arrBands)
        for (const auto& cell : band)
            if (cell) right = std::max(right, static_cast<int>(cell->GetRect().right));
    return right - m_ptOrigin.x;
}

int CCellTable::GetHeight() const {
    if (m_arrBands.empty()) return 0;
    int bottom = m_ptOrigin.y;
    for (const Band& band : m_arrBands)
        for (const auto& cell : band)
            if (cell) bottom = std::max(bottom, static_cast<int>(cell->GetRect().bottom));
    return bottom - m_ptOrigin.y;
}

CRect CCellTable::GetRect() const {
    return CRect(m_ptOrigin.x, m_ptOrigin.y, m_ptOrigin.x + GetWidth(), m_ptOrigin.y + GetHeight());
}

CRect CCellTable::GetFrameRect() const {
    // The distance from the cells to the outer side of the frame that Draw paints: frame 4 and
    // cell border 2 give (8 - 2) / 2 = 3. A frame thinner than the cell border reaches out half
    // the cell border.
    const int d = m_nFrameWidth >= m_nCellBorderWidth
                      ? RoundClamp((2.0 * m_nFrameWidth - m_nCellBorderWidth) / 2.0)
                      : RoundClamp(m_nCellBorderWidth / 2.0);
    CRect r = GetRect();
    return CRect(r.left - d, r.top - d, r.right + d, r.bottom + d);
}

void CCellTable::FitToRect(const CRect& rect) {
    const int width = GetWidth(), height = GetHeight();
    if (rect.Width() <= 0 || rect.Height() <= 0 || width == 0 || height == 0) return;
    // Moved first, so that scaling can run from an origin that already lies at the target's
    // corner.
    if (CPoint(rect.left, rect.top) != m_ptOrigin) MoveTo(rect.left, rect.top);
    const double sx = static_cast<double>(rect.Width()) / width;
    const double sy = static_cast<double>(rect.Height()) / height;
    const double ox = m_ptOrigin.x, oy = m_ptOrigin.y;
    // Each edge is scaled by itself from the origin, so an edge shared by two cells lands on the
    // same pixel for both. From width 100 to 150, a cell at offset 30..50 goes to 45..75.
    const auto scaleX = [&](int v) { return RoundClamp(ox + RoundClamp((v - ox) * sx)); };
    const auto scaleY = [&](int v) { return RoundClamp(oy + RoundClamp((v - oy) * sy)); };
    for (Band& band : m_arrBands)
        for (auto& cell : band) {
            if (!cell) continue;
            const CRect& r = cell->GetRect();
            cell->SetRect(scaleX(r.left), scaleY(r.top), scaleX(r.right), scaleY(r.bottom));
        }
    // Thicknesses scale by their running sums, so rounding never lets the
    // bands drift from the cells they lie under.
    double before = 0;
    for (int& size : m_arrBandSizes) {
        const double after = before + size;
        // Five bands of 10 scaled to 62 have edges at 12.4, 24.8, 37.2, 49.6 and 62, which round
        // to sizes 12, 13, 12, 13, 12. Rounding each band alone would give 60.
        size = RoundClamp(after * sy) - RoundClamp(before * sy);
        before = after;
    }
}

// The shared search behind the hit tests: it walks the bands in order, skips empty slots and
// returns the first cell whose rectangle passes the test. When nothing matches, out is left
// unchanged.
template <class Visit>
int CCellTable::FindFirst(int x, int y, CCellAddress* out, Visit matches) const {
    // Points left of or above the origin are refused at once, even where a tolerance would still
    // reach an edge.
    if (x < m_ptOrigin.x || y < m_ptOrigin.y) return 0;
    for (int b = 1; b <= GetBandCount(); ++b)
        for (int i = 1; i <= GetCellCount(b); ++i) {
            const CGridCell* cell = GetCell(b, i);
            if (!cell || !matches(cell->GetRect())) continue;
            if (out) *out = CCellAddress(b, i);
            return 1;
        }
    return 0;
}

int CCellTable::HitTest(int x, int y, CCellAddress* out) const {
    return FindFirst(x, y, out, [&](const CRect& r) {
        // Left and top belong to the cell, right and bottom do not, so a point on a shared edge
        // hits the right or lower cell.
        return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
    });
}

int CCellTable::FindRightEdgeAt(int x, int y, int tolerance, CCellAddress* out) const {
    return FindFirst(x, y, out, [&](const CRect& r) {
        // Both ends of the tolerance count: an edge at 100 with tolerance 3 is found from 97 to
        // 103. The 64-bit difference cannot overflow.
        return std::abs(std::int64_t{x} - r.right) <= tolerance && r.top < y && y < r.bottom;
    });
}

int CCellTable::FindCellByTopLeft(int x, int y, CCellAddress* out) const {
    return FindFirst(x, y, out, [&](const CRect& r) { return r.left == x && r.top == y; });
}

int CCellTable::FindCellByTopRight(int x, int y, CCellAddress* out) const {
    return FindFirst(x, y, out, [&](const CRect& r) { return r.right == x && r.top == y; });
}

int CCellTable::FindCellByLeftEdge(int x, int y, CCellAddress* out) const {
    return FindFirst(x, y, out, [&](const CRect& r) { return r.left == x && r.top <= y && y < r.bottom; });
}

int CCellTable::FindCellByRightEdge(int x, int y, CCellAddress* out) const {
    return FindFirst(x, y, out, [&](const CRect& r) { return r.right == x && r.top <= y && y < r.bottom; });
}

int CCellTable::FindCellByTopEdge(int x, int y, CCellAddress* out) const {
    return FindFirst(x, y, out, [&](const CRect& r) { return r.top == y && r.left <= x && x < r.right; });
}

int CCellTable::FindCellByBottomEdge(int x, int y, CCellAddress* out) const {
    return FindFirst(x, y, out, [&](const CRect& r) { return r.bottom == y && r.left <= x && x < r.right; });
}

void CCellTable::CollectCellsInRect(const CRect& rect, std::vector<CCellAddress>* list) const {
    if (!list) return;
    for (int b = 1; b <= GetBandCount(); ++b)
        for (int i = 1; i <= GetCellCount(b); ++i) {
            const CGridCell* cell = GetCell(b, i);
            if (!cell) continue;
            const CRect& r = cell->GetRect();
            // The overlap must have an area: a cell ending at 50 is not taken by a rectangle
            // starting at 50. Finds are appended to what the list already holds.
            if (std::max(r.left, rect.left) < std::min(r.right, rect.right) &&
                std::max(r.top, rect.top) < std::min(r.bottom, rect.bottom))
                list->push_back(CCellAddress(b, i));
        }
}

int CCellTable::GetBandSpan(CCellAddress a) const {
    const CGridCell* cell = GetCell(a);
    if (!cell) return -1;
    const std::int64_t height = cell->GetHeight();
    std::int64_t sum = 0;
    // Adds thicknesses from the cell's own band until they equal its height. With 20, 30, 20, a
    // height of 50 in band 1 gives 2, while 40 falls between two edges and gives 0; -1 means there
    // is no cell.
    for (int b = a.x; b <= GetBandCount(); ++b) {
        sum += GetBandSize(b);
        if (sum == height) return b - a.x + 1;
        if (sum > height) return 0;
    }
    return 0;
}

int CCellTable::InsertCellBeside(CCellAddress a, int before) {
    const CGridCell* target = GetCell(a);
    if (!target) return 0;
    // A copy, because the target cell itself may move below while its old edges are still needed.
    const CRect column = target->GetRect();
    const int w = column.Width();
    std::vector<std::pair<int, CGridCell*>> columnCells;  // band, cell
    for (int b = 1; b <= GetBandCount(); ++b)
        for (auto& cell : *BandAt(b)) {
            if (!cell) continue;
            const CRect& r = cell->GetRect();
            // Cells to the right make room at once, and those wholly inside the column are noted
            // for copying. Cells that only partly overlap it stay unchanged.
            if (r.left >= column.right) OffsetCell(cell.get(), w, 0);
            else if (r.left >= column.left && r.right <= column.right) columnCells.emplace_back(b, cell.get());
        }
    // Named, not bound: a lambda below captures the cell, which clang 14 refuses for a binding.
    for (const auto& entry : columnCells) {
        const int b = entry.first;
        CGridCell* cell = entry.second;
        auto copy = Clone(*cell);
        Band& band = *BandAt(b);
        auto at = std::find_if(band.begin(), band.end(), [&](const auto& c) { return c.get() == cell; });
        if (before) {
            // The original moves and the copy takes its place, so the text travels with the
            // original: for a column 50..100, the old cell goes to 100..150 and the new one to
            // 50..100.
            OffsetCell(cell, w, 0);
            band.insert(at, std::move(copy));
        } else {
            OffsetCell(copy.get(), w, 0);
            band.insert(at + 1, std::move(copy));
        }
    }
    return 1;
}

int CCellTable::DeleteCellColumn(CCellAddress a) {
    const CGridCell* target = GetCell(a);
    if (!target) return 0;
    // A copy again, since the target is destroyed when the loop reaches it.
    const CRect column = target->GetRect();
    const int w = column.Width();
    for (Band& band : m_arrBands) {
        for (auto& cell : band) {
            if (!cell) continue;
            const CRect& r = cell->GetRect();
            if (r.left >= column.right) OffsetCell(cell.get(), -w, 0);
            else if (r.left >= column.left && r.right <= column.right) cell.reset();
        }
        // Cells were only reset during the walk; now their slots go, together with slots that were
        // empty before.
        band.erase(std::remove(band.begin(), band.end(), nullptr), band.end());
    }
    return 1;
}

int CCellTable::PutUniformBand(int band, int after, int count) {
    const CGridCell* model = GetCell(band, 1);
    if (!model) return 0;
    const int w = model->GetWidth(), h = model->GetHeight();
    Band cells;
    for (int i = 0; i < count; ++i) {
        auto cell = Clone(*model);
        // The copies all lie at (0, 0) with the model's size, and the caller has to place them.
        // The band's thickness is the model's width.
        cell->SetRect(0, 0, w, h);
        cells.push_back(std::move(cell));
    }
    return PutBand(after ? band : band - 1, std::move(cells), w);
}

int CCellTable::AppendUniformBand(int n) {
    // n is 0-based here: with three bands, 0 adds behind the first band and 2 behind the last.
    if (n < 0 || n >= GetBandCount()) return 0;
    return PutUniformBand(n + 1, 1, GetCellCount(n + 1));
}

int CCellTable::InsertUniformBand(int n) {
    // Unlike appending, n = 0 is refused, so nothing can be put in front of the first band;
    // deleting keeps the same limit.
    if (n <= 0 || n >= GetBandCount()) return 0;
    return PutUniformBand(n + 1, 0, GetCellCount(n + 1));
}

int CCellTable::DeleteUniformBand(int n) {
    if (n <= 0 || n >= GetBandCount()) return 0;
    return RemoveBandOnly(n + 1);
}

int CCellTable::CloneIndexInBands(int firstBand, int index, int after) {
    for (int b = firstBand; b <= GetBandCount(); ++b) {
        const CGridCell* source = GetCell(b, index);
        // Stops at the first band without a cell there; bands already handled keep their new cell.
        if (!source) return 0;
        // The copy has the same rectangle as its source, and nothing is shifted to make room.
        PutCell(b, after ? index : index - 1, Clone(*source));
    }
    return 1;
}

void CCellTable::RemoveIndexInBands(int firstBand, int index) {
    // Bands too short to have the index are passed over, because RemoveCellSlot refuses them.
    for (int b = firstBand; b <= GetBandCount(); ++b) RemoveCellSlot(b, index);
}

int CCellTable::InsertCellAfterAll(CCellAddress a) {
    // The index must also exist in the first band, where the copying starts.
    if (!IsValidCell(a) || a.y > GetCellCount(1)) return 0;
    return CloneIndexInBands(1, a.y, 1);
}

int CCellTable::InsertCellBeforeAll(CCellAddress a) {
    if (!IsValidCell(a) || a.y > GetCellCount(1)) return 0;
    return CloneIndexInBands(1, a.y, 0);
}

int CCellTable::DeleteCellAll(CCellAddress a) {
    if (!IsValidCell(a) || a.y > GetCellCount(1)) return 0;
    RemoveIndexInBands(1, a.y);
    return 1;
}

int CCellTable::IsNearBottomEdge(int x, int y, const CRect& rect, int tolerance) const {
    if (std::abs(std::int64_t{y} - rect.bottom) <= tolerance && rect.left <= x && x <= rect.right) return 1;
    // The table's top line counts as well, at any x.
    return std::abs(std::int64_t{y} - m_ptOrigin.y) <= tolerance ? 1 : 0;
}

int CCellTable::CollectCellsCrossingBottom(CCellAddress a, std::vector<CCellAddress>* list) const {
    const CGridCell* given = GetCell(a);
    // A span of 0 or -1 ends the call, as the last band to search could not be told.
    const int span = given ? GetBandSpan(a) : 0;
    if (!list || span <= 0) return 0;
    const int bottom = given->GetRect().bottom;
    // Cells starting below the given cell's last band cannot reach above its lower edge, so the
    // search stops there. The given cell is listed too.
    for (int b = 1; b <= a.x + span - 1; ++b)
        for (int i = 1; i <= GetCellCount(b); ++i)
            if (const CGridCell* cell = GetCell(b, i);
                cell && cell->GetRect().top < bottom && cell->GetRect().bottom >= bottom)
                list->push_back(CCellAddress(b, i));
    return 1;
}

int CCellTable::CollectCellsOnVerticalEdge(CCellAddress a, int leftEdges, int onLeft,
                                           std::vector<CCellAddress>* list) const {
    const CGridCell* given = GetCell(a);
    if (!given || !list) return 0;
    // onLeft picks the edge of the given cell, leftEdges the edge of the cells compared with it.
    // Asking for left edges on the right side finds the neighbours that start there.
    const int x = onLeft ? given->GetRect().left : given->GetRect().right;
    int found = 0;
    for (int b = 1; b <= GetBandCount(); ++b)
        for (int i = 1; i <= GetCellCount(b); ++i)
            if (const CGridCell* cell = GetCell(b, i);
                cell && (leftEdges ? cell->GetRect().left : cell->GetRect().right) == x) {
                list->push_back(CCellAddress(b, i));
                found = 1;
            }
    return found;
}

int CCellTable::IsStraightColumn(CCellAddress a) const {
    const CGridCell* given = GetCell(a);
    if (!given) return 0;
    const int left = given->GetRect().left, right = given->GetRect().right;
    const std::int64_t bottom = std::int64_t{m_ptOrigin.y} + GetHeight();
    // Steps down from the table's top: each cell must start exactly where the last one ended and
    // share both side edges. A gap or a wider cell ends the walk with 0.
    for (int y = m_ptOrigin.y; y < bottom;) {
        CCellAddress at;
        if (!FindCellByTopLeft(left, y, &at)) return 0;
        const CRect& r = GetCell(at)->GetRect();
        // A cell without height would leave y unchanged and the loop would not end, so it is
        // refused.
        if (r.right != right || r.bottom <= y) return 0;
        y = r.bottom;
    }
    return 1;
}

int CCellTable::WidenSpan(int oldWidth, int newWidth, const std::vector<CCellAddress>& list) {
    if (list.empty()) return 0;
    int spanLeft = INT_MAX, spanRight = INT_MIN;
    for (const CCellAddress& a : list) {
        const CGridCell* cell = GetCell(a);
        // An address without a cell refuses the call before anything has moved.
        if (!cell) return 0;
        spanLeft = std::min(spanLeft, static_cast<int>(cell->GetRect().left));
        spanRight = std::max(spanRight, static_cast<int>(cell->GetRect().right));
    }
    const int delta = newWidth - oldWidth;
    for (Band& band : m_arrBands) {
        // Sorted by the rectangles as they were: within the span, or right of it.
        std::vector<CGridCell*> within, right;
        for (auto& cell : band) {
            if (!cell) continue;
            const CRect& r = cell->GetRect();
            if (r.left >= spanLeft && r.right <= spanRight) within.push_back(cell.get());
            else if (r.left >= spanRight) right.push_back(cell.get());
        }
        // The k-th cell moves by the growth of the k cells before it and then grows itself: with
        // widths going from 50 to 60, 0..50 and 50..100 become 0..60 and 60..120. This relies on
        // the band being stored from left to right.
        for (std::size_t k = 0; k < within.size(); ++k) {
            const CRect r = within[k]->GetRect();
            const int shift = delta * static_cast<int>(k);
            within[k]->SetRect(r.left + shift, r.top, r.right + shift + delta, r.bottom);
        }
        // The shift is worked out per band: with two widened cells and a delta of 10, the cells to
        // the right move by 20.
        for (CGridCell* cell : right) OffsetCell(cell, delta * static_cast<int>(within.size()), 0);
    }
    return 1;
}

namespace {

bool Listed(const std::vector<CCellAddress>& list, CCellAddress a) {
    return std::find(list.begin(), list.end(), a) != list.end();
}

// Table order: band by band, then index by index.
bool InTableOrder(const CCellAddress& l, const CCellAddress& r) { return l.x != r.x ? l.x < r.x : l.y < r.y; }

}  // namespace

int CCellTable::GetMaxSpan(const std::vector<CCellAddress>& list) const {
    int most = 0;
    for (const CCellAddress& a : list) {
        const int span = GetBandSpan(a);
        // One address without a cell spoils the whole result, while a span of 0 does not.
        if (span < 0) return -1;
        most = std::max(most, span);
    }
    return most;
}

void CCellTable::SelectBySpan(const std::vector<CCellAddress>& list, int span, std::vector<CCellAddress>* out) const {
    if (!out) return;
    // Cleared before the list is read, so out must not be the same vector as list.
    out->clear();
    for (const CCellAddress& a : list)
        if (GetBandSpan(a) == span) out->push_back(a);
}

int CCellTable::FindFirstListed(const std::vector<CCellAddress>& list, CCellAddress* out) const {
    // The order of the table decides, not that of the list. An empty slot can be found too, since
    // only the address is compared.
    for (int b = 1; b <= GetBandCount(); ++b)
        for (int i = 1; i <= GetCellCount(b); ++i)
            if (Listed(list, CCellAddress(b, i))) {
                if (out) *out = CCellAddress(b, i);
                return 1;
            }
    return 0;
}

void CCellTable::IntersectLists(const std::vector<CCellAddress>& list, const std::vector<CCellAddress>& other,
                                std::vector<CCellAddress>* out, CPoint* top, CPoint* bottom) const {
    if (!out) return;
    out->clear();
    for (const CCellAddress& a : list) {
        const CGridCell* cell = GetCell(a);
        // Ends at the first address without a cell, with the matches so far left in out.
        if (!cell) return;
        if (!Listed(other, a)) continue;
        out->push_back(a);
        // top and bottom are only widened from the values passed in, so the caller must set them
        // beforehand.
        if (top) top->y = std::min(top->y, cell->GetRect().top);
        if (bottom) bottom->y = std::max(bottom->y, cell->GetRect().bottom);
    }
}

void CCellTable::ReverseTableOrder(std::vector<CCellAddress>* list) const {
    // Last cell first: slots removed in this order do not change the addresses still to come.
    if (list) std::sort(list->begin(), list->end(), [](const auto& l, const auto& r) { return InTableOrder(r, l); });
}

CRect CCellTable::GetListRect(const std::vector<CCellAddress>& list) const {
    CRect box(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
    bool any = false;
    for (const CCellAddress& a : list)
        if (const CGridCell* cell = GetCell(a)) {
            const CRect& r = cell->GetRect();
            box = CRect(std::min(box.left, r.left), std::min(box.top, r.top), std::max(box.right, r.right),
                        std::max(box.bottom, r.bottom));
            any = true;
        }
    // Without this flag, a list with no cells would return the inverted starting box.
    return any ? box : CRect();
}

int CCellTable::GetListRect(const std::vector<CCellAddress>& list, CRect* out) const {
    const CRect box = GetListRect(list);
    if (out) *out = box;
    // Returns 0 only when the box has neither width nor height.
    return box.left != box.right || box.top != box.bottom ? 1 : 0;
}

int CCellTable::GetMinSpareWidth(const std::vector<CCellAddress>& list) const {
    int least = INT_MAX;
    for (const CCellAddress& a : list) {
        const CGridCell* cell = GetCell(a);
        if (!cell) return -1;
        // The room left after the margins and one character: width 60, margins of 2 on both sides
        // and a character of 8 leave 48.
        const std::int64_t spare = std::int64_t{cell->GetWidth()} - m_rcMargins.left - m_rcMargins.right -
                                   GetCellCharWidth(a);
        // One cell without room settles the result as 0, and later addresses are not looked at.
        if (spare <= 0) return 0;
        least = static_cast<int>(std::min<std::int64_t>(least, spare));
    }
    return least == INT_MAX ? 0 : least;
}

void CCellTable::GetListOverlap(const std::vector<CCellAddress>& list, int* left, int* right) const {
    int most = INT_MIN, least = INT_MAX;
    for (const CCellAddress& a : list)
        if (const CGridCell* cell = GetCell(a)) {
            // The rightmost left edge and the leftmost right edge bound the strip shared by all
            // listed cells: 0..50 and 30..80 give 30 and 50. With no cells, the starting extremes
            // are returned.
            most = std::max(most, static_cast<int>(cell->GetRect().left));
            least = std::min(least, static_cast<int>(cell->GetRect().right));
        }
    if (left) *left = most;
    if (right) *right = least;
}

void CCellTable::ShiftAddresses(std::vector<CCellAddress>* list, int band, int index, int bands, int cells,
                                int laterBands) {
    if (!list) return;
    for (CCellAddress& a : *list) {
        // Renumbers after one cell became several: if cell (2, 1) became 3 cells, (2, 2) turns
        // into (2, 4). With 2 bands in place of one, (3, 1) turns into (4, 1), but only if
        // laterBands is set.
        if (a.x == band && a.y > index) a.y += cells - 1;
        else if (laterBands && a.x > band) a.x += bands - 1;
    }
}

void CCellTable::DrawListed(CDC* dc, const std::vector<CCellAddress>& list) const {
    if (!dc) return;
    for (const CCellAddress& a : list)
        if (const CGridCell* cell = GetCell(a)) cell->Draw(dc, CELL_STYLE_CENTRED, 1);
}

void CCellTable::Draw(CDC* dc, int mode) const {
    if (!dc) return;
    for (int b = 1; b <= GetBandCount(); ++b) {
        const int style = BandDrawStyle(mode, b);
        if (!style) continue;
        for (const auto& cell : *BandAt(b))
            if (cell) cell->Draw(dc, style, 0);
    }
    // A frame width of 0 still draws a line one pixel wide.
    CPen pen(PS_SOLID, std::max(m_nFrameWidth, 1), m_crBorder);
    CPen* old = dc->SelectObject(&pen);
    // The pen is centred on its path, so the path lies half the difference outside the cells:
    // frame 4 and cell border 2 give 1, and half the pen adds 2, reaching the 3 of GetFrameRect.
    const int e = m_nFrameWidth >= m_nCellBorderWidth
                      ? RoundClamp((m_nFrameWidth - m_nCellBorderWidth) / 2.0)
                      : 0;
    const int ox = m_ptOrigin.x, oy = m_ptOrigin.y, w = GetWidth(), h = GetHeight();
    dc->MoveTo(ox - e, oy - e);
    dc->LineTo(ox + w + e, oy - e);
    dc->LineTo(ox + w + e, oy + h + e);
    dc->LineTo(ox - e, oy + h + e);
    dc->LineTo(ox - e, oy - e);
    // The pen is a local object and must be out of the device context before it is destroyed.
    if (old) dc->SelectObject(old);
}

// Traces the outer frame rectangle with whatever pen the caller has selected; the table's own
// frame colour and width are not applied to the pen here.
void CCellTable::DrawFrame(CDC* dc) const {
    if (!dc) return;
    const CRect r = GetFrameRect();
    dc->MoveTo(r.left, r.top);
    dc->LineTo(r.right, r.top);
    dc->LineTo(r.right, r.bottom);
    dc->LineTo(r.left, r.bottom);
    dc->LineTo(r.left, r.top);
}
