// CCellTable: the geometric table under every grid row. Bands are strips
// stacked downwards, each an ordered list of cells that carry their own
// absolute rectangles; a band's thickness is its height. A cell taller than its
// band spans the following bands (its height is the sum of their thicknesses),
// and band editing keeps such cells whole. The table owns every cell; a cell's
// owner names the table. It knows nothing of grids, lines or sizes.
//
// Cells are addressed by (band, index), both from 1, held in a CPoint
// (x = band, y = index). Bad addresses and bands give 0, -1, null or "".
#pragma once

#include "widgets/grid/GridCell.h"

#include <memory>
#include <string>
#include <vector>

using CCellAddress = CPoint;

class CCellTable : public CObject {
public:
    CCellTable() = default;
    // Border colour 0 here (the plain constructor keeps light grey), then Create.
    CCellTable(CPoint origin, int bands, int cellsPerBand, const CRect& margins,
               CGridCell* templateCell);
    ~CCellTable() override;
    CCellTable(const CCellTable&) = delete;
    CCellTable& operator=(const CCellTable&) = delete;

    // bands x cellsPerBand clones of the template laid out from the origin, each
    // band as thick as the template is high. 0 for a count below 1 or no template.
    int Create(int bands, int cellsPerBand, CGridCell* templateCell);
    int RemoveAll();

    int GetBandCount() const { return static_cast<int>(m_arrBands.size()); }
    int GetCellCount(int band) const;
    int GetMaxCellCount() const;
    int GetBandSize(int band) const;
    // Stores the thickness only; no cell moves.
    int SetBandSize(int band, int size);
    int SetAllBandSizes(int size);
    // The band becomes size thick: cells of it and cells reaching down through
    // it grow, cells below move. 0 for size <= 0 or a bad band.
    int ResizeBand(int band, int size);
    // A band of band n's thickness before or after band n, filled with clones
    // (before: of band n's cells; after: of its one-band cells and of the
    // cells of earlier bands that end with band n). Cells crossing the new
    // band grow, cells after it move down.
    int InsertBand(int band, int before);
    // Removes band n: cells reaching through it shrink, cells below move up,
    // cells of band n spanning further leave a shortened clone in band n + 1.
    int DeleteBand(int band);

    int IsValidCell(int band, int index) const;
    int IsValidCell(CCellAddress a) const { return IsValidCell(a.x, a.y); }
    CGridCell* GetCell(int band, int index) const;
    CGridCell* GetCell(CCellAddress a) const { return GetCell(a.x, a.y); }
    // Replaces (and deletes) the cell in the slot; the table takes the new one.
    int SetCell(int band, int index, CGridCell* cell);
    CGridCell* NewCell(CCellTable* owner) const;
    // A new cell of this table with the source's rectangle, alignment, colours,
    // font and border lines, and no text; null for a null source.
    CGridCell* CloneCell(const CGridCell* cell);
    // Deletes the cell and leaves its slot empty.
    void DeleteCell(int band, int index);
    void DeleteCell(CCellAddress a) { DeleteCell(a.x, a.y); }

    std::string GetCellText(int band, int index) const;
    std::string GetCellText(CCellAddress a) const { return GetCellText(a.x, a.y); }
    int SetCellText(int band, int index, const std::string& text);
    int SetCellText(CCellAddress a, const std::string& text) { return SetCellText(a.x, a.y, text); }
    int GetCellRect(int band, int index, CRect* out) const;
    int GetCellRect(CCellAddress a, CRect* out) const { return GetCellRect(a.x, a.y, out); }
    int GetCellTopLeft(int band, int index, CPoint* out) const;
    int GetCellBottomRight(int band, int index, CPoint* out) const;
    int GetCellWidth(CCellAddress a) const;

