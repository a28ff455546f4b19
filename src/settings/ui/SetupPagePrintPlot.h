// The print and plot page (162), tab 4, and the display switches page (183),
// tab 6, of the system setup sheet.
#pragma once

#include "platform/PropertySheet.h"

#include <string>

class CSettingsFrame;

constexpr UINT IDD_SETUP_PRINT_PLOT = 162;
// The interface page uses 2226 too, for IDC_SCREEN_WIDTH, so an id names a control only together
// with its page.
constexpr int IDC_PP_LINE_WIDTH = 2226;
constexpr int IDC_PP_POINT_SIZE = 2302;
constexpr int IDC_PP_DASH1 = 2367;
constexpr int IDC_PP_DASH2 = 2369;
constexpr int IDC_PP_DASH3 = 2371;
constexpr int IDC_PP_FIXED_SEGMENT = 2386;
constexpr int IDC_PP_CUT_SEGMENT = 2387;
constexpr int IDC_PP_SAME_NOTCH = 2391;
// The order fixes the stored value: position plus 1 is g_PlotNotchType. Id 2396 stands third, so
// it means type 3; sorting the ids would change the meaning of settings already stored.
constexpr int IDC_PP_NOTCH_TYPES[5] = {2392, 2393, 2396, 2394, 2395};  // T, V, U, I, box
constexpr int IDC_PP_OUTER_SOLID = 2333;
constexpr int IDC_PP_OUTER_DASHED = 2334;
constexpr int IDC_PP_INNER_SOLID = 2336;
constexpr int IDC_PP_INNER_DASHED = 2337;
constexpr int IDC_PP_SEAM_OUTLINE = 2338;
constexpr int IDC_PP_SEAM_NOTCHES = 2339;
constexpr int IDC_PP_CUT_OUTLINE = 2321;
constexpr int IDC_PP_GRAIN_LINE = 2351;
constexpr int IDC_PP_HALF_SYMMETRIC = 2944;

// The members are working copies; the globals change only in OnOK.
class CSetupPagePrintPlot : public CPropertyPage {
public:
    CSetupPagePrintPlot();
    BOOL OnInitDialog() override;
    void OnOK() override;
    // Any edit or button of the page: the enabling rule and the modified mark.
    void OnChange();

    // Texts as typed; they become setting values only when compared or stored.
    std::string m_strLineWidth, m_strPointSize, m_strDash[3], m_strFixedSegment, m_strCutSegment;
    int m_bSameNotch = 0;
    int m_nNotchType = 0;  // radio index 0..4
    // 0 is the solid radio, 1 the dashed one.
    int m_nOuterStyle = 0, m_nInnerStyle = 0;
    int m_bSeamOutline = 0, m_bSeamNotches = 0, m_bCutOutline = 0, m_bGrainLine = 0, m_bHalfSymmetric = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    // Fills members and controls from the globals, dropping edits not yet stored.
    void Load();
    void EnableControls();
    // Reads the members, so UpdateData(TRUE) must come first.
    bool DiffersFromSettings() const;
};

constexpr UINT IDD_SETUP_SWITCHES = 183;
constexpr int IDC_SW_NON_GRADE_POINTS = 2313;
constexpr int IDC_SW_GRADE_POINTS = 2251;
constexpr int IDC_SW_SEAM_LINES = 2453;
constexpr int IDC_SW_FILL_PIECES = 2091;
constexpr int IDC_SW_WHEEL_ZOOM = 2902;

class CSetupPageSwitches : public CPropertyPage {
public:
    explicit CSetupPageSwitches(CSettingsFrame* frame);
    BOOL OnInitDialog() override;
    void OnOK() override;

    // Check box states, copied from the globals when the page opens and back in OnOK.
    int m_bNonGradePoints = 0, m_bGradePoints = 0, m_bSeamLines = 0, m_bFillPieces = 0, m_bWheelZoom = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    // Not owned; may be null, in which case nothing is redrawn.
    CSettingsFrame* m_pFrame;
};
