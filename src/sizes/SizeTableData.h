// The size table as the editor and its files see it: group rows, each with
// its size lines, and the measurement columns whose cells hold texts (the
// lengths as shown, in the display unit). The files and workbooks read into
// and write from this form; the editor turns it into the style's sizes.
#pragma once

#include "platform/Types.h"

#include <string>
#include <vector>

class CGStyle;

// The colour of a size line that no file or memory coloured.
constexpr COLORREF kNewSizeLineColor = 0xFF6401;

// A value as the editor wrote it from the style: while the cell still shows
// this text the size keeps this exact length (the text is rounded).
struct CShownLength {
    std::string m_strText;
    int m_nValue = 0;
    bool operator==(const CShownLength&) const = default;
};

struct CSizeTableLine {
    std::string m_strName;
    COLORREF m_crColor = kNewSizeLineColor;
    int m_nShown = 1;
    std::vector<std::string> m_values;  // one text per measurement column
    // The editor's record of the style: the size this line stands for (-1:
    // a new line) and the exact values behind the texts (empty: none).
    int m_nStyleIndex = -1;
    std::vector<CShownLength> m_exact;
    bool operator==(const CSizeTableLine&) const = default;
};

struct CSizeTableRow {
    std::string m_strName;
    int m_nBaseLine = 0;  // the group's base size, a line index
    std::vector<CSizeTableLine> m_lines;
    int m_nNew = 1;  // 0: the row stands for a group of the style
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
// The same for a given style.
CSizeUnits StyleSizeUnits(const CGStyle& style);
std::string SizeLengthText(int length, const CSizeUnits& units);
int SizeTextLength(const std::string& text, const CSizeUnits& units);
