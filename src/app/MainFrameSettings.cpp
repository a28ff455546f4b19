// The frame's settings commands: the system setup sheet (ID_SYSTEM_SETUP), the
// colour settings sheet (ID_COLOR_SETTINGS), the font dialog (ID_SELECT_FONT),
// the restore of the default settings (ID_USE_DEFAULT_SETTINGS) and the
// digitizer settings (ID_DIGITIZER_SETTINGS), and what their pages ask of the
// frame.
#include "app/MainFrame.h"

#include "app/DesignView.h"
#include "app/FrameServices.h"
#include "platform/ResourceStrings.h"
#include "settings/Settings.h"
#include "settings/SettingsPassword.h"
#include "settings/ui/ColorPages.h"
#include "settings/ui/DigitizerDialogs.h"
#include "settings/ui/SelectFontDlg.h"
#include "settings/ui/SystemSetupSheet.h"
#include "tools/grading/CompareLength.h"
#include "tools/select/GradeBarLink.h"

namespace {
constexpr UINT IDS_NOT_AVAILABLE_YET = 46620;
}  // namespace

void CMainFrame::OnSystemSetup() { RunSystemSetup(this); }

void CMainFrame::OnColorSettings() {
    CColorPropertySheet sheet(this);
    sheet.DoModal();
}

void CMainFrame::OnSelectFont() { RunSelectFont(this); }

void CMainFrame::OnUseDefaultSettings() {
    if (!AskLockPassword()) return;
    const int language = g_LanguageIndex;
    SetDefaultSettings();
    // What follows the settings while the program runs follows them here too.
    RestartAutosaveTimer();
    if (g_LanguageIndex != language) LoadLanguageLibrary();
    RedrawBars();
}

void CMainFrame::OnDigitizerSettings() {
    CDigitizerMenuSheet sheet;
    if (!RunDigitizerSetup(&sheet) || !sheet.IsPrintable()) return;
    CPrintSheets* sheets = GetFrameServices().printSheets;
    if (!sheets) {
        SetStatusText(LoadResString(IDS_NOT_AVAILABLE_YET));
        return;
    }
    sheets->SetDigitizerMenu(sheet.m_nRows, sheet.m_nColumns, sheet.m_nCellWidth, sheet.m_nCellHeight);
    PrintThroughView(PRINT_DIGITIZER_MENU, false);
}

void CMainFrame::RefreshRulers() {
    if (m_pViewArea) m_pViewArea->RefreshRulers();
}

void CMainFrame::RefreshRulerPens() {
    if (m_pViewArea) m_pViewArea->RefreshRulerPens();
}

void CMainFrame::RefreshUnitDisplays() {
    RefreshGradeBar(0);
    RefreshPieceData();
    // Its comparison stays; its lengths are written again in the new unit.
    if (m_pCompareLength) m_pCompareLength->Update(m_pDoc->GetStyle());
}
