// The reference-line dialog (970 "基准线"): the direction of a reference line
// (horizontal, vertical or at an angle) and a distance, for a copy of a
// picked reference line or a change of it. It opens with the picked line's
// direction; an angled line's angle shows as the user reads it on the screen
// (degrees counter-clockwise, model y growing downwards). After OK the tool
// reads the kind, the angle (radians in the model's sense) and the distance.
#pragma once

#include "tooldialogs/CursorDlg.h"

#include <string>

class CGDPRefLine;

constexpr UINT IDD_REF_LINE = 970;
constexpr int IDC_REF_LINE_HORIZONTAL = 2937;
constexpr int IDC_REF_LINE_VERTICAL = 2938;
constexpr int IDC_REF_LINE_ANGLED = 2089;
constexpr int IDC_REF_LINE_ANGLE = 2247;
constexpr int IDC_REF_LINE_DISTANCE = 2120;

class CRefLineDlg : public CCalcCursorDlg {
public:
    CRefLineDlg() : CCalcCursorDlg(IDD_REF_LINE) {}
    BOOL OnInitDialog() override;
    void OnOK() override;
    // Any of the three direction radios.
    void OnDirection();

    // Degrees brought into [0, 180); a value that is no finite number gives 0.
    static double FoldDegrees(double degrees);

    const CGDPRefLine* m_pLine = nullptr;  // set by the tool before the dialog runs
    int m_nDirection = -1;                 // 0 horizontal, 1 vertical, 2 at an angle
    std::string m_strAngle = "0";
    std::string m_strDistance = "0";
    // The results of OK.
    int m_nKind = 0;  // 1 horizontal, 2 vertical, 3 at an angle
    double m_dAngle = 0.0;
    int m_nDistance = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
