/*
 * Edits the corner-notch allowance and, through a nested dialog, the default notch attributes. The
 * allowance reaches its setting in OnOK, the attributes as soon as the nested dialog is accepted,
 * so cancelling this dialog afterwards keeps them. The scope goes into no setting and stays in
 * m_nScope.
 */
#include "tooldialogs/details/CornerNotchDlg.h"

#include "model/CurrentUnits.h"
#include "settings/ToolSettings.h"
#include "tooldialogs/DialogText.h"
#include "tooldialogs/NotchAttrDlg.h"

#include "tooldialogs/RadioGroup.h"

#include <array>

void CCornerNotchDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_CORNER_NOTCH_ALLOWANCE, m_strSeamAllowance);
    ExchangeRadioGroup(
        pDX, std::array<int, 3>{IDC_CORNER_NOTCH_SELECTED, IDC_CORNER_NOTCH_WORK_AREA, IDC_CORNER_NOTCH_STYLE},
        m_nScope);
}

BOOL CCornerNotchDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_nSeamAllowance = NotchAbsLength(SettingToUnits(g_CornerNotchValue));
    m_strSeamAllowance = DialogLengthText(m_nSeamAllowance);
    m_nScope = SCOPE_PIECE;
    UpdateData(FALSE);
    return TRUE;
}

void CCornerNotchDlg::OnScopeClicked() {
    // Reading first keeps a typed allowance, which the write back would otherwise replace with the
    // old text.
    UpdateData(TRUE);
    UpdateData(FALSE);
}

void CCornerNotchDlg::OnOK() {
    UpdateData(TRUE);
    m_nSeamAllowance = NotchAbsLength(TextToLengthCurrent(m_strSeamAllowance));
    g_CornerNotchValue = UnitsToSetting(m_nSeamAllowance);
    EndDialog(IDOK);
}

void CCornerNotchDlg::OnNotchAttributes() {
    CNotchAttrDlg dlg;
    dlg.m_nType = g_NotchType;
    dlg.m_nDepth = SettingToUnits(g_NotchDepth);
    dlg.m_nWidth = SettingToUnits(g_NotchWidth);
    dlg.m_nCutMode = g_NotchCommand;
    dlg.m_dAngle = g_NotchAngle;
    dlg.m_bAngleLocked = 1;
    // Both callbacks are passed on because the nested dialog can change the style while it is
    // still open.
    dlg.m_fnBeforeChange = m_fnBeforeChange;
    dlg.m_fnRedraw = m_fnRedraw;
    // A cancel leaves all five defaults as they were.
    if (dlg.DoModal() != IDOK) return;
    g_NotchType = dlg.m_nType;
    g_NotchDepth = UnitsToSetting(dlg.m_nDepth);
    g_NotchWidth = UnitsToSetting(dlg.m_nWidth);
    g_NotchAngle = dlg.m_dAngle;
    // The notch defaults' output, though corner notches themselves are cut.
    g_NotchCommand = dlg.m_nCutMode;
}
