/*
 * Edits several lists of per-size numbers in one grid, with a title row 0 and below it one row per
 * size group, one line per size. m_Results holds absolute values while the grid shows either those
 * or grade steps, so grid contents pass through Values() when steps are on. In step mode the base
 * size's cell is filled with 0 and its real value is kept in m_Results, from where it must be put
 * back before a conversion. Edits reach m_Results through OnGridTextChanged or GradeColumn and can
 * move the hole on screen; OnOK reads the grid once more before closing it.
 */
#include "tooldialogs/PerSizeValuesDlg.h"

#include "model/CurrentUnits.h"
#include "model/ModelDocument.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GDrillHole.h"
#include "model/piece/GPattern.h"
#include "platform/ResourceStrings.h"
#include "sizes/GradeSteps.h"
#include "tooldialogs/NotchAttrDlg.h"
#include "widgets/grid/GridCell.h"
#include "widgets/grid/SizeValueGrid.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

constexpr int kPsvOneGroupStyle = 107;
constexpr int kPsvGroupsStyle = 105;
constexpr int kPsvTitleOption = 109;
constexpr int kPsvTitleKind = 5;
constexpr COLORREF kPsvLineValue = 0xFF00;
constexpr UINT IDS_PSV_SIZE_COLUMN = 20148;
// The value lists start here: column 1 holds the sizes, so list i sits in column i + 2. This first
// list is read and written as whole numbers, the columns after it as lengths in the current unit.
constexpr int kCountColumn = 2;
// X and Y offsets when the hole is anchored to a design point. On a design line LiveUpdate takes
// the same two columns as the first distance and as the last distance or spacing.
constexpr int kOffsetXColumn = 3;
constexpr int kOffsetYColumn = 4;
constexpr int kDesignPointKind = 1;
constexpr int kDesignLineKind = 2;

}  // namespace

CPerSizeValuesDlg::CPerSizeValuesDlg() : CSizeGridDialog(IDD_PER_SIZE_VALUES) {}

CPerSizeValuesDlg::~CPerSizeValuesDlg() {
    // Cleared before CloseGrid, so a text change reported while the grid closes no longer matches
    // m_pGrid and is dropped.
    m_pGrid = nullptr;
    CloseGrid();
}

void CPerSizeValuesDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Check(pDX, IDC_PSV_GRADE_STEPS, m_bGradeSteps);
    DDX_Check(pDX, IDC_PSV_ALL_GROUPS, m_bAllGroups);
}

// Falls back to 0 without a style or with a negative index, so callers can cast the result to an
// unsigned index. It can still lie past the end of an empty list, which is why they compare it
// with the list's size.
int CPerSizeValuesDlg::BaseSize() const {
    const CGStyle* style = GetCurrentStyle();
    return style ? std::max(0, style->GetBaseSizeIndex()) : 0;
}

std::vector<int> CPerSizeValuesDlg::Steps(const std::vector<int>& values) const {
    std::vector<int> steps;
    GradeValuesToSteps(values, &steps, GetCurrentStyle());
    return steps;
}

std::vector<int> CPerSizeValuesDlg::Values(const std::vector<int>& steps) const {
    std::vector<int> values;
    GradeStepsToValues(steps, &values, GetCurrentStyle());
    return values;
}

int CPerSizeValuesDlg::SizeOfCell(int row, int line) const {
    const CGStyle* style = GetCurrentStyle();
    return style && row >= 1 ? style->GetGroupFirstSize(row - 1) + line : -1;
}

BOOL CPerSizeValuesDlg::OnInitDialog() {
    CSizeGridDialog::OnInitDialog();
    BuildGrid();
    m_Results.clear();
    // Read back from the grid instead of copied from m_Inputs: a list that was too short then has
    // an entry for each size shown, and lengths are what their displayed text says.
    for (std::size_t i = 0; i < m_Inputs.size(); ++i) m_Results.push_back(ReadColumn(static_cast<int>(i) + kCountColumn));
    const CGStyle* style = GetCurrentStyle();
    ShowDlgItem(IDC_PSV_ALL_GROUPS, style && style->GetGroupCount() > 1);
    UpdateData(FALSE);
    return TRUE;
}

