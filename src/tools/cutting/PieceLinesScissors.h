// The piece-lines scissors: in one piece the user picks parts of its border
// or inner borders (between two of their control points) and whole assistant
// lines; the contour search runs after every pick, and a right click makes
// the contour a new piece placed exactly over the old one, with the old
// piece's attributes, its grain line's direction (ungraded) and, where its
// points meet the old piece's points, their grading. The scissors tool hands
// a press or a box on piece lines over to it.
//
// A picked border part is offered to the search as a design line of the
// piece made for it: scaffolding that this tool deletes again at every reset
// and after the cut, so that no stray line stays in the piece.
#pragma once

#include "tools/cutting/Scissors.h"

#include <vector>

class CTScissors_I : public CTScissors_R {
public:
    CTScissors_I() { CTScissors_I::Reset(); }
    ~CTScissors_I() override = default;

    void Reset() override;
    void Activate() override { CTKSTool::Activate(); }
    void Deactivate() override { CTKSTool::Deactivate(); }
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT flags, CPoint pt) override;
    int OnRButtonDown(UINT flags, CPoint pt) override;
    int OnRButtonUp(UINT, CPoint) override { return 1; }
    int OnMouseMove(UINT flags, CPoint pt) override;
    void Cancel() override;
    void Finish() override;
    int UndoStep() override {
        Cancel();
        return 1;
    }
    void Draw(CDC* dc) override;
    int CanUndoStep() override { return m_bBoxPick || !m_PickedLines.empty() ? 1 : 0; }
    void DrawContourFill(CDC* dc) override;
    int HasWorkingCopies() const override { return m_BorderParts.empty() ? 0 : 1; }

    // The entry for the same part (same first and last control point); -1 for none.
    int FindBorderPart(const CLineRef& part) const;
    // A design line of the border's piece along the part; null without a
    // border or with fewer than two control points.
    static CGDPLine* MakeLineFromBorderPart(const CLineRef& part);
    // The old piece's grading taken onto the new border where its points lie
    // within 0.1 mm of an old point (reference points and grain line ends left out).
    static void CopyGrading(CGPattern* oldPiece, CGPCurve* border);
    // The new piece's grain line along the old one's, ungraded.
    static void CopyGrainLine(CGPattern* oldPiece, CGPattern* newPiece);
    // A copy of the design point owned by the piece, in every size; without
    // a piece, a drafting-area point of the point's own style at its base
    // place in every size (CloneDesignPoint; null for a null point).
    static CGDPPoint* CopyPoint(CGPattern* piece, const CGDPPoint* point);
    // The new piece of a contour made of whole lines: one border point per
    // node (same type, the node's grading flag, copies of its points with
    // their grading), the joints taken once. Null, and the style unchanged,
    // for fewer than three points.
    CGPattern* BuildPieceFromContour(const CContourParts& parts);

    std::vector<CLineRef> m_BorderParts;

private:
    void TogglePart(const CLineRef& part, bool removeWhenFound);
    void DeleteScaffolding();
    CGPattern* Cut(UINT flags);
};
