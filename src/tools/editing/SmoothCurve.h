// The re-smoothing tool: a stretch of a piece's border, inner border or
// assistant-curve line keeps only its key points (the grading points and the
// stretch's ends, plus whatever the user adds) and runs smoothly through them.
#pragma once

#include "settings/CommandIds.h"
#include "tools/TKSTool.h"

#include <vector>

class CGPCtrlPoint;

constexpr int kCursorSmoothCurve = 663;

class CTSmoothCurve : public CTKSTool {
public:
    CTSmoothCurve();

    void Reset() override;
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT, CPoint) override { return 1; }
    int OnRButtonDown(UINT flags, CPoint pt) override;
    int OnRButtonUp(UINT, CPoint) override { return 1; }
    int OnMouseMove(UINT flags, CPoint pt) override;
    void Cancel() override;
    // Applies the kept set (the right click at step 2).
    void Finish() override;
    int UndoStep() override;
    void Draw(CDC* dc) override;
    // At step 2 the undo command drops the choice before the document's undo.
    int CanUndoStep() override { return m_nStep > 0 ? 1 : 0; }

    // The course of the curve in the size between two of its design points.
    static void GetStretchCourse(CGPPrimitive* curve, int size, const CGDPPoint* first, const CGDPPoint* last,
                                 CPointList* out);
    // The course through the nodes, cut at corner nodes into smooth runs.
    static void BuildNodePreview(int size, const std::vector<CGDCtrlPoint*>& nodes, CPointList* out);
    // The course through the control points: smooth when any is a curve point.
    static void BuildCtrlPointPreview(int size, const std::vector<CGPCtrlPoint*>& points, CPointList* out);

    CGPattern* m_pPiece = nullptr;
    int m_nSize = 0;
    CGPPrimitive* m_pCurve = nullptr;
    std::vector<CGPCtrlPoint*> m_KeptCtrlPoints;
    std::vector<CGPCtrlPoint*> m_RangeCtrlPoints;
    std::vector<CGDCtrlPoint*> m_KeptNodes;
    std::vector<CGDCtrlPoint*> m_RangeNodes;
    CPointList m_OldCourse;
    CPointList m_Preview;

private:
    int ChooseCurve(const CPickInfo& pick);
    void ToggleKept(const CPickInfo& pick);
    void RebuildPreview();
};
