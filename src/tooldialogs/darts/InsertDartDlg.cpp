/*
 * Turns typed counts, widths and angles into darts or pleats that the owning tool rebuilds while
 * the dialog is still open. Edit handlers follow one path: read the controls, derive the partner
 * value (average from total or the reverse), call the owner, then write the texts back. The
 * segment dialog places a number of elements along a stretch, while the line dialog opens lines
 * already picked and keeps one length and one angle for each. The amounts dialog edits those
 * singly in a grid, passing each change on through the line dialog's owner. Since changes take
 * effect at once, the line dialog has the owner keep its working state before opening the grid and
 * restore it on cancel.
 */
#include "tooldialogs/darts/InsertDartDlg.h"

#include "platform/ResourceStrings.h"
#include "platform/Rounding.h"
#include "widgets/grid/GridCell.h"
#include "widgets/grid/SizeValueGrid.h"
#include "tooldialogs/DialogText.h"
#include "tooldialogs/RadioGroup.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace {

// Lengths are taken by their size: a dart is never placed a negative way.
int AbsLength(const std::string& text) {
    // The absolute value is taken in 64 bits because the smallest int has no positive counterpart:
    // -2147483648 becomes 2147483648 and is then capped at 2147483647.
    const long long v = std::llabs(static_cast<long long>(DialogTextLength(text)));
    return static_cast<int>(std::min<long long>(v, 0x7fffffff));
}

// Sign and fraction are dropped, so "-3.7" counts as 3. The cap is applied while the value is
// still a double, since converting one too large for an int is undefined.
int CountOf(const std::string& text) {
    const double v = std::fabs(DialogTextNumber(text));
    return static_cast<int>(std::min<double>(std::floor(v), kMaxInsertDarts));
}

}  // namespace

// The starting line length is 50 mm in the caller's units: with 10 units per millimetre it is 500.
CInsertDartSegmentDlg::CInsertDartSegmentDlg(CInsertDartOwner* owner, int unitsPerMM)
    : CDialog(IDD_INSERT_DART_SEGMENT), m_pOwner(owner), m_nLength(unitsPerMM * 50) {}

void CInsertDartSegmentDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_INSERT_DART_COUNT, m_strCount);
    DDX_Text(pDX, IDC_INSERT_DART_AVERAGE, m_strAverage);
    DDX_Text(pDX, IDC_INSERT_DART_TOTAL, m_strTotal);
    DDX_Text(pDX, IDC_INSERT_DART_LENGTH, m_strLength);
    DDX_Text(pDX, IDC_INSERT_DART_HEAD, m_strHead);
    DDX_Text(pDX, IDC_INSERT_DART_TAIL, m_strTail);
    ExchangeRadioGroup(pDX, std::array<int, 3>{IDC_INSERT_DART_DART, IDC_INSERT_DART_PLEAT, IDC_INSERT_DART_SMOOTH},
                       m_nMode);
}

// This only prepares the texts; they reach the controls with the next UpdateData(FALSE).
void CInsertDartSegmentDlg::ShowLengths() {
    m_strAverage = DialogLengthText(m_nAverage);
    m_strTotal = DialogLengthText(m_nTotal);
    m_strLength = DialogLengthText(m_nLength);
    m_strHead = DialogLengthText(m_nHead);
    m_strTail = DialogLengthText(m_nTail);
}

BOOL CInsertDartSegmentDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // Elements the owner has already placed set the opening count, so the dialog starts from what
    // is there instead of its default.
    if (m_pOwner) m_nCount = m_pOwner->PlacedCount();
    m_strCount = std::to_string(m_nCount);
    ShowLengths();
    m_nMode = 0;
    UpdateData(FALSE);
    return TRUE;
}

// The count's text is written back as typed, while m_nCount holds the whole, capped number. If the
// owner cannot place the elements, nothing is spread.
void CInsertDartSegmentDlg::OnChangeCount() {
    if (!m_pOwner) return;
    UpdateData(TRUE);
    m_nCount = CountOf(m_strCount);
    // The amounts stay as typed and the new elements open by the average
    // shown, so what OK builds is what the fields say.
    if (m_pOwner->PlaceElements(m_nCount, m_nHead, m_nTail, m_nLength)) SpreadAverage();
    UpdateData(FALSE);
}

