#include "tooldialogs/RotateGrainDlg.h"

#include "platform/NumberText.h"
#include "tooldialogs/DialogText.h"

#include <cmath>

namespace {
// pi as the tools that read these angles take it.
constexpr double kAnglePi = 3.14159265359;
}  // namespace

void CRotateGrainDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_ROTATE_GRAIN_ANGLE, m_strAngle);
}

BOOL CRotateGrainDlg::OnInitDialog() {
    // The opening angle, in degrees, without trailing zeros: 0 shows as "0".
    m_strAngle = TrimmedFixedText(std::isfinite(m_dAngle) ? m_dAngle : 0.0);
    return CCalcCursorDlg::OnInitDialog();
}

void CRotateGrainDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    // Read with a decimal point whatever the locale; no number counts as 0.
    m_dAngle = DialogTextNumber(m_strAngle) / 180.0 * kAnglePi;
    CDialog::OnOK();
}
