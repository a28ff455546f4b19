// Interface texts by string id, and menus by menu id. Every text the user sees comes from the
// current language library; code below the application shell (model,
// settings, platform) asks for it here, and the shell installs its library
// as the source. Tests install a small table (CStringTable).
//
// Ids: the string table's own, plus 46000 to 46999 for texts of our own
// (46000-46099 files and documents, 46100-46199 readers of design files,
// 46200-46299 dialogs and data exchange, 46300-46399 model warnings,
// 46400-46499 settings and folders, 46500-46599 the shell, 46600-46699 the
// tool dialogs' views, 46700-46799 the plot dialogs' views).
#pragma once

#include "platform/Types.h"

#include <initializer_list>
#include <map>
#include <string>
#include <vector>

// One entry of a menu: a command, a separator, or a popup with its own entries.
struct CMenuEntry {
    enum Kind { Command, Separator, Popup };
    Kind m_kind = Command;
    UINT m_nId = 0;          // command id (Command only)
    std::string m_strText;   // "&" marks the mnemonic; "\t" starts the key text
    std::vector<CMenuEntry> m_children;  // Popup only
};

class CStringSource {
public:
    virtual ~CStringSource() = default;
    // The text of a string id, or null when the source has none.
    virtual const std::string* FindString(UINT id) const = 0;
    // The entries of a menu by its id, or null when the source has none.
    virtual const std::vector<CMenuEntry>* FindMenu(UINT) const { return nullptr; }
};

// Installs the program-wide source (null: none) and returns the previous one.
// The caller keeps ownership.
const CStringSource* SetStringSource(const CStringSource* source);
const CStringSource* GetStringSource();
// The texts asked for where the current source has none (the shell's
// built-in English, so that a file that lacks an id still shows a text).
void SetFallbackStringSource(const CStringSource* source);

// The text of a string id in the current source, else in the fallback;
// empty when neither has it.
std::string LoadResString(UINT id);
// A menu by id from the current source, else from the fallback; null when
// neither has it.
const std::vector<CMenuEntry>* LoadResMenu(UINT id);
// The text of a string id with %1 to %9 replaced by the values in order
// ("%%" is one '%'); a marker without a value stays as it is.
std::string FormatResString(UINT id, const std::vector<std::string>& args);
std::string FormatResText(const std::string& text, const std::vector<std::string>& args);
// A menu text or caption as it is shown where no key is underlined (a
// status tip, a window title): no key text after the tab, no mnemonic (the
// bracketed "(&F)" whole, a lone "&" dropped, "&&" as one "&").
std::string ShownMenuText(std::string text);

// A source held in a map: the tests' tables.
class CStringTable : public CStringSource {
public:
    CStringTable() = default;
    CStringTable(std::initializer_list<std::pair<const UINT, std::string>> entries) : m_strings(entries) {}
    const std::string* FindString(UINT id) const override;
    const std::vector<CMenuEntry>* FindMenu(UINT id) const override;
    void Set(UINT id, std::string text) { m_strings[id] = std::move(text); }
    void SetMenu(UINT id, std::vector<CMenuEntry> entries) { m_menus[id] = std::move(entries); }

private:
    std::map<UINT, std::string> m_strings;
    std::map<UINT, std::vector<CMenuEntry>> m_menus;
};

// Installs a source for a scope and puts the previous one back.
class CStringSourceScope {
public:
    explicit CStringSourceScope(const CStringSource* source) : m_pPrevious(SetStringSource(source)) {}
    ~CStringSourceScope() { SetStringSource(m_pPrevious); }
    CStringSourceScope(const CStringSourceScope&) = delete;
    CStringSourceScope& operator=(const CStringSourceScope&) = delete;

private:
    const CStringSource* m_pPrevious;
};
