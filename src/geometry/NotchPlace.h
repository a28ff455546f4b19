// Where a notch sits on a piece's closed outline and where its cut ends, as
// the pieces of both old formats place them. Stateless.
#pragma once

#include "platform/Lists.h"
#include "platform/Types.h"

class COutlineIndex;

// The base point by placement mode: 0 and 3 the distance along the outline
// from A (backwards for a negative one), 4 back from B by it, 1 and 2 the
// ratio of the counter-clockwise run from A to B, walked from A (1) or back
// from B (2). 0 without a place for a point the mode takes, an A or B off the
// outline, or another mode.
int NotchBaseOnOutline(const CPointList& outline, int scale, int mode, int hasA, CPoint a, int hasB, CPoint b,
                       double ratio, int distance, CPoint& base);
// The same on an indexed outline.
int NotchBaseOnOutline(const COutlineIndex& outline, int scale, int mode, int hasA, CPoint a, int hasB, CPoint b,
                       double ratio, int distance, CPoint& base);
// The inner end of the cut at the base: square into the outline (the mean of
// the directions to the vertices 1.5 mm each way, the walks bounded by one
// lap; nearly straight there, a quarter turn from the way back), turned by
// the angle in degrees, depth long. The base itself for no direction.
CPoint NotchTipFrom(const CPointList& outline, CPoint base, int scale, int depth, double angle);
// The same on an indexed outline.
CPoint NotchTipFrom(const COutlineIndex& outline, CPoint base, int scale, int depth, double angle);
