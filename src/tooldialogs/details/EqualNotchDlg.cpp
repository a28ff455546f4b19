/*
 * Edits a position and an ease per size for up to kMaxPlaces notch places, in a grid with one row
 * per size group and one line per size. Each number is held twice, as a value and as a grade step,
 * and m_bGradeSteps says which of the two the grid shows. An edit goes into the shown array, the
 * other is derived from it, and m_fnChanged is called. The base size's step is stored as 0 and
 * lent the base value only while steps are turned into values. Counts and spacings are handed over
 * in OnOK alone.
 */
#include "tooldialogs/details/EqualNotchDlg.h"

#include "model/CurrentUnits.h"
#include "model/ModelDocument.h"
#include "model/elements/GStyle.h"
#include "platform/ResourceStrings.h"
#include "settings/ToolSettings.h"
#include "sizes/GradeSteps.h"
#include "widgets/grid/GridCell.h"
#include "widgets/grid/SizeValueGrid.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// BuildGrid takes this style for a single size group and the next one for several.
constexpr int kOneGroupStyle = 107;
constexpr int kGroupsStyle = 105;
// Check marks without the sizes' colours.
constexpr int kTitleOption = 109;
constexpr COLORREF kLineValue = 0xFF00;
constexpr int kFirstColumn = 2;
constexpr int kSecondColumn = 3;
constexpr int kDifferenceColumn = 4;
// From here the columns run in pairs, position then ease: place p, counted from 0, has columns 5 +
// 2p and 6 + 2p, so the third place has 9 and 10.
constexpr int kPlaceColumn = 5;
constexpr int kColumnWidth = 45;

}  // namespace

CEqualNotchDlg::CEqualNotchDlg() : CSizeGridDialog(IDD_EQUAL_NOTCH) {}

CEqualNotchDlg::CEqualNotchDlg(UINT id) : CSizeGridDialog(id) {}

CEqualNotchDlg::~CEqualNotchDlg() {
    // Cleared before the grid is closed, so that a handler called meanwhile stops at its test of
    // m_pGrid.
    m_pGrid = nullptr;
    CloseGrid();
}

void CEqualNotchDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_CBIndex(pDX, IDC_EQN_PLACES, m_nPlaceChoice);
    DDX_Check(pDX, IDC_EQN_GRADE_STEPS, m_bGradeSteps);
    DDX_Check(pDX, IDC_EQN_ALL_GROUPS, m_bAllGroups);
    // The controls of the places have consecutive ids, so place p is reached by adding p to the
    // first.
    for (int p = 0; p < kMaxPlaces; ++p) {
        const auto i = static_cast<std::size_t>(p);
        DDX_Check(pDX, IDC_EQN_FROM_END1 + p, m_FromEndChecks[i]);
        DDX_Text(pDX, IDC_EQN_COUNT1 + p, m_CountEdits[i]);
        DDX_Text(pDX, IDC_EQN_SPACING1 + p, m_SpacingTexts[i]);
    }
}

int CEqualNotchDlg::BaseSize() const {
    const CGStyle* style = GetCurrentStyle();
    // Without a style or a base size this gives 0, which may still lie outside empty arrays;
    // callers compare it with the array's size before indexing.
    return style ? std::max(0, style->GetBaseSizeIndex()) : 0;
}

void CEqualNotchDlg::Changed() const {
    if (m_fnChanged) m_fnChanged();
}

BOOL CEqualNotchDlg::OnInitDialog() {
    CSizeGridDialog::OnInitDialog();
    m_nPlaceChoice = 0;
    m_bGradeSteps = 0;
    m_bAllGroups = 1;
    // The arrays need their sizes before OnPlacesChange builds the grid from them.
    SizeArrays();
    for (int p = 0; p < kMaxPlaces; ++p) {
        const auto i = static_cast<std::size_t>(p);
        m_CountEdits[i] = 1;
        m_SpacingTexts[i] = LengthToTextCurrent(std::abs(SettingToUnits(g_DoubleNotchSpacing)));
    }
    // No valid choice gives 0 places, so OnPlacesChange sees a difference and builds the first
    // grid.
    m_nPlaces = 0;
    // The defaults go to the controls first, because OnPlacesChange begins by reading the controls
    // back.
    UpdateData(FALSE);
    OnPlacesChange();
    return TRUE;
}

