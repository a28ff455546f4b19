// String ids of the size work's own messages (texts in the language files).
#pragma once

#include "platform/Types.h"

constexpr UINT IDS_SML_FILE_ERROR = 20078;      // the .SML file could not be read
constexpr UINT IDS_SIZE_FILE_ERROR = 31310;     // the size file could not be read
constexpr UINT IDS_SIZE_SAVE_ERROR = 31311;     // then the cause
constexpr UINT IDS_EXCEL_IMPORT_ERROR = 31312;  // the workbook could not be read
constexpr UINT IDS_EXCEL_EXPORT_ERROR = 31313;  // then the cause
constexpr UINT IDS_DICT_SAVE_ERROR = 31314;     // %1 the category, then the cause
constexpr UINT IDS_COLOR_SAVE_ERROR = 31315;    // then the cause
