// CQtDictComboBox: the editable name box of the piece dialogs with the
// dictionary typing help (CDictComboBox). Its list opens as a popup that
// leaves the keys with the edit field, as a completer's popup does.
#pragma once

#include "tooldialogs/DictComboBox.h"

#include <QComboBox>

class QCompleter;

class CQtDictComboBox : public QComboBox, private CDictComboWindow {
public:
    explicit CQtDictComboBox(QWidget* parent);
    bool IsListShown() const override;
    const CDictComboBox& Logic() const { return m_logic; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::string GetText() const override;
    void SetTextAndCaret(const std::string& text, int caret) override;
    int GetCaret() const override;
    void ShowList(bool show) override;
    const std::vector<std::string>& Entries() const override;

    CDictComboBox m_logic;
    QCompleter* m_pCompleter;
    mutable std::vector<std::string> m_entries;
    bool m_bWriting = false;
};
