/*
 * Joins an editable Qt combo box to the logic in m_logic, which is told of typing, key presses and
 * the closing of the list. The list is a completer's popup that shows every entry, whatever the
 * text. Texts and caret positions cross between the two as UTF-8, with the caret counted in bytes,
 * and are converted here.
 */
#include "tooldialogs/ui/DictComboView.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>

CQtDictComboBox::CQtDictComboBox(QWidget* parent) : QComboBox(parent), m_logic(this) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // The combo's own completion would complete the text; the popup of this
    // completer shows the whole list and leaves the keys with the edit field.
    m_pCompleter = new QCompleter(model(), this);
    m_pCompleter->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    m_pCompleter->setCaseSensitivity(Qt::CaseInsensitive);
    // Only the combo's own completer is dropped; m_pCompleter is tied to the edit by hand.
    setCompleter(nullptr);
    m_pCompleter->setWidget(lineEdit());
    lineEdit()->installEventFilter(this);
    m_pCompleter->popup()->installEventFilter(this);
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] {
        if (!m_bWriting) m_logic.OnEditUpdate();
    });
    connect(m_pCompleter, qOverload<const QString&>(&QCompleter::activated), this, [this](const QString& text) {
        SetTextAndCaret(text.toStdString(), int(text.toUtf8().size()));
    });
}

bool CQtDictComboBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_pCompleter->popup() && event->type() == QEvent::Hide) {
        m_logic.OnCloseUp();
    } else if (watched == lineEdit() && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Stays 0 for keys without text, such as the arrows, which then go on to Qt. A true from
        // OnChar swallows the key.
        int ch = 0;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) ch = CDictComboBox::kEnter;
        else if (key->key() == Qt::Key_Backspace) ch = CDictComboBox::kBackspace;
        else if (!key->text().isEmpty()) ch = key->text().at(0).unicode();
        if (ch && m_logic.OnChar(ch)) return true;
    }
    return QComboBox::eventFilter(watched, event);
}

std::string CQtDictComboBox::GetText() const { return lineEdit()->text().toStdString(); }

void CQtDictComboBox::SetTextAndCaret(const std::string& text, int caret) {
    m_bWriting = true;
    const QString q = QString::fromStdString(text);
    if (lineEdit()->text() != q) lineEdit()->setText(q);
    // Bytes to characters: in "é1" caret 2 becomes position 1, and GetCaret turns it back into 2.
    lineEdit()->setCursorPosition(QString::fromUtf8(text.substr(0, std::size_t(std::max(0, caret)))).size());
    m_bWriting = false;
}

int CQtDictComboBox::GetCaret() const {
    return int(lineEdit()->text().left(lineEdit()->cursorPosition()).toUtf8().size());
}

void CQtDictComboBox::ShowList(bool show) {
    if (show == IsListShown()) return;
    if (show) {
        m_pCompleter->setCompletionPrefix(QString());
        m_pCompleter->complete();
    } else {
        // Hiding raises the Hide event, so OnCloseUp runs for this too.
        m_pCompleter->popup()->hide();
    }
}

bool CQtDictComboBox::IsListShown() const { return m_pCompleter->popup()->isVisible(); }

// The returned list is refilled by the next call.
const std::vector<std::string>& CQtDictComboBox::Entries() const {
    m_entries.clear();
    for (int i = 0; i < count(); ++i) m_entries.push_back(itemText(i).toStdString());
    return m_entries;
}
