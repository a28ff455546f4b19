/*
 * Runs the pleat dialog and its slash lines dialog on plain members, with the per-size widths and
 * lengths held as absolute model lengths in three arrays. OnInitDialog loads the defaults for a
 * new pleat, sizes the arrays to the style and builds the grid from them. A change then flows from
 * the controls by UpdateData, from the cells by ReadGrid and on to the tool by Preview. The grid
 * may show grade steps instead of values, so ReadGrid and ShowValues convert according to
 * m_bGradeSteps, which must match what the cells hold at that moment. NewAttr finally copies the
 * choices into a record for the caller.
 */
#include "tooldialogs/PleatDlg.h"

#include "model/CurrentUnits.h"
#include "model/ModelDocument.h"
#include "model/elements/GStyle.h"
#include "model/file/StoredForm.h"
#include "platform/MessageReporter.h"
#include "platform/ResourceStrings.h"
#include "settings/CommandIds.h"
#include "settings/PleatSettings.h"
#include "settings/ToolSettings.h"
#include "sizes/GradeSteps.h"
#include "tooldialogs/DialogText.h"
#include "tooldialogs/NotchDlg.h"
#include "tooldialogs/PleatAttr.h"
#include "tooldialogs/PleatLengthsDlg.h"
#include "tooldialogs/RadioGroup.h"
#include "widgets/grid/GridCell.h"
#include "widgets/grid/SizeValueGrid.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <memory>

namespace {

constexpr int kPdOneGroupStyle = 107;
constexpr int kPdGroupsStyle = 105;
constexpr int kPdLineValueOption = 109;
constexpr COLORREF kPdLineValue = 0x00FF00;
constexpr UINT kPdIDS_SIZE_COLUMN = 20148;
constexpr UINT kPdIDS_PLEAT_CAPTION = ID_TOOL_PLEAT;
// Two columns stand before the values, so the grid has 2 + ValueColumns() columns: 5 with the
// length column, 4 without it.
constexpr int kPdUpperColumn = 2;
constexpr int kPdLowerColumn = 3;
constexpr int kPdLengthColumn = 4;
// As many slash lines as the profile file keeps.
constexpr int kPleatSlashCountLimit = 100;

// The caption is the first part of the command's "tip\ntip" text.
std::string kPdFirstPart(const std::string& text) { return text.substr(0, text.find('\n')); }

}  // namespace

CPleatDlg::CPleatDlg(IPleatDlgOwner* owner) : CSizeGridDialog(IDD_PLEAT), m_pOwner(owner) {}

// m_pGrid only points at the grid that AdoptGrid took over. It is cleared before CloseGrid, so a
// grid callback arriving during the close fails the grid test in OnGridTextChanged.
CPleatDlg::~CPleatDlg() {
    m_pGrid = nullptr;
    CloseGrid();
}

std::string CPleatDlg::GetCaption() const { return kPdFirstPart(LoadResString(kPdIDS_PLEAT_CAPTION)); }

void CPleatDlg::DoDataExchange(CDataExchange* pDX) {
    ExchangeRadioGroup(pDX, std::array{IDC_PLEAT_KNIFE, IDC_PLEAT_BOX}, m_nType);
    ExchangeRadioGroup(pDX, std::array{IDC_PLEAT_HIDDEN, IDC_PLEAT_VISIBLE}, m_nEffect);
    ExchangeRadioGroup(pDX, std::array{IDC_PLEAT_LINE_CENTRE, IDC_PLEAT_LINE_BOTH, IDC_PLEAT_LINE_RIGHT},
                       m_nLineOption);
    DDX_Check(pDX, IDC_PLEAT_FOLD_OVER, m_bFoldOver);
    DDX_Check(pDX, IDC_PLEAT_ALL_GROUPS, m_bAllGroups);
    DDX_Check(pDX, IDC_PLEAT_GRADE_STEPS, m_bGradeSteps);
    DDX_Text(pDX, IDC_PLEAT_COUNT, m_nCount);
    DDX_Text(pDX, IDC_PLEAT_LENGTH, m_strLength);
    if (pDX->m_bSaveAndValidate) {
        // A radio group with nothing checked keeps the first choice.
        m_nType = std::clamp(m_nType, 0, 1);
        m_nEffect = std::clamp(m_nEffect, 0, 1);
        m_nLineOption = std::clamp(m_nLineOption, 0, 2);
        // A typed 250 becomes 100 and a negative count 0. The limits apply only when reading the
        // controls, not when filling them.
        m_nCount = std::clamp(m_nCount, 0, 100);
    }
}

void CSlashAttrDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Check(pDX, IDC_SLASH_USE, m_bUse);
    DDX_Text(pDX, IDC_SLASH_COUNT, m_nCount);
    DDX_Text(pDX, IDC_SLASH_START, m_strStart);
    DDX_Text(pDX, IDC_SLASH_INTERVAL, m_strInterval);
    if (pDX->m_bSaveAndValidate) m_nCount = std::clamp(m_nCount, 0, kPleatSlashCountLimit);
}

BOOL CSlashAttrDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // OnUseChanged reads the controls back into the members, so this has to follow the base
    // initialisation; it also gives the edits their first enabled state.
    OnUseChanged();
    return TRUE;
}

void CSlashAttrDlg::OnUseChanged() {
    UpdateData(TRUE);
    for (int id : {IDC_SLASH_COUNT, IDC_SLASH_START, IDC_SLASH_INTERVAL}) EnableDlgItem(id, m_bUse != 0);
}

void CSlashAttrDlg::OnOK() {
    UpdateData(TRUE);
    EndDialog(IDOK);
}

// The controls are read first so typed values are in the members before the second dialog opens.
// No preview follows, because the preview calls carry no notch values.
void CPleatDlg::OnNotchAttr() {
    UpdateData(TRUE);
    EditNotchAttributes(&m_nNotchType, &m_nNotchCommand, &m_nNotchDepth, &m_nNotchWidth);
}

// Four outcomes: OK with the check on takes the typed values; OK with it off sets the count to 0
// and the spacing and start to the defaults; Cancel with slash lines in use changes nothing;
// Cancel without them goes back to count 0.
void CPleatDlg::OnSlashAttr() {
    UpdateData(TRUE);
    const CPleatLineSettings defaults = g_PleatLineSettings;
    CSlashAttrDlg slash;
    slash.m_bUse = m_bUseSlash;
    if (m_bUseSlash) {
        slash.m_nCount = m_nSlashCount;
        slash.m_strStart = LengthToTextCurrent(m_nSlashStart);
        slash.m_strInterval = LengthToTextCurrent(m_nSlashSpacing);
    } else {
        // Without slash lines the pleat takes the defaults, and the dialog
        // opens on its own values.
        m_nSlashCount = defaults.count;
        m_nSlashStart = SettingToUnits(defaults.start);
        m_nSlashSpacing = SettingToUnits(defaults.spacing);
        slash.m_bUse = 0;
    }
    const int result = static_cast<int>(slash.DoModal());
    if (result == IDOK) m_bUseSlash = slash.m_bUse;
    if (result == IDOK && slash.m_bUse) {
        m_nSlashCount = slash.m_nCount;
        m_nSlashStart = TypedSizeOr(slash.m_strStart, m_nSlashStart);
        m_nSlashSpacing = TypedSizeOr(slash.m_strInterval, m_nSlashSpacing);
    } else if (!m_bUseSlash) {
        m_nSlashCount = 0;
        m_nSlashStart = SettingToUnits(defaults.start);
        m_nSlashSpacing = SettingToUnits(defaults.spacing);
    }
    Preview();
}

void CPleatDlg::OnLengthsPerSize() {
    if (!m_bSingleLength) return;
    UpdateData(TRUE);
    // ReadGrid overwrites every entry of m_lengths with the one typed length, so it runs only
    // while the lengths are equal; otherwise the separate lengths would be lost.
    if (!m_bLengthsDiffer) ReadGrid();  // every size takes the typed length
    CPleatLengthsDlg lengths;
    lengths.m_lengths = m_lengths;
    if (lengths.DoModal() != IDOK) return;
    m_lengths = lengths.m_lengths;
    // Searches for two neighbours that differ: 100, 100, 120 gives 1, while 100, 100, 100 or an
    // empty list gives 0. With 1 the single edit is disabled and ReadGrid leaves m_lengths alone.
    m_bLengthsDiffer =
        std::adjacent_find(m_lengths.begin(), m_lengths.end(), std::not_equal_to<>()) != m_lengths.end() ? 1 : 0;
    if (!m_bLengthsDiffer && !m_lengths.empty()) m_strLength = LengthToTextCurrent(m_lengths.front());
    EnableDlgItem(IDC_PLEAT_LENGTH, !m_bLengthsDiffer);
    UpdateData(FALSE);
}

