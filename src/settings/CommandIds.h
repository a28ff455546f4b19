// Every command id of the design program, one name each: the tool catalog's
// commands, the menu items and keys of the language files, the commands of
// the fixed toolbars and the frame's switches. Nothing else in src/ writes one
// of these numbers; the command_id_literals test checks that, and vl-commands
// (docs/commands.md) lists them with their texts, keys and bars.
//
// A command id doubles as the id of its string (prompt and tooltip) in the
// language files, and a toolbar's id is the command that shows or hides it.
#pragma once

#include "platform/Types.h"

// The File menu; the five recent files' places run from ID_FILE_MRU_FIRST to
// ID_FILE_MRU_LAST.
constexpr UINT ID_FILE_NEW = 24183;
constexpr UINT ID_FILE_OPEN = 24184;
constexpr UINT ID_FILE_SAVE = 24190;
constexpr UINT ID_FILE_SAVE_AS = 24191;
constexpr UINT ID_IMPORT_ASTM = 24559;
constexpr UINT ID_IMPORT_TIIP = 24560;
constexpr UINT ID_IMPORT_AUTOCAD_DXF = 24725;
constexpr UINT ID_EXPORT_ASTM = 24561;
constexpr UINT ID_MERGE_FILE = 24573;
constexpr UINT ID_AUTO_PATTERN_MAKING = 24508;
constexpr UINT ID_SAFE_RECOVERY = 24577;
constexpr UINT ID_PRINT_SIZE_TABLE = 24462;
constexpr UINT ID_PREVIEW_SIZE_TABLE = 24463;
constexpr UINT ID_PRINT_PIECE_INFO = 24464;
constexpr UINT ID_PRINT_GLOBAL_DATA = 24465;
constexpr UINT ID_PRINT_PIECES = 24619;
constexpr UINT ID_DIGITIZER_SETTINGS = 24467;
constexpr UINT ID_FILE_MRU_FIRST = 57616;
constexpr UINT ID_FILE_MRU_LAST = 57620;
constexpr UINT ID_APP_EXIT = 57665;

// The print views' own commands: print with the dialog, straight to the default
// printer, and the preview.
constexpr UINT ID_FILE_PRINT = 57607;
constexpr UINT ID_FILE_PRINT_DIRECT = 57608;
constexpr UINT ID_FILE_PRINT_PREVIEW = 57609;

// The Edit menu.
constexpr UINT ID_EDIT_UNDO = 24192;
constexpr UINT ID_EDIT_REDO = 24193;
constexpr UINT ID_CUT_PIECES = 24211;
constexpr UINT ID_COPY_PIECES = 24210;
constexpr UINT ID_PASTE_PIECES = 24213;
constexpr UINT ID_DELETE_SELECTED_PIECES = 24389;
constexpr UINT ID_DELETE_WORK_AREA_PIECES = 24545;
constexpr UINT ID_AUTO_ARRANGE = 24408;
constexpr UINT ID_SAVE_TO_LIBRARY = 24456;
constexpr UINT ID_COPY_BITMAP = 24522;

