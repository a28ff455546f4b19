// Reading ".LAN" language files, the file of each language index and the
// fallbacks, and the program's current library.
#include "app/LanguageLibrary.h"
#include "platform/Text.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

// Turns the text of a language file into a library of strings, menus and accelerator tables,
// chooses which file to load, and holds the library now in use. A load parses into a separate
// library and moves it over the target only after the last check, so a failed load changes
// nothing. Choosing a library does not install it: the caller passes the result to
// SetResourceLibrary, which redirects the text lookups. The built-in texts are installed during
// static initialization, both as the current library and, in a second copy, as the fallback.
int g_LanguageLibraryCode = 1;

namespace {

// Blanks around words and values; a line read from a file written on
// Windows keeps its carriage return.
std::string_view TrimLine(std::string_view s) { return TrimChars(s, " \t\r"); }

// Reads a decimal or 0x-hexadecimal id from 1 to 65535; "0x1F" gives 1 * 16 + 15 = 31. `*id` is
// written only on success.
bool ParseId(std::string_view s, UINT* id) {
    s = TrimLine(s);
    if (s.empty() || s.size() > 10) return false;
    unsigned long value = 0;
    int base = 10;
    // A bare "0x" is too short for this test, so it is read as decimal and refused at the 'x'.
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s.remove_prefix(2);
    }
    for (char c : s) {
        int digit;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else return false;
        value = value * unsigned(base) + unsigned(digit);
        // Checked after each digit, so the value cannot overflow however many digits follow.
        if (value > 0xFFFF) return false;
    }
    if (value == 0) return false;
    *id = UINT(value);
    return true;
}

// Well-formed UTF-8 without overlong forms or surrogates.
bool IsValidUtf8(std::string_view s) {
    // Each lead byte gives the number n of continuation bytes and the first bits of the code
    // point; each continuation byte adds six more. E2 82 AC starts with 2, becomes 0x82 and ends
    // as 0x20AC.
    std::size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        std::size_t n;
        unsigned long cp;
        if (c < 0x80) { ++i; continue; }
        if ((c & 0xE0) == 0xC0) { n = 1; cp = c & 0x1F; }
        else if ((c & 0xF0) == 0xE0) { n = 2; cp = c & 0x0F; }
        else if ((c & 0xF8) == 0xF0) { n = 3; cp = c & 0x07; }
        else return false;
        // The last byte of the sequence is at i + n, so a sequence cut off by the end of the text
        // is refused before it is read.
        if (i + n >= s.size()) return false;
        for (std::size_t k = 1; k <= n; ++k) {
            unsigned char d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        // A code point below the least value that needs its length is an overlong form: C0 80
        // decodes to 0, which takes one byte, and is refused.
        if ((n == 1 && cp < 0x80) || (n == 2 && cp < 0x800) || (n == 3 && cp < 0x10000) || cp > 0x10FFFF ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += n + 1;
    }
    return true;
}

bool Unescape(std::string_view s, std::string* out) {
    out->clear();
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\') {
            out->push_back(s[i]);
            continue;
        }
        if (++i == s.size()) return false;
        switch (s[i]) {
        case 't': out->push_back('\t'); break;
        case 'n': out->push_back('\n'); break;
        case '\\': out->push_back('\\'); break;
        default: return false;
        }
    }
    return true;
}

struct CKeyName {
    const char* name;
    WORD key;
};
// Read in both directions: KeyName looks up the code, ParseAccelKey the name without regard to
// case. Letters, digits and function keys are worked out from their codes instead.
constexpr CKeyName kKeyNames[] = {
    {"Backspace", 0x08}, {"Tab", 0x09},    {"Enter", 0x0D},  {"Esc", 0x1B},    {"Space", 0x20},
    {"PageUp", 0x21},    {"PageDown", 0x22}, {"End", 0x23},  {"Home", 0x24},   {"Left", 0x25},
    {"Up", 0x26},        {"Right", 0x27},  {"Down", 0x28},   {"Insert", 0x2D}, {"Delete", 0x2E},
};

