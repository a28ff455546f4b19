// The length pop-up of menu 904 that length edits (and the grid's length
// cells) offer on the right button: which of its four pop-ups the current unit
// and precision choose, the text of each command, and how a chosen fraction
// or decimal combines with the text already typed. No Qt here.
#pragma once

#include "platform/PopupMenu.h"
#include "platform/Types.h"

#include <string>
#include <vector>

constexpr UINT IDR_LENGTH_MENU = 904;

// The pop-ups of menu 904.
enum ELengthPopup : int {
    LENGTH_POPUP_SIXTEENTHS = 0,    // "FractionData"
    LENGTH_POPUP_DECIMAL = 1,       // "DecimalData"
    LENGTH_POPUP_EIGHTHS = 2,       // "FractionData1/8"
    LENGTH_POPUP_THIRTYSECONDS = 3  // "FractionData1/32"
};

// Every unit but inch fractions (0) gets the decimals; inch fractions by the
// precision (the fraction denominator): 2, 4, 8 eighths, 16 sixteenths,
// anything else thirty-seconds.
ELengthPopup LengthPopupFor(int unit, int precision);

struct CLengthMenuItem {
    UINT m_nId;        // 0: a separator
    std::string m_strText;
};
// The items of one pop-up in menu order, from menu 904 of the language
// library (empty when it has none).
std::vector<CLengthMenuItem> LengthPopupItems(ELengthPopup popup);
// The pop-up the current unit and precision choose, as menu entries.
std::vector<CPopupMenuEntry> CurrentLengthPopupEntries();
// The text a command enters, fixed by its id whatever the caption reads
// ("3/8" for ID_FRACTION_3_8, "1\"1/2" for ID_FRACTION_1_1_2); empty for an id of no item.
std::string LengthMenuText(UINT id);
// The edit's new text after the command on its current text: a decimal
// replaces it; a fraction follows whole inches typed as 12" or 12' or 12.
// (the point becomes a double quote) and replaces anything else. The text is
// unchanged for an id of no item.
std::string ApplyLengthMenuCommand(UINT id, const std::string& current);
