// CLengthEdit: the edit box of a length, whose right button offers menu 904's
// fractions or decimals as the current unit and precision choose
// (LengthMenu.h); a chosen item replaces or completes the typed text.
#pragma once

#include <QLineEdit>

class CLengthEdit : public QLineEdit {
public:
    explicit CLengthEdit(QWidget* parent = nullptr);
    // What a command of the menu does to the text (the menu's own handler).
    void OnLengthMenuCommand(unsigned id);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    unsigned m_nLastMenuItem = 0;
};