void CEqualNotchDlg::SizeArrays() {
    const CGStyle* style = GetCurrentStyle();
    const auto sizes = static_cast<std::size_t>(style ? std::max(0, style->GetSizeCount()) : 0);
    ShowDlgItem(IDC_EQN_ALL_GROUPS, style && style->GetGroupCount() > 1);
    // Lengths already present are kept and only added sizes get 0, whereas positions, eases and
    // their steps are all reset to 0 below.
    m_FirstLengths.resize(sizes, 0);
    m_SecondLengths.resize(sizes, 0);
    for (std::size_t i = 0; i < static_cast<std::size_t>(kMaxPlaces); ++i)
        for (auto* a : {&m_Positions[i], &m_Eases[i], &m_PositionSteps[i], &m_EaseSteps[i]}) a->assign(sizes, 0);
}

std::string CEqualNotchDlg::ColumnTitle(int column) const {
    if (column == kFirstColumn) return LoadResString(IDS_EQN_FIRST_LENGTH);
    if (column == kSecondColumn) return LoadResString(IDS_EQN_SECOND_LENGTH);
    if (column == kDifferenceColumn) return LoadResString(IDS_EQN_DIFFERENCE);
    // Column 7 gives p = 1 with remainder 0, the position titled with number 2; column 8 gives
    // remainder 1, its ease.
    const int p = (column - kPlaceColumn) / 2;
    if ((column - kPlaceColumn) % 2 == 1) return LoadResString(IDS_EQN_EASE);
    char number[16];
    std::snprintf(number, sizeof number, "%d", p + 1);
    return LoadResString(IDS_EQN_NOTCH) + number;
}

int CEqualNotchDlg::ColumnWidth(int) const { return kColumnWidth; }

int CEqualNotchDlg::Difference(std::size_t k) const {
    const auto at = [k](const std::vector<int>& a) { return k < a.size() ? a[k] : 0; };
    return at(m_FirstLengths) - at(m_SecondLengths);
}

void CEqualNotchDlg::OnPlacesChange() {
    UpdateData(TRUE);
    // Row 0 of the choice means one place; no selection, -1, also comes out as one.
    const int places = std::clamp(m_nPlaceChoice + 1, 1, kMaxPlaces);
    // The grid is rebuilt only when the number changes. The arrays cover kMaxPlaces places, so a
    // place hidden by a smaller choice keeps its values.
    if (places != m_nPlaces) {
        m_nPlaces = places;
        BuildGrid();
    }
    EnableFields();
    UpdateData(FALSE);
}

void CEqualNotchDlg::EnableFields() {
    for (int p = 0; p < kMaxPlaces; ++p) {
        const bool on = p < m_nPlaces;
        EnableDlgItem(IDC_EQN_FROM_END1 + p, on);
        EnableDlgItem(IDC_EQN_COUNT1 + p, on);
        // A single notch has no neighbour to be spaced from, so its spacing stays disabled.
        EnableDlgItem(IDC_EQN_SPACING1 + p, on && m_CountEdits[static_cast<std::size_t>(p)] != 1);
    }
}

