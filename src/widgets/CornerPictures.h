// The seam corner pictures 302 to 327 that the seam allowance dialogs show
// in CSysColorListBox grids: 302 to 314 the thirteen corner types (1 to 13)
// at the start of a seam, 315 to 327 the same types at its end. Each is a
// 32 x 32 picture of a piece corner (black) with its seam allowance (blue),
// the sides marked 1 and 2 (in dark red, as the list number is).
#pragma once

#include "platform/Dc.h"

constexpr UINT IDB_CORNER_FIRST = 302;
constexpr UINT IDB_CORNER_LAST = 327;
constexpr int kCornerTypeCount = 13;
constexpr int kCornerPictureSize = 32;

// The picture of the id; an empty picture for any other id.
const CPixelImage& CornerPicture(UINT id);
// The same picture with a number of up to two digits (its place in the list
// that shows it) in the top corner the allowance leaves free; each is made
// once and kept.
const CPixelImage& NumberedCornerPicture(UINT id, int number);
