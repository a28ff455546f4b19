// Holding the system cursor on a point of the view: a tool that constrains
// a drag (a handle that may only move one way) asks the view to put the
// cursor where the handle stands. Implemented by the design view; a platform
// that refuses to move the cursor leaves it where it is.
#pragma once

#include "platform/Types.h"

class CCursorHolder {
public:
    virtual ~CCursorHolder() = default;
    // Moves the system cursor to the view point (pixels).
    virtual void MoveCursorTo(CPoint viewPoint) = 0;
};
// The view while it exists; null in tests that drive a tool alone.
inline CCursorHolder* g_CursorHolder = nullptr;