// The owner is used without a test, so callers must have checked m_pOwner first.
void CInsertDartSegmentDlg::SpreadAverage() { m_pOwner->SpreadPlaced(m_nAverage, true, Mode()); }

void CInsertDartSegmentDlg::OnChangeAverage() {
    if (!m_pOwner) return;
    UpdateData(TRUE);
    m_nAverage = AbsLength(m_strAverage);
    // The product is formed as a double so that a large average times the count cannot overflow an
    // int before RoundClamp limits it. An average of 200 with 4 elements gives a total of 800.
    m_nTotal = RoundClamp(static_cast<double>(m_nAverage) * m_nCount);
    m_strTotal = DialogLengthText(m_nTotal);
    SpreadAverage();
    UpdateData(FALSE);
}

// The typed total is kept even where it does not divide evenly: 100 over 3 elements gives an
// average of 33, and the total stays 100 rather than turning into 99.
void CInsertDartSegmentDlg::OnChangeTotal() {
    if (!m_pOwner) return;
    UpdateData(TRUE);
    m_nTotal = DialogTextLength(m_strTotal);
    // Nothing to share a total out to without elements.
    m_nAverage = m_nCount > 0 ? RoundClamp(static_cast<double>(m_nTotal) / m_nCount) : 0;
    m_strAverage = DialogLengthText(m_nAverage);
    SpreadAverage();
    UpdateData(FALSE);
}

void CInsertDartSegmentDlg::OnChangeLength() {
    if (!m_pOwner) return;
    UpdateData(TRUE);
    const int length = AbsLength(m_strLength);
    // An emptied or zero length, as happens in the middle of typing, is ignored and the last
    // usable length stays in force.
    if (length > 0) {
        m_nLength = length;
        m_pOwner->SetLineLength(length);
        // SpreadCarried is given only the mode, not the average shown, unlike SpreadAverage. It
        // follows the new length so that the spreading works on the changed lines.
        m_pOwner->SpreadCarried(Mode());
    }
    UpdateData(FALSE);
}

void CInsertDartSegmentDlg::OnChangeDistance() {
    if (!m_pOwner) return;
    UpdateData(TRUE);
    m_nHead = AbsLength(m_strHead);
    m_nTail = AbsLength(m_strTail);
    // Both distances are read together whichever was edited, because the placing needs the pair.
    // Spreading is left out when the placing fails.
    if (m_pOwner->PlaceElements(m_nCount, m_nHead, m_nTail, m_nLength)) m_pOwner->SpreadCarried(Mode());
    UpdateData(FALSE);
}

void CInsertDartSegmentDlg::OnMode() {
    if (!m_pOwner) return;
    UpdateData(TRUE);
    m_pOwner->SpreadCarried(Mode());
    UpdateData(FALSE);
}

// ---- at the picked lines (735).

namespace {

std::string AngleText(double angle) { return DialogNumberText(angle, 3); }

}  // namespace

void CInsertDartLineDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_INSERT_LINES_COUNT, m_strCount);
    DDX_Text(pDX, IDC_INSERT_LINES_TOTAL, m_strTotal);
    DDX_Text(pDX, IDC_INSERT_LINES_EVEN, m_strEven);
    ExchangeRadioGroup(pDX, std::array<int, 2>{IDC_INSERT_LINES_BY_LENGTH, IDC_INSERT_LINES_BY_ANGLE}, m_nMode);
    ExchangeRadioGroup(pDX, std::array<int, 2>{IDC_INSERT_LINES_CLOCKWISE, IDC_INSERT_LINES_COUNTER}, m_nDirection);
    ExchangeRadioGroup(pDX, std::array<int, 2>{IDC_INSERT_LINES_DART, IDC_INSERT_LINES_PLEAT}, m_nKind);
    DDX_Check(pDX, IDC_INSERT_LINES_MOVE, m_bMoveLines);
    DDX_Check(pDX, IDC_INSERT_LINES_JOIN, m_bJoinCap);
}

// The same two boxes serve both units, so their texts have meaning only together with m_nMode,
// which must be up to date before this call.
void CInsertDartLineDlg::ShowAmounts() {
    if (m_nMode == 1) {
        m_strEven = AngleText(m_dEvenAngle);
        m_strTotal = AngleText(m_dTotalAngle);
    } else {
        m_strEven = DialogLengthText(m_nEvenLength);
        m_strTotal = DialogLengthText(m_nTotalLength);
    }
}

