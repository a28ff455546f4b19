// The texts the piece reader gives, by string id (caption IDS_FILE_ERROR_CAPTION).
#pragma once

#include "platform/Types.h"

// %1 the item (from 1), %2 the piece (from 1), %3 the kind, %4 the sub-kind.
constexpr UINT IDS_OLD_ITEM_UNKNOWN_KIND = 46176;
// Item kinds named in IDS_OLD_CANNOT_READ_YET while this version reads no
// such record (shared with the drafting-template reader).
constexpr UINT IDS_OLD_NAME_PIECE_OUTLINES = 51301;
constexpr UINT IDS_OLD_NAME_PIECE_TEXTS = 51304;
constexpr UINT IDS_OLD_NAME_NOTCHES = 51305;
constexpr UINT IDS_OLD_NAME_DARTS = 51306;
constexpr UINT IDS_OLD_NAME_PLEATS = 51307;
constexpr UINT IDS_OLD_NAME_POINT_MARKS = 51308;
constexpr UINT IDS_OLD_NAME_ASSIST_LINES = 51309;
constexpr UINT IDS_OLD_NAME_ASSIST_CURVES = 51310;
constexpr UINT IDS_OLD_NAME_BUTTONHOLES = 51311;
