// The assistant-line point grading tool: the mouse offers border control
// points and the free ends of assistant curves; a double click on a border
// point that an assistant line's end shares opens the assistant-line point
// grading window for that end. While the window's change-anchor mode is on,
// clicks on border points move its anchors (in ratio mode the anchor nearer
// along the border, the second one on a tie). The tool draws the anchors, the
// graded point and the part of the border the positioning uses. The window
// closes whenever the tool stops or starts again (a document undo or redo
// restarts it), so it never keeps a replaced style's points.
#pragma once

#include "model/pick/SelItem.h"
#include "settings/CommandIds.h"
#include "tooldialogs/grading/AssistPointGradeDlg.h"
#include "tools/TKSTool.h"

constexpr int IDC_CURSOR_GRADE_ASSISTANT = 857;
constexpr int IDC_CURSOR_GRADE_ASSISTANT_ANCHOR = 2787;

class CTGradeAssistantCurve : public CTKSTool, public CAssistPointGradeOwner {
public:
    CTGradeAssistantCurve();
    ~CTGradeAssistantCurve() override;

    void Reset() override;
    void Activate() override;
    void Deactivate() override;
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT, CPoint) override { return 1; }
    int OnLButtonDblClk(UINT flags, CPoint pt) override;
    int OnRButtonUp(UINT, CPoint) override { return 1; }
    int OnMouseMove(UINT flags, CPoint pt) override;
    void Cancel() override;
    void Finish() override;
    int UndoStep() override { return 1; }
    void Draw(CDC* dc) override;
    int CanUndoStep() override { return 0; }

    // What the window asks.
    int GetPickedItem(CSelItem* item) const override;
    void PushUndo() override;
    void RepaintView(bool erase) override;

    CAssistPointGradeDlg& GetDialog() { return m_dialog; }

    CSelItem m_Picked;
    CGDPPoint* m_pAnchorCandidate = nullptr;

private:
    void CloseDialog();

    CAssistPointGradeDlg m_dialog;
};
