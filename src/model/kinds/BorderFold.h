// The steps darts and pleats fold their shapes into a border's polyline with:
// the polyline is a closed ring (its last point joins the first), worked on in
// place while the curve builds it.
#pragma once

#include "platform/Lists.h"

// The node of a point on the ring within tol: the vertex it lies on, or the
// point itself (not its projection) inserted after the start of the segment it
// lies on; none when it is not on the ring.
POSITION LocateFoldNode(CPointList& ring, CPoint p, double tol);
// True when the way forwards from a to b is at most half the ring: two legs
// met in their order. Met the other way round, opening the gap between them
// would take nearly the whole outline.
bool IsShortWayForward(const CPointList& ring, POSITION a, POSITION b);
// Removes every node strictly after a and strictly before b, walking forwards
// and wrapping from the tail to the head.
void OpenGapForward(CPointList& ring, POSITION a, POSITION b);
// The crossings of the whole line through a and b with the ring, the closing
// segment included.
CPointList RingCrossings(const CPointList& ring, CPoint a, CPoint b);
// The shortest part of the ring from the point forwards (or backwards) to one
// of the crossings (u: units per millimetre, for locating); a later crossing
// replaces the part kept only when its part is strictly shorter. Empty when
// no part could be taken.
CPointList ShortestPartTo(int u, const CPointList& ring, CPoint from, const CPointList& crossings, bool forward);
// Folds a part that starts on the line a x + b y + c = 0: *mirrored becomes
// the part mirrored about the line; the part itself is carried to end where the
// mirrored part ends and then turned and scaled about that end so that it
// starts at the target.
void FoldPartTowards(CPointList& part, double a, double b, double c, CPoint target, CPointList* mirrored);
// The list in reverse order.
CPointList Reversed(const CPointList& list);
// Inserts the points after pos, each after the one before.
void InsertSectionAfter(CPointList& ring, POSITION pos, const CPointList& section);
