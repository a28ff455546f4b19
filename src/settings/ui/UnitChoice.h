// The working values shared by the length unit page and the unit dialog:
// which unit radio is on, the fraction format, the precision list's entry,
// the default-denominator flag and the working precision the list selects
// from. Both twins exchange them with the same controls.
#pragma once

#include "platform/Dialog.h"

#include <string>
#include <vector>

constexpr int IDC_UNIT_CM = 2080;
constexpr int IDC_UNIT_MM = 2082;
constexpr int IDC_UNIT_INCH = 2083;
constexpr int IDC_UNIT_CUN = 2879;
constexpr int IDC_UNIT_PRECISION = 2085;
constexpr int IDC_UNIT_FRACTION = 2004;
constexpr int IDC_UNIT_DEFAULT_DENOMINATOR = 2352;
constexpr int IDC_UNIT_SHOW_EXACT = 2839;

struct CUnitChoice {
    // The unit choices in radio order.
    enum EChoice { CHOICE_NONE = -1, CHOICE_CM = 0, CHOICE_MM = 1, CHOICE_INCH = 2, CHOICE_CUN = 3 };

    int m_nChoice = CHOICE_NONE;
    int m_bFraction = 0;
    int m_nEntry = -1;
    int m_bDefaultDenominator = 0;
    int m_nWorkPrecision = 0;

    // From g_LengthUnit, g_LengthPrecision and g_FractionDefaultDenominator.
    void InitFromSettings();
    // A unit radio clicked: the working precision becomes the unit's preset.
    void ClickUnit(int choice);
    // The list's entry for the working precision (-1 when the list is too short).
    void SelectEntry();

    // The list's entries for the choice: decimals or inch fractions.
    std::vector<std::string> Entries() const;
    bool UsesFractions() const { return m_nChoice == CHOICE_NONE || (m_nChoice == CHOICE_INCH && m_bFraction); }
    bool FractionEnabled() const { return m_nChoice == CHOICE_INCH; }
    bool DependentEnabled() const { return m_nChoice == CHOICE_INCH && m_bFraction; }
    // Unit code and precision of the controls: without a unit radio on, the
    // stored unit and precision stay; without a list entry the unit's preset
    // is taken. Never 0.
    int UnitCode() const;
    int Precision() const;

    // Radios, fraction and default-denominator boxes and the list's entry.
    void Exchange(CDataExchange* pDX);
    // Refills the list, enables the boxes (`dependents` also take these
    // rules) and shows the values in the controls.
    void Show(CDialog& dlg, std::initializer_list<int> dependents) const;
};
