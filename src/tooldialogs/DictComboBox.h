// CDictComboBox: the typing help of an editable combo box filled from a
// dictionary. While the user types, the list opens whenever an entry begins
// with the typed text (letter case ignored) and closes otherwise, without
// completing the text or changing the list's selection; Backspace and "."
// open nothing for the change they cause; Enter closes the list, keeps the
// text and is consumed, so the dialog's default button does not fire. Closing
// the list writes back what was typed (nothing before the first key: the box
// keeps the text it was filled with). The box's window implements
// CDictComboWindow; the box never writes the dictionary.
#pragma once

#include <string>
#include <vector>

class CDictComboWindow {
public:
    virtual ~CDictComboWindow() = default;
    virtual std::string GetText() const = 0;
    // The text set and the caret put at a byte offset (no selection).
    virtual void SetTextAndCaret(const std::string& text, int caret) = 0;
    virtual int GetCaret() const = 0;
    virtual void ShowList(bool show) = 0;
    virtual bool IsListShown() const = 0;
    virtual const std::vector<std::string>& Entries() const = 0;
};

class CDictComboBox {
public:
    explicit CDictComboBox(CDictComboWindow* window) : m_pWindow(window) {}

    static constexpr int kEnter = '\r';
    static constexpr int kBackspace = '\b';
    // A character before the edit field gets it; true when it is consumed.
    bool OnChar(int ch);
    // The edit field's text changed (after the character reached it).
    void OnEditUpdate();
    // The list was closed.
    void OnCloseUp();
    const std::string& GetTypedText() const { return m_strTyped; }

private:
    CDictComboWindow* m_pWindow;
    int m_nComplete = 1;
    bool m_bTyped = false;
    std::string m_strTyped;
};
