// The arc spread tool's two dialogs, both captioned "圆弧展开":
// - the length dialog (951): the old length of the stretching edge, the new
//   length or the change, each box recomputing the other and previewing the
//   fan; any length is taken (the tool previews only a lengthening);
// - the arc band dialog (950): inside and outside length and width of a ring
//   sector and whether a piece is cut from it; every edit previews the band.
#pragma once

#include "tooldialogs/CursorDlg.h"
#include "tooldialogs/StretchCurveDlg.h"

#include <string>

constexpr UINT IDD_ARC_SPREAD_LENGTH = 951;
constexpr int IDC_ARC_SPREAD_CHANGE = 2112;
constexpr UINT IDD_ARC_BAND = 950;
constexpr int IDC_ARC_BAND_INSIDE = 2906;
constexpr int IDC_ARC_BAND_OUTSIDE = 2907;
constexpr int IDC_ARC_BAND_WIDTH = 2226;
constexpr int IDC_ARC_BAND_MAKE_PIECE = 2856;

class CArcSpreadLengthDlg : public CStretchCurveDlg {
public:
    explicit CArcSpreadLengthDlg(CStretchCurveOwner* owner)
        : CStretchCurveDlg(IDD_ARC_SPREAD_LENGTH, IDC_ARC_SPREAD_CHANGE, false, owner) {}
};

// What the band dialog asks of the tool that opens it.
class CArcBandOwner {
public:
    virtual ~CArcBandOwner() = default;
    // The band of the dialog's values, for the preview.
    virtual void UpdateBandPreview() = 0;
};

class CArcSpreadDlg : public CCalcCursorDlg {
public:
    explicit CArcSpreadDlg(CArcBandOwner* owner) : CCalcCursorDlg(IDD_ARC_BAND), m_pOwner(owner) {}

    BOOL OnInitDialog() override;
    // All three boxes read again, previewed, closed.
    void OnOK() override;
    // The change notification of one of the three boxes.
    void OnLengthChanged(int id);

    int m_nInside = 0;
    int m_nOutside = 0;
    int m_nWidth = 0;
    int m_bMakePiece = 0;
    std::string m_strInside, m_strOutside, m_strWidth;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void ReadBox(int id);

    CArcBandOwner* m_pOwner;
};
