/*
 * Carries the three lengths between the hatch-length settings, model units and the edit texts:
 * opening turns the integer members into texts, and OK parses the texts back into the members and
 * the settings.
 */
#include "tooldialogs/details/LaserTemplateDlg.h"

#include "model/CurrentUnits.h"
#include "settings/ToolSettings.h"
#include "tooldialogs/DialogText.h"

void CLaserTemplateDlg::DoDataExchange(CDataExchange* pDX) {
    CCalcCursorDlg::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_LASER_END_LENGTH, m_strEndLength);
    DDX_Text(pDX, IDC_LASER_START_LENGTH, m_strStartLength);
    DDX_Text(pDX, IDC_LASER_WIDTH, m_strWidth);
}

// Has to run before the dialog opens, because OnInitDialog builds the texts from the members.
void CLaserTemplateDlg::TakeSettings() {
    // The width, start and end of a laser template are kept in the hatch lengths.
    m_nWidth = SettingToUnits(g_HatchLength1);
    m_nStartLength = SettingToUnits(g_HatchLength2);
    m_nEndLength = SettingToUnits(g_HatchLength3);
}

BOOL CLaserTemplateDlg::OnInitDialog() {
    m_strWidth = DialogLengthText(m_nWidth);
    m_strStartLength = DialogLengthText(m_nStartLength);
    m_strEndLength = DialogLengthText(m_nEndLength);
    UpdateData(FALSE);
    return CCalcCursorDlg::OnInitDialog();
}

void CLaserTemplateDlg::OnOK() {
    UpdateData(TRUE);
    m_nWidth = DialogTextLength(m_strWidth);
    m_nStartLength = DialogTextLength(m_strStartLength);
    m_nEndLength = DialogTextLength(m_strEndLength);
    // The settings are overwritten at OK even when the opener filled the members from an existing
    // template.
    g_HatchLength1 = UnitsToSetting(m_nWidth);
    g_HatchLength2 = UnitsToSetting(m_nStartLength);
    g_HatchLength3 = UnitsToSetting(m_nEndLength);
    CCalcCursorDlg::OnOK();
}
