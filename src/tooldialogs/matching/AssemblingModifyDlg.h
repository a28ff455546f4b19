// The merge-adjust options (922 "合并调整"): a small modeless window without
// OK or Cancel beside the design view while the merge-adjust tool adjusts
// (steps 2 and 3). Flip group (the next click on a later group mirrors it and
// every later group) and fixed length (a dragged point keeps its line's
// length) exclude each other; the shape mode edits the group lines by hand
// (手动保形) or an automatic smoothing line through them all (自动顺滑), which
// rules the flip out. The tool owns the dialog and reads its members; every
// click goes to the tool at once through the owner interface.
#pragma once

#include "platform/Dialog.h"

constexpr UINT IDD_ASSEMBLING_MODIFY = 922;
constexpr int IDC_ASSEMBLING_FLIP = 2866;
constexpr int IDC_ASSEMBLING_FIXED_LENGTH = 2098;
constexpr int IDC_ASSEMBLING_MANUAL = 2867;
constexpr int IDC_ASSEMBLING_SMOOTH = 2878;

// What the dialog asks of its tool.
class CAssemblingModifyOwner {
public:
    virtual ~CAssemblingModifyOwner() = default;
    virtual void SetFlipMode(int on) = 0;
    virtual void SetFixedLength(int on) = 0;
    // 0 the group lines by hand, 1 the smoothing line.
    virtual void SetShapeMode(int mode) = 0;
};

class CAssemblingModifyDlg : public CDialog {
public:
    CAssemblingModifyDlg() : CDialog(IDD_ASSEMBLING_MODIFY) {}
    ~CAssemblingModifyDlg() override { Hide(); }

    // The window opens (when it is not open) with the members in its controls.
    void Show();
    void Hide() { DestroyWindow(); }
    bool IsShown() const { return IsModelessOpen(); }
    // Flip and fixed length off, shape mode 0.
    void ClearOptions();

    // Check 2866 clicked.
    void OnFlipGroup();
    // Check 2098 clicked.
    void OnFixedLength();
    // Radio 2867 or 2878 clicked.
    void OnShapeMode();
    // The flip may be chosen only while the group lines are edited by hand.
    bool IsFlipEnabled() const { return m_nShapeMode != 1; }

    BOOL OnInitDialog() override;
    // No OK or Cancel: Enter and Escape in the window change nothing.
    void OnOK() override {}
    void OnCancel() override {}

    CAssemblingModifyOwner* m_pTool = nullptr;
    int m_bFlipGroup = 0;
    int m_bFixedLength = 0;
    int m_nShapeMode = -1;  // 0 手动保形, 1 自动顺滑

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