BOOL CInsertDartLineDlg::OnInitDialog() {
    CCursorDlg::OnInitDialog();
    m_strCount = std::to_string(m_nCount);
    ShowAmounts();
    // A negative count would become a huge size once converted to an unsigned type, hence the
    // lower bound of 0.
    const auto n = static_cast<std::size_t>(std::max(0, m_nCount));
    m_Lengths.assign(n, m_nEvenLength);
    m_Angles.assign(n, m_dEvenAngle);
    // These remember what is on show, so that a click on the button already chosen can be told
    // from a real change.
    m_nShownMode = m_nMode;
    m_nShownKind = m_nKind;
    m_nShownDirection = m_nDirection;
    EnableDlgItem(IDC_INSERT_LINES_COUNT, false);
    if (m_pOwner && m_pOwner->BaseCount() > 0) EnableDlgItem(IDC_INSERT_LINES_MOVE, m_pOwner->LinesMayMove());
    if (m_pOwner && m_pOwner->OnPiece()) EnableDlgItem(IDC_INSERT_LINES_JOIN, false);
    UpdateData(FALSE);
    if (CDialogSite* site = GetSite()) site->SetFocus(IDC_INSERT_LINES_EVEN, true);
    return FALSE;
}

// Both lists are handed over together with the mode that says which one counts.
void CInsertDartLineDlg::Respread() {
    if (m_pOwner) m_pOwner->SpreadAmounts(m_nMode, m_Lengths, m_Angles, m_nKind, m_nDirection, m_bMoveLines);
}

// Every line gets the even amount, which replaces single amounts taken over earlier from the
// amounts dialog.
void CInsertDartLineDlg::SpreadEven() {
    const auto n = static_cast<std::size_t>(std::max(0, m_nCount));
    m_Lengths.assign(n, m_nEvenLength);
    m_Angles.assign(n, m_dEvenAngle);
    Respread();
}

void CInsertDartLineDlg::OnModeChange() {
    UpdateData(TRUE);
    const bool changed = m_nMode != m_nShownMode;
    m_nShownMode = m_nMode;
    // Without a real change this must stop here: going on would spread the first line's opening
    // over all lines and lose their single amounts. The shown mode is already updated by then,
    // even if there is nothing to convert.
    if (!m_pOwner || m_pOwner->WorkingCount() == 0 || !changed) return;
    if (m_nMode == 1) {
        // The new unit's amount is measured at the first opening rather than calculated from the
        // old text. With 3 lines and a first angle of 12.5 the total becomes 37.5.
        m_dEvenAngle = m_pOwner->FirstOpeningAngle();
        m_dTotalAngle = m_nCount * m_dEvenAngle;
    } else {
        m_nEvenLength = m_pOwner->FirstOpeningWidth();
        m_nTotalLength = RoundClamp(static_cast<double>(m_nEvenLength) * m_nCount);
    }
    ShowAmounts();
    SpreadEven();
    UpdateData(FALSE);
    if (CDialogSite* site = GetSite()) site->SetFocus(IDC_INSERT_LINES_EVEN, true);
}

void CInsertDartLineDlg::OnChangeEven() {
    if (!m_pOwner || m_pOwner->BaseCount() == 0) return;
    UpdateData(TRUE);
    if (m_nMode == 1) {
        m_dEvenAngle = DialogTextNumber(m_strEven);
        // Only the total's text is rebuilt; the even box keeps what the user is typing. An even
        // angle of 1.5 on 3 lines shows a total of 4.5.
        m_dTotalAngle = m_nCount * m_dEvenAngle;
        m_strTotal = AngleText(m_dTotalAngle);
    } else {
        m_nEvenLength = DialogTextLength(m_strEven);
        m_nTotalLength = RoundClamp(static_cast<double>(m_nEvenLength) * m_nCount);
        m_strTotal = DialogLengthText(m_nTotalLength);
    }
    SpreadEven();
    UpdateData(FALSE);
}

