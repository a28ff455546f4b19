/*
 * Keeps two forms of a tapered dart's sizes matched: the caller's arrays of absolute values and
 * m_steps, the grade steps derived from them. m_bGradeSteps picks the form the grid shows and how
 * its cells are read. An edit goes from the grid into the shown form, from there into the other
 * form, and then to the caller's redraw callback. ReadGrid and FillGrid are the two directions
 * between grid and data, and GradeColumn works between them. The arrays must be set before the
 * dialog opens, because OnInitDialog derives the steps from them.
 */
#include "tooldialogs/TaperedDartDlg.h"

#include "model/CurrentUnits.h"
#include "model/ModelDocument.h"
#include "model/elements/GStyle.h"
#include "model/file/StoredForm.h"
#include "platform/MessageReporter.h"
#include "platform/ResourceStrings.h"
#include "settings/ToolSettings.h"
#include "sizes/GradeSteps.h"
#include "tooldialogs/DialogText.h"
#include "tooldialogs/NotchDlg.h"
#include "tooldialogs/RadioGroup.h"
#include "tooldialogs/VDartDlg.h"
#include "widgets/grid/GridCell.h"
#include "widgets/grid/SizeValueGrid.h"

#include <algorithm>
#include <memory>
#include <string>

namespace {

// Array index c of m_values, m_steps and m_bInUse stands in grid column c + 2, so D1 (index 2) is
// in column 4.
constexpr int kTdartFirstColumn = 2;
constexpr COLORREF kTdartLockedBack = RGB(192, 192, 192);

}  // namespace

// Lengths come from the settings through SettingToUnits; types, commands and modes are plain codes
// and are copied unconverted.
CTaperedDartDlg::CTaperedDartDlg() : CSizeGridDialog(IDD_TAPERED_DART) {
    m_drill.operation = g_DrillCommand;
    m_drill.tip = SettingToUnits(g_DartPunchTip);
    m_drill.waist = SettingToUnits(g_DartPunchWaist);
    m_drill.base = SettingToUnits(g_DartPunchBase);
    m_drill.radius = SettingToUnits(g_DrillRadius);
    m_nNotchType = g_NotchType;
    m_nNotchCommand = g_NotchCommand;
    m_nNotchDepth = SettingToUnits(g_NotchDepth);
    m_nNotchWidth = SettingToUnits(g_NotchWidth);
    m_nProcessMode = g_MatchNotchValue1;
    m_nOverlapMode = g_MatchNotchValue2;
}

// The grid was handed over to AdoptGrid and m_pGrid only borrows it, so the pointer is cleared
// before the grid goes. After OnOK or OnCancel this is a second CloseGrid.
CTaperedDartDlg::~CTaperedDartDlg() {
    m_pGrid = nullptr;
    CloseGrid();
}

// Keeps the pointers without resizing the arrays. One null among the four makes HasArrays false,
// and then grid edits are neither read nor graded.
void CTaperedDartDlg::SetDimensionArrays(std::vector<int>* w1, std::vector<int>* w2, std::vector<int>* d1,
                                         std::vector<int>* d2) {
    m_values = {w1, w2, d1, d2};
}

bool CTaperedDartDlg::HasArrays() const {
    return std::all_of(m_values.begin(), m_values.end(), [](const std::vector<int>* v) { return v != nullptr; });
}

void CTaperedDartDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Check(pDX, IDC_TDART_GRADE_STEPS, m_bGradeSteps);
    DDX_Check(pDX, IDC_TDART_ALL_GROUPS, m_bAllGroups);
    ExchangeRadioGroup<3>(pDX, {IDC_TDART_PROCESS_DRILL, IDC_TDART_PROCESS_NONE, IDC_TDART_PROCESS_CUT}, m_nProcessMode);
    ExchangeRadioGroup<3>(pDX, {IDC_TDART_OVERLAP_NONE, IDC_TDART_OVERLAP_CW, IDC_TDART_OVERLAP_CCW}, m_nOverlapMode);
}

// A missing style or a negative base index gives 0, so the result can still lie outside an empty
// array; callers compare it with the array's size.
int CTaperedDartDlg::BaseSize() const {
    const CGStyle* style = GetCurrentStyle();
    return style ? std::max(0, style->GetBaseSizeIndex()) : 0;
}

