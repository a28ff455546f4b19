// Program-wide settings the model reads. The settings library owns their stored
// form (config.dat and the setup pages); these are their values in memory.
#pragma once

#include "platform/Types.h"

#include <string>

extern COLORREF g_ShadowColor;     // shadow pieces are drawn in it
extern int g_PointDotRadius;       // pixel radius of a design point's dot
extern int g_PlotLineWidth;        // plot pen width, 1/10000 mm
extern int g_PlotPointRadius;      // plotted point-mark size, 1/10000 mm
extern LOGFONT g_DefaultFont;      // font of new texts; height and width in 1/10000 mm
extern COLORREF g_RefLineColor;    // reference lines are drawn in it
extern std::string g_SupportAddress;  // ends the model's two warnings

// Back to the defaults; tests call it in their fixtures.
void ResetModelSettings();
