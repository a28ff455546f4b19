// The arc spread tool's picks: the lines of a region, then the non-stretching
// and the stretching line (or, on a piece, border parts), each clicked near
// the end that stays fixed. The spread itself (the base frame, the length
// dialog and its live fan preview) and the arc band of a click on empty space
// are not built yet: the tool's last pick ends in a reset, a click on empty
// space says "Not available yet", and its command has no tool in the
// catalog, so it stays disabled.
#pragma once

#include "tools/TKSTool.h"

#include <vector>

constexpr UINT ID_TOOL_ARC_SPREAD = 24624;
constexpr int kCursorArcSpread = 949;
constexpr UINT kPromptArcSpreadRegion = 40117;
constexpr UINT kPromptArcSpreadEdges = 40118;
// A press and release closer than this (view pixels) over empty space with
// nothing picked is a click on empty space, not a box.
constexpr int kArcSpreadClickSlack = 30;

class CTArcSpread : public CTKSTool {
public:
    CTArcSpread();

    void Reset() override;
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT flags, CPoint pt) override;
    int OnRButtonDown(UINT flags, CPoint pt) override;
    int OnRButtonUp(UINT, CPoint) override { return 1; }
    int OnMouseMove(UINT flags, CPoint pt) override;
    void Cancel() override;
    void Finish() override;
    int UndoStep() override;
    void Draw(CDC* dc) override;
    int CanUndoStep() override;

    // The end of the part (in its piece's frame) or of the line (in
    // sizeIndex) that a click at the point is near: the end of the shorter
    // piece when the point is on it, else the nearer end (the first on ties).
    static CPoint FixedEndOfPart(const CPointList& polyline, CPoint point);
    CPoint FixedEndOfLine(CGDPLine* line, CPoint point) const;
    // One fixed end per boxed line or part, the end nearer the box centre.
    void ComputeBoxEnds();
    // The entry of the list with the same first and last control point; -1 for none.
    static int IndexOfPart(const CLineRef& part, const std::vector<CLineRef>& list);

    CGPattern* piece = nullptr;
    int sizeIndex = -1;
    std::vector<CGDPLine*> spreadLines;
    std::vector<CGDPLine*> fixedLines;
    std::vector<CGDPLine*> stretchLines;
    std::vector<CLineRef> fixedParts;
    std::vector<CLineRef> stretchParts;
    CPointList fixedEnds;
    CPointList stretchEnds;
    CPointList hoverEnds;

private:
    int PickDraftLines(UINT flags);
    int PickBorderParts(UINT flags, int area, int detail);
    // A left click on a part in steps 0 and 1: toggles it among the fixed parts.
    int ToggleFixedPart(const CLineRef& part);
    // The box's border parts that pass the filter of the first fixed part.
    bool PassesBorderFilter(const CLineRef& part) const;
};
