/*
 * Edits a V-dart's width and depth per size, as absolute values in the caller's arrays or as grade
 * steps derived from them, and runs the small dialog for a dart's drill values. Setup must come
 * before the dialog opens, since OnInitDialog sizes the arrays, derives the steps and fills the
 * grid. After that ReadGrid moves cells into the arrays and steps, FillGrid moves them back, and
 * the preview callback is told of changes. The drill dialog works on text copies: Load fills them,
 * and Store writes them back only after OK.
 */
#include "tooldialogs/VDartDlg.h"

#include "model/CurrentUnits.h"
#include "model/ModelDocument.h"
#include "model/elements/GStyle.h"
#include "model/file/StoredForm.h"
#include "platform/ResourceStrings.h"
#include "settings/ToolSettings.h"
#include "sizes/GradeSteps.h"
#include "tooldialogs/DialogText.h"
#include "tooldialogs/NotchDlg.h"
#include "tooldialogs/RadioGroup.h"
#include "widgets/grid/GridCell.h"
#include "widgets/grid/SizeValueGrid.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <tuple>
#include <utility>

namespace {

// Fixed grid columns; the handlers compare the current column with these two to pick the array,
// the steps and the editable flag.
constexpr int kVdWidthColumn = 2;
constexpr int kVdDepthColumn = 3;
constexpr COLORREF kVdLockedBack = RGB(192, 192, 192);

// A negative base index becomes 0. The result may still be past the end of an array, so callers
// compare it with the array's size before use.
std::size_t VdBaseIndex(const CGStyle& style) { return static_cast<std::size_t>(std::max(0, style.GetBaseSizeIndex())); }

}  // namespace

// Starts from the settings, with lengths converted to model units and the type and command codes
// copied as they are.
CDartAttributeValues::CDartAttributeValues()
    : m_nDrillOperation(g_DrillCommand),
      m_nDrillApex(SettingToUnits(g_DartPunchTip)),
      m_nDrillWaist(SettingToUnits(g_DartPunchWaist)),
      m_nDrillBase(SettingToUnits(g_DartPunchBase)),
      m_nDrillRadius(SettingToUnits(g_DrillRadius)),
      m_nNotchType(g_NotchType),
      m_nNotchCommand(g_NotchCommand),
      m_nNotchDepth(SettingToUnits(g_NotchDepth)),
      m_nNotchWidth(SettingToUnits(g_NotchWidth)) {}

// The waist value travels as the drill dialog's side value. A cancelled dialog leaves the five
// members unchanged.
void CDartAttributeValues::EditDrillValues() {
    EditDartDrillValues(&m_nDrillOperation, &m_nDrillApex, &m_nDrillWaist, &m_nDrillBase, &m_nDrillRadius);
}

// The result stays in the members; nothing is written to the g_ settings here, unlike in the
// tapered dart dialog.
void CDartAttributeValues::EditNotchValues() {
    EditNotchAttributes(&m_nNotchType, &m_nNotchCommand, &m_nNotchDepth, &m_nNotchWidth);
}

CVDartDlg::CVDartDlg() : CSizeGridDialog(IDD_VDART) {}

// m_pGrid is cleared before the grid is closed so that it does not point at a destroyed window.
// When Close has already run, this repeats it.
CVDartDlg::~CVDartDlg() {
    m_pGrid = nullptr;
    CloseGrid();
}

// Only the pointers are kept, so both arrays and the line must outlive the dialog. The arrays are
// edited in place. A null line hides the leg controls.
void CVDartDlg::Setup(std::vector<int>* widths, std::vector<int>* depths, int allGroups, int handling, int overlap,
                      int raise, const CGDPLine* line, int widthEditable, int depthEditable) {
    m_pWidths = widths;
    m_pDepths = depths;
    m_bAllGroups = allGroups;
    m_nHandling = handling;
    m_nOverlap = overlap;
    m_bRaise = raise;
    m_pLine = line;
    m_bWidthEditable = widthEditable;
    m_bDepthEditable = depthEditable;
}

