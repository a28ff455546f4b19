/*
 * Runs a tool bar with one button per group of tools, where pointing at a button opens a strip
 * with the whole group over it. AddToGroup collects the groups and BuildGroups then makes the
 * buttons, so m_groups and m_buttons share one index. The bar filters its buttons' events:
 * OnButtonPointer stores the button's command in m_nCurCommand, and ShowFlyout finds the group
 * from it and opens the strip. In demo mode a left click starts a help video instead, and the bars
 * share one cursor for that mode.
 */
#include "widgets/FlyoutToolBar.h"

#include "widgets/HelpVideo.h"
#include "widgets/ToolImages.h"

#include <QAction>
#include <QMainWindow>
#include <QMouseEvent>
#include <QStatusTipEvent>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QToolButton>
#include <QWidgetAction>

#include <algorithm>
#include <optional>
#include <set>

namespace {

// Stays empty until SetVideoCursor is called; ShowModeCursor then leaves the normal cursor in
// place even in demo mode.
std::optional<QCursor>& VideoCursor() {
    static std::optional<QCursor> cursor;
    return cursor;
}

// The bars enter themselves in the constructor and leave in the destructor, so the set owns
// nothing and holds no pointer to a destroyed bar.
std::set<CFlyoutToolBar*>& EveryBar() {
    static std::set<CFlyoutToolBar*> bars;
    return bars;
}

// A group's button: its first tool's shared action, drawn with the marked
// picture when the group holds more tools.
class CFlyoutButton : public QToolButton {
public:
    // A null action leaves the button disabled but still in the row, which keeps the indexes of
    // the later buttons in step with their groups.
    CFlyoutButton(QAction* action, QIcon marked, QWidget* parent) : QToolButton(parent), m_marked(std::move(marked)) {
        setAutoRaise(true);
        setIconSize(QSize(kToolImageWidth, kToolImageHeight));
        setFixedSize(kToolButtonWidth, kToolButtonHeight);
        if (action) setDefaultAction(action);
        else setEnabled(false);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QStylePainter painter(this);
        QStyleOptionToolButton option;
        initStyleOption(&option);
        // The bar's pictures keep their size whatever the main window asks.
        option.iconSize = QSize(kToolImageWidth, kToolImageHeight);
        // The marked picture replaces the icon only while painting, so the shared action, and
        // whatever else shows it, keeps the plain one.
        if (!m_marked.isNull()) option.icon = m_marked;
        painter.drawComplexControl(QStyle::CC_ToolButton, option);
    }

private:
    QIcon m_marked;
};

}  // namespace

CFlyoutToolBar::CFlyoutToolBar(const QString& title, ActionLookup actions, IconLookup markedIcons, QWidget* parent)
    : QToolBar(title, parent), m_fnAction(std::move(actions)), m_fnMarkedIcon(std::move(markedIcons)) {
    setIconSize(QSize(kToolImageWidth, kToolImageHeight));
    EveryBar().insert(this);
    ShowModeCursor();
}

CFlyoutToolBar::~CFlyoutToolBar() {
    EveryBar().erase(this);
    // ShowFlyout made this bar the strips' owner; clearing that keeps them from pointing at a bar
    // that is being destroyed.
    for (auto& [group, popup] : m_popups) popup->Bar().SetOwner(nullptr);
}

// A number past the end also creates the empty groups before it: adding to group 3 of an empty bar
// makes groups 0 to 2 as well, and BuildGroups gives each a disabled button.
void CFlyoutToolBar::AddToGroup(int group, UINT id) {
    if (group < 0) return;
    if (std::size_t(group) >= m_groups.size()) m_groups.resize(std::size_t(group) + 1);
    m_groups[std::size_t(group)].push_back(id);
}

// The search runs on after a match, so a command listed in groups 1 and 4 yields 4; -1 means it is
// in none.
int CFlyoutToolBar::FindGroup(UINT id) const {
    int found = -1;
    for (std::size_t g = 0; g < m_groups.size(); ++g)
        if (std::find(m_groups[g].begin(), m_groups[g].end(), id) != m_groups[g].end()) found = int(g);
    return found;
}

bool CFlyoutToolBar::IsGroupHead(UINT id) const {
    const int g = FindGroup(id);
    return g >= 0 && m_groups[std::size_t(g)].size() >= 2 && m_groups[std::size_t(g)].front() == id;
}

// The index counts in m_arrCommands, which need not match the button's index once groups have been
// set up.
int CFlyoutToolBar::FindButton(UINT id) const {
    const auto it = std::find(m_arrCommands.begin(), m_arrCommands.end(), id);
    return it == m_arrCommands.end() ? -1 : int(it - m_arrCommands.begin());
}

