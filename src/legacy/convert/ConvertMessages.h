// String ids of the conversion's texts.
#pragma once

#include "platform/Types.h"

// A converted point or length lies beyond the range of a design file.
constexpr UINT IDS_CONVERT_OUT_OF_RANGE = 46990;
