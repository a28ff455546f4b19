/*
 * Keeps the two replaceable backends for pop-up menus and the colour dialog, and builds menu
 * entries from resources. Callers fetch a backend through the getters, which fall back to a
 * built-in object that declines everything, so they need no null test. The scripted backend logs
 * each request before it answers.
 */
#include "platform/PopupMenu.h"

#include "platform/ResourceStrings.h"

namespace {

class CDismissingPopups : public CPopupMenuRunner, public CColorChooser {
public:
    UINT TrackPopupMenu(const std::vector<CPopupMenuEntry>&, CPoint, void*) override { return 0; }
    bool ChooseColor(COLORREF, COLORREF*, void*) override { return false; }
};

CDismissingPopups g_dismissingPopups;
// Null means that nothing is installed; passing null to a setter brings the fallback back.
CPopupMenuRunner* g_pPopupMenuRunner = nullptr;
CColorChooser* g_pColorChooser = nullptr;

}  // namespace

CPopupMenuRunner& GetPopupMenuRunner() { return g_pPopupMenuRunner ? *g_pPopupMenuRunner : g_dismissingPopups; }

CPopupMenuRunner* SetPopupMenuRunner(CPopupMenuRunner* runner) {
    CPopupMenuRunner* previous = g_pPopupMenuRunner;
    g_pPopupMenuRunner = runner;
    return previous;
}

CColorChooser& GetColorChooser() { return g_pColorChooser ? *g_pColorChooser : g_dismissingPopups; }

CColorChooser* SetColorChooser(CColorChooser* chooser) {
    CColorChooser* previous = g_pColorChooser;
    g_pColorChooser = chooser;
    return previous;
}

UINT CScriptedPopups::TrackPopupMenu(const std::vector<CPopupMenuEntry>& entries, CPoint screen, void*) {
    m_menus.push_back(entries);
    m_menuPoints.push_back(screen);
    // A greyed entry cannot be chosen: the menu is dismissed instead.
    for (const CPopupMenuEntry& entry : entries)
        if (entry.m_nId == m_nAnswer && entry.m_bGrayed) return 0;
    // The answer is returned even if no entry carries that id, so a test has to set one that fits
    // the menu.
    return m_nAnswer;
}

bool CScriptedPopups::ChooseColor(COLORREF initial, COLORREF* chosen, void*) {
    m_colorRequests.push_back(initial);
    if (!m_bColorOk) return false;
    if (chosen) *chosen = m_clrAnswer;
    return true;
}

std::vector<CPopupMenuEntry> LoadResPopupEntries(UINT menuId, int popup) {
    std::vector<CPopupMenuEntry> entries;
    const std::vector<CMenuEntry>* menu = LoadResMenu(menuId);
    if (!menu) return entries;
    int index = 0;
    for (const CMenuEntry& top : *menu) {
        // The index advances only on pop-ups, because the kind is tested first. In a menu of a
        // command, pop-up A and pop-up B, popup 1 is B.
        if (top.m_kind != CMenuEntry::Popup || index++ != popup) continue;
        for (const CMenuEntry& entry : top.m_children) {
            // Nested pop-ups match neither branch and are left out of the list.
            if (entry.m_kind == CMenuEntry::Separator) entries.push_back({0, ""});
            else if (entry.m_kind == CMenuEntry::Command) entries.push_back({entry.m_nId, entry.m_strText});
        }
        break;
    }
    return entries;
}
