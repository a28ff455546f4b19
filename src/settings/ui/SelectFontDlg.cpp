/*
 * Edits copies of the global fonts and writes them back once OK has read the controls
 * successfully. OnInitDialog takes the copies; the handlers then pull the controls into the
 * members with UpdateData(TRUE) and change the copy at m_nSel, and ShowSelected pushes the members
 * out again. While the code itself fills the list or the controls, m_bShowing is set, so the
 * selection signals this causes are ignored by OnSelChangeList.
 */
#include "settings/ui/SelectFontDlg.h"

#include "model/ModelDocument.h"
#include "model/elements/GStyle.h"
#include "model/piece/GGrainLine.h"
#include "platform/FontDialog.h"
#include "platform/ResourceStrings.h"
#include "platform/Rounding.h"
#include "settings/Settings.h"
#include "settings/SettingUnits.h"
#include "settings/ViewSettings.h"
#include "settings/ui/SettingsFrame.h"

#include <cmath>

namespace {

// The list's texts in list order.
constexpr UINT kFontNames[CSelectFontDlg::kFontCount] = {21006, 20179, 20133, 20134, 20135, 21007, 21108};
constexpr UINT IDS_BOLD = 20136;
constexpr UINT IDS_ITALIC = 20137;
constexpr UINT IDS_REGULAR = 20138;
constexpr UINT IDS_PIXELS = 20180;
constexpr const char* kMillimetres = "mm";

}  // namespace

LOGFONT* CSelectFontDlg::Setting(int index) {
    // One index serves this table, kFontNames, m_fonts and IsPixelFont, so the orders must agree
    // and the pixel fonts must stay in front.
    LOGFONT* const settings[kFontCount] = {&g_SystemDisplayFont, &g_ToolHintFont,   &g_TextToolFont, &g_GrainLineFont,
                                           &g_SizeVariableFont,  &g_SeamAmountFont, &g_GradeNoteFont};
    return index >= 0 && index < kFontCount ? settings[index] : nullptr;
}

std::string CSelectFontDlg::StyleText(const LOGFONT& font) {
    std::string style;
    if (font.lfWeight == FW_BOLD) style = LoadResString(IDS_BOLD);
    if (font.lfItalic) style += LoadResString(IDS_ITALIC);
    return style.empty() ? LoadResString(IDS_REGULAR) : style;
}

BOOL CSelectFontDlg::OnInitDialog() {
    for (int i = 0; i < kFontCount; ++i) m_fonts[i] = *Setting(i);
    m_nSel = 0;
    // Filling the list moves its selection, which the view reports back.
    m_bShowing = true;
    if (CDialogSite* site = GetSite()) {
        site->ResetContent(kList);
        for (UINT id : kFontNames) site->AddString(kList, LoadResString(id));
    }
    m_bShowing = false;
    ShowSelected();
    return TRUE;
}

void CSelectFontDlg::DoDataExchange(CDataExchange* pDX) {
    // The list first: a refused height still leaves the new selection read.
    DDX_CBIndex(pDX, kList, m_nSel);
    DDX_Text(pDX, kFace, m_strFace);
    DDX_Text(pDX, kStyle, m_strStyle);
    DDX_Text(pDX, kUnit, m_strUnit);
    DDX_Text(pDX, kHeight, m_dHeight);
}

void CSelectFontDlg::ShowSelected() {
    if (HasSelection()) {
        const LOGFONT& font = m_fonts[m_nSel];
        m_strFace = font.FaceName();
        const double height = AbsClamp(font.lfHeight);
        // A length font of height 35000 shows as 3.5; a pixel font of height -12 shows as 12,
        // because the sign is dropped first.
        m_dHeight = IsPixelFont(m_nSel) ? height : height / kSettingUnitsPerMM;
        m_strUnit = IsPixelFont(m_nSel) ? LoadResString(IDS_PIXELS) : kMillimetres;
        m_strStyle = StyleText(font);
    }
    m_bShowing = true;
    UpdateData(FALSE);
    m_bShowing = false;
}

void CSelectFontDlg::OnSelChangeList() {
    if (m_bShowing) return;
    // The result is ignored on purpose of the exchange order: m_nSel is already new, and
    // ShowSelected replaces a height text that could not be read.
    UpdateData(TRUE);
    ShowSelected();
}

void CSelectFontDlg::OnChangeHeight() {
    if (!UpdateData(TRUE) || !HasSelection()) return;
    LONG& height = m_fonts[m_nSel].lfHeight;
    // In a LOGFONT a negative height means character height, so a typed 12 is stored as -12 for a
    // pixel font, while lengths stay positive.
    if (IsPixelFont(m_nSel)) height = -AbsClamp(RoundClamp(m_dHeight));
    else height = AbsClamp(RoundClamp(m_dHeight * kSettingUnitsPerMM));
}

void CSelectFontDlg::OnChooseFont() {
    if (!UpdateData(TRUE) || !HasSelection()) return;
    LOGFONT copy = m_fonts[m_nSel];
    const bool length = !IsPixelFont(m_nSel);
    // The platform's dialog speaks of character heights in pixels.
    if (length) copy.lfHeight = -SettingToPixels(copy.lfHeight, 0);
    CFontDialog dlg(copy, CFontDialog::kScreenFonts | CFontDialog::kEffects);
    if (dlg.DoModal() != IDOK) return;
    dlg.GetCurrentFont(&copy);
    // The dialog can return a negative pixel height; AbsClamp brings it back to the positive form
    // that length fonts keep.
    if (length) copy.lfHeight = AbsClamp(PixelsToSetting(copy.lfHeight, 0));
    m_fonts[m_nSel] = copy;
    ShowSelected();
}

void CSelectFontDlg::OnDefaultFont() {
    if (!UpdateData(TRUE) || !HasSelection()) return;
    LOGFONT font;
    GetDefaultGuiFont(&font);
    // The default font's height arrives in setting units, so here it is the pixel fonts that need
    // converting.
    if (IsPixelFont(m_nSel)) font.lfHeight = SettingToPixels(font.lfHeight, 0);
    m_fonts[m_nSel] = font;
    ShowSelected();
}

void CSelectFontDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    // The globals are stored first, because SetFont below reads g_SizeVariableFont.
    for (int i = 0; i < kFontCount; ++i) *Setting(i) = m_fonts[i];
    if (CGStyle* style = GetCurrentStyle()) {
        // A tool's unfinished step goes first; then one entry for the style's font.
        if (m_pFrame) m_pFrame->DropToolWorkingCopies();
        if (CModelDocument* doc = GetModelDocument()) doc->PushUndo();
        style->SetFont(g_SizeVariableFont);
    }
    // The grain lines lay out their texts when they are built; the frame
    // rebuilds them and draws everything anew (fonts are not in the kept
    // frame's key).
    if (m_pFrame) m_pFrame->RebuildGrainLines();
    else MarkGrainLinesChanged(GetCurrentStyle());
    EndDialog(IDOK);
}

int RunSelectFont(CSettingsFrame* frame) {
    CSelectFontDlg dlg(frame);
    return dlg.DoModal();
}
