// The rotate grain line dialog (725 "旋转布纹线"): one angle in degrees,
// clockwise ("旋转角度(顺时针)"), handed back in radians after OK. A text
// that is no finite number counts as 0; the calculator button computes the
// angle. The rotate-piece dialog (724 "旋转衣片") is the same class on its
// own template.
#pragma once

#include "tooldialogs/CursorDlg.h"

#include <string>

constexpr UINT IDD_ROTATE_GRAIN = 725;
constexpr int IDC_ROTATE_GRAIN_ANGLE = 2253;
constexpr UINT IDS_ROTATE_GRAIN_CAPTION = 44500;
constexpr UINT IDS_ROTATE_GRAIN_ANGLE = 44501;
constexpr UINT IDD_ROTATE_PIECE = 724;

class CRotateGrainDlg : public CCalcCursorDlg {
public:
    explicit CRotateGrainDlg(UINT id = IDD_ROTATE_GRAIN) : CCalcCursorDlg(id) {}
    BOOL OnInitDialog() override;
    void OnOK() override;
    bool HoldsNumber(int editId) const override { return editId == IDC_ROTATE_GRAIN_ANGLE; }

    std::string m_strAngle;
    double m_dAngle = 0.0;  // degrees as the dialog opens, radians after OK

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class CRotatePieceDlg : public CRotateGrainDlg {
public:
    CRotatePieceDlg() : CRotateGrainDlg(IDD_ROTATE_PIECE) {}
};