// The position of an id in its list is the value stored: for the leg radios, centre is 0, first 1
// and second 2.
void CVDartDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Check(pDX, IDC_VDART_ALL_GROUPS, m_bAllGroups);
    ExchangeRadioGroup(pDX, std::array{IDC_VDART_HANDLE_DRILL, IDC_VDART_HANDLE_NONE, IDC_VDART_HANDLE_CUT},
                       m_nHandling);
    ExchangeRadioGroup(pDX, std::array{IDC_VDART_OVERLAP_NONE, IDC_VDART_OVERLAP_CW, IDC_VDART_OVERLAP_ACW},
                       m_nOverlap);
    DDX_Check(pDX, IDC_VDART_RAISE, m_bRaise);
    DDX_Check(pDX, IDC_VDART_GRADE_STEPS, m_bGradeSteps);
    ExchangeRadioGroup(pDX, std::array{IDC_VDART_LEG_CENTRE, IDC_VDART_LEG_FIRST, IDC_VDART_LEG_SECOND}, m_nLegMode);
    // The raise cannot be chosen where the caller disabled it.
    if (pDX->m_bSaveAndValidate && m_bRaiseDisabled) m_bRaise = 0;
}

BOOL CVDartDlg::OnInitDialog() {
    CSizeGridDialog::OnInitDialog();
    // The leg choice starts at the centre each time the dialog opens, whatever was chosen before.
    m_nLegMode = 0;
    if (!m_pLine)
        for (int id : {IDC_VDART_LEG_GROUP, IDC_VDART_LEG_CENTRE, IDC_VDART_LEG_FIRST, IDC_VDART_LEG_SECOND,
                       IDC_VDART_LEG_CENTRE_PICTURE, IDC_VDART_LEG_FIRST_PICTURE, IDC_VDART_LEG_SECOND_PICTURE})
            ShowDlgItem(id, false);
    if (m_bRaiseDisabled) {
        // Cleared before the UpdateData below, so the disabled box also shows unchecked.
        m_bRaise = 0;
        EnableDlgItem(IDC_VDART_RAISE, false);
    }
    const CGStyle* style = GetCurrentStyle();
    ShowDlgItem(IDC_VDART_ALL_GROUPS, style && style->GetGroupCount() > 1);
    m_pGrid = AdoptNewGrid<CSizeValueGrid>(this);
    m_pGrid->DeleteAllRows();
    if (style && style->GetSizeCount() > 0) {
        const auto sizes = static_cast<std::size_t>(style->GetSizeCount());
        // Short arrays grow with zeros to one entry per size, in the caller's own vectors: three
        // widths in a style of five sizes get two zeros at the end. Longer arrays are not cut.
        for (std::vector<int>* values : {m_pWidths, m_pDepths})
            if (values && values->size() < sizes) values->resize(sizes, 0);
        SetUpSizeValueColumnsGrid(m_pGrid, *style, {LoadResString(IDS_VDART_WIDTH), LoadResString(IDS_VDART_DEPTH)});
        // The order of these four calls matters. OnGradeSteps begins by reading the grid, so the
        // cells must already be filled or blanks would overwrite the arrays. It then reads the
        // controls, so the members must already be in them or the check box's initial state would
        // replace m_bGradeSteps.
        StepsFromValues();
        FillGrid();
        UpdateData(FALSE);
        OnGradeSteps();
        // A measured column shows grey and takes no input.
        for (auto [column, editable] :
             {std::pair{kVdWidthColumn, m_bWidthEditable}, std::pair{kVdDepthColumn, m_bDepthEditable}}) {
            // Locking comes after filling, and affects the grid's look and input only; ReadGrid,
            // OnCellEdited and GradeColumn test the editable flags themselves.
            if (editable) continue;
            m_pGrid->SetColumnCellKind(column, CELL_READ_ONLY);
            for (int row = 1; row < m_pGrid->GetRowCount(); ++row)
                m_pGrid->SetColumnLineColors(row, column, RGB(0, 0, 0), kVdLockedBack);
        }
        GridChanged();
    }
    // Without a style or sizes the block above is skipped, and this is the call that puts the
    // members into the controls.
    UpdateData(FALSE);
    Preview();
    return TRUE;
}

// Rebuilds the steps of both columns, skipping one whose array is null. Steps end up as long as
// the values, with 0 at the base size.
void CVDartDlg::StepsFromValues() {
    const CGStyle* style = GetCurrentStyle();
    if (!style) return;
    const std::size_t b = VdBaseIndex(*style);
    for (auto [values, steps] : {std::pair{m_pWidths, &m_widthSteps}, std::pair{m_pDepths, &m_depthSteps}}) {
        if (!values) continue;
        GradeValuesToSteps(*values, steps, style);
        steps->resize(values->size(), 0);
        if (b < steps->size()) (*steps)[b] = 0;
    }
}

