/*
 * Keeps the dialog's typed numbers and the owner's elements in step. Each edit handler reads the
 * controls, works out the values that depend on the edited one, calls the owner, and writes the
 * fields back. Count and distance edits place the elements again before they are spread; the other
 * edits work on those already placed. Without an owner the handlers return before reading
 * anything.
 */
#include "tooldialogs/InsertDartDlg.h"

#include "platform/Rounding.h"
#include "tooldialogs/DialogText.h"
#include "tooldialogs/RadioGroup.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace {

// Lengths are taken by their size: a dart is never placed a negative way.
int AbsLength(const std::string& text) {
    // Widened before taking the absolute value, since the lowest 32-bit number has no positive
    // int: -2147483648 becomes 2147483648 and is then held to 2147483647.
    const long long v = std::llabs(static_cast<long long>(DialogTextLength(text)));
    return static_cast<int>(std::min<long long>(v, 0x7fffffff));
}

int CountOf(const std::string& text) {
    // A parsed -7.9 gives 7, and 1000 gives 200. The limit is applied while the value is still a
    // double, so the cast cannot overflow.
    const double v = std::fabs(DialogTextNumber(text));
    return static_cast<int>(std::min<double>(std::floor(v), kMaxInsertDarts));
}

}  // namespace

CInsertDartSegmentDlg::CInsertDartSegmentDlg(CInsertDartOwner* owner, int unitsPerMM)
    : CDialog(IDD_INSERT_DART_SEGMENT), m_pOwner(owner), m_nLength(unitsPerMM * 50) {}

void CInsertDartSegmentDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_INSERT_DART_COUNT, m_strCount);
    DDX_Text(pDX, IDC_INSERT_DART_AVERAGE, m_strAverage);
    DDX_Text(pDX, IDC_INSERT_DART_TOTAL, m_strTotal);
    DDX_Text(pDX, IDC_INSERT_DART_LENGTH, m_strLength);
    DDX_Text(pDX, IDC_INSERT_DART_HEAD, m_strHead);
    DDX_Text(pDX, IDC_INSERT_DART_TAIL, m_strTail);
    // The order of the ids sets the mode number, so it must match the dart, pleat, smooth
    // numbering the owner expects.
    ExchangeRadioGroup(pDX, std::array<int, 3>{IDC_INSERT_DART_DART, IDC_INSERT_DART_PLEAT, IDC_INSERT_DART_SMOOTH},
                       m_nMode);
}

void CInsertDartSegmentDlg::ShowLengths() {
    m_strAverage = DialogLengthText(m_nAverage);
    m_strTotal = DialogLengthText(m_nTotal);
    m_strLength = DialogLengthText(m_nLength);
    m_strHead = DialogLengthText(m_nHead);
    m_strTail = DialogLengthText(m_nTail);
}

BOOL CInsertDartSegmentDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (m_pOwner) m_nCount = m_pOwner->PlacedCount();
    m_strCount = std::to_string(m_nCount);
    ShowLengths();
    m_nMode = 0;
    UpdateData(FALSE);
    return TRUE;
}

void CInsertDartSegmentDlg::OnChangeCount() {
    if (!m_pOwner) return;
    UpdateData(TRUE);
    m_nCount = CountOf(m_strCount);
    // The amounts stay as typed and the new elements open by the average
    // shown, so what OK builds is what the fields say.
    if (m_pOwner->PlaceElements(m_nCount, m_nHead, m_nTail, m_nLength)) SpreadAverage();
    UpdateData(FALSE);
}

// Callers must have checked m_pOwner first.
void CInsertDartSegmentDlg::SpreadAverage() { m_pOwner->SpreadPlaced(m_nAverage, true, Mode()); }

void CInsertDartSegmentDlg::OnChangeAverage() {
    if (!m_pOwner) return;
    UpdateData(TRUE);
    m_nAverage = AbsLength(m_strAverage);
    // Multiplied as double so that a large average cannot overflow int before the clamp.
    m_nTotal = RoundClamp(static_cast<double>(m_nAverage) * m_nCount);
    m_strTotal = DialogLengthText(m_nTotal);
    SpreadAverage();
    UpdateData(FALSE);
}

void CInsertDartSegmentDlg::OnChangeTotal() {
    if (!m_pOwner) return;
    UpdateData(TRUE);
    m_nTotal = DialogTextLength(m_strTotal);
    // Nothing to share a total out to without elements.
    m_nAverage = m_nCount > 0 ? RoundClamp(static_cast<double>(m_nTotal) / m_nCount) : 0;
    // Only the average is rewritten: 1000 over 3 elements gives 333, and the total stays 1000
    // instead of becoming 999.
    m_strAverage = DialogLengthText(m_nAverage);
    SpreadAverage();
    UpdateData(FALSE);
}

void CInsertDartSegmentDlg::OnChangeLength() {
    if (!m_pOwner) return;
    UpdateData(TRUE);
    const int length = AbsLength(m_strLength);
    // A zero length leaves m_nLength as it was, so the next placement still gets a usable one.
    if (length > 0) {
        m_nLength = length;
        m_pOwner->SetLineLength(length);
        // The working elements are still copies of the old lines, so they are rebuilt here with
        // their widths kept.
        m_pOwner->SpreadCarried(Mode());
    }
    UpdateData(FALSE);
}

void CInsertDartSegmentDlg::OnChangeDistance() {
    if (!m_pOwner) return;
    UpdateData(TRUE);
    m_nHead = AbsLength(m_strHead);
    m_nTail = AbsLength(m_strTail);
    if (m_pOwner->PlaceElements(m_nCount, m_nHead, m_nTail, m_nLength)) m_pOwner->SpreadCarried(Mode());
    UpdateData(FALSE);
}

void CInsertDartSegmentDlg::OnMode() {
    if (!m_pOwner) return;
    UpdateData(TRUE);
    m_pOwner->SpreadCarried(Mode());
    UpdateData(FALSE);
}
