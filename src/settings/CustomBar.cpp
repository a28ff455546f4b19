// The current interface scheme and the start-up reader of "Custombar.dat". The
// file is read whole and parsed from memory: every count and string is checked
// against the bytes left, and nothing is applied until the scheme is complete.
#include "settings/CustomBar.h"

#include "platform/AppFolders.h"
#include "platform/Text.h"
#include "settings/SettingsStrings.h"
#include "settings/ViewSettings.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// The right-button tool panel of a fresh installation: adjust, smart pen, undo, cancel.
constexpr UINT kDefaultToolPanel[] = {24220, 24221, 24192, 24217};

// A scheme file is a few kilobytes; anything near this size is not one.
constexpr long kMaxFileSize = 16 * 1024 * 1024;
// The interface page never writes a longer string.
constexpr std::int32_t kMaxStringBytes = 1023;

// Everything one scheme of the file sets.
struct CScheme {
    std::string m_strName;
    std::string m_strBarNames[kCustomBarCount];
    std::vector<UINT> m_Lists[kCommandListCount];
    COLORREF m_Colors[kSchemeColorCount] = {};
    bool m_bHasColors = false;
};

// Little-endian reader over the file's bytes; every read is checked against the end.
class CByteReader {
public:
    explicit CByteReader(const std::vector<unsigned char>& bytes) : m_bytes(bytes) {}

    std::size_t Left() const { return m_bytes.size() - m_pos; }

    bool ReadInt(std::int32_t* value) {
        if (Left() < 4) return false;
        const unsigned char* p = m_bytes.data() + m_pos;
        *value = static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
                                           (static_cast<std::uint32_t>(p[2]) << 16) |
                                           (static_cast<std::uint32_t>(p[3]) << 24));
        m_pos += 4;
        return true;
    }

    // A counted string: n bytes follow a positive length n; nothing follows 0 or less.
    bool ReadString(std::string* text, std::string* error) {
        std::int32_t n = 0;
        if (!ReadInt(&n)) return Fail(error, "the file ends inside a string");
        text->clear();
        if (n <= 0) return true;
        if (n > kMaxStringBytes) return Fail(error, "a string is longer than 1023 bytes");
        if (Left() < static_cast<std::size_t>(n)) return Fail(error, "the file ends inside a string");
        // GBK on disk, UTF-8 in memory.
        *text = GbkToUtf8(std::string_view(reinterpret_cast<const char*>(m_bytes.data() + m_pos),
                                           static_cast<std::size_t>(n)));
        m_pos += static_cast<std::size_t>(n);
        return true;
    }

    // A command list: a count, then that many ids; a count of 0 or less is an empty list.
    bool ReadList(std::vector<UINT>* list, std::string* error) {
        std::int32_t n = 0;
        if (!ReadInt(&n)) return Fail(error, "the file ends inside a command list");
        list->clear();
        if (n <= 0) return true;
        if (Left() / 4 < static_cast<std::size_t>(n)) return Fail(error, "a command count exceeds the file");
        list->reserve(static_cast<std::size_t>(n));
        for (std::int32_t i = 0; i < n; ++i) {
            std::int32_t id = 0;
            ReadInt(&id);
            list->push_back(static_cast<UINT>(id));
        }
        return true;
    }

    bool ReadColors(COLORREF* colors, int count, std::string* error) {
        for (int i = 0; i < count; ++i) {
            std::int32_t c = 0;
            if (!ReadInt(&c)) return Fail(error, "the file ends inside a scheme's colours");
            colors[i] = static_cast<COLORREF>(c);
        }
        return true;
    }

    static bool Fail(std::string* error, const char* why) {
        *error = why;
        return false;
    }

private:
    const std::vector<unsigned char>& m_bytes;
    std::size_t m_pos = 0;
};

bool ReadWholeFile(const std::string& path, std::vector<unsigned char>* bytes, bool* exists, std::string* error) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    *exists = f != nullptr;
    if (!f) return false;
    bool ok = std::fseek(f, 0, SEEK_END) == 0;
    const long size = ok ? std::ftell(f) : -1;
    ok = ok && size >= 0 && size <= kMaxFileSize && std::fseek(f, 0, SEEK_SET) == 0;
    if (ok) {
        bytes->resize(static_cast<std::size_t>(size));
        ok = size == 0 || std::fread(bytes->data(), 1, bytes->size(), f) == bytes->size();
    }
    std::fclose(f);
    if (!ok) *error = "the file cannot be read";
    return ok;
}

// Reads the toolbar names; an empty name takes its toolbar's default title.
bool ReadBarNames(CByteReader& in, std::string* names, int count, std::string* error) {
    for (int i = 0; i < count; ++i) {
        if (!in.ReadString(&names[i], error)) return false;
        if (names[i].empty()) names[i] = DefaultCustomBarName(i);
    }
    return true;
}

