/*
 * Lets the user edit one length per size in a grid that holds either absolute values or grade
 * steps. m_Values stays absolute, and its base size entry is the fixed point for turning steps
 * back into values, because the step display shows 0 there. OnInitDialog writes absolute values
 * and lets OnGradeSteps convert them. From then on m_bGridSteps tells what the cells hold, while
 * m_bGradeSteps follows the check box.
 */
#include "tooldialogs/grading/DistanceDlg.h"

#include "model/ModelDocument.h"
#include "model/elements/GStyle.h"
#include "platform/ResourceStrings.h"
#include "sizes/GradeSteps.h"
#include "widgets/grid/GridCell.h"
#include "widgets/grid/SizeValueGrid.h"

#include <algorithm>
#include <memory>

namespace {

constexpr int kDistOneGroupStyle = 107;
constexpr int kDistGroupsStyle = 105;
constexpr int kDistTitleStyle = 109;
constexpr int kDistTitleKind = 5;
constexpr COLORREF kDistLineValue = 0xFF00;
constexpr UINT IDS_DIST_SIZE_COLUMN = 20148;
constexpr int kValueColumn = 2;

}  // namespace

CDistanceDlg::CDistanceDlg() : CSizeGridDialog(IDD_DISTANCE) {}

CDistanceDlg::~CDistanceDlg() {
    m_pGrid = nullptr;
    CloseGrid();
}

void CDistanceDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Check(pDX, IDC_DIST_ALL_GROUPS, m_bAllGroups);
    DDX_Check(pDX, IDC_DIST_GRADE_STEPS, m_bGradeSteps);
}

int CDistanceDlg::BaseSize() const {
    const CGStyle* style = GetCurrentStyle();
    return style ? std::max(0, style->GetBaseSizeIndex()) : 0;
}

