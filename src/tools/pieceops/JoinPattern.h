// The join-pieces tool: the user names the common edge of two pieces (a spot
// in each, a border segment of each, one control point of each, or two of
// each) and the first piece is joined into the second along it. Shift with
// nothing picked hands the command to the extended join; Shift after a pick
// toggles whether the former edge stays as a line.
#pragma once

#include "settings/CommandIds.h"
#include "tools/TKSTool.h"

#include <vector>

class CGPattern;
class CGPCtrlPoint;

constexpr int kCursorJoinPattern = 869;
constexpr int kCursorJoinPatternKeepLine = 888;

// The border segment of the piece that the straight line from `own` to
// `other` (piece coordinates) crosses exactly once, first of the segments in
// the border's order; first is the end nearer the crossing (headFirst 1 when
// that is the segment's head). Both null when none.
void FindCrossedSegment(CGPattern* piece, CPoint own, CPoint other, CGPCtrlPoint** first, CGPCtrlPoint** second,
                        int* headFirst);
// The same search, the ends ordered head then tail when headFirst is set.
void FindCrossedSegmentOriented(CGPattern* piece, CPoint own, CPoint other, int headFirst, CGPCtrlPoint** first,
                                CGPCtrlPoint** second);

class CTJoinPattern : public CTKSTool {
public:
    void Reset() override;
    int OnShiftDown() override;
    int OnShiftUp() override;
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT flags, CPoint pt) override;
    int OnRButtonDown(UINT flags, CPoint pt) override;
    int OnRButtonUp(UINT flags, CPoint pt) override;
    int OnMouseMove(UINT flags, CPoint pt) override;
    void Cancel() override;
    void Finish() override;
    int UndoStep() override;
    int CanUndoStep() override { return m_nStep > 0; }
    void Draw(CDC* dc) override;

    // Lasts for the program run and is shared with the extended join.
    int m_bKeepJoinLine = 0;
    // Set while the extended join has the command: a reset hands it back there.
    int m_bAlternateMode = 0;
    int m_bShiftHeld = 0;
    int m_bShiftReleased = 1;
    std::vector<CPickInfo> m_Picks;

private:
    // Accepts the hover as the step's pick; false when it does not fit.
    bool TakePick();
    void Join();
    CTKSTool* ExtendedJoin() const;

    CPoint m_ptMouse{0, 0};
};