// Versions 102 and 103: the current scheme's name, then every scheme in turn; the
// first scheme of that name is the one applied.
bool ReadSchemes(CByteReader& in, int version, CScheme* found, bool* matched, std::string* error) {
    std::string current;
    if (!in.ReadString(&current, error)) return false;
    std::int32_t count = 0;
    if (!in.ReadInt(&count)) return CByteReader::Fail(error, "the file ends before the scheme count");
    *matched = false;
    // Each scheme takes at least 6 names, 6 counts and 19 colours of 4 bytes.
    if (count < 0 || in.Left() / (4 * (6 + 6 + kSchemeColorCount)) < static_cast<std::size_t>(count))
        return CByteReader::Fail(error, "the scheme count exceeds the file");
    found->m_strName = current;
    for (std::int32_t s = 0; s < count; ++s) {
        CScheme scheme;
        if (!in.ReadString(&scheme.m_strName, error)) return false;
        if (!ReadBarNames(in, scheme.m_strBarNames, kCustomBarCount, error)) return false;
        for (auto& list : scheme.m_Lists)
            if (!in.ReadList(&list, error)) return false;
        if (!in.ReadColors(scheme.m_Colors, kSchemeColorCount, error)) return false;
        // The five further colours of version 103 stay as "config.dat" set them.
        COLORREF further[5];
        if (version >= 103 && !in.ReadColors(further, 5, error)) return false;
        if (scheme.m_strName == current) {
            scheme.m_bHasColors = true;
            *found = std::move(scheme);
            *matched = true;
            return true;
        }
    }
    return true;
}

// Versions 100 and 101 hold one unnamed set: the standard scheme.
bool ReadOldLayout(CByteReader& in, int version, CScheme* scheme, std::string* error) {
    scheme->m_strName = LoadResString(IDS_STANDARD_SCHEME);
    for (int i = 0; i < kCustomBarCount; ++i) scheme->m_strBarNames[i] = g_CustomBarNames[i];
    const int names = version >= 101 ? kCustomBarCount : 2;
    if (!ReadBarNames(in, scheme->m_strBarNames, names, error)) return false;
    for (int i = 0; i < kCommandListCount; ++i)
        scheme->m_Lists[i].assign(g_CustomCommandLists[i].begin(), g_CustomCommandLists[i].end());
    if (version >= 101) {
        for (auto& list : scheme->m_Lists)
            if (!in.ReadList(&list, error)) return false;
        return true;
    }
    // Version 100: custom toolbar 1, custom toolbar 2, then the right-button tool panel.
    for (int index : {1, 2, 0})
        if (!in.ReadList(&scheme->m_Lists[index], error)) return false;
    return true;
}

void ApplyScheme(const CScheme& scheme) {
    g_CustomBarScheme = scheme.m_strName;
    for (int i = 0; i < kCustomBarCount; ++i) g_CustomBarNames[i] = scheme.m_strBarNames[i];
    for (int i = 0; i < kCommandListCount; ++i) {
        g_CustomCommandLists[i].RemoveAll();
        for (UINT id : scheme.m_Lists[i]) g_CustomCommandLists[i].Add(id);
    }
    if (scheme.m_bHasColors)
        for (int i = 0; i < kSchemeColorCount; ++i) *SchemeColors()[static_cast<std::size_t>(i)] = scheme.m_Colors[i];
}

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
    std::vector<unsigned char> bytes;
    bool exists = false;
    if (!ReadWholeFile(path, &bytes, &exists, &result.m_strError)) return result;

    CByteReader in(bytes);
    std::int32_t version = 0;
    if (!in.ReadInt(&version)) {
        result.m_strError = "the file holds no version";
        return result;
    }
    if (version < 100 || version > 103) {
        result.m_strError = "unknown scheme file version " + std::to_string(version);
        return result;
    }
    CScheme scheme;
    bool matched = true;
    const bool ok = version >= 102 ? ReadSchemes(in, version, &scheme, &matched, &result.m_strError)
                                   : ReadOldLayout(in, version, &scheme, &result.m_strError);
    if (!ok) return result;
    if (!matched) {
        // No scheme bears the current name: only the name is taken, the rest keep their values.
        g_CustomBarScheme = scheme.m_strName;
        result.m_bRead = true;
        return result;
    }
    ApplyScheme(scheme);
    result.m_bRead = true;
    return result;
}

CCustomBarResult ReadCustomBarFile() { return ReadCustomBarFile(DataFilePath("data", "Custombar.dat")); }
