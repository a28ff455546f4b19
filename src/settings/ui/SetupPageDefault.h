// The default parameters page (146), tab 3 of the system setup sheet: what
// the tools give to the notches, drill holes, seam allowances and pieces they
// make, the point mark sizes and the pick radius. Lengths are typed in mm.
#pragma once

#include "platform/PropertySheet.h"

#include <string>

constexpr UINT IDD_SETUP_DEFAULT = 146;
constexpr int IDC_DEF_NOTCH_TYPE = 2187;
constexpr int IDC_DEF_NOTCH_COMMAND = 2054;
constexpr int IDC_DEF_NOTCH_WIDTH = 2190;
constexpr int IDC_DEF_NOTCH_DEPTH = 2188;
constexpr int IDC_DEF_NOTCH_ANGLE = 2052;
constexpr int IDC_DEF_NOTCH_SPACING = 2470;
constexpr int IDC_DEF_DIGITIZER_NOTCH = 2019;
constexpr int IDC_DEF_NOTCH_ONE_WAY = 2945;
constexpr int IDC_DEF_SHOW_SEAM = 2433;
constexpr int IDC_DEF_AUTO_SEAM = 2466;
constexpr int IDC_DEF_AUTO_SEAM_WIDTH = 2467;
constexpr int IDC_DEF_MARK_DOT = 2031;
constexpr int IDC_DEF_MARK_RAYS = 2033;
constexpr int IDC_DEF_MARK_SQUARE = 2088;
constexpr int IDC_DEF_DART_TIP = 2200;
constexpr int IDC_DEF_DART_WAIST = 2204;
constexpr int IDC_DEF_DART_BASE = 2159;
constexpr int IDC_DEF_DRILL_COMMAND = 2058;
constexpr int IDC_DEF_DRILL_RADIUS = 2056;
constexpr int IDC_DEF_PIECE_COUNT = 2439;
constexpr int IDC_DEF_PICK_RADIUS = 2073;
constexpr int kNotchSizeMaxChars = 30;

class CSetupPageDefault : public CPropertyPage {
public:
    CSetupPageDefault();
    BOOL OnInitDialog() override;
    void OnOK() override;
    // The edits and check boxes that mark the page modified.
    void OnChange();

    int m_nNotchType = 0;  // 0 T .. 4 box
    int m_nNotchCommand = 0;
    int m_nDigitizerNotch = 0;
    int m_nDrillCommand = 0;
    double m_dNotchAngle = 0;
    int m_bNotchOneWay = 0, m_bShowSeam = 0, m_bAutoSeam = 0;
    std::string m_strNotchWidth, m_strNotchDepth, m_strNotchSpacing, m_strAutoSeamWidth;
    std::string m_strMarkDot, m_strMarkRays, m_strMarkSquare;
    std::string m_strDartTip, m_strDartWaist, m_strDartBase, m_strDrillRadius;
    std::string m_strPieceCount, m_strPickRadius;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
