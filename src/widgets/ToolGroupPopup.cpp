/*
 * Shows a strip of command buttons in a popup window and runs the command of the button pressed.
 * The window passes its mouse moves on to the strip, which tracks the hot button, sends prompts
 * and tells its owner when the pointer has left. A press hides the popup first and then triggers
 * the action, or starts a help video in the demonstration mode. Button rectangles are computed by
 * Relayout and shared by hit testing, painting and the placing of the window. The prompt and
 * after-command handlers are shared by all strips.
 */
#include "widgets/ToolGroupPopup.h"

#include "widgets/FlyoutToolBar.h"
#include "widgets/HelpVideo.h"
#include "widgets/ToolImages.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <QTimer>
#include <QToolTip>

#include <algorithm>

namespace {
std::function<void(UINT)> s_prompt;
std::function<void()> s_afterCommand;
constexpr int kPanelMargin = 6;

// The demonstration cursor while the mode is on, the arrow otherwise.
void ShowModeCursor(QWidget* widget) {
    if (g_DemoMode) widget->setCursor(DemoCursor());
    else widget->setCursor(Qt::ArrowCursor);
}

// One pixel round the rectangle's own pixels: top and left in one colour,
// bottom and right in the other.
void Draw3dEdge(QPainter& painter, const QRect& r, const QColor& topLeft, const QColor& bottomRight) {
    // The second pen comes later, so the two corners both pairs of lines share, top right and
    // bottom left, end in its colour.
    painter.setPen(topLeft);
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
    painter.setPen(bottomRight);
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomRight());
}
}  // namespace

// ---------------------------------------------------------------- the strip

CToolGroupPopupBar::CToolGroupPopupBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ToolGroupPopupBar"));
    setMouseTracking(true);
}

void CToolGroupPopupBar::SetPromptHandler(std::function<void(UINT)> handler) {
    s_prompt = std::move(handler);
}

// Replaces the whole strip: wraps and the hot button are reset. The actions are only pointed to,
// so they have to outlive their buttons here.
void CToolGroupPopupBar::SetButtons(const std::vector<QAction*>& actions) {
    m_buttons.clear();
    for (QAction* action : actions) m_buttons.push_back(Button{action, false});
    m_nHot = -1;
    Relayout();
}

// 0 means no command; PointerMoved and Pressed rely on it.
UINT CToolGroupPopupBar::ButtonCommand(int i) const {
    QAction* action = ButtonAction(i);
    return action ? action->data().toUInt() : 0;
}

// The index has to be a valid one; it is not checked here.
void CToolGroupPopupBar::SetWrap(int i, bool wrap) {
    m_buttons[std::size_t(i)].m_bWrap = wrap;
    Relayout();
}

void CToolGroupPopupBar::SetAllWraps(bool wrap) {
    for (Button& b : m_buttons) b.m_bWrap = wrap;
    Relayout();
}

// The wrap flag is part of the button and moves along with it, so the rows can break elsewhere
// after the reversal.
void CToolGroupPopupBar::ReverseButtons() {
    std::reverse(m_buttons.begin(), m_buttons.end());
    Relayout();
}

// Rebuilds m_rects in step with m_buttons, one rectangle for each button. A wrap breaks the row
// after its button: of three buttons with a wrap on the first, the second starts the second row
// and the third stands to its right. Every change to the buttons or their wraps has to end here.
void CToolGroupPopupBar::Relayout() {
    m_rects.clear();
    int x = 0, y = 0;
    for (const Button& b : m_buttons) {
        m_rects.emplace_back(x, y, kToolButtonWidth, kToolButtonHeight);
        x += kToolButtonWidth;
        if (b.m_bWrap) {
            x = 0;
            y += kToolButtonHeight;
        }
    }
    resize(LayoutSize());
    update();
}

QSize CToolGroupPopupBar::LayoutSize() const {
    int right = 0, bottom = 0;
    for (const QRect& r : m_rects) {
        // QRect's right and bottom are the last pixels inside, hence the 1 added to get a size.
        right = std::max(right, r.right() + 1);
        bottom = std::max(bottom, r.bottom() + 1);
    }
    return QSize(right, bottom);
}

QRect CToolGroupPopupBar::ButtonRect(int i) const {
    return m_rects[std::size_t(i)];
}

int CToolGroupPopupBar::HitTest(const QPoint& pt) const {
    for (std::size_t i = 0; i < m_rects.size(); ++i)
        if (m_rects[i].contains(pt)) return int(i);
    return -1;
}

void CToolGroupPopupBar::SetAfterCommandHandler(std::function<void()> handler) {
    s_afterCommand = std::move(handler);
}

