// Menu 904's items and the rule that joins a chosen fraction to the typed text.
#include "widgets/grid/LengthMenu.h"

#include "platform/ResourceStrings.h"
#include "settings/CommandIds.h"
#include "settings/ViewSettings.h"

#include <iterator>
#include <numeric>

namespace {

// The text of a command is worked out from its distance to the first id of its run, so the ids
// within a run must stay consecutive and in the order of their values.
constexpr UINT kFirstSixteenth = ID_FRACTION_1_16, kLastSixteenthsItem = ID_FRACTION_2;
constexpr UINT kFirstDecimal = ID_DECIMAL_1_0, kLastDecimal = ID_DECIMAL_0_875;
constexpr UINT kFirstEighth = ID_FRACTION8_1_8, kLastThirtySecond = ID_FRACTION32_31_32;

// The second range spans the eighths and the thirty-seconds in one go. An id lying between those
// two runs would pass here, but ApplyLengthMenuCommand has already dropped it for its empty text.
bool IsFractionCommand(UINT id) {
    return (id >= kFirstSixteenth && id <= kLastSixteenthsItem) || (id >= kFirstEighth && id <= kLastThirtySecond);
}

}  // namespace

ELengthPopup LengthPopupFor(int unit, int precision) {
    if (unit != 0) return LENGTH_POPUP_DECIMAL;
    if (precision == 2 || precision == 4 || precision == 8) return LENGTH_POPUP_EIGHTHS;
    if (precision == 16) return LENGTH_POPUP_SIXTEENTHS;
    return LENGTH_POPUP_THIRTYSECONDS;
}

std::vector<CLengthMenuItem> LengthPopupItems(ELengthPopup popup) {
    // The captions come from the language library's menu 904, whose pop-ups
    // stand in ELengthPopup's order.
    std::vector<CLengthMenuItem> items;
    // The entry is a non-const reference so that its caption can be moved into the item.
    for (CPopupMenuEntry& entry : LoadResPopupEntries(IDR_LENGTH_MENU, popup))
        items.push_back({entry.m_nId, std::move(entry.m_strText)});
    return items;
}

std::string LengthMenuText(UINT id) {
    // What an item enters is fixed by its id, whatever its caption reads in
    // a language ("3/ 8" or "¼" would be no length).
    const auto fraction = [](UINT k, UINT d) {
        // Reduces to lowest terms: 6 of 16 has the divisor 2 and gives "3/8". Callers pass k from
        // 1 up.
        const UINT g = std::gcd(k, d);
        return std::to_string(k / g) + "/" + std::to_string(d / g);
    };
    static constexpr const char* kDecimals[] = {"1.0", "1.5",   "2.0", "2.5",  "3.0", "3.5", "4.0",
                                                "4.5", "5.0",   "0.1", "0.125", "0.2", "0.25", "0.3",
                                                "0.375", "0.4", "0.5", "0.75", "0.875"};
    // An id added to the decimal run without a text stops the build here; the order of the texts
    // is not checked.
    static_assert(std::size(kDecimals) == kLastDecimal - kFirstDecimal + 1);
    // Stops short of the whole inch, which fraction() would write as "1/1".
    if (id >= kFirstSixteenth && id < ID_FRACTION_1) return fraction(id - kFirstSixteenth + 1, 16);
    if (id == ID_FRACTION_1) return "1";
    // The double quote parts whole inches from the fraction, the same form ApplyLengthMenuCommand
    // builds.
    if (id == ID_FRACTION_1_1_2) return "1\"1/2";
    if (id == kLastSixteenthsItem) return "2";
    if (id >= kFirstDecimal && id <= kLastDecimal) return kDecimals[id - kFirstDecimal];
    if (id >= kFirstEighth && id <= ID_FRACTION8_7_8) return fraction(id - kFirstEighth + 1, 8);
    if (id >= ID_FRACTION32_1_32 && id <= kLastThirtySecond) return fraction(id - ID_FRACTION32_1_32 + 1, 32);
    return {};
}

std::string ApplyLengthMenuCommand(UINT id, const std::string& current) {
    const std::string text = LengthMenuText(id);
    if (text.empty()) return current;
    if (id >= kFirstDecimal && id <= kLastDecimal) return text;
    if (!IsFractionCommand(id)) return current;
    const std::size_t point = current.find('.');
    if (point == std::string::npos) {
        // Whole inches (12") or feet (12') typed: the fraction follows them.
        for (char mark : {'"', '\''}) {
            const std::size_t at = current.find(mark);
            if (at != std::string::npos && at + 1 == current.size()) return current + text;
        }
        return text;
    }
    // A point at the end stands for whole inches: "12." with "3/8" becomes 12"3/8. With digits
    // after the point, as in "12.5", the fraction replaces everything.
    if (point + 1 == current.size()) return current.substr(0, point) + "\"" + text;
    return text;
}

std::vector<CPopupMenuEntry> CurrentLengthPopupEntries() {
    std::vector<CPopupMenuEntry> entries;
    // Unit and precision are read at each call, so a changed setting shows in the next menu.
    for (const CLengthMenuItem& item : LengthPopupItems(LengthPopupFor(g_LengthUnit, g_LengthPrecision)))
        entries.push_back({item.m_nId, item.m_strText});
    return entries;
}
