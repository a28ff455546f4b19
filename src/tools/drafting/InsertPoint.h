// The point tool: one click adds one point. A free click makes a shown design
// point; on a line a node at a typed distance, or one placed in the
// point-position dialog (166, on a piece the add-point dialog 914 with the
// node's kind and grading), measured along the stretch from the node nearest
// the cursor to the line's end on the cursor's side; at an equal-division
// point of that stretch, or a crossing, a node there (both lines at a
// crossing); on an existing point where another line crosses, a node of that
// line (its kind asked in 933). Enter over a point adds a point at an offset
// (dialog 788) that keeps its offset from its reference in every size.
#pragma once

#include "settings/CommandIds.h"
#include "tools/TKSTool.h"

constexpr int kCursorInsertPoint = 847;

class CTInsertPointAtCurve : public CTKSTool {
public:
    CTInsertPointAtCurve();

    void Reset() override;
    int OnEnterDown() override;
    int OnEnterUp() override;
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT, CPoint) override { return 1; }
    int OnMouseMove(UINT flags, CPoint pt) override;
    // Esc has nothing to take back: every operation ends within its click.
    void Cancel() override {}
    void Finish() override {}
    void Draw(CDC* dc) override;
    void SwapReferenceEnd() override;
    // Lengths of the position dialogs run along the measure stretch from its
    // reference end, as typed ones do (not along the whole picked line).
    int PointAtPickLength(int length, CPoint* point) const override;

    CPointList m_Stretch;
    CPoint m_ptRefEnd{0, 0};
    CPoint m_ptOffsetOrigin{0, 0};
    CGPattern* m_pOffsetPiece = nullptr;
    int m_bKeepPick = 0;

private:
    void UpdateMeasureStretch();
    // Each 1 when the style changed.
    int AddFreePoint();
    int AddOnLines(int both);
    int AddAtPosition();
    int AddAtExistingPoint(UINT flags, CPoint pt);
    int AddOffsetPoint();
};
