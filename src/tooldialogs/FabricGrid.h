// CFabricGrid: the grid in which the piece dialogs list a piece's fabrics.
// It shows rows across: the title row holds the fabric names (a drop-down
// list offers the known ones) and the one data row the copies, so the two
// stand side by side as columns; every grid column from 2 on is one fabric
// line, column 1 carries the headers. The grid differs from the plain one
// only in its mouse: merely moving the mouse does nothing, and a press on the
// corner or on the data row's head cells is ignored.
#pragma once

#include "widgets/grid/GridWnd.h"

#include <string>
#include <vector>

// One fabric line as typed: a name and the copies to cut. A line counts when
// its copies read as a whole number of at least 1.
struct CFabricLine {
    std::string m_strName;
    std::string m_strCopies;
    bool operator==(const CFabricLine&) const = default;
};
int FabricLineCopies(const CFabricLine& line);

class CFabricGrid : public CGridWnd {
public:
    // Set up afresh for the lines: the headers, the two column widths and
    // one grid column per line; nothing more (the grid appends an empty line
    // once the current cell moves while the last line holds text).
    void ShowLines(const std::vector<CFabricLine>& lines, const std::string& nameTitle,
                   const std::string& copiesTitle);
    // Every line from column 2 on, as typed.
    std::vector<CFabricLine> GetLines() const;
    // The line of the current cell; -1 when the current cell is on no line.
    int GetCurrentLine() const;
    // Line `line`'s name cell made current.
    void SetCurrentLineName(int line);
    void ClearLineName(int line);

    int OnMouseMove(int x, int y) override;
    int OnLButtonDown(int x, int y) override;
};
