// The interface page and the theme name dialog.
#include "settings/ui/SetupPageInterface.h"

#include "platform/MessageReporter.h"
#include "platform/NumberText.h"
#include "platform/ResourceStrings.h"
#include "platform/Text.h"
#include "settings/CustomToolbarDlg.h"
#include "settings/ViewSettings.h"
#include "settings/ui/ColorPages.h"
#include "settings/ui/SettingsFrame.h"
#include "settings/ui/SettingsUiStrings.h"

#include <cmath>
#include <cstdio>

namespace {

// The position is the value of g_PieceListSide: 0 left, 1 right, 2 top, 3 bottom.
constexpr int kSideRadios[] = {IDC_SIDE_LEFT, IDC_SIDE_RIGHT, IDC_SIDE_TOP, IDC_SIDE_BOTTOM};
constexpr double kMinScreenWidth = 1;
constexpr double kMaxScreenWidth = 10000;

}  // namespace

// ---- the theme name dialog ---------------------------------------------------------

void CThemeNameDlg::DoDataExchange(CDataExchange* pDX) { DDX_Text(pDX, IDC_THEME_NAME, m_strName); }

void CThemeNameDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    // An empty name closes the dialog as a cancel, so OnSaveThemeAs stores nothing.
    if (m_strName.empty()) {
        EndDialog(IDCANCEL);
        return;
    }
    // The limit counts bytes in GBK, not in UTF-8: a common Chinese character takes 2 bytes here,
    // against 3 in UTF-8. A name that is too long keeps the dialog open and returns the focus to
    // the box.
    if (Utf8ToGbk(m_strName).size() > kThemeMaxStringBytes) {
        VLMessageBox(LoadResString(IDS_THEME_NAME_TOO_LONG), MB_OK | MB_ICONEXCLAMATION);
        if (GetSite()) GetSite()->SetFocus(IDC_THEME_NAME, true);
        return;
    }
    EndDialog(IDOK);
}

// ---- the page -------------------------------------------------------------------

CSetupPageInterface::CSetupPageInterface(CSettingsFrame* frame)
    : CPropertyPage(IDD_SETUP_INTERFACE, IDS_TAB_INTERFACE), m_pFrame(frame) {}

// Sets up m_state, the working copy that the page edits, and m_themes, the list it is stored into.
// The theme and its index are settled before the base class call, and the drop-down is filled
// before UpdateData(FALSE) selects an entry in it.
BOOL CSetupPageInterface::OnInitDialog() {
    // The state starts from the current settings and keeps them when no table was loaded or no
    // theme bears the current name.
    m_state = ThemeFromSettings(g_CustomBarScheme);
    std::string current;
    bool table = false;
    m_themes = LoadThemesForPage(ThemeFilePath(), &current, &table);
    if (table) {
        g_CustomBarScheme = current;
        m_state.m_strName = current;
        // Every theme of the current name is copied in: the last one stays.
        for (const CTheme& theme : m_themes)
            if (theme.m_strName == m_state.m_strName) m_state = theme;
    }
    m_nTheme = -1;
    // Runs to the end without stopping at a match, so with repeated names the index points at the
    // same last theme that was copied into m_state.
    for (std::size_t i = 0; i < m_themes.size(); ++i)
        if (m_themes[i].m_strName == m_state.m_strName) m_nTheme = static_cast<int>(i);
    // No theme bears the state's name: the state becomes a theme of its own,
    // so that OK and a switch always have a theme to store into.
    if (m_nTheme < 0) {
        if (m_state.m_strName.empty()) m_state.m_strName = LoadResString(IDS_STANDARD_SCHEME);
        m_themes.push_back(m_state);
        m_nTheme = static_cast<int>(m_themes.size()) - 1;
    }
    // m_nTheme follows the drop-down at each exchange; this one remembers which theme m_state came
    // from.
    m_nStateTheme = m_nTheme;
    CPropertyPage::OnInitDialog();
    FillThemeList();
    m_nSide = g_PieceListSide;
    m_dScreenWidth = g_ScreenWidthMM;
    // The slider works in hundredths. Rounding matters: 0.35 held as a float is slightly less, so
    // times 100 it is just under 35, and a plain cast would give 34.
    m_nThickness = static_cast<int>(std::lround(g_LineThickness * 100.0));
    m_bSmooth = g_UseSmoothCurves != 0;
    m_nLanguage = g_LanguageIndex;
    UpdateData(FALSE);
    // Written after the general exchange, so the box shows the width with one decimal.
    SetDlgItemText(IDC_SCREEN_WIDTH, FixedText(m_dScreenWidth, 1));
    return TRUE;
}

