// CTAlignSize (command ID_TOOL_ALIGN_SIZE): aligns the graded sizes of one piece on the
// base size at a clicked point (X and Y, or X only with X or F9 held, Y only
// with Y or F10 held) or, dragged from one point to another, along their
// line; a right click inside a piece brings its sizes back to where they lay
// before any alignment. Every alignment is a change of the style with its
// own undo entry.
#pragma once

#include "settings/CommandIds.h"
#include "tools/TKSTool.h"

class CGDPPoint;
class CGPattern;
class CGPCurve;

class CTAlignSize : public CTKSTool {
public:
    CTAlignSize();

    void Reset() override;
    void Activate() override { CTKSTool::Reset(); }
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT flags, CPoint pt) override;
    int OnRButtonDown(UINT flags, CPoint pt) override;
    int OnRButtonUp(UINT, CPoint) override { return 1; }
    int OnMouseMove(UINT flags, CPoint pt) override;
    void Cancel() override;
    void Finish() override;
    int UndoStep() override;
    int CanUndoStep() override { return m_nStep > 0; }
    void Draw(CDC* dc) override;

    // Whether the piece's alignment reference points are missing or used by
    // one of its lines or primitives (each flag: that point must be renewed).
    static bool CheckReferencePoints(CGPattern* piece, int* first, int* second);

    CGDPPoint* GetFirstPoint() const { return m_pFirst; }

private:
    // The design point a pick stands for (a notch on a first pick gets a new
    // point that follows it); null for none. line: the picked curve, if any.
    CGDPPoint* PointOfPick(const CPickInfo& pick, bool first, CGPCurve** line);
    CGDPPoint* NotchFollower(const CPickInfo& pick);
    void Align(CGDPPoint* second, CGPCurve* line);

    CPickInfo m_FirstPick;
    CGDPPoint* m_pFirst = nullptr;
    CGDPPoint* m_pSecond = nullptr;
    // The cursor at the last move, in view coordinates: the band's free end.
    CPoint m_ptCursor{0, 0};
};
