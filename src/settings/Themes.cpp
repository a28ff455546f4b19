// The theme colour table, the reader and the writer of "Custombar.dat".
#include "settings/Themes.h"

#include "platform/AppFolders.h"
#include "platform/File.h"
#include "platform/Text.h"
#include "settings/Settings.h"
#include "settings/SettingsStrings.h"
#include "settings/ViewSettings.h"

#include <cstdint>
#include <cstdio>

namespace {

// A theme file is a few kilobytes; anything near this size is not one.
constexpr long kMaxThemeFileSize = 16 * 1024 * 1024;

// Little-endian reader over the file's bytes; every read is checked against the end.
class CThemeBytes {
public:
    // Keeps a reference, not a copy, so the vector must outlive the reader and stay unchanged
    // while it is in use.
    explicit CThemeBytes(const std::vector<unsigned char>& bytes) : m_bytes(bytes) {}

    // Cannot wrap below zero: m_pos moves only after a check that the bytes it passes over exist.
    std::size_t Left() const { return m_bytes.size() - m_pos; }

    // Joins the bytes as unsigned values, lowest first, so the shift into the top bit is well
    // defined: 67 00 00 00 (hex) gives 103. On failure neither *value nor the position changes.
    bool Int(std::int32_t* value) {
        if (Left() < 4) return Fail("the file ends early");
        const unsigned char* p = m_bytes.data() + m_pos;
        *value = static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
                                           (static_cast<std::uint32_t>(p[2]) << 16) |
                                           (static_cast<std::uint32_t>(p[3]) << 24));
        m_pos += 4;
        return true;
    }

    bool String(std::string* text) {
        std::int32_t n = 0;
        if (!Int(&n)) return false;
        text->clear();
        if (n <= 0) return true;
        // The zero and negative lengths are gone by now, so the cast cannot turn -1 into a huge
        // size.
        if (static_cast<std::size_t>(n) > kThemeMaxStringBytes) return Fail("a string is longer than 1023 bytes");
        if (Left() < static_cast<std::size_t>(n)) return Fail("the file ends inside a string");
        // GBK on disk, UTF-8 in memory.
        *text = GbkToUtf8(std::string_view(reinterpret_cast<const char*>(m_bytes.data() + m_pos),
                                           static_cast<std::size_t>(n)));
        m_pos += static_cast<std::size_t>(n);
        return true;
    }

    // A count and that many ids; a count of 0 or less is an empty list.
    bool List(std::vector<UINT>* list) {
        std::int32_t n = 0;
        if (!Int(&n)) return false;
        list->clear();
        if (n <= 0) return true;
        // Dividing the bytes left avoids the overflow that n * 4 could give, and it bounds the
        // reserve below. With 10 bytes left, 10 / 4 = 2, so a count of 3 is refused.
        if (Left() / 4 < static_cast<std::size_t>(n)) return Fail("a command count exceeds the file");
        list->reserve(static_cast<std::size_t>(n));
        for (std::int32_t i = 0; i < n; ++i) {
            std::int32_t id = 0;
            // The result can be ignored because the check above has shown that all n ids are
            // there.
            Int(&id);
            list->push_back(static_cast<UINT>(id));
        }
        return true;
    }

    // A short file leaves the colours read so far in the array, so a caller must drop the whole
    // target on false.
    bool Colors(COLORREF* colors, int count) {
        for (int i = 0; i < count; ++i) {
            std::int32_t c = 0;
            if (!Int(&c)) return false;
            colors[i] = static_cast<COLORREF>(c);
        }
        return true;
    }

    // Toolbar names; an empty one takes its toolbar's default title.
    bool BarNames(std::string* names, int count) {
        for (int i = 0; i < count; ++i) {
            if (!String(&names[i])) return false;
            // Because of this, a name written as empty comes back as the default title, not as
            // empty.
            if (names[i].empty()) names[i] = DefaultCustomBarName(i);
        }
        return true;
    }

    // Keeps the first reason only, so a later failure caused by the same damage does not hide it.
    // Returns false so that a check can fail and return in one statement.
    bool Fail(const char* why) {
        if (m_strError.empty()) m_strError = why;
        return false;
    }
    const std::string& Error() const { return m_strError; }

private:
    const std::vector<unsigned char>& m_bytes;
    std::size_t m_pos = 0;
    std::string m_strError;
};

