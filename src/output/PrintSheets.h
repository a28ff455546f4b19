// The printed sheets of the design program: the global data sheet, the pieces
// and drafting of the work area, the piece information sheets, the size table
// and the digitizer menu. Each view lays out its pages for a device context
// and draws page p on it; no Qt here, so tests draw on CRecordingDC and the
// print layer (output/ui) on a printer's CQtPainterDC.
//
// Sheet units are 0.1 mm with y growing downwards from the top-left corner of
// the printable area (MM_LOMETRIC_DOWN); the digitizer menu uses 0.01 mm with
// y growing upwards (MM_HIMETRIC). The tables span the device's printable width
// and lay their cells out from the device's font metrics.
#pragma once

#include "platform/Dc.h"
#include "platform/Types.h"

#include <ctime>
#include <functional>
#include <string>
#include <vector>

class CGPattern;
class CGStyle;

// The local date a sheet prints; tests inject a fixed one.
using CPrintClock = std::function<std::tm()>;
// "%i-%i-%i": year, month, day.
std::string PrintDateText(const std::tm& date);

// Sheet font heights (sheet units): titles and every other text.
constexpr int kSheetTitleFont = 64;
constexpr int kSheetBodyFont = 37;

class CPrintSheetView {
public:
    virtual ~CPrintSheetView() = default;
    // The style and the document's path name the next print lists.
    void SetDocument(CGStyle* style, std::string pathName);
    void SetClock(CPrintClock clock) { m_clock = std::move(clock); }
    // Before the first page: the layout for the device; the page count (0:
    // nothing to print).
    virtual int BeginPrinting(CDC* dc) = 0;
    // Page p (from 1) drawn on the device; the device context's selected
    // objects, colours and modes are the same afterwards.
    virtual void PrintPage(CDC* dc, int page) = 0;
    // After the last page of a print or the close of a preview.
    virtual void EndPrinting() {}
    // The digitizer menu is printed only, never previewed.
    virtual bool CanPreview() const { return true; }

protected:
    std::string DateText() const;
    CGStyle* m_pStyle = nullptr;
    std::string m_strPathName;
    CPrintClock m_clock;
};

// ---------------------------------------------------------------- size table

// Pages of the size table of m rows and n sizes: sizes five to a page across,
// one or two sizes of many rows folded into side-by-side blocks; the first
// page holds firstRows rows a block under its title block, later pages
// laterRows (29 and 37, fewer only where the page's height or the rows'
// height leaves no room).
constexpr int kSizeTableFirstRows = 29, kSizeTableLaterRows = 37;
struct CSizeTableLayout {
    int groupsAcross = 1;  // pages side by side for the sizes
    int blocks = 1;        // blocks of rows on one page
    int pagesDown = 1;
    int pages = 1;
    int firstRows = kSizeTableFirstRows, laterRows = kSizeTableLaterRows;
};
CSizeTableLayout SizeTableLayout(int rows, int sizes, int firstRows = kSizeTableFirstRows,
                                 int laterRows = kSizeTableLaterRows);
// What page p shows: its sizes [firstSize, endSize) and its rows
// [firstRow, firstRow + blocks x rowsPerBlock) cut at the last row.
struct CSizeTablePage {
    int firstSize = 0, endSize = 0;
    int firstRow = 0, rowsPerBlock = 29;
    int pageRow = 0;
};
CSizeTablePage SizeTablePage(const CSizeTableLayout& layout, int rows, int sizes, int page);

// The size table spans the printable width less a 10 mm margin: six columns
// (a name column and five sizes, or the blocks of one or two sizes) as wide
// as their texts need, the room shared evenly; every row as high as the
// tallest cell of the table (names and headings wrap to two lines), 29 rows
// on the first page and 37 on later ones as long as its height holds them.
class CPrintSizeTableView : public CPrintSheetView {
public:
    int BeginPrinting(CDC* dc) override;
    void PrintPage(CDC* dc, int page) override;

private:
    void Measure(CDC* dc);
    void DrawTitleBlock(CDC* dc);
    CSizeTableLayout m_layout;
    int m_nOriginX = 280, m_nOriginY = 140;
    int m_nPage = 1;
    int m_nWidth = 1580;        // the table's width
    int m_nRowHeight = 65;      // every row of the grid
    int m_nLineHeight = 40;     // one line of the body font
    int m_nTitleBottom = 575;   // the title block's foot below the origin
    int m_nSplit = 600;         // the title block's second column
    std::vector<int> m_columns; // the grid's column edges, from 0 to the width
};

