/*
 * Holds the display settings that the early drawing code reads as globals, and the one function
 * that writes the whole set back to its defaults. The plain values carry their defaults in their
 * initialisers as well, whereas the text font gets its height, weight and other fields only from
 * that function. A constant at the end calls it during static initialisation, so a changed default
 * has to be edited in both places.
 */
#include "legacy/early/EarlyDisplay.h"

COLORREF g_EarlyBackColor = 0xFFFFFF;
int g_EarlyShowDerived = 1;
int g_EarlyShowCounterparts = 1;
int g_EarlyShowSegments = 1;
int g_EarlyShowSmooth = 1;
int g_EarlyDottedStyle0 = 1;
int g_EarlyKnifeStyle5 = 0;
float g_EarlyPlotDashLength[3] = {10.0f, 1.0f, 10.0f};
int g_EarlyMarkLength = 50;
int g_EarlyMarkWidth = 35;
LOGFONT g_EarlyTextFont;
int g_EarlyExtraDrawing = 0;
int g_EarlySeamLabels = 0;
LOGFONT g_EarlySeamLabelFont;

void SetEarlyDisplayDefaults() {
    g_EarlyBackColor = 0xFFFFFF;
    g_EarlyShowDerived = 1;
    g_EarlyShowCounterparts = 1;
    g_EarlyShowSegments = 1;
    g_EarlyShowSmooth = 1;
    g_EarlyDottedStyle0 = 1;
    g_EarlyKnifeStyle5 = 0;
    g_EarlyPlotDashLength[0] = 10.0f;
    g_EarlyPlotDashLength[1] = 1.0f;
    g_EarlyPlotDashLength[2] = 10.0f;
    g_EarlyMarkLength = 50;
    g_EarlyMarkWidth = 35;
    g_EarlyTextFont = LOGFONT();
    g_EarlyTextFont.lfHeight = 200;
    g_EarlyTextFont.lfWeight = 700;
    g_EarlyTextFont.lfItalic = 1;
    g_EarlyTextFont.lfCharSet = 1;
    g_EarlyTextFont.lfQuality = 2;
    g_EarlyExtraDrawing = 0;
    g_EarlySeamLabels = 0;
    g_EarlySeamLabelFont = LOGFONT();
}

namespace {
// The values hold their defaults from the start, before any frame exists.
const bool g_earlyDefaultsSet = (SetEarlyDisplayDefaults(), true);
}  // namespace