// Has two kinds of failure: false means the file could not be opened, while true with *error
// filled means it was opened but not read whole. ReadThemeFile turns the first into Missing and
// the second into Refused, so it has to look at both.
bool ReadWholeFile(const std::string& path, std::vector<unsigned char>* bytes, std::string* error) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    bool ok = std::fseek(f, 0, SEEK_END) == 0;
    const long size = ok ? std::ftell(f) : -1;
    // ftell gives -1 on failure, which the size test catches; the limit is applied before any
    // memory is taken for the bytes.
    ok = ok && size >= 0 && size <= kMaxThemeFileSize && std::fseek(f, 0, SEEK_SET) == 0;
    if (ok) {
        bytes->resize(static_cast<std::size_t>(size));
        // An empty file counts as read here; ParseThemeBytes then refuses it because it holds no
        // version.
        ok = size == 0 || std::fread(bytes->data(), 1, bytes->size(), f) == bytes->size();
    }
    std::fclose(f);
    if (!ok) *error = "the file cannot be read";
    return true;
}

// Versions 102 and 103: the themes up to the first damage.
void ReadTable(CThemeBytes& in, int version, CThemeFile* out) {
    if (!in.String(&out->m_strCurrent)) return;
    std::int32_t count = 0;
    // A count of 0 or less is a valid empty table and records no reason; only a missing count
    // does.
    if (!in.Int(&count) || count <= 0) return;
    // Each theme takes at least 6 names, 6 counts and 19 colours of 4 bytes.
    const std::size_t least = 4 * (6 + 6 + kThemeBlockColorCount);
    // least is 4 * (6 + 6 + 19) = 124 bytes, the size of a theme with empty names and lists. With
    // 300 bytes left at most 2 themes can fit, whatever the count claims.
    const std::size_t fit = in.Left() / least;
    const std::size_t wanted = static_cast<std::size_t>(count);
    // Records the reason but does not stop: the themes that may still fit are read below, so a
    // count of 5 over 300 bytes still tries 2.
    if (fit < wanted) in.Fail("the theme count exceeds the file");
    // Taken once before the loop, as the source of the last five colours for each version 102
    // theme.
    const CTheme settings = ThemeFromSettings(std::string());
    // A theme joins the table only after its last field was read, so an early return drops the
    // unfinished one and keeps those before it.
    for (std::size_t t = 0; t < std::min(fit, wanted); ++t) {
        CTheme theme;
        if (!in.String(&theme.m_strName) || !in.BarNames(theme.m_strBarNames, kCustomBarCount)) return;
        for (auto& list : theme.m_Lists)
            if (!in.List(&list)) return;
        if (!in.Colors(theme.m_Colors, kThemeBlockColorCount)) return;
        const int further = kThemeColorCount - kThemeBlockColorCount;
        if (version >= 103) {
            if (!in.Colors(theme.m_Colors + kThemeBlockColorCount, further)) return;
        } else {
            std::copy(settings.m_Colors + kThemeBlockColorCount, settings.m_Colors + kThemeColorCount,
                      theme.m_Colors + kThemeBlockColorCount);
        }
        out->m_themes.push_back(std::move(theme));
    }
}

// Below 102: one set of names and lists over the settings' own.
bool ReadOld(CThemeBytes& in, int version, CThemeFile* out) {
    // Starting from the settings gives a value to whatever the old file lacks: the colours, and
    // the toolbar names after the second when only two are stored.
    out->m_old = ThemeFromSettings(LoadResString(IDS_STANDARD_SCHEME));
    out->m_nOldNames = version == 101 ? kCustomBarCount : 2;
    if (!in.BarNames(out->m_old.m_strBarNames, out->m_nOldNames)) return false;
    if (version == 100) {
        // Custom toolbar 1, custom toolbar 2, then the right-button tool panel.
        for (int index : {1, 2, 0})
            if (!in.List(&out->m_old.m_Lists[index])) return false;
        return true;
    }
    for (auto& list : out->m_old.m_Lists)
        if (!in.List(&list)) return false;
    return true;
}

// GBK bytes of a string cut to the file's limit on a character boundary.
void PutString(std::vector<BYTE>& bytes, const std::string& utf8) {
    // Cutting comes before the conversion, and the length written is that of the GBK bytes, not of
    // the UTF-8 text. CThemeBytes::String refuses longer strings, so an uncut one would end the
    // table when read back.
    const std::string gbk = Utf8ToGbk(TruncateForGbk(utf8, kThemeMaxStringBytes));
    const auto n = static_cast<std::uint32_t>(gbk.size());
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<BYTE>(n >> (8 * i)));
    bytes.insert(bytes.end(), gbk.begin(), gbk.end());
}

