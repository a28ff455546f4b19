// The base of the tools that act on a run of consecutive points of one piece
// curve (the seam allowance tool): press on a control point of a border or
// inner border, or on a node of an assistant curve, drag to another point of
// the same curve and release, and the run between them is listed in curve
// order; press on empty space and drag a box, and every eligible point inside
// is listed. The subclass sets the pick filter before each mouse event (the
// range works only while pieces and some control-point bits are asked for)
// and reads m_Points right after the release.
#pragma once

#include "tools/TKSTool.h"

#include <vector>

class CPatternTool : public CTKSTool {
public:
    void Reset() override;
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT flags, CPoint pt) override;
    int OnMouseMove(UINT flags, CPoint pt) override;
    void Cancel() override { Reset(); }
    void Draw(CDC* dc) override;
    int CanUndoStep() override;

    // The eligible points inside the view rectangle of the two corners, each
    // once with the first size it lies inside in (the base size first).
    void CollectBoxPoints(CPoint a, CPoint b, std::vector<CPickElemRef>* list);
    // The shown points from start to end along their common curve: a closed
    // border in list order (wrapping), an open assistant curve from its earlier
    // node to its later one. A curve that does not hold the end (or another
    // curve) gives the start alone; the walk never runs past the list's length.
    static void CollectRangePoints(CPickElemRef start, CPickElemRef end, std::vector<CPickElemRef>* list);

    int m_bNoStart = 1;
    CPickInfo m_StartPick;
    std::vector<CPickElemRef> m_Points;

protected:
    // The range machinery works only while the filter asks for piece control points.
    bool IsRangeFilter() const;
};