// The Pieces menu.
constexpr UINT ID_CLEAR_PIECE_GRADING = 24478;
constexpr UINT ID_CLEAR_ASSIST_GRADING = 24402;
constexpr UINT ID_DELETE_PIECE_TEXTS = 24480;
constexpr UINT ID_DELETE_CORNER_NOTCHES = 24502;
constexpr UINT ID_ASSIST_NODES_GRADING = 24469;
constexpr UINT ID_ASSIST_NODES_PLAIN = 24470;
constexpr UINT ID_DELETE_ASSIST_LINES = 24572;
constexpr UINT ID_DELETE_TEMP_ASSIST_LINES = 24617;
constexpr UINT ID_SEPARATE_ASSIST_LINES = 24582;
constexpr UINT ID_ASSIST_ALONG_BORDER = 24075;
constexpr UINT ID_SEAM_BORDER_EXCHANGE = 24604;
constexpr UINT ID_REGENERATE_GRAINLINES = 24394;
constexpr UINT ID_REDEFINE_GRAINLINES = 24613;
constexpr UINT ID_MOVE_TO_DRAFTING_PLACE = 24570;
constexpr UINT ID_PIECES_TO_DRAFTING = 24571;
constexpr UINT ID_CREATE_SHADOWS = 24523;
constexpr UINT ID_SHOW_HIDE_SHADOWS = 24524;
constexpr UINT ID_DELETE_SHADOWS = 24525;
constexpr UINT ID_SWITCH_TO_SHADOWS = 24606;
constexpr UINT ID_SELECTED_PIECES_OUT = 24482;
constexpr UINT ID_ALL_PIECES_OUT = 24056;
constexpr UINT ID_ALL_PIECES_IN = 24498;
constexpr UINT ID_REGULAR_PIECE = 24215;
constexpr UINT ID_SAVE_POSITION = 24405;
constexpr UINT ID_RESTORE_POSITION = 24406;
constexpr UINT ID_STYLE_DATA = 24189;
constexpr UINT ID_PIECE_DATA = 24188;
constexpr UINT ID_GLOBAL_DATA = 24392;
constexpr UINT ID_PIECES_BY_FABRIC = 24227;

// The Sizes menu.
constexpr UINT ID_EDIT_SIZES = 24187;
constexpr UINT ID_SIZE_VARIABLES = 24214;

// The View menu: the custom toolbars, the display modes, the rulers, the piece
// list and the style picture bar.
constexpr UINT ID_VIEW_CUSTOM_TOOLBAR_1 = 24549;
constexpr UINT ID_VIEW_CUSTOM_TOOLBAR_2 = 24550;
constexpr UINT ID_VIEW_CUSTOM_TOOLBAR_3 = 24609;
constexpr UINT ID_VIEW_CUSTOM_TOOLBAR_4 = 24610;
constexpr UINT ID_VIEW_CUSTOM_TOOLBAR_5 = 24611;
constexpr UINT ID_SHOW_PAPER_RANGE = 24512;
constexpr UINT ID_MATCH_ONE_SIZE = 24517;
constexpr UINT ID_ACTUAL_SIZE_AT_POINT = 24519;
constexpr UINT ID_VIEW_RULERS = 24185;
constexpr UINT ID_VIEW_PIECE_LIST = 24180;
constexpr UINT ID_STYLE_PICTURE_BAR = 24486;

// The Options and Help menus.
constexpr UINT ID_SYSTEM_SETUP = 24488;
constexpr UINT ID_USE_DEFAULT_SETTINGS = 24494;
constexpr UINT ID_SELECT_FONT = 24224;
constexpr UINT ID_APP_ABOUT = 57664;

// Commands of the keys alone (on no menu): cancel, the display switches, the
// quick size alignment, the smallest-segment pick, all or the base size, the
// printer page's frame and the reference and temporary lines.
constexpr UINT ID_CANCEL = 24217;
constexpr UINT ID_SHOW_GRADE_POINTS = 24541;
constexpr UINT ID_SHOW_NON_GRADE_POINTS = 24542;
constexpr UINT ID_FILL_PIECES = 24543;
constexpr UINT ID_SHOW_SEAM_LINES = 24544;
constexpr UINT ID_SHOW_CHORD_HEIGHT = 24546;
constexpr UINT ID_SHOW_SEGMENT_LENGTHS = 24607;
constexpr UINT ID_SHOW_SEAM_AMOUNT = 24714;
constexpr UINT ID_QUICK_SIZE_ALIGN = 24171;
constexpr UINT ID_PICK_SMALLEST_SEGMENT = 24030;
constexpr UINT ID_ALL_OR_BASE_SIZE = 24540;
constexpr UINT ID_SHOW_PRINT_FRAME = 24731;
constexpr UINT ID_DELETE_ALL_REF_LINES = 24708;
constexpr UINT ID_TEMP_LINES_PERMANENT = 24711;

