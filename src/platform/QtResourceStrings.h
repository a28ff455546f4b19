// A string of the current language as a QString, for the Qt views.
#pragma once

#include "platform/ResourceStrings.h"

#include <QString>

inline QString LoadResQString(UINT id) {
    return QString::fromStdString(LoadResString(id));
}
