// The point-grading bar's window: a floating, sizable tool window with the bar's
// command buttons in two rows, the mode combo box, the angle box and the
// grid. Buttons go to the command handler the frame gives (the frame decides
// enabling and redraws after them); the controls go straight to the bar.
#pragma once

#include "platform/Types.h"
#include "sizes/ui/SizableBar.h"

#include <functional>

class CGradeBar;
class CGridWidget;
class QComboBox;
class QLineEdit;
class QToolButton;

class CGradeBarWindow : public CSizableBar {
public:
    CGradeBarWindow(CGradeBar* bar, std::function<void(UINT)> command, QWidget* parent);
    ~CGradeBarWindow() override;
    CGridWidget* GetGridWidget() const { return m_pGrid; }
    // Enabled and checked states of the buttons, and the controls, from the bar.
    void UpdateControls(const std::function<bool(UINT)>& enabled, const std::function<bool(UINT)>& checked);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // The bar's keys (BarKeyCommand) wherever the focus is in the bar.
    void keyPressEvent(QKeyEvent* event) override;
    // The bar's keys first, also in the grid, a value cell's edit, the
    // angle box and the mode box. Enter in a value cell's edit applies what was typed
    // (CGradeBar::OnGridEnter), Escape drops it (OnGridEscape), before the
    // grid's own handling sees the key.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CGradeBar* m_pBar;
    CGridWidget* m_pGrid = nullptr;
    QComboBox* m_pMode = nullptr;
    QLineEdit* m_pAngle = nullptr;
    // The angle's spin (up and down) and the axis menu's button ">>".
    QToolButton* m_pSpinUp = nullptr;
    QToolButton* m_pSpinDown = nullptr;
    QToolButton* m_pAxisButton = nullptr;
    std::function<void(UINT)> m_fnCommand;
    // The grid's edit serial at the last key: a new one marks a fresh cell.
    int m_nKeySerial = -1;
    void ShowAngleControls(bool shown);
    // Runs the bar's command of a key; false for a key that is not the bar's.
    bool RunBarKey(const QKeyEvent* event);
};

// The bar's command of a key, 0 for none: X and Y paste the copied X or Y
// values, with Ctrl held too; Ctrl+C copies and Ctrl+V pastes X and Y (in the
// grid only while no range of cells is selected: over a range they are the
// grid's copy and paste of the cells); Shift+X, Shift+Y and Shift+Q make
// equal X, Y and XY steps, Shift+B applies the typed XY values (the keys the
// commands' texts name).
UINT BarKeyCommand(int key, Qt::KeyboardModifiers modifiers);
