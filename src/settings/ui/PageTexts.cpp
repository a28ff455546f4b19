#include "settings/ui/PageTexts.h"

#include "geometry/LengthUnits.h"
#include "geometry/TextMeasure.h"
#include "platform/Rounding.h"
#include "platform/Text.h"

#include <charconv>

std::string FixedText(double value) {
    char buf[400];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 6);
    std::string text = ec == std::errc() ? std::string(buf, end) : std::string("0");
    TrimTrailingZeros(text);
    return text;
}

std::string SettingLengthText(int value) { return FixedText(value / 10000.0); }

int SettingLengthFromText(const std::string& text) { return RoundClamp(ReadLeadingNumber(text) * 10000.0); }

bool ReadPlainInt(const std::string& text, int* value) {
    const int v = LeadingInt(text);
    if (std::to_string(v) != text) return false;
    *value = AbsClamp(v);
    return true;
}
