// A border's seam-line copy kept beside its border while the border's control
// points move. Replacing a border's control points used to drop the copy and
// the seam-line items on it; the edits that only move the border's points keep
// it instead: each point of the copy moves, in every size, as the border moved
// at the foot of that point on the border's nearest chord (a stretch moved
// sideways carries its copy along unchanged; a dragged corner pulls the copy's
// corner with it and the copy's edges beside it in proportion).
#pragma once

#include "platform/Types.h"

#include <vector>

class CGDPPoint;
class CGPCurve;

// The seam-line copy of a border or inner border; null for none.
CGPCurve* SeamLineCopyOf(CGPCurve* curve);

class CSeamLineFollower {
public:
    // Records the copy's points and their feet on the border as they are now;
    // false, and nothing held, when the curve has no seam-line copy.
    bool Capture(CGPCurve* border);
    // The copy's points where the border's movement since the capture takes
    // them, in every size; their elements are updated. It may be called after
    // every step of a drag: it always starts from the captured places.
    void Follow();
    bool Holds(const CGPCurve* border) const { return border && border == m_pBorder; }
    // The flag a caller replacing the border's control points passes on: 0
    // while the copy is held and follows, else the border's own seam-line flag.
    int NotifyFlag(const CGPCurve* border) const;
    void Clear();

private:
    struct CFoot {
        int a = 0, b = 0;  // anchors, in the border's order at the capture
        double t = 0.0;    // from a (0) to b (1)
    };
    CGPCurve* m_pBorder = nullptr;
    CGPCurve* m_pCopy = nullptr;
    std::vector<CGDPPoint*> m_Anchors;
    std::vector<std::vector<CPoint>> m_AnchorPos;  // [anchor][size]
    std::vector<CGDPPoint*> m_Points;
    std::vector<std::vector<CPoint>> m_PointPos;  // [point][size]
    std::vector<std::vector<CFoot>> m_Feet;       // [point][size]
};
