// The borderless popup with a strip of tool buttons that a group button of a
// toolbar opens beside itself, also the right-button tool panel. The strip
// holds the commands' shared actions as 35 x 30 buttons; a button marked to
// wrap ends its row, so the strip is a row, a column or rows of c. It shows a
// button's prompt while the pointer rests on it (and its tip, the command's
// name and key), runs the command of an
// enabled button on a press (in demonstration mode it starts the command's
// help video instead, for any button, and the pointer over the popup is the
// demonstration cursor), gives the keys back to the view after a command,
// and hides when the pointer leaves an
// owner's popup, on Esc, or when the popup loses activation.
#pragma once

#include "platform/Types.h"

#include <QWidget>

#include <functional>
#include <vector>

class QAction;

// The bar that opened a popup: told when the pointer left the popup, it
// forgets its pressed button and hides its popups.
class CToolGroupOwner {
public:
    virtual ~CToolGroupOwner() = default;
    virtual void OnPopupLeft() = 0;
};

// Sides: where the strip extends from the pressed button.
constexpr int kPopupRowLeft = 1;
constexpr int kPopupRowRight = 2;
constexpr int kPopupColumnUp = 3;
constexpr int kPopupColumnDown = 4;

class CToolGroupPopupBar : public QWidget {
public:
    explicit CToolGroupPopupBar(QWidget* parent);

    // The buttons, in order; wrap flags cleared.
    void SetButtons(const std::vector<QAction*>& actions);
    int GetButtonCount() const { return int(m_buttons.size()); }
    QAction* ButtonAction(int i) const { return m_buttons[std::size_t(i)].m_pAction; }
    UINT ButtonCommand(int i) const;
    void SetWrap(int i, bool wrap);
    bool IsWrap(int i) const { return m_buttons[std::size_t(i)].m_bWrap; }
    void SetAllWraps(bool wrap);
    void ReverseButtons();
    // The size the buttons take with the present wrap flags.
    QSize LayoutSize() const;
    QRect ButtonRect(int i) const;
    int HitTest(const QPoint& pt) const;
    void SetOwner(CToolGroupOwner* owner) { m_pOwner = owner; }
    CToolGroupOwner* Owner() const { return m_pOwner; }
    // The prompt line: the command's prompt, 0 for the idle prompt.
    static void SetPromptHandler(std::function<void(UINT)> handler);
    // Run after a button's command: the frame gives the keys back to the view.
    static void SetAfterCommandHandler(std::function<void()> handler);

    // The mouse, in strip coordinates (also the popup's moves outside it).
    void PointerMoved(const QPoint& pt);
    // The strip has just opened: under a pointer resting on it (the group's
    // button it covers) the button there shows hot and, once the pointer has
    // rested as long as a tip waits for, its tip. No move reaches a window
    // that opens under a still pointer, so the system shows neither.
    void OpenedUnderPointer();
    void Pressed(const QPoint& pt, Qt::MouseButton button);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    struct Button {
        QAction* m_pAction = nullptr;
        bool m_bWrap = false;
    };
    std::vector<Button> m_buttons;
    std::vector<QRect> m_rects;
    CToolGroupOwner* m_pOwner = nullptr;
    int m_nHot = -1;
    void Relayout();
};

class CToolGroupPopup : public QWidget {
public:
    CToolGroupPopup(int side, const QRect& rcButton, QWidget* parent);

    CToolGroupPopupBar& Bar() { return *m_pBar; }
    int GetSide() const { return m_nSide; }
    void SetSide(int side) { m_nSide = side; }
    QRect GetButtonRect() const { return m_rcButton; }
    // Lays the strip out for the side (a row for 1 and 2, a column for 3 and
    // 4), sizes the window and moves it so that the anchor button (the last
    // for 1 and 3, the first for 2 and 4) lies exactly on the pressed button.
    void Position(bool show, const QRect& rcButton);
    // The tool panel: a fixed window size, the strip 6 pixels in, shown with
    // its top-left corner at a screen point.
    void SetPanelSize(const QSize& size);
    void ShowAt(const QPoint& screen);
    // Activation: losing it hides the popup (it is kept for the next time).
    void OnActivate(bool active);

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int m_nSide;
    QRect m_rcButton;
    CToolGroupPopupBar* m_pBar;
    bool m_bPanel = false;
    bool m_bWasActive = false;
};