// Reading from the digitizer and photo digitizing: the File menu's and the
// quick toolbar's.
constexpr UINT ID_READ_FROM_DIGITIZER = 24418;
constexpr UINT ID_PHOTO_DIGITIZING = 24597;
// The quick toolbar's commands on no menu: plotting, the display switches,
// folding the selected pieces away, the grade bar, the grading methods, the
// colour settings, the demonstration and help.
constexpr UINT ID_PLOT = 24194;
constexpr UINT ID_SHOW_VARIABLE_NOTES = 24367;
constexpr UINT ID_SHOW_DRAFTING = 24338;
constexpr UINT ID_SHOW_PIECES = 24222;
// Fits the view; no menu, key or button carries it.
constexpr UINT ID_FIT_VIEW = 24223;
constexpr UINT ID_SHOW_ONE_PIECE = 24400;
constexpr UINT ID_FOLD_SELECTED_PIECES = 24509;
constexpr UINT ID_VIEW_GRADE_BAR = 24196;
constexpr UINT ID_GRADE_FIXED_SHAPE = 24231;
constexpr UINT ID_GRADE_EQUAL_AMPLITUDE = 24014;
constexpr UINT ID_COLOR_SETTINGS = 24182;
constexpr UINT ID_PLAY_DEMONSTRATION = 24612;
constexpr UINT ID_HELP = 57669;

// The quick toolbar's five boxes, each a place on the bar and its control's id,
// and the command the equal-parts box sends when its number changes.
constexpr UINT ID_EQUAL_PARTS_BOX = 24500;
constexpr UINT ID_LINE_COLOR_BOX = 24328;
constexpr UINT ID_LINE_TYPE_BOX = 24326;
constexpr UINT ID_CURVE_SHAPE_BOX = 24329;
constexpr UINT ID_OUTPUT_TYPE_BOX = 24023;
constexpr UINT ID_EQUAL_PARTS_CHANGED = 24503;

// The frame's switches and commands on no menu, key or default bar (a custom
// list may hold them).
constexpr UINT ID_SHOW_ASSIST_LINES = 24510;
constexpr UINT ID_SHOW_TEMP_ASSIST_LINES = 24225;
constexpr UINT ID_SHOW_STITCH_LINES = 24702;
constexpr UINT ID_SHOW_QUILT_LINES = 24703;
constexpr UINT ID_SHOW_REFERENCE_LINES = 24709;
constexpr UINT ID_SHOW_GRADE_NOTES = 24730;
constexpr UINT ID_USE_SIZE_DIALOG = 24499;
constexpr UINT ID_USE_POINT_OFFSET_DIALOG = 24618;
constexpr UINT ID_ANGLE_REF_LINE = 24707;

// The fixed toolbars: each bar's id is also the command that shows or hides it.
constexpr UINT ID_QUICK_BAR = 24202;
constexpr UINT ID_DESIGN_BAR = 24337;
constexpr UINT ID_PATTERN_BAR = 24398;
constexpr UINT ID_GRADING_BAR = 24380;

// The size table grid's menus: insert, delete and base size on a group, size
// name or measurement title; on a value, compute and ten grade steps.
constexpr UINT ID_SIZE_INSERT = 24010;
constexpr UINT ID_SIZE_DELETE = 24012;
constexpr UINT ID_SIZE_SET_BASE = 24557;
constexpr UINT ID_SIZE_APPEND = 24558;
constexpr UINT ID_SIZE_COMPUTE = 24055;
constexpr UINT ID_SIZE_STEP_1 = 24045;
constexpr UINT ID_SIZE_STEP_2 = 24046;
constexpr UINT ID_SIZE_STEP_3 = 24047;
constexpr UINT ID_SIZE_STEP_4 = 24048;
constexpr UINT ID_SIZE_STEP_5 = 24049;
constexpr UINT ID_SIZE_STEP_6 = 24050;
constexpr UINT ID_SIZE_STEP_7 = 24051;
constexpr UINT ID_SIZE_STEP_8 = 24052;
constexpr UINT ID_SIZE_STEP_9 = 24053;
constexpr UINT ID_SIZE_STEP_10 = 24054;
constexpr UINT ID_SIZE_STEP_FIRST = ID_SIZE_STEP_1;
constexpr UINT ID_SIZE_STEP_LAST = ID_SIZE_STEP_10;