void CSetupPageInterface::FillThemeList() {
    CDialogSite* site = GetSite();
    if (!site) return;
    site->ResetContent(IDC_THEMES);
    for (const CTheme& theme : m_themes) site->AddString(IDC_THEMES, theme.m_strName);
}

void CSetupPageInterface::DoDataExchange(CDataExchange* pDX) {
    // When reading, the side starts at -1 and stays so if no radio is checked; OnOK then skips it.
    // When showing, it starts as the member and comes out unchanged.
    int side = pDX->m_bSaveAndValidate ? -1 : m_nSide;
    for (int k = 0; k < 4; ++k) {
        int on = m_nSide == k;
        DDX_Check(pDX, kSideRadios[k], on);
        if (on) side = k;
    }
    // Without a site there are no radios to read, so the member keeps its value.
    if (pDX->Site()) m_nSide = side;
    DDX_CBIndex(pDX, IDC_LANGUAGE, m_nLanguage);
    DDX_Text(pDX, IDC_LINE_THICKNESS, m_nThickness);
    DDX_Check(pDX, IDC_SMOOTH_CURVES, m_bSmooth);
    DDX_CBIndex(pDX, IDC_THEMES, m_nTheme);
    DDX_Text(pDX, IDC_SCREEN_WIDTH, m_dScreenWidth);
    DDV_MinMaxDouble(pDX, m_dScreenWidth, kMinScreenWidth, kMaxScreenWidth);
}

// An index outside the list, such as -1, is ignored here and in SelectTheme, so callers need no
// check of their own.
void CSetupPageInterface::StoreTheme(int index) {
    if (index < 0 || index >= static_cast<int>(m_themes.size())) return;
    m_themes[static_cast<std::size_t>(index)] = m_state;
}

void CSetupPageInterface::SelectTheme(int index) {
    if (index < 0 || index >= static_cast<int>(m_themes.size())) return;
    m_state = m_themes[static_cast<std::size_t>(index)];
    m_nStateTheme = index;
}

void CSetupPageInterface::OnSelChangeTheme() {
    if (!UpdateData(TRUE)) return;
    // The exchange has already moved m_nTheme to the new choice, so the edits go to m_nStateTheme
    // first. Switching from theme 0 to 2 stores the state into 0 and then copies 2 over it; the
    // other order would lose the edits.
    StoreTheme(m_nStateTheme);
    SelectTheme(m_nTheme);
    m_bThemeChanged = true;
}

// The theme's toolbar titles and command lists edited in the custom toolbar
// dialog; OK takes them back into the page's state.
void CSetupPageInterface::OnToolbars() {
    CCustomToolbarDlg dlg;
    // The dialog gets copies of the titles and lists, so cancelling it leaves the state untouched.
    for (int i = 0; i < kCustomBarCount; ++i) dlg.m_strNames[i] = m_state.m_strBarNames[i];
    for (int i = 0; i < kCommandListCount; ++i) dlg.m_lists[i] = m_state.m_Lists[i];
    if (dlg.DoModal() != IDOK) return;
    for (int i = 0; i < kCustomBarCount; ++i) m_state.m_strBarNames[i] = dlg.m_strNames[i];
    for (int i = 0; i < kCommandListCount; ++i) m_state.m_Lists[i] = dlg.m_lists[i];
    m_bThemeChanged = true;
}

void CSetupPageInterface::OnThemeColors() {
    CUIColorPropertySheet sheet(this);
    sheet.DoModal();
}

