/*
 * Carries one distance per size from the caller's vector through a modal grid and back. Run copies
 * the distances into m_values, OnInitDialog hands them to m_grading, ShowValues writes m_grading's
 * texts into the grid, and ReadGrid takes the texts back through m_grading into m_values. Grid row
 * 0 holds the titles, so group g of the style stands in row g + 1, with size names in column 1 and
 * distances in column 2. Colours and shown boxes bypass this path and go straight to the style's
 * sizes.
 */
#include "sizes/ui/ShoulderSlopeGradeDlg.h"

#include "sizes/ui/GradeBar.h"
#include "sizes/ui/SizeWindowStrings.h"

#include "model/elements/GSize.h"
#include "model/elements/GStyle.h"
#include "platform/ResourceStrings.h"
#include "widgets/grid/GridCell.h"
#include "widgets/grid/GridRow.h"
#include "widgets/grid/SizeValueGrid.h"

#include <algorithm>
#include <memory>
#include <string>

namespace {

constexpr int kSlopeOneGroupStyle = 107;
constexpr int kSlopeGroupsStyle = 105;
constexpr int kSlopeTitleStyle = 108;
constexpr int kSlopeTitleKind = 5;
constexpr COLORREF kSlopeLineColor = 0xFF00;
constexpr int kSlopeColumnWidth = 50;
// The protected base line while grade steps are shown.
constexpr COLORREF kSlopeBaseLineBack = RGB(192, 192, 192);
// The order follows EParallel: a radio's index here is the value stored in m_nParallelMode.
constexpr int kSlopeRadios[] = {IDC_SLOPE_PARALLEL_PREVIOUS, IDC_SLOPE_PARALLEL_NEXT, IDC_SLOPE_PARALLEL_NONE};

}  // namespace

CShoulderSlopeGradeDlg::~CShoulderSlopeGradeDlg() { ReleaseGrid(); }

void CShoulderSlopeGradeDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Check(pDX, IDC_SLOPE_GRADE_STEPS, m_bGradeSteps);
    for (int k = 0; k < 3; ++k) {
        // Each radio is exchanged as a check box: mode 1 loads the three as 0, 1, 0. When saving,
        // DDX_Check overwrites this start value, and the mode stays as it was if no radio is
        // checked.
        int on = m_nParallelMode == k;
        DDX_Check(pDX, kSlopeRadios[k], on);
        if (pDX->m_bSaveAndValidate && on) m_nParallelMode = k;
    }
    DDX_Check(pDX, IDC_SLOPE_ALL_GROUPS, m_bAllGroups);
}

BOOL CShoulderSlopeGradeDlg::OnInitDialog() {
    CSizeGridDialog::OnInitDialog();
    // Widths are all 0 only until the first opening; later openings reuse what KeepColumnWidths
    // stored.
    if (m_widths[0] <= 0) m_widths.fill(kSlopeColumnWidth);
    BuildGrid();
    // Begin must come before ShowValues, which takes its texts from m_grading and not from
    // m_values.
    m_grading.Begin(m_pStyle, m_values);
    ShowValues();
    UpdateData(FALSE);
    return TRUE;
}

