// CBuddySpin: the arrows beside an edit box that step the number typed in it.
// The edit stays the control the dialog reads; the arrows read its number when
// pressed (a text without one counts as the range's low end), step it by one
// within the range and write it back. Up and Down in the edit do the same.
#pragma once

#include <QSpinBox>

class QLineEdit;

class CBuddySpin : public QSpinBox {
public:
    CBuddySpin(QLineEdit* buddy, int minimum, int maximum, QWidget* parent);
    void stepBy(int steps) override;

protected:
    StepEnabled stepEnabled() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int BuddyValue() const;
    QLineEdit* m_pBuddy;
};
