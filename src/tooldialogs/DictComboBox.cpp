#include "tooldialogs/DictComboBox.h"

#include <algorithm>
#include <cctype>

namespace {
// Whether entry begins with prefix, ASCII letters compared without case.
bool BeginsNoCase(const std::string& entry, const std::string& prefix) {
    if (entry.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(entry[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}
}  // namespace

bool CDictComboBox::OnChar(int ch) {
    m_nComplete = 1;
    if (ch == kBackspace || ch == '.') {
        m_nComplete = 0;
        return false;
    }
    if (ch == kEnter) {
        const std::string text = m_pWindow->GetText();
        m_pWindow->ShowList(false);
        m_pWindow->SetTextAndCaret(text, static_cast<int>(text.size()));
        return true;
    }
    return false;
}

void CDictComboBox::OnEditUpdate() {
    const int caret = m_pWindow->GetCaret();
    const std::string text = m_pWindow->GetText();
    m_bTyped = true;
    if (text.empty()) {
        m_strTyped.clear();
        m_pWindow->ShowList(false);
        m_pWindow->SetTextAndCaret(std::string(), 0);
        m_nComplete = 1;
        return;
    }
    if (m_nComplete == 0) {
        // Backspace and "." open nothing, but what they left is what was
        // typed: closing the list must not bring a deleted character back.
        m_nComplete = 1;
        m_strTyped = text;
        return;
    }
    const std::vector<std::string>& entries = m_pWindow->Entries();
    const bool found =
        std::any_of(entries.begin(), entries.end(), [&text](const std::string& e) { return BeginsNoCase(e, text); });
    m_strTyped = text;
    m_pWindow->ShowList(found);
    m_pWindow->SetTextAndCaret(m_strTyped, caret);
}

void CDictComboBox::OnCloseUp() {
    // Before the first key the box keeps the text it was filled with.
    if (!m_bTyped) return;
    m_pWindow->SetTextAndCaret(m_strTyped, static_cast<int>(m_strTyped.size()));
}
