/*
 * Loads a size chart once, at construction, and from then on only answers lookups. Parse gathers
 * names and value texts in local vectors, moves them into the members once all have been read, and
 * then maps each name to its first index. HasRule, HasSize and GetValue work from those maps
 * alone, so they find nothing in a library that was not parsed.
 */
#include "sizes/RuleLibrary.h"

#include "platform/Archive.h"
#include "platform/File.h"
#include "sizes/SizeDataFiles.h"

#include <filesystem>
#include <system_error>

namespace {

// An archive string is at least its one-byte length prefix.
constexpr ULONGLONG kLeastStringBytes = 1;

}  // namespace

CRuleLibrary::CRuleLibrary(const std::string& path) : m_strPath(path) {
    // A path that fails this check gives an empty library that does not count as damaged.
    if (!IsValidFile()) return;
    std::vector<BYTE> bytes;
    if (!ReadSizeDataFile(path, &bytes, kMaxRuleLibraryBytes)) {
        m_bDamaged = true;
        return;
    }
    Parse(bytes);
}

CRuleLibrary::CRuleLibrary(const std::string& path, const std::vector<BYTE>& bytes) : m_strPath(path) { Parse(bytes); }

bool CRuleLibrary::IsValidFile() const {
    const std::string ext = ".srl";
    if (m_strPath.size() < ext.size() || m_strPath.compare(m_strPath.size() - ext.size(), ext.size(), ext) != 0)
        return false;
    // The error_code form answers false for a missing or unreachable path instead of throwing out
    // of the constructor.
    std::error_code error;
    return std::filesystem::is_regular_file(m_strPath, error);
}

void CRuleLibrary::Parse(const std::vector<BYTE>& bytes) {
    std::vector<std::string> sizes, rules;
    std::vector<CRuleEntry> entries;
    try {
        CMemFile file(bytes.data(), bytes.size());
        CArchive ar(&file, CArchive::load);
        int s = 0, r = 0;
        ar >> s >> r;
        if (s < 0 || r < 0) throw CArchiveException(CArchiveException::badLength, "");
        // Two sizes and three rules need 2 + 3 + 6 = 11 strings, so at least 11 bytes must be
        // left. Both counts are below 2^31, so the sum fits 64 bits.
        const ULONGLONG strings = static_cast<ULONGLONG>(s) + static_cast<ULONGLONG>(r) +
                                  static_cast<ULONGLONG>(s) * static_cast<ULONGLONG>(r);
        ar.EnsureBytesLeft(strings * kLeastStringBytes);
        sizes.resize(static_cast<std::size_t>(s));
        rules.resize(static_cast<std::size_t>(r));
        for (std::string& name : sizes) ar >> name;
        for (std::string& name : rules) ar >> name;
        entries.reserve(static_cast<std::size_t>(s) * static_cast<std::size_t>(r));
        // Rules run inside sizes as in the file; GetValue's index relies on this nesting.
        for (const std::string& size : sizes)
            for (const std::string& rule : rules) {
                CRuleEntry entry{rule, size, {}};
                ar >> entry.m_strValue;
                entries.push_back(std::move(entry));
            }
    } catch (const CArchiveException&) {
        m_bDamaged = true;
        return;
    }
    m_sizes = std::move(sizes);
    m_rules = std::move(rules);
    m_entries = std::move(entries);
    // try_emplace leaves an existing key alone, so a repeated name keeps its first index.
    for (std::size_t i = 0; i < m_sizes.size(); ++i) m_firstSize.try_emplace(m_sizes[i], i);
    for (std::size_t i = 0; i < m_rules.size(); ++i) m_firstRule.try_emplace(m_rules[i], i);
}

bool CRuleLibrary::HasRule(const std::string& name) const { return m_firstRule.count(name) != 0; }

bool CRuleLibrary::HasSize(const std::string& name) const { return m_firstSize.count(name) != 0; }

std::string CRuleLibrary::GetValue(const std::string& size, const std::string& rule) const {
    const auto s = m_firstSize.find(size), r = m_firstRule.find(rule);
    if (s == m_firstSize.end() || r == m_firstRule.end()) return kRuleValueError;
    // With three rules, the second size and the third rule give 1 * 3 + 2 = 5, the sixth entry.
    const std::size_t at = s->second * m_rules.size() + r->second;
    return at < m_entries.size() ? m_entries[at].m_strValue : std::string(kRuleValueError);
}
