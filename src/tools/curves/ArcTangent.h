// Tangents to arcs: a straight line from a point touching a three-point arc
// or circle, or touching two of them. The first click takes a point or an
// arc, the second element shows the tangent live and its click makes the
// line (in a piece an assistant curve). Only the three-point arcs and
// circles lines carry as a segment are understood.
#pragma once

#include "settings/CommandIds.h"
#include "tools/TKSTool.h"

#include <vector>

class CTArcTangent : public CTKSTool {
public:
    CTArcTangent();

    void Reset() override;
    int OnConfirm() override { return 1; }
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT, CPoint) override { return 1; }
    int OnRButtonDown(UINT flags, CPoint pt) override;
    int OnRButtonUp(UINT, CPoint) override { return 1; }
    int OnMouseMove(UINT flags, CPoint pt) override;
    void Cancel() override;
    void Finish() override;
    int UndoStep() override;
    void Draw(CDC* dc) override;
    int CanUndoStep() override { return m_nStep != 0 ? 1 : 0; }

    // The three-point arc or circle of the line at the point in a size: the
    // line's only segment, else its segment nearest the point, when that is
    // an arc (32) or circle (64); nodes and polyline empty otherwise.
    static void FindArcAt(int size, CPoint point, CGDPLine* line, CGDCtrlPointList* nodes, CPointList* polyline);
    // The index of the polyline nearest the point, the first of equals; -1 for none.
    static int NearestPolylineIndex(CPoint point, const std::vector<CPointList>& polylines);
    // Centre and radius of three nodes' points in a size; false otherwise.
    static bool CircleOfArc(int size, const CGDCtrlPointList& nodes, CPoint* centre, int* radius);
    // The two touching points from p on the circle; empty when p lies inside.
    static std::vector<CPoint> TangentsFromPoint(CPoint c, int r, CPoint p);
    // The tangents of two circles as pairs (first circle's point first): two
    // outer, and two inner where the circles lie apart; none where one lies
    // inside the other or the circles are one.
    static std::vector<CPoint> TangentsOfTwoCircles(CPoint c1, int r1, CPoint c2, int r2);
    static CPoint MirrorPoint(CPoint a, CPoint b, CPoint p);
    // Whether a point of the circle lies on the arc's side of its chord (every
    // point does on a circle).
    static bool IsOnArc(int size, const CGDCtrlPointList& nodes, CPoint t);

    int m_nSize = -1;
    CGPattern* m_pPiece = nullptr;
    CPickInfo m_pickFirst;
    CGDCtrlPointList m_arcNodes[2];
    CPointList m_arcPolyline[2];
    CPointList m_tangent;

private:
    void TangentFromPoint(int size, const CGDCtrlPointList& nodes, const CPickInfo& pick);
    void TangentBetweenArcs(int size, const CGDCtrlPointList& first, const CGDCtrlPointList& second);
    void ClearArc(int index);
};