void CShoulderSlopeGradeDlg::BuildGrid() {
    auto grid = std::make_unique<CSizeValueGrid>();
    // The plain pointer is taken before the move, which leaves the local unique_ptr empty.
    m_pGrid = grid.get();
    AdoptGrid(std::move(grid), this);
    m_pGrid->SetCheckToggle(1)->SetColorPick(1);
    m_pGrid->DeleteAllRows();
    const int groups = m_pStyle ? m_pStyle->GetGroupCount() : 0;
    ShowDlgItem(IDC_SLOPE_ALL_GROUPS, groups > 1);
    // Without a style or groups the grid stays without rows, and ShowValues then returns early.
    if (groups <= 0) return;
    // One row more than the groups, for the titles. The base group's row is its index plus one,
    // and at least 1: group 2 gives row 3, an index of -1 gives row 1.
    m_pGrid->Setup(groups + 1, 3, 1, CELL_EDIT, groups == 1 ? kSlopeOneGroupStyle : kSlopeGroupsStyle, kSlopeTitleStyle,
                   std::max(1, m_pStyle->GetBaseSizeGroup() + 1), 0, kSlopeLineColor, nullptr);
    ConfigureSizeGroupRows(m_pGrid, *m_pStyle, kSlopeLineColor);
    m_pGrid->SetTitleCellKind(2, kSlopeTitleKind);
    m_pGrid->BuildRows();
    m_pGrid->SetAutoAppendLine(0)->SetAutoAppendColumn(0)->SetAutoAppendRow(0);
    m_pGrid->SetCellText(0, 1, 0, LoadResString(IDS_GRADE_SIZE_TITLE));
    m_pGrid->SetCellText(0, 2, 0, LoadResString(IDS_SLOPE_DISTANCE_TITLE));
    ShowSizeGroupNames(m_pGrid, *m_pStyle);
    // The kept widths, never narrower than the titles.
    for (int col = 0; col < 3; ++col)
        m_pGrid->SetColumnWidth(col, TitleFitWidth(m_pGrid, col, m_widths[static_cast<std::size_t>(col)]));
    m_pGrid->RecalcLayout();
    m_pGrid->HideInPlace();
    m_pGrid->EnableRangeSelect(1);
    m_pGrid->SetSingleColumnSelect(1);
    m_pGrid->SetRowCurrentLinesEditable(1);
}

void CShoulderSlopeGradeDlg::ShowValues() {
    if (!m_pGrid || !m_pStyle || m_pGrid->GetRowCount() < 2) return;
    const int baseRow = m_pGrid->GetHighlightRow();
    const int baseLine = m_pGrid->GetRowCurrentLine(baseRow);
    // While steps are shown the base line is locked and grey.
    const int editable = m_bGradeSteps ? 0 : 1;
    m_pGrid->SetBaseLineEditable(editable);
    m_pGrid->SetCurrentRowLineEditable(editable);
    m_pGrid->SetRowLineColors(baseRow, baseLine, RGB(0, 0, 0), m_bGradeSteps ? kSlopeBaseLineBack : RGB(255, 255, 255));
    m_grading.m_bGradeSteps = m_bGradeSteps;
    const std::vector<std::string> texts = m_grading.ShownTexts(StyleSizeUnits(*m_pStyle));
    for (int g = 0; g < m_pStyle->GetGroupCount() && g + 1 < m_pGrid->GetRowCount(); ++g) {
        const int first = m_pStyle->GetGroupFirstSize(g);
        for (int p = 0; p < m_pStyle->GetSizeCountInGroup(g); ++p)
            if (first + p < static_cast<int>(texts.size()))
                m_pGrid->SetCellText(g + 1, 2, p, texts[static_cast<std::size_t>(first + p)]);
    }
    GridChanged();
}

void CShoulderSlopeGradeDlg::ReadGrid() {
    if (!m_pGrid || !m_pStyle) return;
    // Sized by m_values, so lines past its end are skipped and entries with no grid line stay
    // empty.
    std::vector<std::string> texts(m_values.size());
    for (int g = 0; g < m_pStyle->GetGroupCount() && g + 1 < m_pGrid->GetRowCount(); ++g) {
        const int first = m_pStyle->GetGroupFirstSize(g);
        for (int p = 0; p < m_pStyle->GetSizeCountInGroup(g); ++p)
            if (first + p < static_cast<int>(texts.size()))
                texts[static_cast<std::size_t>(first + p)] = m_pGrid->GetCellText(g + 1, 2, p);
    }
    m_grading.m_bGradeSteps = m_bGradeSteps;
    m_grading.ReadTexts(texts, StyleSizeUnits(*m_pStyle));
    m_values = m_grading.GetValues();
}

void CShoulderSlopeGradeDlg::OnEqualGrading() {
    int row = -1, col = -1, line = -1;
    if (!m_pGrid || !m_pStyle || !m_pGrid->GetCurrentCell(&row, &col, &line) || row < 1) return;
    // Takes in what was typed so far; otherwise the even grading would start from older values and
    // ShowValues would overwrite the typing.
    ReadGrid();
    m_grading.m_bAllGroups = m_bAllGroups;
    std::vector<std::string> texts = m_grading.ShownTexts(StyleSizeUnits(*m_pStyle));
    m_grading.GradeEvenly(texts, row - 1, line, StyleSizeUnits(*m_pStyle));
    m_values = m_grading.GetValues();
    ShowValues();
    RepaintView();
}

