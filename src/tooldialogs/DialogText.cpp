// Dialog texts of lengths and numbers.
#include "tooldialogs/DialogText.h"

#include "geometry/LengthUnits.h"
#include "geometry/TextMeasure.h"
#include "model/CurrentUnits.h"
#include "settings/ViewSettings.h"

#include <charconv>
#include <cmath>

std::string DialogLengthText(int length) {
    std::string text = LengthToTextCurrent(length);
    TrimTrailingZeros(text);
    return text;
}

int DialogTextLength(const std::string& text) {
    return TextToLengthCurrent(text);
}

std::string DialogNumberText(double value, int decimals) {
    if (!std::isfinite(value)) value = 0.0;
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    std::string text(buffer, result.ec == std::errc() ? result.ptr : buffer);
    TrimTrailingZeros(text);
    return text;
}

double DialogTextNumber(const std::string& text) {
    std::size_t start = text.find_first_not_of(" \t");
    if (start == std::string::npos) return 0.0;
    if (text[start] == '+') ++start;
    double value = 0.0;
    const auto result = std::from_chars(text.data() + start, text.data() + text.size(), value);
    return result.ec == std::errc() && std::isfinite(value) ? value : 0.0;
}

double StrictTextNumber(const std::string& text) {
    const std::size_t start = text.find_first_not_of(" \t");
    const std::size_t end = text.find_last_not_of(" \t");
    if (start == std::string::npos) return 0.0;
    std::size_t from = start;
    if (text[from] == '+') ++from;
    double value = 0.0;
    const char* last = text.data() + end + 1;
    const auto result = std::from_chars(text.data() + from, last, value);
    return result.ec == std::errc() && result.ptr == last && std::isfinite(value) ? value : 0.0;
}

int StrictTextLength(const std::string& text) {
    // Inch fractions ("3 1/2") are read by the unit's own rules.
    if (g_LengthUnit != kUnitInchFraction && StrictTextNumber(text) == 0.0) return 0;
    return TextToLengthCurrent(text);
}
