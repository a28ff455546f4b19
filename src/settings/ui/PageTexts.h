// How the settings pages show and read lengths and counts: lengths stored in
// 1/10000 mm are typed in millimetres, read from the number at the start of
// the text in the "C" locale (a decimal comma ends it).
#pragma once

#include <string>

// "%f" of value / 10000 without trailing zeros and point: 35000 "3.5", 100000 "10".
std::string SettingLengthText(int value);
// RoundClamp of the leading number x 10000; a text without one gives 0.
int SettingLengthFromText(const std::string& text);
// A pixel size or count typed as exactly an integer ("%i" of its leading
// integer gives the text back): its absolute value; false for any other text.
bool ReadPlainInt(const std::string& text, int* value);