void CInsertDartLineDlg::OnChangeTotal() {
    if (!m_pOwner || m_pOwner->BaseCount() == 0) return;
    UpdateData(TRUE);
    if (m_nMode == 1) {
        m_dTotalAngle = DialogTextNumber(m_strTotal);
        // The count is tested because there may be no line to share the angle out to; a total of
        // 10 on 4 lines gives 2.5 each.
        m_dEvenAngle = m_nCount > 0 ? m_dTotalAngle / m_nCount : 0.0;
        m_strEven = AngleText(m_dEvenAngle);
    } else {
        m_nTotalLength = DialogTextLength(m_strTotal);
        // Lengths are whole units, so the shares may not add up to the typed total: 1000 on 3
        // lines gives 333 each.
        m_nEvenLength = m_nCount > 0 ? RoundClamp(static_cast<double>(m_nTotalLength) / m_nCount) : 0;
        m_strEven = DialogLengthText(m_nEvenLength);
    }
    SpreadEven();
    UpdateData(FALSE);
}

void CInsertDartLineDlg::OnKindChange() {
    if (!m_pOwner) return;
    UpdateData(TRUE);
    // Rebuilding happens only on a change of kind; a repeated click leaves the result alone.
    if (m_nKind != m_nShownKind) m_pOwner->RebuildFinish(m_nKind, m_nDirection, m_bMoveLines);
    m_nShownKind = m_nKind;
    UpdateData(FALSE);
}

void CInsertDartLineDlg::OnMoveLines() {
    if (!m_pOwner) return;
    UpdateData(TRUE);
    // The check is stored for either kind, but only kind 0 is rebuilt for it at once.
    if (m_nKind == 0) m_pOwner->RebuildFinish(m_nKind, m_nDirection, m_bMoveLines);
    UpdateData(FALSE);
}

void CInsertDartLineDlg::OnDirectionChange() {
    if (!m_pOwner) return;
    UpdateData(TRUE);
    if (m_nDirection != m_nShownDirection) m_pOwner->TurnFold(m_nKind, m_nDirection, m_bMoveLines);
    m_nShownDirection = m_nDirection;
    UpdateData(FALSE);
}

void CInsertDartLineDlg::OnAmounts() {
    // The state has to be kept before the dialog opens, because its grid changes the owner's work
    // with each edit. Any result but IDOK puts that state back.
    if (m_pOwner) m_pOwner->KeepWorking();
    CDartAmountsDlg amounts(this);
    if (amounts.DoModal() != IDOK && m_pOwner) m_pOwner->RestoreWorking();
}

// ---- one amount per line (1004).

namespace {

constexpr UINT IDS_AMOUNTS_NUMBER = 20224;
constexpr UINT IDS_AMOUNTS_LENGTH = 20250;
constexpr UINT IDS_AMOUNTS_ANGLE = 20286;
constexpr int kAmountColumn = 2;

}  // namespace

CDartAmountsDlg::CDartAmountsDlg(CInsertDartLineDlg* owner) : CSizeGridDialog(IDD_DART_AMOUNTS), m_pOwner(owner) {}

CDartAmountsDlg::~CDartAmountsDlg() {
    // The pointer is cleared before the grid closes, so a text change reported during closing no
    // longer matches m_pGrid and does not reach Apply.
    m_pGrid = nullptr;
    CloseGrid();
}

std::string CDartAmountsDlg::GetCaption() const {
    return LoadResString(m_pOwner && m_pOwner->m_nMode == 1 ? IDS_AMOUNTS_ANGLE : IDS_AMOUNTS_LENGTH);
}

