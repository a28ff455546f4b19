// The current interface scheme and the start-up reader of "Custombar.dat". The
// file is read whole and parsed from memory: every count and string is checked
// against the bytes left, and nothing is applied until the scheme is complete.
#include "settings/CustomBar.h"

#include "settings/CommandIds.h"
#include "settings/SettingsStrings.h"
#include "settings/Themes.h"

namespace {

// The right-button tool panel of a fresh installation: adjust, smart pen, undo, cancel.
constexpr UINT kDefaultToolPanel[] = {ID_TOOL_MODIFY, ID_TOOL_IPEN, ID_EDIT_UNDO, ID_CANCEL};

}  // namespace

std::string DefaultCustomBarName(int i) {
    return i >= 0 && i < kCustomBarCount ? LoadResString(IDS_CUSTOM_BAR_NAMES[i]) : std::string();
}

void SetCustomBarDefaults() {
    g_CustomBarScheme.clear();
    for (int i = 0; i < kCustomBarCount; ++i) g_CustomBarNames[i] = DefaultCustomBarName(i);
    for (auto& list : g_CustomCommandLists) list.RemoveAll();
    for (UINT id : kDefaultToolPanel) g_CustomCommandLists[0].Add(id);
}

CCustomBarResult ReadCustomBarFile(const std::string& path) {
    CCustomBarResult result;
    CThemeFile file;
    const EThemeRead read = ReadThemeFile(path, &file, &result.m_strError);
    if (read != EThemeRead::Read) return result;
    if (file.m_nVersion < 102) {
        // One set of names and lists: the standard theme; the colours stay.
        g_CustomBarScheme = file.m_old.m_strName;
        ApplyThemeToSettings(file.m_old, 0);
        result.m_bRead = true;
        return result;
    }
    // The first whole theme of the current name; without one only the name
    // is taken, the rest keep their values.
    g_CustomBarScheme = file.m_strCurrent;
    result.m_strError = file.m_strCut;
    // A whole file counts as read even when no theme bears the name.
    result.m_bRead = file.m_strCut.empty();
    for (const CTheme& theme : file.m_themes) {
        if (theme.m_strName != file.m_strCurrent) continue;
        // Colours 20-24 stay as "config.dat" set them.
        ApplyThemeToSettings(theme, kThemeBlockColorCount);
        result.m_bRead = true;
        break;
    }
    return result;
}

CCustomBarResult ReadCustomBarFile() { return ReadCustomBarFile(ThemeFilePath()); }
