// The program's own button pictures: small line drawings per bitmap id,
// drawn into the 28 x 24 picture over its mask colour.
#pragma once

#include "platform/Types.h"

class QPainter;

// Draws the picture of a bitmap id; false (nothing drawn) when the id has none.
bool DrawToolPicture(QPainter& painter, UINT bitmapId);
// A tool bar's bitmap of several pictures side by side: draws picture index
// of it; false when the bitmap has no such picture.
bool DrawToolStripPicture(QPainter& painter, UINT bitmapId, int index);
// The number of pictures in such a bitmap (0 for any other id).
int ToolStripLength(UINT bitmapId);
