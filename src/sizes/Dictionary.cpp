/*
 * Keeps named word lists as GBK text files, one entry per line, and hands them out as UTF-8. The
 * extension, .d00 and up, selects a slot in g_DictionaryNames that holds the current category, and
 * category plus extension is the file name. Reading a slot's current list first makes sure that
 * its category exists, which may change the slot. Category names are checked before they become
 * part of a path. The grade step values come from a file read with the same line splitter.
 */
#include "sizes/Dictionary.h"

#include "platform/AppFolders.h"
#include "platform/Text.h"
#include "settings/FileSettings.h"
#include "sizes/SizeDataFiles.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <set>
#include <unistd.h>

namespace {

constexpr std::string_view kDictBlanks = " \t\r\n\v\f";
// A category file is a text list of at most some thousand short lines.
constexpr ULONGLONG kMaxDictFileBytes = 64u << 20;

// Bytes of the GB18030 character that starts at bytes[i].
std::size_t GbkCharBytes(const std::string& bytes, std::size_t i) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    // A byte outside the lead range, or a lead byte at the very end, counts as one, so the result
    // is never 0 and the scan moves on.
    if (lead < 0x81 || lead == 0xFF || i + 1 >= bytes.size()) return 1;
    const auto next = static_cast<unsigned char>(bytes[i + 1]);
    // In GB18030 a digit as second byte marks a four-byte character; if the text ends before it is
    // complete, only one byte is taken.
    if (next >= 0x30 && next <= 0x39) return i + 3 < bytes.size() ? 4 : 1;
    return 2;
}

// The raw lines of a text, each cut into reads of at most kDictEntryReadBytes
// bytes that never split a character.
template <class Each>
void ForEachDictRead(const std::string& bytes, Each each) {
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t start = at;
        while (at < bytes.size()) {
            // Tested before the length limit, so a line exactly at the limit keeps its line feed
            // and leaves no extra empty read behind.
            if (bytes[at] == '\n') {
                ++at;
                break;
            }
            const std::size_t n = GbkCharBytes(bytes, at);
            // The limit must be at least 4, the longest character; otherwise a read could stay
            // empty and the loop would never advance.
            if (at + n - start > static_cast<std::size_t>(kDictEntryReadBytes)) break;
            at += n;
        }
        each(std::string_view(bytes).substr(start, at - start));
    }
}

std::string DictFileName(const std::string& extension, const std::string& category) {
    return category + extension;
}

bool SafeCategory(const std::string& category) {
    return !category.empty() && IsSafeDictionaryName(category);
}

// A folder that cannot be opened adds nothing. The set merges names found in both folders.
void AddCategoriesIn(const std::string& folder, const std::string& extension, std::set<std::string>* names) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        // A name must be longer than the extension, which keeps the subtraction below from
        // wrapping and the category from being empty.
        if (name.size() <= extension.size() || name[0] == '.') continue;
        if (name.compare(name.size() - extension.size(), extension.size(), extension) != 0) continue;
        names->insert(name.substr(0, name.size() - extension.size()));
    }
    ::closedir(dir);
}

}  // namespace

// Turns .d07 into 7 and anything malformed or beyond the table into -1. Callers test for that
// before indexing g_DictionaryNames.
int DictExtensionIndex(const std::string& extension) {
    if (extension.size() != 4 || extension[0] != '.' || extension[1] != 'd') return -1;
    const char tens = extension[2], ones = extension[3];
    if (tens < '0' || tens > '9' || ones < '0' || ones > '9') return -1;
    const int n = (tens - '0') * 10 + (ones - '0');
    return n < kDictionaryCount ? n : -1;
}

std::vector<std::string> ParseDictEntries(const std::string& bytes) {
    std::vector<std::string> entries;
    ForEachDictRead(bytes, [&](std::string_view read) {
        // Trimming the raw bytes cannot damage a character, since none of the blanks occurs as a
        // later byte of a GB18030 character.
        const std::string_view text = TrimChars(read, kDictBlanks);
        if (!text.empty()) entries.push_back(GbkToUtf8(text));
    });
    return entries;
}

std::string DictFileBytes(const std::vector<std::string>& entries) {
    std::string bytes;
    for (const std::string& entry : entries) {
        // Cut before conversion, so an overlong entry is shortened instead of spilling into a
        // second line.
        bytes += Utf8ToGbk(TruncateForGbk(entry, kDictEntryWriteBytes));
        bytes += "\r\n";
    }
    return bytes;
}

std::vector<std::string> DictCategories(const std::string& extension) {
    std::set<std::string> names;
    AddCategoriesIn(DataFilePath("Dict", ""), extension, &names);
    AddCategoriesIn(GetProgramFolder() + "Dict/", extension, &names);
    // The set is sorted, so the result is in byte order and free of duplicates.
    std::vector<std::string> out;
    for (const std::string& name : names)
        if (SafeCategory(name)) out.push_back(name);
    return out;
}

bool DictCategoryExists(const std::string& extension, const std::string& category) {
    if (!SafeCategory(category)) return false;
    return ::access(SizeFileReadPath("Dict", DictFileName(extension, category)).c_str(), F_OK) == 0;
}

void EnsureDictCategory(const std::string& extension) {
    const int n = DictExtensionIndex(extension);
    if (n < 0) return;
    std::string category = g_DictionaryNames[n];
    // A remembered name whose file is gone is dropped, and the first category found takes its
    // place. If there is none, the slot ends up empty.
    if (!category.empty() && !DictCategoryExists(extension, category)) category.clear();
    if (category.empty()) {
        const std::vector<std::string> found = DictCategories(extension);
        if (!found.empty()) category = found.front();
    }
    g_DictionaryNames[n] = category;
}

