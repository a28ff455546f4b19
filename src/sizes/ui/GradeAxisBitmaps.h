// The pictures of the grade bar's axis menu (bitmaps 811-814), drawn here:
// an X axis turned anticlockwise or clockwise by a quarter turn, and an X
// axis laid along the back or the front tangent of a curve at its point.
#pragma once

#include "platform/Types.h"

#include <QPixmap>

// 16 x 16 pixels on a transparent ground; an empty picture for another id.
QPixmap GradeAxisBitmap(UINT id);
// The four pictures registered for the pop-up menus.
void RegisterGradeAxisBitmaps();