void CPleatDlg::LoadDefaults() {
    const CPleatAttr defaults;
    m_nType = defaults.m_nType;
    m_nEffect = defaults.m_nEffect;
    m_nLineOption = 0;
    m_bUseSlash = g_PleatSpreadFlag1 ? 1 : 0;
    // The count alone says whether slash lines exist, so it is 0 while they are off; spacing and
    // start still take their defaults.
    m_nSlashCount = m_bUseSlash ? defaults.m_nSlashCount : 0;
    m_nSlashSpacing = defaults.m_nSlashSpacing;
    m_nSlashStart = defaults.m_nSlashStart;
    m_nNotchCommand = defaults.m_nNotchCommand;
    m_nNotchType = defaults.m_nNotchType;
    m_nNotchDepth = defaults.m_nNotchDepth;
    m_nNotchWidth = defaults.m_nNotchWidth;
}

void CPleatDlg::SaveDefaults() {
    RememberPleatTypeAndEffect(m_nType, m_nEffect);
    g_PleatSpreadFlag1 = m_bUseSlash;
    // With slash lines off m_nSlashCount is 0, and storing it would wipe the remembered count, so
    // the line settings stay as they are.
    if (m_bUseSlash)
        g_PleatLineSettings = {m_nSlashCount, UnitsToSetting(m_nSlashSpacing), UnitsToSetting(m_nSlashStart)};
}

BOOL CPleatDlg::OnInitDialog() {
    CSizeGridDialog::OnInitDialog();
    if (m_bNewPleat) LoadDefaults();
    // The edit shows the first size's length, or 0 when there are no lengths yet; with differing
    // lengths it is disabled later by ArrangeControls.
    if (m_bSingleLength) {
        m_bLengthsDiffer = std::adjacent_find(m_lengths.begin(), m_lengths.end(), std::not_equal_to<>()) !=
                                   m_lengths.end()
                               ? 1
                               : 0;
        m_strLength = LengthToTextCurrent(m_lengths.empty() ? 0 : m_lengths.front());
    }
    CGStyle* style = GetCurrentStyle();
    auto grid = std::make_unique<CSizeValueGrid>();
    m_pGrid = grid.get();
    AdoptGrid(std::move(grid), this);
    m_pGrid->DeleteAllRows();
    if (style && style->GetSizeCount() > 0) {
        const auto sizes = static_cast<std::size_t>(style->GetSizeCount());
        // Each array gets exactly one entry per size, new entries being 0, so later code can index
        // all three by size. This must precede ShowValues.
        for (std::vector<int>* values : {&m_upper, &m_lower, &m_lengths}) values->resize(sizes, 0);
        // Row 0 holds the titles and each size group has one row below it, hence groups + 1 rows
        // and the base group's index + 1. A style without groups still gets one row.
        const int groups = std::max(1, style->GetGroupCount());
        const int columns = 2 + ValueColumns();
        m_pGrid->Setup(groups + 1, columns, 1, m_bFixedWidths ? CELL_READ_ONLY : CELL_EDIT,
                       groups == 1 ? kPdOneGroupStyle : kPdGroupsStyle, kPdLineValueOption,
                       std::max(1, style->GetBaseSizeGroup() + 1), 0, kPdLineValue, nullptr);
        ConfigureSizeGroupRows(m_pGrid, *style, kPdLineValue);
        for (int col = 1; col < columns; ++col) m_pGrid->SetTitleCellKind(col, CELL_READ_ONLY);
        m_pGrid->BuildRows();
        // Only a new pleat's lengths may be typed; an existing pleat's show.
        if (ValueColumns() == 3 && !LengthsTakeInput()) m_pGrid->SetColumnCellKind(kPdLengthColumn, CELL_READ_ONLY);
        m_pGrid->SetAutoAppendLine(0)->SetAutoAppendColumn(0)->SetAutoAppendRow(0);
        m_pGrid->EnableRangeSelect(1);
        m_pGrid->SetRowCurrentLinesEditable(1);
        m_pGrid->SetColorPick(0);
        m_pGrid->SetCellText(0, 1, 0, LoadResString(kPdIDS_SIZE_COLUMN));
        m_pGrid->SetCellText(0, kPdUpperColumn, 0, LoadResString(IDS_PLEAT_UPPER_WIDTH));
        m_pGrid->SetCellText(0, kPdLowerColumn, 0, LoadResString(IDS_PLEAT_LOWER_WIDTH));
        if (ValueColumns() == 3) m_pGrid->SetCellText(0, kPdLengthColumn, 0, LoadResString(IDS_PLEAT_LENGTH));
        ShowSizeGroupNames(m_pGrid, *style);
        // The first two columns start 10 narrower than the value columns: 55 and 65 with one
        // group, 45 and 55 with several. TitleFitWidth takes this as its starting width.
        const int width = groups == 1 ? 65 : 55;
        for (int col = 0; col < columns; ++col)
            m_pGrid->SetColumnWidth(col, TitleFitWidth(m_pGrid, col, col < 2 ? width - 10 : width));
        m_pGrid->RecalcLayout();
        m_pGrid->HideInPlace();
        ShowValues();
    }
    ArrangeControls();
    UpdateData(FALSE);
    return TRUE;
}

