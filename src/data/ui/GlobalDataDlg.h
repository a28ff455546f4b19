// The global data dialog (654): how much of one fabric a style takes in one
// size. For the chosen fabric it lists every piece cut from it with a small
// outline picture, its area and its perimeter, each times the piece's copies
// (the first size's, or 1 with "single piece data"), and sums them; net or
// gross outlines. It only reads the style. Perimeters and their total are
// summed in 64 bits, so many large pieces cannot wrap the total.
#pragma once

#include "platform/Dialog.h"
#include "widgets/ExactComboBox.h"
#include "widgets/InPlaceComboBox.h"
#include "widgets/OwnerDrawLists.h"

#include <string>
#include <vector>

class CGPattern;
class CGStyle;

constexpr UINT IDD_GLOBAL_DATA = 654;
constexpr int IDC_GLOBAL_PIECES = 1187;
constexpr int IDC_GLOBAL_AREAS = 1188;
constexpr int IDC_GLOBAL_PERIMETERS = 1189;
constexpr int IDC_GLOBAL_TOTAL_AREA = 1190;
constexpr int IDC_GLOBAL_TOTAL_PERIMETER = 1191;
constexpr int IDC_GLOBAL_FABRIC = 1192;
constexpr int IDC_GLOBAL_PIECE_COUNT = 2194;
constexpr int IDC_GLOBAL_SIZE = 2102;
constexpr int IDC_GLOBAL_GROSS = 2142;
constexpr int IDC_GLOBAL_SINGLE = 2515;
constexpr int IDC_GLOBAL_LENGTH_UNIT = 2121;
constexpr int IDC_GLOBAL_AREA_UNIT = 2125;

// A row of texts (the area and perimeter lists): navy with white text when
// focused, else black on white, the text left-aligned and centred upright.
class CDataTextListBox : public COwnerDrawListBox {
public:
    CDataTextListBox() { m_nItemHeight = 28; }
    void MeasureItem(MEASUREITEMSTRUCT& mis) const override { mis.itemHeight = UINT(m_nItemHeight); }
    void DrawItem(const DRAWITEMSTRUCT& dis) const override;

protected:
    void PaintItem(const DRAWITEMSTRUCT& dis) const override;
    // The row's background and text colours, the focus rectangle after.
    void PaintBackground(const DRAWITEMSTRUCT& dis) const;
};

// A row with the piece's cut outline in the chosen size, centred and as large
// as fits, in the size's colour.
class CPieceThumbListBox : public CDataTextListBox {
public:
    int m_nSize = 0;
    // The outline of a piece in a size into the rectangle.
    static void DrawPiece(CDC& dc, CGPattern* piece, int size, const CRect& rect);

protected:
    void PaintItem(const DRAWITEMSTRUCT& dis) const override;
};

class CGlobalDataDlg : public CDialog {
public:
    explicit CGlobalDataDlg(CGStyle* style) : CDialog(IDD_GLOBAL_DATA), m_pStyle(style) {}

    BOOL OnInitDialog() override;
    // The lists and totals again for the fabric, size and flags.
    void Refill();
    // The size (2102), fabric (1192) and gross (2142) controls changed.
    void OnSelectionChange();
    // "Single piece data" (2515) clicked: the flag inverted.
    void OnSinglePieceClick();

    int m_nSizeIndex = 0;
    int m_nFabricIndex = 0;
    int m_bGross = 1;
    int m_bSinglePiece = 0;
    std::string m_strAreaUnit, m_strLengthUnit, m_strPieceCount, m_strTotalArea, m_strTotalPerimeter;
    CExactComboBox m_FabricBox;
    CInPlaceComboBox m_SizeBox{20};
    CPieceThumbListBox m_Pieces;
    CDataTextListBox m_Areas, m_Perimeters;
    std::vector<std::string> m_AreaTexts, m_PerimeterTexts;
    // The listed pieces and the sums (perimeter in model units, area in
    // square model units), as the lists show them.
    std::vector<CGPattern*> m_Listed;
    long long m_nTotalPerimeter = 0;
    double m_dTotalArea = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CGStyle* m_pStyle;
};