std::string KeyName(WORD key) {
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) return std::string(1, char(key));
    for (const CKeyName& k : kKeyNames)
        if (k.key == key) return k.name;
    char buf[16];
    // The function keys are consecutive from 0x70, so 0x79 gives 0x79 - 0x70 + 1 = 10, "F10". A
    // key without a name is written as its hexadecimal code.
    if (key >= 0x70 && key <= 0x87) std::snprintf(buf, sizeof buf, "F%u", unsigned(key - 0x70 + 1));
    else std::snprintf(buf, sizeof buf, "0x%02X", unsigned(key));
    return buf;
}

}  // namespace

// Modifiers come out in the fixed order Ctrl, Alt, Shift, whatever order a file gave them in.
std::string AccelKeyName(const CAccelEntry& entry) {
    std::string name;
    if (entry.m_fFlags & FCONTROL) name += "Ctrl+";
    if (entry.m_fFlags & FALT) name += "Alt+";
    if (entry.m_fFlags & FSHIFT) name += "Shift+";
    return name + KeyName(entry.m_wKey);
}

// Takes modifiers off the front one '+' at a time, in any order, until the key name is left.
// `*flags` and `*key` are written only on success, and the flags always include FVIRTKEY.
bool ParseAccelKey(std::string_view name, BYTE* flags, WORD* key) {
    BYTE f = FVIRTKEY;
    name = TrimLine(name);
    for (;;) {
        std::size_t plus = name.find('+');
        // A '+' at the very end separates nothing and stays in the name, so "Ctrl+" matches no key
        // and is refused.
        if (plus == std::string_view::npos || plus + 1 == name.size()) break;
        std::string_view mod = TrimLine(name.substr(0, plus));
        if (EqualNoCase(mod, "Ctrl")) f |= FCONTROL;
        else if (EqualNoCase(mod, "Shift")) f |= FSHIFT;
        else if (EqualNoCase(mod, "Alt")) f |= FALT;
        else return false;
        name = TrimLine(name.substr(plus + 1));
    }
    WORD k = 0;
    if (name.size() == 1 && ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= '0' && name[0] <= '9'))) {
        k = WORD(name[0]);
    } else if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') {
        // Lower-case letters give the same key as capitals: 'a' is 97, and 97 - 32 = 65 is 'A'.
        // Shift is set only by its own modifier.
        k = WORD(name[0] - 32);
    } else if (name.size() >= 2 && (name[0] == 'F' || name[0] == 'f') && name.size() <= 3) {
        int n = 0;
        for (char c : name.substr(1)) {
            if (c < '0' || c > '9') return false;
            n = n * 10 + (c - '0');
        }
        if (n < 1 || n > 24) return false;
        k = WORD(0x70 + n - 1);
    } else {
        for (const CKeyName& kn : kKeyNames)
            if (EqualNoCase(name, kn.name)) k = kn.key;
        if (k == 0) return false;
    }
    *flags = f;
    *key = k;
    return true;
}

// Reads the whole file into memory and leaves the parsing to LoadText. `error` may be null.
bool CLanguageLibrary::LoadFile(const std::string& path, std::string* error) {
    struct stat st {};
    // A directory or device counts as missing too; only a regular file is read.
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        if (error) *error = "the file does not exist";
        return false;
    }
    // Checked before the buffer is allocated, so an oversized file costs no memory.
    if (std::size_t(st.st_size) > kMaxFileBytes) {
        if (error) *error = "the file is too large";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "the file cannot be opened";
        return false;
    }
    std::string text;
    text.resize(std::size_t(st.st_size));
    in.read(text.data(), std::streamsize(text.size()));
    // Fewer bytes than the size found above, as when the file shrank in between, is a failure and
    // not a shorter library.
    if (std::size_t(in.gcount()) != text.size()) {
        if (error) *error = "the file cannot be read";
        return false;
    }
    CLanguageLibrary parsed;
    if (!parsed.LoadText(text, error)) return false;
    // Set after the parse, because LoadText replaces the whole library and would clear the path.
    parsed.m_strPath = path;
    *this = std::move(parsed);
    return true;
}

