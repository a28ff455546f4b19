// Small point-list operations that the drafting tools and the key-point fitting
// share: finding a point in a plain point array and putting a copy of one list in
// front of another.
#pragma once

#include "platform/Lists.h"

// Index (from 0) of the first element of points[0 .. count - 1] equal to (x, y),
// -1 when none is (also for no array or a count of 0 or less).
int FindPointIndexInArray(int x, int y, const CPoint* points, int count);

// Puts the source's points in front of the target's, in their own order: the
// source is walked from its last point to its first and each point is added at
// the target's head. An empty target becomes a copy of the source. The source
// may be the target itself.
void AppendPointsReversed(CPointList& target, const CPointList& source);
