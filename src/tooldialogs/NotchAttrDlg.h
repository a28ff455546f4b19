// The notch attributes dialog (870 "剪口属性"): one set of notch attributes
// (type, depth, width, angle, cut or draw only, plaid-matching number and
// stripes), filled by the opener and read back after OK. Optionally OK writes
// the type, depth, width and cut mode into every notch and assistant-line end
// notch of the style.
#pragma once

#include "platform/Dialog.h"

#include <functional>
#include <string>

class CGStyle;
struct CNotchAttributes;

constexpr UINT IDD_NOTCH_ATTR = 870;
constexpr int IDC_NATTR_TYPE = 2110;
constexpr int IDC_NATTR_DEPTH = 2103;
constexpr int IDC_NATTR_WIDTH = 2226;
constexpr int IDC_NATTR_ANGLE = 2089;
constexpr int IDC_NATTR_CUT = 2126;
constexpr int IDC_NATTR_DRAW_ONLY = 2124;
constexpr int IDC_NATTR_MATCH_NUMBER = 2814;
constexpr int IDC_NATTR_ALIGN_X = 2813;
constexpr int IDC_NATTR_ALIGN_Y = 2098;
constexpr int IDC_NATTR_ALL_NOTCHES = 2883;
// The view's caption and labels.
constexpr UINT IDS_NATTR_CAPTION = 43030;
constexpr UINT IDS_NATTR_TYPE = 43031;
constexpr UINT IDS_NATTR_DEPTH = 43032;
constexpr UINT IDS_NATTR_WIDTH = 43033;
constexpr UINT IDS_NATTR_ANGLE = 43034;
constexpr UINT IDS_NATTR_CUT = 43035;
constexpr UINT IDS_NATTR_DRAW_ONLY = 43036;
constexpr UINT IDS_NATTR_MATCHING = 43037;
constexpr UINT IDS_NATTR_MATCH_NUMBER = 43038;
constexpr UINT IDS_NATTR_ALIGN_X = 43039;
constexpr UINT IDS_NATTR_ALIGN_Y = 43040;
constexpr UINT IDS_NATTR_ALL_NOTCHES = 43041;

class CNotchAttrDlg : public CDialog {
public:
    CNotchAttrDlg() : CDialog(IDD_NOTCH_ATTR) {}
    BOOL OnInitDialog() override;
    void OnOK() override;
    // The match number edited: the stripes only with a number.
    void OnMatchNumberChanged();
    // "修改款式中所有的剪口": the angle stays each notch's own.
    void OnAllNotches();
    // A notch's attributes after OK: type, depth, width, angle, output and
    // match number from the dialog; the stripes too when the number is not
    // 0, else none.
    CNotchAttributes Edited(const CNotchAttributes& was) const;

    // In before the dialog runs, out after OK. Type 1..5 (-1 unset: T),
    // lengths in model units, cut mode 0 cut, 1 draw only (-1 unset: cut).
    int m_nType = 1;
    int m_nDepth = 0;
    int m_nWidth = 0;
    int m_nCutMode = 0;
    int m_bAngleLocked = 0;
    double m_dAngle = 0.0;
    int m_bAlignX = 0;
    int m_bAlignY = 0;
    int m_nMatchNumber = 0;
    int m_bAllNotches = 0;
    // Exchanged with the controls.
    std::string m_strDepth;
    std::string m_strWidth;
    int m_nTypeIndex = -1;
    int m_nCutRadio = -1;
    // The style whose notches "all notches" changes (the current one when
    // null), and the opener's undo entry, taken before that walk.
    CGStyle* m_pStyle = nullptr;
    std::function<void()> m_fnBeforeChange;
    // The design view repainted once that walk is done, while the dialogs
    // that opened this one may stay open.
    std::function<void()> m_fnRedraw;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void MatchRule();
    void ApplyToStyle();
};

// The angle as shown with as many decimals as the length precision asks
// (trailing zeros trimmed), and the angle that text reads back as.
std::string NotchAngleText(double angle, int precision);
// A length's size (a notch's depth, width or distance), held within int.
int NotchAbsLength(int v);
