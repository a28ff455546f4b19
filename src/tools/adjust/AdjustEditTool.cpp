// The undo discipline and the typed numbers of the adjust sub-tools.
#include "tools/adjust/AdjustEditTool.h"

#include <cstdio>
#include <string>

void CTAdjustEditTool::Reset() {
    if (m_bResetting) return;
    CTKSTool::Reset();
    m_bUndoSaved = 0;
    m_bTens = 0;
}

void CTAdjustEditTool::SaveUndoOnce() {
    if (!m_bUndoSaved) SaveUndoStep();
}

void CTAdjustEditTool::SaveUndoStep() {
    SaveUndo();
    m_bUndoSaved = 1;
}

void CTAdjustEditTool::RollBackEdit() {
    if (m_bUndoSaved) {
        // Cleared before the roll back, so a second call finds no entry and leaves earlier undo
        // steps alone.
        m_bUndoSaved = 0;
        RollBack();
    }
}

void CTAdjustEditTool::Cancel() {
    if (CanUndoStep()) RollBackEdit();
    CTKSTool::Cancel();
    Redraw();
}

int CTAdjustEditTool::UndoStep() {
    Cancel();
    return 1;
}

void CTAdjustEditTool::Finish() {
    CTKSTool::Finish();
    Reset();
    Redraw();
}

bool CTAdjustEditTool::ReadDigit(char digit, int* number) {
    if (digit == '1') {
        m_bTens = 1;
        return false;
    }
    // After a waiting "1", typing 4 builds the text "14" and reads 14; 4 alone reads 4. The wait
    // is dropped before the scan, so the next digit starts a new number.
    const std::string text = m_bTens ? std::string("1") + digit : std::string(1, digit);
    m_bTens = 0;
    return std::sscanf(text.c_str(), "%i", number) == 1;
}
