// The frame's settings commands: the system setup sheet (24488), the
// colour settings sheet (24182), the font dialog (24224) and the restore of
// the default settings (24494), and what their pages ask of the frame.
#include "app/MainFrame.h"

#include "settings/Settings.h"
#include "settings/SettingsPassword.h"
#include "settings/ui/ColorPages.h"
#include "settings/ui/SelectFontDlg.h"
#include "settings/ui/SystemSetupSheet.h"
#include "tools/select/GradeBarLink.h"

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

void CMainFrame::RefreshRulers() {
    // The rulers recompute their tick spacing here once they exist.
}

void CMainFrame::RefreshRulerPens() {
    // The rulers take their tick pen here once they exist.
}

void CMainFrame::RefreshUnitDisplays() {
    // The piece data dialog and the length-comparison window join here once
    // they exist.
    RefreshGradeBar(0);
}