int CTaperedDartDlg::SizeOfCell(int row, int line) const {
    const CGStyle* style = GetCurrentStyle();
    return style && row >= 1 ? style->GetGroupFirstSize(row - 1) + line : -1;
}

int CTaperedDartDlg::ReadCell(int row, int col, int line) const {
    return TypedLengthOrZero(m_pGrid->GetCellText(row, col, line));
}

// Needs the column's array to be set. The base size has no step of its own, so its entry is zeroed
// after the conversion.
void CTaperedDartDlg::StepsFromValues(int column) {
    auto& steps = m_steps[static_cast<std::size_t>(column)];
    GradeValuesToSteps(Values(column), &steps, GetCurrentStyle());
    const auto b = static_cast<std::size_t>(BaseSize());
    if (b < steps.size()) steps[b] = 0;
}

// Leaves the values as they are when the base index lies outside either array, since there is then
// no base value to build on.
void CTaperedDartDlg::ValuesFromSteps(int column) {
    auto& steps = m_steps[static_cast<std::size_t>(column)];
    std::vector<int>& values = Values(column);
    const auto b = static_cast<std::size_t>(BaseSize());
    if (b >= steps.size() || b >= values.size()) return;
    // The base entry carries the absolute base value during the conversion and returns to 0
    // afterwards, so the other sizes are built from the real base length.
    steps[b] = values[b];
    GradeStepsToValues(steps, &values, GetCurrentStyle());
    steps[b] = 0;
}

BOOL CTaperedDartDlg::OnInitDialog() {
    CSizeGridDialog::OnInitDialog();
    const CGStyle* style = GetCurrentStyle();
    for (int id : {IDC_TDART_OVERLAP_GROUP, IDC_TDART_OVERLAP_NONE, IDC_TDART_OVERLAP_CW, IDC_TDART_OVERLAP_CCW})
        EnableDlgItem(id, m_bOverlapEnabled != 0);
    ShowDlgItem(IDC_TDART_ALL_GROUPS, style && style->GetGroupCount() > 1);
    auto grid = std::make_unique<CSizeValueGrid>();
    // The raw pointer is taken before the move, which leaves the unique_ptr empty.
    m_pGrid = grid.get();
    AdoptGrid(std::move(grid), this);
    if (style && style->GetSizeCount() > 0) {
        SetUpSizeValueColumnsGrid(m_pGrid, *style,
                                  {LoadResString(IDS_TDART_W1), LoadResString(IDS_TDART_W2), LoadResString(IDS_TDART_D1),
                                   LoadResString(IDS_TDART_D2)});
        m_pGrid->SetSingleColumnSelect(1);
    }
    // This has to come before FillGrid, which shows m_steps when the dialog opens in step mode.
    if (HasArrays())
        for (int c = 0; c < TDART_COLUMNS; ++c) StepsFromValues(c);
    FillGrid();
    LockColumns();
    UpdateData(FALSE);
    Redraw();
    return TRUE;
}

// Greys the columns whose m_bInUse is 0, from row 1 down. The look is not the only guard:
// ReadGrid, OnGridTextChanged and GradeColumn test m_bInUse themselves.
void CTaperedDartDlg::LockColumns() {
    if (!m_pGrid) return;
    for (int c = 0; c < TDART_COLUMNS; ++c) {
        if (m_bInUse[static_cast<std::size_t>(c)]) continue;
        m_pGrid->SetColumnCellKind(c + kTdartFirstColumn, CELL_READ_ONLY);
        for (int row = 1; row < m_pGrid->GetRowCount(); ++row)
            m_pGrid->SetColumnLineColors(row, c + kTdartFirstColumn, RGB(0, 0, 0), kTdartLockedBack);
    }
    GridChanged();
}

