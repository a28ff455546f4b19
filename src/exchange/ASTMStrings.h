// String ids of the AAMA/ASTM export (texts in the language files).
#pragma once

#include "platform/Types.h"

constexpr UINT IDS_ASTM_CAPTION = 0xE000;            // the program's name, caption of its boxes
constexpr UINT IDS_ASTM_FILTER = 20279;              // the save chooser's filter
constexpr UINT IDS_ASTM_PIECE_SEPARATOR = 20330;     // after each piece number of the check's lists
constexpr UINT IDS_ASTM_NO_PIECES = 20344;           // a style without pieces
constexpr UINT IDS_ASTM_PIECE_NUMBERS = 46280;       // head of the check's lists
constexpr UINT IDS_ASTM_COUNTS_DIFFER = 46281;       // the check: element counts differ between sizes
constexpr UINT IDS_ASTM_NO_QUILTING = 46282;         // the check: quilting and stitch lines are lost
constexpr UINT IDS_ASTM_CANNOT_WRITE = 46400;        // %1 path, %2 reason
constexpr UINT IDS_ASTM_OUT_OF_RANGE = 48700;        // a value the file's readers refuse
constexpr UINT IDS_ASTM_SIZE_NAMES_MEET = 48701;     // %1, %2 two sizes one name in the file
constexpr UINT IDS_ASTM_SIZE_TEXTS_MEET = 48702;     // %1, %2 two sizes one size text in the blocks
constexpr UINT IDS_ASTM_WRITTEN = 59580;             // %1 the DXF file
constexpr UINT IDS_ASTM_WRITTEN_WITH_RULES = 59581;  // %1 the DXF file, %2 the rule file
