// String ids of the texts the settings give: default names and the message
// of a settings file that cannot be written.
#pragma once

#include "platform/ResourceStrings.h"

constexpr UINT IDS_BASE_SIZE_NAME = 20015;        // name of a new style's one size
constexpr UINT IDS_STANDARD_SCHEME = 20291;       // the scheme of files before version 102
constexpr UINT IDS_CUSTOM_BAR_NAMES[5] = {21086, 21087, 21094, 21095, 21096};
constexpr UINT IDS_CANNOT_WRITE_SETTINGS = 46400;  // %1 path, %2 reason