    // Forwarders to the cell at an address; nothing (or 0, null) for a bad one.
    int GetCellAlignment(CCellAddress a) const;
    void SetCellAlignment(CCellAddress a, int alignment);
    COLORREF GetCellTextColor(CCellAddress a) const;
    void SetCellTextColor(CCellAddress a, COLORREF colour);
    COLORREF GetCellBackColor(CCellAddress a) const;
    void SetCellBackColor(CCellAddress a, COLORREF colour);
    const LOGFONT* GetCellFont(CCellAddress a) const;
    void SetCellFont(CCellAddress a, const LOGFONT* font);
    int GetCellBorderLines(CCellAddress a, std::vector<CGridBorderLine>* lines) const;
    // Width (positive) and colour of all four border lines of the cell; the
    // colour alone; the width alone (positive).
    int SetCellBorder(CCellAddress a, int width, COLORREF colour);
    int SetCellBorderColor(CCellAddress a, COLORREF colour);
    int SetCellBorderWidth(CCellAddress a, int width);
    // One border line by index (0 left, 1 top, 2 right, 3 bottom): the line,
    // its colour (0 when bad), its width (-1 when bad); set width (positive)
    // and colour, the colour alone, the width alone (positive).
    int GetCellBorderLine(CCellAddress a, int index, CGridBorderLine* out) const;
    COLORREF GetCellBorderLineColor(CCellAddress a, int index) const;
    int GetCellBorderLineWidth(CCellAddress a, int index) const;
    int SetCellBorderLine(CCellAddress a, int index, int width, COLORREF colour);
    int SetCellBorderLineColor(CCellAddress a, int index, COLORREF colour);
    int SetCellBorderLineWidth(CCellAddress a, int index, int width);
    // Text measures of the cell's font: its character width and height (0
    // without a font or for a bad address), and the size a text takes when
    // its characters are laid out at that width in lines of the given width
    // (0 for a bad address, no font or a width below one character).
    int GetCellCharWidth(CCellAddress a) const;
    int GetCellCharHeight(CCellAddress a) const;
    int GetCellTextExtent(CCellAddress a, const std::string& text, int width, CSize* out) const;

    CPoint GetOrigin() const { return m_ptOrigin; }
    // Moves every cell with the origin; a table without bands keeps its origin.
    void MoveTo(int x, int y);
    int GetFrameWidth() const { return m_nFrameWidth; }
    void SetFrameWidth(int width) { m_nFrameWidth = width; }
    int GetCellBorderWidth() const { return m_nCellBorderWidth; }
    // Also sets every cell's border lines; returns the band count.
    int SetCellBorderWidth(int width);
    COLORREF GetBorderColor() const { return m_crBorder; }
    void SetBorderColor(COLORREF colour);
    const CRect& GetMargins() const { return m_rcMargins; }
    void SetMargins(const CRect& margins) { m_rcMargins = margins; }
    int GetLeftMargin() const { return m_rcMargins.left; }
    void SetLeftMargin(int margin) { m_rcMargins.left = margin; }
    int GetTopMargin() const { return m_rcMargins.top; }
    void SetTopMargin(int margin) { m_rcMargins.top = margin; }
    int GetRightMargin() const { return m_rcMargins.right; }
    void SetRightMargin(int margin) { m_rcMargins.right = margin; }
    int GetBottomMargin() const { return m_rcMargins.bottom; }
    void SetBottomMargin(int margin) { m_rcMargins.bottom = margin; }

    int GetWidth() const;
    int GetHeight() const;
    CRect GetRect() const;
    // GetRect grown by the part of the outer frame that lies outside it.
    CRect GetFrameRect() const;
    // Scales the cells and band thicknesses into the rectangle (moving the
    // table to its top-left first); band sums follow the scaled cells.
    void FitToRect(const CRect& rect);