// ---------------------------------------------------------------- digitizer menu

class CPrintMenuView : public CPrintSheetView {
public:
    // Rows and columns of the grid, its width and height in 0.01 mm.
    void SetMenu(int rows, int columns, int width, int height);
    int BeginPrinting(CDC* dc) override;
    void PrintPage(CDC* dc, int page) override;
    bool CanPreview() const override { return false; }
    // The text of menu cell d (0 to 151).
    static std::string CellText(int d);
    static constexpr int kCellCount = 152;

private:
    int m_nRows = 1, m_nColumns = 1, m_nWidth = 0, m_nHeight = 0;
};

// ---------------------------------------------------------------- global data sheet

// The global data dialog's choices as the view takes them.
struct CGlobalDataChoice {
    bool allSizes = true;
    int size = 0;  // the size listed when not all are
    std::vector<std::string> fabrics;
    bool preview = false;
};

// Every distinct fabric name of the non-shadow pieces' fabric entries, in
// order of first appearance, compared exactly.
std::vector<std::string> StyleFabricNameList(const CGStyle& style);

// The global data sheet spans the printable width less a 10 mm margin; its
// columns are as wide as their texts need (the room shared as the A4 layout
// shares it), every row as high as its tallest cell (piece names, notes and
// headings wrap), and the pages are laid out with the device's metrics.
class CPrintGlobalDataView : public CPrintSheetView {
public:
    void SetChoice(CGlobalDataChoice choice);
    int BeginPrinting(CDC* dc) override;
    void PrintPage(CDC* dc, int page) override;
    void EndPrinting() override;
    // The page count estimated from rows of 6.5 mm.
    int CountPages() const;

private:
    struct SState {
        int fabric = 0;
        int size = 0;
        CGPattern* piece = nullptr;
        double netArea = 0.0, grossArea = 0.0;
        int netPerimeter = 0, grossPerimeter = 0;
    };
    void ResetPrintState();
    SState Current() const;
    void Restore(const SState& state);
    void Measure(CDC* dc);
    // Draws the page from the current state (only measures it when draw is
    // false); true when the whole sheet is done.
    bool Draw(CDC* dc, bool draw);
    void DrawStyleBlock(CDC* dc, bool draw);
    void DrawTableHeader(CDC* dc, bool draw);
    void DrawPieceRow(CDC* dc, bool draw);
    void DrawTotalsRow(CDC* dc, bool draw);
    // The table header's rows: the fabric and the size, then the headings in two rows.
    struct SHeader {
        std::vector<int> split;  // the edges of the fabric's and the size's cells
        std::vector<std::string> fabric, size;
        int first = 0, middle = 0, total = 0;  // the feet of the header's rows
    };
    SHeader TableHeader(CDC* dc) const;
    int PieceRowHeight(CDC* dc, CGPattern* piece) const;
    // The lines of a piece row's cell in the current size.
    std::vector<std::string> PieceCellLines(CDC* dc, CGPattern* piece, int column) const;
    int TotalsRowHeight(CDC* dc) const;
    std::string TotalsText() const;
    std::string Cell(int column, CGPattern* piece, int size) const;

    bool m_bAllSizes = true;
    std::vector<std::string> m_fabrics;
    int m_nStartSize = 0;
    int m_nSize = 0;
    std::vector<SState> m_pageStates;
    int m_nOriginX = 280, m_nOriginY = 100;
    CGPattern* m_pPiece = nullptr;
    CGPattern* m_pFirst = nullptr;
    int m_nFabric = 0;
    bool m_bFirstPage = true;
    double m_dNetArea = 0.0, m_dGrossArea = 0.0;
    int m_nNetPerimeter = 0, m_nGrossPerimeter = 0;
    int m_nPageNo = 1;
    int m_nLastPage = 0;
    int m_nRowTop = 0;
    int m_nWidth = 1580;          // the table's width
    int m_nLineHeight = 37;       // one line of the body font
    int m_nFooterTop = 2530;      // the page number's line below the origin
    std::vector<int> m_columns;   // the table's column edges, from 0 to the width
};

