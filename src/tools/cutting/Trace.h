// The traced contour, a variant of the scissors reached by a press on a
// drafting point or crossing: the outline is traced point by point, with
// straight stretches between points or stretches along drafting lines (an
// intermediate click chooses the direction). While the mouse moves the tool
// proposes how the trace goes on: along the current line to the cursor, over
// to a crossing line, and on along every visible line that continues the
// trace without a branch. A trace back at its start within 0.5 mm, or closed
// through the proposals by a right click, becomes a piece, and the scissors
// continue with the completion tool on it.
#pragma once

#include "tools/cutting/Scissors.h"

#include <vector>

class CTScissors_M : public CTScissors_R {
public:
    CTScissors_M();

    void Reset() override;
    void Activate() override;
    void Deactivate() override;
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT, CPoint) override { return 1; }
    int OnRButtonDown(UINT flags, CPoint pt) override;
    int OnRButtonUp(UINT, CPoint) override { return 1; }
    int OnMouseMove(UINT flags, CPoint pt) override;
    void Cancel() override;
    void Finish() override {}
    int UndoStep() override;
    void Draw(CDC* dc) override;
    int CanUndoStep() override { return m_nStep > 0 || !m_ContourParts.empty(); }

    // The proposals for the cursor's pick, rebuilt from the trace.
    void UpdateProposals();
    // Every visible drafting line (base size, closed lines closed) as a
    // candidate of the automatic continuation; none while drafting is hidden.
    void CollectVisibleLines();

    CLineRef m_CurrentPart;
    std::vector<CLineRef> m_Proposals;
    std::vector<COLORREF> m_ProposalColors;

private:
    CPoint StartPoint() const;
    CPoint EndPoint() const;
    double Tolerance() const;  // 0.5 mm
    void FixCurrent();
    // The current line from its first point on past its last, up to the pick
    // point: the stretch a click on a point fixes; empty when there is none.
    CPointList StretchToPick() const;
    void StartAt(CPoint p);
    // The trace ends where it began: the piece, then the completion.
    void MakeTracedPiece(UINT flags);
    CPoint m_ptMouse{0, 0};
};
