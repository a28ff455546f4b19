// The corner-notch dialog (873): the normal seam allowance against which
// whole pieces get corner notches, which pieces (the one pressed, those in
// the work area, all of the style), and the default notch attributes.
#pragma once

#include "platform/Dialog.h"

#include <functional>
#include <string>

constexpr UINT IDD_CORNER_NOTCH = 873;
constexpr int IDC_CORNER_NOTCH_ALLOWANCE = 2808;
constexpr int IDC_CORNER_NOTCH_SELECTED = 2653;
constexpr int IDC_CORNER_NOTCH_WORK_AREA = 2654;
constexpr int IDC_CORNER_NOTCH_STYLE = 2655;
constexpr int IDC_CORNER_NOTCH_ATTRIBUTES = 2806;
// "拐角剪口", "正常缝份量"; the scope texts and "剪口属性" are shared.
constexpr UINT IDS_CORNER_NOTCH_CAPTION = 53100;
constexpr UINT IDS_CORNER_NOTCH_ALLOWANCE = 53101;
constexpr UINT IDS_CORNER_NOTCH_SELECTED = 46650;
constexpr UINT IDS_CORNER_NOTCH_WORK_AREA = 46651;
constexpr UINT IDS_CORNER_NOTCH_STYLE = 46652;

class CCornerNotchDlg : public CDialog {
public:
    enum : int { SCOPE_PIECE = 0, SCOPE_WORK_AREA = 1, SCOPE_STYLE = 2 };

    CCornerNotchDlg() : CDialog(IDD_CORNER_NOTCH) {}
    // The allowance from g_CornerNotchValue (its size), scope 0.
    BOOL OnInitDialog() override;
    // The typed allowance's size into g_CornerNotchValue.
    void OnOK() override;
    void OnScopeClicked();
    // "剪口属性": the default notch attributes through 870, the angle locked.
    void OnNotchAttributes();

    int m_nSeamAllowance = 0;
    std::string m_strSeamAllowance;
    int m_nScope = -1;
    // Called before "剪口属性" changes the style (its "all notches" check):
    // the opener's undo entry goes first.
    std::function<void()> m_fnBeforeChange;
    // The design view repainted after "剪口属性" changed every notch.
    std::function<void()> m_fnRedraw;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
