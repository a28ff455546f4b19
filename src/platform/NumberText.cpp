/*
 * Formats doubles through std::to_chars, which ignores the locale, after spelling out nan and
 * infinity by hand. TrimmedFixedText builds on FixedText, while GeneralText stands alone.
 */
#include "platform/NumberText.h"

#include <charconv>
#include <cmath>

std::string FixedText(double v, int precision, int width) {
    std::string s;
    if (std::isnan(v)) {
        s = std::signbit(v) ? "-nan" : "nan";
    } else if (std::isinf(v)) {
        s = v < 0 ? "-inf" : "inf";
    } else {
        char buf[400];  // the largest double has 309 digits before the point
        // A negative precision means 6, as in printf. At the largest magnitude the sign, 309
        // digits and the point leave 89 bytes for decimals.
        const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, precision < 0 ? 6 : precision);
        s.assign(buf, r.ptr);
    }
    if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<std::size_t>(width) - s.size(), ' ');
    return s;
}

std::string TrimmedFixedText(double v, int precision) {
    std::string s = FixedText(v, precision);
    // Without a point the zeros belong to the integer, so "100" must stay whole.
    if (s.find('.') == std::string::npos) return s;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
}

std::string GeneralText(double v) {
    if (std::isnan(v)) return std::signbit(v) ? "-nan" : "nan";
    if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 6);
    return std::string(buf, r.ptr);
}
