// Length and area text in the display units, and typed lengths back into model
// units. Formatting goes through std::to_chars and parsing through strtod_l in
// the "C" locale: the program runs with Qt's process locale, which may use a
// decimal comma, and stored texts and typed values must not depend on it.
#include "geometry/LengthUnits.h"

#include "geometry/PointsLines.h"
#include "geometry/TextMeasure.h"
#include "platform/NumberText.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>

namespace {

constexpr double kMmPerInch = 25.4;
constexpr double kMmPerCm = 10;
// A shi cun is 1000 / 30 mm.
constexpr double kMmPerMetre = 1000;
constexpr double kCunPerMetre = 30;

locale_t CLocale() {
    static const locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return loc;
}

// Decimals for a decimal-form precision, -1 for any other precision.
int DecimalsOf(int precision) {
    switch (precision) {
        case 1: return 0;
        case 10: return 1;
        case 100: return 2;
        case 1000: return 3;
        case 10000: return 4;
        default: return -1;
    }
}

// "%-.Nf" of the value without trailing zeros (and without a bare point).
std::string DecimalText(double value, int precision) {
    const int decimals = DecimalsOf(precision);
    if (decimals < 0) return {};
    return TrimmedFixedText(value, decimals);
}

double ToInches(long long length, int u) { return static_cast<double>(length) / u / kMmPerInch; }

std::string FractionInchText(long long length, int u, int precision) {
    if (precision < 1) return {};
    const double d = ToInches(length, u);
    long long whole = static_cast<long long>(std::trunc(d));  // |d| < 2^63 / 25.4 for u >= 1
    const int n = static_cast<int>(std::floor(precision * std::fabs(d - whole) + 0.5));
    int num = 0, den = 1;
    if (n == precision) {
        whole += length >= 0 ? 1 : -1;  // the fraction rounds up to a whole inch
    } else {
        const int g = n == 0 ? 1 : Gcd(n, precision);
        num = n / g;
        den = precision / g;
    }
    std::string text;
    if (whole != 0) {
        text = std::to_string(whole);
        if (num != 0) text += '"';
    } else if (num == 0) {
        text = "0";
    } else if (length < 0) {
        text = "-";
    }
    if (num != 0) text += std::to_string(num) + "/" + std::to_string(den);
    return text;
}

std::string RemoveBlanks(const std::string& text) {
    std::string s;
    for (char ch : text)
        if (ch != ' ') s += ch;
    return s;
}

bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

// A run of digits: its text and its value. Numbers that do not fit an int are
// refused where they are used as integers (typed inch text overflowing).
struct DigitRun {
    std::string digits;
    long long value = 0;
    bool fits = true;
    bool Empty() const { return digits.empty(); }
};

DigitRun ReadDigits(const std::string& s, std::size_t& i) {
    DigitRun run;
    while (i < s.size() && IsDigit(s[i])) {
        run.digits += s[i];
        if (run.fits) {
            run.value = run.value * 10 + (s[i] - '0');
            if (run.value > INT_MAX) run.fits = false;
        }
        ++i;
    }
    return run;
}

// The rest of the text from i must be one or more digits and nothing else:
// the denominator. 0 when it is not, when it is zero or when it overflows.
long long ReadDenominator(const std::string& s, std::size_t i) {
    const DigitRun den = ReadDigits(s, i);
    if (den.Empty() || i != s.size() || !den.fits) return 0;
    return den.value;
}

bool IsInchMark(char ch) { return ch == '"' || ch == '\'' || ch == '.'; }

}  // namespace

double ReadLeadingNumber(const std::string& text) {
    const double v = strtod_l(text.c_str(), nullptr, CLocale());
    return std::isnan(v) ? 0.0 : v;
}

std::string CmToText(long long length, int u, int precision) {
    if (u < 1) return {};
    return DecimalText(static_cast<double>(length) / u / kMmPerCm, precision);
}

std::string MmToText(long long length, int u, int precision) {
    if (u < 1) return {};
    return DecimalText(static_cast<double>(length) / u, precision);
}

std::string CunToText(long long length, int u, int precision) {
    if (u < 1) return {};
    return DecimalText(static_cast<double>(length) / u / kMmPerMetre * kCunPerMetre, precision);
}

std::string InchToText(long long length, int u, int unit, int precision) {
    if (u < 1) return {};
    if (unit == kUnitInchDecimal) return DecimalText(ToInches(length, u), precision);
    return FractionInchText(length, u, precision);
}

std::string LengthToText(int length, int u, int unit, int precision) {
    return LengthToTextLong(length, u, unit, precision);
}

std::string LengthToTextLong(long long length, int u, int unit, int precision) {
    switch (unit) {
        case kUnitInchFraction:
        case kUnitInchDecimal: return InchToText(length, u, unit, precision);
        case kUnitCm: return CmToText(length, u, precision);
        case kUnitMm: return MmToText(length, u, precision);
        case kUnitCun: return CunToText(length, u, precision);
        default: return {};
    }
}

