// String ids of the template reader's texts (46150-46159), beside the design
// readers' shared ones (newer version, cell limits, caption).
#pragma once

#include "platform/Types.h"

constexpr UINT IDS_TPL_CANNOT_READ_YET = 46150;  // %1 what: one of the names below
constexpr UINT IDS_TPL_NAME_CURVES = 46151;
constexpr UINT IDS_TPL_NAME_TEXTS = 46152;
constexpr UINT IDS_TPL_NAME_POINTS = 46153;      // %1 the construction's kind
constexpr UINT IDS_TPL_NAME_PIECES = 46154;
constexpr UINT IDS_TPL_UNKNOWN_KIND = 46155;     // %1 element number, %2 kind, %3 sub-kind
constexpr UINT IDS_TPL_DAMAGED = 46156;
constexpr UINT IDS_TPL_NO_SIZES = 46157;
constexpr UINT IDS_TPL_BASE_SIZE = 46158;        // %1 the base size, %2 the size count
constexpr UINT IDS_TPL_SCALE = 46159;            // %1 the scale
