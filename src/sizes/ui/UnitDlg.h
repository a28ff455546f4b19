// The unit dialog (186) the size table editor's unit button opens: the
// display unit, its precision and the fraction default, as the length unit
// settings page chooses them. OK stores them; Cancel changes nothing. Kept
// beside its one user until the settings pages exist.
#pragma once

#include "platform/Dialog.h"

#include <string>
#include <vector>

constexpr UINT IDD_UNIT = 186;
constexpr int IDC_UNIT_CM = 2080;
constexpr int IDC_UNIT_MM = 2082;
constexpr int IDC_UNIT_INCH = 2083;
constexpr int IDC_UNIT_CUN = 2879;
constexpr int IDC_UNIT_PRECISION = 2085;
constexpr int IDC_UNIT_FRACTION = 2004;
constexpr int IDC_UNIT_DEFAULT_DENOMINATOR = 2352;

class CUnitDlg : public CDialog {
public:
    // The unit choices in radio order.
    enum EChoice { CHOICE_NONE = -1, CHOICE_CM = 0, CHOICE_MM = 1, CHOICE_INCH = 2, CHOICE_CUN = 3 };

    CUnitDlg() : CDialog(IDD_UNIT) {}
    BOOL OnInitDialog() override;
    void OnOK() override;
    // A unit radio clicked: the unit's preset precision, the list refilled.
    void OnUnit(int choice);
    // The fraction check box clicked.
    void OnFraction();

    // The list's entries for the working values, and the entry selected.
    std::vector<std::string> PrecisionEntries() const;
    int UnitCode() const;
    int Precision() const;

    int m_nChoice = CHOICE_NONE;
    int m_bFraction = 0;
    int m_nEntry = -1;
    int m_bDefaultDenominator = 0;
    int m_nWorkPrecision = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void FillList();
    bool UsesFractions() const { return m_nChoice == CHOICE_NONE || (m_nChoice == CHOICE_INCH && m_bFraction); }
};
