// Reading, looking up and rewriting the lines of a profile file. The lines
// are kept as read, so comments and unknown lines survive a write.
#include "platform/ProfileFile.h"
#include "platform/File.h"
#include "platform/Text.h"

#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <fstream>

namespace {

// Blanks around names, keys and values, and a line's own end.
std::string_view TrimLine(std::string_view s) { return TrimChars(s, " \t\r\n"); }

// The name of a section header line, or false when the line is none.
bool SectionName(std::string_view line, std::string_view* name) {
    std::string_view t = TrimLine(line);
    if (t.empty() || t.front() != '[') return false;
    std::size_t close = t.find(']');
    // Text after the first ']' is ignored, so "[View] x" names the section View.
    if (close == std::string_view::npos) return false;
    *name = TrimLine(t.substr(1, close - 1));
    return true;
}

// Key and value of a "key=value" line; false for comments and other lines.
bool KeyValue(std::string_view line, std::string_view* key, std::string_view* value) {
    std::string_view t = TrimLine(line);
    if (t.empty() || t.front() == ';' || t.front() == '[') return false;
    // The first '=' divides the line: "a=b=c" has the key a and the value "b=c". Both results are
    // views into the caller's line and last only as long as it does.
    std::size_t eq = t.find('=');
    if (eq == std::string_view::npos) return false;
    *key = TrimLine(t.substr(0, eq));
    *value = TrimLine(t.substr(eq + 1));
    return !key->empty();
}

bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

}  // namespace

