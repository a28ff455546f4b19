// The drafting variant of the symmetric adjustment: with the axis in the
// drafting area the user chooses lines (clicks toggle, a box adds, a right
// click confirms), then takes a node of a chosen line or of its mirror image
// and drags it, the image following; a click on a line away from its nodes
// inserts one. Shift toggles the symmetric-copy mode, or over a node switches
// it between corner and curve; held during a drag it slides the node along
// the line's tangents or the axis's normal. Delete removes the node under the
// cursor. A right click finishes, leaving mirrored copies in copy mode.
#pragma once

#include "tools/SymmetryAdjust.h"

#include <vector>

class CTDesignSymmetryAdjust : public CTSymmetryAdjust {
public:
    CTDesignSymmetryAdjust();

    void Reset() override;
    int OnShiftDown() override;
    int OnShiftUp() override;
    int OnDeleteDown() override;
    int OnDeleteUp() override { return 1; }
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT flags, CPoint pt) override;
    int OnRButtonDown(UINT flags, CPoint pt) override;
    int OnRButtonUp(UINT, CPoint) override { return 0; }
    int OnMouseMove(UINT flags, CPoint pt) override;
    void Cancel() override;
    void Finish() override;
    int UndoStep() override;
    void Draw(CDC* dc) override;
    int CanUndoStep() override { return 1; }

    // Moves the node's point in the size to the pick's point (its design
    // point's position for a point pick), reflected first with mirror set.
    void MoveNodeTo(int size, CGDCtrlPoint* node, const CPickInfo* pick, int mirror, CPoint axisStart,
                    CPoint axisEnd);
    // The cursor moved onto the nearest of the incoming tangent, the outgoing
    // tangent and the axis's normal through the node.
    CPoint SlideAlongLine(int size, CPoint cursor, int mirror, CGDPLine* line, CGDCtrlPoint* node, CPoint axisStart,
                          CPoint axisEnd);

    std::vector<CGDPLine*> m_Lines;
    CGDPLine* m_pLine = nullptr;
    int m_bOnMirror = 1;
    int m_bEditMirror = 1;
    int m_bShiftDown = 0;
    int m_bShiftUp = 0;
    CGDCtrlPoint* m_pNode = nullptr;

protected:
    // A drag in progress goes back with its undo entry.
    void TakeBackUnfinished() override;

private:
    // The style a drag's entry was pushed on (a replaced style has no drag to take back).
    CGStyle* m_pDragStyle = nullptr;
    // The entry of a drag, before the node moves.
    void SaveDragUndo();
    bool IsChosen(const CGDPLine* line) const;
    // The step-3 pick: the node under the cursor or its image, else a point
    // on a chosen line or its image; m_bOnMirror tells which side.
    int PickForAdjust(UINT flags, CPoint pt);
    // A pick on one line as the only candidate, at a view point.
    int PickOnLine(UINT flags, CPoint pt, CGDPLine* line);
    CPoint ModelToView(CPoint model) const;
    void EndDrag();
    void DrawChosen(CDC* dc) const;
    void DrawLineMarks(CDC* dc, CGDPLine* line, bool mirrored) const;
};
