#include "BuddySpin.h"

#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>
#include <cmath>

CBuddySpin::CBuddySpin(QLineEdit* buddy, int minimum, int maximum, QWidget* parent) : QSpinBox(parent), m_pBuddy(buddy) {
    setRange(minimum, maximum);
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    // Only the arrows show: the number is the buddy's.
    setMaximumWidth(sizeHint().height());
    lineEdit()->setReadOnly(true);
    lineEdit()->hide();
    setFocusPolicy(Qt::NoFocus);
    buddy->installEventFilter(this);
    // The arrows' enabling follows the typed number.
    connect(buddy, &QLineEdit::textChanged, this, [this] { update(); });
}

// The number at the start of the buddy's text, rounded to a whole step and
// held in the range; a text without a number reads as the low end.
int CBuddySpin::BuddyValue() const {
    const QString text = m_pBuddy->text().trimmed();
    int end = 0;
    while (end < text.size() && (text[end].isDigit() || text[end] == u'.' || (end == 0 && (text[end] == u'-' || text[end] == u'+'))))
        ++end;
    bool ok = false;
    const double number = text.left(end).toDouble(&ok);
    if (!ok || !std::isfinite(number)) return minimum();
    return int(std::clamp(std::lround(std::clamp(number, -1e9, 1e9)), long(minimum()), long(maximum())));
}

void CBuddySpin::stepBy(int steps) {
    const int value = std::clamp(BuddyValue() + steps, minimum(), maximum());
    m_pBuddy->setText(QString::number(value));
    const QSignalBlocker quiet(this);
    setValue(value);
}

QAbstractSpinBox::StepEnabled CBuddySpin::stepEnabled() const {
    if (!isEnabled()) return StepNone;
    const int value = BuddyValue();
    StepEnabled flags = StepNone;
    if (value < maximum()) flags |= StepUpEnabled;
    if (value > minimum()) flags |= StepDownEnabled;
    return flags;
}

bool CBuddySpin::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_pBuddy && event->type() == QEvent::KeyPress && isEnabled()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            stepBy(key == Qt::Key_Up ? 1 : -1);
            return true;
        }
    }
    return QSpinBox::eventFilter(watched, event);
}
