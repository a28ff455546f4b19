#include "tooldialogs/FabricGrid.h"

#include "tooldialogs/SizeGridDialog.h"
#include "widgets/grid/GridCell.h"

#include <cstdlib>

namespace {

// Rows across, one data row highlighted, the line titles read-only; no check
// boxes and no colour swatches.
constexpr int kFabricGridStyle = 103;
constexpr int kFabricTitleStyle = 111;
constexpr COLORREF kFabricLineColor = 0x00FF00;
constexpr int kNameWidth = 135;
constexpr int kCopiesWidth = 35;
constexpr int kNameRow = 0;
constexpr int kCopiesRow = 1;
constexpr int kFirstLineColumn = 2;

}  // namespace

int FabricLineCopies(const CFabricLine& line) { return std::atoi(line.m_strCopies.c_str()); }

void CFabricGrid::ShowLines(const std::vector<CFabricLine>& lines, const std::string& nameTitle,
                            const std::string& copiesTitle) {
    SetAutoAppendRow(FALSE);
    SetAutoAppendColumn(TRUE);
    Setup(2, static_cast<int>(lines.size()) + kFirstLineColumn, 1, CELL_EDIT, kFabricGridStyle, kFabricTitleStyle, 1,
          0, kFabricLineColor, nullptr);
    BuildRows();
    EnableRangeSelect(TRUE);
    SetRowCurrentLinesEditable(TRUE);
    SetCurrentRowLineEditable(TRUE);
    SetCellText(kNameRow, 1, 0, nameTitle);
    SetRowLineWidth(kNameRow, kNameWidth);
    SetCellText(kCopiesRow, 1, 0, copiesTitle);
    // The copies are short numbers, but their title shows whole.
    SetRowLineWidth(kCopiesRow, CellFitWidth(this, kCopiesRow, 1, 0, kCopiesWidth));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int col = kFirstLineColumn + static_cast<int>(i);
        SetCellText(kNameRow, col, 0, lines[i].m_strName);
        SetCellText(kCopiesRow, col, 0, lines[i].m_strCopies);
    }
}

std::vector<CFabricLine> CFabricGrid::GetLines() const {
    std::vector<CFabricLine> lines;
    for (int col = kFirstLineColumn; col < GetColumnCount(); ++col)
        lines.push_back({GetCellText(kNameRow, col, 0), GetCellText(kCopiesRow, col, 0)});
    return lines;
}

int CFabricGrid::GetCurrentLine() const {
    int row = -1, col = -1, line = -1;
    GetCurrentCell(&row, &col, &line);
    return row >= 0 && col >= kFirstLineColumn ? col - kFirstLineColumn : -1;
}

void CFabricGrid::SetCurrentLineName(int line) {
    if (!IsValidCell(kNameRow, kFirstLineColumn + line, 0)) return;
    SetCurrentCellFields({kNameRow, kFirstLineColumn + line, 0});
    OpenInPlaceAtCurrent();
    Repaint();
}

void CFabricGrid::ClearLineName(int line) { SetCellText(kNameRow, kFirstLineColumn + line, 0, std::string()); }

// The plain grid follows the mouse to show the column-border cursor and to
// drag a selection; this small list does neither.
int CFabricGrid::OnMouseMove(int, int) { return 1; }

int CFabricGrid::OnLButtonDown(int x, int y) {
    CGridWnd::OnMouseMove(x, y);
    int row = -1, col = -1, line = -1;
    HitTest(x, y, &row, &col, &line);
    // The corner and the head cells of the copies row hold nothing to edit.
    const bool corner = row == 0 && col == 0 && line == 0;
    const bool copiesHead = row == kCopiesRow && (col == 0 || col == 1);
    if (corner || copiesHead) return 0;
    return CGridWnd::OnLButtonDown(x, y);
}