std::string AreaToText(double area, int u, int unit, int precision) {
    if (u < 1) return {};
    double a = area / u;
    switch (unit) {
        case kUnitInchFraction:
        case kUnitInchDecimal: a = a / kMmPerInch; break;
        case kUnitCm: a = a / kMmPerCm; break;
        case kUnitMm: break;
        case kUnitCun: a = a / kMmPerMetre * kCunPerMetre; break;
        default: return {};
    }
    // LengthToText applies the unit's factor a second time: square units.
    return LengthToText(RoundClamp(a), u, unit, precision);
}

double ParseInchText(const std::string& text, int fractionOption, int defaultDenominator) {
    const std::string s = RemoveBlanks(text);
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && s[i] == '-') {
        negative = true;
        ++i;
    } else if (i < s.size() && s[i] == '+') {
        ++i;
    }
    const DigitRun first = ReadDigits(s, i);
    if (first.Empty() || !first.fits) return 0.0;
    const double sign = negative ? -1.0 : 1.0;
    if (i == s.size()) return sign * static_cast<double>(first.value);

    if (s[i] == '/') {
        const long long den = ReadDenominator(s, i + 1);
        if (den == 0) return 0.0;
        return sign * static_cast<double>(first.value) / static_cast<double>(den);
    }
    if (!IsInchMark(s[i])) return 0.0;
    ++i;
    const double whole = static_cast<double>(first.value);
    if (i == s.size()) return sign * whole;
    const DigitRun num = ReadDigits(s, i);
    if (num.Empty()) return 0.0;
    if (i == s.size()) {
        if (!fractionOption) return sign * (whole + ReadLeadingNumber("0." + num.digits));
        if (!num.fits || defaultDenominator < 1) return 0.0;
        return sign * (whole + static_cast<double>(num.value) / defaultDenominator);
    }
    if (!num.fits || s[i] != '/') return 0.0;
    const long long den = ReadDenominator(s, i + 1);
    if (den == 0) return 0.0;
    return sign * (whole + static_cast<double>(num.value) / static_cast<double>(den));
}

double ParseFractionText(const std::string& text) {
    const std::string s = RemoveBlanks(text);
    std::size_t i = 0;
    std::string number;
    if (i < s.size() && s[i] == '-') {
        number = "-";
        ++i;
    } else if (i < s.size() && s[i] == '+') {
        ++i;
    }
    if (i == s.size() || !IsDigit(s[i])) return 0.0;
    while (i < s.size() && (IsDigit(s[i]) || s[i] == '.')) number += s[i++];
    if (i == s.size()) return ReadLeadingNumber(number);
    if (s[i] != '/') return 0.0;
    const long long den = ReadDenominator(s, i + 1);
    if (den == 0) return 0.0;
    return ReadLeadingNumber(number) / static_cast<double>(den);
}

int InchTextToLength(const std::string& text, int u, int unit, int fractionOption, int precision) {
    const double inches =
        unit == kUnitInchDecimal ? ReadLeadingNumber(text) : ParseInchText(text, fractionOption, precision);
    return RoundClamp(inches * 2.54 * 10 * u);
}

int TextToLength(const std::string& text, int u, int unit, int fractionOption, int precision) {
    if (u < 1) return 0;
    switch (unit) {
        case kUnitInchFraction:
        case kUnitInchDecimal: return InchTextToLength(text, u, unit, fractionOption, precision);
        case kUnitCm: return RoundClamp(u * ReadLeadingNumber(text) * 10);
        case kUnitMm: return RoundClamp(u * ReadLeadingNumber(text));
        case kUnitCun: return RoundClamp(ReadLeadingNumber(text) / kCunPerMetre * kMmPerMetre * u);
        default: return 0;
    }
}

std::string UnitSuffixText(int unit) {
    switch (unit) {
        case kUnitInchFraction:
        case kUnitInchDecimal: return "in.";
        case kUnitCm: return "cm";
        case kUnitMm: return "mm";
        case kUnitCun: return "寸";  // ui-literal-ok: the unit's symbol, as "mm" and "cm"
        default: return {};
    }
}

std::string DoubleToText2(double x) {
    const bool negative = !(x >= 0);
    if (std::isnan(x)) return "nan";
    if (std::isinf(x)) return negative ? "-inf" : "inf";
    const double m = std::fabs(x) + 0.005;
    // A digit from a remainder. Rounding may put a remainder a hair outside 0
    // to 9, and near the largest doubles 10 m overflows to NaN: both still
    // give a digit (0 for NaN, where no fraction is left anyway).
    auto digit = [](double d) {
        const double t = std::trunc(d);
        return static_cast<char>('0' + (t >= 9 ? 9 : t >= 1 ? static_cast<int>(t) : 0));
    };
    std::string whole;
    double v = m;
    for (; v >= 10; v /= 10) whole += digit(v - 10 * std::trunc(v / 10));
    whole += digit(v);
    std::reverse(whole.begin(), whole.end());
    const double first = std::trunc(10 * m - 10 * std::trunc(m));
    const double second = std::trunc(100 * m - 100 * std::trunc(m) - 10 * first);
    std::string text = negative ? "-" : "";
    text += whole;
    text += '.';
    text += digit(first);
    text += digit(second);
    return text;
}
