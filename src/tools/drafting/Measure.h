// What the drafting tools share: exact lengths along
// polylines, and new points themselves.
#pragma once

#include "platform/Lists.h"
#include "platform/Types.h"

class CGDPPoint;
class CGPattern;
class CGPPrimitive;

// The length along the polyline from its first point to p (located within
// 0.05 mm); -1 when p is off it.
double LengthToPoint(const CPointList& polyline, CPoint p);
// The point at the distance along the polyline from its first point.
CPoint PointAlongPolyline(const CPointList& polyline, double distance);
// A new design point (the colour of new lines) at the same position in every
// size, added to the piece or, for none, to the style.
CGDPPoint* NewDesignPoint(CGPattern* piece, CPoint at, int visible);
// On a piece a point shows through a point mark, in the sizes the reference
// element is in (every size without one).
void AddPointMark(CGPattern* piece, CGDPPoint* point, const CGPPrimitive* reference);