// The grade bar's X axis menu.
constexpr UINT ID_AXIS_FRONT_TANGENT = 34936;
constexpr UINT ID_AXIS_BACK_TANGENT = 34937;
constexpr UINT ID_AXIS_CLOCKWISE = 34939;
constexpr UINT ID_AXIS_ANTICLOCKWISE = 34940;

// The point-grading bar grid's menu: copy and paste of grade values.
constexpr UINT ID_GRADE_GRID_COPY = 24562;
constexpr UINT ID_GRADE_GRID_PASTE_XY = 24563;
constexpr UINT ID_GRADE_GRID_PASTE_X = 24564;
constexpr UINT ID_GRADE_GRID_PASTE_Y = 24565;

// The length pop-ups of the length edits and grid cells (inches): a command's
// menu text is what it types. Sixteenths with 1, 1 1/2 and 2; decimals;
// eighths; thirty-seconds.
constexpr UINT ID_FRACTION_1_16 = 24626;
constexpr UINT ID_FRACTION_1_8 = 24627;
constexpr UINT ID_FRACTION_3_16 = 24628;
constexpr UINT ID_FRACTION_1_4 = 24629;
constexpr UINT ID_FRACTION_5_16 = 24630;
constexpr UINT ID_FRACTION_3_8 = 24631;
constexpr UINT ID_FRACTION_7_16 = 24632;
constexpr UINT ID_FRACTION_1_2 = 24633;
constexpr UINT ID_FRACTION_9_16 = 24634;
constexpr UINT ID_FRACTION_5_8 = 24635;
constexpr UINT ID_FRACTION_11_16 = 24636;
constexpr UINT ID_FRACTION_3_4 = 24637;
constexpr UINT ID_FRACTION_13_16 = 24638;
constexpr UINT ID_FRACTION_7_8 = 24639;
constexpr UINT ID_FRACTION_15_16 = 24640;
constexpr UINT ID_FRACTION_1 = 24641;
constexpr UINT ID_FRACTION_1_1_2 = 24642;
constexpr UINT ID_FRACTION_2 = 24643;
constexpr UINT ID_DECIMAL_1_0 = 24644;
constexpr UINT ID_DECIMAL_1_5 = 24645;
constexpr UINT ID_DECIMAL_2_0 = 24646;
constexpr UINT ID_DECIMAL_2_5 = 24647;
constexpr UINT ID_DECIMAL_3_0 = 24648;
constexpr UINT ID_DECIMAL_3_5 = 24649;
constexpr UINT ID_DECIMAL_4_0 = 24650;
constexpr UINT ID_DECIMAL_4_5 = 24651;
constexpr UINT ID_DECIMAL_5_0 = 24652;
constexpr UINT ID_DECIMAL_0_1 = 24653;
constexpr UINT ID_DECIMAL_0_125 = 24654;
constexpr UINT ID_DECIMAL_0_2 = 24655;
constexpr UINT ID_DECIMAL_0_25 = 24656;
constexpr UINT ID_DECIMAL_0_3 = 24657;
constexpr UINT ID_DECIMAL_0_375 = 24658;
constexpr UINT ID_DECIMAL_0_4 = 24659;
constexpr UINT ID_DECIMAL_0_5 = 24660;
constexpr UINT ID_DECIMAL_0_75 = 24661;
constexpr UINT ID_DECIMAL_0_875 = 24662;
constexpr UINT ID_FRACTION8_1_8 = 24663;
constexpr UINT ID_FRACTION8_1_4 = 24664;
constexpr UINT ID_FRACTION8_3_8 = 24665;
constexpr UINT ID_FRACTION8_1_2 = 24666;
constexpr UINT ID_FRACTION8_5_8 = 24667;
constexpr UINT ID_FRACTION8_3_4 = 24668;
constexpr UINT ID_FRACTION8_7_8 = 24669;
constexpr UINT ID_FRACTION32_1_32 = 24670;
constexpr UINT ID_FRACTION32_1_16 = 24671;
constexpr UINT ID_FRACTION32_3_32 = 24672;
constexpr UINT ID_FRACTION32_1_8 = 24673;
constexpr UINT ID_FRACTION32_5_32 = 24674;
constexpr UINT ID_FRACTION32_3_16 = 24675;
constexpr UINT ID_FRACTION32_7_32 = 24676;
constexpr UINT ID_FRACTION32_1_4 = 24677;
constexpr UINT ID_FRACTION32_9_32 = 24678;
constexpr UINT ID_FRACTION32_5_16 = 24679;
constexpr UINT ID_FRACTION32_11_32 = 24680;
constexpr UINT ID_FRACTION32_3_8 = 24681;
constexpr UINT ID_FRACTION32_13_32 = 24682;
constexpr UINT ID_FRACTION32_7_16 = 24683;
constexpr UINT ID_FRACTION32_15_32 = 24684;
constexpr UINT ID_FRACTION32_1_2 = 24685;
constexpr UINT ID_FRACTION32_17_32 = 24686;
constexpr UINT ID_FRACTION32_9_16 = 24687;
constexpr UINT ID_FRACTION32_19_32 = 24688;
constexpr UINT ID_FRACTION32_5_8 = 24689;
constexpr UINT ID_FRACTION32_21_32 = 24690;
constexpr UINT ID_FRACTION32_11_16 = 24691;
constexpr UINT ID_FRACTION32_23_32 = 24692;
constexpr UINT ID_FRACTION32_3_4 = 24693;
constexpr UINT ID_FRACTION32_25_32 = 24694;
constexpr UINT ID_FRACTION32_13_16 = 24695;
constexpr UINT ID_FRACTION32_27_32 = 24696;
constexpr UINT ID_FRACTION32_7_8 = 24697;
constexpr UINT ID_FRACTION32_29_32 = 24698;
constexpr UINT ID_FRACTION32_15_16 = 24699;
constexpr UINT ID_FRACTION32_31_32 = 24700;

