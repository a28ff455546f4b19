// The Qt answer to GetSysColor: the application palette's colours.
#pragma once

#include "platform/Types.h"

COLORREF QtSysColor(int index);
// Makes QtSysColor the source of GetSysColor (InstallQtDrawing calls it).
void InstallQtSysColors();
