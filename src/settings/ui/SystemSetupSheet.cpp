/*
 * Joins the member pages into one sheet, runs it modally and reloads the language library if the
 * language index changed meanwhile. The pages live inside the sheet object, so the pointers given
 * to AddPage stay valid while it runs.
 */
#include "settings/ui/SystemSetupSheet.h"

#include "settings/ViewSettings.h"
#include "settings/ui/SettingsFrame.h"
#include "settings/ui/SettingsUiStrings.h"

CSystemSetupSheet::CSystemSetupSheet(CSettingsFrame* frame, int startPage)
    : CPropertySheet(IDS_SETUP_SHEET_CAPTION, startPage), m_pageInterface(frame),
      m_pageUnit(frame),
      m_pageAutosave(frame),
      m_pageSwitches(frame),
      m_pageGrainline(frame) {
    // Tab order: interface, length unit, default parameters, print and plot,
    // autosave, display switches, grain line.
    AddPage(&m_pageInterface);
    AddPage(&m_pageUnit);
    AddPage(&m_pageDefault);
    AddPage(&m_pagePrintPlot);
    AddPage(&m_pageAutosave);
    AddPage(&m_pageSwitches);
    AddPage(&m_pageGrainline);
}

void RunSystemSetup(CSettingsFrame* frame) {
    CSystemSetupSheet sheet(frame);
    // Taken before DoModal, since the pages write the globals directly.
    const int language = g_LanguageIndex;
    sheet.DoModal();
    if (g_LanguageIndex != language && frame) frame->LoadLanguageLibrary();
}