// The select family: picking pieces and points, grading them.
constexpr UINT ID_TOOL_SELECT = 24270;

// The drafting family: the intelligent pen (the view's first tool), lines,
// points, parallels, ellipses; the pen's twin that writes grade notes.
constexpr UINT ID_TOOL_PROTRACTOR = 24195;
constexpr UINT ID_TOOL_ERASER = 24200;
constexpr UINT ID_TOOL_DIVIDER = 24208;
constexpr UINT ID_TOOL_IPEN = 24221;
constexpr UINT ID_TOOL_HVLINE = 24229;
constexpr UINT ID_TOOL_PARALLEL_POINT = 24288;
constexpr UINT ID_TOOL_CORNER = 24529;
constexpr UINT ID_TOOL_PARALLEL = 24533;
constexpr UINT ID_TOOL_INT_PARALLEL = 24534;
constexpr UINT ID_TOOL_INSERT_POINT = 24536;
constexpr UINT ID_TOOL_ELLIPSE = 24614;
constexpr UINT ID_TOOL_IPEN_GRADE_NOTE = 24729;

// The curves family: curves, compasses, arcs, the line-adjust tool and its
// stretch mode.
constexpr UINT ID_TOOL_COMPASSES = 24219;
constexpr UINT ID_TOOL_CURVE_FIX_LENGTH = 24237;
constexpr UINT ID_TOOL_ROUND_CORNER = 24246;
constexpr UINT ID_TOOL_ANGLE_LINE = 24252;
constexpr UINT ID_TOOL_3POINT_ARC = 24331;
constexpr UINT ID_TOOL_ARC_CSE = 24332;
constexpr UINT ID_TOOL_ARC_TANGENT = 24378;
constexpr UINT ID_TOOL_CURVE_ADJUST = 24449;
constexpr UINT ID_TOOL_CURVE = 24528;
constexpr UINT ID_TOOL_ALIGN = 24535;
constexpr UINT ID_TOOL_REPLACE_CURVE = 24576;
constexpr UINT ID_TOOL_ARC_CUT = 24625;
constexpr UINT ID_TOOL_CURVE_MOVE_END = 24705;

