// The point and line sub-tool of the adjust tool: a lone design point follows
// the cursor until the next click; on a line the node under the cursor is
// dragged, and a press on the line between nodes inserts a node there and
// drags it. Points snap to other design points unless Ctrl is held. Moving
// follows MovePoint: in the base size every size moves along, in another size
// only that size (and a piece node dragged there becomes graded).
#pragma once

#include "tools/TKSTool.h"

class CTModifyPointCurve : public CTKSTool {
public:
    enum : int {
        kIdle = 0,
        kHeld = 1,      // an element held; for a line, nothing under the cursor
        kOnNode = 2,    // a node's point under the cursor
        kOnLine = 3,    // the line between nodes under the cursor
        kDragging = 4,  // a node's point follows the cursor
    };

    void Reset() override;
    int OnShiftUp() override { return 1; }
    int OnCtrlUp() override { return 1; }
    int OnEnterUp() override { return 1; }
    int OnDeleteUp() override { return 1; }
    int OnInsertUp() override { return 1; }
    int OnDigitUp(char) override { return 1; }
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT, CPoint) override { return 1; }
    int OnRButtonUp(UINT, CPoint) override { return 1; }
    int OnMouseMove(UINT flags, CPoint pt) override;
    void Cancel() override;
    void Finish() override;
    int UndoStep() override;
    void Draw(CDC* dc) override;
    int CanUndoStep() override { return m_nState != kIdle; }

    int m_bChanged = 0;
    CGDPPrimitive* m_pElement = nullptr;
    CGPPrimitive* m_pPrimitive = nullptr;
    int m_nSize = 0;
    int m_nState = kIdle;
    CGDPPoint* m_pHeld = nullptr;
    CGDCtrlPoint* m_pNode = nullptr;
    CPoint m_ptInsert{0, 0};
    CPoint m_ptGrab{0, 0};
    CGDPPoint* m_pSnap = nullptr;

private:
    void SaveUndoOnce();
    // The cursor in the element's frame (its piece's, or the drafting area's).
    CPoint ToFrame(CPoint pt) const;
    CGPattern* Piece() const { return m_pElement ? m_pElement->GetOwnerPattern() : nullptr; }
    // The nearest other design point within the pick radius: its position in
    // the working size, in the element's frame; the snap point is kept.
    bool Snap(CPoint pt, CPoint* target);
    // The held point to the target (the snap point's positions in every size
    // when snapped on a piece in the base size).
    void MoveHeld(CPoint target);
    void Hover(CPoint pt);
    void Drop();
};