// Runs at the start of each lookup and write. It is const because the cached lines and the
// identity are mutable. Anything but a regular file counts as missing and leaves the cache empty.
void CProfileFile::Refresh() const {
    CIdentity id;
    struct stat st;
    if (::stat(m_strPath.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        id.exists = true;
        id.device = st.st_dev;
        id.inode = st.st_ino;
        id.size = static_cast<std::uint64_t>(st.st_size);
        id.mtimeSec = st.st_mtim.tv_sec;
        id.mtimeNsec = st.st_mtim.tv_nsec;
    }
    // m_bLoaded is false before the first read and after a write, which forces a read even if the
    // identities match.
    if (m_bLoaded && id == m_identity) return;
    m_bLoaded = true;
    m_identity = id;
    m_lines.clear();
    if (!id.exists || id.size > kMaxFileBytes) return;
    std::ifstream in(m_strPath, std::ios::binary);
    std::string line;
    bool first = true;
    while (std::getline(in, line)) {
        // A UTF-8 byte order mark would otherwise stand before the '[' of a header on the first
        // line and hide that section.
        if (first && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
        first = false;
        // Lines are cached without '\r', so a later write ends them all with a bare '\n'.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // A damaged line is kept (so a write does not drop it) but never matched.
        m_lines.push_back(std::move(line));
    }
}

// One pass finds both parts: header stays npos until the section matches, and from then on key
// lines are compared. The caller tells the three outcomes apart by found and npos. Within the
// section the first matching key wins.
std::size_t CProfileFile::FindKey(std::string_view section, std::string_view key, bool* found) const {
    *found = false;
    std::size_t header = std::string::npos;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const std::string& line = m_lines[i];
        // Skipped before the header test too, so a damaged header line neither starts nor ends a
        // section.
        if (line.size() > kMaxLineBytes || line.find('\0') != std::string::npos) continue;
        std::string_view name, k, v;
        if (SectionName(line, &name)) {
            // Only the first section of a name counts.
            if (header != std::string::npos) break;
            if (EqualNoCase(name, section)) header = i;
        } else if (header != std::string::npos && KeyValue(line, &k, &v) && EqualNoCase(k, key)) {
            *found = true;
            return i;
        }
    }
    return header;
}

std::string CProfileFile::GetProfileString(std::string_view section, std::string_view key,
                                           std::string_view def) const {
    Refresh();
    bool found;
    std::size_t i = FindKey(section, key, &found);
    if (!found) return std::string(def);
    std::string_view k, v;
    // Cannot fail here, as FindKey matched this same line through KeyValue and nothing has changed
    // the cache since.
    KeyValue(m_lines[i], &k, &v);
    return std::string(v);
}

int CProfileFile::GetProfileInt(std::string_view section, std::string_view key, int def) const {
    Refresh();
    bool found;
    std::size_t i = FindKey(section, key, &found);
    if (!found) return def;
    std::string_view k, v;
    KeyValue(m_lines[i], &k, &v);
    std::size_t pos = 0;
    bool negative = false;
    if (pos < v.size() && (v[pos] == '-' || v[pos] == '+')) negative = v[pos++] == '-';
    long long n = 0;
    // Stops at the first non-digit, so "12px" gives 12. The sum is capped at 2147483648, one above
    // INT_MAX, so long digit strings cannot overflow while "-2147483648" still comes out exactly;
    // without a minus sign the cap is then lowered to INT_MAX.
    for (; pos < v.size() && v[pos] >= '0' && v[pos] <= '9'; ++pos)
        n = std::min<long long>(n * 10 + (v[pos] - '0'), static_cast<long long>(INT_MAX) + 1);
    n = negative ? -n : std::min<long long>(n, INT_MAX);
    return static_cast<int>(std::max<long long>(n, INT_MIN));
}

bool CProfileFile::WriteProfileString(std::string_view section, std::string_view key, std::string_view value) {
    std::string_view name = TrimLine(section);
    std::string_view k = TrimLine(key);
    // Refuses names that would not read back as written: a key starting with ';' would become a
    // comment, and one starting with '[' would no longer be a key line.
    if (k.empty() || k.find('=') != std::string_view::npos || k.front() == ';' || k.front() == '[' ||
        HasLineBreak(k) || name.find(']') != std::string_view::npos || HasLineBreak(name) ||
        name.find('\0') != std::string_view::npos || k.find('\0') != std::string_view::npos)
        return false;
    std::string_view v = value.substr(0, std::min(value.find_first_of("\r\n"), value.size()));
    v = v.substr(0, std::min(v.find('\0'), v.size()));
    // The 1 is for the '='. A longer line would be stored but then ignored by FindKey.
    if (k.size() + v.size() + 1 > kMaxLineBytes) return false;

    // Picks up changes made on disk since the last read, so they are not overwritten with stale
    // lines. The edit is made on a copy, and a failed save leaves the cache as it was.
    Refresh();
    std::vector<std::string> lines = m_lines;
    bool found;
    std::size_t i = FindKey(name, k, &found);
    if (found) {
        std::string_view oldKey, oldValue;
        KeyValue(lines[i], &oldKey, &oldValue);
        // Keeps the key as the file spells it and drops blanks around the '='. The new string is
        // complete before the assignment, which matters because oldKey points into the line being
        // replaced.
        lines[i] = std::string(oldKey) + "=" + std::string(v);
    } else if (i != std::string::npos) {
        // After the section's last non-blank line.
        std::size_t at = i + 1;
        // For "[A]", "x=1", "", "[B]" the new line goes in at index 2, before the blank line that
        // sets off the next section.
        for (std::size_t j = i + 1; j < lines.size(); ++j) {
            std::string_view other;
            if (SectionName(lines[j], &other)) break;
            if (!TrimLine(lines[j]).empty()) at = j + 1;
        }
        lines.insert(lines.begin() + static_cast<long>(at), std::string(k) + "=" + std::string(v));
    } else {
        // Puts a blank line before a new section, unless the file is empty or already ends in one.
        if (!lines.empty() && !TrimLine(lines.back()).empty()) lines.emplace_back();
        lines.push_back("[" + std::string(name) + "]");
        lines.push_back(std::string(k) + "=" + std::string(v));
    }

    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += '\n';
    }
    try {
        CAtomicSaveFile file(m_strPath);
        file.Write(text.data(), static_cast<UINT>(text.size()));
        file.Commit();
    } catch (const CFileException&) {
        return false;
    }
    m_lines = std::move(lines);
    m_bLoaded = false;  // the next read takes the new file's identity
    return true;
}

bool CProfileFile::WriteProfileInt(std::string_view section, std::string_view key, int value) {
    return WriteProfileString(section, key, std::to_string(value));
}
