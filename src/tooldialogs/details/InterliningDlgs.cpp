/*
 * Moves the interlining choices and the hatch-line settings between edit texts, dialog members and
 * program-wide settings. The first dialog parses its lengths on a value change and again at OK, so
 * its integer members follow the texts, while the hatch switch writes its setting on the click
 * itself. The second dialog fills its texts from the hatch settings when it opens and writes them
 * back only at OK.
 */
#include "tooldialogs/details/InterliningDlgs.h"

#include "model/CurrentUnits.h"
#include "settings/ToolSettings.h"
#include "tooldialogs/DialogText.h"
#include "tooldialogs/RadioGroup.h"

#include <array>
#include <cmath>

void CInterliningDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_INTERLINING_FOLD, m_strFoldDistance);
    DDX_Text(pDX, IDC_INTERLINING_REDUCTION, m_strSeamReduction);
    DDX_Check(pDX, IDC_INTERLINING_KEEP_SEAM, m_bKeepSeam);
    DDX_Text(pDX, IDC_INTERLINING_NAME, m_strName);
    ExchangeRadioGroup(pDX, std::array<int, 2>{IDC_INTERLINING_GRAIN_KEEP, IDC_INTERLINING_GRAIN_TURN},
                       m_nGrainDirection);
    DDX_Check(pDX, IDC_INTERLINING_HATCH, m_bHatch);
}

void CInterliningDlg::EnableSeamControls() {
    EnableDlgItem(IDC_INTERLINING_KEEP_SEAM, m_bSeamApplicable != 0);
    EnableDlgItem(IDC_INTERLINING_REDUCTION, m_bSeamApplicable != 0 && m_bKeepSeam != 0);
}

BOOL CInterliningDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // The check follows the setting and not the member's last value; the other members come back
    // as they were left.
    m_bHatch = g_InterliningOption != 0 ? 1 : 0;
    // Any value but 1 falls back to 0, so the two-button group gets an index it has.
    if (m_nGrainDirection != 1) m_nGrainDirection = 0;
    UpdateData(FALSE);
    EnableSeamControls();
    EnableDlgItem(IDC_INTERLINING_HATCH_SETTINGS, m_bHatch != 0);
    return TRUE;
}

void CInterliningDlg::OnValueChanged() {
    UpdateData(TRUE);
    m_nFoldDistance = TypedLengthOrZero(m_strFoldDistance);
    // Without seam allowances to reduce, the reduction keeps its last value.
    if (m_bSeamApplicable && m_bKeepSeam) m_nSeamReduction = TypedLengthOrZero(m_strSeamReduction);
}

void CInterliningDlg::OnKeepSeamClicked() {
    UpdateData(TRUE);
    // Enabling comes before the focus move, so that the reduction can take the focus when the
    // check has just been set.
    EnableSeamControls();
    if (CDialogSite* site = GetSite())
        site->SetFocus(m_bKeepSeam ? IDC_INTERLINING_REDUCTION : IDC_INTERLINING_FOLD, true);
}

void CInterliningDlg::OnHatchClicked() {
    UpdateData(TRUE);
    EnableDlgItem(IDC_INTERLINING_HATCH_SETTINGS, m_bHatch != 0);
    g_InterliningOption = m_bHatch;
}

void CInterliningDlg::OnHatchSettings() {
    CSlashLineDlg dlg;
    dlg.DoModal();
}

void CInterliningDlg::OnOK() {
    OnValueChanged();
    EndDialog(IDOK);
}

void CSlashLineDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_HATCH_COUNT, m_strCount);
    DDX_Text(pDX, IDC_HATCH_SPACING, m_strSpacing);
    DDX_Text(pDX, IDC_HATCH_ANGLE, m_strAngle);
}

BOOL CSlashLineDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_strCount = std::to_string(g_HatchOption);
    m_strSpacing = DialogLengthText(SettingToUnits(g_HatchSpacing));
    m_strAngle = DialogNumberText(g_HatchAngle, 3);
    UpdateData(FALSE);
    return TRUE;
}

void CSlashLineDlg::OnOK() {
    UpdateData(TRUE);
    // A count beyond what an int holds, like text without digits, reads 0.
    const double count = DialogTextNumber(m_strCount);
    // The range test has to come before the cast, since converting a double outside the int range
    // is undefined. The cast drops the fraction: 12.7 gives 12, while 1000000 already gives 0.
    g_HatchOption = std::isfinite(count) && std::fabs(count) < 1e6 ? static_cast<int>(count) : 0;
    g_HatchSpacing = UnitsToSetting(TypedLengthOrZero(m_strSpacing));
    g_HatchAngle = DialogTextNumber(m_strAngle);
    EndDialog(IDOK);
}
