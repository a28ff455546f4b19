// The drill hole attributes dialog (121 "属性"): how a drill hole is output
// (drilled, drawn only, or one of three drill commands), its radius, the
// plaid matching (a number and the X and Y stripes), and whether the command
// and radius go to every drill hole of the style.
#pragma once

#include "model/kinds/GDrillHole.h"
#include "platform/Dialog.h"

#include <functional>
#include <string>

class CGStyle;

constexpr UINT IDD_DRILL_ATTR = 121;
constexpr int IDC_DATTR_COMMAND = 2180;
constexpr int IDC_DATTR_DRAW_ONLY = 2182;
constexpr int IDC_DATTR_M43 = 2354;
constexpr int IDC_DATTR_M44 = 2356;
constexpr int IDC_DATTR_M45 = 2717;
constexpr int IDC_DATTR_RADIUS = 2450;
constexpr int IDC_DATTR_ALL_DRILLS = 2455;
constexpr int IDC_DATTR_MATCH_NUMBER = 2814;
constexpr int IDC_DATTR_MATCH_X = 2813;
constexpr int IDC_DATTR_MATCH_Y = 2098;
// The view's caption and labels.
constexpr UINT IDS_DATTR_CAPTION = 43050;
constexpr UINT IDS_DATTR_OPERATION = 43051;
constexpr UINT IDS_DATTR_DRILL = 43052;
constexpr UINT IDS_DATTR_DRAW_ONLY = 43053;
constexpr UINT IDS_DATTR_RADIUS = 43054;
constexpr UINT IDS_DATTR_ALL_DRILLS = 43055;
constexpr UINT IDS_DATTR_M43 = 43062;
constexpr UINT IDS_DATTR_M44 = 43063;
constexpr UINT IDS_DATTR_M45 = 43064;

class CDrillHoleAttrDlg : public CDialog {
public:
    // Command and radius from the settings ("只画" opens on drill).
    CDrillHoleAttrDlg();
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnMatchNumberChanged();

    // The record as the opener sets it and reads it back after OK.
    void SetAttributes(const CGDrillAttr& attributes);
    CGDrillAttr GetAttributes() const;

    int m_nCommand = 0;
    int m_nRadius = 0;
    int m_nMatchNumber = 0;
    int m_bMatchX = 0;
    int m_bMatchY = 0;
    // 0: the number and the stripes are cleared and disabled.
    int m_bMatchingEnabled = 1;
    int m_bAllDrills = 0;
    std::string m_strRadius;
    // The style whose drill holes "all drill holes" changes (the current one
    // when null), and the opener's undo entry, taken before that walk.
    CGStyle* m_pStyle = nullptr;
    std::function<void()> m_fnBeforeChange;
    // Set when OK changed the drill holes of the style.
    int m_bStyleChanged = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void NumberRule();
};