// The editing family: zoom, set square, rectangles, smoothing, snipping, texts,
// line styles, the symmetry adjust.
constexpr UINT ID_TOOL_ZOOM = 24177;
constexpr UINT ID_TOOL_SETSQUARE = 24206;
constexpr UINT ID_TOOL_RECTANGLE = 24228;
constexpr UINT ID_TOOL_PICK_POINT = 24261;
constexpr UINT ID_TOOL_SMOOTH_CURVE = 24310;
constexpr UINT ID_TOOL_SNIP_CURVE = 24350;
constexpr UINT ID_TOOL_STRING = 24366;
constexpr UINT ID_TOOL_SYMMETRY_ADJUST = 24368;
constexpr UINT ID_TOOL_VH_ADJUST = 24452;
constexpr UINT ID_TOOL_LINE_COLOR_TYPE = 24496;
constexpr UINT ID_TOOL_RELEVANT = 24555;
constexpr UINT ID_TOOL_TEMP_ASSIST = 24710;

// The cutting family: seams, scissors, stitches and quilting.
constexpr UINT ID_TOOL_SEAM = 24013;
constexpr UINT ID_TOOL_SCISSORS = 24201;
constexpr UINT ID_TOOL_QUILT = 24276;
constexpr UINT ID_TOOL_STITCH = 24497;
constexpr UINT ID_TOOL_INNER_SCISSORS = 24575;

// The grading family.
constexpr UINT ID_TOOL_ASSISTANT_PARALLEL_GRADE = 24289;
constexpr UINT ID_TOOL_DISTANCE_POINT = 24291;
constexpr UINT ID_TOOL_COMPARE_LENGTH = 24352;
constexpr UINT ID_TOOL_ALIGN_SIZE = 24455;
constexpr UINT ID_TOOL_GRADE_CIRCLE = 24537;
constexpr UINT ID_TOOL_GRADE_ASSISTANT_CURVE = 24547;
constexpr UINT ID_TOOL_COPY_GRADE_VALUE = 24603;
constexpr UINT ID_TOOL_POINT_SEGMENT_GRADE = 24605;
constexpr UINT ID_TOOL_ALIGN_XY = 24621;
constexpr UINT ID_TOOL_UNPARALLEL = 24623;
constexpr UINT ID_TOOL_CURVE_LENGTH_GRADE = 24704;
constexpr UINT ID_TOOL_ASSISTANT_AUTO_GRADE = 24712;
constexpr UINT ID_TOOL_PARALLEL_GRADE = 24715;
constexpr UINT ID_TOOL_EQUAL_ANGLE_GRADE = 24726;
constexpr UINT ID_TOOL_EQUAL_ANGLE_GRADE_XY = 24727;
constexpr UINT ID_TOOL_EQUAL_ANGLE_GRADE_EXTEND = 24728;
// Grade labels on the grade points of pieces (the grade-label tool).
constexpr UINT ID_TOOL_GRADE_LABEL = 58100;

// The details family: notches, holes, grain lines, interlinings, the picture
// library, laser templates.
constexpr UINT ID_TOOL_NOTCH = 24203;
constexpr UINT ID_TOOL_DRILL = 24205;
constexpr UINT ID_TOOL_INTERLINING = 24265;
constexpr UINT ID_TOOL_GRAIN_LINE = 24273;
constexpr UINT ID_TOOL_PIC_LIB = 24361;
constexpr UINT ID_TOOL_BUTTONHOLE = 24376;
constexpr UINT ID_TOOL_EQUAL_NOTCH = 24578;
constexpr UINT ID_TOOL_SLEEVE_NOTCH = 24579;
constexpr UINT ID_TOOL_LASER_TEMPLATE = 24732;

// The adjust family: the adjust tool and the parallel and proportional
// adjustments.
constexpr UINT ID_TOOL_MODIFY = 24220;
constexpr UINT ID_TOOL_PARALLEL_MODIFY = 24531;
constexpr UINT ID_TOOL_PROPORTION_MODIFY = 24538;
constexpr UINT ID_TOOL_PARALLEL_MOVE = 24622;
constexpr UINT ID_TOOL_MODIFY_NOTCH_TYPE = 24713;

