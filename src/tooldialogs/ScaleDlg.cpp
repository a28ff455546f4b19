// The two-extent scale dialog: percentages to two decimals of a per cent,
// lengths of a percentage rounded to whole model units. An old length of 0
// relates to nothing: its percentage shows 100 and cannot be typed.
#include "tooldialogs/ScaleDlg.h"

#include "geometry/LengthUnits.h"
#include "platform/Rounding.h"
#include "settings/ViewSettings.h"
#include "tooldialogs/DialogText.h"

#include <cmath>

namespace {

constexpr const char* kFullPercent = "100";

// Percent with "%f"'s six decimals, of which the rounding leaves two.
std::string PercentText(int length, int old) {
    const int r = RoundClamp(double(length) / double(old) * 10000.0);
    return DialogNumberText(r / 10000.0 * 100.0, 6);
}

std::string LengthOfPercent(int old, const std::string& percent) {
    const double f = std::fabs(DialogTextNumber(percent) / 100.0);
    return DialogLengthText(RoundClamp(double(old) * f));
}

}  // namespace

void CScaleDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_SCALE_NEW_1, m_strNew1);
    DDX_Text(pDX, IDC_SCALE_PERCENT_1, m_strPercent1);
    DDX_Text(pDX, IDC_SCALE_UNIT_1, m_strUnit1);
    DDX_Text(pDX, IDC_SCALE_NEW_2, m_strNew2);
    DDX_Text(pDX, IDC_SCALE_PERCENT_2, m_strPercent2);
    DDX_Text(pDX, IDC_SCALE_UNIT_2, m_strUnit2);
    DDX_Text(pDX, IDC_SCALE_OLD_1, m_strOld1);
    DDX_Text(pDX, IDC_SCALE_OLD_2, m_strOld2);
}

BOOL CScaleDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_nOld1 = m_nLength1;
    m_nOld2 = m_nLength2;
    m_strUnit1 = m_strUnit2 = UnitSuffixText(g_LengthUnit);
    m_strNew1 = m_strOld1 = DialogLengthText(m_nLength1);
    m_strNew2 = m_strOld2 = DialogLengthText(m_nLength2);
    m_strPercent1 = m_strPercent2 = kFullPercent;
    UpdateData(FALSE);
    EnableDlgItem(IDC_SCALE_PERCENT_1, m_nOld1 != 0);
    EnableDlgItem(IDC_SCALE_PERCENT_2, m_nOld2 != 0);
    return TRUE;
}

void CScaleDlg::OnChangeNewLength(int row) {
    UpdateData(TRUE);
    const int old = row == 1 ? m_nOld1 : m_nOld2;
    if (old == 0) return;
    const int length = DialogTextLength(row == 1 ? m_strNew1 : m_strNew2);
    (row == 1 ? m_strPercent1 : m_strPercent2) = PercentText(length, old);
    UpdateData(FALSE);
}

void CScaleDlg::OnChangePercent(int row) {
    UpdateData(TRUE);
    if ((row == 1 ? m_nOld1 : m_nOld2) == 0) return;
    if (row == 1)
        m_strNew1 = LengthOfPercent(m_nOld1, m_strPercent1);
    else
        m_strNew2 = LengthOfPercent(m_nOld2, m_strPercent2);
    UpdateData(FALSE);
}

void CScaleDlg::OnOK() {
    UpdateData(TRUE);
    m_nLength1 = DialogTextLength(m_strNew1);
    m_nLength2 = DialogTextLength(m_strNew2);
    CDialog::OnOK();
}
