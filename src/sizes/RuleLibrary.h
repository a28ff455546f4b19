// CRuleLibrary: a rule library (".srl"), a size chart of body measurements
// read only: S and R (32-bit counts), S size names, R rule names, then S x R
// value texts size by size (centimetres as decimal text), each an archive
// string (GBK on disk). It answers whether a rule or a size is in it and a
// rule's value text in a size.
//
// The bytes are hostile: counts below 0, or more strings than the bytes left
// could hold (each at least its length prefix, reckoned in 64 bits before
// anything is allocated), a short or damaged file, give an empty library,
// never part of one; IsDamaged then says so.
#pragma once

#include "platform/Types.h"

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class CRuleEntry {
public:
    std::string m_strRule;
    std::string m_strSize;
    std::string m_strValue;
    bool operator==(const CRuleEntry&) const = default;
};

// What GetValue answers for a pair the library does not hold.
inline constexpr const char* kRuleValueError = "Error!!";

// Largest rule library read (a chart of thousands of sizes and rules is far below it).
inline constexpr unsigned long long kMaxRuleLibraryBytes = 64ull << 20;

class CRuleLibrary {
public:
    // Reads the file at path when IsValidFile holds; else empty.
    explicit CRuleLibrary(const std::string& path);
    // The library the bytes hold (the path only names it).
    CRuleLibrary(const std::string& path, const std::vector<BYTE>& bytes);

    // Exact names: case counts.
    bool HasRule(const std::string& name) const;
    bool HasSize(const std::string& name) const;
    // The first entry's value for the pair; kRuleValueError when the size or
    // the rule is not in the library or no entry has the pair.
    std::string GetValue(const std::string& size, const std::string& rule) const;
    // The path names a regular file whose name ends exactly in ".srl".
    bool IsValidFile() const;
    const std::string& GetPath() const { return m_strPath; }
    // A valid file whose bytes could not be read whole: the library is empty.
    bool IsDamaged() const { return m_bDamaged; }

    const std::vector<std::string>& GetSizeNames() const { return m_sizes; }
    const std::vector<std::string>& GetRuleNames() const { return m_rules; }
    const std::vector<CRuleEntry>& GetEntries() const { return m_entries; }

private:
    void Parse(const std::vector<BYTE>& bytes);

    std::string m_strPath;
    std::vector<std::string> m_rules;
    std::vector<std::string> m_sizes;
    std::vector<CRuleEntry> m_entries;
    // Each name's first index: the entries come size by size, so the first
    // entry of a pair is the first size of its name times the rule count
    // plus the first rule of its name.
    std::unordered_map<std::string, std::size_t> m_firstSize, m_firstRule;
    bool m_bDamaged = false;
};