void CSetupPageInterface::OnSaveThemeAs() {
    CThemeNameDlg dlg;
    if (dlg.DoModal() != IDOK) return;
    int index = -1;
    // A theme that already has the name is overwritten, the last one if several do. Otherwise one
    // is added at the end of both m_themes and the drop-down, which keeps their indexes in step.
    for (std::size_t i = 0; i < m_themes.size(); ++i)
        if (m_themes[i].m_strName == dlg.m_strName) index = static_cast<int>(i);
    if (index < 0) {
        m_themes.emplace_back();
        index = static_cast<int>(m_themes.size()) - 1;
        if (GetSite()) GetSite()->AddString(IDC_THEMES, dlg.m_strName);
    }
    // Renaming the state before storing gives the saved theme its name. The theme the state came
    // from is not written, so it keeps what was last stored in it.
    m_state.m_strName = dlg.m_strName;
    StoreTheme(index);
    m_nTheme = index;
    m_nStateTheme = index;
    m_bThemeChanged = true;
    UpdateData(FALSE);
}

void CSetupPageInterface::OnDeleteTheme() {
    // At least one theme remains, so there is one to select afterwards.
    if (m_themes.size() < 2) return;
    if (!UpdateData(TRUE)) return;
    // The first theme is never deleted.
    if (m_nTheme > 0 && m_nTheme < static_cast<int>(m_themes.size())) {
        m_themes.erase(m_themes.begin() + m_nTheme);
        FillThemeList();
    }
    // Of three themes, deleting index 2 moves the selection to 1; deleting index 1 keeps 1, now
    // the theme that followed.
    if (m_nTheme >= static_cast<int>(m_themes.size())) m_nTheme = static_cast<int>(m_themes.size()) - 1;
    if (m_nTheme < 0) m_nTheme = 0;
    UpdateData(FALSE);
    // Loads the neighbour without a StoreTheme first, or the deleted theme's content would be
    // written over it.
    SelectTheme(m_nTheme);
    m_bThemeChanged = true;
}

void CSetupPageInterface::OnLineThickness() {
    // Only the slider is read: the other controls may be half typed (or, while
    // the page fills its controls, not filled yet).
    if (CDialogSite* site = GetSite(); site && site->ExchangesData()) m_nThickness = GetDlgItemInt(IDC_LINE_THICKNESS);
    // Unlike most of the page, thickness and smoothing reach their globals at once and the bars
    // are redrawn, so the user sees the effect before OnOK.
    g_LineThickness = static_cast<float>(m_nThickness) / 100.0f;
    if (m_pFrame) m_pFrame->RedrawBars();
    SetModified(FALSE);
}

void CSetupPageInterface::OnSmoothCurves() {
    UpdateData(TRUE);
    g_UseSmoothCurves = m_bSmooth != 0;
    if (m_pFrame) m_pFrame->RedrawBars();
    SetModified(TRUE);
}

void CSetupPageInterface::OnOK() {
    UpdateData(TRUE);
    // The edits made since the last switch exist only in m_state; they must be in the list before
    // it is saved.
    StoreTheme(m_nTheme);
    SaveThemesReported(m_state.m_strName, m_themes);
    g_CustomBarScheme = m_state.m_strName;
    ApplyThemeToSettings(m_state, kThemeColorCount);
    // The range test rejects the -1 of an unchecked group, and an unchanged side does not
    // rearrange the window.
    if (m_nSide >= 0 && m_nSide <= 3 && m_nSide != g_PieceListSide) {
        g_PieceListSide = m_nSide;
        if (m_pFrame) m_pFrame->ApplyPieceListSide();
    }
    // Comes after ApplyThemeToSettings, so what is rebuilt here finds the new theme in the
    // settings; without a theme change this work is skipped.
    if (m_bThemeChanged && m_pFrame) {
        m_pFrame->RebuildCustomToolBars();
        m_pFrame->BuildToolPanel();
        m_pFrame->RenameCustomBarMenuItems();
        m_pFrame->RefreshRulerPens();
        m_pFrame->RedrawPieceList();
        m_pFrame->RedrawBars();
    }
    g_ScreenWidthMM = m_dScreenWidth;
    g_LineThickness = static_cast<float>(m_nThickness) / 100.0f;
    // An index outside the known languages, such as -1 for no selection, leaves the current
    // language.
    if (m_nLanguage >= 0 && m_nLanguage < kLanguageCount) g_LanguageIndex = m_nLanguage;
}
