// The texts of lengths, ratios and angles in the tools' dialogs: the current
// unit and precision of the current style, trailing zeros trimmed; numbers
// formatted and read without the locale.
#pragma once

#include <string>

std::string DialogLengthText(int length);
int DialogTextLength(const std::string& text);
// "%.<decimals>f" with trailing zeros trimmed.
std::string DialogNumberText(double value, int decimals);
// A plain decimal number; 0 for text that is no number.
double DialogTextNumber(const std::string& text);
// Typed values that must read whole: a text that is no finite number (or, in
// a decimal unit, has anything after the number) is 0.
double StrictTextNumber(const std::string& text);
int StrictTextLength(const std::string& text);
// A length typed in the current unit: one the model cannot hold reads as 0.
int TypedLengthOrZero(const std::string& text);
// A size typed in the current unit (a negative one counts as its size): one
// the model cannot hold keeps the value before.
int TypedSizeOr(const std::string& text, int before);
