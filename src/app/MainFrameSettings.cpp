// The frame's settings commands: the system setup sheet (24488), the
// colour settings sheet (24182) and the font dialog (24224), and what their
// pages ask of the frame.
#include "app/MainFrame.h"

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
