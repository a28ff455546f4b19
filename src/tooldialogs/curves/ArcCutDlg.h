// The arc corner cut dialog (956 "圆弧切角"): the radius of the arc that rounds
// off a corner, handed to the tool's preview at every change, and whether the
// cut-off corner stays in the drawing. Its tool keeps one for the whole run,
// so "保留切角" keeps its state from one use to the next; the radius opens at 0.
#pragma once

#include "tooldialogs/LengthDlg.h"

constexpr UINT IDD_ARC_CUT = 956;
constexpr int IDC_ARC_CUT_RADIUS = 2165;
constexpr int IDC_ARC_CUT_KEEP_CORNER = 2911;

// What the dialog asks of the arc corner cut tool.
class CArcCutOwner {
public:
    virtual ~CArcCutOwner() = default;
    // The preview at a radius (the tool takes its size; 0 shows nothing).
    virtual void PreviewRadius(int radius) = 0;
};

class CArcCutDlg : public CLengthValueDlg {
public:
    CArcCutDlg() : CLengthValueDlg(IDD_ARC_CUT, IDC_ARC_CUT_RADIUS) {}
    // The tool sets its owner and a radius of 0 before each use.
    CArcCutOwner* m_pOwner = nullptr;
    int m_bKeepCorner = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnValueChanged() override;
};
