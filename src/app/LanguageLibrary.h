// Language resource libraries: the string table, menus and accelerator tables of
// one interface language, read from a ".LAN" file (UTF-8 text of our own format,
// data only) beside the program, and the choice of file by the language index
// with its fallbacks. The program's current library serves every text lookup.
#pragma once

#include "platform/ResourceStrings.h"
#include "platform/Types.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The plot output chooses its stroke font by this: 1 simplified Chinese,
// 2 traditional Chinese, 4 Thai, 3 any other library. Set by every load.
extern int g_LanguageLibraryCode;

// Ids the shell takes from every library.
constexpr UINT IDS_PRODUCT_TITLE = 0xE000;  // the application's name
constexpr UINT IDS_IDLE_PROMPT = 0xE001;    // prompt line when no tool step runs
constexpr UINT IDR_MAINFRAME = 101;         // main menu and accelerator table

// Modifier flags of an accelerator, as the platform's table stores them.
constexpr BYTE FVIRTKEY = 0x01;
constexpr BYTE FSHIFT = 0x04;
constexpr BYTE FCONTROL = 0x08;
constexpr BYTE FALT = 0x10;

struct CAccelEntry {
    BYTE m_fFlags = FVIRTKEY;  // FVIRTKEY plus modifiers
    WORD m_wKey = 0;           // virtual key code
    WORD m_wCmd = 0;           // command id
    bool operator==(const CAccelEntry&) const = default;
};

// The file format, line by line (blank lines and lines starting with '#' are
// skipped; blanks around names and values are trimmed):
//   VLLAN 1                          first line: signature and format version
//   [Strings]                        then lines  <id> = <text>
//   [Menu <id>]                      then lines  POPUP <text> ... END,
//                                    ITEM <id> <text>, SEPARATOR
//   [Accelerators <id>]              then lines  <key> = <command id>
// Ids are decimal or 0x-hexadecimal, 1 to 65535. Texts are UTF-8 with the
// escapes \t, \n and \\. Keys are modifiers joined by '+' (Ctrl, Shift, Alt)
// and one key name (A-Z, 0-9, F1-F24, Esc, Enter, Space, Tab, Backspace,
// Delete, Insert, Home, End, PageUp, PageDown, Left, Up, Right, Down).
class CLanguageLibrary : public CStringSource {
public:
    // Files beyond these bounds are refused as damaged.
    static constexpr std::size_t kMaxFileBytes = 2 * 1024 * 1024;
    static constexpr std::size_t kMaxLineBytes = 8 * 1024;
    static constexpr int kMaxMenuDepth = 8;
    static constexpr std::size_t kMaxEntries = 100000;  // strings, menu entries and keys together

    // Reads the file by its path; false with the reason (the library is then
    // unchanged).
    bool LoadFile(const std::string& path, std::string* error);
    // Parses the text of a library; false with "line N: reason".
    bool LoadText(std::string_view text, std::string* error);

    // The text of a string id, or null.
    const std::string* FindString(UINT id) const override;
    // The text of a string id, empty when the library has none.
    std::string LoadString(UINT id) const;
    const std::vector<CMenuEntry>* FindMenu(UINT id) const override;
    const std::vector<CAccelEntry>* FindAccelerators(UINT id) const;

    const std::map<UINT, std::string>& Strings() const { return m_strings; }
    const std::map<UINT, std::vector<CMenuEntry>>& Menus() const { return m_menus; }
    const std::string& GetPath() const { return m_strPath; }

private:
    std::map<UINT, std::string> m_strings;
    std::map<UINT, std::vector<CMenuEntry>> m_menus;
    std::map<UINT, std::vector<CAccelEntry>> m_accels;
    std::string m_strPath;  // empty for the built-in texts
};

// The key name of an accelerator ("Ctrl+Shift+C", "F10", "Esc"), the form the
// files use; ParseAccelKey is its inverse (false for an unknown name).
std::string AccelKeyName(const CAccelEntry& entry);
bool ParseAccelKey(std::string_view name, BYTE* flags, WORD* key);

// The library file and code of a language index; any index outside 0 to 8
// takes the English file.
struct CLanguageFile {
    const char* m_pszFile;
    int m_nCode;
};
CLanguageFile LanguageFileForIndex(int index);
constexpr int kEnglishLanguageIndex = 2;

// The English texts built into the program, the last fallback.
std::unique_ptr<CLanguageLibrary> BuiltInEnglishLibrary();

// The outcome of choosing a library: the library, its code, and a notice for
// the user when the chosen file could not be used.
struct CLanguageChoice {
    std::unique_ptr<CLanguageLibrary> m_pLibrary;
    int m_nCode = 3;
    std::string m_strNotice;  // empty when the index's own file was loaded
};
// Loads the file of the index by its absolute path in programFolder (never a
// search path). A file that is missing or damaged falls back to the English
// file, and that to the built-in English texts; the index is left as it is.
CLanguageChoice ChooseLanguageLibrary(const std::string& programFolder, int index);

// The program's current library (the built-in English texts until one is
// set); it is also the program-wide string source (ResourceStrings.h), which
// serves LoadResString.
const CLanguageLibrary& GetResourceLibrary();
// Null puts the built-in English texts back. Returns the library it replaced.
std::unique_ptr<CLanguageLibrary> SetResourceLibrary(std::unique_ptr<CLanguageLibrary> library);
