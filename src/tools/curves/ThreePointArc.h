// The three-point arc: an arc from a start point through a second point to an
// end point, or the whole circle through three points, drawn as a new design
// line (in a piece an assistant curve). Shift switches between arc and circle
// at any time; the choice stays for the whole run. The line keeps no geometry
// of its own: its node types make it an arc or a circle in every size.
#pragma once

#include "settings/CommandIds.h"
#include "tools/TKSTool.h"

class CT3PointArc : public CTKSTool {
public:
    CT3PointArc();

    void Reset() override;
    int OnShiftDown() override;
    int OnShiftUp() override;
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT, CPoint) override { return 1; }
    int OnRButtonDown(UINT flags, CPoint pt) override;
    int OnRButtonUp(UINT, CPoint) override { return 1; }
    int OnMouseMove(UINT flags, CPoint pt) override;
    void Cancel() override;
    void Finish() override;
    int UndoStep() override;
    void Draw(CDC* dc) override;
    int CanUndoStep() override { return m_nStep > 0 ? 1 : 0; }

    // The preview in the tool's piece (or the drafting area) and size: the
    // band from the first point, then the arc or circle through the picks.
    void PreviewPoints(CPointList* out) const;

    CGPattern* m_pPiece = nullptr;
    int m_nSize = -1;
    CPickInfo m_pickFirst;
    CPickInfo m_pickSecond;
    CPickInfo m_pickThird;
    CPoint m_ptMouse{0, 0};
    int m_bArc = 1;  // 0: circle; kept across Reset
    int m_bShiftDownHandled = 0;
    int m_bShiftUpHandled = 1;

private:
    // Where a pick lies in the tool's size.
    CPoint PickPos(const CPickInfo& pick) const;
};