// The outline of a piece in size s fitted into a cell, turned as it lies in
// the work area, with its grain line drawn without texts.
void DrawPieceMiniature(CDC* dc, CGPattern* piece, int size, const CRect& cell);

// ---------------------------------------------------------------- piece information sheets

// The width in sheet units of a table that starts at originX and spans the
// device's printable width less a 10 mm margin on the right.
int SheetTableWidth(const CDC* dc, int originX);

// The piece drawn in size s unrotated and fitted into the rectangle; its
// placement (and its shadow's) is the same afterwards.
void DrawPieceFitted(CDC* dc, CGPattern* piece, int size, const CRect& rect);

class CPrintPatternInfoView : public CPrintSheetView {
public:
    // All non-shadow pieces, or only those placed in the work area.
    void SetAllPieces(bool all) { m_bAllPieces = all; }
    int BeginPrinting(CDC* dc) override;
    void PrintPage(CDC* dc, int page) override;
    // The logo drawn in the sheet's top-left square; an empty picture draws none.
    void SetLogo(CPixelImage logo) { m_logo = std::move(logo); }
    CGPattern* PieceOfPage(int page) const;

private:
    void Draw(CDC* dc);
    int m_nOriginX = 280, m_nOriginY = 140;
    bool m_bAllPieces = true;
    bool m_bUseAll = true;
    CGPattern* m_pPiece = nullptr;
    CPixelImage m_logo;
};

// ---------------------------------------------------------------- pieces and drafting

// The pieces print's settings (the print dialog's, kept between runs).
struct CPiecesPrintSettings {
    double top = 0.0, bottom = 0.0, left = 0.0, right = 0.0;  // margins, mm
    bool overlapped = true;
    int sizeMode = 0;  // 0 actual size, 1 one page, 2 by percentage
    double scale = 1.0;  // the percentage as a factor
    bool frame = true;
    bool selectedOnly = false;  // only the selected pieces of the work area
};
// From and to the program-wide print settings.
CPiecesPrintSettings PiecesPrintSettings();
void SetPiecesPrintSettings(const CPiecesPrintSettings& settings);

class CPrintPatternView : public CPrintSheetView {
public:
    // One flag per size of the style: non-zero prints the size.
    void SetSizeSelection(std::vector<int> sizes) { m_sizes = std::move(sizes); }
    const std::vector<int>& GetSizeSelection() const { return m_sizes; }
    void SetSettings(const CPiecesPrintSettings& settings) { m_settings = settings; }
    // The pieces selected in the work area, which "selected pieces only" prints.
    void SetSelectedPieces(std::vector<CGPattern*> pieces) { m_selected = std::move(pieces); }
    // Pages across times pages down; 0 when the margins leave no printable
    // width or height or nothing is there to print.
    int BeginPrinting(CDC* dc) override;
    void PrintPage(CDC* dc, int page) override;

    int PagesAcross() const { return m_nPagesAcross; }
    int PagesDown() const { return m_nPagesDown; }
    double Scale() const { return m_dScale; }
    CSize PrintableSize() const { return {m_nPrintWidth, m_nPrintHeight}; }
    // The printable area inside the margins, device pixels, for the clip.
    CRect ClipRect(CDC* dc) const;

private:
    bool Selected(int size) const;
    void DrawPageFrame(CDC* dc);
    bool Printed(const CGPattern* piece) const;
    std::vector<int> m_sizes;
    std::vector<CGPattern*> m_selected;
    CPiecesPrintSettings m_settings;
    CPoint m_ptOrigin;
    CRect m_rcDrafting, m_rcPieces;
    int m_nPrintWidth = 0, m_nPrintHeight = 0;
    int m_nPagesAcross = 0, m_nPagesDown = 0;
    double m_dScale = 1.0;
    int m_nDpiX = 600, m_nDpiY = 600;
};