// Can be called again after the groups change: it discards the buttons and strips of the previous
// call before making new ones.
void CFlyoutToolBar::BuildGroups() {
    HidePopups();
    for (QAction* action : m_buttonActions) {
        removeAction(action);
        // The action that addWidget returned owns its button, so deleting the action is enough;
        // m_buttons must be cleared along with it.
        delete action;  // with its button
    }
    m_buttonActions.clear();
    m_buttons.clear();
    for (auto& [group, popup] : m_popups) delete popup;
    m_popups.clear();
    m_nOpenGroup = -1;
    // Without groups, each command becomes a group of one, which has a button but no strip.
    if (m_groups.empty())
        for (std::size_t i = 0; i < m_arrCommands.size(); ++i) AddToGroup(int(i), m_arrCommands[i]);
    for (std::size_t g = 0; g < m_groups.size(); ++g) {
        const UINT head = m_groups[g].empty() ? 0 : m_groups[g].front();
        QWidget* button = MakeButton(int(g), head);
        button->setObjectName(QStringLiteral("b%1").arg(head));
        button->installEventFilter(this);
        // Without tracking, move events would reach the filter only while a mouse button is held
        // down.
        button->setMouseTracking(true);
        m_buttonActions.push_back(addWidget(button));
        m_buttons.push_back(button);
    }
}

// The marked picture is asked for only when the group has at least two tools; otherwise a null
// icon makes the button paint its action's own.
QWidget* CFlyoutToolBar::MakeButton(int, UINT head) {
    QAction* action = head ? m_fnAction(head) : nullptr;
    const QIcon marked = IsGroupHead(head) && m_fnMarkedIcon ? m_fnMarkedIcon(head) : QIcon();
    return new CFlyoutButton(action, marked, this);
}

QToolButton* CFlyoutToolBar::ButtonAt(int i) const {
    return qobject_cast<QToolButton*>(WidgetAt(i));
}

QToolButton* CFlyoutToolBar::ButtonForCommand(UINT id) const {
    // Both sizes bound the loop because groups can be added before BuildGroups has made their
    // buttons. Only a group's first tool matches; its other tools give null.
    for (std::size_t g = 0; g < m_groups.size() && g < m_buttons.size(); ++g)
        if (!m_groups[g].empty() && m_groups[g].front() == id) return qobject_cast<QToolButton*>(m_buttons[g]);
    return nullptr;
}

CToolGroupPopup* CFlyoutToolBar::GetPopup(int group) const {
    const auto it = m_popups.find(group);
    return it == m_popups.end() ? nullptr : it->second;
}

// A docked bar opens its strips away from its edge of the window. A floating one goes by its shape
// and its place over the window: with a window from 0 to 800 in height, a wide bar whose top is at
// 500 lies past 400 and opens upwards.
int CFlyoutToolBar::OpeningSide() const {
    auto* frame = qobject_cast<QMainWindow*>(parentWidget());
    if (!isFloating() && frame) {
        switch (frame->toolBarArea(const_cast<CFlyoutToolBar*>(this))) {
        case Qt::RightToolBarArea: return kPopupRowLeft;
        case Qt::LeftToolBarArea: return kPopupRowRight;
        case Qt::BottomToolBarArea: return kPopupColumnUp;
        default: return kPopupColumnDown;
        }
    }
    const QRect bar = frameGeometry();
    QRect client = frame ? QRect(frame->mapToGlobal(QPoint(0, 0)), frame->size()) : bar;
    if (bar.width() > bar.height())
        return bar.top() > client.top() + client.height() / 2 ? kPopupColumnUp : kPopupColumnDown;
    return bar.right() > client.left() + client.width() / 2 ? kPopupRowLeft : kPopupRowRight;
}

// Hidden strips stay in m_popups for the next opening, and m_nOpenGroup is left as it is.
void CFlyoutToolBar::HidePopups() {
    for (auto& [group, popup] : m_popups)
        if (popup->isVisible()) popup->hide();
}

void CFlyoutToolBar::ShowFlyout() {
    const int group = FindGroup(m_nCurCommand);
    // Another group's strip is hidden before the early returns, so moving to a button with a
    // single tool, or with none, closes it too.
    if (m_nOpenGroup >= 0 && m_nOpenGroup != group)
        if (CToolGroupPopup* open = GetPopup(m_nOpenGroup)) open->hide();
    if (group < 0) return;
    m_nOpenGroup = group;
    const std::vector<UINT>& tools = m_groups[std::size_t(group)];
    if (tools.size() < 2) return;
    QAbstractButton* button = ButtonAt(group);
    if (!button) return;
    const QRect pressed(button->mapToGlobal(QPoint(0, 0)), button->size());
    const int side = OpeningSide();
    // Each group's strip is created at its first opening and reused, but its side, buttons and
    // position are set every time, since the bar may have been moved meanwhile.
    CToolGroupPopup* popup = GetPopup(group);
    if (!popup) {
        popup = new CToolGroupPopup(side, pressed, this);
        popup->Bar().SetOwner(this);
        popup->setPalette(palette());
        m_popups[group] = popup;
    } else if (popup->GetSide() != side) {
        popup->hide();
    }
    popup->SetSide(side);
    // The group's first tool always lies on the pressed button: first in
    // the strip when it extends right or down, last when left or up.
    std::vector<QAction*> actions;
    for (UINT id : tools) actions.push_back(m_fnAction(id));
    // For tools A, B, C opening to the left, the strip holds C, B, A, so that A ends up at the
    // right, over the button.
    if (side == kPopupRowLeft || side == kPopupColumnUp) std::reverse(actions.begin(), actions.end());
    popup->Bar().SetButtons(actions);
    popup->Position(true, pressed);
    // It opens over the button the pointer rests on.
    popup->Bar().OpenedUnderPointer();
}

