// String ids of the size windows' texts: the table's own where it has them,
// our own in 46257-46279 for the views' captions, buttons and menus.
#pragma once

#include "platform/Types.h"

constexpr UINT IDS_SIZE_LAYOUT_GROUPED = 20164;  // "分组"
constexpr UINT IDS_SIZE_LAYOUT_SINGLE = 20165;   // "单组"
constexpr UINT IDS_SIZE_INSERT_GROUP = 23011;
constexpr UINT IDS_SIZE_DELETE_GROUP = 23012;

constexpr UINT IDS_SIZE_TABLE_CAPTION = 46257;
constexpr UINT IDS_SIZE_MENU_INSERT = 46259;
constexpr UINT IDS_SIZE_MENU_DELETE = 46260;
constexpr UINT IDS_SIZE_BTN_GRADE_GROUPS = 46262;
constexpr UINT IDS_SIZE_BTN_GRADE_IN_GROUP = 46263;
constexpr UINT IDS_SIZE_BTN_SET_BASE = 46264;
constexpr UINT IDS_SIZE_BTN_COMPUTE_COLUMN = 46265;
constexpr UINT IDS_SIZE_BTN_IMPORT_SML = 46266;
constexpr UINT IDS_SIZE_BTN_CLEAR = 46267;
constexpr UINT IDS_SIZE_BTN_OPEN = 46268;
constexpr UINT IDS_SIZE_BTN_SAVE = 46269;
constexpr UINT IDS_SIZE_BTN_OK = 46270;
constexpr UINT IDS_SIZE_BTN_CANCEL = 46271;
constexpr UINT IDS_SIZE_OPEN_FILTER = 46272;
constexpr UINT IDS_SIZE_SAVE_FILTER = 46273;
constexpr UINT IDS_SML_FILTER = 46274;
constexpr UINT IDS_SIZE_STEP_LABEL = 46275;
constexpr UINT IDS_SIZE_VARIABLES_CAPTION = 46276;
constexpr UINT IDS_SIZE_DICT_PICTURE = 46277;     // "Size names"
constexpr UINT IDS_MEASURE_DICT_PICTURE = 46278;  // "Body measurements"
constexpr UINT IDS_DICT_CAPTION = 46279;
// The dictionary dialogs' other texts (with the dialogs' ids of 46200-46299
// used up, beside the unit dialog's).
constexpr UINT IDS_DICT_CATEGORY = 46420;
constexpr UINT IDS_DICT_NEW = 46421;
constexpr UINT IDS_DICT_SAVE_AS = 46422;
constexpr UINT IDS_DICT_NAME_CAPTION = 46423;
constexpr UINT IDS_DICT_NAME_LABEL = 46424;
// The shoulder-slope grading dialog's texts.
constexpr UINT IDS_SLOPE_DISTANCE_TITLE = 20153;  // "距离"
constexpr UINT IDS_SLOPE_CAPTION = 46425;
constexpr UINT IDS_SLOPE_GRADE_STEPS = 46426;
constexpr UINT IDS_SLOPE_ALL_GROUPS = 46427;
constexpr UINT IDS_SLOPE_EQUAL = 46428;
constexpr UINT IDS_SLOPE_PARALLEL_PREVIOUS = 46429;
constexpr UINT IDS_SLOPE_PARALLEL_NEXT = 46430;
constexpr UINT IDS_SLOPE_PARALLEL_NONE = 46431;