// The reverse of StepsFromValues, for both columns. The base size's value is the fixed point: it
// is taken from the array, not from the steps. A column whose base index is out of range is left
// alone.
void CVDartDlg::ValuesFromSteps() {
    const CGStyle* style = GetCurrentStyle();
    if (!style) return;
    const std::size_t b = VdBaseIndex(*style);
    for (auto [values, steps] : {std::pair{m_pWidths, &m_widthSteps}, std::pair{m_pDepths, &m_depthSteps}}) {
        if (!values || b >= values->size() || b >= steps->size()) continue;
        // The base size's step stands for its value while the steps are summed.
        (*steps)[b] = (*values)[b];
        GradeStepsToValues(*steps, values, style);
        (*steps)[b] = 0;
    }
}

// Shows the form m_bGradeSteps selects and ends with a preview, so callers that finish with
// FillGrid need no preview of their own.
void CVDartDlg::FillGrid() {
    const CGStyle* style = GetCurrentStyle();
    if (!style || !m_pGrid) return;
    for (auto [column, values, steps] : {std::tuple{kVdWidthColumn, m_pWidths, &m_widthSteps},
                                         std::tuple{kVdDepthColumn, m_pDepths, &m_depthSteps}})
        if (values) ShowSizeColumn(m_pGrid, *style, column, m_bGradeSteps ? *steps : *values);
    GridChanged();
    Preview();
}

// Reads both columns in the form now shown and brings the other form up to date. m_bGradeSteps
// must therefore still describe the cells when this runs.
void CVDartDlg::ReadGrid() {
    const CGStyle* style = GetCurrentStyle();
    if (!style || !m_pGrid) return;
    const std::size_t b = VdBaseIndex(*style);
    for (auto [column, values, steps, editable] :
         {std::tuple{kVdWidthColumn, m_pWidths, &m_widthSteps, m_bWidthEditable},
          std::tuple{kVdDepthColumn, m_pDepths, &m_depthSteps, m_bDepthEditable}}) {
        // A measured column is only shown: reading its rounded text back
        // would change the measured lengths.
        if (!values || !editable) continue;
        std::vector<int> read = ReadSizeLengthColumn(m_pGrid, *style, column);
        if (m_bGradeSteps) {
            *steps = std::move(read);
            // The base cell's text is dropped here in favour of the stored base value. If the base
            // index is out of range, the steps are taken but the values stay as they were.
            if (b < steps->size() && b < values->size()) {
                (*steps)[b] = (*values)[b];
                GradeStepsToValues(*steps, values, style);
                (*steps)[b] = 0;
            }
        } else {
            *values = std::move(read);
            GradeValuesToSteps(*values, steps, style);
            // The array has just taken the length of the column read, so the steps are brought to
            // the same length.
            steps->resize(values->size(), 0);
            if (b < steps->size()) (*steps)[b] = 0;
        }
    }
}

// Takes over a single cell, leaving the exact lengths of the other sizes untouched by the rounded
// text around them. Both arrays must be set, even though one column is edited.
void CVDartDlg::OnCellEdited() {
    const CGStyle* style = GetCurrentStyle();
    if (!m_pWidths || !m_pDepths || !style || !m_pGrid) return;
    int row = -1, col = -1, line = -1;
    if (!m_pGrid->GetCurrentCell(&row, &col, &line) || row < 1 || row > style->GetGroupCount()) return;
    const int size = style->GetGroupFirstSize(row - 1) + line;
    // A column other than these two gives null, which the test below turns away; the fallback to
    // the depth steps in the next lines is then not used.
    std::vector<int>* values = col == kVdWidthColumn ? m_pWidths : col == kVdDepthColumn ? m_pDepths : nullptr;
    std::vector<int>* steps = col == kVdWidthColumn ? &m_widthSteps : &m_depthSteps;
    const int editable = col == kVdWidthColumn ? m_bWidthEditable : m_bDepthEditable;
    if (!values || !editable || size < 0 || size >= static_cast<int>(values->size()) ||
        size >= static_cast<int>(steps->size()))
        return;
    const int typed = TypedLengthOrZero(m_pGrid->GetCellText(row, col, line));
    if (m_bGradeSteps) {
        (*steps)[static_cast<std::size_t>(size)] = typed;
        // A step typed on the base size is discarded: with a base value of 60, a typed 3 is
        // replaced by 60 for the conversion and then set to 0, so no value moves.
        ValuesFromSteps();
    } else {
        (*values)[static_cast<std::size_t>(size)] = typed;
        StepsFromValues();
    }
    // The grid is not refilled here, so the text still being typed is not rewritten.
    Preview();
}

