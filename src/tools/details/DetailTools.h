// The detail family's registration: each tool of src/tools/details gives the
// catalog its command.
#pragma once

#include "settings/ViewSettings.h"

// The width of the lines the detail tools mark their picks with: one wider
// than the tool lines.
inline float DetailMarkLineWidth() { return 2.0f + static_cast<float>(g_LineThickness); }

void RegisterDetailTools();