void CTaperedDartDlg::FillGrid() {
    const CGStyle* style = GetCurrentStyle();
    if (!m_pGrid || !style) return;
    m_pGrid->HideInPlace();
    for (int c = 0; c < TDART_COLUMNS; ++c) {
        const auto i = static_cast<std::size_t>(c);
        // Columns are tested one by one here, not through HasArrays, so an array that is set still
        // shows its absolute values while another is null.
        if (!m_values[i]) continue;
        const std::vector<int>& source = m_bGradeSteps ? m_steps[i] : *m_values[i];
        const int col = c + kTdartFirstColumn;
        for (int g = 0; g < style->GetGroupCount() && g + 1 < m_pGrid->GetRowCount(); ++g)
            for (int line = 0; line < style->GetSizeCountInGroup(g); ++line) {
                const auto k = static_cast<std::size_t>(style->GetGroupFirstSize(g) + line);
                // A size beyond the end of the array leaves its cell untouched.
                if (k >= source.size()) continue;
                // A value typed in another form ("1.50") keeps its text.
                const std::string text = m_pGrid->GetCellText(g + 1, col, line);
                // An empty cell is written without comparing, so that a length of 0 appears as
                // text and not as a blank.
                if (text.empty() || ReadCell(g + 1, col, line) != source[k])
                    m_pGrid->SetCellText(g + 1, col, line, LengthToTextCurrent(source[k]));
            }
    }
    GridChanged();
    Redraw();
}

void CTaperedDartDlg::ReadGrid() {
    const CGStyle* style = GetCurrentStyle();
    if (!m_pGrid || !style || !HasArrays()) return;
    for (int c = 0; c < TDART_COLUMNS; ++c) {
        const auto i = static_cast<std::size_t>(c);
        // A locked column keeps the measured values exactly (its text is
        // rounded to the unit's precision).
        if (!m_bInUse[i]) continue;
        std::vector<int> read = ReadSizeLengthColumn(m_pGrid, *style, c + kTdartFirstColumn);
        // The caller's array keeps its length whatever the grid returns: with 8 values and 6 read,
        // the last two become 0.
        read.resize(Values(c).size(), 0);
        if (m_bGradeSteps) {
            // The base cell's text has no effect in step mode, because ValuesFromSteps puts the
            // stored base value in its place.
            m_steps[i] = read;
            ValuesFromSteps(c);
        } else {
            Values(c) = read;
            StepsFromValues(c);
        }
    }
}

// Takes over just the edited cell. The other sizes keep their exact lengths, where reading the
// whole column would replace them with their rounded text. The grid is not refilled, so the text
// being typed stays as it is.
void CTaperedDartDlg::OnGridTextChanged(CGridWnd* grid) {
    if (grid != m_pGrid || !HasArrays()) return;
    int row = -1, col = -1, line = -1;
    if (!m_pGrid->GetCurrentCell(&row, &col, &line)) return;
    const int c = col - kTdartFirstColumn;
    const int k = SizeOfCell(row, line);
    // Columns 0 and 1 give a negative index and are ignored, as are locked columns.
    if (c < 0 || c >= TDART_COLUMNS || !m_bInUse[static_cast<std::size_t>(c)]) return;
    if (k < 0 || k >= static_cast<int>(Values(c).size())) return;
    const int value = ReadCell(row, col, line);
    const auto i = static_cast<std::size_t>(c);
    if (m_bGradeSteps) {
        // k was checked against the values only, so steps of another length are rebuilt before
        // being indexed with it.
        if (m_steps[i].size() != Values(c).size()) StepsFromValues(c);
        // Typing on the base size changes nothing here: with a base value of 80, a typed 5 is
        // overwritten by 80 in ValuesFromSteps and the step ends as 0.
        m_steps[i][static_cast<std::size_t>(k)] = value;
        ValuesFromSteps(c);
    } else {
        Values(c)[static_cast<std::size_t>(k)] = value;
        StepsFromValues(c);
    }
    Redraw();
}

// The written cell becomes the current one, then the columns in use are read whole, since a range
// input may have changed more than one cell.
void CTaperedDartDlg::OnGridRangeInput(CGridWnd* grid, int row, int col, int line) {
    if (grid != m_pGrid || !HasArrays()) return;
    m_pGrid->SetCurrentCell(row, col, line);
    ReadGrid();
    // ReadGrid has already done this for the columns in use; the loop also covers the locked ones,
    // which it skips.
    for (int c = 0; c < TDART_COLUMNS; ++c) {
        if (m_bGradeSteps) ValuesFromSteps(c);
        else StepsFromValues(c);
    }
    m_pGrid->HideInPlace();
    Redraw();
}

