// The parallel move of border parts (command ID_TOOL_PARALLEL_MOVE): parts of borders and
// inner borders are chosen by clicks and boxes, a right click ends the
// choice, and the mouse then moves the chosen parts sideways, parallel to
// themselves, at its distance from the nearest of them and on its side; the
// neighbouring parts follow so that the outline stays closed. A click ends
// the move (through the distance dialog 943 when the size dialog is on) in
// one undo entry. Everything is worked out in the base size; grading points
// keep their grade, the points between them are re-graded from them.
#pragma once

#include "model/piece/GPCurve.h"
#include "settings/CommandIds.h"
#include "tooldialogs/ParallelMoveDlg.h"
#include "tools/TKSTool.h"

#include <vector>

class CDialog;

constexpr int kCursorParallelMove = 944;
// "框选或者点选需要移动的边线段，单击右键结束选线"
constexpr UINT IDS_PROMPT_PARALLEL_MOVE = 38030;

class CTParallelMove_P : public CTKSTool, public CParallelMoveOwner {
public:
    CTParallelMove_P() { Reset(); }

    void Reset() override;
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT flags, CPoint pt) override;
    int OnRButtonDown(UINT flags, CPoint pt) override;
    int OnRButtonUp(UINT, CPoint) override { return 1; }
    int OnMouseMove(UINT flags, CPoint pt) override;
    void Cancel() override;
    void Finish() override;
    int UndoStep() override { return 0; }
    void Draw(CDC* dc) override;
    // The band is a thin rectangle, apart from the thicker chosen parts.
    float BoxOutlineWidth() const override { return 1.0f; }
    int CanUndoStep() override { return 0; }

    // The distance dialog's owner side: every typed distance moves the runs.
    int IsParallelMove() const override { return 1; }
    void SetMoveAmount(int value) override { ApplyDistance(value); }

    // Every run moved by the signed distance and joined to its neighbours.
    void ApplyDistance(int distance);
    // The distance of the pick (model coordinates) from the nearest run,
    // negative on its other side; the runs follow.
    void DistanceFromCursor(const CPickInfo& pick);
    // A part with more than one control point whose points all lie (base
    // size) in the box of the two view points, borders included.
    static bool PartInBand(const CLineRef& part, CPoint a, CPoint b);
    // A made to end where B begins: 1 crossing, 2 A carried on to B, 3 B
    // carried back to A, 4 both carried on to where they meet; 0 failure
    // (both as they were).
    static int JoinPolylines(int unitsPerMM, CPointList& a, CPointList& b);

    std::vector<CLineRef> m_Selection;
    std::vector<std::vector<CGPCtrlPoint*>> m_Runs;
    std::vector<CPointList> m_Previews;
    std::vector<CPointList> m_MovedRuns;
    std::vector<CPointList> m_Preceding;
    std::vector<CPointList> m_Following;
    std::vector<CPointList> m_RunPolylines;
    int m_bDialogOpen = 0;
    int m_nDistance = 0;

protected:
    virtual int RunDialog(CDialog& dlg);

private:
    void BuildRuns();
    void JoinParts(std::vector<CLineRef> group);
    void AdjustNeighbour(CGPCtrlPoint* junction, bool preceding, const CPointList& neighbour, const CPointList& moved);
    void PlaceRunPoints(const std::vector<CGPCtrlPoint*>& run, const CPointList& runPolyline, const CPointList& moved);
    void WriteBack(std::size_t run);
};

// The curve segment (between corners) that ends at the control point
// (preceding) or starts at it; false when there is none.
bool SegmentAtJunction(CGPCurve* curve, const CGPCtrlPoint* point, bool preceding, CCtrlPointList* out);
