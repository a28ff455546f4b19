// The point and line sub-tool of the adjust tool: a lone design point follows
// the cursor until the next click; on a line the node or tangent handle under
// the cursor is dragged, and a press on the line between nodes inserts a node
// there and drags it. Points snap to other design points unless Ctrl is held.
// Moving follows MovePoint: in the base size every size moves along, in
// another size only that size (and a piece node dragged there becomes graded).
// Keys and the right button change the line itself: node types, handles,
// deleting and inserting nodes, and dividing a one-segment line.
#pragma once

#include "tools/adjust/AdjustEditTool.h"

#include <algorithm>
#include <vector>

class CTModifyPointCurve : public CTAdjustEditTool {
public:
    enum : int {
        kIdle = 0,
        kHeld = 1,      // an element held; for a line, nothing under the cursor
        kOnNode = 2,    // a node's point or a handle under the cursor
        kOnLine = 3,    // the line between nodes under the cursor
        kDragging = 4,  // a node's point follows the cursor
        kHandle = 5,    // a tangent handle follows the cursor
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
    // A lone point follows the cursor until the click that drops it.
    bool IsMidGesture() override;
    // The move-amount dialog's offsets, in the view's axes.
    void MoveToPoint(int dx, int dy) override;

    int m_bDialogOpen = 0;
    CPoint m_ptDialog{0, 0};
    CGDPPrimitive* m_pElement = nullptr;
    CGPPrimitive* m_pPrimitive = nullptr;
    // A dart's own points: never highlighted or dragged here.
    std::vector<CGDPPoint*> m_Related;
    int m_nSize = 0;
    int m_nState = kIdle;
    CGDPPoint* m_pHeld = nullptr;
    CGDCtrlPoint* m_pNode = nullptr;
    CPoint m_ptInsert{0, 0};
    CPoint m_ptGrab{0, 0};
    // The line's polyline in the working size and in every size, as it was picked.
    CPointList m_Polyline;
    std::vector<CPointList> m_SizePolylines;
    CGDPPoint* m_pSnap = nullptr;

private:
    // The cursor in the element's frame (its piece's, or the drafting area's).
    CPoint ToFrame(CPoint pt) const;
    CPoint ToScreen(CPoint frame) const;
    CGPattern* Piece() const { return m_pElement ? m_pElement->GetOwnerPattern() : nullptr; }
    CGDPLine* Line() const;
    // The element's polylines as they are now (the drawing's reference shape).
    void KeepPolylines();
    void DeletePointIfUnused(CGDPPoint* point);
    int TakePick(UINT flags, CPoint pt);
    // The dart's line nearest the point in the size (the first on a tie).
    static CGDPLine* NearestDartLine(CGPPrimitive* dart, int size, CPoint at);
    // The nearest other design point within the pick radius: its position in
    // the working size, in the element's frame; the snap point is kept.
    bool Snap(CPoint pt, CPoint* target);
    // The held point to the target (the snap point's positions in every size
    // when snapped on a piece in the base size).
    void MoveHeld(CPoint target);
    void Hover(CPoint pt);
    void DragNode(UINT flags, CPoint pt);
    void DragHandle(CPoint pt);
    // The best chord division foot near the target, and the "H=" text.
    void ChordGuide(CPoint* target);
    int PressOnNode(UINT flags, CPoint pt);
    void Drop();
    bool IsHoleAnchorEnd() const;
    void UpdateOwner();
    // The graded flag of a node moved in another size, and the refit of the
    // sections around it.
    void AfterGradedMove(bool markGraded);
    // The move-amount dialog: the Enter form starts from a zero offset; the
    // drop form from the drag's offset. Its result (IDOK or IDCANCEL).
    int RunOffsetDialog(CPoint reference, CSize start);

    // Node edits.
    bool ToggleNodeType();
    void ToggleHandle(CPoint cursor);
    void AddHandle(CPoint cursor, bool first);
    void DeleteElement();
    bool DeleteNode();
    void DivideLine(int parts);

    CPoint m_ptReference{0, 0};
    CCursorText m_ChordText;
    int m_bChordText = 0;
};