void CVDartDlg::OnGridTextChanged(CGridWnd* grid) {
    if (grid == m_pGrid) OnCellEdited();
}

// Makes the written cell current and reads the editable columns whole. The conversion that follows
// also runs over a measured column, which ReadGrid leaves out.
void CVDartDlg::OnGridRangeInput(CGridWnd* grid, int row, int col, int line) {
    if (grid != m_pGrid) return;
    m_pGrid->SetCurrentCell(row, col, line);
    ReadGrid();
    if (m_bGradeSteps)
        ValuesFromSteps();
    else
        StepsFromValues();
    GridChanged();
    Preview();
}

// The cells are read while m_bGradeSteps still names their form; UpdateData then fetches the new
// choice and FillGrid writes the cells in it. Fetching the choice first would turn absolute
// lengths into steps.
void CVDartDlg::OnGradeSteps() {
    ReadGrid();
    UpdateData(TRUE);
    const CGStyle* style = GetCurrentStyle();
    if (!m_pGrid || !style) return;
    m_pGrid->HideInPlace();
    ShowBaseSizeLine(m_pGrid, *style, m_bGradeSteps != 0);
    FillGrid();
}

// Works only while a cell is being edited, as that cell gives the column, group and size to grade
// from. The check boxes are fetched first so that the current "all groups" choice applies.
void CVDartDlg::GradeColumn(bool even) {
    CGStyle* style = GetCurrentStyle();
    if (!m_pGrid || !style || !m_pGrid->IsEditing()) return;
    UpdateData(TRUE);
    ReadGrid();
    int row = -1, col = -1, line = -1;
    if (!m_pGrid->GetCurrentCell(&row, &col, &line) || row < 1 || line < 0) return;
    std::vector<int>* values = col == kVdWidthColumn ? m_pWidths : col == kVdDepthColumn ? m_pDepths : nullptr;
    std::vector<int>* steps = col == kVdWidthColumn ? &m_widthSteps : &m_depthSteps;
    const int editable = col == kVdWidthColumn ? m_bWidthEditable : m_bDepthEditable;
    const std::size_t b = VdBaseIndex(*style);
    // Checked before any change, because the step branch indexes both vectors at the base size.
    if (!values || !editable || b >= values->size() || b >= steps->size()) return;
    // The current cell has been read by now, and the editor is hidden only once grading is certain
    // to go ahead.
    m_pGrid->HideInPlace();
    if (m_bGradeSteps) {
        (*steps)[b] = (*values)[b];
        if (even)
            DistributeGradeEvenly(steps, GRADE_STEPS, row - 1, line, m_bAllGroups, style);
        else
            EqualizeGroupGrade(steps, GRADE_STEPS, row - 1, line, m_bAllGroups, style);
        // The helpers changed the steps alone. The values are rebuilt from them while the base
        // entry still holds the absolute length.
        GradeStepsToValues(*steps, values, style);
        (*steps)[b] = 0;
    } else {
        if (even) {
            DistributeGradeEvenly(values, GRADE_ABSOLUTE, row - 1, line, m_bAllGroups, style);
        } else if (m_bAllGroups) {
            // The V-dart's "all groups" gives every group the edited value,
            // where the shared helper equals the edited group only.
            const int at = style->GetGroupFirstSize(row - 1) + line;
            if (line < style->GetSizeCountInGroup(row - 1) && at >= 0 && at < static_cast<int>(values->size()))
                std::fill(values->begin(), values->end(), (*values)[static_cast<std::size_t>(at)]);
        } else {
            // The flag is passed as 0 because the "all groups" case is handled in the branch
            // above.
            EqualizeGroupGrade(values, GRADE_ABSOLUTE, row - 1, line, 0, style);
        }
        StepsFromValues();
    }
    FillGrid();
}

