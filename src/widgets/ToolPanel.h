// The floating tool panel the right button shows at the cursor: a popup
// window of tool buttons from the first user-defined command list, in rows
// of about the square root of the list's length. It holds the mouse while it
// shows; Esc or a click outside closes it, a click on a button closes it and
// runs the button's command.
#pragma once

#include "platform/Types.h"

#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QToolButton;

class CToolPanel : public QWidget {
public:
    // Whether a command may have a button, and the text it shows.
    using CommandFilter = std::function<bool(UINT)>;
    using CommandText = std::function<std::string(UINT)>;
    using CommandRunner = std::function<void(UINT)>;

    CToolPanel(CommandFilter allowed, CommandText text, CommandRunner run, QWidget* parent = nullptr);

    // Lays the panel out for a command list: c = round(sqrt(n)) columns and
    // ceil(n / c) rows of 35 x 30 buttons, the window 35c + 12 by 30r + 12,
    // n counting the whole list; commands the filter refuses get no button.
    // False (and nothing to show) for an empty list.
    bool Build(const std::vector<UINT>& commands);
    bool IsBuilt() const { return m_nColumns > 0; }
    int GetColumns() const { return m_nColumns; }
    const std::vector<QToolButton*>& GetButtons() const { return m_buttons; }
    // Shows the panel with its top-left corner at a screen point.
    void ShowAt(const QPoint& screen);

private:
    CommandFilter m_fnAllowed;
    CommandText m_fnText;
    CommandRunner m_fnRun;
    std::vector<QToolButton*> m_buttons;
    int m_nColumns = 0;
};