BOOL CDartAmountsDlg::OnInitDialog() {
    CSizeGridDialog::OnInitDialog();
    if (!m_pOwner || !m_pOwner->m_pOwner) return TRUE;
    m_pGrid = AdoptNewGrid<CSizeValueGrid>(this);
    // The grid is built with at least one line even when there is no working line; Read goes by
    // the owner's count and so does not take that extra line for an amount.
    const int count = std::max(1, m_pOwner->m_pOwner->WorkingCount());
    m_pGrid->Setup(2, 3, count, CELL_EDIT, 107, 111, 1, 0, 0xFF00, nullptr);
    m_pGrid->SetTitleCellKind(kAmountColumn, CELL_READ_ONLY);
    m_pGrid->BuildRows();
    m_pGrid->SetAutoAppendLine(0)->SetAutoAppendColumn(0)->SetAutoAppendRow(0);
    // Row 0 carries the titles. Row 1 holds one line per working line, with its number from 1 in
    // column 1 and its amount in kAmountColumn.
    m_pGrid->SetCellText(0, 1, 0, LoadResString(IDS_AMOUNTS_NUMBER));
    m_pGrid->SetCellText(0, kAmountColumn, 0, GetCaption());
    for (int line = 0; line < count; ++line) m_pGrid->SetCellText(1, 1, line, std::to_string(line + 1));
    for (int col = 0; col < 3; ++col) m_pGrid->SetColumnWidth(col, 50);
    m_pGrid->EnableRangeSelect(1);
    m_pGrid->SetSingleColumnSelect(1);
    m_pGrid->SetRowCurrentLinesEditable(1);
    m_pGrid->SetCurrentRowLineEditable(1);
    m_pGrid->RecalcLayout();
    m_pGrid->HideInPlace();
    Fill();
    return TRUE;
}

void CDartAmountsDlg::Fill() {
    if (!m_pGrid || !m_pOwner || !m_pOwner->m_pOwner) return;
    std::vector<int> lengths;
    std::vector<double> angles;
    m_pOwner->m_pOwner->WorkingAmounts(&lengths, &angles);
    const bool byAngle = m_pOwner->m_nMode == 1;
    const std::size_t n = byAngle ? angles.size() : lengths.size();
    for (std::size_t i = 0; i < n; ++i) {
        const int line = static_cast<int>(i);
        if (byAngle) {
            m_pGrid->SetCellText(1, kAmountColumn, line, AngleText(angles[i]));
        } else {
            const std::string text = m_pGrid->GetCellText(1, kAmountColumn, line);
            // A length cell whose text already gives the right value is left as typed. Empty text
            // is tested apart, so a line with amount 0 still gets its text.
            if (text.empty() || TypedLengthOrZero(text) != lengths[i])
                m_pGrid->SetCellText(1, kAmountColumn, line, DialogLengthText(lengths[i]));
        }
    }
    GridChanged();
}

// Only the list of the current mode is filled; the other is left empty.
void CDartAmountsDlg::Read() {
    if (!m_pGrid || !m_pOwner || !m_pOwner->m_pOwner) return;
    const int count = m_pOwner->m_pOwner->WorkingCount();
    m_Lengths.clear();
    m_Angles.clear();
    for (int line = 0; line < count; ++line) {
        const std::string text = m_pGrid->GetCellText(1, kAmountColumn, line);
        if (m_pOwner->m_nMode == 1)
            m_Angles.push_back(DialogTextNumber(text));
        else
            m_Lengths.push_back(TypedLengthOrZero(text));
    }
}

void CDartAmountsDlg::Apply() {
    if (!m_pOwner || !m_pOwner->m_pOwner) return;
    Read();
    const CInsertDartLineDlg& o = *m_pOwner;
    // The line dialog's own lists stay untouched here, so a cancel has only the owner's state to
    // undo.
    o.m_pOwner->SpreadAmounts(o.m_nMode, m_Lengths, m_Angles, o.m_nKind, o.m_nDirection, o.m_bMoveLines);
}

void CDartAmountsDlg::OnGridTextChanged(CGridWnd* grid) {
    if (grid == m_pGrid) Apply();
}

void CDartAmountsDlg::OnGridRangeInput(CGridWnd* grid, int row, int col, int line) {
    // The second test matters when both pointers are null, which the comparison alone would let
    // through.
    if (grid != m_pGrid || !m_pGrid) return;
    m_pGrid->SetCurrentCell(row, col, line);
    m_pGrid->HideInPlace();
    Apply();
}

void CDartAmountsDlg::Close(int result) {
    m_pGrid = nullptr;
    CloseGrid();
    EndDialog(result);
}

void CDartAmountsDlg::OnOK() {
    // The cells must be read before Close, which drops the grid; without a grid Read returns
    // early. Nothing is spread here, as Apply has already passed on the edits.
    Read();
    if (m_pOwner) {
        m_pOwner->m_Lengths = m_Lengths;
        m_pOwner->m_Angles = m_Angles;
    }
    Close(IDOK);
}

void CDartAmountsDlg::OnCancel() { Close(IDCANCEL); }
