// The scale dialogs: the new length and the ratio follow each other while
// typed, numbers without the locale, the ratio of a new length to two
// decimals and a new length of a ratio truncated to whole model units.
#include "tooldialogs/transform/ScaleRulerDlg.h"

#include "platform/NumberText.h"
#include "tooldialogs/DialogText.h"
#include "tooldialogs/RadioGroup.h"

#include <array>
#include <cmath>

namespace {
// The ratio of the new length in per cent, two decimals.
std::string RatioText(double percent) { return FixedText(percent, 2); }
}  // namespace

void CScaleRulerDlg::DoDataExchange(CDataExchange* pDX) {
    CCalcCursorDlg::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_SCALE_OLD_LENGTH, m_strOldLength);
    DDX_Text(pDX, IDC_SCALE_NEW_LENGTH, m_strNewLength);
    DDX_Text(pDX, IDC_SCALE_RATIO, m_strRatio);
}

void CScaleRulerScopeDlg::DoDataExchange(CDataExchange* pDX) {
    CScaleRulerDlg::DoDataExchange(pDX);
    ExchangeRadioGroup(pDX, std::array{IDC_SCALE_SCOPE_PIECE, IDC_SCALE_SCOPE_SHOWN, IDC_SCALE_SCOPE_ALL}, m_nScope);
}

BOOL CScaleRulerDlg::OnInitDialog() {
    m_strOldLength = DialogLengthText(m_nOldLength);
    m_strNewLength = m_strOldLength;
    // Nothing relates to a length of 0: the ratio stays empty.
    m_strRatio = m_nOldLength != 0 ? "100.0" : "";
    UpdateData(FALSE);
    return CCalcCursorDlg::OnInitDialog();
}

void CScaleRulerDlg::OnChangeNewLength() {
    UpdateData(TRUE);
    const int length = DialogTextLength(m_strNewLength);
    m_strRatio = m_nOldLength != 0 ? RatioText(double(length) / m_nOldLength * 100.0) : "";
    UpdateData(FALSE);
}

void CScaleRulerDlg::OnChangeRatio() {
    UpdateData(TRUE);
    const double ratio = DialogTextNumber(m_strRatio) / 100.0;
    const double length = std::trunc(m_nOldLength * ratio);
    // A ratio beyond what a length can hold leaves the new length as it is.
    if (std::isfinite(length) && std::fabs(length) < 2.0e9) m_strNewLength = DialogLengthText(int(length));
    UpdateData(FALSE);
}

void CScaleRulerDlg::OnOK() {
    UpdateData(TRUE);
    if (m_nOldLength == 0) return;
    m_dRatio = DialogTextNumber(m_strRatio) / 100.0;
    CCalcCursorDlg::OnOK();
}