// Sets visibility and enabling from the mode flags and the members, so members must be current
// when it runs. The line choices can be changed only for a new pleat without fixed widths, the
// type only for a new pleat.
void CPleatDlg::ArrangeControls() {
    const CGStyle* style = GetCurrentStyle();
    for (int id : {IDC_PLEAT_LENGTH_LABEL, IDC_PLEAT_LENGTH, IDC_PLEAT_LENGTHS}) ShowDlgItem(id, m_bSingleLength != 0);
    EnableDlgItem(IDC_PLEAT_LENGTH, !m_bLengthsDiffer);
    ShowDlgItem(IDC_PLEAT_LINE_GROUP, !m_bSingleLength);
    for (int id : {IDC_PLEAT_LINE_CENTRE, IDC_PLEAT_LINE_BOTH, IDC_PLEAT_LINE_RIGHT}) {
        ShowDlgItem(id, !m_bSingleLength);
        EnableDlgItem(id, m_bNewPleat && !m_bFixedWidths);
    }
    ShowDlgItem(IDC_PLEAT_ALL_GROUPS, style && style->GetGroupCount() > 1);
    ShowDlgItem(IDC_PLEAT_FOLD_OVER, m_nType == CPleatAttr::kKnife);
    EnableDlgItem(IDC_PLEAT_KNIFE, m_bNewPleat != 0);
    EnableDlgItem(IDC_PLEAT_BOX, m_bNewPleat != 0);
    for (int id : {IDC_PLEAT_COUNT_LABEL, IDC_PLEAT_COUNT}) ShowDlgItem(id, m_bNewPleat && m_bCounted);
}

// Brings the arrays up to date with the cells, reading them as values or steps according to
// m_bGradeSteps. UpdateData(TRUE) has to come first, since both that flag and m_strLength are used
// here.
void CPleatDlg::ReadGrid() {
    const CGStyle* style = GetCurrentStyle();
    if (!style || !m_pGrid) return;
    auto absolute = [](std::vector<int> values) {
        for (int& v : values) v = std::abs(v);
        return values;
    };
    // A negative base index is raised to 0 before the cast; cast directly it would become a huge
    // unsigned number.
    const auto b = static_cast<std::size_t>(std::max(0, style->GetBaseSizeIndex()));
    for (int column = kPdUpperColumn; column < kPdUpperColumn + ValueColumns(); ++column) {
        // Lengths shown without input keep their values unrounded.
        if (column == kPdLengthColumn && !LengthsTakeInput()) continue;
        std::vector<int>& values = *ColumnValues(column);
        std::vector<int> read = ReadSizeLengthColumn(m_pGrid, *style, column);
        // Only absolute values lose their sign, so a typed -50 is kept as 50. Steps keep theirs,
        // because a size may be smaller than its neighbour.
        if (!m_bGradeSteps) {
            values = absolute(std::move(read));
        } else if (b < read.size() && b < values.size()) {
            // The base size shows 0: its value is the one kept.
            read[b] = values[b];
            GradeStepsToValues(read, &values, style);
        }
    }
    // Here the grid has no length column, so the typed text is the source. A length within the
    // limit loses its sign, -300 becoming 300, and one entry is written for each entry of m_upper.
    if (m_bSingleLength && !m_bLengthsDiffer) {
        // One length for every size; text beyond what a model length can hold reads 0.
        const int length = TextToLengthCurrent(m_strLength);
        const int kept = length > kModelValueLimit || length < -kModelValueLimit ? 0 : std::abs(length);
        m_lengths.assign(m_upper.size(), kept);
    }
}

