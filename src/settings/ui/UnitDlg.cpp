/*
 * Runs the shared unit choice in a dialog of its own: each click reads the controls, adjusts the
 * choice and shows it again. The globals change only on OK, and the frame is refreshed only if the
 * unit or precision differs.
 */
#include "settings/ui/UnitDlg.h"

#include "settings/ViewSettings.h"
#include "settings/ui/SettingsFrame.h"

BOOL CUnitDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_unit.InitFromSettings();
    m_unit.Show(*this, {});
    return TRUE;
}

void CUnitDlg::OnUnit(int choice) {
    UpdateData(TRUE);
    m_unit.ClickUnit(choice);
    m_unit.Show(*this, {});
}

void CUnitDlg::OnFraction() {
    UpdateData(TRUE);
    m_unit.SelectEntry();
    m_unit.Show(*this, {});
}

void CUnitDlg::OnOK() {
    // A failed exchange leaves the dialog open with nothing stored.
    if (!UpdateData(TRUE)) return;
    g_FractionDefaultDenominator = m_unit.m_bDefaultDenominator != 0;
    const int unit = m_unit.UnitCode();
    const int precision = m_unit.Precision();
    if (unit != g_LengthUnit || precision != g_LengthPrecision) {
        g_LengthUnit = unit;
        g_LengthPrecision = precision;
        if (m_pFrame) {
            m_pFrame->RefreshUnitDisplays();
            m_pFrame->UpdateUnitPane();
        }
    }
    EndDialog(IDOK);
}
