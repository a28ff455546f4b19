// Parallel to two sides: a grading corner of a piece border, inner border or
// assistant curve is placed, in every size but the base size, where its two
// sides cross when each keeps its base-size direction and moves with its
// graded neighbour. The base size is never changed and nothing is created.
#pragma once

#include "settings/CommandIds.h"
#include "tools/TKSTool.h"

class CTParallelPoint : public CTKSTool {
public:
    CTParallelPoint();

    int OnMouseMove(UINT flags, CPoint pt) override;
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT, CPoint) override { return 1; }
    int OnRButtonUp(UINT, CPoint) override { return 1; }
    void Cancel() override;
    void Finish() override;
    int UndoStep() override;
    int CanUndoStep() override { return 0; }

    // Places the corner c in every size but the base size from its previous
    // and next grading points p and n. Pushes one undo entry, dropped again
    // when no size was placed; 1 when some size was.
    int PlaceCornerInSizes(CGPPrimitive* element, CGDPPoint* p, CGDPPoint* c, CGDPPoint* n);

    // The grading points before and after a picked control point or node
    // along its element, the walk wrapping round; 0 when either is missing.
    static int FindNeighbourGradingPoints(const CPickElemRef& ref, CGDPPoint** previous, CGDPPoint** next);
    // The number of grading points of a border, inner border or assistant curve.
    static int CountGradingPoints(const CGPPrimitive* element);
};
