// The flounce dialog (917, "荷叶边") of a flounce between fold lines: the
// spiral form (two that roll the strips up, one that opens every cut by typed
// amounts), the number of cuts, the upper and lower amounts and the tightness
// of the third form, smooth joining and whether a piece is made. Every change
// is handed at once to the owner (the flounce tool), which spreads its strips
// again; for the first two forms it writes the amounts back for the dialog to
// show. The style does not change while it is open.
#pragma once

#include "platform/Dialog.h"

#include <string>

constexpr UINT IDD_SPIRAL_FLOUNCE = 917;
constexpr int IDC_SFL_SPIRAL1 = 2871;
constexpr int IDC_SFL_SPIRAL2 = 2872;
constexpr int IDC_SFL_SPIRAL3 = 2876;
constexpr int IDC_SFL_COUNT = 2851;
constexpr int IDC_SFL_COUNT_SPIN = 2873;
constexpr int IDC_SFL_COUNT_SLIDER = 2864;
constexpr int IDC_SFL_UPPER = 2852;
constexpr int IDC_SFL_UPPER_SPIN = 2874;
constexpr int IDC_SFL_UPPER_SLIDER = 2858;
constexpr int IDC_SFL_LOWER = 2185;
constexpr int IDC_SFL_LOWER_SPIN = 2875;
constexpr int IDC_SFL_LOWER_SLIDER = 2859;
constexpr int IDC_SFL_TIGHTNESS = 2877;
constexpr int IDC_SFL_SMOOTH = 2878;
constexpr int IDC_SFL_MAKE_PIECE = 2856;
// The view's texts (the caption, "螺旋" and "生成纸样" shared with 920).
constexpr UINT IDS_SFL_COUNT = 55011;
constexpr UINT IDS_SFL_UPPER = 55012;
constexpr UINT IDS_SFL_LOWER = 55013;
constexpr UINT IDS_SFL_TIGHTNESS = 55014;
constexpr UINT IDS_SFL_SMOOTH = 55015;
constexpr UINT IDS_SFL_SPIRAL3 = 55016;
// A typed count is held to this: the strips stay a bounded number.
constexpr int kMaxFlounceCuts = 1000;

// What the flounce tool reads (and, for the first two forms, writes back).
struct CSpiralFlounceParams {
    int nCount = 0;  // cut lines of the third form
    int nSpiral = -1;  // 0, 1 roll the strips up; 2 typed amounts
    int nUpperAmount = 0;  // model units
    int nLowerAmount = 0;
    int nTightness = 0;  // 0 to 100
    int bSmooth = 0;
};

class CSpiralFlounceOwner {
public:
    virtual ~CSpiralFlounceOwner() = default;
    virtual void PreviewFoldFlounce(CSpiralFlounceParams& params) = 0;
};

class CSpiralFlounceDlg : public CDialog {
public:
    explicit CSpiralFlounceDlg(CSpiralFlounceOwner* owner = nullptr);

    BOOL OnInitDialog() override;
    void OnChangeCount();
    void OnChangeUpper();
    void OnChangeLower();
    // An arrow of the count or an amount: -1 up (more), +1 down (less).
    void OnSpin(int spinId, int delta);
    // A slider moved to a position; let go, at the end of its range, the
    // count's and the amounts' sliders grow their ranges.
    void OnSlider(int sliderId, int position);
    void OnSliderReleased(int sliderId, int position);
    void OnSpiral();
    void OnSmooth();

    int SliderMax(int sliderId) const;
    int SliderPos(int sliderId) const;

    CSpiralFlounceOwner* m_pOwner;
    CSpiralFlounceParams m_Params;
    int m_nCount = 0;
    int m_nSpiral = -1;
    int m_bSmooth = 0;
    int m_bMakePiece = 0;
    std::string m_strUpper, m_strLower;
    // Count, upper, lower, tightness.
    int m_nSliderPos[4] = {0, 0, 0, 0};
    int m_nSliderMin[4] = {1, 0, 0, 0};
    int m_nSliderMax[4] = {0, 0, 0, 0};

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void EnableBySpiralForm();
    // On the third form: the focus to the count with its whole text selected.
    void FocusCount();
    void SetCount(int count);
    void SetAmount(int slot, int value);
    // The slider's position into its value; the slider's slot, or -1.
    int TakeSliderPosition(int sliderId, int position);
    void UpdatePreview();
};