void CVDartDlg::OnEqualSizes() { GradeColumn(false); }

void CVDartDlg::OnEvenGrade() { GradeColumn(true); }

void CVDartDlg::OnDrillAttributes() { EditDrillValues(); }

void CVDartDlg::OnNotchAttributes() { EditNotchValues(); }

// The leg choice is previewed at once; the preview callback takes no arguments, so the member has
// to be up to date before the call.
void CVDartDlg::OnLegMode() {
    UpdateData(TRUE);
    Preview();
}

// Stores the clicked options in the members without calling the preview.
void CVDartDlg::OnOptionClicked() { UpdateData(TRUE); }

// The callback is optional; without one the dialog works with no preview.
void CVDartDlg::Preview() const {
    if (m_fnPreview) m_fnPreview();
}

// The common end of OK and Cancel. The grid can no longer be read after this, so whatever is
// needed from it must be fetched earlier.
void CVDartDlg::Close(int result) {
    m_pGrid = nullptr;
    CloseGrid();
    EndDialog(result);
}

// ReadGrid has to come before Close, which clears m_pGrid and would make the read do nothing.
void CVDartDlg::OnOK() {
    UpdateData(TRUE);
    ReadGrid();
    Close(IDOK);
}

// Skips the last read of the grid, but edits already taken over stay in the caller's arrays;
// restoring them is up to the caller.
void CVDartDlg::OnCancel() { Close(IDCANCEL); }

void CDartDrillDlg::DoDataExchange(CDataExchange* pDX) {
    // Remembered because the exchange can overwrite the operation with a negative value when no
    // radio is set.
    const int before = m_nOperation;
    ExchangeRadioGroup(pDX, std::array{IDC_DDRILL_DRILL, IDC_DDRILL_DRAW_ONLY, IDC_DDRILL_M43, IDC_DDRILL_M44,
                                       IDC_DDRILL_M45},
                       m_nOperation);
    // No radio chosen keeps what the dialog opened with.
    if (pDX->m_bSaveAndValidate && m_nOperation < 0) m_nOperation = before;
    // The lengths are exchanged as plain text, and turning them into numbers is left to Store.
    DDX_Text(pDX, IDC_DDRILL_TIP, m_strTip);
    DDX_Text(pDX, IDC_DDRILL_SIDE, m_strSide);
    DDX_Text(pDX, IDC_DDRILL_BASE, m_strBase);
    DDX_Text(pDX, IDC_DDRILL_RADIUS, m_strRadius);
}

void CDartDrillDlg::OnOK() {
    UpdateData(TRUE);
    EndDialog(IDOK);
}

// An operation outside 0 to 4 becomes -1, which selects no radio. An operation of 7, for example,
// opens the dialog with none chosen.
void CDartDrillDlg::Load(int operation, int tip, int side, int base, int radius) {
    m_nOperation = operation >= 0 && operation <= 4 ? operation : -1;
    m_strTip = LengthToTextCurrent(tip);
    m_strSide = LengthToTextCurrent(side);
    m_strBase = LengthToTextCurrent(base);
    m_strRadius = LengthToTextCurrent(radius);
}

// The targets must hold the old values on entry, as they serve as fallbacks for the typed text. An
// operation still at -1 is not written, so a 7 that was loaded stays 7 unless a radio is chosen.
void CDartDrillDlg::Store(int* operation, int* tip, int* side, int* base, int* radius) const {
    if (m_nOperation >= 0 && m_nOperation <= 4) *operation = m_nOperation;
    *tip = TypedSizeOr(m_strTip, *tip);
    *side = TypedSizeOr(m_strSide, *side);
    *base = TypedSizeOr(m_strBase, *base);
    *radius = TypedSizeOr(m_strRadius, *radius);
}

// Returns 1 after OK and 0 otherwise, in which case nothing is written through the pointers. They
// are read before the dialog opens, so none may be null. Both dart dialogs pass their waist value
// as the side.
int EditDartDrillValues(int* operation, int* tip, int* side, int* base, int* radius) {
    CDartDrillDlg drill;
    drill.Load(*operation, *tip, *side, *base, *radius);
    if (drill.DoModal() != IDOK) return 0;
    drill.Store(operation, tip, side, base, radius);
    return 1;
}
