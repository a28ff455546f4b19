// The butt-join tool: carries drafting points and lines, or point marks and
// assistant curves of one piece, onto a reference with one rigid motion, a
// move followed by a turn. The reference is four points (A goes onto B, the
// direction A to C turns onto B to D) or two lines (the first line's end
// nearer its click goes onto the second line's end nearer its click, and the
// first line comes to lie along the second). Every size moves by its own
// positions of the reference. The tool builds moved copies; in copy mode (the
// first) the selection stays, else it goes and the copies take over what
// rested on it. Shift switches, once per press; the mode outlasts a use.
#pragma once

#include "settings/CommandIds.h"
#include "tools/TKSTool.h"

#include <vector>

class CTMoveRotatePaste : public CTKSTool {
public:
    CTMoveRotatePaste();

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
    void Draw(CDC* dc) override;
    int CanUndoStep() override;

    // True when the pick's position in the size lies at least 0.1 mm from
    // every reference pick taken so far.
    bool IsNewReferencePoint(int size, const CPickInfo& pick) const;
    // A, B, C, D, the offset, the centre and the turn from the reference
    // picks in the reference size.
    void ComputeTransform();
    // The whole change of the model (one undo entry); the tool ends reset.
    void ApplyButtJoin();

    int m_shiftDown = 0;
    int m_shiftReleased = 1;
    int m_copyMode = 1;
    CPoint m_refA{0, 0}, m_refB{0, 0}, m_refC{0, 0}, m_refD{0, 0};
    CPoint m_rotCentre{0, 0};
    CPoint m_offset{0, 0};
    double m_sin = 0.0;
    double m_cos = 1.0;
    CGPattern* m_refPiece = nullptr;
    int m_refSize = -1;
    std::vector<CPickInfo> m_refPicks;
    std::vector<CGDPPrimitive*> m_selElements;
    std::vector<CGPPrimitive*> m_selPrimitives;
    std::vector<CPointList> m_outlines;  // one per selected item, moved and turned
    CPoint m_ptLastMouse{0, 0};

private:
    void SetPickFilter();
    void AddOutline(CPointList list);
    void ToggleSelected(CGDPPrimitive* element, CGPPrimitive* primitive);
    bool LineReferences() const { return m_refPicks.size() == 2; }
    // Whether the reference picks can give their four points: two lines
    // with a course in the reference size, or four point picks.
    bool CanMakeReferencePoints() const;
};