// A strip that opens under a resting pointer may get no mouse move, so the hot button is set here
// and the tip is requested by a timer after the style's usual delay.
void CToolGroupPopupBar::OpenedUnderPointer() {
    const QPoint rest = QCursor::pos();
    const QPoint at = mapFromGlobal(rest);
    if (!isVisible() || !rect().contains(at)) return;
    PointerMoved(at);
    const int wait = style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay, nullptr, this);
    // With the strip as context object, Qt drops the call if the strip is destroyed before the
    // time is up.
    QTimer::singleShot(wait, this, [this, rest] {
        // A pointer moved on meanwhile gets its tips as usual.
        if (!isVisible() || QCursor::pos() != rest || QToolTip::isVisible()) return;
        const QPoint here = mapFromGlobal(rest);
        if (!rect().contains(here)) return;
        // Takes the same way as a real tip request, through event().
        QHelpEvent help(QEvent::ToolTip, here, rest);
        QApplication::sendEvent(this, &help);
    });
}

void CToolGroupPopupBar::PointerMoved(const QPoint& pt) {
    ShowModeCursor(this);
    const int hit = HitTest(pt);
    const UINT id = hit >= 0 ? ButtonCommand(hit) : 0;
    // Prompts go out only when the hot button changes, not on each move. Leaving the buttons sends
    // 0.
    if (hit != m_nHot) {
        m_nHot = hit;
        update();
        if (s_prompt) s_prompt(id);
    }
    // The visibility test keeps a move that arrives after the popup was hidden from notifying the
    // owner again.
    if (!rect().contains(pt) && m_pOwner && isVisible()) {
        // Outside the strip the popup lets go: the bar that opened it
        // forgets its pressed button and hides it.
        m_nHot = -1;
        m_pOwner->OnPopupLeft();
    }
}

void CToolGroupPopupBar::Pressed(const QPoint& pt, Qt::MouseButton button) {
    if (button != Qt::LeftButton) return;
    const int hit = HitTest(pt);
    if (hit < 0) return;
    const UINT id = ButtonCommand(hit);
    QWidget* popup = window();
    // In this mode the press shows the command's video instead of running it. The enabled state is
    // not asked, so disabled buttons have their video too.
    if (g_DemoMode) {
        if (id == 0) return;
        popup->hide();
        StartHelpVideo(id);
        CFlyoutToolBar::ShowModeCursorOnEveryBar();
        return;
    }
    QAction* action = ButtonAction(hit);
    if (id == 0 || !action || !action->isEnabled()) return;
    // Hidden before the trigger, which returns only when the connected slots have run; otherwise
    // the popup would stay open over a dialog the command shows.
    popup->hide();
    action->trigger();
    // The keys go to the work area again, not to whatever had them before.
    if (s_afterCommand) s_afterCommand();
}

void CToolGroupPopupBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        QAction* action = m_buttons[i].m_pAction;
        QStyleOptionToolButton option;
        option.initFrom(this);
        option.rect = m_rects[i];
        // Auto-raise leaves the button flat until it is hot or checked.
        option.state = QStyle::State_AutoRaise;
        const bool enabled = action && action->isEnabled();
        if (enabled) option.state |= QStyle::State_Enabled;
        if (int(i) == m_nHot) option.state |= QStyle::State_MouseOver | QStyle::State_Raised;
        if (action && action->isChecked()) option.state |= QStyle::State_On | QStyle::State_Sunken;
        option.subControls = QStyle::SC_ToolButton;
        option.toolButtonStyle = Qt::ToolButtonIconOnly;
        option.iconSize = QSize(kToolImageWidth, kToolImageHeight);
        if (action) option.icon = action->icon();
        style()->drawComplexControl(QStyle::CC_ToolButton, &option, &painter, this);
    }
}

bool CToolGroupPopupBar::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        // A button's tip is its command's name and key, as on the toolbars.
        auto* help = static_cast<QHelpEvent*>(event);
        const int hit = HitTest(help->pos());
        QAction* action = hit >= 0 ? ButtonAction(hit) : nullptr;
        if (action && !action->toolTip().isEmpty())
            QToolTip::showText(help->globalPos(), action->toolTip(), this, ButtonRect(hit));
        else
            QToolTip::hideText();
        // Handled in either case, so the base class does not look for a tip of its own.
        return true;
    }
    return QWidget::event(event);
}

void CToolGroupPopupBar::mouseMoveEvent(QMouseEvent* event) {
    PointerMoved(event->position().toPoint());
}

void CToolGroupPopupBar::mousePressEvent(QMouseEvent* event) {
    Pressed(event->position().toPoint(), event->button());
}

void CToolGroupPopupBar::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    // Every left release gives the keys back to the work area, also over a
    // gap or a disabled button, where no command ran.
    if (event->button() == Qt::LeftButton && s_afterCommand) s_afterCommand();
}

