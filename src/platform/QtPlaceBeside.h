// Moves a Qt window beside a point (PlaceBeside.h), keeping its size and its
// place in the stacking order.
#pragma once

#include "platform/PlaceBeside.h"

class QWidget;

// The window's frame (title bar included once it is shown) goes to the place
// PlaceWindowBeside gives for its frame size.
void PlaceWindowBeside(QWidget* window, const CPoint& at, const CRect& bounds, int gap);
