// The details family's registration with the tool catalog, and the width of
// the marks its tools draw.
#pragma once

#include "settings/ViewSettings.h"

// Gives the catalog the family's tool factories; the program calls it once,
// before the design view is made.
void RegisterDetailsTools();

// The width of the lines the detail tools mark their picks with: one wider
// than the tool lines.
inline float DetailMarkLineWidth() { return 2.0f + static_cast<float>(g_LineThickness); }