void CPerSizeValuesDlg::BuildGrid() {
    CGStyle* style = GetCurrentStyle();
    auto grid = std::make_unique<CSizeValueGrid>();
    // A plain pointer for use here; AdoptGrid takes over the ownership in the next step.
    m_pGrid = grid.get();
    AdoptGrid(std::move(grid), this);
    m_pGrid->DeleteAllRows();
    // Without a style or sizes the grid stays without rows, and the later steps have nothing to
    // fill.
    if (!style || style->GetSizeCount() <= 0) return;
    const int groups = std::max(1, style->GetGroupCount());
    const int columns = static_cast<int>(m_Inputs.size()) + kCountColumn;
    m_pGrid->Setup(groups + 1, columns, 1, CELL_EDIT, groups == 1 ? kPsvOneGroupStyle : kPsvGroupsStyle,
                   kPsvTitleOption, std::max(1, style->GetBaseSizeGroup() + 1), 0, kPsvLineValue, nullptr);
    ConfigureSizeGroupRows(m_pGrid, *style, kPsvLineValue);
    for (int col = 1; col < columns; ++col) m_pGrid->SetTitleCellKind(col, kPsvTitleKind);
    m_pGrid->BuildRows();
    m_pGrid->SetAutoAppendLine(0)->SetAutoAppendColumn(0)->SetAutoAppendRow(0);
    m_pGrid->EnableRangeSelect(1);
    m_pGrid->SetRowCurrentLinesEditable(1);
    m_pGrid->SetCurrentRowLineEditable(1);
    // A click on a size's colour opens no colour chooser here.
    m_pGrid->SetColorPick(0);
    m_pGrid->SetCellText(0, 1, 0, LoadResString(IDS_PSV_SIZE_COLUMN));
    for (std::size_t i = 0; i < m_Titles.size() && static_cast<int>(i) + kCountColumn < columns; ++i)
        m_pGrid->SetCellText(0, static_cast<int>(i) + kCountColumn, 0, m_Titles[i]);
    ShowSizeGroupNames(m_pGrid, *style);
    const int width = groups == 1 ? 65 : 55;
    for (int col = 0; col < columns; ++col) m_pGrid->SetColumnWidth(col, col < kCountColumn ? width - 10 : width);
    for (std::size_t i = 0; i < m_Inputs.size(); ++i) FillColumn(static_cast<int>(i) + kCountColumn, m_Inputs[i]);
    m_pGrid->RecalcLayout();
    m_pGrid->HideInPlace();
}

// Writes a flat list into the grid, counting k on across the groups; sizes beyond the end of the
// list show 0. The caller passes values or steps to match the current mode, and m_Results is not
// touched.
void CPerSizeValuesDlg::FillColumn(int column, const std::vector<int>& values) {
    const CGStyle* style = GetCurrentStyle();
    if (!m_pGrid || !style) return;
    std::size_t k = 0;
    for (int g = 0; g < style->GetGroupCount() && g + 1 < m_pGrid->GetRowCount(); ++g)
        for (int line = 0; line < style->GetSizeCountInGroup(g); ++line, ++k) {
            const int v = k < values.size() ? values[k] : 0;
            m_pGrid->SetCellText(g + 1, column, line, column == kCountColumn ? std::to_string(v) : LengthToTextCurrent(v));
        }
    GridChanged();
}

// The counterpart of FillColumn: one entry per size, group after group, in whatever form the grid
// shows. In step mode the caller therefore has to restore the base entry before converting.
std::vector<int> CPerSizeValuesDlg::ReadColumn(int column) const {
    std::vector<int> out;
    const CGStyle* style = GetCurrentStyle();
    if (!m_pGrid || !style) return out;
    for (int g = 0; g < style->GetGroupCount() && g + 1 < m_pGrid->GetRowCount(); ++g)
        for (int line = 0; line < style->GetSizeCountInGroup(g); ++line) {
            const std::string text = m_pGrid->GetCellText(g + 1, column, line);
            out.push_back(column == kCountColumn ? std::atoi(text.c_str()) : TextToLengthCurrent(text));
        }
    return out;
}

