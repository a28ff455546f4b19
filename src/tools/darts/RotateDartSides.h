// Preparing a piece curve for turning part of it about a centre, as the
// rotate-dart tool needs it: a copy of the curve whose control points fall
// exactly on given design points, the runs of its segments between two of
// them as side entries (each with a temporary design line the preview turns),
// and the record of where a dart's points lay before its side moved.
#pragma once

#include "model/piece/GPCurve.h"
#include "platform/Lists.h"
#include "tools/PickRecords.h"

#include <vector>

class CGDart;
class CGPPrimitive;
class CGVDartBase;
class CGDCtrlPoint;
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
// The control points of the re-split curve R written into the border B: B's
// own points where R has one within 0.1 mm in the size, copies of R's
// elsewhere, each taking R's type unless it is a corner or an opening point.
void MergeCtrlPointsIntoBorder(int size, CGPCurve* border, CGPCurve* resplit);
// The side's entries over the border's control points nearest their ends.
void MapSideToBorder(int size, const CSideList& side, CGPCurve* border, CSideList* out);
// The main design points of the side's control points, in order, once each.
void CollectSidePoints(const CSideList& side, std::vector<CGDPPoint*>* out);
// Every size where pivot, unturned and present mouth differ: the points
// mapped by the turn about the pivot taking the one to the other.
void MoveSidePoints(const std::vector<CGDPPoint*>& points, const std::vector<CPoint>& pivots,
                    const std::vector<CPoint>& unturned, const std::vector<CPoint>& present);
// The side's control points take their temporary lines' node positions.
void CopySideFromLines(const CSideList& mapped);
// A copy of the piece's design line with cloned points; none for a line of
// another owner.
CGDPLine* CopyDartLine(CGPattern* piece, CGDPLine* line);
// The dart's free points (apex, inner nodes) follow its moved legs in every size.
void RefitDart(const CDartSnapshot& snapshot);
void RefitDarts(const std::vector<CDartSnapshot>& snapshots);
// Snapshots of the piece's V and tapered darts on the border whose mouth
// points are both among the points.
void SnapshotDarts(CGPCurve* border, const std::vector<CGDPPoint*>& points, std::vector<CDartSnapshot>* out);

// The turn of one or both sides of a border about their pivots that opens
// the dart, in the working size (the preview) and in every size (the grading
// and the per-size widths). Mode 1: the line's far end F is both sides'
// pivot; mode 2: the turning side's far end; mode 3: both sides turn, each
// about its own far end, mirror images about the line.
class CRotation {
public:
    // ---- the operation's data, set up by the tool.
    int m_nWorkSize = 0;
    int m_nSizes = 0;
    int m_nUnits = 100;
    int m_nMode = 1;      // 1, 2 or 3 centres as above
    int m_nRotating = 2;  // 1 side A turns, 2 side B turns (mode 3: follows the mouse)
    CSideList m_SideA, m_SideB;
    CGDPLine* m_pLine = nullptr;          // the assistant line's design line
    CGDCtrlPoint* m_pClickedEnd = nullptr;  // its node at the mouth
    CPoint m_S{0, 0}, m_E{0, 0}, m_F{0, 0}, m_M{0, 0};
    CPoint m_FixedProbe{0, 0};
    CPoint m_Pick{0, 0};  // the turned mouth point the preview last reached

    CSideList& Side(int which) { return which == 1 ? m_SideA : m_SideB; }
    CSideList& TurningSide() { return Side(m_nRotating); }
    CSideList& OtherSide() { return Side(3 - m_nRotating); }
    double Tolerance() const { return 0.1 * m_nUnits; }

    // The side's lines in size s from their unturned points, turned and
    // scaled about O so that R goes to T, each line's ends mapped and its
    // points following its first end; unturned when two of O, R, T meet.
    void RotateSide(int s, CSideList& side, CPoint o, CPoint r, CPoint t);
    // The working size's preview for the cursor at c: mirrored off the
    // fixed side, the turning side's mouth on the circle about its pivot
    // toward c (mode 3 the other side mirrored).
    void PreviewRotation(CPoint c);
    // The side's far end from M by its unturned points (the last on a tie).
    CPoint StoredPivot(const CSideList& side) const;
    // The node of the side's line at the mouth, and the one at its far end.
    CGDCtrlPoint* MouthNode(const CSideList& side) const;
    CGDCtrlPoint* PivotNode(const CSideList& side) const;
    // The working size's turn carried to every other size by its angle.
    void GradeRotation();
    // Per size: W the distance of the two mouths, D the dart's depth.
    void GetDartSizes(std::vector<int>* widths, std::vector<int>* depths) const;
    int GetDartDepth(int size) const;
    // The side re-opened in the size to the width (closed under 0.1 mm).
    void SetDartWidth(int size, CSideList& side, int width);
    // Every size whose opening differs from W by 0.1 mm re-opened, its
    // depth written; a size left alone with D under 0.1 mm closed.
    void ApplyDartWidths(std::vector<int>& widths, std::vector<int>& depths);
    // The widths of the other sizes from the base size's present turn.
    void PropagateBaseWidth(int base, std::vector<int>& widths) const;

    // ---- the finish (the tool pushed the entry; a failure leaves it to be
    // taken back).
    // The border takes the turned sides: the re-split curve's control points
    // merged into it, the mouth doubled (v, then its copy c), the turning
    // side's points moved by its turn in every size, darts carried on that
    // side refitted, a copy of the line as the dart line and the V dart in
    // the opening; then every temporary element deleted. The dart, or none.
    CGVDartBase* CommitDart(const std::vector<int>& depths, int apexDistance);
    // Per size: the side's pivot, its unturned mouth and its present mouth.
    void GetSideMotion(const CSideList& mapped, std::vector<CPoint>* pivots, std::vector<CPoint>* unturned,
                       std::vector<CPoint>* present) const;
    // The V dart of the border between the mouth points v and c with the
    // line L (reversed to run from the mouth) as its centre line, laid on
    // each size's opening with its depth D; none for missing or foreign points.
    CGVDartBase* MakeDart(CGDPLine* line, CGPCtrlPoint* v, CGPCtrlPoint* c, std::vector<int> depths,
                          int apexDistance);

    CGPPrimitive* m_pAssistant = nullptr;  // the assistant curve deleted by the finish

private:
    CPoint PosOf(const CGDCtrlPoint* node, int size) const;
    CPoint LineEnd(bool last, int size) const;
    // The side's pivot and present mouth in the size, from its lines.
    CPoint PivotPos(const CSideList& side, int size) const { return PosOf(PivotNode(side), size); }
    CPoint MouthPos(const CSideList& side, int size) const { return PosOf(MouthNode(side), size); }
    // The side's first stored point is the mouth end.
    bool MouthFirst(const CSideList& side) const;
    // The other side (mode 3) turned about its pivot to the mirror image of
    // the turning side's mouth in the line of the size.
    void MirrorOtherSide(int size);
};

}  // namespace rotdart
