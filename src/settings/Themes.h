// Themes ("界面方案"): named sets of the interface settings (the five custom
// toolbar titles, the six command lists, the 24 theme colours), the one
// table of the theme colours, and the file "Custombar.dat" that keeps every
// theme and the current one's name.
//
// The file: 32-bit little-endian integers; a string is a length n and n
// GBK bytes (n <= 0: empty, nothing follows). Version 103: the current
// name, a count N, N themes (name, 5 toolbar names, 6 lists of a count and
// ids, colours 1-19, colours 20-24); 102 lacks colours 20-24. Older files
// hold one unnamed set: 101 five names and lists 0-5; 100 two names and the
// lists of toolbar 1, toolbar 2, the tool panel; below 100 two names and
// lists 0-5. Every count is bounded by the bytes left; a string over 1023
// bytes, a count the rest cannot hold or a short end close the table after
// the last whole theme.
#pragma once

#include "settings/CustomBar.h"

#include <array>
#include <string>
#include <vector>

constexpr int kThemeColorCount = 24;
constexpr int kThemeBlockColorCount = 19;  // colours 1-19, the block of version 102
constexpr int kThemeFileVersion = 103;
constexpr std::size_t kThemeMaxStringBytes = 1023;

// One theme colour: the setting that holds it while the program runs, the
// string id of its label on the colour pages, its default (or the system
// colour of CSystemDefaults it starts from).
struct CThemeColor {
    enum ESystem { None, ButtonFace, WindowText };
    COLORREF* m_pSetting;
    UINT m_nLabelId;
    COLORREF m_crDefault;
    ESystem m_eSystem = None;
};
// The 24 theme colours in file order.
const std::array<CThemeColor, kThemeColorCount>& ThemeColors();
// Theme colour i (0-23) to its default.
void SetThemeColorDefault(int i);

struct CTheme {
    std::string m_strName;
    std::string m_strBarNames[kCustomBarCount];
    std::vector<UINT> m_Lists[kCommandListCount];
    COLORREF m_Colors[kThemeColorCount] = {};
    bool operator==(const CTheme&) const = default;
};

// A theme holding the settings as they are now.
CTheme ThemeFromSettings(const std::string& name);
// Toolbar names, command lists and the first `colours` colours into the settings.
void ApplyThemeToSettings(const CTheme& theme, int colours);

// What a file holds.
struct CThemeFile {
    int m_nVersion = 0;
    std::string m_strCurrent;     // version 102 on
    std::vector<CTheme> m_themes;  // version 102 on: the whole themes read
    // Below 102: the one set, names and lists only (m_nOldNames names read).
    CTheme m_old;
    int m_nOldNames = 0;
    // Why the table ended before the count said (empty when it did not).
    std::string m_strCut;
};

enum class EThemeRead { Missing, Read, Refused };
// Reads a file: Missing when it cannot be opened, Refused (with the reason)
// for an unknown version or an old file cut short; else Read, the table
// holding the whole themes. Version 102 themes take colours 20-24 from the
// settings.
EThemeRead ReadThemeFile(const std::string& path, CThemeFile* out, std::string* error);
// The same over the file's bytes (Read or Refused).
EThemeRead ParseThemeBytes(const std::vector<unsigned char>& bytes, CThemeFile* out, std::string* error);
// The bytes WriteThemeFile writes.
std::vector<BYTE> ThemeFileBytes(const std::string& current, const std::vector<CTheme>& themes);
// Writes version 103 through a temporary file renamed over the target;
// strings are cut to 1023 GBK bytes on a character boundary. False with the
// reason; the old file then stays.
bool WriteThemeFile(const std::string& path, const std::string& current, const std::vector<CTheme>& themes,
                    std::string* error);
// The path of "Custombar.dat" in the data folder.
std::string ThemeFilePath();

// The table a settings page starts from: the file's themes, or one theme
// made from the settings when the file is missing, old or holds none
// (named g_CustomBarScheme, or "标准" when that is empty, which is then the
// current name). `current` gets the name of the current theme: the file's.
// `table` (when given) tells whether the file held a table (version 102 on).
std::vector<CTheme> LoadThemesForPage(const std::string& path, std::string* current, bool* table = nullptr);
// The colour pages' current theme: the last one of the name, 0 when none.
int LastThemeNamed(const std::vector<CTheme>& themes, const std::string& name);
