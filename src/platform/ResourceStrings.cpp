// The program-wide source of interface texts and the %n formatting.
#include "platform/ResourceStrings.h"

#include <atomic>

namespace {
std::atomic<const CStringSource*> g_stringSource{nullptr};
std::atomic<const CStringSource*> g_fallbackSource{nullptr};
}

// The swap is one atomic step, but only the pointer is protected: a source must outlive its
// installation and any lookup still using it.
const CStringSource* SetStringSource(const CStringSource* source) { return g_stringSource.exchange(source); }

const CStringSource* GetStringSource() { return g_stringSource.load(); }

void SetFallbackStringSource(const CStringSource* source) { g_fallbackSource.store(source); }

std::string LoadResString(UINT id) {
    for (const CStringSource* source : {GetStringSource(), g_fallbackSource.load()}) {
        const std::string* text = source ? source->FindString(id) : nullptr;
        // A text that is found but empty still counts as found, so the fallback is not asked.
        if (text) return *text;
    }
    return {};
}

const std::vector<CMenuEntry>* LoadResMenu(UINT id) {
    for (const CStringSource* source : {GetStringSource(), g_fallbackSource.load()}) {
        const std::vector<CMenuEntry>* menu = source ? source->FindMenu(id) : nullptr;
        // The pointer leads into the source's own data and is good only as long as that source
        // keeps the menu.
        if (menu) return menu;
    }
    return nullptr;
}

std::string FormatResText(const std::string& text, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size()) {
            const char next = text[i + 1];
            if (next == '%') {
                out += '%';
                ++i;
                continue;
            }
            // "%1" takes args[0]. With two values "%3" fails the range test, so '%' and then '3'
            // are copied as plain text. One digit is read: "%12" gives the first value followed by
            // "2". Inserted values go straight to the output, so a '%' inside them is not
            // expanded.
            if (next >= '1' && next <= '9' && static_cast<std::size_t>(next - '1') < args.size()) {
                out += args[static_cast<std::size_t>(next - '1')];
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

std::string FormatResString(UINT id, const std::vector<std::string>& args) {
    return FormatResText(LoadResString(id), args);
}

const std::string* CStringTable::FindString(UINT id) const {
    auto it = m_strings.find(id);
    return it == m_strings.end() ? nullptr : &it->second;
}

const std::vector<CMenuEntry>* CStringTable::FindMenu(UINT id) const {
    auto it = m_menus.find(id);
    return it == m_menus.end() ? nullptr : &it->second;
}

std::string ShownMenuText(std::string text) {
    if (const std::size_t tab = text.find('\t'); tab != std::string::npos) text.resize(tab);
    std::string shown;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // "(&F)" goes whole, a lone "&" marks the next letter, "&&" is one "&".
        if (text[i] == '(' && i + 3 < text.size() && text[i + 1] == '&' && text[i + 3] == ')') {
            // Together with the loop's own step this passes all four characters. "Open
            // (&F)\tCtrl+O" is first cut to "Open (&F)", becomes "Open " here, and loses the
            // trailing space at the end.
            i += 3;
            continue;
        }
        if (text[i] == '&') {
            if (i + 1 < text.size() && text[i + 1] == '&') shown += '&', ++i;
            continue;
        }
        shown += text[i];
    }
    while (!shown.empty() && shown.back() == ' ') shown.pop_back();
    return shown;
}
