// The unit dialog (186) the size table editor's unit button opens: the
// display unit, its precision and the fraction default, chosen as on the
// length unit page. OK stores them and refreshes the unit displays; Cancel
// changes nothing.
#pragma once

#include "settings/ui/UnitChoice.h"

class CSettingsFrame;

constexpr UINT IDD_UNIT = 186;

class CUnitDlg : public CDialog {
public:
    // The frame refreshes the unit displays after OK (none in tests of the
    // dialog alone).
    explicit CUnitDlg(CSettingsFrame* frame = nullptr) : CDialog(IDD_UNIT), m_pFrame(frame) {}
    BOOL OnInitDialog() override;
    void OnOK() override;
    // A unit radio clicked: the unit's preset precision, the list refilled.
    void OnUnit(int choice);
    // The fraction check box clicked.
    void OnFraction();

    CUnitChoice m_unit;

protected:
    void DoDataExchange(CDataExchange* pDX) override { m_unit.Exchange(pDX); }

private:
    CSettingsFrame* m_pFrame;
};
