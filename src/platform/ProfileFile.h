// The program's profile (ini) file with the platform's raw profile calls:
// values are plain one-line strings ("2,3,-1,..." stays one string; nothing
// is quoted or escaped), section and key names compare case-insensitively
// (ASCII), a missing or damaged file reads as defaults, and every write
// replaces the file through a temporary file renamed over it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CProfileFile {
public:
    explicit CProfileFile(std::string path) : m_strPath(std::move(path)) {}

    const std::string& GetPath() const { return m_strPath; }

    // The value with blanks around it removed; def when the section or key is
    // missing. A key present with an empty value gives "".
    std::string GetProfileString(std::string_view section, std::string_view key,
                                 std::string_view def = {}) const;
    // The leading signed decimal number of the value (0 when it has none);
    // def when the key is missing.
    int GetProfileInt(std::string_view section, std::string_view key, int def) const;

    // False when the names cannot be stored (empty key, '=' in the key, ']'
    // in the section, line breaks) or the file cannot be written. A value is
    // one line: it is cut at its first line break.
    bool WriteProfileString(std::string_view section, std::string_view key, std::string_view value);
    bool WriteProfileInt(std::string_view section, std::string_view key, int value);

    // Files and lines beyond these are damaged: the file reads as empty, the
    // line is ignored.
    static constexpr std::size_t kMaxFileBytes = 4 * 1024 * 1024;
    static constexpr std::size_t kMaxLineBytes = 64 * 1024;

private:
    struct CIdentity {
        bool exists = false;
        std::uint64_t device = 0, inode = 0, size = 0;
        std::int64_t mtimeSec = 0, mtimeNsec = 0;
        bool operator==(const CIdentity&) const = default;
    };
    // Rereads the file when it changed on disk since the last read.
    void Refresh() const;
    // Index of the value line of section/key, or of the section header when
    // the key is missing (found == false), or npos for both missing.
    std::size_t FindKey(std::string_view section, std::string_view key, bool* found) const;

    std::string m_strPath;
    mutable std::vector<std::string> m_lines;
    mutable CIdentity m_identity;
    mutable bool m_bLoaded = false;
};
