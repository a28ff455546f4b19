// The size table as the editor and its files see it: group rows, each with
// its size lines, and the measurement columns whose cells hold texts (the
// lengths as shown, in the display unit). The files and workbooks read into
// and write from this form; the editor turns it into the style's sizes.
#pragma once

#include "platform/Types.h"

#include <string>
#include <vector>

// The colour of a size line that no file or memory coloured.
constexpr COLORREF kNewSizeLineColor = 0xFF6401;

struct CSizeTableLine {
    std::string m_strName;
    COLORREF m_crColor = kNewSizeLineColor;
    int m_nShown = 1;
    std::vector<std::string> m_values;  // one text per measurement column
    bool operator==(const CSizeTableLine&) const = default;
};

struct CSizeTableRow {
    std::string m_strName;
    int m_nBaseLine = 0;  // the group's base size, a line index
    std::vector<CSizeTableLine> m_lines;
    bool operator==(const CSizeTableRow&) const = default;
};

struct CSizeTableData {
    std::vector<std::string> m_titles;  // measurement names
    std::vector<CSizeTableRow> m_rows;
    int m_nBaseRow = 0;  // the base size's group, a row index
    bool operator==(const CSizeTableData&) const = default;

    int GetSizeCount() const;
    // A line without a name and without any value text.
    static bool IsLineEmpty(const CSizeTableLine& line);
    // Drops empty lines, then rows without lines, keeping the base row and
    // every row's base line on the entries they stood on where those stay.
    void DropEmptyRowsAndLines();
};

// How a length becomes the text a table shows: the style's units per mm and
// the display unit and precision.
struct CSizeUnits {
    int m_nUnitsPerMM = 100;
    int m_nUnit = 3;
    int m_nPrecision = 10;
};
// The current style's units with the user's display unit and precision.
CSizeUnits CurrentSizeUnits();
std::string SizeLengthText(int length, const CSizeUnits& units);
