// The screen text-metrics provider: the installed one or the deterministic fake.
#include "platform/TextMetrics.h"

#include <atomic>
#include <cstdlib>

namespace {

CFakeTextMetrics g_fakeTextMetrics;
std::atomic<CTextMetrics*> g_pScreenTextMetrics{nullptr};

LONG FakeCellHeight(const LOGFONT& font) {
    LONG h = std::labs(font.lfHeight);
    return h == 0 ? 16 : h;
}

}  // namespace

int CountUtf8Characters(std::string_view utf8) {
    int n = 0;
    for (unsigned char c : utf8)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

CSize CFakeTextMetrics::GetTextExtent(const LOGFONT& font, std::string_view utf8) const {
    const LONG h = FakeCellHeight(font);
    const LONG narrow = font.lfWidth > 0 ? font.lfWidth : (h + 1) / 2;
    const LONG wide = font.lfWidth > 0 ? 2 * font.lfWidth : h;
    LONG width = 0;
    for (unsigned char c : utf8) {
        if (c < 0x80) width += narrow;
        else if ((c & 0xC0) != 0x80) width += wide;  // lead byte of a longer character
    }
    return {width, h};
}

TEXTMETRIC CFakeTextMetrics::GetTextMetrics(const LOGFONT& font) const {
    TEXTMETRIC tm;
    tm.tmHeight = FakeCellHeight(font);
    tm.tmAscent = tm.tmHeight * 4 / 5;
    tm.tmDescent = tm.tmHeight - tm.tmAscent;
    tm.tmAveCharWidth = font.lfWidth > 0 ? font.lfWidth : (tm.tmHeight + 1) / 2;
    return tm;
}

LOGFONT CTextMetrics::GetDefaultGuiFont() const {
    LOGFONT lf;
    lf.lfHeight = -12;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = 1;  // the default character set
    lf.SetFaceName("Sans Serif");
    return lf;
}

CTextMetrics& GetScreenTextMetrics() {
    CTextMetrics* p = g_pScreenTextMetrics.load();
    return p ? *p : g_fakeTextMetrics;
}

void SetScreenTextMetrics(CTextMetrics* metrics) { g_pScreenTextMetrics.store(metrics); }