// The transform family: copies moved, turned and mirrored, scaling and
// shrinking.
constexpr UINT ID_TOOL_MIRROR_PASTE = 24233;
constexpr UINT ID_TOOL_ROTATE_PASTE = 24260;
constexpr UINT ID_TOOL_MOVE_ROTATE_PASTE = 24294;
constexpr UINT ID_TOOL_MOVE_PASTE = 24322;
constexpr UINT ID_TOOL_SCALE = 24370;
constexpr UINT ID_TOOL_SHRINK = 24569;

// The darts family.
constexpr UINT ID_TOOL_TAPERED_DART = 24017;
constexpr UINT ID_TOOL_VDART = 24021;
constexpr UINT ID_TOOL_TRANSFER_DART = 24349;
constexpr UINT ID_TOOL_SPREAD_DART = 24353;
constexpr UINT ID_TOOL_DART_LINE = 24360;
constexpr UINT ID_TOOL_SHRINK_DART = 24396;
constexpr UINT ID_TOOL_SMOOTH_DART_PLEAT = 24539;
constexpr UINT ID_TOOL_ROTATE_DART = 24701;

// The pleats family.
constexpr UINT ID_TOOL_PLEAT = 24279;
constexpr UINT ID_TOOL_DESIGN_PLEAT = 24520;
constexpr UINT ID_TOOL_FLOUNCE = 24608;

// The piece operations family: whole pieces divided, joined, turned, flipped,
// folded out.
constexpr UINT ID_TOOL_PATTERN_TO_ASSISTANT = 24323;
constexpr UINT ID_TOOL_ROTATE_PATTERN = 24437;
constexpr UINT ID_TOOL_DIVIDE_PATTERN = 24548;
constexpr UINT ID_TOOL_SYMMETRY_PATTERN = 24552;
constexpr UINT ID_TOOL_JOIN_PATTERN = 24553;
constexpr UINT ID_TOOL_MOVE_PATTERN = 24554;
constexpr UINT ID_TOOL_FLIP_PATTERN = 24574;
constexpr UINT ID_TOOL_FOLD_OUT_PATTERN = 24620;
constexpr UINT ID_TOOL_INCREASE_PATTERN = 24706;

// The spread family: cutting apart and spreading.
constexpr UINT ID_TOOL_CUT_APART = 24359;
constexpr UINT ID_TOOL_ARC_SPREAD = 24624;

// The matching family: assembling and sewing pieces up.
constexpr UINT ID_TOOL_ASSEMBLING_MODIFY = 24235;
constexpr UINT ID_TOOL_SEW_UP = 24301;

// Menu twins of the pen, the adjust tool and the select tool: each selects its
// toolbar command's tool and is remembered as that command.
constexpr UINT ID_TOOL_IPEN_MENU = 24566;
constexpr UINT ID_TOOL_MODIFY_MENU = 24567;
constexpr UINT ID_TOOL_SELECT_MENU = 24568;

// The photo recognition dialog's own tool bar and buttons: the photo window
// runs them, not the frame.
constexpr UINT ID_PHOTO_OPEN_PICTURES = 24583;
constexpr UINT ID_PHOTO_SETTINGS = 24584;
constexpr UINT ID_PHOTO_AUTO_RECOGNISE = 24585;
constexpr UINT ID_PHOTO_POINT = 24590;
constexpr UINT ID_PHOTO_DELETE = 24592;
constexpr UINT ID_PHOTO_BORDER = 24594;
constexpr UINT ID_PHOTO_GRAIN_LINE = 24588;
constexpr UINT ID_PHOTO_NOTCH = 24589;
constexpr UINT ID_PHOTO_CONFIRM = 24596;
constexpr UINT ID_PHOTO_UNDO = 24615;
constexpr UINT ID_PHOTO_REDO = 24616;
constexpr UINT ID_PHOTO_SAVE = 24716;
constexpr UINT ID_PHOTO_LOCATING_POINT = 24717;
constexpr UINT ID_PHOTO_MODIFY_LINE = 24718;
constexpr UINT ID_PHOTO_ASSIST_LINE = 24719;
constexpr UINT ID_PHOTO_CUT_JOIN_LINE = 24720;
