// The laser template dialog (999 "激光模板"): the width of a laser-cut
// template strip and the lengths at its start and its end. The opener sets
// the three lengths (TakeSettings for a new template, the edited template's
// otherwise) and reads them after OK; OK also keeps them as the settings the
// next new template starts from.
#pragma once

#include "tooldialogs/CursorDlg.h"

#include <string>

constexpr UINT IDD_LASER_TEMPLATE = 999;
constexpr int IDC_LASER_END_LENGTH = 2986;
constexpr int IDC_LASER_START_LENGTH = 2079;
constexpr int IDC_LASER_WIDTH = 2226;
constexpr UINT IDS_LASER_CAPTION = 52901;
constexpr UINT IDS_LASER_START_LENGTH = 52902;
constexpr UINT IDS_LASER_END_LENGTH = 52903;
constexpr UINT IDS_LASER_WIDTH = 43102;

class CLaserTemplateDlg : public CCalcCursorDlg {
public:
    CLaserTemplateDlg() : CCalcCursorDlg(IDD_LASER_TEMPLATE) {}

    // The three lengths of a new template: the settings in model units.
    void TakeSettings();
    BOOL OnInitDialog() override;
    void OnOK() override;

    // Model units: in before, out after OK (as typed, signs and 0 included).
    int m_nWidth = 0, m_nStartLength = 0, m_nEndLength = 0;
    std::string m_strWidth, m_strStartLength, m_strEndLength;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
