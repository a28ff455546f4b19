/*
 * Turns the raw bytes of a file's lines into trimmed texts, keys, integers and doubles, without
 * looking at the process locale. The functions hold no state and can be called in any order. The
 * case-blind comparisons all go through Upper, and the ratio reader goes through ParseNumber. Bad
 * input raises no error here: a text without a number gives 0, and an infinite or NaN result is
 * passed on to the caller.
 */
#include "exchange/ASTMText.h"

#include <charconv>
#include <climits>
#include <cmath>

namespace astm {

namespace {
char UpperByte(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
}  // namespace

std::string Trim(const std::string& s) {
    // A text of blanks only moves b up to e, so the second loop does not run and the result is
    // empty.
    std::size_t b = 0, e = s.size();
    while (b < e && IsBlankByte(s[b])) ++b;
    while (e > b && IsBlankByte(s[e - 1])) --e;
    return s.substr(b, e - b);
}

std::string Upper(const std::string& s) {
    std::string out = s;
    for (char& c : out) c = UpperByte(c);
    return out;
}

bool SplitKeyValue(const std::string& text, std::string* key, std::string* value) {
    const std::string trimmed = Trim(text);
    const std::size_t colon = trimmed.find(':');
    if (colon == std::string::npos) return false;
    *key = Upper(trimmed.substr(0, colon));
    *value = trimmed.substr(colon + 1);
    return true;
}

bool EqualsNoCase(const std::string& a, const std::string& b) { return a.size() == b.size() && Upper(a) == Upper(b); }

bool ContainsNoCase(const std::string& text, const std::string& part) {
    // An empty part is found at position 0, so it counts as contained.
    return Upper(text).find(Upper(part)) != std::string::npos;
}

bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

int GroupCode(std::string_view line) {
    std::size_t i = 0;
    while (i < line.size() && IsBlankByte(line[i])) ++i;
    bool negative = false;
    if (i < line.size() && (line[i] == '+' || line[i] == '-')) negative = line[i++] == '-';
    long long v = 0;
    for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i) {
        v = v * 10 + (line[i] - '0');
        // Once past INT_MAX, v is set back to INT_MAX + 1 at each further digit, so a long row of
        // digits cannot overflow v. Negated, that value is exactly INT_MIN.
        if (v > INT_MAX) v = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) v = -v;
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

double ParseNumber(const std::string& text, std::size_t* consumed) {
    std::size_t i = 0;
    while (i < text.size() && IsBlankByte(text[i])) ++i;
    std::size_t start = i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    double v = 0.0;
    const char* first = text.data() + i;
    const char* last = text.data() + text.size();
    // Most numbers in a file are short decimals: up to 15 digits make an
    // exact integer and the divisor an exact power of ten, so one division
    // rounds as from_chars would. Anything else (an exponent, more digits,
    // no digits) goes to from_chars.
    {
        static constexpr double kTens[16] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                             1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        const char* p = first;
        unsigned long long digits = 0;
        int count = 0, fraction = 0;
        // A long row of digits may wrap this unsigned value, which is harmless: count then exceeds
        // 15 and the result is not used.
        for (; p < last && *p >= '0' && *p <= '9'; ++p, ++count) digits = digits * 10 + static_cast<unsigned>(*p - '0');
        if (p < last && *p == '.')
            for (++p; p < last && *p >= '0' && *p <= '9'; ++p, ++count, ++fraction)
                digits = digits * 10 + static_cast<unsigned>(*p - '0');
        if (count > 0 && count <= 15 && (p == last || (*p != 'e' && *p != 'E'))) {
            // "12.50" gives digits 1250 and fraction 2, so 1250 / 100 = 12.5. fraction never
            // exceeds count, which keeps the index within the table.
            v = static_cast<double>(digits) / kTens[fraction];
            if (consumed) *consumed = static_cast<std::size_t>(p - text.data());
            return negative ? -v : v;
        }
    }
    const auto r = std::from_chars(first, last, v, std::chars_format::general);
    if (r.ec == std::errc::invalid_argument || r.ptr == first) {
        // Zero tells the caller that no number was found, even when blanks or a sign were skipped.
        if (consumed) *consumed = 0;
        (void)start;
        return 0.0;
    }
    if (r.ec == std::errc::result_out_of_range) {
        // A magnitude beyond double: infinite, or a value too small to matter.
        bool big = false;
        // from_chars leaves v unchanged when out of range, so the text decides: "1e999" is big,
        // "1e-999" is not.
        for (const char* p = first; p < r.ptr; ++p)
            if (*p == 'e' || *p == 'E') big = p + 1 < r.ptr && p[1] != '-';
        if (!big) {
            std::size_t digitsBeforePoint = 0;
            for (const char* p = first; p < r.ptr && *p >= '0' && *p <= '9'; ++p) ++digitsBeforePoint;
            // Without a positive exponent, only a long integer part can pass the largest double,
            // about 1.8e308.
            big = digitsBeforePoint > 300;
        }
        v = big ? HUGE_VAL : 0.0;
    }
    if (consumed) *consumed = static_cast<std::size_t>(r.ptr - text.data());
    return negative ? -v : v;
}

double ParseRatio(const std::string& text) {
    const std::size_t slash = text.find('/');
    if (slash == std::string::npos) return ParseNumber(text);
    const double a = ParseNumber(text.substr(0, slash));
    // Reading stops at the first byte that is no part of the number, so "1/2/3" gives 1 / 2 = 0.5.
    const double b = ParseNumber(text.substr(slash + 1));
    // b = 0 gives an infinite or NaN factor, which the caller refuses.
    return a / b;
}

std::string FileNamePart(const std::string& path) {
    const std::size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string StemOf(const std::string& fileName) {
    const std::size_t dot = fileName.rfind('.');
    // "a.b.dxf" gives "a.b", while ".rul" stays whole. Take the folders off first with
    // FileNamePart, since a dot in a folder name would count too.
    return (dot == std::string::npos || dot == 0) ? fileName : fileName.substr(0, dot);
}

}  // namespace astm