// Works line by line, with `section` telling how an entry is read and `sectionId` which menu or
// table it belongs to. Sections may come in any order, and [Strings] may come more than once, its
// entries adding up.
bool CLanguageLibrary::LoadText(std::string_view text, std::string* error) {
    CLanguageLibrary parsed;
    int lineNo = 0;
    std::size_t entries = 0;
    enum { None, Strings, Menu, Accels } section = None;
    UINT sectionId = 0;
    // Open popups of the current menu, outermost first.
    std::vector<std::vector<CMenuEntry>*> stack;
    bool signature = false;
    // Returns false so that each check can report and leave in one statement; the line number
    // counts blank and comment lines too.
    auto fail = [&](const std::string& why) {
        if (error) *error = "line " + std::to_string(lineNo) + ": " + why;
        return false;
    };
    if (text.size() > kMaxFileBytes) return fail("the file is too large");
    // Editors may put a UTF-8 byte order mark first, which would otherwise keep the signature line
    // from matching.
    if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);

    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        if (raw.size() > kMaxLineBytes) return fail("the line is too long");
        // Checking each line by itself is enough: a newline byte cannot occur inside a multi-byte
        // UTF-8 sequence.
        if (!IsValidUtf8(raw)) return fail("the line is not UTF-8 text");
        std::string_view line = TrimLine(raw);
        if (line.empty() || line.front() == '#') continue;
        // Blank lines and comments may come before the signature, but no other text.
        if (!signature) {
            if (line != "VLLAN 1") return fail("not a language file of format 1");
            signature = true;
            continue;
        }
        // Section headings and END lines count here too.
        if (++entries > kMaxEntries) return fail("too many entries");
        if (line.front() == '[') {
            // The stack's first element is the menu itself, so more than one element means a popup
            // is still open.
            if (section == Menu && !stack.empty() && stack.size() > 1) return fail("a popup is not closed by END");
            // Also refuses a lone "[", so the line has at least two characters when both brackets
            // are cut off below.
            if (line.back() != ']') return fail("a section name is not closed by ']'");
            std::string_view name = TrimLine(line.substr(1, line.size() - 2));
            std::size_t blank = name.find(' ');
            std::string_view word = name.substr(0, blank);
            std::string_view arg = blank == std::string_view::npos ? std::string_view() : TrimLine(name.substr(blank));
            stack.clear();
            if (EqualNoCase(word, "Strings") && arg.empty()) {
                section = Strings;
            } else if (EqualNoCase(word, "Menu") || EqualNoCase(word, "Accelerators")) {
                if (!ParseId(arg, &sectionId)) return fail("the section needs an id from 1 to 65535");
                if (EqualNoCase(word, "Menu")) {
                    if (parsed.m_menus.count(sectionId)) return fail("the menu is given twice");
                    section = Menu;
                    stack.push_back(&parsed.m_menus[sectionId]);
                } else {
                    if (parsed.m_accels.count(sectionId)) return fail("the accelerator table is given twice");
                    section = Accels;
                    // Creates the table at once, so that a section without entries is still found
                    // and a second heading of the same id is refused.
                    parsed.m_accels[sectionId];
                }
            } else {
                return fail("unknown section");
            }
            continue;
        }
        switch (section) {
        case None:
            return fail("an entry before the first section");
        case Strings: {
            // Only the first '=' separates, so the text may contain more of them.
            std::size_t eq = line.find('=');
            UINT id;
            if (eq == std::string_view::npos || !ParseId(line.substr(0, eq), &id))
                return fail("expected <id> = <text>");
            std::string value;
            // Trimmed before the escapes are replaced, so a \t written at either end of the text
            // survives. An empty text is accepted.
            if (!Unescape(TrimLine(line.substr(eq + 1)), &value)) return fail("a bad escape in the text");
            // Ids are compared as numbers: 16 and 0x10 are the same id.
            if (!parsed.m_strings.emplace(id, std::move(value)).second) return fail("the string id is given twice");
            break;
        }
        case Accels: {
            std::size_t eq = line.find('=');
            CAccelEntry entry;
            UINT cmd;
            if (eq == std::string_view::npos || !ParseId(line.substr(eq + 1), &cmd))
                return fail("expected <key> = <command id>");
            if (!ParseAccelKey(line.substr(0, eq), &entry.m_fFlags, &entry.m_wKey)) return fail("unknown key name");
            entry.m_wCmd = WORD(cmd);
            parsed.m_accels[sectionId].push_back(entry);
            break;
        }
        case Menu: {
            std::size_t blank = line.find_first_of(" \t");
            std::string_view word = line.substr(0, blank);
            std::string_view rest = blank == std::string_view::npos ? std::string_view() : TrimLine(line.substr(blank));
            if (stack.empty()) return fail("an entry after the menu's last END");
            // The pointers on the stack stay valid because only the innermost open list grows: an
            // outer list, whose growth could move its entries, gets none until the popup inside it
            // is closed.
            std::vector<CMenuEntry>& into = *stack.back();
            if (EqualNoCase(word, "END")) {
                if (!rest.empty()) return fail("END takes nothing");
                if (stack.size() == 1) return fail("END without POPUP");
                stack.pop_back();
            } else if (EqualNoCase(word, "SEPARATOR")) {
                if (!rest.empty()) return fail("SEPARATOR takes nothing");
                into.push_back(CMenuEntry{CMenuEntry::Separator, 0, {}, {}});
            } else if (EqualNoCase(word, "POPUP")) {
                // The stack counts the menu itself, so with a limit of 8 the eighth nested popup
                // is accepted (size 8) and the ninth refused (size 9).
                if (int(stack.size()) > kMaxMenuDepth) return fail("popups nested too deep");
                CMenuEntry popup{CMenuEntry::Popup, 0, {}, {}};
                if (!Unescape(rest, &popup.m_strText) || popup.m_strText.empty()) return fail("POPUP needs a text");
                into.push_back(std::move(popup));
                // Taken from the entry in the list, not from the local `popup`, which has been
                // moved from; the lines up to the matching END go there.
                stack.push_back(&into.back().m_children);
            } else if (EqualNoCase(word, "ITEM")) {
                // "ITEM 100 &Open\tCtrl+O" splits after 100, and the \t in the text becomes a tab.
                // An id with no text after it is refused.
                std::size_t idEnd = rest.find_first_of(" \t");
                CMenuEntry item{CMenuEntry::Command, 0, {}, {}};
                if (idEnd == std::string_view::npos || !ParseId(rest.substr(0, idEnd), &item.m_nId))
                    return fail("expected ITEM <id> <text>");
                if (!Unescape(TrimLine(rest.substr(idEnd)), &item.m_strText)) return fail("a bad escape in the text");
                into.push_back(std::move(item));
            } else {
                return fail("expected POPUP, ITEM, SEPARATOR or END");
            }
            break;
        }
        }
    }
    // Reached by a text that is empty or has only blank lines and comments.
    if (!signature) {
        lineNo = 1;
        return fail("not a language file of format 1");
    }
    // The check at a section heading misses a menu that runs to the end of the text.
    if (section == Menu && stack.size() > 1) return fail("a popup is not closed by END");
    *this = std::move(parsed);
    return true;
}

