/*
 * Fits the equal-notch dialog to sleeves by overriding its column titles, widths, title option and
 * the sign of the difference, with the number of places fixed at two. The base class supplies the
 * grid and the arrays, so OnInitDialog must set the places and size the arrays before it builds
 * the grid. Check marks in the grid go straight to the style's sizes and are reported through
 * m_fnSizeShown.
 */
#include "tooldialogs/details/SleeveNotchDlg.h"

#include "model/ModelDocument.h"
#include "model/elements/GSize.h"
#include "model/elements/GStyle.h"
#include "platform/ResourceStrings.h"
#include "tooldialogs/SizeGridDialog.h"
#include "widgets/grid/SizeValueGrid.h"

#include <array>

namespace {

constexpr int kFirstTitledColumn = 2;
constexpr int kPlaces = 2;
// Group, size, three totals, then notch and ease of front and back.
constexpr std::array<int, 9> kWidths = {45, 45, 55, 55, 55, 45, 65, 45, 65};
// Entry 0 belongs to column 2, so these seven titles cover columns 2 to 8 of the nine widths.
constexpr std::array<UINT, 7> kTitles = {IDS_SLN_ARMHOLE_TOTAL, IDS_SLN_CAP_TOTAL,   IDS_SLN_DIFFERENCE,
                                         IDS_SLN_FRONT_ARMHOLE, IDS_SLN_FRONT_EASE,  IDS_SLN_BACK_ARMHOLE,
                                         IDS_SLN_BACK_EASE};

}  // namespace

CSleeveNotchDlg::CSleeveNotchDlg() : CEqualNotchDlg(IDD_SLEEVE_NOTCH) {}

void CSleeveNotchDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Check(pDX, IDC_SLN_GRADE_STEPS, m_bGradeSteps);
    DDX_Check(pDX, IDC_SLN_ALL_GROUPS, m_bAllGroups);
    DDX_Check(pDX, IDC_SLN_OTHER_END, m_FromEndChecks[0]);
}

BOOL CSleeveNotchDlg::OnInitDialog() {
    // Calls CSizeGridDialog directly, passing over CEqualNotchDlg's own OnInitDialog, so the state
    // is reset here.
    CSizeGridDialog::OnInitDialog();
    m_bGradeSteps = 0;
    m_bAllGroups = 0;
    m_FromEndChecks = {};
    m_FromEnd = {};
    SizeArrays();
    m_nPlaces = kPlaces;
    m_nPlaceChoice = kPlaces - 1;
    BuildGrid();
    if (CSizeValueGrid* grid = GetGrid()) grid->SetCheckToggle(1);
    UpdateData(FALSE);
    // Run once as if the box had been clicked, with the check just cleared.
    OnGradeSteps();
    return TRUE;
}

std::string CSleeveNotchDlg::ColumnTitle(int column) const {
    // Column 4 gives index 2, the difference title; columns 0 and 1 give negative indexes and an
    // empty title.
    const int i = column - kFirstTitledColumn;
    return i >= 0 && i < static_cast<int>(kTitles.size()) ? LoadResString(kTitles[static_cast<std::size_t>(i)])
                                                          : std::string();
}

// The sizes' check marks and their colours, each line's value its size's colour.
int CSleeveNotchDlg::TitleOption() const { return 108; }

int CSleeveNotchDlg::ColumnWidth(int column) const {
    const int width = column >= 0 && column < static_cast<int>(kWidths.size()) ? kWidths[static_cast<std::size_t>(column)] : 45;
    // Wide enough for its title in the language shown.
    return column >= kFirstTitledColumn && GetGrid() ? TitleFitWidth(GetGrid(), column, width) : width;
}

// The sign is turned so that the column reads cap minus armhole: a base result of -30 shows as 30.
int CSleeveNotchDlg::Difference(std::size_t k) const { return -CEqualNotchDlg::Difference(k); }

void CSleeveNotchDlg::OnGridCheckChanged(CGridWnd* grid, int row, int line, int state) {
    CGStyle* style = GetCurrentStyle();
    if (grid != GetGrid() || !style || line < 0 || row < 1 || row > style->GetGroupCount()) return;
    // The size is found by its name, as the grid shows it.
    const std::string name = grid->GetCellText(row, 1, line);
    const int first = style->GetGroupFirstSize(row - 1);
    for (int p = 0; p < style->GetSizeCountInGroup(row - 1); ++p) {
        CGSize* size = style->GetSize(first + p);
        if (size && size->GetName() == name) {
            size->SetShown(state);
            // The first size of that name in the group wins.
            break;
        }
    }
    // Runs even when no size matched the name.
    if (m_fnSizeShown) m_fnSizeShown();
    GridChanged();
}
