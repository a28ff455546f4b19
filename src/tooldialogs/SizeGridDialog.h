// What the dialogs that show sizes in a grid share: the grid, kept by the
// dialog until a window takes it into the dialog's placeholder, the hooks the
// window sets, the name choices of the grid's combo box and drop-down list,
// and the size table shown in the grid (rows the groups, lines the sizes with
// their colours and shown boxes, current lines the group bases).
#pragma once

#include "platform/Dialog.h"
#include "sizes/SizeTableData.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CGridWnd;
class CGStyle;
class IGridOwner;

// The grid of a dialog and its hand-over to the dialog's window; a dialog
// with another base than CDialog takes it beside that base.
class CSizeGridHost {
public:
    CSizeGridHost();
    CSizeGridHost(const CSizeGridHost&) = delete;
    CSizeGridHost& operator=(const CSizeGridHost&) = delete;
    virtual ~CSizeGridHost();

    // Set by the view before OnInitDialog: it takes the grid into its
    // placeholder window.
    std::function<void(std::shared_ptr<CGridWnd>)> m_fnHostGrid;
    // Called after the dialog changed the grid directly (the window syncs),
    // and after the name choices changed (the window fills its combo boxes).
    std::function<void()> m_fnGridChanged;
    std::function<void()> m_fnChoicesChanged;
    // The size names (the size-name column's combo box) and the measurement
    // or variable names (the titles' drop-down list) offered.
    std::vector<std::string> m_sizeNameChoices, m_measureNameChoices;

protected:
    // Gives the grid to the window, or keeps it (headless).
    void AdoptGrid(std::unique_ptr<CGridWnd> grid, IGridOwner* owner);
    // A new grid of the kind, adopted as above.
    template <class Grid>
    Grid* AdoptNewGrid(IGridOwner* owner) {
        auto grid = std::make_unique<Grid>();
        Grid* raw = grid.get();
        AdoptGrid(std::move(grid), owner);
        return raw;
    }
    // The grid is deleted (or let go to its window) when the dialog closes.
    void CloseGrid();
    void GridChanged() const;
    void ChoicesChanged() const;

private:
    std::unique_ptr<CGridWnd> m_ownedGrid;
    // The window's grid, which may go with its window before the dialog does
    // (a view deleted once the modal loop ended): the close lets go of it
    // only while it lives.
    std::weak_ptr<CGridWnd> m_hostedGrid;
};

class CSizeGridDialog : public CDialog, public CSizeGridHost {
public:
    explicit CSizeGridDialog(UINT id);
    ~CSizeGridDialog() override;
};

// The grid set up for the table: one row per group (grouped: grid style 100,
// else 102 with exactly one data row), one line per size with its colour,
// columns 0 and 1 the name columns, then one per title; then every text and
// shown box. The current row is the base row, every row's current line its
// base line. The title row, running down the left, is as wide as its widest
// title; the size lines keep the grid's line width.
void ShowSizeTableInGrid(CGridWnd* grid, const CSizeTableData& table, bool grouped);

// The style's size groups as the grid's data rows (row g + 1 for group g): one
// line per size with its colour (`emptyColour` for a group without sizes), the
// group base the current line; after BuildRows, the names and shown boxes.
void ConfigureSizeGroupRows(CGridWnd* grid, const CGStyle& style, COLORREF emptyColour);
void ShowSizeGroupNames(CGridWnd* grid, const CGStyle& style);
// The size of a line of those rows (row g + 1, line p: the p-th size of group
// g); -1 outside them.
int SizeOfGroupLine(const CGStyle* style, int row, int line);

// The base size's line of a per-size value grid locked and grey while the
// grid shows grade steps (the base step is always 0), else editable and white.
class CSizeValueGrid;
void ShowBaseSizeLine(CSizeValueGrid* grid, const CGStyle& style, bool gradeSteps);

// The width a column needs for its title (the title cell's text in its font,
// with a margin either side), never less than `minimum`.
int TitleFitWidth(const CGridWnd* grid, int column, int minimum);
// The same for the text of any cell (row, column, line as CGridWnd counts them).
int CellFitWidth(const CGridWnd* grid, int row, int col, int line, int minimum);

// One value per size in a column of the size group rows (row g + 1, line p for
// the p-th size of group g): shown as lengths in the current unit, and read
// back in size order. A cell that does not read as a model length (beyond the
// limit of stored model values, or no number) reads as 0.
void ShowSizeColumn(CGridWnd* grid, const CGStyle& style, int column, const std::vector<int>& values);
std::vector<int> ReadSizeLengthColumn(const CGridWnd* grid, const CGStyle& style, int column);

// A ratio as the per-size grids show it: three decimals, trailing zeros and
// a trailing point dropped, never "-0".
std::string RatioCellText(double ratio);

// The notch dialogs' grid: title row and one row per size group (one line per
// size, its colour and name), the size column and one value column (2) whose
// title is valueTitle; range selection on and the current lines editable.
void SetUpSizeValueColumnGrid(CGridWnd* grid, const CGStyle& style, const std::string& valueTitle);
// The same with one value column per title (columns 2 on).
void SetUpSizeValueColumnsGrid(CGridWnd* grid, const CGStyle& style, const std::vector<std::string>& valueTitles);
