/*
 * Converts stored lengths and counts to and from the text typed for them; a rejected text leaves
 * *value untouched.
 */
#include "settings/ui/PageTexts.h"

#include "geometry/LengthUnits.h"
#include "geometry/TextMeasure.h"
#include "platform/NumberText.h"
#include "platform/Rounding.h"
#include "platform/Text.h"

#include <charconv>

std::string SettingLengthText(int value) { return TrimmedFixedText(value / 10000.0); }

int SettingLengthFromText(const std::string& text) { return RoundClamp(ReadLeadingNumber(text) * 10000.0); }

bool ReadPlainInt(const std::string& text, int* value) {
    const int v = LeadingInt(text);
    // "007" reads as 7 and prints as "7", so it is refused.
    if (std::to_string(v) != text) return false;
    *value = AbsClamp(v);
    return true;
}
