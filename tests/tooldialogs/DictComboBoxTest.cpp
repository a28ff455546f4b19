// The dictionary combo box's typing help driven by scripted keys: the list
// opens while an entry begins with the text (case ignored), Backspace and "."
// open nothing, clearing closes it, Enter is consumed and keeps the text, and
// closing the list writes back what was typed (nothing before the first key),
// also what Backspace and "." left.
#include "tooldialogs/DictComboBox.h"

#include <gtest/gtest.h>

namespace {

// An edit field with a list: keys go through the box first, as the window's
// key filter passes them.
class CFakeDictWindow : public CDictComboWindow {
public:
    std::string GetText() const override { return m_text; }
    void SetTextAndCaret(const std::string& text, int caret) override {
        m_text = text;
        m_caret = caret;
    }
    int GetCaret() const override { return m_caret; }
    void ShowList(bool show) override { m_bShown = show; }
    bool IsListShown() const override { return m_bShown; }
    const std::vector<std::string>& Entries() const override { return m_entries; }

    // A key typed: false when the box consumed it.
    bool Type(int ch) {
        if (m_box.OnChar(ch)) return false;
        if (ch == CDictComboBox::kBackspace) {
            if (m_caret > 0) m_text.erase(std::size_t(--m_caret), 1);
        } else {
            m_text.insert(std::size_t(m_caret++), 1, char(ch));
        }
        m_box.OnEditUpdate();
        return true;
    }
    void Clear() {
        m_text.clear();
        m_caret = 0;
        m_box.OnEditUpdate();
    }
    void CloseList() {
        m_bShown = false;
        m_box.OnCloseUp();
    }

    std::vector<std::string> m_entries{"Front", "Back", "Front yoke"};
    std::string m_text;
    int m_caret = 0;
    bool m_bShown = false;
    CDictComboBox m_box{this};
};

}  // namespace

TEST(DictComboBoxTest, TypedKeysOpenAndCloseTheList) {
    struct Step {
        int key;  // 0: clear the text
        const char* text;
        bool shown;
    };
    const Step steps[] = {
        {'f', "f", true},       // Front and Front yoke begin with it
        {'z', "fz", false},     // nothing does
        {CDictComboBox::kBackspace, "f", false},  // the change opens nothing
        {'r', "fr", true},      // the next key does
        {'.', "fr.", true},     // "." leaves the list as it was
        {0, "", false},         // cleared: closed and empty
        {'B', "B", true},
    };
    CFakeDictWindow w;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.text);
        if (s.key) w.Type(s.key);
        else w.Clear();
        EXPECT_EQ(w.m_text, s.text);
        EXPECT_EQ(w.m_bShown, s.shown);
        EXPECT_EQ(w.m_caret, int(std::string(s.text).size()));
    }
    // Enter closes the list, keeps the text and is consumed.
    EXPECT_FALSE(w.Type(CDictComboBox::kEnter));
    EXPECT_EQ(w.m_text, "B");
    EXPECT_FALSE(w.m_bShown);
    EXPECT_EQ(w.m_caret, 1);
}

TEST(DictComboBoxTest, ClosingTheListKeepsTheTypedOrTheFilledText) {
    CFakeDictWindow w;
    // Filled with the piece's name and opened and closed before any key.
    w.SetTextAndCaret("Back", 4);
    w.m_bShown = true;
    w.CloseList();
    EXPECT_EQ(w.m_text, "Back");
    // After typing, a close without a pick writes back what was typed.
    w.SetTextAndCaret("", 0);
    w.Type('f');
    w.Type('r');
    w.m_text = "Front yoke";  // what the list showed while it was open
    w.CloseList();
    EXPECT_EQ(w.m_text, "fr");
    EXPECT_EQ(w.m_caret, 2);
    // What Backspace and "." leave counts as typed too.
    w.Type('o');
    w.Type(CDictComboBox::kBackspace);
    w.CloseList();
    EXPECT_EQ(w.m_text, "fr");
    w.Type('.');
    w.CloseList();
    EXPECT_EQ(w.m_text, "fr.");
}