void CEqualNotchDlg::BuildGrid() {
    CGStyle* style = GetCurrentStyle();
    m_pGrid = nullptr;
    CloseGrid();
    m_pGrid = AdoptNewGrid<CSizeValueGrid>(this);
    // Without a style or sizes the grid stays empty, yet m_pGrid is set.
    if (!style || style->GetSizeCount() <= 0) return;
    const int groups = std::max(1, style->GetGroupCount());
    // Three places give 11 columns. Row 0 holds the titles, so size group g lies in row g + 1.
    const int columns = 2 * m_nPlaces + kPlaceColumn;
    m_pGrid->Setup(groups + 1, columns, 1, CELL_EDIT, groups == 1 ? kOneGroupStyle : kGroupsStyle, TitleOption(),
                   std::max(1, style->GetBaseSizeGroup() + 1), 0, kLineValue, nullptr);
    ConfigureSizeGroupRows(m_pGrid, *style, kLineValue);
    for (int col = kFirstColumn; col < columns; ++col) m_pGrid->SetTitleCellKind(col, CELL_READ_ONLY);
    m_pGrid->BuildRows();
    m_pGrid->SetAutoAppendLine(0)->SetAutoAppendColumn(0)->SetAutoAppendRow(0);
    m_pGrid->EnableRangeSelect(1);
    m_pGrid->SetSingleColumnSelect(1);
    m_pGrid->SetRowCurrentLinesEditable(1);
    m_pGrid->SetCurrentRowLineEditable(1);
    for (int col = kFirstColumn; col <= kDifferenceColumn; ++col) m_pGrid->SetColumnCellKind(col, CELL_READ_ONLY);
    m_pGrid->SetCellText(0, 1, 0, LoadResString(IDS_EQN_SIZE));
    for (int col = kFirstColumn; col < columns; ++col) m_pGrid->SetCellText(0, col, 0, ColumnTitle(col));
    ShowSizeGroupNames(m_pGrid, *style);
    for (int col = 0; col < columns; ++col) m_pGrid->SetColumnWidth(col, ColumnWidth(col));
    // Steps are derived before filling, since the grid may be showing steps rather than values.
    StepsFromValues();
    FillGrid();
    m_pGrid->RecalcLayout();
}

int CEqualNotchDlg::TitleOption() const { return kTitleOption; }

void CEqualNotchDlg::StepsFromValues() {
    const auto b = static_cast<std::size_t>(BaseSize());
    for (int p = 0; p < kMaxPlaces; ++p) {
        const auto i = static_cast<std::size_t>(p);
        GradeValuesToSteps(m_Positions[i], &m_PositionSteps[i], GetCurrentStyle());
        GradeValuesToSteps(m_Eases[i], &m_EaseSteps[i], GetCurrentStyle());
        for (auto* steps : {&m_PositionSteps[i], &m_EaseSteps[i]})
            if (b < steps->size()) (*steps)[b] = 0;
    }
}

std::vector<int>* CEqualNotchDlg::ArrayOfColumn(int column, bool steps) {
    // Other columns have no array. FillGrid and ReadGrid use the result untested because their
    // loops keep to these same bounds.
    if (column < kPlaceColumn || column >= kPlaceColumn + 2 * m_nPlaces) return nullptr;
    // Column 8 gives place 1 and an odd offset, so its ease.
    const auto i = static_cast<std::size_t>((column - kPlaceColumn) / 2);
    const bool ease = (column - kPlaceColumn) % 2 == 1;
    if (steps) return ease ? &m_EaseSteps[i] : &m_PositionSteps[i];
    return ease ? &m_Eases[i] : &m_Positions[i];
}

void CEqualNotchDlg::FillGrid() {
    const CGStyle* style = GetCurrentStyle();
    if (!m_pGrid || !style) return;
    const auto at = [](const std::vector<int>& a, std::size_t k) { return k < a.size() ? a[k] : 0; };
    for (int g = 0; g < style->GetGroupCount() && g + 1 < m_pGrid->GetRowCount(); ++g)
        for (int line = 0; line < style->GetSizeCountInGroup(g); ++line) {
            const auto k = static_cast<std::size_t>(style->GetGroupFirstSize(g) + line);
            m_pGrid->SetCellText(g + 1, kFirstColumn, line, LengthToTextCurrent(at(m_FirstLengths, k)));
            m_pGrid->SetCellText(g + 1, kSecondColumn, line, LengthToTextCurrent(at(m_SecondLengths, k)));
            m_pGrid->SetCellText(g + 1, kDifferenceColumn, line, LengthToTextCurrent(Difference(k)));
            for (int col = kPlaceColumn; col < kPlaceColumn + 2 * m_nPlaces; ++col)
                m_pGrid->SetCellText(g + 1, col, line, LengthToTextCurrent(at(*ArrayOfColumn(col, m_bGradeSteps != 0), k)));
        }
    ShowBaseSizeLine(m_pGrid, *style, m_bGradeSteps != 0);
    m_pGrid->HideInPlace();
    GridChanged();
    // Each completed fill is reported, including the first one when the dialog opens.
    Changed();
}

