// The base of the adjust tool's point-editing sub-tools: one undo entry per
// edit, pushed before its first change and taken back by Cancel alone (the
// tool's own entry, by RollBack: the style is replaced, so the reset that
// follows clears every pointer into it); key-ups and releases only answer.
#pragma once

#include "tools/TKSTool.h"

class CTAdjustEditTool : public CTKSTool {
public:
    void Reset() override;
    int OnShiftUp() override { return 1; }
    int OnCtrlUp() override { return 1; }
    int OnEnterUp() override { return 1; }
    int OnDeleteUp() override { return 1; }
    int OnInsertUp() override { return 1; }
    int OnDigitUp(char) override { return 1; }
    int OnLButtonUp(UINT, CPoint) override { return 1; }
    int OnRButtonUp(UINT, CPoint) override { return 1; }
    void Cancel() override;
    void Finish() override;
    int UndoStep() override;
    // A drag or a dialog still under way: what a tool switch takes back. A
    // finished edit keeps its entry for Esc while the tool is held, but
    // another tool chosen leaves it done.
    virtual bool IsMidGesture() { return CanUndoStep() != 0; }

    int m_bUndoSaved = 0;

protected:
    void SaveUndoOnce();
    // A step of its own that Esc takes back alone: a fresh entry, also when
    // an earlier edit of the gesture pushed one.
    void SaveUndoStep();
    // The edit's own entry taken back; a reset must follow.
    void RollBackEdit();
    // Reads the typed number: "1" waits for a second digit (10 to 19); false
    // while it waits.
    bool ReadDigit(char digit, int* number);

private:
    int m_bTens = 0;
};
