// The inner-contour tool: a piece gets a new inner border along a closed
// loop of picked lines, either the piece's own assistant lines (which then
// leave the piece) or structure lines of the drafting area over it (which
// stay). A click on a piece chooses it for structure lines; clicking or
// boxing one of its assistant lines works on assistant lines; a right click
// makes the inner border. The loop is found as the scissors find theirs and
// shown filled. One undo entry per inner border.
#pragma once

#include "settings/CommandIds.h"
#include "tools/cutting/Scissors.h"

constexpr UINT kPromptInnerScissors = 40100;
constexpr int kCursorInnerScissors = 605;

class CTInnerScissors : public CTScissors_R {
public:
    enum : int { kModeStructure = 1, kModeAssistant = 2, kModeChoosing = 3 };

    CTInnerScissors() { Reset(); }

    void Reset() override;
    void Activate() override { CTKSTool::Activate(); }
    void Deactivate() override { CTKSTool::Deactivate(); }
    int OnMouseMove(UINT flags, CPoint pt) override;
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT flags, CPoint pt) override;
    int OnRButtonDown(UINT flags, CPoint pt) override;
    int OnRButtonUp(UINT, CPoint) override { return 1; }
    void Cancel() override;
    void Finish() override;
    int UndoStep() override;
    int CanUndoStep() override;
    void Draw(CDC* dc) override;
    void DrawContourFill(CDC* dc) override;

    // A new inner border of the piece of the contour's lines on their own
    // nodes (design points shared), then the lines leave the piece.
    void MakeInnerBorderFromLines(const CContourParts& contour);

    int m_nWorkMode = kModeChoosing;
    // The chosen piece's border in the base size, closed (mode 1's guide).
    CPointList m_PieceOutline;
    CPoint m_ptLastMouse{0, 0};

private:
    void ToggleLine(CGDPLine* line);
    // Mode 1 with the chosen piece's outline; false without a border.
    bool EnterStructureMode();
};
