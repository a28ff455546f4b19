// The small pictures dialogs show beside their fields and on their picture
// buttons, drawn by the program per bitmap id: dimensions (across, up and
// down, between parallels), the offsets and counts of holes, an angle, the
// pleat's lines, the tapered dart with its measures, the drill-hole symbols,
// the paper's margins and the plotter's feed, the dictionary book and the
// calculator's OK key.
#pragma once

#include "platform/Types.h"

#include <QPixmap>

// Dimension arrows: 194 and 817 across (a width), 195 and 818 up and down (a
// height).
constexpr UINT IDB_DIM_ACROSS = 194, IDB_DIM_DOWN = 195, IDB_HV_ACROSS = 817, IDB_HV_DOWN = 818;
// The ellipse's box: its width (929) and its height (930).
constexpr UINT IDB_ELLIPSE_WIDTH = 929, IDB_ELLIPSE_HEIGHT = 930;
// Parallel lines: the distance to the first (639), their number (640), the
// spacing between two (638).
constexpr UINT IDB_PARALLEL_DISTANCE = 639, IDB_PARALLEL_COUNT = 640, IDB_PARALLEL_SPACING = 638;
// Holes from a point and moves: the X arrow (207), the Y arrow (208), the
// count (211), the distance along a slanted line (210); an offset point's X
// and Y (884, 885).
constexpr UINT IDB_HOLE_X = 207, IDB_HOLE_Y = 208, IDB_HOLE_COUNT = 211, IDB_MOVE_DISTANCE = 210;
constexpr UINT IDB_OFFSET_X = 884, IDB_OFFSET_Y = 885;
// An angle at a point (209).
constexpr UINT IDB_ANGLE = 209;
// A pleat's three lines, the centre line (819), both outer lines (820) or the
// right outer line (821) marked.
constexpr UINT IDB_PLEAT_CENTRE = 819, IDB_PLEAT_BOTH = 820, IDB_PLEAT_RIGHT = 821;
// The tapered dart with its widths W1, W2 and depths D1, D2 (815).
constexpr UINT IDB_TAPERED_DART = 815;
// The dictionary button, up (236) and pressed (235).
constexpr UINT IDB_DICTIONARY_UP = 236, IDB_DICTIONARY_DOWN = 235;
// The calculator's OK key, up (714) and pressed (713); the calculator
// button of the length dialogs, up (712) and pressed (711).
constexpr UINT IDB_CALC_OK_UP = 714, IDB_CALC_OK_DOWN = 713, IDB_CALCULATOR_UP = 712, IDB_CALCULATOR_DOWN = 711;
// The picture of the id; a null pixmap for any other id.
QPixmap DialogPicture(UINT id);

// The drill-hole symbols, in the operation radios' order: 0 drill (a circle
// with a small cross), 1 draw only (a plain cross), 2 M43 (a circle with a
// cross through it), 3 M44 and 4 M45 (both a circle with a larger cross).
QPixmap DrillSymbolPicture(int operation);
// The page margins' pictures: 0 top, 1 bottom, 2 right, 3 the joining marks'
// spacing; each a sheet with the distance it sets.
QPixmap MarginPicture(int margin);
// The plotter correction's pictures: the paper with an arrow across it (its
// width) or along the feed (its length).
QPixmap FeedPicture(bool along);
