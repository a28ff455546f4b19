// A toolbar whose every button stands for a group of tools: the button shows
// the group's first tool (with a corner mark when the group holds more), and
// resting the pointer on it, right-clicking it, or clicking it while its tool
// is current opens the group's popup beside it, on the side away from the
// bar's docking edge. Buttons are the commands' shared actions, so the menu,
// the keys, the bars, the popups and the panel show one state per command.
// In demonstration mode a press on any button (disabled ones too) starts the
// command's help video instead, and the bars show the video cursor.
#pragma once

#include "widgets/ToolGroupPopup.h"

#include "platform/Types.h"

#include <QToolBar>

#include <functional>
#include <map>
#include <vector>

class QToolButton;

class CFlyoutToolBar : public QToolBar, public CToolGroupOwner {
public:
    // The shared action of a command; the icon of a group button (marked).
    using ActionLookup = std::function<QAction*(UINT)>;
    using IconLookup = std::function<QIcon(UINT)>;

    CFlyoutToolBar(const QString& title, ActionLookup actions, IconLookup markedIcons, QWidget* parent);
    ~CFlyoutToolBar() override;

    // The buttons as loaded, in order (0: a blank button); the groups lay
    // the tools out group after group in the order of registration.
    void SetCommands(const std::vector<UINT>& commands) { m_arrCommands = commands; }
    const std::vector<UINT>& GetCommands() const { return m_arrCommands; }
    void AddToGroup(int group, UINT id);
    void ClearGroups() { m_groups.clear(); }
    // The last group holding the command, -1 for none.
    int FindGroup(UINT id) const;
    bool IsGroupHead(UINT id) const;
    int FindButton(UINT id) const;
    int GetGroupCount() const { return int(m_groups.size()); }
    const std::vector<UINT>& GetGroup(int i) const { return m_groups[std::size_t(i)]; }
    // One button per group, showing its first tool; without registered
    // groups every loaded command is a group of its own.
    void BuildGroups();
    // Opens the popup of m_nCurCommand's group (a group of one opens none).
    void ShowFlyout();
    // 1 row to the left (docked right), 2 row to the right (left), 3 column
    // upwards (bottom), 4 column downwards (top); floating by the bar's
    // shape and where it lies in the main window.
    int OpeningSide() const;
    CToolGroupPopup* GetPopup(int group) const;
    QToolButton* ButtonAt(int i) const;
    QToolButton* ButtonForCommand(UINT id) const;
    int GetButtonCount() const { return int(m_buttons.size()); }
    void OnPopupLeft() override;
    // The bar and its popups in the toolbar colour.
    void SetBarColor(const QColor& color);
    // The cursor every bar shows while the demonstration mode is on (the
    // program's cursor 919); without one the bars keep the base cursor.
    static void SetVideoCursor(const QCursor& cursor);
    // Every bar shows the cursor of the mode as it is now: called when the
    // mode is switched and when a press on a button ends it.
    static void ShowModeCursorOnEveryBar();

    UINT m_nCurCommand = 0;
    int m_nOpenGroup = -1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The widget of group i's button; a derived bar puts other widgets in
    // some places.
    virtual QWidget* MakeButton(int group, UINT head);
    QWidget* WidgetAt(int i) const { return i >= 0 && i < GetButtonCount() ? m_buttons[std::size_t(i)] : nullptr; }
    QAction* WidgetActionAt(int i) const { return m_buttonActions[std::size_t(i)]; }
    // The shared action of a command (its texts), null without one.
    QAction* CommandAction(UINT id) const { return m_fnAction ? m_fnAction(id) : nullptr; }

private:
    void HidePopups();
    void ShowModeCursor();
    void OnButtonPointer(QWidget* button, QEvent* event, bool* eat);

    ActionLookup m_fnAction;
    IconLookup m_fnMarkedIcon;
    std::vector<UINT> m_arrCommands;
    std::vector<std::vector<UINT>> m_groups;
    std::vector<QWidget*> m_buttons;
    std::vector<QAction*> m_buttonActions;
    std::map<int, CToolGroupPopup*> m_popups;
    UINT m_nCheckedAtPress = 0;
};
