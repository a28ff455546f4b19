// The round flounce dialog (920, "荷叶边"): the width of a flounce strip wound
// about a point, the length of its inner or of its outer edge, the form of
// the spiral (half circles from an inner diameter, or an even spiral from a
// start angle) and whether a piece is made. Every change is handed at once to
// the owner (the flounce tool), which builds both edges again and writes back
// the length that was not given; the style does not change while it is open.
#pragma once

#include "platform/Dialog.h"

#include <string>

constexpr UINT IDD_FLOUNCE_LENGTH = 920;
constexpr int IDC_FLEN_WIDTH = 2820;
constexpr int IDC_FLEN_WIDTH_SPIN = 2856;
constexpr int IDC_FLEN_WIDTH_SLIDER = 2857;
constexpr int IDC_FLEN_INNER_MODE = 2858;
constexpr int IDC_FLEN_OUTER_MODE = 2859;
constexpr int IDC_FLEN_INNER = 2867;
constexpr int IDC_FLEN_INNER_SPIN = 2860;
constexpr int IDC_FLEN_INNER_SLIDER = 2862;
constexpr int IDC_FLEN_OUTER = 2185;
constexpr int IDC_FLEN_OUTER_SPIN = 2861;
constexpr int IDC_FLEN_OUTER_SLIDER = 2863;
constexpr int IDC_FLEN_SPIRAL1 = 2868;
constexpr int IDC_FLEN_SPIRAL2 = 2869;
constexpr int IDC_FLEN_DIAMETER = 2676;
constexpr int IDC_FLEN_DIAMETER_SPIN = 2864;
constexpr int IDC_FLEN_DIAMETER_SLIDER = 2865;
constexpr int IDC_FLEN_START_ANGLE = 2866;
constexpr int IDC_FLEN_MAKE_PIECE = 2870;
// The view's caption, group titles and labels.
constexpr UINT IDS_FLEN_CAPTION = 55000;
constexpr UINT IDS_FLEN_WIDTH = 55001;
constexpr UINT IDS_FLEN_LENGTH = 55002;
constexpr UINT IDS_FLEN_INNER_MODE = 55003;
constexpr UINT IDS_FLEN_OUTER_MODE = 55004;
constexpr UINT IDS_FLEN_SPIRAL = 55005;
constexpr UINT IDS_FLEN_SPIRAL1 = 55006;
constexpr UINT IDS_FLEN_SPIRAL2 = 55007;
constexpr UINT IDS_FLEN_DIAMETER = 55008;
constexpr UINT IDS_FLEN_START_ANGLE = 55009;
constexpr UINT IDS_FLEN_MAKE_PIECE = 55010;

// What the flounce tool reads and writes back (lengths in model units; the
// tool takes their absolute values).
struct CFlounceLengthParams {
    int nWidth = 0;
    int nLengthMode = -1;  // 0 the inner length is given, 1 the outer
    int nInnerLength = 0;
    int nOuterLength = 0;
    int nSpiral = -1;  // 0 half circles, 1 the even spiral
    int nInnerDiameter = 0;
    int nStartAngle = 0;  // degrees, 0 to 360
};

// What the dialog asks of the flounce tool.
class CFlounceLengthOwner {
public:
    virtual ~CFlounceLengthOwner() = default;
    // Both edges built again from the record; the length not given written back.
    virtual void PreviewRoundFlounce(CFlounceLengthParams& params) = 0;
};

class CFlounceLengthDlg : public CDialog {
public:
    explicit CFlounceLengthDlg(CFlounceLengthOwner* owner = nullptr);

    BOOL OnInitDialog() override;
    void OnChangeWidth();
    void OnChangeInner();
    void OnChangeOuter();
    void OnChangeDiameter();
    // An arrow of the control: -1 the up arrow (one unit more), +1 the down
    // arrow (one unit less, never below 0).
    void OnSpin(int spinId, int delta);
    // A slider moved to a position (model units; degrees for the start angle).
    void OnSlider(int sliderId, int position);
    // A slider let go at a position: at the end of its range the range grows.
    void OnSliderReleased(int sliderId, int position);
    void OnLengthMode();
    void OnSpiral();
    void OnMakePiece();

    // One step of the up-down controls: a unit of the current length unit.
    static int SpinStep(int unitsPerMM);
    int SliderMax(int sliderId) const;
    int SliderPos(int sliderId) const;

    CFlounceLengthOwner* m_pOwner;
    CFlounceLengthParams m_Params;
    int m_nLengthMode = -1;
    int m_nSpiral = -1;
    int m_bMakePiece = 0;
    std::string m_strWidth, m_strInner, m_strOuter, m_strDiameter;
    // The sliders' positions and maxima: width, inner, outer, diameter, angle.
    int m_nSliderPos[5] = {0, 0, 0, 0, 0};
    int m_nSliderMax[5] = {0, 0, 0, 0, 0};

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void EnableLengthControls();
    void EnableSpiralControls();
    // The focus to an edit with its whole text selected (refilling the
    // controls drops a selection, so this comes after it).
    void FocusEdit(int id);
    // The value typed or stepped: the slider follows, its range growing
    // by 100 mm past a value at its end.
    void Follow(int slot, int value);
    // The slider's position into its value and text; the slider's slot, or
    // -1 for no slider of this dialog.
    int TakeSliderPosition(int sliderId, int position);
    void Recompute();
};
