// The extended join-pieces tool, the second mode of the join command: the
// user names a seam on each of two pieces (one control point of each, two of
// each, a border segment of each, or a spot inside each) and the first piece
// is laid on the second, bent along its seam and joined into it. Shift with
// nothing picked hands the command back to the plain join; Shift after a pick
// toggles whether the former seam stays as a line, in both join tools.
#pragma once

#include "tools/TKSTool.h"

#include <vector>

class CGPattern;
class CGPCtrlPoint;

constexpr const char* kJoinPatternExClass = "CTJoinPatternEx";
constexpr int kCursorJoinPatternEx = 903;
constexpr int kCursorJoinPatternExKeepLine = 904;

class CTJoinPatternEx : public CTKSTool {
public:
    void Reset() override;
    int OnShiftDown() override;
    int OnShiftUp() override;
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT flags, CPoint pt) override;
    int OnRButtonDown(UINT flags, CPoint pt) override;
    int OnRButtonUp(UINT, CPoint) override { return 1; }
    int OnMouseMove(UINT flags, CPoint pt) override;
    void Cancel() override;
    void Finish() override;
    int UndoStep() override;
    int CanUndoStep() override { return HasPicks() || m_bBoxPick; }
    void Draw(CDC* dc) override;

    // The border segment of the piece that the straight line between two
    // work-area points crosses, first in the border's order; its polyline
    // is the crossing nearest the segment's head (piece coordinates). The
    // first segment with its head when the line crosses none; cleared
    // without a border or for two equal points.
    static void SegmentCrossedByLine(int size, CGPattern* piece, CDPoint from, CDPoint to, CLineRef* out);

    // Lasts for the program run; the plain join's flag follows it.
    int m_bKeepJoinLine = 0;
    int m_bShiftHeld = 0;
    int m_bShiftReleased = 1;
    // At most one of the three is in use: control points (the first piece's
    // first), border segments (their polyline the click point), or spots.
    std::vector<CGPCtrlPoint*> m_Points;
    std::vector<CLineRef> m_Segments;
    std::vector<CPickInfo> m_Pieces;

private:
    bool HasPicks() const { return !m_Points.empty() || !m_Segments.empty() || !m_Pieces.empty(); }
    // Accepts the hover; true when it was taken.
    bool TakePick();
    void Join();

    CPoint m_ptMouse{0, 0};
};
