// Dialog texts of lengths and numbers.
#include "tooldialogs/DialogText.h"

#include "geometry/LengthUnits.h"
#include "geometry/TextMeasure.h"
#include "model/CurrentUnits.h"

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
