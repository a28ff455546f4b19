// Preparing a piece curve for turning part of it about a centre, as the
// rotate-dart tool needs it: a copy of the curve whose control points fall
// exactly on given design points, the runs of its segments between two of
// them as side entries (each with a temporary design line the preview turns),
// and the record of where a dart's points lay before its side moved.
#pragma once

#include "platform/Lists.h"
#include "tools/PickRecords.h"

#include <vector>

class CGDart;
class CGDPLine;
class CGDPPoint;
class CGPattern;
class CGPCtrlPoint;
class CGPCurve;

// Where a dart's defining points lay in every size before an operation moved
// the points it hangs on. A V dart fills points 1, 2 (legs) and 4 (apex) and
// leaves point 3 sized but unwritten; a tapered dart fills all four. The
// snapshot names its dart but does not own it.
class CDartSnapshot : public CObject {
public:
    CDartSnapshot() = default;
    CDartSnapshot(const CDartSnapshot& other) : CObject() { *this = other; }
    CDartSnapshot& operator=(const CDartSnapshot& other);
    ~CDartSnapshot() override = default;
    void Clear();

    CGDart* m_pDart = nullptr;
    CArray<CPoint> m_Point1, m_Point2, m_Point3, m_Point4;
};

namespace rotdart {

// A side of the border: its segments in order.
using CSideList = std::vector<CLineRef>;

// A new curve of the curve's kind in its piece (in no size) whose control
// points include the two or three design points, so that the parts between
// them begin and end on control points; none when a point is missing or
// repeated, when the curve does not pass them or a part between two of them
// holds fewer than two points.
CGPCurve* ResplitCurve(int size, CGPCurve* curve, const std::vector<CGDPPoint*>& points);
// The control points for a piece q of one segment of the curve: q's points
// on the segment's control points and its ends, chosen further by the
// segment's type, as new control points of curve (copies of the segment's
// where they lie on one); the ends corners with grading.
void MakeSegmentCtrlPoints(int size, const CPointList& q, int segmentType, const CCtrlPointList& segmentPoints,
                           CGPCurve* curve, std::vector<CGPCtrlPoint*>* out);
// Neighbours closer than 0.1 mm in the size merged (the one to keep as
// CtrlPointToDrop decides), a last point on the first dropped; the dropped
// points are deleted.
void MergeCoincidentCtrlPoints(int size, std::vector<CGPCtrlPoint*>* points);
// The segments of the curve from the one that begins at `from` to the one
// that ends at `to` (wrapping), each an entry with a new temporary line of
// the piece and that line's node positions in the size; empty for a curve of
// one segment or equal points.
void CollectSideSegments(int size, CGPCurve* curve, CPoint from, CPoint to, CSideList* out);
// A hidden design line of the piece whose nodes copy the control points
// (design points cloned); none for fewer than two.
CGDPLine* MakeSegmentLine(CGPattern* piece, const std::vector<CGPCtrlPoint*>& points);
// Snapshots of the piece's V and tapered darts on the border whose mouth
// points are both among the points.
void SnapshotDarts(CGPCurve* border, const std::vector<CGDPPoint*>& points, std::vector<CDartSnapshot>* out);

}  // namespace rotdart
