// How a user reaches a command in a fresh profile: the items of the main
// menu that carry it (by their popup path, as the menu shows it), the
// windows' own menus (the size table's, the length boxes'), its keys,
// and the fixed toolbars that hold it, as a group's button or inside a
// group's fly-out. The custom toolbars and the right-button tool panel are the
// user's to fill ("Custombar.dat"), so they count for nothing here.
// A menu twin of a toolbar tool (same tool, remembered as that command) is
// reached by its toolbar command's roads.
//
// The command table (vl-commands) prints each command's roads, and a test
// names every tool command and frame switch that has none.
#pragma once

#include "platform/ResourceStrings.h"
#include "platform/Types.h"

#include <map>
#include <string>
#include <vector>

class CLanguageLibrary;

struct CCommandRoads {
    std::vector<std::string> m_menus;  // "View > Show reference lines"
    std::vector<std::string> m_keys;   // "Ctrl+F7"
    std::vector<std::string> m_bars;   // "Design toolbar", "Design toolbar (fly-out)"
    UINT m_nTwinOf = 0;                // the toolbar command a menu twin follows

    bool IsEmpty() const { return m_menus.empty() && m_keys.empty() && m_bars.empty(); }
};

class CCommandRoadMap {
public:
    // The menus and keys of the library's main menu and accelerators, the
    // bar titles in its language.
    explicit CCommandRoadMap(const CLanguageLibrary& library);

    // The command's own roads; a twin's are its toolbar command's.
    CCommandRoads Of(UINT id) const;
    // True when the command (or the command it twins) has any road.
    bool IsReachable(UINT id) const;

private:
    std::map<UINT, CCommandRoads> m_roads;
};

