// Pop-up menus and the colour dialog that controls open without a window of
// their own: callers describe the menu as entries and get the chosen command
// back. The program installs the Qt backends (QtPopupMenu.cpp); tests install
// a scripted chooser that records what was shown and answers a command.
#pragma once

#include "platform/Types.h"

#include <string>
#include <vector>

struct CPopupMenuEntry {
    UINT m_nId = 0;  // 0: a separator
    std::string m_strText;
    UINT m_nBitmap = 0;  // the picture beside the text (a registered bitmap id), 0: none
    bool m_bGrayed = false;  // shown but cannot be chosen
};

// The commands and separators of one pop-up of a menu in the language
// library (pop-ups counted from 0 in menu order), the texts as they stand;
// empty when the menu or the pop-up is missing.
std::vector<CPopupMenuEntry> LoadResPopupEntries(UINT menuId, int popup);

class CPopupMenuRunner {
public:
    virtual ~CPopupMenuRunner() = default;
    // Shows the entries at a screen point (right-button tracking) and returns
    // the command chosen, 0 when the menu was dismissed. 'owner' is the
    // window the menu belongs to (a QWidget* in the program), may be null.
    virtual UINT TrackPopupMenu(const std::vector<CPopupMenuEntry>& entries, CPoint screen, void* owner) = 0;
};

class CColorChooser {
public:
    virtual ~CColorChooser() = default;
    // The colour dialog opened fully on 'initial'; true and the colour on OK.
    virtual bool ChooseColor(COLORREF initial, COLORREF* chosen, void* owner) = 0;
};

// The program-wide runners. Without one installed a menu is dismissed and
// the colour dialog cancelled. The setters return the previous one; the
// caller keeps ownership.
CPopupMenuRunner& GetPopupMenuRunner();
CPopupMenuRunner* SetPopupMenuRunner(CPopupMenuRunner* runner);
CColorChooser& GetColorChooser();
CColorChooser* SetColorChooser(CColorChooser* chooser);

// A test's runner: records every menu and colour request and answers from
// the values set beforehand.
class CScriptedPopups : public CPopupMenuRunner, public CColorChooser {
public:
    UINT TrackPopupMenu(const std::vector<CPopupMenuEntry>& entries, CPoint screen, void* owner) override;
    bool ChooseColor(COLORREF initial, COLORREF* chosen, void* owner) override;

    UINT m_nAnswer = 0;                            // the command the next menus choose (0 when greyed)
    bool m_bColorOk = false;                       // whether the colour dialog answers OK
    COLORREF m_clrAnswer = 0;                      // and with which colour
    std::vector<std::vector<CPopupMenuEntry>> m_menus;  // every menu shown
    std::vector<CPoint> m_menuPoints;
    std::vector<COLORREF> m_colorRequests;         // initial colour of every dialog
};

// Installs both of a scripted runner for a scope.
class CPopupsScope {
public:
    explicit CPopupsScope(CScriptedPopups* popups)
        : m_pMenu(SetPopupMenuRunner(popups)), m_pColor(SetColorChooser(popups)) {}
    ~CPopupsScope() {
        SetPopupMenuRunner(m_pMenu);
        SetColorChooser(m_pColor);
    }
    CPopupsScope(const CPopupsScope&) = delete;
    CPopupsScope& operator=(const CPopupsScope&) = delete;

private:
    CPopupMenuRunner* m_pMenu;
    CColorChooser* m_pColor;
};
