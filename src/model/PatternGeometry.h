// Piece geometry services the tools share: conversions between a piece's own
// coordinates and the work area, copies of design points and list lookups.
#pragma once

#include "platform/Lists.h"
#include "platform/Types.h"

class CGPattern;
class CGDPPoint;

// A piece point into the work area (the piece turned by its placement and
// moved by its offset and the view); without a piece the point itself.
CPoint PatternToWorkPoint(const CGPattern* pattern, int x, int y);
// The inverse; the round trip may differ by one unit on a turned piece.
CPoint WorkToPatternPoint(const CGPattern* pattern, int x, int y);
// A new design point with the point's colour and visibility: appended to the
// piece with its position in every size, or without a piece to the point's
// style at its base position in every size. NULL for no point.
CGDPPoint* CloneDesignPoint(CGPattern* pattern, const CGDPPoint* point);
// 0-based index of the first point equal to (x, y); -1 when absent.
int PointListIndexOf(int x, int y, const CPointList& list);

// Fabric shrinkage: every free design point of the piece (the grain line's
// ends excepted) is moved so that distances along the grain line, from the
// middle of the points' box, scale by (1 - oldX) / (1 - newX) and across it by
// (1 - oldY) / (1 - newY); then the new values are stored. A piece without a
// grain line or free points, or a shrinkage of 100 % or more (or not a
// number), old or new, is left as it is.
void ApplyShrinkage(CGPattern* pattern, double newY, double newX);
CPoint ShrinkPointAlongGrain(CPoint p, CPoint g1, CPoint g2, double oldY, double oldX, double newY, double newX);

class CGPPrimitive;
class CGStyle;
// 1 when the primitive is in the element list of every size.
int IsInEverySize(const CGPattern* pattern, const CGPPrimitive* primitive);
// The number of elements of size s whose kind equals the code.
int CountKindInSize(const CGPattern* pattern, int size, int kind);
// Pieces that are not shadows, in the style's list order. With wrap the search
// goes on from the other end for at most one round, so the piece itself may
// come back; NULL when there is none or the piece is not in the list.
CGPattern* FirstRealPattern(const CGStyle* style);
CGPattern* NextRealPattern(const CGPattern* pattern, int wrap);
CGPattern* PrevRealPattern(const CGPattern* pattern, int wrap);
