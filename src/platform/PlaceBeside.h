// Where a small window goes that opens beside a point, such as a dialog beside
// the cursor: on the side of the point away from the middle of the bounds, so
// it covers as little as possible of what lies between the point and the
// middle. Pure arithmetic; the Qt mover is QtPlaceBeside.h.
#pragma once

#include "platform/Types.h"

// The top-left corner for a window of the size beside the point, in the
// coordinates of the bounds (usually the screen's work area). Horizontally: a
// point left of the bounds' centre puts the window gap to its right, moved
// back to end at the right edge when it would stick out there; any other
// point puts it gap to its left, moved to start at the left edge when it
// would stick out there. Vertically the same with top and bottom. A window
// larger than the bounds keeps to the edge away from the point and sticks out
// on the point's side.
CPoint PlaceWindowBeside(const CSize& window, const CPoint& at, const CRect& bounds, int gap);
