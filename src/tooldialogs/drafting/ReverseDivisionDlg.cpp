// The reverse-distance dialog.
#include "tooldialogs/drafting/ReverseDivisionDlg.h"

#include "platform/Rounding.h"
#include "tooldialogs/DialogText.h"

#include <climits>
#include <cstdlib>

namespace {
// Twice a length, held within the int range the texts can show.
int Doubled(int length) {
    return RoundClamp(2.0 * length);
}
// Half a total, rounded half away from zero: 7 gives 4.
int Halved(int total) {
    return RoundClamp(total / 2.0);
}
}  // namespace

void CReverseDivisionDlg::DoDataExchange(CDataExchange* pDX) {
    CCalcCursorDlg::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_REVERSE_ONE_WAY, m_strOneWay);
    DDX_Text(pDX, IDC_REVERSE_TWO_WAY, m_strTwoWay);
}

BOOL CReverseDivisionDlg::OnInitDialog() {
    m_strOneWay = DialogLengthText(m_nLength);
    m_strTwoWay = DialogLengthText(Doubled(m_nLength));
    UpdateData(FALSE);
    EnableDlgItem(IDC_REVERSE_ONE_WAY, true);
    EnableDlgItem(IDC_REVERSE_TWO_WAY, true);
    return CCalcCursorDlg::OnInitDialog();
}

void CReverseDivisionDlg::SetMode(int mode) {
    m_nMode = mode;
    EnableDlgItem(IDC_REVERSE_ONE_WAY, mode == 0);
    EnableDlgItem(IDC_REVERSE_TWO_WAY, mode == 1);
}

void CReverseDivisionDlg::OnOneWayMode() {
    m_nLength = DialogTextLength(m_strOneWay);
    m_strTwoWay = DialogLengthText(Doubled(m_nLength));
    SetMode(0);
}

void CReverseDivisionDlg::OnTwoWayMode() {
    m_nLength = Halved(DialogTextLength(m_strTwoWay));
    m_strOneWay = DialogLengthText(m_nLength);
    SetMode(1);
}

void CReverseDivisionDlg::OnChangeOneWay() {
    UpdateData(TRUE);
    m_nLength = DialogTextLength(m_strOneWay);
    m_strTwoWay = DialogLengthText(Doubled(m_nLength));
    UpdateData(FALSE);
    HandOver();
}

void CReverseDivisionDlg::OnChangeTwoWay() {
    UpdateData(TRUE);
    m_nLength = Halved(DialogTextLength(m_strTwoWay));
    m_strOneWay = DialogLengthText(m_nLength);
    UpdateData(FALSE);
    HandOver();
}

void CReverseDivisionDlg::HandOver() {
    // A length typed with a sign still runs both ways from the reference point.
    m_nLength = m_nLength == INT_MIN ? INT_MAX : std::abs(m_nLength);
    if (m_pOwner) m_pOwner->OnReverseLengthChanged(m_nLength);
}
