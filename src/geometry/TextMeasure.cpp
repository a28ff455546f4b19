// Line splitting and trimming of texts placed in the drawing. CR and LF never
// occur inside a UTF-8 multi-byte character, so the byte walk is safe.
#include "geometry/TextMeasure.h"

namespace {

bool IsBreak(char ch) { return ch == '\r' || ch == '\n'; }

}  // namespace

int CountTextLines(const std::string& text) {
    int count = 0;
    bool open = false;  // the current line has characters (or a final break)
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (IsBreak(text[i]) && i + 1 < n) {
            if (IsBreak(text[i + 1])) ++i;
            open = false;
            ++count;
        } else {
            open = true;
        }
    }
    return open ? count + 1 : count;
}

std::string GetTextLine(const std::string& text, int index) {
    if (index < 0) return {};
    const std::size_t n = text.size();
    std::size_t i = 0;
    for (int k = 0; k < index; ++k) {
        if (i >= n) return {};
        while (i < n && !IsBreak(text[i])) ++i;
        if (i < n) ++i;
        if (i < n && IsBreak(text[i])) ++i;
    }
    if (i >= n) return {};
    std::size_t j = i;
    while (j < n && !IsBreak(text[j])) ++j;
    return text.substr(i, j - i);
}

void TrimTrailingZeros(std::string& text) {
    const std::size_t point = text.find('.');
    if (point == std::string::npos) return;
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (text.size() == point + 1) text.pop_back();
}

std::string TrimLeadingNewlines(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && IsBreak(text[i])) ++i;
    return text.substr(i);
}

std::string TrimTrailingNewlines(const std::string& text) {
    std::size_t n = text.size();
    while (n > 0 && IsBreak(text[n - 1])) --n;
    return text.substr(0, n);
}
