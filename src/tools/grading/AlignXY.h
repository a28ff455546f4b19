// The junction tool: assistant lines of a piece are joined to one or two
// target lines (a border, an inner border or another assistant line). In the
// base size a selected line's end is cut back to the target or extended
// along its last stretch up to it; in every other size the joined end keeps
// the old end's X grade value (Y after Shift) and takes the other coordinate
// from the target line of that size. Each selected line is replaced by a new
// one; one undo entry covers the junction.
#pragma once

#include "settings/CommandIds.h"
#include "tools/TKSTool.h"

#include <vector>

class CGAssistantCurve;

constexpr int IDC_CURSOR_ALIGN_KEEP_Y = 940;
constexpr int IDC_CURSOR_ALIGN_KEEP_X = 941;
constexpr UINT IDS_PROMPT_ALIGN_SELECT = 38028;
constexpr UINT IDS_PROMPT_ALIGN_FIRST = 38029;
constexpr UINT IDS_PROMPT_ALIGN_SECOND = 38031;

class CTAlignXY : public CTKSTool {
public:
    CTAlignXY() { CTAlignXY::Reset(); }

    void Reset() override;
    int OnShiftDown() override;
    int OnShiftUp() override {
        m_bShiftHeld = 0;
        return 1;
    }
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT flags, CPoint pt) override;
    int OnRButtonDown(UINT flags, CPoint pt) override;
    int OnMouseMove(UINT flags, CPoint pt) override;
    void Cancel() override;
    void Finish() override;
    int UndoStep() override {
        Cancel();
        return 1;
    }
    void Draw(CDC* dc) override;
    int CanUndoStep() override { return m_Curves.empty() ? 0 : 1; }

    // The picked line's polyline in a size (closed lines closed); false and
    // empty when the pick is no usable target.
    bool GetPickedPolyline(const CPickInfo& pick, int size, CPointList* out) const;
    // The junction in the base size: the end nearer the pick point cut back
    // to the target (an overshoot under a third of the line) or extended
    // along its last 100 units up to it.
    static void JoinToTarget(CPointList& line, const CPointList& target, CPoint pick, int unitsPerMM);
    void UpdatePreview(int size, const CPointList& first, const CPointList& second, CPoint firstPick,
                       CPoint secondPick, std::vector<CPointList>* out) const;
    // The joined end's position in a size: on the target line of that size,
    // at the old end's grade value in the kept axis; false when none.
    bool JunctionPointInSize(CPoint base, CPoint grade, int size, const CPickInfo& pick, CPoint* out) const;
    // The selected lines replaced by their joined courses.
    void Commit();

    CPickInfo m_FirstTarget;
    CPickInfo m_SecondTarget;
    int m_nPhase = 0;
    std::vector<CGAssistantCurve*> m_Curves;
    int m_bKeepY = 0;
    std::vector<CPointList> m_Preview;
    int m_bShiftHeld = 0;
    CPoint m_ptLast{0, 0};

private:
    bool IsSelectable(const CGPPrimitive* primitive) const;
    void AddCurve(CGAssistantCurve* curve);
    void GradeEndPoint(CGDPPoint* newPoint, CGDPPoint* oldPoint) const;
};
