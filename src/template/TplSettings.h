// g_TplSettings: the settings the drafting template model reads while it shows
// formulas, draws and plots. Nothing of it is stored: SetTemplateDefaults
// fills it from the program's settings after "config.dat" was read (and tests
// call it in SetUp).
#pragma once

#include "platform/Types.h"

struct CTplSettings {
    int lengthUnit = 3;             // the display unit formulas show their values in
    int lengthPrecision = 10;       // its precision (or inch-fraction denominator)
    int fractionDenominator = 16;   // typed inch fractions
    LOGFONT font;                   // a copy of g_SeamAmountFont
    int pointMarkerRadius = 2;      // pixels
    int plotPenWidth = 35;          // 1/100 mm
    int pointPlotMarkerSize = 100;  // 1/100 mm
    int textTrueSize = 1;
    int textMinHeight = 100;        // 1/100 mm
    int curvesCrossLines = 1;
    int curvesCrossCurves = 1;
};

extern CTplSettings g_TplSettings;

void SetTemplateDefaults();
