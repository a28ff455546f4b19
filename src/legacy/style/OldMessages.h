// The texts the old design-file reader gives, by string id; the caller shows
// them in the interface language (caption IDS_FILE_ERROR_CAPTION unless said).
#pragma once

#include "platform/Types.h"

constexpr UINT IDS_OLD_CANNOT_READ_YET = 46160;   // %1 one of the names below
constexpr UINT IDS_OLD_NAME_POINTS = 46161;       // %1 the sub-kind
constexpr UINT IDS_OLD_NAME_LINES = 46162;
constexpr UINT IDS_OLD_NAME_CURVES = 46163;       // %1 the sub-kind
constexpr UINT IDS_OLD_NAME_TEXTS = 46164;
constexpr UINT IDS_OLD_NAME_PIECES = 46165;
constexpr UINT IDS_OLD_NAME_EARLY_PIECES = 46166;
constexpr UINT IDS_OLD_FILE_BAD = 46167;          // caption IDS_OLD_READ_ERROR_CAPTION
constexpr UINT IDS_OLD_READ_ERROR_CAPTION = 46168;
constexpr UINT IDS_OLD_DAMAGED = 46169;
constexpr UINT IDS_OLD_NO_SIZES = 46170;
constexpr UINT IDS_OLD_BASE_OUTSIDE = 46171;      // %1 the base size index, %2 the size count
constexpr UINT IDS_OLD_SCALE_NOT_POSITIVE = 46172;  // %1 the scale
constexpr UINT IDS_OLD_NO_READABLE_PIECE = 46175;
constexpr UINT IDS_OLD_EARLY_NO_SIZES = 59050;
constexpr UINT IDS_OLD_EARLY_UNKNOWN_KIND = 59051;  // %1 the piece, %2 the kind
