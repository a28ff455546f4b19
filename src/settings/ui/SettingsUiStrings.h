// Texts of the settings sheets and pages: the string table's own ids and
// ours (46432 to 46469).
#pragma once

#include "platform/Types.h"
#include "settings/SettingsStrings.h"  // IDS_STANDARD_SCHEME

constexpr UINT IDS_COLOR_SHEET_CAPTION = 20000;  // "设置颜色"
constexpr UINT IDS_SETUP_SHEET_CAPTION = 20077;  // "系统设置"

// The unit dialog's texts (shared with the page where they agree).
constexpr UINT IDS_UNIT_CAPTION = 46410;
constexpr UINT IDS_UNIT_CM = 46411;
constexpr UINT IDS_UNIT_MM = 46412;
constexpr UINT IDS_UNIT_INCH = 46413;
constexpr UINT IDS_UNIT_CUN = 46414;
constexpr UINT IDS_UNIT_FRACTION = 46415;
constexpr UINT IDS_UNIT_DEFAULT_DENOMINATOR = 46416;
constexpr UINT IDS_UNIT_PRECISION = 46417;

// Tab texts, the pages' captions with their blanks.
constexpr UINT IDS_TAB_INTERFACE = 46432;
constexpr UINT IDS_TAB_UNIT = 46433;
// The length unit page.
constexpr UINT IDS_UNIT_PAGE_UNIT_BOX = 46434;
constexpr UINT IDS_UNIT_PAGE_FRACTION = 46435;
constexpr UINT IDS_UNIT_PAGE_DEFAULT_DENOMINATOR = 46436;
constexpr UINT IDS_UNIT_PAGE_SHOW_EXACT = 46437;
// Buttons of the settings dialogs.
constexpr UINT IDS_SETTINGS_OK = 46438;
constexpr UINT IDS_SETTINGS_CANCEL = 46439;
constexpr UINT IDS_SAVE_FILE_ERROR = 20292;         // "保存文件错误!"
constexpr UINT IDS_SAVE_FILE_ERROR_DETAIL = 46440;  // %1 path, %2 reason
constexpr UINT IDS_THEME_NAME_TOO_LONG = 46441;
// The interface page and the theme name dialog.
constexpr UINT IDS_IF_LIST_LAYOUT = 46442;
constexpr UINT IDS_IF_LEFT = 46443;
constexpr UINT IDS_IF_RIGHT = 46444;
constexpr UINT IDS_IF_TOP = 46445;
constexpr UINT IDS_IF_BOTTOM = 46446;
constexpr UINT IDS_IF_SCREEN_SIZE = 46447;
constexpr UINT IDS_IF_WIDTH = 46448;
constexpr UINT IDS_IF_MM = 46449;
constexpr UINT IDS_IF_LANGUAGE = 46450;
constexpr UINT IDS_IF_THICKNESS = 46451;
constexpr UINT IDS_IF_SMOOTH = 46452;
constexpr UINT IDS_IF_THEMES = 46453;
constexpr UINT IDS_IF_TOOLBARS = 46454;
constexpr UINT IDS_IF_COLORS = 46455;
constexpr UINT IDS_IF_SAVE_THEME = 46456;
constexpr UINT IDS_IF_DELETE_THEME = 46457;
constexpr UINT IDS_THEME_NAME_CAPTION = 46458;
// The colour sheets' tabs.
constexpr UINT IDS_TAB_PIECE_LIST_COLORS = 46459;
constexpr UINT IDS_TAB_VIEW_COLORS = 46460;
constexpr UINT IDS_TAB_SIZE_COLORS = 46461;
// The language names of the interface page's list, in index order.
constexpr UINT IDS_LANGUAGE_NAMES = 46462;  // "|"-separated
