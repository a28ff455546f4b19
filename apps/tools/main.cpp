// vl-commands: prints the Markdown table of every command of the design
// program (docs/commands.md), one row per id of settings/CommandIds.h: its
// name and number, its English and Chinese menu texts (for a command on no
// menu, the tooltip of its string), its keys, the fixed toolbars it is on,
// and whether it is built. It opens no window: the tool families register as
// the program registers them, and the texts and keys come from the two
// language files named on the command line.
//
// A tool command is built when its tool has a factory. Any other command is
// built when the frame handles it (CMainFrame::HandlesCommand, the same
// dispatch that leaves every other command disabled), when it is a place of
// the quick toolbar's boxes, or when it is an item of a window's own pop-up
// menu (the size table, the grade bar, the length edits), which that window
// runs.
#include "app/LanguageLibrary.h"
#include "app/MainFrame.h"
#include "app/ToolFamilies.h"
#include "digitize/photo/OPRWnd.h"
#include "settings/CommandIds.h"
#include "settings/FixedToolBars.h"
#include "tools/ToolCatalog.h"
#include "widgets/QuickToolBar.h"

#include <cstdio>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

struct CCommandName {
    UINT m_nId;
    const char* m_pszName;
};

// Every command id with its name, in the header's order.
const CCommandName kCommandNames[] = {
#include "CommandNames.inc"
};

// A menu text as the menu shows it: no key after the tab, no mnemonic.
std::string ShownText(std::string text) {
    if (const std::size_t tab = text.find('\t'); tab != std::string::npos) text.resize(tab);
    std::string shown;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // "(&F)" goes whole, a lone "&" marks the next letter, "&&" is one "&".
        if (text[i] == '(' && i + 3 < text.size() && text[i + 1] == '&' && text[i + 3] == ')') {
            i += 3;
            continue;
        }
        if (text[i] == '&') {
            if (i + 1 < text.size() && text[i + 1] == '&') shown += '&', ++i;
            continue;
        }
        shown += text[i];
    }
    while (!shown.empty() && shown.back() == ' ') shown.pop_back();
    return shown;
}

// A cell of the table: the bars of the text escaped, line breaks as blanks.
std::string Cell(const std::string& text) {
    std::string cell;
    for (char c : text) {
        if (c == '|') cell += "\\|";
        else if (c == '\n') cell += ' ';
        else cell += c;
    }
    return cell;
}

struct CLanguageTexts {
    std::map<UINT, std::string> m_menuText;  // the first item of each command
    std::set<UINT> m_popupCommands;          // items of the windows' own menus
    std::map<UINT, std::vector<std::string>> m_keys;
    const CLanguageLibrary* m_pLibrary = nullptr;

    void AddItems(const std::vector<CMenuEntry>& entries, bool popupMenu) {
        for (const CMenuEntry& entry : entries) {
            if (entry.m_kind == CMenuEntry::Popup) AddItems(entry.m_children, popupMenu);
            if (entry.m_kind != CMenuEntry::Command) continue;
            m_menuText.emplace(entry.m_nId, ShownText(entry.m_strText));
            if (popupMenu) m_popupCommands.insert(entry.m_nId);
        }
    }

    void Read(const CLanguageLibrary& library) {
        m_pLibrary = &library;
        for (const auto& [menu, entries] : library.Menus()) AddItems(entries, menu != IDR_MAINFRAME);
        if (const std::vector<CAccelEntry>* table = library.FindAccelerators(IDR_MAINFRAME))
            for (const CAccelEntry& entry : *table) m_keys[entry.m_wCmd].push_back(AccelKeyName(entry));
    }

    // The menu text, else the tooltip of the command's string, else nothing.
    std::string Text(UINT id) const {
        if (const auto it = m_menuText.find(id); it != m_menuText.end()) return it->second;
        const std::string* text = m_pLibrary->FindString(id);
        if (!text) return std::string();
        const std::size_t br = text->find('\n');
        return br == std::string::npos ? *text : text->substr(br + 1);
    }
};

std::string Joined(const std::vector<std::string>& parts) {
    std::string joined;
    for (const std::string& part : parts) joined += (joined.empty() ? "" : ", ") + part;
    return joined;
}

bool IsBuilt(UINT id, const CLanguageTexts& english) {
    const CToolCatalog& catalog = GetToolCatalog();
    if (const std::optional<CToolSwitch> change = catalog.SwitchFor(id)) {
        const CToolCommand* owner = catalog.Find(change->m_nToolCmd);
        return owner && owner->m_pMake;
    }
    // The photo dialog runs its tool bar's commands itself.
    if (const int photo = PhotoCommandBuilt(id); photo >= 0) return photo == 1;
    return CMainFrame::HandlesCommand(id) || CQuickToolBar::ControlIndex(id) >= 0 ||
           english.m_popupCommands.count(id) > 0;
}

bool Load(const char* path, CLanguageLibrary* library) {
    std::string error;
    if (library->LoadFile(path, &error)) return true;
    std::fprintf(stderr, "vl-commands: %s: %s\n", path, error.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: vl-commands ENGLISH.LAN CHINESE.LAN > docs/commands.md\n");
        return 2;
    }
    CLanguageLibrary englishLibrary, chineseLibrary;
    if (!Load(argv[1], &englishLibrary) || !Load(argv[2], &chineseLibrary)) return 1;
    CLanguageTexts english, chinese;
    english.Read(englishLibrary);
    chinese.Read(chineseLibrary);
    RegisterToolFamilies();

    std::map<UINT, std::vector<std::string>> bars;
    for (int i = 0; i < kFixedToolBarCount; ++i) {
        const CFixedToolBar& bar = FixedToolBar(EFixedToolBar(i));
        for (const std::vector<UINT>& group : bar.m_groups)
            for (UINT id : group) bars[id].push_back(englishLibrary.LoadString(bar.m_nTitleId));
    }
    std::map<UINT, const char*> commands;
    for (const CCommandName& row : kCommandNames) commands.emplace(row.m_nId, row.m_pszName);

    std::cout << "# The commands of the design program\n"
                 "Generated by `vl-commands resources/GTZ_En.LAN resources/GTZ_Chs.LAN` (apps/tools); "
                 "the command_table test fails when this file differs from its output.\n\n"
                 "| Command | Id | English | Chinese | Key | Toolbar | Built |\n"
                 "| --- | ---: | --- | --- | --- | --- | --- |\n";
    for (const auto& [id, name] : commands) {
        const auto keys = english.m_keys.find(id);
        const auto bar = bars.find(id);
        std::cout << "| " << name << " | " << id << " | " << Cell(english.Text(id)) << " | " << Cell(chinese.Text(id))
                  << " | " << (keys == english.m_keys.end() ? "" : Joined(keys->second)) << " | "
                  << (bar == bars.end() ? "" : Joined(bar->second)) << " | "
                  << (IsBuilt(id, english) ? "built" : "Not available yet") << " |\n";
    }
    return 0;
}