// The pointer is into the library and holds until that library is loaded again or destroyed.
// Unlike LoadString, this tells an empty text from a missing one.
const std::string* CLanguageLibrary::FindString(UINT id) const {
    auto it = m_strings.find(id);
    return it == m_strings.end() ? nullptr : &it->second;
}

std::string CLanguageLibrary::LoadString(UINT id) const {
    const std::string* s = FindString(id);
    return s ? *s : std::string();
}

const std::vector<CMenuEntry>* CLanguageLibrary::FindMenu(UINT id) const {
    auto it = m_menus.find(id);
    return it == m_menus.end() ? nullptr : &it->second;
}

const std::vector<CAccelEntry>* CLanguageLibrary::FindAccelerators(UINT id) const {
    auto it = m_accels.find(id);
    return it == m_accels.end() ? nullptr : &it->second;
}

// Several files share code 3: index 7 gives "GTZ_PLK.LAN" with 3. Index 12 or -1 gives the English
// entry.
CLanguageFile LanguageFileForIndex(int index) {
    static constexpr CLanguageFile kFiles[] = {
        {"GTZ_Chs.LAN", 1}, {"GTZ_Cht.LAN", 2}, {"GTZ_En.LAN", 3},  {"GTZ_Thi.LAN", 4}, {"GTZ_VIT.LAN", 3},
        {"GTZ_KOR.LAN", 3}, {"GTZ_CO.LAN", 3},  {"GTZ_PLK.LAN", 3}, {"GTZ_RUS.LAN", 3},
    };
    if (index < 0 || index >= int(std::size(kFiles))) return kFiles[kEnglishLanguageIndex];
    return kFiles[index];
}

