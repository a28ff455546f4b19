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

// The two password dialogs (ours: 47600 to 47699 for part B of the settings).
constexpr UINT IDS_PASSWORD_CAPTION = 47600;  // also the label
constexpr UINT IDS_PASSWORD_OK = 47601;
constexpr UINT IDS_PASSWORD_CANCEL = 47602;
// Tabs of part B's pages.
constexpr UINT IDS_TAB_DEFAULT = 47605;
constexpr UINT IDS_TAB_PRINT_PLOT = 47606;
constexpr UINT IDS_TAB_AUTOSAVE = 47607;
constexpr UINT IDS_TAB_SWITCHES = 47608;
constexpr UINT IDS_TAB_GRAINLINE = 47609;
// Part B's page texts.
constexpr UINT IDS_AS_USE = 47610;
constexpr UINT IDS_AS_BY_INTERVAL = 47611;
constexpr UINT IDS_AS_EVERY_STEP = 47612;
constexpr UINT IDS_AS_MINUTES = 47613;
constexpr UINT IDS_AS_STYLE_NAME = 47614;
constexpr UINT IDS_AS_FIXED_BOX = 47615;
constexpr UINT IDS_AS_FIXED_ONLY = 47616;
constexpr UINT IDS_AS_BROWSE = 47617;
constexpr UINT IDS_AS_COPY_BOX = 47618;
constexpr UINT IDS_AS_COPY = 47619;
constexpr UINT IDS_DEF_NOTCHES = 47620;
constexpr UINT IDS_DEF_TYPE = 47621;
constexpr UINT IDS_DEF_COMMAND = 47622;
constexpr UINT IDS_DEF_WIDTH = 47623;
constexpr UINT IDS_DEF_DEPTH = 47624;
constexpr UINT IDS_DEF_ANGLE = 47625;
constexpr UINT IDS_DEF_SPACING = 47626;
constexpr UINT IDS_DEF_DIGITIZER_NOTCH = 47627;
constexpr UINT IDS_DEF_ONE_WAY = 47628;
constexpr UINT IDS_DEF_SEAM = 47629;
constexpr UINT IDS_DEF_SHOW_SEAM = 47630;
constexpr UINT IDS_DEF_AUTO_SEAM = 47631;
constexpr UINT IDS_DEF_MARKS = 47632;
constexpr UINT IDS_DEF_DART_DRILLS = 47633;
constexpr UINT IDS_DEF_DART_TIP = 47634;
constexpr UINT IDS_DEF_DART_WAIST = 47635;
constexpr UINT IDS_DEF_DART_BASE = 47636;
constexpr UINT IDS_DEF_DRILLS = 47637;
constexpr UINT IDS_DEF_RADIUS = 47638;
constexpr UINT IDS_DEF_PICK_BOX = 47639;
constexpr UINT IDS_DEF_PIECES = 47640;
constexpr UINT IDS_DEF_PICK_RADIUS = 47641;
constexpr UINT IDS_DEF_PIXELS = 47642;
constexpr UINT IDS_DEF_MM = 47643;
constexpr UINT IDS_DEF_DEGREES = 47644;
constexpr UINT IDS_PP_LINE_WIDTH = 47645;
constexpr UINT IDS_PP_POINT_SIZE = 47646;
constexpr UINT IDS_PP_FIXED_SEGMENT = 47647;
constexpr UINT IDS_PP_CUT_SEGMENT = 47648;
constexpr UINT IDS_PP_NOTCH_BOX = 47649;
constexpr UINT IDS_PP_SAME_NOTCH = 47650;
constexpr UINT IDS_PP_OUTER_BOX = 47651;
constexpr UINT IDS_PP_INNER_BOX = 47652;
constexpr UINT IDS_PP_SOLID = 47653;
constexpr UINT IDS_PP_DASHED = 47654;
constexpr UINT IDS_PP_SEAM_OUTLINE = 47655;
constexpr UINT IDS_PP_SEAM_NOTCHES = 47656;
constexpr UINT IDS_PP_CUT_OUTLINE = 47657;
constexpr UINT IDS_PP_GRAIN_LINE = 47658;
constexpr UINT IDS_PP_HALF_SYMMETRIC = 47659;
constexpr UINT IDS_SW_NON_GRADE_POINTS = 47660;
constexpr UINT IDS_SW_GRADE_POINTS = 47661;
constexpr UINT IDS_SW_SEAM_LINES = 47662;
constexpr UINT IDS_SW_FILL_PIECES = 47663;
constexpr UINT IDS_SW_WHEEL_ZOOM = 47664;
constexpr UINT IDS_GL_DIRECTION_BOX = 47665;
constexpr UINT IDS_GL_DIRECTIONS = 47666;  // six texts, 47666 to 47671
constexpr UINT IDS_GL_SIZE_BOX = 47672;
constexpr UINT IDS_GL_SIZE_AUTO = 47673;
constexpr UINT IDS_GL_SIZE_GIVEN = 47674;
constexpr UINT IDS_GL_REF_LENGTH = 47675;
constexpr UINT IDS_GL_ARROW_SIZE = 47676;
constexpr UINT IDS_GL_TEXT_ABOVE = 47677;
constexpr UINT IDS_GL_TEXT_BELOW = 47678;
constexpr UINT IDS_GL_SHOW_INFO = 47679;
constexpr UINT IDS_GL_TO_SCALE = 47680;
constexpr UINT IDS_GL_ALL_SIZE_NAMES = 47681;
constexpr UINT IDS_GL_INFO_CAPTION = 47682;
constexpr UINT IDS_GL_CODES = 47683;  // sixteen captions, 47683 to 47698
// The digitizer dialogs' texts, "|"-separated (DigitizerText in SettingsViews.cpp).
constexpr UINT IDS_DIGITIZER_TEXTS = 47699;

// The font dialog.
constexpr UINT IDS_SELECT_FONT_CAPTION = 48302;
constexpr UINT IDS_SELECT_FONT_FACE = 48303;
constexpr UINT IDS_SELECT_FONT_STYLE = 48304;
constexpr UINT IDS_SELECT_FONT_HEIGHT = 48305;
constexpr UINT IDS_SELECT_FONT_CHOOSE = 48306;
constexpr UINT IDS_SELECT_FONT_DEFAULT = 48307;
// The digitizer settings dialog's texts, "|"-separated.
constexpr UINT IDS_DIGITIZER_SETUP_TEXTS = 48310;
