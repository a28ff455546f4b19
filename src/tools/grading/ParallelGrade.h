// The parallel grading tool: border segments and whole assistant curves are
// picked by click (a second click drops one) or box, each marked with an
// arrow to the side a positive distance moves it and a label ("L > 0", or
// "L1 > 0", "L2 > 0" ...); a right click opens the parallel grading dialog,
// whose OK grades every picked line under one undo entry. Nothing moves in
// the base size.
#pragma once

#include "settings/CommandIds.h"
#include "tooldialogs/grading/ParallelGradeDlg.h"
#include "tools/TKSTool.h"
#include "tools/grading/ParallelGradeGeometry.h"

#include <vector>

constexpr int IDC_CURSOR_BORDER_PARALLEL_GRADE = 985;
constexpr UINT IDS_PROMPT_PARALLEL_GRADE = 40125;

class CTParallelGrade : public CTKSTool, public CParallelGradeOwner {
public:
    CTParallelGrade() { CTParallelGrade::Reset(); }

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
    int CanUndoStep() override { return m_bBoxPick || !m_Picked.empty(); }

    int GetGradeLineCount() const override { return static_cast<int>(m_Picked.size()); }
    void SetSegmentValues(int index, const std::vector<int>& values) override;

    // The picked lines in pick order: border segments, or whole assistant
    // curves (no control points).
    const std::vector<CLineRef>& GetPicked() const { return m_Picked; }
    // The arrows (three strokes a line, work-area coordinates) and labels
    // (work-area positions) shown while the dialog runs.
    const std::vector<CPointList>& GetArrowStrokes() const { return m_ArrowStrokes; }
    const std::vector<CCursorText>& GetLabels() const { return m_Labels; }
    const std::vector<CParallelGradeSegments>& GetSegmentLists() const { return m_SegmentLists; }
    CParallelGradeDlg& GetDialog() { return m_Dialog; }

    // Picks a line, or drops it when it is picked already.
    void Toggle(const CLineRef& ref);
    // Builds the records of every picked line, the arrows and the labels.
    void PrepareGrading();
    void ApplyGrading();

private:
    bool IsPicked(const CLineRef& ref) const;
    void AddArrow(const CLineRef& ref, std::size_t number);
    void RunGradeDialog();
    void Highlight(CDC* dc, const CLineRef& ref) const;

    std::vector<CLineRef> m_Picked;
    CParallelGradeDlg m_Dialog;
    std::vector<CPointList> m_ArrowStrokes;
    std::vector<CCursorText> m_Labels;
    std::vector<CGPPrimitive*> m_Graded;
    std::vector<CParallelGradeSegments> m_SegmentLists;
};
