/*
 * Holds the shared template settings; SetTemplateDefaults resets them to their declared defaults,
 * then copies four program settings.
 */
#include "template/TplSettings.h"

#include "settings/ViewSettings.h"

CTplSettings g_TplSettings;

void SetTemplateDefaults() {
    CTplSettings s;
    s.lengthUnit = g_LengthUnit;
    s.lengthPrecision = g_LengthPrecision;
    s.fractionDenominator = g_FractionDefaultDenominator;
    s.font = g_SeamAmountFont;
    g_TplSettings = s;
}
