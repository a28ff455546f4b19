// Lengths in the user's current display unit and setting lengths in the
// current style's units. The current style is the installed document's
// (ModelDocument.h); its units per millimetre, the display unit, precision and
// fraction option are read at each call, nothing is kept.
#pragma once

#include "settings/SettingUnits.h"

#include <string>

// The current style's units per millimetre. Without a document, a style or a
// positive value (tests, and code that runs before the first File New) it is
// 100, the value every style the system creates has.
int GetCurrentUnitsPerMM();

// A model length as text in g_LengthUnit at g_LengthPrecision, in the current
// style's units or in those of a style the caller names.
std::string LengthToTextCurrent(int length);
std::string LengthToTextCurrent(int length, int unitsPerMM);
// Typed text in g_LengthUnit back to a model length of the current style, the
// typed inch fraction's denominator defaulting as g_FractionDefaultDenominator
// says; 0 for text that does not read as a length.
int TextToLengthCurrent(const std::string& text);

// Setting lengths (1/10000 mm) to and from the current style's model units.
int SettingToUnits(int value);
int UnitsToSetting(int value);