// Returns null for the columns before the values and for a length column that is not there.
// ReadGrid and ShowValues use the result unchecked because their loops run only over 2 to 3, or 2
// to 4 with lengths; GradeColumn gets its column from the user and must check.
std::vector<int>* CPleatDlg::ColumnValues(int column) {
    if (column == kPdUpperColumn) return &m_upper;
    if (column == kPdLowerColumn) return &m_lower;
    if (column == kPdLengthColumn && ValueColumns() == 3) return &m_lengths;
    return nullptr;
}

void CPleatDlg::ShowValues() {
    const CGStyle* style = GetCurrentStyle();
    if (!style || !m_pGrid) return;
    const auto b = static_cast<std::size_t>(std::max(0, style->GetBaseSizeIndex()));
    for (int column = kPdUpperColumn; column < kPdUpperColumn + ValueColumns(); ++column) {
        const std::vector<int>& values = *ColumnValues(column);
        if (!m_bGradeSteps) {
            ShowSizeColumn(m_pGrid, *style, column, values);
            continue;
        }
        // The steps go into a local array, so the stored values stay absolute. The base entry is
        // shown as 0, and ReadGrid puts the real base value back before converting.
        std::vector<int> steps;
        GradeValuesToSteps(values, &steps, style);
        if (b < steps.size()) steps[b] = 0;
        ShowSizeColumn(m_pGrid, *style, column, steps);
    }
    ShowBaseSizeLine(m_pGrid, *style, m_bGradeSteps != 0);
    GridChanged();
}

// ReadGrid must not run here: the check has already switched m_bGradeSteps while the cells still
// hold the other form, so steps would be taken for values or the reverse. ShowValues redraws from
// the arrays, which OnGridTextChanged keeps current.
void CPleatDlg::OnGradeSteps() {
    UpdateData(TRUE);
    if (!m_pGrid) return;
    m_pGrid->HideInPlace();
    ShowValues();
}

// Reads the grid, grades a working copy of the current column in the form the grid shows, converts
// it back to absolute values, then redraws and previews. A current cell in the title row or
// outside the value columns changes nothing.
void CPleatDlg::GradeColumn(bool even) {
    UpdateData(TRUE);
    int row = -1, col = -1, line = -1;
    CGStyle* style = GetCurrentStyle();
    if (!m_pGrid || !style || !m_pGrid->GetCurrentCell(&row, &col, &line) || row < 1) return;
    std::vector<int>* values = ColumnValues(col);
    // Measured widths cannot be typed, nor graded; nor an existing pleat's lengths.
    if (!values || (m_bFixedWidths && col != kPdLengthColumn) || (col == kPdLengthColumn && !LengthsTakeInput()))
        return;
    m_pGrid->HideInPlace();
    ReadGrid();
    const auto b = static_cast<std::size_t>(std::max(0, style->GetBaseSizeIndex()));
    // Stops on an empty array or a base index past its end, since work[b] is written below.
    if (b >= values->size()) return;
    std::vector<int> work = *values;
    if (m_bGradeSteps) {
        GradeValuesToSteps(*values, &work, style);
        // The base entry carries the absolute base value among the steps, as in ReadGrid, so that
        // GradeStepsToValues can rebuild the other sizes from it.
        work[b] = (*values)[b];
    }
    const int mode = m_bGradeSteps ? GRADE_STEPS : GRADE_ABSOLUTE;
    // Both calls take row - 1 as the group, because row 0 holds the titles: grid row 1 is group 0.
    if (even)
        DistributeGradeEvenly(&work, mode, row - 1, line, m_bAllGroups, style);
    else
        EqualizeGroupGrade(&work, mode, row - 1, line, m_bAllGroups, style);
    if (m_bGradeSteps)
        GradeStepsToValues(work, values, style);
    else
        *values = work;
    ShowValues();
    Preview();
}

void CPleatDlg::OnEqualSizes() { GradeColumn(false); }

void CPleatDlg::OnEvenGrade() { GradeColumn(true); }

