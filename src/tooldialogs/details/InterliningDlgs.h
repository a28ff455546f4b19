// The interlining dialogs: 742 asks how far the interlining lies inside the
// outline, what it does with the seam allowances, its name and grain
// direction, and whether the source piece is hatched; 912 ("设置") holds the
// hatch lines' count, spacing and angle. The interlining tool keeps one 742
// for its whole life, so the last texts and choices come back each time.
#pragma once

#include "platform/Dialog.h"

#include <string>

constexpr UINT IDD_INTERLINING = 742;
constexpr int IDC_INTERLINING_FOLD = 2659;
constexpr int IDC_INTERLINING_KEEP_SEAM = 2660;
constexpr int IDC_INTERLINING_REDUCTION = 2661;
constexpr int IDC_INTERLINING_GRAIN_KEEP = 2821;
constexpr int IDC_INTERLINING_NAME = 2822;
constexpr int IDC_INTERLINING_GRAIN_TURN = 2823;
constexpr int IDC_INTERLINING_HATCH = 2841;
constexpr int IDC_INTERLINING_HATCH_SETTINGS = 2842;
constexpr UINT IDS_INTERLINING_CAPTION = 22006;  // "衬", also the fold line's label
constexpr UINT IDS_INTERLINING_FOLD = 56000;
constexpr UINT IDS_INTERLINING_REDUCTION = 56001;
constexpr UINT IDS_INTERLINING_KEEP_SEAM = 56002;
constexpr UINT IDS_INTERLINING_HATCH = 56003;
constexpr UINT IDS_INTERLINING_HATCH_SETTINGS = 56004;
constexpr UINT IDS_INTERLINING_NAME = 56005;
constexpr UINT IDS_INTERLINING_GRAIN = 56006;
constexpr UINT IDS_INTERLINING_GRAIN_KEEP = 56007;
constexpr UINT IDS_INTERLINING_GRAIN_TURN = 56008;

constexpr UINT IDD_SLASH_LINE = 912;
constexpr int IDC_HATCH_ANGLE = 2089;
constexpr int IDC_HATCH_SPACING = 2112;
constexpr int IDC_HATCH_COUNT = 2430;
constexpr UINT IDS_HATCH_LINE_CAPTION = 50513;  // "斜线属性"
constexpr UINT IDS_HATCH_LINE_COUNT = 50515;    // "斜线条数"
constexpr UINT IDS_HATCH_LINE_SPACING = 53710;  // "斜线间距"
constexpr UINT IDS_HATCH_LINE_ANGLE = 56009;

class CInterliningDlg : public CDialog {
public:
    CInterliningDlg() : CDialog(IDD_INTERLINING) {}

    BOOL OnInitDialog() override;
    void OnOK() override;
    // A change of the fold distance or the seam reduction: both read again
    // (the reduction only while the seam allowance is kept).
    void OnValueChanged();
    void OnKeepSeamClicked();
    // The hatch switch is a program-wide setting: it takes the check at once.
    void OnHatchClicked();
    // "设置": the hatch lines' settings (912).
    void OnHatchSettings();

    int m_nFoldDistance = 0;   // model units, signed
    int m_nSeamReduction = 0;  // model units
    int m_bSeamApplicable = 1; // the tool sets it: whether the picks carry seam allowances
    std::string m_strFoldDistance = "0";
    std::string m_strSeamReduction = "0";
    int m_bKeepSeam = 1;
    std::string m_strName;
    int m_nGrainDirection = 0;  // 0 unchanged, 1 turned by 90 degrees
    int m_bHatch = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void EnableSeamControls();
};

class CSlashLineDlg : public CDialog {
public:
    CSlashLineDlg() : CDialog(IDD_SLASH_LINE) {}

    BOOL OnInitDialog() override;
    // The count, spacing and angle into the hatch settings.
    void OnOK() override;

    std::string m_strCount;
    std::string m_strSpacing;
    std::string m_strAngle;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
