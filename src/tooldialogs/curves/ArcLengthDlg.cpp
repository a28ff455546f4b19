/*
 * Edits one value per size in a grid, an arc length or a radius, next to a figure derived from it,
 * the angle or the circumference. m_values and m_derived hold absolute figures, while the cells
 * show either those or grade steps, depending on m_bGradeSteps. An edit is read from its column,
 * brought back to absolute values, carried over to the other array and written to the other
 * column, after which the owner gets a value to preview. The base size has no step of its own: its
 * cell shows 0 in step mode, so its real value is put back before each conversion from steps.
 */
#include "tooldialogs/curves/ArcLengthDlg.h"

#include "geometry/GeomConst.h"
#include "geometry/LengthUnits.h"
#include "model/CurrentUnits.h"
#include "model/ModelDocument.h"
#include "model/elements/GSize.h"
#include "model/elements/GStyle.h"
#include "platform/ResourceStrings.h"
#include "sizes/GradeSteps.h"
#include "widgets/grid/GridCell.h"
#include "widgets/grid/SizeValueGrid.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <memory>

namespace {

constexpr int kOneGroupStyle = 107;
constexpr int kGroupsStyle = 105;
constexpr int kLineValueOption = 109;
constexpr int kTitleKind = 5;
constexpr COLORREF kLineValue = 65280;
constexpr COLORREF kBaseLineGrey = RGB(192, 192, 192);
constexpr COLORREF kBaseLineWhite = RGB(255, 255, 255);
constexpr UINT IDS_SIZE_COLUMN = 20148;
constexpr double kDegreesPerRadian = 57.29577951307855;
constexpr double kRadiansPerDegree = 0.017453292519944444;

// Truncated toward zero and held within int.
int TruncSaturated(double x) {
    // Only NaN differs from itself; it must be caught here, as it would pass both range tests
    // below.
    if (!(x == x)) return 0;
    // The limits are tested before the cast because converting a double outside int's range is
    // undefined.
    if (x >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (x <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(x);
}

// A number in the C locale whatever the user's; text that does not read is 0.
double ReadNumber(const std::string& text) {
    const char* first = text.data();
    const char* last = first + text.size();
    while (first < last && (*first == ' ' || *first == '\t')) ++first;
    // std::from_chars takes no leading plus, so it is skipped by hand.
    if (first < last && *first == '+') ++first;
    double value = 0.0;
    const auto result = std::from_chars(first, last, value);
    // Text after the number is ignored, so "12x" reads as 12. The finite test is needed because
    // from_chars also accepts "inf" and "nan".
    return result.ec == std::errc() && std::isfinite(value) ? value : 0.0;
}

}  // namespace

CArcLengthDlg::CArcLengthDlg(CArcLengthOwner* owner) : CSizeGridDialog(IDD_ARC_LENGTH), m_pOwner(owner) {}

CArcLengthDlg::~CArcLengthDlg() {
    // Cleared before closing, so that a grid notification arriving meanwhile no longer matches
    // m_pGrid. The grid itself was handed over in BuildGrid and is not deleted here.
    m_pGrid = nullptr;
    CloseGrid();
}

void CArcLengthDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Check(pDX, IDC_ARC_GRADE_STEPS, m_bGradeSteps);
    DDX_Check(pDX, IDC_ARC_ALL_GROUPS, m_bAllGroups);
}

CGStyle* CArcLengthDlg::Style() const { return GetCurrentStyle(); }

// Stays above 0 even without a style, which the divisions by it depend on.
int CArcLengthDlg::Units() const {
    const CGStyle* style = Style();
    return style && style->GetUnitsPerMM() > 0 ? style->GetUnitsPerMM() : 100;
}

// Held within m_values, because callers use the result as an index without a further test.
// OnInitDialog keeps at least one entry, so 0 is valid there.
int CArcLengthDlg::BaseSize() const {
    const CGStyle* style = Style();
    return style ? std::clamp(style->GetBaseSizeIndex(), 0, std::max(0, static_cast<int>(m_values.size()) - 1)) : 0;
}

// Angles are kept as whole numbers, degrees times units per mm. At 100 units, a length of 1000 on
// a radius of 1000 gives 5729, shown as 57.29; in radius mode 1000 gives a circumference of 6283.
int CArcLengthDlg::Derived(int value, int size) const {
    if (m_pOwner && m_pOwner->IsArcLengthMode()) {
        const int r = size >= 0 && size < static_cast<int>(m_radii.size()) ? m_radii[static_cast<std::size_t>(size)] : 0;
        // A size of radius 0 has no angle: it shows 0.
        if (r == 0) return 0;
        return TruncSaturated(Units() * (static_cast<double>(value) / r * kDegreesPerRadian));
    }
    return TruncSaturated(static_cast<double>(value) * kTwoPi);
}

// The inverse of Derived, except that both truncate: on a radius of 1000 the angle 5729 comes back
// as 999, not 1000. A radius of 0 gives length 0 whatever the angle.
int CArcLengthDlg::FromDerived(int derived, int size) const {
    if (m_pOwner && m_pOwner->IsArcLengthMode()) {
        const int r = size >= 0 && size < static_cast<int>(m_radii.size()) ? m_radii[static_cast<std::size_t>(size)] : 0;
        return TruncSaturated(r * (static_cast<double>(derived) / Units() * kRadiansPerDegree));
    }
    return TruncSaturated(static_cast<double>(derived) / kTwoPi);
}

// In arc-length mode m_radii must be set before this, since a missing radius counts as 0 and gives
// angle 0.
void CArcLengthDlg::DeriveAll() {
    m_derived.assign(m_values.size(), 0);
    for (std::size_t i = 0; i < m_values.size(); ++i) m_derived[i] = Derived(m_values[i], static_cast<int>(i));
}

void CArcLengthDlg::ValuesFromDerived() {
    m_values.assign(m_derived.size(), 0);
    for (std::size_t i = 0; i < m_derived.size(); ++i) m_values[i] = FromDerived(m_derived[i], static_cast<int>(i));
}

// The entry at the base size must hold its absolute value, not the 0 shown in the grid; the
// callers put it there first.
std::vector<int> CArcLengthDlg::StepsToValues(std::vector<int> steps) const {
    std::vector<int> values;
    GradeStepsToValues(steps, &values, Style());
    return values;
}

std::vector<int> CArcLengthDlg::ValuesToSteps(const std::vector<int>& values) const {
    std::vector<int> steps;
    GradeValuesToSteps(values, &steps, Style());
    return steps;
}

// Values already in m_values are kept and fitted to the number of sizes, new entries being 0. The
// grid is built before the columns are filled, because FillColumns writes into its cells.
BOOL CArcLengthDlg::OnInitDialog() {
    CSizeGridDialog::OnInitDialog();
    CGStyle* style = Style();
    const int sizes = style ? style->GetSizeCount() : 0;
    m_values.resize(static_cast<std::size_t>(std::max(sizes, 1)), 0);
    m_radii.clear();
    if (m_pOwner && m_pOwner->IsArcLengthMode()) m_radii = m_pOwner->GetArcRadii();
    // Gives m_radii an entry for each value, with 0 where the owner supplied none or the mode has
    // no radii.
    m_radii.resize(m_values.size(), 0);
    BuildGrid();
    DeriveAll();
    FillColumns(0, m_values, m_derived);
    UpdateData(FALSE);
    return TRUE;
}

std::string CArcLengthDlg::GetCaption() const {
    return LoadResString(m_pOwner && m_pOwner->IsArcLengthMode() ? IDS_ARC_LENGTH : IDS_ARC_RADIUS);
}

// Lays out either one row per size group with a line per size, or a single row for the base size
// when the owner does not work per size. Without a style or sizes the grid stays empty.
void CArcLengthDlg::BuildGrid() {
    CGStyle* style = Style();
    auto grid = std::make_unique<CSizeValueGrid>();
    // The raw pointer is taken before the move, which empties the unique_ptr.
    m_pGrid = grid.get();
    AdoptGrid(std::move(grid), this);
    m_pGrid->DeleteAllRows();
    if (!style || style->GetSizeCount() <= 0) return;
    const bool perSize = m_pOwner && m_pOwner->IsPerSize();
    const int groups = std::max(1, style->GetGroupCount());
    const int base = style->GetBaseSizeIndex();
    // Row 0 is the title, so group g sits in row g + 1: a base size in group 2 gives row 3.
    const int baseRow = perSize ? std::max(1, style->GetBaseSizeGroup() + 1) : 1;
    m_pGrid->Setup(perSize ? groups + 1 : 2, 4, 1, CELL_EDIT, !perSize || groups == 1 ? kOneGroupStyle : kGroupsStyle,
                   kLineValueOption, baseRow, 0, kLineValue, nullptr);
    if (perSize) ConfigureSizeGroupRows(m_pGrid, *style, kLineValue);
    else m_pGrid->ConfigureRow(1, 1, 0, {style->GetSize(base)->GetColor()});
    for (int col = 1; col <= 3; ++col) m_pGrid->SetTitleCellKind(col, kTitleKind);
    m_pGrid->BuildRows();
    m_pGrid->SetAutoAppendLine(0)->SetAutoAppendColumn(0)->SetAutoAppendRow(0);
    // A size's colour shows which size a line is; a click on it changes nothing.
    m_pGrid->SetColorPick(0);
    m_pGrid->EnableRangeSelect(1);
    m_pGrid->SetRowCurrentLinesEditable(1);
    m_pGrid->SetCurrentRowLineEditable(1);
    const bool arc = m_pOwner && m_pOwner->IsArcLengthMode();
    m_pGrid->SetCellText(0, 1, 0, LoadResString(IDS_SIZE_COLUMN));
    m_pGrid->SetCellText(0, 2, 0, LoadResString(arc ? IDS_ARC_LENGTH : IDS_ARC_RADIUS));
    m_pGrid->SetCellText(0, 3, 0, LoadResString(arc ? IDS_ARC_ANGLE : IDS_ARC_CIRCUMFERENCE));
    if (perSize) {
        ShowSizeGroupNames(m_pGrid, *style);
    } else {
        m_pGrid->SetCellText(1, 0, 0, style->GetSize(base)->GetGroupName());
        m_pGrid->SetCellText(1, 1, 0, style->GetSize(base)->GetName());
    }
    for (int col = 0; col < 4; ++col) m_pGrid->SetColumnWidth(col, groups == 1 ? 60 : 45);
    m_pGrid->RecalcLayout();
    m_pGrid->HideInPlace();
    // Grading needs several sizes to work on, so its controls show only per size, and the
    // all-groups check only with more than one group.
    for (int id : {IDC_ARC_EQUAL_SIZES, IDC_ARC_EVEN_GRADE, IDC_ARC_GRADE_STEPS}) ShowDlgItem(id, perSize);
    ShowDlgItem(IDC_ARC_ALL_GROUPS, perSize && groups > 1);
    ShowBaseLine();
}

// Returns one entry per size, with 0 for sizes that have no cell. The numbers are what the cells
// show, so in step mode they are steps and the base entry is 0. Outside per-size mode the single
// cell counts for all sizes.
std::vector<int> CArcLengthDlg::ReadColumn(int column) const {
    std::vector<int> out(m_values.size(), 0);
    CGStyle* style = Style();
    if (!m_pGrid || !style) return out;
    const bool angles = column == 3 && m_pOwner && m_pOwner->IsArcLengthMode();
    auto read = [&](const std::string& text) {
        // Angles are scaled the way Derived stores them: 90.5 at 100 units per mm reads as 9050.
        return angles ? TruncSaturated(Units() * ReadNumber(text)) : TextToLengthCurrent(text);
    };
    if (m_pOwner && m_pOwner->IsPerSize()) {
        for (int g = 0; g < style->GetGroupCount() && g + 1 < m_pGrid->GetRowCount(); ++g) {
            const int first = style->GetGroupFirstSize(g);
            for (int p = 0; p < style->GetSizeCountInGroup(g); ++p)
                if (first + p < static_cast<int>(out.size()))
                    out[static_cast<std::size_t>(first + p)] = read(m_pGrid->GetCellText(g + 1, column, p));
        }
    } else {
        std::fill(out.begin(), out.end(), read(m_pGrid->GetCellText(1, column, 0)));
    }
    return out;
}

// `which` picks the columns: 1 the value, 2 the derived figure, 0 both. The arrays may hold values
// or steps; they are only formatted here, and an index outside either array is skipped.
void CArcLengthDlg::FillColumns(int which, const std::vector<int>& values, const std::vector<int>& derived) {
    CGStyle* style = Style();
    if (!m_pGrid || !style) return;
    const bool arc = m_pOwner && m_pOwner->IsArcLengthMode();
    auto show = [&](int row, int line, int k) {
        if (k < 0 || k >= static_cast<int>(values.size()) || k >= static_cast<int>(derived.size())) return;
        const auto i = static_cast<std::size_t>(k);
        if (which == 0 || which == 1) m_pGrid->SetCellText(row, 2, line, LengthToTextCurrent(values[i], Units()));
        if (which == 0 || which == 2)
            m_pGrid->SetCellText(row, 3, line,
                                 arc ? DoubleToText2(static_cast<double>(derived[i]) / Units())
                                     : LengthToTextCurrent(derived[i], Units()));
    };
    if (m_pOwner && m_pOwner->IsPerSize()) {
        for (int g = 0; g < style->GetGroupCount() && g + 1 < m_pGrid->GetRowCount(); ++g) {
            const int first = style->GetGroupFirstSize(g);
            for (int p = 0; p < style->GetSizeCountInGroup(g); ++p) show(g + 1, p, first + p);
        }
    } else {
        show(1, 0, BaseSize());
    }
    GridChanged();
}

// Reads the whole edited column but rewrites only the other one, so the text being typed is left
// alone.
void CArcLengthDlg::OnGridEdit() {
    UpdateData(TRUE);
    int row = -1, col = -1, line = -1;
    if (!m_pGrid || !m_pGrid->GetCurrentCell(&row, &col, &line)) return;
    const auto b = static_cast<std::size_t>(BaseSize());
    if (col == 2) {
        if (m_bGradeSteps) {
            std::vector<int> s = ReadColumn(2);
            // The base cell shows 0 in step mode; its absolute value has to replace that before
            // the steps are summed up.
            s[b] = m_values[b];
            m_values = StepsToValues(s);
            DeriveAll();
            // The steps are taken from the derived figures, not converted from the typed steps,
            // because an angle depends on its own size's radius.
            std::vector<int> ds = ValuesToSteps(m_derived);
            s[b] = ds[b] = 0;
            FillColumns(2, s, ds);
        } else {
            m_values = ReadColumn(2);
            DeriveAll();
            FillColumns(2, m_values, m_derived);
        }
    } else if (col == 3) {
        if (m_bGradeSteps) {
            std::vector<int> ds = ReadColumn(3);
            // Worked out afresh from the base value, since the base cell of this column shows 0 as
            // well.
            ds[b] = Derived(m_values[b], static_cast<int>(b));
            m_derived = StepsToValues(ds);
            // Zeroed for display only, so it has to come after StepsToValues.
            ds[b] = 0;
            ValuesFromDerived();
            std::vector<int> s = ValuesToSteps(m_values);
            s[b] = 0;
            FillColumns(1, s, ds);
        } else {
            m_derived = ReadColumn(3);
            ValuesFromDerived();
            FillColumns(1, m_values, m_derived);
        }
    }
    // Per size, the preview follows m_nPreviewSize; otherwise it takes the base size, the one in
    // the grid's single row.
    const int preview = m_pOwner && m_pOwner->IsPerSize() ? m_nPreviewSize : BaseSize();
    if (m_pOwner && preview >= 0 && preview < static_cast<int>(m_values.size()))
        m_pOwner->SetPreviewValue(m_values[static_cast<std::size_t>(preview)]);
}

void CArcLengthDlg::OnGridTextChanged(CGridWnd* grid) {
    if (grid == m_pGrid) OnGridEdit();
}

void CArcLengthDlg::OnGridRangeInput(CGridWnd* grid, int row, int col, int line) {
    if (grid != m_pGrid) return;
    // OnGridEdit works on the current cell, so the cell that received the input is made current
    // first.
    m_pGrid->SetCurrentCell(row, col, line);
    OnGridEdit();
    m_pGrid->HideInPlace();
}

// Locks and greys the base size's line in step mode, where its 0 is no input, and opens it again
// for values.
void CArcLengthDlg::ShowBaseLine() {
    if (!m_pGrid || m_pGrid->GetRowCount() < 2) return;
    const int row = m_pGrid->GetHighlightRow();
    const int line = m_pGrid->GetRowCurrentLine(row);
    const int editable = m_bGradeSteps ? 0 : 1;
    m_pGrid->SetBaseLineEditable(editable);
    m_pGrid->SetCurrentRowLineEditable(editable);
    m_pGrid->SetRowLineColors(row, line, RGB(0, 0, 0), m_bGradeSteps ? kBaseLineGrey : kBaseLineWhite);
    m_pGrid->HideInPlace();
    GridChanged();
}

// UpdateData has already brought in the new state of the check, while the cells still show the old
// form. So with steps just turned on the column is read as values, and with steps just turned off
// as steps.
void CArcLengthDlg::OnGradeSteps() {
    UpdateData(TRUE);
    const auto b = static_cast<std::size_t>(BaseSize());
    if (m_bGradeSteps) {
        m_values = ReadColumn(2);
        DeriveAll();
        std::vector<int> ds = ValuesToSteps(m_derived), s = ValuesToSteps(m_values);
        ds[b] = s[b] = 0;
        FillColumns(0, s, ds);
    } else {
        std::vector<int> s = ReadColumn(2);
        s[b] = m_values[b];
        m_values = StepsToValues(s);
        DeriveAll();
        FillColumns(0, m_values, m_derived);
    }
    ShowBaseLine();
}

// Spreads the current cell's grading over its group, or over the groups together when m_bAllGroups
// is passed on as set. The four branches differ by column and by steps or values; each refills
// both columns, as grading may change cells other than the current one.
void CArcLengthDlg::GradeColumn(bool even) {
    UpdateData(TRUE);
    int row = -1, col = -1, line = -1;
    // The title row and the name columns have nothing to grade; row - 1 below is a valid group
    // index only from row 1 on.
    if (!m_pGrid || !m_pGrid->GetCurrentCell(&row, &col, &line) || row < 1 || (col != 2 && col != 3)) return;
    const auto b = static_cast<std::size_t>(BaseSize());
    CGStyle* style = Style();
    auto grade = [&](std::vector<int>* array, int mode) {
        if (even) DistributeGradeEvenly(array, mode, row - 1, line, m_bAllGroups, style);
        else EqualizeGroupGrade(array, mode, row - 1, line, m_bAllGroups, style);
    };
    if (col == 2 && m_bGradeSteps) {
        std::vector<int> s = ReadColumn(2);
        s[b] = m_values[b];
        // Graded while still steps, with the base value in place; the conversion and the zeroing
        // for display must follow in that order.
        grade(&s, GRADE_STEPS);
        m_values = StepsToValues(s);
        DeriveAll();
        std::vector<int> ds = ValuesToSteps(m_derived);
        ds[b] = s[b] = 0;
        FillColumns(0, s, ds);
    } else if (col == 2) {
        m_values = ReadColumn(2);
        grade(&m_values, GRADE_ABSOLUTE);
        DeriveAll();
        FillColumns(0, m_values, m_derived);
    } else if (m_bGradeSteps) {
        std::vector<int> ds = ReadColumn(3);
        ds[b] = Derived(m_values[b], static_cast<int>(b));
        grade(&ds, GRADE_STEPS);
        m_derived = StepsToValues(ds);
        ds[b] = 0;
        ValuesFromDerived();
        std::vector<int> s = ValuesToSteps(m_values);
        s[b] = 0;
        FillColumns(0, s, ds);
    } else {
        m_derived = ReadColumn(3);
        grade(&m_derived, GRADE_ABSOLUTE);
        ValuesFromDerived();
        FillColumns(0, m_values, m_derived);
    }
    m_pGrid->HideInPlace();
}

void CArcLengthDlg::OnEvenGrade() { GradeColumn(true); }

void CArcLengthDlg::OnEqualSizes() { GradeColumn(false); }

// Takes the result from column 2 alone, which an edit in column 3 has already refreshed. The cells
// must be read before the grid is closed.
void CArcLengthDlg::OnOK() {
    UpdateData(TRUE);
    if (m_bGradeSteps) {
        std::vector<int> s = ReadColumn(2);
        const auto b = static_cast<std::size_t>(BaseSize());
        s[b] = m_values[b];
        m_values = StepsToValues(s);
    } else {
        m_values = ReadColumn(2);
    }
    // Results are sizes without a sign: -250 becomes 250. INT_MIN has no positive counterpart in
    // int, so it is held at INT_MAX.
    for (int& v : m_values) v = v == INT_MIN ? INT_MAX : std::abs(v);
    m_pGrid = nullptr;
    CloseGrid();
    EndDialog(IDOK);
}

// m_values is not put back to its opening state, so the caller has to go by the IDCANCEL result.
void CArcLengthDlg::OnCancel() {
    m_pGrid = nullptr;
    CloseGrid();
    EndDialog(IDCANCEL);
}
