// The piece variant of the symmetric adjustment: with the axis in a piece the
// user chooses border segments and assistant curves of that piece (clicks
// toggle, a box adds, a right click confirms), then grabs a control point or
// node on a chosen line or on its mirror image and drags it, the image
// following the mouse in the second case; a click on the edited line inserts
// a point there. Shift held slides the point along the line's directions or
// the axis's normal; a tap of Shift toggles the symmetric copy, or over a node
// of the edited curve switches it between corner and curve. Delete removes the
// point. A right click finishes, leaving in copy mode a mirrored copy of every
// chosen assistant curve in the sizes that hold it, each size mirrored about
// its own axis. The axis is kept as positions of the tool, one a size; the
// piece never receives points for it.
#pragma once

#include "tools/SymmetryAdjust.h"

#include <vector>

class CGAssistantCurve;
class CGPCurve;

class CTPTNSymmetryAdjust : public CTSymmetryAdjust {
public:
    CTPTNSymmetryAdjust();

    void Reset() override;
    int OnShiftDown() override;
    int OnShiftUp() override;
    int OnDeleteDown() override;
    int OnDeleteUp() override { return 1; }
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT flags, CPoint pt) override;
    int OnRButtonDown(UINT flags, CPoint pt) override;
    int OnRButtonUp(UINT, CPoint) override { return 1; }
    int OnMouseMove(UINT flags, CPoint pt) override;
    void Finish() override;
    // Ends the adjustment as Esc does.
    int UndoStep() override;
    void Draw(CDC* dc) override;
    int CanUndoStep() override { return 1; }

    // The record of an equal segment among the chosen, or null.
    CLineRef* FindSegment(const CLineRef& ref);
    static bool SegmentHasCtrlPoint(const CGPCtrlPoint* point, const CLineRef& ref);
    // The first chosen curve whose line holds the node, or null.
    CGAssistantCurve* FindCurveOfNode(const CGDCtrlPoint* node) const;
    // A new control point on the segment at (x, y) in the size, graded along
    // its curve; the record picked again around it. Null (nothing changed)
    // when no part of the segment lies within the pick radius.
    CGPCtrlPoint* InsertCtrlPoint(int size, int x, int y, CLineRef* ref);
    // The axis in every size, from the picks that gave it (the pick size's
    // entry is the axis being drawn).
    void AxisInEverySize();
    // A mirrored copy of the curve in the sizes holding it, or null.
    CGAssistantCurve* MakeSymmetricCopy(CGPattern* piece, CGAssistantCurve* curve);

    std::vector<CGAssistantCurve*> m_Curves;
    std::vector<CLineRef> m_Segments;
    int m_bHoverMirror = 0;
    int m_bEditMirror = 0;
    int m_bShiftDown = 0;
    int m_bShiftUp = 0;
    CPickElemRef m_Dragged;
    int m_nEditSegment = -1;  // index in m_Segments
    CGAssistantCurve* m_pEditCurve = nullptr;
    CPickInfo m_AxisEndPick;
    std::vector<CPoint> m_AxisStarts;
    std::vector<CPoint> m_AxisEnds;
    // The hovered line in step 3: a segment's index or a curve.
    int m_nHoverSegment = -1;
    CGAssistantCurve* m_pHoverCurve = nullptr;

protected:
    // A drag in progress goes back with its undo entry.
    void TakeBackUnfinished() override;

private:
    CGStyle* m_pDragStyle = nullptr;
    double Tolerance() const;
    CLineRef* EditSegment();
    CGPCurve* SegmentCurve(const CLineRef& ref) const;
    void RebuildSegment(CLineRef* ref) const;
    void RebuildSegments();
    // The record's segment picked again at a point of it (piece frame, pick size).
    void RepickSegment(CLineRef* ref, CPoint at) const;
    // The step-3 hover: a point, else a line, of the chosen segments and then
    // of the chosen curves, each on the line and then on its image.
    int HoverForAdjust(CPoint pt);
    bool HoverSegments(CPoint at);
    bool HoverCurves(CPoint at);
    // Another line of the piece under the cursor for a dragged point to snap to.
    int SnapToOtherLine(UINT flags, CPoint pt, const CGPPrimitive* excluded);
    void MoveDragged(const CPickInfo& pick);
    CPoint SlideDragged(CPoint cursor);
    void Grab(const CPickElemRef& ref);
    void EndDrag();
    void ClearEdit();
    void EditHovered();
    CPoint ToView(CPoint piecePoint) const;
    void DrawLine(CDC* dc, const CPointList& polyline, COLORREF colour, bool mirrored, float width) const;
    void DrawMarks(CDC* dc, bool mirrored) const;
};
