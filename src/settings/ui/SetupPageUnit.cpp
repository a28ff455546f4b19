/*
 * Lets the user pick the length unit and precision through the shared unit choice and stores the
 * result in the global settings. A click first reads all controls, then lets the choice adjust
 * itself, then refills the list and updates the modified mark. Storing skips the frame's refresh
 * when unit, precision and the exact-value flag are unchanged.
 */
#include "settings/ui/SetupPageUnit.h"

#include "settings/ViewSettings.h"
#include "settings/ui/SettingsFrame.h"
#include "settings/ui/SettingsUiStrings.h"

CSetupPageUnit::CSetupPageUnit(CSettingsFrame* frame) : CPropertyPage(IDD_SETUP_UNIT, IDS_TAB_UNIT), m_pFrame(frame) {}

BOOL CSetupPageUnit::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    m_unit.InitFromSettings();
    // Set before Show, which writes this member to its check box as well through
    // UpdateData(FALSE).
    m_bShowExact = g_ShowExactWithFractions != 0;
    m_unit.Show(*this, {IDC_UNIT_SHOW_EXACT});
    return TRUE;
}

void CSetupPageUnit::DoDataExchange(CDataExchange* pDX) {
    m_unit.Exchange(pDX);
    DDX_Check(pDX, IDC_UNIT_SHOW_EXACT, m_bShowExact);
}

bool CSetupPageUnit::DiffersFromSettings() const {
    return m_unit.UnitCode() != g_LengthUnit || m_unit.Precision() != g_LengthPrecision ||
           (m_unit.m_bDefaultDenominator != 0) != (g_FractionDefaultDenominator != 0);
}

void CSetupPageUnit::Refresh() {
    m_unit.Show(*this, {IDC_UNIT_SHOW_EXACT});
    SetModified(DiffersFromSettings());
}

void CSetupPageUnit::OnUnit(int choice) {
    // Show writes every member back to the controls, so edits not read here would be lost.
    UpdateData(TRUE);
    m_unit.ClickUnit(choice);
    Refresh();
}

void CSetupPageUnit::OnFraction() {
    UpdateData(TRUE);
    m_unit.SelectEntry();
    Refresh();
}

// Only the entry changed, so the list needs no refill.
void CSetupPageUnit::OnSelChangePrecision() {
    UpdateData(TRUE);
    SetModified(DiffersFromSettings());
}

void CSetupPageUnit::OnOK() {
    // Stored before the early return, which does not test this flag; a change of it alone would
    // otherwise be dropped.
    g_FractionDefaultDenominator = m_unit.m_bDefaultDenominator != 0;
    const int unit = m_unit.UnitCode();
    const int precision = m_unit.Precision();
    const int showExact = m_bShowExact != 0;
    if (unit == g_LengthUnit && precision == g_LengthPrecision && showExact == (g_ShowExactWithFractions != 0)) return;
    g_LengthUnit = unit;
    g_LengthPrecision = precision;
    g_ShowExactWithFractions = showExact;
    // The refresh calls come after the globals are stored. With no frame the settings still hold.
    if (!m_pFrame) return;
    m_pFrame->RefreshRulers();
    m_pFrame->RefreshUnitDisplays();
    m_pFrame->UpdateUnitPane();
}
