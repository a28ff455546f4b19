// Bounds of a fixed set of key points (an item's shape record), as the
// pieces' shapes answer them: the plain rectangle with the + 1 of a drawn
// extent, and the extremes after a turn, without it.
#pragma once

#include "platform/Types.h"

// (min x, min y, max x + 1, max y + 1) over the points, the + 1 held within
// the coordinates' range.
CRect BoundsOfPoints(const CPoint* points, int count);
// The extremes of the points turned about (cx, cy), no + 1; empty for none.
CRect TurnedBoundsOfPoints(const CPoint* points, int count, int cx, int cy, double sine, double cosine);
