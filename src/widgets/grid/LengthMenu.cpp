// Menu 904's items and the rule that joins a chosen fraction to the typed text.
#include "widgets/grid/LengthMenu.h"

#include "platform/ResourceStrings.h"
#include "settings/CommandIds.h"
#include "settings/ViewSettings.h"

namespace {

constexpr UINT kFirstSixteenth = ID_FRACTION_1_16, kLastSixteenthsItem = ID_FRACTION_2;
constexpr UINT kFirstDecimal = ID_DECIMAL_1_0, kLastDecimal = ID_DECIMAL_0_875;
constexpr UINT kFirstEighth = ID_FRACTION8_1_8, kLastThirtySecond = ID_FRACTION32_31_32;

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
    for (CPopupMenuEntry& entry : LoadResPopupEntries(IDR_LENGTH_MENU, popup))
        items.push_back({entry.m_nId, std::move(entry.m_strText)});
    return items;
}

std::string LengthMenuText(UINT id) {
    if (id == 0) return {};
    for (int p = 0; p < 4; ++p)
        for (const CLengthMenuItem& item : LengthPopupItems(static_cast<ELengthPopup>(p)))
            if (item.m_nId == id) return item.m_strText;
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
    if (point + 1 == current.size()) return current.substr(0, point) + "\"" + text;
    return text;
}

std::vector<CPopupMenuEntry> CurrentLengthPopupEntries() {
    std::vector<CPopupMenuEntry> entries;
    for (const CLengthMenuItem& item : LengthPopupItems(LengthPopupFor(g_LengthUnit, g_LengthPrecision)))
        entries.push_back({item.m_nId, item.m_strText});
    return entries;
}
