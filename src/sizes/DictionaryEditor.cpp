/*
 * Holds one category's entries as editable text and writes them back when another category takes
 * their place. Begin has to come first, because it sets the extension that later reads and writes
 * use. Load replaces the text without saving it, so Select and New save beforehand, while Delete
 * drops the text together with its file.
 */
#include "sizes/DictionaryEditor.h"

#include "platform/Text.h"
#include "settings/FileSettings.h"
#include "sizes/Dictionary.h"
#include "sizes/SizeStrings.h"

#include <algorithm>

namespace {

bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() && EqualNoCase(std::string_view(text).substr(0, prefix.size()), prefix);
}

}  // namespace

void CDictionaryEditor::Begin(const std::string& extension, const std::string& current) {
    m_strExtension = extension;
    m_categories = DictCategories(extension);
    int found = -1;
    const int n = static_cast<int>(m_categories.size());
    // The search starts at the second entry and wraps: with three categories the order is 1, 2, 0,
    // and the first match ends it.
    for (int k = 1; k <= n && found < 0; ++k)
        if (StartsWithNoCase(m_categories[static_cast<std::size_t>(k % n)], current)) found = k % n;
    Load(found >= 0 ? found : (n > 0 ? 0 : -1));
}

void CDictionaryEditor::Load(int index) {
    m_strEntries.clear();
    m_nSelection = index;
    if (index < 0 || index >= static_cast<int>(m_categories.size())) return;
    m_strCategory = m_categories[static_cast<std::size_t>(index)];
    m_strEntries = JoinDictEntries(ReadDictCategory(m_strExtension, m_strCategory));
}

bool CDictionaryEditor::Save(std::string* error) {
    if (m_categories.empty()) return true;
    return WriteDictCategory(m_strExtension, m_strCategory, EditorEntries(m_strEntries), error);
}

bool CDictionaryEditor::Select(int index, std::string* error) {
    // Load overwrites the text, so the save comes first. A failed save is reported, but the switch
    // happens all the same.
    const bool saved = Save(error);
    Load(index);
    return saved;
}

UINT CDictionaryEditor::CheckNewName(const std::string& name) const {
    const std::string trimmed(TrimChars(name, " \t\r\n"));
    if (trimmed.empty()) return IDS_DICT_NAME_EMPTY;
    if (std::find(m_categories.begin(), m_categories.end(), trimmed) != m_categories.end()) return IDS_DICT_NAME_EXISTS;
    if (!IsSafeDictionaryName(trimmed)) return IDS_DICT_NAME_UNSAFE;
    return 0;
}

bool CDictionaryEditor::New(const std::string& name, std::string* error) {
    const bool saved = Save(error);
    m_strCategory = std::string(TrimChars(name, " \t\r\n"));
    m_strEntries.clear();
    m_categories.push_back(m_strCategory);
    m_nSelection = static_cast<int>(m_categories.size()) - 1;
    return saved;
}

bool CDictionaryEditor::SaveAs(const std::string& name, std::string* error) {
    // m_strEntries stays as it is, so the Save below writes the shown text under the new name.
    m_strCategory = std::string(TrimChars(name, " \t\r\n"));
    m_categories.push_back(m_strCategory);
    m_nSelection = static_cast<int>(m_categories.size()) - 1;
    return Save(error);
}

void CDictionaryEditor::Delete() {
    if (m_nSelection < 0 || m_nSelection >= static_cast<int>(m_categories.size())) return;
    DeleteDictCategory(m_strExtension, m_strCategory);
    m_categories.erase(m_categories.begin() + m_nSelection);
    // The following category moves into the freed place. Deleting index 2 of three shows 1, and
    // deleting the sole category gives -1, for which Load just clears the text.
    const int next = std::min(m_nSelection, static_cast<int>(m_categories.size()) - 1);
    Load(next);
}

bool CDictionaryEditor::Ok(std::string* error) { return Save(error); }
