// The corresponding-length grading tool: the user picks lines of pieces to
// grade (each with the end nearer the click to move), then lines whose
// lengths they must follow. For every size but the base size the chosen end
// moves, in that size only and only along the work area's horizontal (X mode)
// or vertical (Y mode), until the line is as much longer than in the base
// size as the followed lines are together. Shift toggles the mode, which
// stays for the life of the tool; one undo entry covers the grading.
#pragma once

#include "model/pick/SelItem.h"
#include "settings/CommandIds.h"
#include "tools/TKSTool.h"

#include <vector>

constexpr int IDC_CURSOR_LENGTH_GRADE_X = 964;
constexpr int IDC_CURSOR_LENGTH_GRADE_Y = 965;
constexpr UINT IDS_PROMPT_LENGTH_GRADE_FIRST = 38034;
constexpr UINT IDS_PROMPT_LENGTH_GRADE_SECOND = 38035;

class CTCurveLengthGradeXY : public CTKSTool {
public:
    CTCurveLengthGradeXY() { CTCurveLengthGradeXY::Reset(); }

    void Reset() override;
    int OnShiftDown() override;
    int OnShiftUp() override {
        m_bShiftHeld = 0;
        return 1;
    }
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT flags, CPoint pt) override;
    int OnRButtonDown(UINT flags, CPoint pt) override;
    int OnRButtonUp(UINT, CPoint) override { return 0; }
    int OnMouseMove(UINT flags, CPoint pt) override;
    void Cancel() override;
    void Finish() override;
    void Draw(CDC* dc) override;
    // The band is a thin outline, one pixel wide.
    float BoxOutlineWidth() const override { return 1.0f; }

    static int FindLine(const std::vector<CLineRef>& list, const CLineRef& line);
    // The end of the line nearer the view point (the first on a tie); null without a piece or ends.
    static CGDPPoint* FindNearerEnd(const CLineRef& line, CPoint viewPoint);
    // Both ends inside the band (view pixels) or both outside it.
    int IsLineInBand(const CLineRef& line) const;
    // The length of the line in a size, exact; 0 for a line of neither kind.
    static double GetLineLength(const CLineRef& line, int size);
    // One value a size: the followed lines' total less the base size's.
    static std::vector<double> ComputeTargetDifferences(const std::vector<CLineRef>& lines);
    // The line's end moved in every size but the base size to its target.
    void GradeLine(const CLineRef& line, CGDPPoint* end, const std::vector<double>& differences) const;
    // The search in one size; 1 when the length is met within 0.05 mm.
    int SolveLength(int size, const CLineRef& line, CGDPPoint* end, CSelItem& item, double target) const;
    // The next step of the search from the step just used and the lengths before and after it.
    static double AdaptStep(double previousStep, double previousLength, double newLength, double target, double step,
                            double* budget);

    static CGPattern* PieceOf(const CLineRef& line);
    static std::vector<CGDPPoint*> CollectLinePoints(const CLineRef& line);

    std::vector<CLineRef> m_LinesToGrade;
    std::vector<CGDPPoint*> m_EndsToMove;
    std::vector<CLineRef> m_LinesToFollow;
    int m_bXMode = 1;
    int m_bShiftHeld = 0;
    CPoint m_ptLast{0, 0};

private:
    void ToggleLine(const CLineRef& line, CPoint viewPoint);
    void SelectLinesInBand();
    CPoint MoveVector(const CGPattern* piece, int step) const;
    double GetMinimumLength(int size, const CGPattern* piece, CGDPPoint* end,
                            const std::vector<CGDPPoint*>& points) const;
};