void CToolGroupPopupBar::leaveEvent(QEvent*) {
    // Nothing is sent when no button was hot, which avoids a second prompt of 0 after PointerMoved
    // has already cleared it.
    if (m_nHot >= 0) {
        m_nHot = -1;
        update();
        if (s_prompt) s_prompt(0);
    }
}

// ---------------------------------------------------------------- the window

CToolGroupPopup::CToolGroupPopup(int side, const QRect& rcButton, QWidget* parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint), m_nSide(side), m_rcButton(rcButton) {
    setObjectName(QStringLiteral("ToolGroupPopup"));
    setMouseTracking(true);
    // Keeps Qt from replaying the press that closes the popup to the widget below it, such as the
    // button that opened it.
    setAttribute(Qt::WA_NoMouseReplay);
    // A child of the window, so Qt deletes it together with the popup.
    m_pBar = new CToolGroupPopupBar(this);
}

// Places the window so that one strip button lies exactly over the toolbar button: the last one
// for a strip that grows left or up, otherwise the first. For a row to the right and a button at
// (100, 50), the strip sits at (3, 3) in the window, so the window moves to (97, 47).
void CToolGroupPopup::Position(bool show, const QRect& rcButton) {
    m_rcButton = rcButton;
    const bool row = m_nSide == kPopupRowLeft || m_nSide == kPopupRowRight;
    const int n = m_pBar->GetButtonCount();
    // A column is a strip in which each button wraps, a row one in which none does. This has to
    // come before the layout is measured.
    m_pBar->SetAllWraps(!row);
    const QSize strip = m_pBar->LayoutSize();
    const QSize extra = row ? QSize(6, 6) : QSize(12, 0);
    const QSize size = strip + extra;
    resize(size);
    m_pBar->move(extra.width() / 2, extra.height() / 2);
    // Without buttons there is no anchor rectangle to read, so the window is neither moved nor
    // shown.
    if (n == 0) return;
    // The anchor button's rectangle relative to the window.
    const bool last = m_nSide == kPopupRowLeft || m_nSide == kPopupColumnUp;
    const QRect anchor = m_pBar->ButtonRect(last ? n - 1 : 0).translated(m_pBar->pos());
    const QPoint topLeft = last ? rcButton.bottomRight() - anchor.bottomRight() : rcButton.topLeft() - anchor.topLeft();
    move(topLeft);
    if (show) {
        this->show();
        raise();
    }
}

// Turns the popup into a panel of fixed size with a white ground, its strip in the top left corner
// inside the margin.
void CToolGroupPopup::SetPanelSize(const QSize& size) {
    m_bPanel = true;
    setFixedSize(size);
    m_pBar->move(kPanelMargin, kPanelMargin);
}

void CToolGroupPopup::ShowAt(const QPoint& screen) {
    move(screen);
    show();
    raise();
}

void CToolGroupPopup::OnActivate(bool active) {
    if (active) {
        m_bWasActive = true;
        return;
    }
    // Losing the activation hides the popup only if it had it before; a notice that comes before
    // the first activation is ignored.
    if (m_bWasActive) hide();
    m_bWasActive = false;
}

void CToolGroupPopup::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange) OnActivate(isActiveWindow());
}

void CToolGroupPopup::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPalette& pal = palette();
    painter.fillRect(rect(), m_bPanel ? QColor(Qt::white) : pal.color(QPalette::Button));
    // The thin frame: shadow top-left and light bottom-right outside, the
    // other way round one pixel in. QRect's right and bottom are its last
    // pixels: the outer edge is the window's own border.
    const QColor shadow = pal.color(QPalette::Dark), light = pal.color(QPalette::Light);
    Draw3dEdge(painter, rect(), shadow, light);
    Draw3dEdge(painter, rect().adjusted(1, 1, -1, -1), light, shadow);
}

void CToolGroupPopup::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Set at each showing, since the mode can have changed while the popup was hidden.
    ShowModeCursor(this);
    ShowModeCursor(m_pBar);
}

void CToolGroupPopup::mouseMoveEvent(QMouseEvent* event) {
    ShowModeCursor(this);
    // While the popup holds the mouse, moves outside the strip come here.
    m_pBar->PointerMoved(m_pBar->mapFromGlobal(event->globalPosition().toPoint()));
}

void CToolGroupPopup::mousePressEvent(QMouseEvent* event) {
    // A Qt popup also receives presses outside its window; such a press just closes it.
    if (!rect().contains(event->position().toPoint())) {
        hide();
        return;
    }
    QWidget::mousePressEvent(event);
}

void CToolGroupPopup::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    QWidget::keyPressEvent(event);
}
