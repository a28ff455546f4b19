/*
 * Puts setting boxes made by an installed factory into fixed-size place widgets among ordinary
 * tool buttons. MakeButton creates the empty places while the groups are built, and CreateControl
 * fills them afterwards, so the factory must be set and the groups built first. A rebuild replaces
 * the places, after which the boxes are made anew.
 */
#include "widgets/QuickToolBar.h"

#include "widgets/ToolImages.h"

#include <QAction>

namespace {
QuickBarControlFactory s_factory;
// The width of each place.
constexpr int kPlaceWidths[kQuickBarControlCount] = {40, 60, 68, 68, 68};
}  // namespace

void SetQuickBarControlFactory(QuickBarControlFactory factory) {
    s_factory = std::move(factory);
}

int CQuickToolBar::ControlIndex(UINT id) {
    for (int i = 0; i < kQuickBarControlCount; ++i)
        if (kQuickBarControlIds[i] == id) return i;
    return -1;
}

// A place is found by its group, which holds its command alone; null when the bar has no such
// group.
QWidget* CQuickToolBar::GetPlace(int i) const {
    for (int k = 0; k < GetButtonCount(); ++k)
        if (GetGroup(k).size() == 1 && GetGroup(k).front() == kQuickBarControlIds[i]) return WidgetAt(k);
    return nullptr;
}

QWidget* CQuickToolBar::MakeButton(int group, UINT head) {
    const int index = ControlIndex(head);
    if (index < 0) return CFlyoutToolBar::MakeButton(group, head);
    m_pControls[index] = nullptr;  // the old place went with its box
    auto* place = new QWidget(this);
    place->setFixedSize(kPlaceWidths[index], kToolButtonHeight);
    return place;
}

bool CQuickToolBar::CreateControl(int i) {
    if (m_pControls[i]) return true;
    QWidget* place = GetPlace(i);
    if (!place || !s_factory) return false;
    m_pControls[i] = s_factory(kQuickBarControlIds[i], place);
    if (!m_pControls[i]) return false;
    m_pControls[i]->setObjectName(QStringLiteral("c%1").arg(kQuickBarControlIds[i]));
    // The box's tip is its command's, as a button's is.
    if (QAction* action = CommandAction(kQuickBarControlIds[i])) m_pControls[i]->setToolTip(action->toolTip());
    m_pControls[i]->show();
    // Undoes the hiding done by RemoveControl.
    for (int k = 0; k < GetButtonCount(); ++k)
        if (WidgetAt(k) == place) WidgetActionAt(k)->setVisible(true);
    return true;
}

void CQuickToolBar::RebuildGroupsKeepingControls() {
    bool had[kQuickBarControlCount] = {};
    // Noted before BuildGroups, because MakeButton clears the pointers while it makes the new
    // places.
    for (int i = 0; i < kQuickBarControlCount; ++i) had[i] = m_pControls[i] != nullptr;
    BuildGroups();
    for (int i = 0; i < kQuickBarControlCount; ++i) {
        if (had[i]) CreateControl(i);
        else if (i >= 3) RemoveControl(i);
    }
}

void CQuickToolBar::RemoveControl(int i) {
    delete m_pControls[i];
    m_pControls[i] = nullptr;
    // The curve-shape and output places show only with their boxes.
    if (i >= 3)
        for (int k = 0; k < GetButtonCount(); ++k)
            if (WidgetAt(k) == GetPlace(i)) WidgetActionAt(k)->setVisible(false);
}
