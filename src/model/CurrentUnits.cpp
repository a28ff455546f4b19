// The display-unit and setting-length helpers over the current style.
#include "model/CurrentUnits.h"

#include "geometry/LengthUnits.h"
#include "model/ModelDocument.h"
#include "model/elements/GStyle.h"
#include "settings/Settings.h"

// The conversions below that take no units argument get theirs here, so they work with a positive
// number; a missing style counts as 0 and shares the fallback.
int GetCurrentUnitsPerMM() {
    const CGStyle* style = GetCurrentStyle();
    const int u = style ? style->GetUnitsPerMM() : 0;
    return u > 0 ? u : CGStyle::kDefaultUnitsPerMM;
}

std::string LengthToTextCurrent(int length) { return LengthToTextCurrent(length, GetCurrentUnitsPerMM()); }

// Only the units come from the caller; display unit and precision stay the global settings.
std::string LengthToTextCurrent(int length, int unitsPerMM) {
    return LengthToText(length, unitsPerMM, g_LengthUnit, g_LengthPrecision);
}

int TextToLengthCurrent(const std::string& text) {
    return TextToLength(text, GetCurrentUnitsPerMM(), g_LengthUnit, g_FractionDefaultDenominator, g_LengthPrecision);
}

// The second argument selects another overload, so this does not recurse. At 100 units per
// millimetre, setting 10000 (1 mm) corresponds to 100 units.
int SettingToUnits(int value) { return SettingToUnits(value, GetCurrentUnitsPerMM()); }

int UnitsToSetting(int value) { return UnitsToSetting(value, GetCurrentUnitsPerMM()); }
