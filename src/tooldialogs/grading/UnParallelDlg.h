// The non-parallel edge dialog (948 "不平行增加/替换"): a small modeless
// window beside the design view while the non-parallel edge tool is current.
// It takes the distance of the control point just picked (every change goes
// to the tool at once, which redraws its preview), chooses between adding the
// offset course as a new line and moving the picked line onto it, applies
// ("应用", the default button) and starts over ("重做", also Escape) without
// closing. The tool owns the dialog; the window comes and goes with the
// tool's steps, the members stay.
#pragma once

#include "tooldialogs/CursorDlg.h"

#include <string>

constexpr UINT IDD_UNPARALLEL = 948;
constexpr int IDC_UNPARALLEL_DISTANCE = 2120;
constexpr int IDC_UNPARALLEL_ADD = 2903;
constexpr int IDC_UNPARALLEL_REPLACE = 2904;

// What the dialog asks of its tool.
class CUnParallelOwner {
public:
    virtual ~CUnParallelOwner() = default;
    // The typed distance (model units) for the control point being edited.
    virtual void SetEditedDistance(int distance) = 0;
    // 0 adds a new line, 1 moves the picked line.
    virtual void SetReplaceMode(int replace) = 0;
    // "应用": the tool commits and starts over.
    virtual void ApplyOffset() = 0;
    // "重做" and Escape: the tool starts over (which hides the window).
    virtual void StartOver() = 0;
};

class CUnParallelDlg : public CCalcCursorDlg {
public:
    CUnParallelDlg() : CCalcCursorDlg(IDD_UNPARALLEL) {}
    ~CUnParallelDlg() override { Hide(); }

    // The window opens (when it is not open) with the members in its controls.
    void Show();
    void Hide() { DestroyWindow(); }
    bool IsShown() const { return IsModelessOpen(); }
    // The distance text and the controls from the members.
    void SetDistanceText(const std::string& text);

    // Button 1 "应用" (and Enter): a storable distance text applies.
    void OnApply();
    void OnOK() override { OnApply(); }
    // Button 2 "重做" and Escape: the tool starts over; the dialog is not ended.
    void OnCancel() override;
    // The change notification of edit 2120: a storable distance goes to the tool.
    void OnChangeDistance();
    // Radio 2903 or 2904 clicked.
    void OnMode();
    BOOL OnInitDialog() override;

    CUnParallelOwner* m_pTool = nullptr;
    int m_nMode = 0;  // 0 "增加", 1 "替换"
    std::string m_strDistance = "0.0";

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    // Set while "应用" reads the controls: the distance must be storable.
    bool m_bApplying = false;
};