void PutInt(std::vector<BYTE>& bytes, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<BYTE>(v >> (8 * i)));
}

}  // namespace

const std::array<CThemeColor, kThemeColorCount>& ThemeColors() {
    using S = CThemeColor::ESystem;
    // The position in this table is the colour's index in CTheme::m_Colors and its place in the
    // file, so moving a row would give stored colours to the wrong settings. The first 19 rows are
    // the block shared with version 102. Values are 0x00BBGGRR: 0x0000C8 is a red of 200. Rows
    // with a system colour leave their default at 0, which is not used.
    static const std::array<CThemeColor, kThemeColorCount> colors = {{
        {&g_PieceListBackColor, 20001, 0xFFFFFF},
        {&g_PieceListOutlineColor, 20002, 0x7B7B7B},
        {&g_PieceListNumberColor, 20003, 0x0000C8},
        {&g_ViewBackColor, 20004, 0xFFFFFF},
        {&g_MarkColor1, 20005, 0x0000FF},
        {&g_MarkColor2, 20006, 0x00FF00},
        {&g_MarkColor3, 20007, 0xFF0000},
        {&g_MarkColor4, 20008, 0x7B7B7B},
        {&g_SizeHintColor, 20009, 0x000000},
        {&g_PieceColor, 20011, 0xF1F1D6},
        {&g_SelectedPieceColor, 20012, 0xC8C8FF},
        {&g_PieceMarkColor1, 21033, 0x4080FF},
        {&g_PieceMarkColor2, 21034, 0xFF00FF},
        {&g_ScanBackColor, 20013, 0x7B7B7B},
        {&g_GridColor, 20014, 0x7B7B7B},
        {&g_ToolBarColor, 20294, 0xD8E9EC},
        {&g_RulerColor, 20295, 0, S::ButtonFace},
        {&g_RulerTickColor, 20296, 0, S::WindowText},
        {&g_TitleBarColor, 20297, 0xF05600},
        {&g_AnnotationColor, 20010, 0x7B7B7B},
        {&g_TempAssistLineColor, 21000, 0x808080},
        {&g_ReferenceLineColor, 21107, 0x808080},
        {&g_ShadowColor, 21035, 0x808080},
        {&g_LaserTemplateColor, 21109, 0xFF0000},
    }};
    return colors;
}

void SetThemeColorDefault(int i) {
    // An index outside the table is ignored and changes no setting.
    if (i < 0 || i >= kThemeColorCount) return;
    const CThemeColor& c = ThemeColors()[static_cast<std::size_t>(i)];
    const CSystemDefaults& sys = GetSystemDefaults();
    *c.m_pSetting = c.m_eSystem == CThemeColor::ButtonFace   ? sys.m_crButtonFace
                    : c.m_eSystem == CThemeColor::WindowText ? sys.m_crWindowText
                                                             : c.m_crDefault;
}

// Copies the values, so later changes to the settings do not reach the theme.
CTheme ThemeFromSettings(const std::string& name) {
    CTheme theme;
    theme.m_strName = name;
    for (int i = 0; i < kCustomBarCount; ++i) theme.m_strBarNames[i] = g_CustomBarNames[i];
    for (int i = 0; i < kCommandListCount; ++i)
        theme.m_Lists[i].assign(g_CustomCommandLists[i].begin(), g_CustomCommandLists[i].end());
    for (int i = 0; i < kThemeColorCount; ++i) theme.m_Colors[i] = *ThemeColors()[static_cast<std::size_t>(i)].m_pSetting;
    return theme;
}

void ApplyThemeToSettings(const CTheme& theme, int colours) {
    for (int i = 0; i < kCustomBarCount; ++i) g_CustomBarNames[i] = theme.m_strBarNames[i];
    for (int i = 0; i < kCommandListCount; ++i) {
        // The list is emptied first because Add would otherwise put the theme's ids behind the old
        // ones.
        g_CustomCommandLists[i].RemoveAll();
        for (UINT id : theme.m_Lists[i]) g_CustomCommandLists[i].Add(id);
    }
    // colours limits how many are applied: 19 leaves the last five settings as they are, 0 leaves
    // all, and a number above 24 is held to the table.
    for (int i = 0; i < colours && i < kThemeColorCount; ++i)
        *ThemeColors()[static_cast<std::size_t>(i)].m_pSetting = theme.m_Colors[i];
}

