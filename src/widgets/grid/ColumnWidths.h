// The widths of a grid's columns as its title row holds them, so that a
// window rebuilding its grid can give back the widths the user dragged.
#pragma once

#include <vector>

class CGridWnd;

// One width per column of the title row (0 where the column has no title
// cell); empty for a grid without rows.
std::vector<int> TitleColumnWidths(const CGridWnd& grid);
// Gives the first columns the kept widths; columns beyond them, and kept
// widths of 0, stay as they are.
void RestoreColumnWidths(CGridWnd* grid, const std::vector<int>& widths);
