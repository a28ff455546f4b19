// The colour pages of both colour sheets.
#include "settings/ui/ColorPages.h"

#include "model/ModelDocument.h"
#include "model/elements/GStyle.h"
#include "platform/AppFolders.h"
#include "platform/MessageReporter.h"
#include "platform/ResourceStrings.h"
#include "settings/ViewSettings.h"
#include "settings/ui/SettingsFrame.h"
#include "settings/ui/SettingsUiStrings.h"
#include "settings/ui/SetupPageInterface.h"
#include "sizes/SizeColors.h"

#include <algorithm>

namespace {

constexpr int kItemHeight = 20;

}  // namespace

const std::vector<int>& ColorPageItems(EColorPage page) {
    // Theme colour numbers less one: the view page lists the annotation
    // colour after the size hint and the further lines before the bars.
    static const std::vector<int> pieceList = {0, 1, 2};
    static const std::vector<int> view = {3, 4, 5, 6, 7, 8, 19, 9, 10, 11, 12, 13, 14, 20, 21, 22, 15, 16, 17, 18, 23};
    return page == EColorPage::PieceList ? pieceList : view;
}

void ReportSaveError(const std::string& path, const std::string& reason) {
    VLMessageBox(LoadResString(IDS_SAVE_FILE_ERROR) + "\n" + FormatResString(IDS_SAVE_FILE_ERROR_DETAIL, {path, reason}),
                 MB_OK | MB_ICONEXCLAMATION);
}

bool SaveThemesReported(const std::string& current, const std::vector<CTheme>& themes) {
    std::string error;
    const std::string path = ThemeFilePath();
    if (WriteThemeFile(path, current, themes, &error)) return true;
    ReportSaveError(path, error);
    return false;
}

// ---- the shared part ------------------------------------------------------------

CThemeColorPage::CThemeColorPage(EColorPage page)
    : CColorItemsPage(page == EColorPage::PieceList ? IDD_COLOR_PAGE_PIECE_LIST : IDD_COLOR_PAGE_VIEW,
                      page == EColorPage::PieceList ? IDS_TAB_PIECE_LIST_COLORS : IDS_TAB_VIEW_COLORS),
      m_page(page) {
    for (int index : ColorPageItems(page))
        m_items.push_back({0, LoadResString(ThemeColors()[static_cast<std::size_t>(index)].m_nLabelId)});
}

void CThemeColorPage::TakeColors(const COLORREF* colors) {
    const std::vector<int>& indices = ColorPageItems(m_page);
    for (std::size_t k = 0; k < indices.size(); ++k) m_items[k].m_crColor = colors[indices[k]];
}

bool CThemeColorPage::ItemsDiffer(const COLORREF* colors) const {
    const std::vector<int>& indices = ColorPageItems(m_page);
    for (std::size_t k = 0; k < indices.size(); ++k)
        if (m_items[k].m_crColor != colors[indices[k]]) return true;
    return false;
}

void CThemeColorPage::GiveColors(COLORREF* colors) const {
    const std::vector<int>& indices = ColorPageItems(m_page);
    for (std::size_t k = 0; k < indices.size(); ++k) colors[indices[k]] = m_items[k].m_crColor;
}

BOOL CColorItemsPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    m_listItems.Attach(this, IDC_COLOR_ITEMS);
    m_listPalette.Attach(this, IDC_COLOR_PALETTE);
    m_listItems.ResetContent();
    m_listItems.SetItemHeight(0, kItemHeight);
    for (const CColorItem& item : m_items) m_listItems.AddItem(&item);
    m_listPalette.ResetContent();
    m_listPalette.SetColumnWidth(kItemHeight);
    m_listPalette.SetItemHeight(0, kItemHeight);
    for (int i = 0; i < kLineColorPaletteSize; ++i) m_listPalette.AddItem(nullptr);
    UpdateData(FALSE);
    return TRUE;
}

void CColorItemsPage::DoDataExchange(CDataExchange* pDX) {
    DDX_CBIndex(pDX, IDC_COLOR_ITEMS, m_nItem);
    DDX_CBIndex(pDX, IDC_COLOR_PALETTE, m_nPalette);
}

void CColorItemsPage::OnSelChangePalette() {
    UpdateData(TRUE);
    if (m_nItem < 0 || m_nItem >= static_cast<int>(m_items.size())) return;
    if (m_nPalette < 0 || m_nPalette >= kLineColorPaletteSize) return;
    m_items[static_cast<std::size_t>(m_nItem)].m_crColor = g_LineColorPalette[m_nPalette];
    // Selected again so that its swatch is drawn anew.
    m_listItems.SetCurSel(m_nItem);
    m_listItems.Invalidate();
    SetModified(TRUE);
}

void CColorItemsPage::OnSelChangeItems() { UpdateData(TRUE); }

// ---- the colour settings sheet's pages -------------------------------------------

