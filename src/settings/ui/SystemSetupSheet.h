// The system setup sheet: the pages that change the program-wide settings,
// in their tab order. Each page copies the settings when first shown and
// stores them on OK or Apply; the sheet adds nothing of its own.
#pragma once

#include "platform/PropertySheet.h"
#include "settings/ui/SetupPageAutosave.h"
#include "settings/ui/SetupPageDefault.h"
#include "settings/ui/SetupPageGrainline.h"
#include "settings/ui/SetupPageInterface.h"
#include "settings/ui/SetupPagePrintPlot.h"
#include "settings/ui/SetupPageUnit.h"

class CSettingsFrame;

class CSystemSetupSheet : public CPropertySheet {
public:
    explicit CSystemSetupSheet(CSettingsFrame* frame, int startPage = 0);

    CSetupPageInterface m_pageInterface;
    CSetupPageUnit m_pageUnit;
    CSetupPageDefault m_pageDefault;
    CSetupPagePrintPlot m_pagePrintPlot;
    CSetupPageAutosave m_pageAutosave;
    CSetupPageSwitches m_pageSwitches;
    CSetupPageGrainline m_pageGrainline;
};

// Command ID_SYSTEM_SETUP: runs the sheet and, when the language index differs from
// the one before (whatever button closed the sheet: Apply may have changed
// it before Cancel), has the frame load the language library again.
void RunSystemSetup(CSettingsFrame* frame);