// The order matters. The cells still hold the old form, so they are read before UpdateData
// switches m_bGradeSteps; the other way round, absolute lengths would be taken as steps. FillGrid
// then writes the new form.
void CTaperedDartDlg::OnGradeSteps() {
    ReadGrid();
    UpdateData(TRUE);
    if (const CGStyle* style = GetCurrentStyle()) ShowBaseSizeLine(m_pGrid, *style, m_bGradeSteps != 0);
    FillGrid();
}

// Grades the current cell's column, evenly spread or equalized, with that cell as the starting
// point. The grid is read first so that text just typed counts, and refilled at the end even when
// nothing was graded.
void CTaperedDartDlg::GradeColumn(bool even) {
    ReadGrid();
    int row = -1, col = -1, line = -1;
    // c stays -1 without a grid or a current cell, and row stays below 1, so the test below fails.
    const int c = m_pGrid && m_pGrid->GetCurrentCell(&row, &col, &line) ? col - kTdartFirstColumn : -1;
    if (HasArrays() && row >= 1 && c >= 0 && c < TDART_COLUMNS && m_bInUse[static_cast<std::size_t>(c)]) {
        CGStyle* style = GetCurrentStyle();
        const auto i = static_cast<std::size_t>(c);
        const auto b = static_cast<std::size_t>(BaseSize());
        auto grade = even ? DistributeGradeEvenly : EqualizeGroupGrade;
        if (m_bGradeSteps && b < m_steps[i].size() && b < Values(c).size()) {
            // The helper works on steps whose base entry holds the absolute value, as in
            // ValuesFromSteps; the entry goes back to 0 once the values are rebuilt.
            m_steps[i][b] = Values(c)[b];
            grade(&m_steps[i], GRADE_STEPS, row - 1, line, m_bAllGroups, style);
            GradeStepsToValues(m_steps[i], &Values(c), style);
            m_steps[i][b] = 0;
        } else if (!m_bGradeSteps) {
            grade(&Values(c), GRADE_ABSOLUTE, row - 1, line, m_bAllGroups, style);
            StepsFromValues(c);
        }
    }
    FillGrid();
}

void CTaperedDartDlg::OnEqualSizes() { GradeColumn(false); }

void CTaperedDartDlg::OnEvenGrade() { GradeColumn(true); }

// The result stays in m_drill; unlike the notch attributes, it is not written back to the
// settings. Cancelling the drill dialog leaves the values unchanged.
void CTaperedDartDlg::OnDrillAttributes() {
    UpdateData(TRUE);
    EditDartDrillValues(&m_drill.operation, &m_drill.tip, &m_drill.waist, &m_drill.base, &m_drill.radius);
}

void CTaperedDartDlg::OnNotchAttributes() {
    UpdateData(TRUE);
    if (!EditNotchAttributes(&m_nNotchType, &m_nNotchCommand, &m_nNotchDepth, &m_nNotchWidth)) return;
    // The next notch placed anywhere takes these.
    g_NotchType = m_nNotchType;
    // These are written as soon as the notch dialog is accepted, so cancelling the dart dialog
    // later does not take them back.
    g_NotchCommand = m_nNotchCommand;
    g_NotchWidth = UnitsToSetting(m_nNotchWidth);
    g_NotchDepth = UnitsToSetting(m_nNotchDepth);
}

void CTaperedDartDlg::Redraw() const {
    if (m_fnRedraw) m_fnRedraw();
}

// The arrays are filled before the check, because the callback judges them and gets no values
// passed. The grid is closed only after the check succeeds, so a refused dart can still be edited.
void CTaperedDartDlg::OnOK() {
    UpdateData(TRUE);
    ReadGrid();
    std::string problem;
    if (m_fnCheckValues && !m_fnCheckValues(&problem)) {
        VLMessageBox(problem, MB_OK | MB_ICONWARNING);
        return;
    }
    m_pGrid = nullptr;
    CloseGrid();
    EndDialog(IDOK);
}

// Edits were made in place, so the caller's arrays keep them after a cancel; a caller that wants
// the old lengths has to hold its own copy.
void CTaperedDartDlg::OnCancel() {
    m_pGrid = nullptr;
    CloseGrid();
    EndDialog(IDCANCEL);
}