BOOL CDistanceDlg::OnInitDialog() {
    CSizeGridDialog::OnInitDialog();
    CGStyle* style = GetCurrentStyle();
    if (!style || style->GetSizeCount() <= 0) {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    // The caller's entries are kept, missing ones become 0 and surplus ones go: three values for
    // five sizes gain two zeros.
    m_Values.resize(static_cast<std::size_t>(style->GetSizeCount()), 0);
    auto grid = std::make_unique<CSizeValueGrid>();
    m_pGrid = grid.get();
    AdoptGrid(std::move(grid), this);
    const int groups = std::max(1, style->GetGroupCount());
    m_pGrid->Setup(groups + 1, 3, 1, CELL_EDIT, groups == 1 ? kDistOneGroupStyle : kDistGroupsStyle, kDistTitleStyle,
                   std::max(1, style->GetBaseSizeGroup() + 1), 0, kDistLineValue, nullptr);
    ConfigureSizeGroupRows(m_pGrid, *style, kDistLineValue);
    for (int col = 1; col < 3; ++col) m_pGrid->SetTitleCellKind(col, kDistTitleKind);
    m_pGrid->BuildRows();
    m_pGrid->SetAutoAppendLine(0)->SetAutoAppendColumn(0)->SetAutoAppendRow(0);
    m_pGrid->EnableRangeSelect(1);
    m_pGrid->SetRowCurrentLinesEditable(1);
    m_pGrid->SetCellText(0, 1, 0, LoadResString(IDS_DIST_SIZE_COLUMN));
    m_pGrid->SetCellText(0, kValueColumn, 0, LoadResString(IDS_DIST_CAPTION));
    ShowSizeGroupNames(m_pGrid, *style);
    for (int col = 0; col < 3; ++col) m_pGrid->SetColumnWidth(col, groups == 1 ? 60 : 45);
    // The base line stays locked in both displays: its value is the caller's.
    ShowBaseSizeLine(m_pGrid, *style, true);
    ShowDlgItem(IDC_DIST_ALL_GROUPS, style->GetGroupCount() > 1);
    ValuesToGrid(m_Values);
    UpdateData(FALSE);
    // The cells hold absolute values at this point. Saying so makes OnGradeSteps convert them when
    // the check box is on; with 1 here it would take them for steps already.
    m_bGridSteps = 0;
    OnGradeSteps();
    m_pGrid->RecalcLayout();
    return TRUE;
}

std::vector<int> CDistanceDlg::GridToValues() const {
    const CGStyle* style = GetCurrentStyle();
    if (!m_pGrid || !style) return {};
    return ReadSizeLengthColumn(m_pGrid, *style, kValueColumn);
}

void CDistanceDlg::ValuesToGrid(const std::vector<int>& values) {
    if (const CGStyle* style = GetCurrentStyle(); m_pGrid && style) ShowSizeColumn(m_pGrid, *style, kValueColumn, values);
    GridChanged();
}

std::vector<int> CDistanceDlg::StepsToValues(std::vector<int> steps) const {
    const auto b = static_cast<std::size_t>(BaseSize());
    // The base cell reads 0 in the step display, so its real value comes from m_Values: with a
    // base of 500, 500 replaces that 0 before the conversion.
    if (b < steps.size() && b < m_Values.size()) steps[b] = m_Values[b];
    std::vector<int> values;
    GradeStepsToValues(steps, &values, GetCurrentStyle());
    return values;
}

void CDistanceDlg::OnGradeSteps() {
    UpdateData(TRUE);
    if (!m_pGrid) return;
    const auto b = static_cast<std::size_t>(BaseSize());
    // Only a real change of display converts; a second call with the same setting would otherwise
    // turn steps into steps of steps.
    if (m_bGradeSteps && !m_bGridSteps) {
        m_Values = GridToValues();
        std::vector<int> steps;
        GradeValuesToSteps(m_Values, &steps, GetCurrentStyle());
        if (b < steps.size()) steps[b] = 0;
        ValuesToGrid(steps);
    } else if (!m_bGradeSteps && m_bGridSteps) {
        m_Values = StepsToValues(GridToValues());
        ValuesToGrid(m_Values);
    }
    m_bGridSteps = m_bGradeSteps ? 1 : 0;
    m_pGrid->HideInPlace();
}

void CDistanceDlg::OnGridTextChanged(CGridWnd* grid) {
    if (grid != m_pGrid || !m_pGrid) return;
    UpdateData(TRUE);
    const auto b = static_cast<std::size_t>(BaseSize());
    if (m_bGridSteps) {
        std::vector<int> steps = GridToValues();
        // A number typed into the base cell is lost here: StepsToValues overwrites it and the
        // rewrite shows 0 again.
        m_Values = StepsToValues(steps);
        if (b < steps.size()) steps[b] = 0;
        ValuesToGrid(steps);
    } else {
        int row = -1, col = -1, line = -1;
        const CGStyle* style = GetCurrentStyle();
        if (!m_pGrid->GetCurrentCell(&row, &col, &line) || !style || row < 1) return;
        if (style->GetGroupFirstSize(row - 1) + line == BaseSize()) return;
        m_Values = GridToValues();
        ValuesToGrid(m_Values);
    }
}

void CDistanceDlg::OnGridRangeInput(CGridWnd* grid, int row, int col, int line) {
    if (grid != m_pGrid || !m_pGrid) return;
    m_pGrid->SetCurrentCell(row, col, line);
    OnGridTextChanged(grid);
    m_pGrid->HideInPlace();
}

void CDistanceDlg::OnEqualAllSizes() {
    UpdateData(TRUE);
    if (!m_pGrid) return;
    const auto b = static_cast<std::size_t>(BaseSize());
    const int baseValue = b < m_Values.size() ? m_Values[b] : 0;
    // Equal sizes mean a step of 0 everywhere, or the base value everywhere: a base of 120 fills
    // the absolute display with 120. m_Values is not updated here; OnOK and OnGradeSteps read the
    // grid again.
    ValuesToGrid(std::vector<int>(m_Values.size(), m_bGridSteps ? 0 : baseValue));
    m_pGrid->HideInPlace();
}

void CDistanceDlg::OnEvenGrade() {
    UpdateData(TRUE);
    int row = -1, col = -1, line = -1;
    if (!m_pGrid || !m_pGrid->GetCurrentCell(&row, &col, &line) || col != kValueColumn || row < 1) return;
    CGStyle* style = GetCurrentStyle();
    const auto b = static_cast<std::size_t>(BaseSize());
    if (m_bGridSteps) {
        std::vector<int> steps = GridToValues();
        if (b < steps.size() && b < m_Values.size()) steps[b] = m_Values[b];
        DistributeGradeEvenly(&steps, GRADE_STEPS, row - 1, line, m_bAllGroups, style);
        GradeStepsToValues(steps, &m_Values, style);
        if (b < steps.size()) steps[b] = 0;
        ValuesToGrid(steps);
    } else {
        m_Values = GridToValues();
        DistributeGradeEvenly(&m_Values, GRADE_ABSOLUTE, row - 1, line, m_bAllGroups, style);
        ValuesToGrid(m_Values);
    }
    m_pGrid->HideInPlace();
}

void CDistanceDlg::CloseDialogGrid(int result) {
    // AdoptGrid took the grid over and m_pGrid only borrows it. Clearing the pointer first makes
    // handlers that test it return early during the closing.
    m_pGrid = nullptr;
    CloseGrid();
    EndDialog(result);
}

void CDistanceDlg::OnOK() {
    UpdateData(TRUE);
    if (m_pGrid) m_Values = m_bGridSteps ? StepsToValues(GridToValues()) : GridToValues();
    CloseDialogGrid(IDOK);
}

// Edits already taken into m_Values are not undone here, so the caller should use them only after
// IDOK.
void CDistanceDlg::OnCancel() { CloseDialogGrid(IDCANCEL); }
