// Dictionaries: lists of ready-made texts (style names, customers, fabrics,
// size and measurement names, ...) that dialogs offer so that recurring texts
// are picked instead of typed. Dictionary n (0-29) has any number of
// categories, one text file "Dict/<category>.dNN" each, and one current
// category, g_DictionaryNames[n] in config.dat.
//
// Files are GBK text with CRLF line ends. Reading takes at most 999 bytes per
// entry (the rest of a longer line is a further entry, cut on a character
// boundary), trims white space and skips empty entries. This part keeps no
// window: the dialogs hand their lists in and take them back.
#pragma once

#include <string>
#include <vector>

constexpr int kDictEntryReadBytes = 999;
constexpr int kDictEntryWriteBytes = 998;
constexpr int kMaxDictEntries = 1000;

// The dictionary number of an extension such as ".d07" (7); -1 for anything
// that is not ".d" and two digits.
int DictExtensionIndex(const std::string& extension);

// The entries of a dictionary file's bytes by the reading rules.
std::vector<std::string> ParseDictEntries(const std::string& bytes);
// The file's bytes for entries: each cut to 998 bytes, CRLF after each.
std::string DictFileBytes(const std::vector<std::string>& entries);

// The category names of a dictionary (the user's and the shipped ones), sorted.
std::vector<std::string> DictCategories(const std::string& extension);
// True when "Dict/<category><extension>" exists (the user's or the shipped one).
bool DictCategoryExists(const std::string& extension, const std::string& category);
// Makes the current category valid: a missing one falls back to the first
// category found, none to empty.
void EnsureDictCategory(const std::string& extension);
// The entries of one category (none for a missing file or an unsafe name).
std::vector<std::string> ReadDictCategory(const std::string& extension, const std::string& category);
// Writes one category; false with the reason when it cannot be written or the
// name is not a safe file name.
bool WriteDictCategory(const std::string& extension, const std::string& category,
                       const std::vector<std::string>& entries, std::string* error = nullptr);
bool DeleteDictCategory(const std::string& extension, const std::string& category);

// What a combo box shows of the current category: the entries in file order,
// ending once more than 1000 are taken (a combo list holds 1001 at most).
std::vector<std::string> EntriesForCombo(const std::string& extension);
// The same without a limit (drop-down lists of grids).
std::vector<std::string> EntriesOfCurrent(const std::string& extension);

// The list savers: the chosen text first (when not empty), then every other
// entry in order, written to the current category ("new" when none).
bool SaveChosenFirst(const std::string& extension, const std::vector<std::string>& entries,
                     const std::string& chosen, std::string* error = nullptr);

// The editors' rules for an entries text: lines trimmed, empty ones skipped, a
// text equal to a later one dropped, only the last 1000 kept.
std::vector<std::string> EditorEntries(const std::string& text);
// Entries joined by CRLF, as the editors show them.
std::string JoinDictEntries(const std::vector<std::string>& entries);

// The ten grade-step values of "Dict/SDValue/SDValue.d00" in 1/100 mm: pairs of
// lines (a use count, then the value), missing ones 500, 1000, ..., 5000.
std::vector<int> ReadGradeStepValues();
std::vector<int> ParseGradeStepValues(const std::string& bytes);
