// The contour search of the scissors tools: picked lines taken as a network
// (lines that cross, touch or end near each other are cut where they meet),
// its closed contours found and the one of largest area kept. Stateless: the
// scissors variants and the other tools that cut pieces share it.
//
// Everything is in one size and in one frame. A part is a CLineRef whose line
// word is the source design line (or null), whose curve word is the source
// piece line (or null) and whose polyline holds the part's points; its
// control-point list is not used. u is the style's units per millimetre: ends
// closer than 0.5 mm are joined, cut pieces shorter than that dropped.
#pragma once

#include "tools/PickRecords.h"

#include <vector>

using CContourParts = std::vector<CLineRef>;

// The chosen contour: its parts in walking order (each part's last point is
// the next one's first, the last part's last the first part's first), and
// their joined points without repeated neighbours, closed by repeating the
// first point. Both empty when there is no closed contour.
struct CContour {
    CContourParts m_Parts;
    CPointList m_Outline;
};

// The contour of the parts (the picked lines' polylines in pick order, a
// closed line closed by its first point).
CContour FindContour(CContourParts parts, int unitsPerMM);

// The steps of the search, for the variants that walk a network of their own.
namespace contour {
// 1 when X lies on the segment P1 P2: at an end, or strictly between them
// along the axis of larger extent.
int IsOnSegment(CPoint p1, CPoint p2, CPoint x);
// Parts of fewer than two points dropped; ends within 0.5 mm of an earlier
// part's end (or of their own part's first point) moved onto it.
void SnapPartEnds(CContourParts& parts, int unitsPerMM);
// The part cut at its own crossings, the pieces (longer than 0.5 mm) to out.
void SplitSelfCrossings(CLineRef part, CContourParts& out, int unitsPerMM);
// Every part cut where another crosses it, touches it with an end, or would
// meet it within 0.5 mm if its end ran on.
void SplitAtCrossings(CContourParts& parts, int unitsPerMM);
// The polyline cut at each point it passes (located within 0.05 mm).
void CutPolylineAtPoints(const CPointList& polyline, const CPointList& points, CPointListArray& out, int unitsPerMM);
// Of straight parts with the same two ends (either way round) the longest stays.
void DropDuplicateSegments(CContourParts& parts);
// How many part ends lie at the point (a closed part at it counts twice).
int CountPartEnds(CPoint point, const CContourParts& parts);
// A loop that passes a point twice split there; the largest piece stays.
void SplitPinchedLoop(CContourParts& loop);
double LoopArea(const CContourParts& loop);
// The candidate turning furthest (flag 1: CrossSign +1 wins, 0: -1 wins).
CPoint PickExtremeTurn(CPoint centre, const std::vector<CPoint>& candidates, int flag);
// The polylines joined one after the other, repeated neighbours removed.
CPointList JoinPartPoints(const CContourParts& parts);
// The order of the parts and of each part's points reversed.
void ReverseParts(CContourParts& parts);
}  // namespace contour
