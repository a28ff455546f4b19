// The piece-to-assistant-lines tool: one piece (the source) is copied into
// another (the target) as drawing aids: its border becomes a closed
// assistant line, its assistant lines, drill holes, point marks and
// buttonholes are copied along. A click (or drag) on the source and one on
// the target lay a source point on a target point, keeping the source's
// turn on screen; a drag on both also turns the dragged source direction
// onto the dragged target direction. A half kept with a fold axis is copied
// whole.
#pragma once

#include "settings/CommandIds.h"
#include "tools/TKSTool.h"

#include <map>
#include <vector>

class CGPattern;
class CGDPPoint;
class CGDPLine;
class CGPPrimitive;

constexpr int kCursorPatternToAssistant = 653;

// A copy's placing: each point turned about the centre, then moved.
struct CCopyTransform {
    CPoint m_ptCentre{0, 0};
    double m_dSine = 0.0, m_dCosine = 1.0;
    CSize m_szOffset{0, 0};
    CPoint Apply(CPoint p) const;
};

// Copies the source's elements into the target under the transform, each
// into the sizes it belongs to in the source; the new primitives in order.
// A source with a fold axis is unfolded on a temporary copy first, which
// leaves the style again with anything its unfolding added.
std::vector<CGPPrimitive*> CopyPieceAsAssistant(CGPattern* source, CGPattern* target, const CCopyTransform& transform);

class CTPatternToAssistant : public CTKSTool {
public:
    CTPatternToAssistant() { Reset(); }
    void Reset() override;
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT flags, CPoint pt) override;
    int OnRButtonDown(UINT flags, CPoint pt) override;
    int OnRButtonUp(UINT, CPoint) override { return 1; }
    int OnMouseMove(UINT flags, CPoint pt) override;
    void Cancel() override;
    int UndoStep() override;
    int CanUndoStep() override { return m_nStep > 0; }
    void Draw(CDC* dc) override;

    // S1 onto T, the copy keeping the source's turn on screen.
    void CopyAtPoint(const CPickInfo& source, const CPickInfo& target);
    // The same with S1 onto T1, then turned about T1 from S1->S2 onto T1->T2.
    void CopyAlongPoints(const CPickInfo& s1, const CPickInfo& s2, const CPickInfo& t1, const CPickInfo& t2);

    CPickInfo m_SourceDown, m_SourceUp, m_TargetDown, m_TargetUp;
    int m_bPressed = 0;
    int m_bClick = 0;
};
