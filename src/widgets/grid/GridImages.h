// The grid's small pictures, drawn through the device context at the size of
// the target rectangle: check boxes of the normal style (288 off, 300 on) and
// of the highlighted style (289 off, 290 on), and the expand glyph of an
// expanded (749, a minus) and of a collapsed row (750, a plus).
#pragma once

#include "platform/Types.h"

class CDC;

constexpr UINT IDB_GRID_CHECK_OFF = 288;
constexpr UINT IDB_GRID_CHECK_HI_OFF = 289;
constexpr UINT IDB_GRID_CHECK_HI_ON = 290;
constexpr UINT IDB_GRID_CHECK_ON = 300;
constexpr UINT IDB_GRID_EXPANDED = 749;
constexpr UINT IDB_GRID_COLLAPSED = 750;

// The check box picture of a value in the normal or the highlighted style.
UINT GridCheckImage(int value, bool highlighted);
// Draws the picture into the rectangle; nothing for an unknown id.
void DrawGridImage(CDC* dc, UINT id, const CRect& rect);
