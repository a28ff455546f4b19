// The line-adjust tool: a run of points along one line (or two lines that
// meet end to end) is chosen by clicking the line, boxing it or clicking two
// of its points, on a drafting line, a piece's border or inner border, or a
// piece's assistant-curve line. The run's head is its moving end, its tail
// the fixed end. Two functions, switched with Shift at step 0:
//  - line adjust: the dialog 787 asks per size for a new length, a new
//    distance between the ends, or an offset of the head; ApplyAdjust
//    reshapes the run (CurveAdjustApply.cpp);
//  - move line end: the run keeps its shape while its head follows the
//    cursor (turned and scaled about the tail); a click or a typed offset
//    places the head, in every size.
// On a piece every size is reshaped from its own positions; in the drafting
// area the base size's result goes to every size.
#pragma once

#include "settings/CommandIds.h"
#include "tooldialogs/curves/LineAdjustDlg.h"
#include "tools/TKSTool.h"

#include <vector>

class CGDPPoint;
class CGDPLine;
class CGDCtrlPoint;
class CGPCtrlPoint;
class CGPPrimitive;
namespace curve_adjust {
class CBorderRunLength;
}

// The tool's cursor, and its cursor when started in its move-line-end function
// (ID_TOOL_CURVE_MOVE_END).
constexpr int kCursorCurveAdjust = 645;
constexpr int kCursorCurveMoveEnd = 778;
constexpr UINT kPromptCurveAdjust = 38015;

class CTCurveAdjust : public CTKSTool, public CLineAdjustOwner {
public:
    CTCurveAdjust();

    void Reset() override;
    int OnShiftDown() override;
    int OnShiftUp() override;
    int OnEnterDown() override;
    int OnEnterUp() override;
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT flags, CPoint pt) override;
    int OnRButtonDown(UINT flags, CPoint pt) override;
    int OnMouseMove(UINT flags, CPoint pt) override;
    void Cancel() override;
    void Finish() override;
    int UndoStep() override;
    void Draw(CDC* dc) override;
    int CanUndoStep() override { return m_nStep > 0 ? 1 : 0; }
    // The box is a thin outline, one pixel whatever the line width setting.
    float BoxOutlineWidth() const override { return 1.0f; }

    // ---- the dialog's owner.
    CGPattern* GetPiece() const override { return m_pPiece; }
    int GetAdjustDirection() const override { return m_nDirection; }
    void SetAdjustDirection(int direction) override { m_nDirection = direction; }
    int GetAdjustKind() const override { return m_nAdjustKind; }
    void SetAdjustKind(int kind) override { m_nAdjustKind = kind; }
    int MeasureRunLength(int size) override;
    void ApplyAdjust(const std::vector<int>& current, const std::vector<int>& target,
                     const std::vector<int>& third) override;
    void RepaintView() override { Redraw(); }

    // The run's length in the size as its line or lines stand now (the
    // shorter way round on a closed line or a border); -1 without a run.
    double RunLength(int size);

    int m_nDirection = 0;
    int m_nAdjustKind = 0;
    std::vector<CGDPPoint*> m_Points;      // head (moving end) first
    std::vector<CGDPPoint*> m_LeadPoints;  // from the head to the first grading node
    std::vector<CGDPLine*> m_Lines;
    std::vector<CGPPrimitive*> m_Elements;
    CPickInfo m_Pick1;
    CPickInfo m_Pick2;
    int m_bMoveEnd = 0;
    int m_bPointStart = 0;
    CPointList m_Outline;
    std::vector<CGPCtrlPoint*> m_PieceTangentNodes;
    std::vector<CGDCtrlPoint*> m_DesignTangentNodes;
    CGPattern* m_pPiece = nullptr;
    std::vector<int> m_CurValues, m_NewValues, m_DeltaValues;
    int m_bPerSize = 0;
    int m_bShiftHeld = 0;
    CPoint m_ptLastMouse{0, 0};
    // Set by ApplyAdjust when a length fit could not reach the wanted length.
    int m_bFitFailed = 0;

protected:
    // The dialog 787 on the chosen run; IDOK or IDCANCEL (-1 when none can run).
    virtual int RunAdjustDialog();

private:
    // ---- selection (CurveAdjust.cpp).
    int SelectPickedLine(const CPickInfo& pick);
    int SelectBoxedLine();
    void OrientToBoxCentre();
    int SelectBetweenPoints();
    int SelectBetweenDesignPoints(CGDPPoint* p, CGDPPoint* q, CGPattern* piece);
    void TakeLineNodes(CGDPLine* line, bool reversed, int size, bool lead);
    void TakeCurvePoints(const std::vector<CGPCtrlPoint*>& points);
    void BuildLeadRun(bool fromTail);
    void ClearSelection();
    void OpenDialogOrReset(int selected);
    void FinishMoveEnd();
    CPoint TargetInSize(int size, CGDPPoint* head, int pickSize);
    void ApplyTargets(const std::vector<CPoint>& targets);

    // ---- adjusting (CurveAdjustApply.cpp).
    void AdjustLength();
    bool AdjustLengthAllSizes();
    bool FitLengthByBulge(int size, const CPointList& run, int wanted, int change, CPointList* out);
    bool FitLengthByEndMove(int size, const CPointList& run, int wanted, int firstStep, CPointList* out);
    CPoint MovedEndForStep(CPoint tail, CPoint head, double step) const;
    double MeasureAdjustedLength(int size, const CPointList& candidate);
    void AdjustStraightness();
    void StretchBothEnds();
    void OffsetEnd();
    CPoint StraightEndPoint(CPoint tail, CPoint head, double length) const;
    void UpdateRun();
    // The tangent handles of the run's nodes and what hangs on them.
    void UpdateRunTangents();
    // Shorthands for the positions of points in a size.
    static CPointList PositionsOf(const std::vector<CGDPPoint*>& points, int size);
    void WritePositions(const std::vector<CGDPPoint*>& points, const CPointList& positions, int size);
    // Maps a run about its tail and writes it with the tangent points of its nodes.
    void MapRun(const std::vector<CGDPPoint*>& points, int size, CPoint origin, CPoint reference, CPoint target,
                int tangentVariant, int writeSize);
    // The design points of the tangent handles of the run's nodes, in list
    // order; variant 0 passes over the tail's, 2 over the head's and tail's.
    std::vector<CGDPPoint*> TangentPoints(int variant) const;
    // Into and out of the piece's displayed frame (placement turn and offset).
    CPoint ToShown(CPoint p) const;
    CPoint FromShown(CPoint p) const;
    int SizeCount() const;
    int BaseSize() const;

    int m_bDialogOpen = 0;
    // While a length fit on a border runs: the lengths kept from trial to trial.
    curve_adjust::CBorderRunLength* m_pTrialLength = nullptr;
};
