// The current interface scheme: custom toolbar names, the command lists of the
// right-button tool panel and the custom toolbars, and the reader of the scheme
// file "Custombar.dat" that applies the current scheme at start-up.
#pragma once

#include "platform/Lists.h"
#include "platform/Types.h"
#include "settings/CommandIds.h"

#include <string>

constexpr int kCustomBarCount = 5;
// Each custom toolbar's id, also its show command in the View menu (the menu
// items take the toolbars' own names).
constexpr UINT kCustomBarCommands[kCustomBarCount] = {ID_VIEW_CUSTOM_TOOLBAR_1, ID_VIEW_CUSTOM_TOOLBAR_2,
                                                      ID_VIEW_CUSTOM_TOOLBAR_3, ID_VIEW_CUSTOM_TOOLBAR_4,
                                                      ID_VIEW_CUSTOM_TOOLBAR_5};
constexpr int kCommandListCount = 6;  // 0 the right-button tool panel, 1..5 the custom toolbars

extern std::string g_CustomBarScheme;
extern std::string g_CustomBarNames[kCustomBarCount];
extern CArray<UINT> g_CustomCommandLists[kCommandListCount];

// The default title of custom toolbar i (0..4).
std::string DefaultCustomBarName(int i);
// The defaults: the five titles and list 0 holding ID_TOOL_MODIFY,
// ID_TOOL_IPEN, ID_EDIT_UNDO, ID_CANCEL.
void SetCustomBarDefaults();

struct CCustomBarResult {
    bool m_bRead = false;   // the file was read whole, or a theme of it applied
    std::string m_strError; // why a file that exists was refused or cut; empty otherwise
};

// The start-up reader (Themes.h has the file): applies the first whole theme
// that bears the current name (toolbar names, command lists, colours 1-19)
// and takes the name; files before version 102 apply their names and lists
// as the standard theme. A missing file, a newer version and an old file cut
// short change nothing; a damaged table keeps its whole themes.
CCustomBarResult ReadCustomBarFile(const std::string& path);
// The same for "Custombar.dat" in the data folder.
CCustomBarResult ReadCustomBarFile();