    // The first cell (band order, then index) containing the point, right and
    // bottom edges exclusive. 0 when none or left of or above the origin.
    int HitTest(int x, int y, CCellAddress* out) const;
    // The first cell whose right edge lies within tolerance of x, top < y < bottom.
    int FindRightEdgeAt(int x, int y, int tolerance, CCellAddress* out) const;
    int FindCellByTopLeft(int x, int y, CCellAddress* out) const;
    int FindCellByTopRight(int x, int y, CCellAddress* out) const;
    int FindCellByLeftEdge(int x, int y, CCellAddress* out) const;
    int FindCellByRightEdge(int x, int y, CCellAddress* out) const;
    int FindCellByTopEdge(int x, int y, CCellAddress* out) const;
    int FindCellByBottomEdge(int x, int y, CCellAddress* out) const;
    // Appends the address of every cell overlapping the rectangle.
    void CollectCellsInRect(const CRect& rect, std::vector<CCellAddress>* list) const;
    // Bands the cell spans: its height met exactly by the sum of thicknesses
    // from its band on; 0 when the sum passes it or the bands run out.
    int GetBandSpan(CCellAddress a) const;

    // A copy of the cell placed w to the right of it (after it in the band) or
    // in its place (before it, the cell moving right), for every cell of its
    // column; cells right of it move w right. The column goes again with
    // DeleteCellColumn.
    int InsertCellBeside(CCellAddress a, int before);
    int DeleteCellColumn(CCellAddress a);

    // For tables whose bands all share one cell layout; no cell is placed,
    // the caller lays out. A band after (0 <= n < bands) or before
    // (0 < n < bands) band n + 1, of as many clones of that band's first cell
    // as it has, at (0, 0, width, height), as thick as the cell is wide;
    // band n + 1 deleted (0 < n < bands).
    int AppendUniformBand(int n);
    int InsertUniformBand(int n);
    int DeleteUniformBand(int n);
    // In every band a clone of its cell at the address's index, right after
    // or before it; that index deleted in every band. The address must be
    // valid and its index within the first band.
    int InsertCellAfterAll(CCellAddress a);
    int InsertCellBeforeAll(CCellAddress a);
    int DeleteCellAll(CCellAddress a);

    // y within tolerance of the rectangle's bottom edge with left <= x <= right,
    // or of the origin's y.
    int IsNearBottomEdge(int x, int y, const CRect& rect, int tolerance) const;
    // The cells of bands 1 up to the last band the cell spans whose top lies
    // above the cell's bottom and whose bottom is on or below it; 0 when the
    // cell spans no band.
    int CollectCellsCrossingBottom(CCellAddress a, std::vector<CCellAddress>* list) const;
    // The cells whose left edge (leftEdges set) or right edge lies on the
    // cell's left edge (onLeft set) or right edge; 1 when any was found.
    int CollectCellsOnVerticalEdge(CCellAddress a, int leftEdges, int onLeft, std::vector<CCellAddress>* list) const;
    // Cells from the table's top to its bottom, each starting where the one
    // above ends at the cell's left edge, all ending at its right edge.
    int IsStraightColumn(CCellAddress a) const;
    // The listed cells' horizontal span grows by newWidth - oldWidth per span
    // cell in every band: span cells widen and move on by the cells before
    // them, cells right of the span move by all of them.
    int WidenSpan(int oldWidth, int newWidth, const std::vector<CCellAddress>& list);

