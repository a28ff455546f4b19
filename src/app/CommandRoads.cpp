/*
 * Builds a map from command id to the ways a user can reach that command, and answers queries from
 * it. The constructor fills the map once from the main menu, the windows' own menus, the
 * accelerators and the fixed toolbars; nothing changes it later. Of looks a command up and, for a
 * menu twin, joins the toolbar command's roads with the twin's own menus and keys. IsReachable
 * asks Of whether anything was found.
 */
#include "app/CommandRoads.h"

#include "app/LanguageLibrary.h"
#include "settings/FixedToolBars.h"
#include "tools/ToolCatalog.h"

namespace {

// Walks the menu depth first and carries the path down: under "View", the item "Show reference
// lines" is recorded as "View > Show reference lines". Entries that are neither pop-ups nor
// commands add nothing.
void AddMenuRoads(const std::vector<CMenuEntry>& entries, const std::string& path,
                  std::map<UINT, CCommandRoads>* roads) {
    for (const CMenuEntry& entry : entries) {
        const std::string shown = ShownMenuText(entry.m_strText);
        const std::string here = path.empty() ? shown : path + " > " + shown;
        if (entry.m_kind == CMenuEntry::Popup) AddMenuRoads(entry.m_children, here, roads);
        else if (entry.m_kind == CMenuEntry::Command) (*roads)[entry.m_nId].m_menus.push_back(here);
    }
}

// The windows' own menus and where they are opened; a menu of several
// pop-ups shows one of them by the window's state (the length menu by the
// unit and precision), so each of its pop-ups has its own road.
struct SWindowMenuRoad {
    UINT menu;
    int popup;  // -1: all of the menu's pop-ups
    const char* road;
};
// The second number counts only the menu's top-level pop-ups, from 0, so reordering them in menu
// 904 would put the wrong text on their commands.
const SWindowMenuRoad kWindowMenuRoads[] = {
    {125, -1, "Size table: right click on a group, size name or measurement"},
    {178, -1, "Size table: right click on a value"},
    {241, -1, "Point-grading bar: >> beside the X axis angle (with Angle grading on)"},
    {873, -1, "Automatic pattern making: right click on a size name"},
    {875, -1, "Point-grading table: right click on the size column"},
    {904, 0, "Length box or cell: right click (inches in sixteenths)"},
    {904, 1, "Length box or cell: right click (decimal units)"},
    {904, 2, "Length box or cell: right click (inches in halves to eighths)"},
    {904, 3, "Length box or cell: right click (inches in thirty-seconds)"},
};

// Records where the menu is opened, not the item's path in it, so commands in nested pop-ups get
// the same road text.
void AddWindowMenuRoad(const std::vector<CMenuEntry>& entries, const std::string& road,
                       std::map<UINT, CCommandRoads>* roads) {
    for (const CMenuEntry& entry : entries) {
        if (entry.m_kind == CMenuEntry::Popup) AddWindowMenuRoad(entry.m_children, road, roads);
        else if (entry.m_kind == CMenuEntry::Command) (*roads)[entry.m_nId].m_menus.push_back(road);
    }
}

}  // namespace

CCommandRoadMap::CCommandRoadMap(const CLanguageLibrary& library) {
    if (const std::vector<CMenuEntry>* menu = library.FindMenu(IDR_MAINFRAME)) AddMenuRoads(*menu, "", &m_roads);
    for (const SWindowMenuRoad& window : kWindowMenuRoads) {
        const std::vector<CMenuEntry>* menu = library.FindMenu(window.menu);
        if (!menu) continue;
        int popup = 0;
        for (const CMenuEntry& entry : *menu) {
            // Other top-level entries are passed over before the counter moves, so they do not
            // shift the pop-up numbers used in kWindowMenuRoads.
            if (entry.m_kind != CMenuEntry::Popup) continue;
            if (window.popup < 0 || window.popup == popup) AddWindowMenuRoad(entry.m_children, window.road, &m_roads);
            ++popup;
        }
    }
    if (const std::vector<CAccelEntry>* keys = library.FindAccelerators(IDR_MAINFRAME))
        for (const CAccelEntry& entry : *keys) m_roads[entry.m_wCmd].m_keys.push_back(AccelKeyName(entry));
    for (int i = 0; i < kFixedToolBarCount; ++i) {
        const CFixedToolBar& bar = FixedToolBar(EFixedToolBar(i));
        const std::string title = library.LoadString(bar.m_nTitleId);
        // A group's first command is its button and the rest sit in its fly-out: for the title
        // "Design toolbar", the second command gets "Design toolbar (fly-out)".
        for (const std::vector<UINT>& group : bar.m_groups)
            for (std::size_t k = 0; k < group.size(); ++k)
                m_roads[group[k]].m_bars.push_back(k == 0 ? title : title + " (fly-out)");
    }
}

CCommandRoads CCommandRoadMap::Of(UINT id) const {
    const CToolCommand* row = GetToolCatalog().Find(id);
    // A catalog row with a nonzero stored id marks a twin; 0 means the command stands for itself.
    const UINT twin = row && row->m_nStoredId ? row->m_nStoredId : 0;
    const auto it = m_roads.find(twin ? twin : id);
    // Works on a copy, so joining a twin's roads below leaves the map as built. An unknown id
    // gives empty roads.
    CCommandRoads roads = it == m_roads.end() ? CCommandRoads() : it->second;
    if (twin) {
        // A twin's own menu items and keys count as well.
        if (const auto own = m_roads.find(id); own != m_roads.end()) {
            // The twin's own entries follow the toolbar command's. Its bars are not joined in; the
            // bars shown are those of the toolbar command.
            roads.m_menus.insert(roads.m_menus.end(), own->second.m_menus.begin(), own->second.m_menus.end());
            roads.m_keys.insert(roads.m_keys.end(), own->second.m_keys.begin(), own->second.m_keys.end());
        }
        roads.m_nTwinOf = twin;
    }
    return roads;
}

// IsEmpty does not look at m_nTwinOf, so a twin counts as reachable only if some menu, key or bar
// was found.
bool CCommandRoadMap::IsReachable(UINT id) const { return !Of(id).IsEmpty(); }