// A refused name, a failed read and an empty file all give an empty list, so callers cannot tell
// them apart.
std::vector<std::string> ReadDictCategory(const std::string& extension, const std::string& category) {
    if (!SafeCategory(category)) return {};
    std::vector<BYTE> bytes;
    if (!ReadSizeDataFile(SizeFileReadPath("Dict", DictFileName(extension, category)), &bytes, kMaxDictFileBytes))
        return {};
    return ParseDictEntries(std::string(bytes.begin(), bytes.end()));
}

bool WriteDictCategory(const std::string& extension, const std::string& category,
                       const std::vector<std::string>& entries, std::string* error) {
    if (!SafeCategory(category) || DictExtensionIndex(extension) < 0) {
        // For a refused name or extension the error text is just the category.
        if (error) *error = category;
        return false;
    }
    const std::string bytes = DictFileBytes(entries);
    return SaveSizeDataFile(SizeFileWritePath("Dict", DictFileName(extension, category)),
                            std::vector<BYTE>(bytes.begin(), bytes.end()), error);
}

// Removes only the file in the data folder; a category of the same name in the program folder is
// still listed. The slot is not touched here: EnsureDictCategory replaces a stale name at the next
// read.
bool DeleteDictCategory(const std::string& extension, const std::string& category) {
    if (!SafeCategory(category)) return false;
    return ::unlink(DataFilePath("Dict", DictFileName(extension, category)).c_str()) == 0;
}

std::vector<std::string> EntriesOfCurrent(const std::string& extension) {
    const int n = DictExtensionIndex(extension);
    if (n < 0) return {};
    EnsureDictCategory(extension);
    return ReadDictCategory(extension, g_DictionaryNames[n]);
}

std::vector<std::string> EntriesForCombo(const std::string& extension) {
    std::vector<std::string> entries = EntriesOfCurrent(extension);
    // Cuts from the back, so the entry SaveChosenFirst put in front survives.
    if (entries.size() > static_cast<std::size_t>(kMaxDictEntries) + 1) entries.resize(kMaxDictEntries + 1);
    return entries;
}

bool SaveChosenFirst(const std::string& extension, const std::vector<std::string>& entries,
                     const std::string& chosen, std::string* error) {
    const int n = DictExtensionIndex(extension);
    if (n < 0) return false;
    // Without a current category the list goes to one called new, which becomes the current one.
    if (g_DictionaryNames[n].empty()) g_DictionaryNames[n] = "new";
    std::vector<std::string> out;
    if (!chosen.empty()) out.push_back(chosen);
    // Moves the choice instead of repeating it: A, B, C with C chosen is written as C, A, B. With
    // an empty choice the order stays.
    for (const std::string& entry : entries)
        if (entry != chosen) out.push_back(entry);
    return WriteDictCategory(extension, g_DictionaryNames[n], out, error);
}

std::vector<std::string> EditorEntries(const std::string& text) {
    std::vector<std::string> entries;
    std::size_t at = 0;
    // The equal case handles a last line without a break; at then moves past the size and ends the
    // loop, also for an empty text.
    while (at <= text.size()) {
        std::size_t end = text.find_first_of("\r\n", at);
        if (end == std::string::npos) end = text.size();
        const std::string line(TrimChars(std::string_view(text).substr(at, end - at), kDictBlanks));
        if (!line.empty()) {
            // The last occurrence wins its place: A, B, A becomes B, A.
            std::erase(entries, line);
            entries.push_back(line);
        }
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
        at = end + 1;
    }
    // Drops the oldest lines at the front and keeps the last kMaxDictEntries.
    if (entries.size() > static_cast<std::size_t>(kMaxDictEntries))
        entries.erase(entries.begin(), entries.end() - kMaxDictEntries);
    return entries;
}

std::string JoinDictEntries(const std::vector<std::string>& entries) {
    std::string text;
    for (const std::string& entry : entries) {
        if (!text.empty()) text += "\r\n";
        text += entry;
    }
    return text;
}

std::vector<int> ParseGradeStepValues(const std::string& bytes) {
    std::vector<std::string> lines;
    // Blank lines are kept here, unlike in ParseDictEntries, because a value is found by its line
    // position.
    ForEachDictRead(bytes, [&](std::string_view read) { lines.emplace_back(TrimChars(read, kDictBlanks)); });
    std::vector<int> values;
    // Values stand on the second, fourth and every further even line, ten at most. Missing ones
    // are filled by position: after three values the fourth becomes 500 * 4 = 2000.
    for (std::size_t i = 1; i < lines.size() && values.size() < 10; i += 2) {
        errno = 0;
        const long long v = std::strtoll(lines[i].c_str(), nullptr, 10);
        // Clamped because long long is wider than int: 3000000000 becomes 2147483647. A line
        // without a leading number gives 0, not the default.
        values.push_back(static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)));
    }
    while (values.size() < 10) values.push_back(500 * static_cast<int>(values.size() + 1));
    return values;
}

std::vector<int> ReadGradeStepValues() {
    std::vector<BYTE> bytes;
    // The result is not needed: with no bytes the parser returns the defaults 500, 1000 and so on
    // up to 5000.
    ReadSizeDataFile(SizeFileReadPath("Dict/SDValue", "SDValue.d00"), &bytes, kMaxDictFileBytes);
    return ParseGradeStepValues(std::string(bytes.begin(), bytes.end()));
}
