// The polyline of one segment of a design line or a piece curve, built from the
// positions of its nodes in one size by the segment type: shared by the two, so
// a segment of either draws the same.
#pragma once

#include "platform/Lists.h"

class CGDPPoint;

// Builds the SEG_... type's polyline through positions (at least one) into out.
// startTangent and endTangent are the first node's start and the last node's end
// tangent points (null for none), read in size. Closed splines, polygons and
// circles come back with their first point repeated at the end; an arc or circle
// needs three positions (else out stays empty). Returns 0 when the first three
// positions have no circle through them: out then holds the three points (a
// circle's closed), which the caller keeps or drops. 1 otherwise.
int SegmentPolylineFromPositions(int type, const CPointList& positions, const CGDPPoint* startTangent,
                                 const CGDPPoint* endTangent, int size, double tol, CPointList& out);
