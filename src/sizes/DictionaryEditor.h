// The dictionary editor without its window: the categories of one dictionary,
// the one shown, and its entries as one text; Save writes the shown category
// by the editors' rules before every switch. Its dialog shows these fields in
// a combo box and a multi-line edit box.
#pragma once

#include "platform/Types.h"

#include <string>
#include <vector>

class CDictionaryEditor {
public:
    // Lists the categories and shows the one found by a prefix search for
    // `current` (letter case ignored, from the second entry, wrapping), else
    // the first.
    void Begin(const std::string& extension, const std::string& current);

    const std::vector<std::string>& GetCategories() const { return m_categories; }
    int GetSelection() const { return m_nSelection; }
    const std::string& GetCategory() const { return m_strCategory; }
    // The entries text (CRLF between entries) as the edit box holds it.
    std::string m_strEntries;
    // The controls other than New are enabled only while a category exists.
    bool CanEdit() const { return !m_categories.empty(); }

    // Writes the shown category; false with the reason when it cannot be
    // written (the editor reports it; the entries stay).
    bool Save(std::string* error = nullptr);
    // Saves the shown category, then shows another.
    bool Select(int index, std::string* error = nullptr);
    // The name dialog's check: 0 when the trimmed name may be used, else the
    // message id (no name, name exists).
    UINT CheckNewName(const std::string& name) const;
    // New: saves the shown category and starts an empty one (its file is
    // written by the next Save). Save as: the shown entries under a new name;
    // the old file stays.
    bool New(const std::string& name, std::string* error = nullptr);
    bool SaveAs(const std::string& name, std::string* error = nullptr);
    // Deletes the shown category's file and shows its neighbour.
    void Delete();
    // OK: saves when a category is shown; the caller makes it current.
    bool Ok(std::string* error = nullptr);

private:
    void Load(int index);

    std::string m_strExtension;
    std::vector<std::string> m_categories;
    int m_nSelection = -1;
    std::string m_strCategory;
};
