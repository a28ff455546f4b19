// Menu 904's items and the rule that joins a chosen fraction to the typed text.
#include "widgets/LengthMenu.h"

#include "settings/ViewSettings.h"

#include <numeric>

namespace {

// The ranges must match the number of items the builders below make, since ids are handed out by
// counting up from the first of each range.
constexpr UINT kFirstSixteenth = 24626, kLastSixteenthsItem = 24643;
constexpr UINT kFirstDecimal = 24644, kLastDecimal = 24662;
constexpr UINT kFirstEighth = 24663, kLastEighth = 24669;
constexpr UINT kFirstThirtySecond = 24670, kLastThirtySecond = 24700;

// Fractions are reduced by their common divisor: k = 6 gives 3/8. The fifteen of them take 24626
// to 24640, and the three whole and mixed lengths take 24641 to 24643. The separator has id 0 and
// uses up no number.
std::vector<CLengthMenuItem> MakeSixteenths() {
    std::vector<CLengthMenuItem> items;
    UINT id = kFirstSixteenth;
    for (int k = 1; k < 16; ++k) {
        const int g = std::gcd(k, 16);
        items.push_back({id++, std::to_string(k / g) + "/" + std::to_string(16 / g)});
    }
    items.push_back({0, ""});
    items.push_back({id++, "1"});
    items.push_back({id++, "1\"1/2"});
    items.push_back({id++, "2"});
    return items;
}

std::vector<CLengthMenuItem> MakeDecimals() {
    std::vector<CLengthMenuItem> items;
    UINT id = kFirstDecimal;
    for (const char* t : {"1.0", "1.5", "2.0", "2.5", "3.0", "3.5", "4.0", "4.5", "5.0"}) items.push_back({id++, t});
    items.push_back({0, ""});
    for (const char* t : {"0.1", "0.125", "0.2", "0.25", "0.3", "0.375", "0.4", "0.5", "0.75", "0.875"})
        items.push_back({id++, t});
    return items;
}

// The id follows from the numerator: with eighths, k = 4 gives 24666 and the text "1/2".
std::vector<CLengthMenuItem> MakeFractions(UINT first, int denominator) {
    std::vector<CLengthMenuItem> items;
    for (int k = 1; k < denominator; ++k) {
        const int g = std::gcd(k, denominator);
        items.push_back({first + static_cast<UINT>(k - 1), std::to_string(k / g) + "/" + std::to_string(denominator / g)});
    }
    return items;
}

bool IsFractionCommand(UINT id) {
    // Eighths and thirty-seconds have adjoining ids, so one range covers both.
    return (id >= kFirstSixteenth && id <= kLastSixteenthsItem) || (id >= kFirstEighth && id <= kLastThirtySecond);
}

}  // namespace

ELengthPopup LengthPopupFor(int unit, int precision) {
    if (unit != 0) return LENGTH_POPUP_DECIMAL;
    if (precision == 2 || precision == 4 || precision == 8) return LENGTH_POPUP_EIGHTHS;
    if (precision == 16) return LENGTH_POPUP_SIXTEENTHS;
    // Every other precision, 1 and 32 among them, gets the finest fractions.
    return LENGTH_POPUP_THIRTYSECONDS;
}

const std::vector<CLengthMenuItem>& LengthPopupItems(ELengthPopup popup) {
    // Indexed by ELengthPopup, so the order here must follow the enumerator values.
    static const std::vector<CLengthMenuItem> popups[4] = {MakeSixteenths(), MakeDecimals(),
                                                           MakeFractions(kFirstEighth, 8),
                                                           MakeFractions(kFirstThirtySecond, 32)};
    return popups[popup];
}

std::string LengthMenuText(UINT id) {
    // Id 0 is ruled out because the separators carry it.
    for (int p = 0; p < 4; ++p)
        for (const CLengthMenuItem& item : LengthPopupItems(static_cast<ELengthPopup>(p)))
            if (item.m_nId == id && id != 0) return item.m_strText;
    return {};
}

std::string ApplyLengthMenuCommand(UINT id, const std::string& current) {
    const std::string text = LengthMenuText(id);
    if (text.empty()) return current;
    // A decimal replaces whatever was typed.
    if (id >= kFirstDecimal && id <= kLastDecimal) return text;
    if (!IsFractionCommand(id)) return current;
    const std::size_t point = current.find('.');
    if (point == std::string::npos) {
        // Whole inches (12") or feet (12') typed: the fraction follows them.
        for (char mark : {'"', '\''}) {
            // Only a mark that ends the text counts: 5'6" becomes 5'6"1/2, while in 12"3 the mark
            // is followed by a digit and the fraction replaces the text.
            const std::size_t at = current.find(mark);
            if (at != std::string::npos && at + 1 == current.size()) return current + text;
        }
        return text;
    }
    // A final point stands for whole inches, so "12." with 1/2 becomes 12"1/2; "12.5" is replaced
    // by 1/2.
    if (point + 1 == current.size()) return current.substr(0, point) + "\"" + text;
    return text;
}

std::vector<CPopupMenuEntry> CurrentLengthPopupEntries() {
    std::vector<CPopupMenuEntry> entries;
    for (const CLengthMenuItem& item : LengthPopupItems(LengthPopupFor(g_LengthUnit, g_LengthPrecision)))
        entries.push_back({item.m_nId, item.m_strText});
    return entries;
}
