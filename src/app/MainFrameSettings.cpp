// The frame's settings commands: the system setup sheet (24488) and the
// colour settings sheet (24182), and what their pages ask of the frame.
#include "app/MainFrame.h"

#include "app/DesignView.h"

#include "settings/ui/ColorPages.h"
#include "settings/ui/SystemSetupSheet.h"
#include "tools/select/GradeBarLink.h"

void CMainFrame::OnSystemSetup() { RunSystemSetup(this); }

void CMainFrame::OnColorSettings() {
    CColorPropertySheet sheet(this);
    sheet.DoModal();
}

void CMainFrame::RefreshRulers() {
    if (m_pViewArea) m_pViewArea->RefreshRulers();
}

void CMainFrame::RefreshRulerPens() {
    if (m_pViewArea) m_pViewArea->RefreshRulerPens();
}

void CMainFrame::RefreshUnitDisplays() {
    // The length-comparison window joins here once it exists.
    RefreshGradeBar(0);
    RefreshPieceData();
}