// The state is reset before the strips are hidden, so anything that hiding them sets off finds no
// group open.
void CFlyoutToolBar::OnPopupLeft() {
    m_nCurCommand = 0;
    m_nOpenGroup = -1;
    HidePopups();
}

void CFlyoutToolBar::SetVideoCursor(const QCursor& cursor) {
    VideoCursor() = cursor;
    ShowModeCursorOnEveryBar();
}

void CFlyoutToolBar::ShowModeCursorOnEveryBar() {
    for (CFlyoutToolBar* bar : EveryBar()) bar->ShowModeCursor();
}

// The mode is read only when this runs, so a change of g_DemoMode shows after
// ShowModeCursorOnEveryBar or when the pointer next enters a button.
void CFlyoutToolBar::ShowModeCursor() {
    // The buttons take the bar's cursor: they set none of their own.
    if (g_DemoMode && VideoCursor()) setCursor(*VideoCursor());
    else unsetCursor();
}

void CFlyoutToolBar::SetBarColor(const QColor& color) {
    QPalette pal = palette();
    pal.setColor(QPalette::Window, color);
    pal.setColor(QPalette::Button, color);
    setPalette(pal);
    setAutoFillBackground(true);
    // Strips that exist already are recoloured here; later ones take the bar's palette when
    // ShowFlyout creates them.
    for (auto& [group, popup] : m_popups) popup->setPalette(pal);
}

// Only buttons that are direct children of the bar are handled; returning true keeps the event
// from the button.
bool CFlyoutToolBar::eventFilter(QObject* watched, QEvent* event) {
    auto* button = qobject_cast<QAbstractButton*>(watched);
    if (!button || button->parentWidget() != this) return QToolBar::eventFilter(watched, event);
    bool eat = false;
    OnButtonPointer(button, event, &eat);
    return eat || QToolBar::eventFilter(watched, event);
}

void CFlyoutToolBar::OnButtonPointer(QWidget* button, QEvent* event, bool* eat) {
    const auto at = std::find(m_buttons.begin(), m_buttons.end(), button);
    if (at == m_buttons.end()) return;
    const std::size_t index = std::size_t(at - m_buttons.begin());
    const UINT id = index < m_groups.size() && !m_groups[index].empty() ? m_groups[index].front() : 0;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    // Qt sends a double click in place of the second press, so both must be handled alike.
    case QEvent::MouseButtonDblClick: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton) return;
        if (g_DemoMode) {
            // Any button, enabled or not: the video instead of the command.
            *eat = true;
            if (id) StartHelpVideo(id);
            ShowModeCursorOnEveryBar();
            return;
        }
        QAction* action = id ? m_fnAction(id) : nullptr;
        // Whether the tool was current has to be noted at the press, because the click itself may
        // check it. The first click thus only selects the tool, and a further click on it opens
        // the group.
        m_nCheckedAtPress = action && action->isChecked() ? id : 0;
        m_nCurCommand = id;
        return;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // The right button opens the group whether or not its tool is current.
        if (mouse->button() == Qt::RightButton) {
            m_nCurCommand = id;
            ShowFlyout();
        } else if (mouse->button() == Qt::LeftButton && id && id == m_nCheckedAtPress) {
            // A click on the current tool's button opens its group.
            m_nCurCommand = id;
            m_nCheckedAtPress = 0;
            ShowFlyout();
        }
        return;
    }
    case QEvent::StatusTip:
        // The group's fly-out opens over its button, which the pointer thus
        // leaves: the button's prompt stays (the strip shows its own buttons'
        // prompts) instead of the prompt line going back to the tool's.
        if (static_cast<QStatusTipEvent*>(event)->tip().isEmpty() && GetPopup(int(index)) &&
            GetPopup(int(index))->isVisible())
            *eat = true;
        return;
    case QEvent::Enter:
    case QEvent::MouseMove:
        if (event->type() == QEvent::Enter) ShowModeCursor();
        // While this button's strip is already showing, moves are ignored; otherwise each one
        // would fill and place the strip again.
        if (m_nCurCommand == id && m_nOpenGroup >= 0 && GetPopup(m_nOpenGroup) &&
            GetPopup(m_nOpenGroup)->isVisible())
            return;
        m_nCurCommand = id;
        ShowFlyout();
        return;
    default: return;
    }
}
