// A fixed set of key points (an item's shape record), as the pieces' shapes
// answer for them: the plain bounds with the + 1 of a drawn extent, the
// extremes after a turn without it, and the hit on the points or inside.
#pragma once

#include "platform/Types.h"

#include <initializer_list>

// (min x, min y, max x + 1, max y + 1) over the points, the + 1 held within
// the coordinates' range.
CRect BoundsOfPoints(const CPoint* points, int count);
// The extremes of the points turned about (cx, cy), no + 1; empty for none.
CRect TurnedBoundsOfPoints(const CPoint* points, int count, int cx, int cy, double sine, double cosine);

// An item's hit: the nearest key point (a later one only when strictly
// nearer) within the tolerance, that distance; else inside or on the polygon,
// the tolerance itself; else no hit and distance untouched.
BOOL HitKeysOrInside(int x, int y, double tolerance, double* distance, std::initializer_list<CPoint> keys,
                     std::initializer_list<CPoint> polygon);
