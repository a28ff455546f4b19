// The colour pages: the piece-list page (104, theme colours 1-3) and the
// work-view page (105, theme colours 4-24 in the list order the users know)
// of the colour settings sheet, which store into the running settings and
// the current theme of "Custombar.dat", and of the interface colour sheet,
// which store into the interface page's theme state only.
#pragma once

#include "platform/PropertySheet.h"
#include "settings/Themes.h"
#include "widgets/OwnerDrawLists.h"

#include <vector>

class CSettingsFrame;
class CSetupPageInterface;

constexpr UINT IDD_COLOR_PAGE_PIECE_LIST = 104;
constexpr UINT IDD_COLOR_PAGE_VIEW = 105;
constexpr UINT IDD_COLOR_PAGE_SIZES = 124;
constexpr int IDC_COLOR_ITEMS = 2001;
constexpr int IDC_COLOR_PALETTE = 2002;

enum class EColorPage { PieceList, View };

// The colours one page lists: indices into ThemeColors(), in list order.
const std::vector<int>& ColorPageItems(EColorPage page);

// What every colour page shares: the colour items, the two owner-drawn lists
// and the palette click that recolours the selected item.
class CColorItemsPage : public CPropertyPage {
public:
    CColorItemsPage(UINT id, UINT captionId) : CPropertyPage(id, captionId) {}
    BOOL OnInitDialog() override;
    // The palette's selection changed: with an item and an entry selected the
    // item takes the entry's colour and the page is marked modified.
    void OnSelChangePalette();
    // The item list's selection changed (the palette stays where it is).
    void OnSelChangeItems();

    std::vector<CColorItem> m_items;  // built once: the lists point into it
    int m_nItem = -1;
    int m_nPalette = -1;
    CColorListBox m_listItems;
    CPaletteListBox m_listPalette;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

// The pages of theme colours: piece list (1-3) or work view (4-24).
class CThemeColorPage : public CColorItemsPage {
public:
    explicit CThemeColorPage(EColorPage page);
    EColorPage Page() const { return m_page; }

protected:
    // The item colours from / into 24 theme colours; ItemsDiffer compares.
    void TakeColors(const COLORREF* colors);
    bool ItemsDiffer(const COLORREF* colors) const;
    void GiveColors(COLORREF* colors) const;

private:
    EColorPage m_page;
};

// The colour settings sheet's pages: built from the running settings; OK
// or Apply writes changed colours into the settings, redraws and stores
// every setting into the current theme of the file.
class CColorPropertyPage : public CThemeColorPage {
public:
    CColorPropertyPage(EColorPage page, CSettingsFrame* frame);
    BOOL OnInitDialog() override;
    void OnOK() override;

    std::vector<CTheme> m_themes;
    std::string m_strCurrent;
    int m_nCurrent = 0;

private:
    CSettingsFrame* m_pFrame;
};

class CColorPagePttnListBoxDlg : public CColorPropertyPage {
public:
    explicit CColorPagePttnListBoxDlg(CSettingsFrame* frame) : CColorPropertyPage(EColorPage::PieceList, frame) {}
};

class CColorPageViewDlg : public CColorPropertyPage {
public:
    explicit CColorPageViewDlg(CSettingsFrame* frame) : CColorPropertyPage(EColorPage::View, frame) {}
};

// The interface colour sheet's pages: built from the interface page's theme
// state; OK or Apply writes changed colours back into it and sets its
// theme-changed flag.
class CUIColorPage : public CThemeColorPage {
public:
    CUIColorPage(EColorPage page, CSetupPageInterface* owner);
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    CSetupPageInterface* m_pOwner;
};

class CUIColorPagePttnListBoxDlg : public CUIColorPage {
public:
    explicit CUIColorPagePttnListBoxDlg(CSetupPageInterface* owner) : CUIColorPage(EColorPage::PieceList, owner) {}
};

class CUIColorPageViewDlg : public CUIColorPage {
public:
    explicit CUIColorPageViewDlg(CSetupPageInterface* owner) : CUIColorPage(EColorPage::View, owner) {}
};

// The interface page's colour sheet (caption 20000).
class CUIColorPropertySheet : public CPropertySheet {
public:
    explicit CUIColorPropertySheet(CSetupPageInterface* owner);
    CUIColorPagePttnListBoxDlg m_pagePieceList;
    CUIColorPageViewDlg m_pageView;
};

// The size colour page (124): a colour for each size of the current style.
// OK or Apply gives the sizes their colours (one undo entry before the first
// change), refreshes what shows sizes and, while the style has sizes, puts
// them at the front of "SizeColor.dat" (names compared exactly; at most 100).
class CColorPageSizeDlg : public CColorItemsPage {
public:
    explicit CColorPageSizeDlg(CSettingsFrame* frame);
    void OnOK() override;

private:
    CSettingsFrame* m_pFrame;
};

// The colour settings sheet of command ID_COLOR_SETTINGS (caption 20000).
class CColorPropertySheet : public CPropertySheet {
public:
    explicit CColorPropertySheet(CSettingsFrame* frame);
    CColorPageSizeDlg m_pageSizes;
    CColorPagePttnListBoxDlg m_pagePieceList;
    CColorPageViewDlg m_pageView;
};

// "保存文件错误!" with the path and the reason.
void ReportSaveError(const std::string& path, const std::string& reason);
// Writes the theme table; a failure is shown as "保存文件错误!" with the
// path and the reason (the settings already applied stay).
bool SaveThemesReported(const std::string& current, const std::vector<CTheme>& themes);
