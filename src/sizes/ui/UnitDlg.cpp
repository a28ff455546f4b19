/*
 * Edits the global length unit, precision and denominator default through working members, which
 * OnOK alone writes back. A precision is held as the number of steps per unit: 16 means 1/16 and
 * 1000 means 0.001. OnInitDialog and the click handlers settle the unit, fraction flag and
 * m_nWorkPrecision, then call FillList, which rebuilds the list and derives m_nEntry. UnitCode and
 * Precision turn the choice and the entry back into the stored codes.
 */
#include "sizes/ui/UnitDlg.h"

#include "platform/Rounding.h"
#include "settings/ViewSettings.h"

#include <cmath>

namespace {

// Indexed by EChoice value, so the order must match that enum. The ids are not consecutive.
constexpr int kUnitRadios[] = {IDC_UNIT_CM, IDC_UNIT_MM, IDC_UNIT_INCH, IDC_UNIT_CUN};
constexpr int kFractionEntries = 12;  // 1 .. 1/2048
// This fallback is a denominator, while the decimal one below is a list index (entry 2, "0.01").
constexpr int kFractionFallback = 32;
constexpr int kDecimalFallbackEntry = 2;

// Decimal entries per unit choice: cm 4, mm 3, inch and cun 5.
int DecimalEntryCount(int choice) { return choice == CUnitDlg::CHOICE_CM ? 4 : choice == CUnitDlg::CHOICE_MM ? 3 : 5; }

// True for powers of two from 2 to 2048. 1 is left out because it is also the first decimal step;
// FillList tests for it separately.
bool IsFractionPrecision(int precision) {
    for (int d = 2; d <= 2048; d *= 2)
        if (precision == d) return true;
    return false;
}

}  // namespace

BOOL CUnitDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    switch (g_LengthUnit) {
    // Codes 0 and 1 are both inches, with fractions and with decimals; UnitCode tells them apart
    // again by m_bFraction.
    case 0:
    case 1: m_nChoice = CHOICE_INCH; break;
    case 2: m_nChoice = CHOICE_CM; break;
    case 3: m_nChoice = CHOICE_MM; break;
    case 4: m_nChoice = CHOICE_CUN; break;
    default: m_nChoice = CHOICE_NONE; break;
    }
    m_bFraction = IsFractionPrecision(g_LengthPrecision);
    m_bDefaultDenominator = g_FractionDefaultDenominator != 0;
    m_nWorkPrecision = g_LengthPrecision;
    FillList();
    return TRUE;
}

std::vector<std::string> CUnitDlg::PrecisionEntries() const {
    std::vector<std::string> entries;
    if (UsesFractions()) {
        entries.push_back(std::to_string(1));
        for (int k = 1, d = 2; k < kFractionEntries; ++k, d *= 2) entries.push_back(std::to_string(1) + '/' + std::to_string(d));
        return entries;
    }
    entries.push_back(std::to_string(1));
    // Entry k has k - 1 zeros after the point: k = 3 gives "0.001".
    for (int k = 1; k < DecimalEntryCount(m_nChoice); ++k)
        entries.push_back(std::to_string(0) + '.' + std::string(static_cast<std::size_t>(k - 1), '0') + '1');
    return entries;
}

void CUnitDlg::FillList() {
    const std::vector<std::string> entries = PrecisionEntries();
    if (UsesFractions()) {
        m_nEntry = 5;  // "1/32"
        for (int k = 0, d = 1; k < kFractionEntries; ++k, d *= 2)
            if (d == (IsFractionPrecision(m_nWorkPrecision) || m_nWorkPrecision == 1 ? m_nWorkPrecision : kFractionFallback))
                m_nEntry = k;
    } else {
        // The index is the power of ten: 1000 selects entry 3, and a value that is no listed
        // power, such as 16, falls back to entry 2.
        m_nEntry = kDecimalFallbackEntry;
        for (int k = 0, p = 1; k < 5; ++k, p *= 10)
            if (p == m_nWorkPrecision) m_nEntry = k;
        // A step the short millimetre list lacks leaves no selection.
        if (m_nEntry >= static_cast<int>(entries.size())) m_nEntry = -1;
    }
    if (GetSite()) {
        GetSite()->ResetContent(IDC_UNIT_PRECISION);
        for (const std::string& entry : entries) GetSite()->AddString(IDC_UNIT_PRECISION, entry);
    }
    EnableDlgItem(IDC_UNIT_FRACTION, m_nChoice == CHOICE_INCH);
    EnableDlgItem(IDC_UNIT_DEFAULT_DENOMINATOR, m_nChoice == CHOICE_INCH && m_bFraction);
    // Must follow the refill, since resetting the list drops its selection; this sets m_nEntry
    // again.
    UpdateData(FALSE);
}

void CUnitDlg::OnUnit(int choice) {
    // Reads the check boxes first. The choice is assigned afterwards because the exchange may also
    // set m_nChoice from the radios.
    UpdateData(TRUE);
    m_nChoice = choice;
    switch (choice) {
    case CHOICE_CM:
    case CHOICE_CUN: m_nWorkPrecision = 1000; break;
    case CHOICE_MM: m_nWorkPrecision = 100; break;
    case CHOICE_INCH: m_nWorkPrecision = m_bFraction ? 16 : 100; break;
    default: break;
    }
    FillList();
}

// m_nWorkPrecision stays as it was, so ticking the box at 100 selects 1/32, and clearing it at 16
// selects 0.01.
void CUnitDlg::OnFraction() {
    UpdateData(TRUE);
    FillList();
}

int CUnitDlg::UnitCode() const {
    switch (m_nChoice) {
    case CHOICE_CM: return 2;
    case CHOICE_MM: return 3;
    case CHOICE_INCH: return m_bFraction ? 0 : 1;
    case CHOICE_CUN: return 4;
    default: return g_LengthUnit;
    }
}

int CUnitDlg::Precision() const {
    // Without a unit or an entry the stored precision stays: never 0.
    if (m_nChoice == CHOICE_NONE || m_nEntry < 0) return g_LengthPrecision;
    // Reverses FillList's search: fraction entry 4 gives 1 << 4 = 16, and decimal entry 3 gives
    // 1000.
    if (UnitCode() == 0) return 1 << m_nEntry;
    return RoundClamp(std::pow(10.0, m_nEntry));
}

void CUnitDlg::DoDataExchange(CDataExchange* pDX) {
    for (int k = 0; k < 4; ++k) {
        int on = m_nChoice == k;
        DDX_Check(pDX, kUnitRadios[k], on);
        // When saving, DDX_Check has just overwritten `on` with the radio's state. If no radio is
        // checked, m_nChoice keeps its value.
        if (pDX->m_bSaveAndValidate && on) m_nChoice = k;
    }
    DDX_Check(pDX, IDC_UNIT_FRACTION, m_bFraction);
    DDX_Check(pDX, IDC_UNIT_DEFAULT_DENOMINATOR, m_bDefaultDenominator);
    DDX_CBIndex(pDX, IDC_UNIT_PRECISION, m_nEntry);
}

void CUnitDlg::OnOK() {
    // A failed exchange leaves the globals unchanged and the dialog open.
    if (!UpdateData(TRUE)) return;
    g_FractionDefaultDenominator = m_bDefaultDenominator != 0;
    g_LengthUnit = UnitCode();
    g_LengthPrecision = Precision();
    EndDialog(IDOK);
}
