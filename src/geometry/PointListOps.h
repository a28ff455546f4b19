// Small point and point-list operations shared by the geometry helpers and the
// drafting tools: finding a point in a plain point array, putting a copy of one
// list in front of another, lists as arrays, and exact point distances.
#pragma once

#include "platform/Lists.h"

#include <cmath>
#include <vector>

// Index (from 0) of the first element of points[0 .. count - 1] equal to (x, y),
// -1 when none is (also for no array or a count of 0 or less).
int FindPointIndexInArray(int x, int y, const CPoint* points, int count);

// Puts the source's points in front of the target's, in their own order: the
// source is walked from its last point to its first and each point is added at
// the target's head. An empty target becomes a copy of the source. The source
// may be the target itself.
void AppendPointsReversed(CPointList& target, const CPointList& source);

std::vector<CPoint> PointListToVector(const CPointList& list);
CPointList VectorToPointList(const std::vector<CPoint>& points);

// Exact distance and squared distance of two points, in doubles.
// Inline: the outline clean-ups take one or more a vertex.
inline double SquaredDistance(const CPoint& a, const CPoint& b) {
    const double dx = static_cast<double>(a.x) - b.x, dy = static_cast<double>(a.y) - b.y;
    return dx * dx + dy * dy;
}
inline double ExactDistance(const CPoint& a, const CPoint& b) { return std::sqrt(SquaredDistance(a, b)); }

// Places the free points of a point sequence in one size from the points whose
// position there is known. fixed[k] == 0 marks a fixed point, whose target
// entry already holds its position; every other target entry is overwritten.
// One fixed point moves the source shape so that it lies where it belongs;
// with more, each pair of consecutive fixed points carries the source onto
// the target by rotation, uniform scale and translation for the points between
// them, the points before the first fixed point following the first pair and
// those after the last following the last pair (also when the pair's points
// are neighbours). A pair on one source position has no scale: its points move
// with the pair's first point. Nothing changes with fewer than two points or
// no fixed point; the three arrays are taken up to the shortest.
void InterpolateFreePoints(const std::vector<CPoint>& source, std::vector<CPoint>& target,
                           const std::vector<int>& fixed);

// Moves the followers of a point list with the anchors around them: flags[k]
// == 0 marks an anchor, whose entry of newPts the caller has set; any other
// flag a follower, which the caller fills beforehand and which keeps that
// value where no pair reaches it. One anchor moves every point by its
// displacement. With more, each pair of consecutive anchors a < b carries the
// points from the previous pair's end to b (the first pair from index 0, the
// last pair to the end) by the rotation and scale of its old chord onto its
// new one; a pair of neighbouring anchors (b = a + 1) moves nothing, not even
// the points before the first or after the last anchor it covers (unlike
// InterpolateFreePoints). A pair on one old position moves its points with
// its first anchor. Nothing changes with fewer than two points or no anchor;
// the arrays are taken up to the shortest.
void RedistributeAroundAnchors(const std::vector<CPoint>& oldPts, const std::vector<unsigned>& flags,
                               std::vector<CPoint>& newPts);
