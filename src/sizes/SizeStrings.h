// String ids of the size work's own messages (texts in the language files).
#pragma once

#include "platform/Types.h"

constexpr UINT IDS_SML_FILE_ERROR = 20078;      // the .SML file could not be read
constexpr UINT IDS_SIZE_FILE_ERROR = 20079;     // the size file could not be read
constexpr UINT IDS_SIZE_SAVE_ERROR = 20080;     // then the cause
constexpr UINT IDS_EXCEL_IMPORT_ERROR = 20081;  // the workbook could not be read
constexpr UINT IDS_EXCEL_EXPORT_ERROR = 20082;  // then the cause
constexpr UINT IDS_DICT_SAVE_ERROR = 20083;     // %1 the category, then the cause
constexpr UINT IDS_COLOR_SAVE_ERROR = 20084;    // then the cause
