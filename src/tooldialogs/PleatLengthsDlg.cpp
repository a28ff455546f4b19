/*
 * Fills a grid with one length per size when the dialog opens and reads the column back into
 * m_lengths on OK. The grid is handed to the base class through AdoptGrid, and m_pGrid is only a
 * borrowed pointer for the calls made here. Each way out therefore clears m_pGrid before
 * CloseGrid. Cancel leaves m_lengths unread from the grid.
 */
#include "tooldialogs/PleatLengthsDlg.h"

#include "model/CurrentUnits.h"
#include "model/ModelDocument.h"
#include "model/elements/GStyle.h"
#include "platform/ResourceStrings.h"
#include "widgets/grid/GridCell.h"
#include "widgets/grid/SizeValueGrid.h"

#include <algorithm>
#include <memory>

namespace {

constexpr int kOneGroupStyle = 107;
constexpr int kGroupsStyle = 105;
constexpr int kLineValueOption = 109;
constexpr int kTitleKind = 5;
constexpr COLORREF kLineValue = 65280;
constexpr UINT IDS_SIZE_COLUMN = 20148;
constexpr int kLengthColumn = 2;

}  // namespace

CPleatLengthsDlg::CPleatLengthsDlg() : CSizeGridDialog(IDD_PLEAT_LENGTHS) {}

CPleatLengthsDlg::~CPleatLengthsDlg() {
    m_pGrid = nullptr;
    CloseGrid();
}

std::string CPleatLengthsDlg::GetCaption() const { return LoadResString(IDS_PLEAT_LENGTHS_CAPTION); }

BOOL CPleatLengthsDlg::OnInitDialog() {
    CSizeGridDialog::OnInitDialog();
    CGStyle* style = GetCurrentStyle();
    auto grid = std::make_unique<CSizeValueGrid>();
    m_pGrid = grid.get();
    AdoptGrid(std::move(grid), this);
    m_pGrid->DeleteAllRows();
    // Without a style or sizes the dialog still opens, with an emptied grid and m_lengths as the
    // opener left it.
    if (!style || style->GetSizeCount() <= 0) return TRUE;
    // Lengths already given are kept; sizes beyond them start at 0.
    m_lengths.resize(static_cast<std::size_t>(style->GetSizeCount()), 0);
    const int groups = std::max(1, style->GetGroupCount());
    // Row 0 holds the titles, hence groups + 1 rows. A base size group of 2 gives 3 here, and -1
    // is raised to 1.
    m_pGrid->Setup(groups + 1, 3, 1, CELL_EDIT, groups == 1 ? kOneGroupStyle : kGroupsStyle, kLineValueOption,
                   std::max(1, style->GetBaseSizeGroup() + 1), 0, kLineValue, nullptr);
    ConfigureSizeGroupRows(m_pGrid, *style, kLineValue);
    for (int col = 1; col <= 2; ++col) m_pGrid->SetTitleCellKind(col, kTitleKind);
    m_pGrid->BuildRows();
    m_pGrid->SetAutoAppendLine(0)->SetAutoAppendColumn(0)->SetAutoAppendRow(0);
    m_pGrid->EnableRangeSelect(1);
    m_pGrid->SetRowCurrentLinesEditable(1);
    m_pGrid->SetColorPick(0);
    m_pGrid->SetCellText(0, 1, 0, LoadResString(IDS_SIZE_COLUMN));
    m_pGrid->SetCellText(0, kLengthColumn, 0, LoadResString(IDS_PLEAT_LENGTH));
    ShowSizeGroupNames(m_pGrid, *style);
    for (int col = 0; col < 3; ++col) m_pGrid->SetColumnWidth(col, groups == 1 ? 60 : 45);
    m_pGrid->RecalcLayout();
    m_pGrid->HideInPlace();
    ShowSizeColumn(m_pGrid, *style, kLengthColumn, m_lengths);
    GridChanged();
    return TRUE;
}

void CPleatLengthsDlg::OnGridRangeInput(CGridWnd* grid, int row, int col, int line) {
    if (grid != m_pGrid) return;
    m_pGrid->SetCurrentCell(row, col, line);
    m_pGrid->HideInPlace();
}

void CPleatLengthsDlg::OnOK() {
    UpdateData(TRUE);
    // If the style is gone, m_lengths keeps its earlier values.
    if (const CGStyle* style = GetCurrentStyle(); style && m_pGrid) {
        m_lengths = ReadSizeLengthColumn(m_pGrid, *style, kLengthColumn);
        // The sign is dropped, so a typed -30 is returned as 30.
        for (int& v : m_lengths) v = std::abs(v);
    }
    m_pGrid = nullptr;
    CloseGrid();
    EndDialog(IDOK);
}

void CPleatLengthsDlg::OnCancel() {
    m_pGrid = nullptr;
    CloseGrid();
    EndDialog(IDCANCEL);
}
