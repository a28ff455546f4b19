// String ids of the size work's texts (in the language files; our own in 46240-46259).
#pragma once

#include "platform/Types.h"

// Titles of the size table's name columns, also the workbook's row heads.
constexpr UINT IDS_GROUP_NAME_TITLE = 10010;
constexpr UINT IDS_SIZE_NAME_TITLE = 10011;

constexpr UINT IDS_SML_FILE_ERROR = 20078;      // the .SML file could not be read
constexpr UINT IDS_SIZE_FILE_ERROR = 46240;     // the size file could not be read
constexpr UINT IDS_SIZE_SAVE_ERROR = 46241;     // then the cause
constexpr UINT IDS_EXCEL_IMPORT_ERROR = 46242;  // the workbook could not be read
constexpr UINT IDS_EXCEL_EXPORT_ERROR = 46243;  // then the cause
constexpr UINT IDS_DICT_SAVE_ERROR = 46244;     // %1 the category, then the cause
constexpr UINT IDS_COLOR_SAVE_ERROR = 46245;    // then the cause

// The size table editor's checks before OK.
constexpr UINT IDS_NO_MEASURE_NAME = 20107;
constexpr UINT IDS_NO_SIZES = 20108;
constexpr UINT IDS_DUPLICATE_GROUP_NAME = 20109;
constexpr UINT IDS_NO_SIZE_NAME = 20110;
constexpr UINT IDS_DUPLICATE_SIZE_NAME = 20111;
constexpr UINT IDS_NO_BASE_GROUP = 20128;
constexpr UINT IDS_NO_GROUP_BASE = 20129;
constexpr UINT IDS_SIZE_NAME_IN_TWO_GROUPS = 23013;

// The dictionary name dialog.
constexpr UINT IDS_DICT_NAME_EMPTY = 20114;
constexpr UINT IDS_DICT_NAME_EXISTS = 20115;
constexpr UINT IDS_DICT_NAME_UNSAFE = 46246;  // a name that cannot be a file name
