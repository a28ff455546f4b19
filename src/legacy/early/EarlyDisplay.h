// The display values of the early model: set once to their defaults by
// SetEarlyDisplayDefaults() when the main frame is made (and by tests); not
// stored, and nothing changes them afterwards.
#pragma once

#include "platform/Types.h"

extern COLORREF g_EarlyBackColor;
extern int g_EarlyShowDerived;
extern int g_EarlyShowCounterparts;
extern int g_EarlyShowSegments;
extern int g_EarlyShowSmooth;
extern int g_EarlyDottedStyle0;
extern int g_EarlyKnifeStyle5;
// The pattern lengths of plot line types 1, 2 and 3.
extern float g_EarlyPlotDashLength[3];
// Tenths of a millimetre: the stem and the bar of the T-shaped end marks.
extern int g_EarlyMarkLength;
extern int g_EarlyMarkWidth;
extern LOGFONT g_EarlyTextFont;
// The pieces' extra drawing and their seam-width labels (0: off; nothing in
// the program turns them on) and the labels' font, its height in hundredths
// of a millimetre (zeroed).
extern int g_EarlyExtraDrawing;
extern int g_EarlySeamLabels;
extern LOGFONT g_EarlySeamLabelFont;

void SetEarlyDisplayDefaults();
