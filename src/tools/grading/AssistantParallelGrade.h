// The parallel grading tool for assistant lines: open assistant lines of one
// piece (a click, or a band) are graded against a reference line (a border
// segment, an inner border segment or another assistant line) so that in
// every size each line keeps its base-size shape, passes through its far
// end's position in that size and ends on the reference. The far end never
// moves; the near end lands on the reference in every size. One undo entry.
#pragma once

#include "settings/CommandIds.h"
#include "tools/TKSTool.h"

#include <vector>

class CGAssistantCurve;

constexpr int IDC_CURSOR_PARALLEL_GRADE = 2175;
constexpr UINT IDS_PROMPT_PARALLEL_GRADE_LINES = 38026;
constexpr UINT IDS_PROMPT_PARALLEL_GRADE_REFERENCE = 38027;

class CTAssistantCurveParallelGrade : public CTKSTool {
public:
    CTAssistantCurveParallelGrade() { CTAssistantCurveParallelGrade::Reset(); }

    void Reset() override;
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT flags, CPoint pt) override;
    int OnRButtonDown(UINT flags, CPoint pt) override;
    int OnMouseMove(UINT flags, CPoint pt) override;
    void Cancel() override;
    void Finish() override;
    int UndoStep() override {
        Reset();
        Redraw();
        return 1;
    }
    void Draw(CDC* dc) override;
    int CanUndoStep() override { return m_nStep > 0 ? 1 : 0; }

    // The lines a band caught: all assistant curves of one piece, or nothing.
    bool CollectBandLines();
    // One line graded against the reference polylines (one a size).
    void GradeParallel(const std::vector<CPointList>& references, CGAssistantCurve* curve) const;
    // The template trimmed at, or extended straight to, the point nearest D
    // at its far end; the distance from D to it.
    static double FitToFarEnd(CPointList& shape, CPoint d, bool nearIsLast, int unitsPerMM);

    CGPattern* m_pPiece = nullptr;
    int m_nSize = 0;
    std::vector<CGAssistantCurve*> m_Lines;
};
