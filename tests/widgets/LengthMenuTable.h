// Menu 904 as the language library gives it (the shipped files' own menu is
// checked against the same captions by the application's language tests),
// for tests that pop the length menu up without the library.
#pragma once

#include "platform/ResourceStrings.h"

#include <numeric>
#include <string>
#include <vector>

inline CMenuEntry LengthTestPopup(const std::string& name, UINT first, const std::vector<std::string>& texts) {
    CMenuEntry popup{CMenuEntry::Popup, 0, name, {}};
    UINT id = first;
    for (const std::string& text : texts) {
        if (text.empty()) popup.m_children.push_back({CMenuEntry::Separator, 0, "", {}});
        else popup.m_children.push_back({CMenuEntry::Command, id++, text, {}});
    }
    return popup;
}

inline std::vector<std::string> LengthTestFractions(int denominator) {
    std::vector<std::string> texts;
    for (int k = 1; k < denominator; ++k) {
        const int g = std::gcd(k, denominator);
        texts.push_back(std::to_string(k / g) + "/" + std::to_string(denominator / g));
    }
    return texts;
}

// A string table holding menu 904: sixteenths, decimals, eighths, thirty-seconds.
inline CStringTable LengthMenuTable() {
    std::vector<std::string> sixteenths = LengthTestFractions(16);
    sixteenths.insert(sixteenths.end(), {"", "1", "1\"1/2", "2"});
    const std::vector<std::string> decimals = {"1.0", "1.5", "2.0", "2.5", "3.0", "3.5", "4.0", "4.5", "5.0", "",
                                               "0.1", "0.125", "0.2", "0.25", "0.3", "0.375", "0.4", "0.5", "0.75",
                                               "0.875"};
    CStringTable table;
    table.SetMenu(904, {LengthTestPopup("FractionData", 24626, sixteenths),
                        LengthTestPopup("DecimalData", 24644, decimals),
                        LengthTestPopup("FractionData1/8", 24663, LengthTestFractions(8)),
                        LengthTestPopup("FractionData1/32", 24670, LengthTestFractions(32))});
    return table;
}