namespace {
constexpr UINT IDS_LANGUAGE_FILE_UNUSABLE = 46504;  // %1 the file, %2 why
constexpr UINT IDS_ENGLISH_FILE_USED = 46505;
constexpr UINT IDS_ENGLISH_FILE_UNUSABLE = 46506;   // %1 the file, %2 why
constexpr UINT IDS_BUILT_IN_TEXTS_USED = 46507;
}  // namespace

// The folder and file name are joined as they are, so `programFolder` must end with a separator.
// The result has a library in every case.
CLanguageChoice ChooseLanguageLibrary(const std::string& programFolder, int index) {
    CLanguageChoice choice;
    CLanguageFile file = LanguageFileForIndex(index);
    auto library = std::make_unique<CLanguageLibrary>();
    std::string why;
    if (library->LoadFile(programFolder + file.m_pszFile, &why)) {
        choice.m_pLibrary = std::move(library);
        choice.m_nCode = file.m_nCode;
        return choice;
    }
    // The notice is in the language of the texts in use until now.
    choice.m_strNotice = FormatResString(IDS_LANGUAGE_FILE_UNUSABLE, {programFolder + file.m_pszFile, why});
    CLanguageFile english = LanguageFileForIndex(kEnglishLanguageIndex);
    choice.m_nCode = english.m_nCode;
    // When the file that failed was the English one, it is not tried a second time. A second load
    // overwrites `why`, which is why the first notice is put together before it.
    if (std::string(file.m_pszFile) != english.m_pszFile &&
        library->LoadFile(programFolder + english.m_pszFile, &why)) {
        choice.m_pLibrary = std::move(library);
        choice.m_strNotice += " " + LoadResString(IDS_ENGLISH_FILE_USED);
        return choice;
    }
    if (std::string(file.m_pszFile) != english.m_pszFile)
        choice.m_strNotice +=
            " " + FormatResString(IDS_ENGLISH_FILE_UNUSABLE, {programFolder + english.m_pszFile, why});
    choice.m_strNotice += " " + LoadResString(IDS_BUILT_IN_TEXTS_USED);
    choice.m_pLibrary = BuiltInEnglishLibrary();
    return choice;
}

namespace {
// A static inside a function is made on first use, so it is ready even for calls during static
// initialization.
std::unique_ptr<CLanguageLibrary>& CurrentLibrary() {
    static std::unique_ptr<CLanguageLibrary> library;
    return library;
}
}  // namespace

// The reference holds only as long as the library stays alive, which after SetResourceLibrary is
// up to the owner of the one returned.
const CLanguageLibrary& GetResourceLibrary() {
    std::unique_ptr<CLanguageLibrary>& library = CurrentLibrary();
    if (!library) {
        library = BuiltInEnglishLibrary();
        SetStringSource(library.get());
    }
    return *library;
}

std::unique_ptr<CLanguageLibrary> SetResourceLibrary(std::unique_ptr<CLanguageLibrary> library) {
    if (!library) library = BuiltInEnglishLibrary();
    // The new library serves lookups before the old one goes.
    SetStringSource(library.get());
    // Moved out first, since assigning over it would destroy the old library instead of handing it
    // to the caller.
    std::unique_ptr<CLanguageLibrary> previous = std::move(CurrentLibrary());
    CurrentLibrary() = std::move(library);
    return previous;
}

namespace {
// The shell's texts serve every lookup from the start, before the language
// file of the settings is loaded, and stay as the fallback for an id a
// language file lacks.
[[maybe_unused]] const bool kBuiltInTextsInstalled = [] {
    // Kept apart from the current library, so the fallback stays valid when SetResourceLibrary
    // replaces that one.
    static const std::unique_ptr<CLanguageLibrary> builtIn = BuiltInEnglishLibrary();
    SetFallbackStringSource(builtIn.get());
    GetResourceLibrary();
    return true;
}();
}  // namespace
