// Lengths and areas as text in the user's display unit, typed text back into
// model units, and the short unit names. The unit, precision and fraction
// option come in as arguments; nothing here reads a setting. Number text is
// locale-independent (the process locale may use a decimal comma).
#pragma once

#include <string>

// Length unit codes.
enum : int {
    kUnitInchFraction = 0,  // whole inches and a fraction
    kUnitInchDecimal = 1,
    kUnitCm = 2,
    kUnitMm = 3,
    kUnitCun = 4,  // shi cun, a thirtieth of a metre
};

// Precision: for the decimal forms 1, 10, 100, 1000 or 10000 (0 to 4 decimals;
// any other gives an empty text); for the fraction form the finest denominator
// (at least 1). u is the style's model units per millimetre (at least 1; a
// smaller u gives an empty text, and 0 when parsing).

// Empty for a unit code outside 0-4.
std::string LengthToText(int length, int u, int unit, int precision);
// The same for a length beyond the int range (a sum of lengths).
std::string LengthToTextLong(long long length, int u, int unit, int precision);
// Decimal inches when unit is 1, whole inches and a fraction otherwise.
std::string InchToText(long long length, int u, int unit, int precision);
std::string CmToText(long long length, int u, int precision);
std::string MmToText(long long length, int u, int precision);
std::string CunToText(long long length, int u, int precision);
// An area in square model units as text in square display units.
std::string AreaToText(double area, int u, int unit, int precision);

// Typed text to model units; a text that does not parse gives 0, and so does
// a unit code outside 0-4.
int TextToLength(const std::string& text, int u, int unit, int fractionOption, int precision);
int InchTextToLength(const std::string& text, int u, int unit, int fractionOption, int precision);
// Inches from texts such as 3"3/8, 3'3/8, 3.3/8, 3/8, -3"3/8, 3.5 and 5".
// With fractionOption set, digits after the inch mark without a "/" count in
// steps of 1/defaultDenominator. 0 for a text that does not parse, for a zero
// denominator and for a number too long for an int.
double ParseInchText(const std::string& text, int fractionOption, int defaultDenominator);
// A plain number or a fraction: 1.5, 3/8, 1.5/2. 0 for a text that does not parse.
double ParseFractionText(const std::string& text);

// "in.", "cm", "mm" or "寸"; empty for any other code.
std::string UnitSuffixText(int unit);

// A number with two decimals, for factors, percentages and lengths in dialogs:
// |x| + 0.005 cut after the second decimal, a minus sign when x is below 0 or
// not a number ("-0.00" for -0.001), no leading zeros and at least one digit:
// 3.14159 "3.14", 99.995 "100.00", 1.005 "1.00" (1.005 + 0.005 lies just below
// 1.01 in a double). The digits are those of the double, so they stay right
// beyond the int range; infinities and NaN give "inf", "-inf" and "nan".
std::string DoubleToText2(double x);

// The number at the start of a text as the C library reads it in the "C"
// locale (leading white space allowed, 0 when there is none), whatever the
// process locale. A NaN reads as 0.
double ReadLeadingNumber(const std::string& text);