void CEqualNotchDlg::ReadGrid() {
    const CGStyle* style = GetCurrentStyle();
    if (!m_pGrid || !style) return;
    for (int col = kPlaceColumn; col < kPlaceColumn + 2 * m_nPlaces; ++col) {
        // The grid's text belongs to the array chosen by m_bGradeSteps, so the flag must not have
        // changed since the grid was filled.
        std::vector<int>& shown = *ArrayOfColumn(col, m_bGradeSteps != 0);
        for (int g = 0; g < style->GetGroupCount() && g + 1 < m_pGrid->GetRowCount(); ++g)
            for (int line = 0; line < style->GetSizeCountInGroup(g); ++line) {
                const auto k = static_cast<std::size_t>(style->GetGroupFirstSize(g) + line);
                if (k < shown.size()) shown[k] = TextToLengthCurrent(m_pGrid->GetCellText(g + 1, col, line));
            }
    }
    const auto b = static_cast<std::size_t>(BaseSize());
    for (int p = 0; p < kMaxPlaces; ++p) {
        const auto i = static_cast<std::size_t>(p);
        const std::pair<std::vector<int>*, std::vector<int>*> pairs[] = {{&m_Positions[i], &m_PositionSteps[i]},
                                                                          {&m_Eases[i], &m_EaseSteps[i]}};
        for (auto [values, steps] : pairs) {
            if (b >= values->size() || b >= steps->size()) continue;
            // The base line shows no step of its own, so whatever was read there is replaced by
            // the base value: with a base position of 500, the entry is 500 during the conversion
            // and 0 afterwards. The base value therefore cannot be changed in this mode.
            if (m_bGradeSteps) {
                (*steps)[b] = (*values)[b];
                GradeStepsToValues(*steps, values, GetCurrentStyle());
            } else {
                GradeValuesToSteps(*values, steps, GetCurrentStyle());
            }
            (*steps)[b] = 0;
        }
    }
}

// Takes over a single cell while it is typed in. The arrays change but no cell text is rewritten,
// so the typing is not disturbed.
void CEqualNotchDlg::OnGridTextChanged(CGridWnd* grid) {
    const CGStyle* style = GetCurrentStyle();
    int row = -1, col = -1, line = -1;
    if (grid != m_pGrid || !m_pGrid || !style || !m_pGrid->GetCurrentCell(&row, &col, &line)) return;
    if (row < 1 || row > style->GetGroupCount() || line < 0) return;
    std::vector<int>* values = ArrayOfColumn(col, false);
    std::vector<int>* steps = ArrayOfColumn(col, true);
    if (!values || !steps) return;
    const auto k = static_cast<std::size_t>(style->GetGroupFirstSize(row - 1) + line);
    const auto b = static_cast<std::size_t>(BaseSize());
    // Both arrays must have the same size, as k is checked against the values only.
    if (k >= values->size() || b >= values->size() || steps->size() != values->size()) return;
    const int value = TextToLengthCurrent(m_pGrid->GetCellText(row, col, line));
    // The typed step is stored before the base entry is set, so a step typed in the base line is
    // discarded and the base value stays.
    if (m_bGradeSteps) {
        (*steps)[k] = value;
        (*steps)[b] = (*values)[b];
        GradeStepsToValues(*steps, values, GetCurrentStyle());
    } else {
        (*values)[k] = value;
        GradeValuesToSteps(*values, steps, GetCurrentStyle());
    }
    (*steps)[b] = 0;
    Changed();
}

void CEqualNotchDlg::OnGridRangeInput(CGridWnd* grid, int row, int col, int line) {
    if (grid != m_pGrid || !m_pGrid) return;
    // The entered cell becomes the current one, then the whole grid is read, as a range entry can
    // touch more than one cell.
    m_pGrid->SetCurrentCell(row, col, line);
    ReadGrid();
    m_pGrid->HideInPlace();
    Changed();
}