void CShoulderSlopeGradeDlg::OnGradeSteps() {
    // The box must be read first, because ShowValues picks the form of the texts from
    // m_bGradeSteps.
    UpdateData(TRUE);
    ShowValues();
    UpdateData(FALSE);
}

void CShoulderSlopeGradeDlg::OnParallelMode() {
    UpdateData(TRUE);
    if (m_pGrid) m_pGrid->HideInPlace();
    GridChanged();
    RepaintView();
}

// Only stores the choice; OnEqualGrading passes it on at its next run.
void CShoulderSlopeGradeDlg::OnAllGroups() { UpdateData(TRUE); }

// Finds the size by the name shown in column 1, not by its line number. Gives null for the title
// row, a row past the groups or an unmatched name.
CGSize* CShoulderSlopeGradeDlg::SizeOfLine(int row, int line) const {
    if (!m_pGrid || !m_pStyle || row < 1 || row > m_pStyle->GetGroupCount()) return nullptr;
    const std::string name = m_pGrid->GetCellText(row, 1, line);
    const int first = m_pStyle->GetGroupFirstSize(row - 1);
    for (int p = 0; p < m_pStyle->GetSizeCountInGroup(row - 1); ++p)
        if (m_pStyle->GetSize(first + p)->GetName() == name) return m_pStyle->GetSize(first + p);
    return nullptr;
}

void CShoulderSlopeGradeDlg::OnGridCheckChanged(CGridWnd* grid, int row, int line, int state) {
    if (grid != m_pGrid || line < 0) return;  // a whole row's box is not a size's
    if (CGSize* size = SizeOfLine(row, line)) size->SetShown(state);
    RepaintView();
}

void CShoulderSlopeGradeDlg::OnGridLineColorChosen(CGridWnd* grid, int row, int line, COLORREF colour) {
    if (grid != m_pGrid) return;
    if (CGSize* size = SizeOfLine(row, line)) size->SetColor(colour);
    RepaintView();
}

// Needs the live grid, so it runs before ReleaseGrid. GetCell is asked for col + 1 where
// SetColumnWidth takes col, and a missing or zero-width cell leaves the earlier width.
void CShoulderSlopeGradeDlg::KeepColumnWidths() {
    const CGridRow* titles = m_pGrid ? m_pGrid->GetRow(0) : nullptr;
    for (int col = 0; titles && col < 3; ++col)
        if (const CGridCell* cell = titles->GetCell(col + 1, 1); cell && cell->GetWidth() > 0)
            m_widths[static_cast<std::size_t>(col)] = cell->GetWidth();
}

void CShoulderSlopeGradeDlg::ReleaseGrid() {
    // Cleared first, so that a method called while the grid closes meets the null checks and not a
    // dying grid.
    m_pGrid = nullptr;
    CloseGrid();
}

void CShoulderSlopeGradeDlg::OnOK() {
    KeepColumnWidths();
    // Read before UpdateData, so the texts are interpreted in the mode they were shown in, and
    // before ReleaseGrid, after which ReadGrid does nothing.
    ReadGrid();
    UpdateData(TRUE);
    ReleaseGrid();
    EndDialog(IDOK);
}

void CShoulderSlopeGradeDlg::OnCancel() {
    KeepColumnWidths();
    ReleaseGrid();
    EndDialog(IDCANCEL);
}

void CShoulderSlopeGradeDlg::RepaintView() const {
    if (m_fnRepaintView) m_fnRepaintView();
}

int CSlopeDistanceDialog::Run(CGStyle* style, std::vector<int>& distances) {
    m_dialog.SetStyle(style);
    m_dialog.m_values = distances;
    m_dialog.m_fnRepaintView = [this] {
        if (m_fnRepaint) m_fnRepaint();
    };
    // On any other result the caller's distances stay untouched, even if even grading has already
    // changed m_values.
    if (m_dialog.DoModal() != IDOK) return 0;
    distances = m_dialog.m_values;
    return 1;
}

void InstallSlopeDistanceDialog() {
    SetSlopeDistanceDialogFactory([] { return std::make_unique<CSlopeDistanceDialog>(); });
}
