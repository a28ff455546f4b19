// The copy-grade-values panel ("拷贝放码量", 907): a small modeless window
// beside the design view while the copy tool is current. It chooses which
// grade components the tool copies (X and Y, X only, Y only) and whether the
// copied X and Y values are negated. The tool reads the three members
// directly; the window only keeps them in step with its controls.
#pragma once

#include "platform/Dialog.h"

constexpr UINT IDD_COPY_GRADE_VALUE = 907;
constexpr int IDC_COPY_GRADE_XY = 2841;
constexpr int IDC_COPY_GRADE_X = 2813;
constexpr int IDC_COPY_GRADE_Y = 2098;
constexpr int IDC_COPY_GRADE_FLIP_X = 2843;
constexpr int IDC_COPY_GRADE_FLIP_Y = 2844;

class CCopyGradeValueDlg : public CDialog {
public:
    enum : int { MODE_XY = 0, MODE_X = 1, MODE_Y = 2 };

    CCopyGradeValueDlg() : CDialog(IDD_COPY_GRADE_VALUE) {}
    ~CCopyGradeValueDlg() override { Hide(); }

    // Shows the window: the first time it is made and its choices reset;
    // afterwards a hidden window comes back with the choices it had.
    void Show();
    // The window goes; its choices stay with this object.
    void Hide();
    bool IsShown() const { return IsModelessOpen(); }
    // "XY", both negations off, both check boxes enabled.
    void Reset();
    // The window shows the arrow whatever cursor the tool shows over the view.
    void SetArrowCursor() { m_bArrowCursor = 1; }

    // A radio was clicked: members from the controls, the negations enabled
    // by mode, members back to the controls.
    void OnModeClicked();
    // A check box was clicked.
    void OnFlipClicked() { UpdateData(TRUE); }
    // Which negation may be chosen in the current mode.
    bool IsFlipXEnabled() const { return m_nCopyMode != MODE_Y; }
    bool IsFlipYEnabled() const { return m_nCopyMode != MODE_X; }

    BOOL OnInitDialog() override;
    // The window has no OK or Cancel; Escape and Enter in it change nothing.
    void OnOK() override {}
    void OnCancel() override {}

    int m_nCopyMode = -1;
    int m_bFlipX = 0;
    int m_bFlipY = 0;
    int m_bArrowCursor = 0;
    // Set once the window has been made: later shows keep the choices.
    int m_bMade = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void EnableFlips();
};
