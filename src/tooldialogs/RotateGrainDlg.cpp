#include "tooldialogs/RotateGrainDlg.h"

#include <cmath>
#include <cstdlib>

void CRotateGrainDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_ROTATE_GRAIN_ANGLE, m_strAngle);
}

void CRotateGrainDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    char* end = nullptr;
    double degrees = std::strtod(m_strAngle.c_str(), &end);
    if (end == m_strAngle.c_str() || !std::isfinite(degrees)) degrees = 0.0;
    m_dAngle = degrees * M_PI / 180.0;
    CDialog::OnOK();
}