void CPerSizeValuesDlg::ShowBaseLine() {
    if (const CGStyle* style = GetCurrentStyle()) ShowBaseSizeLine(m_pGrid, *style, m_bGradeSteps != 0);
    GridChanged();
}

void CPerSizeValuesDlg::OnGradeSteps() {
    // The check box already has its new state here while the cells still show the old form, so
    // m_bGradeSteps names the form to change to.
    UpdateData(TRUE);
    if (!m_pGrid) return;
    m_pGrid->HideInPlace();
    const auto b = static_cast<std::size_t>(BaseSize());
    for (std::size_t i = 0; i < m_Inputs.size(); ++i) {
        const int column = static_cast<int>(i) + kCountColumn;
        std::vector<int> work = ReadColumn(column);
        if (b >= work.size() || i >= m_Results.size()) continue;
        if (m_bGradeSteps) {
            m_Results[i] = work;
            std::vector<int> steps = Steps(work);
            // With a base value of 6 the cell shows 0 while m_Results keeps the 6. Unticking the
            // box puts the 6 back into the base entry before Values() runs.
            steps[b] = 0;
            FillColumn(column, steps);
        } else {
            work[b] = m_Results[i][b];
            m_Results[i] = Values(work);
            FillColumn(column, m_Results[i]);
        }
    }
    ShowBaseLine();
}

void CPerSizeValuesDlg::OnGridTextChanged(CGridWnd* grid) {
    if (grid != m_pGrid) return;
    UpdateData(TRUE);
    int row = -1, col = -1, line = -1;
    if (!m_pGrid->GetCurrentCell(&row, &col, &line) || col < kCountColumn) return;
    const auto i = static_cast<std::size_t>(col - kCountColumn);
    const int size = SizeOfCell(row, line);
    // Rejects the title row (size -1) and a column or size that has no result entry yet.
    if (i >= m_Results.size() || size < 0 || size >= static_cast<int>(m_Results[i].size())) return;
    const std::string text = m_pGrid->GetCellText(row, col, line);
    const int value = col == kCountColumn ? std::atoi(text.c_str()) : TextToLengthCurrent(text);
    const auto s = static_cast<std::size_t>(size);
    if (m_bGradeSteps) {
        // One step is exchanged and the whole list converted back, because a changed step can
        // alter the values of other sizes as well.
        std::vector<int> steps = Steps(m_Results[i]);
        steps[s] = value;
        m_Results[i] = Values(steps);
    } else {
        m_Results[i][s] = value;
        if (size == BaseSize()) LiveUpdate(row, col, line);
    }
}

void CPerSizeValuesDlg::OnGridRangeInput(CGridWnd* grid, int row, int col, int line) {
    if (grid != m_pGrid) return;
    // OnGridTextChanged works on the current cell, so the cell that received the input has to
    // become current first.
    m_pGrid->SetCurrentCell(row, col, line);
    OnGridTextChanged(grid);
    m_pGrid->HideInPlace();
}

// Grades the column of the current cell, starting from that cell's group and line. The work list
// stays in the grid's form, steps or values, and the mode handed to the grading functions tells
// them which it is.
void CPerSizeValuesDlg::GradeColumn(bool even) {
    int row = -1, col = -1, line = -1;
    if (!m_pGrid || !m_pGrid->GetCurrentCell(&row, &col, &line) || col < kCountColumn || row < 1) return;
    UpdateData(TRUE);
    m_pGrid->HideInPlace();
    const auto i = static_cast<std::size_t>(col - kCountColumn);
    if (i >= m_Results.size()) return;
    std::vector<int> work = ReadColumn(col);
    const auto b = static_cast<std::size_t>(BaseSize());
    if (b >= work.size()) return;
    CGStyle* style = GetCurrentStyle();
    const int mode = m_bGradeSteps ? GRADE_STEPS : GRADE_ABSOLUTE;
    // The grid has 0 at the base size in step mode; the grading and Values() get the real value
    // instead.
    if (m_bGradeSteps) work[b] = m_Results[i][b];
    if (even) DistributeGradeEvenly(&work, mode, row - 1, line, m_bAllGroups, style);
    else EqualizeGroupGrade(&work, mode, row - 1, line, m_bAllGroups, style);
    if (m_bGradeSteps) {
        m_Results[i] = Values(work);
        // Set to 0 after the conversion, since this list now goes back to the grid.
        work[b] = 0;
    } else {
        m_Results[i] = work;
    }
    FillColumn(col, work);
    if (even) LiveUpdate(row, col, line);
}

