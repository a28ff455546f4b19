// The seam allowance tool's dialogs: CSeamAllowanceDlg 179 "加缝份" (a range
// between two control points: start and end width, corner type and
// extension at each end), CPieceSeamDlg 718 "衣片缝份" (one width for a whole
// border, the picked piece's, the work area's or the style's), and
// CCornerSeamTypeDlg 717 "拐角缝份类型" (one corner's type and extension).
//
// Inner borders carry their widths with the opposite sign: the dialogs show
// and read the positive amount and hand the stored sign back. Widths and
// extensions beyond what a design file can hold are refused with the usual
// validation message, so a saved style always reads back.
//
// The corner lists show the thirteen corner types in fixed orders: each row
// carries a text naming its type, and the views draw the type's picture.
#pragma once

#include "tooldialogs/CursorDlg.h"

#include <string>

class CGPPrimitive;

constexpr UINT IDD_SEAM_ALLOWANCE = 179;
constexpr UINT IDD_CORNER_SEAM_TYPE = 717;
constexpr UINT IDD_PIECE_SEAM = 718;
constexpr int IDC_PIECE_SEAM_WIDTH = 597;
constexpr int IDC_PIECE_SEAM_SCOPE = 2653;  // 2653, 2654, 2655: one radio group
constexpr int IDC_SEAM_START_LIST = 2212;
constexpr int IDC_SEAM_END_LIST = 2213;
constexpr int IDC_SEAM_START_WIDTH = 2092;
constexpr int IDC_SEAM_END_WIDTH = 2093;
constexpr int IDC_SEAM_START_EXTENSION = 2626;
constexpr int IDC_SEAM_END_EXTENSION = 2575;
constexpr int IDC_SEAM_DIFFERENT_END = 2625;
constexpr int IDC_CORNER_LIST = 2621;
constexpr int IDC_CORNER_EXTENSION = 2253;

// Corner types, 1 to 13, and their places in the lists. A type outside 1..13
// has no place (-1); a place outside 0..12 reads as type 1 in the start and
// corner lists and as -1 (no end corner) in the end list.
namespace seamcorner {
constexpr int kCount = 13;
int StartIndex(int type);
int StartCode(int index);
int EndIndex(int type);
int EndCode(int index);
// Types 6, 7, 8, 9, 12 and 13 run on by an extension length.
bool TakesExtension(int type);
// The row texts of the lists, in list order.
std::string StartRowText(int index);
std::string EndRowText(int index);
}  // namespace seamcorner

class CPieceSeamDlg : public CCalcCursorDlg {
public:
    CPieceSeamDlg() : CCalcCursorDlg(IDD_PIECE_SEAM) {}
    BOOL OnInitDialog() override;
    void OnOK() override;
    // A click on a scope button: the width box takes the focus.
    void OnScope();

    std::string m_strWidth;
    int m_nScope = 0;  // 0 the picked border, 1 the pieces in the work area, 2 the style's
    const CGPPrimitive* m_pBorder = nullptr;
    int m_nWidth = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class CSeamAllowanceDlg : public CCalcCursorDlg {
public:
    CSeamAllowanceDlg() : CCalcCursorDlg(IDD_SEAM_ALLOWANCE) {}
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnStartCorner();
    void OnEndCorner();
    void OnDifferentEnd();
    void OnStartWidthChange();

    std::string m_strStartWidth, m_strEndWidth, m_strStartExtension, m_strEndExtension;
    int m_nStartCornerIndex = 0;
    int m_nEndCornerIndex = 0;
    int m_bDifferentEnd = 0;
    const CGPPrimitive* m_pBorder = nullptr;
    int m_nStartCorner = 1;
    int m_nEndCorner = 1;
    int m_nStartWidth = 0, m_nEndWidth = 0;
    int m_nStartExtension = 0, m_nEndExtension = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void UpdateExtensionBoxes();
    bool m_bConfirming = false;
    bool m_bFilling = false;  // the dialog sets its lists: no user's choice
};

class CCornerSeamTypeDlg : public CCalcCursorDlg {
public:
    CCornerSeamTypeDlg() : CCalcCursorDlg(IDD_CORNER_SEAM_TYPE) {}
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnSelChange();

    int m_nIndex = -1;
    std::string m_strExtension;
    int m_nCornerType = 1;
    int m_nExtension = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    bool m_bFilling = false;  // the dialog sets its list: no user's choice
};