CColorPropertyPage::CColorPropertyPage(EColorPage page, CSettingsFrame* frame) : CThemeColorPage(page), m_pFrame(frame) {
    TakeColors(ThemeFromSettings(std::string()).m_Colors);
}

BOOL CColorPropertyPage::OnInitDialog() {
    m_themes = LoadThemesForPage(ThemeFilePath(), &m_strCurrent);
    m_nCurrent = LastThemeNamed(m_themes, m_strCurrent);
    return CThemeColorPage::OnInitDialog();
}

void CColorPropertyPage::OnOK() {
    CTheme settings = ThemeFromSettings(m_strCurrent);
    if (!ItemsDiffer(settings.m_Colors)) return;
    GiveColors(settings.m_Colors);
    ApplyThemeToSettings(settings, kThemeColorCount);
    if (m_pFrame) {
        if (Page() == EColorPage::PieceList) m_pFrame->RedrawPieceList();
        m_pFrame->RedrawBars();
    }
    // The current theme takes every setting of the running program.
    if (m_themes.empty()) return;
    m_themes[static_cast<std::size_t>(m_nCurrent)] = settings;
    SaveThemesReported(m_strCurrent, m_themes);
}

// ---- the size colour page --------------------------------------------------------

CColorPageSizeDlg::CColorPageSizeDlg(CSettingsFrame* frame)
    : CColorItemsPage(IDD_COLOR_PAGE_SIZES, IDS_TAB_SIZE_COLORS), m_pFrame(frame) {
    if (const CGStyle* style = GetCurrentStyle())
        for (int i = 0; i < style->GetSizeCount(); ++i)
            m_items.push_back({style->GetSize(i)->GetColor(), style->GetSize(i)->GetName()});
}

void CColorPageSizeDlg::OnOK() {
    CGStyle* style = GetCurrentStyle();
    if (!style) return;
    bool changed = false;
    const int count = std::min(style->GetSizeCount(), static_cast<int>(m_items.size()));
    for (int i = 0; i < count; ++i) {
        CGSize* size = style->GetSize(i);
        const COLORREF colour = m_items[static_cast<std::size_t>(i)].m_crColor;
        if (size->GetColor() == colour) continue;
        if (!changed) {
            // A tool's unfinished step goes first; then one entry for the lot.
            if (m_pFrame) m_pFrame->DropToolWorkingCopies();
            if (CModelDocument* doc = GetModelDocument()) doc->PushUndo();
            changed = true;
        }
        size->SetColor(colour);
    }
    if (m_pFrame) {
        m_pFrame->RefreshAfterStyleChange();
        if (changed) m_pFrame->RedrawBars();
    }
    if (style->GetSizeCount() == 0) return;
    // The style's sizes go first, each replacing the first entry of exactly
    // its name; the older entries follow in their order.
    CSizeColorList entries = ReadColorFile(kSizeColorFile);
    for (int i = 0; i < style->GetSizeCount(); ++i) {
        const std::string& name = style->GetSize(i)->GetName();
        auto it = std::find_if(entries.begin(), entries.end(), [&](const CSizeColorEntry& e) { return e.m_strName == name; });
        if (it != entries.end()) entries.erase(it);
    }
    CSizeColorList merged;
    for (int i = 0; i < style->GetSizeCount(); ++i)
        merged.push_back({style->GetSize(i)->GetName(), style->GetSize(i)->GetColor()});
    merged.insert(merged.end(), entries.begin(), entries.end());
    if (merged.size() > static_cast<std::size_t>(kMaxSizeColors)) merged.resize(kMaxSizeColors);
    std::string error;
    if (!WriteColorFile(kSizeColorFile, merged, &error)) ReportSaveError(DataFilePath("data", kSizeColorFile), error);
}

// ---- the interface colour sheet's pages ------------------------------------------

CUIColorPage::CUIColorPage(EColorPage page, CSetupPageInterface* owner) : CThemeColorPage(page), m_pOwner(owner) {}

BOOL CUIColorPage::OnInitDialog() {
    TakeColors(m_pOwner->m_state.m_Colors);
    return CThemeColorPage::OnInitDialog();
}

void CUIColorPage::OnOK() {
    if (!ItemsDiffer(m_pOwner->m_state.m_Colors)) return;
    GiveColors(m_pOwner->m_state.m_Colors);
    m_pOwner->m_bThemeChanged = true;
}

CUIColorPropertySheet::CUIColorPropertySheet(CSetupPageInterface* owner)
    : CPropertySheet(IDS_COLOR_SHEET_CAPTION), m_pagePieceList(owner), m_pageView(owner) {
    AddPage(&m_pagePieceList);
    AddPage(&m_pageView);
}

CColorPropertySheet::CColorPropertySheet(CSettingsFrame* frame)
    : CPropertySheet(IDS_COLOR_SHEET_CAPTION), m_pageSizes(frame), m_pagePieceList(frame), m_pageView(frame) {
    AddPage(&m_pageSizes);
    AddPage(&m_pagePieceList);
    AddPage(&m_pageView);
}
