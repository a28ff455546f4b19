// The program-wide settings: every g_ setting by topic and their reset to
// defaults. Each setting has one name, the settings file's field name; other
// names seen for the same setting are mapped in src/settings/README.md.
// Tests call SetDefaultSettings() in their fixtures, since settings are globals.
#pragma once

#include "settings/CustomBar.h"
#include "settings/DigitizerSettings.h"
#include "settings/FileSettings.h"
#include "settings/PlotSettings.h"
#include "settings/ToolSettings.h"
#include "settings/ViewSettings.h"

// What the running system reports and the defaults take over besides the GUI
// font (which comes from the screen's text-metrics provider): the screen width,
// two system colours and the interface language. The program fills it from the
// platform before the defaults are set; tests keep the fixed values below.
struct CSystemDefaults {
    double m_dScreenWidthMM = 340.0;
    COLORREF m_crButtonFace = RGB(240, 240, 240);
    COLORREF m_crWindowText = RGB(0, 0, 0);
    int m_nLanguageIndex = 0;
};
void SetSystemDefaults(const CSystemDefaults& defaults);
const CSystemDefaults& GetSystemDefaults();

// The screen's GUI font as a setting: its pixel height converted at the screen's
// resolution to mm x 10000 (positive), width 0, quality 1.
void GetDefaultGuiFont(LOGFONT* pFont);

// Every setting to its default: the base block, the digitizer, the rest of the
// stored fields, the settings that are never stored, the interface scheme.
void SetDefaultSettings();

class CStringSource;
// After the interface language changed from the texts of before: the
// settings that still hold a default name of that language (base size name,
// custom toolbar names, standard scheme) take the current language's.
void RetranslateDefaultNames(const CStringSource* before);
// The first settings block (units, plot switches, grain line, fonts, display
// switches) and the view's run-time states.
void SetBaseDefaults();
