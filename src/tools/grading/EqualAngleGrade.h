// The equal-angle grading tools: one grade point of a piece is regraded so
// that an angle keeps its base-size value in every size. The base size and
// every other point stay as they are; one undo entry per regrading.
// - CTEqualAngleGrade: a click on a corner or straight grade point of a
//   border; the angle at it between the chords to its neighbouring grade
//   points is kept, the point moving along the line through the previous
//   grade point that keeps the base-size direction of that chord.
// - CTEqualAngleGrade_Extend: three clicks (the point to regrade, the vertex,
//   the other end); the point goes onto the ray that keeps the angle, at the
//   distance from the vertex confirmed per size in the distance dialog.
// - CTEqualAngleGrade_XY: the same clicks; the point moves along the work
//   area's X or Y axis (Shift switches; the choice outlives the tool).
#pragma once

#include "model/pick/SelItem.h"
#include "settings/CommandIds.h"
#include "tools/TKSTool.h"

#include <vector>

constexpr int IDC_CURSOR_EQUAL_ANGLE = 988;
constexpr int IDC_CURSOR_EQUAL_ANGLE_EXTEND = 989;
constexpr int IDC_CURSOR_EQUAL_ANGLE_X = 990;
constexpr int IDC_CURSOR_EQUAL_ANGLE_Y = 991;
constexpr UINT IDS_PROMPT_EQUAL_ANGLE = 38038;
constexpr UINT IDS_PROMPT_EQUAL_ANGLE_END = 38039;
constexpr UINT IDS_PROMPT_EQUAL_ANGLE_VERTEX = 38040;
constexpr UINT IDS_PROMPT_EQUAL_ANGLE_OTHER = 38041;

// The regrading of one size: the point P keeping the base-size angle at P
// between P->B and P->A, on the line through A that keeps the base-size
// direction A->P. False (keep the size) when the angle already matches within
// 0.01 degree, the angle left at B is negative or the lines do not meet.
bool FitPointToAngle(CPoint p0, CPoint a0, CPoint b0, CPoint pi, CPoint ai, CPoint bi, CPoint* out);

class CTEqualAngleGrade : public CTKSTool {
public:
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnMouseMove(UINT flags, CPoint pt) override;
    void Cancel() override;
    void Finish() override;
    void Draw(CDC* dc) override;

    // The grade points before and after the point on its curve, wrapping;
    // null when there is none.
    static CGPCtrlPoint* PrevGradePoint(const CGPCurve* curve, const CGPCtrlPoint* point);
    static CGPCtrlPoint* NextGradePoint(const CGPCurve* curve, const CGPCtrlPoint* point);
};

// What the two three-click tools share: the picks and the regrading frame.
class CTEqualAngleThreePoints : public CTKSTool {
public:
    void Reset() override;
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT flags, CPoint pt) override;
    int OnMouseMove(UINT flags, CPoint pt) override;
    void Cancel() override;
    void Finish() override;
    void Draw(CDC* dc) override;

    // The regraded point, the vertex, the other end.
    CSelItem m_Items[3];
    CGPattern* m_pPiece = nullptr;

protected:
    virtual int CursorId() const = 0;
    // The third click: regrade (or not) and reset.
    virtual void Complete() = 0;
    // The new position of the regraded point in a size, with the base-size
    // angle's sine and cosine; false keeps the size.
    virtual bool PlacePointInSize(int size, double sinA, double cosA, CPoint* out) const = 0;
};

class CTEqualAngleGrade_Extend : public CTEqualAngleThreePoints {
public:
    void Reset() override;
    // The distance from the regraded point to the vertex in every size.
    std::vector<int> FillDistances() const;
    std::vector<int> m_Distances;

protected:
    int CursorId() const override { return IDC_CURSOR_EQUAL_ANGLE_EXTEND; }
    void Complete() override;
    bool PlacePointInSize(int size, double sinA, double cosA, CPoint* out) const override;
};

class CTEqualAngleGrade_XY : public CTEqualAngleThreePoints {
public:
    void Reset() override;
    int OnShiftDown() override;
    int OnShiftUp() override;
    int OnMouseMove(UINT flags, CPoint pt) override;

    // Non-zero: along X, else along Y; kept through resets.
    int m_bAlongX = 1;
    int m_bShiftHeld = 0;
    CPoint m_ptLast{0, 0};

protected:
    int CursorId() const override { return m_bAlongX ? IDC_CURSOR_EQUAL_ANGLE_X : IDC_CURSOR_EQUAL_ANGLE_Y; }
    void Complete() override;
    bool PlacePointInSize(int size, double sinA, double cosA, CPoint* out) const override;
};