void CPerSizeValuesDlg::OnEqualSizes() { GradeColumn(false); }

void CPerSizeValuesDlg::OnEvenGrade() { GradeColumn(true); }

void CPerSizeValuesDlg::LiveUpdate(int row, int column, int line) {
    // The hole follows base size edits alone; a cell of another size changes nothing on screen.
    if (!m_pPrimitive || SizeOfCell(row, line) != BaseSize()) return;
    CGDPPrimitive* anchor = m_pPrimitive->GetAnchor();
    CGPattern* piece = m_pPrimitive->GetPattern();
    if (!anchor || !piece) return;
    const auto i = static_cast<std::size_t>(column - kCountColumn);
    if (anchor->GetKind() == kDesignPointKind) {
        if (column != kOffsetXColumn && column != kOffsetYColumn) return;
        // Y enters with its sign turned: a value of 50 becomes the vector (0, -50) before the
        // rotation is undone.
        const int v = TextToLengthCurrent(m_pGrid->GetCellText(row, column, line));
        // The offset is along the work area's axes: turned back into the piece.
        const CPoint d = column == kOffsetXColumn ? piece->UnrotatePoint(v, 0) : piece->UnrotatePoint(0, -v);
        const CPoint at(m_ptReference.x + d.x, m_ptReference.y + d.y);
        auto* point = static_cast<CGDPPoint*>(anchor);
        point->SetPos(BaseSize(), at.x, at.y);
        piece->UpdateCtrlPoint(point);
    } else if (anchor->GetKind() == kDesignLineKind && i < m_Results.size()) {
        // The current parameters are fetched first and just the edited column's list is replaced,
        // so the other settings go back unchanged through SetParams.
        CHoleRowParams p;
        m_pPrimitive->GetParams(&p);
        const std::vector<int>& values = m_Results[i];
        if (column == kCountColumn) {
            p.counts = values;
        } else if (column == kOffsetXColumn) {
            p.firstDistances = values;
        } else if (column == kOffsetYColumn && p.mode == HOLES_EVENLY) {
            p.lastDistances = values;
        } else if (column == kOffsetYColumn) {
            // Spacings: every gap of a size takes that size's value.
            for (std::size_t s = 0; s < p.gaps.size() && s < values.size(); ++s)
                std::fill(p.gaps[s].begin(), p.gaps[s].end(), NotchAbsLength(values[s]));
        } else if (column == kOffsetYColumn + 1) {
            p.groupSpacings = values;
        }
        m_pPrimitive->SetParams(p);
    }
    m_pPrimitive->SetModified(-1);
    if (m_fnRedraw) m_fnRedraw();
}

void CPerSizeValuesDlg::OnOK() {
    UpdateData(TRUE);
    const auto b = static_cast<std::size_t>(BaseSize());
    for (std::size_t i = 0; i < m_Inputs.size(); ++i) {
        // The cells have the last word, so the lists are read again here, before CloseGrid takes
        // the grid away. In step mode the base entry comes from m_Results, as its cell does not
        // hold the real value.
        std::vector<int> work = ReadColumn(static_cast<int>(i) + kCountColumn);
        if (m_bGradeSteps && b < work.size() && i < m_Results.size() && b < m_Results[i].size()) {
            work[b] = m_Results[i][b];
            work = Values(work);
        }
        if (i < m_Results.size()) m_Results[i] = work;
    }
    m_pGrid = nullptr;
    CloseGrid();
    EndDialog(IDOK);
}

// m_Results is not reset, so after IDCANCEL it can still hold edited values.
void CPerSizeValuesDlg::OnCancel() {
    m_pGrid = nullptr;
    CloseGrid();
    EndDialog(IDCANCEL);
}
