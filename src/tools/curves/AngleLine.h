// The angle line: one straight line from a start point at a chosen angle to a
// reference and of a chosen length. The reference is a line (the angle is
// measured from one of four directions through the start: the line's tangent
// and normal there, the horizontal and the vertical, or the direction to the
// line and across it) or a second point. The end follows the cursor, or comes
// from typed values, from a click on a line with a typed angle, or from the
// dialog 726 a click opens. The tangent mode (Shift at the first step) draws
// a curve's tangent or normal at a point of it instead. On a piece the new
// end is placed size by size (AngleLineGrade.cpp), so that in every size the
// line keeps its relation to its reference.
#pragma once

#include "settings/CommandIds.h"
#include "tooldialogs/curves/AngleLineDlg.h"
#include "tools/TKSTool.h"

#include <vector>

class CTAngleLine : public CTKSTool, public CAngleLineOwner {
public:
    CTAngleLine();

    void Reset() override;
    int OnShiftDown() override;
    int OnShiftUp() override;
    int OnConfirm() override;
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT, CPoint) override { return 0; }
    int OnRButtonDown(UINT flags, CPoint pt) override;
    int OnRButtonUp(UINT, CPoint) override { return 0; }
    int OnMouseMove(UINT flags, CPoint pt) override;
    void Cancel() override;
    void Finish() override;
    int UndoStep() override;
    void Draw(CDC* dc) override;
    int CanUndoStep() override { return m_nStep > 0 ? 1 : 0; }

    int IsStartOnLine() const override { return m_bLineReference; }
    int GetReverseAngle() const override { return m_bReverseAngle; }
    void SetReverseAngle(int reverse) override { m_bReverseAngle = reverse; }
    void SetDialogEnd(CPoint end, int extended) override;

    // The point at `length` from p whose direction makes the tool's angle a
    // (degrees) with the direction p to r.
    CPoint EndPointAtAngle(CPoint r, CPoint p, double a, int length) const;
    // The end of a typed angle: at the length along the ray, or on the line
    // under the cursor (or its extension); the start when it misses.
    CPoint EndPointFromTypedAngle(double a, int length) const;
    // The reference point of the current start side (line reference) or the
    // second point.
    CPoint ReferencePoint() const;
    void BuildReferenceLines();
    // The two arcs between the directions c to a and c to b, 20 and 25 pixels out.
    void BuildAngleArcs(CPoint c, CPoint a, CPoint b, CPointList* arc1, CPointList* arc2) const;

    int m_bHVReference = 0;
    int m_bLineReference = 0;
    int m_nMode = 1;  // 1 angle mode, 0 tangent mode
    int m_bTangent = 1;
    int m_bDialogOpen = 0;
    int m_bDialogEndNew = 0;
    int m_bShiftDown = 0;
    int m_bLengthDialogOpen = 0;
    int m_bReverseAngle = 0;
    int m_bSnapped = 0;
    CPickInfo m_pickStart;
    CPickInfo m_pickSecond;
    CPickInfo m_pickReference;
    int m_nLength = 0;
    int m_nTypedLength = 0;
    int m_bAngleTyped = 0;
    int m_nExtendEnd = 0;
    int m_nStartSide = 2;
    double m_dAngle = 0.0;
    double m_dSnapAngle = 0.0;
    double m_dTypedAngle = 0.0;
    CPoint m_ptDialogEnd{0, 0};
    CPoint m_ptMouse{0, 0};
    CPointList m_ptsReference;
    CPointList m_ptsRef1;
    CPointList m_ptsRef2;
    CPointList m_ptsTarget;

protected:
    // The angle-line dialog (726) and the length dialog (164); IDOK or IDCANCEL.
    virtual int RunAngleDialog(CPoint start, CPoint reference, CPoint end, const CPointList& target);
    virtual int RunLengthDialog(CPoint start, CPoint end);

private:
    int OnAngleMove(UINT flags, CPoint pt);
    int OnAngleClick(UINT flags, CPoint pt);
    int OnTangentMove(UINT flags, CPoint pt);
    int OnTangentClick(UINT flags, CPoint pt);
    int ConfirmAngle();
    int ConfirmTangent();
    void DrawReferenceLines(CDC* dc) const;
    // The tool's angle in degrees of the direction v to the direction u.
    double ToolAngle(CPoint u1, CPoint u2, CPoint v1, CPoint v2) const;
    CGPattern* StartPiece() const { return m_pickStart.m_pPiece; }
    CPoint ToScreen(CPoint framePoint) const;
    CPoint ToFrame(CPoint screen) const;
    // The shown tangent or normal (tangent mode).
    CPointList& ShownLine() { return m_bTangent ? m_ptsRef1 : m_ptsRef2; }
    // The tangent or normal of the curve through s, as a second point of it.
    bool DirectionThrough(const CPointList& curve, CPoint s, CPoint toward, CPoint* second) const;

    // ---- the placement size by size on a piece (AngleLineGrade.cpp).
public:
    void GradeAngleEnd(const std::vector<CPoint>& second, CGDPPoint* start, CGDPPoint* end);
    void GradeTangentEnd(CGDPPoint* start, CGDPPoint* end);
    // Of two or more crossings the one whose distance from p is nearest to l.
    static CPoint ChooseCrossing(const CPointList& crossings, CPoint p, double l);
    // The vertex 1 mm along the polyline from p (-1 mm from its last point).
    static bool DirectionPointAlong(const CPointList& polyline, CPoint p, CPoint* out);

private:
    void GradeAngleEndHV(CGDPPoint* start, CGDPPoint* end);
    void GradeAngleEndOnCurve(CGDPPoint* start, CGDPPoint* end);
    void GradeAngleEndOffCurve(CGDPPoint* start, CGDPPoint* end);
    void GradeAngleEndTwoPoints(const std::vector<CPoint>& second, CGDPPoint* start, CGDPPoint* end);
    // The polyline of a picked piece element in a size: the picked part of a
    // border, an assistant curve's (its wrapped line's when asked).
    static void ElementPolyline(const CPickInfo& pick, int size, bool wrappedLine, CPointList* out);
    // The end's place in size c from its start, a direction point and the length.
    void PlaceEnd(CGDPPoint* end, int size, CPoint start, CPoint direction, double length);
};

// Whether the point lies on the polyline (a closed one with its closing stretch).
bool IsOnReferencePolyline(int u, CPoint p, const CPointList& polyline);