void CEqualNotchDlg::OnGradeSteps() {
    // The grid must be read while m_bGradeSteps still has its old state. After UpdateData the
    // texts of one kind would be stored in the array of the other.
    ReadGrid();
    UpdateData(TRUE);
    FillGrid();
}

void CEqualNotchDlg::GradeColumn(bool even) {
    // Works from the cell being edited: its column picks the array, its row and line the group and
    // size to start from.
    if (!m_pGrid || !m_pGrid->IsEditing()) return;
    ReadGrid();
    int row = -1, col = -1, line = -1;
    if (!m_pGrid->GetCurrentCell(&row, &col, &line) || row < 1 || col < 0 || line < 0) return;
    // Fetches the all-groups check, used below, after the grid has been read in its old mode.
    UpdateData(TRUE);
    std::vector<int>* values = ArrayOfColumn(col, false);
    std::vector<int>* steps = ArrayOfColumn(col, true);
    const auto b = static_cast<std::size_t>(BaseSize());
    if (!values || !steps || b >= values->size() || steps->size() != values->size()) return;
    CGStyle* style = GetCurrentStyle();
    // In step mode the base entry carries the base value through both calls and is set back to 0
    // below.
    if (m_bGradeSteps) {
        (*steps)[b] = (*values)[b];
        // Row 0 is the title, so row - 1 is the group's index.
        if (even) DistributeGradeEvenly(steps, GRADE_STEPS, row - 1, line, m_bAllGroups, style);
        else EqualizeGroupGrade(steps, GRADE_STEPS, row - 1, line, m_bAllGroups, style);
        GradeStepsToValues(*steps, values, style);
    } else {
        if (even) DistributeGradeEvenly(values, GRADE_ABSOLUTE, row - 1, line, m_bAllGroups, style);
        else EqualizeGroupGrade(values, GRADE_ABSOLUTE, row - 1, line, m_bAllGroups, style);
        GradeValuesToSteps(*values, steps, style);
    }
    (*steps)[b] = 0;
    // Shows the new numbers and also reports the change, so no separate call is needed.
    FillGrid();
}

void CEqualNotchDlg::OnEqualSizes() { GradeColumn(false); }

void CEqualNotchDlg::OnEvenGrade() { GradeColumn(true); }

void CEqualNotchDlg::OnFromEnd() {
    UpdateData(TRUE);
    // Copied at once rather than in OnOK, so that whoever is notified below can already use the
    // new direction.
    m_FromEnd = m_FromEndChecks;
    Changed();
    UpdateData(FALSE);
}

void CEqualNotchDlg::OnCountChange(int place) {
    if (place < 0 || place >= kMaxPlaces || !UpdateData(TRUE)) return;
    int& count = m_CountEdits[static_cast<std::size_t>(place)];
    // The count ends up at least 1: -3 becomes 3 and 0 becomes 1.
    count = std::abs(count);
    if (count == 0) count = 1;
    EnableDlgItem(IDC_EQN_SPACING1 + place, place < m_nPlaces && count != 1);
    UpdateData(FALSE);
    // With more than one notch the spacing matters, so the focus moves on to it.
    if (count != 1 && GetSite()) GetSite()->SetFocus(IDC_EQN_SPACING1 + place, true);
}

void CEqualNotchDlg::OnOK() {
    // If the exchange fails the dialog stays open and nothing is handed over.
    if (!UpdateData(TRUE)) return;
    for (int p = 0; p < kMaxPlaces; ++p) {
        const auto i = static_cast<std::size_t>(p);
        // Spacings stay text until this point. Positions and eases need no reading here, as the
        // grid's handlers have kept their arrays current.
        m_Spacings[i] = TextToLengthCurrent(m_SpacingTexts[i]);
        m_Counts[i] = m_CountEdits[i];
    }
    m_FromEnd = m_FromEndChecks;
    m_pGrid = nullptr;
    CloseGrid();
    EndDialog(IDOK);
}

void CEqualNotchDlg::OnCancel() {
    // Only the grid is closed: the arrays and m_FromEnd keep the last edits, so a caller must not
    // take them as unchanged after a cancel.
    m_pGrid = nullptr;
    CloseGrid();
    EndDialog(IDCANCEL);
}
