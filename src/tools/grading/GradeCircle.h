// The arc grading tool: while the mouse moves, the arc under the cursor (an
// arc segment of a border or inner border, or an assistant curve that is one
// arc, or whose first corner-arc-corner run of nodes makes one) is
// highlighted in the base size; a click opens the arc grading window for it
// beside the view, or gives the open window the other arc. The window grades
// the arc per size; the tool draws the arc, the end that stays in place and
// the centre. The window is closed whenever the tool stops or starts again
// (a document undo or redo restarts it), so it never keeps a replaced style's
// points.
#pragma once

#include "settings/CommandIds.h"
#include "tooldialogs/grading/ArcGradeDlg.h"
#include "tools/TKSTool.h"

class CGDPPoint;
class CGPPrimitive;

constexpr int IDC_CURSOR_GRADE_CIRCLE = 848;

class CTGradeCircle : public CTKSTool {
public:
    CTGradeCircle();
    ~CTGradeCircle() override;

    void Reset() override;
    void Activate() override;
    void Deactivate() override;
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT, CPoint) override { return 1; }
    int OnRButtonUp(UINT, CPoint) override { return 1; }
    int OnMouseMove(UINT flags, CPoint pt) override;
    void Cancel() override;
    void Finish() override;
    int UndoStep() override;
    void Draw(CDC* dc) override;
    int CanUndoStep() override;

    CArcGradeDlg& GetDialog() { return m_dialog; }

    // The arc given to the window (base size, its piece's frame).
    CPointList m_DialogPolyline;
    // The arc under the cursor and its element; null when none.
    CPointList m_CandidatePolyline;
    CGPPrimitive* m_pCandidate = nullptr;
    CGDPPoint* m_pFirst = nullptr;
    CGDPPoint* m_pMiddle = nullptr;
    CGDPPoint* m_pLast = nullptr;

private:
    void ClearCandidate();
    int FindArc(CPoint pt);
    void CloseDialog();

    CArcGradeDlg m_dialog;
};