EThemeRead ReadThemeFile(const std::string& path, CThemeFile* out, std::string* error) {
    *out = CThemeFile();
    std::vector<unsigned char> bytes;
    std::string reason;
    // The reason is not passed on here, so *error stays as the caller had it when the file is
    // missing.
    if (!ReadWholeFile(path, &bytes, &reason)) return EThemeRead::Missing;
    if (!reason.empty()) {
        *error = reason;
        return EThemeRead::Refused;
    }
    return ParseThemeBytes(bytes, out, error);
}

EThemeRead ParseThemeBytes(const std::vector<unsigned char>& bytes, CThemeFile* out, std::string* error) {
    *out = CThemeFile();
    CThemeBytes in(bytes);
    std::int32_t version = 0;
    if (!in.Int(&version)) {
        *error = "the file holds no version";
        return EThemeRead::Refused;
    }
    // Only newer versions are refused by number. Zero and negative ones go on to ReadOld and are
    // read in the layout used below 100.
    if (version > kThemeFileVersion) {
        *error = "unknown theme file version " + std::to_string(version);
        return EThemeRead::Refused;
    }
    out->m_nVersion = version;
    if (version < 102) {
        // An old set is taken whole or refused; on refusal m_old may be partly filled and must not
        // be used.
        if (ReadOld(in, version, out)) return EThemeRead::Read;
        *error = in.Error();
        return EThemeRead::Refused;
    }
    ReadTable(in, version, out);
    // Damage in a table is not a refusal: the result is still Read, and a caller learns of the
    // loss only from m_strCut.
    out->m_strCut = in.Error();
    return EThemeRead::Read;
}

// The order of the fields must match ReadTable step by step, since the file has no tags to find
// them by. All 24 colours are written, as the version number promises.
std::vector<BYTE> ThemeFileBytes(const std::string& current, const std::vector<CTheme>& themes) {
    std::vector<BYTE> bytes;
    PutInt(bytes, kThemeFileVersion);
    PutString(bytes, current);
    PutInt(bytes, static_cast<std::uint32_t>(themes.size()));
    for (const CTheme& theme : themes) {
        PutString(bytes, theme.m_strName);
        for (const std::string& name : theme.m_strBarNames) PutString(bytes, name);
        for (const auto& list : theme.m_Lists) {
            PutInt(bytes, static_cast<std::uint32_t>(list.size()));
            for (UINT id : list) PutInt(bytes, id);
        }
        for (COLORREF c : theme.m_Colors) PutInt(bytes, c);
    }
    return bytes;
}

bool WriteThemeFile(const std::string& path, const std::string& current, const std::vector<CTheme>& themes,
                    std::string* error) {
    const std::vector<BYTE> bytes = ThemeFileBytes(current, themes);
    try {
        CAtomicSaveFile file(path);
        file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
        // Reached only when the write did not throw; a CFileException from any of these steps
        // becomes false with its text.
        file.Commit();
        return true;
    } catch (const CFileException& e) {
        if (error) *error = e.what();
        return false;
    }
}

std::string ThemeFilePath() { return DataFilePath("data", "Custombar.dat"); }

// The result is never empty, so a page can use index 0 without a check. A read error is not
// reported: the page then simply starts from the settings.
std::vector<CTheme> LoadThemesForPage(const std::string& path, std::string* current, bool* table) {
    CThemeFile file;
    std::string error;
    const EThemeRead read = ReadThemeFile(path, &file, &error);
    std::vector<CTheme> themes;
    *current = g_CustomBarScheme;
    const bool fromFile = read == EThemeRead::Read && file.m_nVersion >= 102;
    if (table) *table = fromFile;
    if (fromFile) {
        *current = file.m_strCurrent;
        themes = std::move(file.m_themes);
    }
    // Also covers a table that held no whole theme. Its stored current name is then replaced by
    // the new theme's name, while *table stays true.
    if (themes.empty()) {
        const std::string name = g_CustomBarScheme.empty() ? LoadResString(IDS_STANDARD_SCHEME) : g_CustomBarScheme;
        themes.push_back(ThemeFromSettings(name));
        *current = name;
    }
    return themes;
}

// Goes through the whole list without stopping, so a later duplicate wins: for A, B, A the name A
// gives 2. A result of 0 can mean the first theme, no match or an empty list.
int LastThemeNamed(const std::vector<CTheme>& themes, const std::string& name) {
    int found = 0;
    for (std::size_t i = 0; i < themes.size(); ++i)
        if (themes[i].m_strName == name) found = static_cast<int>(i);
    return found;
}
