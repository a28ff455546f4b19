// The length unit page (123), tab 2 of the system setup sheet: the unit
// and precision of every length the program shows and reads, the fraction
// default and the exact values of the length comparison with fractions.
#pragma once

#include "platform/PropertySheet.h"
#include "settings/ui/UnitChoice.h"

class CSettingsFrame;

constexpr UINT IDD_SETUP_UNIT = 123;

class CSetupPageUnit : public CPropertyPage {
public:
    explicit CSetupPageUnit(CSettingsFrame* frame);
    BOOL OnInitDialog() override;
    // Apply (OK or Apply of the sheet).
    void OnOK() override;
    void OnUnit(int choice);
    void OnFraction();
    // The list's selection changed.
    void OnSelChangePrecision();

    CUnitChoice m_unit;
    int m_bShowExact = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    // Refills the list and updates the modified mark.
    void Refresh();
    // The modified mark: unit, precision or fraction default differ.
    bool DiffersFromSettings() const;
    CSettingsFrame* m_pFrame;
};
