// The unit twins' shared rules: initial values, presets, list entries and
// the unit code and precision stored on OK.
#include "settings/ui/UnitChoice.h"

#include "platform/Rounding.h"
#include "settings/ViewSettings.h"

#include <cmath>

namespace {

// In the order of EChoice, so the loop index in Exchange is also the choice.
constexpr int kUnitRadios[] = {IDC_UNIT_CM, IDC_UNIT_MM, IDC_UNIT_INCH, IDC_UNIT_CUN};
constexpr int kFractionEntries = 12;  // 1 .. 1/2048
constexpr int kFractionFallback = 5;  // "1/32"
constexpr int kDecimalFallback = 2;   // the third entry
constexpr int kNoUnitPrecision = 100;

// Decimal entries per unit choice: cm 4, mm 3, inch and cun 5.
int DecimalEntryCount(int choice) {
    return choice == CUnitChoice::CHOICE_CM ? 4 : choice == CUnitChoice::CHOICE_MM ? 3 : 5;
}

// Accepts the powers of two from 2 to 2048. 1 is left out because it is the first entry of both
// lists.
bool IsFractionPrecision(int precision) {
    for (int d = 2; d <= 2048; d *= 2)
        if (precision == d) return true;
    return false;
}

// The precision is the number of steps per unit: 16 means 1/16, 100 means 0.01.
int PresetPrecision(int choice, bool fraction) {
    switch (choice) {
    case CUnitChoice::CHOICE_MM: return 100;
    case CUnitChoice::CHOICE_INCH: return fraction ? 16 : 100;
    default: return 1000;  // cm, cun
    }
}

}  // namespace

void CUnitChoice::InitFromSettings() {
    switch (g_LengthUnit) {
    case 0:
    case 1: m_nChoice = CHOICE_INCH; break;
    case 2: m_nChoice = CHOICE_CM; break;
    case 3: m_nChoice = CHOICE_MM; break;
    case 4: m_nChoice = CHOICE_CUN; break;
    default: m_nChoice = CHOICE_NONE; break;
    }
    // The fraction box follows the precision, not the unit code: 16 turns it on, 100 turns it off.
    m_bFraction = IsFractionPrecision(g_LengthPrecision);
    m_bDefaultDenominator = g_FractionDefaultDenominator != 0;
    m_nWorkPrecision = g_LengthPrecision;
    SelectEntry();
}

void CUnitChoice::ClickUnit(int choice) {
    m_nChoice = choice;
    // With the fraction box on, inch gives 16, otherwise 100; cm gives 1000 either way.
    if (choice != CHOICE_NONE) m_nWorkPrecision = PresetPrecision(choice, m_bFraction != 0);
    SelectEntry();
}

// Leaves the working precision alone, so switching the fraction box back and forth loses nothing:
// at 100 the fraction list falls back to 1/32, and the decimal list then finds 0.01 again.
void CUnitChoice::SelectEntry() {
    if (UsesFractions()) {
        m_nEntry = kFractionFallback;
        for (int k = 0, d = 1; k < kFractionEntries; ++k, d *= 2)
            if (d == m_nWorkPrecision) m_nEntry = k;
        return;
    }
    // Tries 1, 10, 100, 1000 and 10000, so 1000 selects entry 3. In millimetres, whose list has
    // three entries, that becomes -1 and Precision takes the preset 100.
    m_nEntry = kDecimalFallback;
    for (int k = 0, p = 1; k < 5; ++k, p *= 10)
        if (p == m_nWorkPrecision) m_nEntry = k;
    // A step the short millimetre list lacks leaves no selection.
    if (m_nEntry >= DecimalEntryCount(m_nChoice)) m_nEntry = -1;
}

std::vector<std::string> CUnitChoice::Entries() const {
    std::vector<std::string> entries{"1"};
    if (UsesFractions()) {
        for (int k = 1, d = 2; k < kFractionEntries; ++k, d *= 2) entries.push_back("1/" + std::to_string(d));
        return entries;
    }
    // k - 1 zeros follow the point, so k = 3 gives 0.001.
    for (int k = 1; k < DecimalEntryCount(m_nChoice); ++k)
        entries.push_back("0." + std::string(static_cast<std::size_t>(k - 1), '0') + '1');
    return entries;
}

int CUnitChoice::UnitCode() const {
    switch (m_nChoice) {
    case CHOICE_CM: return 2;
    case CHOICE_MM: return 3;
    // The fraction box picks between the two inch codes and is ignored for the other units.
    case CHOICE_INCH: return m_bFraction ? 0 : 1;
    case CHOICE_CUN: return 4;
    default: return g_LengthUnit;
    }
}

int CUnitChoice::Precision() const {
    if (m_nChoice == CHOICE_NONE) return g_LengthPrecision > 0 ? g_LengthPrecision : kNoUnitPrecision;
    const int entries = static_cast<int>(Entries().size());
    // Covers an empty selection and an index left from a longer list.
    if (m_nEntry < 0 || m_nEntry >= entries) return PresetPrecision(m_nChoice, m_bFraction != 0);
    // Code 0 is the fraction list, where entry 4 means 1 << 4 = 16; in the decimal list entry 3
    // means 1000.
    if (UnitCode() == 0) return 1 << m_nEntry;
    return RoundClamp(std::pow(10.0, m_nEntry));
}

void CUnitChoice::Exchange(CDataExchange* pDX) {
    // Reading starts from no choice, so all radios off gives CHOICE_NONE instead of keeping the
    // old unit.
    int chosen = pDX->m_bSaveAndValidate ? CHOICE_NONE : m_nChoice;
    for (int k = 0; k < 4; ++k) {
        int on = m_nChoice == k;
        DDX_Check(pDX, kUnitRadios[k], on);
        if (on) chosen = k;
    }
    // Without controls (members are the truth) the choice stays.
    if (pDX->Site()) m_nChoice = chosen;
    DDX_Check(pDX, IDC_UNIT_FRACTION, m_bFraction);
    DDX_Check(pDX, IDC_UNIT_DEFAULT_DENOMINATOR, m_bDefaultDenominator);
    DDX_CBIndex(pDX, IDC_UNIT_PRECISION, m_nEntry);
}

// The list is refilled before UpdateData(FALSE), because the entry can be selected only once its
// strings exist. The dialog's DoDataExchange has to call Exchange for the values to reach the
// controls.
void CUnitChoice::Show(CDialog& dlg, std::initializer_list<int> dependents) const {
    if (CDialogSite* site = dlg.GetSite()) {
        site->ResetContent(IDC_UNIT_PRECISION);
        for (const std::string& entry : Entries()) site->AddString(IDC_UNIT_PRECISION, entry);
    }
    dlg.EnableDlgItem(IDC_UNIT_FRACTION, FractionEnabled());
    dlg.EnableDlgItem(IDC_UNIT_DEFAULT_DENOMINATOR, DependentEnabled());
    for (int id : dependents) dlg.EnableDlgItem(id, DependentEnabled());
    dlg.UpdateData(FALSE);
}
