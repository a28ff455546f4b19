// String ids of the template reader's texts (46150-46159, and 51300-51311 for
// piece items), beside the design readers' shared ones (newer version, cell
// limits, caption).
#pragma once

#include "platform/Types.h"

constexpr UINT IDS_TPL_CANNOT_READ_YET = 46150;  // %1 what: one of the names below
constexpr UINT IDS_TPL_NAME_TEXTS = 46152;
constexpr UINT IDS_TPL_NAME_PIECES = 46154;
constexpr UINT IDS_TPL_UNKNOWN_KIND = 46155;     // %1 element number, %2 kind, %3 sub-kind
constexpr UINT IDS_TPL_DAMAGED = 46156;
constexpr UINT IDS_TPL_NO_SIZES = 46157;
constexpr UINT IDS_TPL_BASE_SIZE = 46158;        // %1 the base size, %2 the size count
constexpr UINT IDS_TPL_SCALE = 46159;            // %1 the scale
constexpr UINT IDS_TPL_UNKNOWN_ITEM = 51300;     // %1 item, %2 piece, %3 kind, %4 sub-kind
constexpr UINT IDS_TPL_NAME_BORDERS = 51301;
constexpr UINT IDS_TPL_NAME_GRAIN_LINES = 51302;
constexpr UINT IDS_TPL_NAME_DRILLS = 51303;
constexpr UINT IDS_TPL_NAME_PIECE_TEXTS = 51304;
constexpr UINT IDS_TPL_NAME_NOTCHES = 51305;
constexpr UINT IDS_TPL_NAME_DARTS = 51306;
constexpr UINT IDS_TPL_NAME_PLEATS = 51307;
constexpr UINT IDS_TPL_NAME_POINT_MARKS = 51308;
constexpr UINT IDS_TPL_NAME_ASSIST_LINES = 51309;
constexpr UINT IDS_TPL_NAME_ASSIST_CURVES = 51310;
constexpr UINT IDS_TPL_NAME_BUTTONHOLES = 51311;
