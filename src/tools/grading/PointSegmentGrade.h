// The point-segment grading tool: the user clicks two grade points of one
// piece (or one grade point and a point on a border or assistant line
// straight across from it along the work area's axes), then clicks or boxes
// inner points (hole and text anchors, point marks, grain-line ends, points of
// assistant lines, control points). In every size each such point keeps its
// own sideways distance from the line through the two ends and slides along
// it to the fraction of the segment it has in the picking size. Ctrl keeps
// the segment for more points. One undo entry per grading.
#pragma once

#include "settings/CommandIds.h"
#include "tools/select/SelectTool.h"

#include <utility>
#include <vector>

constexpr int IDC_CURSOR_POINT_SEGMENT_GRADE = 911;
constexpr UINT IDS_PROMPT_POINT_SEGMENT_GRADE = 41002;

class CGLengthRecord;

class CTPointSegmentGrade : public CTSelect {
public:
    CTPointSegmentGrade() { CTPointSegmentGrade::Reset(); }

    void Reset() override;
    // Not the selection tool's: this tool shows no grading bar and keeps no selection.
    void Activate() override { CTKSTool::Activate(); }
    void Deactivate() override { CTKSTool::Deactivate(); }
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT flags, CPoint pt) override;
    int OnRButtonDown(UINT flags, CPoint pt) override;
    int OnRButtonUp(UINT, CPoint) override { return 1; }
    int OnMouseMove(UINT flags, CPoint pt) override;
    void Cancel() override;
    void Finish() override;
    int UndoStep() override;
    void Draw(CDC* dc) override;
    int CanUndoStep() override;

    // P(s) moved in every size but the picking size so that its foot on the
    // line A(s) B(s) lies at the fraction of A B its foot has in the picking
    // size, its sideways offset kept. Nothing when A and B lie under u apart
    // in the picking size; a size where they lie under u apart keeps P.
    static void GradePointAlongSegment(const std::vector<CPoint>& a, const std::vector<CPoint>& b, int size,
                                       double u, CGDPPoint* p);
    // One user of the point that holds it as a plain (non-grade) point — a
    // border, inner border or seam line with a plain control point there, or
    // a primitive with a line with a plain node there — gives it up for the
    // copy (made on the first call, the same for every user), and so do the
    // primitives and length records resting on both. 0 when none is left.
    static int SplitOffPointUser(const std::vector<CGPPrimitive*>& primitives,
                                 const std::vector<CGLengthRecord*>& records, CGDPPoint* point, CGDPPoint** copy);
    // Every point gives up its plain uses; the piece's primitives that use a
    // point as a grade point or anchor, with their records.
    static std::vector<std::pair<CGPPrimitive*, CSelItemList>> PreparePoints(CGPattern* piece,
                                                                            const std::vector<CGDPPoint*>& points);

    CGPattern* GetPiece() const { return m_pPiece; }
    CGDPPoint* GetFirstPoint() const { return m_pFirst; }
    CGDPPoint* GetSecondPoint() const { return m_pSecond; }
    // The second end in every size: a grade point's positions, or where the
    // axis through the first end crosses the picked line in each size.
    std::vector<CPoint> SecondPositions() const;
    int GetStep() const { return m_nStep; }
    int GetSize() const { return m_nSize; }

private:
    // A grade point of a border, inner border or assistant line under the
    // cursor, never the excluded one, as a control-point pick.
    int PickGradePoint(UINT flags, CPoint pt, const CGDPPoint* excluded);
    // The pick moved onto the work-area axis through the first end that lies
    // nearer to it: onto the picked line's crossing with the axis nearest to
    // it (the first end when there is none), or the foot on the axis off a line.
    void SnapToAxis(CPoint cursor);
    // The second end made from a pick on a line straight across: its
    // positions per size, kept by the tool (no point is added to the piece).
    std::vector<CPoint> MakeSecondPoint() const;
    // Step 2's candidates at the cursor: grade points (of assistant curves
    // first with Shift), else element anchors, else the select tool's search.
    void CollectCandidates(UINT flags, CPoint pt);
    int PickGradeItemAt(UINT flags, CPoint pt);
    void GradeCandidates(UINT flags);
    // The work-area axis through f that lies nearer to c, as a far point along it.
    CPoint AxisThrough(CPoint f, CPoint c) const;

    CGPattern* m_pPiece = nullptr;
    int m_nSize = -1;
    CGDPPoint* m_pFirst = nullptr;
    CGDPPoint* m_pSecond = nullptr;
    std::vector<CPoint> m_SecondMade;
    // The axis the pick was snapped to, from the first end.
    int m_bVertical = 1;
};
