// The dialogs in front of printing, as plain classes (their Qt views are in
// src/output/ui): the global data sheet CPrintGlobalDataDlg (652), the piece
// information sheets CPrintCutListDlg (653) and the pieces print
// CPrintPatternDlg (936). Each ends with IDOK both for print and preview; the
// preview flag tells them apart.
#pragma once

#include "output/PrintSheets.h"
#include "platform/Dialog.h"
#include "widgets/InPlaceComboBox.h"
#include "widgets/OwnerDrawLists.h"

#include <string>
#include <vector>

class CGStyle;

enum EPrintDialogId : UINT {
    IDD_PRINT_GLOBAL_DATA = 652,
    IDD_PRINT_CUT_LIST = 653,
    IDD_PRINT_PATTERN = 936,
};

class CPrintGlobalDataDlg : public CDialog {
public:
    enum { kAllFabrics = 1193, kAllSizes = 1008, kFabricList = 1192, kSizeList = 2102, kPreview = 1431 };
    explicit CPrintGlobalDataDlg(const CGStyle* style);
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnPreview();
    void OnAllFabrics();
    void OnAllSizes();
    // What the view prints: every fabric of the pieces or the chosen one.
    CGlobalDataChoice Choice() const;

    int m_bAllFabrics = 1, m_bAllSizes = 1;
    int m_nFabric = 0, m_nSize = 0;
    int m_bPreview = 0;
    int m_nFabricCount = 0;
    std::string m_strFabric;
    std::vector<std::string> m_fabrics;  // the fabric list's entries
    // The size list: each size's colour swatch and name, in size order.
    CInPlaceComboBox m_SizeBox{20};

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    const CGStyle* m_pStyle;
};

class CPrintCutListDlg : public CDialog {
public:
    enum { kAllPieces = 1072, kWorkAreaPieces = 1074, kPreview = 1431 };
    explicit CPrintCutListDlg(const CGStyle* style) : CDialog(IDD_PRINT_CUT_LIST), m_pStyle(style) {}
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnPreview();

    int m_nChoice = 0;  // 0 every piece, 1 the pieces in the work area
    int m_bPreview = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    const CGStyle* m_pStyle;
};

class CPrintPatternDlg : public CDialog {
public:
    enum {
        kScaleEdit = 2548, kSpin = 2300, kSizeList = 2552, kLeft = 2010, kRight = 2012, kTop = 2014, kBottom = 2016,
        kFrame = 2897, kActualSize = 2547, kOnePage = 2891, kScaled = 2252, kOverlap = 2550, kApart = 2551,
        kSelectedPieces = 1074, kWorkAreaPieces = 2900, kPreview = 2889,
    };
    explicit CPrintPatternDlg(const CGStyle* style);
    BOOL OnInitDialog() override;
    // A percentage that is no number or not above 0 keeps the dialog open
    // with the percentage selected: the layout divides by it.
    void OnOK() override;
    void OnPreview();
    void OnSizeMode();
    void OnSelChangeSizes();

    std::string m_strLeft, m_strRight, m_strTop, m_strBottom, m_strScale;
    int m_bFrame = 0;
    int m_nSizeMode = -1;   // 0 actual size, 1 one page, 2 by percentage
    int m_nOverlap = -1;    // 0 "各码重叠", 1 "各码分开"
    int m_nPieces = -1;     // 0 "仅选纸样", 1 "工作区纸样"
    int m_bPreview = 0;
    std::vector<CColorItem> m_sizes;  // the size list's records
    CColorListBox m_listSizes;
    std::vector<int> m_sizeSelected;  // one flag per size of the style

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    const CGStyle* m_pStyle;
};