    // Helpers over lists of addresses. The largest band span (-1 for a bad
    // address); the entries of a given span; the first address in table order
    // the list holds.
    int GetMaxSpan(const std::vector<CCellAddress>& list) const;
    void SelectBySpan(const std::vector<CCellAddress>& list, int span, std::vector<CCellAddress>* out) const;
    int FindFirstListed(const std::vector<CCellAddress>& list, CCellAddress* out) const;
    // The entries of list also in other, copied to out while top->y falls to
    // the smallest top and bottom->y rises to the largest bottom of those
    // cells; the copy stops at the first invalid address.
    void IntersectLists(const std::vector<CCellAddress>& list, const std::vector<CCellAddress>& other,
                        std::vector<CCellAddress>* out, CPoint* top, CPoint* bottom) const;
    // The list rewritten in reverse table order.
    void ReverseTableOrder(std::vector<CCellAddress>* list) const;
    // The bounding rectangle of the listed cells; the second form gives 1
    // when its top-left corner differs from its bottom-right one.
    CRect GetListRect(const std::vector<CCellAddress>& list) const;
    int GetListRect(const std::vector<CCellAddress>& list, CRect* out) const;
    // The smallest width left for text: cell width less both horizontal
    // margins and a character; 0 as soon as one cell has none, -1 for a bad
    // address.
    int GetMinSpareWidth(const std::vector<CCellAddress>& list) const;
    // The largest left edge and the smallest right edge (the cells' common
    // horizontal overlap).
    void GetListOverlap(const std::vector<CCellAddress>& list, int* left, int* right) const;
    // After an insertion: entries of band `band` beyond index `index` move on
    // by cells - 1; with laterBands, entries of later bands move on by bands - 1.
    static void ShiftAddresses(std::vector<CCellAddress>* list, int band, int index, int bands, int cells,
                               int laterBands);
    // The listed cells in their title drawing.
    void DrawListed(CDC* dc, const std::vector<CCellAddress>& list) const;
    // Kept for callers that ask a list slot of two values; always 0.
    static int ListSlot(int, int) { return 0; }

    // Every cell in the draw style of its band for the mode, then the frame.
    void Draw(CDC* dc, int mode) const;
    // The frame outline at GetFrameRect with the selected pen.
    void DrawFrame(CDC* dc) const;

protected:
    using Band = std::vector<std::unique_ptr<CGridCell>>;
    // Structure edits for a subclass that lays out its own bands: nothing moves.
    // A band of the cells at 0-based position, a cell at 0-based position in a
    // band, a cell or band removed with its slot.
    int PutBand(int position, Band cells, int thickness);
    int PutCell(int band, int position, std::unique_ptr<CGridCell> cell);
    int RemoveCellSlot(int band, int index);
    int RemoveBandOnly(int band);
    // A band of count clones of band n's first cell at (0, 0, width, height),
    // as thick as the cell is wide, after or before band n.
    int PutUniformBand(int band, int after, int count);
    // Bands from firstBand on: a clone of each band's cell at index, after or
    // before it; the cell at index removed with its slot.
    int CloneIndexInBands(int firstBand, int index, int after);
    void RemoveIndexInBands(int firstBand, int index);
    std::unique_ptr<CGridCell> Clone(const CGridCell& cell);
    // Sets the origin without moving any cell (before the cells are made).
    void SetOrigin(CPoint origin) { m_ptOrigin = origin; }

private:
    Band* BandAt(int band);
    const Band* BandAt(int band) const;
    // Sum of the thicknesses of bands 1 .. n (the bottom line of band n, from the origin).
    int BandBottom(int n) const;
    // Cells of bands 1 .. n-1 whose bottom meets the bottom line of band n:
    // compare < 0 below it, == 0 on it, > 0 reaching on or past it.
    std::vector<CGridCell*> EarlierCellsByBottom(int n, int compare) const;
    std::vector<CGridCell*> CellsBelow(int n) const;
    std::vector<CGridCell*> CellsOf(int n) const;
    // Puts the cell into the band where its left edge keeps left-to-right order.
    void InsertInOrder(Band* band, std::unique_ptr<CGridCell> cell);
    template <class Visit>
    int FindFirst(int x, int y, CCellAddress* out, Visit matches) const;

    CPoint m_ptOrigin;
    COLORREF m_crBorder = RGB(192, 192, 192);
    int m_nFrameWidth = 2;
    int m_nCellBorderWidth = 1;
    CRect m_rcMargins{10, 0, 10, 0};
    std::vector<Band> m_arrBands;     // each band owns its cells; a slot may be empty
    std::vector<int> m_arrBandSizes;  // one thickness per band
};
