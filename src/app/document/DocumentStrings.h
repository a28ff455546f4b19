// String ids of the document's messages.
#pragma once

#include "platform/ResourceStrings.h"

constexpr UINT IDS_FIXED_FOLDER_REFUSED = 10009;   // then the path and the fixed folder
constexpr UINT IDS_SAVE_CREATE_ERROR = 20292;
constexpr UINT IDS_PIECE_COUNTS_DIFFER = 20293;    // after the piece name and " : "
constexpr UINT IDS_UNNAMED_FILE = 21008;         // the file name of a new document
constexpr UINT IDS_UNKNOWN_FILE = 21100;
constexpr UINT IDS_SAVE_WRITE_ERROR = 31001;       // then the cause
constexpr UINT IDS_SAVE_VALUE_OUT_OF_RANGE = 47500;  // archive cause outOfRange
constexpr UINT IDS_OPEN_FAILED = 61697;            // then the path and the cause
constexpr UINT IDS_ASK_SAVE_CHANGES = 61699;       // %1 the path
constexpr UINT IDS_FORMAT_NOT_SUPPORTED = 46000;
constexpr UINT IDS_ASK_REPLACE_FILE = 46001;       // %1 the path
constexpr UINT IDS_SAVE_TOO_MANY_CELLS = 58206;    // %1 sizes, %2 the reader's cell limit
