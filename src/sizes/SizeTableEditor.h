// The size table editor without its window: the table as the grid shows it
// (group rows, size lines, measurement columns), which style size each line
// stands for, the editor's operations on cells, its checks, and applying the
// table to the style. The dialog (sizes/ui) shows this in a grid and does
// what needs the application around it: the undo entry, emptying the grading
// bar's selection and the refresh after OK.
//
// Cells are addressed as the grid does: row 0 holds the titles, data row r
// (from 1) is table row r - 1; column 0 the group name, column 1 the size
// name, column 2 + k measurement k; a line is a size of the row.
#pragma once

#include "platform/ReadResult.h"
#include "platform/Types.h"
#include "sizes/SizeColors.h"
#include "sizes/SizeFile.h"
#include "sizes/SizeTableData.h"

#include <string>

class CGStyle;

struct CTableCell {
    int m_nRow = 0;
    int m_nColumn = 0;
    int m_nLine = 0;
    bool operator==(const CTableCell&) const = default;
};

// What Validate found: 0 when the table may be applied, else the message's
// string id and the cell to make current (row -1: leave it).
struct CTableCheck {
    UINT m_nMessageId = 0;
    CTableCell m_cell{-1, 0, 0};
};

class CSizeTableEditor {
public:
    // The table of the style; every line stands for its size and every value
    // keeps its exact length while its text is unchanged.
    void FillFromStyle(const CGStyle& style, const CSizeUnits& units);
    // A table from a file: no line stands for a style size any more.
    void ReplaceTable(CSizeTableData table);

    CSizeTableData& GetTable() { return m_table; }
    const CSizeTableData& GetTable() const { return m_table; }
    int IsReplaced() const { return m_bReplaced; }
    int IsGrouped() const { return m_bGrouped; }
    void SetGrouped(int grouped) { m_bGrouped = grouped; }

    // The file commands. Open takes a size file in any layout (every column
    // and line) or a workbook, told by its first bytes; the .SML import its
    // one group. Both replace the whole table on success and leave it as it
    // was on failure, with the message to show. Save writes a workbook when
    // the name ends in ".xlsx" (any case), else a size file; a failure is
    // returned with its message and cause. Size-file paths are remembered in
    // g_SizeDlgText.
    CReadResult OpenTableFile(const std::string& path, const CSizeReadContext& context);
    CReadResult ImportSmlFile(const std::string& path, const CSizeReadContext& context);
    CReadResult SaveTableFile(const std::string& path);

    // Emptiness as the editor counts it.
    int GetTitledColumnCount() const;
    bool IsSizeLineEmpty(const CSizeTableLine& line) const;
    bool IsGroupRowEmpty(const CSizeTableRow& row) const;
    // No text in any column from the size name on.
    static bool IsLineBlank(const CSizeTableLine& line);

    // Insert, Delete and Set base at a cell, as the buttons do. Delete returns
    // the cell that becomes current.
    void Insert(const CTableCell& cell);
    CTableCell Delete(const CTableCell& cell);
    void SetBase(const CTableCell& cell);

    // The blank input slots: PrepareInputCells after filling; the other two
    // after a click on a size name or group name, returning the cell that
    // becomes current. A click on a group's blank first line puts another
    // blank before it (the clicked line, moved on by one, stays current), so
    // the name typed there moves nothing; KeepBlankEndLines, after a name was
    // typed in the row of `row` (a grid row) without such a click, puts a
    // blank line before the first size and after the last again (`current`
    // follows its line).
    void PrepareInputCells();
    CTableCell KeepOneBlankLine(const CTableCell& cell);
    void KeepBlankEndLines(int row, CTableCell* current);
    CTableCell KeepOneBlankRow(const CTableCell& cell);
    void ClearEmptyRowsAndColumns();

    // The checks of OK, in order; empty value cells of named lines become "0".
    CTableCheck Validate();

    // A size's shown box toggled in the table: the size the line stands for
    // changes at once (no undo).
    void SetLineShown(CGStyle* style, int row, int line, int shown);
    // A line's colour picked: the memory remembers it for the size name.
    void SetLineColor(CSizeColorMemory* memory, int row, int line, COLORREF colour);

    // Rewrites every value text in new units; texts still as the editor wrote
    // them keep their exact lengths.
    void ChangeUnits(const CSizeUnits& from, const CSizeUnits& to);

    // OK's work on the style after Validate: clears the empty slots, carries
    // the base size over, keeps, renames, removes and inserts sizes, sets the
    // base and rebuilds the measurement rows. The caller pushes the undo entry
    // before it. Returns the name of the new base size.
    std::string ApplyToStyle(CGStyle* style, const CSizeUnits& units);
    // The lines' names and colours into the memory (not for a replaced table).
    void CollectSizeColors(CSizeColorMemory* memory) const;

private:
    CSizeTableRow* RowAt(int gridRow);
    void InsertBlankLine(int row, int line);
    void DeleteLine(int row, int line);
    void InsertBlankRow(int row);
    void DeleteRow(int row);
    void InsertBlankColumn(int measure);
    void DeleteColumn(int measure);
    int ValueOf(const CSizeTableLine& line, std::size_t measure, const CSizeUnits& units) const;

    CSizeTableData m_table;
    int m_bReplaced = 0;
    int m_bGrouped = 1;
};