// Lengths do not count: a pleat with lengths but zero upper and lower widths gives 0, and OnOK
// then keeps the dialog open.
int CPleatDlg::HasWidths() const {
    auto any = [](const std::vector<int>& v) { return std::any_of(v.begin(), v.end(), [](int x) { return x != 0; }); };
    return any(m_upper) || any(m_lower) ? 1 : 0;
}

// Does nothing for an existing pleat or without an owner. The arrays must already be current, as
// the grid is not read here.
void CPleatDlg::Preview() {
    if (!m_bNewPleat || !m_pOwner) return;
    m_pOwner->SetPreviewType(m_nType);
    const int size = m_pOwner->PreviewSize();
    // An owner size outside the array previews as 0 rather than reading past the end.
    auto at = [size](const std::vector<int>& v) {
        return size >= 0 && size < static_cast<int>(v.size()) ? v[static_cast<std::size_t>(size)] : 0;
    };
    // Integer division drops the remainder, so a width of 25 is passed on as 12; the length goes
    // over whole.
    const int upper = at(m_upper) / 2, lower = at(m_lower) / 2, length = at(m_lengths);
    if (m_bCounted)
        m_pOwner->UpdatePreviewCount(m_nCount, m_bSingleLength, upper, lower, length, m_nLineOption, m_bFoldOver);
    else
        m_pOwner->UpdatePreview(m_bSingleLength, upper, lower, length, m_nLineOption, m_bFoldOver);
}

// The order matters: the controls give ReadGrid its step flag and typed length, and Preview needs
// the arrays ReadGrid fills. A call from another grid, or after m_pGrid was cleared, is ignored.
void CPleatDlg::OnGridTextChanged(CGridWnd* grid) {
    if (grid != m_pGrid) return;
    UpdateData(TRUE);
    ReadGrid();
    Preview();
}

void CPleatDlg::OnGridRangeInput(CGridWnd* grid, int row, int col, int line) {
    if (grid != m_pGrid) return;
    // The given cell becomes the current one, which is the cell GradeColumn works from, before the
    // usual read and preview.
    m_pGrid->SetCurrentCell(row, col, line);
    m_pGrid->HideInPlace();
    OnGridTextChanged(grid);
}

void CPleatDlg::OnTypeChanged() {
    UpdateData(TRUE);
    // The fold-over check is shown only for a knife pleat, so a type change has to arrange the
    // controls again; OnOptionChanged needs no such step.
    ArrangeControls();
    Preview();
}

void CPleatDlg::OnOptionChanged() {
    UpdateData(TRUE);
    Preview();
}

// The grid is read while it still exists, and closed only once a width is known to be nonzero. The
// defaults are stored before that test, so they are kept even when the dialog stays open.
void CPleatDlg::OnOK() {
    UpdateData(TRUE);
    SaveDefaults();
    ReadGrid();
    if (!HasWidths()) {
        VLMessageBox(LoadResString(IDS_PLEAT_NO_WIDTHS), MB_OK | MB_ICONWARNING);
        return;
    }
    m_pGrid = nullptr;
    CloseGrid();
    EndDialog(IDOK);
}

// Neither the grid nor the controls are read and SaveDefaults is not called, so the program-wide
// defaults stay unchanged.
void CPleatDlg::OnCancel() {
    m_pGrid = nullptr;
    CloseGrid();
    EndDialog(IDCANCEL);
}

// Uses only members, so it works after OnOK has closed the grid. The constructor fills the record
// from the defaults first; m_nFlag is not overwritten here and keeps that value. Widths, lengths
// and the pleat count are not part of the record and must be taken from the dialog.
CPleatAttr* CPleatDlg::NewAttr() const {
    auto* attr = new CPleatAttr();
    attr->m_nType = m_nType;
    attr->m_nEffect = m_nEffect;
    attr->m_bFoldOver = m_bFoldOver;
    attr->m_nLineOption = m_nLineOption;
    attr->m_nNotchType = m_nNotchType;
    attr->m_nNotchCommand = m_nNotchCommand;
    attr->m_nNotchWidth = m_nNotchWidth;
    attr->m_nNotchDepth = m_nNotchDepth;
    attr->m_nSlashCount = m_nSlashCount;
    attr->m_nSlashSpacing = m_nSlashSpacing;
    attr->m_nSlashStart = m_nSlashStart;
    return attr;
}
