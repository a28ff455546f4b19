// The border sub-tool of the adjust tool: edits one segment of a piece's
// border or inner border. Its control points (and the tangent points at the
// segment's ends) are dragged size by size with snapping to every shown
// piece's points and chord guides; control points are inserted, deleted and
// switched between corner and curve, tangent points added and removed, a
// curve segment divided into equal parts, and a point moved by typed offsets.
#pragma once

#include "model/piece/GPCurve.h"
#include "tools/adjust/AdjustEditTool.h"
#include "tools/SeamLineFollow.h"

#include <vector>

class CTModifyBorder : public CTAdjustEditTool {
public:
    enum : int {
        kIdle = 0,
        kSegment = 1,   // a segment selected
        kOnPoint = 2,   // a control point or end tangent point under the cursor
        kOnLine = 3,    // the segment line under the cursor
        kDragging = 4,  // a control point follows the cursor
        kTangent = 5,   // a tangent point follows the cursor
    };

    void Reset() override;
    int OnShiftDown() override;
    int OnCtrlDown() override;
    int OnEnterDown() override;
    int OnDeleteDown() override;
    int OnInsertDown() override;
    int OnDigitDown(char digit) override;
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnRButtonDown(UINT flags, CPoint pt) override;
    int OnMouseMove(UINT flags, CPoint pt) override;
    void Draw(CDC* dc) override;
    int CanUndoStep() override { return m_nState != kIdle; }
    bool IsMidGesture() override { return m_bOffsetDialog || m_nState == kDragging || m_nState == kTangent; }
    void MoveToPoint(int dx, int dy) override;

    // 1 when the control point just before or after it in the list (no
    // wrapping) is an arc point.
    static int HasStraightNeighbour(const CGPCtrlPoint* point, const CCtrlPointList& points);
    // Every size but the working one: target(s) = target(w) + source(s) - source(w).
    void CopyGradeFrom(const CGDPPoint* source, CGDPPoint* target) const;

    int m_bOffsetDialog = 0;
    // The border's seam-line copy, following the points this edit moves.
    CSeamLineFollower m_SeamLine;
    CPoint m_DragPos{0, 0};
    CGPCurve* m_pCurve = nullptr;
    int m_nSize = 0;
    int m_nState = kIdle;
    CGDPPoint* m_pPoint = nullptr;
    CGDPPoint* m_pSnapPoint = nullptr;
    CGPCtrlPoint* m_pCtrlPoint = nullptr;
    CPoint m_LinePos{0, 0};
    CCtrlPointList m_SegCtrlPoints;
    CPointList m_SegPolyline;
    int m_nSegType = 0;
    CPoint m_StartPos{0, 0};
    CPointList m_SelPolyline;
    std::vector<CPointList> m_SizePolylines;

private:
    CGPattern* Piece() const;
    CPoint ToPiece(CPoint pt) const;
    double Tolerance() const;
    void RebuildSegment();
    // The curve updated in every size and the segment's polyline rebuilt.
    void Refresh();
    // The curve's control points given back to it (a rebuild).
    void SetCtrlPointsAgain();
    // The segment under a piece point: its type and control points.
    bool PickSegmentAt(CPoint at);
    int SelectSegment(UINT flags, CPoint pt);
    void Hover(CPoint pt);
    void DragPoint(UINT flags, CPoint pt);
    void DragTangent(CPoint pt);
    int Drop();
    void AfterGradedMove();
    int RunOffsetDialog(CPoint reference, CSize start);
    bool InsertAtLine(bool drag);
    bool DeleteCtrlPoint();
    void Divide(int parts);

    CPoint m_ptReference{0, 0};
};
